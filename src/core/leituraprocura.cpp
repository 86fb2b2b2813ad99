/*
 * Reads the rows of a LIKE search page by page. For a search by Nome ordered by Nome and Código,
 * when the full-text table exists, planear turns the pattern's plain runs into a MATCH expression;
 * with few candidates every matching row is read from the index at once. Otherwise the rows come
 * from keyset paging over the table, each page starting after the order values of the last row
 * read. contarParte counts matches in chunks while the total is unknown. comecar runs on the first
 * proximas or contarParte call.
 */
#include "core/leituraprocura.h"

#include "platform/database.h"

#include <sqlite3.h>

namespace {

// Letters beyond these may fold otherwise in the index than in the program's LIKE: a run stops
// at them, so the index never leaves out a row the LIKE would take.
constexpr char16_t UltimaLetraSegura = 0x24F;

// The index of the "]" closing a bracket list opened at i, or -1 when "[" is a plain character.
qsizetype fimLista(const QString &p, qsizetype i)
{
    // A "!" right after "[" is skipped before looking for "]"; with no "]" indexOf gives -1 and
    // "[" stays a plain character.
    qsizetype j = i + 1;
    if (j < p.size() && p[j] == u'!')
        ++j;
    const qsizetype fecho = p.indexOf(u']', j);
    return fecho;
}

QString entreAspas(const QString &pedaco)
{
    QString s = pedaco;
    // Quotes are doubled inside the quoted phrase so the MATCH expression keeps its form.
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

QString listaColunas(const QStringList &colunas)
{
    return colunas.join(QStringLiteral(", "));
}

} // namespace

LeituraProcura::Plano LeituraProcura::planear(const QString &padrao)
{
    QStringList pedacos;
    QString corrente;
    int partes = 0;    // runs of plain characters
    int curingas = 0;  // wildcards other than "*"
    bool seguro = true;
    auto fecha = [&] {
        // Runs of fewer than 3 characters give no MATCH term and are left to the LIKE:
        // "*ab*silva*" gives only "silva" in quotes.
        if (corrente.size() >= 3)
            pedacos << entreAspas(corrente);
        corrente.clear();
    };
    for (qsizetype i = 0; i < padrao.size(); ++i) {
        const QChar c = padrao[i];
        if (c == u'*') {
            fecha();
            ++partes;
            continue;
        }
        // "?" and "#" stand for one character and "[...]" for one from a list; each ends the
        // current run.
        if (c == u'?' || c == u'#') {
            fecha();
            ++curingas;
            continue;
        }
        if (c == u'[') {
            const qsizetype f = fimLista(padrao, i);
            if (f >= 0) {
                fecha();
                ++curingas;
                i = f;
                continue;
            }
        }
        // Such a character splits the run and marks the plan as not exact.
        if (c.unicode() > UltimaLetraSegura || c.isSurrogate()) {
            fecha();
            seguro = false;
            continue;
        }
        corrente += c;
    }
    fecha();

    Plano p;
    // "*jose*silva*" gives the two quoted runs joined by " AND ".
    p.pedacos = pedacos.join(QStringLiteral(" AND "));
    // "*text*": the index's rows are the pattern's, provided the text does not end in a blank
    // (the LIKE compares the stored value without its trailing blanks).
    p.exacto = seguro && curingas == 0 && pedacos.size() == 1 && padrao.size() >= 5 && padrao.startsWith(u'*')
               && padrao.endsWith(u'*') && padrao.count(u'*') == 2 && !padrao.at(padrao.size() - 2).isSpace();
    Q_UNUSED(partes);
    return p;
}

LeituraProcura::LeituraProcura(Database &bd, Definicao definicao, QString padrao)
    : m_bd(bd), m_def(std::move(definicao)), m_padrao(std::move(padrao))
{
}

void LeituraProcura::comecar()
{
    m_comecada = true;
    // The index is used only when the wanted order is the index query's own ORDER BY Nome, Código.
    const bool porNome = !m_def.indice.isEmpty() && m_def.coluna == QLatin1String("Nome")
                         && m_def.ordem == QStringList{QStringLiteral("Nome"), QStringLiteral("Código")};
    if (!porNome)
        return;
    m_plano = planear(m_padrao);
    if (m_plano.pedacos.isEmpty())
        return;
    // A file made before the index has none: the walk serves it.
    if (m_bd.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN (?, ?)"),
                    {m_def.indice, m_def.tabela})
            .toInt()
        != 2)
        return;
    m_usaIndice = true;
    const qint64 candidatos =
        m_bd.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %1 MATCH ?").arg(m_def.indice), {m_plano.pedacos})
            .toLongLong();
    // When exact, the candidate count is already the total, with no rows read.
    if (m_plano.exacto)
        m_total = candidatos;
    if (candidatos > LimiteLeituraUnica && !m_completa)
        return; // many rows: the ordered walk finds the first ones sooner than reading them all
    Statement st = m_bd.prepare(QStringLiteral("SELECT Código, Nome FROM %1 WHERE %1 MATCH ? AND RTRIM(Nome) LIKE ? "
                                               "ORDER BY Nome COLLATE PT, Código COLLATE PT")
                                    .arg(m_def.indice));
    st.bind(1, m_plano.pedacos);
    st.bind(2, m_padrao);
    // Every matching row is read here in one go, and m_total becomes the count after the LIKE
    // filter.
    while (st.step())
        m_todas.push_back({st.column(0).toString(), st.column(1).toString()});
    m_total = qint64(m_todas.size());
    m_lidaDoIndice = true;
}

