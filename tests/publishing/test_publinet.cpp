// The two publishing windows under the offscreen platform, by their controls' names: what each
// opens with, the interval buttons, listing and marking, insertion through the deceased search,
// the refusal to close while busy, and the steps Gerar -> GeSair -> Prévisualizar / Publicar.

#include "publishing/frmbrowser.h"
#include "publishing/publinet.h"

#include "pastapublicacao.h"

#include "core/janelas.h"
#include "listings/procdefuntos.h"
#include "platform/relogio.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh fixture: the publishing folder from PastaPublicacao, a clock fixed at
// 10-12-2026 10:00 from which the windows take their default dates, and four processes. janela is
// a QPointer, so it turns null once the window is deleted; the close tests check this, and the
// destructor's delete then does nothing.
struct JanelaPublicacao : testing::Test, PastaPublicacao {
    RelogioFixo clock{QDateTime(QDate(2026, 12, 10), QTime(10, 0))};
    QPointer<PubliNet> janela;

    JanelaPublicacao()
    {
        // The clock is set before any window opens, so every date a window computes on opening
        // comes from 10-12-2026.
        setRelogio(&clock);
        registarJanelasPublicacao();
        // P1..P3 die on 6, 7 and 8 December at 9:00, inside the obituary default of 3-12..10-12.
        // Their 7th-day masses fall on 13, 14 and 15 December, inside the masses default of
        // 10-12..17-12. P3, dying last, heads a listing ordered latest death first.
        for (int i = 1; i <= 3; ++i)
            processo({{"Código", QStringLiteral("P%1").arg(i)},
                      {"Nome", QStringLiteral("Nome %1 ").arg(i)},
                      {"Dóbito", QDateTime(QDate(2026, 12, 5 + i), QTime(9, 0))},
                      {"DNascimento", QDate(1940, 1, 1)},
                      {"Missa7data", QDateTime(QDate(2026, 12, 12 + i), QTime(10, 0))}});
        // X9 died in 2020, outside both default ranges, so only the deceased search or a listing
        // with no mass box brings it in. Its month's mass, 01-01-2021 10:00, is what the masses
        // grid shows for it.
        processo({{"Código", "X9"}, {"Nome", "Antigo "}, {"Dóbito", QDateTime(QDate(2020, 1, 1), QTime(9, 0))},
                  {"MissaMdata", QDateTime(QDate(2021, 1, 1), QTime(10, 0))}});
        AbreBasesDados(1); // the shared cursors see the processes written above
        nomesPaginas();
    }
    // The window is deleted before the registry is emptied. The clock is unset before the clock
    // member is destroyed, so nothing is left pointing at it.
    ~JanelaPublicacao() override
    {
        delete janela;
        Janelas::esquecerTodas();
        setRelogio(nullptr);
    }
    // ASSERT_NE leaves only abrir, not the calling test, when the registry gives no PubliNet.
    void abrir(const char *nome)
    {
        janela = qobject_cast<PubliNet *>(Janelas::obter(QString::fromUtf8(nome)));
        ASSERT_NE(janela, nullptr);
        janela->show();
    }
    // A missing control is reported with its name, and the test carries on with a null pointer.
    template <typename T> T *ctl(const char *nome)
    {
        T *w = janela->findChild<T *>(QString::fromUtf8(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    // QTest sends a real left click, so the slots connected to the button run as they would for a
    // user.
    void clicar(const char *botao) { QTest::mouseClick(ctl<QPushButton>(botao), Qt::LeftButton); }
    QTableView *grelha() { return ctl<QTableView>("Listagem"); }
    QString celula(int l, int c) { return grelha()->model()->index(l, c).data().toString(); }
    // The row is scrolled into view first, because visualRect is empty for a row outside the
    // viewport and the click would land elsewhere. The click goes to column 1.
    void clicarLinha(int l)
    {
        grelha()->scrollTo(grelha()->model()->index(l, 1));
        const QRect r = grelha()->visualRect(grelha()->model()->index(l, 1));
        QTest::mouseClick(grelha()->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Nclientes counts listed rows and Sclientes counts marked ones: after listing three rows and
    // unmarking one, they read 3 and 2.
    QString n() { return ctl<QLabel>("Nclientes")->text(); }
    QString s() { return ctl<QLabel>("Sclientes")->text(); }
    QDate data(const char *nome) { return ctl<QDateTimeEdit>(nome)->date(); }
};

TEST_F(JanelaPublicacao, bothWindowsOpenFromTheRegistryWithTheirDifferences)
{
    // x and y are the default DataX and DataY: seven days ending today for PubliNet, seven days
    // starting today for PubliNetMissas. colunas is 9 against 11, and coluna2 is the header of
    // column 2.
    struct Caso {
        const char *nome, *legenda;
        QDate x, y;
        const char *ultimoIntervalo, *primeiro, *ultimo;
        int colunas;
        const char *coluna2;
    } casos[] = {
        {"PubliNet", "TALV NET - Necrologia - Publicação directa na InterNet", QDate(2026, 12, 3), QDate(2026, 12, 10),
         "36", "Data Óbito", "Tema", 9, "Concelho"},
        {"PubliNetMissas", "TALV NET - Missas - Publicação directa na InterNet", QDate(2026, 12, 10),
         QDate(2026, 12, 17), "120", "Datas", "Missas", 11, "Missa 7 Dia"},
    };
    for (const Caso &c : casos) {
        abrir(c.nome);
        EXPECT_EQ(janela->objectName(), c.nome);
        EXPECT_EQ(janela->windowTitle(), c.legenda);
        EXPECT_EQ(data("DataX"), c.x) << c.nome;
        EXPECT_EQ(data("DataY"), c.y) << c.nome;
        EXPECT_EQ(ctl<QRadioButton>("Intervalo(4)")->text(), c.ultimoIntervalo);
        EXPECT_TRUE(ctl<QRadioButton>("Intervalo(0)")->isChecked());
        auto *tabs = ctl<QTabWidget>("Opção");
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_EQ(tabs->tabText(0), c.primeiro);
        EXPECT_EQ(tabs->tabText(5), c.ultimo);
        EXPECT_EQ(grelha()->model()->columnCount(), c.colunas);
        EXPECT_EQ(grelha()->model()->headerData(2, Qt::Horizontal).toString(), c.coluna2);
        EXPECT_EQ(grelha()->model()->headerData(4, Qt::Horizontal).toString(), "Sel");
        // Before any listing the grid holds only its 14 blank rows, and both counters read 0.
        EXPECT_EQ(grelha()->model()->rowCount(), 14);
        EXPECT_EQ(n(), "0");
        EXPECT_EQ(s(), "0");
        // A CódigoY of thirteen z's and a NomeX of one blank leave the code and name ranges open.
        EXPECT_EQ(ctl<QLineEdit>("CódigoY")->text(), QString(13, 'z'));
        EXPECT_EQ(ctl<QLineEdit>("NomeX")->text(), " ");
        EXPECT_EQ(ctl<QLineEdit>("TipoY")->maxLength(), 45);
        EXPECT_TRUE(ctl<QRadioButton>("Ordenação(4)")->isChecked());
        EXPECT_TRUE(ctl<QRadioButton>("SubOrdena(1)")->isChecked());
        EXPECT_TRUE(ctl<QPushButton>("Gerar")->isEnabled());
        EXPECT_FALSE(ctl<QPushButton>("Prévisualizar")->isEnabled());
        EXPECT_FALSE(ctl<QPushButton>("Publicar")->isEnabled());
        // A second ask brings the same window forward.
        EXPECT_EQ(Janelas::obter(QString::fromUtf8(c.nome)), janela.data());
        janela->close();
        // close only schedules deletion. Delivering the DeferredDelete events runs it, so the
        // QPointer is null before the next case opens the other window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(janela.isNull());
    }
}

TEST_F(JanelaPublicacao, intervalButtonsMoveOneDate)
{
    abrir("PubliNet");
    // Intervalo(4) moves only DataX, to 36 days before today: 10-12-2026 minus 36 days is
    // 4-11-2026. DataY stays at today.
    QTest::mouseClick(ctl<QRadioButton>("Intervalo(4)"), Qt::LeftButton);
    EXPECT_EQ(data("DataX"), QDate(2026, 12, 10).addDays(-36));
    EXPECT_EQ(data("DataY"), QDate(2026, 12, 10));
    QTest::mouseClick(ctl<QRadioButton>("Intervalo(0)"), Qt::LeftButton);
    EXPECT_EQ(data("DataX"), QDate(2026, 12, 3));
    // The window is deleted at once rather than closed, so no deferred event has to be delivered
    // before the next one opens.
    delete janela;
    abrir("PubliNetMissas");
    // In the masses window Intervalo(2) moves DataY instead: 10-12-2026 plus 60 days is 8-2-2027.
    QTest::mouseClick(ctl<QRadioButton>("Intervalo(2)"), Qt::LeftButton);
    EXPECT_EQ(data("DataX"), QDate(2026, 12, 10));
    EXPECT_EQ(data("DataY"), QDate(2027, 2, 8));
}

TEST_F(JanelaPublicacao, listingMarksAllAndClicksToggleListedRowsOnly)
{
    abrir("PubliNet");
    // Visualizar lists P1..P3 above the 14 blank rows and marks every listed row, so both counters
    // read 3.
    clicar("Visualizar");
    EXPECT_EQ(grelha()->model()->rowCount(), 3 + 14);
    EXPECT_EQ(n(), "3");
    EXPECT_EQ(s(), "3");
    EXPECT_EQ(celula(0, 0), "P3"); // latest death first
    EXPECT_EQ(celula(0, 4), "S");
    // Row 1 is P2, and clicking it clears its mark in column 4. A click on blank row 5 changes
    // nothing.
    clicarLinha(1);
    EXPECT_EQ(celula(1, 4), "");
    EXPECT_EQ(s(), "2");
    clicarLinha(5); // a blank row
    EXPECT_EQ(celula(5, 4), "");
    EXPECT_EQ(s(), "2");
    // DesSel(0) clears every mark and DesSel(1) marks every listed row again. The marked codes
    // come back in listed order.
    clicar("DesSel(0)");
    EXPECT_EQ(s(), "0");
    clicar("DesSel(1)");
    EXPECT_EQ(s(), "3");
    EXPECT_EQ(janela->codigosMarcados(), QStringList({"P3", "P2", "P1"}));
    // Nothing found: the message, the blank rows, counters 0.
    ctl<QLineEdit>("CódigoX")->setText("Q");
    // With CódigoX at Q, P1..P3 fall below the code range and X9 lies outside the dates. Nothing
    // is found, and the grid goes back to its blank rows.
    clicar("Visualizar");
    EXPECT_EQ(pasta.dialogos.mensagens().back().texto, "Não encontrei o registo no  ficheiro.");
    EXPECT_EQ(grelha()->model()->rowCount(), 14);
    EXPECT_EQ(n(), "0");
}

TEST_F(JanelaPublicacao, insertionThroughTheDeceasedSearchAddsAMarkedRowAfterTheList)
{
    abrir("PubliNetMissas");
    clicar("Visualizar");
    ASSERT_EQ(n(), "3");
    // Inserir opens the search modally, and clicar blocks inside its event loop. So the dialog is
    // driven from a zero timer queued before the click, which fires within that loop. The ASSERT
    // leaves only the lambda.
    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<ProcDefuntos *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->findChild<QLineEdit *>("Nome")->setText("Antigo");
        d->Procurar();
        d->Escolher();
    });
    clicar("Inserir");
    EXPECT_EQ(n(), "4");
    EXPECT_EQ(s(), "4");
    // The chosen process goes in at row 3, marked: after the three listed rows and before the
    // blank rows.
    EXPECT_EQ(celula(3, 0), "X9");
    EXPECT_EQ(celula(3, 3), "01-01-2021 10:00");
    EXPECT_EQ(celula(3, 4), "S");
    EXPECT_EQ(grelha()->model()->rowCount(), 4 + 14);
    // Leaving the search without a choice adds nothing.
    QTimer::singleShot(0, [] {
        // If no modal dialog is up the lambda does nothing. Sair leaves the search without
        // choosing.
        if (auto *d = qobject_cast<ProcDefuntos *>(QApplication::activeModalWidget()))
            d->Sair();
    });
    clicar("Inserir");
    EXPECT_EQ(n(), "4");
}

TEST_F(JanelaPublicacao, busyWindowRefusesToCloseAndItsStepsAreOff)
{
    abrir("PubliNet");
    // While the window is busy, Gerar, Prévisualizar, Publicar and Sair are off and close()
    // returns false. Delivering deferred deletions shows that nothing was scheduled.
    janela->setOcupada(true);
    for (const char *b : {"Gerar", "Prévisualizar", "Publicar", "Sair"})
        EXPECT_FALSE(ctl<QPushButton>(b)->isEnabled()) << b;
    EXPECT_FALSE(janela->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(janela.isNull());
    janela->setOcupada(false);
    EXPECT_TRUE(ctl<QPushButton>("Gerar")->isEnabled());
    EXPECT_FALSE(ctl<QPushButton>("Publicar")->isEnabled()); // no page yet
    EXPECT_TRUE(janela->close());
}

TEST_F(JanelaPublicacao, gerarShowsItsPanel_thenPreviewAndPublishOpen)
{
    abrir("PubliNet");
    // No marked row: refused before the web folder is touched.
    escrever("web/antiga.html", "antiga");
    // With nothing listed no row is marked, so Gerar refuses and web/antiga.html keeps its text.
    clicar("Gerar");
    EXPECT_EQ(pasta.dialogos.mensagens().back().texto, "Não há nenhum defunto seleccionado: marque as linhas a publicar.");
    EXPECT_EQ(ler("web/antiga.html"), "antiga");
    clicar("Visualizar");
    // After a listing all three rows are marked. Gerar then switches the stacked widget to the
    // Pgerar panel, writes web/Necrologia.html and removes web/antiga.html.
    clicar("Gerar");
    auto *pilha = janela->findChild<QStackedWidget *>();
    EXPECT_EQ(pilha->currentWidget()->objectName(), "Pgerar");
    EXPECT_EQ(ctl<QLabel>("Tdefuntos")->text(), "3");
    EXPECT_EQ(ctl<QLabel>("Gpagina")->text(), "Necrologia.html");
    EXPECT_TRUE(ctl<QPlainTextEdit>("Registo")->toPlainText().contains("3 avisos"));
    EXPECT_TRUE(QFileInfo::exists(ficheiro("web/Necrologia.html")));
    EXPECT_FALSE(QFileInfo::exists(ficheiro("web/antiga.html")));
    EXPECT_FALSE(ctl<QPushButton>("Sair")->isEnabled());
    EXPECT_FALSE(janela->close()); // the panel is still over the grid
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(janela.isNull());
    // GeSair returns the stack to the grid at index 0 and turns on the two steps that need the
    // generated page.
    clicar("GeSair");
    EXPECT_EQ(pilha->currentIndex(), 0);
    EXPECT_TRUE(ctl<QPushButton>("Prévisualizar")->isEnabled());
    EXPECT_TRUE(ctl<QPushButton>("Publicar")->isEnabled());
    // Publicar runs what it was given, with the window's page and marked rows.
    QString pastaVista;
    QStringList marcados;
    // The lambda captures locals by reference. clicar runs the slot before returning, so the
    // locals are still alive when the lambda runs.
    janela->setAccaoPublicar([&](PubliNet &j) {
        pastaVista = j.pastaWeb();
        marcados = j.codigosMarcados();
    });
    clicar("Publicar");
    // The folders are compared as QDir, so two spellings of the same folder still match.
    EXPECT_EQ(QDir(pastaVista), QDir(ficheiro("web")));
    EXPECT_EQ(marcados.size(), 3);
    EXPECT_EQ(janela->tipo(), TipoPublicacao::Necrologia);
}

} // namespace

namespace {

TEST_F(JanelaPublicacao, aFailedRunSaysWhyWithTheWindowsMessage_previewStaysOff)
{
    // With the template gone from the program folder, generation fails.
    QFile::remove(ficheiro("talvte2b.ovl"));
    abrir("PubliNetMissas");
    // With both mass boxes off, the dates no longer narrow the list, so X9 joins P1..P3 and four
    // rows are listed.
    ctl<QCheckBox>("Missa7")->setChecked(false);
    ctl<QCheckBox>("MissaMês")->setChecked(false);
    clicar("Visualizar");
    ASSERT_EQ(n(), "4");
    clicar("Gerar");
    EXPECT_EQ(pasta.dialogos.mensagens().back().texto,
              "Erro ao gerar a página das Missas Código: 52\nFalta o modelo talvte2b.ovl na pasta do programa.");
    EXPECT_TRUE(ctl<QPlainTextEdit>("Registo")->toPlainText().contains("Falta o modelo"));
    // GeSair stays on after a failure so the panel can still be left. The preview and publish
    // steps stay off.
    EXPECT_TRUE(ctl<QPushButton>("GeSair")->isEnabled());
    clicar("GeSair");
    EXPECT_TRUE(ctl<QPushButton>("Sair")->isEnabled());
    EXPECT_FALSE(ctl<QPushButton>("Prévisualizar")->isEnabled());
    EXPECT_FALSE(ctl<QPushButton>("Publicar")->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(ficheiro("web/Missas.html")));
}

} // namespace
