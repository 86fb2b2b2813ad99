/*
 * Tells the operator about failures. AvisaFalha shows a Falha's wording, unless AvisaSeBloqueado
 * reports it took the number. ExecutaRotina turns a DbError from a routine into that message and
 * false. AplicacaoFunerarias::notify catches exceptions escaping event handlers, names the window
 * and object, and passes the text to aoApanhar.
 */
#include "core/falhas.h"

#include "core/avisos.h"
#include "platform/dialogosdesktop.h"
#include "platform/dberror.h"

#include <QWidget>
#include <exception>

QString Falha::texto(int numero) const
{
    // With janela "Principal" and rotina "Gravar", number 3197 reads "Erro Principal (Gravar):
    // 3197".
    const QString antes = mensagem.isEmpty() ? QStringLiteral("Erro %1 (%2): ").arg(janela, rotina) : mensagem;
    return antes + QString::number(numero);
}

void AvisaFalha(const Falha &falha, int numero)
{
    if (falha.bloqueio && AvisaSeBloqueado(numero))
        return;
    dialogs().mensagem(falha.texto(numero), falha.titulo, falha.icone);
}

bool ExecutaRotina(const Falha &falha, const std::function<void()> &rotina)
{
    try {
        rotina();
        return true;
    } catch (const DbError &e) {
        AvisaFalha(falha, e.numero());
        return false;
    }
}

AplicacaoFunerarias::AplicacaoFunerarias(int &argc, char **argv) : QApplication(argc, argv)
{
    // Desktop dialogs are installed before any window can need them.
    usarDialogsDesktop();
}

namespace {

// The window and the object an event was for, to name them in the message.
Falha falhaDoEvento(QObject *receptor)
{
    Falha f;
    auto *w = qobject_cast<QWidget *>(receptor);
    f.janela = w ? w->window()->objectName() : QString();
    f.rotina = receptor ? receptor->objectName() : QString();
    return f;
}

} // namespace

bool AplicacaoFunerarias::notify(QObject *receptor, QEvent *evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const DbError &e) {
        const Falha f = falhaDoEvento(receptor);
        AvisaFalha(f, e.numero());
        if (aoApanhar)
            aoApanhar(f.texto(e.numero()));
    } catch (const std::exception &e) {
        const Falha f = falhaDoEvento(receptor);
        const QString texto = QStringLiteral("Erro %1 (%2): %3").arg(f.janela, f.rotina, QString::fromUtf8(e.what()));
        dialogs().mensagem(texto);
        if (aoApanhar)
            aoApanhar(texto);
    }
    // A caught exception leaves the event reported as not handled.
    return false;
}
