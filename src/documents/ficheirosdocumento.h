#pragma once
// Document files: the format of a name, and loading and saving a Documento in every format of
// the word processor. Formats by the editor's codes.

#include <QByteArray>
#include <QString>

class Documento;
class QTextCursor;

namespace FormatoDocumento {
enum Codigo {
    Texto = 1,
    Proprio = 3, // the program's own format (XML), .txw/.txm
    Html = 4,
    Rtf = 5,
    Word97 = 9,
    Xml = 10,
    Css = 11,
    Pdf = 12,
    Docx = 13,
    PdfA = 14,
};
}

struct FormatoFicheiro {
    int codigo = FormatoDocumento::Texto;
    // Where the document starts in a file of the own format: 30 for a name ending in TXM, 2 for
    // TXW, else 0. The word processor keeps it as `LoadOffset` only when the code is 3, so the
    // last TXM/TXW name classified decides it.
    int offset = 0;
    bool operator==(const FormatoFicheiro &) const = default;
};

// The format of `nome` by the upper-cased end of the name, in the editor's order (no dot needed:
// "relatoriodoc" is a Word 97-2003 name). `pdfA` (the editor's PDF-variant setting reads 2)
// turns a PDF name into PDF/A. Only where the name says nothing (it would be plain text, and
// does not end in TXT) is `conteudo`, the file's first bytes when given, looked at.
FormatoFicheiro GetFileFormat(const QString &nome, bool pdfA = false, const QByteArray &conteudo = {});

// What a file's bytes are, whatever its name: RTF, Word (a zip holding word/document.xml),
// Word 97-2003 (a compound file), or 0 when the bytes say nothing sure.
int FormatoPeloConteudo(const QByteArray &conteudo);

// Reads a file into `doc`; false with a Portuguese message in `erro`. `doc` is changed only on
// success (the reader fills a new Documento and swaps it in).
bool carregarDocumento(Documento &doc, const QString &ficheiro, int codigo, int offset, QString *erro);
// Inserts the text of a plain-text or RTF file at the cursor (the body's formatting kept).
bool inserirFicheiro(Documento &doc, QTextCursor &cursor, const QString &ficheiro, int codigo, QString *erro);
// Writes `doc` in the format; the file is written beside and renamed over the target only when
// the write succeeded.
bool gravarDocumento(const Documento &doc, const QString &ficheiro, int codigo, QString *erro);
