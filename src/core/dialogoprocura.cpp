/*
 * Builds and runs the common search frame. montar lays out the selector, the text row and the
 * results grid, and wires the buttons and grid clicks to the subclass's Procurar, Escolher and
 * Sair. One event filter serves the text box, whose focus changes recolour it and call
 * textoDeixado, and the grid, where the space bar picks and letters jump through rows still being
 * read. Results come in through LimpaResultados and MostraResultados, and MostraPrimeira then
 * moves the focus to the first row. montar must run before the other methods, which use the
 * widgets it creates.
 */
#include "core/dialogoprocura.h"

#include "core/controlos.h"
#include "core/grelhaprocura.h"
#include "core/modulogeral.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString Dica = QStringLiteral("Para localizar na grelha, prima teclas de A a Z");
}

// A title bar without system buttons and a fixed size; the content is added later by montar.
DialogoProcura::DialogoProcura(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
}

DialogoProcura::~DialogoProcura() = default;

void DialogoProcura::montar(const Desenho &desenho, QLayout *seletor, QWidget *antesDoTexto)
{
    // The size comes from the subclass's Desenho and the layout is fitted inside it.
    setFont(FonteJanelas());
    setFixedSize(desenho.largura, desenho.altura);

    m_nome = new QLineEdit(this);
    m_nome->setObjectName(QStringLiteral("Nome"));
    m_nome->setMaxLength(30);
    // Filtered so that its focus changes reach eventFilter.
    m_nome->installEventFilter(this);

    m_procurar = new QPushButton(QStringLiteral("&Procurar"), this);
    m_procurar->setObjectName(QStringLiteral("Procurar"));
    m_procurar->setDefault(true); // Enter in the text searches
    m_sair = new QPushButton(QStringLiteral("&Sair"), this);
    m_sair->setObjectName(QStringLiteral("Sair"));
    // With auto-default off, focusing Sair does not take the default from Procurar, so Enter still
    // searches.
    m_sair->setAutoDefault(false);
    connect(m_procurar, &QPushButton::clicked, this, &DialogoProcura::Procurar);
    connect(m_sair, &QPushButton::clicked, this, &DialogoProcura::Sair);

    auto *linhaTexto = new QHBoxLayout;
    linhaTexto->setSpacing(4);
    if (antesDoTexto)
        linhaTexto->addWidget(antesDoTexto);
    linhaTexto->addWidget(m_nome, 1);
    linhaTexto->addWidget(m_procurar);
    linhaTexto->addWidget(m_sair);

    m_listagem = new GrelhaProcura(this, LinhasBranco, desenho.brancos, Dica);
    // Filtered too, so its key presses pass through eventFilter before the grid handles them.
    m_listagem->installEventFilter(this);
    connect(m_listagem, &GrelhaProcura::cellClicked, this, [this](int linha, int) { RealcaLinha(linha); });
    // A double click lights the row first so that Escolher reads it as the current row.
    connect(m_listagem, &GrelhaProcura::cellDoubleClicked, this, [this](int linha, int) {
        RealcaLinha(linha);
        Escolher();
    });

    auto *dica = new QLabel(Dica, this);
    dica->setObjectName(desenho.nomeDica);
    dica->setAlignment(Qt::AlignCenter);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(6, 6, 6, 4);
    l->setSpacing(4);
    // The selector goes first, above the text row.
    l->addLayout(seletor);
    l->addLayout(linhaTexto);
    l->addWidget(m_listagem, 1);
    l->addWidget(dica);

    // Tab goes text, Procurar, grid, Sair; the selector made earlier stays ahead of them.
    setTabOrder(m_nome, m_procurar);
    setTabOrder(m_procurar, m_listagem);
    setTabOrder(m_listagem, m_sair);
}

// Escape and the window's close both end up here, and the subclass's Sair decides how the dialog
// ends.
void DialogoProcura::reject()
{
    Sair();
}

void DialogoProcura::showEvent(QShowEvent *ev)
{
    QDialog::showEvent(ev);
    // Centred after the base show, each time the dialog appears.
    CentraNoEcra(this);
}

void DialogoProcura::LimpaResultados()
{
    m_listagem->modelo()->limpar();
}

void DialogoProcura::MostraResultados(std::vector<ModeloProcura::Linha> primeiras, ModeloProcura::Fonte resto)
{
    m_listagem->modelo()->mostrar(std::move(primeiras), std::move(resto));
}

void DialogoProcura::MostraPrimeira()
{
    m_listagem->setFocus(Qt::OtherFocusReason);
    RealcaLinha(0);
    m_listagem->scrollToTop();
}

QString DialogoProcura::CodigoAtual() const
{
    const int linha = m_listagem->currentRow();
    // Column 0 holds the code; with no current row (-1) the result is an empty text.
    return linha >= 0 ? m_listagem->texto(linha, 0) : QString();
}

void DialogoProcura::RealcaLinha(int linha)
{
    // A row outside the grid, such as -1 when nothing was current, changes nothing.
    if (linha < 0 || linha >= m_listagem->rowCount())
        return;
    m_listagem->setCurrentCell(linha, 0);
    m_listagem->selectRow(linha);
}

void DialogoProcura::SaltaLetra(QChar letra)
{
    // Kept so that a letter with no match puts the highlight back where it was.
    const int lembrada = m_listagem->currentRow();
    const QChar procurada = letra.toUpper();
    // Rows not yet read are read until one begins with the letter.
    const int r = m_listagem->modelo()->procura(0, [&](const ModeloProcura::Linha &l) {
        return !l.nome.isEmpty() && l.nome.at(0).toUpper() == procurada;
    });
    if (r >= 0) {
        RealcaLinha(r);
        // Scrolled so that the found row sits at the top of the view.
        m_listagem->scrollTo(m_listagem->modelo()->index(r, 1), QAbstractItemView::PositionAtTop);
        return;
    }
    RealcaLinha(lembrada);
}

bool DialogoProcura::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == m_nome) {
        // The event is not consumed here; the base filter still runs at the end.
        if (ev->type() == QEvent::FocusIn) {
            CorEntrada(m_nome);
        } else if (ev->type() == QEvent::FocusOut) {
            textoDeixado();
            CorSaida(m_nome);
        }
    } else if (obj == m_listagem && ev->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(ev);
        // Escape, Tab and Backtab pass on, so the dialog closes and the focus moves as usual.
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
        // Swallowed so that the grid's own handling of typed text never runs.
        return true; // any other character does nothing
    }
    return QDialog::eventFilter(obj, ev);
}
