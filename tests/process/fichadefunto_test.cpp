// A process record without the window: its save with the heirs in one transaction, how a stored
// row shows, the delete, the starting process of the command line, the new-process defaults.
#include "process/fichadefunto.h"
#include "process/formasdefunto.h"
#include "process/novoprocesso.h"
#include "support/pastaprograma.h"

#include <QDate>

namespace {

const QString Codigo = QStringLiteral("Código");

struct Processos : ::testing::Test {
    PastaPrograma pasta;
    std::unique_ptr<Database> bd = Database::open(pasta.ficheiro(FicheiroBD::Funeraria));

    static FichaDefunto ficha(const QString &codigo, const QString &nome)
    {
        FichaDefunto f;
        FichaNova(f, QDate(2024, 5, 10), 5);
        f.setTexto(Codigo, codigo);
        f.setTexto(QStringLiteral("Nome"), nome);
        return f;
    }
    static CelulasHerdeiro herdeiro(const QString &nome, const QString &menor = QStringLiteral(" "),
                                    const QString &data = QString(), const QString &ano = QString())
    {
        return {nome, QStringLiteral("Filhos"), menor, data, QString(), QString(), ano, QString(), QString(), QString()};
    }
    QList<QVariantList> herdeirosGuardados(const QString &codigo)
    {
        QList<QVariantList> r;
        Statement st = bd->prepare(QStringLiteral(
            "SELECT Nome, Menor, DNascimento, ano_escola FROM Herdeiros WHERE Código = ? ORDER BY item"));
        st.bind(1, codigo);
        while (st.step())
            r << QVariantList{st.column(0), st.column(1), st.column(2), st.column(3)};
        return r;
    }
    QVariant campo(const QString &codigo, const QString &nome)
    {
        return bd->scalar(QStringLiteral("SELECT \"%1\" FROM Defuntos WHERE Código = ?").arg(nome), {codigo});
    }
    // The current row of a cursor on `codigo` shown over `antes`.
    FichaDefunto mostrar(const QString &codigo, FichaDefunto antes = {})
    {
        auto rs = Recordset::open(*bd, QStringLiteral("SELECT * FROM Defuntos WHERE Código = ?"),
                                  Recordset::Tipo::Snapshot, {codigo});
        MostraLinha(*rs, antes, QDate(2024, 5, 10));
        return antes;
    }
};

} // namespace

TEST_F(Processos, saveStoresNamedHeirsInOrder_blankBirthDateAs1900_andRewritesThemOnTheNextSave)
{
    FichaDefunto f = ficha(QStringLiteral("P'1"), QStringLiteral("Ana"));
    f.herdeiros = {herdeiro(QStringLiteral("Rui"), QStringLiteral("S")), herdeiro(QStringLiteral("  ")),
                   herdeiro(QStringLiteral("Eva"), QStringLiteral("s"), QStringLiteral("03-04-2005"), QStringLiteral("10ºano"))};
    GravaProcesso(*bd, f);
    const QList<QVariantList> esperados = {
        {QStringLiteral("Rui"), 1, QStringLiteral("1900-01-01 00:00:00"), 0},
        {QStringLiteral("Eva"), 0, QStringLiteral("2005-04-03 00:00:00"), 10},
    };
    EXPECT_EQ(herdeirosGuardados(QStringLiteral("P'1")), esperados);

    std::swap(f.herdeiros[0], f.herdeiros[2]);
    f.setTexto(QStringLiteral("Nome"), QStringLiteral("Ana Maria"));
    GravaProcesso(*bd, f);
    EXPECT_EQ(bd->scalar(QStringLiteral("SELECT COUNT(*) FROM Defuntos")).toInt(), 1);
    EXPECT_EQ(campo(QStringLiteral("P'1"), QStringLiteral("Nome")).toString(), "Ana Maria");
    const auto depois = herdeirosGuardados(QStringLiteral("P'1"));
    ASSERT_EQ(depois.size(), 2);
    EXPECT_EQ(depois[0][0].toString(), "Eva");
    EXPECT_EQ(depois[1][0].toString(), "Rui");
}

TEST_F(Processos, saveWhileAnotherConnectionWrites_isRefusedWithTheLockNumber_andWritesNothing)
{
    FichaDefunto f = ficha(QStringLiteral("7"), QStringLiteral("Ana"));
    f.herdeiros = {herdeiro(QStringLiteral("Rui"))};
    GravaProcesso(*bd, f);

    auto outra = Database::open(pasta.ficheiro(FicheiroBD::Funeraria));
    outra->exec(QStringLiteral("BEGIN IMMEDIATE"));
    f.setTexto(QStringLiteral("Nome"), QStringLiteral("Outro nome"));
    f.herdeiros = {herdeiro(QStringLiteral("Eva")), herdeiro(QStringLiteral("Zé"))};
    try {
        GravaProcesso(*bd, f);
        FAIL() << "saved under a lock";
    } catch (const DbError &e) {
        EXPECT_TRUE(ErroBD::eBloqueio(e.numero())) << e.numero();
    }
    outra->exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(campo(QStringLiteral("7"), QStringLiteral("Nome")).toString(), "Ana");
    ASSERT_EQ(herdeirosGuardados(QStringLiteral("7")).size(), 1);
    EXPECT_EQ(herdeirosGuardados(QStringLiteral("7"))[0][0].toString(), "Rui");
}

