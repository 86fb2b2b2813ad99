/*
 * Builds the frameless frame picker that sits over the process window. The photo, stretched to the
 * standard size, fills the photo layer, and a clicked thumbnail loads the matching frame image
 * into the layer drawn above it. Gravar writes the photo with the frame painted over it to the
 * photo file and hands the path to the process window. Remover instead restores the ".seg" copy.
 * While the picker is open, both the main window and the process window are disabled, and closing
 * or destruction enables them again.
 */
#include "documents/bordo.h"

#include "core/base.h"
#include "core/controlos.h"
#include "core/interfacesjanelas.h"
#include "core/programa.h"
#include "platform/caminhos.h"
#include "platform/dialogs.h"
#include "platform/fotos.h"
#include "platform/imagens.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// The photo layer: a square at 270, 330 twips; the frames are 270 x 270 pixels from the corner.
const QRect LugarFoto = rectanguloTwips(270, 330, 3500, 3500);
constexpr int LadoMoldura = 270;

} // namespace

QString Bordo::ficheiroMoldura(int numero)
{
    // Numbers take two digits, so 3 gives "molduras/moldura03.png"; it is searched for under the
    // data folder, with the program's own path for that name as the fallback.
    const QString nome = QStringLiteral("molduras/moldura%1.png").arg(numero, 2, 10, QLatin1Char('0'));
    return Caminhos::encontrarFicheiro(programa().PastaDados, nome).value_or(programa().ficheiro(nome));
}

bool Bordo::abrir(JanelaProcesso *processo, QWidget *janelaProcesso, const QString &caminhoFoto)
{
    auto *b = new Bordo(processo, janelaProcesso, caminhoFoto);
    if (!b->fotoLida()) {
        delete b;
        return false;
    }
    if (janelaProcesso) {
        const QPoint canto = janelaProcesso->mapToGlobal(QPoint(0, 0));
        // Placed relative to the process window's top-left corner on screen, 45 twips across and
        // 435 down.
        b->move(canto + QPoint(twipsParaPixeis(45), twipsParaPixeis(435)));
    }
    b->show();
    b->activateWindow();
    return true;
}

Bordo::Bordo(JanelaProcesso *processo, QWidget *janelaProcesso, const QString &caminhoFoto)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::Tool),
      m_processo(processo),
      m_janelaProcesso(janelaProcesso),
      m_caminho(caminhoFoto)
{
    setObjectName(QStringLiteral("Bordo"));
    setAttribute(Qt::WA_DeleteOnClose);
    if (janelaProcesso)
        connect(janelaProcesso, &QObject::destroyed, this, [this] { m_processo = nullptr; });
    montar();
    // The photo at the standard size, stretched as the fitting tool leaves it, in memory only.
    ErroImagem erro;
    m_foto = LoadPictureScaled(m_caminho, TamanhoFotoProcesso, Qt::white, false, &erro);
    if (m_foto.isNull()) {
        dialogs().mensagem(QStringLiteral("Não foi possível ler a fotografia '%1'.").arg(QDir::toNativeSeparators(m_caminho)),
                           QStringLiteral("Bordo"), Icone::Exclamacao);
        return;
    }
    m_image2->setPixmap(QPixmap::fromImage(m_foto));
    // Done only after a successful read, matching the destructor's fotoLida() test.
    habilitar(false);
}

Bordo::~Bordo()
{
    if (fotoLida())
        habilitar(true);
}

void Bordo::habilitar(bool sim)
{
    if (Base *base = Base::actual())
        base->setEnabled(sim);
    if (m_janelaProcesso)
        m_janelaProcesso->setEnabled(sim);
}

