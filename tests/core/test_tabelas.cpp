/*
 * Drives the Tabelas maintenance window with real clicks and typing over a program folder's common
 * database. Opened with a list number, the window shows the Tabelas rows of one kind; in these
 * tests list n shows kind 30+n, for example 5 shows 35. Additions, changes and deletions are
 * staged in edicao and written only when button 4 is pressed, and button 0 closes, asking first
 * when something is unsaved. Messages pass through pasta.dialogos, which records them and gives
 * preset answers, and beeps are counted so refusals can be checked. The main window stays disabled
 * while the window is open.
 */
#include "core/tabelas.h"
#include "support/pastaprograma.h"
#include "support/teclado.h"

#include "platform/beep.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QKeyEvent>
#include <QTest>

namespace {

// The text shown when a save finds the database locked, compared verbatim.
const QString MensagemBloqueio = QStringLiteral("Outro utilizador está a utilizar os mesmo registos.\n"
                                                "Aguarde uns segundos, e tente a operação novamente");

struct JanelaTabelas : ::testing::Test {
    PastaPrograma pasta;
    QWidget principal;
    std::unique_ptr<Tabelas> janela;
    std::unique_ptr<Database> bd;

    JanelaTabelas()
    {
        // Opens the program's databases first, then keeps a separate connection to the common
        // database for seeding rows and reading them back.
        AbreBasesDados(1);
        bd = Database::open(pasta.ficheiro(FicheiroBD::Comum));
        principal.resize(1024, 700);
        principal.show();
        // Beep counts are reset after setup so each test counts only its own.
        zerarBeeps();
    }

