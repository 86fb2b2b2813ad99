/*
 * Runs the picture chooser window and loads the chosen picture into one of three destinations.
 * abrir stores the destination in a file-wide value before the window exists, because the
 * constructor takes its first destination from that value. definirDestino and abrirPasta list a
 * folder's subfolders and pictures and preview the first picture. escolherFicheiro keeps the last
 * file that could be read, and Command1 loads that file. Destination 1 is written as the process
 * photo and its copy; any other destination goes to the settings window's carregarImagem. While
 * the chooser exists, the process window is disabled, and the destructor enables it again.
 */
#include "documents/frmpic.h"

#include "core/base.h"
#include "core/configuracoes.h"
#include "core/controlos.h"
#include "core/interfacesjanelas.h"
#include "core/janelas.h"
#include "core/programa.h"
#include "platform/caminhos.h"
#include "platform/dialogs.h"
#include "platform/fotos.h"
#include "platform/imagens.h"

#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

const QString FrmPic::NomeJanela = QStringLiteral("frmPic");

namespace {

// Shared by every chooser: abrir sets it, and a newly made chooser reads it in its constructor.
int g_destino = 1;

QString pastaDestino(int destino)
{
    // 2 maps to "simbolos", 3 to "imagens", and any other value, 1 included, to "fotosd"; when the
    // folder is not found in the data folder, programa().ficheiro(nome) gives the path instead.
    const QString nome = destino == 2 ? QStringLiteral("simbolos") : destino == 3 ? QStringLiteral("imagens") : QStringLiteral("fotosd");
    return Caminhos::resolverCaminho(nome, programa().PastaDados).value_or(programa().ficheiro(nome));
}

// Numbers of the failures told: a file that holds no picture, one that cannot be written, a
// process without a code.
constexpr int ErroImagemInvalida = 481;
constexpr int ErroEscrita = 75;
constexpr int ErroSemCodigo = 52;

} // namespace

int FrmPic::destinoPedido() { return g_destino; }

FrmPic *FrmPic::abrir(int destino)
{
    g_destino = destino;
    FrmPic *janela = nullptr;
    // With a current Base the window is shown through it; otherwise Janelas must supply one, and
    // if it does not, or supplies a widget that is not a FrmPic, the result is null.
    if (Base *base = Base::actual())
        janela = qobject_cast<FrmPic *>(base->mostrarJanela(NomeJanela));
    else if (!(janela = qobject_cast<FrmPic *>(Janelas::obter(NomeJanela))))
        return nullptr;
    if (janela) {
        // Needed for a window that already existed, which still holds its earlier destination.
        janela->definirDestino(destino);
        janela->show();
    }
    return janela;
}

FrmPic::FrmPic(QWidget *parent) : QWidget(parent), m_destino(g_destino)
{
    setObjectName(NomeJanela);
    setWindowTitle(QStringLiteral("  Abertura de imagens"));
    // Closing deletes the window, so the destructor runs and enables the process window again.
    setAttribute(Qt::WA_DeleteOnClose);
    montar();
    // Held in a QPointer, so if the process window is destroyed first the destructor finds null
    // and skips it.
    m_processo = Janelas::existente(QStringLiteral("ManutFUNE"));
    if (m_processo)
        m_processo->setEnabled(false);
    definirDestino(m_destino);
}

FrmPic::~FrmPic()
{
    if (m_processo)
        m_processo->setEnabled(true);
}

void FrmPic::montar()
{
    setFixedSize(twipsParaPixeis(6780), twipsParaPixeis(6285));
    m_dir1 = new QListWidget(this);
    m_dir1->setObjectName(QStringLiteral("Dir1"));
    m_dir1->setGeometry(rectanguloTwips(105, 105, 2850, 2535));
    connect(m_dir1, &QListWidget::itemActivated, this, [this](QListWidgetItem *i) {
        // Activating ".." gives "folder/..", which cleanPath in abrirPasta turns into the parent
        // folder.
        abrirPasta(QDir(m_pasta).absoluteFilePath(i->text()));
    });
    m_file1 = new QListWidget(this);
    m_file1->setObjectName(QStringLiteral("File1"));
    m_file1->setGeometry(rectanguloTwips(3090, 105, 3585, 4965));
    connect(m_file1, &QListWidget::currentRowChanged, this, &FrmPic::escolherFicheiro);
    m_image1 = new QLabel(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setFrameShape(QFrame::Box);
    m_image1->setScaledContents(true);
    m_image1->setGeometry(rectanguloTwips(120, 2760, 2850, 2325));
    m_label1 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setFrameShape(QFrame::Box);
    m_label1->setGeometry(rectanguloTwips(105, 5250, 6585, 255));
    auto *linha = new QFrame(this);
    linha->setFrameShape(QFrame::HLine);
    linha->setGeometry(rectanguloTwips(105, 5640, 6585, 60));
    auto *carregar = new QPushButton(QStringLiteral("Carregar"), this);
    carregar->setObjectName(QStringLiteral("Command1"));
    carregar->setGeometry(rectanguloTwips(4140, 5820, 1395, 405));
    connect(carregar, &QPushButton::clicked, this, [this] { Command1(); });
    auto *cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("Command2"));
    cancelar->setGeometry(rectanguloTwips(5670, 5820, 1035, 405));
    connect(cancelar, &QPushButton::clicked, this, &FrmPic::Command2);
}

