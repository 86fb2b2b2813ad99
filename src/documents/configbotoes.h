#pragma once
// The editor of the document shortcut table, "Configurações Botões": the table in the grid
// `Listagem`, one row edited at a time in the boxes below it, the document picked with the file
// dialog, and "&Gravar", which rewrites the whole table from the grid and reopens the shortcut
// panel so that it shows the new buttons.

#include <QWidget>

class Formulario;
class QPushButton;
class QTableWidget;
struct LinhaBotao;

class ConfigBotoes : public QWidget {
    Q_OBJECT
public:
    static const QString NomeJanela; // "ConfigBotões"
    static const QString Legenda;    // "Configurações Botões"

    explicit ConfigBotoes(QWidget *parent = nullptr);
    ~ConfigBotoes() override;

    // The grid rows above the first empty one, as the save stores them.
    std::vector<LinhaBotao> linhas() const;
    int linhaAtalho() const; // where the next new row goes: the filled rows + 1

    void CarregaListagem();
    void Inserir2();
    void clicarLinha(int linha);       // `Listagem` click (1-based grid row)
    void duploCliqueLinha(int linha);  // `Listagem` double-click
    void Pesquisar();
    bool Gravar2();
    void Sair();

private:
    void montar();
    void regraNumero();
    void regraNome();
    void escreverLinha(int linha, const QStringList &celulas);
    QStringList celulas(int linha) const;

    Formulario *m_form = nullptr;
    QTableWidget *m_listagem = nullptr;
    QPushButton *m_inserir = nullptr;
    int m_campoAtalho = 1;
};
