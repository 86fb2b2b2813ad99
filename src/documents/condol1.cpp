/*
 * Builds the condolence-sheet window and drives it. montar lays out every widget at fixed twip
 * coordinates converted to pixels. carregar then picks the first model, shows the photo of the
 * open process, and loads and fills the text named in condol.ini. Choosing a model swaps the
 * on-screen band, Procurar loads and fills another text, and Gravar2 stores the shown path.
 * Imprimir gathers the widgets' state into a Condolencias::Folhas and hands it to
 * Condolencias::imprimir. Loading and the target page go through two process-wide hooks, which
 * fall back to the Qt reader and the default printer when unset.
 */
#include "documents/condol1.h"

#include "core/interfacesjanelas.h"
#include "core/programa.h"
#include "documents/condolencias.h"
#include "documents/preenchimento.h"
#include "platform/caminhos.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/fotos.h"
#include "platform/printerpage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStringDecoder>
#include <QTextEdit>

const QString Condol1::Legenda = QStringLiteral("Folha de Condolências");

namespace {

// Coordinates below are twips: 1440 per inch over 96 pixels per inch gives 15, so 9795 twips
// become 653 pixels.
constexpr int TwipsPorPixel = 15;

// One hook shared by every Condol1 window, empty until setCarregador fills it; OpenFile tests it
// on each load, so a reader set later applies to the next load.
Condol1::Carregador &carregador()
{
    static Condol1::Carregador c;
    return c;
}

// Same pattern as carregador: empty by default, and read by Imprimir each time it prints.
Condol1::Impressora &impressora()
{
    static Condol1::Impressora i;
    return i;
}

// Default reader: loads the whole file, refuses RTF, decodes the bytes and picks HTML or plain
// text by suffix. erro is written through without a null check, so callers must pass a real
// pointer; doc is only touched on success.
bool carregarComQt(QTextDocument &doc, const QString &ficheiro, QString *erro)
{
    QFile f(ficheiro);
    if (!f.open(QIODevice::ReadOnly)) {
        *erro = QStringLiteral("Não foi possível abrir o ficheiro '%1'.").arg(ficheiro);
        return false;
    }
    const QByteArray dados = f.readAll();
    const QString sufixo = QFileInfo(ficheiro).suffix().toLower();
    // RTF is recognised by the leading bytes, not the suffix: a .rtf file holding plain text loads
    // as text, while RTF content under any name is refused.
    if (dados.startsWith("{\\rtf")) {
        *erro = QStringLiteral("Não foi possível ler o ficheiro '%1': formato RTF.").arg(ficheiro);
        return false;
    }
    // Texts written on Windows are Windows-1252 unless they are valid UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8.decode(dados);
    // The check runs after decoding the whole buffer, so one invalid UTF-8 sequence anywhere makes
    // the entire file read as Windows-1252.
    if (utf8.hasError())
        texto = Cp1252::descodifica(dados);
    // The suffix was lowered, so page.HTM also loads as HTML; .txt, .rtf and files without a
    // suffix load as plain text.
    if (sufixo == QLatin1String("htm") || sufixo == QLatin1String("html"))
        doc.setHtml(texto);
    else
        doc.setPlainText(texto);
    return true;
}

// Each value is divided separately with integer truncation, e.g. emPixeis(150, 210, 780, 255)
// gives the rectangle at 10,14 of size 52 x 17.
QRect emPixeis(int x, int y, int l, int a)
{
    return QRect(x / TwipsPorPixel, y / TwipsPorPixel, l / TwipsPorPixel, a / TwipsPorPixel);
}

// Looks for the file in the data folder first; when it is not found there, the program's own path
// for the name is used, whether or not that file exists.
QString ficheiroDados(const QString &nome)
{
    return Caminhos::encontrarFicheiro(programa().PastaDados, nome).value_or(programa().ficheiro(nome));
}

} // namespace

// Replaces the shared hook; an empty function makes OpenFile use carregarComQt again.
void Condol1::setCarregador(Carregador c) { carregador() = std::move(c); }
// An empty function, or one returning nullptr, makes Imprimir create its own page on the default
// printer.
void Condol1::setImpressora(Impressora i) { impressora() = std::move(i); }

