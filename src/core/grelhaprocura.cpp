/*
 * Implements the search grid. ModeloProcura keeps the rows read so far and a Fonte for the rest,
 * and adds its blank rows only once that Fonte is exhausted. The view drives the reading through
 * Qt's canFetchMore and fetchMore as the operator scrolls; mostrar replaces everything in one
 * reset, and procura pulls further chunks itself until a row matches. GrelhaProcura is the view
 * set up for single whole-row selection, passing clicks on as row and column signals.
 */
#include "core/grelhaprocura.h"

#include "platform/dberror.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTimer>

ModeloProcura::ModeloProcura(int brancos, Brancos modo, const QString &tituloNome, QObject *pai)
    : QAbstractTableModel(pai), m_brancos(brancos), m_modo(modo), m_tituloNome(tituloNome)
{
}

void ModeloProcura::limpar()
{
    mostrar({}, {});
}

void ModeloProcura::mostrar(std::vector<Linha> primeiras, Fonte resto)
{
    beginResetModel();
    m_preenchida = true;
    m_linhas = std::move(primeiras);
    m_linhas.shrink_to_fit();
    m_resto = std::move(resto);
    endResetModel();
}

void ModeloProcura::setAlinhamentos(Qt::Alignment codigo, Qt::Alignment nome)
{
    m_alinhaCodigo = codigo;
    m_alinhaNome = nome;
}

int ModeloProcura::rowCount(const QModelIndex &pai) const
{
    if (pai.isValid())
        return 0;
    // The blank rows come after the last row, once it is read.
    return int(m_linhas.size()) + (m_resto ? 0 : m_brancos);
}

int ModeloProcura::columnCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : 2;
}

QVariant ModeloProcura::data(const QModelIndex &i, int papel) const
{
    if (!i.isValid())
        return {};
    const size_t linha = size_t(i.row());
    if (linha < m_linhas.size()) {
        if (papel == Qt::DisplayRole)
            return i.column() == 0 ? m_linhas[linha].codigo : m_linhas[linha].nome;
        if (papel == Qt::TextAlignmentRole)
            return int(i.column() == 0 ? m_alinhaCodigo : m_alinhaNome);
        return {};
    }
    // Beyond the read rows only text is given, and a grid never searched shows its blank rows
    // empty.
    if (papel != Qt::DisplayRole || !m_preenchida)
        return {};
    // Todas puts " " in every blank cell; PrimeiraCelula puts it only in the code cell of the
    // first blank row. With 10 rows read, cell (10, 0) gets " " and cell (11, 0) gets nothing.
    const bool branco = m_modo == Brancos::Todas || (linha == m_linhas.size() && i.column() == 0);
    return branco ? QVariant(QStringLiteral(" ")) : QVariant();
}

QVariant ModeloProcura::headerData(int seccao, Qt::Orientation o, int papel) const
{
    if (o != Qt::Horizontal)
        return {};
    if (papel == Qt::DisplayRole)
        return seccao == 0 ? QStringLiteral("Código") : m_tituloNome;
    if (papel == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

bool ModeloProcura::canFetchMore(const QModelIndex &pai) const
{
    return !pai.isValid() && bool(m_resto);
}

void ModeloProcura::fetchMore(const QModelIndex &pai)
{
    if (pai.isValid() || !m_resto)
        return;
    std::vector<Linha> mais;
    int erro = 0;
    try {
        // A DbError ends the reading: the rows already read stay and the blank rows are added
        // after them.
        mais = m_resto(JanelaLinhas);
    } catch (const DbError &e) {
        erro = e.numero();
    }
    // A short answer also ends it: asking 200 and getting 120 gives fim, so 120 rows plus the
    // blank rows are inserted.
    const bool fim = erro != 0 || int(mais.size()) < JanelaLinhas;
    const int novas = int(mais.size()) + (fim ? m_brancos : 0);
    if (novas > 0) {
        const int primeira = int(m_linhas.size());
        beginInsertRows({}, primeira, primeira + novas - 1);
        for (Linha &l : mais)
            m_linhas.push_back(std::move(l));
        if (fim)
            m_resto = nullptr;
        endInsertRows();
    }
    if (fim)
        m_resto = nullptr;
    if (erro && aoFalhar)
        QTimer::singleShot(0, this, [this, erro] {
            if (aoFalhar)
                aoFalhar(erro);
        });
}

int ModeloProcura::procura(int desde, const std::function<bool(const Linha &)> &aceita)
{
    // A negative start counts as 0. Each fetchMore either adds rows or clears the source, so the
    // inner loop always ends.
    for (size_t i = size_t(std::max(desde, 0));; ++i) {
        while (i >= m_linhas.size() && m_resto)
            fetchMore({});
        if (i >= m_linhas.size())
            return -1;
        if (aceita(m_linhas[i]))
            return int(i);
    }
}

GrelhaProcura::GrelhaProcura(QWidget *pai, int brancos, ModeloProcura::Brancos modo, const QString &dica,
                             const QString &tituloNome)
    : QTableView(pai), m_modelo(new ModeloProcura(brancos, modo, tituloNome, this))
{
    setModel(m_modelo);
    setObjectName(QStringLiteral("Listagem"));
    setToolTip(dica);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(17);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    const int larguras[] = {83, 217}; // the old twips / 15
    for (int c = 0; c < 2; ++c)
        setColumnWidth(c, larguras[c]);
    horizontalHeader()->setStretchLastSection(true);
    // Clicks are passed on as row and column numbers for callers working by cell.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) { emit cellClicked(i.row(), i.column()); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &i) { emit cellDoubleClicked(i.row(), i.column()); });
}

void GrelhaProcura::setCurrentCell(int linha, int coluna)
{
    setCurrentIndex(m_modelo->index(linha, coluna));
}

QString GrelhaProcura::texto(int linha, int coluna) const
{
    return m_modelo->index(linha, coluna).data().toString();
}

void CentraNoEcra(QWidget *janela)
{
    // Falls back to the primary screen; with no screen at all the window is left where it is.
    const QScreen *ecra = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
    if (!ecra)
        return;
    const QRect area = ecra->geometry();
    // On a 1920-wide screen starting at 0, an 800-wide window gets x = (1920 − 800) / 2 = 560.
    janela->move(area.left() + (area.width() - janela->width()) / 2, area.top() + (area.height() - janela->height()) / 2);
}
