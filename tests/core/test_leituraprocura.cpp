// The name search through the file's trigram index: the same rows in the same order as the plain
// old-wildcard query, whatever the pattern, the window size or the program that wrote the rows;
// and the record counters the files keep by triggers.

#include "core/leituraprocura.h"

#include "support/pastaprograma.h"

#include "core/programa.h"
#include "platform/database.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using Linhas = std::vector<std::pair<QString, QString>>;

Linhas consultaSimples(Database &bd, const QString &padrao)
{
    Linhas r;
    Statement st = bd.prepare(
        QStringLiteral("SELECT Código, Nome FROM Defuntos WHERE RTRIM(Nome) LIKE ? ORDER BY Nome, Código"));
    st.bind(1, padrao);
    while (st.step())
        r.emplace_back(st.column(0).toString(), st.column(1).toString());
    return r;
}

LeituraProcura leituraNomes(Database &bd, const QString &padrao)
{
    return LeituraProcura(bd, {QStringLiteral("Defuntos"), QStringLiteral("Defuntos_Procura"), QStringLiteral("Nome"),
                               {QStringLiteral("Nome"), QStringLiteral("Código")}},
                          padrao);
}

Linhas lerTudo(LeituraProcura &l, int janela)
{
    Linhas r;
    while (!l.fim())
        for (auto &linha : l.proximas(janela))
            r.emplace_back(linha.codigo, linha.nome);
    return r;
}

struct Ficheiro {
    PastaPrograma pasta;
    std::unique_ptr<Database> bd = Database::open(pasta.ficheiro(FicheiroBD::Funeraria));

    void novo(const QString &codigo, const QVariant &nome)
    {
        bd->exec(QStringLiteral("INSERT INTO Defuntos (Código, Nome) VALUES (?, ?)"), {codigo, nome});
    }
};

// Names that try the index: letter case, accents, blanks at the ends, quotes, brackets, digits,
// equal names (code order decides), a missing name, and enough "Silva" rows for the ordered walk.
void preencher(Ficheiro &f)
{
    const QStringList nomes = {
        QStringLiteral("Maria da Silva"),      QStringLiteral("MARIA DA SILVA"),      QStringLiteral("José Sílva Costa"),
        QStringLiteral("Ana Silva "),          QStringLiteral(" Rui Silvares"),       QStringLiteral("Conceição Gonçalves"),
        QStringLiteral("CONCEIÇÃO Lopes"),     QStringLiteral("Concepcion Ruiz"),     QStringLiteral("Zé \"o Sil\" Vaz"),
        QStringLiteral("d'Almeida Silva"),     QStringLiteral("Silva [Neto]"),        QStringLiteral("Joao 2º Silva 1920"),
        QStringLiteral("Álvaro Silveira"),     QStringLiteral("alvaro silveira"),     QStringLiteral("Lopes 100% Silva_"),
        QStringLiteral("Ana"),                 QStringLiteral("Maria da Silva"),      QStringLiteral("Straße Weiß"),
    };
    int n = 0;
    for (const QString &nome : nomes)
        f.novo(QStringLiteral("C%1").arg(++n, 3, 10, QLatin1Char('0')), nome);
    f.novo(QStringLiteral("C900"), QVariant());
    for (int i = 0; i < LeituraProcura::LimiteLeituraUnica + 50; ++i)
        f.novo(QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Silva Santos %1").arg(i % 37));
}

} // namespace

// The table that pins the index: every pattern gives the plain query's rows, in its order, read
// in small windows (the walk continues after the last row of each) and large ones.
TEST(LeituraProcura, indexAndWalkGiveThePlainQueryRowsInOrder)
{
    Ficheiro f;
    preencher(f);
    struct Caso {
        const char *padrao;
        bool indice; // whether the index serves it
    };
    const Caso casos[] = {
        {"*silva*", true},          {"*SILVA*", true},         {"*sílva*", true},       {"*conceição*", true},
        {"*CONCEIÇÃO*", true},      {"*conceicao*", true},     {"*silveira*", true},    {"*ÁLVARO*", true},
        {"*d'Almeida*", true},      {"*\"o Sil\"*", true},     {"*[Neto]*", false},     {"*Silva [N]eto*", true},
        {"*sil?a*", true},         {"*silva*costa*", true},   {"*#### *", false},      {"*1920*", true},
        {"*100%*", true},           {"*silva_*", true},        {"*Silva *", true},      {"*ana*", true},
        {"*a*", false},             {"Maria*", true},          {"*silva", true},        {"maria da silva", true},
        {"*ß*", false},             {"*weiß*", true},          {"*straße*", true},      {"*nada disto*", true},
        {"*[s-t]ilva*", true},      {"*s[!i]lva*", true},     {"*", false},            {"*Santos 3*", true},
    };
    for (const Caso &c : casos) {
        const QString padrao = QString::fromUtf8(c.padrao);
        SCOPED_TRACE(c.padrao);
        const Linhas esperadas = consultaSimples(*f.bd, padrao);
        for (int janela : {1, 7, 5000}) {
            LeituraProcura l = leituraNomes(*f.bd, padrao);
            EXPECT_EQ(lerTudo(l, janela), esperadas) << "janela " << janela;
            EXPECT_EQ(l.usaIndice(), c.indice);
            EXPECT_EQ(l.total(), qint64(esperadas.size()));
        }
        // Every row at once, as a whole-search reading asks.
        LeituraProcura completa = leituraNomes(*f.bd, padrao);
        completa.setLeituraCompleta(true);
        EXPECT_EQ(lerTudo(completa, 100000), esperadas);
        // Counted a part at a time, before any row is read.
        LeituraProcura contagem = leituraNomes(*f.bd, padrao);
        while (!contagem.contarParte(100)) {
        }
        EXPECT_EQ(contagem.total(), qint64(esperadas.size()));
    }
}

