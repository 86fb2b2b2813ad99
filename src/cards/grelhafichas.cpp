/*
 * Builds the selection query of the record-card list from its filters and turns stored rows into
 * the texts of the grid's cells. The rows are read a window at a time: the list keeps only rowids,
 * and leitorProcessos fetches either a single column or whole rows for the ids it is given.
 * m_tipos runs parallel to the inserted client rows. inserida maps a grid row to its index there
 * and gives a negative value for listed processes. The exports and printouts go through percorrer,
 * which adds each row's type back to its cells.
 */
#include "cards/grelhafichas.h"

#include "core/idade.h"
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/recordset.h"


#include <algorithm>

namespace {
// The date of a stored "yyyy-MM-dd[ HH:mm:ss]" read by hand: the list reads two a row, and the
// general reader's patterns are its slowest part over a long history.
QDate dataGuardada(const QVariant &v)
{
    // Only a text value of at least ten characters with dashes at positions 4 and 7 takes the fast
    // path. The length check keeps every index used by num inside the string.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        auto num = [&](int i, int n) {
            int r = 0;
            for (int k = i; k < i + n; ++k) {
                const char16_t c = s.at(k).unicode();
                // A non-digit makes num return -1, which sends the value to FormaBD::lerData
                // below.
                if (c < u'0' || c > u'9')
                    return -1;
                r = r * 10 + (c - u'0');
            }
            return r;
        };
        if (s.size() >= 10 && s.at(4) == u'-' && s.at(7) == u'-') {
            const int a = num(0, 4), m = num(5, 2), d = num(8, 2);
            // Digits that make no real day, such as month 13, give an invalid QDate, which
            // dataTexto prints as empty.
            if (a >= 0 && m >= 0 && d >= 0)
                return QDate(a, m, d);
        }
    }
    return FormaBD::lerData(v);
}

QString dataTexto(const QDate &d)
{
    if (!d.isValid())
        return {};
    QString t(10, u'-');
    auto poe = [&](int i, int n, int v) {
        // Fills the digits from right to left. Once v is used up, the remaining places get zeros,
        // so day 7 in positions 0 to 1 becomes "07".
        for (int k = i + n - 1; k >= i; --k, v /= 10)
            t[k] = QChar(u'0' + v % 10);
    };
    poe(0, 2, d.day());
    poe(3, 2, d.month());
    poe(6, 4, d.year());
    return t;
}
} // namespace

FiltrosFichas FiltrosFichas::predefinidos(const QDate &hoje)
{
    FiltrosFichas f;
    f.dataX = QDate(hoje.year(), hoje.month(), 1);
    f.dataY = hoje;
    return f;
}

ConsultaFichas consultaFichas(const FiltrosFichas &f)
{
    const QString campo = SelecaoOrdenada::colunaFaixaDe(f.ordenacao);
    // The first two bound values are the range of the sort option's field: names for 2, the tipo
    // pair for 3, and codes for every other option.
    QVariantList valores = f.ordenacao == 2   ? QVariantList{f.nomeX, f.nomeY}
                           : f.ordenacao == 3 ? QVariantList{f.tipoX, f.tipoY}
                                              : QVariantList{f.codigoX, f.codigoY};
    static const char *ordens[] = {"Código", "Código", "Nome", "Fune_Cemitério", "Dóbito", "Obi_Concelho",
                                   "nat_sexo, Nome"};
    // An option outside 1 to 6 is ordered as option 1, by Código.
    const int o = f.ordenacao >= 1 && f.ordenacao <= 6 ? f.ordenacao : 1;
    // Both days of the period are whole: from 0:00 of the first to the last second of the last.
    valores << FormaBD::dataHora(QDateTime(f.dataX, QTime(0, 0))) << FormaBD::dataHora(QDateTime(f.dataY, QTime(23, 59, 59)));
    // The period finds the rows through the index of the date of death (the range, wide by
    // default, is checked on them: "+" keeps its own index out of the plan).
    return {QStringLiteral("SELECT rowid FROM Defuntos WHERE +%1 BETWEEN ? AND ? AND Dóbito BETWEEN ? AND ? ORDER BY %2")
                .arg(campo, QString::fromUtf8(ordens[o])),
            valores};
}

