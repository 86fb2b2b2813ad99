// The listing, statistics and chart printouts as the recording printer page receives them.

#include "listings/impressaolistagem.h"
#include "listings/listagem.h"

#include "platform/printerrecorderpage.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

using Registo = PrinterRecorderPage::Registo;

// A recording page whose printer fails at the n-th text.
class PaginaComFalha : public PrinterRecorderPage {
public:
    // The count is 1-based and pre-incremented from zero, so n = 1 fails on the very first text,
    // and n of zero or below never fails.
    explicit PaginaComFalha(int n) : m_falhaEm(n) {}

protected:
    void desenharTexto(const Texto &t) override
    {
        // The throw comes before the base call, so the failing text never reaches the recorded
        // page.
        if (++m_textos == m_falhaEm)
            throw PrinterError(PrinterError::ErroImpressora, QStringLiteral("A impressora não responde."));
        PrinterRecorderPage::desenharTexto(t);
    }

private:
    // The ordinal of the text that throws, fixed at construction.
    int m_falhaEm;
    // Texts seen so far, counted across every page and job of this object.
    int m_textos = 0;
};

// Gives ten cells per row: the "Areosa " cell keeps a trailing blank, and the cemetery and cause
// are longer than 40 characters. The cause is in upper case, so the expected cells show the cut
// and the lowering.
QStringList linhaDados(const QString &codigo)
{
    return {codigo, "Nome de " + codigo, "Areosa ", "10-03-2024", "74", "Hospital",
            "Cemitério Municipal de Santa Maria Maior de Viana do Castelo", "Areosa", "10-03-1950",
            "DOENÇA natural prolongada com muitas complicações de longa data"};
}

// Sets up one fixture shared by the listing, statistics and chart tests. Lookups depend on these
// exact strings, such as the padded agency name and the leading blanks of the sort captions, which
// are printed verbatim inside quotes.
DadosImpressao dados()
{
    DadosImpressao d;
    // The name is padded to 40 characters, so texto() must search for the padded string, as the
    // tests do with d.nomeFuneraria.
    d.nomeFuneraria = QStringLiteral("Agência Funerária Teste").leftJustified(40);
    d.codigoX = QStringLiteral("0");
    d.codigoY = QString(13, QLatin1Char('z'));
    d.nomeX = QStringLiteral(" ");
    d.nomeY = QStringLiteral("zz");
    d.dataX = QDate(2024, 1, 1);
    d.dataY = QDate(2024, 3, 15);
    d.ordenacao = QStringLiteral(" causa_morte");
    d.subOrdenacao = QStringLiteral(" , nome");
    // The third row is a subtotal row, so the printout's bold "Total:" handling is exercised
    // alongside two data rows.
    d.listagem = {linhaDados("P01"), linhaDados("P02"), Listagem::linhaTotal(1234).celulas};
    // Every band first gets only its label with three empty counts. Only bands 14 and 15 are then
    // filled, so the other rows print just their labels.
    for (int i = 0; i < 16; ++i)
        d.idades[size_t(i)] = QStringList{Listagem::bandas().at(i), QString(), QString(), QString()};
    d.idades[14] = QStringList{"70 - 74", "1", "", "1"};
    // Band 15 has an empty men cell, so exactly three texts (label, women, total) are non-empty on
    // its line.
    d.idades[15] = QStringList{"75 e +", "", "2", "2"};
    d.nClientes = QStringLiteral("3");
    d.nMasculinos = QStringLiteral("1");
    // The empty women count leaves nothing between "Mulheres:" and the next dash in the closing
    // line, and nothing right of 7000 in the statistics block.
    d.nFemininos = QString();
    d.nAdultos = QStringLiteral("3");
    d.nCriancas = QStringLiteral("0");
    return d;
}

// Throws instead of returning null so callers can bind a reference; googletest reports the
// uncaught exception as a failure of that test.
const Registo &texto(const PrinterRecorderPage &p, const QString &t)
{
    const Registo *r = p.procurarTexto(t);
    if (!r)
        throw std::runtime_error("texto não impresso: " + t.toStdString());
    return *r;
}

