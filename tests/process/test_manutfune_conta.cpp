// The process window's client account, hand-over to the client window, citizen card and scanner,
// driven through the controls by name on the demo program folder.
#include "process/manutfune.h"
#include "support/pastaprograma.h"
#include "support/teclado.h"

#include "clients/manutclientes.h"
#include "listings/procuradefuntos.h"
#include "platform/citizencardreader.h"
#include "platform/cp1252.h"
#include "platform/fotos.h"
#include "platform/relogio.h"
#include "platform/scanner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTableWidget>
#include <QTest>

namespace {

const QString Processo = QStringLiteral("2025-002"); // client 0001: FA 1450, RE 1450, ND 120

// Each test gets a program folder with demo data, the fixed clock, every operator right, and its
// own link to the common database for direct reads and writes.
struct JanelaConta : ::testing::Test {
    PastaPrograma pasta{true};
    RelogioFixo relogioFixo{QDateTime(QDate(2025, 6, 2), QTime(10, 0))};
    std::unique_ptr<ManutFUNE> janela;
    std::unique_ptr<Database> comum;

    JanelaConta()
    {
        setRelogio(&relogioFixo);
        // Dialogs are answered without throwing, so a test can read the messages the window
        // raised.
        pasta.dialogos.setLancarExcecao(false);
        AbreBasesDados(1);
        // Every position holds 1, so each right is granted; semDireito below clears position 1,
        // the second character.
        programa().PermissõesOperador = QStringLiteral("111111111111111111111111");
        comum = Database::open(pasta.ficheiro(FicheiroBD::Comum));
        // An empty command line opens the window on no particular process; nullopt in teardown
        // clears it.
        ManutFUNE::setLinhaComando(QString());
        janela = std::make_unique<ManutFUNE>();
        janela->show();
        QApplication::setActiveWindow(janela.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    }
    ~JanelaConta() override
    {
        janela.reset();
        ManutFUNE::setLinhaComando(std::nullopt);
        setRelogio(nullptr);
    }

    template <typename T = QWidget>
    T *ctl(const QString &nome)
    {
        T *w = janela->findChild<T *>(nome);
        EXPECT_NE(w, nullptr) << nome.toStdString();
        return w;
    }
    // Labels, edits and combo boxes are read by their text; any other control gives an empty
    // string.
    QString caixa(const QString &nome)
    {
        QWidget *w = ctl(nome);
        if (auto *e = qobject_cast<QLineEdit *>(w))
            return e->text();
        if (auto *c = qobject_cast<QComboBox *>(w))
            return c->currentText();
        if (auto *l = qobject_cast<QLabel *>(w))
            return l->text();
        return {};
    }
    void clicar(const QString &nome) { QTest::mouseClick(ctl<QAbstractButton>(nome), Qt::LeftButton); }
    // A check box is clicked on its box, wherever the layout stretched its label.
    void marcar(const QString &nome)
    {
        auto *b = ctl<QAbstractButton>(nome);
        // The click lands 6 pixels in from the left, at mid-height, where the box itself is drawn.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    void escrever(const QString &nome, const QString &t)
    {
        QWidget *w = ctl(nome);
        w->setFocus(Qt::MouseFocusReason);
        EscreveTexto(w, t);
    }
    // Only the second character differs from the full rights, and it alone hides the account.
    void semDireito() { programa().PermissõesOperador = QStringLiteral("101111111111111111111111"); }

    // The grid's filled lines, a cell per column (the settlement picture as its index).
    QStringList linhas()
    {
        auto *g = ctl<QTableWidget>(QStringLiteral("ListaCcliente"));
        QStringList r;
        for (int i = 0; i < g->rowCount(); ++i) {
            // Blank rows, those with no item or a blank first cell, are padding and are skipped.
            if (!g->item(i, 0) || g->item(i, 0)->text().trimmed().isEmpty())
                continue;
            QStringList celulas;
            for (int k = 0; k < 6; ++k)
                celulas << g->item(i, k)->text();
            const QTableWidgetItem *s = g->item(i, 6);
            // Column 6 holds a picture, so its index is read from the item's UserRole data; a row
            // with no picture gives an empty cell.
            celulas << (s && s->data(Qt::UserRole).isValid() ? s->data(Qt::UserRole).toString() : QString());
            r << celulas.join(u';');
        }
        return r;
    }
    QStringList totais() { return {caixa("TotaisD"), caixa("TotaisC"), caixa("Saldo")}; }
    QString ultimaMensagem() const
    {
        return pasta.dialogos.mensagens().empty() ? QString() : pasta.dialogos.mensagens().back().texto;
    }
};

// Each line reads date, document, number, debit, credit, running balance and picture index. The
// balance runs -1.450,00, then back to 0,00 after the receipt, then -120,00.
const QStringList ContaDe0001 = {"10-02-2025;Serviço fúnebre completo;251;1.450,00;0,00;-1.450,00;1",
                                 "18-02-2025;Recibo de pagamento;121;0,00;1.450,00;0,00;",
                                 "28-02-2025;Nota de débito - taxa de cemitério;5;120,00;0,00;-120,00;2"};

TEST_F(JanelaConta, account_shownOnShowingAProcessLeavingTheCodeAndTheBoxes_onlyWithTheRight)
{
    for (const bool direito : {true, false}) {
        SCOPED_TRACE(direito);
        if (!direito)
            semDireito();
        const QStringList esperadas = direito ? ContaDe0001 : QStringList{};
        // Without the right the grid stays empty, and the totals read 0.00 with a dot rather than
        // the comma format.
        const QStringList esperados = direito ? QStringList{"1.570,00", "1.450,00", "-120,00"}
                                              : QStringList{"0.00", "0.00", "0.00"};

        ASSERT_TRUE(janela->mostrarProcesso(Processo));
        EXPECT_EQ(linhas(), esperadas);
        EXPECT_EQ(totais(), esperados);
        // A document box that already holds a number keeps it when the account loads.
        EXPECT_EQ(caixa("Documento"), QStringLiteral("2025001")); // holds a number: kept

        // Leaving the client code within the window.
        ctl(QStringLiteral("CódigoCli"))->setFocus(Qt::MouseFocusReason);
        // Tabbing out of the client code reloads the same client, so the grid must come back
        // identical.
        QTest::keyClick(ctl(QStringLiteral("CódigoCli")), Qt::Key_Tab);
        EXPECT_EQ(linhas(), esperadas);
        EXPECT_EQ(totais(), esperados);

        marcar(QStringLiteral("VerCre"));
        // Ticking the box twice restores the first state.
        marcar(QStringLiteral("VerCre"));
        EXPECT_EQ(linhas(), esperadas);
        EXPECT_EQ(totais(), esperados);
    }
}

TEST_F(JanelaConta, filterBoxes_showDebitsOrCredits_andAnEmptyCodeChangesNothing)
{
    ASSERT_TRUE(janela->mostrarProcesso(Processo));
    marcar(QStringLiteral("VerCre")); // debits only: the balance only falls
    // Showing only the debits, the running balance adds the second debit to the first: -1.450,00
    // then -1.570,00.
    EXPECT_EQ(linhas(), (QStringList{"10-02-2025;Serviço fúnebre completo;251;1.450,00;0,00;-1.450,00;1",
                                     "28-02-2025;Nota de débito - taxa de cemitério;5;120,00;0,00;-1.570,00;2"}));
    // The credit total drops to 0,00 and the balance equals minus the debit total.
    EXPECT_EQ(totais(), (QStringList{"1.570,00", "0,00", "-1.570,00"}));
    marcar(QStringLiteral("VerDeb")); // neither: everything
    EXPECT_EQ(linhas(), ContaDe0001);

    // A client code of blanks counts as empty, and the filter click then leaves the grid as it
    // was.
    ctl<QLineEdit>(QStringLiteral("CódigoCli"))->setText(QStringLiteral("  "));
    marcar(QStringLiteral("VerDeb"));
    EXPECT_EQ(linhas(), ContaDe0001);
    // The three filled lines sit above 17 blank rows.
    EXPECT_EQ(ctl<QTableWidget>(QStringLiteral("ListaCcliente"))->rowCount(), 17 + 3);
}

TEST_F(JanelaConta, documento_takesTheOldestNumberWhenItHoldsNone)
{
    ASSERT_TRUE(janela->mostrarProcesso(Processo));
    // "0" counts as holding no number, the same as an empty box.
    ctl<QLineEdit>(QStringLiteral("Documento"))->setText(QStringLiteral("0"));
    marcar(QStringLiteral("VerDeb")); // credits only: the oldest shown is the receipt
    // The oldest line shown is the receipt, so its number 121 fills the box.
    EXPECT_EQ(caixa("Documento"), QStringLiteral("121"));
    ctl<QLineEdit>(QStringLiteral("Documento"))->clear();
    marcar(QStringLiteral("VerDeb"));
    // With every line shown the oldest is the invoice, 251.
    EXPECT_EQ(caixa("Documento"), QStringLiteral("251"));
}

TEST_F(JanelaConta, copiar_putsTheFuneralOnTheClipboard)
{
    ASSERT_TRUE(janela->mostrarProcesso(Processo));
    clicar(QStringLiteral("Copiar"));
    // The text follows DadosFuneral: name, date and time of death, place, cemetery and process
    // code, joined by "|".
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("Lurdes Sousa Passos|08-02-2025 10:45:00|Hospital de São Brás|"
                             "Cemitério Paroquial de Castro Alvar|2025-002"));
    escrever(QStringLiteral("Fune_Local"), QStringLiteral("Casa | quarto"));
    clicar(QStringLiteral("Copiar"));
    // The "|" typed into the place becomes "/", so the pieces after it keep their positions.
    EXPECT_EQ(QApplication::clipboard()->text().section(u'|', 2, 2), QStringLiteral("Casa / quarto"));
    EXPECT_EQ(QApplication::clipboard()->text().section(u'|', 4), QStringLiteral("2025-002"));
}

TEST_F(JanelaConta, enviaDados_copiesPeopleInsideTheProcess)
{
    ASSERT_TRUE(janela->mostrarProcesso(QStringLiteral("2025-004")));
    const QString conjuge = caixa("Conj_nome");
    const QDate nascimento = ctl<QDateEdit>(QStringLiteral("Conj_DNascimento"))->date();
    // The button indices match those of copiasInternas: 1 copies the spouse to CC, 2 the spouse to
    // the requester, and 4 the requester to CC.
    clicar(QStringLiteral("EnviaDados(1)"));
    EXPECT_EQ(caixa("CCnome"), conjuge);
    EXPECT_EQ(caixa("CCNif"), caixa("Conj_NIF"));
    EXPECT_EQ(caixa("CCParentesco"), QStringLiteral("Cônjuge"));

    clicar(QStringLiteral("EnviaDados(2)"));
    EXPECT_EQ(caixa("Req_Nome"), conjuge);
    EXPECT_EQ(caixa("Req_Cpostal"), caixa("Conj_Cpostal"));
    // The date of birth is copied too, not only the text fields.
    EXPECT_EQ(ctl<QDateEdit>(QStringLiteral("Req_DNascimento"))->date(), nascimento);

    escrever(QStringLiteral("Req_Nome"), QStringLiteral("Tiago Alpoim"));
    ctl<QComboBox>(QStringLiteral("Req_parentesco"))->setEditText(QString());
    clicar(QStringLiteral("EnviaDados(4)"));
    EXPECT_EQ(caixa("CCnome"), QStringLiteral("Tiago Alpoim"));
    // An empty kinship is copied as empty; no fixed text replaces it.
    EXPECT_EQ(caixa("CCParentesco"), QString());
}

TEST_F(JanelaConta, handOverToANewClient_typedThroughTheProcess)
{
    // The client window exists before the hand-over, so it can receive the data; the process
    // window is made active again afterwards.
    ManutClientes clientes;
    clientes.show();
    QApplication::setActiveWindow(janela.get());
    ASSERT_TRUE(janela->mostrarProcesso(Processo));
    const qint64 antes = comum->scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes")).toLongLong();
    // The Temp row is added before the hand-over, to show that the next code skips it.
    comum->exec(QStringLiteral("INSERT INTO Clientes (Código, Nome) VALUES ('Temp', 'temporário')"));

    escrever(QStringLiteral("Conj_nome"), QStringLiteral("Ângela Rosa Leite"));
    escrever(QStringLiteral("Conj_NIF"), QStringLiteral("234567890"));
    clicar(QStringLiteral("EnviaDados(0)"));

    const auto cli = [&](const char *nome) {
        const QString n = QString::fromUtf8(nome);
        if (auto *e = clientes.findChild<QLineEdit *>(n))
            return e->text();
        return clientes.findChild<QComboBox *>(n)->currentText();
    };
    // The client window is in new-client mode, with the fields from the process typed into it.
    EXPECT_TRUE(clientes.novo());
    EXPECT_EQ(clientes.findChild<QGroupBox *>(QStringLiteral("Painel(1)"))->title(), QStringLiteral("NOVO Cliente"));
    EXPECT_EQ(cli("Código"), QStringLiteral("0017")); // after the demo's 0016, the temporary row skipped
    EXPECT_EQ(cli("Nome"), QStringLiteral("Ângela Rosa Leite"));
    EXPECT_EQ(cli("NContrib"), QStringLiteral("234567890"));
    EXPECT_EQ(cli("Morada"), caixa("Conj_Morada"));
    EXPECT_EQ(cli("Fune_Nome"), QStringLiteral("Lurdes Sousa Passos"));
    EXPECT_EQ(cli("Fune_Local"), QStringLiteral("Hospital de São Brás"));
    EXPECT_EQ(cli("Fune_Código"), Processo);
    EXPECT_EQ(clientes.findChild<QDateEdit *>(QStringLiteral("Fune_Data"))->date(), QDate(2025, 2, 8));
    // Nothing is saved: the operator completes the client.
    EXPECT_EQ(comum->scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes")).toLongLong(), antes + 1);

    // The requester, once the code is taken meanwhile, gets the next free one.
    comum->exec(QStringLiteral("INSERT INTO Clientes (Código, Nome) VALUES ('0017', 'outro posto')"));
    // Index 3 hands over the requester. Since 0017 is now taken, the next free code is computed
    // again, giving 0018.
    clicar(QStringLiteral("EnviaDados(3)"));
    EXPECT_EQ(cli("Código"), QStringLiteral("0018"));
    EXPECT_EQ(cli("Nome"), caixa("Req_Nome"));

    // Opening the client window on the process's client.
    clicar(QStringLiteral("AbrirClientes"));
    EXPECT_EQ(cli("Código"), QStringLiteral("0001"));
    EXPECT_FALSE(clientes.novo());
    EXPECT_EQ(cli("Nome"), comum->scalar(QStringLiteral("SELECT Nome FROM Clientes WHERE Código = '0001'")).toString());
}

TEST_F(JanelaConta, photoTools_needASavedPhoto)
{
    // A new process has no photo yet, so each tool shows the same message once.
    clicar(QStringLiteral("Novo"));
    escrever(QStringLiteral("Código"), QStringLiteral("2099-001"));
    for (const char *botao : {"Ajustar", "Bot_Bordo"}) {
        // The messages are cleared before each button, so each one shows exactly one message.
        pasta.dialogos.limpar();
        clicar(QString::fromUtf8(botao));
        ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
        EXPECT_EQ(pasta.dialogos.mensagens()[0].texto, QStringLiteral("Carregue uma foto primeiro"));
        EXPECT_EQ(pasta.dialogos.mensagens()[0].titulo, QStringLiteral("Sem Foto carregada"));
    }

    QDir().mkpath(pasta.ficheiro(QStringLiteral("fotosD")));
    QImage foto(20, 20, QImage::Format_RGB32);
    foto.fill(Qt::gray);
    // The deceased photo is looked for as fotosD/D<code>.bmp; saving one there is enough for the
    // tools to run.
    ASSERT_TRUE(foto.save(pasta.ficheiro(QStringLiteral("fotosD/D2099-001.bmp")), "BMP"));
    QString recebido;
    // The hook stands in for the adjust tool and records the path it was given. It is cleared
    // right after, so later tests see the default tools.
    ManutFUNE::setFerramentasFoto([&](ManutFUNE &, const QString &c) { recebido = c; }, {});
    clicar(QStringLiteral("Ajustar"));
    ManutFUNE::setFerramentasFoto({}, {});
    // The name is compared without regard to letter case.
    EXPECT_TRUE(QFileInfo(recebido).fileName().compare(QStringLiteral("D2099-001.bmp"), Qt::CaseInsensitive) == 0);
}

// ---- the citizen card ----

struct JanelaCartao : JanelaConta {
    void cartao(const QByteArray &texto)
    {
        // The card is read from a text file in the data folder; each call replaces the whole file.
        QFile f(CitizenCardReader::cartaoNaPasta(programa().PastaDados));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto);
    }
    void SetUp() override
    {
        // The 30x40 photo the card names. Its size identifies it wherever the tests later find it.
        QImage foto(30, 40, QImage::Format_RGB32);
        foto.fill(QColor(200, 40, 40));
        ASSERT_TRUE(foto.save(pasta.ficheiro(QStringLiteral("cara.jpg")), "JPG", 100));
    }
};

// Sections [Identidade], [Morada] and [Foto] hold numbered fields. The photo line names cara.jpg,
// written by SetUp.
const QByteArray Cartao =
    "[Identidade]\n1=MARIA DA CONCEIÇÃO SILVA\n2=F\n3=PRT\n4=25 04 1944\n5=12345678 9 ZZ1\n7=JOSÉ SILVA\n"
    "8=ANA COSTA\n9=123456789\n10=11223344556\n12=Conservatória de Braga\n"
    "[Morada]\n1=Braga\n3=Sé\n4=Rua Direita, 12\n5=BRAGA\n6=4700-123 BRAGA\n[Foto]\nficheiro=cara.jpg\n";

TEST_F(JanelaCartao, deceased_filledFromTheCard)
{
    ASSERT_TRUE(janela->mostrarProcesso(Processo));
    cartao(Cartao);
    // Button 0 reads the deceased's identity; button 1 reads the residence.
    clicar(QStringLiteral("CartãoCC(0)"));
    EXPECT_TRUE(pasta.dialogos.mensagens().empty()) << ultimaMensagem().toStdString();
    EXPECT_EQ(caixa("Nome"), QStringLiteral("MARIA DA CONCEIÇÃO SILVA"));
    // F on the card ticks the second sex box.
    EXPECT_TRUE(ctl<QAbstractButton>(QStringLiteral("Sexo(2)"))->isChecked());
    // The date on the card is day, month and year separated by blanks.
    EXPECT_EQ(ctl<QDateEdit>(QStringLiteral("DNascimento"))->date(), QDate(1944, 4, 25));
    EXPECT_EQ(caixa("Nat_Nif"), QStringLiteral("123456789"));
    EXPECT_EQ(caixa("Nat_Conserv"), QStringLiteral("Conservatória de Braga"));

    clicar(QStringLiteral("CartãoCC(1)"));
    EXPECT_EQ(caixa("Resi_Morada"), QStringLiteral("Rua Direita, 12"));
    EXPECT_EQ(caixa("Resi_País"), QStringLiteral("Portugal"));
}

// A card file in Windows-1252 fills the process with the text it holds; the save stores that text
// (the residence texts with the blank the program puts after them) and the deceased search's
// suffix searches find what the save stored.
TEST_F(JanelaCartao, aWindows1252CardIsSavedAsItReads_andSuffixSearchesFindWhatTheSaveStored)
{
    // The same card is encoded in Windows-1252, so the reader must decode it before filling the
    // fields.
    cartao(Cp1252::codifica(QString::fromUtf8(Cartao)));
    clicar(QStringLiteral("Novo"));
    QWidget *codigo = ctl(QStringLiteral("Código"));
    codigo->setFocus(Qt::MouseFocusReason);
    EscreveTexto(codigo, QStringLiteral("CC-1252"));
    // Tabbing out of the code commits it before the card is read and the process saved.
    QTest::keyClick(codigo, Qt::Key_Tab);
    clicar(QStringLiteral("CartãoCC(0)"));
    clicar(QStringLiteral("CartãoCC(1)"));
    EXPECT_EQ(caixa("Nome"), QStringLiteral("MARIA DA CONCEIÇÃO SILVA"));
    EXPECT_EQ(caixa("Resi_Freguesia"), QStringLiteral("Sé"));
    pasta.dialogos.limpar();
    clicar(QStringLiteral("Gravar"));
    ASSERT_TRUE(pasta.dialogos.mensagens().empty()) << ultimaMensagem().toStdString();

    auto bd = Database::open(pasta.ficheiro(FicheiroBD::Funeraria));
    {
        Statement st = bd->prepare(
            QStringLiteral("SELECT Nome, Resi_Freguesia, Resi_Distrito FROM Defuntos WHERE Código = 'CC-1252'"));
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.column(0).toString().trimmed(), QStringLiteral("MARIA DA CONCEIÇÃO SILVA"));
        // The residence texts are stored with a trailing blank, and the searches below must still
        // find them.
        EXPECT_EQ(st.column(1).toString(), QStringLiteral("Sé "));
        EXPECT_EQ(st.column(2).toString(), QStringLiteral("Braga "));
    }

