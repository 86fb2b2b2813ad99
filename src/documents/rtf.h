#pragma once
// Our RTF reader and writer.
//
// The reader takes what word processors write: groups, code pages (\ansicpg, \'hh), \u with its
// fallback (\ucN), destinations and \* (unknown ones skipped), font, colour and style tables,
// tables, PNG and JPEG pictures (a WMF fallback beside them is skipped), headers and footers with
// \titlepg, paper, margins and landscape, text frames (\shp with \shptxt, and \pos frames),
// fields by their result and paragraph borders. Group depth and \bin sizes are limited, so a
// hostile file gives a message and never a crash; a file that only lacks its final braces reads.

#include <QByteArray>
#include <QString>

class Documento;
class QTextCursor;

namespace Rtf {
// Whether the bytes start as RTF ("{\rtf").
bool pareceRtf(const QByteArray &dados);
// Reads into `doc` (emptied first); false with a Portuguese message.
bool ler(Documento &doc, const QByteArray &dados, QString *erro = nullptr);
// Reads only the text and its formatting into the cursor's part (for "Inserir Texto"); pictures
// are registered in `doc`.
bool inserir(Documento &doc, QTextCursor &cursor, const QByteArray &dados, QString *erro = nullptr);
// The plain text of an RTF (what a rich text box gave for a stored notice text).
bool texto(const QByteArray &dados, QString *texto, QString *erro = nullptr);
QByteArray escrever(const Documento &doc);
}
