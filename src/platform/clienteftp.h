#pragma once
// The FTP client the publishing windows send the web folder with: log in with a user name and a
// password (given to libcurl as options, never inside the address), send one local file to a
// remote path exactly as given (sent as one STOR, so "\Web\agencia\necrologia\x.html" and
// "/web/agencia/necrologia/x.html" reach the server as they are written), tell the progress while
// it runs and the result when it ends, and close the connection. One connection serves the files
// sent one after the other. Everything runs on the event loop (see SessaoCurl): enviar() returns
// at once, aEnviar() is true until enviado() is told.

#include "platform/sessaocurl.h"

#include <QFile>
#include <QObject>
#include <QString>
#include <memory>

struct ContaFtp {
    QString utilizador;
    QString palavra;
    QString servidor; // a host name or address, optionally ":port"
};

class ClienteFtp : public QObject {
    Q_OBJECT
public:
    explicit ClienteFtp(QObject *pai = nullptr);
    ~ClienteFtp() override;

    void setConta(const ContaFtp &c) { m_conta = c; }
    void setLimites(const LimitesRede &l);

    // Sends `local` to `remoto`; false (nothing started) while a file is still being sent.
    bool enviar(const QString &local, const QString &remoto);
    bool aEnviar() const;
    // Stops the file being sent (enviado() tells it as cancelled).
    void cancelar();
    // Closes the connection.
    void fechar();

    // The address libcurl is given for a remote path: the server and the path, percent-encoded
    // whole (no user name or password in it).
    static QByteArray endereco(const QString &servidor, const QString &remoto);

signals:
    void progresso(qint64 enviados, qint64 total);
    void enviado(const ResultadoRede &r);

private:
    SessaoCurl *m_sessao;
    ContaFtp m_conta;
    std::unique_ptr<QFile> m_ficheiro;
};
