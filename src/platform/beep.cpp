#include "platform/beep.h"

#include <QApplication>

namespace {
int g_beeps = 0;
std::function<void()> g_observador;
}

void beep()
{
    ++g_beeps;
    // Without a GUI application (command-line tools) there is no platform to sound it.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QApplication::beep();
    if (g_observador)
        g_observador();
}

int beepsTocados()
{
    return g_beeps;
}

void zerarBeeps()
{
    g_beeps = 0;
}

std::function<void()> aoBeep(std::function<void()> observador)
{
    std::swap(observador, g_observador);
    return observador;
}
