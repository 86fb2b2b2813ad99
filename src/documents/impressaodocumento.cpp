/*
 * Reads the border-frame and copy-mark settings into a MarcasImpressao, refusing a frame count or
 * spacing that is not a whole number, and prints a range of pages through the Paginador onto the
 * printer page. Each page is drawn once per copy, each copy on its own sheet, and the marks are
 * drawn over the finished page just before the sheet is closed. One counter runs across the whole
 * job, so the copy marks number every marked sheet in order. If anything throws, the job is killed
 * before the exception goes on.
 */
#include "documents/impressaodocumento.h"

#include "core/definicoes.h"
#include "documents/paginador.h"
#include "platform/printerpage.h"

#include <QPainter>
#include <QRegularExpression>

namespace {
std::optional<int> numero(const QString &texto)
{
    // Accepts only an optional minus sign and one to six digits, with spaces around them. The
    // six-digit limit keeps toInt within range; "12a" and an empty text give no number.
    static const QRegularExpression inteiro(QStringLiteral("^\\s*-?\\d{1,6}\\s*$"));
    if (!inteiro.match(texto).hasMatch())
        return std::nullopt;
    return texto.trimmed().toInt();
}

void desenharMarcas(PrinterPage &p, const MarcasImpressao &m, int &contador)
{
    if (m.rebordo) {
        int d = 0;
        for (int k = 1; k <= m.rebordoConta; ++k) {
            // Frame k is drawn d twips inside the frame before it. With rebordoPasso 2, each frame
            // is 30 twips further in than the last.
            p.Line(PrinterPage::ComInicio | PrinterPage::Caixa, d + 100, d + 120, p.Width() - d, p.Height() - d);
            d += m.rebordoPasso * 15;
        }
    }
    if (m.contaPaginas) {
        // The white filled box blanks the strip under the mark, so the page's own drawing does not
        // show through the text.
        p.Line(PrinterPage::ComInicio | PrinterPage::ComCor | PrinterPage::CaixaCheia, 4600, 15620, 6600, 15760,
               RGB(255, 255, 255));
        const double tamanho = p.FontSize();
        const CorRGB cor = p.ForeColor();
        p.setFontSize(6);
        p.setForeColor(0);
        const QString texto = QStringLiteral("Impressos %1 exemplares").arg(contador);
        // Centres the text in the 2000-twip box from 4600 to 6600. A text 800 twips wide starts at
        // 4600 + 600 = 5200.
        p.setCurrentX(4600 + (2000 - p.TextWidth(texto)) / 2);
        p.setCurrentY(15620);
        p.Print({texto});
        // Font size and colour are put back as they were, so the page's settings are the same
        // after the mark.
        p.setFontSize(tamanho);
        p.setForeColor(cor);
        ++contador;
    }
}
}

std::optional<MarcasImpressao> ImpressaoDocumento::marcasDasDefinicoes(QString *erro)
{
    MarcasImpressao m;
    const Definicoes &d = definicoes();
    m.rebordo = d.marcado(u"Rebordo");
    m.contaPaginas = d.marcado(u"ContaPáginas");
    if (m.rebordo) {
        const QString conta = d.texto(u"RebordoConta");
        const QString passo = d.texto(u"RebordoPasso");
        const auto c = numero(conta);
        const auto s = numero(passo);
        if (!c || !s) {
            if (erro)
                *erro = QStringLiteral("Os rebordos da impressão não estão bem configurados: \"%1\" não é um número.")
                            .arg(!c ? conta : passo);
            return std::nullopt;
        }
        m.rebordoConta = *c;
        m.rebordoPasso = *s;
    }
    return m;
}

void ImpressaoDocumento::imprimir(PrinterPage &pagina, Paginador &paginas, int primeira, int ultima, int copias,
                                  const std::optional<MarcasImpressao> &marcas)
{
    const QSizeF papel = paginas.tamanhoPaginaTwips();
    // The orientation comes from the laid-out paper: a sheet wider than tall is landscape.
    pagina.setOrientation(papel.width() > papel.height() ? PrinterPage::Paisagem : PrinterPage::Retrato);
    // The counter starts at 1 once per job, not per page. With 2 pages and 3 copies, the marks
    // read 1 to 6.
    int contador = 1;
    try {
        for (int n = primeira; n <= ultima; ++n)
            for (int c = 1; c <= copias; ++c) {
                pagina.desenhar(QRectF(0, 0, pagina.Width(), pagina.Height()),
                                [&](QPainter &p, const QRectF &r) { paginas.desenharPagina(p, n, r, false); });
                if (marcas)
                    desenharMarcas(pagina, *marcas, contador);
                pagina.NewPage();
            }
        pagina.EndDoc();
    } catch (...) {
        // The half-made job is discarded, and the same exception is then rethrown to the caller.
        pagina.KillDoc();
        throw;
    }
}
