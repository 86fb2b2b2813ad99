/*
 * Draws a job through one QPainter held open on a paged device that a subclass supplies, scaled so
 * one logical unit is one twip. abrirTrabalho takes the device from prepararDispositivo and begins
 * the painter, and abrirPagina turns the page. fecharTrabalho and cancelarTrabalho end the painter
 * and then call terminarDispositivo, the point at which the subclass lets the device go.
 */
#include "platform/printerpainterpage.h"

#include <QPagedPaintDevice>

void PrinterPainterPage::aplicarEscala()
{
    m_painter.resetTransform();
    // The scale is the device's logical dots per twip; at 1200 dpi that is 1200/1440, about 0.833.
    // It is set again after every new page.
    m_painter.scale(m_dispositivo->logicalDpiX() / TwipsPorPolegada,
                    m_dispositivo->logicalDpiY() / TwipsPorPolegada);
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

void PrinterPainterPage::abrirTrabalho(Orientacao orientacao)
{
    m_dispositivo = prepararDispositivo(orientacao);
    if (!m_painter.begin(m_dispositivo)) {
        m_dispositivo = nullptr;
        // The subclass is still told that the job ended as failed, so it can release the device;
        // its own error is swallowed.
        try {
            terminarDispositivo(false);
        } catch (const PrinterError &) {
            // the failure to begin is the one to report
        }
        throw PrinterError(PrinterError::ErroImpressora,
                           QStringLiteral("Não foi possível iniciar a impressão em %1.").arg(descricaoDestino()));
    }
    aplicarEscala();
}

void PrinterPainterPage::abrirPagina(Orientacao orientacao)
{
    // Orientation is set before newPage so that it applies to the page being opened.
    m_dispositivo->setPageOrientation(orientacao == Paisagem ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!m_dispositivo->newPage())
        throw PrinterError(PrinterError::ErroImpressora,
                           QStringLiteral("Não foi possível começar uma nova página em %1.").arg(descricaoDestino()));
    aplicarEscala();
}

void PrinterPainterPage::fecharTrabalho()
{
    // The device pointer is dropped and the subclass cleans up before the failure is thrown.
    const bool ok = m_painter.end();
    m_dispositivo = nullptr;
    terminarDispositivo(ok);
    if (!ok)
        throw PrinterError(PrinterError::ErroImpressora,
                           QStringLiteral("Não foi possível terminar a impressão em %1.").arg(descricaoDestino()));
}

void PrinterPainterPage::cancelarTrabalho()
{
    // The device's job is aborted before the painter ends, and the painter's result is ignored.
    abortarDispositivo();
    m_painter.end();
    m_dispositivo = nullptr;
    try {
        terminarDispositivo(false); // a device ended as failed keeps nothing
    } catch (const PrinterError &) {
        // discarding is what was asked
    }
}

void PrinterPainterPage::desenharTexto(const Texto &t)
{
    if (!t.transparente)
        m_painter.fillRect(QRectF(t.posicao, QSizeF(t.largura, t.altura)), Qt::white);
    m_painter.setFont(t.fonte);
    m_painter.setPen(corQt(t.cor));
    // drawText places the baseline, so the ascent is added to the top-left corner.
    m_painter.drawText(t.posicao + QPointF(0, t.ascendente), t.texto);
}

void PrinterPainterPage::desenharTraco(const Traco &t)
{
    QPen pen(corQt(t.cor), t.largura, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    m_painter.setPen(pen);
    if (t.forma == Forma::Linha) {
        m_painter.drawLine(t.p1, t.p2);
        return;
    }
    // A filled box takes corPreenchimento, which Line set to the outline colour; an outline box is
    // filled only when preencher is set.
    m_painter.setBrush(t.forma == Forma::CaixaCheia || t.preencher ? QBrush(corQt(t.corPreenchimento))
                                                                   : QBrush(Qt::NoBrush));
    // Normalising lets a box be given from any pair of opposite corners.
    m_painter.drawRect(QRectF(t.p1, t.p2).normalized());
    m_painter.setBrush(Qt::NoBrush);
}

void PrinterPainterPage::desenharImagem(const QImage &imagem, const QRectF &rect)
{
    m_painter.drawImage(rect, imagem);
}

void PrinterPainterPage::desenharNoRect(const QRectF &rectTwips, const Desenho &desenho)
{
    m_painter.save();
    // The rectangle is mapped to device pixels and the transform is cleared, so the drawing works
    // in device coordinates; restore brings the twip scale back.
    const QRectF rectDispositivo = m_painter.transform().mapRect(rectTwips);
    m_painter.resetTransform();
    desenho(m_painter, rectDispositivo);
    m_painter.restore();
}
