/*
 * Checks ValorPorExtenso, which writes an amount in Portuguese words with a capital first letter,
 * and CentenasPorExtenso, which writes a number below a thousand in lower case. Amounts are first
 * rounded to whole cents. Large values use the long scale: mil, milhão, mil milhões, bilião.
 */
#include "core/extenso.h"

#include <gtest/gtest.h>

namespace {

struct CasoExtenso {
    // Amount in cents, turned into Dinheiro with deCentimos.
    qint64 centimos;
    const char *palavras;
};

// Lets googletest print a failing case as its cents instead of the struct's raw bytes.
void PrintTo(const CasoExtenso &c, std::ostream *os)
{
    *os << c.centimos << " cêntimos";
}

class ValorPorExtensoCasos : public testing::TestWithParam<CasoExtenso> {};

TEST_P(ValorPorExtensoCasos, writesTheAmountInWords)
{
    EXPECT_EQ(ValorPorExtenso(Dinheiro::deCentimos(GetParam().centimos)), QString::fromUtf8(GetParam().palavras));
}

// "Euro" and "cêntimo" are singular only for one, and " e " joins euros to cents. 100 gives "Cem"
// but 101 gives "Cento e um".
INSTANTIATE_TEST_SUITE_P(
    Pequenos, ValorPorExtensoCasos,
    testing::Values(CasoExtenso{0, "Zero"}, CasoExtenso{1, "Um cêntimo"}, CasoExtenso{50, "Cinquenta cêntimos"},
                    CasoExtenso{100, "Um euro"}, CasoExtenso{101, "Um euro e um cêntimo"},
                    CasoExtenso{150, "Um euro e cinquenta cêntimos"}, CasoExtenso{200, "Dois euros"},
                    CasoExtenso{1500, "Quinze euros"}, CasoExtenso{2100, "Vinte e um euros"},
                    CasoExtenso{9900, "Noventa e nove euros"}, CasoExtenso{10000, "Cem euros"},
                    CasoExtenso{10100, "Cento e um euros"}, CasoExtenso{11000, "Cento e dez euros"},
                    CasoExtenso{12100, "Cento e vinte e um euros"}, CasoExtenso{20000, "Duzentos euros"}));

// Example: 102000 cents is 1020 euros, and 20 is under one hundred, so the text is "Mil e vinte".
// 1350 euros has 350 after the thousands, so no " e " follows "Mil".
INSTANTIATE_TEST_SUITE_P(
    Milhares, ValorPorExtensoCasos,
    testing::Values(CasoExtenso{100000, "Mil euros"}, CasoExtenso{100100, "Mil e um euros"},
                    CasoExtenso{110000, "Mil e cem euros"},
                    // the thousands join what follows with " e " only before a last group under one
                    // hundred or a round hundred
                    CasoExtenso{123456, "Mil duzentos e trinta e quatro euros e cinquenta e seis cêntimos"},
                    CasoExtenso{102000, "Mil e vinte euros"}, CasoExtenso{120000, "Mil e duzentos euros"},
                    CasoExtenso{199900, "Mil novecentos e noventa e nove euros"},
                    CasoExtenso{135000, "Mil trezentos e cinquenta euros"},
                    CasoExtenso{110100, "Mil cento e um euros"},
                    CasoExtenso{190000, "Mil e novecentos euros"},
                    CasoExtenso{2350000, "Vinte e três mil e quinhentos euros"},
                    CasoExtenso{2351000, "Vinte e três mil quinhentos e dez euros"},
                    CasoExtenso{10100000, "Cento e um mil euros"},
                    CasoExtenso{200000, "Dois mil euros"}, CasoExtenso{200100, "Dois mil e um euros"},
                    CasoExtenso{2100000, "Vinte e um mil euros"}, CasoExtenso{10000000, "Cem mil euros"},
                    // " e " before the cents at every size
                    CasoExtenso{10000050, "Cem mil euros e cinquenta cêntimos"}));

// Exact millions take "de euros", as in 100000000 and 200000050. Once anything follows the
// millions "de" is dropped: 100000100 cents, 1.000.001 euros, is "Um milhão e um euros".
INSTANTIATE_TEST_SUITE_P(
    Milhoes, ValorPorExtensoCasos,
    testing::Values(CasoExtenso{100000000, "Um milhão de euros"},
                    CasoExtenso{200000050, "Dois milhões de euros e cinquenta cêntimos"},
                    CasoExtenso{100000100, "Um milhão e um euros"},
                    CasoExtenso{100100000, "Um milhão e mil euros"},
                    CasoExtenso{150000000, "Um milhão e quinhentos mil euros"},
                    CasoExtenso{123456789, "Um milhão duzentos e trinta e quatro mil quinhentos e sessenta e sete euros e oitenta e nove cêntimos"},
                    CasoExtenso{120010000, "Um milhão duzentos mil e cem euros"},
                    CasoExtenso{100020000, "Um milhão e duzentos euros"},
                    CasoExtenso{100010000, "Um milhão e cem euros"},
                    CasoExtenso{110000000, "Um milhão e cem mil euros"},
                    CasoExtenso{100002100, "Um milhão e vinte e um euros"},
                    CasoExtenso{230000000, "Dois milhões e trezentos mil euros"},
                    CasoExtenso{200100100, "Dois milhões mil e um euros"},
                    CasoExtenso{234500000, "Dois milhões trezentos e quarenta e cinco mil euros"},
                    CasoExtenso{99999999999, "Novecentos e noventa e nove milhões novecentos e noventa e nove mil novecentos e noventa e nove euros e noventa e nove cêntimos"}));

// Mil milhões is 10^9 euros and bilião 10^12, so 100000000000000 cents, 10^12 euros, is "Um
// bilião".
INSTANTIATE_TEST_SUITE_P(
    AlemDosMilMilhoes, ValorPorExtensoCasos,
    testing::Values(CasoExtenso{100000000000, "Mil milhões de euros"},
                    CasoExtenso{200100000100, "Dois mil e um milhões e um euros"},
                    CasoExtenso{100000000000000, "Um bilião de euros"},
                    CasoExtenso{300000200000000, "Três biliões e dois milhões de euros"}));

// A negative amount is "Menos" followed by the words for its absolute value in lower case.
INSTANTIATE_TEST_SUITE_P(
    Negativos, ValorPorExtensoCasos,
    testing::Values(CasoExtenso{-100, "Menos um euro"}, CasoExtenso{-1, "Menos um cêntimo"},
                    CasoExtenso{-123456, "Menos mil duzentos e trinta e quatro euros e cinquenta e seis cêntimos"}));

TEST(ValorPorExtenso, roundsToWholeCents)
{
    // 10050 ten-thousandths is 1,005 euros, which rounds up to 1,01.
    EXPECT_EQ(ValorPorExtenso(Dinheiro::deDezMilesimos(10050)), QStringLiteral("Um euro e um cêntimo"));
    // -49 ten-thousandths rounds to zero cents, and the result is "Zero" with no "Menos".
    EXPECT_EQ(ValorPorExtenso(Dinheiro::deDezMilesimos(-49)), QStringLiteral("Zero"));
}

TEST(CentenasPorExtenso, writesZeroToNineHundredNinetyNine)
{
    // 0 gives empty text, since zero adds no words, and 1000 also gives empty text.
    const std::pair<int, const char *> casos[] = {
        {0, ""}, {1, "um"}, {10, "dez"}, {16, "dezasseis"}, {21, "vinte e um"}, {100, "cem"},
        {101, "cento e um"}, {110, "cento e dez"}, {115, "cento e quinze"}, {120, "cento e vinte"},
        {121, "cento e vinte e um"}, {200, "duzentos"}, {999, "novecentos e noventa e nove"}, {1000, ""},
    };
    for (const auto &[n, palavras] : casos)
        EXPECT_EQ(CentenasPorExtenso(n), QString::fromUtf8(palavras)) << n;
}

}
