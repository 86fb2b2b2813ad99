// The listings window and the chart window, driven by their controls offscreen.

#include "listings/grafico2.h"
#include "listings/listagensfune.h"

#include "pastalistagem.h"
#include "support/leitorzip.h"

#include "core/basesdados.h"
#include "core/janelas.h"
#include "core/modulogeral.h"
#include "platform/launcher.h"
#include "platform/printerrecorderpage.h"
#include "platform/relogio.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <sqlite3.h>
#include <QTest>
#include <QTimer>
#include <QApplication>
#include "platform/database.h"

#include <gtest/gtest.h>

namespace {

struct Janela {
    PastaListagem pasta;
    // Fixed clock at 15 March 2024, 10:00. The window's opening dates come from it: DataY opens on
    // this day and DataX on 1 January of the same year.
    RelogioFixo relogio{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
    // Recording printer. Tests count its finished jobs and search the text it was given.
    PrinterRecorderPage impressora;
    // The widget registered under "ManutFUNE". Tests check it is disabled while the listings
    // window is open and enabled again once it closes.
    QWidget *fune = nullptr;
    std::unique_ptr<ListagensFune> j;

    // The clock and the printer hooks are set, and the "ManutFUNE" window is registered, before
    // ListagensFune is built. Its opening dates and its disabling of the process window therefore
    // see them from the start.
    Janela()
    {
        setRelogio(&relogio);
        setImpressoraListagens(&impressora);
        // leftJustified pads the agency name with blanks to a 40-character field.
        programa().NomeFunerária = QStringLiteral("Agência Teste").leftJustified(40);
        // The factory must be registered before obter asks for a window by this same name.
        Janelas::registar(QStringLiteral("ManutFUNE"), [] { return new QWidget; });
        fune = Janelas::obter(QStringLiteral("ManutFUNE"));
        j = std::make_unique<ListagensFune>();
        j->show();
    }
    // The window is destroyed first, while the clock, printer and registered window it was built
    // against still exist; only then are those hooks cleared.
    ~Janela()
    {
        j.reset();
        Janelas::esquecerTodas();
        setImpressoraListagens(nullptr);
        setRelogio(nullptr);
    }
    // Looks a control up by object name and throws instead of returning null. A renamed control
    // then fails the test with its name rather than with a null dereference.
    template <typename T>
    T *c(const QString &nome) const
    {
        T *w = j->findChild<T *>(nome);
        if (!w)
            throw std::runtime_error("controlo em falta: " + nome.toStdString());
        return w;
    }
    // A click; "Visualizar" waits for the listing's pass to end, as the operator would.
    void clicar(const QString &nome)
    {
        QTest::mouseClick(c<QPushButton>(nome), Qt::LeftButton);
        // Other buttons get no wait: tests check their effects right after the click returns.
        if (nome == QLatin1String("Visualizar"))
            esperar();
    }
    // Spins the event loop until emCurso reports false. There is no timeout, so a listing that
    // never ends hangs the test here.
    void esperar()
    {
        while (j->emCurso())
            QApplication::processEvents();
    }
    QTableView *grelha() const { return c<QTableView>(QStringLiteral("Listagem")); }
    // Reads any role through the model as a string. Colours and alignments need the model index
    // directly, since toString does not carry them.
    QString celula(int r, int col, int papel = Qt::DisplayRole) const
    {
        return grelha()->model()->index(r, col).data(papel).toString();
    }
    // click() toggles check boxes, so marking a sex box unticks it. Marking both "Masculino" and
    // "Femenino" leaves neither sex selected.
    void marcar(const QString &nome) { c<QAbstractButton>(nome)->click(); }
    QString texto(const QString &label) const { return c<QLabel>(label)->text(); }
    // Only DataY changes. DataX keeps its opening 01-01-2024, so the period is the whole of 2024,
    // as the chart title in a later test shows.
    void periodo2024()
    {
        c<QDateEdit>(QStringLiteral("DataY"))->setDate(QDate(2024, 12, 31));
    }
    // Collects the display text of one column over every row the model reports at that moment.
    // This includes blank rows and subtotal rows.
    QStringList coluna(int col) const
    {
        QStringList l;
        for (int r = 0; r < grelha()->model()->rowCount(); ++r)
            l << celula(r, col);
        return l;
    }
};

TEST(ListagensFune, opensOnItsDefaultsAndDisablesTheProcessWindowWhileOpen)
{
    Janela t;
    EXPECT_EQ(t.j->windowTitle(), QStringLiteral("Listagens e estatísticas"));
    EXPECT_EQ(t.c<QDateEdit>(QStringLiteral("DataX"))->date(), QDate(2024, 1, 1));
    EXPECT_EQ(t.c<QDateEdit>(QStringLiteral("DataY"))->date(), QDate(2024, 3, 15));
    EXPECT_EQ(t.c<QTabWidget>(QStringLiteral("Opção"))->tabText(t.c<QTabWidget>(QStringLiteral("Opção"))->currentIndex()),
              QStringLiteral("Ordenar"));
    EXPECT_EQ(t.c<QComboBox>(QStringLiteral("DistritoX"))->currentText(), QStringLiteral("Aveiro"));
    EXPECT_EQ(t.c<QComboBox>(QStringLiteral("DistritoY"))->currentText(), QStringLiteral("Viseu"));
    EXPECT_TRUE(t.c<QRadioButton>(QStringLiteral("Ordenação(1)"))->isChecked());
    EXPECT_TRUE(t.c<QRadioButton>(QStringLiteral("SubOrd(1)"))->isChecked());
    EXPECT_EQ(t.c<QLineEdit>(QStringLiteral("NomeY"))->text(), QString(40, QLatin1Char('z')));
    // Before any listing the grid holds 14 empty rows.
    EXPECT_EQ(t.grelha()->model()->rowCount(), 14);
    EXPECT_EQ(t.grelha()->model()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("Dt.Nascimento"));
    // The age table's last row, 15, is the band "75 e +". The chart test's 16 values per series
    // match these rows.
    EXPECT_EQ(t.c<QTableWidget>(QStringLiteral("IdadeX"))->item(15, 0)->text(), QStringLiteral("75 e +"));
    // While the listings window is open, the process window stays disabled; leaving through "Sair"
    // enables it again.
    EXPECT_FALSE(t.fune->isEnabled());
    t.clicar(QStringLiteral("Sair"));
    EXPECT_TRUE(t.fune->isEnabled());
}

TEST(ListagensFune, visualizarFillsGridSubtotalsCountsAndBands)
{
    Janela t;
    t.periodo2024();
    // Ordering 5 with totals puts a subtotal row with a blank code after each group. The seven
    // records form groups of 2, 2 and 3, giving 10 rows.
    t.marcar(QStringLiteral("Ordenação(5)"));
    t.marcar(QStringLiteral("ComTotais"));
    t.clicar(QStringLiteral("Visualizar"));
    EXPECT_TRUE(t.pasta.dialogos().mensagens().empty());
    EXPECT_EQ(t.coluna(0), (QStringList{"P04", "P10", "", "P02", "P05", "", "P01", "P03", "P06", ""}));
    // The subtotal of a two-record group reads "2,00", with a decimal comma.
    EXPECT_EQ(t.coluna(6).at(2), QStringLiteral("2,00"));
    auto *m = t.grelha()->model();
    EXPECT_EQ(t.celula(2, 5), QStringLiteral("Total:"));
    // Only the "Total:" cell of a subtotal row is coloured. Neither the code cell of that row nor
    // column 5 of a data row has a background.
    EXPECT_EQ(m->index(2, 5).data(Qt::BackgroundRole).value<QColor>(), QColor(128, 255, 255));
    EXPECT_FALSE(m->index(2, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(m->index(1, 5).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(m->index(1, 4).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignHCenter | Qt::AlignTop);
    // 7 records: 3 men and 4 women.
    EXPECT_EQ(t.texto(QStringLiteral("Nclientes")), QStringLiteral("7"));
    EXPECT_EQ(t.texto(QStringLiteral("Nmasculinos")), QStringLiteral("3"));
    EXPECT_EQ(t.texto(QStringLiteral("Nfemeninos")), QStringLiteral("4"));
    EXPECT_EQ(t.texto(QStringLiteral("Nadultos")), QStringLiteral("3"));
    EXPECT_EQ(t.texto(QStringLiteral("Ncrianças")), QStringLiteral("2"));
    auto *idades = t.c<QTableWidget>(QStringLiteral("IdadeX"));
    // In band 15, column 1 holds 1 and column 2 is empty rather than 0. In the chart test the same
    // period gives one man and no woman in that band.
    EXPECT_EQ(idades->item(15, 1)->text(), QStringLiteral("1"));
    EXPECT_EQ(idades->item(15, 2)->text(), QString());
    // Band 3 column 3 holds 2, matching the chart test's one man and one woman in band 3.
    EXPECT_EQ(idades->item(3, 3)->text(), QStringLiteral("2"));

    // Women only: no men shows an empty label, not 0.
    t.marcar(QStringLiteral("Masculino"));
    t.clicar(QStringLiteral("Visualizar"));
    EXPECT_EQ(t.texto(QStringLiteral("Nmasculinos")), QString());
    EXPECT_EQ(idades->item(15, 1)->text(), QString());
}

TEST(ListagensFune, nothingFoundKeepsTheEmptiedRowsAndSaysSo)
{
    Janela t;
    t.periodo2024();
    t.clicar(QStringLiteral("Visualizar"));
    // Without totals there is one row per record: 7.
    ASSERT_EQ(t.grelha()->model()->rowCount(), 7);
    t.marcar(QStringLiteral("Masculino"));
    t.marcar(QStringLiteral("Femenino"));
    t.clicar(QStringLiteral("Visualizar"));
    ASSERT_EQ(t.pasta.dialogos().mensagens().size(), 1u);
    // The expected text keeps its double blank exactly as the window shows it.
    EXPECT_EQ(t.pasta.dialogos().mensagens()[0].texto, QStringLiteral("Não encontrei o registo no  ficheiro."));
    EXPECT_EQ(t.pasta.dialogos().mensagens()[0].titulo, QStringLiteral("Mensagem de informação de Procura"));
    // A listing that finds nothing keeps the previous row count but blanks every cell.
    EXPECT_EQ(t.grelha()->model()->rowCount(), 7);
    EXPECT_EQ(t.coluna(0), QStringList(7, QString()));
    // The client count shows "0", while the sex counts are left empty.
    EXPECT_EQ(t.texto(QStringLiteral("Nclientes")), QStringLiteral("0"));
    EXPECT_EQ(t.texto(QStringLiteral("Nfemeninos")), QString());
}

TEST(ListagensFune, printsTheListingOnTheListingsPrinter)
{
    Janela t;
    t.periodo2024();
    t.clicar(QStringLiteral("Visualizar"));
    // The printout's header names the chosen ordering and sub-ordering: the opening defaults, by
    // code.
    t.clicar(QStringLiteral("Imprimir"));
    EXPECT_EQ(t.impressora.trabalhosTerminados(), 1);
    EXPECT_NE(t.impressora.procurarTexto(QStringLiteral("Fim da Listagem")), nullptr);
    EXPECT_NE(t.impressora.procurarTexto(QStringLiteral("Listagem ordenada por: ' código' -  e com a Sub Ordenação por: ' , código'")),
              nullptr);
    // "ImprimirEsta" prints the death statistics as a second job.
    t.clicar(QStringLiteral("ImprimirEsta"));
    EXPECT_EQ(t.impressora.trabalhosTerminados(), 2);
    EXPECT_NE(t.impressora.procurarTexto(QStringLiteral("Estatísticas de Óbitos")), nullptr);
}

// 600 more deaths in 2024, copies of P01 under codes that sort after the fixture's.
void seiscentasCopias()
{
    Database &bd = *programa().bd.BDFunerária;
    // Each copy starts as P01's row, so every column but code and name, including the death date
    // and time, equals P01's.
    bd.exec(QStringLiteral("CREATE TEMP TABLE Copia AS SELECT * FROM Defuntos WHERE Código = 'P01'"));
    // All 600 inserts run in one transaction.
    bd.exec(QStringLiteral("BEGIN"));
    for (int i = 1; i <= 600; ++i) {
        // Codes are zero-padded to four digits so that text order matches number order: i=7 gives
        // "Q0007". Names cycle through seven values: i=301 gives 301%7=0, "Nome 0".
        bd.exec(QStringLiteral("UPDATE Copia SET Código = ?, Nome = ?"),
                {QStringLiteral("Q%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Nome %1").arg(i % 7)});
        bd.exec(QStringLiteral("INSERT INTO Defuntos SELECT * FROM Copia"));
    }
    bd.exec(QStringLiteral("COMMIT"));
    bd.exec(QStringLiteral("DROP TABLE Copia"));
}

TEST(ListagensFune, aListingOfManyWindowsReadsRightFromEndToEndAndPrintsEveryRow)
{
    Janela t;
    seiscentasCopias();
    t.periodo2024();
    // Ordering 3 with totals groups by the death's minute.
    t.marcar(QStringLiteral("Ordenação(3)"));
    t.marcar(QStringLiteral("ComTotais"));
    t.clicar(QStringLiteral("Visualizar"));
    // Every death of P01's minute is one group: P01, P02 and the 600 copies, then its subtotal;
    // each of the other five days its own.
    auto *g = t.grelha();
    // 613 rows = 607 records + 6 subtotal rows, one for P01's group and one for each of the other
    // five days.
    ASSERT_EQ(g->model()->rowCount(), 613);
    // 607 = the fixture's 7 + 600 copies.
    EXPECT_EQ(t.texto(QStringLiteral("Nclientes")), QStringLiteral("607"));
    EXPECT_EQ(t.celula(0, 0), QStringLiteral("P01"));
    EXPECT_EQ(t.celula(1, 0), QStringLiteral("P02"));
    EXPECT_EQ(t.celula(2, 0), QStringLiteral("Q0001"));

    // Scrolled to the end and back to the middle, each row has its own cells.
    g->scrollToBottom();
    QApplication::processEvents();
    EXPECT_EQ(t.celula(612, 5), QStringLiteral("Total:"));
    // The last group holds P10 alone, so its subtotal is "1,00".
    EXPECT_EQ(t.celula(612, 6), QStringLiteral("1,00"));
    EXPECT_EQ(t.celula(611, 0), QStringLiteral("P10"));
    EXPECT_EQ(t.celula(603, 0), QStringLiteral("P03"));
    EXPECT_EQ(t.celula(602, 5), QStringLiteral("Total:"));
    // Rows 0 to 601 are the 602 records of P01's group (P01, P02 and 600 copies), so its subtotal
    // reads "602,00".
    EXPECT_EQ(t.celula(602, 6), QStringLiteral("602,00"));
    // On a subtotal row, column 9 is coloured like the "Total:" cell.
    EXPECT_EQ(g->model()->index(602, 9).data(Qt::BackgroundRole).value<QColor>(), QColor(128, 255, 255));
    EXPECT_EQ(t.celula(601, 0), QStringLiteral("Q0600"));
    // Rows 2 to 601 hold Q0001 to Q0600, so row r holds copy r-1: row 302 is Q0301. Its name is
    // "Nome 0" since 301%7=0, and its date and age are P01's.
    EXPECT_EQ(t.celula(302, 0), QStringLiteral("Q0301"));
    EXPECT_EQ(t.celula(302, 1), QStringLiteral("Nome 0"));
    EXPECT_EQ(t.celula(302, 3), QStringLiteral("10-03-2024"));
    EXPECT_EQ(t.celula(302, 4), QStringLiteral("74"));
    EXPECT_FALSE(g->model()->index(302, 5).data(Qt::BackgroundRole).isValid());

    // The printout has every row in the grid's order; the export every row under the titles.
    t.clicar(QStringLiteral("Imprimir"));
    EXPECT_EQ(t.impressora.trabalhosTerminados(), 1);
    const auto *q1 = t.impressora.procurarTexto(QStringLiteral("Q0001"));
    const auto *q600 = t.impressora.procurarTexto(QStringLiteral("Q0600"));
    ASSERT_NE(q1, nullptr);
    ASSERT_NE(q600, nullptr);
    EXPECT_LT(q1, q600);
    // The printout writes the subtotal as "Total: 602", not with the grid's "602,00".
    EXPECT_NE(t.impressora.procurarTexto(QStringLiteral("Total: 602")), nullptr);
    // The launcher records the file an export opens, and is unset right after so later tests run
    // without it.
    RecordingLauncher lancador;
    setLauncher(&lancador);
    // "Excel(1)" produces a .docx, as the export test shows.
    t.clicar(QStringLiteral("Excel(1)"));
    setLauncher(nullptr);
    ASSERT_EQ(lancador.aberturas().size(), 1u);
    // The document's table: the titles, then every row in the grid's order, subtotals too.
    const QString tabela = QString::fromUtf8(
        LeitorZip(lancador.aberturas()[0].toLocalFile()).ler(QStringLiteral("word/document.xml")).value_or(QByteArray()));
    const qsizetype titulo = tabela.indexOf(QStringLiteral("Dt.Nascimento")), p02 = tabela.indexOf(QStringLiteral("P02")),
                    ultima = tabela.indexOf(QStringLiteral("Q0600")), total = tabela.indexOf(QStringLiteral("602,00")),
                    p10 = tabela.indexOf(QStringLiteral("P10"));
    EXPECT_GE(titulo, 0);
    EXPECT_LT(titulo, p02);
    EXPECT_LT(p02, ultima);
    EXPECT_LT(ultima, total);
    EXPECT_LT(total, p10);
    // Six "Total:" cells, one per subtotal row.
    EXPECT_EQ(tabela.count(QStringLiteral("Total:")), 6);

    // A new listing starts again from its first rows.
    t.marcar(QStringLiteral("Ordenação(1)"));
    t.clicar(QStringLiteral("Visualizar"));
    ASSERT_EQ(g->model()->rowCount(), 607);
    EXPECT_EQ(t.celula(7, 0), QStringLiteral("Q0001"));
    EXPECT_EQ(t.celula(606, 0), QStringLiteral("Q0600"));
}

TEST(ListagensFune, sortingByAColumnOrdersEveryRowAcrossWindows)
{
    Janela t;
    seiscentasCopias();
    t.periodo2024();
    t.clicar(QStringLiteral("Visualizar"));
    auto *g = t.grelha();
    ASSERT_EQ(g->model()->rowCount(), 607);
    // A click and then a double click on a cell of the Nome column, as a real double click
    // arrives, sorts the grid by that column.
    const QPoint nome = g->visualRect(g->model()->index(0, 1)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, nome);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, nome);
    const QStringList nomes = t.coluna(1);
    ASSERT_EQ(nomes.size(), 607);
    QStringList esperado = nomes;
    // A stable-sorted copy of the column equal to the grid's column shows the grid is already in
    // name order.
    std::stable_sort(esperado.begin(), esperado.end());
    EXPECT_EQ(nomes, esperado);
    EXPECT_EQ(nomes.front(), QStringLiteral("Ana Silva"));
    EXPECT_EQ(nomes.back(), QStringLiteral("Nome 6"));
    // Equal names keep their order: the copies of one name stay in code order.
    const QStringList codigos = t.coluna(0);
    // The copies keep their code order within a name. The first "Nome 0" is Q0007 (7%7=0) and the
    // last is Q0595 (595 = 7×85).
    EXPECT_EQ(codigos[nomes.indexOf(QStringLiteral("Nome 0"))], QStringLiteral("Q0007"));
    EXPECT_EQ(codigos[nomes.lastIndexOf(QStringLiteral("Nome 0"))], QStringLiteral("Q0595"));
    EXPECT_NE(t.j->findChild<QWidget *>(QStringLiteral("txt_txt_txt")), nullptr);
}

// Slices of one row, so that a test finds the listing half-way.
struct FatiasDeUmaLinha {
    // Fatia and Demora are static, so the destructor restores 30 and 40 even when an ASSERT ends
    // the test early.
    FatiasDeUmaLinha() { ListagensFune::Fatia = 0; }
    ~FatiasDeUmaLinha() { ListagensFune::Fatia = 30; Listagem::Passagem::Demora = 40; }
};

TEST(ListagensFune, firstRowsShowBeforeTheEnd_andEscOrClosingStopsTheListing)
{
    Janela t;
    seiscentasCopias();
    FatiasDeUmaLinha fatias;
    t.periodo2024();
    int terminadas = 0;
    // Counts listagemTerminada: it fires once for each listing, whether the listing ends, is
    // stopped or is restarted.
    QObject::connect(t.j.get(), &ListagensFune::listagemTerminada, [&] { ++terminadas; });

    // In code order the rows come in order as they are read: the first is shown at once.
    QTest::mouseClick(t.c<QPushButton>(QStringLiteral("Visualizar")), Qt::LeftButton);
    ASSERT_TRUE(t.j->emCurso());
    EXPECT_EQ(t.grelha()->model()->rowCount(), 1);
    EXPECT_EQ(t.celula(0, 0), QStringLiteral("P01"));
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QApplication::processEvents();
    // Esc on the grid stops the listing. The rows read so far are blanked, at most 14 rows remain,
    // and the wait cursor is removed.
    QTest::keyClick(t.grelha(), Qt::Key_Escape);
    EXPECT_FALSE(t.j->emCurso());
    EXPECT_EQ(terminadas, 1);
    EXPECT_EQ(t.coluna(0), QStringList(t.grelha()->model()->rowCount(), QString()));
    EXPECT_LE(t.grelha()->model()->rowCount(), 14);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Ordered by sex the engine sorts before the first row: Esc from inside that wait.
    Listagem::Passagem::Demora = 0;
    t.marcar(QStringLiteral("Ordenação(4)"));
    t.marcar(QStringLiteral("ComTotais"));
    // The zero timer fires only once the event loop turns inside the Visualizar click, that is,
    // while the engine is sorting by sex before the first row.
    QTimer::singleShot(0, [&] { QTest::keyClick(t.grelha(), Qt::Key_Escape); });
    QTest::mouseClick(t.c<QPushButton>(QStringLiteral("Visualizar")), Qt::LeftButton);
    t.esperar();
    EXPECT_EQ(terminadas, 2);
    EXPECT_EQ(t.coluna(0), QStringList(t.grelha()->model()->rowCount(), QString()));
    EXPECT_EQ(t.texto(QStringLiteral("Nclientes")), QString());
    EXPECT_EQ(t.c<QTableWidget>(QStringLiteral("IdadeX"))->item(15, 3)->text(), QString());
    EXPECT_TRUE(t.pasta.dialogos().mensagens().empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The window is usable: the same listing runs to its end, letting the window answer at
    // every read; the grid shows its rows right once the reading ends.
    t.clicar(QStringLiteral("Visualizar"));
    Listagem::Passagem::Demora = 40;
    // By sex with totals: 3 men in rows 0 to 2 and their subtotal "3,00" in row 3. Then 604 women
    // (4 + 600 copies) in rows 4 to 607 and their subtotal in row 608: 609 rows.
    EXPECT_EQ(t.celula(0, 0), QStringLiteral("P02")); // the men, then the women
    EXPECT_EQ(t.celula(3, 6), QStringLiteral("3,00"));
    EXPECT_EQ(t.celula(4, 0), QStringLiteral("P01"));
    EXPECT_EQ(t.celula(607, 0), QStringLiteral("Q0600"));
    EXPECT_EQ(t.celula(608, 6), QStringLiteral("604,00"));
    t.clicar(QStringLiteral("Visualizar"));
    // Four endings so far: two stopped by Esc and two run to the end.
    EXPECT_EQ(terminadas, 4);
    EXPECT_EQ(t.texto(QStringLiteral("Nclientes")), QStringLiteral("607"));
    EXPECT_EQ(t.grelha()->model()->rowCount(), 609);
    // Band 14 total: 601 = P01 + its 600 copies, all aged 74.
    EXPECT_EQ(t.c<QTableWidget>(QStringLiteral("IdadeX"))->item(14, 3)->text(), QStringLiteral("601"));

    // A save elsewhere reopens the databases mid-listing: the listing stops, as by Esc.
    QTest::mouseClick(t.c<QPushButton>(QStringLiteral("Visualizar")), Qt::LeftButton);
    ASSERT_TRUE(t.j->emCurso());
    // Reopening the databases during the listing stops it. The labels and rows are blanked as with
    // Esc, and no message is shown.
    CicloBasesDados();
    t.esperar();
    EXPECT_EQ(terminadas, 5);
    EXPECT_EQ(t.texto(QStringLiteral("Nclientes")), QString());
    EXPECT_EQ(t.coluna(0), QStringList(t.grelha()->model()->rowCount(), QString()));
    EXPECT_TRUE(t.pasta.dialogos().mensagens().empty());

    // A new Visualizar during a listing starts it again; closing the window stops it.
    QTest::mouseClick(t.c<QPushButton>(QStringLiteral("Visualizar")), Qt::LeftButton);
    // The second click restarts the listing. close() then stops it, enables the process window
    // again and clears the cursor.
    QTest::mouseClick(t.c<QPushButton>(QStringLiteral("Visualizar")), Qt::LeftButton);
    EXPECT_TRUE(t.j->emCurso());
    t.j->close();
    EXPECT_FALSE(t.j->emCurso());
    EXPECT_TRUE(t.fune->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(t.pasta.dialogos().mensagens().empty());
}

TEST(ListagensFune, exportsSortsByColumnTextColoursRangesAndShowsHelp)
{
    Janela t;
    RecordingLauncher lancador;
    setLauncher(&lancador);
    t.periodo2024();
    t.marcar(QStringLiteral("Ordenação(4)"));
    t.marcar(QStringLiteral("ComTotais"));
    t.clicar(QStringLiteral("Visualizar"));

    // "Excel(0)" writes an .xlsx and "Excel(1)" a .docx; each opens through the launcher.
    t.clicar(QStringLiteral("Excel(0)"));
    t.clicar(QStringLiteral("Excel(1)"));
    ASSERT_EQ(lancador.aberturas().size(), 2u);
    EXPECT_TRUE(lancador.aberturas()[0].toLocalFile().endsWith(QStringLiteral(".xlsx")));
    EXPECT_TRUE(lancador.aberturas()[1].toLocalFile().endsWith(QStringLiteral(".docx")));
    setLauncher(nullptr);

    // A double click on "Idade" sorts by the age as text; the subtotal rows (no age) go first.
    auto *g = t.grelha();
    const QPoint idade = g->visualRect(g->model()->index(0, 4)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, idade);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, idade);
    // Ages sort as text. The 9 rows are 7 records + 2 subtotal rows. Four ages are empty (the two
    // subtotals and two records) and come first, then "0", "17", "18", "74" and "75".
    EXPECT_EQ(t.coluna(4), (QStringList{"", "", "", "", "0", "17", "18", "74", "75"}));
    EXPECT_EQ(t.coluna(5).mid(0, 4).count(QStringLiteral("Total:")), 2);

    // Focus colouring of the range boxes.
    auto *codigo = t.c<QLineEdit>(QStringLiteral("CódigoX"));
    // The range boxes are on tab 0. activateWindow lets offscreen focus changes reach them.
    t.c<QTabWidget>(QStringLiteral("Opção"))->setCurrentIndex(0);
    t.j->activateWindow();
    codigo->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Focus by Tab paints the box with CorFocoEntrada and selects its text, "0". Leaving it
    // restores white.
    EXPECT_EQ(codigo->palette().color(QPalette::Base), CorFocoEntrada);
    EXPECT_EQ(codigo->selectedText(), QStringLiteral("0"));
    t.c<QLineEdit>(QStringLiteral("CódigoY"))->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(codigo->palette().color(QPalette::Base), QColor(Qt::white));

    t.clicar(QStringLiteral("Ajuda"));
    ASSERT_EQ(t.pasta.dialogos().mensagens().size(), 1u);
    const Mensagem &m = t.pasta.dialogos().mensagens()[0];
    EXPECT_EQ(m.titulo, QStringLiteral("Ajuda do filtro de pesquisa"));
    EXPECT_EQ(m.icone, Icone::Informacao);
    // The help text has 13 lines and ends with its upper-case note.
    EXPECT_EQ(m.texto.split(QLatin1Char('\n')).size(), 13);
    EXPECT_TRUE(m.texto.endsWith(QStringLiteral("PODE UTILIZAR MINÚSCULAS OU MAIÚSCULAS")));
}

// The names and values of what the chart draws, bar sets or series.
std::vector<std::pair<QString, std::vector<double>>> series(QChart *c)
{
    // Bar series give one entry per bar set with its values. Any other series gives only its name
    // with no values, so value checks need the default "Barras" kind.
    std::vector<std::pair<QString, std::vector<double>>> r;
    for (QAbstractSeries *s : c->series()) {
        if (auto *b = qobject_cast<QAbstractBarSeries *>(s)) {
            for (QBarSet *set : b->barSets()) {
                std::vector<double> v;
                for (int i = 0; i < set->count(); ++i)
                    v.push_back(set->at(i));
                r.push_back({set->label(), v});
            }
        } else {
            r.push_back({s->name(), {}});
        }
    }
    return r;
}

TEST(ListagensFune, chartNeedsTwoRecordsThenShowsBothSeriesFromTheFile)
{
    Janela t;
    // With no listing there are fewer than two records, so a message is shown and grafico.tmp is
    // not written.
    t.clicar(QStringLiteral("Estatisticas"));
    ASSERT_EQ(t.pasta.dialogos().mensagens().size(), 1u);
    EXPECT_EQ(t.pasta.dialogos().mensagens()[0].texto, QStringLiteral("Terá que ter mais do que 1 movimento"));
    EXPECT_EQ(t.pasta.dialogos().mensagens()[0].titulo, QStringLiteral("Gráficos"));
    EXPECT_FALSE(QFile::exists(t.pasta.pasta.ficheiro(QStringLiteral("grafico.tmp"))));

    t.periodo2024();
    t.clicar(QStringLiteral("Visualizar"));
    std::vector<std::pair<QString, std::vector<double>>> vistas;
    // Estatisticas opens Grafico2 modally. The queued lambda runs inside that modal loop, reads
    // the chart and clicks its "Sair" so the click returns. The ASSERT there leaves only the
    // lambda.
    QTimer::singleShot(0, [&] {
        auto *g = qobject_cast<Grafico2 *>(QApplication::activeModalWidget());
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->grafico()->title(), QStringLiteral("Estatísticas de Óbitos no período de 01-01-2024 até 31-12-2024"));
        vistas = series(g->grafico());
        g->findChild<QPushButton *>(QStringLiteral("Sair"))->click();
    });
    t.clicar(QStringLiteral("Estatisticas"));
    EXPECT_TRUE(QFile::exists(t.pasta.pasta.ficheiro(QStringLiteral("grafico.tmp"))));
    ASSERT_EQ(vistas.size(), 2u);
    EXPECT_EQ(vistas[0].first, QStringLiteral("Homens"));
    EXPECT_EQ(vistas[1].first, QStringLiteral("Mulheres"));
    // 16 bands per series. Men are in bands 0, 3 and 15, and women in bands 3 and 14.
    std::vector<double> homens(16, 0), mulheres(16, 0);
    homens[0] = homens[3] = homens[15] = 1;
    mulheres[3] = mulheres[14] = 1;
    EXPECT_EQ(vistas[0].second, homens);
    EXPECT_EQ(vistas[1].second, mulheres);
    EXPECT_TRUE(t.j->isEnabled());
}

TEST(Grafico2, everyKindDrawsBothSeries_andPrintsWithOrWithoutTheStatistics)
{
    Janela t;
    t.periodo2024();
    t.clicar(QStringLiteral("Visualizar"));
    const DadosImpressao d = t.j->dadosImpressao();
    const QString ficheiro = t.pasta.pasta.ficheiro(QStringLiteral("grafico.tmp"));
    // escrever returns an empty string on success. Grafico2 is then built directly from the file,
    // without the modal path.
    ASSERT_EQ(FicheiroGrafico::escrever(ficheiro, DadosGrafico::daEstatistica(d.dataX, d.dataY, d.idades)), QString());
    Grafico2 g(ficheiro, d);
    auto *tipos = g.findChild<QComboBox *>(QStringLiteral("ComboSeries"));
    EXPECT_EQ(tipos->count(), 21);
    EXPECT_EQ(tipos->currentText(), QStringLiteral("Barras"));
    // Each of the 21 kinds is rebuilt with construir and must still draw "Homens" and "Mulheres".
    for (int k = 0; k < tipos->count(); ++k) {
        tipos->setCurrentIndex(k);
        g.construir();
        QStringList nomes;
        for (const auto &s : series(g.grafico()))
            nomes << s.first;
        EXPECT_EQ(nomes, (QStringList{"Homens", "Mulheres"})) << tipos->currentText().toStdString();
    }
    EXPECT_TRUE(t.pasta.dialogos().mensagens().empty());

    // With "ImpLista" ticked, the printout carries the statistics; unticked, it does not. limpar
    // clears the recorded text, but the job count carries on to 2.
    g.findChild<QPushButton *>(QStringLiteral("Imprimir"))->click();
    EXPECT_EQ(t.impressora.trabalhosTerminados(), 1);
    EXPECT_NE(t.impressora.procurarTexto(QStringLiteral("Total de Registos: ")), nullptr);
    g.findChild<QCheckBox *>(QStringLiteral("ImpLista"))->setChecked(false);
    t.impressora.limpar();
    g.findChild<QPushButton *>(QStringLiteral("Imprimir"))->click();
    EXPECT_EQ(t.impressora.trabalhosTerminados(), 2);
    EXPECT_EQ(t.impressora.procurarTexto(QStringLiteral("Total de Registos: ")), nullptr);

    // A file whose first value is "0" takes the comparative listing away.
    DadosGrafico semLista = DadosGrafico::daEstatistica(d.dataX, d.dataY, d.idades);
    // A first value of "0" in the file unticks "ImpLista" and disables it.
    semLista.primeiro = QStringLiteral("0");
    ASSERT_EQ(FicheiroGrafico::escrever(ficheiro, semLista), QString());
    Grafico2 outro(ficheiro, d);
    EXPECT_FALSE(outro.findChild<QCheckBox *>(QStringLiteral("ImpLista"))->isChecked());
    EXPECT_FALSE(outro.findChild<QCheckBox *>(QStringLiteral("ImpLista"))->isEnabled());
}

} // namespace
