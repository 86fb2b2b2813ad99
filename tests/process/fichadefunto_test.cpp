// A process record without the window: its save with the heirs in one transaction, how a stored
// row shows, the delete, the starting process of the command line, the new-process defaults.
#include "process/fichadefunto.h"
#include "process/formasdefunto.h"
#include "process/novoprocesso.h"
#include "support/pastaprograma.h"

#include <QDate>
#include <QProcess>
#include <QThread>
#include <random>

namespace {

// Name of the process-code column, used on the record and on a cursor alike.
const QString Codigo = QStringLiteral("Código");

// Each test gets a program folder and a connection to its funeral database file. DoisPostos below
// opens a second connection on the same file.
struct Processos : ::testing::Test {
    PastaPrograma pasta;
    std::unique_ptr<Database> bd = Database::open(pasta.ficheiro(FicheiroBD::Funeraria));

    // Starts from FichaNova's defaults for 10-05-2024, with 5 as the exhumation years, then sets
    // the code and name.
    static FichaDefunto ficha(const QString &codigo, const QString &nome)
    {
        FichaDefunto f;
        FichaNova(f, QDate(2024, 5, 10), 5);
        f.setTexto(Codigo, codigo);
        f.setTexto(QStringLiteral("Nome"), nome);
        return f;
    }
    // Builds a ten-cell heir row with relationship "Filhos". Only name, minor flag, birth date
    // (cell 3) and school year (cell 6) vary; the rest stay empty.
    static CelulasHerdeiro herdeiro(const QString &nome, const QString &menor = QStringLiteral(" "),
                                    const QString &data = QString(), const QString &ano = QString())
    {
        return {nome, QStringLiteral("Filhos"), menor, data, QString(), QString(), ano, QString(), QString(), QString()};
    }
    // Stored heirs of one process in item order, each as name, minor, birth date and school year.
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
        // The column name is spliced into the SQL in double quotes, while the code is bound as a
        // parameter.
        return bd->scalar(QStringLiteral("SELECT \"%1\" FROM Defuntos WHERE Código = ?").arg(nome), {codigo});
    }
    // The current row of a cursor on `codigo` shown over `antes`.
    FichaDefunto mostrar(const QString &codigo, FichaDefunto antes = {})
    {
        // A snapshot cursor on the one process. MostraLinha writes its current row onto antes,
        // with 10-05-2024 standing for today in null dates.
        auto rs = Recordset::open(*bd, QStringLiteral("SELECT * FROM Defuntos WHERE Código = ?"),
                                  Recordset::Tipo::Snapshot, {codigo});
        MostraLinha(*rs, antes, QDate(2024, 5, 10));
        return antes;
    }
};

} // namespace

TEST_F(Processos, saveStoresNamedHeirsInOrder_blankBirthDateAs1900_andRewritesThemOnTheNextSave)
{
    // The apostrophe in the code carries a quote character through the save and the reads.
    FichaDefunto f = ficha(QStringLiteral("P'1"), QStringLiteral("Ana"));
    // The middle heir has a blank name and is not stored. Uppercase "S" marks a minor; lowercase
    // "s" does not.
    f.herdeiros = {herdeiro(QStringLiteral("Rui"), QStringLiteral("S")), herdeiro(QStringLiteral("  ")),
                   herdeiro(QStringLiteral("Eva"), QStringLiteral("s"), QStringLiteral("03-04-2005"), QStringLiteral("10ºano"))};
    GravaProcesso(*bd, f);
    // Rui has no birth date, so 1900-01-01 is stored. Eva's "10ºano" is stored as its leading
    // number 10, and Rui's empty school year as 0.
    const QList<QVariantList> esperados = {
        {QStringLiteral("Rui"), 1, QStringLiteral("1900-01-01 00:00:00"), 0},
        {QStringLiteral("Eva"), 0, QStringLiteral("2005-04-03 00:00:00"), 10},
    };
    EXPECT_EQ(herdeirosGuardados(QStringLiteral("P'1")), esperados);

    // Swapping the named heirs and saving again rewrites the heir rows in the new order. The
    // process row is updated, not duplicated.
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

    // A second connection on the same file takes the write lock with BEGIN IMMEDIATE, so the save
    // through bd cannot write.
    auto outra = Database::open(pasta.ficheiro(FicheiroBD::Funeraria));
    outra->exec(QStringLiteral("BEGIN IMMEDIATE"));
    f.setTexto(QStringLiteral("Nome"), QStringLiteral("Outro nome"));
    f.herdeiros = {herdeiro(QStringLiteral("Eva")), herdeiro(QStringLiteral("Zé"))};
    // The save must throw DbError; reaching FAIL means it wrote while the lock was held.
    try {
        GravaProcesso(*bd, f);
        FAIL() << "saved under a lock";
    } catch (const DbError &e) {
        EXPECT_TRUE(ErroBD::eBloqueio(e.numero())) << e.numero();
    }
    // Once the lock is released, the stored name and the single heir are still those of the first
    // save, so the refused save left no partial change.
    outra->exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(campo(QStringLiteral("7"), QStringLiteral("Nome")).toString(), "Ana");
    ASSERT_EQ(herdeirosGuardados(QStringLiteral("7")).size(), 1);
    EXPECT_EQ(herdeirosGuardados(QStringLiteral("7"))[0][0].toString(), "Rui");
}

