// The record-card list without its window: the selection by each sort option and the period,
// values bound (quotes included), the age, the marks and counters, the inserted client, sorting
// and the shared cursors left alone.

#include "cards/grelhafichas.h"

#include "pastafichas.h"

#include "platform/recordset.h"

#include <gtest/gtest.h>

namespace {

// Builds the field map that processo stores for one process. Birth date, council and home address
// are the same for every record, so only code, name, date of death, sex and cemetery tell the rows
// apart.
QVariantMap proc(const QString &codigo, const QString &nome, const QDateTime &obito, int sexo = 1,
                 const QString &cemiterio = QStringLiteral("Cemitério de Areosa "))
{
    return {{QStringLiteral("Código"), codigo},          {QStringLiteral("Nome"), nome},
            {QStringLiteral("Dóbito"), obito},           {QStringLiteral("nat_sexo"), sexo},
            {QStringLiteral("Fune_Cemitério"), cemiterio}, {QStringLiteral("Obi_Concelho"), QStringLiteral("Viana ")},
            {QStringLiteral("DNascimento"), QDate(1950, 6, 15)}, {QStringLiteral("Resi_Morada"), QStringLiteral("Rua A ")},
            {QStringLiteral("Resi_Localidade"), QStringLiteral("Areosa ")}};
}

// Six processes; with the defaults for 15 March 2024, the tests expect only the four dated 1 to 15
// March to be listed.
struct Fichas : testing::Test, PastaFichas {
    GrelhaFichas g;
    FiltrosFichas f = FiltrosFichas::predefinidos(QDate(2024, 3, 15));

