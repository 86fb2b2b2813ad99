#pragma once
// A process row written by hand as the process window stores it: the fields given (dates as
// the stored ISO text), the rest Null.

#include "platform/database.h"

#include <QStringList>
#include <QVariantMap>

inline void EscreveProcesso(Database &bd, const QVariantMap &campos)
{
    QStringList nomes, marcas;
    QVariantList valores;
    for (auto it = campos.begin(); it != campos.end(); ++it) {
        nomes << it.key();
        marcas << QStringLiteral("?");
        valores << FormaBD::paraBD(it.value());
    }
    bd.exec(QStringLiteral("INSERT INTO Defuntos (%1) VALUES (%2)").arg(nomes.join(','), marcas.join(',')), valores);
}