TEST_F(Processos, situationInAStateThatWritesNothing_keepsTheStoredValue_andLeavesANewRowEmpty)
{
    FichaDefunto f = ficha(QStringLiteral("1"), QStringLiteral("Ana"));
    // Ticking only "Reformado" stores situation 2. Unticking every box writes nothing, so the
    // stored 2 remains, and a new process saved with no box leaves the column NULL.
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
    // The row is written directly with values the window itself would not write. These include
    // NULLs, 0 and out-of-range codes for the option pairs and the situation, a year-100 birth
    // date, the 1800-01-01 death marker, and texts with stray blanks.
    bd->exec(QStringLiteral("INSERT INTO Defuntos (Código, Nome, TipoServ, nat_sexo, obi_reg_t, nat_situação, DeixaBens, "
                            "necpublica, DNascimento, Dóbito, Causa_Morte, Resi_Morada, Obi_Contacto, Obi_Concelho) "
                            "VALUES ('A', NULL, NULL, 0, 7, 9, 2, NULL, '0100-01-01', '1800-01-01 00:00:00', NULL, "
                            "'Rua 1 ', 'tel  ', '  Braga')"));
    // antes holds a previous process's choices, so each check below also shows that the new row
    // overwrote them.
    FichaDefunto antes;
    antes.setTexto(QStringLiteral("TipoServ"), QStringLiteral("EXU"));
    antes.setMarcado(QStringLiteral("Sexo(1)"), true);
    antes.setMarcado(QStringLiteral("obi_reg_t(1)"), true);
    antes.setMarcado(QStringLiteral("Aposentado"), true);
    antes.setMarcado(QStringLiteral("NecPublicar"), true);
    const FichaDefunto f = mostrar(QStringLiteral("A"), antes);

    EXPECT_EQ(f.texto(QStringLiteral("Nome")), ""); // a Null name shows empty
    // A Null shows as the control's empty state, never what the process shown before had.
    EXPECT_EQ(f.texto(QStringLiteral("TipoServ")), "");
    // 0 and an index out of range select neither option.
    EXPECT_FALSE(f.marcado(QStringLiteral("Sexo(1)")) || f.marcado(QStringLiteral("Sexo(2)")));
    EXPECT_FALSE(f.marcado(QStringLiteral("obi_reg_t(1)")) || f.marcado(QStringLiteral("obi_reg_t(2)")));
    EXPECT_FALSE(f.marcado(QStringLiteral("Aposentado"))); // an unknown situation ticks no box
    EXPECT_TRUE(f.marcado(QStringLiteral("DeixaBens")));
    EXPECT_FALSE(f.marcado(QStringLiteral("NecPublicar")));
    // Nothing shows through from the previous process: the year-100 date falls back to the
    // 2006-01-01 null default.
    EXPECT_EQ(f.data(QStringLiteral("DNascimento")), QDate(2006, 1, 1)); // beyond the pickers: as a Null
    // The death-date marker shows unchanged, which makes the age "0".
    EXPECT_EQ(f.data(QStringLiteral("Dóbito")), DataIgnorada());
    EXPECT_EQ(f.texto(QStringLiteral("Idade")), "0");
    // A NULL cause shows as one blank, and the address keeps its single trailing blank. Contact
    // and concelho lose their outer blanks.
    EXPECT_EQ(f.texto(QStringLiteral("Causa_Morte")), " ");
    EXPECT_EQ(f.texto(QStringLiteral("Resi_Morada")), "Rua 1 ");
    EXPECT_EQ(f.texto(QStringLiteral("Obi_Contacto")), "tel");
    EXPECT_EQ(f.texto(QStringLiteral("Obi_Concelho")), "Braga");
    EXPECT_EQ(f.data(QStringLiteral("DtExumação")), QDate(2024, 5, 10)); // Null: today
    // A NULL mass time shows as noon.
    EXPECT_EQ(f.hora(QStringLiteral("MissaMhora")), QTime(12, 0));
}

