#include "cards/grelhafichas.h"

#include "core/idade.h"
#include "core/marcaslinhas.h"
#include "platform/database.h"
#include "platform/recordset.h"

#include <algorithm>

namespace {
// The date of a stored "yyyy-MM-dd[ HH:mm:ss]" read by hand: the list reads two a row, and the
// general reader's patterns are its slowest part over a long history.
QDate dataGuardada(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        auto num = [&](int i, int n) {
            int r = 0;
            for (int k = i; k < i + n; ++k) {
                const char16_t c = s.at(k).unicode();
                if (c < u'0' || c > u'9')
                    return -1;
                r = r * 10 + (c - u'0');
            }
            return r;
        };
        if (s.size() >= 10 && s.at(4) == u'-' && s.at(7) == u'-') {
            const int a = num(0, 4), m = num(5, 2), d = num(8, 2);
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
    QString campo = QStringLiteral("Código");
    QVariantList valores{f.codigoX, f.codigoY};
    if (f.ordenacao == 2) {
        campo = QStringLiteral("Nome");
        valores = {f.nomeX, f.nomeY};
    } else if (f.ordenacao == 3) {
        campo = QStringLiteral("Fune_Cemitério");
        valores = {f.tipoX, f.tipoY};
    }
    static const char *ordens[] = {"Código", "Código", "Nome", "Fune_Cemitério", "Dóbito", "Obi_Concelho",
                                   "nat_sexo, Nome"};
    const int o = f.ordenacao >= 1 && f.ordenacao <= 6 ? f.ordenacao : 1;
    // Both days of the period are whole: from 0:00 of the first to the last second of the last.
    valores << FormaBD::dataHora(QDateTime(f.dataX, QTime(0, 0))) << FormaBD::dataHora(QDateTime(f.dataY, QTime(23, 59, 59)));
    return {QStringLiteral("SELECT Código, Nome, Obi_Concelho, Dóbito, DNascimento, local_falecimento, "
                           "Fune_Cemitério, Resi_Morada, Resi_Localidade FROM Defuntos WHERE %1 BETWEEN ? AND ? "
                           "AND Dóbito BETWEEN ? AND ? ORDER BY %2")
                .arg(campo, QString::fromUtf8(ordens[o])),
            valores};
}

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
    const auto a = IdadeCompleta(nascimento, obito);
    return a ? QString::number(*a) : QString();
}

void GrelhaFichas::visualizar(Database &bd, const FiltrosFichas &f)
{
    const ConsultaFichas c = consultaFichas(f);
    Statement st = bd.prepare(c.sql);
    st.bindAll(c.valores);
    std::vector<LinhaFicha> linhas;
    auto texto = [&](int i) { return st.column(i).toString(); };
    while (st.step()) {
        LinhaFicha l;
        const QDate obito = dataGuardada(st.column(3));
        l.celulas = QStringList{texto(0),
                                texto(1),
                                texto(2),
                                dataTexto(obito),
                                idade(dataGuardada(st.column(4)), obito),
                                texto(5),
                                texto(6),
                                QStringLiteral(" "),
                                texto(7),
                                texto(8)};
        linhas.push_back(std::move(l));
    }
    m_linhas = std::move(linhas);
    m_marcadas = 0;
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
    l.celulas = QStringList{t("Código"), t("Nome"), designacao, t("NIF"), t("Telefone"), t("Telemóvel"),
                            t("TipoCliente"), QStringLiteral("S"), t("Morada"), t("Localidade")};
    acrescentar(std::move(l));
}

void GrelhaFichas::acrescentar(LinhaFicha linha)
{
    while (linha.celulas.size() < ColunaFicha::Total)
        linha.celulas << QString();
    if (linha.marcada())
        ++m_marcadas;
    m_linhas.push_back(std::move(linha));
}

bool GrelhaFichas::alternar(int indice)
{
    return MarcasLinhas::alternar(m_linhas, m_marcadas, indice, ColunaFicha::Sel);
}

void GrelhaFichas::marcarTodas()
{
    MarcasLinhas::marcarTodas(m_linhas, m_marcadas, ColunaFicha::Sel);
}

void GrelhaFichas::limparMarcas()
{
    MarcasLinhas::limparMarcas(m_linhas, m_marcadas, ColunaFicha::Sel);
}

void GrelhaFichas::ordenar(int coluna)
{
    if (coluna < 0 || coluna >= ColunasVisiveis)
        return;
    std::stable_sort(m_linhas.begin(), m_linhas.end(), [coluna](const LinhaFicha &a, const LinhaFicha &b) {
        return QString::compare(a.celulas.at(coluna), b.celulas.at(coluna), Qt::CaseSensitive) < 0;
    });
}

TabelaTextos GrelhaFichas::tabela() const
{
    TabelaTextos t;
    t.acrescentar(titulos());
    for (const LinhaFicha &l : m_linhas)
        t.acrescentar(l.celulas.mid(0, ColunasVisiveis));
    return t;
}
