#pragma once
// Our Word (Office Open XML, .docx) reader and writer.
//
// The reader takes what word processors write: the document part, styles flattened into direct
// formatting (document defaults, paragraph and character styles with what they are based on),
// section properties (paper, margins, landscape; the last section's), header and footer parts
// with a distinct first page (w:titlePg), inline and anchored pictures (PNG, JPEG and what else
// Qt decodes; vector pictures are left out), text boxes taken from mc:Choice or from its VML
// fallback and never both, tables with merged cells, paragraph borders and fields by their
// result. The container is read through LeitorZipDocumento with its limits, the XML nesting is
// limited, and a damaged or hostile file gives a message instead of a document.
//
// The writer stores a Documento whole: body, page set-up, headers and footers, text frames (as
// text boxes with their VML fallback, as Word writes them), pictures with their own bytes,
// tables and paragraph borders; what it writes reads back equal.

#include <QByteArray>
#include <QString>

class Documento;

namespace Docx {
// Reads a .docx held in `dados` into `doc` (emptied first); false with a Portuguese message.
bool ler(Documento &doc, const QByteArray &dados, QString *erro = nullptr);
// Writes `doc` as a .docx at `caminho` (the file there is replaced only when the whole file was
// written); false with a Portuguese message.
bool escrever(const Documento &doc, const QString &caminho, QString *erro = nullptr);

// The same package as one XML file, the program's own format (codes 3 and 10): every part in a
// pkg:part element (the flat form Word opens too), pictures in base64.
bool lerXml(Documento &doc, const QByteArray &dados, QString *erro = nullptr);
QByteArray escreverXml(const Documento &doc);
} // namespace Docx
