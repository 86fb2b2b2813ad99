// Every working window on the demo data, opened from the main window as its menu opens it, on
// the smallest screen the agencies have (1024 x 768): the window fits the main window's area, and
// no text box, label, button or list shows less than its text.
#include "app/registojanelas.h"
#include "support/pastaprograma.h"

#include "core/base.h"
#include "core/controlos.h"
#include "core/falhas.h"
#include "core/interfacesjanelas.h"
#include "core/janelas.h"
#include "publishing/frmbrowser.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

const QString Versao = QStringLiteral("1.0");

// The windows the menus open, with what brings their fields to life on the demo data.
struct JanelaMenu {
    const char *nome;
    const char *passo = nullptr; // a button pressed once the window shows (a record to show)
    QSize desenho = {};          // the size it was drawn at, in twips
};
const JanelaMenu JanelasMenu[] = {
    {"ManutFUNE", nullptr, {9885, 8820}},
    {"ManutClientes", "FichPosic(4)"},
    {"ManutEndereços", "FichPosic(4)", {6255, 8415}},
    {"Configurações"},
    {"Lista_Fichas", nullptr, {9255, 5640}},
    {"Condol1"},
    {"frmPic", nullptr, {6780, 6285}},
    {"ListagensFune", nullptr, {9255, 7335}},
    {"PubliNet"},
    {"PubliNetMissas"},
};

// A text box shows its text whole, or at least this many of its first letters.
constexpr int LetrasVisiveis = 25;
// A box the operator types in shows as many letters as it takes, up to this many.
constexpr int LetrasMinimas = 16;

QString semAtalho(QString t) { return t.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&'); }

// What a control shows too little of, or nothing when it shows its text whole.
QString cortado(QWidget *w)
{
    const QFontMetrics fm = w->fontMetrics();
    const auto falta = [&](const QString &texto, int margens) -> QString {
        const int precisa = fm.horizontalAdvance(texto) + margens;
        if (texto.trimmed().isEmpty() || w->width() >= precisa)
            return {};
        return QStringLiteral("%1 \"%2\": %3 px of %4").arg(w->objectName(), texto).arg(w->width()).arg(precisa);
    };
    if (auto *l = qobject_cast<QLabel *>(w)) {
        if (l->textFormat() == Qt::RichText || l->hasScaledContents() || !l->pixmap().isNull())
            return {};
        if (l->wordWrap()) {
            if (l->height() < l->heightForWidth(l->width()))
                return QStringLiteral("%1 \"%2\": %3 px high of %4")
                    .arg(l->objectName(), l->text().trimmed())
                    .arg(l->height())
                    .arg(l->heightForWidth(l->width()));
            return {};
        }
        return falta(semAtalho(l->text()), 2 * l->frameWidth() + 2 * l->margin());
    }
    if (auto *b = qobject_cast<QCheckBox *>(w))
        return falta(semAtalho(b->text()), w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w));
    if (auto *b = qobject_cast<QRadioButton *>(w))
        return falta(semAtalho(b->text()), w->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w));
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->icon().isNull() ? falta(semAtalho(b->text()), 4) : QString();
    if (auto *d = qobject_cast<QDateTimeEdit *>(w))
        return falta(d->text(), 22);
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        if (qobject_cast<QComboBox *>(w->parentWidget()) || qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
            return {};
        // A text longer than its box scrolls in any box; its first characters must show, and a
        // box for a few characters shows them all.
        if (QString c = falta(e->text().left(LetrasVisiveis), 6); !c.isEmpty())
            return c;
        if (e->isReadOnly() || e->maxLength() >= 32767) // shown only, or no limit to go by
            return {};
        const int letras = std::min(e->maxLength(), LetrasMinimas);
        if (w->width() < fm.averageCharWidth() * letras + 6)
            return QStringLiteral("%1: %2 px for %3 letters").arg(w->objectName()).arg(w->width()).arg(letras);
        return {};
    }
    return {};
}

// Every control shown on every tab of the window.
QStringList cortados(QWidget *janela)
{
    QStringList achados;
    const auto examinar = [&] {
        for (QWidget *w : janela->findChildren<QWidget *>())
            if (w->isVisibleTo(janela) && w->isVisible())
                if (QString c = cortado(w); !c.isEmpty() && !achados.contains(c))
                    achados << c;
    };
    examinar();
    for (QTabWidget *t : janela->findChildren<QTabWidget *>()) {
        const int antes = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            t->setCurrentIndex(i);
            QCoreApplication::processEvents();
            examinar();
        }
        t->setCurrentIndex(antes);
    }
    return achados;
}

