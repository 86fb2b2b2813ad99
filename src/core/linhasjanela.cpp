/*
 * Keeps a selection grid's list as rowids and marks and reads its cells only when shown.
 * SelecaoOrdenada::rowids gives the ordered rowids, either by running the grid's query or, for a
 * wide period, by marking the period's and range's rows from their indexes in per-rowid bitmaps
 * and then walking the order's index. LinhasJanela::repor takes those rowids and a Leitor; celulas
 * then reads blocks of Bloco positions through that Leitor, keeping the BlocosGuardados most
 * recently used. Inserted rows live beside the list as negative entries of m_ordem. ordenar
 * reorders rowids and marks together and drops the cached blocks, since blocks are keyed by
 * position.
 */
#include "core/linhasjanela.h"

#include "core/leituraprocura.h"
#include "core/programa.h"
#include "platform/database.h"

#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace {
// What a pass over a whole list held for a moment goes back to the system, so the program's
// size shows what it keeps.
void devolverMemoria()
{
    // With a padding of 0, glibc's malloc_trim hands back to the system the free heap memory it
    // can; memory still in use is untouched.
    malloc_trim(0);
}

// The first column of each index of `tabela`.
QStringList colunasIndexadas(Database &bd, const QString &tabela)
{
    QStringList r;
    // seqno 0 keeps only the leading column of each index, so a column that is only second in a
    // composite index is not listed.
    Statement st = bd.prepare(QStringLiteral("SELECT ii.name FROM pragma_index_list(?) il, pragma_index_info(il.name) ii "
                                             "WHERE ii.seqno = 0"));
    st.bind(1, tabela);
    while (st.step())
        r << st.column(0).toString();
    return r;
}

// The rows whose `coluna` lies between `de` and `ate`, marked, read from the column's index: the
// rows outside when they are fewer than half the table (a wide range or period), else the rows
// inside. Both are the same comparisons: outside is below, above, or no value.
std::vector<bool> marcarEntre(Database &bd, const QString &tabela, qint64 maximo, qint64 metade, const QString &coluna,
                              const QVariant &de, const QVariant &ate, bool *largo = nullptr)
{
    {
        // Each part through the index on its own (an OR of them may walk the whole index).
        std::vector<bool> m(size_t(maximo) + 1, true);
        // Counts the rows found outside the range, over all three parts; each one found is cleared
        // from m, which starts with every rowid marked in.
        qint64 fora = 0;
        // Below `de`, above `ate`, or NULL: together these are the rows BETWEEN leaves out.
        const std::pair<const char *, QVariantList> partes[] = {{"%1 < ?", {de}}, {"%1 > ?", {ate}}, {"%1 IS NULL", {}}};
        for (const auto &[condicao, valores] : partes) {
            if (fora > metade)
                break;
            Statement st = bd.prepare(QStringLiteral("SELECT rowid FROM %1 WHERE %2 LIMIT ?")
                                          .arg(tabela, QString::fromUtf8(condicao).arg(coluna)));
            // The limit is what is left of metade + 1, so across all parts at most one row past
            // half is fetched, which is enough to know that the outside is too large.
            st.bindAll(QVariantList(valores) << metade + 1 - fora);
            // step() runs before the count, so the row that takes fora to metade + 1 ends the loop
            // uncleared; m is thrown away in that case. Example: 1000 rows, metade 500; 200
            // outside gives m with 200 cleared and largo true; 600 outside stops at 501 and falls
            // to the inside query.
            while (st.step() && ++fora <= metade) {
                const qint64 id = sqlite3_column_int64(st.handle(), 0);
                // Rowids past `maximo` have no place in the bitmap and are skipped.
                if (id >= 0 && id <= maximo)
                    m[size_t(id)] = false;
            }
        }
        // True means the outside fitted within half, that is, the range is wide.
        if (largo)
            *largo = fora <= metade;
        if (fora <= metade)
            return m;
    }
    // The outside was too large: the rows inside are marked instead, from a single BETWEEN query.
    std::vector<bool> m(size_t(maximo) + 1, false);
    Statement st = bd.prepare(QStringLiteral("SELECT rowid FROM %1 WHERE %2 BETWEEN ? AND ?").arg(tabela, coluna));
    st.bindAll({de, ate});
    while (st.step()) {
        const qint64 id = sqlite3_column_int64(st.handle(), 0);
        if (id >= 0 && id <= maximo)
            m[size_t(id)] = true;
    }
    return m;
}
} // namespace

