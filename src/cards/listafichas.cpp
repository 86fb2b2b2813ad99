/*
 * A window that lists processes through a filter built from its tabs, lets the operator mark rows
 * and add clients, and exports or prints the marked rows. Visualizar fills GrelhaFichas from the
 * process database, and then the ModeloLinhas over the grid's list is reloaded and the listed and
 * marked counters are refreshed. Clicks on rows and headers go back into the grid through marcar
 * and ordenar. Imprimir uses the listing type and FichaOficial to choose between the card printout
 * and one of two label printouts, and gives it a page from the registered factory or from the
 * default printer. Two static hooks, the page factory and the client search, replace the real
 * printer and dialog when they are set.
 */
#include "cards/listafichas.h"

#include "cards/declaracao.h"
#include "cards/etiquetas.h"
#include "cards/impressaofichas.h"
#include "clients/proccliente.h"
#include "core/controlos.h"
#include "core/modelolinhas.h"
#include "documents/exportaword.h"
#include "core/janelas.h"
#include "core/menus.h"
#include "core/modulogeral.h"
#include "core/programa.h"
#include "platform/dialogs.h"
#include "platform/printerpage.h"
#include "platform/relogio.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

const QString ListaFichas::NomeJanela = QStringLiteral("Lista_Fichas");

namespace {
// The grid's columns keep their proportions, widened for today's larger screen font.
constexpr int TwipsPorPixelGrelha = 10;
constexpr int LinhasVazias = 14; // what the grid shows before a list

ListaFichas::FabricaPagina &fabrica()
{
    // These statics hold the two hooks for the whole program, so a hook set once applies to every
    // list window opened afterwards.
    static ListaFichas::FabricaPagina f;
    return f;
}
ListaFichas::EscolhaCliente &escolhaCliente()
{
    static ListaFichas::EscolhaCliente f;
    return f;
}

// The grid's columns: headers and the old grid's alignment codes (0 left and top, 1 left and
// centre, 2 left and bottom, 3 centre and top); column 8 keeps the grid's default.
std::vector<ModeloLinhas::Coluna> colunasGrelha()
{
    // Indexed by column up to ColunasVisiveis. For example, code 3 gives centre horizontally and
    // top vertically, and code 2 gives left and bottom.
    static const int alinhamentos[] = {2, 0, 0, 2, 3, 1, 2, 3, 0};
    std::vector<ModeloLinhas::Coluna> r;
    for (int c = 0; c < GrelhaFichas::ColunasVisiveis; ++c) {
        const int a = alinhamentos[c];
        const Qt::Alignment h = a == 3 ? Qt::AlignHCenter : Qt::AlignLeft;
        // Codes 0 and 3 share top alignment and code 1 is vertically centred; any other code, 2
        // here, aligns to the bottom.
        const Qt::Alignment v = a == 0 || a == 3 ? Qt::AlignTop : a == 1 ? Qt::AlignVCenter : Qt::AlignBottom;
        r.push_back({GrelhaFichas::titulos().value(c), h | v});
    }
    return r;
}
} // namespace

QString ListaFichas::legenda(int fichaOficial)
{
    // Any value other than 0 gives the official caption.
    return fichaOficial == 0 ? QStringLiteral("Impressão de Fichas de Participação de Óbito Completas")
                             : QStringLiteral("Impressão de Fichas de Participação de Óbito Oficiais");
}

void ListaFichas::setFabricaPagina(FabricaPagina f)
{
    // Replacing the hook affects only later prints; an empty function makes Imprimir build a page
    // for the default printer again.
    fabrica() = std::move(f);
}

void ListaFichas::setEscolhaCliente(EscolhaCliente f)
{
    escolhaCliente() = std::move(f);
}

