/*
 * Turns DadosGrafico into the text of grafico.tmp and back. codificar emits one line per value
 * through linha, except the two legends which share one line; descodificar splits the decoded text
 * with valoresDe and assigns the values by position. escrever goes through QSaveFile so a failed
 * write leaves the earlier file in place, and ler reads the whole file and hands it to
 * descodificar; both report failure as text, returned or through the erro pointer.
 */
#include "listings/ficheirografico.h"
#include "platform/caminhos.h"

#include "core/programa.h"
#include "platform/cp1252.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

// Each value is wrapped in double quotes as it stands, joined by commas, encoded to Windows-1252
// and ended by CR LF.
QByteArray linha(const QStringList &valores)
{
    QStringList citados;
    for (const QString &v : valores)
        citados << QLatin1Char('"') + v + QLatin1Char('"');
    return Cp1252::codifica(citados.join(QLatin1Char(','))) + "\r\n";
}

// The values of the file in order, as sequential input reads them.
QStringList valoresDe(const QString &texto)
{
    QStringList valores;
    int i = 0;
    const int n = int(texto.size());
    while (i < n) {
        while (i < n && (texto[i] == QLatin1Char(' ') || texto[i] == QLatin1Char('\t')))
            ++i;
        if (i >= n)
            break;
        QString v;
        if (texto[i] == QLatin1Char('"')) {
            // A quoted value runs to the next quote, or to the end of the text when none closes
            // it; whatever follows the closing quote up to the separator is skipped, so "a" x,
            // gives a.
            const int fecho = int(texto.indexOf(QLatin1Char('"'), i + 1));
            const int fim = fecho < 0 ? n : fecho;
            v = texto.mid(i + 1, fim - i - 1);
            i = fim + 1;
            while (i < n && texto[i] != QLatin1Char(',') && texto[i] != QLatin1Char('\r') && texto[i] != QLatin1Char('\n'))
                ++i;
        } else {
            const int inicio = i;
            while (i < n && texto[i] != QLatin1Char(',') && texto[i] != QLatin1Char('\r') && texto[i] != QLatin1Char('\n'))
                ++i;
            // An unquoted value is trimmed; an empty one is kept only when a comma follows it, so
            // ",5" gives "" and "5" while a blank line adds nothing. A quoted "" is always kept,
            // which is how an empty count survives.
            v = texto.mid(inicio, i - inicio).trimmed();
            if (v.isEmpty() && i < n && texto[i] != QLatin1Char(',')) {
                // An empty line is no value.
                ++i;
                continue;
            }
        }
        valores << v;
        // One separator: a comma, or a line end (CR LF as one).
        if (i < n && texto[i] == QLatin1Char(','))
            ++i;
        else {
            // CR LF, a lone CR or a lone LF each end one line.
            if (i < n && texto[i] == QLatin1Char('\r'))
                ++i;
            if (i < n && texto[i] == QLatin1Char('\n'))
                ++i;
        }
    }
    return valores;
}

} // namespace

// Takes the first three columns of each band row and ignores the total; value gives "" for a short
// row.
DadosGrafico DadosGrafico::daEstatistica(const QDate &dataX, const QDate &dataY, const std::array<QStringList, 16> &idades)
{
    DadosGrafico d;
    const QString f = QStringLiteral("dd-MM-yyyy");
    d.titulo = QStringLiteral("Estatísticas de Óbitos no período de ") + dataX.toString(f) + QStringLiteral(" até ") +
               dataY.toString(f);
    for (const QStringList &l : idades) {
        d.bandas << l.value(0);
        d.homens << l.value(1);
        d.mulheres << l.value(2);
    }
    return d;
}

// A blank or all-space count becomes 0, so {"3", " "} gives {3, 0}, while {"3", "x"} gives none.
std::optional<std::vector<double>> DadosGrafico::valores(const QStringList &contagens)
{
    std::vector<double> v;
    for (const QString &c : contagens) {
        if (c.trimmed().isEmpty()) {
            v.push_back(0);
            continue;
        }
        bool ok = false;
        const double x = c.trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
        v.push_back(x);
    }
    return v;
}

namespace FicheiroGrafico {

QString caminho()
{
    return Caminhos::naPasta(programa().PastaDados, Nome);
}

QByteArray codificar(const DadosGrafico &d)
{
    QByteArray b;
    // The line order follows the layout in the header: marker, title, legends, band count, then
    // the three series.
    b += linha({d.primeiro});
    b += linha({d.titulo});
    b += linha(d.legendas);
    b += linha({d.numeroBandas});
    // value(i) pads a short series with "" and a longer one is cut at 16, so each series yields
    // exactly 16 lines.
    for (const QStringList *serie : {&d.bandas, &d.homens, &d.mulheres})
        for (int i = 0; i < DadosGrafico::NumBandas; ++i)
            b += linha({serie->value(i)});
    return b;
}

std::optional<DadosGrafico> descodificar(const QByteArray &bytes, QString *erro)
{
    const QStringList v = valoresDe(Cp1252::descodifica(bytes));
    // 5 + 3 × 16 = 53 values from 52 lines, because the legends line holds two; values beyond
    // these are ignored.
    constexpr int Esperados = 5 + 3 * DadosGrafico::NumBandas;
    if (v.size() < Esperados) {
        if (erro)
            *erro = QStringLiteral("O ficheiro %1 não tem os valores do gráfico.").arg(Nome);
        return std::nullopt;
    }
    DadosGrafico d;
    d.primeiro = v[0];
    d.titulo = v[1];
    d.legendas = QStringList{v[2], v[3]};
    d.numeroBandas = v[4];
    d.bandas = v.mid(5, DadosGrafico::NumBandas);
    d.homens = v.mid(5 + DadosGrafico::NumBandas, DadosGrafico::NumBandas);
    d.mulheres = v.mid(5 + 2 * DadosGrafico::NumBandas, DadosGrafico::NumBandas);
    return d;
}

QString escrever(const QString &caminho, const DadosGrafico &d)
{
    QSaveFile f(caminho);
    // The conditions short-circuit, and commit replaces the target only when opening and writing
    // both succeeded.
    if (!f.open(QIODevice::WriteOnly) || f.write(codificar(d)) < 0 || !f.commit())
        return QStringLiteral("Não foi possível escrever o ficheiro %1:\n%2").arg(QDir::toNativeSeparators(caminho), f.errorString());
    return {};
}

std::optional<DadosGrafico> ler(const QString &caminho, QString *erro)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        if (erro)
            *erro = QStringLiteral("Não foi possível ler o ficheiro %1:\n%2").arg(QDir::toNativeSeparators(caminho), f.errorString());
        return std::nullopt;
    }
    return descodificar(f.readAll(), erro);
}

} // namespace FicheiroGrafico
