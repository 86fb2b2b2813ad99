/*
 * Registers a factory for each working window the menus open, each under a name, and lets the
 * publishing and documents subsystems add theirs. It also wires the process window's photo hooks
 * to the auto-adjust, border and picture tools. registarJanelas has to run before any window is
 * opened by name.
 */
#include "app/registojanelas.h"

#include "cards/listafichas.h"
#include "clients/manutclientes.h"
#include "clients/manutenderecos.h"
#include "core/configuracoes.h"
#include "core/janelas.h"
#include "documents/autoajuste.h"
#include "documents/bordo.h"
#include "documents/frmpic.h"
#include "documents/janelasdocumentos.h"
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
    Janelas::registar(ListagensFune::NomeJanela, [] { return new ListagensFune; });
    registarJanelasPublicacao();
    registarJanelasDocumentos();
    // The photo tools work for the process window.
    ManutFUNE::setFerramentasFoto([](ManutFUNE &j, const QString &foto) { AutoAjuste::abrir(&j, &j, foto); },
                                  [](ManutFUNE &j, const QString &foto) { Bordo::abrir(&j, &j, foto); });
    // The picture chooser always opens FrmPic with 1; the process window passed in is ignored.
    ManutFUNE::setEscolhaFoto([](ManutFUNE &) { FrmPic::abrir(1); });
}
