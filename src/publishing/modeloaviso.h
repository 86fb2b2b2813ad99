#pragma once
// The notice templates and the block of one process. A template ("talvte1b.ovl",
// "talvte2b.ovl") holds one block of HTML read as delimited items: spaces before an item are
// skipped; an item that begins with a double quote runs to the next double quote (commas inside
// belong to it; what follows the closing quote up to the next comma or line end is dropped); any
// other item runs to the next comma or line end, without its trailing spaces; an empty line is
// one empty item. The block writers copy the items and put the process's data in place of a
// fixed set of them. Every stored text goes into the page escaped for HTML, picture addresses
// percent-encoded.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

struct ItensModelo {
    QStringList itens;
    QStringList avisos; // what the reader had to guess ("aspas por fechar na linha 12")
};

// At most `maximo` items of the template's text (0: all of it).
ItensModelo LerItensModelo(const QString &texto, int maximo = 0);

// "&", "<", ">" and '"' as entities; line breaks kept.
QString EscapaHtml(const QString &texto);
// The picture's file name as an address: every byte but letters, digits and "-._~" as %XX, then
// escaped for HTML.
QString EnderecoImagem(const QString &ficheiro);
// The text in Windows-1252 with every character the code page cannot hold as "&#N;", so a name
// with any letter or emoji reaches the page intact. Line breaks become CR LF.
QByteArray CodificaPagina(const QString &html);

// The fields of the process a block reads, by name (as the database gives them).
using CampoProcesso = std::function<QVariant(const char *campo)>;

struct DadosBloco {
    CampoProcesso campo;
    QString oracao;           // the plain text of the notice's prayer or mass text
    QString foto;             // the picture's file name in the web folder ("D12.jpg")
};

// The 67 lines of an obituary block / the 63 of a mass block, from the template's items (which
// must hold at least that many).
QStringList GeraBlocoNecrologia(const QStringList &itens, const DadosBloco &d);
QStringList GeraBlocoMissas(const QStringList &itens, const DadosBloco &d);
