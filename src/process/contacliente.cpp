/*
 * Builds the query over a client's account rows, reads them into movements with a running balance,
 * and draws the settlement pictures. `abrir` opens a snapshot cursor with the SQL from `consulta`.
 * `ler` walks that cursor once from its first row and passes each movement through `acrescentar`.
 * `acrescentar` updates the three totals and stamps the balance on the movement, so balances
 * follow the cursor's order. `imagemVisto` draws its three pictures on the first call and returns
 * copies afterwards.
 */
#include "process/contacliente.h"

#include "core/valornumero.h"
#include "platform/database.h"
#include "platform/recordset.h"

#include <QColor>
#include <QDate>
#include <QPainter>
#include <QPainterPath>

#include <array>

// `consulta` pastes these codes into the SQL between quotes, so each must stay free of quote
// marks.
const QStringList ContaCliente::TiposMostrados = {
    QStringLiteral("FA"), QStringLiteral("FB"), QStringLiteral("FM"), QStringLiteral("VD"),
    QStringLiteral("VM"), QStringLiteral("RE"), QStringLiteral("NC"), QStringLiteral("ND"),
    QStringLiteral("DE"), QStringLiteral("NL"), QStringLiteral("MA")};
const QStringList ContaCliente::TiposLiquidacao = {QStringLiteral("FA"), QStringLiteral("FB"), QStringLiteral("ND"),
                                                   QStringLiteral("FM")};

QStringList MovimentoConta::celulas() const
{
    return {data,
            descricao,
            numero,
            ContaCliente::formata(debito),
            ContaCliente::formata(credito),
            ContaCliente::formata(saldo)};
}

QString ContaCliente::consulta(FiltroConta filtro)
{
    // The types go in as literals ('FA','FB',…,'MA'); only the client code is a bound value.
    QString sql = QStringLiteral("SELECT * FROM cl_contas WHERE cliente = ? AND tipo IN ('")
                  + TiposMostrados.join(QStringLiteral("','")) + QStringLiteral("')");
    // Debits only adds " AND débito > 0", and credits only adds " AND crédito > 0"; both or
    // neither add nothing.
    if (filtro.verDebitos && !filtro.verCreditos)
        sql += QStringLiteral(" AND débito > 0");
    else if (filtro.verCreditos && !filtro.verDebitos)
        sql += QStringLiteral(" AND crédito > 0");
    // Ordering by id and número after the date fixes the order of same-day rows, and with it the
    // running balance each row shows.
    return sql + QStringLiteral(" ORDER BY data, id, número");
}

std::unique_ptr<Recordset> ContaCliente::abrir(Database &bd, const QString &cliente, FiltroConta filtro)
{
    return Recordset::open(bd, consulta(filtro), Recordset::Tipo::Snapshot, {cliente});
}

ContaCliente ContaCliente::ler(Recordset &rs)
{
    ContaCliente conta;
    try {
        // An empty cursor returns an empty account with `erro` 0, without calling moveFirst.
        if (rs.bof() && rs.eof())
            return conta;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            MovimentoConta m;
            m.tipo = rs.text(QStringLiteral("tipo")).trimmed();
            const QDate data = FormaBD::lerData(rs.value(QStringLiteral("data")));
            // A valid date shows as, for example, "05-03-2024"; a Null or invalid one leaves the
            // cell empty.
            m.data = data.isValid() ? data.toString(QStringLiteral("dd-MM-yyyy")) : QString();
            m.descricao = rs.text(QStringLiteral("descrição"));
            const QVariant numero = rs.value(QStringLiteral("número"));
            m.numero = numero.isNull() ? QString() : numero.toString();
            // A Null or unreadable amount counts as a zero Dinheiro.
            m.debito = Dinheiro::deVariant(rs.value(QStringLiteral("débito"))).value_or(Dinheiro());
            m.credito = Dinheiro::deVariant(rs.value(QStringLiteral("crédito"))).value_or(Dinheiro());
            // The type is trimmed and compared without regard to case; a settlement that is not a
            // number from 0 to 2 leaves `visto` at -1.
            if (TiposLiquidacao.contains(m.tipo, Qt::CaseInsensitive)) {
                const QVariant liquidacao = rs.value(QStringLiteral("Liquidação"));
                bool ok = false;
                const qint64 v = liquidacao.toLongLong(&ok);
                if (ok && v >= 0 && v <= 2)
                    m.visto = int(v);
            }
            conta.acrescentar(std::move(m));
        }
    } catch (const DbError &e) {
        // The cursor ran out under us: nothing more to read, and no failure.
        if (e.numero() != ErroBD::SemRegistoActual)
            conta.m_erro = e.numero();
    }
    // Movements read before a DbError stay; SemRegistoActual ends the read with `erro` still 0.
    return conta;
}

void ContaCliente::acrescentar(MovimentoConta m)
{
    m_debito += m.debito;
    m_credito += m.credito;
    // The balance is credits less debits so far: a debit of 100,00 and then a credit of 30,00 give
    // -100,00 and then -70,00.
    m_saldo += m.credito - m.debito;
    m.saldo = m_saldo;
    m_movimentos.append(std::move(m));
}

QString ContaCliente::documento(const QString &actual) const
{
    // The field is kept when ValorNumero reads it as 1 or more, or when there are no movements.
    // Otherwise the oldest movement's number is used, which is empty for a Null number.
    if (m_movimentos.isEmpty() || ValorNumero(actual) >= 1)
        return actual;
    return m_movimentos.first().numero;
}

QString ContaCliente::formata(Dinheiro valor)
{
    return valor.formata();
}

namespace {

// Draws three transparent 14×14 images. Each QPainter sits in its own block so it finishes before
// the array is returned.
std::array<QImage, 3> desenharVistos()
{
    // A red open circle, an amber half-filled one, a green tick: readable at grid-row size.
    const int lado = 14;
    std::array<QImage, 3> imagens;
    for (QImage &img : imagens) {
        img = QImage(lado, lado, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
    }
    const QRectF circulo(2, 2, lado - 4, lado - 4);
    {
        QPainter p(&imagens[0]);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(192, 0, 0), 2));
        p.drawEllipse(circulo);
    }
    {
        QPainter p(&imagens[1]);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(200, 130, 0), 2));
        p.drawEllipse(circulo);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 130, 0));
        // Qt angles are in sixteenths of a degree, counter-clockwise from three o'clock, so 90°
        // for 180° fills the circle's left half.
        p.drawPie(circulo, 90 * 16, 180 * 16);
    }
    {
        QPainter p(&imagens[2]);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 140, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath v;
        v.moveTo(2.5, 7.5);
        v.lineTo(5.5, 11);
        v.lineTo(11.5, 3);
        p.drawPath(v);
    }
    return imagens;
}

} // namespace

QImage ContaCliente::imagemVisto(int indice)
{
    // A function-local static is built once, on the first call; indices outside 0 to 2 give a null
    // QImage.
    static const std::array<QImage, 3> imagens = desenharVistos();
    return indice >= 0 && indice < 3 ? imagens[size_t(indice)] : QImage();
}
