/*
 * These tests cover the login window Acesso over a program folder with a fixed clock and the
 * supervisor code written into the installation's configuration. Users are kind-11 rows of the
 * shared lookup table: Valor is the user's code, valor2 a string of flags, and valor3 the
 * permissions copied into the operator context. entrar chooses an entry in the Utilizador list,
 * where index 0 is the supervisor, types the code and presses Comando(1). The tests check the
 * messages recorded by the fake dialogs, the tag property, entrou(), and the operator name,
 * permissions and working date held by programa().
 */
#include "core/acesso.h"
#include "core/modulogeral.h"
#include "core/supervisor.h"
#include "platform/beep.h"
#include "platform/relogio.h"
#include "support/pastaprograma.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// Twenty-four ones. It is used both as a user's full permission string and as the permissions the
// supervisor is expected to get.
const QString Todos = QStringLiteral("111111111111111111111111");
const QString TituloAcesso = QStringLiteral("Acesso ao Kalmero");
const QVariant Nulo; // stored as Null

// A program folder with its databases open, the installation's supervisor code 246810 and a
// fixed "today".
struct AcessoTeste : ::testing::Test {
    PastaPrograma pasta;
    RelogioFixo relogioFixo{QDateTime(QDate(2026, 3, 16), QTime(9, 30))};

    // The clock is installed before the databases open, so "today" is fixed for everything the
    // window reads. The funeral home's name is padded to 40 characters, and the label is expected
    // to show it trimmed.
    AcessoTeste()
    {
        setRelogio(&relogioFixo);
        AbreBasesDados(1);
        Supervisor::gravarCodigo(*programa().bd.BDConfig, QStringLiteral("246810"));
        programa().NomeFunerária = QStringLiteral("Funerária Vilaça").leftJustified(40);
        zerarBeeps();
    }
    // The real clock is restored for the tests that follow.
    ~AcessoTeste() override { setRelogio(nullptr); }

    // The values are bound as parameters, so a null QVariant is stored as NULL and a number as a
    // number.
    void utilizador(const QString &nome, const QVariant &valor, const QVariant &valor2, const QVariant &valor3)
    {
        programa().bd.BDComum->exec(
            QStringLiteral("INSERT INTO Tabelas (Tipo, Designação, Valor, valor2, valor3) VALUES (11, ?, ?, ?, ?)"),
            {nome, valor, valor2, valor3});
    }

    // A missing control records a non-fatal failure and returns null.
    template <typename T>
    static T *controlo(Acesso &a, const char *nome)
    {
        T *c = a.findChild<T *>(QString::fromUtf8(nome));
        if (!c)
            ADD_FAILURE() << "no control " << nome;
        return c;
    }
    static void mostrar(Acesso &a)
    {
        a.show();
        QApplication::setActiveWindow(&a);
        // The test waits until the window is active, so the clicks and key presses reach it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&a));
    }
    // Chooses entry `indice`, types the code and presses "&Continuar".
    static void entrar(Acesso &a, int indice, const QString &codigo)
    {
        controlo<QComboBox>(a, "Utilizador")->setCurrentIndex(indice);
        QLineEdit *caixa = controlo<QLineEdit>(a, "Código");
        caixa->clear();
        QTest::keyClicks(caixa, codigo);
        QTest::mouseClick(controlo<QPushButton>(a, "Comando(1)"), Qt::LeftButton);
    }
    const std::vector<Mensagem> &mensagens() const { return pasta.dialogos.mensagens(); }
};

