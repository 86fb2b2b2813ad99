/*
 * Shows the grafico.tmp counts as a modal Qt Charts dialog and prints the chart. The constructor
 * lays out the view, the kind combo, the ImpLista box and two buttons, selects "Barras" and builds
 * once; each user choice in the combo builds again. construir maps the combo index through Formas,
 * replaces the view's chart, re-reads the file and then follows one of four paths: two pies, a bar
 * series over a category axis, XY series on a polar chart, or XY or area series over a category
 * axis. imprimir hands the printing code a callback that renders the view.
 */
#include "listings/grafico2.h"

#include "platform/dialogs.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPolarChart>
#include <QPushButton>
#include <QScatterSeries>
#include <QSplineSeries>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The forms actually drawn; several combo entries share one.
enum class Forma {
    Linhas, LinhasFinas, LinhasComPontos, Curvas, Barras, BarrasTextura, BarrasHorizontais,
    BarrasHorizontaisEmpilhadas, BarrasEmpilhadas, Area, Pontos, Bolhas, Setas, Circular, Polar, Radar
};

// Indexed by the combo position and parallel to tipos(): 11 "Velas" draws BarrasEmpilhadas, 14
// "Volume" and 15 "Erro Barras" draw Barras, 19 "Pontos 3D" draws Bolhas.
const std::array<Forma, 21> Formas{
    Forma::Linhas, Forma::Barras, Forma::BarrasHorizontais, Forma::Area, Forma::Pontos, Forma::Circular,
    Forma::LinhasFinas, Forma::BarrasTextura, Forma::BarrasHorizontaisEmpilhadas, Forma::Bolhas, Forma::Setas,
    Forma::BarrasEmpilhadas, Forma::Polar, Forma::Area, Forma::Barras, Forma::Barras, Forma::LinhasComPontos,
    Forma::Curvas, Forma::Pontos, Forma::Bolhas, Forma::Radar};

const QColor CorHomens(0, 0, 255);
const QColor CorMulheres(255, 0, 255);
const QString Rodape = QStringLiteral("Idades dos 0 anos a maiores de 75 anos");

struct Serie {
    QString nome;
    QColor cor;
    std::vector<double> valores;
};

QAbstractBarSeries *novaSerieBarras(Forma f)
{
    switch (f) {
    case Forma::BarrasHorizontais: return new QHorizontalBarSeries;
    case Forma::BarrasHorizontaisEmpilhadas: return new QHorizontalStackedBarSeries;
    case Forma::BarrasEmpilhadas: return new QStackedBarSeries;
    // Also covers Barras and BarrasTextura; the hatched fill is set on the bar sets, not here.
    default: return new QBarSeries;
    }
}

bool deBarras(Forma f)
{
    return f == Forma::Barras || f == Forma::BarrasTextura || f == Forma::BarrasHorizontais ||
           f == Forma::BarrasHorizontaisEmpilhadas || f == Forma::BarrasEmpilhadas;
}

QXYSeries *novaSerieXY(Forma f, const Serie &s)
{
    QXYSeries *xy = nullptr;
    switch (f) {
    case Forma::Pontos:
    case Forma::Bolhas:
    case Forma::Setas: {
        auto *p = new QScatterSeries;
        p->setMarkerSize(f == Forma::Bolhas ? 22 : 11);
        if (f == Forma::Setas)
            p->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
        xy = p;
        break;
    }
    case Forma::Curvas: xy = new QSplineSeries; break;
    default: xy = new QLineSeries; break;
    }
    // x is the band index, 0 to 15 for sixteen counts.
    for (size_t i = 0; i < s.valores.size(); ++i)
        xy->append(double(i), s.valores[i]);
    // Radar repeats the first value at x = n so the line closes; on the 0–16 angular axis x = 16
    // falls on the angle of x = 0. Polar stays open.
    if (f == Forma::Radar && !s.valores.empty())
        xy->append(double(s.valores.size()), s.valores.front());
    QPen pen(s.cor);
    pen.setWidthF(f == Forma::LinhasFinas ? 1 : 2.5);
    xy->setPen(pen);
    xy->setColor(s.cor);
    // Markers are shown only for "Pontos+Linhas"; the scatter kinds draw their points as the
    // series itself.
    xy->setPointsVisible(f == Forma::LinhasComPontos);
    xy->setName(s.nome);
    return xy;
}