ListaFichas::ListaFichas(QWidget *parent) : QWidget(parent)
{
    setObjectName(NomeJanela);
    // Closing destroys the widget, so the destructor's re-enabling of the process window also runs
    // on every close.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(FonteJanelas());
    // montar must run first, because the date edits set right below are created there.
    montar();
    const QDate hoje = relogio().hoje();
    // The period defaults to the first day of the current month through today; on the 17th of a
    // month, for example, it runs from the 1st to the 17th.
    m_dataX->setDate(QDate(hoje.year(), hoje.month(), 1));
    m_dataY->setDate(hoje);
    actualizarModo();
    // Disables the process window while the list is open; the destructor and closeEvent undo this,
    // and the Show event repeats it.
    habilitarProcesso(false);
}

ListaFichas::~ListaFichas()
{
    habilitarProcesso(true);
}

void ListaFichas::habilitarProcesso(bool habilitar)
{
    // The process window is looked up by name only while no pointer is held. QPointer clears
    // itself if that window is destroyed, so the next call looks it up again.
    if (!m_processo)
        m_processo = Janelas::existente(QStringLiteral("ManutFUNE"));
    if (m_processo)
        m_processo->setEnabled(habilitar);
}

void ListaFichas::montar()
{
    auto botao = [this](const QString &nome, const QString &legenda) {
        auto *b = new QPushButton(legenda, this);
        b->setObjectName(nome);
        return b;
    };
    // A maximo of 0 leaves the line edit's own length limit, as NomeX uses.
    auto caixa = [this](const QString &nome, const QString &texto, int maximo) {
        auto *c = new QLineEdit(this);
        c->setObjectName(nome);
        if (maximo > 0)
            c->setMaxLength(maximo);
        c->setText(texto);
        return c;
    };
    auto *opcao = new QTabWidget(this);
    opcao->setObjectName(QStringLiteral("Opção"));
    // The group boxes are created without a parent; adding them to the layout reparents them into
    // the tab page.
    auto painel = [&](const QString &titulo, QWidget *w) {
        auto *g = new QGroupBox(titulo);
        auto *l = new QVBoxLayout(g);
        l->addWidget(w);
        return g;
    };
    auto doisPaineis = [&](const QString &t1, QWidget *w1, const QString &t2, QWidget *w2, QWidget *extra = nullptr) {
        auto *p = new QWidget;
        auto *l = new QHBoxLayout(p);
        l->addWidget(painel(t1, w1));
        l->addWidget(painel(t2, w2));
        if (extra)
            l->addWidget(extra);
        return p;
    };
    // Default-constructed filters supply the boxes' initial texts, so a new window starts from the
    // same ranges as FiltrosFichas{}.
    const FiltrosFichas def;
    m_codigoX = caixa(QStringLiteral("CódigoX"), def.codigoX, 13);
    m_codigoY = caixa(QStringLiteral("CódigoY"), def.codigoY, 13);
    auto *ajuda = botao(QStringLiteral("Ajuda"), QStringLiteral("?"));
    connect(ajuda, &QPushButton::clicked, this, &ListaFichas::Ajuda);
    opcao->addTab(doisPaineis(QStringLiteral("Do código"), m_codigoX, QStringLiteral("até ao código"), m_codigoY, ajuda),
                  QStringLiteral("Código"));
    m_nomeX = caixa(QStringLiteral("NomeX"), def.nomeX, 0);
    m_nomeY = caixa(QStringLiteral("NomeY"), def.nomeY, 40);
    opcao->addTab(doisPaineis(QStringLiteral("Do defunto"), m_nomeX, QStringLiteral("até ao"), m_nomeY), QStringLiteral("&Nome"));
    m_tipoX = caixa(QStringLiteral("TipoX"), def.tipoX, 45);
    m_tipoY = caixa(QStringLiteral("TipoY"), def.tipoY, 45);
    opcao->addTab(doisPaineis(QStringLiteral("Do cemitério"), m_tipoX, QStringLiteral("até ao cemitério"), m_tipoY),
                  QStringLiteral("Cemitério"));
    auto data = [this](const QString &nome) {
        auto *d = new QDateEdit(this);
        d->setObjectName(nome);
        d->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
        d->setCalendarPopup(true);
        return d;
    };
    m_dataX = data(QStringLiteral("DataX"));
    m_dataY = data(QStringLiteral("DataY"));
    opcao->addTab(doisPaineis(QStringLiteral("Desde a data"), m_dataX, QStringLiteral("até à data"), m_dataY),
                  QStringLiteral("Data Óbito"));
    auto *ordem = new QWidget;
    auto *ordemL = new QGridLayout(ordem);
    m_ordenacao = new QButtonGroup(this);
    const char *ordens[] = {"Código", "Nome", "Cemitério", "Data Óbito", "Concelho", "Sexo"};
    // Button ids run from 1 to 6 so that checkedId() is the ordering number kept in the filters.
    // The buttons fill column 0 from top to bottom, then column 1; i=4 (Data Óbito), for example,
    // goes to row 0, column 1.
    for (int i = 1; i <= 6; ++i) {
        auto *r = new QRadioButton(QString::fromUtf8(ordens[i - 1]), ordem);
        r->setObjectName(QStringLiteral("Ordenação(%1)").arg(i));
        m_ordenacao->addButton(r, i);
        ordemL->addWidget(r, (i - 1) % 3, (i - 1) / 3);
    }
    // Checking button 1 here keeps checkedId() from being -1 when the operator never picks an
    // ordering.
    m_ordenacao->button(1)->setChecked(true);
    opcao->addTab(ordem, QStringLiteral("Ordenação"));
    auto *impressao = new QWidget;
    auto *impL = new QVBoxLayout(impressao);
    impL->addWidget(new QLabel(QStringLiteral("Tipo da Listagem na Impressora")));
    m_tipoListagem = new QComboBox(this);
    m_tipoListagem->setObjectName(QStringLiteral("TipoListagem"));
    // Each item's data is its own index, the same number Imprimir reads through currentIndex.
    for (int i = 0; i < tiposListagem().size(); ++i)
        m_tipoListagem->addItem(tiposListagem().at(i), i);
    // No listing type starts selected, so Imprimir reads -1 until the operator picks one.
    m_tipoListagem->setCurrentIndex(-1);
    impL->addWidget(m_tipoListagem);
    impL->addStretch();
    opcao->addTab(impressao, QStringLiteral("Impressão"));
    // Opens on the fourth tab, the period of death (Código 0, Nome 1, Cemitério 2, Data Óbito 3).
    opcao->setCurrentIndex(3);
    // These five boxes get their entry and exit colours through eventFilter.
    for (QLineEdit *c : {m_codigoX, m_codigoY, m_nomeX, m_tipoX, m_tipoY})
        c->installEventFilter(this);

    auto *visualizar = botao(QStringLiteral("Visualizar"), QStringLiteral("&Visualizar  "));
    connect(visualizar, &QPushButton::clicked, this, &ListaFichas::Visualizar);
    auto *excel = botao(QStringLiteral("Excel(0)"), QStringLiteral("Folha de cálculo"));
    // The two export buttons are named Excel(0) and Excel(1); the index chooses the spreadsheet or
    // the text document in exportar.
    auto *word = botao(QStringLiteral("Excel(1)"), QStringLiteral("Documento de texto"));
    connect(excel, &QPushButton::clicked, this, [this] { exportar(0); });
    connect(word, &QPushButton::clicked, this, [this] { exportar(1); });
    auto *painel4 = new QVBoxLayout;
    painel4->addWidget(visualizar);
    painel4->addWidget(excel);
    painel4->addWidget(word);

    // The list and at least 14 blank rows, odd rows shaded.
    m_modelo = new ModeloLinhas(m_grelha.lista(), colunasGrelha(), LinhasVazias, ModeloLinhas::Brancas::AteCompletar, this);
    m_listagem = new QTableView(this);
    m_listagem->setObjectName(QStringLiteral("Listagem"));
    m_listagem->setModel(m_modelo);
    m_listagem->verticalHeader()->hide();
    // Each row is one line of the grid's font plus 4 pixels high.
    m_listagem->verticalHeader()->setDefaultSectionSize(m_listagem->fontMetrics().height() + 4);
    m_listagem->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed); // no size kept per row
    m_listagem->horizontalHeader()->setStretchLastSection(true);
    m_listagem->setWordWrap(false);
    m_listagem->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listagem->setSelectionMode(QAbstractItemView::NoSelection);
    m_listagem->horizontalHeader()->setSectionsClickable(true);
    for (size_t c = 0; c < GrelhaFichas::larguras().size(); ++c)
        m_listagem->setColumnWidth(int(c), GrelhaFichas::larguras()[c] / TwipsPorPixelGrelha);
    // The clicked index's row is the data row, which marcar passes to MarcaLinha together with the
    // grid, the model and the marked counter.
    connect(m_listagem, &QTableView::clicked, this, [this](const QModelIndex &i) { marcar(i.row()); });
    // Header clicks go to ordenar, which ignores columns outside the visible ones.
    connect(m_listagem->horizontalHeader(), &QHeaderView::sectionClicked, this, &ListaFichas::ordenar);

    // The two counter labels that actualizarGrelha writes to come from here.
    auto *contadores = CaixaContadores(this, m_nclientes, m_sclientes);
    auto *limpa = botao(QStringLiteral("DesSel(0)"), QStringLiteral("   &Limpa"));
    auto *selecciona = botao(QStringLiteral("DesSel(1)"), QStringLiteral("&Selecciona"));
    auto *inserir = botao(QStringLiteral("Inserir"), QStringLiteral("   &Inserir"));
    auto *imprimir = botao(QStringLiteral("Imprimir"), QStringLiteral("&Imprimir"));
    auto *sair = botao(QStringLiteral("Sair"), QStringLiteral("     &Sair"));
    connect(limpa, &QPushButton::clicked, this, [this] { DesSel(0); });
    connect(selecciona, &QPushButton::clicked, this, [this] { DesSel(1); });
    connect(inserir, &QPushButton::clicked, this, &ListaFichas::Inserir);
    connect(imprimir, &QPushButton::clicked, this, &ListaFichas::Imprimir);
    // Sair closes the window, which runs closeEvent and then, because of WA_DeleteOnClose, the
    // destructor.
    connect(sair, &QPushButton::clicked, this, &QWidget::close);

    auto *topo = new QHBoxLayout;
    topo->addWidget(opcao, 1);
    topo->addLayout(painel4);
    auto *fundo = new QHBoxLayout;
    fundo->addWidget(contadores);
    fundo->addWidget(limpa);
    fundo->addWidget(selecciona);
    fundo->addWidget(inserir);
    fundo->addStretch();
    fundo->addWidget(imprimir);
    fundo->addWidget(sair);
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(topo);
    raiz->addWidget(m_listagem, 1);
    raiz->addLayout(fundo);
    resize(TamanhoDesenhado(this, 9255, 5640));
}

