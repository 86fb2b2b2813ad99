/*
 * Runs the listings and statistics window. Its tabs gather the filters into a FiltrosListagem, and
 * Visualizar starts a Listagem::Passagem that passo advances one timed slice at a time from a
 * zero-interval timer. Each slice's ordered rows are appended to the grid's model, and the counts
 * and the band table are filled only at the end. While the engine reads long inside a slice,
 * aguardar pumps events through FiltroEspera, so a new Visualizar, Esc or a close only sets flags
 * that passo acts on once the read returns. Printing, exporting and graphs are ignored while a
 * pass exists, and the ManutFUNE window stays disabled while this one is open.
 */
#include "listings/listagensfune.h"

#include "core/controlos.h"
#include "documents/exportaword.h"
#include "core/janelas.h"
#include "core/modulogeral.h"
#include "core/programa.h"
#include "listings/ficheirografico.h"
#include "listings/grafico2.h"
#include "listings/modelolistagem.h"
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/relogio.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QKeyEvent>
#include <QShortcut>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

// The object name the constructor gives this window.
const QString ListagensFune::NomeJanela = QStringLiteral("ListagensFune");

namespace {

// LimpaListagens also shrinks the grid back to at most this many empty rows.
constexpr int LinhasDesenho = 14; // data rows of "Listagem" when the window opens (15 with the header)

// Twips of the old layout to pixels.
constexpr int px(int twips)
{
    return twipsParaPixeis(twips);
}

// The widths of the ten "Listagem" columns (twips); titles and alignments are the model's.
const std::array<int, 10> LargurasListagem{1065, 2415, 1710, 1030, 500, 1030, 1030, 1030, 1030, 1030};

// While the engine sorts a listing the window answers through this filter: paints and timers
// run, Esc stops the listing, and of the operator's other input only what `passa` lets through.
class FiltroEspera : public QObject {
public:
    std::function<void()> aoEsc;
    std::function<bool(QObject *)> passa;

    // Returning true swallows the event for every object in the application while the filter is
    // installed; false lets it through, which is how paints and timers keep running.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        switch (e->type()) {
        // Every key is swallowed, and Escape only calls aoEsc, so the window's Esc shortcut does
        // not fire during the wait. Escape can reach aoEsc twice (override, then press), which
        // only sets the same flag again.
        case QEvent::ShortcutOverride: // a key is offered to the shortcuts first
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape)
                aoEsc();
            return true;
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::Wheel:
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            // A mouse event reaches its object only when passa accepts that object; anything else
            // is dropped.
            return !passa(o);
        default:
            return false;
        }
    }
};

// A `max` of 0 or less leaves the QLineEdit's own maximum length in place.
QLineEdit *caixa(QWidget *pai, const QString &nome, const QString &texto, int max, QRect g)
{
    auto *e = new QLineEdit(texto, pai);
    e->setObjectName(nome);
    if (max > 0)
        e->setMaxLength(max);
    e->setGeometry(g);
    return e;
}

QLabel *rotulo(QWidget *pai, const QString &texto, QRect g, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *l = new QLabel(texto, pai);
    l->setGeometry(g);
    l->setAlignment(a);
    return l;
}

// The flags leave out ItemIsEditable, so the band cells can be selected but never typed into.
QTableWidgetItem *item(const QString &texto, Qt::Alignment a)
{
    auto *i = new QTableWidgetItem(texto);
    i->setTextAlignment(a);
    i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return i;
}

} // namespace

// The process window is disabled for as long as this window lives; the destructor and closeEvent
// enable it again.
ListagensFune::ListagensFune(QWidget *parent) : QWidget(parent)
{
    setObjectName(NomeJanela);
    setWindowTitle(QStringLiteral("Listagens e estatísticas"));
    montar();
    activarProcesso(false);
}

// A pass still alive is stopped first, which also restores the wait cursor it set.
ListagensFune::~ListagensFune()
{
    if (m_passagem)
        parar();
    activarProcesso(true);
}

// Does nothing when no ManutFUNE window exists.
void ListagensFune::activarProcesso(bool activo)
{
    if (QWidget *fune = Janelas::existente(QStringLiteral("ManutFUNE")))
        fune->setEnabled(activo);
}

