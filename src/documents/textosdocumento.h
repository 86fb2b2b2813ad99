#pragma once
// The document engine for the text boxes that are no word processor: the condolence book's
// text reads its file through the engine's readers.

#include <QString>

class QTextDocument;

namespace TextosDocumento {
// Reads any document file the word processor reads into a plain QTextDocument (the body, with
// its pictures as the document's resources); false with the reason. `doc` changes only on success.
bool carregar(QTextDocument &doc, const QString &ficheiro, QString *erro);
}
