/*
 * Checks Dinheiro, which keeps an amount as a whole number of ten-thousandths of a euro. The tests
 * cover parsing typed text with either decimal mark, formatting to two decimals with a comma and
 * dot-grouped thousands, converting database variants, and summing without floating-point drift.
 */
#include "core/dinheiro.h"

#include <gtest/gtest.h>

namespace {

struct CasoLeitura {
    const char *texto;
    // Expected value in ten-thousandths, or nullopt when the text must be refused.
    std::optional<qint64> dezMilesimos;
};

class DinheiroLeitura : public testing::TestWithParam<CasoLeitura> {};

TEST_P(DinheiroLeitura, readsTypedAmounts)
{
    const auto lido = Dinheiro::le(QString::fromUtf8(GetParam().texto));
    ASSERT_EQ(lido.has_value(), GetParam().dezMilesimos.has_value());
    if (lido) {
        EXPECT_EQ(lido->dezMilesimos(), *GetParam().dezMilesimos);
    }
}

// A single mark is decimal whatever it is. With two kinds, the last one is decimal and the other
// groups thousands, and one repeated mark only groups. Digits past the fourth decimal round half
// up: 0,00005 gives 1.
INSTANTIATE_TEST_SUITE_P(
    Marcas, DinheiroLeitura,
    testing::Values(CasoLeitura{"0,5", 5000}, CasoLeitura{"0.5", 5000}, CasoLeitura{"1500,50", 15005000},
                    CasoLeitura{"1.500,50", 15005000}, CasoLeitura{"1,500.50", 15005000},
                    CasoLeitura{"1.500", 15000}, CasoLeitura{"1,500", 15000},       // one mark: decimal
                    CasoLeitura{"1.500.000", 15000000000}, CasoLeitura{"1.234.567,8", 12345678000},
                    CasoLeitura{" -12,34 ", -123400}, CasoLeitura{"+7", 70000}, CasoLeitura{",25", 2500},
                    CasoLeitura{"3,", 30000}, CasoLeitura{"0,00005", 1}, CasoLeitura{"0,00004", 0},
                    CasoLeitura{"1,2345", 12345}));

// Refused: text with no digits, a currency sign, more than one decimal mark, groups not of three
// digits, inner blanks, and values too large for a qint64 of ten-thousandths.
INSTANTIATE_TEST_SUITE_P(
    Recusas, DinheiroLeitura,
    testing::Values(CasoLeitura{"", std::nullopt}, CasoLeitura{"  ", std::nullopt}, CasoLeitura{"-", std::nullopt},
                    CasoLeitura{",", std::nullopt}, CasoLeitura{"abc", std::nullopt}, CasoLeitura{"12 €", std::nullopt},
                    CasoLeitura{"1,5,0", std::nullopt}, CasoLeitura{"1.5,0", std::nullopt},
                    CasoLeitura{"1.000,5,0", std::nullopt}, CasoLeitura{"12.34.56", std::nullopt},
                    CasoLeitura{"1 500", std::nullopt}, CasoLeitura{"99999999999999999999", std::nullopt}));

TEST(Dinheiro, formatsPortugueseStyle)
{
    // Rounding to cents goes half away from zero: -50 gives -0,01, while -49 rounds to zero and
    // prints with no minus. 9999950 rounds up into a new thousands group.
    const std::pair<qint64, const char *> casos[] = {
        {0, "0,00"}, {5000, "0,50"}, {12345600, "1.234,56"}, {-12345600, "-1.234,56"},
        {12345678900000, "1.234.567.890,00"}, {1234567, "123,46"}, {1234549, "123,45"},
        {-50, "-0,01"}, {-49, "0,00"}, {9999950, "1.000,00"},
    };
    for (const auto &[valor, texto] : casos)
        EXPECT_EQ(Dinheiro::deDezMilesimos(valor).formata(), QString::fromUtf8(texto)) << valor;
}

TEST(Dinheiro, readsDatabaseValues)
{
    EXPECT_EQ(Dinheiro::deVariant(QVariant(1234.56))->dezMilesimos(), 12345600);
    // 0.1 + 0.2 is not exactly 0.3 as a double, but rounding to ten-thousandths gives 3000.
    EXPECT_EQ(Dinheiro::deVariant(QVariant(0.1 + 0.2))->dezMilesimos(), 3000);
    EXPECT_EQ(Dinheiro::deVariant(QVariant(qint64(-15)))->dezMilesimos(), -150000);
    EXPECT_EQ(Dinheiro::deVariant(QVariant(QStringLiteral("1234.5")))->dezMilesimos(), 12345000);
    EXPECT_FALSE(Dinheiro::deVariant(QVariant()).has_value());
    // A null double variant is refused just like an invalid one.
    EXPECT_FALSE(Dinheiro::deVariant(QVariant(QMetaType::fromType<double>())).has_value());
    EXPECT_FALSE(Dinheiro::deVariant(QVariant(qQNaN())).has_value());
    EXPECT_FALSE(Dinheiro::deVariant(QVariant(QStringLiteral("n/d"))).has_value());
}

TEST(Dinheiro, sumsExactly)
{
    Dinheiro total;
    // Ten additions of 0,1 reach exactly one euro because each adds 1000 units.
    for (int i = 0; i < 10; ++i)
        total += *Dinheiro::le(u"0,1");
    EXPECT_EQ(total, Dinheiro::deEuros(1));
    EXPECT_EQ((Dinheiro::deCentimos(150) - Dinheiro::deEuros(2)).formata(), QStringLiteral("-0,50"));
}

}
