// The address-book window and the parish search dialog on the demo program folder, driven by
// their controls' names.

#include "support/teclado.h"
#include "clients/manutenderecos.h"
#include "clients/procfreguesias.h"
#include "core/listastabelas.h"
#include "platform/beep.h"
#include "platform/cp1252.h"
#include "support/pastaprograma.h"
#include "support/processofalso.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

// googletest finds PrintTo by argument-dependent lookup, so it must be declared in QString's own
// namespace (the one QT_BEGIN_NAMESPACE opens). It prints a QString in a failed expectation as
// quoted text instead of raw bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// This is the exact text a save is expected to show when another connection holds the write lock
// on the address database. refusedSaves_changeNothing compares it character for character, so any
// change to the wording must be made here too.
const QString MensagemBloqueio = QStringLiteral("Outro utilizador está a utilizar os mesmo registos.\n"
                                                "Aguarde uns segundos, e tente a operação novamente");

// Each test gets a fresh program folder and a beep counter set to zero, so beepsTocados() counts
// only that test's beeps. It also keeps its own connection to the address database, which lets
// linha() check stored rows apart from the window's cursor.
struct Janela : ::testing::Test {
    PastaPrograma pasta{true};
    std::unique_ptr<Database> bd;
    std::unique_ptr<ManutEnderecos> janela;

    Janela()
    {
        // The databases are opened at stage 1 before the fixture's own connection is made. Tests
        // that need the shared lookup rows loaded again call AbreBasesDados(2) themselves, after
        // changing them.
        AbreBasesDados(1);
        bd = Database::open(pasta.ficheiro(FicheiroBD::Enderecos));
        zerarBeeps();
    }
    // This clears the process window registered through InterfacesJanelas. A fake registered by
    // one test lives on that test's stack, so it must not stay registered for later tests.
    ~Janela() override { InterfacesJanelas::setProcesso(nullptr); }

    // The window is built only here, not in the fixture's constructor, so a test can change the
    // data first and the window loads what the test prepared. Making it the active window lets key
    // clicks and focus checks behave as they would for a user.
    void abrir()
    {
        janela = std::make_unique<ManutEnderecos>();
        janela->show();
        QApplication::setActiveWindow(janela.get());
    }
    // This finds a child control by object name; the type defaults to QLineEdit. If the control is
    // missing, it records a non-fatal failure that names the control and returns null.
    template <typename T = QLineEdit>
    T *c(const QString &nome)
    {
        T *w = janela->findChild<T *>(nome);
        EXPECT_NE(w, nullptr) << nome.toStdString();
        return w;
    }
    QString texto(const QString &nome) { return c(nome)->text(); }
    // CPostal is a combo box, so its text goes into the combo's own line edit. Focus is set first
    // so that EscreveTexto's key events reach that box, as after a click.
    void escrever(const QString &nome, const QString &t)
    {
        QLineEdit *e = nome == "CPostal" ? c<QComboBox>(nome)->lineEdit() : c(nome);
        e->setFocus(Qt::MouseFocusReason);
        EscreveTexto(e, t);
    }
    void premir(const QString &nome) { QTest::mouseClick(c<QPushButton>(nome), Qt::LeftButton); }
    // This reads the row straight from the database by kind and code. It returns an empty list
    // when there is no such row, which the delete and import tests rely on. Stored Nome and
    // Telefone values carry a trailing blank, as the expected lists show.
    QVariantList linha(const QString &tipo, const QString &codigo)
    {
        Statement st = bd->prepare(QStringLiteral("SELECT Nome, CPostal, Telefone FROM endereços WHERE tipo = ? AND Código = ?"));
        st.bindAll({tipo, codigo});
        return st.step() ? QVariantList{st.column(0), st.column(1), st.column(2)} : QVariantList{};
    }
    // Where the shared cursor stands: its kind and code.
    std::pair<QString, QString> cursor()
    {
        // RsEndereços is the program-wide recordset that the window and the search dialog move. An
        // empty pair means there is no cursor, or it stands before the first row or after the
        // last.
        const auto &rs = programa().bd.RsEndereços;
        if (!rs || rs->eof() || rs->bof())
            return {};
        return {rs->text("tipo"), rs->text("Código")};
    }
    const std::vector<Mensagem> &mensagens() { return pasta.dialogos.mensagens(); }
};

