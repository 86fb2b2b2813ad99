/*
 * Records every output as a Registo instead of drawing it, so a check can see what a printout
 * placed where. Each record carries the job number, the page within that job and the orientation
 * at the time of the call. The job and page counters move only in abrirTrabalho and abrirPagina.
 * The query methods filter the list by job and page.
 */
#include "platform/printerrecorderpage.h"

#include <QPainter>
#include <QPicture>

PrinterRecorderPage::PrinterRecorderPage(const QString &nome, const QPageSize &papel) : PrinterPage(nome, papel) {}

PrinterRecorderPage::~PrinterRecorderPage()
{
    terminarAoDestruir();
}

PrinterRecorderPage::Registo PrinterRecorderPage::novo(Registo::Tipo tipo) const
{
    Registo r;
    r.tipo = tipo;
    r.trabalho = m_trabalho;
    r.pagina = m_paginaActual;
    // This is the current setting; the records that open a job or a page overwrite it with the
    // orientation passed in.
    r.orientacao = Orientation();
    return r;
}

void PrinterRecorderPage::abrirTrabalho(Orientacao orientacao)
{
    // Jobs are numbered from 1, and each job restarts at page 1.
    ++m_trabalho;
    m_paginaActual = 1;
    Registo r = novo(Registo::Tipo::InicioTrabalho);
    r.orientacao = orientacao;
    m_registos.push_back(r);
}

void PrinterRecorderPage::abrirPagina(Orientacao orientacao)
{
    ++m_paginaActual;
    Registo r = novo(Registo::Tipo::NovaPagina);
    r.orientacao = orientacao;
    m_registos.push_back(r);
}

void PrinterRecorderPage::fecharTrabalho()
{
    // Finished and cancelled jobs are counted apart; this cancelarTrabalho replaces the default,
    // so a cancelled job is not also counted as finished.
    ++m_terminados;
    m_registos.push_back(novo(Registo::Tipo::FimTrabalho));
}

void PrinterRecorderPage::cancelarTrabalho()
{
    ++m_cancelados;
    m_registos.push_back(novo(Registo::Tipo::TrabalhoCancelado));
}

void PrinterRecorderPage::desenharTexto(const Texto &t)
{
    Registo r = novo(Registo::Tipo::Texto);
    r.posicao = t.posicao;
    // rect spans the text's advance width and line height from its top-left corner.
    r.rect = QRectF(t.posicao, QSizeF(t.largura, t.altura));
    r.texto = t.texto;
    r.fontName = t.fontName;
    r.fontSize = t.fontSize;
    r.fontBold = t.fontBold;
    r.transparente = t.transparente;
    r.cor = t.cor;
    m_registos.push_back(r);
}

void PrinterRecorderPage::desenharTraco(const Traco &t)
{
    using T = Registo::Tipo;
    Registo r = novo(t.forma == Forma::Linha ? T::Linha : t.forma == Forma::Caixa ? T::Caixa : T::CaixaCheia);
    r.posicao = t.p1;
    r.fim = t.p2;
    // rect is normalised while posicao and fim keep the points as given, so a box drawn from its
    // bottom-right corner keeps both.
    r.rect = QRectF(t.p1, t.p2).normalized();
    r.cor = t.cor;
    // A box counts as filled when it is a filled box or an outline drawn under FillStyle 0.
    r.preenchida = t.forma == Forma::CaixaCheia || t.preencher;
    r.drawWidth = t.drawWidth;
    m_registos.push_back(r);
}

void PrinterRecorderPage::desenharImagem(const QImage &imagem, const QRectF &rect)
{
    Registo r = novo(Registo::Tipo::Imagem);
    r.posicao = rect.topLeft();
    r.rect = rect;
    // Only the picture's size is kept, not its pixels.
    r.tamanhoImagem = imagem.size();
    m_registos.push_back(r);
}

void PrinterRecorderPage::desenharNoRect(const QRectF &rectTwips, const Desenho &desenho)
{
    Registo r = novo(Registo::Tipo::Desenho);
    r.posicao = rectTwips.topLeft();
    r.rect = rectTwips;
    m_registos.push_back(r);
    // Run the drawing too, so that a fault in it shows under the recorder as well.
    QPicture picture;
    QPainter painter(&picture);
    // The function gets the rectangle in twips, because this painter has no scale set.
    desenho(painter, rectTwips);
}

int PrinterRecorderPage::paginas(int trabalho) const
{
    // The page count is the highest page recorded for the job; a job with no records gives 0.
    int n = 0;
    for (const Registo &r : m_registos)
        if (r.trabalho == trabalho)
            n = std::max(n, r.pagina);
    return n;
}

std::vector<PrinterRecorderPage::Registo> PrinterRecorderPage::daPagina(int pagina, int trabalho) const
{
    std::vector<Registo> v;
    for (const Registo &r : m_registos)
        if (r.trabalho == trabalho && r.pagina == pagina)
            v.push_back(r);
    return v;
}

std::vector<PrinterRecorderPage::Registo> PrinterRecorderPage::textos(int pagina, int trabalho) const
{
    std::vector<Registo> v = daPagina(pagina, trabalho);
    std::erase_if(v, [](const Registo &r) { return r.tipo != Registo::Tipo::Texto; });
    return v;
}

const PrinterRecorderPage::Registo *PrinterRecorderPage::procurarTexto(const QString &texto) const
{
    // Returns the first text record with exactly this text, searching every job; nullptr when
    // there is none.
    for (const Registo &r : m_registos)
        if (r.tipo == Registo::Tipo::Texto && r.texto == texto)
            return &r;
    return nullptr;
}
