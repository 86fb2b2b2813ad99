// grafico.tmp byte for byte, read back as the chart reads it, and its failures.

#include "listings/ficheirografico.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

std::array<QStringList, 16> idades()
{
    // Each row is a band label followed by three columns; here they are men, women and total. Only
    // rows 0 and 15 get counts: 2/–/2 and 10/12/22.
    const char *rotulos[] = {"0 - 4", "5 - 9", "10 - 14", "15 - 19", "20 - 24", "25 - 29", "30 - 34", "35 - 39",
                             "40 - 44", "45 - 49", "50 - 54", "55 - 59", "60 - 64", "65 - 69", "70 - 74", "75 e +"};
    std::array<QStringList, 16> a;
    for (int i = 0; i < 16; ++i)
        a[size_t(i)] = QStringList{QString::fromUtf8(rotulos[i]), QString(), QString(), QString()};
    a[0] = QStringList{"0 - 4", "2", "", "2"};
    a[15] = QStringList{"75 e +", "10", "12", "22"};
    return a;
}

// The file as the chart command writes it for these counts, typed from its layout.
QByteArray esperado()
{
    // The lines are: a first field "5", the title, the two legends, the band count "16", 16
    // labels, 16 men values and 16 women values. That makes 52 lines, each ending in CRLF. The
    // totals column is not written.
    QByteArray b;
    b += "\"5\"\r\n";
    // The title is written in a single-byte encoding, not UTF-8. "\xD3" "bitos" is split because
    // \x would otherwise also take the hex digit b.
    b += "\"Estat\xEDsticas de \xD3" "bitos no per\xEDodo de 01-01-2024 at\xE9 15-03-2024\"\r\n";
    b += "\"Masculino\",\"Feminino\"\r\n";
    b += "\"16\"\r\n";
    b += "\"0 - 4\"\r\n\"5 - 9\"\r\n\"10 - 14\"\r\n\"15 - 19\"\r\n\"20 - 24\"\r\n\"25 - 29\"\r\n\"30 - 34\"\r\n"
         "\"35 - 39\"\r\n\"40 - 44\"\r\n\"45 - 49\"\r\n\"50 - 54\"\r\n\"55 - 59\"\r\n\"60 - 64\"\r\n\"65 - 69\"\r\n"
         "\"70 - 74\"\r\n\"75 e +\"\r\n";
    b += "\"2\"\r\n";
    for (int i = 0; i < 14; ++i)
        b += "\"\"\r\n";
    b += "\"10\"\r\n";
    for (int i = 0; i < 15; ++i)
        b += "\"\"\r\n";
    b += "\"12\"\r\n";
    return b;
}

TEST(FicheiroGrafico, writesTheFiftyTwoLinesByteForByte)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(FicheiroGrafico::Nome);
    const auto d = DadosGrafico::daEstatistica(QDate(2024, 1, 1), QDate(2024, 3, 15), idades());
    // escrever returns an empty string on success and a message otherwise.
    ASSERT_EQ(FicheiroGrafico::escrever(caminho, d), QString());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes, esperado());
    EXPECT_EQ(bytes.count("\r\n"), 52);
}

TEST(FicheiroGrafico, readsTheLayoutBack_emptyCountsAsZero)
{
    const auto d = FicheiroGrafico::descodificar(esperado());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->primeiro, QStringLiteral("5"));
    EXPECT_EQ(d->titulo, QStringLiteral("Estatísticas de Óbitos no período de 01-01-2024 até 15-03-2024"));
    EXPECT_EQ(d->legendas, (QStringList{"Masculino", "Feminino"}));
    EXPECT_EQ(d->bandas.at(15), QStringLiteral("75 e +"));
    // valores turns each string into a number and counts an empty one as 0, so the blank women
    // entry for 0 - 4 reads as 0.
    const auto homens = DadosGrafico::valores(d->homens);
    const auto mulheres = DadosGrafico::valores(d->mulheres);
    ASSERT_TRUE(homens && mulheres);
    EXPECT_EQ(homens->size(), 16u);
    EXPECT_EQ(homens->front(), 2);
    EXPECT_EQ((*homens)[1], 0);
    EXPECT_EQ(homens->back(), 10);
    EXPECT_EQ(mulheres->front(), 0);
    EXPECT_EQ(mulheres->back(), 12);
}

TEST(FicheiroGrafico, failuresGiveAMessage)
{
    QString erro;
    // Cut short.
    EXPECT_FALSE(FicheiroGrafico::descodificar(esperado().left(200), &erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("grafico.tmp"))) << erro.toStdString();
    // Missing file.
    QTemporaryDir dir;
    erro.clear();
    // The "nada" folder does not exist, so both reading and writing there fail.
    EXPECT_FALSE(FicheiroGrafico::ler(dir.filePath("nada/grafico.tmp"), &erro));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível ler o ficheiro"))) << erro.toStdString();
    // A folder that cannot be written.
    EXPECT_TRUE(FicheiroGrafico::escrever(dir.filePath("nada/grafico.tmp"), DadosGrafico())
                    .startsWith(QStringLiteral("Não foi possível escrever o ficheiro")));
    // A count that is not a number.
    EXPECT_FALSE(DadosGrafico::valores(QStringList{"1", "x"}));
}

} // namespace
