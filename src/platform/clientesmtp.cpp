/*
 * Builds and sends one e-mail over SMTP with libcurl on a SessaoCurl. enviar() first turns away a
 * busy client or a message recusa() rejects. It then sets the URL, credentials, envelope sender
 * and recipients, writes the Date, From, To, Subject and Message-ID headers itself, and builds a
 * MIME body of a quoted-printable text part plus an optional base64 attachment. The slists and the
 * mime tree the easy handle points at are kept in members, because libcurl reads them during the
 * transfer. libertar() frees them before each new message, after a start that fails, and when
 * terminou arrives; that handler also closes the connection before emitting enviado().
 */
#include "platform/clientesmtp.h"

#include <QFileInfo>
#include <QUrl>
#include <QUuid>
#include <curl/curl.h>

namespace {
// True when the text holds a CR or an LF; recusa() uses it so typed text cannot end a header line
// early.
bool temQuebra(const QString &t)
{
    return t.contains(QLatin1Char('\r')) || t.contains(QLatin1Char('\n'));
}

// A loose address check: exactly one '@' with text on each side, and none of the listed or control
// characters, which would break the <...> forms written into the envelope and headers. "a@b"
// passes; "a@b@c" and "@b" fail.
bool enderecoValido(const QString &e)
{
    static const QString proibidos = QStringLiteral(" \t<>,;\"()[]\\");
    if (e.isEmpty() || e.count(QLatin1Char('@')) != 1 || e.startsWith(QLatin1Char('@')) || e.endsWith(QLatin1Char('@')))
        return false;
    for (QChar c : e)
        if (proibidos.contains(c) || c.unicode() < 32)
            return false;
    return true;
}

// Printable ASCII only (32 to 126). Tab, CR, LF and anything above 126 make it false, so callers
// encode such text.
bool ascii(const QString &t)
{
    for (QChar c : t)
        if (c.unicode() < 32 || c.unicode() > 126)
            return false;
    return true;
}

// The To form of one recipient: "<a@b>" without a name, else the name through codificarCabecalho
// followed by " <a@b>".
QByteArray nomeEEndereco(const QString &nome, const QString &endereco)
{
    return nome.isEmpty() ? "<" + endereco.toUtf8() + ">"
                          : ClienteSmtp::codificarCabecalho(nome) + " <" + endereco.toUtf8() + ">";
}
} // namespace

ClienteSmtp::ClienteSmtp(QObject *pai) : QObject(pai), m_sessao(new SessaoCurl(this))
{
    connect(m_sessao, &SessaoCurl::terminou, this, [this](const ResultadoRede &r) {
        // One message a connection: the next sending starts afresh with what the settings hold then.
        libertar();
        m_sessao->fecharLigacao();
        emit enviado(r);
    });
}

void ClienteSmtp::setLimites(const LimitesRede &l)
{
    m_sessao->aplicarLimites(l);
}

QByteArray ClienteSmtp::codificarCabecalho(const QString &texto)
{
    // Empty text counts as ASCII and comes back empty.
    if (ascii(texto))
        return texto.toLatin1();
    // Encoded words of at most 45 bytes of text each (75 characters encoded), whole characters.
    QByteArray saida;
    QString pedaco;
    auto fechar = [&] {
        if (pedaco.isEmpty())
            return;
        // Later words go on a continuation line; CRLF followed by a space folds the header.
        if (!saida.isEmpty())
            saida += "\r\n ";
        saida += "=?UTF-8?B?" + pedaco.toUtf8().toBase64() + "?=";
        pedaco.clear();
    };
    // Each piece grows one character at a time and is closed before a character that would push
    // its UTF-8 past 45 bytes. A subject of 30 'ç' (2 bytes each) gives one word of 22 characters
    // (44 bytes; a 23rd would make 46) and one of 8.
    for (qsizetype i = 0; i < texto.size(); ++i) {
        QString c(texto[i]);
        // A surrogate pair is taken as one character, so a character outside the Basic
        // Multilingual Plane is never split between two encoded words.
        if (texto[i].isHighSurrogate() && i + 1 < texto.size())
            c += texto[++i];
        if ((pedaco + c).toUtf8().size() > 45)
            fechar();
        pedaco += c;
    }
    fechar();
    return saida;
}

// A printable-ASCII name without a quote or backslash is written in quotes as it is. Any other
// name is percent-encoded whole in the filename* form, so "ação.txt" becomes
// filename*=UTF-8''a%C3%A7%C3%A3o.txt.
QString ClienteSmtp::disposicaoInline(const QString &nomeFicheiro)
{
    if (ascii(nomeFicheiro) && !nomeFicheiro.contains(QLatin1Char('"')) && !nomeFicheiro.contains(QLatin1Char('\\')))
        return QStringLiteral("inline; filename=\"%1\"").arg(nomeFicheiro);
    return QStringLiteral("inline; filename*=UTF-8''") + QString::fromLatin1(QUrl::toPercentEncoding(nomeFicheiro));
}