    void abrir(int lista)
    {
        janela = std::make_unique<Tabelas>(lista, &principal);
        janela->show();
        // Makes the window active and waits for it, so focus checks and clicks reach it.
        QApplication::setActiveWindow(janela.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    }

    template <typename T>
    T *controlo(const QString &nome)
    {
        T *w = janela->findChild<T *>(nome);
        // Controls are found by object name. A missing one records a failure and is returned as
        // null.
        EXPECT_NE(w, nullptr) << nome.toStdString();
        return w;
    }
    QLineEdit *texto() { return controlo<QLineEdit>(QStringLiteral("Texto")); }
    QListWidget *listagem() { return controlo<QListWidget>(QStringLiteral("Listagem")); }
    QPushButton *comando(int i) { return controlo<QPushButton>(QStringLiteral("Comando(%1)").arg(i)); }

    void escrever(const QString &t)
    {
        // Clicking first gives the text box focus so the typing reaches it.
        QTest::mouseClick(texto(), Qt::LeftButton);
        EscreveTexto(texto(), t);
    }
    void premir(int i) { QTest::mouseClick(comando(i), Qt::LeftButton); }
    void escolher(const QString &t)
    {
        const auto achados = listagem()->findItems(t, Qt::MatchExactly);
        ASSERT_EQ(achados.size(), 1) << t.toStdString();
        // Clicks the centre of the single exact match, which makes it the current row.
        QTest::mouseClick(listagem()->viewport(), Qt::LeftButton, {}, listagem()->visualItemRect(achados[0]).center());
    }
    QStringList mostradas()
    {
        QStringList r;
        for (int i = 0; i < listagem()->count(); ++i)
            r << listagem()->item(i)->text();
        return r;
    }
    QStringList guardadas(int tipo)
    {
        QStringList r;
        // Reads the database in Item order, showing what was saved rather than what the window
        // lists.
        for (const ItemTabela &i : ListaTipo(*bd, tipo))
            r << i.designacao;
        return r;
    }
    qint64 inserir(int tipo, const QString &designacao)
    {
        bd->exec(QStringLiteral("INSERT INTO Tabelas (Tipo, Designação) VALUES (?, ?)"), {tipo, designacao});
        return bd->lastInsertRowid();
    }
};

} // namespace

TEST_F(JanelaTabelas, opensItsListInItemOrder_withTheMainWindowDisabledUntilItCloses)
{
    const qint64 darque = inserir(35, QStringLiteral("Darque"));
    inserir(31, QStringLiteral("Enfarte"));
    inserir(35, QStringLiteral("Areosa"));
    // The first row's text changes after insertion, so the window must show the current text in
    // its original place.
    bd->exec(QStringLiteral("UPDATE Tabelas SET Designação = 'Cemitério de Darque' WHERE Item = ?"), {darque});
    // The type-31 row in between stays out of list 5.
    abrir(5);

    EXPECT_EQ(janela->windowTitle(), " TALV - Manutenção de TABELAS");
    EXPECT_EQ(controlo<QGroupBox>(QStringLiteral("Painel"))->title(), "Tabela de Cemitérios");
    EXPECT_EQ(mostradas(), (QStringList{"Cemitério de Darque", "Areosa"}));
    EXPECT_EQ(listagem()->currentRow(), 0);
    EXPECT_EQ(texto()->text(), "Cemitério de Darque");
    EXPECT_EQ(janela->edicao().tipo(), 35);
    EXPECT_FALSE(controlo<QComboBox>(QStringLiteral("Tabela"))->isVisible());

    EXPECT_FALSE(principal.isEnabled());
    EXPECT_TRUE(janela->isEnabled());
    EXPECT_TRUE(texto()->isEnabled());

    // Button 0 closes the window. With nothing staged it asks nothing and re-enables the main
    // window.
    premir(0); // nothing changed: no question
    EXPECT_TRUE(pasta.dialogos.mensagens().empty());
    EXPECT_FALSE(janela->isVisible());
    EXPECT_TRUE(principal.isEnabled());
}

TEST_F(JanelaTabelas, anEmptyListOpensWithTheFocusInTheTextBox)
{
    abrir(5); // cemeteries are the agency's own: none at first
    EXPECT_EQ(listagem()->count(), 0);
    EXPECT_TRUE(texto()->text().isEmpty());
    // With no rows nothing is chosen, and focus waits in the text box for a new entry.
    EXPECT_TRUE(texto()->hasFocus());
    EXPECT_FALSE(comando(2)->isEnabled()); // nothing chosen to change
}

TEST_F(JanelaTabelas, addChangeDeleteAndSave_reachTheTableOnlyOnSave)
{
    abrir(1);
    // The program folder already holds these five kind-31 entries for list 1.
    ASSERT_EQ(mostradas(), (QStringList{"Paragem cardiorrespiratória", "Insuficiência cardíaca",
                                        "Acidente vascular cerebral", "Doença oncológica", "Pneumonia"}));
    const QStringList antes = guardadas(31);

    // Added through the input filter: blanks and quotes go.
    escrever(QStringLiteral("  Enfarte \"agudo\" "));
    // Button 1 adds the filtered text at the end of the list, keeps it in the text box, and leaves
    // focus there.
    premir(1);
    EXPECT_EQ(mostradas().last(), "Enfarte agudo");
    EXPECT_EQ(texto()->text(), "Enfarte agudo");
    EXPECT_TRUE(texto()->hasFocus());

    // The same text in other letter case: a beep and the existing entry chosen.
    escrever(QStringLiteral("PNEUMONIA"));
    // A duplicate in another letter case is not added: one beep, the existing entry becomes
    // current, and the count stays at six.
    premir(1);
    EXPECT_EQ(beepsTocados(), 1);
    EXPECT_EQ(listagem()->currentItem()->text(), "Pneumonia");
    EXPECT_EQ(texto()->text(), "Pneumonia");
    EXPECT_EQ(listagem()->count(), 6);

    // Changed: moves to the end.
    escolher(QStringLiteral("Doença oncológica"));
    EXPECT_EQ(texto()->text(), "Doença oncológica");
    escrever(QStringLiteral("Doença oncológica metastizada"));
    EXPECT_TRUE(comando(2)->isEnabled());
    // Button 2 changes the chosen entry and moves it to the end on screen. After saving, its row
    // keeps its Item place.
    premir(2);
    EXPECT_EQ(mostradas().last(), "Doença oncológica metastizada");

    // Deleted from the list: the entry in its place is chosen.
    escolher(QStringLiteral("Insuficiência cardíaca"));
    // While a listed entry is chosen unchanged, adding is disabled and deleting is enabled.
    EXPECT_FALSE(comando(1)->isEnabled());
    ASSERT_TRUE(comando(3)->isEnabled());
    premir(3);
    EXPECT_EQ(listagem()->currentItem()->text(), "Acidente vascular cerebral");
    // Pending deletions are held in the hidden Tabela combo until saved.
    EXPECT_EQ(controlo<QComboBox>(QStringLiteral("Tabela"))->count(), 1); // the pending deletion

    EXPECT_EQ(guardadas(31), antes); // nothing written yet
    // Button 4 writes the staged changes, with no message when it succeeds.
    premir(4);
    EXPECT_TRUE(pasta.dialogos.mensagens().empty());
    EXPECT_EQ(janela->windowTitle(), "TALV - Manutenção de TABELAS");
    // In Item order: the changed row keeps its place, the new one comes last.
    EXPECT_EQ(guardadas(31), (QStringList{"Paragem cardiorrespiratória", "Acidente vascular cerebral",
                                          "Doença oncológica metastizada", "Pneumonia", "Enfarte agudo"}));
    EXPECT_EQ(controlo<QComboBox>(QStringLiteral("Tabela"))->count(), 0);
    // After saving, each entry's marca is the Item of its row, so the stored text equals the
    // entry's text.
    for (const EntradaTabela &e : janela->edicao().entradas())
        EXPECT_EQ(DesignacaoItem(*bd, e.marca), e.texto);

    premir(0); // saved: closes without a question
    EXPECT_TRUE(pasta.dialogos.mensagens().empty());
    EXPECT_FALSE(janela->isVisible());
}

TEST_F(JanelaTabelas, aBlankOrFilteredAwayTextIsRefusedWithABeep)
{
    struct Caso {
        int comando;
        QString texto;
    };
    // Blank text, or text made only of quotes, filters to nothing, both for adding (1) and for
    // changing (2).
    const Caso casos[] = {{1, QStringLiteral("   ")}, {1, QStringLiteral("\"\"")}, {2, QStringLiteral("   ")},
                          {2, QStringLiteral("'\"'")}};
    abrir(2);
    const QStringList antes = mostradas();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        zerarBeeps();
        // Row 0 is chosen each time so button 2 has an entry to change.
        listagem()->setCurrentRow(0);
        escrever(c.texto);
        premir(c.comando);
        EXPECT_EQ(beepsTocados(), 1);
        EXPECT_TRUE(texto()->hasFocus());
        EXPECT_EQ(mostradas(), antes);
        // A refused text stages nothing, so nothing waits to be saved.
        EXPECT_FALSE(janela->edicao().porGravar());
    }
}

