/*
 * Runs one libcurl transfer at a time without blocking the window. iniciar() sets the common
 * options on the kept easy handle, adds it to the multi handle and starts a zero-interval timer.
 * Each tick of that timer calls girar(), which drives the transfer for at most FatiaMs
 * milliseconds. When libcurl reports the handle done, acabar() stops the timer, detaches the
 * handle and emits terminou() with the code, the reply code, the last reply line and the error
 * text. cancelar() ends a running transfer early and rebuilds both handles.
 */
#include "platform/sessaocurl.h"

#include <QElapsedTimer>
#include <curl/curl.h>
#include <mutex>

namespace {
// A turn of the event loop runs the transfer this long before the window's events get their turn.
constexpr int FatiaMs = 20;

// A function-local static holds the process-wide defaults; the constructor copies them, so a later
// change reaches only sessions made afterwards.
LimitesRede &predefinidos()
{
    static LimitesRede l;
    return l;
}

void iniciarCurl()
{
    // The constructor and versaoCurl() both call this; call_once runs curl_global_init a single
    // time, however many sessions exist or threads race to be first.
    static std::once_flag uma;
    std::call_once(uma, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
} // namespace

struct ChamadasCurl {
    // Passes on the upload counts only; the download arguments are ignored. It runs inside
    // curl_multi_perform, so progresso() is emitted from within girar(). Returning 0 lets the
    // transfer go on.
    static int progresso(void *eu, curl_off_t, curl_off_t, curl_off_t ultotal, curl_off_t ulnow)
    {
        emit static_cast<SessaoCurl *>(eu)->progresso(qint64(ulnow), qint64(ultotal));
        return 0;
    }
    // Keeps the server's replies only: what we send (our password among it) is never looked at.
    static int depuracao(CURL *, curl_infotype tipo, char *dados, size_t n, void *eu)
    {
        if (tipo == CURLINFO_HEADER_IN) {
            // Each incoming header line overwrites the one before, and blank lines are skipped, so
            // after the transfer only the last non-empty server line remains.
            const QString linha = QString::fromUtf8(dados, qsizetype(n)).trimmed();
            if (!linha.isEmpty())
                static_cast<SessaoCurl *>(eu)->m_ultimaResposta = linha;
        }
        return 0;
    }
};

bool ResultadoRede::cancelado() const
{
    return codigo == CURLE_ABORTED_BY_CALLBACK;
}

bool ResultadoRede::falhaLigacao() const
{
    switch (codigo) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_LOGIN_DENIED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_USE_SSL_FAILED:
    case CURLE_AUTH_ERROR:
        return true;
    case CURLE_OPERATION_TIMEDOUT:
        return resposta == 0; // no reply at all: the server never answered
    default:
        return false;
    }
}

QString ResultadoRede::descricao() const
{
    if (ok())
        return {};
    QString t;
    switch (codigo) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        t = QStringLiteral("o nome do servidor não é válido");
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
        t = QStringLiteral("não encontrei o servidor (verifique o nome do servidor nas configurações)");
        break;
    case CURLE_COULDNT_CONNECT:
        t = QStringLiteral("o servidor não aceitou a ligação");
        break;
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
        t = QStringLiteral("o servidor recusou o utilizador ou a palavra secreta");
        break;
    case CURLE_REMOTE_ACCESS_DENIED:
        t = QStringLiteral("o servidor recusou o acesso à pasta");
        break;
    case CURLE_UPLOAD_FAILED:
        t = QStringLiteral("o servidor recusou o ficheiro");
        break;
    case CURLE_READ_ERROR:
        t = QStringLiteral("não consegui ler o ficheiro");
        break;
    case CURLE_OPERATION_TIMEDOUT:
        t = QStringLiteral("o servidor deixou de responder dentro do tempo limite");
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
        // Nothing is sent in clear to a server that offered TLS.
        t = QStringLiteral("a ligação segura (TLS) ao servidor falhou: o certificado do servidor não é de confiança");
        break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_USE_SSL_FAILED:
        t = QStringLiteral("a ligação segura (TLS) ao servidor falhou");
        break;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        t = QStringLiteral("a ligação ao servidor foi interrompida");
        break;
    case CURLE_ABORTED_BY_CALLBACK:
        t = QStringLiteral("o envio foi interrompido");
        break;
    default:
        t = QStringLiteral("falha na comunicação com o servidor");
        break;
    }
    // The server's own line is added only for an error reply code: with 550 and "550 Not enough
    // privileges." the text ends in "(resposta do servidor: 550 Not enough privileges.)".
    // Otherwise libcurl's message is added when there is one.
    if (resposta >= 400 && !respostaTexto.isEmpty())
        t += QStringLiteral(" (resposta do servidor: %1)").arg(respostaTexto);
    else if (!erro.isEmpty())
        t += QStringLiteral(" (%1)").arg(erro);
    return t;
}

SessaoCurl::SessaoCurl(QObject *pai) : QObject(pai), m_limites(predefinidos())
{
    iniciarCurl();
    // Interval 0 fires the timer on every turn of the event loop while a transfer runs; each tick
    // is one slice.
    m_relogio.setInterval(0);
    connect(&m_relogio, &QTimer::timeout, this, &SessaoCurl::girar);
    criar();
}

