/*
 * Searches clients by code, name, mobile phone or NIF and lets the user pick one. The
 * ProcuraClientes functions build the paged read on `Clientes` and can drain it whole, while
 * ProcCliente::Procurar shows a first window of matches and keeps a closure that fetches the rest
 * on demand. Escolher reopens the shared cursor RsClientes and moves it to the picked code,
 * setting programa().RegistoEscolhido to 1 only when that code is found. The flag m_saindo makes
 * any close that comes after a pick or "Sair" leave the choice as it stands.
 */
#include "clients/proccliente.h"
#include "core/modulogeral.h"

#include "clients/fichacliente.h"
#include "core/programa.h"
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/recordset.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace ProcuraClientes {

QString padrao(const QString &texto)
{
    return PadraoProcura(texto);
}

// The defaults search `Nome`, ordered by name and then code; each case changes only what differs.
// For example, Campo::Telemovel searches `Telemóvel` but keeps that order, while Campo::Codigo
// orders by code alone.
LeituraProcura leitura(Database &bd, Campo campo, const QString &texto)
{
    LeituraProcura::Definicao d;
    d.tabela = QStringLiteral("Clientes");
    d.coluna = QStringLiteral("Nome");
    d.ordem = QStringList{QStringLiteral("Nome"), QStringLiteral("Código")};
    switch (campo) {
    case Campo::Codigo:
        d.coluna = QStringLiteral("Código");
        d.ordem = QStringList{QStringLiteral("Código")};
        break;
    case Campo::Nome:
        d.indice = QStringLiteral("Clientes_Procura");
        break;
    case Campo::Telemovel:
        d.coluna = QStringLiteral("Telemóvel");
        break;
    case Campo::NIF:
        d.coluna = QStringLiteral("NIF");
        break;
    }
    return LeituraProcura(bd, d, padrao(texto));
}

// Turns on the full-read flag, then takes batches of 2000 until fim(), moving each code and name
// into a plain row.
std::vector<Linha> procurar(Database &bd, Campo campo, const QString &texto)
{
    LeituraProcura l = leitura(bd, campo, texto);
    l.setLeituraCompleta(true);
    std::vector<Linha> r;
    while (!l.fim())
        for (LeituraProcura::Linha &linha : l.proximas(2000))
            r.push_back({std::move(linha.codigo), std::move(linha.nome)});
    return r;
}

} // namespace ProcuraClientes

namespace {
const QString TituloProcura = QStringLiteral("Problemas na Procura");
}

ProcCliente::ProcCliente(QWidget *parent)
    : DialogoProcura(parent)
{
    setObjectName(QStringLiteral("ProcCliente"));
    setWindowTitle(QStringLiteral("Clientes: Procura no Ficheiro"));

    m_tipos = new QButtonGroup(this);
    m_tipos->setExclusive(true);
    auto *linhaTipos = new QHBoxLayout;
    linhaTipos->setSpacing(2);
    const char *legendas[] = {"Código", "Nome", "Telemóvel", "N. I. F."};
    for (int k = 1; k <= 4; ++k) {
        auto *b = new QPushButton(QString::fromUtf8(legendas[k - 1]), this);
        b->setObjectName(QStringLiteral("TipoP(%1)").arg(k));
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        m_tipos->addButton(b, k);
        linhaTipos->addWidget(b);
    }
    // Starts on the name search, the same kind Procurar falls back to when no button is checked.
    m_tipos->button(2)->setChecked(true);
    // Any kind button sends the focus back to the text box, so the user can type the search at
    // once.
    connect(m_tipos, &QButtonGroup::idClicked, this, [this] { texto()->setFocus(Qt::OtherFocusReason); });

    // 5250 x 3270 twips at 15 twips a pixel.
    montar({350, 218, QStringLiteral("Label2"), Brancos::PrimeiraCelula}, linhaTipos);
    // Errors raised while the grid model fetches later rows are shown here with their number,
    // because Procurar has already returned by then.
    grelha()->modelo()->aoFalhar = [](int erro) {
        dialogs().mensagem(QStringLiteral("Erro na procura de clientes: %1").arg(erro), TituloProcura, Icone::Critico);
    };
}

ProcCliente::~ProcCliente() = default;

bool ProcCliente::escolher(QWidget *parent)
{
    return EscolheRegisto<ProcCliente>(parent);
}

