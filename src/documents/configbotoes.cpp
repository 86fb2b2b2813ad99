/*
 * Edits the button table in the configuration database through a grid and a form. The grid is a
 * working copy: CarregaListagem fills it from TabelaBotoes::ler, and clicking a row copies that
 * row into the form. Inserir2 writes the form back as a new or replacing row, a double click
 * deletes a row, and nothing reaches the database until Gravar2 saves the filled rows in grid
 * order. The insert button's caption doubles as the flag between inserting and changing. The grid
 * keeps at least sixteen rows, filled rows first, and the row numbers passed between the helpers
 * start at 1.
 */
#include "documents/configbotoes.h"

#include "core/base.h"
#include "core/controlos.h"
#include "core/falhas.h"
#include "core/formulario.h"
#include "core/janelas.h"
#include "core/programa.h"
#include "documents/botoes.h"
#include "documents/frmpic.h"
#include "platform/caminhos.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

const QString ConfigBotoes::NomeJanela = QStringLiteral("ConfigBotões");
const QString ConfigBotoes::Legenda = QStringLiteral("Configurações Botões");

namespace {

using E = EspecieControlo;
// Form fields by control name: Nbotão holds at most two characters, TituloOpção is capped by
// TabelaBotoes::MaxTitulo, and TipoBotão can only be chosen from its list.
const CampoFormulario Campos[] = {
    {.controlo = "Nbotão", .especie = E::Texto, .limite = 2},
    {.controlo = "NomeBotão", .especie = E::Lista},
    {.controlo = "TituloOpção", .especie = E::Texto, .limite = TabelaBotoes::MaxTitulo},
    {.controlo = "TipoBotão", .especie = E::Lista, .editavel = false},
    {.controlo = "AtalhoLink", .especie = E::Texto},
    {.controlo = "AtalhoIcon", .especie = E::Texto},
    {.controlo = "AtalhoSom", .especie = E::Texto},
};
// Same order as the grid's columns: index k of a row's cells is the box Caixas[k], which Inserir2
// and clicarLinha rely on.
const char *const Caixas[7] = {"Nbotão", "NomeBotão", "TituloOpção", "TipoBotão", "AtalhoLink", "AtalhoIcon", "AtalhoSom"};
// Indexed by m_campoAtalho - 1, so 1 to 3 pick the link, icon and sound boxes.
const char *const Atalhos[3] = {"AtalhoLink", "AtalhoIcon", "AtalhoSom"};

// Minimum row count of the grid; blank rows fill the grid up to it.
constexpr int LinhasGrelha = 16;
// Also the mode flag: Inserir2 replaces the current row when the button reads Alterar, and adds a
// row otherwise.
const QString Inserir = QStringLiteral("&Inserir");
const QString Alterar = QStringLiteral("&Alterar");
const QString TituloUtilizacao = QStringLiteral("Erro de utilização");

} // namespace

ConfigBotoes::ConfigBotoes(QWidget *parent) : QWidget(parent)
{
    setObjectName(NomeJanela);
    setWindowTitle(Legenda);
    // The window is deleted when it is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    montar();
    CarregaListagem();
}

ConfigBotoes::~ConfigBotoes() = default;