    const struct {
        int campo;
        const char *texto;
    } procuras[] = {
        {2, "*SILVA"}, {4, "*Sé"}, {4, "*sé "}, {5, "*123 BRAGA"}, {6, "*aga"}, {6, "Braga"}, {6, "*raga "},
    };
    for (const auto &p : procuras) {
        const auto r = ProcuraDefuntos::procurar(*bd, p.campo, QString::fromUtf8(p.texto));
        ASSERT_EQ(r.erro, 0);
        QStringList codigos;
        for (const auto &l : r.linhas)
            codigos << l.codigo;
        EXPECT_TRUE(codigos.contains(QStringLiteral("CC-1252"))) << p.campo << " " << p.texto;
    }
}

TEST_F(JanelaCartao, aCardThatFailsAfterTheBirthDate_changesNothing)
{
    ASSERT_TRUE(janela->mostrarProcesso(Processo));
    const QString nome = caixa("Nome");
    const QDate nascimento = ctl<QDateEdit>(QStringLiteral("DNascimento"))->date();
    const QString nif = caixa("Nat_Nif");
    // The values are taken before any card is tried, so each failure can be checked against them.
    const bool masculino = ctl<QAbstractButton>(QStringLiteral("Sexo(1)"))->isChecked();
    const struct {
        QByteArray cartao;
        const char *mensagem;
    } casos[] = {
        {Cartao + "[Leitor]\nfalha=ReadField 5\n", "Problemas com o Leitor do Cartão do Cidadão. Código: 6"},
        {"[Identidade]\n1=JOÃO\n2=M\n4=31-02-1950\n", "Problemas com o Leitor do Cartão do Cidadão. Código: 13"},
        {"[Identidade]\n1=   \n2=M\n", "Problemas na leitura do Cartão do Cidadão. Tente novamente."},
    };
    for (const auto &c : casos) {
        cartao(c.cartao);
        pasta.dialogos.limpar();
        clicar(QStringLiteral("CartãoCC(0)"));
        EXPECT_TRUE(ultimaMensagem().startsWith(QString::fromUtf8(c.mensagem))) << ultimaMensagem().toStdString();
        EXPECT_EQ(caixa("Nome"), nome);
        EXPECT_EQ(ctl<QDateEdit>(QStringLiteral("DNascimento"))->date(), nascimento);
        EXPECT_EQ(caixa("Nat_Nif"), nif);
        EXPECT_EQ(ctl<QAbstractButton>(QStringLiteral("Sexo(1)"))->isChecked(), masculino);
    }
    // With no card file at all, button 3 reports code 1.
    QFile::remove(CitizenCardReader::cartaoNaPasta(programa().PastaDados));
    pasta.dialogos.limpar();
    clicar(QStringLiteral("CartãoCC(3)"));
    EXPECT_TRUE(ultimaMensagem().startsWith(QStringLiteral("Problemas com o Leitor do Cartão do Cidadão. Código: 1")));
}

TEST_F(JanelaCartao, cardPhoto_replacesTheProcessPhotoAtOnce_butNeverUnderAnEmptyCode)
{
    cartao(Cartao);
    // A new process has an empty code.
    clicar(QStringLiteral("Novo"));
    clicar(QStringLiteral("CartãoCC(2)"));
    // The card photo is shown at once, at the 30x40 of cara.jpg.
    EXPECT_EQ(janela->foto().size(), QSize(30, 40));
    // No file starting "D." is written for the empty code, and the card's temporary photo is
    // removed.
    EXPECT_TRUE(QDir(pasta.ficheiro(QStringLiteral("fotosD"))).entryList({QStringLiteral("D.*")}).isEmpty());
    EXPECT_FALSE(QFile::exists(pasta.ficheiro(QStringLiteral("fotosD/D.bmp"))));
    EXPECT_FALSE(QFile::exists(pasta.ficheiro(CitizenCardReader::NomeFoto)));

    ASSERT_TRUE(janela->mostrarProcesso(Processo));
    pasta.dialogos.limpar();
    clicar(QStringLiteral("CartãoCC(2)"));
    EXPECT_TRUE(pasta.dialogos.mensagens().empty()) << ultimaMensagem().toStdString();
    // With a code, both deceased photo kinds are replaced at once, with no save, and the temporary
    // photo is still removed.
    for (TipoFoto tipo : {TipoFoto::Defunto, TipoFoto::DefuntoSeg}) {
        const auto caminho = Fotos::encontrarFoto(tipo, Processo, programa().PastaDados);
        ASSERT_TRUE(caminho);
        EXPECT_EQ(lerImagem(*caminho).size(), QSize(30, 40));
    }
    EXPECT_FALSE(QFile::exists(pasta.ficheiro(CitizenCardReader::NomeFoto)));
}

// ---- the scanner, through SANE's test backend ----

struct JanelaScanner : JanelaConta {
    // Created once for the whole suite and reused, since SANE only reads the first configuration
    // folder it was given.
    static inline QTemporaryDir *pastaSane = nullptr; // SANE keeps the first folder it is given
    QTemporaryDir posto;

