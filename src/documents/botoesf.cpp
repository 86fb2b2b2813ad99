/*
 * Builds the shortcut panel and carries out its menu choices. montar lays out eighteen tool
 * buttons, each with a menu whose actions hold an item number in their data; fixed items come from
 * Fixos, and carregabotoes appends the table's items numbered from 1 within each button. A choice
 * goes through MenuItemClicked to accaoItem. For table buttons, accaoItem finds the row again by
 * the button's current caption and the item's title; for fixed buttons it switches on the item
 * number. AbreModelo is the shared path that opens a template in ProTexto2 and fills it.
 */
#include "documents/botoesf.h"

#include "core/base.h"
#include "core/controlos.h"
#include "core/interfacesjanelas.h"
#include "core/janelas.h"
#include "core/menus.h"
#include "core/programa.h"
#include "documents/botoes.h"
#include "documents/ficheirosdocumento.h"
#include "documents/pagelas.h"
#include "documents/protexto2.h"
#include "platform/caminhos.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "platform/printerpage.h"

#include <QAction>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

const QString BotoesF::NomeJanela = QStringLiteral("BotõesF");
const QString BotoesF::Legenda = QStringLiteral("Gerador de Impressos - Painel de Botões");

namespace {

// Captions by button number 0 to 17, shown until carregabotoes replaces a button's text with the
// caption from its table rows.
const char *const Desenhadas[BotoesF::Botoes] = {
    "Família", "Paróquia", "Outros Avisos", "Documentos", "Documentos", "Documentos", "Requerimentos 1 ", "Requerimentos 2 ",
    "Requerimentos 3 ", "Documentos", "Impressos 1     ", "Impressos 2     ", "Avisos de funeral   ", "", "Publicar no Jornal",
    "Publicar na Net", "Pagelas Condolências", "Fichas de Óbito"};

// The fixed items of buttons 13, 15, 16 and 17: number and title (nullptr: a separator).
struct ItemFixo {
    int botao, item;
    const char *titulo;
};
// The item number becomes the action's data. The separator at 16/6 keeps item 7 as 7, and button
// 17 uses only 0 and 2.
const ItemFixo Fixos[] = {
    {13, 0, "Pestações por Morte"}, {13, 1, "Reembolso das Despesas de Funeral"}, {13, 2, "Subsidio de Funeral"},
    {13, 3, "CGA 02 v2010"}, {13, 4, "CGA 02 v2011"},
    {15, 0, "Necrologia"}, {15, 1, "Missas"}, {15, 2, "Noticias"},
    {16, 0, "Normal A5 2x Interior"}, {16, 1, "Normal A5 2x Exterior"}, {16, 2, "Normal A6 Interior"},
    {16, 3, "Normal A6 Exterior"}, {16, 4, "PVC Interior"}, {16, 5, "PVC Exterior"}, {16, 6, nullptr},
    {16, 7, "Folha de Condolências"},
    {17, 0, "Completa"}, {17, 2, "Oficial 2007"},
};
const char *const FerramentasPdf[5] = {"talvpdf1.exe", "reyceec0.yvj", "talvpdf3.exe", "qelapdf10.exe", "qelapdf12.exe"};
const QString CodigoAcesso = QStringLiteral("7k31w");
const QString PastaModelos = QStringLiteral("Textosoriginais");

// Number 75 gets its own text; any other number is shown in the generic message.
QString erroDespacho(int numero)
{
    return numero == 75 ? QStringLiteral("O ficheiro Original não foi encontrado")
                        : QStringLiteral(" Erro: Bot_Impressos(MenuItemClicked): %1").arg(numero);
}

} // namespace

BotoesF::BotoesF(QWidget *parent) : QWidget(parent)
{
    setObjectName(NomeJanela);
    setWindowTitle(Legenda);
    setAttribute(Qt::WA_DeleteOnClose);
    montar();
    // carregabotoes must come after montar, since it writes into m_botoes and their menus.
    carregabotoes();
    const QDir modelos(Caminhos::naPasta(programa().PastaDados, PastaModelos));
    // Only files are listed, sorted by name ignoring case; the double-click opens the template by
    // its file name.
    m_file1->addItems(modelos.entryList({QStringLiteral("*.rtf"), QStringLiteral("*.doc"), QStringLiteral("*.docx")}, QDir::Files,
                                        QDir::Name | QDir::IgnoreCase));
}

