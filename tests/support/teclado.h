#pragma once
// Typing into a control as the operator does: its text selected and deleted, then each
// character pressed and released. Qt's key helpers know only ASCII; these texts are Portuguese.

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QTest>
#include <QWidget>

inline void EscreveTexto(QWidget *w, const QString &texto)
{
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    for (const QChar ch : texto) {
        QKeyEvent prime(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QKeyEvent solta(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &prime);
        QApplication::sendEvent(w, &solta);
    }
}
