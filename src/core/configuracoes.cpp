/*
 * Builds the settings window: three tabs of controls described by the table in CamposJanela() and
 * held by a Formulario, filled from the in-memory configuration record and saved back to the
 * configuration file and the pagela printer file. The constructor lays out the window, fills it,
 * and only then registers it with setDefinicoes as the live Definicoes, so texto(), marcado() and
 * imagem() answer from what is on screen. The two picture paths live in m_tag2 and m_tag4, apart
 * from the pictures shown. gravar() converts every field, checks that both files can take the
 * data, writes the record, reloads the in-memory record from the written bytes, and then writes
 * the printer file.
 */
#include "core/configuracoes.h"

#include "core/controlos.h"
#include "core/dadosconfig.h"
#include "core/formulario.h"
#include "core/listastabelas.h"
#include "core/modulogeral.h"
#include "core/pagprinter.h"
#include "core/programa.h"
#include "platform/caminhos.h"
#include "platform/cp1252.h"
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/fotos.h"
#include "platform/printerpage.h"
#include "platform/scanner.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Title and prefix for the problems preencher() gathers while filling; each problem is shown in
// its own message once the window is filled.
const QString TituloArranque = QStringLiteral("Erro no arranque");
const QString PrefixoArranque = QStringLiteral("Erro: Configurações(Inicialização): ");
// Prefix for every error message gravar() shows, whether a number box fails to convert or a file
// refuses or fails to be written.
const QString PrefixoGravar = QStringLiteral("Erro de utilização em Botões(Gravar2): ");
// procurarTexto() picks this prefix or the next one by its target: the press texts or the pagela
// name.
const QString PrefixoTextosEmail = QStringLiteral("Erro Funerárias(Procurar Textos de Email): ");
const QString PrefixoPagela = QStringLiteral("Erro Funerárias(ProcuraPagela): ");

// Pairs of description and patterns separated by '|', handed to the file dialog as
// PedidoFicheiro::filtro; the first pair covers only the rtf, doc and docx patterns, and the later
// ones add txw, htm and txt one at a time.
const QString FiltroTextos = QStringLiteral(
    "Todos os Formatos (*.rtf;*.doc;*.docx)|*.rtf;*.doc;*.docx|Formato BRAXEL (*.txw)|*.txw|"
    "Microsoft Word (*.docx)|*.docx|Microsoft Word 97-2003/7 (*.doc)|*.doc|Documento RTF (*.rtf)|*.rtf|"
    "Página Web (*.htm)|*.htm|Documento de texto (*.txt)|*.txt");
const QString FiltroImagens = QStringLiteral(
    "Imagens (*.bmp;*.jpg;*.jpeg;*.gif;*.png;*.tif;*.tiff)|*.bmp;*.jpg;*.jpeg;*.gif;*.png;*.tif;*.tiff|"
    "Todos os ficheiros (*.*)|*.*");


// Items of the Distrito list in montarInternet(), in this order.
const QStringList Distritos = {
    QStringLiteral("Aveiro"),         QStringLiteral("Beja"),     QStringLiteral("Braga"),
    QStringLiteral("Bragança"),       QStringLiteral("Castelo Branco"), QStringLiteral("Coimbra"),
    QStringLiteral("Evora"),          QStringLiteral("Faro"),     QStringLiteral("Guarda"),
    QStringLiteral("Leiria"),         QStringLiteral("Lisboa"),   QStringLiteral("Portalegre"),
    QStringLiteral("Porto"),          QStringLiteral("Santarém"), QStringLiteral("Setubal"),
    QStringLiteral("Viana do Castelo"), QStringLiteral("Vila Real"), QStringLiteral("Viseu"),
};