TEST_F(Janela, loadsOnFirstKindLastEntry_withEveryPostalEntry)
{
    // Rows are added to the shared lookup table before the stage-2 load. The kind-31 row goes in
    // before the kind-14 one, so the postal list must be read from every kind-14 row, whatever
    // rows come before it.
    auto comum = Database::open(pasta.ficheiro(FicheiroBD::Comum));
    // A postal entry added after rows of other kinds is in the list too.
    comum->exec(QStringLiteral("INSERT INTO Tabelas (Tipo, Designação) VALUES (31, 'Causa')"));
    comum->exec(QStringLiteral("INSERT INTO Tabelas (Tipo, Designação) VALUES (14, '1000-001 Aaaa')"));
    AbreBasesDados(2);
    abrir();
    EXPECT_EQ(janela->objectName(), "ManutEndereços");
    EXPECT_EQ(janela->windowTitle(), "Manutenção de Endereços");
    EXPECT_EQ(InterfacesJanelas::enderecos(), janela.get());
    EXPECT_EQ(c<QListWidget>("Tipo")->count(), 16);
    EXPECT_EQ(c<QListWidget>("Tipo")->currentRow(), 0);
    EXPECT_EQ(texto("Código"), "002");
    EXPECT_EQ(texto("Nome"), "Funerária Irmãos Cardoso");
    EXPECT_EQ(c<QComboBox>("CPostal")->currentText(), "4720-105 Castro Alvar");
    EXPECT_FALSE(c<QPushButton>("Command1")->isVisible());
    EXPECT_FALSE(c<QPushButton>("Command2")->isEnabled());

    auto *postal = c<QComboBox>("CPostal");
    // The expected size comes from the database rather than a fixed number, so it still holds when
    // the demo data changes.
    const int quantos = comum->scalar("SELECT COUNT(*) FROM Tabelas WHERE Tipo = 14").toInt();
    EXPECT_EQ(postal->count(), quantos);
    // "1000-001 Aaaa" sorts before the demo's postal entries. It being first, together with the
    // loop checking that no item is smaller than the one before, shows that the list is sorted by
    // text and not by insertion order.
    EXPECT_EQ(postal->itemText(0), "1000-001 Aaaa");
    for (int i = 1; i < postal->count(); ++i)
        EXPECT_LE(postal->itemText(i - 1), postal->itemText(i));
    EXPECT_EQ(cursor(), (std::pair<QString, QString>{"00", "002"}));
}

TEST_F(Janela, kindSwitchFindByCodeAndMoves)
{
    // Removing every kind-13 row makes list row 13 an empty kind. Choosing it clears the boxes and
    // puts focus on Código, ready for a new entry.
    bd->exec(QStringLiteral("DELETE FROM endereços WHERE tipo = '13'"));
    abrir();
    c<QListWidget>("Tipo")->setCurrentRow(13);
    EXPECT_EQ(texto("Código"), "");
    EXPECT_EQ(texto("Nome"), "");
    EXPECT_TRUE(c("Código")->hasFocus());

    c<QListWidget>("Tipo")->setCurrentRow(1);
    EXPECT_EQ(texto("Código"), "006");
    // From kind 01 showing 006, FichPosic(1) goes to 001. FichPosic(2) on 001 only beeps, and
    // FichPosic(3) steps from 001 to 002.
    premir("FichPosic(1)");
    EXPECT_EQ(texto("Código"), "001");
    EXPECT_EQ(texto("Nome"), "Cemitério de Santa Marta do Lindo");
    premir("FichPosic(2)"); // already on the first
    EXPECT_EQ(beepsTocados(), 1);
    premir("FichPosic(3)");
    EXPECT_EQ(texto("Código"), "002");

    // Another window took the cursor (a search elsewhere): the next move is still within the kind.
    LivroEnderecos::posicionar(2, "161101");
    // The shared cursor now stands in another kind. The window still steps from the entry it shows
    // (002 in kind 01) and reaches 003, and the cursor follows it back into kind 01.
    premir("FichPosic(3)");
    EXPECT_EQ(texto("Código"), "003");
    EXPECT_EQ(cursor(), (std::pair<QString, QString>{"01", "003"}));

    // Leaving Código by the operator finds the code in the kind; an unknown one keeps the boxes.
    escrever("Código", "005");
    QTest::keyClick(c("Código"), Qt::Key_Tab);
    EXPECT_EQ(texto("Nome"), "Cemitério de Portela do Ave");
    // 077 does not exist in kind 01. The boxes keep 005's values, and Tab still moves focus on to
    // Nome.
    escrever("Código", "077");
    QTest::keyClick(c("Código"), Qt::Key_Tab);
    EXPECT_EQ(texto("Nome"), "Cemitério de Portela do Ave");
    EXPECT_TRUE(c("Nome")->hasFocus());
}

