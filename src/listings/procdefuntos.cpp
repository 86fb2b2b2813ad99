/*
 * Runs the search dialog for deceased records on top of DialogoProcura. The operator checks a kind
 * button and types text. Procurar opens a LeituraProcura on the process database, shows the first
 * ModeloProcura::JanelaInicial rows, and gives the grid a source for the remaining rows that stays
 * tied to that same database. When the read has no total, a zero-interval timer calls ContaParte
 * to count a part at a time, and MostraContagem shows the count so far until a total is known.
 * PararContagem stops the timer and drops the read and its database; Procurar, Escolher, Sair and
 * every read failure call it first. Escolher positions on the chosen code and ends the dialog.
 */
#include "listings/procdefuntos.h"

#include "core/programa.h"
#include "core/leituraprocura.h"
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
#include <QTimer>

#include <memory>

namespace {
// Title of the messages Escolher shows when positioning fails.
const QString TituloProcura = QStringLiteral("Problemas na Procura");
}

ProcDefuntos::ProcDefuntos(QWidget *parent)
    : DialogoProcura(parent)
{
    setObjectName(QStringLiteral("ProcDefuntos"));
    setWindowTitle(QStringLiteral("Defuntos: Procura no Ficheiro"));

    // Button ids are the kind numbers 1..NumTipos, four to a row: kind 6 goes to row (6-1)/4 = 1,
    // column (6-1)%4 = 1.
    m_tipos = new QButtonGroup(this);
    m_tipos->setExclusive(true);
    auto *grelhaTipos = new QGridLayout;
    grelhaTipos->setSpacing(2);
    for (int k = 1; k <= ProcuraDefuntos::NumTipos; ++k) {
        auto *b = new QPushButton(ProcuraDefuntos::tipo(k).legenda, this);
        b->setObjectName(QStringLiteral("TipoP(%1)").arg(k));
        b->setCheckable(true);
        // Not auto-default and not focused by a click, so a kind button takes neither Enter nor
        // the caret from the text field.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        m_tipos->addButton(b, k);
        grelhaTipos->addWidget(b, (k - 1) / 4, (k - 1) % 4);
    }
    // Kind 2 is checked at start; tipoPremido falls back to the same kind.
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
    grelha()->modelo()->setAlinhamentos(Qt::AlignLeft | Qt::AlignBottom, Qt::AlignLeft | Qt::AlignTop);
    // A failure while the grid reads further rows also stops the count.
    grelha()->modelo()->aoFalhar = [this](int erro) { FalhaNaLeitura(erro); };

    // A zero interval fires whenever the event loop is idle, so counting interleaves with the
    // operator's events.
    m_contagem = new QTimer(this);
    m_contagem->setInterval(0);
    connect(m_contagem, &QTimer::timeout, this, &ProcDefuntos::ContaParte);
}

ProcDefuntos::~ProcDefuntos() = default;

int ProcDefuntos::tipoPremido() const
{
    const int k = m_tipos->checkedId();
    // checkedId gives -1 when no button is checked, which falls back to kind 2.
    return k < 1 ? 2 : k;
}

void ProcDefuntos::textoDeixado()
{
    QLineEdit *nome = texto();
    const QString aparado = nome->text().trimmed();
    // The text is rewritten only when trimming changed it, so an untouched text does not signal a
    // change.
    if (aparado != nome->text())
        nome->setText(aparado);
}

