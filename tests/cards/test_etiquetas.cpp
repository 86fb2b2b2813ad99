// The address labels through the recording printer page: for each sheet the places of the
// labels and the page breaks for one label, a full sheet and a sheet plus one.

#include "cards/etiquetas.h"

#include "pastafichas.h"

#include "platform/printerrecorderpage.h"

#include <gtest/gtest.h>

namespace {

using Tipo = PrinterRecorderPage::Registo::Tipo;

// Builds n rows whose cells hold the code (prefix plus 1 to n), "Nome i", "Concelho" in cell 2,
// "S" in cell 7, "Rua i" in cell 8 and "Terra" in cell 9. Every row carries the same "S" that the
// hand-built rows below use, so every row is printed unless a test toggles it.
GrelhaFichas grelhaDe(int n, const QString &prefixo = QStringLiteral("C"))
{
    GrelhaFichas g;
    for (int i = 1; i <= n; ++i) {
        LinhaFicha l;
        l.celulas = QStringList{prefixo + QString::number(i), QStringLiteral("Nome %1").arg(i), QStringLiteral("Concelho"),
                                {}, {}, {}, {}, QStringLiteral("S"), QStringLiteral("Rua %1").arg(i), QStringLiteral("Terra")};
        g.acrescentar(l);
    }
    return g;
}

// One sheet model: the item number passed to EtiquetasFolhaA4, the y of the first row, the y step
// between rows, and the number of rows of four labels.
struct Folha {
    int item;
    int topo;
    int passo;
    int filas; // rows of four on a page
};

class EtiquetasA4 : public testing::TestWithParam<Folha> {};

TEST_P(EtiquetasA4, placesAndPageBreaks_oneFullSheetAndOneMore)
{
    const Folha f = GetParam();
    // Labels per sheet: Folha{3, 150, 1680, 9} gives 36, and the other two give 40 and 52.
    const int cheia = f.filas * 4;
    // One label, exactly one full sheet (still one job), and one more than a full sheet, which
    // must start a second job of its own.
    for (int n : {1, cheia, cheia + 1}) {
        PrinterRecorderPage pg;
        ASSERT_TRUE(EtiquetasFolhaA4(grelhaDe(n), f.item, pg));
        EXPECT_EQ(pg.trabalhos(), n > cheia ? 2 : 1) << n;
        EXPECT_EQ(pg.trabalhosTerminados(), pg.trabalhos());
        for (int i = 0; i < n; ++i) {
            const auto *codigo = pg.procurarTexto(QStringLiteral("C%1").arg(i + 1));
            ASSERT_NE(codigo, nullptr);
            const int fila = i / 4, col = i % 4;
            const bool segunda = i >= cheia;
            // Worked for item 3, i = 5: fila 1 and col 1, so y = 150 + 1680 = 1830 and x = 20 +
            // 2940 = 2960. fila is not reset for the second sheet, so the single extra label (i =
            // cheia) is expected at x 20, y 0.
            const double y = segunda ? 0 : f.topo + f.passo * fila;
            const double x = (fila == 0 ? 0 : 20) + 2940 * col;
            EXPECT_EQ(codigo->trabalho, segunda ? 2 : 1);
            EXPECT_EQ(codigo->posicao, QPointF(x, y)) << n << " " << i;
            EXPECT_EQ(codigo->fontSize, 6);
            const auto *nome = pg.procurarTexto(QStringLiteral("Nome %1").arg(i + 1));
            EXPECT_EQ(nome->posicao, QPointF(x, y + 160));
            EXPECT_TRUE(nome->fontBold);
            // The name is bold 160 below the code, and the street is 380 below it; the code itself
            // is at 6 points.
            EXPECT_EQ(pg.procurarTexto(QStringLiteral("Rua %1").arg(i + 1))->posicao, QPointF(x, y + 380));
        }
        // Line 4 (the locality) and line 5 (column 2), the fourth label's at 10 points.
        std::vector<double> tamanhos;
        // Collects the size of every "Concelho" text in print order, so index 3 is the fourth
        // label's.
        for (const auto &r : pg.registos())
            if (r.tipo == Tipo::Texto && r.texto == "Concelho")
                tamanhos.push_back(r.fontSize);
        EXPECT_EQ(tamanhos.at(0), 9);
        if (n >= 4)
            EXPECT_EQ(tamanhos.at(3), 10);
        // After the run the page is left with bold off.
        EXPECT_FALSE(pg.FontBold());
    }
}

// Items 3, 4 and 5, whose sheets hold 36, 40 and 52 labels.
INSTANTIATE_TEST_SUITE_P(Folhas, EtiquetasA4,
                         testing::Values(Folha{3, 150, 1680, 9}, Folha{4, 90, 1540, 10}, Folha{5, 30, 1200, 13}));

TEST(EtiquetasFolhas, unmarkedAndBlankRowsTakeNoSlot_longNamesLowered_itemWithoutSheetRefused)
{
    GrelhaFichas g = grelhaDe(3);
    // Unmarks the first row, so C1 prints nowhere and C2 takes slot 0 at (0, 150).
    g.alternar(0);
    LinhaFicha branco;
    // A code of only spaces also takes no slot. C2 and C3 fill slots 0 and 1, so "L" lands in slot
    // 2 at x 2 * 2940 = 5880.
    branco.celulas = QStringList{"  ", "X", {}, {}, {}, {}, {}, "S"};
    g.acrescentar(branco);
    LinhaFicha longo;
    longo.celulas = QStringList{"L", "MARIA DA CONCEIÇÃO FERNANDES DOS SANTOS PEREIRA", {}, {}, {}, {}, {}, "S"};
    g.acrescentar(longo);
    PrinterRecorderPage pg;
    ASSERT_TRUE(EtiquetasFolhaA4(g, 3, pg));
    EXPECT_EQ(pg.procurarTexto("C1"), nullptr);
    EXPECT_EQ(pg.procurarTexto("C2")->posicao, QPointF(0, 150));
    EXPECT_EQ(pg.procurarTexto("L")->posicao, QPointF(5880, 150));
    // The all-capitals name comes out in lowercase except its first letter, while "Nome 2" is
    // printed unchanged.
    EXPECT_NE(pg.procurarTexto("Maria da conceição fernandes dos santos pereira"), nullptr);
    EXPECT_NE(pg.procurarTexto("Nome 2"), nullptr);
    // Each of these items makes EtiquetasFolhaA4 return false without opening a job.
    for (int item : {-1, 0, 1, 2, 6}) {
        PrinterRecorderPage vazio;
        EXPECT_FALSE(EtiquetasFolhaA4(g, item, vazio));
        EXPECT_EQ(vazio.trabalhos(), 0);
    }
}

// Fixture that joins gtest with PastaFichas, which provides cliente() and the comum() database.
struct DuasColunas : testing::Test, PastaFichas {};

TEST_F(DuasColunas, placesAndPageBreaks_oneFullPageAndOneMore)
{
    // Client 2 is saved with a Null street and locality; the others get "Rua" and "Terra".
    for (int i = 1; i <= 15; ++i)
        cliente(QStringLiteral("C%1").arg(i), QStringLiteral("Cliente %1").arg(i), i == 2 ? QVariant() : QVariant("Rua"),
                i == 2 ? QVariant() : QVariant("Terra"));
    for (int n : {1, 14, 15}) {
        PrinterRecorderPage pg;
        // Bold is on beforehand, yet every code must print non-bold, so the routine sets its own
        // weight.
        pg.setFontBold(true);
        // An empty returned list means that every code was found among the clients.
        EXPECT_TRUE(EtiquetasDuasColunas(grelhaDe(n), comum(), pg).isEmpty());
        // A page holds 14 labels, 7 rows of two; the 15th label goes into a second job.
        EXPECT_EQ(pg.trabalhos(), n > 14 ? 2 : 1);
        EXPECT_EQ(pg.trabalhosTerminados(), pg.trabalhos());
        for (int i = 0; i < n; ++i) {
            const auto *c = pg.procurarTexto(QStringLiteral("C%1").arg(i + 1));
            ASSERT_NE(c, nullptr);
            const double x = i % 2 ? 6280 : 390;
            // Worked for i = 3: right column x 6280, ref = 645 + 2100 * 1 = 2745, code at 2405 and
            // name at 2545. For i = 14, in the second job, ref 400 puts the code at 60.
            const double ref = i >= 14 ? 400 : 645 + 2100 * ((i % 14) / 2);
            EXPECT_EQ(c->posicao, QPointF(x, ref - 340)) << n << " " << i;
            EXPECT_FALSE(c->fontBold);
            EXPECT_EQ(pg.procurarTexto(QStringLiteral("Nome %1").arg(i + 1))->posicao, QPointF(x, ref - 200));
        }
    }
    // Three rows: the address lines at their places; a client without address keeps the others'.
    PrinterRecorderPage pg;
    // The grid holds "Rua 1" and so on, so plain "Rua" and "Terra" can only come from the client
    // records, while "Concelho" comes from the grid cell.
    EtiquetasDuasColunas(grelhaDe(3), comum(), pg);
    std::vector<QPointF> rua, terra, concelho;
    for (const auto &r : pg.registos()) {
        if (r.texto == "Rua") rua.push_back(r.posicao);
        if (r.texto == "Terra") terra.push_back(r.posicao);
        if (r.texto == "Concelho") concelho.push_back(r.posicao);
    }
    // Only clients 1 and 3 have an address: their lines sit at x 390, rows 2100 apart. Client 2
    // still keeps its slot, which is why its Concelho is at (6280, 1225).
    EXPECT_EQ(rua, (std::vector<QPointF>{{390, 705}, {390, 2805}}));
    EXPECT_EQ(terra, (std::vector<QPointF>{{390, 965}, {390, 3065}}));
    EXPECT_EQ(concelho, (std::vector<QPointF>{{390, 1225}, {6280, 1225}, {390, 3325}}));
}

TEST_F(DuasColunas, codesOfNoClientAreSkippedAndReported_theJobStillEnds)
{
    cliente("C1", "Um", "Rua", "Terra");
    cliente("C'3", "Três", "Rua", "Terra");
    GrelhaFichas g = grelhaDe(2);
    LinhaFicha aspas;
    aspas.celulas = QStringList{"C'3", "Três", {}, {}, {}, {}, {}, "S"};
    g.acrescentar(aspas);
    PrinterRecorderPage pg;
    // C2 has no client and is returned. The quote in "C'3" does not stop that client being found.
    EXPECT_EQ(EtiquetasDuasColunas(g, comum(), pg), QStringList{"C2"});
    // The skipped C2 takes no slot: C'3 fills slot 1, at x 6280 and y 645 - 340 = 305.
    EXPECT_EQ(pg.procurarTexto("C'3")->posicao, QPointF(6280, 305));
    EXPECT_EQ(pg.trabalhosTerminados(), 1);
}

} // namespace