TEST_F(Janela, saveNewEntry_registersPostalInKind14_andLeavesCursorOnTheEntry)
{
    auto comum = Database::open(pasta.ficheiro(FicheiroBD::Comum));
    // A kind-33 row already has the same postal text. The save must still add a kind-14 row,
    // because the count at the end expects two rows with that text: this one and one in kind 14.
    comum->exec(QStringLiteral("INSERT INTO Tabelas (Tipo, Designação) VALUES (33, '4990-100 Ponte d''Aurora')"));
    abrir();
    c<QListWidget>("Tipo")->setCurrentRow(7);
    premir("Novo");
    escrever("Código", "003");
    escrever("Nome", "Hospital de Sant'Ana");
    escrever("CPostal", "4990-100 Ponte d'Aurora");
    escrever("Telefone", "258 000 000");
    // A new entry is saved without a confirmation question, so no message is recorded.
    EXPECT_TRUE(janela->gravar());
    EXPECT_TRUE(mensagens().empty());
    EXPECT_EQ(linha("07", "003"), (QVariantList{"Hospital de Sant'Ana ", "4990-100 Ponte d'Aurora", "258 000 000 "}));
    EXPECT_EQ(cursor(), (std::pair<QString, QString>{"07", "003"}));
    EXPECT_TRUE(LivroEnderecos::cursorNoTipo(7));
    const qint64 item = comum->scalar("SELECT Item FROM Tabelas WHERE Tipo = 14 AND Designação = '4990-100 Ponte d''Aurora'").toLongLong();
    ASSERT_GT(item, 0);
    // The combo's current item data holds the Item number of the kind-14 row the save created.
    EXPECT_EQ(c<QComboBox>("CPostal")->currentData().toLongLong(), item);
    EXPECT_EQ(texto("Nome"), "Hospital de Sant'Ana");

    // A second save of the same text adds no postal row; it asks before changing the entry.
    pasta.dialogos.responder(Resposta::Nao);
    escrever("Nome", "Mudado");
    EXPECT_FALSE(janela->gravar());
    EXPECT_EQ(mensagens().back().texto, "Confirme a alteração do Registo");
    EXPECT_EQ(mensagens().back().titulo, "Alterar Registo");
    EXPECT_EQ(linha("07", "003").value(0), "Hospital de Sant'Ana ");
    pasta.dialogos.responder(Resposta::Sim);
    EXPECT_TRUE(janela->gravar());
    EXPECT_EQ(linha("07", "003").value(0), "Mudado ");
    // The count is two, not three: the second save found the kind-14 row it had created and added
    // none.
    EXPECT_EQ(comum->scalar("SELECT COUNT(*) FROM Tabelas WHERE Designação = '4990-100 Ponte d''Aurora'").toInt(), 2);
    // Both queued answers were used up, so each change asked exactly once.
    EXPECT_EQ(pasta.dialogos.respostasPorUsar(), 0);
}