// The outer frames are placed in twips converted by px; the widgets inside the tabs use plain
// pixels.
void ListagensFune::montar()
{
    setFixedSize(px(9255), px(7335));
    // The layout is measured for the small dialog font of the agencies' screens.
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSize(8);
    setFont(fonte);
    // The defaults run from 1 January of today's year to today, so the dates depend on the clock
    // at opening.
    const QDate hoje = relogio().hoje();
    const FiltrosListagem design = FiltrosListagem::padrao(hoje);
    // The maximum length of the upper boxes of the text ranges, the length of their "z" defaults.
    const int z40 = 40;

    m_opcao = new QTabWidget(this);
    m_opcao->setObjectName(QStringLiteral("Opção"));
    m_opcao->setGeometry(px(60), px(60), px(7425), px(1815));
    m_opcao->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 4px; margin: 0px; }"));
    auto separador = [this](const QString &titulo) {
        auto *w = new QWidget;
        m_opcao->addTab(w, titulo);
        return w;
    };
    // c1 is the x of the first box column, c2 the base of the second column, larg and alto the
    // width and height of a half-width box.
    const int c1 = 150, c2 = 300, larg = 145, alto = 22;

    QWidget *t = separador(QStringLiteral("Código/Nome"));
    rotulo(t, QStringLiteral("Do código"), QRect(10, 8, 130, alto));
    // Thirteen characters, as many as the 13 'z' of the upper code default.
    m_codigoX = caixa(t, QStringLiteral("CódigoX"), design.codigoX, 13, QRect(c1, 8, 110, alto));
    rotulo(t, QStringLiteral("até ao:"), QRect(265, 8, 45, alto));
    m_codigoY = caixa(t, QStringLiteral("CódigoY"), design.codigoY, 13, QRect(312, 8, 110, alto));
    auto *ajuda = new QPushButton(QStringLiteral("?"), t);
    ajuda->setObjectName(QStringLiteral("Ajuda"));
    QFont negrito = ajuda->font();
    negrito.setBold(true);
    ajuda->setFont(negrito);
    ajuda->setGeometry(430, 8, 30, alto);
    rotulo(t, QStringLiteral("Do nome do falecido"), QRect(10, 38, 135, alto));
    // The lower name box gets no limit (0), while the upper one is held to 40.
    m_nomeX = caixa(t, QStringLiteral("NomeX"), design.nomeX, 0, QRect(c1, 38, 310, alto));
    rotulo(t, QStringLiteral("até ao:"), QRect(10, 66, 130, alto));
    m_nomeY = caixa(t, QStringLiteral("NomeY"), design.nomeY, z40, QRect(c1, 66, 310, alto));
    connect(ajuda, &QPushButton::clicked, this, &ListagensFune::Ajuda);

    t = separador(QStringLiteral("Data/Sexo"));
    rotulo(t, QStringLiteral("Desde a data"), QRect(10, 8, 130, alto));
    m_dataX = new QDateEdit(design.dataX, t);
    m_dataX->setObjectName(QStringLiteral("DataX"));
    m_dataX->setGeometry(c1, 8, 120, alto);
    rotulo(t, QStringLiteral("até à data"), QRect(10, 38, 130, alto));
    m_dataY = new QDateEdit(design.dataY, t);
    m_dataY->setObjectName(QStringLiteral("DataY"));
    m_dataY->setGeometry(c1, 38, 120, alto);
    for (QDateEdit *d : {m_dataX, m_dataY}) {
        d->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
        d->setCalendarPopup(true);
    }
    m_masculino = new QCheckBox(QStringLiteral("Masculino"), t);
    m_masculino->setObjectName(QStringLiteral("Masculino"));
    m_masculino->setGeometry(c2 + 20, 8, 120, alto);
    m_feminino = new QCheckBox(QStringLiteral("Feminino"), t);
    m_feminino->setObjectName(QStringLiteral("Femenino"));
    m_feminino->setGeometry(c2 + 20, 38, 120, alto);
    // Both sexes start checked, as in the defaults; unchecking both makes the query list nothing.
    m_masculino->setChecked(true);
    m_feminino->setChecked(true);

    // A range: its two labels at xRotulo, its two boxes at xCaixa, one above the other.
    auto intervalo = [&](QWidget *pai, const QString &de, const QString &ate, const QString &nome,
                         const QString &valorX, const QString &valorY, int xRotulo, int xCaixa, int largura) {
        const int y = 6;
        rotulo(pai, de, QRect(xRotulo, y, xCaixa - xRotulo - 4, alto));
        QLineEdit *x = caixa(pai, nome + QLatin1Char('X'), valorX, 0, QRect(xCaixa, y, largura, alto));
        rotulo(pai, ate, QRect(xRotulo, y + 28, xCaixa - xRotulo - 4, alto));
        QLineEdit *yy = caixa(pai, nome + QLatin1Char('Y'), valorY, z40, QRect(xCaixa, y + 28, largura, alto));
        return std::pair{x, yy};
    };
    // The right-hand range starts just past the left-hand box: 150 - 40 + 145 + 8 = 263, with its
    // box 80 further at 343, so the left box (110 to 255) and the right label never overlap.
    const int xDireita = c1 - 40 + larg + 8, xCaixaDireita = xDireita + 80;
    t = separador(QStringLiteral("Causa"));
    std::tie(m_causaX, m_causaY) = intervalo(t, QStringLiteral("Da causa de morte"), QStringLiteral("até à"),
                                             QStringLiteral("Causa"), design.causaX, design.causaY, 10, c1, 310);
    t = separador(QStringLiteral("Cemitério"));
    std::tie(m_cemiterioX, m_cemiterioY) = intervalo(t, QStringLiteral("Do cemitério"), QStringLiteral("até ao"),
                                                     QStringLiteral("Cemitério"), design.cemiterioX, design.cemiterioY,
                                                     10, c1, 310);
    t = separador(QStringLiteral("Local./Freguesia"));
    std::tie(m_localidadeX, m_localidadeY) = intervalo(t, QStringLiteral("Da localidade"), QStringLiteral("até à"),
                                                       QStringLiteral("Localidade"), design.localidadeX,
                                                       design.localidadeY, 10, c1 - 40, larg);
    std::tie(m_freguesiaX, m_freguesiaY) = intervalo(t, QStringLiteral("Da Freguesia"), QStringLiteral("até à"),
                                                     QStringLiteral("Freguesia"), design.freguesiaX, design.freguesiaY,
                                                     xDireita, xCaixaDireita, larg);
    t = separador(QStringLiteral("Concelho/Distrito"));
    std::tie(m_concelhoX, m_concelhoY) = intervalo(t, QStringLiteral("Do Concelho"), QStringLiteral("até ao"),
                                                   QStringLiteral("Concelho"), design.concelhoX, design.concelhoY, 10,
                                                   c1 - 40, larg);
    rotulo(t, QStringLiteral("Do Distrito"), QRect(xDireita, 6, 76, alto));
    m_distritoX = new QComboBox(t);
    m_distritoX->setObjectName(QStringLiteral("DistritoX"));
    m_distritoX->setGeometry(xCaixaDireita, 6, larg, alto);
    rotulo(t, QStringLiteral("até ao"), QRect(xDireita, 34, 76, alto));
    m_distritoY = new QComboBox(t);
    m_distritoY->setObjectName(QStringLiteral("DistritoY"));
    m_distritoY->setGeometry(xCaixaDireita, 34, larg, alto);
    for (QComboBox *c : {m_distritoX, m_distritoY})
        c->addItems(Listagem::distritos());
    // The district boxes start on the first and the last entries of the list, not on the defaults'
    // text values.
    m_distritoX->setCurrentIndex(0);
    m_distritoY->setCurrentIndex(int(Listagem::distritos().size()) - 1);

    t = separador(QStringLiteral("Ordenar"));
    m_ordenacao = new QButtonGroup(this);
    // Four buttons per column: button m goes to column (m-1)/4 and row (m-1)%4, so button 10 sits
    // at x 206, y 22. Each button's id is m, so checkedId gives the 1-based sort filtros() stores.
    for (int m = 1; m <= FiltrosListagem::NumOrdenacoes; ++m) {
        auto *b = new QRadioButton(Listagem::legendaOrdenacao(m), t);
        b->setObjectName(QStringLiteral("Ordenação(%1)").arg(m));
        b->setGeometry(6 + ((m - 1) / 4) * 100, 2 + ((m - 1) % 4) * 20, 98, 20);
        if (m >= 3 && m <= 5) {
            QFont f = b->font();
            f.setBold(true);
            b->setFont(f);
        }
        m_ordenacao->addButton(b, m);
    }
    m_ordenacao->button(1)->setChecked(true);
    m_comTotais = new QCheckBox(QStringLiteral("Com Totais"), t);
    m_comTotais->setObjectName(QStringLiteral("ComTotais"));
    m_comTotais->setGeometry(210, 64, 95, 18);
    m_comTotais->setAutoFillBackground(true);
    m_comTotais->setStyleSheet(QStringLiteral("QCheckBox { background: #404040; color: white; }"));
    m_comTotais->setToolTip(QStringLiteral("Faz uma linha com o Total dos defuntos sempre que muda o valor da variável"));
    auto *sub = new QFrame(t);
    sub->setFrameShape(QFrame::StyledPanel);
    sub->setGeometry(315, 2, 170, 82);
    m_subOrdenacao = new QButtonGroup(this);
    // Three buttons per column inside the frame: button 6 is in column 1, row 2, at x 88, y 54.
    // The ids 1 to 6 are the sub sort.
    for (int n = 1; n <= FiltrosListagem::NumSubOrdenacoes; ++n) {
        auto *b = new QRadioButton(Listagem::legendaSubOrdenacao(n), sub);
        b->setObjectName(QStringLiteral("SubOrd(%1)").arg(n));
        b->setGeometry(4 + ((n - 1) / 3) * 84, 2 + ((n - 1) % 3) * 26, 82, 24);
        m_subOrdenacao->addButton(b, n);
    }
    m_subOrdenacao->button(1)->setChecked(true);
    // The window opens on the "Ordenar" tab, the last one built.
    m_opcao->setCurrentWidget(t);

    // Buttons beside the tabs.
    auto *botoes = new QFrame(this);
    botoes->setFrameShape(QFrame::StyledPanel);
    botoes->setGeometry(px(7530), px(90), px(1665), px(1755));
    auto *visualizar = new QPushButton(QStringLiteral("&Visualizar"), botoes);
    visualizar->setObjectName(QStringLiteral("Visualizar"));
    visualizar->setGeometry(8, 8, px(1665) - 16, 50);
    // Button 0 exports to a spreadsheet and button 1 to a document, and its index is what Exportar
    // receives. The two share the frame's inner width in halves.
    for (int i = 0; i < 2; ++i) {
        auto *b = new QPushButton(i == 0 ? QStringLiteral("Excel") : QStringLiteral("Word"), botoes);
        b->setObjectName(QStringLiteral("Excel(%1)").arg(i));
        b->setToolTip(i == 0 ? QStringLiteral("Exportar a listagem para uma folha de cálculo")
                             : QStringLiteral("Exportar a listagem para uma tabela de um documento"));
        b->setGeometry(8 + i * ((px(1665) - 16) / 2), 66, (px(1665) - 16) / 2 - 2, 40);
        connect(b, &QPushButton::clicked, this, [this, i] { Exportar(i); });
    }
    connect(visualizar, &QPushButton::clicked, this, &ListagensFune::Visualizar);

    // The grid opens with LinhasDesenho blank rows before any listing is run.
    m_modelo = new ModeloListagem(this);
    m_modelo->limpar(LinhasDesenho);
    m_listagem = new QTableView(this);
    m_listagem->setModel(m_modelo);
    m_listagem->setObjectName(QStringLiteral("Listagem"));
    m_listagem->setGeometry(px(60), px(1890), px(9135), px(2805));
    m_listagem->verticalHeader()->hide();
    m_listagem->setWordWrap(false);
    m_listagem->verticalHeader()->setDefaultSectionSize(18);
    m_listagem->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed); // no size kept per row
    m_listagem->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listagem->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A double-click anywhere in a column sorts the listing by that column's text.
    connect(m_listagem, &QTableView::doubleClicked, this, [this](const QModelIndex &i) { ordenarColuna(i.column()); });
    // Queued: the message runs from the event loop after the read that failed has returned, not
    // inside it.
    connect(m_modelo, &ModeloListagem::erroLeitura, this, [this](int numero) {
        // Once per listing: the grid asks again at every paint.
        if (m_erroLeitura)
            return;
        m_erroLeitura = true;
        dialogs().mensagem(QStringLiteral("Erro na Visualização estatísticas nº %1").arg(numero), QString(), Icone::Nenhum);
    }, Qt::QueuedConnection);
    cabecalhoListagem();
    // Each slice of a pass runs from this zero-interval single-shot timer, which passo re-arms
    // while the pass is not over. The event loop therefore runs between slices.
    m_fatia = new QTimer(this);
    m_fatia->setSingleShot(true);
    m_fatia->setInterval(0);
    connect(m_fatia, &QTimer::timeout, this, [this] { passo(); });
    // Only while the focus is in this window or its children; Cancelar ignores it when no pass
    // exists.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, &ListagensFune::Cancelar);

    // Statistics panel.
    auto *estat = new QFrame(this);
    estat->setFrameShape(QFrame::StyledPanel);
    estat->setGeometry(px(90), px(4740), px(7335), px(2535));
    // Each entry points at the member that receives its count label, so the loop both builds the
    // label and stores it.
    struct Contagem {
        QLabel **label;
        const char *nome;
        const char *legenda;
        QColor cor;
    };
    const Contagem contagens[] = {{&m_nClientes, "Nclientes", "Total registos:", Qt::black},
                                  {&m_nMasculinos, "Nmasculinos", "Masculinos:", QColor(0, 0, 255)},
                                  {&m_nFemininos, "Nfemeninos", "Femininos:", QColor(192, 0, 192)},
                                  {&m_nAdultos, "Nadultos", "Adultos:", Qt::black},
                                  {&m_nCriancas, "Ncrianças", "Crianças:", Qt::black}};
    // Rows 24 pixels apart: after the five counts y is 134, where the print button goes.
    int y = 14;
    for (const Contagem &c : contagens) {
        QLabel *leg = rotulo(estat, QString::fromUtf8(c.legenda), QRect(4, y, 95, 20), Qt::AlignRight | Qt::AlignVCenter);
        QFont f = leg->font();
        f.setBold(true);
        leg->setFont(f);
        QPalette pal = leg->palette();
        pal.setColor(QPalette::WindowText, c.cor);
        leg->setPalette(pal);
        *c.label = rotulo(estat, QStringLiteral("0"), QRect(102, y, 60, 20), Qt::AlignCenter);
        (*c.label)->setObjectName(QString::fromUtf8(c.nome));
        (*c.label)->setFont(f);
        (*c.label)->setFrameShape(QFrame::Panel);
        (*c.label)->setFrameShadow(QFrame::Sunken);
        y += 24;
    }
    auto *imprimirEsta = new QPushButton(QStringLiteral("Im&primir estatísticas"), estat);
    imprimirEsta->setObjectName(QStringLiteral("ImprimirEsta"));
    imprimirEsta->setGeometry(4, y + 2, 158, 26);
    connect(imprimirEsta, &QPushButton::clicked, this, &ListagensFune::ImprimirEsta);
    // Column 0 holds the band label; columns 1 to 3 hold men, women and total, the three counts of
    // each band in the result.
    m_idades = new QTableWidget(16, 4, estat);
    m_idades->setObjectName(QStringLiteral("IdadeX"));
    m_idades->setGeometry(px(2520), px(360), px(4635), px(2025));
    m_idades->verticalHeader()->hide();
    m_idades->verticalHeader()->setDefaultSectionSize(18);
    m_idades->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_idades->setHorizontalHeaderLabels({"Idade", "Masculino", "Feminino", "Total"});
    const int largurasIdades[] = {1000, 1100, 1100, 1100};
    for (int c = 0; c < 4; ++c)
        m_idades->setColumnWidth(c, px(largurasIdades[c]));
    // Every cell gets an item now, because LimpaListagens, contagens and dadosImpressao only set
    // or read the text of existing items.
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 4; ++c)
            m_idades->setItem(r, c, item(c == 0 ? Listagem::bandas().at(r) : QString(), Qt::AlignCenter));

    // Actions.
    auto *accoes = new QFrame(this);
    accoes->setFrameShape(QFrame::StyledPanel);
    accoes->setGeometry(px(7470), px(4740), px(1755), px(2535));
    auto *imprimir = new QPushButton(QStringLiteral("&Imprimir"), accoes);
    imprimir->setObjectName(QStringLiteral("Imprimir"));
    auto *graficos = new QPushButton(QStringLiteral("&Gráficos"), accoes);
    graficos->setObjectName(QStringLiteral("Estatisticas"));
    auto *sair = new QPushButton(QStringLiteral("     &Sair"), accoes);
    sair->setObjectName(QStringLiteral("Sair"));
    int yb = 10;
    for (QPushButton *b : {imprimir, graficos, sair}) {
        b->setGeometry(8, yb, px(1755) - 16, 44);
        yb += 54;
    }
    connect(imprimir, &QPushButton::clicked, this, &ListagensFune::Imprimir);
    connect(graficos, &QPushButton::clicked, this, &ListagensFune::Estatisticas);
    connect(sair, &QPushButton::clicked, this, &ListagensFune::Sair);

    // These boxes change colour on focus through eventFilter below.
    for (QLineEdit *e : {m_codigoX, m_codigoY, m_nomeX, m_nomeY, m_causaX, m_causaY, m_cemiterioX, m_cemiterioY,
                         m_localidadeX, m_localidadeY, m_freguesiaX, m_freguesiaY, m_concelhoX})
        e->installEventFilter(this);
}