TEST_F(AcessoTeste, supervisorWithTheInstallationsCode_setsOperatorContextAndHides)
{
    utilizador(QStringLiteral("Teresa Vilaça"), 135790, QStringLiteral("1111111111"), Todos);
    Acesso a;
    EXPECT_EQ(controlo<QLabel>(a, "LabelVersão")->text(), QStringLiteral("Versão: 5.30 / B 2011"));
    EXPECT_EQ(a.versao(), QStringLiteral("Versão: 5.30 / B 2011"));
    EXPECT_EQ(programa().VersãoPrograma, 530);
    EXPECT_EQ(a.windowTitle(), QStringLiteral("TALV 64 v. 5.30 / B 2011"));
    EXPECT_EQ(controlo<QLabel>(a, "NomeFunerária")->text(), QStringLiteral("Funerária Vilaça"));
    EXPECT_EQ(a.property("tag").toString(), QStringLiteral("0"));
    QCalendarWidget *data = controlo<QCalendarWidget>(a, "DataEscolhida");
    EXPECT_EQ(data->selectedDate(), QDate(2026, 3, 16));
    QComboBox *lista = controlo<QComboBox>(a, "Utilizador");
    ASSERT_EQ(lista->count(), 2);
    EXPECT_EQ(lista->itemText(0), QStringLiteral("[Supervisor]"));
    EXPECT_EQ(lista->currentIndex(), 1); // the first user is offered

    // The caller's modal call returns once the login hides the window.
    data->setSelectedDate(QDate(2026, 3, 14));
    // The zero-delay timer runs only once exec()'s event loop has started, so the login happens
    // inside the modal call.
    QTimer::singleShot(0, &a, [&a] { entrar(a, 0, QStringLiteral("246810")); });
    QTimer::singleShot(5000, &a, [&a] { a.Sair(); }); // a failed login must not hang the test
    a.exec();

    EXPECT_TRUE(a.entrou());
    // The tag goes from "0" to "1" only on a successful login.
    // exitButton_tagZeroAndClosed_escapeDoesNotLeave shows that Sair leaves it at "0".
    EXPECT_EQ(a.property("tag").toString(), QStringLiteral("1"));
    EXPECT_FALSE(a.isVisible());
    EXPECT_EQ(programa().NomeOperador, QStringLiteral("[Supervisor]"));
    EXPECT_EQ(programa().PermissõesOperador, Todos);
    EXPECT_TRUE(programa().podeVerContaCliente());
    // The working date is the one chosen in the calendar, not the clock's day.
    EXPECT_EQ(programa().DataTrabalho, QDate(2026, 3, 14));
    EXPECT_TRUE(mensagens().empty());
}

TEST_F(AcessoTeste, wrongCode_refusedEachTimeWithTheMessage_andNothingSet)
{
    utilizador(QStringLiteral("Teresa Vilaça"), 135790, QStringLiteral("1111111111"), Todos);
    Acesso a;
    mostrar(a);
    const struct {
        int indice;
        const char *codigo;
    } tentativas[] = {{0, "815364"}, {0, "24681"}, {0, ""}, {1, "246810"}, {1, "13579"}};
    for (const auto &t : tentativas)
        entrar(a, t.indice, QString::fromLatin1(t.codigo));

    // Each attempt gives exactly one message, and nothing is carried over between attempts.
    ASSERT_EQ(mensagens().size(), std::size(tentativas));
    for (const Mensagem &m : mensagens()) {
        EXPECT_EQ(m.texto, QStringLiteral("Password Inválida!"));
        EXPECT_EQ(m.titulo, TituloAcesso);
        EXPECT_EQ(m.icone, Icone::Informacao);
        EXPECT_EQ(m.botoes, Botoes::OK);
    }
    EXPECT_TRUE(a.isVisible());
    EXPECT_FALSE(a.entrou());
    EXPECT_TRUE(programa().NomeOperador.isEmpty());
    EXPECT_TRUE(programa().PermissõesOperador.isEmpty());
    EXPECT_FALSE(programa().DataTrabalho.isValid());

    // The operator may try again, without limit; Enter in the code box answers "&Continuar".
    QLineEdit *caixa = controlo<QLineEdit>(a, "Código");
    caixa->clear();
    QTest::keyClicks(caixa, QStringLiteral("135790"));
    QTest::keyClick(caixa, Qt::Key_Return);
    EXPECT_TRUE(a.entrou());
    EXPECT_FALSE(a.isVisible());
    EXPECT_EQ(programa().NomeOperador, QStringLiteral("Teresa Vilaça"));
}

