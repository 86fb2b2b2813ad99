// The printer page: the rules printouts rely on (the ";" rule, Line forms, jobs and pages,
// orientation), the same placement on the recorder and on a real PDF read back with pdftotext,
// and the built-in "PDF" printer's files.
#include "platform/printerpdfpage.h"
#include "platform/printerrecorderpage.h"
#include "support/leitorpdf.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Registo = PrinterRecorderPage::Registo;
using Tipo = Registo::Tipo;
using Linha = PrinterPage::Linha;

namespace {

// Names of the .pdf files directly in the folder, sorted by name.
QStringList pdfsEm(const QString &pasta)
{
    return QDir(pasta).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

// Page sizes in points as pdfinfo reports them, one per page.
QStringList tamanhosPaginas(const QString &ficheiro)
{
    // Runs pdfinfo on pages 1 to 99 and keeps the first three words after "size:" on each "Page"
    // line, such as "595 x 842". If pdfinfo gives no output, the list is empty.
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                        QStringLiteral("99"), ficheiro});
    p.waitForFinished(30000);
    QStringList tamanhos;
    const QStringList linhas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &l : linhas)
        if (l.startsWith(QLatin1String("Page")) && l.contains(QLatin1String("size:")))
            tamanhos << l.section(QStringLiteral("size:"), 1).simplified().section(QLatin1Char(' '), 0, 2);
    return tamanhos;
}

// A small two-page printout, in the manner of the card and listing printouts.
void desenharAmostra(PrinterPage &p)
{
    // The same calls run on the recorder and on the PDF page, so the recorded positions can be
    // compared with what the PDF holds.
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(12);
    p.setDrawWidth(5);
    p.setCurrentX(1000);
    p.setCurrentY(600);
    p.Print({"Nome:", " ", "Silva", " "}, Linha::Continua);
    p.setFontBold(true);
    p.Print({"Fim"});
    p.Print({"Página", 7});
    // This box is checked pixel by pixel in the PDF test.
    p.Line(PrinterPage::ComInicio | PrinterPage::Caixa, 8300, 230, 9700, 540);
    p.setFontSize(9);
    p.setCurrentX(8500);
    p.setCurrentY(275);
    p.Print({"Doc"});
    p.NewPage();
    p.setFontBold(false);
    p.setFontName(QStringLiteral("Times New Roman"));
    p.setCurrentX(3000);
    p.setCurrentY(5000);
    p.Print({"Segunda", " ", "página"});
    p.EndDoc();
}

} // namespace

