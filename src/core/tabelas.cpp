/*
 * A modal dialog that maintains the one list of the tabelas table chosen by lista. The edit object
 * m_edicao holds the entries and the pending deletions in memory. abrir loads it on the first
 * show, the Adicionar, Alterar and Eliminar buttons change it, and only gravar() writes it,
 * through a newly opened shared cursor. The list widget and text box mirror m_edicao, the hidden
 * combo mirrors the pending deletions, and the buttons follow whichever of the two fields last had
 * the focus. The main window is disabled for the dialog's life, and closing with unsaved changes
 * asks to save first.
 */
#include "core/tabelas.h"

#include "core/avisos.h"
#include "core/basesdados.h"
#include "core/modulogeral.h"
#include "core/programa.h"
#include "platform/beep.h"
#include "platform/dialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

const QString Tabelas::Legenda = QStringLiteral(" TALV - Manutenção de TABELAS");
const QString Tabelas::LegendaGravada = QStringLiteral("TALV - Manutenção de TABELAS");
const QString Tabelas::NomeMensagens = QStringLiteral("Tabelas TALV");

namespace {

// 4845 by 3000 twips at 15 twips a pixel.
constexpr int Largura = 323;
constexpr int Altura = 200;

const QString ConsultaLeitura = QStringLiteral("SELECT * FROM tabelas order by item");
const QString ConsultaEscrita = QStringLiteral("SELECT * FROM tabelas");

// One message per failure, as every button action gives it.
void avisarErro(const DbError &e, const QString &rotina)
{
    // When AvisaSeBloqueado returns true for the error number, the generic message below is not
    // shown.
    if (AvisaSeBloqueado(e.numero()))
        return;
    dialogs().mensagem(QStringLiteral("Erro Nº %1\nModulo: Tabelas\nRotina: %2").arg(e.numero()).arg(rotina),
                       QStringLiteral("Mensagem de Erro"), Icone::Exclamacao);
}

Database &bdComum()
{
    auto &bd = programa().bd.BDComum;
    // Throwing DbError here sends a closed or missing database down the same catch paths, and the
    // same messages, as a failed query.
    if (!bd || !bd->isOpen())
        throw DbError(ErroBD::ObjectoInvalido, QStringLiteral("Base de dados não aberta."));
    return *bd;
}

} // namespace