    static void SetUpTestSuite()
    {
        if (!pastaSane)
            pastaSane = new QTemporaryDir;
    }
    void SetUp() override
    {
        // Settings go to this test's own folder, so a scanner chosen in one test cannot leak into
        // another.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, posto.filePath(QStringLiteral("posto")));
        Scanner::setEscolhido(QString());
        // By default, only SANE's test backend is listed.
        configurar("test\n");
    }
    void TearDown() override { qunsetenv("SANE_CONFIG_DIR"); }
    void configurar(const QByteArray &dll)
    {
        // dll.conf names the backends to load. test.conf makes one 8-bit grey device at 100 dpi
        // whose scan area ends at 30 by 60 millimetres.
        for (const auto &[nome, bytes] : {std::pair{"dll.conf", dll},
                                          std::pair{"test.conf", QByteArray("number_of_devices 1\nmode Gray\ndepth 8\n"
                                                                            "resolution 100\nbr_x 30\nbr_y 60\n")}}) {
            QFile f(pastaSane->filePath(QString::fromUtf8(nome)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        // The variable is set after the files are written, and TearDown removes it again.
        qputenv("SANE_CONFIG_DIR", QFile::encodeName(pastaSane->path()));
    }
};

TEST_F(JanelaScanner, aScan_isShown_andBecomesTheProcessPhotoWhenSaved)
{
    ASSERT_TRUE(janela->mostrarProcesso(Processo));
    const auto antes = Fotos::encontrarFoto(TipoFoto::Defunto, Processo, programa().PastaDados);
    // The stored photo's bytes are kept, to show that the scan changes nothing on disk before the
    // save.
    const QByteArray original = antes ? [&] { QFile f(*antes); f.open(QIODevice::ReadOnly); return f.readAll(); }() : QByteArray();
    clicar(QStringLiteral("Digitalizar"));
    ASSERT_TRUE(pasta.dialogos.mensagens().empty()) << ultimaMensagem().toStdString();
    // 30 mm at 100 dpi is 30 / 25.4 * 100 = 118.1, giving 118 pixels; 60 mm gives 236.2, so 236.
    EXPECT_EQ(janela->foto().size(), QSize(118, 236));
    // Not written before the save.
    const auto agora = Fotos::encontrarFoto(TipoFoto::Defunto, Processo, programa().PastaDados);
    EXPECT_EQ(agora.has_value(), antes.has_value());
    if (agora) {
        QFile f(*agora);
        f.open(QIODevice::ReadOnly);
        EXPECT_EQ(f.readAll(), original);
    }

    // The save asks for confirmation, and it is answered Yes in advance.
    pasta.dialogos.responder(Resposta::Sim); // "Confirme a alteração da Ficha  Defunto"
    ASSERT_TRUE(janela->Gravar());
    const auto gravada = Fotos::encontrarFoto(TipoFoto::Defunto, Processo, programa().PastaDados);
    ASSERT_TRUE(gravada);
    EXPECT_EQ(lerImagem(*gravada).size(), QSize(118, 236));
}

TEST_F(JanelaScanner, noScanner_warns_andThePhotoStays)
{
    // A dll.conf holding only a comment loads no backend, so no scanner is found.
    configurar("# nenhum\n");
    ASSERT_TRUE(janela->mostrarProcesso(Processo));
    const QImage antes = janela->foto();
    clicar(QStringLiteral("Digitalizar"));
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
    const Mensagem &m = pasta.dialogos.mensagens()[0];
    EXPECT_TRUE(m.texto.startsWith(QStringLiteral("O Digitalizador não está a responder.\nVerifique se está ligado ou configurado.")));
    EXPECT_EQ(m.titulo, QStringLiteral("Erro na comunicação com o Digitalizador."));
    EXPECT_EQ(m.icone, Icone::Exclamacao);
    // The warning leaves the photo shown before the click.
    EXPECT_EQ(janela->foto(), antes);
}

} // namespace
