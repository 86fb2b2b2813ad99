#pragma once
// The official declaration of death to the civil registry: one page per process (more when its
// heirs run past the foot), read from the process row and its heirs.

#include "cards/folhaficha.h"
#include "cards/impressaofichas.h"

// Draws the declaration as the job under way; the caller ends the job.
void imprimirDeclaracao(PrinterPage &pagina, const QString &nomeFuneraria, const DadosFicha &dados);

// Texts of the page, exposed for the tests.
namespace TextosDeclaracao {
QString dataHoraObito(const QVariant &dobito);
QString conservatoria(const RegistoFicha &p, const QString &campoConserv, const QString &campoN, const QString &campoAno);
}

// The run the list's Imprimir starts in the declaration mode.
ResultadoFicha imprimirDeclaracaoDe(PrinterPage &pagina, const QString &codigo);
