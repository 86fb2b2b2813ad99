#include "platform/clienteftp.h"

#include <QTimer>
#include <QUrl>
#include <curl/curl.h>

namespace {
size_t lerFicheiro(char *destino, size_t tamanho, size_t n, void *f)
{
    const qint64 lidos = static_cast<QFile *>(f)->read(destino, qint64(tamanho * n));
    return lidos < 0 ? CURL_READFUNC_ABORT : size_t(lidos);
}
} // namespace

ClienteFtp::ClienteFtp(QObject *pai) : QObject(pai), m_sessao(new SessaoCurl(this))
{
    connect(m_sessao, &SessaoCurl::progresso, this, &ClienteFtp::progresso);
    connect(m_sessao, &SessaoCurl::terminou, this, [this](const ResultadoRede &r) {
        m_ficheiro.reset();
        emit enviado(r);
    });
}

ClienteFtp::~ClienteFtp() = default;

void ClienteFtp::setLimites(const LimitesRede &l)
{
    m_sessao->aplicarLimites(l);
}

bool ClienteFtp::aEnviar() const
{
    return m_sessao->activa() || m_ficheiro;
}

QByteArray ClienteFtp::endereco(const QString &servidor, const QString &remoto)
{
    // The path is decoded whole and sent as it is (no change of folder), so every character of
    // it, "/" and "\" included, is encoded.
    QString anfitriao = servidor.trimmed();
    if (anfitriao.startsWith(QStringLiteral("ftp://"), Qt::CaseInsensitive)) // typed as an address
        anfitriao = anfitriao.mid(6);
    while (anfitriao.endsWith(QLatin1Char('/')))
        anfitriao.chop(1);
    return "ftp://" + anfitriao.toUtf8() + "/" + QUrl::toPercentEncoding(remoto);
}

bool ClienteFtp::enviar(const QString &local, const QString &remoto)
{
    if (aEnviar())
        return false;
    m_ficheiro = std::make_unique<QFile>(local);
    if (!m_ficheiro->open(QIODevice::ReadOnly)) {
        // Told as the transfer's end, after the caller has gone on, as a network failure would be.
        ResultadoRede r;
        r.codigo = CURLE_READ_ERROR;
        r.erro = m_ficheiro->errorString(); // the unopened file keeps us busy until told
        QTimer::singleShot(0, this, [this, r] {
            m_ficheiro.reset();
            emit enviado(r);
        });
        return true;
    }
    CURL *h = m_sessao->easy();
    curl_easy_setopt(h, CURLOPT_URL, endereco(m_conta.servidor, remoto).constData());
    curl_easy_setopt(h, CURLOPT_USERNAME, m_conta.utilizador.toUtf8().constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, m_conta.palavra.toUtf8().constData());
    curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, &lerFicheiro);
    curl_easy_setopt(h, CURLOPT_READDATA, m_ficheiro.get());
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(m_ficheiro->size()));
    if (!m_sessao->iniciar()) {
        m_ficheiro.reset();
        return false;
    }
    return true;
}

void ClienteFtp::cancelar()
{
    m_sessao->cancelar();
}

void ClienteFtp::fechar()
{
    if (!aEnviar())
        m_sessao->fecharLigacao();
}