TEST(PrintItem, writesNumbersWithBlanksAndDatesShort)
{
    struct Caso { PrintItem item; QString esperado; };
    // Numbers get a blank before and after, a negative number's minus takes the place of the
    // leading blank, and decimals use a comma. Dates print as dd-MM-yyyy, a date-time at midnight
    // prints as the date alone, and a null QVariant prints nothing.
    const Caso casos[] = {
        {PrintItem("texto ;"), QStringLiteral("texto ;")},
        {PrintItem(7), QStringLiteral(" 7 ")},
        {PrintItem(qint64(1234567)), QStringLiteral(" 1234567 ")},
        {PrintItem(-3), QStringLiteral("-3 ")},
        {PrintItem(2.5), QStringLiteral(" 2,5 ")},
        {PrintItem(QDate(2024, 3, 5)), QStringLiteral("05-03-2024")},
        {PrintItem(long(12)), QStringLiteral(" 12 ")},
        {PrintItem(QVariant()), QString()},
        {PrintItem(QVariant(QStringLiteral("Conceição"))), QStringLiteral("Conceição")},
        {PrintItem(QVariant(42)), QStringLiteral(" 42 ")},
        {PrintItem(QVariant(QDate(1950, 12, 31))), QStringLiteral("31-12-1950")},
        {PrintItem(QVariant(QDateTime(QDate(1950, 12, 31), QTime(0, 0)))), QStringLiteral("31-12-1950")},
        {PrintItem(QVariant(QDateTime(QDate(1950, 12, 31), QTime(9, 5)))), QStringLiteral("31-12-1950 09:05:00")},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(c.item.texto(), c.esperado);
}

TEST(PrinterColours, qbColorAndRgbUseRedInTheLowByte)
{
    // RGB keeps red in the low byte, so RGB(4, 0, 0) is just 4, and corQt reads 0x0000FF as red.
    EXPECT_EQ(QBColor(0), RGB(0, 0, 0));
    EXPECT_EQ(QBColor(7), RGB(192, 192, 192));
    EXPECT_EQ(QBColor(8), RGB(128, 128, 128));
    EXPECT_EQ(QBColor(15), RGB(255, 255, 255));
    EXPECT_EQ(QBColor(4), RGB(128, 0, 0));
    EXPECT_EQ(QBColor(12), RGB(255, 0, 0));
    EXPECT_EQ(QBColor(9), RGB(0, 0, 255));
    EXPECT_EQ(RGB(4, 0, 0), 4u); // the listing's "colour 4" box is a near-black red
    EXPECT_EQ(corQt(0x0000FF), QColor(255, 0, 0));
}

TEST(PrinterFonts, windowsFacesResolveToMetricCompatibleOnes)
{
    PrinterRecorderPage p;
    p.setFontName(QStringLiteral("Arial"));
    // QFontInfo reports the face actually resolved, so these checks depend on the Liberation fonts
    // being installed.
    EXPECT_EQ(QFontInfo(p.fonte()).family(), QStringLiteral("Liberation Sans"));
    p.setFontName(QStringLiteral("Times New Roman"));
    EXPECT_EQ(QFontInfo(p.fonte()).family(), QStringLiteral("Liberation Serif"));

    // Arial 12 pt: a line is about 1.15 em; bold is wider.
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(12);
    // 12 pt is 240 twips, and 240 * 1.15 = 276.
    EXPECT_NEAR(p.TextHeight(), 276, 6);
    const double normal = p.TextWidth(QStringLiteral("Dados do Falecido"));
    p.setFontBold(true);
    EXPECT_GT(p.TextWidth(QStringLiteral("Dados do Falecido")), normal);
    p.setFontSize(24);
    EXPECT_NEAR(p.TextWidth(QStringLiteral("Dados do Falecido")), 2 * normal, 2 * normal * 0.15);
}

TEST(PrinterPrint, semicolonKeepsThePenAfterTheTextAndTheLastItemEndsTheLine)
{
    PrinterRecorderPage p;
    p.setFontSize(10);
    p.setCurrentX(500);
    p.setCurrentY(1000);
    // Measured in the font then in force, to predict where each item lands.
    const double largura = p.TextWidth(QStringLiteral("Nome: "));
    const double altura = p.TextHeight();

    // With Continua the second item starts where the first ends, at 500 plus the width of "Nome:
    // ", and the pen stays after "Silva" on the same line.
    p.Print({"Nome: ", "Silva"}, Linha::Continua);
    const auto t = p.textos(1);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].posicao, QPointF(500, 1000));
    EXPECT_DOUBLE_EQ(t[1].posicao.x(), 500 + largura);
    EXPECT_DOUBLE_EQ(t[1].posicao.y(), 1000);
    EXPECT_DOUBLE_EQ(p.CurrentX(), 500 + largura + p.TextWidth(QStringLiteral("Silva")));
    EXPECT_DOUBLE_EQ(p.CurrentY(), 1000);

    // Without Continua the item still starts at the pen, then the line ends: X goes back to 0 and
    // Y moves down one size-10 TextHeight.
    p.Print({"!"});
    EXPECT_DOUBLE_EQ(p.textos(1).back().posicao.x(), 500 + largura + p.TextWidth(QStringLiteral("Silva")));
    EXPECT_EQ(p.CurrentX(), 0);
    EXPECT_DOUBLE_EQ(p.CurrentY(), 1000 + altura);

    // No items: the line ends and nothing is drawn; the line is one of the font then in force.
    p.setFontSize(20);
    p.Print();
    // Y moves down by the size-20 height, and the count stays at 3: the two items plus "!".
    EXPECT_DOUBLE_EQ(p.CurrentY(), 1000 + altura + p.TextHeight());
    EXPECT_EQ(p.textos(1).size(), 3u);

    // The record carries what a printout set.
    p.setFontBold(true);
    p.setForeColor(QBColor(15));
    p.setFontTransparent(false);
    p.Print({"Título"});
    const Registo &r = p.textos(1).back();
    EXPECT_EQ(r.fontName, QStringLiteral("Arial"));
    EXPECT_EQ(r.fontSize, 20);
    EXPECT_TRUE(r.fontBold);
    EXPECT_FALSE(r.transparente);
    // QBColor(15), white, is recorded as 0xFFFFFF.
    EXPECT_EQ(r.cor, 0xFFFFFFu);
}

