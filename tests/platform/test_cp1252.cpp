/*
 * Tests Cp1252, the conversion between Qt strings and Windows-1252 bytes. codifica and descodifica
 * map each way and round-trip all 256 byte values, and a character the code page lacks becomes a
 * single "?". descodificaTexto picks UTF-8 or 1252 by the bytes it gets and reports which one it
 * used. recusa builds a refusal message that names the field, the character that cannot be held
 * and the file.
 */
#include "platform/cp1252.h"

#include <gtest/gtest.h>

namespace {

struct CasoCp1252 {
    const char *texto; // UTF-8
    QByteArray bytes;
};

class Cp1252Casos : public testing::TestWithParam<CasoCp1252> {};

TEST_P(Cp1252Casos, encodesAndDecodesBothWays)
{
    const auto &caso = GetParam();
    // Each pair is checked in both directions, so it must be exact both ways.
    EXPECT_EQ(Cp1252::codifica(QString::fromUtf8(caso.texto)), caso.bytes);
    EXPECT_EQ(Cp1252::descodifica(caso.bytes), QString::fromUtf8(caso.texto));
}

INSTANTIATE_TEST_SUITE_P(
    Letras, Cp1252Casos,
    testing::Values(CasoCp1252{"Famalicão", QByteArray("Famalic\xE3o")},
                    CasoCp1252{"Évora", QByteArray("\xC9vora")},
                    CasoCp1252{"Conceição", QByteArray("Concei\xE7\xE3o")},
                    CasoCp1252{"1ª 2º", QByteArray("1\xAA 2\xBA")},
                    CasoCp1252{"12 €", QByteArray("12 \x80")},
                    CasoCp1252{"“Zé”–Š", QByteArray("\x93Z\xE9\x94\x96\x8A")},
                    CasoCp1252{"", QByteArray()}));

// Decoding every byte value gives one character per byte, and encoding those gives the same bytes
// back. So no byte is lost or merged, whatever it stands for.
TEST(Cp1252, everyByteDecodesAndEncodesBack)
{
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos.append(char(b));
    const QString texto = Cp1252::descodifica(todos);
    ASSERT_EQ(texto.size(), 256);
    EXPECT_EQ(Cp1252::codifica(texto), todos);
}

TEST(Cp1252, charactersOutsideTheCodePageBecomeOneQuestionMarkEach)
{
    EXPECT_EQ(Cp1252::codifica(u"a\u0101b"), QByteArray("a?b"));        // ā
    // The emoji takes two UTF-16 units yet gives a single "?", so encoding goes by whole code
    // points.
    EXPECT_EQ(Cp1252::codifica(QString::fromUtf8("x😀y")), QByteArray("x?y"));
    EXPECT_EQ(Cp1252::codifica(u"\u0080"), QByteArray("?")); // a C1 control that 0x80 (€) hides
    EXPECT_EQ(Cp1252::codigo(U'€'), 0x80);
    EXPECT_EQ(Cp1252::codigo(U'ã'), 0xE3);
    // codigo gives '?' for a character outside the page.
    EXPECT_EQ(Cp1252::codigo(U'\u4E2D'), '?');
}

TEST(Cp1252, textAnotherProgramWroteIsDecodedByWhatItsBytesAre)
{
    const struct {
        QByteArray bytes;
        const char *texto;
        bool utf8;
    } casos[] = {
        {QByteArray("MARIA DA CONCEI\xC7\xC3O"), "MARIA DA CONCEIÇÃO", false},  // Windows-1252
        {QString::fromUtf8("MARIA DA CONCEIÇÃO").toUtf8(), "MARIA DA CONCEIÇÃO", true},
        {QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("São João").toUtf8(), "São João", true}, // its mark dropped
        {QByteArray("\xEF\xBB\xBF" "Braga"), "Braga", true},
        {QByteArray("Braga"), "Braga", false},                                     // either: the same text
        {QByteArray("S\xE3o Jo\xE3o \x80 5"), "São João € 5", false},            // not UTF-8 at its first high byte
        {QByteArray("caf\xC3\xA9 e ch\xE1"), "cafÃ© e chá", false},               // one bad sequence makes it all 1252
    };
    for (const auto &c : casos) {
        // The flag starts at the opposite of the expected value, so the check proves
        // descodificaTexto wrote it.
        bool utf8 = !c.utf8;
        EXPECT_EQ(Cp1252::descodificaTexto(c.bytes, &utf8), QString::fromUtf8(c.texto)) << c.texto;
        EXPECT_EQ(utf8, c.utf8) << c.texto;
    }
}

TEST(Cp1252, aTextTheCodePageCannotHoldIsRefusedNamingFieldAndCharacter)
{
    const struct {
        const char *texto;
        const char *caractere; // empty when the text is held
    } casos[] = {
        {"Famalicão “Zé” – 12 €", ""}, {"Lodz?", ""}, {"Łódź", "Ł"}, {"Missa 🕯", "🕯"}, {"a\u0101", "\u0101"},
    };
    for (const auto &c : casos) {
        const QString m = Cp1252::recusa(QStringLiteral("Concelho"), QString::fromUtf8(c.texto), QStringLiteral("config.sys"));
        // An empty expected character means the text fits and recusa returns an empty message.
        // "Lodz?" shows that a typed "?" is held.
        if (!*c.caractere) {
            EXPECT_TRUE(m.isEmpty()) << c.texto;
            continue;
        }
        EXPECT_TRUE(m.contains(QStringLiteral("\"Concelho\""))) << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral("\"%1\"").arg(QString::fromUtf8(c.caractere)))) << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral("config.sys"))) << m.toStdString();
    }
}

}
