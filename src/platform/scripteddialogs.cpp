/*
 * Implements the test dialogs: each mostrar* call first appends a Registo, then looks at the front
 * of the scripted queue through proxima, which does not remove it. An answer is popped only once
 * it fits the dialog, so a mismatched answer stays queued after falhar records it (and throws,
 * unless throwing was turned off). respostaDe serves the typed dialogs and turns a Cancelado into
 * no value; messages and print dialogs add rules of their own.
 */
#include "platform/scripteddialogs.h"

#include <stdexcept>

namespace {

// Joins the text of each button, in respostasDe order, with slashes, for failure descriptions.
QString nomeBotoes(Botoes b)
{
    QStringList t;
    for (Resposta r : respostasDe(b))
        t << textoDe(r);
    return t.join(QLatin1Char('/'));
}

} // namespace

// Each responder* call appends to the back and returns this object, so chained answers are used in
// the order written.
ScriptedDialogs &ScriptedDialogs::responder(Resposta r)
{
    m_respostas.emplace_back(r);
    return *this;
}

ScriptedDialogs &ScriptedDialogs::responderTexto(const QString &texto)
{
    m_respostas.emplace_back(texto);
    return *this;
}

ScriptedDialogs &ScriptedDialogs::responderCor(const QColor &cor)
{
    m_respostas.emplace_back(cor);
    return *this;
}

ScriptedDialogs &ScriptedDialogs::responderCancelar()
{
    m_respostas.emplace_back(Cancelado{});
    return *this;
}

// The throwing setting is kept.
void ScriptedDialogs::limpar()
{
    m_respostas.clear();
    m_mensagens.clear();
    m_registos.clear();
    m_falhas.clear();
}

// The failure is recorded before the throw, so falhas() holds it even when the exception is
// caught.
void ScriptedDialogs::falhar(const QString &falha)
{
    m_falhas << falha;
    if (m_lancar)
        throw std::logic_error(falha.toStdString());
}

// Looks at the front without removing it, because callers pop only once the answer fits. An empty
// queue is a failure and gives no value when throwing is off.
std::optional<ScriptedDialogs::RespostaGuionada> ScriptedDialogs::proxima(const QString &descricao)
{
    if (m_respostas.empty()) {
        falhar(QStringLiteral("Pergunta inesperada, sem resposta prevista: %1").arg(descricao));
        return std::nullopt;
    }
    return m_respostas.front();
}

Resposta ScriptedDialogs::mostrarMensagem(const Mensagem &m)
{
    // Recorded before any answer, so a message that ends in a throw is still listed.
    m_mensagens.push_back(m);
    m_registos.push_back({Tipo::Mensagem, m, {}, {}, {}, {}, {}});
    const QList<Resposta> possiveis = respostasDe(m.botoes);
    // A box with a single button answers itself and leaves the queue alone.
    if (possiveis.size() == 1)
        return possiveis.first();

    const QString descricao = QStringLiteral("mensagem \"%1\" (%2), botões %3")
                                  .arg(m.texto, m.titulo, nomeBotoes(m.botoes));
    // The answer when the script fails and throwing is off: Cancelar if the box has it, else the
    // last button.
    const Resposta recurso = possiveis.contains(Resposta::Cancelar) ? Resposta::Cancelar : possiveis.last();
    const auto r = proxima(descricao);
    if (!r)
        return recurso;
    const Resposta *resposta = std::get_if<Resposta>(&*r);
    // An answer that is not a Resposta, or a button the box lacks, is a failure, and the answer
    // stays queued for the next dialog.
    if (!resposta || !possiveis.contains(*resposta)) {
        falhar(QStringLiteral("A resposta prevista não serve para: %1").arg(descricao));
        return recurso;
    }
    m_respostas.pop_front();
    return *resposta;
}

// A Cancelado fits every typed dialog and gives no value; otherwise the front must hold exactly T,
// and on a mismatch it stays queued.
template <typename T>
std::optional<T> ScriptedDialogs::respostaDe(const QString &descricao)
{
    const auto r = proxima(descricao);
    if (!r)
        return std::nullopt;
    if (std::holds_alternative<Cancelado>(*r)) {
        m_respostas.pop_front();
        return std::nullopt;
    }
    const T *valor = std::get_if<T>(&*r);
    if (!valor) {
        falhar(QStringLiteral("A resposta prevista não serve para: %1").arg(descricao));
        return std::nullopt;
    }
    // Copied before the pop, which destroys the variant holding the value.
    const T copia = *valor;
    m_respostas.pop_front();
    return copia;
}

std::optional<QString> ScriptedDialogs::mostrarPedidoTexto(const PedidoTexto &p)
{
    m_registos.push_back({Tipo::Texto, {}, p, {}, {}, {}, {}});
    return respostaDe<QString>(QStringLiteral("pedido de texto \"%1\" (%2)").arg(p.texto, p.titulo));
}

std::optional<QString> ScriptedDialogs::mostrarAbrir(const PedidoFicheiro &p)
{
    m_registos.push_back({Tipo::Abrir, {}, {}, p, {}, {}, {}});
    return respostaDe<QString>(QStringLiteral("diálogo de abrir ficheiro \"%1\"").arg(p.titulo));
}

std::optional<QString> ScriptedDialogs::mostrarGuardar(const PedidoFicheiro &p)
{
    m_registos.push_back({Tipo::Guardar, {}, {}, p, {}, {}, {}});
    return respostaDe<QString>(QStringLiteral("diálogo de guardar ficheiro \"%1\"").arg(p.titulo));
}

std::optional<QString> ScriptedDialogs::mostrarImpressoras(const QStringList &impressoras,
                                                           const QString &actual,
                                                           const QString &titulo)
{
    // The printer choice uses PedidoTexto to hold the title and the current printer, the one the
    // header names as valorInicial.
    m_registos.push_back({Tipo::Impressora, {}, {QString(), titulo, actual}, {}, impressoras, {}, titulo});
    return respostaDe<QString>(QStringLiteral("escolha de impressora \"%1\"").arg(titulo));
}

std::optional<QColor> ScriptedDialogs::mostrarCor(const QColor &inicial, const QString &titulo)
{
    m_registos.push_back({Tipo::Cor, {}, {}, {}, {}, inicial, titulo});
    return respostaDe<QColor>(QStringLiteral("escolha de cor \"%1\"").arg(titulo));
}

ScriptedDialogs &ScriptedDialogs::responderImpressao(const EscolhaImpressao &e)
{
    m_respostas.push_back(e);
    return *this;
}

std::optional<EscolhaImpressao> ScriptedDialogs::mostrarImpressao(const PedidoImpressao &p)
{
    m_registos.push_back({Tipo::Impressora, {}, {QString(), p.titulo, p.actual}, {}, p.impressoras, {}, p.titulo});
    const QString descricao = QStringLiteral("diálogo de impressão \"%1\"").arg(p.titulo);
    const auto r = proxima(descricao);
    // A plain text answers a print dialog with only the printer set and the rest of
    // EscolhaImpressao at its defaults; any other front goes through respostaDe, so a Cancelado or
    // an EscolhaImpressao fits too.
    if (r && std::holds_alternative<QString>(*r)) {
        EscolhaImpressao e;
        e.impressora = std::get<QString>(*r);
        m_respostas.pop_front();
        return e;
    }
    return respostaDe<EscolhaImpressao>(descricao);
}
