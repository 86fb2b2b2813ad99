#pragma once
// Generated data of an agency with a long history, shared by the benchmark programs:
// 100,000 processes, 300,000 heirs, 20,000 clients, 5,000 address-book entries and 2,000
// lookup rows, in a program folder of the four databases; and the timing helpers.

#include "core/basesdados.h"
#include "core/programa.h"
#include "platform/appexit.h"
#include "platform/scripteddialogs.h"
#include "platform/database.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace DadosBench {

inline const char *Apelidos[] = {"Silva", "Santos", "Ferreira", "Pereira", "Oliveira", "Costa", "Rodrigues", "Martins",
                          "Jesus", "Sousa", "Fernandes", "Gonçalves", "Gomes", "Lopes", "Marques", "Alves",
                          "Almeida", "Ribeiro", "Pinto", "Carvalho", "Teixeira", "Moreira", "Correia", "Mendes"};
inline const char *Nomes[] = {"Maria", "José", "António", "Ana", "Manuel", "João", "Francisco", "Conceição", "Joaquim",
                       "Rosa", "Fernando", "Luísa", "Álvaro", "Isabel", "Rui", "Teresa", "Carlos", "Helena"};

inline QString nomeAleatorio(QRandomGenerator &r)
{
    return QStringLiteral("%1 %2 %3")
        .arg(QString::fromUtf8(Nomes[r.bounded(int(std::size(Nomes)))]),
             QString::fromUtf8(Apelidos[r.bounded(int(std::size(Apelidos)))]),
             QString::fromUtf8(Apelidos[r.bounded(int(std::size(Apelidos)))]));
}

inline std::unique_ptr<Database> criar(const QString &pasta, const QString &ficheiro, const QString &esquema)
{
    auto db = Database::open(pasta + QLatin1Char('/') + ficheiro, Database::Modo::Criar);
    QFile f(QStringLiteral(FUNERARIAS_SOURCE_DIR "/data/schema/") + esquema);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("schema file missing");
    db->execScript(QString::fromUtf8(f.readAll()));
    return db;
}

inline void gerar(const QString &pasta)
{
    QRandomGenerator r(42);
    {
        auto db = criar(pasta, FicheiroBD::Funeraria, QStringLiteral("funerar1.sql"));
        Transaction t(*db);
        Statement p = db->prepare(QStringLiteral(
            "INSERT INTO Defuntos (Código, Nome, TipoServ, Dóbito, DNascimento, Obi_Concelho, Resi_Morada, "
            "Resi_Localidade, Fune_Cemitério, Causa_Morte, Nat_Pai, Nat_Mãe, Conj_nome, Req_Nome, Observs) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"), Contexto::Escrever);
        Statement h = db->prepare(QStringLiteral(
            "INSERT INTO Herdeiros (Código, Nome, Parentesco, Menor, DNascimento) VALUES (?,?,?,?,?)"), Contexto::Escrever);
        for (int i = 1; i <= 100000; ++i) {
            const QString codigo = QString::number(i);
            const QDate obito = QDate(2000, 1, 1).addDays(r.bounded(9000));
            p.reset();
            p.bindAll({codigo, nomeAleatorio(r), QStringLiteral("FUN"), QDateTime(obito, QTime(r.bounded(24), 0)),
                       obito.addYears(-20 - r.bounded(75)), QStringLiteral("Viana do Castelo"),
                       QStringLiteral("Rua das Flores, %1 ").arg(r.bounded(300)), QStringLiteral("Areosa "),
                       QStringLiteral("Cemitério Municipal"), QStringLiteral("Paragem cardio-respiratória"),
                       nomeAleatorio(r), nomeAleatorio(r), nomeAleatorio(r), nomeAleatorio(r), QStringLiteral(" ")})
                .execute();
            for (int k = 0; k < 3; ++k) {
                h.reset();
                h.bindAll({codigo, nomeAleatorio(r), QStringLiteral("Filho"), 0, QDate(1960 + r.bounded(50), 1, 1)}).execute();
            }
        }
        t.commit();
    }
    {
        auto db = criar(pasta, FicheiroBD::Comum, QStringLiteral("kalmero.sql"));
        Transaction t(*db);
        Statement c = db->prepare(QStringLiteral("INSERT INTO Clientes (Código, Nome, Morada) VALUES (?,?,?)"), Contexto::Escrever);
        for (int i = 1; i <= 20000; ++i)
            c.reset(), c.bindAll({QString::number(i), nomeAleatorio(r), QStringLiteral("Rua Direita, %1").arg(i)}).execute();
        Statement l = db->prepare(QStringLiteral("INSERT INTO Tabelas (Tipo, Designação, Valor) VALUES (?,?,?)"), Contexto::Escrever);
        for (int i = 1; i <= 2000; ++i)
            l.reset(), l.bindAll({(i % 2) ? 14 : 31 + i % 5, QStringLiteral("%1 Entrada %2").arg(4900 + i % 100).arg(i), 0}).execute();
        t.commit();
    }
    {
        auto db = criar(pasta, FicheiroBD::Enderecos, QStringLiteral("funender.sql"));
        Transaction t(*db);
        Statement e = db->prepare(QStringLiteral("INSERT INTO endereços (tipo, Código, Nome) VALUES (?,?,?)"), Contexto::Escrever);
        for (int i = 1; i <= 5000; ++i)
            e.reset(), e.bindAll({QStringLiteral("%1").arg(1 + i % 16, 2, 10, QLatin1Char('0')), QString::number(i),
                                  QStringLiteral("Entidade %1").arg(i)}).execute();
        t.commit();
    }
    criar(pasta, FicheiroBD::Config, QStringLiteral("funeconf.sql"));
    QFile cfg(pasta + QStringLiteral("/config.sys"));
    cfg.open(QIODevice::WriteOnly);
    cfg.write(QByteArray(1407, '\0'));
}

inline double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double medir(int vezes, const std::function<void()> &f)
{
    std::vector<double> t;
    for (int i = 0; i < vezes; ++i) {
        QElapsedTimer c;
        c.start();
        f();
        t.push_back(double(c.nsecsElapsed()) / 1e6);
    }
    return mediana(t);
}


// Resident memory of this process, in kB; -1 where it cannot be read.
inline long memoriaResidenteKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:"))
            return l.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

inline void linha(const char *nome, double valor, const char *unidade, const char *alvo)
{
    std::printf("%-28s %10.3f %-3s %s\n", nome, valor, unidade, alvo);
    std::fflush(stdout);
}

// A program folder of the generated data, opened as at start: scripted dialogs (any message would
// be a failure of the bench), a recorded program end, the databases and shared cursors open.
struct Ambiente {
    QTemporaryDir dir;
    ScriptedDialogs dialogos;
    RecordingAppExit saida;

    Ambiente()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        std::fprintf(stderr, "a gerar os dados em %s...\n", qPrintable(dir.path()));
        gerar(dir.path());
        setDialogs(&dialogos);
        setAppExit(&saida);
        programa().PastaDados = dir.path();
        AbreBasesDados(1);
    }
    ~Ambiente() { AbreBasesDados(0); }
    QString pasta() const { return dir.path(); }
};
} // namespace DadosBench
