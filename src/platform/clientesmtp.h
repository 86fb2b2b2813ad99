#pragma once
// The SMTP client the e-mail window sends with: one message with a plain-text body, its
// recipients and at most one attached file. The message is built here (UTF-8 text, subject and
// names encoded for mail, the body quoted-printable, the attachment in base64); the server gets a
// secure connection when it offers one and our user name and password when the account has a
// user. A message is checked before anything is sent: an address or subject with a line break
// (which would let typed text add headers), no recipient, or an attachment that cannot be read
// refuse it with the reason. Runs on the event loop as the FTP client does.

#include "platform/sessaocurl.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

struct ContaSmtp {
    QString servidor; // host, optionally ":port"; "smtps://host" for a server that only speaks TLS
    QString utilizador; // empty: no authentication
    QString palavra;
};

struct DestinatarioEmail {
    QString nome;
    QString endereco;
};

struct MensagemEmail {
    QString remetente;
    QList<DestinatarioEmail> destinatarios;
    QString assunto;
    QString corpo;
    QString anexo;             // path of the attached file, sent "inline" under its name; empty for none
    QDateTime data;            // the Date header; now when not given
};

class ClienteSmtp : public QObject {
    Q_OBJECT
public:
    explicit ClienteSmtp(QObject *pai = nullptr);
    void setLimites(const LimitesRede &l);

    // Why the message cannot be sent, in Portuguese; empty when it can.
    static QString recusa(const MensagemEmail &m);
    // Starts sending; false (with the reason in `erro`) when the message is refused or one is
    // still being sent. enviado() tells the end.
    bool enviar(const ContaSmtp &conta, const MensagemEmail &m, QString *erro = nullptr);
    bool aEnviar() const { return m_sessao->activa(); }
    void cancelar() { m_sessao->cancelar(); }

    // A header's text as mail carries it: ASCII as it is, anything else as UTF-8 in base64.
    static QByteArray codificarCabecalho(const QString &texto);
    // The attachment's Content-Disposition "inline; filename=\"name\"", the name encoded when it
    // is not ASCII.
    static QString disposicaoInline(const QString &nomeFicheiro);

signals:
    void enviado(const ResultadoRede &r);

private:
    SessaoCurl *m_sessao;
    struct curl_slist *m_destinos = nullptr;
    struct curl_slist *m_cabecalhos = nullptr;
    struct curl_slist *m_cabecalhosAnexo = nullptr;
    struct curl_mime *m_mime = nullptr;
    void libertar();
};
