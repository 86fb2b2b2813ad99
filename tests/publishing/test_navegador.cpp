// The generated page loaded in Qt WebEngine through the preview window: its blocks counted, every
// picture resolved, accents right and typed markup shown as text; the caption while loading and
// after; a browser already open shows the next page.

#include "publishing/frmbrowser.h"
#include "publishing/publinet.h"

#include "pastapublicacao.h"

#include "core/janelas.h"
#include "platform/relogio.h"

#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

// The fixture pins the clock, registers the publication windows and adds three processes: one with
// accents, a cross and a text; one whose code "D 2#" makes a photo name that must be encoded; and
// one with characters outside Windows-1252.
struct Navegador : testing::Test, PastaPublicacao {
    // Installed by setRelogio in the constructor and removed in the destructor.
    RelogioFixo clock{QDateTime(QDate(2026, 12, 10), QTime(10, 0))};
    QPointer<PubliNet> janela;

    Navegador()
    {
        setRelogio(&clock);
        registarJanelasPublicacao();
        QDir().mkpath(ficheiro("fotosD"));
        QImage foto(60, 80, QImage::Format_RGB32);
        foto.fill(QColor(120, 100, 80));
        foto.save(ficheiro("fotosD/D1.bmp"), "BMP");
        // The photo for code "D 2#" holds JPEG bytes under a name with a blank and a #, so its
        // page address must be percent-encoded.
        foto.save(ficheiro("fotosD/D 2#.bmp"), "JPG");
        escrever("textos/o.txt", "Paz \xe0 sua alma");
        processo({{"Código", "1"}, {"Nome", QString::fromUtf8("João da Conceição Simões ")},
                  {"DNascimento", QDate(1931, 2, 2)}, {"Dóbito", QDateTime(QDate(2026, 12, 9), QTime(8, 0))},
                  {"nectexto", "textos/o.txt"}, {"neccolocacruz", 1}, {"Missa7data", QDateTime(QDate(2026, 12, 15), QTime(9, 0))},
                  {"Missa7Local", QString::fromUtf8("Igreja de São Vítor ")}});
        // The name holds a script, bold markup and quotes, all of which the page must show as
        // plain text.
        processo({{"Código", "D 2#"}, {"Nome", "<script>document.title='x'</script><b>Ana</b> \"A\" "},
                  {"Dóbito", QDateTime(QDate(2026, 12, 8), QTime(8, 0))}, {"Missa7data", QDateTime(QDate(2026, 12, 14), QTime(9, 0))}});
        processo({{"Código", "3"}, {"Nome", QString::fromUtf8("Zoë 😀 Ŵ ")}, {"Dóbito", QDateTime(QDate(2026, 12, 7), QTime(8, 0))},
                  {"Missa7data", QDateTime(QDate(2026, 12, 13), QTime(9, 0))}});
        AbreBasesDados(1);
        nomesPaginas();
    }
    ~Navegador() override
    {
        // The QPointer is null if the window is already gone, and deleting null does nothing.
        delete janela;
        if (auto *b = Janelas::existente(FrmBrowser::NomeJanela))
            delete b;
        Janelas::esquecerTodas();
        setRelogio(nullptr);
    }
    // Opens the named window and clicks Visualizar, Gerar and GeSair; if a browser is already open
    // it is returned as it is, otherwise Prévisualizar opens one.
    FrmBrowser *gerarEVer(const char *nome)
    {
        janela = qobject_cast<PubliNet *>(Janelas::obter(QString::fromUtf8(nome)));
        janela->show();
        QTest::mouseClick(janela->findChild<QPushButton *>("Visualizar"), Qt::LeftButton);
        QTest::mouseClick(janela->findChild<QPushButton *>("Gerar"), Qt::LeftButton);
        QTest::mouseClick(janela->findChild<QPushButton *>("GeSair"), Qt::LeftButton);
        auto *b = qobject_cast<FrmBrowser *>(Janelas::existente(FrmBrowser::NomeJanela));
        if (b)
            return b;
        QTest::mouseClick(janela->findChild<QPushButton *>("Prévisualizar"), Qt::LeftButton);
        return qobject_cast<FrmBrowser *>(Janelas::existente(FrmBrowser::NomeJanela));
    }
    // Waits up to 30 s for carregada and returns its first argument, the load's success flag.
    static bool esperar(FrmBrowser *b)
    {
        QSignalSpy carregada(b, &FrmBrowser::carregada);
        return carregada.wait(30000) && carregada.first().first().toBool();
    }
    // Blocks on a local event loop until the script's callback arrives, or for 10 s at most; on
    // timeout the result is an invalid QVariant.
    static QVariant js(FrmBrowser *b, const QString &codigo)
    {
        QVariant r;
        QEventLoop ciclo;
        b->navegador()->page()->runJavaScript(codigo, [&](const QVariant &v) {
            r = v;
            ciclo.quit();
        });
        QTimer::singleShot(10000, &ciclo, &QEventLoop::quit);
        ciclo.exec();
        return r;
    }
};

