#include "clients/manutclientes.h"

#include "clients/proccliente.h"
#include "core/avisos.h"
#include "core/controlos.h"
#include "core/base.h"
#include "core/basesdados.h"
#include "core/dinheiro.h"
#include "core/janelas.h"
#include "core/listastabelas.h"
#include "core/modulogeral.h"
#include "core/programa.h"
#include "platform/beep.h"
#include "platform/citizencardreader.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/fotos.h"
#include "platform/imagens.h"
#include "platform/recordset.h"
#include "platform/relogio.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString TituloGravar = QStringLiteral("Gravar Cliente");
const QString TituloEliminar = QStringLiteral("Eliminar Cliente");
const QString NovoCliente = QStringLiteral("NOVO Cliente");
const QString LegendaCodigo = QStringLiteral("Código");
const QColor Verde{0, 255, 0}; // 65280

Database &bdComum()
{
    auto &bd = programa().bd.BDComum;
    if (!bd || !bd->isOpen())
        throw DbError(ErroBD::ObjectoInvalido, QStringLiteral("Base de dados não aberta."));
    return *bd;
}

// The hourglass for the length of a card reading, whatever way it ends.
struct Ampulheta {
    Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QApplication::restoreOverrideCursor(); }
};

QLineEdit *caixa(QWidget *pai, const char *nome, int limite = 0)
{
    return CriaCaixa(pai, QString::fromUtf8(nome), limite);
}

void porTexto(QLineEdit *e, const QString &texto)
{
    PoeTexto(e, texto);
}

QComboBox *lista(QWidget *pai, const char *nome, const QStringList &entradas = {})
{
    return CriaLista(pai, QString::fromUtf8(nome), false, entradas);
}

void seleccionar(QComboBox *c, int posicao)
{
    c->setCurrentIndex(posicao >= 0 && posicao < c->count() ? posicao : -1);
}

qint64 itemEscolhido(const QComboBox *c)
{
    const int i = c->currentIndex();
    if (i < 0 || c->itemText(i) != c->currentText())
        return 0;
    return c->itemData(i).toLongLong();
}

} // namespace

ManutClientes::ManutClientes(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ManutClientes"));
    setWindowTitle(QStringLiteral("Clientes"));
    setFont(FonteJanelas());
    montar();
    InterfacesJanelas::setClientes(this);
    carregar();
}

ManutClientes::~ManutClientes()
{
    if (InterfacesJanelas::clientes() == this)
        InterfacesJanelas::setClientes(nullptr);
}