TEST(ImpressaoListagem, headerLinesAndClosingOfOnePage)
{
    PrinterRecorderPage p;
    const DadosImpressao d = dados();
    ASSERT_EQ(ImprimirListagem(p, d), QString());
    ASSERT_EQ(p.trabalhos(), 1);
    EXPECT_EQ(p.trabalhosTerminados(), 1);
    EXPECT_EQ(p.paginas(1), 1);
    // The first record carries the orientation used while printing, and the page's orientation
    // after the job must be back to portrait.
    EXPECT_EQ(p.registos().front().orientacao, int(PrinterPage::Paisagem));
    EXPECT_EQ(p.Orientation(), int(PrinterPage::Retrato));

    const Registo &agencia = texto(p, d.nomeFuneraria);
    EXPECT_EQ(agencia.posicao, QPointF(0, 0));
    EXPECT_EQ(agencia.fontSize, 14);
    EXPECT_TRUE(agencia.fontBold);
    const Registo &titulo = texto(p, QStringLiteral("Listagens e estatísticas"));
    EXPECT_EQ(titulo.fontSize, 10);
    // The title is centred inside a width of 15800, with a tolerance of one unit for rounding of
    // the measured width.
    EXPECT_NEAR(titulo.posicao.x(), (15800 - titulo.rect.width()) / 2, 1);
    EXPECT_EQ(titulo.posicao.y(), 350);
    // The page number is a separate text with a blank on each side, beside the "Página Nº " label
    // on the same Y 350.
    const Registo &numero = texto(p, QStringLiteral(" 1 "));
    EXPECT_EQ(texto(p, QStringLiteral("Página Nº ")).posicao, QPointF(14800, 350));
    EXPECT_EQ(numero.posicao.y(), 350);
    // Dates are formatted dd-MM-yyyy, and the range texts are quoted as given, blanks included.
    EXPECT_EQ(texto(p, QStringLiteral("Do código 0 ao zzzzzzzzzzzzz do nome ' ' até ao nome 'zz' da data 01-01-2024 "
                                      "até à data 15-03-2024")).posicao.y(), 630);
    EXPECT_EQ(texto(p, QStringLiteral("Listagem ordenada por: ' causa_morte' -  e com a Sub Ordenação por: ' , nome'"))
                  .posicao.y(), 830);
    // All ten column headers share Y 1050 and are drawn bold at size 6.
    for (const auto &[x, h] : std::vector<std::pair<double, QString>>{
             {0, "Código"}, {800, "Nome"}, {3500, "Localidade"}, {5800, "Freguesia"}, {7700, "Data Nasc."},
             {8500, "Data óbito"}, {9500, "Idad."}, {9900, "Local de Obito"}, {12400, "Cemitério"}, {14200, "Causa Morte"}}) {
        const Registo &r = texto(p, h);
        EXPECT_EQ(r.posicao, QPointF(x, 1050)) << h.toStdString();
        EXPECT_TRUE(r.fontBold);
        EXPECT_EQ(r.fontSize, 6);
    }
    // The box of the header, in colour 4.
    const auto caixa = std::find_if(p.registos().begin(), p.registos().end(),
                                    [](const Registo &r) { return r.tipo == Registo::Tipo::Caixa; });
    // The header box is the first record of type Caixa.
    ASSERT_NE(caixa, p.registos().end());
    EXPECT_EQ(caixa->posicao, QPointF(0, 330));
    EXPECT_EQ(caixa->fim, QPointF(16838 - 400, 630));
    EXPECT_EQ(caixa->cor, RGB(4, 0, 0));

    // A data line: the cells at their columns, cemetery cut to 40, cause cut and in lower case.
    const Registo &codigo = texto(p, QStringLiteral("P01"));
    EXPECT_FALSE(codigo.fontBold);
    // Every cell of the row must sit on the Y of its code cell.
    const double y = codigo.posicao.y();
    // The age cell is expected at 9600, not at the 9500 of its header. The cause is lowered before
    // the cut, so the 40 characters are counted on the lower-case text.
    for (const auto &[x, t] : std::vector<std::pair<double, QString>>{
             {800, "Nome de P01"}, {5800, "Areosa"}, {7700, "10-03-1950"}, {8500, "10-03-2024"}, {9600, "74"},
             {9900, "Hospital"}, {12400, QStringLiteral("Cemitério Municipal de Santa Maria Maior de Viana do Castelo").left(40)},
             {14200, QStringLiteral("doença natural prolongada com muitas complicações de longa data").left(40)}}) {
        const Registo &r = texto(p, t);
        EXPECT_EQ(r.posicao, QPointF(x, y)) << t.toStdString();
    }
    // The total line: bold at 14000, the count without decimals, grouped by thousands.
    const Registo &total = texto(p, QStringLiteral("Total: 1.234"));
    // The subtotal count 1234 is printed with a dot grouping and no decimals, unlike linhaTotal's
    // own "1.234,00" cell.
    EXPECT_EQ(total.posicao.x(), 14000);
    EXPECT_TRUE(total.fontBold);
    // The closing line: counts centred, "Fim da Listagem" right-aligned on the same line.
    const Registo &totais = texto(p, QStringLiteral(" Totais de Defuntos: 3    -    Homens: 1    -    Mulheres:     -    "
                                                    "Adultos: 3    -    Crianças: 0"));
    const Registo &fim = texto(p, QStringLiteral("Fim da Listagem"));
    EXPECT_EQ(fim.posicao.y(), totais.posicao.y());
    // The right edge of "Fim da Listagem" lands on 15800, within one unit.
    EXPECT_NEAR(fim.posicao.x() + fim.rect.width(), 15800, 1);
    // The closing line must come after the last listing row.
    EXPECT_GT(totais.posicao.y(), total.posicao.y());
}

