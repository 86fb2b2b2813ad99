/*
 * Keeps a laid-out copy of the document body in Estado. The copy is laid out on a fixed 72-dpi
 * device, with its page height equal to the page set-up's text height. It is made again only when
 * the document's version or page set-up has changed. To draw page N, desenharPagina scales the
 * target rectangle to twips of paper, then draws in this order: floating frames and pictures
 * behind the text, header and footer, the page's slice of the body, the paragraph-frame lines, and
 * the floating items in front. numeroPaginas and corpoPaginado both bring the layout up to date
 * first.
 */
#include "documents/paginador.h"

#include "documents/documento.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace {
// The device every layout is made on: 72 dots per inch, so one unit is one point.
QPaintDevice *dispositivoLayout()
{
    // 2835 dots per metre is 72 dots per inch, so one layout unit is one point on every target.
    static QImage img = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        i.setDotsPerMeterX(2835);
        i.setDotsPerMeterY(2835);
        return i;
    }();
    return &img;
}

std::unique_ptr<QTextDocument> copiaLayout(const Documento &doc, QTextDocument *parte, double larguraPt)
{
    // Works on a clone, so the width, device and margin set here do not change the document's own
    // parts. Every picture of the document is registered under its name so the copy can find it.
    std::unique_ptr<QTextDocument> c(parte->clone());
    for (const QString &n : doc.nomesImagens())
        c->addResource(QTextDocument::ImageResource, QUrl(n), doc.imagem(n));
    // Design metrics, no margin and the fixed device keep line breaks the same whatever painter
    // the result is drawn on.
    c->setUseDesignMetrics(true);
    c->setDocumentMargin(0);
    c->documentLayout()->setPaintDevice(dispositivoLayout());
    c->setTextWidth(larguraPt);
    return c;
}

void desenharTexto(QPainter &p, QTextDocument *d, const QRectF &clip)
{
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = clip;
    // The text colour is fixed to black, so the widget palette does not colour the printed text.
    ctx.palette.setColor(QPalette::Text, Qt::black);
    p.save();
    p.setClipRect(clip, Qt::IntersectClip);
    d->documentLayout()->draw(&p, ctx);
    p.restore();
}

