/*
 * Creates the single Programa on first use, and its settings record on the first dadosConfig()
 * call.
 */
#include "core/programa.h"
#include "platform/caminhos.h"

#include "core/dadosconfig.h"

Programa &programa()
{
    static Programa p;
    return p;
}

DadosConfig &dadosConfig()
{
    Programa &p = programa();
    if (!p.dadosConfig)
        p.dadosConfig = std::make_unique<DadosConfig>();
    return *p.dadosConfig;
}

QString Programa::ficheiro(const QString &nome) const
{
    return Caminhos::naPasta(PastaDados, nome);
}
