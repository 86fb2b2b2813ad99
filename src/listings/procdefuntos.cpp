#include "listings/procdefuntos.h"

#include "core/grelhaprocura.h"

#include "core/modulogeral.h"
#include "core/programa.h"
#include "listings/procuradefuntos.h"
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QString TituloProcura = QStringLiteral("Problemas na Procura");
const QString Dica = QStringLiteral("Para localizar na grelha, prima teclas de A a Z");

// Body rows of the grid below its header; the results push them down and they stay at the bottom.
constexpr int LinhasBranco = 6;
// 5250 x 4005 twips at 15 twips a pixel.
constexpr int Largura = 350;
constexpr int Altura = 267;
}

ProcDefuntos::ProcDefuntos(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("ProcDefuntos"));
    setWindowTitle(QStringLiteral("Defuntos: Procura no Ficheiro"));
    montar();
}

ProcDefuntos::~ProcDefuntos() = default;

void ProcDefuntos::montar()
{
    setFixedSize(Largura, Altura);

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
    connect(m_tipos, &QButtonGroup::idClicked, this, [this] { m_nome->setFocus(Qt::OtherFocusReason); });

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

    m_nome = new QLineEdit(this);
    m_nome->setObjectName(QStringLiteral("Nome"));
    m_nome->setMaxLength(30);
    m_nome->installEventFilter(this);

    m_procurar = new QPushButton(QStringLiteral("&Procurar"), this);
    m_procurar->setObjectName(QStringLiteral("Procurar"));
    m_procurar->setDefault(true); // Enter in the text searches
    m_sair = new QPushButton(QStringLiteral("&Sair"), this);
    m_sair->setObjectName(QStringLiteral("Sair"));
    m_sair->setAutoDefault(false);
    connect(m_procurar, &QPushButton::clicked, this, &ProcDefuntos::Procurar);
    connect(m_sair, &QPushButton::clicked, this, &ProcDefuntos::Sair);

    auto *linhaTexto = new QHBoxLayout;
    linhaTexto->setSpacing(4);
    linhaTexto->addWidget(painel);
    linhaTexto->addWidget(m_nome, 1);
    linhaTexto->addWidget(m_procurar);
    linhaTexto->addWidget(m_sair);

    m_listagem = CriaGrelhaProcura(this, LinhasBranco, Dica);
    m_listagem->installEventFilter(this);
    connect(m_listagem, &QTableWidget::cellClicked, this, [this](int linha, int) { RealcaLinha(linha); });
    connect(m_listagem, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) {
        RealcaLinha(linha);
        Escolher();
    });

    auto *dica = new QLabel(Dica, this);
    dica->setObjectName(QStringLiteral("Dica"));
    dica->setAlignment(Qt::AlignCenter);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(6, 6, 6, 4);
    l->setSpacing(4);
    l->addLayout(grelhaTipos);
    l->addLayout(linhaTexto);
    l->addWidget(m_listagem, 1);
    l->addWidget(dica);

    setTabOrder(m_nome, m_procurar);
    setTabOrder(m_procurar, m_listagem);
    setTabOrder(m_listagem, m_sair);
}

void ProcDefuntos::showEvent(QShowEvent *ev)
{
    QDialog::showEvent(ev);
    CentraNoEcra(this);
}

int ProcDefuntos::tipoPremido() const
{
    const int k = m_tipos->checkedId();
    return k < 1 ? 2 : k;
}

void ProcDefuntos::LimpaResultados()
{
    m_listagem->clearContents();
    m_listagem->setRowCount(LinhasBranco);
    for (int r = 0; r < LinhasBranco; ++r)
        for (int c = 0; c < 2; ++c)
            m_listagem->setItem(r, c, new QTableWidgetItem(QStringLiteral(" ")));
}