struct Ecra1024 : ::testing::Test {
    PastaPrograma pasta{true};
    std::unique_ptr<Base> base;

    void SetUp() override
    {
        pasta.dialogos.setLancarExcecao(false);
        AbreBasesDados(1);
        registarJanelas();
        base = std::make_unique<Base>(Versao);
        base->setGeometry(0, 0, 1024, 768);
        base->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        base.reset();
        Janelas::esquecerTodas();
        InterfacesJanelas::setProcesso(nullptr);
    }
};

struct Janelas1024 : Ecra1024, ::testing::WithParamInterface<JanelaMenu> {};

TEST_P(Janelas1024, fitsTheAreaAtItsDesignSize_noBoxLabelOrButtonCutsItsText)
{
    const QString nome = QString::fromUtf8(GetParam().nome);
    QWidget *janela = base->mostrarJanela(nome, Base::Estado::Normal);
    ASSERT_NE(janela, nullptr) << nome.toStdString();
    QCoreApplication::processEvents();
    if (const char *passo = GetParam().passo)
        if (auto *b = janela->findChild<QAbstractButton *>(QString::fromUtf8(passo)))
            QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();

    QMdiArea *area = base->areaJanelas();
    const QWidget *moldura = base->subJanelaDe(janela);
    ASSERT_NE(moldura, nullptr);
    const int barra = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    const QSize cabe = area->contentsRect().size() - QSize(barra, barra);
    EXPECT_LE(moldura->width(), cabe.width()) << nome.toStdString();
    EXPECT_LE(moldura->height(), cabe.height()) << nome.toStdString();
    if (const QSize d = GetParam().desenho; d.isValid()) {
        // Drawn at its design size, widened with care where a text needs it.
        const QSize px(twipsParaPixeis(d.width()), twipsParaPixeis(d.height()));
        EXPECT_GE(janela->width(), px.width()) << nome.toStdString();
        EXPECT_GE(janela->height(), px.height()) << nome.toStdString();
        EXPECT_LE(janela->width(), px.width() * 11 / 10) << nome.toStdString();
        EXPECT_LE(janela->height(), px.height() * 11 / 10) << nome.toStdString();
    }
    const QStringList c = cortados(janela);
    EXPECT_TRUE(c.isEmpty()) << nome.toStdString() << ":\n" << c.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Janelas, Janelas1024, ::testing::ValuesIn(JanelasMenu),
                         [](const auto &info) {
                             QString n = QString::fromUtf8(info.param.nome);
                             for (QChar &ch : n)
                                 if (!ch.isLetterOrNumber() || ch.unicode() > 127)
                                     ch = u'_';
                             return n.toStdString();
                         });

// Where a frame stands in the area's visible part.
QRect lugarVisivel(QMdiArea *area, const QWidget *janela)
{
    return area->viewport()->rect().intersected(janela->parentWidget()->geometry());
}

// The address book opens minimised with the program; brought back, it stands beside the process
// window, moved inside what shows when that place is past the edge.
TEST_F(Ecra1024, addressBookBroughtBackFromMinimised_standsBesideTheProcessWindowInsideTheArea)
{
    QWidget *fune = base->mostrarJanela(QStringLiteral("ManutFUNE"), Base::Estado::Normal);
    base->mostrarJanela(QStringLiteral("ManutEndereços"), Base::Estado::Minimizada);
    QCoreApplication::processEvents();
    QWidget *enderecos = base->mostrarJanela(QStringLiteral("ManutEndereços"), Base::Estado::Normal);
    QCoreApplication::processEvents();
    QMdiArea *area = base->areaJanelas();
    const QWidget *m = enderecos->parentWidget(), *f = fune->parentWidget();
    EXPECT_EQ(m->x(), std::min(f->x() + f->width(), area->viewport()->width() - m->width()));
    EXPECT_EQ(f->y(), twipsParaPixeis(700)); // the process window's own place
    EXPECT_EQ(m->y(), f->y());
    EXPECT_EQ(lugarVisivel(area, enderecos), m->geometry());
}

