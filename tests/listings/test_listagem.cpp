// The listing without its window: which rows a filter setting lists and in what order, where
// the subtotal rows fall, the counts and bands, and where the shared cursor is left.

#include "listings/listagem.h"

#include "pastalistagem.h"

#include "core/programa.h"
#include "platform/database.h"
#include "platform/recordset.h"

#include <gtest/gtest.h>

namespace {

const QDate Hoje(2024, 12, 31);

// "P01 P02 T2": codes of data rows, "T" + count for subtotal rows.
QString linhas(const Listagem::Resultado &r)
{
    QStringList l;
    for (const auto &x : r.linhas)
        l << (x.total ? QStringLiteral("T") + x.celulas[6] : x.celulas[0]);
    return l.join(QLatin1Char(' '));
}

struct Caso {
    const char *nome;
    void (*ajustar)(FiltrosListagem &);
    const char *esperado;
};

class ListagemPorFiltros : public testing::TestWithParam<Caso> {
public:
    static void SetUpTestSuite() { s_pasta = new PastaListagem; }
    static void TearDownTestSuite()
    {
        delete s_pasta;
        s_pasta = nullptr;
    }

protected:
    static PastaListagem *s_pasta;
};
PastaListagem *ListagemPorFiltros::s_pasta = nullptr;

TEST_P(ListagemPorFiltros, listsTheRowsInOrderWithTheirSubtotals)
{
    FiltrosListagem f = FiltrosListagem::padrao(Hoje);
    GetParam().ajustar(f);
    const auto r = Listagem::executar(*programa().bd.BDFunerária, f);
    EXPECT_EQ(linhas(r).toStdString(), GetParam().esperado);

    // Read a window at a time, as the grid reads it, the rows and their cells are the same,
    // subtotal rows included wherever the windows cut the groups.
    for (size_t janela : {size_t(1), size_t(2), size_t(3)}) {
        Listagem::Resultado porJanelas = Listagem::ordenar(*programa().bd.BDFunerária, f);
        EXPECT_EQ(porJanelas.registos, r.registos);
        for (size_t desde = 0; desde < porJanelas.ordem.size(); desde += janela)
            for (auto &l : Listagem::celulas(*programa().bd.BDFunerária, porJanelas.ordem, desde, janela))
                porJanelas.linhas.push_back(std::move(l));
        ASSERT_EQ(porJanelas.linhas.size(), r.linhas.size()) << janela;
        for (size_t i = 0; i < r.linhas.size(); ++i) {
            EXPECT_EQ(porJanelas.linhas[i].celulas, r.linhas[i].celulas) << janela << " " << i;
            EXPECT_EQ(porJanelas.linhas[i].total, r.linhas[i].total);
        }
        EXPECT_TRUE(Listagem::celulas(*programa().bd.BDFunerária, porJanelas.ordem, porJanelas.ordem.size(), 5).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Filtros, ListagemPorFiltros,
    testing::Values(
        // The whole period, both sexes, Null and empty causes included; the sexless one never.
        Caso{"padrao", [](FiltrosListagem &) {}, "P01 P02 P03 P04 P05 P06 P10"},
        Caso{"semSexo", [](FiltrosListagem &f) { f.masculino = f.feminino = false; }, ""},
        Caso{"soMulheres", [](FiltrosListagem &f) { f.masculino = false; }, "P01 P03 P05 P10"},
        Caso{"soHomens", [](FiltrosListagem &f) { f.feminino = false; }, "P02 P04 P06"},
        // A typed cause range applies, and drops the Null and empty causes.
        Caso{"causaEscrita", [](FiltrosListagem &f) { f.causaX = f.causaY = QStringLiteral("acidente"); }, "P02 P05"},
        Caso{"causaDaLetraB", [](FiltrosListagem &f) { f.causaX = QStringLiteral("B"); }, "P01 P03 P06"},
        // Totals by cause: Null and empty share the empty key and get their own subtotal.
        Caso{"porCausaComTotais", [](FiltrosListagem &f) { f.ordenacao = 5; f.comTotais = true; },
             "P04 P10 T2,00 P02 P05 T2,00 P01 P03 P06 T3,00"},
        Caso{"porCausaSemTotais", [](FiltrosListagem &f) { f.ordenacao = 5; }, "P04 P10 P02 P05 P01 P03 P06"},
        // The cemetery range drops the Null one; letter case makes no second group; sub-sort by name.
        Caso{"porCemiterioPorNome", [](FiltrosListagem &f) { f.ordenacao = 6; f.subOrdenacao = 2; f.comTotais = true; },
             "P01 P03 P04 P10 T4,00 P02 P05 T2,00"},
        // Equal date and time share a group.
        Caso{"porDataComTotais", [](FiltrosListagem &f) { f.ordenacao = 3; f.comTotais = true; },
             "P01 P02 T2,00 P03 T1,00 P04 T1,00 P05 T1,00 P06 T1,00 P10 T1,00"},
        Caso{"porSexoPorNome", [](FiltrosListagem &f) { f.ordenacao = 4; f.subOrdenacao = 2; f.comTotais = true; },
             "P02 P04 P06 T3,00 P01 P03 P05 P10 T4,00"},
        // Sub-sorts by what their captions name: "Sexo" (4), "Data óbito" (3), "Localidade" (6).
        Caso{"porCausaSubSexo", [](FiltrosListagem &f) { f.ordenacao = 5; f.subOrdenacao = 4; },
             "P04 P10 P02 P05 P06 P01 P03"},
        Caso{"porSexoSubData", [](FiltrosListagem &f) { f.ordenacao = 4; f.subOrdenacao = 3; },
             "P02 P04 P06 P01 P03 P05 P10"},
        Caso{"porCemiterioSubLocalidade", [](FiltrosListagem &f) { f.ordenacao = 6; f.subOrdenacao = 6; },
             "P01 P04 P03 P10 P05 P02"},
        // Names and totals never give subtotal rows; the name range applies instead of the codes.
        Caso{"porNomeComTotais", [](FiltrosListagem &f) {
                 f.ordenacao = 2; f.comTotais = true;
                 f.nomeX = QStringLiteral("B"); f.nomeY = QStringLiteral("D");
                 f.codigoX = f.codigoY = QStringLiteral("nenhum");
             }, "P02 P03"},
        // The residence ranges compare without the stored trailing blank.
        Caso{"distritoViseu", [](FiltrosListagem &f) { f.ordenacao = 10; }, "P04 P06 P03 P10 P05 P01 P02"},
        Caso{"soViseu", [](FiltrosListagem &f) { f.ordenacao = 10; f.distritoX = f.distritoY = QStringLiteral("Viseu"); }, "P02"},
        Caso{"localidadePorto", [](FiltrosListagem &f) {
                 f.ordenacao = 7; f.localidadeX = f.localidadeY = QStringLiteral("porto");
             }, "P05"},
        // Typed quotes and stars are ordinary characters of a bound.
        Caso{"aspaNoNome", [](FiltrosListagem &f) {
                 f.ordenacao = 2; f.dataX = QDate(2023, 1, 1);
                 f.nomeX = f.nomeY = QStringLiteral("Gil O'Neil");
             }, "P07"},
        Caso{"estrelaNoCodigo", [](FiltrosListagem &f) { f.codigoX = QStringLiteral("P0*"); f.codigoY = QStringLiteral("P0*"); }, ""},
        // The period runs from 0:00 of the first day to the end of the last.
        Caso{"periodoDeUmDia", [](FiltrosListagem &f) { f.dataX = f.dataY = QDate(2024, 6, 15); }, "P04"},
        Caso{"anoSeguinte", [](FiltrosListagem &f) { f.dataX = QDate(2025, 1, 1); f.dataY = QDate(2025, 1, 1); }, "P08"}),
    [](const testing::TestParamInfo<Caso> &i) { return std::string(i.param.nome); });

TEST(Listagem, countsBandsAndCellsOfTheDefaultListing)
{
    PastaListagem p;
    const auto r = Listagem::executar(*programa().bd.BDFunerária, FiltrosListagem::padrao(Hoje));
    EXPECT_EQ(r.registos, 7);
    EXPECT_EQ(r.masculinos, 3);
    EXPECT_EQ(r.femininos, 4);
    // Unknown ages (P05 Null, P10 not given) are neither adults nor children.
    EXPECT_EQ(r.adultos, 3);  // 74, 75, 18
    EXPECT_EQ(r.criancas, 2); // 17, 0
    std::array<std::array<int, 3>, 16> bandas{};
    bandas[0] = {1, 0, 1};  // P06, 0
    bandas[3] = {1, 1, 2};  // P04 18, P03 17
    bandas[14] = {0, 1, 1}; // P01 74
    bandas[15] = {1, 0, 1}; // P02 75
    EXPECT_EQ(r.contagens, bandas);
    EXPECT_EQ(r.ordenacao, QStringLiteral(" código"));
    EXPECT_EQ(r.subOrdenacao, QStringLiteral(" , código"));

    ASSERT_EQ(r.linhas.size(), 7u);
    EXPECT_EQ(r.linhas[0].celulas,
              (QStringList{"P01", "Ana Silva", "Areosa ", "10-03-2024", "74", "Hospital", "Cemitério A", "Areosa",
                           "10-03-1950", "Doença natural"}));
    EXPECT_EQ(r.linhas[4].celulas[4], QString());              // no birth date: no age
    EXPECT_EQ(r.linhas[4].celulas[8], QString());
    EXPECT_EQ(r.linhas[5].celulas[4], QStringLiteral("0"));    // born after the death
    EXPECT_EQ(r.linhas[6].celulas[4], QString());              // birth date not given
    EXPECT_EQ(r.linhas[6].celulas[3], QStringLiteral("31-12-2024"));

    // A process deleted after the listing was made leaves an empty row; the others keep theirs.
    const auto ordem = Listagem::ordenar(*programa().bd.BDFunerária, FiltrosListagem::padrao(Hoje));
    programa().bd.BDFunerária->exec(QStringLiteral("DELETE FROM Defuntos WHERE Código = 'P03'"));
    const auto depois = Listagem::celulas(*programa().bd.BDFunerária, ordem.ordem, 1, 3);
    ASSERT_EQ(depois.size(), 3u);
    EXPECT_EQ(depois[0].celulas, r.linhas[1].celulas);
    EXPECT_EQ(depois[1].celulas, QStringList(10, QString()));
    EXPECT_EQ(depois[2].celulas, r.linhas[3].celulas);
}

TEST(Listagem, subtotalAndLabelTexts)
{
    const auto t = Listagem::linhaTotal(1234);
    EXPECT_EQ(t.celulas, (QStringList{"", "", "", "", "", "Total:", "1.234,00", "", "", ""}));
    EXPECT_EQ(Listagem::textoContagem(0, true), QString());
    EXPECT_EQ(Listagem::textoContagem(0, false), QStringLiteral("0"));
    EXPECT_EQ(Listagem::textoBanda(0), QString());
    EXPECT_EQ(Listagem::bandas().size(), 16);
    EXPECT_EQ(Listagem::bandas().at(1), QStringLiteral("5 - 9"));
    EXPECT_EQ(Listagem::bandas().at(15), QStringLiteral("75 e +"));
    for (const auto &[idade, banda] : std::vector<std::pair<int, int>>{{0, 0}, {4, 0}, {5, 1}, {74, 14}, {75, 15}, {110, 15}})
        EXPECT_EQ(Listagem::banda(idade), banda) << idade;
}

TEST(Listagem, everyTypedValueIsBound)
{
    FiltrosListagem f = FiltrosListagem::padrao(Hoje);
    f.codigoX = QStringLiteral("x' OR '1'='1");
    f.causaX = QStringLiteral("a'b");
    for (int m = 1; m <= 10; ++m) {
        f.ordenacao = m;
        const auto c = Listagem::consulta(f);
        EXPECT_FALSE(c.sql.contains(QLatin1Char('\''))) << c.sql.toStdString();
        EXPECT_EQ(c.valores.size(), 8) << m;
    }
    f.masculino = f.feminino = false;
    EXPECT_TRUE(Listagem::consulta(f).sql.isEmpty());
}

TEST(VisualizarListagem, leavesTheSharedCursorAfterTheLastListedRecord)
{
    PastaListagem p;
    FiltrosListagem f = FiltrosListagem::padrao(Hoje);
    f.masculino = false;
    const auto v = VisualizarListagem(f);
    EXPECT_EQ(v.erro, 0);
    Recordset &rs = *programa().bd.RsDefuntos;
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.recordCount(), 4);
    rs.movePrevious();
    EXPECT_EQ(rs.text(QStringLiteral("Código")), QStringLiteral("P10"));
    rs.moveFirst();
    EXPECT_EQ(rs.text(QStringLiteral("Código")), QStringLiteral("P01"));
}

TEST(VisualizarListagem, refusedQueryReopensTheSharedCursorOnEveryProcess)
{
    PastaListagem p;
    programa().bd.BDFunerária->exec(QStringLiteral("ALTER TABLE Defuntos DROP COLUMN Causa_Morte"));
    const auto v = VisualizarListagem(FiltrosListagem::padrao(Hoje));
    EXPECT_NE(v.erro, 0);
    ASSERT_TRUE(programa().bd.RsDefuntos && programa().bd.RsDefuntos->isOpen());
    EXPECT_EQ(programa().bd.RsDefuntos->sql(), ConsultaPadrao::Defuntos);
    EXPECT_EQ(programa().bd.RsDefuntos->recordCount(), 10);
}

TEST(VisualizarListagem, neitherSexRunsNothingAndKeepsTheCursor)
{
    PastaListagem p;
    Recordset *antes = programa().bd.RsDefuntos.get();
    FiltrosListagem f = FiltrosListagem::padrao(Hoje);
    f.masculino = f.feminino = false;
    const auto v = VisualizarListagem(f);
    EXPECT_EQ(v.erro, 0);
    EXPECT_TRUE(v.resultado.vazia());
    EXPECT_EQ(programa().bd.RsDefuntos.get(), antes);
}

// The plan: which index the listing walks, chosen from the data, never changes its rows or
// their order. 400 deaths over 40 years, names and codes in mixed letter case and accents,
// names shared by many, a few without a date of death.
struct PastaLonga {
    PastaListagem pasta;
    PastaLonga()
    {
        Database &bd = *programa().bd.BDFunerária;
        const QStringList nomes{QStringLiteral("Álvaro Sá"), QStringLiteral("alvaro sa"), QStringLiteral("Zé Manel"),
                                QStringLiteral("conceição"), QStringLiteral("CONCEIÇÃO"), QStringLiteral("Bruno")};
        const QStringList causas{QStringLiteral("Acidente"), QStringLiteral("doença"), QStringLiteral("Doença")};
        bd.exec(QStringLiteral("BEGIN"));
        for (int i = 0; i < 400; ++i) {
            const QVariant obito = i % 97 == 5 ? QVariant() : QVariant(QDateTime(QDate(1985 + i % 40, 1 + i % 12, 1 + i % 28), QTime(i % 3, 0)));
            bd.exec(QStringLiteral("INSERT INTO Defuntos (Código, Nome, nat_sexo, Dóbito, DNascimento, Causa_Morte) "
                                   "VALUES (?,?,?,?,?,?)"),
                    {(i % 2 ? QStringLiteral("c%1") : QStringLiteral("C%1")).arg((i * 37) % 1000, 3, 10, QLatin1Char('0')),
                     nomes[i % nomes.size()], 1 + i % 2, obito, QDate(1930 + i % 50, 6, 1), causas[i % causas.size()]});
        }
        bd.exec(QStringLiteral("COMMIT"));
    }
};

QString planoSql(const Listagem::Consulta &c)
{
    Statement st = programa().bd.BDFunerária->prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + c.sql);
    st.bindAll(c.valores);
    QStringList l;
    while (st.step())
        l << st.column(3).toString();
    return l.join(QLatin1Char('\n'));
}

std::vector<qint64> rowids(const Listagem::Consulta &c)
{
    Statement st = programa().bd.BDFunerária->prepare(c.sql + QStringLiteral(", rowid"));
    st.bindAll(c.valores);
    std::vector<qint64> r;
    while (st.step())
        r.push_back(st.column(0).toLongLong());
    return r;
}

TEST(Listagem, bothPlansListTheSameRowsInTheSameOrder)
{
    PastaLonga p;
    using Listagem::Plano;
    for (int m = 1; m <= 5; ++m)
        for (int n = 1; n <= 6; ++n)
            for (const auto &[de, ate] : {std::pair{QDate(2001, 1, 1), QDate(2001, 12, 31)}, std::pair{QDate(1752, 9, 14), Hoje}}) {
                FiltrosListagem f = FiltrosListagem::padrao(Hoje);
                f.ordenacao = m;
                f.subOrdenacao = n;
                f.dataX = de;
                f.dataY = ate;
                f.codigoX = QStringLiteral("c1");
                f.codigoY = QStringLiteral("C8");
                f.nomeX = QStringLiteral("alvaro");
                f.nomeY = QStringLiteral("conceicao z");
                const auto livre = rowids(Listagem::consulta(f, QStringLiteral("rowid")));
                const auto data = rowids(Listagem::consulta(f, QStringLiteral("rowid"), Plano::PelaData));
                const auto chave = rowids(Listagem::consulta(f, QStringLiteral("rowid"), Plano::PelaChave));
                EXPECT_FALSE(livre.empty()) << m << n;
                EXPECT_EQ(data, livre) << m << " " << n << " " << de.year();
                EXPECT_EQ(chave, livre) << m << " " << n << " " << de.year();
            }

    // Each plan walks the index it names.
    FiltrosListagem f = FiltrosListagem::padrao(Hoje);
    EXPECT_TRUE(planoSql(Listagem::consulta(f, QStringLiteral("rowid"), Plano::PelaData)).contains(QStringLiteral("Defuntos_Dóbito")));
    EXPECT_FALSE(planoSql(Listagem::consulta(f, QStringLiteral("rowid"), Plano::PelaChave)).contains(QStringLiteral("Defuntos_Dóbito")));
    f.ordenacao = 2;
    EXPECT_TRUE(planoSql(Listagem::consulta(f, QStringLiteral("rowid"), Plano::PelaChave)).contains(QStringLiteral("Defuntos_Nome")));
}

TEST(Listagem, thePlanFollowsTheData)
{
    PastaLonga p;
    using Listagem::Plano;
    Database &bd = *programa().bd.BDFunerária;
    // A year of a 40-year archive: its ten deaths through the date index.
    FiltrosListagem ano = FiltrosListagem::padrao(QDate(2001, 12, 31));
    EXPECT_EQ(Listagem::plano(bd, ano), Plano::PelaData);
    ano.ordenacao = 2;
    EXPECT_EQ(Listagem::plano(bd, ano), Plano::PelaData);
    // Every year: the key's index, whose rows come in order.
    FiltrosListagem todos = ano;
    todos.dataX = QDate(1752, 9, 14);
    todos.dataY = QDate(2030, 12, 31);
    EXPECT_EQ(Listagem::plano(bd, todos), Plano::PelaChave);
    todos.ordenacao = 1;
    EXPECT_EQ(Listagem::plano(bd, todos), Plano::PelaChave);
    // Every year but a narrow code range: the code index.
    todos.ordenacao = 4;
    todos.codigoX = todos.codigoY = QStringLiteral("c111");
    EXPECT_EQ(Listagem::plano(bd, todos), Plano::PelaChave);
    todos.codigoX = FiltrosListagem().codigoX;
    todos.codigoY = FiltrosListagem().codigoY;
    // Ordered by the date of death: always its index; a key without an index: no choice.
    todos.ordenacao = 3;
    EXPECT_EQ(Listagem::plano(bd, todos), Plano::PelaData);
    todos.ordenacao = 6;
    EXPECT_EQ(Listagem::plano(bd, todos), Plano::Livre);
    // The slices of a pass add up to the pass run at once, on either plan.
    for (const FiltrosListagem &f : {ano, todos}) {
        const Listagem::Resultado inteira = Listagem::ordenar(bd, f);
        Listagem::Passagem passagem(bd, f);
        int fatias = 0;
        while (!passagem.avancar(0))
            ++fatias;
        EXPECT_EQ(fatias + 1, passagem.resultado().registos);
        EXPECT_EQ(passagem.resultado().ordem, inteira.ordem);
        EXPECT_EQ(passagem.resultado().contagens, inteira.contagens);
        EXPECT_EQ(passagem.resultado().adultos, inteira.adultos);
    }
}

} // namespace
