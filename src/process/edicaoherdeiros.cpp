/*
 * Keeps the heirs' rows and the index of the row taken for change. `tomar` sets that index on a
 * heir's row. `inserir` clears it except when a blank name is refused, as do `remover`, `limpar`,
 * `carregar` and a `tomar` on a blank row. So `inserir` replaces only the row taken since the last
 * such call.
 */
#include "process/edicaoherdeiros.h"

#include "process/formasdefunto.h"

#include <algorithm>

namespace {
bool nomeEmBranco(const QString &nome) { return nome.trimmed().isEmpty(); }
}

void EdicaoHerdeiros::limpar()
{
    m_herdeiros.clear();
    m_alterada = -1;
}

void EdicaoHerdeiros::carregar(const QList<CelulasHerdeiro> &herdeiros)
{
    m_herdeiros = herdeiros;
    m_alterada = -1;
}

// There is always one blank row after the heirs, and never fewer than 21 rows: 5 heirs give 21,
// and 25 heirs give 26.
int EdicaoHerdeiros::linhasGrelha() const { return std::max(quantos() + 1, LinhasEmBranco); }

QString EdicaoHerdeiros::legendaBotao() const
{
    return alterando() ? QStringLiteral("Alterar") : QStringLiteral("&Inserir");
}

EdicaoHerdeiros::Resultado EdicaoHerdeiros::inserir(const CelulasHerdeiro &linha)
{
    if (nomeEmBranco(linha[0]))
        return Resultado::NomeEmBranco;
    // A change replaces the row in place and keeps its position; otherwise the heir goes after the
    // last one.
    if (alterando() && eHerdeiro(m_alterada)) {
        m_herdeiros[m_alterada] = linha;
        m_alterada = -1;
        return Resultado::Alterado;
    }
    m_herdeiros.append(linha);
    m_alterada = -1;
    return Resultado::Inserido;
}

std::optional<CelulasHerdeiro> EdicaoHerdeiros::tomar(int linha)
{
    // Besides returning nothing, a blank row or a heir row with a blank name ends any change in
    // progress.
    if (!eHerdeiro(linha) || nomeEmBranco(m_herdeiros[linha][0])) {
        // A blank row below the heirs is never a row to replace.
        m_alterada = -1;
        return std::nullopt;
    }
    m_alterada = linha;
    return m_herdeiros[linha];
}

bool EdicaoHerdeiros::remover(int linha)
{
    if (!eHerdeiro(linha))
        return false;
    // The rows below move up by one, so a row taken earlier no longer points at the same heir; the
    // change ends.
    m_herdeiros.removeAt(linha);
    m_alterada = -1;
    return true;
}

int EdicaoHerdeiros::menores() const
{
    // Only exactly "S" counts: "s" or "S " do not.
    return int(std::count_if(m_herdeiros.begin(), m_herdeiros.end(),
                             [](const CelulasHerdeiro &l) { return l[2] == u"S"; }));
}

CelulasHerdeiro EdicaoHerdeiros::linhaDe(const QString &nome, const QString &parentesco, bool menor,
                                         const QDate &nascimento, const QString &situacao, const QString &grau,
                                         const QString &ano, const QString &niss, const QString &nif,
                                         const QString &tutor)
{
    // The minor is the third cell, the one `menores` tests.
    return {nome, parentesco, menor ? QStringLiteral("S") : QStringLiteral(" "), TextoData(nascimento),
            situacao, grau, ano, niss, nif, tutor};
}