TEST_F(Navegador, generatedPageLoads_blocksPicturesAccentsAndMarkupAsText)
{
    FrmBrowser *b = gerarEVer("PubliNet");
    ASSERT_NE(b, nullptr);
    // The caption reads "A carregar..." until the page has loaded.
    EXPECT_EQ(b->windowTitle(), "A carregar...");
    ASSERT_TRUE(esperar(b));
    EXPECT_EQ(b->windowTitle(), "Necrologia");
    // After one generated page, the address list holds only that page.
    EXPECT_EQ(b->findChild<QComboBox *>("cboAddress")->count(), 1);
    EXPECT_EQ(QDir(b->findChild<QComboBox *>("cboAddress")->currentText()), QDir(ficheiro("web/Necrologia.html")));
    EXPECT_EQ(js(b, "document.querySelectorAll('table.aviso').length").toInt(), 3);
    // Every picture resolves: the photos (one converted, one under an address to encode), the
    // cross, the blank cross, the lace and the picture of a missing photo.
    const QVariantList imagens =
        js(b, "Array.from(document.images).map(i => i.getAttribute('src') + '=' + (i.complete && i.naturalWidth > 0))").toList();
    EXPECT_EQ(imagens.size(), 3 * 3); // the photo, the cross and the lace of each block
    for (const QVariant &i : imagens)
        EXPECT_TRUE(i.toString().endsWith("=true")) << i.toString().toStdString();
    const QString texto = js(b, "document.body.innerText").toString();
    // Age 95: born 2 February 1931 and died 9 December 2026, after that year's birthday.
    EXPECT_TRUE(texto.contains(QString::fromUtf8("João da Conceição Simões - (95 anos)"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromUtf8("Paz à sua alma")));
    EXPECT_TRUE(texto.contains(QString::fromUtf8("Zoë 😀 Ŵ")));
    // The name's markup shows up in innerText, so it reached the page as text, not as elements.
    EXPECT_TRUE(texto.contains("<script>document.title='x'</script><b>Ana</b> \"A\""));
    // No script element and no nested bold: the stored name added no markup.
    EXPECT_EQ(js(b, "document.scripts.length").toInt(), 0);
    EXPECT_EQ(js(b, "document.querySelectorAll('b b').length").toInt(), 0);
    // The caption is unchanged, so the name's script never ran.
    EXPECT_EQ(b->windowTitle(), "Necrologia");
}

TEST_F(Navegador, anOpenBrowserShowsTheNextPage_typedAddressesAreNotListed)
{
    FrmBrowser *b = gerarEVer("PubliNet");
    ASSERT_TRUE(esperar(b));
    janela->close();
    // The mass page: its generation shows it in the browser already open.
    QSignalSpy carregada(b, &FrmBrowser::carregada);
    // The second generation must reuse the open browser instead of creating one.
    ASSERT_EQ(gerarEVer("PubliNetMissas"), b);
    ASSERT_TRUE(carregada.wait(30000));
    EXPECT_EQ(b->windowTitle(), "Missas");
    EXPECT_EQ(js(b, "document.querySelectorAll('table.missa').length").toInt(), 3);
    EXPECT_TRUE(js(b, "document.body.innerText").toString().contains(QString::fromUtf8("Local: Igreja de São Vítor")));
    // Another path typed and Enter: that page, the list still holding the first address.
    escrever("web/outra.html", "<html><head><title>Outra</title></head><body>x</body></html>");
    auto *endereco = b->findChild<QComboBox *>("cboAddress");
    endereco->setCurrentText(ficheiro("web/outra.html"));
    // Enter loads the typed page, but the count staying at 1 shows that typed addresses are not
    // added to the list.
    QTest::keyClick(endereco, Qt::Key_Return);
    ASSERT_TRUE(esperar(b));
    EXPECT_EQ(b->windowTitle(), "Outra");
    EXPECT_EQ(endereco->count(), 1);
}

TEST_F(Navegador, screenshots)
{
    const QString pastaImagens = QString::fromLocal8Bit(qgetenv("FUNERARIAS_SHOTS"));
    // Screenshots are taken only when a folder is named in FUNERARIAS_SHOTS.
    if (pastaImagens.isEmpty())
        GTEST_SKIP() << "FUNERARIAS_SHOTS not set";
    QDir().mkpath(pastaImagens);
    for (const char *nome : {"PubliNet", "PubliNetMissas"}) {
        auto *j = qobject_cast<PubliNet *>(Janelas::obter(QString::fromUtf8(nome)));
        j->show();
        QTest::mouseClick(j->findChild<QPushButton *>("Visualizar"), Qt::LeftButton);
        EXPECT_TRUE(j->grab().save(pastaImagens + "/" + QString::fromUtf8(nome).toLower() + ".png"));
        if (QString::fromUtf8(nome) == "PubliNet") {
            QTest::mouseClick(j->findChild<QPushButton *>("Gerar"), Qt::LeftButton);
            EXPECT_TRUE(j->grab().save(pastaImagens + "/publinet_gerar.png"));
            QTest::mouseClick(j->findChild<QPushButton *>("GeSair"), Qt::LeftButton);
            QTest::mouseClick(j->findChild<QPushButton *>("Prévisualizar"), Qt::LeftButton);
            auto *b = qobject_cast<FrmBrowser *>(Janelas::existente(FrmBrowser::NomeJanela));
            ASSERT_TRUE(esperar(b));
            b->resize(820, 640);
            QTest::qWait(1500); // the engine paints after loading
            EXPECT_TRUE(b->grab().save(pastaImagens + "/frmbrowser.png"));
        }
        // Each window is deleted before the next one is opened.
        delete j;
    }
}

} // namespace
