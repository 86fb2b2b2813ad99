#pragma once
// Dialogs for tests: every dialog shown is recorded, and every question is answered from a
// queue of scripted answers in the order they were given. A message with only an OK button
// needs no answer. A question with no answer left, or whose next answer does not fit it (a
// "Sim" for an OK/Cancelar box, a text for a message box), is a fault of the code under test:
// it is recorded in falhas() and a std::logic_error is thrown, so that it cannot pass unseen.
//
//     ScriptedDialogs d;
//     UsarDialogs usar(d);
//     d.responder(Resposta::Sim).responderTexto("/tmp/x.rtf");
//     ...
//     EXPECT_TRUE(d.falhas().isEmpty());
//     EXPECT_EQ(d.mensagens().at(0).titulo, "Alterar  Defunto");

#include "platform/dialogs.h"

#include <deque>
#include <variant>
#include <vector>

class ScriptedDialogs : public Dialogs {
public:
    enum class Tipo { Mensagem, Texto, Abrir, Guardar, Impressora, Cor };

    // One dialog as it was shown.
    struct Registo {
        Tipo tipo;
        Mensagem mensagem;       // Mensagem
        PedidoTexto texto;       // Texto
        PedidoFicheiro ficheiro; // Abrir, Guardar
        QStringList impressoras; // Impressora (with texto.valorInicial = the current one)
        QColor cor;              // Cor: the colour offered
        QString titulo;          // Impressora, Cor
    };

    // Answers, used in order. A text answers an input box, a file dialog or a printer choice.
    ScriptedDialogs &responder(Resposta r);
    ScriptedDialogs &responderTexto(const QString &texto);
    ScriptedDialogs &responderCor(const QColor &cor);
    // Answers a print dialog (a text answers it too: that printer, every page, one copy).
    ScriptedDialogs &responderImpressao(const EscolhaImpressao &e);
    ScriptedDialogs &responderCancelar(); // cancels an input box or a file, printer or colour dialog

    const std::vector<Mensagem> &mensagens() const { return m_mensagens; }
    const std::vector<Registo> &registos() const { return m_registos; } // every dialog, in order
    const QStringList &falhas() const { return m_falhas; }
    int respostasPorUsar() const { return static_cast<int>(m_respostas.size()); }
    void limpar(); // forgets answers, records and failures

    // false: an unexpected question is recorded and answered with Cancelar (or the last button,
    // or a cancel) instead of throwing; for code that asks from inside a Qt event handler.
    void setLancarExcecao(bool lancar) { m_lancar = lancar; }

protected:
    Resposta mostrarMensagem(const Mensagem &m) override;
    std::optional<QString> mostrarPedidoTexto(const PedidoTexto &p) override;
    std::optional<QString> mostrarAbrir(const PedidoFicheiro &p) override;
    std::optional<QString> mostrarGuardar(const PedidoFicheiro &p) override;
    std::optional<QString> mostrarImpressoras(const QStringList &impressoras, const QString &actual,
                                              const QString &titulo) override;
    std::optional<QColor> mostrarCor(const QColor &inicial, const QString &titulo) override;
    std::optional<EscolhaImpressao> mostrarImpressao(const PedidoImpressao &p) override;

private:
    struct Cancelado {};
    using RespostaGuionada = std::variant<Resposta, QString, QColor, Cancelado, EscolhaImpressao>;

    std::optional<RespostaGuionada> proxima(const QString &descricao);
    void falhar(const QString &falha);
    template <typename T>
    std::optional<T> respostaDe(const QString &descricao);

    std::deque<RespostaGuionada> m_respostas;
    std::vector<Mensagem> m_mensagens;
    std::vector<Registo> m_registos;
    QStringList m_falhas;
    bool m_lancar = true;
};
