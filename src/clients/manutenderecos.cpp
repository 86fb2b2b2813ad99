/*
 * Keeps address entries of several kinds, one kind at a time, chosen from the list at the top; the
 * kind is a row of that list and is held in m_tipoActual. The form built from Campos maps the
 * boxes to the columns of the stored entry. Moves, finds and deletions position the shared
 * recordset programa().bd.RsEndereços through LivroEnderecos, and apresentaEndereco shows its
 * current row. While showing that row, it keeps the stored rows in m_lida and the code in
 * m_codigoLido, so a save can tell whether another workstation changed or deleted the entry. The
 * window registers itself with InterfacesJanelas, and it can hand the entry shown to the process
 * window.
 */
#include "clients/manutenderecos.h"

#include "core/avisos.h"
#include "core/base.h"
#include "core/basesdados.h"
#include "core/formulario.h"
#include "core/janelas.h"
#include "core/listastabelas.h"
#include "core/modulogeral.h"
#include "core/programa.h"
#include "platform/beep.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

// Used as the object name of the widget.
const QString ManutEnderecos::NomeJanela = QStringLiteral("ManutEndereços");
const QString ManutEnderecos::Legenda = QStringLiteral("Manutenção de Endereços");

namespace {

// The fewest rows the search grid has. procurarNome adds rows when there are more results than
// this.
constexpr int LinhasGrelha = 10;
const QString TituloGravar = QStringLiteral("Gravar Registo");
const QString TituloEliminar = QStringLiteral("Eliminar Registo");
const QString TituloProcura = QStringLiteral("Problemas na Procura");

// Turns any exception into the number shown in messages. A DbError gives its own number; anything
// else gives the generic ErroBD::ErroSql.
int numeroDe(const std::exception &e)
{
    if (auto *d = dynamic_cast<const DbError *>(&e))
        return d->numero();
    return ErroBD::ErroSql;
}

// May return null when there is no address database; every caller checks for that before using it.
Database *bdEnderecos()
{
    return programa().bd.BDEndereços.get();
}

// The entry's boxes, by the columns of `endereços`, in tab order. NIF, BICC and SSCA take no
// focus colour.
constexpr LugarTwips Linha{.altura = 285};
// The form reads and writes by .coluna, not by the box name, and the two differ for some boxes:
// "Telefax" is stored as "Fax" and "Telemóvel" as "móvel". Each row is 285 twips high.
const CampoFormulario Campos[] = {
    {.controlo = "Código", .especie = EspecieControlo::Texto, .coluna = "Código", .limite = 13, .lugar = Linha},
    {.controlo = "Nome", .especie = EspecieControlo::Texto, .coluna = "Nome", .limite = 40, .lugar = Linha},
    {.controlo = "Morada", .especie = EspecieControlo::Texto, .coluna = "Morada", .limite = 45, .lugar = Linha},
    {.controlo = "Localidade", .especie = EspecieControlo::Texto, .coluna = "Localidade", .limite = 45, .lugar = Linha},
    {.controlo = "CPostal", .especie = EspecieControlo::Lista, .coluna = "CPostal", .lugar = Linha},
    {.controlo = "NIF", .especie = EspecieControlo::Texto, .coluna = "NIF", .limite = 45, .lugar = Linha, .coraFoco = false},
    {.controlo = "BICC", .especie = EspecieControlo::Texto, .coluna = "BICC", .limite = 45, .lugar = Linha, .coraFoco = false},
    {.controlo = "SSCA", .especie = EspecieControlo::Texto, .coluna = "SSCA", .limite = 45, .lugar = Linha, .coraFoco = false},
    {.controlo = "Telefone", .especie = EspecieControlo::Texto, .coluna = "Telefone", .limite = 12, .lugar = Linha},
    {.controlo = "Telefax", .especie = EspecieControlo::Texto, .coluna = "Fax", .limite = 12, .lugar = Linha},
    {.controlo = "Telemóvel", .especie = EspecieControlo::Texto, .coluna = "móvel", .limite = 12, .lugar = Linha},
    {.controlo = "Email", .especie = EspecieControlo::Texto, .coluna = "Email", .limite = 40, .lugar = Linha},
    {.controlo = "Internet", .especie = EspecieControlo::Texto, .coluna = "Internet", .limite = 40, .lugar = Linha},
};

} // namespace

// The order matters. montar builds the boxes that carregar fills, and the window registers itself
// before its first entry is shown.
ManutEnderecos::ManutEnderecos(QWidget *parent) : QWidget(parent)
{
    setObjectName(NomeJanela);
    setWindowTitle(Legenda);
    setFont(FonteJanelas());
    montar();
    InterfacesJanelas::setEnderecos(this);
    carregar();
}

