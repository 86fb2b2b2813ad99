/*
 * Writes a grid of cell texts (TabelaTextos) as a one-table text document, either .docx or .odt.
 * For .docx, documentoTabela builds a Documento holding a Qt text table and hands it to the shared
 * Docx writer. For .odt, the XML parts are written by hand with QXmlStreamWriter and packed into a
 * zip by escreverOdtEm. Both paths clean cell text with textoXml and share the colour constants,
 * so the two formats look alike. ExportaWord picks the format and passes the matching writer to
 * ExportaGrelha::exportar, and each writer refuses an empty table before writing anything.
 */
#include "documents/exportaword.h"

#include "core/escritainteira.h"
#include "documents/docx.h"
#include "documents/documento.h"
#include "documents/zip.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <QXmlStreamWriter>

#include <functional>
#include <memory>

namespace {

// XML 1.0 cannot carry control characters other than tab and line breaks; a cell's "\r\n" or
// lone "\r" is one line break.
QString textoXml(const QString &texto)
{
    // Line ends are normalised first so that "\r\n" becomes one '\n' rather than two; e.g.
    // "a\r\nb\rc" becomes "a\nb\nc" before the filter below runs.
    QString s = texto;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        const char16_t u = c.unicode();
        // A high surrogate followed by a low one is a valid character outside the BMP, so both
        // halves are copied together and the index skips the second.
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            r += c;
            r += s.at(++i);
            continue;
        }
        // Only surrogates without a partner reach this test; they are dropped, as are the
        // noncharacters U+FFFE and U+FFFF.
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF)
            continue;
        // Tab and '\n' are the only controls below 0x20 that survive; '\r' is already gone after
        // the replacements above.
        if (u < 0x20 && u != '\t' && u != '\n')
            continue;
        r += c;
    }
    return r;
}

// Colours are six hex digits without the '#': the Word path prefixes it for QColor and the
// OpenDocument path for its fo: values, so both formats get the same title colours and borders.
const QString kCorTitulo = QStringLiteral("1F4E79");
const QString kCorTextoTitulo = QStringLiteral("FFFFFF");
const QString kCorBordas = QStringLiteral("808080");

// ---------------------------------------------------------------------------------------------
// Word: the grid as a document of the word processor, written by its one Word writer

std::unique_ptr<Documento> documentoTabela(const TabelaTextos &tabela)
{
    // Builds the table inside a fresh Documento so that the one Word writer, Docx::escrever,
    // produces the file; the table must have at least one column, since the width is divided by
    // nc.
    auto doc = std::make_unique<Documento>(); // A4 portrait, 2 cm margins
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSizeF(10);
    doc->corpo()->setDefaultFont(fonte);
    const int nl = tabela.linhas(), nc = tabela.colunas();
    // Each column gets an equal fixed share of the text width between the margins, converted from
    // twips to points; e.g. 9600 twips over 4 columns is 2400 twips, or 120 pt.
    const double largura = Twips::paraPontos(double(doc->pagina.larguraTexto() / nc));
    QTextTableFormat tf;
    tf.setColumnWidthConstraints(QList<QTextLength>(nc, QTextLength(QTextLength::FixedLength, largura)));
    tf.setBorder(0.5);
    tf.setBorderBrush(QColor(QLatin1Char('#') + kCorBordas));
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    // Collapsed borders with no padding or spacing give a single 0.5 pt grey line between cells.
    tf.setBorderCollapse(true);
    tf.setCellPadding(0);
    tf.setCellSpacing(0);
    tf.setHeaderRowCount(1); // the title row repeats on every page
    QTextCursor c(doc->corpo());
    QTextTable *t = c.insertTable(nl, nc, tf);
    QTextCharFormat titulo;
    titulo.setFontWeight(QFont::Bold);
    titulo.setForeground(QColor(QLatin1Char('#') + kCorTextoTitulo));
    // Row 0 is the title row: only its cells get the coloured background and the bold white
    // character format.
    for (int r = 0; r < nl; ++r)
        for (int col = 0; col < nc; ++col) {
            QTextTableCell celula = t->cellAt(r, col);
            if (r == 0) {
                QTextTableCellFormat cf = celula.format().toTableCellFormat();
                cf.setBackground(QColor(QLatin1Char('#') + kCorTitulo));
                celula.setFormat(cf);
            }
            // Line breaks stay inside the cell's one paragraph.
            const QString texto = textoXml(tabela.texto(r, col)).replace(QLatin1Char('\n'), QChar::LineSeparator);
            celula.firstCursorPosition().insertText(texto, r == 0 ? titulo : QTextCharFormat());
        }
    return doc;
}

