// The FTP and SMTP clients against real servers on 127.0.0.1 (pyftpdlib, aiosmtpd): files arrive
// at their paths as given with their bytes over one login, refusals and dead servers come back
// with the server's answer in Portuguese words and never with the password, a stalled transfer
// ends within the low-speed limit while the event loop keeps running, and a message arrives with
// its recipients, encoded subject and body and its attachment.

#include "platform/clienteftp.h"
#include "platform/clientesmtp.h"

#include "support/servidoresteste.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Deterministic bytes, so the server's copy can be compared byte for byte: byte i is semente +
// 31*i + i/7 kept to 8 bits, so with 'a' (97) byte 7 is 97+217+1 = 315, stored as 59. The i/7 term
// makes bytes 256 apart differ by 36 or 37, so the pattern does not repeat every 256 bytes.
QByteArray bytes(int n, char semente)
{
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char(semente + i * 31 + i / 7);
    return b;
}

// The temporary folder, and every file written into it, is removed along with the Local object.
struct Local {
    QTemporaryDir dir;
    // Replaces any earlier file of that name and returns its full path; the QFile closes, flushing
    // the bytes, when it is destroyed on return.
    QString escrever(const QString &nome, const QByteArray &dados)
    {
        QFile f(dir.filePath(nome));
        f.open(QIODevice::WriteOnly);
        f.write(dados);
        return f.fileName();
    }
};

// Sends and waits for the end, the event loop running meanwhile.
ResultadoRede enviarEEsperar(ClienteFtp &c, const QString &local, const QString &remoto, int ms = 20000)
{
    // Made before enviar so it records the one emission of enviado, whose first argument is the
    // result.
    QSignalSpy fim(&c, &ClienteFtp::enviado);
    EXPECT_TRUE(c.enviar(local, remoto));
    // enviar returns with the upload still running; the end arrives only as enviado.
    EXPECT_TRUE(c.aEnviar());
    EXPECT_TRUE(fim.wait(ms));
    EXPECT_FALSE(c.aEnviar());
    // With no signal a default ResultadoRede comes back, so the caller's checks still run.
    return fim.isEmpty() ? ResultadoRede{} : fim.first().first().value<ResultadoRede>();
}

TEST(ClienteFtp, filesArriveAtTheirPathsAsWritten_overOneLogin)
{
    ServidorFtp servidor;
    // Made first so the slash-separated path of the second case has its folders on the server.
    servidor.criarPasta("web/agencia/necrologia");
    Local local;
    // One client for all three uploads, so the login count below can show that the connection was
    // reused.
    ClienteFtp c;
    c.setConta({"agencia", "segredo", servidor.endereco()});
    const struct {
        const char *remoto, *noServidor;
        QByteArray dados;
    } casos[] = {
        {"\\Web\\agencia\\necrologia\\Necrologia.html", "\\Web\\agencia\\necrologia\\Necrologia.html", "<html>á</html>"},
        {"/web/agencia/necrologia/D 12ã.jpg", "web/agencia/necrologia/D 12ã.jpg", bytes(300000, 'a')},
        {"pagina.html", "pagina.html", QByteArray()},
    };
    // A backslash path is stored whole, capitals and backslashes included, as one name; a leading
    // slash is dropped, so the path starts at the login folder; a zero-byte file still arrives.
    // The middle case is 300000 bytes under a name with a blank and accents.
    for (const auto &k : casos) {
        const ResultadoRede r = enviarEEsperar(c, local.escrever("f", k.dados), QString::fromUtf8(k.remoto));
        EXPECT_TRUE(r.ok()) << k.remoto << " " << r.descricao().toStdString();
        EXPECT_EQ(r.resposta, 226);
        EXPECT_TRUE(servidor.existe(QString::fromUtf8(k.noServidor))) << k.noServidor;
        EXPECT_EQ(servidor.recebido(QString::fromUtf8(k.noServidor)), k.dados) << k.noServidor;
    }
    c.fechar();
    // A single "logged in" in the server log means the three uploads shared one login.
    EXPECT_EQ(servidor.registo().count("logged in"), 1) << servidor.registo().toStdString();
    // The server typed as an address serves too; the password is never part of the address.
    EXPECT_EQ(ClienteFtp::endereco(" FTP://ftp.agencia.pt:2121/ ", "\\Web\\a b/ç.html"),
              "ftp://ftp.agencia.pt:2121/%5CWeb%5Ca%20b%2F%C3%A7.html");
}