// The window's controls in the order they are laid out (and tabbed through). Each text box takes
// the width of its field in the record; the number boxes are narrower than theirs.
std::span<const CampoFormulario> CamposJanela()
{
    using E = EspecieControlo;
    // Widths in twips for the layout; Estreita is used only by the number boxes, which take their
    // limit from the table itself.
    constexpr LugarTwips Estreita{.largura = 600}, Email{.largura = 3000}, Texto{.largura = 3900};
    // Built once, on the first call, by the lambda; the returned span points into this static
    // vector, so it stays valid for the rest of the run.
    static const std::vector<CampoFormulario> campos = [&] {
        std::vector<CampoFormulario> v = {
            {.controlo = "PrazoExumação", .especie = E::Numero, .limite = 3, .lugar = Estreita, .coraFoco = false},
            {.controlo = "EmitirExumação", .especie = E::Numero, .limite = 3, .lugar = Estreita, .coraFoco = false},
            {.controlo = "ContaPáginas", .especie = E::Marca, .legenda = "Imprimir Total Cópias", .coraFoco = false},
            {.controlo = "Logotipo", .especie = E::Marca, .legenda = "Imprimir Logotipo", .coraFoco = false},
            {.controlo = "Rebordo", .especie = E::Marca, .legenda = "Rebordo", .coraFoco = false},
            {.controlo = "RebordoConta", .especie = E::Numero, .limite = 1, .lugar = Estreita},
            {.controlo = "RebordoPasso", .especie = E::Numero, .limite = 1, .lugar = Estreita},
            {.controlo = "Image2", .especie = E::Foto, .lugar = {.largura = 2250, .altura = 2250},
             .legenda = "                   CLIQUE AQUI PARA CARREGAR O SIMBOLO", .coraFoco = false},
            {.controlo = "Image4", .especie = E::Foto, .lugar = {.largura = 4500, .altura = 2250},
             .legenda = "CLIQUE AQUI PARA CARREGAR O FUNDO DA PARTE DE FORA DA PAGELA", .coraFoco = false},
            {.controlo = "NecrologiaNome", .especie = E::Texto},
            {.controlo = "MissasNome", .especie = E::Texto},
            {.controlo = "NoticiasNome", .especie = E::Texto},
            {.controlo = "Email1", .especie = E::Texto, .lugar = Email},
            {.controlo = "TextoA1", .especie = E::Texto, .lugar = Texto},
            {.controlo = "Email2", .especie = E::Texto, .lugar = Email},
            {.controlo = "TextoA2", .especie = E::Texto, .lugar = Texto},
            {.controlo = "Email3", .especie = E::Texto, .lugar = Email},
            {.controlo = "TextoA3", .especie = E::Texto, .lugar = Texto},
            {.controlo = "ServidorPublico1", .especie = E::Marca, .coraFoco = false},
            {.controlo = "ServidorPublico2", .especie = E::Marca, .coraFoco = false},
            {.controlo = "ServidorPublico3", .especie = E::Marca, .coraFoco = false},
            {.controlo = "Distrito", .especie = E::Lista, .coraFoco = false},
            {.controlo = "Concelho", .especie = E::Lista, .coraFoco = false},
            {.controlo = "Plataforma", .especie = E::Lista, .coraFoco = false, .editavel = false},
            {.controlo = "SubdominioProprio", .especie = E::Marca, .coraFoco = false},
            {.controlo = "ProtocoloText", .especie = E::Texto},
            {.controlo = "UsernameText", .especie = E::Texto},
            {.controlo = "PasswordText", .especie = E::Texto},
            {.controlo = "HostText", .especie = E::Texto},
            {.controlo = "FolderText", .especie = E::Texto},
            {.controlo = "Temail", .especie = E::Texto},
            {.controlo = "TSMTP", .especie = E::Texto},
            {.controlo = "Tuser", .especie = E::Texto},
            {.controlo = "Tpass", .especie = E::Texto},
            {.controlo = "ListaDigitalizadores", .especie = E::Lista, .coraFoco = false, .editavel = false},
        };
        // A control named like a text field of the record, and given no limit of its own, gets
        // that field's width as its limit. For example, Email1 takes the width of the Email1
        // field. Controls with no record field (Image2, ListaDigitalizadores) and fields of other
        // types keep their limit as it is.
        for (CampoFormulario &c : v) {
            const CampoConfig *r = CampoConfigPorNome(QString::fromUtf8(c.controlo));
            if (r && r->tipo == TipoCampo::Texto && c.limite == 0)
                c.limite = r->largura;
        }
        return v;
    }();
    return campos;
}

// The boxes filled without blanks at both ends.
const QStringList CaixasAparadas = {
    QStringLiteral("TSMTP"),  QStringLiteral("Temail"),  QStringLiteral("Tuser"),  QStringLiteral("Tpass"),
    QStringLiteral("Email1"), QStringLiteral("TextoA1"), QStringLiteral("Email2"), QStringLiteral("TextoA2"),
    QStringLiteral("Email3"), QStringLiteral("TextoA3"),
};

// One hook shared by every settings window, empty until setEscolhaImagem() sets it; while it holds
// a callable, escolherImagem() hands the choice to it and opens no dialog.
Configuracoes::EscolhaImagem &escolhaImagem()
{
    static Configuracoes::EscolhaImagem e;
    return e;
}

// A sub-folder of the program folder whatever the letter case of its name; the program folder
// itself when there is none.
QString pastaDoPrograma(const QString &nome)
{
    const QString pasta = programa().PastaDados;
    const auto encontrada = Caminhos::resolverCaminho(nome, pasta);
    // A match that is a file and not a folder counts as none, so the dialog then starts in the
    // program folder.
    return encontrada && QFileInfo(*encontrada).isDir() ? *encontrada : pasta;
}

} // namespace

// Used as the window title.
const QString Configuracoes::Legenda = QStringLiteral("Configurações do TALV");

// The order matters: montar() creates the controls that preencher() writes into, and the window is
// registered as the live settings only after it has been filled.
Configuracoes::Configuracoes(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Configurações"));
    setWindowTitle(Legenda);
    montar();
    preencher();
    setDefinicoes(this);
}

Configuracoes::~Configuracoes()
{
    // Clears the live settings only when they still point at this window, so a window registered
    // later is left registered.
    if (&definicoes() == static_cast<Definicoes *>(this))
        setDefinicoes(nullptr);
}

void Configuracoes::setEscolhaImagem(EscolhaImagem escolha)
{
    // Replaces the hook for every window, including ones already open.
    escolhaImagem() = std::move(escolha);
}

// ---- Layout -------------------------------------------------------------------------------

QWidget *Configuracoes::controlo(const QString &nome) const
{
    return m_form->widget(nome);
}

QLabel *Configuracoes::legenda(const QString &texto)
{
    auto *l = new QLabel(texto, this);
    // Each label gets the next number in the window, giving unique names such as Texto(0),
    // Texto(1), Texto(2) in creation order.
    l->setObjectName(QStringLiteral("Texto(%1)").arg(m_textos++));
    return l;
}

QLabel *Configuracoes::cabecalho(const QString &texto)
{
    QLabel *l = legenda(texto);
    QFont negrito = l->font();
    negrito.setBold(true);
    l->setFont(negrito);
    return l;
}

// Places each (label text, control name) pair on the next row from linha on, the label in column 0
// and the control in column 1; starting at row 2 with five pairs fills rows 2 to 6.
void Configuracoes::linhasDeCaixas(QGridLayout *grelha, int linha,
                                   std::initializer_list<std::pair<const char *, const char *>> linhas)
{
    for (const auto &[texto, nome] : linhas) {
        grelha->addWidget(legenda(QString::fromUtf8(texto)), linha, 0);
        grelha->addWidget(controlo(QString::fromUtf8(nome)), linha++, 1);
    }
}

