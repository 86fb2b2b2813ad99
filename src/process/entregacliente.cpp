/*
 * Builds what the process window hands to the client file. DadosFuneral cleans each piece with
 * peca, formats the date with dataObito and joins them with "|". camposNovoCliente and
 * copiasInternas map control names from fixed tables chosen by the panel index.
 * proximoCodigoCliente reads every stored client code once, starts from the first non-"Temp" code
 * through valorInicial, and counts up past codes already taken.
 */
#include "process/entregacliente.h"

#include "platform/database.h"

#include <QSet>

#include <limits>

namespace EntregaCliente {

namespace {

QString peca(QString texto)
{
    // "|" separates the pieces, so it must become "/". "\r\n" is replaced before the lone
    // characters, so a Windows line end gives one blank instead of two.
    texto.replace(QLatin1Char('|'), QLatin1Char('/'));
    texto.replace(QLatin1String("\r\n"), QLatin1String(" "));
    texto.replace(QLatin1Char('\r'), QLatin1Char(' '));
    texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return texto;
}

QString dataObito(const QDate &data, const QTime &hora)
{
    // An invalid date and the 1800-01-01 placeholder both travel as DataDesconhecida alone, with
    // no time appended.
    if (!data.isValid() || data == QDate(1800, 1, 1))
        return DataDesconhecida;
    QString texto = data.toString(QStringLiteral("dd-MM-yyyy"));
    // Milliseconds are dropped before the comparison, so 00:00:00.500 still counts as midnight and
    // adds no time.
    if (hora.isValid() && QTime(hora.hour(), hora.minute(), hora.second()) != QTime(0, 0))
        texto += QLatin1Char(' ') + hora.toString(QStringLiteral("HH:mm:ss"));
    return texto;
}

} // namespace

QString DadosFuneral(const QString &nome, const QDate &data, const QTime &hora, const QString &local,
                     const QString &cemiterio, const QString &codigo)
{
    return QStringList{peca(nome), dataObito(data, hora), peca(local), peca(cemiterio), peca(codigo)}.join(QLatin1Char('|'));
}

QVariantMap camposNovoCliente(int indice, const LerControlo &valor, const QDate &dataObito, const QString &codigoCliente)
{
    struct Linha {
        const char *cliente;
        const char *conjuge;
        const char *requerente;
    };
    // Each row gives the client-window control, then the spouse-panel control and the
    // requester-panel control it is read from. The last four rows read the same control for either
    // source.
    static const Linha linhas[] = {
        {"Nome", "Conj_nome", "Req_Nome"},
        {"Morada", "Conj_Morada", "Req_Morada"},
        {"Localidade", "Conj_Localidade", "Req_Localidade"},
        {"CPostal", "Conj_Cpostal", "Req_Cpostal"},
        {"NContrib", "Conj_NIF", "Req_Nif"},
        {"Fune_Nome", "Nome", "Nome"},
        {"Fune_Local", "Fune_Local", "Fune_Local"},
        {"Fune_Cemitério", "Fune_Cemitério", "Fune_Cemitério"},
        {"Fune_Código", "Código", "Código"},
    };
    // Only index 0 (spouse) and index 3 (requester) make a client.
    if (indice != 0 && indice != 3)
        return {};
    QVariantMap campos;
    campos.insert(QStringLiteral("Código"), codigoCliente);
    for (const Linha &l : linhas)
        campos.insert(QString::fromUtf8(l.cliente), valor(QString::fromUtf8(indice == 0 ? l.conjuge : l.requerente)));
    campos.insert(QStringLiteral("Fune_Data"), dataObito);
    return campos;
}

QList<Copia> copiasInternas(int indice)
{
    const auto c = [](const char *destino, const char *origem) {
        return Copia{QString::fromUtf8(destino), QString::fromUtf8(origem), {}};
    };
    switch (indice) {
    case 1:
        // The kinship has no source control and gets the fixed text "Cônjuge".
        return {c("CCnome", "Conj_nome"),       c("CCmorada", "Conj_Morada"), c("CClocalidade", "Conj_Localidade"),
                c("CCpostal", "Conj_Cpostal"),  c("CCNif", "Conj_NIF"),       c("CC_bi_cc", "Conj_BI_CC"),
                Copia{QStringLiteral("CCParentesco"), {}, QStringLiteral("Cônjuge")}};
    case 2:
        return {c("Req_Nome", "Conj_nome"),         c("Req_Morada", "Conj_Morada"), c("Req_Localidade", "Conj_Localidade"),
                c("Req_Cpostal", "Conj_Cpostal"),   c("Req_Nif", "Conj_NIF"),       c("Req_BI_CC", "Conj_BI_CC"),
                c("Req_Iss_CGA", "Conj_ISS_CGA"),   c("Req_DNascimento", "Conj_DNascimento")};
    case 4:
        return {c("CCnome", "Req_Nome"),      c("CCmorada", "Req_Morada"), c("CClocalidade", "Req_Localidade"),
                c("CCpostal", "Req_Cpostal"), c("CCNif", "Req_Nif"),       c("CC_bi_cc", "Req_BI_CC"),
                c("CCParentesco", "Req_parentesco")};
    default:
        return {};
    }
}

qint64 valorInicial(const QString &codigo)
{
    qint64 n = 0;
    for (const QChar ch : codigo) {
        // Reading stops at the first non-digit: "0042A" gives 42 and "A1" gives 0.
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            break;
        if (n > (std::numeric_limits<qint64>::max() - 9) / 10)
            return 0; // a code too long to count from starts the numbering again
        n = n * 10 + (ch.unicode() - u'0');
    }
    return n;
}

QString proximoCodigoCliente(Database &bd)
{
    QString ultimo;
    QSet<QString> existentes;
    {
        Statement st = bd.prepare(QStringLiteral("SELECT Código FROM Clientes ORDER BY Código DESC"));
        while (st.step()) {
            const QString codigo = st.column(0).toString();
            // Rows arrive in descending code order, so this keeps the first non-"Temp" code in the
            // database's order.
            if (ultimo.isNull() && codigo != QLatin1String("Temp"))
                ultimo = codigo;
            // Codes are trimmed and case-folded, so a stored " 0043" still blocks "0043".
            existentes.insert(codigo.trimmed().toCaseFolded());
        }
    }
    // With no client rows, ultimo stays null and numbering starts at "0001". With last code "0042"
    // and "0043" already stored, this returns "0044".
    for (qint64 n = valorInicial(ultimo) + 1;; ++n) {
        // The number is zero-padded to at least four digits: 43 gives "0043", while 12346 stays
        // "12346".
        const QString codigo = QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
        if (!existentes.contains(codigo))
            return codigo;
    }
}

} // namespace EntregaCliente
