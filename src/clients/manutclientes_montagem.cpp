// The client window's controls: code, name and counters, the address and the photo, the four
// tabs, the navigation and the commands; the focus colours and key filters on the boxes.
#include "clients/manutclientes.h"

#include "clients/filtrocliente.h"
#include "clients/proccliente.h"
#include "core/avisos.h"
#include "core/formulario.h"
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
#include <QCompleter>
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

using E = EspecieControlo;

// The client's boxes, in the order they are laid out. The address, the conditions, the fiscal
// data and the funeral's code and name take the focus colours; the lists of the lookup table
// (postal code, bank, zone, salesperson) are filled by the window with each entry's Item.
const CampoFormulario Campos[] = {
    {.controlo = "Código", .especie = E::Texto, .limite = 13},
    {.controlo = "Nome", .especie = E::Texto, .limite = 40},
    {.controlo = "Morada", .especie = E::Texto, .limite = 45},
    {.controlo = "Localidade", .especie = E::Texto, .limite = 45},
    {.controlo = "CPostal", .especie = E::Lista},
    {.controlo = "Contacto", .especie = E::Texto, .limite = 45},
    {.controlo = "Telefone", .especie = E::Texto, .limite = 12},
    {.controlo = "Telefax", .especie = E::Texto, .limite = 12},
    {.controlo = "Telemóvel", .especie = E::Texto, .limite = 12},
    {.controlo = "Email", .especie = E::Texto, .limite = 40},
    {.controlo = "Internet", .especie = E::Texto, .limite = 40},
    {.controlo = "Image1", .especie = E::Foto, .lugar = {.largura = 1650, .altura = 1800}, .coraFoco = false},
    {.controlo = "TipoPreço", .especie = E::Lista, .editavel = false},
    {.controlo = "DescGeral", .especie = E::Texto, .limite = 5},
    {.controlo = "TotDébito", .especie = E::Texto},
    {.controlo = "Condições", .especie = E::Lista, .editavel = false},
    {.controlo = "Pagamento", .especie = E::Lista, .editavel = false},
    {.controlo = "Banco", .especie = E::Lista, .editavel = false},
    {.controlo = "NConta", .especie = E::Texto, .limite = 25},
    {.controlo = "LimCrédito", .especie = E::Texto, .limite = 10},
    {.controlo = "NContrib", .especie = E::Texto, .limite = 15},
    {.controlo = "Moeda", .especie = E::Lista, .editavel = false},
    {.controlo = "País", .especie = E::Lista, .coraFoco = false, .editavel = false},
    {.controlo = "Identificação", .especie = E::Texto},
    {.controlo = "TipoCliente", .especie = E::Texto},
    {.controlo = "Zona", .especie = E::Lista, .editavel = false},
    {.controlo = "Vendedor", .especie = E::Lista, .editavel = false},
    {.controlo = "DataAniversário", .especie = E::Texto, .coraFoco = false},
    {.controlo = "DataCriação", .especie = E::Texto, .coraFoco = false},
    {.controlo = "Fune_Código", .especie = E::Texto},
    {.controlo = "Fune_Nome", .especie = E::Texto},
    {.controlo = "Nenhuma", .especie = E::Marca, .legenda = "Nenhuma", .coraFoco = false},
    {.controlo = "Fune_Local", .especie = E::Texto, .coraFoco = false},
    {.controlo = "Fune_Cemitério", .especie = E::Texto, .coraFoco = false},
};

} // namespace

// Looks up a box the form built from Campos. The names are converted from UTF-8 because several
// carry accented letters, such as "Telemóvel" and "Código".
QWidget *ManutClientes::caixa(const char *nome) const
{
    return m_form->widget(QString::fromUtf8(nome));
}

// Fills a form list with the given entries and leaves nothing selected (index -1), so the list
// shows blank until a client is written into it. Lists called with the name alone, such as
// "Banco", "Zona" and "Vendedor", get no entries here.
QComboBox *ManutClientes::lista(const char *nome, const QStringList &entradas) const
{
    auto *c = m_form->widget<QComboBox>(QString::fromUtf8(nome));
    c->addItems(entradas);
    c->setCurrentIndex(-1);
    return c;
}