// ---------------------------------------------------------------------------------------------
// OpenDocument text

const QString NsOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString NsStyle = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString NsText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString NsTable = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString NsFo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString NsManifest = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");
const QByteArray kMimeOdt = QByteArrayLiteral("application/vnd.oasis.opendocument.text");
constexpr double kLarguraTextoCm = 17.0; // A4 less 2 cm margins

// Wraps the children written by `corpo` in an office root element named `raiz`. The five namespace
// prefixes are declared once on that root, so every nested element and attribute uses them. Both
// content.xml and styles.xml are built here.
QByteArray xmlOdf(const QString &raiz, const std::function<void(QXmlStreamWriter &)> &corpo)
{
    QByteArray b;
    QXmlStreamWriter x(&b);
    x.writeStartDocument();
    x.writeNamespace(NsOffice, QStringLiteral("office"));
    x.writeNamespace(NsStyle, QStringLiteral("style"));
    x.writeNamespace(NsText, QStringLiteral("text"));
    x.writeNamespace(NsTable, QStringLiteral("table"));
    x.writeNamespace(NsFo, QStringLiteral("fo"));
    x.writeStartElement(NsOffice, raiz);
    x.writeAttribute(NsOffice, QStringLiteral("version"), QStringLiteral("1.2"));
    corpo(x);
    x.writeEndElement();
    x.writeEndDocument();
    return b;
}

// One attribute of a properties element: its namespace URI, local name and value.
struct AtributoOdf {
    QString ns, nome, valor;
};

// Writes a named style of the given family that holds one properties element, named by
// `propriedades`, with the given attributes in order.
void estiloOdf(QXmlStreamWriter &x, const QString &nome, const QString &familia,
               const QString &propriedades, const std::vector<AtributoOdf> &atributos)
{
    x.writeStartElement(NsStyle, QStringLiteral("style"));
    x.writeAttribute(NsStyle, QStringLiteral("name"), nome);
    x.writeAttribute(NsStyle, QStringLiteral("family"), familia);
    x.writeStartElement(NsStyle, propriedades);
    for (const AtributoOdf &a : atributos)
        x.writeAttribute(a.ns, a.nome, a.valor);
    x.writeEndElement();
    x.writeEndElement();
}

// Text of a paragraph: spaces that the format would fold (leading, trailing, repeated) are
// written as space elements, tabs and line breaks as their elements.
void textoOdf(QXmlStreamWriter &x, const QString &texto)
{
    // Lines become line-break elements and tabs become tab elements, so only spaces need care
    // inside each piece. Example: the piece "  a  b " is written as <text:s text:c="2"/>, "a ",
    // <text:s/>, "b", <text:s/>. Leading and trailing runs go whole into s elements, while an
    // inner run keeps one plain space and puts the rest into s.
    const QStringList linhas = textoXml(texto).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        if (i > 0)
            x.writeEmptyElement(NsText, QStringLiteral("line-break"));
        const QStringList partes = linhas[i].split(QLatin1Char('\t'));
        for (qsizetype j = 0; j < partes.size(); ++j) {
            if (j > 0)
                x.writeEmptyElement(NsText, QStringLiteral("tab"));
            const QString &p = partes[j];
            QString corrido;
            for (qsizetype k = 0; k < p.size();) {
                if (p.at(k) != QLatin1Char(' ')) {
                    corrido += p.at(k++);
                    continue;
                }
                qsizetype fim = k;
                while (fim < p.size() && p.at(fim) == QLatin1Char(' '))
                    ++fim;
                int n = int(fim - k);
                if (k > 0 && fim < p.size()) { // between two characters one space stays one
                    corrido += QLatin1Char(' ');
                    --n;
                }
                // A single space between characters leaves n at zero, so ordinary text is written
                // with no extra elements.
                if (n > 0) {
                    x.writeCharacters(corrido);
                    corrido.clear();
                    x.writeStartElement(NsText, QStringLiteral("s"));
                    if (n > 1)
                        x.writeAttribute(NsText, QStringLiteral("c"), QString::number(n));
                    x.writeEndElement();
                }
                k = fim;
            }
            x.writeCharacters(corrido);
        }
    }
}

