#pragma once
// The outside of a memorial card, printed straight on the program's printer: the agency's
// background picture with the agency's name lettered on it (white, then black 15 twips lower
// and to the right), in three layouts:
//   A5   two cards on a sheet, as the printer is set, one print job per copy;
//   A6   one card, portrait, one print job per copy;
//   PVC  one card, landscape, one job with one page per copy (the picture only).
// The cards' insides are templates the shortcut panel opens in the word processor.

#include <QImage>
#include <QString>
#include <functional>
#include <optional>

class PrinterPage;

enum class FormatoPagela { A5, A6, PVC };

namespace Pagelas {

// The copies the answer to "Número de cópias:" asks for: none for an empty answer or a cancel;
// one for an answer that is no number; a number rounded to the nearest whole one (halves to the
// even one). Numbers above 32767 are failure 6 (ErroCopias).
struct ErroCopias {
    int numero;
};
std::optional<int> copiasPedidas(const std::optional<QString> &resposta);
// A number of copies typed: rounded to the nearest whole number (halves to the even one); none
// when the text is no number; ErroCopias 6 beyond a 16-bit number.
std::optional<int> numeroCopias(const QString &texto);

// The layout's copies on the page; no output at all for no copies (no blank card wasted).
void imprimirExterior(PrinterPage &p, FormatoPagela formato, int copias, const QImage &fundo, const QString &nomeFuneraria);

// Asks for the copies (default: the settings' CópiasPagela) and prints the outside on the
// program's printer with the settings' background and the agency's name. Throws PrinterError
// or ErroCopias; the panel reports them.
void ImprimeExteriorPagela(FormatoPagela formato);

// The page the cards print on, not owned; by default (or nullptr) a page of the program's
// default printer. The calendar cards print on it too.
using Impressora = std::function<PrinterPage *()>;
void setImpressora(Impressora i);
// Runs the printout on that page.
void comImpressora(const std::function<void(PrinterPage &)> &impressao);

} // namespace Pagelas
