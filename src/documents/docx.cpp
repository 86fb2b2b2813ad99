/*
 * Reads and writes the Documento as a Word package, either zipped or as the single flat XML file.
 * On writing, Escritor walks each text part's frames, tables and blocks with QXmlStreamWriter,
 * collecting relationships, picture media and header parts as it goes. partesPacote then lists the
 * named parts, which escreverZip or pacotePlano packs. On reading, a Pacote (PacoteZip or
 * PacotePlano) hands part bytes to Leitor. Leitor parses each part after lerXml's depth and DTD
 * checks, reads the styles, fills the body through a cursor, and then applies the page set-up and
 * headers from the section properties. Every failure is thrown as a QString and turned into a
 * message in Leitor::ler.
 */
#include "documents/docx.h"

#include "core/escritainteira.h"
#include "documents/documento.h"
#include "documents/zip.h"

#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QImageReader>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <set>

namespace {

// The reader matches elements by these exact namespace strings, so whatever prefix a file uses for
// them does not matter.
const QString NsW = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString NsR = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString NsWp = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing");
const QString NsA = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
const QString NsPic = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture");
const QString NsWps = QStringLiteral("http://schemas.microsoft.com/office/word/2010/wordprocessingShape");
const QString NsMc = QStringLiteral("http://schemas.openxmlformats.org/markup-compatibility/2006");
const QString NsV = QStringLiteral("urn:schemas-microsoft-com:vml");
const QString NsRel = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString NsCt = QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types");
const QString RelDoc = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");

// 914400 EMU per inch divided by 1440 twips per inch. Example: one point is 20 twips, which is
// 12700 EMU.
constexpr double EmuPorTwip = 635.0;

QString num(double v)
{
    // The attributes written take whole numbers; qRound64 rounds halves up, so 2.5 becomes 3.
    return QString::number(qRound64(v));
}

// XML 1.0 cannot carry control characters other than tab and line breaks.
QString textoXml(const QString &s)
{
    QString r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // A proper surrogate pair is copied whole. A lone surrogate, U+FFFE, U+FFFF and every
        // control character except tab and newline are dropped, so a carriage return disappears
        // too.
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            r += c;
            r += s.at(++i);
            continue;
        }
        const char16_t u = c.unicode();
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF || (u < 0x20 && u != '\t' && u != '\n'))
            continue;
        r += c;
    }
    return r;
}

// =============================================================================================
// Writer

struct ParteEscrita {
    // Path inside the package, without a leading slash, such as "word/document.xml".
    QString nome;
    QString tipo; // content type; empty for the content-type part itself
    QByteArray dados;
    // Marks media: stored uncompressed in the zip and written as base64 in the flat form.
    bool binaria = false;
};

// Each Escritor serves one call to partesPacote. Relationships, media, header parts and ids
// accumulate in its fields as the parts are written.
class Escritor {
public:
    explicit Escritor(const Documento &doc) : m_doc(doc) {}

    std::vector<ParteEscrita> partesPacote();

private:
    struct Parte {
        QString nome; // "word/header1.xml"
        QString tipo; // content type
        QByteArray xml;
    };

    QByteArray documento();
    QByteArray estilos();
    QByteArray cabecalho(QTextDocument *d, bool rodape);
    QByteArray tiposConteudo();
    QByteArray relacoesDocumento();

    void abrirRaiz(QXmlStreamWriter &x, const QString &raiz);
    void parte(QXmlStreamWriter &x, QTextDocument *d, bool corpo);
    void frame(QXmlStreamWriter &x, QTextFrame *f, bool corpo);
    void tabela(QXmlStreamWriter &x, QTextTable *t, bool corpo);
    void paragrafo(QXmlStreamWriter &x, const QTextBlock &b, bool corpo);
    void propriedadesParagrafo(QXmlStreamWriter &x, const QTextBlockFormat &f);
    void propriedadesTexto(QXmlStreamWriter &x, const QTextCharFormat &f);
    void texto(QXmlStreamWriter &x, const QTextCharFormat &f, const QString &t);
    void imagemEmLinha(QXmlStreamWriter &x, const QTextImageFormat &im);
    void ancoras(QXmlStreamWriter &x, int inicio, int fim);
    void moldura(QXmlStreamWriter &x, const MolduraTexto &m);
    void imagemPosicionada(QXmlStreamWriter &x, const ImagemPosicionada &i);
    void inicioAncora(QXmlStreamWriter &x, const Posicionamento &p, int id, const QString &nome);
    void fimAncora(QXmlStreamWriter &x);
    void grafico(QXmlStreamWriter &x, const QString &rid, double cx, double cy, int id);
    void linha(QXmlStreamWriter &x, const Borda &b);
    void seccao(QXmlStreamWriter &x);
    QString relImagem(const QString &nome);
    QString novaRel(const QString &tipo, const QString &alvo);

    const Documento &m_doc;
    // Ids are rId1, rId2, ... in push order. partesPacote adds styles first, so styles is always
    // rId1.
    std::vector<std::pair<QString, std::pair<QString, QString>>> m_rels; // id -> (type, target)
    std::map<QString, QString> m_relImagens;                            // picture name -> id
    std::vector<std::pair<QString, QByteArray>> m_media;                // part name -> bytes
    std::vector<Parte> m_partes;
    std::map<int, QString> m_relCabecalhos; // kind -> id
    // Frame numbers are positive, and positioned picture i is stored as -1 - i (0 becomes -1), so
    // the two kinds never collide in one set.
    std::set<int> m_ancorasEscritas;        // frames (n) and pictures (-1 - i) already written
    // One counter for the ids of inline pictures, frames and positioned pictures across every part
    // this writer writes, so no two drawings share an id.
    int m_proximoId = 1;
};

void Escritor::abrirRaiz(QXmlStreamWriter &x, const QString &raiz)
{
    x.writeStartDocument(QStringLiteral("1.0"), true);
    x.writeNamespace(NsW, QStringLiteral("w"));
    x.writeNamespace(NsR, QStringLiteral("r"));
    x.writeNamespace(NsWp, QStringLiteral("wp"));
    x.writeNamespace(NsA, QStringLiteral("a"));
    x.writeNamespace(NsPic, QStringLiteral("pic"));
    x.writeNamespace(NsWps, QStringLiteral("wps"));
    x.writeNamespace(NsMc, QStringLiteral("mc"));
    x.writeNamespace(NsV, QStringLiteral("v"));
    x.writeStartElement(NsW, raiz);
    // Lets a reader that does not know the wps namespace skip it and take the fallback content.
    x.writeAttribute(NsMc, QStringLiteral("Ignorable"), QStringLiteral("wps"));
}

QString Escritor::novaRel(const QString &tipo, const QString &alvo)
{
    // Example: with three relationships already listed, the new one is rId4. Targets are relative
    // to the word folder.
    const QString id = QStringLiteral("rId%1").arg(m_rels.size() + 1);
    m_rels.push_back({id, {RelDoc + tipo, alvo}});
    return id;
}

QString Escritor::relImagem(const QString &nome)
{
    // A picture used several times is stored once and shares one relationship id.
    if (auto it = m_relImagens.find(nome); it != m_relImagens.end())
        return it->second;
    QByteArray dados = m_doc.dadosImagem(nome);
    QByteArray formato = m_doc.formatoImagem(nome);
    // Original bytes are kept only when they are PNG or JPEG. Anything else, or a picture made in
    // memory, is encoded again from the QImage.
    if (dados.isEmpty() || (formato != "png" && formato != "jpeg")) {
        // A picture made in memory (or of another kind) is stored as PNG.
        QBuffer b(&dados);
        dados.clear();
        b.open(QIODevice::WriteOnly);
        m_doc.imagem(nome).save(&b, "PNG");
        formato = "png";
    }
    // Example: the second medium of a JPEG picture is media/image2.jpeg. The package path gets
    // "word/" in front, while the relationship target stays relative.
    const QString ficheiro = QStringLiteral("media/image%1.%2")
                                 .arg(m_media.size() + 1)
                                 .arg(formato == "jpeg" ? QStringLiteral("jpeg") : QStringLiteral("png"));
    m_media.push_back({QStringLiteral("word/") + ficheiro, dados});
    const QString id = novaRel(QStringLiteral("image"), ficheiro);
    m_relImagens[nome] = id;
    return id;
}

void Escritor::propriedadesTexto(QXmlStreamWriter &x, const QTextCharFormat &f)
{
    x.writeStartElement(NsW, QStringLiteral("rPr"));
    // Only the first family is written, in all three script slots.
    const QStringList fams = f.fontFamilies().toStringList();
    if (!fams.isEmpty()) {
        x.writeStartElement(NsW, QStringLiteral("rFonts"));
        for (const char *a : {"ascii", "hAnsi", "cs"})
            x.writeAttribute(NsW, QString::fromLatin1(a), fams.first());
        x.writeEndElement();
    }
    // Weights below QFont::Bold are written as plain text, with no weight.
    if (f.fontWeight() >= QFont::Bold)
        x.writeEmptyElement(NsW, QStringLiteral("b"));
    if (f.fontItalic())
        x.writeEmptyElement(NsW, QStringLiteral("i"));
    if (f.fontStrikeOut())
        x.writeEmptyElement(NsW, QStringLiteral("strike"));
    if (f.foreground().style() != Qt::NoBrush) {
        x.writeStartElement(NsW, QStringLiteral("color"));
        // QColor::name gives "#rrggbb"; the hash is cut and the digits upper-cased, so "#ff0000"
        // becomes "FF0000".
        x.writeAttribute(NsW, QStringLiteral("val"), f.foreground().color().name().mid(1).toUpper());
        x.writeEndElement();
    }
    // The size is written only when the run sets it, so other runs take the style default. Word
    // counts half-points: 11 pt becomes 22.
    if (f.hasProperty(QTextFormat::FontPointSize)) {
        x.writeStartElement(NsW, QStringLiteral("sz"));
        x.writeAttribute(NsW, QStringLiteral("val"), num(f.fontPointSize() * 2));
        x.writeEndElement();
    }
    if (f.fontUnderline()) {
        x.writeStartElement(NsW, QStringLiteral("u"));
        x.writeAttribute(NsW, QStringLiteral("val"), QStringLiteral("single"));
        x.writeEndElement();
    }
    if (f.background().style() != Qt::NoBrush) {
        x.writeStartElement(NsW, QStringLiteral("shd"));
        x.writeAttribute(NsW, QStringLiteral("val"), QStringLiteral("clear"));
        x.writeAttribute(NsW, QStringLiteral("color"), QStringLiteral("auto"));
        x.writeAttribute(NsW, QStringLiteral("fill"), f.background().color().name().mid(1).toUpper());
        x.writeEndElement();
    }
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript
        || f.verticalAlignment() == QTextCharFormat::AlignSubScript) {
        x.writeStartElement(NsW, QStringLiteral("vertAlign"));
        x.writeAttribute(NsW, QStringLiteral("val"), f.verticalAlignment() == QTextCharFormat::AlignSuperScript
                                                         ? QStringLiteral("superscript") : QStringLiteral("subscript"));
        x.writeEndElement();
    }
    x.writeEndElement();
}

void Escritor::texto(QXmlStreamWriter &x, const QTextCharFormat &f, const QString &t)
{
    x.writeStartElement(NsW, QStringLiteral("r"));
    propriedadesTexto(x, f);
    QString corrido;
    // Flushes the characters gathered so far into one w:t. xml:space preserve keeps leading and
    // trailing spaces.
    auto despejar = [&] {
        if (corrido.isEmpty())
            return;
        x.writeStartElement(NsW, QStringLiteral("t"));
        x.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        x.writeCharacters(textoXml(corrido));
        x.writeEndElement();
        corrido.clear();
    };
    // Example: "a\tb" becomes t "a", tab, t "b", all inside the same run and sharing its
    // properties.
    for (QChar c : t) {
        if (c == QLatin1Char('\t')) {
            despejar();
            x.writeEmptyElement(NsW, QStringLiteral("tab"));
        } else if (c == QChar::LineSeparator || c == QLatin1Char('\n')) {
            despejar();
            x.writeEmptyElement(NsW, QStringLiteral("br"));
        } else {
            corrido += c;
        }
    }
    despejar();
    x.writeEndElement();
}

void Escritor::grafico(QXmlStreamWriter &x, const QString &rid, double cx, double cy, int id)
{
    // The picture body shared by inline and anchored pictures. cx and cy are in EMU, and the
    // picture fills its whole shape from offset zero.
    x.writeStartElement(NsA, QStringLiteral("graphic"));
    x.writeStartElement(NsA, QStringLiteral("graphicData"));
    x.writeAttribute(QStringLiteral("uri"), NsPic);
    x.writeStartElement(NsPic, QStringLiteral("pic"));
    x.writeStartElement(NsPic, QStringLiteral("nvPicPr"));
    x.writeStartElement(NsPic, QStringLiteral("cNvPr"));
    x.writeAttribute(QStringLiteral("id"), QString::number(id));
    x.writeAttribute(QStringLiteral("name"), QStringLiteral("Imagem %1").arg(id));
    x.writeEndElement();
    x.writeEmptyElement(NsPic, QStringLiteral("cNvPicPr"));
    x.writeEndElement();
    x.writeStartElement(NsPic, QStringLiteral("blipFill"));
    x.writeStartElement(NsA, QStringLiteral("blip"));
    x.writeAttribute(NsR, QStringLiteral("embed"), rid);
    x.writeEndElement();
    x.writeStartElement(NsA, QStringLiteral("stretch"));
    x.writeEmptyElement(NsA, QStringLiteral("fillRect"));
    x.writeEndElement();
    x.writeEndElement(); // blipFill
    x.writeStartElement(NsPic, QStringLiteral("spPr"));
    x.writeStartElement(NsA, QStringLiteral("xfrm"));
    x.writeStartElement(NsA, QStringLiteral("off"));
    x.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
    x.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
    x.writeEndElement();
    x.writeStartElement(NsA, QStringLiteral("ext"));
    x.writeAttribute(QStringLiteral("cx"), num(cx));
    x.writeAttribute(QStringLiteral("cy"), num(cy));
    x.writeEndElement();
    x.writeEndElement(); // xfrm
    x.writeStartElement(NsA, QStringLiteral("prstGeom"));
    x.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
    x.writeEndElement();
    x.writeEndElement(); // spPr
    x.writeEndElement(); // pic
    x.writeEndElement(); // graphicData
    x.writeEndElement(); // graphic
}

