/*
 * Spells amounts in Portuguese. CentenasPorExtenso builds 0 to 999 from four digit-indexed word
 * tables. ValorPorExtenso splits the absolute amount into biliões, milhões, thousands and units.
 * juntaMilhares and juntaGrupos turn those parts into groups and join them, using " e " only
 * before a last group under one hundred or a round hundred. Euro and cêntimo words, the "menos"
 * sign and the capital letter are added last.
 */
#include "core/extenso.h"

#include <QStringList>
#include <array>

namespace {

const std::array<const char *, 10> kCentenas = {"", "cento", "duzentos", "trezentos", "quatrocentos",
                                                 "quinhentos", "seiscentos", "setecentos",
                                                 "oitocentos", "novecentos"};
// Index 1 is empty because ten to nineteen come from kDezAteDezanove instead.
const std::array<const char *, 10> kDezenas = {"", "", "vinte", "trinta", "quarenta",
                                                "cinquenta", "sessenta", "setenta", "oitenta",
                                                "noventa"};
const std::array<const char *, 10> kDezAteDezanove = {"dez", "onze", "doze", "treze", "catorze",
                                                       "quinze", "dezasseis", "dezassete",
                                                       "dezoito", "dezanove"};
const std::array<const char *, 10> kUnidades = {"", "um", "dois", "três", "quatro",
                                                 "cinco", "seis", "sete", "oito", "nove"};

// An empty side is dropped, so "cento" with no tens or units stays "cento".
QString juntaComE(const QString &a, const QString &b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a + QStringLiteral(" e ") + b;
}

// Portuguese joins a group of thousands or millions to the group that follows with " e " only
// when that is the last group and it is under one hundred or a round hundred: "mil e cem",
// "mil e vinte", but "mil duzentos e trinta e quatro".
struct Grupo {
    QString palavras;
    int valor; // the group's own value, 1 to 999 999
};

QString juntaGrupos(const QList<Grupo> &grupos)
{
    QString texto;
    for (qsizetype i = 0; i < grupos.size(); ++i) {
        if (i == 0) {
            texto = grupos[i].palavras;
            continue;
        }
        const bool ultimo = i == grupos.size() - 1;
        const int v = grupos[i].valor;
        // "mil" + "cem" (100, last) gives "mil e cem"; "mil" + "duzentos e trinta e quatro" (234)
        // gives "mil duzentos e trinta e quatro".
        texto += (ultimo && (v < 100 || v % 100 == 0)) ? QStringLiteral(" e ") : QStringLiteral(" ");
        texto += grupos[i].palavras;
    }
    return texto;
}

// The groups of 0 to 999 999: "mil" alone for one thousand, then the units.
void juntaMilhares(QList<Grupo> &grupos, int n)
{
    // 21 000 gives "vinte e um mil"; 1 234 gives "mil" and "duzentos e trinta e quatro" as two
    // groups.
    const int milhares = n / 1000, unidades = n % 1000;
    if (milhares)
        grupos.append({milhares == 1 ? QStringLiteral("mil") : CentenasPorExtenso(milhares) + QStringLiteral(" mil"), milhares});
    if (unidades)
        grupos.append({CentenasPorExtenso(unidades), unidades});
}

}

QString CentenasPorExtenso(int numero)
{
    if (numero < 0 || numero > 999)
        return {};
    // Only 100 exactly is "cem"; 101 onward starts with "cento".
    if (numero == 100)
        return QStringLiteral("cem");
    // 115 gives h=1, t=1, u=5, so "cento" and "quinze" make "cento e quinze".
    const int h = numero / 100, t = numero / 10 % 10, u = numero % 10;
    const QString inicio = juntaComE(QString::fromUtf8(kCentenas[h]), QString::fromUtf8(kDezenas[t]));
    const QString fim = QString::fromUtf8(t == 1 ? kDezAteDezanove[u] : kUnidades[u]);
    return juntaComE(inicio, fim);
}

QString ValorPorExtenso(Dinheiro valor)
{
    const qint64 centimosComSinal = valor.centimos();
    // The negation is done in unsigned arithmetic, so even the most negative qint64 gets its
    // magnitude.
    const quint64 totalCentimos = centimosComSinal < 0 ? quint64(0) - quint64(centimosComSinal)
                                                       : quint64(centimosComSinal);
    if (totalCentimos == 0)
        return QStringLiteral("Zero");

    const quint64 euros = totalCentimos / 100;
    const int centimos = int(totalCentimos % 100);
    const int bilioes = int(euros / 1000000000000ULL);       // at most 922 in a Dinheiro
    const int milhoes = int(euros / 1000000 % 1000000);      // "mil milhões" up to a bilião
    const int resto = int(euros % 1000000);

    QList<Grupo> grupos;
    if (bilioes)
        grupos.append({CentenasPorExtenso(bilioes) + (bilioes == 1 ? QStringLiteral(" bilião") : QStringLiteral(" biliões")), bilioes});
    if (milhoes) {
        QList<Grupo> deMilhoes;
        // 2 500 000 000 euros gives milhoes = 2500, read as "dois mil e quinhentos", so "dois mil
        // e quinhentos milhões".
        juntaMilhares(deMilhoes, milhoes);
        grupos.append({juntaGrupos(deMilhoes) + (milhoes == 1 ? QStringLiteral(" milhão") : QStringLiteral(" milhões")), milhoes});
    }
    juntaMilhares(grupos, resto);
    QString texto = juntaGrupos(grupos);

    // The groups for one euro read "um", replaced here with the singular.
    if (euros == 1)
        texto = QStringLiteral("um euro");
    else if (euros > 1)
        texto += resto == 0 ? QStringLiteral(" de euros") : QStringLiteral(" euros");

    if (centimos) {
        // With no euros the text is still empty, so 0,50 reads just "cinquenta cêntimos".
        texto = juntaComE(texto, CentenasPorExtenso(centimos));
        texto += centimos == 1 ? QStringLiteral(" cêntimo") : QStringLiteral(" cêntimos");
    }
    if (centimosComSinal < 0)
        texto = QStringLiteral("menos ") + texto;
    // The text is never empty here, because a zero amount returned earlier.
    texto[0] = texto[0].toUpper();
    return texto;
}
