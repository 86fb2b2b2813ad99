#include "documents/janelasdocumentos.h"

#include "core/configuracoes.h"
#include "core/janelas.h"
#include "documents/botoesf.h"
#include "documents/calendarios.h"
#include "documents/configbotoes.h"
#include "documents/frmpic.h"

void registarJanelasDocumentos()
{
    Janelas::registar(FrmPic::NomeJanela, [] { return new FrmPic; });
    Janelas::registar(Calendarios::NomeJanela, [] { return new Calendarios; });
    Janelas::registar(BotoesF::NomeJanela, [] { return new BotoesF; });
    Janelas::registar(ConfigBotoes::NomeJanela, [] { return new ConfigBotoes; });
    Configuracoes::setEscolhaImagem([](Configuracoes &, int destino) { FrmPic::abrir(destino); });
}
