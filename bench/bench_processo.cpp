// Times the process window on generated data of an agency with a long history: its set-up,
// showing a process with ten heirs, and saving it with the close-refresh-reopen cycle.
// Prints one line per figure: name value unit target.

#include <QLineEdit>
#include "core/basesdados.h"
#include "core/programa.h"
#include "platform/appexit.h"
#include "platform/database.h"
#include "platform/recordset.h"
#include "platform/scripteddialogs.h"
#include "process/manutfune.h"

#include "dadosbench.h"

#include <QApplication>
#include <cstdio>
#include <memory>

using namespace DadosBench;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Ambiente ambiente;
    Programa &p = programa();

    // Process 50000 gets ten heirs (it has three).
    const QString codigo = QStringLiteral("50000");
    for (int i = 0; i < 7; ++i)
        p.bd.BDFunerária->exec(
            QStringLiteral("INSERT INTO Herdeiros (Código, Nome, Parentesco, Menor, DNascimento) VALUES (?,?,?,?,?)"),
            {codigo, QStringLiteral("Herdeiro %1").arg(i), QStringLiteral("Netos"), i % 2, QDate(2010, 1, 1)});
    CicloBasesDados();
    ManutFUNE::setLinhaComando(QString());

    const double montagem = medir(5, [] { ManutFUNE janela; });
    linha("processo_montagem_janela", montagem, "ms", "<= 500 ms");

    ManutFUNE janela;
    janela.show();
    const double mostrar = medir(50, [&] {
        if (!p.bd.RsDefuntos->findFirst(Criterio::igual(QStringLiteral("Código"), codigo)))
            std::abort();
        janela.ApresentaDefunto();
    });
    if (janela.herdeiros().quantos() != 10)
        std::abort();
    linha("processo_mostrar_10_herdeiros", mostrar, "ms", "<= 20 ms");

    const int vezes = 20;
    for (int i = 0; i < vezes; ++i)
        ambiente.dialogos.responder(Resposta::Sim); // "Confirme a alteração da Ficha  Defunto"
    const double gravar = medir(vezes, [&] {
        if (!janela.Gravar())
            std::abort();
    });
    linha("processo_gravar_com_ciclo", gravar, "ms", "<= 30 ms");

    // The same with a field the operator changed each time: the row is written, heirs kept.
    for (int i = 0; i < vezes; ++i)
        ambiente.dialogos.responder(Resposta::Sim);
    int n = 0;
    auto *nome = janela.findChild<QLineEdit *>(QStringLiteral("Nome"));
    const double alterado = medir(vezes, [&] {
        nome->setText(QStringLiteral("Nome alterado %1").arg(++n));
        if (!janela.Gravar())
            std::abort();
    });
    linha("processo_gravar_alterado_com_ciclo", alterado, "ms", "<= 30 ms");
    if (!ambiente.dialogos.falhas().isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(ambiente.dialogos.falhas().join(u'\n')));

    return 0;
}
