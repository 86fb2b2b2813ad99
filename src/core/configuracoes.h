#pragma once
// The settings window "Configurações do TALV": the editor of config.sys and PagPrinter.txt, and,
// between its fill and a save, the live settings other windows read (core/definicoes.h).
// Made once, minimised, when the main window loads, and kept for the whole run: "Minimizar"
// only minimises it.
//
// Every control's objectName is its field's name in config.sys ("TSMTP", "RebordoConta",
// "Distrito"...), besides "SSTab1", "Gravar2", "Sair", "Image2", "Image4", "NomePagela",
// "ProcurarPagela", "Procurar", "Command1", "ImpressoraPagelas", "ImpressoraOriginal",
// "SelecDigita", "ListaDigitalizadores" (the scanners found) and "ProtocoloText".

#include "core/definicoes.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <utility>

class QCheckBox;
class QComboBox;
class Formulario;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class Configuracoes : public QWidget, public Definicoes {
    Q_OBJECT
public:
    explicit Configuracoes(QWidget *parent = nullptr);
    ~Configuracoes() override;

    static const QString Legenda; // "Configurações do TALV"

    // Definicoes: the controls as they stand.
    QString texto(QStringView campo) const override;
    bool marcado(QStringView campo) const override;
    QImage imagem(QStringView nome) const override;
    QString impressoraOriginal() const override;
    QString impressoraPagelas() const override;
    QString scanner() const override;

    // Set by the main window when it loads.
    void setImpressoraOriginal(const QString &nome);
    void setImpressoraPagelas(const QString &nome);

    // A picture chosen for the symbol (destino 2, Image2) or the memorial-card background
    // (destino 3, Image4): shown, and its path kept to be stored at the next save. False, with
    // the reason in `erro`, when the picture cannot be read or its path does not fit the field;
    // the box then keeps what it had.
    bool carregarImagem(int destino, const QString &caminho, QString *erro = nullptr);

    // What a click on Image2 or Image4 opens. By default a file dialog in the program folder's
    // "simbolos" or "imagens"; the picture chooser of the documents, once it exists, puts itself
    // here and answers through carregarImagem.
    using EscolhaImagem = std::function<void(Configuracoes &janela, int destino)>;
    static void setEscolhaImagem(EscolhaImagem escolha);

    // "Gravar": the controls into config.sys and the memorial-card printer into PagPrinter.txt.
    // A box that does not convert stops the save before anything is written. True when both
    // files were written.
    bool gravar();
    // "Minimizar".
    void minimizar();

    // Which of TextoA1-TextoA3 the button "Procurar" fills: 0 none yet, 1-3.
    int textoASeleccionado() const { return m_textoASeleccionado; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    bool event(QEvent *e) override;

private:
    void montar();
    QWidget *montarAvisos();
    QWidget *montarInternet();
    QWidget *montarOutros();
    QWidget *controlo(const QString &nome) const;
    QLabel *legenda(const QString &texto);
    QLabel *cabecalho(const QString &texto);
    void linhasDeCaixas(QGridLayout *grelha, int linha,
                        std::initializer_list<std::pair<const char *, const char *>> linhas);
    QLabel *etiquetaBranca(const QString &nome);

    void preencher();
    void preencherConcelhos(QStringList &problemas);
    void preencherImagem(const QString &imagem, QString &tag, const QString &caminho, QStringList &problemas);
    void contaPropria(bool marcada);
    void escolherImagem(int destino);
    void procurarTexto(bool pagela);
    void escolherImpressora();
    void escolherScanner();
    void mostrarScannerEscolhido();
    void ajustarMoldura();
    QString caminhoParaCampo(const QString &caminho, int largura, QString *erro) const;

    Formulario *m_form = nullptr; // the controls of the record, by their field names
    QTabWidget *m_tabs = nullptr;
    QLabel *m_image2 = nullptr;
    QLabel *m_image4 = nullptr;
    QString m_tag2, m_tag4; // the stored paths of the two pictures
    QLabel *m_nomePagela = nullptr;
    QLabel *m_impressoraPagelas = nullptr;
    QLabel *m_impressoraOriginal = nullptr;
    QComboBox *m_concelho = nullptr;
    QComboBox *m_distrito = nullptr;
    QComboBox *m_plataforma = nullptr;
    QComboBox *m_digitalizadores = nullptr;
    QCheckBox *m_subdominio = nullptr;
    int m_textoASeleccionado = 0;
    int m_textos = 0; // the fixed captions made so far, named "Texto(n)"
};
