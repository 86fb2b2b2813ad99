#pragma once
// The document engine for the text boxes that are no word processor: the condolence book's
// text and the notices' stored texts read their files through the engine's readers.

#include <QString>
#include <optional>

class QTextDocument;

namespace TextosDocumento {
// Reads any document file the word processor reads into a plain QTextDocument (the body, with
// its pictures as the document's resources); false with the reason. `doc` changes only on success.
bool carregar(QTextDocument &doc, const QString &ficheiro, QString *erro);
// The plain text of an RTF file; `eraRtf` false (and nothing read) when the file is not RTF.
std::optional<QString> textoRtf(const QString &ficheiro, QString *erro, bool *eraRtf);
}