Condol1::Condol1(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Condol1"));
    setWindowTitle(Legenda);
    // montar must come first, because carregar writes into the widgets it creates.
    montar();
    carregar();
}

Condol1::~Condol1() = default;

// The pointer changes each time OpenFile succeeds, and the old document may be deleted then, so
// callers should not keep it across loads.
QTextDocument *Condol1::texto() const { return m_texto->document(); }

void Condol1::montar()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // 9795 x 6975 twips: a fixed window of 653 x 465 pixels.
    setFixedSize(9795 / TwipsPorPixel, 6975 / TwipsPorPixel);

    auto etiqueta = [](QWidget *pai, const QString &nome, const QString &texto, QRect r) {
        auto *l = new QLabel(texto, pai);
        l->setObjectName(nome);
        l->setGeometry(r);
        return l;
    };
    auto botao = [this](QWidget *pai, const QString &nome, const QString &texto, QRect r, void (Condol1::*f)()) {
        auto *b = new QPushButton(texto, pai);
        b->setObjectName(nome);
        b->setGeometry(r);
        // Each button calls a Condol1 member that takes no arguments; clicked's checked flag is
        // dropped.
        connect(b, &QPushButton::clicked, this, f);
        return b;
    };

    etiqueta(this, QStringLiteral("Label1(3)"), QStringLiteral("Modelo:"), emPixeis(150, 210, 780, 255));
    m_modelo = new QComboBox(this);
    m_modelo->setObjectName(QStringLiteral("Modelo"));
    m_modelo->setGeometry(emPixeis(930, 120, 8775, 360));
    QFont negrito = m_modelo->font();
    negrito.setBold(true);
    m_modelo->setFont(negrito);
    for (const ModeloCondolencias &m : Condolencias::modelos())
        m_modelo->addItem(m.legenda);

    m_image1 = new QLabel(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setGeometry(emPixeis(150, 600, 9525, 4395));
    m_image1->setScaledContents(true);
    // Image2 and the text box are children of Image1, so their twip positions are made relative to
    // it by subtracting Image1's origin 150,600; Image2 starts at 540,510 twips, that is 36,34
    // pixels inside the band.
    m_image2 = new QLabel(m_image1);
    m_image2->setObjectName(QStringLiteral("Image2"));
    m_image2->setGeometry(emPixeis(690 - 150, 1110 - 600, 1875, 2025));
    m_image2->setScaledContents(true);
    m_texto = new QTextEdit(m_image1);
    m_texto->setObjectName(QStringLiteral("TXTextControl2"));
    m_texto->setGeometry(emPixeis(3150 - 150, 1080 - 600, 6045, 2145));
    m_texto->setFrameShape(QFrame::NoFrame);
    // With no frame and a transparent background, the band picture under the text box shows
    // through the text.
    m_texto->viewport()->setAutoFillBackground(false);
    m_texto->setStyleSheet(QStringLiteral("background: transparent"));

    etiqueta(this, QStringLiteral("Label1(0)"), QStringLiteral("Nome do texto de Condolências"),
             emPixeis(180, 5220, 8055, 255));
    // carregar replaces this initial text with the line read from condol.ini, which may be an
    // empty string.
    m_nomeTexto = etiqueta(this, QStringLiteral("NomeTexto"),
                           QStringLiteral("c:\\kalmero\\textosoriginais\\condolências1.rtf"),
                           emPixeis(150, 5460, 8205, 345));
    m_nomeTexto->setFrameShape(QFrame::Box);
    botao(this, QStringLiteral("Procurar"), QStringLiteral("&Procurar"), emPixeis(8460, 5190, 1215, 645),
          &Condol1::Procurar);

    // The panels' captions in a slightly smaller face, so they fit the design's places.
    auto *painel1 = new QFrame(this);
    painel1->setObjectName(QStringLiteral("SSPanel1"));
    painel1->setFrameShape(QFrame::Panel);
    painel1->setFrameShadow(QFrame::Raised);
    painel1->setGeometry(emPixeis(150, 6030, 6525, 855));
    QFont pequena = painel1->font();
    pequena.setPointSizeF(pequena.pointSizeF() * 0.85);
    painel1->setFont(pequena);
    etiqueta(painel1, QStringLiteral("Label1(1)"), QStringLiteral("Nº de cópias"), emPixeis(60, 60, 1230, 255));
    m_ncopias = new QLineEdit(QStringLiteral("1"), painel1);
    m_ncopias->setObjectName(QStringLiteral("Ncópias"));
    m_ncopias->setAlignment(Qt::AlignCenter);
    m_ncopias->setGeometry(emPixeis(390, 360, 495, 285));
    etiqueta(painel1, QStringLiteral("Label1(2)"), QStringLiteral("Nº linhas p/página"), emPixeis(1290, 60, 1790, 255));
    m_nlinhas = new QComboBox(painel1);
    m_nlinhas->setObjectName(QStringLiteral("Nlinhas"));
    m_nlinhas->setEditable(true);
    // The list is editable, so any text may be typed. Condolencias::passoLinhas turns 11 and 15
    // into their own spacing and gives every other value, 22 included, the 500-twip spacing.
    m_nlinhas->addItems({QStringLiteral("22"), QStringLiteral("15"), QStringLiteral("11")});
    m_nlinhas->setGeometry(emPixeis(1590, 330, 915, 315));
    m_impPag = new QCheckBox(QStringLiteral("Imprimir páginação"), painel1);
    m_impPag->setObjectName(QStringLiteral("ImpPág"));
    m_impPag->setGeometry(emPixeis(3090, 90, 1880, 345));
    m_nomeF = new QCheckBox(QStringLiteral("Nome Funerária"), painel1);
    m_nomeF->setObjectName(QStringLiteral("NomeF"));
    m_nomeF->setGeometry(emPixeis(3090, 450, 1880, 315));
    botao(painel1, QStringLiteral("Imprimir"), QStringLiteral("&Imprimir"), emPixeis(4980, 90, 1335, 615),
          &Condol1::Imprimir);

    auto *painel2 = new QFrame(this);
    painel2->setObjectName(QStringLiteral("SSPanel2"));
    painel2->setFrameShape(QFrame::Panel);
    painel2->setFrameShadow(QFrame::Raised);
    painel2->setGeometry(emPixeis(6720, 6030, 2955, 855));
    botao(painel2, QStringLiteral("Gravar2"), QStringLiteral("&Gravar"), emPixeis(180, 90, 1335, 615), &Condol1::Gravar2)
        ->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    botao(painel2, QStringLiteral("Sair"), QStringLiteral("&Sair"), emPixeis(1590, 90, 1185, 615), &Condol1::Sair)
        ->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    // activated fires only on a user's choice, not on setCurrentIndex, so carregar calls
    // escolherModelo itself.
    connect(m_modelo, &QComboBox::activated, this, &Condol1::escolherModelo);
}

