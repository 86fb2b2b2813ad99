/*
 * Opens an SQLite query as a movable cursor that works in one of two ways. A plain SELECT over one
 * table, optionally with WHERE and ORDER BY, is walked by its sort key, with rowid always appended
 * as the last term: each move runs a one-row query for the next key after the current one, and
 * keeps the current row in m_linha and its key in m_chave. Any other query is read whole into
 * m_linhas and moved by index in m_pos. Criterio trees filter the Find methods, either as SQL or
 * evaluated in memory. Writes go addNew or edit, then setValue, then update; edit checks that the
 * stored row is unchanged. Prepared statements are cached by SQL text and dropped on close.
 */
#include "platform/recordset.h"

#include <QRegularExpression>
#include <algorithm>
#include <limits>
#include <sqlite3.h>

namespace {

// Case-folded linear search in which the first match wins, so with two columns differing only in
// case the earlier one is used. Throws CampoInexistente when nothing matches.
int indiceColuna(const QStringList &colunas, const QString &nome)
{
    const QString alvo = nome.toCaseFolded();
    for (int i = 0; i < colunas.size(); ++i)
        if (colunas[i].toCaseFolded() == alvo)
            return i;
    throw DbError(ErroBD::CampoInexistente, QStringLiteral("O campo '%1' não existe.").arg(nome));
}

// Quotes an identifier for SQL and doubles the quotes inside it: a"b becomes "a""b".
QString citar(const QString &id)
{
    QString r = id;
    r.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + r + QLatin1Char('"');
}

// True only for a QString; numbers, blobs and values of any other type count as non-text.
bool eTexto(const QVariant &v)
{
    return v.metaType().id() == QMetaType::QString;
}

// Compares two stored values the way the database does for a PT column.
int compararValores(const QVariant &a, const QVariant &b)
{
    // When either side is text, both are compared as PT text. Otherwise both become doubles, so
    // int 2 and double 2.0 compare equal.
    if (eTexto(a) || eTexto(b))
        return TextoPT::comparar(a.toString(), b.toString());
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : x > y ? 1 : 0;
}

// Used by the edit check in update: two Nulls match, a Null never matches a value, and two
// non-null values match only when both their type and their value are the same.
bool mesmoValor(const QVariant &a, const QVariant &b)
{
    if (a.isNull() != b.isNull())
        return false;
    if (a.isNull())
        return true;
    return a.metaType() == b.metaType() && a == b;
}

} // namespace

// ---------------------------------------------------------------- Criterio

Criterio::Criterio(const QString &campo, Op op, const QVariant &valor) : m_campo(campo), m_op(op), m_valor(valor) {}

// Builds an AND node whose two children are copies of the operands; nesting these gives a binary
// tree.
Criterio Criterio::operator&&(const Criterio &o) const
{
    Criterio c;
    c.m_no = No::E;
    c.m_filhos = {*this, o};
    return c;
}

// Builds an OR node the same way as operator&&.
Criterio Criterio::operator||(const Criterio &o) const
{
    Criterio c;
    c.m_no = No::Ou;
    c.m_filhos = {*this, o};
    return c;
}

// Renders the tree as SQL and appends bound values to valores in the same left-to-right order as
// their ? marks. Example: (a = 1) && (b Nulo) gives ("a" = ? AND "b" IS NULL) with valores [1].
// Nulo and NaoNulo bind nothing.
QString Criterio::sql(const QStringList &colunas, QVariantList &valores) const
{
    if (m_no != No::Folha) {
        const QString a = m_filhos[0].sql(colunas, valores);
        const QString b = m_filhos[1].sql(colunas, valores);
        return QStringLiteral("(%1 %2 %3)").arg(a, m_no == No::E ? QStringLiteral("AND") : QStringLiteral("OR"), b);
    }
    // Uses the column's stored spelling, not the caller's, and throws on an unknown field before
    // anything is appended.
    const QString col = citar(colunas[indiceColuna(colunas, m_campo)]);
    auto binario = [&](const char *op) {
        valores << FormaBD::paraBD(m_valor);
        return QStringLiteral("%1 %2 ?").arg(col, QLatin1String(op));
    };
    switch (m_op) {
    case Op::Igual: return binario("=");
    case Op::Diferente: return binario("<>");
    case Op::Menor: return binario("<");
    case Op::MenorIgual: return binario("<=");
    case Op::Maior: return binario(">");
    case Op::MaiorIgual: return binario(">=");
    case Op::Como: return binario("LIKE");
    case Op::Nulo: return col + QStringLiteral(" IS NULL");
    case Op::NaoNulo: return col + QStringLiteral(" IS NOT NULL");
    }
    return {};
}

