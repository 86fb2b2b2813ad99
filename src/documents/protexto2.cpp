/*
 * Hosts the word processor window. It builds a toolbar, a formatting bar, two rulers, an
 * EditorTexto and a status bar, and sends every toolbar button to Toolbar1_ButtonClick, which runs
 * the file, print, edit and fill actions. The editor's signals drive the rest: a text change sets
 * DirtyFlag, and state or cursor changes refresh the buttons, the status line and the format
 * controls. Files go through dialogs() and comAmpulheta, and a successful open or save records
 * m_caminho, the title and a clean DirtyFlag, which closeEvent checks. Printing takes its page
 * from a process-wide hook when one is set and restores the original printer on every way out.
 */
#include "documents/protexto2.h"

#include "core/base.h"
#include "core/janelas.h"
#include "core/modulogeral.h"
#include "core/programa.h"
#include "core/definicoes.h"
#include "documents/editortexto.h"
#include "documents/ficheirosdocumento.h"
#include "documents/frmprintpreview.h"
#include "documents/impressaodocumento.h"
#include "documents/paginador.h"
#include "documents/preenchimento.h"
#include "documents/protextodlg.h"
#include "documents/variaveis.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "platform/printerpage.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolBar>
#include <QVBoxLayout>

// Object name of the window, set in the constructor.
const QString ProTexto2::NomeJanela = QStringLiteral("ProTexto2");
// Title shown when there is no file name; actualizarLegenda also falls back to it for a blank
// legend.
const QString ProTexto2::SemNome = QStringLiteral("Sem nome");

