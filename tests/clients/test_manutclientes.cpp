// The client window on the demo program folder, driven by its controls' names.

#include "core/grelhaprocura.h"
#include "support/teclado.h"
#include "clients/manutclientes.h"
#include "clients/proccliente.h"
#include "platform/cp1252.h"
#include "platform/beep.h"
#include "platform/citizencardreader.h"
#include "platform/fotos.h"
#include "support/pastaprograma.h"
#include "support/processofalso.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// The text the window shows both when another connection holds the database lock and when the
// record changed under the screen; two tests compare against it.
const QString MensagemBloqueio = QStringLiteral("Outro utilizador está a utilizar os mesmo registos.\n"
                                                "Aguarde uns segundos, e tente a operação novamente");

// Returns a 20×24 image of one colour, encoded as JPEG in memory, for use as the photo file a card
// points to; if encoding fails, QImage::save returns false and the array stays empty.
QByteArray jpeg(QColor cor)
{
    QImage img(20, 24, QImage::Format_RGB32);
    img.fill(cor);
    QByteArray dados;
    QBuffer b(&dados);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "JPG");
    return dados;
}

// Each test gets a fresh program folder, a second connection bd for reading what was really
// written, and a shown, active window; the members are destroyed in reverse order, so the window
// goes before bd and the folder.
struct ClientesJanela : ::testing::Test {
    PastaPrograma pasta{true};
    std::unique_ptr<Database> bd;
    std::unique_ptr<ManutClientes> janela;

    ClientesJanela()
    {
        // The databases are opened and the working date set before the window is built, because
        // the constructor already loads the counters and lists that
        // loadsCountersAndListsAndShowsNoClient checks.
        AbreBasesDados(1);
        // A fixed working date keeps the expected "10-06-2025" in DataCriação and in a saved
        // Observs stable.
        programa().DataTrabalho = QDate(2025, 6, 10);
        bd = Database::open(pasta.ficheiro(FicheiroBD::Comum));
        janela = std::make_unique<ManutClientes>();
        janela->show();
        // Without an active window, focusWidget and key clicks would not reach these controls, and
        // the focus checks would fail.
        QApplication::setActiveWindow(janela.get());
        // Beeps are counted from here, so beepsTocados sees only the test's own beeps.
        zerarBeeps();
    }
    // A test may hand over a ProcessoFalso that lives on its own stack; clearing the pointer keeps
    // it from outliving that test.
    ~ClientesJanela() override { InterfacesJanelas::setProcesso(nullptr); }

