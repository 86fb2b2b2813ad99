/*
 * Supplies the listings grid's model. m_ordem holds the listing in order: a rowid for each data
 * row, or a negative value whose magnitude goes to Listagem::linhaTotal for a subtotal row. While
 * m_ordem is empty, rowCount shows m_vazias blank rows instead. Data cells are read from the
 * process database LinhasJanela rows at a time through Listagem::celulas. Up to JanelasGuardadas
 * such windows are cached in m_janelas, with m_usadas holding the same keys, most recent first.
 * limpar, acrescentar and reordenar change the order inside reset or insert notifications, and
 * drop the cache so stale cells are read again.
 */
#include "listings/modelolistagem.h"

#include "core/modelolinhas.h"
#include "core/programa.h"
#include "platform/database.h"
#include "platform/dberror.h"

#include <QColor>
#include <array>

namespace {

// Header title and cell alignment of one grid column.
struct Coluna {
    const char *titulo;
    Qt::Alignment alinhamento;
};
// Indexed by column number, so titulo and alinhamento check the range before indexing.
const std::array<Coluna, ModeloListagem::Colunas> ColunasListagem{{
    {"Código", Qt::AlignLeft | Qt::AlignBottom},
    {"Nome", Qt::AlignLeft | Qt::AlignTop},
    {"Localidade", Qt::AlignLeft | Qt::AlignTop},
    {"Data Óbito", Qt::AlignLeft | Qt::AlignBottom},
    {"Idade", Qt::AlignHCenter | Qt::AlignTop},
    {"Local", Qt::AlignLeft | Qt::AlignVCenter},
    {"Cemitério", Qt::AlignLeft | Qt::AlignBottom},
    {"Freguesia", Qt::AlignLeft | Qt::AlignBottom},
    {"Dt.Nascimento", Qt::AlignLeft | Qt::AlignBottom},
    {"Causa de morte", Qt::AlignLeft | Qt::AlignTop},
}};

// Back colour of the subtotal cells (&HFFFF80).
const QColor CorTotal(128, 255, 255);

} // namespace

ModeloListagem::ModeloListagem(QObject *parent) : QAbstractTableModel(parent)
{
}

QString ModeloListagem::titulo(int coluna)
{
    // Outside 0..Colunas-1 (for example -1 or 10) the title is empty.
    return coluna >= 0 && coluna < Colunas ? QString::fromUtf8(ColunasListagem[size_t(coluna)].titulo) : QString();
}

Qt::Alignment ModeloListagem::alinhamento(int coluna)
{
    // An out-of-range column falls back to left alignment.
    return coluna >= 0 && coluna < Colunas ? ColunasListagem[size_t(coluna)].alinhamento : Qt::AlignLeft;
}

void ModeloListagem::esquecer()
{
    // Both are cleared together because janela evicts m_usadas.back() from m_janelas, so the two
    // must hold the same keys.
    m_janelas.clear();
    m_usadas.clear();
}

// A negative count is clamped to 0 blank rows; shrink_to_fit releases the memory of a large
// previous listing.
void ModeloListagem::limpar(int linhas)
{
    beginResetModel();
    m_ordem.clear();
    m_ordem.shrink_to_fit();
    m_vazias = std::max(0, linhas);
    esquecer();
    endResetModel();
}

void ModeloListagem::acrescentar(const std::vector<qint64> &ordem, size_t desde)
{
    // Nothing past `desde` means nothing to add, so no notification is sent.
    if (desde >= ordem.size())
        return;
    // The first rows go through a reset rather than an insert because the row count jumps from
    // m_vazias blank rows to the new rows, which a single insert cannot express.
    if (m_ordem.empty()) {
        beginResetModel();
        m_ordem.assign(ordem.begin() + qsizetype(desde), ordem.end());
        m_vazias = 0;
        esquecer();
        endResetModel();
        return;
    }
    const int primeira = int(m_ordem.size());
    // With 250 rows held and 30 new ones, rows 250..279 are announced as inserted.
    beginInsertRows({}, primeira, primeira + int(ordem.size() - desde) - 1);
    m_ordem.insert(m_ordem.end(), ordem.begin() + qsizetype(desde), ordem.end());
    // A window read before its last rows arrived is read again.
    const int ultima = (primeira - 1) / LinhasJanela;
    if (m_janelas.erase(ultima))
        m_usadas.remove(ultima);
    endInsertRows();
}