namespace {

// Sizes below are written in twips and turned into pixels by this divisor, as at 96 pixels per
// inch (1440 twips per inch / 96 = 15). For example, 13020 twips become 868 pixels.
constexpr int TwipsPorPixel = 15;

// Each filter is a list of description and pattern pairs, split by "|". It goes to dialogs() as it
// stands.
const QString FiltroAbrir = QStringLiteral(
    "Todos os Formatos (*.rtf;*.doc;*.docx)|*.rtf;*.doc;*.docx|Formato BRAXEL (*.txw)|*.txw|Microsoft Word "
    "(*.docx)|*.docx|Microsoft Word 97-2003/7 (*.doc)|*.doc|Documento RTF (*.rtf)|*.rtf|Página Web "
    "(*.htm)|*.htm|Documento de texto (*.txt)|*.txt");
// The save list offers no *.txw entry, so SaveFile asks for a new name when the document's own
// format is detected.
const QString FiltroGuardar = QStringLiteral(
    "Microsoft Word (*.docx)|*.docx|Microsoft Word 97-2003/7 (*.doc)|*.doc|Documento RTF (*.rtf)|*.rtf|Página "
    "Web (*.htm)|*.htm|Documento de texto (*.txt)|*.txt|Documento XML (*.xml)|*.xml");
const QString FiltroExportar = QStringLiteral(
    "Formato de Documento Portátil (*.pdf)|*.pdf|PDF/A (*.pdf)|*.pdf|Documento CSS (*.css)|*.css");
// InsertTextProc reads any file that is not RTF as plain text, whichever entry was chosen.
const QString FiltroInserir = QStringLiteral("Texto (*.txt)|*.txt|RTF Format (*.rtf)|*.rtf");

// One printer hook for the whole process: a function-local static shared by every ProTexto2.
// setImpressora replaces it, and an empty one means none.
ProTexto2::Impressora &impressora()
{
    static ProTexto2::Impressora i;
    return i;
}

// The toolbar in button order; an empty key is a separator.
struct Botao {
    const char *chave;
    const char *dica;
    // SP_CustomBase marks a button with no style icon. montar then labels it with rotulo's short
    // text, and chave becomes both the action's object name and the key Toolbar1_ButtonClick
    // dispatches on.
    QStyle::StandardPixmap icone;
};
const Botao BotoesBarra[] = {
    {"New", "Novo", QStyle::SP_FileIcon},
    {"Open", "Abrir", QStyle::SP_DialogOpenButton},
    {"Save", "Guardar", QStyle::SP_DialogSaveButton},
    {"SaveAs", "Guardar com outro nome", QStyle::SP_DriveFDIcon},
    {"", "", QStyle::SP_CustomBase},
    {"Print", "Imprimir", QStyle::SP_ComputerIcon},
    {"PrintPreview", "Pré-Visualizar", QStyle::SP_FileDialogContentsView},
    {"", "", QStyle::SP_CustomBase},
    {"Cut", "Cortar", QStyle::SP_CustomBase},
    {"Copy", "Copiar", QStyle::SP_CustomBase},
    {"Paste", "Colar", QStyle::SP_CustomBase},
    {"Delete", "Apagar", QStyle::SP_TrashIcon},
    {"", "", QStyle::SP_CustomBase},
    {"Undo", "Desfazer", QStyle::SP_ArrowBack},
    {"Redo", "ReFazer", QStyle::SP_ArrowForward},
    {"", "", QStyle::SP_CustomBase},
    {"Find", "Procurar", QStyle::SP_FileDialogDetailedView},
    {"Columns", "Columns", QStyle::SP_CustomBase},
    {"", "", QStyle::SP_CustomBase},
    {"HeaderProperties", "Propriedades do Cabeçalho e Rodapé", QStyle::SP_CustomBase},
    {"SwitchBetweenHeaderAndFooter", "Mudar entre Cabeçalho e Rodapé", QStyle::SP_CustomBase},
    {"GoToFirstPage", "Ir para o Cabeçalho ou Rodapé da 1º Página", QStyle::SP_CustomBase},
    {"GoToDefault", "Ir para o Cabeçalho ou Rodapé actual", QStyle::SP_CustomBase},
    {"", "", QStyle::SP_CustomBase},
    {"cor", "Cor da letra", QStyle::SP_CustomBase},
    {"corfundoletra", "Cor do fundo do letra", QStyle::SP_CustomBase},
    {"corfundo", "Cor do fundo do documento", QStyle::SP_CustomBase},
    {"Fonte", "Escolher um tipo de letra", QStyle::SP_CustomBase},
    {"Paragrafo", "Configurar Margens e o Paragrafo", QStyle::SP_CustomBase},
    {"moldura", "Inserir molduras no texto", QStyle::SP_CustomBase},
    {"Imagem", "Inserir uma Imagem", QStyle::SP_CustomBase},
    {"", "", QStyle::SP_CustomBase},
    {"enviaremails", "Enviar o texto por Email", QStyle::SP_CustomBase},
    {"publicadigital", "Transforma o texto numa imagem digital", QStyle::SP_CustomBase},
    {"alteratexto", "Altera as variaveis pelos dados da ficha de Defunto", QStyle::SP_BrowserReload},
};

// Short labels for buttons the style has no picture for.
QString rotulo(const QString &chave)
{
    static const QMap<QString, QString> r = {
        {"Cut", "Ct"}, {"Copy", "Cp"}, {"Paste", "Cl"}, {"Columns", "▥"}, {"HeaderProperties", "▤"},
        {"SwitchBetweenHeaderAndFooter", "⇅"}, {"GoToFirstPage", "1ª"}, {"GoToDefault", "⇥"}, {"cor", "A"},
        {"corfundoletra", "Ā"}, {"corfundo", "▨"}, {"Fonte", "F"}, {"Paragrafo", "¶"}, {"moldura", "☐"},
        {"Imagem", "Img"}, {"enviaremails", "✉"}, {"publicadigital", "⇪"}};
    // A key with no entry is labelled with the key itself.
    return r.value(chave, chave);
}

// The rulers: centimetres along the page's text width (across) and height (down).
class Regua : public QWidget {
public:
    // Fixed thickness in twips: 360/15 = 24 pixels tall across, 375/15 = 25 pixels wide down.
    Regua(Qt::Orientation o, EditorTexto *e, QWidget *pai) : QWidget(pai), m_o(o), m_e(e)
    {
        if (o == Qt::Horizontal)
            setFixedHeight(360 / TwipsPorPixel);
        else
            setFixedWidth(375 / TwipsPorPixel);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.setPen(palette().color(QPalette::WindowText));
        QFont f = font();
        f.setPointSizeF(6.5);
        p.setFont(f);
        // Pixels per centimetre at the editor's zoom. At 100% this is 96/2.54 ≈ 37.8; at 200% it
        // is about 75.6.
        const double pxPorCm = 96.0 / 2.54 * m_e->zoom() / 100.0;
        // The viewport's top-left corner in ruler coordinates. Minus the scroll offset, this is
        // where 0 cm lies, so the marks move with the text.
        const QPoint origem = mapFromGlobal(m_e->viewport()->mapToGlobal(QPoint(0, 0)));
        const int inicio = m_o == Qt::Horizontal ? origem.x() - m_e->horizontalScrollBar()->value()
                                                 : origem.y() - m_e->verticalScrollBar()->value();
        const int comprimento = m_o == Qt::Horizontal ? width() : height();
        // Walks in 5 mm steps from 0 cm. It stops at the first mark beyond the ruler's length and
        // skips marks scrolled off before its start.
        for (int mm = 0;; mm += 5) {
            const int x = inicio + qRound(mm / 10.0 * pxPorCm);
            if (x > comprimento)
                break;
            if (x < 0)
                continue;
            // Whole centimetres get an 8-pixel tick and a number (never for 0). Half centimetres
            // get a 4-pixel tick.
            const int traco = mm % 10 == 0 ? 8 : 4;
            if (m_o == Qt::Horizontal) {
                p.drawLine(x, height() - traco, x, height());
                if (mm % 10 == 0 && mm > 0)
                    p.drawText(QRect(x - 10, 0, 20, height() - 8), Qt::AlignCenter, QString::number(mm / 10));
            } else {
                p.drawLine(width() - traco, x, width(), x);
                if (mm % 10 == 0 && mm > 0)
                    p.drawText(QRect(0, x - 6, width() - 8, 12), Qt::AlignCenter, QString::number(mm / 10));
            }
        }
    }

private:
    Qt::Orientation m_o;
    EditorTexto *m_e;
};

} // namespace

void ProTexto2::setImpressora(Impressora i) { impressora() = std::move(i); }

