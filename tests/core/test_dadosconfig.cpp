/*
 * Checks DadosConfig against a fixed 1407-byte record layout. The first test builds the expected
 * bytes by hand, compares them with what gravar writes, and reads them back with ler. The other
 * tests cover several cases: a missing or short file reads as the zero record, and unchanged or
 * foreign bytes are written back exactly, including anything after the record. They also check
 * marcaGravacao's reserved values, cutting texts to their widths, refusing characters the code
 * page cannot hold, finding the file whatever its letter case, and failed writes. The last tests
 * check the field table lookup and the ConversaoConfig helpers.
 */
#include "core/dadosconfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray lerFicheiro(const QString &caminho)
{
    QFile f(caminho);
    // A file that cannot be opened yields an empty array, so a missing file simply compares
    // unequal to any expected record.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escreverFicheiro(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    // ASSERT_TRUE in a void helper returns only from the helper; the calling test keeps running
    // with the failure recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void poe(QByteArray &registo, int deslocamento, const QByteArray &bytes)
{
    // Overwrites bytes.size() bytes in place from deslocamento, so the record keeps its length as
    // long as the range fits inside it.
    registo.replace(deslocamento, bytes.size(), bytes);
}

QByteArray preenchido(const QByteArray &texto, int largura)
{
    // Meant for texts no longer than largura, e.g. "necrologia.htm" (14 bytes) at width 15 gets
    // one trailing blank.
    return texto + QByteArray(largura - texto.size(), ' ');
}

class DadosConfigFicheiro : public testing::Test {
protected:
    // Each test gets a fresh directory, which QTemporaryDir removes when the fixture is destroyed.
    QTemporaryDir pasta;
    QString caminho() const { return DadosConfig::caminhoFicheiro(pasta.path()); }
};

// The layout is written out here by hand, independently of the field table.
TEST_F(DadosConfigFicheiro, writesTheRecordByteForByte)
{
    DadosConfig d;
    d.Logotipo = true;
    d.RebordoConta = 9;
    d.RebordoPasso = 6;
    d.CópiasPagela = 258;
    d.PrazoExumação = 5;
    d.EmitirExumação = 2;
    d.CaminhoSímbolo = QStringLiteral("\\Agencia\\simbolos\\cruz.bmp");
    d.UsernameText = QStringLiteral("agência");
    d.ServidorPublico2 = true;
    d.Concelho = QStringLiteral("Vila Nova de Famalicão");
    d.Distrito = QStringLiteral("Viana do Castelo");
    d.NecrologiaNome = QStringLiteral("necrologia.htm");
    d.Email3 = QStringLiteral("imprensa@jornal.pt");
    d.TextoA3 = QStringLiteral("\\Agencia\\Textos\\notícia.rtf");
    d.SubdominioProprio = true;
    d.Reservado2 = 400;
    d.Plataforma = 1;

    // Bytes not set below stay zero, which is how numbers and flags left at their defaults are
    // stored.
    QByteArray esperado(1407, '\0');
    // Every text field is blank-padded, those left empty too (never NULs).
    for (const auto &[inicio, largura] : std::initializer_list<std::pair<int, int>>{
             {9, 160}, {169, 160}, {329, 160}, {490, 100}, {593, 85}, {678, 175}, {853, 160},
             {1013, 35}, {1048, 160}, {1208, 35}, {1243, 160}})
        poe(esperado, inicio, QByteArray(largura, ' '));
    // Offset 1, Rebordo, stays 0, which the read-back checks as false.
    esperado[0] = 1;
    esperado[2] = 9;
    esperado[3] = 6;
    // CópiasPagela takes two bytes, low byte first: 258 = 0x0102 gives 02 01.
    poe(esperado, 4, QByteArray("\x02\x01", 2));
    esperado[7] = 5;
    esperado[8] = 2;
    poe(esperado, 9, preenchido("\\Agencia\\simbolos\\cruz.bmp", 160));
    // Each non-ASCII letter is one code-page byte, so "agência" fills 7 of its 25 bytes.
    poe(esperado, 490, preenchido("ag\xEAncia", 25));
    esperado[591] = 1;
    poe(esperado, 593, preenchido("Vila Nova de Famalic\xE3o", 25));
    // Distrito is 15 wide and "Viana do Castelo" has 16 characters, so the last letter is cut and
    // no blank follows. Concelho's 25 bytes end exactly here, since 593 + 25 = 618.
    poe(esperado, 618, "Viana do Castel");
    poe(esperado, 633, preenchido("necrologia.htm", 15));
    poe(esperado, 1208, preenchido("imprensa@jornal.pt", 35));
    poe(esperado, 1243, preenchido("\\Agencia\\Textos\\not\xED" "cia.rtf", 160));
    esperado[1403] = 1;
    // Reservado2 = 400 = 0x0190, again low byte first.
    poe(esperado, 1404, QByteArray("\x90\x01", 2));
    esperado[1406] = 1;

    ASSERT_TRUE(d.gravar(caminho()));
    EXPECT_EQ(lerFicheiro(caminho()), esperado);

    // The read-back shows the cut Distrito, and the single code-page bytes decode to the same
    // letters.
    const auto lido = DadosConfig::ler(caminho());
    ASSERT_TRUE(lido);
    EXPECT_TRUE(lido->Logotipo);
    EXPECT_FALSE(lido->Rebordo);
    EXPECT_EQ(lido->CópiasPagela, 258);
    EXPECT_EQ(lido->Concelho, QStringLiteral("Vila Nova de Famalicão"));
    EXPECT_EQ(lido->Distrito, QStringLiteral("Viana do Castel"));
    EXPECT_EQ(lido->UsernameText, QStringLiteral("agência"));
    EXPECT_EQ(lido->TextoA3, QStringLiteral("\\Agencia\\Textos\\notícia.rtf"));
    EXPECT_EQ(lido->Reservado2, 400);
    EXPECT_EQ(lido->Plataforma, 1);
}

TEST_F(DadosConfigFicheiro, missingEmptyOrShortFileReadsAsTheZeroRecord)
{
    // -1 means no file, 0 an empty file and 1406 one byte short. The 0x01 bytes would read as true
    // flags and nonzero numbers if a short file were read partly.
    for (const int tamanho : {-1, 0, 1406}) {
        SCOPED_TRACE(tamanho);
        // Removing first keeps each pass independent of the file the previous pass wrote.
        QFile::remove(caminho());
        if (tamanho >= 0)
            escreverFicheiro(caminho(), QByteArray(tamanho, '\x01'));
        const auto d = DadosConfig::ler(caminho());
        ASSERT_TRUE(d);
        for (const auto &campo : CamposConfig()) {
            const QVariant v = d->valor(campo);
            // Whatever the field's type, its value must be empty text, false or 0.
            EXPECT_TRUE(v.toString().isEmpty() || v == QVariant(false) || v == QVariant(0)) << campo.nome;
        }
        EXPECT_EQ(d->Plataforma, 0);
    }
}

TEST_F(DadosConfigFicheiro, unchangedRecordWritesBackIdenticalFileTailIncluded)
{
    // What another program might have left: NUL padding, a flag byte of 2, a negative copy
    // count, a byte the code page leaves undefined, and bytes after record 1. Everything comes
    // back but the NUL padding of the texts, which is written as blanks.
    QByteArray ficheiro(1407, '\0');
    // A flag byte of 2 reads as true below, and the write-back keeps the 2.
    ficheiro[1] = 2;
    // FE FF is -2 as a signed 16-bit little-endian value.
    poe(ficheiro, 4, QByteArray("\xFE\xFF", 2));
    // The \x81 byte comes back exactly after being read into Concelho and written again.
    poe(ficheiro, 593, QByteArray("Lous\xE3\x81"));
    // The NULs and blanks after "smtp.x.pt" are not part of the value read, and are written back
    // as blanks.
    poe(ficheiro, 678, QByteArray("smtp.x.pt\0\0  \0", 14));
    // These 18 bytes follow the 1407-byte record; the expected file keeps them because esperado
    // starts as a copy of ficheiro.
    ficheiro += QByteArray("record two is kept", 18);
    escreverFicheiro(caminho(), ficheiro);

    QByteArray esperado = ficheiro;
    // The expected file is the original with every text turned to blanks, then the two non-blank
    // texts put back.
    for (const auto &campo : CamposConfig())
        if (campo.tipo == TipoCampo::Texto)
            poe(esperado, campo.deslocamento, QByteArray(campo.largura, ' '));
    poe(esperado, 593, QByteArray("Lous\xE3\x81"));
    poe(esperado, 678, QByteArray("smtp.x.pt"));

    const auto d = DadosConfig::ler(caminho());
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->Rebordo);
    EXPECT_EQ(d->CópiasPagela, -2);
    EXPECT_EQ(d->TSMTP, QStringLiteral("smtp.x.pt"));
    ASSERT_TRUE(d->gravar(caminho()));
    EXPECT_EQ(lerFicheiro(caminho()), esperado);
    // This write-back becomes the baseline for the single-field change below.
    ficheiro = esperado;

    // Any bytes at all come back unchanged when the texts are blank-padded.
    QByteArray qualquer(1407, '\0');
    for (int i = 0; i < qualquer.size(); ++i)
        qualquer[i] = char((i * 7919 + 13) % 256 | 0x40);
    for (const auto &campo : CamposConfig())
        if (campo.tipo == TipoCampo::Texto)
            qualquer[campo.deslocamento + campo.largura - 1] = ' ';
    // deBytes and emBytes make the same round trip in memory, with no file.
    EXPECT_EQ(DadosConfig::deBytes(qualquer).emBytes(), qualquer);

    // A changed field rewrites its own bytes only.
    DadosConfig alterado = *d;
    alterado.Tpass = QStringLiteral("segredo");
    ASSERT_TRUE(alterado.gravar(caminho()));
    esperado = ficheiro;
    // Only the 35 bytes from 783 differ from the baseline; the trailing bytes after the record
    // remain.
    poe(esperado, 783, preenchido("segredo", 35));
    EXPECT_EQ(lerFicheiro(caminho()), esperado);
}

