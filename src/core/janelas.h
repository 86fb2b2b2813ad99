#pragma once
// The working windows that the main window's menus open, by name. Each library registers its
// windows when the program starts (src/app), so the main window opens windows of subsystems
// built after it without depending on them; a name nobody registered says so in a message.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace Janelas {
// Creates the window the first time it is asked for; later asks bring the same window forward.
using Fabrica = std::function<QWidget *()>;

void registar(const QString &nome, Fabrica fabrica);
bool registada(const QString &nome);
// The names registered, in alphabetical order.
QStringList registadas();
// The window, created on first use; nullptr (after the message) when nobody registered it. The
// message names the window by `legenda`, the caption the operator knows it by (its menu entry),
// or by its name when none is given.
QWidget *obter(const QString &nome, const QString &legenda = {});
// The window if it already exists, without creating it.
QWidget *existente(const QString &nome);
// Forgets every window made (for tests and the end of the program).
void esquecerTodas();
// Closes the window: its frame inside the main window when it has one, else the window itself.
void fechar(QWidget *janela);
}