PrinterPage *ProTexto2::paginaImpressora(const QString &nome, std::unique_ptr<PrinterPage> &propria)
{
    // A hook that returns a page wins. Otherwise a page is made here, and `propria` owns it, so
    // the caller must keep `propria` alive while it uses the pointer.
    if (impressora())
        if (PrinterPage *p = impressora()(nome))
            return p;
    propria = criarPrinterPage(nome, programa().PastaDados);
    return propria.get();
}

ProTexto2::ProTexto2(QWidget *parent) : QWidget(parent)
{
    setObjectName(NomeJanela);
    // Empty when no data folder is set, so the file dialogs then open without a starting folder.
    m_pastaDialogos = programa().PastaDados.isEmpty() ? QString() : programa().ficheiro(QStringLiteral("textos"));
    montar();
    actualizarLegenda(SemNome);
    EnableToolbarButtons();
}

ProTexto2::~ProTexto2() = default;

QAction *ProTexto2::botao(const QString &chave) const
{
    for (QAction *a : m_toolbar->actions())
        if (a->objectName() == chave)
            return a;
    return nullptr;
}

void ProTexto2::montar()
{
    resize(13020 / TwipsPorPixel, 7365 / TwipsPorPixel);
    m_editor = new EditorTexto(this);

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    // 330 twips is 22 pixels, plus 6.
    m_toolbar->setFixedHeight(330 / TwipsPorPixel + 6);
    m_toolbar->setIconSize(QSize(16, 16));
    for (const Botao &b : BotoesBarra) {
        // An empty key adds a separator.
        if (!*b.chave) {
            m_toolbar->addSeparator();
            continue;
        }
        const QString chave = QString::fromUtf8(b.chave);
        QAction *a = b.icone == QStyle::SP_CustomBase ? m_toolbar->addAction(rotulo(chave))
                                                      : m_toolbar->addAction(style()->standardIcon(b.icone), chave);
        a->setObjectName(chave);
        a->setToolTip(QString::fromUtf8(b.dica));
        // The key is captured by value, so each button sends its own key.
        connect(a, &QAction::triggered, this, [this, chave] { Toolbar1_ButtonClick(chave); });
    }
    // The header buttons start off. cabecalhoActivado turns them on when the editor enters a
    // header or footer.
    for (const char *c : {"HeaderProperties", "SwitchBetweenHeaderAndFooter", "GoToFirstPage", "GoToDefault"})
        botao(QString::fromUtf8(c))->setEnabled(false);

    // The formatting bar.
    m_barraFormatos = new QToolBar(this);
    m_barraFormatos->setObjectName(QStringLiteral("TXButtonBar1"));
    m_barraFormatos->setFixedHeight(375 / TwipsPorPixel + 4);
    m_fonte = new QFontComboBox(m_barraFormatos);
    m_fonte->setObjectName(QStringLiteral("TipoLetra"));
    m_barraFormatos->addWidget(m_fonte);
    m_tamanho = new QComboBox(m_barraFormatos);
    m_tamanho->setObjectName(QStringLiteral("TamanhoLetra"));
    m_tamanho->setEditable(true);
    for (int t : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 36, 48, 72})
        m_tamanho->addItem(QString::number(t));
    m_barraFormatos->addWidget(m_tamanho);
    // Only the family is merged into the current format, so size and style stay as they were.
    connect(m_fonte, &QFontComboBox::currentFontChanged, this, [this](const QFont &f) {
        QTextCharFormat cf;
        cf.setFontFamilies({f.family()});
        m_editor->mergeCurrentCharFormat(cf);
    });
    connect(m_tamanho, &QComboBox::textActivated, this, [this](const QString &t) {
        bool ok = false;
        // A comma is read as a decimal point, so "10,5" gives 10.5. Text that does not parse, zero
        // or a negative size changes nothing.
        const double v = QString(t).replace(',', '.').toDouble(&ok);
        if (!ok || v <= 0)
            return;
        QTextCharFormat cf;
        cf.setFontPointSize(v);
        m_editor->mergeCurrentCharFormat(cf);
    });
    // Checkable actions: triggered passes the new checked state, which turns bold, italic or
    // underline on or off.
    auto formato = [this](const QString &nome, const QString &texto, std::function<void(bool)> f) {
        QAction *a = m_barraFormatos->addAction(texto);
        a->setObjectName(nome);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, f);
        return a;
    };
    formato(QStringLiteral("Negrito"), QStringLiteral("N"), [this](bool v) { m_editor->setFontWeight(v ? QFont::Bold : QFont::Normal); });
    formato(QStringLiteral("Italico"), QStringLiteral("I"), [this](bool v) { m_editor->setFontItalic(v); });
    formato(QStringLiteral("Sublinhado"), QStringLiteral("S"), [this](bool v) { m_editor->setFontUnderline(v); });
    m_barraFormatos->addSeparator();
    const std::pair<const char *, Qt::Alignment> alinhamentos[] = {
        {"≡←", Qt::AlignLeft}, {"≡", Qt::AlignHCenter}, {"→≡", Qt::AlignRight}, {"☰", Qt::AlignJustify}};
    for (const auto &[t, al] : alinhamentos) {
        QAction *a = m_barraFormatos->addAction(QString::fromUtf8(t));
        // Named by the alignment's numeric value, e.g. "Alinhar4" for AlignHCenter.
        a->setObjectName(QStringLiteral("Alinhar%1").arg(int(al)));
        connect(a, &QAction::triggered, this, [this, al = al] { m_editor->setAlignment(al); });
    }
    m_barraFormatos->addSeparator();
    // Which text part is edited: the kit edited headers and footers in place.
    m_parte = new QComboBox(m_barraFormatos);
    m_parte->setObjectName(QStringLiteral("ParteEditada"));
    // The item data is the part type passed to editarCabecalho: 0 body, 1 header, 4 footer, 2 and
    // 8 the first-page header and footer.
    m_parte->addItem(QStringLiteral("Texto"), 0);
    m_parte->addItem(QStringLiteral("Cabeçalho"), 1);
    m_parte->addItem(QStringLiteral("Rodapé"), 4);
    m_parte->addItem(QStringLiteral("Cabeçalho da 1ª página"), 2);
    m_parte->addItem(QStringLiteral("Rodapé da 1ª página"), 8);
    m_barraFormatos->addWidget(m_parte);
    connect(m_parte, &QComboBox::activated, this, [this](int i) {
        const int tipo = m_parte->itemData(i).toInt();
        // Choosing a first-page part turns on the document's different-first-page setting before
        // that part is edited.
        if ((tipo == 2 || tipo == 8) && !m_editor->documento().primeiraPaginaDiferente)
            m_editor->documento().primeiraPaginaDiferente = true;
        m_editor->editarCabecalho(tipo);
    });

    auto *regua1 = new Regua(Qt::Horizontal, m_editor, this);
    regua1->setObjectName(QStringLiteral("TXRuler1"));
    m_regua1 = regua1;
    auto *regua2 = new Regua(Qt::Vertical, m_editor, this);
    regua2->setObjectName(QStringLiteral("TXRuler2"));
    m_regua2 = regua2;

    m_estado = new QStatusBar(this);
    m_estado->setObjectName(QStringLiteral("TXStatusBar1"));
    m_estado->setFixedHeight(285 / TwipsPorPixel + 4);
    m_estado->setSizeGripEnabled(false);
    m_pagina = new QLabel(m_estado);
    m_pagina->setObjectName(QStringLiteral("EstadoPagina"));
    m_linha = new QLabel(m_estado);
    m_modo = new QLabel(m_estado);
    m_modo->setObjectName(QStringLiteral("EstadoModo"));
    m_zoom = new QLabel(m_estado);
    m_estado->addWidget(m_pagina, 1);
    m_estado->addWidget(m_linha, 1);
    m_estado->addPermanentWidget(m_modo);
    m_estado->addPermanentWidget(m_zoom);

    auto *grelha = new QGridLayout(this);
    grelha->setContentsMargins(0, 0, 0, 0);
    grelha->setSpacing(0);
    grelha->addWidget(m_toolbar, 0, 0, 1, 2);
    grelha->addWidget(m_barraFormatos, 1, 0, 1, 2);
    // Only column 1 holds the across ruler, so it lines up over the editor and not over the down
    // ruler.
    grelha->addWidget(m_regua1, 2, 1);
    grelha->addWidget(m_regua2, 3, 0);
    grelha->addWidget(m_editor, 3, 1);
    grelha->addWidget(m_estado, 4, 0, 1, 2);
    grelha->setRowStretch(3, 1);
    grelha->setColumnStretch(1, 1);

    // Choosing a placeholder from the menu puts its text in place of the selection.
    m_variaveis = Variaveis::criarMenu([this](const QString &t) { m_editor->setSelText(t); }, this);

    connect(m_editor, &EditorTexto::textoAlterado, this, [this] { DirtyFlag = true; });
    connect(m_editor, &EditorTexto::estadoAlterado, this, [this] {
        EnableToolbarButtons();
        actualizarEstado();
        actualizarFormatos();
    });
    connect(m_editor, &QTextEdit::cursorPositionChanged, this, [this] {
        actualizarEstado();
        actualizarFormatos();
    });
    connect(m_editor, &EditorTexto::tecla, this, [this](int codigo, int shift) {
        // Key code 45 with no shift flips between insert and overwrite, shown as INS or SOB in the
        // status bar.
        if (codigo == 45 && shift == 0) {
            m_editor->setModoInserir(!m_editor->modoInserir());
            actualizarEstado();
        }
    });
    connect(m_editor, &EditorTexto::botaoRato, this, [this](int botao, int, QPoint onde) {
        // Button 2 opens the placeholder menu at the click point.
        if (botao == 2)
            m_variaveis->popup(onde);
    });
    connect(m_editor, &EditorTexto::cabecalhoActivado, this, &ProTexto2::cabecalhoActivado);
    connect(m_editor, &EditorTexto::cabecalhoDesactivado, this, &ProTexto2::cabecalhoDesactivado);
    // Rulers repaint on scroll, since their origin depends on the scroll bars.
    connect(m_editor->verticalScrollBar(), &QScrollBar::valueChanged, m_regua2, qOverload<>(&QWidget::update));
    connect(m_editor->horizontalScrollBar(), &QScrollBar::valueChanged, m_regua1, qOverload<>(&QWidget::update));
    actualizarEstado();
}