TEST_F(DadosConfigFicheiro, saveSetsReservedFieldsAndKeepsCopyCount)
{
    QByteArray ficheiro(1407, '\0');
    poe(ficheiro, 4, QByteArray("\x03\x00", 2));
    ficheiro[489] = 7;
    // Before the save the copy count is 3, byte 489 is 7 and Reservado2 is 1.
    poe(ficheiro, 1404, QByteArray("\x01\x00", 2));
    escreverFicheiro(caminho(), ficheiro);

    auto d = DadosConfig::ler(caminho());
    ASSERT_TRUE(d);
    // After marcaGravacao the save writes 2 at byte 489 and 400 as Reservado2, while the copy
    // count stays 3.
    d->marcaGravacao();
    ASSERT_TRUE(d->gravar(caminho()));
    const QByteArray gravado = lerFicheiro(caminho());
    EXPECT_EQ(gravado.mid(4, 2), QByteArray("\x03\x00", 2));
    EXPECT_EQ(gravado[489], 2);
    EXPECT_EQ(gravado.mid(1404, 2), QByteArray("\x90\x01", 2));
}

TEST_F(DadosConfigFicheiro, everyTextIsCutToItsWidth)
{
    DadosConfig d;
    for (const auto &campo : CamposConfig())
        if (campo.tipo == TipoCampo::Texto)
            d.defineValor(campo, QString(200, u'ç'));
    ASSERT_TRUE(d.gravar(caminho()));
    const auto lido = DadosConfig::ler(caminho());
    ASSERT_TRUE(lido);
    for (const auto &campo : CamposConfig()) {
        if (campo.tipo == TipoCampo::Texto) {
            EXPECT_EQ(lido->valor(campo).toString(), QString(campo.largura, u'ç')) << campo.nome;
        }
    }
}

