/*
 * Shows the fitting and cropping tool as a maximised subwindow of the main window's MDI area. The
 * photo is loaded once into m_fonte, and m_resultado holds what the result box shows. Mouse events
 * on the source label go through the event filter to premir, mover and soltar. These track a
 * dotted rectangle and, on release, paint that part of m_fonte into a standard-size image, write
 * it over the photo file and pass the path to the process window. Ajustar resizes from the file
 * instead, and the process window stays disabled from a successful load until close or
 * destruction.
 */
#include "documents/autoajuste.h"

#include "core/base.h"
#include "core/controlos.h"
#include "core/janelas.h"
#include "core/interfacesjanelas.h"
#include "core/programa.h"
#include "platform/dialogs.h"
#include "platform/fotos.h"
#include "platform/imagens.h"
#include "platform/launcher.h"

#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

const QString AutoAjuste::Legenda = QStringLiteral("Redimensionador e recorte da Foto (auto-Ajuste)");

namespace {

// The result box's own background, where a crop smaller than the box leaves it bare.
QColor fundoResultado()
{
    return QColor(240, 240, 240);
}

} // namespace

bool AutoAjuste::abrir(JanelaProcesso *processo, QWidget *janelaProcesso, const QString &caminhoFoto)
{
    auto *a = new AutoAjuste(processo, janelaProcesso, caminhoFoto);
    // A tool whose photo failed to load has already shown its message and never disabled the
    // process window, so it is deleted without being shown.
    if (!a->fotoLida()) {
        delete a;
        return false;
    }
    if (Base *base = Base::actual()) {
        QMdiSubWindow *s = base->areaJanelas()->addSubWindow(a);
        s->setWindowFlags(s->windowFlags() & ~Qt::WindowMinimizeButtonHint);
        s->showMaximized();
    } else {
        a->showMaximized();
    }
    return true;
}

AutoAjuste::AutoAjuste(JanelaProcesso *processo, QWidget *janelaProcesso, const QString &caminhoFoto, QWidget *parent)
    : QWidget(parent), m_processo(processo), m_janelaProcesso(janelaProcesso), m_caminho(caminhoFoto)
{
    setObjectName(QStringLiteral("AutoAjuste"));
    setWindowTitle(Legenda);
    setAttribute(Qt::WA_DeleteOnClose);
    if (janelaProcesso)
        connect(janelaProcesso, &QObject::destroyed, this, [this] { m_processo = nullptr; });
    montar();
    QString erro;
    // On failure erro holds the message shown and the tool stays inert: fotoLida() is false, the
    // event filter lets mouse events pass and the process window is not disabled.
    m_fonte = lerImagem(m_caminho, &erro);
    if (m_fonte.isNull()) {
        dialogs().mensagem(erro, Legenda, Icone::Exclamacao);
        return;
    }
    m_picture1->setPixmap(QPixmap::fromImage(m_fonte));
    // The source label takes the photo's own size, so mouse positions in it are photo pixels,
    // which soltar uses unchanged as the crop rectangle.
    m_picture1->resize(m_fonte.size());
    m_resultado = m_fonte;
    mostrarResultado();
    // Disabled only after a successful load; closeEvent and the destructor enable it again under
    // the same fotoLida() test.
    if (m_janelaProcesso)
        m_janelaProcesso->setEnabled(false);
}

AutoAjuste::~AutoAjuste()
{
    // Covers deletion without a close event; after closeEvent has already enabled the window, this
    // second call has no further effect.
    if (m_janelaProcesso && fotoLida())
        m_janelaProcesso->setEnabled(true);
}

