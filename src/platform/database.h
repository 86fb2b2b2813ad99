#pragma once
// A database file of the program folder, over SQLite's C API. Every connection gets the
// Portuguese text semantics (collation "PT" and the old-style LIKE), a short busy timeout and
// a rollback journal, since several workstations share the files over a network folder.
// Values always travel as bound parameters; no statement is built from typed text.

#include "platform/dberror.h"

#include <QElapsedTimer>
#include <QList>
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
    // How long opening a file (and whatever else the caller asks under EsperaLonga) waits for
    // another program's write to end before the database counts as held exclusively.
    static void setEsperaAbertura(int ms);
    static int esperaAbertura();
    // Told when a wait for a busy database passes a second (true) and when the operation that
    // waited ends (false), so that the operator sees the program waiting, not hung.
    static inline void (*aoEsperar)(bool aEsperar) = nullptr;

    sqlite3 *handle() const;

    // While one statement's long read lets the windows answer from inside the engine (its
    // progress handler runs the event loop), the connection serves nothing else: a paint or a
    // timer that would read on it asks here first and reads later.
    bool emLeituraLonga() const { return m_leiturasLongas > 0; }
    class LeituraLonga {
    public:
        explicit LeituraLonga(Database *bd) : m_bd(bd) { if (m_bd) ++m_bd->m_leiturasLongas; }
        ~LeituraLonga() { if (m_bd) --m_bd->m_leiturasLongas; }
        LeituraLonga(const LeituraLonga &) = delete;
        LeituraLonga &operator=(const LeituraLonga &) = delete;
    private:
        Database *m_bd;
    };

private:
    explicit Database(const QString &path);
    friend class Recordset;
    void registar(Recordset *rs) { m_cursores.insert(rs); }
    void esquecer(Recordset *rs) { m_cursores.erase(rs); }

    friend class EsperaLonga;
    static int esperarOcupada(void *dados, int vezes);
    QString m_path;
    sqlite3 *m_db = nullptr;
    std::set<Recordset *> m_cursores;
    int m_limiteEspera = 0;      // ms the busy handler waits
    int m_leiturasLongas = 0;
    bool m_avisarEspera = false;
    bool m_esperaAvisada = false;
    QElapsedTimer m_inicioEspera;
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

// Scoped read transaction: everything read inside it comes from one committed state, so a
// record and its dependent rows shown together never mix two saves of another workstation.
class Leitura {
public:
    explicit Leitura(Database &db);
    ~Leitura();
    Leitura(const Leitura &) = delete;
    Leitura &operator=(const Leitura &) = delete;

private:
    Database &m_db;
    bool m_aberta = false;
};

// While alive, the connection waits up to Database::esperaAbertura() for a busy database
// instead of the short wait of a row operation (opening the files, the close-refresh-reopen
// cycle). Tells Database::aoEsperar(false) at the end when a wait was told.
class EsperaLonga {
public:
    explicit EsperaLonga(Database &db);
    ~EsperaLonga();
    EsperaLonga(const EsperaLonga &) = delete;
    EsperaLonga &operator=(const EsperaLonga &) = delete;

private:
    Database &m_db;
};

// The stored rows a window showed, as one query gave them (every column). A save keeps them and
// asks, inside its write transaction, whether the query still gives the same rows: a record
// another workstation changed since it was shown is refused instead of overwritten.
class LinhasLidas {
public:
    LinhasLidas() = default; // nothing read: a record the window made new
    static LinhasLidas ler(Database &db, const QString &sql, const QVariantList &valores = {});

    bool lidas() const { return m_lidas; }
    bool vazias() const { return m_linhas.isEmpty(); }
    const QStringList &colunas() const { return m_colunas; }
    const QList<QVariantList> &linhas() const { return m_linhas; }
    // The value of a column of a row; Null when the column is not there.
    QVariant valor(int linha, const QString &coluna) const;
    bool operator==(const LinhasLidas &) const = default;

    // Inside the save's transaction: nothing when nothing was read or the query gives the same
    // rows again; otherwise throws DbError 3167 when rows were shown and none are left (deleted
    // elsewhere), 3197 when they differ. Returns the rows as they are now.
    LinhasLidas conferir(Database &db) const;

private:
    QString m_sql;
    QVariantList m_valores;
    QStringList m_colunas;
    QList<QVariantList> m_linhas;
    bool m_lidas = false;
};

// A consistent copy of the database file `origem` into `destino` through SQLite's online
// backup, while other workstations may be writing it. False with the reason in `erro`.
bool CopiaBaseDados(const QString &origem, const QString &destino, QString *erro);

// Portuguese text semantics, registered on every connection: the collation "PT" (case-insensitive,
// accented letters beside their base letter) and like() with the old wildcards * ? # [..].
namespace TextoPT {
void registar(sqlite3 *db);
int comparar(const QString &a, const QString &b);          // <0, 0, >0 as the collation
inline bool iguais(const QString &a, const QString &b) { return comparar(a, b) == 0; }
bool like(const QString &texto, const QString &padrao);     // the old wildcards; % and _ literal
}
