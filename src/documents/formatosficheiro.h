#pragma once
// Which format a document file is in, from the end of its name: the word processor hands the
// code found to the editor's load and save. The codes and the extensions that select them are
// fixed, since templates and stored documents are named by them.

#include <QByteArray>
#include <QString>

namespace CodigoFormato {
constexpr int Texto = 1;    // plain text
constexpr int Proprio = 3;  // the editor's own format (.txm, .txw): our XML
constexpr int Html = 4;
constexpr int Rtf = 5;
constexpr int Doc = 9;      // Word 97-2003
constexpr int Xml = 10;     // our XML
constexpr int Css = 11;
constexpr int Pdf = 12;
constexpr int Docx = 13;    // Word (Office Open XML)
constexpr int PdfA = 14;
} // namespace CodigoFormato

struct FormatoFicheiro {
    int codigo = CodigoFormato::Texto;
    // Where the document starts in a file of the editor's own format: 30 for a name ending in
    // TXM, 2 for TXW, else 0. The word processor keeps it as `LoadOffset` only when the code is
    // the editor's own (3), so that the last TXM/TXW name classified decides it.
    int deslocamento = 0;
    bool operator==(const FormatoFicheiro &) const = default;
};

// The editor's PDF-variant setting that asks for PDF/A.
constexpr int kVariantePdfA = 2;

// The format of `nome` by the upper-cased end of the name (no dot needed: "relatoriodoc" is a
// Word 97-2003 name). Only where the name says nothing (it would be plain text) is `conteudo`,
// the file's first bytes when given, looked at: an RTF, Word or Word 97-2003 file is taken for
// what it is. `variantePdf` is the editor's PDF-variant setting: 2 turns a PDF name into PDF/A.
FormatoFicheiro GetFileFormat(const QString &nome, const QByteArray &conteudo = {}, int variantePdf = 0);

// What a file's bytes are, whatever its name: RTF, Word (a zip holding word/document.xml),
// Word 97-2003 (a compound file), or 0 when the bytes say nothing sure.
int FormatoPeloConteudo(const QByteArray &conteudo);
