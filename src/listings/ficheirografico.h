#pragma once
// grafico.tmp, the file by which the listings window hands its age-band counts to the chart
// window: 52 lines in Windows-1252, each value between double quotes, the values of a line
// separated by commas, every line ended by CR LF:
//   1 "5"   2 the title   3 "Masculino","Feminino"   4 "16"
//   5-20 the band labels   21-36 the men's counts   37-52 the women's counts ("" for none)
// It lives in the program folder and is rewritten whole for every chart.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

struct DadosGrafico {
    static constexpr int NumBandas = 16;

    QString primeiro = QStringLiteral("5"); // "0" would untick the comparative listing
    QString titulo;
    QStringList legendas{QStringLiteral("Masculino"), QStringLiteral("Feminino")};
    QString numeroBandas = QStringLiteral("16");
    QStringList bandas;   // 16 labels
    QStringList homens;   // 16 counts as the grid shows them
    QStringList mulheres;

    // From the listings window: its two dates and the band rows of its statistics grid
    // (label, men, women, total).
    static DadosGrafico daEstatistica(const QDate &dataX, const QDate &dataY, const std::array<QStringList, 16> &idades);

    // The counts of a series as numbers, an empty value as 0; none when one is not a number.
    static std::optional<std::vector<double>> valores(const QStringList &contagens);
};

namespace FicheiroGrafico {
inline const QString Nome = QStringLiteral("grafico.tmp");
// <PastaDados>/grafico.tmp
QString caminho();

QByteArray codificar(const DadosGrafico &d);
// Reads the values back as sequential input does (a quoted value without its quotes, an unquoted
// one trimmed). None, with the reason in `erro`, when values are missing.
std::optional<DadosGrafico> descodificar(const QByteArray &bytes, QString *erro = nullptr);

// "" when written (whole, or not at all), else the message to show.
QString escrever(const QString &caminho, const DadosGrafico &d);
std::optional<DadosGrafico> ler(const QString &caminho, QString *erro = nullptr);
} // namespace FicheiroGrafico
