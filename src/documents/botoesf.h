#pragma once
// The document shortcut panel "Gerador de Impressos - Painel de Botões": eighteen buttons with
// drop-down items (0-12 and 14 from the table Botões, 13, 15, 16 and 17 with fixed items), three
// buttons for business cards, phone cards and calendar cards, and the list of templates. An item
// opens a template in the word processor filled from the process on screen (Save disabled),
// starts a PDF tool for the process, prints a memorial-card outside or opens another window.

#include <QWidget>

class QListWidget;
class QToolButton;

class BotoesF : public QWidget {
    Q_OBJECT
public:
    static const QString NomeJanela; // "BotõesF"
    static const QString Legenda;    // "Gerador de Impressos - Painel de Botões"
    static constexpr int Botoes = 18;

    explicit BotoesF(QWidget *parent = nullptr);

    QToolButton *botao(int indice) const { return m_botoes[indice]; }
    // The item titles of a button, by their numbers.
    QString tituloItem(int botao, int item) const;

    // The choice of item `item` of button `botao` (MenuItemClicked).
    void MenuItemClicked(int botao, int item);
    void Markting(int indice);
    void abrirDaLista(const QString &nome); // a double-click in `File1`
    // Opens the template in the word processor and fills it; false (nothing filled) when it
    // could not be opened.
    bool AbreModelo(const QString &caminho);
    void Sair();

private:
    void montar();
    void carregabotoes();
    void itemFixo(int botao, int item, const QString &titulo);
    void accaoItem(int botao, int item);
    QWidget *abrirJanela(const QString &nome);
    QString modelo(const QString &nome) const;

    QToolButton *m_botoes[Botoes] = {};
    QListWidget *m_file1 = nullptr;
};