// The ten column widths, applied again each time the grid is cleared.
void ListagensFune::cabecalhoListagem()
{
    for (int c = 0; c < 10; ++c)
        m_listagem->setColumnWidth(c, px(LargurasListagem[size_t(c)]));
}

// A snapshot of the widgets; Visualizar keeps it so the end of the pass uses the filters the pass
// was started with, even if the operator edits the boxes meanwhile.
FiltrosListagem ListagensFune::filtros() const
{
    FiltrosListagem f;
    f.codigoX = m_codigoX->text();
    f.codigoY = m_codigoY->text();
    f.nomeX = m_nomeX->text();
    f.nomeY = m_nomeY->text();
    f.dataX = m_dataX->date();
    f.dataY = m_dataY->date();
    f.masculino = m_masculino->isChecked();
    f.feminino = m_feminino->isChecked();
    f.causaX = m_causaX->text();
    f.causaY = m_causaY->text();
    f.cemiterioX = m_cemiterioX->text();
    f.cemiterioY = m_cemiterioY->text();
    f.localidadeX = m_localidadeX->text();
    f.localidadeY = m_localidadeY->text();
    f.freguesiaX = m_freguesiaX->text();
    f.freguesiaY = m_freguesiaY->text();
    f.concelhoX = m_concelhoX->text();
    f.concelhoY = m_concelhoY->text();
    f.distritoX = m_distritoX->currentText();
    f.distritoY = m_distritoY->currentText();
    f.ordenacao = m_ordenacao->checkedId();
    f.subOrdenacao = m_subOrdenacao->checkedId();
    f.comTotais = m_comTotais->isChecked();
    return f;
}

