#pragma once
// The client window's boxes beyond what the form does for them: the notes' focus colour, the
// amounts typed as they show ("1.234,56") and shown again in the program's one form on leaving, "Normal" back in an emptied client type, the
// code look-up on leaving the code, Ctrl+P in the postal list and a click on the photo. The
// window hands it its boxes and what to run; it owns it and lets it go before its boxes.

#include <QList>
#include <QObject>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

class FiltroCliente : public QObject {
public:
    struct Caixas {
        QLineEdit *codigo;
        QLineEdit *tipoCliente;
        QComboBox *cpostal;
        QPlainTextEdit *observacoes;
        QLabel *imagem;
        QList<QLineEdit *> valores; // the amounts
    };
    struct Accoes {
        std::function<void()> procuraCodigo, procuraPostal, escolheFoto;
    };

    FiltroCliente(Caixas caixas, Accoes accoes);
    // Watches a box (the photo is watched from the start).
    void vigiar(QWidget *caixa);

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    Caixas m_caixas;
    Accoes m_accoes;
};