bool FrmPic::event(QEvent *e)
{
    // Coming back to the chooser returns it to its destination's folder and first file.
    if (e->type() == QEvent::WindowActivate)
        definirDestino(m_destino);
    return QWidget::event(e);
}

void FrmPic::definirDestino(int destino)
{
    m_destino = destino;
    abrirPasta(pastaDestino(destino));
}

void FrmPic::abrirPasta(const QString &pasta)
{
    m_pasta = QDir::cleanPath(pasta);
    const QDir dir(m_pasta); // a missing folder shows empty
    m_dir1->clear();
    m_dir1->addItem(QStringLiteral(".."));
    // ".." always comes first, then the subfolders sorted by name without regard to case.
    m_dir1->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    // Stops clear, addItems and setCurrentRow from emitting currentRowChanged; the first file is
    // therefore previewed by the explicit call below.
    const QSignalBlocker bloqueio(m_file1);
    m_file1->clear();
    m_file1->addItems(dir.entryList({QStringLiteral("*.bmp"), QStringLiteral("*.jpg"), QStringLiteral("*.gif")},
                                    QDir::Files, QDir::Name | QDir::IgnoreCase));
    if (m_file1->count() > 0) {
        m_file1->setCurrentRow(0);
        escolherFicheiro(0);
    } else {
        // An empty folder clears the preview but keeps m_escolhido, so Carregar still loads the
        // file chosen earlier.
        m_image1->clear();
    }
}

void FrmPic::escolherFicheiro(int linha)
{
    // Ignores -1, which the list reports when it has no current row.
    if (linha < 0 || linha >= m_file1->count())
        return;
    const QString ficheiro = QDir(m_pasta).absoluteFilePath(m_file1->item(linha)->text());
    const QImage img = lerImagem(ficheiro);
    if (img.isNull()) {
        // The label also keeps the earlier file's path.
        m_image1->clear(); // the last readable file stays the one loaded
        return;
    }
    m_image1->setPixmap(QPixmap::fromImage(img));
    m_escolhido = ficheiro;
    m_label1->setText(QDir::toNativeSeparators(ficheiro));
}

bool FrmPic::carregarFotoProcesso(const QImage &imagem, QString *erro)
{
    JanelaProcesso *processo = InterfacesJanelas::processo();
    const QString codigo = processo ? processo->codigo() : QString();
    const auto foto = Fotos::caminhoFoto(TipoFoto::Defunto, codigo, programa().PastaDados);
    const auto copia = Fotos::caminhoFoto(TipoFoto::DefuntoSeg, codigo, programa().PastaDados);
    // If either path cannot be formed from the code, nothing is written and error 52 is reported.
    if (!foto || !copia) {
        *erro = QString::number(ErroSemCodigo) + QStringLiteral("\nO processo não tem código: escreva-o antes de carregar a foto.");
        return false;
    }
    QString razao;
    // The copy is written before the photo, both as BMP; the process window is given the photo
    // only after both writes succeed.
    if (!gravarImagens(imagem, {{*copia, FormatoImagem::Bmp}, {*foto, FormatoImagem::Bmp}}, &razao)) {
        *erro = QString::number(ErroEscrita) + QLatin1Char('\n') + razao;
        return false;
    }
    processo->definirFoto(*foto);
    return true;
}

bool FrmPic::Command1()
{
    QString erro;
    // With nothing chosen the image is null, which reports error 481 without a reason.
    const QImage imagem = m_escolhido.isEmpty() ? QImage() : lerImagem(m_escolhido, &erro);
    bool carregada = false;
    if (imagem.isNull()) {
        // The message reads "481", followed by a new line and the reader's reason when there is
        // one.
        erro = QString::number(ErroImagemInvalida) + (erro.isEmpty() ? QString() : QLatin1Char('\n') + erro);
    } else if (m_destino == 1) {
        carregada = carregarFotoProcesso(imagem, &erro);
    } else {
        // The settings window must already be open; if it is not, the load fails with 481 and no
        // reason.
        auto *config = qobject_cast<Configuracoes *>(Janelas::existente(QStringLiteral("Configurações")));
        QString razao;
        carregada = config && config->carregarImagem(m_destino, m_escolhido, &razao);
        if (!carregada)
            erro = QString::number(ErroImagemInvalida) + (razao.isEmpty() ? QString() : QLatin1Char('\n') + razao);
    }
    if (!carregada) {
        dialogs().mensagem(QStringLiteral("Erro ao ler a imagem Código: ") + erro);
        return false;
    }
    // The chooser closes only on success; after a failure it stays open for another choice.
    fechar();
    return true;
}

void FrmPic::Command2()
{
    fechar();
}

void FrmPic::fechar()
{
    Janelas::fechar(this);
}
