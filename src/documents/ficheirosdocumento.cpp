/*
 * Reads, inserts and writes word-processor documents in several formats, each keyed by an int
 * format code. GetFileFormat turns a file name, and for names that say nothing the file's bytes,
 * into that code. carregarDocumento reads the file whole and lets a recognised signature in the
 * bytes override the code. It parses into a fresh Documento and swaps that into the caller's only
 * on success. gravarDocumento writes by code: Word files go straight to Docx::escrever and every
 * other format goes through EscreverInteiro, while Word 97 files are read and written by
 * converting through LibreOffice in a temporary folder.
 */
#include "documents/ficheirosdocumento.h"

#include "documents/docx.h"
#include "documents/documento.h"
#include "documents/rtf.h"

#include "core/escritainteira.h"
#include "documents/libreoffice.h"
#include "documents/paginador.h"
#include "platform/cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

// The upper-cased last three or four characters are compared, so case does not matter. For
// example, "carta.docx" ends in "OCX" and only the DOCX test matches it, while "pagina.html"
// matches as HTML on its four-letter end. The second value is 0 except for the program's own two
// extensions.
FormatoFicheiro GetFileFormat(const QString &nome, bool pdfA, const QByteArray &conteudo)
{
    const QString n = nome.toUpper();
    const QString fim3 = n.right(3), fim4 = n.right(4);
    // The first end that matches decides, in this order.
    if (fim3 == QLatin1String("TXM"))
        return {FormatoDocumento::Proprio, 30};
    if (fim3 == QLatin1String("TXW"))
        return {FormatoDocumento::Proprio, 2};
    if (fim3 == QLatin1String("RTF"))
        return {FormatoDocumento::Rtf, 0};
    if (fim4 == QLatin1String("HTML") || fim3 == QLatin1String("HTM"))
        return {FormatoDocumento::Html, 0};
    if (fim3 == QLatin1String("DOC"))
        return {FormatoDocumento::Word97, 0};
    if (fim3 == QLatin1String("XML"))
        return {FormatoDocumento::Xml, 0};
    if (fim3 == QLatin1String("CSS"))
        return {FormatoDocumento::Css, 0};
    if (fim3 == QLatin1String("PDF"))
        return {pdfA ? FormatoDocumento::PdfA : FormatoDocumento::Pdf, 0};
    if (fim4 == QLatin1String("DOCX"))
        return {FormatoDocumento::Docx, 0};
    // A text name is plain text whatever it holds; only a name that says nothing is read.
    if (fim3 != QLatin1String("TXT"))
        if (const int c = FormatoPeloConteudo(conteudo))
            return {c, 0};
    return {FormatoDocumento::Texto, 0};
}

