/*
 * Wraps SQLite for the program. FormaBD fixes the text forms dates and times are stored in and
 * maps Qt values to bindable ones. Statement owns one prepared statement and turns SQLite errors
 * into DbError. Database opens a file, installs its busy handler, registers TextoPT and hands out
 * statements. Transaction, Leitura and EsperaLonga are scope guards on a Database: a write
 * transaction rolled back unless committed, a read transaction, and a longer busy wait with a
 * warning. LinhasLidas keeps a query's rows to detect changes made by other workstations, and
 * CopiaBaseDados copies a database through SQLite's backup API.
 */
#include "platform/database.h"
#include "platform/recordset.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QTime>
#include <sqlite3.h>

namespace {
// Wait limits in milliseconds shared by every Database, set through the static setters. The first
// is the normal busy wait each Database opens with; the second is the longer wait used by
// EsperaLonga and CopiaBaseDados.
int g_busyTimeoutMs = 1500;
int g_esperaAberturaMs = 20000;
// Once a single wait has lasted this long, aoEsperar(true) is called once, but only while an
// EsperaLonga has asked for warnings.
constexpr int AvisoEsperaMs = 1000;

QString mensagem(sqlite3 *db, int rc)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
}

// Uses the handle's extended code when it has one, else the given code. The text comes from the
// handle, or from the code when there is no handle.
[[noreturn]] void falhar(sqlite3 *db, int rc, Contexto contexto)
{
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    throw DbError::deSqlite(ext ? ext : rc, mensagem(db, rc), contexto);
}
} // namespace

// ---------------------------------------------------------------- stored forms