void ProTexto2::actualizarLegenda(const QString &legenda)
{
    setWindowTitle(legenda.trimmed().isEmpty() ? SemNome : legenda);
}

void ProTexto2::actualizarEstado()
{
    const QTextCursor c = m_editor->textCursor();
    const int paginas = m_editor->numeroPaginas();
    // The page of the caret, as the page renderer lays the body out.
    int pagina = 1;
    // The page is worked out only while the body is edited. In a header or footer the label shows
    // page 1.
    if (m_editor->document() == m_editor->documento().corpo()) {
        QTextDocument *paginado = m_editor->paginador().corpoPaginado();
        const QTextBlock b = paginado->findBlock(c.position());
        if (b.isValid() && paginado->pageSize().height() > 0)
            pagina = int(paginado->documentLayout()->blockBoundingRect(b).top() / paginado->pageSize().height()) + 1;
    }
    // Clamped so the label never shows a page past the count.
    m_pagina->setText(QStringLiteral("Página %1 de %2").arg(std::min(pagina, paginas)).arg(paginas));
    // Lines are counted as paragraphs (blocks), 1-based, and the column is the 1-based position in
    // the paragraph.
    m_linha->setText(QStringLiteral("Linha %1  Coluna %2").arg(c.blockNumber() + 1).arg(c.positionInBlock() + 1));
    m_modo->setText(m_editor->modoInserir() ? QStringLiteral("INS") : QStringLiteral("SOB"));
    m_zoom->setText(QStringLiteral("%1%").arg(m_editor->zoom()));
}