void Escritor::imagemEmLinha(QXmlStreamWriter &x, const QTextImageFormat &im)
{
    const QString rid = relImagem(im.name());
    const QImage img = m_doc.imagem(im.name());
    // Sizes are points in the document; a missing one is the picture's own at 96 dpi.
    const double wPt = im.width() > 0 ? im.width() : img.width() * 0.75;
    const double hPt = im.height() > 0 ? im.height() : img.height() * 0.75;
    const double cx = Twips::dePontos(wPt) * EmuPorTwip, cy = Twips::dePontos(hPt) * EmuPorTwip;
    const int id = m_proximoId++;
    x.writeStartElement(NsW, QStringLiteral("r"));
    x.writeStartElement(NsW, QStringLiteral("drawing"));
    x.writeStartElement(NsWp, QStringLiteral("inline"));
    x.writeStartElement(NsWp, QStringLiteral("extent"));
    x.writeAttribute(QStringLiteral("cx"), num(cx));
    x.writeAttribute(QStringLiteral("cy"), num(cy));
    x.writeEndElement();
    x.writeStartElement(NsWp, QStringLiteral("docPr"));
    x.writeAttribute(QStringLiteral("id"), QString::number(id));
    x.writeAttribute(QStringLiteral("name"), QStringLiteral("Imagem %1").arg(id));
    x.writeEndElement();
    grafico(x, rid, cx, cy, id);
    x.writeEndElement(); // inline
    x.writeEndElement(); // drawing
    x.writeEndElement(); // r
}

void Escritor::linha(QXmlStreamWriter &x, const Borda &b)
{
    x.writeStartElement(NsA, QStringLiteral("ln"));
    // A zero width writes noFill, so no line is drawn at all.
    if (b.largura > 0) {
        // Example: a 20-twip (1 pt) line becomes 12700 EMU.
        x.writeAttribute(QStringLiteral("w"), num(b.largura * EmuPorTwip));
        x.writeStartElement(NsA, QStringLiteral("solidFill"));
        x.writeStartElement(NsA, QStringLiteral("srgbClr"));
        x.writeAttribute(QStringLiteral("val"), b.cor.name().mid(1).toUpper());
        x.writeEndElement();
        x.writeEndElement();
    } else {
        x.writeEmptyElement(NsA, QStringLiteral("noFill"));
    }
    x.writeEndElement();
}

QString relativoH(Posicionamento::RefH r)
{
    switch (r) {
    case Posicionamento::RefH::Pagina: return QStringLiteral("page");
    case Posicionamento::RefH::Coluna: return QStringLiteral("column");
    default: return QStringLiteral("margin");
    }
}

QString relativoV(Posicionamento::RefV r)
{
    switch (r) {
    case Posicionamento::RefV::Pagina: return QStringLiteral("page");
    case Posicionamento::RefV::Paragrafo: return QStringLiteral("paragraph");
    default: return QStringLiteral("margin");
    }
}

void Escritor::inicioAncora(QXmlStreamWriter &x, const Posicionamento &p, int id, const QString &nome)
{
    x.writeStartElement(NsWp, QStringLiteral("anchor"));
    for (const char *a : {"distT", "distB", "distL", "distR"})
        x.writeAttribute(QString::fromLatin1(a), QStringLiteral("0"));
    x.writeAttribute(QStringLiteral("simplePos"), QStringLiteral("0"));
    // relativeHeight has no sign, so a negative order becomes 0. Behind-text placement travels
    // separately in behindDoc.
    x.writeAttribute(QStringLiteral("relativeHeight"), QString::number(std::max(0, p.ordem)));
    x.writeAttribute(QStringLiteral("behindDoc"), p.atrasDoTexto ? QStringLiteral("1") : QStringLiteral("0"));
    x.writeAttribute(QStringLiteral("locked"), QStringLiteral("0"));
    // No wrap distances, no simple position and wrapNone below: the text does not flow around the
    // object.
    x.writeAttribute(QStringLiteral("layoutInCell"), QStringLiteral("1"));
    x.writeAttribute(QStringLiteral("allowOverlap"), QStringLiteral("1"));
    x.writeStartElement(NsWp, QStringLiteral("simplePos"));
    x.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
    x.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
    x.writeEndElement();
    x.writeStartElement(NsWp, QStringLiteral("positionH"));
    x.writeAttribute(QStringLiteral("relativeFrom"), relativoH(p.refH));
    // The model keeps the rectangle in twips; only here does it become EMU.
    x.writeTextElement(NsWp, QStringLiteral("posOffset"), num(p.rect.x() * EmuPorTwip));
    x.writeEndElement();
    x.writeStartElement(NsWp, QStringLiteral("positionV"));
    x.writeAttribute(QStringLiteral("relativeFrom"), relativoV(p.refV));
    x.writeTextElement(NsWp, QStringLiteral("posOffset"), num(p.rect.y() * EmuPorTwip));
    x.writeEndElement();
    x.writeStartElement(NsWp, QStringLiteral("extent"));
    x.writeAttribute(QStringLiteral("cx"), num(p.rect.width() * EmuPorTwip));
    x.writeAttribute(QStringLiteral("cy"), num(p.rect.height() * EmuPorTwip));
    x.writeEndElement();
    x.writeEmptyElement(NsWp, QStringLiteral("wrapNone"));
    x.writeStartElement(NsWp, QStringLiteral("docPr"));
    x.writeAttribute(QStringLiteral("id"), QString::number(id));
    x.writeAttribute(QStringLiteral("name"), nome);
    x.writeEndElement();
}

void Escritor::fimAncora(QXmlStreamWriter &x)
{
    x.writeEndElement(); // anchor
}

// A frame is written twice inside mc:AlternateContent, as a wps text box and as a VML rectangle,
// both with the same text. Leitor::alternativa reads only one of the two.
void Escritor::moldura(QXmlStreamWriter &x, const MolduraTexto &m)
{
    const Posicionamento &p = m.posicao;
    const int id = m_proximoId++;
    x.writeStartElement(NsW, QStringLiteral("r"));
    x.writeStartElement(NsMc, QStringLiteral("AlternateContent"));
    x.writeStartElement(NsMc, QStringLiteral("Choice"));
    x.writeAttribute(QStringLiteral("Requires"), QStringLiteral("wps"));
    x.writeStartElement(NsW, QStringLiteral("drawing"));
    inicioAncora(x, p, id, QStringLiteral("Quadro %1").arg(m.numero));
    x.writeStartElement(NsA, QStringLiteral("graphic"));
    x.writeStartElement(NsA, QStringLiteral("graphicData"));
    x.writeAttribute(QStringLiteral("uri"), NsWps);
    x.writeStartElement(NsWps, QStringLiteral("wsp"));
    x.writeEmptyElement(NsWps, QStringLiteral("cNvSpPr"));
    x.writeStartElement(NsWps, QStringLiteral("spPr"));
    x.writeStartElement(NsA, QStringLiteral("prstGeom"));
    x.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
    x.writeEndElement();
    if (m.fundo.isValid()) {
        x.writeStartElement(NsA, QStringLiteral("solidFill"));
        x.writeStartElement(NsA, QStringLiteral("srgbClr"));
        x.writeAttribute(QStringLiteral("val"), m.fundo.name().mid(1).toUpper());
        x.writeEndElement();
        x.writeEndElement();
    } else {
        x.writeEmptyElement(NsA, QStringLiteral("noFill"));
    }
    linha(x, m.borda);
    x.writeEndElement(); // spPr
    x.writeStartElement(NsWps, QStringLiteral("txbx"));
    x.writeStartElement(NsW, QStringLiteral("txbxContent"));
    // Frame text is written with corpo false, so anchors are only ever written inside body
    // paragraphs.
    parte(x, m.texto, false);
    x.writeEndElement();
    x.writeEndElement(); // txbx
    // Zero insets start the text at the box edge, as the editor draws it.
    x.writeStartElement(NsWps, QStringLiteral("bodyPr"));
    for (const char *a : {"lIns", "tIns", "rIns", "bIns"})
        x.writeAttribute(QString::fromLatin1(a), QStringLiteral("0"));
    x.writeEndElement();
    x.writeEndElement(); // wsp
    x.writeEndElement(); // graphicData
    x.writeEndElement(); // graphic
    fimAncora(x);
    x.writeEndElement(); // drawing
    x.writeEndElement(); // Choice

    // Word's own fallback for readers without text boxes: the same box in VML.
    x.writeStartElement(NsMc, QStringLiteral("Fallback"));
    x.writeStartElement(NsW, QStringLiteral("pict"));
    x.writeStartElement(NsV, QStringLiteral("rect"));
    // VML wants points. A behind-text frame gets a negative z-index, so ordem 0 becomes -1 and
    // ordem 3 becomes -4; Leitor::vml turns these back.
    x.writeAttribute(QStringLiteral("style"),
                     QStringLiteral("position:absolute;margin-left:%1pt;margin-top:%2pt;width:%3pt;height:%4pt;"
                                    "z-index:%5;mso-position-horizontal-relative:%6;mso-position-vertical-relative:%7")
                         .arg(Twips::paraPontos(p.rect.x())).arg(Twips::paraPontos(p.rect.y()))
                         .arg(Twips::paraPontos(p.rect.width())).arg(Twips::paraPontos(p.rect.height()))
                         .arg(p.atrasDoTexto ? -p.ordem - 1 : p.ordem).arg(relativoH(p.refH), relativoV(p.refV)));
    // VML booleans are "t" and "f".
    x.writeAttribute(QStringLiteral("stroked"), m.borda.largura > 0 ? QStringLiteral("t") : QStringLiteral("f"));
    if (m.borda.largura > 0) {
        x.writeAttribute(QStringLiteral("strokecolor"), m.borda.cor.name());
        x.writeAttribute(QStringLiteral("strokeweight"), QStringLiteral("%1pt").arg(Twips::paraPontos(m.borda.largura)));
    }
    x.writeAttribute(QStringLiteral("filled"), m.fundo.isValid() ? QStringLiteral("t") : QStringLiteral("f"));
    if (m.fundo.isValid())
        x.writeAttribute(QStringLiteral("fillcolor"), m.fundo.name());
    x.writeStartElement(NsV, QStringLiteral("textbox"));
    x.writeAttribute(QStringLiteral("inset"), QStringLiteral("0,0,0,0"));
    x.writeStartElement(NsW, QStringLiteral("txbxContent"));
    parte(x, m.texto, false);
    x.writeEndElement();
    x.writeEndElement(); // textbox
    x.writeEndElement(); // rect
    x.writeEndElement(); // pict
    x.writeEndElement(); // Fallback
    x.writeEndElement(); // AlternateContent
    x.writeEndElement(); // r
}

void Escritor::imagemPosicionada(QXmlStreamWriter &x, const ImagemPosicionada &i)
{
    const QString rid = relImagem(i.imagem);
    const int id = m_proximoId++;
    x.writeStartElement(NsW, QStringLiteral("r"));
    x.writeStartElement(NsW, QStringLiteral("drawing"));
    inicioAncora(x, i.posicao, id, QStringLiteral("Imagem %1").arg(id));
    grafico(x, rid, i.posicao.rect.width() * EmuPorTwip, i.posicao.rect.height() * EmuPorTwip, id);
    fimAncora(x);
    x.writeEndElement(); // drawing
    x.writeEndElement(); // r
}

// Frames and positioned pictures anchored in [inicio, fim) of the body; `fim` < 0 takes every
// one not yet written (the last paragraph holds those anchored beyond the text).
void Escritor::ancoras(QXmlStreamWriter &x, int inicio, int fim)
{
    // Example: a paragraph at position 10 with length 5 takes anchors 10 to 14. The last paragraph
    // passes -1 and takes every anchor left.
    const auto dentro = [&](int pos) { return fim < 0 || (pos >= inicio && pos < fim); };
    // insert(...).second is true only the first time a key goes in, so the catch-all of the last
    // paragraph skips what earlier paragraphs wrote.
    for (const MolduraTexto &m : m_doc.molduras())
        if (dentro(m.posicao.posicaoAncora) && m_ancorasEscritas.insert(m.numero).second)
            moldura(x, m);
    for (size_t i = 0; i < m_doc.imagensPosicionadas.size(); ++i) {
        const ImagemPosicionada &im = m_doc.imagensPosicionadas[i];
        if (dentro(im.posicao.posicaoAncora) && m_ancorasEscritas.insert(-1 - int(i)).second)
            imagemPosicionada(x, im);
    }
}