QByteArray conteudoOdt(const TabelaTextos &tabela)
{
    const int nl = tabela.linhas(), nc = tabela.colunas();
    // The 17 cm text width is split equally; e.g. 3 columns give "5.667cm" per column.
    const QString larguraColuna = QString::number(kLarguraTextoCm / nc, 'f', 3) + QStringLiteral("cm");
    const QString borda = QStringLiteral("0.5pt solid #") + kCorBordas;
    return xmlOdf(QStringLiteral("document-content"), [&](QXmlStreamWriter &x) {
        // The automatic styles named here are referenced by style-name below: the table, its
        // columns, the title and plain cells, and the bold white paragraph of the title row.
        x.writeStartElement(NsOffice, QStringLiteral("automatic-styles"));
        estiloOdf(x, QStringLiteral("Tabela"), QStringLiteral("table"), QStringLiteral("table-properties"),
                  {{NsStyle, QStringLiteral("width"), QString::number(kLarguraTextoCm, 'f', 3) + QStringLiteral("cm")},
                   {NsTable, QStringLiteral("align"), QStringLiteral("margins")}});
        estiloOdf(x, QStringLiteral("Tabela.Coluna"), QStringLiteral("table-column"),
                  QStringLiteral("table-column-properties"),
                  {{NsStyle, QStringLiteral("column-width"), larguraColuna},
                   {NsStyle, QStringLiteral("rel-width"), QStringLiteral("1000*")}});
        estiloOdf(x, QStringLiteral("Tabela.Titulo"), QStringLiteral("table-cell"),
                  QStringLiteral("table-cell-properties"),
                  {{NsFo, QStringLiteral("background-color"), QLatin1Char('#') + kCorTitulo},
                   {NsFo, QStringLiteral("border"), borda},
                   {NsFo, QStringLiteral("padding"), QStringLiteral("0.05cm")}});
        estiloOdf(x, QStringLiteral("Tabela.Celula"), QStringLiteral("table-cell"),
                  QStringLiteral("table-cell-properties"),
                  {{NsFo, QStringLiteral("border"), borda}, {NsFo, QStringLiteral("padding"), QStringLiteral("0.05cm")}});
        estiloOdf(x, QStringLiteral("Titulo"), QStringLiteral("paragraph"), QStringLiteral("text-properties"),
                  {{NsFo, QStringLiteral("font-weight"), QStringLiteral("bold")},
                   {NsFo, QStringLiteral("color"), QLatin1Char('#') + kCorTextoTitulo}});
        x.writeEndElement(); // automatic-styles

        x.writeStartElement(NsOffice, QStringLiteral("body"));
        x.writeStartElement(NsOffice, QStringLiteral("text"));
        x.writeStartElement(NsTable, QStringLiteral("table"));
        x.writeAttribute(NsTable, QStringLiteral("name"), QStringLiteral("Tabela1"));
        x.writeAttribute(NsTable, QStringLiteral("style-name"), QStringLiteral("Tabela"));
        // A single column element, repeated nc times, gives every column the equal-width style.
        x.writeStartElement(NsTable, QStringLiteral("table-column"));
        x.writeAttribute(NsTable, QStringLiteral("style-name"), QStringLiteral("Tabela.Coluna"));
        x.writeAttribute(NsTable, QStringLiteral("number-columns-repeated"), QString::number(nc));
        x.writeEndElement();
        for (int r = 0; r < nl; ++r) {
            // Row 0 is wrapped in table-header-rows so that the title row repeats on every page,
            // as it does in the Word file.
            if (r == 0)
                x.writeStartElement(NsTable, QStringLiteral("table-header-rows"));
            x.writeStartElement(NsTable, QStringLiteral("table-row"));
            for (int c = 0; c < nc; ++c) {
                x.writeStartElement(NsTable, QStringLiteral("table-cell"));
                x.writeAttribute(NsTable, QStringLiteral("style-name"),
                                 r == 0 ? QStringLiteral("Tabela.Titulo") : QStringLiteral("Tabela.Celula"));
                x.writeAttribute(NsOffice, QStringLiteral("value-type"), QStringLiteral("string"));
                x.writeStartElement(NsText, QStringLiteral("p"));
                if (r == 0)
                    x.writeAttribute(NsText, QStringLiteral("style-name"), QStringLiteral("Titulo"));
                // textoOdf keeps the cell's spaces, tabs and line breaks, after textoXml has
                // dropped the characters XML cannot carry.
                textoOdf(x, tabela.texto(r, c));
                x.writeEndElement(); // p
                x.writeEndElement(); // table-cell
            }
            x.writeEndElement(); // table-row
            if (r == 0)
                x.writeEndElement(); // table-header-rows
        }
        x.writeEndElement(); // table
        x.writeEmptyElement(NsText, QStringLiteral("p"));
        x.writeEndElement(); // text
        x.writeEndElement(); // body
    });
}

