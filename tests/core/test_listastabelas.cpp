#include "core/listastabelas.h"
#include "support/pastaprograma.h"

namespace {

struct TabelasTeste : ::testing::Test {
    PastaPrograma pasta;
    std::unique_ptr<Database> bd = Database::open(pasta.ficheiro(QStringLiteral("Kalmero.db")));

    qint64 inserir(int tipo, const QString &designacao)
    {
        bd->exec(QStringLiteral("INSERT INTO Tabelas (Tipo, Designação) VALUES (?, ?)"), {tipo, designacao});
        return bd->lastInsertRowid();
    }
    int contar(const QString &designacao)
    {
        return bd->scalar(QStringLiteral("SELECT COUNT(*) FROM Tabelas WHERE Tipo = 14 AND Designação = ?"), {designacao}).toInt();
    }
};

} // namespace

TEST_F(TabelasTeste, aKindsListIsEveryRowOfThatKindInItemOrder)
{
    const qint64 a = inserir(35, QStringLiteral("Cemitério de Darque"));
    inserir(31, QStringLiteral("Enfarte"));
    const qint64 b = inserir(35, QStringLiteral("Cemitério da Areosa"));
    const auto lista = ListaTipo(*bd, 35);
    ASSERT_GE(lista.size(), 2);
    EXPECT_EQ(lista[lista.size() - 2].item, a);
    EXPECT_EQ(lista.last().item, b); // added last, listed last, past a row of another kind
    EXPECT_EQ(DesignacaoItem(*bd, b), "Cemitério da Areosa");
    EXPECT_TRUE(DesignacaoItem(*bd, 999999).isEmpty());
}

TEST_F(TabelasTeste, registeringPostalTexts)
{
    EXPECT_EQ(RegistaCodigoPostal(*bd, QStringLiteral("   ")), 0);
    EXPECT_EQ(contar(QStringLiteral("   ")), 0);

    const qint64 item = RegistaCodigoPostal(*bd, QStringLiteral("4900-281 Viana do Castelo "));
    EXPECT_GT(item, 0);
    EXPECT_EQ(bd->scalar(QStringLiteral("SELECT Valor FROM Tabelas WHERE Item = ?"), {item}).toInt(), 4900);
    EXPECT_EQ(DesignacaoItem(*bd, item), "4900-281 Viana do Castelo "); // trailing blank kept
    // Present in any letter case: not added again, the row found is given.
    EXPECT_EQ(RegistaCodigoPostal(*bd, QStringLiteral("4900-281 VIANA DO CASTELO ")), item);

    const qint64 localidade = RegistaCodigoPostal(*bd, QStringLiteral("Meadela"));
    EXPECT_GT(localidade, item);
    EXPECT_EQ(bd->scalar(QStringLiteral("SELECT Valor FROM Tabelas WHERE Item = ?"), {localidade}).toInt(), 0);

    // A cemetery of the same name is another list: the postal list still gets its entry.
    inserir(35, QStringLiteral("Darque"));
    EXPECT_GT(RegistaCodigoPostal(*bd, QStringLiteral("Darque")), 0);
    EXPECT_EQ(contar(QStringLiteral("Darque")), 1);
    // A typed apostrophe is part of the text.
    EXPECT_GT(RegistaCodigoPostal(*bd, QStringLiteral("Sant'Ana")), 0);
    EXPECT_EQ(contar(QStringLiteral("Sant'Ana")), 1);
}

TEST_F(TabelasTeste, findsAUserByName_withCodeAccessAndRights)
{
    inserir(35, QStringLiteral("Rui Pinto")); // an earlier row of another kind does not shadow the user
    bd->exec(QStringLiteral("INSERT INTO Tabelas (Tipo, Designação, Valor, valor2, valor3) VALUES (11, 'Rui Pinto', 4321, '1111111110', NULL)"));
    bd->exec(QStringLiteral("INSERT INTO Tabelas (Tipo, Designação, Valor, valor2, valor3) VALUES (11, 'Ana Sá', NULL, NULL, '010000000000000000000000')"));
    const auto rui = ProcuraUtilizador(*bd, QStringLiteral("rui pinto"));
    ASSERT_TRUE(rui);
    EXPECT_EQ(rui->codigo, "4321");
    EXPECT_FALSE(rui->temAcesso()); // character 10 is "0"
    EXPECT_TRUE(rui->direitos.isNull());
    const auto ana = ProcuraUtilizador(*bd, QStringLiteral("Ana Sá"));
    ASSERT_TRUE(ana);
    EXPECT_TRUE(ana->codigo.isEmpty());
    EXPECT_TRUE(ana->temAcesso());
    EXPECT_FALSE(ProcuraUtilizador(*bd, QStringLiteral("Ninguém")));
}