// Returns 0 when no signature matches, which callers test as false.
int FormatoPeloConteudo(const QByteArray &conteudo)
{
    // An RTF file may start with blanks or a byte-order mark before its opening group.
    QByteArray inicio = conteudo.left(64);
    // Only the first 64 bytes are checked for RTF; e.g. a BOM followed by "  {\rtf1" still matches
    // once the BOM is removed and the blanks are trimmed.
    if (inicio.startsWith("\xEF\xBB\xBF"))
        inicio.remove(0, 3);
    if (inicio.trimmed().startsWith("{\\rtf"))
        return FormatoDocumento::Rtf;
    // A fixed eight-byte signature at the very start marks a Word 97 file; no BOM or blank is
    // skipped before it.
    if (conteudo.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return FormatoDocumento::Word97;
    // A zip whose entries name the Word document part (names are in the clear in the headers).
    if (conteudo.startsWith("PK\x03\x04") && conteudo.contains("word/"))
        return FormatoDocumento::Docx;
    return 0;
}

namespace {

// 128 << 20 bytes is 128 MiB; a larger file is refused before it is read into memory.
constexpr qint64 kTamanhoMaximo = 128ll << 20; // no document of an agency comes near

// Stores the message when the caller asked for one and returns false, so that a failure reads as
// `return falhar(...)`.
bool falhar(QString *erro, const QString &m)
{
    if (erro)
        *erro = m;
    return false;
}

bool lerFicheiro(const QString &ficheiro, QByteArray *dados, QString *erro)
{
    QFile f(ficheiro);
    if (!f.open(QIODevice::ReadOnly))
        return falhar(erro, QStringLiteral("Não foi possível abrir o ficheiro \"%1\".").arg(QDir::toNativeSeparators(ficheiro)));
    // The size is checked after opening but before readAll, so an oversized file is never loaded.
    if (f.size() > kTamanhoMaximo)
        return falhar(erro, QStringLiteral("O ficheiro \"%1\" é demasiado grande para um documento.")
                                .arg(QDir::toNativeSeparators(ficheiro)));
    *dados = f.readAll();
    return true;
}

// Text another program wrote: UTF-8 when it is, else Windows-1252.
QString texto(const QByteArray &dados)
{
    return Cp1252::descodificaTexto(dados);
}

QString html(const QByteArray &dados)
{
    // The page's own charset when it names one, else as plain text.
    QStringDecoder d(QStringConverter::encodingForHtml(dados).value_or(QStringConverter::Utf8));
    // Falls back to texto when the decoder is invalid, or when the page names no charset and its
    // bytes are not valid UTF-8; e.g. a page written in Windows-1252 with no charset goes through
    // Cp1252.
    if (!d.isValid() || (!Cp1252::utf8Valido(dados) && !QStringConverter::encodingForHtml(dados)))
        return texto(dados);
    return d.decode(dados);
}

// The program's own format: XML, which may follow a header of `offset` bytes.
QByteArray xmlProprio(const QByteArray &dados, int offset)
{
    // The bytes after `offset` are used only if, once leading blanks are trimmed, they begin with
    // '<'; otherwise all the bytes are parsed as they are.
    const QByteArray depois = dados.mid(offset);
    return depois.trimmed().startsWith('<') ? depois : dados;
}

// Converts the binary file to .docx in a temporary folder, which is removed when `pasta` goes out
// of scope, and then reads that file. An empty path from the converter returns false without a
// message of its own.
bool lerWord97(Documento &novo, const QString &ficheiro, QString *erro)
{
    QTemporaryDir pasta;
    if (!pasta.isValid())
        return falhar(erro, QStringLiteral("Não foi possível preparar a conversão do documento."));
    const QString convertido = LibreOffice::converter(ficheiro, QStringLiteral("docx"), pasta.path(), erro);
    if (convertido.isEmpty())
        return false;
    QByteArray dados;
    return lerFicheiro(convertido, &dados, erro) && Docx::ler(novo, dados, erro);
}

} // namespace

bool carregarDocumento(Documento &doc, const QString &ficheiro, int codigo, int offset, QString *erro)
{
    QByteArray dados;
    if (!lerFicheiro(ficheiro, &dados, erro))
        return false;
    // The file is parsed into `novo`, and `doc` is swapped with it only after parsing succeeds, so
    // a failed load leaves the open document as it was.
    Documento novo;
    bool ok = true;
    // What the bytes are decides over the name: an RTF or a Word file named .doc reads directly.
    const int pelosBytes = codigo == FormatoDocumento::Proprio ? 0 : FormatoPeloConteudo(dados);
    if (pelosBytes == FormatoDocumento::Rtf)
        ok = Rtf::ler(novo, dados, erro);
    else if (pelosBytes == FormatoDocumento::Docx)
        ok = Docx::ler(novo, dados, erro);
    else if (pelosBytes == FormatoDocumento::Word97)
        ok = lerWord97(novo, ficheiro, erro);
    else
        switch (codigo) {
        case FormatoDocumento::Proprio:
        case FormatoDocumento::Xml:
            // Both codes use the XML reader; only the own format first drops its header through
            // xmlProprio.
            ok = Docx::lerXml(novo, codigo == FormatoDocumento::Proprio ? xmlProprio(dados, offset) : dados, erro);
            break;
        case FormatoDocumento::Docx:
            ok = Docx::ler(novo, dados, erro);
            break;
        case FormatoDocumento::Rtf:
            ok = Rtf::ler(novo, dados, erro);
            break;
        case FormatoDocumento::Html:
            novo.corpo()->setHtml(html(dados));
            break;
        case FormatoDocumento::Word97:
            // Neither RTF, Word nor a binary Word file: a web page saved as .doc, or text.
            if (dados.trimmed().startsWith('<'))
                novo.corpo()->setHtml(html(dados));
            else
                novo.corpo()->setPlainText(texto(dados));
            break;
        // PDF can only be written, so loading one always fails with this message.
        case FormatoDocumento::Pdf:
        case FormatoDocumento::PdfA:
            ok = falhar(erro, QStringLiteral("Os ficheiros PDF só podem ser exportados, não abertos no processador de texto."));
            break;
        default:
            // Texto and any other code are decoded as UTF-8 or Windows-1252 and loaded as plain
            // text.
            novo.corpo()->setPlainText(texto(dados));
            break;
        }
    if (!ok)
        return false;
    doc.trocarCom(novo);
    return true;
}

// RTF, recognised by its content whatever the name or code, is inserted with its formatting
// through Rtf::inserir. Any other file goes in at the cursor as plain text, decoded as UTF-8 or
// Windows-1252.
bool inserirFicheiro(Documento &doc, QTextCursor &cursor, const QString &ficheiro, int codigo, QString *erro)
{
    QByteArray dados;
    if (!lerFicheiro(ficheiro, &dados, erro))
        return false;
    if (Rtf::pareceRtf(dados))
        return Rtf::inserir(doc, cursor, dados, erro);
    cursor.insertText(texto(dados));
    return true;
}

namespace {

// QColor::name gives "#rrggbb", the form CSS takes; alpha is not written.
QString corCss(const QColor &c)
{
    return c.name();
}

// The document's style sheet: the page, the body's font, and one class for each paragraph and
// character format the body uses, numbered in the order they appear.
QByteArray css(const Documento &doc)
{
    const ConfiguracaoPagina &p = doc.pagina;
    const QFont f = doc.corpo()->defaultFont();
    QString s;
    // Page size and margins are stored in twips and written in points; the margin shorthand order
    // is top, right, bottom, left.
    s += QStringLiteral("@page { size: %1pt %2pt; margin: %3pt %4pt %5pt %6pt; }\n")
             .arg(Twips::paraPontos(p.largura)).arg(Twips::paraPontos(p.altura)).arg(Twips::paraPontos(p.margemTopo))
             .arg(Twips::paraPontos(p.margemDireita)).arg(Twips::paraPontos(p.margemFundo))
             .arg(Twips::paraPontos(p.margemEsquerda));
    s += QStringLiteral("body { font-family: '%1'; font-size: %2pt; }\n").arg(f.family()).arg(f.pointSizeF());
    QList<QTextBlockFormat> paragrafos;
    QList<QTextCharFormat> caracteres;
    // Each format is collected once, by equality, in document order. The first distinct paragraph
    // format becomes p.p1 and the first distinct character format span.c1, and image fragments are
    // skipped.
    for (QTextBlock b = doc.corpo()->begin(); b.isValid(); b = b.next()) {
        if (!paragrafos.contains(b.blockFormat()))
            paragrafos << b.blockFormat();
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (const QTextCharFormat cf = it.fragment().charFormat(); !cf.isImageFormat() && !caracteres.contains(cf))
                caracteres << cf;
    }
    for (int i = 0; i < paragrafos.size(); ++i) {
        const QTextBlockFormat &b = paragrafos[i];
        const Qt::Alignment a = b.alignment() & Qt::AlignHorizontal_Mask;
        // Centre is tested before right and justify; any other alignment, including none, is
        // written as left.
        s += QStringLiteral("p.p%1 { text-align: %2; margin: %3pt %4pt %5pt %6pt; text-indent: %7pt;")
                 .arg(i + 1)
                 .arg(a & Qt::AlignHCenter ? QStringLiteral("center") : a & Qt::AlignRight ? QStringLiteral("right")
                      : a & Qt::AlignJustify ? QStringLiteral("justify") : QStringLiteral("left"))
                 .arg(b.topMargin()).arg(b.rightMargin()).arg(b.bottomMargin()).arg(b.leftMargin()).arg(b.textIndent());
        const MolduraParagrafo m = MolduraParagrafo::de(b);
        const QString linha = QStringLiteral("%1pt %2 %3").arg(Twips::paraPontos(m.largura))
                                  .arg(m.estilo & MolduraParagrafo::Dupla ? QStringLiteral("double") : QStringLiteral("solid"))
                                  .arg(corCss(m.cor));
        const std::pair<int, const char *> lados[] = {{MolduraParagrafo::Topo, "top"}, {MolduraParagrafo::Direita, "right"},
                                                      {MolduraParagrafo::Fundo, "bottom"}, {MolduraParagrafo::Esquerda, "left"}};
        // Each side whose bit is set in the frame style gets its own border and padding. The
        // two-argument arg fills %1 and %2 at once and the next fills %3, e.g. " border-top: 1pt
        // solid #000000; padding-top: 2pt;".
        for (const auto &[bit, lado] : lados)
            if (m.estilo & bit)
                s += QStringLiteral(" border-%1: %2; padding-%1: %3pt;").arg(QString::fromLatin1(lado), linha)
                         .arg(Twips::paraPontos(m.distancia));
        s += QStringLiteral(" }\n");
    }
    for (int i = 0; i < caracteres.size(); ++i) {
        const QTextCharFormat &c = caracteres[i];
        s += QStringLiteral("span.c%1 {").arg(i + 1);
        // Only the first family is written, and the size only when the format sets one, so unset
        // properties inherit from the body rule.
        if (const QStringList fams = c.fontFamilies().toStringList(); !fams.isEmpty())
            s += QStringLiteral(" font-family: '%1';").arg(fams.first());
        if (c.hasProperty(QTextFormat::FontPointSize))
            s += QStringLiteral(" font-size: %1pt;").arg(c.fontPointSize());
        if (c.fontWeight() >= QFont::Bold)
            s += QStringLiteral(" font-weight: bold;");
        if (c.fontItalic())
            s += QStringLiteral(" font-style: italic;");
        // Underline and strike-out share one declaration, e.g. "text-decoration: underline
        // line-through;" when both are set.
        if (c.fontUnderline() || c.fontStrikeOut())
            s += QStringLiteral(" text-decoration:%1%2;").arg(c.fontUnderline() ? QStringLiteral(" underline") : QString(),
                                                              c.fontStrikeOut() ? QStringLiteral(" line-through") : QString());
        // A colour is written only when its brush is set.
        if (c.foreground().style() != Qt::NoBrush)
            s += QStringLiteral(" color: %1;").arg(corCss(c.foreground().color()));
        if (c.background().style() != Qt::NoBrush)
            s += QStringLiteral(" background-color: %1;").arg(corCss(c.background().color()));
        s += QStringLiteral(" }\n");
    }
    return s.toUtf8();
}

// Every page of the document as the printer gets it, through the one page renderer.
QString pdf(const Documento &doc, const QString &caminho, bool pdfA)
{
    // Draws at 1200 dpi on a page exactly the document's size with no margins, so the rectangle
    // given to desenharPagina is the whole sheet in device units; e.g. a page 595.3 pt wide is
    // about 9921 units wide.
    QPdfWriter w(caminho);
    w.setCreator(QStringLiteral("Funerárias"));
    if (pdfA)
        w.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    w.setResolution(1200);
    w.setPageLayout(QPageLayout(QPageSize(QSizeF(Twips::paraPontos(doc.pagina.largura), Twips::paraPontos(doc.pagina.altura)),
                                          QPageSize::Point, QString(), QPageSize::ExactMatch),
                                QPageLayout::Portrait, QMarginsF()));
    Paginador paginas(doc);
    // At least one page is written, even when the paginator counts none; pages are numbered from
    // 1.
    const int n = std::max(1, paginas.numeroPaginas());
    QPainter p;
    if (!p.begin(&w))
        return QStringLiteral("Não foi possível criar o ficheiro PDF \"%1\".").arg(QDir::toNativeSeparators(caminho));
    for (int i = 1; i <= n; ++i) {
        if (i > 1)
            w.newPage();
        paginas.desenharPagina(p, i, QRectF(0, 0, w.width(), w.height()));
    }
    // end finishes the file, and its failure is reported as a write error.
    if (!p.end())
        return QStringLiteral("Não foi possível escrever o ficheiro PDF \"%1\".").arg(QDir::toNativeSeparators(caminho));
    return {};
}

// Returns empty text on success; a failed open, a short write or a failed flush each count as
// failure.
QString bytes(const QByteArray &dados, const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size() || !f.flush())
        return QStringLiteral("Não foi possível escrever o ficheiro \"%1\".").arg(QDir::toNativeSeparators(caminho));
    return {};
}

// A Word 97-2003 file: our Word file converted by LibreOffice.
QString word97(const Documento &doc, const QString &caminho)
{
    // LibreOffice is checked before any work, so a missing installation gives its own message.
    if (LibreOffice::programa().isEmpty())
        return LibreOffice::mensagemEmFalta();
    QTemporaryDir pasta;
    if (!pasta.isValid())
        return QStringLiteral("Não foi possível preparar a conversão do documento.");
    const QString docx = QDir(pasta.path()).filePath(QStringLiteral("documento.docx"));
    QString erro;
    // The document is first written as .docx inside the temporary folder and then converted into
    // the separate `saida` subfolder; the folder and both files are removed when `pasta` leaves
    // scope.
    if (!Docx::escrever(doc, docx, &erro))
        return erro;
    const QString saida = QDir(pasta.path()).filePath(QStringLiteral("saida"));
    QDir().mkpath(saida);
    const QString convertido = LibreOffice::converter(docx, QStringLiteral("doc"), saida, &erro);
    if (convertido.isEmpty())
        return erro;
    // QFile::copy does not overwrite an existing file, so the target is removed first.
    QFile::remove(caminho);
    if (!QFile::copy(convertido, caminho))
        return QStringLiteral("Não foi possível escrever o ficheiro \"%1\".").arg(QDir::toNativeSeparators(caminho));
    return {};
}

} // namespace

