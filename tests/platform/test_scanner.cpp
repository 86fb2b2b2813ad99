// The scanner through SANE's own "test" backend, which stands in for a real device: a
// configuration folder naming only that backend is put in place before SANE starts. SANE keeps
// the first configuration folder it was given for the rest of the process, so every test of this
// program writes its configuration into that one folder.
#include "platform/scanner.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class ScannerTeste : public testing::Test {
protected:
    static inline QTemporaryDir *pastaSane = nullptr;
    QTemporaryDir pasta; // the workstation's own settings
    QByteArray antes;

    static void SetUpTestSuite()
    {
        if (!pastaSane)
            pastaSane = new QTemporaryDir; // lives as long as the process: SANE keeps its path
    }

    void SetUp() override
    {
        antes = qgetenv("SANE_CONFIG_DIR");
        // 30 x 60 mm at 100 dpi, grey, 8 bits: 118 x 236 pixels.
        configurar("number_of_devices 2\nmode Gray\ndepth 8\nresolution 100\n"
                   "tl_x 0\ntl_y 0\nbr_x 30\nbr_y 60\n");
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, pasta.filePath(QStringLiteral("posto")));
    }
    void TearDown() override
    {
        if (antes.isNull())
            qunsetenv("SANE_CONFIG_DIR");
        else
            qputenv("SANE_CONFIG_DIR", antes);
    }
    void configurar(const QByteArray &testConf, const QByteArray &dllConf = "test\n")
    {
        escreve(QStringLiteral("dll.conf"), dllConf);
        escreve(QStringLiteral("test.conf"), testConf);
        qputenv("SANE_CONFIG_DIR", QFile::encodeName(pastaSane->path()));
    }
    void escreve(const QString &nome, const QByteArray &bytes)
    {
        QFile f(pastaSane->filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
};

TEST_F(ScannerTeste, listsTheTestDevicesWithADescription)
{
    QString erro;
    const QList<DispositivoScanner> lista = Scanner::dispositivos(&erro);
    ASSERT_EQ(lista.size(), 2) << erro.toStdString();
    EXPECT_EQ(lista[0].nome, QStringLiteral("test:0"));
    EXPECT_EQ(lista[1].nome, QStringLiteral("test:1"));
    EXPECT_FALSE(lista[0].descricao.isEmpty());
}

TEST_F(ScannerTeste, noBackend_givesTheNoScannerMessage)
{
    configurar({}, "# nenhum\n");
    QString erro;
    EXPECT_TRUE(Scanner::dispositivos(&erro).isEmpty());
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi encontrado nenhum digitalizador."))) << erro.toStdString();

    // A scan with no scanner chosen and none found says the same.
    erro.clear();
    EXPECT_TRUE(Scanner::digitalizar({}, &erro).isNull());
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi encontrado nenhum digitalizador."))) << erro.toStdString();
}

TEST_F(ScannerTeste, scansAPageOfTheConfiguredSize)
{
    QString erro;
    QList<int> progresso;
    Scanner::Opcoes opcoes;
    opcoes.cor = false;
    opcoes.progresso = [&](int p) {
        progresso << p;
        return true;
    };
    const QImage img = Scanner::digitalizar(QStringLiteral("test:0"), &erro, opcoes);
    ASSERT_FALSE(img.isNull()) << erro.toStdString();
    EXPECT_EQ(img.size(), QSize(118, 236));
    EXPECT_EQ(img.format(), QImage::Format_Grayscale8);
    ASSERT_FALSE(progresso.isEmpty());
    EXPECT_EQ(progresso.last(), 100);
    EXPECT_TRUE(std::is_sorted(progresso.begin(), progresso.end()));
}

TEST_F(ScannerTeste, colourAndResolutionAreAskedOfTheDevice)
{
    Scanner::Opcoes opcoes;
    opcoes.cor = true;
    opcoes.resolucao = 200;
    QString erro;
    const QImage img = Scanner::digitalizar(QStringLiteral("test:1"), &erro, opcoes);
    ASSERT_FALSE(img.isNull()) << erro.toStdString();
    EXPECT_EQ(img.format(), QImage::Format_RGB888);
    EXPECT_NEAR(img.width(), 236, 1);
    EXPECT_NEAR(img.height(), 472, 1);
}

TEST_F(ScannerTeste, emptyName_usesTheWorkstationsChoice)
{
    EXPECT_TRUE(Scanner::escolhido().isEmpty());
    Scanner::setEscolhido(QStringLiteral("test:9"));
    EXPECT_EQ(Scanner::escolhido(), QStringLiteral("test:9"));
    QString erro;
    EXPECT_TRUE(Scanner::digitalizar({}, &erro).isNull()); // the chosen one is not there
    EXPECT_TRUE(erro.contains(QStringLiteral("\"test:9\" não foi encontrado"))) << erro.toStdString();

    Scanner::setEscolhido(QStringLiteral("test:1"));
    EXPECT_FALSE(Scanner::digitalizar({}, &erro).isNull()) << erro.toStdString();
}

TEST_F(ScannerTeste, unknownDevice_givesTheNotFoundMessage)
{
    for (const char *nome : {"test:7", "inexistente:0"}) {
        QString erro;
        EXPECT_TRUE(Scanner::digitalizar(QString::fromUtf8(nome), &erro).isNull());
        EXPECT_EQ(erro, QStringLiteral("O digitalizador \"%1\" não foi encontrado.\n"
                                       "Verifique se está ligado ou escolha outro nas Configurações.")
                            .arg(QString::fromUtf8(nome)));
    }
}

// SANE's test backend stops its reader thread with an asynchronous cancel, which now and then
// catches that thread inside the C library's allocator and leaves the process hung for good (in
// the cancel, or later in its exit handlers). The failing scans therefore run in a child process
// that leaves with _exit; a child the backend left hung is ended and the scans run again.
int emProcessoFilho(const std::function<int()> &corpo, int segundos)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0)
        _exit(corpo());
    for (int i = 0; i < segundos * 10; ++i) {
        int estado = 0;
        if (waitpid(pid, &estado, WNOHANG) == pid)
            return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
        usleep(100000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

TEST_F(ScannerTeste, aDeviceThatStops_isReportedWithItsReason)
{
    const struct {
        const char *estado;
        const char *motivo;
    } casos[] = {
        {"SANE_STATUS_JAMMED", "o papel encravou"},
        {"SANE_STATUS_IO_ERROR", "erro de comunicação com o digitalizador"},
        {"SANE_STATUS_COVER_OPEN", "a tampa do digitalizador está aberta"},
    };
    auto digitalizarTodos = [&] {
        int falhas = 0;
        for (const auto &caso : casos) {
            configurar(QByteArray("number_of_devices 1\nmode Gray\nresolution 100\nbr_x 30\nbr_y 60\n"
                                  "read-status-code ")
                       + caso.estado + "\n");
            QString erro;
            const bool nula = Scanner::digitalizar(QStringLiteral("test:0"), &erro).isNull();
            const QString esperado = QStringLiteral("O digitalizador \"test:0\" parou sem digitalizar a página: %1.")
                                         .arg(QString::fromUtf8(caso.motivo));
            if (!nula || erro != esperado) {
                std::fprintf(stderr, "%s: \"%s\"\n", caso.estado, qPrintable(erro));
                ++falhas;
            }
        }
        std::fflush(stderr);
        return falhas;
    };
    int resultado = -1;
    for (int tentativa = 0; tentativa < 3 && resultado == -1; ++tentativa)
        resultado = emProcessoFilho(digitalizarTodos, 30);
    EXPECT_EQ(resultado, 0);
}

TEST_F(ScannerTeste, stoppingFromTheProgressCallback_cancelsTheScan)
{
    Scanner::Opcoes opcoes;
    opcoes.progresso = [](int) { return false; };
    QString erro;
    EXPECT_TRUE(Scanner::digitalizar(QStringLiteral("test:0"), &erro, opcoes).isNull());
    EXPECT_TRUE(erro.endsWith(QStringLiteral("digitalização cancelada."))) << erro.toStdString();
}

} // namespace
