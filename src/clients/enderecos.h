#pragma once
// The address book `endereços` (funender.db): sixteen kinds of entities a funeral deals with,
// each entry addressed by its kind and code together. Here are the kinds, the entry's stored
// form and the reads and writes the address-book window and the parish search run, without a
// window. Codes and names always travel as bound values; the kind is one of sixteen constants.

#include <QList>
#include <QString>
#include <QVariantMap>

#include "platform/database.h"

class Recordset;

namespace TiposEndereco {
constexpr int Quantos = 16;
constexpr int Freguesias = 2;
constexpr int Camaras = 3;

QString legenda(int numero);        // "Agente Funerário" ... "Outros"; empty outside 0-15
QString tipo(int numero);           // "00" ... "15"; empty outside 0-15
int numero(const QString &tipo);    // the kind of a stored `tipo`; -1 when it is none
// The entries of one kind in code order. The kind is written into the text (it is one of the
// sixteen constants, never typed), so the query text tells which kind a cursor holds.
QString consultaTipo(int numero);
}

// The district of a parish or council code by its first two characters (the address book's
// own table: "Evora" and "Angra do Heroismo" without accents); empty for any other beginning.
QString NomeDistritoEndereco(const QString &codigo);

// One entry as the window shows it: every text with its trailing blanks removed, a missing
// value as the empty text; `cpostal` as stored.
struct EntradaEndereco {
    QString codigo;
    QString nome;
    QString morada;
    QString localidade;
    QString cpostal;
    QString nif;
    QString bicc;
    QString ssca;
    QString telefone;
    QString fax;
    QString movel;
    QString email;
    QString internet;

    // The current row of a cursor on `endereços`.
    static EntradaEndereco deLinha(const Recordset &rs);
    bool vazia() const;
    // Field name of `endereços` -> text, with "tipo" and "Distrito" (NomeDistritoEndereco of the code).
    QVariantMap mapa(int tipo) const;
    // The texts of such a map (the other keys ignored); a key missing is an empty text.
    static EntradaEndereco deMapa(const QVariantMap &m);
    bool operator==(const EntradaEndereco &) const = default;
};

// Trailing blanks removed (the stored texts carry one, or the import's column padding).
QString SemBrancosFinais(const QString &texto);

namespace LivroEnderecos {
// Whether the kind holds that code.
bool existe(Database &bd, int tipo, const QString &codigo);
// The stored row of the kind and code, every column (none: an empty read), for a save to compare.
LinhasLidas ler(Database &bd, int tipo, const QString &codigo);
// Writes the entry in its stored form in one transaction: `tipo` two digits, `Código` as typed,
// `CPostal` the postal text as typed, every other text followed by one blank. Adds the row of
// the kind and code or updates it (rows of other kinds with the code are not touched).
// With `visto` (the row the window showed, or found absent), refused with DbError 3197 when the
// stored row is no longer that one and 3167 when it was deleted meanwhile; nothing written.
// Throws DbError (a busy database is a record-lock number).
void gravar(Database &bd, int tipo, const EntradaEndereco &e, const LinhasLidas &visto = {});
// Deletes the row of the kind and code in one transaction; false when the kind has no such code.
bool eliminar(Database &bd, int tipo, const QString &codigo);

struct Achado {
    QString nome;   // as stored
    QString codigo;
};
// The entries of the kind whose name contains `texto`, by name. "*" and "?" in the text act as
// wildcards; "%", "_" and apostrophes are plain letters.
QList<Achado> procurarNome(Database &bd, int tipo, const QString &texto);

// Reopens the shared cursor RsEndereços on the kind in code order and seeks the code there.
// True when found; otherwise the cursor stays on the kind at its first row. Throws DbError.
bool posicionar(int tipo, const QString &codigo);
// Whether the shared cursor holds the kind's code-order query.
bool cursorNoTipo(int tipo);
}