SelecaoOrdenada selecaoFichas(const FiltrosFichas &f)
{
    const ConsultaFichas c = consultaFichas(f);
    SelecaoOrdenada s = SelecaoOrdenada::processos(c.sql, c.valores, f.ordenacao);
    // Values 2 and 3 are the period bounds, because the range pair was always put first.
    s.valoresPeriodo = {c.valores.value(2), c.valores.value(3)};
    s.colunasPeriodo = {QStringLiteral("Dóbito")};
    // Options 2 and 4 set Nome and Dóbito, and option 1 or any option outside 1 to 6 sets Código.
    // Options 3, 5 and 6 leave ordem empty.
    s.ordem = f.ordenacao == 2 ? QStringLiteral("Nome")
              : f.ordenacao == 4 ? QStringLiteral("Dóbito")
              : f.ordenacao == 1 || f.ordenacao < 1 || f.ordenacao > 6 ? QStringLiteral("Código")
                                                                        : QString();
    return s;
}

namespace {
// The fields each column of a process row is made of (none for the mark).
const char *const CamposColuna[] = {"Código", "Nome", "Obi_Concelho", "Dóbito", "DNascimento, Dóbito",
                                    "local_falecimento", "Fune_Cemitério", nullptr, "Resi_Morada", "Resi_Localidade"};

LinhasJanela::Leitor leitorProcessos(Database &bd)
{
    return [fonte = LinhasJanela::fonte(bd)](const std::vector<qint64> &ids, int coluna, const LinhasJanela::Entrega &f) {
        Database *db = &fonte();
        const QString tabela = QStringLiteral("Defuntos");
        if (coluna >= 0) {
            const char *campos = CamposColuna[coluna];
            // The mark column has no stored field, so nothing is delivered for it.
            if (!campos)
                return;
            if (coluna != ColunaFicha::Idade) {
                // One field: read from its index when there are many rows.
                LinhasJanela::lerCampo(*db, tabela, QString::fromUtf8(campos), ids, [&](qint64 id, const QVariant &v) {
                    // Only the date of death is reformatted to dd-MM-yyyy; any other single field
                    // goes through as its stored text.
                    f(id, {coluna == ColunaFicha::DataObito ? dataTexto(dataGuardada(v)) : v.toString()});
                });
                return;
            }
            LinhasJanela::lerPorRowid(*db, tabela, QString::fromUtf8(campos), ids, [&](Statement &st) {
                // Column 0 is used as the row's id. The two fields of the age column follow it,
                // birth first and then death.
                f(st.column(0).toLongLong(), {GrelhaFichas::idade(dataGuardada(st.column(1)), dataGuardada(st.column(2)))});
            });
            return;
        }
        LinhasJanela::lerPorRowid(*db, tabela,
                                  QStringLiteral("Código, Nome, Obi_Concelho, Dóbito, DNascimento, local_falecimento, "
                                                 "Fune_Cemitério, Resi_Morada, Resi_Localidade"),
                                  ids, [&](Statement &st) {
                                      // For whole rows, column 0 is the id and the fields follow
                                      // from column 1, so Dóbito is column 4 and DNascimento
                                      // column 5. The mark cell is a blank, so a listed process
                                      // starts unmarked.
                                      const QDate obito = dataGuardada(st.column(4));
                                      auto texto = [&](int i) { return st.column(i).toString(); };
                                      f(st.column(0).toLongLong(),
                                        QStringList{texto(1), texto(2), texto(3), dataTexto(obito),
                                                    GrelhaFichas::idade(dataGuardada(st.column(5)), obito), texto(6),
                                                    texto(7), QStringLiteral(" "), texto(8), texto(9)});
                                  });
    };
}
} // namespace