QString FormaBD::data(const QDate &d)
{
    // A date keeps the datetime form with a zero time, so lerDataHora reads both the same way.
    return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

QString FormaBD::dataHora(const QDateTime &dt)
{
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString FormaBD::hora(const QTime &t)
{
    return t.toString(QStringLiteral("HH:mm:ss"));
}

// Takes a QDateTime or QDate as given. Otherwise it reads text whose first ten characters are
// yyyy-MM-dd, optionally followed, after one separator character, by HH:mm:ss or HH:mm. A bad date
// or a bad time gives an invalid result, never a partial one.
QDateTime FormaBD::lerDataHora(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    // Stored times are wall-clock times: read them as UTC, so that no hour falls into a
    // daylight-saving gap of the host's time zone.
    const QString s = v.toString().trimmed();
    const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return {};
    QTime t(0, 0);
    if (s.size() > 10) {
        const QString h = s.mid(11);
        t = QTime::fromString(h, QStringLiteral("HH:mm:ss"));
        if (!t.isValid())
            t = QTime::fromString(h, QStringLiteral("HH:mm"));
        if (!t.isValid())
            return {};
    }
    return QDateTime(d, t, Qt::UTC);
}

QDate FormaBD::lerData(const QVariant &v)
{
    return lerDataHora(v).date();
}

QTime FormaBD::lerHora(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QTime)
        return v.toTime();
    const QString s = v.toString().trimmed();
    // Bare times are tried first, with one or two hour digits. Text matching none of them is read
    // as a full datetime and its time is kept, so stored datetimes also yield their time.
    for (const char *f : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm"}) {
        QTime t = QTime::fromString(s, QString::fromLatin1(f));
        if (t.isValid())
            return t;
    }
    const QDateTime dt = lerDataHora(v);
    return dt.isValid() ? dt.time() : QTime();
}

// Maps a value to what bind() expects: dates and times become their stored text, booleans 1 or 0,
// every integer type a 64-bit integer, floats a double, and byte arrays stay as they are. Anything
// else becomes its string, and null or invalid becomes a null QVariant.
QVariant FormaBD::paraBD(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return data(v.toDate());
    case QMetaType::QDateTime:
        return dataHora(v.toDateTime());
    case QMetaType::QTime:
        return hora(v.toTime());
    case QMetaType::Bool:
        return qint64(v.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Char:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return v.toLongLong();
    case QMetaType::Float:
    case QMetaType::Double:
        return v.toDouble();
    case QMetaType::QByteArray:
        return v;
    default:
        return v.toString();
    }
}

// ---------------------------------------------------------------- Statement

Statement::Statement(sqlite3 *db, const QString &sql, Contexto contexto) : m_db(db), m_contexto(contexto)
{
    if (!db)
        throw DbError(ErroBD::ObjectoInvalido, QStringLiteral("A base de dados não está aberta."));
    const QByteArray u = sql.toUtf8();
    const char *resto = nullptr;
    const int rc = sqlite3_prepare_v2(db, u.constData(), int(u.size()), &m_stmt, &resto);
    if (rc != SQLITE_OK) {
        m_stmt = nullptr;
        // Preparation errors are reported as reading errors unless the statement belongs to
        // opening.
        falhar(db, rc, contexto == Contexto::Abrir ? Contexto::Abrir : Contexto::Ler);
    }
    // One statement per string: only spaces and a single ';' may follow the first one. "SELECT 1;
    // " passes, while "SELECT 1; SELECT 2" throws.
    if (resto && QByteArray(resto).trimmed().size() && QByteArray(resto).trimmed() != ";") {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw DbError(ErroBD::ErroSql, QStringLiteral("Só uma instrução SQL de cada vez."));
    }
}

// The moved-from object keeps no handle, so only one destructor finalizes it.
Statement::Statement(Statement &&o) noexcept : m_db(o.m_db), m_stmt(o.m_stmt), m_contexto(o.m_contexto)
{
    o.m_stmt = nullptr;
}

Statement &Statement::operator=(Statement &&o) noexcept
{
    if (this != &o) {
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        m_db = o.m_db;
        m_stmt = o.m_stmt;
        m_contexto = o.m_contexto;
        o.m_stmt = nullptr;
    }
    return *this;
}

Statement::~Statement()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

// Parameters are 1-based. After paraBD, LongLong, Double and QByteArray bind natively and
// everything else binds as UTF-8 text. SQLITE_TRANSIENT makes SQLite copy the bytes, because the
// local QByteArrays end with their branch.
Statement &Statement::bind(int i, const QVariant &value)
{
    const QVariant v = FormaBD::paraBD(value);
    int rc;
    if (v.isNull() || !v.isValid()) {
        rc = sqlite3_bind_null(m_stmt, i);
    } else if (v.metaType().id() == QMetaType::LongLong) {
        rc = sqlite3_bind_int64(m_stmt, i, v.toLongLong());
    } else if (v.metaType().id() == QMetaType::Double) {
        rc = sqlite3_bind_double(m_stmt, i, v.toDouble());
    } else if (v.metaType().id() == QMetaType::QByteArray) {
        const QByteArray b = v.toByteArray();
        rc = sqlite3_bind_blob(m_stmt, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    } else {
        const QByteArray u = v.toString().toUtf8();
        rc = sqlite3_bind_text(m_stmt, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        falhar(m_db, rc, m_contexto);
    return *this;
}

Statement &Statement::bindAll(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values[i]);
    return *this;
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // On an error the statement is reset before throwing, so it does not stay mid-run.
    sqlite3_reset(m_stmt);
    falhar(m_db, rc, m_contexto);
}

void Statement::execute()
{
    while (step()) {
    }
}

void Statement::reset()
{
    // Also clears the bindings, so a reused statement starts with every parameter null.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, i));
}

// Values come back by their stored type: INTEGER as qint64, REAL as double, TEXT as QString, BLOB
// as QByteArray and NULL as an invalid QVariant. Dates stay text for FormaBD to read.
QVariant Statement::column(int i) const
{
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(m_stmt, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, i);
    case SQLITE_TEXT: {
        const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
        return QString::fromUtf8(t, sqlite3_column_bytes(m_stmt, i));
    }
    case SQLITE_BLOB: {
        const auto *b = static_cast<const char *>(sqlite3_column_blob(m_stmt, i));
        return QByteArray(b, sqlite3_column_bytes(m_stmt, i));
    }
    default:
        return QVariant();
    }
}

// ---------------------------------------------------------------- Database

Database::Database(const QString &path) : m_path(path) {}

std::unique_ptr<Database> Database::open(const QString &path, Modo modo)
{
    std::unique_ptr<Database> db(new Database(path));
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    // Without Modo::Criar a missing file is not created, so opening it fails.
    if (modo == Modo::Criar)
        flags |= SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(QFileInfo(path).absoluteFilePath().toUtf8().constData(), &db->m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString texto = QStringLiteral("Não foi possível abrir '%1': %2").arg(path, mensagem(db->m_db, rc));
        // The handle is closed only after its message has been read into the error text.
        sqlite3_close_v2(db->m_db);
        db->m_db = nullptr;
        throw DbError::deSqlite(rc, texto, Contexto::Abrir);
    }
    sqlite3_extended_result_codes(db->m_db, 1);
    // The busy handler receives this Database. Its limit starts at the default and is raised by
    // the EsperaLonga below for the opening statements.
    sqlite3_busy_handler(db->m_db, &Database::esperarOcupada, db.get());
    db->m_limiteEspera = g_busyTimeoutMs;
    TextoPT::registar(db->m_db);
    // Reading the journal mode reads the file's header: a damaged file, or one another program
    // holds exclusively for longer than the opening wait, shows here, at open.
    EsperaLonga espera(*db);
    db->prepare(QStringLiteral("PRAGMA journal_mode=DELETE"), Contexto::Abrir).execute();
    // A row replaced by its key (INSERT OR REPLACE) goes through the delete triggers too, so the
    // search indexes and record counters the files keep by triggers stay right.
    db->prepare(QStringLiteral("PRAGMA recursive_triggers=ON"), Contexto::Abrir).execute();
    return db;
}

Database::~Database()
{
    close();
}

void Database::close()
{
    if (!m_db)
        return;
    // Iterates a copy, so the loop does not depend on m_cursores staying unchanged during
    // invalidar(). Each open Recordset is cut off before the handle closes.
    const auto cursores = m_cursores;
    for (Recordset *rs : cursores)
        rs->invalidar();
    m_cursores.clear();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

sqlite3 *Database::handle() const
{
    return m_db;
}

Statement Database::prepare(const QString &sql, Contexto contexto)
{
    return Statement(m_db, sql, contexto);
}

void Database::exec(const QString &sql, const QVariantList &values)
{
    // Runs the statement to the end; any rows it returns are stepped over and dropped.
    Statement st(m_db, sql, Contexto::Escrever);
    st.bindAll(values).execute();
}

void Database::execScript(const QString &sqlScript)
{
    if (!m_db)
        throw DbError(ErroBD::ObjectoInvalido, QStringLiteral("A base de dados não está aberta."));
    char *erro = nullptr;
    // Unlike prepare(), the script may hold many statements. The first failing one stops it, and
    // the ones before it stay applied unless the script opens its own transaction.
    const int rc = sqlite3_exec(m_db, sqlScript.toUtf8().constData(), nullptr, nullptr, &erro);
    if (rc != SQLITE_OK) {
        const QString texto = erro ? QString::fromUtf8(erro) : mensagem(m_db, rc);
        sqlite3_free(erro);
        throw DbError::deSqlite(sqlite3_extended_errcode(m_db), texto, Contexto::Escrever);
    }
}

QVariant Database::scalar(const QString &sql, const QVariantList &values)
{
    Statement st(m_db, sql, Contexto::Ler);
    st.bindAll(values);
    // Only the first column of the first row is read; no row gives a null QVariant.
    return st.step() ? st.column(0) : QVariant();
}

qint64 Database::lastInsertRowid() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int Database::changes() const
{
    return sqlite3_changes(m_db);
}

bool Database::inTransaction() const
{
    // Autocommit off means a BEGIN is open on this connection. A closed database is never in a
    // transaction.
    return m_db && !sqlite3_get_autocommit(m_db);
}

QStringList Database::columns(const QString &table)
{
    QStringList r;
    // The table name is a bound parameter; an unknown table gives an empty list.
    Statement st(m_db, QStringLiteral("SELECT name FROM pragma_table_info(?)"), Contexto::Ler);
    st.bind(1, table);
    while (st.step())
        r << st.column(0).toString();
    return r;
}

void Database::setDefaultBusyTimeout(int ms)
{
    g_busyTimeoutMs = ms;
}

void Database::setBusyTimeout(int ms)
{
    m_limiteEspera = ms;
}

void Database::setEsperaAbertura(int ms)
{
    g_esperaAberturaMs = ms;
}

int Database::esperaAbertura()
{
    return g_esperaAberturaMs;
}

// SQLite calls this while a lock is busy, with vezes counting the retries of one wait. Returning 0
// stops the wait and the call fails as busy. The clock starts at retry 0. With the 1500 ms
// default, the sleeps run 1, 2, 5, 10 ms and so on, then 50 ms each until 1500 ms have passed, the
// last sleep cut to what is left.
int Database::esperarOcupada(void *dados, int vezes)
{
    auto *bd = static_cast<Database *>(dados);
    if (vezes == 0)
        bd->m_inicioEspera.start();
    const qint64 passado = bd->m_inicioEspera.elapsed();
    if (passado >= bd->m_limiteEspera)
        return 0;
    if (bd->m_avisarEspera && !bd->m_esperaAvisada && passado >= AvisoEsperaMs && aoEsperar) {
        bd->m_esperaAvisada = true;
        aoEsperar(true);
    }
    // Short sleeps first, as SQLite's own timeout does, then a steady pace.
    static constexpr int passos[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50};
    const int passo = vezes < int(std::size(passos)) ? passos[vezes] : 50;
    sqlite3_sleep(int(qMin<qint64>(passo, bd->m_limiteEspera - passado)));
    return 1;
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Database &db) : m_db(db)
{
    // IMMEDIATE takes the write lock at once, so a busy database fails here, after the busy wait,
    // instead of at the first write.
    Statement(db.handle(), QStringLiteral("BEGIN IMMEDIATE"), Contexto::Escrever).execute();
    m_aberta = true;
}

Transaction::~Transaction()
{
    // Without commit(), leaving the scope, including through an exception, rolls back; errors of
    // the rollback are ignored.
    if (m_aberta && m_db.handle())
        sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    Statement(m_db.handle(), QStringLiteral("COMMIT"), Contexto::Escrever).execute();
    // Reached only when COMMIT succeeded; a failing COMMIT throws first, so the destructor still
    // rolls back.
    m_aberta = false;
}

// ---------------------------------------------------------------- Leitura

Leitura::Leitura(Database &db) : m_db(db)
{
    // A read inside a save's transaction is already consistent.
    if (db.inTransaction())
        return;
    // A deferred BEGIN, so the reads inside it see one committed state.
    Statement(db.handle(), QStringLiteral("BEGIN"), Contexto::Ler).execute();
    m_aberta = true;
}

Leitura::~Leitura()
{
    // Only reads happened: ending it cannot lose anything.
    if (m_aberta && m_db.handle())
        sqlite3_exec(m_db.handle(), "COMMIT", nullptr, nullptr, nullptr);
}

// ---------------------------------------------------------------- EsperaLonga

EsperaLonga::EsperaLonga(Database &db) : m_db(db)
{
    // Raises this database's limit to the opening wait and turns on the one-second warning.
    m_db.m_limiteEspera = g_esperaAberturaMs;
    m_db.m_avisarEspera = true;
}

EsperaLonga::~EsperaLonga()
{
    // Restores the shared default, not a value setBusyTimeout gave. A warning that was given is
    // withdrawn with aoEsperar(false).
    m_db.m_limiteEspera = g_busyTimeoutMs;
    m_db.m_avisarEspera = false;
    if (m_db.m_esperaAvisada) {
        m_db.m_esperaAvisada = false;
        if (Database::aoEsperar)
            Database::aoEsperar(false);
    }
}

// ---------------------------------------------------------------- LinhasLidas

LinhasLidas LinhasLidas::ler(Database &db, const QString &sql, const QVariantList &valores)
{
    // Keeps the SQL and values with the rows, so conferir() can run the same query again.
    LinhasLidas l;
    l.m_sql = sql;
    l.m_valores = valores;
    l.m_lidas = true;
    Statement st = db.prepare(sql);
    st.bindAll(valores);
    const int n = st.columnCount();
    for (int i = 0; i < n; ++i)
        l.m_colunas << st.columnName(i);
    while (st.step()) {
        QVariantList linha;
        linha.reserve(n);
        for (int i = 0; i < n; ++i)
            linha << st.column(i);
        l.m_linhas << linha;
    }
    return l;
}

QVariant LinhasLidas::valor(int linha, const QString &coluna) const
{
    const int c = m_colunas.indexOf(coluna);
    if (linha < 0 || linha >= m_linhas.size() || c < 0)
        return {};
    return m_linhas[linha][c];
}

// Reruns the query and compares every row with the snapshot. Equal rows return the fresh copy; no
// rows now means the record was deleted elsewhere, and any other difference means it was changed.
// A snapshot never read returns empty.
LinhasLidas LinhasLidas::conferir(Database &db) const
{
    if (!m_lidas)
        return {};
    LinhasLidas agora = ler(db, m_sql, m_valores);
    if (agora.m_linhas == m_linhas)
        return agora;
    if (agora.m_linhas.isEmpty())
        throw DbError(ErroBD::RegistoEliminado, QStringLiteral("O registo foi eliminado noutro posto."));
    throw DbError(ErroBD::AlteradoPorOutro, QStringLiteral("O registo foi alterado noutro posto."));
}

// ---------------------------------------------------------------- CopiaBaseDados

bool CopiaBaseDados(const QString &origem, const QString &destino, QString *erro)
{
    sqlite3 *fonte = nullptr;
    sqlite3 *copia = nullptr;
    QString falha;
    const auto fechar = [&] {
        if (fonte)
            sqlite3_close_v2(fonte);
        if (copia)
            sqlite3_close_v2(copia);
    };
    // Any old file at the destination is removed first, so the backup starts from nothing. It is
    // removed again on failure, so no partial copy remains.
    QFile::remove(destino);
    if (sqlite3_open_v2(QFileInfo(origem).absoluteFilePath().toUtf8().constData(), &fonte, SQLITE_OPEN_READONLY,
                        nullptr)
        != SQLITE_OK) {
        falha = mensagem(fonte, SQLITE_CANTOPEN);
    } else if (sqlite3_open_v2(QFileInfo(destino).absoluteFilePath().toUtf8().constData(), &copia,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
               != SQLITE_OK) {
        falha = mensagem(copia, SQLITE_CANTOPEN);
    } else if (sqlite3_backup *b = sqlite3_backup_init(copia, "main", fonte, "main"); !b) {
        falha = mensagem(copia, SQLITE_ERROR);
    } else {
        // Another workstation writing restarts nothing here: the copy waits for its commit and
        // goes on, so what comes out is one committed state.
        QElapsedTimer t;
        t.start();
        int rc;
        do {
            // With -1, all pages go in one step. BUSY or LOCKED retry every 5 ms until the opening
            // wait runs out, and the last code decides: DONE is success, while a code still busy
            // means another workstation held the database too long.
            rc = sqlite3_backup_step(b, -1);
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                sqlite3_sleep(5);
        } while ((rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && t.elapsed() < g_esperaAberturaMs);
        sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE)
            falha = rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? QStringLiteral("a base de dados está ocupada noutro posto")
                                                             : QString::fromUtf8(sqlite3_errstr(rc));
    }
    fechar();
    if (falha.isEmpty())
        return true;
    QFile::remove(destino);
    if (erro)
        *erro = falha;
    return false;
}
