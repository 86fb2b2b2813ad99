#include "documents/janelasdocumentos.h"

#include "core/configuracoes.h"
#include "core/janelas.h"
#include "documents/condol1.h"
#include "documents/frmpic.h"

void registarJanelasDocumentos()
{
    Janelas::registar(QStringLiteral("Condol1"), [] { return new Condol1; });
    Janelas::registar(FrmPic::NomeJanela, [] { return new FrmPic; });
    Configuracoes::setEscolhaImagem([](Configuracoes &, int destino) { FrmPic::abrir(destino); });
}