TEST_F(Processos, situationInAStateThatWritesNothing_keepsTheStoredValue_andLeavesANewRowEmpty)
{
    FichaDefunto f = ficha(QStringLiteral("1"), QStringLiteral("Ana"));
    f.setMarcado(QStringLiteral("Reformado"), true);
    GravaProcesso(*bd, f);
    EXPECT_EQ(campo(QStringLiteral("1"), QStringLiteral("nat_situação")).toInt(), 2);
    f.setMarcado(QStringLiteral("Reformado"), false);
    GravaProcesso(*bd, f);
    EXPECT_EQ(campo(QStringLiteral("1"), QStringLiteral("nat_situação")).toInt(), 2);

    FichaDefunto novo = ficha(QStringLiteral("2"), QStringLiteral("Rui"));
    GravaProcesso(*bd, novo);
    EXPECT_TRUE(campo(QStringLiteral("2"), QStringLiteral("nat_situação")).isNull());
}

TEST_F(Processos, showingARowAlwaysCompletes_withTheNullAndOutOfRangeRulesOfEachField)
{
    bd->exec(QStringLiteral("INSERT INTO Defuntos (Código, Nome, TipoServ, nat_sexo, obi_reg_t, nat_situação, DeixaBens, "
                            "necpublica, DNascimento, Dóbito, Causa_Morte, Resi_Morada, Obi_Contacto, Obi_Concelho) "
                            "VALUES ('A', NULL, NULL, 0, 7, 9, 2, NULL, '0100-01-01', '1800-01-01 00:00:00', NULL, "
                            "'Rua 1 ', 'tel  ', '  Braga')"));
    FichaDefunto antes;
    antes.setTexto(QStringLiteral("TipoServ"), QStringLiteral("EXU"));
    antes.setMarcado(QStringLiteral("Sexo(1)"), true);
    antes.setMarcado(QStringLiteral("obi_reg_t(1)"), true);
    antes.setMarcado(QStringLiteral("Aposentado"), true);
    antes.setMarcado(QStringLiteral("NecPublicar"), true);
    const FichaDefunto f = mostrar(QStringLiteral("A"), antes);

    EXPECT_EQ(f.texto(QStringLiteral("Nome")), ""); // a Null name shows empty
    EXPECT_EQ(f.texto(QStringLiteral("TipoServ")), "EXU");
    // 0 and an index out of range select neither option.
    EXPECT_FALSE(f.marcado(QStringLiteral("Sexo(1)")) || f.marcado(QStringLiteral("Sexo(2)")));
    EXPECT_FALSE(f.marcado(QStringLiteral("obi_reg_t(1)")) || f.marcado(QStringLiteral("obi_reg_t(2)")));
    EXPECT_TRUE(f.marcado(QStringLiteral("Aposentado"))); // an unknown situation keeps the boxes
    EXPECT_TRUE(f.marcado(QStringLiteral("DeixaBens")));
    EXPECT_TRUE(f.marcado(QStringLiteral("NecPublicar")));
    EXPECT_EQ(f.data(QStringLiteral("DNascimento")), QDate(2006, 1, 1)); // beyond the pickers: as a Null
    EXPECT_EQ(f.data(QStringLiteral("Dóbito")), DataIgnorada());
    EXPECT_EQ(f.texto(QStringLiteral("Idade")), "0");
    EXPECT_EQ(f.texto(QStringLiteral("Causa_Morte")), " ");
    EXPECT_EQ(f.texto(QStringLiteral("Resi_Morada")), "Rua 1 ");
    EXPECT_EQ(f.texto(QStringLiteral("Obi_Contacto")), "tel");
    EXPECT_EQ(f.texto(QStringLiteral("Obi_Concelho")), "Braga");
    EXPECT_EQ(f.data(QStringLiteral("DtExumação")), QDate(2024, 5, 10)); // Null: today
    EXPECT_EQ(f.hora(QStringLiteral("MissaMhora")), QTime(12, 0));
}