void Escritor::propriedadesParagrafo(QXmlStreamWriter &x, const QTextBlockFormat &f)
{
    x.writeStartElement(NsW, QStringLiteral("pPr"));
    // Only the always-before policy is written; other break policies are dropped.
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        x.writeEmptyElement(NsW, QStringLiteral("pageBreakBefore"));
    const MolduraParagrafo mp = MolduraParagrafo::de(f);
    if (mp.temLinhas()) {
        x.writeStartElement(NsW, QStringLiteral("pBdr"));
        // The sides are written in the order the schema lists them inside pBdr. All of them share
        // the frame's single line kind, width, distance and colour.
        const std::pair<int, const char *> lados[] = {{MolduraParagrafo::Topo, "top"},
                                                      {MolduraParagrafo::Esquerda, "left"},
                                                      {MolduraParagrafo::Fundo, "bottom"},
                                                      {MolduraParagrafo::Direita, "right"}};
        for (const auto &[bit, nome] : lados) {
            if (!(mp.estilo & bit))
                continue;
            x.writeStartElement(NsW, QString::fromLatin1(nome));
            x.writeAttribute(NsW, QStringLiteral("val"),
                             mp.estilo & MolduraParagrafo::Dupla ? QStringLiteral("double") : QStringLiteral("single"));
            // Line widths in eighths of a point, the distance in points.
            x.writeAttribute(NsW, QStringLiteral("sz"), num(mp.largura * 8.0 / 20.0));
            x.writeAttribute(NsW, QStringLiteral("space"), num(mp.distancia / 20.0));
            x.writeAttribute(NsW, QStringLiteral("color"), mp.cor.name().mid(1).toUpper());
            x.writeEndElement();
        }
        x.writeEndElement();
    }
    // If any of the three is set, before and after are both written, as 0 when unset. topMargin is
    // in points, so 6 pt becomes 120 twips.
    if (f.hasProperty(QTextFormat::BlockTopMargin) || f.hasProperty(QTextFormat::BlockBottomMargin)
        || f.hasProperty(QTextFormat::LineHeight)) {
        x.writeStartElement(NsW, QStringLiteral("spacing"));
        x.writeAttribute(NsW, QStringLiteral("before"), num(Twips::dePontos(f.topMargin())));
        x.writeAttribute(NsW, QStringLiteral("after"), num(Twips::dePontos(f.bottomMargin())));
        if (f.lineHeightType() == QTextBlockFormat::ProportionalHeight && f.lineHeight() > 0) {
            // Word counts line height in 240ths: 100% gives 240 and 150% gives 360. Fixed or
            // minimum heights are not written.
            x.writeAttribute(NsW, QStringLiteral("line"), num(f.lineHeight() * 240 / 100));
            x.writeAttribute(NsW, QStringLiteral("lineRule"), QStringLiteral("auto"));
        }
        x.writeEndElement();
    }
    // A negative first-line indent is Word's hanging indent: -18 pt becomes hanging 360.
    if (f.leftMargin() != 0 || f.rightMargin() != 0 || f.textIndent() != 0) {
        x.writeStartElement(NsW, QStringLiteral("ind"));
        x.writeAttribute(NsW, QStringLiteral("left"), num(Twips::dePontos(f.leftMargin())));
        x.writeAttribute(NsW, QStringLiteral("right"), num(Twips::dePontos(f.rightMargin())));
        if (f.textIndent() < 0)
            x.writeAttribute(NsW, QStringLiteral("hanging"), num(Twips::dePontos(-f.textIndent())));
        else if (f.textIndent() > 0)
            x.writeAttribute(NsW, QStringLiteral("firstLine"), num(Twips::dePontos(f.textIndent())));
        x.writeEndElement();
    }
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    // Left alignment writes nothing, since it is Word's default. Center is tested before right,
    // and anything else with justify becomes both.
    if (a & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify)) {
        x.writeStartElement(NsW, QStringLiteral("jc"));
        x.writeAttribute(NsW, QStringLiteral("val"), a & Qt::AlignHCenter ? QStringLiteral("center")
                                                     : a & Qt::AlignRight ? QStringLiteral("right")
                                                                          : QStringLiteral("both"));
        x.writeEndElement();
    }
    x.writeEndElement();
}

void Escritor::paragrafo(QXmlStreamWriter &x, const QTextBlock &b, bool corpo)
{
    x.writeStartElement(NsW, QStringLiteral("p"));
    propriedadesParagrafo(x, b.blockFormat());
    if (corpo) {
        // Anchors go at the start of the paragraph's content, before its runs. Only body
        // paragraphs write them.
        const bool ultimo = !b.next().isValid();
        // The block length includes its separator, so the range also covers an anchor placed at
        // the paragraph's end.
        ancoras(x, b.position(), ultimo ? -1 : b.position() + b.length());
    }
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment fr = it.fragment();
        const QTextCharFormat cf = fr.charFormat();
        if (cf.isImageFormat()) {
            // One fragment may hold several pictures alike, one character each.
            for (int i = 0; i < fr.length(); ++i)
                imagemEmLinha(x, cf.toImageFormat());
            continue;
        }
        texto(x, cf, fr.text());
    }
    x.writeEndElement();
}

void Escritor::tabela(QXmlStreamWriter &x, QTextTable *t, bool corpo)
{
    const QTextTableFormat tf = t->format();
    const int nl = t->rows(), nc = t->columns();
    const QList<QTextLength> larguras = tf.columnWidthConstraints();
    // Columns without a fixed width share the text width.
    std::vector<int> colunas(nc);
    // Example: a text width of 9638 twips and three columns without a fixed width give 3212 each,
    // by integer division. A fixed 100 pt column gives 2000.
    for (int c = 0; c < nc; ++c) {
        const QTextLength l = larguras.value(c);
        if (l.type() == QTextLength::FixedLength)
            colunas[c] = int(std::lround(Twips::dePontos(l.rawValue())));
        else if (l.type() == QTextLength::PercentageLength)
            colunas[c] = int(m_doc.pagina.larguraTexto() * l.rawValue() / 100);
        else
            colunas[c] = m_doc.pagina.larguraTexto() / nc;
    }
    x.writeStartElement(NsW, QStringLiteral("tbl"));
    x.writeStartElement(NsW, QStringLiteral("tblPr"));
    x.writeStartElement(NsW, QStringLiteral("tblW"));
    // The table width is the sum of the column widths, in dxa (twips).
    x.writeAttribute(NsW, QStringLiteral("w"), QString::number(std::accumulate(colunas.begin(), colunas.end(), 0)));
    x.writeAttribute(NsW, QStringLiteral("type"), QStringLiteral("dxa"));
    x.writeEndElement();
    // One single line on all six edges. sz counts eighths of a point: a 1 pt border gives 8. With
    // no brush set, the colour is black.
    if (tf.border() > 0 && tf.borderStyle() != QTextFrameFormat::BorderStyle_None) {
        x.writeStartElement(NsW, QStringLiteral("tblBorders"));
        for (const char *lado : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
            x.writeStartElement(NsW, QString::fromLatin1(lado));
            x.writeAttribute(NsW, QStringLiteral("val"), QStringLiteral("single"));
            x.writeAttribute(NsW, QStringLiteral("sz"), num(tf.border() * 8));
            x.writeAttribute(NsW, QStringLiteral("space"), QStringLiteral("0"));
            x.writeAttribute(NsW, QStringLiteral("color"), tf.borderBrush().style() != Qt::NoBrush
                                                               ? tf.borderBrush().color().name().mid(1).toUpper()
                                                               : QStringLiteral("000000"));
            x.writeEndElement();
        }
        x.writeEndElement();
    }
    x.writeStartElement(NsW, QStringLiteral("tblLayout"));
    // A fixed layout makes Word keep the grid widths instead of fitting columns to their contents.
    x.writeAttribute(NsW, QStringLiteral("type"), QStringLiteral("fixed"));
    x.writeEndElement();
    x.writeEndElement(); // tblPr
    x.writeStartElement(NsW, QStringLiteral("tblGrid"));
    for (int w : colunas) {
        x.writeStartElement(NsW, QStringLiteral("gridCol"));
        x.writeAttribute(NsW, QStringLiteral("w"), QString::number(w));
        x.writeEndElement();
    }
    x.writeEndElement();

    for (int r = 0; r < nl; ++r) {
        x.writeStartElement(NsW, QStringLiteral("tr"));
        // Rows within the header count get tblHeader, which repeats them at the top of each page.
        if (r < tf.headerRowCount()) {
            x.writeStartElement(NsW, QStringLiteral("trPr"));
            x.writeEmptyElement(NsW, QStringLiteral("tblHeader"));
            x.writeEndElement();
        }
        // c steps by the span, so the positions covered by a horizontal merge are written once.
        // cellAt returns the merged cell for any position it covers.
        for (int c = 0; c < nc;) {
            const QTextTableCell cel = t->cellAt(r, c);
            const int span = std::max(1, cel.columnSpan());
            int largura = 0;
            // The sum stops at the last grid column even if the span claims more.
            for (int k = c; k < std::min(nc, c + span); ++k)
                largura += colunas[k];
            x.writeStartElement(NsW, QStringLiteral("tc"));
            x.writeStartElement(NsW, QStringLiteral("tcPr"));
            x.writeStartElement(NsW, QStringLiteral("tcW"));
            x.writeAttribute(NsW, QStringLiteral("w"), QString::number(largura));
            x.writeAttribute(NsW, QStringLiteral("type"), QStringLiteral("dxa"));
            x.writeEndElement();
            if (span > 1) {
                x.writeStartElement(NsW, QStringLiteral("gridSpan"));
                x.writeAttribute(NsW, QStringLiteral("val"), QString::number(span));
                x.writeEndElement();
            }
            // The cell's own first row gets restart; each lower row it covers gets a bare vMerge.
            // Word needs a tc in every row for the merged column.
            if (cel.rowSpan() > 1) {
                x.writeStartElement(NsW, QStringLiteral("vMerge"));
                if (cel.row() == r)
                    x.writeAttribute(NsW, QStringLiteral("val"), QStringLiteral("restart"));
                x.writeEndElement();
            }
            const QTextCharFormat ff = cel.format();
            if (ff.background().style() != Qt::NoBrush) {
                x.writeStartElement(NsW, QStringLiteral("shd"));
                x.writeAttribute(NsW, QStringLiteral("val"), QStringLiteral("clear"));
                x.writeAttribute(NsW, QStringLiteral("color"), QStringLiteral("auto"));
                x.writeAttribute(NsW, QStringLiteral("fill"), ff.background().color().name().mid(1).toUpper());
                x.writeEndElement();
            }
            x.writeEndElement(); // tcPr
            // Content goes only into the first row of a merged cell.
            if (cel.row() == r) {
                bool algum = false;
                for (auto it = cel.begin(); !it.atEnd(); ++it) {
                    if (QTextFrame *f = it.currentFrame()) {
                        if (auto *sub = qobject_cast<QTextTable *>(f))
                            tabela(x, sub, corpo);
                        else
                            frame(x, f, corpo);
                    } else {
                        // Cell paragraphs pass corpo false, so no anchors are written inside a
                        // table; the last body paragraph catches any anchors left.
                        paragrafo(x, it.currentBlock(), false);
                        algum = true;
                    }
                }
                // A Word cell must end with a paragraph, so a cell holding only a nested table, or
                // nothing, gets an empty one.
                if (!algum)
                    x.writeEmptyElement(NsW, QStringLiteral("p"));
            } else {
                x.writeEmptyElement(NsW, QStringLiteral("p")); // a cell merged from above
            }
            x.writeEndElement(); // tc
            c += span;
        }
        x.writeEndElement(); // tr
    }
    x.writeEndElement(); // tbl
}

void Escritor::frame(QXmlStreamWriter &x, QTextFrame *f, bool corpo)
{
    // Walks the frame's children in document order: tables go to tabela, other frames recurse, and
    // blocks become paragraphs.
    for (auto it = f->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *sub = it.currentFrame()) {
            if (auto *t = qobject_cast<QTextTable *>(sub))
                tabela(x, t, corpo);
            else
                frame(x, sub, corpo);
        } else {
            paragrafo(x, it.currentBlock(), corpo);
        }
    }
}

void Escritor::parte(QXmlStreamWriter &x, QTextDocument *d, bool corpo)
{
    frame(x, d->rootFrame(), corpo);
}

void Escritor::seccao(QXmlStreamWriter &x)
{
    // Header references use the ids documento() stored in m_relCabecalhos, so this must run after
    // the header parts are registered.
    const ConfiguracaoPagina &p = m_doc.pagina;
    x.writeStartElement(NsW, QStringLiteral("sectPr"));
    const std::pair<TipoCabecalho, std::pair<const char *, const char *>> tipos[] = {
        {TipoCabecalho::Cabecalho, {"headerReference", "default"}},
        {TipoCabecalho::CabecalhoPrimeira, {"headerReference", "first"}},
        {TipoCabecalho::Rodape, {"footerReference", "default"}},
        {TipoCabecalho::RodapePrimeira, {"footerReference", "first"}}};
    for (const auto &[tipo, ref] : tipos)
        if (auto it = m_relCabecalhos.find(int(tipo)); it != m_relCabecalhos.end()) {
            x.writeStartElement(NsW, QString::fromLatin1(ref.first));
            x.writeAttribute(NsW, QStringLiteral("type"), QString::fromLatin1(ref.second));
            x.writeAttribute(NsR, QStringLiteral("id"), it->second);
            x.writeEndElement();
        }
    x.writeStartElement(NsW, QStringLiteral("pgSz"));
    x.writeAttribute(NsW, QStringLiteral("w"), QString::number(p.largura));
    x.writeAttribute(NsW, QStringLiteral("h"), QString::number(p.altura));
    // The size is written as stored, since largura and altura already hold the turned paper; only
    // the orient flag is added.
    if (p.paisagem)
        x.writeAttribute(NsW, QStringLiteral("orient"), QStringLiteral("landscape"));
    x.writeEndElement();
    x.writeStartElement(NsW, QStringLiteral("pgMar"));
    x.writeAttribute(NsW, QStringLiteral("top"), QString::number(p.margemTopo));
    x.writeAttribute(NsW, QStringLiteral("right"), QString::number(p.margemDireita));
    x.writeAttribute(NsW, QStringLiteral("bottom"), QString::number(p.margemFundo));
    x.writeAttribute(NsW, QStringLiteral("left"), QString::number(p.margemEsquerda));
    x.writeAttribute(NsW, QStringLiteral("header"), QString::number(p.distanciaCabecalho));
    x.writeAttribute(NsW, QStringLiteral("footer"), QString::number(p.distanciaRodape));
    x.writeAttribute(NsW, QStringLiteral("gutter"), QStringLiteral("0"));
    x.writeEndElement();
    if (m_doc.primeiraPaginaDiferente)
        x.writeEmptyElement(NsW, QStringLiteral("titlePg"));
    x.writeEndElement();
}

