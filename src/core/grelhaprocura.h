#pragma once
// The result grid and the placing shared by the search dialogs (processes, clients, parishes):
// two columns, code and name, whole rows chosen one at a time, no editing.

#include <QString>

class QTableWidget;
class QWidget;

// The grid "Listagem" with `linhas` blank rows and the headers "Código" and `tituloNome`.
QTableWidget *CriaGrelhaProcura(QWidget *pai, int linhas, const QString &dica,
                                const QString &tituloNome = QStringLiteral("Nome"));

// Centres a window on its screen, as the search dialogs do when they show.
void CentraNoEcra(QWidget *janela);
