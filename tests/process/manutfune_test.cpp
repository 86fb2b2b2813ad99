// The process window driven through its controls by name: the round trip of every field, the
// heirs, a save refused under another workstation's lock, the command line, the search dialog
// and the operator's whole road from a new code to a delete.
#include "core/grelhaprocura.h"
#include "process/manutfune.h"
#include "support/pastaprograma.h"
#include "support/teclado.h"

#include "listings/procdefuntos.h"
#include "platform/beep.h"
#include "platform/relogio.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <functional>

namespace {

const QString Codigo = QStringLiteral("Código");

// Fixture for every test: it installs a fixed clock, opens the databases, and sets an empty
// command line before any window exists. Each test then calls abrir() itself, sometimes more than
// once, after preparing the database or files the window reads when it is built.
struct Janela : ::testing::Test {
    PastaPrograma pasta{true};
    // The window's "today" comes from this clock, 2 June 2025 at 10:00, so the date Novo fills in
    // can be checked exactly as 02-06-2025.
    RelogioFixo relogioFixo{QDateTime(QDate(2025, 6, 2), QTime(10, 0))};
    std::unique_ptr<ManutFUNE> janela;
    std::unique_ptr<Database> bd;

    Janela()
    {
        setRelogio(&relogioFixo);
        pasta.dialogos.setLancarExcecao(false);
        AbreBasesDados(1);
        // A second, independent connection to the same file, used to check what the window
        // actually stored rather than what it shows.
        bd = Database::open(pasta.ficheiro(FicheiroBD::Funeraria));
        // An empty command line makes the window open on the last process, as the command-line
        // test shows for its empty case.
        ManutFUNE::setLinhaComando(QString());
        // Clears the beep counter. The stepping check still compares counts before and after, not
        // absolute numbers.
        zerarBeeps();
    }
    ~Janela() override
    {
        // The window is destroyed here, while the clock and command line are still installed.
        // Members are destroyed only after this body, so an implicit reset would come too late.
        janela.reset();
        ManutFUNE::setLinhaComando(std::nullopt);
        setRelogio(nullptr);
        // Whatever the dialog recorder logged as a failure during the test fails it here, with the
        // failures joined one per line.
        EXPECT_TRUE(pasta.dialogos.falhas().isEmpty()) << pasta.dialogos.falhas().join(u'\n').toStdString();
    }

