#pragma once
// The complete death-participation card of a process: the agency name, the document and process
// numbers, the framed photo, the sections of the process record on a fixed grid of rows, the
// heirs (going on to further pages of the same job) and the block of the client who pays.
// One print job per card.

#include "cards/folhaficha.h"
#include "cards/impressaofichas.h"

#include <QImage>
#include <optional>

// What a card prints, all read before anything is drawn, so a failed read leaves no half page.
struct DadosFichaCompleta {
    DadosFicha ficha;
    QImage foto; // null when the process has none or it cannot be read
    enum class Cliente { Nenhum, Desconhecido, Encontrado } estadoCliente = Cliente::Nenhum;
    QString codigoCliente; // trimmed, as searched
    RegistoFicha cliente;
    QString codigoPostal;  // the lookup entry's text; empty when no entry has the client's number
};

// The process of that code with its heirs, its photo from the program folder and its client.
// None when no process has the code. Throws DbError.
std::optional<DadosFichaCompleta> lerFichaCompleta(Database &bdFuneraria, Database &bdComum, const QString &pastaDados,
                                                   const QString &codigo);

// Draws the card as the job under way (more pages when the heirs run past the foot); the caller
// ends the job.
void imprimirFichaCompleta(PrinterPage &pagina, const QString &nomeFuneraria, const DadosFichaCompleta &dados);

// Texts of the card, exposed for the tests.
namespace TextosFichaCompleta {
QString idade(const QVariant &dobito, const QVariant &dnascimento); // "<n> anos", or empty
QString dataObito(const QVariant &dobito);                         // "Desconhecida" for the unknown date
QString horaObito(const QVariant &dobito);                         // "__:__" at midnight
QString numeroAno(const QVariant &numero, const QVariant &ano);    // "123 /  1931 ", "123 "
QString umaLinha(const QString &texto);                            // line breaks as blanks
}

// The run the list's Imprimir starts in the complete-card mode: the card of one process, from
// the program's open databases and folder.
ResultadoFicha FichaObitoImpresso(PrinterPage &pagina, const QString &codigo);
