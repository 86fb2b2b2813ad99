/*
 * Builds the preview window in code: an address bar with an editable combo and Sair, above a
 * QWebEngineView that takes the rest of the space. Addresses reach `navegar` from `mostrarPagina`,
 * from picking the combo's item, or from Enter in its edit box. `navegar` marks the window as
 * loading and sets the caption. The view's load and title signals then keep `m_aCarregar` and the
 * caption in step, emitting `carregada` when a load ends. `PreparaNavegador` stands apart and
 * touches only an application attribute and environment variables.
 */
#include "publishing/frmbrowser.h"

#include "core/controlos.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <unistd.h>

const QString FrmBrowser::NomeJanela = QStringLiteral("frmBrowser");

void PreparaNavegador()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Chromium refuses to start its sandbox as root, and has no GPU in CI or off screen.
    const bool semEcra = qgetenv("QT_QPA_PLATFORM") == "offscreen" || qgetenv("QT_QPA_PLATFORM") == "minimal";
    if (geteuid() == 0 || qEnvironmentVariableIsSet("CI") || semEcra) {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        // Each flag is appended only if it is absent, with a space between, so flags already set
        // stay and repeated calls add nothing twice: "--foo" becomes "--foo --no-sandbox
        // --disable-gpu".
        for (const char *f : {"--no-sandbox", "--disable-gpu"})
            if (!flags.contains(f))
                flags += QByteArray(flags.isEmpty() ? "" : " ") + f;
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
}

namespace {
QUrl urlDe(const QString &endereco)
{
    const QString t = endereco.trimmed();
    if (QFileInfo(t).isAbsolute())
        return QUrl::fromLocalFile(t);
    return QUrl::fromUserInput(t);
}
} // namespace

FrmBrowser::FrmBrowser(QWidget *parent) : QWidget(parent)
{
    setObjectName(NomeJanela);
    // Closing deletes the window, so a pointer kept to it must not be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *barra = new QFrame(this);
    barra->setObjectName(QStringLiteral("picAddress"));
    barra->setFixedHeight(twipsParaPixeis(525));
    auto *rotulo = new QLabel(QStringLiteral("Endereço:"), barra);
    rotulo->setObjectName(QStringLiteral("lblAddress"));
    m_endereco = new QComboBox(barra);
    m_endereco->setObjectName(QStringLiteral("cboAddress"));
    m_endereco->setEditable(true);
    m_endereco->setInsertPolicy(QComboBox::NoInsert); // the list keeps the opening address only
    m_endereco->setFixedWidth(twipsParaPixeis(4245));
    auto *sair = new QPushButton(QStringLiteral("     &Sair"), barra);
    sair->setObjectName(QStringLiteral("Sair"));
    connect(sair, &QPushButton::clicked, this, &QWidget::close);
    auto *lb = new QHBoxLayout(barra);
    lb->setContentsMargins(4, 0, 4, 0);
    lb->addWidget(rotulo);
    lb->addWidget(m_endereco);
    lb->addStretch();
    lb->addWidget(sair);

    m_navegador = new QWebEngineView(this);
    m_navegador->setObjectName(QStringLiteral("brwWebBrowser"));
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(2, 0, 2, 2);
    raiz->addWidget(barra);
    raiz->addWidget(m_navegador, 1);

    // This also fires for loads started inside the page, such as a followed link, so the caption
    // shows loading for those too.
    connect(m_navegador, &QWebEngineView::loadStarted, this, [this] {
        m_aCarregar = true;
        setWindowTitle(QStringLiteral("A carregar..."));
    });
    connect(m_navegador, &QWebEngineView::loadFinished, this, [this](bool ok) {
        m_aCarregar = false;
        // The title is taken when the load ends, because title changes during the load are held
        // back by `m_aCarregar`.
        setWindowTitle(m_navegador->title());
        emit carregada(ok);
    });
    connect(m_navegador, &QWebEngineView::titleChanged, this, [this](const QString &t) {
        if (!m_aCarregar)
            setWindowTitle(t);
    });
    connect(m_endereco, &QComboBox::activated, this, [this](int i) { navegar(m_endereco->itemText(i)); });
    connect(m_endereco->lineEdit(), &QLineEdit::returnPressed, this, [this] { navegar(m_endereco->currentText()); });
    resize(twipsParaPixeis(10000), twipsParaPixeis(8505));
}

FrmBrowser::~FrmBrowser() = default;

void FrmBrowser::mostrarPagina(const QString &endereco)
{
    if (endereco.isEmpty())
        return;
    // The list is emptied to hold just this address, so it never grows.
    m_endereco->clear();
    m_endereco->addItem(endereco);
    m_endereco->setCurrentText(endereco);
    navegar(endereco);
}

void FrmBrowser::navegar(const QString &endereco)
{
    // Blank addresses are ignored here; `mostrarPagina` stops only the empty string, so blanks
    // reach this check.
    if (endereco.trimmed().isEmpty())
        return;
    // Set here as well as on `loadStarted`, so the caption changes before the view signals.
    m_aCarregar = true;
    setWindowTitle(QStringLiteral("A carregar..."));
    m_navegador->load(urlDe(endereco));
}
