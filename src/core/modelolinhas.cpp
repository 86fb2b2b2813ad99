/*
 * Implements the grid model over a LinhasJanela it holds by reference, so that list must outlive
 * the model, and recarregar must follow each new list. The row count joins listed rows and blank
 * rows according to the Brancas mode. Cell text is read from the list as views paint; a DbError
 * leaves the cell empty and schedules a single repaint. Also builds the counters frame shown
 * beside marked grids.
 */
#include "core/modelolinhas.h"

#include <QGroupBox>
#include <QHBoxLayout>

#include "platform/dberror.h"

#include <QColor>
#include <QTimer>

ModeloLinhas::ModeloLinhas(const LinhasJanela &lista, std::vector<Coluna> colunas, int brancas, Brancas modo,
                           QObject *pai)
    : QAbstractTableModel(pai), m_lista(lista), m_colunas(std::move(colunas)), m_brancas(brancas), m_modo(modo)
{
}

void ModeloLinhas::setOrdenada(int coluna)
{
    m_ordenada = coluna;
    // Signals every column so the old column drops its marker as the new one gains it.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void ModeloLinhas::recarregar()
{
    // The list has already been replaced; the empty reset makes views query the row count and the
    // cells again.
    beginResetModel();
    endResetModel();
}

void RepintarDepois(QAbstractItemModel *modelo, bool &pedido)
{
    if (pedido)
        return;
    pedido = true;
    // The flag is cleared before emitting so that a read failing again during this repaint can
    // schedule another. The timer is tied to modelo, so it does not fire after the model is gone.
    QTimer::singleShot(100, modelo, [modelo, &pedido] {
        pedido = false;
        const int linhas = modelo->rowCount(), colunas = modelo->columnCount();
        // Skips an empty model, where index(-1, ...) would be invalid.
        if (linhas > 0 && colunas > 0)
            emit modelo->dataChanged(modelo->index(0, 0), modelo->index(linhas - 1, colunas - 1), {Qt::DisplayRole});
    });
}

void ModeloLinhas::linhaMudou(int linha)
{
    emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
}

void ModeloLinhas::tudoMudou()
{
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int ModeloLinhas::rowCount(const QModelIndex &p) const
{
    if (p.isValid())
        return 0;
    // With 5 listed rows and 20 blanks, Depois gives 25 rows and AteCompletar gives 20; with 30
    // listed rows, AteCompletar gives 30.
    return m_modo == Brancas::Depois ? m_lista.linhas() + m_brancas : std::max(m_lista.linhas(), m_brancas);
}

int ModeloLinhas::columnCount(const QModelIndex &p) const
{
    return p.isValid() ? 0 : int(m_colunas.size());
}

QVariant ModeloLinhas::data(const QModelIndex &i, int papel) const
{
    switch (papel) {
    case Qt::DisplayRole:
        // Rows past the list are the blank ones.
        if (i.row() >= m_lista.linhas())
            return QString();
        try {
            return m_lista.celulas(i.row()).value(i.column());
        } catch (const DbError &) {
            // The database closed for a save's reopen, or inside another read: nothing to show
            // now, the rows painted again in a moment.
            RepintarDepois(const_cast<ModeloLinhas *>(this), m_repintarPedido);
            return QString();
        }
    case Qt::BackgroundRole:
        // Rows 1, 3, 5... under the header, blank ones included.
        return i.row() % 2 == 0 ? QVariant(QColor(192, 255, 192)) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_colunas[size_t(i.column())].alinhamento);
    default:
        return {};
    }
}

QVariant ModeloLinhas::headerData(int s, Qt::Orientation o, int papel) const
{
    if (o != Qt::Horizontal || papel != Qt::DisplayRole || s < 0 || s >= columnCount())
        return {};
    const QString &t = m_colunas[size_t(s)].titulo;
    return s == m_ordenada ? t + QStringLiteral(" ▼") : t;
}

QGroupBox *CaixaContadores(QWidget *pai, QLabel *&listadas, QLabel *&marcadas)
{
    auto *caixa = new QGroupBox(QStringLiteral("Processados / Seleccionados"), pai);
    auto *l = new QHBoxLayout(caixa);
    // Pointers to the caller's two pointers let one loop create both labels and store them in the
    // caller's variables.
    for (QLabel **c : {&listadas, &marcadas}) {
        *c = new QLabel(QStringLiteral("0"), caixa);
        (*c)->setAlignment(Qt::AlignCenter);
        QFont f = (*c)->font();
        f.setBold(true);
        (*c)->setFont(f);
        l->addWidget(*c);
    }
    listadas->setObjectName(QStringLiteral("Nclientes"));
    marcadas->setObjectName(QStringLiteral("Sclientes"));
    return caixa;
}