LinhasJanela::LinhasJanela(int colunas, int colunaMarca, QString brancoMarca)
    : m_colunas(colunas), m_colunaMarca(colunaMarca), m_branco(std::move(brancoMarca))
{
}

void LinhasJanela::repor(std::vector<qint64> rowids, Marca marca, Leitor leitor)
{
    // The first rows are read before the list is replaced: the grid shows them at once, and a
    // list that cannot be read leaves the one before.
    LinhasJanela nova(m_colunas, m_colunaMarca, m_branco);
    // Built in `nova` so that *this is touched only after bloco(0) has succeeded.
    nova.m_ordem = std::move(rowids);
    nova.m_ordem.shrink_to_fit();
    nova.m_marcas.assign(nova.m_ordem.size(), marca);
    // Every row starts with the same mark, so the count is all or none.
    nova.m_marcadas = marca == Marca::Marcada ? nova.linhas() : 0;
    nova.m_leitor = std::move(leitor);
    // Reads through the new leitor; the block is cached in `nova` and moves with it.
    if (nova.linhas() > 0)
        nova.bloco(0);
    *this = std::move(nova);
}

int LinhasJanela::inserir(QStringList celulas)
{
    // Padding makes at(m_colunaMarca) valid for a short row.
    while (celulas.size() < m_colunas)
        celulas << QString();
    const bool marcada = celulas.at(m_colunaMarca) == QLatin1String("S");
    // "S" is marked and empty is Vazia; any other text is Branco, which is later shown as m_branco
    // and not as the row's own text.
    const Marca m = marcada ? Marca::Marcada : celulas.at(m_colunaMarca).isEmpty() ? Marca::Vazia : Marca::Branco;
    m_inseridas.push_back(std::move(celulas));
    // The first inserted row is stored as -1, the n-th (from 0) as -(n + 1), so the sign tells
    // table rows from inserted ones.
    m_ordem.push_back(-qint64(m_inseridas.size()));
    m_marcas.push_back(m);
    if (marcada)
        ++m_marcadas;
    return int(m_inseridas.size()) - 1;
}

int LinhasJanela::inserida(int i) const
{
    if (i < 0 || i >= linhas() || m_ordem[size_t(i)] > 0)
        return -1;
    return int(-m_ordem[size_t(i)] - 1);
}

bool LinhasJanela::marcada(int i) const
{
    return i >= 0 && i < linhas() && m_marcas[size_t(i)] == Marca::Marcada;
}

bool LinhasJanela::alternar(int i)
{
    if (i < 0 || i >= linhas())
        return false;
    Marca &m = m_marcas[size_t(i)];
    // An inserted row's own blank counts as unmarked too.
    if (m == Marca::Marcada) {
        // Unmarking always gives Vazia, so a row that showed the blank reads "" afterwards.
        m = Marca::Vazia;
        --m_marcadas;
    } else {
        m = Marca::Marcada;
        ++m_marcadas;
    }
    return true;
}

void LinhasJanela::marcarTodas()
{
    std::fill(m_marcas.begin(), m_marcas.end(), Marca::Marcada);
    m_marcadas = linhas();
}

void LinhasJanela::limparMarcas()
{
    // Vazia for every row, so rows that showed the grid's blank read "" too.
    std::fill(m_marcas.begin(), m_marcas.end(), Marca::Vazia);
    m_marcadas = 0;
}

QString LinhasJanela::textoMarca(Marca m) const
{
    return m == Marca::Marcada ? QStringLiteral("S") : m == Marca::Branco ? m_branco : QString();
}

void LinhasJanela::esquecerBlocos()
{
    m_blocos.clear();
    m_usados.clear();
}

