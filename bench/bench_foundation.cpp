// Times the foundation on generated data of an agency with a long history: the
// close-refresh-reopen cycle, finding and stepping through processes, a name search, and the
// memory held with every shared cursor open. Prints one line per figure: name value unit target.

#include "core/basesdados.h"
#include "core/programa.h"
#include "platform/appexit.h"
#include "platform/database.h"
#include "platform/recordset.h"
#include "platform/scripteddialogs.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

namespace {

const char *Apelidos[] = {"Silva", "Santos", "Ferreira", "Pereira", "Oliveira", "Costa", "Rodrigues", "Martins",
                          "Jesus", "Sousa", "Fernandes", "Gonçalves", "Gomes", "Lopes", "Marques", "Alves",
                          "Almeida", "Ribeiro", "Pinto", "Carvalho", "Teixeira", "Moreira", "Correia", "Mendes"};
const char *Nomes[] = {"Maria", "José", "António", "Ana", "Manuel", "João", "Francisco", "Conceição", "Joaquim",
                       "Rosa", "Fernando", "Luísa", "Álvaro", "Isabel", "Rui", "Teresa", "Carlos", "Helena"};

QString nomeAleatorio(QRandomGenerator &r)
{
    return QStringLiteral("%1 %2 %3")
        .arg(QString::fromUtf8(Nomes[r.bounded(int(std::size(Nomes)))]),
             QString::fromUtf8(Apelidos[r.bounded(int(std::size(Apelidos)))]),
             QString::fromUtf8(Apelidos[r.bounded(int(std::size(Apelidos)))]));
}

std::unique_ptr<Database> criar(const QString &pasta, const QString &ficheiro, const QString &esquema)
{
    auto db = Database::open(pasta + QLatin1Char('/') + ficheiro, Database::Modo::Criar);
    QFile f(QStringLiteral(FUNERARIAS_SOURCE_DIR "/data/schema/") + esquema);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("schema file missing");
    db->execScript(QString::fromUtf8(f.readAll()));
    return db;
}

void gerar(const QString &pasta)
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

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double medir(int vezes, const std::function<void()> &f)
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

// What SQLite alone needs to open the four files and step to the first row of each default query.
void sqliteSo(const QString &pasta)
{
    const std::pair<QString, std::vector<QString>> bases[] = {
        {FicheiroBD::Comum, {ConsultaPadrao::Tabelas, ConsultaPadrao::Clientes}},
        {FicheiroBD::Funeraria, {ConsultaPadrao::Defuntos, ConsultaPadrao::Herdeiros}},
        {FicheiroBD::Config, {ConsultaPadrao::Botões}},
        {FicheiroBD::Enderecos, {ConsultaPadrao::Endereços}},
    };
    for (const auto &[ficheiro, consultas] : bases) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2((pasta + QLatin1Char('/') + ficheiro).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        TextoPT::registar(db); // the same collation the tables are declared with
        for (const QString &sql : consultas) {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
            sqlite3_step(st);
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
    }
}

long memoriaResidenteKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:"))
            return l.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

void linha(const char *nome, double valor, const char *unidade, const char *alvo)
{
    std::printf("%-28s %10.3f %-3s %s\n", nome, valor, unidade, alvo);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString pasta = dir.path();
    std::fprintf(stderr, "a gerar os dados em %s...\n", qPrintable(pasta));
    gerar(pasta);

    ScriptedDialogs dialogos; // any message would be a failure of the bench
    setDialogs(&dialogos);
    RecordingAppExit saida;
    setAppExit(&saida);
    Programa &p = programa();
    p.PastaDados = pasta;
    AbreBasesDados(1);

    const double ciclo = medir(50, [] { CicloBasesDados(); });
    const double so = medir(50, [&] { sqliteSo(pasta); });
    linha("ciclo_fecha_reabre", ciclo, "ms", "<= 20 ms");
    linha("ciclo_sobre_sqlite_so", ciclo / so, "x", "<= 3 x");

    QRandomGenerator r(7);
    Recordset &rs = *p.bd.RsDefuntos;
    const double procura = medir(1000, [&] {
        if (!rs.findFirst(Criterio::igual(QStringLiteral("Código"), QString::number(1 + r.bounded(100000)))))
            std::abort();
        rs.value(QStringLiteral("Nome"));
    });
    const double seguinte = medir(1000, [&] {
        rs.moveNext();
        if (rs.eof())
            rs.moveFirst();
        rs.value(QStringLiteral("Nome"));
    });
    const double anterior = medir(1000, [&] {
        rs.movePrevious();
        if (rs.bof())
            rs.moveLast();
        rs.value(QStringLiteral("Nome"));
    });
    linha("procura_por_codigo", procura, "ms", "<= 1 ms");
    linha("registo_seguinte", seguinte, "ms", "<= 1 ms");
    linha("registo_anterior", anterior, "ms", "<= 1 ms");

    int encontrados = 0;
    const double nome = medir(10, [&] {
        Statement st = p.bd.BDFunerária->prepare(
            QStringLiteral("SELECT Código, Nome, Dóbito FROM Defuntos WHERE Nome LIKE ? ORDER BY Nome"));
        st.bind(1, QStringLiteral("*silva*"));
        encontrados = 0;
        while (st.step()) {
            st.column(0), st.column(1), st.column(2);
            ++encontrados;
        }
    });
    linha("procura_nome_silva", nome, "ms", "<= 150 ms");
    std::fprintf(stderr, "(%d processos com \"silva\")\n", encontrados);

    // Every shared cursor open, each moved across its whole table once.
    for (Recordset *c : {p.bd.RsTabelas.get(), p.bd.RsClientes.get(), p.bd.RsDefuntos.get(), p.bd.RsHerdeiros.get(),
                         p.bd.RsBotões.get(), p.bd.RsEndereços.get()}) {
        if (c->recordCount() > 0)
            c->moveLast();
    }
    linha("memoria_residente", double(memoriaResidenteKb()) / 1024.0, "MB", "< 150 MB");
    AbreBasesDados(0);
    return 0;
}