TEST_F(AcessoTeste, userWithoutAccess_refused)
{
    // This user's valor2 differs from an admitted user's only in its last character, and a correct
    // code is still refused.
    utilizador(QStringLiteral("Rui Pinto"), 4321, QStringLiteral("1111111110"), Todos);
    Acesso a;
    mostrar(a);
    entrar(a, 1, QStringLiteral("4321"));
    ASSERT_EQ(mensagens().size(), 1u);
    EXPECT_EQ(mensagens()[0].texto, QStringLiteral("Este utilizador não tem acesso a este programa!"));
    EXPECT_EQ(mensagens()[0].titulo, TituloAcesso);
    EXPECT_EQ(mensagens()[0].icone, Icone::Informacao);
    EXPECT_TRUE(a.isVisible());
    EXPECT_FALSE(a.entrou());
    EXPECT_TRUE(programa().NomeOperador.isEmpty());
    EXPECT_TRUE(programa().PermissõesOperador.isEmpty());
}

TEST_F(AcessoTeste, nullRights_giveNoRights_whateverEarlierAttemptsHeld)
{
    utilizador(QStringLiteral("Rui Pinto"), 4321, QStringLiteral("1111111110"), Todos); // all rights, no access
    utilizador(QStringLiteral("Ana Sá"), 2222, Nulo, Nulo);
    programa().PermissõesOperador = Todos; // whatever was there before the login
    Acesso a;
    mostrar(a);
    entrar(a, 0, QStringLiteral("111111")); // a failed supervisor attempt
    entrar(a, 1, QStringLiteral("4321"));   // a refused user with every right
    entrar(a, 2, QStringLiteral("2222"));
    // The two messages come from the failed supervisor attempt and the refused user. Ana Sá's
    // login adds none.
    EXPECT_EQ(mensagens().size(), 2u);
    ASSERT_TRUE(a.entrou());
    EXPECT_EQ(programa().NomeOperador, QStringLiteral("Ana Sá"));
    // Her NULL rights leave the permissions empty, replacing the full string that was there before
    // and the one the refused user held.
    EXPECT_TRUE(programa().PermissõesOperador.isEmpty());
    EXPECT_FALSE(programa().podeVerContaCliente());
}

TEST_F(AcessoTeste, emptyLookupTable_onlySupervisorOffered_noneChosen_noMessage)
{
    // With the lookup table empty, only the supervisor is offered, nothing is chosen and no
    // message appears. Pressing Continuar without a choice asks for one.
    programa().bd.BDComum->exec(QStringLiteral("DELETE FROM Tabelas"));
    Acesso a;
    QComboBox *lista = controlo<QComboBox>(a, "Utilizador");
    ASSERT_EQ(lista->count(), 1);
    EXPECT_EQ(lista->itemText(0), QStringLiteral("[Supervisor]"));
    EXPECT_EQ(lista->currentIndex(), -1);
    EXPECT_TRUE(mensagens().empty());

    mostrar(a);
    QTest::keyClicks(controlo<QLineEdit>(a, "Código"), QStringLiteral("246810"));
    QTest::mouseClick(controlo<QPushButton>(a, "Comando(1)"), Qt::LeftButton);
    ASSERT_EQ(mensagens().size(), 1u);
    EXPECT_EQ(mensagens()[0].texto, QStringLiteral("Escolha um utilizador na lista."));
    EXPECT_FALSE(a.entrou());

    entrar(a, 0, QStringLiteral("246810"));
    EXPECT_TRUE(a.entrou());
    EXPECT_EQ(programa().PermissõesOperador, Todos);
}

TEST_F(AcessoTeste, noUserRows_messageAndSupervisorChosen)
{
    // Here the lookup table has rows of other kinds but no user rows. The window reports it and
    // selects the supervisor entry.
    Acesso a; // a new folder's lookup table has lists but no users
    ASSERT_EQ(mensagens().size(), 1u);
    EXPECT_EQ(mensagens()[0].texto, QStringLiteral("Nenhum utilizador criado. Terá que criar um utilizador no mínimo."));
    EXPECT_EQ(mensagens()[0].titulo, QStringLiteral("Erro de utilização"));
    EXPECT_EQ(mensagens()[0].icone, Icone::Critico);
    EXPECT_EQ(controlo<QComboBox>(a, "Utilizador")->count(), 1);
    EXPECT_EQ(controlo<QComboBox>(a, "Utilizador")->currentIndex(), 0);
}

