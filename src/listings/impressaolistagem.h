#pragma once
// The printouts of the listings window, drawn on a printer page from what the window shows: the
// listing (landscape pages with header, subtotal lines and closing counts), the one-page
// statistics by age band, and the chart followed or not by those statistics on one sheet.

#include "platform/printerpage.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

// What the printouts read from the listings window.
struct DadosImpressao {
    QString nomeFuneraria;                             // 40 characters, printed whole
    QString legenda = QStringLiteral("Listagens e estatísticas");
    QString codigoX, codigoY, nomeX, nomeY;
    QDate dataX, dataY;
    QString ordenacao, subOrdenacao;                   // the sort texts of the last query
    std::vector<QStringList> listagem;                 // grid rows below the header, ten cells each
    // Or, for a long listing, the grid's rows read a window at a time: their number, and a
    // reader of `n` rows from `desde` (listagem is then not used).
    size_t linhasListagem = 0;
    std::function<std::vector<QStringList>(size_t desde, size_t n)> lerListagem;
    std::array<QStringList, 16> idades;                // the band rows: label, men, women, total
    QString nClientes, nMasculinos, nFemininos, nAdultos, nCriancas; // the count labels as shown
};

namespace ImpressaoListagem {
// Page bottom of the listing: a line ending at or below it closes the page.
constexpr double FimPagina = 10420;
// Where the chart goes on its sheet: across the page under the statistics table, or alone.
QRectF rectGrafico(const PrinterPage &p, bool comEstatisticas);

// The printouts themselves; a printer failure comes out as PrinterError (or another exception).
void listagem(PrinterPage &p, const DadosImpressao &d);
void estatisticas(PrinterPage &p, const DadosImpressao &d);
void grafico(PrinterPage &p, const PrinterPage::Desenho &desenho, bool comEstatisticas, const DadosImpressao &d);

// "1.234" from a count cell ("1.234,00"); "" for zero or no number.
QString totalImpresso(const QString &celula);
} // namespace ImpressaoListagem

// The commands of the windows: the printout, with any failure trapped: the half-drawn job is
// discarded, the page back in portrait, and the message to show returned ("" when all went well).
QString ImprimirListagem(PrinterPage &p, const DadosImpressao &d);
QString ImprimirEstatisticas(PrinterPage &p, const DadosImpressao &d);
QString ImprimirGrafico(PrinterPage &p, const PrinterPage::Desenho &desenho, bool comEstatisticas,
                        const DadosImpressao &d);

// The printer the listings print on: the program's current printer, one page object kept for the
// run, so its orientation holds between jobs. Made on first use (PrinterError when it cannot be).
PrinterPage &impressoraListagens();
// Tests put a recording page here; nullptr goes back to the current printer.
void setImpressoraListagens(PrinterPage *p);