QString LeituraProcura::consultaPasso() const
{
    const QString ordem = listaColunas(m_def.ordem);
    QString seguinte;
    // After the page ending in ("Silva", "0042") with order Nome, Código, the next query adds AND
    // (Nome, Código) > (?, ?) bound to those values.
    if (!m_ultima.isEmpty()) {
        QStringList marcas;
        for (int i = 0; i < m_def.ordem.size(); ++i)
            marcas << QStringLiteral("?");
        seguinte = QStringLiteral(" AND (%1) > (%2)").arg(ordem, marcas.join(QStringLiteral(", ")));
    }
    // Placeholders come in the order proximas binds them: the pattern, then the last row's order
    // values, then the LIMIT.
    return QStringLiteral("SELECT Código, Nome, %1 FROM %2 WHERE RTRIM(%3) LIKE ?%4 ORDER BY %1 LIMIT ?")
        .arg(ordem, m_def.tabela, m_def.coluna, seguinte);
}

std::vector<LeituraProcura::Linha> LeituraProcura::proximas(int n)
{
    if (!m_comecada)
        comecar();
    std::vector<Linha> r;
    if (m_fim || n <= 0)
        return r;
    // On the index path pages are slices of the rows already read, and m_entregues marks how far
    // they have gone.
    if (m_lidaDoIndice) {
        while (m_entregues < m_todas.size() && int(r.size()) < n)
            r.push_back(m_todas[m_entregues++]);
        m_fim = m_entregues >= m_todas.size();
        return r;
    }
    Statement st = m_bd.prepare(consultaPasso());
    int p = 1;
    st.bind(p++, m_padrao);
    for (const QVariant &v : std::as_const(m_ultima))
        st.bind(p++, v);
    st.bind(p, n);
    const int nOrdem = int(m_def.ordem.size());
    while (st.step()) {
        r.push_back({st.column(0).toString(), st.column(1).toString()});
        // Only the last row's order values are kept (result columns 2 onward); they start the next
        // page.
        m_ultima.clear();
        for (int i = 0; i < nOrdem; ++i)
            m_ultima << st.column(2 + i);
    }
    m_lidas += qint64(r.size());
    // A short page means the end: asking 200 and getting 37 sets m_fim and makes the rows read the
    // total.
    if (int(r.size()) < n) {
        m_fim = true;
        m_total = m_lidas;
    }
    return r;
}

bool LeituraProcura::contarParte(int linhas)
{
    if (!m_comecada)
        comecar();
    // A known total, from an exact plan or a finished read, makes counting unnecessary.
    if (m_total >= 0)
        return true;
    // Along the searched column's own index when the order begins with it (only the index is
    // read), else along the table.
    const bool peloIndice = !m_def.ordem.isEmpty() && m_def.ordem.first() == m_def.coluna;
    const QString chave = peloIndice ? QStringLiteral("%1, rowid").arg(m_def.coluna) : QStringLiteral("rowid");
    const bool continua = m_contagemIniciada;
    QStringList condicoes;
    if (peloIndice)
        condicoes << QStringLiteral("%1 IS NOT NULL").arg(m_def.coluna); // never matches; keeps the key whole
    if (continua)
        condicoes << QStringLiteral("(%1) > (%2)").arg(chave, peloIndice ? QStringLiteral("?, ?") : QStringLiteral("?"));
    // By index this reads, for instance, SELECT RTRIM(Nome) LIKE ?, rowid, Nome FROM T WHERE Nome
    // IS NOT NULL AND (Nome, rowid) > (?, ?) ORDER BY Nome, rowid LIMIT ?.
    const QString sql = QStringLiteral("SELECT RTRIM(%1) LIKE ?, rowid%2 FROM %3%4 ORDER BY %5 LIMIT ?")
                            .arg(m_def.coluna, peloIndice ? QStringLiteral(", ") + m_def.coluna : QString(),
                                 m_def.tabela,
                                 condicoes.isEmpty() ? QString()
                                                     : QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND ")),
                                 chave);
    Statement st = m_bd.prepare(sql);
    int p = 1;
    st.bind(p++, m_padrao);
    if (continua) {
        if (peloIndice)
            st.bind(p++, m_ultimoValorContagem);
        st.bind(p++, m_proximoRowid);
    }
    st.bind(p, linhas);
    int vistas = 0;
    sqlite3_stmt *h = st.handle();
    while (st.step()) {
        ++vistas;
        // Column 0 is 1 only for a matching row; 0 and NULL are not counted.
        if (sqlite3_column_int(h, 0) == 1)
            ++m_contados;
        m_proximoRowid = sqlite3_column_int64(h, 1);
        // rowid is taken from every row, but the column value only from the last row of a full
        // chunk; a short chunk ends the count and needs no continuation.
        if (peloIndice && vistas == linhas)
            m_ultimoValorContagem = st.column(2);
    }
    m_contagemIniciada = m_contagemIniciada || vistas > 0;
    // Fewer rows than asked means the scan reached the end, so the matches counted are the total.
    if (vistas < linhas)
        m_total = m_contados;
    return m_total >= 0;
}

qint64 ContaRegistos(Database &bd, const QString &tabela)
{
    // A non-null count stored in Contagens for the table is used as it stands; otherwise the table
    // is counted with COUNT(*).
    if (bd.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'Contagens'")).toInt() > 0) {
        const QVariant n = bd.scalar(QStringLiteral("SELECT Registos FROM Contagens WHERE Tabela = ?"), {tabela});
        if (!n.isNull())
            return n.toLongLong();
    }
    return bd.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela)).toLongLong();
}
