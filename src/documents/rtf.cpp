/*
 * Converts between RTF bytes and a Documento in both directions. Leitor reads in a single pass:
 * each '{' pushes a copy of Estado onto m_pilha and each '}' restores it; control words go to
 * palavra, which switches destination or changes character, paragraph, page or table state. Text
 * bytes are gathered in m_bytesPendentes and m_pendente, and descarregar flushes them into the
 * cursor of the current Alvo with the formats current at that moment. An Alvo is one part (body,
 * header, shape text, frame of a positioned paragraph) together with the table it is building,
 * which fecharTabela turns into a QTextTable once text leaves it. Escritor walks each part's
 * frames and blocks to write the body into m_o while it collects fonts and colours, then puts the
 * font and colour tables in front.
 */
#include "documents/rtf.h"

#include "documents/documento.h"
#include "platform/cp1252.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace {

// ler fails once this many groups are open, which bounds the growth of m_pilha.
constexpr int ProfundidadeMaxima = 256;
const QString MsgDanificado = QStringLiteral("O ficheiro RTF está danificado: %1");

// ---------------------------------------------------------------------------------------------
// Reading

enum class Destino {
    Texto,      // text goes to the current part
    Ignorar,
    Fontes,
    Cores,
    Estilos,
    Imagem,
    FormaInst,  // \shpinst: properties of a shape
    FormaProp,  // {\sp ...}
    FormaNome,  // {\sn ...}
    FormaValor, // {\sv ...}
};

// A table cell: direita is its right edge in twips from \cellx, the flags come from the merge
// words, and borda is set by any \clbrdr word.
struct Celula {
    int direita = 0;
    bool vmgf = false, vmrg = false, hmgf = false, hmrg = false;
    bool borda = false;
    // The text read for the cell, in a document of its own; it is a shared pointer, so copying a
    // definition over a cell while keeping this pointer keeps its text.
    std::shared_ptr<QTextDocument> conteudo;
};

struct Linha {
    std::vector<Celula> celulas;
};

// Where text goes: a part of the document (body, header, frame), with its table in the making.
struct Alvo {
    // m_alvos.front() is the body, because ler creates that target first; alvo() and the header
    // and \shp words depend on this.
    QTextDocument *doc = nullptr;
    QTextCursor cursor;
    // True while the current paragraph has not yet had its format applied; cursorParaInserir
    // applies it on the first insertion.
    bool primeiroBloco = true;
    // Table being read: the rows done, the row in the making and its definition.
    std::vector<Linha> linhas;
    std::vector<Celula> definicao;
    std::vector<Celula> linhaActual;
    // The index of the cell that text goes to in the row being read; \cell moves it on, and
    // fimLinha and fecharTabela set it back to 0.
    int celula = 0;
    QTextCursor cursorCelula;
    bool primeiroBlocoCelula = true;
};

// Group state: ler pushes a copy when a group opens and restores it when the group closes, so
// anything set inside a group ends with the group. This includes alvo, which is how text stops
// going to a header once its group closes.
struct Estado {
    Destino destino = Destino::Texto;
    int uc = 1;
    // character
    int fonte = -1;
    // 24 half-points is 12 pt.
    int tamanho = 24; // half-points
    bool negrito = false, italico = false, sublinhado = false, riscado = false;
    // Indices into m_cores. formatoCaracter ignores 0 and any index out of range, so they leave
    // the text with no colour.
    int cor = 0, fundo = 0;
    int vertical = 0; // 1 superscript, -1 subscript
    // paragraph
    Qt::Alignment alinhamento = Qt::AlignLeft;
    // Indents, spacing and line spacing in twips, converted to points by aplicarBloco.
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0, sl = 0;
    bool slmult = false;
    bool quebraAntes = false;
    bool intbl = false;
    MolduraParagrafo moldura;
    int ladoBorda = 0; // the paragraph side the border words apply to; -1 a cell's, 0 none
    // A positioned paragraph (\absw and its kin): its text goes to a text frame.
    struct Quadro {
        // In twips. absw above 0 makes the paragraph a positioned one; alvo() uses the absolute
        // value of absh and gives a height of 1440 when it is 0.
        int absw = 0, absh = 0, posx = 0, posy = 0;
        Posicionamento::RefH refH = Posicionamento::RefH::Coluna;
        Posicionamento::RefV refV = Posicionamento::RefV::Paragrafo;
        bool operator==(const Quadro &) const = default;
    } quadro;
    Alvo *alvo = nullptr;
};

// Collected while a \pict group is read: hex takes the hex digits of the group's text and bin
// takes \bin data (preferred when present). The goal sizes are in twips and the scales are
// percentages.
struct Imagem {
    QByteArray hex;
    QByteArray bin;
    QByteArray formato; // "png", "jpeg", or empty (a format we do not draw)
    int picw = 0, pich = 0, picwgoal = 0, pichgoal = 0, scalex = 100, scaley = 100;
};

// Collected from \shp until its group closes. The border starts at 15 twips in black, and linha
// turns it off when the fLine property is 0.
struct Forma {
    Posicionamento pos;
    Borda borda{15, Qt::black};
    QColor fundo;
    bool temTexto = false;
    QString imagem;
    bool linha = true;
    QString nomeProp;
    QString valorProp;
    int moldura = 0; // the number of the text frame it made
};

// Reads one RTF byte stream into m_doc. Create it, call ler once, and use the result; the object
// keeps references to the document and to the data.
class Leitor {
public:
    Leitor(Documento &doc, const QByteArray &dados) : m_doc(doc), m_d(dados) {}

    bool ler(QString *erro);

private:
    void grupoAbre();
    bool grupoFecha();
    void palavra(const QByteArray &nome, bool temParam, int param);
    void simbolo(char c);
    void byteTexto(uchar c);
    void caracter(QChar c);
    void descarregar();
    void fimParagrafo(bool quebraPagina = false);
    void aplicarBloco(QTextCursor &c);
    QTextCharFormat formatoCaracter() const;
    QTextCursor &cursorTexto();
    // The cursor where text or a picture goes, the paragraph's format set at its first insertion.
    QTextCursor &cursorParaInserir();
    // Where the text goes now: the part of the group, or the frame of a positioned paragraph.
    Alvo *alvo();
    void fimCelula();
    void fimLinha();
    void fecharTabela(Alvo &a);
    void fimImagem(Imagem &img);
    void fimForma(Forma &f);
    void propForma(Forma &f);
    void novoAlvo(QTextDocument *d);
    QStringDecoder &decoder();

    Documento &m_doc;
    const QByteArray &m_d;
    int m_i = 0;
    std::vector<Estado> m_pilha;
    Estado m_e;
    std::vector<std::unique_ptr<Alvo>> m_alvos;
    QString m_pendente;
    QByteArray m_bytesPendentes;
    int m_saltar = 0; // fallback characters still to skip after \u
    // Set by \ansicpg and used for bytes whose font gives no other code page.
    int m_codepage = 1252;
    std::map<int, QString> m_fontes;
    // Font number to \fcharset value, used by decoder() to choose a code page.
    std::map<int, int> m_fontesCharset;
    int m_fonteDefeito = 0;
    QString m_nomeFonte;
    int m_fonteActual = 0;
    std::vector<QColor> m_cores;
    // Components of the colour-table entry being read. A ';' with none set stores an invalid
    // QColor, which formatoCaracter skips.
    int r = 0, g = 0, b = 0;
    bool corDefinida = false;
    // One decoder per code page, created on first use and reused afterwards.
    std::map<int, QStringDecoder> m_decoders;
    std::vector<std::unique_ptr<Imagem>> m_imagens; // by group depth
    std::vector<std::unique_ptr<Forma>> m_formas;
    // The value of m_pilha.size() when each \pict or \shp started, so that grupoFecha finishes it
    // when the group at that depth closes.
    std::vector<int> m_profImagem, m_profForma;
    QString m_erro;
    // Set by "\*" and cleared by the next control word, so the flag applies only to the word that
    // follows it.
    bool m_opcional = false;
    Celula m_celula; // the cell being defined after \trowd
    // The positioning of the frame m_alvoQuadro writes to; a positioned paragraph with different
    // values gets a new frame.
    Estado::Quadro m_quadroActual;
    Alvo *m_alvoQuadro = nullptr;
};

// The code page comes from the current font's charset when the table has a nonzero entry for it;
// otherwise m_codepage is used. For example, a font with \fcharset204 decodes as windows-1251,
// while charset 0 or an unlisted charset keeps the document's code page.
QStringDecoder &Leitor::decoder()
{
    int cp = m_codepage;
    if (m_e.fonte >= 0) {
        auto it = m_fontesCharset.find(m_e.fonte);
        if (it != m_fontesCharset.end()) {
            static const std::map<int, int> charsets = {{0, 0},      {161, 1253}, {162, 1254}, {163, 1258},
                                                        {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251},
                                                        {238, 1250}, {222, 874}};
            auto c = charsets.find(it->second);
            if (c != charsets.end() && c->second != 0)
                cp = c->second;
        }
    }
    auto it = m_decoders.find(cp);
    if (it == m_decoders.end()) {
        // Any code page without a valid windows-N codec falls back to windows-1252; the fallback
        // is cached under the requested number.
        QStringDecoder d(QByteArray("windows-" + QByteArray::number(cp)).constData());
        if (!d.isValid())
            d = QStringDecoder("windows-1252");
        it = m_decoders.emplace(cp, std::move(d)).first;
    }
    return it->second;
}

