#pragma once
// The frame tool: the process photo with one of sixteen frames over it. The photo is shown at
// the standard size; "&Gravar as Alterações da Foto" writes the framed photo over the photo
// file and shows it in the process window; "&Remover o Bordo" puts the frameless copy back.
// While it is open the main window (and with it the process window) is disabled. Opening
// writes nothing: the photo file changes only when the operator saves or removes a frame.

#include <QImage>
#include <QPointer>
#include <QWidget>

class JanelaProcesso;
class QLabel;

class Bordo : public QWidget {
    Q_OBJECT
public:
    // `caminhoFoto`: the process's photo file, which exists. The window deletes itself when closed.
    Bordo(JanelaProcesso *processo, QWidget *janelaProcesso, const QString &caminhoFoto);
    ~Bordo() override;

    // The process window's "Bordo" button: opens the tool over it, or false after a message
    // when the photo cannot be read.
    static bool abrir(JanelaProcesso *processo, QWidget *janelaProcesso, const QString &caminhoFoto);

    // The frames, 1 to 16, from the program folder's "molduras".
    static QString ficheiroMoldura(int numero);

    void escolherMoldura(int numero); // a click on thumbnail `Bordo1(numero)`
    void Remover();
    bool Gravar();
    void Sair();

    bool fotoLida() const { return !m_foto.isNull(); }
    // What saving writes: the photo with the chosen frame over it, as the window shows them.
    QImage composicao() const;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void montar();
    void habilitar(bool sim);

    // Cleared when the process window goes first (see AutoAjuste).
    JanelaProcesso *m_processo;
    QPointer<QWidget> m_janelaProcesso;
    QString m_caminho;
    QImage m_foto;    // the photo layer
    QImage m_moldura; // the frame layer (null: none)
    bool m_capturar = true;
    QLabel *m_image2 = nullptr;
    QLabel *m_image3 = nullptr;
};
