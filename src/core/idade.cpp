/*
 * Counts the completed years between two dates; 01-01-1800 and invalid dates count as unknown.
 */
#include "core/idade.h"

#include <algorithm>

namespace {

bool conhecida(const QDate &d)
{
    return d.isValid() && d != QDate(1800, 1, 1);
}

}

std::optional<int> IdadeCompleta(const QDate &nascimento, const QDate &em)
{
    if (!conhecida(nascimento) || !conhecida(em) || em < nascimento)
        return std::nullopt;
    int anos = em.year() - nascimento.year();
    // Born 29-02-2000, at 28-02-2001: dia = min(29, 28) = 28, the date is not before 28-02-2001,
    // so one year.
    const int dia = std::min(nascimento.day(), QDate(em.year(), nascimento.month(), 1).daysInMonth());
    if (em < QDate(em.year(), nascimento.month(), dia))
        --anos;
    return anos;
}
