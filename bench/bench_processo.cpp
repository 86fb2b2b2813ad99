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
#include <QStringList>
#include <sqlite3.h>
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
    p.bd.BDFunerária->exec(QStringLiteral("DELETE FROM Herdeiros WHERE Código = ? AND Parentesco = 'Netos'"), {codigo});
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
    linha("processo_gravar_com_ciclo", gravar, "ms", "<= 8 ms"); // on a quiet machine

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
    linha("processo_gravar_alterado_com_ciclo", alterado, "ms", "<= 8 ms");

    // The same transaction in SQLite alone: the row's every column written, its ten heirs
    // rewritten, then the four files closed and opened again as the cycle does.
    const QString pasta = ambiente.pasta();
    const double so = medir(vezes, [&] {
        Database &bd = *p.bd.BDFunerária;
        QStringList colunas, valores;
        Statement ler = bd.prepare(QStringLiteral("SELECT * FROM Defuntos WHERE Código = ?"));
        ler.bind(1, codigo);
        if (!ler.step())
            std::abort();
        QVariantList v;
        for (int c = 0; c < ler.columnCount(); ++c)
            colunas << ler.columnName(c) + QStringLiteral(" = ?"), v << ler.column(c);
        ler = Statement();
        Statement herd = bd.prepare(QStringLiteral("SELECT Código, Nome, Parentesco, Menor, DNascimento FROM Herdeiros WHERE Código = ?"));
        herd.bind(1, codigo);
        std::vector<QVariantList> herdeiros;
        while (herd.step())
            herdeiros.push_back({herd.column(0), herd.column(1), herd.column(2), herd.column(3), herd.column(4)});
        herd = Statement();
        {
            Transaction t(bd);
            v << codigo;
            bd.exec(QStringLiteral("UPDATE Defuntos SET %1 WHERE Código = ?").arg(colunas.join(QStringLiteral(", "))), v);
            bd.exec(QStringLiteral("DELETE FROM Herdeiros WHERE Código = ?"), {codigo});
            for (const QVariantList &h : herdeiros)
                bd.exec(QStringLiteral("INSERT INTO Herdeiros (Código, Nome, Parentesco, Menor, DNascimento) VALUES (?,?,?,?,?)"), h);
            t.commit();
        }
        for (const QString &f : {FicheiroBD::Comum, FicheiroBD::Funeraria, FicheiroBD::Config, FicheiroBD::Enderecos}) {
            sqlite3 *db = nullptr;
            sqlite3_open_v2((pasta + QLatin1Char('/') + f).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_close(db);
        }
    });
    linha("processo_gravar_sobre_sqlite", gravar / so, "x", "<= 3 x");
    if (!ambiente.dialogos.falhas().isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(ambiente.dialogos.falhas().join(u'\n')));

    return falhou();
}
