#pragma once
// Every message box, input box and file, printer or colour dialog of the program goes through
// the current Dialogs: the desktop shows Qt dialogs, tests answer from a script
// (platform/scripteddialogs.h). Code below the windows never shows a dialog of its own.

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

enum class Icone { Nenhum, Informacao, Exclamacao, Critico, Pergunta };
enum class Botoes { OK, OKCancelar, AbortarRepetirIgnorar, SimNaoCancelar, SimNao, RepetirCancelar };
enum class Resposta { OK, Cancelar, Abortar, Repetir, Ignorar, Sim, Nao };

// The buttons a set shows, in order (the first is the default one).
QList<Resposta> respostasDe(Botoes botoes);
QString textoDe(Resposta r); // "OK", "Cancelar", "Sim", "Não", ...

struct Mensagem {
    QString texto;
    QString titulo; // as shown: the program's title when the caller named none
    Icone icone = Icone::Nenhum;
    Botoes botoes = Botoes::OK;
};

struct PedidoTexto {
    QString texto;
    QString titulo; // as shown
    QString valorInicial;
};

struct PedidoFicheiro {
    QString titulo;
    QString pasta;   // empty: the folder of the last file dialog
    QString filtro;  // Qt's "Imagens (*.bmp *.jpg);;Todos (*)" or the old "Imagens|*.bmp;*.jpg|Todos|*.*"
    QString nome;    // the file name proposed
    QString extensao; // added to a typed name without one ("rtf")
    bool confirmarSubstituir = true; // saving: ask before replacing an existing file
};

// The print dialog: the printer, the pages and the number of copies.
struct PedidoImpressao {
    QString titulo;
    QStringList impressoras; // empty: the system's printers and the built-in "PDF"
    QString actual;
    int minimo = 1; // pages that may be asked for
    int maximo = 1;
};
struct EscolhaImpressao {
    QString impressora;
    int primeira = 1;
    int ultima = 1;
    int copias = 1;
    bool intervalo = false; // the operator chose a range of pages
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A message box; without buttons named it shows only OK. Returns the button pressed
    // (Cancelar when the box is closed without one, where Cancelar is offered, else the only
    // or the last button).
    Resposta mensagem(const QString &texto, const QString &titulo = {}, Icone icone = Icone::Nenhum,
                      Botoes botoes = Botoes::OK);
    // The typed text, or empty when cancelled.
    std::optional<QString> pedirTexto(const QString &texto, const QString &titulo = {},
                                      const QString &valorInicial = {});
    // The chosen file's path, or empty when cancelled.
    std::optional<QString> abrirFicheiro(const PedidoFicheiro &pedido);
    std::optional<QString> guardarFicheiro(const PedidoFicheiro &pedido);
    // One of `impressoras` (when empty: the system's printers and the built-in "PDF"), or
    // empty when cancelled.
    std::optional<QString> escolherImpressora(const QStringList &impressoras = {},
                                              const QString &actual = {}, const QString &titulo = {});
    std::optional<QColor> escolherCor(const QColor &inicial = {}, const QString &titulo = {});
    // The print dialog; empty when cancelled. The pages answered lie within minimo..maximo.
    std::optional<EscolhaImpressao> escolherImpressao(const PedidoImpressao &pedido);

    // The title of a message box that names none.
    static QString tituloPrograma();
    static void setTituloPrograma(const QString &titulo);

protected:
    virtual Resposta mostrarMensagem(const Mensagem &m) = 0;
    virtual std::optional<QString> mostrarPedidoTexto(const PedidoTexto &p) = 0;
    virtual std::optional<QString> mostrarAbrir(const PedidoFicheiro &p) = 0;
    virtual std::optional<QString> mostrarGuardar(const PedidoFicheiro &p) = 0;
    virtual std::optional<QString> mostrarImpressoras(const QStringList &impressoras,
                                                      const QString &actual, const QString &titulo) = 0;
    virtual std::optional<QColor> mostrarCor(const QColor &inicial, const QString &titulo) = 0;
    // By default the printer choice, every page, one copy.
    virtual std::optional<EscolhaImpressao> mostrarImpressao(const PedidoImpressao &p);
};

Dialogs &dialogs();
void setDialogs(Dialogs *d);
// The dialogs used when none was set: the desktop's once the application has windows
// (usarDialogsDesktop), else messages to the error output with cautious answers.
void setDialogsPadrao(Dialogs *(*padrao)());

// Puts `d` in place for a scope (a test) and restores what was there.
class UsarDialogs {
public:
    explicit UsarDialogs(Dialogs &d);
    ~UsarDialogs();
    UsarDialogs(const UsarDialogs &) = delete;
    UsarDialogs &operator=(const UsarDialogs &) = delete;

private:
    Dialogs *m_anterior;
};