// Clears the registration only if it still points at this window, so a newer window that
// registered itself is left in place.
ManutEnderecos::~ManutEnderecos()
{
    if (InterfacesJanelas::enderecos() == this)
        InterfacesJanelas::setEnderecos(nullptr);
}

// ---- Building ---------------------------------------------------------------------------

void ManutEnderecos::montar()
{
    // The row number of each kind is the kind number used by TiposEndereco, LivroEnderecos and
    // EntradaEndereco::mapa.
    m_tipo = new QListWidget(this);
    m_tipo->setObjectName(QStringLiteral("Tipo"));
    for (int i = 0; i < TiposEndereco::Quantos; ++i)
        m_tipo->addItem(TiposEndereco::legenda(i));
    m_tipo->setMaximumHeight(twipsParaPixeis(1575));
    // currentRowChanged sends -1 when the list loses its current row; that case is ignored.
    connect(m_tipo, &QListWidget::currentRowChanged, this, [this](int linha) {
        if (linha >= 0)
            seleccionarTipo(linha);
    });

    m_form = new Formulario(this, Campos);
    // Leaving the code box looks the code up in the current kind.
    m_form->aoSair(QStringLiteral("Código"), [this] { procurarCodigo(); });
    m_codigo = m_form->widget<QLineEdit>(QStringLiteral("Código"));
    m_nome = m_form->widget<QLineEdit>(QStringLiteral("Nome"));
    m_cpostal = m_form->widget<QComboBox>(QStringLiteral("CPostal"));
    // The postal entry completes as typed, whatever the letter case.
    auto *completa = new QCompleter(m_cpostal->model(), m_cpostal);
    completa->setCaseSensitivity(Qt::CaseInsensitive);
    completa->setCompletionMode(QCompleter::InlineCompletion);
    m_cpostal->setCompleter(completa);
    m_cpostal->setEditText(QStringLiteral("CPostal"));
    m_cpostal->setToolTip(QStringLiteral("Cursor p/baixo procura por código - CTRL + P Procura por localidade"));
    // When the combo is editable, its key presses reach its line edit, so both are watched.
    // eventFilter acts only on Ctrl+P.
    m_cpostal->installEventFilter(this); // Ctrl+P
    m_cpostal->lineEdit()->installEventFilter(this);

    auto botao = [this](const QString &nome, const QString &legenda) {
        auto *b = new QPushButton(legenda, this);
        b->setObjectName(nome);
        return b;
    };
    auto *dados = botao(QStringLiteral("PowerButton1"), QStringLiteral("&Dados"));
    auto *morada = botao(QStringLiteral("PowerButton2"), QStringLiteral("&Morada"));
    // The two headings are flat and take no focus, so Tab skips them.
    for (QPushButton *b : {dados, morada}) {
        b->setFlat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setStyleSheet(QStringLiteral("font-weight: bold; text-align: left;"));
    }

    auto *formulario = new QGridLayout;
    formulario->setVerticalSpacing(2);
    int linha = 0;
    // Puts a label in column 0 and the widget in column 1, spanning largura columns (2 by default,
    // or 1 for the short boxes). It moves the shared row counter on by one.
    auto junta = [&](const QString &legenda, QWidget *w, int largura = 2) {
        auto *l = new QLabel(legenda, this);
        l->setObjectName(QStringLiteral("Texto"));
        formulario->addWidget(l, linha, 0);
        formulario->addWidget(w, linha, 1, 1, largura);
        ++linha;
    };
    // The headings span all three columns and take a row of their own.
    formulario->addWidget(dados, linha++, 0, 1, 3);
    auto caixa = [this](const char *nome) { return m_form->widget(QString::fromUtf8(nome)); };
    junta(QStringLiteral("Código"), caixa("Código"), 1);
    junta(QStringLiteral("Nome "), caixa("Nome"));
    formulario->addWidget(morada, linha++, 0, 1, 3);
    junta(QStringLiteral("Morada: "), caixa("Morada"));
    junta(QStringLiteral("Localidade: "), caixa("Localidade"));
    junta(QStringLiteral("C.P.: "), caixa("CPostal"));
    junta(QStringLiteral("Contribuinte: "), caixa("NIF"));
    junta(QStringLiteral("BI/CC: "), caixa("BICC"));
    junta(QStringLiteral("ISS/CGA: "), caixa("SSCA"));
    junta(QStringLiteral("Telefone: "), caixa("Telefone"), 1);
    junta(QStringLiteral("   Telefax: "), caixa("Telefax"), 1);
    junta(QStringLiteral("   Telemóvel: "), caixa("Telemóvel"), 1);
    junta(QStringLiteral("E-Mail: "), caixa("Email"));
    junta(QStringLiteral("   Internet: "), caixa("Internet"));

    auto *navegacao = new QHBoxLayout;
    const QStyle::StandardPixmap setas[] = {QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward,
                                            QStyle::SP_MediaSeekForward, QStyle::SP_MediaSkipForward};
    const char *dicas[] = {"Primeiro", "Anterior", "Seguinte", "Último"};
    // Buttons 1 to 4 get the arrows and tips in order and call navegar with their number.
    for (int i = 1; i <= 4; ++i) {
        auto *b = botao(QStringLiteral("FichPosic(%1)").arg(i), QString());
        b->setIcon(style()->standardIcon(setas[i - 1]));
        b->setToolTip(QString::fromUtf8(dicas[i - 1]));
        connect(b, &QPushButton::clicked, this, [this, i] { navegar(i); });
        navegacao->addWidget(b);
    }
    auto *ficheiro = new QLabel(QStringLiteral("Ficheiro "), this);
    ficheiro->setObjectName(QStringLiteral("Texto"));
    // Inserted at position 0, the label comes before the four arrows, although it is created after
    // them.
    navegacao->insertWidget(0, ficheiro);

    auto *novoB = botao(QStringLiteral("Novo"), QStringLiteral("&Novo"));
    auto *gravarB = botao(QStringLiteral("Gravar"), QStringLiteral("         &Gravar"));
    auto *eliminarB = botao(QStringLiteral("Eliminar"), QStringLiteral("&Eliminar"));
    // The last command only minimises the window, through minimizar; it does not close it.
    auto *sairB = botao(QStringLiteral("Sair"), QStringLiteral("  &Minimizar"));
    connect(novoB, &QPushButton::clicked, this, &ManutEnderecos::novo);
    connect(gravarB, &QPushButton::clicked, this, &ManutEnderecos::gravar);
    connect(eliminarB, &QPushButton::clicked, this, &ManutEnderecos::eliminar);
    connect(sairB, &QPushButton::clicked, this, &ManutEnderecos::minimizar);
    auto *comandos = new QHBoxLayout;
    for (QPushButton *b : {novoB, gravarB, eliminarB, sairB})
        comandos->addWidget(b);

    auto *procurarB = botao(QStringLiteral("Procurar"), QString());
    procurarB->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    procurarB->setToolTip(QStringLiteral("Procura"));
    connect(procurarB, &QPushButton::clicked, this, &ManutEnderecos::procurarNome);
    // Column 0 holds the name and column 1 the code. escolherDaGrelha reads the code from column
    // 1.
    m_listagem = new QTableWidget(LinhasGrelha, 2, this);
    m_listagem->setObjectName(QStringLiteral("Listagem"));
    m_listagem->horizontalHeader()->hide();
    m_listagem->verticalHeader()->hide();
    m_listagem->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listagem->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listagem->setColumnWidth(0, twipsParaPixeis(3060));
    m_listagem->setColumnWidth(1, twipsParaPixeis(600));
    m_listagem->horizontalHeader()->setStretchLastSection(true);
    m_listagem->setMinimumHeight(twipsParaPixeis(1500));
    connect(m_listagem, &QTableWidget::cellClicked, this, [this](int l, int) { escolherDaGrelha(l); });
    auto *procura = new QHBoxLayout;
    auto *procuraL = new QLabel(QStringLiteral("Procura"), this);
    procuraL->setObjectName(QStringLiteral("Texto"));
    procura->addWidget(procuraL);
    procura->addWidget(procurarB);
    procura->addStretch();

    auto *envia = botao(QStringLiteral("EnviaDados"), QStringLiteral("Enviar para a ficha de Defuntos"));
    connect(envia, &QPushButton::clicked, this, &ManutEnderecos::enviarDados);

    // The imports are kept, hidden and disabled: no command of the program reaches them.
    m_importar[0] = botao(QStringLiteral("Command1"), QStringLiteral("FreGuesias"));
    m_importar[1] = botao(QStringLiteral("Command2"), QStringLiteral("Concelhos"));
    connect(m_importar[0], &QPushButton::clicked, this, [this] { importar(Importacao::Freguesias); });
    connect(m_importar[1], &QPushButton::clicked, this, [this] { importar(Importacao::Concelhos); });
    // The two import buttons are never shown or enabled by any code in this window.
    for (QPushButton *b : m_importar) {
        b->setEnabled(false);
        b->hide();
    }

    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 4, 6, 4);
    raiz->setSpacing(3);
    raiz->addWidget(m_tipo);
    raiz->addLayout(formulario);
    raiz->addLayout(navegacao);
    raiz->addLayout(comandos);
    raiz->addLayout(procura);
    raiz->addWidget(m_listagem);
    raiz->addWidget(envia);
    // The window's starting size, given as 6255 by 8415 twips.
    resize(TamanhoDesenhado(this, 6255, 8415));
}