QByteArray Escritor::cabecalho(QTextDocument *d, bool rodape)
{
    QByteArray b;
    QXmlStreamWriter x(&b);
    abrirRaiz(x, rodape ? QStringLiteral("ftr") : QStringLiteral("hdr"));
    parte(x, d, false);
    x.writeEndElement();
    x.writeEndDocument();
    return b;
}

QByteArray Escritor::documento()
{
    // Headers first: the section properties name their relationships.
    int n = 0;
    // n counts headers and footers together: a header and a footer become header1.xml and
    // footer2.xml.
    for (TipoCabecalho t : {TipoCabecalho::Cabecalho, TipoCabecalho::CabecalhoPrimeira, TipoCabecalho::Rodape,
                            TipoCabecalho::RodapePrimeira})
        if (QTextDocument *d = m_doc.cabecalho(t)) {
            const bool rodape = t == TipoCabecalho::Rodape || t == TipoCabecalho::RodapePrimeira;
            const QString nome = QStringLiteral("%1%2.xml").arg(rodape ? QStringLiteral("footer") : QStringLiteral("header")).arg(++n);
            m_partes.push_back({QStringLiteral("word/") + nome,
                                QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.%1+xml")
                                    .arg(rodape ? QStringLiteral("footer") : QStringLiteral("header")),
                                cabecalho(d, rodape)});
            // Stored by kind so that seccao can name the right reference.
            m_relCabecalhos[int(t)] = novaRel(rodape ? QStringLiteral("footer") : QStringLiteral("header"), nome);
        }
    QByteArray b;
    QXmlStreamWriter x(&b);
    abrirRaiz(x, QStringLiteral("document"));
    x.writeStartElement(NsW, QStringLiteral("body"));
    // The body is the only part written with corpo true, which is where anchors are placed.
    parte(x, m_doc.corpo(), true);
    seccao(x);
    x.writeEndElement(); // body
    x.writeEndElement();
    x.writeEndDocument();
    return b;
}

QByteArray Escritor::estilos()
{
    // The body's default font becomes the document defaults. A font sized in pixels has no point
    // size and falls back to 12 pt, written as 24.
    const QFont f = m_doc.corpo()->defaultFont();
    QByteArray b;
    QXmlStreamWriter x(&b);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    x.writeNamespace(NsW, QStringLiteral("w"));
    x.writeStartElement(NsW, QStringLiteral("styles"));
    x.writeStartElement(NsW, QStringLiteral("docDefaults"));
    x.writeStartElement(NsW, QStringLiteral("rPrDefault"));
    x.writeStartElement(NsW, QStringLiteral("rPr"));
    x.writeStartElement(NsW, QStringLiteral("rFonts"));
    for (const char *a : {"ascii", "hAnsi", "cs"})
        x.writeAttribute(NsW, QString::fromLatin1(a), f.family());
    x.writeEndElement();
    x.writeStartElement(NsW, QStringLiteral("sz"));
    x.writeAttribute(NsW, QStringLiteral("val"), num((f.pointSizeF() > 0 ? f.pointSizeF() : 12) * 2));
    x.writeEndElement();
    x.writeStartElement(NsW, QStringLiteral("lang"));
    x.writeAttribute(NsW, QStringLiteral("val"), QStringLiteral("pt-PT"));
    x.writeEndElement();
    x.writeEndElement(); // rPr
    x.writeEndElement(); // rPrDefault
    x.writeStartElement(NsW, QStringLiteral("pPrDefault"));
    x.writeEmptyElement(NsW, QStringLiteral("pPr"));
    x.writeEndElement();
    x.writeEndElement(); // docDefaults
    x.writeStartElement(NsW, QStringLiteral("style"));
    x.writeAttribute(NsW, QStringLiteral("type"), QStringLiteral("paragraph"));
    x.writeAttribute(NsW, QStringLiteral("default"), QStringLiteral("1"));
    x.writeAttribute(NsW, QStringLiteral("styleId"), QStringLiteral("Normal"));
    x.writeStartElement(NsW, QStringLiteral("name"));
    x.writeAttribute(NsW, QStringLiteral("val"), QStringLiteral("Normal"));
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndDocument();
    return b;
}

