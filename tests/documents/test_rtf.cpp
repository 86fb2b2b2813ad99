// The RTF reader and writer: round trips through our own writer, what other word processors
// write, and damaged files.
#include "documents/documento.h"
#include "documents/paginador.h"
#include "documents/rtf.h"
#include "descricaodocumento.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace descricao;


// The first comparison shows the writer keeps what the fixture holds. The second compares the
// second trip with the first, not with the original, so a document the reader itself built must
// also survive another write and read unchanged.
TEST(Rtf, roundTrip_fixtureLoadSaveLoadIsEqual)
{
    Documento original;
    montarFixture(original);
    Documento lido;
    QString erro;
    // Rtf::ler returns false and fills erro when it refuses input; ASSERT stops the test there and
    // prints that message.
    ASSERT_TRUE(Rtf::ler(lido, Rtf::escrever(original), &erro)) << erro.toStdString();
    const QString primeira = descrever(lido);
    // What the fixture holds survives the first trip.
    EXPECT_EQ(descrever(original), primeira);

    Documento denovo;
    ASSERT_TRUE(Rtf::ler(denovo, Rtf::escrever(lido), &erro)) << erro.toStdString();
    EXPECT_EQ(primeira, descrever(denovo));
    // The pictures keep their own bytes: the JPEG is not recompressed.
    QStringList formatos;
    // The formats are sorted before comparing, so the order in which nomesImagens lists the
    // pictures does not matter. A recompressed JPEG, or one converted to PNG, would change this
    // list.
    for (const QString &n : denovo.nomesImagens())
        formatos << QString::fromLatin1(denovo.formatoImagem(n));
    formatos.sort();
    EXPECT_EQ(formatos, (QStringList{"jpeg", "png"}));
}

