/*
 * Holds the two notice pages' differences as two constant tables chosen by diferencas, and builds
 * their selection query from the filter tabs. It also makes the text forms shown in the grid and
 * used in the blocks, and fills GrelhaPublicacao. visualizar keeps rowids only; a reader lambda
 * later loads the CamposLinha columns of a window of rowids and turns each row into cells through
 * linhaProcesso. linhaProcesso follows the column table of the page's kind, so a row always has as
 * many cells as its grid has titles. The filter values are bound as parameters, never spliced into
 * the SQL.
 */
#include "publishing/publicacao.h"

#include "core/dadosconfig.h"
#include "core/idade.h"
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/recordset.h"

#include <QLocale>

namespace {
using F = ColunaPublicacao::Forma;
constexpr Qt::Alignment EsqBaixo = Qt::AlignLeft | Qt::AlignBottom;
constexpr Qt::Alignment EsqTopo = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment CentroTopo = Qt::AlignHCenter | Qt::AlignTop;
constexpr Qt::Alignment EsqCentro = Qt::AlignLeft | Qt::AlignVCenter;

QString paginaNecrologia(const DadosConfig &c)
{
    return c.NecrologiaNome.trimmed();
}
QString paginaMissas(const DadosConfig &c)
{
    return c.MissasNome.trimmed();
}

// Fields in the order of DiferencasPublicacao; the column list sets the order of the grid's cells,
// with Sel fifth to match ColunaSel (4).
const DiferencasPublicacao Necrologia{
    TipoPublicacao::Necrologia,
    QStringLiteral("PubliNet"),
    QStringLiteral("TALV NET - Necrologia - Publicação directa na InterNet"),
    9225,
    5640,
    true,
    QStringLiteral("Intervalo de Dias (a Subtrair)"),
    {7, 14, 21, 28, 36},
    QStringLiteral("Data Óbito"),
    {{"Código", 700, EsqBaixo, "Código", F::Texto},
     {"Nome", 3045, EsqTopo, "Nome", F::Texto},
     {"Concelho", 1710, EsqTopo, "Obi_Concelho", F::Texto},
     {"Data Óbito", 930, EsqBaixo, "Dóbito", F::Data},
     {"Sel", 300, CentroTopo, nullptr, F::Marca},
     {"Idade", 300, EsqCentro, nullptr, F::Idade},
     {"Local", 1030, EsqBaixo, "local_falecimento", F::Texto},
     {"Cemitério", 1030, EsqBaixo, "Fune_Cemitério", F::Texto},
     {"Morada", 1030, EsqBaixo, "Resi_Morada", F::Texto}},
    QStringLiteral("A publicar a Necrologia nos servidores InterNet"),
    QStringLiteral("talvte1b.ovl"),
    67,
    QStringLiteral("talvte1b.tmp"),
    QStringLiteral("talvte1a.ovl"),
    QStringLiteral("talvte1c.ovl"),
    QStringLiteral("nectexto"),
    paginaNecrologia,
    QStringLiteral("Erro ao gerar a página Necrelogia Código: "),
    QStringLiteral("Necrologia"),
    false,
    QStringLiteral("\\Web\\"),
    QStringLiteral("/web/"),
    QStringLiteral("necrologia"),
    QStringLiteral(" ao publicar Necrologia (Inet1: "),
};

// Differs from Necrologia also in its interval buttons adding days (subtrair false) and in logging
// in with the host's own account (contaAlojamento true).
const DiferencasPublicacao Missas{
    TipoPublicacao::Missas,
    QStringLiteral("PubliNetMissas"),
    QStringLiteral("TALV NET - Missas - Publicação directa na InterNet"),
    9240,
    5640,
    false,
    QStringLiteral("Intervalo de Dias (a Somar)"),
    {7, 30, 60, 90, 120},
    QStringLiteral("Datas"),
    {{"Código", 700, EsqBaixo, "Código", F::Texto},
     {"Nome", 3825, EsqBaixo, "Nome", F::Texto},
     {"Missa 7 Dia", 930, EsqBaixo, "Missa7data", F::DataHora},
     {"Missa Mês", 930, EsqBaixo, "MissaMdata", F::DataHora},
     {"Sel", 300, CentroTopo, nullptr, F::Marca},
     {"Idade", 600, EsqCentro, nullptr, F::Idade},
     {"Local", 1030, EsqBaixo, "local_falecimento", F::Texto},
     {"Cemitério", 1030, EsqBaixo, "Fune_Cemitério", F::Texto},
     {"Morada", 1030, EsqBaixo, "Resi_Morada", F::Texto},
     {"Concelho", 1030, EsqBaixo, "Obi_Concelho", F::Texto},
     {"Data Nascimento", 1030, EsqTopo, "DNascimento", F::Data}},
    QStringLiteral("A publicar as Missas nos servidores InterNet"),
    QStringLiteral("talvte2b.ovl"),
    63,
    QStringLiteral("talvte2b.tmp"),
    QStringLiteral("talvte2a.ovl"),
    QStringLiteral("talvte2c.ovl"),
    QStringLiteral("Missa7texto"),
    paginaMissas,
    QStringLiteral("Erro ao gerar a página das Missas Código: "),
    QStringLiteral("Missas"),
    true,
    QStringLiteral("\\Web\\"),
    QStringLiteral("/Web/"),
    QStringLiteral("missas"),
    QStringLiteral(" ao publicar (Inet1: "),
};

// The columns a row of either grid reads.
const char *const CamposLinha = "Código, Nome, Obi_Concelho, Dóbito, DNascimento, local_falecimento, "
                                "Fune_Cemitério, Resi_Morada, Missa7data, MissaMdata";
} // namespace

