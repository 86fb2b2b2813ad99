/*
 * Uploads a folder by FTP one file at a time. `DefinicoesEnvio::actuais` gathers the settings,
 * EnvioWebRegras turns them into the account, remote paths and log lines, and EnvioWeb drives
 * ClienteFtp. `iniciar` lists the folder and sends the first file. Each `enviado` signal lands in
 * `ficheiroEnviado`, which advances `m_actual`, logs any failure and calls `proximo`; once
 * `proximo` finds the list done, `acabar` reports the result. `m_aEnviar` guards the whole run: a
 * second `iniciar` is ignored, and late signals after `cancelar` are dropped.
 */
#include "publishing/envioweb.h"

#include "core/dadosconfig.h"
#include "core/definicoes.h"
#include "core/programa.h"

#include <QDir>
#include <QTimer>
#include <algorithm>
#include <cmath>

DefinicoesEnvio DefinicoesEnvio::actuais()
{
    DefinicoesEnvio d;
    const Definicoes &def = definicoes();
    d.utilizador = def.texto(u"UsernameText").trimmed();
    d.palavra = def.texto(u"PasswordText").trimmed();
    d.servidor = def.texto(u"HostText").trimmed();
    d.pasta = def.texto(u"FolderText").trimmed();
    d.subdominioProprio = dadosConfig().SubdominioProprio;
    d.plataforma = dadosConfig().Plataforma;
    d.subdominio = programa().Subdomínio.trimmed();
    const ContaAlojamento c = AlojamentoProprio::conta();
    d.utilizadorAlojamento = c.utilizador;
    d.palavraAlojamento = c.palavra;
    d.servidorAlojamento = c.servidorMissas;
    return d;
}

QString EnvioWebRegras::caminhoRemoto(TipoPublicacao tipo, const DefinicoesEnvio &d, const QString &nome)
{
    // The folder box is joined to the name directly: pasta "/www/" and nome "a.htm" give
    // "/www/a.htm", so the box must carry its own trailing separator.
    if (!d.subdominioProprio)
        return d.pasta + nome;
    const DiferencasPublicacao &dif = diferencas(tipo);
    // Plataforma 0 picks backslashes and the Windows root; any other value picks the other root
    // and slashes.
    const QChar sep = d.plataforma == 0 ? QLatin1Char('\\') : QLatin1Char('/');
    return (d.plataforma == 0 ? dif.raizWindows : dif.raizOutros) + d.subdominio + sep + dif.pastaRemota + sep + nome;
}

ContaFtp EnvioWebRegras::conta(TipoPublicacao tipo, const DefinicoesEnvio &d)
{
    // The hosting account is used only when the own sub-domain is on and the publication type also
    // asks for it.
    if (d.subdominioProprio && diferencas(tipo).contaAlojamento)
        return {d.utilizadorAlojamento, d.palavraAlojamento, d.servidorAlojamento};
    return {d.utilizador, d.palavra, d.servidor};
}

QStringList EnvioWebRegras::ficheiros(const QString &pastaWeb)
{
    // Sorted by name ignoring case; this order is the upload order.
    return QDir(pastaWeb).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QString EnvioWebRegras::linhaNaoPublicado(TipoPublicacao tipo, const ResultadoRede &r, const QString &nome)
{
    // The number is the server's refusal when it gave one, else the client's own failure.
    const long numero = r.resposta >= 400 ? r.resposta : r.codigo;
    return QStringLiteral("Erro: ") + QString::number(numero) + diferencas(tipo).textoFalhaEnvio +
           QStringLiteral("Falso) - O Ficheiro: ") + nome + QStringLiteral(" não foi publicado: ") + r.descricao() +
           QStringLiteral("\r\n");
}

EnvioWeb::EnvioWeb(TipoPublicacao tipo, QObject *pai) : QObject(pai), m_tipo(tipo), m_cliente(new ClienteFtp(this))
{
    connect(m_cliente, &ClienteFtp::progresso, this, [this](qint64 feito, qint64 total) {
        // Adds the current file's share of one step to what finished files add up to: with
        // `m_passo` 10 and `m_total` 20, 512 of 1024 bytes shows 25.
        if (total > 0)
            emit percentagem(int(std::min(100.0f, m_total + m_passo * float(feito) / float(total))));
    });
    connect(m_cliente, &ClienteFtp::enviado, this, &EnvioWeb::ficheiroEnviado);
}

void EnvioWeb::ficheiroEnviado(const ResultadoRede &r)
{
    // An answer arriving after `cancelar` or `acabar` is ignored.
    if (!m_aEnviar)
        return;
    const QString nome = m_nomes.value(m_actual);
    // Every file adds one step, whether it arrived or not.
    m_total += m_passo;
    emit percentagem(int(std::min(100.0f, m_total)));
    ++m_actual;
    if (!r.ok()) {
        ++m_falhas;
        emit naoPublicado(EnvioWebRegras::linhaNaoPublicado(m_tipo, r, nome));
        // Each file skipped this way counts as a failure but adds no step; `acabar` then sets the
        // bar to 100.
        if (r.falhaLigacao()) {
            // The same server answers the same way for the files left.
            for (; m_actual < m_nomes.size(); ++m_actual, ++m_falhas)
                emit naoPublicado(EnvioWebRegras::linhaNaoPublicado(m_tipo, r, m_nomes[m_actual]));
        }
    }
    proximo();
}

void EnvioWeb::iniciar(const QString &pastaWeb, const DefinicoesEnvio &d, int marcadas)
{
    if (m_aEnviar)
        return;
    m_aEnviar = true;
    m_def = d;
    m_pasta = pastaWeb;
    // With marcadas 11 the step is 100 / 20 = 5 a file; with marcadas 0 it is 100 / 9.
    m_passo = 100.0f / float(marcadas + 9);
    m_total = 0;
    m_falhas = 0;
    m_actual = 0;
    emit percentagem(0);
    // The folder is listed once, here, so files added during the run are not sent.
    m_nomes = EnvioWebRegras::ficheiros(pastaWeb);
    emit percentagem(10);
    // The account is set before the first send.
    m_cliente->setConta(EnvioWebRegras::conta(m_tipo, d));
    proximo();
}

void EnvioWeb::proximo()
{
    // This is also reached at once when the folder holds no files; the run then ends complete with
    // nothing sent.
    if (m_actual >= m_nomes.size()) {
        acabar();
        return;
    }
    const QString nome = m_nomes[m_actual];
    if (!m_cliente->enviar(QDir(m_pasta).filePath(nome), EnvioWebRegras::caminhoRemoto(m_tipo, m_def, nome))) {
        // The client could not even start: told as that file's failure, after this turn.
        ResultadoRede r;
        r.codigo = 2; // libcurl's "failed to start"
        // Deferred by a zero timer, so `ficheiroEnviado` is not entered from inside `proximo`,
        // which would nest one call per file that fails to start.
        QTimer::singleShot(0, this, [this, r] { ficheiroEnviado(r); });
    }
}

void EnvioWeb::acabar()
{
    emit percentagem(100);
    m_cliente->fechar();
    // Cleared before `terminou`, so a receiver of that signal can start a new upload.
    m_aEnviar = false;
    emit terminou(m_falhas == 0);
}

void EnvioWeb::cancelar()
{
    if (!m_aEnviar)
        return;
    // Cleared first, so `ficheiroEnviado` ignores any answer the client's cancel raises; neither
    // `percentagem` nor `terminou` is emitted.
    m_aEnviar = false;
    m_cliente->cancelar();
    m_cliente->fechar();
}