TEST(ClienteFtp, refusalsComeBackWithTheServersAnswer_neverThePassword)
{
    // The cases: a file the server refuses (550), a wrong password (530), a port with no server,
    // and a missing local file. The last two have resposta 0, meaning no server answer.
    ServidorFtp servidor;
    Local local;
    const QString ficheiro = local.escrever("a.html", "x");
    const struct {
        const char *utilizador, *palavra;
        QString servidor, local;
        int codigo;
        long resposta;
        const char *diz;
        bool ligacao;
    } casos[] = {
        {"leitor", "leitor", servidor.endereco(), ficheiro, 25, 550, "o servidor recusou o ficheiro", false},
        {"agencia", "errada#1", servidor.endereco(), ficheiro, 67, 530, "recusou o utilizador ou a palavra secreta", true},
        {"agencia", "segredo", QStringLiteral("127.0.0.1:%1").arg(portaSemServidor()), ficheiro, 7,
         0, "o servidor não aceitou a ligação", true},
        {"agencia", "segredo", servidor.endereco(), local.dir.filePath("nao-existe.html"), 26, 0, "não consegui ler o ficheiro", false},
    };
    for (const auto &k : casos) {
        ClienteFtp c;
        c.setConta({k.utilizador, k.palavra, k.servidor});
        const ResultadoRede r = enviarEEsperar(c, k.local, "a.html");
        EXPECT_EQ(r.codigo, k.codigo) << k.diz;
        EXPECT_EQ(r.resposta, k.resposta) << k.diz;
        EXPECT_EQ(r.falhaLigacao(), k.ligacao) << k.diz;
        EXPECT_TRUE(r.descricao().contains(QString::fromUtf8(k.diz))) << r.descricao().toStdString();
        // Only cases with a server answer must show its number, for example 530 for the wrong
        // password.
        if (k.resposta)
            EXPECT_TRUE(r.descricao().contains(QString::number(k.resposta))) << r.descricao().toStdString();
        EXPECT_FALSE(r.descricao().contains(QString::fromUtf8(k.palavra)));
    }
    EXPECT_FALSE(servidor.existe("a.html"));
}

TEST(ClienteFtp, aStalledTransferEndsWithinTheLimit_theEventLoopRunningMeanwhile_andCancelStopsAtOnce)
{
    ServidorFtp servidor(65536);
    Local local;
    // 12 << 20 is 12,582,912 bytes.
    const QString grande = local.escrever("grande.bin", bytes(12 << 20, 'g'));
    ClienteFtp c;
    c.setConta({"agencia", "segredo", servidor.endereco()});
    // With semDados at 2 and ligacao at 5, the stall must end with code 28 inside the 15000 ms
    // bound.
    c.setLimites({.ligacao = 5, .semDados = 2});
    int voltas = 0;
    // Ticks every 50 ms and counts only while the event loop runs, so an upload that blocked this
    // thread would leave voltas low.
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] { ++voltas; });
    relogio.start(50);
    QElapsedTimer t;
    t.start();
    const ResultadoRede r = enviarEEsperar(c, grande, "grande.bin", 30000);
    EXPECT_EQ(r.codigo, 28) << r.descricao().toStdString();
    EXPECT_TRUE(r.descricao().contains(QStringLiteral("deixou de responder")));
    EXPECT_LT(t.elapsed(), 15000);
    // Worked case: after 4000 ms, 80 ticks are possible and more than 40 are needed.
    EXPECT_GT(voltas, t.elapsed() / 50 / 2); // the window's timers kept their pace

    // Cancelled in the middle of another stalled transfer: told at once, as cancelled.
    QSignalSpy fim(&c, &ClienteFtp::enviado);
    // Sent without the helper: 300 ms of event loop let the upload start before cancelar is timed.
    ASSERT_TRUE(c.enviar(grande, "outro.bin"));
    QTest::qWait(300);
    t.restart();
    c.cancelar();
    // There is no wait here, so enviado must already be recorded; cancelar therefore emits it,
    // marked cancelado, before it returns.
    ASSERT_EQ(fim.size(), 1);
    EXPECT_TRUE(fim.first().first().value<ResultadoRede>().cancelado());
    EXPECT_LT(t.elapsed(), 500);
    EXPECT_FALSE(c.aEnviar());
}

// ---- SMTP ---------------------------------------------------------------------------------

