/*
 * Tests the main window `Base`: its menu buttons and what each entry does, loading, the
 * single-instance lock, closing, backup and restore, and the about box. `BaseTeste::SetUp`
 * installs recording exit and launcher hooks, so ending the program or starting a tool is only
 * recorded. It registers a counting factory for every name in `NomesJanelas`, opens the databases,
 * and creates an empty file for every tool in `tabelaLancamentos` plus one more, so the existence
 * checks pass. `base()` builds and shows the window lazily, so a test can change files or state
 * first. `escolher` triggers the menu action that carries the entry's number, as the operator
 * would.
 */
#include "core/acerca.h"
#include "core/base.h"
#include "core/interfacesjanelas.h"
#include "support/processofalso.h"
#include "core/basesdados.h"
#include "core/dadosconfig.h"
#include "core/janelas.h"
#include "core/menus.h"
#include "core/pagprinter.h"
#include "core/programa.h"
#include "core/tabelas.h"
#include "platform/launcher.h"
#include "platform/printerpage.h"
#include "support/pastaprograma.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <atomic>
#include <thread>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <map>

namespace {

const QString Versao = QStringLiteral("Versão: 5.30 / B 2011");
const QString Agencia = QStringLiteral("Agência Teste");

// Every name the menus open through the registry.
const QStringList NomesJanelas = {
    "ManutClientes", "ManutEndereços", "Configurações", "ManutFUNE",    "ListagensFune", "BotõesF",
    "ConfigBotões",  "PubliNet",       "PubliNetMissas", "PubliMail", "Lista_Fichas",  "ProTexto2",
};

// A working window that may refuse to close, as the publishing windows do while they upload.
class JanelaTeste : public QWidget {
public:
    // When true, `closeEvent` ignores the close, so closing the main window must stop while this
    // window stays open, as in the refusing-child closing test.
    bool recusa = false;

protected:
    void closeEvent(QCloseEvent *e) override
    {
        if (recusa)
            e->ignore();
        else
            e->accept();
    }
};

// The settings window as far as the main window uses it: its two printer labels.
QWidget *configuracoesTeste()
{
    // Only the two labels are needed; loading writes the printer names into their text.
    auto *w = new JanelaTeste;
    for (const char *nome : {"ImpressoraOriginal", "ImpressoraPagelas"}) {
        auto *l = new QLabel(QStringLiteral("desenho"), w);
        l->setObjectName(QString::fromLatin1(nome));
    }
    return w;
}

// `tudoAberto` and `tudoFechado` are not negations of each other: with some databases open and
// some closed, both return false.
bool tudoAberto()
{
    const BasesDados &b = programa().bd;
    return b.BDComum && b.BDFunerária && b.BDConfig && b.BDEndereços;
}

bool tudoFechado()
{
    const BasesDados &b = programa().bd;
    return !b.BDComum && !b.BDFunerária && !b.BDConfig && !b.BDEndereços;
}

// Depth-first search through the menu and its submenus, for example the lists 3 to 7 inside
// "&Tabelas". `isValid` keeps actions without data from matching 0, since an invalid `QVariant`
// converts to 0.
QAction *procurarAccao(QMenu *menu, int numero)
{
    for (QAction *a : menu->actions()) {
        if (!a->isSeparator() && a->data().toInt() == numero && a->data().isValid())
            return a;
        if (a->menu())
            if (QAction *s = procurarAccao(a->menu(), numero))
                return s;
    }
    return nullptr;
}

class BaseTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        setAppExit(&m_saida); // the end is called from window events: it must not throw
        setLauncher(&m_lancador);
        pasta.dialogos.setLancarExcecao(false);
        for (const QString &nome : NomesJanelas)
            Janelas::registar(nome, [this, nome]() -> QWidget * {
                ++m_criadas[nome];
                QWidget *w = nome == QStringLiteral("Configurações") ? configuracoesTeste() : new JanelaTeste;
                w->setObjectName(nome);
                return w;
            });
        // Each test starts with all four databases open; the closing and backup tests check that
        // they end closed.
        AbreBasesDados(1);
        // Padded to 40 characters; the expected captions and tool arguments are built with the
        // same padding.
        programa().NomeFunerária = PreencheTexto(Agencia, 40);
        for (const Lancamento &l : tabelaLancamentos())
            criarFerramenta(l.programa);
        // This extra tool is the one `Menu_Ajuda` 1 starts without arguments.
        criarFerramenta(QStringLiteral("braxelcliente.exe"));
    }

    void TearDown() override
    {
        // The window goes first, which also releases its instance lock, before the factories and
        // remembered windows are cleared.
        m_base.reset();
        for (const QString &nome : NomesJanelas)
            Janelas::registar(nome, {});
        Janelas::esquecerTodas();
        InterfacesJanelas::setProcesso(nullptr);
        // `FichaOficial` is a global that the record-card entries set, so it is put back for the
        // next test.
        FichaOficial = 0;
        setLauncher(nullptr);
        // Any dialog problem recorded during the test fails it here, with the recorded texts in
        // the failure message.
        EXPECT_TRUE(pasta.dialogos.falhas().isEmpty()) << pasta.dialogos.falhas().join('\n').toStdString();
    }

    void criarFerramenta(const QString &rel)
    {
        const QString caminho = pasta.ficheiro(rel);
        // Some tools sit in subfolders such as `ut/cat1`, which must exist before the empty file
        // is created.
        QDir().mkpath(QFileInfo(caminho).path());
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    Base &base()
    {
        // Built on first use, so tests can write files or remove tools before the window exists.
        if (!m_base) {
            m_base = std::make_unique<Base>(Versao);
            m_base->show();
        }
        return *m_base;
    }

    // Chooses the entry the way the operator does: the action carrying the number.
    void escolher(const QString &botao, int numero)
    {
        QToolButton *b = base().botao(botao);
        ASSERT_TRUE(b && b->menu()) << botao.toStdString();
        QAction *a = procurarAccao(b->menu(), numero);
        if (a)
            a->trigger();
        else
            base().escolher(botao, numero); // a number that no entry carries (a separator's)
    }

    QMdiSubWindow *subJanela(const QString &nome) { return base().subJanelaDe(Janelas::existente(nome)); }

    // Sums creations over all names; a window entry must create exactly one window and every other
    // entry none.
    int criadas() const
    {
        int n = 0;
        for (const auto &[nome, vezes] : m_criadas)
            n += vezes;
        return n;
    }

    PastaPrograma pasta;
    RecordingAppExit m_saida{false};
    RecordingLauncher m_lancador;
    std::map<QString, int> m_criadas;
    std::unique_ptr<Base> m_base;
};

