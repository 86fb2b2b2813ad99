/*
 * Lists deceased records chosen by a period, name, cemetery and code range, lets the operator mark
 * rows, turns the marked codes into a web page and then previews or uploads it. One class serves
 * two kinds of publication, and the kind picks its columns, captions, intervals and page name
 * through dif(). A stacked widget holds three pages: the selection grid (0), the generation panel
 * (1) and the publishing panel (2). The busy flag and the generated flag, passed through
 * actualizarBotoes, decide which buttons work, so Pré-Visualizar and Publicar only become usable
 * after a successful Gerar. Closing is refused while a run or a panel is active, but an upload is
 * cancelled instead.
 */
#include "publishing/publinet.h"

#include "core/base.h"
#include "core/controlos.h"
#include "core/definicoes.h"
#include "core/exportagrelha.h"
#include "core/modelolinhas.h"
#include "core/formulario.h"
#include "core/janelas.h"
#include "core/modulogeral.h"
#include "core/programa.h"
#include "listings/procdefuntos.h"
#include "platform/caminhos.h"
#include "platform/dialogs.h"
#include "platform/relogio.h"
#include "publishing/frmbrowser.h"
#include "publishing/publimail.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {
// The grid's columns keep their proportions, widened for today's larger screen font.
constexpr int TwipsPorPixelGrelha = 10;
// The hosting service's domain, after the agency's sub-domain in the own-server row.
const QString DominioAlojamento = QStringLiteral("alojamento.example");

// The filter boxes and the two dates, from the form layer (the dates and NomeY take no colours).
const CampoFormulario CamposFiltro[] = {
    {.controlo = "DataX", .especie = EspecieControlo::DataHora, .legenda = "dd-MM-yyyy", .coraFoco = false},
    {.controlo = "DataY", .especie = EspecieControlo::DataHora, .legenda = "dd-MM-yyyy", .coraFoco = false},
    {.controlo = "NomeX", .especie = EspecieControlo::Texto},
    {.controlo = "NomeY", .especie = EspecieControlo::Texto, .limite = 40, .coraFoco = false},
    {.controlo = "TipoX", .especie = EspecieControlo::Texto, .limite = 45},
    {.controlo = "TipoY", .especie = EspecieControlo::Texto, .limite = 45},
    {.controlo = "CódigoX", .especie = EspecieControlo::Texto, .limite = 13},
    {.controlo = "CódigoY", .especie = EspecieControlo::Texto, .limite = 13},
};