// Counts are whole numbers: ticks on whole steps, about ten of them.
void escalaContagens(QValueAxis *eixo, double maximo)
{
    // Callers pass at least 1. For maximo 37 the step is ceil(3.7) = 4 and the range 0 to ceil(37
    // / 4) × 4 = 40; for maximo 5 the step is 1 and the range 0 to 5.
    const double passo = std::max(1.0, std::ceil(maximo / 10));
    eixo->setTickType(QValueAxis::TicksDynamic);
    eixo->setTickAnchor(0);
    eixo->setTickInterval(passo);
    eixo->setRange(0, std::max(passo, std::ceil(maximo / passo) * passo));
    eixo->setLabelFormat(QStringLiteral("%d"));
}

void fonteBandas(QBarCategoryAxis *eixo)
{
    QFont f = eixo->labelsFont();
    // Labels at 80% size and never elided so the sixteen band names fit under the chart.
    f.setPointSizeF(f.pointSizeF() * 0.8);
    eixo->setLabelsFont(f);
    eixo->setTruncateLabels(false);
}

} // namespace

Grafico2::Grafico2(const QString &ficheiro, const DadosImpressao &estatisticas, QWidget *parent)
    : QDialog(parent), m_ficheiro(ficheiro), m_estatisticas(estatisticas)
{
    setObjectName(QStringLiteral("Gráfico2"));
    setWindowTitle(QStringLiteral("Gráficos"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(2, 4, 2, 2);
    m_vista = new QChartView(new QChart, this);
    m_vista->setObjectName(QStringLiteral("TChart1"));
    m_vista->setRenderHint(QPainter::Antialiasing);
    m_vista->setMinimumSize(799, 385);
    raiz->addWidget(m_vista, 1);

    auto *baixo = new QHBoxLayout;
    auto *painel1 = new QFrame(this);
    painel1->setObjectName(QStringLiteral("SSPanel1"));
    painel1->setFrameShape(QFrame::Panel);
    painel1->setFrameShadow(QFrame::Raised);
    auto *l1 = new QHBoxLayout(painel1);
    auto *tipo = new QVBoxLayout;
    auto *rotulo = new QLabel(QStringLiteral("Tipo Gráfico:"), painel1);
    rotulo->setObjectName(QStringLiteral("Label1"));
    tipo->addWidget(rotulo);
    m_tipos = new QComboBox(painel1);
    m_tipos->setObjectName(QStringLiteral("ComboSeries"));
    m_tipos->addItems(tipos());
    m_tipos->setMinimumWidth(105);
    tipo->addWidget(m_tipos);
    l1->addLayout(tipo);
    l1->addSpacing(60);
    m_impLista = new QCheckBox(QStringLiteral("Imprimir Listagem comparativa"), painel1);
    m_impLista->setObjectName(QStringLiteral("ImpLista"));
    m_impLista->setChecked(true);
    l1->addWidget(m_impLista);
    l1->addStretch(1);
    baixo->addWidget(painel1, 2);

    auto *painel2 = new QFrame(this);
    painel2->setObjectName(QStringLiteral("SSPanel2"));
    painel2->setFrameShape(QFrame::Panel);
    painel2->setFrameShadow(QFrame::Raised);
    auto *l2 = new QHBoxLayout(painel2);
    auto *imprimir = new QPushButton(QStringLiteral("&Imprimir"), painel2);
    imprimir->setObjectName(QStringLiteral("Imprimir"));
    auto *sair = new QPushButton(QStringLiteral("&Sair"), painel2);
    sair->setObjectName(QStringLiteral("Sair"));
    for (QPushButton *b : {imprimir, sair}) {
        b->setMinimumSize(87, 35);
        l2->addWidget(b);
    }
    baixo->addWidget(painel2, 1);
    raiz->addLayout(baixo);

    // activated fires only on a user choice, not on setCurrentIndex, so the first build is called
    // explicitly below.
    connect(m_tipos, &QComboBox::activated, this, [this] { construir(); });
    connect(imprimir, &QPushButton::clicked, this, &Grafico2::imprimir);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);

    m_tipos->setCurrentIndex(1);
    construir();
}

const QStringList &Grafico2::tipos()
{
    static const QStringList t{"Linhas", "Barras", "Barras Horizontais", "Area", "Pontos", "Circular", "Linhas Finas",
                               "Textura", "Barras Hor.Lado", "Bolhas", "Setas", "Velas", "Polar", "Supreficie",
                               "Volume", "Erro Barras", "Pontos+Linhas", "Contorno", "Erro", "Pontos 3D", "Radar"};
    return t;
}

QChart *Grafico2::grafico() const
{
    return m_vista->chart();
}

void Grafico2::construir()
{
    // Clamped so an index of -1, with nothing selected, still maps to a form.
    const int k = std::clamp(m_tipos->currentIndex(), 0, int(Formas.size()) - 1);
    const Forma f = Formas[size_t(k)];
    const bool polar = f == Forma::Polar || f == Forma::Radar;
    // Angular and radial axes exist only on a QPolarChart, so the chart class itself depends on
    // the kind.
    QChart *chart = polar ? new QPolarChart : new QChart;
    QLinearGradient fundo(0, 0, 0, 400);
    fundo.setColorAt(0, Qt::white);
    fundo.setColorAt(1, QColor(192, 192, 192));
    chart->setBackgroundBrush(fundo);
    chart->legend()->setAlignment(Qt::AlignTop);
    QFont fonteTitulo = chart->titleFont();
    fonteTitulo.setBold(true);
    fonteTitulo.setPointSize(12);
    chart->setTitleFont(fonteTitulo);
    QChart *antigo = m_vista->chart();
    // setChart releases the previous chart without deleting it, so it is deleted here, taking its
    // series and axes with it.
    m_vista->setChart(chart);
    delete antigo;

    // The chart is already replaced, so after a file error the view shows an empty, untitled
    // chart.
    QString erro;
    const auto dados = FicheiroGrafico::ler(m_ficheiro, &erro);
    std::optional<std::vector<double>> homens, mulheres;
    if (dados) {
        homens = DadosGrafico::valores(dados->homens);
        mulheres = DadosGrafico::valores(dados->mulheres);
        // A non-number in either series stops the chart as a read failure would.
        if (!homens || !mulheres)
            erro = QStringLiteral("O ficheiro %1 tem uma contagem que não é um número.").arg(FicheiroGrafico::Nome);
    }
    // An empty erro here means the file was read and both series parsed, so dados, homens and
    // mulheres are all set below.
    if (!erro.isEmpty()) {
        dialogs().mensagem(erro, QStringLiteral("Gráficos"), Icone::Exclamacao);
        return;
    }
    // Nothing in this dialog enables the box again, so it stays unticked and disabled for later
    // kinds too.
    if (dados->primeiro == QLatin1String("0")) {
        m_impLista->setChecked(false);
        m_impLista->setEnabled(false);
    }
    chart->setTitle(dados->titulo);
    const Serie h{QStringLiteral("Homens"), CorHomens, *homens};
    const Serie m{QStringLiteral("Mulheres"), CorMulheres, *mulheres};

    if (f == Forma::Circular) {
        // Two pies side by side; only the men's slices carry the band labels.
        int i = 0;
        for (const Serie *s : {&h, &m}) {
            auto *pie = new QPieSeries;
            pie->setName(s->nome);
            for (size_t b = 0; b < s->valores.size(); ++b) {
                QPieSlice *fatia = pie->append(s == &h ? dados->bandas.value(int(b)) : QString(), s->valores[b]);
                QColor c = s->cor;
                // Saturation rises by band: 40 for band 0, 40 + 15 × 13 = 235 for band 15, inside
                // the 0–255 range.
                c.setHsv(c.hue(), 40 + int(b) * 13, c.value());
                fatia->setColor(c);
            }
            // Centres at 27% and 73% of the width keep the two 60% pies apart.
            pie->setHorizontalPosition(i == 0 ? 0.27 : 0.73);
            pie->setPieSize(0.6);
            chart->addSeries(pie);
            ++i;
        }
        chart->legend()->hide();
        return;
    }

    QAbstractAxis *eixoValores = new QValueAxis;
    // Starting at 1 keeps the value axis from collapsing to nothing when every count is 0.
    double maximo = 1;
    for (double v : h.valores)
        maximo = std::max(maximo, v);
    for (double v : m.valores)
        maximo = std::max(maximo, v);
    // The axis was created as a QValueAxis just above, so the cast holds.
    auto *valores = static_cast<QValueAxis *>(eixoValores);
    valores->setLabelFormat(QStringLiteral("%d"));

    if (deBarras(f)) {
        QAbstractBarSeries *barras = novaSerieBarras(f);
        for (const Serie *s : {&h, &m}) {
            auto *conj = new QBarSet(s->nome);
            for (double v : s->valores)
                conj->append(v);
            conj->setColor(s->cor);
            if (f == Forma::BarrasTextura)
                conj->setBrush(QBrush(s->cor, Qt::Dense4Pattern));
            barras->append(conj);
        }
        chart->addSeries(barras);
        auto *bandas = new QBarCategoryAxis;
        bandas->append(dados->bandas);
        bandas->setTitleText(Rodape);
        const bool horizontal = f == Forma::BarrasHorizontais || f == Forma::BarrasHorizontaisEmpilhadas;
        // Stacked bars reach the sum per band, so the scale uses the largest sum: men 30 and women
        // 25 in one band gives 55. Both series have 16 values, as descodificar slices them.
        if (f == Forma::BarrasEmpilhadas || f == Forma::BarrasHorizontaisEmpilhadas) {
            maximo = 1;
            for (size_t b = 0; b < h.valores.size(); ++b)
                maximo = std::max(maximo, h.valores[b] + m.valores.at(b));
        }
        escalaContagens(valores, maximo);
        fonteBandas(bandas);
        // Horizontal kinds put the bands on the left and the counts along the bottom.
        chart->addAxis(bandas, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
        chart->addAxis(valores, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
        barras->attachAxis(bandas);
        barras->attachAxis(valores);
        return;
    }

    if (polar) {
        auto *angulos = new QValueAxis;
        // One tick per band index, 0 to 16, so Radar's closing point meets its first one.
        angulos->setRange(0, 16);
        angulos->setTickCount(17);
        angulos->setLabelFormat(QStringLiteral("%d"));
        escalaContagens(valores, maximo);
        auto *p = static_cast<QPolarChart *>(chart);
        p->addAxis(angulos, QPolarChart::PolarOrientationAngular);
        p->addAxis(valores, QPolarChart::PolarOrientationRadial);
        for (const Serie *s : {&h, &m}) {
            QXYSeries *xy = novaSerieXY(f, *s);
            chart->addSeries(xy);
            xy->attachAxis(angulos);
            xy->attachAxis(valores);
        }
        return;
    }

    auto *bandas = new QBarCategoryAxis;
    bandas->append(dados->bandas);
    bandas->setTitleText(Rodape);
    escalaContagens(valores, maximo);
    fonteBandas(bandas);
    chart->addAxis(bandas, Qt::AlignBottom);
    chart->addAxis(valores, Qt::AlignLeft);
    for (const Serie *s : {&h, &m}) {
        QAbstractSeries *serie = nullptr;
        if (f == Forma::Area) {
            // Parented to the chart so it is deleted with it when construir replaces the chart;
            // only the area is added as a series.
            auto *linha = new QLineSeries(chart);
            for (size_t i = 0; i < s->valores.size(); ++i)
                linha->append(double(i), s->valores[i]);
            auto *area = new QAreaSeries(linha);
            area->setName(s->nome);
            QColor c = s->cor;
            c.setAlpha(110);
            area->setBrush(c);
            area->setPen(QPen(s->cor, 2));
            serie = area;
        } else {
            serie = novaSerieXY(f, *s);
        }
        chart->addSeries(serie);
        // The x values 0 to 15 land on the categories by index.
        serie->attachAxis(bandas);
        serie->attachAxis(valores);
    }
}

void Grafico2::imprimir()
{
    const PrinterPage::Desenho desenho = [this](QPainter &p, const QRectF &r) {
        // The visible viewport of the view is scaled into the rectangle the printing code
        // supplies.
        m_vista->render(&p, r, m_vista->viewport()->rect());
    };
    QString erro;
    try {
        // A message returned by ImprimirGrafico and a PrinterError thrown by it both end in the
        // same message box.
        erro = ImprimirGrafico(impressoraListagens(), desenho, m_impLista->isChecked(), m_estatisticas);
    } catch (const PrinterError &e) {
        erro = QStringLiteral("Erro ao Imprimir o gráfico código: %1\n%2").arg(e.numero()).arg(e.mensagem());
    }
    if (!erro.isEmpty())
        dialogs().mensagem(erro);
}
