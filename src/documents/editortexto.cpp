/*
 * Shows one text part of its Documento at a time (the body, a header or footer, or a text frame)
 * and switches parts through mostrarParte. mostrarParte moves the contentsChanged connection, sets
 * the zoom paint device and sets the wrap width. m_cabecalho and m_moldura record which part is
 * shown: editarCabecalho and TextFrameSelect change them, and corpoSubstituido resets both.
 * Paragraph frames live in block formats and are drawn over the text by paintEvent, and
 * paraCadaBloco changes them as one undo step. Key and mouse presses are reported as signals with
 * a modifier bit field.
 */
#include "documents/editortexto.h"

#include "documents/ficheirosdocumento.h"
#include "documents/paginador.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {
// The device the shown part is laid out on: the screen's 96 dots per inch at the zoom.
QPaintDevice *dispositivoZoom(int zoom)
{
    // One 1x1 image per zoom, kept for the program's life; its dots per metre set the layout
    // resolution, e.g. zoom 100 gives qRound(96 / 0.0254) = 3780 and zoom 200 gives 7559.
    static std::map<int, QImage> imagens;
    auto it = imagens.find(zoom);
    if (it == imagens.end()) {
        QImage i(1, 1, QImage::Format_ARGB32);
        const int dpm = qRound(96.0 * zoom / 100.0 / 0.0254);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        // std::map nodes never move, so the pointer handed to a layout stays valid while other
        // zooms are added.
        it = imagens.emplace(zoom, i).first;
    }
    return &it->second;
}
}

EditorTexto::EditorTexto(QWidget *parent)
    : QTextEdit(parent), m_doc(std::make_unique<Documento>()), m_paginador(std::make_unique<Paginador>(*m_doc))
{
    setObjectName(QStringLiteral("TXTextControl1"));
    setAcceptRichText(true);
    mostrarParte(m_doc->corpo());
    // After the Documento replaces its body, the header or frame being shown may belong to the old
    // content, so both indices are reset and the new body is shown.
    connect(m_doc.get(), &Documento::corpoSubstituido, this, [this](QTextDocument *c) {
        m_cabecalho = 0;
        m_moldura = 0;
        mostrarParte(c);
        emit cabecalhoDesactivado();
    });
    // estadoAlterado tells the window to refresh what it enables; a clipboard change matters for
    // podeColar.
    connect(this, &QTextEdit::selectionChanged, this, &EditorTexto::estadoAlterado);
    connect(this, &QTextEdit::undoAvailable, this, &EditorTexto::estadoAlterado);
    connect(this, &QTextEdit::redoAvailable, this, &EditorTexto::estadoAlterado);
    connect(this, &QTextEdit::copyAvailable, this, &EditorTexto::estadoAlterado);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &EditorTexto::estadoAlterado);
}

EditorTexto::~EditorTexto()
{
    // The parts belong to the Documento: the editor lets go of the one it shows first.
    QTextDocument *vazio = new QTextDocument(this);
    // Keeps the swap from emitting this widget's signals while it is being destroyed.
    QSignalBlocker b(this);
    setDocument(vazio);
}

Paginador &EditorTexto::paginador() { return *m_paginador; }

void EditorTexto::mostrarParte(QTextDocument *d)
{
    QSignalBlocker b(this);
    // Only the shown part reports textoAlterado; UniqueConnection below avoids a second connection
    // when the same part is shown again.
    if (document() && document() != d)
        disconnect(document(), &QTextDocument::contentsChanged, this, &EditorTexto::textoAlterado);
    setDocument(d);
    // Each part has its own layout, so the zoom device is set again on every switch.
    d->documentLayout()->setPaintDevice(dispositivoZoom(m_zoom));
    connect(d, &QTextDocument::contentsChanged, this, &EditorTexto::textoAlterado, Qt::UniqueConnection);
    ajustarLargura();
    // Unblocked before the emit so listeners get one estadoAlterado after the whole swap.
    b.unblock();
    emit estadoAlterado();
}