TEST(PrinterLine, eachFormDrawsItsShapeAndLeavesThePenAtTheEndPoint)
{
    // Each case gives the flags, the points and the colour passed, then the shape, start, end and
    // colour expected. With 8, the line runs from the pen at (1000,2000) to (1000+11906, 2000).
    // With 20 the gray passed is ignored in favour of ForeColor; with 22 the gray is used. In the
    // last case, (1000+10, 2000+20) = (1010,2020) is the start and (1010+30, 2020+40) =
    // (1040,2060) is the end.
    struct Caso {
        int flags;
        double x1, y1, x2, y2;
        CorRGB cor;
        Tipo tipo;
        QPointF inicio, fim;
        CorRGB corEsperada;
    };
    const CorRGB tinta = QBColor(4);
    const CorRGB cinza = QBColor(8);
    // The pen stands at (1000, 2000) and ForeColor is tinta before each form.
    const Caso casos[] = {
        {8, 0, 0, 11906, 0, 0, Tipo::Linha, {1000, 2000}, {12906, 2000}, tinta},
        {6, 100, 200, 300, 400, cinza, Tipo::Linha, {100, 200}, {300, 400}, cinza},
        {20, 8300, 230, 9700, 540, cinza, Tipo::Caixa, {8300, 230}, {9700, 540}, tinta},
        {22, 8300, 230, 9700, 540, cinza, Tipo::Caixa, {8300, 230}, {9700, 540}, cinza},
        {38, 0, 100, 500, 300, cinza, Tipo::CaixaCheia, {0, 100}, {500, 300}, cinza},
        {1 | 8, 10, 20, 30, 40, 0, Tipo::Linha, {1010, 2020}, {1040, 2060}, tinta},
    };
    // A fresh page for each case, so only the job's start and the shape are recorded.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.flags);
        PrinterRecorderPage p;
        p.setForeColor(tinta);
        p.setCurrentX(1000);
        p.setCurrentY(2000);
        p.Line(c.flags, c.x1, c.y1, c.x2, c.y2, c.cor);
        ASSERT_EQ(p.registos().size(), 2u); // the job's start, then the shape
        const Registo &r = p.registos().back();
        EXPECT_EQ(r.tipo, c.tipo);
        EXPECT_EQ(r.posicao, c.inicio);
        EXPECT_EQ(r.fim, c.fim);
        EXPECT_EQ(r.cor, c.corEsperada);
        EXPECT_EQ(r.preenchida, c.tipo == Tipo::CaixaCheia);
        EXPECT_EQ(QPointF(p.CurrentX(), p.CurrentY()), c.fim);
    }
}

