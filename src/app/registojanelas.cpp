#include "app/registojanelas.h"

#include "cards/listafichas.h"
#include "clients/manutclientes.h"
#include "clients/manutenderecos.h"
#include "core/configuracoes.h"
#include "core/janelas.h"
#include "documents/condol1.h"
#include "listings/listagensfune.h"
#include "process/manutfune.h"
#include "publishing/publinet.h"

void registarJanelas()
{
    Janelas::registar(QStringLiteral("Configurações"), [] { return new Configuracoes; });
    Janelas::registar(QStringLiteral("ManutEndereços"), [] { return new ManutEnderecos; });
    Janelas::registar(QStringLiteral("ManutClientes"), [] { return new ManutClientes; });
    Janelas::registar(QStringLiteral("ManutFUNE"), [] { return new ManutFUNE; });
    Janelas::registar(ListaFichas::NomeJanela, [] { return new ListaFichas; });
    Janelas::registar(QStringLiteral("Condol1"), [] { return new Condol1; });
    Janelas::registar(ListagensFune::NomeJanela, [] { return new ListagensFune; });
    registarJanelasPublicacao();
}
