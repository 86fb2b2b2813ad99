/*
 * Derives both mass dates from the funeral by adding calendar days.
 */
#include "process/datasmissa.h"

DatasMissa DatasMissa::doFuneral(const QDate &funeral)
{
    return {funeral.addDays(7), funeral.addDays(30)};
}
