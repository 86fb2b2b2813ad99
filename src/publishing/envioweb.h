#pragma once
// "Publicar" without its window: every plain file of the web folder sent by FTP, one after the
// other in the listing's order, to the agency's own server (the settings' FTP boxes, the folder
// box joined to the file name with nothing between) or, with SubdominioProprio, under the
// agency's sub-domain on the publishing host ("\Web\<sub>\necrologia\<name>" on a Windows server,
// "/web/<sub>/necrologia/<name>" on any other; "missas" and "/Web/" for the mass notices, which
// also log in with the host's own account). The bar climbs one step of 100 / (marked + 9) a
// file, from 0 and 10, and never passes 100; a file that does not arrive is logged by name with
// the server's answer, and the upload is complete only when every file arrived. When the server
// cannot be reached or refuses the login, the files left are logged as not published instead of
// each waiting for its own timeout.

#include "platform/clienteftp.h"
#include "publishing/publicacao.h"

#include <QObject>
#include <QStringList>

// What an upload reads from the settings when it starts.
struct DefinicoesEnvio {
    QString utilizador, palavra, servidor, pasta; // the FTP boxes, trimmed
    bool subdominioProprio = false;
    quint8 plataforma = 0;  // 0 Windows ("\"), else "/"
    QString subdominio;     // trimmed
    QString utilizadorAlojamento, palavraAlojamento, servidorAlojamento; // the mass notices' host

    // The boxes as the settings window shows them now, the two settings of the record in memory,
    // the agency's sub-domain and the hosting account of the installation.
    static DefinicoesEnvio actuais();
};

namespace EnvioWebRegras {
// The remote path of a file, as the server receives it.
QString caminhoRemoto(TipoPublicacao tipo, const DefinicoesEnvio &d, const QString &nome);
ContaFtp conta(TipoPublicacao tipo, const DefinicoesEnvio &d);
// The plain files of the folder in the listing's order (no folders, no hidden files).
QStringList ficheiros(const QString &pastaWeb);
// The log line of a file that was not published, ending with CR LF.
QString linhaNaoPublicado(TipoPublicacao tipo, const ResultadoRede &r, const QString &nome);
}

class EnvioWeb : public QObject {
    Q_OBJECT
public:
    explicit EnvioWeb(TipoPublicacao tipo, QObject *pai = nullptr);

    void setLimites(const LimitesRede &l) { m_cliente->setLimites(l); }
    // Starts the upload of `pastaWeb`; `marcadas` sets the bar's step.
    void iniciar(const QString &pastaWeb, const DefinicoesEnvio &d, int marcadas);
    bool aEnviar() const { return m_aEnviar; }
    // Stops at once (the window is closing): nothing more is told.
    void cancelar();

signals:
    void percentagem(int valor); // 0 to 100
    void naoPublicado(const QString &linha);
    void terminou(bool completo); // completo: every file arrived

private:
    void proximo();
    void ficheiroEnviado(const ResultadoRede &r);
    void acabar();

    TipoPublicacao m_tipo;
    ClienteFtp *m_cliente;
    DefinicoesEnvio m_def;
    QString m_pasta;
    QStringList m_nomes;
    qsizetype m_actual = 0;
    float m_passo = 0, m_total = 0;
    int m_falhas = 0;
    bool m_aEnviar = false;
};