// Age on the 80th birthday itself is 80, and on the day before it is 79. An unknown death date, or
// a death before birth, gives "0".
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
    // "X'1" carries an apostrophe through the save and the delete, next to a plain code.
    for (const char *c : {"X'1", "X2"}) {
        FichaDefunto f = ficha(QString::fromUtf8(c), QStringLiteral("Nome"));
        f.herdeiros = {herdeiro(QStringLiteral("H"))};
        GravaProcesso(*bd, f);
    }
    // Deleting a code with no row returns false. Deleting X'1 returns true and takes its heirs
    // with it, while X2 keeps its heir.
    EXPECT_FALSE(EliminaProcesso(*bd, QStringLiteral("X3")));
    EXPECT_TRUE(EliminaProcesso(*bd, QStringLiteral("X'1")));
    EXPECT_FALSE(ProcessoExiste(*bd, QStringLiteral("X'1")));
    EXPECT_TRUE(herdeirosGuardados(QStringLiteral("X'1")).isEmpty());
    EXPECT_EQ(herdeirosGuardados(QStringLiteral("X2")).size(), 1);
}

TEST_F(Processos, startingProcessIsTheWholeCommandLine_elseTheLastInTextOrder)
{
    // In text order "10" < "2" < "9" < "9 A", so the last code is "9 A".
    for (const char *c : {"10", "2", "9", "9 A"})
        GravaProcesso(*bd, ficha(QString::fromUtf8(c), QStringLiteral("N")));
    struct Caso {
        QStringList argumentos;
        bool encontrado;
        const char *mostrado;
    };
    // Arguments are joined with a blank before the lookup, so {"9","A"} finds "9 A". With no
    // arguments, an unknown code, or "2'", PosicaoInicial returns false and the cursor sits on the
    // last code.
    const Caso casos[] = {
        {{}, false, "9 A"},
        {{QStringLiteral("10")}, true, "10"},
        {{QStringLiteral("9"), QStringLiteral("A")}, true, "9 A"},
        {{QStringLiteral("nada")}, false, "9 A"},
        {{QStringLiteral("2'")}, false, "9 A"},
    };
    for (const Caso &c : casos) {
        // Each case opens a fresh cursor, so one case's position cannot carry into the next.
        auto rs = Recordset::open(*bd, ConsultaPadrao::Defuntos);
        EXPECT_EQ(PosicaoInicial(*rs, LinhaComando(c.argumentos)), c.encontrado);
        EXPECT_EQ(rs->text(Codigo), c.mostrado) << c.argumentos.join(u' ').toStdString();
    }
    // ContaProcessos gives the row count and the last code in the same text order.
    const ContagemProcessos n = ContaProcessos(*bd);
    EXPECT_EQ(n.total, 4);
    EXPECT_EQ(n.ultimo, "9 A");
}

