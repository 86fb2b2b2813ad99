// A record-card list far longer than the rows the grid keeps read: every row read right at its
// place, marks and counters across the list, a sort by a column, a process another workstation
// deletes after the list was made, the print and label runs in grid order, and the two ways of
// selecting (the query, the indexes alone) giving the same rows in the same order.

#include "cards/etiquetas.h"
#include "cards/grelhafichas.h"
#include "cards/impressaofichas.h"

#include "pastafichas.h"

#include "core/basesdados.h"
#include "core/modelolinhas.h"
#include "core/programa.h"
#include "platform/dberror.h"
#include "platform/printerrecorderpage.h"

#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

constexpr int N = 3000; // thirty blocks of rows, more than the grid keeps

QString codigo(int j)
{
    return QStringLiteral("P%1").arg(j, 4, 10, QLatin1Char('0'));
}
// Names run against the codes; every tenth in small letters, which sort after the capitals.
QString nome(int j)
{
    return QStringLiteral("%1 %2").arg(j % 10 == 0 ? QStringLiteral("nome") : QStringLiteral("Nome"))
        .arg(N - 1 - j, 4, 10, QLatin1Char('0'));
}
QDateTime obito(int j)
{
    return QDateTime(QDate(2024, 3, 1 + j % 28), QTime(0, 0).addSecs(60 * (j / 28)));
}

struct FichasLongas : testing::Test, PastaFichas {
    GrelhaFichas g;
    FiltrosFichas f = FiltrosFichas::predefinidos(QDate(2024, 3, 31));

    FichasLongas()
    {
        // Written in an order of their own, so that the rowids follow neither codes nor names.
        Transaction t(bd());
        for (int k = 0; k < N; ++k) {
            const int j = k * 7919 % N;
            processo({{"Código", codigo(j)},
                      {"Nome", nome(j)},
                      {"Dóbito", obito(j)},
                      {"DNascimento", QDate(1950, 6, 15)},
                      {"nat_sexo", 1 + j % 2},
                      {"Obi_Concelho", QStringLiteral("Concelho %1").arg(j % 7)},
                      {"local_falecimento", QStringLiteral("Hospital ")},
                      {"Fune_Cemitério", QStringLiteral("Cemitério %1").arg(j % 13)},
                      {"Resi_Morada", QStringLiteral("Rua %1 ").arg(j)},
                      {"Resi_Localidade", QStringLiteral("Terra ")}});
        }
        t.commit();
    }
    static QStringList celulas(int j)
    {
        return {codigo(j), nome(j), QStringLiteral("Concelho %1").arg(j % 7),
                obito(j).date().toString(QStringLiteral("dd-MM-yyyy")), QStringLiteral("73"), QStringLiteral("Hospital "),
                QStringLiteral("Cemitério %1").arg(j % 13), QStringLiteral(" "), QStringLiteral("Rua %1 ").arg(j),
                QStringLiteral("Terra ")};
    }
    QStringList coluna(int c, bool soMarcadas = false) const
    {
        QStringList r;
        g.percorrer(
            [&](const LinhaFicha &l) {
                r << l.celulas.at(c);
                return true;
            },
            soMarcadas);
        return r;
    }
};

TEST_F(FichasLongas, everyRowReadAtItsPlace_firstOneManyBlocksOnAndLast)
{
    g.visualizar(bd(), f);
    ASSERT_EQ(g.listadas(), N);
    EXPECT_EQ(g.marcadas(), 0);
    for (int j : {0, 1234, N - 1})
        EXPECT_EQ(g.linha(j).celulas, celulas(j)) << j;
    // Going back to a row read long before reads it again.
    EXPECT_EQ(g.linha(5).celulas, celulas(5));
    QStringList esperado;
    for (int j = 0; j < N; ++j)
        esperado << codigo(j);
    EXPECT_EQ(coluna(ColunaFicha::Codigo), esperado);
    const TabelaTextos t = g.tabela();
    EXPECT_EQ(t.linhas(), N + 1);
    EXPECT_EQ(t.texto(N, 0), codigo(N - 1));
}