void ManutClientes::montar()
{
    auto *fundo = new QVBoxLayout(this);
    fundo->setContentsMargins(6, 6, 6, 6);
    fundo->setSpacing(4);

    // Code, name and counters.
    auto *topo = new QHBoxLayout;
    m_painelCodigo = new QGroupBox(LegendaCodigo, this);
    m_painelCodigo->setObjectName(QStringLiteral("Painel(1)"));
    m_painelCodigo->setAutoFillBackground(true);
    m_codigo = caixa(m_painelCodigo, "Código", 13);
    (new QVBoxLayout(m_painelCodigo))->addWidget(m_codigo);
    topo->addWidget(m_painelCodigo, 1);

    auto *painelNome = new QGroupBox(QStringLiteral("Nome"), this);
    painelNome->setObjectName(QStringLiteral("Painel(2)"));
    m_nome = caixa(painelNome, "Nome", 40);
    m_cartao = new QToolButton(painelNome);
    m_cartao->setObjectName(QStringLiteral("CartãoCC"));
    m_cartao->setText(QStringLiteral("CC"));
    m_cartao->setToolTip(QStringLiteral("Carrega os dados do cartão do Cidadão"));
    m_cartao->setPopupMode(QToolButton::MenuButtonPopup);
    auto *menuCartao = new QMenu(m_cartao);
    QAction *soFoto = menuCartao->addAction(QStringLiteral("Carregar apenas a Foto"));
    soFoto->setObjectName(QStringLiteral("CarregarApenasFoto"));
    m_cartao->setMenu(menuCartao);
    connect(m_cartao, &QToolButton::clicked, this, [this] { CartaoCC(false); });
    connect(soFoto, &QAction::triggered, this, [this] { CartaoCC(true); });
    auto *ln = new QHBoxLayout(painelNome);
    ln->addWidget(m_nome, 1);
    ln->addWidget(m_cartao);
    topo->addWidget(painelNome, 3);

    auto *painelContas = new QGroupBox(QStringLiteral("        Último          Total  "), this);
    painelContas->setObjectName(QStringLiteral("Painel(18)"));
    m_ultimo = new QLabel(painelContas);
    m_ultimo->setObjectName(QStringLiteral("Ultimo"));
    m_totClientes = new QLabel(painelContas);
    m_totClientes->setObjectName(QStringLiteral("TotClientes"));
    auto *lc = new QHBoxLayout(painelContas);
    lc->addWidget(m_ultimo);
    lc->addWidget(m_totClientes);
    topo->addWidget(painelContas, 1);
    fundo->addLayout(topo);

    // Address and photo.
    auto *meio = new QHBoxLayout;
    auto *moradas = new QGridLayout;
    m_morada = caixa(this, "Morada", 45);
    m_localidade = caixa(this, "Localidade", 45);
    m_cpostal = new QComboBox(this);
    m_cpostal->setObjectName(QStringLiteral("CPostal"));
    m_cpostal->setEditable(true);
    m_cpostal->setInsertPolicy(QComboBox::NoInsert);
    m_cpostal->setToolTip(QStringLiteral("Cursor p/baixo procura por código - CTRL + P Procura por localidade"));
    m_contacto = caixa(this, "Contacto", 45);
    m_telefone = caixa(this, "Telefone", 12);
    m_telefax = caixa(this, "Telefax", 12);
    m_telemovel = caixa(this, "Telemóvel", 12);
    m_email = caixa(this, "Email", 40);
    m_internet = caixa(this, "Internet", 40);
    const std::pair<const char *, QWidget *> linhas[] = {
        {"Morada: ", m_morada},       {"Localidade: ", m_localidade}, {"C.P.: ", m_cpostal},
        {"   Contacto: ", m_contacto}, {"Telefone: ", m_telefone},     {"   Telefax: ", m_telefax},
        {"   Telemóvel: ", m_telemovel}, {"E-Mail: ", m_email},        {"   Internet: ", m_internet}};
    int r = 0;
    for (const auto &[legenda, w] : linhas) {
        moradas->addWidget(new QLabel(QString::fromUtf8(legenda), this), r / 2, (r % 2) * 2);
        moradas->addWidget(w, r / 2, (r % 2) * 2 + 1);
        ++r;
    }
    // Both columns of boxes alike, each wide enough to read an address or an e-mail.
    for (int coluna : {1, 3}) {
        moradas->setColumnStretch(coluna, 1);
        moradas->setColumnMinimumWidth(coluna, fontMetrics().averageCharWidth() * 30);
    }
    meio->addLayout(moradas, 3);

    auto *painelFoto = new QVBoxLayout;
    auto *dicaFoto = new QLabel(QStringLiteral("CLIQUE AQUI PARA CARREGAR A FOTO DO CLIENTE"), this);
    dicaFoto->setWordWrap(true);
    dicaFoto->setAlignment(Qt::AlignCenter);
    m_imagem = new QLabel(this);
    m_imagem->setObjectName(QStringLiteral("Image1"));
    m_imagem->setFrameShape(QFrame::Box);
    m_imagem->setScaledContents(true);
    m_imagem->setFixedSize(110, 120);
    m_imagem->setCursor(Qt::PointingHandCursor);
    m_imagem->installEventFilter(this);
    painelFoto->addWidget(dicaFoto);
    painelFoto->addWidget(m_imagem, 0, Qt::AlignHCenter);
    meio->addLayout(painelFoto, 1);
    fundo->addLayout(meio);

    // Tabs.
    m_dados = new QTabWidget(this);
    m_dados->setObjectName(QStringLiteral("Dados"));

    auto *tabCondicoes = new QWidget;
    auto *g0 = new QGridLayout(tabCondicoes);
    m_tipoPreco = lista(tabCondicoes, "TipoPreço", ListasCliente::tiposPreco());
    m_descGeral = caixa(tabCondicoes, "DescGeral", 5);
    m_descGeral->setText(QStringLiteral("0.00"));
    m_totDebito = caixa(tabCondicoes, "TotDébito");
    m_totDebito->setText(QStringLiteral("0.00"));
    m_condicoes = lista(tabCondicoes, "Condições", ListasCliente::condicoes());
    m_pagamento = lista(tabCondicoes, "Pagamento", ListasCliente::pagamentos());
    m_banco = lista(tabCondicoes, "Banco");
    m_nconta = caixa(tabCondicoes, "NConta", 25);
    auto *painelCredito = new QGroupBox(QStringLiteral("Crédito"), tabCondicoes);
    auto *lcr = new QHBoxLayout(painelCredito);
    m_credito = new QButtonGroup(this);
    for (int k = 1; k <= 3; ++k) {
        auto *b = new QRadioButton(ListasCliente::creditos()[k - 1], painelCredito);
        b->setObjectName(QStringLiteral("Crédito(%1)").arg(k));
        m_credito->addButton(b, k);
        lcr->addWidget(b);
    }
    m_limCredito = caixa(painelCredito, "LimCrédito", 10);
    m_limCredito->setText(QStringLiteral("0.00"));
    m_limCredito->setEnabled(false);
    lcr->addWidget(m_limCredito);
    connect(m_credito, &QButtonGroup::idClicked, this, [this] { actualizaLimite(); });
    const std::pair<const char *, QWidget *> campos0[] = {
        {"Tipo de Preço", m_tipoPreco}, {"Desconto Geral", m_descGeral}, {"Total Débito", m_totDebito},
        {"Condições", m_condicoes},     {"Pagamento", m_pagamento},      {"Banco", m_banco},
        {"Nº Conta", m_nconta}};
    r = 0;
    for (const auto &[legenda, w] : campos0) {
        g0->addWidget(new QLabel(QString::fromUtf8(legenda), tabCondicoes), r / 2, (r % 2) * 2);
        g0->addWidget(w, r / 2, (r % 2) * 2 + 1);
        ++r;
    }
    g0->addWidget(new QLabel(QStringLiteral(" % "), tabCondicoes), 0, 4);
    g0->addWidget(painelCredito, 4, 0, 1, 5);
    m_dados->addTab(tabCondicoes, QStringLiteral("Condições"));

    auto *tabDocumentos = new QWidget;
    auto *g1 = new QGridLayout(tabDocumentos);
    auto *fiscais = new QGroupBox(QStringLiteral("Dados Fiscais"), tabDocumentos);
    auto *gf = new QGridLayout(fiscais);
    m_ncontrib = caixa(fiscais, "NContrib", 15);
    m_moeda = lista(fiscais, "Moeda", ListasCliente::moedas());
    m_pais = lista(fiscais, "País", ListasCliente::paises());
    gf->addWidget(new QLabel(QStringLiteral("Nº Contribuinte"), fiscais), 0, 0);
    gf->addWidget(m_ncontrib, 0, 1);
    gf->addWidget(new QLabel(QStringLiteral("Moeda"), fiscais), 1, 0);
    gf->addWidget(m_moeda, 1, 1);
    gf->addWidget(new QLabel(QStringLiteral("País da Facturação"), fiscais), 2, 0);
    gf->addWidget(m_pais, 2, 1);
    m_identificacao = caixa(tabDocumentos, "Identificação");
    g1->addWidget(fiscais, 0, 0);
    g1->addWidget(new QLabel(QStringLiteral("Cartão Cidadão / BI / nºSS / nº CGA, etc..."), tabDocumentos), 1, 0);
    g1->addWidget(m_identificacao, 2, 0);
    m_dados->addTab(tabDocumentos, QStringLiteral("Documentos"));

    auto *tabDiversos = new QWidget;
    auto *g2 = new QGridLayout(tabDiversos);
    m_tipoCliente = caixa(tabDiversos, "TipoCliente");
    m_tipoCliente->setText(QStringLiteral("Normal"));
    m_zona = lista(tabDiversos, "Zona");
    m_vendedor = lista(tabDiversos, "Vendedor");
    m_observacoes = new QPlainTextEdit(tabDiversos);
    m_observacoes->setObjectName(QStringLiteral("Observações"));
    m_observacoes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_dataAniversario = caixa(tabDiversos, "DataAniversário");
    m_dataAniversario->setInputMask(QStringLiteral("99-99-9999"));
    m_dataCriacao = caixa(tabDiversos, "DataCriação");
    m_dataCriacao->setInputMask(QStringLiteral("99-99-9999"));
    const std::pair<const char *, QWidget *> campos2[] = {{"Tipo Cliente", m_tipoCliente},
                                                          {"Zona", m_zona},
                                                          {"Vendedor", m_vendedor},
                                                          {"Data Aniversário", m_dataAniversario},
                                                          {"Data de Criação", m_dataCriacao}};
    r = 0;
    for (const auto &[legenda, w] : campos2) {
        g2->addWidget(new QLabel(QString::fromUtf8(legenda), tabDiversos), r, 0);
        g2->addWidget(w, r, 1);
        ++r;
    }
    g2->addWidget(new QLabel(QStringLiteral("Observações"), tabDiversos), 0, 2);
    g2->addWidget(m_observacoes, 1, 2, 4, 1);
    m_dados->addTab(tabDiversos, QStringLiteral("Diversos"));

    auto *tabFuneral = new QWidget;
    auto *g3 = new QGridLayout(tabFuneral);
    m_funeCodigo = caixa(tabFuneral, "Fune_Código");
    auto *botFune = new QPushButton(QStringLiteral("Módulo de Funerárias"), tabFuneral);
    botFune->setObjectName(QStringLiteral("Bot_Fune"));
    auto *colar = new QPushButton(QStringLiteral("&Colar"), tabFuneral);
    colar->setObjectName(QStringLiteral("Colar"));
    m_funeNome = caixa(tabFuneral, "Fune_Nome");
    m_funeData = new QDateEdit(tabFuneral);
    m_funeData->setObjectName(QStringLiteral("Fune_Data"));
    m_funeData->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    m_funeData->setCalendarPopup(true);
    m_nenhuma = new QCheckBox(QStringLiteral("Nenhuma"), tabFuneral);
    m_nenhuma->setObjectName(QStringLiteral("Nenhuma"));
    m_funeLocal = caixa(tabFuneral, "Fune_Local");
    m_funeCemiterio = caixa(tabFuneral, "Fune_Cemitério");
    g3->addWidget(new QLabel(QStringLiteral("Código no módulo de Funerárias:"), tabFuneral), 0, 0);
    g3->addWidget(m_funeCodigo, 0, 1);
    g3->addWidget(botFune, 0, 2);
    g3->addWidget(colar, 0, 3);
    g3->addWidget(new QLabel(QStringLiteral("Nome:"), tabFuneral), 1, 0);
    g3->addWidget(m_funeNome, 1, 1, 1, 3);
    g3->addWidget(new QLabel(QStringLiteral("Data óbito:"), tabFuneral), 2, 0);
    g3->addWidget(m_funeData, 2, 1);
    g3->addWidget(m_nenhuma, 2, 2);
    g3->addWidget(new QLabel(QStringLiteral("Local:"), tabFuneral), 3, 0);
    g3->addWidget(m_funeLocal, 3, 1, 1, 3);
    g3->addWidget(new QLabel(QStringLiteral("Cemitério:"), tabFuneral), 4, 0);
    g3->addWidget(m_funeCemiterio, 4, 1, 1, 3);
    m_dados->addTab(tabFuneral, QStringLiteral("Dados do funeral"));
    connect(botFune, &QPushButton::clicked, this, &ManutClientes::BotFune);
    connect(colar, &QPushButton::clicked, this, &ManutClientes::Colar);
    fundo->addWidget(m_dados, 1);

    // Navigation and commands.
    auto *baixo = new QHBoxLayout;
    const std::pair<int, const char *> nav[] = {{1, "|<"}, {2, "<"}, {0, "?"}, {3, ">"}, {4, ">|"}};
    for (const auto &[n, texto] : nav) {
        auto *b = new QPushButton(QString::fromUtf8(texto), this);
        b->setAutoDefault(false);
        b->setFixedWidth(32);
        if (n == 0) {
            b->setObjectName(QStringLiteral("Procurar2"));
            connect(b, &QPushButton::clicked, this, &ManutClientes::Procurar);
        } else {
            b->setObjectName(QStringLiteral("FichPosic(%1)").arg(n));
            connect(b, &QPushButton::clicked, this, [this, n = n] { FichPosic(n); });
        }
        baixo->addWidget(b);
    }
    baixo->addStretch(1);
    const std::pair<const char *, const char *> comandos[] = {
        {"Novo", "&Novo"}, {"Procurar", "&Procurar"}, {"Gravar", "&Gravar"}, {"Eliminar", "&Eliminar"}, {"Sair", "&Sair    "}};
    for (const auto &[nome, texto] : comandos) {
        auto *b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromUtf8(nome));
        b->setAutoDefault(false);
        baixo->addWidget(b);
        const QString n = QString::fromUtf8(nome);
        if (n == QLatin1String("Novo"))
            connect(b, &QPushButton::clicked, this, &ManutClientes::Novo);
        else if (n == QLatin1String("Procurar"))
            connect(b, &QPushButton::clicked, this, &ManutClientes::Procurar);
        else if (n == QLatin1String("Gravar"))
            m_gravar = b, connect(b, &QPushButton::clicked, this, &ManutClientes::Gravar);
        else if (n == QLatin1String("Eliminar"))
            connect(b, &QPushButton::clicked, this, &ManutClientes::Eliminar);
        else
            connect(b, &QPushButton::clicked, this, &ManutClientes::Sair);
    }
    fundo->addLayout(baixo);

    // Focus colouring, key filters and the look-up of the code.
    QWidget *coloridos[] = {m_codigo, m_nome, m_morada, m_localidade, m_cpostal, m_contacto, m_telefone, m_telefax,
                            m_telemovel, m_email, m_internet, m_tipoPreco, m_descGeral, m_totDebito, m_condicoes,
                            m_pagamento, m_limCredito, m_banco, m_nconta, m_ncontrib, m_moeda, m_tipoCliente, m_zona,
                            m_vendedor, m_observacoes, m_identificacao, m_funeNome, m_funeCodigo};
    for (QWidget *w : coloridos)
        w->installEventFilter(this);
}