Tabelas::Tabelas(int lista, QWidget *principal)
    : QDialog(principal, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                             | Qt::MSWindowsFixedSizeDialogHint),
      m_lista(lista), m_edicao(ListaEditavel::tipo(lista)), m_principal(principal)
{
    setObjectName(QStringLiteral("Tabelas"));
    setWindowTitle(Legenda);
    setModal(true);
    setFixedSize(Largura, Altura);

    auto *fundo = new QVBoxLayout(this);
    fundo->setContentsMargins(0, 0, 0, 0);
    m_painel = new QGroupBox(QStringLiteral("Manutenção de Tabelas"), this);
    m_painel->setObjectName(QStringLiteral("Painel"));
    fundo->addWidget(m_painel);

    auto *linhas = new QHBoxLayout(m_painel);
    linhas->setContentsMargins(6, 4, 6, 6);
    auto *esquerda = new QVBoxLayout;
    auto *direita = new QVBoxLayout;
    direita->setSpacing(3);
    linhas->addLayout(esquerda, 1);
    linhas->addLayout(direita);

    m_listagem = new QListWidget(m_painel);
    m_listagem->setObjectName(QStringLiteral("Listagem"));
    m_listagem->setSortingEnabled(false);
    m_texto = new QLineEdit(m_painel);
    m_texto->setObjectName(QStringLiteral("Texto"));
    esquerda->addWidget(m_listagem, 1);
    esquerda->addWidget(m_texto);

    const QString textos[5] = {QStringLiteral("&Sair"), QStringLiteral("&Adicionar"), QStringLiteral("A&lterar"),
                               QStringLiteral("&Eliminar"), QStringLiteral("&Gravar Tabela")};
    for (int i = 0; i < 5; ++i) {
        auto *b = new QPushButton(textos[i], m_painel);
        b->setObjectName(QStringLiteral("Comando(%1)").arg(i));
        b->setAutoDefault(false); // Enter in the text box presses nothing
        // i is passed to premido, which switches on the same constants that index m_comando.
        connect(b, &QPushButton::clicked, this, [this, i] { premido(i); });
        m_comando[i] = b;
    }
    for (int i : {Adicionar, Alterar, Eliminar, Gravar})
        direita->addWidget(m_comando[i]);
    direita->addStretch(1);
    direita->addWidget(m_comando[Sair]);

    // The pending deletions, kept visible to nobody.
    m_tabela = new QComboBox(m_painel);
    m_tabela->setObjectName(QStringLiteral("Tabela"));
    m_tabela->setEnabled(false);
    m_tabela->hide();

    setTabOrder(m_texto, m_comando[Adicionar]);
    setTabOrder(m_comando[Adicionar], m_comando[Alterar]);
    setTabOrder(m_comando[Alterar], m_comando[Eliminar]);
    setTabOrder(m_comando[Eliminar], m_comando[Gravar]);
    setTabOrder(m_comando[Gravar], m_comando[Sair]);
    setTabOrder(m_comando[Sair], m_listagem);

    m_texto->installEventFilter(this);
    m_listagem->installEventFilter(this);
    connect(m_listagem, &QListWidget::currentRowChanged, this, [this](int linha) {
        // Signals are blocked while the list is rebuilt, so this runs only for rows the operator
        // picks. The range check skips a row that has no entry.
        if (linha >= 0 && linha < m_edicao.entradas().size())
            m_texto->setText(m_edicao.entradas()[linha].texto);
        actualizarBotoes();
    });
    connect(m_listagem, &QListWidget::itemDoubleClicked, this, [this] { m_texto->setFocus(Qt::OtherFocusReason); });

    // Centred over the main window, never above or left of it; the main window waits.
    if (m_principal) {
        const QRect p = m_principal->frameGeometry();
        move(p.x() + qMax(0, (p.width() - Largura) / 2), p.y() + qMax(0, (p.height() - Altura) / 2));
        m_principal->setEnabled(false);
        setEnabled(true); // a dialog is a child of the main window: take ourselves back
    }
}

Tabelas::~Tabelas()
{
    reactivarPrincipal();
}

// The dialog lives on the stack, and exec() returns once it is closed. The destructor re-enables
// the main window however it was closed.
void Tabelas::editar(int lista, QWidget *principal)
{
    Tabelas janela(lista, principal);
    janela.exec();
}

void Tabelas::reactivarPrincipal()
{
    if (m_principal) {
        m_principal->setEnabled(true);
        m_principal = nullptr;
    }
}

void Tabelas::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The dialog loads on the first show only; later show events do not reload it.
    if (!m_aberta) {
        m_aberta = true;
        abrir();
    }
}

void Tabelas::abrir()
{
    m_painel->setTitle(QStringLiteral("Tabela de ") + ListaEditavel::nome(m_lista));
    try {
        // The shared cursor is replaced only after carregar has read it without throwing, so a
        // failed load leaves the old one in place.
        auto cursor = Recordset::open(bdComum(), ConsultaLeitura, Recordset::Tipo::Snapshot);
        m_edicao.carregar(*cursor);
        programa().bd.RsTabelas = std::move(cursor);
    } catch (const DbError &e) {
        avisarErro(e, QStringLiteral("Abrir"));
    }
    // The list is shown even after an error, with no row chosen when there are no entries.
    mostrarLista(m_edicao.entradas().isEmpty() ? -1 : 0);
    if (m_edicao.entradas().isEmpty())
        m_texto->clear();
    m_texto->setFocus(Qt::OtherFocusReason);
}