// The text can be selected and copied but not typed into; the buttons set it. The object name lets
// texto() find the label through findChild and save its text.
QLabel *Configuracoes::etiquetaBranca(const QString &nome)
{
    QLabel *l = CriaRotuloBranco(this, nome);
    l->setMinimumHeight(22);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

void Configuracoes::montar()
{
    // aoEntrar records which of the three associated text boxes was entered last; procurarTexto()
    // uses that number as its target, and it stays 0 until one of them is entered.
    m_form = new Formulario(this, CamposJanela());
    m_form->aoEntrar(QStringLiteral("TextoA1"), [this] { m_textoASeleccionado = 1; });
    m_form->aoEntrar(QStringLiteral("TextoA2"), [this] { m_textoASeleccionado = 2; });
    m_form->aoEntrar(QStringLiteral("TextoA3"), [this] { m_textoASeleccionado = 3; });
    m_image2 = m_form->widget<QLabel>(QStringLiteral("Image2"));
    m_image4 = m_form->widget<QLabel>(QStringLiteral("Image4"));
    for (QLabel *imagem : {m_image2, m_image4})
        imagem->installEventFilter(this); // a click chooses the picture

    auto *vbox = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->addTab(montarAvisos(), QStringLiteral("Avisos / Pagelas"));
    m_tabs->addTab(montarInternet(), QStringLiteral("InterNet"));
    m_tabs->addTab(montarOutros(), QStringLiteral("Outros"));
    vbox->addWidget(m_tabs);

    auto *botoes = new QHBoxLayout;
    auto *gravar2 = new QPushButton(QStringLiteral("Gravar"), this);
    gravar2->setObjectName(QStringLiteral("Gravar2"));
    auto *sair = new QPushButton(QStringLiteral("Minimizar"), this);
    sair->setObjectName(QStringLiteral("Sair"));
    botoes->addStretch();
    botoes->addWidget(gravar2);
    botoes->addWidget(sair);
    vbox->addLayout(botoes);
    // The result of gravar() is not needed here; failures have already been shown by then.
    connect(gravar2, &QPushButton::clicked, this, [this] { gravar(); });
    connect(sair, &QPushButton::clicked, this, &Configuracoes::minimizar);

    // Design values; the fill replaces all but the protocol, which is neither stored nor read.
    const std::pair<const char *, const char *> desenho[] = {
        {"PrazoExumação", "5"}, {"EmitirExumação", "2"}, {"RebordoConta", "9"},
        {"RebordoPasso", "6"},  {"NecrologiaNome", "Necrologia.html"}, {"MissasNome", "Missas.html"},
        {"NoticiasNome", "noticias.html"}, {"ProtocoloText", "icFTP"},
    };
    // preencher() runs after montar() and overwrites these values from the record.
    for (const auto &[nome, valor] : desenho)
        m_form->widget<QLineEdit>(QString::fromUtf8(nome))->setText(QString::fromUtf8(valor));

    // A fixed border: the window keeps the size its contents need.
    setFixedSize(sizeHint());
}

QWidget *Configuracoes::montarAvisos()
{
    auto *pagina = new QWidget(this);
    auto *grelha = new QGridLayout(pagina);
    auto *titulo = cabecalho(QStringLiteral("Definições de Avisos e Pagelas"));
    // The title's bold font is kept for the caption of the symbol picture.
    const QFont negrito = titulo->font();
    grelha->addWidget(titulo, 0, 0, 1, 2);

    // The number boxes are centred; the helper returns the box so it can go straight into the
    // grid.
    auto centrada = [this](const QString &nome) {
        auto *c = m_form->widget<QLineEdit>(nome);
        c->setAlignment(Qt::AlignCenter);
        return c;
    };

    auto *exumacao = new QGroupBox(QStringLiteral("Avisos de Exumação"), pagina);
    auto *ge = new QGridLayout(exumacao);
    ge->addWidget(legenda(QStringLiteral("Prazo da Exumação:")), 0, 0);
    ge->addWidget(centrada(QStringLiteral("PrazoExumação")), 0, 1);
    ge->addWidget(legenda(QStringLiteral("Anos")), 0, 2);
    ge->addWidget(legenda(QStringLiteral("Emitir o Aviso com")), 1, 0);
    ge->addWidget(centrada(QStringLiteral("EmitirExumação")), 1, 1);
    ge->addWidget(legenda(QStringLiteral("Meses de antecedência")), 1, 2);
    // The stretch on the empty column 3 keeps the three used columns at their natural width.
    ge->setColumnStretch(3, 1);
    grelha->addWidget(exumacao, 1, 0);

    auto *funeral = new QGroupBox(QStringLiteral("Aviso de Funeral"), pagina);
    auto *gf = new QGridLayout(funeral);
    gf->addWidget(controlo(QStringLiteral("ContaPáginas")), 0, 0, 1, 2);
    gf->addWidget(controlo(QStringLiteral("Logotipo")), 1, 0, 1, 2);
    gf->addWidget(controlo(QStringLiteral("Rebordo")), 2, 0, 1, 2);
    gf->addWidget(legenda(QStringLiteral("Total de linhas:")), 3, 0);
    gf->addWidget(centrada(QStringLiteral("RebordoConta")), 3, 1);
    gf->addWidget(legenda(QStringLiteral("Intervalo da linha:")), 4, 0);
    gf->addWidget(centrada(QStringLiteral("RebordoPasso")), 4, 1);
    m_image2->setFont(negrito);
    // The symbol picture spans six rows in column 2, beside the check boxes and the two number
    // rows.
    gf->addWidget(m_image2, 0, 2, 6, 1);
    // The funeral group takes the right column over rows 1 and 2, beside the exhumation and pagela
    // groups.
    grelha->addWidget(funeral, 1, 1, 2, 1);

    auto *pagela = new QGroupBox(QStringLiteral("Pagela"), pagina);
    auto *gp = new QGridLayout(pagela);
    gp->addWidget(legenda(QStringLiteral("Nome do texto da Pagela:")), 0, 0, 1, 2);
    // Shows the path chosen through Procurar; texto() reads it back through findChild, and
    // gravar() saves it as the NomePagela field.
    m_nomePagela = etiquetaBranca(QStringLiteral("NomePagela"));
    m_nomePagela->setMinimumWidth(260);
    gp->addWidget(m_nomePagela, 1, 0);
    auto *procurarPagela = new QPushButton(QStringLiteral("Procurar"), pagela);
    procurarPagela->setObjectName(QStringLiteral("ProcurarPagela"));
    gp->addWidget(procurarPagela, 1, 1);
    gp->addWidget(m_image4, 2, 0, 1, 2);
    grelha->addWidget(pagela, 2, 0);
    // The stretch on the empty row 3 keeps the groups at the top of the tab.
    grelha->setRowStretch(3, 1);

    connect(procurarPagela, &QPushButton::clicked, this, [this] { procurarTexto(true); });

    return pagina;
}

QWidget *Configuracoes::montarInternet()
{
    auto *pagina = new QWidget(this);
    auto *grelha = new QGridLayout(pagina);
    auto *titulo = cabecalho(QStringLiteral("Definições FTP do servidor de InterNet e endereço de Email"));
    const QFont negrito = titulo->font();
    grelha->addWidget(titulo, 0, 0, 1, 2);

    auto *paginas = new QGroupBox(QStringLiteral("Nome das páginas"), pagina);
    auto *gp = new QGridLayout(paginas);
    // Fills rows 0 to 2 of the group.
    linhasDeCaixas(gp, 0, {{"Necrologia:", "NecrologiaNome"}, {"Missas:", "MissasNome"}, {"Notícias:", "NoticiasNome"}});
    grelha->addWidget(paginas, 1, 0);

    auto *imprensa = new QGroupBox(QStringLiteral("Endereços de Email da Imprensa"), pagina);
    auto *gi = new QGridLayout(imprensa);
    gi->addWidget(legenda(QStringLiteral("Email")), 0, 1);
    gi->addWidget(legenda(QStringLiteral("Texto associado")), 0, 2);
    // Rows 1 to 3 hold the ordinal in column 0, the address in column 1 and the associated text in
    // column 2, under the headings of row 0.
    for (int i = 1; i <= 3; ++i) {
        gi->addWidget(legenda(QStringLiteral("%1º").arg(i)), i, 0);
        gi->addWidget(controlo(QStringLiteral("Email%1").arg(i)), i, 1);
        gi->addWidget(controlo(QStringLiteral("TextoA%1").arg(i)), i, 2);
    }
    auto *procurar = new QPushButton(QStringLiteral("Procurar"), imprensa);
    procurar->setObjectName(QStringLiteral("Procurar"));
    gi->addWidget(procurar, 4, 2, Qt::AlignRight);
    // Tabbing from the third associated text reaches Procurar next, so the button that fills those
    // texts follows them.
    setTabOrder(controlo(QStringLiteral("TextoA3")), procurar);
    grelha->addWidget(imprensa, 1, 1);
    connect(procurar, &QPushButton::clicked, this, [this] { procurarTexto(false); });

    auto *publicos = new QGroupBox(QStringLiteral("Servidores Públicos"), pagina);
    auto *gs = new QGridLayout(publicos);
    // Portais[i] for i from 0 to 2 names ServidorPublico1 to ServidorPublico3.
    for (int i = 0; i < 3; ++i) {
        auto *publicar = m_form->widget<QCheckBox>(QStringLiteral("ServidorPublico%1").arg(i + 1));
        publicar->setText(QStringLiteral("Publicar em ") + AlojamentoProprio::Portais[i]);
        gs->addWidget(publicar, i, 0, 1, 2);
    }
    gs->addWidget(legenda(QStringLiteral("Distrito")), 3, 0);
    m_distrito = m_form->widget<QComboBox>(QStringLiteral("Distrito"));
    m_distrito->addItems(Distritos);
    gs->addWidget(m_distrito, 3, 1);
    gs->addWidget(legenda(QStringLiteral("Concelho")), 4, 0);
    m_concelho = m_form->widget<QComboBox>(QStringLiteral("Concelho"));
    // Its items come from preencherConcelhos(), with the code of each item as its data.
    gs->addWidget(m_concelho, 4, 1);
    grelha->addWidget(publicos, 2, 0);

    auto *ftp = new QGroupBox(QStringLiteral("Servidor FTP próprio"), pagina);
    auto *gf = new QGridLayout(ftp);
    gf->addWidget(legenda(QStringLiteral("Plataforma SO:")), 0, 0);
    m_plataforma = m_form->widget<QComboBox>(QStringLiteral("Plataforma"));
    // preencher() and gravar() both pass through ConversaoConfig::PlataformaDaLista() between this
    // list and the stored value.
    m_plataforma->addItems({QStringLiteral("Windows"), QStringLiteral("Linux, Unix, Xenix")});
    gf->addWidget(m_plataforma, 0, 1);
    m_subdominio = m_form->widget<QCheckBox>(QStringLiteral("SubdominioProprio"));
    m_subdominio->setText(QStringLiteral("Servidor ") + AlojamentoProprio::Exemplo);
    m_subdominio->setFont(negrito);
    gf->addWidget(m_subdominio, 1, 0, 1, 2);
    linhasDeCaixas(gf, 2,
                   {{"Protocolo:", "ProtocoloText"},
                    {"Utilizador (username):", "UsernameText"},
                    {"Palavra secreta (Password):", "PasswordText"},
                    {"Nome servidor (RemoteHost):", "HostText"},
                    {"Pasta inicial (Init Folder):", "FolderText"}});
    // clicked is emitted only when the box is clicked, not when preencher() writes it, so filling
    // the window never replaces the account boxes.
    connect(m_subdominio, &QCheckBox::clicked, this, &Configuracoes::contaPropria);
    grelha->addWidget(ftp, 2, 1, 2, 1);

    auto *email = new QGroupBox(QStringLiteral("Servidor de Email"), pagina);
    auto *gm = new QGridLayout(email);
    linhasDeCaixas(gm, 0,
                   {{"O seu  Email:", "Temail"},
                    {"Servidor SMTP:", "TSMTP"},
                    {"Utilizador:", "Tuser"},
                    {"Palavra secreta:", "Tpass"}});
    grelha->addWidget(email, 3, 0);

    // Both password boxes hide what is typed.
    for (const char *nome : {"PasswordText", "Tpass"}) {
        auto *c = m_form->widget<QLineEdit>(QString::fromUtf8(nome));
        c->setEchoMode(QLineEdit::Password);
        c->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    }
    return pagina;
}

QWidget *Configuracoes::montarOutros()
{
    auto *pagina = new QWidget(this);
    auto *vbox = new QVBoxLayout(pagina);
    auto *titulo = cabecalho(QStringLiteral("Seleccionar o Digitalizador e Impressora de Pagelas"));
    vbox->addWidget(titulo);

    auto *command1 = new QPushButton(QStringLiteral("Impressora de Pagelas"), pagina);
    command1->setObjectName(QStringLiteral("Command1"));
    vbox->addWidget(command1, 0, Qt::AlignLeft);
    // Filled by preencher() from the printer file, changed by Command1, and written back by
    // gravar().
    m_impressoraPagelas = etiquetaBranca(QStringLiteral("ImpressoraPagelas"));
    vbox->addWidget(m_impressoraPagelas);
    vbox->addSpacing(12);
    vbox->addWidget(legenda(QStringLiteral("Impressora pré-defenida")));
    // Only setImpressoraOriginal() writes this label; nothing in this window fills it.
    m_impressoraOriginal = etiquetaBranca(QStringLiteral("ImpressoraOriginal"));
    vbox->addWidget(m_impressoraOriginal);
    vbox->addSpacing(12);

    auto *selecDigita = new QPushButton(QStringLiteral("Digitalizador"), pagina);
    selecDigita->setObjectName(QStringLiteral("SelecDigita"));
    vbox->addWidget(selecDigita, 0, Qt::AlignLeft);
    m_digitalizadores = m_form->widget<QComboBox>(QStringLiteral("ListaDigitalizadores"));
    vbox->addWidget(m_digitalizadores);
    // Tabbing from the button reaches the list it fills.
    setTabOrder(selecDigita, m_digitalizadores);
    vbox->addStretch();

    connect(command1, &QPushButton::clicked, this, &Configuracoes::escolherImpressora);
    connect(selecDigita, &QPushButton::clicked, this, &Configuracoes::escolherScanner);
    // activated is emitted only for a choice the user makes; each item's data is the device name,
    // and an item without one changes nothing.
    connect(m_digitalizadores, &QComboBox::activated, this, [this](int i) {
        const QString nome = m_digitalizadores->itemData(i).toString();
        if (!nome.isEmpty())
            Scanner::setEscolhido(nome);
    });
    return pagina;
}

// ---- Fill ---------------------------------------------------------------------------------

void Configuracoes::preencher()
{
    // Each step stands alone: whatever one of them cannot do leaves that control empty and the
    // others filled from the record, so that a later save never stores design values over it.
    QStringList problemas;
    // Done first, so a stored Concelho value has the list's items to be written into.
    preencherConcelhos(problemas);

    const DadosConfig &d = dadosConfig();
    // Every record field is visited; the four handled by name go to the pictures, the list and the
    // label, and any other field reaches the screen only when the form has a control of the same
    // name.
    for (const CampoConfig &c : CamposConfig()) {
        const QString nome = QString::fromUtf8(c.nome);
        const QVariant v = d.valor(c);
        if (nome == u"CaminhoSímbolo") {
            preencherImagem(QStringLiteral("Image2"), m_tag2, v.toString(), problemas);
        } else if (nome == u"CaminhoFundoPagela") {
            preencherImagem(QStringLiteral("Image4"), m_tag4, v.toString(), problemas);
        } else if (nome == u"Plataforma") {
            m_form->escrever(nome, ConversaoConfig::PlataformaDaLista(v.toInt()));
        } else if (nome == u"NomePagela") {
            m_nomePagela->setText(v.toString());
        } else if (m_form->tem(nome)) {
            // A text or a number wider than its box is shown, and stored again, as it is.
            m_form->escrever(nome, CaixasAparadas.contains(nome) ? QVariant(v.toString().trimmed()) : v);
        }
    }

    // Read from the program folder; an empty label when the printer file gives nothing.
    m_impressoraPagelas->setText(PagPrinter::ler(programa().PastaDados).value_or(QString()));
    mostrarScannerEscolhido();

    for (const QString &p : problemas)
        dialogs().mensagem(PrefixoArranque + p, TituloArranque, Icone::Informacao);
}

void Configuracoes::preencherConcelhos(QStringList &problemas)
{
    // Without the common database, the list stays empty and no problem is reported.
    Database *bd = programa().bd.BDComum.get();
    if (!bd)
        return;
    try {
        QList<ItemTabela> itens = ListaTipo(*bd, TipoTabela::CodigosPostais);
        // stable_sort keeps the order ListaTipo gave for designations that TextoPT::comparar finds
        // equal.
        std::stable_sort(itens.begin(), itens.end(), [](const ItemTabela &a, const ItemTabela &b) {
            return TextoPT::comparar(a.designacao, b.designacao) < 0;
        });
        for (const ItemTabela &i : itens)
            m_concelho->addItem(i.designacao, i.item);
    } catch (const DbError &e) {
        // The message shows only the database error's number.
        problemas << QString::number(e.numero());
    }
}

void Configuracoes::preencherImagem(const QString &imagem, QString &tag, const QString &caminho,
                                    QStringList &problemas)
{
    // The stored path stays whatever happens to the picture, so a save keeps it.
    tag = caminho;
    // A blank path, or one of spaces only, is neither looked up nor reported, and the control gets
    // a null picture. A path that does not resolve reports the trimmed path; a file that does not
    // read reports the reason lerImagem() gives.
    QImage guardada;
    if (!caminho.trimmed().isEmpty()) {
        const auto ficheiro = Caminhos::resolverCaminho(caminho, programa().PastaDados);
        QString erro;
        if (ficheiro)
            guardada = lerImagem(*ficheiro, &erro);
        else
            erro = QStringLiteral("a imagem \"%1\" não foi encontrada.").arg(caminho.trimmed());
        if (guardada.isNull())
            problemas << erro;
    }
    // A null picture is written too, so a failed load leaves the picture control empty instead of
    // showing a design picture.
    m_form->escrever(imagem, guardada);
}

void Configuracoes::mostrarScannerEscolhido()
{
    // Only the chosen device is shown, with its name as the item's data; the full list comes only
    // through the Digitalizador button.
    m_digitalizadores->clear();
    const QString escolhido = Scanner::escolhido();
    if (!escolhido.isEmpty())
        m_digitalizadores->addItem(escolhido, escolhido);
}

// ---- Live settings ------------------------------------------------------------------------

QString Configuracoes::texto(QStringView campo) const
{
    // Order of answers: the picture paths from the tags, the platform as its stored number, the
    // form's non-check controls, the labels by object name, and last the stored record.
    const QString nome = campo.toString();
    if (nome == u"CaminhoSímbolo")
        return m_tag2;
    if (nome == u"CaminhoFundoPagela")
        return m_tag4;
    if (nome == u"Plataforma")
        return QString::number(ConversaoConfig::PlataformaDaLista(m_plataforma->currentIndex()));
    // A check box answers through marcado(); as a text it is the stored value.
    if (m_form->tem(nome) && m_form->controlo(nome).campo().especie != EspecieControlo::Marca)
        return m_form->texto(nome);
    if (auto *c = findChild<QLabel *>(nome))
        return c->text();
    // Fields the window does not show (CópiasPagela, the reserved ones) as stored.
    return DefinicoesGravadas().texto(campo);
}

bool Configuracoes::marcado(QStringView campo) const
{
    const QString nome = campo.toString();
    // False for a name the form lacks, and for any control that is not a check box.
    return m_form->tem(nome) && m_form->controlo(nome).campo().especie == EspecieControlo::Marca
           && m_form->ler(nome).toBool();
}

QImage Configuracoes::imagem(QStringView nome) const
{
    // Only the two picture controls answer; any other name gives a null image.
    if (nome != u"Image2" && nome != u"Image4")
        return {};
    return m_form->ler(nome.toString()).value<QImage>();
}

QString Configuracoes::impressoraOriginal() const
{
    return m_impressoraOriginal->text();
}

QString Configuracoes::impressoraPagelas() const
{
    return m_impressoraPagelas->text();
}

QString Configuracoes::scanner() const
{
    // The device comes from Scanner, not from the list on screen, which may still hold a choice
    // that was not taken.
    return Scanner::escolhido();
}

void Configuracoes::setImpressoraOriginal(const QString &nome)
{
    m_impressoraOriginal->setText(nome);
}

void Configuracoes::setImpressoraPagelas(const QString &nome)
{
    m_impressoraPagelas->setText(nome);
}

// ---- Save ---------------------------------------------------------------------------------

bool Configuracoes::gravar()
{
    // Every control is converted before anything is written, in the record's order, so the
    // first box that does not convert names the error and both files stay as they were.
    DadosConfig novo = dadosConfig();
    // The case taken by each field's type decides how its control is read; a copy of the record is
    // filled, so dadosConfig() is untouched until the file has been written.
    for (const CampoConfig &c : CamposConfig()) {
        const QString nome = QString::fromUtf8(c.nome);
        switch (c.tipo) {
        case TipoCampo::Flag:
            novo.defineValor(c, ConversaoConfig::FlagDaCaixa(m_form->widget<QCheckBox>(nome)->checkState()));
            break;
        case TipoCampo::Byte: {
            // The platform is stored as a byte, through the same conversion preencher() uses.
            if (nome == u"Plataforma") {
                novo.defineValor(c, ConversaoConfig::PlataformaDaLista(m_plataforma->currentIndex()));
                break;
            }
            if (!m_form->tem(nome))
                break; // Reservado1: set below
            auto *caixaNumero = m_form->widget<QLineEdit>(nome);
            const auto n = nome == u"PrazoExumação" ? ConversaoConfig::NumeroInicialDaCaixa(caixaNumero->text())
                                                    : ConversaoConfig::NumeroDaCaixa(caixaNumero->text());
            // Every number box is on the first tab, so the window shows that tab, puts the cursor
            // in the box that failed, and returns with neither file written.
            if (!n.ok()) {
                dialogs().mensagem(PrefixoGravar + QString::number(n.erro));
                m_tabs->setCurrentIndex(0);
                caixaNumero->setFocus(Qt::OtherFocusReason);
                return false;
            }
            novo.defineValor(c, int(n.valor));
            break;
        }
        case TipoCampo::Inteiro:
            break; // CópiasPagela keeps its value; Reservado2 is set below
        case TipoCampo::Texto:
            // Through texto(), so the picture fields take the tags and the pagela name takes its
            // label's text.
            novo.defineValor(c, texto(nome));
            break;
        }
    }
    novo.marcaGravacao();

    const QString pasta = programa().PastaDados;
    // Neither file is written while either cannot hold what it would be given.
    QString erro = novo.recusa(DadosConfig::caminhoFicheiro(pasta));
    // The printer file is checked only once the record passes, so the message names the first file
    // that refuses.
    if (erro.isEmpty())
        erro = PagPrinter::recusa(pasta, m_impressoraPagelas->text());
    if (!erro.isEmpty()) {
        dialogs().mensagem(PrefixoGravar + erro, {}, Icone::Critico);
        return false;
    }
    // If the record cannot be written, the printer file is not written either.
    if (!novo.gravar(DadosConfig::caminhoFicheiro(pasta), &erro)) {
        dialogs().mensagem(PrefixoGravar + erro, {}, Icone::Critico);
        return false;
    }
    // What readers of the record see from now on is what the file holds (texts cut to width).
    dadosConfig() = DadosConfig::deBytes(novo.emBytes());
    // Into the program folder, whatever folder a dialog made current.
    if (!PagPrinter::gravar(pasta, m_impressoraPagelas->text(), &erro)) {
        // By this point the record file and the in-memory record already hold the new values; only
        // the printer file is left as it was.
        dialogs().mensagem(PrefixoGravar + erro, {}, Icone::Critico);
        return false;
    }
    // Returns true only after both files have been written.
    dialogs().mensagem(QStringLiteral("Para que as alterações tenho efeito, reinicie este módulo."),
                       QStringLiteral("Funerárias"), Icone::Informacao);
    return true;
}

void Configuracoes::minimizar()
{
    // Inside the main window the frame is minimised, since minimising the widget alone would leave
    // its frame on screen.
    if (auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget()))
        moldura->showMinimized();
    else
        showMinimized();
}