TEST(NovoProcesso, exhumationDateFallsBackTo28FebruaryWhenTheYearHasNo29)
{
    // 29-02-2024 plus 3 years lands in 2027, which has no 29 February, so the result is
    // 28-02-2027. Plus 4 keeps the 29th in 2028, and 0 years returns the date unchanged.
    EXPECT_EQ(DataExumacao(QDate(2024, 2, 29), 3), QDate(2027, 2, 28));
    EXPECT_EQ(DataExumacao(QDate(2024, 2, 29), 4), QDate(2028, 2, 29));
    EXPECT_EQ(DataExumacao(QDate(2024, 7, 1), 0), QDate(2024, 7, 1));
}

TEST(NovoProcesso, defaultsOfANewProcess_keepTheTimesOfDeathAndFuneral)
{
    // The record first holds a previous process: a name, a time of death, the second sex option
    // and one heir.
    FichaDefunto f;
    f.setTexto(QStringLiteral("Nome"), QStringLiteral("Velho"));
    f.setHora(QStringLiteral("DóbitoT"), QTime(9, 5));
    f.setMarcado(QStringLiteral("Sexo(2)"), true);
    f.herdeiros = {CelulasHerdeiro{QStringLiteral("H")}};
    // FichaNova clears texts and heirs but keeps DóbitoT. The death date becomes the given day,
    // and the exhumation date becomes DataExumacao of that day with 3 years, which is 28-02-2027.
    FichaNova(f, QDate(2024, 2, 29), 3);
    EXPECT_EQ(f.texto(QStringLiteral("Nome")), "");
    EXPECT_EQ(f.texto(QStringLiteral("TipoServ")), "FUN");
    EXPECT_EQ(f.hora(QStringLiteral("DóbitoT")), QTime(9, 5));
    EXPECT_EQ(f.data(QStringLiteral("Dóbito")), QDate(2024, 2, 29));
    EXPECT_EQ(f.data(QStringLiteral("Conj_DNascimento")), DataIgnorada());
    EXPECT_EQ(f.data(QStringLiteral("DtExumação")), QDate(2027, 2, 28));
    EXPECT_EQ(f.data(QStringLiteral("Missa7data")), QDate(2000, 1, 1));
    // The option pairs go back to their first option whatever was ticked before.
    EXPECT_TRUE(f.marcado(QStringLiteral("Sexo(1)")));
    EXPECT_FALSE(f.marcado(QStringLiteral("Sexo(2)")));
    EXPECT_TRUE(f.marcado(QStringLiteral("obi_reg_t(1)")));
    EXPECT_TRUE(f.marcado(QStringLiteral("DeixaBens")));
    EXPECT_FALSE(f.marcado(QStringLiteral("FezTestamento")));
    EXPECT_EQ(f.texto(QStringLiteral("Nmenores")), "0");
    EXPECT_TRUE(f.herdeiros.isEmpty());
}

// ---- two workstations on one process --------------------------------------------------------

namespace {

// A second workstation, modelled as another connection on the same file, with a fixed today.
struct DoisPostos : Processos {
    std::unique_ptr<Database> outro = Database::open(pasta.ficheiro(FicheiroBD::Funeraria));
    const QDate hoje{2024, 5, 10};

    // Every test starts from P1 with heirs Rui and Eva. Rui's estadocivil is set directly in SQL,
    // a column the heir grid does not carry.
    DoisPostos()
    {
        FichaDefunto f = ficha(QStringLiteral("P1"), QStringLiteral("Ana"));
        f.herdeiros = {herdeiro(QStringLiteral("Rui")), herdeiro(QStringLiteral("Eva"))};
        GravaProcesso(*bd, f);
        bd->exec(QStringLiteral("UPDATE Herdeiros SET estadocivil = 'Casado' WHERE Nome = 'Rui'"));
    }
    // Every column of the row and of its heirs, to see that nothing at all changed.
    QList<QList<QVariantList>> tudo(const QString &codigo)
    {
        // Whole stored state of a process as row lines and heir lines from LerProcesso, so
        // comparing two results compares every column.
        const ProcessoGuardado g = LerProcesso(*bd, codigo);
        return {g.defunto.linhas(), g.herdeiros.linhas()};
    }
    // What the window shows for a stored read, put onto an empty record.
    FichaDefunto mostrado(const ProcessoGuardado &g)
    {
        FichaDefunto f;
        MostraProcesso(g, f, hoje);
        return f;
    }
    static int numeroDe(const DbError &e) { return e.numero(); }
    // Saves through the overload that takes the version the screen was read from. Returns the
    // DbError number, or 0 when the save went through.
    int falhaAoGravar(Database &d, const FichaDefunto &f, const ProcessoGuardado &visto)
    {
        try {
            GravaProcesso(d, f, visto, hoje);
        } catch (const DbError &e) {
            return e.numero();
        }
        return 0;
    }
};

} // namespace

