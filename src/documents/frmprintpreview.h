#pragma once
// The print preview "Pré-Visualização": the document's pages one at a time, each fitted whole
// into the window, with the steps between pages and printing through the print dialog.

#include <QDialog>

class EditorTexto;
class QLabel;
class QPushButton;

class FrmPrintPreview : public QDialog {
    Q_OBJECT
public:
    FrmPrintPreview(EditorTexto *editor, QWidget *parent = nullptr);
    ~FrmPrintPreview() override;

    // Shows the preview of the editor's document modally; the editor's zoom is as before after.
    static void ShowPreview(EditorTexto *editor, QWidget *parent = nullptr);

    int paginaActual() const { return m_pagina; }
    // The fitted zoom of the page box (per cent); below 10 the box stays blank.
    int zoomAjustado() const;
    QWidget *caixaPagina() const { return m_picPage1; }

    void btnNext_Click();
    void btnPrevious_Click();
    void btnPrint_Click();

protected:
    void resizeEvent(QResizeEvent *e) override;
    void done(int r) override;

private:
    void ArrangePreview();
    void UpdatePageLabel();
    void RedrawPage();
    QSizeF tamanhoPagina() const;

    EditorTexto *m_editor;
    int m_pagina = 1;
    int m_zoomGuardado = 100;
    QWidget *m_frame1 = nullptr;
    QWidget *m_picMain = nullptr;
    QWidget *m_picPage1 = nullptr;
    QLabel *m_lblPage = nullptr;
    QPushButton *m_btnNext = nullptr;
    QPushButton *m_btnPrevious = nullptr;
};