// ---- Every menu entry's action --------------------------------------------------------------

struct CasoMenu {
    const char *botao;
    int numero;
    // The expected effect: nothing, a window, a started tool, a web page opened, or one message.
    enum Efeito { Nada, Janela, Arranque, Pagina, Mensagem } efeito;
    QString alvo;         // window name, tool, page or message text
    QStringList args = {}; // the tool's arguments; "<nome>" and "<foto>" stand for the agency and photograph
    bool normal = true;   // Janela: shown in its normal state
};

// Gives each parameterised case a readable name, such as the button and the number.
void PrintTo(const CasoMenu &c, std::ostream *os)
{
    *os << c.botao << " " << c.numero;
}

class CadaEntrada : public BaseTeste, public ::testing::WithParamInterface<CasoMenu> {};

TEST_P(CadaEntrada, runsItsAction_andNothingElse)
{
    const CasoMenu &c = GetParam();
    ProcessoFalso processo;
    // The shown process code; its trailing blank is dropped in the photograph path, so "123 "
    // leads to `fotosD/D123.bmp`.
    processo.codigoEcra = QStringLiteral("123 ");
    InterfacesJanelas::setProcesso(&processo);
    QDir().mkpath(pasta.ficheiro("fotosD"));
    escolher(QString::fromUtf8(c.botao), c.numero);

    const auto &msgs = pasta.dialogos.mensagens();
    const auto &arranques = m_lancador.arranques();
    // All four counts are checked for every case, so an entry that does anything beyond its one
    // effect fails.
    EXPECT_EQ(c.efeito == CasoMenu::Mensagem ? 1u : 0u, msgs.size());
    EXPECT_EQ(c.efeito == CasoMenu::Arranque ? 1u : 0u, arranques.size());
    EXPECT_EQ(c.efeito == CasoMenu::Pagina ? 1u : 0u, m_lancador.aberturas().size());
    EXPECT_EQ(c.efeito == CasoMenu::Janela ? 1 : 0, criadas());
    EXPECT_FALSE(m_saida.terminou());

    switch (c.efeito) {
    case CasoMenu::Nada:
        break;
    case CasoMenu::Janela: {
        QMdiSubWindow *s = subJanela(c.alvo);
        ASSERT_NE(s, nullptr) << c.alvo.toStdString();
        EXPECT_TRUE(s->isVisible());
        EXPECT_FALSE(s->isMinimized());
        EXPECT_EQ(base().areaJanelas()->activeSubWindow(), s);
        break;
    }
    case CasoMenu::Arranque: {
        ASSERT_EQ(arranques.size(), 1u);
        QStringList esperados;
        for (const QString &a : c.args) {
            if (a == QLatin1String("<foto>"))
                esperados << QDir::toNativeSeparators(pasta.ficheiro("fotosD/D123.bmp"));
            else
                esperados << QString(a).replace(QStringLiteral("<nome>"), PreencheTexto(Agencia, 40));
        }
        EXPECT_EQ(arranques[0].programa, pasta.ficheiro(c.alvo));
        EXPECT_EQ(arranques[0].argumentos, esperados);
        // Tools are started with the program folder as their working folder.
        EXPECT_EQ(arranques[0].pasta, pasta.dir.path());
        break;
    }
    case CasoMenu::Pagina:
        ASSERT_EQ(m_lancador.aberturas().size(), 1u);
        EXPECT_EQ(m_lancador.aberturas()[0], QUrl(c.alvo));
        break;
    case CasoMenu::Mensagem:
        ASSERT_EQ(msgs.size(), 1u);
        EXPECT_EQ(msgs[0].texto, c.alvo);
        EXPECT_EQ(msgs[0].titulo, "Abertura de programas");
        EXPECT_EQ(msgs[0].icone, Icone::Critico);
        break;
    }
}