// The in-memory counterpart of sql(), used on the read-whole path. && and || short-circuit, so the
// right child may go unevaluated.
bool Criterio::avaliar(const QStringList &colunas, const QVariantList &linha) const
{
    if (m_no == No::E)
        return m_filhos[0].avaliar(colunas, linha) && m_filhos[1].avaliar(colunas, linha);
    if (m_no == No::Ou)
        return m_filhos[0].avaliar(colunas, linha) || m_filhos[1].avaliar(colunas, linha);
    // QList::value gives a null QVariant for an index past the end of the row.
    const QVariant v = linha.value(indiceColuna(colunas, m_campo));
    if (m_op == Op::Nulo)
        return v.isNull();
    if (m_op == Op::NaoNulo)
        return !v.isNull();
    // The value is converted with paraBD, as in sql(), so both paths compare the same form.
    const QVariant alvo = FormaBD::paraBD(m_valor);
    // As in SQL, any comparison with a Null fails, and so does Diferente.
    if (v.isNull() || alvo.isNull())
        return false;
    switch (m_op) {
    case Op::Igual: return compararValores(v, alvo) == 0;
    case Op::Diferente: return compararValores(v, alvo) != 0;
    case Op::Menor: return compararValores(v, alvo) < 0;
    case Op::MenorIgual: return compararValores(v, alvo) <= 0;
    case Op::Maior: return compararValores(v, alvo) > 0;
    case Op::MaiorIgual: return compararValores(v, alvo) >= 0;
    case Op::Como: return TextoPT::like(v.toString(), alvo.toString());
    default: return false;
    }
}

// ---------------------------------------------------------------- Recordset

Recordset::Recordset(Database &db, const QString &sql, Tipo tipo) : m_db(&db), m_sql(sql), m_tipo(tipo) {}

// The cursor is registered with the database only after abrir succeeded. An exception from abrir
// leaves it unregistered and freed by the unique_ptr.
std::unique_ptr<Recordset> Recordset::open(Database &db, const QString &sql, Tipo tipo, const QVariantList &valores)
{
    if (!db.isOpen())
        throw DbError(ErroBD::ObjectoInvalido, QStringLiteral("A base de dados não está aberta."));
    std::unique_ptr<Recordset> rs(new Recordset(db, sql, tipo));
    rs->abrir(valores);
    db.registar(rs.get());
    return rs;
}

// Closing unregisters the cursor and drops its statements.
Recordset::~Recordset()
{
    close();
}

// Safe to repeat: invalidar sets m_db to null, so a second call skips esquecer.
void Recordset::close()
{
    if (m_db)
        m_db->esquecer(this);
    invalidar();
}

// Statements are cleared before m_db is dropped. Afterwards exigirAberto throws, so any use of the
// cursor throws ObjectoInvalido.
void Recordset::invalidar()
{
    m_consultas.clear();
    m_db = nullptr;
    m_linhas.clear();
    m_modo = Modo::Nenhum;
}

// Prepares each distinct SQL text once and resets it on every use, so the caller can bind and step
// from the start. It is const because callers such as recordCount are const and still need to
// query.
Statement &Recordset::consulta(const QString &sql) const
{
    auto it = m_consultas.find(sql);
    if (it == m_consultas.end())
        it = m_consultas.emplace(sql, Statement(m_db->handle(), sql, Contexto::Ler)).first;
    it->second.reset();
    return it->second;
}

namespace {

// Splits at top-level commas (outside quotes and parentheses).
QStringList separarVirgulas(const QString &s)
{
    // Tracks one open quote at a time, with [ closed by ], and a parenthesis depth. Commas inside
    // either do not split. Pieces keep their spaces: a, f(b,c), "x,y" gives "a", " f(b,c)" and "
    // \"x,y\"". An empty string gives one empty piece.
    QStringList r;
    int nivel = 0;
    QChar aspa;
    QString actual;
    for (QChar c : s) {
        if (!aspa.isNull()) {
            if (c == aspa)
                aspa = QChar();
        } else if (c == u'"' || c == u'\'' || c == u'[') {
            aspa = c == u'[' ? QChar(u']') : c;
        } else if (c == u'(') {
            ++nivel;
        } else if (c == u')') {
            --nivel;
        } else if (c == u',' && nivel == 0) {
            r << actual;
            actual.clear();
            continue;
        }
        actual += c;
    }
    r << actual;
    return r;
}

// Position of the last top-level "ORDER BY", or -1.
int posicaoOrderBy(const QString &s)
{
    // Compiled once and shared by every call.
    static const QRegularExpression re(QStringLiteral(R"re(\bORDER\s+BY\b)re"), QRegularExpression::CaseInsensitiveOption);
    int pos = -1;
    auto it = re.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        // Outside quotes: an even number of single quotes before it.
        if (s.left(m.capturedStart()).count(QLatin1Char('\'')) % 2 == 0)
            pos = int(m.capturedStart());
    }
    // Example: for n = 'order by' ORDER BY x, the first match has one quote before it and is
    // skipped. The second has two and is kept.
    return pos;
}

} // namespace

