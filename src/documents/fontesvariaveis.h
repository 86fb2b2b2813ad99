#pragma once
// What a fill of placeholders reads, taken once when the fill starts so that the whole document
// is filled from one moment: the process window's controls as they stand on screen (saved or
// not), the address book's shown entry, the process's client row with its postal designation,
// the picture files, and the clock. Values are kept as the sources give them; the filler turns
// them into text (documents/preenchimento.h).

#include "core/interfacesjanelas.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class Database;
class Relogio;

struct FontesVariaveis {
    QHash<QString, QVariant> processo; // control name -> QString, QDate, QTime or bool
    TotaisConta totais;
    QVariantMap endereco;              // the address book's boxes ("Código", "Nome", ...)
    bool clienteEncontrado = false;
    QVariantMap cliente;               // the `Clientes` row; a Null field is an invalid QVariant
    QString postalCliente;             // `Designação` of the client's postal entry; "" for none
    QString pastaDados;
    QHash<QString, QString> imagens;   // picture family -> file; missing when there is none
    QDateTime agora;

    // Reads the sources. The client is the `Clientes` row whose code is the trimmed text of
    // `CódigoCli`, looked up with the code bound. Throws DbError when the shared database
    // cannot be read.
    static FontesVariaveis recolher(const JanelaProcesso *processo, const JanelaEnderecos *enderecos,
                                    Database *comum, const QString &pastaDados,
                                    const QString &caminhoSimbolo, const QDateTime &agora);
    // The same from the program's windows, shared database, settings and clock.
    static FontesVariaveis doPrograma();
};

// Dates and times as documents write them, in Portuguese whatever the machine's locale.
namespace TextoData {
QString curta(const QDate &d);     // "05-03-2010"
QString longa(const QDate &d);     // "05 de março de 2010"
QString extensa(const QDate &d);   // "sexta-feira, 5 de março de 2010"
QString hora(const QTime &t);      // "09:05"
QString nomeMes(int mes);          // "março"; 1-12
}