ResultadoRede enviarEmail(ClienteSmtp &c, const ContaSmtp &conta, const MensagemEmail &m)
{
    // enviar may refuse a message outright and put the reason in erro, which this helper then
    // reports.
    QSignalSpy fim(&c, &ClienteSmtp::enviado);
    QString erro;
    EXPECT_TRUE(c.enviar(conta, m, &erro)) << erro.toStdString();
    EXPECT_TRUE(fim.wait(20000));
    return fim.isEmpty() ? ResultadoRede{} : fim.first().first().value<ResultadoRede>();
}

// The two sends differ only in the attachment name, plain or with accents and a blank. The subject
// is long and non-ASCII, and the body has a line of only a dot, the line SMTP uses to end a
// message.
TEST(ClienteSmtp, aMessageArrivesWithRecipientsEncodedTextAndAttachment)
{
    ServidorSmtp servidor("agencia@funeraria.pt", "segredo");
    Local local;
    const QByteArray doc = bytes(5000, 'd');
    const QString assunto = QStringLiteral("Necrologia a publicar de Funerária São João — avisos de Março e Conceição, além de outros textos longos");
    const QString corpo = QStringLiteral("Exmos. Senhores,\nJunto enviamos a necrologia de José Conceição.\n\n") +
                          QStringLiteral("Uma linha comprida, à maneira de um parágrafo escrito sem mudanças de linha. ").repeated(4) +
                          QStringLiteral("\n.\n.ponto no início\nCom os melhores cumprimentos,\nÁgência");
    for (const char *nome : {"texto.doc", "notícia ção.rtf"}) {
        MensagemEmail m;
        m.remetente = "agencia@funeraria.pt";
        m.destinatarios = {{"Jornal", "a@jornal.pt"}, {"Jornal", "b@diario.pt"}};
        m.assunto = assunto;
        m.corpo = corpo;
        m.anexo = local.escrever(QString::fromUtf8(nome), doc);
        ClienteSmtp c;
        const ResultadoRede r = enviarEmail(c, {servidor.endereco(), "agencia@funeraria.pt", "segredo"}, m);
        ASSERT_TRUE(r.ok()) << r.descricao().toStdString();
    }
    const QList<QJsonObject> recebidas = servidor.mensagens();
    ASSERT_EQ(recebidas.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QJsonObject &m = recebidas[i];
        EXPECT_TRUE(m["autenticado"].toBool());
        EXPECT_EQ(m["mail_from"].toString(), "agencia@funeraria.pt");
        // rcpt_tos is the envelope, holding both addresses; the To header keeps each name with its
        // address.
        EXPECT_EQ(m["rcpt_tos"].toArray(), (QJsonArray{"a@jornal.pt", "b@diario.pt"}));
        EXPECT_EQ(m["to"].toString(), "Jornal <a@jornal.pt>, Jornal <b@diario.pt>");
        EXPECT_EQ(m["subject"].toString(), assunto);
        EXPECT_NE(m["date"].toString(), "None");
        const QJsonArray partes = m["partes"].toArray();
        ASSERT_EQ(partes.size(), 2);
        const QJsonObject texto = partes[0].toObject(), anexo = partes[1].toObject();
        EXPECT_EQ(texto["tipo"].toString(), "text/plain");
        EXPECT_EQ(texto["charset"].toString().toLower(), "utf-8");
        // Compared after base64 and UTF-8 decoding, with every \n of the source sent as \r\n.
        EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(texto["dados"].toString().toLatin1())),
                  QString(corpo).replace("\n", "\r\n"));
        EXPECT_EQ(QByteArray::fromBase64(anexo["dados"].toString().toLatin1()), doc);
        EXPECT_EQ(anexo["codificacao"].toString(), "base64");
        EXPECT_TRUE(anexo["disposicao"].toString().startsWith("inline"));
    }
    EXPECT_EQ(recebidas[0]["partes"].toArray()[1].toObject()["nome"].toString(), "texto.doc");
    EXPECT_EQ(recebidas[1]["partes"].toArray()[1].toObject()["nome"].toString(), QString::fromUtf8("notícia ção.rtf"));
    EXPECT_TRUE(servidor.bruta(0).contains("Content-Disposition: inline; filename=\"texto.doc\"\r\n"));
    // Every line of the message is plain ASCII as mail wants it.
    for (char ch : servidor.bruta(1))
        ASSERT_LT(uchar(ch), 128);
}