// Makes d the current part, with text appended at its end. A part that already has text starts
// with primeiroBloco false, so its last paragraph keeps its format instead of being overwritten.
void Leitor::novoAlvo(QTextDocument *d)
{
    auto a = std::make_unique<Alvo>();
    a->doc = d;
    a->cursor = QTextCursor(d);
    a->cursor.movePosition(QTextCursor::End);
    a->primeiroBloco = d->isEmpty();
    m_e.alvo = a.get();
    m_alvos.push_back(std::move(a));
    // A new part starts with plain paragraph properties.
    m_e.alinhamento = Qt::AlignLeft;
    m_e.li = m_e.ri = m_e.fi = m_e.sb = m_e.sa = m_e.sl = 0;
    m_e.intbl = false;
    m_e.quebraAntes = false;
    m_e.moldura = MolduraParagrafo();
}

// Only text for the body can go to a frame: headers and shape text return their own target. Body
// paragraphs with absw of 0 or less go to the body. Positioned ones go to m_alvoQuadro, and
// consecutive paragraphs with identical positioning share it; any change creates a new frame.
Alvo *Leitor::alvo()
{
    if (!m_e.alvo || m_alvos.empty() || m_e.alvo != m_alvos.front().get())
        return m_e.alvo;
    if (m_e.quadro.absw <= 0) {
        m_alvoQuadro = nullptr; // body text again: the next positioned paragraph makes a new frame
        return m_e.alvo;
    }
    if (!m_alvoQuadro || !(m_quadroActual == m_e.quadro)) {
        Posicionamento pos;
        const Estado::Quadro &q = m_e.quadro;
        // An absh of 0 gives a frame 1440 twips tall; a negative absh is used as its absolute
        // value.
        pos.rect = QRectF(q.posx, q.posy, q.absw, q.absh != 0 ? std::abs(q.absh) : 1440);
        pos.refH = q.refH;
        pos.refV = q.refV;
        // The frame is anchored at the body's current position, which is where Escritor later
        // writes it back.
        pos.posicaoAncora = m_e.alvo->cursor.position();
        MolduraTexto &mt = m_doc.adicionarMoldura(pos);
        mt.borda.largura = 0;
        auto a = std::make_unique<Alvo>();
        a->doc = mt.texto;
        a->cursor = QTextCursor(mt.texto);
        m_alvoQuadro = a.get();
        m_alvos.push_back(std::move(a));
        m_quadroActual = q;
    }
    return m_alvoQuadro;
}

// With no font set, the \deff font is used; a font missing from the table or with an empty name
// leaves the family unset. Size is in half-points, so \fs21 gives 10.5 pt.
QTextCharFormat Leitor::formatoCaracter() const
{
    QTextCharFormat f;
    auto it = m_fontes.find(m_e.fonte >= 0 ? m_e.fonte : m_fonteDefeito);
    if (it != m_fontes.end() && !it->second.isEmpty())
        f.setFontFamilies(QStringList{it->second});
    f.setFontPointSize(m_e.tamanho / 2.0);
    f.setFontWeight(m_e.negrito ? QFont::Bold : QFont::Normal);
    f.setFontItalic(m_e.italico);
    f.setFontUnderline(m_e.sublinhado);
    f.setFontStrikeOut(m_e.riscado);
    if (m_e.cor > 0 && m_e.cor < int(m_cores.size()) && m_cores[m_e.cor].isValid())
        f.setForeground(m_cores[m_e.cor]);
    if (m_e.fundo > 0 && m_e.fundo < int(m_cores.size()) && m_cores[m_e.fundo].isValid())
        f.setBackground(m_cores[m_e.fundo]);
    if (m_e.vertical > 0)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (m_e.vertical < 0)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    return f;
}