// Reads every control afresh, so each Visualizar uses exactly what is on screen.
FiltrosFichas ListaFichas::filtros() const
{
    FiltrosFichas f;
    f.codigoX = m_codigoX->text();
    f.codigoY = m_codigoY->text();
    f.nomeX = m_nomeX->text();
    f.nomeY = m_nomeY->text();
    f.tipoX = m_tipoX->text();
    f.tipoY = m_tipoY->text();
    f.dataX = m_dataX->date();
    f.dataY = m_dataY->date();
    // checkedId is 1 to 6, the ids given in montar.
    f.ordenacao = m_ordenacao->checkedId();
    return f;
}

void ListaFichas::actualizarGrelha()
{
    // Reloads the model from the grid's list, then shows the grid's listed and marked counts.
    m_modelo->recarregar();
    m_nclientes->setText(QString::number(m_grelha.listadas()));
    m_sclientes->setText(QString::number(m_grelha.marcadas()));
}

void ListaFichas::actualizarModo()
{
    // FichaOficial is read each time, so the caption follows whichever mode was set last.
    setWindowTitle(legenda(FichaOficial));
}

void ListaFichas::Visualizar()
{
    Programa &p = programa();
    try {
        // A closed process database is reported through the same message as a failed query.
        if (!p.bd.BDFunerária)
            throw DbError(3420, QStringLiteral("A base de dados dos processos não está aberta."));
        m_grelha.visualizar(*p.bd.BDFunerária, filtros());
    } catch (const DbError &e) {
        // Only the error number is shown, and on failure the model and counters are not reloaded.
        dialogs().mensagem(QStringLiteral(" Erro ListaFichas: (visualizar): %1").arg(e.numero()));
        return;
    }
    // A freshly listed grid is shown as unsorted: -1 clears the column the model marks as sorted.
    m_modelo->setOrdenada(-1);
    actualizarGrelha();
    // An empty result still reloads the grid, which then shows only the blank rows, before the
    // notice appears.
    if (m_grelha.listadas() == 0)
        dialogs().mensagem(QStringLiteral("Não encontrei o registo no  ficheiro."),
                           QStringLiteral("Mensagem de informação de Procura"));
}

