/*
 * Converts to and from the fixed-point amount: doubles, database variants and typed text come in,
 * and whole cents and the "1.234,56" text go out. le first checks the characters, then picks the
 * decimal mark from the counts and positions of ',' and '.', checks the thousands groups, and
 * builds the value from the integer part and four fraction digits, guarding against qint64
 * overflow. centimos rounds the ten-thousandths, and formata groups the euro digits by three.
 */
#include "core/dinheiro.h"

#include <cmath>
#include <limits>

namespace {

constexpr qint64 kMaximo = std::numeric_limits<qint64>::max();

bool eDigito(QChar c) { return c >= u'0' && c <= u'9'; }

// The digits of the integer part, thousands separators already checked; none on overflow.
std::optional<qint64> inteiroDe(QStringView digitos)
{
    qint64 v = 0;
    for (QChar c : digitos) {
        const int d = c.unicode() - u'0';
        // Checked before multiplying: v*10+d would pass kMaximo exactly when v > (kMaximo-d)/10.
        if (v > (kMaximo - d) / 10)
            return std::nullopt;
        v = v * 10 + d;
    }
    return v;
}

// "1.500.000" with "." as separator: first group of one to three digits, then groups of three.
bool gruposValidos(QStringView inteira, QChar separador)
{
    const auto grupos = inteira.split(separador);
    for (qsizetype i = 0; i < grupos.size(); ++i) {
        const auto n = grupos[i].size();
        // "12.345" has groups 12 and 345 and passes; "1234.567" and "1.50" fail.
        if (i == 0 ? (n < 1 || n > 3) : n != 3)
            return false;
    }
    return true;
}

}

std::optional<Dinheiro> Dinheiro::deDouble(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    const double x = v * double(Escala);
    // The limit lies just below 2^63 (about 9.22e18), so llround cannot overflow qint64.
    if (std::fabs(x) >= 9.2e18)
        return std::nullopt;
    // llround rounds halves away from zero.
    return Dinheiro(std::llround(x));
}

std::optional<Dinheiro> Dinheiro::le(QStringView texto)
{
    QStringView t = texto.trimmed();
    bool negativo = false;
    if (!t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) {
        negativo = t.front() == u'-';
        t = t.mid(1);
    }
    qsizetype virgulas = 0, pontos = 0, digitos = 0;
    for (QChar c : t) {
        if (c == u',')
            ++virgulas;
        else if (c == u'.')
            ++pontos;
        else if (eDigito(c))
            ++digitos;
        else
            return std::nullopt;
    }
    // A sign or marks alone, such as "-" or ",", are refused.
    if (digitos == 0)
        return std::nullopt;

    QChar decimal; // null: no decimal mark
    // When both kinds appear, the later one is the decimal mark, so in "1.234,5" it is ','.
    if (virgulas && pontos)
        decimal = t.lastIndexOf(u',') > t.lastIndexOf(u'.') ? u',' : u'.';
    else if (virgulas == 1 || pontos == 1)
        decimal = virgulas ? u',' : u'.';
    // The decimal mark may appear only once: in "1,2.3,4" ',' comes last but appears twice, so the
    // text is refused.
    if (!decimal.isNull() && (decimal == u',' ? virgulas : pontos) != 1)
        return std::nullopt;

    QStringView inteira = t, fraccao;
    if (!decimal.isNull()) {
        const auto p = t.indexOf(decimal);
        inteira = t.left(p);
        fraccao = t.mid(p + 1);
    }
    // The separator is the other mark; with no decimal mark it is ',' when there is no '.'
    // ("1,500,000") and '.' otherwise ("1.500.000").
    const QChar separador = (decimal == u'.' || (decimal.isNull() && pontos == 0)) ? u',' : u'.';
    QString soDigitos;
    if (inteira.contains(separador)) {
        if (!gruposValidos(inteira, separador))
            return std::nullopt;
        // soDigitos keeps the stripped text alive while inteira views it.
        soDigitos = inteira.toString().remove(separador);
        inteira = soDigitos;
    }

    const auto euros = inteiroDe(inteira);
    // The euros must still fit once scaled by Escala.
    if (!euros || *euros > kMaximo / Escala)
        return std::nullopt;
    qint64 partes = 0; // ten-thousandths
    for (int i = 0; i < 4; ++i)
        partes = partes * 10 + (i < fraccao.size() ? fraccao[i].unicode() - u'0' : 0);
    // A fifth digit of 5 or more rounds up and later digits are ignored, so "0,00004999" gives 0.
    if (fraccao.size() > 4 && fraccao[4] >= u'5')
        ++partes;
    const qint64 base = *euros * Escala;
    if (base > kMaximo - partes)
        return std::nullopt;
    const qint64 valor = base + partes;
    // The sign is applied last; the magnitude never exceeds kMaximo, so the negation cannot
    // overflow.
    return Dinheiro(negativo ? -valor : valor);
}

std::optional<Dinheiro> Dinheiro::deVariant(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return deDouble(v.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: {
        const qint64 n = v.toLongLong();
        // Whole euros; the range is symmetric, so the lowest accepted value is -(kMaximo /
        // Escala).
        if (n > kMaximo / Escala || n < -(kMaximo / Escala))
            return std::nullopt;
        return Dinheiro(n * Escala);
    }
    case QMetaType::QString:
        return le(v.toString());
    case QMetaType::QByteArray:
        return le(QString::fromUtf8(v.toByteArray()));
    default:
        return std::nullopt;
    }
}

qint64 Dinheiro::centimos() const
{
    // C++ division truncates toward zero and the remainder keeps the value's sign: 12350 gives 123
    // r 50, so 124; -12350 gives -123 r -50, so -124.
    qint64 q = m_valor / 100;
    const qint64 r = m_valor % 100;
    if (r >= 50)
        ++q;
    else if (r <= -50)
        --q;
    return q;
}

QString Dinheiro::formata() const
{
    const qint64 c = centimos();
    // The magnitude is taken in unsigned arithmetic, and the sign is put back at the end.
    const quint64 absoluto = c < 0 ? quint64(0) - quint64(c) : quint64(c);
    const QString euros = QString::number(absoluto / 100);
    QString texto;
    for (qsizetype i = 0; i < euros.size(); ++i) {
        // A '.' goes before each digit that leaves a multiple of three digits from there to the
        // end: "1234567" becomes "1.234.567".
        if (i > 0 && (euros.size() - i) % 3 == 0)
            texto += u'.';
        texto += euros[i];
    }
    // Cents always have two digits: 5 cents gives ",05".
    texto += u',' + QStringLiteral("%1").arg(absoluto % 100, 2, 10, QLatin1Char('0'));
    return c < 0 ? u'-' + texto : texto;
}
