#pragma once
// The client's current account as the process window shows it: the movements that the suite's
// invoicing programs write into `cl_contas`, read here only. One line per movement, oldest
// first, with the running balance (credits less debits) and the totals, in fixed-point money so
// that the cents never drift. The two filter boxes choose debits, credits or both.

#include "core/dinheiro.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class Database;
class Recordset;

// `VerDeb` and `VerCre`: only one of them ticked filters; both or neither show everything.
struct FiltroConta {
    bool verDebitos = true;
    bool verCreditos = true;
};

struct MovimentoConta {
    QString tipo;
    QString data;      // "dd-MM-yyyy"; empty when the row holds no date
    QString descricao;
    QString numero;    // empty for a Null number
    Dinheiro debito;   // a Null amount counts as 0
    Dinheiro credito;
    Dinheiro saldo;    // the running balance after this movement
    int visto = -1;    // the settlement picture (0-2) of invoices and debit notes; -1 none

    // The six text cells of the grid: date, description, number, debit, credit, balance.
    QStringList celulas() const;
};

class ContaCliente {
public:
    // The document types the account shows, and those that carry a settlement picture.
    static const QStringList TiposMostrados;    // FA FB FM VD VM RE NC ND DE NL MA
    static const QStringList TiposLiquidacao;   // FA FB ND FM

    // The query, with the client code as its one bound value.
    static QString consulta(FiltroConta filtro);
    // Opens the read-only cursor over the client's movements; throws DbError.
    static std::unique_ptr<Recordset> abrir(Database &bd, const QString &cliente, FiltroConta filtro);

    // Reads every movement of the cursor from its first row. A database failure midway stops
    // the reading: the movements read so far stay, and `erro()` holds the error number.
    static ContaCliente ler(Recordset &rs);

    const QList<MovimentoConta> &movimentos() const { return m_movimentos; }
    Dinheiro totalDebito() const { return m_debito; }
    Dinheiro totalCredito() const { return m_credito; }
    Dinheiro saldo() const { return m_saldo; }
    int erro() const { return m_erro; }

    // What the process's `Documento` becomes: the number of the oldest movement shown when the
    // field holds no number of 1 or more; otherwise the field as it is.
    QString documento(const QString &actual) const;

    // Amounts as the view shows them ("1.234,56", "-85,00", "0,00").
    static QString formata(Dinheiro valor);

    // The three settlement pictures (0 open, 1 partly settled, 2 settled), drawn once.
    static QImage imagemVisto(int indice);

private:
    void acrescentar(MovimentoConta m);

    QList<MovimentoConta> m_movimentos;
    Dinheiro m_debito;
    Dinheiro m_credito;
    Dinheiro m_saldo;
    int m_erro = 0;
};