void ProTexto2::actualizarFormatos()
{
    const QTextCharFormat cf = m_editor->currentCharFormat();
    // Blocks the combos' signals. Otherwise setting the font here would fire currentFontChanged
    // and merge the family back into the text.
    QSignalBlocker b1(m_fonte), b2(m_tamanho);
    const QStringList fams = cf.fontFamilies().toStringList();
    // A format with no family or size of its own shows the document's default font.
    m_fonte->setCurrentFont(QFont(fams.value(0, m_editor->document()->defaultFont().family())));
    const double t = cf.hasProperty(QTextFormat::FontPointSize) ? cf.fontPointSize()
                                                                 : m_editor->document()->defaultFont().pointSizeF();
    m_tamanho->setCurrentText(QString::number(t));
    for (QAction *a : m_barraFormatos->actions()) {
        // Bold counts as checked for any weight at or above QFont::Bold.
        if (a->objectName() == QLatin1String("Negrito")) a->setChecked(cf.fontWeight() >= QFont::Bold);
        if (a->objectName() == QLatin1String("Italico")) a->setChecked(cf.fontItalic());
        if (a->objectName() == QLatin1String("Sublinhado")) a->setChecked(cf.fontUnderline());
    }
}

void ProTexto2::EnableToolbarButtons()
{
    // The whole bar follows the widget's enabled state. Save, Print, PrintPreview and Find depend
    // on nothing else.
    const bool activa = isEnabled();
    auto ligar = [this](const char *c, bool v) {
        if (QAction *a = botao(QString::fromUtf8(c)))
            a->setEnabled(v);
    };
    for (const char *c : {"Save", "Print", "PrintPreview", "Find"})
        ligar(c, activa);
    ligar("Cut", activa && m_editor->podeCopiar());
    ligar("Copy", activa && m_editor->podeCopiar());
    ligar("Paste", activa && m_editor->podeColar());
    ligar("Delete", activa && m_editor->selLength() != 0);
    ligar("Undo", activa && m_editor->podeDesfazer());
    ligar("Redo", activa && m_editor->podeRefazer());
}

void ProTexto2::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // Re-evaluates the buttons when the window is enabled or disabled from outside.
    if (e->type() == QEvent::EnabledChange)
        EnableToolbarButtons();
}

void ProTexto2::cabecalhoActivado(int tipo)
{
    botao(QStringLiteral("HeaderProperties"))->setEnabled(true);
    botao(QStringLiteral("SwitchBetweenHeaderAndFooter"))->setEnabled(true);
    const int flags = m_editor->documento().flagsCabecalhos() | (m_editor->documento().primeiraPaginaDiferente ? 0 : 0);
    // The jump to the first-page part is offered only from the normal header (1) or footer (4),
    // and only when the document has a first-page header or footer flag (2 or 8).
    botao(QStringLiteral("GoToFirstPage"))->setEnabled((tipo == 1 || tipo == 4) && (flags & (2 | 8)));
    botao(QStringLiteral("GoToDefault"))->setEnabled(tipo == 8 || tipo == 2);
    // The combo follows the editor's part; its signals stay blocked so this is not taken as a
    // choice.
    QSignalBlocker b(m_parte);
    m_parte->setCurrentIndex(m_parte->findData(tipo));
}

void ProTexto2::cabecalhoDesactivado()
{
    for (const char *c : {"HeaderProperties", "SwitchBetweenHeaderAndFooter", "GoToFirstPage", "GoToDefault"})
        botao(QString::fromUtf8(c))->setEnabled(false);
    QSignalBlocker b(m_parte);
    m_parte->setCurrentIndex(0);
}

void ProTexto2::escolherCor(int alvo)
{
    const auto cor = dialogs().escolherCor();
    if (!cor)
        return; // cancelled: nothing changes
    // 0 is the letter colour and 1 the letter background; any other value is the document
    // background.
    if (alvo == 0)
        m_editor->setCorTexto(*cor);
    else if (alvo == 1)
        m_editor->setCorFundoTexto(*cor);
    else
        m_editor->setCorFundo(*cor);
}

