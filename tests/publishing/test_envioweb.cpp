// "Publicar" against a real FTP server on 127.0.0.1: every file of the web folder lands at the
// remote path of each setting with its bytes, the bar ends at 100 without passing it and the mark
// turns "OK"; a refused file, a stalled transfer and a server nobody answers on each log the file
// that did not arrive, keep the red "X" and leave the window usable; the steps are off while the
// upload runs, and closing the window stops it.

#include "publishing/envioweb.h"
#include "publishing/publinet.h"

#include "pastapublicacao.h"
#include "support/servidoresteste.h"

#include "core/dadosconfig.h"
#include "core/janelas.h"
#include "platform/relogio.h"
#include "platform/sessaocurl.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(EnvioWebRegras, remotePathAndAccountOfEachSetting)
{
    // One set of settings serves every case; the loop changes only subdominioProprio and
    // plataforma.
    DefinicoesEnvio d;
    d.utilizador = "proprio";
    d.palavra = "p1";
    d.servidor = "ftp.agencia.pt";
    d.pasta = "/www/avisos";
    d.subdominio = "silva";
    d.utilizadorAlojamento = "rw415263";
    d.palavraAlojamento = "wrTqPM#4";
    d.servidorAlojamento = "missas.alojamento.example";
    const auto N = TipoPublicacao::Necrologia, M = TipoPublicacao::Missas;
    const struct {
        TipoPublicacao tipo;
        bool sub;
        quint8 plataforma;
        const char *caminho, *utilizador, *servidor;
    } casos[] = {
        // Own server: the folder box and the name with nothing between them, whatever the platform.
        {N, false, 0, "/www/avisosD12.jpg", "proprio", "ftp.agencia.pt"},
        {M, false, 1, "/www/avisosD12.jpg", "proprio", "ftp.agencia.pt"},
        {N, true, 0, "\\Web\\silva\\necrologia\\D12.jpg", "proprio", "ftp.agencia.pt"},
        {N, true, 1, "/web/silva/necrologia/D12.jpg", "proprio", "ftp.agencia.pt"},
        {M, true, 0, "\\Web\\silva\\missas\\D12.jpg", "rw415263", "missas.alojamento.example"},
        {M, true, 2, "/Web/silva/missas/D12.jpg", "rw415263", "missas.alojamento.example"},
    };
    // With a subdomain, platform 0 builds a backslash path under "\Web", platform 1 a slash path
    // under "/web" and platform 2 one under "/Web". Mass notices with a subdomain use the hosting
    // account and server; every other case uses the own ones.
    for (const auto &k : casos) {
        d.subdominioProprio = k.sub;
        d.plataforma = k.plataforma;
        EXPECT_EQ(EnvioWebRegras::caminhoRemoto(k.tipo, d, "D12.jpg"), QString::fromUtf8(k.caminho));
        const ContaFtp c = EnvioWebRegras::conta(k.tipo, d);
        EXPECT_EQ(c.utilizador, k.utilizador) << k.caminho;
        EXPECT_EQ(c.servidor, k.servidor) << k.caminho;
    }
    // With a server reply, the line shows the reply 550 rather than the transfer code 25, names
    // the notice kind and quotes the server's text.
    ResultadoRede r;
    r.codigo = 25;
    r.resposta = 550;
    r.respostaTexto = "550 Not enough privileges.";
    EXPECT_EQ(EnvioWebRegras::linhaNaoPublicado(N, r, "D12.jpg"),
              "Erro: 550 ao publicar Necrologia (Inet1: Falso) - O Ficheiro: D12.jpg não foi publicado: o servidor "
              "recusou o ficheiro (resposta do servidor: 550 Not enough privileges.)\r\n");
    // Reset so no reply is left over. With none, the code 7 is shown, and for mass notices no kind
    // name follows "publicar".
    r = {};
    r.codigo = 7;
    EXPECT_TRUE(EnvioWebRegras::linhaNaoPublicado(M, r, "x.html")
                    .startsWith("Erro: 7 ao publicar (Inet1: Falso) - O Ficheiro: x.html não foi publicado: "));
}

TEST(EnvioWeb, anEmptyWebFolderGoes0_10_100AndIsComplete_withoutConnecting)
{
    QTemporaryDir vazia;
    QDir(vazia.path()).mkdir("sub"); // folders are not sent
    EnvioWeb envio(TipoPublicacao::Necrologia);
    QSignalSpy barra(&envio, &EnvioWeb::percentagem), fim(&envio, &EnvioWeb::terminou);
    DefinicoesEnvio d;
    d.servidor = QStringLiteral("127.0.0.1:%1").arg(portaSemServidor());
    // The address is a port with nothing listening, so a finish reporting true shows that an empty
    // folder needs no connection.
    envio.iniciar(vazia.path(), d, 3);
    // The finished signal has already come when iniciar returns, so no waiting is needed.
    ASSERT_EQ(fim.size(), 1);
    EXPECT_TRUE(fim.first().first().toBool());
    QList<int> valores;
    for (const auto &v : barra)
        valores << v.first().toInt();
    // Even with nothing to send, the bar passes through 0, 10 and 100.
    EXPECT_EQ(valores, (QList<int>{0, 10, 100}));
}

