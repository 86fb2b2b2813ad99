#include "listings/listagem.h"

#include "core/dinheiro.h"
#include "core/idade.h"
#include "core/programa.h"
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/recordset.h"

#include <QHash>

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
};

const std::array<Ordenacao, 10> Ordenacoes{{
    {"Código", "Código", "Código", " código", false, false},
    {"Nome", "Nome", "Nome", " nome", false, false},
    {"Data óbito", "Dóbito", "Código", " dóbito", false, true},
    {"Sexo", "nat_sexo", "Código", " nat_sexo", false, true},
    {"Causa", "Causa_Morte", "Código", " causa_morte", false, true},
    {"Cemitério", "Fune_Cemitério", "Fune_Cemitério", " fune_cemitério", false, true},
    {"Localidade", "Resi_Localidade", "Resi_Localidade", " resi_localidade", true, true},
    {"Freguesia", "Resi_Freguesia", "Resi_Freguesia", " resi_freguesia", true, true},
    {"Concelho", "Resi_Cpostal", "Resi_Cpostal", " resi_cpostal", true, true},
    {"Distrito", "Resi_Distrito", "Resi_Distrito", " resi_distrito", true, true},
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

Consulta consulta(const FiltrosListagem &f, const QString &colunas)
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
    const QString chave = o.chaveAparada ? QStringLiteral("rtrim(%1) COLLATE PT").arg(QString::fromUtf8(o.chave))
                                         : QString::fromUtf8(o.chave);
    QString sql = QStringLiteral("SELECT %1 FROM Defuntos WHERE %2 BETWEEN ? AND ? AND Dóbito BETWEEN ? AND ?")
                      .arg(colunas, chave);
    c.valores << de << ate << FormaBD::data(f.dataX)
              << FormaBD::dataHora(QDateTime(f.dataY, QTime(23, 59, 59)));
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
// The grid's columns of the processes whose rowids `marcas` binds.
QString consultaCelulas(const QString &marcas)
{
    return QStringLiteral("SELECT rowid, Código, Nome, Resi_Localidade, Dóbito, DNascimento, local_falecimento, "
                          "Fune_Cemitério, Obi_Freguesia, Causa_Morte FROM Defuntos WHERE rowid IN (%1)")
        .arg(marcas);
}
} // namespace

Resultado ordenar(Database &bd, const FiltrosListagem &f)
{
    Resultado r;
    r.ordenacao = textoOrdenacao(f.ordenacao);
    r.subOrdenacao = textoSubOrdenacao(f.subOrdenacao);
    const Ordenacao &o = ordenacao(f.ordenacao);
    // Only what the counts and the groups need; rowid last, as the shared cursor breaks ties.
    const Consulta c = consulta(f, QStringLiteral("Dóbito, DNascimento, nat_sexo, %1, rowid").arg(QString::fromUtf8(o.campo)));
    if (c.sql.isEmpty())
        return r;
    // A grid column the engine refuses fails the listing here, not at its first window.
    bd.prepare(consultaCelulas(QStringLiteral("?")));
    Statement st = bd.prepare(c.sql + QStringLiteral(", rowid"));
    st.bindAll(c.valores);

    const bool subtotais = f.comTotais && o.subtotais;
    int grupo = 0;
    bool temLinha = st.step();
    while (temLinha) {
        const QDate obito = FormaBD::lerDataHora(st.column(0)).date();
        const QDate nascimento = FormaBD::lerData(st.column(1));
        const auto anos = idade(nascimento, obito);
        const int sexo = st.column(2).toInt();
        r.ordem.push_back(st.column(4).toLongLong());
        ++r.registos;
        if (sexo == 1)
            ++r.masculinos;
        else if (sexo == 2)
            ++r.femininos;
        if (anos) {
            if (*anos >= 18)
                ++r.adultos;
            else
                ++r.criancas;
            auto &b = r.contagens[size_t(banda(*anos))];
            ++b[sexo == 1 ? 0 : 1];
            ++b[2];
        }
        const QString chave = subtotais ? texto(st.column(3)).trimmed() : QString();
        ++grupo;
        temLinha = st.step();
        if (subtotais) {
            // The group closes where the next row's key differs; after the last row the next
            // key is empty, so a last group without a key gets no subtotal.
            const QString seguinte = temLinha ? texto(st.column(3)).trimmed() : QString();
            if (!TextoPT::iguais(chave, seguinte)) {
                r.ordem.push_back(-qint64(grupo));
                grupo = 0;
            }
        }
    }
    return r;
}

std::vector<Linha> celulas(Database &bd, const Resultado &r, size_t desde, size_t n)
{
    std::vector<Linha> linhas;
    const size_t ate = desde + std::min(n, r.ordem.size() - std::min(desde, r.ordem.size()));
    if (desde >= ate)
        return linhas;
    // The window's processes read at once, in as many statements as SQLite's bound values allow.
    constexpr size_t PorConsulta = 500;
    QHash<qint64, QStringList> lidas;
    std::vector<qint64> ids;
    for (size_t i = desde; i < ate; ++i)
        if (r.ordem[i] > 0)
            ids.push_back(r.ordem[i]);
    for (size_t k = 0; k < ids.size(); k += PorConsulta) {
        const size_t m = std::min(PorConsulta, ids.size() - k);
        QStringList marcas;
        for (size_t i = 0; i < m; ++i)
            marcas << QStringLiteral("?");
        Statement st = bd.prepare(consultaCelulas(marcas.join(QStringLiteral(", "))));
        for (size_t i = 0; i < m; ++i)
            st.bind(int(i) + 1, ids[k + i]);
        while (st.step()) {
            const QDateTime obito = FormaBD::lerDataHora(st.column(4));
            const QDate nascimento = FormaBD::lerData(st.column(5));
            const auto anos = idade(nascimento, obito.date());
            lidas.insert(st.column(0).toLongLong(),
                         QStringList{texto(st.column(1)), texto(st.column(2)), texto(st.column(3)),
                                     obito.isValid() ? obito.date().toString(QStringLiteral("dd-MM-yyyy")) : QString(),
                                     anos ? QString::number(*anos) : QString(), texto(st.column(6)),
                                     texto(st.column(7)), texto(st.column(8)), data(st.column(5)),
                                     texto(st.column(9))});
        }
    }
    linhas.reserve(ate - desde);
    for (size_t i = desde; i < ate; ++i) {
        const qint64 id = r.ordem[i];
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

Resultado executar(Database &bd, const FiltrosListagem &f)
{
    Resultado r = ordenar(bd, f);
    r.linhas = celulas(bd, r, 0, r.ordem.size());
    return r;
}

} // namespace Listagem

VisualizacaoListagem VisualizarListagem(const FiltrosListagem &f)
{
    VisualizacaoListagem v;
    BasesDados &bd = programa().bd;
    try {
        if (!bd.BDFunerária || !bd.BDFunerária->isOpen())
            throw DbError(ErroBD::ObjectoInvalido, QStringLiteral("Base de dados não aberta."));
        const Listagem::Consulta c = Listagem::consulta(f);
        if (c.sql.isEmpty()) {
            v.resultado.ordenacao = Listagem::textoOrdenacao(f.ordenacao);
            v.resultado.subOrdenacao = Listagem::textoSubOrdenacao(f.subOrdenacao);
            return v;
        }
        v.resultado = Listagem::ordenar(*bd.BDFunerária, f);
        auto rs = Recordset::open(*bd.BDFunerária, c.sql, Recordset::Tipo::Snapshot, c.valores);
        if (!rs->eof()) {
            rs->moveLast();
            rs->moveNext();
        }
        bd.RsDefuntos = std::move(rs);
    } catch (const DbError &e) {
        v.erro = e.numero();
        v.mensagemErro = e.texto();
        // The other windows find the shared cursor open on every process.
        try {
            if (bd.BDFunerária && bd.BDFunerária->isOpen()) {
                bd.RsDefuntos.reset();
                bd.RsDefuntos = Recordset::open(*bd.BDFunerária, ConsultaPadrao::Defuntos, Recordset::Tipo::Snapshot);
            }
        } catch (const DbError &) {
        }
    }
    return v;
}
