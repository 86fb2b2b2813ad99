#pragma once
// The login without its window: the user list ("[Supervisor]" first, then the suite's users,
// kind 11 of `Tabelas`), the check of a typed code and the rights it gives.

#include "core/listastabelas.h"

#include <QList>
#include <QString>
#include <QStringList>

class Database;

class Login {
public:
    static const QString NomeSupervisor;     // "[Supervisor]"
    static const QString DireitosSupervisor; // 24 times "1"

    // Reads the users, in Item order. Throws DbError.
    void carregar(Database &bdComum);

    bool tabelaVazia() const { return m_tabelaVazia; } // the lookup table had no rows at all
    bool semUtilizadores() const { return m_utilizadores.isEmpty(); }
    QStringList nomes() const; // "[Supervisor]", then each user's name
    const QList<Utilizador> &utilizadores() const { return m_utilizadores; }

    enum class Resultado {
        Aceite,
        SemEscolha,           // no entry of the list chosen
        CodigoInvalido,       // the code typed is not the entry's
        SemAcesso,            // the user's row denies this program (valor2, character 10 "0")
        SupervisorIndefinido, // the installation has no readable supervisor code
    };
    struct Entrada {
        Resultado resultado = Resultado::SemEscolha;
        QString nome;     // the operator's name, when accepted
        QString direitos; // the operator's rights, when accepted
    };

    // Checks the code typed for entry `indice` of nomes(). The supervisor's code is the
    // installation's own, kept hashed in `bdConfig`; a user's rights are its own row's valor3,
    // none when that has no value. Throws DbError (91 when `bdConfig` is needed and not open).
    Entrada verificar(int indice, const QString &codigo, Database *bdConfig) const;

private:
    bool m_tabelaVazia = true;
    QList<Utilizador> m_utilizadores;
};
