#pragma once
// Reads a PDF back through poppler's pdftotext -bbox: the words of each page with their boxes,
// in twips from the page's top-left corner, so tests can check where a printout put its text.

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

struct PalavraPdf {
    QString texto;
    QRectF caixa; // twips
};

struct PaginaPdf {
    QSizeF tamanho; // twips
    std::vector<PalavraPdf> palavras;
    // The words whose text is exactly texto, in reading order.
    std::vector<PalavraPdf> procurar(const QString &texto) const;
    QString textoTodo() const; // words joined by blanks
};

// Empty with erro set when pdftotext is missing or the file cannot be read.
struct LeitorPdf {
    std::vector<PaginaPdf> paginas;
    QString erro;
    static LeitorPdf ler(const QString &ficheiro);
};
