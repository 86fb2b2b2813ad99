// The official declaration through the recording printer page: its rows and blocks at their
// places, the head of household only with property, minors with their tutors, heirs that run
// past the foot on a further page of the same job, Null fields printing nothing, and the run over
// the marked rows with its skipped codes.

#include "cards/declaracao.h"
#include "cards/impressaofichas.h"

#include "pastafichas.h"

#include "platform/printerrecorderpage.h"

#include <gtest/gtest.h>

namespace {

using Tipo = PrinterRecorderPage::Registo::Tipo;

// Builds a process with every field the declaration reads, the texts with their trailing blank as
// stored. "cas_Conservatória" holds only blanks, which gives the marriage registry row with its
// label alone. "DeixaBens" = 1 brings in the head-of-household block.
QVariantMap completo(const QString &codigo)
{
    return {{"Código", codigo},
            {"Nome", "Maria da Conceição "},
            {"nat_sexo", 2},
            {"DNascimento", QDate(1930, 6, 15)},
            {"Dóbito", QDateTime(QDate(2010, 6, 16), QTime(14, 30))},
            {"nat_estado_civil", "Viúva "},
            {"Conj_nome", "José Maria "},
            {"Conj_DNascimento", QDate(1928, 1, 2)},
            {"Nat_localidade", "Areosa "},
            {"Resi_Morada", "Rua Direita, 5 "},
            {"Resi_Localidade", "Meadela "},
            {"Fune_Cemitério", "Cemitério Municipal "},
            {"Nat_Conservatória", "Viana "},
            {"Nat_Reg_N", "123"},
            {"Nat_Reg_Ano", 1950},
            {"cas_Conservatória", "  "},
            {"Cas_reg_N", "9"},
            {"nat_situação", 1},
            {"DeixaBens", 1},
            {"FezTestamento", 0},
            {"n_menores", 1},
            {"cc_nome", "Rui Pinto "},
            {"Obi_Contacto", "912 "}};
}

// Each test writes its processes into the program folder's database, prints through a page that
// records every drawing call, and then looks up those records. The agency name is padded to 40
// characters, and it is looked up with that padding, so it is printed exactly as passed.
struct Declaracao : testing::Test, PastaFichas {
    PrinterRecorderPage pg;
    QString nome = QStringLiteral("Funerária Exemplo").leftJustified(40);

