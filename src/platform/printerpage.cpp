/*
 * Implements the half of the printer page shared by every back-end. It keeps the pen, font, colour
 * and job state, and turns Print, Line, PaintPicture and desenhar calls into Texto and Traco
 * records in twips for the back-end's virtual drawing methods. Each of those outputs calls
 * garantirPagina, which opens the job at the first output and opens the pages owed by NewPage only
 * when the next output arrives. The back-end therefore sees abrirTrabalho, then abrirPagina, then
 * fecharTrabalho or cancelarTrabalho, in that order. The file also formats Print items, converts
 * &HBBGGRR colours, lists the printers and picks the back-end for a name.
 */
#include "platform/printerpage.h"

#include "platform/printerdevicepage.h"
#include "platform/printerpdfpage.h"

#include <QFontMetricsF>
#include <QPrinterInfo>
#include <QDebug>
#include <algorithm>
#include <array>
#include <cmath>

PrinterError::PrinterError(int numero, const QString &mensagem)
    : std::runtime_error(mensagem.toStdString()), m_numero(numero), m_mensagem(mensagem)
{
}

CorRGB RGB(int vermelho, int verde, int azul)
{
    // Each component is clamped to 0..255 before it is shifted, so RGB(300, -5, 0) gives 0x0000FF
    // and never spills into the green byte.
    auto b = [](int v) { return CorRGB(std::clamp(v, 0, 255)); };
    return b(vermelho) | (b(verde) << 8) | (b(azul) << 16);
}

CorRGB QBColor(int n)
{
    static constexpr std::array<CorRGB, 16> paleta = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    // Only the low four bits pick the entry, so 16 wraps to entry 0 and -1 gives entry 15.
    return paleta[std::size_t(n & 15)];
}

QColor corQt(CorRGB cor)
{
    // Red comes from the low byte and blue from the third, as in the &HBBGGRR layout; any top byte
    // is ignored.
    return QColor(int(cor & 0xFF), int((cor >> 8) & 0xFF), int((cor >> 16) & 0xFF));
}

