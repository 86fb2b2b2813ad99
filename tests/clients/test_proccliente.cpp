/*
 * These tests drive the client search dialog against five clients inserted into the shared
 * Clientes table. procurar chooses the search field with a TipoP button (1 code, 2 name, 3 mobile
 * phone, 4 tax number), fills Nome and presses Procurar. The hits fill the Listagem grid, with six
 * blank rows below them. A pick with Space sets programa().RegistoEscolhido and leaves the shared
 * RsClientes on the chosen client, while failures are recorded by the folder's fake dialogs.
 * Further tests cover the client window's save followed by an "ends with" search, and the pattern
 * helper ProcuraClientes::padrao.
 */
#include "clients/fichacliente.h"
#include "clients/manutclientes.h"
#include "clients/proccliente.h"
#include "support/pastaprograma.h"
#include "support/teclado.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// The five clients include an accented initial, an apostrophe, a "%", a "_" and NULL phone or tax
// fields, so each search case below checks one of these.
struct ProcuraCliente : ::testing::Test {
    PastaPrograma pasta;
    std::unique_ptr<ProcCliente> dialogo;

    ProcuraCliente()
    {
        AbreBasesDados(1);
        programa().bd.BDComum->exec(
            "INSERT INTO Clientes (Código, Nome, Telemóvel, NIF) VALUES "
            "('003', 'Joana d''Almeida', '912 000 003', '200000003'),"
            "('001', 'Zeferino Alves', '912 000 001', '200000001'),"
            "('002', 'Álvaro Silva', '961 000 002', '100000002'),"
            "('010', 'Ana 100% Silva', '930 000 010', NULL),"
            "('011', 'Ana 1000 Silva_x', NULL, '300000011')");
        abrir();
    }
    void abrir()
    {
        // RegistoEscolhido is reset before each dialog, so a stale pick cannot pass for the new
        // one.
        programa().RegistoEscolhido = 0;
        dialogo = std::make_unique<ProcCliente>();
        dialogo->show();
        QApplication::setActiveWindow(dialogo.get());
    }
    template <typename T>
    T *controlo(const QString &nome)
    {
        T *w = dialogo->findChild<T *>(nome);
        EXPECT_NE(w, nullptr) << nome.toStdString();
        return w;
    }
    QTableWidget *grelha() { return controlo<QTableWidget>("Listagem"); }
    void procurar(int tipo, const QString &texto)
    {
        QTest::mouseClick(controlo<QPushButton>(QStringLiteral("TipoP(%1)").arg(tipo)), Qt::LeftButton);
        controlo<QLineEdit>("Nome")->setText(texto);
        QTest::mouseClick(controlo<QPushButton>("Procurar"), Qt::LeftButton);
    }
    // Blank cells are skipped, so the list holds only the hits' texts and not the six blank rows.
    QStringList coluna(int c)
    {
        QStringList r;
        for (int i = 0; i < grelha()->rowCount(); ++i)
            if (auto *it = grelha()->item(i, c); it && !it->text().trimmed().isEmpty())
                r << it->text();
        return r;
    }
    // The row is made current and Space picks it, as an operator would.
    void escolherLinha(int linha)
    {
        grelha()->setCurrentCell(linha, 0);
        QTest::keyClick(grelha(), Qt::Key_Space);
    }
};

} // namespace

TEST_F(ProcuraCliente, opensOnNameWithABlankGrid)
{
    EXPECT_EQ(dialogo->windowTitle(), "Clientes: Procura no Ficheiro");
    EXPECT_TRUE(controlo<QPushButton>("TipoP(2)")->isChecked());
    // Before any search, the grid has two columns and its six blank rows.
    EXPECT_EQ(grelha()->rowCount(), 6);
    EXPECT_EQ(grelha()->columnCount(), 2);
    EXPECT_TRUE(coluna(0).isEmpty());
}