TEST_F(DoisPostos, aStaleScreensSaveIsRefused_rowAndHeirsKeepTheOtherSave_andAfterARefreshItGoesThrough)
{
    // Both workstations read P1 before either one writes.
    const ProcessoGuardado vistoA = LerProcesso(*bd, QStringLiteral("P1"));
    const ProcessoGuardado vistoB = LerProcesso(*outro, QStringLiteral("P1"));
    FichaDefunto b = mostrado(vistoB);
    b.setTexto(QStringLiteral("Resi_Morada"), QStringLiteral("Rua de B"));
    b.herdeiros.append(herdeiro(QStringLiteral("Zé")));
    // B saves first, with a new address and a third heir.
    GravaProcesso(*outro, b, vistoB, hoje);
    const auto depoisB = tudo(QStringLiteral("P1"));

    FichaDefunto a = mostrado(vistoA);
    a.setTexto(QStringLiteral("Nome"), QStringLiteral("Ana de A"));
    // A's save from its older read is refused with AlteradoPorOutro, and every column stays as B's
    // save left it.
    EXPECT_EQ(falhaAoGravar(*bd, a, vistoA), ErroBD::AlteradoPorOutro);
    EXPECT_EQ(tudo(QStringLiteral("P1")), depoisB);

    // Heirs alone changed elsewhere are a stale screen too.
    const ProcessoGuardado refrescado = LerProcesso(*bd, QStringLiteral("P1"));
    outro->exec(QStringLiteral("UPDATE Herdeiros SET Parentesco = 'Netos' WHERE Nome = 'Zé'"));
    a = mostrado(refrescado);
    a.setTexto(QStringLiteral("Nome"), QStringLiteral("Ana de A"));
    EXPECT_EQ(falhaAoGravar(*bd, a, refrescado), ErroBD::AlteradoPorOutro);

    // A third read sees both changes, so this save goes through and keeps B's address and all
    // three heirs.
    const ProcessoGuardado deNovo = LerProcesso(*bd, QStringLiteral("P1"));
    a = mostrado(deNovo);
    a.setTexto(QStringLiteral("Nome"), QStringLiteral("Ana de A"));
    const ProcessoGuardado gravado = GravaProcesso(*bd, a, deNovo, hoje);
    EXPECT_EQ(campo(QStringLiteral("P1"), QStringLiteral("Nome")).toString(), "Ana de A");
    // Trimmed before comparing, since the stored form of the address may carry a trailing blank.
    EXPECT_EQ(campo(QStringLiteral("P1"), QStringLiteral("Resi_Morada")).toString().trimmed(), "Rua de B");
    EXPECT_EQ(herdeirosGuardados(QStringLiteral("P1")).size(), 3);
    // What the save gives back is what is stored: the next save from it is not stale.
    a.setTexto(QStringLiteral("Nome"), QStringLiteral("Ana Maria"));
    EXPECT_EQ(falhaAoGravar(*bd, a, gravado), 0);
}