TEST(ImpressaoListagem, pagesBreakWithTheNoteAndNumberedHeaders)
{
    PrinterRecorderPage p;
    DadosImpressao d = dados();
    d.listagem.clear();
    for (int i = 0; i < 150; ++i)
        d.listagem.push_back(linhaDados(QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'))));
    ASSERT_EQ(ImprimirListagem(p, d), QString());
    // With 150 rows the listing must spill onto at least two pages of the first job.
    const int paginas = p.paginas(1);
    ASSERT_GE(paginas, 2);
    for (int pg = 1; pg <= paginas; ++pg) {
        const auto t = p.textos(pg);
        auto tem = [&](const QString &s) {
            return std::any_of(t.begin(), t.end(), [&](const Registo &r) { return r.texto == s; });
        };
        // Each page repeats the agency header and its own number. The continuation note appears on
        // all pages but the last, and "Fim da Listagem" only on the last.
        EXPECT_TRUE(tem(QStringLiteral(" %1 ").arg(pg))) << pg;
        EXPECT_TRUE(tem(d.nomeFuneraria)) << pg;
        EXPECT_EQ(tem(QStringLiteral("Continua na próxima página")), pg < paginas) << pg;
        EXPECT_EQ(tem(QStringLiteral("Fim da Listagem")), pg == paginas) << pg;
        // No record may start more than 400 units below the page's end mark.
        for (const Registo &r : t)
            EXPECT_LT(r.posicao.y(), ImpressaoListagem::FimPagina + 400) << r.texto.toStdString();
    }
    // Every row printed once, in order.
    QStringList codigos;
    // Texts at x 0 that start with 'C' and are four characters long match only the codes C000 to
    // C149. This excludes "Código" and "Continua na próxima página".
    for (int pg = 1; pg <= paginas; ++pg)
        for (const Registo &r : p.textos(pg))
            if (r.texto.startsWith(QLatin1Char('C')) && r.posicao.x() == 0 && r.texto.size() == 4)
                codigos << r.texto;
    // Exactly 150 codes in print means no row was repeated across a break or lost.
    ASSERT_EQ(codigos.size(), 150);
    EXPECT_EQ(codigos.front(), QStringLiteral("C000"));
    EXPECT_EQ(codigos.back(), QStringLiteral("C149"));
}

TEST(ImpressaoListagem, blankRowDoesNotEndTheListing)
{
    PrinterRecorderPage p;
    DadosImpressao d = dados();
    // The middle row has ten empty cells, yet P03 after it must still be printed.
    d.listagem = {linhaDados("P01"), QStringList(10, QString()), linhaDados("P03")};
    ASSERT_EQ(ImprimirListagem(p, d), QString());
    EXPECT_NE(p.procurarTexto(QStringLiteral("P03")), nullptr);
}

TEST(ImpressaoListagem, printerFailureEndsTheJobWithMessageAndPortrait)
{
    // Failing on the first, fifth and thirtieth text puts the throw at different points of the
    // same printout.
    for (int falha : {1, 5, 30}) {
        PaginaComFalha p(falha);
        const QString erro = ImprimirListagem(p, dados());
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro ao Imprimir a listagem código: 482"))) << erro.toStdString();
        EXPECT_TRUE(erro.contains(QStringLiteral("A impressora não responde.")));
        EXPECT_EQ(p.Orientation(), int(PrinterPage::Retrato)) << falha;
        EXPECT_FALSE(p.trabalhoAberto()) << falha;
        // A failed job counts as cancelled, never as ended, and no job remains open.
        EXPECT_EQ(p.trabalhosTerminados(), 0) << falha; // nothing half-printed is sent
        EXPECT_EQ(p.trabalhosCancelados(), 1) << falha;
        // The next printout is a job of its own, again in landscape.
        PrinterRecorderPage q;
        // A fresh recorder page prints the same data without error after the failure.
        EXPECT_EQ(ImprimirListagem(q, dados()), QString());
    }
}

TEST(ImpressaoEstatisticas, bandTableAndTotalsBlockOnOnePortraitPage)
{
    PrinterRecorderPage p;
    const DadosImpressao d = dados();
    ASSERT_EQ(ImprimirEstatisticas(p, d), QString());
    EXPECT_EQ(p.trabalhos(), 1);
    EXPECT_EQ(p.paginas(1), 1);
    EXPECT_EQ(p.registos().front().orientacao, int(PrinterPage::Retrato));
    // The statistics title is centred in a width of 11500, not the 15800 used by the listing.
    EXPECT_NEAR(texto(p, QStringLiteral("Estatísticas de Óbitos")).posicao.x(),
                (11500 - texto(p, QStringLiteral("Estatísticas de Óbitos")).rect.width()) / 2, 1);
    for (const auto &[x, h] : std::vector<std::pair<double, QString>>{{500, "Idade"}, {1500, "Masculino"}, {2500, "Femenino"}, {3500, "Total"}})
        EXPECT_EQ(texto(p, h).posicao, QPointF(x, 1050)) << h.toStdString();
    // Sixteen band rows in order; empty cells print nothing.
    double yAnterior = 1050;
    // The labels come in the order of Listagem::bandas(), each lower than the one before and all
    // below the header Y 1050.
    for (const QString &b : Listagem::bandas()) {
        const Registo &r = texto(p, b);
        EXPECT_EQ(r.posicao.x(), 500);
        EXPECT_GT(r.posicao.y(), yAnterior);
        yAnterior = r.posicao.y();
    }
    const Registo &mais = texto(p, QStringLiteral("75 e +"));
    const auto linha = p.textos(1);
    int naLinha = 0;
    // The x < 5000 bound keeps the totals block, aligned on 7000 and 8000, out of the count of the
    // band line.
    for (const Registo &r : linha)
        if (r.posicao.y() == mais.posicao.y() && r.posicao.x() < 5000 && !r.texto.isEmpty())
            ++naLinha;
    EXPECT_EQ(naLinha, 3); // label, women, total

    // Totals from Y 2250, labels right-aligned on 7000 and counts on 8000; an empty caption
    // leaves its label alone.
    const Registo &registos = texto(p, QStringLiteral("Total de Registos: "));
    EXPECT_EQ(registos.posicao.y(), 2250);
    EXPECT_NEAR(registos.posicao.x() + registos.rect.width(), 7000, 1);
    // "3" is searched at Y 2250 because the adults count is also "3" on a later line.
    const Registo &tres = *std::find_if(linha.begin(), linha.end(), [&](const Registo &r) {
        return r.texto == QLatin1String("3") && r.posicao.y() == 2250;
    });
    EXPECT_NEAR(tres.posicao.x() + tres.rect.width(), 8000, 1);
    const Registo &mulheres = texto(p, QStringLiteral("Mulheres: "));
    for (const Registo &r : linha) {
        // The women caption is empty, so any record right of 7000 on its line must be empty.
        if (r.posicao.y() == mulheres.posicao.y() && r.posicao.x() > 7000) {
            EXPECT_TRUE(r.texto.isEmpty()) << r.texto.toStdString();
        }
    }
}

TEST(ImpressaoGrafico, chartAloneOrAboveNothingItOverlaps)
{
    // The drawing callback does nothing; only the rectangle the chart is given is checked.
    const PrinterPage::Desenho desenho = [](QPainter &, const QRectF &) {};
    for (bool comEstatisticas : {false, true}) {
        PrinterRecorderPage p;
        ASSERT_EQ(ImprimirGrafico(p, desenho, comEstatisticas, dados()), QString());
        EXPECT_EQ(p.trabalhos(), 1);
        EXPECT_EQ(p.trabalhosTerminados(), 1);
        EXPECT_EQ(p.paginas(1), 1);
        const auto pagina = p.daPagina(1);
        const auto grafico = std::find_if(pagina.begin(), pagina.end(),
                                          [](const Registo &r) { return r.tipo == Registo::Tipo::Desenho; });
        ASSERT_NE(grafico, pagina.end());
        EXPECT_EQ(grafico->orientacao, int(PrinterPage::Retrato));
        // The chart's rectangle must not reach past the page width.
        EXPECT_LE(grafico->rect.right(), p.Width());
        EXPECT_EQ(p.procurarTexto(QStringLiteral("Estatísticas de Óbitos")) != nullptr, comEstatisticas);
        if (comEstatisticas) {
            // Every text of the statistics stands above the chart or beside it, never inside it.
            for (const Registo &r : p.textos(1)) {
                // Texts made only of blanks are left out of the overlap check.
                if (!r.texto.trimmed().isEmpty()) {
                    EXPECT_FALSE(r.rect.intersects(grafico->rect)) << r.texto.toStdString();
                }
            }
        }
    }
}

TEST(ImpressaoGrafico, failureGivesTheChartMessage)
{
    PaginaComFalha p(1);
    const QString erro = ImprimirGrafico(p, [](QPainter &, const QRectF &) {}, true, dados());
    // A chart failure gives its own message prefix, with the same code as the listing failure.
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro ao Imprimir o gráfico código: 482"))) << erro.toStdString();
    EXPECT_FALSE(p.trabalhoAberto());
}

} // namespace
