#pragma once
// The document editor: a QTextEdit over a Documento with the operations the word processor, its
// preview, the paragraph-frame dialog and the placeholder filler ask of it — load and save by
// format code, text and selected text, clipboard, undo and redo, find, zoom, page count and
// page rendering, paragraph frames, the current text part (body, header or footer, frame) —
// and the notifications the window answers.

#include "documents/documento.h"

#include <QTextEdit>
#include <memory>

class Paginador;

class EditorTexto : public QTextEdit {
    Q_OBJECT
public:
    explicit EditorTexto(QWidget *parent = nullptr);
    ~EditorTexto() override;

    Documento &documento() { return *m_doc; }
    const Documento &documento() const { return *m_doc; }
    Paginador &paginador();

    // Load: `inserir` false replaces the document (only when the file reads; the shown one stays
    // otherwise), true inserts a text or RTF file at the caret. False with the reason.
    bool carregar(const QString &ficheiro, int codigo, int offset, bool inserir, QString *erro);
    bool gravar(const QString &ficheiro, int codigo, QString *erro) const;

    // Empties the document and puts the page back to A4 portrait.
    void novo();
    // Replaces the selection, or inserts at the caret.
    void setSelText(const QString &texto);
    QString selText() const;
    int selLength() const;
    // 1 cut, 2 copy, 3 paste, 4 delete.
    void clipboard(int operacao);
    bool podeCopiar() const;
    bool podeColar() const;
    bool podeDesfazer() const;
    bool podeRefazer() const;

    // Finds `texto` from `inicio` in the current text part, ignoring letter case; the match
    // becomes the selection. -1 when there is none.
    int Find(const QString &texto, int inicio = 0);

    // Insert (true) or overwrite (false).
    bool modoInserir() const { return !overwriteMode(); }
    void setModoInserir(bool inserir) { setOverwriteMode(!inserir); }

    int zoom() const { return m_zoom; }
    void setZoom(int percentagem);
    int numeroPaginas();
    int orientacao() const { return m_doc->pagina.orientacao(); }

    // The current text part: 0 the body, n the text frame n; false when there is no such frame.
    bool TextFrameSelect(int n);
    // Edits the header or footer of that kind (made when missing); the body again with 0.
    void editarCabecalho(int tipo);
    int cabecalhoEmEdicao() const { return m_cabecalho; }

    // Paragraph frame of the selection's paragraphs: the style (low byte), line width and
    // distance in twips (-1 when the paragraphs differ or have none).
    int FrameStyle() const;
    int FrameLineWidth() const;
    int FrameDistance() const;
    void setFrameStyle(int estilo); // the bit field with its high byte, see MolduraParagrafo
    void setFrameLineWidth(int twips);
    void setFrameDistance(int twips);

    // A picture as one character at the caret, scaled in per cent.
    bool inserirImagem(const QString &ficheiro, int escalaX, int escalaY, QString *erro);

    // Colours of the selection's text, its background, and the document's background.
    void setCorTexto(const QColor &c);
    void setCorFundoTexto(const QColor &c);
    void setCorFundo(const QColor &c);

signals:
    void textoAlterado();
    void estadoAlterado();
    void tecla(int codigo, int shift);
    void botaoRato(int botao, int shift, QPoint posicao);
    void cabecalhoActivado(int tipo);
    void cabecalhoDesactivado();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void mostrarParte(QTextDocument *d);
    void ajustarLargura();
    template <class F> void paraCadaBloco(F f);

    std::unique_ptr<Documento> m_doc;
    std::unique_ptr<Paginador> m_paginador;
    int m_zoom = 100;
    int m_cabecalho = 0;
    int m_moldura = 0;
};