TEST_F(FichasLongas, marksAndCountersAcrossTheList)
{
    g.visualizar(bd(), f);
    for (int j : {0, 1500, N - 1})
        EXPECT_TRUE(g.alternar(j));
    EXPECT_EQ(g.marcadas(), 3);
    EXPECT_EQ(g.linha(1500).celulas.at(ColunaFicha::Sel), "S");
    EXPECT_EQ(coluna(ColunaFicha::Codigo, true), QStringList({codigo(0), codigo(1500), codigo(N - 1)}));
    EXPECT_TRUE(g.alternar(1500));
    EXPECT_EQ(g.marcadas(), 2);
    EXPECT_EQ(g.linha(1500).celulas.at(ColunaFicha::Sel), "");
    EXPECT_FALSE(g.alternar(N));
    g.marcarTodas();
    EXPECT_EQ(g.marcadas(), N);
    EXPECT_TRUE(g.linha(2500).marcada());
    g.limparMarcas();
    EXPECT_EQ(g.marcadas(), 0);
    EXPECT_TRUE(coluna(ColunaFicha::Codigo, true).isEmpty());
}

TEST_F(FichasLongas, sortByAColumnAcrossTheList_marksMoveWithTheirRows)
{
    g.visualizar(bd(), f);
    g.alternar(5);
    g.ordenar(ColunaFicha::Nome);
    // Capitals first, each case by the number, which runs against the codes.
    EXPECT_EQ(g.linha(0).codigo(), codigo(N - 1));
    EXPECT_EQ(g.linha(N - 1).codigo(), codigo(0));
    EXPECT_EQ(g.linha(N - N / 10).codigo(), codigo(N - 10)); // the first name in small letters
    EXPECT_EQ(g.marcadas(), 1);
    EXPECT_EQ(coluna(ColunaFicha::Codigo, true), QStringList{codigo(5)});
    for (int c : {int(ColunaFicha::Nome), int(ColunaFicha::DataObito), int(ColunaFicha::Concelho), int(ColunaFicha::Sel)}) {
        g.ordenar(c);
        const QStringList textos = coluna(c);
        ASSERT_EQ(textos.size(), N);
        for (int i = 1; i < N; ++i)
            ASSERT_LE(QString::compare(textos[i - 1], textos[i], Qt::CaseSensitive), 0) << c << " " << i;
    }
    EXPECT_EQ(g.linha(N - 1).codigo(), codigo(5)); // "S" after the blanks
}

TEST_F(FichasLongas, aProcessDeletedElsewhereShowsEmpty_printRunsSkipIt)
{
    g.visualizar(bd(), f);
    for (int j : {2499, 2500, 2501})
        g.alternar(j);
    // Another workstation deletes a process whose row was never read yet.
    auto outra = Database::open(bd().path());
    outra->exec("DELETE FROM Defuntos WHERE Código = ?", {codigo(2500)});
    const LinhaFicha apagada = g.linha(2500);
    EXPECT_EQ(apagada.codigo(), "");
    EXPECT_TRUE(apagada.marcada());
    EXPECT_EQ(g.linha(2501).celulas, QStringList(celulas(2501)).replaceInStrings(QRegularExpression("^ $"), "S"));
    QStringList impressos;
    PrinterRecorderPage pg;
    const ResultadoImpressao r = imprimirFichas(g, pg, [&](PrinterPage &, const QString &c) {
        impressos << c;
        return ResultadoFicha::Impressa;
    });
    EXPECT_EQ(impressos, QStringList({codigo(2499), codigo(2501)}));
    EXPECT_EQ(r.saltados, QStringList{""});
    PrinterRecorderPage etiquetas;
    ASSERT_TRUE(EtiquetasFolhaA4(g, 3, etiquetas));
    EXPECT_NE(etiquetas.procurarTexto(codigo(2501)), nullptr);
    EXPECT_EQ(etiquetas.procurarTexto(nome(2500)), nullptr);
}

TEST_F(FichasLongas, theListReadsOnAfterTheSaveCycleReopensTheDatabases)
{
    g.visualizar(bd(), f);
    AbreBasesDados(0);
    EXPECT_THROW(g.linha(2000), DbError); // nothing to read from while the files are closed
    AbreBasesDados(2);
    EXPECT_EQ(g.linha(2000).celulas, celulas(2000));
    CicloBasesDados();
    EXPECT_EQ(g.linha(N - 1).celulas, celulas(N - 1));
}

