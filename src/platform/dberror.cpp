/*
 * Maps SQLite result codes to the program's old error numbers and builds the DbError exceptions
 * that carry both. numeroErroBD checks a few extended codes exactly, then reduces the code to its
 * primary part and lets the Contexto decide what a busy or locked database means. DbError formats
 * its what() text once, when it is built, and deSqlite is the usual way to go from a failed SQLite
 * call to a thrown DbError.
 */
#include "platform/dberror.h"

#include <sqlite3.h>

bool ErroBD::eBloqueio(int numero)
{
    switch (numero) {
    // Bloqueado (3260) and TabelaBloqueada (3218) are in this list, so both lock numbers produced
    // below answer true.
    case 3046: case 3158: case 3186: case 3187: case 3188: case 3189: case 3218: case 3260:
        return true;
    default:
        return false;
    }
}

int numeroErroBD(int codigo, Contexto contexto)
{
    // Extended codes first, then the primary code.
    switch (codigo) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
        return ErroBD::ChaveDuplicada;
    default:
        break;
    }
    // The low byte of an extended code is its primary code, so SQLITE_BUSY_SNAPSHOT, for example,
    // lands in the SQLITE_BUSY case.
    switch (codigo & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        // Success and row codes give 0, meaning no error number.
        return 0;
    case SQLITE_BUSY:
        // A database that cannot even be read at open is held exclusively by someone else;
        // later, it is the rows being written elsewhere.
        return contexto == Contexto::Abrir ? ErroBD::Exclusiva : ErroBD::Bloqueado;
    case SQLITE_LOCKED:
        return contexto == Contexto::Abrir ? ErroBD::Exclusiva : ErroBD::TabelaBloqueada;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return ErroBD::Danificada;
    case SQLITE_CANTOPEN:
        return ErroBD::FicheiroNaoEncontrado;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return ErroBD::SoLeitura;
    case SQLITE_FULL:
        return ErroBD::DiscoCheio;
    case SQLITE_IOERR:
        return ErroBD::ErroDisco;
    case SQLITE_CONSTRAINT:
        // Other constraint failures, such as NOT NULL or CHECK, also end here and are reported as
        // a duplicate key.
        return ErroBD::ChaveDuplicada;
    case SQLITE_INTERRUPT:
        return ErroBD::Interrompido;
    default:
        return ErroBD::ErroSql;
    }
}

DbError::DbError(int numero, QString texto, int codigoSqlite)
    : m_numero(numero), m_codigoSqlite(codigoSqlite), m_texto(std::move(texto))
{
    // what() must return a pointer that lives as long as the exception, so the "number: text"
    // string is kept in a member, e.g. "3022: UNIQUE constraint failed".
    m_what = QStringLiteral("%1: %2").arg(m_numero).arg(m_texto).toStdString();
}

DbError DbError::deSqlite(int codigo, const QString &texto, Contexto contexto)
{
    return DbError(numeroErroBD(codigo, contexto), texto, codigo);
}