// Clears the read-error flag so the next listing's first grid error is shown again, and empties
// the band counts while keeping their labels. The five count labels are not touched here.
void ListagensFune::LimpaListagens()
{
    m_erroLeitura = false;
    // A 300-row listing goes back to 14 blank rows, while a grid of 5 rows asks for 5.
    m_modelo->limpar(std::min(m_modelo->rowCount(), LinhasDesenho));
    cabecalhoListagem();
    for (int r = 0; r < 16; ++r)
        for (int c = 1; c < 4; ++c)
            m_idades->item(r, c)->setText(QString());
}

// Starts a new listing, stopping any pass in progress. Every path after the wait cursor is set
// ends through parar, which restores it.
void ListagensFune::Visualizar()
{
    // The pass cannot be destroyed here when this runs from aguardar, inside the pass's own read.
    // The flags make passo stop it once the read returns, and interrompida then calls Visualizar
    // again.
    if (m_passagem) {
        // From inside the engine's read: stop it there, then list again.
        if (m_noPasso) {
            m_parar = m_repetir = true;
            return;
        }
        parar();
    }
    LimpaListagens();
    const FiltrosListagem f = filtros();
    // The pass is tied to this database object and its connection handle, both recorded below so
    // that passo can tell when they were replaced.
    Database *bd = programa().bd.BDFunerária.get();
    try {
        if (!bd || !bd->isOpen())
            throw DbError(ErroBD::ObjectoInvalido, QStringLiteral("Base de dados não aberta."));
        // Preparing the query can fail; the shared cursor is then put back on every process before
        // the message.
        m_passagem = std::make_unique<Listagem::Passagem>(*bd, f);
    } catch (const DbError &e) {
        CursorEmTodos();
        dialogs().mensagem(QStringLiteral("Erro na Visualização estatísticas nº %1").arg(e.numero()), QString(),
                           Icone::Nenhum);
        return;
    }
    m_filtrosPassagem = f;
    m_bdPassagem = bd;
    m_ligacao = bd->handle();
    m_mostradas = 0;
    // Stale stop, repeat or close requests from an earlier pass must not act on this one.
    m_parar = m_repetir = m_fechar = false;
    // The pass calls this while one read takes long; its true return makes the pass stop and
    // throw.
    m_passagem->aoDemorar = [this] { return aguardar(); };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A short first slice, so that rows whose order is known at once show at once.
    passo(std::min(Fatia, 5));
}

