// The Word (.docx) reader and writer: round trips through our own writer, what other word
// processors write (styles, text boxes stored twice, fields, split runs), and damaged files.
#include "documents/docx.h"
#include "documents/documento.h"
#include "documents/ficheirosdocumento.h"
#include "documents/zip.h"
#include "descricaodocumento.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace descricao;

namespace {

// Exercises the .docx reader and writer in Docx with documents built two ways. One is
// montarFixture's document, saved and loaded in round trips. The others are packages assembled
// part by part with EscritorZip to mimic other word processors. kCabecalhoXml opens a document
// part that declares every namespace the cases use, and documentoSimples closes the body and adds
// the package relationships, so a test supplies only body XML and any extra parts. Results are
// compared through descrever's text description or through frames, text, formats, tables and page
// settings. Damaged files must fail with a known message and leave the target document unchanged.
const char *kCabecalhoXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
    " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
    " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
    " xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\""
    " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
    " xmlns:v=\"urn:schemas-microsoft-com:vml\" mc:Ignorable=\"wps\"><w:body>";

// The package relationships point the office document relationship at word/document.xml, the part
// every case's body goes into.
const char *kRelsPacote =
    "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\""
    " Target=\"word/document.xml\"/></Relationships>";

// A .docx as another word processor would store it, from its parts.
QByteArray pacote(const QTemporaryDir &dir, const std::vector<std::pair<const char *, QByteArray>> &partes)
{
    // Every call reuses the same file name and removes it first, so the zip writer starts from
    // nothing. The bytes are read back because Docx::ler and the damaged-file cases work on raw
    // data.
    const QString caminho = dir.filePath(QStringLiteral("feito.docx"));
    QFile::remove(caminho);
    EscritorZip zip(caminho);
    for (const auto &[nome, dados] : partes)
        zip.acrescentar(nome, dados);
    // fechar reports a problem as text; an empty string means the archive was finished.
    EXPECT_EQ(zip.fechar(), QString());
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// outras is taken by value, so the two required parts are appended after the caller's extra parts
// without changing the caller's list.
QByteArray documentoSimples(const QTemporaryDir &dir, const QByteArray &corpo,
                            std::vector<std::pair<const char *, QByteArray>> outras = {})
{
    outras.push_back({"_rels/.rels", kRelsPacote});
    outras.push_back({"word/document.xml", kCabecalhoXml + corpo + "</w:body></w:document>"});
    return pacote(dir, outras);
}

} // namespace

// The description after the first load must equal the original's, and a second save and load must
// leave it unchanged. This catches anything the writer emits that the reader takes differently.
TEST(Docx, roundTrip_fixtureLoadSaveLoadIsEqual)
{
    QTemporaryDir dir;
    Documento original;
    montarFixture(original);
    const QString f1 = dir.filePath(QStringLiteral("um.docx")), f2 = dir.filePath(QStringLiteral("dois.docx"));
    QString erro;
    ASSERT_TRUE(Docx::escrever(original, f1, &erro)) << erro.toStdString();
    QFile a(f1);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    Documento lido;
    ASSERT_TRUE(Docx::ler(lido, a.readAll(), &erro)) << erro.toStdString();
    const QString primeira = descrever(lido);
    EXPECT_EQ(descrever(original), primeira);

    ASSERT_TRUE(Docx::escrever(lido, f2, &erro)) << erro.toStdString();
    QFile b(f2);
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    Documento denovo;
    ASSERT_TRUE(Docx::ler(denovo, b.readAll(), &erro)) << erro.toStdString();
    EXPECT_EQ(primeira, descrever(denovo));
    // One frame, although the file holds each text box twice (with its VML fallback).
    EXPECT_EQ(denovo.molduras().size(), 1u);
    // Both picture formats in the fixture survive the two round trips. Sorting makes the check
    // independent of storage order.
    QStringList formatos;
    for (const QString &n : denovo.nomesImagens())
        formatos << QString::fromLatin1(denovo.formatoImagem(n));
    formatos.sort();
    EXPECT_EQ(formatos, (QStringList{"jpeg", "png"}));
    // The same fixture through the word processor's save and load by code.
    const QString f3 = dir.filePath(QStringLiteral("CARTA.DOCX"));
    // gravarDocumento and carregarDocumento pick the format by the code GetFileFormat returns for
    // the upper-case .DOCX name, and must give the same description as the direct calls.
    ASSERT_TRUE(gravarDocumento(original, f3, GetFileFormat(f3).codigo, &erro)) << erro.toStdString();
    Documento pelaJanela;
    ASSERT_TRUE(carregarDocumento(pelaJanela, f3, GetFileFormat(f3).codigo, 0, &erro)) << erro.toStdString();
    EXPECT_EQ(primeira, descrever(pelaJanela));
}

TEST(Docx, textBoxStoredTwice_isReadOnce)
{
    QTemporaryDir dir;
    const QByteArray caixa =
        "<w:txbxContent><w:p><w:r><w:t>Quadro (#Nome#)</w:t></w:r></w:p></w:txbxContent>";
    // DrawingML offsets are in EMU, 635 to a twip: 635000 gives 1000, 317500 gives 500, and the
    // 1270000 × 635000 extent gives 2000 × 1000.
    const QByteArray ancora =
        "<wp:anchor behindDoc=\"0\" relativeHeight=\"3\"><wp:simplePos x=\"0\" y=\"0\"/>"
        "<wp:positionH relativeFrom=\"page\"><wp:posOffset>635000</wp:posOffset></wp:positionH>"
        "<wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>317500</wp:posOffset></wp:positionV>"
        "<wp:extent cx=\"1270000\" cy=\"635000\"/><wp:docPr id=\"1\" name=\"Caixa\"/>"
        "<a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\">"
        "<wps:wsp><wps:spPr/><wps:txbx>" + caixa + "</wps:txbx><wps:bodyPr/></wps:wsp></a:graphicData></a:graphic></wp:anchor>";
    // The VML copy gives the same box in points, 20 twips each: 50, 25, 100 and 50 points become
    // 1000, 500, 2000 and 1000, so the frame matches whichever branch is read.
    const QByteArray fallback =
        "<mc:Fallback><w:pict><v:rect style=\"position:absolute;margin-left:50pt;margin-top:25pt;width:100pt;height:50pt;"
        "z-index:3;mso-position-horizontal-relative:page\"><v:textbox>" + caixa + "</v:textbox></v:rect></w:pict></mc:Fallback>";
    const struct {
        const char *requer;
    } casos[] = {{"wps"}, {"wpg"}}; // read the choice; a choice we cannot read: its fallback
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.requer);
        // The box's run sits between Antes and depois, so the frame is anchored at character 6,
        // after "Antes " with its space, and the body text keeps nothing of the box.
        const QByteArray corpo = "<w:p><w:r><w:t>Antes </w:t></w:r><w:r><mc:AlternateContent><mc:Choice Requires=\"" +
                                 QByteArray(caso.requer) + "\"><w:drawing>" + ancora + "</w:drawing></mc:Choice>" + fallback +
                                 "</mc:AlternateContent></w:r><w:r><w:t>depois</w:t></w:r></w:p>";
        Documento doc;
        QString erro;
        ASSERT_TRUE(Docx::ler(doc, documentoSimples(dir, corpo), &erro)) << erro.toStdString();
        // Exactly one frame in both cases: the reader takes the Choice when it requires wps and
        // the Fallback for wpg, never both.
        ASSERT_EQ(doc.molduras().size(), 1u);
        const MolduraTexto &m = doc.molduras()[0];
        EXPECT_EQ(m.texto->toPlainText(), QStringLiteral("Quadro (#Nome#)"));
        EXPECT_EQ(m.posicao.rect, QRectF(1000, 500, 2000, 1000));
        EXPECT_EQ(m.posicao.refH, Posicionamento::RefH::Pagina);
        EXPECT_EQ(m.posicao.posicaoAncora, 6); // after "Antes "
        EXPECT_EQ(doc.corpo()->toPlainText(), QStringLiteral("Antes depois"));
    }
}

