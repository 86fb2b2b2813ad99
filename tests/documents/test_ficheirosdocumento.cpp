// The format of a document file from its name, and from its bytes where the name says nothing.
#include "documents/ficheirosdocumento.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    const char *nome;
    int codigo;
    int deslocamento;
};

} // namespace

TEST(GetFileFormat, byTheEndOfTheName)
{
    const Caso casos[] = {
        {"C:\\A\\MODELO.TXW", 3, 2},
        {"MODELO.TXM", 3, 30},
        {"modelo.txw", 3, 2},
        {"carta.rtf", 5, 0},
        {"x.htm", 4, 0},
        {"x.html", 4, 0},
        {"x.HTML", 4, 0},
        {"x.doc", 9, 0},
        {"C:\\DOCS\\CARTA.DOC", 9, 0},
        {"relatoriodoc", 9, 0}, // no dot needed
        {"x.xml", 10, 0},
        {"x.css", 11, 0},
        {"x.pdf", 12, 0},
        {"x.docx", 13, 0},
        {"x.DOCX", 13, 0},
        {"x.txt", 1, 0},
        {"semextensao", 1, 0},
        {"", 1, 0},
        {"x.odt", 1, 0},
        {"ficheirortf", 5, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const FormatoFicheiro f = GetFileFormat(QString::fromUtf8(c.nome));
        EXPECT_EQ(f.codigo, c.codigo);
        EXPECT_EQ(f.offset, c.deslocamento);
    }
}

TEST(GetFileFormat, pdfVariantTwoAsksForPdfA)
{
    EXPECT_EQ(GetFileFormat("x.pdf", false).codigo, 12);
    EXPECT_EQ(GetFileFormat("x.pdf", true).codigo, 14);
    EXPECT_EQ(GetFileFormat("x.PDF", true).codigo, 14);
    EXPECT_EQ(GetFileFormat("x.docx", true).codigo, 13);
}

TEST(GetFileFormat, contentDecidesOnlyWhereTheNameSaysNothing)
{
    const QByteArray rtf("{\\rtf1\\ansi hello}");
    const QByteArray docx = QByteArray("PK\x03\x04", 4) + QByteArray(26, '\0') + "[Content_Types].xml...word/document.xml";
    const QByteArray doc = QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(100, '\0');
    EXPECT_EQ(GetFileFormat("modelo", false, rtf).codigo, 5);
    EXPECT_EQ(GetFileFormat("modelo.tmp", false, "\xEF\xBB\xBF  {\\rtf1 x}").codigo, 5);
    EXPECT_EQ(GetFileFormat("modelo", false, docx).codigo, 13);
    EXPECT_EQ(GetFileFormat("modelo", false, doc).codigo, 9);
    EXPECT_EQ(GetFileFormat("modelo", false, "Caro senhor").codigo, 1);
    // A name that says something is never overruled: the loader looks at the bytes itself.
    EXPECT_EQ(GetFileFormat("carta.txt", false, rtf).codigo, 1);
    EXPECT_EQ(GetFileFormat("carta.doc", false, rtf).codigo, 9);
    EXPECT_EQ(GetFileFormat("carta.htm", false, docx).codigo, 4);
}

TEST(FormatoPeloConteudo, readsTheSignatures)
{
    EXPECT_EQ(FormatoPeloConteudo("{\\rtf1}"), 5);
    EXPECT_EQ(FormatoPeloConteudo(QByteArray("PK\x03\x04", 4) + "xl/workbook.xml"), 0); // a spreadsheet
    EXPECT_EQ(FormatoPeloConteudo(""), 0);
    EXPECT_EQ(FormatoPeloConteudo("{\\rt"), 0);
}