// Builds a fresh block format from the state in twips divided by 20, so \li720 gives a 36 pt
// margin. With \slmult, \sl360 gives 150% proportional height; without it, a positive \sl is a
// minimum height and a negative one a fixed height of its absolute value.
void Leitor::aplicarBloco(QTextCursor &c)
{
    QTextBlockFormat f;
    f.setAlignment(m_e.alinhamento);
    f.setLeftMargin(m_e.li / 20.0);
    f.setRightMargin(m_e.ri / 20.0);
    f.setTextIndent(m_e.fi / 20.0);
    f.setTopMargin(m_e.sb / 20.0);
    f.setBottomMargin(m_e.sa / 20.0);
    if (m_e.sl != 0) {
        if (m_e.slmult)
            f.setLineHeight(m_e.sl * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (m_e.sl > 0)
            f.setLineHeight(m_e.sl / 20.0, QTextBlockFormat::MinimumHeight);
        else
            f.setLineHeight(-m_e.sl / 20.0, QTextBlockFormat::FixedHeight);
    }
    if (m_e.quebraAntes)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    // The paragraph frame is stored in the block format so that MolduraParagrafo::de can read it
    // back when writing.
    m_e.moldura.guardarEm(f);
    c.setBlockFormat(f);
}

// Text outside a table while rows are pending closes the table first, so the text lands after it.
// Inside a table, this creates every cell up to a.celula. Each new cell copies its definition, or
// the last one when the row has more cells than were defined, or an empty one when there is none.
// Each cell gets its own document, and the cursor moves into the newest cell.
QTextCursor &Leitor::cursorTexto()
{
    Alvo &a = *alvo();
    if (!m_e.intbl && (!a.linhas.empty() || !a.linhaActual.empty()))
        fecharTabela(a);
    if (m_e.intbl) {
        if (a.definicao.empty())
            a.definicao.push_back(Celula{});
        while (int(a.linhaActual.size()) <= a.celula) {
            Celula c = a.celula < int(a.definicao.size()) ? a.definicao[a.celula] : a.definicao.back();
            c.conteudo = std::make_shared<QTextDocument>();
            c.conteudo->setDocumentMargin(0);
            a.linhaActual.push_back(c);
            a.cursorCelula = QTextCursor(c.conteudo.get());
            a.primeiroBlocoCelula = true;
        }
        return a.cursorCelula;
    }
    return a.cursor;
}

QTextCursor &Leitor::cursorParaInserir()
{
    QTextCursor &c = cursorTexto();
    // A cell and the part each keep their own flag, so starting a cell does not consume the part's
    // pending paragraph format.
    bool &primeiro = m_e.intbl ? alvo()->primeiroBlocoCelula : alvo()->primeiroBloco;
    if (primeiro) {
        aplicarBloco(c);
        primeiro = false;
    }
    return c;
}

// Bytes of 0x80 and above are decoded together with the decoder of the current font, so a
// multi-byte sequence is not split. Nothing is inserted while there is no target.
void Leitor::descarregar()
{
    if (!m_bytesPendentes.isEmpty()) {
        m_pendente += decoder().decode(m_bytesPendentes);
        m_bytesPendentes.clear();
    }
    if (m_pendente.isEmpty() || !m_e.alvo)
        return;
    QTextCursor &c = cursorParaInserir();
    c.insertText(m_pendente, formatoCaracter());
    m_pendente.clear();
}

// The ending paragraph gets its format again, because RTF may give paragraph words after its text.
// The new block starts with that format and is marked to take its own format on first insertion.
void Leitor::fimParagrafo(bool quebraPagina)
{
    descarregar();
    if (!m_e.alvo)
        return;
    QTextCursor &c = cursorTexto();
    bool &primeiro = m_e.intbl ? alvo()->primeiroBlocoCelula : alvo()->primeiroBloco;
    aplicarBloco(c);
    c.insertBlock(c.blockFormat(), formatoCaracter());
    primeiro = true;
    // With a page break, the new paragraph gets PageBreak_AlwaysBefore, and the flag is cleared so
    // the first insertion does not replace that format.
    if (quebraPagina) {
        QTextBlockFormat f = c.blockFormat();
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        c.setBlockFormat(f);
        primeiro = false;
    }
}

// intbl is forced on for the call so that a \cell with no text still creates its cell; a cell that
// got no text still has the paragraph format applied. The flag is then restored, and the next text
// goes to the following cell.
void Leitor::fimCelula()
{
    descarregar();
    Alvo &a = *alvo();
    const bool era = m_e.intbl;
    m_e.intbl = true;
    QTextCursor &c = cursorTexto(); // makes the cell when it is empty
    if (a.primeiroBlocoCelula)
        aplicarBloco(c);
    m_e.intbl = era;
    ++a.celula;
}

// Creates any cells the definition has but the row never reached, stores the row, and starts the
// next row at cell 0.
void Leitor::fimLinha()
{
    descarregar();
    Alvo &a = *alvo();
    // A row without its cells' text still has its cells.
    const bool era = m_e.intbl;
    m_e.intbl = true;
    while (int(a.linhaActual.size()) < int(a.definicao.size())) {
        a.celula = int(a.linhaActual.size());
        cursorTexto();
    }
    m_e.intbl = era;
    if (!a.linhaActual.empty())
        a.linhas.push_back(Linha{a.linhaActual});
    a.linhaActual.clear();
    a.celula = 0;
}

// Stores the row in progress and takes all rows out of the target, so a second call does nothing.
// The columns are the distinct right edges of every row's cells, kept sorted by the set. For
// example, edges {2000, 5000} and {5000} give two columns of 100 pt and 150 pt, fixed only when
// the first edge is above 0.
void Leitor::fecharTabela(Alvo &a)
{
    if (!a.linhaActual.empty())
        a.linhas.push_back(Linha{a.linhaActual});
    a.linhaActual.clear();
    a.celula = 0;
    std::vector<Linha> linhas;
    linhas.swap(a.linhas);
    if (linhas.empty())
        return;
    // The columns: every right edge of every row.
    std::set<int> bordas;
    // The table gets a 0.5 pt border when any cell had a \clbrdr word.
    bool comBorda = false;
    for (const Linha &l : linhas)
        for (const Celula &c : l.celulas) {
            bordas.insert(c.direita);
            comBorda |= c.borda;
        }
    std::vector<int> cols(bordas.begin(), bordas.end());
    // At least one column, even when there are no edges.
    const int ncols = std::max<int>(1, int(cols.size()));
    QTextTableFormat tf;
    tf.setCellPadding(2);
    tf.setCellSpacing(0);
    tf.setBorder(comBorda ? 0.5 : 0);
    tf.setBorderStyle(comBorda ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
    tf.setBorderCollapse(true);
    QList<QTextLength> larguras;
    int esquerda = 0;
    for (int x : cols) {
        larguras << QTextLength(QTextLength::FixedLength, std::max(1, x - esquerda) / 20.0);
        esquerda = x;
    }
    if (!cols.empty() && cols.front() > 0)
        tf.setColumnWidthConstraints(larguras);
    // A table brings its own paragraph before it: the empty one the last \par opened goes.
    if (a.primeiroBloco && a.cursor.block().length() == 1 && a.cursor.block().previous().isValid())
        a.cursor.deletePreviousChar();
    // Inserted at the part's cursor with one row per row read. Cells are then merged to match each
    // cell's extent.
    QTextTable *t = a.cursor.insertTable(int(linhas.size()), ncols, tf);
    std::vector<std::vector<int>> inicioVertical(ncols);
    for (int r = 0; r < int(linhas.size()); ++r) {
        int col = 0;
        for (const Celula &c : linhas[r].celulas) {
            if (col >= ncols)
                break;
            // The cell reaches to the column whose right edge is its own.
            int fim = col;
            // For example, with column edges [2000, 5000], a cell starting at column 0 with a
            // right edge of 5000 ends at column 1 and is merged across two columns.
            if (!cols.empty())
                while (fim < ncols - 1 && cols[fim] < c.direita)
                    ++fim;
            // A cell continuing a vertical merge is merged into the cell above, from that cell's
            // top row down to this row; its own text is not inserted.
            if (c.vmrg && r > 0) {
                // Merged with the cell above: grow that one.
                int topo = r - 1;
                while (topo > 0 && t->cellAt(topo, col).row() != topo)
                    --topo;
                QTextTableCell acima = t->cellAt(r - 1, col);
                t->mergeCells(acima.row(), col, r - acima.row() + 1, std::max(acima.columnSpan(), fim - col + 1));
            } else {
                if (fim > col)
                    t->mergeCells(r, col, 1, fim - col + 1);
                // The fragment goes into the cell's first position. Its first paragraph joins the
                // cell's existing block, so that block's format is copied from the source.
                if (c.conteudo && !c.conteudo->isEmpty()) {
                    QTextCursor cc = t->cellAt(r, col).firstCursorPosition();
                    QTextBlock ultimo = c.conteudo->lastBlock();
                    // The cell's closing paragraph mark is not a paragraph of its own.
                    if (ultimo.text().isEmpty() && c.conteudo->blockCount() > 1) {
                        QTextCursor del(c.conteudo.get());
                        del.movePosition(QTextCursor::End);
                        del.deletePreviousChar();
                    }
                    cc.insertFragment(QTextDocumentFragment(c.conteudo.get()));
                    QTextCursor primeiro = t->cellAt(r, col).firstCursorPosition();
                    primeiro.setBlockFormat(c.conteudo->firstBlock().blockFormat());
                }
            }
            col = fim + 1;
        }
    }
    // Text that follows goes after the table, and its first paragraph takes the current format.
    a.cursor = t->lastCursorPosition();
    a.cursor.movePosition(QTextCursor::NextBlock);
    a.primeiroBloco = true;
}

// Pending bytes are decoded before the character is appended, so text order is kept. Characters
// reach only text, font names and shape property names and values; other destinations drop them.
void Leitor::caracter(QChar c)
{
    if (m_e.destino == Destino::Texto) {
        if (!m_bytesPendentes.isEmpty()) {
            m_pendente += decoder().decode(m_bytesPendentes);
            m_bytesPendentes.clear();
        }
        m_pendente += c;
    } else if (m_e.destino == Destino::Fontes) {
        m_nomeFonte += c;
    } else if (m_e.destino == Destino::FormaNome || m_e.destino == Destino::FormaValor) {
        if (!m_formas.empty()) {
            Forma &f = *m_formas.back();
            (m_e.destino == Destino::FormaNome ? f.nomeProp : f.valorProp) += c;
        }
    }
}

void Leitor::byteTexto(uchar c)
{
    if (m_saltar > 0) {
        --m_saltar;
        return;
    }
    switch (m_e.destino) {
    case Destino::Texto:
        if (c < 0x80) {
            caracter(QChar(c));
        } else {
            m_bytesPendentes += char(c);
        }
        break;
    // ';' ends a font entry; other bytes are added as windows-1252.
    case Destino::Fontes:
        if (c == ';') {
            QString n = m_nomeFonte.trimmed();
            m_fontes[m_fonteActual] = n;
            m_nomeFonte.clear();
        } else {
            m_nomeFonte += Cp1252::descodifica(QByteArrayView(reinterpret_cast<const char *>(&c), 1));
        }
        break;
    // Only ';' matters here; the components arrive as \red, \green and \blue.
    case Destino::Cores:
        if (c == ';') {
            m_cores.push_back(corDefinida ? QColor(r, g, b) : QColor());
            r = g = b = 0;
            corDefinida = false;
        }
        break;
    case Destino::Imagem:
        // Only hex digits are kept, so the line breaks inside picture data are skipped.
        if (!m_imagens.empty() && std::isxdigit(c))
            m_imagens.back()->hex += char(c);
        break;
    case Destino::FormaNome:
    case Destino::FormaValor:
        caracter(QChar(c));
        break;
    default:
        break;
    }
}

// Handles control symbols: escaped braces and backslash are text; '~', '_' and '-' are the
// no-break space, the non-breaking hyphen and the soft hyphen.
void Leitor::simbolo(char c)
{
    switch (c) {
    case '\\':
    case '{':
    case '}':
        byteTexto(uchar(c));
        break;
    case '~':
        caracter(QChar(0x00A0));
        break;
    case '_':
        caracter(QChar(0x2011));
        break;
    case '-':
        caracter(QChar(0x00AD));
        break;
    case '*':
        // An optional destination: skipped unless we know its word (checked at the word).
        m_opcional = true;
        break;
    // A backslash followed by a line end counts as \par.
    case '\n':
    case '\r':
        fimParagrafo();
        break;
    default:
        break;
    }
}


// Text gathered so far is flushed with the state it was gathered under before the group changes
// that state. A fallback skip does not cross a group boundary.
void Leitor::grupoAbre()
{
    descarregar();
    m_pilha.push_back(m_e);
    m_saltar = 0;
}

// prof is the depth of the group being closed, which matches what palavra recorded for a \pict or
// \shp opened inside it.
bool Leitor::grupoFecha()
{
    descarregar();
    m_saltar = 0;
    const int prof = int(m_pilha.size());
    // The state is restored before fimImagem, so the picture goes where the enclosing group was
    // sending text, or to the shape when that group is a \sv.
    if (m_e.destino == Destino::Imagem && !m_imagens.empty() && m_profImagem.back() == prof) {
        std::unique_ptr<Imagem> img = std::move(m_imagens.back());
        m_imagens.pop_back();
        m_profImagem.pop_back();
        m_e = m_pilha.back();
        m_pilha.pop_back();
        fimImagem(*img);
        return true;
    }
    // Applied when the group returns to a state that is not itself inside \sp, which is when the
    // {\sp} group closes; nested {\sn} and {\sv} groups do not trigger it.
    if (m_e.destino == Destino::FormaProp && !m_formas.empty() && (m_pilha.back().destino != Destino::FormaProp))
        propForma(*m_formas.back());
    // A font entry whose ';' is missing is still stored.
    if (m_e.destino == Destino::Fontes && !m_nomeFonte.trimmed().isEmpty()) {
        m_fontes[m_fonteActual] = m_nomeFonte.trimmed();
        m_nomeFonte.clear();
    }
    if (!m_formas.empty() && m_profForma.back() == prof) {
        std::unique_ptr<Forma> f = std::move(m_formas.back());
        m_formas.pop_back();
        m_profForma.pop_back();
        // Close a table left open in the frame's text before leaving it.
        if (MolduraTexto *mt = m_doc.moldura(f->moldura); mt && m_e.alvo && m_e.alvo->doc == mt->texto)
            fecharTabela(*m_e.alvo);
        m_e = m_pilha.back();
        m_pilha.pop_back();
        fimForma(*f);
        return true;
    }
    // Closing a group that switched target, such as a header, closes that target's table.
    Alvo *antes = m_e.alvo;
    m_e = m_pilha.back();
    m_pilha.pop_back();
    if (antes && antes != m_e.alvo)
        fecharTabela(*antes);
    return true;
}

// Applies one shape property when its group closes. Colours are packed with red in the low byte,
// so 255 is pure red. lineWidth is in EMU, so 12700 becomes 20 twips.
void Leitor::propForma(Forma &f)
{
    const QString n = f.nomeProp.trimmed();
    const QString v = f.valorProp.trimmed();
    bool ok = false;
    const qint64 x = v.toLongLong(&ok);
    if (n == QLatin1String("fLine") && ok)
        f.linha = x != 0;
    else if (n == QLatin1String("lineWidth") && ok)
        f.borda.largura = int(x / 635); // EMU to twips
    else if (n == QLatin1String("lineColor") && ok)
        f.borda.cor = QColor(int(x & 0xFF), int((x >> 8) & 0xFF), int((x >> 16) & 0xFF));
    else if (n == QLatin1String("fillColor") && ok)
        f.fundo = QColor(int(x & 0xFF), int((x >> 8) & 0xFF), int((x >> 16) & 0xFF));
    else if (n == QLatin1String("fFilled") && ok && x == 0)
        f.fundo = QColor(QColor::Invalid);
    else if (n == QLatin1String("fBehindDocument") && ok)
        f.pos.atrasDoTexto = x != 0;
    // Cleared so the next {\sp} starts empty.
    f.nomeProp.clear();
    f.valorProp.clear();
}

// A shape with text updates the frame created at \shptxt; a shape without one but with a picture
// becomes a positioned picture. Any other shape is dropped.
void Leitor::fimForma(Forma &f)
{
    // fLine 0 means no border line.
    if (!f.linha)
        f.borda.largura = 0;
    if (MolduraTexto *mt = m_doc.moldura(f.moldura)) {
        mt->posicao = f.pos;
        mt->borda = f.borda;
        mt->fundo = f.fundo;
        // The text's closing paragraph mark is not a paragraph of its own.
        QTextDocument *t = mt->texto;
        if (t->blockCount() > 1 && t->lastBlock().text().isEmpty()) {
            QTextCursor c(t);
            c.movePosition(QTextCursor::End);
            c.deletePreviousChar();
        }
    } else if (!f.imagem.isEmpty()) {
        m_doc.imagensPosicionadas.push_back(ImagemPosicionada{f.imagem, f.pos, f.linha ? f.borda : Borda{}});
    }
}

// Only PNG and JPEG pictures are drawn. The size comes from the goal in twips, or otherwise 15
// twips per pixel, scaled by the percentages. For example, 200 px with no goal at \picscalex50
// gives 1500 twips, which is inserted as 75 pt.
void Leitor::fimImagem(Imagem &img)
{
    if (img.formato.isEmpty())
        return; // a metafile or bitmap fallback: the PNG/JPEG beside it is taken
    QByteArray dados = img.bin.isEmpty() ? QByteArray::fromHex(img.hex) : img.bin;
    QImage imagem;
    imagem.loadFromData(dados);
    if (imagem.isNull()) {
        if (m_erro.isEmpty())
            m_erro = QStringLiteral("O ficheiro RTF tem uma imagem que não pode ser lida.");
        return;
    }
    const QString nome = m_doc.registarImagem(imagem, dados, img.formato);
    double w = img.picwgoal > 0 ? img.picwgoal : imagem.width() * 15.0;
    double h = img.pichgoal > 0 ? img.pichgoal : imagem.height() * 15.0;
    w = w * img.scalex / 100.0;
    h = h * img.scaley / 100.0;
    // Inside a shape's \sv the picture becomes the shape's picture and is not inserted into the
    // text.
    if (!m_formas.empty() && m_e.destino == Destino::FormaValor) {
        m_formas.back()->imagem = nome;
        return;
    }
    if (m_e.destino != Destino::Texto || !m_e.alvo)
        return;
    QTextCursor &c = cursorParaInserir();
    c.setCharFormat(formatoCaracter());
    m_doc.inserirImagem(c, nome, w / 20.0, h / 20.0);
}

void Leitor::palavra(const QByteArray &p, bool temParam, int param)
{
    const bool opcional = m_opcional;
    m_opcional = false;
    if (m_saltar > 0 && p != "u") {
        --m_saltar;
        return;
    }
    if (m_e.destino == Destino::Ignorar)
        return;
    const int v = temParam ? param : 1;

    // Characters.
    if (p == "u") {
        // The parameter is a signed 16-bit value: -4064 gives U+F020.
        caracter(QChar(ushort(param < 0 ? param + 65536 : param)));
        m_saltar = m_e.uc;
        return;
    }
    if (m_e.destino == Destino::Texto) {
        static const std::map<QByteArray, char16_t> simbolos = {
            {"tab", u'\t'},        {"line", u'\u2028'},     {"emdash", u'\u2014'},  {"endash", u'\u2013'},
            {"bullet", u'\u2022'}, {"lquote", u'\u2018'},   {"rquote", u'\u2019'},  {"ldblquote", u'\u201C'},
            {"rdblquote", u'\u201D'}, {"emspace", u'\u2003'}, {"enspace", u'\u2002'}, {"qmspace", u'\u2005'},
            {"nestcell", u' '}};
        auto s = simbolos.find(p);
        if (s != simbolos.end()) {
            caracter(QChar(s->second));
            return;
        }
    }
    // The text so far keeps the formatting it had before this word changes it.
    descarregar();

    // Destinations.
    if (p == "fonttbl") { m_e.destino = Destino::Fontes; return; }
    if (p == "colortbl") { m_e.destino = Destino::Cores; return; }
    if (p == "stylesheet") { m_e.destino = Destino::Estilos; return; }
    if (p == "pict") {
        m_e.destino = Destino::Imagem;
        m_imagens.push_back(std::make_unique<Imagem>());
        m_profImagem.push_back(int(m_pilha.size()));
        return;
    }
    if (p == "shp") {
        auto f = std::make_unique<Forma>();
        // A shape is anchored where the body's cursor is now.
        f->pos.posicaoAncora = m_alvos.front()->cursor.position();
        m_formas.push_back(std::move(f));
        m_profForma.push_back(int(m_pilha.size()));
        return;
    }
    if (p == "shpinst" && !m_formas.empty()) { m_e.destino = Destino::FormaInst; return; }
    if (p == "sp" && !m_formas.empty()) { m_e.destino = Destino::FormaProp; return; }
    if (p == "sn" && !m_formas.empty()) { m_e.destino = Destino::FormaNome; return; }
    if (p == "sv" && !m_formas.empty()) { m_e.destino = Destino::FormaValor; return; }
    if (p == "shptxt" && !m_formas.empty()) {
        Forma &f = *m_formas.back();
        if (!f.moldura) {
            // The frame list may grow while this one is read: keep its number, not its address.
            MolduraTexto &mt = m_doc.adicionarMoldura(f.pos);
            f.moldura = mt.numero;
            novoAlvo(mt.texto);
        }
        m_e.destino = Destino::Texto;
        return;
    }
    // The picture in \shppict is read as text, so it is inserted inline.
    if (p == "shppict") { m_e.destino = Destino::Texto; return; }
    if (p == "header" || p == "headerl" || p == "headerr" || p == "headerf" || p == "footer" || p == "footerl" ||
        p == "footerr" || p == "footerf") {
        const TipoCabecalho t = p == "headerf"   ? TipoCabecalho::CabecalhoPrimeira
                                : p == "footerf" ? TipoCabecalho::RodapePrimeira
                                : p.startsWith("header") ? TipoCabecalho::Cabecalho
                                                         : TipoCabecalho::Rodape;
        // Only the first header or footer of each kind, read from the body, is kept. \headerl and
        // \headerr go into the same Cabecalho as \header.
        if (m_doc.cabecalho(t) || m_e.alvo != m_alvos.front().get()) {
            m_e.destino = Destino::Ignorar; // a later section's: the first one holds
            return;
        }
        novoAlvo(m_doc.criarCabecalho(t));
        m_e.destino = Destino::Texto;
        // A header starts in the default font, not the body's current font.
        m_e.fonte = -1;
        return;
    }
    // Fields, results and list text are read as ordinary text in the current destination.
    if (p == "fldrslt" || p == "field" || p == "listtext" || p == "result") return;
    static const std::set<QByteArray> ignorados = {
        "info", "fldinst", "nonshppict", "shprslt", "pn", "footnote", "annotation", "objdata", "filetbl",
        "listtable", "listoverridetable", "revtbl", "rsidtbl", "generator", "xmlnstbl", "nesttableprops",
        "pgdsctbl", "themedata", "colorschememapping", "latentstyles", "datastore", "txfieldtext", "ftnsep",
        "ftnsepc", "aftnsep", "aftnsepc", "do", "template", "private", "xe", "tc", "bkmkstart", "bkmkend",
        "panose", "falt", "fname", "mmathPr", "docvar", "userprops", "picprop", "blipuid", "passwordhash"};
    // Any destination marked with \* that is not handled above is skipped with its whole group.
    if (ignorados.count(p) || opcional) {
        m_e.destino = Destino::Ignorar;
        return;
    }

    switch (m_e.destino) {
    case Destino::Fontes:
        // f opens a new font entry; the comma operator keeps both assignments under the if.
        if (p == "f") m_fonteActual = param, m_nomeFonte.clear();
        else if (p == "fcharset") m_fontesCharset[m_fonteActual] = param;
        return;
    case Destino::Cores:
        if (p == "red") r = param, corDefinida = true;
        else if (p == "green") g = param, corDefinida = true;
        else if (p == "blue") b = param, corDefinida = true;
        return;
    case Destino::Imagem: {
        Imagem &img = *m_imagens.back();
        if (p == "pngblip") img.formato = "png";
        else if (p == "jpegblip") img.formato = "jpeg";
        else if (p == "picw") img.picw = param;
        else if (p == "pich") img.pich = param;
        else if (p == "picwgoal") img.picwgoal = param;
        else if (p == "pichgoal") img.pichgoal = param;
        else if (p == "picscalex") img.scalex = param > 0 ? param : 100;
        else if (p == "picscaley") img.scaley = param > 0 ? param : 100;
        return;
    }
    case Destino::FormaInst: {
        if (m_formas.empty())
            return;
        Posicionamento &pos = m_formas.back()->pos;
        QRectF &r = pos.rect;
        if (p == "shpleft") r.setLeft(param);
        else if (p == "shptop") r.setTop(param);
        else if (p == "shpright") r.setRight(param);
        else if (p == "shpbottom") r.setBottom(param);
        else if (p == "shpbxpage") pos.refH = Posicionamento::RefH::Pagina;
        else if (p == "shpbxmargin") pos.refH = Posicionamento::RefH::Margem;
        else if (p == "shpbxcolumn") pos.refH = Posicionamento::RefH::Coluna;
        else if (p == "shpbypage") pos.refV = Posicionamento::RefV::Pagina;
        else if (p == "shpbymargin") pos.refV = Posicionamento::RefV::Margem;
        else if (p == "shpbypara") pos.refV = Posicionamento::RefV::Paragrafo;
        else if (p == "shpz") pos.ordem = param;
        else if (p == "shpfblwtxt") pos.atrasDoTexto = v != 0;
        return;
    }
    case Destino::Texto:
    case Destino::Estilos:
        break;
    default:
        return;
    }
    // The stylesheet is skipped: none of its words change the state.
    if (m_e.destino == Destino::Estilos)
        return;

    // Document and section.
    ConfiguracaoPagina &pg = m_doc.pagina;
    // The page words below apply wherever they appear, whether in the body or in a header.
    if (p == "ansicpg") { m_codepage = param; return; }
    if (p == "deff") { m_fonteDefeito = param; return; }
    // Clamped to 0..10 fallback characters.
    if (p == "uc") { m_e.uc = std::clamp(param, 0, 10); return; }
    // Sizes of 0 or less are ignored; margins below 0 become 0.
    if (p == "paperw" || p == "pgwsxn") { if (param > 0) pg.largura = param; return; }
    if (p == "paperh" || p == "pghsxn") { if (param > 0) pg.altura = param; return; }
    if (p == "margl" || p == "marglsxn") { pg.margemEsquerda = std::max(0, param); return; }
    if (p == "margr" || p == "margrsxn") { pg.margemDireita = std::max(0, param); return; }
    if (p == "margt" || p == "margtsxn") { pg.margemTopo = std::max(0, param); return; }
    if (p == "margb" || p == "margbsxn") { pg.margemFundo = std::max(0, param); return; }
    if (p == "landscape" || p == "lndscpsxn") { pg.paisagem = true; return; }
    if (p == "headery") { pg.distanciaCabecalho = std::max(0, param); return; }
    if (p == "footery") { pg.distanciaRodape = std::max(0, param); return; }
    if (p == "titlepg") { m_doc.primeiraPaginaDiferente = true; return; }

    // Paragraph.
    if (p == "par") { fimParagrafo(); return; }
    // \page ends the paragraph and makes the next one start on a new page.
    if (p == "page") { fimParagrafo(true); return; }
    if (p == "sect") { fimParagrafo(); return; }
    // Resets all paragraph properties, including positioning, so a positioned paragraph ends here
    // and its frame is not reused.
    if (p == "pard") {
        m_e.alinhamento = Qt::AlignLeft;
        m_e.li = m_e.ri = m_e.fi = m_e.sb = m_e.sa = m_e.sl = 0;
        m_e.slmult = false;
        m_e.quebraAntes = false;
        m_e.intbl = false;
        m_e.moldura = MolduraParagrafo();
        m_e.ladoBorda = 0;
        m_e.quadro = Estado::Quadro();
        return;
    }
    // A width above 0 turns positioning on; alvo() makes the frame.
    if (p == "absw") { m_e.quadro.absw = std::max(0, param); return; }
    if (p == "absh") { m_e.quadro.absh = param; return; }
    if (p == "posx") { m_e.quadro.posx = param; return; }
    if (p == "posy") { m_e.quadro.posy = param; return; }
    if (p == "phpg") { m_e.quadro.refH = Posicionamento::RefH::Pagina; return; }
    if (p == "phmrg") { m_e.quadro.refH = Posicionamento::RefH::Margem; return; }
    if (p == "phcol") { m_e.quadro.refH = Posicionamento::RefH::Coluna; return; }
    if (p == "pvpg") { m_e.quadro.refV = Posicionamento::RefV::Pagina; return; }
    if (p == "pvmrg") { m_e.quadro.refV = Posicionamento::RefV::Margem; return; }
    if (p == "pvpara") { m_e.quadro.refV = Posicionamento::RefV::Paragrafo; return; }
    if (p == "ql") { m_e.alinhamento = Qt::AlignLeft; return; }
    if (p == "qr") { m_e.alinhamento = Qt::AlignRight; return; }
    if (p == "qc") { m_e.alinhamento = Qt::AlignHCenter; return; }
    if (p == "qj") { m_e.alinhamento = Qt::AlignJustify; return; }
    if (p == "li") { m_e.li = param; return; }
    if (p == "ri") { m_e.ri = param; return; }
    if (p == "fi") { m_e.fi = param; return; }
    if (p == "sb") { m_e.sb = param; return; }
    if (p == "sa") { m_e.sa = param; return; }
    if (p == "sl") { m_e.sl = param; return; }
    if (p == "slmult") { m_e.slmult = v != 0; return; }
    if (p == "pagebb") { m_e.quebraAntes = v != 0; return; }
    if (p == "intbl") { m_e.intbl = true; return; }

    // Paragraph borders (a cell's or a row's border words set nothing of the paragraph).
    if (p == "brdrt" || p == "brdrb" || p == "brdrl" || p == "brdrr" || p == "box") {
        // \box sets all four sides; a side with no line style yet gets a single line.
        const int bit = p == "brdrt" ? MolduraParagrafo::Topo
                        : p == "brdrb" ? MolduraParagrafo::Fundo
                        : p == "brdrl" ? MolduraParagrafo::Esquerda
                        : p == "brdrr" ? MolduraParagrafo::Direita
                                       : (MolduraParagrafo::Topo | MolduraParagrafo::Fundo |
                                          MolduraParagrafo::Esquerda | MolduraParagrafo::Direita);
        // Remembered so that the following \brdrnone, \brdrdb, \brdrw, \brsp and \brdrcf apply to
        // the paragraph.
        m_e.ladoBorda = bit;
        m_e.moldura.estilo |= bit;
        if (!(m_e.moldura.estilo & (MolduraParagrafo::Simples | MolduraParagrafo::Dupla)))
            m_e.moldura.estilo |= MolduraParagrafo::Simples;
        return;
    }
    // After a cell or row border word, ladoBorda is -1, so the following border-style words leave
    // the paragraph alone.
    if (p.startsWith("clbrdr") || p.startsWith("trbrdr")) {
        m_e.ladoBorda = -1;
        if (p.startsWith("clbrdr"))
            m_celula.borda = true;
        return;
    }
    if (m_e.ladoBorda > 0) {
        // Removes only this side; when no side is left, the double and connected bits go as well.
        if (p == "brdrnone") {
            m_e.moldura.estilo &= ~m_e.ladoBorda;
            if (!m_e.moldura.temLinhas())
                m_e.moldura.estilo = 0;
            return;
        }
        if (p == "brdrdb") { m_e.moldura.estilo = (m_e.moldura.estilo & ~MolduraParagrafo::Simples) | MolduraParagrafo::Dupla; return; }
        if (p == "brdrw") { m_e.moldura.largura = std::max(0, param); return; }
        if (p == "brsp") { m_e.moldura.distancia = std::max(0, param); return; }
        // Only a valid entry of the colour table is used.
        if (p == "brdrcf") {
            if (param > 0 && param < int(m_cores.size()) && m_cores[param].isValid())
                m_e.moldura.cor = m_cores[param];
            return;
        }
        if (p == "brdrbtw") { m_e.moldura.estilo |= MolduraParagrafo::Ligada; return; }
    }

    // Tables.
    Alvo *a = alvo();
    if (a) {
        // \trowd starts a new row definition; its \cellx words close one cell at a time.
        if (p == "trowd") { a->definicao.clear(); m_celula = Celula{}; return; }
        if (p == "cellx") { m_celula.direita = param; a->definicao.push_back(m_celula); m_celula = Celula{}; return; }
        if (p == "clvmgf") { m_celula.vmgf = true; return; }
        if (p == "clvmrg") { m_celula.vmrg = true; return; }
        if (p == "clmgf") { m_celula.hmgf = true; return; }
        if (p == "clmrg") { m_celula.hmrg = true; return; }
        if (p == "cell") { fimCelula(); return; }
        // Cells made while text was read may come before the row's definition, which can be
        // written again before \row. They take the definition's edges and flags and keep their
        // text.
        if (p == "row") {
            for (size_t i = 0; i < a->linhaActual.size() && i < a->definicao.size(); ++i) {
                auto conteudo = a->linhaActual[i].conteudo;
                a->linhaActual[i] = a->definicao[i];
                a->linhaActual[i].conteudo = conteudo;
            }
            fimLinha();
            return;
        }
    }

    // Character.
    if (p == "plain") {
        // Resets character properties to 12 pt with the default font.
        m_e.fonte = -1;
        m_e.tamanho = 24;
        m_e.negrito = m_e.italico = m_e.sublinhado = m_e.riscado = false;
        m_e.cor = m_e.fundo = 0;
        m_e.vertical = 0;
        return;
    }
    if (p == "f") { m_e.fonte = param; return; }
    // Sizes of 0 or less are ignored, and the size is capped at 3276 half-points.
    if (p == "fs") { if (param > 0) m_e.tamanho = std::min(param, 3276); return; }
    if (p == "b") { m_e.negrito = v != 0; return; }
    if (p == "i") { m_e.italico = v != 0; return; }
    if (p == "ul") { m_e.sublinhado = v != 0; return; }
    if (p == "ulnone") { m_e.sublinhado = false; return; }
    if (p == "strike") { m_e.riscado = v != 0; return; }
    if (p == "cf") { m_e.cor = param; return; }
    // All three set the background index.
    if (p == "highlight" || p == "cb" || p == "chcbpat") { m_e.fundo = param; return; }
    if (p == "super") { m_e.vertical = 1; return; }
    if (p == "sub") { m_e.vertical = -1; return; }
    if (p == "nosupersub") { m_e.vertical = 0; return; }
}

// Scans the bytes once, keeping groups, control words, hex bytes and raw bytes apart, then
// finishes whatever is still open. It fails when the data is not RTF, when nesting goes past
// ProfundidadeMaxima, when a \bin overruns the data, when no group was opened, or when a picture
// could not be read.
bool Leitor::ler(QString *erro)
{
    auto falha = [&](const QString &motivo) {
        if (erro)
            *erro = MsgDanificado.arg(motivo);
        return false;
    };
    int i = 0;
    const int n = int(m_d.size());
    while (i < n && (m_d[i] == ' ' || m_d[i] == '\r' || m_d[i] == '\n' || m_d[i] == '\t'))
        ++i;
    // Leading blanks are skipped, and the data must then start with "{\rtf".
    if (m_d.mid(i, 5) != "{\\rtf") {
        if (erro)
            *erro = QStringLiteral("O ficheiro não é um documento RTF.");
        return false;
    }
    // The body becomes the first target, which the rest of the reader relies on.
    novoAlvo(m_doc.corpo());
    bool raizAberta = false;
    while (i < n) {
        const char c = m_d[i];
        if (c == '{') {
            ++i;
            if (int(m_pilha.size()) >= ProfundidadeMaxima)
                return falha(QStringLiteral("grupos aninhados em demasia."));
            grupoAbre();
            raizAberta = true;
            continue;
        }
        if (c == '}') {
            ++i;
            // A '}' with no group open ends the reading.
            if (m_pilha.empty())
                break;
            grupoFecha();
            if (m_pilha.empty())
                break; // the document's group is closed: what follows is not ours
            continue;
        }
        if (c == '\\') {
            ++i;
            if (i >= n)
                break;
            const char s = m_d[i];
            if (std::isalpha(uchar(s))) {
                const int ini = i;
                // Names are at most 32 letters; any further letters are handled as text.
                while (i < n && std::isalpha(uchar(m_d[i])) && i - ini < 32)
                    ++i;
                const QByteArray nome = m_d.mid(ini, i - ini);
                bool temParam = false;
                qint64 param = 0;
                bool negativo = false;
                if (i < n && m_d[i] == '-' && i + 1 < n && std::isdigit(uchar(m_d[i + 1]))) {
                    negativo = true;
                    ++i;
                }
                int digitos = 0;
                while (i < n && std::isdigit(uchar(m_d[i]))) {
                    // Digits after the tenth are consumed but not used, so a long number cannot
                    // overflow. For example, \fs99999999999 keeps 9999999999, which the clamp
                    // brings down to 2147483647.
                    if (digitos < 10)
                        param = param * 10 + (m_d[i] - '0');
                    ++digitos;
                    ++i;
                    temParam = true;
                }
                if (negativo)
                    param = -param;
                param = std::clamp<qint64>(param, -2147483647, 2147483647);
                // A single space ends a control word and is not text.
                if (i < n && m_d[i] == ' ')
                    ++i;
                if (nome == "bin") {
                    // The \bin length must fit in the rest of the data. The bytes are skipped in
                    // any destination and kept only for a picture.
                    if (param < 0 || param > n - i)
                        return falha(QStringLiteral("dados binários maiores do que o ficheiro."));
                    if (m_e.destino == Destino::Imagem && !m_imagens.empty())
                        m_imagens.back()->bin = m_d.mid(i, int(param));
                    i += int(param);
                    continue;
                }
                palavra(nome, temParam, int(param));
                continue;
            }
            ++i;
            if (s == '\'') {
                // \' needs two hex digits; otherwise it is dropped.
                if (i + 1 < n && std::isxdigit(uchar(m_d[i])) && std::isxdigit(uchar(m_d[i + 1]))) {
                    const uchar byte = uchar(QByteArray::fromHex(m_d.mid(i, 2)).at(0));
                    i += 2;
                    if (m_saltar > 0) {
                        --m_saltar;
                        continue;
                    }
                    if (m_e.destino == Destino::Texto)
                        m_bytesPendentes += char(byte);
                    else if (m_e.destino == Destino::Fontes)
                        m_nomeFonte += decoder().decode(QByteArray(1, char(byte)));
                    else if (m_e.destino == Destino::FormaNome || m_e.destino == Destino::FormaValor)
                        caracter(QChar(byte));
                }
                continue;
            }
            // In an ignored group, only escaped braces and backslash reach simbolo, where they add
            // nothing.
            if (m_e.destino == Destino::Ignorar && s != '\\' && s != '{' && s != '}')
                continue;
            if (m_saltar > 0 && s != '*') {
                --m_saltar;
                continue;
            }
            simbolo(s);
            continue;
        }
        ++i;
        // Raw line ends and NUL bytes are not text.
        if (c == '\r' || c == '\n' || c == 0)
            continue;
        if (m_e.destino == Destino::Ignorar)
            continue;
        byteTexto(uchar(c));
    }
    // With no '{' at all, there is no content to take.
    if (!raizAberta)
        return falha(QStringLiteral("o documento não tem conteúdo."));
    // A file that lacks its last braces is read whole: close what is open.
    while (!m_pilha.empty())
        grupoFecha();
    // Flushes text still pending, then closes the table of every part, in case the file ends
    // inside a row.
    descarregar();
    for (auto &a : m_alvos)
        fecharTabela(*a);
    // A frame's closing paragraph mark is not a paragraph of its own.
    for (const MolduraTexto &mt : m_doc.molduras())
        if (mt.texto->blockCount() > 1 && mt.texto->lastBlock().text().isEmpty()) {
            // The trailing empty paragraph of each frame is removed.
            QTextCursor c(mt.texto);
            c.movePosition(QTextCursor::End);
            c.deletePreviousChar();
        }
    if (!m_erro.isEmpty()) {
        if (erro)
            *erro = m_erro;
        return false;
    }
    ConfiguracaoPagina &pg = m_doc.pagina;
    // Landscape with portrait sizes swaps them: for example, \paperw11906\paperh16838\landscape
    // ends up 16838 wide.
    if (pg.paisagem && pg.largura < pg.altura)
        std::swap(pg.largura, pg.altura);
    return true;
}

} // namespace

// The same check ler uses, so a true result still depends on ler for the rest.
bool Rtf::pareceRtf(const QByteArray &dados)
{
    int i = 0;
    while (i < dados.size() && (dados[i] == ' ' || dados[i] == '\r' || dados[i] == '\n' || dados[i] == '\t'))
        ++i;
    return dados.mid(i, 5) == "{\\rtf";
}

// The document is cleared and read with signals blocked; its parts start with no undo history and
// unmodified. marcarAlterado is called once afterwards, even when reading fails, and a failed read
// leaves whatever was read so far.
bool Rtf::ler(Documento &doc, const QByteArray &dados, QString *erro)
{
    doc.limpar();
    QSignalBlocker b(&doc);
    Leitor l(doc, dados);
    const bool ok = l.ler(erro);
    for (QTextDocument *d : doc.partes()) {
        d->clearUndoRedoStacks();
        d->setModified(false);
    }
    b.unblock();
    doc.marcarAlterado();
    return ok;
}

// Reads into a separate Documento and inserts only its body at cursor; its headers and frames are
// not carried over.
bool Rtf::inserir(Documento &doc, QTextCursor &cursor, const QByteArray &dados, QString *erro)
{
    Documento temp;
    if (!ler(temp, dados, erro))
        return false;
    // Pictures move across under new names.
    std::map<QString, QString> nomes;
    // The picture names are registered in doc again, and each image fragment is renamed to its new
    // name before the fragment is copied.
    for (const QString &n : temp.nomesImagens())
        nomes[n] = doc.registarImagem(temp.imagem(n), temp.dadosImagem(n), temp.formatoImagem(n));
    QTextDocument *corpo = temp.corpo();
    for (QTextBlock b = corpo->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            QTextFragment f = it.fragment();
            if (!f.charFormat().isImageFormat())
                continue;
            QTextImageFormat im = f.charFormat().toImageFormat();
            auto novo = nomes.find(im.name());
            if (novo == nomes.end())
                continue;
            im.setName(novo->second);
            QTextCursor c(corpo);
            c.setPosition(f.position());
            c.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
            c.setCharFormat(im);
        }
    cursor.insertFragment(QTextDocumentFragment(corpo));
    return true;
}

// Reads the data in full and returns only the body's plain text.
bool Rtf::texto(const QByteArray &dados, QString *texto, QString *erro)
{
    Documento d;
    if (!ler(d, dados, erro))
        return false;
    if (texto)
        *texto = d.corpo()->toPlainText();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Writing

namespace {

// Writes a Documento as RTF. Build it on the document, call escrever once, and use the result; it
// keeps a reference to the document.
class Escritor {
public:
    explicit Escritor(const Documento &doc) : m_doc(doc) {}
    QByteArray escrever();

private:
    int fonte(const QString &nome);
    int cor(const QColor &c);
    void parte(QTextDocument *d, bool corpo);
    void moldura(const QTextFrame *frame, bool corpo, bool emTabela);
    void bloco(const QTextBlock &b, bool corpo, bool emTabela);
    void formatoBloco(const QTextBlockFormat &f, bool emTabela);
    void texto(const QString &t);
    void imagem(const QString &nome, double larguraPt, double alturaPt);
    void forma(const Posicionamento &pos, const Borda &borda, const QColor &fundo, const MolduraTexto *m,
               const QString &imagemNome);
    void tabela(QTextTable *t, bool corpo);

    const Documento &m_doc;
    QByteArray m_o; // the body, written before the tables it needs are known
    QStringList m_fontes;
    QList<QColor> m_cores;
    // Positioned frames and pictures keyed by their body anchor position; several can share a
    // position.
    std::multimap<int, std::pair<const MolduraTexto *, const ImagemPosicionada *>> m_ancoras;
};

// The index of the font in the table, adding it when it is new. escrever adds the body's default
// font first, so it is font 0, the one named by \deff0.
int Escritor::fonte(const QString &nome)
{
    int i = int(m_fontes.indexOf(nome));
    if (i < 0) {
        m_fontes << nome;
        i = int(m_fontes.size()) - 1;
    }
    return i;
}

// Colours are compared after conversion to RGB, so one colour is listed once.
int Escritor::cor(const QColor &c)
{
    const QColor x = c.toRgb();
    int i = int(m_cores.indexOf(x));
    if (i < 0) {
        m_cores << x;
        i = int(m_cores.size()) - 1;
    }
    return i + 1; // entry 0 is the automatic colour
}

// Escapes braces and backslash and writes tabs and line breaks as control words. Other control
// characters are dropped. ASCII is written as itself.
void Escritor::texto(const QString &t)
{
    for (QChar ch : t) {
        const ushort u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            m_o += '\\';
            m_o += char(u);
        } else if (u == '\t') {
            m_o += "\\tab ";
        } else if (u == 0x2028 || u == '\n') {
            m_o += "\\line ";
        } else if (u == 0x00A0) {
            m_o += "\\~";
        } else if (u >= 0x20 && u < 0x80) {
            m_o += char(u);
        } else if (u < 0x20) {
            // control characters are not text
        } else {
            const int c = Cp1252::codigo(u);
            if (c != 63 && c >= 0x80) {
                m_o += "\\'" + QByteArray::number(c, 16).rightJustified(2, '0');
            } else {
                m_o += "\\u" + QByteArray::number(qint16(u)) + '?';
            }
        }
    }
}

void Escritor::formatoBloco(const QTextBlockFormat &f, bool emTabela)
{
    // Each paragraph resets both paragraph and character state, so it does not depend on the ones
    // before it.
    m_o += "\\pard\\plain";
    if (emTabela)
        m_o += "\\intbl";
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        m_o += "\\qc";
    else if (a & Qt::AlignRight)
        m_o += "\\qr";
    else if (a & Qt::AlignJustify)
        m_o += "\\qj";
    // Points are multiplied by 20 and rounded, so 36 pt gives 720.
    auto twips = [](double pt) { return QByteArray::number(qRound(pt * 20)); };
    if (f.leftMargin() != 0) m_o += "\\li" + twips(f.leftMargin());
    if (f.rightMargin() != 0) m_o += "\\ri" + twips(f.rightMargin());
    if (f.textIndent() != 0) m_o += "\\fi" + twips(f.textIndent());
    if (f.topMargin() != 0) m_o += "\\sb" + twips(f.topMargin());
    if (f.bottomMargin() != 0) m_o += "\\sa" + twips(f.bottomMargin());
    if (f.hasProperty(QTextFormat::LineHeight) && f.lineHeightType() != QTextBlockFormat::SingleHeight) {
        switch (f.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            // 150% gives \sl360\slmult1, which the reader turns back into 150.
            m_o += "\\sl" + QByteArray::number(qRound(f.lineHeight() * 240 / 100)) + "\\slmult1";
            break;
        case QTextBlockFormat::MinimumHeight:
            m_o += "\\sl" + twips(f.lineHeight()) + "\\slmult0";
            break;
        case QTextBlockFormat::FixedHeight:
            m_o += "\\sl-" + twips(f.lineHeight()) + "\\slmult0";
            break;
        default:
            break;
        }
    }
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        m_o += "\\pagebb";
    // The same style, width, spacing and colour are repeated for each side that is set.
    const MolduraParagrafo mp = MolduraParagrafo::de(f);
    if (mp.temLinhas()) {
        const QByteArray estilo = (mp.estilo & MolduraParagrafo::Dupla) ? "\\brdrdb" : "\\brdrs";
        const QByteArray resto = estilo + "\\brdrw" + QByteArray::number(mp.largura) + "\\brsp" +
                                 QByteArray::number(mp.distancia) + "\\brdrcf" + QByteArray::number(cor(mp.cor));
        if (mp.estilo & MolduraParagrafo::Topo) m_o += "\\brdrt" + resto;
        if (mp.estilo & MolduraParagrafo::Esquerda) m_o += "\\brdrl" + resto;
        if (mp.estilo & MolduraParagrafo::Fundo) m_o += "\\brdrb" + resto;
        if (mp.estilo & MolduraParagrafo::Direita) m_o += "\\brdrr" + resto;
        if (mp.estilo & MolduraParagrafo::Ligada) m_o += "\\brdrbtw" + resto;
    }
    // The space ends the last control word.
    m_o += ' ';
}

// Pictures with no stored bytes, or in a format other than PNG or JPEG, are encoded again as PNG.
// The size is given in pixels and as a goal in twips; null images write nothing.
void Escritor::imagem(const QString &nome, double larguraPt, double alturaPt)
{
    QByteArray dados = m_doc.dadosImagem(nome);
    QByteArray formato = m_doc.formatoImagem(nome);
    const QImage img = m_doc.imagem(nome);
    if (img.isNull())
        return;
    if (dados.isEmpty() || (formato != "png" && formato != "jpeg")) {
        QBuffer b(&dados);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
        formato = "png";
    }
    m_o += "{\\pict" + QByteArray(formato == "png" ? "\\pngblip" : "\\jpegblip");
    m_o += "\\picw" + QByteArray::number(img.width()) + "\\pich" + QByteArray::number(img.height());
    m_o += "\\picwgoal" + QByteArray::number(qRound(larguraPt * 20)) + "\\pichgoal" +
           QByteArray::number(qRound(alturaPt * 20)) + "\n";
    const QByteArray hex = dados.toHex();
    // Hex is written in lines of 128 digits, which is 64 bytes per line.
    for (int i = 0; i < hex.size(); i += 128) {
        m_o += hex.mid(i, 128);
        m_o += '\n';
    }
    m_o += '}';
}

void Escritor::forma(const Posicionamento &pos, const Borda &borda, const QColor &fundo, const MolduraTexto *m,
                     const QString &imagemNome)
{
    // The rectangle's edges are in twips, with right and bottom computed as left plus width and
    // top plus height.
    const QRect r = pos.rect.toRect();
    m_o += "{\\shp{\\*\\shpinst\\shpleft" + QByteArray::number(r.left()) + "\\shptop" + QByteArray::number(r.top()) +
           "\\shpright" + QByteArray::number(r.left() + r.width()) + "\\shpbottom" +
           QByteArray::number(r.top() + r.height());
    m_o += pos.refH == Posicionamento::RefH::Pagina   ? "\\shpbxpage"
           : pos.refH == Posicionamento::RefH::Coluna ? "\\shpbxcolumn"
                                                      : "\\shpbxmargin";
    m_o += pos.refV == Posicionamento::RefV::Pagina     ? "\\shpbypage"
           : pos.refV == Posicionamento::RefV::Paragrafo ? "\\shpbypara"
                                                         : "\\shpbymargin";
    m_o += "\\shpwr3\\shpz" + QByteArray::number(pos.ordem);
    if (pos.atrasDoTexto)
        m_o += "\\shpfblwtxt1";
    // Writes one {\sp{\sn}{\sv}} group, in the form propForma reads.
    auto prop = [&](const char *n, const QByteArray &v) { m_o += QByteArray("{\\sp{\\sn ") + n + "}{\\sv " + v + "}}"; };
    prop("shapeType", m ? "202" : "75");
    prop("fLine", borda.largura > 0 ? "1" : "0");
    if (borda.largura > 0) {
        // Twips to EMU, the inverse of propForma: 20 twips gives 12700.
        prop("lineWidth", QByteArray::number(qint64(borda.largura) * 635));
        const QColor c = borda.cor.toRgb();
        // Red in the low byte, green in the next and blue in the third.
        prop("lineColor", QByteArray::number(c.red() | (c.green() << 8) | (c.blue() << 16)));
    }
    if (fundo.isValid()) {
        const QColor c = fundo.toRgb();
        prop("fillColor", QByteArray::number(c.red() | (c.green() << 8) | (c.blue() << 16)));
        prop("fFilled", "1");
    } else {
        prop("fFilled", "0");
    }
    if (pos.atrasDoTexto)
        prop("fBehindDocument", "1");
    if (!imagemNome.isEmpty()) {
        m_o += "{\\sp{\\sn pib}{\\sv ";
        const QImage img = m_doc.imagem(imagemNome);
        // The shape's picture is given at 0.75 pt per pixel.
        imagem(imagemNome, img.width() * 0.75, img.height() * 0.75);
        m_o += "}}";
    }
    if (m) {
        m_o += "{\\shptxt ";
        // The frame's text is written as a part, with no anchors of its own.
        parte(m->texto, false);
        m_o += '}';
    }
    m_o += "}}";
}

// Writes the paragraph's format, then, in the body, every frame or picture anchored from its start
// to before its end, then each fragment in a group of its own. A fragment's font and size fall
// back to the document's default font.
void Escritor::bloco(const QTextBlock &b, bool corpo, bool emTabela)
{
    formatoBloco(b.blockFormat(), emTabela);
    if (corpo) {
        // Frames and pictures anchored in this paragraph go at its start.
        auto [ini, fim] = std::pair(m_ancoras.lower_bound(b.position()), m_ancoras.lower_bound(b.position() + b.length()));
        // The anchors come from the body's text, which is why only the body writes them.
        for (auto it = ini; it != fim; ++it) {
            if (it->second.first)
                forma(it->second.first->posicao, it->second.first->borda, it->second.first->fundo, it->second.first, {});
            else
                forma(it->second.second->posicao, it->second.second->borda, {}, nullptr, it->second.second->imagem);
        }
    }
    const QFont base = b.document()->defaultFont();
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const QTextCharFormat cf = f.charFormat();
        QString familia = base.family();
        const QStringList fams = cf.fontFamilies().toStringList();
        if (!fams.isEmpty() && !fams.first().isEmpty())
            familia = fams.first();
        const double tam = cf.hasProperty(QTextFormat::FontPointSize) ? cf.fontPointSize() : base.pointSizeF();
        m_o += "{\\f" + QByteArray::number(fonte(familia)) + "\\fs" + QByteArray::number(qRound(tam * 2));
        // DemiBold and heavier are written as bold.
        if (cf.fontWeight() >= QFont::DemiBold) m_o += "\\b";
        if (cf.fontItalic()) m_o += "\\i";
        if (cf.fontUnderline()) m_o += "\\ul";
        if (cf.fontStrikeOut()) m_o += "\\strike";
        if (cf.verticalAlignment() == QTextCharFormat::AlignSuperScript) m_o += "\\super";
        if (cf.verticalAlignment() == QTextCharFormat::AlignSubScript) m_o += "\\sub";
        if (cf.hasProperty(QTextFormat::ForegroundBrush) && cf.foreground().style() != Qt::NoBrush)
            m_o += "\\cf" + QByteArray::number(cor(cf.foreground().color()));
        if (cf.hasProperty(QTextFormat::BackgroundBrush) && cf.background().style() != Qt::NoBrush)
            m_o += "\\highlight" + QByteArray::number(cor(cf.background().color()));
        m_o += ' ';
        // An image fragment writes its picture once for each of its characters. A width or height
        // not set in the format comes from the image at 0.75 pt per pixel.
        if (cf.isImageFormat()) {
            const QTextImageFormat im = cf.toImageFormat();
            const QImage img = m_doc.imagem(im.name());
            const double w = im.width() > 0 ? im.width() : img.width() * 0.75;
            const double h = im.height() > 0 ? im.height() : img.height() * 0.75;
            for (int k = 0; k < f.length(); ++k)
                imagem(im.name(), w, h);
        } else {
            texto(f.text());
        }
        m_o += '}';
    }
}

// Writes each row's cell definitions and then its cells. A cell spanning columns ends at the edge
// of its last column; rows covered by a vertical merge get \clvmrg and an empty paragraph.
void Escritor::tabela(QTextTable *t, bool corpo)
{
    const QTextTableFormat tf = t->format();
    const bool borda = tf.border() > 0 && tf.borderStyle() != QTextFrameFormat::BorderStyle_None;
    // Column edges: the fixed widths when given, else the text width shared alike.
    const int n = t->columns();
    // Fixed widths in points times 20, percentages of the text width, or else an equal share. For
    // example, a text width of 9000 with three unconstrained columns gives edges 3000, 6000 and
    // 9000.
    std::vector<int> direita(n);
    const QList<QTextLength> larguras = tf.columnWidthConstraints();
    const double larguraTotal = m_doc.pagina.larguraTexto();
    int x = 0;
    for (int c = 0; c < n; ++c) {
        double w = larguraTotal / n;
        if (c < larguras.size() && larguras[c].type() == QTextLength::FixedLength)
            w = larguras[c].rawValue() * 20;
        else if (c < larguras.size() && larguras[c].type() == QTextLength::PercentageLength)
            w = larguraTotal * larguras[c].rawValue() / 100;
        x += qRound(w);
        direita[c] = x;
    }
    for (int r = 0; r < t->rows(); ++r) {
        m_o += "\\trowd\\trgaph40";
        for (int c = 0; c < n;) {
            const QTextTableCell cel = t->cellAt(r, c);
            const int fim = std::min(n - 1, cel.column() + cel.columnSpan() - 1);
            // The first row of a vertical merge gets \clvmgf and the rows under it get \clvmrg.
            if (cel.rowSpan() > 1 || cel.row() != r)
                m_o += cel.row() == r ? "\\clvmgf" : "\\clvmrg";
            if (borda)
                m_o += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
            m_o += "\\cellx" + QByteArray::number(direita[fim]);
            c = fim + 1;
        }
        m_o += '\n';
        for (int c = 0; c < n;) {
            const QTextTableCell cel = t->cellAt(r, c);
            const int fim = std::min(n - 1, cel.column() + cel.columnSpan() - 1);
            // Only the row where the cell starts writes its paragraphs, separated by \par; an
            // empty cell still gets a paragraph format.
            if (cel.row() == r) {
                bool primeiro = true;
                for (auto it = cel.begin(); !it.atEnd(); ++it) {
                    if (QTextBlock b = it.currentBlock(); b.isValid()) {
                        if (!primeiro)
                            m_o += "\\par\n";
                        bloco(b, corpo, true);
                        primeiro = false;
                    }
                }
                if (primeiro)
                    formatoBloco(QTextBlockFormat(), true);
            } else {
                formatoBloco(QTextBlockFormat(), true);
            }
            m_o += "\\cell ";
            c = fim + 1;
        }
        m_o += "\\row\n";
    }
}

// Writes the frame's paragraphs and tables in order, with \par between paragraphs. There is no
// \par after a table, since its rows end with \row. Frames that are not tables are written inline
// with their contents.
void Escritor::moldura(const QTextFrame *frame, bool corpo, bool emTabela)
{
    bool primeiro = true;
    bool depoisTabela = false;
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *f = it.currentFrame()) {
            if (auto *t = qobject_cast<QTextTable *>(f)) {
                if (!primeiro && !depoisTabela)
                    m_o += "\\par\n";
                tabela(t, corpo);
                depoisTabela = true;
                primeiro = false;
            } else {
                moldura(f, corpo, emTabela);
            }
            continue;
        }
        const QTextBlock b = it.currentBlock();
        if (!primeiro && !depoisTabela)
            m_o += "\\par\n";
        depoisTabela = false;
        bloco(b, corpo, emTabela);
        primeiro = false;
    }
}