TEST_F(Janela, refusedSaves_changeNothing)
{
    abrir();
    const auto antes = linha("00", "002");
    struct Caso {
        const char *codigo;
        const char *nome;
        const char *mensagem;
    };
    const Caso casos[] = {{"", "Sem código", "Código inválido! Indique o código do registo."},
                          {"   ", "Só brancos", "Código inválido! Indique o código do registo."},
                          {"002", "", "Registo inválido! Tente novamente."}};
    for (const Caso &k : casos) {
        pasta.dialogos.limpar();
        escrever("Código", k.codigo);
        escrever("Nome", k.nome);
        // The same new postal text is typed in every case. The count below stays zero, which shows
        // that validation refuses the save before any postal row is registered.
        escrever("CPostal", "9999-999 Nova");
        EXPECT_FALSE(janela->gravar()) << k.nome;
        ASSERT_EQ(mensagens().size(), 1u);
        EXPECT_EQ(mensagens()[0].texto, k.mensagem);
        EXPECT_EQ(mensagens()[0].titulo, "Gravar Registo");
        EXPECT_EQ(mensagens()[0].icone, Icone::Critico);
    }
    EXPECT_EQ(linha("00", "002"), antes);
    auto comum = Database::open(pasta.ficheiro(FicheiroBD::Comum));
    EXPECT_EQ(comum->scalar("SELECT COUNT(*) FROM Tabelas WHERE Designação = '9999-999 Nova'").toInt(), 0);

    // Another workstation is writing: the lock message, and the row as it was.
    pasta.dialogos.limpar();
    auto outro = Database::open(pasta.ficheiro(FicheiroBD::Enderecos));
    // BEGIN IMMEDIATE takes SQLite's write lock on this second connection. The queued Yes answers
    // the change question (message 0), and then the window meets the lock and reports it (message
    // 1).
    outro->exec(QStringLiteral("BEGIN IMMEDIATE"));
    escrever("Código", "002");
    escrever("Nome", "Outro nome");
    pasta.dialogos.responder(Resposta::Sim);
    EXPECT_FALSE(janela->gravar());
    ASSERT_EQ(mensagens().size(), 2u);
    EXPECT_EQ(mensagens()[1].texto, MensagemBloqueio);
    // The rollback releases the lock so the fixture's connection can read the row. The row is
    // expected unchanged.
    outro->exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(linha("00", "002"), antes);
    EXPECT_EQ(texto("Nome"), "Outro nome"); // the typing is kept for another try
}

TEST_F(Janela, deleteByKindAndCode)
{
    abrir();
    c<QListWidget>("Tipo")->setCurrentRow(1);
    escrever("Código", "009");
    // 009 is missing from kind 01. The window says so, naming the kind, and nothing is asked or
    // deleted.
    EXPECT_FALSE(janela->eliminar());
    ASSERT_EQ(mensagens().size(), 1u);
    EXPECT_EQ(mensagens()[0].texto, "O código 009 não existe em \"Cemitérios\": nada foi eliminado.");

    premir("FichPosic(1)"); // 001, a code kinds 00, 10, 11... also have
    pasta.dialogos.responder(Resposta::Nao);
    EXPECT_FALSE(janela->eliminar());
    EXPECT_FALSE(linha("01", "001").isEmpty());
    pasta.dialogos.responder(Resposta::Sim);
    EXPECT_TRUE(janela->eliminar());
    EXPECT_EQ(mensagens().back().texto, "Confirme eliminação do Registo\nCemitério de Santa Marta do Lindo\ndo ficheiro...");
    EXPECT_TRUE(linha("01", "001").isEmpty());
    // Only the kind-01 row is gone. The row with the same code in kind 00 remains, so deletion
    // matches both kind and code.
    EXPECT_FALSE(linha("00", "001").isEmpty());
    EXPECT_EQ(texto("Código"), "002"); // the next entry of the kind
    EXPECT_EQ(cursor(), (std::pair<QString, QString>{"01", "002"}));

    // The only entry of a kind: the boxes empty for a new one.
    c<QListWidget>("Tipo")->setCurrentRow(13);
    pasta.dialogos.responder(Resposta::Sim);
    EXPECT_TRUE(janela->eliminar());
    EXPECT_EQ(texto("Nome"), "");
}

TEST_F(Janela, nameSearchAndPickFindByKindAndCode)
{
    // The name is stored with a trailing blank, as the window stores names. The grid shows it with
    // that blank.
    bd->exec(QStringLiteral("INSERT INTO endereços (tipo, Código, Nome) VALUES ('15', '000', 'Casa d''Oliveira ')"));
    abrir();
    c<QListWidget>("Tipo")->setCurrentRow(15);
    // The apostrophe in the search text is matched as typed.
    escrever("Nome", "d'Oliv");
    premir("Procurar");
    // In the Listagem grid, column 0 holds the name and column 1 the code.
    auto *g = c<QTableWidget>("Listagem");
    ASSERT_NE(g->item(0, 0), nullptr);
    EXPECT_EQ(g->item(0, 0)->text(), "Casa d'Oliveira ");
    EXPECT_EQ(g->item(0, 1)->text(), "000");

    escrever("Nome", "Dr");
    premir("Procurar");
    ASSERT_NE(g->item(1, 1), nullptr);
    EXPECT_EQ(g->item(0, 1)->text(), "001");
    EXPECT_EQ(g->item(0, 0)->text(), "Dr. Henrique Lobato Seixas ");
    EXPECT_EQ(g->item(1, 0)->text(), "Dra. Luísa Figueiredo Pinto ");
    EXPECT_EQ(g->item(2, 1), nullptr); // the first search's hits are gone
    janela->escolherDaGrelha(0);
    // Kind 14 has the same person under 001 and earlier in code order: the pick stays in kind 15.
    EXPECT_EQ(cursor(), (std::pair<QString, QString>{"15", "001"}));
    // Row 5 is past the two hits of the current search, so picking it only beeps.
    janela->escolherDaGrelha(5);
    EXPECT_EQ(beepsTocados(), 1);

    // No name contains "100%", so the search ends with the not-found message.
    escrever("Nome", "100%");
    premir("Procurar");
    EXPECT_EQ(mensagens().back().texto, "Não encontrei o registo no ficheiro.");
}

