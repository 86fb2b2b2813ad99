#include "core/edicaotabela.h"
#include "support/pastaprograma.h"

#include "platform/recordset.h"

namespace {

QList<EntradaTabela> entradas(std::initializer_list<std::pair<const char *, qint64>> l)
{
    QList<EntradaTabela> r;
    for (const auto &[t, m] : l)
        r.append({QString::fromUtf8(t), m});
    return r;
}

// A loaded list: Domicílio 10, Hospital 11, Lar 12.
EdicaoTabela carregada()
{
    EdicaoTabela e(33);
    e.carregar(QList<ItemTabela>{{QStringLiteral("Domicílio"), 10}, {QStringLiteral("Hospital"), 11},
                                 {QStringLiteral("Lar"), 12}});
    return e;
}

} // namespace

TEST(EdicaoTabela, listsKindsAndNames)
{
    EXPECT_EQ(ListaEditavel::tipo(1), 31);
    EXPECT_EQ(ListaEditavel::tipo(5), 35);
    EXPECT_EQ(ListaEditavel::nome(2), "Locais de Cerimónia");
    EXPECT_EQ(ListaEditavel::nome(5), "Cemitérios");
    EXPECT_TRUE(ListaEditavel::nome(6).isEmpty());
}

TEST(EdicaoTabela, addingRefusesAnEntryInAnyLetterCase_choosingTheExistingOne)
{
    EdicaoTabela e = carregada();
    const auto recusa = e.adicionar(QStringLiteral("HOSPITAL"));
    EXPECT_FALSE(recusa.aceite);
    EXPECT_EQ(recusa.indice, 1);
    EXPECT_FALSE(e.porGravar());
    EXPECT_EQ(e.entradas().size(), 3);

    const auto nova = e.adicionar(QStringLiteral("Via pública"));
    EXPECT_TRUE(nova.aceite);
    EXPECT_EQ(nova.indice, 3);
    EXPECT_EQ(e.entradas().last(), (EntradaTabela{QStringLiteral("Via pública"), 0}));
    EXPECT_TRUE(e.porGravar());
}

TEST(EdicaoTabela, changingMovesTheEntryLastWithANegativeMark)
{
    EdicaoTabela e = carregada();
    // Only the letter case of the same entry: accepted.
    EXPECT_TRUE(e.alterar(1, QStringLiteral("HOSPITAL")).aceite);
    EXPECT_EQ(e.entradas(), entradas({{"Domicílio", 10}, {"Lar", 12}, {"HOSPITAL", -11}}));
    // Changed again: stays changed, with the same Item.
    EXPECT_EQ(e.alterar(2, QStringLiteral("Hospital distrital")).indice, 2);
    EXPECT_EQ(e.entradas().last(), (EntradaTabela{QStringLiteral("Hospital distrital"), -11}));
    // A new entry changed stays new.
    e.adicionar(QStringLiteral("Rua"));
    e.alterar(3, QStringLiteral("Via pública"));
    EXPECT_EQ(e.entradas().last(), (EntradaTabela{QStringLiteral("Via pública"), 0}));
    // The text of another entry: refused, that entry chosen, nothing moved.
    const auto antes = e.entradas();
    const auto recusa = e.alterar(0, QStringLiteral("lar"));
    EXPECT_FALSE(recusa.aceite);
    EXPECT_EQ(recusa.indice, 1);
    EXPECT_EQ(e.entradas(), antes);
}

TEST(EdicaoTabela, deletingKeepsStoredRowsPendingAndChoosesTheNextEntry)
{
    EdicaoTabela e = carregada();
    e.alterar(0, QStringLiteral("Casa")); // Hospital 11, Lar 12, Casa -10
    e.adicionar(QStringLiteral("Rua"));   // ..., Rua 0

    EXPECT_EQ(e.eliminar(0), 0);  // Hospital: the entry that took its place is chosen
    EXPECT_EQ(e.eliminar(2), 1);  // Rua, the last: the new last is chosen
    EXPECT_EQ(e.entradas(), entradas({{"Lar", 12}, {"Casa", -10}}));
    EXPECT_EQ(e.eliminar(1), 0);
    EXPECT_EQ(e.eliminar(0), -1); // the only one: nothing left
    EXPECT_TRUE(e.entradas().isEmpty());
    // Rua was never stored: no trace. A changed row is deleted by its Item, under its new text.
    const QList<EliminacaoPendente> esperadas{{QStringLiteral("Hospital"), 11},
                                              {QStringLiteral("Casa"), 10},
                                              {QStringLiteral("Lar"), 12}};
    EXPECT_EQ(e.eliminacoes(), esperadas);
    EXPECT_TRUE(e.porGravar());
}

namespace {

struct GravacaoTeste : ::testing::Test {
    PastaPrograma pasta;
    std::unique_ptr<Database> bd = Database::open(pasta.ficheiro(FicheiroBD::Comum));

    GravacaoTeste() { bd->exec(QStringLiteral("DELETE FROM Tabelas")); } // lists of our own