GrelhaFichas::GrelhaFichas() : LinhasJanela(ColunaFicha::Total, ColunaFicha::Sel, QStringLiteral(" ")) {}

const QStringList &GrelhaFichas::titulos()
{
    static const QStringList t{QStringLiteral("Código"), QStringLiteral("Nome"),       QStringLiteral("Concelho"),
                               QStringLiteral("Data Óbito"), QStringLiteral("Idade"),  QStringLiteral("Local"),
                               QStringLiteral("Cemitério"),  QStringLiteral("Sel"),    QString()};
    return t;
}

const std::vector<int> &GrelhaFichas::larguras()
{
    static const std::vector<int> l{700, 2415, 1710, 1030, 500, 1030, 1030, 365};
    return l;
}

QString GrelhaFichas::idade(const QDate &nascimento, const QDate &obito)
{
    // When IdadeCompleta gives no age, the cell is empty.
    const auto a = IdadeCompleta(nascimento, obito);
    return a ? QString::number(*a) : QString();
}

void GrelhaFichas::visualizar(Database &bd, const FiltrosFichas &f)
{
    repor(selecaoFichas(f).rowids(bd), LinhasJanela::Marca::Branco, leitorProcessos(bd));
    // The types are cleared only after repor returns. If repor throws, the inserted rows and their
    // types therefore stay together.
    m_tipos.clear();
}

void GrelhaFichas::inserirCliente(const Recordset &cliente, Database &bdComum)
{
    QString designacao;
    const QVariant cp = cliente.value(QStringLiteral("CPostal"));
    if (!cp.isNull())
        designacao = bdComum.scalar(QStringLiteral("SELECT Designação FROM Tabelas WHERE Item = ?"), {cp}).toString();
    auto t = [&](const char *campo) { return cliente.text(QString::fromUtf8(campo)); };
    LinhaFicha l;
    l.tipo = LinhaFicha::Tipo::Cliente;
    // The client's NIF, phones and type fill columns that show concelho, date, age, place and
    // cemetery for processes. The "S" in column 7 adds the row already marked.
    l.celulas = QStringList{t("Código"), t("Nome"), designacao, t("NIF"), t("Telefone"), t("Telemóvel"),
                            t("TipoCliente"), QStringLiteral("S"), t("Morada"), t("Localidade")};
    acrescentar(std::move(l));
}

void GrelhaFichas::acrescentar(LinhaFicha linha)
{
    inserir(std::move(linha.celulas));
    // The type is pushed in the same order as the cells are inserted, so an inserted row's index
    // from inserida points at its own type.
    m_tipos.push_back(linha.tipo);
}

void GrelhaFichas::ordenar(int coluna)
{
    // Only columns 0 to 8 can be sorted; any other index does nothing.
    if (coluna < 0 || coluna >= ColunasVisiveis)
        return;
    LinhasJanela::ordenar(coluna);
}

LinhaFicha GrelhaFichas::linha(int i) const
{
    LinhaFicha l;
    const int n = inserida(i);
    // A negative index means a listed process, so the type stays Processo.
    if (n >= 0)
        l.tipo = m_tipos[size_t(n)];
    l.celulas = celulas(i);
    return l;
}

void GrelhaFichas::percorrer(const std::function<bool(const LinhaFicha &)> &f, bool soMarcadas) const
{
    LinhasJanela::percorrer(
        [&](int i, const QStringList &celulas) {
            LinhaFicha l;
            const int n = inserida(i);
            if (n >= 0)
                l.tipo = m_tipos[size_t(n)];
            l.celulas = celulas;
            return f(l);
        },
        soMarcadas);
}

TabelaTextos GrelhaFichas::tabela() const
{
    TabelaTextos t;
    t.acrescentar(titulos());
    percorrer([&](const LinhaFicha &l) {
        // Each row is cut to columns 0 to 8, the visible ones, to match the header. The callback
        // always returns true, so every row is included.
        t.acrescentar(l.celulas.mid(0, ColunasVisiveis));
        return true;
    });
    return t;
}
