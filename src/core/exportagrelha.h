#pragma once
// Hands a list grid to the operator's office programs so that a listing can be edited, saved or
// printed there: a new spreadsheet (.xlsx) here, or a table in a new text document (.docx or
// .odt, documents/exportaword.h, where the program's one Word writer lives).
// Each export is a new file in the program folder's "exportações" (the system's temporary folder
// when there is no program folder), opened at once with the desktop's default program for it;
// the program keeps no link to it afterwards.

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <vector>

class QTableWidget;

// A grid read as a rectangle of texts, each cell as the text it shows; row 0 holds the titles.
class TabelaTextos {
public:
    TabelaTextos() = default;
    TabelaTextos(std::initializer_list<QStringList> linhas);
    explicit TabelaTextos(std::vector<QStringList> linhas);

    // What the grid shows: its column titles as row 0 when the column header is shown and has
    // titles of its own, then every row of the table (hidden ones too); likewise the row titles
    // as column 0 when the row header is shown and has titles. A cell without an item is "".
    static TabelaTextos deGrelha(const QTableWidget *grelha);

    void acrescentar(const QStringList &linha);
    int linhas() const { return static_cast<int>(m_linhas.size()); }
    int colunas() const; // the longest row's; shorter rows read "" beyond their end
    QString texto(int linha, int coluna) const; // "" outside the rectangle
    bool vazia() const { return linhas() == 0 || colunas() == 0; }

private:
    std::vector<QStringList> m_linhas;
};

namespace ExportaGrelha {

// The file writers. Each returns the empty text when the file was written, else the reason in
// Portuguese; a failed write leaves nothing at `caminho`.
//
// Worksheet "Folha1": cell (r, c) goes to row r + 1, column c + 1. A text the spreadsheet would
// take for a number or a date becomes one that still shows the same text ("12", "1.234,56",
// "-0,5", "05-03-2024" with a year from 1900 on); anything else, a code with leading zeros
// ("007") among them, stays the exact text. Every column holding some text gets the width that
// shows its longest text in full.
QString escreverXlsx(const TabelaTextos &tabela, const QString &caminho);

// The width (the spreadsheet's character units) of a column that shows these texts in full, as
// the spreadsheet's own fitting would give for its default font; 0 when every text is empty.
double larguraColuna(const QStringList &textos);

// <PastaDados>/exportações, or the system's temporary folder when no program folder is set.
QString pasta();
// A new file in `pasta`: "<nome> yyyy-MM-dd HH.mm.ss.<extensao>" at the program clock's time,
// with " (2)", " (3)", ... when that name is taken.
QString novoCaminho(const QString &pasta, const QString &nome, const QString &extensao);

// Writes the grid with `escrever` into a new file of `pasta` named after `nome` and hands it to
// the desktop; as ExportaExcel below. `destino` completes "Não foi possível exportar a grelha
// para ..." ("a folha de cálculo", "o documento").
QString exportar(const TabelaTextos &tabela, const QString &nome, const QString &extensao, const QString &destino,
                 const std::function<QString(const TabelaTextos &, const QString &)> &escrever);

} // namespace ExportaGrelha

// The grid to a new spreadsheet, then opened. Returns the file written, or "" when none was
// (the operator has been told why through dialogs()). `nome` names the file ("Exportação" when
// empty). A file that was written but could not be opened is kept and named in the message.
QString ExportaExcel(const QTableWidget *grelha, const QString &nome = {});
QString ExportaExcel(const TabelaTextos &tabela, const QString &nome = {});