QDate ManutClientes::dataTrabalho() const
{
    const QDate d = programa().DataTrabalho;
    return d.isValid() ? d : relogio().hoje();
}

void ManutClientes::carregar()
{
    try {
        carregarListas();
        programa().bd.RsClientes = Recordset::open(bdComum(), ConsultaClientes::PorCodigo, Recordset::Tipo::Snapshot);
        actualizaContadores();
    } catch (const DbError &e) {
        dialogs().mensagem(QStringLiteral("Erro ManutClientes (Abrir): %1").arg(e.numero()));
    }
    m_pais->setCurrentIndex(0);
    m_carregada = true;
}

void ManutClientes::carregarListas()
{
    // Pick lists of the lookup table: zones, salespeople and postal codes sorted, banks in
    // table order; each entry keeps its Item.
    Database &bd = bdComum();
    const std::pair<int, QComboBox *> listas[] = {{TipoTabela::Zonas, m_zona},
                                                  {TipoTabela::Vendedores, m_vendedor},
                                                  {TipoTabela::CodigosPostais, m_cpostal},
                                                  {TipoTabela::Bancos, m_banco}};
    for (const auto &[tipo, c] : listas) {
        QList<ItemTabela> itens = ListaTipo(bd, tipo);
        if (c != m_banco)
            std::stable_sort(itens.begin(), itens.end(), [](const ItemTabela &a, const ItemTabela &b) {
                return TextoPT::comparar(a.designacao, b.designacao) < 0;
            });
        c->clear();
        for (const ItemTabela &i : itens)
            c->addItem(i.designacao, i.item);
        c->setCurrentIndex(-1);
        if (c == m_cpostal)
            m_numPostais = int(itens.size());
    }
    m_cpostal->setEditText(TextoPromptPostal);
}

