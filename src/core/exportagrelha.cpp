#include "core/exportagrelha.h"
#include "platform/caminhos.h"

#include "core/programa.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "platform/relogio.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QXmlStreamWriter>

#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>

// ---------------------------------------------------------------------------------------------
// TabelaTextos

TabelaTextos::TabelaTextos(std::initializer_list<QStringList> linhas) : m_linhas(linhas) {}

TabelaTextos::TabelaTextos(std::vector<QStringList> linhas) : m_linhas(std::move(linhas)) {}

void TabelaTextos::acrescentar(const QStringList &linha)
{
    m_linhas.push_back(linha);
}

int TabelaTextos::colunas() const
{
    qsizetype n = 0;
    for (const QStringList &l : m_linhas)
        n = std::max(n, l.size());
    return static_cast<int>(n);
}

QString TabelaTextos::texto(int linha, int coluna) const
{
    if (linha < 0 || linha >= linhas())
        return {};
    return m_linhas[linha].value(coluna);
}

namespace {

// The text a cell shows: strings as they are (the delegate would turn line breaks into line
// separators), other values as the cell's delegate renders them.
QString textoMostrado(const QTableWidget *g, const QTableWidgetItem *item)
{
    if (!item)
        return {};
    const QVariant v = item->data(Qt::DisplayRole);
    if (!v.isValid() || v.typeId() == QMetaType::QString)
        return v.toString();
    const QModelIndex indice = g->model()->index(item->row(), item->column());
    if (auto *d = qobject_cast<QStyledItemDelegate *>(g->itemDelegateForIndex(indice)))
        return d->displayText(v, g->locale());
    return v.toString();
}

} // namespace

TabelaTextos TabelaTextos::deGrelha(const QTableWidget *g)
{
    TabelaTextos t;
    if (!g)
        return t;
    const int nl = g->rowCount(), nc = g->columnCount();
    bool titulosColunas = false, titulosLinhas = false;
    if (!g->horizontalHeader()->isHidden())
        for (int c = 0; c < nc && !titulosColunas; ++c)
            titulosColunas = g->horizontalHeaderItem(c) != nullptr;
    if (!g->verticalHeader()->isHidden())
        for (int r = 0; r < nl && !titulosLinhas; ++r)
            titulosLinhas = g->verticalHeaderItem(r) != nullptr;

    if (titulosColunas) {
        QStringList linha;
        if (titulosLinhas)
            linha << QString();
        for (int c = 0; c < nc; ++c) {
            const QTableWidgetItem *h = g->horizontalHeaderItem(c);
            linha << (h ? h->text() : QString());
        }
        t.acrescentar(linha);
    }
    for (int r = 0; r < nl; ++r) {
        QStringList linha;
        if (titulosLinhas) {
            const QTableWidgetItem *h = g->verticalHeaderItem(r);
            linha << (h ? h->text() : QString());
        }
        for (int c = 0; c < nc; ++c)
            linha << textoMostrado(g, g->item(r, c));
        t.acrescentar(linha);
    }
    return t;
}

// ---------------------------------------------------------------------------------------------
// Shared pieces of the writers

namespace {

// XML 1.0 cannot carry control characters other than tab and line breaks; a cell's "\r\n" or
// lone "\r" is one line break.
QString textoXml(const QString &texto)
{
    QString s = texto;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            r += c;
            r += s.at(++i);
            continue;
        }
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF)
            continue;
        if (u < 0x20 && u != '\t' && u != '\n')
            continue;
        r += c;
    }
    return r;
}

QString porLer(const char *texto)
{
    return texto ? QString::fromUtf8(texto) : QStringLiteral("erro desconhecido");
}

// Writes through a sibling work file renamed into place at the end, so that `caminho` never
// holds a half-written file and a failure leaves nothing behind.
QString escreverInteiro(const QString &caminho, const std::function<QString(const QString &)> &escrever)
{
    const QString parcial = caminho + QStringLiteral(".parcial");
    QFile::remove(parcial);
    QString erro = escrever(parcial);
    if (erro.isEmpty()) {
        if (QFile::exists(caminho) && !QFile::remove(caminho))
            erro = QStringLiteral("Não foi possível substituir o ficheiro \"%1\".")
                       .arg(QDir::toNativeSeparators(caminho));
        else if (!QFile::rename(parcial, caminho))
            erro = QStringLiteral("Não foi possível escrever o ficheiro \"%1\".")
                       .arg(QDir::toNativeSeparators(caminho));
    }
    if (!erro.isEmpty())
        QFile::remove(parcial);
    return erro;
}