TEST(PrinterJobs, outputOpensTheJobAndNewPageBeforeEndDocAddsNoPage)
{
    PrinterRecorderPage p;
    // EndDoc and NewPage with nothing printed neither open nor count a job.
    p.EndDoc(); // nothing printed: no job
    p.NewPage();
    EXPECT_EQ(p.trabalhos(), 0);

    p.setFontBold(true);
    p.setForeColor(QBColor(8));
    p.Print(); // an empty line opens the job
    EXPECT_EQ(p.trabalhos(), 1);
    EXPECT_EQ(p.Page(), 1);
    p.Print({"um"});
    p.NewPage();
    // NewPage puts the pen back at the top left.
    EXPECT_EQ(QPointF(p.CurrentX(), p.CurrentY()), QPointF(0, 0));
    p.EndDoc();
    // The NewPage just before EndDoc added no page, so job 1 has a single page.
    EXPECT_EQ(p.paginas(1), 1);
    EXPECT_EQ(p.trabalhosTerminados(), 1);
    EXPECT_FALSE(p.trabalhoAberto());

    // Two NewPage leave a blank page; the state set before the EndDoc holds in the next job.
    p.setCurrentX(400);
    // The X set between jobs applies to the first text of job 2, which is checked below.
    p.Print({"dois"});
    EXPECT_EQ(p.trabalhos(), 2);
    p.NewPage();
    // Page 2 stays blank, and "três" goes at (0,0) on page 3, keeping the bold and gray set back
    // in job 1.
    p.NewPage();
    p.Print({"três"});
    EXPECT_EQ(p.Page(), 3);
    p.EndDoc();
    EXPECT_EQ(p.paginas(2), 3);
    EXPECT_TRUE(p.textos(2, 2).empty());
    const auto tres = p.textos(3, 2);
    ASSERT_EQ(tres.size(), 1u);
    EXPECT_EQ(tres[0].posicao, QPointF(0, 0));
    EXPECT_TRUE(tres[0].fontBold);
    EXPECT_EQ(tres[0].cor, QBColor(8));
    EXPECT_EQ(p.textos(1, 2).front().posicao.x(), 400);

    // A picture: an empty one paints nothing; a drawing gets its rectangle.
    p.PaintPicture(QImage(), 0, 0, 100, 100);
    EXPECT_EQ(p.trabalhos(), 2);
    QImage foto(20, 30, QImage::Format_RGB32);
    foto.fill(Qt::red);
    // This opens job 3, whose page 1 then holds the job's start, this picture and the drawing.
    p.PaintPicture(foto, 1000, 590, 1550, 1520);
    bool chamado = false;
    // The callback runs at once and receives the rectangle unchanged, in the recorder's own units.
    p.desenhar(QRectF(80, 1800, 2000, 1200), [&](QPainter &, const QRectF &r) {
        chamado = true;
        EXPECT_EQ(r, QRectF(80, 1800, 2000, 1200));
    });
    EXPECT_TRUE(chamado);
    const auto pagina = p.daPagina(1, 3);
    ASSERT_EQ(pagina.size(), 3u);
    EXPECT_EQ(pagina[1].tipo, Tipo::Imagem);
    EXPECT_EQ(pagina[1].rect, QRectF(1000, 590, 1550, 1520));
    EXPECT_EQ(pagina[1].tamanhoImagem, QSize(20, 30));
    EXPECT_EQ(pagina[2].tipo, Tipo::Desenho);
}

TEST(PrinterOrientation, keptBetweenJobsAndAppliedFromTheNextPage)
{
    PrinterRecorderPage p;
    // Orientation 1 is 11906 by 16838 twips; 2 swaps the two sides.
    EXPECT_EQ(p.Orientation(), 1);
    EXPECT_EQ(p.Width(), 11906);
    EXPECT_EQ(p.Height(), 16838);
    p.setOrientation(2);
    EXPECT_EQ(p.Width(), 16838);
    EXPECT_EQ(p.Height(), 11906);
    p.setOrientation(3); // not an orientation: ignored
    EXPECT_EQ(p.Orientation(), 2);

    p.Print({"a"});
    p.EndDoc();
    p.Print({"b"});
    // Jobs 1 and 2 both start in orientation 2, and this change shows only at the NewPage below,
    // so the records read 2, 2, 1.
    p.setOrientation(1); // the page under way keeps its orientation
    p.NewPage();
    p.Print({"c"});
    p.EndDoc();
    std::vector<int> orientacoes;
    for (const Registo &r : p.registos())
        if (r.tipo == Tipo::InicioTrabalho || r.tipo == Tipo::NovaPagina)
            orientacoes.push_back(r.orientacao);
    EXPECT_EQ(orientacoes, (std::vector<int>{2, 2, 1}));
}

class PrinterPdf : public testing::Test {
protected:
    QTemporaryDir pasta;
};

