// The client account read from `cl_contas`: order, running balance, totals exact to the cent,
// the filter boxes, Null amounts and numbers, and the settlement pictures.
#include "process/contacliente.h"
#include "support/pastaprograma.h"

#include "platform/recordset.h"

namespace {

// The Comum database gets C1 rows out of date order, with amounts such as 0.1 and 0.2 that drift
// when summed as doubles. Another client and one code with an apostrophe are added too.
struct Conta : ::testing::Test {
    PastaPrograma pasta;
    std::unique_ptr<Database> bd = Database::open(pasta.ficheiro(FicheiroBD::Comum));

    Conta()
    {
        // Out of order on purpose; amounts that drift as doubles (0.1 + 0.2).
        bd->execScript(QStringLiteral(
            "INSERT INTO cl_contas (cliente, tipo, data, número, descrição, débito, crédito, Liquidação) VALUES"
            " ('C1', 'FA', '2025-01-10 00:00:00', 100, 'Fatura', 100.1, NULL, 2),"
            " ('C1', 'RE', '2025-01-15 00:00:00', NULL, 'Recibo', NULL, 50, 2),"
            " ('C1', 'OR', '2025-01-16 00:00:00', 31, 'Orçamento', 999, NULL, 0),"
            " ('C1', 'NC', '2025-01-20 00:00:00', 7, 'Nota de crédito', 0, 0.2, 0),"
            " ('C1', 'ND', '2025-01-05 00:00:00', 3, 'Nota de débito', 0.1, NULL, 1),"
            " ('C1', 'FM', '2025-01-20 00:00:00', 8, 'Fatura manual', 0.2, 0, 7),"
            " ('C2', 'FA', '2025-01-01 00:00:00', 1, 'Outro cliente', 5, 0, 0),"
            " ('O''Neil', 'VD', '2025-02-01 00:00:00', 9, 'Apóstrofo', 1234567.891, 0, 0);"));
    }