void Condol1::carregar()
{
    // The label must hold the saved path before the empty-path test below reads it back.
    m_nomeTexto->setText(Condolencias::lerIni(programa().PastaDados));
    m_modelo->setCurrentIndex(0);
    escolherModelo(0);
    // The photo of the process on screen; without one the box stays empty.
    if (JanelaProcesso *p = InterfacesJanelas::processo())
        if (auto f = Fotos::encontrarFoto(TipoFoto::Defunto, p->codigo(), programa().PastaDados)) {
            m_foto = lerImagem(*f);
            m_image2->setPixmap(QPixmap::fromImage(m_foto));
        }
    // With no saved path, the text box stays empty and nothing is filled.
    if (m_nomeTexto->text().trimmed().isEmpty())
        return;
    // Filling runs only on a document that loaded; after a failed load the box keeps its earlier
    // content and the message has already been shown.
    if (OpenFile(m_nomeTexto->text()))
        preencher();
}

void Condol1::escolherModelo(int posicao)
{
    // Indexes outside the model list, such as -1, are ignored and the band stays as it was.
    if (posicao < 0 || posicao >= Condolencias::modelos().size())
        return;
    m_image1->setPixmap(QPixmap::fromImage(lerImagem(ficheiroDados(Condolencias::modelos()[posicao].ecra))));
}

