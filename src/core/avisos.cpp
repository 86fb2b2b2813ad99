#include "core/avisos.h"

#include "platform/dialogs.h"

void AvisaRegistoBloqueado()
{
    dialogs().mensagem(QStringLiteral("Outro utilizador está a utilizar os mesmo registos.\n"
                                      "Aguarde uns segundos, e tente a operação novamente"),
                       QStringLiteral("Mensagem do control de utilizadores"), Icone::Informacao);
}