    Fichas()
    {
        processo(proc("C3", "Carlos", QDateTime(QDate(2024, 3, 1), QTime(0, 0)), 1, "Zeta "));
        // A1 dies at 23:59 on the last day of the period and is still listed, so the upper bound
        // covers the whole day.
        processo(proc("A1", "Berta", QDateTime(QDate(2024, 3, 15), QTime(23, 59)), 2, "Alfa "));
        processo(proc("B2", "Álvaro", QDateTime(QDate(2024, 3, 10), QTime(10, 0)), 1, "Meio "));
        processo(proc("D'4", "Dora d'Ávila", QDateTime(QDate(2024, 3, 5), QTime(8, 0)), 2, "Beta "));
        // E5, one minute before 1 March, and F6, at midnight after 15 March, sit just outside each
        // end of the period and must never appear.
        processo(proc("E5", "Fora do período", QDateTime(QDate(2024, 2, 29), QTime(23, 59))));
        processo(proc("F6", "Também fora", QDateTime(QDate(2024, 3, 16), QTime(0, 0))));
    }
    // Reads through linha only up to listadas(), so any blank rows the grid keeps below the list
    // are never included.
    QStringList coluna(int c) const
    {
        QStringList r;
        for (int i = 0; i < g.listadas(); ++i)
            r << g.linha(i).celulas.at(c);
        return r;
    }
};

TEST_F(Fichas, eachSortOptionUsesItsRangeAndOrder_periodInclusive)
{
    // Worked example for option 6: the men are B2 "Álvaro" and C3 "Carlos", then the women A1
    // "Berta" and D'4 "Dora", each sex ordered by name. Option 2 puts "Álvaro" with the A's,
    // unlike the case-sensitive column sort further down.
    struct Caso {
        int ordenacao;
        QStringList codigos;
    } casos[] = {
        {1, {"A1", "B2", "C3", "D'4"}},
        {2, {"B2", "A1", "C3", "D'4"}},   // Álvaro among the A's
        {3, {"A1", "D'4", "B2", "C3"}},   // cemetery
        {4, {"C3", "D'4", "B2", "A1"}},   // date of death
        {6, {"B2", "C3", "A1", "D'4"}},   // men first, each by name
    };
    for (const Caso &c : casos) {
        f.ordenacao = c.ordenacao;
        g.visualizar(bd(), f);
        EXPECT_EQ(coluna(ColunaFicha::Codigo), c.codigos) << c.ordenacao;
        // Each visualizar replaces the list, so the count stays at four and no mark survives from
        // the previous case.
        EXPECT_EQ(g.listadas(), 4);
        EXPECT_EQ(g.marcadas(), 0);
    }
}

TEST_F(Fichas, rangesAreBoundValues_quotesSearchAsTyped)
{
    // With the same code at both ends, the range selects exactly one process. Finding it shows
    // that the apostrophe reaches the query as a value.
    f.codigoX = QStringLiteral("D'4");
    f.codigoY = QStringLiteral("D'4");
    g.visualizar(bd(), f);
    EXPECT_EQ(coluna(ColunaFicha::Codigo), QStringList{"D'4"});
    f.ordenacao = 2;
    f.nomeX = QStringLiteral("Dora d'");
    f.nomeY = QStringLiteral("Dora d'zzz");
    g.visualizar(bd(), f);
    EXPECT_EQ(coluna(ColunaFicha::Nome), QStringList{"Dora d'Ávila"});
    f.ordenacao = 3;
    // On the cemetery range "Meio" to "Zz", "Meio " and "Zeta " fall inside, while "Alfa " and
    // "Beta " sort below the lower end.
    f.tipoX = QStringLiteral("Meio");
    f.tipoY = QStringLiteral("Zz");
    g.visualizar(bd(), f);
    EXPECT_EQ(coluna(ColunaFicha::Codigo), (QStringList{"B2", "C3"}));
}

TEST_F(Fichas, rowCells_ageFromTheOneRoutine_nullBirthDateGivesNoAge)
{
    // N0 has neither a name nor a birth date. In code order it comes after D'4, at index 4.
    processo({{"Código", "N0"}, {"Dóbito", QDateTime(QDate(2024, 3, 2), QTime(0, 0))}});
    g.visualizar(bd(), f);
    const LinhaFicha b2 = g.linha(1);
    // Age 73: born 15 June 1950 and dead 10 March 2024, so the June birthday of that year had not
    // yet come.
    EXPECT_EQ(b2.celulas, (QStringList{"B2", "Álvaro", "Viana ", "10-03-2024", "73", "", "Meio ", " ", "Rua A ", "Areosa "}));
    const LinhaFicha n0 = g.linha(4);
    EXPECT_EQ(n0.codigo(), "N0");
    EXPECT_EQ(n0.celulas.at(ColunaFicha::Idade), "");
    EXPECT_EQ(n0.celulas.at(ColunaFicha::Nome), "");
    // From 1950 to 2020 is 70 years, but on 10 June the birthday of the 15th has not come, so the
    // age is 69. A birth after the death gives an empty age.
    EXPECT_EQ(GrelhaFichas::idade(QDate(1950, 6, 15), QDate(2020, 6, 10)), "69");
    EXPECT_EQ(GrelhaFichas::idade(QDate(2020, 6, 15), QDate(2020, 6, 10)), "");
}

TEST_F(Fichas, marksAndCounters_onlyListedRows)
{
    g.visualizar(bd(), f);
    EXPECT_TRUE(g.alternar(1));
    EXPECT_EQ(g.linha(1).celulas.at(ColunaFicha::Sel), "S");
    EXPECT_EQ(g.marcadas(), 1);
    EXPECT_TRUE(g.alternar(1));
    EXPECT_FALSE(g.linha(1).marcada());
    EXPECT_EQ(g.marcadas(), 0);
    // Only the four listed rows can be toggled. Index 4 and -1 return false and leave the count
    // alone.
    EXPECT_FALSE(g.alternar(4)); // a blank row below the list
    EXPECT_FALSE(g.alternar(-1));
    EXPECT_EQ(g.marcadas(), 0);
    g.marcarTodas();
    EXPECT_EQ(g.marcadas(), 4);
    EXPECT_EQ(coluna(ColunaFicha::Sel), QStringList(4, "S"));
    g.limparMarcas();
    EXPECT_EQ(g.marcadas(), 0);
    EXPECT_EQ(GrelhaFichas::titulos().at(ColunaFicha::Sel), "Sel");
    // A new list forgets marks.
    g.alternar(0);
    g.visualizar(bd(), f);
    EXPECT_EQ(g.marcadas(), 0);
}

TEST_F(Fichas, insertedClientIsAMarkedRowWithItsPostalDesignation)
{
    // Type 14 rows of Tabelas hold postal designations. CL1 points at the new row's rowid, while
    // CL2 points at 999, which has no row, so its Concelho cell is empty.
    comum().exec("INSERT INTO Tabelas (Tipo, Designação, Valor) VALUES (14, '4900-000 Viana', 0)");
    const qint64 item = comum().lastInsertRowid();
    cliente("CL1", "Cliente Um", "Rua do Cliente ", "Meadela ", int(item));
    cliente("CL2", "Sem Postal", QVariant(), QVariant(), 999);
    g.visualizar(bd(), f);
    auto rs = Recordset::open(comum(), "SELECT * FROM Clientes ORDER BY Código");
    // inserirCliente takes the recordset's current row, so moveNext between the calls adds CL2
    // after CL1. The count becomes 4 + 2 listed rows, both marked.
    g.inserirCliente(*rs, comum());
    rs->moveNext();
    g.inserirCliente(*rs, comum());
    EXPECT_EQ(g.listadas(), 6);
    EXPECT_EQ(g.marcadas(), 2);
    EXPECT_EQ(g.linha(4).tipo, LinhaFicha::Tipo::Cliente);
    EXPECT_EQ(g.linha(4).celulas, (QStringList{"CL1", "Cliente Um", "4900-000 Viana", "123456789", "258000000",
                                               "912345678", "Particular", "S", "Rua do Cliente ", "Meadela "}));
    EXPECT_EQ(g.linha(5).celulas.at(ColunaFicha::Concelho), "");
}

TEST_F(Fichas, sortByColumnMovesMarksWithRows_exportHasHeader)
{
    g.visualizar(bd(), f);
    g.alternar(0); // A1
    // Cemetery order is Alfa A1, Beta D'4, Meio B2, Zeta C3. The name sort after it gives Berta,
    // Carlos, Dora, then "Álvaro", and the mark stays with A1 at row 0.
    g.ordenar(ColunaFicha::Cemiterio);
    EXPECT_EQ(coluna(ColunaFicha::Codigo), (QStringList{"A1", "D'4", "B2", "C3"}));
    g.ordenar(ColunaFicha::Nome); // case-sensitive text: "Álvaro" after the plain letters
    EXPECT_EQ(coluna(ColunaFicha::Codigo), (QStringList{"A1", "C3", "D'4", "B2"}));
    EXPECT_TRUE(g.linha(0).marcada());
    const TabelaTextos t = g.tabela();
    // One header row plus the four listed rows.
    EXPECT_EQ(t.linhas(), 5);
    EXPECT_EQ(t.colunas(), 9);
    EXPECT_EQ(t.texto(0, 7), "Sel");
    EXPECT_EQ(t.texto(1, 7), "S");
}

TEST_F(Fichas, theListLeavesTheSharedCursorsWhereTheyStood)
{
    // Positions the shared Defuntos recordset on E5, a record outside the period. visualizar must
    // leave both its SQL and its current row untouched.
    programa().bd.RsDefuntos = Recordset::open(bd(), ConsultaPadrao::Defuntos);
    Recordset &rs = *programa().bd.RsDefuntos;
    rs.findFirst(Criterio::igual("Código", "E5"));
    const QString sql = rs.sql();
    g.visualizar(bd(), f);
    EXPECT_EQ(rs.sql(), sql);
    EXPECT_EQ(rs.text("Código"), "E5");
}

TEST_F(Fichas, emptyResultAndFailedQueryKeepTheList)
{
    g.visualizar(bd(), f);
    f.dataX = QDate(1990, 1, 1);
    f.dataY = QDate(1990, 1, 2);
    g.visualizar(bd(), f);
    EXPECT_EQ(g.listadas(), 0);
    g.visualizar(bd(), FiltrosFichas::predefinidos(QDate(2024, 3, 15)));
    // After the rename the query fails: visualizar throws DbError, and the four rows from the
    // previous list remain.
    bd().exec("ALTER TABLE Defuntos RENAME TO Outra");
    EXPECT_THROW(g.visualizar(bd(), f), DbError);
    EXPECT_EQ(g.listadas(), 4);
}

} // namespace