// Every button gets an objectName so it can be found by name, and auto-default is off so it never
// becomes the default button of a dialog that contains it.
QPushButton *botao(QWidget *pai, const QString &nome, const QString &legenda)
{
    auto *b = new QPushButton(legenda, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Registers factories by window name: both publication windows use this class and differ only by
// TipoPublicacao, and the mail window gets the current Base window, if any, as its parent.
void registarJanelasPublicacao()
{
    Janelas::registar(QStringLiteral("PubliNet"), [] { return new PubliNet(TipoPublicacao::Necrologia); });
    Janelas::registar(QStringLiteral("PubliNetMissas"), [] { return new PubliNet(TipoPublicacao::Missas); });
    Janelas::registar(FrmBrowser::NomeJanela, [] { return new FrmBrowser; });
    Janelas::registar(PubliMail::NomeJanela, [] { return new PubliMail(Base::actual()); });
}

// montar runs before the defaults are written because it creates m_form. The defaults depend on
// the kind and on today's date from relogio(). The final actualizarBotoes sets the first button
// state from the page shown and from the busy and generated flags.
PubliNet::PubliNet(TipoPublicacao tipo, QWidget *parent) : QWidget(parent), m_tipo(tipo), m_grelha(tipo)
{
    setObjectName(dif().nomeJanela);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(dif().legenda);
    montar();
    const FiltrosPublicacao f = FiltrosPublicacao::predefinidos(m_tipo, relogio().hoje());
    m_form->escrever(QStringLiteral("DataX"), f.dataX);
    m_form->escrever(QStringLiteral("DataY"), f.dataY);
    m_form->escrever(QStringLiteral("NomeX"), f.nomeX);
    m_form->escrever(QStringLiteral("NomeY"), f.nomeY);
    m_form->escrever(QStringLiteral("TipoX"), f.tipoX);
    m_form->escrever(QStringLiteral("TipoY"), f.tipoY);
    m_form->escrever(QStringLiteral("CódigoX"), f.codigoX);
    m_form->escrever(QStringLiteral("CódigoY"), f.codigoY);
    actualizarBotoes();
}

PubliNet::~PubliNet() = default;

void PubliNet::montar()
{
    // The form must exist before montarSeparadores, which places its widgets through
    // m_form->widget.
    m_form = new Formulario(this, CamposFiltro);
    m_pilha = new QStackedWidget(this);
    auto *seleccao = new QWidget;
    auto *ls = new QVBoxLayout(seleccao);
    ls->setContentsMargins(0, 0, 0, 0);
    ls->addWidget(montarSeparadores());

    // The list and then 14 blank rows, odd rows shaded.
    std::vector<ModeloLinhas::Coluna> colunas;
    for (const ColunaPublicacao &c : dif().colunas)
        colunas.push_back({QString::fromUtf8(c.titulo), c.alinhamento});
    // The model shows the grid's own list, so every change to the grid must be followed by
    // recarregar, which actualizarGrelha does.
    m_modelo = new ModeloLinhas(m_grelha.lista(), std::move(colunas), GrelhaPublicacao::LinhasVazias,
                                ModeloLinhas::Brancas::Depois, this);
    m_listagem = new QTableView(this);
    m_listagem->setObjectName(QStringLiteral("Listagem"));
    m_listagem->setModel(m_modelo);
    m_listagem->verticalHeader()->hide();
    // A fixed row height of the font height plus 4 keeps every row, blank ones included, the same
    // size.
    m_listagem->verticalHeader()->setDefaultSectionSize(m_listagem->fontMetrics().height() + 4);
    m_listagem->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed); // no size kept per row
    m_listagem->setWordWrap(false);
    m_listagem->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listagem->setSelectionMode(QAbstractItemView::NoSelection);
    // The drawn widths, at least as wide as the header and a date with its time on today's font.
    const QFontMetrics fm = m_listagem->fontMetrics();
    for (size_t c = 0; c < dif().colunas.size(); ++c) {
        const ColunaPublicacao &col = dif().colunas[c];
        // Twips become pixels by dividing by 10. For example, a 1200-twip column is drawn 120 px
        // wide unless its title needs more, so a title 110 px wide gives 122 px.
        int largura = std::max(col.largura / TwipsPorPixelGrelha, fm.horizontalAdvance(QString::fromUtf8(col.titulo)) + 12);
        if (col.forma == ColunaPublicacao::Forma::DataHora)
            largura = std::max(largura, fm.horizontalAdvance(QStringLiteral("00-00-0000 00:00")) + 10);
        m_listagem->setColumnWidth(int(c), largura);
    }
    // The clicked row goes to marcar, which updates the grid's marks, the model and the
    // marked-count label together.
    connect(m_listagem, &QTableView::clicked, this, [this](const QModelIndex &i) { marcar(i.row()); });
    ls->addWidget(m_listagem, 1);

    // The two labels are later written by actualizarGrelha: the listed count goes in m_nclientes
    // and the marked count in m_sclientes, which Gerar and publicarFtp also read.
    auto *contadores = CaixaContadores(nullptr, m_nclientes, m_sclientes);
    auto *limpa = botao(this, QStringLiteral("DesSel(0)"), QStringLiteral("   &Limpa"));
    auto *selecciona = botao(this, QStringLiteral("DesSel(1)"), QStringLiteral("&Selecciona"));
    auto *inserir = botao(this, QStringLiteral("Inserir"), QStringLiteral("   &Inserir"));
    // DesSel(0) clears every mark and DesSel(1) marks every row, because MarcaTodas is passed i ==
    // 1.
    connect(limpa, &QPushButton::clicked, this, [this] { DesSel(0); });
    connect(selecciona, &QPushButton::clicked, this, [this] { DesSel(1); });
    connect(inserir, &QPushButton::clicked, this, &PubliNet::Inserir);
    auto *fundo = new QHBoxLayout;
    fundo->addWidget(contadores);
    fundo->addWidget(limpa);
    fundo->addWidget(selecciona);
    fundo->addWidget(inserir);
    fundo->addStretch();
    ls->addLayout(fundo);

    // The insertion order fixes the page indexes that actualizarBotoes, Gerar, GeSair and
    // mostrarPainelPublicar rely on: 0 selection, 1 generation, 2 publishing.
    m_pilha->addWidget(seleccao);
    m_pilha->addWidget(montarPainelGerar());
    m_pilha->addWidget(montarPainelPublicar());

    // The right-hand column: the selection, the three steps and the exit.
    auto *visualizar = botao(this, QStringLiteral("Visualizar"), QStringLiteral("&Visualizar  "));
    auto *excel = botao(this, QStringLiteral("Excel"), QStringLiteral("Folha de cálculo"));
    connect(visualizar, &QPushButton::clicked, this, &PubliNet::Visualizar);
    connect(excel, &QPushButton::clicked, this, &PubliNet::Excel);
    auto *internet = new QGroupBox(QStringLiteral("InterNet"));
    internet->setObjectName(QStringLiteral("PanelB"));
    auto *li = new QVBoxLayout(internet);
    m_gerar = botao(this, QStringLiteral("Gerar"), QStringLiteral("       &Gerar"));
    m_previsualizar = botao(this, QStringLiteral("Prévisualizar"), QStringLiteral("&Pré-Visualizar"));
    m_publicar = botao(this, QStringLiteral("Publicar"), QStringLiteral("       &Publicar"));
    for (QPushButton *b : {m_gerar, m_previsualizar, m_publicar}) {
        b->setMinimumHeight(twipsParaPixeis(555));
        li->addWidget(b);
    }
    li->addStretch();
    connect(m_gerar, &QPushButton::clicked, this, &PubliNet::Gerar);
    connect(m_previsualizar, &QPushButton::clicked, this, &PubliNet::Previsualizar);
    connect(m_publicar, &QPushButton::clicked, this, &PubliNet::Publicar);
    m_sair = botao(this, QStringLiteral("Sair"), QStringLiteral("     &Sair"));
    // Sair closes through closeEvent, so the busy and panel checks there still apply.
    connect(m_sair, &QPushButton::clicked, this, &QWidget::close);
    auto *direita = new QVBoxLayout;
    direita->addWidget(visualizar);
    direita->addWidget(excel);
    direita->addWidget(internet, 1);
    direita->addWidget(m_sair);

    auto *raiz = new QHBoxLayout(this);
    raiz->addWidget(m_pilha, 1);
    raiz->addLayout(direita);
    int largura = 0;
    for (const ColunaPublicacao &c : dif().colunas)
        largura += c.largura;
    // The grid's minimum width is the columns' twips over 10 plus 20, capped at 7035/10 + 20 = 723
    // px. Columns adding up to 9000 twips would ask for 920 px but get 723.
    m_listagem->setMinimumWidth(std::min(largura / TwipsPorPixelGrelha + 20, 7035 / TwipsPorPixelGrelha + 20));
    resize(dif().larguraTwips / TwipsPorPixelGrelha + 60, twipsParaPixeis(dif().alturaTwips) + 120);
}

QWidget *PubliNet::montarSeparadores()
{
    auto *opcao = new QTabWidget;
    opcao->setObjectName(QStringLiteral("Opção"));
    auto painel = [](const QString &titulo, QWidget *w) {
        auto *g = new QGroupBox(titulo);
        auto *l = new QVBoxLayout(g);
        l->addWidget(w);
        return g;
    };
    // Builds a tab with a "from" box and a "to" box taken from the form by control name, plus an
    // optional extra widget on the right.
    auto doisPaineis = [&](const QString &t1, const char *c1, const QString &t2, const char *c2, QWidget *extra = nullptr) {
        auto *p = new QWidget;
        auto *l = new QHBoxLayout(p);
        l->addWidget(painel(t1, m_form->widget(QString::fromUtf8(c1))));
        l->addWidget(painel(t2, m_form->widget(QString::fromUtf8(c2))));
        if (extra)
            l->addWidget(extra);
        return p;
    };

    // Tab 1: the period and the interval buttons between its two dates.
    auto *datas = new QGroupBox(dif().legendaIntervalo);
    auto *ld = new QHBoxLayout(datas);
    ld->addWidget(painel(QStringLiteral("Desde a data"), m_form->widget(QStringLiteral("DataX"))));
    auto *botoes = new QHBoxLayout;
    m_intervalo = new QButtonGroup(this);
    // The button id is its index in dif().intervalos, and its caption is that number of days. The
    // id is passed on to Intervalo by idClicked.
    for (int i = 0; i < 5; ++i) {
        auto *r = CriaOpcao(datas, QStringLiteral("Intervalo(%1)").arg(i), QString::number(dif().intervalos[size_t(i)]));
        m_intervalo->addButton(r, i);
        botoes->addWidget(r);
    }
    m_intervalo->button(0)->setChecked(true);
    connect(m_intervalo, &QButtonGroup::idClicked, this, &PubliNet::Intervalo);
    ld->addLayout(botoes);
    ld->addWidget(painel(QStringLiteral("até à data"), m_form->widget(QStringLiteral("DataY"))));
    opcao->addTab(datas, dif().primeiroSeparador);

    opcao->addTab(doisPaineis(QStringLiteral("Do defunto"), "NomeX", QStringLiteral("até ao"), "NomeY"), QStringLiteral("&Nome"));
    opcao->addTab(doisPaineis(QStringLiteral("Do cemitério"), "TipoX", QStringLiteral("até ao cemitério"), "TipoY"),
                  QStringLiteral("Cemitério"));
    auto *ajuda = botao(this, QStringLiteral("Ajuda"), QStringLiteral("?"));
    connect(ajuda, &QPushButton::clicked, this, &PubliNet::Ajuda);
    opcao->addTab(doisPaineis(QStringLiteral("Do código"), "CódigoX", QStringLiteral("até ao código"), "CódigoY", ajuda),
                  QStringLiteral("Código"));

    auto *ordem = new QWidget;
    auto *lo = new QGridLayout(ordem);
    m_ordenacao = new QButtonGroup(this);
    const char *ordens[] = {"Código", "Nome", "Cemitério", "Data Óbito", "Concelho", "Sexo"};
    // The ids run from 1 to 6, not 0, because filtros copies checkedId straight into ordenacao.
    // The grid fills column by column, so id 4 lands in row 0 of column 1.
    for (int i = 1; i <= 6; ++i) {
        auto *r = CriaOpcao(ordem, QStringLiteral("Ordenação(%1)").arg(i), QString::fromUtf8(ordens[i - 1]));
        m_ordenacao->addButton(r, i);
        lo->addWidget(r, (i - 1) % 3, (i - 1) / 3);
    }
    m_ordenacao->button(4)->setChecked(true);
    auto *sub = new QGroupBox(QStringLiteral("Sub-Ordenação"));
    auto *lsub = new QVBoxLayout(sub);
    m_subOrdena = new QButtonGroup(this);
    const char *sentidos[] = {"Ascendente", "Descendente"};
    for (int i = 0; i < 2; ++i) {
        auto *r = CriaOpcao(sub, QStringLiteral("SubOrdena(%1)").arg(i), QString::fromUtf8(sentidos[i]));
        m_subOrdena->addButton(r, i);
        lsub->addWidget(r);
    }
    // Id 1 means descending, which is the one test filtros makes.
    m_subOrdena->button(1)->setChecked(true);
    lo->addWidget(sub, 0, 2, 3, 1);
    opcao->addTab(ordem, QStringLiteral("Ordenação"));

    auto *ultimo = new QWidget;
    // The two mass boxes exist only for the Missas kind. filtros tests m_missa7 for null to tell
    // the kinds apart, so the Necrologia window keeps the missa fields at their defaults and shows
    // an empty Tema tab.
    if (m_tipo == TipoPublicacao::Missas) {
        auto *incluir = new QGroupBox(QStringLiteral("Incluir"));
        auto *lm = new QVBoxLayout(incluir);
        m_missa7 = CriaMarca(incluir, QStringLiteral("Missa7"), QStringLiteral("Missa do 7º Dia"));
        m_missaMes = CriaMarca(incluir, QStringLiteral("MissaMês"), QStringLiteral("Missa do Mês"));
        m_missa7->setChecked(true);
        m_missaMes->setChecked(true);
        lm->addWidget(m_missa7);
        lm->addWidget(m_missaMes);
        auto *lu = new QHBoxLayout(ultimo);
        lu->addWidget(incluir);
        lu->addStretch();
        opcao->addTab(ultimo, QStringLiteral("Missas"));
    } else {
        opcao->addTab(ultimo, QStringLiteral("Tema"));
    }
    opcao->setCurrentIndex(0);
    return opcao;
}

QWidget *PubliNet::montarPainelGerar()
{
    auto *p = new QGroupBox(QStringLiteral("A transformar dados em página da InterNet"));
    p->setObjectName(QStringLiteral("Pgerar"));
    auto *l = new QVBoxLayout(p);
    auto *f = new QFormLayout;
    // These labels stay empty until Gerar copies the page name, the marked count and the two dates
    // into them.
    m_gpagina = CriaRotuloBranco(p, QStringLiteral("Gpagina"));
    m_tdefuntos = CriaRotuloBranco(p, QStringLiteral("Tdefuntos"));
    m_ldataX = CriaRotuloBranco(p, QStringLiteral("Ldatax"));
    m_ldataY = CriaRotuloBranco(p, QStringLiteral("LdataY"));
    f->addRow(QStringLiteral("Nome da página:"), m_gpagina);
    f->addRow(QStringLiteral("Total de defuntos Selecionados:"), m_tdefuntos);
    f->addRow(QStringLiteral(" Desde a data:"), m_ldataX);
    f->addRow(QStringLiteral(" até à data:"), m_ldataY);
    l->addLayout(f);
    l->addWidget(new QLabel(QStringLiteral("Texto da publicação")));
    m_oracao = new QPlainTextEdit(p);
    m_oracao->setObjectName(QStringLiteral("Oração"));
    m_oracao->setReadOnly(true);
    m_oracao->setMaximumHeight(twipsParaPixeis(945));
    l->addWidget(m_oracao);
    l->addWidget(new QLabel(QStringLiteral("Registo")));
    m_registo = new QPlainTextEdit(p);
    m_registo->setObjectName(QStringLiteral("Registo"));
    m_registo->setReadOnly(true);
    l->addWidget(m_registo, 1);
    l->addWidget(new QLabel(QStringLiteral("Percentagem de execução")));
    m_percentagem = new QProgressBar(p);
    m_percentagem->setObjectName(QStringLiteral("Percentagem"));
    m_percentagem->setRange(0, 100);
    m_percentagem->setValue(0);
    l->addWidget(m_percentagem);
    m_geSair = botao(p, QStringLiteral("GeSair"), QStringLiteral("     &Sair"));
    connect(m_geSair, &QPushButton::clicked, this, &PubliNet::GeSair);
    auto *lb = new QHBoxLayout;
    lb->addStretch();
    lb->addWidget(m_geSair);
    l->addLayout(lb);
    return p;
}

QWidget *PubliNet::montarPainelPublicar()
{
    auto *p = new QGroupBox(dif().legendaPublicar);
    p->setObjectName(QStringLiteral("Ppublicar"));
    auto *l = new QVBoxLayout(p);
    // Row 0 is the own server, built from the trimmed Subdomínio and the hosting domain. Rows 1 to
    // 3 show AlojamentoProprio::Portais[0..2]. Only row 0's bar and mark are driven, by
    // publicarFtp and marcarEstado.
    for (int i = 0; i < 4; ++i) {
        const QString titulo = i == 0 ? QStringLiteral("Servidor Próprio: http://") + programa().Subdomínio.trimmed() +
                                            QStringLiteral(".") + DominioAlojamento
                                      : QStringLiteral("Servidor Público: ") + AlojamentoProprio::Portais[i - 1];
        auto *t = new QLabel(titulo, p);
        t->setObjectName(QStringLiteral("TituloP(%1)").arg(i));
        QFont fonte = t->font();
        fonte.setBold(true);
        t->setFont(fonte);
        QPalette pal = t->palette();
        pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
        t->setPalette(pal);
        l->addWidget(t);
        auto *linha = new QHBoxLayout;
        m_percentagemP[i] = new QProgressBar(p);
        m_percentagemP[i]->setObjectName(QStringLiteral("PercentagemP(%1)").arg(i));
        m_percentagemP[i]->setRange(0, 100);
        m_percentagemP[i]->setValue(0);
        m_publiStatus[i] = botao(p, QStringLiteral("PubliStatus(%1)").arg(i), QStringLiteral("X"));
        linha->addWidget(m_percentagemP[i], 1);
        linha->addWidget(m_publiStatus[i]);
        l->addLayout(linha);
    }
    l->addWidget(new QLabel(QStringLiteral("Mensagens do Servidor de Internet")));
    m_mensagens = new QPlainTextEdit(p);
    m_mensagens->setObjectName(QStringLiteral("Mensagens"));
    m_mensagens->setReadOnly(true);
    l->addWidget(m_mensagens, 1);
    m_publiSair = botao(p, QStringLiteral("PubliSair"), QStringLiteral("     &Sair"));
    connect(m_publiSair, &QPushButton::clicked, this, &PubliNet::PubliSair);
    auto *lb = new QHBoxLayout;
    lb->addStretch();
    lb->addWidget(m_publiSair);
    l->addLayout(lb);
    return p;
}

// Reads the filters from the controls each time it is called, so Visualizar always uses what is on
// screen at that moment.
FiltrosPublicacao PubliNet::filtros() const
{
    FiltrosPublicacao f;
    f.codigoX = m_form->texto(QStringLiteral("CódigoX"));
    f.codigoY = m_form->texto(QStringLiteral("CódigoY"));
    f.nomeX = m_form->texto(QStringLiteral("NomeX"));
    f.nomeY = m_form->texto(QStringLiteral("NomeY"));
    f.tipoX = m_form->texto(QStringLiteral("TipoX"));
    f.tipoY = m_form->texto(QStringLiteral("TipoY"));
    f.dataX = m_form->ler(QStringLiteral("DataX")).toDate();
    f.dataY = m_form->ler(QStringLiteral("DataY")).toDate();
    f.ordenacao = m_ordenacao->checkedId();
    f.descendente = m_subOrdena->checkedId() == 1;
    if (m_missa7) {
        f.missa7 = m_missa7->isChecked();
        f.missaMes = m_missaMes->isChecked();
    }
    return f;
}

QString PubliNet::pastaWeb() const
{
    return Caminhos::naPasta(programa().PastaDados, QStringLiteral("web"));
}

// Gerar and Previsualizar both build the page path through this function, so the browser opens the
// same file the generator was given by name.
QString PubliNet::caminhoPagina() const
{
    return QDir(pastaWeb()).filePath(dif().nomePagina(dadosConfig()));
}

void PubliNet::actualizarGrelha()
{
    m_modelo->recarregar();
    m_nclientes->setText(QString::number(m_grelha.listadas()));
    m_sclientes->setText(QString::number(m_grelha.marcadas()));
}

// While busy, every button here is off. The right-hand buttons also need page 0, and
// Pré-Visualizar and Publicar also need a generated page. The panels' Sair buttons depend only on
// the busy flag. closeEvent reads m_sair's state as "grid shown and idle".
void PubliNet::actualizarBotoes()
{
    const bool painel = m_pilha->currentIndex() != 0;
    m_gerar->setEnabled(!m_ocupada && !painel);
    m_previsualizar->setEnabled(!m_ocupada && m_gerada && !painel);
    m_publicar->setEnabled(!m_ocupada && m_gerada && !painel);
    m_sair->setEnabled(!m_ocupada && !painel);
    m_geSair->setEnabled(!m_ocupada);
    m_publiSair->setEnabled(!m_ocupada);
}

void PubliNet::setOcupada(bool ocupada)
{
    m_ocupada = ocupada;
    actualizarBotoes();
}

// When an action is set, Publicar calls it instead of publicarFtp.
void PubliNet::setAccaoPublicar(std::function<void(PubliNet &)> accao)
{
    m_accaoPublicar = std::move(accao);
}

void PubliNet::mostrarPainelPublicar(bool mostrar)
{
    // Hiding the panel always returns to the grid at 0, never to the generation page.
    m_pilha->setCurrentIndex(mostrar ? 2 : 0);
    actualizarBotoes();
}

QProgressBar *PubliNet::percentagemP(int i) const
{
    // Any index outside 0 to 3 gives null rather than reading past the four rows.
    return i >= 0 && i < 4 ? m_percentagemP[i] : nullptr;
}

QPushButton *PubliNet::publiStatus(int i) const
{
    return i >= 0 && i < 4 ? m_publiStatus[i] : nullptr;
}

void PubliNet::Visualizar()
{
    Programa &p = programa();
    try {
        // A closed database is thrown as error 3420, so it shows the same message as a failing
        // query. On any error the grid and its counters are left as they were.
        if (!p.bd.BDFunerária)
            throw DbError(3420, QStringLiteral("A base de dados dos processos não está aberta."));
        m_grelha.visualizar(*p.bd.BDFunerária, filtros());
    } catch (const DbError &e) {
        dialogs().mensagem(QStringLiteral(" Erro ListaFichas: (visualizar): %1").arg(e.numero()));
        return;
    }
    actualizarGrelha();
    if (m_grelha.listadas() == 0)
        dialogs().mensagem(QStringLiteral("Não encontrei o registo no  ficheiro."),
                           QStringLiteral("Mensagem de informação de Procura"));
}

void PubliNet::Inserir()
{
    // Nothing is added if no record is chosen or the deceased recordset is not open. Otherwise the
    // current record of RsDefuntos is added to the grid.
    if (!EscolheRegisto<ProcDefuntos>(this) || !programa().bd.RsDefuntos)
        return;
    m_grelha.inserir(*programa().bd.RsDefuntos);
    actualizarGrelha();
}

void PubliNet::marcar(int linha)
{
    MarcaLinha(m_grelha, *m_modelo, *m_sclientes, linha);
}

void PubliNet::DesSel(int i)
{
    MarcaTodas(m_grelha, *m_modelo, *m_sclientes, i == 1);
}

void PubliNet::Intervalo(int i)
{
    // The id is clamped to 0 to 4 before indexing the five intervals. With subtrair, DataX becomes
    // DataY minus n days. Otherwise DataY becomes DataX plus n: with DataX of 01-03 and n = 7,
    // DataY becomes 08-03.
    const int n = dif().intervalos[size_t(std::clamp(i, 0, 4))];
    if (dif().subtrair)
        m_form->escrever(QStringLiteral("DataX"), m_form->ler(QStringLiteral("DataY")).toDate().addDays(-n));
    else
        m_form->escrever(QStringLiteral("DataY"), m_form->ler(QStringLiteral("DataX")).toDate().addDays(n));
}

void PubliNet::Excel()
{
    TabelaTextos t;
    try {
        // The table is built before exporting, so a failure shows the error number and exports
        // nothing.
        t = m_grelha.tabela();
    } catch (const DbError &e) {
        dialogs().mensagem(QStringLiteral(" Erro %1: (exportar): %2").arg(dif().nomeJanela).arg(e.numero()));
        return;
    }
    ExportaExcel(t, dif().nomeJanela);
}

void PubliNet::Ajuda()
{
    AjudaFiltroPesquisa();
}

void PubliNet::Gerar()
{
    Programa &p = programa();
    QStringList codigos;
    try {
        codigos = m_grelha.codigosMarcados();
    } catch (const DbError &e) {
        dialogs().mensagem(dif().mensagemErro + QString::number(e.numero()) + QStringLiteral("\n") + e.texto());
        return;
    }
    // Each check comes before setOcupada, so a refusal leaves the grid page, the buttons and the
    // generated flag unchanged.
    if (codigos.isEmpty()) {
        // Refused before anything is touched: the page of the last run stays as it was.
        dialogs().mensagem(QStringLiteral("Não há nenhum defunto seleccionado: marque as linhas a publicar."),
                           dif().legenda, Icone::Exclamacao);
        return;
    }
    if (!p.bd.BDFunerária) {
        dialogs().mensagem(dif().mensagemErro + QStringLiteral("3420\nA base de dados dos processos não está aberta."));
        return;
    }
    // setOcupada already refreshes the buttons, but the page changes after it, so actualizarBotoes
    // runs again to see page 1.
    setOcupada(true);
    m_pilha->setCurrentIndex(1);
    actualizarBotoes();
    const QString nomePagina = dif().nomePagina(dadosConfig());
    m_tdefuntos->setText(m_sclientes->text());
    m_ldataX->setText(m_form->texto(QStringLiteral("DataX")));
    m_ldataY->setText(m_form->texto(QStringLiteral("DataY")));
    m_gpagina->setText(nomePagina);
    m_registo->clear();
    m_oracao->clear();
    m_percentagem->setValue(0);
    // The generator gets the kind, the data folder, the open database and the same page name that
    // caminhoPagina uses.
    GeracaoPagina g(m_tipo, p.PastaDados, *p.bd.BDFunerária, nomePagina);
    g.setProgresso([this](int pc, const QString &oracao) {
        m_percentagem->setValue(pc);
        m_oracao->setPlainText(oracao); // each notice's own text, empty when it has none
        // Repaints only: the operator's clicks wait for the end of the run.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // gerar runs to the end before returning. The log lines are only added afterwards, all
    // together.
    const GeracaoPagina::Resultado r = g.gerar(codigos);
    for (const QString &l : r.registo)
        m_registo->appendPlainText(l);
    setOcupada(false);
    // Only success sets the generated flag. A failure leaves it as it was, so a page from an
    // earlier successful run can still be previewed and published.
    if (r.ok) {
        m_percentagem->setValue(100);
        m_gerada = true;
    } else {
        dialogs().mensagem(dif().mensagemErro + QString::number(r.numero) + QStringLiteral("\n") + r.motivo);
    }
    // A browser already open shows the new page.
    if (r.ok)
        if (auto *b = qobject_cast<FrmBrowser *>(Janelas::existente(FrmBrowser::NomeJanela)))
            b->mostrarPagina(caminhoPagina());
    actualizarBotoes();
}

// Returns to the grid. It is reachable only when not busy, because actualizarBotoes enables GeSair
// only then.
void PubliNet::GeSair()
{
    m_pilha->setCurrentIndex(0);
    actualizarBotoes();
}

void PubliNet::PubliSair()
{
    mostrarPainelPublicar(false);
}

void PubliNet::Previsualizar()
{
    if (!m_gerada)
        return;
    // When a Base window exists it opens the browser itself. Otherwise the window is fetched from
    // the registry and shown here, and anything that is not a FrmBrowser is ignored.
    QWidget *w = Base::actual() ? Base::actual()->mostrarJanela(FrmBrowser::NomeJanela) : Janelas::obter(FrmBrowser::NomeJanela);
    auto *b = qobject_cast<FrmBrowser *>(w);
    if (!b)
        return;
    if (!Base::actual())
        b->show();
    b->mostrarPagina(caminhoPagina());
}

void PubliNet::Publicar()
{
    // The guard repeats the button rules, because the slot can also be called while the button is
    // disabled.
    if (!m_gerada || m_ocupada)
        return;
    if (m_accaoPublicar)
        m_accaoPublicar(*this);
    else
        publicarFtp();
}

bool PubliNet::aPublicar() const
{
    // This is false until the first FTP publication creates the sender.
    return m_envio && m_envio->aEnviar();
}

// The status mark of the own server's row: "X" on light red and red while it runs or when a file
// did not arrive, "OK" on light green and green when every file did.
void PubliNet::marcarEstado(bool publicado)
{
    const QColor c1 = publicado ? QColor(192, 255, 192) : QColor(255, 128, 128);
    const QColor c2 = publicado ? QColor(0, 255, 0) : QColor(255, 0, 0);
    QPushButton *b = m_publiStatus[0];
    b->setText(publicado ? QStringLiteral("OK") : QStringLiteral("X"));
    b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 2px solid %2; font-weight: bold; min-width: 72px; min-height: 20px; }")
                         .arg(c1.name(), c2.name()));
    // The two colours are also stored as a property next to the style sheet, so they can be read
    // back without parsing the sheet.
    b->setProperty("cores", QVariantList{c1, c2});
}

void PubliNet::publicarFtp()
{
    // The sender and its three connections are created only once. Later publications reuse them,
    // so each signal reaches its handler once.
    if (!m_envio) {
        m_envio = new EnvioWeb(m_tipo, this);
        connect(m_envio, &EnvioWeb::percentagem, m_percentagemP[0], &QProgressBar::setValue);
        connect(m_envio, &EnvioWeb::naoPublicado, this, [this](const QString &linha) {
            // The earlier lines stay; each failed file adds its own.
            m_mensagens->moveCursor(QTextCursor::End);
            // Carriage returns are removed, so Windows-style line endings show no stray characters
            // in the text box.
            m_mensagens->insertPlainText(QString(linha).remove(QLatin1Char('\r')));
            m_mensagens->moveCursor(QTextCursor::End);
        });
        // When the run ends, the row-0 mark becomes OK only if every file arrived, and the window
        // stops being busy.
        connect(m_envio, &EnvioWeb::terminou, this, [this](bool completo) {
            marcarEstado(completo);
            setOcupada(false);
        });
    }
    marcarEstado(false);
    m_percentagemP[0]->setValue(0);
    mostrarPainelPublicar(true);
    setOcupada(true);
    // The immediate repaint shows the panel, the reset bar and the red mark before the upload
    // starts.
    m_pilha->repaint();
    // The marked-row count goes to the sender as an integer, read from the counter label. A
    // non-numeric label would give 0.
    m_envio->iniciar(pastaWeb(), DefinicoesEnvio::actuais(), m_sclientes->text().toInt());
}

void PubliNet::closeEvent(QCloseEvent *e)
{
    // An upload is stopped rather than waited for: the window, and so the program, can always close.
    if (aPublicar()) {
        m_envio->cancelar();
        setOcupada(false);
        QWidget::closeEvent(e);
        return;
    }
    // A busy run, or a panel still open over the grid, keeps the window (and so the program) open.
    if (m_ocupada || !m_sair->isEnabled()) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}