// A negative `ms` means the standard slice length.
void ListagensFune::passo(int ms)
{
    if (!m_passagem)
        return;
    // A save in another window reopens the databases: the pass's connection is gone with it.
    Database *bd = programa().bd.BDFunerária.get();
    // A changed object or handle means the connection the prepared statement belongs to is gone,
    // so the pass is dropped instead of advanced.
    if (bd != m_bdPassagem || !bd || bd->handle() != m_ligacao) {
        interrompida();
        return;
    }
    bool fim = false;
    int erro = 0, erroCursor = 0;
    // While this is true, Visualizar, Cancelar and closeEvent only set flags, because the pass is
    // still on the stack.
    m_noPasso = true;
    try {
        // When aoDemorar stops the pass, avancar throws, so `erro` is set even for a stop the
        // operator asked for.
        fim = m_passagem->avancar(ms < 0 ? Fatia : ms);
    } catch (const DbError &e) {
        erro = e.numero();
    }
    // At the end, the shared cursor on the listing (still inside the engine's reading).
    if (fim && erro == 0 && !m_parar) {
        try {
            // This callback's result is ignored, but Esc or a close during it still sets m_parar,
            // which is checked next. A cursor failure is kept for terminar rather than reported
            // here.
            CursorNaListagem(m_filtrosPassagem, [this] { aguardar(); });
        } catch (const DbError &e) {
            erroCursor = e.numero();
        }
    }
    m_noPasso = false;
    // Checked before the error, so a pass the operator stopped (which threw) ends quietly with an
    // empty grid and no error message.
    if (m_parar) {
        interrompida();
        return;
    }
    // An engine failure: the grid keeps the rows already shown, the counts stay empty, and the
    // shared cursor goes back to every process.
    if (erro != 0) {
        parar();
        CursorEmTodos();
        dialogs().mensagem(QStringLiteral("Erro na Visualização estatísticas nº %1").arg(erro), QString(), Icone::Nenhum);
        emit listagemTerminada();
        return;
    }
    // The rows whose order is known go to the grid now; the counts wait for the end.
    const std::vector<qint64> &ordem = m_passagem->resultado().ordem;
    m_modelo->acrescentar(ordem, m_mostradas);
    m_mostradas = ordem.size();
    if (fim)
        terminar(erroCursor);
    else
        m_fatia->start();
}

