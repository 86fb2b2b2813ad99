// Varnomes.txt: sixteen names that read back whole, commas and quotes included, and the files
// of older versions read as before.
#include "process/varnomes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Varnomes, namesWithCommasQuotesAndBlanksReadBackWhole)
{
    // The temporary folder and everything in it is removed when the test ends, so each run starts
    // with no file.
    QTemporaryDir dir;
    const QString caminho = dir.filePath(Varnomes::Ficheiro);
    QStringList nomes;
    for (int i = 1; i <= 16; ++i)
        nomes << QStringLiteral("V%1").arg(i);
    // The first five names each test one rule of the format, and all must survive the round trip:
    // a comma, embedded quotes, leading blanks, an empty name and a trailing blank.
    nomes[0] = QStringLiteral("Igreja, capela");
    nomes[1] = QStringLiteral("\"Padre\" João");
    nomes[2] = QStringLiteral("  recuo");
    nomes[3] = QString();
    nomes[4] = QStringLiteral("fim ");
    ASSERT_TRUE(Varnomes::gravar(caminho, nomes));
    EXPECT_EQ(Varnomes::ler(caminho), nomes);

    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Each name takes one CRLF line. A name holding a comma is quoted, and an embedded quote is
    // doubled. The accented letter is written as a single byte, not as UTF-8.
    EXPECT_TRUE(bytes.startsWith("\"Igreja, capela\"\r\n\"\"\"Padre\"\" Jo\xe3o\"\r\n")) << bytes.constData();
    // There are sixteen line ends, so the empty fourth name still gets a line of its own.
    EXPECT_EQ(bytes.count("\r\n"), 16);
    // A plain name such as V16 is written without quotes.
    EXPECT_TRUE(bytes.endsWith("V16\r\n"));
}

TEST(Varnomes, readsOlderFilesByTheCommaRule_andMissingNamesAreEmpty)
{
    struct Caso {
        const char *texto;
        QStringList primeiros;
    };
    // Older files can hold several names on one line. Thus "  Local, Hora" gives two names with
    // the blanks trimmed. A quoted part keeps its comma and drops what follows the closing quote.
    // A last line without CRLF still counts.
    const Caso casos[] = {
        {"V1\r\nV2\r\n", {"V1", "V2", ""}},
        {"  Local, Hora\r\n\"Dia, mês\" resto\r\nX", {"Local", "Hora", "Dia, mês", "X", ""}},
        {"", {"", ""}},
    };
    for (const Caso &c : casos) {
        const QStringList lidos = Varnomes::lerTexto(QString::fromUtf8(c.texto));
        // However few names the text holds, the list always has sixteen, padded with empty names.
        ASSERT_EQ(lidos.size(), 16);
        EXPECT_EQ(lidos.mid(0, c.primeiros.size()), c.primeiros) << c.texto;
    }
    QTemporaryDir dir;
    // A file that does not exist reads as sixteen empty names instead of failing.
    EXPECT_EQ(Varnomes::ler(dir.filePath(QStringLiteral("nada.txt"))), QStringList(16, QString()));
}

TEST(Varnomes, aNameTheCodePageCannotHoldIsRefusedAndTheFileKept)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(Varnomes::Ficheiro);
    QStringList nomes(16, QStringLiteral("x"));
    ASSERT_TRUE(Varnomes::gravar(caminho, nomes));
    nomes[6] = QStringLiteral("Missa 🕯");
    QString erro;
    // The seventh name cannot be written in the file's code page. So gravar returns false, names
    // it as "Variável 7" (index 6 counted from one) and leaves the earlier all-"x" file unchanged.
    EXPECT_FALSE(Varnomes::gravar(caminho, nomes, &erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("\"Variável 7\""))) << erro.toStdString();
    EXPECT_EQ(Varnomes::ler(caminho), QStringList(16, QStringLiteral("x")));
}
