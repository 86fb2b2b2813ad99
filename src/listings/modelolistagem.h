#pragma once
// The rows of the listings window's grid: blank rows before a listing, then the listing in its
// order (a rowid per row, or a subtotal row's count), its cells read from the process database
// a window of rows at a time as the grid asks for them, and a few such windows kept.

#include "listings/listagem.h"

#include <QAbstractTableModel>
#include <list>
#include <unordered_map>

class ModeloListagem : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int Colunas = 10;
    static constexpr int LinhasJanela = 100;   // rows read at once
    static constexpr int JanelasGuardadas = 8; // windows kept

    explicit ModeloListagem(QObject *parent = nullptr);

    // The header titles and alignments of the ten columns.
    static QString titulo(int coluna);
    static Qt::Alignment alinhamento(int coluna);

    // No listing: `linhas` blank rows.
    void limpar(int linhas);
    // Rows of the listing appended in order (the first ones replace the blank rows).
    void acrescentar(const std::vector<qint64> &ordem, size_t desde);
    // The listing in a new order (a column sort).
    void reordenar(std::vector<qint64> ordem);
    const std::vector<qint64> &ordem() const { return m_ordem; }
    bool temListagem() const { return !m_ordem.empty(); }
    // The cells of `n` rows from `desde`, read afresh (printouts and exports). Throws DbError.
    std::vector<Listagem::Linha> ler(size_t desde, size_t n) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // Reading a window of cells failed (the engine's error number); the rows show empty.
    void erroLeitura(int numero) const;

private:
    const std::vector<Listagem::Linha> *janela(int linha) const;
    void esquecer();

    std::vector<qint64> m_ordem;
    int m_vazias = 0;
    mutable bool m_repintarPedido = false; // a read put off: rows painted again in a moment
    mutable std::unordered_map<int, std::vector<Listagem::Linha>> m_janelas;
    mutable std::list<int> m_usadas; // most recently used first
};
