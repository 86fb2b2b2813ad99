#pragma once
// Money: fixed point in ten-thousandths of a euro, so that sums of amounts never drift the way
// doubles do. One formatter ("1.234,56") and one parser for the whole program.

#include <QString>
#include <QStringView>
#include <QVariant>
#include <compare>
#include <optional>

class Dinheiro {
public:
    static constexpr qint64 Escala = 10000; // units per euro

    constexpr Dinheiro() = default;
    static constexpr Dinheiro deDezMilesimos(qint64 v) { return Dinheiro(v); }
    static constexpr Dinheiro deCentimos(qint64 c) { return Dinheiro(c * 100); }
    static constexpr Dinheiro deEuros(qint64 e) { return Dinheiro(e * Escala); }
    // Rounded to the nearest ten-thousandth; none for NaN, infinity or out of range.
    static std::optional<Dinheiro> deDouble(double v);

    // Typed text. Blanks around and a leading "-" or "+" are allowed. The decimal mark may be
    // "," or ".": when both appear, the last one is the decimal mark and the other separates
    // thousands; when only one kind appears once, it is the decimal mark ("1.500" is 1,5 and
    // "0,5" is a half); the same mark repeated separates thousands ("1.500.000"). Thousands
    // groups must have three digits. More than four decimals are rounded (halves away from 0).
    // None for empty or unreadable text or an amount out of range.
    static std::optional<Dinheiro> le(QStringView texto);

    // A value read from the database: INTEGER, REAL or TEXT (the parser above). None for Null
    // or what cannot be read as an amount; callers that show Null as 0 use value_or({}).
    static std::optional<Dinheiro> deVariant(const QVariant &v);

    constexpr qint64 dezMilesimos() const { return m_valor; }
    double emDouble() const { return double(m_valor) / Escala; }
    // Whole cents, halves away from zero (what is shown and written in words).
    qint64 centimos() const;

    // "1.234,56", "-1.234,56", "0,00": two decimals, halves away from zero, thousands by ".".
    QString formata() const;

    constexpr Dinheiro operator-() const { return Dinheiro(-m_valor); }
    constexpr Dinheiro operator+(Dinheiro o) const { return Dinheiro(m_valor + o.m_valor); }
    constexpr Dinheiro operator-(Dinheiro o) const { return Dinheiro(m_valor - o.m_valor); }
    constexpr Dinheiro &operator+=(Dinheiro o) { m_valor += o.m_valor; return *this; }
    constexpr Dinheiro &operator-=(Dinheiro o) { m_valor -= o.m_valor; return *this; }
    constexpr auto operator<=>(const Dinheiro &) const = default;

private:
    constexpr explicit Dinheiro(qint64 v) : m_valor(v) {}
    qint64 m_valor = 0;
};
