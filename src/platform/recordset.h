#pragma once
// Cursors over a query, as the windows have always used them: a snapshot (read-only) or a
// dynaset (updatable with optimistic locking), current row, BOF/EOF, moves, FindFirst/FindNext,
// AddNew/Edit/Update/Delete. A cursor over one table holds only the row ids of its query, in
// order, and reads a row when it becomes current, so a cursor over 100,000 processes never
// copies them; other queries (joins, groups) are read whole, which is what they are small for.
// Membership and order are fixed when the cursor opens: rows another workstation adds are seen
// at the next open.

#include "platform/database.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// A structured find criterion: field, comparison, value, combined with && and ||.
class Criterio {
public:
    enum class Op { Igual, Diferente, Menor, MenorIgual, Maior, MaiorIgual, Como, Nulo, NaoNulo };
    Criterio(const QString &campo, Op op, const QVariant &valor = {});
    static Criterio igual(const QString &campo, const QVariant &valor) { return {campo, Op::Igual, valor}; }
    static Criterio como(const QString &campo, const QString &padrao) { return {campo, Op::Como, padrao}; } // old wildcards
    Criterio operator&&(const Criterio &o) const;
    Criterio operator||(const Criterio &o) const;

    // SQL fragment with ? placeholders (values in order into `valores`); field names are
    // checked against the cursor's columns (3265 when missing) and quoted.
    QString sql(const QStringList &colunas, QVariantList &valores) const;
    // The same test on a row already read (cursors read whole).
    bool avaliar(const QStringList &colunas, const QVariantList &linha) const;

private:
    Criterio() = default;
    enum class No { Folha, E, Ou };
    No m_no = No::Folha;
    QString m_campo;
    Op m_op = Op::Igual;
    QVariant m_valor;
    std::vector<Criterio> m_filhos;
};

class Recordset {
public:
    enum class Tipo { Snapshot, Dynaset };
    // Opens a cursor; throws DbError (the database's numbers).
    static std::unique_ptr<Recordset> open(Database &db, const QString &sql, Tipo tipo = Tipo::Snapshot,
                                           const QVariantList &valores = {});
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    void close();
    bool isOpen() const { return m_db != nullptr; }
    Tipo tipo() const { return m_tipo; }
    const QString &sql() const { return m_sql; }
    bool lidoPorInteiro() const { return m_tabela.isEmpty(); } // grouped or joined queries

    // Position. BOF and EOF are both true on an empty cursor.
    bool bof() const;
    bool eof() const;
    int recordCount() const;       // counted when asked
    int absolutePosition() const;  // 0-based; -1 before the first or after the last
    void moveFirst();
    void moveLast();
    // After the last row (EOF) without reading it: the next movePrevious reads it. An empty
    // cursor stays as it is.
    void moveAfterLast();
    void moveNext();
    void movePrevious();
    void move(int posicao);        // absolute, 0-based
    bool findFirst(const Criterio &c); // true when found; otherwise NoMatch and the position stays
    bool findNext(const Criterio &c);
    bool findLast(const Criterio &c);
    bool findPrevious(const Criterio &c);
    bool noMatch() const { return m_noMatch; }
    qint64 bookmark() const;       // the current row's id
    bool moveToBookmark(qint64 id);
    qint64 lastModified() const { return m_lastModified; }

    // Fields of the current row, by name without regard to case (a missing field is 3265).
    const QStringList &fieldNames() const { return m_colunas; }
    bool hasField(const QString &nome) const;
    QVariant value(const QString &nome) const;
    QVariant value(int indice) const;
    QString text(const QString &nome) const; // Null as the empty text
    QVariant operator[](const QString &nome) const { return value(nome); }

    // Writing (dynaset only; a snapshot refuses with 3027).
    void addNew();
    void edit();
    void setValue(const QString &nome, const QVariant &valor);
    void update();       // writes; refuses with 3197 when the row changed since it was read
    void cancelUpdate();
    void remove();       // Delete of the current row
    bool editing() const { return m_modo != Modo::Nenhum; }

private:
    Recordset(Database &db, const QString &sql, Tipo tipo);
    friend class Database;
    struct Termo {
        QString coluna;  // as written in the query
        QString colacao; // " COLLATE X" when the query names one
        bool desc = false;
    };
    enum class Sentido { Frente, Tras };
    enum class Modo { Nenhum, Novo, Editar };

    void invalidar();
    void abrir(const QVariantList &valores);
    bool analisarOrdem(const QString &ordem);
    bool lerVizinho(Sentido s, bool desdeActual, const Criterio *c);
    void assentar(Statement &st);
    QString membro() const;
    QVariantList valoresMembro() const;
    int contar(const QString &extra, const QVariantList &valoresExtra) const;
    void exigirLinha() const;
    void exigirAberto() const;
    void exigirEscrita() const;
    int indiceCampo(const QString &nome) const;
    void lerLinhaActual(QVariantList &linha) const;
    void posicionarInteira(int pos);
    bool procurarInteira(const Criterio &c, int desde, int passo);
    Statement &consulta(const QString &sql) const;
    QString condicaoApos(size_t i, bool asc, QVariantList &valores) const;
    QString ordemSql(Sentido s) const;

    Database *m_db = nullptr;
    QString m_sql;
    Tipo m_tipo;
    QStringList m_colunas;
    QHash<QString, int> m_indicePorNome; // case-folded name -> column

    // One-table cursors: the current row is found again by its sort key, so nothing but the
    // current row is held, and no read lock is kept between calls.
    QString m_tabela;                    // empty when the query is read whole
    QString m_listaSelect;
    QString m_where;                     // the query's own condition, "" when none
    QVariantList m_valores;              // its bound values
    std::vector<Termo> m_ordem;          // ORDER BY terms, then rowid
    qint64 m_tecto = 0;                  // rows added after opening are not members...
    std::vector<qint64> m_proprios;      // ...except those this cursor added
    enum class Lugar { Antes, Linha, Depois } m_lugar = Lugar::Antes;
    bool m_vazio = true;
    QVariantList m_chave;                // current row's sort key values, rowid last
    QVariantList m_linha;                // current row's values
    bool m_actualApagada = false;

    // Cursors read whole.
    std::vector<QVariantList> m_linhas;
    int m_pos = -1;

    mutable std::map<QString, Statement> m_consultas; // prepared once per cursor
    bool m_noMatch = false;
    qint64 m_lastModified = 0;
    Modo m_modo = Modo::Nenhum;
    QVariantList m_buffer;
    std::vector<bool> m_alterado;
    QVariantList m_original;             // the row as read when Edit began
};

// The four record-navigation buttons of the windows: 1 first, 2 previous (staying on the first),
// 3 next (staying on the last), 4 last. The caller has checked the cursor holds a row; any other
// button does nothing and answers false.
bool MoveNavegacao(Recordset &rs, int botao);
