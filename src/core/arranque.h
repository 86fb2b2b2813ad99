#pragma once
// The program's start: the program folder, the databases, the login and the main window.

class QApplication;

// Runs the start-up steps and then the window events; returns the program's exit code.
int Main(QApplication &app);

// The agency's name and sub-domain, kept in the program folder's agencia.txt (two lines,
// Windows-1252), blank-filled to their widths of 40 and 20 characters.
void LerDadosAgencia();
