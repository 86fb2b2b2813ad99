// Draws the condolence book's six band pictures into data/condolencias (our own artwork).
// Build: g++ -std=c++20 -fPIC scripts/desenhar-condolencias.cpp $(pkg-config --cflags --libs Qt6Gui)
// Run:   QT_QPA_PLATFORM=offscreen ./a.out data/condolencias
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

// Paints a wood panel over the whole image: a vertical brown gradient, then 90 wavy grain lines,
// then a gold double border. The generator is seeded with 7 on every call, so each image size
// always gets the same grain.
static void madeira(QPainter &p, QSize s)
{
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0, QColor(120, 72, 38));
    g.setColorAt(0.5, QColor(150, 95, 52));
    g.setColorAt(1, QColor(105, 62, 32));
    p.fillRect(QRect(QPoint(), s), g);
    QRandomGenerator r(7);
    // Grain: long wavy lines in darker and lighter browns.
    for (int i = 0; i < 90; ++i) {
        // Each grain line starts at a random height in [0, height), with an amplitude of 2 to 10
        // px and a phase in [0, 6.28). That phase range is about one full sine period.
        const double y0 = r.bounded(s.height());
        const double amp = 2 + r.bounded(8.0);
        const double fase = r.bounded(6.28);
        QPainterPath path;
        path.moveTo(0, y0);
        for (int x = 0; x <= s.width(); x += 8)
            path.lineTo(x, y0 + amp * std::sin(x / (40.0 + i % 30) + fase));
        // Two lines of every three are a translucent dark brown. Every third line (i = 0, 3, 6, …)
        // is a lighter, more transparent tan.
        QColor c = (i % 3) ? QColor(90, 52, 25, 70) : QColor(185, 130, 80, 60);
        // bounded(2) returns 0 or 1, so the pen is 1 or 2 px wide.
        p.setPen(QPen(c, 1 + r.bounded(2)));
        p.drawPath(path);
    }
    // A gilded border: two gold lines with a lighter one between.
    const double m = s.width() * 0.015;
    // The gold gradient runs diagonally, so the border's shine changes from the top-left corner to
    // the bottom-right one.
    QLinearGradient ouro(0, 0, s.width(), s.height());
    ouro.setColorAt(0, QColor(212, 175, 55));
    ouro.setColorAt(0.5, QColor(255, 223, 128));
    ouro.setColorAt(1, QColor(184, 134, 11));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(ouro), m));
    // The pen is centred on the rectangle's edge. A width-m stroke at inset m therefore covers
    // from m/2 to 1.5m in from each side.
    p.drawRect(QRectF(m, m, s.width() - 2 * m, s.height() - 2 * m));
    p.setPen(QPen(QBrush(ouro), m / 3));
    // The thin inner line sits at 2.6m with width m/3. This leaves a band of wood showing between
    // the two gold lines.
    p.drawRect(QRectF(2.6 * m, 2.6 * m, s.width() - 5.2 * m, s.height() - 5.2 * m));
}

// Fills the image with a sky gradient, deep blue at the top fading to pale blue at the bottom.
static void ceu(QPainter &p, QSize s)
{
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0, QColor(70, 130, 200));
    g.setColorAt(1, QColor(190, 220, 245));
    p.fillRect(QRect(QPoint(), s), g);
}

// Builds one cloud from seven overlapping ellipses. Their offsets are in units of r, so the cloud
// spans about −2r to 2.3r horizontally around c.
static void nuvem(QPainter &p, QPointF c, double r)
{
    // Puffs lit from above: a white top and a grey-blue shade below.
    const QPointF puffs[] = {{-1.2, 0.2}, {-0.5, -0.3}, {0.3, -0.45}, {1.0, -0.1}, {1.5, 0.3}, {0.2, 0.3}, {-0.8, 0.4}};
    p.setPen(Qt::NoPen);
    for (const QPointF &d : puffs) {
        const QPointF centro = c + d * r;
        // The gradient centre is raised 0.3r above each ellipse's centre. The ellipse's lowest
        // point is then 0.95r from it, past the 0.9r radius, so the underside fades to fully
        // transparent.
        QRadialGradient g(centro - QPointF(0, r * 0.3), r * 0.9);
        g.setColorAt(0, QColor(255, 255, 255, 245));
        g.setColorAt(0.7, QColor(235, 240, 248, 230));
        g.setColorAt(1, QColor(180, 195, 215, 0));
        p.setBrush(g);
        p.drawEllipse(centro, r * 0.8, r * 0.65);
    }
}

