#pragma once
// The list the lookup-table editor works on, without its window: the entries with their marks,
// the pending deletions, the unsaved flag, and the save that writes them to `Tabelas`.
// Nothing reaches the table until gravar(); a save is one transaction, and the marks change only
// once it has been committed, so a refused save leaves the list exactly as the operator left it.

#include "core/listastabelas.h"

#include <QHash>
#include <QList>
#include <QString>

class Database;
class Recordset;

// The five lists the editor keeps (1 to 5), their kinds and names.
namespace ListaEditavel {
constexpr int Primeira = 1;
constexpr int Ultima = 5;
inline bool valida(int lista) { return lista >= Primeira && lista <= Ultima; }
inline int tipo(int lista) { return 30 + lista; }
// "Causas de Morte", "Locais de Cerimónia", ...; empty outside 1-5.
QString nome(int lista);
}

// One entry of the list. The mark: positive, an unchanged row (its Item); 0, a new entry;
// negative, a row whose text was changed (its Item without the sign).
struct EntradaTabela {
    QString texto;
    qint64 marca = 0;
    bool operator==(const EntradaTabela &) const = default;
};

// A row deleted in the window and not yet deleted from the table.
struct EliminacaoPendente {
    QString texto;
    qint64 item = 0;
    bool operator==(const EliminacaoPendente &) const = default;
};

class EdicaoTabela {
public:
    explicit EdicaoTabela(int tipo = 0) : m_tipo(tipo) {}

    int tipo() const { return m_tipo; }
    const QList<EntradaTabela> &entradas() const { return m_entradas; }
    const QList<EliminacaoPendente> &eliminacoes() const { return m_eliminacoes; }
    bool porGravar() const { return m_porGravar; }

    // Starts over from these rows (each with its Item as its mark): no pending deletion, nothing
    // unsaved.
    void carregar(const QList<ItemTabela> &itens);
    // The same from the cursor: every row whose Tipo is the kind, in the cursor's order.
    void carregar(Recordset &cursor);

    // The last entry equal to the text without regard to letter case, skipping `excepto`;
    // -1 when none.
    int procura(const QString &texto, int excepto = -1) const;

    // Result of adding or changing: refused (a duplicate; the entry to choose is the existing
    // one) or done (the entry to choose is the one written).
    struct Escolha {
        bool aceite = false;
        int indice = -1;
    };
    // Appends a new entry unless one of the same text (in any letter case) is there.
    Escolha adicionar(const QString &texto);
    // Moves the entry to the end with the new text, its mark made negative (a new one stays 0).
    // Refused when another entry has that text; a change of letter case of the same entry is not.
    Escolha alterar(int indice, const QString &texto);
    // Removes the entry, keeping a stored row as a pending deletion. Returns the entry to choose
    // next (the one that took its place, or the new last), -1 when the list is empty.
    int eliminar(int indice);

    // What a save wrote.
    struct Gravacao {
        int eliminadas = 0;
        int alteradas = 0;
        int adicionadas = 0;
        int ausentes = 0; // deletions and changes of rows another workstation deleted meanwhile
    };
    // Writes through `cursor` (an updatable cursor over Tabelas on `bd`), in one transaction:
    // the pending deletions in order, then the entries in list order (changed rows get their
    // text, new entries become rows of the kind). A row whose stored text another workstation
    // changed since it was loaded stops the save with DbError 3197, nothing written. A row deleted
    // meanwhile by another workstation
    // is skipped: its deletion is done already, and a changed entry of it leaves the list rather
    // than writing another row in its place. Only after the commit do the marks take the Items,
    // the pending deletions go and the unsaved flag clears. Throws DbError, everything unchanged.
    Gravacao gravar(Database &bd, Recordset &cursor);

private:
    int m_tipo;
    QList<EntradaTabela> m_entradas;
    QList<EliminacaoPendente> m_eliminacoes;
    bool m_porGravar = false;
    QHash<qint64, QString> m_lidos; // the stored text of each row as loaded or last saved
};