// Runs events for up to 20 ms while the engine works and returns whether a stop was asked. A
// nested call from within those events returns the current flag without pumping again.
bool ListagensFune::aguardar()
{
    if (m_aAguardar)
        return m_parar;
    m_aAguardar = true;
    FiltroEspera filtro;
    filtro.aoEsc = [this] { m_parar = true; };
    // The window's frame (its close box) and "Visualizar" still take the mouse.
    QWidget *visualizar = findChild<QWidget *>(QStringLiteral("Visualizar"));
    // Null when the window is not inside an MDI frame; then only "Visualizar" takes the mouse.
    QWidget *moldura = qobject_cast<QMdiSubWindow *>(parentWidget());
    filtro.passa = [=](QObject *o) { return o == visualizar || (moldura && o == moldura); };
    // No grid, window or timer reads on the connection the engine is reading with.
    Database::LeituraLonga longa(programa().bd.BDFunerária.get());
    // Installed on the application so that every object's events pass through it. It is removed
    // before return, because the filter lives on this stack frame.
    qApp->installEventFilter(&filtro);
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    qApp->removeEventFilter(&filtro);
    m_aAguardar = false;
    return m_parar;
}

// Destroys the pass, stops the slice timer and restores the wait cursor. It must never run while
// m_noPasso is true, which is why the callers check that flag first.
void ListagensFune::parar()
{
    m_passagem.reset();
    m_fatia->stop();
    m_parar = false;
    QApplication::restoreOverrideCursor();
}

// The flags are copied and cleared before acting, so the Visualizar or Sair triggered here starts
// from clean flags.
void ListagensFune::interrompida()
{
    const bool repetir = m_repetir, fechar = m_fechar;
    m_repetir = m_fechar = false;
    parar();
    // Nothing of a stopped listing stays: an empty grid and empty counts.
    LimpaListagens();
    for (QLabel *l : {m_nClientes, m_nMasculinos, m_nFemininos, m_nAdultos, m_nCriancas})
        l->setText(QString());
    emit listagemTerminada();
    // The close waits for the event loop, after this call chain has unwound; the close that
    // closeEvent ignored during the read is repeated this way.
    if (fechar)
        QTimer::singleShot(0, this, &ListagensFune::Sair);
    else if (repetir)
        Visualizar();
}

// Inside the engine's read only a flag can be set; otherwise the pass is dropped at once.
void ListagensFune::Cancelar()
{
    if (!m_passagem)
        return;
    if (m_noPasso)
        m_parar = true;
    else
        interrompida();
}

// The result is taken before parar destroys the pass that holds it.
void ListagensFune::terminar(int erroCursor)
{
    Listagem::Resultado r = m_passagem->tomar();
    parar();
    // The ordered rows already sit in the grid, but on a cursor failure the counts and sort texts
    // are left as they were cleared.
    if (erroCursor != 0) {
        CursorEmTodos();
        dialogs().mensagem(QStringLiteral("Erro na Visualização estatísticas nº %1").arg(erroCursor), QString(),
                           Icone::Nenhum);
        emit listagemTerminada();
        return;
    }
    m_textoOrdenacao = r.ordenacao;
    m_textoSubOrdenacao = r.subOrdenacao;
    // An empty listing still writes its counts, all zeros and blanks, after the message.
    if (r.vazia())
        dialogs().mensagem(QStringLiteral("Não encontrei o registo no  ficheiro."),
                           QStringLiteral("Mensagem de informação de Procura"));
    contagens(r);
    emit listagemTerminada();
}

