#pragma once
// The login window: the operator picks a user, types its code and the working date. On success
// it sets the operator context (`NomeOperador`, `PermissõesOperador`, `DataTrabalho`), its tag
// becomes "1" and it hides, staying loaded for the rest of the run; "&Sair" sets the tag to "0"
// and closes it, and the caller then ends the program.
//
//     Acesso a;
//     a.exec();
//     if (!a.entrou()) ... end the program
//
// Its loading reads the user list from the shared databases, which must be open; a failure
// there shows "Erro de iniciação (acesso) Código: " and ends the program.

#include "core/login.h"

#include <QDialog>

class QCalendarWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Acesso : public QDialog {
    Q_OBJECT
public:
    explicit Acesso(QWidget *parent = nullptr);

    bool entrou() const;    // the tag is "1": an operator logged in
    QString versao() const; // the text of LabelVersão, "Versão: 5.30 / B 2011"

    static QString textoVersao(int versaoPrograma); // "Versão: 5.30 / B 2011" for 530

public slots:
    void Continuar(); // "&Continuar"
    void Sair();      // "&Sair"

protected:
    bool eventFilter(QObject *objecto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    void montar();
    void carregar();
    void centrar();
    void definirTag(const char *valor);

    Login m_login;
    QLabel *m_funeraria = nullptr;
    QCalendarWidget *m_data = nullptr;
    QComboBox *m_utilizador = nullptr;
    QLineEdit *m_codigo = nullptr;
    QLabel *m_versao = nullptr;
    QPushButton *m_sair = nullptr;
    QPushButton *m_continuar = nullptr;
};
