/*
 * Tests the file holding the printer name. PagPrinter::caminhoFicheiro gives its path in a folder,
 * ler returns the stored name or no value when the file cannot be read, and gravar writes the
 * name. The fixture writes and reads raw bytes at that path, so encoding, quoting and line endings
 * are checked byte by byte.
 */
#include "core/pagprinter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PagPrinterFicheiro : public testing::Test {
protected:
    QTemporaryDir pasta;
    void escreve(const QByteArray &bytes)
    {
        QFile f(PagPrinter::caminhoFicheiro(pasta.path()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray conteudo() const
    {
        QFile f(PagPrinter::caminhoFicheiro(pasta.path()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(PagPrinterFicheiro, missingFileFailsTheRead)
{
    EXPECT_FALSE(PagPrinter::ler(pasta.path()).has_value());
}

TEST_F(PagPrinterFicheiro, readsTheFirstFieldOfTheFirstLine)
{
    // Only the first field of the first line is taken, trimmed, and a quoted field keeps its
    // comma. Bytes are read as Windows-1252. An empty file gives an empty name, not a failed read.
    const struct {
        QByteArray bytes;
        const char *nome;
    } casos[] = {
        {"HP LaserJet\r\n", "HP LaserJet"},
        {"  Epson Sala  \r\nsegunda linha\r\n", "Epson Sala"},
        {"Canon, sala 2\r\n", "Canon"},          // written by hand or by older versions
        {"\"Canon, sala 2\"\r\n", "Canon, sala 2"},
        {"Impress\xE3o \xBA" "1", "Impressão º1"},  // Windows-1252, no line end
        {"", ""},
    };
    for (const auto &caso : casos) {
        escreve(caso.bytes);
        const auto nome = PagPrinter::ler(pasta.path());
        ASSERT_TRUE(nome.has_value()) << caso.bytes.constData();
        EXPECT_EQ(*nome, QString::fromUtf8(caso.nome));
    }
}

TEST_F(PagPrinterFicheiro, writesOneLineInWindows1252AndReadsItBack)
{
    ASSERT_TRUE(PagPrinter::gravar(pasta.path(), QStringLiteral("Impressão Pagelas")));
    // gravar encodes in Windows-1252, ends the line with CRLF, and quotes a name that contains a
    // comma.
    EXPECT_EQ(conteudo(), QByteArray("Impress\xE3o Pagelas\r\n"));
    EXPECT_EQ(PagPrinter::ler(pasta.path()), QStringLiteral("Impressão Pagelas"));

    // A name with a comma comes back whole.
    ASSERT_TRUE(PagPrinter::gravar(pasta.path(), QStringLiteral("Canon, sala 2")));
    EXPECT_EQ(conteudo(), QByteArray("\"Canon, sala 2\"\r\n"));
    EXPECT_EQ(PagPrinter::ler(pasta.path()), QStringLiteral("Canon, sala 2"));
}

TEST_F(PagPrinterFicheiro, failedWriteReportsIt)
{
    QString erro;
    // A path inside a missing folder fails, and the error text names PagPrinter.txt.
    EXPECT_FALSE(PagPrinter::gravar(pasta.filePath(QStringLiteral("nao/existe")), QStringLiteral("HP"), &erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("PagPrinter.txt")));
}

}
