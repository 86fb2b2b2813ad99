// Times the record-card list on generated data of an agency with a long history (BENCH_N
// processes): the list's default query and grid, whether its selection finds its rows through
// an index, the first and the last rows of a period that lists every process with the memory
// that list leaves held, a sort of it by a column, and 100 official declarations to the built-in
// PDF printer. Prints one line per figure: name value unit target.

#include "cards/declaracao.h"
#include "cards/impressaofichas.h"
#include "cards/listafichas.h"
#include "platform/printerpdfpage.h"
#include "platform/relogio.h"

#include "dadosbench.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>

using namespace DadosBench;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Ambiente ambiente;
    // A day inside the generated history, so that the default period (this month) lists processes.
    RelogioFixo clock(QDateTime(QDate(2020, 3, 20), QTime(12, 0)));
    setRelogio(&clock);

    ListaFichas lista;
    lista.show();
    QApplication::processEvents();
    auto *grelha = lista.findChild<QTableView *>(QStringLiteral("Listagem"));
    auto *n = lista.findChild<QLabel *>(QStringLiteral("Nclientes"));
    auto visualizar = [&] {
        lista.Visualizar();
        grelha->viewport()->repaint(); // the first rows painted
    };
    Database &bd = *programa().bd.BDFunerária;
    const long memoriaVazia = memoriaGuardadaKb();

    // The default selection (this month) goes through an index, whatever the size of the archive.
    const ConsultaFichas predefinida = consultaFichas(lista.filtros());
    const QString plano = planoConsulta(bd, predefinida.sql, predefinida.valores);
    std::fprintf(stderr, "(plano: %s)\n", qPrintable(plano));
    linha("fichas_plano_por_indice", planoPorIndice(plano) ? 1 : 0, "", ">= 1");
    linha("fichas_lista_predefinida", medir(10, visualizar), "ms", "<= 300 ms");
    std::fprintf(stderr, "(%s processos listados)\n", qPrintable(n->text()));

    // Every process: the first rows, the memory held, the last rows.
    lista.findChild<QDateEdit *>(QStringLiteral("DataX"))->setDate(QDate(1990, 1, 1));
    const double primeiras = medir(3, visualizar);
    const long memoriaTodos = memoriaGuardadaKb();
    const int listados = n->text().toInt();
    linha("fichas_lista_todos_primeiras", primeiras, "ms", "<= 100 ms");
    // Of which the one pass that orders the list.
    const SelecaoOrdenada todos = selecaoFichas(lista.filtros());
    std::fprintf(stderr, "(a ordem: %.0f ms)\n", medir(3, [&] { todos.rowids(bd); }));
    GrelhaFichas semJanela;
    std::fprintf(stderr, "(a lista sem a janela: %.0f ms)\n", medir(3, [&] { semJanela.visualizar(bd, lista.filtros()); }));
    const double limiteMemoria = limiteMemoriaLista(listados);
    linha("fichas_lista_todos_memoria", double(memoriaTodos - memoriaVazia) / 1024, "MB",
          qPrintable(QStringLiteral("<= %1 MB").arg(limiteMemoria, 0, 'f', 1)));
    std::fprintf(stderr, "(%d processos listados; memória antes %.1f MB, depois %.1f MB)\n", listados,
                 double(memoriaVazia) / 1024, double(memoriaTodos) / 1024);
    linha("fichas_lista_todos_ultimas", medir(1, [&] {
              grelha->scrollToBottom();
              grelha->viewport()->repaint();
          }), "ms", "<= 100 ms");
    // An order no index gives (the municipality): the table is read once.
    lista.findChild<QAbstractButton *>(QStringLiteral("Ordenação(5)"))->click();
    linha("fichas_lista_todos_concelho", medir(1, visualizar), "ms", "(relatório)");
    lista.findChild<QAbstractButton *>(QStringLiteral("Ordenação(1)"))->click();
    visualizar();
    const double ordenar = medir(1, [&] {
        lista.ordenar(ColunaFicha::Nome);
        grelha->viewport()->repaint();
    });
    linha("fichas_ordenar_todos_nome", ordenar, "ms", "(relatório)");
    std::fprintf(stderr, "(depois de ordenar: memória %.1f MB)\n", double(memoriaGuardadaKb()) / 1024);

    // 100 declarations, three heirs each, one PDF file per process.
    GrelhaFichas cem;
    for (int i = 1; i <= 100; ++i) {
        LinhaFicha l;
        l.celulas = QStringList{QString::number(i * 997 % 100000 + 1), {}, {}, {}, {}, {}, {}, QStringLiteral("S")};
        cem.acrescentar(l);
    }
    QTemporaryDir saida; // the generated folder is left as it was
    PrinterPdfPage pdf(saida.path());
    ResultadoImpressao r;
    const double declaracoes = medir(1, [&] { r = imprimirFichas(cem, pdf, imprimirDeclaracaoDe); });
    linha("fichas_100_declaracoes_pdf", declaracoes / 1000.0, "s", "<= 5 s");
    std::fprintf(stderr, "(%d declarações, %lld ficheiros)\n", r.impressas, static_cast<long long>(pdf.ficheiros().size()));

    setRelogio(nullptr);
    if (!ambiente.dialogos.mensagens().empty())
        std::fprintf(stderr, "mensagens inesperadas: %s\n", qPrintable(ambiente.dialogos.mensagens().front().texto));
    return r.impressas == 100 ? falhou() : 1;
}