struct Publicacao : testing::Test, PastaPublicacao {
    // A fixed clock keeps the processes' death and mass dates, some days before and after it, in
    // the same place relative to now on every run.
    RelogioFixo clock{QDateTime(QDate(2026, 12, 10), QTime(10, 0))};
    // A QPointer lets gerar and the destructor delete the window safely even after the window has
    // deleted itself on close, as the last test relies on.
    QPointer<PubliNet> janela;

    Publicacao()
    {
        setRelogio(&clock);
        registarJanelasPublicacao();
        // Short connection and no-data limits let stalled and unanswered transfers fail within the
        // tests' waits; the destructor restores the defaults.
        SessaoCurl::setLimitesPredefinidos({.ligacao = 5, .semDados = 2});
        for (int i = 1; i <= 3; ++i)
            processo({{"Código", QStringLiteral("P%1").arg(i)},
                      {"Nome", QStringLiteral("Nome %1 ").arg(i)},
                      {"Dóbito", QDateTime(QDate(2026, 12, 5 + i), QTime(9, 0))},
                      {"Missa7data", QDateTime(QDate(2026, 12, 12 + i), QTime(10, 0))}});
        // The databases are reopened after the processes are written. The page names are set again
        // because reopening rereads the settings record.
        AbreBasesDados(1);
        nomesPaginas();
        // The subdomain is padded to 20 characters, yet the expected remote paths hold "silva"
        // alone, so the padding is trimmed before use.
        programa().Subdomínio = QStringLiteral("silva").leftJustified(20);
    }
    ~Publicacao() override
    {
        // This undoes the constructor's global changes, so the next test starts with the default
        // clock and limits and no remembered windows.
        delete janela;
        Janelas::esquecerTodas();
        SessaoCurl::setLimitesPredefinidos({});
        setRelogio(nullptr);
    }
    // Controls are found by object name; the result is null if the window has no control of that
    // name.
    template <typename T> T *ctl(const char *nome) { return janela->findChild<T *>(QString::fromUtf8(nome)); }
    void clicar(const char *b) { QTest::mouseClick(ctl<QPushButton>(b), Qt::LeftButton); }
    // The window with its page built, ready to publish.
    void gerar(const char *nome)
    {
        // Any earlier window is deleted first, so each call gives a fresh window with its own bar,
        // mark and log.
        delete janela;
        janela = qobject_cast<PubliNet *>(Janelas::obter(QString::fromUtf8(nome)));
        janela->show();
        // Previewing and generating write the page into the web folder; Publicar is enabled only
        // after GeSair.
        clicar("Visualizar");
        clicar("Gerar");
        clicar("GeSair");
        ASSERT_TRUE(ctl<QPushButton>("Publicar")->isEnabled());
    }
    void conta(const QString &utilizador, const QString &palavra, const QString &servidor, const QString &pasta = {})
    {
        DadosConfig &d = dadosConfig();
        // The boxes are padded to 25 characters; a padded server address still connects, so it is
        // trimmed when read.
        d.UsernameText = utilizador.leftJustified(25);
        d.PasswordText = palavra.leftJustified(25);
        d.HostText = servidor.leftJustified(25);
        d.FolderText = pasta.leftJustified(25);
    }
    bool publicar(int ms = 30000)
    {
        // Returns false if the upload still runs after ms milliseconds; events keep being
        // processed while waiting.
        clicar("Publicar");
        return QTest::qWaitFor([&] { return !janela->aPublicar(); }, ms);
    }
    QString estado() { return ctl<QPushButton>("PubliStatus(0)")->text(); }
    QString log() { return ctl<QPlainTextEdit>("Mensagens")->toPlainText(); }
    // These are the files the upload should send, in the order the rules list them, for comparing
    // with what the server received.
    QStringList naWeb() { return EnvioWebRegras::ficheiros(janela->pastaWeb()); }
};

