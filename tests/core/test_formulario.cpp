/*
 * Tests the form layer and the failure path. Each form test builds a parent widget with a
 * Formulario made from a table of CampoFormulario entries, then drives its controls through
 * escrever/ler, simulated keys and clicks, or focus events sent straight to a widget. The checks
 * cover values and Nulls, naming faults, twips placement and a round trip through a real database
 * row. The Falhas tests run routines through ExecutaRotina or let an exception leave an event
 * handler, then check the messages recorded by PastaPrograma's scripted dialogs.
 */
#include "core/falhas.h"
#include "core/formulario.h"
#include "core/modulogeral.h"
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/scripteddialogs.h"
#include "support/pastaprograma.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QButtonGroup>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One entry per control kind. Foto's place is in twips, so {150, 300, 1500, 1500} at 15 twips per
// pixel gives QRect(10, 20, 100, 100). Sexo's two captions make buttons Sexo(0) and Sexo(1),
// numbered from 0 because no primeiraOpcao is given.
const CampoFormulario Campos[] = {
    {.controlo = "Nome", .especie = EspecieControlo::Texto, .coluna = "Nome", .limite = 5},
    {.controlo = "Idade", .especie = EspecieControlo::Numero, .coluna = "Idade", .limite = 3},
    {.controlo = "Preço", .especie = EspecieControlo::Dinheiro, .coluna = "Preço"},
    {.controlo = "DFuneral", .especie = EspecieControlo::DataHora, .coluna = "DFuneral"},
    {.controlo = "HFuneral", .especie = EspecieControlo::DataHora, .coluna = "HFuneral", .legenda = "HH:mm"},
    {.controlo = "Concelho", .especie = EspecieControlo::Lista, .coluna = "Concelho", .limite = 30},
    {.controlo = "Pago", .especie = EspecieControlo::Marca, .coluna = "Pago", .legenda = "Pago"},
    {.controlo = "Sexo", .especie = EspecieControlo::Opcoes, .coluna = "Sexo", .legenda = "Masculino|Feminino"},
    {.controlo = "Foto", .especie = EspecieControlo::Foto, .lugar = {150, 300, 1500, 1500}, .coraFoco = false},
};

// w is declared before f, so the form is built after its parent widget exists and is destroyed
// before it, because members are destroyed in reverse order.
struct Janela {
    QWidget w;
    std::unique_ptr<Formulario> f = std::make_unique<Formulario>(&w, Campos);
};

// A fresh image is made for each call. The Foto case compares two separately made images, so the
// match rests on QImage comparing pixel content.
QImage imagem()
{
    QImage i(4, 4, QImage::Format_RGB32);
    i.fill(Qt::red);
    return i;
}

// ---- Each kind: written, read back; Null kept while untouched; cleared is empty, not Null ----

struct CasoControlo {
    // The control's object name in UTF-8, because "Preço" carries a non-ASCII letter.
    const char *nome;
    QVariant guardado; // what a row holds
    QVariant lido;     // what the control gives back
};

// The fixture holds no state; each parameter names one control and the value pair it round-trips.
class ControloPorEspecie : public testing::TestWithParam<CasoControlo> {};

// Runs value, Null, value again, then limpar. This shows that a Null write does not stick to the
// control and that clearing differs from writing Null.
TEST_P(ControloPorEspecie, writesReadsAndKeepsNull)
{
    Janela j;
    const CasoControlo &c = GetParam();
    const QString nome = QString::fromUtf8(c.nome);
    Controlo &ctl = j.f->controlo(nome);
    EXPECT_EQ(ctl.widget()->objectName(), nome);

    // For DFuneral the row holds an ISO date string and the control gives back a QDate, so
    // guardado and lido differ in type.
    ctl.escrever(c.guardado);
    EXPECT_EQ(ctl.ler(), c.lido);

    // An invalid QVariant stands for a Null column.
    ctl.escrever(QVariant());
    EXPECT_TRUE(ctl.ler().isNull()) << ctl.ler().toString().toStdString();

    ctl.escrever(c.guardado); // a value after a Null is a value again
    EXPECT_EQ(ctl.ler(), c.lido);

    ctl.limpar();
    EXPECT_FALSE(ctl.ler().isNull()) << "a cleared control reads as empty, not Null";
}