TEST_F(DoisPostos, aProcessDeletedElsewhereIsNotRecreatedBySavingTheStaleScreen)
{
    // Read first, then the other workstation deletes P1 with its heirs.
    const ProcessoGuardado visto = LerProcesso(*bd, QStringLiteral("P1"));
    ASSERT_TRUE(EliminaProcesso(*outro, QStringLiteral("P1")));
    // The save from that read returns RegistoEliminado instead of inserting P1 anew, and neither
    // the row nor the heirs reappear.
    EXPECT_EQ(falhaAoGravar(*bd, mostrado(visto), visto), ErroBD::RegistoEliminado);
    EXPECT_FALSE(ProcessoExiste(*bd, QStringLiteral("P1")));
    EXPECT_TRUE(herdeirosGuardados(QStringLiteral("P1")).isEmpty());
}

TEST_F(DoisPostos, aFaultMidSave_leavesTheRowAndTheHeirsExactlyAsBefore)
{
    // Each case makes bd's save fail at a different point through a temporary trigger on that
    // connection. The first aborts when an insert brings P1 to three heir rows; the second aborts
    // on any heir delete.
    const struct {
        const char *nome;
        const char *gatilho;
    } falhas[] = {
        {"third heir insert",
         "CREATE TEMP TRIGGER falha AFTER INSERT ON Herdeiros WHEN (SELECT COUNT(*) FROM Herdeiros WHERE Código = "
         "NEW.Código) = 3 BEGIN SELECT RAISE(ABORT, 'falha injectada'); END"},
        {"heir delete", "CREATE TEMP TRIGGER falha BEFORE DELETE ON Herdeiros BEGIN SELECT RAISE(ABORT, 'falha injectada'); END"},
    };
    for (const auto &falha : falhas) {
        SCOPED_TRACE(falha.nome);
        const auto antes = tudo(QStringLiteral("P1"));
        const ProcessoGuardado visto = LerProcesso(*bd, QStringLiteral("P1"));
        FichaDefunto f = mostrado(visto);
        f.setTexto(QStringLiteral("Nome"), QStringLiteral("Nunca gravado"));
        // Four heirs, so the save has to insert a third heir row for the first trigger to fire.
        f.herdeiros = {herdeiro(QStringLiteral("H1")), herdeiro(QStringLiteral("H2")), herdeiro(QStringLiteral("H3")),
                       herdeiro(QStringLiteral("H4"))};
        // The trigger is created after reading and showing, so only the save meets it.
        bd->exec(QString::fromUtf8(falha.gatilho));
        EXPECT_NE(falhaAoGravar(*bd, f, visto), 0);
        // Dropped before the comparison, so the reads and the next case run without it.
        bd->exec(QStringLiteral("DROP TRIGGER temp.falha"));
        EXPECT_EQ(tudo(QStringLiteral("P1")), antes);
    }
}

TEST_F(DoisPostos, showAndSaveUnchanged_leavesEveryColumnOfTheRowAndTheHeirsAsStored)
{
    // Nulls where the controls have no text for them, dates the pickers cannot hold, texts in
    // forms another program writes, and an heir's marital status the grid does not show.
    bd->exec(QStringLiteral("UPDATE Defuntos SET TipoServ = NULL, nat_sexo = NULL, nat_situação = NULL, obi_reg_t = NULL, "
                            "necpublica = NULL, neccolocacruz = NULL, jorpublica = NULL, jorcolocacruz = NULL, "
                            "DNascimento = '2026-02-31', Dóbito = '0000-00-00', data_exumação = 'amanhã', "
                            "Resi_Morada = 'Rua sem branco' WHERE Código = 'P1'"));
    const auto antes = tudo(QStringLiteral("P1"));
    const ProcessoGuardado visto = LerProcesso(*bd, QStringLiteral("P1"));
    // Shown over another process, as the window does.
    FichaDefunto f = ficha(QStringLiteral("X"), QStringLiteral("Outro"));
    f.setTexto(QStringLiteral("TipoServ"), QStringLiteral("EXU"));
    f.setMarcado(QStringLiteral("Sexo(1)"), true);
    f.setMarcado(QStringLiteral("Reformado"), true);
    f.setMarcado(QStringLiteral("NecPublicar"), true);
    MostraProcesso(visto, f, hoje);
    // Showing P1 and saving it unchanged must leave every column equal, NULLs and unreadable dates
    // included. The version returned here is what the next save is checked against.
    const ProcessoGuardado gravado = GravaProcesso(*bd, f, visto, hoje);
    EXPECT_EQ(tudo(QStringLiteral("P1")), antes);

    // An heir changed: the others keep every column; the changed one keeps what was not changed.
    f.herdeiros[0][1] = QStringLiteral("Cônjuge");
    f.herdeiros.append(herdeiro(QStringLiteral("Novo")));
    // Saved from the version the previous save returned, so it is not stale.
    GravaProcesso(*bd, f, gravado, hoje);
    const ProcessoGuardado depois = LerProcesso(*bd, QStringLiteral("P1"));
    ASSERT_EQ(depois.herdeiros.linhas().size(), 3);
    // Rui keeps his estadocivil, which the grid never held, and the new heir at index 2 has it
    // NULL. The process row stays untouched.
    EXPECT_EQ(depois.herdeiros.valor(0, QStringLiteral("Nome")).toString(), "Rui");
    EXPECT_EQ(depois.herdeiros.valor(0, QStringLiteral("Parentesco")).toString(), "Cônjuge");
    EXPECT_EQ(depois.herdeiros.valor(0, QStringLiteral("estadocivil")).toString(), "Casado");
    EXPECT_TRUE(depois.herdeiros.valor(2, QStringLiteral("estadocivil")).isNull());
    EXPECT_EQ(depois.defunto.linhas(), antes[0]);
}

