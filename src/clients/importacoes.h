#pragma once
// The parish and municipal-council imports: the fixed-column files `ender_jf.txt` (kind "02")
// and `ender_cm.txt` (kind "03") of the program folder, in Windows-1252, one entry per line.
// Each line adds or updates the entry of its kind with the line's code; the other fields of an
// existing entry keep their values and nothing is deleted. The whole file is one transaction:
// a failure leaves the address book as it was and names the line. A file that is not such text
// (UTF-16, a byte Windows-1252 leaves undefined, a short line, a code that is not all digits, a
// council file given to the parish import) is refused before anything is written, naming the
// first bad line and why; a valid UTF-8 file is read as UTF-8 (its byte-order mark dropped), and
// old Mac line ends (CR alone) end lines as CR LF does.

#include <QString>
#include <functional>

class Database;

enum class Importacao { Freguesias, Concelhos };

namespace Importacoes {
QString ficheiro(Importacao tipo); // "ender_jf.txt", "ender_cm.txt"
int tipo(Importacao tipo);         // 2, 3

// One line's fields, read from their columns unchanged; columns beyond the end of the line are
// empty. The postal text is the four-digit group, one blank, the three-digit group, one blank, the rest.
struct LinhaImportada {
    QString codigo;
    QString nome;
    QString morada;
    QString localidade;
    QString cpostal;
    bool operator==(const LinhaImportada &) const = default;
};
LinhaImportada lerLinha(Importacao tipo, const QString &linha);

struct Resultado {
    enum class Estado { Feito, SemFicheiro, Recusado, Falhou };
    Estado estado = Estado::Feito;
    int entradas = 0;   // entries written (blank lines are not entries)
    int linhas = 0;     // lines read, blank ones included
    int linhaErro = 0;  // 1-based line of the failure
    int numeroErro = 0; // the database's error number of the failure
    QString erro;       // the failure in words
    bool utf8 = false;  // the file was read as UTF-8
    bool ok() const { return estado == Estado::Feito; }
};

// Imports `caminho` into the address book. `progresso` hears the number of each line read.
Resultado importar(Database &bd, Importacao tipo, const QString &caminho,
                   const std::function<void(int)> &progresso = {});
}
