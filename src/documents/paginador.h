#pragma once
// The one page renderer of a Documento: lays the body out in pages of the page set-up and draws
// page N — headers and footers, body, tables, pictures, frames and paragraph frames — into any
// QPainter at any scale. The layout is made at a fixed resolution (one unit is one point) and
// never with the target's metrics, so the editor's window, the preview, the printer and a PDF
// agree page for page.
//
// The layout is cached and made again only when the Documento reports a change.

#include <QRectF>
#include <QSizeF>
#include <memory>

class Documento;
class QPainter;
class QTextDocument;

class Paginador {
public:
    explicit Paginador(const Documento &doc);
    ~Paginador();

    int numeroPaginas();
    // The paper in twips as laid out (landscape: wider than tall).
    QSizeF tamanhoPaginaTwips() const;

    // Draws page `pagina` (1-based) whole into `destino` (in the painter's coordinates), scaled
    // so that the paper fills it; a page out of range draws nothing and answers false.
    // `fundo` paints the paper white first.
    bool desenharPagina(QPainter &p, int pagina, const QRectF &destino, bool fundo = true);
    // The same at a zoom in per cent of the paper's real size on a device of `dpi`, the page's
    // top-left corner at the painter's origin (the old "render page into a device" at a zoom).
    bool desenharPaginaZoom(QPainter &p, int pagina, int zoom, double dpi);

    // The laid-out body (for tests and the writers that need page positions): points.
    QTextDocument *corpoPaginado();

private:
    struct Estado;
    std::unique_ptr<Estado> m;
};