TEST_F(JanelaTabelas, closingWithUnsavedChangesAsks_NoDropsThem_YesSavesThem)
{
    struct Caso {
        Resposta resposta;
        QStringList guardado;
    };
    // No discards the staged addition; Yes writes it. Only Yes leaves the new row in kind 32.
    const Caso casos[] = {{Resposta::Nao, {"Igreja paroquial", "Capela mortuária"}},
                          {Resposta::Sim, {"Igreja paroquial", "Capela mortuária", "Salão paroquial"}}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(textoDe(c.resposta).toStdString());
        pasta.dialogos.limpar();
        abrir(2);
        escrever(QStringLiteral("Salão paroquial"));
        premir(1);
        // The answer is set before closing because the question appears during the click.
        pasta.dialogos.responder(c.resposta);
        zerarBeeps();
        premir(0);
        ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
        const Mensagem &m = pasta.dialogos.mensagens()[0];
        EXPECT_EQ(m.texto, "A Tabelas TALV não foi gravada em disco.\nDeseja gravá-la agora?");
        EXPECT_EQ(m.titulo, "Gravar Tabela");
        EXPECT_EQ(m.icone, Icone::Pergunta);
        EXPECT_EQ(m.botoes, Botoes::SimNao);
        // The question comes with exactly one beep.
        EXPECT_EQ(beepsTocados(), 1);
        EXPECT_FALSE(janela->isVisible());
        EXPECT_TRUE(principal.isEnabled());
        EXPECT_EQ(guardadas(32), c.guardado);
        EXPECT_TRUE(pasta.dialogos.falhas().isEmpty());
        // The window is destroyed so the next case starts with a fresh one and no staged changes.
        janela.reset();
    }
}

