/*
 * Tests CitizenCardReader against a card held as a text file. Sections [Identidade] and [Morada]
 * give numbered items, [Foto] gives the photo, and a [Leitor] section names a call that must fail.
 * The reader is used in the order OpenCard, reads, SavePhoto, CloseCard, and reads after CloseCard
 * throw. Every failure surfaces as an ErroCartao with a number and a nonempty text. The Cartao
 * fixture gives each test a temporary folder and helpers that write the card and other files into
 * it.
 */
#include "platform/citizencardreader.h"
#include "platform/cp1252.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Makes a small real JPEG in memory, so SavePhoto gets image data it accepts. The colour tells
// apart the photos of two saves.
QByteArray jpeg(QColor cor = Qt::red)
{
    QImage img(8, 10, QImage::Format_RGB32);
    img.fill(cor);
    QByteArray dados;
    QBuffer b(&dados);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "JPG");
    return dados;
}

struct Cartao : ::testing::Test {
    QTemporaryDir dir;
    QString cartao() const { return dir.filePath(QStringLiteral("cartaocidadao.txt")); }
    void escrever(const QString &nome, const QByteArray &dados)
    {
        QFile f(dir.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
    }
    void escreverCartao(const QString &texto) { escrever(QStringLiteral("cartaocidadao.txt"), texto.toUtf8()); }
};

} // namespace

TEST_F(Cartao, readsIdentityAndAddressItemsByIndex_asTheCardHoldsThem)
{
    // Lines may end in CRLF or LF and a "#" line is skipped. Each section holds "number=value"
    // items, with values kept exactly, trailing blank included.
    escreverCartao(QStringLiteral("# cartão de ensaio\r\n[Identidade]\r\n1=MARIA DA CONCEIÇÃO D'ALMEIDA \r\n9=123456789\r\n"
                                  "[Morada]\n4=RUA DIREITA, 12\n5=BRAGA\n6=4700-123 BRAGA\n"));
    CitizenCardReader leitor(cartao());
    leitor.OpenCard();
    EXPECT_EQ(leitor.ReadField(1), QStringLiteral("MARIA DA CONCEIÇÃO D'ALMEIDA ")); // not trimmed
    EXPECT_EQ(leitor.ReadField(9), "123456789");
    // An item the card lacks reads as an empty string rather than an error.
    EXPECT_EQ(leitor.ReadField(2), ""); // an item the card does not hold
    EXPECT_EQ(leitor.ReadAddressField(4), "RUA DIREITA, 12");
    EXPECT_EQ(leitor.ReadAddressField(6), "4700-123 BRAGA");
    EXPECT_EQ(leitor.ReadAddressField(1), "");
    leitor.CloseCard();
    EXPECT_FALSE(leitor.aberto());
    try {
        leitor.ReadField(1);
        FAIL() << "a released card still read";
    } catch (const ErroCartao &e) {
        EXPECT_EQ(e.numero(), ErroCartao::CartaoFechado);
    }
}

TEST_F(Cartao, aWindows1252CardReadsAsTheTextItHolds)
{
    const QString texto = QStringLiteral("[Identidade]\r\n1=MARIA DA CONCEIÇÃO\r\n[Morada]\r\n5=GUIMARÃES\r\n");
    // The same text is written three ways: Windows-1252 bytes, UTF-8, and UTF-8 with a byte-order
    // mark. Each must read back as identical text.
    for (const QByteArray &dados : {Cp1252::codifica(texto), texto.toUtf8(), QByteArray("\xEF\xBB\xBF") + texto.toUtf8()}) {
        escrever(QStringLiteral("cartaocidadao.txt"), dados);
        CitizenCardReader leitor(cartao());
        leitor.OpenCard();
        EXPECT_EQ(leitor.ReadField(1), QStringLiteral("MARIA DA CONCEIÇÃO"));
        EXPECT_EQ(leitor.ReadAddressField(5), QStringLiteral("GUIMARÃES"));
        leitor.CloseCard();
    }
}

