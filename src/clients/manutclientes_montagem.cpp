// The client window's controls: code, name and counters, the address and the photo, the four
// tabs, the navigation and the commands; the focus colours and key filters on the boxes.
#include "clients/manutclientes.h"

#include "clients/filtrocliente.h"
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

QLineEdit *caixa(QWidget *pai, const char *nome, int limite = 0)
{
    return CriaCaixa(pai, QString::fromUtf8(nome), limite);
}

QComboBox *lista(QWidget *pai, const char *nome, const QStringList &entradas = {})
{
    return CriaLista(pai, QString::fromUtf8(nome), false, entradas);
}

} // namespace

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

    // Focus colouring, key filters, the look-up of the code and the photo's click.
    m_filtro = std::make_unique<FiltroCliente>(
        FiltroCliente::Caixas{m_codigo, m_tipoCliente, m_cpostal, m_observacoes, m_imagem,
                              {m_descGeral, m_limCredito, m_totDebito}},
        FiltroCliente::Accoes{[this] { ProcuraCodigo(); }, [this] { procuraPostal(); }, [this] { EscolheFoto(); }});
    QWidget *coloridos[] = {m_codigo, m_nome, m_morada, m_localidade, m_cpostal, m_contacto, m_telefone, m_telefax,
                            m_telemovel, m_email, m_internet, m_tipoPreco, m_descGeral, m_totDebito, m_condicoes,
                            m_pagamento, m_limCredito, m_banco, m_nconta, m_ncontrib, m_moeda, m_tipoCliente, m_zona,
                            m_vendedor, m_observacoes, m_identificacao, m_funeNome, m_funeCodigo};
    for (QWidget *w : coloridos)
        m_filtro->vigiar(w);
}
