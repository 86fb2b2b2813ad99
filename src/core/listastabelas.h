#pragma once
// The lookup table `Tabelas`: one table of short lists told apart by `Tipo`, shared with the
// suite's other programs. Lists are read in `Item` order (the order rows were added).

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class Database;

namespace TipoTabela {
constexpr int Utilizadores = 11;
constexpr int Zonas = 12;
constexpr int Vendedores = 13;
constexpr int CodigosPostais = 14;
constexpr int Bancos = 15;
constexpr int CausasMorte = 31;
constexpr int LocaisCerimonia = 32;
constexpr int LocaisFalecimento = 33;
constexpr int Profissoes = 34;
constexpr int Cemiterios = 35;
}

struct ItemTabela {
    QString designacao;
    qint64 item = 0;
};

// Every row of a kind, in Item order (rows of other kinds in between do not cut the list).
QList<ItemTabela> ListaTipo(Database &bdComum, int tipo);

// The Designação of the row with that Item; empty when there is none.
QString DesignacaoItem(Database &bdComum, qint64 item);

// A user row (kind 11) as the login reads it; rows of other kinds never stand for a user.
struct Utilizador {
    qint64 item = 0;
    QString nome;
    QString codigo;    // the text form of Valor; empty when Valor has no value
    QString acessos;   // valor2
    QVariant direitos; // valor3 (Null when the row has none)
    bool temAcesso() const { return acessos.mid(9, 1) != QLatin1String("0"); }
};
std::optional<Utilizador> ProcuraUtilizador(Database &bdComum, const QString &nome);
// Every user row (kind 11), in Item order, as the login's user list offers them.
QList<Utilizador> ListaUtilizadores(Database &bdComum);

// Registers a postal or locality text (kind 14): nothing for an all-blank text; a text already
// present in kind 14 is not added again. Returns the Item of the row found or added (0 for a
// blank text). The text is stored exactly as passed, trailing blanks included.
qint64 RegistaCodigoPostal(Database &bdComum, const QString &texto);
