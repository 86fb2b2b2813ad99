#pragma once
// The process window "Manutenção de Defuntos": one funeral process with its heirs, on eight
// tabs, with the code look-up, the four navigation buttons, the new-process defaults, the save
// and the delete. Made once, as a child of the main window, and kept for the whole run:
// "Minimizar" only minimises it.
//
// Every control's objectName is the name the documents give it ("Código", "Sexo(1)",
// "Variável(3)", "ListaHerdeiros", "FichPosic(2)", "Texto(9)"...). The process itself is read
// from and written to the controls through FichaDefunto (process/fichadefunto.h), so the
// window holds no copy of it besides what it shows.

#include "core/formulario.h"
#include "core/interfacesjanelas.h"
#include "process/edicaoherdeiros.h"
#include "process/fichadefunto.h"

#include <QHash>
#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

class LugaresProcesso;
class VistaConta;
class Formulario;
class QButtonGroup;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimeEdit;

class ManutFUNE : public QWidget, public JanelaProcesso {
    Q_OBJECT
public:
    explicit ManutFUNE(QWidget *parent = nullptr);
    ~ManutFUNE() override;

    static const QString Legenda; // "Manutenção de Defuntos"

    // The command line the set-up opens on; by default the program's arguments joined by blanks.
    static void setLinhaComando(std::optional<QString> linha);
    // What a click on the photo opens. By default a file dialog in "fotosD"; the picture
    // chooser, once it exists, puts itself here and answers through definirFoto.
    using EscolhaFoto = std::function<void(ManutFUNE &janela)>;
    static void setEscolhaFoto(EscolhaFoto escolha);

    // JanelaProcesso.
    QString codigo() const override;
    QString valor(const QString &controlo) const override;
    QVariant valorControlo(const QString &controlo) const override;
    TotaisConta totaisConta() const override;
    int separadorActual() const override;
    void receberEndereco(const QVariantMap &entrada) override;
    bool mostrarProcesso(const QString &codigo) override;
    void trazerParaFrente() override;

    // The process on screen, and putting one there.
    FichaDefunto ficha() const;
    void mostrarFicha(const FichaDefunto &ficha);

    // Shows the current row of RsDefuntos: fields, photo, heirs, minors.
    void ApresentaDefunto();
    void LimpaHerdeiros();
    void LimpaContaCliente();
    void ContaMenores();

    // Leaving `Código`: shows the process of the typed code, enters new-record mode, or falls
    // back to the search.
    void procuraCodigo();
    // FichPosic(1..4): first, previous, next, last.
    void FichPosic(int indice);
    // The save; true when the process was written.
    bool Gravar();
    void Eliminar();
    void Novo();
    void Procurar();
    void Sair();
    bool GravaNomes();

    // The heirs: the button, a click on a grid row (0-based), a double click.
    void InserirHerdeiro();
    void tomarHerdeiro(int linha);
    void removerHerdeiro(int linha);
    const EdicaoHerdeiros &herdeiros() const { return m_herdeiros; }

    // The photo: read by content; false, with the reason in `erro`, when the file holds no
    // picture (the photo shown stays).
    bool definirFoto(const QString &caminho, QString *erro = nullptr) override;
    const QImage &foto() const { return m_foto; }

    bool modoNovo() const { return m_modoNovo; }

    // ---- client account, hand-over to clients, photo tools, citizen card, scanner
    // (manutfune_conta.cpp) ----
public:
    void MostraContaCliente();
    void Copiar();
    void EnviaDados(int indice);
    void AbrirClientes();
    void Ajustar();
    void Bot_Bordo();
    void CartãoCC(int indice);
    void Digitalizar();
    // The photo tools, once they exist, put themselves here; they get the saved photo's path.
    using FerramentaFoto = std::function<void(ManutFUNE &janela, const QString &caminhoFoto)>;
    static void setFerramentasFoto(FerramentaFoto ajustar, FerramentaFoto bordo);

private:
    void ligarConta();
    void abrirFerramentaFoto(bool bordo);
    QString textoControlo(const QString &nome) const;
    void porValor(const QString &nome, const QVariant &valor);
    // ---- end of the client account part ----

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    bool event(QEvent *e) override;

private:
    // Set-up.
    void montar();
    QWidget *montarCabecalho();
    QWidget *montarFoto();
    QWidget *montarNavegacao();
    QWidget *montarComandos();
    QWidget *paginaObito();
    QWidget *paginaResidencia();
    QWidget *paginaConjuge();
    QWidget *paginaHerdeiros();
    QWidget *paginaContas();
    QWidget *paginaAnuncios();
    QWidget *paginaVariaveis();
    void inicializar();
    void lerConcelhos();
    void lerListas();
    void ajustarMoldura();

