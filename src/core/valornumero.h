#pragma once
// The number a text begins with, as the stored "number" form and the postal entries read it:
// blanks (spaces, tabs, line feeds) anywhere are skipped; an optional sign, digits with at most
// one decimal point and an optional exponent (E or D) are read up to the first other character;
// "&H" and "&O" read hexadecimal and octal digits. A text that begins with no number gives 0
// ("19 50" -> 1950, "1950a" -> 1950, "1º Ano" -> 1). A number too large for a double gives 0
// and sets *excede.

#include <QStringView>

double ValorNumero(QStringView texto, bool *excede = nullptr);
