// The listing without its window: which rows a filter setting lists and in what order, where
// the subtotal rows fall, the counts and bands, and where the shared cursor is left.

#include "listings/listagem.h"

#include "pastalistagem.h"

#include "core/programa.h"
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

} // namespace
