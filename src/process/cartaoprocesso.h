#pragma once
// The citizen card into the process window: which card item goes into which field for each of
// the five card buttons (0 the deceased, 1 the residence, 2 the photo, 3 the spouse, 4 the
// requester), read whole before anything is shown, so that a card that fails midway leaves the
// process as it was. The card photo passes through a folder of this workstation's own (never a
// shared file of the program folder) and becomes the process's photo files.

#include <QDate>
#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class CitizenCardReader;

// One field to fill: a text for a box, a QDate for a date picker, true for the option button.
struct ValorCartao {
    QString controlo;
    QVariant valor;
};

struct LeituraCartao {
    QList<ValorCartao> valores; // in the order the fields are filled
    QImage foto;                // button 2: the card photo
    bool nomeVazio = false;     // button 0: the card gave no name
    int erro = 0;               // the failure's number (0 none), with its reason
    QString texto;

    bool lida() const { return erro == 0 && !nomeVazio; }
};

namespace CartaoProcesso {

// The number a birth date that is not a date fails with (the old type mismatch).
constexpr int DataInvalida = 13;

// Opens the card, reads the group of button `indice`, closes the card. Never throws: a failure
// of the reader or of a value comes back in `erro`, and then `valores` is empty. An index
// outside 0 to 4 only opens and closes the card.
LeituraCartao ler(CitizenCardReader &leitor, int indice);

// Writes the card photo as the process's photo file and its frameless copy, replacing both.
// Refused (false, with the reason) for a code that names no file, so a photo is never kept
// under an empty code.
bool gravarFoto(const QImage &foto, const QString &codigo, const QString &pastaDados, QString *erro = nullptr);

} // namespace CartaoProcesso