void BotoesF::montar()
{
    setFixedSize(twipsParaPixeis(11925), twipsParaPixeis(8430));
    auto *painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("SSPanel1"));
    painel->setFrameShape(QFrame::Panel);
    painel->setGeometry(rect());
    auto *g = new QGridLayout(painel);
    auto *fixos = new QLabel(QStringLiteral("Fixos"), painel);
    auto *programaveis = new QLabel(QStringLiteral("Programáveis"), painel);
    QFont negrito = fixos->font();
    negrito.setBold(true);
    fixos->setFont(negrito);
    programaveis->setFont(negrito);
    g->addWidget(fixos, 0, 0, 1, 2);
    g->addWidget(programaveis, 0, 2, 1, 4);
    // Left column 12 to 17, middle 0 to 5, right 6 to 11.
    for (int i = 0; i < Botoes; ++i) {
        auto *b = new QToolButton(painel);
        b->setObjectName(QStringLiteral("Bot_Impressos(%1)").arg(i));
        b->setText(QString::fromUtf8(Desenhadas[i]));
        b->setPopupMode(QToolButton::InstantPopup);
        // Buttons 12 to 17 in the left column are drawn wider than the programmable ones.
        b->setMinimumSize(twipsParaPixeis(i >= 12 ? 2415 : 2205), twipsParaPixeis(945));
        b->setMenu(new QMenu(b));
        // The lambda keeps the button index, and the chosen action's data gives the item number.
        connect(b->menu(), &QMenu::triggered, this, [this, i](QAction *a) { MenuItemClicked(i, a->data().toInt()); });
        const bool fixo = i == 13 || i >= 15;
        auto *numero = new QLabel(fixo ? QStringLiteral("*") : QString::number(i), painel);
        numero->setObjectName(QStringLiteral("Texto(%1)").arg(i));
        // Example: button 14 goes to column 0, row 3; button 8 to column 4, row 3; button 3 to
        // column 2, row 4.
        const int coluna = i >= 12 ? 0 : i < 6 ? 2 : 4;
        const int linha = 1 + (i >= 12 ? i - 12 : i % 6);
        g->addWidget(numero, linha, coluna);
        g->addWidget(b, linha, coluna + 1);
        m_botoes[i] = b;
    }
    for (const ItemFixo &f : Fixos)
        itemFixo(f.botao, f.item, f.titulo ? QString::fromUtf8(f.titulo) : QString());

    auto *cabecalho = new QLabel(QStringLiteral("Texto Directo"), painel);
    cabecalho->setFont(negrito);
    g->addWidget(cabecalho, 0, 6);
    m_file1 = new QListWidget(painel);
    m_file1->setObjectName(QStringLiteral("File1"));
    connect(m_file1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *i) { abrirDaLista(i->text()); });
    g->addWidget(m_file1, 1, 6, 6, 1);

    const char *const marketing[3] = {"Cartões de Visita", "Cartões de Telefones", "Calendários"};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(QString::fromUtf8(marketing[i]), painel);
        b->setObjectName(QStringLiteral("Markting(%1)").arg(i));
        connect(b, &QPushButton::clicked, this, [this, i] { Markting(i); });
        g->addWidget(b, 7, 1 + 2 * i);
    }
    auto *sair = new QPushButton(QStringLiteral("&Fechar"), painel);
    sair->setObjectName(QStringLiteral("Sair"));
    connect(sair, &QPushButton::clicked, this, &BotoesF::Sair);
    g->addWidget(sair, 7, 6);
}

void BotoesF::itemFixo(int botao, int item, const QString &titulo)
{
    QMenu *m = m_botoes[botao]->menu();
    if (titulo.isEmpty()) {
        // The separator also carries the number, but tituloItem skips separators, so it never
        // yields a title.
        m->addSeparator()->setData(item);
        return;
    }
    m->addAction(titulo)->setData(item);
}

void BotoesF::carregabotoes()
{
    // Without the configuration database, the buttons keep their drawn captions and only the fixed
    // items.
    if (!programa().bd.BDConfig)
        return;
    std::vector<LinhaBotao> linhas;
    try {
        linhas = TabelaBotoes::ler(*programa().bd.BDConfig);
    } catch (const DbError &e) {
        dialogs().mensagem(QStringLiteral("Erro botõesF(carregabotões): %1").arg(e.numero()));
        return;
    }
    // A row of a button the panel does not have is left out, and told once.
    int k = 1, anterior = -1;
    bool foraDosBotoes = false;
    for (const LinhaBotao &l : linhas) {
        if (l.nbotao < 0 || l.nbotao >= Botoes) {
            foraDosBotoes = true;
            continue;
        }
        if (l.nbotao != anterior)
            k = 1;
        anterior = l.nbotao;
        // Every row rewrites the caption, so the last row of a button decides its text.
        m_botoes[l.nbotao]->setText(l.nomeBotao);
        m_botoes[l.nbotao]->menu()->addAction(l.titulo)->setData(k++);
    }
    if (foraDosBotoes)
        dialogs().mensagem(QStringLiteral("Erro botõesF(carregabotões): 9\nHá atalhos para botões que não existem (fora de 0 a 17): "
                                          "corrija-os nas Configurações dos Botões."));
}

QString BotoesF::tituloItem(int botao, int item) const
{
    // Returns the first non-separator action whose data equals the item number, or an empty string
    // when none matches.
    for (QAction *a : m_botoes[botao]->menu()->actions())
        if (!a->isSeparator() && a->data().toInt() == item)
            return a->text();
    return {};
}