// ---- Buttons ------------------------------------------------------------------------------

void Configuracoes::contaPropria(bool marcada)
{
    // The four account boxes that the box for the program's own server fills, in the same order as
    // valores.
    const QString nomes[] = {QStringLiteral("UsernameText"), QStringLiteral("PasswordText"),
                             QStringLiteral("HostText"), QStringLiteral("FolderText")};
    QString valores[4];
    if (marcada) {
        const ContaAlojamento c = AlojamentoProprio::conta();
        // The warning does not stop the fill: the boxes then take whatever the account holds,
        // including empty texts.
        if (c.utilizador.isEmpty() || c.servidor.isEmpty())
            dialogs().mensagem(QStringLiteral("A conta do alojamento não está configurada: falta o ficheiro %1 (ou o "
                                              "utilizador e o servidor nele) na pasta do programa.")
                                   .arg(AlojamentoProprio::Ficheiro),
                               {}, Icone::Exclamacao);
        valores[0] = c.utilizador;
        valores[1] = c.palavra;
        valores[2] = c.servidor;
        // The folder comes from the program's subdomain, not from the account.
        valores[3] = programa().Subdomínio.trimmed();
    } else {
        // The stored account, not what the boxes held before the box was ticked.
        const DadosConfig &d = dadosConfig();
        valores[0] = d.UsernameText;
        valores[1] = d.PasswordText;
        valores[2] = d.HostText;
        valores[3] = d.FolderText;
    }
    for (int i = 0; i < 4; ++i)
        m_form->widget<QLineEdit>(nomes[i])->setText(valores[i]);
}

