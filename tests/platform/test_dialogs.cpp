/*
 * Checks two implementations of the program's dialog interface. ScriptedDialogs answers each
 * question from a queue the test fills in advance and records every dialog it is asked for.
 * DesktopDialogs builds real Qt message boxes and file dialogs. In the scripted tests, answers are
 * queued with the responder… calls and the dialogs are then asked in the same order; a question
 * with no fitting answer throws std::logic_error and is kept in falhas(). UsarDialogs swaps what
 * dialogs() returns for one scope. The desktop tests act on modal dialogs from a QTimer through
 * quandoAparecer, since the call under test returns only once its dialog closes.
 */
#include "platform/dialogosdesktop.h"
#include "platform/scripteddialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QMdiSubWindow>
#include <QMdiArea>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <stdexcept>
#include <type_traits>

namespace {

// ---- the scripted dialogs that every window test uses

TEST(ScriptedDialogs, messageWithoutTitle_carriesProgramTitle_andOkNeedsNoAnswer)
{
    // A message offering only OK needs no queued answer. The first call passes no title, so it
    // records the program title set through Dialogs::setTituloPrograma.
    ScriptedDialogs d;
    EXPECT_EQ(d.mensagem("Erro: MDI-Base-Ini 5"), Resposta::OK);
    EXPECT_EQ(d.mensagem("Falta inserir o CÓDIGO ou o NOME do defunto", "Erro do utilizador",
                         Icone::Informacao),
              Resposta::OK);

    // The title is read at each call, not when d is built, so the third message records "Outro
    // título". It is restored at once because the title is process-wide and the other tests expect
    // the usual one.
    Dialogs::setTituloPrograma("Outro título");
    d.mensagem("x");
    Dialogs::setTituloPrograma("Kalmero/funerárias");

    ASSERT_EQ(d.mensagens().size(), 3u);
    EXPECT_EQ(d.mensagens()[0].titulo, "Kalmero/funerárias");
    EXPECT_EQ(d.mensagens()[0].icone, Icone::Nenhum);
    EXPECT_EQ(d.mensagens()[0].botoes, Botoes::OK);
    EXPECT_EQ(d.mensagens()[1].texto, "Falta inserir o CÓDIGO ou o NOME do defunto");
    EXPECT_EQ(d.mensagens()[1].titulo, "Erro do utilizador");
    EXPECT_EQ(d.mensagens()[1].icone, Icone::Informacao);
    EXPECT_EQ(d.mensagens()[2].titulo, "Outro título");
    EXPECT_TRUE(d.falhas().isEmpty());
}

TEST(ScriptedDialogs, questionsAnsweredInScriptedOrder_acrossKindsOfDialog)
{
    ScriptedDialogs d;
    // The answers form one queue used in order whatever the kind of dialog. Button answers serve
    // mensagem; text serves file, text and printer prompts; responderCancelar serves the save
    // dialog; a colour serves the picker.
    d.responder(Resposta::Nao)
        .responderTexto("/tmp/carta.rtf")
        .responder(Resposta::Cancelar)
        .responderTexto("Maria")
        .responderCancelar()
        .responderCor(QColor(Qt::blue))
        .responderTexto("PDF");

    EXPECT_EQ(d.mensagem("Confirme a alteração da Ficha  Defunto", "Alterar  Defunto", Icone::Pergunta,
                         Botoes::SimNao),
              Resposta::Nao);
    PedidoFicheiro pf;
    pf.titulo = "Abrir documento";
    pf.filtro = "Documentos|*.rtf;*.doc";
    EXPECT_EQ(d.abrirFicheiro(pf), "/tmp/carta.rtf");
    // SimNaoCancelar offers Cancelar, so the third queued answer fits this question.
    EXPECT_EQ(d.mensagem("Gravar?", {}, Icone::Pergunta, Botoes::SimNaoCancelar), Resposta::Cancelar);
    EXPECT_EQ(d.pedirTexto("Nome:", {}, "inicial"), "Maria");
    // The queued cancel makes the save dialog give std::nullopt, as a closed dialog would.
    EXPECT_EQ(d.guardarFicheiro({}), std::nullopt);
    EXPECT_EQ(d.escolherCor(Qt::red), QColor(Qt::blue));
    // The printer choice is answered with text, and "PDF" is one of the names offered.
    EXPECT_EQ(d.escolherImpressora({"HP", "PDF"}, "HP"), "PDF");

    EXPECT_EQ(d.respostasPorUsar(), 0);
    EXPECT_TRUE(d.falhas().isEmpty());
    // registos() holds all seven calls in order, while mensagens() holds only the two message
    // boxes. Index 3 is the pedirTexto call, whose empty title was replaced by the program title.
    ASSERT_EQ(d.registos().size(), 7u);
    EXPECT_EQ(d.registos()[1].tipo, ScriptedDialogs::Tipo::Abrir);
    EXPECT_EQ(d.registos()[1].ficheiro.filtro, "Documentos|*.rtf;*.doc");
    EXPECT_EQ(d.registos()[3].texto.titulo, "Kalmero/funerárias");
    EXPECT_EQ(d.registos()[3].texto.valorInicial, "inicial");
    EXPECT_EQ(d.registos()[5].cor, QColor(Qt::red));
    EXPECT_EQ(d.registos()[6].impressoras, (QStringList{"HP", "PDF"}));
    EXPECT_EQ(d.mensagens().size(), 2u);
}

// Each fault of the code under test: it throws and stays in falhas().
struct CasoFalha {
    // Also names each instantiated case in the test output.
    const char *nome;
    // preparar queues answers, or none; perguntar then makes the one call that must fail.
    std::function<void(ScriptedDialogs &)> preparar;
    std::function<void(ScriptedDialogs &)> perguntar;
};

class FalhaScriptedTest : public ::testing::TestWithParam<CasoFalha> {};

TEST_P(FalhaScriptedTest, unexpectedOrMismatchedQuestion_throwsAndIsRecorded)
{
    ScriptedDialogs d;
    GetParam().preparar(d);
    EXPECT_THROW(GetParam().perguntar(d), std::logic_error);
    // Exactly one failure and one record in each case, so the dialog is logged before the throw.
    EXPECT_EQ(d.falhas().size(), 1);
    EXPECT_EQ(d.registos().size(), 1u); // the dialog is recorded all the same
}

// Each case pairs an empty queue, or an answer of the wrong kind, with a question that cannot use
// it. An example is Sim against OK/Cancelar buttons, or text against a colour picker.
INSTANTIATE_TEST_SUITE_P(
    Casos, FalhaScriptedTest,
    ::testing::Values(
        CasoFalha{"semResposta", [](ScriptedDialogs &) {},
                  [](ScriptedDialogs &d) { d.mensagem("Apagar?", "t", Icone::Pergunta, Botoes::SimNao); }},
        CasoFalha{"botaoQueNaoExiste", [](ScriptedDialogs &d) { d.responder(Resposta::Sim); },
                  [](ScriptedDialogs &d) { d.mensagem("Continuar?", {}, Icone::Nenhum, Botoes::OKCancelar); }},
        CasoFalha{"textoParaMensagem", [](ScriptedDialogs &d) { d.responderTexto("x"); },
                  [](ScriptedDialogs &d) { d.mensagem("?", {}, Icone::Pergunta, Botoes::SimNao); }},
        CasoFalha{"respostaParaFicheiro", [](ScriptedDialogs &d) { d.responder(Resposta::OK); },
                  [](ScriptedDialogs &d) { d.abrirFicheiro({}); }},
        CasoFalha{"pedidoTextoSemResposta", [](ScriptedDialogs &) {},
                  [](ScriptedDialogs &d) { d.pedirTexto("Código:"); }},
        CasoFalha{"corSemResposta", [](ScriptedDialogs &d) { d.responderTexto("azul"); },
                  [](ScriptedDialogs &d) { d.escolherCor(); }}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST(ScriptedDialogs, withoutThrowing_unexpectedQuestionIsRecordedAndCancelled)
{
    ScriptedDialogs d;
    // With throwing turned off, a failure is still recorded, but the caller gets a refusal:
    // Cancelar when offered, otherwise Nao, and std::nullopt for text.
    d.setLancarExcecao(false);
    EXPECT_EQ(d.mensagem("?", {}, Icone::Pergunta, Botoes::SimNaoCancelar), Resposta::Cancelar);
    EXPECT_EQ(d.mensagem("?", {}, Icone::Pergunta, Botoes::SimNao), Resposta::Nao);
    EXPECT_EQ(d.pedirTexto("?"), std::nullopt);
    EXPECT_EQ(d.falhas().size(), 3);
}

TEST(DialogsAtuais, usarDialogs_replacesForScope_andDesktopIsTheDefault)
{
    // With no UsarDialogs alive, dialogs() gives a DesktopDialogs.
    EXPECT_NE(dynamic_cast<DesktopDialogs *>(&dialogs()), nullptr);
    ScriptedDialogs fora, dentro;
    {
        // UsarDialogs scopes nest like a stack: the innermost wins, and leaving each scope brings
        // back the one before it.
        UsarDialogs a(fora);
        {
            UsarDialogs b(dentro);
            dialogs().mensagem("dentro");
        }
        dialogs().mensagem("fora");
    }
    EXPECT_NE(dynamic_cast<DesktopDialogs *>(&dialogs()), nullptr);
    ASSERT_EQ(dentro.mensagens().size(), 1u);
    EXPECT_EQ(dentro.mensagens()[0].texto, "dentro");
    ASSERT_EQ(fora.mensagens().size(), 1u);
    EXPECT_EQ(fora.mensagens()[0].texto, "fora");
}

// ---- the desktop's Qt dialogs

struct CasoCaixa {
    Botoes botoes;
    QStringList textos;
};

class CaixaDesktopTest : public ::testing::TestWithParam<CasoCaixa> {};

TEST_P(CaixaDesktopTest, buttonsInPortuguese_firstIsDefault)
{
    // criarCaixa builds the box without showing it, and the unique_ptr owns it.
    std::unique_ptr<QMessageBox> caixa(
        DesktopDialogs::criarCaixa({"texto", "título", Icone::Pergunta, GetParam().botoes}));
    QStringList textos;
    for (QAbstractButton *b : caixa->buttons())
        textos << b->text();
    // Both lists are sorted because the button order can differ from the order listed. The first
    // label in each case's unsorted list is the expected default button.
    textos.sort();
    QStringList esperados = GetParam().textos;
    esperados.sort();
    EXPECT_EQ(textos, esperados);
    ASSERT_NE(caixa->defaultButton(), nullptr);
    EXPECT_EQ(caixa->defaultButton()->text(), GetParam().textos.first());
}

INSTANTIATE_TEST_SUITE_P(Casos, CaixaDesktopTest,
                         ::testing::Values(CasoCaixa{Botoes::OK, {"OK"}},
                                           CasoCaixa{Botoes::OKCancelar, {"OK", "Cancelar"}},
                                           CasoCaixa{Botoes::SimNao, {"Sim", "Não"}},
                                           CasoCaixa{Botoes::SimNaoCancelar, {"Sim", "Não", "Cancelar"}},
                                           CasoCaixa{Botoes::AbortarRepetirIgnorar,
                                                     {"Abortar", "Repetir", "Ignorar"}},
                                           CasoCaixa{Botoes::RepetirCancelar, {"Repetir", "Cancelar"}}));

TEST(DesktopDialogs, caixa_plainTextWithLineBreaksIconAndTitle)
{
    // The record-lock message joins its lines with LF CR; the damaged-database one with CR LF.
    std::unique_ptr<QMessageBox> caixa(DesktopDialogs::criarCaixa(
        {"linha 1\n\rlinha 2\r\nlinha 3 <b>x</b>", "Problemas", Icone::Critico, Botoes::OK}));
    // LF CR and CR LF both become a single LF. The markup stays literal text because the format is
    // PlainText.
    EXPECT_EQ(caixa->text(), "linha 1\nlinha 2\nlinha 3 <b>x</b>");
    EXPECT_EQ(caixa->textFormat(), Qt::PlainText);
    EXPECT_EQ(caixa->icon(), QMessageBox::Critical);
    EXPECT_EQ(caixa->windowTitle(), "Problemas");
}

TEST(DesktopDialogs, caixa_opensCentredOverTheChildWindowThatHoldsTheFocus)
{
    // The main window is 700×500 with an MDI area, and the child is placed at 330,180 with size
    // 300×250. The box must be centred on the child, not on the main window.
    QMainWindow principal;
    auto *area = new QMdiArea;
    principal.setCentralWidget(area);
    principal.setGeometry(0, 0, 700, 500);
    auto *caixaTexto = new QLineEdit;
    QMdiSubWindow *filha = area->addSubWindow(caixaTexto);
    filha->setGeometry(330, 180, 300, 250);
    principal.show();
    principal.activateWindow();
    // Focus only takes hold in an active window, so the test waits before calling setFocus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    caixaTexto->setFocus();
    std::unique_ptr<QMessageBox> caixa(DesktopDialogs::criarCaixa({"texto", "título", Icone::Nenhum, Botoes::OK}));
    caixa->show();
    const QPoint centroFilha = filha->mapToGlobal(filha->rect().center());
    const QPoint centroCaixa = caixa->frameGeometry().center();
    // A Manhattan distance of up to 4 pixels allows for the rounding of frame sizes.
    EXPECT_LE((centroCaixa - centroFilha).manhattanLength(), 4)
        << centroCaixa.x() << "," << centroCaixa.y() << " vs " << centroFilha.x() << "," << centroFilha.y();
}

// Acts on the modal dialog of type T once it shows. A dialog that never comes, or one of another
// kind that stays, is rejected after a few seconds so that a failing test cannot hang.
template <typename T = QDialog>
void quandoAparecer(std::type_identity_t<std::function<void(T *)>> accao)
{
    // Polls every 10 ms for the active modal widget. The non-mutable lambda holds its counter
    // through a shared_ptr, so it can still count; 500 ticks is about five seconds. The timer is
    // stopped before accao runs, so accao can arm another waiter for the next dialog. deleteLater
    // is used because the timer is still inside its own slot. std::type_identity_t stops deduction
    // of T from the lambda, so callers name T.
    auto *t = new QTimer;
    t->setInterval(10);
    auto espera = std::make_shared<int>(0);
    QObject::connect(t, &QTimer::timeout, [t, accao, espera] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *w = qobject_cast<T *>(modal)) {
            t->stop();
            t->deleteLater();
            accao(w);
        } else if (++*espera > 500) {
            t->stop();
            t->deleteLater();
            ADD_FAILURE() << "o diálogo esperado não apareceu";
            // The wrong kind of dialog is rejected so that the blocked call under test returns.
            if (auto *d = qobject_cast<QDialog *>(modal))
                d->reject();
        }
    });
    t->start();
}

// Types a name as the operator does (selectFile() is unreliable while the folder still loads).
void escreverNome(QFileDialog *fd, const QString &nome)
{
    // Relies on the widget-based QFileDialog having a line edit with this object name. A failed
    // ASSERT here returns only from this helper, not from the test.
    auto *campo = fd->findChild<QLineEdit *>("fileNameEdit");
    ASSERT_NE(campo, nullptr);
    campo->setText(nome);
}

TEST(DesktopDialogs, guardarFicheiro_asksBeforeReplacing_andRemembersFolder)
{
    QTemporaryDir tmp;
    // An empty file with the chosen name makes the save dialog ask before replacing it.
    const QString existente = tmp.path() + "/carta.rtf";
    QFile f(existente);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    DesktopDialogs d;
    PedidoFicheiro p;
    p.titulo = "Guardar documento";
    p.pasta = tmp.path();
    p.filtro = "Documentos RTF|*.rtf";
    QStringList vistos;
    // Replace? No: the file dialog comes back; then it is cancelled.
    quandoAparecer<QFileDialog>([&](QFileDialog *fd) {
        escreverNome(fd, "carta.rtf");
        // The waiter for the question is armed before accept(), so the next poll after the name is
        // accepted finds it.
        quandoAparecer<QMessageBox>([&](QMessageBox *pergunta) {
            vistos << pergunta->text();
            // The button is found by its object name. Answering No reopens the file dialog, and
            // the third waiter cancels that, so guardarFicheiro gives std::nullopt.
            pergunta->findChild<QPushButton *>("Não")->click();
            quandoAparecer<QFileDialog>([](QFileDialog *fd2) { fd2->reject(); });
        });
        static_cast<QDialog *>(fd)->accept();
    });
    EXPECT_EQ(d.guardarFicheiro(p), std::nullopt);
    // The question names the full path, and only one question was seen.
    EXPECT_EQ(vistos, QStringList{"O ficheiro '" + existente + "' já existe.\nDeseja substituí-lo?"});

    // Replace? Yes: the path is returned, and the next dialog opens in its folder.
    quandoAparecer<QFileDialog>([&](QFileDialog *fd) {
        escreverNome(fd, "carta.rtf");
        quandoAparecer<QMessageBox>([](QMessageBox *pergunta) {
            pergunta->findChild<QPushButton *>("Sim")->click();
        });
        static_cast<QDialog *>(fd)->accept();
    });
    EXPECT_EQ(d.guardarFicheiro(p), existente);

    QString pastaMostrada;
    quandoAparecer<QFileDialog>([&](QFileDialog *fd) {
        pastaMostrada = fd->directory().absolutePath();
        fd->reject();
    });
    // An empty request opens in the folder of the last accepted save; the folder is captured and
    // the dialog cancelled.
    EXPECT_EQ(d.abrirFicheiro({}), std::nullopt);
    EXPECT_EQ(pastaMostrada, tmp.path());
}

TEST(DesktopDialogs, filtroQt_convertsOldFilters)
{
    // In the old syntax, label and pattern alternate between '|' signs. ';' becomes a space, '*.*'
    // becomes '*', a label that already has its patterns in parentheses gets none added, and
    // Qt-syntax or empty filters pass unchanged.
    const std::pair<const char *, const char *> casos[] = {
        {"Imagens|*.bmp;*.jpg|Todos os ficheiros|*.*", "Imagens (*.bmp *.jpg);;Todos os ficheiros (*)"},
        {"Documentos (*.rtf)|*.rtf", "Documentos (*.rtf)"},
        {"Imagens (*.bmp *.jpg);;Todos (*)", "Imagens (*.bmp *.jpg);;Todos (*)"},
        {"", ""},
    };
    for (const auto &[antigo, qt] : casos)
        EXPECT_EQ(DesktopDialogs::filtroQt(antigo), QString(qt)) << antigo;
}

} // namespace