using C = CasoMenu;
// Numbers listed with `Nada` open nothing themselves, for example 2, which holds the "&Tabelas"
// submenu. `Menu_Ficheiro` 3 to 9 and 17 and `Menu_Ajuda` 5 are covered by the tests that follow.
INSTANTIATE_TEST_SUITE_P(
    Base, CadaEntrada,
    ::testing::Values(
        C{"Menu_Ficheiro", 0, C::Janela, "ManutClientes"}, C{"Menu_Ficheiro", 1, C::Janela, "ManutEndereços"},
        C{"Menu_Ficheiro", 2, C::Nada, ""}, C{"Menu_Ficheiro", 10, C::Nada, ""},
        C{"Menu_Ficheiro", 11, C::Arranque, "salvaguarda64.exe", {"7k31w1994"}},
        C{"Menu_Ficheiro", 13, C::Janela, "Configurações"}, C{"Menu_Ficheiro", 14, C::Nada, ""},
        C{"Menu_Defuntos", 0, C::Janela, "ManutFUNE"}, C{"Menu_Defuntos", 1, C::Janela, "ListagensFune"},
        C{"Menu_Documentos", 0, C::Janela, "BotõesF"}, C{"Menu_Documentos", 1, C::Nada, ""},
        C{"Menu_Documentos", 2, C::Janela, "ConfigBotões"},
        C{"Menu_Publicações", 0, C::Nada, ""}, C{"Menu_Publicações", 1, C::Janela, "PubliNet"},
        C{"Menu_Publicações", 2, C::Janela, "PubliNetMissas"}, C{"Menu_Publicações", 6, C::Nada, ""},
        C{"Menu_Publicações", 7, C::Janela, "PubliMail"},
        C{"Menu_Publicações", 10, C::Arranque, "transpor.exe", {"7k31w1994V"}},
        C{"Menu_Listagens", 3, C::Janela, "ListagensFune"},
        C{"Menu_Escritório", 0, C::Janela, "ProTexto2"},
        C{"Menu_Escritório", 2, C::Arranque, "ut/brtextos64.exe", {"7k31w1994"}},
        C{"Menu_Escritório", 4, C::Arranque, "sobrescrito.exe", {"7k31w1994"}},
        C{"Menu_Escritório", 9, C::Pagina, PaginasWeb::Tradutor},
        C{"Menu_Escritório", 11, C::Arranque, "ut/brcalculo.exe", {"QZB61"}},
        C{"Menu_Gráficos", 0, C::Arranque, "ut/limpafundo.exe", {"7k31w1997", "<foto>"}},
        C{"Menu_Gráficos", 2, C::Arranque, "ut/brimagem64.exe", {"<foto>"}},
        C{"Menu_Gráficos", 3, C::Arranque, "ut/selagem.exe", {"7k31w1995"}},
        C{"Menu_Gráficos", 5, C::Mensagem, "O módulo pretendido não está instalado"},
        C{"Menu_catálogo", 0, C::Arranque, "ut/cat1/mostrario64.exe", {"qzb1988<nome>"}},
        C{"Menu_catálogo", 1, C::Nada, ""},
        C{"Menu_catálogo", 2, C::Arranque, "ut/cat2/mostrario64.exe", {"qzb1988<nome>"}},
        C{"Menu_Ajuda", 0, C::Nada, ""}, C{"Menu_Ajuda", 1, C::Arranque, "braxelcliente.exe", {}},
        C{"Menu_Ajuda", 2, C::Pagina, PaginasWeb::Suporte}, C{"Menu_Ajuda", 3, C::Pagina, PaginasWeb::Actualizacoes},
        C{"Menu_Ajuda", 4, C::Nada, ""}));