// gtest test names must be plain identifiers, so the name generator maps "Preço" to "Preco" and
// passes the other names through.
INSTANTIATE_TEST_SUITE_P(
    Especies, ControloPorEspecie,
    testing::Values(CasoControlo{"Nome", QStringLiteral("Ana Maria Sousa"), QStringLiteral("Ana Maria Sousa")},
                    CasoControlo{"Idade", qlonglong(87), qlonglong(87)},
                    CasoControlo{"Preço", 1234.56, 1234.56},
                    CasoControlo{"DFuneral", QStringLiteral("2026-03-14"), QDate(2026, 3, 14)},
                    CasoControlo{"HFuneral", QTime(15, 30), QTime(15, 30)},
                    CasoControlo{"Concelho", QStringLiteral("Vila Nova de Famalicão"),
                                 QStringLiteral("Vila Nova de Famalicão")},
                    CasoControlo{"Pago", true, true},
                    CasoControlo{"Sexo", 1, 1},
                    CasoControlo{"Foto", imagem(), imagem()}),
    [](const auto &i) { return std::string(i.param.nome == std::string("Preço") ? "Preco" : i.param.nome); });

// escrever shows the nine-character "Ana Maria" whole, although Nome's limit is 5.
TEST(Formulario, storedTextLongerThanTheLimitIsShownWholeAndTypingIsStillLimited)
{
    Janela j;
    j.f->escrever(QStringLiteral("Nome"), QStringLiteral("Ana Maria"));
    EXPECT_EQ(j.f->ler(QStringLiteral("Nome")).toString(), QStringLiteral("Ana Maria"));
    auto *nome = j.f->widget<QLineEdit>(QStringLiteral("Nome"));
    // The test clears the field and sets the maximum length of 5 itself, so the last check rests
    // on QLineEdit's own cut: eight keys give "abcde".
    nome->clear();
    nome->setMaxLength(5);
    QTest::keyClicks(nome, QStringLiteral("abcdefgh"));
    EXPECT_EQ(nome->text(), QStringLiteral("abcde"));
}

// A field written as Null and then typed into reads back as the typed text, not as Null.
TEST(Formulario, nullTypedOverIsAValue)
{
    Janela j;
    j.f->escrever(QStringLiteral("Nome"), QVariant());
    QTest::keyClicks(j.f->widget<QLineEdit>(QStringLiteral("Nome")), QStringLiteral("Rui"));
    EXPECT_EQ(j.f->ler(QStringLiteral("Nome")), QVariant(QStringLiteral("Rui")));
}

// Text that does not parse, such as "8x" in a number or "12,3,4" with two commas in an amount, is
// read back as the typed string rather than as Null or zero.
TEST(Formulario, unreadableNumberOrAmountComesBackAsTyped)
{
    Janela j;
    QTest::keyClicks(j.f->widget<QLineEdit>(QStringLiteral("Idade")), QStringLiteral("8x"));
    QTest::keyClicks(j.f->widget<QLineEdit>(QStringLiteral("Preço")), QStringLiteral("12,3,4"));
    EXPECT_EQ(j.f->ler(QStringLiteral("Idade")), QVariant(QStringLiteral("8x")));
    EXPECT_EQ(j.f->ler(QStringLiteral("Preço")), QVariant(QStringLiteral("12,3,4")));
}

// ---- Misspelt names fail when the window is made, never as a null pointer later --------------

