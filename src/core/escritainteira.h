#pragma once
// Writing a whole file so that its place never holds half of it: a save that fails leaves the
// file that was there before, and no work file behind.

#include <QString>
#include <functional>

// `escrever` writes to the path it is given (a work file beside `caminho`) and returns the empty
// text on success or the reason in Portuguese; only then does the work file replace `caminho`.
// Returns the empty text or the reason.
QString EscreverInteiro(const QString &caminho, const std::function<QString(const QString &)> &escrever);