TEST(Rtf, reader_takesWhatOtherWritersWrite)
{
    // As LibreOffice writes: \u with its fallback, its page-style table, a picture twice, a
    // frame as a shape, a field by its result, a header twice.
    const QByteArray rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Liberation Serif;}{\\f1\\fswiss Arial;}}"
        "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}"
        "{\\stylesheet{\\s0\\snext0 Normal;}}"
        "{\\*\\pgdsctbl{\\pgdsc0\\pgdscuse451{\\header\\pard Cabe\\'e7alho duplicado\\par}\\pgdscnxt0 Default;}}"
        "\\paperw16838\\paperh11906\\landscape\\margl1134\\margr1134\\margt1417\\margb1134"
        "{\\header\\pard\\plain Cabe\\u231\\'e7alho\\par}"
        "\\pard\\plain\\qc\\f1\\fs28\\b Maria da Concei\\u231\\'e7\\u227\\'e3o\\b0\\par"
        "\\pard\\brdrt\\brdrs\\brdrw15\\brsp20\\brdrb\\brdrs\\brdrw15\\brsp20 Na data "
        "{\\field{\\*\\fldinst DATE}{\\fldrslt 12-12-2026}} \\cf2 vermelho\\cf0 .\\par"
        "\\pard{\\*\\shppict{\\pict\\pngblip\\picwgoal720\\pichgoal480 " + codificar(imagemTeste(Qt::green), "PNG").toHex() +
        "}}{\\nonshppict{\\pict\\wmetafile8 0100090000}}\\par"
        "{\\shp{\\*\\shpinst\\shpleft100\\shptop200\\shpright2100\\shpbottom1200\\shpbxmargin\\shpbypara\\shpz1"
        "{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt \\pard Quadro\\par}}{\\shprslt ignorado}}"
        "\\trowd\\cellx2000\\cellx4000\\pard\\intbl A\\cell B\\cell\\row"
        "\\trowd\\cellx4000\\pard\\intbl Larga\\cell\\row"
        "\\pard Depois\\par}";
    // The input has one PNG under \shppict and a WMF under \nonshppict. It also has a header
    // inside the page-style table and a field whose instruction is DATE. Only the PNG, the header
    // outside the table and the field's result are expected to come through.
    Documento doc;
    QString erro;
    ASSERT_TRUE(Rtf::ler(doc, rtf, &erro)) << erro.toStdString();
    const QString texto = doc.corpo()->toPlainText();
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Maria da Conceição\n"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Na data 12-12-2026 vermelho."))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("DATE")));
    EXPECT_FALSE(texto.contains(QStringLiteral("ignorado")));
    EXPECT_FALSE(texto.contains(QStringLiteral("duplicado")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Depois")));
    ASSERT_NE(doc.cabecalho(TipoCabecalho::Cabecalho), nullptr);
    // The header is compared trimmed so that only its words count, not how its closing \par ends
    // the text.
    EXPECT_EQ(doc.cabecalho(TipoCabecalho::Cabecalho)->toPlainText().trimmed(), QStringLiteral("Cabeçalho"));
    EXPECT_TRUE(doc.pagina.paisagem);
    // The page values stay in the file's units (twips) as written. With \landscape the width is
    // still the 16838 given by \paperw, so the reader swaps nothing.
    EXPECT_EQ(doc.pagina.largura, 16838);
    EXPECT_EQ(doc.pagina.margemTopo, 1417);
    // One picture of the two.
    EXPECT_EQ(doc.nomesImagens().size(), 1);
    ASSERT_EQ(doc.molduras().size(), 1u);
    EXPECT_EQ(doc.molduras()[0].texto->toPlainText(), QStringLiteral("Quadro"));
    // The shape's rect is left/top plus right−left by bottom−top: 100, 200, 2100−100 = 2000,
    // 1200−200 = 1000.
    EXPECT_EQ(doc.molduras()[0].posicao.rect, QRectF(100, 200, 2000, 1000));
    // The horizontally merged row is one cell two columns wide.
    QTextTable *tabela = nullptr;
    // This keeps the last table in the root frame; the input has only one.
    for (auto it = doc.corpo()->rootFrame()->begin(); !it.atEnd(); ++it)
        if (auto *t = qobject_cast<QTextTable *>(it.currentFrame()))
            tabela = t;
    ASSERT_NE(tabela, nullptr);
    EXPECT_EQ(tabela->rows(), 2);
    EXPECT_EQ(tabela->columns(), 2);
    // The first row has boundaries at 2000 and 4000, which gives two columns. The second row's
    // single cell reaches 4000, so it covers both and spans 2.
    EXPECT_EQ(tabela->cellAt(1, 0).columnSpan(), 2);
    // The bordered paragraph and the red run.
    QTextBlock b = doc.corpo()->findBlock(texto.indexOf(QStringLiteral("Na data")));
    const MolduraParagrafo mp = MolduraParagrafo::de(b.blockFormat());
    EXPECT_EQ(mp.estilo, MolduraParagrafo::Topo | MolduraParagrafo::Fundo | MolduraParagrafo::Simples);
    // \brdrt and \brdrb, each \brdrs, give top, bottom and single. \brsp20 becomes a distance of
    // 20.
    EXPECT_EQ(mp.distancia, 20);
    bool vermelho = false;
    for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().text().contains(QStringLiteral("vermelho")))
            vermelho = it.fragment().charFormat().foreground().color() == QColor(Qt::red);
    EXPECT_TRUE(vermelho);
}

TEST(Rtf, reader_positionedParagraphsBecomeOneTextFrame)
{
    // Two consecutive paragraphs with the same \absw, \absh, \posx, \posy, \phmrg and \pvpg form
    // one frame rather than two. The negative \absh (an exact height in RTF) gives a height of
    // 900.
    const QByteArray rtf = "{\\rtf1\\pard Antes\\par\\pard\\absw3000\\absh-900\\posx500\\posy200\\phmrg\\pvpg "
                           "Quadro um\\par\\pard\\absw3000\\absh-900\\posx500\\posy200\\phmrg\\pvpg Quadro dois\\par"
                           "\\pard Depois\\par}";
    Documento doc;
    QString erro;
    ASSERT_TRUE(Rtf::ler(doc, rtf, &erro)) << erro.toStdString();
    EXPECT_EQ(doc.corpo()->toPlainText(), QStringLiteral("Antes\nDepois\n"));
    ASSERT_EQ(doc.molduras().size(), 1u);
    const MolduraTexto &m = doc.molduras()[0];
    // Both paragraphs land in the frame, joined by one newline, with no trailing newline. The body
    // keeps only Antes and Depois.
    EXPECT_EQ(m.texto->toPlainText(), QStringLiteral("Quadro um\nQuadro dois"));
    EXPECT_EQ(m.posicao.rect, QRectF(500, 200, 3000, 900));
    EXPECT_EQ(m.posicao.refH, Posicionamento::RefH::Margem);
    EXPECT_EQ(m.posicao.refV, Posicionamento::RefV::Pagina);
}

