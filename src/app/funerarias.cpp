#include "core/arranque.h"
#include "core/janelas.h"

#if __has_include("core/configuracoes.h")
#include "core/configuracoes.h"
#define TEM_CONFIGURACOES 1
#endif

#include <QApplication>

// The working windows the menus open, by name; each subsystem adds its own as it is built.
static void registarJanelas()
{
#ifdef TEM_CONFIGURACOES
    Janelas::registar(QStringLiteral("Configurações"), [] { return new Configuracoes; });
#endif
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    registarJanelas();
    return Main(app);
}
