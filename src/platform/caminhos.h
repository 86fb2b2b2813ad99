#pragma once
// Paths kept in the settings and in the tables were written on Windows ("C:\Agencia\Textos\carta.rtf",
// "\Agencia\simbolos\cruz.bmp", "Textos\carta.rtf") by a file system that ignores letter case.
// These helpers turn such a path into a file of the program folder, and store new paths so that
// every workstation sharing the folder finds them.

#include <QString>
#include <optional>

namespace Caminhos {

// The entry named `nome` (one name, or several joined by "/" or "\") inside `pasta`, each
// component matched without regard to letter case; an exact match is preferred. Only a regular
// file is returned.
std::optional<QString> encontrarFicheiro(const QString &pasta, const QString &nome);

// The file or folder `nome` of the program folder (or any folder) as it is really written there:
// an agency's "CONFIG.SYS" is its "config.sys". When nothing of that name exists, the path of a
// new one under `nome`, so a file is always read and written back under the name it was found with.
QString naPasta(const QString &pasta, const QString &nome);

// A stored path made into an existing file or folder of this machine:
// blanks and NULs around it dropped (settings fields are blank-filled), "\" read as "/",
// the drive letter dropped, components matched without regard to letter case.
// A relative path is taken inside the program folder. An absolute one is taken inside the program
// folder when its leading folders are the program folder's own; otherwise as it stands, and
// failing that, its successively shorter tails inside the program folder
// ("\Agencia\simbolos\cruz.bmp" -> <pastaDados>/simbolos/cruz.bmp).
// Empty when nothing exists.
std::optional<QString> resolverCaminho(const QString &guardado, const QString &pastaDados);

// The form in which a chosen path is stored: relative to the program folder (with "/") when it
// lies inside it, otherwise the absolute path.
QString caminhoParaGuardar(const QString &caminho, const QString &pastaDados);

// The old "path less its drive" rule: "C:\Agencia\x" -> "\Agencia\x". Only a real drive prefix
// ("letter:") is dropped, so a path without one is kept whole.
QString semUnidade(const QString &caminho);

// Backslashes to slashes, blanks/NULs around dropped, drive letter dropped; nothing resolved.
QString normalizar(const QString &guardado);

} // namespace Caminhos