void ConfigBotoes::montar()
{
    setFixedSize(twipsParaPixeis(9270), twipsParaPixeis(7290));
    auto *v = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Programação de Botões de Impressos e Textos"), this);
    titulo->setAutoFillBackground(true);
    QPalette pal = titulo->palette();
    pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    pal.setColor(QPalette::WindowText, Qt::white);
    titulo->setPalette(pal);
    v->addWidget(titulo);

    m_listagem = new QTableWidget(LinhasGrelha, 7, this);
    m_listagem->setObjectName(QStringLiteral("Listagem"));
    m_listagem->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listagem->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listagem->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listagem->verticalHeader()->hide();
    m_listagem->verticalHeader()->setDefaultSectionSize(twipsParaPixeis(285));
    m_listagem->setWordWrap(false);
    static const struct {
        const char *titulo;
        int largura;
    } colunas[7] = {{"Nº", 300}, {"Nome do Botão", 1500}, {"Titulo", 1500}, {"Tipo", 600}, {"Atalho", 3000}, {"Icon", 3000}, {"Som", 3000}};
    for (int k = 0; k < 7; ++k) {
        m_listagem->setHorizontalHeaderItem(k, new QTableWidgetItem(QString::fromUtf8(colunas[k].titulo)));
        m_listagem->setColumnWidth(k, twipsParaPixeis(colunas[k].largura));
    }
    // Grid rows count from 0 while the helpers take rows counted from 1, hence r + 1.
    connect(m_listagem, &QTableWidget::cellClicked, this, [this](int r, int) { clicarLinha(r + 1); });
    connect(m_listagem, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { duploCliqueLinha(r + 1); });
    v->addWidget(m_listagem, 1);

    auto *painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("SSPanel10"));
    painel->setFrameShape(QFrame::Panel);
    m_form = new Formulario(painel, Campos);
    auto *g = new QGridLayout(painel);
    const char *const rotulos[7] = {"Nº", "Nome do Botão", "Título da Opção", "Tipo", "Atalho LINK:", "Atalho ICON:", "Atalho SOM:"};
    // Label and box: row, column, columns the box spans.
    static const int lugares[7][3] = {{0, 0, 1}, {0, 2, 2}, {1, 0, 3}, {1, 4, 1}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}};
    for (int k = 0; k < 7; ++k) {
        const auto [linha, coluna, largura] = lugares[k];
        g->addWidget(new QLabel(QString::fromUtf8(rotulos[k]), painel), linha, coluna);
        g->addWidget(m_form->widget(QString::fromUtf8(Caixas[k])), linha, coluna + 1, 1, largura);
    }
    m_form->widget<QLineEdit>(QStringLiteral("Nbotão"))->setText(QStringLiteral("12"));
    m_form->widget(QStringLiteral("Nbotão"))->setMaximumWidth(twipsParaPixeis(450));

    m_form->widget<QComboBox>(QStringLiteral("NomeBotão"))
        ->addItems({QStringLiteral("Aviso do Funeral"), QStringLiteral("Segurança Social"), QStringLiteral("Publicar no Jornal"),
                    QStringLiteral("Publicar na Net"), QStringLiteral("Familia"), QStringLiteral("Paroquia"),
                    QStringLiteral("Outros Avisos"), QStringLiteral("Documentos"), QStringLiteral("Requerimentos")});
    m_form->widget<QComboBox>(QStringLiteral("TipoBotão"))->addItems({QStringLiteral("Texto"), QStringLiteral("Imagem")});
    m_form->escrever(QStringLiteral("TipoBotão"), 0);
    m_form->widget<QComboBox>(QStringLiteral("NomeBotão"))->setCurrentIndex(0);
    m_inserir = new QPushButton(Inserir, painel);
    m_inserir->setObjectName(QStringLiteral("Inserir2"));
    connect(m_inserir, &QPushButton::clicked, this, &ConfigBotoes::Inserir2);
    auto *pesquisar = new QPushButton(QStringLiteral("&Procurar"), painel);
    pesquisar->setObjectName(QStringLiteral("Pesquisar"));
    connect(pesquisar, &QPushButton::clicked, this, &ConfigBotoes::Pesquisar);
    g->addWidget(m_inserir, 2, 5, 1, 2);
    g->addWidget(pesquisar, 3, 5, 1, 2);
    v->addWidget(painel);

    // Entering Nbotão unlocks the name list, which regraNumero or regraNome may have locked.
    m_form->aoEntrar(QStringLiteral("Nbotão"), [this] { m_form->widget(QStringLiteral("NomeBotão"))->setEnabled(true); });
    m_form->aoSair(QStringLiteral("Nbotão"), [this] { regraNumero(); });
    m_form->aoSair(QStringLiteral("NomeBotão"), [this] { regraNome(); });
    // Remembers the last link, icon or sound box entered, so Pesquisar writes the chosen path
    // there.
    for (int i = 0; i < 3; ++i)
        m_form->aoEntrar(QString::fromUtf8(Atalhos[i]), [this, i] { m_campoAtalho = i + 1; });

    auto *painel2 = new QFrame(this);
    painel2->setObjectName(QStringLiteral("SSPanel2"));
    auto *h = new QHBoxLayout(painel2);
    auto *gravar = new QPushButton(QStringLiteral("&Gravar"), painel2);
    gravar->setObjectName(QStringLiteral("Gravar2"));
    connect(gravar, &QPushButton::clicked, this, [this] { Gravar2(); });
    auto *sair = new QPushButton(QStringLiteral("&Sair"), painel2);
    sair->setObjectName(QStringLiteral("Sair"));
    connect(sair, &QPushButton::clicked, this, &ConfigBotoes::Sair);
    h->addStretch();
    h->addWidget(gravar);
    h->addWidget(sair);
    v->addWidget(painel2);
}

