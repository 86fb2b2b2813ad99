#pragma once
// Starting the sibling tools that live in the program folder, and opening files and web pages
// with the desktop's own programs. A tool is started with an argument list (never through a
// shell), in the program folder, and is not waited for.
// Tests put a RecordingLauncher in place, so that nothing is started or opened for real.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>
#include <vector>

struct ResultadoArranque {
    QString programa; // the file found (empty when none)
    QString erro;     // empty when the tool was started
    bool ok() const { return erro.isEmpty(); }
    explicit operator bool() const { return ok(); }
};

class Launcher {
public:
    virtual ~Launcher() = default;

    // The tool `nome` of the program folder: a name, or a path inside it with "\" or "/"
    // ("ut\cat1\mostrario64.exe"), matched without regard to letter case; the old name is tried
    // as given, then without its ".exe".
    static std::optional<QString> localizar(const QString &pastaPrograma, const QString &nome);

    // Finds and starts the tool. A missing tool gives
    // "Não foi encontrado o programa '<nome>' na pasta do programa."
    ResultadoArranque iniciar(const QString &pastaPrograma, const QString &nome,
                              const QStringList &argumentos = {});

    // Opens a web page, or a file with the desktop's default program for it.
    bool abrirUrl(const QUrl &url);
    bool abrirFicheiro(const QString &caminho);

protected:
    // The two acts that reach the system.
    virtual bool arrancar(const QString &programa, const QStringList &argumentos,
                          const QString &pasta, QString *erro);
    virtual bool abrir(const QUrl &url);
};

// Records what would have been started or opened.
class RecordingLauncher : public Launcher {
public:
    struct Arranque {
        QString programa;
        QStringList argumentos;
        QString pasta;
    };
    const std::vector<Arranque> &arranques() const { return m_arranques; }
    const std::vector<QUrl> &aberturas() const { return m_aberturas; }
    // What the next calls report to their callers.
    void setArranqueFalha(bool falha) { m_falhaArranque = falha; }
    void setAberturaFalha(bool falha) { m_falhaAbertura = falha; }

protected:
    bool arrancar(const QString &programa, const QStringList &argumentos, const QString &pasta,
                  QString *erro) override;
    bool abrir(const QUrl &url) override;

private:
    std::vector<Arranque> m_arranques;
    std::vector<QUrl> m_aberturas;
    bool m_falhaArranque = false;
    bool m_falhaAbertura = false;
};

// The launcher every window uses; nullptr puts the real one back.
Launcher &launcher();
void setLauncher(Launcher *l);
