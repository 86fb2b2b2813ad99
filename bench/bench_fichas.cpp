// Times the record-card list on generated data of an agency with a long history: the list's
// default query and grid over 100,000 processes (and the same with a period that lists them
// all), and 100 official declarations to the built-in PDF printer. Prints one line per figure:
// name value unit target.

#include "cards/declaracao.h"
#include "cards/impressaofichas.h"
#include "cards/listafichas.h"
#include "platform/printerpdfpage.h"
#include "platform/relogio.h"

#include "dadosbench.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QTableView>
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
    auto *grelha = lista.findChild<QTableView *>(QStringLiteral("Listagem"));
    auto *n = lista.findChild<QLabel *>(QStringLiteral("Nclientes"));
    auto visualizar = [&] {
        lista.Visualizar();
        grelha->viewport()->repaint();
    };
    linha("fichas_lista_predefinida", medir(10, visualizar), "ms", "<= 300 ms");
    std::fprintf(stderr, "(%s processos listados)\n", qPrintable(n->text()));
    lista.findChild<QDateEdit *>(QStringLiteral("DataX"))->setDate(QDate(1990, 1, 1));
    linha("fichas_lista_todos", medir(5, visualizar), "ms", "<= 300 ms");
    std::fprintf(stderr, "(%s processos listados)\n", qPrintable(n->text()));

    // 100 declarations, three heirs each, one PDF file per process.
    GrelhaFichas cem;
    for (int i = 1; i <= 100; ++i) {
        LinhaFicha l;
        l.celulas = QStringList{QString::number(i * 997 % 100000 + 1), {}, {}, {}, {}, {}, {}, QStringLiteral("S")};
        cem.acrescentar(l);
    }
    PrinterPdfPage pdf(ambiente.pasta());
    ResultadoImpressao r;
    const double declaracoes = medir(1, [&] { r = imprimirFichas(cem, pdf, imprimirDeclaracaoDe); });
    linha("fichas_100_declaracoes_pdf", declaracoes / 1000.0, "s", "<= 5 s");
    std::fprintf(stderr, "(%d declarações, %lld ficheiros)\n", r.impressas, static_cast<long long>(pdf.ficheiros().size()));

    setRelogio(nullptr);
    if (!ambiente.dialogos.mensagens().empty())
        std::fprintf(stderr, "mensagens inesperadas: %s\n", qPrintable(ambiente.dialogos.mensagens().front().texto));
    return r.impressas == 100 ? 0 : 1;
}
