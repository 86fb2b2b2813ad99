/*
 * Checks that IdadeCompleta counts completed years, and gives no age when the result would be
 * negative, a date is invalid, or a date falls outside the range it accepts.
 */
#include "core/idade.h"

#include <gtest/gtest.h>

namespace {

struct CasoIdade {
    QDate nascimento;
    QDate em;
    std::optional<int> idade;
};

TEST(IdadeCompleta, countsCompletedYears)
{
    // A 29 February birthday counts on 28 February in a common year: 2001-02-28 gives 1. In a leap
    // year it waits for the 29th: 2004-02-28 gives 3 and 2004-02-29 gives 4.
    const CasoIdade casos[] = {
        {QDate(1940, 3, 15), QDate(2020, 3, 15), 80},   // on the 80th birthday
        {QDate(1940, 3, 15), QDate(2020, 3, 14), 79},
        {QDate(1940, 3, 15), QDate(2020, 12, 31), 80},
        {QDate(2020, 5, 1), QDate(2020, 5, 1), 0},
        {QDate(2000, 2, 29), QDate(2001, 2, 28), 1},    // common year: 28 February
        {QDate(2000, 2, 29), QDate(2001, 2, 27), 0},
        {QDate(2000, 2, 29), QDate(2004, 2, 28), 3},    // leap year: 29 February
        {QDate(2000, 2, 29), QDate(2004, 2, 29), 4},
        {QDate(1999, 3, 1), QDate(2000, 2, 29), 0},
        {QDate(2020, 5, 2), QDate(2020, 5, 1), std::nullopt}, // never negative
        {QDate(1800, 1, 1), QDate(2020, 5, 1), std::nullopt}, // unknown birth
        {QDate(1950, 1, 1), QDate(1800, 1, 1), std::nullopt}, // unknown death
        {QDate(), QDate(2020, 5, 1), std::nullopt},
        {QDate(1950, 1, 1), QDate(), std::nullopt},
    };
    // Both dates go into the failure text, so a failing row can be found.
    for (const auto &c : casos)
        EXPECT_EQ(IdadeCompleta(c.nascimento, c.em), c.idade)
            << c.nascimento.toString(u"dd-MM-yyyy").toStdString() << " " << c.em.toString(u"dd-MM-yyyy").toStdString();
}

}