// ---- Load ---------------------------------------------------------------------------------

void ManutEnderecos::carregar()
{
    try {
        // The postal list is filled before any entry is shown, so mostrar can find each entry's
        // postal item.
        carregarPostais();
        m_listagem->setCurrentCell(0, 1);
        {
            // With the signal blocked, setting row 0 does not also call seleccionarTipo. The kind
            // is then shown exactly once, by the explicit call below.
            const QSignalBlocker b(m_tipo);
            m_tipo->setCurrentRow(0);
        }
        seleccionarTipo(0);
    } catch (const std::exception &e) {
        dialogs().mensagem(QStringLiteral("Erro na abertura da 'Manutênção de Endereços' Cod.: %1").arg(numeroDe(e)),
                           QStringLiteral("Problemas de abertura"), Icone::Informacao);
    }
}

void ManutEnderecos::carregarPostais()
{
    // Every postal entry of the lookup table, whatever rows of other kinds stand between them,
    // in alphabetical order, each with its Item.
    m_cpostal->clear();
    Database *bd = programa().bd.BDComum.get();
    // With no shared lookup database, the postal list stays empty.
    if (!bd)
        return;
    for (const ItemTabela &i : ListaTipo(*bd, TipoTabela::CodigosPostais))
        m_cpostal->addItem(i.designacao, i.item);
    // Sorting moves the entries away from their load order. Lookups therefore go by the item data
    // (findData), never by index.
    m_cpostal->model()->sort(0);
    m_cpostal->setCurrentIndex(-1);
}