bool gravarDocumento(const Documento &doc, const QString &ficheiro, int codigo, QString *erro)
{
    // Docx::escrever is given the final name directly. Every other format writes to the path that
    // EscreverInteiro passes in, and a non-empty message means failure.
    if (codigo == FormatoDocumento::Docx)
        return Docx::escrever(doc, ficheiro, erro);
    const QString e = EscreverInteiro(ficheiro, [&](const QString &p) -> QString {
        switch (codigo) {
        case FormatoDocumento::Rtf:
            return bytes(Rtf::escrever(doc), p);
        case FormatoDocumento::Html:
            return bytes(doc.corpo()->toHtml().toUtf8(), p);
        case FormatoDocumento::Proprio:
        case FormatoDocumento::Xml:
            // The own format and plain XML write the same bytes, from Docx::escreverXml.
            return bytes(Docx::escreverXml(doc), p);
        case FormatoDocumento::Css:
            return bytes(css(doc), p);
        case FormatoDocumento::Pdf:
        case FormatoDocumento::PdfA:
            return pdf(doc, p, codigo == FormatoDocumento::PdfA);
        case FormatoDocumento::Word97:
            return word97(doc, p);
        default:
            // Texto and any other code are written as plain UTF-8 text, with Qt's in-paragraph
            // line separators turned back into '\n'.
            return bytes(doc.corpo()->toPlainText().replace(QChar::LineSeparator, QLatin1Char('\n')).toUtf8(), p);
        }
    });
    if (!e.isEmpty())
        return falhar(erro, e);
    return true;
}
