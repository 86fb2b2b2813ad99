#pragma once
// The chart window "Gráficos": the counts of grafico.tmp as two series, "Homens" and
// "Mulheres", over the sixteen age bands, in the kind of chart chosen in "ComboSeries", and
// printed alone or followed by the statistics of the listings window on the same sheet.
// Modal; every change of kind reads the file again.
//
// The kinds of the list and what draws them here (Qt Charts has no 3-D, candle, contour,
// surface, volume or error series; each such kind takes the nearest 2-D form):
//   0 "Linhas" lines                 11 "Velas" stacked bars
//   1 "Barras" vertical bars         12 "Polar" lines on a polar chart
//   2 "Barras Horizontais" horizontal bars   13 "Supreficie" areas
//   3 "Area" areas                   14 "Volume" vertical bars
//   4 "Pontos" points                15 "Erro Barras" vertical bars
//   5 "Circular" two pies            16 "Pontos+Linhas" lines with their points
//   6 "Linhas Finas" thin lines      17 "Contorno" smooth curves
//   7 "Textura" bars with a hatched fill     18 "Erro" points
//   8 "Barras Hor.Lado" horizontal stacked bars  19 "Pontos 3D" bubbles
//   9 "Bolhas" bubbles (large points)        20 "Radar" closed lines on a polar chart
//  10 "Setas" triangle points
//
// Controls by objectName: "TChart1" (the chart view), "ComboSeries", "ImpLista", "Imprimir", "Sair".

#include "listings/ficheirografico.h"
#include "listings/impressaolistagem.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QChart;
class QChartView;

class Grafico2 : public QDialog {
    Q_OBJECT
public:
    // `ficheiro` is grafico.tmp; `estatisticas` what the statistics printout prints after the chart.
    Grafico2(const QString &ficheiro, const DadosImpressao &estatisticas, QWidget *parent = nullptr);

    static const QStringList &tipos(); // the 21 entries of ComboSeries

    QChart *grafico() const;
    // Rebuilds the two series in the kind chosen, from the file (a failure gives its message).
    void construir();
    void imprimir();

private:
    QString m_ficheiro;
    DadosImpressao m_estatisticas;
    QChartView *m_vista = nullptr;
    QComboBox *m_tipos = nullptr;
    QCheckBox *m_impLista = nullptr;
};