    // Reads the card data for the code and prints it. EndDoc then closes the job so that
    // trabalhos() counts it. A failed read ends only this helper through ASSERT_TRUE; the calling
    // test carries on.
    void imprimir(const QString &codigo)
    {
        auto d = lerDadosFicha(bd(), codigo);
        ASSERT_TRUE(d);
        imprimirDeclaracao(pg, nome, *d);
        pg.EndDoc();
    }
    // Returns the n-th (0-based) recorded text equal to t. n is decremented only when type and
    // text already match, so only matching records count. On a miss it records a failure and
    // returns a shared static empty record, so the caller can still read its fields.
    const PrinterRecorderPage::Registo &texto(const QString &t, int n = 0)
    {
        static PrinterRecorderPage::Registo nenhum{};
        for (const auto &r : pg.registos())
            if (r.tipo == Tipo::Texto && r.texto == t && n-- == 0)
                return r;
        ADD_FAILURE() << "sem o texto " << t.toStdString();
        return nenhum;
    }
    // True when any recorded text matches t exactly.
    bool tem(const QString &t)
    {
        for (const auto &r : pg.registos())
            if (r.tipo == Tipo::Texto && r.texto == t)
                return true;
        return false;
    }
    // The text printed straight after t on the same line.
    QString aSeguir(const QString &t)
    {
        const auto &rs = pg.registos();
        for (size_t i = 0; i + 1 < rs.size(); ++i)
            if (rs[i].tipo == Tipo::Texto && rs[i].texto == t)
                for (size_t j = i + 1; j < rs.size(); ++j)
                    if (rs[j].tipo == Tipo::Texto)
                        return rs[j].texto;
        return QStringLiteral("<nada>");
    }
    // Counts the records of the given type with exactly these two corners and this colour. Each
    // comparison adds 0 or 1.
    int caixas(Tipo tipo, QPointF a, QPointF b, CorRGB cor)
    {
        int n = 0;
        for (const auto &r : pg.registos())
            n += r.tipo == tipo && r.posicao == a && r.fim == b && r.cor == cor;
        return n;
    }
};

// Three heirs: an adult, a minor with a tutor whose birth is stored as 1900-01-01, and one born in
// 1850.
TEST_F(Declaracao, headingSectionsAndRowsAtTheirPlaces)
{
    processo(completo("P1"));
    herdeiro("P1", "Ana ", false, QDate(1950, 3, 15));
    herdeiro("P1", "Zé ", true, QDate(1900, 1, 1), "Rui Pinto ");
    herdeiro("P1", "Luís ", false, QDate(1850, 1, 1));
    imprimir("P1");
    ASSERT_EQ(pg.trabalhos(), 1);
    EXPECT_EQ(pg.paginas(1), 1);

    const auto &agencia = texto(nome);
    EXPECT_EQ(agencia.posicao, QPointF(1000, 0));
    const auto &t1 = texto("Conservatória do Registo Civil");
    EXPECT_EQ(t1.posicao.y(), 560);
    // Centred on 6250: the left edge plus half the width.
    EXPECT_NEAR(t1.posicao.x() + t1.rect.width() / 2, 6250, 1);
    EXPECT_EQ(t1.fontSize, 16);
    EXPECT_EQ(texto("Declaração de Óbito à Conservatória").posicao.y(), 1120);

    // Labels regular, right end on 3000; values bold from 3100.
    struct Linha {
        const char *rotulo;
        int y;
        const char *valor;
        double tamanho;
    } linhas[] = {
        {"Nome:", 1680, "Maria da Conceição ", 11},
        {"Sexo:", 1960, "Feminino", 11},
        {"Data nascimento:", 2240, "15-06-1930", 11},
        {"Estado:", 2520, "Viúva", 11},
        {"Última residência:", 3640, "Rua Direita, 5  - Meadela ", 11},
        {"Data e Hora:", 5600, "16-06-2010 14:30:00", 12},
        {"Conserv. Nascimento: ", 8680, "Viana  - Assento Nº/Ano: 123 / 1950", 12},
        {"Aposentado:", 9240, "Sim", 12},
    };
    for (const Linha &l : linhas) {
        const auto &r = texto(QString::fromUtf8(l.rotulo));
        EXPECT_EQ(r.posicao.y(), l.y) << l.rotulo;
        // Labels are right-aligned, so left edge plus width lands on 3000.
        EXPECT_NEAR(r.posicao.x() + r.rect.width(), 3000, 0.01) << l.rotulo;
        EXPECT_FALSE(r.fontBold) << l.rotulo;
        EXPECT_EQ(r.fontSize, l.tamanho) << l.rotulo;
        const auto &v = texto(QString::fromUtf8(l.valor));
        EXPECT_EQ(v.posicao, QPointF(3100, l.y)) << l.valor;
        EXPECT_TRUE(v.fontBold) << l.valor;
    }
    // The age is 80: born 15-06-1930, died 16-06-2010, one day past the 80th birthday.
    EXPECT_EQ(aSeguir("15-06-1930"), "    -    Idade: ");
    EXPECT_EQ(aSeguir("    -    Idade: "), "80 anos");
    EXPECT_EQ(aSeguir(" - Cônjuge: "), "José Maria");
    EXPECT_EQ(aSeguir("José Maria"), " (02-01-1928");
    // The cemetery straight after its label; the blank registry row shows its label alone.
    const auto &cem = texto("Cemitério:");
    // The cemetery value starts exactly where its label ends.
    EXPECT_NEAR(texto("Cemitério Municipal ").posicao.x(), cem.posicao.x() + cem.rect.width(), 0.01);
    EXPECT_EQ(aSeguir("Conserv. Casamento: "), " ");
    // The second column's labels end at 6000.
    EXPECT_NEAR(texto("Reformado:").posicao.x() + texto("Reformado:").rect.width(), 6000, 0.01);
    EXPECT_EQ(aSeguir("Reformado:"), "Não");

    // The section titles with their rules across the page.
    for (auto [titulo, y] : {std::pair{"Falecido", 1400}, {"Falecimento", 5320}, {"Dados Complementares", 7840}}) {
        const auto &r = texto(QString::fromUtf8(titulo));
        EXPECT_EQ(r.posicao, QPointF(1000, y)) << titulo;
        EXPECT_TRUE(r.fontBold);
    }
    // The grey bar with its white centred title.
    EXPECT_EQ(caixas(Tipo::CaixaCheia, {1000, 10080}, {11200, 10360}, QBColor(8)), 1);
    EXPECT_EQ(caixas(Tipo::Caixa, {1000, 10080}, {11200, 10360}, QBColor(0)), 1);
    const auto &bar = texto("Herdeiros");
    EXPECT_EQ(bar.cor, QBColor(15));
    EXPECT_EQ(bar.posicao.y(), 10080);
    EXPECT_NEAR(bar.posicao.x() + bar.rect.width() / 2, 6100, 1);
    // Assets row: grey labels, black values.
    EXPECT_EQ(texto(" Deixa bens: ").posicao, QPointF(1000, 10375));
    EXPECT_EQ(texto(" Deixa bens: ").cor, QBColor(8));
    EXPECT_EQ(aSeguir(" Deixa bens: "), "SIM");
    EXPECT_EQ(texto("SIM").cor, QBColor(0));
    EXPECT_EQ(aSeguir(" Fez Testamento: "), "NÃO");
    // Head of household: it leaves property.
    EXPECT_EQ(caixas(Tipo::CaixaCheia, {1000, 10640}, {3060, 10920}, QBColor(7)), 1);
    EXPECT_EQ(caixas(Tipo::Caixa, {1000, 10640}, {11200, 12040}, QBColor(0)), 1);
    EXPECT_EQ(texto(" Cabeça de Casal:").posicao, QPointF(1000, 10655));
    EXPECT_EQ(texto("Rui Pinto ").posicao, QPointF(3100, 10655));
    // Row 42 of 280 twips: 280 * 42 + 15 = 11775.
    EXPECT_EQ(texto("912 ").posicao, QPointF(3100, 280 * 42 + 15));
    // Heirs header at row 43, heirs from 12320, a minor taking 360 with its grey tutor line.
    EXPECT_EQ(caixas(Tipo::CaixaCheia, {1000, 12040}, {11200, 12320}, QBColor(7)), 1);
    EXPECT_EQ(texto(" Nome herdeiro").posicao, QPointF(1000, 12055));
    EXPECT_EQ(texto(" Grau Ens./ Ano").posicao, QPointF(9500, 12055));
    // Heir names are indented 90 twips, to 1090. Rows are 200 apart: Ana at 12320, Zé at 12520. Zé
    // is a minor, so his tutor line comes at 12680 and Luís drops to 12880, 360 below Zé.
    EXPECT_EQ(texto("Ana ").posicao, QPointF(1090, 12320));
    EXPECT_EQ(texto("15-03-1950").posicao, QPointF(6590, 12320));
    EXPECT_EQ(texto("Zé ").posicao, QPointF(1090, 12520));
    EXPECT_EQ(texto("S").posicao, QPointF(5890, 12520));
    const auto &tutor = texto(" =>> TUTOR: Rui Pinto ");
    EXPECT_EQ(tutor.posicao, QPointF(1090, 12680));
    EXPECT_EQ(tutor.cor, QBColor(8));
    EXPECT_EQ(texto("Luís ").posicao, QPointF(1090, 12880));
    // Index 2 is the third heir's school cell, Luís's.
    EXPECT_EQ(texto("Primário / 1", 2).posicao, QPointF(9590, 12880));
    // The stored "not given" days print nothing, an old real date does (compared as dates).
    EXPECT_FALSE(tem("01-01-1900"));
    EXPECT_TRUE(tem("01-01-1850"));
}

// With DeixaBens Null the assets value reads "NÃO" and no head-of-household block is drawn. The
// heirs header moves up to 10640, where that block stood, and the first heir follows one row later
// at 10640 + 280 = 10920.
TEST_F(Declaracao, withoutPropertyTheHeirsFollowTheAssetsRow)
{
    QVariantMap p = completo("P2");
    p["DeixaBens"] = QVariant();
    processo(p);
    herdeiro("P2", "Ana ");
    imprimir("P2");
    EXPECT_FALSE(tem(" Cabeça de Casal:"));
    EXPECT_EQ(aSeguir(" Deixa bens: "), "NÃO");
    EXPECT_EQ(caixas(Tipo::CaixaCheia, {1000, 10640}, {11200, 10920}, QBColor(7)), 1);
    EXPECT_EQ(texto("Ana ").posicao, QPointF(1090, 10920));
}

// A process with only its code, plus a heir whose fields are all Null. No bold value at x = 3100
// may end in ':', which would mean a label printed in a value's place.
TEST_F(Declaracao, nullFieldsPrintNothing_neverALabelAsValue)
{
    processo({{"Código", "N1"}});
    bd().exec("UPDATE Defuntos SET n_menores = NULL, DeixaBens = NULL, FezTestamento = NULL, nat_sexo = NULL, "
              "Nat_Reg_Ano = NULL, Cas_reg_Ano = NULL");
    herdeiro("N1", QString());
    bd().exec("UPDATE Herdeiros SET Nome = NULL, Parentesco = NULL, grauensino = NULL, ano_escola = NULL, Menor = NULL");
    imprimir("N1");
    for (const auto &r : pg.registos()) {
        if (r.tipo != Tipo::Texto || !r.fontBold || r.posicao.x() != 3100)
            continue;
        EXPECT_FALSE(r.texto.endsWith(':')) << r.texto.toStdString(); // a label printed as a value
    }
    // Even with nat_sexo Null the expected text is "Feminino".
    EXPECT_EQ(aSeguir("Sexo:"), "Feminino");
    EXPECT_EQ(aSeguir("    -    Idade: "), "Estado:"); // no age: nothing after the label
    EXPECT_EQ(aSeguir("Estado:"), " ");
    // With n_menores Null the next text is already the heirs header.
    EXPECT_EQ(aSeguir(" Nº de menores: "), " Nome herdeiro"); // nothing printed for the Null count
    EXPECT_TRUE(tem(" / "));
    EXPECT_FALSE(tem("Null"));
}

// 1800-01-01 stands for an unknown date and midnight for an unknown hour; each is replaced by its
// own text. A Null value gives an empty string.
TEST_F(Declaracao, dateAndTimeOfDeath)
{
    struct Caso {
        QVariant obito;
        const char *texto;
    } casos[] = {
        {QDateTime(QDate(1800, 1, 1), QTime(14, 30)), "Data desconhecida"},
        {QDateTime(QDate(1800, 1, 1), QTime(0, 0)), "Data desconhecida Hora desconhecida"},
        {QDateTime(QDate(2010, 3, 12), QTime(0, 0)), "12-03-2010 Hora desconhecida"},
        {QDateTime(QDate(2010, 3, 12), QTime(14, 30)), "12-03-2010 14:30:00"},
        {QVariant(), ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TextosDeclaracao::dataHoraObito(FormaBD::paraBD(c.obito)), QString::fromUtf8(c.texto));
}

// Every tenth heir is a minor with a tutor, three in all, each taking the taller row. Birth days
// cycle through i % 28 + 1.
TEST_F(Declaracao, thirtyHeirsGoOnToASecondPageOfTheSameJobWithTheHeaderRepeated)
{
    processo(completo("H30"));
    for (int i = 1; i <= 30; ++i)
        herdeiro("H30", QStringLiteral("Herdeiro %1").arg(i), i % 10 == 0, QDate(1960, 1, i % 28 + 1), "Tutor ");
    imprimir("H30");
    ASSERT_EQ(pg.trabalhos(), 1);
    ASSERT_EQ(pg.paginas(1), 2);
    // The first page ends with the note under its last heir, the second carries the agency name,
    // the continuation line, the heirs header and the rest of the heirs.
    const auto nota = texto("Continua na próxima página");
    EXPECT_EQ(nota.pagina, 1);
    EXPECT_NEAR(nota.posicao.x() + nota.rect.width(), 11200, 0.01);
    EXPECT_LE(nota.posicao.y(), 15000);
    std::vector<QString> segunda;
    for (const auto &r : pg.textos(2))
        segunda.push_back(r.texto);
    // The second page opens with the agency name, the continuation line and the heirs header, in
    // that order.
    ASSERT_GE(segunda.size(), 8u);
    EXPECT_EQ(segunda[0], nome);
    EXPECT_EQ(segunda[1], "Continuação da página anterior");
    EXPECT_EQ(segunda[2], " Nome herdeiro");
    int herdeiros = 0;
    for (int p = 1; p <= 2; ++p)
        for (const auto &r : pg.textos(p)) {
            if (r.texto.startsWith("Herdeiro ")) {
                ++herdeiros;
                // No heir's text may reach below 15000, the foot of the page.
                EXPECT_LE(r.posicao.y() + r.rect.height(), 15000) << r.texto.toStdString();
            }
        }
    EXPECT_EQ(herdeiros, 30);
    // The repeated header on page 2 stands at 615.
    EXPECT_EQ(texto(" Nome herdeiro", 1).posicao.y(), 615);
}

// Cell 7 holds the mark: "S" for marked, " " for not. Of the six rows, "ZZ" has no process and "
// " is blank, so both are skipped. The blank one is listed as "" and shown as "(em branco)". The
// unmarked A1 and the client-type A1 row are neither printed nor listed. That leaves two jobs, B'2
// and the marked A1, each ended.
TEST_F(Declaracao, runPrintsOneJobPerMarkedProcess_skipsBlankUnknownAndClientRows)
{
    processo(completo("A1"));
    processo(completo("B'2"));
    GrelhaFichas g;
    auto linha = [&](const QString &codigo, bool marcada, LinhaFicha::Tipo tipo = LinhaFicha::Tipo::Processo) {
        LinhaFicha l;
        l.tipo = tipo;
        l.celulas = QStringList{codigo, {}, {}, {}, {}, {}, {}, marcada ? "S" : " "};
        g.acrescentar(l);
    };
    linha("B'2", true);
    linha("ZZ", true);
    linha("A1", false);
    linha("  ", true);
    linha("A1", true);
    linha("A1", true, LinhaFicha::Tipo::Cliente);
    const ResultadoImpressao r = imprimirFichas(g, pg, imprimirDeclaracaoDe);
    EXPECT_EQ(r.impressas, 2);
    EXPECT_EQ(r.erro, 0);
    EXPECT_EQ(r.saltados, (QStringList{"ZZ", ""}));
    EXPECT_EQ(pg.trabalhos(), 2);
    EXPECT_EQ(pg.trabalhosTerminados(), 2);
    const auto m = mensagensImpressao(r, "FichaObitoImpressoOficial");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].texto, "Não foram impressos os processos seguintes (código em branco ou sem processo):\nZZ\n(em branco)");
}

