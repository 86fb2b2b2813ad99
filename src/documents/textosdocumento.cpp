/*
 * Reads the file in the format GetFileFormat detects into a scratch Documento, then copies its
 * pictures as image resources and its body into the target QTextDocument.
 */
#include "documents/textosdocumento.h"

#include "documents/documento.h"
#include "documents/ficheirosdocumento.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

bool TextosDocumento::carregar(QTextDocument &doc, const QString &ficheiro, QString *erro)
{
    Documento lido;
    const FormatoFicheiro f = GetFileFormat(ficheiro);
    if (!carregarDocumento(lido, ficheiro, f.codigo, f.offset, erro))
        return false;
    // Cleared only after the read succeeded, so a failed load leaves `doc` as it was.
    doc.clear();
    for (const QString &n : lido.nomesImagens())
        doc.addResource(QTextDocument::ImageResource, QUrl(n), lido.imagem(n));
    QTextCursor c(&doc);
    c.insertFragment(QTextDocumentFragment(lido.corpo()));
    doc.setModified(false);
    return true;
}
