/*
 * Builds a window's controls from its table of fields and keeps three lookups: the owning list in
 * table order, name to control, and each focusable widget to its control. One event filter on
 * every focusable widget turns focus changes into the focus colours and into the handlers stored
 * by aoEntrar and aoSair. The column routines walk the owning list and touch only fields that name
 * a column. Handlers are looked up by control name, so an unknown name throws at registration and
 * not when focus moves.
 */
#include "core/formulario.h"

#include "core/modulogeral.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFocusEvent>
#include <QRadioButton>
#include <QWidget>

Formulario::Formulario(QWidget *janela, std::span<const CampoFormulario> campos) : QObject(janela)
{
    for (const CampoFormulario &campo : campos) {
        const QString nome = QString::fromUtf8(campo.controlo);
        // The check runs before the control is made, so a repeated name throws before its widget
        // exists; controls made earlier in the loop stay inside `janela`.
        if (m_porNome.contains(nome))
            throw ErroFormulario("controlo repetido na tabela: " + nome.toStdString());
        auto c = Controlo::para(campo);
        QWidget *w = c->criar(janela);
        QList<QWidget *> focaveis{w};
        // An option group takes the focus in its buttons, not in its container, so every child
        // widget is filtered and mapped to the same control.
        if (campo.especie == EspecieControlo::Opcoes)
            focaveis = w->findChildren<QWidget *>();
        for (QWidget *f : focaveis) {
            f->installEventFilter(this);
            m_porWidget.insert(f, c.get());
        }
        m_porNome.insert(nome, c.get());
        m_controlos.push_back(std::move(c));
    }
}

Formulario::~Formulario()
{
    // The widgets may outlive this object by a moment and still send focus events.
    for (auto it = m_porWidget.cbegin(); it != m_porWidget.cend(); ++it)
        it.key()->removeEventFilter(this);
}

Controlo &Formulario::controlo(const QString &nome) const
{
    Controlo *c = m_porNome.value(nome);
    if (!c)
        throw ErroFormulario("controlo desconhecido: " + nome.toStdString());
    return *c;
}

QButtonGroup *Formulario::grupo(const QString &nome) const
{
    Controlo &c = controlo(nome);
    // Only a button group that is a direct child of the group's widget counts; any other kind of
    // control gives nullptr and so throws.
    auto *g = c.campo().especie == EspecieControlo::Opcoes
                  ? c.widget()->findChild<QButtonGroup *>(QString(), Qt::FindDirectChildrenOnly)
                  : nullptr;
    if (!g)
        throw ErroFormulario("controlo de outro tipo: " + nome.toStdString());
    return g;
}

void Formulario::limpar()
{
    for (const auto &c : m_controlos)
        c->limpar();
}

void Formulario::escreverColunas(const QVariantMap &linha)
{
    for (const auto &c : m_controlos)
        if (c->campo().coluna)
            c->escrever(linha.value(QString::fromUtf8(c->campo().coluna)));
}

QVariantMap Formulario::lerColunas() const
{
    QVariantMap linha;
    for (const auto &c : m_controlos)
        if (c->campo().coluna)
            linha.insert(QString::fromUtf8(c->campo().coluna), c->ler());
    return linha;
}

void Formulario::aoSair(const QString &nome, std::function<void()> accao)
{
    m_aoSair.insert(&controlo(nome), std::move(accao));
}

void Formulario::aoEntrar(const QString &nome, std::function<void()> accao)
{
    m_aoEntrar.insert(&controlo(nome), std::move(accao));
}

bool Formulario::eventFilter(QObject *o, QEvent *e)
{
    // Returning false always lets the widget handle the event itself; the filter only watches.
    if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut)
        return false;
    Controlo *c = m_porWidget.value(o);
    if (!c)
        return false;
    if (e->type() == QEvent::FocusIn) {
        if (c->campo().coraFoco)
            CorEntrada(c->widget());
        if (const auto a = m_aoEntrar.value(c))
            a();
    } else {
        if (c->campo().coraFoco)
            CorSaida(c->widget());
        // The colour is restored on every focus loss, but the leave handler runs only when
        // SaidaDoOperador accepts this focus event.
        if (SaidaDoOperador(static_cast<QFocusEvent *>(e)))
            if (const auto a = m_aoSair.value(c))
                a();
    }
    return false;
}