void ProcCliente::Procurar()
{
    // Six blank rows; the first one's code cell holds one blank, as the old grid reset left it.
    LimpaResultados();
    std::vector<ModeloProcura::Linha> primeiras;
    ModeloProcura::Fonte resto;
    try {
        Database *bd = programa().bd.BDComum.get();
        if (!bd || !bd->isOpen())
            throw DbError(ErroBD::ObjectoInvalido, QStringLiteral("Base de dados não aberta."));
        // checkedId() is -1 when no button is checked; `k < 1` then maps to 2, the name search.
        const int k = m_tipos->checkedId();
        // The text is bound as a value: apostrophes and the like are searched as typed.
        auto leitura = std::make_shared<LeituraProcura>(
            ProcuraClientes::leitura(*bd, ProcuraClientes::Campo(k < 1 ? 2 : k), texto()->text()));
        primeiras = leitura->proximas(ModeloProcura::JanelaInicial);
        // resto is set only when rows remain, so an empty closure tells the results that no more
        // can be fetched.
        if (!leitura->fim())
            resto = [leitura, bd](int n) {
                // The closure keeps the database it started on; if the common database was
                // replaced or closed in the meantime, it throws instead of reading on.
                if (programa().bd.BDComum.get() != bd || !bd->isOpen())
                    throw DbError(ErroBD::ObjectoInvalido, QStringLiteral("Base de dados não aberta."));
                return leitura->proximas(n);
            };
    } catch (const DbError &e) {
        dialogs().mensagem(QStringLiteral("Erro na procura de clientes: %1").arg(e.numero()), TituloProcura,
                           Icone::Critico);
        return;
    }
    // With no match the grid stays at its six blank rows and only the message appears.
    if (primeiras.empty()) {
        dialogs().mensagem(QStringLiteral("Não encontrei o registo no  ficheiro."),
                           QStringLiteral("Mensagem de informação de Procura"));
        return;
    }
    MostraResultados(std::move(primeiras), std::move(resto));
    MostraPrimeira();
}

void ProcCliente::Escolher()
{
    const QString codigo = CodigoAtual();
    // An empty code means no result row is current, so the dialog stays open.
    if (codigo.isEmpty())
        return;

    // The dialog is gone before the cursor moves; a failed find is told after it.
    m_saindo = true;
    hide();
    programa().RegistoEscolhido = 0;
    // A code of blanks only, such as the one blank in the reset first row, is refused after the
    // dialog is hidden.
    if (codigo.trimmed().isEmpty()) {
        dialogs().mensagem(QStringLiteral("Código do cliente inválido"), TituloProcura);
        done(QDialog::Rejected);
        return;
    }
    bool achado = false;
    try {
        Database *bd = programa().bd.BDComum.get();
        if (!bd || !bd->isOpen())
            throw DbError(ErroBD::ObjectoInvalido, QStringLiteral("Base de dados não aberta."));
        // Every client, whatever query another window left in the shared cursor.
        auto &rs = programa().bd.RsClientes;
        // The cursor is reopened on every client in code order before findFirst, so it does not
        // depend on what was left in it.
        rs = Recordset::open(*bd, ConsultaClientes::PorCodigo, Recordset::Tipo::Snapshot);
        achado = rs->findFirst(Criterio::igual(QStringLiteral("Código"), codigo));
    } catch (const DbError &e) {
        dialogs().mensagem(QStringLiteral("Não encontrei o Cliente\nErro nº %1").arg(e.numero()), TituloProcura);
        done(QDialog::Rejected);
        return;
    }
    if (achado)
        programa().RegistoEscolhido = 1;
    else
        dialogs().mensagem(QStringLiteral("Não encontrei o Cliente"), TituloProcura);
    // Accepted only when the cursor rests on the picked client.
    done(achado ? QDialog::Accepted : QDialog::Rejected);
}

void ProcCliente::Sair()
{
    programa().RegistoEscolhido = 0;
    m_saindo = true;
    QDialog::reject();
}

void ProcCliente::reject()
{
    // After a pick or "Sair" a late close must not clear the choice.
    if (m_saindo) {
        QDialog::reject();
        return;
    }
    // Escape or the window's close button goes through Sair, so the choice is cleared.
    Sair();
}