void EditorTexto::ajustarLargura()
{
    // Twips of the wrapping width: the page's text width, or the shown frame's own width.
    double twips = m_doc->pagina.larguraTexto();
    if (m_moldura > 0)
        if (MolduraTexto *m = m_doc->moldura(m_moldura))
            twips = m->posicao.rect.width();
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    // Twips to pixels at 96 dpi times zoom, e.g. 9000 twips at 100% is 9000 / 1440 * 96 = 600 px;
    // never below 50 px.
    setLineWrapColumnOrWidth(std::max(50, qRound(twips / 1440.0 * 96.0 * m_zoom / 100.0)));
}

// The wrap width is fixed in pixels, so a resize does not re-wrap the text.
void EditorTexto::resizeEvent(QResizeEvent *e)
{
    QTextEdit::resizeEvent(e);
}

void EditorTexto::paintEvent(QPaintEvent *e)
{
    QTextEdit::paintEvent(e);
    // Paragraph frames, which the text view does not draw itself.
    QPainter p(viewport());
    // Block rectangles are in document coordinates, so the painter follows the scroll offsets.
    p.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    // At 100% one twip is 96 / 1440 ≈ 0.067 px, so a 20-twip line is about 1.33 px.
    const double pxPorTwip = 96.0 / 1440.0 * m_zoom / 100.0;
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    const double largura = lineWrapColumnOrWidth();
    // b advances by hand: consecutive paragraphs with equal frames get one shared box.
    for (QTextBlock b = document()->begin(); b.isValid();) {
        const MolduraParagrafo mp = MolduraParagrafo::de(b.blockFormat());
        if (!mp.temLinhas()) {
            b = b.next();
            continue;
        }
        QRectF r = layout->blockBoundingRect(b);
        QTextBlock seg = b.next();
        while (seg.isValid() && MolduraParagrafo::de(seg.blockFormat()) == mp) {
            r = r.united(layout->blockBoundingRect(seg));
            seg = seg.next();
        }
        const double d = mp.distancia * pxPorTwip;
        // The box lies distancia outside the text on every side. Its right edge is largura + d -
        // 1, e.g. with d = 4 and largura 600 it ends at 603.
        const QRectF caixa(r.left() - d + 1, r.top() - d, largura - r.left() + 2 * d - 2, r.height() + 2 * d);
        // Lines thinner than a pixel are still drawn 1 px wide.
        p.setPen(QPen(mp.cor, std::max(1.0, mp.largura * pxPorTwip)));
        const bool dupla = mp.estilo & MolduraParagrafo::Dupla;
        auto linha = [&](QPointF a, QPointF z, QPointF n) {
            p.drawLine(a, z);
            if (dupla)
                p.drawLine(a + n * 3, z + n * 3);
        };
        if (mp.estilo & MolduraParagrafo::Topo) linha(caixa.topLeft(), caixa.topRight(), {0, -1});
        if (mp.estilo & MolduraParagrafo::Fundo) linha(caixa.bottomLeft(), caixa.bottomRight(), {0, 1});
        if (mp.estilo & MolduraParagrafo::Esquerda) linha(caixa.topLeft(), caixa.bottomLeft(), {-1, 0});
        if (mp.estilo & MolduraParagrafo::Direita) linha(caixa.topRight(), caixa.bottomRight(), {1, 0});
        b = seg;
    }
}

// Inserting uses the caret of the part being shown. Replacing first returns the editor to the
// body.
bool EditorTexto::carregar(const QString &ficheiro, int codigo, int offset, bool inserir, QString *erro)
{
    if (inserir) {
        QTextCursor c = textCursor();
        return inserirFicheiro(*m_doc, c, ficheiro, codigo, erro);
    }
    editarCabecalho(0);
    return carregarDocumento(*m_doc, ficheiro, codigo, offset, erro);
}

bool EditorTexto::gravar(const QString &ficheiro, int codigo, QString *erro) const
{
    return gravarDocumento(*m_doc, ficheiro, codigo, erro);
}

void EditorTexto::novo()
{
    editarCabecalho(0);
    // limpar can change the page set-up, so the wrap width is recomputed afterwards.
    m_doc->limpar();
    ajustarLargura();
    emit estadoAlterado();
}

void EditorTexto::setSelText(const QString &texto)
{
    QTextCursor c = textCursor();
    c.insertText(texto);
    setTextCursor(c);
}

