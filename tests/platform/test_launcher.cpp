#include "platform/launcher.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

class LauncherTest : public ::testing::Test {
protected:
    // Every helper writes into the temporary folder, so a folder that could not be made stops the
    // test here.
    void SetUp() override { ASSERT_TRUE(m_tmp.isValid()); }
    QString pasta() const { return m_tmp.path(); }

    // Makes the file's folders first, then writes it; executavel adds execute permission so the
    // tool can be started.
    void criar(const QString &rel, const QByteArray &conteudo, bool executavel)
    {
        QDir().mkpath(QFileInfo(pasta() + "/" + rel).path());
        QFile f(pasta() + "/" + rel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        f.close();
        if (executavel)
            f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
    }

    // The tool is not waited for: wait here for what it writes.
    static QByteArray esperarFicheiro(const QString &caminho)
    {
        // Polls every 20 ms for up to 10 seconds. The script writes "fim" last, so a file ending
        // in it is complete; an empty result means the tool never finished.
        QDeadlineTimer prazo(10000);
        while (!prazo.hasExpired()) {
            QFile f(caminho);
            if (f.open(QIODevice::ReadOnly)) {
                const QByteArray dados = f.readAll();
                if (dados.endsWith("fim\n"))
                    return dados;
            }
            QThread::msleep(20);
        }
        return {};
    }

    QTemporaryDir m_tmp;
};

TEST_F(LauncherTest, oldExeName_startsToolOfAnyCase_withArgumentsAsGiven_inProgramFolder)
{
    const QString saida = pasta() + "/saida.txt";
    // The script prints its working folder, then each argument in brackets on its own line, so any
    // splitting or joining of arguments would show.
    criar("SaneaBD",
          "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; echo fim; } > '"
              + saida.toUtf8() + "'\n",
          true);

    // Blanks, $HOME, ";" and "*" must arrive literally, each as a single argument, with nothing
    // expanded by a shell.
    const QStringList args{"7k31w1994", "dois com espaço", "$HOME;echo x", "*"};
    // The lower-case name with ".exe" still finds the file SaneaBD.
    const ResultadoArranque r = Launcher().iniciar(pasta(), "saneabd.exe", args);
    ASSERT_TRUE(r.ok()) << r.erro.toStdString();
    EXPECT_EQ(r.programa, pasta() + "/SaneaBD");

    const QByteArray escrito = esperarFicheiro(saida);
    // pwd prints the folder with links resolved, so the expected text uses canonicalPath rather
    // than the temporary path.
    const QString esperado = QDir(pasta()).canonicalPath()
                             + "\n[7k31w1994]\n[dois com espaço]\n[$HOME;echo x]\n[*]\nfim\n";
    EXPECT_EQ(QString::fromUtf8(escrito), esperado);
}

TEST_F(LauncherTest, missingTool_failsWithClearMessage)
{
    const ResultadoArranque r = Launcher().iniciar(pasta(), "saneabd.exe");
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.programa.isEmpty());
    EXPECT_EQ(r.erro, "Não foi encontrado o programa 'saneabd.exe' na pasta do programa.");
}

TEST_F(LauncherTest, toolThatCannotRun_failsWithMessage)
{
    // The file is neither executable nor a program, so it is found but the start itself fails.
    criar("copiarepo", "not a program", false);
    const ResultadoArranque r = Launcher().iniciar(pasta(), "copiarepo.exe", {"-r"});
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.erro.startsWith("Não foi possível iniciar o programa 'copiarepo.exe'.")) << r.erro.toStdString();
}

TEST_F(LauncherTest, localizar_namesWithFoldersAndExe_matchedWithoutRegardToCase)
{
    criar("ut/Cat1/Mostrario64", "", true);
    criar("ut/BRTextos64.exe", "", true);
    criar("transpor", "", true);
    // Backslashes and a leading separator are accepted, and each folder is matched without regard
    // to case. A file whose name really ends in ".exe" is found under that name. A missing folder,
    // a folder name, a bare ".exe" and an empty name give no result.
    const std::pair<const char *, const char *> casos[] = {
        {"\\ut\\cat1\\mostrario64.exe", "ut/Cat1/Mostrario64"},
        {"ut/CAT1/MOSTRARIO64", "ut/Cat1/Mostrario64"},
        {"\\ut\\brtextos64.exe", "ut/BRTextos64.exe"},
        {"TRANSPOR.EXE", "transpor"},
        {"ut\\cat2\\mostrario64.exe", nullptr},
        {"ut", nullptr},
        {".exe", nullptr},
        {"", nullptr},
    };
    for (const auto &[nome, esperado] : casos) {
        const auto r = Launcher::localizar(pasta(), nome);
        if (esperado)
            EXPECT_EQ(r, pasta() + "/" + esperado) << nome;
        else
            EXPECT_FALSE(r.has_value()) << nome;
    }
}

TEST_F(LauncherTest, recordingLauncher_recordsStartsAndOpenings)
{
    criar("ut/brcalculo", "", true);
    RecordingLauncher rec;
    // Installs rec as the launcher that launcher() returns; it is reset with nullptr before rec
    // goes out of scope.
    setLauncher(&rec);
    EXPECT_TRUE(launcher().iniciar(pasta(), "\\ut\\brcalculo.exe", {"QZB61"}).ok());
    // A tool that is not found is not recorded as a start, just as the empty URL below is not
    // recorded as an opening.
    EXPECT_FALSE(launcher().iniciar(pasta(), "falta.exe").ok());
    EXPECT_TRUE(launcher().abrirUrl(QUrl("https://exemplo.pt/suporte")));
    EXPECT_FALSE(launcher().abrirUrl(QUrl()));
    // The recorded file URL is the cleaned path, with "ut/.." removed.
    EXPECT_TRUE(launcher().abrirFicheiro(pasta() + "/ut/../carta.docx"));
    setLauncher(nullptr);

    ASSERT_EQ(rec.arranques().size(), 1u);
    EXPECT_EQ(rec.arranques()[0].programa, pasta() + "/ut/brcalculo");
    EXPECT_EQ(rec.arranques()[0].argumentos, QStringList{"QZB61"});
    EXPECT_EQ(rec.arranques()[0].pasta, pasta());
    ASSERT_EQ(rec.aberturas().size(), 2u);
    EXPECT_EQ(rec.aberturas()[0], QUrl("https://exemplo.pt/suporte"));
    EXPECT_EQ(rec.aberturas()[1], QUrl::fromLocalFile(pasta() + "/carta.docx"));
    EXPECT_NE(&launcher(), &rec);
}

TEST_F(LauncherTest, failedStart_reportedToCaller)
{
    criar("selagem", "", true);
    RecordingLauncher rec;
    // Makes the recorder report a failed start even though the tool is found; the located program
    // is still filled in.
    rec.setArranqueFalha(true);
    const ResultadoArranque r = rec.iniciar(pasta(), "selagem.exe");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.programa, pasta() + "/selagem");
    EXPECT_TRUE(r.erro.startsWith("Não foi possível iniciar o programa 'selagem.exe'."));
}

} // namespace
