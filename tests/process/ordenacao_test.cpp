// The twelve orderings of the process window on a small set of processes: which processes each
// selects and in what order, the captions, and the empty selection falling back to every process.
#include "process/ordenacao.h"
#include "support/pastaprograma.h"

#include <QStringList>

namespace {

// Four processes go into Defuntos of the funeral database. Their codes are inserted out of order
// (0003, 0001, 0012, 0002), so every expected order comes from the sort and not from insertion.
struct Ordenacoes : ::testing::Test {
    PastaPrograma pasta;

    Ordenacoes()
    {
        // Called before programa().bd.BDFunerária is read on the next line, since the fixture
        // binds a reference to it.
        AbreBasesDados(1);
        Database &bd = *programa().bd.BDFunerária;
        // The fields follow the INSERT column order below. Sex is the only one bound as an
        // integer.
        struct P {
            const char *codigo, *nome, *local, *freguesia, *concelho, *distrito, *obito, *nascimento;
            int sexo;
            const char *cemiterio, *tipo;
        };
        // Stored texts keep their trailing blank; dates of death carry their time.
        const P processos[] = {
            {"0003", "Rui Lopes ", "Hospital de São Brás ", "Fontelas ", "Fontelas ", "Viana do Castelo ",
             "2024-03-10 23:50:00", "1940-05-01 00:00:00", 1, "Cemitério de Fontelas ", "FUN "},
            {"0001", "Ana Reis ", "Domicílio ", "Gandarela ", "Arcos da Serra ", "Viana do Castelo ",
             "2024-03-10 08:15:00", "1950-01-20 00:00:00", 2, "Cemitério de Arcos da Serra ", "TRA "},
            {"0012", "Bruno O'Neil ", "Hospital Distrital ", "Fontelas ", "Fontelas ", "Braga ",
             "2024-03-11 00:00:00", "1940-05-01 00:00:00", 1, "Cemitério de Fontelas ", "FUN "},
            {"0002", "Ágata Sousa ", "Hospital de São Brás ", "Ribalonga ", "Castro Alvar ", "Braga ",
             "2023-12-31 12:00:00", "1933-07-07 00:00:00", 2, "Cemitério Paroquial ", "EXU "},
        };
        // Values go in through ? placeholders, so "Bruno O'Neil " is stored with its apostrophe
        // and no quoting.
        for (const P &p : processos)
            bd.exec(QStringLiteral("INSERT INTO Defuntos (Código, Nome, local_falecimento, Obi_Freguesia, Obi_Concelho, "
                                   "Obi_Distrito, Dóbito, DNascimento, nat_sexo, Fune_Cemitério, TipoServ) "
                                   "VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
                    {QString::fromUtf8(p.codigo), QString::fromUtf8(p.nome), QString::fromUtf8(p.local),
                     QString::fromUtf8(p.freguesia), QString::fromUtf8(p.concelho), QString::fromUtf8(p.distrito),
                     QString::fromUtf8(p.obito), QString::fromUtf8(p.nascimento), p.sexo,
                     QString::fromUtf8(p.cemiterio), QString::fromUtf8(p.tipo)});
    }

    // The codes of the cursor from its current row to the end.
    static QStringList codigos()
    {
        // Reads the shared cursor that Ordenacao::aplicar leaves behind, and advances it to eof. A
        // second call without a new aplicar returns an empty list.
        Recordset &rs = *programa().bd.RsDefuntos;
        QStringList r;
        for (; !rs.eof(); rs.moveNext())
            r << rs.text(QStringLiteral("Código"));
        return r;
    }
};

struct Caso {
    int tipo;
    Ordenacao::Valores valores;
    QStringList esperados;
};

TEST_F(Ordenacoes, eachKindSelectsAndOrdersByItsField)
{
    // Builds a Valores with only the field the lambda sets, so each case shows which field its
    // kind reads.
    auto v = [](auto preencher) {
        Ordenacao::Valores x;
        preencher(x);
        return x;
    };
    // Traced from the rows: kind 0 with " 000" leaves out 0012, whose code starts "001". Kind 2
    // puts both "Hospital de São Brás " rows (Ágata, Rui) before "Hospital Distrital ". Kind 8
    // puts Ágata before Ana. Kind 9 orders Arcos before Fontelas, then Bruno before Rui. Kind 10
    // with no values orders every process by cemetery. Kind 11 ignores its code "9" and lists all
    // four.
    const Caso casos[] = {
        {0, v([](auto &x) { x.codigo = QStringLiteral(" 000"); }), {"0001", "0002", "0003"}},
        {0, {}, {"0001", "0002", "0003", "0012"}},
        {1, v([](auto &x) { x.nome = QStringLiteral("bruno o'"); }), {"0012"}},
        {1, v([](auto &x) { x.nome = QStringLiteral("á"); }), {"0002"}}, // "ágata" is "Ágata"
        {2, v([](auto &x) { x.local = QStringLiteral("Hospital"); }), {"0002", "0003", "0012"}},
        {3, v([](auto &x) { x.freguesia = QStringLiteral("fontelas"); }), {"0012", "0003"}},
        {4, v([](auto &x) { x.concelho = QStringLiteral("Castro Alvar "); }), {"0002"}},
        {5, v([](auto &x) { x.distrito = QStringLiteral("Viana do Castelo"); }), {"0001", "0003"}},
        // The calendar day of death, whatever its time, then by instant and name.
        {6, v([](auto &x) { x.obito = QDate(2024, 3, 10); }), {"0001", "0003"}},
        {6, v([](auto &x) { x.obito = QDate(2024, 3, 11); }), {"0012"}},
        {7, v([](auto &x) { x.nascimento = QDate(1940, 5, 1); }), {"0012", "0003"}},
        {8, v([](auto &x) { x.sexo = 2; }), {"0002", "0001"}},
        {9, v([](auto &x) { x.cemiterio = QStringLiteral("Cemitério de "); }), {"0001", "0012", "0003"}},
        {10, v([](auto &x) { x.tipoServico = QStringLiteral("FUN"); }), {"0012", "0003"}}, // by cemetery, name
        {10, {}, {"0001", "0012", "0003", "0002"}},
        {11, v([](auto &x) { x.codigo = QStringLiteral("9"); }), {"0001", "0002", "0003", "0012"}},
    };
    // Every case reapplies on the same cursor. ASSERT stops the loop when a selection fails,
    // because reading codigos() after it would check a stale cursor.
    for (const Caso &c : casos) {
        // Kinds 6 and 10 occur twice, so the trace names the kind but not the case.
        SCOPED_TRACE(c.tipo);
        ASSERT_TRUE(Ordenacao::aplicar(c.tipo, c.valores));
        EXPECT_EQ(codigos(), c.esperados);
    }
}

// Each of these selections makes aplicar return false. The cursor must then hold every process
// again under the default query.
TEST_F(Ordenacoes, emptyOrUnbuildableSelection_backOnEveryProcessAtTheLast)
{
    // Default values: no sex is chosen, so kind 8 has nothing to select.
    Ordenacao::Valores semSexo;
    // A parish containing an apostrophe, which the test expects kind 3 to refuse.
    Ordenacao::Valores aspa;
    aspa.freguesia = QStringLiteral("Sant'Ana");
    // Matches none of the four codes, so kind 0 selects nothing.
    Ordenacao::Valores nenhum;
    nenhum.codigo = QStringLiteral("77");
    for (const auto &[tipo, valores] : {std::pair{8, semSexo}, std::pair{3, aspa}, std::pair{0, nenhum},
                                        std::pair{6, Ordenacao::Valores{}}}) {
        SCOPED_TRACE(tipo);
        EXPECT_FALSE(Ordenacao::aplicar(tipo, valores));
        Recordset &rs = *programa().bd.RsDefuntos;
        // Under the default query the cursor stands on 0012, the last code of 0001, 0002, 0003,
        // 0012.
        EXPECT_EQ(rs.text(QStringLiteral("Código")), QStringLiteral("0012"));
        EXPECT_EQ(rs.recordCount(), 4);
        EXPECT_EQ(rs.sql(), ConsultaPadrao::Defuntos);
    }
}

// Menu items and captions differ only where shown: kind 2 (Local), kind 8 (Sexo and Sexo e nome)
// and the cemetery entry.
TEST(OrdenacaoLegendas, menuItemsAndCaptions)
{
    const QStringList itens = {"Código", "Nome", "Local", "Freguesia", "Concelho", "Distrito", "Data óbito",
                               "Data nascimento", "Sexo", "Cemitérrio", "Tipo de Serviço", "TODOS"};
    const QStringList legendas = {"Código", "Nome", "Local de Falecimento", "Freguesia", "Concelho", "Distrito",
                                  "Data óbito", "Data nascimento", "Sexo e nome", "Cemitério", "Tipo de Serviço", "TODOS"};
    // Needs Quantos to be 12, so that itens[k] and legendas[k] stay in range.
    for (int k = 0; k < Ordenacao::Quantos; ++k) {
        EXPECT_EQ(Ordenacao::item(k), itens[k]);
        EXPECT_EQ(Ordenacao::legenda(k), legendas[k]);
    }
    // An index past the last kind gives an empty item.
    EXPECT_TRUE(Ordenacao::item(12).isEmpty());
}

}