QByteArray Escritor::tiposConteudo()
{
    QByteArray b;
    QXmlStreamWriter x(&b);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    x.writeDefaultNamespace(NsCt);
    x.writeStartElement(NsCt, QStringLiteral("Types"));
    // Defaults by extension cover the relationship parts, plain XML and both picture kinds. The
    // main parts get overrides below.
    const std::pair<const char *, const char *> padrao[] = {
        {"rels", "application/vnd.openxmlformats-package.relationships+xml"},
        {"xml", "application/xml"},
        {"png", "image/png"},
        {"jpeg", "image/jpeg"}};
    for (const auto &[ext, tipo] : padrao) {
        x.writeStartElement(NsCt, QStringLiteral("Default"));
        x.writeAttribute(QStringLiteral("Extension"), QString::fromLatin1(ext));
        x.writeAttribute(QStringLiteral("ContentType"), QString::fromLatin1(tipo));
        x.writeEndElement();
    }
    std::vector<std::pair<QString, QString>> partes = {
        {QStringLiteral("/word/document.xml"),
         QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml")},
        {QStringLiteral("/word/styles.xml"),
         QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml")}};
    // Each header and footer part gets an override carrying its own content type.
    for (const Parte &p : m_partes)
        partes.push_back({QLatin1Char('/') + p.nome, p.tipo});
    for (const auto &[nome, tipo] : partes) {
        x.writeStartElement(NsCt, QStringLiteral("Override"));
        x.writeAttribute(QStringLiteral("PartName"), nome);
        x.writeAttribute(QStringLiteral("ContentType"), tipo);
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndDocument();
    return b;
}

// Used both for the package's own relationships and for the document's.
QByteArray relacoes(const std::vector<std::pair<QString, std::pair<QString, QString>>> &rels)
{
    QByteArray b;
    QXmlStreamWriter x(&b);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    x.writeDefaultNamespace(NsRel);
    x.writeStartElement(NsRel, QStringLiteral("Relationships"));
    for (const auto &[id, rel] : rels) {
        x.writeStartElement(NsRel, QStringLiteral("Relationship"));
        x.writeAttribute(QStringLiteral("Id"), id);
        x.writeAttribute(QStringLiteral("Type"), rel.first);
        x.writeAttribute(QStringLiteral("Target"), rel.second);
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndDocument();
    return b;
}

QByteArray Escritor::relacoesDocumento()
{
    return relacoes(m_rels);
}

std::vector<ParteEscrita> Escritor::partesPacote()
{
    // Styles must be rId1, so they are added before documento() registers headers and pictures.
    // documento() must run before tiposConteudo and relacoesDocumento, because it fills m_partes,
    // m_rels and m_media.
    novaRel(QStringLiteral("styles"), QStringLiteral("styles.xml"));
    const QByteArray doc = documento();
    const QString tipoXml = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.");
    const QString tipoRels = QStringLiteral("application/vnd.openxmlformats-package.relationships+xml");
    std::vector<ParteEscrita> r;
    // The empty type marks the content-types part; pacotePlano leaves it out.
    r.push_back({QStringLiteral("[Content_Types].xml"), QString(), tiposConteudo(), false});
    r.push_back({QStringLiteral("_rels/.rels"), tipoRels,
                 relacoes({{QStringLiteral("rId1"), {RelDoc + QStringLiteral("officeDocument"),
                                                     QStringLiteral("word/document.xml")}}}),
                 false});
    r.push_back({QStringLiteral("word/document.xml"), tipoXml + QStringLiteral("document.main+xml"), doc, false});
    r.push_back({QStringLiteral("word/styles.xml"), tipoXml + QStringLiteral("styles+xml"), estilos(), false});
    r.push_back({QStringLiteral("word/_rels/document.xml.rels"), tipoRels, relacoesDocumento(), false});
    for (const Parte &p : m_partes)
        r.push_back({p.nome, p.tipo, p.xml, false});
    for (const auto &[nome, dados] : m_media)
        r.push_back({nome, nome.endsWith(QLatin1String(".png")) ? QStringLiteral("image/png") : QStringLiteral("image/jpeg"),
                     dados, true});
    return r;
}

QString escreverZip(const std::vector<ParteEscrita> &partes, const QString &caminho)
{
    EscritorZip zip(caminho);
    for (const ParteEscrita &p : partes)
        zip.acrescentar(p.nome.toUtf8().constData(), p.dados, p.binaria); // pictures are compressed already
    return zip.fechar();
}

// The package as one XML file (the "flat" form Word also opens): each part in a pkg:part, XML
// parts as they are, pictures in base64.
QByteArray pacotePlano(const std::vector<ParteEscrita> &partes)
{
    // The processing instruction lets Word recognise the file as one of its documents.
    QByteArray b = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                   "<?mso-application progid=\"Word.Document\"?>\n"
                   "<pkg:package xmlns:pkg=\"http://schemas.microsoft.com/office/2006/xmlPackage\">\n";
    for (const ParteEscrita &p : partes) {
        if (p.tipo.isEmpty())
            continue; // the content types are the parts' own attributes here
        // The flat form names parts with a leading slash.
        b += "<pkg:part pkg:name=\"/" + p.nome.toUtf8() + "\" pkg:contentType=\"" + p.tipo.toUtf8() + "\"";
        if (p.binaria) {
            // Pictures are stored uncompressed and written as base64.
            b += " pkg:compression=\"store\"><pkg:binaryData>" + p.dados.toBase64() + "</pkg:binaryData></pkg:part>\n";
        } else {
            QByteArray xml = p.dados;
            // The XML declaration is cut, since one cannot stand inside xmlData; the rest of the
            // part is copied verbatim.
            if (xml.startsWith("<?xml"))
                xml.remove(0, xml.indexOf("?>") + 2);
            b += "><pkg:xmlData>" + xml.trimmed() + "</pkg:xmlData></pkg:part>\n";
        }
    }
    return b + "</pkg:package>\n";
}

} // namespace

namespace {

// =============================================================================================
// Reader

constexpr int kProfundidadeMaxima = 256;  // XML nesting
constexpr int kColunasMaximas = 64;       // Word's own limit is 63
// Checked as each row is read, against rows times the widest row so far.
constexpr qint64 kCelulasMaximas = 20000;
// 32 MiB per XML part, checked in Leitor::parte before any parsing.
constexpr qint64 kXmlMaximo = 32ll << 20;  // one XML part; a 20-page template holds about 1 MB
// Frames and positioned pictures share this one cap.
constexpr size_t kObjectosMaximos = 1000;  // text frames and positioned pictures

// The DOM of a part, refused when its nesting is deeper than any real document's (a deep tree
// would also exhaust the stack of whoever walks it).
std::optional<QDomDocument> lerXml(const QByteArray &dados, QString *erro)
{
    // A streaming pass first enforces the depth limit and refuses any DTD, so the DOM below never
    // builds an over-deep tree or expands entities.
    QXmlStreamReader r(dados);
    int profundidade = 0;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement && ++profundidade > kProfundidadeMaxima) {
            *erro = QStringLiteral("elementos aninhados em demasia");
            return std::nullopt;
        }
        if (t == QXmlStreamReader::EndElement)
            --profundidade;
        // Any DTD is refused, entities or not.
        if (t == QXmlStreamReader::DTD) {
            *erro = QStringLiteral("uma parte declara entidades");
            return std::nullopt;
        }
    }
    if (r.hasError()) {
        *erro = QStringLiteral("XML inválido (%1)").arg(r.errorString());
        return std::nullopt;
    }
    QDomDocument d;
    QString mensagem;
    // Namespace processing on: e() compares namespaceURI and localName, which are only filled this
    // way.
    if (!d.setContent(dados, true, &mensagem)) {
        *erro = QStringLiteral("XML inválido (%1)").arg(mensagem);
        return std::nullopt;
    }
    return d;
}

bool e(const QDomElement &el, const QString &ns, const char *nome)
{
    // Matching ignores the prefix, so "w:p" and "x:p" with the same namespace are alike.
    return el.namespaceURI() == ns && el.localName() == QLatin1String(nome);
}

QDomElement filho(const QDomElement &el, const QString &ns, const char *nome)
{
    for (QDomElement c = el.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        if (e(c, ns, nome))
            return c;
    return {};
}

// The first element of that name anywhere below `el`.
QDomElement descendente(const QDomElement &el, const QString &ns, const char *nome)
{
    // Depth-first and in order: a match anywhere inside an earlier child wins over a later
    // sibling.
    for (QDomElement c = el.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        if (e(c, ns, nome))
            return c;
        if (QDomElement d = descendente(c, ns, nome); !d.isNull())
            return d;
    }
    return {};
}

// Callers often pass a null element from filho; attributeNS on a null element gives an empty
// string.
QString valW(const QDomElement &el, const char *atributo = "val")
{
    return el.attributeNS(NsW, QString::fromLatin1(atributo));
}

double numW(const QDomElement &el, const char *atributo, double padrao = 0)
{
    bool ok = false;
    const double v = valW(el, atributo).toDouble(&ok);
    // A missing value, non-number, infinity or NaN gives the default.
    return ok && std::isfinite(v) ? v : padrao;
}

double limitar(double v, double min, double max)
{
    return std::clamp(v, min, max);
}

// An on/off property: present without a value, or with a true one, is on.
bool ligado(const QDomElement &el)
{
    const QString v = valW(el);
    // Examples: <w:b/> is on, val "0", "false" or "off" is off, and "true" or "1" is on.
    return v.isEmpty() || !(v == QLatin1String("0") || v == QLatin1String("false") || v == QLatin1String("off"));
}

QColor cor(const QString &hex)
{
    // Only six hex digits make a colour. "auto" or any other form is invalid, and callers then
    // keep their own colour.
    if (hex.size() != 6 || hex == QLatin1String("auto"))
        return {};
    return QColor(QLatin1Char('#') + hex);
}

QColor corRealce(const QString &nome)
{
    // Word's highlight names mapped to Qt colours; an unknown name gives an invalid colour, which
    // callers ignore.
    static const std::map<QString, QColor> cores = {
        {QStringLiteral("yellow"), Qt::yellow}, {QStringLiteral("green"), Qt::green},
        {QStringLiteral("cyan"), Qt::cyan},     {QStringLiteral("magenta"), Qt::magenta},
        {QStringLiteral("blue"), Qt::blue},     {QStringLiteral("red"), Qt::red},
        {QStringLiteral("darkBlue"), Qt::darkBlue}, {QStringLiteral("darkCyan"), Qt::darkCyan},
        {QStringLiteral("darkGreen"), Qt::darkGreen}, {QStringLiteral("darkMagenta"), Qt::darkMagenta},
        {QStringLiteral("darkRed"), Qt::darkRed}, {QStringLiteral("darkYellow"), Qt::darkYellow},
        {QStringLiteral("darkGray"), Qt::darkGray}, {QStringLiteral("lightGray"), Qt::lightGray},
        {QStringLiteral("black"), Qt::black},   {QStringLiteral("white"), Qt::white}};
    const auto it = cores.find(nome);
    return it == cores.end() ? QColor() : it->second;
}

void lerPropriedadesTexto(const QDomElement &rpr, QTextCharFormat &f)
{
    // Only w: children count, and a later element overrides an earlier one of the same kind.
    // Unknown properties are skipped.
    for (QDomElement c = rpr.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        if (c.namespaceURI() != NsW)
            continue;
        const QString n = c.localName();
        if (n == QLatin1String("rFonts")) {
            QString fam = valW(c, "ascii");
            if (fam.isEmpty())
                fam = valW(c, "hAnsi");
            if (!fam.isEmpty())
                f.setFontFamilies(QStringList{fam});
        } else if (n == QLatin1String("b")) {
            f.setFontWeight(ligado(c) ? QFont::Bold : QFont::Normal);
        } else if (n == QLatin1String("i")) {
            f.setFontItalic(ligado(c));
        } else if (n == QLatin1String("strike") || n == QLatin1String("dstrike")) {
            f.setFontStrikeOut(ligado(c));
        } else if (n == QLatin1String("u")) {
            // Every underline kind except none becomes a plain single underline.
            f.setFontUnderline(valW(c) != QLatin1String("none"));
        } else if (n == QLatin1String("caps")) {
            f.setFontCapitalization(ligado(c) ? QFont::AllUppercase : QFont::MixedCase);
        } else if (n == QLatin1String("smallCaps")) {
            f.setFontCapitalization(ligado(c) ? QFont::SmallCaps : QFont::MixedCase);
        } else if (n == QLatin1String("sz")) {
            // Half-points: 22 gives 11 pt. The result is held to 1 to 1638 pt, and zero or
            // negative sizes are ignored.
            const double meiosPontos = numW(c, "val", 0);
            if (meiosPontos > 0)
                f.setFontPointSize(limitar(meiosPontos / 2, 1, 1638));
        } else if (n == QLatin1String("color")) {
            if (const QColor k = cor(valW(c)); k.isValid())
                f.setForeground(k);
        } else if (n == QLatin1String("highlight")) {
            if (const QColor k = corRealce(valW(c)); k.isValid())
                f.setBackground(k);
        } else if (n == QLatin1String("shd")) {
            if (const QColor k = cor(valW(c, "fill")); k.isValid())
                f.setBackground(k);
        } else if (n == QLatin1String("vertAlign")) {
            const QString v = valW(c);
            // Any other value, such as baseline, resets to normal.
            f.setVerticalAlignment(v == QLatin1String("superscript") ? QTextCharFormat::AlignSuperScript
                                   : v == QLatin1String("subscript") ? QTextCharFormat::AlignSubScript
                                                                     : QTextCharFormat::AlignNormal);
        }
    }
}

void lerPropriedadesParagrafo(const QDomElement &ppr, QTextBlockFormat &f)
{
    for (QDomElement c = ppr.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        if (c.namespaceURI() != NsW)
            continue;
        const QString n = c.localName();
        if (n == QLatin1String("jc")) {
            const QString v = valW(c);
            // start and left, like any unknown value, give left.
            f.setAlignment(v == QLatin1String("center")                              ? Qt::AlignHCenter
                           : v == QLatin1String("right") || v == QLatin1String("end") ? Qt::AlignRight
                           : v == QLatin1String("both") || v == QLatin1String("distribute") ? Qt::AlignJustify
                                                                                             : Qt::AlignLeft);
        } else if (n == QLatin1String("ind")) {
            // The physical name (left or right) wins over the logical one (start or end) when both
            // are given.
            const auto twips = [&](const char *a, const char *b) {
                return valW(c, a).isEmpty() ? numW(c, b) : numW(c, a);
            };
            if (!valW(c, "left").isEmpty() || !valW(c, "start").isEmpty())
                f.setLeftMargin(Twips::paraPontos(limitar(twips("left", "start"), -31680, 31680)));
            if (!valW(c, "right").isEmpty() || !valW(c, "end").isEmpty())
                f.setRightMargin(Twips::paraPontos(limitar(twips("right", "end"), -31680, 31680)));
            // Hanging wins over firstLine and becomes a negative first-line indent: hanging 360
            // gives -18 pt.
            if (!valW(c, "hanging").isEmpty())
                f.setTextIndent(-Twips::paraPontos(limitar(numW(c, "hanging"), 0, 31680)));
            else if (!valW(c, "firstLine").isEmpty())
                f.setTextIndent(Twips::paraPontos(limitar(numW(c, "firstLine"), 0, 31680)));
        } else if (n == QLatin1String("spacing")) {
            if (!valW(c, "before").isEmpty())
                f.setTopMargin(Twips::paraPontos(limitar(numW(c, "before"), 0, 31680)));
            if (!valW(c, "after").isEmpty())
                f.setBottomMargin(Twips::paraPontos(limitar(numW(c, "after"), 0, 31680)));
            const double linha = numW(c, "line", 0);
            const QString regra = valW(c, "lineRule");
            // Only the auto rule is read: 360 gives 150%, held to 10..1000%. Exact and at-least
            // heights are ignored.
            if (linha > 0 && (regra.isEmpty() || regra == QLatin1String("auto")))
                f.setLineHeight(limitar(linha * 100 / 240, 10, 1000), QTextBlockFormat::ProportionalHeight);
        } else if (n == QLatin1String("pageBreakBefore")) {
            f.setPageBreakPolicy(ligado(c) ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
        } else if (n == QLatin1String("pBdr")) {
            // All sides share one width, distance and colour; the last side read wins.
            MolduraParagrafo mp;
            const std::pair<const char *, int> lados[] = {{"top", MolduraParagrafo::Topo},
                                                          {"left", MolduraParagrafo::Esquerda},
                                                          {"start", MolduraParagrafo::Esquerda},
                                                          {"bottom", MolduraParagrafo::Fundo},
                                                          {"right", MolduraParagrafo::Direita},
                                                          {"end", MolduraParagrafo::Direita}};
            bool dupla = false;
            for (const auto &[nome, bit] : lados) {
                const QDomElement l = filho(c, NsW, nome);
                const QString v = valW(l);
                // A missing side, or one whose value is empty, none or nil, adds nothing.
                if (l.isNull() || v.isEmpty() || v == QLatin1String("none") || v == QLatin1String("nil"))
                    continue;
                mp.estilo |= bit;
                dupla = dupla || v == QLatin1String("double");
                // Widths in eighths of a point, the distance in points.
                mp.largura = int(std::lround(limitar(numW(l, "sz", 4), 0, 480) * 20 / 8));
                mp.distancia = int(std::lround(limitar(numW(l, "space", 0), 0, 31) * 20));
                if (const QColor k = cor(valW(l, "color")); k.isValid())
                    mp.cor = k;
            }
            // The line is double if any side is double, else single.
            if (mp.estilo)
                mp.estilo |= dupla ? MolduraParagrafo::Dupla : MolduraParagrafo::Simples;
            // With no usable side, estilo stays 0 and guardarEm clears any frame a style set
            // earlier.
            mp.guardarEm(f);
        }
    }
}

// The style's base id and its raw pPr and rPr, applied again for each paragraph or run that names
// it.
struct EstiloLido {
    QString base;
    QDomElement ppr, rpr;
};

// The parts of a package, from a zip or from the flat XML form.
class Pacote {
public:
    virtual ~Pacote() = default;
    virtual bool aberto() const = 0;
    virtual bool contem(const QString &nome) const = 0;
    virtual std::optional<QByteArray> ler(const QString &nome) = 0;
    virtual QString erro() const = 0;
};

class PacoteZip : public Pacote {
public:
    explicit PacoteZip(const QByteArray &dados) : m_zip(dados) {}
    bool aberto() const override { return m_zip.aberto(); }
    bool contem(const QString &nome) const override { return m_zip.contem(nome); }
    std::optional<QByteArray> ler(const QString &nome) override { return m_zip.ler(nome); }
    QString erro() const override { return m_zip.erro(); }

private:
    LeitorZipDocumento m_zip;
};

// Parts are keyed by lower-cased name without a leading slash, so "/word/document.xml" and
// "word/document.xml" find the same part.
class PacotePlano : public Pacote {
public:
    explicit PacotePlano(const QByteArray &dados);
    bool aberto() const override { return m_erro.isEmpty(); }
    bool contem(const QString &nome) const override { return m_partes.count(chave(nome)) > 0; }
    std::optional<QByteArray> ler(const QString &nome) override
    {
        const auto it = m_partes.find(chave(nome));
        if (it == m_partes.end()) {
            // The message is kept so that erro() can report which part was missing.
            m_erro = QStringLiteral("falta a parte \"%1\"").arg(nome);
            return std::nullopt;
        }
        return it->second;
    }
    QString erro() const override { return m_erro; }

private:
    static QString chave(const QString &nome) { return (nome.startsWith(QLatin1Char('/')) ? nome.mid(1) : nome).toLower(); }
    std::map<QString, QByteArray> m_partes;
    QString m_erro;
};

PacotePlano::PacotePlano(const QByteArray &dados)
{
    const QString texto = QString::fromUtf8(dados);
    QXmlStreamReader x(texto);
    const QString nsPkg = QStringLiteral("http://schemas.microsoft.com/office/2006/xmlPackage");
    QString parte;
    while (!x.atEnd() && m_erro.isEmpty()) {
        if (x.readNext() != QXmlStreamReader::StartElement || x.namespaceUri() != nsPkg)
            continue;
        if (x.name() == u"part") {
            // The part's name is remembered for the data element that follows inside it.
            parte = x.attributes().value(nsPkg, QStringLiteral("name")).toString();
        } else if (x.name() == u"binaryData") {
            const QByteArray b = QByteArray::fromBase64(x.readElementText().toLatin1());
            m_partes[chave(parte)] = b;
        } else if (x.name() == u"xmlData") {
            // The part is the text between the tags, as it stands in the file.
            const qint64 inicio = x.characterOffset();
            x.skipCurrentElement();
            // The offset after the start tag and the start of the last "</" before the end give
            // the inner text verbatim. In "<pkg:xmlData><w:document/></pkg:xmlData>" the part is
            // "<w:document/>".
            const qint64 fim = texto.lastIndexOf(QLatin1String("</"), x.characterOffset() - 1);
            if (!x.hasError() && fim >= inicio)
                m_partes[chave(parte)] = texto.mid(inicio, fim - inicio).toUtf8();
        }
    }
    // A package that parses but holds no parts is refused as well.
    if (x.hasError())
        m_erro = QStringLiteral("XML inválido (%1)").arg(x.errorString());
    else if (m_partes.empty())
        m_erro = QStringLiteral("não tem partes de um documento");
}

class Leitor {
public:
    Leitor(Documento &doc, Pacote &pacote) : m_doc(doc), m_zip(pacote) {}
    bool ler(QString *erro);

private:
    struct Contexto {
        QTextDocument *parte = nullptr;
        QTextCursor cursor;
        // The next paragraph takes over a free block instead of inserting a new one. This avoids
        // an empty first line in each part and after each table.
        bool blocoLivre = true; // the cursor's block is still empty and unused
        bool corpo = false;
        // The relationships of the part being read, used to find its pictures.
        std::map<QString, QString> rels; // id -> part name
    };
    struct Campo {
        // A complex field between begin and end. resultado becomes true at separate; text before
        // that is the field's instruction and stays hidden.
        bool resultado = false;
    };

    // Every failure unwinds to Leitor::ler, which turns the string into the user's message.
    [[noreturn]] void falhar(const QString &motivo) { throw motivo; }
    QDomDocument parte(const QString &nome);
    std::map<QString, QString> relacoes(const QString &parte);
    void estilos();
    void herdarRun(const QString &id, QTextCharFormat &f, int nivel);
    void herdarPar(const QString &id, QTextBlockFormat &f, QTextCharFormat &r, int nivel);
    void lerParte(Contexto &c, const QDomElement &raiz);
    void blocos(Contexto &c, const QDomElement &el);
    void paragrafo(Contexto &c, const QDomElement &p);
    void conteudoParagrafo(Contexto &c, const QDomElement &el, const QTextCharFormat &base);
    void run(Contexto &c, const QDomElement &r, const QTextCharFormat &base);
    void inserirTexto(Contexto &c, const QString &t, const QTextCharFormat &f);
    void tabela(Contexto &c, const QDomElement &tbl);
    void desenho(Contexto &c, const QDomElement &d, const QTextCharFormat &f);
    void vml(Contexto &c, const QDomElement &pict, const QTextCharFormat &f);
    void alternativa(Contexto &c, const QDomElement &ac, const std::function<void(const QDomElement &)> &ler);
    QString imagem(Contexto &c, const QString &rid);
    void textoCaixa(const QDomElement &txbxContent, QTextDocument *destino);
    void seccao(const QDomElement &sectPr, const std::map<QString, QString> &rels);
    void cabecalhos(const QDomElement &sectPr, const std::map<QString, QString> &rels, bool primeiraSeccao);
    void novaParte(QTextDocument *d);

    Documento &m_doc;
    Pacote &m_zip;
    // The document defaults. Font family and size are moved out into m_fontePadrao in ler.
    QTextCharFormat m_runPadrao;
    QTextBlockFormat m_parPadrao;
    QFont m_fontePadrao;
    std::map<QString, EstiloLido> m_estilos;
    QString m_estiloPadrao;
    std::map<QString, QString> m_imagens; // part name -> registered picture
    std::vector<Campo> m_campos;
    // The first sectPr met inside a body paragraph: the end of the document's first section.
    QDomElement m_seccao;
    // Kept for text boxes, which are read with the body's relationships.
    std::map<QString, QString> m_relsCorpo;
};

QDomDocument Leitor::parte(const QString &nome)
{
    const std::optional<QByteArray> dados = m_zip.ler(nome);
    if (!dados)
        falhar(m_zip.erro());
    // The size is checked before parsing, so an oversized part is never read into a DOM.
    if (dados->size() > kXmlMaximo)
        falhar(QStringLiteral("a parte \"%1\" é grande demais").arg(nome));
    QString erro;
    std::optional<QDomDocument> d = lerXml(*dados, &erro);
    if (!d)
        falhar(QStringLiteral("a parte \"%1\" tem %2").arg(nome, erro));
    return *d;
}

// The relationships of a part, by id, with their targets as part names.
std::map<QString, QString> Leitor::relacoes(const QString &nomeParte)
{
    std::map<QString, QString> r;
    // Example: "word/document.xml" has its relationships in "word/_rels/document.xml.rels". A name
    // without a slash gives "_rels/name.rels".
    const int barra = nomeParte.lastIndexOf(QLatin1Char('/'));
    const QString pasta = nomeParte.left(barra + 1);
    const QString nomeRels = pasta + QStringLiteral("_rels/") + nomeParte.mid(barra + 1) + QStringLiteral(".rels");
    if (!m_zip.contem(nomeRels))
        return r;
    const QDomDocument d = parte(nomeRels);
    for (QDomElement rel = d.documentElement().firstChildElement(); !rel.isNull(); rel = rel.nextSiblingElement()) {
        // External targets such as links are not package parts and are skipped.
        if (rel.attribute(QStringLiteral("TargetMode")) == QLatin1String("External"))
            continue;
        const QString alvo = rel.attribute(QStringLiteral("Target"));
        // A target with a leading slash is taken from the package root. Others are resolved from
        // the part's folder: "media/image1.png" from word/ gives "word/media/image1.png", and
        // "../" is cleaned away.
        r[rel.attribute(QStringLiteral("Id"))] =
            alvo.startsWith(QLatin1Char('/')) ? alvo.mid(1) : QDir::cleanPath(pasta + alvo);
    }
    return r;
}

void Leitor::estilos()
{
    // Without a styles part the defaults stay empty and no style names resolve.
    if (!m_zip.contem(QStringLiteral("word/styles.xml")))
        return;
    const QDomElement raiz = parte(QStringLiteral("word/styles.xml")).documentElement();
    if (const QDomElement dd = filho(raiz, NsW, "docDefaults"); !dd.isNull()) {
        lerPropriedadesTexto(filho(filho(dd, NsW, "rPrDefault"), NsW, "rPr"), m_runPadrao);
        lerPropriedadesParagrafo(filho(filho(dd, NsW, "pPrDefault"), NsW, "pPr"), m_parPadrao);
    }
    // Only paragraph and character styles are kept; table and numbering styles are skipped.
    for (QDomElement s = raiz.firstChildElement(); !s.isNull(); s = s.nextSiblingElement()) {
        if (!e(s, NsW, "style"))
            continue;
        const QString tipo = valW(s, "type");
        if (tipo != QLatin1String("paragraph") && tipo != QLatin1String("character"))
            continue;
        const QString id = valW(s, "styleId");
        m_estilos[id] = {valW(filho(s, NsW, "basedOn")), filho(s, NsW, "pPr"), filho(s, NsW, "rPr")};
        // The default paragraph style applies to paragraphs that name no style.
        if (tipo == QLatin1String("paragraph")
            && (valW(s, "default") == QLatin1String("1") || valW(s, "default") == QLatin1String("true")))
            m_estiloPadrao = id;
    }
}

// A style's formatting over what it is based on; a loop of styles stops at a depth.
void Leitor::herdarRun(const QString &id, QTextCharFormat &f, int nivel)
{
    const auto it = m_estilos.find(id);
    // A chain deeper than 16 stops, which also ends a loop such as A based on B based on A.
    if (it == m_estilos.end() || nivel > 16)
        return;
    // The base is applied first, so each style's own properties override the ones it inherits.
    herdarRun(it->second.base, f, nivel + 1);
    lerPropriedadesTexto(it->second.rpr, f);
}

void Leitor::herdarPar(const QString &id, QTextBlockFormat &f, QTextCharFormat &r, int nivel)
{
    const auto it = m_estilos.find(id);
    if (it == m_estilos.end() || nivel > 16)
        return;
    herdarPar(it->second.base, f, r, nivel + 1);
    lerPropriedadesParagrafo(it->second.ppr, f);
    lerPropriedadesTexto(it->second.rpr, r);
}

void Leitor::novaParte(QTextDocument *d)
{
    // Every part read gets the font from the document defaults as its default font.
    d->setDefaultFont(m_fontePadrao);
}

void Leitor::inserirTexto(Contexto &c, const QString &t, const QTextCharFormat &f)
{
    // Hidden while any open field, nested ones included, is still before its separate.
    for (const Campo &k : m_campos)
        if (!k.resultado)
            return; // a field's instruction: only its result shows
    c.cursor.insertText(t, f);
    c.blocoLivre = false;
}

QString Leitor::imagem(Contexto &c, const QString &rid)
{
    const auto r = c.rels.find(rid);
    if (r == c.rels.end())
        falhar(QStringLiteral("falta a imagem \"%1\"").arg(rid));
    // Each picture part is read and registered only once per read, however often it is used.
    if (auto it = m_imagens.find(r->second); it != m_imagens.end())
        return it->second;
    // Vector formats are cached as an empty name, so callers skip them without trying to read the
    // part again.
    const QString ext = QFileInfo(r->second).suffix().toLower();
    // Vector pictures (the fallbacks of charts and equations) have no reader here: left out.
    if (ext == QLatin1String("emf") || ext == QLatin1String("wmf") || ext == QLatin1String("svg"))
        return m_imagens[r->second] = QString();
    // Only a picture missing from the package fails the whole read; the vector kinds never get
    // here.
    const std::optional<QByteArray> dados = m_zip.ler(r->second);
    if (!dados)
        falhar(m_zip.erro());
    QBuffer b;
    b.setData(*dados);
    b.open(QIODevice::ReadOnly);
    QImageReader leitor(&b);
    // The format and size come from the header, so a huge picture is refused before any decoding:
    // more than 40 million pixels fails.
    const QByteArray formato = leitor.format();
    // A picture larger than any page could hold is damaged or hostile.
    if (leitor.size().isValid() && qint64(leitor.size().width()) * leitor.size().height() > 40'000'000)
        falhar(QStringLiteral("uma imagem é grande demais"));
    const QImage img = leitor.read();
    // This marker string is recognised in ler and given its own message, apart from damaged-file
    // reasons.
    if (img.isNull())
        throw QStringLiteral("IMAGEM");
    // "jpg" is renamed "jpeg" so that Escritor::relImagem accepts the original bytes and writes
    // them again unchanged.
    const QString nome = m_doc.registarImagem(img, *dados, formato == "jpg" ? QByteArray("jpeg") : formato);
    return m_imagens[r->second] = nome;
}

void Leitor::textoCaixa(const QDomElement &conteudo, QTextDocument *destino)
{
    // A fresh context: corpo stays false, so frames and pictures nested in the box are anchored at
    // 0.
    Contexto c;
    c.parte = destino;
    c.cursor = QTextCursor(destino);
    // Text boxes always use the body's relationships, whichever part holds the box.
    c.rels = m_relsCorpo;
    novaParte(destino);
    blocos(c, conteudo);
}

Posicionamento::RefH refH(const QString &v)
{
    if (v == QLatin1String("page"))
        return Posicionamento::RefH::Pagina;
    // Character and text map to column, and page maps to page; everything else falls back to the
    // margin.
    if (v == QLatin1String("column") || v == QLatin1String("character") || v == QLatin1String("text"))
        return Posicionamento::RefH::Coluna;
    return Posicionamento::RefH::Margem;
}

Posicionamento::RefV refV(const QString &v)
{
    if (v == QLatin1String("page"))
        return Posicionamento::RefV::Pagina;
    if (v == QLatin1String("paragraph") || v == QLatin1String("line") || v == QLatin1String("text"))
        return Posicionamento::RefV::Paragrafo;
    return Posicionamento::RefV::Margem;
}

double emuParaTwips(const QString &v)
{
    bool ok = false;
    const double d = v.trimmed().toDouble(&ok);
    // Example: 914400 EMU gives 1440 twips. A non-number gives 0, and results are held to ±1e6
    // twips.
    return ok && std::isfinite(d) ? limitar(d / EmuPorTwip, -1e6, 1e6) : 0;
}

void Leitor::desenho(Contexto &c, const QDomElement &d, const QTextCharFormat &f)
{
    const QDomElement inl = filho(d, NsWp, "inline");
    const QDomElement anc = filho(d, NsWp, "anchor");
    // When a drawing holds both, the inline one is read.
    const QDomElement forma = inl.isNull() ? anc : inl;
    if (forma.isNull())
        return;
    const QDomElement ext = filho(forma, NsWp, "extent");
    const double cx = emuParaTwips(ext.attribute(QStringLiteral("cx")));
    const double cy = emuParaTwips(ext.attribute(QStringLiteral("cy")));
    const QDomElement blip = descendente(forma, NsA, "blip");
    const QDomElement txbx = descendente(forma, NsWps, "txbx");
    // Inline drawings, and anchors holding neither a text box nor a picture, end here. Only an
    // inline picture is inserted; anything else, such as an anchored shape without text, is
    // dropped.
    if (!inl.isNull() || (txbx.isNull() && blip.isNull())) {
        if (!blip.isNull() && !inl.isNull()) {
            const QString nome = imagem(c, blip.attributeNS(NsR, QStringLiteral("embed")));
            if (!nome.isEmpty()) {
                // Each side is at least 1 pt, so a zero extent still leaves a visible picture.
                m_doc.inserirImagem(c.cursor, nome, std::max(1.0, Twips::paraPontos(cx)), std::max(1.0, Twips::paraPontos(cy)));
                c.blocoLivre = false;
            }
        }
        return;
    }
    // The cap is checked before adding, so the count never goes past kObjectosMaximos.
    if (m_doc.molduras().size() + m_doc.imagensPosicionadas.size() >= kObjectosMaximos)
        falhar(QStringLiteral("o documento tem objectos posicionados em demasia"));
    Posicionamento p;
    const QDomElement ph = filho(anc, NsWp, "positionH"), pv = filho(anc, NsWp, "positionV");
    p.refH = refH(ph.attribute(QStringLiteral("relativeFrom")));
    p.refV = refV(pv.attribute(QStringLiteral("relativeFrom")));
    p.rect = QRectF(emuParaTwips(filho(ph, NsWp, "posOffset").text()), emuParaTwips(filho(pv, NsWp, "posOffset").text()),
                    std::max(0.0, cx), std::max(0.0, cy));
    // relativeHeight is clamped to 0..1e9. behindDoc counts as on for "1" or "true" only.
    p.ordem = int(limitar(anc.attribute(QStringLiteral("relativeHeight")).toDouble(), 0, 1e9));
    p.atrasDoTexto = (anc.attribute(QStringLiteral("behindDoc")) == QLatin1String("1")
                                               || anc.attribute(QStringLiteral("behindDoc")) == QLatin1String("true"));
    // A body object is anchored at the cursor's position. In headers and text boxes the position
    // is 0.
    p.posicaoAncora = c.corpo ? c.cursor.position() : 0;
    Borda borda;
    // A line that exists and is not noFill becomes the border. The default width of 9525 EMU is 15
    // twips, three quarters of a point.
    if (const QDomElement ln = descendente(forma, NsA, "ln"); !ln.isNull() && filho(ln, NsA, "noFill").isNull()) {
        borda.largura = int(std::lround(emuParaTwips(ln.attribute(QStringLiteral("w"), QStringLiteral("9525")))));
        if (const QColor k = cor(descendente(ln, NsA, "srgbClr").attribute(QStringLiteral("val"))); k.isValid())
            borda.cor = k;
    }
    if (!txbx.isNull()) {
        MolduraTexto &m = m_doc.adicionarMoldura(p);
        m.borda = borda;
        if (const QDomElement sp = descendente(forma, NsWps, "spPr"); !sp.isNull())
            if (const QDomElement fill = filho(sp, NsA, "solidFill"); !fill.isNull())
                m.fundo = cor(descendente(fill, NsA, "srgbClr").attribute(QStringLiteral("val")));
        // The text pointer is taken before reading the box. Nested frames added while reading can
        // reallocate the frame vector and leave the reference m dangling.
        QTextDocument *texto = m.texto;
        textoCaixa(filho(txbx, NsW, "txbxContent"), texto);
        return;
    }
    // An anchor without a text box but with a picture becomes a positioned picture. An unreadable
    // vector picture gives an empty name and is dropped.
    const QString nome = imagem(c, blip.attributeNS(NsR, QStringLiteral("embed")));
    if (!nome.isEmpty())
        m_doc.imagensPosicionadas.push_back({nome, p, borda});
    Q_UNUSED(f);
}

// A VML shape's style: "position:absolute;margin-left:10pt;width:50pt;..."
std::map<QString, QString> estiloVml(const QString &s)
{
    // Keys are lower-cased and values trimmed. A pair without a colon, or with an empty key, is
    // skipped.
    std::map<QString, QString> r;
    for (const QString &par : s.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int i = par.indexOf(QLatin1Char(':'));
        if (i > 0)
            r[par.left(i).trimmed().toLower()] = par.mid(i + 1).trimmed();
    }
    return r;
}

double medidaVmlTwips(const QString &v)
{
    // Twips per unit, with pixels at 96 dpi. Example: "10pt" gives 200, "1in" gives 1440, "4px"
    // gives 60.
    static const std::pair<const char *, double> unidades[] = {
        {"pt", 20}, {"in", 1440}, {"cm", 1440 / 2.54}, {"mm", 1440 / 25.4}, {"px", 15}, {"pc", 240}};
    for (const auto &[u, f] : unidades)
        if (v.endsWith(QLatin1String(u)))
            return limitar(v.chopped(2).toDouble() * f, -1e6, 1e6);
    return limitar(v.toDouble() / EmuPorTwip, -1e6, 1e6); // a bare number is in EMU
}

void Leitor::vml(Contexto &c, const QDomElement &pict, const QTextCharFormat &f)
{
    for (QDomElement forma = pict.firstChildElement(); !forma.isNull(); forma = forma.nextSiblingElement()) {
        if (forma.namespaceURI() != NsV)
            continue;
        const auto st = estiloVml(forma.attribute(QStringLiteral("style")));
        const auto valor = [&](const char *k) {
            const auto it = st.find(QString::fromLatin1(k));
            return it == st.end() ? QString() : it->second;
        };
        const double w = medidaVmlTwips(valor("width")), h = medidaVmlTwips(valor("height"));
        const QDomElement caixa = filho(forma, NsV, "textbox");
        const QDomElement dadosImg = filho(forma, NsV, "imagedata");
        const bool absoluta = valor("position") == QLatin1String("absolute");
        // A text box, or a picture with absolute position, is positioned. A picture without
        // absolute position goes inline, as below.
        if (!caixa.isNull() || (absoluta && !dadosImg.isNull())) {
            if (m_doc.molduras().size() + m_doc.imagensPosicionadas.size() >= kObjectosMaximos)
                falhar(QStringLiteral("o documento tem objectos posicionados em demasia"));
            Posicionamento p;
            p.rect = QRectF(medidaVmlTwips(valor("margin-left")), medidaVmlTwips(valor("margin-top")),
                            std::max(0.0, w), std::max(0.0, h));
            p.refH = refH(valor("mso-position-horizontal-relative"));
            p.refV = refV(valor("mso-position-vertical-relative"));
            // Negative z-index means behind the text: -1 gives ordem 0 and -4 gives 3, mirroring
            // Escritor::moldura.
            const int z = int(limitar(valor("z-index").toDouble(), -1e9, 1e9));
            p.atrasDoTexto = z < 0;
            p.ordem = z < 0 ? -z - 1 : z;
            p.posicaoAncora = c.corpo ? c.cursor.position() : 0;
            Borda borda;
            // Shapes have a line unless stroked is "f" or "false". Without a strokeweight the line
            // is 0.75 pt, which is 15 twips.
            if (forma.attribute(QStringLiteral("stroked")) != QLatin1String("f")
                && forma.attribute(QStringLiteral("stroked")) != QLatin1String("false")) {
                const QString peso = forma.attribute(QStringLiteral("strokeweight"), QStringLiteral("0.75pt"));
                borda.largura = int(std::lround(medidaVmlTwips(peso)));
                if (const QColor k(forma.attribute(QStringLiteral("strokecolor"))); k.isValid())
                    borda.cor = k;
            }
            if (!caixa.isNull()) {
                MolduraTexto &m = m_doc.adicionarMoldura(p);
                m.borda = borda;
                // A fill is taken only when filled is "t"; otherwise the frame stays transparent.
                if (forma.attribute(QStringLiteral("filled")) == QLatin1String("t"))
                    m.fundo = QColor(forma.attribute(QStringLiteral("fillcolor")));
                // Copied before reading for the same reason as in desenho: nested frames can
                // reallocate the vector under m.
                QTextDocument *texto = m.texto;
                textoCaixa(filho(caixa, NsW, "txbxContent"), texto);
            } else {
                const QString nome = imagem(c, dadosImg.attributeNS(NsR, QStringLiteral("id")));
                if (!nome.isEmpty())
                    m_doc.imagensPosicionadas.push_back({nome, p, borda});
            }
        } else if (!dadosImg.isNull()) {
            const QString nome = imagem(c, dadosImg.attributeNS(NsR, QStringLiteral("id")));
            if (!nome.isEmpty()) {
                const QImage img = m_doc.imagem(nome);
                // Without a width or height in the style, the picture's own pixels at 96 dpi give
                // the size.
                m_doc.inserirImagem(c.cursor, nome, w > 0 ? Twips::paraPontos(w) : img.width() * 0.75,
                                    h > 0 ? Twips::paraPontos(h) : img.height() * 0.75);
                c.blocoLivre = false;
            }
        }
    }
    Q_UNUSED(f);
}

// mc:AlternateContent: the first choice whose requirements we read, else the fallback — one of
// them only, so that a text box stored twice is read once.
void Leitor::alternativa(Contexto &, const QDomElement &ac, const std::function<void(const QDomElement &)> &ler)
{
    // A Choice is taken only when it lists requirements and every one is in this list; an empty
    // Requires is skipped.
    static const QStringList conhecidos = {QStringLiteral("wps"), QStringLiteral("wp14"), QStringLiteral("w14"),
                                           QStringLiteral("a14")};
    for (QDomElement ch = ac.firstChildElement(); !ch.isNull(); ch = ch.nextSiblingElement()) {
        if (e(ch, NsMc, "Choice")) {
            const QStringList req = ch.attribute(QStringLiteral("Requires")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // Whichever comes first, a qualifying Choice or the Fallback, is read, and nothing
            // after it.
            if (!req.isEmpty() && std::all_of(req.begin(), req.end(), [](const QString &r) { return conhecidos.contains(r); })) {
                ler(ch);
                return;
            }
        } else if (e(ch, NsMc, "Fallback")) {
            ler(ch);
            return;
        }
    }
}

void Leitor::run(Contexto &c, const QDomElement &r, const QTextCharFormat &base)
{
    // The run's format is built in order: the paragraph's base, then the character style, then the
    // run's direct properties.
    QTextCharFormat f = base;
    if (const QDomElement rpr = filho(r, NsW, "rPr"); !rpr.isNull()) {
        herdarRun(valW(filho(rpr, NsW, "rStyle")), f, 0);
        lerPropriedadesTexto(rpr, f);
    }
    // A std::function lets content inside a run's AlternateContent run through this same loop with
    // the chosen branch.
    const std::function<void(const QDomElement &)> conteudo = [&](const QDomElement &pai) {
        for (QDomElement x = pai.firstChildElement(); !x.isNull(); x = x.nextSiblingElement()) {
            if (e(x, NsMc, "AlternateContent")) {
                alternativa(c, x, conteudo);
                continue;
            }
            if (x.namespaceURI() != NsW)
                continue;
            const QString n = x.localName();
            if (n == QLatin1String("t")) {
                inserirTexto(c, x.text(), f);
            } else if (n == QLatin1String("tab")) {
                inserirTexto(c, QStringLiteral("\t"), f);
            } else if (n == QLatin1String("br") || n == QLatin1String("cr")) {
                inserirTexto(c, QString(QChar::LineSeparator), f);
            } else if (n == QLatin1String("noBreakHyphen")) {
                inserirTexto(c, QString(QChar(0x2011)), f);
            } else if (n == QLatin1String("softHyphen")) {
                inserirTexto(c, QString(QChar(0x00AD)), f);
            } else if (n == QLatin1String("sym")) {
                bool ok = false;
                // Example: char "F0A7" becomes 0xA7. Only 0x20 to 0xD7FF is inserted; anything
                // else is dropped.
                uint u = valW(x, "char").toUInt(&ok, 16);
                if (ok && u >= 0xF000 && u <= 0xF0FF)
                    u -= 0xF000; // symbol fonts' private area
                if (ok && u >= 0x20 && u < 0xD800)
                    inserirTexto(c, QString(QChar(char16_t(u))), f);
            } else if (n == QLatin1String("fldChar")) {
                const QString t = valW(x, "fldCharType");
                // Nesting is kept to 64 open fields.
                if (t == QLatin1String("begin") && m_campos.size() < 64)
                    m_campos.push_back({});
                else if (t == QLatin1String("separate") && !m_campos.empty())
                    m_campos.back().resultado = true;
                else if (t == QLatin1String("end") && !m_campos.empty())
                    m_campos.pop_back();
            } else if (n == QLatin1String("drawing")) {
                // Drawings inside a field's instruction are skipped, by the same rule as text.
                if (std::all_of(m_campos.begin(), m_campos.end(), [](const Campo &k) { return k.resultado; }))
                    desenho(c, x, f);
            } else if (n == QLatin1String("pict")) {
                if (std::all_of(m_campos.begin(), m_campos.end(), [](const Campo &k) { return k.resultado; }))
                    vml(c, x, f);
            }
        }
    };
    conteudo(r);
}

void Leitor::conteudoParagrafo(Contexto &c, const QDomElement &el, const QTextCharFormat &base)
{
    for (QDomElement x = el.firstChildElement(); !x.isNull(); x = x.nextSiblingElement()) {
        if (e(x, NsMc, "AlternateContent")) {
            // The chosen branch's children are read as paragraph content.
            alternativa(c, x, [&](const QDomElement &esc) { conteudoParagrafo(c, esc, base); });
            continue;
        }
        if (x.namespaceURI() != NsW)
            continue;
        const QString n = x.localName();
        if (n == QLatin1String("r")) {
            run(c, x, base);
        } else if (n == QLatin1String("hyperlink") || n == QLatin1String("ins") || n == QLatin1String("smartTag")
                   || n == QLatin1String("customXml") || n == QLatin1String("moveTo") || n == QLatin1String("sdtContent")
                   || n == QLatin1String("fldSimple")) {
            conteudoParagrafo(c, x, base);
        } else if (n == QLatin1String("sdt")) {
            conteudoParagrafo(c, filho(x, NsW, "sdtContent"), base);
        }
    }
}

void Leitor::paragrafo(Contexto &c, const QDomElement &p)
{
    // The paragraph's own properties are applied after its style chain. rf becomes the base for
    // all its runs.
    QTextBlockFormat bf = m_parPadrao;
    QTextCharFormat rf = m_runPadrao;
    const QDomElement ppr = filho(p, NsW, "pPr");
    QString estilo = valW(filho(ppr, NsW, "pStyle"));
    if (estilo.isEmpty())
        estilo = m_estiloPadrao;
    herdarPar(estilo, bf, rf, 0);
    lerPropriedadesParagrafo(ppr, bf);
    // The first paragraph in a free block takes that block over. Later paragraphs insert a new
    // block with a plain character format.
    if (!c.blocoLivre)
        c.cursor.insertBlock(bf, QTextCharFormat());
    else
        c.cursor.setBlockFormat(bf);
    c.blocoLivre = false;
    conteudoParagrafo(c, p, rf);
    // The section properties of a section that is not the last ride on its last paragraph.
    if (const QDomElement s = filho(ppr, NsW, "sectPr"); !s.isNull() && m_seccao.isNull() && c.corpo)
        m_seccao = s;
}

void Leitor::tabela(Contexto &c, const QDomElement &tbl)
{
    struct CelulaLida {
        QDomElement tc;
        int coluna = 0, span = 1;
        bool continua = false; // merged with the cell above
    };
    std::vector<std::vector<CelulaLida>> linhas;
    std::vector<double> grelha;
    // Grid widths are read from tblGrid, at most 64 columns, each held to 0..31680 twips.
    for (QDomElement g = filho(filho(tbl, NsW, "tblGrid"), NsW, "gridCol"); !g.isNull(); g = g.nextSiblingElement())
        if (e(g, NsW, "gridCol") && grelha.size() < kColunasMaximas)
            grelha.push_back(limitar(numW(g, "w", 0), 0, 31680));
    int colunas = int(grelha.size());
    int cabecalho = 0;
    bool soCabecalho = true;
    // Recursive so that rows wrapped in w:sdt are read as well.
    const std::function<void(const QDomElement &)> lerLinhas = [&](const QDomElement &pai) {
        for (QDomElement tr = pai.firstChildElement(); !tr.isNull(); tr = tr.nextSiblingElement()) {
            if (e(tr, NsW, "sdt")) {
                lerLinhas(filho(tr, NsW, "sdtContent"));
                continue;
            }
            if (!e(tr, NsW, "tr"))
                continue;
            // Only the leading run of tblHeader rows counts. Header, header, body, header gives 2.
            const bool titulo = !filho(filho(tr, NsW, "trPr"), NsW, "tblHeader").isNull();
            soCabecalho = soCabecalho && titulo;
            if (soCabecalho)
                ++cabecalho;
            std::vector<CelulaLida> linha;
            int col = 0;
            for (QDomElement tc = tr.firstChildElement(); !tc.isNull(); tc = tc.nextSiblingElement()) {
                if (!e(tc, NsW, "tc"))
                    continue;
                const QDomElement tcPr = filho(tc, NsW, "tcPr");
                CelulaLida cel;
                cel.tc = tc;
                cel.coluna = col;
                // A span is held to 1..64, and the running column total is checked right after it
                // is added.
                cel.span = int(limitar(numW(filho(tcPr, NsW, "gridSpan"), "val", 1), 1, kColunasMaximas));
                const QDomElement vm = filho(tcPr, NsW, "vMerge");
                // A vMerge without a value, or with any value but restart, continues the cell
                // above.
                cel.continua = !vm.isNull() && valW(vm) != QLatin1String("restart");
                col += cel.span;
                if (col > kColunasMaximas)
                    falhar(QStringLiteral("uma tabela tem colunas em demasia"));
                linha.push_back(cel);
            }
            colunas = std::max(colunas, col);
            linhas.push_back(std::move(linha));
            // Checked per row, against rows times the widest row so far.
            if (qint64(linhas.size()) * std::max(colunas, 1) > kCelulasMaximas)
                falhar(QStringLiteral("uma tabela tem células em demasia"));
        }
    };
    lerLinhas(tbl);
    // A table with no rows or no columns inserts nothing.
    if (linhas.empty() || colunas == 0)
        return;

    QTextTableFormat tf;
    tf.setCellPadding(0);
    tf.setCellSpacing(0);
    tf.setHeaderRowCount(cabecalho);
    if (const QDomElement b = filho(filho(filho(tbl, NsW, "tblPr"), NsW, "tblBorders"), NsW, "top");
        !b.isNull() && valW(b) != QLatin1String("none") && valW(b) != QLatin1String("nil")) {
        // The border comes from the top edge only. sz counts eighths of a point: 4 gives 0.5 pt,
        // held to 1/8 to 12 pt.
        tf.setBorder(limitar(numW(b, "sz", 4), 1, 96) / 8);
        tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        tf.setBorderCollapse(true);
        if (const QColor k = cor(valW(b, "color")); k.isValid())
            tf.setBorderBrush(k);
    } else {
        tf.setBorder(0);
        tf.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    }
    // Fixed widths are set only when the grid covers every column; otherwise Qt shares out the
    // width.
    if (grelha.size() == size_t(colunas)) {
        QList<QTextLength> larguras;
        for (double w : grelha)
            larguras << QTextLength(QTextLength::FixedLength, Twips::paraPontos(w));
        tf.setColumnWidthConstraints(larguras);
    }
    // The table goes after the cursor's block, which stays before it (a text part always has a
    // block before a table).
    QTextTable *t = c.cursor.insertTable(int(linhas.size()), colunas, tf);
    for (size_t r = 0; r < linhas.size(); ++r) {
        for (const CelulaLida &cel : linhas[r]) {
            if (cel.continua)
                continue;
            int altura = 1;
            // The height counts the following rows whose cell at the same starting column
            // continues the merge.
            for (size_t k = r + 1; k < linhas.size(); ++k) {
                const auto it = std::find_if(linhas[k].begin(), linhas[k].end(),
                                             [&](const CelulaLida &o) { return o.coluna == cel.coluna; });
                if (it == linhas[k].end() || !it->continua)
                    break;
                ++altura;
            }
            if (altura > 1 || cel.span > 1)
                t->mergeCells(int(r), cel.coluna, altura, std::min(cel.span, colunas - cel.coluna));
            QTextTableCell celula = t->cellAt(int(r), cel.coluna);
            const QDomElement shd = filho(filho(cel.tc, NsW, "tcPr"), NsW, "shd");
            if (const QColor k = cor(valW(shd, "fill")); k.isValid()) {
                QTextTableCellFormat cf = celula.format().toTableCellFormat();
                cf.setBackground(k);
                celula.setFormat(cf);
            }
            // A fresh context per cell, whose cursor starts in the cell's empty first block;
            // blocoLivre keeps its default, true.
            Contexto dentro;
            dentro.parte = c.parte;
            dentro.cursor = celula.firstCursorPosition();
            dentro.corpo = c.corpo;
            dentro.rels = c.rels;
            blocos(dentro, cel.tc);
        }
    }
    // The cursor moves to the block after the table, which the next paragraph then takes over.
    c.cursor = t->lastCursorPosition();
    c.cursor.movePosition(QTextCursor::NextBlock);
    c.blocoLivre = true;
}

void Leitor::blocos(Contexto &c, const QDomElement &el)
{
    for (QDomElement x = el.firstChildElement(); !x.isNull(); x = x.nextSiblingElement()) {
        if (e(x, NsMc, "AlternateContent")) {
            alternativa(c, x, [&](const QDomElement &esc) { blocos(c, esc); });
            continue;
        }
        if (x.namespaceURI() != NsW)
            continue;
        const QString n = x.localName();
        if (n == QLatin1String("p"))
            paragrafo(c, x);
        else if (n == QLatin1String("tbl"))
            tabela(c, x);
        else if (n == QLatin1String("sdt"))
            blocos(c, filho(x, NsW, "sdtContent"));
        else if (n == QLatin1String("customXml") || n == QLatin1String("ins") || n == QLatin1String("moveTo"))
            blocos(c, x);
    }
}

void Leitor::seccao(const QDomElement &s, const std::map<QString, QString> &rels)
{
    ConfiguracaoPagina &p = m_doc.pagina;
    if (const QDomElement sz = filho(s, NsW, "pgSz"); !sz.isNull()) {
        // A size outside what a printer takes is the file's error: the page stays A4.
        const double w = numW(sz, "w", 0), h = numW(sz, "h", 0);
        // 720 to 31680 twips is half an inch to 22 inches.
        if (w >= 720 && h >= 720 && w <= 31680 && h <= 31680) {
            p.largura = int(w);
            p.altura = int(h);
        }
        // The orientation is taken even when the size is refused.
        p.paisagem = valW(sz, "orient") == QLatin1String("landscape");
    }
    if (const QDomElement m = filho(s, NsW, "pgMar"); !m.isNull()) {
        // Word stores a fixed top or bottom margin as a negative number, so the absolute value is
        // used. Each margin is capped at half the page minus 144 twips: for an A4 width of 11906,
        // a left margin of at most 5809.
        const auto margem = [&](const char *a, int &v, int max) {
            if (!valW(m, a).isEmpty())
                v = int(limitar(std::abs(numW(m, a)), 0, max));
        };
        // The size is read first, so these caps use the new page.
        margem("left", p.margemEsquerda, p.largura / 2 - 144);
        margem("right", p.margemDireita, p.largura / 2 - 144);
        margem("top", p.margemTopo, p.altura / 2 - 144);
        margem("bottom", p.margemFundo, p.altura / 2 - 144);
        margem("header", p.distanciaCabecalho, p.altura / 2);
        margem("footer", p.distanciaRodape, p.altura / 2);
    }
    m_doc.primeiraPaginaDiferente = !filho(s, NsW, "titlePg").isNull() && ligado(filho(s, NsW, "titlePg"));
    cabecalhos(s, rels, false);
}

// The header and footer parts a section names. `primeiraSeccao`: the section is a first page of
// its own (another writer's way to a distinct first page), so its parts become the first page's.
void Leitor::cabecalhos(const QDomElement &s, const std::map<QString, QString> &rels, bool primeiraSeccao)
{
    // Used only when primeiraSeccao is set, to keep the parts that section's single page shows.
    const bool titulo = !filho(s, NsW, "titlePg").isNull() && ligado(filho(s, NsW, "titlePg"));
    for (QDomElement ref = s.firstChildElement(); !ref.isNull(); ref = ref.nextSiblingElement()) {
        const bool cab = e(ref, NsW, "headerReference"), rod = e(ref, NsW, "footerReference");
        if (!cab && !rod)
            continue;
        const QString tipo = valW(ref, "type");
        const bool primeira = tipo == QLatin1String("first");
        const bool padrao = tipo.isEmpty() || tipo == QLatin1String("default");
        if (!primeira && !padrao)
            continue; // even pages: the editor has no such part
        if (primeiraSeccao && primeira != titulo)
            continue; // the part the section's one page does not show
        // Example: in a first section of its own, a default header becomes the first-page header.
        const TipoCabecalho t = primeira || primeiraSeccao
                                    ? (cab ? TipoCabecalho::CabecalhoPrimeira : TipoCabecalho::RodapePrimeira)
                                    : (cab ? TipoCabecalho::Cabecalho : TipoCabecalho::Rodape);
        const auto it = rels.find(ref.attributeNS(NsR, QStringLiteral("id")));
        if (it == rels.end())
            falhar(QStringLiteral("falta a parte de um cabeçalho ou rodapé"));
        const QDomDocument d = parte(it->second);
        Contexto c;
        // criarCabecalho returns an existing part, so clearing it makes a later reference of the
        // same kind replace the earlier one rather than add to it.
        c.parte = m_doc.criarCabecalho(t);
        c.parte->clear();
        c.cursor = QTextCursor(c.parte);
        // The header part's own relationships, for its pictures.
        c.rels = relacoes(it->second);
        novaParte(c.parte);
        blocos(c, d.documentElement());
    }
}

bool Leitor::ler(QString *erro)
{
    const auto mensagem = [&](const QString &m) {
        if (erro)
            *erro = m;
        return false;
    };
    if (!m_zip.aberto())
        return mensagem(QStringLiteral("O ficheiro não é um documento Word válido: %1.").arg(m_zip.erro()));
    try {
        // The default name, replaced by the target of the officeDocument relationship when the
        // package has one.
        QString principal = QStringLiteral("word/document.xml");
        if (m_zip.contem(QStringLiteral("_rels/.rels"))) {
            const QDomDocument d = parte(QStringLiteral("_rels/.rels"));
            for (QDomElement rel = d.documentElement().firstChildElement(); !rel.isNull(); rel = rel.nextSiblingElement())
                if (rel.attribute(QStringLiteral("Type")).endsWith(QLatin1String("/officeDocument"))) {
                    const QString alvo = rel.attribute(QStringLiteral("Target"));
                    principal = alvo.startsWith(QLatin1Char('/')) ? alvo.mid(1) : QDir::cleanPath(alvo);
                }
        }
        if (!m_zip.contem(principal))
            return mensagem(QStringLiteral("O ficheiro não é um documento Word: falta a parte \"%1\".").arg(principal));
        estilos();
        // The body's default font gets the family and size of the document defaults. They are then
        // cleared from m_runPadrao so runs do not carry them explicitly, and the writer does not
        // repeat a size on every run.
        m_fontePadrao = m_doc.corpo()->defaultFont();
        if (const QStringList fams = m_runPadrao.fontFamilies().toStringList(); !fams.isEmpty())
            m_fontePadrao.setFamilies(fams);
        if (m_runPadrao.hasProperty(QTextFormat::FontPointSize))
            m_fontePadrao.setPointSizeF(m_runPadrao.fontPointSize());
        m_runPadrao.clearProperty(QTextFormat::FontFamilies);
        m_runPadrao.clearProperty(QTextFormat::FontPointSize);

        const QDomDocument d = parte(principal);
        const QDomElement corpo = filho(d.documentElement(), NsW, "body");
        if (corpo.isNull())
            return mensagem(QStringLiteral("O ficheiro Word está danificado: o documento não tem corpo."));
        m_relsCorpo = relacoes(principal);
        Contexto c;
        c.parte = m_doc.corpo();
        c.cursor = QTextCursor(c.parte);
        c.corpo = true;
        c.rels = m_relsCorpo;
        novaParte(c.parte);
        // The body is read before the section properties, since m_seccao is found among its
        // paragraphs.
        blocos(c, corpo);
        // The page of the last section; its headers and footers are the document's.
        const QDomElement ultima = filho(corpo, NsW, "sectPr");
        // A body with no final sectPr falls back to the first section's properties, if any.
        seccao(ultima.isNull() ? m_seccao : ultima, m_relsCorpo);
        // A first section of its own with headers or footers: the first page's parts.
        if (!ultima.isNull() && !m_seccao.isNull()
            && (!filho(m_seccao, NsW, "headerReference").isNull() || !filho(m_seccao, NsW, "footerReference").isNull())) {
            m_doc.removerCabecalho(TipoCabecalho::CabecalhoPrimeira);
            m_doc.removerCabecalho(TipoCabecalho::RodapePrimeira);
            cabecalhos(m_seccao, m_relsCorpo, true);
            m_doc.primeiraPaginaDiferente = true;
        }
    } catch (const QString &motivo) {
        // The picture marker from Leitor::imagem gets its own message; every other reason is
        // reported as a damaged file.
        if (motivo == QLatin1String("IMAGEM"))
            return mensagem(QStringLiteral("O ficheiro Word tem uma imagem que não pode ser lida."));
        return mensagem(QStringLiteral("O ficheiro Word está danificado: %1.").arg(motivo));
    }
    return true;
}

} // namespace

bool Docx::ler(Documento &doc, const QByteArray &dados, QString *erro)
{
    // The document is emptied first, so the read starts from a blank Documento.
    doc.limpar();
    PacoteZip pacote(dados);
    return Leitor(doc, pacote).ler(erro);
}

bool Docx::lerXml(Documento &doc, const QByteArray &dados, QString *erro)
{
    doc.limpar();
    PacotePlano pacote(dados);
    if (!pacote.aberto()) {
        if (erro)
            *erro = QStringLiteral("O ficheiro XML não é um documento: %1.").arg(pacote.erro());
        return false;
    }
    return Leitor(doc, pacote).ler(erro);
}

QByteArray Docx::escreverXml(const Documento &doc)
{
    // The same parts as the zip, packed as one flat XML file.
    return pacotePlano(Escritor(doc).partesPacote());
}


bool Docx::escrever(const Documento &doc, const QString &caminho, QString *erro)
{
    // Success is an empty message from EscreverInteiro; the writer runs once per call.
    const QString e = EscreverInteiro(caminho, [&](const QString &p) { return escreverZip(Escritor(doc).partesPacote(), p); });
    if (erro)
        *erro = e;
    return e.isEmpty();
}
