/*
 * Implements the public Dialogs calls and chooses which Dialogs object answers them. Each public
 * call fills in a default title ("Impressora", "Cor", "Imprimir", or the program title read from a
 * static shared by every instance) and hands the request to a protected virtual that a concrete
 * subclass implements. dialogs() gives precedence to the object set with setDialogs or
 * UsarDialogs, then to the object returned by the function given to setDialogsPadrao, and
 * otherwise uses a static object that writes messages to stderr. escolherImpressao corrects the
 * answer it receives so that the page range and the number of copies are always usable.
 */
#include "platform/dialogs.h"

#include <algorithm>

#include <cstdio>

namespace {

QString g_tituloPrograma = QStringLiteral("Kalmero/funerárias");
Dialogs *g_dialogs = nullptr;

QString ouTituloPrograma(const QString &titulo)
{
    // The title is read at each call, so a setTituloPrograma call affects every later message.
    return titulo.isEmpty() ? Dialogs::tituloPrograma() : titulo;
}

// This function is called on every dialogs() call that finds no object set, and its result is not
// kept here.
Dialogs *(*g_padrao)() = nullptr;

// Without a screen (the command-line tools) a message goes to the error output and every
// question gets its cautious answer: Cancel where there is one, else No, else OK.
class DialogsSemEcra : public Dialogs {
protected:
    Resposta mostrarMensagem(const Mensagem &m) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(m.titulo), qPrintable(m.texto));
        // respostasDe always returns at least one button, so first() is valid. For SimNaoCancelar
        // the answer is Cancelar, for SimNao it is Nao, and for AbortarRepetirIgnorar it is
        // Abortar, the first button.
        const QList<Resposta> r = respostasDe(m.botoes);
        for (Resposta cautela : {Resposta::Cancelar, Resposta::Nao})
            if (r.contains(cautela))
                return cautela;
        return r.first();
    }
    // Text, file, printer and colour requests all answer as cancelled.
    std::optional<QString> mostrarPedidoTexto(const PedidoTexto &) override { return std::nullopt; }
    std::optional<QString> mostrarAbrir(const PedidoFicheiro &) override { return std::nullopt; }
    std::optional<QString> mostrarGuardar(const PedidoFicheiro &) override { return std::nullopt; }
    std::optional<QString> mostrarImpressoras(const QStringList &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    std::optional<QColor> mostrarCor(const QColor &, const QString &) override { return std::nullopt; }
};

} // namespace

QList<Resposta> respostasDe(Botoes botoes)
{
    switch (botoes) {
    case Botoes::OK: return {Resposta::OK};
    case Botoes::OKCancelar: return {Resposta::OK, Resposta::Cancelar};
    case Botoes::AbortarRepetirIgnorar: return {Resposta::Abortar, Resposta::Repetir, Resposta::Ignorar};
    case Botoes::SimNaoCancelar: return {Resposta::Sim, Resposta::Nao, Resposta::Cancelar};
    case Botoes::SimNao: return {Resposta::Sim, Resposta::Nao};
    case Botoes::RepetirCancelar: return {Resposta::Repetir, Resposta::Cancelar};
    }
    // This line is reached only for a value outside the enum, which gets a single OK button.
    return {Resposta::OK};
}

QString textoDe(Resposta r)
{
    switch (r) {
    case Resposta::OK: return QStringLiteral("OK");
    case Resposta::Cancelar: return QStringLiteral("Cancelar");
    case Resposta::Abortar: return QStringLiteral("Abortar");
    case Resposta::Repetir: return QStringLiteral("Repetir");
    case Resposta::Ignorar: return QStringLiteral("Ignorar");
    case Resposta::Sim: return QStringLiteral("Sim");
    case Resposta::Nao: return QStringLiteral("Não");
    }
    return {};
}

// ---- Dialogs

QString Dialogs::tituloPrograma()
{
    return g_tituloPrograma;
}