TEST_F(DadosConfigFicheiro, textTheCodePageCannotHoldIsRefusedAndNothingWritten)
{
    escreverFicheiro(caminho(), QByteArray(1407, 'x'));
    DadosConfig d;
    // "Ł" has no byte in the code page, so gravar must fail before it touches the file.
    d.Concelho = QStringLiteral("Łódź");
    QString erro;
    EXPECT_FALSE(d.gravar(caminho(), &erro));
    // The message quotes the field name and the character that could not be stored.
    EXPECT_TRUE(erro.contains(QStringLiteral("\"Concelho\""))) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("\"Ł\""))) << erro.toStdString();
    // The 1407 "x" bytes written first are still there, so a refused save leaves the old file as
    // it was.
    EXPECT_EQ(lerFicheiro(caminho()), QByteArray(1407, 'x'));
    // A literal "?" and "€" are accepted, so the refusal comes from the unencodable letter and not
    // from a question mark.
    d.Concelho = QStringLiteral("Lodz? €");
    EXPECT_TRUE(d.gravar(caminho()));
}

TEST_F(DadosConfigFicheiro, anExistingFileIsFoundWhateverItsLetterCase)
{
    QByteArray registo(1407, '\0');
    poe(registo, 593, preenchido("Braga", 25));
    // The file is created in upper case, while caminho() is what ler is given.
    escreverFicheiro(pasta.filePath(QStringLiteral("CONFIG.SYS")), registo);
    const auto d = DadosConfig::ler(caminho());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Concelho, QStringLiteral("Braga"));
    ASSERT_TRUE(d->gravar(caminho()));
    // Saving writes to the file found, so the folder still holds only CONFIG.SYS and no copy in
    // another case.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("CONFIG.SYS")});
}

TEST_F(DadosConfigFicheiro, failedWriteReportsAndLeavesNothing)
{
    // A regular file standing where a folder is needed makes the path below impossible to create.
    const QString bloqueio = pasta.filePath(QStringLiteral("naoPasta"));
    escreverFicheiro(bloqueio, "x");
    QString erro;
    EXPECT_FALSE(DadosConfig().gravar(bloqueio + QStringLiteral("/config.sys"), &erro));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível gravar o ficheiro de configuração")));
    // The blocking file keeps its single byte, so the failed save left nothing behind.
    EXPECT_EQ(lerFicheiro(bloqueio), QByteArray("x"));
}