TEST_F(ProcuraCliente, searchesEachOfItsFourFields_inItsOrder)
{
    struct Caso {
        int tipo;
        const char *texto;
        QStringList codigos;
    };
    // Each case gives the field, the typed text and the codes expected in column 0, in the listed
    // order. An empty list means no hit.
    const Caso casos[] = {
        {2, "", {"002", "010", "011", "003", "001"}},          // every client, by name ("Álvaro" among the A's)
        {2, "silva", {"002", "010", "011"}},                    // contains, without regard to case
        {2, "Silva*", {}},                                      // a "*" at an end is not wrapped again: begins with
        {2, "*Silva", {"002", "010"}},                          // ends with
        {2, "d'Almeida", {"003"}},                              // an apostrophe is searched as typed
        {2, "100%", {"010"}},                                   // "%" is literal
        {2, "Silv_", {}},                                       // "_" is literal
        {2, "a_x", {"011"}},
        {1, "0?1", {"001", "011"}},                             // by code, in code order; "?" is one character
        {3, "912", {"003", "001"}},                             // mobile phone, by name
        {4, "00000", {"002", "011", "003", "001"}},             // tax number, by name
    };
    for (const Caso &c : casos) {
        pasta.dialogos.limpar();
        procurar(c.tipo, QString::fromUtf8(c.texto));
        if (c.codigos.isEmpty()) {
            ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u) << c.texto;
            EXPECT_EQ(pasta.dialogos.mensagens()[0].texto, "Não encontrei o registo no  ficheiro.");
            EXPECT_EQ(pasta.dialogos.mensagens()[0].titulo, "Mensagem de informação de Procura");
            // A search with no hit shows the information message and leaves the grid at its six
            // blank rows.
            EXPECT_EQ(grelha()->rowCount(), 6);
        } else {
            EXPECT_TRUE(pasta.dialogos.mensagens().empty()) << c.texto;
            EXPECT_EQ(coluna(0), c.codigos) << c.tipo << " " << c.texto;
            // The expected row count is the hits plus the six blank rows always added below them.
            EXPECT_EQ(grelha()->rowCount(), c.codigos.size() + 6);
        }
    }
}

TEST_F(ProcuraCliente, aPickLeavesRsClientesOnTheClient_whateverQueryItHeld)
{
    // Another window left the shared cursor on a query of its own.
    programa().bd.RsClientes = Recordset::open(*programa().bd.BDComum, "SELECT * FROM Clientes WHERE Código = '001'");
    procurar(2, "Joana");
    escolherLinha(0);
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_EQ(programa().RegistoEscolhido, 1);
    EXPECT_EQ(programa().bd.RsClientes->text("Código"), "003");
    EXPECT_EQ(programa().bd.RsClientes->recordCount(), 5); // every client, for the caller's navigation
    EXPECT_TRUE(pasta.dialogos.mensagens().empty());
}

TEST_F(ProcuraCliente, endsWithFindsValuesTheProgramSavedWithATrailingBlank)
{
    FichaCliente f;
    f.codigo = QStringLiteral("020");
    f.nome = QStringLiteral("Rosa Final");
    f.telemovel = QStringLiteral("969 555 020");
    // The client is written through a Dynaset recordset by FichaCliente, which stores Telemóvel
    // with a trailing blank.
    auto rs = Recordset::open(*programa().bd.BDComum, QStringLiteral("SELECT * FROM Clientes"), Recordset::Tipo::Dynaset);
    rs->addNew();
    f.escrever(*rs);
    rs->update();
    Statement st = programa().bd.BDComum->prepare(QStringLiteral("SELECT Telemóvel FROM Clientes WHERE Código = '020'"));
    ASSERT_TRUE(st.step());
    ASSERT_EQ(st.column(0).toString(), "969 555 020 "); // as the program stores it
    procurar(3, "*020");
    EXPECT_EQ(coluna(0), QStringList{"020"});
    // "*020" and "*555 020 " both find the client, so the trailing blank in the stored value does
    // not matter to an "ends with" search.
    procurar(3, "*555 020 ");
    EXPECT_EQ(coluna(0), QStringList{"020"});
}