const std::vector<QStringList> &LinhasJanela::bloco(int b) const
{
    // A cache hit moves the block to the front of m_usados; the least recently used stays at the
    // back.
    auto it = m_blocos.find(b);
    if (it != m_blocos.end()) {
        m_usados.remove(b);
        m_usados.push_front(b);
        return it.value();
    }
    // Block b covers positions b*Bloco up to the list's end; for example, block 2 is positions
    // 200–299.
    const size_t de = size_t(b) * Bloco;
    const size_t ate = std::min(m_ordem.size(), de + Bloco);
    // Only table rows are read; inserted rows (negative entries) get an empty placeholder here and
    // their cells come from m_inseridas in celulas.
    std::vector<qint64> ids;
    for (size_t i = de; i < ate; ++i)
        if (m_ordem[i] > 0)
            ids.push_back(m_ordem[i]);
    QHash<qint64, QStringList> lidas;
    if (!ids.empty() && m_leitor)
        m_leitor(ids, -1, [&](qint64 id, const QStringList &celulas) { lidas.insert(id, celulas); });
    std::vector<QStringList> linhas;
    linhas.reserve(ate - de);
    for (size_t i = de; i < ate; ++i) {
        // A rowid the leitor never delivered (a row deleted since) gets an empty list, padded to
        // an empty row.
        QStringList l = m_ordem[i] > 0 ? lidas.value(m_ordem[i]) : QStringList();
        while (l.size() < m_colunas)
            l << QString();
        linhas.push_back(std::move(l));
    }
    // Evicts from the back until there is room, so at most BlocosGuardados blocks are kept.
    while (int(m_usados.size()) >= BlocosGuardados) {
        m_blocos.remove(m_usados.back());
        m_usados.pop_back();
    }
    m_usados.push_front(b);
    // The reference points into m_blocos; celulas copies from it before any further bloco call
    // changes the cache.
    return m_blocos.insert(b, std::move(linhas)).value();
}

QStringList LinhasJanela::celulas(int i) const
{
    if (i < 0 || i >= linhas())
        return {};
    const int n = inserida(i);
    // Example: i = 250 reads block 2, entry 50.
    QStringList l = n >= 0 ? m_inseridas[size_t(n)] : bloco(i / Bloco)[size_t(i % Bloco)];
    // The cached mark cell is never used; the mark always comes from m_marcas, so alternar needs
    // no block change.
    l[m_colunaMarca] = textoMarca(m_marcas[size_t(i)]);
    return l;
}

void LinhasJanela::percorrer(const std::function<bool(int, const QStringList &)> &f, bool soMarcadas) const
{
    for (int i = 0; i < linhas(); ++i) {
        if (soMarcadas && !marcada(i))
            continue;
        // Each row goes through celulas, so blocks are read as the walk reaches them and older
        // ones are evicted.
        if (!f(i, celulas(i)))
            return;
    }
}