TEST(Formulario, namingFaultsThrow)
{
    QWidget w;
    const CampoFormulario duplicados[] = {
        {.controlo = "Nome", .especie = EspecieControlo::Texto},
        {.controlo = "Nome", .especie = EspecieControlo::Numero},
    };
    // A repeated control name fails while the form is being built.
    EXPECT_THROW(Formulario(&w, duplicados), ErroFormulario);

    Janela j;
    // "Nomme" and "Cod" are not in Campos. widget<T> also throws when the control exists but is of
    // another widget type, and passes when the type matches.
    EXPECT_THROW(j.f->controlo(QStringLiteral("Nomme")), ErroFormulario);
    EXPECT_THROW(j.f->aoSair(QStringLiteral("Cod"), [] {}), ErroFormulario);
    EXPECT_THROW(j.f->widget<QCheckBox>(QStringLiteral("Nome")), ErroFormulario);
    EXPECT_NO_THROW(j.f->widget<QComboBox>(QStringLiteral("Concelho")));
}

TEST(Formulario, optionButtonsAreNamedByPosition)
{
    Janela j;
    // Option buttons are found by the name "control(position)".
    auto *feminino = j.w.findChild<QRadioButton *>(QStringLiteral("Sexo(1)"));
    ASSERT_NE(feminino, nullptr);
    QTest::mouseClick(feminino, Qt::LeftButton);
    // Clicking the second button makes the group read 1; clicking the first then reads 0.
    EXPECT_EQ(j.f->ler(QStringLiteral("Sexo")), QVariant(1));
    QTest::mouseClick(j.w.findChild<QRadioButton *>(QStringLiteral("Sexo(0)")), Qt::LeftButton);
    EXPECT_EQ(j.f->ler(QStringLiteral("Sexo")), QVariant(0));
}

