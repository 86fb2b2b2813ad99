#pragma once
// The main window's ten menu buttons as data: each entry with its number (the number the item
// event carries), its caption, separators and submenus, and what choosing it does; and the
// sibling tools the menus start, with their command lines.

#include "platform/dialogs.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The sibling tools of the suite, started from the program folder.
enum class Ferramenta {
    Catalogo1,     // catalogue viewer, folder cat1
    Catalogo2,     // catalogue viewer, folder cat2
    BRTextos,      // text collection
    Envelopes,     // envelope printing
    Calculadora,
    Removedor,     // photo background remover
    EditorImagens,
    Selagem,       // photo stamping
    EcrasDigitais, // converter for digital screens
    Salvaguarda,   // automatic backup
    Seguranca,     // backup
    Reposicao,     // restore
};

enum class AccaoMenu {
    Nenhuma,          // submenus and "&Curso TALV"
    RestaurarJanela,  // the registered window, brought back to its normal state
    MostrarJanela,    // the registered window, created on first use and shown
    EditorTabelas,    // the lookup-table editor on list `valor`, modal
    Seguranca,        // backup
    Reposicao,        // restore
    IniciarFerramenta,
    PaginaWeb,        // `alvo` in the default browser
    AssistenciaRemota,
    ModuloNaoInstalado,
    FichasObito,      // FichaOficial = `valor`, then the record-card list
    Acerca,
    Fechar,           // close the main window, without a question
};

struct EntradaMenu {
    enum class Tipo { Entrada, Separador, Submenu };
    Tipo tipo = Tipo::Entrada;
    int numero = -1;        // the item event's number; -1 for a separator
    QString texto;          // as the program shows it, "&" marking the access key
    bool noSubmenu = false; // belongs to the submenu opened by the latest Submenu entry
    AccaoMenu accao = AccaoMenu::Nenhuma;
    QString alvo;           // window name (registry) or web address
    int valor = 0;          // list number of the lookup editor, or FichaOficial
    Ferramenta ferramenta = Ferramenta::Catalogo1;
};

struct BotaoMenu {
    QString nome;  // objectName: "Menu_Ficheiro"
    QString texto; // caption: "Ficheiro"
    std::vector<EntradaMenu> entradas; // empty: the button acts on its click alone (Sair)
    bool actuaNoClique = false;        // Catálogo: a click on the button does what entry 0 does
};

// The ten buttons, left to right.
const std::vector<BotaoMenu> &botoesMenu();
const BotaoMenu *botaoMenu(const QString &nome);
// The entry with that number; none for an unknown number (a separator's).
const EntradaMenu *entradaMenu(const QString &botao, int numero);

// The caption as a QAction shows it: a "&" before a blank is a literal ampersand
// ("Produtos & serviços"), not an access key.
QString textoAccao(const QString &texto);

// One line of the launch table.
struct Lancamento {
    Ferramenta ferramenta;
    QString programa;     // inside the program folder, "/" between folders
    QString codigo;       // the access code, first argument (empty: none)
    bool comNome = false; // NomeFunerária, all 40 characters, joined to the code in one argument
    bool comFoto = false; // the current process's photograph, its own argument
    bool maximizada = false; // the window state the tool was meant to open in
    QString tituloFalta;  // message for a tool that is not installed
    QString textoFalta;
    Icone iconeFalta = Icone::Critico;
};

const std::vector<Lancamento> &tabelaLancamentos();
const Lancamento &lancamento(Ferramenta f);

// The argument list of a launch: the access code (with the agency name when the line takes it)
// and the photograph when there is one.
QStringList argumentosLancamento(const Lancamento &l, const QString &nomeFuneraria,
                                 const std::optional<QString> &foto);

// The record-card list reads which card it prints: 0 complete death-participation cards,
// 1 official declarations. Set just before the list is opened.
inline quint8 FichaOficial = 0;

// The code in the process window's Código box, for the photo tools; empty without a process window.
QString CodigoProcessoActual();

// The web pages of the Ajuda and Escritório menus.
namespace PaginasWeb {
inline const QString Tradutor = QStringLiteral("https://translate.google.com/?sl=pt&tl=en&op=translate");
inline const QString Suporte = QStringLiteral("https://www.orvessa.pt/suporte");
inline const QString Actualizacoes = QStringLiteral("https://www.orvessa.pt/actualizacoes");
}
