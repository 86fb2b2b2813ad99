/*
 * Checks the picture helpers: fitting a picture into a box, loading it scaled with background
 * bands or stretched, saving it as JPEG or bitmap whatever its extension says, rewriting a file at
 * the process photo size, and writing a pair of files that must both succeed. Each test works in
 * its own temporary folder, and every save is checked by reading back its first bytes and its
 * picture through lerImagem.
 */
#include "platform/fotos.h"
#include "platform/imagens.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One fitting case: a picture size, the box it must fit, and the rectangle where the scaled
// picture should land inside that box.
struct CasoAjuste {
    QSize imagem, caixa;
    QRect esperado;
};

// Fitted into the process photo's box, halves going to the even neighbour (114.5 -> 114,
// 67.5 -> 68).
TEST(Imagens, fittedPictureLandsCentredWithEvenRounding)
{
    // For 300x200 the width limits it: the height is 200*229/300 = 152.7, which rounds to 153, and
    // the top is (249-153)/2 = 48. For 100x300 the height limits it: the width is 100*249/300 =
    // 83, and the left is (229-83)/2 = 73. The last picture is exactly twice the box, so it
    // shrinks to fill the box.
    const CasoAjuste casos[] = {
        {{300, 200}, {229, 249}, {0, 48, 229, 153}},
        {{100, 300}, {229, 249}, {73, 0, 83, 249}},
        {{400, 200}, {229, 249}, {0, 68, 229, 114}},
        {{229, 249}, {229, 249}, {0, 0, 229, 249}}, // equal ratios: full height
        {{458, 498}, {229, 249}, {0, 0, 229, 249}},
    };
    for (const CasoAjuste &c : casos)
        EXPECT_EQ(rectanguloAjustado(c.imagem, c.caixa), c.esperado) << c.imagem.width() << "x" << c.imagem.height();
}

class ImagensPasta : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString ficheiro(const char *nome) const { return tmp.filePath(QString::fromUtf8(nome)); }
    // A red picture saved as a PNG under a ".bmp" name: only its content says what it is.
    QString pngVermelho(QSize tamanho, const char *nome = "foto.bmp") const
    {
        QImage img(tamanho, QImage::Format_RGB32);
        img.fill(Qt::red);
        const QString f = ficheiro(nome);
        EXPECT_TRUE(img.save(f, "PNG"));
        return f;
    }
    static QByteArray conteudo(const QString &f)
    {
        QFile q(f);
        return q.open(QIODevice::ReadOnly) ? q.readAll() : QByteArray();
    }
};

TEST_F(ImagensPasta, fitLeavesBackgroundBands_stretchFillsTheBox)
{
    const QString f = pngVermelho({400, 200});
    ErroImagem erro;
    // 400x200 fits at rows 68 to 181, so row 124 is red and rows 10 and 240 fall in the blue
    // bands.
    const QImage ajustada = LoadPictureScaled(f, {229, 249}, Qt::blue, true, &erro);
    EXPECT_EQ(erro.numero, 0);
    ASSERT_EQ(ajustada.size(), QSize(229, 249));
    EXPECT_EQ(QColor(ajustada.pixel(114, 10)), QColor(Qt::blue));   // band above
    EXPECT_EQ(QColor(ajustada.pixel(114, 124)), QColor(Qt::red));   // the picture
    EXPECT_EQ(QColor(ajustada.pixel(114, 240)), QColor(Qt::blue));  // band below
    const QImage esticada = LoadPictureScaled(f, {229, 249}, Qt::blue, false);
    EXPECT_EQ(QColor(esticada.pixel(114, 2)), QColor(Qt::red));
    // With a negative side in the box, the picture keeps its own size.
    EXPECT_EQ(LoadPictureScaled(f, {-1, 50}, Qt::blue, false).size(), QSize(400, 200));
}

TEST_F(ImagensPasta, jpegIsWrittenWhateverTheName_andReadBack)
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::green);
    const QString f = ficheiro("D12.bmp");
    ErroImagem erro;
    ASSERT_TRUE(SavePictureAsJpeg(img, f, 100, &erro));
    // FF D8 FF is the JPEG start-of-image marker, so the content is JPEG even though the name ends
    // in .bmp.
    EXPECT_TRUE(conteudo(f).startsWith("\xFF\xD8\xFF"));
    EXPECT_EQ(lerImagem(f).size(), QSize(40, 30));

    // The folder "falta" does not exist, so the save fails with number 5 and its message.
    EXPECT_FALSE(SavePictureAsJpeg(img, ficheiro("falta/D12.bmp"), 100, &erro));
    EXPECT_EQ(erro.numero, 5);
    EXPECT_TRUE(erro.descricao.startsWith("Cannot save the image. GDI+ Error:")) << erro.descricao.toStdString();
}

TEST_F(ImagensPasta, resizeRewritesAsBitmapOfThePhotoSize_unreadableFileStaysAsItWas)
{
    const QString f = pngVermelho({640, 480});
    ErroImagem erro;
    const QImage nova = ResizePictureFile(f, TamanhoFotoProcesso, &erro);
    EXPECT_EQ(erro.numero, 0);
    EXPECT_EQ(nova.size(), QSize(229, 249));
    // A bitmap file starts with "BM", so the PNG content has been replaced.
    EXPECT_TRUE(conteudo(f).startsWith("BM"));
    EXPECT_EQ(lerImagem(f).size(), QSize(229, 249));

    const QString lixo = ficheiro("D13.bmp");
    QFile q(lixo);
    ASSERT_TRUE(q.open(QIODevice::WriteOnly));
    q.write("isto não é uma imagem");
    q.close();
    // Content that is not a picture gives a null image and error 999 naming the file, and the
    // file's bytes stay as they were.
    EXPECT_TRUE(ResizePictureFile(lixo, TamanhoFotoProcesso, &erro).isNull());
    EXPECT_EQ(erro.numero, 999);
    EXPECT_EQ(erro.descricao, "Error loading picture " + lixo);
    EXPECT_EQ(conteudo(lixo), QByteArray("isto não é uma imagem"));
}

// A pair of files is put in place only when both were written: the copy of a failed pair is not
// left behind.
TEST_F(ImagensPasta, aFailedPairChangesNeitherFile)
{
    QImage img(10, 10, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    const QString copia = ficheiro("D1.bmp.seg");
    QString erro;
    // The second target lies in a missing folder, so the first one, the .seg copy, must not be
    // left behind either.
    EXPECT_FALSE(gravarImagens(img, {{copia, FormatoImagem::Bmp}, {ficheiro("falta/D1.bmp"), FormatoImagem::Bmp}}, &erro));
    EXPECT_TRUE(erro.startsWith("Não foi possível gravar")) << erro.toStdString();
    EXPECT_FALSE(QFile::exists(copia));
    // The same copy written on its own succeeds, which shows the earlier failure came only from
    // the pair.
    ASSERT_TRUE(gravarImagem(img, {copia, FormatoImagem::Bmp}, &erro));
    EXPECT_EQ(QColor(lerImagem(copia).pixel(5, 5)), QColor(Qt::white)); // transparency lands on white
}

} // namespace