QString EditorTexto::selText() const { return textCursor().selectedText(); }
// Absolute, so a selection made backwards counts the same.
int EditorTexto::selLength() const { return std::abs(textCursor().position() - textCursor().anchor()); }

void EditorTexto::clipboard(int operacao)
{
    // Unknown codes do nothing but still refresh the state.
    switch (operacao) {
    case 1: cut(); break;
    case 2: copy(); break;
    case 3: paste(); break;
    case 4: textCursor().removeSelectedText(); break;
    default: break;
    }
    emit estadoAlterado();
}

bool EditorTexto::podeCopiar() const { return textCursor().hasSelection(); }
bool EditorTexto::podeColar() const { return canPaste(); }
bool EditorTexto::podeDesfazer() const { return document()->isUndoAvailable(); }
bool EditorTexto::podeRefazer() const { return document()->isRedoAvailable(); }

int EditorTexto::Find(const QString &texto, int inicio)
{
    // A negative start is searched from 0; the result is the match's start position.
    QTextCursor c = document()->find(texto, std::max(0, inicio));
    if (c.isNull())
        return -1;
    setTextCursor(c);
    return c.selectionStart();
}

void EditorTexto::setZoom(int percentagem)
{
    // markContentsDirty lays out the whole document again on the new device.
    m_zoom = std::clamp(percentagem, 10, 400);
    document()->documentLayout()->setPaintDevice(dispositivoZoom(m_zoom));
    ajustarLargura();
    document()->markContentsDirty(0, document()->characterCount());
    viewport()->update();
}

int EditorTexto::numeroPaginas() { return m_paginador->numeroPaginas(); }

bool EditorTexto::TextFrameSelect(int n)
{
    // Both branches show the body; through editarCabecalho(0) the header state is also cleared and
    // cabecalhoDesactivado emitted.
    if (n == 0) {
        m_moldura = 0;
        if (m_cabecalho == 0)
            mostrarParte(m_doc->corpo());
        else
            editarCabecalho(0);
        return true;
    }
    MolduraTexto *m = m_doc->moldura(n);
    if (!m)
        return false;
    m_moldura = n;
    mostrarParte(m->texto);
    return true;
}

void EditorTexto::editarCabecalho(int tipo)
{
    // Only 1, 2, 4 and 8 are header or footer kinds; any other value, 0 included, returns to the
    // body. The signal fires only if a header was being shown.
    if (tipo != 1 && tipo != 2 && tipo != 4 && tipo != 8) {
        const bool estava = m_cabecalho != 0;
        m_cabecalho = 0;
        m_moldura = 0;
        if (document() != m_doc->corpo())
            mostrarParte(m_doc->corpo());
        if (estava)
            emit cabecalhoDesactivado();
        return;
    }
    m_cabecalho = tipo;
    m_moldura = 0;
    mostrarParte(m_doc->criarCabecalho(TipoCabecalho(tipo)));
    emit cabecalhoActivado(tipo);
}

// Applies f to every paragraph from the selection's first block to its last (the caret's block
// when nothing is selected). The outer cursor makes all changes one undo step.
template <class F> void EditorTexto::paraCadaBloco(F f)
{
    QTextCursor c = textCursor();
    QTextBlock b = document()->findBlock(c.selectionStart());
    const QTextBlock fim = document()->findBlock(c.selectionEnd());
    QTextCursor edicao(document());
    edicao.beginEditBlock();
    while (b.isValid()) {
        QTextBlockFormat bf = b.blockFormat();
        MolduraParagrafo mp = MolduraParagrafo::de(bf);
        f(mp);
        mp.guardarEm(bf);
        QTextCursor bc(b);
        bc.setBlockFormat(bf);
        if (b == fim)
            break;
        b = b.next();
    }
    edicao.endEditBlock();
    m_doc->marcarAlterado();
}

int EditorTexto::FrameStyle() const
{
    // Only the low byte; the high byte is left out of the result.
    return MolduraParagrafo::de(textCursor().blockFormat()).estilo & 0xFF;
}

int EditorTexto::FrameLineWidth() const
{
    const MolduraParagrafo mp = MolduraParagrafo::de(textCursor().blockFormat());
    // -1 when the paragraph has no frame style.
    return mp.estilo ? mp.largura : -1;
}