TEST_F(Janela, postalSearchWithCtrlP)
{
    abrir();
    auto *postal = c<QComboBox>("CPostal");
    escrever("CPostal", "portela");
    // Ctrl+P looks up the typed fragment in the postal list without regard to case: "portela"
    // selects "4760-133 Portela do Ave". A fragment that matches nothing keeps the typed text and
    // beeps once.
    QTest::keyClick(postal->lineEdit(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(postal->currentText(), "4760-133 Portela do Ave");
    escrever("CPostal", "zzz");
    QTest::keyClick(postal->lineEdit(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(postal->currentText(), "zzz");
    EXPECT_EQ(beepsTocados(), 1);
}

TEST_F(Janela, sendGoesToTheProcessWindow)
{
    abrir();
    premir("EnviaDados");
    // No process window is registered yet, so pressing the button only shows a message titled for
    // the deceased's record.
    ASSERT_EQ(mensagens().size(), 1u);
    EXPECT_EQ(mensagens()[0].titulo, "Enviar para a ficha de Defuntos");

    ProcessoFalso processo;
    InterfacesJanelas::setProcesso(&processo);
    c<QListWidget>("Tipo")->setCurrentRow(2);
    escrever("Código", "161103");
    // Tab loads the stored entry 161103. Nome is then edited on screen, and the sent map carries
    // the edited name next to stored fields such as Distrito.
    QTest::keyClick(c("Código"), Qt::Key_Tab);
    escrever("Nome", "Vila Nova (editado)");
    premir("EnviaDados");
    ASSERT_EQ(processo.recebidos.size(), 1);
    const QVariantMap &e = processo.recebidos[0];
    EXPECT_EQ(e.value("Nome"), "Vila Nova (editado)"); // as it stands on screen
    EXPECT_EQ(e.value("CPostal"), "4930 101 Vila Nova do Lima");
    EXPECT_EQ(e.value("Distrito"), "Viana do Castelo");
    EXPECT_EQ(e.value("Código"), "161103");
    EXPECT_EQ(e.value("tipo"), "02");
    // entradaMostrada builds the same map that was sent, from what the window shows.
    EXPECT_EQ(janela->entradaMostrada(), e);
}

TEST_F(Janela, hiddenImportCountsAndRepositions)
{
    abrir();
    c<QListWidget>("Tipo")->setCurrentRow(2);
    escrever("Código", "161101");
    QTest::keyClick(c("Código"), Qt::Key_Tab);
    QFile f(pasta.ficheiro("ender_jf.txt"));
    f.open(QIODevice::WriteOnly);
    // Each record is the code and the name padded to 96 columns, followed by seven postal digits
    // and the locality, written in CP1252. The blank line between the two records is skipped, so
    // the count reads 2.
    f.write(Cp1252::codifica(QStringLiteral("161105Cardielos").leftJustified(96) + "4900001Cardielos\r\n\r\n"
                             + QStringLiteral("161106Nogueira").leftJustified(96) + "4900002Nogueira\r\n"));
    f.close();
    EXPECT_TRUE(janela->importar(Importacao::Freguesias));
    ASSERT_EQ(mensagens().size(), 1u);
    EXPECT_EQ(mensagens()[0].texto, "2 registos actualizados.");
    // The seven digits 4900001 are stored as "4900 001", with a blank after the fourth digit.
    EXPECT_EQ(linha("02", "161105").value(1), "4900 001 Cardielos");
    // After the import the cursor returns to the entry shown before it, 161101.
    EXPECT_EQ(cursor(), (std::pair<QString, QString>{"02", "161101"}));
    EXPECT_EQ(c<QPushButton>("Command1")->text(), "3");

    QFile::remove(pasta.ficheiro("ender_cm.txt"));
    // ender_cm.txt was removed just before, so the import fails with the file-opening error title.
    EXPECT_FALSE(janela->importar(Importacao::Concelhos));
    EXPECT_EQ(mensagens().back().titulo, "Erro na abertura do ficheiro");

    f.open(QIODevice::WriteOnly);
    f.write(Cp1252::codifica(QStringLiteral("161107Ok").leftJustified(96) + "4900003\n      \n"
                             + QStringLiteral("      Sem codigo").leftJustified(103) + "\n"));
    f.close();
    EXPECT_FALSE(janela->importar(Importacao::Freguesias));
    EXPECT_EQ(mensagens().back().texto, "O ficheiro ender_jf.txt não foi importado.\n"
                                        "Linha 3: o código \"\" não tem 6 algarismos.\n"
                                        "Nenhum registo foi gravado.");
    EXPECT_TRUE(linha("02", "161107").isEmpty());
}

TEST_F(Janela, importReadsTheFileUnderItsWindowsName_andSaysWhenItWasUtf8)
{
    abrir();
    QFile f(pasta.ficheiro("ENDER_JF.TXT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file is written in UTF-8 under an upper-case name. The import still finds it, reads "São
    // João" correctly, and adds a note that the file was read as UTF-8.
    f.write(QStringLiteral("161108São João").leftJustified(96).toUtf8() + "4900004Areosa\r\n");
    f.close();
    EXPECT_TRUE(janela->importar(Importacao::Freguesias));
    ASSERT_EQ(mensagens().size(), 1u);
    EXPECT_EQ(mensagens()[0].texto, "1 registos actualizados.\nO ficheiro foi lido como texto UTF-8.");
    EXPECT_EQ(linha("02", "161108").value(0).toString().trimmed(), QStringLiteral("São João"));
    // No lower-case file exists afterwards, so the import read the upper-case file in place.
    EXPECT_FALSE(QFile::exists(pasta.ficheiro("ender_jf.txt")));
}

// ---- Parish search --------------------------------------------------------------------------

struct Freguesias : Janela {
    // The search dialog under test. abrirDialogo replaces it with a new one on each call.
    std::unique_ptr<ProcFreguesias> dialogo;
    // RegistoEscolhido is reset first, so each check sees only this dialog's pick. Waiting until
    // the window is exposed makes the grid's rows have real positions for the double-clicks.
    void abrirDialogo(const QString &texto, int tipo = 2)
    {
        programa().RegistoEscolhido = 0;
        dialogo = std::make_unique<ProcFreguesias>(texto, tipo);
        dialogo->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialogo.get()));
    }
    QTableWidget *grelha() { return dialogo->findChild<QTableWidget *>("Listagem"); }
    // This returns the trimmed text of every grid row, with an empty string for a row without an
    // item. Unlike in ProcuraCliente, the blank rows below the hits are included.
    QStringList coluna(int c)
    {
        QStringList r;
        for (int l = 0; l < grelha()->rowCount(); ++l)
            r << (grelha()->item(l, c) ? grelha()->item(l, c)->text().trimmed() : QString());
        return r;
    }
    void duploClique(int linha)
    {
        // The double-click lands on the centre of the row's first cell, in viewport coordinates.
        const QRect r = grelha()->visualItemRect(grelha()->item(linha, 0));
        QTest::mouseDClick(grelha()->viewport(), Qt::LeftButton, {}, r.center());
    }
};

TEST_F(Freguesias, listsTheKindSearchedAndPicksByKindAndCode)
{
    // A registry office with a parish's code comes first in code order over every kind.
    bd->exec(QStringLiteral("INSERT INTO endereços (tipo, Código, Nome) VALUES ('01', '032102', 'Gondariz (cemitério) ')"));
    abrirDialogo("Go");
    EXPECT_EQ(dialogo->windowTitle(), "Procura - Freguesias");
    // The search for kind 2 lists one hit followed by six blank rows. The kind-01 entry with the
    // same code is left out.
    EXPECT_EQ(coluna(0), (QStringList{"032102", "", "", "", "", "", ""}));
    EXPECT_EQ(grelha()->horizontalHeaderItem(1)->text(), "Freguesia");
    EXPECT_EQ(coluna(2).first(), "4720 262 Gondariz");
    duploClique(0);
    EXPECT_EQ(programa().RegistoEscolhido, 1);
    EXPECT_EQ(dialogo->result(), QDialog::Accepted);
    // The pick lands on kind 02 and its name Gondariz, not on the kind-01 row with the same code.
    EXPECT_EQ(cursor(), (std::pair<QString, QString>{"02", "032102"}));
    EXPECT_EQ(programa().bd.RsEndereços->text("Nome").trimmed(), "Gondariz");

    abrirDialogo("Cemitério", 1);
    EXPECT_EQ(dialogo->windowTitle(), "Procura - Cemitérios");
    // The kind-1 search finds the inserted "Gondariz (cemitério) " even though the word starts
    // with a lower-case c. It is listed after the demo cemeteries, in the order shown.
    EXPECT_EQ(coluna(0).mid(0, 7), (QStringList{"003", "006", "005", "001", "002", "004", "032102"}));
}

TEST_F(Freguesias, sairNoHitsBlankRowsAndKeys)
{
    abrirDialogo("Nenhuma");
    // With no hits, the grid holds only its six blank rows. Double-clicking one does nothing and
    // shows no message.
    EXPECT_EQ(coluna(0), QStringList(6, QString()));
    duploClique(0);
    EXPECT_TRUE(dialogo->isVisible());
    EXPECT_TRUE(mensagens().empty());
    QTest::mouseClick(dialogo->findChild<QPushButton *>("Sair"), Qt::LeftButton);
    EXPECT_EQ(programa().RegistoEscolhido, 0);
    EXPECT_FALSE(dialogo->isVisible());

    abrirDialogo("o");
    const QStringList nomes = coluna(1);
    ASSERT_GE(nomes.indexOf("Soutelo de Cima"), 0);
    grelha()->setFocus();
    const int primeiroS = nomes.indexOf("Santa Marta do Lindo");
    ASSERT_GT(primeiroS, 0);
    // Key S moves to the first row whose name (column 1) begins with S.
    QTest::keyClick(grelha(), Qt::Key_S); // the first name beginning with S, not a code
    EXPECT_EQ(grelha()->currentRow(), primeiroS);
    QTest::keyClick(grelha(), Qt::Key_Q); // none: the row stays
    EXPECT_EQ(grelha()->currentRow(), primeiroS);
    // Space picks the current row, which places the shared cursor on that parish's kind and code.
    QTest::keyClick(grelha(), Qt::Key_Space);
    EXPECT_EQ(programa().RegistoEscolhido, 1);
    EXPECT_EQ(cursor(), (std::pair<QString, QString>{"02", "161101"}));

    // The pick of an entry another workstation deleted meanwhile.
    abrirDialogo("Gandarela");
    // The row is deleted after the grid was filled. The pick then reports that it was not found,
    // keeps the dialog open and leaves RegistoEscolhido at 0.
    bd->exec(QStringLiteral("DELETE FROM endereços WHERE Código = '161203'"));
    duploClique(0);
    EXPECT_EQ(mensagens().back().texto, "Não encontrei a Freguesia");
    EXPECT_EQ(mensagens().back().titulo, "Problemas na Procura");
    EXPECT_EQ(programa().RegistoEscolhido, 0);
    EXPECT_TRUE(dialogo->isVisible());
}

// The window with the demo data, for the note (only when a folder is named).
TEST_F(Janela, screenshot)
{
    // The test runs only when FUNERARIAS_SHOTS names a folder. It shows the first kind-02 hit for
    // "a", grows the window to at least 460 by 720, creates the folder if needed and saves the PNG
    // there.
    const QByteArray pastaImagens = qgetenv("FUNERARIAS_SHOTS");
    if (pastaImagens.isEmpty())
        GTEST_SKIP() << "FUNERARIAS_SHOTS not set";
    abrir();
    c<QListWidget>("Tipo")->setCurrentRow(2);
    escrever("Nome", "a");
    premir("Procurar");
    janela->escolherDaGrelha(0);
    janela->resize(janela->sizeHint().expandedTo(QSize(460, 720)));
    QDir().mkpath(QString::fromLocal8Bit(pastaImagens));
    EXPECT_TRUE(janela->grab().save(QString::fromLocal8Bit(pastaImagens) + "/manutenderecos.png"));
}

} // namespace
