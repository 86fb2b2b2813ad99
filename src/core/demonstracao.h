#pragma once
// What a demonstration program folder holds besides its databases, so that a newcomer sees every
// window at work: sensible settings in config.sys, the names of the free variables, and photos of
// a few processes and clients (portraits drawn here, not pictures of anybody). Files that already
// exist are left as they are.

#include <QString>

namespace Demonstracao {
// Writes the files into the program folder, whose databases already hold the demo rows. False
// with the reason in `erro` when a file cannot be written.
bool escreverFicheiros(const QString &pastaPrograma, QString *erro);
}
