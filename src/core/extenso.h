#pragma once
// Amounts in Portuguese words, in euros and cêntimos, for documents that state an amount in full.

#include "core/dinheiro.h"

#include <QString>

// A whole number from 0 to 999 in words (masculine); the empty text for 0 or out of range.
QString CentenasPorExtenso(int numero);

// The amount rounded to whole cents, with a capital first letter:
// "Mil duzentos e trinta e quatro euros e cinquenta e seis cêntimos", "Mil e cem euros", "Um milhão de euros",
// "Zero". Negative amounts read "Menos ..." and amounts from a thousand million up go on with
// "mil milhões" and "biliões" (long scale, as in Portugal).
QString ValorPorExtenso(Dinheiro valor);
