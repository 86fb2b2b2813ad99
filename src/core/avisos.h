#pragma once
// Messages that several windows give in the same words.

// A write refused because another workstation holds the rows. Callers let the engine refresh
// first (RefrescaCache), then tell the operator to try again.
void AvisaRegistoBloqueado();

// The answer to a refused write: for the record-lock numbers, and for a row another workstation
// changed since it was read, the engine refreshes and the operator is told to try again (true);
// any other number is left to the caller's own message (false).
bool AvisaSeBloqueado(int numero);