// ---- Showing ------------------------------------------------------------------------------

int ManutEnderecos::tipoActual() const
{
    return m_tipoActual;
}

void ManutEnderecos::mostrar(const EntradaEndereco &e)
{
    m_form->escreverColunas(e.mapa(m_tipoActual));
    // An entry stored with the item number of its postal entry shows that entry's text.
    bool numero = false;
    // A stored postal value such as "1234" is read as item 1234. If that item is in the list, it
    // is selected; text that is not a number, or an item the list lacks, leaves what
    // escreverColunas wrote.
    const qint64 item = e.cpostal.trimmed().toLongLong(&numero);
    if (const int indice = numero ? m_cpostal->findData(item) : -1; indice >= 0)
        m_cpostal->setCurrentIndex(indice);
}

void ManutEnderecos::apresentaEndereco()
{
    try {
        const auto &rs = programa().bd.RsEndereços;
        // An empty or out-of-range cursor shows nothing new; this is not treated as an error.
        if (!rs || rs->eof() || rs->bof())
            return; // no current row: the boxes keep what they show
        const EntradaEndereco e = EntradaEndereco::deLinha(*rs);
        // The stored row, kept for the save to tell whether another workstation changed it.
        if (Database *bd = bdEnderecos())
            m_lida = LivroEnderecos::ler(*bd, m_tipoActual, e.codigo);
        m_codigoLido = e.codigo;
        mostrar(e);
    } catch (const std::exception &e) {
        // A cursor without a current row is silent; any other failure is reported with its number.
        if (numeroDe(e) != ErroBD::SemRegistoActual)
            dialogs().mensagem(QStringLiteral("Erro 'ApresentaEndereço' Código: %1").arg(numeroDe(e)));
    }
}

EntradaEndereco ManutEnderecos::entradaDasCaixas() const
{
    // Builds the entry from the boxes through their columns in Campos.
    return EntradaEndereco::deMapa(m_form->lerColunas());
}

QVariantMap ManutEnderecos::entradaMostrada() const
{
    const EntradaEndereco e = entradaDasCaixas();
    // An empty entry gives an empty map, not the kind's map with blank values.
    return e.vazia() ? QVariantMap() : e.mapa(m_tipoActual);
}

// Puts the shared cursor back on the kind at the entry shown when another window took it.
bool ManutEnderecos::garantirCursor()
{
    // Positions the cursor again only when it is on another kind. It then uses the code in the
    // box, which may differ from the one last read.
    if (LivroEnderecos::cursorNoTipo(m_tipoActual))
        return true;
    return LivroEnderecos::posicionar(m_tipoActual, m_codigo->text());
}

// ---- Kind, find, moves --------------------------------------------------------------------

