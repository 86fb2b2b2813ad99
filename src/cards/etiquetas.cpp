/*
 * Prints address labels for the marked rows of the record-card grid, in grid order, in one of two
 * layouts. The first is a four-across sheet chosen by its listing-type item. It takes every cell
 * from the grid row. The second is a two-column layout that reads each row's address and locality
 * from the client table by the row's code. Both layouts start a new print job each time a page
 * fills. Both leave the font unbolded and end the last job before returning.
 */
#include "cards/etiquetas.h"

#include "platform/database.h"
#include "platform/printerpage.h"

#include <array>

// Built once. The index of each item is what folhaEtiquetas and EtiquetaDuasColunas match against,
// so reordering the items changes which layout an item prints.
const QStringList &tiposListagem()
{
    static const QStringList t{QStringLiteral("Condensada"), QStringLiteral("Normal"),
                               QStringLiteral("Etiqueta 105 x 37 mm Papel A4 2x8 = 16 unidades"),
                               QStringLiteral("Etiqueta 52,5 x 29,7 mm Papel A4 4x10 = 40 unidades"),
                               QStringLiteral("Etiqueta 52,5 x 24,2 mm Papel A4 4x11 = 44 unidades"),
                               QStringLiteral("Etiqueta 52,5 x 21,2 mm Papel A4 4x14 = 56 unidades")};
    return t;
}

// Maps a listing-type item to its sheet's first-row top and row step. Any other item gives
// nullopt, which makes EtiquetasFolhaA4 return false before printing anything.
std::optional<FolhaEtiquetas> folhaEtiquetas(int item)
{
    switch (item) {
    case 3: return FolhaEtiquetas{150, 1680};
    case 4: return FolhaEtiquetas{90, 1540};
    case 5: return FolhaEtiquetas{30, 1200};
    default: return std::nullopt;
    }
}

namespace {
// Page bottom in printer units. A page is ended as soon as the next row's top reaches this value.
constexpr int FundoEtiquetas = 15000;
// Horizontal step between the four labels of a row. With x0 = 0 the labels start at 0, 2940, 5880
// and 8820.
constexpr int LarguraEtiquetaA4 = 2940;

// Sets size and weight before placing the text, so each label line carries its own font.
void texto(PrinterPage &p, double x, double y, double tamanho, bool negrito, const QString &t)
{
    p.setFontSize(tamanho);
    p.setFontBold(negrito);
    p.setCurrentX(x);
    p.setCurrentY(y);
    p.Print({t});
}
}

bool EtiquetasFolhaA4(const GrelhaFichas &grelha, int item, PrinterPage &p)
{
    const auto folha = folhaEtiquetas(item);
    if (!folha)
        return false;
    p.setFontName(QStringLiteral("Arial"));
    // Only the first page starts at the sheet's own top. After a page break, rows restart at 0.
    int topo = folha->topo;
    int x0 = 0;
    // Holds up to four copied grid rows, so a whole row of labels is drawn at once.
    std::array<LinhaFicha, 4> fila{};
    int n = 0;
    // Draws the n filled slots, then empties the buffer. With n = 0 it draws nothing.
    auto imprimirFila = [&] {
        for (int i = 0; i < n; ++i) {
            const QStringList &c = fila[size_t(i)].celulas;
            const double x = x0 + LarguraEtiquetaA4 * i;
            QString nome = c.at(ColunaFicha::Nome);
            // The name is measured at the same 7-point bold it is printed with, so the width test
            // matches the printed text.
            p.setFontSize(7);
            p.setFontBold(true);
            // Too-wide names keep their first letter and lowercase the rest, so "MARIA SILVA"
            // becomes "Maria silva".
            if (p.TextWidth(nome) > 2900)
                nome = nome.left(1) + nome.mid(1).toLower();
            texto(p, x, topo, 6, false, c.at(ColunaFicha::Codigo));
            texto(p, x, topo + 160, 7, true, nome);
            texto(p, x, topo + 380, 8, false, c.at(ColunaFicha::Morada));
            texto(p, x, topo + 900, 8, false, c.at(ColunaFicha::Localidade));
            // Only the fourth label of a row prints the municipality at 10 points; the others use
            // 9.
            texto(p, x, topo + 1200, i == 3 ? 10 : 9, true, c.at(ColunaFicha::Concelho));
        }
        n = 0;
    };
    grelha.percorrer(
        [&](const LinhaFicha &l) {
            // Unmarked rows and rows with a blank code are passed over without taking a slot.
            if (!l.marcada() || l.codigo().trimmed().isEmpty())
                return true;
            fila[size_t(n++)] = l;
            if (n == 4) {
                imprimirFila();
                // Only the first row starts at x 0; every later row, on any page, starts 20
                // further right.
                x0 = 20;
                topo += folha->passo;
                // For item 5 (top 30, step 1200), the first page ends after its 13th row, because
                // 30 + 1200·13 = 15630.
                if (topo >= FundoEtiquetas) {
                    topo = 0;
                    p.EndDoc();
                }
            }
            return true;
        },
        true);
    // Prints a last row of fewer than four labels. The job is ended even when no row was marked.
    imprimirFila();
    p.setFontBold(false);
    p.EndDoc();
    return true;
}

QStringList EtiquetasDuasColunas(const GrelhaFichas &grelha, Database &bdComum, PrinterPage &p)
{
    QStringList saltados;
    p.setFontName(QStringLiteral("Arial"));
    p.setFontBold(false);
    // Labels sit at x 390 and 6280 (390 + 5890), with a row step of 2100.
    double x = 390;
    double y = 645;
    int coluna = 1;
    // Prepared once and reset before each row, so the same statement serves every label.
    Statement st = bdComum.prepare(QStringLiteral("SELECT Morada, Localidade FROM Clientes WHERE Código = ?"));
    try {
        grelha.percorrer(
            [&](const LinhaFicha &l) {
                if (!l.marcada())
                    return true;
                const QString &codigo = l.codigo();
                // A blank code is reported back as skipped, unlike in EtiquetasFolhaA4, where it
                // is passed over silently.
                if (codigo.trimmed().isEmpty()) {
                    saltados << codigo;
                    return true;
                }
                st.reset();
                st.bind(1, codigo);
                // No client row for the code: the label is skipped and the code returned, so the
                // caller can list the misses.
                if (!st.step()) {
                    saltados << codigo;
                    return true;
                }
                const QString morada = st.column(0).toString();
                const QString localidade = st.column(1).toString();
                // The label's lines are placed around y. The code sits 340 above it and the
                // municipality 580 below it.
                texto(p, x, y - 340, 6, false, codigo);
                texto(p, x, y - 200, 10, false, l.celulas.at(ColunaFicha::Nome));
                texto(p, x, y + 60, 9, false, morada);
                texto(p, x, y + 320, 9, false, localidade);
                texto(p, x, y + 580, 10, false, l.celulas.at(ColunaFicha::Concelho));
                x += 5890;
                if (++coluna == 3) {
                    x = 390;
                    y += 2100;
                    coluna = 1;
                }
                // y only changes when a row completes, so the page ends after a full pair. The
                // first page holds 7 rows: 645 + 2100·7 = 15345. Later pages start at 400 and also
                // end after 7 rows, at 15100.
                if (y >= FundoEtiquetas) {
                    p.EndDoc();
                    x = 390;
                    y = 400;
                    coluna = 1;
                }
                return true;
            },
            true);
    } catch (...) {
        p.setFontBold(false);
        p.EndDoc();
        throw;
    }
    p.setFontBold(false);
    p.EndDoc();
    return saltados;
}