QString Configuracoes::caminhoParaCampo(const QString &caminho, int largura, QString *erro) const
{
    // The path is first put in the form Caminhos::caminhoParaGuardar gives for the program folder;
    // that form is what gets stored and measured. erro must point to a string, as both refusals
    // write through it.
    const QString guardado = Caminhos::caminhoParaGuardar(caminho, programa().PastaDados);
    // The field width in characters bounds the stored form: with a width of 80, a stored form of
    // 80 characters fits and one of 81 is refused.
    if (guardado.size() > largura) {
        *erro = QStringLiteral("o caminho \"%1\" tem mais de %2 caracteres e não cabe nas configurações.\n"
                               "Escolha um ficheiro dentro da pasta do programa ou com um caminho mais curto.")
                    .arg(QDir::toNativeSeparators(caminho))
                    .arg(largura);
        return {};
    }
    // A character CP1252 cannot encode comes back different from the round trip, so the path is
    // refused rather than stored altered.
    if (Cp1252::descodifica(Cp1252::codifica(guardado)) != guardado) {
        *erro = QStringLiteral("o caminho \"%1\" tem caracteres que as configurações não guardam.\n"
                               "Mude o nome do ficheiro ou da pasta.")
                    .arg(QDir::toNativeSeparators(caminho));
        return {};
    }
    return guardado;
}

