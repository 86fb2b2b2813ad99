/*
 * Prints to a named system printer through PrinterPainterPage's hooks. The constructor checks that
 * the printer exists and takes its default paper. Each job gets a new QPrinter from
 * prepararDispositivo, which terminarDispositivo releases and abortarDispositivo aborts.
 */
#include "platform/printerdevicepage.h"

namespace {
QPrinterInfo procurar(const QString &nome)
{
    QPrinterInfo info = QPrinterInfo::printerInfo(nome);
    // An empty name is rejected whatever printerInfo returns.
    if (nome.isEmpty() || info.isNull())
        throw PrinterError(PrinterError::ImpressoraIndisponivel,
                           QStringLiteral("A impressora \"%1\" não está disponível.").arg(nome));
    return info;
}

QPageSize papelDe(const QPrinterInfo &info)
{
    const QPageSize p = info.defaultPageSize();
    // A4 is used when the printer reports no valid default paper.
    return p.isValid() ? p : QPageSize(QPageSize::A4);
}
}

PrinterDevicePage::PrinterDevicePage(const QString &nomeImpressora)
    : PrinterPainterPage(nomeImpressora, papelDe(procurar(nomeImpressora))),
      m_info(QPrinterInfo::printerInfo(nomeImpressora))
{
}

PrinterDevicePage::~PrinterDevicePage()
{
    terminarAoDestruir();
}

QString PrinterDevicePage::descricaoDestino() const
{
    return QStringLiteral("\"%1\"").arg(nome());
}

QPagedPaintDevice *PrinterDevicePage::prepararDispositivo(Orientacao orientacao)
{
    // The printer is checked again at each job, because it can disappear after construction.
    if (QPrinterInfo::printerInfo(nome()).isNull())
        throw PrinterError(PrinterError::ImpressoraIndisponivel,
                           QStringLiteral("A impressora \"%1\" não está disponível.").arg(nome()));
    m_printer = std::make_unique<QPrinter>(m_info, QPrinter::HighResolution);
    // Full page puts the origin at the paper's corner.
    m_printer->setFullPage(true);
    m_printer->setDocName(QStringLiteral("Funerárias"));
    m_printer->setPageSize(papel());
    m_printer->setPageOrientation(orientacao == Paisagem ? QPageLayout::Landscape : QPageLayout::Portrait);
    return m_printer.get();
}

void PrinterDevicePage::abortarDispositivo()
{
    if (m_printer)
        m_printer->abort();
}

void PrinterDevicePage::terminarDispositivo(bool)
{
    m_printer.reset();
}
