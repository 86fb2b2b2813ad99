/*
 * Builds the filiation sentence from the trimmed descendants text and the spouse, father and
 * mother names.
 */
#include "process/filiacao.h"

QString Filiacao(const QString &descendentes, const QString &conjuge, const QString &pai, const QString &mae)
{
    return descendentes.trimmed() + QLatin1Char(' ') + conjuge.trimmed() + QStringLiteral(" filho de ") + pai.trimmed()
           + QStringLiteral(" e de ") + mae.trimmed();
}
