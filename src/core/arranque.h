#pragma once
// The program's start: the program folder, the databases, the login and the main window.

#include <QString>
#include <memory>

class Base;
class QApplication;

// The start-up with `pastaDados` as the program folder: opens the databases, reads the agency's
// settings, shows the login modally and, once an operator has logged in, loads and shows the
// main window, which it returns. Nullptr when the program was ended (no operator, a failure, a
// second copy): the end has then run.
std::unique_ptr<Base> IniciarPrograma(const QString &pastaDados);

// Runs the start-up in the executable's folder and then the window events; returns the
// program's exit code.
int Main(QApplication &app);

// The agency's name and sub-domain, kept in the program folder's agencia.txt (two lines,
// Windows-1252), blank-filled to their widths of 40 and 20 characters.
void LerDadosAgencia();
