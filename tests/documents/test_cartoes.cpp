// Memorial-card outsides and calendar cards through the recording printer page.
#include "documents/calendarios.h"
#include "documents/pagelas.h"
#include "platform/cp1252.h"
#include "platform/printerrecorderpage.h"
#include "support/pastaprograma.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using Tipo = PrinterRecorderPage::Registo::Tipo;

// Returns the recorded entries of one kind, in recording order.
std::vector<PrinterRecorderPage::Registo> doTipo(const PrinterRecorderPage &p, Tipo t)
{
    std::vector<PrinterRecorderPage::Registo> r;
    for (const auto &x : p.registos())
        if (x.tipo == t)
            r.push_back(x);
    return r;
}

// A flat dark-green 80x50 picture used as the card background.
QImage fundo()
{
    QImage img(80, 50, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    return img;
}

// A cancelled or empty answer gives no copies.
TEST(Pagelas, copiesAsked_emptyOrCancelNone_noNumberOne_roundedToEven)
{
    EXPECT_EQ(Pagelas::copiasPedidas(std::nullopt), std::nullopt);
    EXPECT_EQ(Pagelas::copiasPedidas(QString()), std::nullopt);
    const struct {
        const char *resposta;
        int copias;
    } casos[] = {{"abc", 1}, {"2x", 1}, {"3", 3}, {"2.5", 2}, {"3.5", 4}, {"2,5", 2}, {" 4 ", 4}, {"0", 0}, {"-2", -2}};
    for (const auto &c : casos)
        EXPECT_EQ(Pagelas::copiasPedidas(QString::fromUtf8(c.resposta)), c.copias) << c.resposta;
    // An answer of 40000 throws ErroCopias instead of returning a count.
    EXPECT_THROW(Pagelas::copiasPedidas(QStringLiteral("40000")), Pagelas::ErroCopias);
}

// A5 starts one single-page job per copy. Each page holds two full-width card images, 8035 high,
// at y 0 and 8450.
TEST(Pagelas, a5_oneJobPerCopy_twoCardsASheet_nameWithAWhiteEdge)
{
    PrinterRecorderPage p;
    Pagelas::imprimirExterior(p, FormatoPagela::A5, 3, fundo(), QStringLiteral("Agência Sol"));
    EXPECT_EQ(p.trabalhosTerminados(), 3);
    for (int t = 1; t <= 3; ++t) {
        EXPECT_EQ(p.paginas(t), 1);
        std::vector<QRectF> imagens;
        std::vector<std::tuple<QPointF, CorRGB>> textos;
        for (const auto &r : p.daPagina(1, t)) {
            if (r.tipo == Tipo::Imagem)
                imagens.push_back(r.rect);
            if (r.tipo == Tipo::Texto) {
                textos.emplace_back(r.posicao, r.cor);
                EXPECT_EQ(r.texto, "Agência Sol");
                EXPECT_EQ(r.fontName, "Arial");
                EXPECT_EQ(r.fontSize, 10);
                EXPECT_TRUE(r.fontBold);
            }
        }
        const double w = p.Width();
        EXPECT_EQ(imagens, (std::vector<QRectF>{QRectF(0, 0, w, 8035), QRectF(0, 8450, w, 8035)}));
        // Each card's name is drawn twice: white first, then black 15 units right and down,
        // leaving a white edge. The second card's text is 8400 lower (15700 − 7300).
        EXPECT_EQ(textos, (std::vector<std::tuple<QPointF, CorRGB>>{{{800, 7300}, RGB(255, 255, 255)},
                                                                     {{815, 7315}, 0},
                                                                     {{800, 15700}, RGB(255, 255, 255)},
                                                                     {{815, 15715}, 0}}));
    }
}

TEST(Pagelas, a6PortraitJobs_pvcOneJobOfPages_noCopiesNoJob_noPictureStillLettered)
{
    PrinterRecorderPage a6;
    // The printer is left in landscape, but the A6 job still starts in portrait.
    a6.setOrientation(PrinterPage::Paisagem);
    // With a null picture, no image is drawn, yet the name is still lettered, at size 8 on A6.
    Pagelas::imprimirExterior(a6, FormatoPagela::A6, 2, QImage(), QStringLiteral("Agência Sol"));
    EXPECT_EQ(a6.trabalhosTerminados(), 2);
    EXPECT_TRUE(doTipo(a6, Tipo::Imagem).empty());
    const auto textos = a6.textos(1, 2);
    ASSERT_EQ(textos.size(), 2u);
    EXPECT_EQ(textos[0].posicao, QPointF(410, 5500));
    EXPECT_EQ(textos[1].posicao, QPointF(425, 5515));
    EXPECT_EQ(textos[1].fontSize, 8);
    EXPECT_EQ(doTipo(a6, Tipo::InicioTrabalho)[0].orientacao, PrinterPage::Retrato);

    PrinterRecorderPage pvc;
    // PVC prints all copies as pages of one landscape job. Each image sits at x −100, 5000x3200,
    // so it starts 100 units left of the page.
    Pagelas::imprimirExterior(pvc, FormatoPagela::PVC, 3, fundo(), QStringLiteral("Agência Sol"));
    EXPECT_EQ(pvc.trabalhosTerminados(), 1);
    EXPECT_EQ(pvc.paginas(1), 3);
    EXPECT_EQ(doTipo(pvc, Tipo::InicioTrabalho)[0].orientacao, PrinterPage::Paisagem);
    for (const auto &r : doTipo(pvc, Tipo::Imagem))
        EXPECT_EQ(r.rect, QRectF(-100, 0, 5000, 3200));
    EXPECT_EQ(doTipo(pvc, Tipo::Imagem).size(), 3u);

    // Zero copies start no job in any format.
    for (FormatoPagela f : {FormatoPagela::A5, FormatoPagela::A6, FormatoPagela::PVC}) {
        PrinterRecorderPage nada;
        Pagelas::imprimirExterior(nada, f, 0, fundo(), QStringLiteral("x"));
        EXPECT_EQ(nada.trabalhos(), 0);
    }
}

struct CartoesJanela : ::testing::Test {
    PastaPrograma pasta;
    PrinterRecorderPage impressora;
    CartoesJanela()
    {
        // The agency name is padded to 40 characters, and the printed text must equal it
        // unchanged.
        programa().NomeFunerária = QStringLiteral("Agência Sol").leftJustified(40);
        // The printer factory returns this fixture's recorder. The destructor resets it to an
        // empty function so that later tests do not reach a destroyed recorder.
        Pagelas::setImpressora([this] { return &impressora; });
    }
    ~CartoesJanela() override { Pagelas::setImpressora({}); }
};

TEST_F(CartoesJanela, memorialCard_asksTheCopies_cancelPrintsNothing)
{
    // The copies prompt shows the configured CópiasPagela as its starting value, and the answer
    // "2" gives two finished jobs.
    dadosConfig().CópiasPagela = 2;
    pasta.dialogos.responderTexto(QStringLiteral("2"));
    Pagelas::ImprimeExteriorPagela(FormatoPagela::A6);
    ASSERT_EQ(pasta.dialogos.registos().size(), 1u);
    EXPECT_EQ(pasta.dialogos.registos()[0].texto.texto, "Número de cópias:");
    EXPECT_EQ(pasta.dialogos.registos()[0].texto.titulo, "Impressão de cópias");
    EXPECT_EQ(pasta.dialogos.registos()[0].texto.valorInicial, "2");
    EXPECT_EQ(impressora.trabalhosTerminados(), 2);
    EXPECT_EQ(impressora.textos(1)[0].texto, programa().NomeFunerária);

    // After a cancel, the job count stays at 2.
    pasta.dialogos.responderCancelar();
    Pagelas::ImprimeExteriorPagela(FormatoPagela::A5);
    EXPECT_EQ(impressora.trabalhos(), 2);
}

TEST(CalendarioTexto, savedTextComesBackUnchanged_inWindows1252_absentFileIsNone)
{
    QTemporaryDir d;
    // An absent calendario.ini reads as no text.
    EXPECT_EQ(Calendario::lerTexto(d.path()), std::nullopt);
    const QString texto = QStringLiteral("Agência \"Sol\", Lda.  ");
    ASSERT_TRUE(Calendario::gravarTexto(d.path(), texto));
    QFile f(d.filePath("calendario.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file holds the text in Windows-1252 followed by CRLF, and it reads back with its quotes
    // and trailing spaces intact.
    EXPECT_EQ(f.readAll(), Cp1252::codifica(texto) + "\r\n");
    EXPECT_EQ(Calendario::lerTexto(d.path()), texto);
    QString erro;
    // Saving into a folder that does not exist fails and fills the error text.
    EXPECT_FALSE(Calendario::gravarTexto(d.filePath("falta"), texto, &erro));
    EXPECT_FALSE(erro.isEmpty());
}

TEST_F(CartoesJanela, calendar_firstUseShowsTheAgency_printsOneCardAPage)
{
    QFile::copy(FUNERARIAS_SOURCE_DIR "/data/calendarios/PVC calendario 2011.jpg", pasta.ficheiro("PVC calendario 2011.jpg"));
    QFile::copy(FUNERARIAS_SOURCE_DIR "/data/calendarios/PVC calendario 2012.jpg", pasta.ficheiro("PVC calendario 2012.jpg"));
    Calendarios janela;
    auto *texto = janela.findChild<QLineEdit *>("TextoFundo");
    EXPECT_EQ(texto->text(), programa().NomeFunerária);
    // On first use, the field shows the agency name and the first year's picture is loaded. The
    // radio button for the second year is disabled.
    EXPECT_EQ(janela.imagem().size(), QSize(1001, 583));
    EXPECT_FALSE(janela.findChild<QRadioButton *>("Ano(2)")->isEnabled());
    janela.findChild<QPushButton *>("Gravar2")->click();
    EXPECT_EQ(Calendario::lerTexto(pasta.dir.path()), programa().NomeFunerária);

    janela.findChild<QLineEdit *>("Ncópias")->setText("3");
    janela.findChild<QPushButton *>("Imprimir")->click();
    EXPECT_EQ(impressora.trabalhosTerminados(), 1);
    EXPECT_EQ(impressora.paginas(1), 3);
    // Three copies print as three pages of one landscape job. On each page, the last text drawn is
    // the name, at (435, 2835) in size 6.
    EXPECT_EQ(doTipo(impressora, Tipo::InicioTrabalho)[0].orientacao, PrinterPage::Paisagem);
    for (int pag = 1; pag <= 3; ++pag) {
        const auto textos = impressora.textos(pag);
        ASSERT_FALSE(textos.empty());
        EXPECT_EQ(textos.back().texto, programa().NomeFunerária);
        EXPECT_EQ(textos.back().posicao, QPointF(435, 2835));
        EXPECT_EQ(textos.back().fontSize, 6);
    }
    for (const auto &r : doTipo(impressora, Tipo::Imagem))
        EXPECT_EQ(r.rect, QRectF(-100, -50, 5000, 3200));

    impressora.limpar();
    janela.findChild<QCheckBox *>("Imp_Texto")->setChecked(false);
    // A non-numeric copy count shows an error message and records nothing at all.
    janela.findChild<QLineEdit *>("Ncópias")->setText("x");
    janela.findChild<QPushButton *>("Imprimir")->click();
    EXPECT_EQ(pasta.dialogos.mensagens().back().texto, "Erro impressão de Calendários em PVC nº: 13");
    EXPECT_TRUE(impressora.registos().empty());
    janela.findChild<QLineEdit *>("Ncópias")->setText("2");
    janela.findChild<QPushButton *>("Imprimir")->click();
    // With text printing off, the only text recorded is the blank that starts the job.
    EXPECT_EQ(doTipo(impressora, Tipo::Texto).size(), 1u); // only the blank that starts the job
}

TEST_F(CartoesJanela, calendar_missingYearPictureIsTold_savedTextIsShown)
{
    // Text saved beforehand replaces the agency name in the field.
    ASSERT_TRUE(Calendario::gravarTexto(pasta.dir.path(), QStringLiteral("Funerária, \"Paz\"")));
    Calendarios janela;
    EXPECT_EQ(janela.findChild<QLineEdit *>("TextoFundo")->text(), "Funerária, \"Paz\"");
    // No year pictures were copied in this test, so choosing year index 1 gives exactly one
    // message.
    janela.escolherAno(1);
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
    EXPECT_TRUE(pasta.dialogos.mensagens()[0].texto.startsWith("Não foi encontrado o calendário do ano"));
}

} // namespace