// The client is saved by the client window, as an operator saves it: the mobile phone is stored with
// the blank the program puts after it, and "ends with" still finds it, typed with or without a blank.
TEST_F(ProcuraCliente, endsWithFindsAClientSavedByTheClientWindow)
{
    // The search dialog is closed while the client window is driven, and abrir() builds a new one
    // afterwards.
    dialogo.reset();
    {
        ManutClientes janela;
        janela.show();
        QApplication::setActiveWindow(&janela);
        auto caixa = [&](const char *nome) { return janela.findChild<QLineEdit *>(QString::fromUtf8(nome)); };
        QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("Novo")), Qt::LeftButton);
        // Each box gets focus, the typed text and a Tab, as an operator fills them in.
        for (const auto &[nome, texto] : {std::pair{"Código", "040"}, {"Nome", "Rosa Final"}, {"Telemóvel", "969 555 040"}}) {
            ASSERT_TRUE(caixa(nome)) << nome;
            caixa(nome)->setFocus(Qt::MouseFocusReason);
            EscreveTexto(caixa(nome), QString::fromUtf8(texto));
            QTest::keyClick(caixa(nome), Qt::Key_Tab);
        }
        QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("Gravar")), Qt::LeftButton);
        ASSERT_TRUE(pasta.dialogos.mensagens().empty()) << pasta.dialogos.mensagens().front().texto.toStdString();
    }
    ASSERT_EQ(programa().bd.BDComum->scalar(QStringLiteral("SELECT Telemóvel FROM Clientes WHERE Código = '040'")).toString(),
              "969 555 040 ");
    abrir();
    // padrao wraps "969*0" into "*969*0*", a "contains" search. The other four patterns begin with
    // "*", so they stay "ends with" searches, and "?" matches one character.
    for (const char *texto : {"*040", "*5 040", "*040 ", "*55? 040", "969*0"}) {
        pasta.dialogos.limpar();
        procurar(3, QString::fromUtf8(texto));
        EXPECT_EQ(coluna(0), QStringList{"040"}) << texto;
    }
}

TEST_F(ProcuraCliente, blankRowsAndVanishedClients)
{
    procurar(2, "Silva");
    // The first blank row below the results holds one blank: the dialog closes and says so.
    escolherLinha(3);
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_EQ(programa().RegistoEscolhido, 0);
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
    EXPECT_EQ(pasta.dialogos.mensagens()[0].texto, "Código do cliente inválido");
    EXPECT_EQ(pasta.dialogos.mensagens()[0].titulo, "Problemas na Procura");

    // Any other blank row does nothing.
    abrir();
    pasta.dialogos.limpar();
    procurar(2, "Silva");
    // Row 5 is a later blank row: Space there leaves the dialog open and shows nothing.
    escolherLinha(5);
    EXPECT_TRUE(dialogo->isVisible());
    EXPECT_TRUE(pasta.dialogos.mensagens().empty());

    // Deleted by another workstation since the search.
    programa().bd.BDComum->exec("DELETE FROM Clientes WHERE Código = '002'");
    // Row 0 is 002, deleted after the search. The pick reports it, closes the dialog and leaves
    // RegistoEscolhido at 0.
    escolherLinha(0);
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_EQ(programa().RegistoEscolhido, 0);
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
    EXPECT_EQ(pasta.dialogos.mensagens()[0].texto, "Não encontrei o Cliente");
}

TEST_F(ProcuraCliente, letterJumpsByNameAndSairChoosesNothing)
{
    procurar(2, "");
    // By name the order is 002, 010, 011, 003, 001. J reaches Joana (003), which is in row 3.
    QTest::keyClick(grelha(), Qt::Key_J);
    EXPECT_EQ(grelha()->currentRow(), 3);
    QTest::keyClick(grelha(), Qt::Key_Q); // no name begins with Q: the row stays
    EXPECT_EQ(grelha()->currentRow(), 3);
    // RegistoEscolhido is preset to 1, so the check after Sair shows that Sair sets it to 0.
    programa().RegistoEscolhido = 1;
    QTest::mouseClick(controlo<QPushButton>("Sair"), Qt::LeftButton);
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_EQ(programa().RegistoEscolhido, 0);
}

TEST(ProcuraClientesPadrao, wrapsOnlyATextWithoutAStarAtAnEnd)
{
    // A text is wrapped in stars unless it already has a star at either end. An empty text becomes
    // "**", and a star in the middle, as in "Si*va", does not prevent the wrapping.
    EXPECT_EQ(ProcuraClientes::padrao("Silva"), "*Silva*");
    EXPECT_EQ(ProcuraClientes::padrao(""), "**");
    EXPECT_EQ(ProcuraClientes::padrao("Silva*"), "Silva*");
    EXPECT_EQ(ProcuraClientes::padrao("*Silva"), "*Silva");
    EXPECT_EQ(ProcuraClientes::padrao("Si*va"), "*Si*va*");
}
