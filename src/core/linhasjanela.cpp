#include "core/linhasjanela.h"

#include "core/programa.h"
#include "platform/database.h"

#include <algorithm>
#include <string>
#include <string_view>

LinhasJanela::LinhasJanela(int colunas, int colunaMarca, QString brancoMarca)
    : m_colunas(colunas), m_colunaMarca(colunaMarca), m_branco(std::move(brancoMarca))
{
}

void LinhasJanela::repor(std::vector<qint64> rowids, Marca marca, Leitor leitor)
{
    // The first rows are read before the list is replaced: the grid shows them at once, and a
    // list that cannot be read leaves the one before.
    LinhasJanela nova(m_colunas, m_colunaMarca, m_branco);
    nova.m_ordem = std::move(rowids);
    nova.m_ordem.shrink_to_fit();
    nova.m_marcas.assign(nova.m_ordem.size(), marca);
    nova.m_marcadas = marca == Marca::Marcada ? nova.linhas() : 0;
    nova.m_leitor = std::move(leitor);
    if (nova.linhas() > 0)
        nova.bloco(0);
    *this = std::move(nova);
}

int LinhasJanela::inserir(QStringList celulas)
{
    while (celulas.size() < m_colunas)
        celulas << QString();
    const bool marcada = celulas.at(m_colunaMarca) == QLatin1String("S");
    const Marca m = marcada ? Marca::Marcada : celulas.at(m_colunaMarca).isEmpty() ? Marca::Vazia : Marca::Branco;
    m_inseridas.push_back(std::move(celulas));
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
    auto it = m_blocos.find(b);
    if (it != m_blocos.end()) {
        m_usados.remove(b);
        m_usados.push_front(b);
        return it.value();
    }
    const size_t de = size_t(b) * Bloco;
    const size_t ate = std::min(m_ordem.size(), de + Bloco);
    std::vector<qint64> ids;
    for (size_t i = de; i < ate; ++i)
        if (m_ordem[i] > 0)
            ids.push_back(m_ordem[i]);
    QHash<qint64, QStringList> lidas;
    if (!ids.empty() && m_leitor)
        lidas = m_leitor(ids, -1);
    std::vector<QStringList> linhas;
    linhas.reserve(ate - de);
    for (size_t i = de; i < ate; ++i) {
        QStringList l = m_ordem[i] > 0 ? lidas.value(m_ordem[i]) : QStringList();
        while (l.size() < m_colunas)
            l << QString();
        linhas.push_back(std::move(l));
    }
    while (int(m_usados.size()) >= BlocosGuardados) {
        m_blocos.remove(m_usados.back());
        m_usados.pop_back();
    }
    m_usados.push_front(b);
    return m_blocos.insert(b, std::move(linhas)).value();
}

QStringList LinhasJanela::celulas(int i) const
{
    if (i < 0 || i >= linhas())
        return {};
    const int n = inserida(i);
    QStringList l = n >= 0 ? m_inseridas[size_t(n)] : bloco(i / Bloco)[size_t(i % Bloco)];
    l[m_colunaMarca] = textoMarca(m_marcas[size_t(i)]);
    return l;
}

void LinhasJanela::percorrer(const std::function<bool(int, const QStringList &)> &f, bool soMarcadas) const
{
    for (int i = 0; i < linhas(); ++i) {
        if (soMarcadas && !marcada(i))
            continue;
        if (!f(i, celulas(i)))
            return;
    }
}

void LinhasJanela::ordenar(int coluna)
{
    if (coluna < 0 || coluna >= m_colunas)
        return;
    const size_t n = m_ordem.size();
    // Every row's text of the column in one pool, read in rowid order (the table's own order)
    // a few thousand rows at a time.
    std::u16string pool;
    std::vector<std::pair<quint32, quint32>> chaves(n, {0, 0});
    auto guardar = [&](size_t i, const QString &t) {
        chaves[i] = {quint32(pool.size()), quint32(t.size())};
        pool.append(reinterpret_cast<const char16_t *>(t.utf16()), size_t(t.size()));
    };
    std::vector<std::pair<qint64, quint32>> porRowid;
    for (size_t i = 0; i < n; ++i) {
        if (coluna == m_colunaMarca)
            guardar(i, textoMarca(m_marcas[i]));
        else if (m_ordem[i] < 0)
            guardar(i, m_inseridas[size_t(-m_ordem[i] - 1)].at(coluna));
        else
            porRowid.emplace_back(m_ordem[i], quint32(i));
    }
    std::sort(porRowid.begin(), porRowid.end());
    constexpr size_t PorLeitura = 5000;
    std::vector<qint64> ids;
    for (size_t k = 0; k < porRowid.size() && m_leitor; k += PorLeitura) {
        const size_t fim = std::min(porRowid.size(), k + PorLeitura);
        ids.clear();
        for (size_t j = k; j < fim; ++j)
            if (ids.empty() || ids.back() != porRowid[j].first)
                ids.push_back(porRowid[j].first);
        const QHash<qint64, QStringList> lidas = m_leitor(ids, coluna);
        for (size_t j = k; j < fim; ++j)
            guardar(porRowid[j].second, lidas.value(porRowid[j].first).value(0));
    }
    porRowid = {};
    std::vector<quint32> posicoes(n);
    for (size_t i = 0; i < n; ++i)
        posicoes[i] = quint32(i);
    auto texto = [&](quint32 i) { return std::u16string_view(pool.data() + chaves[i].first, chaves[i].second); };
    std::stable_sort(posicoes.begin(), posicoes.end(), [&](quint32 a, quint32 b) { return texto(a) < texto(b); });
    std::vector<qint64> ordem(n);
    std::vector<Marca> marcas(n);
    for (size_t i = 0; i < n; ++i) {
        ordem[i] = m_ordem[posicoes[i]];
        marcas[i] = m_marcas[posicoes[i]];
    }
    m_ordem = std::move(ordem);
    m_marcas = std::move(marcas);
    esquecerBlocos();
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
    Statement cheia;
    for (size_t k = 0; k < rowids.size(); k += PorConsulta) {
        const size_t m = std::min(PorConsulta, rowids.size() - k);
        Statement parcial;
        Statement *st = &parcial;
        if (m == PorConsulta) {
            if (!cheia.valid())
                cheia = consulta(m);
            cheia.reset();
            st = &cheia;
        } else {
            parcial = consulta(m);
        }
        for (size_t i = 0; i < m; ++i)
            st->bind(int(i) + 1, rowids[k + i]);
        while (st->step())
            f(*st);
    }
}

std::function<Database *()> LinhasJanela::fonte(Database &bd)
{
    if (&bd == programa().bd.BDFunerária.get())
        return [] { return programa().bd.BDFunerária.get(); };
    Database *p = &bd;
    return [p] { return p; };
}