void ManutEnderecos::seleccionarTipo(int tipo)
{
    // Out-of-range kinds are ignored, and so is the -1 that the list can send.
    if (tipo < 0 || tipo >= TiposEndereco::Quantos)
        return;
    m_tipoActual = tipo;
    // The signal is blocked so that selecting the row here does not call seleccionarTipo again.
    if (m_tipo->currentRow() != tipo) {
        const QSignalBlocker b(m_tipo);
        m_tipo->setCurrentRow(tipo);
    }
    try {
        // An empty code positions the cursor on the kind as a whole. A kind with no entries starts
        // a new one; otherwise its last entry is shown.
        LivroEnderecos::posicionar(tipo, QString());
        auto &rs = programa().bd.RsEndereços;
        if (rs->eof()) {
            novo();
            return;
        }
        rs->moveLast();
        apresentaEndereco();
    } catch (const std::exception &e) {
        dialogs().mensagem(QStringLiteral("Erro na abertura da 'Manutênção de Endereços' Cod.: %1").arg(numeroDe(e)),
                           QStringLiteral("Problemas de abertura"), Icone::Informacao);
    }
}

void ManutEnderecos::procurarCodigo()
{
    const QString codigo = m_codigo->text();
    // A blank code does nothing, so leaving an empty code box does not start a search.
    if (codigo.trimmed().isEmpty())
        return;
    try {
        // A code that is found is shown through the shared cursor, which also refreshes m_lida for
        // the save.
        if (LivroEnderecos::posicionar(m_tipoActual, codigo)) {
            apresentaEndereco();
            return;
        }
    } catch (const std::exception &e) {
        dialogs().mensagem(QStringLiteral("Erro 'ApresentaEndereço' Código: %1").arg(numeroDe(e)));
        return;
    }
    // A code the kind does not have: the boxes stay, and a save adds it.
    m_nome->setFocus(Qt::OtherFocusReason);
}

void ManutEnderecos::navegar(int botao)
{
    try {
        // The result is not checked. A cursor that cannot be placed shows up below as an empty
        // recordset.
        garantirCursor();
        auto &rs = programa().bd.RsEndereços;
        // eof and bof together mean the kind has no rows. The error thrown here is caught below
        // and shown as "Não existe mais registos".
        if (rs->eof() && rs->bof())
            throw DbError(ErroBD::SemRegistoActual, QStringLiteral("Sem registo actual."));
        // When MoveNavegacao does not move, the function returns at once and also skips the focus
        // move at the end.
        if (!MoveNavegacao(*rs, botao))
            return;
        // Landing on the entry already shown (the first or last was reached) beeps.
        if (rs->text(QStringLiteral("Código")) == m_codigo->text())
            beep();
        else
            apresentaEndereco();
    } catch (const std::exception &e) {
        if (numeroDe(e) == ErroBD::SemRegistoActual)
            dialogs().mensagem(QStringLiteral("Não existe mais registos"));
        else
            dialogs().mensagem(QStringLiteral("Problemas na procura (FichPosic): %1").arg(numeroDe(e)));
    }
    // After a move or an error, the focus goes to the name.
    m_nome->setFocus(Qt::OtherFocusReason);
}

void ManutEnderecos::novo()
{
    // Forgetting the row read makes the next save read the stored rows of its code afresh.
    m_lida = {};
    m_codigoLido.clear();
    m_form->limpar();
    m_codigo->setFocus(Qt::OtherFocusReason);
}

// ---- Save and delete ----------------------------------------------------------------------

