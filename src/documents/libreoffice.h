#pragma once
// Word 97-2003 (.doc) files through LibreOffice's headless converter, when it is installed: an
// optional part found at run time, never needed to build or run the program. Without it a .doc
// that is really a binary Word file gets a message naming what to install.

#include <QString>

namespace LibreOffice {
// The converter's program ("soffice" or "libreoffice" on the PATH); empty when not installed.
QString programa();
// What the operator is told when a binary .doc needs the converter and it is missing.
QString mensagemEmFalta();
// Converts `entrada` into a file of `extensao` ("docx", "doc") written in `pastaSaida`, whose
// path is returned; empty with a Portuguese message in `erro` on failure. Waits at most
// `segundos` for the converter.
QString converter(const QString &entrada, const QString &extensao, const QString &pastaSaida, QString *erro,
                  int segundos = 120);
} // namespace LibreOffice