void Dialogs::setTituloPrograma(const QString &titulo)
{
    // Every Dialogs instance shares this title.
    g_tituloPrograma = titulo;
}

Resposta Dialogs::mensagem(const QString &texto, const QString &titulo, Icone icone, Botoes botoes)
{
    return mostrarMensagem({texto, ouTituloPrograma(titulo), icone, botoes});
}

std::optional<QString> Dialogs::pedirTexto(const QString &texto, const QString &titulo,
                                           const QString &valorInicial)
{
    return mostrarPedidoTexto({texto, ouTituloPrograma(titulo), valorInicial});
}

std::optional<QString> Dialogs::abrirFicheiro(const PedidoFicheiro &pedido)
{
    return mostrarAbrir(pedido);
}

std::optional<QString> Dialogs::guardarFicheiro(const PedidoFicheiro &pedido)
{
    return mostrarGuardar(pedido);
}

std::optional<QString> Dialogs::escolherImpressora(const QStringList &impressoras,
                                                   const QString &actual, const QString &titulo)
{
    return mostrarImpressoras(impressoras, actual,
                              titulo.isEmpty() ? QStringLiteral("Impressora") : titulo);
}

std::optional<QColor> Dialogs::escolherCor(const QColor &inicial, const QString &titulo)
{
    return mostrarCor(inicial, titulo.isEmpty() ? QStringLiteral("Cor") : titulo);
}

// ---- current dialogs

Dialogs &dialogs()
{
    // An object that is set comes first, then the default function, then the stderr object.
    if (g_dialogs)
        return *g_dialogs;
    if (g_padrao)
        return *g_padrao();
    // A function-local static, so it is constructed on first use.
    static DialogsSemEcra semEcra;
    return semEcra;
}

void setDialogs(Dialogs *d)
{
    // The pointer is not owned, so the caller keeps the object alive. nullptr falls back to the
    // default.
    g_dialogs = d;
}

void setDialogsPadrao(Dialogs *(*padrao)())
{
    g_padrao = padrao;
}

// The destructor puts the saved pointer back, so nested scopes must end in reverse order.
UsarDialogs::UsarDialogs(Dialogs &d) : m_anterior(g_dialogs)
{
    g_dialogs = &d;
}

UsarDialogs::~UsarDialogs()
{
    g_dialogs = m_anterior;
}

std::optional<EscolhaImpressao> Dialogs::escolherImpressao(const PedidoImpressao &pedido)
{
    // The request is copied so the caller's request is left unchanged.
    PedidoImpressao p = pedido;
    if (p.titulo.isEmpty())
        p.titulo = QStringLiteral("Imprimir");
    // With minimo 3 and maximo 1, maximo becomes 3.
    p.maximo = std::max(p.minimo, p.maximo);
    auto e = mostrarImpressao(p);
    if (!e)
        return std::nullopt;
    // If no range was chosen, the whole span minimo..maximo is printed.
    if (!e->intervalo) {
        e->primeira = p.minimo;
        e->ultima = p.maximo;
    }
    e->primeira = std::clamp(e->primeira, p.minimo, p.maximo);
    // Clamping ultima from primeira keeps the order. With pages 1..10, an answer of 8..5 becomes
    // 8..8, and an answer of 0..12 becomes 1..10.
    e->ultima = std::clamp(e->ultima, e->primeira, p.maximo);
    // A copy count of 0 or less becomes 1.
    e->copias = std::max(1, e->copias);
    return e;
}

std::optional<EscolhaImpressao> Dialogs::mostrarImpressao(const PedidoImpressao &p)
{
    // Only the printer is asked for. copias and intervalo keep their struct defaults.
    const auto impressora = mostrarImpressoras(p.impressoras, p.actual, p.titulo);
    if (!impressora)
        return std::nullopt;
    EscolhaImpressao e;
    e.impressora = *impressora;
    e.primeira = p.minimo;
    e.ultima = p.maximo;
    return e;
}