TEST_F(BaseTeste, menuButtons_inOrder_withTheirEntriesAndNumbers)
{
    const QStringList esperados = {"Menu_Ficheiro", "Menu_Defuntos",  "Menu_Documentos", "Menu_Publicações",
                                   "Menu_Listagens", "Menu_Escritório", "Menu_Gráficos",   "Menu_catálogo",
                                   "Menu_Ajuda",    "Menu_Sair"};
    QStringList nomes;
    // `findChildren` returns children in creation order, so this also checks the order of the
    // buttons.
    for (QToolButton *b : base().findChild<QWidget *>("SSPanel1")->findChildren<QToolButton *>())
        nomes << b->objectName();
    EXPECT_EQ(nomes, esperados);
    EXPECT_EQ(base().botao("Menu_Publicações")->text(), "Publicações");
    EXPECT_EQ(base().botao("Menu_Sair")->menu(), nullptr);
    // In this mode the button's own area acts on a click, while only the arrow opens the menu.
    EXPECT_EQ(base().botao("Menu_catálogo")->popupMode(), QToolButton::MenuButtonPopup);

    // The five lists sit in the "&Tabelas" submenu; the ampersand of the catalogue entry is a letter.
    QMenu *ficheiro = base().botao("Menu_Ficheiro")->menu();
    QAction *tabelas = procurarAccao(ficheiro, 2);
    ASSERT_TRUE(tabelas && tabelas->menu());
    EXPECT_EQ(tabelas->text(), "&Tabelas");
    QStringList listas;
    for (QAction *a : tabelas->menu()->actions())
        listas << QString::number(a->data().toInt()) + ":" + a->text();
    EXPECT_EQ(listas, QStringList({"3:Causa de Morte", "4:Local Cerimónia", "5:Local Falecimento", "6:Profissões",
                                   "7:Cemitérios"}));
    // A single `&` marks the shortcut letter, and `&&` shows a literal ampersand.
    EXPECT_EQ(procurarAccao(ficheiro, 17)->text(), "S&air");
    EXPECT_EQ(procurarAccao(base().botao("Menu_catálogo")->menu(), 0)->text(), "Produtos && serviços");
    QAction *anuncios = procurarAccao(base().botao("Menu_Publicações")->menu(), 7);
    ASSERT_NE(anuncios, nullptr);
    // The submenu under entry 6 starts with the very same `QAction` as entry 7, not a copy.
    EXPECT_EQ(procurarAccao(base().botao("Menu_Publicações")->menu(), 6)->menu()->actions().value(0), anuncios);
}