bool ManutClientes::listasTem(const FichaCliente &f) const
{
    const std::pair<qint64, QComboBox *> ligacoes[] = {
        {f.cpostal, m_cpostal}, {f.banco, m_banco}, {f.zona, m_zona}, {f.vendedor, m_vendedor}};
    for (const auto &[item, c] : ligacoes)
        if (item != 0 && c->findData(item) < 0)
            return false;
    return true;
}

void ManutClientes::actualizaContadores()
{
    try {
        Database &bd = bdComum();
        m_ultimo->setText(UltimoCodigoCliente(bd));
        m_totClientes->setText(QString::number(TotalClientes(bd)));
    } catch (const DbError &) {
        // The counters keep what they showed; the operation that called already told.
    }
}

void ManutClientes::showEvent(QShowEvent *ev)
{
    QWidget::showEvent(ev);
    // A fixed border and no maximise button, in the frame's sub-window too.
    // The flags are given whole: a frame given only some hints draws no caption.
    if (auto *s = qobject_cast<QMdiSubWindow *>(parentWidget()))
        if (s->windowFlags() & Qt::WindowMaximizeButtonHint || !(s->windowFlags() & Qt::WindowTitleHint))
            s->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
}

void ManutClientes::closeEvent(QCloseEvent *ev)
{
    QWidget::closeEvent(ev);
    RefrescaCache();
}

void ManutClientes::marcarNovo(bool novo)
{
    m_novo = novo;
    m_painelCodigo->setTitle(novo ? NovoCliente : LegendaCodigo);
    QPalette p = m_painelCodigo->palette();
    p.setColor(QPalette::Window, novo ? Verde : palette().color(QPalette::Button));
    m_painelCodigo->setPalette(p);
}

void ManutClientes::mostrarCliente(const QString &codigo)
{
    trazerParaFrente();
    m_codigo->setText(codigo);
    ProcuraCodigo();
}

void ManutClientes::novoClienteCom(const QVariantMap &campos)
{
    trazerParaFrente();
    Novo();
    marcarNovo(true);
    porTexto(m_codigo, campos.value(QStringLiteral("Código")).toString());
    // Leaving the code runs its own look-up, which finds the new code absent.
    m_nome->setFocus(Qt::OtherFocusReason);
    marcarNovo(true);
    const auto texto = [&](const char *campo) { return campos.value(QString::fromUtf8(campo)).toString(); };
    porTexto(m_nome, texto("Nome"));
    porTexto(m_morada, texto("Morada"));
    porTexto(m_localidade, texto("Localidade"));
    seleccionarPostal(0, texto("CPostal"));
    porTexto(m_ncontrib, texto("NContrib"));
    porTexto(m_funeNome, texto("Fune_Nome"));
    // An unknown date of death is kept as no date, as the paste of a funeral does.
    const QDate obito = campos.value(QStringLiteral("Fune_Data")).toDate();
    const bool conhecida = obito.isValid() && obito != QDate(1800, 1, 1);
    m_funeData->setDate(conhecida ? obito : dataTrabalho());
    m_nenhuma->setChecked(!conhecida);
    porTexto(m_funeLocal, texto("Fune_Local"));
    porTexto(m_funeCemiterio, texto("Fune_Cemitério"));
    porTexto(m_funeCodigo, texto("Fune_Código"));
}

void ManutClientes::trazerParaFrente()
{
    if (Base *b = Base::actual(); b && Janelas::existente(QStringLiteral("ManutClientes")) == this) {
        b->mostrarJanela(QStringLiteral("ManutClientes"), Base::Estado::Normal);
        return;
    }
    QWidget *moldura = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
    if (moldura->isMinimized())
        moldura->showNormal();
    else
        moldura->show();
    moldura->raise();
    activateWindow();
}