// Dates, times, notes and option groups numbered from 1, as the client and process windows use them.
TEST(Formulario, dateTimeNotesAndNumberedOptionKinds)
{
    // With primeiraOpcao = 1, Crédito's three captions give buttons 1 to 3 and no button 0. A
    // legenda of "|" splits into two empty captions.
    static const CampoFormulario campos[] = {
        {.controlo = "Dóbito", .especie = EspecieControlo::Data, .coluna = "Dóbito"},
        {.controlo = "DóbitoT", .especie = EspecieControlo::Hora, .coluna = "DóbitoT"},
        {.controlo = "Notas", .especie = EspecieControlo::TextoLongo, .coluna = "Notas"},
        {.controlo = "Crédito", .especie = EspecieControlo::Opcoes, .coluna = "Crédito",
         .legenda = "Sem limite|Limitado|Cancelado", .primeiraOpcao = 1},
        {.controlo = "Sexo", .especie = EspecieControlo::Opcoes, .legenda = "|", .primeiraOpcao = 1},
        {.controlo = "Depois", .especie = EspecieControlo::Texto},
    };
    QWidget w;
    Formulario f(&w, campos);
    // The controls are put in a layout so that, once shown, they have geometry and a focus order
    // for the Tab checks below.
    auto *l = new QVBoxLayout(&w);
    for (const auto &c : f.controlos())
        l->addWidget(c->widget());
    auto *data = w.findChild<QDateEdit *>(QStringLiteral("Dóbito"));
    ASSERT_NE(data, nullptr);
    ASSERT_NE(w.findChild<QTimeEdit *>(QStringLiteral("DóbitoT")), nullptr);
    ASSERT_NE(w.findChild<QPlainTextEdit *>(QStringLiteral("Notas")), nullptr);
    // The group's id for a button equals the number in its object name.
    EXPECT_EQ(f.grupo(QStringLiteral("Crédito"))->button(3), w.findChild<QRadioButton *>(QStringLiteral("Crédito(3)")));
    EXPECT_EQ(w.findChild<QRadioButton *>(QStringLiteral("Crédito(0)")), nullptr);
    EXPECT_THROW(f.grupo(QStringLiteral("Notas")), ErroFormulario);
    // Two buttons, both without captions.
    ASSERT_EQ(f.grupo(QStringLiteral("Sexo"))->buttons().size(), 2); // a pair without captions
    EXPECT_EQ(f.grupo(QStringLiteral("Sexo"))->button(2)->text(), QString());

    // Values go in and out by kind; a Null row comes back Null.
    const QVariantMap linha{{QStringLiteral("Dóbito"), QDate(2025, 9, 15)},
                            {QStringLiteral("DóbitoT"), QTime(14, 30)},
                            {QStringLiteral("Notas"), QStringLiteral("Velório na capela.\nMissa às 10h.")},
                            {QStringLiteral("Crédito"), 2}};
    // Only entries with a coluna take part, so Sexo and Depois stay out of the map. Reading back
    // gives exactly the four entries written.
    f.escreverColunas(linha);
    EXPECT_EQ(f.lerColunas(), linha);
    EXPECT_TRUE(w.findChild<QRadioButton *>(QStringLiteral("Crédito(2)"))->isChecked());
    // An empty map leaves every column absent, and every column then reads Null.
    f.escreverColunas({});
    for (const QVariant &v : f.lerColunas())
        EXPECT_TRUE(v.isNull());
    // QTime(0, 0) is valid, unlike a default QTime, so it must come back as a time.
    f.escrever(QStringLiteral("DóbitoT"), QTime(0, 0)); // midnight is a time, not a blank
    EXPECT_EQ(f.ler(QStringLiteral("DóbitoT")), QVariant(QTime(0, 0)));
    EXPECT_EQ(f.texto(QStringLiteral("DóbitoT")), QStringLiteral("00:00"));
    QTest::mouseClick(w.findChild<QRadioButton *>(QStringLiteral("Crédito(1)")), Qt::LeftButton);
    EXPECT_EQ(f.ler(QStringLiteral("Crédito")), QVariant(1));

    // The date box takes a date typed whole, and Tab leaves the notes.
    ScriptedDialogs d;
    // UsarDialogs keeps d in use until the end of the test.
    UsarDialogs usar(d);
    w.show();
    w.activateWindow();
    // Key events reach the date box only once the window is active, so the test waits for that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    data->setFocus(Qt::TabFocusReason);
    // Eight digits typed in day, month, year order, "01022024", give 1 February 2024.
    QTest::keyClicks(data, QStringLiteral("01022024"));
    QTest::keyClick(data, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.ler(QStringLiteral("Dóbito")), QVariant(QDate(2024, 2, 1)));
    QWidget *notas = f.widget(QStringLiteral("Notas"));
    notas->setFocus(Qt::TabFocusReason);
    // By default Tab in a QPlainTextEdit inserts a tab character. Here the text stays empty and
    // the focus moves on.
    QTest::keyClick(notas, Qt::Key_Tab);
    EXPECT_EQ(f.texto(QStringLiteral("Notas")), QString());
    EXPECT_FALSE(notas->hasFocus());
}

TEST(Formulario, placeInTwipsBecomesPixels)
{
    Janela j;
    // 8475 twips / 15 = 565 pixels; the same ratio places Foto.
    EXPECT_EQ(j.f->widget(QStringLiteral("Foto"))->geometry(), QRect(10, 20, 100, 100));
    EXPECT_EQ(twipsParaPixeis(8475), 565);
}

// ---- Rows of a real database: Nulls survive a read and an untouched save ---------------------

