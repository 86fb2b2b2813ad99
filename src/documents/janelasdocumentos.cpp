#include "documents/janelasdocumentos.h"

#include "core/configuracoes.h"
#include "core/janelas.h"
#include "documents/calendarios.h"
#include "documents/frmpic.h"

void registarJanelasDocumentos()
{
    Janelas::registar(FrmPic::NomeJanela, [] { return new FrmPic; });
    Janelas::registar(Calendarios::NomeJanela, [] { return new Calendarios; });
    Configuracoes::setEscolhaImagem([](Configuracoes &, int destino) { FrmPic::abrir(destino); });
}
