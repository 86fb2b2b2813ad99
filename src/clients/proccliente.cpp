#include "clients/proccliente.h"

#include "core/grelhaprocura.h"

#include "clients/fichacliente.h"
#include "core/modulogeral.h"
#include "core/programa.h"
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/recordset.h"

#include <QButtonGroup>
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

namespace ProcuraClientes {

QString padrao(const QString &texto)
{
    if (texto.startsWith(QLatin1Char('*')) || texto.endsWith(QLatin1Char('*')))
        return texto;
    return QLatin1Char('*') + texto + QLatin1Char('*');
}

std::vector<Linha> procurar(Database &bd, Campo campo, const QString &texto)
{
    QString coluna = QStringLiteral("Nome");
    QString ordem = QStringLiteral("Nome");
    switch (campo) {
    case Campo::Codigo:
        coluna = ordem = QStringLiteral("Código");
        break;
    case Campo::Nome:
        break;
    case Campo::Telemovel:
        coluna = QStringLiteral("Telemóvel");
        break;
    case Campo::NIF:
        coluna = QStringLiteral("NIF");
        break;
    }
    Statement st = bd.prepare(QStringLiteral("SELECT Código, Nome FROM Clientes WHERE %1 LIKE ? ORDER BY %2, Código")
                                  .arg(coluna, ordem));
    st.bind(1, padrao(texto));
    std::vector<Linha> r;
    while (st.step())
        r.push_back({st.column(0).toString(), st.column(1).toString()});
    return r;
}

} // namespace ProcuraClientes

namespace {
const QString TituloProcura = QStringLiteral("Problemas na Procura");
const QString Dica = QStringLiteral("Para localizar na grelha, prima teclas de A a Z");
constexpr int LinhasBranco = 6;
// 5250 x 3270 twips at 15 twips a pixel.
constexpr int Largura = 350;
constexpr int Altura = 218;
}

ProcCliente::ProcCliente(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("ProcCliente"));
    setWindowTitle(QStringLiteral("Clientes: Procura no Ficheiro"));
    montar();
}

ProcCliente::~ProcCliente() = default;

bool ProcCliente::escolher(QWidget *parent)
{
    programa().RegistoEscolhido = 0;
    ProcCliente procura(parent);
    procura.exec();
    return programa().RegistoEscolhido == 1;
}

void ProcCliente::montar()
{
    setFixedSize(Largura, Altura);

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
    m_tipos->button(2)->setChecked(true);
    connect(m_tipos, &QButtonGroup::idClicked, this, [this] { m_nome->setFocus(Qt::OtherFocusReason); });

    m_nome = new QLineEdit(this);
    m_nome->setObjectName(QStringLiteral("Nome"));
    m_nome->setMaxLength(30);
    m_nome->installEventFilter(this);

    m_procurar = new QPushButton(QStringLiteral("&Procurar"), this);
    m_procurar->setObjectName(QStringLiteral("Procurar"));
    m_procurar->setDefault(true);
    m_sair = new QPushButton(QStringLiteral("&Sair"), this);
    m_sair->setObjectName(QStringLiteral("Sair"));
    m_sair->setAutoDefault(false);
    connect(m_procurar, &QPushButton::clicked, this, &ProcCliente::Procurar);
    connect(m_sair, &QPushButton::clicked, this, &ProcCliente::Sair);

    auto *linhaTexto = new QHBoxLayout;
    linhaTexto->setSpacing(4);
    linhaTexto->addWidget(m_nome, 1);
    linhaTexto->addWidget(m_procurar);
    linhaTexto->addWidget(m_sair);

    m_listagem = CriaGrelhaProcura(this, LinhasBranco, Dica);
    m_listagem->installEventFilter(this);
    connect(m_listagem, &QTableWidget::cellClicked, this, [this](int linha, int) { realcaLinha(linha); });
    connect(m_listagem, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) {
        realcaLinha(linha);
        Escolher();
    });

    auto *dica = new QLabel(Dica, this);
    dica->setObjectName(QStringLiteral("Label2"));
    dica->setAlignment(Qt::AlignCenter);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(6, 6, 6, 4);
    l->setSpacing(4);
    l->addLayout(linhaTipos);
    l->addLayout(linhaTexto);
    l->addWidget(m_listagem, 1);
    l->addWidget(dica);

    setTabOrder(m_nome, m_procurar);
    setTabOrder(m_procurar, m_listagem);
    setTabOrder(m_listagem, m_sair);
}