// The index folds letters as the program's LIKE does, over every Latin letter: a piece of a name
// typed with any of them finds exactly what the plain query finds.
TEST(LeituraProcura, indexFoldsEveryLatinLetterAsTheLike)
{
    Ficheiro f;
    std::vector<char32_t> letras;
    for (char32_t c = 0x20; c <= 0x24F; ++c) {
        const QString s = QString::fromUcs4(&c, 1);
        if (c == U'*' || c == U'?' || c == U'#' || c == U'[' || c == U'"' || !QChar(c).isPrint())
            continue;
        letras.push_back(c);
    }
    {
        Transaction t(*f.bd);
        for (char32_t c : letras)
            f.novo(QString::number(c), QStringLiteral("x%1yz").arg(QString::fromUcs4(&c, 1)));
        t.commit();
    }
    for (char32_t c : letras) {
        const QString padrao = QStringLiteral("*x%1yz*").arg(QString::fromUcs4(&c, 1));
        LeituraProcura l = leituraNomes(*f.bd, padrao);
        ASSERT_EQ(lerTudo(l, 100), consultaSimples(*f.bd, padrao)) << "U+" << std::hex << unsigned(c);
        ASSERT_TRUE(l.usaIndice());
    }
}

// Another program writes the table through its own connection, with no function of ours: the
// triggers in the file keep the index and the counter right (new, renamed, replaced, deleted).
TEST(LeituraProcura, otherProgramsWritesKeepIndexAndCounterRight)
{
    Ficheiro f;
    f.novo(QStringLiteral("1"), QStringLiteral("Ana Ferraz"));
    f.novo(QStringLiteral("2"), QStringLiteral("Rui Ferraz"));

    sqlite3 *outro = nullptr;
    ASSERT_EQ(sqlite3_open(f.pasta.ficheiro(FicheiroBD::Funeraria).toUtf8().constData(), &outro), SQLITE_OK);
    // The table's text columns are declared with the collation: every writer registers one.
    sqlite3_create_collation(outro, "PT", SQLITE_UTF8, nullptr,
                             [](void *, int na, const void *a, int nb, const void *b) {
                                 const int c = memcmp(a, b, size_t(std::min(na, nb)));
                                 return c ? c : na - nb;
                             });
    sqlite3_exec(outro, "PRAGMA recursive_triggers = ON", nullptr, nullptr, nullptr);
    const char *escritas[] = {
        "INSERT INTO Defuntos (Código, Nome) VALUES ('3', 'Eva Ferrazes')",
        "UPDATE Defuntos SET Nome = 'Ana Morais' WHERE Código = '1'",
        "INSERT OR REPLACE INTO Defuntos (Código, Nome) VALUES ('2', 'Rui Ferrão')",
        "DELETE FROM Defuntos WHERE Código = '3'",
        "INSERT INTO Defuntos (Código, Nome) VALUES ('4', 'Ivo Ferraz')",
        "UPDATE Defuntos SET Nome = 'IVO FERRAZ' WHERE Código = '4'", // letter case alone
    };
    for (const char *sql : escritas)
        ASSERT_EQ(sqlite3_exec(outro, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(outro);
    sqlite3_close(outro);

    for (const char *p : {"*ferra*", "*ferraz*", "*morais*", "*ana*"}) {
        LeituraProcura l = leituraNomes(*f.bd, QString::fromUtf8(p));
        EXPECT_EQ(lerTudo(l, 10), consultaSimples(*f.bd, QString::fromUtf8(p))) << p;
    }
    LeituraProcura l = leituraNomes(*f.bd, QStringLiteral("*ferr*"));
    EXPECT_EQ(lerTudo(l, 10), (Linhas{{QStringLiteral("4"), QStringLiteral("IVO FERRAZ")},
                                     {QStringLiteral("2"), QStringLiteral("Rui Ferrão")}}));
    EXPECT_EQ(ContaRegistos(*f.bd, QStringLiteral("Defuntos")), 3);
    EXPECT_EQ(f.bd->scalar(QStringLiteral("SELECT COUNT(*) FROM Defuntos")).toInt(), 3);
    // The index holds no row the table lost.
    EXPECT_EQ(f.bd->scalar(QStringLiteral("SELECT COUNT(*) FROM Defuntos_Procura")).toInt(), 3);
}

// A save that fails takes its counter change back with it: the counter moves in the writer's
// transaction.
TEST(LeituraProcura, counterFollowsTheTransaction)
{
    Ficheiro f;
    f.novo(QStringLiteral("1"), QStringLiteral("Ana"));
    {
        Transaction t(*f.bd);
        f.novo(QStringLiteral("2"), QStringLiteral("Rui"));
        EXPECT_EQ(ContaRegistos(*f.bd, QStringLiteral("Defuntos")), 2);
    } // rolled back
    EXPECT_EQ(ContaRegistos(*f.bd, QStringLiteral("Defuntos")), 1);
    EXPECT_THROW(f.novo(QStringLiteral("1"), QStringLiteral("Outra Ana")), DbError); // duplicate code
    EXPECT_EQ(ContaRegistos(*f.bd, QStringLiteral("Defuntos")), 1);

    auto comum = Database::open(f.pasta.ficheiro(FicheiroBD::Comum));
    comum->exec(QStringLiteral("INSERT INTO Clientes (Código, Nome) VALUES ('9', 'Eva Lima')"));
    EXPECT_EQ(ContaRegistos(*comum, QStringLiteral("Clientes")),
              comum->scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes")).toLongLong());
}

// A file made before the index and the counter: the search walks the table and the counter is a
// count; the initialisation program then builds both from the rows already there.
TEST(LeituraProcura, fileWithoutIndexWalks_thenRebuildBuildsFromRows)
{
    Ficheiro f;
    preencher(f);
    f.bd->execScript(QStringLiteral("DROP TABLE Defuntos_Procura; DROP TABLE Contagens; "
                                    "DROP INDEX Defuntos_Missa7data; DROP INDEX Defuntos_MissaMdata;"));
    LeituraProcura antes = leituraNomes(*f.bd, QStringLiteral("*silva*"));
    const Linhas esperadas = consultaSimples(*f.bd, QStringLiteral("*silva*"));
    EXPECT_EQ(lerTudo(antes, 50), esperadas);
    EXPECT_FALSE(antes.usaIndice());
    const qint64 total = f.bd->scalar(QStringLiteral("SELECT COUNT(*) FROM Defuntos")).toLongLong();
    EXPECT_EQ(ContaRegistos(*f.bd, QStringLiteral("Defuntos")), total);

    f.bd->close();
    CriadorBasesDados criador(f.pasta.dir.path(), QStringLiteral(FUNERARIAS_SOURCE_DIR "/data"), false);
    ASSERT_TRUE(criador.reconstruirIndices()) << criador.erro().toStdString();
    f.bd = Database::open(f.pasta.ficheiro(FicheiroBD::Funeraria));
    LeituraProcura depois = leituraNomes(*f.bd, QStringLiteral("*silva*"));
    EXPECT_EQ(lerTudo(depois, 50), esperadas);
    EXPECT_TRUE(depois.usaIndice());
    EXPECT_EQ(ContaRegistos(*f.bd, QStringLiteral("Defuntos")), total);
    f.novo(QStringLiteral("Z1"), QStringLiteral("Nova Silva"));
    EXPECT_EQ(ContaRegistos(*f.bd, QStringLiteral("Defuntos")), total + 1);
    // The mass dates' indexes too; and the rebuild runs again over what it made.
    const QString indicesMissas = QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name IN "
                                                 "('Defuntos_Missa7data', 'Defuntos_MissaMdata')");
    EXPECT_EQ(f.bd->scalar(indicesMissas).toInt(), 2);
    f.bd->close();
    ASSERT_TRUE(criador.reconstruirIndices()) << criador.erro().toStdString();
    f.bd = Database::open(f.pasta.ficheiro(FicheiroBD::Funeraria));
    EXPECT_EQ(f.bd->scalar(indicesMissas).toInt(), 2);
    EXPECT_EQ(ContaRegistos(*f.bd, QStringLiteral("Defuntos")), total + 1);
}