// A new zip file; entries are kept in the order added.
class EscritorZip {
public:
    explicit EscritorZip(const QString &caminho) : m_caminho(caminho)
    {
        int codigo = 0;
        m_zip = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
        if (!m_zip) {
            zip_error_t e;
            zip_error_init_with_code(&e, codigo);
            falhar(porLer(zip_error_strerror(&e)));
            zip_error_fini(&e);
        }
    }
    ~EscritorZip()
    {
        if (m_zip)
            zip_discard(m_zip);
    }
    EscritorZip(const EscritorZip &) = delete;
    EscritorZip &operator=(const EscritorZip &) = delete;

    // `guardada`: kept uncompressed (the OpenDocument mimetype entry).
    void acrescentar(const char *nome, const QByteArray &dados, bool guardada = false)
    {
        if (!m_zip || !m_erro.isEmpty())
            return;
        m_dados.push_back(dados); // libzip reads the buffer only when the file is closed
        const QByteArray &d = m_dados.back();
        zip_source_t *fonte = zip_source_buffer(m_zip, d.constData(), zip_uint64_t(d.size()), 0);
        if (!fonte)
            return falhar(porLer(zip_strerror(m_zip)));
        const zip_int64_t indice = zip_file_add(m_zip, nome, fonte, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (indice < 0) {
            zip_source_free(fonte);
            return falhar(porLer(zip_strerror(m_zip)));
        }
        if (zip_set_file_compression(m_zip, zip_uint64_t(indice), guardada ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) < 0)
            falhar(porLer(zip_strerror(m_zip)));
    }

    // The empty text when the whole file was written.
    QString fechar()
    {
        if (m_zip && m_erro.isEmpty()) {
            if (zip_close(m_zip) == 0)
                m_zip = nullptr;
            else
                falhar(porLer(zip_strerror(m_zip)));
        }
        if (m_erro.isEmpty())
            return {};
        return QStringLiteral("Não foi possível escrever o ficheiro \"%1\" (%2).")
            .arg(QDir::toNativeSeparators(m_caminho), m_erro);
    }

private:
    void falhar(const QString &erro)
    {
        if (m_erro.isEmpty())
            m_erro = erro;
    }

    QString m_caminho;
    zip_t *m_zip = nullptr;
    std::deque<QByteArray> m_dados;
    QString m_erro;
};

// ---------------------------------------------------------------------------------------------
// Worksheet

// What the spreadsheet makes of a text.
struct Valor {
    enum Tipo { Texto, Numero, Data } tipo = Texto;
    double numero = 0;
    QDate data;
    QString formato; // number format; empty: the general one
};

int contarDigitos(const QString &s)
{
    return static_cast<int>(std::count_if(s.begin(), s.end(), [](QChar c) { return c.isDigit(); }));
}

// Only texts whose every character a number format gives back are taken as numbers, so that
// the cell shows exactly what the grid showed; 15 digits is the spreadsheet's precision.
Valor interpretar(const QString &t)
{
    static const QRegularExpression inteiro(QStringLiteral("^-?(0|[1-9][0-9]*)$"));
    static const QRegularExpression agrupado(QStringLiteral("^-?[1-9][0-9]{0,2}(\\.[0-9]{3})+$"));
    static const QRegularExpression decimal(
        QStringLiteral("^-?(0|[1-9][0-9]*|[1-9][0-9]{0,2}(\\.[0-9]{3})+),([0-9]+)$"));
    static const QRegularExpression data(QStringLiteral("^([0-9]{2})-([0-9]{2})-([0-9]{4})$"));

    Valor v;
    if (t.isEmpty() || t.size() > 40)
        return v;
    const bool negativo = t.startsWith(QLatin1Char('-'));
    if (const auto m = data.match(t); m.hasMatch()) {
        const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        if (d.isValid() && d.year() >= 1900) {
            v.tipo = Valor::Data;
            v.data = d;
            v.formato = QStringLiteral("dd-mm-yyyy");
        }
        return v;
    }
    if (contarDigitos(t) > 15)
        return v;
    QString numero;
    if (inteiro.match(t).hasMatch()) {
        numero = t;
        // The general format shows up to 11 digits before it turns to an exponent.
        if (contarDigitos(t) > 11)
            v.formato = QStringLiteral("0");
    } else if (agrupado.match(t).hasMatch()) {
        numero = QString(t).remove(QLatin1Char('.'));
        v.formato = QStringLiteral("#,##0");
    } else if (const auto m = decimal.match(t); m.hasMatch()) {
        numero = QString(t).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        v.formato = (t.contains(QLatin1Char('.')) ? QStringLiteral("#,##0.") : QStringLiteral("0."))
                    + QString(m.captured(3).size(), QLatin1Char('0'));
    } else {
        return v;
    }
    bool ok = false;
    v.numero = numero.toDouble(&ok);
    if (!ok || (negativo && v.numero == 0)) // "-0" would lose its sign
        return Valor{};
    v.tipo = Valor::Numero;
    return v;
}

// Width in pixels of a character in the spreadsheet's default font (11-point Calibri); the
// spreadsheet's own fitting measures the same way.
int pixeisCaracter(QChar c)
{
    const QString d = c.decomposition();
    if (!d.isEmpty() && c.isLetter())
        c = d.at(0); // an accented letter is as wide as its base letter
    const char16_t u = c.unicode();
    if (u >= 0x80)
        return c.isUpper() ? 8 : 7;
    switch (u) {
    case 'i': case 'j': case 'l': case '\'': case '|':
        return 3;
    case ' ': case '.': case ',': case ':': case ';': case '!': case 'I': case '`':
        return 4;
    case 'f': case 'r': case 't': case '(': case ')': case '[': case ']': case '{': case '}':
    case '-': case '/': case '\\': case 'J': case '"':
        return 5;
    case 'c': case 's': case 'z': case '*': case '?':
        return 6;
    case 'm': case '%':
        return 11;
    case 'w': case 'M':
        return 10;
    case 'W': case '@':
        return 14;
    default:
        break;
    }
    if (u >= 'A' && u <= 'Z')
        return 8;
    return 7;
}

// Fits the worksheet cell formats the writer needs, one per number format.
class FormatosFolha {
public:
    explicit FormatosFolha(lxw_workbook *livro) : m_livro(livro) {}
    lxw_format *numero(const QString &formato)
    {
        if (formato.isEmpty())
            return nullptr;
        auto &f = m_numeros[formato];
        if (!f) {
            f = workbook_add_format(m_livro);
            if (f)
                format_set_num_format(f, formato.toUtf8().constData());
        }
        return f;
    }
    lxw_format *quebra() // a text of several lines shows them all
    {
        if (!m_quebra) {
            m_quebra = workbook_add_format(m_livro);
            if (m_quebra)
                format_set_text_wrap(m_quebra);
        }
        return m_quebra;
    }

private:
    lxw_workbook *m_livro;
    std::map<QString, lxw_format *> m_numeros;
    lxw_format *m_quebra = nullptr;
};

QString escreverFolha(const TabelaTextos &tabela, const QString &caminho)
{
    if (tabela.linhas() > LXW_ROW_MAX || tabela.colunas() > LXW_COL_MAX)
        return QStringLiteral("A grelha tem mais linhas ou colunas do que uma folha de cálculo aceita.");

    lxw_workbook_options opcoes{};
    lxw_workbook *livro = workbook_new_opt(QFile::encodeName(caminho).constData(), &opcoes);
    if (!livro)
        return QStringLiteral("Não foi possível criar a folha de cálculo (memória insuficiente).");
    lxw_worksheet *folha = workbook_add_worksheet(livro, "Folha1");
    lxw_error erro = folha ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    FormatosFolha formatos(livro);

    const int nl = tabela.linhas(), nc = tabela.colunas();
    for (int r = 0; r < nl && erro == LXW_NO_ERROR; ++r)
        for (int c = 0; c < nc && erro == LXW_NO_ERROR; ++c) {
            const QString t = tabela.texto(r, c);
            if (t.isEmpty())
                continue; // an empty text is an empty cell
            const Valor v = interpretar(t);
            const auto linha = lxw_row_t(r);
            const auto coluna = lxw_col_t(c);
            if (v.tipo == Valor::Numero) {
                erro = worksheet_write_number(folha, linha, coluna, v.numero, formatos.numero(v.formato));
            } else if (v.tipo == Valor::Data) {
                lxw_datetime d{v.data.year(), v.data.month(), v.data.day(), 0, 0, 0.0};
                erro = worksheet_write_datetime(folha, linha, coluna, &d, formatos.numero(v.formato));
            } else {
                // The spreadsheet holds at most 32 767 characters in a cell.
                const QString s = t.left(32767);
                erro = worksheet_write_string(folha, linha, coluna, s.toUtf8().constData(),
                                              s.contains(QLatin1Char('\n')) ? formatos.quebra() : nullptr);
            }
        }

    for (int c = 0; c < nc && erro == LXW_NO_ERROR; ++c) {
        QStringList textos;
        for (int r = 0; r < nl; ++r)
            textos << tabela.texto(r, c);
        const double largura = ExportaGrelha::larguraColuna(textos);
        if (largura > 0) // a column with no text keeps the default width
            erro = worksheet_set_column(folha, lxw_col_t(c), lxw_col_t(c), largura, nullptr);
    }

    const lxw_error erroFecho = workbook_close(livro); // frees the workbook in every case
    if (erro == LXW_NO_ERROR)
        erro = erroFecho;
    if (erro == LXW_NO_ERROR)
        return {};
    return QStringLiteral("Não foi possível escrever o ficheiro \"%1\" (%2).")
        .arg(QDir::toNativeSeparators(caminho), porLer(lxw_strerror(erro)));
}

// ---------------------------------------------------------------------------------------------
// WordprocessingML

const QString W = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString kCorTitulo = QStringLiteral("1F4E79");
const QString kCorTextoTitulo = QStringLiteral("FFFFFF");
const QString kCorBordas = QStringLiteral("808080");
constexpr int kLarguraA4 = 11906, kAlturaA4 = 16838, kMargem = 1134; // twips: A4, 2 cm margins

QByteArray xmlDocx(const QString &raiz, const std::function<void(QXmlStreamWriter &)> &corpo)
{
    QByteArray b;
    QXmlStreamWriter x(&b);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    x.writeNamespace(W, QStringLiteral("w"));
    x.writeStartElement(W, raiz);
    corpo(x);
    x.writeEndElement();
    x.writeEndDocument();
    return b;
}

void valorW(QXmlStreamWriter &x, const QString &elemento, const QString &valor)
{
    x.writeStartElement(W, elemento);
    x.writeAttribute(W, QStringLiteral("val"), valor);
    x.writeEndElement();
}

void textoW(QXmlStreamWriter &x, const QString &texto)
{
    x.writeStartElement(W, QStringLiteral("t"));
    x.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    x.writeCharacters(texto);
    x.writeEndElement();
}

void celulaDocx(QXmlStreamWriter &x, const QString &texto, int largura, bool titulo)
{
    x.writeStartElement(W, QStringLiteral("tc"));
    x.writeStartElement(W, QStringLiteral("tcPr"));
    x.writeStartElement(W, QStringLiteral("tcW"));
    x.writeAttribute(W, QStringLiteral("w"), QString::number(largura));
    x.writeAttribute(W, QStringLiteral("type"), QStringLiteral("dxa"));
    x.writeEndElement();
    if (titulo) {
        x.writeStartElement(W, QStringLiteral("shd"));
        x.writeAttribute(W, QStringLiteral("val"), QStringLiteral("clear"));
        x.writeAttribute(W, QStringLiteral("color"), QStringLiteral("auto"));
        x.writeAttribute(W, QStringLiteral("fill"), kCorTitulo);
        x.writeEndElement();
    }
    x.writeEndElement(); // tcPr

    x.writeStartElement(W, QStringLiteral("p"));
    const QString t = textoXml(texto);
    if (!t.isEmpty()) {
        x.writeStartElement(W, QStringLiteral("r"));
        if (titulo) {
            x.writeStartElement(W, QStringLiteral("rPr"));
            x.writeEmptyElement(W, QStringLiteral("b"));
            valorW(x, QStringLiteral("color"), kCorTextoTitulo);
            x.writeEndElement();
        }
        const QStringList linhas = t.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            if (i > 0)
                x.writeEmptyElement(W, QStringLiteral("br"));
            const QStringList partes = linhas[i].split(QLatin1Char('\t'));
            for (qsizetype j = 0; j < partes.size(); ++j) {
                if (j > 0)
                    x.writeEmptyElement(W, QStringLiteral("tab"));
                if (!partes[j].isEmpty())
                    textoW(x, partes[j]);
            }
        }
        x.writeEndElement(); // r
    }
    x.writeEndElement(); // p
    x.writeEndElement(); // tc
}