TEST_F(Cartao, savesThePhotoFromAFileOrFromBase64_asCitizenJpgInTheFolderGiven)
{
    const QByteArray vermelho = jpeg(Qt::red);
    escrever(QStringLiteral("foto.jpg"), vermelho);
    // "ficheiro=" names a photo file that lies beside the card in the test folder.
    escreverCartao(QStringLiteral("[Identidade]\n1=A\n[Foto]\nficheiro=foto.jpg\n"));
    QTemporaryDir destino;
    {
        CitizenCardReader leitor(cartao());
        leitor.OpenCard();
        const QString gravada = leitor.SavePhoto(destino.path());
        // The photo is saved as citizen.jpg in the folder given, byte for byte the same as the
        // source file.
        EXPECT_EQ(gravada, QDir(destino.path()).filePath("citizen.jpg"));
        QFile f(gravada);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), vermelho);
    }
    const QByteArray azul = jpeg(Qt::blue);
    const QByteArray b64 = azul.toBase64();
    // The base64 data is split across two "base64=" lines at character 20. The reader must join
    // them in order to get the exact JPEG bytes back, and this second save into the same folder
    // must replace the red photo.
    escreverCartao(QStringLiteral("[Identidade]\n1=A\n[Foto]\nbase64=%1\nbase64=%2\n")
                       .arg(QString::fromLatin1(b64.left(20)), QString::fromLatin1(b64.mid(20))));
    CitizenCardReader leitor(cartao());
    leitor.OpenCard();
    QFile f(leitor.SavePhoto(destino.path()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), azul);
}

TEST_F(Cartao, failuresAreClearErrors)
{
    struct Caso {
        const char *cartao; // nullptr: no card file
        const char *chamada;
        int numero;
    };
    // Each case names the call expected to fail. A line that is no item, a non-numeric key like
    // "xx" and an unknown section make the card unreadable at OpenCard. "falha=ReadAddressField
    // 5", with two blanks, still names that call.
    const Caso casos[] = {
        {nullptr, "OpenCard", ErroCartao::SemCartao},
        {"isto não é um cartão\n", "OpenCard", ErroCartao::CartaoIlegivel},
        {"[Identidade]\nxx=1\n", "OpenCard", ErroCartao::CartaoIlegivel},
        {"[Outra]\n1=a\n", "OpenCard", ErroCartao::CartaoIlegivel},
        {"[Identidade]\n1=A\n[Leitor]\nfalha=OpenCard\n", "OpenCard", ErroCartao::FalhaLeitor},
        {"[Identidade]\n1=A\n[Leitor]\nfalha=ReadField 9\n", "ReadField 9", ErroCartao::FalhaLeitor},
        {"[Identidade]\n1=A\n[Leitor]\nfalha=ReadAddressField  5\n", "ReadAddressField 5", ErroCartao::FalhaLeitor},
        {"[Identidade]\n1=A\n", "SavePhoto", ErroCartao::SemFoto},
        {"[Identidade]\n1=A\n[Foto]\nficheiro=falta.jpg\n", "SavePhoto", ErroCartao::SemFoto},
        {"[Identidade]\n1=A\n[Foto]\nbase64=aGVsbG8=\n", "SavePhoto", ErroCartao::SemFoto}, // not a picture
        {"[Identidade]\n1=A\n[Leitor]\nfalha=CloseCard\n", "CloseCard", ErroCartao::FalhaLeitor},
    };
    for (const Caso &c : casos) {
        // Removed before each case, so an earlier card never leaks into the case that expects no
        // card.
        QFile::remove(cartao());
        if (c.cartao)
            escreverCartao(QString::fromUtf8(c.cartao));
        CitizenCardReader leitor(cartao());
        int numero = 0;
        QString onde;
        try {
            // onde holds the step about to run, so after a throw it names the call that failed.
            onde = "OpenCard";
            leitor.OpenCard();
            onde = "ReadField 1";
            leitor.ReadField(1);
            onde = "ReadField 9";
            leitor.ReadField(9);
            onde = "ReadAddressField 5";
            leitor.ReadAddressField(5);
            onde = "SavePhoto";
            // SavePhoto runs only in the photo cases. The other cards hold no photo and would fail
            // there instead of at the call they test.
            if (QString(c.chamada) == "SavePhoto")
                leitor.SavePhoto(dir.path());
            onde = "CloseCard";
            leitor.CloseCard();
        } catch (const ErroCartao &e) {
            numero = e.numero();
            EXPECT_FALSE(e.texto().isEmpty());
        }
        EXPECT_EQ(numero, c.numero) << (c.cartao ? c.cartao : "(sem cartão)");
        EXPECT_EQ(onde, c.chamada) << (c.cartao ? c.cartao : "(sem cartão)");
    }
}

TEST_F(Cartao, aPhotoIntoAMissingFolder_isRefused)
{
    escrever(QStringLiteral("foto.jpg"), jpeg());
    escreverCartao(QStringLiteral("[Identidade]\n1=A\n[Foto]\nficheiro=foto.jpg\n"));
    CitizenCardReader leitor(cartao());
    leitor.OpenCard();
    try {
        // The destination folder does not exist and SavePhoto must not create it, so it refuses
        // with FotoNaoGravada.
        leitor.SavePhoto(dir.filePath("não/existe"));
        FAIL();
    } catch (const ErroCartao &e) {
        EXPECT_EQ(e.numero(), ErroCartao::FotoNaoGravada);
    }
}