void LinhasJanela::ordenar(int coluna)
{
    // A column outside the grid leaves the order unchanged.
    if (coluna < 0 || coluna >= m_colunas)
        return;
    const size_t n = m_ordem.size();
    // Every row's text of the column in one pool, read in rowid order (the table's own order)
    // a few thousand rows at a time.
    std::u16string pool;
    // Each position's text is an (offset, length) pair into `pool`; a position never filled keeps
    // {0, 0}, the empty text, so a deleted row sorts first.
    std::vector<std::pair<quint32, quint32>> chaves(n, {0, 0});
    auto guardar = [&](size_t i, const QString &t) {
        chaves[i] = {quint32(pool.size()), quint32(t.size())};
        pool.append(reinterpret_cast<const char16_t *>(t.utf16()), size_t(t.size()));
    };
    std::vector<std::pair<qint64, quint32>> porRowid;
    for (size_t i = 0; i < n; ++i) {
        // The mark column sorts by its shown text and needs no read.
        if (coluna == m_colunaMarca)
            guardar(i, textoMarca(m_marcas[i]));
        else if (m_ordem[i] < 0)
            guardar(i, m_inseridas[size_t(-m_ordem[i] - 1)].at(coluna));
        else
            porRowid.emplace_back(m_ordem[i], quint32(i));
    }
    // Sorting by rowid gives the ascending rowids the Leitor's whole-column read is given.
    std::sort(porRowid.begin(), porRowid.end());
    if (!porRowid.empty() && m_leitor) {
        std::vector<qint64> ids;
        ids.reserve(porRowid.size());
        for (const auto &p : porRowid)
            ids.push_back(p.first);
        // The place of each rowid looked up directly (the values come in the index's order).
        std::vector<quint32> lugar;
        const qint64 maximo = ids.back();
        // A direct table only while the largest rowid is close to the row count. Example: 100000
        // rows allow rowids up to 1800000, a table of about 7 MB; past that, each value is found
        // by binary search in porRowid.
        if (maximo <= qint64(n) * 8 + 1000000) {
            lugar.assign(size_t(maximo) + 1, quint32(-1));
            for (const auto &p : porRowid)
                lugar[size_t(p.first)] = p.second;
        }
        m_leitor(ids, coluna, [&](qint64 id, const QStringList &celulas) {
            if (!lugar.empty()) {
                if (id >= 0 && id <= maximo && lugar[size_t(id)] != quint32(-1))
                    guardar(lugar[size_t(id)], celulas.value(0));
                return;
            }
            // Pairing the id with 0 finds the first entry of that rowid.
            auto it = std::lower_bound(porRowid.begin(), porRowid.end(), std::pair<qint64, quint32>(id, 0));
            if (it != porRowid.end() && it->first == id)
                guardar(it->second, celulas.value(0));
        });
    }
    // Freed before the sort, which allocates posicoes.
    porRowid = {};
    std::vector<quint32> posicoes(n);
    for (size_t i = 0; i < n; ++i)
        posicoes[i] = quint32(i);
    auto texto = [&](quint32 i) { return std::u16string_view(pool.data() + chaves[i].first, chaves[i].second); };
    // u16string_view compares UTF-16 code units, so the order is by code value and not by locale;
    // stable_sort keeps equal texts in their list order.
    std::stable_sort(posicoes.begin(), posicoes.end(), [&](quint32 a, quint32 b) { return texto(a) < texto(b); });
    std::vector<qint64> ordem(n);
    std::vector<Marca> marcas(n);
    for (size_t i = 0; i < n; ++i) {
        // Marks are permuted with their rows; nothing is changed until here, so a DbError from the
        // leitor leaves the list as it was.
        ordem[i] = m_ordem[posicoes[i]];
        marcas[i] = m_marcas[posicoes[i]];
    }
    m_ordem = std::move(ordem);
    m_marcas = std::move(marcas);
    // The cached blocks hold old positions and no longer match.
    esquecerBlocos();
    pool = {};
    chaves = {};
    posicoes = {};
    devolverMemoria();
}

