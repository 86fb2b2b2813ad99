#include "listings/listagensfune.h"

#include "core/controlos.h"
#include "documents/exportaword.h"
#include "core/janelas.h"
#include "core/modulogeral.h"
#include "core/programa.h"
#include "listings/ficheirografico.h"
#include "listings/grafico2.h"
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
#include <QScrollBar>
#include <QTableWidget>

const QString ListagensFune::NomeJanela = QStringLiteral("ListagensFune");

namespace {

// The rows read into the grid when a listing is shown, and beyond the last visible row as the
// operator scrolls.
constexpr int JanelaListagem = 200;
constexpr int LinhasDesenho = 14; // data rows of "Listagem" when the window opens (15 with the header)

// Twips of the old layout to pixels.
constexpr int px(int twips)
{
    return twipsParaPixeis(twips);
}

struct Coluna {
    const char *titulo;
    int largura; // twips
    Qt::Alignment alinhamento;
};
const std::array<Coluna, 10> ColunasListagem{{
    {"Código", 1065, Qt::AlignLeft | Qt::AlignBottom},
    {"Nome", 2415, Qt::AlignLeft | Qt::AlignTop},
    {"Localidade", 1710, Qt::AlignLeft | Qt::AlignTop},
    {"Data Óbito", 1030, Qt::AlignLeft | Qt::AlignBottom},
    {"Idade", 500, Qt::AlignHCenter | Qt::AlignTop},
    {"Local", 1030, Qt::AlignLeft | Qt::AlignVCenter},
    {"Cemitério", 1030, Qt::AlignLeft | Qt::AlignBottom},
    {"Freguesia", 1030, Qt::AlignLeft | Qt::AlignBottom},
    {"Dt.Nascimento", 1030, Qt::AlignLeft | Qt::AlignBottom},
    {"Causa de morte", 1030, Qt::AlignLeft | Qt::AlignTop},
}};

// Back colour of the subtotal cells (&HFFFF80).
const QColor CorTotal(128, 255, 255);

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

QTableWidgetItem *item(const QString &texto, Qt::Alignment a)
{
    auto *i = new QTableWidgetItem(texto);
    i->setTextAlignment(a);
    i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return i;
}

} // namespace

ListagensFune::ListagensFune(QWidget *parent) : QWidget(parent)
{
    setObjectName(NomeJanela);
    setWindowTitle(QStringLiteral("Listagens e estatísticas"));
    montar();
    activarProcesso(false);
}

ListagensFune::~ListagensFune()
{
    activarProcesso(true);
}

void ListagensFune::activarProcesso(bool activo)
{
    if (QWidget *fune = Janelas::existente(QStringLiteral("ManutFUNE")))
        fune->setEnabled(activo);
}

