/*
 * Turns a Documento into one comparable string so that two documents can be checked for equality
 * with a single string comparison. descrever lists the page settings, each header kind, each text
 * frame, each positioned picture and finally the body, handing every QTextDocument part to
 * descreverParte. descreverParte walks the root frame's direct children and gives each block, or
 * each table cell, to descreverBloco. descreverBloco prints a paragraph's format and its
 * fragments, with pictures reduced to their size and a short pixel hash from hashImagem.
 * imagemTeste, codificar and montarFixture build the sample content, and montarFixture is the only
 * function here that changes its argument.
 */
#pragma once
// What the document tests compare: a Documento described as text (page, headers, frames,
// pictures, body with tables and formats), and the small document every round trip carries.
#include "documents/documento.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <functional>

namespace descricao {

inline QString hashImagem(const QImage &i)
{
    // Converting to RGB32 first means that equal pixels held in different formats hash the same.
    // Only the first 8 hex digits of the MD5 are kept, which keeps descriptions short.
    const QImage c = i.convertToFormat(QImage::Format_RGB32);
    return QString::fromLatin1(QCryptographicHash::hash(
        QByteArrayView(c.constBits(), c.sizeInBytes()), QCryptographicHash::Md5).toHex().left(8));
}

// Begins with a bracketed paragraph header: horizontal alignment, left margin and the paragraph
// border's style, width and distance. Each fragment follows: pictures as "<img WxH hash>", with
// the image looked up in doc by its format name, and text as "{family size b i:text}".
inline QString descreverBloco(const Documento &doc, const QTextBlock &b)
{
    QString s;
    const QTextBlockFormat bf = b.blockFormat();
    const MolduraParagrafo mp = MolduraParagrafo::de(bf);
    // The alignment is masked to its horizontal bits, so a vertical flag does not change the
    // output. For example, Qt::AlignHCenter prints as 4.
    s += QStringLiteral("[%1 li%2 m%3/%4/%5]").arg(int(bf.alignment() & Qt::AlignHorizontal_Mask))
             .arg(bf.leftMargin()).arg(mp.estilo).arg(mp.largura).arg(mp.distancia);
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const QTextCharFormat cf = f.charFormat();
        if (cf.isImageFormat()) {
            const QTextImageFormat im = cf.toImageFormat();
            s += QStringLiteral("<img %1x%2 %3>").arg(im.width()).arg(im.height()).arg(hashImagem(doc.imagem(im.name())));
            continue;
        }
        // When the character format names no family, value(0, …) falls back to the body's default
        // font family. This is also true inside headers and frames, so an explicit font equal to
        // the body default describes the same as no font.
        const QStringList fams = cf.fontFamilies().toStringList();
        s += QStringLiteral("{%1 %2%3%4:%5}")
                 .arg(fams.value(0, doc.corpo()->defaultFont().family()))
                 .arg(cf.hasProperty(QTextFormat::FontPointSize) ? cf.fontPointSize()
                                                                : doc.corpo()->defaultFont().pointSizeF())
                 .arg(cf.fontWeight() >= QFont::Bold ? QStringLiteral(" b") : QString())
                 .arg(cf.fontItalic() ? QStringLiteral(" i") : QString())
                 .arg(f.text());
    }
    return s;
}

// Each direct block of the part becomes one line. A table prints "TABLE RxC", then one line per
// grid position in row-major order with that cell's span and blocks. Any other child frame is
// skipped by the continue.
inline QString descreverParte(const Documento &doc, QTextDocument *d)
{
    QString s;
    std::function<void(QTextFrame *)> frame = [&](QTextFrame *fr) {
        for (auto it = fr->begin(); !it.atEnd(); ++it) {
            if (QTextFrame *f = it.currentFrame()) {
                if (auto *t = qobject_cast<QTextTable *>(f)) {
                    s += QStringLiteral("TABLE %1x%2\n").arg(t->rows()).arg(t->columns());
                    // cellAt returns the same merged cell for every position it covers, so a cell
                    // spanning two columns is printed twice, once for each position.
                    for (int r = 0; r < t->rows(); ++r)
                        for (int c = 0; c < t->columns(); ++c) {
                            QTextTableCell cel = t->cellAt(r, c);
                            s += QStringLiteral(" cell %1,%2 span %3x%4: ").arg(r).arg(c).arg(cel.rowSpan()).arg(cel.columnSpan());
                            // Only blocks directly inside the cell are described, run together on
                            // one line. A frame nested in the cell gives an invalid current block
                            // and is left out.
                            for (auto ci = cel.begin(); !ci.atEnd(); ++ci)
                                if (ci.currentBlock().isValid())
                                    s += descreverBloco(doc, ci.currentBlock());
                            s += '\n';
                        }
                }
                continue;
            }
            s += descreverBloco(doc, it.currentBlock()) + '\n';
        }
    };
    frame(d->rootFrame());
    return s;
}