QByteArray documentoDocx(const TabelaTextos &tabela)
{
    const int nl = tabela.linhas(), nc = tabela.colunas();
    const int largura = (kLarguraA4 - 2 * kMargem) / nc;
    return xmlDocx(QStringLiteral("document"), [&](QXmlStreamWriter &x) {
        x.writeStartElement(W, QStringLiteral("body"));
        x.writeStartElement(W, QStringLiteral("tbl"));

        x.writeStartElement(W, QStringLiteral("tblPr"));
        x.writeStartElement(W, QStringLiteral("tblW"));
        x.writeAttribute(W, QStringLiteral("w"), QString::number(largura * nc));
        x.writeAttribute(W, QStringLiteral("type"), QStringLiteral("dxa"));
        x.writeEndElement();
        x.writeStartElement(W, QStringLiteral("tblBorders"));
        for (const char *lado : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
            x.writeStartElement(W, QString::fromLatin1(lado));
            x.writeAttribute(W, QStringLiteral("val"), QStringLiteral("single"));
            x.writeAttribute(W, QStringLiteral("sz"), QStringLiteral("4"));
            x.writeAttribute(W, QStringLiteral("space"), QStringLiteral("0"));
            x.writeAttribute(W, QStringLiteral("color"), kCorBordas);
            x.writeEndElement();
        }
        x.writeEndElement(); // tblBorders
        x.writeStartElement(W, QStringLiteral("tblLayout"));
        x.writeAttribute(W, QStringLiteral("type"), QStringLiteral("fixed"));
        x.writeEndElement();
        x.writeEndElement(); // tblPr

        x.writeStartElement(W, QStringLiteral("tblGrid"));
        for (int c = 0; c < nc; ++c) {
            x.writeStartElement(W, QStringLiteral("gridCol"));
            x.writeAttribute(W, QStringLiteral("w"), QString::number(largura));
            x.writeEndElement();
        }
        x.writeEndElement();

        for (int r = 0; r < nl; ++r) {
            x.writeStartElement(W, QStringLiteral("tr"));
            if (r == 0) {
                x.writeStartElement(W, QStringLiteral("trPr"));
                x.writeEmptyElement(W, QStringLiteral("tblHeader"));
                x.writeEndElement();
            }
            for (int c = 0; c < nc; ++c)
                celulaDocx(x, tabela.texto(r, c), largura, r == 0);
            x.writeEndElement(); // tr
        }
        x.writeEndElement(); // tbl

        x.writeEmptyElement(W, QStringLiteral("p")); // a document ends with a paragraph
        x.writeStartElement(W, QStringLiteral("sectPr"));
        x.writeStartElement(W, QStringLiteral("pgSz"));
        x.writeAttribute(W, QStringLiteral("w"), QString::number(kLarguraA4));
        x.writeAttribute(W, QStringLiteral("h"), QString::number(kAlturaA4));
        x.writeEndElement();
        x.writeStartElement(W, QStringLiteral("pgMar"));
        for (const char *lado : {"top", "right", "bottom", "left"})
            x.writeAttribute(W, QString::fromLatin1(lado), QString::number(kMargem));
        x.writeAttribute(W, QStringLiteral("header"), QStringLiteral("709"));
        x.writeAttribute(W, QStringLiteral("footer"), QStringLiteral("709"));
        x.writeAttribute(W, QStringLiteral("gutter"), QStringLiteral("0"));
        x.writeEndElement();
        x.writeEndElement(); // sectPr
        x.writeEndElement(); // body
    });
}

