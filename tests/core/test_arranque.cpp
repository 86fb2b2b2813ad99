/*
 * Tests the program's start-up from a prepared program folder through the login window to either
 * the main window or a `ProgramaTerminado` ending. `SetUp` stores a supervisor code in the config
 * database and writes the agency file. Each test then calls `IniciarPrograma` on that folder. When
 * a test drives the modal login window, it first queues a zero-delay timer with `noAcesso`,
 * because the login's own modal loop is what runs the callback. The cases cover a supervisor
 * login, leaving from the login, a second copy while another holds the instance lock, and a
 * missing database.
 */
#include "core/arranque.h"
#include "core/base.h"
#include "core/basesdados.h"
#include "core/programa.h"
#include "core/supervisor.h"
#include "platform/cp1252.h"
#include "support/pastaprograma.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QLockFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

const QString CodigoSupervisor = QStringLiteral("246810");

class Arranque : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The installation's own supervisor code, as the initialisation program sets it.
        auto bd = Database::open(pasta.ficheiro(FicheiroBD::Config));
        Supervisor::gravarCodigo(*bd, CodigoSupervisor);
        bd->close();
        QFile f(pasta.ficheiro(FicheiroBD::Agencia));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Two CRLF-ended lines encoded as CP1252; the first line's name is what the caption check
        // in the first test expects to find.
        f.write(Cp1252::codifica(QStringLiteral("Funerária Modelo\r\nmodelo\r\n")));
    }

    // Acts on the login window once it is shown modally.
    static void noAcesso(std::function<void(QDialog *)> accao)
    {
        // A zero-delay timer fires when the event loop next runs, which is the login dialog's
        // modal loop, so the active modal widget is the login. An ASSERT inside the lambda only
        // returns from the lambda.
        QTimer::singleShot(0, [accao] {
            auto *acesso = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(acesso, nullptr);
            ASSERT_EQ(acesso->objectName(), "Acesso");
            accao(acesso);
        });
    }

    static void entrarComoSupervisor(QDialog *acesso)
    {
        // Index 0 is the entry that yields the "[Supervisor]" operator name checked below;
        // `Comando(1)` confirms, while `Comando(0)` leaves, as the second test shows.
        acesso->findChild<QComboBox *>("Utilizador")->setCurrentIndex(0);
        QTest::keyClicks(acesso->findChild<QLineEdit *>("Código"), CodigoSupervisor);
        QTest::mouseClick(acesso->findChild<QPushButton *>("Comando(1)"), Qt::LeftButton);
    }

    PastaPrograma pasta;
};

TEST_F(Arranque, supervisorLogin_opensTheMainWindow_withVersionAndAgencyInItsCaption)
{
    noAcesso(entrarComoSupervisor);
    const std::unique_ptr<Base> base = IniciarPrograma(pasta.dir.path());

    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->windowTitle(),
              "TALV 64 - Versão: 5.30 / B 2011 - Orvessa - Funerária Modelo" + QString(24, QLatin1Char(' ')));
    EXPECT_TRUE(base->isVisible());
    EXPECT_TRUE(base->isMaximized());
    EXPECT_EQ(programa().NomeOperador, "[Supervisor]");
    EXPECT_EQ(programa().FormatoMoeda, "#,###,###,##0.00");
    EXPECT_TRUE(programa().bd.BDComum && programa().bd.RsDefuntos);
    // `terminou()` false means the exit hook was never called.
    EXPECT_FALSE(pasta.saida.terminou());
}

TEST_F(Arranque, loginLeftWithSair_endsWithoutTheMainWindow_databasesClosed)
{
    noAcesso([](QDialog *acesso) { QTest::mouseClick(acesso->findChild<QPushButton *>("Comando(0)"), Qt::LeftButton); });
    EXPECT_THROW(IniciarPrograma(pasta.dir.path()), ProgramaTerminado);
    EXPECT_TRUE(pasta.saida.terminou());
    EXPECT_FALSE(programa().bd.BDComum);
    EXPECT_EQ(Base::actual(), nullptr);
}

TEST_F(Arranque, secondCopy_showsTheLoginThenRefuses)
{
    // This lock stands for an already running copy; `tryLock(0)` returns at once instead of
    // waiting.
    QLockFile primeira(Base::ficheiroInstancia(pasta.dir.path()));
    ASSERT_TRUE(primeira.tryLock(0));
    bool viuAcesso = false;
    noAcesso([&](QDialog *acesso) {
        viuAcesso = true;
        entrarComoSupervisor(acesso);
    });
    EXPECT_THROW(IniciarPrograma(pasta.dir.path()), ProgramaTerminado);
    EXPECT_TRUE(viuAcesso);
    ASSERT_FALSE(pasta.dialogos.mensagens().empty());
    // `back()` is used because the refusal comes after the login, so it is the last message shown.
    EXPECT_EQ(pasta.dialogos.mensagens().back().texto, "O TALV já está a ser executado na memória.");
    EXPECT_FALSE(programa().bd.BDComum);
}

TEST_F(Arranque, missingDatabase_endsBeforeTheLogin)
{
    // No login script is queued here: with one database gone, start-up must end before any modal
    // window, which the last check confirms.
    QFile::remove(pasta.ficheiro(FicheiroBD::Funeraria));
    EXPECT_THROW(IniciarPrograma(pasta.dir.path()), ProgramaTerminado);
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
    EXPECT_TRUE(pasta.dialogos.mensagens()[0].texto.startsWith("Erro: Módulo_Geral / Abertura das Base de dados"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