// Any kind other than Necrologia gets the Missas table.
const DiferencasPublicacao &diferencas(TipoPublicacao tipo)
{
    return tipo == TipoPublicacao::Necrologia ? Necrologia : Missas;
}

// For today 10-12-2026: obituary 03-12-2026 to 10-12-2026, masses 10-12-2026 to 17-12-2026.
FiltrosPublicacao FiltrosPublicacao::predefinidos(TipoPublicacao tipo, const QDate &hoje)
{
    FiltrosPublicacao f;
    if (tipo == TipoPublicacao::Necrologia) {
        f.dataX = hoje.addDays(-7);
        f.dataY = hoje;
    } else {
        f.dataX = hoje;
        f.dataY = hoje.addDays(7);
    }
    return f;
}

ConsultaPublicacao consultaPublicacao(TipoPublicacao tipo, const FiltrosPublicacao &f)
{
    ConsultaPublicacao c;
    const QString campo = SelecaoOrdenada::colunaFaixaDe(f.ordenacao);
    // The first two bound values are always the sort option's range: names for 2, tipoX/tipoY for
    // 3, codes for any other option. selecaoPublicacao relies on this when it takes the rest as
    // the period.
    c.valores = f.ordenacao == 2   ? QVariantList{f.nomeX, f.nomeY}
                : f.ordenacao == 3 ? QVariantList{f.tipoX, f.tipoY}
                                   : QVariantList{f.codigoX, f.codigoY};
    // The range, wide by default, is checked on the rows the period finds ("+" keeps its own
    // index out of the plan).
    c.sql = QStringLiteral("SELECT rowid FROM Defuntos WHERE +%1 BETWEEN ? AND ?").arg(campo);
    if (tipo == TipoPublicacao::Necrologia) {
        // Both bounds at 23:59, the first one too: the period is the days that end with DataY.
        c.sql += QStringLiteral(" AND Dóbito BETWEEN ? AND ?");
        // With dataX 03-12 and dataY 10-12, a death at 03-12 10:00 falls outside and one at 10-12
        // 20:00 falls inside.
        c.valores << FormaBD::dataHora(QDateTime(f.dataX, QTime(23, 59)))
                  << FormaBD::dataHora(QDateTime(f.dataY, QTime(23, 59)));
    } else {
        const QString x = FormaBD::data(f.dataX), y = FormaBD::data(f.dataY);
        // The masses' bounds are plain dates. With neither box ticked, no period condition is
        // added and only the range filters.
        if (f.missa7 && f.missaMes) {
            c.sql += QStringLiteral(" AND (Missa7data BETWEEN ? AND ? OR MissaMdata BETWEEN ? AND ?)");
            c.valores << x << y << x << y;
        } else if (f.missa7 || f.missaMes) {
            c.sql += f.missa7 ? QStringLiteral(" AND Missa7data BETWEEN ? AND ?")
                              : QStringLiteral(" AND MissaMdata BETWEEN ? AND ?");
            c.valores << x << y;
        }
    }
    static const char *const ordensNecrologia[] = {"Código", "Nome", "Fune_Cemitério", "Dóbito", "Obi_Concelho",
                                                   "nat_sexo, Nome"};
    static const char *const ordensMissas[] = {"Código, Missa7data", "Nome, Missa7data", "Fune_Cemitério",
                                               "Missa7data", "Obi_Concelho, Missa7data", "nat_sexo, Nome"};
    // Option 4, the default, orders by "Dóbito" or "Missa7data"; an option outside 1..6 orders as
    // option 1.
    const int o = f.ordenacao >= 1 && f.ordenacao <= 6 ? f.ordenacao - 1 : 0;
    c.sql += QStringLiteral(" ORDER BY ") +
             QString::fromUtf8(tipo == TipoPublicacao::Necrologia ? ordensNecrologia[o] : ordensMissas[o]);
    // DESC follows the whole list, so it applies to its last column only: "Código, Missa7data
    // DESC".
    if (f.descendente)
        c.sql += QStringLiteral(" DESC");
    return c;
}