// Band cells and the men and women labels show "" for zero, while the totals, adults and children
// are always numbers.
void ListagensFune::contagens(const Listagem::Resultado &res)
{
    for (int b = 0; b < 16; ++b)
        for (int c = 0; c < 3; ++c)
            m_idades->item(b, c + 1)->setText(Listagem::textoBanda(res.contagens[size_t(b)][size_t(c)]));
    m_nClientes->setText(QString::number(res.registos));
    m_nMasculinos->setText(Listagem::textoContagem(res.masculinos, true));
    m_nFemininos->setText(Listagem::textoContagem(res.femininos, true));
    m_nAdultos->setText(QString::number(res.adultos));
    m_nCriancas->setText(QString::number(res.criancas));
}

// Runs a read of the listing's cells under the hourglass. A DbError becomes the listing error
// message, and the return of false tells the caller to stop.
bool ListagensFune::lerListagem(const std::function<void()> &leitura)
{
    try {
        Ampulheta ampulheta;
        leitura();
    } catch (const DbError &e) {
        dialogs().mensagem(QStringLiteral("Erro na Visualização estatísticas nº %1").arg(e.numero()), QString(),
                           Icone::Nenhum);
        return false;
    }
    return true;
}

// Ignored while a pass runs and for an index without a column (-1). Without a listing only the
// column marking changes.
void ListagensFune::ordenarColuna(int coluna)
{
    if (m_passagem || coluna < 0)
        return;
    if (m_modelo->temListagem()
        && !lerListagem([&] {
               m_modelo->reordenar(Listagem::ordenadaPorColuna(*programa().bd.BDFunerária, m_modelo->ordem(), coluna));
           }))
        return;
    // No data row is left highlighted; the sorted column stays current.
    m_listagem->clearSelection();
    // NoUpdate makes the cell current without selecting it.
    if (m_modelo->rowCount() > 0)
        m_listagem->selectionModel()->setCurrentIndex(m_modelo->index(0, coluna), QItemSelectionModel::NoUpdate);
    m_listagem->scrollToTop();
    MarcaColunaOrdenada(m_listagem, coluna);
}

// Without a listing, the blank design rows are given as empty lists: from row 10, asking 10 of 14
// rows, gives 4 lists of ten empty cells.
std::vector<QStringList> ListagensFune::linhas(size_t desde, size_t n) const
{
    std::vector<QStringList> r;
    if (!m_modelo->temListagem()) {
        const size_t vazias = size_t(m_modelo->rowCount());
        for (size_t i = desde; i < std::min(vazias, desde + n); ++i)
            r.push_back(QStringList(10, QString()));
        return r;
    }
    for (Listagem::Linha &l : m_modelo->ler(desde, n))
        r.push_back(std::move(l.celulas));
    return r;
}

// The sort texts are those of the last finished listing, while the filter boxes are read as they
// are now. The row reader captures this window, so it is valid only while the window lives.
DadosImpressao ListagensFune::dadosImpressao() const
{
    DadosImpressao d;
    d.nomeFuneraria = programa().NomeFunerária;
    d.legenda = windowTitle();
    d.codigoX = m_codigoX->text();
    d.codigoY = m_codigoY->text();
    d.nomeX = m_nomeX->text();
    d.nomeY = m_nomeY->text();
    d.dataX = m_dataX->date();
    d.dataY = m_dataY->date();
    d.ordenacao = m_textoOrdenacao;
    d.subOrdenacao = m_textoSubOrdenacao;
    // The grid's rows are read a window at a time as the printout goes.
    d.linhasListagem = size_t(m_modelo->rowCount());
    d.lerListagem = [this](size_t desde, size_t n) { return linhas(desde, n); };
    // Each band row carries four texts, its label and then the men, women and total as shown.
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 4; ++c)
            d.idades[size_t(r)] << m_idades->item(r, c)->text();
    d.nClientes = m_nClientes->text();
    d.nMasculinos = m_nMasculinos->text();
    d.nFemininos = m_nFemininos->text();
    d.nAdultos = m_nAdultos->text();
    d.nCriancas = m_nCriancas->text();
    return d;
}

// The printout returns an error text, empty when it succeeded. A PrinterError becomes `inicio`,
// its number, a line break and its message.
void ListagensFune::imprimirCom(const std::function<QString(PrinterPage &)> &impressao, const QString &inicio)
{
    QString erro;
    try {
        Ampulheta ampulheta;
        erro = impressao(impressoraListagens());
    } catch (const PrinterError &e) {
        erro = inicio + QString::number(e.numero()) + QLatin1Char('\n') + e.mensagem();
    }
    if (!erro.isEmpty())
        dialogs().mensagem(erro, QString(), Icone::Critico);
}

