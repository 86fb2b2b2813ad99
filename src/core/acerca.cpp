/*
 * A borderless tool window painted with a gradient and fixed captions, with the agency name in a
 * label placed just under the painted "Licenciado a:" line. A mouse press anywhere closes it, and
 * because it deletes itself on close, showing it again needs a new instance.
 */
#include "core/acerca.h"

#include "core/controlos.h"
#include "core/programa.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {
// Sizes in twips, the units the layout was drawn in.
constexpr int px(int twips)
{
    return twipsParaPixeis(twips);
}
}

Acerca::Acerca(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Acerca"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(px(7170), px(5760));

    m_label1 = new QLabel(programa().NomeFunerária.trimmed(), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(px(1200), px(3570), px(4665), px(255));
    m_label1->setAlignment(Qt::AlignCenter);
    QPalette pal = m_label1->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    // The text is white because the label sits on the dark painted background, and a label does
    // not fill its own background by default.
    m_label1->setPalette(pal);

    if (QScreen *ecra = QGuiApplication::primaryScreen())
        move(ecra->availableGeometry().center() - rect().center());
}

// The background picture: drawn here so that the box needs no file of the program folder.
void Acerca::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient fundo(0, 0, 0, height());
    fundo.setColorAt(0, QColor(0x1f, 0x2f, 0x4f));
    fundo.setColorAt(1, QColor(0x0b, 0x12, 0x22));
    p.fillRect(rect(), fundo);
    p.setPen(QColor(0xd8, 0xc8, 0x98));
    // The border is inset four pixels. The right and bottom offsets are one larger because a
    // rectangle drawn with a one-pixel pen reaches one pixel past its width and height.
    p.drawRect(rect().adjusted(4, 4, -5, -5));

    QFont f(QStringLiteral("Times New Roman"), 30, QFont::Bold);
    p.setFont(f);
    p.drawText(QRect(0, px(900), width(), px(900)), Qt::AlignCenter, QStringLiteral("TALV 64"));
    f.setPointSize(12);
    f.setBold(false);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, px(1900), width(), px(400)), Qt::AlignCenter,
               QStringLiteral("Gestão de Agências Funerárias"));
    p.drawText(QRect(0, px(2400), width(), px(400)), Qt::AlignCenter, QStringLiteral("Orvessa"));
    f.setPointSize(9);
    p.setFont(f);
    p.drawText(QRect(0, px(3200), width(), px(300)), Qt::AlignCenter, QStringLiteral("Licenciado a:"));
}

void Acerca::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    close();
}