void desenharLinha(QPainter &p, QPointF a, QPointF b, double largura, bool dupla, QPointF normal)
{
    if (!dupla) {
        p.setPen(QPen(Qt::black, largura, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(a, b);
        return;
    }
    p.setPen(QPen(Qt::black, largura, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(a, b);
    // The second line of a double border is moved outward by twice the pen width along the normal.
    // For width 1 and normal (0,-1), it lies 2 units above the first.
    const QPointF d = normal * (largura * 2);
    p.drawLine(a + d, b + d);
}
}

struct Paginador::Estado {
    const Documento &doc;
    // The version starts at all ones, and corpo starts empty, so the first actualizar always
    // builds the layout.
    quint64 versao = ~quint64(0);
    ConfiguracaoPagina paginaFeita; // the set-up the layout was made for (a public member, changed without notice)
    std::unique_ptr<QTextDocument> corpo;
    double alturaPaginaPt = 0;
    explicit Estado(const Documento &d) : doc(d) {}

    void actualizar()
    {
        // The layout is rebuilt when there is none yet, when the document's version has moved, or
        // when its page set-up differs from the one last laid out.
        if (corpo && versao == doc.versao() && paginaFeita == doc.pagina)
            return;
        const ConfiguracaoPagina &pg = doc.pagina;
        // Widths and heights are held to at least 1 point, so a page set-up with no text area
        // still lays out.
        const double l = std::max(1.0, Twips::paraPontos(pg.larguraTexto()));
        alturaPaginaPt = std::max(1.0, Twips::paraPontos(pg.alturaTexto()));
        corpo = copiaLayout(doc, doc.corpo(), l);
        // Giving the clone a page size of the text area makes QTextDocument split it into pages.
        // pageCount and the page slices below follow from this.
        corpo->setPageSize(QSizeF(l, alturaPaginaPt));
        versao = doc.versao();
        paginaFeita = pg;
    }
};

Paginador::Paginador(const Documento &doc) : m(std::make_unique<Estado>(doc)) {}
Paginador::~Paginador() = default;

int Paginador::numeroPaginas()
{
    m->actualizar();
    // An empty document still counts as one page.
    return std::max(1, m->corpo->pageCount());
}

QSizeF Paginador::tamanhoPaginaTwips() const
{
    return QSizeF(m->doc.pagina.largura, m->doc.pagina.altura);
}

QTextDocument *Paginador::corpoPaginado()
{
    m->actualizar();
    return m->corpo.get();
}

bool Paginador::desenharPaginaZoom(QPainter &p, int pagina, int zoom, double dpi)
{
    // Pixels per twip at this zoom. At 96 dpi and 50 per cent, with 1440 twips to the inch, f is
    // about 0.033, so 11906 twips of width come to about 397 pixels.
    const double f = dpi / Twips::PorPolegada * zoom / 100.0;
    return desenharPagina(p, pagina, QRectF(0, 0, m->doc.pagina.largura * f, m->doc.pagina.altura * f));
}

bool Paginador::desenharPagina(QPainter &p, int pagina, const QRectF &destino, bool fundo)
{
    const int n = numeroPaginas();
    // A page outside 1 to n, or an empty target, leaves the painter untouched and answers false.
    if (pagina < 1 || pagina > n || destino.isEmpty())
        return false;
    const Documento &doc = m->doc;
    const ConfiguracaoPagina &pg = doc.pagina;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (fundo)
        p.fillRect(destino, Qt::white);
    p.setClipRect(destino, Qt::IntersectClip);
    p.translate(destino.topLeft());
    // Width and height are scaled separately, so a target of another shape stretches the page.
    p.scale(destino.width() / pg.largura, destino.height() / pg.altura); // now in twips

    // Page N's body starts (N-1) page heights down the layout. With a 700-point page, page 3
    // starts at 1400.
    const double topoPt = (pagina - 1) * m->alturaPaginaPt;
    const double larguraTextoPt = Twips::paraPontos(pg.larguraTexto());

    // Frames and pictures: their place on this page, in twips, by their references.
    auto rectNaPagina = [&](const Posicionamento &pos, int *paginaDele) {
        double x = pos.rect.x(), y = pos.rect.y();
        // A horizontal position that is not measured from the page is measured from the left
        // margin.
        if (pos.refH != Posicionamento::RefH::Pagina)
            x += pg.margemEsquerda;
        int pag = 1;
        QTextBlock b = m->corpo->findBlock(std::max(0, pos.posicaoAncora));
        if (b.isValid()) {
            const QRectF r = m->corpo->documentLayout()->blockBoundingRect(b);
            // The anchor paragraph's top decides the floating item's page. A top of 1500 points on
            // 700-point pages gives floor(2.14) + 1 = 3.
            pag = int(std::floor(r.top() / m->alturaPaginaPt)) + 1;
            if (pos.refV == Posicionamento::RefV::Paragrafo)
                y += pg.margemTopo + Twips::dePontos(r.top() - (pag - 1) * m->alturaPaginaPt);
        }
        if (pos.refV == Posicionamento::RefV::Margem)
            y += pg.margemTopo;
        *paginaDele = std::clamp(pag, 1, n);
        return QRectF(x, y, pos.rect.width(), pos.rect.height());
    };
    struct Flutuante {
        const Posicionamento *pos;
        const MolduraTexto *moldura;
        const ImagemPosicionada *imagem;
    };
    std::vector<Flutuante> flutuantes;
    for (const auto &mt : doc.molduras())
        flutuantes.push_back({&mt.posicao, &mt, nullptr});
    for (const auto &ip : doc.imagensPosicionadas)
        flutuantes.push_back({&ip.posicao, nullptr, &ip});
    // A stable sort by ordem: items with equal ordem keep the order they were added, frames first
    // and then pictures.
    std::stable_sort(flutuantes.begin(), flutuantes.end(),
                     [](const Flutuante &a, const Flutuante &b) { return a.pos->ordem < b.pos->ordem; });
    auto desenharFlutuante = [&](const Flutuante &f) {
        int pag = 1;
        const QRectF r = rectNaPagina(*f.pos, &pag);
        // Each floating item is drawn only on the page its anchor falls on.
        if (pag != pagina)
            return;
        const Borda &borda = f.moldura ? f.moldura->borda : f.imagem->borda;
        if (f.moldura) {
            if (f.moldura->fundo.isValid())
                p.fillRect(r, f.moldura->fundo);
            // 72 twips is a twentieth of an inch. The frame's text is laid out in its width less
            // this margin on both sides.
            const double margem = 72; // twips of inner margin
            auto t = copiaLayout(doc, f.moldura->texto, std::max(1.0, Twips::paraPontos(r.width() - 2 * margem)));
            p.save();
            p.translate(r.left() + margem, r.top() + margem);
            // The painter goes back from twips to points, since the text copy is laid out in
            // points.
            p.scale(Twips::PorPonto, Twips::PorPonto);
            desenharTexto(p, t.get(), QRectF(0, 0, Twips::paraPontos(r.width() - 2 * margem),
                                             Twips::paraPontos(r.height() - 2 * margem)));
            p.restore();
        } else {
            p.drawImage(r, doc.imagem(f.imagem->imagem));
        }
        if (borda.largura > 0) {
            p.setPen(QPen(borda.cor, borda.largura));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
        }
    };
    // Items behind the text are drawn first, so the header, footer and body paint over them.
    for (const auto &f : flutuantes)
        if (f.pos->atrasDoTexto)
            desenharFlutuante(f);

    // Header and footer.
    const bool primeira = pagina == 1 && doc.primeiraPaginaDiferente;
    auto desenharCabecalho = [&](TipoCabecalho tipo, bool rodape) {
        QTextDocument *d = doc.cabecalho(tipo);
        if (!d)
            return;
        auto c = copiaLayout(doc, d, larguraTextoPt);
        const double alturaPt = c->size().height();
        // The footer's top is placed its own height, plus the footer distance, above the paper's
        // bottom edge.
        const double y = rodape ? pg.altura - pg.distanciaRodape - Twips::dePontos(alturaPt) : pg.distanciaCabecalho;
        p.save();
        p.translate(pg.margemEsquerda, y);
        p.scale(Twips::PorPonto, Twips::PorPonto);
        desenharTexto(p, c.get(), QRectF(0, 0, larguraTextoPt, alturaPt));
        p.restore();
    };
    desenharCabecalho(primeira ? TipoCabecalho::CabecalhoPrimeira : TipoCabecalho::Cabecalho, false);
    desenharCabecalho(primeira ? TipoCabecalho::RodapePrimeira : TipoCabecalho::Rodape, true);

    // Body.
    p.save();
    p.translate(pg.margemEsquerda, pg.margemTopo);
    p.scale(Twips::PorPonto, Twips::PorPonto);
    // Moving the painter up by topoPt puts this page's slice of the body at the top margin.
    p.translate(0, -topoPt);
    // A little room either side, so a paragraph frame's lines in the margin show.
    const QRectF area(-Twips::paraPontos(pg.margemEsquerda), topoPt, Twips::paraPontos(pg.largura),
                      m->alturaPaginaPt);
    desenharTexto(p, m->corpo.get(), area);

    // Paragraph frames: consecutive paragraphs with the same frame make one.
    // A frame's lines stand a distance outside its text, in the margin beyond the page's text.
    p.setClipRect(area.adjusted(0, -12, 0, 12), Qt::IntersectClip);
    auto *layout = m->corpo->documentLayout();
    QTextBlock b = m->corpo->begin();
    while (b.isValid()) {
        MolduraParagrafo mp = MolduraParagrafo::de(b.blockFormat());
        if (!mp.temLinhas()) {
            b = b.next();
            continue;
        }
        QRectF r = layout->blockBoundingRect(b);
        QTextBlock fim = b;
        QTextBlock seg = b.next();
        // Consecutive paragraphs with an equal frame are merged into one rectangle, so the group
        // gets a single box.
        while (seg.isValid() && MolduraParagrafo::de(seg.blockFormat()) == mp) {
            r = r.united(layout->blockBoundingRect(seg));
            fim = seg;
            seg = seg.next();
        }
        const QTextBlockFormat bf = b.blockFormat();
        const double d = Twips::paraPontos(mp.distancia);
        const double lw = std::max(0.05, Twips::paraPontos(mp.largura));
        // The box covers the text width less the first paragraph's left and right indents, and
        // stands the frame distance outside it on every side.
        QRectF caixa(bf.leftMargin() - d, r.top() - d, larguraTextoPt - bf.leftMargin() - bf.rightMargin() + 2 * d,
                     r.height() + 2 * d);
        // The 0.01-point tolerance stops a group that ends exactly on a page boundary from also
        // being drawn on the next page.
        const double topoBloco = r.top() + 0.01, fundoBloco = r.bottom() - 0.01;
        if (fundoBloco >= topoPt && topoBloco <= topoPt + m->alturaPaginaPt) {
            const bool dupla = mp.estilo & MolduraParagrafo::Dupla;
            if (mp.estilo & MolduraParagrafo::Topo)
                desenharLinha(p, caixa.topLeft(), caixa.topRight(), lw, dupla, QPointF(0, -1));
            if (mp.estilo & MolduraParagrafo::Fundo)
                desenharLinha(p, caixa.bottomLeft(), caixa.bottomRight(), lw, dupla, QPointF(0, 1));
            if (mp.estilo & MolduraParagrafo::Esquerda)
                desenharLinha(p, caixa.topLeft(), caixa.bottomLeft(), lw, dupla, QPointF(-1, 0));
            if (mp.estilo & MolduraParagrafo::Direita)
                desenharLinha(p, caixa.topRight(), caixa.bottomRight(), lw, dupla, QPointF(1, 0));
        }
        b = seg;
    }
    p.restore();

    // Items in front of the text are drawn last, over the body and the frame lines.
    for (const auto &f : flutuantes)
        if (!f.pos->atrasDoTexto)
            desenharFlutuante(f);
    p.restore();
    return true;
}
