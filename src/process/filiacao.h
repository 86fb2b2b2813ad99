#pragma once
// The filiation sentence the "Auto" button appends to the descendants text.

#include <QString>

// `descendentes` trimmed, one blank, the spouse's name, " filho de ", the father, " e de ", the
// mother, each trimmed. Each call appends the sentence again to what it is given.
QString Filiacao(const QString &descendentes, const QString &conjuge, const QString &pai, const QString &mae);
