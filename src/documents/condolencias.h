#pragma once
// The condolence book's logic, without the window: the three page models and their pictures,
// condol.ini (the path of the chosen condolence text) and the printed sheet.
//
// A sheet (A4, twips from the paper's top-left corner): the model's band stretched to
// 11490 x 5305 at 0,0; the photo stretched to 2300 x 2300 at 660,660; optionally the agency's
// name in Arial 9 bold, white at 400,3400 then black at 415,3415; optionally "Página j de N"
// at 5200,4775; the condolence text's first page within the margins 3700 left, 900 right and
// 600 top; ruled lines across the page from y 5000 to 16000, every 1000 (11 lines chosen),
// 750 (15) or 500 (any other); a divider at x 5800 from 5000 to 16000.

#include <QImage>
#include <QString>
#include <optional>

class PrinterPage;
class QTextDocument;

struct ModeloCondolencias {
    QString legenda;  // the entry of the list `Modelo`
    QString ecra;     // the band shown on screen
    QString impresso; // the band printed
};

namespace Condolencias {
inline const QString FicheiroIni = QStringLiteral("condol.ini");

const QList<ModeloCondolencias> &modelos();

// The one line of condol.ini: blanks around dropped, the rest kept whole (commas included);
// a value in double quotes loses them. A missing or empty file reads as "".
QString lerIni(const QString &pastaDados);
// Writes the line in Windows-1252 ended by CR LF, replacing the file (found whatever its letter
// case); false with the reason, also for a name the code page cannot hold (nothing is written).
bool gravarIni(const QString &pastaDados, const QString &caminho, QString *erro = nullptr);

// The number of sheets typed: a whole number of 0 or more; none for anything else.
std::optional<int> numeroCopias(const QString &texto);
// The distance between ruled lines for the text of `Nlinhas`.
int passoLinhas(const QString &nlinhas);

struct Folhas {
    QImage banda;            // the model's printed picture
    QImage foto;             // may be null: nothing is drawn there
    const QTextDocument *texto = nullptr;
    QString nomeFuneraria;   // printed as held (40 characters)
    bool imprimirNome = false;
    bool imprimirPaginacao = false;
    int copias = 1;
    QString copiasTexto;     // the counter repeats what was typed
    QString linhas;          // the text of `Nlinhas`
};

// Prints the sheets as one job and ends it. Throws PrinterError.
void imprimir(PrinterPage &p, const Folhas &f);

// Draws the first page of a text, laid out on a page `largura` twips wide and `altura` high,
// into a painter's rectangle.
void desenharPrimeiraPagina(const QTextDocument &texto, double largura, double altura, class QPainter &painter,
                            const class QRectF &rect);
}