void ManutClientes::montar()
{
    // The form must exist before anything below, because every box taken with m_form->widget or
    // caixa is one the form created from Campos.
    m_form = new Formulario(this, Campos);
    auto *fundo = new QVBoxLayout(this);
    fundo->setContentsMargins(6, 6, 6, 6);
    fundo->setSpacing(4);

    // Code, name and counters.
    auto *topo = new QHBoxLayout;
    // The code box is taken from the form, not created, so its limit of 13 and its focus colour
    // come from its Campos entry.
    m_painelCodigo = new QGroupBox(LegendaCodigo, this);
    m_painelCodigo->setObjectName(QStringLiteral("Painel(1)"));
    m_painelCodigo->setAutoFillBackground(true);
    m_codigo = m_form->widget<QLineEdit>(QStringLiteral("Código"));
    (new QVBoxLayout(m_painelCodigo))->addWidget(m_codigo);
    topo->addWidget(m_painelCodigo, 1);

    auto *painelNome = new QGroupBox(QStringLiteral("Nome"), this);
    painelNome->setObjectName(QStringLiteral("Painel(2)"));
    m_nome = m_form->widget<QLineEdit>(QStringLiteral("Nome"));
    m_cartao = new QToolButton(painelNome);
    m_cartao->setObjectName(QStringLiteral("CartãoCC"));
    m_cartao->setText(QStringLiteral("CC"));
    m_cartao->setToolTip(QStringLiteral("Carrega os dados do cartão do Cidadão"));
    // With MenuButtonPopup, a click on the face of the button reads the whole card
    // (CartaoCC(false)), and the arrow opens the menu whose single action reads only the photo
    // (CartaoCC(true)).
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

    // The spaces in the title place the two headings roughly over the two labels laid side by side
    // below it.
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
    // The completer works on the combo's own model, so it completes only from entries already in
    // the list; the inline mode writes the rest of the first match into the box as selected text.
    m_cpostal = m_form->widget<QComboBox>(QStringLiteral("CPostal"));
    // The postal entry completes as typed, whatever the letter case.
    auto *completa = new QCompleter(m_cpostal->model(), m_cpostal);
    completa->setCaseSensitivity(Qt::CaseInsensitive);
    completa->setCompletionMode(QCompleter::InlineCompletion);
    m_cpostal->setCompleter(completa);
    m_cpostal->setToolTip(QStringLiteral("Cursor p/baixo procura por código - CTRL + P Procura por localidade"));
    // Two pairs per grid row: entry r goes to row r / 2, with its label in column (r % 2) * 2 and
    // its box in the next column. For example, "C.P." (r = 2) lands in row 1, columns 0 and 1, and
    // "Contacto" (r = 3) in row 1, columns 2 and 3. The ninth entry, "Internet" (r = 8), sits
    // alone in row 4, columns 0 and 1.
    const std::pair<const char *, QWidget *> linhas[] = {
        {"Morada: ", caixa("Morada")},       {"Localidade: ", caixa("Localidade")}, {"C.P.: ", m_cpostal},
        {"   Contacto: ", caixa("Contacto")}, {"Telefone: ", caixa("Telefone")},     {"   Telefax: ", caixa("Telefax")},
        {"   Telemóvel: ", caixa("Telemóvel")}, {"E-Mail: ", caixa("Email")},        {"   Internet: ", caixa("Internet")}};
    int r = 0;
    for (const auto &[legenda, w] : linhas) {
        moradas->addWidget(new QLabel(QString::fromUtf8(legenda), this), r / 2, (r % 2) * 2);
        moradas->addWidget(w, r / 2, (r % 2) * 2 + 1);
        ++r;
    }
    // Both columns of boxes alike, each wide enough to read an address or an e-mail.
    for (int coluna : {1, 3}) {
        // Columns 1 and 3 are the box columns of the pairs above; columns 0 and 2 hold only
        // labels.
        moradas->setColumnStretch(coluna, 1);
        moradas->setColumnMinimumWidth(coluna, fontMetrics().averageCharWidth() * 30);
    }
    meio->addLayout(moradas, 3);

    auto *painelFoto = new QVBoxLayout;
    // The hint is only text. A click on the photo is handled through m_imagem by the key filter
    // built further down, which runs EscolheFoto.
    auto *dicaFoto = new QLabel(QStringLiteral("CLIQUE AQUI PARA CARREGAR A FOTO DO CLIENTE"), this);
    dicaFoto->setWordWrap(true);
    dicaFoto->setAlignment(Qt::AlignCenter);
    m_imagem = m_form->widget<QLabel>(QStringLiteral("Image1"));
    painelFoto->addWidget(dicaFoto);
    painelFoto->addWidget(m_imagem, 0, Qt::AlignHCenter);
    meio->addLayout(painelFoto, 1);
    fundo->addLayout(meio);

    // Tabs.
    m_dados = new QTabWidget(this);
    m_dados->setObjectName(QStringLiteral("Dados"));

    auto *tabCondicoes = new QWidget;
    auto *g0 = new QGridLayout(tabCondicoes);
    // Only the list is filled here. The return value is not kept, and the box is fetched again
    // with caixa when it is laid out.
    lista("TipoPreço", ListasCliente::tiposPreco());
    m_descGeral = m_form->widget<QLineEdit>(QStringLiteral("DescGeral"));
    // The amount boxes start at "0.00" and go through the amounts' filter set up at the end of
    // montar.
    m_descGeral->setText(QStringLiteral("0.00"));
    m_totDebito = m_form->widget<QLineEdit>(QStringLiteral("TotDébito"));
    m_totDebito->setText(QStringLiteral("0.00"));
    lista("Condições", ListasCliente::condicoes());
    lista("Pagamento", ListasCliente::pagamentos());
    m_banco = lista("Banco");
    auto *painelCredito = new QGroupBox(QStringLiteral("Crédito"), tabCondicoes);
    auto *lcr = new QHBoxLayout(painelCredito);
    m_credito = new QButtonGroup(this);
    // Button ids 1 to 3 match creditos()[k - 1], and idClicked passes that id. The credit limit
    // box starts disabled, and actualizaLimite, run on every click of a credit button, is the only
    // code here that reacts to the choice.
    for (int k = 1; k <= 3; ++k) {
        auto *b = new QRadioButton(ListasCliente::creditos()[k - 1], painelCredito);
        b->setObjectName(QStringLiteral("Crédito(%1)").arg(k));
        m_credito->addButton(b, k);
        lcr->addWidget(b);
    }
    m_limCredito = m_form->widget<QLineEdit>(QStringLiteral("LimCrédito"));
    m_limCredito->setText(QStringLiteral("0.00"));
    m_limCredito->setEnabled(false);
    lcr->addWidget(m_limCredito);
    connect(m_credito, &QButtonGroup::idClicked, this, [this] { actualizaLimite(); });
    // Seven pairs at two per row fill rows 0 to 3. "Desconto Geral" (r = 1) lands in row 0, column
    // 3, which is why the " % " label goes in column 4 of row 0, and why the credit panel takes
    // row 4 across all five columns.
    const std::pair<const char *, QWidget *> campos0[] = {
        {"Tipo de Preço", caixa("TipoPreço")}, {"Desconto Geral", m_descGeral}, {"Total Débito", m_totDebito},
        {"Condições", caixa("Condições")},     {"Pagamento", caixa("Pagamento")},      {"Banco", m_banco},
        {"Nº Conta", caixa("NConta")}};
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
    // The country list is kept in m_pais, and lista also fills it with ListasCliente::paises().
    m_pais = lista("País", ListasCliente::paises());
    gf->addWidget(new QLabel(QStringLiteral("Nº Contribuinte"), fiscais), 0, 0);
    gf->addWidget(caixa("NContrib"), 0, 1);
    gf->addWidget(new QLabel(QStringLiteral("Moeda"), fiscais), 1, 0);
    gf->addWidget(lista("Moeda", ListasCliente::moedas()), 1, 1);
    gf->addWidget(new QLabel(QStringLiteral("País da Facturação"), fiscais), 2, 0);
    gf->addWidget(m_pais, 2, 1);

    g1->addWidget(fiscais, 0, 0);
    g1->addWidget(new QLabel(QStringLiteral("Cartão Cidadão / BI / nºSS / nº CGA, etc..."), tabDocumentos), 1, 0);
    g1->addWidget(caixa("Identificação"), 2, 0);
    m_dados->addTab(tabDocumentos, QStringLiteral("Documentos"));

    auto *tabDiversos = new QWidget;
    auto *g2 = new QGridLayout(tabDiversos);
    m_tipoCliente = m_form->widget<QLineEdit>(QStringLiteral("TipoCliente"));
    // A new window shows the type "Normal" until a client is written over it.
    m_tipoCliente->setText(QStringLiteral("Normal"));
    m_zona = lista("Zona");
    m_vendedor = lista("Vendedor");
    m_observacoes = new QPlainTextEdit(tabDiversos);
    m_observacoes->setObjectName(QStringLiteral("Observações"));
    m_observacoes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *dataAniversario = m_form->widget<QLineEdit>(QStringLiteral("DataAniversário"));
    // The mask only fixes where the digits and dashes go; it does not check that the digits form a
    // real date.
    dataAniversario->setInputMask(QStringLiteral("99-99-9999"));
    m_dataCriacao = m_form->widget<QLineEdit>(QStringLiteral("DataCriação"));
    m_dataCriacao->setInputMask(QStringLiteral("99-99-9999"));
    const std::pair<const char *, QWidget *> campos2[] = {{"Tipo Cliente", m_tipoCliente},
                                                          {"Zona", m_zona},
                                                          {"Vendedor", m_vendedor},
                                                          {"Data Aniversário", dataAniversario},
                                                          {"Data de Criação", m_dataCriacao}};
    r = 0;
    for (const auto &[legenda, w] : campos2) {
        g2->addWidget(new QLabel(QString::fromUtf8(legenda), tabDiversos), r, 0);
        g2->addWidget(w, r, 1);
        ++r;
    }
    g2->addWidget(new QLabel(QStringLiteral("Observações"), tabDiversos), 0, 2);
    // Observations take column 2 for rows 1 to 4, beside the five label and box pairs in rows 0 to
    // 4 of columns 0 and 1.
    g2->addWidget(m_observacoes, 1, 2, 4, 1);
    m_dados->addTab(tabDiversos, QStringLiteral("Diversos"));

    auto *tabFuneral = new QWidget;
    auto *g3 = new QGridLayout(tabFuneral);
    m_funeCodigo = m_form->widget<QLineEdit>(QStringLiteral("Fune_Código"));
    auto *botFune = new QPushButton(QStringLiteral("Módulo de Funerárias"), tabFuneral);
    botFune->setObjectName(QStringLiteral("Bot_Fune"));
    auto *colar = new QPushButton(QStringLiteral("&Colar"), tabFuneral);
    colar->setObjectName(QStringLiteral("Colar"));

    // The date of death is not one of the Campos entries, so the form neither creates nor colours
    // this box.
    m_funeData = new QDateEdit(tabFuneral);
    m_funeData->setObjectName(QStringLiteral("Fune_Data"));
    m_funeData->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    m_funeData->setCalendarPopup(true);

    g3->addWidget(new QLabel(QStringLiteral("Código no módulo de Funerárias:"), tabFuneral), 0, 0);
    g3->addWidget(m_funeCodigo, 0, 1);
    g3->addWidget(botFune, 0, 2);
    g3->addWidget(colar, 0, 3);
    g3->addWidget(new QLabel(QStringLiteral("Nome:"), tabFuneral), 1, 0);
    g3->addWidget(caixa("Fune_Nome"), 1, 1, 1, 3);
    g3->addWidget(new QLabel(QStringLiteral("Data óbito:"), tabFuneral), 2, 0);
    g3->addWidget(m_funeData, 2, 1);
    // The "Nenhuma" mark sits beside the date, in the same row.
    g3->addWidget(caixa("Nenhuma"), 2, 2);
    g3->addWidget(new QLabel(QStringLiteral("Local:"), tabFuneral), 3, 0);
    g3->addWidget(caixa("Fune_Local"), 3, 1, 1, 3);
    g3->addWidget(new QLabel(QStringLiteral("Cemitério:"), tabFuneral), 4, 0);
    g3->addWidget(caixa("Fune_Cemitério"), 4, 1, 1, 3);
    m_dados->addTab(tabFuneral, QStringLiteral("Dados do funeral"));
    connect(botFune, &QPushButton::clicked, this, &ManutClientes::BotFune);
    connect(colar, &QPushButton::clicked, this, &ManutClientes::Colar);
    fundo->addWidget(m_dados, 1);

    // Navigation and commands.
    auto *baixo = new QHBoxLayout;
    // Number 0 is the search button, placed in the middle of the arrows. Numbers 1 to 4 are passed
    // to FichPosic in the order of the arrows, from first to last.
    const std::pair<int, const char *> nav[] = {{1, "|<"}, {2, "<"}, {0, "?"}, {3, ">"}, {4, ">|"}};
    for (const auto &[n, texto] : nav) {
        auto *b = new QPushButton(QString::fromUtf8(texto), this);
        // With auto-default off, pressing Enter in a box does not press a navigation button.
        b->setAutoDefault(false);
        b->setFixedWidth(32);
        if (n == 0) {
            b->setObjectName(QStringLiteral("Procurar2"));
            connect(b, &QPushButton::clicked, this, &ManutClientes::Procurar);
        } else {
            b->setObjectName(QStringLiteral("FichPosic(%1)").arg(n));
            // n is copied into the lambda by an explicit capture, because a structured binding
            // cannot be captured by name. Each button keeps its own number.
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

    // Key filters, the amounts' form, the look-up of the code and the photo's click; the form
    // gives the focus colours.
    m_filtro = std::make_unique<FiltroCliente>(
        FiltroCliente::Caixas{m_codigo, m_tipoCliente, m_cpostal, m_observacoes, m_imagem,
                              {m_descGeral, m_limCredito, m_totDebito}},
        FiltroCliente::Accoes{[this] { ProcuraCodigo(); }, [this] { procuraPostal(); }, [this] { EscolheFoto(); }});
    // Only these seven boxes get the key filter. The rest of the boxes rely on the form alone.
    for (QWidget *w : std::initializer_list<QWidget *>{m_codigo, m_cpostal, m_descGeral, m_totDebito, m_limCredito,
                                                       m_tipoCliente, m_observacoes})
        m_filtro->vigiar(w);

    // Tab goes through the boxes as they are laid out, the tabs' pages in their order.
    QWidget *ordem[] = {m_codigo, m_nome, m_cartao, caixa("Morada"), caixa("Localidade"), m_cpostal, caixa("Contacto"),
                        caixa("Telefone"), caixa("Telefax"), caixa("Telemóvel"), caixa("Email"), caixa("Internet"),
                        caixa("TipoPreço"), m_descGeral, m_totDebito, caixa("Condições"), caixa("Pagamento"), m_banco,
                        caixa("NConta"), m_credito->button(1), m_credito->button(2), m_credito->button(3), m_limCredito,
                        caixa("NContrib"), caixa("Moeda"), m_pais, caixa("Identificação"), m_tipoCliente, m_zona,
                        m_vendedor, m_observacoes, dataAniversario, m_dataCriacao, m_funeCodigo, botFune, colar,
                        caixa("Fune_Nome"), m_funeData, caixa("Nenhuma"), caixa("Fune_Local"), caixa("Fune_Cemitério")};
    // Each widget is chained to the one after it, so the 41 widgets of ordem take 40 setTabOrder
    // calls. A widget left out of the list keeps Qt's default place in the order.
    for (size_t i = 1; i < std::size(ordem); ++i)
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);
}
