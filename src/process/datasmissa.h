#pragma once
// The 7th-day and month masses follow the funeral date.

#include <QDate>

struct DatasMissa {
    QDate setimoDia; // the funeral + 7 calendar days
    QDate mes;       // the funeral + 30 calendar days
    static DatasMissa doFuneral(const QDate &funeral);
};
