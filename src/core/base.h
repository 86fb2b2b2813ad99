#pragma once
// The main window: a maximised frame whose child windows are the working windows of the program,
// with the ten menu buttons that open every window, run the backup and the restore and start the
// sibling tools. Its loading refuses a second copy of the program on this computer, fills the
// settings window's two printer labels, sets the caption and creates the settings, process and
// address-book windows; closing it (when every child window agrees) closes the databases and ends
// the program.
//
// Working windows come from the registry (core/janelas.h) and live in the frame's QMdiArea; other
// windows open them through Base::actual()->mostrarJanela(...).

#include "core/acerca.h"
#include "core/menus.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>

class QFrame;
class QLockFile;
class QMdiArea;
class QMdiSubWindow;
class QToolButton;

class Base : public QMainWindow {
    Q_OBJECT
public:
    // `versao`: the caption of the login window's LabelVersão, which the caption repeats.
    explicit Base(const QString &versao = QString(), QWidget *parent = nullptr);
    ~Base() override;

    // The main window while it exists (other windows disable it, or open windows through it).
    static Base *actual();

    // The loading. False when it ended the program (a second copy on this computer).
    bool carregar();

    // The item event: entry `numero` of the menu button `botao` ("Menu_Ficheiro").
    // Unknown numbers, separators and submenus do nothing.
    void escolher(const QString &botao, int numero);
    // The click event of Menu_Sair and Menu_catálogo; other buttons only open their menus.
    void clicar(const QString &botao);

    enum class Estado { Mostrar, Normal, Minimizada };
    // The registered window `nome`, created on first use, as a child of the frame (a dialog stays
    // a window of its own), shown in the state asked and brought forward. Nullptr, after the
    // registry's message, when nobody registered it.
    // `legenda` is how the operator knows the window (the menu entry's caption), for the message
    // when it is not in this version.
    QWidget *mostrarJanela(const QString &nome, Estado estado = Estado::Mostrar, const QString &legenda = {});
    // Puts a child window at `lugar` in its area, moved back inside the area's visible part when
    // that place would leave it past the right or bottom edge (as far as the window fits).
    static void colocarNaArea(QMdiSubWindow *moldura, QPoint lugar);

    QMdiArea *areaJanelas() const { return m_area; }
    QMdiSubWindow *subJanelaDe(const QWidget *janela) const;
    QToolButton *botao(const QString &nome) const;
    Acerca *acerca() const { return m_acerca; }

    // The caption after loading: "TALV 64 - " + version + " - Orvessa - " + the 40-character name.
    static QString legenda(const QString &versao, const QString &nomeFuneraria);
    static QString legendaInicial(); // "TALV - Orvessa"
    // The lock file that marks a running copy of the program on this computer, for one program
    // folder: in the system's temporary folder, so workstations sharing the folder do not meet.
    static QString ficheiroInstancia(const QString &pastaDados);

    // The files the backup copies into "seg": the four databases always, the suite's other files
    // when present.
    struct FicheiroSeguranca {
        QString nome;
        bool obrigatorio;
    };
    static const std::vector<FicheiroSeguranca> &ficheirosSeguranca();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void montarPainel();
    void executar(const EntradaMenu &e);
    bool instanciaUnica();
    bool lerImpressoras(); // false: no printer at all
    void criarJanelasIniciais();
    void iniciarFerramenta(Ferramenta f);
    void abrirPagina(const QString &endereco);
    void assistenciaRemota();
    void mostrarAcerca();
    void segurancaOuReposicao(bool reposicao);
    QStringList copiarParaSeg();
    void sair();
    bool fecharJanelasFilhas();

    QString m_versao;
    QFrame *m_painel = nullptr;
    QMdiArea *m_area = nullptr;
    std::unique_ptr<QLockFile> m_instancia;
    QPointer<Acerca> m_acerca;
};