void Tabelas::mostrarLista(int escolhida)
{
    {
        // Signals are blocked so that clearing and refilling do not fire currentRowChanged and
        // overwrite the text box with passing rows.
        const QSignalBlocker bloqueio(m_listagem);
        m_listagem->clear();
        for (const EntradaTabela &e : m_edicao.entradas())
            m_listagem->addItem(e.texto);
    }
    escolher(escolhida);
}

void Tabelas::escolher(int indice)
{
    // Blocked like the rebuild, so the text box and buttons are set here directly. Index -1 leaves
    // no row current and the text untouched.
    const QSignalBlocker bloqueio(m_listagem);
    m_listagem->setCurrentRow(indice);
    if (indice >= 0 && indice < m_edicao.entradas().size())
        m_texto->setText(m_edicao.entradas()[indice].texto);
    actualizarBotoes();
}

void Tabelas::actualizarEliminacoes()
{
    m_tabela->clear();
    // The hidden combo is rebuilt from the pending deletions, each with its item number as data.
    for (const EliminacaoPendente &e : m_edicao.eliminacoes())
        m_tabela->addItem(e.texto, e.item);
}

bool Tabelas::eventFilter(QObject *o, QEvent *e)
{
    const bool entra = e->type() == QEvent::FocusIn;
    const bool sai = e->type() == QEvent::FocusOut;
    if (o == m_texto && entra) {
        m_foco = Foco::Texto;
        CorEntrada(m_texto);
        actualizarBotoes();
    } else if (o == m_texto && sai) {
        // Leaving the text box filters it with FiltraTexto. The event still goes on to the base
        // filter and to the box.
        m_texto->setText(FiltraTexto(m_texto->text()));
        CorSaida(m_texto);
    } else if (o == m_listagem && entra) {
        m_foco = Foco::Lista;
        CorEntrada(m_listagem);
        actualizarBotoes();
    } else if (o == m_listagem && sai) {
        CorSaida(m_listagem);
    }
    return QDialog::eventFilter(o, e);
}

void Tabelas::actualizarBotoes()
{
    const bool escolhida = m_listagem->currentRow() >= 0;
    // With the focus on neither field, the buttons keep their last state.
    if (m_foco == Foco::Texto) {
        m_comando[Adicionar]->setEnabled(true);
        m_comando[Alterar]->setEnabled(escolhida);
        m_comando[Eliminar]->setEnabled(false);
    } else if (m_foco == Foco::Lista) {
        m_comando[Adicionar]->setEnabled(false);
        m_comando[Alterar]->setEnabled(false);
        m_comando[Eliminar]->setEnabled(escolhida);
    }
}

