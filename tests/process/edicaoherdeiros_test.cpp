// The heirs list as the operator edits it: contiguous, the next heir after the last, "Alterar"
// on exactly the row taken, the minors count.
#include "process/edicaoherdeiros.h"

#include <gtest/gtest.h>

namespace {

// Builds a grid row with relationship "Filhos", born 03-02-2001, and the remaining cells empty.
// The first test shows the minor flag in cell 2 as "S" and the date in cell 3 as dd-MM-yyyy.
CelulasHerdeiro h(const QString &nome, bool menor = false)
{
    return EdicaoHerdeiros::linhaDe(nome, QStringLiteral("Filhos"), menor, QDate(2001, 2, 3), {}, {}, {}, {}, {}, {});
}

// Cell 0 of each row is the heir's name.
QStringList nomes(const EdicaoHerdeiros &e)
{
    QStringList r;
    for (const auto &l : e.herdeiros())
        r << l[0];
    return r;
}

// Three heirs, of whom only "B" is a minor, so menores() starts at 1.
EdicaoHerdeiros comTres()
{
    EdicaoHerdeiros e;
    e.carregar({h(QStringLiteral("A")), h(QStringLiteral("B"), true), h(QStringLiteral("C"))});
    return e;
}

} // namespace

TEST(EdicaoHerdeiros, newHeirGoesAfterTheLast_andABlankNameIsRefused)
{
    EdicaoHerdeiros e = comTres();
    // linhaHerdeiro is one past the heir count: three heirs give 4, and four give 5.
    EXPECT_EQ(e.linhaHerdeiro(), 4);
    EXPECT_EQ(e.menores(), 1);
    // A name of only blanks is refused and nothing is added, as the names checked afterwards show.
    EXPECT_EQ(e.inserir(h(QStringLiteral("  "))), EdicaoHerdeiros::Resultado::NomeEmBranco);
    EXPECT_EQ(e.inserir(h(QStringLiteral("D"), true)), EdicaoHerdeiros::Resultado::Inserido);
    EXPECT_EQ(nomes(e), (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(e.linhaHerdeiro(), 5);
    EXPECT_EQ(e.menores(), 2);
    EXPECT_EQ(e.herdeiros()[3][2], "S");
    EXPECT_EQ(e.herdeiros()[3][3], "03-02-2001");
}

TEST(EdicaoHerdeiros, theGridGrowsWhenEveryRowIsTaken)
{
    EdicaoHerdeiros e;
    e.limpar();
    EXPECT_EQ(e.linhasGrelha(), EdicaoHerdeiros::LinhasEmBranco);
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(e.inserir(h(QString::number(i))), EdicaoHerdeiros::Resultado::Inserido) << i;
    EXPECT_EQ(e.quantos(), 30);
    // After 30 heirs the grid has 31 rows, so one blank row always stays below the last heir.
    EXPECT_EQ(e.linhasGrelha(), 31);
}

TEST(EdicaoHerdeiros, alterarReplacesExactlyTheRowTaken_andABlankRowEndsTheMode)
{
    EdicaoHerdeiros e = comTres();
    // Taking row 1 switches the button to "Alterar". The next inserir replaces that row in place
    // instead of adding one, and the button returns to "&Inserir".
    const auto tomada = e.tomar(1);
    ASSERT_TRUE(tomada);
    EXPECT_EQ((*tomada)[0], "B");
    EXPECT_EQ(e.legendaBotao(), "Alterar");
    CelulasHerdeiro nova = *tomada;
    nova[1] = QStringLiteral("Netos");
    EXPECT_EQ(e.inserir(nova), EdicaoHerdeiros::Resultado::Alterado);
    EXPECT_EQ(nomes(e), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(e.herdeiros()[1][1], "Netos");
    EXPECT_EQ(e.legendaBotao(), "&Inserir");
    EXPECT_EQ(e.linhaHerdeiro(), 4);

    // A click on a blank row below the heirs ends the change: the next heir is a new one.
    ASSERT_TRUE(e.tomar(0));
    // Row 10 holds no heir, so nothing is taken and the change mode ends.
    EXPECT_FALSE(e.tomar(10));
    EXPECT_FALSE(e.alterando());
    EXPECT_EQ(e.inserir(h(QStringLiteral("D"))), EdicaoHerdeiros::Resultado::Inserido);
    EXPECT_EQ(nomes(e), (QStringList{"A", "B", "C", "D"}));

    // Showing another process ends it too.
    ASSERT_TRUE(e.tomar(0));
    e.carregar({h(QStringLiteral("X"))});
    EXPECT_FALSE(e.alterando());
}

TEST(EdicaoHerdeiros, removingAHeirClosesTheGap_andABlankRowIsLeftAlone)
{
    EdicaoHerdeiros e = comTres();
    // Row 5 is blank, so removing it fails and the count stays 3. Removing "B" closes the gap and
    // drops the minors count to 0.
    EXPECT_FALSE(e.remover(5));
    EXPECT_EQ(e.quantos(), 3);
    EXPECT_TRUE(e.remover(1));
    EXPECT_EQ(nomes(e), (QStringList{"A", "C"}));
    EXPECT_EQ(e.menores(), 0);
    EXPECT_EQ(e.linhaHerdeiro(), 3);
    e.inserir(h(QStringLiteral("D")));
    EXPECT_EQ(nomes(e), (QStringList{"A", "C", "D"}));
}