// ---------------------------------------------------------------------------------------------
// Boxes and record.

FichaCliente ManutClientes::ficha() const
{
    FichaCliente f;
    f.codigo = CodigoCliente(m_codigo->text());
    f.nome = m_nome->text();
    f.morada = m_morada->text();
    f.localidade = m_localidade->text();
    f.cpostal = itemEscolhido(m_cpostal);
    // A link the lists do not hold shows blank; left so, it stays the stored link.
    const FichaCliente &mostrada = m_guardado.ficha;
    if (f.cpostal == 0 && m_cpostal->currentIndex() < 0 && m_cpostal->currentText() == m_textoPostalMostrado)
        f.cpostal = mostrada.cpostal;
    f.contacto = m_contacto->text();
    f.telefone = m_telefone->text();
    f.telefax = m_telefax->text();
    f.telemovel = m_telemovel->text();
    f.email = m_email->text();
    f.internet = m_internet->text();
    f.tipoPreco = m_tipoPreco->currentIndex();
    f.descGeral = m_descGeral->text();
    f.condicoes = m_condicoes->currentIndex();
    f.pagamento = m_pagamento->currentIndex();
    f.totDebito = m_totDebito->text();
    f.credito = std::max(0, m_credito->checkedId());
    f.limCredito = m_limCredito->text();
    f.banco = m_banco->currentIndex() < 0 ? mostrada.banco : itemEscolhido(m_banco);
    f.nconta = m_nconta->text();
    f.ncontrib = m_ncontrib->text();
    f.moeda = m_moeda->currentIndex();
    f.tipoCliente = m_tipoCliente->text();
    f.zona = m_zona->currentIndex() < 0 ? mostrada.zona : itemEscolhido(m_zona);
    f.vendedor = m_vendedor->currentIndex() < 0 ? mostrada.vendedor : itemEscolhido(m_vendedor);
    f.pais = m_pais->currentIndex();
    f.observs.ligacao.nome = m_funeNome->text();
    f.observs.ligacao.data = m_funeData->date();
    f.observs.ligacao.nenhuma = m_nenhuma->isChecked();
    f.observs.ligacao.local = m_funeLocal->text();
    f.observs.ligacao.cemiterio = m_funeCemiterio->text();
    f.observs.ligacao.codigo = m_funeCodigo->text();
    f.observs.observacoes = m_observacoes->toPlainText();
    f.identificacao = m_identificacao->text();
    return f;
}

void ManutClientes::mostrarFicha(const FichaCliente &f)
{
    porTexto(m_codigo, f.codigo);
    porTexto(m_nome, f.nome);
    porTexto(m_morada, f.morada);
    porTexto(m_localidade, f.localidade);
    seleccionarPostal(f.cpostal, {});
    porTexto(m_contacto, f.contacto);
    porTexto(m_telefone, f.telefone);
    porTexto(m_telefax, f.telefax);
    porTexto(m_telemovel, f.telemovel);
    porTexto(m_email, f.email);
    porTexto(m_internet, f.internet);
    seleccionar(m_tipoPreco, f.tipoPreco);
    porTexto(m_descGeral, f.descGeral);
    seleccionar(m_condicoes, f.condicoes);
    seleccionar(m_pagamento, f.pagamento);
    porTexto(m_totDebito, f.totDebito);
    m_credito->setExclusive(false);
    for (QAbstractButton *b : m_credito->buttons())
        b->setChecked(m_credito->id(b) == f.credito);
    m_credito->setExclusive(true);
    actualizaLimite();
    porTexto(m_limCredito, f.limCredito);
    SeleccionaItemData(m_banco, f.banco);
    if (f.banco == 0)
        m_banco->setCurrentIndex(-1);
    porTexto(m_nconta, f.nconta);
    porTexto(m_ncontrib, f.ncontrib);
    seleccionar(m_moeda, f.moeda);
    porTexto(m_tipoCliente, f.tipoCliente);
    SeleccionaItemData(m_zona, f.zona);
    if (f.zona == 0)
        m_zona->setCurrentIndex(-1);
    SeleccionaItemData(m_vendedor, f.vendedor);
    if (f.vendedor == 0)
        m_vendedor->setCurrentIndex(-1);
    seleccionar(m_pais, f.pais);
    porTexto(m_funeNome, f.observs.ligacao.nome);
    m_funeData->setDate(f.observs.ligacao.data.isValid() ? f.observs.ligacao.data : dataTrabalho());
    m_nenhuma->setChecked(f.observs.ligacao.nenhuma);
    porTexto(m_funeLocal, f.observs.ligacao.local);
    porTexto(m_funeCemiterio, f.observs.ligacao.cemiterio);
    porTexto(m_funeCodigo, f.observs.ligacao.codigo);
    m_observacoes->setPlainText(f.observs.observacoes);
    porTexto(m_identificacao, f.identificacao);
}

void ManutClientes::seleccionarPostal(qint64 item, const QString &texto)
{
    m_cpostal->setCurrentIndex(-1);
    if (item != 0)
        SeleccionaItemData(m_cpostal, item);
    if (m_cpostal->currentIndex() < 0)
        m_cpostal->setEditText(texto);
}

void ManutClientes::actualizaLimite()
{
    // Only a limited credit has a limit to type; the value stays when it is disabled.
    m_limCredito->setEnabled(m_credito->checkedId() == 2);
}

void ManutClientes::mostrarFoto(const QImage &img)
{
    m_foto = img;
    if (img.isNull())
        m_imagem->clear();
    else
        m_imagem->setPixmap(QPixmap::fromImage(img));
}

void ManutClientes::lerFotoCliente(const QString &codigo)
{
    mostrarFoto({});
    const auto caminho = Fotos::encontrarFoto(TipoFoto::Cliente, codigo, programa().PastaDados);
    if (!caminho)
        return;
    QString erro;
    const QImage img = lerImagem(*caminho, &erro);
    if (img.isNull())
        dialogs().mensagem(QStringLiteral("Erro 'ApresentaCliente' Código: %1\n%2").arg(481).arg(erro));
    mostrarFoto(img);
}

