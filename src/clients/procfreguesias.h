#pragma once
// The modal search dialog "Procura - Freguesias": the address-book entries of one kind whose name
// contains a text, for a look-up that matched several. The caller runs
// EscolheRegisto<ProcFreguesias>(texto, tipo, this) (core/programa.h): the flag cleared, the
// dialog made with the typed text and the kind it searched (parishes unless told) and run; on a pick the dialog leaves programa().bd.RsEndereços
// on the chosen entry (the kind's entries in code order, found by kind and code together) and
// sets RegistoEscolhido to 1; "Sair" leaves it 0.
//
// Controls by objectName: "Label1", "Nome", "Procurar", "Sair", "Listagem" (columns "Código",
// "Freguesia" or "Nome", "C. Postal"), "Label2".

#include <QDialog>

class QLineEdit;
class QTableWidget;

class ProcFreguesias : public QDialog {
    Q_OBJECT
public:
    // The search runs at once with `texto`.
    explicit ProcFreguesias(const QString &texto, int tipo = 2, QWidget *parent = nullptr);
    ~ProcFreguesias() override;

    int tipo() const { return m_tipo; }
    // "Procurar": the kind's entries whose name contains the text of `Nome`, by name.
    void Procurar();
    // A double click or the space key on the current row.
    void Escolher();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void saltaLetra(QChar letra);
    void realcaLinha(int linha);

    int m_tipo;
    QLineEdit *m_nome = nullptr;
    QTableWidget *m_listagem = nullptr;
};
