#pragma once
// The defaults of a new process (the button `Novo`): what the process record's controls and the
// heir entry boxes start with.

#include "process/fichadefunto.h"

#include <QDate>

// The default exhumation date: today's day and month `prazo` years on; a 29 February that the
// target year lacks becomes 28 February.
QDate DataExumacao(const QDate &hoje, int prazo);

// Puts the defaults of a new process into `ficha`: texts emptied, the service type "FUN", birth
// and death today, the spouse's and requester's birth dates unknown (01-01-1800), "Masculino" and
// "Directo" selected, `DeixaBens` ticked, the masses on 01-01-2000 12:00, the exhumation date by
// DataExumacao, no heirs. The times of death and funeral keep what they held.
void FichaNova(FichaDefunto &ficha, const QDate &hoje, int prazoExumacao);

// The heir entry boxes of a new process.
struct EntradaHerdeiro {
    QString nome;
    QString parentesco = QStringLiteral("Cônjuge");
    QDate nascimento = QDate(1900, 1, 1);
    QString grau;
    QString ano;
    bool menor = false;
    QString tutor;
};