void ProcDefuntos::Procurar()
{
    // Stops the previous search's count before the new read, so an old LeituraProcura cannot keep
    // writing to the label.
    PararContagem();
    LimpaResultados();
    // The text is bound as a value, so quotes are searched as typed; only blanks at the ends go.
    const QString procurado = texto()->text().trimmed();
    Database *bd = programa().bd.BDFunerária.get();
    std::shared_ptr<LeituraProcura> leitura;
    std::vector<ModeloProcura::Linha> primeiras;
    int erro = 0;
    // A DbError from the database check, opening the read or fetching the first rows sets erro;
    // `leitura` can then still be null.
    try {
        if (!bd || !bd->isOpen())
            throw DbError(ErroBD::ObjectoInvalido, QStringLiteral("Base de dados não aberta."));
        leitura = std::make_shared<LeituraProcura>(ProcuraDefuntos::leitura(*bd, tipoPremido(), procurado));
        primeiras = leitura->proximas(ModeloProcura::JanelaInicial);
    } catch (const DbError &e) {
        erro = e.numero();
    }

    // The "not found" message is shown only when the read succeeded and returned no rows.
    if (primeiras.empty() && erro == 0)
        dialogs().mensagem(QStringLiteral("Não encontrei o registo no  ficheiro."),
                           QStringLiteral("Mensagem de informação de Procura"), Icone::Informacao);

    ModeloProcura::Fonte resto;
    // The source holds its own shared_ptr, so the grid can still fetch rows after PararContagem
    // has released m_leitura. It throws once the process database has been replaced or closed.
    if (erro == 0 && leitura && !leitura->fim())
        resto = [leitura, bd](int n) {
            // The file the search was made on, as long as it stays open.
            if (programa().bd.BDFunerária.get() != bd || !bd->isOpen())
                throw DbError(ErroBD::ObjectoInvalido, QStringLiteral("Base de dados não aberta."));
            return leitura->proximas(n);
        };
    MostraResultados(std::move(primeiras), std::move(resto));

    if (erro != 0) {
        // The rows read stay; the count keeps its last value.
        FalhaNaLeitura(erro);
        return;
    }
    // Stored only after a successful read, so an error leaves no count running.
    m_leitura = leitura;
    m_bdLeitura = bd;
    MostraContagem();
    MostraPrimeira();
}

void ProcDefuntos::FalhaNaLeitura(int erro)
{
    PararContagem();
    dialogs().mensagem(QStringLiteral("Problemas na ordenação nº %1").arg(erro), {}, Icone::Critico);
}

void ProcDefuntos::MostraContagem()
{
    if (!m_leitura)
        return;
    // A total of 0 or more is final: it is shown and counting stops. Until then the count so far
    // is shown and the timer is started if it is not already running.
    if (m_leitura->total() >= 0) {
        m_registos->setText(QString::number(m_leitura->total()));
        PararContagem();
        return;
    }
    // Many hits and no count from the index: counted a part at a time between the operator's
    // events, the count so far shown as it grows; a new search or leaving stops it.
    m_registos->setText(QString::number(m_leitura->contadosAteAgora()));
    if (!m_contagem->isActive())
        m_contagem->start();
}

void ProcDefuntos::ContaParte()
{
    // Stops when the read was dropped or its database was replaced or closed.
    if (!m_leitura || programa().bd.BDFunerária.get() != m_bdLeitura || !m_bdLeitura->isOpen()) {
        PararContagem();
        return;
    }
    // Inside another statement's long read the connection serves nothing else: the next tick.
    if (m_bdLeitura->emLeituraLonga())
        return;
    try {
        m_leitura->contarParte();
    } catch (const DbError &e) {
        FalhaNaLeitura(e.numero());
        return;
    }
    // Shows the grown count; once the read reports a total, this also stops the timer.
    MostraContagem();
}

void ProcDefuntos::PararContagem()
{
    m_contagem->stop();
    m_leitura.reset();
    m_bdLeitura = nullptr;
}

void ProcDefuntos::Escolher()
{
    const int linha = grelha()->currentRow();
    // No current row means nothing to choose.
    if (linha < 0)
        return;
    grelha()->setCurrentCell(linha, 0);
    const QString codigo = CodigoAtual();
    if (codigo.isEmpty())
        return; // a grid that was never filled

    PararContagem();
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
    // Only a successful positioning accepts the dialog; every other case has already shown its
    // message and rejects.
    done(r.escolha == ProcuraDefuntos::Escolha::Escolhido ? QDialog::Accepted : QDialog::Rejected);
}

void ProcDefuntos::Sair()
{
    PararContagem();
    // Zero marks that no record was chosen before the dialog is rejected.
    programa().RegistoEscolhido = 0;
    QDialog::reject();
}