    // abrir builds the cursor for one client and filter; ContaCliente::ler then reads it into
    // lines and totals.
    ContaCliente ler(const QString &cliente, FiltroConta filtro = {})
    {
        auto rs = ContaCliente::abrir(*bd, cliente, filtro);
        return ContaCliente::ler(*rs);
    }
};

TEST_F(Conta, linesInDateOrder_withRunningBalanceAndExactTotals)
{
    // The OR line (999) is absent from the reading, and so is C2.
    const ContaCliente c = ler(QStringLiteral("C1"));
    ASSERT_EQ(c.erro(), 0);
    // Balance is credit minus debit, carried down: -0,10, then -100,20, +50 gives -50,20, +0,20
    // gives -50,00, and -0,20 gives -50,20. A Null number shows empty and a Null debit shows 0,00.
    // The two lines of 20-01 keep insertion order.
    const QStringList esperadas[] = {
        {"05-01-2025", "Nota de débito", "3", "0,10", "0,00", "-0,10"},
        {"10-01-2025", "Fatura", "100", "100,10", "0,00", "-100,20"},
        {"15-01-2025", "Recibo", "", "0,00", "50,00", "-50,20"}, // Null number and debit
        {"20-01-2025", "Nota de crédito", "7", "0,00", "0,20", "-50,00"},
        {"20-01-2025", "Fatura manual", "8", "0,20", "0,00", "-50,20"}, // same day: by id
    };
    ASSERT_EQ(c.movimentos().size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(c.movimentos()[i].celulas(), esperadas[i]) << i;
    // Debits 0,10 + 100,10 + 0,20 = 100,40, compared in exact cents.
    EXPECT_EQ(c.totalDebito(), Dinheiro::deCentimos(10040));
    EXPECT_EQ(c.totalCredito(), Dinheiro::deCentimos(5020));
    EXPECT_EQ(c.saldo(), Dinheiro::deCentimos(-5020));
    EXPECT_EQ(ContaCliente::formata(c.saldo()), QStringLiteral("-50,20"));
}

TEST_F(Conta, settlementPicture_onlyForInvoicesAndDebitNotes_withAKnownState)
{
    const ContaCliente c = ler(QStringLiteral("C1"));
    ASSERT_EQ(c.movimentos().size(), 5);
    // The picture index follows Liquidação, but only for FA and ND. FM's value 7 has no picture.
    EXPECT_EQ(c.movimentos()[0].visto, 1);  // ND, settled partly
    EXPECT_EQ(c.movimentos()[1].visto, 2);  // FA
    EXPECT_EQ(c.movimentos()[2].visto, -1); // RE never has one
    EXPECT_EQ(c.movimentos()[3].visto, -1); // NC neither
    EXPECT_EQ(c.movimentos()[4].visto, -1); // FM with an unknown state
    // Indexes 0 to 2 have a picture; 3 has none.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(ContaCliente::imagemVisto(i).isNull());
    EXPECT_NE(ContaCliente::imagemVisto(0), ContaCliente::imagemVisto(2));
    EXPECT_TRUE(ContaCliente::imagemVisto(3).isNull());
}

TEST_F(Conta, filterBoxes_chooseDebitsCreditsOrAll)
{
    const struct {
        FiltroConta filtro;
        QStringList numeros;
        QString saldo;
    } casos[] = {
        {{true, true}, {"3", "100", "", "7", "8"}, "-50,20"},
        {{false, false}, {"3", "100", "", "7", "8"}, "-50,20"},
        {{true, false}, {"3", "100", "8"}, "-100,40"}, // debits only: the balance falls
        {{false, true}, {"", "7"}, "50,20"},
    };
    for (const auto &caso : casos) {
        const ContaCliente c = ler(QStringLiteral("C1"), caso.filtro);
        QStringList numeros;
        for (const MovimentoConta &m : c.movimentos())
            numeros << m.numero;
        EXPECT_EQ(numeros, caso.numeros) << caso.filtro.verDebitos << caso.filtro.verCreditos;
        EXPECT_EQ(ContaCliente::formata(c.saldo()), caso.saldo);
        // The last line's running balance equals the account balance under every filter.
        EXPECT_EQ(ContaCliente::formata(c.movimentos().last().saldo), caso.saldo);
    }
}

TEST_F(Conta, codeIsBound_apostropheAndUnknownClient)
{
    const ContaCliente c = ler(QStringLiteral("O'Neil"));
    ASSERT_EQ(c.movimentos().size(), 1);
    // 1234567.891 shows with dot thousands and two decimals, 1.234.567,89.
    EXPECT_EQ(c.movimentos()[0].celulas()[3], QStringLiteral("1.234.567,89"));

    // Quotes and OR in the client text match no client and return no error, so the code is matched
    // as a plain value.
    const ContaCliente vazia = ler(QStringLiteral("nenhum' OR '1'='1"));
    EXPECT_TRUE(vazia.movimentos().isEmpty());
    EXPECT_EQ(vazia.erro(), 0);
    EXPECT_EQ(ContaCliente::formata(vazia.totalDebito()), QStringLiteral("0,00"));
    EXPECT_EQ(ContaCliente::formata(vazia.saldo()), QStringLiteral("0,00"));
}

// documento keeps a positive whole number and otherwise takes the oldest line's number ("0", "0,5"
// and "abc" all give "3"). It gives "" when that number is Null. With no lines, the text given is
// returned as it stands.
TEST_F(Conta, documento_takesTheOldestNumberOnlyWhenItHoldsNone)
{
    const ContaCliente c = ler(QStringLiteral("C1"));
    const ContaCliente recibo = ler(QStringLiteral("C1"), {false, true}); // oldest has a Null number
    const ContaCliente vazia = ler(QStringLiteral("C9"));
    const struct {
        const ContaCliente &conta;
        QString antes, depois;
    } casos[] = {
        {c, "", "3"}, {c, "0", "3"}, {c, "0,5", "3"}, {c, "abc", "3"}, {c, "125", "125"}, {c, "1", "1"},
        {recibo, "", ""}, {vazia, "", ""}, {vazia, "0", "0"},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(caso.conta.documento(caso.antes), caso.depois) << caso.antes.toStdString();
}

} // namespace