inline QString descrever(const Documento &doc)
{
    const ConfiguracaoPagina &p = doc.pagina;
    QString s = QStringLiteral("page %1x%2 %3 m%4,%5,%6,%7 first%8\n")
                    .arg(p.largura).arg(p.altura).arg(p.paisagem).arg(p.margemEsquerda).arg(p.margemDireita)
                    .arg(p.margemTopo).arg(p.margemFundo).arg(doc.primeiraPaginaDiferente);
    // Header kinds are tried in this fixed order, cast from int. A kind that was never created
    // gives no pointer and no section.
    for (int t : {1, 2, 4, 8})
        if (QTextDocument *d = doc.cabecalho(TipoCabecalho(t)))
            s += QStringLiteral("header %1:\n").arg(t) + descreverParte(doc, d);
    // Each frame line holds its number, rectangle, horizontal and vertical reference as integers,
    // stacking order and border width. The frame's own text follows.
    for (const MolduraTexto &m : doc.molduras())
        s += QStringLiteral("frame %1 at %2,%3 %4x%5 ref%6/%7 z%8 border%9:\n")
                 .arg(m.numero).arg(m.posicao.rect.x()).arg(m.posicao.rect.y()).arg(m.posicao.rect.width())
                 .arg(m.posicao.rect.height()).arg(int(m.posicao.refH)).arg(int(m.posicao.refV)).arg(m.posicao.ordem)
                 .arg(m.borda.largura) +
             descreverParte(doc, m.texto);
    for (const ImagemPosicionada &i : doc.imagensPosicionadas)
        s += QStringLiteral("picture at %1,%2 %3x%4 %5\n").arg(i.posicao.rect.x()).arg(i.posicao.rect.y())
                 .arg(i.posicao.rect.width()).arg(i.posicao.rect.height()).arg(hashImagem(doc.imagem(i.imagem)));
    return s + QStringLiteral("body:\n") + descreverParte(doc, doc.corpo());
}

inline QImage imagemTeste(QColor cor)
{
    // A flat colour with a black diagonal that wraps: x % 16 sends x = 20 to row 4. The result is
    // not a single flat colour.
    QImage i(24, 16, QImage::Format_RGB32);
    i.fill(cor);
    for (int x = 0; x < 24; ++x)
        i.setPixelColor(x, x % 16, Qt::black);
    return i;
}

inline QByteArray codificar(const QImage &i, const char *formato)
{
    // Encodes into memory at quality 100. If save fails, the returned array is empty.
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, formato, 100);
    return b;
}

// The small document every round trip carries: fonts, accents, a table, a PNG and a JPEG, a
// landscape page, a first-page header, a text frame and paragraph borders.
inline void montarFixture(Documento &doc)
{
    doc.pagina.setPaisagem(true);
    doc.pagina.margemEsquerda = 1000;
    doc.primeiraPaginaDiferente = true;
    // Only the first-page header and the footer exist, so descrever lists just those two header
    // kinds.
    QTextCursor(doc.criarCabecalho(TipoCabecalho::CabecalhoPrimeira)).insertText(QStringLiteral("Agência Funerária"));
    QTextCursor(doc.criarCabecalho(TipoCabecalho::Rodape)).insertText(QStringLiteral("rodapé"));

    QTextCursor c(doc.corpo());
    QTextCharFormat arial;
    arial.setFontFamilies({QStringLiteral("Arial")});
    arial.setFontPointSize(14);
    arial.setFontWeight(QFont::Bold);
    QTextBlockFormat centro;
    centro.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centro);
    // The format passed to insertText applies to this text only, and the first paragraph keeps the
    // centred block format.
    c.insertText(QStringLiteral("Conceição Ševčík — “aspas”"), arial);
    QTextBlockFormat comMoldura;
    MolduraParagrafo mp;
    mp.estilo = MolduraParagrafo::Esquerda | MolduraParagrafo::Fundo | MolduraParagrafo::Dupla;
    mp.largura = 40;
    mp.distancia = 60;
    mp.guardarEm(comMoldura);
    QTextCharFormat times;
    times.setFontFamilies({QStringLiteral("Times New Roman")});
    times.setFontPointSize(11);
    times.setFontItalic(true);
    // The new block takes comMoldura, so the double left and bottom border belongs to the second
    // paragraph and not the first.
    c.insertBlock(comMoldura);
    c.insertText(QStringLiteral("Parágrafo com moldura {chavetas} e \\barra"), times);
    c.insertBlock(QTextBlockFormat());
    // Sets the cursor's character format for what is inserted at this position next.
    c.setCharFormat(times);
    const QImage png = imagemTeste(Qt::red);
    const QImage jpg = imagemTeste(Qt::blue);
    // The PNG is registered with its source pixels. The JPEG is registered with the image decoded
    // back from its own bytes, so its stored pixels are the lossy ones those bytes hold.
    doc.inserirImagem(c, doc.registarImagem(png, codificar(png, "PNG"), "png"), 36, 24);
    c.insertText(QStringLiteral(" e "), times);
    doc.inserirImagem(c, doc.registarImagem(QImage::fromData(codificar(jpg, "JPEG")), codificar(jpg, "JPEG"), "jpeg"), 18, 12);
    c.insertBlock(QTextBlockFormat());
    QTextTableFormat tf;
    tf.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 100), QTextLength(QTextLength::FixedLength, 200)});
    tf.setBorder(0.5);
    QTextTable *t = c.insertTable(2, 2, tf);
    const char *celulas[] = {"Nome", "Idade", "João", "87"};
    // i / 2 and i % 2 map 0..3 to (0,0), (0,1), (1,0), (1,1): the header row, then the data row.
    for (int i = 0; i < 4; ++i)
        t->cellAt(i / 2, i % 2).firstCursorPosition().insertText(QString::fromUtf8(celulas[i]), times);
    // lastCursorPosition is inside the last cell. NextBlock leaves the table for the block after
    // it, so "Fim" lands in the body, not in a cell.
    c = t->lastCursorPosition();
    c.movePosition(QTextCursor::NextBlock);
    c.insertText(QStringLiteral("Fim"), times);

    Posicionamento pos;
    pos.rect = QRectF(500, 300, 3000, 1200);
    pos.posicaoAncora = 0;
    // ordem is printed as "z2" in the frame's description line.
    pos.ordem = 2;
    MolduraTexto &m = doc.adicionarMoldura(pos);
    m.borda.largura = 15;
    // The frame's text carries the (#Nome#) placeholder alongside ordinary text.
    QTextCursor(m.texto).insertText(QStringLiteral("(#Nome#) no quadro"), times);
}

} // namespace descricao
