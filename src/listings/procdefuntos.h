#pragma once
// The deceased search dialog "Defuntos: Procura no Ficheiro". The caller runs it through
// EscolheRegisto (core/programa.h), which clears programa().RegistoEscolhido and runs exec() on a
// new dialog; after a pick the dialog has
// left programa().bd.RsDefuntos on the chosen process and set RegistoEscolhido to 1 (exec()
// returns Accepted); "Sair" sets it to 0. Nothing else is set before exec(): every showing
// starts from the design state, so make one dialog per search.
//
//     if (EscolheRegisto<ProcDefuntos>(this)) ... show programa().bd.RsDefuntos's current row

#include "core/dialogoprocura.h"

#include <memory>

class Database;
class LeituraProcura;
class QButtonGroup;
class QLabel;
class QTimer;

class ProcDefuntos : public DialogoProcura {
    Q_OBJECT
public:
    explicit ProcDefuntos(QWidget *parent = nullptr);
    ~ProcDefuntos() override;

public slots:
    // Runs the search of the kind pressed with the text of "Nome" ("&Procurar").
    void Procurar() override;
    // Picks the current row of the grid (double click or space bar in it).
    void Escolher() override;
    // Leaves without a choice ("&Sair"; Escape and a close by the system do the same).
    void Sair() override;

protected:
    void textoDeixado() override;

private:
    int tipoPremido() const;
    void FalhaNaLeitura(int erro);
    // "Registos": the number of hits, counted a part at a time when the index does not give it.
    void MostraContagem();
    void ContaParte();
    void PararContagem();

    QButtonGroup *m_tipos = nullptr;
    QLabel *m_registos = nullptr;
    QTimer *m_contagem = nullptr;
    std::shared_ptr<LeituraProcura> m_leitura; // the search being counted
    Database *m_bdLeitura = nullptr;
};
