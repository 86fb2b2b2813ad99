// Times the document engine on a generated 20-page template with tables, pictures and frames:
// opening it, the page count after an edit, printing it to the built-in PDF printer and saving
// it as RTF and as DOCX, and opening the DOCX. Prints one line per figure: name value unit target.

#include "documents/documento.h"
#include "documents/editortexto.h"
#include "documents/ficheirosdocumento.h"
#include "documents/impressaodocumento.h"
#include "documents/paginador.h"
#include "documents/rtf.h"
#include "platform/printerpdfpage.h"

#include "dadosbench.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

using namespace DadosBench;

namespace {

// Encodes a picture of size s in the given format, filled with cor and crossed by white lines
// every 8 pixels (40 lines for a width of 320), so the encoder gets edges rather than one flat
// colour; 85 is the quality handed to the encoder.
QByteArray imagem(QSize s, const char *formato, QColor cor)
{
    QImage img(s, QImage::Format_RGB32);
    img.fill(cor);
    QPainter p(&img);
    p.setPen(Qt::white);
    for (int i = 0; i < s.width(); i += 8)
        p.drawLine(i, 0, s.width() - i, s.height());
    // The painter is ended before the save so every line is on the image when it is encoded.
    p.end();
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, formato, 85);
    return b;
}

// The template: 20 pages, each a title, paragraphs with placeholders, a 6 x 4 table and a
// picture; headers and footers, a first-page header, three text frames.
void gerarModelo(Documento &doc)
{
    // Set before the headers, together with the separate first-page header made next, so page 1
    // and the later pages carry different headers.
    doc.primeiraPaginaDiferente = true;
    QTextCursor(doc.criarCabecalho(TipoCabecalho::CabecalhoPrimeira)).insertText(QStringLiteral("Agência Funerária Exemplo"));
    QTextCursor(doc.criarCabecalho(TipoCabecalho::Cabecalho)).insertText(QStringLiteral("Processo (#Código#)"));
    QTextCursor(doc.criarCabecalho(TipoCabecalho::Rodape)).insertText(QStringLiteral("Rua da Sé, 12 — Viseu"));
    const QByteArray png = imagem({320, 240}, "PNG", Qt::darkBlue);
    const QByteArray jpg = imagem({640, 480}, "JPEG", Qt::darkGreen);
    // Each picture is registered once, with its decoded image and its encoded bytes; the returned
    // name is what inserirImagem uses on every page.
    const QString npng = doc.registarImagem(QImage::fromData(png), png, "png");
    const QString njpg = doc.registarImagem(QImage::fromData(jpg), jpg, "jpeg");
    QTextCursor c(doc.corpo());
    QTextCharFormat titulo;
    titulo.setFontFamilies({QStringLiteral("Arial")});
    titulo.setFontPointSize(16);
    titulo.setFontWeight(QFont::Bold);
    QTextCharFormat normal;
    normal.setFontFamilies({QStringLiteral("Times New Roman")});
    normal.setFontPointSize(12);
    for (int p = 1; p <= 20; ++p) {
        QTextBlockFormat bf;
        // Every title after the first starts a new page, which gives the 20 pages.
        if (p > 1)
            bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        bf.setAlignment(Qt::AlignHCenter);
        // The first title reuses the body's existing first block instead of inserting one, so the
        // document does not open with an empty block.
        if (p > 1)
            c.insertBlock(bf);
        else
            c.setBlockFormat(bf);
        c.insertText(QStringLiteral("Certidão de óbito — folha %1").arg(p), titulo);
        QTextBlockFormat corpo;
        corpo.setAlignment(Qt::AlignJustify);
        for (int i = 0; i < 5; ++i) {
            c.insertBlock(corpo);
            c.insertText(QStringLiteral("Declara-se que (#Nome#), natural de (#Nat_Freguesia#), concelho de "
                                        "(#Nat_Concelho#), faleceu em (#DataObito#) em (#LocalFalecimento#). "
                                        "O funeral realiza-se a (#DataFuneral#) às (#HoraFuneral#)."),
                         normal);
        }
        // A block with default format is inserted before the table, so the table does not follow
        // straight after the justified paragraph.
        c.insertBlock(QTextBlockFormat());
        QTextTableFormat tf;
        tf.setBorder(0.5);
        QTextTable *t = c.insertTable(6, 4, tf);
        for (int r = 0; r < 6; ++r)
            for (int k = 0; k < 4; ++k)
                t->cellAt(r, k).firstCursorPosition().insertText(QStringLiteral("Célula %1.%2").arg(r).arg(k), normal);
        // The cursor leaves the table by going to its last cell and then to the next block, so the
        // picture lands below the table and not inside a cell.
        c = t->lastCursorPosition();
        c.movePosition(QTextCursor::NextBlock);
        // Odd pages get the PNG and even pages the JPEG: p = 1 gives 1 % 2 = 1, so npng.
        doc.inserirImagem(c, p % 2 ? npng : njpg, 160, 120);
        // True for p = 1, 8 and 15, which gives the three frames, each anchored at the cursor just
        // after that page's picture.
        if (p % 7 == 1) {
            Posicionamento pos;
            pos.rect = QRectF(5000, 200, 3000, 1200);
            pos.posicaoAncora = c.position();
            MolduraTexto &m = doc.adicionarMoldura(pos);
            m.borda.largura = 15;
            // The frame text is written through its own document and uses the number the frame got
            // when it was added.
            QTextCursor(m.texto).insertText(QStringLiteral("Quadro %1: (#Nome#)").arg(m.numero), normal);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString rtf = dir.filePath(QStringLiteral("modelo.rtf"));
    {
        Documento modelo;
        gerarModelo(modelo);
        QFile f(rtf);
        if (!f.open(QIODevice::WriteOnly) || f.write(Rtf::escrever(modelo)) < 0)
            return 1;
    }
    // Each figure below runs its step this many times, except printing, which runs 3.
    const int vezes = 7;
    EditorTexto editor;
    QString erro;
    const double abrir = medir(vezes, [&] {
        // A failed load aborts the run, so no time is ever reported for a load that did not
        // happen.
        if (!editor.carregar(rtf, FormatoDocumento::Rtf, 0, false, &erro))
            std::abort();
    });
    const int paginas = editor.numeroPaginas();
    std::fprintf(stderr, "modelo de %d páginas\n", paginas);
    // Each run appends one "x", so the page count is asked for after a real edit; the document
    // keeps those 7 characters for the later steps.
    const double contar = medir(vezes, [&] {
        QTextCursor c(editor.document());
        c.movePosition(QTextCursor::End);
        c.insertText(QStringLiteral("x"));
        if (editor.numeroPaginas() < 20)
            std::abort();
    });
    const double imprimir = medir(3, [&] {
        // A new PDF printer on each run, writing into the same temporary folder.
        PrinterPdfPage pdf(dir.path());
        ImpressaoDocumento::imprimir(pdf, editor.paginador(), 1, editor.numeroPaginas(), 1, std::nullopt);
    });
    const double gravarRtf = medir(vezes, [&] {
        if (!editor.gravar(dir.filePath(QStringLiteral("copia.rtf")), FormatoDocumento::Rtf, &erro))
            std::abort();
    });
    const double gravarDocx = medir(vezes, [&] {
        if (!editor.gravar(dir.filePath(QStringLiteral("copia.docx")), FormatoDocumento::Docx, &erro))
            std::abort();
    });
    // Reads back the DOCX written by the previous step, so it must stay after gravarDocx.
    const double abrirDocx = medir(vezes, [&] {
        if (!editor.carregar(dir.filePath(QStringLiteral("copia.docx")), FormatoDocumento::Docx, 0, false, &erro))
            std::abort();
    });
    // The figures are printed only after all the timings, in an order different from the one they
    // were measured in.
    linha("documento_abrir_rtf", abrir, "ms", "<= 300 ms");
    linha("documento_abrir_docx", abrirDocx, "ms", "<= 300 ms");
    linha("documento_paginas_apos_edicao", contar, "ms", "<= 100 ms");
    linha("documento_imprimir_pdf", imprimir, "ms", "<= 1500 ms");
    linha("documento_gravar_rtf", gravarRtf, "ms", "<= 300 ms");
    linha("documento_gravar_docx", gravarDocx, "ms", "<= 300 ms");
    return 0;
}