TEST_F(PrinterPdf, pdfHoldsTheRecordedTextsAtTheRecordedPlaces)
{
    ASSERT_TRUE(pasta.isValid());
    PrinterRecorderPage gravador;
    desenharAmostra(gravador);
    // Runs after the recorder and writes into the print folder under the temporary folder.
    PrinterPdfPage pdf(pasta.path());
    desenharAmostra(pdf);

    ASSERT_EQ(pdf.ficheiros().size(), 1u);
    const LeitorPdf lido = LeitorPdf::ler(pdf.ultimoFicheiro());
    ASSERT_TRUE(lido.erro.isEmpty()) << lido.erro.toStdString();
    ASSERT_EQ(lido.paginas.size(), 2u);
    ASSERT_EQ(gravador.paginas(1), 2);
    // The PDF gives its page in whole points.
    EXPECT_NEAR(lido.paginas[0].tamanho.width(), pdf.Width(), 20);
    EXPECT_NEAR(lido.paginas[0].tamanho.height(), pdf.Height(), 20);

    // Each recorded text without blanks is a word of its page, where it was recorded: the box
    // pdftotext gives starts at the pen and is as wide as TextWidth.
    for (int pagina = 1; pagina <= 2; ++pagina) {
        const PaginaPdf &lida = lido.paginas[std::size_t(pagina - 1)];
        int comparados = 0;
        for (const Registo &r : gravador.textos(pagina)) {
            // A text with blanks would not come back from pdftotext as a single word, so only
            // single words are matched.
            if (r.texto.contains(QLatin1Char(' ')))
                continue;
            SCOPED_TRACE(r.texto.toStdString());
            const auto achadas = lida.procurar(r.texto);
            // Exactly one match is required, so the position being compared is never ambiguous.
            ASSERT_EQ(achadas.size(), 1u) << lida.textoTodo().toStdString();
            const QRectF caixa = achadas[0].caixa;
            EXPECT_NEAR(caixa.left(), r.posicao.x(), 3);
            EXPECT_NEAR(caixa.top(), r.posicao.y(), 3);
            EXPECT_NEAR(caixa.width(), r.rect.width(), 3);
            ++comparados;
        }
        // At least two words per page, so the loop cannot pass by skipping every text.
        EXPECT_GE(comparados, 2);
    }
    // The box is where it was recorded: its edges dark, its inside blank (a pixel = 5 twips).
    const QString imagem = pasta.filePath(QStringLiteral("pagina"));
    // At 288 dpi one pixel is 1440/288 = 5 twips, which is why tinta divides by 5. Only page 1 is
    // rendered, in gray.
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-r"), QStringLiteral("288"), QStringLiteral("-gray"),
                                 QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                 QStringLiteral("1"), pdf.ultimoFicheiro(), imagem}),
              0);
    const QImage pagina1(imagem + QStringLiteral("-1.pgm"));
    ASSERT_FALSE(pagina1.isNull());
    auto tinta = [&](double x, double y) { return qGray(pagina1.pixel(int(x / 5), int(y / 5))) < 128; };
    // All four edges of the box from (8300,230) to (9700,540) are dark; a point inside it and one
    // 30 twips above it are blank.
    EXPECT_TRUE(tinta(9000, 230));
    EXPECT_TRUE(tinta(9000, 540));
    EXPECT_TRUE(tinta(8300, 400));
    EXPECT_TRUE(tinta(9700, 400));
    EXPECT_FALSE(tinta(9500, 500));
    EXPECT_FALSE(tinta(9000, 200));

    // The number item: its blank before puts it after "Página" by one blank.
    const auto pag = lido.paginas[0].procurar(QStringLiteral("Página"));
    const auto sete = lido.paginas[0].procurar(QStringLiteral("7"));
    ASSERT_EQ(sete.size(), 1u);
    // The number prints as " 7 ", so its glyph starts more than 20 twips past the end of "Página".
    EXPECT_GT(sete[0].caixa.left(), pag[0].caixa.right() + 20);
}

TEST_F(PrinterPdf, oneNewFilePerJobInTheFolderItCreates)
{
    // The print folder is "impressões" under the folder given, and it is made only at the first
    // output.
    const QString impressoes = QDir(pasta.path()).filePath(QStringLiteral("impressões"));
    PrinterPdfPage pdf(pasta.path());
    EXPECT_EQ(pdf.pasta(), impressoes);
    pdf.EndDoc(); // no output, no file (and no folder yet)
    EXPECT_FALSE(QDir(impressoes).exists());

    for (const char *texto : {"primeiro", "segundo", "terceiro"}) {
        pdf.Print({texto});
        pdf.NewPage(); // adds no page before EndDoc
        pdf.EndDoc();
    }
    // Three jobs give three files, each holding only its own text.
    const QStringList ficheiros = pdfsEm(impressoes);
    ASSERT_EQ(ficheiros.size(), 3);
    ASSERT_EQ(pdf.ficheiros().size(), 3);
    EXPECT_EQ(QFileInfo(pdf.ficheiros()[0]).absolutePath(), QFileInfo(impressoes).absoluteFilePath());
    const char *esperados[] = {"primeiro", "segundo", "terceiro"};
    for (int i = 0; i < 3; ++i) {
        const LeitorPdf lido = LeitorPdf::ler(pdf.ficheiros()[i]);
        ASSERT_EQ(lido.paginas.size(), 1u) << lido.erro.toStdString();
        EXPECT_EQ(lido.paginas[0].textoTodo(), QString::fromUtf8(esperados[i]));
    }

    // Another page on the same folder (another workstation) never takes an existing name.
    PrinterPdfPage outra(pasta.path());
    outra.Print({"quarto"});
    outra.EndDoc();
    EXPECT_EQ(pdfsEm(impressoes).size(), 4);
    EXPECT_FALSE(pdf.ficheiros().contains(outra.ultimoFicheiro()));
}