void ProcDefuntos::Procurar()
{
    LimpaResultados();
    // The text is bound as a value, so quotes are searched as typed; only blanks at the ends go.
    const QString texto = m_nome->text().trimmed();
    ProcuraDefuntos::Resultado r;
    if (Database *bd = programa().bd.BDFunerária.get(); bd && bd->isOpen())
        r = ProcuraDefuntos::procurar(*bd, tipoPremido(), texto);
    else
        r.erro = ErroBD::ObjectoInvalido;

    if (r.linhas.empty() && r.erro == 0)
        dialogs().mensagem(QStringLiteral("Não encontrei o registo no  ficheiro."),
                           QStringLiteral("Mensagem de informação de Procura"), Icone::Informacao);

    const int n = int(r.linhas.size());
    m_listagem->setUpdatesEnabled(false);
    m_listagem->setRowCount(n + LinhasBranco);
    // The blank rows move down below the results.
    for (int i = 0; i < n; ++i) {
        auto *codigo = new QTableWidgetItem(r.linhas[size_t(i)].codigo);
        codigo->setTextAlignment(Qt::AlignLeft | Qt::AlignBottom);
        auto *nome = new QTableWidgetItem(r.linhas[size_t(i)].nome);
        nome->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_listagem->setItem(i, 0, codigo);
        m_listagem->setItem(i, 1, nome);
    }
    for (int i = n; i < n + LinhasBranco; ++i)
        for (int c = 0; c < 2; ++c)
            m_listagem->setItem(i, c, new QTableWidgetItem(QStringLiteral(" ")));
    m_listagem->setUpdatesEnabled(true);

    if (r.erro != 0) {
        // The rows read stay; the count keeps its last value.
        dialogs().mensagem(QStringLiteral("Problemas na ordenação nº %1").arg(r.erro), {}, Icone::Critico);
        return;
    }
    m_registos->setText(QString::number(n));
    m_listagem->setFocus(Qt::OtherFocusReason);
    RealcaLinha(0);
    m_listagem->scrollToTop();
}

void ProcDefuntos::RealcaLinha(int linha)
{
    if (linha < 0 || linha >= m_listagem->rowCount())
        return;
    m_listagem->setCurrentCell(linha, 0);
    m_listagem->selectRow(linha);
}

void ProcDefuntos::Escolher()
{
    const int linha = m_listagem->currentRow();
    if (linha < 0)
        return;
    m_listagem->setCurrentCell(linha, 0);
    const QTableWidgetItem *celula = m_listagem->item(linha, 0);
    const QString codigo = celula ? celula->text() : QString();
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

void ProcDefuntos::reject()
{
    Sair();
}

void ProcDefuntos::SaltaLetra(QChar letra)
{
    const int lembrada = m_listagem->currentRow();
    const QChar procurada = letra.toUpper();
    for (int r = 0; r < m_listagem->rowCount(); ++r) {
        const QTableWidgetItem *nome = m_listagem->item(r, 1);
        if (nome && !nome->text().isEmpty() && nome->text().at(0).toUpper() == procurada) {
            RealcaLinha(r);
            m_listagem->scrollToItem(nome, QAbstractItemView::PositionAtTop);
            return;
        }
    }
    RealcaLinha(lembrada);
}

bool ProcDefuntos::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == m_nome) {
        if (ev->type() == QEvent::FocusIn)
            CorEntrada(m_nome);
        else if (ev->type() == QEvent::FocusOut) {
            const QString aparado = m_nome->text().trimmed();
            if (aparado != m_nome->text())
                m_nome->setText(aparado);
            CorSaida(m_nome);
        }
    } else if (obj == m_listagem && ev->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(ev);
        if (k->key() == Qt::Key_Escape || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
            return false;
        const QString t = k->text();
        if (t.isEmpty() || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false; // arrows, page keys and shortcuts keep their work
        const QChar c = t.at(0);
        if (c == QLatin1Char(' '))
            Escolher();
        else if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            SaltaLetra(c);
        return true; // any other character does nothing
    }
    return QDialog::eventFilter(obj, ev);
}