    // Controls by name.
    QLineEdit *caixa(const QString &nome, int limite = 0);
    QComboBox *combo(const QString &nome, const QStringList &lista = {}, const QString &texto = {});
    // The window's size, colours and rules on a box or pick list made by the form or a factory.
    QLineEdit *prepararCaixa(QLineEdit *w, int limite);
    QComboBox *prepararLista(QComboBox *w, const QStringList &lista = {}, const QString &texto = {});
    QWidget *multilinha(const QString &nome);
    QDateEdit *seletorData(const QString &nome);
    QTimeEdit *seletorHora(const QString &nome);
    QWidget *marca(const QString &nome, const QString &legenda);
    QWidget *opcao(const QString &nome, const QString &legenda);
    QPushButton *botao(const QString &nome, const QString &legenda);
    QLabel *etiqueta(const QString &nome, const QString &texto);
    QLabel *faixa(const QString &texto, bool clara = false);
    QWidget *registar(QWidget *w, const QString &nome);
    // A control by its documented name. A name the window does not have, or a control of
    // another kind, is a fault of the program: it throws (ErroFormulario), so a misspelt name in
    // a table or a routine shows when the window is made or the routine first runs, never as a
    // control quietly missing.
    QWidget *controlo(const QString &nome) const;
    template <typename T>
    T *c(const QString &nome) const
    {
        T *w = qobject_cast<T *>(controlo(nome));
        if (!w)
            throw ErroFormulario("controlo de outro tipo: " + nome.toStdString());
        return w;
    }
    // For names that come from outside the window (other windows, documents, events).
    QWidget *controloSeHouver(const QString &nome) const { return m_controlos.value(nome); }

    struct Celula {
        QString legenda;
        QStringList nomes; // controls; "=texto" is a plain caption
    };
    QGridLayout *formulario(const std::vector<std::vector<Celula>> &linhas);
    QWidget *pagina(const QString &nome, const QString &titulo, const std::vector<std::vector<Celula>> &linhas);

    void criarControlosDosCampos();
    void lerControlo(FichaDefunto &f, const QString &nome) const;
    void escreverControlo(const FichaDefunto &f, const QString &nome);

    void mostrarHerdeiros();
    // `lidaDe`: the file the photo was read from as it stands there; empty for a photo the
    // operator brought (chosen, scanned, from the card), which the next save writes.
    void mostrarFoto(const QImage &imagem, const QString &lidaDe = QString());
    bool gravarFoto(const QString &codigo);
    void marcarModoNovo(bool novo);
    void mostrarDataObito(bool conhecida);
    void mostrarContadores();
    void reabrirProcessos();
    void limparParaNovo();
    void entradaHerdeiroNova();
    void escolherFoto();
    void clicarDataObito();
    void duploCliqueIgnorada();

    // ---- field behaviour (campos): dates, situation, filiation, ordering, notice texts ----
public:
    void Ordenação(int k); // the menu of "Ordenação", kinds 0-11
    void Procurar2(int i); // the notice text of field i (0-3)
    void Auto();           // the filiation sentence into `Descendentes`

private:
    friend class FiltroCamposFUNE;
    void ligarCampos();
    void camposMostrados(); // a process is shown or begun
    bool filtroCampos(QObject *o, QEvent *e);
    void calculaIdade();
    void calculaMissas();
    // Owned apart from the widget tree, so it is gone before the controls are torn down.
    std::unique_ptr<QObject> m_filtroCampos;
    // The place fields' look-ups and fills (process/lugaresprocesso.h), owned the same way.
    std::unique_ptr<LugaresProcesso> m_lugares;
    // The client-account tab (process/vistaconta.h).
    std::unique_ptr<VistaConta> m_conta;
    QDate m_funeralVisto; // the funeral date the mass dates follow
    // ---- end of field behaviour ----

    QHash<QString, QWidget *> m_controlos;
    Formulario *m_form = nullptr; // the record's text boxes, pick lists and check boxes
    QList<QButtonGroup *> m_grupos;
    QTabWidget *m_separadores = nullptr;
    QTableWidget *m_listaHerdeiros = nullptr;
    QTableWidget *m_listaCliente = nullptr;
    QLabel *m_imagem = nullptr;
    QLabel *m_texto8 = nullptr;
    EdicaoHerdeiros m_herdeiros;
    QImage m_foto;
    QString m_fotoLidaDe;
    QImage m_logo;
    QString m_codigoMostrado; // the code of the process last shown or looked up
    ProcessoGuardado m_guardado; // the stored process shown, for the save to compare
    ProcessoGuardado gravaComoMostrado(const FichaDefunto &f, const QString &cod);
    bool m_modoNovo = false;
    bool m_ocupado = false;   // a save or delete runs (the reopen lets events through)
    bool m_aDesmontar = false; // the destructor runs: the controls' events are no longer ours
};