TEST_F(AcessoTeste, supervisorCodeMissingFromTheInstallation_saysSo)
{
    // Without the installation row, a correct supervisor code still fails, with a message about
    // the supervisor's code.
    programa().bd.BDConfig->exec(QStringLiteral("DELETE FROM Instalação"));
    Acesso a;
    mostrar(a);
    pasta.dialogos.limpar();
    entrar(a, 0, QStringLiteral("246810"));
    ASSERT_EQ(mensagens().size(), 1u);
    EXPECT_TRUE(mensagens()[0].texto.contains(QStringLiteral("código do supervisor"))) << mensagens()[0].texto.toStdString();
    EXPECT_FALSE(a.entrou());
}

TEST_F(AcessoTeste, codeBox_takesUpToSixDigitsShownAsHashes_otherKeysBeep)
{
    Acesso a;
    mostrar(a);
    QLineEdit *caixa = controlo<QLineEdit>(a, "Código");
    caixa->setFocus();
    QTRY_VERIFY(caixa->hasFocus());
    EXPECT_EQ(caixa->palette().color(QPalette::Base), CorFocoEntrada);

    // "a", " " and "-" are refused with a beep each, so there are three beeps. Ctrl+V also beeps
    // and pastes nothing.
    QTest::keyClicks(caixa, QStringLiteral("12a3 -"));
    EXPECT_EQ(caixa->text(), QStringLiteral("123"));
    EXPECT_EQ(beepsTocados(), 3);
    QTest::keyClick(caixa, Qt::Key_V, Qt::ControlModifier); // no paste either
    EXPECT_EQ(beepsTocados(), 4);
    QTest::keyClick(caixa, Qt::Key_Backspace);
    // After Backspace the box holds "12". Only 4, 5, 6 and 7 fit within six digits, giving
    // "124567", and the box shows one hash per digit.
    QTest::keyClicks(caixa, QStringLiteral("456789"));
    EXPECT_EQ(caixa->text(), QStringLiteral("124567"));
    EXPECT_EQ(caixa->displayText(), QStringLiteral("######"));

    controlo<QComboBox>(a, "Utilizador")->setFocus();
    QTRY_VERIFY(!caixa->hasFocus());
    // The box has the focus colour while it holds focus and turns white when focus leaves it.
    EXPECT_EQ(caixa->palette().color(QPalette::Base), QColor(Qt::white));
}

TEST_F(AcessoTeste, exitButton_tagZeroAndClosed_escapeDoesNotLeave)
{
    Acesso a;
    mostrar(a);
    // Escape leaves the window open. Only Comando(0) closes it, and the tag stays "0".
    QTest::keyClick(&a, Qt::Key_Escape);
    EXPECT_TRUE(a.isVisible());
    QTest::mouseClick(controlo<QPushButton>(a, "Comando(0)"), Qt::LeftButton);
    EXPECT_FALSE(a.isVisible());
    EXPECT_FALSE(a.entrou());
    EXPECT_EQ(a.property("tag").toString(), QStringLiteral("0"));
    EXPECT_TRUE(programa().NomeOperador.isEmpty());
}

TEST_F(AcessoTeste, shownCentredOnTheScreen_atTheSizeItShowsWith)
{
    Acesso a;
    // A minimum size larger than the designed one stands for a bigger font. The window must still
    // be centred on the screen's available area, within 4 pixels in Manhattan distance.
    a.setMinimumSize(700, 520); // larger than designed, as a bigger font makes it
    mostrar(a);
    const QRect ecra = a.screen()->availableGeometry();
    EXPECT_LE((a.frameGeometry().center() - ecra.center()).manhattanLength(), 4);
}

TEST_F(AcessoTeste, sharedDatabaseNotOpen_endsTheProgramWithTheLoadingMessage)
{
    // With the shared database closed, building the window records the start-up error message and
    // throws ProgramaTerminado. The folder's fake exit records the end of the program.
    programa().bd.RsTabelas.reset();
    programa().bd.BDComum.reset();
    EXPECT_THROW(Acesso a, ProgramaTerminado);
    ASSERT_EQ(mensagens().size(), 1u);
    EXPECT_EQ(mensagens()[0].texto, QStringLiteral("Erro de iniciação (acesso) Código: 91"));
    EXPECT_EQ(mensagens()[0].icone, Icone::Nenhum);
    EXPECT_TRUE(pasta.saida.terminou());
}

} // namespace
