// Times the listings on generated data of an agency with a long history (BENCH_N processes, 100,000
// unless set, over 25 years): the default listing of a whole year in the window (query, grid,
// counts) and the same with subtotals by date of death, a broad listing of every process (the
// time until its first rows are shown and the memory it leaves the program holding), printing a
// listing of 10,000 rows to the built-in PDF printer, and writing and reading grafico.tmp with
// the chart drawn. Prints one line per figure: name value unit target.

#include "core/programa.h"
#include "listings/ficheirografico.h"
#include "listings/grafico2.h"
#include "listings/impressaolistagem.h"
#include "listings/listagem.h"
#include "listings/listagensfune.h"
#include "platform/relogio.h"

#include "dadosbench.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChartView>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QAbstractItemView>
#include <QLabel>
#include <QPixmap>
#include <cstdio>

using namespace DadosBench;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Ambiente ambiente;
    Programa &p = programa();
    // The generated processes have no sex recorded: half men, half women.
    p.bd.BDFunerária->exec(QStringLiteral("UPDATE Defuntos SET nat_sexo = 1 + (rowid % 2)"));
    p.NomeFunerária = QStringLiteral("Agência Funerária").leftJustified(40);

    RelogioFixo relogio(QDateTime(QDate(2010, 12, 31), QTime(12, 0)));
    setRelogio(&relogio);
    ListagensFune janela;
    janela.show();

    const double ano = medir(5, [&] { janela.Visualizar(); });
    linha("listagens_ano", ano, "ms", "<= 500 ms");
    std::fprintf(stderr, "(%s processos listados)\n", qPrintable(janela.findChild<QLabel *>(QStringLiteral("Nclientes"))->text()));

    janela.findChild<QAbstractButton *>(QStringLiteral("Ordenação(3)"))->click();
    janela.findChild<QAbstractButton *>(QStringLiteral("ComTotais"))->click();
    const double totais = medir(5, [&] { janela.Visualizar(); });
    linha("listagens_ano_totais", totais, "ms", "<= 500 ms");

    // A broad listing: every process, from the first date the window takes. Measured once, so
    // that the memory figure is that of one listing on screen.
    {
        janela.findChild<QAbstractButton *>(QStringLiteral("Ordenação(2)"))->click();
        janela.findChild<QAbstractButton *>(QStringLiteral("ComTotais"))->click();
        auto *dataX = janela.findChild<QDateEdit *>(QStringLiteral("DataX"));
        const QDate antes = dataX->date();
        dataX->setDate(dataX->minimumDate());
        const long memoriaAntes = memoriaResidenteKb();
        QElapsedTimer t;
        t.start();
        janela.Visualizar();
        QApplication::processEvents(); // the grid paints its first rows
        const double primeiras = double(t.nsecsElapsed()) / 1e6;
        const auto *grelha = janela.findChild<QAbstractItemView *>(QStringLiteral("Listagem"));
        if (!grelha->model()->index(0, 0).data().isValid())
            std::abort();
        linha("listagens_todos_primeiras", primeiras, "ms", "<= 100 ms");
        const long memoria = memoriaResidenteKb();
        linha("listagens_todos_memoria", double(memoria) / 1024, "MB", "<= 150 MB");
        std::fprintf(stderr, "(%s processos listados; memória antes %.0f MB, depois %.0f MB)\n",
                     qPrintable(janela.findChild<QLabel *>(QStringLiteral("Nclientes"))->text()),
                     double(memoriaAntes) / 1024, double(memoria) / 1024);
        // Of which the one pass of the query that orders and counts the listing.
        const FiltrosListagem todos = janela.filtros();
        const double ordem = medir(3, [&] { Listagem::ordenar(*p.bd.BDFunerária, todos); });
        std::fprintf(stderr, "(a ordem e as contagens: %.0f ms)\n", ordem);
        dataX->setDate(antes);
        janela.findChild<QAbstractButton *>(QStringLiteral("Ordenação(3)"))->click();
        janela.findChild<QAbstractButton *>(QStringLiteral("ComTotais"))->click();
    }

    // A listing of 10,000 rows: from the start of 2008 to the middle of 2010.
    FiltrosListagem f = FiltrosListagem::padrao(QDate(2010, 6, 25));
    f.dataX = QDate(2008, 1, 1);
    const auto r = Listagem::executar(*p.bd.BDFunerária, f);
    DadosImpressao d = janela.dadosImpressao();
    d.listagem.clear();
    for (const auto &l : r.linhas)
        d.listagem.push_back(l.celulas);
    std::fprintf(stderr, "(%zu linhas a imprimir)\n", d.listagem.size());
    auto pdf = criarPrinterPage(ImpressoraPDF, p.PastaDados);
    const double impressao = medir(3, [&] {
        if (!ImprimirListagem(*pdf, d).isEmpty())
            std::abort();
    });
    linha("listagens_imprimir_10000", impressao / 1000, "s", "<= 5 s");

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
