#include "documents/ficheirosdocumento.h"

#include "documents/documento.h"
#include "documents/rtf.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

FormatoFicheiro GetFileFormat(const QString &nome, bool pdfA)
{
    const QString n = nome.toUpper();
    FormatoFicheiro f;
    if (n.endsWith(QLatin1String("TXM")))
        return {FormatoDocumento::Proprio, 30};
    if (n.endsWith(QLatin1String("TXW")))
        return {FormatoDocumento::Proprio, 2};
    if (n.endsWith(QLatin1String("RTF")))
        f.codigo = FormatoDocumento::Rtf;
    else if (n.endsWith(QLatin1String("HTML")) || n.endsWith(QLatin1String("HTM")))
        f.codigo = FormatoDocumento::Html;
    else if (n.endsWith(QLatin1String("DOCX")))
        f.codigo = FormatoDocumento::Docx;
    else if (n.endsWith(QLatin1String("DOC")))
        f.codigo = FormatoDocumento::Word97;
    else if (n.endsWith(QLatin1String("XML")))
        f.codigo = FormatoDocumento::Xml;
    else if (n.endsWith(QLatin1String("CSS")))
        f.codigo = FormatoDocumento::Css;
    else if (n.endsWith(QLatin1String("PDF")))
        f.codigo = pdfA ? FormatoDocumento::PdfA : FormatoDocumento::Pdf;
    return f;
}

bool carregarDocumento(Documento &doc, const QString &ficheiro, int codigo, int offset, QString *erro)
{
    QFile f(ficheiro);
    if (!f.open(QIODevice::ReadOnly)) {
        if (erro)
            *erro = QStringLiteral("Não foi possível abrir o ficheiro %1.").arg(ficheiro);
        return false;
    }
    const QByteArray dados = f.readAll().mid(offset);
    Documento novo;
    if (Rtf::pareceRtf(dados)) {
        if (!Rtf::ler(novo, dados, erro))
            return false;
    } else if (codigo == FormatoDocumento::Html) {
        novo.corpo()->setHtml(QString::fromUtf8(dados));
    } else {
        novo.corpo()->setPlainText(QString::fromUtf8(dados));
    }
    doc.trocarCom(novo);
    return true;
}

bool inserirFicheiro(Documento &doc, QTextCursor &cursor, const QString &ficheiro, int codigo, QString *erro)
{
    QFile f(ficheiro);
    if (!f.open(QIODevice::ReadOnly)) {
        if (erro)
            *erro = QStringLiteral("Não foi possível abrir o ficheiro %1.").arg(ficheiro);
        return false;
    }
    const QByteArray dados = f.readAll();
    if (Rtf::pareceRtf(dados))
        return Rtf::inserir(doc, cursor, dados, erro);
    cursor.insertText(QString::fromUtf8(dados));
    return true;
}

bool gravarDocumento(const Documento &doc, const QString &ficheiro, int codigo, QString *erro)
{
    QByteArray dados;
    switch (codigo) {
    case FormatoDocumento::Rtf:
        dados = Rtf::escrever(doc);
        break;
    case FormatoDocumento::Html:
        dados = doc.corpo()->toHtml().toUtf8();
        break;
    default:
        dados = doc.corpo()->toPlainText().toUtf8();
        break;
    }
    QSaveFile f(ficheiro);
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size() || !f.commit()) {
        if (erro)
            *erro = QStringLiteral("Não foi possível gravar o ficheiro %1.").arg(ficheiro);
        return false;
    }
    return true;
}
