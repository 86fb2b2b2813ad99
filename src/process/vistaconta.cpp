/*
 * Fills the client-account tab. `refrescar` clears the grid and totals, then `mostrar` reads the
 * movements of the code in `CódigoCli` through ContaCliente, using the two filter boxes. It fills
 * one row per movement, with an optional tick picture in column 6, and writes the totals as text
 * that `totais()` later parses back. Controls are looked up by name through the Controlo function
 * on every use, so the class keeps no widget pointers. `mostrar` inserts rows rather than
 * replacing them, so without `limpar` first the old rows would stay below the new ones.
 */
#include "process/vistaconta.h"

#include "core/dinheiro.h"
#include "core/programa.h"
#include "platform/dialogs.h"
#include "process/contacliente.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTableWidget>

namespace {
const QString CodigoCli = QStringLiteral("CódigoCli");
const QString Lista = QStringLiteral("ListaCcliente");
}

VistaConta::VistaConta(JanelaProcesso &processo, Controlo controlo)
    : m_processo(processo), m_controlo(std::move(controlo))
{
    // Ticking either filter redraws only when a client code is entered; with none the grid is left
    // as it is.
    for (const QString &caixa : {QStringLiteral("VerDeb"), QStringLiteral("VerCre")})
        connect(c<QAbstractButton>(caixa), &QAbstractButton::clicked, this, [this] {
            if (!m_processo.valor(CodigoCli).trimmed().isEmpty())
                refrescar();
        });
}

template <typename T> T *VistaConta::c(const QString &nome) const
{
    // Each lookup goes through the window's function and is then cast, so a control of another
    // type comes back null.
    return qobject_cast<T *>(m_controlo(nome));
}

void VistaConta::limpar()
{
    auto *lista = c<QTableWidget>(Lista);
    lista->clearContents();
    // The movements that `mostrar` inserts go above these blank rows, so the grid shows the
    // movements followed by 17 empty rows.
    lista->setRowCount(17);
    for (const char16_t *n : {u"TotaisD", u"TotaisC", u"Saldo"})
        c<QLabel>(QString::fromUtf16(n))->setText(QStringLiteral("0.00"));
}

void VistaConta::refrescar()
{
    limpar();
    // The account is shown only to operators with the right to see it, whatever asks for it.
    if (!m_processo.valor(CodigoCli).trimmed().isEmpty() && programa().podeVerContaCliente())
        mostrar();
}

void VistaConta::mostrar()
{
    // The right is checked here too, so a direct call to `mostrar` is refused like one through
    // `refrescar`.
    if (!programa().podeVerContaCliente())
        return;
    Programa &p = programa();
    FiltroConta filtro;
    filtro.verDebitos = c<QAbstractButton>(QStringLiteral("VerDeb"))->isChecked();
    filtro.verCreditos = c<QAbstractButton>(QStringLiteral("VerCre"))->isChecked();
    ContaCliente conta;
    int erro = 0;
    try {
        // A closed database is thrown as a DbError, so it takes the same path as a failure of the
        // query.
        if (!p.bd.BDComum || !p.bd.BDComum->isOpen())
            throw DbError(ErroBD::ObjectoInvalido, QStringLiteral("Base de dados não aberta."));
        // The cursor is kept in the program's shared `p.bd`, not in a local.
        p.bd.RsContas = ContaCliente::abrir(*p.bd.BDComum, m_processo.valor(CodigoCli).trimmed(), filtro);
        conta = ContaCliente::ler(*p.bd.RsContas);
        erro = conta.erro();
    } catch (const DbError &e) {
        // A missing current record counts as an empty account: `erro` stays 0, no message is
        // shown, and the totals are written from the empty account.
        if (e.numero() != ErroBD::SemRegistoActual)
            erro = e.numero();
    }

    auto *lista = c<QTableWidget>(Lista);
    const QList<MovimentoConta> &movimentos = conta.movimentos();
    for (int i = 0; i < movimentos.size(); ++i) {
        const MovimentoConta &m = movimentos[i];
        lista->insertRow(i);
        const QStringList celulas = m.celulas();
        for (int k = 0; k < celulas.size(); ++k) {
            auto *item = new QTableWidgetItem(celulas[k]);
            // Cells from column 3 on are right-aligned; the first three keep the default
            // alignment.
            if (k >= 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            lista->setItem(i, k, item);
        }
        // A negative `visto` means no mark. Otherwise its picture goes in column 6, and the number
        // itself goes in UserRole so it can be read back from the item.
        if (m.visto >= 0) {
            auto *item = new QTableWidgetItem;
            item->setData(Qt::DecorationRole, QPixmap::fromImage(ContaCliente::imagemVisto(m.visto)));
            item->setData(Qt::UserRole, m.visto);
            item->setTextAlignment(Qt::AlignCenter);
            lista->setItem(i, 6, item);
        }
    }
    // `Documento` is changed only when there are movements, and `conta.documento` works from the
    // box's current text.
    if (!movimentos.isEmpty()) {
        auto *documento = c<QLineEdit>(QStringLiteral("Documento"));
        documento->setText(conta.documento(documento->text()));
    }
    // On an error the rows already read stay in the grid, but the totals keep what they held
    // before ("0.00" after `limpar`).
    if (erro != 0) {
        dialogs().mensagem(QStringLiteral("Erro visualizar CC Contas nº %1").arg(erro));
        return;
    }
    c<QLabel>(QStringLiteral("TotaisD"))->setText(ContaCliente::formata(conta.totalDebito()));
    c<QLabel>(QStringLiteral("TotaisC"))->setText(ContaCliente::formata(conta.totalCredito()));
    c<QLabel>(QStringLiteral("Saldo"))->setText(ContaCliente::formata(conta.saldo()));
}

TotaisConta VistaConta::totais() const
{
    // The labels are written by the account view's own formatter, so they read back exactly.
    auto total = [this](const char16_t *nome) {
        // A label that `Dinheiro::le` cannot read gives a default Dinheiro instead of failing.
        return Dinheiro::le(c<QLabel>(QString::fromUtf16(nome))->text()).value_or(Dinheiro());
    };
    return {total(u"TotaisD"), total(u"TotaisC"), total(u"Saldo")};
}
