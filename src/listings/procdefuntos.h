#pragma once
// The deceased search dialog "Defuntos: Procura no Ficheiro". The caller sets
// programa().RegistoEscolhido = 0 and runs exec() on a new dialog; after a pick the dialog has
// left programa().bd.RsDefuntos on the chosen process and set RegistoEscolhido to 1 (exec()
// returns Accepted); "Sair" sets it to 0. Nothing else is set before exec(): every showing
// starts from the design state, so make one dialog per search.
//
//     programa().RegistoEscolhido = 0;
//     ProcDefuntos procura(this);
//     procura.exec();
//     if (programa().RegistoEscolhido == 1) ... show programa().bd.RsDefuntos's current row

#include <QDialog>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class ProcDefuntos : public QDialog {
    Q_OBJECT
public:
    explicit ProcDefuntos(QWidget *parent = nullptr);
    ~ProcDefuntos() override;

public slots:
    // Runs the search of the kind pressed with the text of "Nome" ("&Procurar").
    void Procurar();
    // Picks the current row of the grid (double click or space bar in it).
    void Escolher();
    // Leaves without a choice ("&Sair"; Escape and a close by the system do the same).
    void Sair();
    void reject() override;

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;
    void showEvent(QShowEvent *ev) override;

private:
    void montar();
    void LimpaResultados();
    void SaltaLetra(QChar letra);
    void RealcaLinha(int linha);
    int tipoPremido() const;

    QButtonGroup *m_tipos = nullptr;
    QLabel *m_registos = nullptr;
    QLineEdit *m_nome = nullptr;
    QPushButton *m_procurar = nullptr;
    QPushButton *m_sair = nullptr;
    QTableWidget *m_listagem = nullptr;
};
