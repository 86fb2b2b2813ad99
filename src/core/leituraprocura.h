#pragma once
// A search dialog's query read a window at a time: the rows of one table whose text column
// matches an old-wildcard pattern, in the dialog's order, so that what a search costs grows with
// what the grid shows and not with the size of the file.
//
// A name search goes through the trigram index the file keeps beside the table ("<table>_Procura",
// kept by triggers; see data/indices): the pattern's plain runs of three or more letters find the
// candidate rows, which the old-wildcard LIKE then decides, so the rows are always those of the
// plain query. A pattern with no such run, a file made before the index, or a search of another
// column walks the table in the dialog's order instead, one window at a time. Every window is a
// query read to its end: nothing stays open between windows, so other workstations may write.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class Database;

class LeituraProcura {
public:
    struct Definicao {
        QString tabela;  // "Defuntos"
        QString indice;  // the trigram index of `tabela`'s "Nome", or empty
        QString coluna;  // the column searched
        QStringList ordem; // the columns of the order, the last one unique ("Nome", "Código")
    };
    struct Linha {
        QString codigo;
        QString nome;
    };

    // The index query for an old-wildcard pattern: each run of three or more plain characters
    // becomes a quoted piece, all of them required; empty when there is none. `exacto` when the
    // index alone gives the pattern's rows (a "*text*" pattern of plain letters).
    struct Plano {
        QString pedacos;
        bool exacto = false;
    };
    static Plano planear(const QString &padrao);

    // Rows the index may hand over whole, read and ordered at once (a bounded amount).
    static constexpr int LimiteLeituraUnica = 3000;

    LeituraProcura(Database &bd, Definicao definicao, QString padrao);

    // For a reading of every row: whatever the number of hits, the index's rows are read and
    // ordered at once (the walk would fetch each hit's whole row from the table).
    void setLeituraCompleta(bool completa) { m_completa = completa; }

    // The next rows, up to n; fewer at the end. Throws DbError (the rows read so far stay read).
    std::vector<Linha> proximas(int n);
    bool fim() const { return m_fim; }

    // The number of rows, when known without reading them: at the end, or from the index.
    // -1 while unknown; contarParte() then counts it a part at a time.
    qint64 total() const { return m_total; }
    // Counts up to `linhas` more rows of the table; true when the total is known. Throws DbError.
    bool contarParte(int linhas = 50000);
    qint64 contadosAteAgora() const { return m_contados; }

    // Whether the search used the index (for the benchmark and tests).
    bool usaIndice() const { return m_usaIndice; }

private:
    void comecar();
    QString consultaPasso() const;

    Database &m_bd;
    Definicao m_def;
    QString m_padrao;
    Plano m_plano;
    bool m_comecada = false;
    bool m_usaIndice = false;
    bool m_fim = false;
    qint64 m_total = -1;
    std::vector<Linha> m_todas; // a search read whole from the index
    bool m_lidaDoIndice = false;
    bool m_completa = false;
    size_t m_entregues = 0;
    QVariantList m_ultima;      // the order's values of the last row handed over
    qint64 m_lidas = 0;
    // counting a part at a time, by rowid
    qint64 m_contados = 0;
    qint64 m_proximoRowid = 0;
    QVariant m_ultimoValorContagem;
    bool m_contagemIniciada = false;
};

// The number of rows of `tabela`, from the counter the file keeps by triggers (table "Contagens",
// see data/indices), so that a save does not count the whole table; a file made before the
// counter is counted. Throws DbError.
qint64 ContaRegistos(Database &bd, const QString &tabela);