// Always returns seven strings, empty for cells with no item, so callers may index c[0] to c[6]
// even on blank rows.
QStringList ConfigBotoes::celulas(int linha) const
{
    QStringList r;
    for (int k = 0; k < 7; ++k) {
        const QTableWidgetItem *i = m_listagem->item(linha - 1, k);
        r << (i ? i->text() : QString());
    }
    return r;
}

// Replaces every cell of the row with new items. Missing entries in cel become empty cells, and
// the number and type columns are centred.
void ConfigBotoes::escreverLinha(int linha, const QStringList &cel)
{
    for (int k = 0; k < 7; ++k) {
        auto *item = new QTableWidgetItem(cel.value(k));
        item->setTextAlignment(Qt::AlignVCenter | (k == 0 || k == 3 ? Qt::AlignHCenter : Qt::AlignLeft));
        m_listagem->setItem(linha - 1, k, item);
    }
}

// Rows are inserted from the top, pushing the blank rows down, and the excess blanks are then
// removed. Example: 5 records give 21 rows, trimmed to max(5, 16) = 16; 20 records give 36 rows,
// trimmed to 20. Without a configuration database the grid stays at sixteen blank rows.
void ConfigBotoes::CarregaListagem()
{
    m_listagem->clearContents();
    m_listagem->setRowCount(LinhasGrelha);
    if (!programa().bd.BDConfig)
        return;
    ExecutaRotina({.mensagem = QStringLiteral("Erro Configurações(carrega Listagem): ")}, [&] {
        int linha = 1;
        for (const LinhaBotao &l : TabelaBotoes::ler(*programa().bd.BDConfig)) {
            m_listagem->insertRow(linha - 1);
            escreverLinha(linha++, {QString::number(l.nbotao), l.nomeBotao, l.titulo,
                                    l.tipo == 0 ? QStringLiteral("Texto") : QStringLiteral("Imagem"), l.atalhoLink, l.atalhoIcon,
                                    l.atalhoSom});
        }
        m_listagem->setRowCount(std::max(m_listagem->rowCount(), LinhasGrelha));
        while (m_listagem->rowCount() > std::max(linha - 1, LinhasGrelha))
            m_listagem->removeRow(m_listagem->rowCount() - 1);
    });
}

// Returns the first row with a blank number, counted from 1: with 3 filled rows it returns 4, and
// with every row filled it returns rowCount + 1.
int ConfigBotoes::linhaAtalho() const
{
    int n = 0;
    while (n < m_listagem->rowCount() && !celulas(n + 1)[0].trimmed().isEmpty())
        ++n;
    return n + 1;
}