TEST_F(JanelaTabelas, aLockedSaveKeepsTheWindowAndItsChanges_andARetrySaves)
{
    abrir(3);
    escrever(QStringLiteral("Centro de saúde"));
    premir(1);
    escolher(QStringLiteral("Hospital"));
    premir(3);
    const QStringList lista = mostradas();
    const QStringList antes = guardadas(33);

    auto outro = Database::open(pasta.ficheiro(FicheiroBD::Comum));
    // The other connection holds the write lock, so the save cannot write.
    outro->exec(QStringLiteral("BEGIN IMMEDIATE")); // another workstation is writing

    premir(4);
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
    EXPECT_EQ(pasta.dialogos.mensagens()[0].texto, MensagemBloqueio);
    EXPECT_EQ(pasta.dialogos.mensagens()[0].titulo, "Mensagem do control de utilizadores");
    EXPECT_EQ(pasta.dialogos.mensagens()[0].icone, Icone::Informacao);
    // On a locked save the title keeps the saving text and the changes stay staged: the new
    // entry's marca stays 0 and the deletion stays pending.
    EXPECT_EQ(janela->windowTitle(), "A gravar a Tabelas TALV...");
    EXPECT_EQ(mostradas(), lista);
    EXPECT_EQ(janela->edicao().entradas().last().marca, 0); // not marked saved
    EXPECT_EQ(janela->edicao().eliminacoes().size(), 1);
    EXPECT_TRUE(janela->edicao().porGravar());
    EXPECT_EQ(guardadas(33), antes);

    // Closing and agreeing to save, still locked: the window stays with the changes.
    pasta.dialogos.responder(Resposta::Sim);
    // Closing asks the question, and Yes tries to save. The lock adds a third message, and the
    // window stays open with the main window still disabled.
    premir(0);
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 3u);
    EXPECT_EQ(pasta.dialogos.mensagens()[2].texto, MensagemBloqueio);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_FALSE(principal.isEnabled());
    EXPECT_EQ(mostradas(), lista);
    EXPECT_EQ(guardadas(33), antes);
    // The same through the close box.
    pasta.dialogos.responder(Resposta::Sim);
    // The close box follows the same path, and close returns false because the close is refused.
    EXPECT_FALSE(janela->close());
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 5u);
    EXPECT_EQ(pasta.dialogos.mensagens()[4].texto, MensagemBloqueio);
    EXPECT_TRUE(janela->isVisible());

    outro->exec(QStringLiteral("ROLLBACK"));
    // With the lock released, saving writes everything with no further message: the new row last
    // and the deleted row gone.
    premir(4);
    EXPECT_EQ(pasta.dialogos.mensagens().size(), 5u);
    EXPECT_EQ(janela->windowTitle(), "TALV - Manutenção de TABELAS");
    EXPECT_EQ(guardadas(33), (QStringList{"Domicílio", "Lar de idosos", "Via pública", "Centro de saúde"}));
    EXPECT_FALSE(janela->edicao().porGravar());
}

TEST_F(JanelaTabelas, aRowDeletedByAnotherWorkstationMeanwhileIsSkipped)
{
    abrir(4);
    escolher(QStringLiteral("Estudante"));
    premir(3);
    escolher(QStringLiteral("Reformado(a)"));
    escrever(QStringLiteral("Aposentado(a)"));
    premir(2);
    // Both rows are deleted elsewhere after the window staged a deletion of one and a change to
    // the other.
    bd->exec(QStringLiteral("DELETE FROM Tabelas WHERE Tipo = 34 AND Designação IN ('Estudante', 'Reformado(a)')"));

    // Saving still succeeds silently, and the changed text is not written back as a new row.
    premir(4);
    EXPECT_TRUE(pasta.dialogos.mensagens().empty());
    EXPECT_EQ(janela->windowTitle(), "TALV - Manutenção de TABELAS");
    // No row comes back in place of the ones deleted elsewhere.
    EXPECT_EQ(guardadas(34), (QStringList{"Domestico(a)", "Desempregado(a)", "Trabalhador(a) por conta de outrem",
                                          "Trabalhador(a) por conta própria"}));
    EXPECT_EQ(mostradas(), guardadas(34));
}

TEST_F(JanelaTabelas, anyOtherWriteFailureNamesItsNumber_andKeepsTheChanges)
{
    abrir(5);
    // A trigger makes every insert into Tabelas fail, giving an error that is not a lock.
    bd->exec(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON Tabelas BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
    escrever(QStringLiteral("Cemitério de Darque"));
    premir(1);
    premir(4);
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
    const Mensagem &m = pasta.dialogos.mensagens()[0];
    // The message shows the error number, ErroBD::ChaveDuplicada here, with the module and
    // routine.
    EXPECT_EQ(m.texto, QStringLiteral("Erro Nº %1\nModulo: Tabelas\nRotina: Bot_grava").arg(ErroBD::ChaveDuplicada));
    EXPECT_EQ(m.titulo, "Mensagem de Erro");
    EXPECT_EQ(m.icone, Icone::Exclamacao);
    EXPECT_TRUE(janela->isVisible());
    // The failed save leaves the entry listed and still staged, with nothing of kind 35 written.
    EXPECT_EQ(mostradas(), QStringList{"Cemitério de Darque"});
    EXPECT_TRUE(janela->edicao().porGravar());
    EXPECT_TRUE(guardadas(35).isEmpty());
}