void ListaFichas::marcar(int linha)
{
    MarcaLinha(m_grelha, *m_modelo, *m_sclientes, linha);
}

void ListaFichas::DesSel(int i)
{
    MarcaTodas(m_grelha, *m_modelo, *m_sclientes, i == 1);
}

void ListaFichas::Inserir()
{
    Programa &p = programa();
    // RegistoEscolhido is reset to 0 before either search runs.
    p.RegistoEscolhido = 0;
    // The registered hook replaces the search dialog when it is set; both report whether a client
    // was chosen.
    const bool escolhido = escolhaCliente() ? escolhaCliente()(this) : ProcCliente::escolher(this);
    // Nothing is inserted, and no message is shown, when no client was chosen or either database
    // is missing.
    if (!escolhido || !p.bd.RsClientes || !p.bd.BDComum)
        return;
    try {
        m_grelha.inserirCliente(*p.bd.RsClientes, *p.bd.BDComum);
    } catch (const DbError &e) {
        dialogs().mensagem(QStringLiteral(" Erro ListaFichas: (inserir): %1").arg(e.numero()));
        return;
    }
    actualizarGrelha();
}

void ListaFichas::ordenar(int coluna)
{
    // Column indexes outside the visible columns, such as -1, are ignored.
    if (coluna < 0 || coluna >= GrelhaFichas::ColunasVisiveis)
        return;
    try {
        m_grelha.ordenar(coluna);
    } catch (const DbError &e) {
        dialogs().mensagem(QStringLiteral(" Erro ListaFichas: (ordenar): %1").arg(e.numero()));
        return;
    }
    // The grid is sorted first; the model is told the new column only once the sort has succeeded.
    m_modelo->setOrdenada(coluna);
    m_modelo->recarregar();
}

