#pragma once
// The record-card list without its window: the selection query (every value bound, on its own
// statement, so the shared cursors the process window stands on never move), the rows it lists,
// the marks and the two counters, the client rows the operator inserts, the sort by a column
// and the texts handed to the exports. The printouts read the rows in grid order.

#include "core/exportagrelha.h"
#include "core/linhasjanela.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <vector>

class Database;
class Recordset;

// The filters of the window's tabs and its sort option (1 "Código" to 6 "Sexo").
struct FiltrosFichas {
    QString codigoX = QStringLiteral("0");
    QString codigoY = QString(13, QLatin1Char('z'));
    QString nomeX = QStringLiteral(" ");
    QString nomeY = QString(40, QLatin1Char('z'));
    QString tipoX;
    QString tipoY = QString(45, QLatin1Char('z'));
    QDate dataX; // the period of death, both days whole
    QDate dataY;
    int ordenacao = 1;

    // The period of a new window: from the first day of the month of `hoje` to `hoje`.
    static FiltrosFichas predefinidos(const QDate &hoje);
};

struct ConsultaFichas {
    QString sql;
    QVariantList valores;
};
// The query of the filters: the range of the sort option's field (name for "Nome", cemetery for
// "Cemitério", code otherwise), the period, the option's order. It selects the rowids alone:
// the rows' cells are read a window at a time.
ConsultaFichas consultaFichas(const FiltrosFichas &f);
// The same selection with what lets the indexes alone answer a wide period.
SelecaoOrdenada selecaoFichas(const FiltrosFichas &f);

// Columns of the grid; column 9 is not shown: the locality, which the A4 labels print.
namespace ColunaFicha {
enum : int { Codigo = 0, Nome, Concelho, DataObito, Idade, Local, Cemiterio, Sel, Morada, Localidade, Total };
}

struct LinhaFicha {
    enum class Tipo { Processo, Cliente };
    Tipo tipo = Tipo::Processo;
    QStringList celulas; // ColunaFicha::Total texts
    bool marcada() const { return celulas.value(ColunaFicha::Sel) == QLatin1String("S"); }
    const QString &codigo() const { return celulas.at(ColunaFicha::Codigo); }
};

class GrelhaFichas {
public:
    static constexpr int ColunasVisiveis = 9;
    static const QStringList &titulos();   // the headers of columns 0 to 7, column 8 has none
    static const std::vector<int> &larguras(); // twips, columns 0 to 7

    GrelhaFichas();

    // Replaces the list by the processes of the filters; the marks and inserted clients go.
    // Holds their rowids only; the cells are read from `bdFuneraria` as rows are asked for.
    // Throws DbError; on a failure the list stays as it was.
    void visualizar(Database &bdFuneraria, const FiltrosFichas &f);

    // The client on which the client search left `cliente`, added after the last row, marked.
    // Its column 2 is the designation of its postal item (empty when no item has that number).
    void inserirCliente(const Recordset &cliente, Database &bdComum);
    // For the tests and the label runs: a row as given (ColunaFicha::Total texts or fewer).
    void acrescentar(LinhaFicha linha);

    // A click on data row `indice` (0-based): marks or unmarks it. Anything outside the list
    // does nothing; false then.
    bool alternar(int indice);
    void marcarTodas();
    void limparMarcas();
    // Rows sorted by the text of a column, ascending, letter case counting; marks move with them.
    // Throws DbError (the order then stays as it was).
    void ordenar(int coluna);

    int listadas() const { return m_lista.linhas(); }   // Nclientes
    int marcadas() const { return m_lista.marcadas(); } // Sclientes
    bool marcada(int i) const { return m_lista.marcada(i); }
    // Row `i` (0-based); a process deleted since the list was made reads empty. Throws DbError.
    LinhaFicha linha(int i) const;
    // The rows in grid order, read a window at a time (only the marked ones when `soMarcadas`);
    // `f` returns false to stop. Throws DbError.
    void percorrer(const std::function<bool(const LinhaFicha &)> &f, bool soMarcadas = false) const;

    // The header and every row, columns 0 to 8, as the exports take them. Throws DbError.
    TabelaTextos tabela() const;

    static QString idade(const QDate &nascimento, const QDate &obito); // "" when none

private:
    LinhasJanela m_lista;
    std::vector<LinhaFicha::Tipo> m_tipos; // of the inserted rows
};