int EditorTexto::FrameDistance() const
{
    const MolduraParagrafo mp = MolduraParagrafo::de(textCursor().blockFormat());
    return mp.estilo ? mp.distancia : -1;
}

void EditorTexto::setFrameStyle(int estilo)
{
    paraCadaBloco([estilo](MolduraParagrafo &mp) {
        // A style left with no lines is reset to 0 so the paragraph stores no empty frame.
        mp.estilo = MolduraParagrafo::aplicarEstilo(mp.estilo, estilo);
        if (!mp.temLinhas())
            mp.estilo = 0;
    });
}

void EditorTexto::setFrameLineWidth(int twips)
{
    paraCadaBloco([twips](MolduraParagrafo &mp) { mp.largura = twips; });
}

void EditorTexto::setFrameDistance(int twips)
{
    paraCadaBloco([twips](MolduraParagrafo &mp) { mp.distancia = twips; });
}

// The format is judged from the content. Original bytes are kept only for PNG and JPEG; other
// formats are registered from the decoded image alone.
bool EditorTexto::inserirImagem(const QString &ficheiro, int escalaX, int escalaY, QString *erro)
{
    QImageReader leitor(ficheiro);
    leitor.setDecideFormatFromContent(true);
    const QByteArray formato = leitor.format();
    QFile f(ficheiro);
    QByteArray dados;
    if (f.open(QIODevice::ReadOnly))
        dados = f.readAll();
    QImage img = QImage::fromData(dados);
    if (img.isNull()) {
        if (erro)
            *erro = QStringLiteral("A imagem não pode ser lida.");
        return false;
    }
    const QString nome = m_doc->registarImagem(img, formato == "png" || formato == "jpeg" ? dados : QByteArray(),
                                               formato == "png" || formato == "jpeg" ? formato : QByteArray());
    QTextCursor c = textCursor();
    // 0.75 turns 96-dpi pixels into points, e.g. 400 px at 50% gives 400 * 0.75 * 0.5 = 150.
    m_doc->inserirImagem(c, nome, img.width() * 0.75 * escalaX / 100.0, img.height() * 0.75 * escalaY / 100.0);
    setTextCursor(c);
    return true;
}

void EditorTexto::setCorTexto(const QColor &c)
{
    QTextCharFormat f;
    f.setForeground(c);
    mergeCurrentCharFormat(f);
}

void EditorTexto::setCorFundoTexto(const QColor &c)
{
    QTextCharFormat f;
    f.setBackground(c);
    mergeCurrentCharFormat(f);
}

// Both the viewport and the widget get the colour so the base shows behind the text.
void EditorTexto::setCorFundo(const QColor &c)
{
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Base, c);
    viewport()->setPalette(p);
    setPalette(p);
}

void EditorTexto::keyPressEvent(QKeyEvent *e)
{
    // Bits: 1 Shift, 2 Control, 4 Alt.
    int shift = 0;
    if (e->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (e->modifiers() & Qt::ControlModifier) shift |= 2;
    if (e->modifiers() & Qt::AltModifier) shift |= 4;
    int codigo = e->key();
    if (e->key() == Qt::Key_Insert)
        codigo = 45;
    emit tecla(codigo, shift);
    // Insert without modifiers stops here so QTextEdit does not toggle overwrite itself.
    if (e->key() == Qt::Key_Insert && shift == 0)
        return; // the window switches the mode
    QTextEdit::keyPressEvent(e);
}

void EditorTexto::mousePressEvent(QMouseEvent *e)
{
    int shift = 0;
    if (e->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (e->modifiers() & Qt::ControlModifier) shift |= 2;
    // 1 left, 2 right, 4 any other button.
    const int botao = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : 4;
    // The base handler runs first, so the caret has moved when the window hears of the press.
    QTextEdit::mousePressEvent(e);
    emit botaoRato(botao, shift, e->globalPosition().toPoint());
}

void EditorTexto::contextMenuEvent(QContextMenuEvent *e)
{
    // Accepted without a menu, so QTextEdit's own menu never appears.
    e->accept(); // the window pops its placeholder menu on the right button
}
