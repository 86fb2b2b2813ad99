/*
 * Holds the condolence book's logic without any widgets. It provides the fixed list of three
 * models, reads and writes the one-line condol.ini in Windows-1252, and parses the copy and line
 * counts typed in the window. imprimir draws the sheets onto a PrinterPage and lays the text's
 * first page out through desenharPrimeiraPagina.
 */
#include "documents/condolencias.h"
#include "platform/caminhos.h"

#include "platform/cp1252.h"
#include "platform/printerpage.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QPainter>
#include <QSaveFile>
#include <QTextDocument>

namespace {

// The page the condolence text is laid out on: A4, its margins, and the bottom margin the
// text control takes when none is set (an inch).
constexpr double LarguraPagina = 11906;
constexpr double AlturaPagina = 16837;
constexpr double MargemEsquerda = 3700;
constexpr double MargemDireita = 900;
constexpr double MargemTopo = 600;
constexpr double MargemFundo = 1440;

// condol.ini sits inside the data folder; lerIni and gravarIni both reach it through here.
QString caminho(const QString &pastaDados) { return Caminhos::naPasta(pastaDados, Condolencias::FicheiroIni); }

} // namespace

const QList<ModeloCondolencias> &Condolencias::modelos()
{
    // Built once on first use. Its order is the order of the Modelo list, so a combo index picks
    // the matching entry here.
    static const QList<ModeloCondolencias> m = {
        {QStringLiteral("Madeira com bordos a Ouro - Foto + Informação"), QStringLiteral("condolp3b.jpg"),
         QStringLiteral("condolp3a.jpg")},
        {QStringLiteral("Céu com Pomba Branca em 3D - Foto + Informação"), QStringLiteral("condolp2b.jpg"),
         QStringLiteral("condolp2a.jpg")},
        {QStringLiteral("Céu com nuvens em 3D - Foto + Informação"), QStringLiteral("condolprb.jpg"),
         QStringLiteral("condolpra.jpg")},
    };
    return m;
}

// Reads only the first line, strips its line ends and surrounding blanks, and unquotes it:
// "a.rtf",x gives a.rtf, while an opening quote with no closing one is kept as read.
QString Condolencias::lerIni(const QString &pastaDados)
{
    QFile f(caminho(pastaDados));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // readLine on an empty file gives an empty line, so the result is an empty string.
    QByteArray linha = f.readLine();
    while (linha.endsWith('\n') || linha.endsWith('\r'))
        linha.chop(1);
    QString t = Cp1252::descodifica(linha).trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"'))) {
        const int fim = t.indexOf(QLatin1Char('"'), 1);
        if (fim > 0)
            t = t.mid(1, fim - 1);
    }
    return t;
}

bool Condolencias::gravarIni(const QString &pastaDados, const QString &texto, QString *erro)
{
    // A name written with "?" in place of a letter would name no file: refused, the old line stays.
    const QString recusa = Cp1252::recusa(QStringLiteral("NomeTexto"), texto, FicheiroIni);
    if (!recusa.isEmpty()) {
        if (erro)
            *erro = recusa;
        return false;
    }
    // QSaveFile writes to a temporary file and replaces condol.ini only on commit, so a failed
    // write leaves the old line in place.
    QSaveFile f(caminho(pastaDados));
    if (!f.open(QIODevice::WriteOnly) || f.write(Cp1252::codifica(texto) + "\r\n") < 0 || !f.commit()) {
        if (erro)
            *erro = f.errorString();
        return false;
    }
    return true;
}

// Accepts 0, which prints no sheets but still ends the job; -1, 2.5 or an empty box give no value.
std::optional<int> Condolencias::numeroCopias(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok || n < 0)
        return std::nullopt;
    return n;
}