TEST_F(BaseTeste, catalogueClick_startsTheViewer_asEntryZero)
{
    // The point (5, 5) falls on the button part, away from the menu arrow.
    QTest::mouseClick(base().botao("Menu_catálogo"), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(m_lancador.arranques().size(), 1u);
    EXPECT_EQ(m_lancador.arranques()[0].programa, pasta.ficheiro("ut/cat1/mostrario64.exe"));
    // The seven-character prefix plus the agency name with its 40-character padding kept.
    EXPECT_EQ(m_lancador.arranques()[0].argumentos.value(0).size(), 7 + 40); // the name's blanks go with it
}

TEST_F(BaseTeste, photoTools_withoutAProcessShown_startOnNothing)
{
    // With no process set, only the fixed argument is passed and no photograph path.
    escolher("Menu_Gráficos", 0);
    ASSERT_EQ(m_lancador.arranques().size(), 1u);
    EXPECT_EQ(m_lancador.arranques()[0].argumentos, QStringList{"7k31w1997"});
}

TEST_F(BaseTeste, missingTools_sayWhichModuleIsNotInstalled)
{
    QFile::remove(pasta.ficheiro("ut/cat1/mostrario64.exe"));
    QFile::remove(pasta.ficheiro("ut/brcalculo.exe"));
    QFile::remove(pasta.ficheiro("salvaguarda64.exe"));
    escolher("Menu_catálogo", 0);
    escolher("Menu_Escritório", 11);
    escolher("Menu_Ficheiro", 11);
    const auto &m = pasta.dialogos.mensagens();
    ASSERT_EQ(m.size(), 3u);
    // Each missing tool has its own wording: the catalogue names the module, the calculator uses
    // the generic text, and the backup entry says the option is unavailable.
    EXPECT_EQ(m[0].texto, "O módulo pretendido (Mostrário64) não está instalado");
    EXPECT_EQ(m[0].titulo, "Abertura de programas");
    EXPECT_EQ(m[1].texto, "O módulo pretendido não está instalado");
    EXPECT_EQ(m[1].icone, Icone::Critico);
    EXPECT_EQ(m[2].texto, "Opção não disponível neste programa.\t\nContacte o seu agente.");
    EXPECT_EQ(m[2].titulo, "Mensagem de erro");
    EXPECT_TRUE(m_lancador.arranques().empty());
}

TEST_F(BaseTeste, windowNobodyRegistered_saysSo_andOpensNothing)
{
    // Registering an empty factory removes the window's factory, which is what triggers the "not
    // available" message.
    Janelas::registar("ProTexto2", {});
    escolher("Menu_Escritório", 0);
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
    // Named as the operator knows it: the menu entry's caption.
    EXPECT_EQ(pasta.dialogos.mensagens()[0].texto,
              "A janela \"Processador Textos Base\" ainda não está disponível nesta versão do programa.");
    EXPECT_TRUE(base().areaJanelas()->subWindowList().isEmpty());
}

TEST_F(BaseTeste, recordCards_setTheKind_andAnOpenListIsBroughtForward)
{
    // Entries 0 and 1 both open `Lista_Fichas`, setting `FichaOficial` to 0 and to 1. The second
    // choice reuses the open list and only brings it forward.
    escolher("Menu_Listagens", 0);
    EXPECT_EQ(FichaOficial, 0);
    QMdiSubWindow *lista = subJanela("Lista_Fichas");
    ASSERT_NE(lista, nullptr);
    escolher("Menu_Defuntos", 1); // another window in front
    escolher("Menu_Listagens", 1);
    EXPECT_EQ(FichaOficial, 1);
    EXPECT_EQ(m_criadas["Lista_Fichas"], 1);
    EXPECT_EQ(base().areaJanelas()->activeSubWindow(), lista);
}

TEST_F(BaseTeste, restoringAMinimisedWindow_bringsItToNormal)
{
    // Opened directly in the minimised state; choosing its menu entry afterwards must restore it
    // without creating another.
    base().mostrarJanela("ManutEndereços", Base::Estado::Minimizada);
    ASSERT_TRUE(subJanela("ManutEndereços")->isMinimized());
    escolher("Menu_Ficheiro", 1);
    EXPECT_FALSE(subJanela("ManutEndereços")->isMinimized());
    EXPECT_EQ(m_criadas["ManutEndereços"], 1);
}

TEST_F(BaseTeste, aWindowReachingPastTheArea_canBeScrolledTo)
{
    base().resize(1024, 768);
    base().show();
    QWidget *w = base().mostrarJanela("ManutEndereços", Base::Estado::Normal);
    ASSERT_NE(w, nullptr);
    // The window reaches past the right and bottom of the 1024×768 window, so both scroll bars
    // need a range.
    subJanela("ManutEndereços")->setGeometry(900, 500, 600, 500);
    QCoreApplication::processEvents();
    EXPECT_GT(base().areaJanelas()->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(base().areaJanelas()->verticalScrollBar()->maximum(), 0);
}

TEST_F(BaseTeste, aWindowPlacedPastTheEdge_isMovedBackInsideTheVisibleArea)
{
    base().resize(1024, 768);
    base().show();
    base().mostrarJanela("ManutEndereços", Base::Estado::Normal);
    QMdiSubWindow *s = subJanela("ManutEndereços");
    s->resize(400, 300);
    const QSize visivel = base().areaJanelas()->viewport()->size();
    // 1018 + 400 is past the visible width, so x becomes width − 400; y 2000 becomes height − 300.
    // A window wider than the area is put at x 0 so its left edge stays reachable.
    Base::colocarNaArea(s, QPoint(1018, 50)); // after a process window at the right
    EXPECT_EQ(s->pos(), QPoint(visivel.width() - 400, 50));
    Base::colocarNaArea(s, QPoint(30, 2000));
    EXPECT_EQ(s->pos(), QPoint(30, visivel.height() - 300));
    s->resize(visivel.width() + 100, 300); // wider than the area: its left edge stays reachable
    Base::colocarNaArea(s, QPoint(500, 10));
    EXPECT_EQ(s->pos(), QPoint(0, 10));
}

TEST_F(BaseTeste, lookupEditor_opensModallyOnTheChosenList_freshEachTime)
{
    // Entries 3 to 7 open lists 1 to 5, so `lista` must equal `numero` − 2. Repeating 3 checks
    // that a fresh dialog is built instead of reusing the one already closed.
    for (int numero : {3, 7, 3}) {
        int lista = 0;
        QPointer<QWidget> janela;
        // Queued before `escolher`, because the editor runs modally and only its loop runs this
        // callback.
        QTimer::singleShot(0, [&] {
            auto *t = qobject_cast<Tabelas *>(QApplication::activeModalWidget());
            if (!t)
                return;
            lista = t->lista();
            janela = t;
            t->reject();
        });
        escolher("Menu_Ficheiro", numero);
        EXPECT_EQ(lista, numero - 2);
        // Runs pending `deleteLater` calls; the `QPointer` then shows that the rejected dialog was
        // deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(janela.isNull());
    }
}

// ---- Loading ------------------------------------------------------------------------------

TEST_F(BaseTeste, loading_setsCaption_printers_andCreatesTheFirstWindows)
{
    // The pages printer setting is written before loading, and loading must show it in the
    // settings window.
    ASSERT_TRUE(PagPrinter::gravar(pasta.dir.path(), "Epson, LX-300"));
    // Before `carregar` the caption is the short one; loading replaces it.
    EXPECT_EQ(base().windowTitle(), "TALV - Orvessa");
    ASSERT_TRUE(base().carregar());

    // 13 letters of the agency name plus 27 blanks make the 40-character padded name.
    EXPECT_EQ(base().windowTitle(), "TALV 64 - Versão: 5.30 / B 2011 - Orvessa - Agência Teste" + QString(27, ' '));
    QWidget *config = Janelas::existente("Configurações");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->findChild<QLabel *>("ImpressoraOriginal")->text(), impressoraPredefinida());
    EXPECT_FALSE(impressoraPredefinida().isEmpty()); // the built-in "PDF" when the system has none
    EXPECT_EQ(config->findChild<QLabel *>("ImpressoraPagelas")->text(), "Epson, LX-300");
    EXPECT_TRUE(subJanela("Configurações")->isMinimized());
    EXPECT_TRUE(subJanela("ManutEndereços")->isMinimized());
    ASSERT_NE(subJanela("ManutFUNE"), nullptr);
    EXPECT_FALSE(subJanela("ManutFUNE")->isMinimized());
    // Three windows are created: the settings and addresses windows minimised, and `ManutFUNE` in
    // its normal state.
    EXPECT_EQ(criadas(), 3);
    EXPECT_TRUE(pasta.dialogos.mensagens().empty());
    EXPECT_EQ(Base::actual(), &base());
}

TEST_F(BaseTeste, loading_withoutPagPrinter_leavesThePagesPrinterEmpty_andCommaEndsTheName)
{
    ASSERT_TRUE(base().carregar());
    EXPECT_EQ(Janelas::existente("Configurações")->findChild<QLabel *>("ImpressoraPagelas")->text(), "");

    // The window and the remembered windows are dropped, so the second `carregar` starts fresh and
    // reads the new file.
    m_base.reset();
    Janelas::esquecerTodas();
    QFile f(pasta.ficheiro("PagPrinter.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The raw line keeps only the text before the comma, as the check below expects.
    f.write("Epson,LX-300\r\n");
    f.close();
    ASSERT_TRUE(base().carregar());
    EXPECT_EQ(Janelas::existente("Configurações")->findChild<QLabel *>("ImpressoraPagelas")->text(), "Epson");
}

TEST_F(BaseTeste, secondCopyOnThisComputer_isRefused_closesTheDatabasesAndEnds)
{
    QLockFile outra(Base::ficheiroInstancia(pasta.dir.path()));
    ASSERT_TRUE(outra.tryLock(0));

    // `carregar` returns false, leaves the caption untouched, creates no windows and calls the
    // exit hook.
    EXPECT_FALSE(base().carregar());
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
    EXPECT_EQ(pasta.dialogos.mensagens()[0].texto, "O TALV já está a ser executado na memória.");
    EXPECT_EQ(pasta.dialogos.mensagens()[0].titulo, "Erro do Utilizador");
    EXPECT_EQ(pasta.dialogos.mensagens()[0].icone, Icone::Exclamacao);
    EXPECT_TRUE(tudoFechado());
    EXPECT_TRUE(m_saida.terminou());
    EXPECT_EQ(base().windowTitle(), "TALV - Orvessa");
    EXPECT_EQ(criadas(), 0);
}

TEST_F(BaseTeste, runningCopy_holdsTheLock_untilItEnds)
{
    ASSERT_TRUE(base().carregar());
    QLockFile outra(Base::ficheiroInstancia(pasta.dir.path()));
    EXPECT_FALSE(outra.tryLock(0));
    // Another program folder is another installation.
    QTemporaryDir outraPasta;
    // The lock file's path depends on the program folder, so two installations do not block each
    // other.
    EXPECT_NE(Base::ficheiroInstancia(outraPasta.path()), Base::ficheiroInstancia(pasta.dir.path()));
    m_base.reset();
    // Destroying the main window frees the lock.
    EXPECT_TRUE(outra.tryLock(0));
}

// ---- Closing ------------------------------------------------------------------------------

TEST_F(BaseTeste, closing_aChildThatRefuses_keepsTheProgramOpen_untilItAgrees)
{
    base().carregar();
    escolher("Menu_Publicações", 1);
    auto *publi = static_cast<JanelaTeste *>(Janelas::existente("PubliNet"));
    publi->recusa = true;

    // The scripted "Yes" confirms closing, yet the refusing child keeps everything open and the
    // databases stay open.
    pasta.dialogos.responder(Resposta::Sim);
    QTest::mouseClick(base().botao("Menu_Sair"), Qt::LeftButton);
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
    EXPECT_EQ(pasta.dialogos.mensagens()[0].texto, "Tem a certeza que deseja fechar o TALV?");
    EXPECT_EQ(pasta.dialogos.mensagens()[0].titulo, "Mensagem de Alerta");
    EXPECT_EQ(pasta.dialogos.mensagens()[0].botoes, Botoes::SimNao);
    EXPECT_FALSE(m_saida.terminou());
    EXPECT_TRUE(base().isVisible());
    EXPECT_TRUE(tudoAberto());
    EXPECT_TRUE(subJanela("PubliNet")->isVisible());

    publi->recusa = false;
    // Entry 17 closes without asking, so the message count stays at the one earlier question.
    escolher("Menu_Ficheiro", 17); // "S&air" asks nothing
    EXPECT_EQ(pasta.dialogos.mensagens().size(), 1u);
    EXPECT_TRUE(m_saida.terminou());
    EXPECT_TRUE(tudoFechado());
}

TEST_F(BaseTeste, sairAnsweredNo_changesNothing)
{
    pasta.dialogos.responder(Resposta::Nao);
    base().clicar("Menu_Sair");
    EXPECT_TRUE(base().isVisible());
    EXPECT_FALSE(m_saida.terminou());
    EXPECT_TRUE(tudoAberto());
}

// ---- Backup and restore -------------------------------------------------------------------

QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    // A missing file reads as a marker text.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<em falta>");
}

// Every row of every table of a database file, to compare a copy with its original.
QList<QList<QVariantList>> dadosBD(const QString &caminho)
{
    // A missing file gives an empty list, so two missing files compare equal; `factura.db`
    // presence is checked separately below.
    if (!QFile::exists(caminho))
        return {};
    auto bd = Database::open(caminho);
    QList<QList<QVariantList>> r;
    // Tables are read in name order, so two files with the same contents compare equal.
    Statement st = bd->prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    while (st.step())
        r << LinhasLidas::ler(*bd, QStringLiteral("SELECT * FROM \"%1\"").arg(st.column(0).toString())).linhas();
    return r;
}

// Records how many tools had been started when each message was shown.
class DialogosOrdem : public ScriptedDialogs {
public:
    explicit DialogosOrdem(const RecordingLauncher &l) : m_l(l) {}
    std::vector<size_t> arranquesAntes;

protected:
    Resposta mostrarMensagem(const Mensagem &m) override
    {
        // Notes the number of started tools before the message is answered, to show which came
        // first.
        arranquesAntes.push_back(m_l.arranques().size());
        return ScriptedDialogs::mostrarMensagem(m);
    }

private:
    const RecordingLauncher &m_l;
};

TEST_F(BaseTeste, backupAndRestore_copyTheDatabasesIntoSeg_thenStartTheTool_andEnd)
{
    for (bool reposicao : {false, true}) {
        // The recorders and databases are reset for each pass, because the previous pass ended the
        // program and closed the databases.
        m_lancador = RecordingLauncher();
        m_saida = RecordingAppExit(false);
        AbreBasesDados(1);
        QDir(pasta.ficheiro("seg")).removeRecursively();
        QFile::remove(pasta.ficheiro("factura.db"));
        if (reposicao) {
            // The suite's invoicing file goes too when present; an older copy is replaced.
            QFile f(pasta.ficheiro("factura.db"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("facturas");
            f.close();
            QDir().mkpath(pasta.ficheiro("seg"));
            // An old copy in `seg` holding other bytes; the comparison below shows it was
            // replaced.
            QFile velha(pasta.ficheiro("seg/Kalmero.db"));
            ASSERT_TRUE(velha.open(QIODevice::WriteOnly));
            velha.write("antiga");
        }
        pasta.dialogos.limpar();
        pasta.dialogos.responder(Resposta::Sim);
        // Entry 8 backs up, entry 9 restores; both copy into `seg` and then start the same tool.
        escolher("Menu_Ficheiro", reposicao ? 9 : 8);

        ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
        const Mensagem &pergunta = pasta.dialogos.mensagens()[0];
        EXPECT_EQ(pergunta.titulo, "Mensagem de Alerta");
        EXPECT_EQ(pergunta.botoes, Botoes::SimNao);
        EXPECT_EQ(pergunta.icone, Icone::Pergunta);
        if (reposicao) {
            EXPECT_TRUE(pergunta.texto.startsWith("Atenção! Esta opção repõe os dados introduzidos\naté à data"));
            EXPECT_TRUE(pergunta.texto.contains("seguranças antes  de\nrepõr as seguranças.\n\nO TALV"));
            EXPECT_TRUE(pergunta.texto.endsWith("dados.\n\nTem a certeza que deseja continuar?"));
        } else {
            EXPECT_EQ(pergunta.texto, "O TALV irá ser encerrado para poder executar a segurança de dados\n"
                                      "Tem a certeza que deseja continuar?");
        }
        for (const QString &nome : QStringList{"Kalmero.db", "funerar1.db", "funeconf.db", "funender.db"})
            EXPECT_EQ(dadosBD(pasta.ficheiro("seg/" + nome)), dadosBD(pasta.ficheiro(nome))) << nome.toStdString();
        EXPECT_EQ(QFile::exists(pasta.ficheiro("seg/factura.db")), reposicao);
        // Only the listed files are copied; `forneced.db` is not among them.
        EXPECT_FALSE(QFile::exists(pasta.ficheiro("seg/forneced.db")));

        ASSERT_EQ(m_lancador.arranques().size(), 1u);
        EXPECT_EQ(m_lancador.arranques()[0].programa, pasta.ficheiro("copiarepo.exe"));
        // The restore pass passes `-r`, and the backup pass passes no arguments.
        EXPECT_EQ(m_lancador.arranques()[0].argumentos, reposicao ? QStringList{"-r"} : QStringList{});
        EXPECT_TRUE(m_saida.terminou());
        EXPECT_TRUE(tudoFechado());
    }
}

TEST_F(BaseTeste, backup_aFailedCopyIsReportedByName_beforeTheToolStarts)
{
    DialogosOrdem dialogos(m_lancador);
    UsarDialogs usar(dialogos);
    dialogos.setLancarExcecao(false);
    // Something that is not a file stands where funerar1.db's copy goes.
    QDir().mkpath(pasta.ficheiro("seg/funerar1.db/x"));
    dialogos.responder(Resposta::Sim);
    escolher("Menu_Ficheiro", 8);

    ASSERT_EQ(dialogos.mensagens().size(), 2u);
    const Mensagem &falha = dialogos.mensagens()[1];
    EXPECT_TRUE(falha.texto.contains("funerar1.db")) << falha.texto.toStdString();
    EXPECT_FALSE(falha.texto.contains("Kalmero.db"));
    // The failure message is shown while no tool has been started yet; the tool still starts
    // afterwards.
    EXPECT_EQ(dialogos.arranquesAntes[1], 0u);
    // The other files are still copied after one copy fails.
    EXPECT_EQ(dadosBD(pasta.ficheiro("seg/funeconf.db")), dadosBD(pasta.ficheiro("funeconf.db")));
    EXPECT_EQ(m_lancador.arranques().size(), 1u);
    EXPECT_TRUE(m_saida.terminou());
    EXPECT_TRUE(dialogos.falhas().isEmpty());
}

TEST_F(BaseTeste, backupAnsweredNo_changesNothing)
{
    pasta.dialogos.responder(Resposta::Nao);
    escolher("Menu_Ficheiro", 8);
    EXPECT_FALSE(QFileInfo::exists(pasta.ficheiro("seg")));
    EXPECT_TRUE(tudoAberto());
    EXPECT_TRUE(m_lancador.arranques().empty());
    EXPECT_FALSE(m_saida.terminou());
}

TEST_F(BaseTeste, backupToolMissing_saysSo_andReopensTheDatabases)
{
    // With the tool missing, the copy has already been made, and the databases are reopened
    // instead of ending the program.
    QFile::remove(pasta.ficheiro("copiarepo.exe"));
    pasta.dialogos.responder(Resposta::Sim);
    escolher("Menu_Ficheiro", 8);
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 2u);
    EXPECT_EQ(pasta.dialogos.mensagens()[1].texto, "Opção não disponível neste programa.\t\nContacte o seu agente.");
    EXPECT_EQ(pasta.dialogos.mensagens()[1].titulo, "Mensagem de erro");
    EXPECT_TRUE(QFile::exists(pasta.ficheiro("seg/Kalmero.db")));
    EXPECT_TRUE(tudoAberto());
    EXPECT_FALSE(m_saida.terminou());
}

// ---- About box ----------------------------------------------------------------------------

TEST_F(BaseTeste, aboutBox_showsTheTrimmedAgencyName_andAClickClosesIt)
{
    // Leading blanks and the padding are trimmed in the box's label.
    programa().NomeFunerária = PreencheTexto("  Funerária Central", 40);
    escolher("Menu_Ajuda", 5);
    QPointer<Acerca> acerca = base().acerca();
    ASSERT_FALSE(acerca.isNull());
    EXPECT_TRUE(acerca->isVisible());
    EXPECT_TRUE(acerca->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(acerca->findChild<QLabel *>("Label1")->text(), "Funerária Central");

    // Choosing the entry again must return the existing box, not create a second one.
    escolher("Menu_Ajuda", 5); // chosen again: the same box
    EXPECT_EQ(base().acerca(), acerca.data());

    // A click anywhere on the box closes it; the deferred delete shows it is destroyed.
    QTest::mouseClick(acerca->findChild<QLabel *>("Label1"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(acerca.isNull());
}

} // namespace

// The writer thread commits rows two at a time, so every committed state has an even count. A copy
// that mixed states, or tore a page, would fail the integrity check or the parity check.
TEST_F(BaseTeste, backup_copiesOneCommittedStateWhileAnotherWorkstationWrites)
{
    // The other workstation commits pairs of rows as fast as it can while the copy runs; every
    // copy is a sound file holding whole pairs only.
    auto escritor = Database::open(pasta.ficheiro(FicheiroBD::Funeraria));
    escritor->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS Pares (n INTEGER, carga TEXT)"));
    Database::setEsperaAbertura(5000);
    std::atomic<bool> parar = false;
    std::thread fio([&] {
        // Each row is 4000 characters, so rows span several database pages.
        const QString carga(4000, QLatin1Char('x')); // rows over several pages
        for (int n = 0; !parar; ++n) {
            try {
                // Both inserts of a pair sit in one transaction, so they become visible together
                // or not at all.
                Transaction t(*escritor);
                escritor->exec(QStringLiteral("INSERT INTO Pares VALUES (?, ?)"), {n, carga});
                escritor->exec(QStringLiteral("INSERT INTO Pares VALUES (?, ?)"), {n, carga});
                t.commit();
            } catch (const DbError &) {
                // The copy held its read lock a moment too long: the next pair.
            }
            // A short pause between commits lets the copy take its read lock.
            QThread::usleep(200);
        }
    });
    const QString copia = pasta.ficheiro(QStringLiteral("copia.db"));
    for (int i = 0; i < 5; ++i) {
        QString erro;
        ASSERT_TRUE(CopiaBaseDados(pasta.ficheiro(FicheiroBD::Funeraria), copia, &erro)) << erro.toStdString();
        auto bd = Database::open(copia);
        EXPECT_EQ(bd->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
        // An odd count would mean the copy caught half of a pair.
        EXPECT_EQ(bd->scalar(QStringLiteral("SELECT COUNT(*) % 2 FROM Pares")).toInt(), 0);
    }
    // The writer is stopped and joined before the fixture tears down the databases it uses.
    parar = true;
    fio.join();
}