void ListagensFune::montar()
{
    setFixedSize(px(9255), px(7335));
    // The layout is measured for the small dialog font of the agencies' screens.
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSize(8);
    setFont(fonte);
    const QDate hoje = relogio().hoje();
    const FiltrosListagem design = FiltrosListagem::padrao(hoje);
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
    const int c1 = 150, c2 = 300, larg = 145, alto = 22;

    QWidget *t = separador(QStringLiteral("Código/Nome"));
    rotulo(t, QStringLiteral("Do código"), QRect(10, 8, 130, alto));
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
    m_distritoX->setCurrentIndex(0);
    m_distritoY->setCurrentIndex(int(Listagem::distritos().size()) - 1);

    t = separador(QStringLiteral("Ordenar"));
    m_ordenacao = new QButtonGroup(this);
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
    for (int n = 1; n <= FiltrosListagem::NumSubOrdenacoes; ++n) {
        auto *b = new QRadioButton(Listagem::legendaSubOrdenacao(n), sub);
        b->setObjectName(QStringLiteral("SubOrd(%1)").arg(n));
        b->setGeometry(4 + ((n - 1) / 3) * 84, 2 + ((n - 1) % 3) * 26, 82, 24);
        m_subOrdenacao->addButton(b, n);
    }
    m_subOrdenacao->button(1)->setChecked(true);
    m_opcao->setCurrentWidget(t);

    // Buttons beside the tabs.
    auto *botoes = new QFrame(this);
    botoes->setFrameShape(QFrame::StyledPanel);
    botoes->setGeometry(px(7530), px(90), px(1665), px(1755));
    auto *visualizar = new QPushButton(QStringLiteral("&Visualizar"), botoes);
    visualizar->setObjectName(QStringLiteral("Visualizar"));
    visualizar->setGeometry(8, 8, px(1665) - 16, 50);
    for (int i = 0; i < 2; ++i) {
        auto *b = new QPushButton(i == 0 ? QStringLiteral("Excel") : QStringLiteral("Word"), botoes);
        b->setObjectName(QStringLiteral("Excel(%1)").arg(i));
        b->setToolTip(i == 0 ? QStringLiteral("Exportar a listagem para uma folha de cálculo")
                             : QStringLiteral("Exportar a listagem para uma tabela de um documento"));
        b->setGeometry(8 + i * ((px(1665) - 16) / 2), 66, (px(1665) - 16) / 2 - 2, 40);
        connect(b, &QPushButton::clicked, this, [this, i] { Exportar(i); });
    }
    connect(visualizar, &QPushButton::clicked, this, &ListagensFune::Visualizar);

    m_listagem = new QTableWidget(LinhasDesenho, 10, this);
    m_listagem->setObjectName(QStringLiteral("Listagem"));
    m_listagem->setGeometry(px(60), px(1890), px(9135), px(2805));
    m_listagem->verticalHeader()->hide();
    m_listagem->setWordWrap(false);
    m_listagem->verticalHeader()->setDefaultSectionSize(18);
    m_listagem->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listagem->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(m_listagem, &QTableWidget::cellDoubleClicked, this, [this](int, int coluna) {
        if (completar())
            OrdenaGrelha(m_listagem, coluna);
    });
    connect(m_listagem->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        const int ultima = m_listagem->rowAt(m_listagem->viewport()->height());
        preencherAte((ultima < 0 ? m_listagem->rowCount() : ultima + 1) + JanelaListagem);
    });
    cabecalhoListagem();

    // Statistics panel.
    auto *estat = new QFrame(this);
    estat->setFrameShape(QFrame::StyledPanel);
    estat->setGeometry(px(90), px(4740), px(7335), px(2535));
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

    for (QLineEdit *e : {m_codigoX, m_codigoY, m_nomeX, m_nomeY, m_causaX, m_causaY, m_cemiterioX, m_cemiterioY,
                         m_localidadeX, m_localidadeY, m_freguesiaX, m_freguesiaY, m_concelhoX})
        e->installEventFilter(this);
}

void ListagensFune::cabecalhoListagem()
{
    QStringList titulos;
    for (const Coluna &c : ColunasListagem)
        titulos << QString::fromUtf8(c.titulo);
    m_listagem->setHorizontalHeaderLabels(titulos);
    for (int c = 0; c < 10; ++c)
        m_listagem->setColumnWidth(c, px(ColunasListagem[size_t(c)].largura));
}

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

void ListagensFune::LimpaListagens()
{
    m_resultado = {};
    m_preenchidas = 0;
    m_listagem->clearContents();
    if (m_listagem->rowCount() > LinhasDesenho)
        m_listagem->setRowCount(LinhasDesenho);
    cabecalhoListagem();
    for (int r = 0; r < 16; ++r)
        for (int c = 1; c < 4; ++c)
            m_idades->item(r, c)->setText(QString());
}

void ListagensFune::Visualizar()
{
    LimpaListagens();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const VisualizacaoListagem v = VisualizarListagem(filtros());
    QApplication::restoreOverrideCursor();
    if (v.erro != 0) {
        dialogs().mensagem(QStringLiteral("Erro na Visualização estatísticas nº %1").arg(v.erro), QString(),
                           Icone::Nenhum);
        return;
    }
    m_textoOrdenacao = v.resultado.ordenacao;
    m_textoSubOrdenacao = v.resultado.subOrdenacao;
    if (v.resultado.vazia())
        dialogs().mensagem(QStringLiteral("Não encontrei o registo no  ficheiro."),
                           QStringLiteral("Mensagem de informação de Procura"));
    mostrar(v.resultado);
}

void ListagensFune::mostrar(Listagem::Resultado r)
{
    const int n = int(r.ordem.size());
    if (n > 0)
        m_listagem->setRowCount(n); // the emptied rows left from before go
    m_resultado = std::move(r);
    m_preenchidas = 0;
    preencherAte(JanelaListagem);
    const Listagem::Resultado &res = m_resultado;
    for (int b = 0; b < 16; ++b)
        for (int c = 0; c < 3; ++c)
            m_idades->item(b, c + 1)->setText(Listagem::textoBanda(res.contagens[size_t(b)][size_t(c)]));
    m_nClientes->setText(QString::number(res.registos));
    m_nMasculinos->setText(Listagem::textoContagem(res.masculinos, true));
    m_nFemininos->setText(Listagem::textoContagem(res.femininos, true));
    m_nAdultos->setText(QString::number(res.adultos));
    m_nCriancas->setText(QString::number(res.criancas));
}