bool Condol1::OpenFile(const QString &ficheiro)
{
    // A path the data folder can resolve is used in its resolved form; otherwise the text is tried
    // as given.
    const QString caminho = Caminhos::resolverCaminho(ficheiro, programa().PastaDados).value_or(ficheiro);
    QTextDocument lido;
    QString erro;
    const Carregador &c = carregador();
    // A set hook replaces the default reader entirely, including its RTF check.
    if (!(c ? c(lido, caminho, &erro) : carregarComQt(lido, caminho, &erro))) {
        dialogs().mensagem(erro);
        return false; // the box keeps what it held
    }
    // The text box drops the document it made itself; one loaded earlier goes here.
    QPointer<QTextDocument> antes = m_texto->document();
    // The local document dies on return, so the box gets a clone owned by m_texto.
    m_texto->setDocument(lido.clone(m_texto));
    if (antes && antes->parent() == m_texto)
        delete antes;
    return true;
}

void Condol1::preencher()
{
    // Works on whatever document the box currently shows, so it must follow a successful OpenFile.
    ReplaceVariables({m_texto->document()}, Preenchimento::inserirImagemSimples);
}

// The label changes only after the chosen file loads, so a failed load leaves both the box and the
// saved path as they were. On success the label holds the form returned by caminhoParaGuardar,
// which Gravar2 writes later.
void Condol1::Procurar()
{
    PedidoFicheiro pedido;
    pedido.titulo = QStringLiteral("Abrir");
    pedido.filtro = QStringLiteral("Textos de condolências (*.rtf *.RTF);;Todos (*)");
    const std::optional<QString> escolhido = dialogs().abrirFicheiro(pedido);
    if (!escolhido || escolhido->isEmpty())
        return; // cancelled: nothing changes
    if (!OpenFile(*escolhido))
        return;
    m_nomeTexto->setText(Caminhos::caminhoParaGuardar(*escolhido, programa().PastaDados));
    preencher();
}

void Condol1::Gravar2()
{
    // Saves the label's path whether or not that text loaded; a failure shows the ini file's name
    // and the reason.
    QString erro;
    if (!Condolencias::gravarIni(programa().PastaDados, m_nomeTexto->text(), &erro))
        dialogs().mensagem(QStringLiteral("Não foi possível gravar o ficheiro %1: %2")
                               .arg(Condolencias::FicheiroIni, erro));
}

// Collects the window's state into a Folhas and prints it. A bad copy count, a missing band or a
// printer error each ends in a numbered message instead of a print.
void Condol1::Imprimir()
{
    const QString erroImpressao = QStringLiteral("Erro impressão de Condolências nº: %1");
    const std::optional<int> copias = Condolencias::numeroCopias(m_ncopias->text());
    if (!copias) {
        dialogs().mensagem(erroImpressao.arg(13)); // not a whole number of sheets
        return;
    }
    Condolencias::Folhas f;
    // currentIndex is -1 when nothing is selected; max turns that into the first model.
    f.banda = lerImagem(ficheiroDados(Condolencias::modelos()[std::max(0, m_modelo->currentIndex())].impresso));
    if (f.banda.isNull()) {
        dialogs().mensagem(erroImpressao.arg(53));
        return;
    }
    // m_foto stays null when carregar found no photo.
    f.foto = m_foto;
    // A borrowed pointer: it stays valid because imprimir runs to the end before this method
    // returns.
    f.texto = m_texto->document();
    f.nomeFuneraria = programa().NomeFunerária;
    f.imprimirNome = m_nomeF->isChecked();
    f.imprimirPaginacao = m_impPag->isChecked();
    f.copias = *copias;
    // The typed text, not the number, goes to the page counter, so typing 3 prints Página 1 de 3
    // up to Página 3 de 3.
    f.copiasTexto = m_ncopias->text();
    f.linhas = m_nlinhas->currentText();
    try {
        const Impressora &i = impressora();
        PrinterPage *p = i ? i() : nullptr;
        // A page made here is owned by the unique_ptr and freed at the end of the try block, also
        // when imprimir throws; a page from the hook is not deleted.
        std::unique_ptr<PrinterPage> propria;
        if (!p) {
            propria = criarPrinterPage(impressoraPredefinida(), programa().PastaDados);
            p = propria.get();
        }
        Condolencias::imprimir(*p, f);
    } catch (const PrinterError &e) {
        dialogs().mensagem(erroImpressao.arg(e.numero()));
    }
}

void Condol1::Sair() { close(); }