QByteArray estilosDocx()
{
    return xmlDocx(QStringLiteral("styles"), [](QXmlStreamWriter &x) {
        x.writeStartElement(W, QStringLiteral("docDefaults"));
        x.writeStartElement(W, QStringLiteral("rPrDefault"));
        x.writeStartElement(W, QStringLiteral("rPr"));
        x.writeStartElement(W, QStringLiteral("rFonts"));
        for (const char *a : {"ascii", "hAnsi", "cs"})
            x.writeAttribute(W, QString::fromLatin1(a), QStringLiteral("Arial"));
        x.writeEndElement();
        valorW(x, QStringLiteral("sz"), QStringLiteral("20"));
        valorW(x, QStringLiteral("szCs"), QStringLiteral("20"));
        valorW(x, QStringLiteral("lang"), QStringLiteral("pt-PT"));
        x.writeEndElement(); // rPr
        x.writeEndElement(); // rPrDefault
        x.writeStartElement(W, QStringLiteral("pPrDefault"));
        x.writeStartElement(W, QStringLiteral("pPr"));
        x.writeStartElement(W, QStringLiteral("spacing"));
        x.writeAttribute(W, QStringLiteral("after"), QStringLiteral("0"));
        x.writeAttribute(W, QStringLiteral("line"), QStringLiteral("240"));
        x.writeAttribute(W, QStringLiteral("lineRule"), QStringLiteral("auto"));
        x.writeEndElement();
        x.writeEndElement(); // pPr
        x.writeEndElement(); // pPrDefault
        x.writeEndElement(); // docDefaults
    });
}

