#pragma once
// Messages that several windows give in the same words.

#include <QString>

// A write refused because another workstation holds the rows. Callers let the engine refresh
// first (RefrescaCache), then tell the operator to try again.
void AvisaRegistoBloqueado();

// The answer to a refused write: for the record-lock numbers, and for a row another workstation
// changed since it was read, the engine refreshes and the operator is told to try again (true);
// any other number is left to the caller's own message (false).
bool AvisaSeBloqueado(int numero);

// A save refused because the record shown was deleted by another workstation meanwhile (3167):
// asks whether to write it again ("O cliente 0005 foi eliminado ..."); true for "Sim".
bool ConfirmaGravarEliminado(const QString &registo, const QString &titulo);