QString PrintItem::numeroImpresso(double v)
{
    // Whole values below 1e15 in magnitude print through qint64 with no decimal part; any other
    // value gets up to 15 significant digits, so 2.5 becomes "2.5" and then "2,5".
    QString s = (v == std::floor(v) && std::abs(v) < 1e15) ? QString::number(qint64(v))
                                                           : QString::number(v, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    // A negative number's minus sign takes the place of the leading blank: -3 gives "-3 " and 3
    // gives " 3 ".
    return v < 0 ? s + QLatin1Char(' ') : QLatin1Char(' ') + s + QLatin1Char(' ');
}

namespace {
// The printouts ask for the Windows faces; these metric-compatible ones give the same layout.
void registarSubstitutos()
{
    // The static initialiser runs the substitutions once per process, on the first page
    // constructed; later constructors only touch the flag.
    static const bool feito = [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
        return true;
    }();
    (void)feito;
}
}

PrintItem::PrintItem(const QDate &data) : m_texto(data.toString(QStringLiteral("dd-MM-yyyy"))) {}

PrintItem::PrintItem(const QVariant &valor)
{
    // A null or invalid value leaves m_texto empty, so the item prints nothing.
    if (valor.isNull() || !valor.isValid())
        return;
    switch (valor.typeId()) {
    case QMetaType::QDate:
        m_texto = PrintItem(valor.toDate()).texto();
        break;
    case QMetaType::QDateTime: {
        const QDateTime dt = valor.toDateTime();
        // A date-time at exactly midnight prints as a plain date, so a date stored as a date-time
        // shows no 00:00:00.
        m_texto = dt.time() == QTime(0, 0) ? PrintItem(dt.date()).texto()
                                           : dt.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
        break;
    }
    case QMetaType::QTime:
        m_texto = valor.toTime().toString(QStringLiteral("HH:mm:ss"));
        break;
    case QMetaType::Bool:
        m_texto = valor.toBool() ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso");
        break;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Double: case QMetaType::Float:
        // Every integer and floating type goes through double and takes the same padded,
        // comma-decimal form as a bare number passed to Print.
        m_texto = numeroImpresso(valor.toDouble());
        break;
    default:
        m_texto = valor.toString();
    }
}

PrinterPage::PrinterPage(const QString &nome, const QPageSize &papel) : m_nome(nome), m_papel(papel)
{
    registarSubstitutos();
}

PrinterPage::~PrinterPage() = default;

void PrinterPage::terminarAoDestruir() noexcept
{
    // With no job open there is nothing to end; otherwise EndDoc's errors are logged, not thrown,
    // because this runs from destructors.
    if (!m_trabalhoAberto)
        return;
    try {
        EndDoc();
    } catch (const std::exception &e) {
        qWarning() << "Impressão não terminada:" << e.what();
    }
}

void PrinterPage::setFontSize(double pontos)
{
    // Zero or negative sizes are ignored and the previous size kept.
    if (pontos > 0)
        m_fontSize = pontos;
}

void PrinterPage::setOrientation(int orientacao)
{
    if (orientacao == Retrato || orientacao == Paisagem)
        m_orientacao = Orientacao(orientacao);
}

namespace {
// From the size's own definition: QPageSize rounds inches to two decimals, a few twips off.
QSizeF papelEmTwips(const QPageSize &papel)
{
    const QSizeF d = papel.definitionSize();
    switch (papel.definitionUnits()) {
    // Millimetres convert at 1440/25.4 twips each, so the 210 mm side of A4 gives 11905.5, which
    // Width rounds to 11906.
    case QPageSize::Millimeter: return d * (PrinterPage::TwipsPorPolegada / 25.4);
    case QPageSize::Inch: return d * PrinterPage::TwipsPorPolegada;
    case QPageSize::Point: return d * PrinterPage::TwipsPorPonto;
    default: return papel.size(QPageSize::Millimeter) * (PrinterPage::TwipsPorPolegada / 25.4);
    }
}
}

int PrinterPage::Width() const
{
    const QSizeF s = papelEmTwips(m_papel);
    // Landscape swaps the sides, so an A4 landscape Width is the 297 mm side, 16838 twips.
    return int(std::lround(m_orientacao == Retrato ? s.width() : s.height()));
}

int PrinterPage::Height() const
{
    const QSizeF s = papelEmTwips(m_papel);
    return int(std::lround(m_orientacao == Retrato ? s.height() : s.width()));
}

QFont PrinterPage::fonte() const
{
    QFont f(m_fontName);
    // A pixel here is a twip: the same glyph advances whatever the device's resolution.
    f.setPixelSize(std::max(1, int(std::lround(m_fontSize * TwipsPorPonto))));
    f.setBold(m_fontBold);
    // With no hinting and no kerning, an advance depends neither on the device nor on letter
    // pairs, so TextWidth of a string matches what escrever moves the pen.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

double PrinterPage::TextWidth(const QString &texto) const
{
    return QFontMetricsF(fonte()).horizontalAdvance(texto);
}

double PrinterPage::TextHeight() const
{
    return QFontMetricsF(fonte()).lineSpacing();
}

void PrinterPage::garantirPagina()
{
    // The first output opens the job together with its page 1, and the count of owed pages starts
    // from zero.
    if (!m_trabalhoAberto) {
        abrirTrabalho(m_orientacao); // throws PrinterError when it cannot
        // The flag is set only after abrirTrabalho returns, so a throw leaves no job open and the
        // next output tries again.
        m_trabalhoAberto = true;
        m_pagina = 1;
        m_paginasPedidas = 0;
        return;
    }
    // Each owed NewPage opens one page now: two in a row before an output leave a blank page, and
    // a NewPage never followed by output opens none.
    while (m_paginasPedidas > 0) {
        abrirPagina(m_orientacao);
        --m_paginasPedidas;
        ++m_pagina;
    }
}

void PrinterPage::escrever(const QString &texto)
{
    // An empty item draws nothing and leaves the pen where it is.
    if (texto.isEmpty())
        return;
    const QFont f = fonte();
    const QFontMetricsF m(f);
    // The record carries the ascent, advance and line spacing already measured in twips, plus the
    // plain font properties, so a back-end can draw or record without measuring again.
    Texto t{QPointF(m_x, m_y), m.ascent(), m.horizontalAdvance(texto), m.lineSpacing(), texto, f,
            m_fontName, m_fontSize, m_fontBold, m_fontTransparent, m_foreColor};
    desenharTexto(t);
    m_x += t.largura;
}

void PrinterPage::terminarLinha()
{
    m_x = 0;
    // The pen returns to the left edge and moves down one line of the font current at that moment.
    m_y += TextHeight();
}

void PrinterPage::Print(std::initializer_list<PrintItem> itens, Linha fim)
{
    Print(std::vector<PrintItem>(itens), fim);
}

void PrinterPage::Print(const std::vector<PrintItem> &itens, Linha fim)
{
    // The page is ensured before the items are looked at, so even an empty Print opens a job.
    garantirPagina();
    for (const PrintItem &item : itens)
        escrever(item.texto());
    if (fim == Linha::Termina)
        terminarLinha();
}

void PrinterPage::Line(int flags, double x1, double y1, double x2, double y2, CorRGB cor)
{
    // Both points are worked out from the pen before the page is ensured; PassoInicio is tested
    // before ComInicio, so it wins when both are set.
    QPointF p1(m_x, m_y);
    if (flags & PassoInicio)
        p1 += QPointF(x1, y1);
    else if (flags & ComInicio)
        p1 = QPointF(x1, y1);
    // With PassoFim the end is an offset from the start: flags 8 with the pen at (100, 200) and
    // (500, 0) draws to (600, 200).
    const QPointF p2 = (flags & PassoFim) ? p1 + QPointF(x2, y2) : QPointF(x2, y2);
    const CorRGB c = (flags & ComCor) ? (cor & 0xFFFFFF) : m_foreColor;

    garantirPagina();
    Traco t;
    // CaixaCheia is tested first, so flags holding both box bits draw a filled box.
    t.forma = (flags & CaixaCheia) ? Forma::CaixaCheia : (flags & Caixa) ? Forma::Caixa : Forma::Linha;
    t.p1 = p1;
    t.p2 = p2;
    t.cor = c;
    // An outline box is filled with FillColor only under FillStyle 0; a filled box takes the line
    // colour as its fill.
    t.preencher = t.forma == Forma::Caixa && m_fillStyle == 0;
    t.corPreenchimento = t.forma == Forma::CaixaCheia ? c : m_fillColor;
    // DrawWidth 1 gives a pen 2.4 twips wide.
    t.largura = m_drawWidth * TwipsPorPontoDeLinha;
    t.drawWidth = m_drawWidth;
    desenharTraco(t);
    // The pen ends at p2, so relative lines chain one after another.
    m_x = p2.x();
    m_y = p2.y();
}

void PrinterPage::PaintPicture(const QImage &imagem, double x, double y, double largura, double altura)
{
    // A null image neither draws nor opens a job.
    if (imagem.isNull())
        return;
    garantirPagina();
    desenharImagem(imagem, QRectF(x, y, largura, altura));
}

void PrinterPage::desenhar(const QRectF &rectTwips, const Desenho &desenho)
{
    garantirPagina();
    // An empty function still opens the page, but nothing is drawn.
    if (desenho)
        desenharNoRect(rectTwips, desenho);
}

void PrinterPage::NewPage()
{
    // Outside a job the request is not counted, so a NewPage before the first output adds no
    // leading blank page.
    if (m_trabalhoAberto)
        ++m_paginasPedidas;
    m_x = 0;
    m_y = 0;
}

bool PrinterPage::largarTrabalho()
{
    m_x = 0;
    m_y = 0;
    if (!m_trabalhoAberto)
        return false;
    // The job is over whatever happens while it is sent: the next output opens a new one.
    m_trabalhoAberto = false;
    // Dropping the owed NewPage requests here is why a NewPage just before EndDoc adds no empty
    // page.
    m_pagina = 0;
    m_paginasPedidas = 0;
    return true;
}

void PrinterPage::EndDoc()
{
    // The state is cleared before the back-end closes, so a throw from fecharTrabalho still leaves
    // no job open.
    if (largarTrabalho())
        fecharTrabalho();
}

void PrinterPage::KillDoc()
{
    if (largarTrabalho())
        cancelarTrabalho();
}

QStringList impressorasDisponiveis()
{
    QStringList nomes = QPrinterInfo::availablePrinterNames();
    nomes.removeAll(ImpressoraPDF); // a system printer of that name would be unreachable
    // After removeAll, PDF is appended last, so it appears exactly once.
    nomes.append(ImpressoraPDF);
    return nomes;
}

QString impressoraPredefinida()
{
    const QString nome = QPrinterInfo::defaultPrinterName();
    // An empty default name, as on a machine without printers, falls back to PDF.
    return nome.isEmpty() || nome == ImpressoraPDF ? ImpressoraPDF : nome;
}

std::unique_ptr<PrinterPage> criarPrinterPage(const QString &nomeImpressora, const QString &pastaDados)
{
    // Only the exact name PDF picks the file back-end; every other name goes to a system printer.
    if (nomeImpressora == ImpressoraPDF)
        return std::make_unique<PrinterPdfPage>(pastaDados);
    return std::make_unique<PrinterDevicePage>(nomeImpressora);
}
