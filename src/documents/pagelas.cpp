/*
 * Prints the outside of memorial cards on a PrinterPage. The page comes from a replaceable
 * provider, or from the default printer when there is no provider or it gives none. The typed
 * number of copies is parsed and rounded, then checked against a 16-bit range. For each layout,
 * imprimirExterior places the background picture and the name lettered over it, and decides where
 * print jobs begin and end.
 */
#include "documents/pagelas.h"

#include "core/definicoes.h"
#include "core/programa.h"
#include "platform/dialogs.h"
#include "platform/printerpage.h"

#include <QRegularExpression>
#include <cmath>

namespace Pagelas {

namespace {

Impressora &impressora()
{
    // This starts as an empty function, so comImpressora falls back to a page of its own until
    // setImpressora is called.
    static Impressora i;
    return i;
}

// The agency's name, white and then black a little lower and to the right: a white edge on
// the picture.
void letrar(PrinterPage &p, double x, double y, const QString &nome)
{
    p.setForeColor(RGB(255, 255, 255));
    p.setCurrentX(x);
    p.setCurrentY(y);
    p.Print({nome});
    p.setForeColor(0);
    p.setCurrentX(x + 15);
    p.setCurrentY(y + 15);
    p.Print({nome});
}

} // namespace

std::optional<int> numeroCopias(const QString &texto)
{
    // Accepts an optional sign, digits with an optional decimal part marked by "." or ",", or a
    // leading decimal such as ",5". Spaces around it are allowed.
    static const QRegularExpression numero(QStringLiteral(R"(^\s*[-+]?(\d+([.,]\d*)?|[.,]\d+)\s*$)"));
    if (!numero.match(texto).hasMatch())
        return std::nullopt;
    QString t = texto.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const double v = std::nearbyint(t.toDouble());
    // The range check comes before the cast to int. "40000" throws ErroCopias 6 instead of being
    // narrowed.
    if (v > 32767 || v < -32768)
        throw ErroCopias{6};
    return int(v);
}

std::optional<int> copiasPedidas(const std::optional<QString> &resposta)
{
    // Both a cancel (no answer) and an empty answer mean nothing is printed. Text that is no
    // number prints one copy.
    if (!resposta || resposta->isEmpty())
        return std::nullopt;
    return numeroCopias(*resposta).value_or(1);
}

void imprimirExterior(PrinterPage &p, FormatoPagela formato, int copias, const QImage &fundo, const QString &nome)
{
    // Zero or negative copies return before anything is printed, so no job is started.
    if (copias <= 0)
        return;
    switch (formato) {
    case FormatoPagela::A5:
        for (int i = 0; i < copias; ++i) {
            // The picture fills the top half, 8035 twips tall. The second card starts at 8450, and
            // each copy is closed as its own job with EndDoc.
            p.PaintPicture(fundo, 0, 0, p.Width(), 8035);
            p.setFontName(QStringLiteral("Arial"));
            p.setFontSize(10);
            p.setFontBold(true);
            letrar(p, 800, 7300, nome);
            p.PaintPicture(fundo, 0, 8450, p.Width(), 8035);
            letrar(p, 800, 15700, nome);
            p.EndDoc();
        }
        break;
    case FormatoPagela::A6:
        p.setOrientation(PrinterPage::Retrato);
        for (int i = 0; i < copias; ++i) {
            p.PaintPicture(fundo, 150, 230, 7600, 5800);
            p.setFontName(QStringLiteral("Arial"));
            p.setFontSize(8);
            p.setFontBold(true);
            letrar(p, 410, 5500, nome);
            p.EndDoc();
        }
        break;
    case FormatoPagela::PVC:
        p.setOrientation(PrinterPage::Paisagem);
        p.setFontName(QStringLiteral("Arial"));
        p.setFontSize(10);
        // Printing a space starts the first page, so NewPage is called only between copies. A
        // single EndDoc then closes the whole job.
        p.Print({QStringLiteral(" ")}); // starts the first page
        for (int i = 0; i < copias; ++i) {
            if (i > 0)
                p.NewPage();
            p.PaintPicture(fundo, -100, 0, 5000, 3200);
        }
        p.EndDoc();
        break;
    }
}

void ImprimeExteriorPagela(FormatoPagela formato)
{
    // numeroCopias may throw ErroCopias from here, before any printer page is made.
    const auto copias = copiasPedidas(dialogs().pedirTexto(QStringLiteral("Número de cópias:"), QStringLiteral("Impressão de cópias"),
                                                           QString::number(dadosConfig().CópiasPagela)));
    if (!copias)
        return;
    const QImage fundo = definicoes().imagem(u"Image4");
    comImpressora([&](PrinterPage &p) { imprimirExterior(p, formato, *copias, fundo, programa().NomeFunerária); });
}

void setImpressora(Impressora i) { impressora() = std::move(i); }

void comImpressora(const std::function<void(PrinterPage &)> &impressao)
{
    // When no provider is set, or it returns nullptr, a page for the default printer is created.
    // propria owns it and deletes it once the printout has run.
    PrinterPage *p = impressora() ? impressora()() : nullptr;
    std::unique_ptr<PrinterPage> propria;
    if (!p) {
        propria = criarPrinterPage(impressoraPredefinida(), programa().PastaDados);
        p = propria.get();
    }
    impressao(*p);
}

} // namespace Pagelas
