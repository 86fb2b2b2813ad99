// The format of a document file from its name, and from its bytes where the name says nothing.
#include "documents/ficheirosdocumento.h"

#include <gtest/gtest.h>

namespace {

// One row of the name table: the file name given, the format code expected and the load offset
// expected with it.
struct Caso {
    const char *nome;
    int codigo;
    int deslocamento;
};

} // namespace

// Only the end of the name decides the format, whatever the letter case. A leading path with
// backslashes is ignored, and no dot is needed: "ficheirortf" gives 5 just as "carta.rtf" does. An
// ending that is not listed, such as ".odt", ".txt", no ending at all or an empty name, falls to
// 1. Only the two ".TXW"/".TXM" rows carry a non-zero offset, 2 and 30.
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
        // Each failure is labelled with the name under test, so one bad row in the table can be
        // found.
        SCOPED_TRACE(c.nome);
        const FormatoFicheiro f = GetFileFormat(QString::fromUtf8(c.nome));
        EXPECT_EQ(f.codigo, c.codigo);
        EXPECT_EQ(f.offset, c.deslocamento);
    }
}

// The second argument changes only the PDF result, from 12 to 14, for either letter case. A
// ".docx" name asked with true still gives 13.
TEST(GetFileFormat, pdfVariantTwoAsksForPdfA)
{
    EXPECT_EQ(GetFileFormat("x.pdf", false).codigo, 12);
    EXPECT_EQ(GetFileFormat("x.pdf", true).codigo, 14);
    EXPECT_EQ(GetFileFormat("x.PDF", true).codigo, 14);
    EXPECT_EQ(GetFileFormat("x.docx", true).codigo, 13);
}

// The bytes are consulted only when the ending says nothing. "modelo" has no ending, and ".tmp" is
// not one the name table knows. Text with no known signature, such as "Caro senhor", falls back to
// 1, the same code an unknown name gets.
TEST(GetFileFormat, contentDecidesOnlyWhereTheNameSaysNothing)
{
    const QByteArray rtf("{\\rtf1\\ansi hello}");
    // A four-byte header, 26 zero bytes, then part names that include the word document part.
    // FormatoPeloConteudo below shows that the same header with a spreadsheet part is not taken as
    // 13.
    const QByteArray docx = QByteArray("PK\x03\x04", 4) + QByteArray(26, '\0') + "[Content_Types].xml...word/document.xml";
    // The same eight leading bytes are used for the binary file at the end of the Word test. They
    // are padded here with 100 zero bytes.
    const QByteArray doc = QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(100, '\0');
    EXPECT_EQ(GetFileFormat("modelo", false, rtf).codigo, 5);
    // Three leading bytes and two spaces come before "{\rtf1", and the content is still recognised
    // as 5.
    EXPECT_EQ(GetFileFormat("modelo.tmp", false, "\xEF\xBB\xBF  {\\rtf1 x}").codigo, 5);
    EXPECT_EQ(GetFileFormat("modelo", false, docx).codigo, 13);
    EXPECT_EQ(GetFileFormat("modelo", false, doc).codigo, 9);
    EXPECT_EQ(GetFileFormat("modelo", false, "Caro senhor").codigo, 1);
    // A name that says something is never overruled: the loader looks at the bytes itself.
    EXPECT_EQ(GetFileFormat("carta.txt", false, rtf).codigo, 1);
    // Here the name and the bytes disagree, and the name's code wins every time.
    EXPECT_EQ(GetFileFormat("carta.doc", false, rtf).codigo, 9);
    EXPECT_EQ(GetFileFormat("carta.htm", false, docx).codigo, 4);
}

