#pragma once
// A printer of the system, by its name; the paper is the printer's default paper and the
// origin is the paper's corner (full page), as the printouts place everything in twips from it.

#include "platform/printerpainterpage.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

class PrinterDevicePage : public PrinterPainterPage {
public:
    // PrinterError 484 when the system has no printer of that name.
    explicit PrinterDevicePage(const QString &nomeImpressora);
    ~PrinterDevicePage() override;

protected:
    QPagedPaintDevice *prepararDispositivo(Orientacao orientacao) override;
    void terminarDispositivo(bool ok) override;
    QString descricaoDestino() const override;
    void abortarDispositivo() override;

private:
    QPrinterInfo m_info;
    std::unique_ptr<QPrinter> m_printer;
};
