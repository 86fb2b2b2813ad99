#include "listings/listagem.h"

#include "core/dinheiro.h"
#include "core/idade.h"
#include "core/linhasjanela.h"
#include "core/programa.h"
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/recordset.h"

#include <QHash>

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

const QString Vazio;

// What a main sort filters by (its key range) and orders by. The residence fields are stored
// with one trailing blank, so their range compares the trimmed text: a range ending at "Viseu"
// takes the processes of Viseu.
struct Ordenacao {
    const char *legenda;
    const char *campo;      // ORDER BY and group key
    const char *chave;      // key range field (SQL)
    const char *texto;      // the sort text as printed
    bool chaveAparada;
    bool subtotais;
    bool servidaPelaChave; // the key's index gives the main sort's order
};

const std::array<Ordenacao, 10> Ordenacoes{{
    {"Código", "Código", "Código", " código", false, false, true},
    {"Nome", "Nome", "Nome", " nome", false, false, true},
    {"Data óbito", "Dóbito", "Código", " dóbito", false, true, false},
    {"Sexo", "nat_sexo", "Código", " nat_sexo", false, true, false},
    {"Causa", "Causa_Morte", "Código", " causa_morte", false, true, false},
    {"Cemitério", "Fune_Cemitério", "Fune_Cemitério", " fune_cemitério", false, true, false},
    {"Localidade", "Resi_Localidade", "Resi_Localidade", " resi_localidade", true, true, false},
    {"Freguesia", "Resi_Freguesia", "Resi_Freguesia", " resi_freguesia", true, true, false},
    {"Concelho", "Resi_Cpostal", "Resi_Cpostal", " resi_cpostal", true, true, false},
    {"Distrito", "Resi_Distrito", "Resi_Distrito", " resi_distrito", true, true, false},
}};

// Each sub-sort orders by the field its caption names.
struct SubOrdenacao {
    const char *legenda;
    const char *campo;
    const char *texto;
};
const std::array<SubOrdenacao, 6> SubOrdenacoes{{
    {"Código", "Código", " , código"},
    {"Nome", "Nome", " , nome"},
    {"Data óbito", "Dóbito", " , dóbito"},
    {"Sexo", "nat_sexo", " , nat_sexo"},
    {"Cemitério", "Fune_Cemitério", " , fune_cemitério"},
    {"Localidade", "Resi_Localidade", " , resi_localidade"},
}};

const Ordenacao &ordenacao(int m)
{
    return Ordenacoes[size_t((m >= 1 && m <= 10) ? m - 1 : 0)];
}

const SubOrdenacao &subOrdenacao(int n)
{
    return SubOrdenacoes[size_t((n >= 1 && n <= 6) ? n - 1 : 0)];
}

std::pair<QString, QString> limitesChave(const FiltrosListagem &f)
{
    switch (f.ordenacao) {
    case 2: return {f.nomeX, f.nomeY};
    case 6: return {f.cemiterioX, f.cemiterioY};
    case 7: return {f.localidadeX, f.localidadeY};
    case 8: return {f.freguesiaX, f.freguesiaY};
    case 9: return {f.concelhoX, f.concelhoY};
    case 10: return {f.distritoX, f.distritoY};
    default: return {f.codigoX, f.codigoY};
    }
}

// The key ranges the processes' indexes serve (Código, Nome); the others have none.
bool chaveIndexada(int m)
{
    return m >= 1 && m <= 5;
}

QVariantList limitesData(const FiltrosListagem &f)
{
    return {FormaBD::data(f.dataX), FormaBD::dataHora(QDateTime(f.dataY, QTime(23, 59, 59)))};
}

// The rows matching `condicao`, counted through its index up to `limite`.
qint64 contar(Database &bd, const QString &condicao, QVariantList valores, qint64 limite)
{
    valores << limite;
    return bd.scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM Defuntos WHERE %1 LIMIT ?)").arg(condicao),
                     valores)
        .toLongLong();
}