// A result of 0 means that nothing was recognised. That covers empty input, a signature cut short
// ("{\rt") and a header whose inner part names a workbook rather than a word document.
TEST(FormatoPeloConteudo, readsTheSignatures)
{
    EXPECT_EQ(FormatoPeloConteudo("{\\rtf1}"), 5);
    EXPECT_EQ(FormatoPeloConteudo(QByteArray("PK\x03\x04", 4) + "xl/workbook.xml"), 0); // a spreadsheet
    EXPECT_EQ(FormatoPeloConteudo(""), 0);
    EXPECT_EQ(FormatoPeloConteudo("{\\rt"), 0);
}

// ---- loading and saving by code ------------------------------------------------------------

#include "documents/documento.h"
#include "documents/libreoffice.h"
#include "descricaodocumento.h"
#include "support/leitorpdf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Reads the whole file as raw bytes, so that tests can look at exactly what a save wrote.
QByteArray conteudo(const QString &f)
{
    QFile a(f);
    a.open(QIODevice::ReadOnly);
    return a.readAll();
}

// The file is truncated first, so a second write to the same path replaces the earlier content, as
// with carta.txt below.
void escrever(const QString &f, const QByteArray &b)
{
    QFile a(f);
    a.open(QIODevice::WriteOnly | QIODevice::Truncate);
    a.write(b);
}

// PATH without LibreOffice for the life of the object.
struct SemLibreOffice {
    // The member initialiser runs before the constructor body, so the real PATH is captured before
    // it is replaced. The destructor puts it back, and later tests see the real PATH again.
    QByteArray antes = qgetenv("PATH");
    SemLibreOffice() { qputenv("PATH", "/nonexistent"); }
    ~SemLibreOffice() { qputenv("PATH", antes); }
};

} // namespace

// Each of the three names of the program's own XML format is saved, then loaded with the code and
// offset its name gives. The result must describe the same as the fixture.
TEST(FicheirosDocumento, ownXmlFormats_readBackEqual_whateverTheLoadOffset)
{
    QTemporaryDir dir;
    Documento original;
    descricao::montarFixture(original);
    const QString esperado = descricao::descrever(original);
    for (const char *nome : {"modelo.xml", "MODELO.TXW", "modelo.txm"}) {
        SCOPED_TRACE(nome);
        const QString f = dir.filePath(QString::fromLatin1(nome));
        const FormatoFicheiro fmt = GetFileFormat(f);
        QString erro;
        ASSERT_TRUE(gravarDocumento(original, f, fmt.codigo, &erro)) << erro.toStdString();
        // The saved file starts directly with the XML declaration, whatever offset the name
        // implies. Loading it back with offset 2 or 30 must still give an equal document.
        EXPECT_TRUE(conteudo(f).startsWith("<?xml"));
        Documento lido;
        ASSERT_TRUE(carregarDocumento(lido, f, fmt.codigo, fmt.offset, &erro)) << erro.toStdString();
        EXPECT_EQ(descricao::descrever(lido), esperado);
    }
    // A file whose XML starts after the offset's header reads too.
    const QString comCabecalho = dir.filePath(QStringLiteral("velho.txm"));
    // This depends on the loop above having written modelo.xml. Thirty filler bytes are put in
    // front of its XML.
    escrever(comCabecalho, QByteArray(30, 'x') + conteudo(dir.filePath(QStringLiteral("modelo.xml"))));
    Documento lido;
    QString erro;
    // Offset 30 skips exactly those filler bytes, so the XML parse starts at the declaration.
    ASSERT_TRUE(carregarDocumento(lido, comCabecalho, FormatoDocumento::Proprio, 30, &erro)) << erro.toStdString();
    EXPECT_EQ(descricao::descrever(lido), esperado);
}