void ListaFichas::mostrarMensagens(const ResultadoImpressao &r, const QString &rotina)
{
    for (const MensagemImpressao &m : mensagensImpressao(r, rotina))
        dialogs().mensagem(m.texto, m.titulo, m.titulo.isEmpty() ? Icone::Nenhum : Icone::Exclamacao);
}

void ListaFichas::Imprimir()
{
    // The caption is refreshed first so it shows the mode this print uses.
    actualizarModo();
    const int item = m_tipoListagem->currentIndex();
    // Listing types from EtiquetaDuasColunas upward are label sheets; lower values print cards.
    const bool etiquetas = item >= EtiquetaDuasColunas;
    // rotina names the printout in an error message, so it matches the branch taken below.
    const QString rotina = etiquetas ? (item == EtiquetaDuasColunas ? QStringLiteral("EtiquetasDuasColunas")
                                                                    : QStringLiteral("EtiquetasFolhaA4"))
                           : FichaOficial ? QStringLiteral("FichaObitoImpressoOficial")
                                          : QStringLiteral("FichaObitoImpresso");
    // Official mode prints the declaration; otherwise the complete card is printed through
    // whatever printout FichaCompleta has registered.
    ImpressaoFicha ficha = FichaOficial ? ImpressaoFicha(imprimirDeclaracaoDe) : FichaCompleta::impressao();
    // Sheet labels other than the two-column kind need measures; without them the run stops before
    // any page is created.
    if (etiquetas && item != EtiquetaDuasColunas && !folhaEtiquetas(item)) {
        dialogs().mensagem(QStringLiteral("A etiqueta escolhida não tem medidas definidas."),
                           QStringLiteral("Impressão de Etiquetas"), Icone::Exclamacao);
        return;
    }
    std::shared_ptr<PrinterPage> pagina;
    try {
        // The page comes from the hook when it is set; otherwise it is a PrinterPage on the
        // default printer, given the data folder.
        pagina = fabrica() ? fabrica()()
                           : std::shared_ptr<PrinterPage>(criarPrinterPage(impressoraPredefinida(), programa().PastaDados));
        if (!etiquetas) {
            // For cards, every message from the result, including skipped and client-less codes,
            // is shown after the run.
            mostrarMensagens(imprimirFichas(m_grelha, *pagina, ficha), rotina);
        } else if (item == EtiquetaDuasColunas) {
            Programa &p = programa();
            if (!p.bd.BDComum)
                throw DbError(3420, QStringLiteral("A base de dados dos clientes não está aberta."));
            // Every code of no client in one message, after the labels of the others went out.
            const QStringList saltados = EtiquetasDuasColunas(m_grelha, *p.bd.BDComum, *pagina);
            if (!saltados.isEmpty())
                dialogs().mensagem(QStringLiteral("Não encontrei o Cliente:\n") + saltados.join(QLatin1Char('\n')),
                                   QStringLiteral("Problemas na Facturação"), Icone::Exclamacao);
        } else {
            // The other label sheets take the listing type to choose their measures.
            EtiquetasFolhaA4(m_grelha, item, *pagina);
        }
    } catch (const DbError &e) {
        // Failures outside the card run, such as creating the page or printing labels, reuse the
        // card messages with only the number set.
        ResultadoImpressao r;
        r.erro = e.numero();
        mostrarMensagens(r, rotina);
    } catch (const PrinterError &e) {
        ResultadoImpressao r;
        r.erro = e.numero();
        mostrarMensagens(r, rotina);
    }
}