TEST(DadosConfigCampos, fieldsFoundByTheirNames)
{
    const CampoConfig *prazo = CampoConfigPorNome(u"PrazoExumação");
    ASSERT_NE(prazo, nullptr);
    // These offsets match the hand-written layout: byte 7 for PrazoExumação and the last byte,
    // 1406, for Plataforma.
    EXPECT_EQ(prazo->deslocamento, 7);
    EXPECT_EQ(CampoConfigPorNome(u"Plataforma")->deslocamento, 1406);
    EXPECT_EQ(CampoConfigPorNome(u"Inexistente"), nullptr);
    // These 37 fields make up the table that every loop over CamposConfig() walks.
    EXPECT_EQ(CamposConfig().size(), 37u);
}

// RebordoConta, RebordoPasso and EmitirExumação take the whole text; PrazoExumação its start.
struct CasoConversao {
    // Either ConversaoConfig::NumeroDaCaixa or NumeroInicialDaCaixa.
    ConversaoConfig::ByteConvertido (*converte)(const QString &);
    const char *texto;
    int valor;
    // 0 on success. In the cases below, 6 goes with numbers outside 0..255 and 13 with blank or
    // non-numeric text.
    int erro;
};

class ConversaoByte : public testing::TestWithParam<CasoConversao> {};
TEST_P(ConversaoByte, roundsHalvesToEvenAndFailsWithTheSaveErrorNumber)
{
    const auto r = GetParam().converte(QString::fromUtf8(GetParam().texto));
    EXPECT_EQ(r.erro, GetParam().erro);
    EXPECT_EQ(r.valor, GetParam().valor);
}

constexpr auto caixa = &ConversaoConfig::NumeroDaCaixa;
constexpr auto inicio = &ConversaoConfig::NumeroInicialDaCaixa;

// Comma and dot both work as the decimal mark, and halves go to the even neighbour: 2,5 gives 2
// and 3.5 gives 4. Trailing words, as in "5 anos", are refused.
INSTANTIATE_TEST_SUITE_P(
    NumeroDaCaixa, ConversaoByte,
    testing::Values(CasoConversao{caixa, "9", 9, 0}, CasoConversao{caixa, " 6 ", 6, 0},
                    CasoConversao{caixa, "255", 255, 0}, CasoConversao{caixa, "2,5", 2, 0},
                    CasoConversao{caixa, "3.5", 4, 0}, CasoConversao{caixa, "0,4", 0, 0},
                    CasoConversao{caixa, "-0,4", 0, 0}, CasoConversao{caixa, "256", 0, 6},
                    CasoConversao{caixa, "-1", 0, 6}, CasoConversao{caixa, "", 0, 13},
                    CasoConversao{caixa, "  ", 0, 13}, CasoConversao{caixa, "dois", 0, 13},
                    CasoConversao{caixa, "5 anos", 0, 13}));

// Only the leading number counts: "5 anos" gives 5, and text with no number gives 0 with no error.
// 300 and -3 still fail as out of range.
INSTANTIATE_TEST_SUITE_P(
    NumeroInicialDaCaixa, ConversaoByte,
    testing::Values(CasoConversao{inicio, "5 anos", 5, 0}, CasoConversao{inicio, "", 0, 0},
                    CasoConversao{inicio, "anos", 0, 0}, CasoConversao{inicio, "10", 10, 0},
                    CasoConversao{inicio, "2.5", 2, 0}, CasoConversao{inicio, "3.5 anos", 4, 0},
                    CasoConversao{inicio, "255", 255, 0}, CasoConversao{inicio, "300", 0, 6},
                    CasoConversao{inicio, "-3", 0, 6}));

TEST(DadosConfigConversoes, flagsPlatformAndPadding)
{
    EXPECT_TRUE(ConversaoConfig::FlagDaCaixa(Qt::Checked));
    // Only Qt::Checked sets the flag; a partial check stores false.
    EXPECT_FALSE(ConversaoConfig::FlagDaCaixa(Qt::PartiallyChecked));
    EXPECT_EQ(ConversaoConfig::PlataformaDaLista(1), 1);
    // An index of -1 maps to platform 0.
    EXPECT_EQ(ConversaoConfig::PlataformaDaLista(-1), 0);
    EXPECT_EQ(PreencheTexto(QStringLiteral("Funerária"), 12), QStringLiteral("Funerária   "));
    // PreencheTexto counts characters, not bytes, so the ê of "Agência" is kept within 7.
    EXPECT_EQ(PreencheTexto(QStringLiteral("Agência Funerária"), 7), QStringLiteral("Agência"));
    // A null QString becomes all blanks.
    EXPECT_EQ(PreencheTexto(QString(), 3), QStringLiteral("   "));
}

}
