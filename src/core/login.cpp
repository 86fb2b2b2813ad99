/*
 * Keeps the user rows of kind 11 and checks a typed code against one entry of the list that
 * nomes() shows. carregar must run first; verificar then indexes that list with entry 0 reserved
 * for the supervisor. The supervisor's code is checked against the configuration database, and a
 * user's code against its own row.
 */
#include "core/login.h"

#include "core/supervisor.h"
#include "platform/database.h"

namespace {
constexpr int ObjectoNaoDefinido = 91; // object variable not set
}

const QString Login::NomeSupervisor = QStringLiteral("[Supervisor]");
const QString Login::DireitosSupervisor = QString(24, QLatin1Char('1'));

void Login::carregar(Database &bdComum)
{
    // Probes for any row at all; on an empty table the user query is skipped and the list stays
    // empty.
    m_tabelaVazia = bdComum.scalar(QStringLiteral("SELECT 1 FROM Tabelas LIMIT 1")).isNull();
    m_utilizadores = m_tabelaVazia ? QList<Utilizador>() : ListaUtilizadores(bdComum);
}

QStringList Login::nomes() const
{
    QStringList r{NomeSupervisor};
    for (const Utilizador &u : m_utilizadores)
        r << u.nome;
    return r;
}

Login::Entrada Login::verificar(int indice, const QString &codigo, Database *bdConfig) const
{
    Entrada e;
    // nomes() has one more element than m_utilizadores, so with 3 users the valid indices are 0 to
    // 3; any other index returns the default SemEscolha.
    if (indice < 0 || indice > m_utilizadores.size())
        return e;

    if (indice == 0) {
        // The built-in entry, whatever a user row of the same name may hold.
        if (!bdConfig || !bdConfig->isOpen())
            throw DbError(ObjectoNaoDefinido, QStringLiteral("a base de dados funeconf.db não está aberta"));
        // Of Supervisor's three outcomes, only Certo falls through to acceptance.
        switch (Supervisor::verificar(*bdConfig, codigo)) {
        case Supervisor::Resultado::Indefinido:
            e.resultado = Resultado::SupervisorIndefinido;
            return e;
        case Supervisor::Resultado::Errado:
            e.resultado = Resultado::CodigoInvalido;
            return e;
        case Supervisor::Resultado::Certo:
            break;
        }
        e.resultado = Resultado::Aceite;
        e.nome = NomeSupervisor;
        e.direitos = DireitosSupervisor;
        return e;
    }

    // A user's code is compared as text: "0123" is not the code 123.
    const Utilizador &u = m_utilizadores[indice - 1];
    if (!Supervisor::iguais(codigo.toUtf8(), u.codigo.toUtf8())) {
        e.resultado = Resultado::CodigoInvalido;
        return e;
    }
    // A valor2 shorter than 10 characters gives an empty mid(), which is not "0", so such a user
    // is let in.
    if (!u.temAcesso()) {
        e.resultado = Resultado::SemAcesso;
        return e;
    }
    e.resultado = Resultado::Aceite;
    e.nome = u.nome;
    // A Null valor3 gives empty rights rather than the text of a Null variant.
    e.direitos = u.direitos.isNull() ? QString() : u.direitos.toString();
    return e;
}