void ProcCliente::showEvent(QShowEvent *ev)
{
    QDialog::showEvent(ev);
    CentraNoEcra(this);
}

void ProcCliente::limparResultados()
{
    // Six blank rows; the first one's code cell holds one blank, as the old grid reset left it.
    m_listagem->clearContents();
    m_listagem->setRowCount(LinhasBranco);
    m_listagem->setItem(0, 0, new QTableWidgetItem(QStringLiteral(" ")));
}

void ProcCliente::Procurar()
{
    limparResultados();
    std::vector<ProcuraClientes::Linha> linhas;
    try {
        Database *bd = programa().bd.BDComum.get();
        if (!bd || !bd->isOpen())
            throw DbError(ErroBD::ObjectoInvalido, QStringLiteral("Base de dados não aberta."));
        const int k = m_tipos->checkedId();
        linhas = ProcuraClientes::procurar(*bd, ProcuraClientes::Campo(k < 1 ? 2 : k), m_nome->text());
    } catch (const DbError &e) {
        dialogs().mensagem(QStringLiteral("Erro na procura de clientes: %1").arg(e.numero()), TituloProcura,
                           Icone::Critico);
        return;
    }
    if (linhas.empty()) {
        dialogs().mensagem(QStringLiteral("Não encontrei o registo no  ficheiro."),
                           QStringLiteral("Mensagem de informação de Procura"));
        return;
    }
    const int n = int(linhas.size());
    m_listagem->setUpdatesEnabled(false);
    m_listagem->clearContents();
    m_listagem->setRowCount(n + LinhasBranco);
    for (int i = 0; i < n; ++i) {
        m_listagem->setItem(i, 0, new QTableWidgetItem(linhas[size_t(i)].codigo));
        m_listagem->setItem(i, 1, new QTableWidgetItem(linhas[size_t(i)].nome));
    }
    m_listagem->setItem(n, 0, new QTableWidgetItem(QStringLiteral(" ")));
    m_listagem->setUpdatesEnabled(true);
    m_listagem->setFocus(Qt::OtherFocusReason);
    realcaLinha(0);
    m_listagem->scrollToTop();
}

void ProcCliente::realcaLinha(int linha)
{
    if (linha < 0 || linha >= m_listagem->rowCount())
        return;
    m_listagem->setCurrentCell(linha, 0);
    m_listagem->selectRow(linha);
}

void ProcCliente::Escolher()
{
    const int linha = m_listagem->currentRow();
    if (linha < 0)
        return;
    const QTableWidgetItem *celula = m_listagem->item(linha, 0);
    const QString codigo = celula ? celula->text() : QString();
    if (codigo.isEmpty())
        return;

    // The dialog is gone before the cursor moves; a failed find is told after it.
    m_saindo = true;
    hide();
    programa().RegistoEscolhido = 0;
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
    if (m_saindo) {
        QDialog::reject();
        return;
    }
    Sair();
}

void ProcCliente::saltaLetra(QChar letra)
{
    const int lembrada = m_listagem->currentRow();
    const QChar procurada = letra.toUpper();
    for (int r = 0; r < m_listagem->rowCount(); ++r) {
        const QTableWidgetItem *nome = m_listagem->item(r, 1);
        if (nome && !nome->text().isEmpty() && nome->text().at(0).toUpper() == procurada) {
            realcaLinha(r);
            m_listagem->scrollToItem(nome, QAbstractItemView::PositionAtTop);
            return;
        }
    }
    realcaLinha(lembrada);
}

bool ProcCliente::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == m_nome) {
        // The text is bound as a value: apostrophes and the like are searched as typed.
        if (ev->type() == QEvent::FocusIn)
            CorEntrada(m_nome);
        else if (ev->type() == QEvent::FocusOut)
            CorSaida(m_nome);
    } else if (obj == m_listagem && ev->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(ev);
        const QString t = k->text();
        if (t.isEmpty() || k->key() == Qt::Key_Escape || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab
            || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const QChar c = t.at(0);
        if (c == QLatin1Char(' '))
            Escolher();
        else if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            saltaLetra(c);
        return true;
    }
    return QDialog::eventFilter(obj, ev);
}