    qint64 inserir(int tipo, const QString &designacao)
    {
        bd->exec(QStringLiteral("INSERT INTO Tabelas (Tipo, Designação) VALUES (?, ?)"), {tipo, designacao});
        return bd->lastInsertRowid();
    }
    EdicaoTabela ler(int tipo)
    {
        EdicaoTabela e(tipo);
        auto rs = Recordset::open(*bd, QStringLiteral("SELECT * FROM tabelas order by item"));
        e.carregar(*rs);
        return e;
    }
    EdicaoTabela::Gravacao gravar(EdicaoTabela &e)
    {
        auto rs = Recordset::open(*bd, QStringLiteral("SELECT * FROM tabelas"), Recordset::Tipo::Dynaset);
        return e.gravar(*bd, *rs);
    }
    QList<EntradaTabela> guardadas(int tipo)
    {
        QList<EntradaTabela> r;
        for (const ItemTabela &i : ListaTipo(*bd, tipo))
            r.append({i.designacao, i.item});
        return r;
    }
};

} // namespace

TEST_F(GravacaoTeste, readsOnlyItsKindInItemOrder)
{
    const qint64 a = inserir(35, QStringLiteral("Cemitério de Darque"));
    inserir(31, QStringLiteral("Enfarte"));
    const qint64 b = inserir(35, QStringLiteral("Cemitério da Areosa"));
    // A renamed row keeps its place.
    bd->exec(QStringLiteral("UPDATE Tabelas SET Designação = 'Areosa' WHERE Item = ?"), {a});
    EdicaoTabela e = ler(35);
    EXPECT_EQ(e.entradas(), (QList<EntradaTabela>{{QStringLiteral("Areosa"), a}, {QStringLiteral("Cemitério da Areosa"), b}}));
    EXPECT_FALSE(e.porGravar());
    EXPECT_TRUE(ler(99).entradas().isEmpty());
}

TEST_F(GravacaoTeste, saveWritesDeletionsChangesAndAdditions_marksTakeTheItems)
{
    const qint64 a = inserir(35, QStringLiteral("Darque"));
    const qint64 b = inserir(35, QStringLiteral("Areosa"));
    const qint64 c = inserir(35, QStringLiteral("Meadela"));
    const qint64 outro = inserir(31, QStringLiteral("Meadela")); // same text, another list: untouched
    EdicaoTabela e = ler(35);
    e.eliminar(1);                                   // Areosa
    e.alterar(0, QStringLiteral("Darque (novo)"));   // Meadela c, Darque (novo) -a
    e.adicionar(QStringLiteral("Santa Marta"));
    e.adicionar(QStringLiteral("Perre"));

    const auto g = gravar(e);
    EXPECT_EQ(g.eliminadas, 1);
    EXPECT_EQ(g.alteradas, 1);
    EXPECT_EQ(g.adicionadas, 2);
    EXPECT_EQ(g.ausentes, 0);

    const QList<EntradaTabela> tabela = guardadas(35);
    ASSERT_EQ(tabela.size(), 4);
    EXPECT_EQ(tabela[0], (EntradaTabela{QStringLiteral("Darque (novo)"), a})); // keeps its place
    EXPECT_EQ(tabela[1], (EntradaTabela{QStringLiteral("Meadela"), c}));
    EXPECT_EQ(tabela[2].texto, "Santa Marta");                                 // new rows last
    EXPECT_EQ(tabela[3].texto, "Perre");
    EXPECT_GT(tabela[2].marca, outro);
    EXPECT_GT(tabela[3].marca, tabela[2].marca);
    EXPECT_TRUE(bd->scalar(QStringLiteral("SELECT Item FROM Tabelas WHERE Item = ?"), {b}).isNull());
    EXPECT_EQ(DesignacaoItem(*bd, outro), "Meadela");
    // New rows: only Tipo and Designação written, the rest the table's defaults.
    EXPECT_EQ(bd->scalar(QStringLiteral("SELECT COUNT(*) FROM Tabelas WHERE Item >= ? AND Valor = 0 "
                                        "AND valor2 IS NULL AND valor3 IS NULL"),
                         {tabela[2].marca})
                  .toInt(),
              2);

    // The window's list now holds the Items taken from the inserts, nothing pending.
    EXPECT_EQ(e.entradas(), (QList<EntradaTabela>{tabela[1], tabela[0], tabela[2], tabela[3]}));
    EXPECT_TRUE(e.eliminacoes().isEmpty());
    EXPECT_FALSE(e.porGravar());

    // Saving again writes nothing.
    const auto nada = gravar(e);
    EXPECT_EQ(nada.eliminadas + nada.alteradas + nada.adicionadas, 0);
    EXPECT_EQ(guardadas(35), tabela);
}

