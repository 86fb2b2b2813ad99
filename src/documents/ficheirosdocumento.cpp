#include "documents/ficheirosdocumento.h"

#include "documents/documento.h"
#include "documents/rtf.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

FormatoFicheiro GetFileFormat(const QString &nome, bool pdfA, const QByteArray &conteudo)
{
    const QString n = nome.toUpper();
    const QString fim3 = n.right(3), fim4 = n.right(4);
    // The first end that matches decides, in this order.
    if (fim3 == QLatin1String("TXM"))
        return {FormatoDocumento::Proprio, 30};
    if (fim3 == QLatin1String("TXW"))
        return {FormatoDocumento::Proprio, 2};
    if (fim3 == QLatin1String("RTF"))
        return {FormatoDocumento::Rtf, 0};
    if (fim4 == QLatin1String("HTML") || fim3 == QLatin1String("HTM"))
        return {FormatoDocumento::Html, 0};
    if (fim3 == QLatin1String("DOC"))
        return {FormatoDocumento::Word97, 0};
    if (fim3 == QLatin1String("XML"))
        return {FormatoDocumento::Xml, 0};
    if (fim3 == QLatin1String("CSS"))
        return {FormatoDocumento::Css, 0};
    if (fim3 == QLatin1String("PDF"))
        return {pdfA ? FormatoDocumento::PdfA : FormatoDocumento::Pdf, 0};
    if (fim4 == QLatin1String("DOCX"))
        return {FormatoDocumento::Docx, 0};
    // A text name is plain text whatever it holds; only a name that says nothing is read.
    if (fim3 != QLatin1String("TXT"))
        if (const int c = FormatoPeloConteudo(conteudo))
            return {c, 0};
    return {FormatoDocumento::Texto, 0};
}

int FormatoPeloConteudo(const QByteArray &conteudo)
{
    // An RTF file may start with blanks or a byte-order mark before its opening group.
    QByteArray inicio = conteudo.left(64);
    if (inicio.startsWith("\xEF\xBB\xBF"))
        inicio.remove(0, 3);
    if (inicio.trimmed().startsWith("{\\rtf"))
        return FormatoDocumento::Rtf;
    if (conteudo.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return FormatoDocumento::Word97;
    // A zip whose entries name the Word document part (names are in the clear in the headers).
    if (conteudo.startsWith("PK\x03\x04") && conteudo.contains("word/"))
        return FormatoDocumento::Docx;
    return 0;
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
