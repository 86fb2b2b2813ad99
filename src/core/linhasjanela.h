#pragma once
// The list of a selection grid (the record-card list, the publishing grids) held as a window of
// rows: the selection's rowids in the list's order (8 bytes a row) and one mark a row; the rows
// the operator inserts kept beside, whole; the cells of the rows on screen read by rowid a block
// at a time, a few blocks kept. So the grid's memory and the time to its first rows follow what
// is shown, not the size of the archive. A process another workstation deleted since the list
// was made shows an empty row (its mark still its own).
//
// A row is marked by "S" in the mark column; a listed row not yet marked reads the grid's own
// blank (" " or ""), and a mark taken off reads "".

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <list>
#include <vector>

class Database;
class Statement;

// A selection of a table's rows for a grid: a range of one column, a period and an order, as
// the grid's query gives them. Its rowids in order come from one of two ways that list the same
// rows in the same order: the query itself, which a period of a few rows answers at once through
// the period's index; or, for a period that takes in much of the table, the indexes alone (the
// rows of the period and of the range marked, then the order's index walked), so that the
// rows themselves, long records, are never read.
struct SelecaoOrdenada {
    QString tabela;            // "Defuntos"
    QString sql;               // "SELECT rowid FROM <tabela> WHERE ... ORDER BY ..."
    QVariantList valores;
    QString colunaFaixa;       // the range: "<colunaFaixa> BETWEEN ? AND ?"
    QVariant de, ate;
    // The period: a row is in it when one of these columns lies between its two values
    // (valoresPeriodo holds two a column); no column, no period.
    QStringList colunasPeriodo;
    QVariantList valoresPeriodo;
    QString ordem;             // the one column of the order when its index can give it, else empty
    bool descendente = false;

    // The range of the record-card list's and the publishing windows' filters: the column of
    // their sort option (2 the name, 3 the cemetery, the code otherwise).
    static QString colunaFaixaDe(int ordenacao);
    // The processes of such a window's query, whose first two values are that range.
    static SelecaoOrdenada processos(const QString &sql, const QVariantList &valores, int ordenacao);

    enum class Caminho { Escolhido, Consulta, Indices };
    // Throws DbError.
    std::vector<qint64> rowids(Database &bd, Caminho caminho = Caminho::Escolhido) const;
    // Whether the indexes alone can answer it (every column compared or ordered has an index).
    bool porIndices(Database &bd) const;
};

class LinhasJanela {
public:
    enum class Marca : std::uint8_t { Branco, Marcada, Vazia };

    // Hands `f` the cells of the table's rows with these rowids (ascending when a whole column is
    // asked for), all columns (coluna -1) or only the text of column `coluna` (a list of one), in
    // any order. A rowid never handed over is a row deleted since. Throws DbError.
    using Entrega = std::function<void(qint64 rowid, const QStringList &celulas)>;
    using Leitor = std::function<void(const std::vector<qint64> &rowids, int coluna, const Entrega &f)>;

    // `colunaMarca` holds the mark; `brancoMarca` is what an unmarked new row shows there.
    LinhasJanela(int colunas, int colunaMarca, QString brancoMarca);

    // A new list: these rowids in this order, each with `marca`; the inserted rows go. Its first
    // block is read at once; when that fails (DbError) the list stays as it was.
    void repor(std::vector<qint64> rowids, Marca marca, Leitor leitor);
    // A row given whole, after the last one; its number among the inserted rows (from 0).
    int inserir(QStringList celulas);

    int linhas() const { return int(m_ordem.size()); }
    int marcadas() const { return m_marcadas; }
    int colunas() const { return m_colunas; }
    // The number of an inserted row among the inserted ones, or -1 for a row of the selection.
    int inserida(int i) const;

    bool marcada(int i) const;
    // A click on row `i`: marks or unmarks it; false (nothing done) outside the list.
    bool alternar(int i);
    void marcarTodas();
    void limparMarcas();

    // The cells of row `i`, its mark included; empty outside the list. Throws DbError.
    QStringList celulas(int i) const;
    // Rows from `desde` on, in list order, a block at a time; `f` returns false to stop.
    // Only marked rows when `soMarcadas`. Throws DbError.
    void percorrer(const std::function<bool(int i, const QStringList &celulas)> &f, bool soMarcadas = false) const;

    // Sorted by the text column `coluna` shows, ascending, letter case counting, rows of equal
    // text keeping their order; marks move with their rows. Reads that column alone for every
    // row. Throws DbError (the list then stays as it was).
    void ordenar(int coluna);

    // Rows read per block, and blocks kept.
    static constexpr int Bloco = 100;
    static constexpr int BlocosGuardados = 12;

    // Reads, a few hundred rowids a statement, "SELECT rowid, <campos> FROM <tabela> WHERE rowid
    // IN (...)" and hands each row to `f` (column 0 the rowid, then the fields). Throws DbError.
    static void lerPorRowid(Database &bd, const QString &tabela, const QString &campos,
                            const std::vector<qint64> &rowids, const std::function<void(Statement &)> &f);
    // The value of one field for these rowids (ascending): for a good part of the table from the
    // field's own index when it has one (the index is read whole, the rows never), else by rowid.
    // Throws DbError.
    static void lerCampo(Database &bd, const QString &tabela, const QString &campo, const std::vector<qint64> &rowids,
                         const std::function<void(qint64 rowid, const QVariant &valor)> &f);
    // The database the grid keeps reading: the shared process database as the program holds it
    // at each read (it is reopened by the save cycle), any other as it was given. It throws
    // DbError while that database is closed or inside another statement's long read (the grid
    // shows nothing for that moment and reads again after).
    static std::function<Database &()> fonte(Database &bd);

private:
    QString textoMarca(Marca m) const;
    const std::vector<QStringList> &bloco(int b) const;
    void esquecerBlocos();

    int m_colunas;
    int m_colunaMarca;
    QString m_branco;
    std::vector<qint64> m_ordem;  // a rowid (> 0), or -(n + 1) for inserted row n
    std::vector<Marca> m_marcas;
    std::vector<QStringList> m_inseridas;
    int m_marcadas = 0;
    Leitor m_leitor;
    // Cells of the selection's rows by block of positions, the mark column aside; newest first.
    mutable QHash<int, std::vector<QStringList>> m_blocos;
    mutable std::list<int> m_usados;
};