// Each part is written from its root frame.
void Escritor::parte(QTextDocument *d, bool corpo)
{
    moldura(d->rootFrame(), corpo, false);
}

// Anchors are collected first so that bloco can place them. The default font is registered so that
// it is font 0. Header and body go into m_o, because the font and colour tables are known only
// once they are written.
QByteArray Escritor::escrever()
{
    for (const auto &m : m_doc.molduras())
        m_ancoras.emplace(m.posicao.posicaoAncora, std::pair(&m, nullptr));
    for (const auto &i : m_doc.imagensPosicionadas)
        m_ancoras.emplace(i.posicao.posicaoAncora, std::pair(nullptr, &i));
    fonte(m_doc.corpo()->defaultFont().family());

    const ConfiguracaoPagina &pg = m_doc.pagina;
    m_o += "\\paperw" + QByteArray::number(pg.largura) + "\\paperh" + QByteArray::number(pg.altura);
    m_o += "\\margl" + QByteArray::number(pg.margemEsquerda) + "\\margr" + QByteArray::number(pg.margemDireita);
    m_o += "\\margt" + QByteArray::number(pg.margemTopo) + "\\margb" + QByteArray::number(pg.margemFundo);
    m_o += "\\headery" + QByteArray::number(pg.distanciaCabecalho) + "\\footery" +
           QByteArray::number(pg.distanciaRodape);
    if (pg.paisagem)
        m_o += "\\landscape";
    m_o += "\n\\sectd";
    if (pg.paisagem)
        m_o += "\\lndscpsxn";
    if (m_doc.primeiraPaginaDiferente)
        m_o += "\\titlepg";
    m_o += '\n';
    // Only these four kinds are written, in this order, each as a group.
    static const std::pair<TipoCabecalho, const char *> cabecalhos[] = {
        {TipoCabecalho::Cabecalho, "header"},
        {TipoCabecalho::CabecalhoPrimeira, "headerf"},
        {TipoCabecalho::Rodape, "footer"},
        {TipoCabecalho::RodapePrimeira, "footerf"}};
    for (const auto &[tipo, palavra] : cabecalhos)
        if (QTextDocument *d = m_doc.cabecalho(tipo)) {
            m_o += QByteArray("{\\") + palavra + ' ';
            parte(d, false);
            m_o += "}\n";
        }
    parte(m_doc.corpo(), true);

    QByteArray cab = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (int i = 0; i < m_fontes.size(); ++i) {
        cab += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
        const QString n = m_fontes[i];
        for (QChar ch : n) {
            const int c = Cp1252::codigo(ch.unicode());
            // ASCII other than ';', braces and backslash is written as itself, and other
            // characters as \'xx. A character with code 63 is left out.
            if (ch.unicode() < 0x80 && ch != QLatin1Char(';') && ch != QLatin1Char('\\') && ch != QLatin1Char('{') &&
                ch != QLatin1Char('}'))
                cab += char(ch.unicode());
            else if (c != 63)
                cab += "\\'" + QByteArray::number(c, 16).rightJustified(2, '0');
        }
        cab += ";}";
    }
    // The empty entry before the first ';' is the automatic colour, which is why cor adds 1.
    cab += "}\n{\\colortbl;";
    for (const QColor &c : m_cores)
        cab += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
               QByteArray::number(c.blue()) + ';';
    cab += "}\n";
    return cab + m_o + "}\n";
}

} // namespace

QByteArray Rtf::escrever(const Documento &doc)
{
    return Escritor(doc).escrever();
}
