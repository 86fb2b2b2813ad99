#pragma once
// PagPrinter.txt: the one-line file of the program folder that names the memorial-card printer.

#include <QString>
#include <optional>

namespace PagPrinter {
QString caminhoFicheiro(const QString &pastaDados);

// The first comma-delimited field of the first line, without surrounding blanks; a name
// written between double quotes is read whole. None when the file is missing or unreadable.
std::optional<QString> ler(const QString &pastaDados);

// One line ended by CR LF, in Windows-1252. A name holding a comma is written between double
// quotes so that it reads back whole. The old file stays whole when writing fails; false with
// a message in `erro` then.
// A name the code page cannot hold is refused (nothing written) with the message recusa() gives.
bool gravar(const QString &pastaDados, const QString &impressora, QString *erro = nullptr);
// Empty when the file can hold the name; else the message that names the character.
QString recusa(const QString &pastaDados, const QString &impressora);
}