void AutoAjuste::montar()
{
    resize(twipsParaPixeis(10200), twipsParaPixeis(4500));
    auto etiqueta = [this](const QString &nome, const QString &texto, QRect lugar) {
        auto *l = new QLabel(texto, this);
        l->setObjectName(nome);
        l->setGeometry(lugar);
    };
    etiqueta(QStringLiteral("Label1(0)"), QStringLiteral("Foto ajustada e recortada"), rectanguloTwips(180, 240, 2835, 255));
    etiqueta(QStringLiteral("Label1(1)"), QStringLiteral("Pressione o botão do Rato para recortar a foto"),
             rectanguloTwips(6570, 240, 3555, 255));

    // The result box: 229 x 249 pixels inside its border, the picture drawn from its top-left.
    m_picture2 = new QLabel(this);
    m_picture2->setObjectName(QStringLiteral("Picture2"));
    m_picture2->setFrameShape(QFrame::Box);
    m_picture2->setLineWidth(2);
    m_picture2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The box is the standard photo size plus 4 pixels, for the 2-pixel border on each side.
    m_picture2->setGeometry(QRect(rectanguloTwips(150, 510, 0, 0).topLeft(), TamanhoFotoProcesso + QSize(4, 4)));
    m_picture2->setAutoFillBackground(true);
    QPalette pal = m_picture2->palette();
    pal.setColor(QPalette::Window, fundoResultado());
    m_picture2->setPalette(pal);

    m_picture1 = new QLabel(this);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setGeometry(rectanguloTwips(6540, 510, 3500, 3795));
    m_picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_picture1->installEventFilter(this);
    // Shape1 is a child of the source label, so its geometry uses the same pixel coordinates as
    // m_seleccao. Being transparent to mouse events, it never takes the drag away from the label.
    m_shape1 = new QFrame(m_picture1);
    m_shape1->setObjectName(QStringLiteral("Shape1"));
    m_shape1->setStyleSheet(QStringLiteral("QFrame { border: 2px dotted #ff0000; background: transparent; }"));
    m_shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_shape1->hide();

    auto botao = [this](const QString &nome, const QString &legenda, const QString &dica, QRect lugar) {
        auto *b = new QPushButton(legenda, this);
        b->setObjectName(nome);
        b->setToolTip(dica);
        b->setGeometry(lugar);
        return b;
    };
    connect(botao(QStringLiteral("Ajustar"), QStringLiteral("&Auto-ajustar a Foto"),
                  QStringLiteral("Ajusta a foto ao tamanho correcto"), rectanguloTwips(3990, 510, 2295, 900)),
            &QPushButton::clicked, this, &AutoAjuste::Ajustar);
    connect(botao(QStringLiteral("Editar"), QStringLiteral("&Editar a Foto    "), QString(), rectanguloTwips(3990, 1530, 2295, 900)),
            &QPushButton::clicked, this, &AutoAjuste::Editar);
    connect(botao(QStringLiteral("GravaSEG"), QStringLiteral("&Gravar Segurança"),
                  QStringLiteral("Salva uma segurança da foto para poder retirar os ajustes ou a moldura mais tarde"),
                  rectanguloTwips(3990, 2550, 2295, 900)),
            &QPushButton::clicked, this, [this] { GravaSEG(); });
    connect(botao(QStringLiteral("Sair"), QStringLiteral("     &Sair"), QStringLiteral("Voltar"), rectanguloTwips(3990, 3570, 2295, 795)),
            &QPushButton::clicked, this, &AutoAjuste::Sair);
}

void AutoAjuste::mostrarResultado()
{
    // Drawn at 1:1 from the top-left corner, clipped to the box.
    m_picture2->setPixmap(QPixmap::fromImage(m_resultado.copy(QRect(QPoint(0, 0), TamanhoFotoProcesso))));
}

void AutoAjuste::Ajustar()
{
    ErroImagem erro;
    // Works from the file at m_caminho rather than from m_resultado, so a crop already written to
    // that file is what gets resized.
    const QImage nova = ResizePictureFile(m_caminho, TamanhoFotoProcesso, &erro);
    if (nova.isNull()) {
        dialogs().mensagem(erro.descricao, Legenda, Icone::Exclamacao);
        return;
    }
    m_resultado = nova;
    mostrarResultado();
    // Skipped once the process window has been destroyed.
    if (m_processo)
        m_processo->definirFoto(m_caminho);
}