TEST_F(PrinterPdf, orientationChangesFromTheNextPageAndStaysForTheNextJob)
{
    PrinterPdfPage pdf(pasta.path());
    pdf.setOrientation(2);
    pdf.Print({"paisagem"});
    pdf.setOrientation(1);
    pdf.NewPage();
    pdf.Print({"retrato"});
    pdf.EndDoc();
    pdf.Print({"seguinte"});
    pdf.EndDoc();
    ASSERT_EQ(pdf.ficheiros().size(), 2);
    // 16838 by 11906 twips are 841.9 by 595.3 points, which pdfinfo lists as 842 x 595. The
    // portrait orientation set before NewPage makes page 2 portrait, and the next job stays
    // portrait.
    EXPECT_EQ(tamanhosPaginas(pdf.ficheiros()[0]), (QStringList{"842 x 595", "595 x 842"}));
    EXPECT_EQ(tamanhosPaginas(pdf.ficheiros()[1]), (QStringList{"595 x 842"}));

    // A landscape page is Width wide: a text at its right edge stays on the page.
    pdf.setOrientation(2);
    pdf.setCurrentX(pdf.Width() - 1500);
    pdf.Print({"direita"});
    pdf.EndDoc();
    const LeitorPdf lido = LeitorPdf::ler(pdf.ultimoFicheiro());
    ASSERT_EQ(lido.paginas.size(), 1u);
    const auto achadas = lido.paginas[0].procurar(QStringLiteral("direita"));
    ASSERT_EQ(achadas.size(), 1u);
    // 16838 - 1500 = 15338 twips, the left edge of the word on the landscape page.
    EXPECT_NEAR(achadas[0].caixa.left(), 16838 - 1500, 3);
}

TEST_F(PrinterPdf, drawingGetsItsRectangleInDeviceCoordinates)
{
    PrinterPdfPage pdf(pasta.path());
    QRectF recebido;
    // The painter works in device dots, so the font size comes from r: 1200/4 = 300 dots.
    pdf.desenhar(QRectF(1440, 2880, 2880, 1440), [&](QPainter &painter, const QRectF &r) {
        recebido = r;
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(int(r.height() / 4));
        painter.setFont(f);
        painter.drawText(r, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Gráfico"));
    });
    pdf.EndDoc();
    // The PDF page is drawn at 1200 dots per inch.
    EXPECT_EQ(recebido, QRectF(1200, 2400, 2400, 1200));
    const LeitorPdf lido = LeitorPdf::ler(pdf.ultimoFicheiro());
    ASSERT_EQ(lido.paginas.size(), 1u);
    const auto achadas = lido.paginas[0].procurar(QStringLiteral("Gráfico"));
    ASSERT_EQ(achadas.size(), 1u);
    // The text lands where the rectangle was asked for, in twips; 40 twips allows two points of
    // slack.
    EXPECT_NEAR(achadas[0].caixa.left(), 1440, 40);
    EXPECT_NEAR(achadas[0].caixa.top(), 2880, 40);
}

TEST_F(PrinterPdf, unwritableFolderGivesAPortugueseErrorAtTheFirstOutputAndLosesNothing)
{
    // A file where the folder should be: the folder cannot be made (even for root).
    QFile bloqueio(QDir(pasta.path()).filePath(QStringLiteral("impressões")));
    // Left empty; it only occupies the folder's name.
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();

    PrinterPdfPage pdf(pasta.path());
    pdf.setFontBold(true);
    // Done twice: the failed output leaves no job open, so the second Print tries again to make
    // the folder and fails the same way.
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        try {
            pdf.Print({"texto"});
            FAIL() << "sem erro";
        } catch (const PrinterError &e) {
            EXPECT_EQ(e.numero(), PrinterError::PastaNaoEncontrada);
            EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("Não foi possível criar a pasta das impressões")))
                << e.what();
            EXPECT_TRUE(e.mensagem().contains(QStringLiteral("impressões")));
        }
        EXPECT_FALSE(pdf.trabalhoAberto());
    }
    pdf.EndDoc(); // nothing open: nothing to fail
    EXPECT_TRUE(pdf.ficheiros().isEmpty());
    // Settings made before the failure are kept.
    EXPECT_TRUE(pdf.FontBold());

    // Once the folder can be made, the same page prints.
    ASSERT_TRUE(QFile::remove(bloqueio.fileName()));
    pdf.Print({"texto"});
    pdf.EndDoc();
    EXPECT_EQ(pdf.ficheiros().size(), 1);
}

