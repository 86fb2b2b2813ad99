#include "listings/procdefuntos.h"

#include "core/programa.h"
#include "listings/procuradefuntos.h"
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {
const QString TituloProcura = QStringLiteral("Problemas na Procura");
}

ProcDefuntos::ProcDefuntos(QWidget *parent)
    : DialogoProcura(parent)
{
    setObjectName(QStringLiteral("ProcDefuntos"));
    setWindowTitle(QStringLiteral("Defuntos: Procura no Ficheiro"));

    m_tipos = new QButtonGroup(this);
    m_tipos->setExclusive(true);
    auto *grelhaTipos = new QGridLayout;
    grelhaTipos->setSpacing(2);
    for (int k = 1; k <= ProcuraDefuntos::NumTipos; ++k) {
        auto *b = new QPushButton(ProcuraDefuntos::tipo(k).legenda, this);
        b->setObjectName(QStringLiteral("TipoP(%1)").arg(k));
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        m_tipos->addButton(b, k);
        grelhaTipos->addWidget(b, (k - 1) / 4, (k - 1) % 4);
    }
    m_tipos->button(2)->setChecked(true);
    // The kind is read only when searching; the operator goes on typing the text.
    connect(m_tipos, &QButtonGroup::idClicked, this, [this] { texto()->setFocus(Qt::OtherFocusReason); });

    auto *painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("PainelRegistos"));
    painel->setFrameShape(QFrame::Panel);
    painel->setFrameShadow(QFrame::Sunken);
    m_registos = new QLabel(QStringLiteral("0"), painel);
    m_registos->setObjectName(QStringLiteral("Registos"));
    m_registos->setAlignment(Qt::AlignCenter);
    m_registos->setToolTip(QStringLiteral("Registos encontrados"));
    auto *lp = new QHBoxLayout(painel);
    lp->setContentsMargins(2, 0, 2, 0);
    lp->addWidget(m_registos);
    painel->setFixedWidth(56);

    // 5250 x 4005 twips at 15 twips a pixel.
    montar({350, 267, QStringLiteral("Dica"), Brancos::Todas}, grelhaTipos, painel);
}

ProcDefuntos::~ProcDefuntos() = default;

int ProcDefuntos::tipoPremido() const
{
    const int k = m_tipos->checkedId();
    return k < 1 ? 2 : k;
}

void ProcDefuntos::textoDeixado()
{
    QLineEdit *nome = texto();
    const QString aparado = nome->text().trimmed();
    if (aparado != nome->text())
        nome->setText(aparado);
}

void ProcDefuntos::Procurar()
{
    LimpaResultados();
    // The text is bound as a value, so quotes are searched as typed; only blanks at the ends go.
    const QString procurado = texto()->text().trimmed();
    ProcuraDefuntos::Resultado r;
    if (Database *bd = programa().bd.BDFunerária.get(); bd && bd->isOpen())
        r = ProcuraDefuntos::procurar(*bd, tipoPremido(), procurado);
    else
        r.erro = ErroBD::ObjectoInvalido;

    if (r.linhas.empty() && r.erro == 0)
        dialogs().mensagem(QStringLiteral("Não encontrei o registo no  ficheiro."),
                           QStringLiteral("Mensagem de informação de Procura"), Icone::Informacao);

    QTableWidget *g = grelha();
    const int n = int(r.linhas.size());
    g->setUpdatesEnabled(false);
    g->setRowCount(n + LinhasBranco);
    // The blank rows move down below the results.
    for (int i = 0; i < n; ++i) {
        auto *codigo = new QTableWidgetItem(r.linhas[size_t(i)].codigo);
        codigo->setTextAlignment(Qt::AlignLeft | Qt::AlignBottom);
        auto *nome = new QTableWidgetItem(r.linhas[size_t(i)].nome);
        nome->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        g->setItem(i, 0, codigo);
        g->setItem(i, 1, nome);
    }
    PoeBrancos(n);
    g->setUpdatesEnabled(true);

    if (r.erro != 0) {
        // The rows read stay; the count keeps its last value.
        dialogs().mensagem(QStringLiteral("Problemas na ordenação nº %1").arg(r.erro), {}, Icone::Critico);
        return;
    }
    m_registos->setText(QString::number(n));
    MostraPrimeira();
}

void ProcDefuntos::Escolher()
{
    const int linha = grelha()->currentRow();
    if (linha < 0)
        return;
    grelha()->setCurrentCell(linha, 0);
    const QString codigo = CodigoAtual();
    if (codigo.isEmpty())
        return; // a grid that was never filled

    hide(); // the dialog is gone before the cursor moves
    const ProcuraDefuntos::ResultadoEscolha r = ProcuraDefuntos::posicionar(codigo);
    switch (r.escolha) {
    case ProcuraDefuntos::Escolha::Escolhido:
        break;
    case ProcuraDefuntos::Escolha::NaoEncontrado:
        dialogs().mensagem(QStringLiteral("Não encontrei o Defuntos"), TituloProcura, Icone::Exclamacao);
        break;
    case ProcuraDefuntos::Escolha::CodigoInvalido:
        dialogs().mensagem(QStringLiteral("Código do Defuntos inválido"), TituloProcura, Icone::Exclamacao);
        break;
    case ProcuraDefuntos::Escolha::Erro:
        dialogs().mensagem(QStringLiteral("Não encontrei o Defuntos\nErro nº %1").arg(r.erro), TituloProcura,
                           Icone::Critico);
        break;
    }
    done(r.escolha == ProcuraDefuntos::Escolha::Escolhido ? QDialog::Accepted : QDialog::Rejected);
}

void ProcDefuntos::Sair()
{
    programa().RegistoEscolhido = 0;
    QDialog::reject();
}
