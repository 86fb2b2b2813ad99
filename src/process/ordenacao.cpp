/*
 * Maps each ordering kind, 0 to 11, to a menu entry, a caption and a parameterized SELECT on
 * Defuntos, and reopens the shared process cursor on it. consulta builds the query from the
 * window's values. aplicar runs it and falls back to the whole table by the default query when the
 * selection is missing, unreadable or empty. Only the lock error escapes that fallback and reaches
 * the caller.
 */
#include "process/ordenacao.h"

#include "core/programa.h"
#include "platform/database.h"

namespace Ordenacao {

namespace {

struct Tipo {
    const char16_t *item;
    const char16_t *legenda;
};

// Indexed by kind: each entry's position must match its case in consulta's switch, and the array
// holds exactly Quantos entries.
const Tipo Tipos[Quantos] = {
    {u"Código", u"Código"},
    {u"Nome", u"Nome"},
    {u"Local", u"Local de Falecimento"},
    {u"Freguesia", u"Freguesia"},
    {u"Concelho", u"Concelho"},
    {u"Distrito", u"Distrito"},
    {u"Data óbito", u"Data óbito"},
    {u"Data nascimento", u"Data nascimento"},
    {u"Sexo", u"Sexo e nome"},
    {u"Cemitérrio", u"Cemitério"},
    {u"Tipo de Serviço", u"Tipo de Serviço"},
    {u"TODOS", u"TODOS"},
};

const QString Base = QStringLiteral("SELECT * FROM Defuntos");

// Processes whose field begins with the trimmed text ("" selects them all).
Consulta comeca(const QString &campo, const QString &texto, const QString &ordem)
{
    // The appended "*" makes this a prefix match, so "Sil " is bound as "Sil*". Field and order
    // names are spliced into the SQL text, while the typed value is only bound.
    return {QStringLiteral("%1 WHERE %2 LIKE ? ORDER BY %3").arg(Base, campo, ordem),
            {texto.trimmed() + QLatin1Char('*')}};
}

// Processes whose field is the text; the stored texts may carry one trailing blank.
Consulta igual(const QString &campo, const QString &texto, const QString &ordem)
{
    // Trimming both sides makes a stored "Lisboa " equal a typed " Lisboa"; COLLATE PT decides how
    // the letters compare.
    return {QStringLiteral("%1 WHERE trim(%2) = ? COLLATE PT ORDER BY %3").arg(Base, campo, ordem), {texto.trimmed()}};
}

// Processes of one calendar day, whatever the stored time.
Consulta dia(const QString &campo, const QDate &d, const QString &ordem)
{
    // A half-open range from the day to the next, so any time on that day falls inside and
    // midnight of the next day does not.
    return {QStringLiteral("%1 WHERE %2 >= ? AND %2 < ? ORDER BY %3").arg(Base, campo, ordem),
            {FormaBD::data(d), FormaBD::data(d.addDays(1))}};
}

}

QString item(int k) { return k >= 0 && k < Quantos ? QString::fromUtf16(Tipos[k].item) : QString(); }

QString legenda(int k) { return k >= 0 && k < Quantos ? QString::fromUtf16(Tipos[k].legenda) : QString(); }

std::optional<Consulta> consulta(int k, const Valores &v)
{
    switch (k) {
    case 0:
        return comeca(QStringLiteral("Código"), v.codigo, QStringLiteral("Código"));
    case 1:
        return comeca(QStringLiteral("Nome"), v.nome, QStringLiteral("Nome"));
    case 2:
        return comeca(QStringLiteral("local_falecimento"), v.local, QStringLiteral("local_falecimento, Nome"));
    case 3:
        return igual(QStringLiteral("Obi_Freguesia"), v.freguesia, QStringLiteral("Obi_Freguesia, Nome"));
    case 4:
        return igual(QStringLiteral("Obi_Concelho"), v.concelho, QStringLiteral("Obi_Concelho, Nome"));
    case 5:
        return igual(QStringLiteral("Obi_Distrito"), v.distrito, QStringLiteral("Obi_Distrito, Nome"));
    case 6:
        if (!v.obito.isValid())
            return std::nullopt;
        return dia(QStringLiteral("Dóbito"), v.obito, QStringLiteral("Dóbito, Nome"));
    case 7:
        if (!v.nascimento.isValid())
            return std::nullopt;
        return dia(QStringLiteral("DNascimento"), v.nascimento, QStringLiteral("DNascimento, Nome"));
    case 8:
        if (v.sexo != 1 && v.sexo != 2)
            return std::nullopt;
        return Consulta{QStringLiteral("%1 WHERE nat_sexo = ? ORDER BY nat_sexo, Nome").arg(Base), {v.sexo}};
    case 9:
        return comeca(QStringLiteral("Fune_Cemitério"), v.cemiterio, QStringLiteral("Fune_Cemitério, Nome"));
    case 10:
        return comeca(QStringLiteral("TipoServ"), v.tipoServico, QStringLiteral("Fune_Cemitério, Nome"));
    case Todos:
        // No WHERE and no bound values: the same query aplicar falls back to.
        return Consulta{ConsultaPadrao::Defuntos, {}};
    default:
        return std::nullopt;
    }
}

bool aplicar(int k, const Valores &v)
{
    BasesDados &bd = programa().bd;
    // Without the open database nothing can be queried, so the call fails before the cursor is
    // touched.
    if (!bd.BDFunerária)
        throw DbError(ErroBD::ObjectoInvalido, QStringLiteral("Ordenação"));
    if (const std::optional<Consulta> c = consulta(k, v)) {
        try {
            if (bd.RsDefuntos)
                bd.RsDefuntos->close();
            bd.RsDefuntos = Recordset::open(*bd.BDFunerária, c->sql, Recordset::Tipo::Snapshot, c->valores);
            if (!bd.RsDefuntos->eof()) {
                bd.RsDefuntos->moveFirst();
                return true;
            }
        } catch (const DbError &e) {
            if (ErroBD::eBloqueio(e.numero()))
                throw; // another workstation holds the file: the lock message, not "none found"
            // Any other selection that cannot be read is an empty one: every process comes back.
        }
    }
    // Reached when consulta gave none, the selection was empty, or a non-lock error was swallowed
    // above.
    if (bd.RsDefuntos)
        bd.RsDefuntos->close();
    bd.RsDefuntos = Recordset::open(*bd.BDFunerária, ConsultaPadrao::Defuntos, Recordset::Tipo::Snapshot);
    if (!bd.RsDefuntos->eof())
        bd.RsDefuntos->moveLast();
    return false;
}

}
