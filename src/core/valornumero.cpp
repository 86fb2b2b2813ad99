/*
 * Implements ValorNumero: blanks are stripped first, then the text goes either to the prefixed
 * reader for "&H" and "&O" or through a decimal scanner. The decimal scanner copies the sign,
 * digits, one point and a complete exponent into an ASCII string for std::from_chars. Overflow is
 * reported through *excede, while underflow quietly gives 0.
 */
#include "core/valornumero.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

bool digito(char16_t c) { return c >= u'0' && c <= u'9'; }

int valorDigito(char16_t c, int base)
{
    int v = -1;
    if (c >= u'0' && c <= u'9')
        v = c - u'0';
    else if (c >= u'a' && c <= u'f')
        v = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        v = c - u'A' + 10;
    // Digits at or above the base count as non-digits, so '8' in an octal text ends the number:
    // "&O178" reads octal 17, which is 15.
    return v < base ? v : -1;
}

// "&H1F", "&O17": the digits of the base up to the first other character.
double valorPrefixado(const std::u16string &s, size_t i, bool *excede)
{
    // A lone "&", or "&" followed by any letter other than H or O, gives 0 without setting
    // *excede.
    if (i >= s.size())
        return 0;
    int base = 0;
    if (s[i] == u'H' || s[i] == u'h')
        base = 16;
    else if (s[i] == u'O' || s[i] == u'o')
        base = 8;
    else
        return 0;
    double v = 0;
    for (++i; i < s.size(); ++i) {
        const int d = valorDigito(s[i], base);
        if (d < 0)
            break;
        v = v * base + d;
    }
    if (!std::isfinite(v)) {
        if (excede)
            *excede = true;
        return 0;
    }
    return v;
}

} // namespace

double ValorNumero(QStringView texto, bool *excede)
{
    if (excede)
        *excede = false;
    // Blanks anywhere do not count, as if never typed.
    std::u16string s;
    s.reserve(size_t(texto.size()));
    for (QChar c : texto)
        if (c != u' ' && c != u'\t' && c != u'\n')
            s.push_back(c.unicode());

    size_t i = 0;
    if (i < s.size() && s[i] == u'&')
        return valorPrefixado(s, i + 1, excede);

    std::string numero;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
        if (s[i] == u'-')
            numero.push_back('-');
        ++i;
    }
    bool algumDigito = false;
    bool ponto = false;
    for (; i < s.size(); ++i) {
        if (digito(s[i])) {
            numero.push_back(char(s[i]));
            algumDigito = true;
        } else if (s[i] == u'.' && !ponto) {
            numero.push_back('.');
            ponto = true;
        } else {
            break;
        }
    }
    // A sign or point with no digit, such as "-", "." or "-.", gives 0.
    if (!algumDigito)
        return 0;
    // The exponent counts only when a digit follows its letter (and sign).
    if (i < s.size() && (s[i] == u'E' || s[i] == u'e' || s[i] == u'D' || s[i] == u'd')) {
        // With no digit after the letter, as in "12E" or "12E+", the letter and sign are left out
        // and 12 is read.
        size_t j = i + 1;
        std::string expoente = "e";
        if (j < s.size() && (s[j] == u'-' || s[j] == u'+'))
            expoente.push_back(char(s[j++]));
        if (j < s.size() && digito(s[j])) {
            while (j < s.size() && digito(s[j]))
                expoente.push_back(char(s[j++]));
            numero += expoente;
        }
    }
    // from_chars does not take a leading '+', and reads '.' whatever the locale.
    double v = 0;
    const auto r = std::from_chars(numero.data(), numero.data() + numero.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // Too small rounds to 0; too large is refused.
        const bool grande = numero.find("e-") == std::string::npos;
        if (grande && excede)
            *excede = true;
        return 0;
    }
    if (r.ec != std::errc() || !std::isfinite(v))
        return 0;
    return v == 0 ? 0.0 : v; // no "-0"
}
