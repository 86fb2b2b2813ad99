#pragma once
// Generated data of an agency with a long history, shared by the benchmark programs:
// BENCH_N processes (100,000 unless set) with every column filled, three heirs each, a client
// for every five processes, 5,000 address-book entries and 2,000 lookup rows, in a program folder
// of the four databases with their search indexes and counters; the timing helpers; and the
// exit status, non-zero when a figure missed its target.

#include "core/basesdados.h"
#include "core/programa.h"
#include "platform/appexit.h"
#include "platform/scripteddialogs.h"
#include "platform/database.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>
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

// The number of processes: BENCH_N, else 100,000.
inline int numeroProcessos()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("BENCH_N", &ok);
    return ok && n > 0 ? n : 100000;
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

// The search indexes and record counters, built from the rows as the initialisation program does.
inline void indices(Database &db, const QString &esquema)
{
    QFile f(QStringLiteral(FUNERARIAS_SOURCE_DIR "/data/indices/") + esquema);
    if (f.open(QIODevice::ReadOnly))
        db.execScript(QString::fromUtf8(f.readAll()));
}

// A text of about `tamanho` letters, as an operator types them.
inline QString texto(QRandomGenerator &r, int tamanho)
{
    static const char *palavras[] = {"Rua", "da", "Igreja", "Lugar", "de", "Cima", "Avenida", "Central", "casa",
                                     "Viana", "Castelo", "Ponte", "Lima", "Areosa", "Meadela", "Darque", "Santa",
                                     "Marta", "Portuzelo", "Perre", "Outeiro", "Monserrate", "Afife", "Carreço"};
    QString t;
    while (t.size() < tamanho) {
        if (!t.isEmpty())
            t += u' ';
        t += QString::fromUtf8(palavras[r.bounded(int(std::size(palavras)))]);
    }
    return t;
}

