#pragma once
// The about box: a borderless box centred on the screen with the agency's name; a click anywhere
// on it closes it. It is not modal.

#include <QWidget>

class QLabel;

class Acerca : public QWidget {
    Q_OBJECT
public:
    explicit Acerca(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QLabel *m_label1;
};
