#pragma once
// The print runs of the record-card list: one print job per marked process, in grid order, the
// blank and unknown codes skipped and reported together at the end; and the hook through which
// the complete card, built beside the declaration, is printed.

#include "cards/grelhafichas.h"

#include <QString>
#include <QStringList>
#include <functional>

class PrinterPage;

// ImpressaSemCliente: printed without its client block, the process's client code matching no client.
enum class ResultadoFicha { Impressa, NaoEncontrada, ImpressaSemCliente };
// Prints the card of one process as the job under way (the run ends the job). Reads what it
// needs before drawing anything, so a failed read leaves no half page. Throws DbError or
// PrinterError.
using ImpressaoFicha = std::function<ResultadoFicha(PrinterPage &pagina, const QString &codigo)>;

struct ResultadoImpressao {
    int impressas = 0;
    QStringList saltados; // the codes not printed: blank or of no process, in grid order
    QStringList semCliente; // the processes printed without their client, whose code matched none
    int erro = 0;         // the number of the failure that stopped the run; 0 when none
    QString textoErro;
};

// Walks the marked process rows (client rows are for the labels) and prints each with `ficha`.
// A failure discards the job of that process (no half card is sent) and stops the run.
ResultadoImpressao imprimirFichas(const GrelhaFichas &grelha, PrinterPage &pagina, const ImpressaoFicha &ficha);

// The messages of a run for the operator, in order ("rotina" names the printout in the error
// message, as "FichaObitoImpressoOficial").
struct MensagemImpressao {
    QString texto;
    QString titulo;
};
std::vector<MensagemImpressao> mensagensImpressao(const ResultadoImpressao &r, const QString &rotina);

// The complete card's printout: FichaObitoImpresso unless another was registered in its place.
namespace FichaCompleta {
void registar(ImpressaoFicha ficha); // empty: back to FichaObitoImpresso
ImpressaoFicha impressao();
}