inline void gerar(const QString &pasta)
{
    QRandomGenerator r(42);
    {
        auto db = criar(pasta, FicheiroBD::Funeraria, QStringLiteral("funerar1.sql"));
        // Every column filled: names, dates, numbers and texts of realistic lengths.
        struct Coluna {
            QString nome, tipo;
        };
        std::vector<Coluna> colunas;
        {
            Statement c = db->prepare(QStringLiteral("SELECT name, upper(type) FROM pragma_table_info('Defuntos')"));
            while (c.step())
                colunas.push_back({c.column(0).toString(), c.column(1).toString()});
        }
        QStringList nomes, marcas;
        for (const Coluna &c : colunas)
            nomes << c.nome, marcas << QStringLiteral("?");
        Transaction t(*db);
        Statement p = db->prepare(QStringLiteral("INSERT INTO Defuntos (%1) VALUES (%2)")
                                      .arg(nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                                  Contexto::Escrever);
        Statement h = db->prepare(QStringLiteral(
            "INSERT INTO Herdeiros (Código, Nome, Parentesco, Menor, DNascimento) VALUES (?,?,?,?,?)"), Contexto::Escrever);
        const int n = numeroProcessos();
        for (int i = 1; i <= n; ++i) {
            const QString codigo = QString::number(i);
            const QDate obito = QDate(2000, 1, 1).addDays(r.bounded(9000));
            p.reset();
            int k = 1;
            for (const Coluna &c : colunas) {
                QVariant v;
                if (c.nome == QStringLiteral("Código"))
                    v = codigo;
                else if (c.nome == QLatin1String("Nome") || c.nome.endsWith(QLatin1String("_nome"))
                         || c.nome.endsWith(QLatin1String("_Nome")) || c.nome.startsWith(QLatin1String("Nat_P"))
                         || c.nome.startsWith(QLatin1String("Nat_M")))
                    v = nomeAleatorio(r);
                else if (c.nome == QStringLiteral("Dóbito"))
                    v = QDateTime(obito, QTime(r.bounded(24), 0));
                else if (c.nome == QLatin1String("DNascimento"))
                    v = obito.addYears(-20 - r.bounded(75));
                else if (c.tipo.contains(QLatin1String("DATE")) || c.tipo.contains(QLatin1String("TIME")))
                    v = QDateTime(obito.addDays(r.bounded(10)), QTime(r.bounded(24), 0));
                else if (c.nome.compare(QLatin1String("nat_sexo"), Qt::CaseInsensitive) == 0)
                    v = 1 + r.bounded(2); // men and women
                else if (c.tipo.contains(QLatin1String("INT")) || c.tipo.contains(QLatin1String("BOOL")))
                    v = r.bounded(2);
                else if (c.tipo.contains(QLatin1String("REAL")) || c.tipo.contains(QLatin1String("NUM")))
                    v = r.bounded(100000);
                else if (c.nome == QLatin1String("Observs"))
                    v = texto(r, 120);
                else
                    v = texto(r, 8 + r.bounded(22)) + u' ';
                p.bind(k++, v);
            }
            p.execute();
            for (int j = 0; j < 3; ++j) {
                h.reset();
                h.bindAll({codigo, nomeAleatorio(r), QStringLiteral("Filho"), 0, QDate(1960 + r.bounded(50), 1, 1)}).execute();
            }
        }
        indices(*db, QStringLiteral("funerar1.sql"));
        t.commit();
    }
    {
        auto db = criar(pasta, FicheiroBD::Comum, QStringLiteral("kalmero.sql"));
        Transaction t(*db);
        Statement c = db->prepare(QStringLiteral("INSERT INTO Clientes (Código, Nome, Morada) VALUES (?,?,?)"), Contexto::Escrever);
        for (int i = 1; i <= numeroProcessos() / 5; ++i)
            c.reset(), c.bindAll({QString::number(i), nomeAleatorio(r), QStringLiteral("Rua Direita, %1").arg(i)}).execute();
        Statement l = db->prepare(QStringLiteral("INSERT INTO Tabelas (Tipo, Designação, Valor) VALUES (?,?,?)"), Contexto::Escrever);
        for (int i = 1; i <= 2000; ++i)
            l.reset(), l.bindAll({(i % 2) ? 14 : 31 + i % 5, QStringLiteral("%1 Entrada %2").arg(4900 + i % 100).arg(i), 0}).execute();
        indices(*db, QStringLiteral("kalmero.sql"));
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

// The plan SQLite chooses for a query, its steps joined by " / ".
inline QString planoConsulta(Database &bd, const QString &sql, const QVariantList &valores)
{
    Statement st = bd.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    st.bindAll(valores);
    QStringList passos;
    while (st.step())
        passos << st.column(3).toString();
    return passos.join(QStringLiteral(" / "));
}

// Whether a plan finds its rows through a range of an index of Defuntos, never walking the
// whole table or a whole index of it.
inline bool planoPorIndice(const QString &plano)
{
    return plano.contains(QLatin1String("SEARCH Defuntos USING")) && !plano.contains(QLatin1String("SCAN Defuntos"));
}

// Resident memory in kB once what was freed has gone back to the system: what the program holds.
inline long memoriaGuardadaKb()
{
    malloc_trim(0);
    return memoriaResidenteKb();
}

// What a list of `linhas` rows may add to the program, in MB: its rowid and mark (9 bytes a
// row), the grid's own table of row heights (Qt keeps 8 bytes a row), and 4 MB for the rows on
// screen and the database's page cache.
inline double limiteMemoriaLista(int linhas)
{
    return 17.0 * linhas / (1024 * 1024) + 4;
}

inline bool &algumFalhou()
{
    static bool f = false;
    return f;
}

// One figure: name, value, unit and target ("<= 20 ms", "< 150 MB"); a value beyond its target
// is marked and makes the program's exit status non-zero (falhou()).
inline void linha(const char *nome, double valor, const char *unidade, const char *alvo)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(<=|<|>=|>)\\s*([0-9.]+)"));
    const QRegularExpressionMatch m = re.match(QString::fromUtf8(alvo));
    bool cumpre = true;
    if (m.hasMatch()) {
        const double limite = m.captured(2).toDouble();
        const QString op = m.captured(1);
        cumpre = op == QLatin1String("<=") ? valor <= limite
                 : op == QLatin1String("<") ? valor < limite
                 : op == QLatin1String(">=") ? valor >= limite
                                              : valor > limite;
    }
    if (!cumpre)
        algumFalhou() = true;
    std::printf("%-28s %10.3f %-3s %s%s\n", nome, valor, unidade, alvo, cumpre ? "" : "  FALHOU");
    std::fflush(stdout);
}

// The exit status of a benchmark program: 1 when any figure missed its target.
inline int falhou()
{
    return algumFalhou() ? 1 : 0;
}

// Drops a file from the operating system's cache (no root needed), so the next read comes from
// the disk, as the first search after the computer starts.
inline void esqueceCache(const QString &ficheiro)
{
    const int fd = ::open(ficheiro.toLocal8Bit().constData(), O_RDONLY);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// A program folder of the generated data, opened as at start: scripted dialogs (any message would
// be a failure of the bench), a recorded program end, the databases and shared cursors open.
struct Ambiente {
    QTemporaryDir dir;
    QString m_pasta;
    ScriptedDialogs dialogos;
    RecordingAppExit saida;

    // BENCH_PASTA names a folder that keeps the generated data between runs (generating a
    // million processes takes minutes): made there on the first run, used as it is afterwards.
    Ambiente()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        m_pasta = qEnvironmentVariable("BENCH_PASTA", dir.path());
        if (!QFile::exists(m_pasta + QLatin1Char('/') + FicheiroBD::Funeraria)) {
            std::fprintf(stderr, "a gerar os dados em %s...\n", qPrintable(m_pasta));
            QDir().mkpath(m_pasta);
            gerar(m_pasta);
        }
        setDialogs(&dialogos);
        setAppExit(&saida);
        programa().PastaDados = m_pasta;
        AbreBasesDados(1);
    }
    ~Ambiente() { AbreBasesDados(0); }
    QString pasta() const { return m_pasta; }
};
} // namespace DadosBench