const char kTiposDocx[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
    R"(</Types>)";

const char kRelacoesDocx[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(</Relationships>)";

const char kRelacoesDocumento[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(</Relationships>)";

QString escreverDocxEm(const TabelaTextos &tabela, const QString &caminho)
{
    EscritorZip zip(caminho);
    zip.acrescentar("[Content_Types].xml", QByteArray(kTiposDocx));
    zip.acrescentar("_rels/.rels", QByteArray(kRelacoesDocx));
    zip.acrescentar("word/_rels/document.xml.rels", QByteArray(kRelacoesDocumento));
    zip.acrescentar("word/document.xml", documentoDocx(tabela));
    zip.acrescentar("word/styles.xml", estilosDocx());
    return zip.fechar();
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

struct AtributoOdf {
    QString ns, nome, valor;
};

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
    const QString larguraColuna = QString::number(kLarguraTextoCm / nc, 'f', 3) + QStringLiteral("cm");
    const QString borda = QStringLiteral("0.5pt solid #") + kCorBordas;
    return xmlOdf(QStringLiteral("document-content"), [&](QXmlStreamWriter &x) {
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
        x.writeStartElement(NsTable, QStringLiteral("table-column"));
        x.writeAttribute(NsTable, QStringLiteral("style-name"), QStringLiteral("Tabela.Coluna"));
        x.writeAttribute(NsTable, QStringLiteral("number-columns-repeated"), QString::number(nc));
        x.writeEndElement();
        for (int r = 0; r < nl; ++r) {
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
    EscritorZip zip(caminho);
    // The format requires the mimetype first and uncompressed, so that the kind of file can
    // be read at a fixed place.
    zip.acrescentar("mimetype", kMimeOdt, true);
    zip.acrescentar("META-INF/manifest.xml", manifestoOdt());
    zip.acrescentar("content.xml", conteudoOdt(tabela));
    zip.acrescentar("styles.xml", estilosOdt());
    return zip.fechar();
}

QString semTabela()
{
    return QStringLiteral("A grelha não tem células.");
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ExportaGrelha

namespace ExportaGrelha {

QString escreverXlsx(const TabelaTextos &tabela, const QString &caminho)
{
    return escreverInteiro(caminho, [&](const QString &p) { return escreverFolha(tabela, p); });
}

QString escreverDocx(const TabelaTextos &tabela, const QString &caminho)
{
    if (tabela.vazia())
        return semTabela();
    return escreverInteiro(caminho, [&](const QString &p) { return escreverDocxEm(tabela, p); });
}

QString escreverOdt(const TabelaTextos &tabela, const QString &caminho)
{
    if (tabela.vazia())
        return semTabela();
    return escreverInteiro(caminho, [&](const QString &p) { return escreverOdtEm(tabela, p); });
}

double larguraColuna(const QStringList &textos)
{
    int maximo = 0;
    for (const QString &t : textos)
        for (const QString &linha : t.split(QLatin1Char('\n'))) {
            int px = 0;
            for (QChar c : linha)
                px += pixeisCaracter(c);
            maximo = std::max(maximo, px);
        }
    if (maximo == 0)
        return 0;
    // The spreadsheet's fitting adds a margin of 7 pixels; a width unit is 7 pixels plus a
    // 5-pixel cell padding, narrower columns scale on 12 pixels.
    const int px = maximo + 7;
    const double largura = px <= 12 ? px / 12.0 : (px - 5) / 7.0;
    return std::min(255.0, std::round(largura * 100) / 100);
}

QString pasta()
{
    const QString dados = programa().PastaDados;
    if (dados.isEmpty())
        return QDir::tempPath();
    return Caminhos::naPasta(dados, QStringLiteral("exportações"));
}

QString novoCaminho(const QString &pasta, const QString &nome, const QString &extensao)
{
    const QString base = (nome.trimmed().isEmpty() ? QStringLiteral("Exportação") : nome.trimmed())
                         + QLatin1Char(' ')
                         + relogio().agora().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    const QDir dir(pasta);
    QString caminho = dir.filePath(base + QLatin1Char('.') + extensao);
    for (int n = 2; QFileInfo::exists(caminho); ++n)
        caminho = dir.filePath(QStringLiteral("%1 (%2).%3").arg(base).arg(n).arg(extensao));
    return caminho;
}

} // namespace ExportaGrelha

// ---------------------------------------------------------------------------------------------
// The routines the windows call

namespace {

QString exportar(const TabelaTextos &tabela, const QString &nome, const QString &extensao,
                 const QString &destino,
                 QString (*escrever)(const TabelaTextos &, const QString &))
{
    const QString falhou = QStringLiteral("Não foi possível exportar a grelha para %1.\n").arg(destino);
    if (tabela.vazia()) {
        dialogs().mensagem(QStringLiteral("A grelha não tem dados para exportar."), {}, Icone::Informacao);
        return {};
    }
    const QString pasta = ExportaGrelha::pasta();
    if (!QDir().mkpath(pasta)) {
        dialogs().mensagem(falhou + QStringLiteral("Não foi possível criar a pasta \"%1\".")
                                        .arg(QDir::toNativeSeparators(pasta)),
                           {}, Icone::Critico);
        return {};
    }
    const QString caminho = ExportaGrelha::novoCaminho(pasta, nome, extensao);
    if (const QString erro = escrever(tabela, caminho); !erro.isEmpty()) {
        dialogs().mensagem(falhou + erro, {}, Icone::Critico);
        return {};
    }
    if (!launcher().abrirFicheiro(caminho))
        dialogs().mensagem(QStringLiteral("Foi criado o ficheiro \"%1\", mas não foi possível abri-lo "
                                          "com o programa predefinido do sistema.")
                               .arg(QDir::toNativeSeparators(caminho)),
                           {}, Icone::Exclamacao);
    return caminho;
}

} // namespace

QString ExportaExcel(const TabelaTextos &tabela, const QString &nome)
{
    return exportar(tabela, nome, QStringLiteral("xlsx"), QStringLiteral("a folha de cálculo"),
                    &ExportaGrelha::escreverXlsx);
}

QString ExportaExcel(const QTableWidget *grelha, const QString &nome)
{
    return ExportaExcel(TabelaTextos::deGrelha(grelha), nome);
}

QString ExportaWord(const TabelaTextos &tabela, FormatoDocumento formato, const QString &nome)
{
    const bool odt = formato == FormatoDocumento::Odt;
    return exportar(tabela, nome, odt ? QStringLiteral("odt") : QStringLiteral("docx"), QStringLiteral("o documento"),
                    odt ? &ExportaGrelha::escreverOdt : &ExportaGrelha::escreverDocx);
}

QString ExportaWord(const QTableWidget *grelha, FormatoDocumento formato, const QString &nome)
{
    return ExportaWord(TabelaTextos::deGrelha(grelha), formato, nome);
}