TEST(Rtf, reader_codePagesAndUnicode)
{
    const struct {
        QByteArray rtf;
        QString texto;
    } casos[] = {
        {"{\\rtf1\\ansi\\ansicpg1252 Jo\\'e3o \\'80}", QStringLiteral("João €")},
        {"{\\rtf1\\ansi\\ansicpg1250 \\'8a}", QStringLiteral("Š")},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 X;}}\\f0 \\'c0}", QStringLiteral("А")},
        {"{\\rtf1\\uc2 a\\u8364\\'80\\'80b}", QStringLiteral("a€b")},
        {"{\\rtf1 a\\u-10179\\'3f\\u-8704\\'3f b}", QStringLiteral("a\U0001F600 b")},
        {"{\\rtf1 sem chaveta final\\par fim", QStringLiteral("sem chaveta final\nfim")},
    };
    for (const auto &c : casos) {
        QString t, erro;
        ASSERT_TRUE(Rtf::texto(c.rtf, &t, &erro)) << c.rtf.toStdString() << erro.toStdString();
        EXPECT_EQ(t, c.texto) << c.rtf.toStdString();
    }
}

TEST(Rtf, reader_refusesDamagedFilesWithAMessage)
{
    // 300 opening braces nested inside the document go past the reader's nesting limit.
    const QByteArray fundo(300, '{');
    const struct {
        QByteArray rtf;
        const char *mensagem;
    } casos[] = {
        {"isto não é rtf", "O ficheiro não é um documento RTF."},
        {"{\\rtf1 " + fundo + "x", "O ficheiro RTF está danificado: grupos aninhados em demasia."},
        {"{\\rtf1 {\\pict\\pngblip\\bin999999999 abc}}", "O ficheiro RTF está danificado: dados binários maiores do que o ficheiro."},
        {"{\\rtf1 {\\pict\\pngblip 0102030405}}", "O ficheiro RTF tem uma imagem que não pode ser lida."},
    };
    for (const auto &c : casos) {
        Documento doc;
        QString erro;
        // Only the first 40 bytes are printed on failure, so the 300-brace case stays readable.
        EXPECT_FALSE(Rtf::ler(doc, c.rtf, &erro)) << c.rtf.left(40).toStdString();
        EXPECT_EQ(erro, QString::fromUtf8(c.mensagem));
    }
}

#include "documents/textosdocumento.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

// The inner block ends before carregar runs, so the QFile is closed and its bytes written when the
// file is read.
TEST(TextosDocumento, condolenceTextsReadThroughTheEngine)
{
    QTemporaryDir dir;
    const QString rtf = dir.filePath(QStringLiteral("oracao.rtf"));
    {
        Documento d;
        QTextCursor c(d.corpo());
        c.insertText(QStringLiteral("Senhor, dai-lhe o eterno descanso "));
        d.inserirImagem(c, imagemTeste(Qt::red));
        QFile f(rtf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Rtf::escrever(d));
    }
    QTextDocument doc;
    QString erro;
    ASSERT_TRUE(TextosDocumento::carregar(doc, rtf, &erro)) << erro.toStdString();
    EXPECT_TRUE(doc.toPlainText().startsWith(QStringLiteral("Senhor, dai-lhe o eterno descanso")));
    // The picture came along as the text box's resource.
    QString nome;
    // Every fragment of every block is scanned, and the name of the last image found is kept.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                nome = it.fragment().charFormat().toImageFormat().name();
    ASSERT_FALSE(nome.isEmpty());
    // The picture is looked up by the image format's name as a document resource and must hold a
    // non-null QImage.
    EXPECT_FALSE(doc.resource(QTextDocument::ImageResource, QUrl(nome)).value<QImage>().isNull());

    // A file that does not read leaves the text box as it was.
    EXPECT_FALSE(TextosDocumento::carregar(doc, dir.filePath(QStringLiteral("nenhum.rtf")), &erro));
    // After the failed load the earlier text is still there.
    EXPECT_TRUE(doc.toPlainText().startsWith(QStringLiteral("Senhor")));
}