// Builds styles.xml: a default paragraph font of Arial 10 pt in Portuguese (Portugal), and an A4
// portrait page with 2 cm margins that matches kLarguraTextoCm. The master page named Standard
// applies that layout.
QByteArray estilosOdt()
{
    return xmlOdf(QStringLiteral("document-styles"), [](QXmlStreamWriter &x) {
        x.writeStartElement(NsOffice, QStringLiteral("styles"));
        x.writeStartElement(NsStyle, QStringLiteral("default-style"));
        x.writeAttribute(NsStyle, QStringLiteral("family"), QStringLiteral("paragraph"));
        x.writeStartElement(NsStyle, QStringLiteral("text-properties"));
        x.writeAttribute(NsFo, QStringLiteral("font-family"), QStringLiteral("Arial"));
        x.writeAttribute(NsFo, QStringLiteral("font-size"), QStringLiteral("10pt"));
        x.writeAttribute(NsFo, QStringLiteral("language"), QStringLiteral("pt"));
        x.writeAttribute(NsFo, QStringLiteral("country"), QStringLiteral("PT"));
        x.writeEndElement();
        x.writeEndElement(); // default-style
        x.writeEndElement(); // styles

        x.writeStartElement(NsOffice, QStringLiteral("automatic-styles"));
        x.writeStartElement(NsStyle, QStringLiteral("page-layout"));
        x.writeAttribute(NsStyle, QStringLiteral("name"), QStringLiteral("PaginaA4"));
        x.writeStartElement(NsStyle, QStringLiteral("page-layout-properties"));
        x.writeAttribute(NsFo, QStringLiteral("page-width"), QStringLiteral("21cm"));
        x.writeAttribute(NsFo, QStringLiteral("page-height"), QStringLiteral("29.7cm"));
        x.writeAttribute(NsStyle, QStringLiteral("print-orientation"), QStringLiteral("portrait"));
        for (const char *m : {"margin-top", "margin-bottom", "margin-left", "margin-right"})
            x.writeAttribute(NsFo, QString::fromLatin1(m), QStringLiteral("2cm"));
        x.writeEndElement();
        x.writeEndElement(); // page-layout
        x.writeEndElement(); // automatic-styles

        x.writeStartElement(NsOffice, QStringLiteral("master-styles"));
        x.writeStartElement(NsStyle, QStringLiteral("master-page"));
        x.writeAttribute(NsStyle, QStringLiteral("name"), QStringLiteral("Standard"));
        x.writeAttribute(NsStyle, QStringLiteral("page-layout-name"), QStringLiteral("PaginaA4"));
        x.writeEndElement();
        x.writeEndElement(); // master-styles
    });
}

