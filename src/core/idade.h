#pragma once
// The one completed-years age of the program (cards, listings, statistics, documents).

#include <QDate>
#include <optional>

// Completed years of someone born on `nascimento` at the date `em`. None when either date is
// unknown (invalid, or 01-01-1800, the date stored for a date not given) or `em` comes before
// the birth: an age is never negative. A birthday on 29 February is reached on 28 February in
// common years, as the civil code counts periods in years.
std::optional<int> IdadeCompleta(const QDate &nascimento, const QDate &em);
