// Draws the photo tools' sixteen frames (270 x 270, transparent where the photo shows) into
// data/molduras and the calendar cards' year pictures into data/calendarios (our own artwork).
// Build: g++ -std=c++20 -fPIC scripts/desenhar-molduras.cpp $(pkg-config --cflags --libs Qt6Gui)
// Run:   QT_QPA_PLATFORM=offscreen ./a.out data
#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace {

// The photo shows through the opening; the frame is drawn around it.
QPainterPath abertura(int forma)
{
    QPainterPath p;
    const QRectF r(34, 38, 202, 200);
    switch (forma % 4) {
    case 0: p.addRect(r); break;
    case 1: p.addEllipse(r.adjusted(4, -4, -4, 4)); break;
    case 2: p.addRoundedRect(r, 28, 28); break;
    default: // an arch over a square foot
        p.moveTo(r.left(), r.bottom());
        p.lineTo(r.left(), r.top() + r.width() / 2);
        p.arcTo(QRectF(r.left(), r.top(), r.width(), r.width()), 180, -180);
        p.lineTo(r.right(), r.bottom());
        p.closeSubpath();
    }
    return p;
}

QImage moldura(int n)
{
    struct Cores {
        QColor a, b, linha;
    };
    const Cores paleta[] = {
        {{40, 40, 40}, {110, 110, 110}, {220, 220, 220}},   // black
        {{150, 110, 30}, {240, 205, 110}, {255, 240, 190}}, // gold
        {{110, 65, 30}, {175, 120, 70}, {230, 200, 160}},   // wood
        {{150, 150, 160}, {230, 230, 240}, {255, 255, 255}}, // silver
    };
    const Cores c = paleta[(n / 4) % 4];
    QImage img(270, 270, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tudo;
    tudo.addRect(0, 0, 270, 270);
    const QPainterPath janela = abertura(n);
    QLinearGradient g(0, 0, 270, 270);
    g.setColorAt(0, c.b);
    g.setColorAt(0.5, c.a);
    g.setColorAt(1, c.b);
    p.fillPath(tudo.subtracted(janela), g);
    // An inner bevel and an outer line.
    p.setPen(QPen(c.linha, 3));
    p.drawPath(janela);
    p.setPen(QPen(c.a.darker(150), 2));
    p.drawRect(QRectF(5, 5, 260, 260));
    // Corner ornaments for the odd frames: four small crosses or rosettes.
    p.setPen(QPen(c.linha, 2));
    const QPointF cantos[] = {{17, 19}, {253, 19}, {17, 253}, {253, 253}};
    for (const QPointF &k : cantos) {
        if (n % 2) {
            p.drawLine(k + QPointF(0, -8), k + QPointF(0, 8));
            p.drawLine(k + QPointF(-5, -3), k + QPointF(5, -3));
        } else {
            p.setBrush(c.linha);
            p.drawEllipse(k, 3, 3);
            p.setBrush(Qt::NoBrush);
        }
    }
    // A black ribbon across the upper left corner of the last frame of each colour.
    if (n % 4 == 3) {
        QPainterPath fita;
        fita.moveTo(0, 40);
        fita.lineTo(40, 0);
        fita.lineTo(62, 0);
        fita.lineTo(0, 62);
        fita.closeSubpath();
        p.fillPath(fita, QColor(15, 15, 15));
    }
    return img;
}

QImage calendario(int ano)
{
    QImage img(1001, 583, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    static const char *const meses[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho",
                                        "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
    QFont titulo(QStringLiteral("Liberation Serif"), 20, QFont::Bold);
    p.setFont(titulo);
    p.setPen(QColor(60, 60, 90));
    p.drawText(QRect(0, 4, 1001, 34), Qt::AlignCenter, QString::number(ano));
    // Twelve months in three rows of four; the strip along the foot stays blank for the text.
    const int largura = 240, altura = 160, esq = 20, topo = 40;
    for (int m = 0; m < 12; ++m) {
        const int x = esq + (m % 4) * (largura + 6), y = topo + (m / 4) * (altura + 6);
        p.setPen(QColor(180, 180, 200));
        p.drawRoundedRect(QRect(x, y, largura, altura), 6, 6);
        p.setPen(QColor(40, 40, 80));
        p.setFont(QFont(QStringLiteral("Liberation Sans"), 11, QFont::Bold));
        p.drawText(QRect(x, y + 2, largura, 20), Qt::AlignCenter, QString::fromUtf8(meses[m]));
        p.setFont(QFont(QStringLiteral("Liberation Sans"), 8, QFont::Bold));
        const char *dias = "STQQSSD";
        const int cw = largura / 7;
        for (int d = 0; d < 7; ++d) {
            p.setPen(d == 6 ? QColor(180, 30, 30) : QColor(40, 40, 80));
            p.drawText(QRect(x + d * cw, y + 22, cw, 16), Qt::AlignCenter, QString(QChar(dias[d])));
        }
        p.setFont(QFont(QStringLiteral("Liberation Sans"), 8));
        const QDate primeiro(ano, m + 1, 1);
        int linha = 0, coluna = primeiro.dayOfWeek() - 1;
        for (int dia = 1; dia <= primeiro.daysInMonth(); ++dia) {
            p.setPen(coluna == 6 ? QColor(180, 30, 30) : Qt::black);
            p.drawText(QRect(x + coluna * cw, y + 40 + linha * 19, cw, 18), Qt::AlignCenter, QString::number(dia));
            if (++coluna == 7) {
                coluna = 0;
                ++linha;
            }
        }
    }
    return img;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QString dados = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("data");
    QDir().mkpath(dados + "/molduras");
    QDir().mkpath(dados + "/calendarios");
    for (int i = 1; i <= 16; ++i)
        if (!moldura(i - 1).save(QStringLiteral("%1/molduras/moldura%2.png").arg(dados).arg(i, 2, 10, QLatin1Char('0'))))
            return 1;
    for (int ano : {2011, 2012})
        if (!calendario(ano).save(QStringLiteral("%1/calendarios/PVC calendario %2.jpg").arg(dados).arg(ano), "JPEG", 90))
            return 1;
    return 0;
}
