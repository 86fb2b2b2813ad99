#include "documents/rtf.h"

#include "documents/documento.h"

#include <QTextCursor>
#include <QTextDocument>

bool Rtf::pareceRtf(const QByteArray &dados)
{
    int i = 0;
    while (i < dados.size() && (dados[i] == ' ' || dados[i] == '\r' || dados[i] == '\n' || dados[i] == '\t'))
        ++i;
    return dados.mid(i, 5) == "{\\rtf";
}

bool Rtf::ler(Documento &doc, const QByteArray &dados, QString *erro)
{
    if (erro)
        *erro = QStringLiteral("O leitor de RTF ainda não está disponível.");
    return false;
}

bool Rtf::inserir(Documento &doc, QTextCursor &cursor, const QByteArray &dados, QString *erro)
{
    return ler(doc, dados, erro);
}

bool Rtf::texto(const QByteArray &dados, QString *texto, QString *erro)
{
    return false;
}

QByteArray Rtf::escrever(const Documento &doc)
{
    return {};
}
