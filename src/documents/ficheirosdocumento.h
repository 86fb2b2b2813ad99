#pragma once
// Document files: the format of a name, and loading and saving a Documento in every format of
// the word processor. Formats by the editor's codes.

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
    int offset = 0; // where the document starts in a file of the own format (30 .txm, 2 .txw)
};

// The format of a file by its name (and by its content when the name says nothing or a .doc is
// really RTF or DOCX). `pdfA` chooses 14 over 12 for ".pdf".
FormatoFicheiro GetFileFormat(const QString &nome, bool pdfA = false);

// Reads a file into `doc`; false with a Portuguese message in `erro`. `doc` is changed only on
// success (the reader fills a new Documento and swaps it in).
bool carregarDocumento(Documento &doc, const QString &ficheiro, int codigo, int offset, QString *erro);
// Inserts the text of a plain-text or RTF file at the cursor (the body's formatting kept).
bool inserirFicheiro(Documento &doc, QTextCursor &cursor, const QString &ficheiro, int codigo, QString *erro);
// Writes `doc` in the format; the file is written beside and renamed over the target only when
// the write succeeded.
bool gravarDocumento(const Documento &doc, const QString &ficheiro, int codigo, QString *erro);
