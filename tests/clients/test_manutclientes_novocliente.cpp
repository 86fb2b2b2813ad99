// The process window's hand-over of a spouse or requester into the client window: a new client
// on the code handed over, the boxes filled, nothing saved until the operator saves.

#include "clients/manutclientes.h"
#include "support/pastaprograma.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

namespace {

// Builds the same folder, connection and active window as the main client-window tests, with the
// databases opened and the working date set before the window is constructed.
struct NovoClienteJanela : ::testing::Test {
    PastaPrograma pasta{true};
    std::unique_ptr<Database> bd;
    std::unique_ptr<ManutClientes> janela;

    NovoClienteJanela()
    {
        AbreBasesDados(1);
        // A fixed working date gives the 10-06-2025 that the unknown-date test expects in
        // Fune_Data.
        programa().DataTrabalho = QDate(2025, 6, 10);
        bd = Database::open(pasta.ficheiro(FicheiroBD::Comum));
        janela = std::make_unique<ManutClientes>();
        janela->show();
        QApplication::setActiveWindow(janela.get());
    }
    // Reads a line edit's text, or else the current text of the combo box of that name.
    QString texto(const char *nome) const
    {
        const QString n = QString::fromUtf8(nome);
        if (auto *e = janela->findChild<QLineEdit *>(n))
            return e->text();
        return janela->findChild<QComboBox *>(n)->currentText();
    }
    // The map uses the window's box names as keys; the date parameter lets a test pass 1800-01-01,
    // the unknown date.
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
    ASSERT_TRUE(InterfacesJanelas::clientes() == janela.get());
    janela->mostrarCliente(QStringLiteral("0003")); // a stored client on screen first
    ASSERT_FALSE(texto("Telefone").isEmpty());
    // Counted before the hand-over, to show that filling the boxes writes no row.
    const qint64 antes = bd->scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes")).toLongLong();

    // Goes through the registered client interface, as the process window would.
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
        EXPECT_EQ(texto(e.caixa), QString::fromUtf8(e.valor)) << e.caixa;
    EXPECT_EQ(janela->findChild<QDateEdit *>(QStringLiteral("Fune_Data"))->date(), QDate(2025, 6, 1));
    EXPECT_FALSE(janela->findChild<QCheckBox *>(QStringLiteral("Nenhuma"))->isChecked());
    // With the code given, focus goes to Nome.
    EXPECT_TRUE(janela->findChild<QLineEdit *>(QStringLiteral("Nome"))->hasFocus());
    EXPECT_EQ(bd->scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes")).toLongLong(), antes);

    // A new client is saved with no confirmation question, so no answer needs to be set.
    janela->Gravar();
    EXPECT_EQ(bd->scalar(QStringLiteral("SELECT Nome FROM Clientes WHERE Código = '0017'")).toString(),
              QStringLiteral("Rosa Maria Leite"));
    // The funeral code is stored inside Observs with the other funeral fields.
    EXPECT_TRUE(bd->scalar(QStringLiteral("SELECT Observs FROM Clientes WHERE Código = '0017'"))
                    .toString()
                    .contains(QStringLiteral("2025-009")));
}

TEST_F(NovoClienteJanela, unknownDateOfDeath_isKeptAsNoDate)
{
    // An 1800-01-01 date of death is taken as no date: Nenhuma is ticked and the date edit shows
    // the working date.
    janela->novoClienteCom(campos(QDate(1800, 1, 1)));
    EXPECT_TRUE(janela->findChild<QCheckBox *>(QStringLiteral("Nenhuma"))->isChecked());
    EXPECT_EQ(janela->findChild<QDateEdit *>(QStringLiteral("Fune_Data"))->date(), QDate(2025, 6, 10));
}

} // namespace