TEST(ClienteSmtp, aRefusedLoginComesBackInWords_andBadMessagesAreRefusedBeforeSending)
{
    ServidorSmtp servidor("agencia@funeraria.pt", "segredo");
    Local local;
    MensagemEmail boa;
    boa.remetente = "agencia@funeraria.pt";
    boa.destinatarios = {{"Jornal", "a@jornal.pt"}};
    boa.assunto = "Missa";
    boa.corpo = "x";
    ClienteSmtp c;
    // This refusal comes from the server, so enviar accepts the message and the failure arrives
    // later through enviado.
    const ResultadoRede r = enviarEmail(c, {servidor.endereco(), "agencia@funeraria.pt", "errada#9"}, boa);
    EXPECT_EQ(r.codigo, 67);
    EXPECT_TRUE(r.descricao().contains("recusou o utilizador ou a palavra secreta")) << r.descricao().toStdString();
    EXPECT_FALSE(r.descricao().contains("errada#9"));

    // Each case breaks one thing in a good message: a CR LF or LF that would add a Bcc header, no
    // recipient, an address without @, no sender, or a missing attachment.
    const struct {
        std::function<void(MensagemEmail &)> mudar;
        const char *diz;
    } recusas[] = {
        {[](MensagemEmail &m) { m.assunto = "Missa\r\nBcc: outro@x.pt"; }, "mudanças de linha"},
        {[](MensagemEmail &m) { m.destinatarios[0].endereco = "a@jornal.pt\nBcc: outro@x.pt"; }, "mudanças de linha"},
        {[](MensagemEmail &m) { m.destinatarios.clear(); }, "destinatário"},
        {[](MensagemEmail &m) { m.destinatarios[0].endereco = "a jornal.pt"; }, "não é válido"},
        {[](MensagemEmail &m) { m.remetente.clear(); }, "Email de"},
        {[&](MensagemEmail &m) { m.anexo = local.dir.filePath("falta.doc"); }, "não existe ou não pode ser lido"},
    };
    for (const auto &k : recusas) {
        MensagemEmail m = boa;
        k.mudar(m);
        QString erro;
        // The account has no user or password: enviar must refuse before connecting, returning
        // false with erro set and nothing left sending.
        EXPECT_FALSE(c.enviar({servidor.endereco(), {}, {}}, m, &erro)) << k.diz;
        EXPECT_TRUE(erro.contains(QString::fromUtf8(k.diz))) << erro.toStdString();
        EXPECT_FALSE(c.aEnviar());
    }
    // After 200 ms of event loop the server holds no message, neither from the refused login nor
    // from the refused messages.
    QTest::qWait(200);
    EXPECT_TRUE(servidor.mensagens().isEmpty());
}

// TLS is tried whenever a server offers it: with a certificate nobody trusts, nothing is sent in
// clear (no login, no message) and the failure says so.
TEST(ClientesRede, aServerOfferingTlsIsOnlySpokenToOverTls)
{
    // The true argument sets up this test's TLS-offering server; besides the failure, its log must
    // show no login and no file.
    ServidorFtp ftp(0, true);
    Local local;
    ClienteFtp c;
    c.setConta({"agencia", "segredo", ftp.endereco()});
    const ResultadoRede r = enviarEEsperar(c, local.escrever("a.html", "x"), "a.html");
    EXPECT_EQ(r.codigo, 60) << r.descricao().toStdString();
    EXPECT_TRUE(r.descricao().startsWith("a ligação segura (TLS) ao servidor falhou")) << r.descricao().toStdString();
    EXPECT_TRUE(r.falhaLigacao());
    EXPECT_FALSE(ftp.registo().contains("logged in"));
    EXPECT_FALSE(ftp.existe("a.html"));

    ServidorSmtp smtp("agencia@funeraria.pt", "segredo", true);
    MensagemEmail m;
    m.remetente = "agencia@funeraria.pt";
    m.destinatarios = {{"Jornal", "a@jornal.pt"}};
    m.assunto = "Missa";
    ClienteSmtp s;
    // The message has no body; after 200 ms the server must still hold nothing.
    const ResultadoRede rs = enviarEmail(s, {smtp.endereco(), "agencia@funeraria.pt", "segredo"}, m);
    EXPECT_EQ(rs.codigo, 60) << rs.descricao().toStdString();
    EXPECT_TRUE(rs.descricao().startsWith("a ligação segura (TLS) ao servidor falhou"));
    QTest::qWait(200);
    EXPECT_TRUE(smtp.mensagens().isEmpty());
}

} // namespace