    void abrir()
    {
        janela = std::make_unique<ManutFUNE>();
        janela->show();
        QApplication::setActiveWindow(janela.get());
        // An ASSERT inside a void helper only returns from abrir, so the calling test goes on even
        // if the window never became active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    }

    // Looks a control up by object name among the window's descendants. A missing name records a
    // non-fatal failure naming it and still returns null.
    template <typename T = QWidget>
    T *ctl(const QString &nome)
    {
        T *w = janela->findChild<T *>(nome);
        EXPECT_NE(w, nullptr) << nome.toStdString();
        return w;
    }
    // Reads a control through the window's own valor(), so each test sees the text form the window
    // itself reports, such as "1" for a checked box.
    QString texto(const QString &nome) { return janela->valor(nome); }
    void clicar(const QString &nome) { QTest::mouseClick(ctl<QAbstractButton>(nome), Qt::LeftButton); }

    // Typed a character at a time, as the operator does (Qt's key helpers only know ASCII).
    void escrever(const QString &nome, const QString &t)
    {
        // Focus is set first because the window's reactions, such as the code look-up, hang on the
        // focus entering and leaving a field.
        QWidget *w = ctl(nome);
        w->setFocus(Qt::MouseFocusReason);
        EscreveTexto(w, t);
    }
    // Tab to the next field; the window is made active again first, as a modal dialog may have
    // taken that from it.
    void seguir(const QString &nome)
    {
        QApplication::setActiveWindow(janela.get());
        ctl(nome)->setFocus(Qt::MouseFocusReason);
        // Tab moves the focus out of the named control, which fires its focus-out handling, such
        // as the code look-up.
        QTest::keyClick(ctl(nome), Qt::Key_Tab);
    }
    void separador(int i) { ctl<QTabWidget>(QStringLiteral("PowerTab1"))->setCurrentIndex(i); }

    // Runs `accao` on the search dialog once it is shown modally.
    void noDialogo(std::function<void(ProcDefuntos &)> accao)
    {
        // The zero timer queues the action. It runs only once the modal dialog's own event loop
        // spins, so noDialogo must be called before the click that opens the dialog. The ASSERT
        // inside returns from the lambda only.
        QTimer::singleShot(0, [accao] {
            auto *d = qobject_cast<ProcDefuntos *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            accao(*d);
        });
    }
    static void procurarNoDialogo(ProcDefuntos &d, const QString &nome)
    {
        d.findChild<QLineEdit *>(QStringLiteral("Nome"))->setText(nome);
        d.Procurar();
        // Picks the first result row, so the name searched for must bring the wanted process to
        // the top of the list.
        d.findChild<GrelhaProcura *>(QStringLiteral("Listagem"))->setCurrentCell(0, 0);
        d.Escolher();
    }

    int herdeirosGuardados(const QString &codigo)
    {
        return bd->scalar(QStringLiteral("SELECT COUNT(*) FROM Herdeiros WHERE Código = ?"), {codigo}).toInt();
    }
    QString nomeGuardado(const QString &codigo)
    {
        return bd->scalar(QStringLiteral("SELECT Nome FROM Defuntos WHERE Código = ?"), {codigo}).toString();
    }
    int mensagensCom(const QString &inicio)
    {
        int n = 0;
        // Counts recorded messages whose text starts with the given words. The bool from
        // startsWith adds as 0 or 1.
        for (const Mensagem &m : pasta.dialogos.mensagens())
            n += m.texto.startsWith(inicio);
        return n;
    }
};

// What the test puts into each field's controls, and what is stored and shown of it.
struct Valor {
    // Typed into text boxes, multiline boxes and combo boxes. Dates and times feed the picker
    // controls.
    QString texto;
    QDate data;
    QTime hora;
};

Valor valorDe(const CampoDefunto &c)
{
    Valor v;
    // The field's number makes every field's value different, so a value stored in the wrong
    // column does not compare equal.
    const QString n = QString::number(c.numero);
    // Código gets the same code the test types before the loop, so the record filled is RT-1.
    if (c.nome == u"Código")
        v.texto = QStringLiteral("RT-1");
    else if (c.forma == FormaCampo::Numero)
        v.texto = c.limite == 4 ? QStringLiteral("19 5") : QStringLiteral(" 19 5a");
    else
        v.texto = (c.limite > 0 && c.limite <= 5) ? QStringLiteral(" %1 ").arg(n) : QStringLiteral("  campo %1  ").arg(n);
    // For field 5: date 1905-06-06, time 05:35. The year gives each field its own date, and the
    // day stays within 1 to 28 so every month is valid.
    v.data = QDate(1900 + c.numero, c.numero % 12 + 1, c.numero % 28 + 1);
    v.hora = QTime(c.numero % 24, (c.numero * 7) % 60);
    return v;
}

QString aparado(const QString &t) { return t.trimmed(); }
QString semFimBranco(QString t)
{
    // Strips trailing blanks only. Leading blanks stay, unlike trimmed().
    while (t.endsWith(u' '))
        t.chop(1);
    return t;
}

// The text the Defuntos column must hold after the save, per storage form. For field 22
// (AparadoBranco), "  campo 22  " is stored as "campo 22 ", trimmed with one blank put back.
QString guardadoEsperado(const CampoDefunto &c)
{
    const Valor v = valorDe(c);
    switch (c.forma) {
    case FormaCampo::Digitado:
        return v.texto;
    case FormaCampo::Aparado:
        return aparado(v.texto);
    case FormaCampo::AparadoBranco:
        return aparado(v.texto) + u' ';
    case FormaCampo::Numero:
        return QStringLiteral("195");
    case FormaCampo::Menores:
        return QStringLiteral("1");
    case FormaCampo::DataHora:
        // Seconds are always stored as 00 because only hours and minutes are set. Field 5 stores
        // "1905-06-06 05:35:00".
        return v.data.toString(QStringLiteral("yyyy-MM-dd ")) + v.hora.toString(QStringLiteral("HH:mm:00"));
    case FormaCampo::Data:
    case FormaCampo::Seletor:
        return v.data.toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    case FormaCampo::Hora:
        return v.hora.toString(QStringLiteral("HH:mm:00"));
    case FormaCampo::Par:
        // "2" because the fill loop clicks the second control of each pair.
        return QStringLiteral("2");
    case FormaCampo::Caixa:
        return QStringLiteral("1");
    case FormaCampo::Situacao:
        // Both Situacao controls are checked in the fill loop, and "4" is the stored form expected
        // for that state.
        return QStringLiteral("4");
    }
    // Reached only for a forma outside the cases above, which then compares with an empty string.
    return {};
}

} // namespace

TEST_F(Janela, everyFieldRoundTripsThroughSaveAndShow_inItsStoredAndShownForms)
{
    abrir();
    // Novo, the code, then Tab: the look-up on leaving the code box finds no RT-1, so the window
    // must be in new-record mode before fields are filled.
    clicar(QStringLiteral("Novo"));
    escrever(Codigo, QStringLiteral("RT-1"));
    seguir(Codigo);
    ASSERT_TRUE(janela->modoNovo());
    for (const CampoDefunto &c : CamposDefunto::todos()) {
        const Valor v = valorDe(c);
        const QString c0 = c.controloTexto(0);
        switch (c.controlo) {
        case TipoControlo::CaixaTexto:
            // The code box already holds RT-1 from typing. Setting it again would bypass the
            // look-up that put the window in new mode.
            if (c0 != Codigo)
                ctl<QLineEdit>(c0)->setText(v.texto);
            break;
        case TipoControlo::CaixaMultilinha:
            ctl<QPlainTextEdit>(c0)->setPlainText(v.texto);
            break;
        case TipoControlo::Combo:
            ctl<QComboBox>(c0)->setEditText(v.texto);
            break;
        case TipoControlo::SeletoresDataHora:
            // A date-and-time field has its time picker set first. The fallthrough then sets the
            // date in the first control.
            ctl<QTimeEdit>(c.controloTexto(1))->setTime(v.hora);
            [[fallthrough]];
        case TipoControlo::SeletorData:
            ctl<QDateEdit>(c0)->setDate(v.data);
            break;
        case TipoControlo::SeletorHora:
            ctl<QTimeEdit>(c0)->setTime(v.hora);
            break;
        case TipoControlo::CaixaVerificacao:
            ctl<QAbstractButton>(c0)->setChecked(true);
            break;
        case TipoControlo::ParOpcoes:
            ctl<QAbstractButton>(c.controloTexto(1))->click();
            break;
        case TipoControlo::Situacao:
            ctl<QAbstractButton>(c0)->setChecked(true);
            ctl<QAbstractButton>(c.controloTexto(1))->setChecked(true);
            break;
        case TipoControlo::Etiqueta:
            break; // the minors count follows the heirs
        }
    }
    // The heir's name keeps its trailing blanks, which the grid later shows unchanged.
    ctl<QLineEdit>(QStringLiteral("NomeHerdeiro"))->setText(QStringLiteral("Rita  "));
    ctl<QAbstractButton>(QStringLiteral("Herd_Menor"))->setChecked(true);
    clicar(QStringLiteral("InserirHerdeiro"));
    // One minor heir, so the minors label must read 1 before the save.
    ASSERT_EQ(texto(QStringLiteral("Nmenores")), "1");

    clicar(QStringLiteral("Gravar"));
    // Any message on save, including the confirmation, fails here. The streamed front() is
    // evaluated only when the assertion fails, so there is at least one message to read.
    ASSERT_TRUE(pasta.dialogos.mensagens().empty()) << pasta.dialogos.mensagens().front().texto.toStdString();

    Statement st = bd->prepare(QStringLiteral("SELECT * FROM Defuntos WHERE Código = 'RT-1'"));
    ASSERT_TRUE(st.step());
    QHash<QString, QVariant> linha;
    // Columns are keyed by name, so the comparison below does not depend on the table's column
    // order.
    for (int i = 0; i < st.columnCount(); ++i)
        linha.insert(st.columnName(i), st.column(i));
    for (const CampoDefunto &c : CamposDefunto::todos())
        EXPECT_EQ(linha.value(c.nomeTexto()).toString(), guardadoEsperado(c)) << c.nomeTexto().toStdString();
    EXPECT_EQ(herdeirosGuardados(QStringLiteral("RT-1")), 1);

    clicar(QStringLiteral("Novo"));
    // Novo must clear a field filled before, checked on the residence address.
    ASSERT_EQ(texto(QStringLiteral("Resi_Morada")), "");
    escrever(Codigo, QStringLiteral("RT-1"));
    // Typing the saved code into a new form and tabbing out shows the stored process, so
    // everything below is read back from the database.
    seguir(Codigo);
    for (const CampoDefunto &c : CamposDefunto::todos()) {
        const QString guardado = guardadoEsperado(c);
        const Valor v = valorDe(c);
        const QString c0 = c.controloTexto(0);
        const std::string nome = c.nomeTexto().toStdString();
        switch (c.controlo) {
        case TipoControlo::CaixaTexto:
        case TipoControlo::CaixaMultilinha:
        case TipoControlo::Combo:
        case TipoControlo::Etiqueta: {
            // Shown text per display rule: Aparado trims both ends, AparadoDireita strips only
            // trailing blanks, and any other rule shows the stored text as it is.
            const QString mostrado = c.mostra == Mostra::Aparado          ? aparado(guardado)
                                     : c.mostra == Mostra::AparadoDireita ? semFimBranco(guardado)
                                                                          : guardado;
            EXPECT_EQ(texto(c0), mostrado) << nome;
            break;
        }
        case TipoControlo::SeletoresDataHora:
            EXPECT_EQ(ctl<QTimeEdit>(c.controloTexto(1))->time(), v.hora) << nome;
            [[fallthrough]];
        case TipoControlo::SeletorData:
            EXPECT_EQ(ctl<QDateEdit>(c0)->date(), v.data) << nome;
            break;
        case TipoControlo::SeletorHora:
            EXPECT_EQ(ctl<QTimeEdit>(c0)->time(), v.hora) << nome;
            break;
        case TipoControlo::CaixaVerificacao:
            EXPECT_EQ(texto(c0), "1") << nome;
            break;
        case TipoControlo::ParOpcoes:
            // The pair reads "0" then "1": the second option, clicked before the save, comes back
            // as the one chosen.
            EXPECT_EQ(texto(c0) + texto(c.controloTexto(1)), "01") << nome;
            break;
        case TipoControlo::Situacao:
            // Both checked controls come back checked, and the third one of the situation group
            // unchecked.
            EXPECT_EQ(texto(c0) + texto(c.controloTexto(1)) + texto(c.controloTexto(2)), "110") << nome;
            break;
        }
    }
    EXPECT_EQ(texto(QStringLiteral("Resi_Morada")), "campo 22 "); // the stored trailing blank shows
    auto *grelha = ctl<QTableWidget>(QStringLiteral("ListaHerdeiros"));
    EXPECT_EQ(grelha->item(0, 0)->text(), "Rita  ");
    // The minor flag shows as "S". The heir's birth date was never set and shows 01-01-1900.
    EXPECT_EQ(grelha->item(0, 2)->text(), "S");
    EXPECT_EQ(grelha->item(0, 3)->text(), "01-01-1900");
    // The caption goes back to "Código" once a stored process is shown; during a new record it
    // reads "NOVO".
    EXPECT_EQ(texto(QStringLiteral("Texto(9)")), "Código");
}

TEST_F(Janela, heirsEditingThroughTheGrid_keepsTheListContiguousAndCountsMinors)
{
    abrir();
    const QString cod = texto(Codigo);
    // The window opens on the last process, and these checks need it to have at least one stored
    // heir.
    const int guardados = herdeirosGuardados(cod);
    ASSERT_GE(guardados, 1);
    auto *grelha = ctl<QTableWidget>(QStringLiteral("ListaHerdeiros"));
    // A single click selects the row. With duplo, a double click follows the click, as a real
    // double click comes after a press.
    auto clicarLinha = [&](int r, bool duplo) {
        const QPoint p = grelha->visualItemRect(grelha->item(r, 0)).center();
        QTest::mouseClick(grelha->viewport(), Qt::LeftButton, {}, p);
        if (duplo)
            QTest::mouseDClick(grelha->viewport(), Qt::LeftButton, {}, p);
    };
    // Tab 3 holds the heirs' controls.
    separador(3);
    // A blank name is refused.
    escrever(QStringLiteral("NomeHerdeiro"), QStringLiteral("   "));
    clicar(QStringLiteral("InserirHerdeiro"));
    EXPECT_EQ(mensagensCom(QStringLiteral("Falta inserir o nome do herdeiro")), 1);
    EXPECT_EQ(janela->herdeiros().quantos(), guardados);

    escrever(QStringLiteral("NomeHerdeiro"), QStringLiteral("Neto Novo"));
    ctl<QAbstractButton>(QStringLiteral("Herd_Menor"))->setChecked(true);
    clicar(QStringLiteral("InserirHerdeiro"));
    // The new heir is appended right after the stored ones, at row index guardados.
    EXPECT_EQ(grelha->item(guardados, 0)->text(), "Neto Novo");
    // After an insert, the heir's birth-date picker goes back to 01-01-1900.
    EXPECT_EQ(ctl<QDateEdit>(QStringLiteral("Herd_Nascimento"))->date(), QDate(1900, 1, 1));
    const int menores = texto(QStringLiteral("Nmenores")).toInt();
    EXPECT_GE(menores, 1);

    // "Alterar" replaces the row taken; a click on a blank row ends the change.
    clicarLinha(0, false);
    EXPECT_EQ(ctl<QPushButton>(QStringLiteral("InserirHerdeiro"))->text(), "Alterar");
    escrever(QStringLiteral("NomeHerdeiro"), QStringLiteral("Primeiro Mudado"));
    clicar(QStringLiteral("InserirHerdeiro"));
    EXPECT_EQ(grelha->item(0, 0)->text(), "Primeiro Mudado");
    // The row count is unchanged, so Alterar replaced row 0 instead of adding a row.
    EXPECT_EQ(janela->herdeiros().quantos(), guardados + 1);
    clicarLinha(0, false);
    // The list now has guardados+1 heirs, so row guardados+3 is blank. Clicking it puts the button
    // back to inserting.
    clicarLinha(guardados + 3, false);
    EXPECT_EQ(ctl<QPushButton>(QStringLiteral("InserirHerdeiro"))->text(), "&Inserir");

    // A double click on a blank row asks nothing; on a heir it asks and removes it.
    const size_t antes = pasta.dialogos.mensagens().size();
    clicarLinha(guardados + 3, true);
    EXPECT_EQ(pasta.dialogos.mensagens().size(), antes);
    // The answer is queued before the double click that raises the question.
    pasta.dialogos.responder(Resposta::Sim);
    clicarLinha(guardados, true);
    EXPECT_EQ(pasta.dialogos.mensagens().back().texto, "Deseja eliminar o Herdeiro?");
    // Row guardados is the minor "Neto Novo", so removing it takes the count back to the stored
    // number and the minors count down by one.
    EXPECT_EQ(janela->herdeiros().quantos(), guardados);
    EXPECT_EQ(texto(QStringLiteral("Nmenores")).toInt(), menores - 1);

    // The save stores the list as it stands.
    pasta.dialogos.responder(Resposta::Sim);
    clicar(QStringLiteral("Gravar"));
    EXPECT_EQ(herdeirosGuardados(cod), guardados);
    // The first heir in item order is the one changed through Alterar, so the save kept the list
    // order.
    EXPECT_EQ(bd->scalar(QStringLiteral("SELECT Nome FROM Herdeiros WHERE Código = ? ORDER BY item LIMIT 1"), {cod}).toString(),
              "Primeiro Mudado");
}

TEST_F(Janela, saveRefusedWhileAnotherWorkstationHoldsTheDatabase_keepsRowHeirsAndWhatWasTyped)
{
    abrir();
    const QString cod = texto(Codigo);
    const QString nome = nomeGuardado(cod);
    const int herdeiros = herdeirosGuardados(cod);
    escrever(QStringLiteral("Nome"), QStringLiteral("Nome Alterado"));
    separador(3);
    escrever(QStringLiteral("NomeHerdeiro"), QStringLiteral("Herdeiro Novo"));
    clicar(QStringLiteral("InserirHerdeiro"));

    auto outra = Database::open(pasta.ficheiro(FicheiroBD::Funeraria));
    // Gives this second connection a 10 ms busy timeout.
    outra->setBusyTimeout(10);
    // BEGIN IMMEDIATE takes SQLite's write lock on the file, so the window's save cannot write
    // until the rollback.
    outra->exec(QStringLiteral("BEGIN IMMEDIATE"));
    pasta.dialogos.responder(Resposta::Sim);
    EXPECT_FALSE(janela->Gravar());
    outra->exec(QStringLiteral("ROLLBACK"));

    ASSERT_FALSE(pasta.dialogos.mensagens().empty());
    const Mensagem &m = pasta.dialogos.mensagens().back();
    EXPECT_EQ(m.titulo, "Mensagem do control de utilizadores");
    EXPECT_TRUE(m.texto.startsWith("Outro utilizador está a utilizar os mesmo registos."));
    // The refused save left nothing behind: neither the name nor the heirs changed in the
    // database.
    EXPECT_EQ(nomeGuardado(cod), nome);
    EXPECT_EQ(herdeirosGuardados(cod), herdeiros);
    EXPECT_EQ(texto(QStringLiteral("Nome")), "Nome Alterado");
    // The window still holds the typed name and the added heir, so the operator can retry without
    // retyping.
    EXPECT_EQ(janela->herdeiros().quantos(), herdeiros + 1);

    // Once the other workstation is done, the same save goes through.
    pasta.dialogos.responder(Resposta::Sim);
    // With the lock gone, the same pending changes save, including the heir added before the
    // refusal.
    EXPECT_TRUE(janela->Gravar());
    EXPECT_EQ(nomeGuardado(cod), "Nome Alterado");
    EXPECT_EQ(herdeirosGuardados(cod), herdeiros + 1);
}

TEST_F(Janela, madeShownFocusedAndDestroyedRepeatedly_withoutTouchingWhatIsGone)
{
    for (int i = 0; i < 5; ++i) {
        abrir();
        escrever(QStringLiteral("Nome"), QStringLiteral("Maria"));
        // The code box looks the process up when it loses the focus: going away must not.
        escrever(QStringLiteral("Código"), QStringLiteral("9999-999"));
        ASSERT_TRUE(ctl(QStringLiteral("Código"))->hasFocus());
        janela.reset();
        // Runs pending events, including queued deletions and focus changes, before the next
        // window is built.
        QCoreApplication::processEvents();
    }
    // Neither the typed name nor the code reached the database on any of the five passes.
    EXPECT_EQ(nomeGuardado(QStringLiteral("9999-999")), QString());
    EXPECT_TRUE(pasta.dialogos.mensagens().empty());
}

TEST_F(Janela, declinedConfirmationWritesNothing)
{
    abrir();
    const QString cod = texto(Codigo);
    const QString nome = nomeGuardado(cod);
    escrever(QStringLiteral("Nome"), QStringLiteral("Não gravar"));
    pasta.dialogos.responder(Resposta::Nao);
    EXPECT_FALSE(janela->Gravar());
    // The confirmation's title, with its two inner blanks, shows that the question was the change
    // question for an existing process.
    EXPECT_EQ(pasta.dialogos.mensagens().back().titulo, "Alterar  Defunto");
    EXPECT_EQ(nomeGuardado(cod), nome);
    // After the declined save, the recordset is back on its default query.
    EXPECT_EQ(programa().bd.RsDefuntos->sql(), ConsultaPadrao::Defuntos);
}

TEST_F(Janela, opensOnTheProcessWhoseCodeIsTheWholeCommandLine_elseOnTheLast)
{
    // "Last" is the highest code in text order, which is what the window shows when the command
    // line names no existing process.
    const QString ultimo = bd->scalar(QStringLiteral("SELECT Código FROM Defuntos ORDER BY Código DESC LIMIT 1")).toString();
    const QString total = bd->scalar(QStringLiteral("SELECT COUNT(*) FROM Defuntos")).toString();
    // The second code in order differs from the last one whenever there are at least two
    // processes, so opening on it is observable.
    const QString segundo = bd->scalar(QStringLiteral("SELECT Código FROM Defuntos ORDER BY Código LIMIT 1 OFFSET 1")).toString();
    struct Caso {
        QString linha;
        QString mostrado;
    };
    // Only an exact whole-line match opens a process. An unknown code, the code followed by
    // another word, and a code with a quote all fall back to the last process.
    const Caso casos[] = {{QString(), ultimo}, {segundo, segundo}, {QStringLiteral("não existe"), ultimo},
                          {segundo + QLatin1Char(' ') + QStringLiteral("x"), ultimo}, {QStringLiteral("a'b"), ultimo}};
    for (const Caso &c : casos) {
        ManutFUNE::setLinhaComando(c.linha);
        abrir();
        EXPECT_EQ(texto(Codigo), c.mostrado) << c.linha.toStdString();
        EXPECT_EQ(texto(QStringLiteral("Nome")), nomeGuardado(c.mostrado));
        // The last-code and total labels are the same whatever process the command line picked.
        EXPECT_EQ(texto(QStringLiteral("Ultimo")), ultimo);
        EXPECT_EQ(texto(QStringLiteral("TotDefuntos")), total);
    }
    // None of the cases, the quote included, raised a message.
    EXPECT_TRUE(pasta.dialogos.mensagens().empty());
}

TEST_F(Janela, searchDialogContract_aPickShowsTheProcess_leavingWithoutOneChangesNothing)
{
    abrir();
    const QString antes = texto(Codigo);
    const QString alvo = bd->scalar(QStringLiteral("SELECT Código FROM Defuntos ORDER BY Código LIMIT 1")).toString();
    const QString nomeAlvo = nomeGuardado(alvo);

    noDialogo([](ProcDefuntos &d) { d.findChild<QPushButton *>(QStringLiteral("Sair"))->click(); });
    clicar(QStringLiteral("Procurar"));
    // Leaving through Sair sets RegistoEscolhido to 0 and leaves the shown process in place.
    EXPECT_EQ(programa().RegistoEscolhido, 0);
    EXPECT_EQ(texto(Codigo), antes);

    noDialogo([nomeAlvo](ProcDefuntos &d) { procurarNoDialogo(d, nomeAlvo); });
    clicar(QStringLiteral("Procurar"));
    // A pick sets RegistoEscolhido to 1 and shows the chosen process, found here by its stored
    // name.
    EXPECT_EQ(programa().RegistoEscolhido, 1);
    EXPECT_EQ(texto(Codigo), alvo);
    EXPECT_EQ(texto(QStringLiteral("Nome")), nomeAlvo);

    // A typed code that no process has, with a name on screen: the message, then the search.
    noDialogo([](ProcDefuntos &d) { d.findChild<QPushButton *>(QStringLiteral("Sair"))->click(); });
    // An unknown code with a quote in it. The look-up must report it as missing without failing on
    // the quote.
    escrever(Codigo, QStringLiteral("ZZ'9"));
    seguir(Codigo);
    EXPECT_EQ(mensagensCom(QStringLiteral("O Defunto que digitou não existe")), 1);
    // After the message and the declined search, the code box is cleared but the name of the
    // process shown before stays.
    EXPECT_EQ(texto(Codigo), "");
    EXPECT_EQ(texto(QStringLiteral("Nome")), nomeAlvo);
}

TEST_F(Janela, operatorsRoad_newCodeFillHeirsSaveStepSearchDelete)
{
    abrir();
    const int total = bd->scalar(QStringLiteral("SELECT COUNT(*) FROM Defuntos")).toInt();

    clicar(QStringLiteral("Novo"));
    EXPECT_EQ(texto(Codigo), "");
    // Novo empties the code and puts the focus in it, ready for typing.
    EXPECT_TRUE(ctl(Codigo)->hasFocus());
    escrever(Codigo, QStringLiteral("2099-001"));
    seguir(Codigo);
    // A code no process has, tabbed out of: the caption turns to "NOVO" and the focus moves on to
    // the name.
    EXPECT_EQ(texto(QStringLiteral("Texto(9)")), "NOVO");
    EXPECT_TRUE(ctl(QStringLiteral("Nome"))->hasFocus());

    escrever(QStringLiteral("Nome"), QStringLiteral("Zacarias Conceição Teste"));
    separador(1);
    escrever(QStringLiteral("Resi_Morada"), QStringLiteral("  Rua Nova, 3  "));
    // The second sex option, stored as 2 in nat_sexo.
    clicar(QStringLiteral("Sexo(2)"));
    separador(3);
    escrever(QStringLiteral("NomeHerdeiro"), QStringLiteral("Filho Um"));
    clicar(QStringLiteral("InserirHerdeiro"));
    escrever(QStringLiteral("NomeHerdeiro"), QStringLiteral("Filha Dois"));
    // Only the second heir is marked as a minor, with a real click, so the minors count is 1.
    QTest::mouseClick(ctl<QAbstractButton>(QStringLiteral("Herd_Menor")), Qt::LeftButton);
    clicar(QStringLiteral("InserirHerdeiro"));
    EXPECT_EQ(texto(QStringLiteral("Nmenores")), "1");

    clicar(QStringLiteral("Gravar"));
    EXPECT_TRUE(pasta.dialogos.mensagens().empty());
    EXPECT_EQ(nomeGuardado(QStringLiteral("2099-001")), "Zacarias Conceição Teste");
    // The address is stored trimmed with one trailing blank.
    EXPECT_EQ(bd->scalar(QStringLiteral("SELECT Resi_Morada FROM Defuntos WHERE Código = '2099-001'")).toString(), "Rua Nova, 3 ");
    EXPECT_EQ(bd->scalar(QStringLiteral("SELECT nat_sexo FROM Defuntos WHERE Código = '2099-001'")).toInt(), 2);
    EXPECT_EQ(herdeirosGuardados(QStringLiteral("2099-001")), 2);
    EXPECT_EQ(texto(QStringLiteral("Texto(9)")), "Código");
    EXPECT_EQ(texto(QStringLiteral("TotDefuntos")), QString::number(total + 1));
    EXPECT_EQ(texto(QStringLiteral("Ultimo")), "2099-001");
    EXPECT_EQ(texto(QStringLiteral("Resi_Morada")), "  Rua Nova, 3  "); // the window keeps what was typed

    // Stepping: back to the one before, forward again, and the end only beeps.
    clicar(QStringLiteral("FichPosic(2)"));
    EXPECT_NE(texto(Codigo), "2099-001");
    clicar(QStringLiteral("FichPosic(3)"));
    EXPECT_EQ(texto(Codigo), "2099-001");
    EXPECT_EQ(texto(QStringLiteral("Resi_Morada")), "Rua Nova, 3 ");
    const int beeps = beepsTocados();
    // Already on the last process (Ultimo is 2099-001), FichPosic(4) only beeps once.
    clicar(QStringLiteral("FichPosic(4)"));
    EXPECT_EQ(beepsTocados(), beeps + 1);

    // Search by name from the first process.
    clicar(QStringLiteral("FichPosic(1)"));
    ASSERT_NE(texto(Codigo), "2099-001");
    // The lower-case name still finds the process, so the search ignores case in this data.
    noDialogo([](ProcDefuntos &d) { procurarNoDialogo(d, QStringLiteral("zacarias")); });
    clicar(QStringLiteral("Procurar"));
    EXPECT_EQ(texto(Codigo), "2099-001");
    // Heirs and the minors count are loaded with the process picked from the search.
    EXPECT_EQ(janela->herdeiros().quantos(), 2);
    EXPECT_EQ(texto(QStringLiteral("Nmenores")), "1");

    // Delete: "Não" changes nothing; "Sim" removes the process with its heirs.
    pasta.dialogos.responder(Resposta::Nao);
    // "Não" to the delete question: the process and its two heirs stay.
    clicar(QStringLiteral("Eliminar"));
    EXPECT_EQ(texto(Codigo), "2099-001");
    EXPECT_EQ(herdeirosGuardados(QStringLiteral("2099-001")), 2);
    pasta.dialogos.responder(Resposta::Sim);
    clicar(QStringLiteral("Eliminar"));
    EXPECT_EQ(pasta.dialogos.mensagens().back().titulo, "Eliminar defunto");
    EXPECT_EQ(pasta.dialogos.mensagens().back().texto,
              "Confirme eliminação do Defunto\nZacarias Conceição Teste\ndo ficheiro...");
    // "Sim" removes the process row and its heirs, and the window then shows the last process.
    EXPECT_FALSE(ProcessoExiste(*bd, QStringLiteral("2099-001")));
    EXPECT_EQ(herdeirosGuardados(QStringLiteral("2099-001")), 0);
    EXPECT_EQ(texto(QStringLiteral("TotDefuntos")), QString::number(total));
    EXPECT_EQ(texto(Codigo), texto(QStringLiteral("Ultimo")));
}

TEST_F(Janela, photoIsSavedAsJpegUnderItsBmpName_andAFileThatIsNoPictureShowsNone)
{
    abrir();
    const QString cod = texto(Codigo);
    QImage imagem(40, 50, QImage::Format_RGB32);
    imagem.fill(Qt::darkBlue);
    const QString png = pasta.ficheiro(QStringLiteral("retrato.png"));
    ASSERT_TRUE(imagem.save(png));
    // A PNG file is accepted as the photo.
    ASSERT_TRUE(janela->definirFoto(png));
    // The configuration file is no picture: it is refused, and the photo set before stays.
    EXPECT_FALSE(janela->definirFoto(pasta.ficheiro(FicheiroBD::ConfigSys)));
    EXPECT_FALSE(janela->foto().isNull());

    pasta.dialogos.responder(Resposta::Sim);
    ASSERT_TRUE(janela->Gravar());
    // The photo file is named after the code with a .bmp extension, in the fotosD folder.
    QFile f(pasta.ficheiro(QStringLiteral("fotosD/D%1.bmp").arg(cod)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // These three bytes are the JPEG start-of-image marker, so the .bmp file holds JPEG data.
    EXPECT_TRUE(f.read(3).startsWith("\xFF\xD8\xFF"));
    f.close();

    // Shown again from its file and saved, the photo is not written again: another
    // workstation's new photo put there meanwhile stays, byte for byte.
    clicar(QStringLiteral("FichPosic(1)"));
    clicar(QStringLiteral("FichPosic(4)"));
    ASSERT_EQ(texto(Codigo), cod);
    ASSERT_FALSE(janela->foto().isNull());
    QImage outra(30, 30, QImage::Format_RGB32);
    outra.fill(Qt::red);
    // Stands for another workstation writing a new photo to the same file while this window shows
    // the old one.
    ASSERT_TRUE(outra.save(f.fileName(), "PNG"));
    const QByteArray dOutroPosto = [&] { QFile g(f.fileName()); g.open(QIODevice::ReadOnly); return g.readAll(); }();
    pasta.dialogos.responder(Resposta::Sim);
    ASSERT_TRUE(janela->Gravar());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The save did not write the photo again, because it was loaded from its file rather than set
    // anew.
    EXPECT_EQ(f.readAll(), dOutroPosto);
    f.close();

    // A photo file that holds no picture: the process shows, without a photo or a message.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    clicar(QStringLiteral("FichPosic(1)"));
    clicar(QStringLiteral("FichPosic(4)"));
    EXPECT_EQ(texto(Codigo), cod);
    EXPECT_TRUE(janela->foto().isNull());
    // With no photo to show, the control Texto(8) is visible.
    EXPECT_TRUE(ctl(QStringLiteral("Texto(8)"))->isVisible());
}

TEST_F(Janela, codesThatCannotNameAFileOrAreBlank_areRefusedBeforeAnythingIsWritten)
{
    abrir();
    const int total = bd->scalar(QStringLiteral("SELECT COUNT(*) FROM Defuntos")).toInt();
    // Two codes with characters a file name cannot hold, and one made only of blanks.
    for (const char *cod : {"a/b", "  ", "x:y"}) {
        // Novo is called and the code is set directly, so no look-up runs and Gravar is the first
        // check the code meets.
        janela->Novo(); // the codes are put in place, not typed: no look-up runs
        ctl<QLineEdit>(Codigo)->setText(QString::fromUtf8(cod));
        ctl<QLineEdit>(QStringLiteral("Nome"))->setText(QStringLiteral("Alguém"));
        EXPECT_FALSE(janela->Gravar()) << cod;
    }
    // The blank code gets the missing code-or-name message once. The other two each get a message
    // starting "O código", and nothing is saved.
    EXPECT_EQ(mensagensCom(QStringLiteral("Falta inserir o CÓDIGO ou o NOME do defunto")), 1);
    EXPECT_EQ(mensagensCom(QStringLiteral("O código")), 2);
    EXPECT_EQ(bd->scalar(QStringLiteral("SELECT COUNT(*) FROM Defuntos")).toInt(), total);
    // No photo folder was created, so the refusal comes before anything touches the disk.
    EXPECT_FALSE(QDir(pasta.ficheiro(QStringLiteral("fotosD"))).exists());
}

TEST_F(Janela, unknownDateOfDeathShowsDesconhecida_andNovoBringsTheDateAndTimeBack)
{
    // The last process, the one the window opens on, gets 1800-01-01 as its date of death.
    bd->exec(QStringLiteral("UPDATE Defuntos SET Dóbito = '1800-01-01 00:00:00' WHERE Código = "
                            "(SELECT MAX(Código) FROM Defuntos)"));
    abrir();
    // For that date, the date picker is hidden, "Desconhecida" shows instead, and the age reads 0.
    EXPECT_FALSE(ctl(QStringLiteral("Dóbito"))->isVisible());
    EXPECT_TRUE(ctl(QStringLiteral("IgnoradaT"))->isVisible());
    EXPECT_EQ(texto(QStringLiteral("Idade")), "0");
    // A double click on the time hides it; on "Desconhecida" it comes back, and then the date.
    QTest::mouseDClick(ctl(QStringLiteral("DóbitoT"))->findChild<QLineEdit *>(), Qt::LeftButton);
    EXPECT_FALSE(ctl(QStringLiteral("DóbitoT"))->isVisible());
    QTest::mouseDClick(ctl(QStringLiteral("IgnoradaT")), Qt::LeftButton);
    EXPECT_TRUE(ctl(QStringLiteral("DóbitoT"))->isVisible());
    // Double-clicking "Desconhecida" brings the time back, and the date stays hidden.
    EXPECT_FALSE(ctl(QStringLiteral("Dóbito"))->isVisible());

    QTest::mouseDClick(ctl(QStringLiteral("DóbitoT"))->findChild<QLineEdit *>(), Qt::LeftButton);
    // The time is hidden again first, so Novo has to restore both pickers and hide "Desconhecida".
    clicar(QStringLiteral("Novo"));
    EXPECT_TRUE(ctl(QStringLiteral("Dóbito"))->isVisible());
    EXPECT_TRUE(ctl(QStringLiteral("DóbitoT"))->isVisible());
    EXPECT_FALSE(ctl(QStringLiteral("IgnoradaT"))->isVisible());
    // Novo fills today's date from the fixed clock, 01-01-1800 for the spouse's birth, and "FUN"
    // as the service type.
    EXPECT_EQ(texto(QStringLiteral("Dóbito")), "02-06-2025");
    EXPECT_EQ(texto(QStringLiteral("Conj_DNascimento")), "01-01-1800");
    EXPECT_EQ(texto(QStringLiteral("TipoServ")), "FUN");

    // The caption annuls the date (01-01-1900) and gives the working date back.
    QTest::mouseClick(ctl(QStringLiteral("Texto(12)")), Qt::LeftButton);
    EXPECT_EQ(texto(QStringLiteral("Texto(12)")), "® Data óbito:");
    EXPECT_EQ(texto(QStringLiteral("Dóbito")), "01-01-1900");
    // The second click gives back the working date, not the clock's date, so a different working
    // date is set to tell the two apart.
    programa().DataTrabalho = QDate(2025, 5, 30);
    QTest::mouseClick(ctl(QStringLiteral("Texto(12)")), Qt::LeftButton);
    EXPECT_EQ(texto(QStringLiteral("Texto(12)")), "Data óbito:");
    EXPECT_EQ(texto(QStringLiteral("Dóbito")), "30-05-2025");
}

TEST_F(Janela, freeVariableNamesAreReadAtSetUpAndWrittenByGravaNomes)
{
    QFile f(pasta.ficheiro(QStringLiteral("Varnomes.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Lines end in CRLF, and the second name is quoted because it holds a comma. The quotes are
    // dropped when read.
    f.write("Igreja\r\n\"Hora, missa\"\r\n");
    f.close();
    abrir();
    EXPECT_EQ(texto(QStringLiteral("Var(1)")), "Igreja");
    EXPECT_EQ(texto(QStringLiteral("Var(2)")), "Hora, missa");
    // A line missing from the file leaves its box empty.
    EXPECT_EQ(texto(QStringLiteral("Var(3)")), "");
    // A value with a comma and inner quotes is typed, so GravaNomes must write it in a form that
    // reads back unchanged.
    escrever(QStringLiteral("Var(3)"), QStringLiteral("Padre, \"Zé\""));
    clicar(QStringLiteral("GravaNomes"));
    janela.reset();
    abrir();
    // The re-opened window reads the file again: the new name comes back exactly, and the older
    // ones are kept.
    EXPECT_EQ(texto(QStringLiteral("Var(3)")), "Padre, \"Zé\"");
    EXPECT_EQ(texto(QStringLiteral("Var(2)")), "Hora, missa");
}

namespace {

// The service type keeps its white on dark red while the operator tabs into and out of it,
// where the boxes around it take and give back the focus colours.
TEST_F(Janela, serviceTypeKeepsItsColoursWhenTheFocusPassesThrough)
{
    abrir();
    auto *tipo = ctl<QComboBox>(QStringLiteral("TipoServ"));
    auto *nome = ctl<QLineEdit>(QStringLiteral("Nome"));
    // Base is the box's background and Text its text colour, taken from the widget's palette.
    const auto cores = [](QWidget *w) { return std::pair{w->palette().color(QPalette::Base), w->palette().color(QPalette::Text)}; };
    const std::pair vermelho{QColor(192, 0, 0), QColor(Qt::white)};
    ASSERT_EQ(cores(tipo), vermelho);
    const QColor fundoNome = cores(nome).first;

    nome->setFocus(Qt::TabFocusReason);
    // A text box changes its background when it takes the focus, while the service type keeps its
    // own colours.
    EXPECT_NE(cores(nome).first, fundoNome); // the focus colour, as a box does
    // Passes once with Tab and once with Shift+Tab, leaving the service type each way.
    for (Qt::KeyboardModifier sentido : {Qt::NoModifier, Qt::ShiftModifier}) {
        tipo->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(tipo->hasFocus());
        EXPECT_EQ(cores(tipo), vermelho);
        // The combo's inner line edit has to keep the same colours, since it is what the operator
        // types into.
        EXPECT_EQ(cores(tipo->lineEdit()), vermelho);
        QTest::keyClick(tipo, Qt::Key_Tab, sentido);
        EXPECT_FALSE(tipo->hasFocus());
        EXPECT_EQ(cores(tipo), vermelho);
        EXPECT_EQ(cores(tipo->lineEdit()), vermelho);
    }
    // Once the focus has left it, the name box is back to its own background.
    EXPECT_EQ(cores(nome).first, fundoNome);
}

} // namespace

namespace {

// Every row of a table, every column, in storage order.
QList<QVariantList> linhas(Database &bd, const QString &tabela)
{
    // The table name is double-quoted into the SQL. Rows are in rowid order, with the rowid as the
    // first value of each.
    return LinhasLidas::ler(bd, QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid").arg(tabela)).linhas();
}

bool mostrar(ManutFUNE &janela, const QString &codigo)
{
    // Moves the shared Defuntos recordset to the code and then shows it. If no row matches,
    // nothing is shown and false is returned.
    if (!programa().bd.RsDefuntos->findFirst(Criterio::igual(Codigo, codigo)))
        return false;
    janela.ApresentaDefunto();
    return true;
}

} // namespace

TEST_F(Janela, everyDemoProcessShownAndSavedUnchanged_leavesEveryStoredRowAsItWas)
{
    // Foreign forms another program writes: Nulls the controls have no text for, dates the
    // pickers cannot hold, an heir's marital status.
    bd->exec(QStringLiteral("UPDATE Defuntos SET TipoServ = NULL, nat_sexo = NULL, nat_situação = NULL, necpublica = NULL, "
                            "DNascimento = '2026-02-31', Dóbito = '0000-00-00' WHERE rowid = 3"));
    bd->exec(QStringLiteral("UPDATE Herdeiros SET estadocivil = 'Viúvo'"));
    // Snapshots of both tables, rowids included, taken before the window opens.
    const auto defuntos = linhas(*bd, QStringLiteral("Defuntos"));
    const auto herdeiros = linhas(*bd, QStringLiteral("Herdeiros"));
    abrir();
    Statement st = bd->prepare(QStringLiteral("SELECT Código FROM Defuntos"));
    QStringList codigos;
    while (st.step())
        codigos << st.column(0).toString();
    // Needs at least 30 processes in the starting data.
    ASSERT_GE(codigos.size(), 30);
    for (const QString &codigo : codigos) {
        SCOPED_TRACE(codigo.toStdString());
        ASSERT_TRUE(mostrar(*janela, codigo));
        pasta.dialogos.responder(Resposta::Sim);
        // Every save is confirmed. Showing and saving each process unchanged must leave every row
        // and rowid exactly as it was.
        ASSERT_TRUE(janela->Gravar());
    }
    // Equal snapshots mean no value was changed, and no heir was deleted and inserted again.
    EXPECT_EQ(linhas(*bd, QStringLiteral("Defuntos")), defuntos);
    EXPECT_EQ(linhas(*bd, QStringLiteral("Herdeiros")), herdeiros);
}

TEST_F(Janela, twoWorkstations_theStaleSaveIsRefusedAndKeepsWhatWasTyped_aDeletedProcessIsWrittenOnlyWhenAsked)
{
    abrir();
    const QString cod = texto(Codigo);
    const int herdeiros = herdeirosGuardados(cod);
    // Workstation B changes the address and the heirs of the process A shows.
    {
        auto b = Database::open(pasta.ficheiro(FicheiroBD::Funeraria));
        b->exec(QStringLiteral("UPDATE Defuntos SET Resi_Morada = 'Morada de B ' WHERE Código = ?"), {cod});
        b->exec(QStringLiteral("INSERT INTO Herdeiros (Código, Nome) VALUES (?, 'Herdeiro de B')"), {cod});
    }
    escrever(QStringLiteral("Nome"), QStringLiteral("Nome de A"));
    pasta.dialogos.responder(Resposta::Sim);
    EXPECT_FALSE(janela->Gravar());
    // Only the first 50 characters of the refusal message are compared.
    EXPECT_EQ(pasta.dialogos.mensagens().back().texto.left(50), QString("Outro utilizador está a utilizar os mesmo registos.").left(50));
    EXPECT_NE(nomeGuardado(cod), "Nome de A");
    // The refused save left B's added heir in place and did not store A's name.
    EXPECT_EQ(herdeirosGuardados(cod), herdeiros + 1);
    EXPECT_EQ(texto(QStringLiteral("Nome")), "Nome de A");

    // Shown again, A's change goes in beside B's.
    ASSERT_TRUE(mostrar(*janela, cod));
    escrever(QStringLiteral("Nome"), QStringLiteral("Nome de A"));
    pasta.dialogos.responder(Resposta::Sim);
    EXPECT_TRUE(janela->Gravar());
    EXPECT_EQ(nomeGuardado(cod), "Nome de A");
    // B's heir survives A's save, so the heir count stays one above the start.
    EXPECT_EQ(herdeirosGuardados(cod), herdeiros + 1);

    // Deleted on B: A's save asks, and "Não" writes nothing.
    Database::open(pasta.ficheiro(FicheiroBD::Funeraria))->exec(QStringLiteral("DELETE FROM Defuntos WHERE Código = ?"), {cod});
    escrever(QStringLiteral("Nome"), QStringLiteral("Outra vez"));
    pasta.dialogos.responder(Resposta::Nao);
    // "Não" to the question about a process deleted on another workstation: the save returns false
    // and nothing is written.
    EXPECT_FALSE(janela->Gravar());
    EXPECT_TRUE(pasta.dialogos.mensagens().back().texto.contains(QStringLiteral("foi eliminado noutro posto")));
    EXPECT_EQ(nomeGuardado(cod), QString());
    pasta.dialogos.responder(Resposta::Sim);
    // "Sim" writes the process back, with A's latest name.
    EXPECT_TRUE(janela->Gravar());
    EXPECT_EQ(nomeGuardado(cod), "Outra vez");
}

TEST_F(Janela, aLockMetWhileShowing_givesTheRecordLockMessage_andTheFormKeepsWhatItShowed)
{
    abrir();
    const QString cod = texto(Codigo);
    const QString nome = texto(QStringLiteral("Nome"));
    // Any other process, to move to while the lock is held.
    const QString outro = bd->scalar(QStringLiteral("SELECT Código FROM Defuntos WHERE Código <> ? LIMIT 1"), {cod}).toString();
    auto b = Database::open(pasta.ficheiro(FicheiroBD::Funeraria));
    // The recordset is positioned before the lock is taken, so the lock is met by the showing
    // step.
    ASSERT_TRUE(programa().bd.RsDefuntos->findFirst(Criterio::igual(Codigo, outro)));
    // An exclusive lock held by B stops the window from reading the database.
    b->exec(QStringLiteral("BEGIN EXCLUSIVE"));
    janela->ApresentaDefunto();
    b->exec(QStringLiteral("ROLLBACK"));
    ASSERT_FALSE(pasta.dialogos.mensagens().empty());
    EXPECT_TRUE(pasta.dialogos.mensagens().back().texto.startsWith(QStringLiteral("Outro utilizador está a utilizar")));
    EXPECT_EQ(texto(Codigo), cod);
    // The refused showing leaves the code and name of the process shown before on screen.
    EXPECT_EQ(texto(QStringLiteral("Nome")), nome);
}