// Maps the line count to a spacing in twips. "11" gives 1000, so lines at 5000, 6000 … 16000 make
// 12 lines; "15" gives 750 and 15 lines; anything else, 22 included, gives 500 and 23 lines.
int Condolencias::passoLinhas(const QString &nlinhas)
{
    bool ok = false;
    const int n = nlinhas.trimmed().toInt(&ok);
    if (ok && n == 11)
        return 1000;
    if (ok && n == 15)
        return 750;
    return 500;
}

// Works on a clone, so the caller's document keeps its own margin and page size. Example: the 7306
// x 14797 twip text area becomes about 487 x 986 dots and is scaled by the rectangle's size over
// that; the clip keeps anything past the first page off the sheet.
void Condolencias::desenharPrimeiraPagina(const QTextDocument &texto, double largura, double altura, QPainter &painter,
                                          const QRectF &rect)
{
    // Laid out at 96 dots per inch: the page in those dots, then scaled into the rectangle.
    std::unique_ptr<QTextDocument> copia(texto.clone());
    const QSizeF pagina(largura / 1440.0 * 96.0, altura / 1440.0 * 96.0);
    copia->setDocumentMargin(0);
    copia->setPageSize(pagina);
    painter.save();
    painter.translate(rect.topLeft());
    painter.scale(rect.width() / pagina.width(), rect.height() / pagina.height());
    const QRectF primeira(QPointF(0, 0), pagina);
    painter.setClipRect(primeira);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = primeira;
    copia->documentLayout()->draw(&painter, ctx);
    painter.restore();
}

void Condolencias::imprimir(PrinterPage &p, const Folhas &f)
{
    // The text area is the page less the margins: 7306 x 14797 twips.
    const double largura = LarguraPagina - MargemEsquerda - MargemDireita;
    const double altura = AlturaPagina - MargemTopo - MargemFundo;
    const int passo = passoLinhas(f.linhas);
    for (int j = 1; j <= f.copias; ++j) {
        // These are reset at the start of every sheet, because the previous sheet may have left
        // bold on and another colour set.
        p.setFillStyle(1);
        p.setFontName(QStringLiteral("Arial"));
        p.setFontSize(9);
        p.setFontBold(false);
        p.setForeColor(QBColor(0));
        p.Print(); // starts the sheet
        p.setFontTransparent(true);
        p.PaintPicture(f.banda, 0, 0, 11490, 5305);
        p.PaintPicture(f.foto, 660, 660, 2300, 2300);
        if (f.imprimirNome) {
            // White first, then black a little lower and to the right: a light edge shows.
            p.setFontBold(true);
            p.setCurrentX(400);
            p.setCurrentY(3400);
            p.setForeColor(QBColor(15));
            p.Print({f.nomeFuneraria});
            p.setCurrentX(415);
            p.setCurrentY(3415);
            p.setForeColor(QBColor(0));
            p.Print({f.nomeFuneraria});
        }
        if (f.imprimirPaginacao) {
            p.setCurrentX(5200);
            p.setCurrentY(4775);
            p.setFontBold(true);
            p.setForeColor(QBColor(0));
            p.Print({QStringLiteral("Página %1 de %2").arg(j).arg(f.copiasTexto)});
        }
        p.Print();
        if (f.texto) {
            const QTextDocument *texto = f.texto;
            // The lambda holds a pointer to f's document, which stays valid while imprimir runs.
            p.desenhar(QRectF(MargemEsquerda, MargemTopo, largura, altura),
                       [texto, largura, altura](QPainter &painter, const QRectF &rect) {
                           desenharPrimeiraPagina(*texto, largura, altura, painter, rect);
                       });
        }
        p.setDrawWidth(3);
        // The lines run across the page's full width, as given by PrinterPage::Width.
        for (int y = 5000; y <= 16000; y += passo)
            p.Line(PrinterPage::ComInicio, 0, y, p.Width(), y);
        p.Line(PrinterPage::ComInicio | PrinterPage::ComCor, 5800, 5000, 5800, 16000, QBColor(0));
        // Every sheet, the last included, ends with NewPage before EndDoc closes the job.
        p.NewPage();
    }
    p.EndDoc();
}