TEST_F(Processos, ageIsCompletedYears_onTheBirthdayToo)
{
    struct Caso {
        QDate nascimento, obito;
        const char *idade;
    };
    const Caso casos[] = {
        {QDate(1930, 3, 15), QDate(2010, 3, 15), "80"},
        {QDate(1930, 3, 15), QDate(2010, 3, 14), "79"},
        {QDate(1930, 3, 15), DataIgnorada(), "0"},
        {QDate(2010, 1, 1), QDate(2000, 1, 1), "0"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TextoIdade(c.nascimento, c.obito), c.idade) << c.obito.toString().toStdString();
}

TEST_F(Processos, deleteRemovesRowAndHeirsTogether_andAnUnknownCodeTouchesNothing)
{
    for (const char *c : {"X'1", "X2"}) {
        FichaDefunto f = ficha(QString::fromUtf8(c), QStringLiteral("Nome"));
        f.herdeiros = {herdeiro(QStringLiteral("H"))};
        GravaProcesso(*bd, f);
    }
    EXPECT_FALSE(EliminaProcesso(*bd, QStringLiteral("X3")));
    EXPECT_TRUE(EliminaProcesso(*bd, QStringLiteral("X'1")));
    EXPECT_FALSE(ProcessoExiste(*bd, QStringLiteral("X'1")));
    EXPECT_TRUE(herdeirosGuardados(QStringLiteral("X'1")).isEmpty());
    EXPECT_EQ(herdeirosGuardados(QStringLiteral("X2")).size(), 1);
}

TEST_F(Processos, startingProcessIsTheWholeCommandLine_elseTheLastInTextOrder)
{
    for (const char *c : {"10", "2", "9", "9 A"})
        GravaProcesso(*bd, ficha(QString::fromUtf8(c), QStringLiteral("N")));
    struct Caso {
        QStringList argumentos;
        bool encontrado;
        const char *mostrado;
    };
    const Caso casos[] = {
        {{}, false, "9 A"},
        {{QStringLiteral("10")}, true, "10"},
        {{QStringLiteral("9"), QStringLiteral("A")}, true, "9 A"},
        {{QStringLiteral("nada")}, false, "9 A"},
        {{QStringLiteral("2'")}, false, "9 A"},
    };
    for (const Caso &c : casos) {
        auto rs = Recordset::open(*bd, ConsultaPadrao::Defuntos);
        EXPECT_EQ(PosicaoInicial(*rs, LinhaComando(c.argumentos)), c.encontrado);
        EXPECT_EQ(rs->text(Codigo), c.mostrado) << c.argumentos.join(u' ').toStdString();
    }
    const ContagemProcessos n = ContaProcessos(*bd);
    EXPECT_EQ(n.total, 4);
    EXPECT_EQ(n.ultimo, "9 A");
}

TEST(NovoProcesso, exhumationDateFallsBackTo28FebruaryWhenTheYearHasNo29)
{
    EXPECT_EQ(DataExumacao(QDate(2024, 2, 29), 3), QDate(2027, 2, 28));
    EXPECT_EQ(DataExumacao(QDate(2024, 2, 29), 4), QDate(2028, 2, 29));
    EXPECT_EQ(DataExumacao(QDate(2024, 7, 1), 0), QDate(2024, 7, 1));
}

TEST(NovoProcesso, defaultsOfANewProcess_keepTheTimesOfDeathAndFuneral)
{
    FichaDefunto f;
    f.setTexto(QStringLiteral("Nome"), QStringLiteral("Velho"));
    f.setHora(QStringLiteral("DóbitoT"), QTime(9, 5));
    f.setMarcado(QStringLiteral("Sexo(2)"), true);
    f.herdeiros = {CelulasHerdeiro{QStringLiteral("H")}};
    FichaNova(f, QDate(2024, 2, 29), 3);
    EXPECT_EQ(f.texto(QStringLiteral("Nome")), "");
    EXPECT_EQ(f.texto(QStringLiteral("TipoServ")), "FUN");
    EXPECT_EQ(f.hora(QStringLiteral("DóbitoT")), QTime(9, 5));
    EXPECT_EQ(f.data(QStringLiteral("Dóbito")), QDate(2024, 2, 29));
    EXPECT_EQ(f.data(QStringLiteral("Conj_DNascimento")), DataIgnorada());
    EXPECT_EQ(f.data(QStringLiteral("DtExumação")), QDate(2027, 2, 28));
    EXPECT_EQ(f.data(QStringLiteral("Missa7data")), QDate(2000, 1, 1));
    EXPECT_TRUE(f.marcado(QStringLiteral("Sexo(1)")));
    EXPECT_FALSE(f.marcado(QStringLiteral("Sexo(2)")));
    EXPECT_TRUE(f.marcado(QStringLiteral("obi_reg_t(1)")));
    EXPECT_TRUE(f.marcado(QStringLiteral("DeixaBens")));
    EXPECT_FALSE(f.marcado(QStringLiteral("FezTestamento")));
    EXPECT_EQ(f.texto(QStringLiteral("Nmenores")), "0");
    EXPECT_TRUE(f.herdeiros.isEmpty());
}