QString BotoesF::modelo(const QString &nome) const
{
    return Caminhos::naPasta(programa().PastaDados, PastaModelos + QLatin1Char('/') + nome);
}

QWidget *BotoesF::abrirJanela(const QString &nome)
{
    // Goes through Base when one exists; otherwise it takes the window from Janelas and shows it.
    // Either way it may return null.
    if (Base *base = Base::actual())
        return base->mostrarJanela(nome);
    QWidget *w = Janelas::obter(nome);
    if (w)
        w->show();
    return w;
}

bool BotoesF::AbreModelo(const QString &caminho)
{
    auto *texto = qobject_cast<ProTexto2 *>(abrirJanela(ProTexto2::NomeJanela));
    // The format code comes from the file name. alteraTexto runs only after the file has opened.
    if (!texto || !texto->OpenFile(caminho, GetFileFormat(caminho).codigo))
        return false; // the word processor said why; nothing is filled
    texto->alteraTexto();
    return true;
}

void BotoesF::MenuItemClicked(int botao, int item)
{
    // Only these three exception types become a message here; any other exception propagates to
    // the caller.
    try {
        accaoItem(botao, item);
    } catch (const DbError &e) {
        dialogs().mensagem(erroDespacho(e.numero()));
    } catch (const PrinterError &e) {
        dialogs().mensagem(erroDespacho(e.numero()));
    } catch (const Pagelas::ErroCopias &e) {
        dialogs().mensagem(erroDespacho(e.numero));
    }
}

void BotoesF::accaoItem(int botao, int item)
{
    // A menu action holds no reference to its row, so the row is found again from the button's
    // current caption and the item's title.
    if (botao <= 12 || botao == 14) {
        const auto linha = TabelaBotoes::procurar(*programa().bd.BDConfig, m_botoes[botao]->text(), tituloItem(botao, item));
        if (!linha)
            return;
        const QString guardado = linha->atalhoLink.trimmed();
        // A stored path that cannot be resolved against the data folder is used as it was stored.
        const QString caminho = Caminhos::resolverCaminho(guardado, programa().PastaDados).value_or(guardado);
        // Print mode 1 is set only for button 12, and only when the template actually opened.
        if (AbreModelo(caminho) && botao == 12)
            programa().ModoImpressão = 1;
        return;
    }
    switch (botao) {
    case 13: {
        // Items 0 to 4 index FerramentasPdf directly.
        if (item < 0 || item > 4)
            return;
        JanelaProcesso *processo = InterfacesJanelas::processo();
        // With no process window the code is empty, and the tool gets only the access code.
        const QString codigo = processo ? processo->codigo() : QString();
        const ResultadoArranque r =
            launcher().iniciar(programa().PastaDados, QString::fromLatin1(FerramentasPdf[item]), {CodigoAcesso + codigo});
        if (!r)
            dialogs().mensagem(erroDespacho(53) + QLatin1Char('\n') + r.erro);
        return;
    }
    case 15:
        if (item == 0)
            abrirJanela(QStringLiteral("PubliNet"));
        else if (item == 1)
            abrirJanela(QStringLiteral("PubliNetMissas"));
        return;
    case 16:
        // Even items open a template in the word processor, odd items print an exterior directly,
        // and item 7 opens a window; the separator is never chosen.
        switch (item) {
        case 0: AbreModelo(modelo(QStringLiteral("pagelaA5.doc"))); return;
        case 1: Pagelas::ImprimeExteriorPagela(FormatoPagela::A5); return;
        case 2: AbreModelo(modelo(QStringLiteral("pagelaA6.doc"))); return;
        case 3: Pagelas::ImprimeExteriorPagela(FormatoPagela::A6); return;
        case 4:
            if (AbreModelo(modelo(QStringLiteral("pagelaPVC.doc"))))
                programa().ModoImpressão = 2;
            return;
        case 5: Pagelas::ImprimeExteriorPagela(FormatoPagela::PVC); return;
        case 7: abrirJanela(QStringLiteral("Condol1")); return;
        default: return;
        }
    case 17:
        // FichaOficial changes only for items 0 and 2, and the list window opens for any item of
        // this button.
        if (item == 0)
            FichaOficial = 0;
        else if (item == 2)
            FichaOficial = 1;
        abrirJanela(QStringLiteral("Lista_Fichas"));
        return;
    default:
        return;
    }
}

void BotoesF::Markting(int indice)
{
    switch (indice) {
    case 0:
    case 1:
        // Print mode 2 is set only when the PVC template opened.
        if (AbreModelo(modelo(indice == 0 ? QStringLiteral("PVCcartãoVisita.doc") : QStringLiteral("PVCtelefones.doc"))))
            programa().ModoImpressão = 2;
        return;
    case 2:
        abrirJanela(QStringLiteral("Calendários"));
        return;
    default:
        return;
    }
}

void BotoesF::abrirDaLista(const QString &nome)
{
    AbreModelo(modelo(nome));
}

void BotoesF::Sair()
{
    Janelas::fechar(this);
}
