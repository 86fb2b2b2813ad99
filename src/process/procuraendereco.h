#pragma once
// The address-book look-ups of the process window's place fields, without the window: the
// entries of one kind whose name contains the typed text (none, one or several), and the
// municipality and district of a parish from its administrative code (DDCCFF: council DDCC,
// district DD).

#include <QString>

class Database;

namespace ProcuraEndereco {

// The kinds the place fields search (`endereços.tipo` as a number).
constexpr int Cemiterios = 1;
constexpr int Freguesias = 2;
constexpr int Camaras = 3;
constexpr int Conservatorias = 5;
constexpr int Hospitais = 7;
constexpr int Outros = 15;

struct Resultado {
    enum class Quantos { Nenhum, Um, Varios };
    Quantos quantos = Quantos::Nenhum;
    QString nome;   // the one entry's name as stored, trailing blank included
    QString codigo; // and its code
};

// The entries of `tipo` whose name contains `texto`. The text is bound as typed: "*" and "?"
// act as wildcards, an apostrophe, "%" or "_" is a plain letter, an empty text matches them all.
// Throws DbError.
Resultado procurar(Database &bd, int tipo, const QString &texto);

struct DadosFreguesia {
    QString concelho; // the council's name without its "C.M. de " (first eight characters)
    QString distrito; // NomeDistrito of the council code's first two characters
    bool vazio() const { return concelho.isEmpty(); }
};

// The municipality and district of the parish `codigo`. Empty when no parish has that code, no
// council the code's first four characters, or the council's name has eight characters or
// fewer: the caller then fills nothing. Throws DbError.
DadosFreguesia dadosFreguesia(Database &bd, const QString &codigo);

}
