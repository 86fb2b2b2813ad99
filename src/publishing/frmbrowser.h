#pragma once
// The page preview "frmBrowser": an address box, the page on Qt WebEngine and "Sair". The caption
// reads "A carregar..." while a page loads and then the page's title. One window serves both
// publishing windows; asked to show a page while open, it shows the new one.
//
// Controls by objectName: "picAddress", "lblAddress", "cboAddress", "Sair", "brwWebBrowser".

#include <QWidget>

class QComboBox;
class QWebEngineView;

// What Qt WebEngine needs before the QApplication exists: shared OpenGL contexts, and, when the
// program runs as root, in CI or without a screen, Chromium without its sandbox and without the GPU.
void PreparaNavegador();

class FrmBrowser : public QWidget {
    Q_OBJECT
public:
    static const QString NomeJanela; // "frmBrowser"
    explicit FrmBrowser(QWidget *parent = nullptr);
    ~FrmBrowser() override;

    // The address the preview buttons set ("EndereçoPágina"): a local path or an address.
    void mostrarPagina(const QString &endereco);
    QWebEngineView *navegador() const { return m_navegador; }
    bool aCarregar() const { return m_aCarregar; }

signals:
    void carregada(bool ok); // a page finished loading

public slots:
    void navegar(const QString &endereco);

private:
    QComboBox *m_endereco = nullptr;
    QWebEngineView *m_navegador = nullptr;
    bool m_aCarregar = false;
};