// Stops at the first blank number, so rows after a gap are not saved. A type other than Texto
// saves as 1, and a number that is not an integer saves as 0.
std::vector<LinhaBotao> ConfigBotoes::linhas() const
{
    std::vector<LinhaBotao> r;
    for (int linha = 1; linha <= m_listagem->rowCount(); ++linha) {
        const QStringList c = celulas(linha);
        if (c[0].trimmed().isEmpty())
            break;
        r.push_back({c[0].trimmed().toInt(), c[1], c[2], c[3] == QLatin1String("Texto") ? 0 : 1, c[4], c[5], c[6]});
    }
    return r;
}

// When the number belongs to a fixed button, the name is set to match and locked, and focus moves
// to the title; an empty result leaves everything as typed.
void ConfigBotoes::regraNumero()
{
    const QString nome = TabelaBotoes::nomeFixo(m_form->texto(QStringLiteral("Nbotão")));
    if (nome.isEmpty())
        return;
    m_form->escrever(QStringLiteral("NomeBotão"), nome);
    m_form->widget(QStringLiteral("NomeBotão"))->setEnabled(false);
    m_form->widget(QStringLiteral("TituloOpção"))->setFocus(Qt::OtherFocusReason);
}

void ConfigBotoes::regraNome()
{
    // A negative result means the name has no fixed number.
    const int numero = TabelaBotoes::numeroFixo(m_form->texto(QStringLiteral("NomeBotão")));
    if (numero < 0)
        return;
    m_form->escrever(QStringLiteral("Nbotão"), QString::number(numero));
    m_form->widget(QStringLiteral("NomeBotão"))->setEnabled(false);
    m_form->widget(QStringLiteral("TituloOpção"))->setFocus(Qt::OtherFocusReason);
}

void ConfigBotoes::Inserir2()
{
    m_form->escrever(QStringLiteral("TipoBotão"), 0);
    if (m_form->texto(QStringLiteral("TituloOpção")).trimmed().isEmpty()) {
        dialogs().mensagem(QStringLiteral("Terá que dar um titulo a este link. Corrija e tente novamente"), TituloUtilizacao,
                           Icone::Informacao);
        return;
    }
    // A number that names no button of the panel would stop the panel's loading.
    bool ok = false;
    const int numero = m_form->texto(QStringLiteral("Nbotão")).trimmed().toInt(&ok);
    // Accepts 0 up to, but not including, TabelaBotoes::Quantos.
    if (!ok || numero < 0 || numero >= TabelaBotoes::Quantos) {
        dialogs().mensagem(QStringLiteral("O número do botão tem de ser de 0 a 17. Corrija e tente novamente"), TituloUtilizacao,
                           Icone::Informacao);
        return;
    }
    // Re-enables the grid that Pesquisar disabled.
    m_listagem->setEnabled(true);
    int posicao;
    // Change mode replaces the selected row in place: the row is removed, then a new one is
    // inserted at the same position.
    if (m_inserir->text() == Alterar) {
        posicao = m_listagem->currentRow() + 1;
        m_listagem->removeRow(posicao - 1);
    } else {
        // Insert mode takes the first blank row, which keeps filled rows contiguous for linhas().
        posicao = linhaAtalho();
    }
    m_listagem->insertRow(posicao - 1);
    QStringList cel;
    for (const char *c : Caixas)
        cel << m_form->texto(QString::fromUtf8(c));
    escreverLinha(posicao, cel);
    // The empty rows below stay sixteen rows in all.
    if (m_listagem->rowCount() > LinhasGrelha && celulas(m_listagem->rowCount())[0].trimmed().isEmpty())
        m_listagem->removeRow(m_listagem->rowCount() - 1);
    m_listagem->scrollToItem(m_listagem->item(posicao - 1, 0));
    m_inserir->setText(Inserir);
}