TEST(PrinterList, pdfIsAlwaysListedAndGivesThePdfPage)
{
    const QStringList nomes = impressorasDisponiveis();
    ASSERT_FALSE(nomes.isEmpty());
    // PDF comes last and only once, whatever printers exist, and the default printer is among the
    // names.
    EXPECT_EQ(nomes.last(), QStringLiteral("PDF"));
    EXPECT_EQ(nomes.count(QStringLiteral("PDF")), 1);
    EXPECT_TRUE(nomes.contains(impressoraPredefinida()));

    QTemporaryDir pasta;
    auto pagina = criarPrinterPage(QStringLiteral("PDF"), pasta.path());
    auto *pdf = dynamic_cast<PrinterPdfPage *>(pagina.get());
    ASSERT_NE(pdf, nullptr);
    EXPECT_EQ(pdf->nome(), QStringLiteral("PDF"));
    EXPECT_EQ(pdf->pasta(), QDir(pasta.path()).filePath(QStringLiteral("impressões")));

    try {
        // An unknown name throws instead of returning a page, and the message quotes that name.
        criarPrinterPage(QStringLiteral("Impressora que não existe"), pasta.path());
        FAIL() << "sem erro";
    } catch (const PrinterError &e) {
        EXPECT_EQ(e.numero(), PrinterError::ImpressoraIndisponivel);
        EXPECT_EQ(e.mensagem(), QStringLiteral("A impressora \"Impressora que não existe\" não está disponível."));
    }
}

// A printout that fails half-way discards its job: nothing is sent, no PDF file is kept, and
// the next output opens a new job.
TEST_F(PrinterPdf, killDocDiscardsTheJobUnderWay)
{
    PrinterRecorderPage gravador;
    // KillDoc inside a job counts it as cancelled, not finished, and puts the pen back at (0,0)
    // even though Y was set to 900.
    gravador.KillDoc(); // outside a job: nothing
    gravador.Print({"meio"});
    gravador.setCurrentY(900);
    gravador.KillDoc();
    EXPECT_FALSE(gravador.trabalhoAberto());
    EXPECT_EQ(gravador.trabalhosTerminados(), 0);
    EXPECT_EQ(gravador.trabalhosCancelados(), 1);
    EXPECT_EQ(QPointF(gravador.CurrentX(), gravador.CurrentY()), QPointF(0, 0));
    gravador.Print({"outro"});
    // The next output opens a new job, counted as the second even though the first was cancelled.
    EXPECT_EQ(gravador.trabalhos(), 2);

    PrinterPdfPage pdf(pasta.path());
    pdf.Print({"meio"});
    pdf.NewPage();
    pdf.Print({"mais"});
    // Cancelling the two-page job writes no file, and the print folder holds no files.
    pdf.KillDoc();
    EXPECT_TRUE(pdf.ficheiros().isEmpty());
    EXPECT_TRUE(QDir(QDir(pasta.path()).filePath(PastaImpressoes)).entryList(QDir::Files).isEmpty());
    pdf.Print({"inteiro"});
    pdf.EndDoc();
    EXPECT_EQ(pdf.ficheiros().size(), 1);
    // The job after the cancelled one is unaffected, and its file is on disk.
    EXPECT_TRUE(QFile::exists(pdf.ultimoFicheiro()));
}
