/*
 * Checks the photo-file helpers. nomeFoto builds a relative file name from a photo type and a
 * record code, and codigoValido refuses codes that cannot name one file. encontrarFoto and
 * caminhoFoto find or place that file in a folder whatever the letter case, and lerImagem decodes
 * a picture by its content, optionally reduced. Each folder test works in a fresh QTemporaryDir.
 */
#include "platform/fotos.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct CasoNome {
    TipoFoto tipo;
    const char *codigo;
    const char *nome;
};

class NomeFotoTest : public ::testing::TestWithParam<CasoNome> {};

TEST_P(NomeFotoTest, namesEachPhotoFile)
{
    const CasoNome c = GetParam();
    // Each type has its own folder and letter prefix, and the .seg and web variants add to or
    // change the extension. Codes are trimmed, so " 12A " gives D12A, and non-ASCII letters are
    // kept.
    EXPECT_EQ(Fotos::nomeFoto(c.tipo, QString::fromUtf8(c.codigo)), QString::fromUtf8(c.nome));
}

INSTANTIATE_TEST_SUITE_P(Casos, NomeFotoTest,
                         ::testing::Values(CasoNome{TipoFoto::Defunto, "1234", "fotosD/D1234.bmp"},
                                           CasoNome{TipoFoto::DefuntoSeg, "1234", "fotosD/D1234.bmp.seg"},
                                           CasoNome{TipoFoto::Cliente, "77", "fotosC/C77.bmp"},
                                           CasoNome{TipoFoto::Web, "1234", "web/D1234.jpg"},
                                           CasoNome{TipoFoto::Defunto, " 12A ", "fotosD/D12A.bmp"},
                                           CasoNome{TipoFoto::Defunto, "Conceição", "fotosD/DConceição.bmp"}));

TEST(CodigoFoto, codesThatCannotNameAFile_areRefused)
{
    // Refused: empty or blank codes, path separators, a drive colon, wildcard and shell
    // characters, control characters, and names that are only dots even when padded. NUL and a
    // 300-character code are refused too, but a dot inside a code is accepted.
    const char *recusados[] = {"", "   ", "a/b", "a\\b", "c:", "1*", "1?", "1\"", "<1", "1>", "1|2",
                               "1\t2", "12\n", ".", "..", " .. "};
    for (const char *c : recusados) {
        EXPECT_FALSE(Fotos::codigoValido(QString::fromUtf8(c))) << c;
        EXPECT_FALSE(Fotos::nomeFoto(TipoFoto::Defunto, QString::fromUtf8(c)).has_value()) << c;
    }
    EXPECT_FALSE(Fotos::codigoValido(QStringLiteral("1") + QChar(0)));
    EXPECT_FALSE(Fotos::codigoValido(QString(300, 'x')));
    EXPECT_TRUE(Fotos::codigoValido("2024-001"));
    EXPECT_TRUE(Fotos::codigoValido("a.b"));
}

class FotosPastaTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_tmp.isValid()); }
    QString pasta() const { return m_tmp.path(); }
    void escrever(const QString &rel, const QByteArray &dados)
    {
        // Creates the parent folders first, so a path like FOTOSD/outra.bmp can be written into an
        // empty folder.
        QDir().mkpath(QFileInfo(pasta() + "/" + rel).path());
        QFile f(pasta() + "/" + rel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
    }
    static QByteArray jpeg()
    {
        // A small 8×6 red picture, encoded as JPEG in memory.
        QImage img(8, 6, QImage::Format_RGB32);
        img.fill(Qt::red);
        QByteArray dados;
        QBuffer b(&dados);
        b.open(QIODevice::WriteOnly);
        QImageWriter w(&b, "jpeg");
        EXPECT_TRUE(w.write(img));
        return dados;
    }
    QTemporaryDir m_tmp;
};