SessaoCurl::~SessaoCurl()
{
    destruir();
}

void SessaoCurl::criar()
{
    m_multi = curl_multi_init();
    m_easy = curl_easy_init();
}

void SessaoCurl::destruir()
{
    m_relogio.stop();
    // The easy handle must leave the multi handle before either is cleaned up. The null checks and
    // resets let this run twice, from fecharLigacao() and from the destructor.
    if (m_activa)
        curl_multi_remove_handle(m_multi, m_easy);
    m_activa = false;
    if (m_easy)
        curl_easy_cleanup(m_easy);
    if (m_multi)
        curl_multi_cleanup(m_multi);
    m_easy = nullptr;
    m_multi = nullptr;
}

QString SessaoCurl::versaoCurl()
{
    iniciarCurl();
    return QString::fromLatin1(curl_version());
}

LimitesRede SessaoCurl::limitesPredefinidos()
{
    return predefinidos();
}

void SessaoCurl::setLimitesPredefinidos(const LimitesRede &l)
{
    predefinidos() = l;
}

void SessaoCurl::aplicarLimites(const LimitesRede &l)
{
    m_limites = l;
}

bool SessaoCurl::iniciar()
{
    // Refuses a second start while one runs; no terminou() follows a false return.
    if (m_activa)
        return false;
    CURL *h = m_easy;
    // These options are set again on every start and override any value the caller gave them. The
    // error buffer and the kept reply are cleared so nothing from the last transfer reaches this
    // result.
    m_erro[0] = 0;
    m_ultimaResposta.clear();
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, m_erro);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(m_limites.ligacao));
    // Aborts with a timeout when less than 1 byte a second moves for semDados seconds, which is 15
    // seconds with the defaults.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(m_limites.semDados));
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(m_limites.semDados));
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &ChamadasCurl::progresso);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(h, CURLOPT_VERBOSE, 1L); // for the server's replies, through the callback only
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, &ChamadasCurl::depuracao);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_TRY)); // TLS whenever the server offers it
    // On failure m_activa stays false and the timer stays stopped, so terminou() is never emitted
    // for this attempt.
    if (curl_multi_add_handle(m_multi, h) != CURLM_OK)
        return false;
    m_activa = true;
    m_relogio.start();
    return true;
}

void SessaoCurl::girar()
{
    QElapsedTimer fatia;
    fatia.start();
    for (;;) {
        int correndo = 0;
        curl_multi_perform(m_multi, &correndo);
        int restam = 0;
        while (CURLMsg *m = curl_multi_info_read(m_multi, &restam)) {
            if (m->msg == CURLMSG_DONE && m->easy_handle == m_easy) {
                acabar(m->data.result);
                return;
            }
        }
        // Example: after 12 ms, falta is 8. A libcurl timeout of 100 ms, or of -1 (none set), is
        // cut to 8, and one of 3 ms is kept, so the poll never outlasts the slice.
        const qint64 falta = FatiaMs - fatia.elapsed();
        if (falta <= 0)
            return;
        long espera = 0;
        curl_multi_timeout(m_multi, &espera);
        if (espera < 0 || espera > falta)
            espera = long(falta);
        curl_multi_poll(m_multi, nullptr, 0, int(espera), nullptr);
    }
}

void SessaoCurl::acabar(int codigo)
{
    // The handle is detached and m_activa cleared before emitting, so a slot on terminou() may set
    // new options and call iniciar() at once. The easy handle itself is kept, and its connection
    // with it.
    m_relogio.stop();
    curl_multi_remove_handle(m_multi, m_easy);
    m_activa = false;
    ResultadoRede r;
    r.codigo = codigo;
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &r.resposta);
    r.respostaTexto = m_ultimaResposta;
    if (codigo != CURLE_OK)
        r.erro = m_erro[0] ? QString::fromUtf8(m_erro) : QString::fromUtf8(curl_easy_strerror(CURLcode(codigo)));
    emit terminou(r);
}

void SessaoCurl::cancelar()
{
    if (!m_activa)
        return;
    // A transfer cut off leaves its connection in an unknown state: the next one starts afresh.
    m_relogio.stop();
    curl_multi_remove_handle(m_multi, m_easy);
    m_activa = false;
    // fecharLigacao() does nothing while m_activa is true, so it must follow the flag being
    // cleared. The result carries no reply code or line, and cancelado() is true for it.
    fecharLigacao();
    ResultadoRede r;
    r.codigo = CURLE_ABORTED_BY_CALLBACK;
    r.erro = QString::fromUtf8(curl_easy_strerror(CURLE_ABORTED_BY_CALLBACK));
    emit terminou(r);
}

void SessaoCurl::fecharLigacao()
{
    // Both handles are replaced, so a pointer taken from easy() before this is no longer valid.
    // Every option set on it must be set again on the new one.
    if (m_activa)
        return;
    destruir();
    criar();
}
