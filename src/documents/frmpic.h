#pragma once
// The picture chooser "  Abertura de imagens": a folder list, the picture files of the folder
// with a preview, and "Carregar", which loads the chosen picture into its destination:
//   1 the process photo: shown in the process window and written at once as the photo file and
//     its frameless copy (refused while the process has no code);
//   2 the settings window's symbol, 3 its memorial-card background.
// Each time the chooser becomes active it shows its destination's folder ("fotosd",
// "simbolos", "imagens") with the first file chosen. The process window is disabled while it
// is open.

#include <QImage>
#include <QPointer>
#include <QWidget>

class QLabel;
class QListWidget;

class FrmPic : public QWidget {
    Q_OBJECT
public:
    static const QString NomeJanela; // "frmPic"

    explicit FrmPic(QWidget *parent = nullptr);
    ~FrmPic() override;

    // Shows the chooser (made or brought forward) for the destination.
    static FrmPic *abrir(int destino);
    // The destination the next chooser takes ("DestinoImagem").
    static int destinoPedido();

    int destino() const { return m_destino; }
    void definirDestino(int destino);
    QString pasta() const { return m_pasta; }
    QString escolhido() const { return m_escolhido; }

    void abrirPasta(const QString &pasta);
    void escolherFicheiro(int linha); // a click in `File1`
    bool Command1();                  // "Carregar"
    void Command2();                  // "Cancelar"

protected:
    bool event(QEvent *e) override;

private:
    void montar();
    void fechar();
    bool carregarFotoProcesso(const QImage &imagem, QString *erro);

    int m_destino = 1;
    QString m_pasta;
    QString m_escolhido; // the last readable file chosen
    QListWidget *m_dir1 = nullptr;
    QListWidget *m_file1 = nullptr;
    QLabel *m_image1 = nullptr;
    QLabel *m_label1 = nullptr;
    QPointer<QWidget> m_processo; // null once the process window is gone
};
