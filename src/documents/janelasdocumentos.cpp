/*
 * Puts a factory for each document window into the Janelas registry under its window name, so each
 * one can be opened by that name. It also gives Condol1 the document engine's text loader and
 * makes the settings window's picture choice open FrmPic for the target it names.
 */
#include "documents/janelasdocumentos.h"

#include "core/configuracoes.h"
#include "core/janelas.h"
#include "documents/botoesf.h"
#include "documents/calendarios.h"
#include "documents/condol1.h"
#include "documents/configbotoes.h"
#include "documents/frmpic.h"
#include "documents/protexto2.h"
#include "documents/textosdocumento.h"

void registarJanelasDocumentos()
{
    Janelas::registar(QStringLiteral("Condol1"), [] { return new Condol1; });
    Janelas::registar(FrmPic::NomeJanela, [] { return new FrmPic; });
    Janelas::registar(ProTexto2::NomeJanela, [] { return new ProTexto2; });
    // The condolence book reads its texts through the document engine.
    Condol1::setCarregador(TextosDocumento::carregar);
    Janelas::registar(Calendarios::NomeJanela, [] { return new Calendarios; });
    Janelas::registar(BotoesF::NomeJanela, [] { return new BotoesF; });
    Janelas::registar(ConfigBotoes::NomeJanela, [] { return new ConfigBotoes; });
    // Only the target number goes through to FrmPic::abrir; the settings window passed in is not
    // used.
    Configuracoes::setEscolhaImagem([](Configuracoes &, int destino) { FrmPic::abrir(destino); });
}
