/*
 * Checks the program's end path. Hooks registered by name with AppExit::aoTerminar run newest
 * first when terminar is called; registering under a used name replaces the earlier hook, esquecer
 * removes one, and a throwing hook does not stop the rest. The fixture installs a RecordingAppExit
 * through setAppExit. It records the code and throws ProgramaTerminado, so control never returns
 * past terminar. A death test runs the real end in a child process.
 */
#include "platform/appexit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <cstdio>
#include <stdexcept>

namespace {

// Installs a recording end for one test and forgets the hooks it registered.
class AppExitTest : public ::testing::Test {
protected:
    // Every test in the fixture ends through m_fim instead of the real process exit.
    void SetUp() override { setAppExit(&m_fim); }
    void TearDown() override
    {
        // Restores the default end and forgets each hook name the tests use. Hooks are registered
        // through static calls, so without this they would stay registered and run in a later
        // test's terminar.
        setAppExit(nullptr);
        for (const char *n : {"bases", "ficheiros", "lock", "falha"})
            AppExit::esquecer(n);
    }
    RecordingAppExit m_fim;
};

TEST_F(AppExitTest, terminar_runsHooksNewestFirst_thenEnds_andNothingAfterRuns)
{
    QStringList ordem;
    AppExit::aoTerminar("bases", [&] { ordem << "bases"; });
    AppExit::aoTerminar("ficheiros", [&] { ordem << "ficheiros"; });
    bool depois = false;
    try {
        // terminar throws ProgramaTerminado carrying the code, so the assignment after it must not
        // run.
        appExit().terminar(3);
        depois = true;
    } catch (const ProgramaTerminado &e) {
        EXPECT_EQ(e.codigo(), 3);
    }
    EXPECT_FALSE(depois);
    EXPECT_TRUE(m_fim.terminou());
    EXPECT_EQ(m_fim.codigo(), 3);
    // "ficheiros" was registered second and so runs first.
    EXPECT_EQ(ordem, (QStringList{"ficheiros", "bases"}));
}

TEST_F(AppExitTest, sameName_replacesHook_andForgottenHookDoesNotRun)
{
    int primeiro = 0, segundo = 0, esquecido = 0;
    AppExit::aoTerminar("bases", [&] { ++primeiro; });
    AppExit::aoTerminar("bases", [&] { ++segundo; });
    AppExit::aoTerminar("lock", [&] { ++esquecido; });
    AppExit::esquecer("lock");
    // Called with no argument, the code is 0, as the last check shows.
    EXPECT_THROW(appExit().terminar(), ProgramaTerminado);
    EXPECT_EQ(primeiro, 0);
    EXPECT_EQ(segundo, 1);
    EXPECT_EQ(esquecido, 0);
    EXPECT_EQ(m_fim.codigo(), 0);
}

TEST_F(AppExitTest, failingHook_doesNotStopOtherHooksNorTheEnd)
{
    bool bases = false;
    AppExit::aoTerminar("bases", [&] { bases = true; });
    // Registered last, this hook runs first. Its exception must be absorbed so that "bases" still
    // runs and the end happens exactly once.
    AppExit::aoTerminar("falha", [] { throw std::runtime_error("disco"); });
    EXPECT_THROW(appExit().terminar(1), ProgramaTerminado);
    EXPECT_TRUE(bases);
    EXPECT_EQ(m_fim.vezes(), 1);
}

TEST(RecordingAppExitSemExcecao, recordsAndReturns)
{
    // Built with false, the recording end returns instead of throwing, so it can be called twice.
    // It counts the calls and keeps the latest code: 2 calls, code 5.
    RecordingAppExit fim(false);
    fim.terminar(2);
    fim.terminar(5);
    EXPECT_EQ(fim.vezes(), 2);
    EXPECT_EQ(fim.codigo(), 5);
}

// A window that writes "closeEvent" to stderr when it is closed, so the death test can see a
// closing event in the child's output.
class JanelaQueAvisa : public QWidget {
protected:
    void closeEvent(QCloseEvent *e) override
    {
        std::fputs("closeEvent\n", stderr);
        QWidget::closeEvent(e);
    }
};

// The real end, in a child process: hooks run, the code is the exit status, no window gets its
// closing event and nothing after terminar() runs.
TEST(ProcessExitDeathTest, endsAtOnce_afterHooks_withoutClosingEvents)
{
    // The "threadsafe" style runs the child as a fresh execution of the test binary instead of a
    // bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern requires stderr to end with the hook's line. So a "depois" or "closeEvent"
    // written after the hook fails the test, and the exit status must be the 7 given.
    EXPECT_EXIT(
        {
            JanelaQueAvisa janela;
            janela.show();
            AppExit::aoTerminar("bases", [] { std::fputs("bases fechadas\n", stderr); });
            appExit().terminar(7);
            std::fputs("depois\n", stderr);
        },
        ::testing::ExitedWithCode(7), "bases fechadas\n$");
}

} // namespace