TEST(FicheirosDocumento, otherFormats_writeWhatTheirReadersTake)
{
    QTemporaryDir dir;
    Documento original;
    descricao::montarFixture(original);
    QString erro;

    const QString txt = dir.filePath(QStringLiteral("carta.txt"));
    ASSERT_TRUE(gravarDocumento(original, txt, GetFileFormat(txt).codigo, &erro)) << erro.toStdString();
    // The text save is UTF-8 and starts with the fixture's first text, including the accented
    // letters.
    EXPECT_TRUE(QString::fromUtf8(conteudo(txt)).startsWith(QStringLiteral("Conceição Ševčík")));
    const QString htm = dir.filePath(QStringLiteral("carta.htm"));
    ASSERT_TRUE(gravarDocumento(original, htm, GetFileFormat(htm).codigo, &erro)) << erro.toStdString();
    // Both the text and the HTML files are loaded back, and the framed paragraph's text must
    // survive each one.
    for (const QString &f : {txt, htm}) {
        Documento lido;
        ASSERT_TRUE(carregarDocumento(lido, f, GetFileFormat(f).codigo, 0, &erro)) << erro.toStdString();
        EXPECT_TRUE(lido.corpo()->toPlainText().contains(QStringLiteral("Parágrafo com moldura"))) << f.toStdString();
    }
    // A text file another program wrote in Windows-1252 reads with its accents.
    escrever(txt, "Concei\xe7\xe3o");
    Documento ansi;
    ASSERT_TRUE(carregarDocumento(ansi, txt, FormatoDocumento::Texto, 0, &erro));
    EXPECT_EQ(ansi.corpo()->toPlainText(), QStringLiteral("Conceição"));

    // The style-sheet save writes an @page rule with the page size and the four margins. After it
    // come the rules for each style the fixture uses, such as a 14pt bold Arial and a double left
    // border.
    const QString css = dir.filePath(QStringLiteral("estilo.css"));
    ASSERT_TRUE(gravarDocumento(original, css, GetFileFormat(css).codigo, &erro)) << erro.toStdString();
    const QString folha = QString::fromUtf8(conteudo(css));
    EXPECT_TRUE(folha.startsWith(QStringLiteral("@page { size: 841.9pt 595.3pt; margin: 56.7pt 56.7pt 56.7pt 50pt; }")))
        << folha.toStdString();
    EXPECT_TRUE(folha.contains(QStringLiteral("font-family: 'Arial'; font-size: 14pt; font-weight: bold;")));
    EXPECT_TRUE(folha.contains(QStringLiteral("border-left: 2pt double #000000; padding-left: 3pt;")));

    // PDF is saved twice to the same path, once plain and once asking for the PDF/A variant. The
    // second save overwrites the first.
    for (const bool pdfA : {false, true}) {
        SCOPED_TRACE(pdfA);
        const QString pdf = dir.filePath(QStringLiteral("carta.pdf"));
        const FormatoFicheiro fmt = GetFileFormat(pdf, pdfA);
        ASSERT_TRUE(gravarDocumento(original, pdf, fmt.codigo, &erro)) << erro.toStdString();
        const LeitorPdf lido = LeitorPdf::ler(pdf);
        ASSERT_TRUE(lido.erro.isEmpty()) << lido.erro.toStdString();
        ASSERT_EQ(lido.paginas.size(), 1u);
        // The landscape page, its text as the page renderer drew it.
        EXPECT_NEAR(lido.paginas[0].tamanho.width(), 16838, 20);
        EXPECT_NEAR(lido.paginas[0].tamanho.height(), 11906, 20);
        EXPECT_TRUE(lido.paginas[0].textoTodo().contains(QStringLiteral("Conceição"))) << lido.paginas[0].textoTodo().toStdString();
        // The "pdfaid:part" marker appears in the bytes exactly when the variant was asked for.
        EXPECT_EQ(conteudo(pdf).contains("pdfaid:part"), pdfA);
        Documento d;
        // PDF is write-only: loading it with the same code fails.
        EXPECT_FALSE(carregarDocumento(d, pdf, fmt.codigo, 0, &erro));
    }
    // After every save above, no file matching "*.parcial" is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.parcial")}, QDir::Files), QStringList());
}

