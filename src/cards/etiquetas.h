#pragma once
// Address labels of the marked rows of the record-card list, one label per marked row in grid
// order: the A4 sheets four across (the three sheets of the listing-type list) and the
// two-column labels of 105 x 37 mm, which read the client's address.

#include "cards/grelhafichas.h"

#include <QString>
#include <optional>

class Database;
class PrinterPage;

// The items of the listing-type list, in order; 2 to 5 are label sheets.
const QStringList &tiposListagem();
inline constexpr int EtiquetaDuasColunas = 2;

// A four-across sheet: top of the first row on the first page and the distance between rows.
struct FolhaEtiquetas {
    int topo;
    int passo;
};
// Items 3 to 5; none for any other item.
std::optional<FolhaEtiquetas> folhaEtiquetas(int item);

// The four-across sheet of `item` (3 to 5); each page is a job of its own. False, printing
// nothing, for an item without a sheet.
bool EtiquetasFolhaA4(const GrelhaFichas &grelha, int item, PrinterPage &pagina);

// The two-column labels: each marked row's code is a client's code, whose address and
// locality are read from the client file. Each page is a job of its own; the last one is always
// ended. Rows whose code is no client's are skipped and returned, in grid order. Throws DbError.
QStringList EtiquetasDuasColunas(const GrelhaFichas &grelha, Database &bdComum, PrinterPage &pagina);
