#pragma once
// The result grid of the search dialogs (processes, clients): two columns, code and name, whole
// rows chosen one at a time, no editing. It holds a window of the rows: the first ones when the
// search is made, more as the operator scrolls down to them, so memory and time follow what is
// shown and not the number of hits. Below the last row stand the dialog's blank rows.

#include "core/leituraprocura.h"

#include <QAbstractTableModel>
#include <QString>
#include <QTableView>
#include <functional>
#include <vector>

class ModeloProcura : public QAbstractTableModel {
    Q_OBJECT
public:
    // How the blank rows are left: one blank in their first code cell, or a blank in every cell.
    enum class Brancos { PrimeiraCelula, Todas };
    using Linha = LeituraProcura::Linha;
    // The next rows, up to n, fewer at the end. Throws DbError.
    using Fonte = std::function<std::vector<Linha>(int n)>;

    ModeloProcura(int brancos, Brancos modo, const QString &tituloNome, QObject *pai);

    // No rows, only the blank ones.
    void limpar();
    // The first rows of a search, and where the others come from (none: these are all).
    void mostrar(std::vector<Linha> primeiras, Fonte resto);
    // Called (after the event) when reading more rows failed, with the error's number; the rows
    // read stay and the blank rows follow them.
    std::function<void(int)> aoFalhar;
    void setAlinhamentos(Qt::Alignment codigo, Qt::Alignment nome);

    int linhasLidas() const { return int(m_linhas.size()); }
    bool completo() const { return !m_resto; }
    // Reads rows until `aceita` takes one, from `desde` on; its row, or -1.
    int procura(int desde, const std::function<bool(const Linha &)> &aceita);

    // The rows a search shows first (a few screens of the dialog), and the rows read each time
    // the operator goes past them.
    static constexpr int JanelaInicial = 50;
    static constexpr int JanelaLinhas = 200;

    int rowCount(const QModelIndex &pai = {}) const override;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &i, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int seccao, Qt::Orientation o, int papel = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &pai) const override;
    void fetchMore(const QModelIndex &pai) override;

private:
    int m_brancos;
    Brancos m_modo;
    QString m_tituloNome;
    bool m_preenchida = false; // a grid never searched has empty blank rows
    std::vector<Linha> m_linhas;
    Fonte m_resto;
    Qt::Alignment m_alinhaCodigo = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::Alignment m_alinhaNome = Qt::AlignLeft | Qt::AlignVCenter;
};

class GrelhaProcura : public QTableView {
    Q_OBJECT
public:
    // The grid "Listagem" with `brancos` blank rows and the headers "Código" and `tituloNome`.
    GrelhaProcura(QWidget *pai, int brancos, ModeloProcura::Brancos modo, const QString &dica,
                  const QString &tituloNome = QStringLiteral("Nome"));

    ModeloProcura *modelo() const { return m_modelo; }
    int rowCount() const { return m_modelo->rowCount(); }
    int columnCount() const { return m_modelo->columnCount(); }
    int currentRow() const { return currentIndex().row(); }
    int currentColumn() const { return currentIndex().column(); }
    void setCurrentCell(int linha, int coluna);
    // The text of a cell; empty when it holds none.
    QString texto(int linha, int coluna) const;

signals:
    void cellClicked(int linha, int coluna);
    void cellDoubleClicked(int linha, int coluna);

private:
    ModeloProcura *m_modelo;
};

// Centres a window on its screen, as the search dialogs do when they show.
void CentraNoEcra(QWidget *janela);