// ---------------------------------------------------------------------------------------------
// Record operations.

void ManutClientes::ApresentaCliente()
{
    Recordset *rs = programa().bd.RsClientes.get();
    if (!rs || !rs->isOpen() || rs->bof() || rs->eof())
        return; // no current row: nothing to show
    try {
        // The stored row as it is now, kept for the save to tell whether it changed since.
        const ClienteGuardado c = LerCliente(bdComum(), rs->text(QStringLiteral("Código")), dataTrabalho());
        if (!c.existe())
            throw DbError(ErroBD::SemRegistoActual, QStringLiteral("O cliente já não existe."));
        // An entry added to a list by another workstation since the lists were loaded.
        if (!listasTem(c.ficha))
            carregarListas();
        mostrarFicha(c.ficha);
        m_guardado = c;
        m_textoPostalMostrado = m_cpostal->currentText();
        // A stored client is shown: it is no longer a new one, so a save edits it.
        marcarNovo(false);
        lerFotoCliente(c.ficha.codigo);
    } catch (const DbError &e) {
        if (e.numero() != ErroBD::SemRegistoActual && !AvisaSeBloqueado(e.numero()))
            dialogs().mensagem(QStringLiteral("Erro 'ApresentaCliente' Código: %1").arg(e.numero()));
    }
}

void ManutClientes::ProcuraCodigo()
{
    const QString codigo = CodigoCliente(m_codigo->text());
    if (codigo.isEmpty())
        return;
    bool achado = false;
    try {
        auto &rs = programa().bd.RsClientes;
        rs = Recordset::open(bdComum(), ConsultaClientes::PorCodigo, Recordset::Tipo::Snapshot);
        achado = rs->findFirst(Criterio::igual(QStringLiteral("Código"), codigo));
    } catch (const DbError &e) {
        dialogs().mensagem(QStringLiteral("Erro ManutClientes (Código): %1").arg(e.numero()));
        return;
    }
    if (achado) {
        ApresentaCliente();
        marcarNovo(false);
    } else {
        marcarNovo(true);
        m_nome->setFocus(Qt::OtherFocusReason);
    }
}

void ManutClientes::FichPosic(int n)
{
    Recordset *rs = programa().bd.RsClientes.get();
    try {
        if (!rs || !rs->isOpen() || (rs->bof() && rs->eof())) {
            beep();
        } else {
            MoveNavegacao(*rs, n >= 1 && n <= 3 ? n : 4);
            const QString codigo = rs->text(QStringLiteral("Código"));
            if (codigo != m_tagCodigo) {
                m_tagCodigo = codigo;
                ApresentaCliente();
            } else {
                beep();
            }
        }
    } catch (const DbError &e) {
        dialogs().mensagem(QStringLiteral("Erro ManutClientes (Navegar): %1").arg(e.numero()));
    }
    m_nome->setFocus(Qt::OtherFocusReason);
}

void ManutClientes::Novo()
{
    for (QLineEdit *e : {m_codigo, m_nome, m_morada, m_localidade, m_contacto, m_telefone, m_telefax, m_telemovel,
                         m_email, m_internet, m_nconta, m_ncontrib, m_identificacao, m_funeCodigo, m_funeNome,
                         m_funeLocal, m_funeCemiterio})
        porTexto(e, {});
    seleccionarPostal(0, {});
    m_tipoPreco->setCurrentIndex(0);
    m_descGeral->setText(formataValorCliente(0));
    m_totDebito->setText(formataValorCliente(0));
    m_limCredito->setText(formataValorCliente(0));
    m_credito->button(1)->setChecked(true);
    actualizaLimite();
    m_banco->setCurrentIndex(-1);
    m_tipoCliente->setText(QStringLiteral("Normal"));
    m_zona->setCurrentIndex(-1);
    m_dataCriacao->setText(dataTrabalho().toString(QStringLiteral("dd-MM-yyyy")));
    m_vendedor->setCurrentIndex(-1);
    m_observacoes->clear();
    m_funeData->setDate(dataTrabalho());
    m_nenhuma->setChecked(false);
    m_condicoes->setCurrentIndex(0);
    m_pagamento->setCurrentIndex(0);
    m_moeda->setCurrentIndex(0);
    m_pais->setCurrentIndex(0);
    mostrarFoto({});
    m_guardado = {};
    m_textoPostalMostrado = m_cpostal->currentText();
    m_codigo->setFocus(Qt::OtherFocusReason);
}

