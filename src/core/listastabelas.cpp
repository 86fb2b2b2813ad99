/*
 * Reads and writes the shared lookup table Tabelas through the Database wrapper: every row of one
 * Tipo, the Designação of an Item, the user rows of kind 11, and the registration of postal texts
 * in kind 14. The single-user lookup and the full user list share one column list and one row
 * decoder, so both build identical Utilizador values.
 */
#include "core/listastabelas.h"

#include "core/valornumero.h"
#include "platform/database.h"

QList<ItemTabela> ListaTipo(Database &bd, int tipo)
{
    QList<ItemTabela> r;
    Statement st = bd.prepare(QStringLiteral("SELECT Designação, Item FROM Tabelas WHERE Tipo = ? ORDER BY Item"));
    st.bind(1, tipo);
    while (st.step())
        r.append({st.column(0).toString(), st.column(1).toLongLong()});
    return r;
}

QString DesignacaoItem(Database &bd, qint64 item)
{
    return bd.scalar(QStringLiteral("SELECT Designação FROM Tabelas WHERE Item = ?"), {item}).toString();
}

namespace {
// Ends in an open WHERE so callers can append " AND ..." or " ORDER BY ..."; the column order must
// match the indices lerUtilizador reads.
const QString ColunasUtilizador = QStringLiteral("SELECT Item, Designação, Valor, valor2, valor3 FROM Tabelas WHERE Tipo = 11");

Utilizador lerUtilizador(const Statement &st)
{
    Utilizador u;
    u.item = st.column(0).toLongLong();
    u.nome = st.column(1).toString();
    const QVariant valor = st.column(2);
    // A Double Valor holding a whole number is written without decimals: 1234.0 gives "1234",
    // while 12.5 and non-Double values go through toString.
    if (!valor.isNull())
        u.codigo = valor.metaType().id() == QMetaType::Double && valor.toDouble() == qint64(valor.toDouble())
                       ? QString::number(qint64(valor.toDouble()))
                       : valor.toString();
    u.acessos = st.column(3).toString();
    u.direitos = st.column(4);
    return u;
}
} // namespace

std::optional<Utilizador> ProcuraUtilizador(Database &bd, const QString &nome)
{
    // With several rows of the same name, ORDER BY Item with LIMIT 1 picks the earliest-added one.
    Statement st = bd.prepare(ColunasUtilizador + QStringLiteral(" AND Designação = ? ORDER BY Item LIMIT 1"));
    st.bind(1, nome);
    if (!st.step())
        return std::nullopt;
    return lerUtilizador(st);
}

QList<Utilizador> ListaUtilizadores(Database &bd)
{
    QList<Utilizador> r;
    Statement st = bd.prepare(ColunasUtilizador + QStringLiteral(" ORDER BY Item"));
    while (st.step())
        r.append(lerUtilizador(st));
    return r;
}

qint64 RegistaCodigoPostal(Database &bd, const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return 0;
    // The match is exact, so "1000 Lisboa" and "1000 Lisboa " are two different rows.
    const QVariant existe = bd.scalar(
        QStringLiteral("SELECT Item FROM Tabelas WHERE Tipo = 14 AND Designação = ? ORDER BY Item LIMIT 1"), {texto});
    if (!existe.isNull())
        return existe.toLongLong();
    // Valor is derived from the first four characters of the text only.
    bd.exec(QStringLiteral("INSERT INTO Tabelas (Tipo, Designação, Valor) VALUES (14, ?, ?)"),
            {texto, ValorNumero(texto.left(4))});
    return bd.lastInsertRowid();
}