TEST_F(GravacaoTeste, rowsDeletedElsewhereAreSkipped_neverWrittenAgain)
{
    const qint64 a = inserir(33, QStringLiteral("Domicílio"));
    const qint64 b = inserir(33, QStringLiteral("Hospital"));
    const qint64 c = inserir(33, QStringLiteral("Lar"));
    EdicaoTabela e = ler(33);
    e.eliminar(0);                                 // Domicílio
    e.alterar(0, QStringLiteral("Hospital de Santa Luzia")); // Lar c, Hospital de Santa Luzia -b
    bd->exec(QStringLiteral("DELETE FROM Tabelas WHERE Item IN (?, ?)"), {a, b}); // another workstation

    const auto g = gravar(e);
    EXPECT_EQ(g.ausentes, 2);
    EXPECT_EQ(g.alteradas, 0);
    // No row written in place of the one deleted elsewhere; the list follows the table.
    EXPECT_EQ(guardadas(33), (QList<EntradaTabela>{{QStringLiteral("Lar"), c}}));
    EXPECT_EQ(e.entradas(), guardadas(33));
    EXPECT_FALSE(e.porGravar());
}

TEST_F(GravacaoTeste, rowsChangedElsewhereSinceLoaded_stopTheSave_andNothingIsWritten)
{
    for (bool eliminar : {false, true}) {
        SCOPED_TRACE(eliminar ? "delete" : "change");
        bd->exec(QStringLiteral("DELETE FROM Tabelas"));
        const qint64 a = inserir(33, QStringLiteral("Domicílio"));
        inserir(33, QStringLiteral("Hospital"));
        EdicaoTabela e = ler(33);
        if (eliminar)
            e.eliminar(0);
        else
            e.alterar(0, QStringLiteral("Domicílio do falecido"));
        e.adicionar(QStringLiteral("Lar"));
        // Another workstation renames the row meanwhile.
        bd->exec(QStringLiteral("UPDATE Tabelas SET Designação = 'Residência' WHERE Item = ?"), {a});
        const QList<EntradaTabela> antes = guardadas(33);
        const QList<EntradaTabela> lista = e.entradas();
        try {
            gravar(e);
            ADD_FAILURE() << "wrote over the other workstation's change";
        } catch (const DbError &x) {
            EXPECT_EQ(x.numero(), ErroBD::AlteradoPorOutro);
        }
        EXPECT_EQ(guardadas(33), antes);
        EXPECT_EQ(e.entradas(), lista);
        EXPECT_TRUE(e.porGravar());
    }
}

TEST_F(GravacaoTeste, aRefusedSaveWritesNothingAndLeavesTheListAsItWas)
{
    inserir(34, QStringLiteral("Estudante"));
    inserir(34, QStringLiteral("Pedreiro"));
    inserir(34, QStringLiteral("Carpinteiro"));

    struct Caso {
        const char *nome;
        std::function<void()> impedir, libertar;
        bool bloqueio;
    };
    std::unique_ptr<Database> outro = Database::open(pasta.ficheiro(FicheiroBD::Comum));
    const Caso casos[] = {
        // Another workstation holds the write lock: nothing is written at all.
        {"lock", [&] { outro->exec(QStringLiteral("BEGIN IMMEDIATE")); },
         [&] { outro->exec(QStringLiteral("ROLLBACK")); }, true},
        // The last write of the save fails after the others were done: they are undone too.
        {"last write",
         [&] {
             bd->exec(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON Tabelas WHEN NEW.Designação = 'Serralheiro' "
                                     "BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
         },
         [&] { bd->exec(QStringLiteral("DROP TRIGGER recusa")); }, false},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        EdicaoTabela e = ler(34);
        const QList<EntradaTabela> tabela = guardadas(34);
        e.eliminar(0);
        e.alterar(0, QStringLiteral("Pedreiro de limpos"));
        e.adicionar(QStringLiteral("Serralheiro"));
        const QList<EntradaTabela> lista = e.entradas();
        const QList<EliminacaoPendente> pendentes = e.eliminacoes();

        caso.impedir();
        try {
            gravar(e);
            ADD_FAILURE() << "the save went through";
        } catch (const DbError &erro) {
            EXPECT_EQ(ErroBD::eBloqueio(erro.numero()), caso.bloqueio) << erro.numero();
        }
        EXPECT_EQ(guardadas(34), tabela);
        EXPECT_EQ(e.entradas(), lista);
        EXPECT_EQ(e.eliminacoes(), pendentes);
        EXPECT_TRUE(e.porGravar());

        // Once the way is free, the same save writes everything once.
        caso.libertar();
        gravar(e);
        const QList<EntradaTabela> depois = guardadas(34);
        ASSERT_EQ(depois.size(), 3);
        EXPECT_EQ(depois[0].texto, "Pedreiro de limpos");
        EXPECT_EQ(depois[1].texto, "Carpinteiro");
        EXPECT_EQ(depois[2].texto, "Serralheiro");
        EXPECT_EQ(e.entradas(), (QList<EntradaTabela>{depois[1], depois[0], depois[2]}));

        // Back to three plain rows for the next case.
        bd->exec(QStringLiteral("DELETE FROM Tabelas WHERE Tipo = 34"));
        inserir(34, QStringLiteral("Estudante"));
        inserir(34, QStringLiteral("Pedreiro"));
        inserir(34, QStringLiteral("Carpinteiro"));
    }
}