QString texto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

QString data(const QVariant &v)
{
    const QDate d = FormaBD::lerData(v);
    return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

} // namespace

FiltrosListagem FiltrosListagem::padrao(const QDate &hoje)
{
    FiltrosListagem f;
    f.dataX = QDate(hoje.year(), 1, 1);
    f.dataY = hoje;
    return f;
}

namespace Listagem {

const QStringList &distritos()
{
    static const QStringList d{"Aveiro", "Beja", "Braga", "Bragança", "Castelo Branco", "Coimbra",
                               "Evora", "Faro", "Guarda", "Leiria", "Lisboa", "Portalegre",
                               "Porto", "Santarém", "Setubal", "Viana do Castelo", "Vila Real", "Viseu"};
    return d;
}

QString legendaOrdenacao(int m)
{
    return QString::fromUtf8(ordenacao(m).legenda);
}

QString legendaSubOrdenacao(int n)
{
    return QString::fromUtf8(subOrdenacao(n).legenda);
}

const QStringList &bandas()
{
    static const QStringList b = [] {
        QStringList l;
        for (int i = 0; i < 15; ++i)
            l << QStringLiteral("%1 - %2").arg(i * 5).arg(i * 5 + 4);
        l << QStringLiteral("75 e +");
        return l;
    }();
    return b;
}

int banda(int idade)
{
    return idade < 0 ? 0 : std::min(idade / 5, 15);
}

QString textoOrdenacao(int m)
{
    return QString::fromUtf8(ordenacao(m).texto);
}

QString textoSubOrdenacao(int n)
{
    return QString::fromUtf8(subOrdenacao(n).texto);
}

Plano plano(Database &bd, const FiltrosListagem &f)
{
    if (!chaveIndexada(f.ordenacao) || (!f.masculino && !f.feminino))
        return Plano::Livre;
    // Ordered by the date of death: its index gives the period and the order.
    if (f.ordenacao == 3)
        return Plano::PelaData;
    // Counting index entries is cheap beside reading rows: up to this many of the period's.
    constexpr qint64 Limite = 100000;
    const QString chave = QString::fromUtf8(ordenacao(f.ordenacao).chave) + QStringLiteral(" BETWEEN ? AND ?");
    const auto [de, ate] = limitesChave(f);
    const qint64 datas = contar(bd, QStringLiteral("Dóbito BETWEEN ? AND ?"), limitesData(f), Limite);
    if (ordenacao(f.ordenacao).servidaPelaChave) {
        // Walking the key gives the rows in order at once; worth it unless the period is much
        // narrower than the key range, whose rows would each be read to be left out.
        if (datas >= Limite)
            return Plano::PelaChave;
        const qint64 chaves = contar(bd, chave, {de, ate}, 2 * datas + 1);
        return chaves > 2 * datas ? Plano::PelaData : Plano::PelaChave;
    }
    // Neither gives the order: the narrower range.
    const qint64 chaves = contar(bd, chave, {de, ate}, Limite);
    return datas < chaves ? Plano::PelaData : Plano::PelaChave;
}

Consulta consulta(const FiltrosListagem &f, const QString &colunas, Plano p)
{
    Consulta c;
    QVariantList sexos;
    if (f.masculino)
        sexos << 1;
    if (f.feminino)
        sexos << 2;
    if (sexos.isEmpty())
        return c;

    const Ordenacao &o = ordenacao(f.ordenacao);
    const auto [de, ate] = limitesChave(f);
    QString chave = o.chaveAparada ? QStringLiteral("rtrim(%1) COLLATE PT").arg(QString::fromUtf8(o.chave))
                                   : QString::fromUtf8(o.chave);
    if (p == Plano::PelaData)
        chave.prepend(QLatin1Char('+'));
    QString sql = QStringLiteral("SELECT %1 FROM Defuntos WHERE %2 BETWEEN ? AND ? AND %3 BETWEEN ? AND ?")
                      .arg(colunas, chave, p == Plano::PelaChave ? QStringLiteral("+Dóbito") : QStringLiteral("Dóbito"));
    c.valores << de << ate << limitesData(f);
    // The cause range applies only when the operator changed it: the design range would drop
    // every death whose cause was never recorded.
    const FiltrosListagem design;
    if (f.causaX != design.causaX || f.causaY != design.causaY) {
        sql += QStringLiteral(" AND Causa_Morte BETWEEN ? AND ?");
        c.valores << f.causaX << f.causaY;
    }
    sql += QStringLiteral(" AND nat_sexo IN (%1)").arg(sexos.size() == 2 ? QStringLiteral("?, ?") : QStringLiteral("?"));
    c.valores << sexos;
    sql += QStringLiteral(" ORDER BY %1, %2").arg(QString::fromUtf8(o.campo), QString::fromUtf8(subOrdenacao(f.subOrdenacao).campo));
    c.sql = sql;
    return c;
}

std::optional<int> idade(const QDate &nascimento, const QDate &obito)
{
    const auto anos = IdadeCompleta(nascimento, obito);
    if (anos)
        return anos;
    // Both dates known and the birth after the death: an age of 0, as the process window shows.
    const QDate ignorada(1800, 1, 1);
    if (nascimento.isValid() && obito.isValid() && nascimento != ignorada && obito != ignorada)
        return 0;
    return std::nullopt;
}

Linha linhaTotal(int contagem)
{
    Linha l;
    l.total = true;
    l.celulas = QStringList(10, QString());
    l.celulas[5] = QStringLiteral("Total:");
    l.celulas[6] = Dinheiro::deEuros(contagem).formata();
    return l;
}

QString textoContagem(int n, bool vazioQuandoZero)
{
    return (n == 0 && vazioQuandoZero) ? QString() : QString::number(n);
}

QString textoBanda(int n)
{
    return n == 0 ? QString() : QString::number(n);
}

namespace {

// The grid's columns as read from a process: the fields each needs after the rowid, and the
// text it shows from them.
const std::array<const char *, 10> CamposColuna{{"Código", "Nome", "Resi_Localidade", "Dóbito", "DNascimento, Dóbito",
                                                 "local_falecimento", "Fune_Cemitério", "Obi_Freguesia", "DNascimento",
                                                 "Causa_Morte"}};

QString textoColuna(int coluna, const QVariant &a, const QVariant &b = {})
{
    switch (coluna) {
    case 3: {
        const QDateTime obito = FormaBD::lerDataHora(a);
        return obito.isValid() ? obito.date().toString(QStringLiteral("dd-MM-yyyy")) : QString();
    }
    case 4: {
        const auto anos = idade(FormaBD::lerData(a), FormaBD::lerDataHora(b).date());
        return anos ? QString::number(*anos) : QString();
    }
    case 8: return data(a);
    default: return texto(a);
    }
}

// Every grid column: Código, Nome, Resi_Localidade, Dóbito, DNascimento, local_falecimento,
// Fune_Cemitério, Obi_Freguesia, Causa_Morte (1 to 9 after the rowid).
const char *const TodosCampos = "Código, Nome, Resi_Localidade, Dóbito, DNascimento, local_falecimento, "
                                "Fune_Cemitério, Obi_Freguesia, Causa_Morte";

QStringList celulasDe(const Statement &st)
{
    return {textoColuna(0, st.column(1)), textoColuna(1, st.column(2)),          textoColuna(2, st.column(3)),
            textoColuna(3, st.column(4)), textoColuna(4, st.column(5), st.column(4)), textoColuna(5, st.column(6)),
            textoColuna(6, st.column(7)), textoColuna(7, st.column(8)),          textoColuna(8, st.column(5)),
            textoColuna(9, st.column(9))};
}

// Reads `campos` of the processes `ids` (rowid in column 0), in no particular order.
void lerPorRowid(Database &bd, const std::vector<qint64> &ids, const QString &campos,
                 const std::function<void(const Statement &)> &linha)
{
    LinhasJanela::lerPorRowid(bd, QStringLiteral("Defuntos"), campos, ids, [&](Statement &st) { linha(st); });
}

} // namespace

namespace {

// The day of a stored date or date and time, read straight from the row when it has the form
// the program stores ("yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss"); any other through FormaBD, which
// reads the same forms to the same day.
QDate diaGuardado(const Statement &st, int i)
{
    sqlite3_stmt *h = st.handle();
    if (sqlite3_column_type(h, i) == SQLITE_TEXT) {
        const int n = sqlite3_column_bytes(h, i);
        const auto *t = sqlite3_column_text(h, i);
        auto numero = [t](int desde, int digitos, int &valor) {
            valor = 0;
            for (int k = desde; k < desde + digitos; ++k) {
                if (t[k] < '0' || t[k] > '9')
                    return false;
                valor = valor * 10 + (t[k] - '0');
            }
            return true;
        };
        int a, m, d, hh, mm, ss;
        if ((n == 10 || n == 19) && t[4] == '-' && t[7] == '-' && numero(0, 4, a) && numero(5, 2, m) && numero(8, 2, d)) {
            if (n == 10)
                return QDate(a, m, d);
            if (t[13] == ':' && t[16] == ':' && numero(11, 2, hh) && numero(14, 2, mm) && numero(17, 2, ss))
                return hh < 24 && mm < 60 && ss < 60 ? QDate(a, m, d) : QDate();
        }
    }
    return FormaBD::lerDataHora(st.column(i)).date();
}

} // namespace

Passagem::Passagem(Database &bd, const FiltrosListagem &f)
{
    m_r.ordenacao = textoOrdenacao(f.ordenacao);
    m_r.subOrdenacao = textoSubOrdenacao(f.subOrdenacao);
    const Ordenacao &o = ordenacao(f.ordenacao);
    m_plano = Listagem::plano(bd, f);
    // Only what the counts and the groups need; rowid last, as the shared cursor breaks ties.
    const Consulta c = consulta(f, QStringLiteral("Dóbito, DNascimento, nat_sexo, %1, rowid").arg(QString::fromUtf8(o.campo)),
                                m_plano);
    if (c.sql.isEmpty()) {
        m_fim = true;
        return;
    }
    // A grid column the engine refuses fails the listing here, not at its first window.
    bd.prepare(QStringLiteral("SELECT rowid, %1 FROM Defuntos WHERE rowid = ?").arg(QString::fromUtf8(TodosCampos)));
    m_st = std::make_unique<Statement>(bd.prepare(c.sql + QStringLiteral(", rowid")));
    m_st->bindAll(c.valores);
    m_bd = bd.handle();
    m_subtotais = f.comTotais && o.subtotais;
}

Passagem::~Passagem() = default;

int Passagem::progresso(void *dados)
{
    auto *p = static_cast<Passagem *>(dados);
    if (!p->aoDemorar || p->m_passo.elapsed() < Demora)
        return 0;
    const bool parar = p->aoDemorar();
    p->m_passo.start();
    return parar ? 1 : 0;
}

bool Passagem::avancar(int ms)
{
    if (m_fim)
        return true;
    QElapsedTimer fatia;
    fatia.start();
    // Only while this pass reads: the connection serves the grid's windows in between.
    sqlite3_progress_handler(m_bd, 1000, &Passagem::progresso, this);
    struct Retira {
        sqlite3 *bd;
        ~Retira() { sqlite3_progress_handler(bd, 0, nullptr, nullptr); }
    } retira{m_bd};
    Statement &st = *m_st;
    if (m_primeira) {
        m_passo.start();
        m_temLinha = st.step();
        m_primeira = false;
    }
    while (m_temLinha) {
        const auto anos = idade(diaGuardado(st, 1), diaGuardado(st, 0));
        const int sexo = sqlite3_column_int(st.handle(), 2);
        m_r.ordem.push_back(sqlite3_column_int64(st.handle(), 4));
        ++m_r.registos;
        if (sexo == 1)
            ++m_r.masculinos;
        else if (sexo == 2)
            ++m_r.femininos;
        if (anos) {
            if (*anos >= 18)
                ++m_r.adultos;
            else
                ++m_r.criancas;
            auto &b = m_r.contagens[size_t(banda(*anos))];
            ++b[sexo == 1 ? 0 : 1];
            ++b[2];
        }
        const QString chave = m_subtotais ? texto(st.column(3)).trimmed() : QString();
        ++m_grupo;
        m_passo.start();
        m_temLinha = st.step();
        if (m_subtotais) {
            // The group closes where the next row's key differs; after the last row the next
            // key is empty, so a last group without a key gets no subtotal.
            const QString seguinte = m_temLinha ? texto(st.column(3)).trimmed() : QString();
            if (!TextoPT::iguais(chave, seguinte)) {
                m_r.ordem.push_back(-qint64(m_grupo));
                m_grupo = 0;
            }
        }
        if (fatia.elapsed() >= ms)
            break;
    }
    if (!m_temLinha) {
        m_fim = true;
        m_st.reset();
    }
    return m_fim;
}

Resultado ordenar(Database &bd, const FiltrosListagem &f)
{
    Passagem p(bd, f);
    while (!p.avancar(std::numeric_limits<int>::max())) {
    }
    return p.tomar();
}

std::vector<Linha> celulas(Database &bd, const std::vector<qint64> &ordem, size_t desde, size_t n)
{
    std::vector<Linha> linhas;
    const size_t ate = desde + std::min(n, ordem.size() - std::min(desde, ordem.size()));
    if (desde >= ate)
        return linhas;
    QHash<qint64, QStringList> lidas;
    std::vector<qint64> ids;
    for (size_t i = desde; i < ate; ++i)
        if (ordem[i] > 0)
            ids.push_back(ordem[i]);
    lerPorRowid(bd, ids, QString::fromUtf8(TodosCampos),
                [&](const Statement &st) { lidas.insert(st.column(0).toLongLong(), celulasDe(st)); });
    linhas.reserve(ate - desde);
    for (size_t i = desde; i < ate; ++i) {
        const qint64 id = ordem[i];
        if (id < 0) {
            linhas.push_back(linhaTotal(int(-id)));
            continue;
        }
        Linha l;
        l.celulas = lidas.value(id, QStringList(10, QString()));
        linhas.push_back(std::move(l));
    }
    return linhas;
}

std::vector<QString> textosColuna(Database &bd, const std::vector<qint64> &ordem, int coluna)
{
    std::vector<QString> textos(ordem.size());
    if (coluna < 0 || coluna > 9)
        return textos;
    // Read in rowid order, near rows together; each text goes back to its place.
    std::vector<std::pair<qint64, size_t>> lugares;
    lugares.reserve(ordem.size());
    for (size_t i = 0; i < ordem.size(); ++i) {
        if (ordem[i] > 0)
            lugares.emplace_back(ordem[i], i);
        else
            textos[i] = linhaTotal(int(-ordem[i])).celulas.at(coluna);
    }
    std::sort(lugares.begin(), lugares.end());
    std::vector<qint64> ids;
    ids.reserve(lugares.size());
    for (const auto &l : lugares)
        ids.push_back(l.first);
    size_t k = 0;
    const bool duasColunas = coluna == 4;
    lerPorRowid(bd, ids, QString::fromUtf8(CamposColuna[size_t(coluna)]), [&](const Statement &st) {
        const qint64 id = st.column(0).toLongLong();
        const QString t = duasColunas ? textoColuna(coluna, st.column(1), st.column(2)) : textoColuna(coluna, st.column(1));
        // The rows come in rowid order; a rowid listed twice is not possible, a deleted one is skipped.
        while (k < lugares.size() && lugares[k].first < id)
            ++k;
        if (k < lugares.size() && lugares[k].first == id)
            textos[lugares[k++].second] = t;
    });
    return textos;
}

std::vector<qint64> ordenadaPorColuna(Database &bd, const std::vector<qint64> &ordem, int coluna)
{
    std::vector<qint64> r;
    {
        const std::vector<QString> textos = textosColuna(bd, ordem, coluna);
        std::vector<size_t> indices(ordem.size());
        std::iota(indices.begin(), indices.end(), size_t(0));
        std::stable_sort(indices.begin(), indices.end(), [&](size_t a, size_t b) { return textos[a] < textos[b]; });
        r.reserve(ordem.size());
        for (size_t i : indices)
            r.push_back(ordem[i]);
    }
    return r;
}

Resultado executar(Database &bd, const FiltrosListagem &f)
{
    Resultado r = ordenar(bd, f);
    r.linhas = celulas(bd, r.ordem, 0, r.ordem.size());
    return r;
}

} // namespace Listagem