TEST(Docx, reader_flattensStylesAndTakesWhatOtherWritersWrite)
{
    QTemporaryDir dir;
    // Font sizes are in half points, so the default 22 gives 11 pt and Titulo's 32 gives 16 pt.
    // Titulo is based on Normal and replaces its justified alignment with centring.
    const QByteArray estilos =
        "<?xml version=\"1.0\"?><w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\"/><w:sz w:val=\"22\"/></w:rPr>"
        "</w:rPrDefault></w:docDefaults>"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:pPr><w:jc w:val=\"both\"/></w:pPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Titulo\"><w:basedOn w:val=\"Normal\"/><w:pPr><w:jc w:val=\"center\"/>"
        "<w:pBdr><w:bottom w:val=\"double\" w:sz=\"12\" w:space=\"2\" w:color=\"FF0000\"/></w:pBdr></w:pPr>"
        "<w:rPr><w:b/><w:sz w:val=\"32\"/></w:rPr></w:style>"
        "<w:style w:type=\"character\" w:styleId=\"Enfase\"><w:rPr><w:i/></w:rPr></w:style></w:styles>";
    // The body mixes what other writers produce: a marker split across two runs, one with a
    // character style; a DATE field whose instruction is dropped while its shown result stays; a
    // tracked deletion that is left out; a table with a vertical merge and a horizontal span; and
    // a landscape section with its own margins.
    const QByteArray corpo =
        "<w:p><w:pPr><w:pStyle w:val=\"Titulo\"/></w:pPr><w:r><w:t>Funeral</w:t></w:r></w:p>"
        "<w:p><w:r><w:t xml:space=\"preserve\">Sr. (#No</w:t></w:r><w:r><w:rPr><w:rStyle w:val=\"Enfase\"/></w:rPr>"
        "<w:t>me#)</w:t></w:r><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> DATE </w:instrText></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>12-12-2026</w:t></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:del><w:r><w:delText>apagado</w:delText></w:r></w:del></w:p>"
        "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"2000\"/></w:tblGrid>"
        "<w:tr><w:tc><w:tcPr><w:vMerge w:val=\"restart\"/></w:tcPr><w:p><w:r><w:t>A</w:t></w:r></w:p></w:tc>"
        "<w:tc><w:p><w:r><w:t>B</w:t></w:r></w:p></w:tc></w:tr>"
        "<w:tr><w:tc><w:tcPr><w:vMerge/></w:tcPr><w:p/></w:tc><w:tc><w:p><w:r><w:t>C</w:t></w:r></w:p></w:tc></w:tr>"
        "<w:tr><w:tc><w:tcPr><w:gridSpan w:val=\"2\"/></w:tcPr><w:p><w:r><w:t>Larga</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
        "<w:p><w:r><w:t>Fim</w:t></w:r></w:p>"
        "<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/>"
        "<w:pgMar w:top=\"1417\" w:right=\"1134\" w:bottom=\"1134\" w:left=\"1701\" w:header=\"708\" w:footer=\"708\"/></w:sectPr>";
    Documento doc;
    QString erro;
    ASSERT_TRUE(Docx::ler(doc, documentoSimples(dir, corpo, {{"word/styles.xml", estilos}}), &erro)) << erro.toStdString();
    const QString texto = doc.corpo()->toPlainText();
    // The split marker must read whole as (#Nome#), with the field's shown result right after it.
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Funeral\nSr. (#Nome#)12-12-2026\n"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("DATE")));
    EXPECT_FALSE(texto.contains(QStringLiteral("apagado")));
    EXPECT_EQ(doc.corpo()->defaultFont().family(), QStringLiteral("Arial"));
    EXPECT_EQ(doc.corpo()->defaultFont().pointSizeF(), 11);

    const QTextBlock titulo = doc.corpo()->begin();
    EXPECT_EQ(titulo.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat ft = titulo.begin().fragment().charFormat();
    EXPECT_EQ(ft.fontWeight(), QFont::Bold);
    EXPECT_EQ(ft.fontPointSize(), 16);
    // The border size is in eighths of a point and its spacing in points, so 12 becomes 30 twips
    // of width and 2 becomes 40 twips of distance.
    const MolduraParagrafo mp = MolduraParagrafo::de(titulo.blockFormat());
    EXPECT_EQ(mp.estilo, MolduraParagrafo::Fundo | MolduraParagrafo::Dupla);
    EXPECT_EQ(mp.largura, 30);
    EXPECT_EQ(mp.distancia, 40);
    EXPECT_EQ(mp.cor, QColor(Qt::red));
    const QTextBlock segundo = titulo.next();
    EXPECT_EQ(segundo.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify); // the default style
    bool italico = false;
    // Only the run with the Enfase character style must come out italic.
    for (auto it = segundo.begin(); !it.atEnd(); ++it)
        if (it.fragment().text() == QStringLiteral("me#)"))
            italico = it.fragment().charFormat().fontItalic();
    EXPECT_TRUE(italico);

    QTextTable *tabela = nullptr;
    // The table is found among the root frame's children; the last one found is kept, and this
    // body holds only one.
    for (auto it = doc.corpo()->rootFrame()->begin(); !it.atEnd(); ++it)
        if (auto *t = qobject_cast<QTextTable *>(it.currentFrame()))
            tabela = t;
    ASSERT_NE(tabela, nullptr);
    EXPECT_EQ(tabela->rows(), 3);
    EXPECT_EQ(tabela->columns(), 2);
    // vMerge restart in row 0 followed by a bare vMerge in row 1 makes one cell with a row span of
    // 2. gridSpan 2 in row 2 gives a column span of 2.
    EXPECT_EQ(tabela->cellAt(0, 0).rowSpan(), 2);
    EXPECT_EQ(tabela->cellAt(2, 0).columnSpan(), 2);
    EXPECT_TRUE(texto.endsWith(QStringLiteral("Fim")));
    // The page keeps the given twips unchanged: landscape, 16838 wide, with a left margin of 1701.
    EXPECT_TRUE(doc.pagina.paisagem);
    EXPECT_EQ(doc.pagina.largura, 16838);
    EXPECT_EQ(doc.pagina.margemEsquerda, 1701);
}

TEST(Docx, damagedOrHostileFiles_giveAMessageAndLeaveTheDocument)
{
    QTemporaryDir dir;
    Documento bom;
    montarFixture(bom);
    const QString valido = dir.filePath(QStringLiteral("bom.docx"));
    ASSERT_TRUE(Docx::escrever(bom, valido));
    QFile v(valido);
    v.open(QIODevice::ReadOnly);
    const QByteArray inteiro = v.readAll();

    // The picture part will hold only the first 40 bytes of this PNG, so the part exists but
    // cannot be decoded.
    const QByteArray png = codificar(imagemTeste(Qt::red), "PNG");
    const QByteArray relsImagem =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId5\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\""
        " Target=\"media/x.png\"/><Relationship Id=\"rId6\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\""
        " Target=\"header9.xml\"/></Relationships>";
    // An inline picture that refers to rId5, which relsImagem maps to media/x.png. rId6 maps to a
    // header part, used by the last case.
    const QByteArray inlinePng =
        "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"12700\" cy=\"12700\"/><a:graphic><a:graphicData>"
        "<a:blip r:embed=\"rId5\"/></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";
    // 300 nested content controls that are never closed. The expected nesting message shows that
    // the depth limit is hit before the end of the part is reached.
    QByteArray fundo;
    for (int i = 0; i < 300; ++i)
        fundo += "<w:sdt><w:sdtContent>";
    // The zip bomb case stores 8 << 20 spaces, 8 MiB that compress to very little, and the reader
    // must refuse the part for its decompressed size.
    const struct {
        const char *caso;
        QByteArray dados;
        const char *inicio;
    } casos[] = {
        {"not a zip", "isto não é um documento", "O ficheiro não é um documento Word válido"},
        {"truncated", inteiro.left(inteiro.size() / 2), "O ficheiro não é um documento Word válido"},
        {"no document part", pacote(dir, {{"_rels/.rels", kRelsPacote}, {"word/styles.xml", "<x/>"}}),
         "O ficheiro não é um documento Word: falta a parte \"word/document.xml\"."},
        {"zip bomb", pacote(dir, {{"_rels/.rels", kRelsPacote}, {"word/document.xml", QByteArray(8 << 20, ' ')}}),
         "O ficheiro Word está danificado: a parte \"word/document.xml\" descomprimida é demasiado grande."},
        {"broken xml", documentoSimples(dir, "<w:p><w:r>"), "O ficheiro Word está danificado: a parte \"word/document.xml\" tem XML inválido"},
        {"nesting", documentoSimples(dir, fundo), "O ficheiro Word está danificado: a parte \"word/document.xml\" tem elementos aninhados em demasia."},
        {"picture that does not decode",
         documentoSimples(dir, inlinePng, {{"word/_rels/document.xml.rels", relsImagem}, {"word/media/x.png", png.left(40)}}),
         "O ficheiro Word tem uma imagem que não pode ser lida."},
        {"missing picture", documentoSimples(dir, inlinePng, {{"word/_rels/document.xml.rels", relsImagem}}),
         "O ficheiro Word está danificado: falta a parte \"word/media/x.png\"."},
        {"missing header part",
         documentoSimples(dir, "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId6\"/></w:sectPr>",
                          {{"word/_rels/document.xml.rels", relsImagem}}),
         "O ficheiro Word está danificado: falta a parte \"word/header9.xml\"."},
    };
    // Each case writes its bytes to the same file and loads them into a document that already
    // holds text. The load must fail with a message starting with the expected phrase and leave
    // that text as it was.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QString f = dir.filePath(QStringLiteral("mau.docx"));
        QFile out(f);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.dados);
        out.close();
        Documento doc;
        QTextCursor(doc.corpo()).insertText(QStringLiteral("o que estava"));
        QString erro;
        // The format is forced to Docx, so the bytes are judged as a Word file whatever they hold.
        EXPECT_FALSE(carregarDocumento(doc, f, FormatoDocumento::Docx, 0, &erro));
        EXPECT_TRUE(erro.startsWith(QString::fromUtf8(c.inicio))) << erro.toStdString();
        EXPECT_EQ(doc.corpo()->toPlainText(), QStringLiteral("o que estava"));
    }
}