// Lists the package root, with the document's media type and version, and the two XML parts; the
// root entry's type is the same kMimeOdt that is stored as the mimetype entry.
QByteArray manifestoOdt()
{
    QByteArray b;
    QXmlStreamWriter x(&b);
    x.writeStartDocument();
    x.writeNamespace(NsManifest, QStringLiteral("manifest"));
    x.writeStartElement(NsManifest, QStringLiteral("manifest"));
    x.writeAttribute(NsManifest, QStringLiteral("version"), QStringLiteral("1.2"));
    const std::pair<const char *, QString> entradas[] = {
        {"/", QString::fromLatin1(kMimeOdt)},
        {"content.xml", QStringLiteral("text/xml")},
        {"styles.xml", QStringLiteral("text/xml")},
    };
    for (const auto &[caminho, tipo] : entradas) {
        x.writeStartElement(NsManifest, QStringLiteral("file-entry"));
        x.writeAttribute(NsManifest, QStringLiteral("full-path"), QString::fromLatin1(caminho));
        // Only the root entry carries the package version.
        if (QByteArray(caminho) == "/")
            x.writeAttribute(NsManifest, QStringLiteral("version"), QStringLiteral("1.2"));
        x.writeAttribute(NsManifest, QStringLiteral("media-type"), tipo);
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndDocument();
    return b;
}

QString escreverOdtEm(const TabelaTextos &tabela, const QString &caminho)
{
    // The entries are written in this order, and fechar's result is returned as this writer's
    // error text.
    EscritorZip zip(caminho);
    // The format requires the mimetype first and uncompressed, so that the kind of file can
    // be read at a fixed place.
    zip.acrescentar("mimetype", kMimeOdt, true);
    zip.acrescentar("META-INF/manifest.xml", manifestoOdt());
    zip.acrescentar("content.xml", conteudoOdt(tabela));
    zip.acrescentar("styles.xml", estilosOdt());
    return zip.fechar();
}

// Both writers return this message for an empty table, before any file is touched.
QString semTabela()
{
    return QStringLiteral("A grelha não tem células.");
}

} // namespace

namespace ExportaGrelha {

QString escreverDocx(const TabelaTextos &tabela, const QString &caminho)
{
    // An empty table is refused here, before documentoTabela divides the width by the column
    // count.
    if (tabela.vazia())
        return semTabela();
    QString erro;
    // The Documento returned by documentoTabela lives until the end of this statement, which is
    // long enough for the writer.
    Docx::escrever(*documentoTabela(tabela), caminho, &erro);
    return erro;
}

QString escreverOdt(const TabelaTextos &tabela, const QString &caminho)
{
    if (tabela.vazia())
        return semTabela();
    // The ODT writer writes to the path that EscreverInteiro passes in, not to caminho directly.
    return EscreverInteiro(caminho, [&](const QString &p) { return escreverOdtEm(tabela, p); });
}

} // namespace ExportaGrelha

QString ExportaWord(const TabelaTextos &tabela, FormatoExportacao formato, const QString &nome)
{
    // The format chooses both the file extension and the writer passed to ExportaGrelha::exportar,
    // with "o documento" naming the kind of file.
    const bool odt = formato == FormatoExportacao::Odt;
    return ExportaGrelha::exportar(tabela, nome, odt ? QStringLiteral("odt") : QStringLiteral("docx"), QStringLiteral("o documento"),
                    odt ? &ExportaGrelha::escreverOdt : &ExportaGrelha::escreverDocx);
}

QString ExportaWord(const QTableWidget *grelha, FormatoExportacao formato, const QString &nome)
{
    // The widget's grid is turned into a TabelaTextos first, so both overloads share one path.
    return ExportaWord(TabelaTextos::deGrelha(grelha), formato, nome);
}