// A workstation killed at any moment of its saves leaves a sound file, and every process with
// the row and the heirs of exactly one save.
TEST_F(Processos, aWorkstationKilledWhileSaving_leavesEachProcessWithTheRowAndHeirsOfOneSave)
{
    // Twenty times, this runs the child that saves in a loop on this file, kills it after a random
    // wait, and checks the file.
    const QString caminho = pasta.ficheiro(FicheiroBD::Funeraria);
    // A fixed seed makes the waits the same on every run.
    std::mt19937 aleatorio(20260212);
    std::uniform_int_distribution<int> espera(5, 120);
    int vistos = 0;
    for (int vez = 0; vez < 20; ++vez) {
        SCOPED_TRACE(vez);
        QProcess filho;
        // The macro GRAVA_EM_CICLO names the program started, with the database file as its one
        // argument.
        filho.start(QStringLiteral(GRAVA_EM_CICLO), {caminho});
        // The child prints "pronto" only after opening the file, so the wait times the kill into
        // its saving. The read is bounded at 10 s.
        ASSERT_TRUE(filho.waitForReadyRead(10000));
        QThread::msleep(espera(aleatorio));
        filho.kill(); // SIGKILL: no destructor, no rollback of its own
        filho.waitForFinished();

        auto bd = Database::open(caminho); // the first connection after the kill rolls the journal back
        EXPECT_EQ(bd->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
        Statement st = bd->prepare(QStringLiteral("SELECT Código, Nome FROM Defuntos WHERE Código LIKE 'K?'"));
        while (st.step()) {
            const QString codigo = st.column(0).toString();
            const QString nome = st.column(1).toString();
            // The digits after the name's first letter are the save number n. That save gave heirs
            // named name-1 to name-(n%4+1), so "S7" expects S7-1 to S7-4.
            const int n = nome.mid(1).toInt();
            QStringList esperados;
            for (int i = 1; i <= n % 4 + 1; ++i)
                esperados << QStringLiteral("%1-%2").arg(nome).arg(i);
            QStringList nomes;
            Statement h = bd->prepare(QStringLiteral("SELECT Nome FROM Herdeiros WHERE Código = ? ORDER BY item"));
            h.bind(1, codigo);
            while (h.step())
                nomes << h.column(0).toString();
            // The heir list must match the row's own name exactly, so a row from one save with
            // heirs from another fails here.
            EXPECT_EQ(nomes, esperados) << codigo.toStdString();
            ++vistos;
        }
    }
    // At least one process must have been checked across all runs, so the test cannot pass having
    // read nothing.
    EXPECT_GT(vistos, 0);
}
