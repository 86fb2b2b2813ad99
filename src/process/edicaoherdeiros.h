#pragma once
// The heirs of the process on screen as the operator edits them in `ListaHerdeiros`: a list
// without gaps (the first blank row ends it), the row where the next heir goes, the change of a
// row taken from the grid and the count of minors. The window's grid shows these rows followed
// by blank rows; nothing here touches the database.

#include "process/fichadefunto.h"

#include <QList>
#include <QString>

class EdicaoHerdeiros {
public:
    // Blank rows a cleared grid offers; the grid grows by one when every row is taken.
    static constexpr int LinhasEmBranco = 21;

    // The grid cleared: no heirs, "&Inserir" mode (a new process).
    void limpar();
    // The heirs of a process just shown, in order; the mode goes back to "&Inserir".
    void carregar(const QList<CelulasHerdeiro> &herdeiros);

    const QList<CelulasHerdeiro> &herdeiros() const { return m_herdeiros; }
    int quantos() const { return int(m_herdeiros.size()); }
    // `LinhaHerdeiro`: the grid row (1-based, below the header) where the next heir goes.
    int linhaHerdeiro() const { return quantos() + 1; }
    // Rows of the grid below its header: the heirs, then blank rows.
    int linhasGrelha() const;

    // The mode of the button `InserirHerdeiro`: "&Inserir", or "Alterar" with the row taken.
    bool alterando() const { return m_alterada >= 0; }
    int linhaAlterada() const { return m_alterada; } // 0-based; -1 when none
    QString legendaBotao() const;
    void cancelarAlteracao() { m_alterada = -1; }

    enum class Resultado { Inserido, Alterado, NomeEmBranco };
    // The button: adds the heir after the last one, or replaces the row taken. A blank name is
    // refused and changes nothing.
    Resultado inserir(const CelulasHerdeiro &linha);
    // A click on grid row `linha` (0-based): a heir's row is taken for changing and returned;
    // a blank row returns nothing and leaves the mode as it was.
    std::optional<CelulasHerdeiro> tomar(int linha);
    // A double click: removes heir row `linha`. False for a blank row (nothing changes).
    bool remover(int linha);
    // Whether row `linha` holds a heir.
    bool eHerdeiro(int linha) const { return linha >= 0 && linha < quantos(); }

    // `ContaMenores`: rows whose minor cell reads exactly "S".
    int menores() const;

    // The row the entry boxes make: cells as typed, "S" or one blank for the minor, the date
    // as "dd-MM-yyyy".
    static CelulasHerdeiro linhaDe(const QString &nome, const QString &parentesco, bool menor,
                                   const QDate &nascimento, const QString &situacao, const QString &grau,
                                   const QString &ano, const QString &niss, const QString &nif,
                                   const QString &tutor);

private:
    QList<CelulasHerdeiro> m_herdeiros;
    int m_alterada = -1;
};
