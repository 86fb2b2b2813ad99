#include "cards/listafichas.h"
#include "clients/manutclientes.h"
#include "clients/manutenderecos.h"
#include "core/arranque.h"
#include "core/configuracoes.h"
#include "core/falhas.h"
#include "core/janelas.h"
#include "documents/autoajuste.h"
#include "documents/bordo.h"
#include "documents/frmpic.h"
#include "documents/janelasdocumentos.h"
#include "listings/listagensfune.h"
#include "process/manutfune.h"
#include "publishing/frmbrowser.h"
#include "publishing/publinet.h"

// The working windows the menus open, by name; each subsystem adds its own as it is built.
static void registarJanelas()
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
    ManutFUNE::setEscolhaFoto([](ManutFUNE &) { FrmPic::abrir(1); });
}

int main(int argc, char **argv)
{
    PreparaNavegador(); // before the application exists, as the page preview needs
    AplicacaoFunerarias app(argc, argv); // a failure that escapes a window is shown, not fatal
    registarJanelas();
    return Main(app);
}