void ProTexto2::Toolbar1_ButtonClick(const QString &k)
{
    if (k == QLatin1String("New")) {
        actualizarLegenda(SemNome);
        // A new document has no path, so the next Save asks for a name.
        m_caminho.clear();
        m_editor->novo();
        DirtyFlag = false;
        EnableToolbarButtons();
        botao(QStringLiteral("Save"))->setEnabled(true);
    } else if (k == QLatin1String("Open")) {
        QString nome;
        // An empty name makes FileOpenProc ask for the file.
        FileOpenProc(nome);
        botao(QStringLiteral("Save"))->setEnabled(true);
    } else if (k == QLatin1String("Save")) {
        FileSaveProc();
    } else if (k == QLatin1String("SaveAs")) {
        FileSaveAsProc();
    } else if (k == QLatin1String("Print")) {
        FilePrint();
    } else if (k == QLatin1String("PrintPreview")) {
        FrmPrintPreview::ShowPreview(m_editor, this);
    } else if (k == QLatin1String("Cut")) {
        m_editor->clipboard(1);
    } else if (k == QLatin1String("Copy")) {
        m_editor->clipboard(2);
    } else if (k == QLatin1String("Paste")) {
        m_editor->clipboard(3);
    } else if (k == QLatin1String("Delete")) {
        m_editor->clipboard(4);
    } else if (k == QLatin1String("Undo")) {
        m_editor->undo();
    } else if (k == QLatin1String("Redo")) {
        m_editor->redo();
    } else if (k == QLatin1String("Find")) {
        const auto texto = dialogs().pedirTexto(QStringLiteral("Procurar:"), QStringLiteral("Procurar"));
        // Searches forward from the end of the selection, then once more from the start. The
        // message shows only when both fail; an empty or cancelled search does nothing.
        if (texto && !texto->isEmpty() && m_editor->Find(*texto, m_editor->textCursor().selectionEnd()) < 0 &&
            m_editor->Find(*texto, 0) < 0)
            dialogs().mensagem(QStringLiteral("O texto \"%1\" não foi encontrado.").arg(*texto),
                               QStringLiteral("Procurar"), Icone::Informacao);
    } else if (k == QLatin1String("cor")) {
        escolherCor(0);
    } else if (k == QLatin1String("corfundoletra")) {
        escolherCor(1);
    } else if (k == QLatin1String("corfundo")) {
        escolherCor(2);
    } else if (k == QLatin1String("Fonte")) {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, m_editor->currentFont(), this, QStringLiteral("Tipo de letra"));
        if (ok)
            m_editor->setCurrentFont(f);
    } else if (k == QLatin1String("moldura")) {
        ProTextoDlg dlg(m_editor, this);
        dlg.exec();
    } else if (k == QLatin1String("Imagem")) {
        InsertImage();
    } else if (k == QLatin1String("enviaremails")) {
        // SaveFile also makes this file the document's path and clears DirtyFlag, so a later Save
        // writes here.
        QString nome = programa().ficheiro(QStringLiteral("textos/texto.doc"));
        if (SaveFile(nome))
            if (QWidget *mail = Base::actual() ? Base::actual()->mostrarJanela(QStringLiteral("PubliMail"))
                                               : Janelas::obter(QStringLiteral("PubliMail")))
                if (auto *anexo = mail->findChild<QLineEdit *>(QStringLiteral("Anexo")))
                    anexo->setText(nome);
    } else if (k == QLatin1String("publicadigital")) {
        QString nome = programa().ficheiro(QStringLiteral("textos/texto.rtf"));
        if (SaveFile(nome)) {
            // The flag depends on whether orientacao() is 0, and is joined to the file's native
            // path as a single argument.
            const QString bandeira = m_editor->orientacao() == 0 ? QStringLiteral("7k31w1994V") : QStringLiteral("7k31w1994H");
            const ResultadoArranque r = launcher().iniciar(programa().PastaDados, QStringLiteral("transpor.exe"),
                                                           {bandeira + QDir::toNativeSeparators(nome)});
            if (!r)
                dialogs().mensagem(r.erro, {}, Icone::Exclamacao);
        }
    } else if (k == QLatin1String("alteratexto")) {
        alteraTexto();
    } else if (k == QLatin1String("Paragrafo")) {
        // Margins and spacing of the paragraph, in centimetres as the rulers show.
        const QTextBlockFormat bf = m_editor->textCursor().blockFormat();
        const auto texto = dialogs().pedirTexto(
            QStringLiteral("Avanço à esquerda, à direita e da primeira linha (cm), separados por \";\":"),
            QStringLiteral("Parágrafo"),
            QStringLiteral("%1; %2; %3").arg(bf.leftMargin() / 72 * 2.54, 0, 'f', 2).arg(bf.rightMargin() / 72 * 2.54, 0, 'f', 2)
                .arg(bf.textIndent() / 72 * 2.54, 0, 'f', 2));
        if (texto) {
            // Commas become decimal points before the three values are split on ";".
            const QStringList p = QString(*texto).replace(',', '.').split(';');
            QTextBlockFormat f;
            // Needs exactly three values. If any of them fails to parse, nothing is changed.
            bool ok = p.size() == 3;
            double v[3] = {};
            for (int i = 0; ok && i < 3; ++i)
                v[i] = p[i].trimmed().toDouble(&ok);
            if (ok) {
                f.setLeftMargin(v[0] / 2.54 * 72);
                f.setRightMargin(v[1] / 2.54 * 72);
                f.setTextIndent(v[2] / 2.54 * 72);
                // Merges only the three measures into the block at the cursor, keeping its other
                // settings.
                m_editor->textCursor().mergeBlockFormat(f);
            }
        }
    }
    // "Columns" and the four header buttons do nothing of their own; any other key nothing.
}