TEST_F(Publicacao, everyFileLandsAtTheRemotePathOfEachSetting_theBarEndsAt100_andTheMarkTurnsOK)
{
    ServidorFtp servidor;
    // "pub" serves the own-server case; the other two folders match the slash paths of platform 1
    // for death notices and for mass notices.
    servidor.criarPasta("pub");
    servidor.criarPasta("web/silva/necrologia");
    servidor.criarPasta("Web/silva/missas");
    // The hosting file points the mass notices' server at this test server, so their upload can
    // reach it only through this file.
    escrever("alojamento.ini", "Utilizador=agencia\nPalavra=segredo\nServidor=x\nServidorMissas=" +
                                   servidor.endereco().toUtf8() + "\n");
    const struct {
        const char *janela;
        bool sub;
        quint8 plataforma;
        const char *pasta; // where a file lands under the server's root: + its name
    } casos[] = {
        {"PubliNet", false, 0, "pub/"},
        {"PubliNet", true, 0, "\\Web\\silva\\necrologia\\"},
        {"PubliNet", true, 1, "web/silva/necrologia/"},
        {"PubliNetMissas", true, 1, "Web/silva/missas/"},
    };
    // For platform 0 the backslash path arrives as one literal name under the root, not inside the
    // folders created above.
    for (const auto &k : casos) {
        gerar(k.janela);
        // More files than the marked processes + 9: the bar stays within 100.
        for (int i = 0; i < 14; ++i)
            escrever(QStringLiteral("web/extra%1.txt").arg(i), QByteArray::number(i).repeated(100 + i));
        escrever("web/.oculto", "x"); // hidden files and folders stay behind
        escrever("web/sub/dentro.txt", "x");
        dadosConfig().SubdominioProprio = k.sub;
        dadosConfig().Plataforma = k.plataforma;
        // The mass notices log in with the host's own account, whatever the boxes say.
        if (QByteArray(k.janela) == "PubliNetMissas")
            conta("ninguem", "nada", "127.0.0.1:1");
        else
            conta("agencia", "segredo", servidor.endereco(), "pub/");
        // The spy is made per case on the new window's bar, so its values belong to this upload
        // only.
        QSignalSpy barra(ctl<QProgressBar>("PercentagemP(0)"), &QProgressBar::valueChanged);
        ASSERT_TRUE(publicar()) << k.pasta;
        EXPECT_EQ(estado(), "OK") << k.pasta;
        // Light and dark green mark success; the failure test expects light and dark red.
        EXPECT_EQ(ctl<QPushButton>("PubliStatus(0)")->property("cores").toList(),
                  (QVariantList{QColor(192, 255, 192), QColor(0, 255, 0)}));
        EXPECT_EQ(log(), "") << log().toStdString();
        const QStringList ficheiros = naWeb();
        // These are the fourteen extra files plus at least two produced by Gerar.
        EXPECT_GE(ficheiros.size(), 16);
        for (const QString &f : ficheiros)
            EXPECT_EQ(servidor.recebido(QString::fromUtf8(k.pasta) + f), ler("web/" + f)) << k.pasta << f.toStdString();
        EXPECT_FALSE(servidor.existe(QString::fromUtf8(k.pasta) + ".oculto"));
        EXPECT_FALSE(servidor.existe(QString::fromUtf8(k.pasta) + "sub"));
        ASSERT_GE(barra.size(), 3);
        // The first step reported is 10, as in the empty-folder test, and no step exceeds 100 even
        // with more files than steps.
        EXPECT_EQ(barra.at(0).at(0).toInt(), 10);
        EXPECT_EQ(barra.last().at(0).toInt(), 100);
        for (const auto &v : barra)
            EXPECT_LE(v.at(0).toInt(), 100);
        EXPECT_TRUE(ctl<QPushButton>("PubliSair")->isEnabled());
        // Leaving the publish step gives back the window's own Sair.
        clicar("PubliSair");
        EXPECT_TRUE(ctl<QPushButton>("Sair")->isEnabled());
    }
}

