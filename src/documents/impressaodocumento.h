#pragma once
// Printing a document on the printer page: every copy of a page is a sheet of its own, in the
// order page 1, page 1, page 2, page 2 (not collated), and, for a document opened from a
// document button, border frames about each sheet and a running copy mark near its foot.

#include <QString>
#include <optional>

class Paginador;
class PrinterPage;

struct MarcasImpressao {
    bool rebordo = false;   // border frames
    int rebordoConta = 0;   // how many
    int rebordoPasso = 0;   // spacing, in units of 15 twips
    bool contaPaginas = false; // the copy mark "Impressos N exemplares"
};

namespace ImpressaoDocumento {
// The marks of the settings as typed; a frame count or spacing that is no number is refused
// (with its message) before any job opens.
std::optional<MarcasImpressao> marcasDasDefinicoes(QString *erro);

// Prints pages primeira..ultima, each `copias` times, with the marks when given. Throws
// PrinterError when the page fails (the job is then discarded).
void imprimir(PrinterPage &pagina, Paginador &paginas, int primeira, int ultima, int copias,
              const std::optional<MarcasImpressao> &marcas);
}