// While another window's long read runs the event loop from inside the engine, the grid must not
// read on that connection: it shows nothing for the moment and paints the rows again after.
TEST_F(FichasLongas, insideAnotherStatementsLongReadTheGridReadsNothingAndPaintsAgainAfter)
{
    g.visualizar(bd(), f);
    std::vector<ModeloLinhas::Coluna> colunas(ColunaFicha::Total, {QString(), Qt::AlignLeft});
    ModeloLinhas modelo(g.lista(), colunas, 0, ModeloLinhas::Brancas::Depois, nullptr);
    QSignalSpy repintar(&modelo, &QAbstractItemModel::dataChanged);
    {
        Database::LeituraLonga longa(programa().bd.BDFunerária.get());
        EXPECT_THROW(g.linha(2000), DbError);
        EXPECT_EQ(modelo.index(2000, ColunaFicha::Codigo).data().toString(), QString());
    }
    ASSERT_TRUE(repintar.wait(1000));
    EXPECT_EQ(modelo.index(2000, ColunaFicha::Codigo).data().toString(), codigo(2000));
}

TEST_F(FichasLongas, cardAndLabelRunsFollowTheGridOrder)
{
    g.visualizar(bd(), f);
    g.ordenar(ColunaFicha::Nome);
    for (int i = 0; i < N; i += 7)
        g.alternar(i);
    const QStringList grelha = coluna(ColunaFicha::Codigo, true);
    ASSERT_EQ(grelha.size(), (N + 6) / 7);
    QStringList fichas;
    PrinterRecorderPage pg;
    imprimirFichas(g, pg, [&](PrinterPage &, const QString &c) {
        fichas << c;
        return ResultadoFicha::Impressa;
    });
    EXPECT_EQ(fichas, grelha);
    PrinterRecorderPage etiquetas;
    ASSERT_TRUE(EtiquetasFolhaA4(g, 4, etiquetas));
    QStringList codigos;
    for (const auto &reg : etiquetas.registos())
        if (reg.tipo == PrinterRecorderPage::Registo::Tipo::Texto && reg.fontSize == 6)
            codigos << reg.texto;
    EXPECT_EQ(codigos, grelha);
}

TEST_F(FichasLongas, queryAndIndexesSelectTheSameRowsInTheSameOrder)
{
    struct Caso {
        int ordenacao;
        QDate de, ate;
        QString codigoX, codigoY;
    } casos[] = {
        {1, {2024, 3, 1}, {2024, 3, 31}, "0", QString(13, 'z')},
        {1, {2024, 3, 5}, {2024, 3, 5}, "0", QString(13, 'z')},
        {1, {2024, 3, 1}, {2024, 3, 31}, "P1", "P2"},
        {2, {2024, 3, 1}, {2024, 3, 31}, "", ""},
        {2, {2024, 3, 10}, {2024, 3, 12}, "", ""},
        {4, {2024, 3, 1}, {2024, 3, 31}, "P05", "P25"},
        {4, {2024, 3, 2}, {2024, 3, 9}, "0", QString(13, 'z')},
        {1, {2023, 1, 1}, {2023, 1, 31}, "0", QString(13, 'z')},
    };
    int porIndices = 0;
    for (const Caso &c : casos) {
        FiltrosFichas ff = f;
        ff.ordenacao = c.ordenacao;
        ff.dataX = c.de;
        ff.dataY = c.ate;
        if (c.ordenacao != 2) {
            ff.codigoX = c.codigoX;
            ff.codigoY = c.codigoY;
        } else {
            ff.nomeX = "Nome 1";
            ff.nomeY = "nome 2";
        }
        const SelecaoOrdenada s = selecaoFichas(ff);
        const auto consulta = s.rowids(bd(), SelecaoOrdenada::Caminho::Consulta);
        ASSERT_TRUE(s.porIndices(bd())) << c.ordenacao;
        ++porIndices;
        EXPECT_EQ(s.rowids(bd(), SelecaoOrdenada::Caminho::Indices), consulta) << c.ordenacao << " " << c.de.toString().toStdString();
        EXPECT_EQ(s.rowids(bd()), consulta);
    }
    EXPECT_EQ(porIndices, int(std::size(casos)));
    // Orders no index gives keep to the query.
    FiltrosFichas ff = f;
    ff.ordenacao = 5;
    EXPECT_FALSE(selecaoFichas(ff).porIndices(bd()));
}

} // namespace