// Before printing the second process, the Herdeiros table is dropped, so B2's read fails. The run
// stops with a nonzero error number and its message. Only the first job exists; the failed one
// never began a page.
TEST_F(Declaracao, aFailedReadStopsTheRunWithItsNumberAndLeavesNoHalfJob)
{
    processo(completo("A1"));
    processo(completo("B2"));
    GrelhaFichas g;
    for (const char *c : {"A1", "B2"}) {
        LinhaFicha l;
        l.celulas = QStringList{c, {}, {}, {}, {}, {}, {}, "S"};
        g.acrescentar(l);
    }
    int vezes = 0;
    const ResultadoImpressao r = imprimirFichas(g, pg, [&](PrinterPage &p, const QString &c) {
        if (++vezes == 2)
            bd().exec("DROP TABLE Herdeiros");
        return imprimirDeclaracaoDe(p, c);
    });
    EXPECT_EQ(r.impressas, 1);
    EXPECT_NE(r.erro, 0);
    EXPECT_EQ(pg.trabalhos(), 1); // the second never began a page
    const auto m = mensagensImpressao(r, "FichaObitoImpressoOficial");
    EXPECT_EQ(m.at(0).texto, QStringLiteral("Erro 'FichaObitoImpressoOficial' Código: %1").arg(r.erro));
}

// 999 processes are written inside one transaction and committed before the run. Row M1000 has no
// process, so it is skipped. Every one of the 999 jobs is ended and none is left open.
TEST_F(Declaracao, aThousandMarkedRowsPrintAThousandWholeJobs)
{
    {
        Transaction t(bd());
        for (int i = 1; i <= 999; ++i)
            processo({{"Código", QStringLiteral("M%1").arg(i)}, {"Nome", QStringLiteral("Nome %1").arg(i)}});
        t.commit();
    }
    GrelhaFichas g;
    for (int i = 1; i <= 1000; ++i) {
        LinhaFicha l;
        l.celulas = QStringList{QStringLiteral("M%1").arg(i), {}, {}, {}, {}, {}, {}, "S"};
        g.acrescentar(l);
    }
    const ResultadoImpressao r = imprimirFichas(g, pg, imprimirDeclaracaoDe);
    EXPECT_EQ(r.impressas, 999);
    EXPECT_EQ(r.saltados, QStringList{"M1000"});
    EXPECT_EQ(pg.trabalhos(), 999);
    EXPECT_EQ(pg.trabalhosTerminados(), 999);
    EXPECT_FALSE(pg.trabalhoAberto());
}

} // namespace
