/*
 * Checks how a date box made by CriaData handles typing and keys. The first test is run once for
 * each typed case. Typing a valid date and pressing Tab stores the date and moves focus to the
 * next box. Anything else is refused: exactly one message holds the typed text, and both the old
 * date and the focus stay. ScriptedDialogs, put in use through UsarDialogs, records the messages,
 * and the tests read them back through mensagens(). The second test checks that Tab with nothing
 * typed, Shift+Tab, Escape, the Up arrow and Return keep their usual roles.
 */
#include "core/controlos.h"
#include "platform/scripteddialogs.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A date box between two text boxes, the date box focused, showing 01-01-2020.
struct JanelaData {
    QWidget w;
    QLineEdit *antes = new QLineEdit(&w);
    QDateEdit *data = CriaData(&w, QStringLiteral("Data"), QStringLiteral("dddd, dd 'de' MMMM 'de' yyyy"));
    QLineEdit *depois = new QLineEdit(&w);

    JanelaData()
    {
        auto *l = new QVBoxLayout(&w);
        l->addWidget(antes);
        l->addWidget(data);
        l->addWidget(depois);
        data->setDate(QDate(2020, 1, 1));
        w.show();
        w.activateWindow();
        // Focus and key events only reach the box once the window is active. This is EXPECT rather
        // than ASSERT because a constructor cannot return a fatal failure, so the test carries on
        // regardless.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        data->setFocus(Qt::TabFocusReason);
    }
};

struct CasoData {
    const char *digitado;
    QDate esperada; // invalid: refused with a message, the box keeps 01-01-2020 and the focus
};

class DataDigitada : public testing::TestWithParam<CasoData> {};

TEST_P(DataDigitada, tabStoresTheDateAndMovesOn_orRefusesWithAMessage)
{
    ScriptedDialogs d;
    UsarDialogs usar(d);
    JanelaData j;
    const CasoData &c = GetParam();
    QTest::keyClicks(j.data, QString::fromLatin1(c.digitado));
    QTest::keyClick(j.data, Qt::Key_Tab);
    // Lets events posted while Tab was handled run, so the date, focus and messages are final when
    // checked.
    QCoreApplication::processEvents();
    if (c.esperada.isValid()) {
        EXPECT_EQ(j.data->date(), c.esperada);
        EXPECT_TRUE(j.depois->hasFocus());
        EXPECT_TRUE(d.mensagens().empty());
    } else {
        EXPECT_EQ(j.data->date(), QDate(2020, 1, 1));
        EXPECT_TRUE(j.data->hasFocus());
        ASSERT_EQ(d.mensagens().size(), 1u);
        EXPECT_TRUE(d.mensagens().at(0).texto.contains(QString::fromLatin1(c.digitado)));
    }
}

// Eight plain digits are read as day, month and year, and "-", "/" or "." may separate one- or
// two-digit parts. 29022024 passes because 2024 is a leap year. 29022025 fails, and so does
// 31092025, because September has 30 days. "1509" has no year and "15-09-25" has only two year
// digits, so both are refused.
INSTANTIATE_TEST_SUITE_P(Controlos, DataDigitada,
                         testing::Values(CasoData{"15092025", QDate(2025, 9, 15)},
                                         CasoData{"15-09-2025", QDate(2025, 9, 15)},
                                         CasoData{"15/9/2025", QDate(2025, 9, 15)},
                                         CasoData{"1.2.1999", QDate(1999, 2, 1)},
                                         CasoData{"29022024", QDate(2024, 2, 29)},
                                         CasoData{"31092025", QDate()}, CasoData{"29022025", QDate()},
                                         CasoData{"1509", QDate()}, CasoData{"15-09-25", QDate()}));

TEST(Controlos, dateBox_tabLeavesUntyped_arrowsAndEscapeKeepTheirMeaning)
{
    ScriptedDialogs d;
    UsarDialogs usar(d);
    JanelaData j;
    QTest::keyClick(j.data, Qt::Key_Tab); // not walking day, month, year
    EXPECT_TRUE(j.depois->hasFocus());
    QTest::keyClick(j.depois, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(j.data->hasFocus());

    QTest::keyClicks(j.data, "3112");
    QTest::keyClick(j.data, Qt::Key_Escape); // the typing is dropped
    EXPECT_EQ(j.data->date(), QDate(2020, 1, 1));
    QTest::keyClick(j.data, Qt::Key_Up);
    // Only checks that Up still steps the date; the size of the step is left open.
    EXPECT_NE(j.data->date(), QDate(2020, 1, 1));

    // Resets the date that Up changed, so the next check starts again from 01-01-2020.
    j.data->setDate(QDate(2020, 1, 1));
    QTest::keyClicks(j.data, "02032021");
    QTest::keyClick(j.data, Qt::Key_Return); // Enter takes the date and stays
    EXPECT_EQ(j.data->date(), QDate(2021, 3, 2));
    EXPECT_TRUE(j.data->hasFocus());
    EXPECT_TRUE(d.mensagens().empty());
}

} // namespace
