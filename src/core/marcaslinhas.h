#pragma once
// The marking of a list's rows shared by the record-card list and the publishing grids: a row is
// marked by "S" in one of its cells, and the list keeps the number of marked rows.

#include <QString>
#include <vector>

namespace MarcasLinhas {

// A click on row `indice` (0-based) marks or unmarks it; anything outside the list does nothing,
// false then. A cell holding only blanks counts as unmarked.
template <typename Linha>
bool alternar(std::vector<Linha> &linhas, int &marcadas, int indice, int coluna)
{
    if (indice < 0 || indice >= int(linhas.size()))
        return false;
    QString &sel = linhas[size_t(indice)].celulas[coluna];
    if (sel.trimmed().isEmpty()) {
        sel = QStringLiteral("S");
        ++marcadas;
    } else {
        sel.clear();
        --marcadas;
    }
    return true;
}

template <typename Linha>
void marcarTodas(std::vector<Linha> &linhas, int &marcadas, int coluna)
{
    for (Linha &l : linhas)
        l.celulas[coluna] = QStringLiteral("S");
    marcadas = int(linhas.size());
}

template <typename Linha>
void limparMarcas(std::vector<Linha> &linhas, int &marcadas, int coluna)
{
    for (Linha &l : linhas)
        l.celulas[coluna].clear();
    marcadas = 0;
}

} // namespace MarcasLinhas
