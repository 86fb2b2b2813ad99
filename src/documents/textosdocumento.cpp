#include "documents/textosdocumento.h"

#include "documents/documento.h"
#include "documents/ficheirosdocumento.h"
#include "documents/rtf.h"

#include <QFile>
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
    doc.clear();
    for (const QString &n : lido.nomesImagens())
        doc.addResource(QTextDocument::ImageResource, QUrl(n), lido.imagem(n));
    QTextCursor c(&doc);
    c.insertFragment(QTextDocumentFragment(lido.corpo()));
    doc.setModified(false);
    return true;
}

std::optional<QString> TextosDocumento::textoRtf(const QString &ficheiro, QString *erro, bool *eraRtf)
{
    if (eraRtf)
        *eraRtf = false;
    QFile f(ficheiro);
    if (!f.open(QIODevice::ReadOnly)) {
        if (erro)
            *erro = QStringLiteral("não pode ser lido");
        return std::nullopt;
    }
    const QByteArray dados = f.readAll();
    if (!Rtf::pareceRtf(dados))
        return std::nullopt;
    if (eraRtf)
        *eraRtf = true;
    QString texto;
    if (!Rtf::texto(dados, &texto, erro))
        return std::nullopt;
    return texto.trimmed();
}
