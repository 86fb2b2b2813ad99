#include "core/extenso.h"

#include <QStringList>
#include <array>

namespace {

const std::array<const char *, 10> kCentenas = {"", "cento", "duzentos", "trezentos", "quatrocentos",
                                                 "quinhentos", "seiscentos", "setecentos",
                                                 "oitocentos", "novecentos"};
const std::array<const char *, 10> kDezenas = {"", "", "vinte", "trinta", "quarenta",
                                                "cinquenta", "sessenta", "setenta", "oitenta",
                                                "noventa"};
const std::array<const char *, 10> kDezAteDezanove = {"dez", "onze", "doze", "treze", "catorze",
                                                       "quinze", "dezasseis", "dezassete",
                                                       "dezoito", "dezanove"};
const std::array<const char *, 10> kUnidades = {"", "um", "dois", "três", "quatro",
                                                 "cinco", "seis", "sete", "oito", "nove"};

QString juntaComE(const QString &a, const QString &b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a + QStringLiteral(" e ") + b;
}

// 0 to 999 999: "mil" alone for one thousand, joined to the rest by " e ".
QString milharesPorExtenso(int n)
{
    const int milhares = n / 1000;
    QString texto;
    if (milhares == 1)
        texto = QStringLiteral("mil");
    else if (milhares > 1)
        texto = CentenasPorExtenso(milhares) + QStringLiteral(" mil");
    return juntaComE(texto, CentenasPorExtenso(n % 1000));
}

}

QString CentenasPorExtenso(int numero)
{
    if (numero < 0 || numero > 999)
        return {};
    if (numero == 100)
        return QStringLiteral("cem");
    const int h = numero / 100, t = numero / 10 % 10, u = numero % 10;
    const QString inicio = juntaComE(QString::fromUtf8(kCentenas[h]), QString::fromUtf8(kDezenas[t]));
    const QString fim = QString::fromUtf8(t == 1 ? kDezAteDezanove[u] : kUnidades[u]);
    return juntaComE(inicio, fim);
}

QString ValorPorExtenso(Dinheiro valor)
{
    const qint64 centimosComSinal = valor.centimos();
    const quint64 totalCentimos = centimosComSinal < 0 ? quint64(0) - quint64(centimosComSinal)
                                                       : quint64(centimosComSinal);
    if (totalCentimos == 0)
        return QStringLiteral("Zero");

    const quint64 euros = totalCentimos / 100;
    const int centimos = int(totalCentimos % 100);
    const int bilioes = int(euros / 1000000000000ULL);       // at most 922 in a Dinheiro
    const int milhoes = int(euros / 1000000 % 1000000);      // "mil milhões" up to a bilião
    const int resto = int(euros % 1000000);

    // Groups join with " e ", as the thousands join the units ("Mil e cem euros").
    QString texto;
    if (bilioes)
        texto = CentenasPorExtenso(bilioes) + (bilioes == 1 ? QStringLiteral(" bilião") : QStringLiteral(" biliões"));
    if (milhoes)
        texto = juntaComE(texto, milharesPorExtenso(milhoes) + (milhoes == 1 ? QStringLiteral(" milhão") : QStringLiteral(" milhões")));
    texto = juntaComE(texto, milharesPorExtenso(resto));

    if (euros == 1)
        texto = QStringLiteral("um euro");
    else if (euros > 1)
        texto += resto == 0 ? QStringLiteral(" de euros") : QStringLiteral(" euros");

    if (centimos) {
        texto = juntaComE(texto, CentenasPorExtenso(centimos));
        texto += centimos == 1 ? QStringLiteral(" cêntimo") : QStringLiteral(" cêntimos");
    }
    if (centimosComSinal < 0)
        texto = QStringLiteral("menos ") + texto;
    texto[0] = texto[0].toUpper();
    return texto;
}
