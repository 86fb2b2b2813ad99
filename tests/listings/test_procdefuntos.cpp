// The deceased search dialog under the offscreen platform, driven by its controls' names: the
// design state, searching, the letter jump and the search-dialog contract (the flag and the
// shared cursor after a pick or a leave), with the demo processes.

#include "listings/procdefuntos.h"
#include "listings/procuradefuntos.h"

#include "pastaprocura.h"

#include "core/programa.h"
#include "platform/database.h"
#include "platform/recordset.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include "core/grelhaprocura.h"
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The title of the message shown when a blank row is picked.
const QString TituloProcura = QStringLiteral("Problemas na Procura");

// PastaProcura supplies dialogos(), where the dialog's messages are recorded.
struct JanelaProcura : PastaProcura {
    ProcDefuntos dlg;

    JanelaProcura()
    {
        // The flag is cleared before the dialog opens, so any value tests see is written by the
        // dialog.
        programa().RegistoEscolhido = 0;
        dlg.show();
        // Made active so that offscreen focus checks see the dialog's focus widget.
        QApplication::setActiveWindow(&dlg);
    }
    // A missing control records a failure and returns null, and the caller's next use of it fails.
    template <typename T>
    T *ctl(const char *nome)
    {
        T *w = dlg.findChild<T *>(QString::fromUtf8(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    GrelhaProcura *grelha() { return ctl<GrelhaProcura>("Listagem"); }
    QString celula(int linha, int coluna) { return grelha()->texto(linha, coluna); }
    // The kind button moves focus to "Nome". The text is then cleared and typed before "Procurar"
    // is clicked.
    void procurar(int tipo, const QString &texto)
    {
        QTest::mouseClick(ctl<QPushButton>(QStringLiteral("TipoP(%1)").arg(tipo).toUtf8().constData()), Qt::LeftButton);
        QLineEdit *nome = ctl<QLineEdit>("Nome");
        nome->clear();
        QTest::keyClicks(nome, texto);
        QTest::mouseClick(ctl<QPushButton>("Procurar"), Qt::LeftButton);
    }
    void duploClique(int linha)
    {
        const QRect r = grelha()->visualRect(grelha()->model()->index(linha, 0));
        // As a real double click arrives: a press and release, then the double click.
        QTest::mouseClick(grelha()->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(grelha()->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Code of the record under the shared RsDefuntos cursor.
    QString codigoActual() { return programa().bd.RsDefuntos->text(QStringLiteral("Código")); }
};

TEST(ProcDefuntosJanela, opensInDesignState)
{
    JanelaProcura j;
    EXPECT_EQ(j.dlg.windowTitle(), QStringLiteral("Defuntos: Procura no Ficheiro"));
    EXPECT_FALSE(j.dlg.windowFlags() & Qt::WindowCloseButtonHint);
    const char *legendas[] = {"Código", "Nome", "Localidade", "Freguesia", "Concelho", "Distrito", "Causa/Morte", "Cemitério"};
    // The eight kind buttons in order; only kind 2, "Nome", is checked on opening.
    for (int k = 1; k <= 8; ++k) {
        auto *b = j.ctl<QPushButton>(QStringLiteral("TipoP(%1)").arg(k).toUtf8().constData());
        EXPECT_EQ(b->text(), QString::fromUtf8(legendas[k - 1]));
        EXPECT_EQ(b->isChecked(), k == 2);
    }
    EXPECT_EQ(j.ctl<QLabel>("Registos")->text(), QStringLiteral("0"));
    EXPECT_EQ(j.ctl<QLineEdit>("Nome")->maxLength(), 30);
    EXPECT_EQ(j.ctl<QPushButton>("Procurar")->text(), QStringLiteral("&Procurar"));
    EXPECT_EQ(j.ctl<QPushButton>("Sair")->text(), QStringLiteral("&Sair"));
    GrelhaProcura *g = j.grelha();
    // Before any search the grid holds six blank rows.
    EXPECT_EQ(g->rowCount(), 6);
    EXPECT_EQ(g->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
    EXPECT_EQ(g->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    EXPECT_EQ(g->toolTip(), QStringLiteral("Para localizar na grelha, prima teclas de A a Z"));
    EXPECT_EQ(j.ctl<QLabel>("Dica")->text(), g->toolTip());
}

TEST(ProcDefuntosJanela, kindButtonSendsFocusToText_textKeepsQuotesAndLosesEndBlanks)
{
    JanelaProcura j;
    QTest::mouseClick(j.ctl<QPushButton>("TipoP(5)"), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), j.ctl<QLineEdit>("Nome"));
    EXPECT_TRUE(j.ctl<QPushButton>("TipoP(5)")->isChecked());
    EXPECT_FALSE(j.ctl<QPushButton>("TipoP(2)")->isChecked());
    // On losing focus the text keeps its quote and drops its leading and trailing blanks.
    QTest::keyClicks(j.ctl<QLineEdit>("Nome"), QStringLiteral("  d'Arcos  "));
    j.ctl<QPushButton>("Sair")->setFocus(); // focus leaves the text without leaving the dialog
    EXPECT_EQ(j.ctl<QLineEdit>("Nome")->text(), QStringLiteral("d'Arcos"));
}

TEST(ProcDefuntosJanela, searchFillsResultsThenSixBlankRows_firstRowCurrent)
{
    JanelaProcura j;
    j.procurar(2, QStringLiteral("*passos"));
    EXPECT_EQ(j.ctl<QLabel>("Registos")->text(), QStringLiteral("3"));
    // 3 hits + 6 blank rows = 9.
    ASSERT_EQ(j.grelha()->rowCount(), 9);
    EXPECT_EQ(j.celula(0, 0), QStringLiteral("2025-011"));
    EXPECT_EQ(j.celula(1, 1), QStringLiteral("Joana d'Almeida Passos"));
    EXPECT_EQ(j.celula(2, 0), QStringLiteral("2025-002"));
    // Each blank row holds " " in both cells, so the two joined make two blanks.
    for (int r = 3; r < 9; ++r)
        EXPECT_EQ(j.celula(r, 0) + j.celula(r, 1), QStringLiteral("  ")) << r;
    EXPECT_EQ(j.grelha()->currentRow(), 0);
    EXPECT_EQ(j.grelha()->currentColumn(), 0);
    // Row 0 is current and wholly selected: two cells, code and name.
    EXPECT_EQ(j.grelha()->selectionModel()->selectedIndexes().size(), 2);
    EXPECT_EQ(QApplication::focusWidget(), j.grelha());

    // A second search starts again from six blank rows.
    j.procurar(1, QStringLiteral("D'OR*"));
    EXPECT_EQ(j.ctl<QLabel>("Registos")->text(), QStringLiteral("1"));
    // 1 hit + 6 blank rows = 7.
    EXPECT_EQ(j.grelha()->rowCount(), 7);
    EXPECT_EQ(j.celula(0, 1), QStringLiteral("Zé d'Ávila 100% Santos"));
    EXPECT_TRUE(j.dialogos().mensagens().empty());
}

TEST(ProcDefuntosJanela, searchFindingNothing_saysSoAndLeavesSixBlankRows)
{
    JanelaProcura j;
    j.procurar(2, QStringLiteral("*passos"));
    // The text is searched as it stands in kind 7 and finds nothing. The grid returns to six blank
    // rows and the count shows 0.
    j.procurar(7, QStringLiteral("x' OR '1'='1"));
    ASSERT_EQ(j.dialogos().mensagens().size(), 1u);
    EXPECT_EQ(j.dialogos().mensagens()[0].texto, QStringLiteral("Não encontrei o registo no  ficheiro."));
    EXPECT_EQ(j.dialogos().mensagens()[0].titulo, QStringLiteral("Mensagem de informação de Procura"));
    EXPECT_EQ(j.ctl<QLabel>("Registos")->text(), QStringLiteral("0"));
    ASSERT_EQ(j.grelha()->rowCount(), 6);
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(j.celula(r, 0), QStringLiteral(" "));
}

TEST(ProcDefuntosJanela, searchFailure_keepsLastCountAndReportsNumber)
{
    JanelaProcura j;
    j.procurar(2, QStringLiteral("*passos"));
    // With the table renamed, the search fails. The count keeps the last search's 3, the grid
    // returns to six rows and the dialog stays open.
    programa().bd.BDFunerária->exec(QStringLiteral("ALTER TABLE Defuntos RENAME TO Outros"));
    j.procurar(2, QStringLiteral("silva"));
    ASSERT_EQ(j.dialogos().mensagens().size(), 1u);
    EXPECT_TRUE(j.dialogos().mensagens()[0].texto.startsWith(QStringLiteral("Problemas na ordenação nº ")));
    EXPECT_EQ(j.dialogos().mensagens()[0].titulo, Dialogs::tituloPrograma());
    EXPECT_EQ(j.ctl<QLabel>("Registos")->text(), QStringLiteral("3"));
    EXPECT_EQ(j.grelha()->rowCount(), 6);
    EXPECT_TRUE(j.dlg.isVisible());
}

// The contract: a pick leaves RsDefuntos on the process and the flag at 1.
TEST(ProcDefuntosJanela, doubleClickPicks_cursorOnProcessFlagOne)
{
    JanelaProcura j;
    j.procurar(2, QStringLiteral("d'Almeida"));
    j.duploClique(0);
    EXPECT_FALSE(j.dlg.isVisible());
    EXPECT_EQ(j.dlg.result(), QDialog::Accepted);
    EXPECT_EQ(programa().RegistoEscolhido, 1);
    // A double click on row 0 accepts the dialog and leaves the cursor on that row's record.
    EXPECT_EQ(j.codigoActual(), QStringLiteral("2025-012"));
    EXPECT_TRUE(j.dialogos().mensagens().empty());
}

TEST(ProcDefuntosJanela, spaceBarPicksCurrentRow)
{
    JanelaProcura j;
    j.procurar(6, QStringLiteral("Porto")); // Conceição, Inês, Lurdes, Manuel
    // Down moves to row 1, Inês, and Space picks it.
    QTest::keyClick(j.grelha(), Qt::Key_Down);
    QTest::keyClick(j.grelha(), Qt::Key_Space);
    EXPECT_FALSE(j.dlg.isVisible());
    EXPECT_EQ(programa().RegistoEscolhido, 1);
    EXPECT_EQ(j.codigoActual(), QStringLiteral("2026-012"));
}

// The fix: another window left RsDefuntos on a query without the pick.
TEST(ProcDefuntosJanela, pickOutsideNarrowerCursor_isFoundAfterReopeningOnAllProcesses)
{
    JanelaProcura j;
    BasesDados &bd = programa().bd;
    // The cursor is left on a query holding only codes matching "2026*". After the pick it is
    // reopened on ConsultaPadrao::Defuntos and lands on D'OR-01, which the narrow query did not
    // hold.
    bd.RsDefuntos = Recordset::open(*bd.BDFunerária, QStringLiteral("SELECT * FROM Defuntos WHERE Código LIKE ? ORDER BY Código"),
                                    Recordset::Tipo::Snapshot, {QStringLiteral("2026*")});
    j.procurar(8, QStringLiteral("d'Ouro"));
    j.duploClique(0);
    EXPECT_EQ(programa().RegistoEscolhido, 1);
    EXPECT_EQ(j.codigoActual(), QStringLiteral("D'OR-01"));
    EXPECT_EQ(bd.RsDefuntos->sql(), ConsultaPadrao::Defuntos);
    EXPECT_TRUE(j.dialogos().mensagens().empty());
}

TEST(ProcDefuntosJanela, pickOfBlankRowBelowResults_closesWithInvalidCodeFlagZero)
{
    JanelaProcura j;
    j.procurar(2, QStringLiteral("*passos"));
    // Row 4 is a blank row below the three hits. Picking it closes the dialog with a message and
    // leaves the flag at 0.
    j.duploClique(4);
    EXPECT_FALSE(j.dlg.isVisible());
    EXPECT_EQ(programa().RegistoEscolhido, 0);
    ASSERT_EQ(j.dialogos().mensagens().size(), 1u);
    EXPECT_EQ(j.dialogos().mensagens()[0].texto, QStringLiteral("Código do Defuntos inválido"));
    EXPECT_EQ(j.dialogos().mensagens()[0].titulo, TituloProcura);
}

TEST(ProcDefuntosJanela, pickBeforeAnySearch_doesNothing)
{
    JanelaProcura j;
    // With only blank rows, neither a double click nor Space picks anything.
    j.duploClique(0);
    QTest::keyClick(j.grelha(), Qt::Key_Space);
    EXPECT_TRUE(j.dlg.isVisible());
    EXPECT_TRUE(j.dialogos().mensagens().empty());
    EXPECT_EQ(programa().RegistoEscolhido, 0);
}

class SaidaSemEscolha : public testing::TestWithParam<int> {};

TEST_P(SaidaSemEscolha, leavesCursorWhereItWasAndFlagZero)
{
    JanelaProcura j;
    // The cursor is placed on 2025-003 first. Leaving by "Sair" (parameter 0) or Escape (parameter
    // 1) must keep it there and set the flag back to 0.
    programa().bd.RsDefuntos->findFirst(Criterio::igual(QStringLiteral("Código"), QStringLiteral("2025-003")));
    j.procurar(2, QStringLiteral("*passos"));
    programa().RegistoEscolhido = 1; // whatever it held, leaving clears it
    if (GetParam() == 0)
        QTest::mouseClick(j.ctl<QPushButton>("Sair"), Qt::LeftButton);
    else
        QTest::keyClick(&j.dlg, Qt::Key_Escape);
    EXPECT_FALSE(j.dlg.isVisible());
    EXPECT_EQ(j.dlg.result(), QDialog::Rejected);
    EXPECT_EQ(programa().RegistoEscolhido, 0);
    EXPECT_EQ(j.codigoActual(), QStringLiteral("2025-003"));
}

INSTANTIATE_TEST_SUITE_P(SairOuEscape, SaidaSemEscolha, testing::Values(0, 1));

TEST(ProcDefuntosJanela, letterJumpsToFirstNameWithIt_otherKeysDoNothing)
{
    JanelaProcura j;
    j.procurar(6, QStringLiteral("Porto")); // Conceição, Inês, Lurdes, Manuel
    // M jumps to Manuel at row 3. "9", "z" and "-" match no name, so the current row stays.
    QTest::keyClick(j.grelha(), Qt::Key_M);
    EXPECT_EQ(j.grelha()->currentRow(), 3);
    QTest::keyClicks(j.grelha(), QStringLiteral("9z-"));
    EXPECT_EQ(j.grelha()->currentRow(), 3);
    QTest::keyClick(j.grelha(), Qt::Key_I, Qt::ShiftModifier);
    EXPECT_EQ(j.grelha()->currentRow(), 1);
    QTest::keyClicks(j.grelha(), QStringLiteral("ii"));
    EXPECT_EQ(j.grelha()->currentRow(), 1);
    EXPECT_EQ(j.grelha()->selectionModel()->selectedIndexes().size(), 2);
    EXPECT_TRUE(j.dlg.isVisible());
}


// Many hits: the grid holds the first window of rows, reads the others as the operator goes down
// to them (scrolling, a letter), and ends with the blank rows; the rows are those of the whole
// search. A count the index cannot give is made a part at a time while the dialog answers.
TEST(ProcDefuntosJanela, manyHits_gridReadsAWindowAtATime_sameRowsAsWholeSearch)
{
    JanelaProcura j;
    Database &bd = *programa().bd.BDFunerária;
    {
        // 650 records with codes M0000 to M0649. Names are "Abel Teste n" for i<600 and "Zacarias
        // Teste n" from 600, with n = i%7.
        Transaction t(bd);
        for (int i = 0; i < 650; ++i)
            bd.exec(QStringLiteral("INSERT INTO Defuntos (Código, Nome) VALUES (?, ?)"),
                    {QStringLiteral("M%1").arg(i, 4, 10, QLatin1Char('0')),
                     QStringLiteral("%1 Teste %2").arg(i < 600 ? QStringLiteral("Abel") : QStringLiteral("Zacarias")).arg(i % 7)});
        t.commit();
    }
    // The whole search run directly gives the reference rows for the grid.
    const auto todas = ProcuraDefuntos::procurar(bd, 2, QStringLiteral("teste"));
    ASSERT_EQ(todas.linhas.size(), 650u);

    j.procurar(2, QStringLiteral("teste"));
    EXPECT_EQ(j.ctl<QLabel>("Registos")->text(), QStringLiteral("650"));
    // The grid first holds only JanelaInicial rows, with no blank rows after them.
    EXPECT_EQ(j.grelha()->rowCount(), ModeloProcura::JanelaInicial); // no blank rows yet
    EXPECT_EQ(j.celula(0, 0), todas.linhas[0].codigo);

    // "Z": read on until the first Zacarias.
    QTest::keyClick(j.grelha(), Qt::Key_Z);
    EXPECT_EQ(j.grelha()->currentRow(), 600);
    EXPECT_EQ(j.celula(600, 1), todas.linhas[600].nome);

    // Down to the end: every row, then the six blank ones.
    for (int i = 0; i < 20 && j.grelha()->modelo()->canFetchMore({}); ++i) {
        j.grelha()->scrollToBottom();
        QApplication::processEvents();
    }
    // 656 = 650 hits + 6 blank rows.
    ASSERT_EQ(j.grelha()->rowCount(), 656);
    for (int r = 0; r < 650; ++r)
        ASSERT_EQ(j.celula(r, 0), todas.linhas[size_t(r)].codigo) << r;
    EXPECT_EQ(j.celula(650, 0) + j.celula(655, 1), QStringLiteral("  "));

    // A count under way stops with a new search: the new one's count stays.
    j.procurar(2, QStringLiteral("*t?ste*"));
    j.procurar(2, QStringLiteral("*passos"));
    for (int i = 0; i < 200; ++i)
        QApplication::processEvents();
    EXPECT_EQ(j.ctl<QLabel>("Registos")->text(), QStringLiteral("3"));

    // "?": no piece the index can use; the count grows between events and ends right.
    j.procurar(2, QStringLiteral("*t?ste*"));
    // 200 turns of the event loop let the partial count reach 650.
    for (int i = 0; i < 200; ++i)
        QApplication::processEvents();
    EXPECT_EQ(j.ctl<QLabel>("Registos")->text(), QStringLiteral("650"));
    EXPECT_TRUE(j.dialogos().mensagens().empty());
}

} // namespace