void LinhasJanela::lerPorRowid(Database &bd, const QString &tabela, const QString &campos,
                               const std::vector<qint64> &rowids, const std::function<void(Statement &)> &f)
{
    constexpr size_t PorConsulta = 500;
    auto consulta = [&](size_t m) {
        QString marcas;
        marcas.reserve(int(m) * 2);
        for (size_t i = 0; i < m; ++i)
            marcas += i ? QStringLiteral(",?") : QStringLiteral("?");
        return bd.prepare(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid IN (%3)").arg(campos, tabela, marcas));
    };
    // The full-size statement is prepared once and reset for each full chunk; only the last,
    // shorter chunk gets its own. Example: 1234 rowids make two chunks of 500 on `cheia` and one
    // of 234 on `parcial`.
    Statement cheia;
    for (size_t k = 0; k < rowids.size(); k += PorConsulta) {
        const size_t m = std::min(PorConsulta, rowids.size() - k);
        Statement parcial;
        Statement *st = &parcial;
        if (m == PorConsulta) {
            if (!cheia.valid())
                cheia = consulta(m);
            // Reset before rebinding, so the reused statement runs from the start.
            cheia.reset();
            st = &cheia;
        } else {
            parcial = consulta(m);
        }
        for (size_t i = 0; i < m; ++i)
            st->bind(int(i) + 1, rowids[k + i]);
        // Rows come in whatever order SQLite returns, and a missing rowid gives no row.
        while (st->step())
            f(*st);
    }
}

void LinhasJanela::lerCampo(Database &bd, const QString &tabela, const QString &campo, const std::vector<qint64> &rowids,
                            const std::function<void(qint64, const QVariant &)> &f)
{
    // For a good part of the table the index, read in its order, costs less than finding each row.
    if (!rowids.empty() && qint64(rowids.size()) * 4 >= ContaRegistos(bd, tabela)
        && rowids.back() <= qint64(rowids.size()) * 8 + 1000000
        && colunasIndexadas(bd, tabela).contains(campo, Qt::CaseInsensitive)) {
        // Sized by the last rowid, so `rowids` must be ascending.
        std::vector<bool> pedidos(size_t(rowids.back()) + 1, false);
        for (qint64 id : rowids)
            if (id >= 0)
                pedidos[size_t(id)] = true;
        // ORDER BY on the field lets SQLite walk its index; values arrive in field order, not
        // rowid order.
        Statement st = bd.prepare(QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY %1").arg(campo, tabela));
        while (st.step()) {
            const qint64 id = sqlite3_column_int64(st.handle(), 0);
            if (id >= 0 && id < qint64(pedidos.size()) && pedidos[size_t(id)])
                f(id, st.column(1));
        }
        return;
    }
    // Column 0 is the rowid and column 1 the field, as lerPorRowid selects them.
    lerPorRowid(bd, tabela, campo, rowids, [&](Statement &st) { f(st.column(0).toLongLong(), st.column(1)); });
}

std::function<Database &()> LinhasJanela::fonte(Database &bd)
{
    // Whether the database is the shared one is decided once, when the closure is made.
    const bool partilhada = &bd == programa().bd.BDFunerária.get();
    Database *dada = &bd;
    return [partilhada, dada]() -> Database & {
        // Only the shared database is looked up again at each call; any other keeps the pointer it
        // was given.
        Database *db = partilhada ? programa().bd.BDFunerária.get() : dada;
        if (!db || !db->isOpen())
            throw DbError(ErroBD::ObjectoInvalido, QStringLiteral("A base de dados dos processos não está aberta."));
        if (db->emLeituraLonga())
            throw DbError(ErroBD::Bloqueado, QStringLiteral("A base de dados dos processos está a ser lida."));
        return *db;
    };
}


QString SelecaoOrdenada::colunaFaixaDe(int ordenacao)
{
    return ordenacao == 2   ? QStringLiteral("Nome")
           : ordenacao == 3 ? QStringLiteral("Fune_Cemitério")
                            : QStringLiteral("Código");
}

SelecaoOrdenada SelecaoOrdenada::processos(const QString &sql, const QVariantList &valores, int ordenacao)
{
    SelecaoOrdenada s;
    s.tabela = QStringLiteral("Defuntos");
    s.sql = sql;
    s.valores = valores;
    s.colunaFaixa = colunaFaixaDe(ordenacao);
    // The first two values are the range; the period and `ordem` stay empty, so porIndices returns
    // false until the caller fills them.
    s.de = valores.value(0);
    s.ate = valores.value(1);
    return s;
}

bool SelecaoOrdenada::porIndices(Database &bd) const
{
    if (ordem.isEmpty())
        return false;
    const QStringList indexadas = colunasIndexadas(bd, tabela);
    auto tem = [&](const QString &c) { return indexadas.contains(c, Qt::CaseInsensitive); };
    // The order's column, the range's and every period column must each lead some index.
    if (!tem(ordem) || !tem(colunaFaixa))
        return false;
    for (const QString &c : colunasPeriodo)
        if (!tem(c))
            return false;
    return true;
}

std::vector<qint64> SelecaoOrdenada::rowids(Database &bd, Caminho caminho) const
{
    Leitura leitura(bd); // every pass sees one state of the file
    std::vector<qint64> r;
    QStringList condicoes;
    for (const QString &c : colunasPeriodo)
        condicoes << QStringLiteral("%1 BETWEEN ? AND ?").arg(c);
    // For example "(A BETWEEN ? AND ? OR B BETWEEN ? AND ?)", matching valoresPeriodo two values a
    // column.
    const QString periodo = condicoes.isEmpty() ? QString() : u'(' + condicoes.join(QStringLiteral(" OR ")) + u')';
    bool largo = caminho == Caminho::Indices;
    if (caminho == Caminho::Escolhido) {
        // Wide: the period holds more than a twentieth of the table.
        const qint64 limite = std::max<qint64>(1, ContaRegistos(bd, tabela) / 20);
        largo = periodo.isEmpty()
                || bd.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 WHERE %2 LIMIT ?)").arg(tabela, periodo),
                             QVariantList(valoresPeriodo) << limite)
                           .toLongLong()
                       >= limite;
    }
    // Indices takes this path without checking porIndices; Consulta never does.
    if (largo && (caminho == Caminho::Indices || porIndices(bd))) {
        const qint64 maximo = bd.scalar(QStringLiteral("SELECT MAX(rowid) FROM %1").arg(tabela)).toLongLong();
        // An empty table has no rowids.
        if (maximo <= 0)
            return r;
        std::vector<bool> noPeriodo, naFaixa;
        const qint64 metade = std::max<qint64>(1, ContaRegistos(bd, tabela) / 2);
        // Each column of the period through its own index, the marks joined.
        for (int i = 0; i < colunasPeriodo.size(); ++i) {
            std::vector<bool> m = marcarEntre(bd, tabela, maximo, metade, colunasPeriodo[i], valoresPeriodo.value(2 * i),
                                              valoresPeriodo.value(2 * i + 1));
            // The first column's marks are taken as they are; the later columns are added in,
            // since a row is in the period when any column matches.
            if (i == 0)
                noPeriodo = std::move(m);
            else
                for (size_t k = 0; k < m.size(); ++k)
                    if (m[k])
                        noPeriodo[k] = true;
        }
        // A narrow range on the order's own column is walked in its index; otherwise the
        // range is marked too and the whole order walked.
        bool faixaLarga = false;
        naFaixa = marcarEntre(bd, tabela, maximo, metade, colunaFaixa, de, ate, &faixaLarga);
        // Only a narrow range on the order's column is put in the WHERE, so the walk covers just
        // that part of the index; naFaixa is still checked below.
        const bool faixaNaOrdem = !faixaLarga && colunaFaixa.compare(ordem, Qt::CaseInsensitive) == 0;
        const QString faixa = QStringLiteral("%1 BETWEEN ? AND ?").arg(colunaFaixa);
        // The order's own index, which holds the rowids: no row is read.
        r.reserve(noPeriodo.empty() ? size_t(maximo) : size_t(std::count(noPeriodo.begin(), noPeriodo.end(), true)));
        Statement st = bd.prepare(QStringLiteral("SELECT rowid FROM %1%2 ORDER BY %3%4")
                                      .arg(tabela, faixaNaOrdem ? QStringLiteral(" WHERE ") + faixa : QString(), ordem,
                                           descendente ? QStringLiteral(" DESC") : QString()));
        if (faixaNaOrdem)
            st.bindAll({de, ate});
        while (st.step()) {
            const qint64 id = sqlite3_column_int64(st.handle(), 0);
            // The bitmaps reach only up to `maximo`.
            if (id < 0 || id > maximo)
                continue;
            // An empty bitmap means no filter of that kind.
            if ((noPeriodo.empty() || noPeriodo[size_t(id)]) && (naFaixa.empty() || naFaixa[size_t(id)]))
                r.push_back(id);
        }
        r.shrink_to_fit(); // reserved for the whole period: the range may have left some out
        return r;
    }
    // A wide period the indexes cannot answer reads the table once, in its own order.
    QString sqlPasso = sql;
    // A wide period that the indexes cannot answer is forced into a table scan by NOT INDEXED; the
    // text changes only when `sql` holds "FROM <tabela> " with that trailing space. A narrow
    // period runs the query as given.
    if (largo)
        sqlPasso.replace(QStringLiteral("FROM %1 ").arg(tabela), QStringLiteral("FROM %1 NOT INDEXED ").arg(tabela));
    Statement st = bd.prepare(sqlPasso);
    st.bindAll(valores);
    while (st.step())
        r.push_back(sqlite3_column_int64(st.handle(), 0));
    r.shrink_to_fit();
    devolverMemoria();
    return r;
}