bool ManutEnderecos::gravar()
{
    const EntradaEndereco e = entradaDasCaixas();
    Database *bd = bdEnderecos();
    if (!bd)
        return false;
    // The code is checked trimmed, so a code of spaces is refused. The name is not trimmed, so a
    // name of spaces passes.
    if (e.codigo.trimmed().isEmpty()) {
        beep();
        dialogs().mensagem(QStringLiteral("Código inválido! Indique o código do registo."), TituloGravar, Icone::Critico);
        m_codigo->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (e.nome.isEmpty()) {
        beep();
        dialogs().mensagem(QStringLiteral("Registo inválido! Tente novamente."), TituloGravar, Icone::Critico);
        return false;
    }
    try {
        // What the window showed of this code; another code is saved over what is stored now.
        const LinhasLidas visto =
            m_lida.lidas() && m_codigoLido == e.codigo ? m_lida : LivroEnderecos::ler(*bd, m_tipoActual, e.codigo);
        // Stored rows mean the code already exists, so the change must be confirmed. A new code
        // has no stored rows and saves without a question.
        if (!visto.vazias()
            && dialogs().mensagem(QStringLiteral("Confirme a alteração do Registo"), QStringLiteral("Alterar Registo"),
                                  Icone::Pergunta, Botoes::SimNao)
                   != Resposta::Sim)
            return false;
        try {
            // The rows seen are passed along so the save can compare them with what is stored now.
            LivroEnderecos::gravar(*bd, m_tipoActual, e, visto);
        } catch (const DbError &x) {
            // Only the entry-deleted error is handled here; any other error goes on to the outer
            // handler.
            if (x.numero() != ErroBD::RegistoEliminado)
                throw;
            // Deleted by another workstation since it was shown: written again only when asked.
            if (!ConfirmaGravarEliminado(QStringLiteral("O registo %1").arg(e.codigo), TituloGravar))
                return false;
            // The second write uses the rows as stored now, which no longer hold the deleted
            // entry.
            LivroEnderecos::gravar(*bd, m_tipoActual, e, LivroEnderecos::ler(*bd, m_tipoActual, e.codigo));
        }
        // The rows are read again after the write, so a later save compares against what this
        // window wrote.
        m_lida = LivroEnderecos::ler(*bd, m_tipoActual, e.codigo);
        m_codigoLido = e.codigo;
    } catch (const std::exception &x) {
        const int n = numeroDe(x);
        // The generic error message is shown only when AvisaSeBloqueado does not take the number.
        if (!AvisaSeBloqueado(n))
            dialogs().mensagem(QStringLiteral("Erro Nº %1\nModulo: ManutEndereços\nRotina: Bot_grava").arg(n),
                               QStringLiteral("Mensagem de Erro"), Icone::Exclamacao);
        return false;
    }

    // The postal text joins the postal entries (kind 14 only) once the entry is written.
    try {
        if (Database *comum = programa().bd.BDComum.get()) {
            // An item of 0 means no postal entry was registered, and the list stays as it was. A
            // new item is added and the list is sorted again before it is selected by its data. A
            // failure in this step does not undo the entry already written, and gravar still
            // returns true.
            const qint64 item = RegistaCodigoPostal(*comum, e.cpostal);
            if (item != 0 && m_cpostal->findData(item) < 0) {
                m_cpostal->addItem(e.cpostal, item);
                m_cpostal->model()->sort(0);
            }
            if (item != 0)
                SeleccionaItemData(m_cpostal, item);
        }
    } catch (const std::exception &x) {
        if (!AvisaSeBloqueado(numeroDe(x)))
            dialogs().mensagem(QStringLiteral("Erro Nº %1\nModulo: ManutEndereços\nRotina: Bot_grava").arg(numeroDe(x)),
                               QStringLiteral("Mensagem de Erro"), Icone::Exclamacao);
    }

    // After the databases are cycled, the cursor is put back on the saved code. A failure here is
    // ignored.
    CicloBasesDados();
    try {
        if (bdEnderecos())
            LivroEnderecos::posicionar(m_tipoActual, e.codigo);
    } catch (const std::exception &) {
        // The next move puts the cursor back on the kind.
    }
    return true;
}

bool ManutEnderecos::eliminar()
{
    Database *bd = bdEnderecos();
    if (!bd)
        return false;
    const QString codigo = m_codigo->text();
    const QString legenda = TiposEndereco::legenda(m_tipoActual);
    try {
        // A blank code, or one the kind lacks, deletes nothing; it beeps and says which of the two
        // happened.
        if (codigo.trimmed().isEmpty() || !LivroEnderecos::existe(*bd, m_tipoActual, codigo)) {
            beep();
            dialogs().mensagem(codigo.trimmed().isEmpty()
                                   ? QStringLiteral("Indique o código do registo a eliminar.")
                                   : QStringLiteral("O código %1 não existe em \"%2\": nada foi eliminado.").arg(codigo, legenda),
                               TituloEliminar, Icone::Informacao);
            return false;
        }
        beep();
        if (dialogs().mensagem(QStringLiteral("Confirme eliminação do Registo\n%1\ndo ficheiro...").arg(m_nome->text()),
                               TituloEliminar, Icone::Pergunta, Botoes::SimNao)
            != Resposta::Sim)
            return false;
        // The delete runs only after the confirmation, which shows the name in the box.
        LivroEnderecos::eliminar(*bd, m_tipoActual, codigo);
    } catch (const std::exception &x) {
        const int n = numeroDe(x);
        if (!AvisaSeBloqueado(n))
            dialogs().mensagem(QStringLiteral("Erro ManutEndereços (Eliminar): %1").arg(n));
        return false;
    }

    CicloBasesDados();
    try {
        if (!bdEnderecos())
            return true;
        // The entry after the deleted one in code order, or the last; an emptied kind starts a new entry.
        LivroEnderecos::posicionar(m_tipoActual, QString());
        auto &rs = programa().bd.RsEndereços;
        if (rs->eof()) {
            novo();
            return true;
        }
        if (!rs->findFirst(Criterio(QStringLiteral("Código"), Criterio::Op::Maior, codigo)))
            rs->moveLast();
        apresentaEndereco();
    } catch (const std::exception &x) {
        dialogs().mensagem(QStringLiteral("Erro ManutEndereços (Eliminar): %1").arg(numeroDe(x)));
    }
    return true;
}

// ---- Searches -----------------------------------------------------------------------------

void ManutEnderecos::procurarNome()
{
    Database *bd = bdEnderecos();
    if (!bd)
        return;
    QList<LivroEnderecos::Achado> achados;
    try {
        // The search uses the name box, trimmed, within the current kind.
        achados = LivroEnderecos::procurarNome(*bd, m_tipoActual, m_nome->text().trimmed());
    } catch (const std::exception &e) {
        dialogs().mensagem(QStringLiteral("Problemas na procura: %1").arg(numeroDe(e)), TituloProcura);
        return;
    }
    m_listagem->clearContents();
    // The grid is cleared first and keeps at least LinhasGrelha rows. For example, 3 results leave
    // rows 3 to 9 empty, and 25 results give 25 rows. With no results, it is left cleared.
    m_listagem->setRowCount(std::max<int>(LinhasGrelha, int(achados.size())));
    if (achados.isEmpty()) {
        dialogs().mensagem(QStringLiteral("Não encontrei o registo no ficheiro."),
                           QStringLiteral("Mensagem de informação de Procura"));
        return;
    }
    for (int i = 0; i < achados.size(); ++i) {
        m_listagem->setItem(i, 0, new QTableWidgetItem(achados[i].nome));
        m_listagem->setItem(i, 1, new QTableWidgetItem(achados[i].codigo));
    }
    m_listagem->setFocus(Qt::OtherFocusReason);
    // The focus goes to the grid, with its first result current.
    m_listagem->setCurrentCell(0, 0);
}

void ManutEnderecos::escolherDaGrelha(int linha)
{
    const QTableWidgetItem *i = m_listagem->item(linha, 1);
    const QString codigo = i ? i->text() : QString();
    // An empty row, such as one left after clearContents, gives only a beep.
    if (codigo.trimmed().isEmpty()) {
        beep();
        return;
    }
    try {
        // A code that is not found, or any failure while positioning, ends in the same "not found"
        // message.
        if (LivroEnderecos::posicionar(m_tipoActual, codigo)) {
            apresentaEndereco();
            return;
        }
    } catch (const std::exception &) {
    }
    dialogs().mensagem(QStringLiteral("Não encontrei o Registo"), TituloProcura);
}

void ManutEnderecos::procurarPostal()
{
    const QString procurado = m_cpostal->currentText().toUpper();
    // The match is a case-insensitive "contains", and the first entry in the sorted list that
    // matches wins. An empty text therefore selects the first entry, since every text contains it.
    // An empty list only beeps.
    for (int i = 0; i < m_cpostal->count(); ++i)
        if (m_cpostal->itemText(i).toUpper().contains(procurado)) {
            m_cpostal->setCurrentIndex(i);
            return;
        }
    beep(); // nothing matched: the typed text stays
}

// ---- Send ---------------------------------------------------------------------------------

void ManutEnderecos::enviarDados()
{
    JanelaProcesso *p = InterfacesJanelas::processo();
    // Without a process window, nothing is sent and the user is told to open it.
    if (!p) {
        dialogs().mensagem(QStringLiteral("A ficha de Defuntos não está aberta: não há onde enviar os dados.\n"
                                          "Abra a ficha de Defuntos e tente novamente."),
                           QStringLiteral("Enviar para a ficha de Defuntos"), Icone::Informacao);
        return;
    }
    // The process window writes the fields of the tab it shows.
    p->receberEndereco(entradaDasCaixas().mapa(m_tipoActual));
}

// ---- Imports ------------------------------------------------------------------------------

bool ManutEnderecos::importar(Importacao tipo)
{
    Database *bd = bdEnderecos();
    if (!bd)
        return false;
    const QString caminho = programa().ficheiro(Importacoes::ficheiro(tipo));
    QPushButton *botao = m_importar[tipo == Importacao::Freguesias ? 0 : 1];
    const Importacoes::Resultado r = Importacoes::importar(*bd, tipo, caminho, [botao](int linha) {
        // Repaints only: a click meanwhile would reach the database inside the import.
        if (linha % 200 == 0) {
            botao->setText(QString::number(linha));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    });
    // The button keeps the final line count as its caption, whatever the result.
    botao->setText(QString::number(r.linhas));
    switch (r.estado) {
    case Importacoes::Resultado::Estado::SemFicheiro:
        dialogs().mensagem(QStringLiteral("Não foi possível abrir o ficheiro %1.\n%2").arg(caminho, r.erro),
                           QStringLiteral("Erro na abertura do ficheiro"), Icone::Critico);
        return false;
    case Importacoes::Resultado::Estado::Recusado:
        dialogs().mensagem(QStringLiteral("O ficheiro %1 não foi importado.\nLinha %2: %3.\nNenhum registo foi gravado.")
                               .arg(Importacoes::ficheiro(tipo))
                               .arg(r.linhaErro)
                               .arg(r.erro),
                           QStringLiteral("Erro na Importação de Registos"), Icone::Critico);
        return false;
    case Importacoes::Resultado::Estado::Falhou:
        if (!AvisaSeBloqueado(r.numeroErro)) {
            // A nonzero error number is shown; otherwise the error text is shown.
            QString texto = QStringLiteral("Erro na Importação de Registos: %1").arg(r.numeroErro ? QString::number(r.numeroErro) : r.erro);
            if (r.linhaErro > 0)
                texto += QStringLiteral("\nLinha %1 do ficheiro %2: %3").arg(r.linhaErro).arg(Importacoes::ficheiro(tipo), r.erro);
            texto += QStringLiteral("\nNenhum registo foi importado.");
            dialogs().mensagem(texto);
        }
        return false;
    case Importacoes::Resultado::Estado::Feito:
        break;
    }
    // Reports how many entries were updated, and whether the file was read as UTF-8.
    dialogs().mensagem(QStringLiteral("%1 registos actualizados.").arg(r.entradas)
                       + (r.utf8 ? QStringLiteral("\nO ficheiro foi lido como texto UTF-8.") : QString()));
    // After the import, the databases are cycled and the cursor is put back on the kind and the
    // entry shown.
    CicloBasesDados();
    try {
        if (bdEnderecos())
            garantirCursor();
    } catch (const std::exception &) {
    }
    return true;
}

// ---- Window -------------------------------------------------------------------------------

void ManutEnderecos::minimizar()
{
    // Inside the main window, the frame is minimised, not the bare widget; elsewhere the widget
    // minimises itself.
    if (auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget()))
        moldura->showMinimized();
    else
        showMinimized();
}

bool ManutEnderecos::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && (o == m_cpostal || o == m_cpostal->lineEdit())) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Ctrl+P runs the postal search and the key is consumed, so no "p" is typed into the box.
        if (k->key() == Qt::Key_P && (k->modifiers() & Qt::ControlModifier)) {
            procurarPostal();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

bool ManutEnderecos::event(QEvent *e)
{
    // The frame can change after construction, when the window is placed in the main window, so it
    // is checked both on a parent change and on showing.
    if (e->type() == QEvent::ParentChange || e->type() == QEvent::Show)
        ajustarMoldura();
    return QWidget::event(e);
}

void ManutEnderecos::closeEvent(QCloseEvent *e)
{
    // The cache is refreshed before the window closes.
    RefrescaCache();
    QWidget::closeEvent(e);
}

void ManutEnderecos::ajustarMoldura()
{
    // Inside the main window: a fixed border and no close box; "Minimizar" puts it away, and each
    // activation in the normal state puts it beside the process window.
    auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget());
    // The property marks a frame already set up, so its flags and the connection below are applied
    // once per frame.
    if (!moldura || moldura->property("molduraEnderecos").toBool())
        return;
    moldura->setProperty("molduraEnderecos", true);
    // Only the title and a minimise box are kept; there is no close or maximise button.
    moldura->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                            | Qt::WindowMinimizeButtonHint);
    connect(moldura, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates antes, Qt::WindowStates agora) {
        // Each activation in the normal state, and the return from minimised (the window opens
        // minimised and is brought back already active).
        const bool activada = (agora & Qt::WindowActive) && !(antes & Qt::WindowActive);
        const bool restaurada = (antes & Qt::WindowMinimized) && !(agora & Qt::WindowMinimized);
        // Either change places the window again through colocar.
        if (activada || restaurada)
            colocar();
    });
}

void ManutEnderecos::colocar()
{
    auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget());
    // A minimised or maximised frame is left where it is.
    if (!moldura || moldura->isMinimized() || moldura->isMaximized())
        return;
    QWidget *fune = Janelas::existente(QStringLiteral("ManutFUNE"));
    auto *molduraFune = fune ? qobject_cast<QMdiSubWindow *>(fune->parentWidget()) : nullptr;
    // When the process window's frame is shown in the normal state, this window goes to its right
    // at the same height. For example, a frame at x 10 and 500 wide puts this one at x 510.
    if (molduraFune && molduraFune->isVisible() && !molduraFune->isMinimized() && !molduraFune->isMaximized()) {
        Base::colocarNaArea(moldura, QPoint(molduraFune->x() + molduraFune->width(), molduraFune->y()));
        return;
    }
    const QMdiArea *area = moldura->mdiArea();
    const int largura = area ? area->viewport()->width() : moldura->parentWidget()->width();
    // Otherwise, the window goes against the right edge of the area, 800 twips from the top. The
    // std::max keeps the left edge at 0 when the frame is wider than the area.
    Base::colocarNaArea(moldura, QPoint(std::max(0, largura - moldura->width()), twipsParaPixeis(800)));
}
