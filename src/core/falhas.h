#pragma once
// One failure path. A routine of a window runs through ExecutaRotina; a database failure is
// answered as everywhere in the program: for the record-lock numbers and a row another
// workstation changed (3197) the engine refreshes and the operator is told to try again;
// any other number gives "Erro <janela> (<rotina>): n".
//
//     if (!ExecutaRotina({QStringLiteral("ManutFune"), QStringLiteral("Gravar")}, [&] { ficha.gravar(bd); }))
//         return false;
//
// What escapes every routine reaches AplicacaoFunerarias::notify, which shows the same message
// instead of ending the program.

#include "platform/dialogs.h"

#include <QApplication>
#include <QString>
#include <functional>

class DbError;

// How a failed routine is told. The message is "Erro <janela> (<rotina>): n" unless `mensagem`
// gives the whole text before the number ("Erro-FichPosic-Código: ").
struct Falha {
    QString janela = {};
    QString rotina = {};
    QString mensagem = {};
    QString titulo = {};
    Icone icone = Icone::Nenhum;
    bool bloqueio = true; // false: the lock numbers are told as any other (start-up)

    QString texto(int numero) const;
};

// The answer to a failure numbered `numero`.
void AvisaFalha(const Falha &falha, int numero);

// Runs the routine; a DbError is answered by AvisaFalha and gives false.
bool ExecutaRotina(const Falha &falha, const std::function<void()> &rotina);

// The application of the program and of its tests: an exception that leaves an event handler
// is shown as "Erro <janela> (<objecto>): n" (n the engine's number, or the exception's text)
// and the program goes on.
class AplicacaoFunerarias : public QApplication {
public:
    AplicacaoFunerarias(int &argc, char **argv);
    bool notify(QObject *receptor, QEvent *evento) override;

    // Told the text of every failure caught here, after it was shown; the tests' main makes it
    // fail the running test, since a fault that reached here was answered by no routine.
    static inline std::function<void(const QString &texto)> aoApanhar;
};