// The order arrives by value and is moved in; the cache is dropped because each window index now
// maps to different rowids.
void ModeloListagem::reordenar(std::vector<qint64> ordem)
{
    beginResetModel();
    m_ordem = std::move(ordem);
    esquecer();
    endResetModel();
}

// Bypasses the cache entirely; it throws DbError when the process database is missing or closed.
std::vector<Listagem::Linha> ModeloListagem::ler(size_t desde, size_t n) const
{
    Database *bd = programa().bd.BDFunerária.get();
    if (!bd || !bd->isOpen())
        throw DbError(ErroBD::ObjectoInvalido, QStringLiteral("Base de dados não aberta."));
    return Listagem::celulas(*bd, m_ordem, desde, n);
}

// Row 345 falls in window 3 (rows 300..399); a cache hit moves that key to the front of m_usadas.
const std::vector<Listagem::Linha> *ModeloListagem::janela(int linha) const
{
    const int j = linha / LinhasJanela;
    auto it = m_janelas.find(j);
    if (it != m_janelas.end()) {
        if (m_usadas.front() != j) {
            m_usadas.remove(j);
            m_usadas.push_front(j);
        }
        return &it->second;
    }
    // Between the close and the reopen of the databases (a save's cycle lets the windows
    // paint), or while the connection is inside the listing's own long read (the window
    // answering from it): nothing is read now, and the rows are asked for again a moment later.
    Database *bd = programa().bd.BDFunerária.get();
    if (!bd || !bd->isOpen() || bd->emLeituraLonga()) {
        // const_cast is needed because data() is const; m_repintarPedido is the flag
        // RepintarDepois is given for the repaint it arranges.
        RepintarDepois(const_cast<ModeloListagem *>(this), m_repintarPedido);
        return nullptr;
    }
    std::vector<Listagem::Linha> linhas;
    try {
        linhas = ler(size_t(j) * LinhasJanela, LinhasJanela);
    } catch (const DbError &e) {
        // The failed window is not cached, so a later paint of those rows tries the read again.
        emit erroLeitura(e.numero());
        return nullptr;
    }
    // When eight windows are held, the least recently used one is evicted before the new one is
    // added.
    if (int(m_janelas.size()) >= JanelasGuardadas) {
        m_janelas.erase(m_usadas.back());
        m_usadas.pop_back();
    }
    m_usadas.push_front(j);
    // The pointer into the map stays valid until that window is erased; data() uses it at once.
    return &m_janelas.emplace(j, std::move(linhas)).first->second;
}

int ModeloListagem::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : (m_ordem.empty() ? m_vazias : int(m_ordem.size()));
}

int ModeloListagem::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Colunas;
}

QVariant ModeloListagem::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int c = index.column();
    switch (role) {
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alinhamento(c));
    case Qt::BackgroundRole:
        // Column 0 of a subtotal row keeps the default background. The size check covers blank
        // rows, which exist while m_ordem is empty.
        if (c > 0 && size_t(index.row()) < m_ordem.size() && m_ordem[size_t(index.row())] < 0)
            return CorTotal;
        return {};
    case Qt::DisplayRole: {
        if (m_ordem.empty())
            return QString();
        const qint64 id = m_ordem[size_t(index.row())];
        // Subtotal cells come from Listagem::linhaTotal, with no database read.
        if (id < 0)
            return Listagem::linhaTotal(int(-id)).celulas.at(c);
        const std::vector<Listagem::Linha> *j = janela(index.row());
        if (!j)
            return QString();
        // The last window can hold fewer than 100 rows; a row beyond what was read shows an empty
        // string, and value(c) gives empty for a missing cell.
        const size_t i = size_t(index.row() % LinhasJanela);
        return i < j->size() ? j->at(i).celulas.value(c) : QString();
    }
    default:
        return {};
    }
}

QVariant ModeloListagem::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return titulo(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ModeloListagem::flags(const QModelIndex &index) const
{
    // Cells can be selected but not edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