void ListagensFune::Imprimir()
{
    if (m_passagem)
        return;
    const DadosImpressao d = dadosImpressao();
    imprimirCom([&](PrinterPage &p) { return ImprimirListagem(p, d); }, QStringLiteral("Erro ao Imprimir a listagem código: "));
}

void ListagensFune::ImprimirEsta()
{
    if (m_passagem)
        return;
    const DadosImpressao d = dadosImpressao();
    imprimirCom([&](PrinterPage &p) { return ImprimirEstatisticas(p, d); },
                QStringLiteral("Erro ao Imprimir as estatísticas código: "));
}

void ListagensFune::Estatisticas()
{
    if (m_passagem)
        return;
    // The count label's text decides, so an empty label after a stopped listing reads as 0 and is
    // refused.
    if (m_nClientes->text().trimmed().toInt() <= 1) {
        dialogs().mensagem(QStringLiteral("Terá que ter mais do que 1 movimento"), QStringLiteral("Gráficos"));
        return;
    }
    const DadosImpressao d = dadosImpressao();
    const QString ficheiro = FicheiroGrafico::caminho();
    // The graph data is written to its file first; on failure no graph window opens.
    const QString erro = FicheiroGrafico::escrever(ficheiro, DadosGrafico::daEstatistica(d.dataX, d.dataY, d.idades));
    if (!erro.isEmpty()) {
        dialogs().mensagem(erro, QStringLiteral("Gráficos"), Icone::Exclamacao);
        return;
    }
    // The window is disabled for as long as the modal graph runs.
    setEnabled(false);
    Grafico2 grafico(ficheiro, d, this);
    grafico.exec();
    setEnabled(true);
}

void ListagensFune::Ajuda()
{
    const QStringList linhas{
        QStringLiteral("Poderá utilizar neste filtro 'Wildcards' tais como:"),
        QStringLiteral("'*' e '?'. Com estas opções as procuras podem"),
        QStringLiteral("ser bastante mais precisas, podendo procurar"),
        QStringLiteral("quaisquer conjunto de caracteres dentro do"),
        QStringLiteral("nome. Exemplos:"),
        QStringLiteral("*Tavim* - procura todos os registos que tenham"),
        QStringLiteral("              o nome Tavim."),
        QStringLiteral("Ed????? - todos os nomes começados por 'Ed' e"),
        QStringLiteral("              cujo o primeiro nome tenha mais cinco"),
        QStringLiteral("              digitos."),
        QStringLiteral("José* - todos os nomes começados por José"),
        QStringLiteral("*Rebelim - todos os nomes acabados em Rebelim"),
        QStringLiteral("PODE UTILIZAR MINÚSCULAS OU MAIÚSCULAS"),
    };
    // Each line ends in a tab before its line break.
    dialogs().mensagem(linhas.join(QStringLiteral("\t\n")), QStringLiteral("Ajuda do filtro de pesquisa"), Icone::Informacao);
}

// Ignored while a pass runs. Any read failure cancels the whole export after the message.
void ListagensFune::Exportar(int indice)
{
    if (m_passagem)
        return;
    // The whole grid: its titles, then every row, read a window at a time.
    TabelaTextos tabela;
    {
        QStringList titulos;
        for (int c = 0; c < ModeloListagem::Colunas; ++c)
            titulos << ModeloListagem::titulo(c);
        tabela.acrescentar(titulos);
    }
    const size_t n = size_t(m_modelo->rowCount());
    const bool lida = lerListagem([&] {
        constexpr size_t Janela = 500;
        // Windows of 500 rows: 1200 rows are read as 500, 500 and 200.
        for (size_t desde = 0; desde < n; desde += Janela)
            for (const QStringList &l : linhas(desde, std::min(Janela, n - desde)))
                tabela.acrescentar(l);
    });
    if (!lida)
        return;
    // Index 0 goes to the spreadsheet; any other index goes to a document.
    if (indice == 0)
        ExportaExcel(tabela, QStringLiteral("Listagem"));
    else
        ExportaWord(tabela, FormatoExportacao::Docx, QStringLiteral("Listagem"));
}

// Closing the MDI frame closes this window with it, which goes through closeEvent.
void ListagensFune::Sair()
{
    if (auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget()))
        moldura->close();
    else
        close();
}

// Only focus changes are handled; every event still goes on to QWidget.
bool ListagensFune::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn)
        CorEntrada(qobject_cast<QWidget *>(o));
    else if (e->type() == QEvent::FocusOut)
        CorSaida(qobject_cast<QWidget *>(o));
    return QWidget::eventFilter(o, e);
}

bool ListagensFune::event(QEvent *e)
{
    // Inside the main window: a fixed frame with its close box, no minimise or maximise.
    if (e->type() == QEvent::ParentChange) {
        // Runs each time the window is given a new parent, so the frame's flags are set once it is
        // inside the MDI area.
        if (auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget()))
            moldura->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    }
    return QWidget::event(e);
}

// A close during the engine's read is refused and remembered; interrompida calls Sair again once
// the read has returned.
void ListagensFune::closeEvent(QCloseEvent *e)
{
    if (m_passagem) {
        // Closed from inside the engine's read: it stops there and the window closes after.
        if (m_noPasso) {
            m_parar = m_fechar = true;
            e->ignore();
            return;
        }
        parar();
    }
    // The process window is enabled again whenever the close goes through.
    activarProcesso(true);
    QWidget::closeEvent(e);
}
