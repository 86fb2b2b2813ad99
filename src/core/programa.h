#pragma once
// The program-wide state every window reads: the program folder, the agency settings, the
// operator context set by the login, the search-dialog flag, the shared databases and cursors.

#include "core/dadosconfig.h"
#include "platform/database.h"
#include "platform/recordset.h"

#include <QDate>
#include <QString>
#include <memory>
#include <utility>

// The four database files and the six shared cursors, held from start to end. Any window may
// close a shared cursor and reopen it on its own query; the default queries come back at the next
// reopen. A reopen replaces every object, so windows always reach them through here.
struct BasesDados {
    std::unique_ptr<Database> BDComum;     // Kalmero.db: Tabelas, Clientes, cl_contas
    std::unique_ptr<Database> BDFunerária; // funerar1.db: Defuntos, Herdeiros
    std::unique_ptr<Database> BDConfig;    // funeconf.db: Botões
    std::unique_ptr<Database> BDEndereços; // funender.db: endereços

    std::unique_ptr<Recordset> RsTabelas;
    std::unique_ptr<Recordset> RsClientes;
    std::unique_ptr<Recordset> RsDefuntos;
    std::unique_ptr<Recordset> RsHerdeiros;
    std::unique_ptr<Recordset> RsBotões;
    std::unique_ptr<Recordset> RsEndereços;
    std::unique_ptr<Recordset> RsContas; // opened by the client-account view when it needs it
};

// Default queries of the shared cursors.
namespace ConsultaPadrao {
inline const QString Tabelas = QStringLiteral("SELECT * FROM Tabelas ORDER BY Item");
inline const QString Clientes = QStringLiteral("SELECT * FROM Clientes");
inline const QString Defuntos = QStringLiteral("SELECT * FROM Defuntos ORDER BY Código");
inline const QString Herdeiros = QStringLiteral("SELECT * FROM Herdeiros ORDER BY item");
inline const QString Botões = QStringLiteral("SELECT * FROM Botões ORDER BY Nbotão");
inline const QString Endereços = QStringLiteral("SELECT * FROM endereços ORDER BY Código");
}

// File names in the program folder.
namespace FicheiroBD {
inline const QString Comum = QStringLiteral("Kalmero.db");
inline const QString Funeraria = QStringLiteral("funerar1.db");
inline const QString Config = QStringLiteral("funeconf.db");
inline const QString Enderecos = QStringLiteral("funender.db");
inline const QString ConfigSys = QStringLiteral("config.sys");
inline const QString Agencia = QStringLiteral("agencia.txt");
}



struct Programa {
    QString PastaDados;              // the program folder, without a trailing separator
    QString NomeFunerária;           // 40 characters, blank-filled
    QString Subdomínio;              // 20 characters, blank-filled
    quint8 RegistoEscolhido = 0;     // the search-dialog flag
    QString NomeOperador;
    QString PermissõesOperador;      // 24 flag characters
    QDate DataTrabalho;
    qint16 VersãoPrograma = 530;     // shown as "5.30"
    QString FormatoMoeda;            // "#,###,###,##0.00"
    // 1 while a document opened from a document button waits for its first complete print: the
    // word processor's print then draws the border frames and the copy mark.
    int ModoImpressão = 0;
    BasesDados bd;
    std::unique_ptr<DadosConfig> dadosConfig;

    QString ficheiro(const QString &nome) const; // PastaDados + "/" + nome
    // The operator may see the client account of a process (right 2).
    bool podeVerContaCliente() const { return PermissõesOperador.mid(1, 1) == QLatin1String("1"); }
};

Programa &programa();
DadosConfig &dadosConfig(); // the settings record as last read or saved

// A modal search that leaves its pick in a shared cursor: the flag cleared, the dialog made with
// the arguments given and run, and whether a record was chosen.
//     if (EscolheRegisto<ProcDefuntos>(this)) ... show programa().bd.RsDefuntos's current row
template<class Dialogo, class... Argumentos> bool EscolheRegisto(Argumentos &&...argumentos)
{
    programa().RegistoEscolhido = 0;
    {
        Dialogo procura(std::forward<Argumentos>(argumentos)...);
        procura.exec();
    }
    return programa().RegistoEscolhido == 1;
}