TEST_F(Publicacao, aRefusedFileAndAStalledTransferAreLogged_noOK_andTheWindowStaysUsable)
{
    gerar("PubliNet");
    {
        ServidorFtp servidor;
        // This account cannot write on the test server, so every file is refused with 550.
        conta("leitor", "leitor", servidor.endereco());
        ASSERT_TRUE(publicar());
        EXPECT_EQ(estado(), "X");
        EXPECT_EQ(ctl<QPushButton>("PubliStatus(0)")->property("cores").toList(),
                  (QVariantList{QColor(255, 128, 128), QColor(255, 0, 0)}));
        for (const QString &f : naWeb())
            EXPECT_TRUE(log().contains("Erro: 550 ao publicar Necrologia (Inet1: Falso) - O Ficheiro: " + f +
                                       " não foi publicado: o servidor recusou o ficheiro (resposta do servidor: 550"))
                << log().toStdString();
        // There is exactly one log line per refused file, each ending in a line break.
        EXPECT_EQ(log().count('\n'), naWeb().size());
        EXPECT_TRUE(ctl<QPushButton>("PubliSair")->isEnabled());
        // Failed files still advance the bar, so it ends at 100.
        EXPECT_EQ(ctl<QProgressBar>("PercentagemP(0)")->value(), 100);
        clicar("PubliSair");
    }
    const QString antes = log();
    {
        // A big file first: the server stops reading it, the files after it still go.
        ServidorFtp servidor(65536);
        // The name is chosen to come first, so the stall happens before the other files are tried.
        escrever("web/aaa.bin", QByteArray(12 << 20, 'z'));
        conta("agencia", "segredo", servidor.endereco());
        clicar("Publicar");
        // While the upload runs, every step is disabled, so nothing can regenerate, preview or
        // leave the window mid-transfer.
        for (const char *b : {"Gerar", "Prévisualizar", "Publicar", "Sair", "PubliSair"})
            EXPECT_FALSE(ctl<QPushButton>(b)->isEnabled()) << b;
        EXPECT_EQ(estado(), "X");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !janela->aPublicar(); }, 30000));
        EXPECT_EQ(estado(), "X");
        EXPECT_TRUE(log().startsWith(antes)); // the earlier lines stay
        const QString novo = log().mid(antes.size());
        // The transfer exceeds the fixture's no-data limit, so the file fails with code 28 and the
        // stalled-server text.
        EXPECT_TRUE(novo.startsWith("Erro: 28 ao publicar Necrologia (Inet1: Falso) - O Ficheiro: aaa.bin não foi publicado: "
                                    "o servidor deixou de responder"))
            << novo.toStdString();
        // Only the stalled file is logged; the files after it were sent.
        EXPECT_EQ(novo.count('\n'), 1);
        // With no folder given, files land at the server's root.
        EXPECT_EQ(servidor.recebido("Necrologia.html"), ler("web/Necrologia.html"));
        clicar("PubliSair");
        EXPECT_TRUE(ctl<QPushButton>("Gerar")->isEnabled());
    }
}

TEST_F(Publicacao, aServerNobodyAnswersOnLogsEveryFile_andClosingTheWindowStopsAnUpload)
{
    gerar("PubliNetMissas");
    // Nothing listens on this port, so every connection is refused quickly and ten seconds is
    // enough.
    conta("agencia", "segredo", QStringLiteral("127.0.0.1:%1").arg(portaSemServidor()));
    ASSERT_TRUE(publicar(10000));
    EXPECT_EQ(estado(), "X");
    const QStringList linhas = log().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), naWeb().size());
    for (int i = 0; i < linhas.size(); ++i)
        EXPECT_TRUE(linhas[i].startsWith("Erro: 7 ao publicar (Inet1: Falso) - O Ficheiro: " + naWeb()[i] +
                                         " não foi publicado: o servidor não aceitou a ligação"))
            << linhas[i].toStdString();

    clicar("PubliSair");
    ServidorFtp parado(65536);
    escrever("web/aaa.bin", QByteArray(12 << 20, 'z'));
    conta("agencia", "segredo", parado.endereco());
    clicar("Publicar");
    // A short wait lets the upload start on the stalled big file before the window is closed.
    QTest::qWait(300);
    ASSERT_TRUE(janela->aPublicar());
    QElapsedTimer t;
    t.start();
    // Closing during an upload is accepted, and the window is gone once deferred deletes run,
    // within a second, so the running transfer is stopped, not awaited.
    EXPECT_TRUE(janela->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull());
    EXPECT_LT(t.elapsed(), 1000);
}

} // namespace

namespace {

TEST_F(Publicacao, screenshots)
{
    const QString pastaImagens = QString::fromLocal8Bit(qgetenv("FUNERARIAS_SHOTS"));
    // Skipped in ordinary runs; the folder is created if it does not exist.
    if (pastaImagens.isEmpty())
        GTEST_SKIP() << "FUNERARIAS_SHOTS not set";
    QDir().mkpath(pastaImagens);
    // The upload in progress: the server has stopped reading the big file.
    ServidorFtp parado(65536);
    gerar("PubliNet");
    escrever("web/Necrologia-arquivo.zip", QByteArray(12 << 20, 'z'));
    conta("agencia", "segredo", parado.endereco());
    clicar("Publicar");
    // A value past 10 means the upload has moved beyond its first step; the extra 300 ms lets the
    // window repaint before it is grabbed.
    QTest::qWaitFor([&] { return ctl<QProgressBar>("PercentagemP(0)")->value() > 10; }, 5000);
    QTest::qWait(300);
    EXPECT_TRUE(janela->grab().save(pastaImagens + "/publinet_publicar.png"));
    // Closing stops the stalled upload, so the test ends without waiting for it.
    janela->close();
}

} // namespace
