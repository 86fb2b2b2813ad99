#pragma once
// Windows-1252, the code page of the agency's fixed-layout text files (config.sys, PagPrinter.txt,
// the import files): one byte per character, so widths and offsets stay what the old files hold.
// Every one of the 256 bytes decodes (the five bytes the code page leaves undefined become the
// matching C1 control characters), so any file reads and writes back byte for byte.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace Cp1252 {
// The code of the character in the code page; 63 ("?") when the code page cannot hold it.
int codigo(char32_t caracter);
// One byte per character (a character outside the Basic Multilingual Plane is one "?").
QByteArray codifica(QStringView texto);
QString descodifica(QByteArrayView bytes);
// True when the bytes are valid UTF-8.
bool utf8Valido(QByteArrayView bytes);
// Text another program wrote: UTF-8 (its byte-order mark dropped) when the bytes are valid UTF-8,
// else Windows-1252, so neither is ever read garbled. `eraUtf8` tells which was taken.
QString descodificaTexto(QByteArrayView bytes, bool *eraUtf8 = nullptr);
// Empty when the code page holds every character of `texto`; else the message that refuses to
// write it, naming the field and the first character the file `ficheiro` cannot hold (written as
// "?" it would be lost without a word).
QString recusa(const QString &campo, QStringView texto, const QString &ficheiro);
}