// Each term must be a column name (double-quoted, bracketed or word characters), an optional
// COLLATE name and an optional ASC or DESC. An expression or a function makes the method return
// false, and the query is then read whole. rowid is appended last so that no two rows share a key
// and "after the current key" is a strict order. Example: nome DESC, [a b] gives nome desc, "a b"
// asc, rowid asc.
bool Recordset::analisarOrdem(const QString &ordem)
{
    static const QRegularExpression termo(
        QStringLiteral(R"re(^\s*("(?:[^"]|"")+"|\[[^\]]+\]|[\w]+)\s*(COLLATE\s+\w+)?\s*(ASC|DESC)?\s*$)re"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    m_ordem.clear();
    if (!ordem.trimmed().isEmpty()) {
        for (const QString &t : separarVirgulas(ordem)) {
            const auto m = termo.match(t);
            if (!m.hasMatch())
                return false;
            QString col = m.captured(1);
            // Bracketed names are requoted with double quotes, so the key column can be written
            // back into generated SQL.
            if (col.startsWith(QLatin1Char('[')))
                col = citar(col.mid(1, col.size() - 2));
            // The collation keeps a leading space so it can be appended straight after the column
            // name.
            m_ordem.push_back({col, m.captured(2).isEmpty() ? QString() : QLatin1Char(' ') + m.captured(2),
                               m.captured(3).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0});
        }
    }
    m_ordem.push_back({QStringLiteral("rowid"), QString(), false});
    return true;
}

void Recordset::abrir(const QVariantList &valores)
{
    // A query over one table, without grouping or joining, is walked by its sort key.
    static const QRegularExpression umaTabela(
        QStringLiteral(R"re(^\s*SELECT\s+(.+?)\s+FROM\s+("[^"]+"|\[[^\]]+\]|[^\s,()";]+)\s*((?:WHERE|ORDER\s+BY)\b.*)?\s*;?\s*$)re"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // Any of these constructs, found anywhere in the text, sends the query down the read-whole
    // path.
    static const QRegularExpression inteira(
        QStringLiteral(R"re(\b(JOIN|GROUP\s+BY|UNION|DISTINCT|HAVING|LIMIT|COUNT\s*\(|SUM\s*\(|MIN\s*\(|MAX\s*\(|AVG\s*\(|TOTAL\s*\()|\(\s*SELECT\b)re"),
        QRegularExpression::CaseInsensitiveOption);

    const auto m = umaTabela.match(m_sql);
    if (m.hasMatch() && !inteira.match(m_sql).hasMatch()) {
        QString tabela = m.captured(2);
        if (tabela.startsWith(QLatin1Char('[')))
            tabela = citar(tabela.mid(1, tabela.size() - 2));
        QString resto = m.captured(3).trimmed();
        if (resto.endsWith(QLatin1Char(';')))
            resto.chop(1);
        // Splits the tail into filter and order. section(..., 2) drops the words ORDER and BY:
        // WHERE a > 1 ORDER BY b DESC gives onde "a > 1" and ordem "b DESC".
        const int ob = posicaoOrderBy(resto);
        QString onde = ob >= 0 ? resto.left(ob) : resto;
        const QString ordem = ob >= 0 ? resto.mid(ob).section(QRegularExpression(QStringLiteral("\\s+")), 2) : QString();
        onde = onde.trimmed();
        if (onde.startsWith(QLatin1String("WHERE"), Qt::CaseInsensitive))
            onde = onde.mid(5).trimmed();
        if (analisarOrdem(ordem)) {
            try {
                m_tabela = tabela;
                m_listaSelect = m.captured(1);
                m_where = onde;
                m_valores = valores;
                // One statement reads the columns, the first row and the highest row id, which
                // fixes the membership; opening is on the path of every reopen of the databases.
                QStringList chaves;
                for (const Termo &t : m_ordem)
                    chaves << t.coluna;
                // While the probe runs, the ceiling is set to its maximum so that membro's rowid
                // test lets every row through. The real ceiling is then taken from the probe
                // itself.
                m_tecto = std::numeric_limits<qint64>::max();
                Statement &st = consulta(QStringLiteral("SELECT %1, %2, (SELECT max(rowid) FROM %3) FROM %3 WHERE %4 ORDER BY %5 LIMIT 1")
                                             .arg(m_listaSelect, chaves.join(QStringLiteral(", ")), m_tabela, membro(),
                                                  ordemSql(Sentido::Frente)));
                // The probe returns the select-list columns, then one column per key term, then
                // the maximum rowid. Example: SELECT a, b with keys nome and rowid gives 5
                // columns, so n = 2.
                const int n = st.columnCount() - int(m_ordem.size()) - 1;
                for (int i = 0; i < n; ++i)
                    m_colunas << st.columnName(i);
                st.bindAll(valoresMembro());
                m_vazio = !st.step();
                if (m_vazio) {
                    st.reset();
                    // An empty result returns no row to carry the maximum, so a separate query
                    // fetches the ceiling. It stays 0 when the table is empty.
                    m_tecto = m_db->scalar(QStringLiteral("SELECT max(rowid) FROM %1").arg(tabela)).toLongLong();
                    m_lugar = Lugar::Antes;
                } else {
                    m_tecto = st.column(st.columnCount() - 1).toLongLong();
                    assentar(st);
                    st.reset();
                }
            } catch (const DbError &e) {
                // Only SQL errors, for example a column name the rewrite cannot use, trigger the
                // fallback. Every other error propagates. The cleared table name makes the block
                // below run.
                if (e.numero() != ErroBD::ErroSql)
                    throw;
                m_tabela.clear();
                m_colunas.clear();
                m_consultas.clear();
            }
        }
    }
    // Runs the caller's SQL unchanged, with the caller's values, and keeps every row in memory.
    if (m_tabela.isEmpty()) {
        if (m_tipo == Tipo::Dynaset)
            m_tipo = Tipo::Snapshot; // a grouped or joined query cannot be written through
        Statement st(m_db->handle(), m_sql, Contexto::Ler);
        st.bindAll(valores);
        for (int i = 0; i < st.columnCount(); ++i)
            m_colunas << st.columnName(i);
        while (st.step()) {
            QVariantList l;
            l.reserve(m_colunas.size());
            for (int i = 0; i < m_colunas.size(); ++i)
                l << st.column(i);
            m_linhas.push_back(std::move(l));
        }
        // -1 means before the first row; on an empty result bof and eof are both true.
        m_pos = m_linhas.empty() ? -1 : 0;
    }
    // Maps case-folded names to indexes; for duplicate names the first column wins.
    for (int i = 0; i < m_colunas.size(); ++i) {
        const QString k = m_colunas[i].toCaseFolded();
        if (!m_indicePorNome.contains(k))
            m_indicePorNome.insert(k, i);
    }
}

// Membership is the caller's filter AND a rowid ceiling, OR the rowids this cursor inserted. Those
// inserted rows must still pass the filter. Example: where a>1 and own rows 7 and 9 give (a>1) AND
// (+rowid <= ? OR rowid IN (7,9)). The unary plus stops SQLite from using the rowid for index
// lookup on that term.
QString Recordset::membro() const
{
    QString proprios;
    if (!m_proprios.empty()) {
        QStringList ids;
        for (qint64 id : m_proprios)
            ids << QString::number(id);
        proprios = QStringLiteral(" OR rowid IN (%1)").arg(ids.join(QLatin1Char(',')));
    }
    return QStringLiteral("(%1) AND (+rowid <= ?%2)").arg(m_where.isEmpty() ? QStringLiteral("1") : m_where, proprios);
}

// The caller's values come first, then the ceiling, matching the order of the ? marks in membro().
QVariantList Recordset::valoresMembro() const
{
    QVariantList v = m_valores;
    v << m_tecto;
    return v;
}

// Backwards flips every term. Keys nome DESC, rowid give "nome DESC, rowid" forwards and "nome,
// rowid DESC" backwards.
QString Recordset::ordemSql(Sentido s) const
{
    QStringList termos;
    for (const Termo &t : m_ordem) {
        const bool desc = t.desc != (s == Sentido::Tras);
        termos << t.coluna + t.colacao + (desc ? QStringLiteral(" DESC") : QString());
    }
    return termos.join(QStringLiteral(", "));
}

// Rows after the current key in the direction given (asc: the key's own order), from term i on.
QString Recordset::condicaoApos(size_t i, bool ascGlobal, QVariantList &valores) const
{
    const Termo &t = m_ordem[i];
    const bool asc = t.desc != ascGlobal; // effective direction of this term
    const QString col = t.coluna + t.colacao;
    const QVariant &v = m_chave[qsizetype(i)];
    if (i + 1 == m_ordem.size()) {
        valores << v;
        return col + (asc ? QStringLiteral(" > ?") : QStringLiteral(" < ?"));
    }
    QVariantList resto;
    const QString r = condicaoApos(i + 1, ascGlobal, resto);
    QString s;
    if (v.isNull()) {
        // Nulls sort first ascending and last descending.
        s = asc ? QStringLiteral("((%1 IS NULL AND %2) OR %1 IS NOT NULL)").arg(col, r)
                : QStringLiteral("(%1 IS NULL AND %2)").arg(col, r);
        valores << resto;
    } else {
        // Values are pushed as v, v and then the rest's values, because both ? marks come before
        // the nested condition in the text. When descending, Nulls sort after every value, so they
        // count as after.
        s = asc ? QStringLiteral("(%1 > ? OR (%1 = ? AND %2))").arg(col, r)
                : QStringLiteral("(%1 < ? OR %1 IS NULL OR (%1 = ? AND %2))").arg(col, r);
        valores << v << v << resto;
    }
    return s;
}

// Splits one result row: the first n columns are the record and the rest are its key. The last key
// column is the rowid that bookmark, edit and remove use.
void Recordset::assentar(Statement &st)
{
    const int n = int(m_colunas.size());
    m_linha.clear();
    m_linha.reserve(n);
    for (int i = 0; i < n; ++i)
        m_linha << st.column(i);
    m_chave.clear();
    for (size_t k = 0; k < m_ordem.size(); ++k)
        m_chave << st.column(n + int(k));
    m_lugar = Lugar::Linha;
    m_actualApagada = false;
    m_modo = Modo::Nenhum; // moving away abandons an edit, as it always has
}

// Fetches one row and makes it current, returning false and changing nothing when there is none.
// Without desdeActual it takes the first row in the direction given. The filter's values follow
// the membership values because its SQL follows membro(). Each distinct filter text gets its own
// cached statement.
bool Recordset::lerVizinho(Sentido s, bool desdeActual, const Criterio *c)
{
    QStringList chaves;
    for (const Termo &t : m_ordem)
        chaves << t.coluna;
    const QString cabeca = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4").arg(m_listaSelect, chaves.join(QStringLiteral(", ")),
                                                                               m_tabela, membro());
    QVariantList base = valoresMembro();
    QString filtro;
    if (c) {
        filtro = QStringLiteral(" AND (%1)").arg(c->sql(m_colunas, base));
    }
    const QString cauda = QStringLiteral(" ORDER BY %1 LIMIT 1").arg(ordemSql(s));
    const bool frente = s == Sentido::Frente;

    auto tentar = [&](const QString &cond, const QVariantList &valoresCond) {
        Statement &st = consulta(cabeca + filtro + cond + cauda);
        st.bindAll(base + valoresCond);
        const bool achou = st.step();
        if (achou)
            assentar(st);
        st.reset();
        return achou;
    };

    if (!desdeActual)
        return tentar(QString(), {});

    // The first sort term is searched as a range, so that the index on it is used; its Nulls,
    // which sort apart, are a second search.
    const Termo &t0 = m_ordem[0];
    const bool asc = t0.desc != frente;
    const QString col = t0.coluna + t0.colacao;
    const QVariant &v = m_chave[0];
    // Only rowid is in the key, so no Nulls are possible.
    if (m_ordem.size() == 1) {
        return tentar(QStringLiteral(" AND %1 %2 ?").arg(col, asc ? QStringLiteral(">") : QStringLiteral("<")), {v});
    }
    QVariantList resto;
    const QString r = condicaoApos(1, frente, resto);
    // From a Null first term, rows with the same Null come first. Ascending, every non-null value
    // comes after, so the first of those is taken.
    if (v.isNull()) {
        if (tentar(QStringLiteral(" AND %1 IS NULL AND %2").arg(col, r), resto))
            return true;
        return asc && tentar(QStringLiteral(" AND %1 IS NOT NULL").arg(col), {});
    }
    if (tentar(QStringLiteral(" AND %1 %2 ? AND (%1 %3 ? OR (%1 = ? AND %4))")
                   .arg(col, asc ? QStringLiteral(">=") : QStringLiteral("<="), asc ? QStringLiteral(">") : QStringLiteral("<"), r),
               QVariantList{v, v, v} + resto))
        return true;
    // Descending, Nulls sort after every value, so they are tried once no value remains.
    return !asc && tentar(QStringLiteral(" AND %1 IS NULL").arg(col), {});
}

void Recordset::exigirAberto() const
{
    if (!m_db)
        throw DbError(ErroBD::ObjectoInvalido, QStringLiteral("O cursor já foi fechado."));
}

// A query read whole was demoted to Snapshot in abrir, so it fails here.
void Recordset::exigirEscrita() const
{
    exigirAberto();
    if (m_tipo != Tipo::Dynaset)
        throw DbError(ErroBD::SoLeitura, QStringLiteral("O cursor é só de leitura."));
}

// Runs a COUNT(*) on every call, so the answer follows the table's current contents within the
// membership.
int Recordset::contar(const QString &extra, const QVariantList &valoresExtra) const
{
    Statement &st = consulta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2%3").arg(m_tabela, membro(), extra));
    st.bindAll(valoresMembro() + valoresExtra);
    st.step();
    const int n = st.column(0).toInt();
    st.reset();
    return n;
}

int Recordset::recordCount() const
{
    exigirAberto();
    if (lidoPorInteiro())
        return int(m_linhas.size());
    return contar(QString(), {});
}

// On the key path the 0-based position is the number of member rows strictly before the current
// key. Two earlier rows give 2.
int Recordset::absolutePosition() const
{
    exigirAberto();
    if (lidoPorInteiro())
        return (m_pos >= 0 && m_pos < int(m_linhas.size())) ? m_pos : -1;
    if (m_lugar != Lugar::Linha || m_vazio)
        return -1;
    QVariantList v;
    const QString antes = condicaoApos(0, false, v);
    return contar(QStringLiteral(" AND ") + antes, v);
}

bool Recordset::bof() const
{
    exigirAberto();
    if (lidoPorInteiro())
        return m_linhas.empty() || m_pos < 0;
    return m_vazio || m_lugar == Lugar::Antes;
}

bool Recordset::eof() const
{
    exigirAberto();
    if (lidoPorInteiro())
        return m_linhas.empty() || m_pos >= int(m_linhas.size());
    return m_vazio || m_lugar == Lugar::Depois;
}

// Clamps to the range from -1 (before the first row) to size (after the last row). With 3 rows, 7
// becomes 3. Any pending AddNew or Edit is dropped.
void Recordset::posicionarInteira(int pos)
{
    m_modo = Modo::Nenhum;
    m_pos = std::clamp(pos, -1, int(m_linhas.size()));
}

namespace {
[[noreturn]] void semRegisto()
{
    throw DbError(ErroBD::SemRegistoActual, QStringLiteral("Não existe registo actual."));
}
} // namespace

// An empty cursor throws rather than staying where it is.
void Recordset::moveFirst()
{
    exigirAberto();
    if (lidoPorInteiro()) {
        if (m_linhas.empty())
            semRegisto();
        posicionarInteira(0);
        return;
    }
    if (!lerVizinho(Sentido::Frente, false, nullptr))
        semRegisto();
}

void Recordset::moveLast()
{
    exigirAberto();
    if (lidoPorInteiro()) {
        if (m_linhas.empty())
            semRegisto();
        posicionarInteira(int(m_linhas.size()) - 1);
        return;
    }
    if (!lerVizinho(Sentido::Tras, false, nullptr))
        semRegisto();
}

// An empty cursor stays as it is, since m_vazio already makes bof and eof true.
void Recordset::moveAfterLast()
{
    exigirAberto();
    if (lidoPorInteiro()) {
        posicionarInteira(int(m_linhas.size()));
        return;
    }
    if (m_vazio)
        return;
    m_lugar = Lugar::Depois;
    m_modo = Modo::Nenhum;
    m_actualApagada = false;
}

// The next row is searched from the stored key, so this still works after the current row was
// removed.
void Recordset::moveNext()
{
    exigirAberto();
    if (eof())
        semRegisto();
    if (lidoPorInteiro()) {
        posicionarInteira(m_pos + 1);
        return;
    }
    const bool achou = m_lugar == Lugar::Antes ? lerVizinho(Sentido::Frente, false, nullptr)
                                               : lerVizinho(Sentido::Frente, true, nullptr);
    if (!achou) {
        m_lugar = Lugar::Depois;
        m_modo = Modo::Nenhum;
        m_actualApagada = false;
    }
}

void Recordset::movePrevious()
{
    exigirAberto();
    if (bof())
        semRegisto();
    if (lidoPorInteiro()) {
        posicionarInteira(m_pos - 1);
        return;
    }
    const bool achou = m_lugar == Lugar::Depois ? lerVizinho(Sentido::Tras, false, nullptr)
                                                : lerVizinho(Sentido::Tras, true, nullptr);
    if (!achou) {
        m_lugar = Lugar::Antes;
        m_modo = Modo::Nenhum;
        m_actualApagada = false;
    }
}

// Jumps by OFFSET in key order. A negative position stands before the first row, and one past the
// end stands after the last.
void Recordset::move(int posicao)
{
    exigirAberto();
    if (lidoPorInteiro()) {
        posicionarInteira(posicao);
        return;
    }
    if (posicao < 0) {
        m_lugar = Lugar::Antes;
        return;
    }
    QStringList chaves;
    for (const Termo &t : m_ordem)
        chaves << t.coluna;
    Statement &st = consulta(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 ORDER BY %5 LIMIT 1 OFFSET ?")
                                 .arg(m_listaSelect, chaves.join(QStringLiteral(", ")), m_tabela, membro(),
                                      ordemSql(Sentido::Frente)));
    st.bindAll(valoresMembro() << posicao);
    if (st.step())
        assentar(st);
    else
        m_lugar = Lugar::Depois;
    st.reset();
}

// Gives the rowid on the key path and the index on the read-whole path. It needs a current row
// that was not removed.
qint64 Recordset::bookmark() const
{
    exigirLinha();
    return lidoPorInteiro() ? m_pos : m_chave.last().toLongLong();
}

// Finds the row only while it still belongs to the query. m_vazio is cleared because a found row
// proves the cursor is no longer empty, for example after a first insert. On false the position is
// unchanged.
bool Recordset::moveToBookmark(qint64 id)
{
    exigirAberto();
    if (lidoPorInteiro()) {
        if (id < 0 || id >= qint64(m_linhas.size()))
            return false;
        posicionarInteira(int(id));
        return true;
    }
    QStringList chaves;
    for (const Termo &t : m_ordem)
        chaves << t.coluna;
    Statement &st = consulta(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 AND rowid = ?")
                                 .arg(m_listaSelect, chaves.join(QStringLiteral(", ")), m_tabela, membro()));
    st.bindAll(valoresMembro() << id);
    const bool achou = st.step();
    if (achou) {
        assentar(st);
        m_vazio = false;
    }
    st.reset();
    return achou;
}

// Linear scan by passo. A miss leaves the position unchanged and sets m_noMatch.
bool Recordset::procurarInteira(const Criterio &c, int desde, int passo)
{
    for (int i = desde; i >= 0 && i < int(m_linhas.size()); i += passo)
        if (c.avaliar(m_colunas, m_linhas[size_t(i)])) {
            posicionarInteira(i);
            m_noMatch = false;
            return true;
        }
    m_noMatch = true;
    return false;
}

bool Recordset::findFirst(const Criterio &c)
{
    exigirAberto();
    if (lidoPorInteiro())
        return procurarInteira(c, 0, 1);
    m_noMatch = !lerVizinho(Sentido::Frente, false, &c);
    return !m_noMatch;
}

bool Recordset::findLast(const Criterio &c)
{
    exigirAberto();
    if (lidoPorInteiro())
        return procurarInteira(c, int(m_linhas.size()) - 1, -1);
    m_noMatch = !lerVizinho(Sentido::Tras, false, &c);
    return !m_noMatch;
}

// The read-whole path starts at 0 when before the first row, because max turns -1 + 1 into 0
// anyway.
bool Recordset::findNext(const Criterio &c)
{
    exigirAberto();
    if (lidoPorInteiro())
        return procurarInteira(c, std::max(m_pos + 1, 0), 1);
    if (m_lugar == Lugar::Antes || m_vazio)
        return findFirst(c);
    // After the last row nothing can follow. The assignment sets m_noMatch and the method returns
    // false without a query.
    if (m_lugar == Lugar::Depois)
        return !(m_noMatch = true);
    m_noMatch = !lerVizinho(Sentido::Frente, true, &c);
    return !m_noMatch;
}

bool Recordset::findPrevious(const Criterio &c)
{
    exigirAberto();
    // min keeps a start past the end at the last row.
    if (lidoPorInteiro())
        return procurarInteira(c, std::min(m_pos - 1, int(m_linhas.size()) - 1), -1);
    if (m_lugar == Lugar::Depois || m_vazio)
        return findLast(c);
    if (m_lugar == Lugar::Antes)
        return !(m_noMatch = true);
    m_noMatch = !lerVizinho(Sentido::Tras, true, &c);
    return !m_noMatch;
}

// A row removed by this cursor counts as no current row for reads and writes.
void Recordset::exigirLinha() const
{
    exigirAberto();
    if (bof() || eof())
        semRegisto();
    if (m_actualApagada)
        throw DbError(ErroBD::RegistoEliminado, QStringLiteral("O registo foi eliminado."));
}

// Re-reads by rowid alone, ignoring membership, so a row that no longer passes the filter is still
// read. It throws only when the row is gone.
void Recordset::lerLinhaActual(QVariantList &linha) const
{
    Statement &st = consulta(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(m_listaSelect, m_tabela));
    st.bind(1, m_chave.last());
    if (!st.step()) {
        st.reset();
        throw DbError(ErroBD::RegistoEliminado, QStringLiteral("O registo foi eliminado por outro utilizador."));
    }
    linha.clear();
    for (int i = 0; i < m_colunas.size(); ++i)
        linha << st.column(i);
    st.reset();
}

int Recordset::indiceCampo(const QString &nome) const
{
    const auto it = m_indicePorNome.constFind(nome.toCaseFolded());
    if (it == m_indicePorNome.constEnd())
        throw DbError(ErroBD::CampoInexistente, QStringLiteral("O campo '%1' não existe.").arg(nome));
    return *it;
}

bool Recordset::hasField(const QString &nome) const
{
    return m_indicePorNome.contains(nome.toCaseFolded());
}

QVariant Recordset::value(const QString &nome) const
{
    exigirAberto();
    return value(indiceCampo(nome));
}

// While AddNew or Edit is pending, returns the buffer, so values set but not yet written are
// visible.
QVariant Recordset::value(int i) const
{
    exigirAberto();
    if (i < 0 || i >= m_colunas.size())
        throw DbError(ErroBD::CampoInexistente, QStringLiteral("O campo %1 não existe.").arg(i));
    if (m_modo != Modo::Nenhum)
        return m_buffer[i];
    exigirLinha();
    return lidoPorInteiro() ? m_linhas[size_t(m_pos)][i] : m_linha[i];
}

// A Null becomes an empty QString.
QString Recordset::text(const QString &nome) const
{
    const QVariant v = value(nome);
    return v.isNull() ? QString() : v.toString();
}

// Starts with all Nulls and no field marked. Only fields set with setValue are inserted, and the
// rest take the table's defaults.
void Recordset::addNew()
{
    exigirEscrita();
    m_buffer = QVariantList(m_colunas.size());
    m_alterado.assign(size_t(m_colunas.size()), false);
    m_modo = Modo::Novo;
}

// Reads the stored row again so that m_original, the baseline for the check in update, is what the
// table holds now. The current row shown is refreshed too.
void Recordset::edit()
{
    exigirEscrita();
    exigirLinha();
    lerLinhaActual(m_original); // edit what is stored now
    m_linha = m_original;
    m_buffer = m_original;
    m_alterado.assign(size_t(m_colunas.size()), false);
    m_modo = Modo::Editar;
}

// The name is checked before the mode, so an unknown field throws CampoInexistente even outside an
// edit.
void Recordset::setValue(const QString &nome, const QVariant &valor)
{
    exigirAberto();
    const int i = indiceCampo(nome);
    if (m_modo == Modo::Nenhum)
        throw DbError(ErroBD::UpdateSemEdit, QStringLiteral("Actualização sem AddNew ou Edit."));
    m_buffer[i] = FormaBD::paraBD(valor);
    m_alterado[size_t(i)] = true;
}

void Recordset::cancelUpdate()
{
    m_modo = Modo::Nenhum;
}

// Writes only the columns marked by setValue.
void Recordset::update()
{
    exigirAberto();
    if (m_modo == Modo::Nenhum)
        throw DbError(ErroBD::UpdateSemEdit, QStringLiteral("Actualização sem AddNew ou Edit."));
    QStringList cols;
    QVariantList vals;
    for (int i = 0; i < m_colunas.size(); ++i)
        if (m_alterado[size_t(i)]) {
            cols << citar(m_colunas[i]);
            vals << m_buffer[i];
        }
    sqlite3 *h = m_db->handle();
    if (m_modo == Modo::Novo) {
        QString sql;
        if (cols.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_tabela);
        } else {
            QStringList marcas;
            for (int i = 0; i < cols.size(); ++i)
                marcas << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(m_tabela, cols.join(QLatin1Char(',')),
                                                                         marcas.join(QLatin1Char(',')));
        }
        Statement st(h, sql, Contexto::Escrever);
        st.bindAll(vals).execute();
        // A row above the ceiling would fail membro(), so its rowid is added to m_proprios and the
        // cursor can reach it. The position does not move to the new row.
        m_lastModified = sqlite3_last_insert_rowid(h);
        if (m_lastModified > m_tecto)
            m_proprios.push_back(m_lastModified);
        m_modo = Modo::Nenhum;
        if (m_vazio) { // the first row of an empty cursor: stand before it, as after opening
            m_vazio = false;
            m_lugar = Lugar::Antes;
        }
        return;
    }

    // Optimistic locking: the row must still hold what it held when Edit began.
    const qint64 id = m_chave.last().toLongLong();
    // Starts its own transaction only when none is open. BEGIN IMMEDIATE takes the write lock
    // before the re-read, so the check and the write happen together. Inside a caller's
    // transaction the check runs within it.
    const bool propria = sqlite3_get_autocommit(h) != 0;
    if (propria)
        Statement(h, QStringLiteral("BEGIN IMMEDIATE"), Contexto::Escrever).execute();
    try {
        QVariantList agora;
        lerLinhaActual(agora);
        // Any column changed since edit aborts the write with nothing changed.
        for (int i = 0; i < m_colunas.size(); ++i)
            if (!mesmoValor(agora[i], m_original[i]))
                throw DbError(ErroBD::AlteradoPorOutro,
                              QStringLiteral("O registo foi alterado por outro utilizador desde que foi lido."));
        // With no field changed, only the check is done.
        if (!cols.isEmpty()) {
            QStringList sets;
            for (const QString &c : cols)
                sets << c + QStringLiteral(" = ?");
            Statement st(h, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(m_tabela, sets.join(QLatin1Char(','))),
                         Contexto::Escrever);
            vals << id;
            st.bindAll(vals).execute();
        }
        if (propria)
            Statement(h, QStringLiteral("COMMIT"), Contexto::Escrever).execute();
    } catch (...) {
        // Rolls back only its own transaction, and only while it is still open, then rethrows.
        if (propria && !sqlite3_get_autocommit(h))
            sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    m_lastModified = id;
    m_modo = Modo::Nenhum;
    // Re-reading through the bookmark refreshes the key too, so a changed sort value moves the row
    // to its new place. A row now outside the filter gets fresh values but keeps its old key, so
    // the next move continues from there.
    if (!moveToBookmark(id)) // show the row as written; one that left the query keeps its place
        lerLinhaActual(m_linha);
}

void Recordset::remove()
{
    exigirEscrita();
    exigirLinha();
    if (lidoPorInteiro())
        throw DbError(ErroBD::SoLeitura, QStringLiteral("O cursor é só de leitura."));
    const qint64 id = m_chave.last().toLongLong();
    Statement st(m_db->handle(), QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(m_tabela), Contexto::Escrever);
    st.bind(1, id).execute();
    // No row deleted means someone else removed it first.
    if (sqlite3_changes(m_db->handle()) == 0)
        throw DbError(ErroBD::RegistoEliminado, QStringLiteral("O registo já tinha sido eliminado por outro utilizador."));
    m_modo = Modo::Nenhum;
    m_actualApagada = true; // the next move goes on from its place
}

// Buttons 1 to 4 are first, previous, next and last. Previous and next that step off an end go
// back to the first or last row, so a cursor on its first row stays there. Any other number
// returns false without moving. On an empty cursor, moving throws.
bool MoveNavegacao(Recordset &rs, int botao)
{
    switch (botao) {
    case 1:
        rs.moveFirst();
        return true;
    case 2:
        rs.movePrevious();
        if (rs.bof())
            rs.moveFirst();
        return true;
    case 3:
        rs.moveNext();
        if (rs.eof())
            rs.moveLast();
        return true;
    case 4:
        rs.moveLast();
        return true;
    default:
        return false;
    }
}
