/*
 * Lists the address-book entries of one kind whose name holds a typed text, so the operator can
 * pick among several with the same name. The constructor builds the controls and runs Procurar at
 * once. Procurar fills the grid from BDEndereços. Escolher is reached by a double click or the
 * space key through eventFilter; it asks LivroEnderecos::posicionar to stand on the chosen code
 * and then accepts with RegistoEscolhido set to 1.
 */
#include "clients/procfreguesias.h"

#include "clients/enderecos.h"
#include "core/modulogeral.h"
#include "core/controlos.h"
#include "core/programa.h"
#include "platform/dialogs.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Blank rows the grid keeps below the hits. Procurar resets the row count to this before each
// search, so a search with no hits shows six empty rows.
constexpr int LinhasDesenho = 6;
const QString Dica = QStringLiteral("Para localizar na grelha, prima teclas de A a Z");
const QString TituloProcura = QStringLiteral("Problemas na Procura");
}

ProcFreguesias::ProcFreguesias(const QString &texto, int tipo, QWidget *parent)
    : QDialog(parent), m_tipo(tipo)
{
    const bool freguesias = tipo == TiposEndereco::Freguesias;
    setObjectName(QStringLiteral("ProcFreguesias"));
    setWindowTitle(QStringLiteral("Procura - %1").arg(TiposEndereco::legenda(tipo)));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setFixedSize(twipsParaPixeis(8475), twipsParaPixeis(3270));

    auto *label1 = new QLabel(freguesias ? QStringLiteral("Existe mais de uma freguesia com o mesmo nome. "
                                                          "Duplo Click para selecionar a Freguesia correta.")
                                         : QStringLiteral("Existe mais de um registo com o mesmo nome. "
                                                          "Duplo Click para selecionar o registo correto."),
                              this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setWordWrap(true);

    m_nome = new QLineEdit(this);
    m_nome->setObjectName(QStringLiteral("Nome"));
    m_nome->setMaxLength(30);
    // The filter colours the field on focus and passes its text through FiltraTexto when the focus
    // leaves it.
    m_nome->installEventFilter(this);
    auto *procurar = new QPushButton(QStringLiteral("&Procurar"), this);
    procurar->setObjectName(QStringLiteral("Procurar"));
    auto *sair = new QPushButton(QStringLiteral("&Sair"), this);
    sair->setObjectName(QStringLiteral("Sair"));
    procurar->setAutoDefault(false);
    sair->setAutoDefault(false);
    connect(procurar, &QPushButton::clicked, this, &ProcFreguesias::Procurar);
    // Sair clears RegistoEscolhido before rejecting, so the caller reads 0 even if the flag held 1
    // before.
    connect(sair, &QPushButton::clicked, this, [this] {
        programa().RegistoEscolhido = 0;
        reject();
    });

    m_listagem = new QTableWidget(LinhasDesenho, 3, this);
    m_listagem->setObjectName(QStringLiteral("Listagem"));
    m_listagem->setToolTip(Dica);
    m_listagem->setHorizontalHeaderLabels(
        {QStringLiteral("Código"), freguesias ? QStringLiteral("Freguesia") : QStringLiteral("Nome"), QStringLiteral("C. Postal")});
    m_listagem->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_listagem->verticalHeader()->hide();
    m_listagem->setColumnWidth(0, twipsParaPixeis(1250));
    m_listagem->setColumnWidth(1, twipsParaPixeis(3260));
    m_listagem->setColumnWidth(2, twipsParaPixeis(3260));
    m_listagem->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listagem->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listagem->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listagem->installEventFilter(this);
    connect(m_listagem, &QTableWidget::cellClicked, this, [this](int l, int) { realcaLinha(l); });
    // Double clicks arrive at the viewport, not at the table itself, so the viewport gets its own
    // filter to catch them.
    m_listagem->viewport()->installEventFilter(this);

    auto *label2 = new QLabel(Dica, this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setAlignment(Qt::AlignCenter);

    auto *linha = new QHBoxLayout;
    linha->addWidget(m_nome, 1);
    linha->addWidget(procurar);
    linha->addWidget(sair);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(label1);
    raiz->addLayout(linha);
    raiz->addWidget(m_listagem, 1);
    raiz->addWidget(label2);

    if (const QScreen *ecra = QGuiApplication::primaryScreen())
        move(ecra->availableGeometry().center() - rect().center());

    m_nome->setText(texto);
    Procurar();
}

ProcFreguesias::~ProcFreguesias() = default;

void ProcFreguesias::Procurar()
{
    // clearContents drops the items but keeps the rows, and the count is then cut back to the six
    // blanks, so hits from an earlier search do not stay.
    m_listagem->clearContents();
    m_listagem->setRowCount(LinhasDesenho);
    Database *bd = programa().bd.BDEndereços.get();
    if (!bd)
        return;
    try {
        Statement st = bd->prepare(QStringLiteral(
            "SELECT Código, Nome, CPostal FROM endereços WHERE tipo = ? AND Nome LIKE ? ORDER BY Nome"));
        // The kind is bound through TiposEndereco::tipo, and the typed text, wrapped in asterisks,
        // is a bound value too, so an apostrophe in the name is not read as SQL.
        st.bindAll({TiposEndereco::tipo(m_tipo), QStringLiteral("*%1*").arg(m_nome->text())});
        // With three hits, rows 0 to 2 hold them and rows 3 to 8 are the blanks, nine rows in all.
        int linha = 0;
        while (st.step()) {
            m_listagem->insertRow(linha); // the hits stand above the six blank rows
            for (int c = 0; c < 3; ++c)
                m_listagem->setItem(linha, c, new QTableWidgetItem(st.column(c).toString()));
            ++linha;
        }
        if (linha == 0)
            return; // six blank rows, no message
    } catch (const DbError &e) {
        // A database error shows its number and keeps whatever rows were filled before it.
        dialogs().mensagem(QStringLiteral("Problemas na procura: %1").arg(e.numero()), TituloProcura);
        return;
    }
    m_listagem->scrollToTop();
    // After hits, the first one, which is the first name in order, becomes current and selected,
    // so the space key chooses it directly.
    realcaLinha(0);
}

void ProcFreguesias::realcaLinha(int linha)
{
    m_listagem->setCurrentCell(linha, 0);
    m_listagem->selectRow(linha);
}

void ProcFreguesias::Escolher()
{
    const int linha = m_listagem->currentRow();
    const QTableWidgetItem *i = linha >= 0 ? m_listagem->item(linha, 0) : nullptr;
    const QString codigo = i ? i->text() : QString();
    // Blank rows have no item, so a click or key on them gives an empty code and nothing happens.
    if (codigo.isEmpty())
        return;
    const bool freguesias = m_tipo == TiposEndereco::Freguesias;
    if (codigo.trimmed().isEmpty()) {
        dialogs().mensagem(freguesias ? QStringLiteral("Código da Freguesia inválido") : QStringLiteral("Código inválido"),
                           TituloProcura);
        return;
    }
    bool achou = false;
    try {
        // posicionar looks the entry up by kind and code together; a database error there counts
        // as not found and gets the same message.
        achou = LivroEnderecos::posicionar(m_tipo, codigo);
    } catch (const DbError &) {
    }
    if (!achou) {
        dialogs().mensagem(freguesias ? QStringLiteral("Não encontrei a Freguesia") : QStringLiteral("Não encontrei o registo"),
                           TituloProcura);
        return;
    }
    programa().RegistoEscolhido = 1;
    accept();
}

void ProcFreguesias::saltaLetra(QChar letra)
{
    const QChar procurada = letra.toUpper();
    // Scans the name column from the top. With rows Aveiro, Beja and Braga, pressing b selects
    // Beja and scrolls it to the top.
    for (int l = 0; l < m_listagem->rowCount(); ++l) {
        const QTableWidgetItem *i = m_listagem->item(l, 1);
        if (i && !i->text().isEmpty() && i->text().at(0).toUpper() == procurada) {
            realcaLinha(l);
            m_listagem->scrollToItem(m_listagem->item(l, 0), QAbstractItemView::PositionAtTop);
            return;
        }
    }
    // No name begins with the letter: the current row stays.
    realcaLinha(std::max(0, m_listagem->currentRow()));
}

bool ProcFreguesias::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_nome) {
        if (e->type() == QEvent::FocusIn) {
            CorEntrada(m_nome);
        } else if (e->type() == QEvent::FocusOut) {
            m_nome->setText(FiltraTexto(m_nome->text()));
            CorSaida(m_nome);
        }
    } else if (o == m_listagem->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        // rowAt gives -1 below the last row, so a double click on empty space chooses nothing. The
        // event is consumed either way, so the table's own double-click handling never runs.
        const int l = m_listagem->rowAt(static_cast<QMouseEvent *>(e)->position().toPoint().y());
        if (l >= 0) {
            realcaLinha(l);
            Escolher();
        }
        return true;
    } else if (o == m_listagem && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        const QString t = k->text();
        if (k->key() == Qt::Key_Space) {
            Escolher();
            return true;
        }
        // For keys whose text is one character, letters A to Z jump by first letter and every
        // printable key is consumed. Enter and other non-printing keys go on to the table.
        if (t.size() == 1) {
            const QChar c = t.at(0);
            if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
                saltaLetra(c);
            return t.at(0).isPrint(); // other printable keys do nothing; arrows still move
        }
    }
    return QDialog::eventFilter(o, e);
}