// A section break inside the first paragraph ends a first section that holds only Capa. Its header
// becomes the first-page header, and the final section's header becomes the header for the
// following pages.
TEST(Docx, aFirstSectionOfItsOwn_givesTheFirstPageItsHeader)
{
    QTemporaryDir dir;
    const QByteArray rels =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" Target=\"header1.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" Target=\"header2.xml\"/>"
        "</Relationships>";
    const auto cabecalho = [](const char *t) {
        return QByteArray("<w:hdr xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:p><w:r><w:t>") + t +
               "</w:t></w:r></w:p></w:hdr>";
    };
    const QByteArray corpo =
        "<w:p><w:pPr><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId1\"/></w:sectPr></w:pPr>"
        "<w:r><w:t>Capa</w:t></w:r></w:p><w:p><w:r><w:t>Resto</w:t></w:r></w:p>"
        "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId2\"/></w:sectPr>";
    Documento doc;
    QString erro;
    ASSERT_TRUE(Docx::ler(doc, documentoSimples(dir, corpo, {{"word/_rels/document.xml.rels", rels},
                                                               {"word/header1.xml", cabecalho("Primeira")},
                                                               {"word/header2.xml", cabecalho("Seguintes")}}),
                          &erro)) << erro.toStdString();
    EXPECT_TRUE(doc.primeiraPaginaDiferente);
    ASSERT_NE(doc.cabecalho(TipoCabecalho::CabecalhoPrimeira), nullptr);
    EXPECT_EQ(doc.cabecalho(TipoCabecalho::CabecalhoPrimeira)->toPlainText(), QStringLiteral("Primeira"));
    ASSERT_NE(doc.cabecalho(TipoCabecalho::Cabecalho), nullptr);
    EXPECT_EQ(doc.cabecalho(TipoCabecalho::Cabecalho)->toPlainText(), QStringLiteral("Seguintes"));
}