TEST(FicheirosDocumento, doc_rtfOrWordInsideReadDirectly_binaryNeedsLibreOffice)
{
    QTemporaryDir dir;
    Documento original;
    descricao::montarFixture(original);
    QString erro;
    const QString rtf = dir.filePath(QStringLiteral("a.rtf")), docx = dir.filePath(QStringLiteral("a.docx"));
    ASSERT_TRUE(gravarDocumento(original, rtf, FormatoDocumento::Rtf, &erro));
    ASSERT_TRUE(gravarDocumento(original, docx, FormatoDocumento::Docx, &erro));
    // The PATH override starts only after the RTF and DOCX files are written, so it affects only
    // the loads and saves below.
    SemLibreOffice sem;
    for (const QString &f : {rtf, docx}) {
        const QString doc = dir.filePath(QStringLiteral("CARTA.DOC"));
        // QFile::copy does not overwrite an existing file, so the previous iteration's CARTA.DOC
        // is removed first.
        QFile::remove(doc);
        ASSERT_TRUE(QFile::copy(f, doc));
        Documento lido;
        // The ".DOC" name gives the Word code. RTF or DOCX bytes under that name still load with
        // no external program.
        ASSERT_TRUE(carregarDocumento(lido, doc, GetFileFormat(doc).codigo, 0, &erro)) << erro.toStdString();
        EXPECT_EQ(descricao::descrever(lido), descricao::descrever(original)) << f.toStdString();
    }
    // A real Word 97-2003 file without LibreOffice: the message names what to install, and the
    // document stays as it was; saving as .doc says the same and writes nothing.
    const QString binario = dir.filePath(QStringLiteral("velho.doc"));
    // The eight leading bytes are followed by 504 zero bytes, 512 bytes in all. The content is not
    // a readable Word file without the external converter.
    escrever(binario, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'));
    Documento doc;
    // This text is there to show that a failed load leaves the document untouched.
    QTextCursor(doc.corpo()).insertText(QStringLiteral("o que estava"));
    EXPECT_FALSE(carregarDocumento(doc, binario, FormatoDocumento::Word97, 0, &erro));
    EXPECT_EQ(erro, LibreOffice::mensagemEmFalta());
    EXPECT_TRUE(erro.contains(QStringLiteral("libreoffice-writer")));
    EXPECT_EQ(doc.corpo()->toPlainText(), QStringLiteral("o que estava"));
    const QString novo = dir.filePath(QStringLiteral("novo.doc"));
    EXPECT_FALSE(gravarDocumento(original, novo, FormatoDocumento::Word97, &erro));
    EXPECT_EQ(erro, LibreOffice::mensagemEmFalta());
    // The failed save must not leave a file behind at the target path.
    EXPECT_FALSE(QFile::exists(novo));
}

TEST(FicheirosDocumento, doc_throughLibreOffice_whenInstalled)
{
    // The test runs only where LibreOffice::programa() finds the program; otherwise it is skipped,
    // not failed.
    if (LibreOffice::programa().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir dir;
    Documento original;
    descricao::montarFixture(original);
    const QString doc = dir.filePath(QStringLiteral("carta.doc"));
    QString erro;
    ASSERT_TRUE(gravarDocumento(original, doc, FormatoDocumento::Word97, &erro)) << erro.toStdString();
    // The converter's output is recognised as Word97 by its bytes alone.
    EXPECT_EQ(FormatoPeloConteudo(conteudo(doc)), FormatoDocumento::Word97);
    Documento lido;
    ASSERT_TRUE(carregarDocumento(lido, doc, FormatoDocumento::Word97, 0, &erro)) << erro.toStdString();
    EXPECT_TRUE(lido.corpo()->toPlainText().contains(QStringLiteral("Conceição Ševčík")));
    // The landscape page setting survives the round trip through the converter.
    EXPECT_TRUE(lido.pagina.paisagem);
}