// Checks in a fixed order and returns the first reason found: line breaks in the subject, sender
// or any recipient; then a missing or invalid sender; then no recipients or an invalid one; then
// the attachment. Addresses are checked trimmed, as enviar() sends them.
QString ClienteSmtp::recusa(const MensagemEmail &m)
{
    if (temQuebra(m.assunto) || temQuebra(m.remetente))
        return QStringLiteral("O assunto e os endereços de email não podem ter mudanças de linha.");
    for (const DestinatarioEmail &d : m.destinatarios)
        if (temQuebra(d.endereco) || temQuebra(d.nome))
            return QStringLiteral("O assunto e os endereços de email não podem ter mudanças de linha.");
    if (m.remetente.trimmed().isEmpty())
        return QStringLiteral("Indique o seu endereço de email (Email de).");
    if (!enderecoValido(m.remetente.trimmed()))
        return QStringLiteral("O endereço de email \"%1\" não é válido.").arg(m.remetente.trimmed());
    if (m.destinatarios.isEmpty())
        return QStringLiteral("Indique o endereço de email do destinatário (Para o Email).");
    for (const DestinatarioEmail &d : m.destinatarios)
        if (!enderecoValido(d.endereco.trimmed()))
            return QStringLiteral("O endereço de email \"%1\" não é válido.").arg(d.endereco.trimmed());
    // The file is only checked here for existence and readability; libcurl reads it later, when
    // the body is sent.
    if (!m.anexo.isEmpty()) {
        const QFileInfo f(m.anexo);
        if (!f.isFile() || !f.isReadable())
            return QStringLiteral("O ficheiro a anexar \"%1\" não existe ou não pode ser lido.\nO email não foi enviado.")
                .arg(m.anexo);
    }
    return {};
}

void ClienteSmtp::libertar()
{
    curl_mime_free(m_mime);
    curl_slist_free_all(m_destinos);
    curl_slist_free_all(m_cabecalhos);
    m_mime = nullptr;
    m_destinos = nullptr;
    m_cabecalhos = nullptr;
    m_cabecalhosAnexo = nullptr; // owned by the attachment's part
}

bool ClienteSmtp::enviar(const ContaSmtp &conta, const MensagemEmail &m, QString *erro)
{
    // Busy is checked before the message, so a busy client reports that even for a message that
    // would be refused.
    const QString porque = aEnviar() ? QStringLiteral("Ainda está a ser enviado um email.") : recusa(m);
    if (!porque.isEmpty()) {
        if (erro)
            *erro = porque;
        return false;
    }
    // Any buffers still held from an earlier message are freed before the handle is given new
    // ones.
    libertar();
    CURL *h = m_sessao->easy();
    const QString servidor = conta.servidor.trimmed();
    const QByteArray url = servidor.contains(QStringLiteral("://")) ? servidor.toUtf8() : "smtp://" + servidor.toUtf8();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    // Credentials are set only when the user name has text besides spaces; a password alone is
    // never sent.
    if (!conta.utilizador.trimmed().isEmpty()) {
        curl_easy_setopt(h, CURLOPT_USERNAME, conta.utilizador.toUtf8().constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, conta.palavra.toUtf8().constData());
    }
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, ("<" + m.remetente.trimmed().toUtf8() + ">").constData());

    QByteArrayList para;
    for (const DestinatarioEmail &d : m.destinatarios) {
        // The envelope takes the bare address in angle brackets, while the To header built
        // alongside also carries the name.
        m_destinos = curl_slist_append(m_destinos, ("<" + d.endereco.trimmed().toUtf8() + ">").constData());
        para << nomeEEndereco(d.nome, d.endereco.trimmed());
    }
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, m_destinos);

    const QDateTime data = m.data.isValid() ? m.data : QDateTime::currentDateTime();
    // The text after the sender's '@' ends the Message-ID, whose left part is a fresh UUID.
    const QString dominio = m.remetente.trimmed().section(QLatin1Char('@'), 1);
    const QByteArray cabecalhos[] = {
        "Date: " + data.toString(Qt::RFC2822Date).toLatin1(),
        "From: <" + m.remetente.trimmed().toUtf8() + ">",
        "To: " + para.join(", "),
        "Subject: " + codificarCabecalho(m.assunto),
        "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@" + dominio.toUtf8() + ">",
    };
    for (const QByteArray &c : cabecalhos)
        m_cabecalhos = curl_slist_append(m_cabecalhos, c.constData());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, m_cabecalhos);

    m_mime = curl_mime_init(h);
    curl_mimepart *corpo = curl_mime_addpart(m_mime);
    QString texto = m.corpo;
    // Line ends are brought to CRLF in two steps: CRLF and lone CR first become LF, then every LF
    // becomes CRLF. A body mixing all three therefore ends with only CRLF and no line end doubled.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    texto.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QByteArray utf8 = texto.toUtf8();
    curl_mime_data(corpo, utf8.constData(), size_t(utf8.size()));
    curl_mime_type(corpo, "text/plain; charset=UTF-8");
    curl_mime_encoder(corpo, "quoted-printable");
    if (!m.anexo.isEmpty()) {
        curl_mimepart *anexo = curl_mime_addpart(m_mime);
        // The attachment is given by path, and libcurl opens the file when the body is sent. Its
        // name in the part is the file name alone, without folders.
        curl_mime_filedata(anexo, QFile::encodeName(m.anexo).constData());
        const QString nome = QFileInfo(m.anexo).fileName();
        curl_mime_filename(anexo, nome.toUtf8().constData());
        curl_mime_encoder(anexo, "base64");
        // The disposition comes from disposicaoInline, so a non-ASCII name reaches the header
        // encoded.
        m_cabecalhosAnexo = curl_slist_append(nullptr, ("Content-Disposition: " + disposicaoInline(nome).toUtf8()).constData());
        curl_mime_headers(anexo, m_cabecalhosAnexo, 1);
    }
    curl_easy_setopt(h, CURLOPT_MIMEPOST, m_mime);
    // If the session does not start, the buffers are freed here and the caller gets a reason
    // instead.
    if (!m_sessao->iniciar()) {
        libertar();
        if (erro)
            *erro = QStringLiteral("Não foi possível começar o envio do email.");
        return false;
    }
    return true;
}
