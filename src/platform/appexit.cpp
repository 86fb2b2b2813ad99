#include "platform/appexit.h"

#include <QDebug>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

struct Fecho {
    QString nome;
    std::function<void()> fn;
};

std::vector<Fecho> &fechos()
{
    static std::vector<Fecho> lista;
    return lista;
}

AppExit *g_appExit = nullptr;

} // namespace

void AppExit::aoTerminar(const QString &nome, std::function<void()> fecho)
{
    esquecer(nome);
    fechos().push_back({nome, std::move(fecho)});
}

void AppExit::esquecer(const QString &nome)
{
    auto &l = fechos();
    std::erase_if(l, [&](const Fecho &f) { return f.nome == nome; });
}

void AppExit::terminar(int codigo)
{
    // A hook that ends the program itself must not run the hooks a second time.
    static bool aTerminar = false;
    if (!aTerminar) {
        aTerminar = true;
        const std::vector<Fecho> lista = fechos();
        for (auto it = lista.rbegin(); it != lista.rend(); ++it) {
            try {
                if (it->fn)
                    it->fn();
            } catch (const std::exception &e) {
                qWarning("Falha ao fechar '%s': %s", qUtf8Printable(it->nome), e.what());
            } catch (...) {
                qWarning("Falha ao fechar '%s'", qUtf8Printable(it->nome));
            }
        }
        aTerminar = false;
    }
    encerrar(codigo);
}

// Not QCoreApplication::exit(): it only leaves the event loop, so it does nothing during
// start-up (before the loop runs) and lets the caller's following statements run.
// Not std::exit(): it runs the static destructors of Qt's globals while the QApplication and
// the windows still live. The hooks have closed what matters (databases, lock file), so the
// output is flushed and the process ends here.
void ProcessExit::encerrar(int codigo)
{
    std::fflush(nullptr);
    std::_Exit(codigo);
}

void RecordingAppExit::encerrar(int codigo)
{
    ++m_vezes;
    m_codigo = codigo;
    if (m_lancar)
        throw ProgramaTerminado(codigo);
}

AppExit &appExit()
{
    static ProcessExit real;
    return g_appExit ? *g_appExit : real;
}

void setAppExit(AppExit *e)
{
    g_appExit = e;
}
