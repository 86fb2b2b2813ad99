/*
 * Shows a print preview dialog: one page of the editor's paginator, drawn in a box scaled to fit
 * the window, with buttons to turn the pages and to print. Geometry is worked in twips at a fixed
 * 15 per pixel. ArrangePreview fits the page box to the window while keeping the page's
 * proportions, and CaixaPagina paints the page whose number the dialog keeps in m_pagina. The page
 * buttons keep that number within 1 and the page count. The editor's zoom is saved when the dialog
 * is built and set back before printing and when the dialog closes.
 */
#include "documents/frmprintpreview.h"

#include "documents/editortexto.h"
#include "documents/impressaodocumento.h"
#include "documents/paginador.h"
#include "documents/protexto2.h"
#include "platform/dialogs.h"
#include "platform/printerpage.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <cmath>

namespace {
// A fixed ratio, whatever the screen's resolution.
constexpr int TwipsPorPixel = 15;

// The white page drawn inside the grey area; it paints the dialog's current page, scaled to its
// own rectangle.
class CaixaPagina : public QWidget {
public:
    CaixaPagina(FrmPrintPreview *janela, EditorTexto *editor, QWidget *pai)
        : QWidget(pai), m_janela(janela), m_editor(editor)
    {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, palette().color(QPalette::Base));
        setPalette(p);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Below 10 percent, e.g. a window so small that the page shows at 9 percent, nothing is
        // drawn.
        if (m_janela->zoomAjustado() < 10)
            return;
        QPainter p(this);
        m_editor->paginador().desenharPagina(p, m_janela->paginaActual(), QRectF(rect()));
    }

private:
    FrmPrintPreview *m_janela;
    EditorTexto *m_editor;
};

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int arredondar(double v) { return int(std::nearbyint(v)); } // halves to even
}

FrmPrintPreview::FrmPrintPreview(EditorTexto *editor, QWidget *parent) : QDialog(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("frmPrintPreview"));
    setWindowTitle(QStringLiteral("Pré-Visualização"));
    setSizeGripEnabled(true);
    // Integer division drops the remainder, e.g. 4905 twips give 327 pixels.
    auto px = [](int twips) { return twips / TwipsPorPixel; };
    m_frame1 = new QWidget(this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setGeometry(0, 0, px(4905), px(480));
    auto botao = [&](QWidget *pai, const char *nome, const char *texto, int x, int y) {
        auto *b = new QPushButton(QString::fromUtf8(texto), pai);
        b->setObjectName(QString::fromUtf8(nome));
        // px(320) is 21, so the buttons are 23 pixels high.
        b->setGeometry(px(x), px(y), px(1095), px(320) + 2);
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *imprimir = botao(m_frame1, "btnPrint", "&Imprimir", 105, 45);
    m_btnNext = botao(m_frame1, "btnNext", "&Próxima", 1260, 45);
    m_btnPrevious = botao(m_frame1, "btnPrevious", "&Anterior", 2415, 45);
    QPushButton *fechar = botao(this, "btnClose", "&Fechar", 3600, 45);
    m_lblPage = new QLabel(this);
    m_lblPage->setObjectName(QStringLiteral("lblPage"));
    m_lblPage->setGeometry(px(4920), px(105), px(1710) + 20, px(225) + 2);
    m_picMain = new QWidget(this);
    m_picMain->setObjectName(QStringLiteral("picMain"));
    m_picMain->setAutoFillBackground(true);
    QPalette p = m_picMain->palette();
    p.setColor(QPalette::Window, QColor(0xAB, 0xAB, 0xAB)); // the application workspace
    m_picMain->setPalette(p);
    m_picMain->move(px(15), px(465));
    m_picPage1 = new CaixaPagina(this, editor, m_picMain);
    m_picPage1->setObjectName(QStringLiteral("picPage1"));
    connect(imprimir, &QPushButton::clicked, this, &FrmPrintPreview::btnPrint_Click);
    connect(m_btnNext, &QPushButton::clicked, this, &FrmPrintPreview::btnNext_Click);
    connect(m_btnPrevious, &QPushButton::clicked, this, &FrmPrintPreview::btnPrevious_Click);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);

    // Saved so that printing and closing can set the editor back to this zoom.
    m_zoomGuardado = editor->zoom();
    resize(px(9990), px(7020));
    ArrangePreview();
    UpdatePageLabel();
}

FrmPrintPreview::~FrmPrintPreview() = default;

void FrmPrintPreview::ShowPreview(EditorTexto *editor, QWidget *parent)
{
    FrmPrintPreview f(editor, parent);
    f.exec();
}

