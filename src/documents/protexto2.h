#pragma once
// The word processor: one document in the editor, with the toolbar (dispatched by key), the
// formatting bar, the two rulers and the status bar; the file operations, printing, the preview,
// the placeholder menu and the paragraph-frame dialog. One instance serves every document.

#include <QString>
#include <QWidget>
#include <functional>

class EditorTexto;
class PrinterPage;
class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QStatusBar;
class QFontComboBox;
class QComboBox;

class ProTexto2 : public QWidget {
    Q_OBJECT
public:
    explicit ProTexto2(QWidget *parent = nullptr);
    ~ProTexto2() override;

    static const QString NomeJanela;  // "ProTexto2"
    static const QString SemNome;     // "Sem nome"

    // The printer page a print goes to, by the printer chosen; by default (or nullptr) the
    // program's page of that printer. Not owned.
    using Impressora = std::function<PrinterPage *(const QString &nome)>;
    static void setImpressora(Impressora i);
    static PrinterPage *paginaImpressora(const QString &nome, std::unique_ptr<PrinterPage> &propria);

    EditorTexto *TXTextControl1() const { return m_editor; }
    QAction *botao(const QString &chave) const;
    QMenu *variaveis() const { return m_variaveis; }
    // The file the document was read from or saved to; empty while it has no name of its own
    // (new, or a template just filled), when Save asks for one.
    QString caminho() const { return m_caminho; }

    bool DirtyFlag = false;

    // File operations. A name passed by reference receives the name as changed.
    void FileOpenProc(QString &nome);
    bool OpenFile(const QString &nome, int codigo);
    void FileSaveProc();
    void FileSaveAsProc();
    QString GetSaveFileName();
    bool SaveFile(QString &nome);
    void FileExportProc();
    QString GetExportFileName();
    bool ExportFile(const QString &nome);
    void InsertTextProc();
    void FilePrint();
    void EnableToolbarButtons();
    void InsertImage();
    // The toolbar's dispatch by key.
    void Toolbar1_ButtonClick(const QString &chave);
    // Fills the placeholders from the process on screen ("alteratexto").
    void alteraTexto();

protected:
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void montar();
    void actualizarLegenda(const QString &legenda);
    void actualizarEstado();
    void actualizarFormatos();
    void cabecalhoActivado(int tipo);
    void cabecalhoDesactivado();
    void escolherCor(int alvo);
    // A file operation under the hourglass; its failure told with its reason.
    bool comAmpulheta(const std::function<bool(QString *erro)> &operacao);

    EditorTexto *m_editor = nullptr;
    QToolBar *m_toolbar = nullptr;
    QToolBar *m_barraFormatos = nullptr;
    QWidget *m_regua1 = nullptr;
    QWidget *m_regua2 = nullptr;
    QStatusBar *m_estado = nullptr;
    QLabel *m_pagina = nullptr;
    QLabel *m_linha = nullptr;
    QLabel *m_modo = nullptr;
    QLabel *m_zoom = nullptr;
    QMenu *m_variaveis = nullptr;
    QFontComboBox *m_fonte = nullptr;
    QComboBox *m_tamanho = nullptr;
    QComboBox *m_parte = nullptr;
    QString m_caminho;
    QString m_pastaDialogos;
};
