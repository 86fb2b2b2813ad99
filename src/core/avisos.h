#pragma once
// Messages that several windows give in the same words.

// A write refused because another workstation holds the rows. Callers let the engine refresh
// first (RefrescaCache), then tell the operator to try again.
void AvisaRegistoBloqueado();
