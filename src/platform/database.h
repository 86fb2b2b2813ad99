#pragma once
// A database file of the program folder, over SQLite's C API. Every connection gets the
// Portuguese text semantics (collation "PT" and the old-style LIKE), a short busy timeout and
// a rollback journal, since several workstations share the files over a network folder.
// Values always travel as bound parameters; no statement is built from typed text.

#include "platform/dberror.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <set>

struct sqlite3;
struct sqlite3_stmt;
class Recordset;

// Stored forms of dates: ISO text, so that they compare and sort as dates.
namespace FormaBD {
QString data(const QDate &d);          // "yyyy-MM-dd 00:00:00"
QString dataHora(const QDateTime &dt); // "yyyy-MM-dd HH:mm:ss"
QString hora(const QTime &t);          // "HH:mm:ss"
QDate lerData(const QVariant &v);      // null or unreadable gives an invalid date
QDateTime lerDataHora(const QVariant &v);
QTime lerHora(const QVariant &v);      // accepts "HH:mm[:ss]" and a date and time
// The value as SQLite will store it (dates as above, bools as 0/1).
QVariant paraBD(const QVariant &v);
}

class Statement {
public:
    Statement() = default;
    Statement(sqlite3 *db, const QString &sql, Contexto contexto);
    Statement(Statement &&o) noexcept;
    Statement &operator=(Statement &&o) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement();

    Statement &bind(int index1, const QVariant &value); // 1-based, dates as FormaBD
    Statement &bindAll(const QVariantList &values);
    bool step();             // true while a row is available
    void execute();          // steps to completion
    void reset();
    int columnCount() const;
    QString columnName(int i) const;
    QVariant column(int i) const; // Null, qint64, double, QString or QByteArray
    bool valid() const { return m_stmt != nullptr; }
    sqlite3_stmt *handle() const { return m_stmt; }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    Contexto m_contexto = Contexto::Ler;
};

class Database {
public:
    enum class Modo { Abrir, Criar };
    // Opens an existing file (never creates one in Modo::Abrir). Throws DbError.
    static std::unique_ptr<Database> open(const QString &path, Modo modo = Modo::Abrir);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    void close(); // closes every cursor opened on it first
    bool isOpen() const { return m_db != nullptr; }
    const QString &path() const { return m_path; }

    Statement prepare(const QString &sql, Contexto contexto = Contexto::Ler);
    void exec(const QString &sql, const QVariantList &values = {}); // one statement, written
    void execScript(const QString &sqlScript);                       // several, no values
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    qint64 lastInsertRowid() const;
    int changes() const;
    QStringList columns(const QString &table); // in table order
    bool inTransaction() const;

    static void setDefaultBusyTimeout(int ms);
    void setBusyTimeout(int ms);

    sqlite3 *handle() const;

private:
    explicit Database(const QString &path);
    friend class Recordset;
    void registar(Recordset *rs) { m_cursores.insert(rs); }
    void esquecer(Recordset *rs) { m_cursores.erase(rs); }

    QString m_path;
    sqlite3 *m_db = nullptr;
    std::set<Recordset *> m_cursores;
};

// Scoped transaction: BEGIN IMMEDIATE (the write lock is taken at once, so a busy database is
// the record-lock error before anything is written), rolled back unless committed.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    void commit();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Database &m_db;
    bool m_aberta = false;
};

// Portuguese text semantics, registered on every connection: the collation "PT" (case-insensitive,
// accented letters beside their base letter) and like() with the old wildcards * ? # [..].
namespace TextoPT {
void registar(sqlite3 *db);
int comparar(const QString &a, const QString &b);          // <0, 0, >0 as the collation
inline bool iguais(const QString &a, const QString &b) { return comparar(a, b) == 0; }
bool like(const QString &texto, const QString &padrao);     // the old wildcards; % and _ literal
}