void ManutClientes::Gravar()
{
    FichaCliente f = ficha();
    if (f.codigo.trimmed().isEmpty()) {
        beep();
        dialogs().mensagem(QStringLiteral("Código do cliente inválido"), TituloGravar, Icone::Critico);
        return;
    }
    if (f.nome.isEmpty()) {
        beep();
        dialogs().mensagem(QStringLiteral("Nome inválido! Tente novamente."), TituloGravar, Icone::Critico);
        return;
    }
    if (const QString recusa = f.recusa(); !recusa.isEmpty()) {
        beep();
        dialogs().mensagem(recusa, TituloGravar, Icone::Exclamacao);
        return;
    }
    const QString textoPostal = m_cpostal->currentText();
    qint64 itemPostal = 0;
    try {
        Database &bd = bdComum();
        ClienteGuardado visto = m_guardado;
        if (m_novo || !visto.existe() || TextoPT::comparar(visto.ficha.codigo, f.codigo) != 0) {
            // Another code than the client shown: whatever is stored under it now.
            visto = LerCliente(bd, f.codigo, dataTrabalho());
            if (visto.existe() && m_novo) {
                // A new client never replaces a stored one that happens to have its code.
                dialogs().mensagem(QStringLiteral("O código %1 já pertence ao cliente %2.\nEscolha outro código.")
                                       .arg(visto.ficha.codigo, visto.ficha.nome),
                                   TituloGravar, Icone::Exclamacao);
                return;
            }
        }
        if (visto.existe()
            && dialogs().mensagem(QStringLiteral("Confirme a alteração da Ficha Cliente"), QStringLiteral("Alterar Cliente"),
                                  Icone::Pergunta, Botoes::SimNao)
                   != Resposta::Sim)
            return;
        try {
            m_guardado = GravaCliente(bd, f, textoPostal, visto, dataTrabalho());
        } catch (const DbError &e) {
            if (e.numero() != ErroBD::RegistoEliminado)
                throw;
            // Deleted by another workstation since it was shown: written again only when asked.
            if (!ConfirmaGravarEliminado(QStringLiteral("O cliente %1").arg(f.codigo), TituloGravar))
                return;
            m_guardado = GravaCliente(bd, f, textoPostal, LerCliente(bd, f.codigo, dataTrabalho()), dataTrabalho());
        }
        itemPostal = m_guardado.ficha.cpostal;
        f.codigo = m_guardado.ficha.codigo;
        porTexto(m_codigo, f.codigo);
    } catch (const DbError &e) {
        if (!AvisaSeBloqueado(e.numero()))
            dialogs().mensagem(QStringLiteral("Erro Nº %1\nModulo: ManutClientes\nRotina: Bot_grava").arg(e.numero()),
                               QStringLiteral("Mensagem de Erro"), Icone::Exclamacao);
        return;
    }

    // The postal list offers the entry from now on.
    if (itemPostal != 0 && m_cpostal->findData(itemPostal) < 0) {
        int pos = 0;
        while (pos < m_cpostal->count() && TextoPT::comparar(m_cpostal->itemText(pos), textoPostal) <= 0)
            ++pos;
        m_cpostal->insertItem(pos, textoPostal, itemPostal);
    }
    if (itemPostal != 0)
        seleccionarPostal(itemPostal, textoPostal);
    m_textoPostalMostrado = m_cpostal->currentText();
    marcarNovo(false);

    CicloBasesDados();
    try {
        if (Recordset *rs = programa().bd.RsClientes.get(); rs && rs->isOpen())
            rs->findFirst(Criterio::igual(QStringLiteral("Código"), f.codigo));
    } catch (const DbError &) {
        // Positioning is a convenience; the client is saved.
    }
    actualizaContadores();
    if (!m_foto.isNull())
        gravarFoto(f.codigo);
}

bool ManutClientes::gravarFoto(const QString &codigo)
{
    const QString pasta = programa().PastaDados;
    const auto caminho = Fotos::caminhoFoto(TipoFoto::Cliente, codigo, pasta);
    QString erro;
    if (!caminho) {
        erro = QStringLiteral("o código \"%1\" não pode dar nome a um ficheiro.").arg(codigo);
    } else {
        QDir().mkpath(QFileInfo(*caminho).absolutePath());
        gravarImagem(m_foto, {*caminho, FormatoImagem::Bmp}, &erro);
    }
    if (erro.isEmpty())
        return true;
    dialogs().mensagem(QStringLiteral("O cliente foi gravado, mas não a sua foto: %1").arg(erro), TituloGravar,
                       Icone::Exclamacao);
    return false;
}

void ManutClientes::Eliminar()
{
    const QString codigo = m_codigo->text();
    if (codigo.trimmed().isEmpty()) {
        beep();
        dialogs().mensagem(QStringLiteral("Código do cliente inválido"), TituloEliminar);
        return;
    }
    beep();
    if (dialogs().mensagem(QStringLiteral("Confirme eliminação do Cliente\n%1\ndo ficheiro...").arg(m_nome->text()),
                           TituloEliminar, Icone::Pergunta, Botoes::SimNao)
        != Resposta::Sim)
        return; // nothing changes
    try {
        const ClienteGuardado visto =
            TextoPT::comparar(m_guardado.ficha.codigo, CodigoCliente(codigo)) == 0 ? m_guardado : ClienteGuardado{};
        if (!EliminaCliente(bdComum(), codigo, visto)) {
            dialogs().mensagem(QStringLiteral("Não encontrei o Cliente %1").arg(codigo), TituloEliminar);
            return;
        }
    } catch (const DbError &e) {
        if (!AvisaSeBloqueado(e.numero()) && e.numero() != ErroBD::SemRegistoActual)
            dialogs().mensagem(QStringLiteral("Erro ManutClientes (Eliminar): %1").arg(e.numero()));
        return;
    }
    m_guardado = {};
    CicloBasesDados();
    actualizaContadores();
    Recordset *rs = programa().bd.RsClientes.get();
    try {
        if (rs && rs->isOpen() && !(rs->bof() && rs->eof())) {
            rs->moveFirst();
            rs->moveNext();
            if (rs->eof())
                rs->moveLast();
            ApresentaCliente();
            return;
        }
    } catch (const DbError &) {
    }
    // The last client went: the window starts a new one.
    Novo();
}

void ManutClientes::Procurar()
{
    if (!ProcCliente::escolher(this))
        return;
    m_codigo->setFocus(Qt::OtherFocusReason);
    ApresentaCliente();
}

void ManutClientes::Sair()
{
    if (auto *s = qobject_cast<QMdiSubWindow *>(parentWidget()))
        s->close();
    else
        close();
}

// ---------------------------------------------------------------------------------------------
// Extras.

