#pragma once
// The lookup-table editor: one of the five lists that feed the process window's pick lists
// (causes of death, ceremony places, places of death, professions, cemeteries), edited in
// memory and written to `Tabelas` on "&Gravar Tabela" or when the operator agrees on closing.
// Modal; the main window (its parent) stays disabled while it is open.

#include "core/edicaotabela.h"

#include <QDialog>
#include <QPointer>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class Tabelas : public QDialog {
    Q_OBJECT
public:
    // `lista` is 1 to 5 (the position of the chosen entry among the main window's list entries);
    // the kind edited is 30 + lista. `principal` is the main window.
    explicit Tabelas(int lista, QWidget *principal = nullptr);
    ~Tabelas() override;

    // Opens a fresh editor for the list, modally, and deletes it when it closes.
    static void editar(int lista, QWidget *principal);

    int lista() const { return m_lista; }
    const EdicaoTabela &edicao() const { return m_edicao; }

    // The window's texts.
    static const QString Legenda;          // " TALV - Manutenção de TABELAS"
    static const QString LegendaGravada;   // after a save, without the leading blank
    static const QString NomeMensagens;    // "Tabelas TALV"

public slots:
    void reject() override; // the close box, Escape and "&Sair": asks to save unsaved changes

protected:
    void showEvent(QShowEvent *e) override;
    void done(int resultado) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    enum Comando { Sair = 0, Adicionar = 1, Alterar = 2, Eliminar = 3, Gravar = 4 };

    void abrir();
    void mostrarLista(int escolhida);
    void escolher(int indice);
    void premido(int comando);
    void adicionar();
    void alterar();
    void eliminar();
    void mostrarEscolha(const EdicaoTabela::Escolha &r);
    bool gravar();
    bool fechar();
    void actualizarEliminacoes();
    void actualizarBotoes(); // by which of the list and the text box last had the focus
    void reactivarPrincipal();

    int m_lista;
    EdicaoTabela m_edicao;
    bool m_aberta = false;
    enum class Foco { Nenhum, Texto, Lista } m_foco = Foco::Nenhum;
    QPointer<QWidget> m_principal; // disabled by this window, enabled again when it closes

    QGroupBox *m_painel = nullptr;
    QListWidget *m_listagem = nullptr;
    QLineEdit *m_texto = nullptr;
    QPushButton *m_comando[5] = {};
    QComboBox *m_tabela = nullptr;
};
