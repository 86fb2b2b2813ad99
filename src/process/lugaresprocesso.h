#pragma once
// The place fields of the process window: the right arrow in a place box looks its text up in
// the address book's entries of that box's kind, Ctrl+P in a municipality box finds the first
// entry of its list holding the typed text, a parish picked from the address book fills its
// municipality, district and country (or nationality) on leaving the box, and the address
// book's send writes the parish and municipality of the tab shown. The window's controls are
// reached by name, its tab through JanelaProcesso.

#include <QObject>
#include <QVariantMap>
#include <functional>

class JanelaProcesso;
class QComboBox;
class QWidget;

class LugaresProcesso : public QObject {
public:
    // A control of the window by its name (an unknown name is the window's fault to report).
    using Controlo = std::function<QWidget *(const QString &nome)>;

    // Watches the window's place boxes; `janela` parents the search dialog. The window owns it
    // and lets it go before its controls.
    LugaresProcesso(QWidget *janela, JanelaProcesso &processo, Controlo controlo);

    // Another process is shown or begun: the parish codes picked for the last one are dropped.
    void esquecerFreguesias();
    // The right-arrow look-up of a place box in the address book's entries of `tipo`.
    void ProcuraEndereco(QComboBox *caixa, int tipo);
    // Ctrl+P in a municipality box: the first entry of its list containing the typed text.
    void ProcuraLista(QComboBox *caixa);
    // The address book's send (JanelaProcesso::receberEndereco).
    void receberEndereco(const QVariantMap &entrada);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void preencheFreguesia(const QString &caixaFreguesia);
    template <typename T> T *c(const QString &nome) const;

    QWidget *m_janela;
    JanelaProcesso &m_processo;
    Controlo m_controlo;
};