void ManutClientes::CartaoCC(bool apenasFoto)
{
    Ampulheta ampulheta;
    CitizenCardReader leitor(CitizenCardReader::cartaoNaPasta(programa().PastaDados));
    // The card photo goes through a folder of this workstation's own, never a shared citizen.jpg.
    QTemporaryDir temporaria;
    QString nome, nif, morada, localidade, postal;
    QImage foto;
    QString semFoto;
    try {
        if (!temporaria.isValid())
            throw ErroCartao(ErroCartao::FotoNaoGravada, QStringLiteral("Não foi possível criar uma pasta temporária."));
        leitor.OpenCard();
        nome = leitor.ReadField(1);
        if (nome.trimmed().isEmpty()) {
            leitor.CloseCard();
            dialogs().mensagem(QStringLiteral("Problemas na leitura do Cartão do Cidadão. Tente novamente."),
                               QStringLiteral("Erro na leitura do CC"), Icone::Informacao);
            return;
        }
        if (!apenasFoto) {
            nif = leitor.ReadField(9);
            morada = leitor.ReadAddressField(4);
            localidade = leitor.ReadAddressField(5);
            postal = leitor.ReadAddressField(6);
        }
        // A card without a usable photo still fills the rest, and says the photo is missing.
        try {
            const QString ficheiro = leitor.SavePhoto(temporaria.path());
            foto = lerImagem(ficheiro, &semFoto);
        } catch (const ErroCartao &e) {
            if (e.numero() != ErroCartao::SemFoto)
                throw;
            semFoto = e.texto();
        }
        leitor.CloseCard();
    } catch (const ErroCartao &e) {
        // Nothing read is shown: the client stays as it was.
        dialogs().mensagem(
            QStringLiteral("Problemas com o Leitor do Cartão do Cidadão. Código: %1\n%2").arg(e.numero()).arg(e.texto()));
        return;
    }
    if (!apenasFoto) {
        porTexto(m_nome, nome);
        porTexto(m_ncontrib, nif);
        porTexto(m_morada, morada);
        porTexto(m_localidade, localidade);
        seleccionarPostal(0, postal);
    }
    if (foto.isNull()) {
        dialogs().mensagem(QStringLiteral("O cartão não tem uma foto que se possa ler; a foto do cliente fica como estava.\n%1")
                               .arg(semFoto),
                           QStringLiteral("Leitura do Cartão do Cidadão"), Icone::Informacao);
        return;
    }
    mostrarFoto(foto);
}

void ManutClientes::Colar()
{
    const LigacaoFuneral l = lerDadosFuneral(QApplication::clipboard()->text(), dataTrabalho());
    m_funeNome->setText(l.nome);
    m_funeData->setDate(l.data);
    m_nenhuma->setChecked(l.nenhuma); // an unknown date of death is stored as no date, not as a made-up one
    m_funeLocal->setText(l.local);
    m_funeCemiterio->setText(l.cemiterio);
    m_funeCodigo->setText(l.codigo);
}

void ManutClientes::BotFune()
{
    // This program's own process window, never another copy of the program.
    JanelaProcesso *processo = InterfacesJanelas::processo();
    if (!processo && Base::actual() && Janelas::registada(QStringLiteral("ManutFUNE"))) {
        Base::actual()->mostrarJanela(QStringLiteral("ManutFUNE"), Base::Estado::Normal);
        processo = InterfacesJanelas::processo();
    }
    if (!processo) {
        dialogs().mensagem(QStringLiteral("A janela dos processos não está disponível."), QStringLiteral("Módulo de Funerárias"));
        return;
    }
    const QString codigo = m_funeCodigo->text().trimmed();
    if (!codigo.isEmpty() && !processo->mostrarProcesso(codigo))
        dialogs().mensagem(QStringLiteral("Não encontrei o processo %1.").arg(codigo), QStringLiteral("Módulo de Funerárias"));
    processo->trazerParaFrente();
}

void ManutClientes::EscolheFoto()
{
    m_gravar->setFocus(Qt::OtherFocusReason);
    PedidoFicheiro p;
    p.titulo = QStringLiteral("Carregar a figura");
    p.nome = QStringLiteral("foto.bmp");
    p.filtro = QStringLiteral("Fotos (*.bmp;*.jpg)|*.bmp;*.jpg");
    const auto ficheiro = dialogs().abrirFicheiro(p);
    if (!ficheiro)
        return;
    QString erro;
    const QImage img = lerImagem(*ficheiro, &erro);
    if (img.isNull()) {
        dialogs().mensagem(QStringLiteral("Erro ao carregar a Foto Cod: %1\n%2").arg(481).arg(erro));
        return;
    }
    mostrarFoto(img);
}

void ManutClientes::procuraPostal()
{
    // The whole list, from its first entry; none found leaves the last entry examined.
    const QString procurado = m_cpostal->currentText().toUpper();
    const int n = m_cpostal->count();
    for (int i = 0; i < n; ++i) {
        if (m_cpostal->itemText(i).toUpper().contains(procurado)) {
            m_cpostal->setCurrentIndex(i);
            return;
        }
    }
    if (n > 0)
        m_cpostal->setCurrentIndex(n - 1);
}

bool ManutClientes::eventFilter(QObject *obj, QEvent *ev)
{
    auto *w = qobject_cast<QWidget *>(obj);
    if (obj == m_imagem && ev->type() == QEvent::MouseButtonPress) {
        EscolheFoto();
        return true;
    }
    auto *valor = qobject_cast<QLineEdit *>(obj);
    const bool eValor = valor && (valor == m_descGeral || valor == m_limCredito || valor == m_totDebito);

    switch (ev->type()) {
    case QEvent::FocusIn:
        if (eValor) {
            // The amount stays in the form it shows ("1.234,56"), which is also how it is typed.
            CorEntrada(valor);
        } else if (obj == m_observacoes) {
            CorEntrada(m_observacoes);
            m_observacoes->moveCursor(QTextCursor::End);
        } else if (w) {
            CorEntrada(w);
        }
        break;
    case QEvent::FocusOut: {
        auto *fe = static_cast<QFocusEvent *>(ev);
        if (valor && (valor == m_descGeral || valor == m_limCredito || valor == m_totDebito)) {
            // An amount the parser reads is shown again in the program's one form.
            if (const auto v = Dinheiro::le(valor->text()))
                valor->setText(v->formata());
        } else if (obj == m_tipoCliente && m_tipoCliente->text().isEmpty()) {
            m_tipoCliente->setText(QStringLiteral("Normal"));
        }
        if (w)
            CorSaida(w);
        if (obj == m_codigo && SaidaDoOperador(fe))
            ProcuraCodigo();
        break;
    }
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(ev);
        if (eValor) {
            // "1.234,56" is typed as the box shows it: "." separates thousands there.
            if (k->text() == QLatin1String("."))
                break;
            if (!TeclaNumerica(k))
                return true;
        } else if (obj == m_cpostal && k->key() == Qt::Key_P && (k->modifiers() & Qt::ControlModifier)) {
            procuraPostal();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(obj, ev);
}
