/*
 * Implements the deceased search without its window. A fixed table maps each kind 1 to 8 to a
 * caption and a searched field, and tipoValido folds any other kind into 2, the name search.
 * consulta and leitura build the query or the windowed reading from that field, with the pattern
 * as the one parameter. procurar drains a leitura in blocks of 2000 rows into a vector. posicionar
 * moves the shared programa().bd.RsDefuntos cursor onto a picked code, reopening it on the
 * standard query when its current rows do not hold that code.
 */
#include "listings/procuradefuntos.h"

#include "core/leituraprocura.h"
#include "core/modulogeral.h"
#include "core/programa.h"
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/recordset.h"

#include <array>

namespace {
const QString CampoCodigo = QStringLiteral("Código");

// Built once on first call as a function-local static, so every caller shares one array; a kind's
// position in it is its number less one.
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
    // Out-of-range kinds fall back to the name search: tipo(0) and tipo(9) both return the Nome
    // entry.
    return (k >= 1 && k <= ProcuraDefuntos::NumTipos) ? k : 2;
}

bool procurarNoCursor(Recordset &rs, const QString &codigo)
{
    return rs.findFirst(Criterio::igual(CampoCodigo, codigo));
}
} // namespace

const ProcuraDefuntos::Tipo &ProcuraDefuntos::tipo(int k)
{
    // Kind k sits at index k-1, so kind 8 reads entry 7 and kind 1 reads entry 0.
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

LeituraProcura ProcuraDefuntos::leitura(Database &bd, int k, const QString &texto)
{
    k = tipoValido(k);
    LeituraProcura::Definicao d;
    d.tabela = QStringLiteral("Defuntos");
    d.coluna = tipo(k).campo;
    // Only name-ordered searches name the Defuntos_Procura index; the code search orders by code
    // alone, matching the ORDER BY that consulta(k) gives each kind.
    if (k == 1) {
        d.ordem = QStringList{CampoCodigo};
    } else {
        d.ordem = QStringList{QStringLiteral("Nome"), CampoCodigo};
        d.indice = QStringLiteral("Defuntos_Procura");
    }
    return LeituraProcura(bd, d, padrao(texto));
}

ProcuraDefuntos::Resultado ProcuraDefuntos::procurar(Database &bd, int k, const QString &texto)
{
    Resultado r;
    try {
        LeituraProcura l = leitura(bd, k, texto);
        // Requests the complete reading, then drains blocks of 2000 rows until fim(); a DbError
        // thrown partway leaves the rows already pushed in r.
        l.setLeituraCompleta(true);
        while (!l.fim())
            for (LeituraProcura::Linha &linha : l.proximas(2000))
                r.linhas.push_back({std::move(linha.codigo), std::move(linha.nome)});
    } catch (const DbError &e) {
        // Only the number is kept, and the loop stops at the first failure.
        r.erro = e.numero();
    }
    return r;
}

ProcuraDefuntos::ResultadoEscolha ProcuraDefuntos::posicionar(const QString &codigo)
{
    ResultadoEscolha r;
    // A blank or all-space code is refused before the database is touched, and RegistoEscolhido is
    // left unchanged.
    if (codigo.trimmed().isEmpty()) {
        r.escolha = Escolha::CodigoInvalido;
        return r;
    }
    BasesDados &bd = programa().bd;
    try {
        // The cursor is tried as it stands first, so a pick from rows already open needs no
        // reopen; a missing or closed cursor counts as not found.
        bool achou = bd.RsDefuntos && bd.RsDefuntos->isOpen() && procurarNoCursor(*bd.RsDefuntos, codigo);
        if (!achou) {
            // Another window may have left the cursor on a narrower query: back to all processes.
            if (!bd.BDFunerária || !bd.BDFunerária->isOpen())
                throw DbError(ErroBD::ObjectoInvalido, QStringLiteral("Base de dados não aberta."));
            // The old cursor is released before a snapshot of the standard Defuntos query takes
            // its place.
            bd.RsDefuntos.reset();
            bd.RsDefuntos = Recordset::open(*bd.BDFunerária, ConsultaPadrao::Defuntos, Recordset::Tipo::Snapshot);
            achou = procurarNoCursor(*bd.RsDefuntos, codigo);
        }
        // Still not found after the reopen: r keeps its default NaoEncontrado.
        if (!achou)
            return r;
    } catch (const DbError &e) {
        r.escolha = Escolha::Erro;
        r.erro = e.numero();
        return r;
    }
    r.escolha = Escolha::Escolhido;
    // Set only on success, once the cursor is on the row.
    programa().RegistoEscolhido = 1;
    return r;
}
