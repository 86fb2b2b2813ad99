// The process window's field behaviour driven through its controls: the right-arrow look-ups
// (none, one, several matches), the parish filling municipality and district, Ctrl+P, the age and
// mass dates, the professional situation, the filiation sentence, the ordering menu, the notice
// texts and the address book's send.
#include "process/manutfune.h"
#include "support/pastaprograma.h"
#include "support/teclado.h"

#include "clients/procfreguesias.h"
#include "platform/beep.h"
#include "platform/relogio.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>

namespace {

// Each test gets a fresh program folder, a clock fixed at 2 June 2025 10:00, and a process window
// opened on process 2025-003 as if named on the command line.
struct Campos : ::testing::Test {
    PastaPrograma pasta{true};
    RelogioFixo relogioFixo{QDateTime(QDate(2025, 6, 2), QTime(10, 0))};
    std::unique_ptr<ManutFUNE> janela;

    Campos()
    {
        // The clock is installed before the databases and the window are opened, so any date the
        // window computes on opening reads the fixed time.
        setRelogio(&relogioFixo);
        AbreBasesDados(1);
        // The command line must be set before the window is built, because the window is built
        // right after it and opens on process 2025-003, the one the tests expect to see shown.
        ManutFUNE::setLinhaComando(QStringLiteral("2025-003"));
        janela = std::make_unique<ManutFUNE>();
        // The window is shown and made active so that focus changes and key clicks reach its
        // controls; the focus-leave handling the tests rely on needs an active window.
        janela->show();
        QApplication::setActiveWindow(janela.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        // The count is reset after opening, so each test counts only the beeps its own actions
        // cause.
        zerarBeeps();
    }
    ~Campos() override
    {
        // Teardown runs in the reverse order of setup: the window goes first, while the command
        // line and clock it may still read are in place.
        janela.reset();
        ManutFUNE::setLinhaComando(std::nullopt);
        setRelogio(nullptr);
        // Any dialog the window raised that the test did not expect makes the test fail, with
        // every such failure listed.
        EXPECT_TRUE(pasta.dialogos.falhas().isEmpty()) << pasta.dialogos.falhas().join(u'\n').toStdString();
    }

    template <typename T = QWidget>
    T *ctl(const QString &nome)
    {
        // A missing control fails the test with its name.
        T *w = janela->findChild<T *>(nome);
        EXPECT_NE(w, nullptr) << nome.toStdString();
        return w;
    }
    // Reads the value through the window itself, so combo boxes, edits and date boxes are all read
    // the same way.
    QString texto(const QString &nome) { return janela->valor(nome); }
    // The Tag property holds the code of the entry picked for the box, for example 006 for a
    // cemetery; it stays unchanged when a look-up finds nothing or is cancelled.
    QString tag(const QString &nome) { return ctl(nome)->property("Tag").toString(); }
    QString codigoMostrado() { return texto(QStringLiteral("Código")); }

    // Typed a character at a time, as the operator does.
    void escrever(const QString &nome, const QString &t)
    {
        // The control's tab is brought forward first; a control on a hidden page cannot take
        // focus, and the typing would be lost.
        QWidget *w = visivel(nome);
        w->setFocus(Qt::MouseFocusReason);
        EscreveTexto(w, t);
    }
    // The Right arrow in a box starts its look-up. Its result is one fill, a beep, or the search
    // dialog.
    void seta(const QString &nome) { QTest::keyClick(ctl(nome), Qt::Key_Right); }
    // Brings the tab holding the control forward, as the operator does before typing in it.
    QWidget *visivel(const QString &nome)
    {
        auto *tabs = ctl<QTabWidget>(QStringLiteral("PowerTab1"));
        QWidget *w = ctl(nome);
        // Walks up from the control. Each ancestor that is a page of the main tab widget becomes
        // the current page, so nested pages open too.
        for (QWidget *p = w; p; p = p->parentWidget())
            if (tabs->indexOf(p) >= 0)
                tabs->setCurrentWidget(p);
        return w;
    }
    void entrar(const QString &nome) { visivel(nome)->setFocus(Qt::MouseFocusReason); }
    // Leaves a field as the operator does: the focus moves on by Tab within the window.
    void seguir(const QString &nome)
    {
        // The field must really hold focus before it is left; otherwise moving focus to Nome would
        // not be a leave, and its handling would not run.
        entrar(nome);
        ASSERT_TRUE(ctl(nome)->hasFocus()) << nome.toStdString();
        // Focus moves to Nome with the Tab reason, the way a Tab key would move it. That triggers
        // the left field's leave handling, so seguir must not be used on Nome itself.
        ctl(QStringLiteral("Nome"))->setFocus(Qt::TabFocusReason);
    }
    void ordenar(int k)
    {
        QMenu *menu = ctl<QToolButton>(QStringLiteral("Ordenação"))->menu();
        // k is the position of the action in the ordering menu, counted from 0.
        menu->actions().at(k)->trigger();
    }
    // Runs `accao` on the address search once it is shown modally.
    void noDialogo(std::function<void(ProcFreguesias &)> accao)
    {
        // The shot is queued and runs only once the event loop turns, which happens inside the
        // modal dialog. So noDialogo must be called before the action that opens the dialog, and
        // the dialog must be the active modal widget by then.
        QTimer::singleShot(0, [accao] {
            auto *d = qobject_cast<ProcFreguesias *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            accao(*d);
        });
    }
};

TEST_F(Campos, rightArrow_oneMatchFillsTextAndCode_keepingTheList)
{
    // The number of entries is taken before the look-up, to show that a single match fills the box
    // without narrowing its list.
    auto *cemiterio = ctl<QComboBox>(QStringLiteral("Fune_Cemitério"));
    const int entradas = cemiterio->count();
    escrever(QStringLiteral("Fune_Cemitério"), QStringLiteral("fontelas"));
    seta(QStringLiteral("Fune_Cemitério"));
    // The filled text keeps the stored entry's trailing blank, and the typed lower-case text still
    // matched it.
    EXPECT_EQ(texto(QStringLiteral("Fune_Cemitério")), QStringLiteral("Cemitério de Fontelas "));
    EXPECT_EQ(tag(QStringLiteral("Fune_Cemitério")), QStringLiteral("006"));
    EXPECT_EQ(cemiterio->count(), entradas);
    EXPECT_EQ(beepsTocados(), 0);

    // The physician's box searches the kind "others", where the care home is.
    escrever(QStringLiteral("Obi_Médico"), QStringLiteral("Lar"));
    seta(QStringLiteral("Obi_Médico"));
    EXPECT_EQ(tag(QStringLiteral("Obi_Médico")), QStringLiteral("003"));
    // Typed wildcards and apostrophes reach the search as typed.
    escrever(QStringLiteral("Conj_Cpostal"), QStringLiteral("castro*alvar"));
    seta(QStringLiteral("Conj_Cpostal"));
    EXPECT_EQ(tag(QStringLiteral("Conj_Cpostal")), QStringLiteral("0321"));
}

TEST_F(Campos, rightArrow_noMatchBeepsAndChangesNothing)
{
    // An apostrophe, a bare percent sign and plain text that matches nothing each find nothing.
    // Each must beep once, leave the text as typed, and leave the preset Tag untouched.
    for (const char *t : {"Sant'Ana", "%", "zzz"}) {
        escrever(QStringLiteral("Obi_Conserv"), QString::fromUtf8(t));
        ctl(QStringLiteral("Obi_Conserv"))->setProperty("Tag", QStringLiteral("antes"));
        seta(QStringLiteral("Obi_Conserv"));
        EXPECT_EQ(texto(QStringLiteral("Obi_Conserv")), QString::fromUtf8(t));
        EXPECT_EQ(tag(QStringLiteral("Obi_Conserv")), QStringLiteral("antes"));
    }
    EXPECT_EQ(beepsTocados(), 3);
    // A failed look-up only beeps; it opens no message.
    EXPECT_TRUE(pasta.dialogos.mensagens().empty());
}

TEST_F(Campos, rightArrow_severalMatchesOpenTheSearchOfThatKind)
{
    // A pick fills the box with the entry of the kind searched.
    escrever(QStringLiteral("Fune_Local"), QStringLiteral("hospital"));
    int tipo = -1;
    noDialogo([&tipo](ProcFreguesias &d) {
        tipo = d.tipo();
        auto *lista = d.findChild<QTableWidget *>(QStringLiteral("Listagem"));
        // At least two rows are required, so that picking row 1 shows a choice that is not simply
        // the first match.
        ASSERT_EQ(lista->rowCount() >= 2, true);
        lista->setCurrentCell(1, 0);
        d.Escolher();
    });
    seta(QStringLiteral("Fune_Local"));
    // The place of the funeral opens the search of kind 7.
    EXPECT_EQ(tipo, 7);
    EXPECT_EQ(texto(QStringLiteral("Fune_Local")).trimmed(), QStringLiteral("Hospital Distrital de Vila Nova do Lima"));
    EXPECT_EQ(tag(QStringLiteral("Fune_Local")), QStringLiteral("001"));

    // Leaving the dialog without a pick keeps the typed text and the old code.
    escrever(QStringLiteral("Fune_Cemitério"), QStringLiteral("Cemitério"));
    ctl(QStringLiteral("Fune_Cemitério"))->setProperty("Tag", QStringLiteral("antes"));
    noDialogo([](ProcFreguesias &d) { d.reject(); });
    seta(QStringLiteral("Fune_Cemitério"));
    EXPECT_EQ(texto(QStringLiteral("Fune_Cemitério")), QStringLiteral("Cemitério"));
    EXPECT_EQ(tag(QStringLiteral("Fune_Cemitério")), QStringLiteral("antes"));
}

TEST_F(Campos, parishPickedByArrow_fillsMunicipalityDistrictAndCountryOnLeaving)
{
    escrever(QStringLiteral("Resi_Freguesia"), QStringLiteral("Gandarela"));
    seta(QStringLiteral("Resi_Freguesia"));
    // Municipality, district and country are filled on leaving the parish box, not when the arrow
    // picks the parish.
    seguir(QStringLiteral("Resi_Freguesia"));
    EXPECT_EQ(texto(QStringLiteral("Resi_Cpostal")), QStringLiteral("Arcos da Serra"));
    EXPECT_EQ(texto(QStringLiteral("Resi_Distrito")), QStringLiteral("Viana do Castelo"));
    EXPECT_EQ(texto(QStringLiteral("Resi_País")), QStringLiteral("Portugal"));

    // Leaving it again refills from the same parish...
    ctl<QComboBox>(QStringLiteral("Resi_Cpostal"))->setEditText(QStringLiteral("outro"));
    seguir(QStringLiteral("Resi_Freguesia"));
    EXPECT_EQ(texto(QStringLiteral("Resi_Cpostal")), QStringLiteral("Arcos da Serra"));
    // ...until the operator types another parish: its code is dropped and nothing is refilled.
    escrever(QStringLiteral("Resi_Freguesia"), QStringLiteral("Algures"));
    ctl<QComboBox>(QStringLiteral("Resi_Cpostal"))->setEditText(QStringLiteral("outro"));
    seguir(QStringLiteral("Resi_Freguesia"));
    EXPECT_EQ(texto(QStringLiteral("Resi_Cpostal")), QStringLiteral("outro"));

    // Showing a process, or a new one, drops the kept code too.
    escrever(QStringLiteral("Obi_Freguesia"), QStringLiteral("Gandarela"));
    seta(QStringLiteral("Obi_Freguesia"));
    EXPECT_EQ(tag(QStringLiteral("Obi_Freguesia")), QStringLiteral("161203"));
    // Showing another process empties the Tag of the parish box. The same parish typed again is
    // then filled from the process's own data when left, not from the dropped code.
    ASSERT_TRUE(janela->mostrarProcesso(QStringLiteral("2025-001")));
    EXPECT_TRUE(tag(QStringLiteral("Obi_Freguesia")).isEmpty());
    seguir(QStringLiteral("Obi_Freguesia"));
    EXPECT_EQ(texto(QStringLiteral("Obi_Concelho")), QStringLiteral("Vila Nova do Lima"));

    // The requester's parish has no autofill.
    escrever(QStringLiteral("Req_Freguesia"), QStringLiteral("Gandarela"));
    // The pick still works here, but leaving the box fills nothing.
    seta(QStringLiteral("Req_Freguesia"));
    const QString antes = texto(QStringLiteral("Req_Cpostal"));
    seguir(QStringLiteral("Req_Freguesia"));
    EXPECT_EQ(texto(QStringLiteral("Req_Cpostal")), antes);
}

TEST_F(Campos, ctrlP_searchesTheWholeMunicipalityList)
{
    // The same search serves three boxes of different tabs: the municipality of death, and the
    // postal boxes of birth and residence.
    for (const char *caixa : {"Obi_Concelho", "Nat_Cpostal", "Resi_Cpostal"}) {
        const QString n = QString::fromUtf8(caixa);
        escrever(n, QStringLiteral("castro"));
        QTest::keyClick(ctl(n), Qt::Key_P, Qt::ControlModifier);
        // The picked name comes without the address book's padding.
        EXPECT_EQ(texto(n), QStringLiteral("Castro Alvar")) << caixa;
        // Already the current entry: typing part of it and searching again still shows it whole.
        escrever(n, QStringLiteral("alv"));
        QTest::keyClick(ctl(n), Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(texto(n), QStringLiteral("Castro Alvar")) << caixa;
        auto *lista = ctl<QComboBox>(n);
        for (int i = 0; i < lista->count(); ++i)
            EXPECT_EQ(lista->itemText(i), lista->itemText(i).trimmed()) << caixa << " " << i;
    }
    EXPECT_EQ(beepsTocados(), 0);
    // A municipality not in the list beeps once and keeps the typed text.
    escrever(QStringLiteral("Obi_Concelho"), QStringLiteral("Lisboa"));
    QTest::keyClick(ctl(QStringLiteral("Obi_Concelho")), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(texto(QStringLiteral("Obi_Concelho")), QStringLiteral("Lisboa"));
    EXPECT_EQ(beepsTocados(), 1);
}

TEST_F(Campos, focusColouring_keepsEachFieldsExceptions)
{
    // Magenta is preset before entering each field, so that any change the field makes on entering
    // or leaving shows.
    const QColor marcada(255, 0, 255);
    struct Caso {
        const char *campo;
        bool coraAoEntrar, brancoAoSair;
    };
    // Each case lists whether the field turns (192,192,0) on entering and whether it turns white
    // on leaving. Resi_Cpostal only whitens on leaving, and the last three fields change neither
    // way.
    const Caso casos[] = {
        {"Nat_Pai", true, true},          {"Conj_nome", true, true},
        {"Obi_Concelho", false, false},   {"Resi_Cpostal", false, true},
        {"Herd_Parentesco", false, false}, {"Herd_Nascimento", false, false},
        {"TipoServ", false, false},
    };
    auto fundo = [this](const QString &n) { return ctl(n)->palette().color(QPalette::Base); };
    for (const Caso &c : casos) {
        const QString n = QString::fromUtf8(c.campo);
        QPalette p = ctl(n)->palette();
        p.setColor(QPalette::Base, marcada);
        ctl(n)->setPalette(p);
        entrar(n);
        ASSERT_TRUE(ctl(n)->hasFocus()) << c.campo;
        EXPECT_EQ(fundo(n), c.coraAoEntrar ? QColor(192, 192, 0) : marcada) << c.campo;
        ctl(QStringLiteral("Nome"))->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(fundo(n), c.brancoAoSair ? QColor(Qt::white) : marcada) << c.campo;
    }
}

TEST_F(Campos, accountGrid_dateColumnShowsAWholeDate)
{
    auto *grelha = ctl<QTableWidget>(QStringLiteral("ListaCcliente"));
    // At least one row is made, so a date can be placed in column 0.
    grelha->setRowCount(std::max(grelha->rowCount(), 1));
    grelha->setItem(0, 0, new QTableWidgetItem(QStringLiteral("10-02-2025")));
    visivel(QStringLiteral("ListaCcliente"));
    // The width is checked after the tab is shown, since the grid sizes its column only then; it
    // must fit the whole date.
    EXPECT_GE(grelha->columnWidth(0), static_cast<QAbstractItemView *>(grelha)->sizeHintForColumn(0));
}

TEST_F(Campos, ageOnLeavingTheDateOfDeath)
{
    ctl<QDateEdit>(QStringLiteral("DNascimento"))->setDate(QDate(1950, 3, 15));
    ctl<QDateEdit>(QStringLiteral("Dóbito"))->setDate(QDate(2020, 3, 10));
    seguir(QStringLiteral("Dóbito"));
    // 15-03-1950 to 10-03-2020: the birthday of that year was not yet reached, so 70 years less
    // one gives 69.
    EXPECT_EQ(texto(QStringLiteral("Idade")), QStringLiteral("69"));
    ctl<QDateEdit>(QStringLiteral("DNascimento"))->setDate(QDate(2021, 1, 1));
    seguir(QStringLiteral("Dóbito"));
    // A birth after the death gives 0, not a negative age.
    EXPECT_EQ(texto(QStringLiteral("Idade")), QStringLiteral("0"));
}

TEST_F(Campos, massDatesFollowTheFuneralDateOnlyWhenItChanges)
{
    // Shown from the database: the stored mass dates stay.
    EXPECT_EQ(ctl<QDateEdit>(QStringLiteral("Missa7data"))->date(), QDate(2025, 3, 8));
    seguir(QStringLiteral("DFuneral"));
    // Leaving the funeral date unchanged leaves the stored mass dates as they are.
    EXPECT_EQ(ctl<QDateEdit>(QStringLiteral("Missa7data"))->date(), QDate(2025, 3, 8));

    entrar(QStringLiteral("DFuneral"));
    ctl<QDateEdit>(QStringLiteral("DFuneral"))->setDate(QDate(2011, 12, 28));
    seguir(QStringLiteral("DFuneral"));
    // The funeral on 28-12-2011 gives the seventh-day mass 7 days later, 04-01-2012, and the month
    // mass 30 days later, 27-01-2012, both across the year end.
    EXPECT_EQ(ctl<QDateEdit>(QStringLiteral("Missa7data"))->date(), QDate(2012, 1, 4));
    EXPECT_EQ(ctl<QDateEdit>(QStringLiteral("MissaMdata"))->date(), QDate(2012, 1, 27));

    // A mass date typed afterwards survives leaving the unchanged funeral date.
    ctl<QDateEdit>(QStringLiteral("Missa7data"))->setDate(QDate(2012, 1, 6));
    seguir(QStringLiteral("DFuneral"));
    EXPECT_EQ(ctl<QDateEdit>(QStringLiteral("Missa7data"))->date(), QDate(2012, 1, 6));
    // The mass times read 24 hours.
    for (const char *n : {"Missa7Hora", "MissaMhora"})
        EXPECT_EQ(ctl<QTimeEdit>(QString::fromUtf8(n))->displayFormat(), QStringLiteral("HH:mm"));
}

TEST_F(Campos, professionalSituation_otherExcludesTheTwoBoxes)
{
    // Aposentado and Reformado may both be ticked, but either one excludes Profis_Outro.
    auto *aposentado = ctl<QAbstractButton>(QStringLiteral("Aposentado"));
    auto *reformado = ctl<QAbstractButton>(QStringLiteral("Reformado"));
    auto *outro = ctl<QAbstractButton>(QStringLiteral("Profis_Outro"));
    visivel(QStringLiteral("Aposentado"));
    // The boxes must be on the shown tab before they can be clicked.
    QTest::mouseClick(outro, Qt::LeftButton);
    EXPECT_TRUE(outro->isChecked());
    QTest::mouseClick(outro, Qt::LeftButton); // clicking it again keeps it selected
    EXPECT_TRUE(outro->isChecked());
    QTest::mouseClick(aposentado, Qt::LeftButton);
    QTest::mouseClick(reformado, Qt::LeftButton);
    EXPECT_TRUE(aposentado->isChecked() && reformado->isChecked());
    EXPECT_FALSE(outro->isChecked());
    QTest::mouseClick(outro, Qt::LeftButton);
    EXPECT_FALSE(aposentado->isChecked() || reformado->isChecked());
    QTest::mouseClick(reformado, Qt::LeftButton);
    QTest::mouseClick(reformado, Qt::LeftButton); // unticked again
    EXPECT_FALSE(outro->isChecked());
    seguir(QStringLiteral("Reformado"));
    // Leaving with neither box ticked selects Profis_Outro again, so one situation is always
    // chosen after leaving.
    EXPECT_TRUE(outro->isChecked());
}

TEST_F(Campos, autoAppendsFiliation_andHeadOfHouseholdNameGoesToTheHeir)
{
    // The text already in the box keeps its trailing blank, and the sentence is appended straight
    // after it.
    ctl<QPlainTextEdit>(QStringLiteral("Descendentes"))->setPlainText(QStringLiteral("Dois filhos "));
    escrever(QStringLiteral("Conj_nome"), QStringLiteral("Rosa Lima"));
    escrever(QStringLiteral("Nat_Pai"), QStringLiteral("José"));
    escrever(QStringLiteral("Nat_Mãe"), QStringLiteral("Maria "));
    QTest::mouseClick(visivel(QStringLiteral("Auto")), Qt::LeftButton);
    // The mother's trailing blank is not carried into the sentence.
    EXPECT_EQ(texto(QStringLiteral("Descendentes")), QStringLiteral("Dois filhos Rosa Lima filho de José e de Maria"));

    escrever(QStringLiteral("CCnome"), QStringLiteral(" João Sá "));
    seguir(QStringLiteral("CCnome"));
    // The name passes to the heir as typed, blanks included.
    EXPECT_EQ(texto(QStringLiteral("NomeHerdeiro")), QStringLiteral(" João Sá "));
}

TEST_F(Campos, ordering_narrowsTheProcessesAndNamesTheKind)
{
    auto *botao = ctl<QToolButton>(QStringLiteral("Ordenação"));
    // Before any ordering the button shows its caption with a leading blank.
    EXPECT_EQ(botao->text(), QStringLiteral(" Ordenação"));
    // Shown: 2025-003, died in Portela do Ave; by municipality, name order.
    ordenar(4);
    EXPECT_EQ(botao->text(), QStringLiteral("Concelho"));
    EXPECT_EQ(texto(QStringLiteral("Nome")), QStringLiteral("Abílio Gandra Gonçalves"));
    QStringList nomes;
    // The shared recordset of processes is walked directly, to count what the ordering kept.
    Recordset &rs = *programa().bd.RsDefuntos;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        nomes << rs.text(QStringLiteral("Código"));
    // Ordering by municipality keeps only the seven processes that share the municipality of the
    // one shown.
    EXPECT_EQ(nomes.size(), 7);

    ASSERT_TRUE(janela->mostrarProcesso(QStringLiteral("2025-012")));
    ordenar(6); // the day of death, whatever its time
    EXPECT_EQ(botao->text(), QStringLiteral("Data óbito"));
    EXPECT_EQ(codigoMostrado(), QStringLiteral("2025-012"));
    // Ordering by the date of death keeps only the processes that died that day, here just the one
    // shown.
    EXPECT_EQ(programa().bd.RsDefuntos->recordCount(), 1);

    // Nothing matches: the message, every process back and the last one shown.
    ctl<QComboBox>(QStringLiteral("Obi_Freguesia"))->setEditText(QStringLiteral("Sant'Ana"));
    ordenar(3);
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
    EXPECT_EQ(pasta.dialogos.mensagens()[0].texto, QStringLiteral("Não foram encontrados defuntos com a procura que introduziu."));
    EXPECT_EQ(pasta.dialogos.mensagens()[0].titulo, QStringLiteral("Procura inválida"));
    EXPECT_EQ(pasta.dialogos.mensagens()[0].icone, Icone::Informacao);
    // After the failed search the caption drops its leading blank. All 30 processes return, with
    // the last one, 2026-014, shown.
    EXPECT_EQ(botao->text(), QStringLiteral("Ordenação"));
    EXPECT_EQ(codigoMostrado(), QStringLiteral("2026-014"));
    EXPECT_EQ(programa().bd.RsDefuntos->recordCount(), 30);
}

TEST_F(Campos, noticeText_chosenPathOrKeptOnCancel)
{
    // The next file dialog is answered in advance with this path.
    pasta.dialogos.responderTexto(QStringLiteral("/agencia/publicações/missa.rtf"));
    QTest::mouseClick(visivel(QStringLiteral("Procurar2(2)")), Qt::LeftButton);
    EXPECT_EQ(texto(QStringLiteral("Missa7texto")), QStringLiteral("/agencia/publicações/missa.rtf"));
    // The last dialog record holds the filter and starting folder the window asked for.
    const auto &r = pasta.dialogos.registos().back();
    EXPECT_EQ(r.ficheiro.filtro, QStringLiteral("Text em RTF(*.rtf)|*.rtf"));
    EXPECT_TRUE(r.ficheiro.pasta.endsWith(QStringLiteral("publicações")));
    // A cancelled dialog keeps the path the box already held.
    pasta.dialogos.responderCancelar();
    QTest::mouseClick(visivel(QStringLiteral("Procurar2(2)")), Qt::LeftButton);
    EXPECT_EQ(texto(QStringLiteral("Missa7texto")), QStringLiteral("/agencia/publicações/missa.rtf"));
}

TEST_F(Campos, addressBookSend_fillsThePlaceFieldsOfTheTabShown)
{
    // Type 02 marks a parish entry. Its fields fill the place fields of whichever tab is shown.
    QVariantMap entrada{{QStringLiteral("tipo"), QStringLiteral("02")},
                        {QStringLiteral("Código"), QStringLiteral("071203")},
                        {QStringLiteral("Nome"), QStringLiteral("Graça")},
                        {QStringLiteral("CPostal"), QStringLiteral("7000 Évora")},
                        {QStringLiteral("Distrito"), QStringLiteral("Evora")}};
    // Page 1 is the tab whose place fields are the birth ones.
    ctl<QTabWidget>(QStringLiteral("PowerTab1"))->setCurrentIndex(1);
    // A code left over from an earlier pick is preset, to show that what is sent is not undone on
    // leaving.
    ctl(QStringLiteral("Nat_freguesia"))->setProperty("Tag", QStringLiteral("161203"));
    janela->receberEndereco(entrada);
    EXPECT_EQ(texto(QStringLiteral("Nat_freguesia")), QStringLiteral("Graça"));
    EXPECT_EQ(texto(QStringLiteral("Nat_Cpostal")), QStringLiteral("7000 Évora"));
    EXPECT_EQ(texto(QStringLiteral("Nat_Distrito")), QStringLiteral("Evora"));
    // The nationality is filled though the entry carries none.
    EXPECT_EQ(texto(QStringLiteral("Nat_Nacionalidade")), QStringLiteral("Portuguesa"));
    // The parish sent is not the one picked before: leaving the box keeps what was sent.
    seguir(QStringLiteral("Nat_freguesia"));
    EXPECT_EQ(texto(QStringLiteral("Nat_Cpostal")), QStringLiteral("7000 Évora"));
}

}
