#pragma once
// The model of a selection grid over its LinhasJanela (the record-card list, the publishing
// grids): the listed rows read a block at a time as the view paints them, then blank rows, odd
// rows shaded as the old grids were, each column with its title and alignment, and the sort
// marker on the column the list was sorted by.

#include "core/linhasjanela.h"

#include <QAbstractTableModel>
#include <QLabel>
#include <vector>

class ModeloLinhas : public QAbstractTableModel {
public:
    struct Coluna {
        QString titulo;
        Qt::Alignment alinhamento;
    };
    // The blank rows: always `brancas` after the list, or only those the list leaves of them.
    enum class Brancas { Depois, AteCompletar };

    ModeloLinhas(const LinhasJanela &lista, std::vector<Coluna> colunas, int brancas, Brancas modo, QObject *pai);

    void setOrdenada(int coluna); // -1: none
    void recarregar();            // a new list
    void linhaMudou(int linha);   // a mark
    void tudoMudou();             // every mark

    int rowCount(const QModelIndex &p = {}) const override;
    int columnCount(const QModelIndex &p = {}) const override;
    QVariant data(const QModelIndex &i, int papel) const override;
    QVariant headerData(int s, Qt::Orientation o, int papel) const override;

private:
    const LinhasJanela &m_lista;
    mutable bool m_repintarPedido = false;
    std::vector<Coluna> m_colunas;
    int m_brancas;
    Brancas m_modo;
    int m_ordenada = -1;
};

class QGroupBox;
class QWidget;

// Asks the views of `modelo` to paint its rows again a moment from now, once however often it is
// asked meanwhile (`pedido` remembers it): for rows that could not be read when painted, the
// database being closed for a save's reopen or inside another statement's long read.
void RepintarDepois(QAbstractItemModel *modelo, bool &pedido);

// The frame "Processados / Seleccionados" beside a grid whose rows are marked: its two bold,
// centred counters "Nclientes" (rows listed) and "Sclientes" (rows marked), both at "0".
QGroupBox *CaixaContadores(QWidget *pai, QLabel *&listadas, QLabel *&marcadas);

// A click on row `linha` of a grid whose rows are marked (the record-card list, the publishing
// grids): the mark turns, the row repaints and `marcadas` shows how many rows are marked.
template <class Grelha>
void MarcaLinha(Grelha &grelha, ModeloLinhas &modelo, QLabel &marcadas, int linha)
{
    if (grelha.alternar(linha)) {
        modelo.linhaMudou(linha);
        marcadas.setText(QString::number(grelha.marcadas()));
    }
}

// The grid's buttons that mark every listed row (`todas`) or none.
template <class Grelha>
void MarcaTodas(Grelha &grelha, ModeloLinhas &modelo, QLabel &marcadas, bool todas)
{
    if (todas)
        grelha.marcarTodas();
    else
        grelha.limparMarcas();
    modelo.tudoMudou();
    marcadas.setText(QString::number(grelha.marcadas()));
}
