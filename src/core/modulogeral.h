#pragma once
// Small routines every window calls for its input fields, pick lists, grids and texts.
// They keep no state; each works on the control or text it is given.

#include <QColor>
#include <QString>

class QComboBox;
class QKeyEvent;
class QTableView;
class QTableWidget;
class QWidget;

// The hourglass (the wait cursor) for as long as it lives, whatever way the work ends.
class Ampulheta {
public:
    Ampulheta();
    ~Ampulheta();
    Ampulheta(const Ampulheta &) = delete;
    Ampulheta &operator=(const Ampulheta &) = delete;
};

// Back colour 49344 (red 192, green 192, blue 0) of a field that has the focus.
inline const QColor CorFocoEntrada{192, 192, 0};

// A field that gets the focus: the focus colour and its whole text selected. Works on line
// edits, combo boxes (a list-only one only takes the colour), text edits and spin/date boxes.
void CorEntrada(QWidget *campo);
// A field that loses the focus turns white.
void CorSaida(QWidget *campo);

// Key filter of amount fields: Backspace (8), space, ",", "-" and the digits keep their code;
// any other code becomes 0 in `codigo` and in the result, with a beep.
int TeclaNumerica(int &codigo);
// The same for a key press; true when the key may go through. Keys that type no printable
// character (arrows, Delete, Tab, Enter, Escape) and Ctrl/Alt shortcuts always go through.
bool TeclaNumerica(const QKeyEvent *tecla);

// The text without blanks at both ends, reduced to the characters whose Windows-1252 code is
// 32, 33, 35-38, 40-93, 97-125 or 160-255, and trimmed again. A character the code page cannot
// hold counts as "?" and stays.
QString FiltraTexto(const QString &texto);
// What an operator typed into a search box as an old-wildcard pattern: "*text*", unless the text
// starts or ends with "*" itself; trailing blanks are dropped, as the searches compare the stored
// values without theirs (the program stores some texts with one).
QString PadraoProcura(const QString &texto);
// The same on the text of a field; the field itself is not changed.
QString FiltraTexto(const QWidget *campo);

// The first "," of the text becomes "." ("1,5,0" -> "1.5,0").
QString VirgulaPonto(const QString &texto);
// The same on a field's text, written back in every case.
void VirgulaPonto(QWidget *campo);

// Selects the first entry whose item number (its itemData) equals `item`; none matching
// leaves the list without a selection.
void SeleccionaItemData(QComboBox *lista, qint64 item);

// Piece `peca` (1 to 6) of a "|"-separated text. Piece 6 is everything after the fifth "|".
// A piece that is not there, a blank text or a number outside 1-6 give the empty text.
QString Separa(const QString &texto, int peca);

// The name of a district or island from its two-character code; the empty text otherwise.
QString NomeDistrito(const QString &codigo);

// Whether the file exists and can be opened for reading.
bool ExisteFicheiro(const QString &caminho);
// The text after the last "\" or "/" of the path ("" when it ends in one).
QString NomeFicheiro(const QString &caminho);

// Shades the data rows 1, 3, 5, ... counted from 1 below the header (the table's rows 0, 2,
// 4, ...) in every column with the colour given. The current cell is left where it was.
void SombreiaGrelha(QTableWidget *grelha, int vermelho, int verde, int azul);

// Sorts the data rows on a column's text, ascending, case-sensitively as plain text (numbers
// and dates as characters), and marks the column with a "▼" in its header: one marker per
// window, named "txt_txt_txt", replacing any earlier one. `coluna` is a column of the table
// (0-based), which becomes current; any other value sorts on the current column.
void OrdenaGrelha(QTableWidget *grelha, int coluna);
// The sort marker of OrdenaGrelha over the head of column `coluna` of a grid (any earlier one
// in its window removed), for grids that sort their rows themselves.
void MarcaColunaOrdenada(QTableView *grelha, int coluna);

// The printer chosen for the last job stays the current printer: nothing to restore.
void RepoeImpressora(const QString &impressora);

// The help message on the range filters of the record-card list and the publishing windows.
void AjudaFiltroPesquisa();
