// The deceased search without its window: the eight kinds, the pattern rules, bound text with
// quotes and wildcards, and the positioning of the shared cursor on a pick.

#include "listings/procuradefuntos.h"

#include "pastaprocura.h"

#include "core/programa.h"
#include "platform/recordset.h"

#include <gtest/gtest.h>

namespace {

// Collects the process codes of a search result in the order its rows came, so one string
// comparison checks both which processes matched and their order.
QStringList codigos(const ProcuraDefuntos::Resultado &r)
{
    QStringList c;
    for (const auto &l : r.linhas)
        c << l.codigo;
    return c;
}

// Stars are added on both sides only when the text neither begins nor ends with one. An empty text
// becomes "**", which matches everything, and a "?" inside the text stays as typed within the
// added stars.
TEST(ProcuraDefuntosPadrao, wrapsInStarsUnlessTextBeginsOrEndsWithOne)
{
    EXPECT_EQ(ProcuraDefuntos::padrao(QStringLiteral("silva")), QStringLiteral("*silva*"));
    EXPECT_EQ(ProcuraDefuntos::padrao(QString()), QStringLiteral("**"));
    EXPECT_EQ(ProcuraDefuntos::padrao(QStringLiteral("Rui*")), QStringLiteral("Rui*"));
    EXPECT_EQ(ProcuraDefuntos::padrao(QStringLiteral("*Passos")), QStringLiteral("*Passos"));
    EXPECT_EQ(ProcuraDefuntos::padrao(QStringLiteral("R?i")), QStringLiteral("*R?i*"));
}

// Walks every kind from 1 to NumTipos. Each query must take the typed text through a bound LIKE
// placeholder rather than carry it in the SQL, and only kind 1 may sort by code.
TEST(ProcuraDefuntosConsulta, typedTextNeverInSql_orderByCodeOnlyForKindOne)
{
    for (int k = 1; k <= ProcuraDefuntos::NumTipos; ++k) {
        const QString sql = ProcuraDefuntos::consulta(k);
        EXPECT_TRUE(sql.contains(QStringLiteral("LIKE ?"))) << sql.toStdString();
        EXPECT_EQ(sql.contains(QStringLiteral("ORDER BY Código")), k == 1) << sql.toStdString();
    }
}

// One search case: the kind number, the typed text as UTF-8, and the codes expected in exactly the
// order returned. An empty list means no row may match.
struct Caso {
    int tipo;
    const char *texto;
    QStringList esperados; // in the order listed
};

// The searches only read, so the cases share one folder.
class ProcuraPorTipo : public testing::TestWithParam<Caso> {
public:
    // The folder is made once for the whole suite and deleted after its last case. This holds only
    // while no case writes, so the cases can run in any order without changing each other's
    // results.
    static void SetUpTestSuite() { s_pasta = new PastaProcura; }
    static void TearDownTestSuite()
    {
        delete s_pasta;
        s_pasta = nullptr;
    }

protected:
    static PastaProcura *s_pasta;
};
// Definition of the static pointer, which stays null until SetUpTestSuite runs.
PastaProcura *ProcuraPorTipo::s_pasta = nullptr;

TEST_P(ProcuraPorTipo, listsTheMatchingProcessesInOrder)
{
    const Caso &c = GetParam();
    // Passes the typed text exactly as typed. Quotes and the injection-like case reach the query
    // only as a bound value, which is why "x' OR '1'='1" matches nothing.
    const auto r = ProcuraDefuntos::procurar(*programa().bd.BDFunerária, c.tipo, QString::fromUtf8(c.texto));
    EXPECT_EQ(r.erro, 0);
    // Joining both lists with spaces makes any mismatch show as one readable diff of the whole
    // ordered list.
    EXPECT_EQ(codigos(r).join(QLatin1Char(' ')).toStdString(), c.esperados.join(QLatin1Char(' ')).toStdString());
    // A search that ran must not have raised any message through the folder's dialogs.
    EXPECT_TRUE(s_pasta->dialogos().mensagens().empty());
}

// Shared expectation for the district search "Porto", in the name order noted beside it.
const QStringList Porto{"2026-002", "2026-012", "2025-002", "2026-009"}; // by name: Conceição, Inês, Lurdes, Manuel

// Each case is named tipo<kind>_<index>, where the index is its place in this list counting from
// zero across all kinds. So the "Porto" district case is tipo6_19 and the last cemetery case is
// tipo8_27. The patterns follow the old rules: "?" is one character and "#" one digit, so
// "2026-00#" gives the nine codes 2026-001 to 2026-009. "*" is any run, while "%", "_" and quotes
// are plain characters.
INSTANTIATE_TEST_SUITE_P(
    Tipos, ProcuraPorTipo,
    testing::Values(
        // 1 Código, in code order
        Caso{1, "2025-01?", {"2025-010", "2025-011", "2025-012", "2025-013", "2025-014", "2025-015", "2025-016"}},
        Caso{1, "2026-00#", {"2026-001", "2026-002", "2026-003", "2026-004", "2026-005", "2026-006", "2026-007",
                             "2026-008", "2026-009"}},
        Caso{1, "D'OR*", {"D'OR-01"}},
        Caso{1, "'", {"D'OR-01"}},
        // 2 Nome, in name order, letter case and accents as the collation has them
        Caso{2, "silva", {"2026-004"}},
        Caso{2, "d'Almeida", {"2025-012"}},
        Caso{2, "'", {"2025-012", "D'OR-01"}},
        Caso{2, "*Passos", {"2025-011", "2025-012", "2025-002"}},
        Caso{2, "Rui*", {"2026-003", "2025-001"}},
        Caso{2, "CONCEIÇÃO", {"2026-010", "2026-002", "2026-005"}},
        Caso{2, "100%", {"D'OR-01"}},
        Caso{2, "%", {"D'OR-01"}},
        Caso{2, "d?Ávila", {"D'OR-01"}},
        Caso{2, "x' OR '1'='1", {}},
        // 3 Localidade (of the funeral notice)
        Caso{3, "Sant'Ana", {"D'OR-01"}},
        Caso{3, "Fontelas", {"2026-002", "2026-012", "2026-009"}},
        // 4 Freguesia: "_" is a plain character
        Caso{4, "do_Monte", {"D'OR-01"}},
        Caso{4, "_", {"D'OR-01"}},
        // 5 Concelho
        Caso{5, "d'Arcos", {"D'OR-01"}},
        // 6 Distrito (stored with a trailing blank)
        Caso{6, "Porto", Porto},
        Caso{6, "*d'Alva ", {"D'OR-01"}},
        // suffix searches compare without the stored values' trailing blank
        Caso{6, "*d'Alva", {"D'OR-01"}},
        Caso{4, "*do_Monte", {"D'OR-01"}},
        Caso{5, "*d'Arcos", {"D'OR-01"}},
        // 7 Causa/Morte
        Caso{7, "Alzheimer", {"2025-015", "2026-012", "2026-005"}},
        Caso{7, "50%", {"D'OR-01"}},
        // 8 Cemitério: an empty text lists every process but the one whose field is Null
        Caso{8, "d'Ouro", {"D'OR-01"}},
        Caso{8, "*Vila Nova do Lima", {"2025-005", "2026-014", "2025-001"}}),
    [](const testing::TestParamInfo<Caso> &i) { return "tipo" + std::to_string(i.param.tipo) + "_" + std::to_string(i.index); });

// An empty text matches every non-Null value. So the name search returns the whole table, and the
// cemetery search loses exactly one process, DXOR-02.
TEST(ProcuraDefuntos, emptyTextListsAllButNullFields)
{
    PastaProcura p;
    Database &bd = *programa().bd.BDFunerária;
    // Counts the rows directly, so the expectation follows the data rather than a fixed number.
    const int todos = bd.scalar(QStringLiteral("SELECT count(*) FROM Defuntos")).toInt();
    EXPECT_EQ(int(ProcuraDefuntos::procurar(bd, 2, QString()).linhas.size()), todos);
    const auto cemiterios = codigos(ProcuraDefuntos::procurar(bd, 8, QString()));
    EXPECT_EQ(cemiterios.size(), todos - 1);
    EXPECT_FALSE(cemiterios.contains(QStringLiteral("DXOR-02")));
}

TEST(ProcuraDefuntos, failingQueryReportsItsNumberAndNoRows)
{
    PastaProcura p;
    Database &bd = *programa().bd.BDFunerária;
    // After the rename the search's SQL no longer finds the Defuntos table, so its query fails.
    bd.exec(QStringLiteral("ALTER TABLE Defuntos RENAME TO Outros"));
    const auto r = ProcuraDefuntos::procurar(bd, 2, QStringLiteral("silva"));
    // The failure comes back as a nonzero number in the result rather than an exception, and no
    // rows are kept.
    EXPECT_NE(r.erro, 0);
    EXPECT_TRUE(r.linhas.empty());
}

// The pick: the flag is set only when the cursor ends on the process.
TEST(ProcuraDefuntosPosicionar, foundInCursorAsItStands_keepsItsQuery)
{
    PastaProcura p;
    BasesDados &bd = programa().bd;
    // The cursor holds only codes beginning 2026, in name order. 2026-007 is among them, so
    // posicionar must find it there without reopening.
    bd.RsDefuntos = Recordset::open(*bd.BDFunerária, QStringLiteral("SELECT * FROM Defuntos WHERE Código LIKE ? ORDER BY Nome"),
                                    Recordset::Tipo::Snapshot, {QStringLiteral("2026*")});
    // Keeps the cursor's SQL, so the last check can prove the query was not replaced.
    const QString consulta = bd.RsDefuntos->sql();
    // Cleared first, so only posicionar can set the flag to 1.
    programa().RegistoEscolhido = 0;
    const auto r = ProcuraDefuntos::posicionar(QStringLiteral("2026-007"));
    EXPECT_EQ(r.escolha, ProcuraDefuntos::Escolha::Escolhido);
    EXPECT_EQ(programa().RegistoEscolhido, 1);
    EXPECT_EQ(bd.RsDefuntos->text(QStringLiteral("Código")), QStringLiteral("2026-007"));
    EXPECT_EQ(bd.RsDefuntos->sql(), consulta);
}

TEST(ProcuraDefuntosPosicionar, pickOutsideNarrowerCursor_reopensOnAllProcessesAndFinds)
{
    PastaProcura p;
    BasesDados &bd = programa().bd;
    // A cursor narrowed to codes beginning 2026, which D'OR-01 lies outside of.
    bd.RsDefuntos = Recordset::open(*bd.BDFunerária, QStringLiteral("SELECT * FROM Defuntos WHERE Código LIKE ? ORDER BY Código"),
                                    Recordset::Tipo::Snapshot, {QStringLiteral("2026*")});
    programa().RegistoEscolhido = 0;
    const auto r = ProcuraDefuntos::posicionar(QStringLiteral("D'OR-01"));
    EXPECT_EQ(r.escolha, ProcuraDefuntos::Escolha::Escolhido);
    EXPECT_EQ(programa().RegistoEscolhido, 1);
    // When the pick is missing from the narrower cursor, the cursor is reopened on
    // ConsultaPadrao::Defuntos and the pick is sought there.
    EXPECT_EQ(bd.RsDefuntos->sql(), ConsultaPadrao::Defuntos);
    EXPECT_EQ(bd.RsDefuntos->text(QStringLiteral("Nome")), QStringLiteral("Zé d'Ávila 100% Santos"));
    // One step from D'OR-01 reaches DXOR-02. This shows the cursor sits inside the full
    // code-ordered set rather than on a one-row result.
    bd.RsDefuntos->moveNext(); // all processes, in code order
    EXPECT_EQ(bd.RsDefuntos->text(QStringLiteral("Código")), QStringLiteral("DXOR-02"));
}

TEST(ProcuraDefuntosPosicionar, missingOrBlankCode_leavesFlagAsCallerSetIt)
{
    PastaProcura p;
    // Puts the shared cursor on a known row first, so each failed pick starts from a real
    // position.
    programa().bd.RsDefuntos->findFirst(Criterio::igual(QStringLiteral("Código"), QStringLiteral("2025-003")));
    programa().RegistoEscolhido = 0;
    // An unknown code and an injection-like text are both simply not found. A blank code is
    // refused as invalid, and in none of the three is the flag touched.
    EXPECT_EQ(ProcuraDefuntos::posicionar(QStringLiteral("9999-999")).escolha, ProcuraDefuntos::Escolha::NaoEncontrado);
    EXPECT_EQ(ProcuraDefuntos::posicionar(QStringLiteral("   ")).escolha, ProcuraDefuntos::Escolha::CodigoInvalido);
    EXPECT_EQ(ProcuraDefuntos::posicionar(QStringLiteral("x' OR '1'='1")).escolha, ProcuraDefuntos::Escolha::NaoEncontrado);
    EXPECT_EQ(programa().RegistoEscolhido, 0);
}

TEST(ProcuraDefuntosPosicionar, closedCursor_isReopenedForThePick)
{
    PastaProcura p;
    // Leaves no cursor at all, so posicionar must open one itself before seeking.
    programa().bd.RsDefuntos.reset();
    programa().RegistoEscolhido = 0;
    EXPECT_EQ(ProcuraDefuntos::posicionar(QStringLiteral("2025-012")).escolha, ProcuraDefuntos::Escolha::Escolhido);
    EXPECT_EQ(programa().bd.RsDefuntos->text(QStringLiteral("Código")), QStringLiteral("2025-012"));
    EXPECT_EQ(programa().RegistoEscolhido, 1);
}

} // namespace
