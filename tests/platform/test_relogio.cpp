/*
 * Checks the swappable clock and the beep counter: a RelogioFixo installed with setRelogio answers
 * hoje and agora and moves by avancar, setRelogio(nullptr) goes back to the system time, and each
 * beep is counted and calls the observer that aoBeep installed.
 */
#include "platform/beep.h"
#include "platform/relogio.h"

#include <gtest/gtest.h>

namespace {

TEST(Relogio, fixedClock_givesTodayAndNow_andAdvancesAcrossMidnight)
{
    RelogioFixo fixo(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 30)));
    setRelogio(&fixo);
    EXPECT_EQ(relogio().hoje(), QDate(2024, 2, 29));
    // Leap year: 23:59:30 on 29 February plus 45 seconds is 00:00:15 on 1 March, so both agora and
    // hoje cross midnight.
    fixo.avancar(45);
    EXPECT_EQ(relogio().agora(), QDateTime(QDate(2024, 3, 1), QTime(0, 0, 15)));
    EXPECT_EQ(relogio().hoje(), QDate(2024, 3, 1));
    setRelogio(nullptr);

    const QDateTime antes = QDateTime::currentDateTime();
    const QDateTime agora = relogio().agora();
    EXPECT_LE(antes.secsTo(agora), 5);
    EXPECT_GE(antes.secsTo(agora), 0);
}

TEST(Beep, eachBeepCounted_andObserverCalled)
{
    zerarBeeps();
    int vistos = 0;
    auto anterior = aoBeep([&] { ++vistos; });
    beep();
    beep();
    EXPECT_EQ(beepsTocados(), 2);
    EXPECT_EQ(vistos, 2);
    aoBeep(anterior);
    beep();
    EXPECT_EQ(vistos, 2);
    EXPECT_EQ(beepsTocados(), 3);
    zerarBeeps();
    EXPECT_EQ(beepsTocados(), 0);
}

} // namespace
