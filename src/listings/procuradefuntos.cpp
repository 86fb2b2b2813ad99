#include "listings/procuradefuntos.h"

#include "core/modulogeral.h"
#include "core/programa.h"
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/recordset.h"

#include <array>

namespace {
const QString CampoCodigo = QStringLiteral("Código");

const std::array<ProcuraDefuntos::Tipo, ProcuraDefuntos::NumTipos> &tipos()
{
    static const std::array<ProcuraDefuntos::Tipo, ProcuraDefuntos::NumTipos> t{{
        {QStringLiteral("Código"), QStringLiteral("Código")},
        {QStringLiteral("Nome"), QStringLiteral("Nome")},
        {QStringLiteral("Localidade"), QStringLiteral("Obi_AvisoFun")},
        {QStringLiteral("Freguesia"), QStringLiteral("Resi_Freguesia")},
        {QStringLiteral("Concelho"), QStringLiteral("Resi_Cpostal")},
        {QStringLiteral("Distrito"), QStringLiteral("Resi_Distrito")},
        {QStringLiteral("Causa/Morte"), QStringLiteral("Causa_Morte")},
        {QStringLiteral("Cemitério"), QStringLiteral("Fune_Cemitério")},
    }};
    return t;
}

int tipoValido(int k)
{
    return (k >= 1 && k <= ProcuraDefuntos::NumTipos) ? k : 2;
}

bool procurarNoCursor(Recordset &rs, const QString &codigo)
{
    return rs.findFirst(Criterio::igual(CampoCodigo, codigo));
}
} // namespace

const ProcuraDefuntos::Tipo &ProcuraDefuntos::tipo(int k)
{
    return tipos()[size_t(tipoValido(k) - 1)];
}

QString ProcuraDefuntos::padrao(const QString &texto)
{
    return PadraoProcura(texto);
}

QString ProcuraDefuntos::consulta(int k)
{
    k = tipoValido(k);
    // Equal names keep code order, so the same search always lists the same way.
    const QString ordem = k == 1 ? QStringLiteral(" ORDER BY Código") : QStringLiteral(" ORDER BY Nome, Código");
    // Stored values may end in a blank (the program saves some so): compared without it.
    return QStringLiteral("SELECT Código, Nome FROM Defuntos WHERE RTRIM(%1) LIKE ?").arg(tipo(k).campo) + ordem;
}

ProcuraDefuntos::Resultado ProcuraDefuntos::procurar(Database &bd, int k, const QString &texto)
{
    Resultado r;
    try {
        Statement st = bd.prepare(consulta(k));
        st.bind(1, padrao(texto));
        while (st.step())
            r.linhas.push_back({st.column(0).toString(), st.column(1).toString()});
    } catch (const DbError &e) {
        r.erro = e.numero();
    }
    return r;
}

ProcuraDefuntos::ResultadoEscolha ProcuraDefuntos::posicionar(const QString &codigo)
{
    ResultadoEscolha r;
    if (codigo.trimmed().isEmpty()) {
        r.escolha = Escolha::CodigoInvalido;
        return r;
    }
    BasesDados &bd = programa().bd;
    try {
        bool achou = bd.RsDefuntos && bd.RsDefuntos->isOpen() && procurarNoCursor(*bd.RsDefuntos, codigo);
        if (!achou) {
            // Another window may have left the cursor on a narrower query: back to all processes.
            if (!bd.BDFunerária || !bd.BDFunerária->isOpen())
                throw DbError(ErroBD::ObjectoInvalido, QStringLiteral("Base de dados não aberta."));
            bd.RsDefuntos.reset();
            bd.RsDefuntos = Recordset::open(*bd.BDFunerária, ConsultaPadrao::Defuntos, Recordset::Tipo::Snapshot);
            achou = procurarNoCursor(*bd.RsDefuntos, codigo);
        }
        if (!achou)
            return r;
    } catch (const DbError &e) {
        r.escolha = Escolha::Erro;
        r.erro = e.numero();
        return r;
    }
    r.escolha = Escolha::Escolhido;
    programa().RegistoEscolhido = 1;
    return r;
}