void CursorNaListagem(const FiltrosListagem &f, const std::function<void()> &aoDemorar)
{
    BasesDados &bd = programa().bd;
    // Opening reads the listing's first row: where no index gives the order, the engine reads
    // every listed row for it, and the window is let answer meanwhile.
    struct Espera {
        const std::function<void()> *f;
        QElapsedTimer t;
        static int chamar(void *d)
        {
            auto *e = static_cast<Espera *>(d);
            if (e->t.elapsed() >= Listagem::Passagem::Demora) {
                (*e->f)();
                e->t.start();
            }
            return 0;
        }
    } espera{&aoDemorar, {}};
    espera.t.start();
    sqlite3 *ligacao = bd.BDFunerária->handle();
    if (aoDemorar)
        sqlite3_progress_handler(ligacao, 1000, &Espera::chamar, &espera);
    struct Retira {
        sqlite3 *bd;
        ~Retira() { sqlite3_progress_handler(bd, 0, nullptr, nullptr); }
    } retira{ligacao};
    // The cursor reads one row at a time, each the first or last of a range in the listing's
    // order: where the key's index gives that order it finds it at once, whatever the period.
    const Listagem::Plano p = (f.ordenacao == 1 || f.ordenacao == 2) ? Listagem::Plano::PelaChave
                                                                     : Listagem::plano(*bd.BDFunerária, f);
    const Listagem::Consulta c = Listagem::consulta(f, QStringLiteral("*"), p);
    if (c.sql.isEmpty())
        return;
    auto rs = Recordset::open(*bd.BDFunerária, c.sql, Recordset::Tipo::Snapshot, c.valores);
    rs->moveAfterLast();
    bd.RsDefuntos = std::move(rs);
}

void CursorEmTodos()
{
    BasesDados &bd = programa().bd;
    try {
        if (bd.BDFunerária && bd.BDFunerária->isOpen()) {
            bd.RsDefuntos.reset();
            bd.RsDefuntos = Recordset::open(*bd.BDFunerária, ConsultaPadrao::Defuntos, Recordset::Tipo::Snapshot);
        }
    } catch (const DbError &) {
    }
}

VisualizacaoListagem VisualizarListagem(const FiltrosListagem &f)
{
    VisualizacaoListagem v;
    BasesDados &bd = programa().bd;
    try {
        if (!bd.BDFunerária || !bd.BDFunerária->isOpen())
            throw DbError(ErroBD::ObjectoInvalido, QStringLiteral("Base de dados não aberta."));
        v.resultado = Listagem::ordenar(*bd.BDFunerária, f);
        CursorNaListagem(f);
    } catch (const DbError &e) {
        v.erro = e.numero();
        v.mensagemErro = e.texto();
        // The other windows find the shared cursor open on every process.
        CursorEmTodos();
    }
    return v;
}