void Configuracoes::procurarTexto(bool pagela)
{
    QLineEdit *destino = nullptr;
    if (!pagela) {
        // With no associated text box entered yet, there is no target box, so nothing is asked.
        if (m_textoASeleccionado == 0) {
            dialogs().mensagem(QStringLiteral("Clique primeiro na caixa do texto associado (1º, 2º ou 3º) "
                                              "que quer preencher."),
                               {}, Icone::Informacao);
            return;
        }
        destino = m_form->widget<QLineEdit>(QStringLiteral("TextoA%1").arg(m_textoASeleccionado));
    }
    PedidoFicheiro pedido;
    // The dialog starts in the TextosOriginais sub-folder, or in the program folder itself when
    // there is none.
    pedido.pasta = pastaDoPrograma(QStringLiteral("TextosOriginais"));
    pedido.filtro = FiltroTextos;
    const auto escolhido = dialogs().abrirFicheiro(pedido);
    // Cancelling leaves the label and the boxes as they were.
    if (!escolhido || escolhido->isEmpty())
        return; // cancelling changes nothing
    QString erro;
    // The width of TextoA1 bounds the path both for the pagela name and for whichever of the three
    // texts is the target.
    const QString guardado = caminhoParaCampo(*escolhido, CampoConfigPorNome(u"TextoA1")->largura, &erro);
    if (guardado.isEmpty()) {
        // The path does not fit, so the target keeps its old value.
        dialogs().mensagem((pagela ? PrefixoPagela : PrefixoTextosEmail) + erro);
        return;
    }
    if (pagela)
        m_nomePagela->setText(guardado);
    else
        destino->setText(guardado);
}