// Draws a dove whose head points right, with every coordinate in units of k from c. It paints back
// to front: the far wing, then the body with its tail, then the near wing over the body, then the
// eye and the olive twig.
static void pomba(QPainter &p, QPointF c, double k)
{
    // A dove in flight, made of curves: body, two wings, tail, head with an olive twig.
    p.setPen(QPen(QColor(150, 160, 175), k * 0.02));
    // The gradient spans only c ± 0.5k. The wing tips reach up to −1.0k, so they take the padded
    // pure white.
    QLinearGradient g(c - QPointF(0, k * 0.5), c + QPointF(0, k * 0.5));
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(215, 222, 232));
    p.setBrush(g);
    QPainterPath asaTras;
    asaTras.moveTo(c + QPointF(-0.05, -0.05) * k);
    asaTras.cubicTo(c + QPointF(-0.2, -0.6) * k, c + QPointF(0.2, -0.8) * k, c + QPointF(0.45, -0.75) * k);
    asaTras.cubicTo(c + QPointF(0.3, -0.5) * k, c + QPointF(0.25, -0.2) * k, c + QPointF(0.15, -0.02) * k);
    asaTras.closeSubpath();
    p.drawPath(asaTras);
    QPainterPath corpo;
    corpo.moveTo(c + QPointF(-0.7, 0.1) * k);
    corpo.cubicTo(c + QPointF(-0.4, -0.15) * k, c + QPointF(0.3, -0.15) * k, c + QPointF(0.55, -0.05) * k);
    corpo.cubicTo(c + QPointF(0.7, 0.0) * k, c + QPointF(0.7, 0.12) * k, c + QPointF(0.55, 0.12) * k);
    corpo.cubicTo(c + QPointF(0.2, 0.2) * k, c + QPointF(-0.3, 0.25) * k, c + QPointF(-0.7, 0.1) * k);
    // The tail is a second closed subpath in the body's path, so one drawPath fills and outlines
    // both with the same pen and gradient.
    corpo.moveTo(c + QPointF(-0.6, 0.1) * k);
    corpo.lineTo(c + QPointF(-0.95, 0.0) * k);
    corpo.lineTo(c + QPointF(-0.9, 0.22) * k);
    corpo.closeSubpath();
    p.drawPath(corpo);
    QPainterPath asa;
    asa.moveTo(c + QPointF(-0.15, 0.0) * k);
    asa.cubicTo(c + QPointF(-0.45, -0.55) * k, c + QPointF(-0.2, -0.9) * k, c + QPointF(0.1, -1.0) * k);
    asa.cubicTo(c + QPointF(0.05, -0.6) * k, c + QPointF(0.15, -0.3) * k, c + QPointF(0.2, -0.05) * k);
    asa.closeSubpath();
    p.drawPath(asa);
    p.setBrush(QColor(40, 40, 50));
    p.setPen(Qt::NoPen);
    p.drawEllipse(c + QPointF(0.52, -0.02) * k, k * 0.022, k * 0.022);
    p.setPen(QPen(QColor(80, 120, 50), k * 0.018));
    p.drawLine(c + QPointF(0.66, 0.06) * k, c + QPointF(0.85, 0.16) * k);
    p.setBrush(QColor(95, 140, 60));
    p.setPen(Qt::NoPen);
    // The three leaves sit along the twig at x 0.72k, 0.77k and 0.82k. The alternating term puts
    // their y at 0.04k, 0.14k and 0.12k.
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(c + QPointF(0.72 + i * 0.05, 0.06 + i * 0.04 + (i % 2 ? 0.04 : -0.02)) * k, k * 0.035, k * 0.015);
}

// Places the photo frame and the text panel from a layout measured in 11490 × 5305 units, scaled
// to the image. The corner radii stay in pixels.
static void quadros(QPainter &p, QSize s)
{
    // The photo's frame and a soft panel under the text, where the sheet puts them.
    const double fx = s.width() / 11490.0, fy = s.height() / 5305.0;
    p.setPen(QPen(QColor(255, 255, 255, 200), 3));
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawRoundedRect(QRectF(600 * fx, 600 * fy, 2420 * fx, 2420 * fy), 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawRoundedRect(QRectF(3550 * fx, 450 * fy, 7500 * fx, 2900 * fy), 12, 12);
}

// Writes six JPEG files: three designs at each of two sizes. The output folder is argv[1].
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QString pasta = QString::fromLocal8Bit(argv[1]);
    // Files of the print size get the suffix "a", and files of the screen size get "b".
    const QSize impresso(1197, 553), ecra(635, 293);
    for (const QSize s : {impresso, ecra}) {
        const bool papel = s == impresso;
        for (int modelo = 0; modelo < 3; ++modelo) {
            QImage img(s, QImage::Format_RGB32);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            if (modelo == 0) {
                madeira(p, s);
            } else {
                ceu(p, s);
                // Cloud and dove sizes scale with the image height against the print height of
                // 553. The 293-px screen image uses about 0.53 of each.
                const double k = s.height() / 553.0;
                nuvem(p, QPointF(s.width() * 0.82, s.height() * 0.78), 90 * k);
                nuvem(p, QPointF(s.width() * 0.45, s.height() * 0.88), 70 * k);
                // Design 0 is wood. Design 1 has two low clouds and a dove. Design 2 has five
                // clouds and no dove.
                if (modelo == 2) {
                    nuvem(p, QPointF(s.width() * 0.65, s.height() * 0.2), 60 * k);
                    nuvem(p, QPointF(s.width() * 0.12, s.height() * 0.85), 80 * k);
                    nuvem(p, QPointF(s.width() * 0.93, s.height() * 0.25), 50 * k);
                } else {
                    pomba(p, QPointF(s.width() * 0.17, s.height() * 0.8), 95 * k);
                }
            }
            // The frames go on last, over whichever background was painted.
            quadros(p, s);
            // Ending the painter before saving makes sure all drawing is in img when it is
            // written.
            p.end();
            const char *nomes[] = {"condolp3", "condolp2", "condolpr"};
            // For example, design 0 at the print size is saved as "condolp3a.jpg" and at the
            // screen size as "condolp3b.jpg", at quality 90.
            img.save(QStringLiteral("%1/%2%3.jpg").arg(pasta, QString::fromLatin1(nomes[modelo]), papel ? "a" : "b"), "JPG", 90);
        }
    }
}
