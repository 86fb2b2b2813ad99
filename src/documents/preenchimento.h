#pragma once
// The filling of a document's placeholders from the process on screen. A document is handed in
// as its text parts (the body, then every text frame), each a QTextDocument; pictures go in
// through the caller's insertion, so the same filler serves the word processor's documents and
// the plain text boxes of the condolence book.
//
// Every occurrence is filled, in the body and in every frame; a placeholder matches without
// regard to letter case; an inserted value is never searched again.

#include "documents/fontesvariaveis.h"
#include "documents/variaveis.h"

#include <QImage>
#include <QList>
#include <functional>

class QTextCursor;
class QTextDocument;

// Puts a picture as one character at the cursor, scaled alike in width and height.
using InserirImagem = std::function<void(QTextCursor &cursor, const QImage &imagem, int percentagem)>;

struct RelatorioPreenchimento {
    int substituidos = 0;   // placeholders replaced (a picture's blank included)
    int imagensEmFalta = 0; // pictures that could not be read: their blank stays, alone
    int erro = 0;           // the number of the failure that stopped the fill; 0 none
};

namespace Preenchimento {
// The text a placeholder becomes (not for pictures). `encontrado` false: a client placeholder
// without the client, which stays as written.
QString valor(const Variavel &v, const FontesVariaveis &f, bool *encontrado = nullptr);

RelatorioPreenchimento preencher(const QList<QTextDocument *> &partes, const FontesVariaveis &fontes,
                                 const InserirImagem &inserir);

// The insertion for a plain QTextDocument: the picture as a document resource.
void inserirImagemSimples(QTextCursor &cursor, const QImage &imagem, int percentagem);
}

// What the word processor's "alteratexto" button, the shortcut panel and the condolence book
// run: takes the sources now, fills the parts and tells the operator of missing pictures
// ("Falta a Foto do Defunto na ficha.", once for each) and of a failure ("Modifica Texto Erro: n").
RelatorioPreenchimento ReplaceVariables(const QList<QTextDocument *> &partes, const InserirImagem &inserir);
// The messages of a report, as above.
void MostrarRelatorio(const RelatorioPreenchimento &r);
