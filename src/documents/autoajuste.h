#pragma once
// The photo's fitting and cropping tool "Redimensionador e recorte da Foto (auto-Ajuste)": the
// photo file at 1:1 on the right, where a rectangle dragged with the left button crops it, and
// the result at the standard size on the left. A crop is written over the photo file and shown
// in the process window; "&Auto-ajustar a Foto" stretches the photo file to the standard size;
// "&Gravar Segurança" writes the frameless copy (".seg"); "&Editar a Foto" starts the image
// editor on the photo file. The process window is disabled while the tool is open.

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

class JanelaProcesso;
class QFrame;
class QLabel;

class AutoAjuste : public QWidget {
    Q_OBJECT
public:
    static const QString Legenda; // "Redimensionador e recorte da Foto (auto-Ajuste)"

    // `caminhoFoto`: the process's photo file, which exists.
    AutoAjuste(JanelaProcesso *processo, QWidget *janelaProcesso, const QString &caminhoFoto, QWidget *parent = nullptr);
    ~AutoAjuste() override;

    // The process window's "Ajustar" button: the tool maximised inside the main window (on its
    // own without one); false after a message when the photo cannot be read.
    static bool abrir(JanelaProcesso *processo, QWidget *janelaProcesso, const QString &caminhoFoto);

    bool fotoLida() const { return !m_fonte.isNull(); }
    // What the result box holds: the photo as loaded, or the 229 x 249 result of a fit or crop.
    const QImage &resultado() const { return m_resultado; }
    QRect seleccao() const { return m_seleccao; }

    void Ajustar();
    void Editar();
    bool GravaSEG();
    void Sair();

    // The mouse in the source box, in its pixels.
    void premir(QPoint p, Qt::MouseButton botao);
    void mover(QPoint p);
    void soltar(Qt::MouseButton botao);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void montar();
    void mostrarResultado();

    // The process window may go before this tool's queued deletion runs (both closing at once):
    // the pointers clear themselves rather than reach a window that is gone.
    JanelaProcesso *m_processo;
    QPointer<QWidget> m_janelaProcesso;
    QString m_caminho;
    QImage m_fonte;     // the photo as the tool opened it
    QImage m_resultado; // what the result box shows
    QRect m_seleccao;   // the crop being drawn
    bool m_arrastar = false;
    QLabel *m_picture1 = nullptr;
    QLabel *m_picture2 = nullptr;
    QFrame *m_shape1 = nullptr;
};