bool ListagensFune::preencherAte(int linha)
{
    const int ate = std::min(linha, int(m_resultado.ordem.size()));
    if (ate <= m_preenchidas)
        return true;
    std::vector<Listagem::Linha> linhas;
    try {
        linhas = Listagem::celulas(*programa().bd.BDFunerária, m_resultado, size_t(m_preenchidas),
                                   size_t(ate - m_preenchidas));
    } catch (const DbError &e) {
        dialogs().mensagem(QStringLiteral("Erro na Visualização estatísticas nº %1").arg(e.numero()), QString(),
                           Icone::Nenhum);
        return false;
    }
    m_listagem->setUpdatesEnabled(false);
    for (const Listagem::Linha &l : linhas) {
        for (int c = 0; c < 10; ++c) {
            QTableWidgetItem *it = item(l.celulas.value(c), ColunasListagem[size_t(c)].alinhamento);
            if (l.total && c > 0)
                it->setBackground(CorTotal);
            m_listagem->setItem(m_preenchidas, c, it);
        }
        ++m_preenchidas;
    }
    m_listagem->setUpdatesEnabled(true);
    return true;
}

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
    for (int r = 0; r < m_listagem->rowCount(); ++r) {
        QStringList l;
        for (int c = 0; c < 10; ++c) {
            const QTableWidgetItem *it = m_listagem->item(r, c);
            l << (it ? it->text() : QString());
        }
        d.listagem.push_back(l);
    }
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

void ListagensFune::imprimirCom(const std::function<QString(PrinterPage &)> &impressao, const QString &inicio)
{
    QString erro;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        erro = impressao(impressoraListagens());
    } catch (const PrinterError &e) {
        erro = inicio + QString::number(e.numero()) + QLatin1Char('\n') + e.mensagem();
    }
    QApplication::restoreOverrideCursor();
    if (!erro.isEmpty())
        dialogs().mensagem(erro, QString(), Icone::Critico);
}

void ListagensFune::Imprimir()
{
    if (!completar())
        return;
    const DadosImpressao d = dadosImpressao();
    imprimirCom([&](PrinterPage &p) { return ImprimirListagem(p, d); }, QStringLiteral("Erro ao Imprimir a listagem código: "));
}

void ListagensFune::ImprimirEsta()
{
    const DadosImpressao d = dadosImpressao();
    imprimirCom([&](PrinterPage &p) { return ImprimirEstatisticas(p, d); },
                QStringLiteral("Erro ao Imprimir as estatísticas código: "));
}

void ListagensFune::Estatisticas()
{
    if (m_nClientes->text().trimmed().toInt() <= 1) {
        dialogs().mensagem(QStringLiteral("Terá que ter mais do que 1 movimento"), QStringLiteral("Gráficos"));
        return;
    }
    const DadosImpressao d = dadosImpressao();
    const QString ficheiro = FicheiroGrafico::caminho();
    const QString erro = FicheiroGrafico::escrever(ficheiro, DadosGrafico::daEstatistica(d.dataX, d.dataY, d.idades));
    if (!erro.isEmpty()) {
        dialogs().mensagem(erro, QStringLiteral("Gráficos"), Icone::Exclamacao);
        return;
    }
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
    dialogs().mensagem(linhas.join(QStringLiteral("\t\n")), QStringLiteral("Ajuda do filtro de pesquisa"), Icone::Informacao);
}

void ListagensFune::Exportar(int indice)
{
    if (!completar())
        return;
    if (indice == 0)
        ExportaExcel(m_listagem, QStringLiteral("Listagem"));
    else
        ExportaWord(m_listagem, FormatoExportacao::Docx, QStringLiteral("Listagem"));
}

void ListagensFune::Sair()
{
    if (auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget()))
        moldura->close();
    else
        close();
}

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
        if (auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget()))
            moldura->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    }
    return QWidget::event(e);
}

void ListagensFune::closeEvent(QCloseEvent *e)
{
    activarProcesso(true);
    QWidget::closeEvent(e);
}
