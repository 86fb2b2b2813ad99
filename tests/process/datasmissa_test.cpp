// The mass dates after the funeral and the age beside the date of death, across month and year
// ends, and the filiation sentence.
#include "process/datasmissa.h"
#include "process/fichadefunto.h"
#include "process/filiacao.h"

#include <gtest/gtest.h>

namespace {

// Each seventh-day date is the funeral plus 7 calendar days, and each month date is the funeral
// plus 30. So 28-01-2011 gives 04-02-2011 and 27-02-2011, and 25-02-2012 counts 29 February,
// giving 03-03-2012.
TEST(DatasMissa, sevenAndThirtyCalendarDaysAcrossMonthAndYearEnds)
{
    struct Caso {
        QDate funeral, setimo, mes;
    };
    const Caso casos[] = {
        {{2011, 1, 28}, {2011, 2, 4}, {2011, 2, 27}},
        {{2011, 12, 28}, {2012, 1, 4}, {2012, 1, 27}},
        {{2012, 2, 25}, {2012, 3, 3}, {2012, 3, 26}}, // leap February
        {{2023, 2, 25}, {2023, 3, 4}, {2023, 3, 27}},
        {{2024, 12, 31}, {2025, 1, 7}, {2025, 1, 30}},
    };
    for (const Caso &c : casos) {
        const DatasMissa d = DatasMissa::doFuneral(c.funeral);
        // Streaming the funeral date names the failing case, because every case runs inside this
        // one test.
        EXPECT_EQ(d.setimoDia, c.setimo) << c.funeral.toString(u"dd-MM-yyyy").toStdString();
        EXPECT_EQ(d.mes, c.mes) << c.funeral.toString(u"dd-MM-yyyy").toStdString();
    }
}

// The age is the number of whole years completed on the date of death. 15-03-1950 to 10-03-2020
// gives 69, five days short of the birthday, and 15-03-2020 gives 70. A death before birth, or
// either date at 1800-01-01, gives "0".
TEST(TextoIdade, completedYearsOrZero)
{
    struct Caso {
        QDate nascimento, obito;
        const char *idade;
    };
    const Caso casos[] = {
        {{1950, 3, 15}, {2020, 3, 10}, "69"},
        {{1950, 3, 15}, {2020, 3, 15}, "70"},
        {{1950, 11, 20}, {2020, 3, 10}, "69"},
        {{1950, 12, 31}, {2021, 1, 1}, "70"},
        {{1950, 1, 1}, {2020, 12, 31}, "70"},
        {{1952, 2, 29}, {2021, 2, 28}, "69"}, // the birthday of 29 February falls on 28 February
        {{1952, 2, 29}, {2021, 2, 27}, "68"},
        {{2011, 5, 10}, {2011, 5, 1}, "0"},   // death before birth
        {{1950, 1, 1}, {1800, 1, 1}, "0"},    // date of death unknown
        {{1800, 1, 1}, {2020, 1, 1}, "0"},    // birth date not given
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TextoIdade(c.nascimento, c.obito), QString::fromLatin1(c.idade))
            << c.nascimento.toString(u"dd-MM-yyyy").toStdString() << " " << c.obito.toString(u"dd-MM-yyyy").toStdString();
}

// Each part is trimmed, then joined as text, blank, name, " filho de ", father, " e de ", mother.
// So empty text leaves one leading blank, and an empty name leaves two.
TEST(Filiacao, appendsTheSentenceTrimmingEachPart)
{
    EXPECT_EQ(Filiacao(QStringLiteral(" Dois filhos. "), QStringLiteral("Maria Silva "), QStringLiteral(" José "),
                       QStringLiteral("Rosa ")),
              QStringLiteral("Dois filhos. Maria Silva filho de José e de Rosa"));
    EXPECT_EQ(Filiacao({}, QStringLiteral("Maria"), QStringLiteral("José"), QStringLiteral("Rosa")),
              QStringLiteral(" Maria filho de José e de Rosa"));
    EXPECT_EQ(Filiacao({}, {}, QStringLiteral("José"), QStringLiteral("Rosa")), QStringLiteral("  filho de José e de Rosa"));
    // Passing the result back in trims its leading blank before the next sentence is appended.
    const QString uma = Filiacao({}, QStringLiteral("M"), QStringLiteral("P"), QStringLiteral("Q"));
    EXPECT_EQ(Filiacao(uma, QStringLiteral("M"), QStringLiteral("P"), QStringLiteral("Q")),
              QStringLiteral("M filho de P e de Q M filho de P e de Q"));
}

}