void Tabelas::premido(int comando)
{
    const bool precisaTexto = comando == Adicionar || comando == Alterar || comando == Eliminar;
    // Sair and Gravar need no text; the other three refuse a blank one with a beep.
    if (precisaTexto && m_texto->text().trimmed().isEmpty()) {
        beep();
        m_texto->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The text box's leaving filter runs before the action; a keyboard shortcut leaves the focus
    // where it was, so the filter is applied here as well.
    const bool textoComFoco = m_texto->hasFocus();
    // Moving the focus to the button and running the event loop delivers the text box's FocusOut,
    // so its filter runs before the action.
    m_comando[comando]->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    // Filtering twice gives the same text, so running the filter again after the FocusOut changes
    // nothing.
    if (textoComFoco || comando == Adicionar || comando == Alterar)
        m_texto->setText(FiltraTexto(m_texto->text()));
    // A text of nothing but filtered characters is as empty as a blank one.
    if ((comando == Adicionar || comando == Alterar) && m_texto->text().isEmpty()) {
        beep();
        m_texto->setFocus(Qt::OtherFocusReason);
        return;
    }
    switch (comando) {
    case Adicionar: adicionar(); break;
    case Alterar: alterar(); break;
    case Eliminar: eliminar(); break;
    case Gravar: gravar(); break;
    case Sair: reject(); break;
    default: break;
    }
}

void Tabelas::adicionar()
{
    mostrarEscolha(m_edicao.adicionar(m_texto->text()));
}

void Tabelas::alterar()
{
    if (const int escolhida = m_listagem->currentRow(); escolhida >= 0)
        mostrarEscolha(m_edicao.alterar(escolhida, m_texto->text()));
}

void Tabelas::mostrarEscolha(const EdicaoTabela::Escolha &r)
{
    if (!r.aceite) // a duplicate: the entry already there is shown instead
        beep();
    mostrarLista(r.indice);
    m_texto->setFocus(Qt::OtherFocusReason);
}

void Tabelas::eliminar()
{
    const int escolhida = m_listagem->currentRow();
    if (escolhida < 0)
        return;
    // seguinte is the row to show next. A negative one leaves no row, so the text box is cleared
    // and takes the focus.
    const int seguinte = m_edicao.eliminar(escolhida);
    actualizarEliminacoes();
    mostrarLista(seguinte);
    if (seguinte < 0) {
        m_texto->clear();
        m_texto->setFocus(Qt::OtherFocusReason);
    } else {
        m_listagem->setFocus(Qt::OtherFocusReason);
    }
}

bool Tabelas::gravar()
{
    setWindowTitle(QStringLiteral("A gravar a ") + NomeMensagens + QStringLiteral("..."));
    const int escolhida = m_listagem->currentRow();
    // The chosen entry's text is kept so that the same entry can be found again after saving,
    // since its row may move.
    const QString textoEscolhido = escolhida >= 0 ? m_edicao.entradas()[escolhida].texto : QString();
    try {
        Database &bd = bdComum();
        // The shared cursor is replaced only by one that opened, so other windows never find it gone.
        auto cursor = Recordset::open(bd, ConsultaEscrita, Recordset::Tipo::Dynaset);
        programa().bd.RsTabelas = std::move(cursor);
        m_edicao.gravar(bd, *programa().bd.RsTabelas);
    } catch (const DbError &e) {
        // Nothing of this save was kept: the list, its marks and the pending deletions stand.
        avisarErro(e, QStringLiteral("Bot_grava"));
        return false;
    }
    actualizarEliminacoes();
    int escolher = escolhida >= 0 ? m_edicao.procura(textoEscolhido) : -1;
    // When the entry is gone, the same row number is kept, clamped to the last row. Row 5 with 3
    // entries left gives row 2; with none left it gives -1.
    if (escolher < 0 && escolhida >= 0)
        escolher = qMin(escolhida, int(m_edicao.entradas().size()) - 1);
    mostrarLista(escolher);
    setWindowTitle(LegendaGravada);
    return true;
}

bool Tabelas::fechar()
{
    if (!m_edicao.porGravar())
        return true;
    beep();
    // Answering Não closes the window, and the unsaved changes are lost with it.
    const Resposta r = dialogs().mensagem(QStringLiteral("A ") + NomeMensagens
                                              + QStringLiteral(" não foi gravada em disco.\nDeseja gravá-la agora?"),
                                          QStringLiteral("Gravar Tabela"), Icone::Pergunta, Botoes::SimNao);
    // A save that failed keeps the window, and the changes, for another try.
    return r != Resposta::Sim || gravar();
}

void Tabelas::reject()
{
    // Sair, Escape and the close button all come here; the dialog stays open when fechar() returns
    // false.
    if (fechar())
        QDialog::reject();
}

void Tabelas::done(int resultado)
{
    // The main window is re-enabled before the dialog hides. reactivarPrincipal clears
    // m_principal, so the destructor's later call does nothing.
    reactivarPrincipal();
    QDialog::done(resultado);
}
