#pragma once
// Database failures carry the error numbers the program has always shown its operators
// ("Erro ManutFune (Gravar): 3022"), mapped from SQLite's result codes in one table.

#include <QString>
#include <exception>
#include <string>

namespace ErroBD {
// Numbers the program's windows test for.
constexpr int SemRegistoActual = 3021;   // no current record
constexpr int ChaveDuplicada = 3022;     // duplicate key
constexpr int FicheiroNaoEncontrado = 3024; // database file missing or unreachable
constexpr int SoLeitura = 3027;          // object or database is read-only
constexpr int UpdateSemEdit = 3020;      // Update without AddNew or Edit
constexpr int Danificada = 3049;         // damaged database
constexpr int RegistoEliminado = 3167;   // the row was deleted
constexpr int AlteradoPorOutro = 3197;   // optimistic locking: changed by another user since read
constexpr int Bloqueado = 3260;          // row or table locked by another user
constexpr int TabelaBloqueada = 3218;    // could not update; locked
constexpr int CampoInexistente = 3265;   // item not found in this collection
constexpr int Exclusiva = 3356;          // database held exclusively elsewhere
constexpr int ObjectoInvalido = 3420;    // object invalid or no longer set
constexpr int ErroDisco = 3043;          // disk or network error
constexpr int DiscoCheio = 3026;         // not enough space on disk
constexpr int ErroSql = 3001;            // invalid argument / statement refused
constexpr int Interrompido = 3059;       // operation cancelled

// The record-lock numbers the windows answer with the shared record-lock message.
bool eBloqueio(int numero);
}

// When the failure happened: the same SQLite code means a different thing on opening
// a database (held exclusively) than on reading or writing a row (locked).
enum class Contexto { Abrir, Ler, Escrever };

// The one mapping table from SQLite's extended result codes to the old numbers.
int numeroErroBD(int codigoSqlite, Contexto contexto);

class DbError : public std::exception {
public:
    DbError(int numero, QString texto, int codigoSqlite = 0);
    static DbError deSqlite(int codigoSqlite, const QString &texto, Contexto contexto);

    int numero() const { return m_numero; }
    int codigoSqlite() const { return m_codigoSqlite; }
    const QString &texto() const { return m_texto; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    int m_numero;
    int m_codigoSqlite;
    QString m_texto;
    std::string m_what;
};