    // Looks a child up by object name and type; a miss is a non-fatal EXPECT failure naming the
    // control, and the null pointer is still returned.
    template <typename T = QLineEdit>
    T *controlo(const QString &nome)
    {
        T *w = janela->findChild<T *>(nome);
        EXPECT_NE(w, nullptr) << nome.toStdString();
        return w;
    }
    // T defaults to QLineEdit, so this only reads line edits; combo boxes and date edits go
    // through controlo with their own type.
    QString texto(const QString &nome) { return controlo(nome)->text(); }
    // A real left click, so it works for push buttons, radio buttons and check boxes alike.
    void premir(const QString &nome) { QTest::mouseClick(controlo<QAbstractButton>(nome), Qt::LeftButton); }
    // Focus is given with a mouse reason before typing, so the box's focus-in handling runs as
    // when the operator clicks into it.
    void escrever(const QString &nome, const QString &t)
    {
        QLineEdit *e = controlo(nome);
        e->setFocus(Qt::MouseFocusReason);
        EscreveTexto(e, t);
    }
    // Types a code and leaves the box as the operator does, with Tab.
    void procurarCodigo(const QString &codigo)
    {
        escrever("Código", codigo);
        QTest::keyClick(controlo("Código"), Qt::Key_Tab);
    }
    // The column name is spliced into the SQL as a quoted identifier and the code is bound as a
    // parameter; a code with no row gives a null QVariant, which the delete test relies on.
    QVariant guardado(const QString &codigo, const QString &campo)
    {
        return bd->scalar(QStringLiteral("SELECT \"%1\" FROM Clientes WHERE Código = ?").arg(campo), {codigo});
    }
    int clientes() { return bd->scalar("SELECT COUNT(*) FROM Clientes").toInt(); }
    // The shared client cursor the window moves; tests check both its SQL and the record it stands
    // on.
    Recordset &rs() { return *programa().bd.RsClientes; }
    // Reads "Código" while a stored client is shown and "NOVO Cliente" for a code not found.
    QString painel() { return controlo<QGroupBox>("Painel(1)")->title(); }
    void escreverCartao(const QString &texto) { escreverBytesCartao(texto.toUtf8()); }
    // Writes the file the card reader reads from the program folder; escreverCartao sends UTF-8,
    // while this one lets a test write Windows-1252 bytes; the ASSERT returns only from this
    // helper.
    void escreverBytesCartao(const QByteArray &bytes)
    {
        QFile f(CitizenCardReader::cartaoNaPasta(pasta.dir.path()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

// The process window's hand-over of a spouse or requester: a new client on the code handed
// over, the boxes filled, nothing saved until the operator saves.
struct NovoClienteJanela : ClientesJanela {
    // Reads a line edit's text, or else the current text of the combo box of that name, so CPostal
    // can be checked with the other boxes.
    QString textoCaixa(const char *nome) const
    {
        const QString n = QString::fromUtf8(nome);
        if (auto *e = janela->findChild<QLineEdit *>(n))
            return e->text();
        return janela->findChild<QComboBox *>(n)->currentText();
    }
    // The hand-over map is keyed by box names; the date of death is a parameter so a test can pass
    // 1800-01-01, which the window takes as no date.
    QVariantMap campos(const QDate &obito) const
    {
        return {{"Código", "0017"},         {"Nome", "Rosa Maria Leite"},  {"Morada", "Rua Nova, 3 "},
                {"Localidade", "Barcelos"}, {"CPostal", "4750-001 Barcelos"}, {"NContrib", "234567890"},
                {"Fune_Nome", "Joaquim Leite"}, {"Fune_Data", obito},         {"Fune_Local", "Hospital de Braga"},
                {"Fune_Cemitério", "Cemitério de Barcelos"}, {"Fune_Código", "2025-009"}};
    }
};

TEST_F(NovoClienteJanela, handedOverPerson_fillsANewClient_andNothingIsSavedUntilTheOperatorSaves)
{
    // The window registers itself as the client interface when it is built, so the hand-over below
    // reaches this same window.
    ASSERT_TRUE(InterfacesJanelas::clientes() == janela.get());
    janela->mostrarCliente(QStringLiteral("0003")); // a stored client on screen first
    ASSERT_FALSE(textoCaixa("Telefone").isEmpty());
    // Counted before the hand-over, to prove afterwards that filling the boxes saved nothing.
    const qint64 antes = bd->scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes")).toLongLong();

    InterfacesJanelas::clientes()->novoClienteCom(campos(QDate(2025, 6, 1)));

    EXPECT_TRUE(janela->novo());
    EXPECT_EQ(janela->findChild<QGroupBox *>(QStringLiteral("Painel(1)"))->title(), QStringLiteral("NOVO Cliente"));
    const struct {
        const char *caixa;
        const char *valor;
    } esperados[] = {{"Código", "0017"},          {"Nome", "Rosa Maria Leite"},   {"Morada", "Rua Nova, 3 "},
                     {"Localidade", "Barcelos"},  {"CPostal", "4750-001 Barcelos"}, {"NContrib", "234567890"},
                     {"Fune_Nome", "Joaquim Leite"}, {"Fune_Local", "Hospital de Braga"},
                     {"Fune_Cemitério", "Cemitério de Barcelos"}, {"Fune_Código", "2025-009"},
                     {"Telefone", ""}}; // the client shown before is cleared
    for (const auto &e : esperados)
        EXPECT_EQ(textoCaixa(e.caixa), QString::fromUtf8(e.valor)) << e.caixa;
    // A real date of death goes into Fune_Data unchanged and leaves Nenhuma unticked.
    EXPECT_EQ(janela->findChild<QDateEdit *>(QStringLiteral("Fune_Data"))->date(), QDate(2025, 6, 1));
    EXPECT_FALSE(janela->findChild<QCheckBox *>(QStringLiteral("Nenhuma"))->isChecked());
    // Focus lands on Nome, not Código, since the code was handed over.
    EXPECT_TRUE(janela->findChild<QLineEdit *>(QStringLiteral("Nome"))->hasFocus());
    EXPECT_EQ(bd->scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes")).toLongLong(), antes);

    // Gravar is called directly; a new client is saved without a confirmation question, so no
    // answer is set first.
    janela->Gravar();
    EXPECT_EQ(bd->scalar(QStringLiteral("SELECT Nome FROM Clientes WHERE Código = '0017'")).toString(),
              QStringLiteral("Rosa Maria Leite"));
    // The funeral fields are stored joined in Observs, so the funeral code is looked for there.
    EXPECT_TRUE(bd->scalar(QStringLiteral("SELECT Observs FROM Clientes WHERE Código = '0017'"))
                    .toString()
                    .contains(QStringLiteral("2025-009")));
}

TEST_F(NovoClienteJanela, unknownDateOfDeath_isKeptAsNoDate)
{
    // 1800-01-01 ticks Nenhuma, and the date edit shows the working date 10-06-2025 instead of
    // 1800.
    janela->novoClienteCom(campos(QDate(1800, 1, 1)));
    EXPECT_TRUE(janela->findChild<QCheckBox *>(QStringLiteral("Nenhuma"))->isChecked());
    EXPECT_EQ(janela->findChild<QDateEdit *>(QStringLiteral("Fune_Data"))->date(), QDate(2025, 6, 10));
}

} // namespace

TEST_F(ClientesJanela, loadsCountersAndListsAndShowsNoClient)
{
    EXPECT_EQ(janela->objectName(), "ManutClientes");
    EXPECT_EQ(janela->windowTitle(), "Clientes");
    // TotClientes shows the row count, and Ultimo the highest code in text order.
    EXPECT_EQ(controlo<QLabel>("TotClientes")->text(), QString::number(clientes()));
    EXPECT_EQ(controlo<QLabel>("Ultimo")->text(),
              bd->scalar("SELECT Código FROM Clientes ORDER BY Código DESC LIMIT 1").toString());
    // The postal list holds one entry per Tabelas row of type 14.
    EXPECT_EQ(controlo<QComboBox>("CPostal")->count(), bd->scalar("SELECT COUNT(*) FROM Tabelas WHERE Tipo = 14").toInt());
    EXPECT_EQ(controlo<QComboBox>("Zona")->count(), 4);
    EXPECT_EQ(controlo<QComboBox>("País")->currentText(), "PT-Portugal");
    EXPECT_EQ(texto("Código"), "");
    EXPECT_FALSE(controlo("LimCrédito")->isEnabled());
    // The cursor starts on the by-code query, not on the query used after a save or delete.
    EXPECT_EQ(rs().sql(), ConsultaClientes::PorCodigo);
    EXPECT_EQ(InterfacesJanelas::clientes(), janela.get());
}

TEST_F(ClientesJanela, lookUpShowsTheClient_orMarksTheCodeNew)
{
    procurarCodigo("0005");
    EXPECT_EQ(texto("Nome"), "Ana Seixas Meireles");
    EXPECT_EQ(texto("Morada"), "Avenida da Liberdade, 14"); // trailing blank gone
    EXPECT_EQ(controlo<QComboBox>("CPostal")->currentText(), "4930-101 Vila Nova do Lima");
    EXPECT_TRUE(controlo<QRadioButton>("Crédito(2)")->isChecked());
    EXPECT_TRUE(controlo("LimCrédito")->isEnabled());
    EXPECT_EQ(texto("LimCrédito"), "2.500,00"); // the program's one money form
    EXPECT_EQ(controlo<QComboBox>("TipoPreço")->currentText(), "PVP 1");
    EXPECT_EQ(controlo<QComboBox>("Pagamento")->currentText(), "Transferencia");
    EXPECT_EQ(texto("DescGeral"), "2,50");
    EXPECT_EQ(texto("NConta"), "PT50 1434 9297 39543251655 60"); // longer than the box types: shown whole
    EXPECT_EQ(texto("Fune_Nome"), "Cidália Araújo Fernandes");
    EXPECT_EQ(controlo<QDateEdit>("Fune_Data")->date(), QDate(2025, 7, 25));
    EXPECT_EQ(controlo<QPlainTextEdit>("Observações")->toPlainText(), "Pagamento em duas prestações.");
    EXPECT_EQ(painel(), "Código");
    EXPECT_EQ(rs().text("Código"), "0005");
    // The by-code cursor still spans every client, so navigation can move from the client found.
    EXPECT_EQ(rs().recordCount(), clientes());

    // The no-date mark ticks Nenhuma; the next client unticks it again.
    procurarCodigo("0004");
    EXPECT_TRUE(controlo<QCheckBox>("Nenhuma")->isChecked());
    procurarCodigo("0003");
    EXPECT_FALSE(controlo<QCheckBox>("Nenhuma")->isChecked());
    // A null NIF is shown as an empty box.
    EXPECT_EQ(texto("NContrib"), ""); // Null NIF

    // A code with a quote is looked up as it stands; nothing matches it, so the code is marked
    // new.
    procurarCodigo("X'9");
    EXPECT_EQ(painel(), "NOVO Cliente");
    // A new code also paints the panel pure green.
    EXPECT_EQ(controlo<QGroupBox>("Painel(1)")->palette().color(QPalette::Window), QColor(0, 255, 0));
    EXPECT_EQ(texto("Nome"), "Maria Cerqueira Araújo"); // the boxes keep what they showed
    // On a new code the operator goes on at Nome.
    EXPECT_EQ(QApplication::focusWidget(), controlo("Nome"));
}

TEST_F(ClientesJanela, showingAlwaysCompletes_nullFieldsClearTheBoxes)
{
    // A row with every linked field null, shown right after 0005 so each box has something that
    // has to be cleared.
    bd->exec("INSERT INTO Clientes (Código, Nome, CPostal, TipoPreço, Crédito, LimCrédito, Banco, Moeda, Zona, mercado, Observs, "
             "Morada, TipoCliente) VALUES ('N1', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'Notas antigas', NULL, NULL)");
    procurarCodigo("0005");
    procurarCodigo("N1");
    EXPECT_EQ(texto("Nome"), "");
    EXPECT_EQ(texto("Morada"), "");
    // A null link leaves the combo with no current item, index -1, instead of keeping the previous
    // client's entry.
    EXPECT_EQ(controlo<QComboBox>("CPostal")->currentIndex(), -1);
    EXPECT_EQ(controlo<QComboBox>("TipoPreço")->currentIndex(), -1);
    EXPECT_EQ(controlo<QComboBox>("Banco")->currentIndex(), -1);
    EXPECT_EQ(controlo<QComboBox>("Zona")->currentIndex(), -1);
    EXPECT_EQ(controlo<QComboBox>("País")->currentIndex(), -1);
    EXPECT_FALSE(controlo<QRadioButton>("Crédito(2)")->isChecked());
    EXPECT_FALSE(controlo("LimCrédito")->isEnabled());
    // A null credit limit shows as "0,00", and the box stays disabled because Crédito(2) is not
    // ticked.
    EXPECT_EQ(texto("LimCrédito"), "0,00");
    // A null client type shows as "Normal".
    EXPECT_EQ(texto("TipoCliente"), "Normal");
    EXPECT_EQ(texto("Fune_Nome"), "");
    EXPECT_EQ(controlo<QPlainTextEdit>("Observações")->toPlainText(), "Notas antigas");
    // Null fields give no message; the show simply completes.
    EXPECT_TRUE(pasta.dialogos.mensagens().empty());
}

TEST_F(ClientesJanela, savingANewClient_writesItRegistersThePostalTextAndRepositions)
{
    const int antes = clientes();
    premir("Novo");
    // Novo puts focus in Código, ready for the new code.
    EXPECT_EQ(QApplication::focusWidget(), controlo("Código"));
    procurarCodigo("Z'01");
    ASSERT_EQ(painel(), "NOVO Cliente");
    escrever("Nome", "Joana d'Almeida");
    escrever("Morada", "Rua Nova, 1");
    // A postal text that is not in the list yet; saving has to register it.
    controlo<QComboBox>("CPostal")->setEditText("4999-001 Lugar Novo");
    // A point typed as the decimal mark is shown with a comma once Tab leaves the box: "1.5"
    // becomes "1,50".
    escrever("DescGeral", "1.5");
    QTest::keyClick(controlo("DescGeral"), Qt::Key_Tab);
    EXPECT_EQ(texto("DescGeral"), "1,50");
    QTest::mouseClick(controlo<QRadioButton>("Crédito(2)"), Qt::LeftButton);
    escrever("LimCrédito", "1500.50");
    QTest::keyClick(controlo("LimCrédito"), Qt::Key_Tab);
    EXPECT_EQ(texto("LimCrédito"), "1.500,50");
    escrever("Fune_Nome", "Rosa Lima");
    premir("Gravar");

    EXPECT_TRUE(pasta.dialogos.mensagens().empty());
    EXPECT_EQ(clientes(), antes + 1);
    EXPECT_EQ(guardado("Z'01", "Nome").toString(), "Joana d'Almeida");
    // The address is stored with one trailing blank, "Rua Nova, 1 ", while showing strips it
    // again.
    EXPECT_EQ(guardado("Z'01", "Morada").toString(), "Rua Nova, 1 ");
    EXPECT_DOUBLE_EQ(guardado("Z'01", "DescGeral").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(guardado("Z'01", "LimCrédito").toDouble(), 1500.5);
    // Six pieces joined by "|": the name, the working date because no date was typed, then four
    // empty pieces.
    EXPECT_EQ(guardado("Z'01", "Observs").toString(), "Rosa Lima|10-06-2025||||");
    // The new postal text became a type-14 row in Tabelas; the client stores that row's Item and
    // the combo selects it.
    const qint64 item = bd->scalar("SELECT Item FROM Tabelas WHERE Tipo = 14 AND Designação = '4999-001 Lugar Novo'").toLongLong();
    ASSERT_GT(item, 0);
    EXPECT_EQ(guardado("Z'01", "CPostal").toLongLong(), item);
    EXPECT_EQ(controlo<QComboBox>("CPostal")->currentData().toLongLong(), item);
    // Ultimo and TotClientes are refreshed after the save; "Z'01" sorts after the existing numeric
    // codes.
    EXPECT_EQ(controlo<QLabel>("Ultimo")->text(), "Z'01");
    EXPECT_EQ(controlo<QLabel>("TotClientes")->text(), QString::number(antes + 1));
    EXPECT_EQ(painel(), "Código");
    // The cycle reopened the shared cursor on every client; it stands on the one saved.
    EXPECT_EQ(rs().sql(), ConsultaPadrao::Clientes);
    EXPECT_EQ(rs().text("Código"), "Z'01");

    // Saved again: the confirmation, and the postal text is not added twice.
    pasta.dialogos.responder(Resposta::Sim);
    premir("Gravar");
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
    EXPECT_EQ(pasta.dialogos.mensagens()[0].texto, "Confirme a alteração da Ficha Cliente");
    EXPECT_EQ(pasta.dialogos.mensagens()[0].titulo, "Alterar Cliente");
    // The postal text is now in the list, so it is matched and not inserted a second time.
    EXPECT_EQ(bd->scalar("SELECT COUNT(*) FROM Tabelas WHERE Designação = '4999-001 Lugar Novo'").toInt(), 1);
    EXPECT_EQ(clientes(), antes + 1);
}

TEST_F(ClientesJanela, refusedSaves_writeNothingAndLeaveTheCursor)
{
    procurarCodigo("0002");
    // Captured before any refused save, to prove that none of them registered "4999-777 Recusado".
    const int tabelas = bd->scalar("SELECT COUNT(*) FROM Tabelas").toInt();
    const QString observs = guardado("0002", "Observs").toString();
    controlo<QComboBox>("CPostal")->setEditText("4999-777 Recusado");
    // Each step below checks only the newest message.
    const auto mensagem = [&] { return pasta.dialogos.mensagens().back(); };

    // Empty name: refused before the postal text is registered.
    escrever("Nome", "");
    premir("Gravar");
    EXPECT_EQ(mensagem().texto, "Nome inválido! Tente novamente.");
    EXPECT_EQ(mensagem().titulo, "Gravar Cliente");
    // The refusal also beeps once.
    EXPECT_EQ(beepsTocados(), 1);

    // "No" to the confirmation.
    escrever("Nome", "Outro Nome");
    // Answering Não writes nothing and shows no further message.
    pasta.dialogos.responder(Resposta::Nao);
    premir("Gravar");

    // A "|" in the funeral link.
    escrever("Fune_Local", "Darque|Areosa");
    premir("Gravar");
    EXPECT_TRUE(mensagem().texto.contains("|"));
    escrever("Fune_Local", "Darque");

    // Locked by another workstation.
    auto outra = Database::open(pasta.ficheiro(FicheiroBD::Comum));
    // The other connection takes the write lock, so the window's save cannot write and shows the
    // lock message; ROLLBACK releases it again.
    outra->exec("BEGIN IMMEDIATE");
    // Sim answers the confirmation that comes before the write is tried.
    pasta.dialogos.responder(Resposta::Sim);
    premir("Gravar");
    EXPECT_EQ(mensagem().texto, MensagemBloqueio);
    EXPECT_EQ(mensagem().titulo, "Mensagem do control de utilizadores");
    outra->exec("ROLLBACK");

    // A new client whose code is stored: it says whose code it is.
    janela->marcarNovo(true);
    premir("Gravar");
    EXPECT_EQ(mensagem().texto, "O código 0002 já pertence ao cliente Tiago Gonçalves Alpoim.\nEscolha outro código.");

    // A blank code.
    escrever("Código", "   ");
    premir("Gravar");
    EXPECT_EQ(mensagem().texto, "Código do cliente inválido");

    // After every refusal the stored row, the tables, the cursor and its position are all as they
    // were, and no failure was recorded.
    EXPECT_EQ(guardado("0002", "Nome").toString(), "Tiago Gonçalves Alpoim");
    EXPECT_EQ(guardado("0002", "Observs").toString(), observs);
    EXPECT_EQ(bd->scalar("SELECT COUNT(*) FROM Tabelas").toInt(), tabelas);
    EXPECT_EQ(rs().sql(), ConsultaClientes::PorCodigo);
    EXPECT_EQ(rs().text("Código"), "0002");
    EXPECT_TRUE(pasta.dialogos.falhas().isEmpty());
}

TEST_F(ClientesJanela, deleteAnsweredNoChangesNothing_yesShowsTheSecondClient)
{
    procurarCodigo("0003");
    const int antes = clientes();
    pasta.dialogos.responder(Resposta::Nao);
    // With Não, only the confirmation appears, which names the client; the row, the boxes and the
    // cursor stay.
    premir("Eliminar");
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
    EXPECT_EQ(pasta.dialogos.mensagens()[0].texto, "Confirme eliminação do Cliente\nMaria Cerqueira Araújo\ndo ficheiro...");
    EXPECT_EQ(pasta.dialogos.mensagens()[0].titulo, "Eliminar Cliente");
    EXPECT_EQ(clientes(), antes);
    EXPECT_EQ(texto("Nome"), "Maria Cerqueira Araújo");
    EXPECT_EQ(rs().text("Código"), "0003");

    pasta.dialogos.responder(Resposta::Sim);
    premir("Eliminar");
    // With Sim, the row goes, the total drops by one, and the cursor is reopened on the default
    // query at position 1, which the boxes then show.
    EXPECT_EQ(clientes(), antes - 1);
    EXPECT_TRUE(guardado("0003", "Nome").isNull());
    EXPECT_EQ(controlo<QLabel>("TotClientes")->text(), QString::number(antes - 1));
    EXPECT_EQ(rs().sql(), ConsultaPadrao::Clientes);
    EXPECT_EQ(rs().absolutePosition(), 1);
    EXPECT_EQ(texto("Código"), rs().text("Código"));
}

TEST_F(ClientesJanela, navigationMovesWithinTheCursorAndBeepsAtItsEnds)
{
    // FichPosic(1) moves to the first client and FichPosic(2) back one; at the first client the
    // move back stays put and beeps.
    premir("FichPosic(1)");
    EXPECT_EQ(texto("Código"), "0001");
    premir("FichPosic(2)");
    EXPECT_EQ(texto("Código"), "0001");
    EXPECT_EQ(beepsTocados(), 1);
    premir("FichPosic(3)");
    EXPECT_EQ(texto("Código"), "0002");
    // FichPosic(4) goes to the last client, which is the code Ultimo shows; FichPosic(3) there
    // beeps again.
    premir("FichPosic(4)");
    const QString ultimo = texto("Código");
    EXPECT_EQ(ultimo, controlo<QLabel>("Ultimo")->text());
    premir("FichPosic(3)");
    EXPECT_EQ(beepsTocados(), 2);
    EXPECT_EQ(QApplication::focusWidget(), controlo("Nome"));
}

TEST_F(ClientesJanela, searchPicksAClientThroughTheDialog)
{
    // The search dialog is modal, so this zero-delay timer runs inside its event loop once it is
    // open; it fills Nome, searches, picks the first row and chooses it.
    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<ProcCliente *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->findChild<QLineEdit *>("Nome")->setText("Tiago");
        d->Procurar();
        d->findChild<GrelhaProcura *>("Listagem")->setCurrentCell(0, 0);
        d->Escolher();
    });
    premir("Procurar");
    // The chosen row is recorded in RegistoEscolhido, the window shows that client, and the cursor
    // goes back to the by-code query.
    EXPECT_EQ(programa().RegistoEscolhido, 1);
    EXPECT_EQ(texto("Código"), "0002");
    EXPECT_EQ(texto("Nome"), "Tiago Gonçalves Alpoim");
    EXPECT_EQ(rs().sql(), ConsultaClientes::PorCodigo);
}

TEST_F(ClientesJanela, aCardWithoutAPhotoFillsTheRestAndSaysThePhotoIsMissing)
{
    procurarCodigo("0002");
    // The card file is written in Windows-1252, and the "Ã" still has to come out right.
    escreverBytesCartao(Cp1252::codifica(QStringLiteral("[Identidade]\n1=JOÃO SEM FOTO\n9=111\n")));
    premir("CartãoCC");
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
    // A card with no photo still fills the other values, and a message says the photo is missing.
    EXPECT_TRUE(pasta.dialogos.mensagens()[0].texto.startsWith("O cartão não tem uma foto que se possa ler"));
    EXPECT_EQ(texto("Nome"), "JOÃO SEM FOTO"); // a Windows-1252 card reads right
    EXPECT_EQ(texto("NContrib"), "111");
    EXPECT_TRUE(janela->foto().isNull());
}

TEST_F(ClientesJanela, cardReadingFillsSixValuesAndThePhoto_aFailingReaderChangesNothing)
{
    const QByteArray azul = jpeg(Qt::blue);
    QFile foto(pasta.ficheiro("foto-cartao.jpg"));
    ASSERT_TRUE(foto.open(QIODevice::WriteOnly));
    foto.write(azul);
    foto.close();
    const QString cartao = "[Identidade]\n1=RITA D'ALMEIDA LIMA\n9=287654321\n[Morada]\n4=RUA DO SOL, 5\n5=DARQUE\n6=4900-999 DARQUE\n"
                           "[Foto]\nficheiro=foto-cartao.jpg\n";

    procurarCodigo("0002");
    const QString telefone = texto("Telefone");
    // Midway failure: nothing changes.
    escreverCartao(cartao + "[Leitor]\nfalha=ReadAddressField 5\n");
    premir("CartãoCC");
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
    EXPECT_TRUE(pasta.dialogos.mensagens()[0].texto.startsWith("Problemas com o Leitor do Cartão do Cidadão. Código: 6"));
    EXPECT_EQ(texto("Nome"), "Tiago Gonçalves Alpoim");
    EXPECT_EQ(texto("Morada"), "Rua da Igreja, 121");
    EXPECT_TRUE(janela->foto().isNull());

    // A card without a name.
    escreverCartao("[Identidade]\n1=  \n");
    premir("CartãoCC");
    EXPECT_EQ(pasta.dialogos.mensagens().back().texto, "Problemas na leitura do Cartão do Cidadão. Tente novamente.");
    EXPECT_EQ(pasta.dialogos.mensagens().back().titulo, "Erro na leitura do CC");
    EXPECT_EQ(texto("Nome"), "Tiago Gonçalves Alpoim");

    escreverCartao(cartao);
    premir("CartãoCC");
    // A good read adds no message; the count stays at the two from the failures.
    EXPECT_EQ(pasta.dialogos.mensagens().size(), 2u);
    EXPECT_EQ(texto("Nome"), "RITA D'ALMEIDA LIMA");
    EXPECT_EQ(texto("NContrib"), "287654321");
    EXPECT_EQ(texto("Morada"), "RUA DO SOL, 5");
    EXPECT_EQ(texto("Localidade"), "DARQUE");
    EXPECT_EQ(controlo<QComboBox>("CPostal")->currentText(), "4900-999 DARQUE");
    // The phone is not on the card, so it keeps the client's value, and the code is not changed.
    EXPECT_EQ(texto("Telefone"), telefone);
    EXPECT_EQ(texto("Código"), "0002");
    EXPECT_FALSE(janela->foto().isNull());
    EXPECT_FALSE(QFile::exists(pasta.ficheiro("citizen.jpg"))); // never through the shared folder

    // Saving writes the photo as a bitmap in fotosC.
    pasta.dialogos.responder(Resposta::Sim);
    premir("Gravar");
    // Saving writes the card photo for 0002; a file that starts with "BM" is a Windows bitmap.
    const auto gravada = Fotos::encontrarFoto(TipoFoto::Cliente, "0002", pasta.dir.path());
    ASSERT_TRUE(gravada.has_value());
    QFile f(*gravada);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(2) == "BM");
    // The NContrib box is stored in the NIF column.
    EXPECT_EQ(guardado("0002", "NIF").toString(), "287654321");

    // Shown again, the photo is read back from fotosC.
    procurarCodigo("0001");
    EXPECT_TRUE(janela->foto().isNull());
    procurarCodigo("0002");
    EXPECT_FALSE(janela->foto().isNull());
}

TEST_F(ClientesJanela, pastingDadosFuneral_fillsTheLinkAndSavesItsSixPieces)
{
    procurarCodigo("0008");
    // Five pieces; the date carries a time, which the date edit drops.
    QApplication::clipboard()->setText("Joana d'Almeida|08-09-2025 14:30:00|Hospital de São Brás|Cemitério de Darque|2025-012");
    premir("Colar");
    EXPECT_EQ(texto("Fune_Nome"), "Joana d'Almeida");
    EXPECT_EQ(controlo<QDateEdit>("Fune_Data")->date(), QDate(2025, 9, 8));
    EXPECT_EQ(texto("Fune_Local"), "Hospital de São Brás");
    EXPECT_EQ(texto("Fune_Cemitério"), "Cemitério de Darque");
    EXPECT_EQ(texto("Fune_Código"), "2025-012");
    pasta.dialogos.responder(Resposta::Sim);
    premir("Gravar");
    // The stored text keeps the date without the time and ends with an empty sixth piece.
    EXPECT_EQ(guardado("0008", "Observs").toString(),
              "Joana d'Almeida|08-09-2025|Hospital de São Brás|Cemitério de Darque|2025-012|");

    // An unknown date of death is pasted as no date.
    QApplication::clipboard()->setText("Rosa|01-01-1800|||7");
    premir("Colar");
    EXPECT_TRUE(controlo<QCheckBox>("Nenhuma")->isChecked());
    EXPECT_EQ(texto("Fune_Código"), "7");
}

TEST_F(ClientesJanela, botFuneBringsThisProgramsProcessWindowForward_onTheLinkedProcess)
{
    // With no process window handed over, the button only explains that it is not available.
    premir("Bot_Fune");
    EXPECT_EQ(pasta.dialogos.mensagens().back().texto, "A janela dos processos não está disponível.");

    // ProcessoFalso lists the processes it knows and records every request it gets.
    ProcessoFalso processo;
    processo.processos = {QStringLiteral("2025-002")};
    InterfacesJanelas::setProcesso(&processo);
    procurarCodigo("0001");
    premir("Bot_Fune");
    // Client 0001's funeral code is 2025-002, so the window asks for that process and then brings
    // the window forward.
    EXPECT_EQ(processo.pedidos, (QStringList{"mostrar 2025-002", "frente"}));
    escrever("Fune_Código", "");
    premir("Bot_Fune");
    // With the code emptied, one further request is made instead of the two.
    EXPECT_EQ(processo.pedidos.size(), 3);
}

TEST_F(ClientesJanela, novoEmptiesEveryBoxAndTheCreditPicksTheLimit)
{
    procurarCodigo("0005");
    premir("Novo");
    // Novo empties every text box, including those of the client shown before it.
    for (const char *nome : {"Código", "Nome", "Morada", "NContrib", "Identificação", "Fune_Nome", "Fune_Código"})
        EXPECT_EQ(texto(nome), "") << nome;
    EXPECT_EQ(texto("LimCrédito"), "0,00");
    EXPECT_EQ(texto("TipoCliente"), "Normal");
    // The creation date is the working date.
    EXPECT_EQ(texto("DataCriação"), "10-06-2025");
    EXPECT_EQ(controlo<QComboBox>("Condições")->currentText(), "Pronto Pagamento");
    EXPECT_EQ(controlo<QComboBox>("CPostal")->currentIndex(), -1);
    // The default credit choice is Crédito(1), which disables LimCrédito; ticking Crédito(2)
    // enables it.
    EXPECT_TRUE(controlo<QRadioButton>("Crédito(1)")->isChecked());
    EXPECT_FALSE(controlo("LimCrédito")->isEnabled());
    EXPECT_TRUE(janela->foto().isNull());
    QTest::mouseClick(controlo<QRadioButton>("Crédito(2)"), Qt::LeftButton);
    EXPECT_TRUE(controlo("LimCrédito")->isEnabled());
}

TEST_F(ClientesJanela, ctrlPFindsThePostalEntryByLocality)
{
    QComboBox *cp = controlo<QComboBox>("CPostal");
    cp->setFocus(Qt::MouseFocusReason);
    // A fragment of a locality in lower case.
    cp->setEditText("lindo");
    QTest::keyClick(cp, Qt::Key_P, Qt::ControlModifier);
    // Ctrl+P selects the entry whose locality contains the fragment, matched regardless of case.
    EXPECT_EQ(cp->currentText(), "4935-118 Santa Marta do Lindo");
}

TEST_F(ClientesJanela, aStaleScreensSaveIsRefusedWithTheLockMessage_theTypedValuesStay)
{
    procurarCodigo("0005");
    // Another workstation changes the phone meanwhile.
    auto outro = Database::open(pasta.ficheiro(FicheiroBD::Comum));
    // The other connection changes the phone after the window has read 0005, so the screen is
    // stale.
    outro->exec("UPDATE Clientes SET Telemóvel = '939 111 222 ' WHERE Código = '0005'");
    escrever("Nome", "Ana Meireles");
    pasta.dialogos.responder(Resposta::Sim); // "Confirme a alteração da Ficha Cliente"
    premir("Gravar");
    // The confirmation comes first, then the lock message; nothing is written and the typed name
    // stays in the box.
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 2u);
    EXPECT_EQ(pasta.dialogos.mensagens()[1].texto, MensagemBloqueio);
    EXPECT_EQ(guardado("0005", "Nome").toString(), "Ana Seixas Meireles");
    EXPECT_EQ(guardado("0005", "Telemóvel").toString(), "939 111 222 ");
    EXPECT_EQ(texto("Nome"), "Ana Meireles");

    // Shown again, the save keeps the other workstation's phone.
    procurarCodigo("0005");
    escrever("Nome", "Ana Meireles");
    pasta.dialogos.responder(Resposta::Sim);
    premir("Gravar");
    EXPECT_EQ(guardado("0005", "Nome").toString(), "Ana Meireles");
    EXPECT_EQ(guardado("0005", "Telemóvel").toString(), "939 111 222 ");
}

TEST_F(ClientesJanela, aLinkToAnEntryAddedElsewhere_reloadsTheList_andAnUnknownLinkIsNeverSavedAsZero)
{
    auto outro = Database::open(pasta.ficheiro(FicheiroBD::Comum));
    // A bank added through another connection after the window filled its list, plus a zone with
    // no entry at all.
    outro->exec("INSERT INTO Tabelas (Tipo, Designação) VALUES (15, 'Banco Novo do Minho')");
    const qint64 banco = outro->lastInsertRowid();
    outro->exec("UPDATE Clientes SET Banco = ?, Zona = 9999 WHERE Código = '0005'", {banco});
    procurarCodigo("0005");
    // Showing a link missing from the list reloads the list, so the new bank is found.
    EXPECT_EQ(controlo<QComboBox>("Banco")->currentText(), "Banco Novo do Minho");
    EXPECT_EQ(controlo<QComboBox>("Zona")->currentIndex(), -1); // no such entry anywhere
    escrever("Contacto", "Pedro");
    pasta.dialogos.responder(Resposta::Sim);
    premir("Gravar");
    // The contact is stored with a trailing blank, as the address is.
    EXPECT_EQ(guardado("0005", "Contacto").toString(), "Pedro ");
    EXPECT_EQ(guardado("0005", "Banco").toLongLong(), banco);
    // A link the list does not know is saved as it was, 9999, never as 0.
    EXPECT_EQ(guardado("0005", "Zona").toLongLong(), 9999);
}

TEST_F(ClientesJanela, aCodeWithATrailingBlankIsTheSameClient)
{
    const int antes = clientes();
    // A trailing blank in the code finds the stored client, and the save does not create a second
    // row "0005 ".
    procurarCodigo("0005 ");
    EXPECT_EQ(painel(), "Código");
    EXPECT_EQ(texto("Nome"), "Ana Seixas Meireles");
    pasta.dialogos.responder(Resposta::Sim);
    premir("Gravar");
    EXPECT_EQ(clientes(), antes);
    EXPECT_EQ(bd->scalar("SELECT COUNT(*) FROM Clientes WHERE Código = '0005 '").toInt(), 0);
}

TEST_F(ClientesJanela, amountsAreTypedAsTheyAreShown_andShownInTheOneMoneyForm)
{
    const struct {
        const char *digitado, *mostrado;
        double guardado;
    } casos[] = {{"1.234,56", "1.234,56", 1234.56}, {"1234,5", "1.234,50", 1234.5}, {"12.5", "12,50", 12.5},
                 {"0,5", "0,50", 0.5}, {"1.234.567,8", "1.234.567,80", 1234567.8}};
    // Each case shows 0005 again, clears TotDébito, types an amount and leaves it with Tab.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        procurarCodigo("0005");
        controlo("TotDébito")->clear();
        escrever("TotDébito", QString::fromUtf8(c.digitado));
        // While the box has focus it shows the amount exactly as typed.
        EXPECT_EQ(texto("TotDébito"), QString::fromUtf8(c.digitado));
        QTest::keyClick(controlo("TotDébito"), Qt::Key_Tab);
        // A comma is always the decimal mark, and a point is taken as the decimal mark only when
        // no comma is typed: "12.5" gives 12.5 while "1.234,56" gives 1234.56.
        EXPECT_EQ(texto("TotDébito"), QString::fromUtf8(c.mostrado));
        pasta.dialogos.responder(Resposta::Sim);
        premir("Gravar");
        EXPECT_DOUBLE_EQ(guardado("0005", "TotDébito").toDouble(), c.guardado);
        // Entering and leaving the box again changes nothing.
        controlo("TotDébito")->setFocus(Qt::MouseFocusReason);
        // Entering and leaving again must not read the shown form back differently, such as
        // "12,50" as 1250.
        QTest::keyClick(controlo("TotDébito"), Qt::Key_Tab);
        EXPECT_EQ(texto("TotDébito"), QString::fromUtf8(c.mostrado));
    }
    // Each case's save asks one confirmation and shows no other message.
    EXPECT_EQ(pasta.dialogos.mensagens().size(), std::size(casos)); // the confirmations only
}

TEST_F(ClientesJanela, savedWithoutNovo_thePostalPromptIsNoPostalCode)
{
    // Before any client is shown, the postal combo reads "CPostal".
    ASSERT_EQ(controlo<QComboBox>("CPostal")->currentText(), "CPostal");
    const int postais = bd->scalar("SELECT COUNT(*) FROM Tabelas WHERE Tipo = 14").toInt();
    procurarCodigo("Z9");
    escrever("Nome", "Rui Pacheco");
    premir("Gravar");
    EXPECT_EQ(guardado("Z9", "Nome").toString(), "Rui Pacheco");
    // A save that never went through Novo stores that text as no postal code, 0, and adds no entry
    // to Tabelas.
    EXPECT_EQ(guardado("Z9", "CPostal").toLongLong(), 0);
    EXPECT_EQ(bd->scalar("SELECT COUNT(*) FROM Tabelas WHERE Tipo = 14").toInt(), postais);
}