// Destination 2 is the symbol and 3 the pagela background. The checks run in turn: the
// destination, then whether the path fits its field, then whether the picture reads. The first one
// that fails gives the reason, and the tag and the picture on screen then stay as they were; erro
// may be null.
bool Configuracoes::carregarImagem(int destino, const QString &caminho, QString *erro)
{
    QString motivo;
    const QString campo = destino == 2 ? QStringLiteral("CaminhoSímbolo") : QStringLiteral("CaminhoFundoPagela");
    // The field name above is only looked up once the destination has passed, so an unknown
    // destination never reaches the record's table.
    if (destino != 2 && destino != 3)
        motivo = QStringLiteral("destino de imagem desconhecido (%1).").arg(destino);
    const QString guardado =
        motivo.isEmpty() ? caminhoParaCampo(caminho, CampoConfigPorNome(campo)->largura, &motivo) : QString();
    QImage img;
    if (motivo.isEmpty())
        img = lerImagem(caminho, &motivo);
    if (img.isNull()) {
        if (erro)
            *erro = motivo;
        return false;
    }
    (destino == 2 ? m_tag2 : m_tag4) = guardado;
    m_form->escrever(destino == 2 ? QStringLiteral("Image2") : QStringLiteral("Image4"), img);
    return true;
}