void ProTexto2::alteraTexto()
{
    // Dialogs open in the texts folder from now on, whatever folder was used before.
    m_pastaDialogos = programa().ficheiro(QStringLiteral("textos"));
    // The filled document is no longer the template: Save asks for a name.
    m_caminho.clear();
    Documento &doc = m_editor->documento();
    // Fills every part of the document (body and frames). Pictures go in through the document at
    // the same percentage for width and height, and ReplaceVariables itself tells the operator of
    // missing pictures or a failure.
    ReplaceVariables(doc.partes(), [&doc](QTextCursor &c, const QImage &img, int pct) {
        doc.inserirImagem(c, img, pct, pct);
    });
    m_editor->TextFrameSelect(0);
    // The Save button stays off until New or Open turns it on again; the Save key itself still
    // reaches FileSaveProc.
    botao(QStringLiteral("Save"))->setEnabled(false);
}

// ---- Files ----------------------------------------------------------------------------------

bool ProTexto2::comAmpulheta(const std::function<bool(QString *erro)> &operacao)
{
    // The cursor is restored before any message, so the dialog does not show the hourglass. The
    // operation writes its failure text into `erro`.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString erro;
    const bool ok = operacao(&erro);
    QApplication::restoreOverrideCursor();
    if (!ok)
        dialogs().mensagem(erro, {}, Icone::Exclamacao);
    return ok;
}

void ProTexto2::FileOpenProc(QString &nome)
{
    // `nome` is in and out: a given name skips the dialog, and a chosen one is written back to the
    // caller.
    if (nome.isEmpty()) {
        PedidoFicheiro p;
        p.titulo = QStringLiteral("Abrir");
        p.pasta = m_pastaDialogos;
        p.filtro = FiltroAbrir;
        const auto escolhido = dialogs().abrirFicheiro(p);
        if (!escolhido)
            return; // cancelled: nothing changes
        nome = *escolhido;
    }
    // Strips one pair of surrounding quotes, e.g. "\"carta.rtf\"" becomes carta.rtf.
    if (nome.size() >= 2 && nome.startsWith(QLatin1Char('"')) && nome.endsWith(QLatin1Char('"')))
        nome = nome.mid(1, nome.size() - 2);
    OpenFile(nome, GetFileFormat(nome).codigo);
}

bool ProTexto2::OpenFile(const QString &nome, int codigo)
{
    // Only the program's own format uses an offset read from the file; every other format loads
    // from 0.
    const int offset = codigo == FormatoDocumento::Proprio ? GetFileFormat(nome).offset : 0;
    // A file that fails leaves the document shown as it was.
    if (!comAmpulheta([&](QString *erro) { return m_editor->carregar(nome, codigo, offset, false, erro); }))
        return false;
    m_caminho = nome;
    actualizarLegenda(nome.toUpper());
    DirtyFlag = false;
    // Opening also shows the window, so a caller can load a file into a hidden ProTexto2.
    show();
    EnableToolbarButtons();
    actualizarEstado();
    return true;
}

void ProTexto2::FileSaveProc()
{
    QString nome = m_caminho;
    // With no path yet, asks for one; a cancelled dialog saves nothing.
    if (nome.isEmpty())
        nome = GetSaveFileName();
    if (!nome.isEmpty())
        SaveFile(nome);
}

void ProTexto2::FileSaveAsProc()
{
    QString nome = GetSaveFileName();
    if (!nome.isEmpty())
        SaveFile(nome);
}

QString ProTexto2::GetSaveFileName()
{
    PedidoFicheiro p;
    p.titulo = QStringLiteral("Salvar como");
    p.pasta = m_pastaDialogos;
    p.filtro = FiltroGuardar;
    p.extensao = QStringLiteral("docx");
    return dialogs().guardarFicheiro(p).value_or(QString());
}

QString ProTexto2::GetExportFileName()
{
    PedidoFicheiro p;
    p.titulo = QStringLiteral("Exportar");
    p.pasta = m_pastaDialogos;
    p.filtro = FiltroExportar;
    p.extensao = QStringLiteral("pdf");
    return dialogs().guardarFicheiro(p).value_or(QString());
}

bool ProTexto2::SaveFile(QString &nome)
{
    // `nome` is in and out. A file in the program's own format is saved under a name and format
    // from the save dialog, and the caller sees that new name.
    int codigo = GetFileFormat(nome).codigo;
    if (codigo == FormatoDocumento::Proprio) {
        nome = GetSaveFileName();
        if (nome.isEmpty())
            return false;
        codigo = GetFileFormat(nome).codigo;
    }
    // Creates the target folder first, for example the texts folder used by the mail and digital
    // buttons.
    QDir().mkpath(QFileInfo(nome).absolutePath());
    if (!comAmpulheta([&](QString *erro) { return m_editor->gravar(nome, codigo, erro); }))
        return false;
    m_caminho = nome;
    actualizarLegenda(nome.toUpper());
    DirtyFlag = false;
    EnableToolbarButtons();
    return true;
}

