#pragma once
// Real servers on 127.0.0.1 for the tests and the benchmark, each a Python script of this folder run with the
// system's /usr/bin/python3 (Debian's python3-pyftpdlib and python3-aiosmtpd) on a free port,
// stopped when the fixture goes.
//  - ServidorFtp: users "agencia"/"segredo" (may write) and "leitor"/"leitor" (may only read),
//    rooted in a temporary folder; `pararDepois` > 0 makes it stop reading an upload after that
//    many bytes (a stalled transfer).
//  - ServidorSmtp: keeps every message it receives, read back by Python's mail parser; with a
//    user and password it asks for that login and refuses any other.
//  Either may offer TLS, with a certificate no client trusts.
//  - portaSemServidor(): a port of 127.0.0.1 where nothing listens.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

class ServidorPython {
public:
    ServidorPython(const char *script, const QStringList &argumentos)
    {
        m_processo.setProgram(QStringLiteral("/usr/bin/python3"));
        m_processo.setArguments(QStringList{QStringLiteral(FUNERARIAS_SOURCE_DIR "/tests/support/") +
                                            QString::fromUtf8(script)} + argumentos);
        m_processo.setProcessChannelMode(QProcess::SeparateChannels);
        m_processo.start();
        QElapsedTimer t;
        t.start();
        while (!m_processo.canReadLine() && t.elapsed() < 20000 && m_processo.state() != QProcess::NotRunning)
            m_processo.waitForReadyRead(200);
        m_porta = m_processo.readLine().trimmed().toUShort();
        if (!m_porta)
            qWarning("%s did not start: %s", script, m_processo.readAllStandardError().constData());
    }
    ~ServidorPython()
    {
        m_processo.kill();
        m_processo.waitForFinished(5000);
    }
    quint16 porta() const { return m_porta; }
    // What the server logged so far (pyftpdlib logs every login, command and transfer).
    QByteArray registo()
    {
        m_registo += m_processo.readAllStandardError();
        return m_registo;
    }
    QString endereco() const { return QStringLiteral("127.0.0.1:%1").arg(m_porta); }

private:
    QProcess m_processo;
    quint16 m_porta = 0;
    QByteArray m_registo;
};

// The certificate (with its key) a server offering TLS shows: made for 127.0.0.1, signed by itself,
// so no client trusts it.
inline const QString CertificadoTeste = QStringLiteral(FUNERARIAS_SOURCE_DIR "/tests/support/certificadoteste.pem");

struct ServidorFtp : private QTemporaryDir, ServidorPython {
    explicit ServidorFtp(int pararDepois = 0, bool tls = false)
        : ServidorPython("servidorftp.py", QStringList{QTemporaryDir::path(), QStringLiteral("--parar-depois"), QString::number(pararDepois)} +
                                               (tls ? QStringList{QStringLiteral("--tls"), CertificadoTeste} : QStringList{}))
    {
    }
    QString raiz() const { return QTemporaryDir::path(); }
    // The bytes of a file the server received, by its path under the root (empty when none).
    QByteArray recebido(const QString &caminho) const
    {
        QFile f(QDir(raiz()).filePath(caminho));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool existe(const QString &caminho) const { return QFile::exists(QDir(raiz()).filePath(caminho)); }
    void criarPasta(const QString &caminho) const { QDir(raiz()).mkpath(caminho); }
};

struct ServidorSmtp : private QTemporaryDir, ServidorPython {
    explicit ServidorSmtp(const QString &utilizador = {}, const QString &palavra = {}, bool tls = false)
        : ServidorPython("servidorsmtp.py",
                         QStringList{QTemporaryDir::path()} +
                             (utilizador.isEmpty() ? QStringList{}
                                                   : QStringList{QStringLiteral("--utilizador"), utilizador, QStringLiteral("--palavra"), palavra}) +
                             (tls ? QStringList{QStringLiteral("--tls"), CertificadoTeste} : QStringList{}))
    {
    }
    // The messages received so far, in order, as the server's parser read them.
    QList<QJsonObject> mensagens() const
    {
        QList<QJsonObject> l;
        const QDir d(QTemporaryDir::path());
        for (const QString &n : d.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QFile f(d.filePath(n));
            f.open(QIODevice::ReadOnly);
            l << QJsonDocument::fromJson(f.readAll()).object();
        }
        return l;
    }
    QByteArray bruta(int i) const
    {
        QFile f(QDir(QTemporaryDir::path()).filePath(QStringLiteral("%1.eml").arg(i + 1, 3, 10, QLatin1Char('0'))));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

inline quint16 portaSemServidor()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &n);
    ::close(s);
    return ntohs(a.sin_port);
}