TEST(Formulario, rowWithNullsGoesBackUnchanged)
{
    QTemporaryDir dir;
    auto bd = Database::open(dir.filePath(QStringLiteral("f.db")), Database::Modo::Criar);
    // One row sets only Nome and Preço, leaving the other six columns Null.
    bd->execScript(QStringLiteral("CREATE TABLE t (Nome TEXT, Idade INTEGER, Preço REAL, DFuneral TEXT, "
                                  "HFuneral TEXT, Concelho TEXT, Pago INTEGER, Sexo INTEGER);"
                                  "INSERT INTO t (Nome, Preço) VALUES ('Ana', 10.5);"));
    // Reads the table's first row into a map from column name to value.
    auto ler = [&] {
        Statement s = bd->prepare(QStringLiteral("SELECT * FROM t"));
        EXPECT_TRUE(s.step());
        QVariantMap linha;
        for (int i = 0; i < s.columnCount(); ++i)
            linha.insert(s.columnName(i), s.column(i));
        return linha;
    };
    const QVariantMap antes = ler();

    Janela j;
    j.f->escreverColunas(antes);
    const QVariantMap lida = j.f->lerColunas();
    QVariantList valores;
    QStringList atribuicoes;
    // Names and values are pushed in the same loop over the map, so each placeholder lines up with
    // its value. The names are quoted because of "Preço".
    for (auto it = lida.cbegin(); it != lida.cend(); ++it) {
        atribuicoes << QStringLiteral("\"%1\" = ?").arg(it.key());
        valores << it.value();
    }
    bd->exec(QStringLiteral("UPDATE t SET ") + atribuicoes.join(u','), valores);

    const QVariantMap depois = ler();
    // Every column keeps its Null or non-Null state after the untouched form is saved.
    for (auto it = antes.cbegin(); it != antes.cend(); ++it)
        EXPECT_EQ(depois.value(it.key()).isNull(), it.value().isNull()) << it.key().toStdString();
    EXPECT_EQ(depois.value(QStringLiteral("Nome")).toString(), QStringLiteral("Ana"));
    EXPECT_DOUBLE_EQ(depois.value(QStringLiteral("Preço")).toDouble(), 10.5);
}

// ---- Focus: colours and the one rule for look-ups on leaving ---------------------------------

struct CasoSaida {
    // The focus reason sent with the FocusOut.
    Qt::FocusReason razao;
    // Whether the look-up callback must run for that reason.
    bool procura;
};

class SaidaDeCampo : public testing::TestWithParam<CasoSaida> {};

// The FocusOut is sent straight to the widget, so the count depends only on the reason it carries.
TEST_P(SaidaDeCampo, lookUpRunsOnlyWhenTheOperatorMovesOn)
{
    Janela j;
    int procuras = 0;
    j.f->aoSair(QStringLiteral("Nome"), [&] { ++procuras; });
    QFocusEvent sai(QEvent::FocusOut, GetParam().razao);
    QApplication::sendEvent(j.f->widget(QStringLiteral("Nome")), &sai);
    EXPECT_EQ(procuras, GetParam().procura ? 1 : 0);
}

// Tab, Backtab, mouse and shortcut moves run the look-up; other, active-window, popup and menu-bar
// reasons do not.
INSTANTIATE_TEST_SUITE_P(Razoes, SaidaDeCampo,
                         testing::Values(CasoSaida{Qt::TabFocusReason, true}, CasoSaida{Qt::BacktabFocusReason, true},
                                         CasoSaida{Qt::MouseFocusReason, true},
                                         CasoSaida{Qt::ShortcutFocusReason, true},
                                         CasoSaida{Qt::OtherFocusReason, false},
                                         CasoSaida{Qt::ActiveWindowFocusReason, false},
                                         CasoSaida{Qt::PopupFocusReason, false},
                                         CasoSaida{Qt::MenuBarFocusReason, false}));

