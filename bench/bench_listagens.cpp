// Times the listings on generated data of an agency with a long history (BENCH_N processes, 100,000
// unless set, over 25 years): the default listing of a whole year in the window (query, grid,
// counts) and the same with subtotals by date of death; a broad listing of every process, sorted
// by name and by code: the time until its first rows are shown, its whole pass, and the memory it
// leaves the program holding; printing a listing of 10,000 rows from the window to the built-in
// PDF printer; and writing and reading grafico.tmp with the chart drawn. Prints one line per
// figure: name value unit target. The generated data is only read.

#include "core/programa.h"
#include "listings/ficheirografico.h"
#include "listings/grafico2.h"
#include "listings/impressaolistagem.h"
#include "listings/listagem.h"
#include "listings/listagensfune.h"
#include "platform/relogio.h"

#include "dadosbench.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QChartView>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>
#include <cstdio>

using namespace DadosBench;

namespace {

// Visualizar, and the listing's pass to its end as the event loop runs it.
void listar(ListagensFune &janela)
{
    janela.Visualizar();
    while (janela.emCurso())
        QApplication::processEvents();
}

// A broad listing (every year) in one main sort: until its first rows are on screen, then its
// whole pass.
// `indexada`: an index gives the order, so the first rows come before the pass ends (target
// 100 ms); otherwise the engine sorts every row first and the figure is reported as it is.
void listagemLarga(ListagensFune &janela, const char *nome, int ordenacao, bool indexada)
{
    janela.findChild<QAbstractButton *>(QStringLiteral("Ordenação(%1)").arg(ordenacao))->click();
    auto *grelha = janela.findChild<QAbstractItemView *>(QStringLiteral("Listagem"));
    QElapsedTimer t;
    t.start();
    janela.Visualizar();
    while (grelha->model()->index(0, 0).data().toString().isEmpty() && janela.emCurso())
        QApplication::processEvents();
    // The grid paints them (now: the event loop would first run the pass's next slice).
    QCoreApplication::sendPostedEvents();
    grelha->viewport()->repaint();
    const double primeiras = double(t.nsecsElapsed()) / 1e6;
    if (grelha->model()->index(0, 0).data().toString().isEmpty())
        std::abort();
    while (janela.emCurso())
        QApplication::processEvents();
    const double inteira = double(t.nsecsElapsed()) / 1e6;
    linha(qPrintable(QStringLiteral("listagens_todos_%1_primeiras").arg(QString::fromLatin1(nome))), primeiras, "ms",
          indexada ? "<= 100 ms" : "(sem índice que dê a ordem)");
    linha(qPrintable(QStringLiteral("listagens_todos_%1_inteira").arg(QString::fromLatin1(nome))), inteira, "ms",
          "(sem alvo)");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Ambiente ambiente;
    Programa &p = programa();
    // Data generated before the generator recorded sexes: made so here, but only in a folder of
    // this run (a kept folder is never changed; its figures then list the men alone).
    const qint64 semSexo = p.bd.BDFunerária->scalar(QStringLiteral(
        "SELECT count(*) FROM Defuntos WHERE rowid <= 1000 AND nat_sexo NOT IN (1, 2)")).toLongLong();
    if (semSexo > 0) {
        if (qEnvironmentVariableIsEmpty("BENCH_PASTA"))
            p.bd.BDFunerária->exec(QStringLiteral("UPDATE Defuntos SET nat_sexo = 1 + (rowid % 2)"));
        else
            std::fprintf(stderr, "(dados sem sexo registado em parte dos processos: não são alterados)\n");
    }
    p.NomeFunerária = QStringLiteral("Agência Funerária").leftJustified(40);
    const int n = numeroProcessos();

    RelogioFixo relogio(QDateTime(QDate(2010, 12, 31), QTime(12, 0)));
    setRelogio(&relogio);
    ListagensFune janela;
    janela.show();
    auto *nClientes = janela.findChild<QLabel *>(QStringLiteral("Nclientes"));

    const double ano = medir(5, [&] { listar(janela); });
    linha("listagens_ano", ano, "ms", "<= 500 ms");
    std::fprintf(stderr, "(%s processos listados)\n", qPrintable(nClientes->text()));

    janela.findChild<QAbstractButton *>(QStringLiteral("Ordenação(3)"))->click();
    janela.findChild<QAbstractButton *>(QStringLiteral("ComTotais"))->click();
    const double totais = medir(5, [&] { listar(janela); });
    linha("listagens_ano_totais", totais, "ms", "<= 500 ms");
    janela.findChild<QAbstractButton *>(QStringLiteral("ComTotais"))->click();

    // Broad listings: every process, from the first date the window takes to its last. The
    // memory figure is that of the program with the last of them on screen.
    auto *dataX = janela.findChild<QDateEdit *>(QStringLiteral("DataX"));
    auto *dataY = janela.findChild<QDateEdit *>(QStringLiteral("DataY"));
    const QDate antes = dataX->date(), fimAntes = dataY->date();
    dataX->setDate(dataX->minimumDate());
    dataY->setDate(QDate(2099, 12, 31));
    const long memoriaAntes = memoriaGuardadaKb();
    listagemLarga(janela, "nome", 2, true);
    listagemLarga(janela, "codigo", 1, true);
    listagemLarga(janela, "sexo", 4, false);
    // What the listing on screen keeps: its order and the grid's rows, whatever its length.
    const long memoria = memoriaGuardadaKb();
    const int listadas = janela.findChild<QAbstractItemView *>(QStringLiteral("Listagem"))->model()->rowCount();
    const QByteArray alvo = QStringLiteral("<= %1 MB").arg(limiteMemoriaLista(listadas), 0, 'f', 0).toUtf8();
    linha("listagens_todos_memoria", double(memoria - memoriaAntes) / 1024, "MB", alvo.constData());
    linha("listagens_todos_memoria_total", double(memoria) / 1024, "MB", "<= 150 MB");
    std::fprintf(stderr, "(%s processos listados; memória antes %.0f MB, depois %.0f MB)\n",
                 qPrintable(nClientes->text()), double(memoriaAntes) / 1024, double(memoria) / 1024);
    // The double click on "Nome": every row sorted by the name it shows, that column read alone.
    {
        auto *grelha = janela.findChild<QAbstractItemView *>(QStringLiteral("Listagem"));
        QElapsedTimer t;
        t.start();
        emit grelha->doubleClicked(grelha->model()->index(0, 1));
        linha("listagens_todos_ordenar_coluna", double(t.nsecsElapsed()) / 1e6, "ms", "(sem alvo)");
        std::fprintf(stderr, "(memória depois de ordenar %.0f MB)\n", double(memoriaGuardadaKb()) / 1024);
    }
    dataX->setDate(antes);

    // A listing of about 10,000 rows, printed from the window: the days that hold them in
    // generated data (BENCH_N deaths spread over 9,000 days) up to the middle of 2010.
    janela.findChild<QAbstractButton *>(QStringLiteral("Ordenação(3)"))->click();
    dataY->setDate(QDate(2010, 6, 25));
    dataX->setDate(QDate(2010, 6, 25).addDays(-qint64(9000.0 * 10000 / n) + 1));
    listar(janela);
    const DadosImpressao d = janela.dadosImpressao();
    std::fprintf(stderr, "(%zu linhas a imprimir)\n", d.linhasListagem);
    auto pdf = criarPrinterPage(ImpressoraPDF, p.PastaDados);
    const double impressao = medir(3, [&] {
        if (!ImprimirListagem(*pdf, d).isEmpty())
            std::abort();
    });
    linha("listagens_imprimir_10000", impressao / 1000, "s", "<= 5 s");
    dataX->setDate(antes);
    dataY->setDate(fimAntes);

    // grafico.tmp written and read, the chart built and drawn.
    const DadosImpressao e = janela.dadosImpressao();
    const double grafico = medir(10, [&] {
        if (!FicheiroGrafico::escrever(FicheiroGrafico::caminho(), DadosGrafico::daEstatistica(e.dataX, e.dataY, e.idades))
                 .isEmpty())
            std::abort();
        Grafico2 g(FicheiroGrafico::caminho(), e);
        g.show();
        const QPixmap imagem = g.findChild<QChartView *>(QStringLiteral("TChart1"))->grab();
        if (imagem.isNull())
            std::abort();
    });
    linha("listagens_grafico", grafico, "ms", "<= 200 ms");

    setRelogio(nullptr);
    if (!ambiente.dialogos.mensagens().empty())
        std::fprintf(stderr, "mensagens inesperadas: %s\n", qPrintable(ambiente.dialogos.mensagens().front().texto));
    return falhou();
}
