// The selection of both publishing windows on a real database: which processes each setting of
// the filter tabs lists, in which order, and that no typed text reaches the query text.

#include "publishing/publicacao.h"

#include "pastapublicacao.h"

#include "platform/dberror.h"

#include <gtest/gtest.h>

namespace {

// Takes the day first, then the month, always in 2026. Hour and minute default to midnight.
QDateTime dt(int d, int m, int h = 0, int mi = 0)
{
    return QDateTime(QDate(2026, m, d), QTime(h, mi));
}

struct Selecao : testing::Test, PastaPublicacao {
    // A1 dies at 3-12 0:00, before the obituary default start of 3-12 23:59, so the defaults leave
    // it out. Its 7th day, 10-12 11:00, falls inside the masses default.
    Selecao()
    {
        // Deaths around 3..10 December 2026; masses around 10..17 December.
        processo({{"Código", "A1"}, {"Nome", "Zulmira "}, {"Dóbito", dt(3, 12, 0, 0)}, {"nat_sexo", 2},
                  {"Fune_Cemitério", "Prado "}, {"Obi_Concelho", "Braga "}, {"Missa7data", dt(10, 12, 11, 0)}});
        // A2 dies exactly on the start bound, 3-12 23:59, and is listed. Its month's mass at 17-12
        // 0:00 sits exactly on the masses end bound and is listed too.
        processo({{"Código", "A2"}, {"Nome", "Álvaro "}, {"Dóbito", dt(3, 12, 23, 59)}, {"nat_sexo", 1},
                  {"Fune_Cemitério", "Agra "}, {"Obi_Concelho", "Viana "}, {"MissaMdata", dt(17, 12, 0, 0)}});
        // B3 dies exactly on the end bound, 10-12 23:59. Its 7th day, 17-12 9:30, is past the
        // masses end, so only its month's mass, 16-12 18:00, brings it into the masses list.
        processo({{"Código", "B3"}, {"Nome", "Bruno "}, {"Dóbito", dt(10, 12, 23, 59)}, {"nat_sexo", 1},
                  {"Obi_Concelho", "Braga "}, {"Missa7data", dt(17, 12, 9, 30)}, {"MissaMdata", dt(16, 12, 18, 0)}});
        // B4's cemetery is stored as empty text rather than left Null.
        processo({{"Código", "B4"}, {"Nome", "carla "}, {"Dóbito", dt(7, 12, 15, 0)}, {"nat_sexo", 2},
                  {"Fune_Cemitério", ""}, {"Obi_Concelho", "Arcos "}, {"Missa7data", dt(14, 12, 10, 0)}});
        // C5 dies in 1800, so only a range reaching back that far lists it.
        processo({{"Código", "C5"}, {"Nome", "Dina "}, {"Dóbito", QDateTime(QDate(1800, 1, 1), QTime(0, 0))},
                  {"nat_sexo", 2}});
        // C6 dies at 11-12 0:01, one minute after the obituary end bound. Its month's mass, 9-12
        // 23:00, is an hour before the masses start.
        processo({{"Código", "C6"}, {"Nome", "Eva "}, {"Dóbito", dt(11, 12, 0, 1)}, {"nat_sexo", 2},
                  {"MissaMdata", dt(9, 12, 23, 0)}});
    }
    // Lists with a fresh grid and returns the codes of the listed rows in order, checking that
    // every listed row is marked. Whenever the sorted selection can be served by the indexes
    // alone, it also checks that this path gives the same rowids, in the same order, as the query.
    QStringList codigos(TipoPublicacao t, const FiltrosPublicacao &f)
    {
        GrelhaPublicacao g(t);
        g.visualizar(bd(), f);
        QStringList r;
        for (int i = 0; i < g.listadas(); ++i)
            r << g.linha(i).codigo();
        EXPECT_EQ(g.marcadas(), g.listadas());
        // The indexes alone give the query's rows in its order.
        const SelecaoOrdenada s = selecaoPublicacao(t, f);
        if (s.porIndices(bd()))
            EXPECT_EQ(s.rowids(bd(), SelecaoOrdenada::Caminho::Indices), s.rowids(bd(), SelecaoOrdenada::Caminho::Consulta));
        return r;
    }
};

// One setting: a name shown on failure, the window kind, a change applied to that kind's defaults
// for 10-12-2026, and the codes expected, in order.
struct Caso {
    const char *nome;
    TipoPublicacao tipo;
    std::function<void(FiltrosPublicacao &)> ajusta;
    QStringList esperado;
};

// For obituaries the date range keeps A2, B4 and B3. The default order lists them latest death
// first and ascending reverses it. With order Nome, a lower name bound of "b" drops Álvaro but
// keeps Bruno and carla. codigoX ZZ, which would drop all three, is ignored under that order.
TEST_F(Selecao, eachSettingListsItsProcessesInItsOrder)
{
    using T = TipoPublicacao;
    // With order 3, B4's empty cemetery sorts before Agra and stays, while B3, which has no
    // cemetery, is left out. With order 5 the code range applies: codigoY B3 drops B4, leaving
    // Braga's B3 before Viana's A2. With order 6 over 1..11 December, sex 1 comes first with names
    // reversed (Bruno, Álvaro), then sex 2 (Zulmira, Eva, carla).
    const Caso casos[] = {
        // Obituary defaults on 10-12-2026: 3-12 23:59 to 10-12 23:59, latest death first.
        {"obituary defaults", T::Necrologia, [](FiltrosPublicacao &) {}, {"B3", "B4", "A2"}},
        {"ascending", T::Necrologia, [](auto &f) { f.descendente = false; }, {"A2", "B4", "B3"}},
        {"order by code", T::Necrologia, [](auto &f) { f.ordenacao = 1; f.descendente = false; }, {"A2", "B3", "B4"}},
        {"name range with order Nome, Portuguese order", T::Necrologia,
         [](auto &f) { f.ordenacao = 2; f.descendente = false; f.nomeX = "b"; f.codigoX = "ZZ"; }, {"B3", "B4"}},
        {"name order, accents beside their letter", T::Necrologia,
         [](auto &f) { f.ordenacao = 2; f.descendente = false; }, {"A2", "B3", "B4"}},
        {"cemetery range: empty text in, Null out", T::Necrologia,
         [](auto &f) { f.ordenacao = 3; f.descendente = false; }, {"B4", "A2"}},
        {"code range ignored with order Nome", T::Necrologia,
         [](auto &f) { f.ordenacao = 2; f.codigoY = "A9"; f.descendente = false; }, {"A2", "B3", "B4"}},
        {"code range applies with order Concelho", T::Necrologia,
         [](auto &f) { f.ordenacao = 5; f.codigoY = "B3"; f.descendente = false; }, {"B3", "A2"}},
        {"sex descending: sexes ascending, names reversed", T::Necrologia,
         [](auto &f) { f.ordenacao = 6; f.dataX = QDate(2026, 12, 1); f.dataY = QDate(2026, 12, 11); },
         {"B3", "A2", "A1", "C6", "B4"}},
        {"DataIgnorada never in a recent period", T::Necrologia,
         [](auto &f) { f.dataX = QDate(1799, 12, 1); f.dataY = QDate(1800, 1, 1); }, {"C5"}},
        // B3 by its month's mass (its 7th day is after 0:00 of DataY), A2 without a 7th day last.
        {"masses defaults: either date from 10-12 0:00 to 17-12 0:00", T::Missas, [](FiltrosPublicacao &) {},
         {"B3", "B4", "A1", "A2"}},
        {"masses 7th day only", T::Missas, [](auto &f) { f.missaMes = false; f.ordenacao = 1; f.descendente = false; },
         {"A1", "B4"}},
        {"masses month only", T::Missas, [](auto &f) { f.missa7 = false; f.ordenacao = 1; f.descendente = false; },
         {"A2", "B3"}},
        {"masses no box: the range alone", T::Missas,
         [](auto &f) { f.missa7 = f.missaMes = false; f.ordenacao = 1; f.descendente = false; },
         {"A1", "A2", "B3", "B4", "C5", "C6"}},
        {"masses order code then 7th day, DESC on the last only", T::Missas,
         [](auto &f) { f.ordenacao = 1; f.missa7 = f.missaMes = false; f.codigoY = "B4"; }, {"A1", "A2", "B3", "B4"}},
        {"masses order Concelho then 7th day, descending date", T::Missas,
         [](auto &f) { f.ordenacao = 5; f.missa7 = f.missaMes = false; f.codigoY = "B4"; }, {"B4", "B3", "A1", "A2"}},
    };
    // For masses, B3, B4 and A1 come by 7th day, latest first, and A2, which has no 7th day, comes
    // last. 7th day only keeps A1 and B4, month only keeps A2 and B3, and no box lists all six.
    // Under order 1 with the default descending flag, codes stay ascending because DESC applies to
    // the 7th day alone. Under Concelho, Braga's B3 (17-12) comes before A1 (10-12).
    for (const Caso &c : casos) {
        FiltrosPublicacao f = FiltrosPublicacao::predefinidos(c.tipo, QDate(2026, 12, 10));
        c.ajusta(f);
        // Both lists are joined into one string, so a failing case prints them in full.
        EXPECT_EQ(codigos(c.tipo, f).join(' ').toStdString(), c.esperado.join(' ').toStdString()) << c.nome;
    }
}

TEST_F(Selecao, typedQuotesAreValuesNeverQueryText)
{
    FiltrosPublicacao f = FiltrosPublicacao::predefinidos(TipoPublicacao::Necrologia, QDate(2026, 12, 10));
    f.ordenacao = 2;
    // The name bounds hold quotes and SQL text. The query must carry them only as bound values,
    // with nomeX first.
    f.nomeX = "O' OR 1=1 --";
    f.nomeY = "O'Neil";
    const ConsultaPublicacao c = consultaPublicacao(TipoPublicacao::Necrologia, f);
    EXPECT_FALSE(c.sql.contains("'")) << c.sql.toStdString();
    EXPECT_EQ(c.valores.value(0).toString(), f.nomeX);
    // O'Brien sorts between the two bounds: after "O'", a blank comes before B, and B comes before
    // N. So it is the only process listed.
    processo({{"Código", "Q1"}, {"Nome", "O'Brien "}, {"Dóbito", dt(9, 12, 10, 0)}});
    EXPECT_EQ(codigos(TipoPublicacao::Necrologia, f), QStringList{"Q1"});
}

TEST_F(Selecao, rowsShowTheirColumns_ageOnlyWithBothDates)
{
    // Born 20-12-1950 and dead on 9-12-2026, eleven days before the birthday, R1 is 75, not 76.
    processo({{"Código", "R1"}, {"Nome", "Rosa "}, {"Dóbito", dt(9, 12, 10, 0)}, {"DNascimento", QDate(1950, 12, 20)},
              {"local_falecimento", "Hospital "}, {"Fune_Cemitério", "Prado "}, {"Resi_Morada", "Rua A "},
              {"Obi_Concelho", "Braga "}, {"Missa7data", dt(15, 12, 10, 30)}, {"MissaMdata", dt(9, 1, 0, 0)}});
    processo({{"Código", "R2"}, {"Nome", "Sem data "}, {"Dóbito", dt(9, 12, 11, 0)}});
    FiltrosPublicacao f = FiltrosPublicacao::predefinidos(TipoPublicacao::Necrologia, QDate(2026, 12, 10));
    f.ordenacao = 1;
    f.descendente = false;
    // A CódigoX of R puts the lower code bound above A1..C6, leaving only R1 and R2.
    f.codigoX = "R";
    GrelhaPublicacao ob(TipoPublicacao::Necrologia);
    ob.visualizar(bd(), f);
    ASSERT_EQ(ob.listadas(), 2);
    EXPECT_EQ(ob.linha(0).celulas,
              QStringList({"R1", "Rosa ", "Braga ", "09-12-2026", "S", "75", "Hospital ", "Prado ", "Rua A "}));
    EXPECT_EQ(ob.linha(1).celulas.value(5), ""); // no birth date: no age, never one from 1800
    // With no mass box, the masses grid lists both rows by the code range alone. Its columns add
    // Concelho and the birth date, and the 7th day is shown with its time.
    f.missa7 = f.missaMes = false;
    GrelhaPublicacao mi(TipoPublicacao::Missas);
    mi.visualizar(bd(), f);
    ASSERT_EQ(mi.listadas(), 2);
    EXPECT_EQ(mi.linha(0).celulas, QStringList({"R1", "Rosa ", "15-12-2026 10:30", "09-01-2026", "S", "75",
                                                   "Hospital ", "Prado ", "Rua A ", "Braga ", "20-12-1950"}));
}

TEST_F(Selecao, marksOnlyListedRows_counters_exportHasBlankRows)
{
    GrelhaPublicacao g(TipoPublicacao::Necrologia);
    // On an empty grid, marcarTodas marks nothing and toggling a blank row returns false.
    g.marcarTodas(); // an empty list: nothing
    EXPECT_EQ(g.marcadas(), 0);
    EXPECT_FALSE(g.alternar(0)); // a blank row is not marked
    g.visualizar(bd(), FiltrosPublicacao::predefinidos(TipoPublicacao::Necrologia, QDate(2026, 12, 10)));
    EXPECT_EQ(g.marcadas(), 3);
    // Row 1 is B4, so unmarking it leaves B3 and A2. Row 3 is the first blank row and cannot be
    // toggled.
    EXPECT_TRUE(g.alternar(1));
    EXPECT_EQ(g.marcadas(), 2);
    EXPECT_EQ(g.codigosMarcados(), QStringList({"B3", "A2"}));
    EXPECT_FALSE(g.alternar(3));
    g.limparMarcas();
    EXPECT_EQ(g.marcadas(), 0);
    EXPECT_TRUE(g.codigosMarcados().isEmpty());
    g.marcarTodas();
    EXPECT_EQ(g.marcadas(), 3);
    // The exported table holds the header, the three listed rows and the 14 blank rows.
    const TabelaTextos t = g.tabela();
    EXPECT_EQ(t.linhas(), 1 + 3 + 14);
    EXPECT_EQ(t.texto(0, 4), "Sel");
    // A failed run keeps the list and its counters.
    bd().exec("ALTER TABLE Defuntos RENAME TO Outra");
    // Renaming the table makes the next listing throw DbError, and the grid keeps its earlier rows
    // and marks.
    EXPECT_THROW(g.visualizar(bd(), FiltrosPublicacao{}), DbError);
    EXPECT_EQ(g.listadas(), 3);
    EXPECT_EQ(g.marcadas(), 3);
}

TEST_F(Selecao, aListFarLongerThanTheRowsKept_codesMarksAndADeletedProcess)
{
    constexpr int N = 1500;
    {
        Transaction t(bd());
        // Each code is L plus four digits. The death day is 1 + i%30 in November, plus i/30
        // minutes, so L1499 dies on 30-11, and the codes sort in numeric order.
        for (int i = 0; i < N; ++i)
            processo({{"Código", QStringLiteral("L%1").arg(i, 4, 10, QLatin1Char('0'))}, {"Nome", "Longa "},
                      {"Dóbito", QDateTime(QDate(2026, 11, 1 + i % 30), QTime(0, 0).addSecs(60 * (i / 30)))}});
        t.commit();
    }
    FiltrosPublicacao f = FiltrosPublicacao::predefinidos(TipoPublicacao::Necrologia, QDate(2026, 12, 10));
    // A DataX of 31-10 takes in all of November, and the codes L..Lz keep only the L rows.
    f.dataX = QDate(2026, 10, 31);
    f.ordenacao = 1;
    f.descendente = false;
    f.codigoX = "L";
    f.codigoY = "Lz";
    GrelhaPublicacao g(TipoPublicacao::Necrologia);
    g.visualizar(bd(), f);
    ASSERT_EQ(g.listadas(), N);
    EXPECT_EQ(g.marcadas(), N);
    EXPECT_EQ(g.linha(N - 1).codigo(), "L1499");
    EXPECT_EQ(g.linha(N - 1).celulas.value(3), "30-11-2026");
    // Every row except each hundredth is unmarked, leaving 15 of the 1500.
    for (int i = 0; i < N; ++i)
        if (i % 100 != 0)
            g.alternar(i);
    EXPECT_EQ(g.marcadas(), N / 100);
    // Another workstation deletes a marked process: its row gives no code to the page.
    auto outra = Database::open(bd().path());
    // The deletion goes through a second connection to the same file. The grid still marks row
    // 1200 but gives it no code, so the marked codes are the other fourteen hundredths.
    outra->exec("DELETE FROM Defuntos WHERE Código = 'L1200'");
    QStringList esperado;
    for (int i = 0; i < N; i += 100)
        if (i != 1200)
            esperado << QStringLiteral("L%1").arg(i, 4, 10, QLatin1Char('0'));
    EXPECT_EQ(g.codigosMarcados(), esperado);
    EXPECT_TRUE(g.linha(1200).marcada());
    EXPECT_EQ(g.linha(1200).codigo(), "");
    EXPECT_EQ(g.tabela().linhas(), 1 + N + GrelhaPublicacao::LinhasVazias);
}

} // namespace