SelecaoOrdenada selecaoPublicacao(TipoPublicacao tipo, const FiltrosPublicacao &f)
{
    const ConsultaPublicacao c = consultaPublicacao(tipo, f);
    SelecaoOrdenada s = SelecaoOrdenada::processos(c.sql, c.valores, f.ordenacao);
    // Whatever comes after the two range values is the period: 2 for the obituary, 4, 2 or 0 for
    // the masses, paired with colunasPeriodo below.
    const QVariantList periodo = c.valores.mid(2);
    if (tipo == TipoPublicacao::Necrologia) {
        s.colunasPeriodo = {QStringLiteral("Dóbito")};
    } else {
        if (f.missa7)
            s.colunasPeriodo << QStringLiteral("Missa7data");
        if (f.missaMes)
            s.colunasPeriodo << QStringLiteral("MissaMdata");
    }
    s.valoresPeriodo = periodo;
    // Orders one index gives: the code (unique, so the masses' second column never decides),
    // the name and the date of the window.
    const int o = f.ordenacao >= 1 && f.ordenacao <= 6 ? f.ordenacao : 1;
    s.descendente = f.descendente;
    if (o == 1) {
        s.ordem = QStringLiteral("Código");
        // The masses' code order ends "Código, Missa7data DESC", where DESC only affects the
        // second column, so their index order stays ascending.
        s.descendente = tipo == TipoPublicacao::Necrologia && f.descendente;
    } else if (o == 2 && tipo == TipoPublicacao::Necrologia) {
        s.ordem = QStringLiteral("Nome");
    } else if (o == 4) {
        s.ordem = tipo == TipoPublicacao::Necrologia ? QStringLiteral("Dóbito") : QStringLiteral("Missa7data");
    }
    return s;
}

// A row is marked when its Sel cell (column 4) holds anything other than blanks, such as the "S"
// new rows get.
bool LinhaPublicacao::marcada() const
{
    return !celulas.value(GrelhaPublicacao::ColunaSel).trimmed().isEmpty();
}

