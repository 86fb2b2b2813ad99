// Times the foundation on generated data of an agency with a long history: the
// close-refresh-reopen cycle, finding and stepping through processes, the name search (warm, and
// first with the file out of the system's cache), the record counter, and the memory held with
// every shared cursor open. Prints one line per figure: name value unit target.

#include "core/basesdados.h"
#include "core/leituraprocura.h"
#include "core/programa.h"
#include "listings/procuradefuntos.h"
#include "platform/appexit.h"
#include "platform/database.h"
#include "platform/recordset.h"
#include "platform/scripteddialogs.h"

#include "dadosbench.h"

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

using namespace DadosBench;

namespace {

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Ambiente ambiente;
    const QString pasta = ambiente.pasta();
    Programa &p = programa();

    const double ciclo = medir(50, [] { CicloBasesDados(); });
    const double so = medir(50, [&] { sqliteSo(pasta); });
    linha("ciclo_fecha_reabre", ciclo, "ms", "<= 20 ms");
    linha("ciclo_sobre_sqlite_so", ciclo / so, "x", "<= 3 x");

    QRandomGenerator r(7);
    Recordset &rs = *p.bd.RsDefuntos;
    const double procura = medir(1000, [&] {
        if (!rs.findFirst(Criterio::igual(QStringLiteral("Código"), QString::number(1 + r.bounded(numeroProcessos())))))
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

    // The name search as the deceased search dialog reads it: the first rows in name order and
    // the number of hits.
    qint64 encontrados = 0;
    auto procuraNome = [&] {
        LeituraProcura l = ProcuraDefuntos::leitura(*p.bd.BDFunerária, 2, QStringLiteral("silva"));
        if (l.proximas(50).empty())
            std::abort();
        while (!l.contarParte()) {
        }
        encontrados = l.total();
    };
    // First after the computer starts: the file out of the system's cache, a fresh connection.
    CicloBasesDados();
    esqueceCache(pasta + QLatin1Char('/') + FicheiroBD::Funeraria);
    const double fria = medir(1, [&] {
        Database &nova = *p.bd.BDFunerária;
        LeituraProcura l = ProcuraDefuntos::leitura(nova, 2, QStringLiteral("silva"));
        l.proximas(50);
        while (!l.contarParte()) {
        }
    });
    const double nome = medir(20, procuraNome);
    const bool grande = numeroProcessos() > 100000;
    linha("procura_nome_silva", nome, "ms", grande ? "<= 30 ms" : "<= 5 ms");
    linha("procura_nome_fria", fria, "ms", "<= 300 ms");
    std::fprintf(stderr, "(%lld processos com \"silva\")\n", static_cast<long long>(encontrados));
    // Every hit read, as the plain query gives them.
    const double todas = medir(5, [&] {
        const auto r = ProcuraDefuntos::procurar(*p.bd.BDFunerária, 2, QStringLiteral("silva"));
        if (r.linhas.empty())
            std::abort();
    });
    // No window reads every hit any more (the grids read a window at a time): beyond 100,000
    // processes this is what reading them all would cost, growing with the hits.
    linha("procura_nome_silva_todas", todas, "ms", grande ? "(referência)" : "<= 150 ms");
    // For comparison: the plain query that served the search before the index, every hit read.
    const double simples = medir(5, [&] {
        Statement st = p.bd.BDFunerária->prepare(ProcuraDefuntos::consulta(2));
        st.bind(1, QStringLiteral("*silva*"));
        while (st.step())
            st.column(0), st.column(1);
    });
    linha("procura_nome_sem_indice", simples, "ms", "(referência)");
    const double contador = medir(50, [&] { ContaRegistos(*p.bd.BDFunerária, QStringLiteral("Defuntos")); });
    linha("contagem_processos", contador, "ms", "<= 1 ms");

    // Every shared cursor open, each moved across its whole table once.
    for (Recordset *c : {p.bd.RsTabelas.get(), p.bd.RsClientes.get(), p.bd.RsDefuntos.get(), p.bd.RsHerdeiros.get(),
                         p.bd.RsBotões.get(), p.bd.RsEndereços.get()}) {
        if (c->recordCount() > 0)
            c->moveLast();
    }
    linha("memoria_residente", double(memoriaResidenteKb()) / 1024.0, "MB", "< 150 MB");
    return falhou();
}
