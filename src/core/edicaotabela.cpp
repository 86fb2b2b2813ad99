/*
 * Keeps an in-memory edit of the lookup-table rows of one Tipo (m_tipo) and writes it back in one
 * transaction. Each entry carries a mark: the row's Item when unchanged, its negative when the
 * text was changed, 0 when new. Removed saved rows wait in m_eliminacoes. m_lidos remembers the
 * text as loaded for each Item, so gravar refuses to overwrite or delete a row another workstation
 * changed since. After a successful save the entries take their row numbers and the edit counts as
 * saved.
 */
#include "core/edicaotabela.h"

#include "platform/database.h"
#include "platform/recordset.h"

#include <QSet>
#include <vector>

namespace {
const QString CampoTipo = QStringLiteral("Tipo");
const QString CampoItem = QStringLiteral("Item");
const QString CampoDesignacao = QStringLiteral("Designação");

// A row the window shows with one text and another workstation has changed since: the save
// stops before writing over it.
void conferirTexto(const Recordset &cursor, const QString &lido)
{
    // Compared exactly, case included, against the text as loaded.
    if (cursor.text(CampoDesignacao) != lido)
        throw DbError(ErroBD::AlteradoPorOutro, QStringLiteral("A linha foi alterada noutro posto."));
}
}

QString ListaEditavel::nome(int lista)
{
    // Numbers outside 1 to 5 give an empty name.
    switch (lista) {
    case 1: return QStringLiteral("Causas de Morte");
    case 2: return QStringLiteral("Locais de Cerimónia");
    case 3: return QStringLiteral("Locais de Falecimento");
    case 4: return QStringLiteral("Profissões");
    case 5: return QStringLiteral("Cemitérios");
    default: return {};
    }
}

void EdicaoTabela::carregar(const QList<ItemTabela> &itens)
{
    m_entradas.clear();
    m_lidos.clear();
    for (const ItemTabela &i : itens) {
        m_entradas.append({i.designacao, i.item});
        // The text as read, keyed by Item, for the conflict check in gravar.
        m_lidos.insert(i.item, i.designacao);
    }
    m_eliminacoes.clear();
    m_porGravar = false;
}

void EdicaoTabela::carregar(Recordset &cursor)
{
    QList<ItemTabela> itens;
    const Criterio doTipo = Criterio::igual(CampoTipo, m_tipo);
    // Walks every row of this Tipo with the cursor's find.
    for (bool achou = cursor.findFirst(doTipo); achou; achou = cursor.findNext(doTipo))
        itens.append({cursor.text(CampoDesignacao), cursor.value(CampoItem).toLongLong()});
    carregar(itens);
}

int EdicaoTabela::procura(const QString &texto, int excepto) const
{
    int achado = -1;
    for (int i = 0; i < m_entradas.size(); ++i)
        if (i != excepto && QString::compare(m_entradas[i].texto, texto, Qt::CaseInsensitive) == 0)
            achado = i;
    return achado;
}

EdicaoTabela::Escolha EdicaoTabela::adicionar(const QString &texto)
{
    // A duplicate is not added; the caller gets the index of the existing entry so it can select
    // it.
    if (const int igual = procura(texto); igual >= 0)
        return {false, igual};
    m_entradas.append({texto, 0});
    m_porGravar = true;
    return {true, int(m_entradas.size()) - 1};
}

EdicaoTabela::Escolha EdicaoTabela::alterar(int indice, const QString &texto)
{
    if (indice < 0 || indice >= m_entradas.size())
        return {false, -1};
    if (const int igual = procura(texto, indice); igual >= 0)
        return {false, igual};
    // The renamed entry moves to the end with a negative mark: 7 or -7 both give -7, and a new
    // entry's 0 stays 0, so it is still inserted.
    const qint64 marca = m_entradas.takeAt(indice).marca;
    m_entradas.append({texto, -qAbs(marca)});
    m_porGravar = true;
    return {true, int(m_entradas.size()) - 1};
}

int EdicaoTabela::eliminar(int indice)
{
    // An invalid index removes nothing and returns the last index, or -1 when the list is empty.
    if (indice < 0 || indice >= m_entradas.size())
        return m_entradas.isEmpty() ? -1 : int(m_entradas.size()) - 1;
    const EntradaTabela e = m_entradas.takeAt(indice);
    if (e.marca != 0) // an entry never saved leaves no trace
        m_eliminacoes.append({e.texto, qAbs(e.marca)});
    m_porGravar = true;
    if (m_entradas.isEmpty())
        return -1;
    // The index to select next: the same position, or the new last one when the last entry went.
    return qMin(indice, int(m_entradas.size()) - 1);
}

EdicaoTabela::Gravacao EdicaoTabela::gravar(Database &bd, Recordset &cursor)
{
    Gravacao g;
    // The mark of each entry after the save, by entry index; new rows get theirs here.
    std::vector<qint64> novasMarcas(size_t(m_entradas.size()));
    QSet<int> semLinha; // changed entries whose row is gone
    try {
        // Deletions and writes share one transaction, committed only after all of them succeed.
        Transaction t(bd);
        for (const EliminacaoPendente &e : std::as_const(m_eliminacoes)) {
            // A row that is already gone counts as absent and does not stop the save.
            if (!cursor.findFirst(Criterio::igual(CampoItem, e.item))) {
                ++g.ausentes;
                continue;
            }
            // Falls back to the entry's own text when its Item was not among those loaded.
            conferirTexto(cursor, m_lidos.value(e.item, e.texto));
            cursor.remove();
            ++g.eliminadas;
        }
        for (int i = 0; i < m_entradas.size(); ++i) {
            const EntradaTabela &e = m_entradas[i];
            novasMarcas[size_t(i)] = e.marca;
            if (e.marca < 0) {
                if (!cursor.findFirst(Criterio::igual(CampoItem, -e.marca))) {
                    ++g.ausentes;
                    // The entry whose row vanished is counted and dropped from the list after the
                    // save.
                    semLinha.insert(i);
                    continue;
                }
                // A conflict throws DbError, which ends the whole save before the commit.
                conferirTexto(cursor, m_lidos.value(-e.marca));
                cursor.edit();
                cursor.setValue(CampoDesignacao, e.texto);
                cursor.update();
                // Back to the positive Item, marking the entry as saved.
                novasMarcas[size_t(i)] = -e.marca;
                ++g.alteradas;
            } else if (e.marca == 0) {
                cursor.addNew();
                cursor.setValue(CampoTipo, m_tipo);
                cursor.setValue(CampoDesignacao, e.texto);
                cursor.update();
                // The new row's mark comes from lastModified, so later changes find it by Item.
                novasMarcas[size_t(i)] = cursor.lastModified();
                ++g.adicionadas;
            }
        }
        t.commit();
    } catch (...) {
        // A half-made edit or insert is cancelled before the exception goes on to the caller.
        if (cursor.isOpen() && cursor.editing())
            cursor.cancelUpdate();
        throw;
    }

    // The state is rebuilt only after the commit, so a failed save keeps every pending change for
    // another try.
    QList<EntradaTabela> gravadas;
    m_lidos.clear();
    for (int i = 0; i < m_entradas.size(); ++i)
        if (!semLinha.contains(i)) {
            gravadas.append({m_entradas[i].texto, novasMarcas[size_t(i)]});
            m_lidos.insert(novasMarcas[size_t(i)], m_entradas[i].texto);
        }
    m_entradas = gravadas;
    m_eliminacoes.clear();
    m_porGravar = false;
    return g;
}