QSizeF FrmPrintPreview::tamanhoPagina() const
{
    // The paper the document prints on, turned as the document is.
    return m_editor->paginador().tamanhoPaginaTwips();
}

void FrmPrintPreview::ArrangePreview()
{
    // The 480 twips above the grey area are taken off its height, and the result is never
    // negative.
    const int wm = width() * TwipsPorPixel;
    const int hm = std::max(0, height() * TwipsPorPixel - 480);
    m_picMain->resize(width(), hm / TwipsPorPixel);
    const QSizeF pagina = tamanhoPagina();
    // The page is first fitted to the height less a 300-twip margin. For a 9990 x 7020-twip window
    // and a 11906 x 16838 page: hm is 6540, h is 6240 and w is 4412. That fits within 9690, so x
    // is 2789 and y is 100, which move the box to pixel 185, 6.
    int h = arredondar(hm - 300.0);
    int w = arredondar(h * pagina.width() / pagina.height());
    int x, y;
    if (wm - 300 >= w) {
        y = 100;
        x = (wm - w) / 2;
    } else {
        w = arredondar(wm - 300.0);
        h = arredondar(w * pagina.height() / pagina.width());
        x = 100;
        y = (hm - h) / 2;
    }
    m_picPage1->move(x / TwipsPorPixel, y / TwipsPorPixel);
    // In a window too small for the margins, h or w drops to zero or below, and the box keeps its
    // earlier size.
    if (h > 0 && w > 0)
        m_picPage1->resize(w / TwipsPorPixel, h / TwipsPorPixel);
}

int FrmPrintPreview::zoomAjustado() const
{
    const QSizeF pagina = tamanhoPagina();
    // The percentage of the page's real size that is shown, with the smaller of the two axes
    // taken; e.g. a 416-pixel box for a 16838-twip page gives 6240 * 100 / 16838, rounded to 37.
    const int zh = arredondar(m_picPage1->height() * TwipsPorPixel * 100.0 / pagina.height());
    const int zw = arredondar(m_picPage1->width() * TwipsPorPixel * 100.0 / pagina.width());
    return std::min(zh, zw);
}

void FrmPrintPreview::UpdatePageLabel()
{
    const int n = m_editor->paginador().numeroPaginas();
    // With one page, both buttons are disabled.
    m_btnNext->setEnabled(m_pagina < n);
    m_btnPrevious->setEnabled(m_pagina > 1);
    m_lblPage->setText(QStringLiteral("Página %1 de %2").arg(m_pagina).arg(n));
}

void FrmPrintPreview::RedrawPage()
{
    // The repaint is queued, so it draws with the geometry that ArrangePreview sets next.
    m_picPage1->update();
    ArrangePreview();
}

void FrmPrintPreview::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    ArrangePreview();
    RedrawPage();
}

void FrmPrintPreview::btnNext_Click()
{
    // A guard for a click at the last page.
    if (m_pagina >= m_editor->paginador().numeroPaginas())
        return;
    ++m_pagina;
    UpdatePageLabel();
    RedrawPage();
}

void FrmPrintPreview::btnPrevious_Click()
{
    if (m_pagina <= 1)
        return;
    --m_pagina;
    UpdatePageLabel();
    RedrawPage();
}

void FrmPrintPreview::btnPrint_Click()
{
    Paginador &paginas = m_editor->paginador();
    PedidoImpressao pedido;
    pedido.titulo = QStringLiteral("Imprimir");
    pedido.actual = impressoraPredefinida();
    pedido.minimo = 1;
    // The dialog offers a page range of 1 to the current page count.
    pedido.maximo = paginas.numeroPaginas();
    const auto escolha = dialogs().escolherImpressao(pedido);
    if (!escolha)
        return;
    m_editor->setZoom(m_zoomGuardado);
    // Owns any printer page that paginaImpressora creates itself, so that page is freed when the
    // method returns.
    std::unique_ptr<PrinterPage> propria;
    try {
        PrinterPage *pagina = ProTexto2::paginaImpressora(escolha->impressora, propria);
        ImpressaoDocumento::imprimir(*pagina, paginas, escolha->primeira, escolha->ultima, escolha->copias,
                                     std::nullopt);
    } catch (const PrinterError &e) {
        // Only PrinterError is caught and shown with an exclamation icon; the dialog stays open
        // after it.
        dialogs().mensagem(e.mensagem(), {}, Icone::Exclamacao);
    }
    RedrawPage();
}

void FrmPrintPreview::done(int r)
{
    // Every way of closing the dialog passes through done, the Fechar button's reject included, so
    // the zoom is always set back.
    m_editor->setZoom(m_zoomGuardado);
    QDialog::done(r);
}