void Configuracoes::escolherImagem(int destino)
{
    // A hook that is set does the whole choice itself; the window then opens no dialog.
    if (escolhaImagem()) {
        escolhaImagem()(*this, destino);
        return;
    }
    PedidoFicheiro pedido;
    pedido.titulo = destino == 2 ? QStringLiteral("Símbolo") : QStringLiteral("Fundo da Pagela");
    // The symbol dialog starts in simbolos and the background dialog in imagens, or in the program
    // folder when the sub-folder is missing.
    pedido.pasta = pastaDoPrograma(destino == 2 ? QStringLiteral("simbolos") : QStringLiteral("imagens"));
    pedido.filtro = FiltroImagens;
    const auto escolhido = dialogs().abrirFicheiro(pedido);
    if (!escolhido || escolhido->isEmpty())
        return;
    QString erro;
    // The reason is shown, and the previous picture and path stay.
    if (!carregarImagem(destino, *escolhido, &erro))
        dialogs().mensagem(QStringLiteral("Erro ao ler a imagem: ") + erro);
}

void Configuracoes::escolherImpressora()
{
    // The list offers every available printer with the current pagela printer chosen; cancelling
    // or an empty answer keeps the label as it was.
    const auto escolhida = dialogs().escolherImpressora(impressorasDisponiveis(), m_impressoraPagelas->text(),
                                                        QStringLiteral("Impressora de Pagelas"));
    if (escolhida && !escolhida->isEmpty())
        m_impressoraPagelas->setText(*escolhida);
}

void Configuracoes::escolherScanner()
{
    // The wait cursor covers only the device search and is taken off before any message.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString erro;
    const QList<DispositivoScanner> lista = Scanner::dispositivos(&erro);
    QApplication::restoreOverrideCursor();
    // With no device found, the message shows the reason from Scanner and the list keeps what it
    // showed.
    if (lista.isEmpty()) {
        dialogs().mensagem(erro, QStringLiteral("Digitalizador"), Icone::Informacao);
        return;
    }
    const QString escolhido = Scanner::escolhido();
    m_digitalizadores->clear();
    int actual = -1;
    for (const DispositivoScanner &d : lista) {
        if (d.nome == escolhido)
            actual = int(m_digitalizadores->count());
        m_digitalizadores->addItem(
            d.descricao.isEmpty() ? d.nome : QStringLiteral("%1 (%2)").arg(d.descricao, d.nome), d.nome);
    }
    // An index of -1 leaves no item current when the chosen device was not found.
    m_digitalizadores->setCurrentIndex(actual);
    // The list opens only when the window is on screen, so a call while it is hidden only refills
    // it.
    if (isVisible())
        m_digitalizadores->showPopup();
}

// ---- Events -------------------------------------------------------------------------------

bool Configuracoes::eventFilter(QObject *o, QEvent *e)
{
    // A release on either picture opens its choice: 2 for the symbol, 3 for the background. The
    // event is consumed so the label does nothing else with it.
    if ((o == m_image2 || o == m_image4) && e->type() == QEvent::MouseButtonRelease) {
        escolherImagem(o == m_image2 ? 2 : 3);
        return true;
    }
    return QWidget::eventFilter(o, e);
}

bool Configuracoes::event(QEvent *e)
{
    // Both events are needed: the window may be put into its main-window frame after it was built,
    // and the frame can only be adjusted once it exists.
    if (e->type() == QEvent::ParentChange || e->type() == QEvent::Show)
        ajustarMoldura();
    return QWidget::event(e);
}

void Configuracoes::ajustarMoldura()
{
    // Inside the main window: a fixed border, no maximise and no close box; the window lives
    // for the whole run and "Minimizar" puts it away.
    auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget());
    // The property marks a frame already adjusted, so its flags are set only once per frame,
    // whatever number of ParentChange and Show events arrive.
    if (!moldura || moldura->property("molduraConfiguracoes").toBool())
        return;
    moldura->setProperty("molduraConfiguracoes", true);
    moldura->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                            | Qt::WindowMinimizeButtonHint);
}
