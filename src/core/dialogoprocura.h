#pragma once
// The frame shared by the search dialogs that find a record by a kind and a text: the kind
// selector the dialog brings, the text box "Nome" with "&Procurar" and "&Sair", the two-column
// grid "Listagem" (core/grelhaprocura.h: it holds a window of the rows, read as the operator
// scrolls) and the hint below it. In the grid the space bar picks the current row and a
// letter jumps to the next name that begins with it. Each dialog runs its own search, pick and
// exit through Procurar(), Escolher() and Sair(); Escape and a close by the system go to Sair().

#include "core/grelhaprocura.h"

#include <QDialog>
#include <QString>

class QLayout;
class QLineEdit;
class QPushButton;

class DialogoProcura : public QDialog {
    Q_OBJECT
public:
    ~DialogoProcura() override;

public slots:
    virtual void Procurar() = 0;
    virtual void Escolher() = 0;
    virtual void Sair() = 0;
    void reject() override;

protected:
    // Body rows of the grid below its header; the results push them down.
    static constexpr int LinhasBranco = 6;

    using Brancos = ModeloProcura::Brancos;

    struct Desenho {
        int largura = 0;
        int altura = 0;
        QString nomeDica;  // objectName of the hint label
        Brancos brancos = Brancos::PrimeiraCelula;
    };

    explicit DialogoProcura(QWidget *parent = nullptr);

    // Builds the dialog around the kind selector `seletor` (made by the dialog beforehand, so the
    // focus chain starts with it); `antesDoTexto`, if any, stands left of the text box.
    void montar(const Desenho &desenho, QLayout *seletor, QWidget *antesDoTexto = nullptr);

    // Called when the text box loses the focus, before its colour goes back.
    virtual void textoDeixado() {}

    QLineEdit *texto() const { return m_nome; }
    GrelhaProcura *grelha() const { return m_listagem; }

    // The grid back to its blank rows only.
    void LimpaResultados();
    // The first rows of a search and where the rest come from (see ModeloProcura::mostrar).
    void MostraResultados(std::vector<ModeloProcura::Linha> primeiras, ModeloProcura::Fonte resto);
    // After a search: the focus to the grid, its first row lit and shown.
    void MostraPrimeira();
    // The code of the current row, empty when there is none.
    QString CodigoAtual() const;
    void SaltaLetra(QChar letra);
    void RealcaLinha(int linha);

    bool eventFilter(QObject *obj, QEvent *ev) override;
    void showEvent(QShowEvent *ev) override;

private:
    QLineEdit *m_nome = nullptr;
    QPushButton *m_procurar = nullptr;
    QPushButton *m_sair = nullptr;
    GrelhaProcura *m_listagem = nullptr;
};