void ListaFichas::exportar(int i)
{
    TabelaTextos t;
    try {
        // The whole table is taken before exporting, so a database error shows a message and
        // nothing is exported.
        t = m_grelha.tabela();
    } catch (const DbError &e) {
        dialogs().mensagem(QStringLiteral(" Erro ListaFichas: (exportar): %1").arg(e.numero()));
        return;
    }
    // 0 exports a spreadsheet; any other value exports a .docx document.
    if (i == 0)
        ExportaExcel(t, QStringLiteral("Fichas"));
    else
        ExportaWord(t, FormatoExportacao::Docx, QStringLiteral("Fichas"));
}

void ListaFichas::Ajuda()
{
    AjudaFiltroPesquisa();
}

bool ListaFichas::eventFilter(QObject *o, QEvent *e)
{
    // Only focus events are looked at, and the base result is returned so every event is still
    // handled normally.
    if (e->type() == QEvent::FocusIn)
        CorEntrada(qobject_cast<QWidget *>(o));
    else if (e->type() == QEvent::FocusOut)
        CorSaida(qobject_cast<QWidget *>(o));
    return QWidget::eventFilter(o, e);
}

bool ListaFichas::event(QEvent *e)
{
    // Brought forward again by the other opener: the caption tells the mode set last.
    if (e->type() == QEvent::Show || e->type() == QEvent::WindowActivate || e->type() == QEvent::FocusIn)
        actualizarModo();
    // Each time the window is shown, the process window is disabled again.
    if (e->type() == QEvent::Show)
        habilitarProcesso(false);
    return QWidget::event(e);
}

void ListaFichas::closeEvent(QCloseEvent *e)
{
    // Re-enabled here and again in the destructor; calling setEnabled(true) twice leaves the same
    // state.
    habilitarProcesso(true);
    QWidget::closeEvent(e);
}