namespace TextoPublicacao {
QString data(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

QString dataHora(const QDateTime &dt)
{
    if (!dt.isValid())
        return {};
    // 10-12-2026 0:00 gives "10-12-2026"; 18:30 gives "10-12-2026 18:30".
    if (dt.time() == QTime(0, 0))
        return data(dt.date());
    return data(dt.date()) + QLatin1Char(' ') + hora(dt);
}

QString dataLonga(const QDate &d)
{
    if (!d.isValid())
        return {};
    // Built once and reused by every call.
    static const QLocale pt(QLocale::Portuguese, QLocale::Portugal);
    return pt.toString(d, QStringLiteral("dddd, d 'de' MMMM 'de' yyyy"));
}

// "H" leaves off the hour's leading zero: 9:05 gives "9:05".
QString hora(const QDateTime &dt)
{
    return dt.isValid() ? dt.time().toString(QStringLiteral("H:mm")) : QString();
}

// IdadeCompleta gives no value when the age cannot be worked out, and the cell or block then shows
// nothing.
QString idade(const QVariant &nascimento, const QVariant &obito)
{
    const auto a = IdadeCompleta(FormaBD::lerData(nascimento), FormaBD::lerData(obito));
    return a ? QString::number(*a) : QString();
}
} // namespace TextoPublicacao

namespace {
// The row of a process in the grid of `tipo`, its fields read by `campo`.
LinhaPublicacao linhaProcesso(TipoPublicacao tipo, const std::function<QVariant(const char *campo)> &campo)
{
    LinhaPublicacao l;
    // One cell for each column of the kind's table, in its order, so a cell's index is the
    // column's index.
    for (const ColunaPublicacao &c : diferencas(tipo).colunas) {
        switch (c.forma) {
        case F::Texto:
            l.celulas << campo(c.campo).toString();
            break;
        case F::Data:
            l.celulas << TextoPublicacao::data(FormaBD::lerData(campo(c.campo)));
            break;
        case F::DataHora:
            l.celulas << TextoPublicacao::dataHora(FormaBD::lerDataHora(campo(c.campo)));
            break;
        case F::Marca:
            l.celulas << QStringLiteral("S"); // every new row is marked
            break;
        // The age column has no stored field; it always reads the birth and death dates.
        case F::Idade:
            l.celulas << TextoPublicacao::idade(campo("DNascimento"), campo("Dóbito"));
            break;
        }
    }
    return l;
}
} // namespace

LinhaPublicacao GrelhaPublicacao::linhaDe(const std::function<QVariant(const char *campo)> &campo) const
{
    return linhaProcesso(m_tipo, campo);
}

// The column count comes from the kind's table: 9 for the obituary, 11 for the masses.
GrelhaPublicacao::GrelhaPublicacao(TipoPublicacao tipo)
    : LinhasJanela(int(diferencas(tipo).colunas.size()), ColunaSel, QString()), m_tipo(tipo)
{
}

void GrelhaPublicacao::visualizar(Database &bd, const FiltrosPublicacao &f)
{
    // The rowids are read before anything is replaced, so a DbError here leaves the list and
    // counters as they were.
    std::vector<qint64> ids = selecaoPublicacao(m_tipo, f).rowids(bd);
    // The names in CamposLinha's order; a field's position here finds its column in each read row.
    const QStringList nomes = QString::fromUtf8(CamposLinha).split(QStringLiteral(", "));
    // The reader outlives nothing of this grid but its kind (the grid may be moved).
    auto leitor = [tipo = m_tipo, nomes, fonte = LinhasJanela::fonte(bd)](const std::vector<qint64> &rowids, int coluna,
                                                                         const LinhasJanela::Entrega &f) {
        Database *db = &fonte();
        LinhasJanela::lerPorRowid(*db, QStringLiteral("Defuntos"), QString::fromUtf8(CamposLinha), rowids,
                                  [&](Statement &st) {
                                      LinhaPublicacao l = linhaProcesso(tipo, [&](const char *campo) {
                                          // Column 0 of the statement is the rowid, so field k of
                                          // CamposLinha is column k+1: "Nome" is column 2.
                                          return st.column(1 + int(nomes.indexOf(QString::fromUtf8(campo))));
                                      });
                                      // A negative column asks for the whole row; any other asks
                                      // for that one cell alone.
                                      f(st.column(0).toLongLong(),
                                        coluna < 0 ? l.celulas : QStringList{l.celulas.value(coluna)});
                                  });
    };
    // All the new rows start marked, matching the "S" linhaProcesso puts in Sel.
    repor(std::move(ids), LinhasJanela::Marca::Marcada, leitor);
}

void GrelhaPublicacao::inserir(const Recordset &rs)
{
    LinhasJanela::inserir(linhaDe([&](const char *campo) { return rs.value(QString::fromUtf8(campo)); }).celulas);
}

LinhaPublicacao GrelhaPublicacao::linha(int i) const
{
    return {celulas(i)};
}

// The second argument to percorrer asks for marked rows. A deleted process's row reads an empty
// code and is skipped.
QStringList GrelhaPublicacao::codigosMarcados() const
{
    QStringList r;
    percorrer(
        [&](int, const QStringList &celulas) {
            const QString codigo = celulas.value(0).trimmed();
            if (!codigo.isEmpty())
                r << codigo;
            return true;
        },
        true);
    return r;
}

// The blank rows have as many cells as there are titles, so every row of the table has the same
// width.
TabelaTextos GrelhaPublicacao::tabela() const
{
    TabelaTextos t;
    QStringList titulos;
    for (const ColunaPublicacao &c : diferencas(m_tipo).colunas)
        titulos << QString::fromUtf8(c.titulo);
    t.acrescentar(titulos);
    percorrer([&](int, const QStringList &celulas) {
        t.acrescentar(celulas);
        return true;
    });
    for (int i = 0; i < LinhasVazias; ++i)
        t.acrescentar(QStringList(titulos.size(), QString()));
    return t;
}
