#pragma once
// The part of a real page common to the printer and the PDF file: a QPainter kept open for the
// job on a paged device, with one logical unit = one twip from the paper's top-left corner.

#include "platform/printerpage.h"

#include <QPainter>

class QPagedPaintDevice;

class PrinterPainterPage : public PrinterPage {
protected:
    using PrinterPage::PrinterPage;

    // The device for a new job, set to the orientation; nullptr with a PrinterError thrown
    // is the way to refuse. The device stays alive until terminarDispositivo().
    virtual QPagedPaintDevice *prepararDispositivo(Orientacao orientacao) = 0;
    // After the painter has ended (ok false when ending it failed).
    virtual void terminarDispositivo(bool ok) = 0;
    virtual QString descricaoDestino() const = 0; // for messages
    // KillDoc: stops the device's job before the painter ends (a printer aborts its job).
    virtual void abortarDispositivo() {}

    void abrirTrabalho(Orientacao orientacao) override;
    void abrirPagina(Orientacao orientacao) override;
    void fecharTrabalho() override;
    void cancelarTrabalho() override;
    void desenharTexto(const Texto &t) override;
    void desenharTraco(const Traco &t) override;
    void desenharImagem(const QImage &imagem, const QRectF &rect) override;
    void desenharNoRect(const QRectF &rectTwips, const Desenho &desenho) override;

private:
    void aplicarEscala();

    QPainter m_painter;
    QPagedPaintDevice *m_dispositivo = nullptr;
};
