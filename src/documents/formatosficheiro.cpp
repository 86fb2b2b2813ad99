#include "documents/formatosficheiro.h"

FormatoFicheiro GetFileFormat(const QString &nome, const QByteArray &conteudo, int variantePdf)
{
    const QString n = nome.toUpper();
    const QString fim3 = n.right(3), fim4 = n.right(4);
    // The first end that matches decides, in this order.
    if (fim3 == QLatin1String("TXM"))
        return {CodigoFormato::Proprio, 30};
    if (fim3 == QLatin1String("TXW"))
        return {CodigoFormato::Proprio, 2};
    if (fim3 == QLatin1String("RTF"))
        return {CodigoFormato::Rtf, 0};
    if (fim4 == QLatin1String("HTML") || fim3 == QLatin1String("HTM"))
        return {CodigoFormato::Html, 0};
    if (fim3 == QLatin1String("DOC"))
        return {CodigoFormato::Doc, 0};
    if (fim3 == QLatin1String("XML"))
        return {CodigoFormato::Xml, 0};
    if (fim3 == QLatin1String("CSS"))
        return {CodigoFormato::Css, 0};
    if (fim3 == QLatin1String("PDF"))
        return {variantePdf == kVariantePdfA ? CodigoFormato::PdfA : CodigoFormato::Pdf, 0};
    if (fim4 == QLatin1String("DOCX"))
        return {CodigoFormato::Docx, 0};
    // A text name is plain text whatever it holds; only a name that says nothing is read.
    if (fim3 != QLatin1String("TXT"))
        if (const int c = FormatoPeloConteudo(conteudo))
            return {c, 0};
    return {CodigoFormato::Texto, 0};
}

int FormatoPeloConteudo(const QByteArray &conteudo)
{
    // An RTF file may start with blanks or a byte-order mark before its opening group.
    QByteArray inicio = conteudo.left(64);
    if (inicio.startsWith("\xEF\xBB\xBF"))
        inicio.remove(0, 3);
    if (inicio.trimmed().startsWith("{\\rtf"))
        return CodigoFormato::Rtf;
    if (conteudo.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return CodigoFormato::Doc;
    // A zip whose entries name the Word document part (the names are stored in the clear in
    // each entry's header).
    if (conteudo.startsWith("PK\x03\x04") && conteudo.contains("word/"))
        return CodigoFormato::Docx;
    return 0;
}
