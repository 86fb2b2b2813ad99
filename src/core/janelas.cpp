/*
 * Keeps a registry of window factories by name, each with a guarded pointer to the window it made,
 * so a window is created once and reused until it is destroyed or forgotten. obter creates it on
 * demand, or shows a message when no factory was registered. fechar closes a window through its
 * MDI frame when it has one.
 */
#include "core/janelas.h"

#include "platform/dialogs.h"

#include <QHash>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace {
struct Registo {
    Janelas::Fabrica fabrica;
    // QPointer turns null when the window is destroyed, so the next obter makes a new one.
    QPointer<QWidget> janela;
};

QHash<QString, Registo> &registos()
{
    // A function-local static is built on first use, so registrations made during start-up always
    // find it.
    static QHash<QString, Registo> r;
    return r;
}
} // namespace

void Janelas::registar(const QString &nome, Fabrica fabrica)
{
    registos()[nome].fabrica = std::move(fabrica);
}

bool Janelas::registada(const QString &nome)
{
    // obter's operator[] can add an entry with no factory, so contains alone would count
    // unregistered names.
    return registos().contains(nome) && registos()[nome].fabrica;
}

QStringList Janelas::registadas()
{
    QStringList r;
    for (auto it = registos().cbegin(); it != registos().cend(); ++it)
        if (it->fabrica)
            r << it.key();
    r.sort();
    return r;
}

QWidget *Janelas::existente(const QString &nome)
{
    const auto it = registos().constFind(nome);
    return it == registos().constEnd() ? nullptr : it->janela.data();
}

QWidget *Janelas::obter(const QString &nome, const QString &legenda)
{
    // operator[] adds an empty entry for an unknown name; a later registar fills that same entry.
    Registo &r = registos()[nome];
    if (r.janela)
        return r.janela;
    if (!r.fabrica) {
        dialogs().mensagem(QStringLiteral("A janela \"%1\" ainda não está disponível nesta versão do programa.")
                               .arg(legenda.isEmpty() ? nome : legenda),
                           QStringLiteral("Abertura de janelas"), Icone::Informacao);
        return nullptr;
    }
    // A factory returning nullptr leaves nothing remembered, so the next call runs it again.
    r.janela = r.fabrica();
    return r.janela;
}

void Janelas::esquecerTodas()
{
    // Only the pointers are dropped: the factories stay, and the windows themselves are not closed
    // here.
    for (Registo &r : registos())
        r.janela.clear();
}

void Janelas::fechar(QWidget *janela)
{
    // Inside an MDI area the frame is closed, so that no empty frame is left behind.
    if (auto *moldura = qobject_cast<QMdiSubWindow *>(janela->parentWidget()))
        moldura->close();
    else
        janela->close();
}
