/*
 * Messages that several windows share: a notice that rows are held elsewhere, a check that turns
 * refused-write error numbers into that notice after the engine refreshes, and a yes/no prompt to
 * save again a record deleted meanwhile.
 */
#include "core/avisos.h"

#include "core/basesdados.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"

void AvisaRegistoBloqueado()
{
    dialogs().mensagem(QStringLiteral("Outro utilizador está a utilizar os mesmo registos.\n"
                                      "Aguarde uns segundos, e tente a operação novamente"),
                       QStringLiteral("Mensagem do control de utilizadores"), Icone::Informacao);
}

bool AvisaSeBloqueado(int numero)
{
    if (!ErroBD::eBloqueio(numero) && numero != ErroBD::AlteradoPorOutro)
        return false;
    // The refresh comes before the message, the same order that AvisaRegistoBloqueado's callers
    // keep.
    RefrescaCache();
    AvisaRegistoBloqueado();
    return true;
}

bool ConfirmaGravarEliminado(const QString &registo, const QString &titulo)
{
    return dialogs().mensagem(QStringLiteral("%1 foi eliminado noutro posto de trabalho depois de ser mostrado.\n"
                                             "Deseja gravá-lo de novo?")
                                  .arg(registo),
                              titulo, Icone::Pergunta, Botoes::SimNao)
           == Resposta::Sim;
}
