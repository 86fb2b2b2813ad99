#pragma once
// Varnomes.txt in the program folder: the names of the 16 free variables of a process, one a
// line (CR LF) in Windows-1252. Names are read back as comma-delimited fields: leading blanks are
// skipped, a comma or the end of a line ends a name, and a name in double quotes runs to its
// closing quote ("" inside stands for one quote). Names are written plainly when that reads
// them back whole, and quoted otherwise, so files of older versions read the same.

#include <QString>
#include <QStringList>

namespace Varnomes {
constexpr int Total = 16;
inline const QString Ficheiro = QStringLiteral("Varnomes.txt");

// The 16 names of the file's text; names missing at its end are empty.
QStringList lerTexto(const QString &texto);
// The line that stores one name (without its CR LF).
QString linha(const QString &nome);

// The 16 names of the file; all empty when there is no file.
QStringList ler(const QString &caminho);
// Writes the 16 names (missing ones empty) in place of the file. False, with the reason in
// `erro`, when it cannot be written; the old file then stays whole.
bool gravar(const QString &caminho, const QStringList &nomes, QString *erro = nullptr);
}
