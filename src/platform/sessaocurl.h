#pragma once
// One libcurl easy handle driven by the multi interface from the event loop, for the FTP and SMTP
// clients: each turn of the loop runs the transfer for a short slice (waiting on its sockets at
// most until the slice ends) and then lets the window's events run, so the window keeps answering
// while files and messages go out. The handle is kept between transfers, so its connection (and
// the login on it) serves the next one. Every transfer has a connect timeout and a low-speed
// limit; the server's last reply is kept for the result. Passwords are given as options only and
// never appear in a result or its text.

#include <QObject>
#include <QString>
#include <QTimer>


// How long a server may keep us waiting, in seconds.
struct LimitesRede {
    int ligacao = 15;  // to connect (and log in)
    int semDados = 15; // with less than one byte a second moving, or no reply to a command
};

// The end of one transfer.
struct ResultadoRede {
    int codigo = 0;        // libcurl's code; 0 when it went through
    long resposta = 0;     // the server's last reply code (226, 250, 550, 530, 535...); 0 for none
    QString respostaTexto; // the server's last reply line ("550 Not enough privileges.")
    QString erro;          // libcurl's own words for the failure
    bool ok() const { return codigo == 0; }
    bool cancelado() const;
    // The failure in Portuguese, with the server's answer when it gave one.
    QString descricao() const;
    // Whether the failure concerns the server or the way to it (not found, refused connection or
    // login, secure connection, timeouts while connecting), so the next transfers would fail alike.
    bool falhaLigacao() const;
};

class SessaoCurl : public QObject {
    Q_OBJECT
public:
    explicit SessaoCurl(QObject *pai = nullptr);
    ~SessaoCurl() override;

    // The handle to set options on between transfers (set again before each: url, data).
    void *easy() const { return m_easy; } // a CURL *
    void aplicarLimites(const LimitesRede &l);

    // Starts the transfer set on the handle; terminou() tells its end. False while one runs.
    bool iniciar();
    bool activa() const { return m_activa; }
    // Stops the transfer that runs at once; terminou() is told with libcurl's "aborted" code.
    void cancelar();
    // Closes the connection kept for the next transfer (the next one connects anew).
    void fecharLigacao();

    static QString versaoCurl();
    // The limits every session made from now on starts with (the tests shorten them).
    static LimitesRede limitesPredefinidos();
    static void setLimitesPredefinidos(const LimitesRede &l);

signals:
    void progresso(qint64 feito, qint64 total);
    void terminou(const ResultadoRede &r);

private:
    void girar();
    void acabar(int codigo);
    friend struct ChamadasCurl; // libcurl's callbacks
    void criar();
    void destruir();

    LimitesRede m_limites;
    void *m_multi = nullptr; // CURLM *
    void *m_easy = nullptr;  // CURL *
    QTimer m_relogio;
    bool m_activa = false;
    QString m_ultimaResposta;
    char m_erro[256] = {};
};
