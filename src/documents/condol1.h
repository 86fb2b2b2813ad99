#pragma once
// The condolence book "Folha de Condolências": the operator picks a page model, a condolence
// text (filled from the process on screen), the number of sheets and of ruled lines, sees the
// band as it will print and prints the sheets. The chosen text's path is kept in condol.ini.

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

class PrinterPage;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTextDocument;
class QTextEdit;

class Condol1 : public QWidget {
    Q_OBJECT
public:
    explicit Condol1(QWidget *parent = nullptr);
    ~Condol1() override;

    static const QString Legenda; // "Folha de Condolências"

    // How a condolence text file is read into the text box; false with the reason. By default
    // web pages and plain text; the word processor's readers put themselves here.
    using Carregador = std::function<bool(QTextDocument &doc, const QString &ficheiro, QString *erro)>;
    static void setCarregador(Carregador c);
    // The page the sheets go to, not owned; by default (or nullptr) a page of the program's
    // default printer.
    using Impressora = std::function<PrinterPage *()>;
    static void setImpressora(Impressora i);

    void escolherModelo(int posicao); // the click of `Modelo`
    void Procurar();
    void Gravar2();
    void Imprimir();
    void Sair();
    // Loads a text file into the text box; false (after the message) when it cannot be read.
    bool OpenFile(const QString &ficheiro);

    QTextDocument *texto() const;

private:
    void montar();
    void carregar();
    void preencher();

    QComboBox *m_modelo = nullptr;
    QLabel *m_image1 = nullptr;
    QLabel *m_image2 = nullptr;
    QTextEdit *m_texto = nullptr;
    QLabel *m_nomeTexto = nullptr;
    QLineEdit *m_ncopias = nullptr;
    QComboBox *m_nlinhas = nullptr;
    QCheckBox *m_impPag = nullptr;
    QCheckBox *m_nomeF = nullptr;
    QImage m_foto;
};
