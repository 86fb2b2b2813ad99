#pragma once
// The client search dialog "Clientes: Procura no Ficheiro": finds clients by code, name, mobile
// phone or tax number and hands the chosen one to its caller by leaving the shared cursor
// programa().bd.RsClientes on it. The caller runs it through
// EscolheRegisto<ProcCliente> (core/programa.h) or ProcCliente::escolher; after a pick RegistoEscolhido is 1.
// The pick reopens RsClientes on every client in code order before it seeks, so the caller
// finds the client whatever query the shared cursor held.

#include "core/dialogoprocura.h"
#include "core/leituraprocura.h"

#include <QString>
#include <vector>

class Database;
class QButtonGroup;

// The search itself, without the dialog.
namespace ProcuraClientes {
enum class Campo { Codigo = 1, Nome = 2, Telemovel = 3, NIF = 4 }; // the buttons TipoP(1) .. TipoP(4)

struct Linha {
    QString codigo;
    QString nome;
};

// The pattern: a text that neither begins nor ends with "*" is wrapped in "*" (contains); one
// that does is used as typed. The old wildcards * ? # apply; "%" and "_" are literal.
QString padrao(const QString &texto);
// Clients whose field matches, by code for Codigo and by name for the others. The pattern is a
// bound value, so apostrophes are searched as typed. Throws DbError.
std::vector<Linha> procurar(Database &bdComum, Campo campo, const QString &texto);
// The same search read a window at a time, as the dialog's grid shows it (names through the
// file's name index).
LeituraProcura leitura(Database &bdComum, Campo campo, const QString &texto);
}

class ProcCliente : public DialogoProcura {
    Q_OBJECT
public:
    explicit ProcCliente(QWidget *parent = nullptr);
    ~ProcCliente() override;

    // Clears RegistoEscolhido, runs the dialog modally and tells whether a client was chosen
    // (RsClientes stands on it).
    static bool escolher(QWidget *parent);

public slots:
    void Procurar() override;  // "&Procurar"
    void Escolher() override;  // double click or space bar on the current row
    void Sair() override;      // "&Sair": no choice
    void reject() override;

private:
    QButtonGroup *m_tipos = nullptr;
    bool m_saindo = false;
};