// However the area stacks a new window, the client window opens whole inside what shows: its
// buttons at the bottom are never below the screen's edge.
TEST_F(Ecra1024, clientWindowOpensWithItsButtonsOnScreen)
{
    base->mostrarJanela(QStringLiteral("ManutFUNE"), Base::Estado::Normal);
    base->mostrarJanela(QStringLiteral("Configurações"), Base::Estado::Normal);
    QWidget *clientes = base->mostrarJanela(QStringLiteral("ManutClientes"), Base::Estado::Normal);
    QCoreApplication::processEvents();
    QMdiArea *area = base->areaJanelas();
    EXPECT_EQ(lugarVisivel(area, clientes), clientes->parentWidget()->geometry());
    EXPECT_EQ(clientes->parentWidget()->windowTitle(), QStringLiteral("Clientes"));
    EXPECT_TRUE(clientes->parentWidget()->windowFlags() & Qt::WindowTitleHint); // its caption shows
    EXPECT_FALSE(clientes->parentWidget()->windowFlags() & Qt::WindowMaximizeButtonHint);
    auto *sair = clientes->findChild<QWidget *>(QStringLiteral("Sair"));
    ASSERT_NE(sair, nullptr);
    const QPoint fundo = sair->mapTo(area->viewport(), QPoint(0, sair->height()));
    EXPECT_LE(fundo.y(), area->viewport()->height());
}

// The main window on a 1366 x 768 screen with the process window, the client window and the
// address book open, for the note (only when a folder is named; scripts/screenshots runs it
// under a window manager on a virtual screen of that size).
TEST(Ecra1366, screenshot)
{
    const QString pastaImagens = QString::fromLocal8Bit(qgetenv("FUNERARIAS_SHOTS"));
    if (pastaImagens.isEmpty())
        GTEST_SKIP() << "FUNERARIAS_SHOTS not set";
    PastaPrograma pasta{true};
    pasta.dialogos.setLancarExcecao(false);
    AbreBasesDados(1);
    registarJanelas();
    {
        Base base(Versao);
        base.setGeometry(0, 0, 1366, 768);
        base.showMaximized();
        QTest::qWait(300);
        base.mostrarJanela(QStringLiteral("ManutFUNE"), Base::Estado::Normal);
        QTest::qWait(100); // the process window takes its own place
        QWidget *clientes = base.mostrarJanela(QStringLiteral("ManutClientes"), Base::Estado::Normal);
        QTest::mouseClick(clientes->findChild<QAbstractButton *>(QStringLiteral("FichPosic(4)")), Qt::LeftButton);
        base.mostrarJanela(QStringLiteral("ManutEndereços"), Base::Estado::Minimizada);
        base.mostrarJanela(QStringLiteral("ManutEndereços"), Base::Estado::Normal);
        QTest::qWait(500);
        QDir().mkpath(pastaImagens);
        QPixmap ecra = QGuiApplication::primaryScreen()->grabWindow(0);
        if (ecra.isNull() || QGuiApplication::platformName() == u"offscreen")
            ecra = base.grab();
        EXPECT_TRUE(ecra.save(pastaImagens + QStringLiteral("/base_1366x768.png")));
        for (const char *nome : {"ManutFUNE", "ManutClientes", "ManutEndereços"}) {
            QWidget *j = Janelas::existente(QString::fromUtf8(nome));
            ASSERT_NE(j, nullptr);
            QString ficheiro = QString::fromUtf8(nome).toLower().replace(u'ç', u'c');
            EXPECT_TRUE(j->grab().save(pastaImagens + u'/' + ficheiro + QStringLiteral(".png")));
        }
        // A few tabs besides the first.
        const struct {
            const char *janela, *separadores;
            int indice;
            const char *ficheiro;
        } separadores[] = {{"ManutFUNE", "PowerTab1", 3, "manutfune_herdeiros"},
                           {"ManutFUNE", "PowerTab1", 4, "manutfune_conta"},
                           {"ManutClientes", "Dados", 3, "manutclientes_funeral"}};
        for (const auto &s : separadores) {
            QWidget *j = Janelas::existente(QString::fromUtf8(s.janela));
            auto *t = j->findChild<QTabWidget *>(QString::fromUtf8(s.separadores));
            ASSERT_NE(t, nullptr);
            t->setCurrentIndex(s.indice);
            QTest::qWait(50);
            EXPECT_TRUE(j->grab().save(pastaImagens + u'/' + QString::fromUtf8(s.ficheiro) + QStringLiteral(".png")));
            t->setCurrentIndex(0);
        }
    }
    Janelas::esquecerTodas();
    InterfacesJanelas::setProcesso(nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PreparaNavegador();
    testing::InitGoogleTest(&argc, argv);
    AplicacaoFunerarias app(argc, argv);
    QApplication::setFont(FonteJanelas()); // as the program's start does
    AplicacaoFunerarias::aoApanhar = [](const QString &texto) {
        ADD_FAILURE() << "an exception left an event handler: " << texto.toStdString();
    };
    return RUN_ALL_TESTS();
}
