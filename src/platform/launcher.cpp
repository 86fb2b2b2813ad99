/*
 * Finds tools in the program folder, starts them without waiting, and opens URLs and files. Only
 * arrancar and abrir reach the system, and both are virtual, so RecordingLauncher replaces them
 * with recording. launcher() returns the object given to setLauncher, or a static real Launcher
 * when none was given.
 */
#include "platform/launcher.h"

#include "platform/caminhos.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

std::optional<QString> Launcher::localizar(const QString &pastaPrograma, const QString &nome)
{
    // A name made only of whitespace is rejected.
    const QString n = nome.trimmed();
    if (n.isEmpty())
        return std::nullopt;
    if (auto f = Caminhos::encontrarFicheiro(pastaPrograma, n))
        return f;
    // If "mostrario64.exe" is not found, "mostrario64" is tried. The size check keeps the bare
    // name ".exe" from becoming empty.
    if (n.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) && n.size() > 4)
        return Caminhos::encontrarFicheiro(pastaPrograma, n.chopped(4));
    return std::nullopt;
}

ResultadoArranque Launcher::iniciar(const QString &pastaPrograma, const QString &nome,
                                    const QStringList &argumentos)
{
    ResultadoArranque r;
    const auto programa = localizar(pastaPrograma, nome);
    if (!programa) {
        // programa stays empty when the tool is not found.
        r.erro = QStringLiteral("Não foi encontrado o programa '%1' na pasta do programa.")
                     .arg(nome.trimmed());
        return r;
    }
    // programa is recorded even if starting the tool then fails.
    r.programa = *programa;
    QString erro;
    if (!arrancar(*programa, argumentos, pastaPrograma, &erro))
        r.erro = QStringLiteral("Não foi possível iniciar o programa '%1'.%2")
                     .arg(nome.trimmed(), erro.isEmpty() ? QString() : QLatin1Char('\n') + erro);
    return r;
}

bool Launcher::abrirUrl(const QUrl &url)
{
    return url.isValid() && abrir(url);
}

bool Launcher::abrirFicheiro(const QString &caminho)
{
    if (caminho.isEmpty())
        return false;
    // A relative path is made absolute against the current directory before it becomes a file URL.
    return abrir(QUrl::fromLocalFile(QFileInfo(caminho).absoluteFilePath()));
}

bool Launcher::arrancar(const QString &programa, const QStringList &argumentos,
                        const QString &pasta, QString *erro)
{
    QProcess p;
    p.setProgram(programa);
    p.setArguments(argumentos);
    p.setWorkingDirectory(pasta);
    // A detached process is not waited for, and it outlives p.
    if (p.startDetached())
        return true;
    if (erro)
        *erro = p.errorString();
    return false;
}

bool Launcher::abrir(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

bool RecordingLauncher::arrancar(const QString &programa, const QStringList &argumentos,
                                 const QString &pasta, QString *erro)
{
    // The call is recorded even when it is set to fail.
    m_arranques.push_back({programa, argumentos, pasta});
    if (m_falhaArranque && erro)
        *erro = QStringLiteral("falha simulada");
    return !m_falhaArranque;
}

bool RecordingLauncher::abrir(const QUrl &url)
{
    m_aberturas.push_back(url);
    return !m_falhaAbertura;
}

namespace {
Launcher *g_launcher = nullptr;
}

Launcher &launcher()
{
    static Launcher real;
    // A pointer given to setLauncher is not owned.
    return g_launcher ? *g_launcher : real;
}

void setLauncher(Launcher *l)
{
    g_launcher = l;
}