void Bordo::montar()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFixedSize(twipsParaPixeis(11385), twipsParaPixeis(7980));

    m_image2 = new QLabel(this);
    m_image2->setObjectName(QStringLiteral("Image2"));
    m_image2->setGeometry(LugarFoto);
    m_image2->setScaledContents(true);
    m_image3 = new QLabel(this);
    m_image3->setObjectName(QStringLiteral("Image3"));
    // The frame layer covers the top-left 270 x 270 pixels; it is raised at the end of montar to
    // sit above the photo label, and clicks pass through it.
    m_image3->setGeometry(0, 0, LadoMoldura, LadoMoldura);
    m_image3->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *painel = new QGroupBox(QStringLiteral("Escolha a Moldura"), this);
    painel->setObjectName(QStringLiteral("SSPanel1"));
    painel->setGeometry(rectanguloTwips(45, 4200, 11280, 3735));
    static const int esquerdas[2][8] = {{120, 1500, 2880, 4260, 5640, 7020, 8430, 9810},
                                        {120, 1500, 2880, 4260, 5640, 7050, 8430, 9810}};
    // Thumbnails 1 to 8 form the top row at 570 twips and 9 to 16 the bottom row at 2130; for
    // example, 11 is row 1, column 2, at left 2880.
    for (int i = 1; i <= 16; ++i) {
        QLabel *t = CriaFoto(painel, QStringLiteral("Bordo1(%1)").arg(i));
        const int linha = (i - 1) / 8;
        t->setGeometry(rectanguloTwips(esquerdas[linha][(i - 1) % 8], linha ? 2130 : 570, 1305, 1500));
        t->setPixmap(QPixmap(ficheiroMoldura(i)));
        t->installEventFilter(this);
    }

    auto botao = [this](const QString &nome, const QString &legenda, QRect lugar, void (Bordo::*f)()) {
        auto *b = new QPushButton(legenda, this);
        b->setObjectName(nome);
        b->setGeometry(lugar);
        connect(b, &QPushButton::clicked, this, f);
        return b;
    };
    botao(QStringLiteral("Remover"), QStringLiteral("&Remover o Bordo"), rectanguloTwips(4260, 1680, 2295, 1455), &Bordo::Remover);
    auto *gravar = new QPushButton(QStringLiteral("&Gravar as Alterações da Foto"), this);
    gravar->setObjectName(QStringLiteral("Gravar"));
    gravar->setGeometry(rectanguloTwips(6690, 1680, 2295, 1455));
    connect(gravar, &QPushButton::clicked, this, [this] { Gravar(); });
    // The long caption fits its button in a smaller letter.
    QFont letra = gravar->font();
    // Shrinks the letter half a point at a time until the caption fits with 12 pixels to spare,
    // stopping at 6 points.
    while (letra.pointSizeF() > 6 && QFontMetrics(letra).horizontalAdvance(gravar->text()) > gravar->width() - 12)
        letra.setPointSizeF(letra.pointSizeF() - 0.5);
    gravar->setFont(letra);
    botao(QStringLiteral("Sair"), QStringLiteral("&Sair"), rectanguloTwips(9120, 1680, 1905, 1455), &Bordo::Sair);
    m_image3->raise();
}

bool Bordo::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        const QString nome = o->objectName();
        if (nome.startsWith(QLatin1String("Bordo1("))) {
            // Takes the number between "Bordo1(" and ")": "Bordo1(12)" has 10 characters, so
            // mid(7, 2) gives "12".
            escolherMoldura(nome.mid(7, nome.size() - 8).toInt());
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void Bordo::escolherMoldura(int numero)
{
    // From now on Gravar writes the composition; an unreadable frame file still sets this, so the
    // photo is written without a frame.
    m_capturar = true;
    m_moldura = lerImagem(ficheiroMoldura(numero));
    m_image3->setPixmap(m_moldura.isNull() ? QPixmap() : QPixmap::fromImage(m_moldura));
}

QImage Bordo::composicao() const
{
    // The output is only the 270 x 270 frame square: white first, then the photo scaled into
    // LugarFoto, then the frame over it.
    QImage img(LadoMoldura, LadoMoldura, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(LugarFoto, m_foto);
    if (!m_moldura.isNull())
        p.drawImage(QRect(0, 0, LadoMoldura, LadoMoldura), m_moldura);
    return img;
}

void Bordo::Remover()
{
    m_capturar = false;
    m_moldura = QImage();
    m_image3->setPixmap(QPixmap());
    const QFileInfo foto(m_caminho);
    // The frameless copy is the photo's file name with ".seg" added, in the same folder, as the
    // fitting tool's "&Gravar Segurança" writes it.
    const auto copia = Caminhos::encontrarFicheiro(foto.absolutePath(), foto.fileName() + QStringLiteral(".seg"));
    const QImage semMoldura = copia ? lerImagem(*copia) : QImage();
    if (semMoldura.isNull()) {
        dialogs().mensagem(QStringLiteral("Não é possivel efectuar a remoção do bordo.\nRegisto efectuado por uma versão anterior."),
                           QStringLiteral("Imagem não encontrada"), Icone::Informacao);
        return;
    }
    m_foto = semMoldura;
    m_image2->setPixmap(QPixmap::fromImage(m_foto));
    QString erro;
    // Written over the photo file at once; with m_capturar cleared, a later Gravar only passes the
    // path to the process window.
    if (!gravarImagem(m_foto, {m_caminho, FormatoImagem::Bmp}, &erro))
        dialogs().mensagem(erro, QStringLiteral("Imagem não gravada"), Icone::Exclamacao);
}

bool Bordo::Gravar()
{
    bool gravada = true;
    QString erro;
    // With no frame chosen since opening or since Remover, the file is left as it is and only the
    // process window is given the path.
    if (m_capturar)
        gravada = gravarImagem(composicao(), {m_caminho, FormatoImagem::Bmp}, &erro);
    if (gravada && m_processo && !m_processo->definirFoto(m_caminho, &erro))
        gravada = false;
    if (!gravada)
        dialogs().mensagem(QStringLiteral("Erro-Grava-Código: 75\nA foto não foi gravada: %1").arg(erro));
    // Closes whether or not the save worked, after any message.
    close();
    return gravada;
}

void Bordo::Sair()
{
    close();
}

void Bordo::closeEvent(QCloseEvent *e)
{
    // Runs even when the photo was never read; for a read photo the destructor repeats the call
    // without further effect.
    habilitar(true);
    QWidget::closeEvent(e);
}