void AutoAjuste::Editar()
{
    // The photo's path is one argument, whatever blanks it holds.
    const ResultadoArranque r = launcher().iniciar(programa().PastaDados, QStringLiteral("ut\\brimagem64.exe"),
                                                   {QDir::toNativeSeparators(m_caminho)});
    if (!r)
        dialogs().mensagem(r.erro, Legenda, Icone::Exclamacao);
}

bool AutoAjuste::GravaSEG()
{
    QString erro;
    // The security copy is m_resultado saved as BMP beside the photo, under the photo's name with
    // ".seg" added; Bordo::Remover reads it back.
    if (gravarImagem(m_resultado, {m_caminho + QStringLiteral(".seg"), FormatoImagem::Bmp}, &erro))
        return true;
    dialogs().mensagem(erro, Legenda, Icone::Exclamacao);
    return false;
}

void AutoAjuste::Sair()
{
    Janelas::fechar(this);
}

void AutoAjuste::closeEvent(QCloseEvent *e)
{
    if (m_janelaProcesso && fotoLida())
        m_janelaProcesso->setEnabled(true);
    QWidget::closeEvent(e);
}

void AutoAjuste::premir(QPoint p, Qt::MouseButton botao)
{
    // Any button starts and shows a zero-size rectangle at the press point, but only the left
    // button arms dragging; soltar then hides it.
    m_seleccao = QRect(p, QSize(0, 0));
    m_arrastar = botao == Qt::LeftButton;
    if (m_arrastar)
        m_picture1->setCursor(Qt::CrossCursor);
    m_shape1->setGeometry(m_seleccao);
    m_shape1->show();
}

void AutoAjuste::mover(QPoint p)
{
    if (!m_arrastar)
        return;
    // The rectangle only grows to the right of and below the press point.
    p.setX(std::min(p.x(), m_picture1->width()));
    p.setY(std::min(p.y(), m_picture1->height()));
    const int altura = p.y() - m_seleccao.top();
    // A move above the start leaves the whole rectangle unchanged, because the height test returns
    // before the width is touched; a move only to the left keeps the new height but not the width.
    if (altura < 0)
        return;
    m_seleccao.setHeight(altura);
    const int largura = p.x() - m_seleccao.left();
    if (largura < 0)
        return;
    m_seleccao.setWidth(largura);
    m_shape1->setGeometry(m_seleccao);
}

void AutoAjuste::soltar(Qt::MouseButton botao)
{
    m_shape1->hide();
    m_picture1->unsetCursor();
    // Example: a press at (10, 20) dragged to (239, 269) gives a 229 x 249 rectangle copied 1:1
    // into the standard image; a smaller one leaves the right and bottom in the result box's grey,
    // and a larger one is clipped.
    const bool corte = botao == Qt::LeftButton && m_arrastar && m_seleccao.width() > 0 && m_seleccao.height() > 0;
    m_arrastar = false;
    if (!corte)
        return; // a click without a drag changes nothing
    QImage nova(TamanhoFotoProcesso, QImage::Format_RGB32);
    nova.fill(fundoResultado());
    QPainter(&nova).drawImage(QPoint(0, 0), m_fonte, m_seleccao);
    QString erro;
    // The crop overwrites the photo file before m_resultado changes, so a failed write leaves both
    // the result box and the process window as they were.
    if (!gravarImagem(nova, {m_caminho, FormatoImagem::Bmp}, &erro)) {
        dialogs().mensagem(erro, Legenda, Icone::Exclamacao);
        return;
    }
    m_resultado = nova;
    mostrarResultado();
    if (m_processo)
        m_processo->definirFoto(m_caminho);
}

bool AutoAjuste::eventFilter(QObject *o, QEvent *e)
{
    // Until the photo is read, mouse events go on to the label unhandled.
    if (o == m_picture1 && fotoLida()) {
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
            auto *m = static_cast<QMouseEvent *>(e);
            premir(m->position().toPoint(), m->button());
            return true;
        }
        case QEvent::MouseMove:
            mover(static_cast<QMouseEvent *>(e)->position().toPoint());
            return true;
        case QEvent::MouseButtonRelease:
            soltar(static_cast<QMouseEvent *>(e)->button());
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(o, e);
}