// Selecting a blank row only moves the selection. A filled row is copied into the form, with the
// type set by list index, and the button switches to Alterar.
void ConfigBotoes::clicarLinha(int linha)
{
    m_listagem->setCurrentCell(linha - 1, 0);
    const QStringList c = celulas(linha);
    if (c[0].trimmed().isEmpty())
        return;
    for (int k = 0; k < 7; ++k) {
        if (k == 3)
            m_form->escrever(QStringLiteral("TipoBotão"), c[3] == QLatin1String("Texto") ? 0 : 1);
        else
            m_form->escrever(QString::fromUtf8(Caixas[k]), c[k]);
    }
    m_inserir->setText(Alterar);
    QWidget *nome = m_form->widget(QStringLiteral("NomeBotão"));
    nome->setEnabled(true);
    nome->setFocus(Qt::OtherFocusReason);
}

// Any row, blank or filled, can be removed after confirmation. A blank row is appended when the
// grid drops below sixteen rows, and the form returns to insert mode.
void ConfigBotoes::duploCliqueLinha(int linha)
{
    if (dialogs().mensagem(QStringLiteral("Deseja eliminar o Atalho?"), QStringLiteral("Mensagem de Aviso"), Icone::Nenhum,
                           Botoes::SimNao)
        != Resposta::Sim)
        return;
    m_listagem->removeRow(linha - 1);
    if (m_listagem->rowCount() < LinhasGrelha)
        m_listagem->insertRow(m_listagem->rowCount());
    m_inserir->setText(Inserir);
    m_form->widget(QStringLiteral("Nbotão"))->setFocus(Qt::OtherFocusReason);
}

void ConfigBotoes::Pesquisar()
{
    // For a picture button, the picture window opens instead of a file dialog and the grid is left
    // as it is.
    if (m_form->ler(QStringLiteral("TipoBotão")).toInt() == 1) {
        FrmPic::abrir(3);
        return;
    }
    // The grid stays disabled until Inserir2 enables it again, also when the dialog is cancelled.
    m_listagem->setEnabled(false);
    PedidoFicheiro p;
    p.pasta = Caminhos::naPasta(programa().PastaDados, QStringLiteral("TextosOriginais"));
    p.filtro = QStringLiteral("Todos os Formatos (*.rtf;*.doc;*.docx)|*.rtf;*.doc;*.docx|Formato BRAXEL (*.txw)|*.txw|"
                              "Microsoft Word (*.docx)|*.docx|Microsoft Word 97-2003/7 (*.doc)|*.doc|Documento RTF (*.rtf)|*.rtf|"
                              "Página Web (*.htm)|*.htm|Documento de texto (*.txt)|*.txt");
    const auto escolhido = dialogs().abrirFicheiro(p);
    if (!escolhido || escolhido->isEmpty())
        return; // the box keeps what it held
    // The path is stored in the form caminhoParaGuardar returns.
    m_form->escrever(QString::fromUtf8(Atalhos[m_campoAtalho - 1]), Caminhos::caminhoParaGuardar(*escolhido, programa().PastaDados));
}

// Returns false without a message when there is no configuration database. The open panel is
// closed before the table is written. On failure it stays closed and false is returned; on success
// it is shown again through Base when one exists, otherwise through Janelas.
bool ConfigBotoes::Gravar2()
{
    if (!programa().bd.BDConfig)
        return false;
    // The panel shows the table as it was until the save is done, then opens anew.
    if (QWidget *painel = Janelas::existente(QStringLiteral("BotõesF")))
        Janelas::fechar(painel);
    if (!ExecutaRotina({.mensagem = QStringLiteral("Erro de utilização em Botões(Gravar2): ")},
                       [&] { TabelaBotoes::gravar(*programa().bd.BDConfig, linhas()); }))
        return false;
    if (Base *base = Base::actual())
        base->mostrarJanela(QStringLiteral("BotõesF"));
    else if (QWidget *painel = Janelas::obter(QStringLiteral("BotõesF")))
        painel->show();
    return true;
}

void ConfigBotoes::Sair()
{
    Janelas::fechar(this);
}