void ProTexto2::FileExportProc()
{
    const QString nome = GetExportFileName();
    if (!nome.isEmpty())
        ExportFile(nome);
}

bool ProTexto2::ExportFile(const QString &nome)
{
    // Writes a copy in the format taken from the extension. The path, title and DirtyFlag stay as
    // they were.
    return comAmpulheta([&](QString *erro) { return m_editor->gravar(nome, GetFileFormat(nome).codigo, erro); });
}

void ProTexto2::InsertTextProc()
{
    PedidoFicheiro p;
    p.titulo = QStringLiteral("Inserir Texto");
    p.pasta = m_pastaDialogos;
    p.filtro = FiltroInserir;
    const auto nome = dialogs().abrirFicheiro(p);
    if (!nome)
        return;
    // RTF stays RTF; anything else is read as plain text.
    const int codigo = GetFileFormat(*nome).codigo == FormatoDocumento::Rtf ? FormatoDocumento::Rtf : FormatoDocumento::Texto;
    // Passes true to carregar where OpenFile passes false. Failures are reported by comAmpulheta.
    comAmpulheta([&](QString *erro) { return m_editor->carregar(*nome, codigo, 0, true, erro); });
}

void ProTexto2::InsertImage()
{
    PedidoFicheiro p;
    p.titulo = QStringLiteral("Inserir Imagem");
    p.pasta = m_pastaDialogos;
    p.filtro = QStringLiteral("Imagens (*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.tif;*.tiff)|*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.tif;*.tiff|Todos os ficheiros (*.*)|*.*");
    const auto nome = dialogs().abrirFicheiro(p);
    if (!nome)
        return; // cancelled: nothing inserted, nothing shown
    QString erro;
    // Inserted at 100% width and height.
    if (!m_editor->inserirImagem(*nome, 100, 100, &erro))
        dialogs().mensagem(QStringLiteral("Erro ao inserir a imagem: %1. %2").arg(*nome, erro));
}

// ---- Printing -------------------------------------------------------------------------------

void ProTexto2::FilePrint()
{
    Paginador &paginas = m_editor->paginador();
    // The dialog's page range is 1 to the paginator's current page count.
    const int n = paginas.numeroPaginas();
    PedidoImpressao pedido;
    pedido.titulo = QStringLiteral("Imprimir");
    pedido.actual = impressoraPredefinida();
    pedido.minimo = 1;
    pedido.maximo = n;
    const auto escolha = dialogs().escolherImpressao(pedido);
    if (!escolha) {
        // Every way out of FilePrint restores the original printer: cancel here, bad marks, a
        // printer error, or success.
        RepoeImpressora(definicoes().impressoraOriginal());
        return;
    }
    std::optional<MarcasImpressao> marcas;
    // Marks are read only in print mode 1. Reading them before the page is asked for means a bad
    // setting stops the print before anything is sent.
    if (programa().ModoImpressão == 1) {
        QString erro;
        marcas = ImpressaoDocumento::marcasDasDefinicoes(&erro);
        if (!marcas) {
            // Checked before any job opens; ModoImpressão stays for the next try.
            RepoeImpressora(definicoes().impressoraOriginal());
            dialogs().mensagem(erro, {}, Icone::Exclamacao);
            return;
        }
    }
    // Declared outside the try so a page made by paginaImpressora lives until imprimir returns.
    std::unique_ptr<PrinterPage> propria;
    try {
        PrinterPage *pagina = paginaImpressora(escolha->impressora, propria);
        ImpressaoDocumento::imprimir(*pagina, paginas, escolha->primeira, escolha->ultima, escolha->copias, marcas);
    } catch (const PrinterError &e) {
        RepoeImpressora(definicoes().impressoraOriginal());
        dialogs().mensagem(e.mensagem(), {}, Icone::Exclamacao);
        return;
    }
    // The print mode is reset only after a print that threw no PrinterError.
    programa().ModoImpressão = 0;
    RepoeImpressora(definicoes().impressoraOriginal());
}

void ProTexto2::closeEvent(QCloseEvent *e)
{
    if (DirtyFlag) {
        const QString nome = m_caminho.isEmpty() ? SemNome : QFileInfo(m_caminho).fileName();
        const Resposta r = dialogs().mensagem(
            QStringLiteral("O documento \"%1\" foi alterado.\nDeseja guardar as alterações?").arg(nome),
            QStringLiteral("Processador de Textos"), Icone::Pergunta, Botoes::SimNaoCancelar);
        if (r == Resposta::Cancelar) {
            e->ignore();
            return;
        }
        if (r == Resposta::Sim) {
            FileSaveProc();
            // FileSaveProc leaves DirtyFlag set when the name dialog is cancelled or the write
            // fails.
            if (DirtyFlag) { // not saved (cancelled or failed): the document stays open
                e->ignore();
                return;
            }
        }
    }
    e->accept();
}
