/*
 * Converts between Unicode text and Windows-1252 bytes. codigo() maps one code point, directly for
 * the Latin-1 ranges and through kAltos for 0x80 to 0x9F. codifica() and descodifica() apply that
 * mapping character by character. descodificaTexto() chooses UTF-8 or the code page for files
 * written elsewhere, and recusa() lets a caller refuse text before writing it instead of losing
 * characters as '?'.
 */
#include "platform/cp1252.h"

#include <QList>
#include <QStringDecoder>
#include <algorithm>
#include <array>

namespace {

// Bytes 0x80 to 0x9F; the undefined ones (0x81, 0x8D, 0x8F, 0x90, 0x9D) keep their own value.
constexpr std::array<char16_t, 32> kAltos = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}

int Cp1252::codigo(char32_t c)
{
    // Below 0x80 and from 0xA0 to 0xFF the code equals the code point. Only the 32 codes between
    // need the table, searched linearly, where a match at index i gives byte 0x80 + i.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < int(kAltos.size()); ++i)
        if (kAltos[i] == c)
            return 0x80 + i;
    return '?';
}

QByteArray Cp1252::codifica(QStringView texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (char32_t c : texto.toUcs4())
        bytes.append(char(codigo(c)));
    return bytes;
}

QString Cp1252::descodifica(QByteArrayView bytes)
{
    QString texto(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = quint8(bytes[i]);
        texto[i] = QChar(b >= 0x80 && b < 0xA0 ? kAltos[b - 0x80] : char16_t(b));
    }
    return texto;
}

QString Cp1252::recusa(const QString &campo, QStringView texto, const QString &ficheiro)
{
    for (char32_t c : texto.toUcs4())
        if (c != U'?' && codigo(c) == '?')
            return QStringLiteral("O campo \"%1\" tem o carácter \"%2\", que o ficheiro \"%3\" não pode guardar.\n"
                                  "Substitua-o e grave de novo; nada foi gravado.")
                .arg(campo, QString::fromUcs4(&c, 1), ficheiro);
    return {};
}

bool Cp1252::utf8Valido(QByteArrayView bytes)
{
    QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)QString(d(bytes));
    return !d.hasError();
}

QString Cp1252::descodificaTexto(QByteArrayView bytes, bool *eraUtf8)
{
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    const QByteArrayView corpo = bom ? bytes.sliced(3) : bytes;
    // ASCII-only bytes without a mark are taken as the code page, which decodes them the same way.
    // With a mark but invalid UTF-8, the whole input, mark included, is decoded as Windows-1252.
    const bool utf8 = utf8Valido(corpo)
                      && (bom || std::any_of(corpo.begin(), corpo.end(), [](char c) { return quint8(c) >= 0x80; }));
    if (eraUtf8)
        *eraUtf8 = utf8;
    return utf8 ? QString::fromUtf8(corpo) : descodifica(bytes);
}