TEST(Formulario, focusColoursOnEnteringAndLeaving)
{
    Janela j;
    QWidget *nome = j.f->widget(QStringLiteral("Nome"));
    QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(nome, &entra);
    // Entering paints the base colour CorFocoEntrada; leaving sets it back to white.
    EXPECT_EQ(nome->palette().color(QPalette::Base), CorFocoEntrada);
    QFocusEvent sai(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(nome, &sai);
    EXPECT_EQ(nome->palette().color(QPalette::Base), QColor(Qt::white));
}

// ---- The failure path --------------------------------------------------------------------------

TEST(Falhas, lockNumbersGiveTheLockMessageOthersNameWindowAndRoutine)
{
    PastaPrograma pasta;
    const Falha f{QStringLiteral("ManutFune"), QStringLiteral("Gravar")};
    // A routine that throws nothing returns true and shows no message, so four failures leave four
    // messages.
    EXPECT_TRUE(ExecutaRotina(f, [] {}));
    // ErroBD::Bloqueado, ErroBD::AlteradoPorOutro and 3218 all give the message titled for the
    // user control. 3022 instead gives "Erro window (routine): number".
    for (int numero : {ErroBD::Bloqueado, ErroBD::AlteradoPorOutro, 3218})
        EXPECT_FALSE(ExecutaRotina(f, [=] { throw DbError(numero, QStringLiteral("x")); }));
    EXPECT_FALSE(ExecutaRotina(f, [] { throw DbError(3022, QStringLiteral("x")); }));
    const auto &m = pasta.dialogos.mensagens();
    ASSERT_EQ(m.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m[i].titulo, QStringLiteral("Mensagem do control de utilizadores"));
    EXPECT_EQ(m[3].texto, QStringLiteral("Erro ManutFune (Gravar): 3022"));
}

TEST(Falhas, writeHeldByAnotherWorkstationIsTheLockMessage)
{
    PastaPrograma pasta;
    const QString ficheiro = pasta.ficheiro(QStringLiteral("f.db"));
    // Two connections to one file stand for two workstations.
    auto posto1 = Database::open(ficheiro, Database::Modo::Criar);
    posto1->exec(QStringLiteral("CREATE TABLE t (x INTEGER)"));
    auto posto2 = Database::open(ficheiro);
    // Keeps posto2's wait for the write lock to 50 ms.
    posto2->setBusyTimeout(50);
    // The open transaction holds posto1's insert uncommitted, so posto2's insert finds the file
    // locked.
    Transaction t(*posto1);
    posto1->exec(QStringLiteral("INSERT INTO t VALUES (1)"));
    EXPECT_FALSE(ExecutaRotina({QStringLiteral("ManutFune"), QStringLiteral("Gravar")},
                               [&] { posto2->exec(QStringLiteral("INSERT INTO t VALUES (2)")); }));
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
    EXPECT_EQ(pasta.dialogos.mensagens()[0].titulo, QStringLiteral("Mensagem do control de utilizadores"));
}

// A control whose handler fails the way a routine nobody wrapped would.
class BotaoQueFalha : public QWidget {
public:
    // The button's object name gives the routine in the message, and its parent's name gives the
    // window.
    explicit BotaoQueFalha(QWidget *pai) : QWidget(pai) { setObjectName(QStringLiteral("Gravar")); }
    // A non-zero value throws a DbError with that number; zero throws a std::runtime_error.
    int numero = 3022;

protected:
    void mouseReleaseEvent(QMouseEvent *) override
    {
        if (numero)
            throw DbError(numero, QStringLiteral("x"));
        throw std::runtime_error("sem memória");
    }
};

TEST(Falhas, exceptionLeavingAnEventHandlerIsShownAndTheProgramGoesOn)
{
    PastaPrograma pasta;
    struct Esperada { // the failures here are expected: the tests' own answer is put back after
        // The hook is taken out for this test and put back by the destructor, even when an
        // assertion fails.
        std::function<void(const QString &)> testes = std::exchange(AplicacaoFunerarias::aoApanhar, nullptr);
        ~Esperada() { AplicacaoFunerarias::aoApanhar = std::move(testes); }
    } esperada;
    QWidget janela;
    janela.setObjectName(QStringLiteral("ManutClientes"));
    // The window owns the button as its parent.
    auto *botao = new BotaoQueFalha(&janela);
    // Gives the button a size, so the click at its centre lands inside it.
    botao->resize(20, 20);
    QTest::mouseClick(botao, Qt::LeftButton);
    // The second click is reached only because the program went on after the first exception.
    botao->numero = 0;
    QTest::mouseClick(botao, Qt::LeftButton);
    const auto &m = pasta.dialogos.mensagens();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].texto, QStringLiteral("Erro ManutClientes (Gravar): 3022"));
    EXPECT_EQ(m[1].texto, QStringLiteral("Erro ManutClientes (Gravar): sem memória"));
}

} // namespace