TEST_F(FotosPastaTest, cardReaderUpperCaseName_isFoundAndReusedForWriting)
{
    // Written in upper case, as a card reader might name it; the lookup matches it anyway.
    escrever("fotosD/D12.BMP", "x");
    EXPECT_EQ(Fotos::encontrarFoto(TipoFoto::Defunto, "12", pasta()), pasta() + "/fotosD/D12.BMP");
    // Saving goes over the same file rather than making a second one beside it.
    EXPECT_EQ(Fotos::caminhoFoto(TipoFoto::Defunto, "12", pasta()), pasta() + "/fotosD/D12.BMP");
    // The plain .bmp does not count as the .seg copy.
    EXPECT_FALSE(Fotos::encontrarFoto(TipoFoto::DefuntoSeg, "12", pasta()));
}

TEST_F(FotosPastaTest, missingPhoto_pathInExistingFolderWhateverItsCase)
{
    escrever("FOTOSD/outra.bmp", "x");
    EXPECT_FALSE(Fotos::encontrarFoto(TipoFoto::Defunto, "13", pasta()));
    // An existing folder is reused in whatever case it has. A missing folder gets the standard
    // name, and an invalid code gives no path.
    EXPECT_EQ(Fotos::caminhoFoto(TipoFoto::Defunto, "13", pasta()), pasta() + "/FOTOSD/D13.bmp");
    EXPECT_EQ(Fotos::caminhoFoto(TipoFoto::Cliente, "13", pasta()), pasta() + "/fotosC/C13.bmp");
    EXPECT_FALSE(Fotos::caminhoFoto(TipoFoto::Defunto, "../13", pasta()));
}

TEST_F(FotosPastaTest, lerImagem_readsJpegDataUnderBmpName)
{
    escrever("fotosD/D12.bmp", jpeg());
    // erro starts non-empty to show that success clears it.
    QString erro = "antes";
    // JPEG content under a .bmp name still decodes, so the format comes from the data.
    const QImage img = lerImagem(pasta() + "/fotosD/D12.bmp", &erro);
    ASSERT_FALSE(img.isNull()) << erro.toStdString();
    EXPECT_EQ(img.size(), QSize(8, 6));
    EXPECT_TRUE(erro.isEmpty());
}

TEST_F(FotosPastaTest, lerImagem_withAMaximum_readsALargerPictureReducedInProportion)
{
    QImage grande(1200, 1600, QImage::Format_RGB32);
    grande.fill(Qt::blue);
    QByteArray dados;
    QBuffer b(&dados);
    b.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&b, "jpeg").write(grande));
    escrever("fotosD/D14.bmp", dados);
    escrever("fotosD/D12.bmp", jpeg());
    // 1200×1600 limited to 646×634 is bound by height: 634/1600 of 1200 is 475.5, kept as 475. An
    // empty maximum means no reduction.
    const struct {
        const char *ficheiro;
        QSize maximo, esperado;
    } casos[] = {{"fotosD/D14.bmp", {646, 634}, {475, 634}},
                 {"fotosD/D14.bmp", {}, {1200, 1600}},
                 {"fotosD/D12.bmp", {646, 634}, {8, 6}}}; // a smaller one is never enlarged
    for (const auto &c : casos)
        EXPECT_EQ(lerImagem(pasta() + "/" + c.ficheiro, nullptr, c.maximo).size(), c.esperado) << c.ficheiro;
}

TEST_F(FotosPastaTest, lerImagem_unreadable_givesNullImageAndMessageNamingFile)
{
    escrever("web/D1.jpg", "isto não é uma imagem");
    // Both bad content and a missing file give a null image and a message that starts with the
    // path.
    for (const QString &f : {pasta() + "/web/D1.jpg", pasta() + "/web/falta.jpg"}) {
        QString erro;
        EXPECT_TRUE(lerImagem(f, &erro).isNull());
        EXPECT_TRUE(erro.startsWith("Não foi possível ler a imagem '" + f + "'")) << erro.toStdString();
    }
}

} // namespace
