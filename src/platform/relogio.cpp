/*
 * Serves the program's clock: the system clock by default, or whichever clock setRelogio last
 * installed.
 */
#include "platform/relogio.h"

QDateTime Relogio::agora() const
{
    return QDateTime::currentDateTime();
}

namespace {
Relogio *g_relogio = nullptr;
}

Relogio &relogio()
{
    static Relogio sistema;
    return g_relogio ? *g_relogio : sistema;
}

void setRelogio(Relogio *r)
{
    g_relogio = r;
}
