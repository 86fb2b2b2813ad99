#pragma once
// The end of the program. Ending is immediate, as the program has always done it: the close
// hooks run (the core registers the closing of the databases), and then the process ends without
// any window receiving its closing events and without returning to the caller.
// Tests put a recording end in its place.

#include <QString>
#include <exception>
#include <functional>

class AppExit {
public:
    virtual ~AppExit() = default;

    // Runs the close hooks, then ends. The real end never returns.
    void terminar(int codigo = 0);

    // Registers a close hook under a name; the same name replaces the earlier hook. Hooks run
    // newest first, each once per end; one that throws does not stop the end.
    static void aoTerminar(const QString &nome, std::function<void()> fecho);
    static void esquecer(const QString &nome);

protected:
    virtual void encerrar(int codigo) = 0;
};

// Ends the process at once (see appexit.cpp for why not through the event loop).
class ProcessExit : public AppExit {
protected:
    void encerrar(int codigo) override;
};

// Thrown by RecordingAppExit so that, as in the real end, nothing after terminar() runs.
class ProgramaTerminado : public std::exception {
public:
    explicit ProgramaTerminado(int codigo) : m_codigo(codigo) {}
    int codigo() const { return m_codigo; }
    const char *what() const noexcept override { return "o programa terminou"; }

private:
    int m_codigo;
};

// For tests: records the end. By default it throws ProgramaTerminado; code that ends from inside
// a Qt event handler, where an exception must not pass, is tested with lancar = false.
class RecordingAppExit : public AppExit {
public:
    explicit RecordingAppExit(bool lancar = true) : m_lancar(lancar) {}
    bool terminou() const { return m_vezes > 0; }
    int vezes() const { return m_vezes; }
    int codigo() const { return m_codigo; }

protected:
    void encerrar(int codigo) override;

private:
    bool m_lancar;
    int m_vezes = 0;
    int m_codigo = 0;
};

// The end every part of the program calls; nullptr puts the real one back.
AppExit &appExit();
void setAppExit(AppExit *e);
