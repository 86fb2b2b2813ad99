/*
 * Tests the client record: how FichaCliente is written into and read from a Clientes row, the
 * last-code helper, the funeral-link text kept in Observs, and the read, save and delete functions
 * that compare a workstation's shown copy with the stored row. Each fixture opens the shared
 * database in its own program folder and saves the way the window does, through a recordset:
 * addNew or edit, then escrever, then update. Reads use the fixed working date Hoje, so blank
 * dates in a link have a known value. The two-workstation tests open a second connection to the
 * same file, save or delete there, and check the first connection's stale copy is refused without
 * any write.
 */
#include "clients/fichacliente.h"
#include "support/pastaprograma.h"

#include "platform/recordset.h"

namespace {

// Blank or unreadable link dates read as this day, which is why "10-06-2025" appears in the
// expected texts.
const QDate Hoje(2025, 6, 10);

struct RegistoCliente : ::testing::Test {
    PastaPrograma pasta;
    std::unique_ptr<Database> bd;

    // The program folder is built before the body runs, so the database file path already exists.
    RegistoCliente() { bd = Database::open(pasta.ficheiro(FicheiroBD::Comum)); }

    void gravar(const FichaCliente &f)
    {
        // A dynaset can be changed. A missing code gives eof, so the client is added; otherwise
        // the row is edited.
        auto rs = Recordset::open(*bd, ConsultaClientes::DoCodigo, Recordset::Tipo::Dynaset, {f.codigo});
        if (rs->eof())
            rs->addNew();
        else
            rs->edit();
        f.escrever(*rs);
        rs->update();
    }
    FichaCliente ler(const QString &codigo)
    {
        // A read-only snapshot. A missing row is a test failure, not an exception.
        auto rs = Recordset::open(*bd, ConsultaClientes::DoCodigo, Recordset::Tipo::Snapshot, {codigo});
        EXPECT_FALSE(rs->eof());
        return FichaCliente::ler(*rs, Hoje);
    }
    QVariant guardado(const QString &codigo, const QString &campo)
    {
        // The column name is put in double quotes, since names such as "Telemóvel" carry accents.
        // The code is bound as a parameter.
        return bd->scalar(QStringLiteral("SELECT \"%1\" FROM Clientes WHERE Código = ?").arg(campo), {codigo});
    }

    // Every field is set. The apostrophes, comma decimals, list positions, and a bar and line
    // break in the notes exercise each stored form.
    static FichaCliente completa()
    {
        FichaCliente f;
        f.codigo = "C'01";
        f.nome = "Joana d'Almeida";
        f.morada = "Rua Direita, 12";
        f.localidade = "Braga";
        f.cpostal = 3;
        f.contacto = "Rui";
        f.telefone = "253 000 111";
        f.telefax = "253 000 112";
        f.telemovel = "912 345 678";
        f.email = "joana@exemplo.pt";
        f.internet = "www.exemplo.pt";
        f.tipoPreco = 2;
        f.descGeral = "0,5";
        f.condicoes = 16;
        f.pagamento = 0;
        f.totDebito = "12.5";
        f.credito = 2;
        f.limCredito = "1500,50";
        f.banco = 7;
        f.nconta = "PT50 0000";
        f.ncontrib = "123456789";
        f.moeda = 0;
        f.tipoCliente = "Particular";
        f.zona = 4;
        f.vendedor = 5;
        f.pais = 0;
        f.observs.ligacao = {"Lurdes Passos", QDate(2025, 2, 8), false, "Hospital", "Cemitério de Darque", "2025-002"};
        f.observs.observacoes = "Contactar de manhã.\nSegunda linha | com barra";
        f.identificacao = "14993989 0 ZZ5";
        return f;
    }
};

} // namespace

TEST_F(RegistoCliente, writesTheStoredFormsTheSuiteShares)
{
    const FichaCliente f = completa();
    gravar(f);
    const QString c = f.codigo;
    // Every one of these text columns gets one trailing blank when stored.
    for (const char *campo : {"Morada", "Localidade", "Contacto", "Telefone", "Fax", "Telemóvel", "Email", "Internet",
                              "NConta", "Identificação"})
        EXPECT_TRUE(guardado(c, campo).toString().endsWith(QLatin1Char(' '))) << campo;
    EXPECT_EQ(guardado(c, "Morada").toString(), "Rua Direita, 12 ");
    EXPECT_EQ(guardado(c, "Fax").toString(), "253 000 112 ");
    EXPECT_EQ(guardado(c, "Nome").toString(), "Joana d'Almeida"); // as typed
    EXPECT_EQ(guardado(c, "NIF").toString(), "123456789");
    // Lists stored as position + 1: price 2 → 3, conditions 16 → 17, payment 0 → 1, currency 0 →
    // 1. The country position goes to mercado as it is, and Crédito and CPostal are also kept as
    // they are.
    EXPECT_EQ(guardado(c, "TipoPreço").toInt(), 3);   // position + 1
    EXPECT_EQ(guardado(c, "Condições").toInt(), 17);
    EXPECT_EQ(guardado(c, "Pagamento").toInt(), 1);
    EXPECT_EQ(guardado(c, "Moeda").toInt(), 1);
    EXPECT_EQ(guardado(c, "mercado").toInt(), 0);     // the position itself
    EXPECT_EQ(guardado(c, "Crédito").toInt(), 2);
    EXPECT_EQ(guardado(c, "CPostal").toInt(), 3);
    // "0,5" and "12.5" both read as numbers. "1500,50" keeps its 50 cents.
    EXPECT_DOUBLE_EQ(guardado(c, "DescGeral").toDouble(), 0.5);  // "0,5" is a half
    EXPECT_DOUBLE_EQ(guardado(c, "TotDébito").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(guardado(c, "LimCrédito").toDouble(), 1500.5); // keeps its cents
    // The link's five pieces are joined by bars, with the date as dd-MM-yyyy, then the notes as
    // the sixth piece with their own bar and line break.
    EXPECT_EQ(guardado(c, "Observs").toString(),
              "Lurdes Passos|08-02-2025|Hospital|Cemitério de Darque|2025-002|Contactar de manhã.\nSegunda linha | com barra");
}

TEST_F(RegistoCliente, roundTripsAndRepeatedSavesNeverLengthenAText)
{
    FichaCliente f = completa();
    gravar(f);
    FichaCliente lida = ler(f.codigo);
    FichaCliente esperada = f;
    // Amounts come back with two decimals, a decimal comma and a thousands dot.
    esperada.descGeral = "0,50";
    esperada.totDebito = "12,50";
    esperada.limCredito = "1.500,50"; // the program's one money form
    EXPECT_EQ(lida, esperada);

    // Saving what was read, twice over, still stores a single trailing blank. The read trims, so
    // blanks never build up.
    gravar(lida);
    gravar(ler(f.codigo));
    EXPECT_EQ(ler(f.codigo), esperada);
    EXPECT_EQ(guardado(f.codigo, "Morada").toString(), "Rua Direita, 12 ");
}

TEST_F(RegistoCliente, anEmptyTaxNumberAndALimitNotAboveZero_keepWhatIsStored)
{
    FichaCliente f = completa();
    gravar(f);
    // An empty NIF, and any limit of zero or below (including empty and "-5"), leave what was
    // stored. A negative discount is stored as 0.
    for (const char *limite : {"0", "", "0,00", "-5"}) {
        f.ncontrib.clear();
        f.limCredito = QString::fromUtf8(limite);
        gravar(f);
        EXPECT_EQ(guardado(f.codigo, "NIF").toString(), "123456789") << limite;
        EXPECT_DOUBLE_EQ(guardado(f.codigo, "LimCrédito").toDouble(), 1500.5) << limite;
    }
    f.descGeral = "-1";
    gravar(f);
    EXPECT_DOUBLE_EQ(guardado(f.codigo, "DescGeral").toDouble(), 0.0);
}

TEST_F(RegistoCliente, nullAndOutOfRangeFields_showDefinedValues)
{
    // Rows other programs of the suite may write.
    bd->exec("INSERT INTO Clientes (Código, Nome, CPostal, TipoPreço, DescGeral, Condições, Pagamento, TotDébito, Crédito, "
             "LimCrédito, Banco, NIF, Moeda, TipoCliente, Zona, Vendedor, mercado, Observs, Identificação, Morada) "
             "VALUES ('N', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
             "NULL, NULL, NULL)");
    // Stored values outside each list: price 7, conditions 18, payment 0, currency 11 and mercado
    // 22 read as -1. Crédito 9 reads as 0 instead.
    bd->exec("INSERT INTO Clientes (Código, Nome, TipoPreço, Condições, Pagamento, Crédito, Moeda, mercado) "
             "VALUES ('F', 'Fora', 7, 18, 0, 9, 11, 22)");
    FichaCliente vazia;
    vazia.codigo = "N";
    vazia.observs.ligacao.data = Hoje;
    EXPECT_EQ(ler("N"), vazia);

    const FichaCliente fora = ler("F");
    EXPECT_EQ(fora.tipoPreco, -1);
    EXPECT_EQ(fora.condicoes, -1);
    EXPECT_EQ(fora.pagamento, -1);
    EXPECT_EQ(fora.credito, 0);
    EXPECT_EQ(fora.moeda, -1);
    EXPECT_EQ(fora.pais, -1);
}

TEST_F(RegistoCliente, amountsThatAreNoNumberAndBarsInTheLink_areRefusedBeforeWriting)
{
    FichaCliente f = completa();
    // recusa is empty when every field can be written, and otherwise names the refused field.
    EXPECT_TRUE(f.recusa().isEmpty());
    f.totDebito = "1,2,3";
    EXPECT_TRUE(f.recusa().contains("Total Débito"));
    f = completa();
    f.limCredito = "abc";
    EXPECT_TRUE(f.recusa().contains("Limite de Crédito"));
    f = completa();
    // A bar inside a link piece would shift the pieces, so it is refused. Bars in the notes, the
    // last piece, are allowed.
    f.observs.ligacao.cemiterio = "Darque|Areosa";
    EXPECT_TRUE(f.recusa().contains("Fune_Cemitério"));
    f = completa();
    f.observs.observacoes = "notas | com barras | à vontade";
    EXPECT_TRUE(f.recusa().isEmpty());
}

TEST(UltimoCliente, skipsTheWorkingRowTemp)
{
    PastaPrograma pasta;
    auto bd = Database::open(pasta.ficheiro(FicheiroBD::Comum));
    // An empty table gives an empty code.
    EXPECT_EQ(UltimoCodigoCliente(*bd), "");
    // "Temp" is skipped as the last code but is still counted in TotalClientes.
    bd->exec("INSERT INTO Clientes (Código, Nome) VALUES ('0001', 'A'), ('0002', 'B'), ('Temp', 'T')");
    EXPECT_EQ(UltimoCodigoCliente(*bd), "0002");
    EXPECT_EQ(TotalClientes(*bd), 3);
    bd->exec("INSERT INTO Clientes (Código, Nome) VALUES ('Zé', 'Z')");
    // "Zé" comes after "0002" in the order used for the last code.
    EXPECT_EQ(UltimoCodigoCliente(*bd), "Zé");
}

// ObservsFuneral as stored -> the boxes -> as written again.
struct CasoObservs {
    const char *guardado; // nullptr: Null
    LigacaoFuneral ligacao;
    const char *observacoes;
    // The text texto() must write back.
    const char *reescrito;
};

class ObservsFuneralTest : public ::testing::TestWithParam<CasoObservs> {};

TEST_P(ObservsFuneralTest, readsTheSixPiecesAndWritesThemBack)
{
    const CasoObservs c = GetParam();
    const QVariant v = c.guardado ? QVariant(QString::fromUtf8(c.guardado)) : QVariant();
    // The stored value is read with Hoje; a QVariant with no value stands for NULL.
    const ObservsFuneral o = ObservsFuneral::ler(v, Hoje);
    EXPECT_EQ(o.ligacao.nome, c.ligacao.nome);
    EXPECT_EQ(o.ligacao.data, c.ligacao.data);
    EXPECT_EQ(o.ligacao.nenhuma, c.ligacao.nenhuma);
    EXPECT_EQ(o.ligacao.local, c.ligacao.local);
    EXPECT_EQ(o.ligacao.cemiterio, c.ligacao.cemiterio);
    EXPECT_EQ(o.ligacao.codigo, c.ligacao.codigo);
    EXPECT_EQ(o.observacoes, QString::fromUtf8(c.observacoes));
    EXPECT_EQ(o.texto(), QString::fromUtf8(c.reescrito));
}

// NULL and the empty text both read as an empty link dated Hoje and write back as
// "|10-06-2025||||". An empty piece 2 reads as Hoje unticked. A piece 2 that is not a date reads
// as Hoje ticked and writes back as two blanks.
INSTANTIATE_TEST_SUITE_P(
    Casos, ObservsFuneralTest,
    ::testing::Values(
        CasoObservs{"Lurdes|08-02-2025|Hospital|Cemitério|2025-002|Notas", {"Lurdes", QDate(2025, 2, 8), false, "Hospital", "Cemitério", "2025-002"},
                    "Notas", "Lurdes|08-02-2025|Hospital|Cemitério|2025-002|Notas"},
        // No date: two blanks, ticked, the working date in the box.
        CasoObservs{"Maria|  |Domicílio|Darque|7|", {"Maria", Hoje, true, "Domicílio", "Darque", "7"}, "",
                    "Maria|  |Domicílio|Darque|7|"},
        // A client without a funeral link.
        CasoObservs{"|05-03-2024||||", {"", QDate(2024, 3, 5), false, "", "", ""}, "", "|05-03-2024||||"},
        // Notes of another program of the suite: all notes, an empty link.
        CasoObservs{"Paga ao mês", {"", Hoje, false, "", "", ""}, "Paga ao mês", "|10-06-2025||||Paga ao mês"},
        // Piece 6 keeps its bars and lines.
        CasoObservs{"N|01-02-2025|L|C|P|linha 1\nlinha | 2", {"N", QDate(2025, 2, 1), false, "L", "C", "P"}, "linha 1\nlinha | 2",
                    "N|01-02-2025|L|C|P|linha 1\nlinha | 2"},
        // Fewer pieces: the missing ones are empty; a piece 2 that is no date is no date.
        CasoObservs{"Nome|ontem", {"Nome", Hoje, true, "", "", ""}, "", "Nome|  ||||"},
        CasoObservs{"Nome||Local", {"Nome", Hoje, false, "Local", "", ""}, "", "Nome|10-06-2025|Local|||"},
        CasoObservs{nullptr, {"", Hoje, false, "", "", ""}, "", "|10-06-2025||||"},
        CasoObservs{"", {"", Hoje, false, "", "", ""}, "", "|10-06-2025||||"}));

struct CasoDadosFuneral {
    const char *texto;
    LigacaoFuneral ligacao;
};

class DadosFuneralTest : public ::testing::TestWithParam<CasoDadosFuneral> {};

TEST_P(DadosFuneralTest, pastesTheFivePieces)
{
    const CasoDadosFuneral c = GetParam();
    // The five pieces pasted from the process window, read with Hoje for a missing date.
    EXPECT_EQ(lerDadosFuneral(QString::fromUtf8(c.texto), Hoje), c.ligacao);
}

// The name keeps its trailing blank. A time after the date is dropped, and a text with no bars
// becomes the whole name.
INSTANTIATE_TEST_SUITE_P(
    Casos, DadosFuneralTest,
    ::testing::Values(
        CasoDadosFuneral{"Álvaro Brito|15-03-2025|Lar de idosos|Cemitério de Portela|2025-004",
                         {"Álvaro Brito", QDate(2025, 3, 15), false, "Lar de idosos", "Cemitério de Portela", "2025-004"}},
        // The process window adds the time of day when there is one.
        CasoDadosFuneral{"Rosa |15-03-2025 14:30:00|Hospital||12", {"Rosa ", QDate(2025, 3, 15), false, "Hospital", "", "12"}},
        // The unknown date of death.
        CasoDadosFuneral{"Rosa|01-01-1800|||12", {"Rosa", Hoje, true, "", "", "12"}},
        CasoDadosFuneral{"", {"", Hoje, false, "", "", ""}},
        CasoDadosFuneral{"um texto qualquer", {"um texto qualquer", Hoje, false, "", "", ""}}));

TEST(DadosFuneral, whatTheProcessWindowCopies_pastesBackTheSame)
{
    const LigacaoFuneral l{"Joana d'Almeida", QDate(2025, 9, 8), false, "Hospital de São Brás", "Cemitério", "2025-012"};
    // Five pieces joined by bars, the date as dd-MM-yyyy, with no notes piece.
    EXPECT_EQ(textoDadosFuneral(l), "Joana d'Almeida|08-09-2025|Hospital de São Brás|Cemitério|2025-012");
    EXPECT_EQ(lerDadosFuneral(textoDadosFuneral(l), Hoje), l);
}

// ---- the stored client between two workstations ---------------------------------------------

namespace {

// Two workstations on one program folder: each its own connection to the shared database.
struct DoisPostos : RegistoCliente {
    // The second workstation's own connection to the same database file.
    std::unique_ptr<Database> outro;
    DoisPostos()
    {
        outro = Database::open(pasta.ficheiro(FicheiroBD::Comum));
        FichaCliente f = completa();
        f.codigo = "0005";
        // Each test starts with client "0005" already stored through the first connection.
        gravar(f);
    }
    // The whole stored row, every column, to see that nothing changed.
    QVariantList linha(const QString &codigo)
    {
        // Every column of the code's row, in the query's order. No row gives an empty list.
        const LinhasLidas l = LinhasLidas::ler(*bd, ConsultaClientes::DoCodigo, {codigo});
        return l.vazias() ? QVariantList() : l.linhas().first();
    }
};

} // namespace

TEST_F(DoisPostos, aSaveFromAStaleScreenIsRefused_nothingWritten_andSucceedsAfterARefresh)
{
    // Both screens read the same stored row.
    const ClienteGuardado mostradoA = LerCliente(*bd, "0005", Hoje);
    ClienteGuardado mostradoB = LerCliente(*outro, "0005", Hoje);
    FichaCliente b = mostradoB.ficha;
    b.telemovel = "939 000 000";
    // B saves first, from its fresh copy. The third argument takes the postal prompt text
    // (TextoPromptPostal elsewhere), and it is empty here.
    GravaCliente(*outro, b, {}, mostradoB, Hoje);
    const QVariantList depoisB = linha("0005");

    FichaCliente a = mostradoA.ficha;
    a.nome = "Nome mudado em A";
    try {
        // A's copy no longer matches the stored row, so the save throws instead of overwriting B's
        // phone.
        GravaCliente(*bd, a, {}, mostradoA, Hoje);
        ADD_FAILURE() << "the stale save was written";
    } catch (const DbError &e) {
        EXPECT_EQ(e.numero(), ErroBD::AlteradoPorOutro);
    }
    EXPECT_EQ(linha("0005"), depoisB);

    // Shown again, A's change goes in beside B's.
    const ClienteGuardado refrescado = LerCliente(*bd, "0005", Hoje);
    a = refrescado.ficha;
    a.nome = "Nome mudado em A";
    // Built from a fresh read, A's name change goes in and B's phone stays.
    const ClienteGuardado gravado = GravaCliente(*bd, a, {}, refrescado, Hoje);
    EXPECT_EQ(gravado.ficha.nome, "Nome mudado em A");
    EXPECT_EQ(gravado.ficha.telemovel, "939 000 000");
    // What the save gives back is the stored row: the next save from it is not stale.
    a.email = "a@exemplo.pt";
    // The returned record is the stored row, so it serves as the next shown copy.
    EXPECT_NO_THROW(GravaCliente(*bd, a, {}, gravado, Hoje));
}

TEST_F(DoisPostos, aClientDeletedElsewhereIsNotRecreatedByAStaleSave_norDeletedTwice)
{
    const ClienteGuardado mostrado = LerCliente(*bd, "0005", Hoje);
    // B deletes from its own fresh read.
    ASSERT_TRUE(EliminaCliente(*outro, "0005", LerCliente(*outro, "0005", Hoje)));
    try {
        GravaCliente(*bd, mostrado.ficha, {}, mostrado, Hoje);
        ADD_FAILURE() << "the deleted client was written again";
    } catch (const DbError &e) {
        EXPECT_EQ(e.numero(), ErroBD::RegistoEliminado);
    }
    EXPECT_TRUE(linha("0005").isEmpty());
    // Deleting from the stale copy finds nothing to delete and returns false.
    EXPECT_FALSE(EliminaCliente(*bd, "0005", mostrado));
    // Asked and answered: saved from a fresh read, it is there again.
    GravaCliente(*bd, mostrado.ficha, {}, LerCliente(*bd, "0005", Hoje), Hoje);
    EXPECT_FALSE(linha("0005").isEmpty());
}

TEST_F(DoisPostos, aClientAddedElsewhereAfterTheCodeWasFoundFree_isNotOverwritten)
{
    // The code is free when A reads it.
    const ClienteGuardado livre = LerCliente(*bd, "0099", Hoje);
    ASSERT_FALSE(livre.existe());
    FichaCliente b = completa();
    b.codigo = "0099";
    GravaCliente(*outro, b, {}, LerCliente(*outro, "0099", Hoje), Hoje);
    FichaCliente a = completa();
    a.codigo = "0099";
    a.nome = "Outro cliente";
    // The code is taken by now, so A's save throws and B's client stays.
    EXPECT_THROW(GravaCliente(*bd, a, {}, livre, Hoje), DbError);
    EXPECT_EQ(guardado("0099", "Nome").toString(), b.nome);
}

TEST_F(DoisPostos, fieldsLeftAsShownKeepTheirStoredValues_NullsLinksAndForeignForms)
{
    // Written by another program of the suite: Nulls, a link to a list entry this workstation
    // does not have, a text without the trailing blank, an amount with more decimals.
    bd->exec("UPDATE Clientes SET Morada = NULL, Banco = 987, Zona = NULL, Telefone = '253 1', "
             "TotDébito = 10.005, Observs = NULL, NConta = NULL WHERE Código = '0005'");
    const QVariantList antes = linha("0005");
    const ClienteGuardado mostrado = LerCliente(*bd, "0005", Hoje);
    // Saving an unchanged screen leaves every column exactly as stored, with no padding, rounding
    // or filled-in NULLs.
    GravaCliente(*bd, mostrado.ficha, {}, mostrado, Hoje);
    EXPECT_EQ(linha("0005"), antes);

    FichaCliente f = mostrado.ficha;
    f.telemovel = "960 000 000";
    // Changing one field rewrites only its column, which gets the usual trailing blank.
    GravaCliente(*bd, f, {}, mostrado, Hoje);
    QVariantList esperado = antes;
    const LinhasLidas l = LinhasLidas::ler(*bd, ConsultaClientes::DoCodigo, {"0005"});
    esperado[l.colunas().indexOf("Telemóvel")] = "960 000 000 ";
    EXPECT_EQ(linha("0005"), esperado);
}

TEST_F(DoisPostos, codesAreTrimmed_andThePostalPromptIsNeverStored)
{
    // The count of postal rows in Tabelas (Tipo 14) before the save.
    const int postais = bd->scalar("SELECT COUNT(*) FROM Tabelas WHERE Tipo = 14").toInt();
    FichaCliente f = completa();
    f.codigo = " 0005 ";
    f.cpostal = 0;
    f.nome = "Mesmo cliente";
    // The code with blanks still finds client "0005".
    const ClienteGuardado visto = LerCliente(*bd, f.codigo, Hoje);
    ASSERT_TRUE(visto.existe());
    // Postal position 0 together with the prompt text adds no postal entry to Tabelas and no row
    // named "CPostal".
    const ClienteGuardado g = GravaCliente(*bd, f, TextoPromptPostal, visto, Hoje);
    EXPECT_EQ(g.ficha.codigo, "0005");
    // The padded code updates "0005" and adds no second row.
    EXPECT_EQ(bd->scalar("SELECT COUNT(*) FROM Clientes WHERE Código LIKE '0005*'").toInt(), 1);
    EXPECT_EQ(guardado("0005", "Nome").toString(), "Mesmo cliente");
    EXPECT_EQ(bd->scalar("SELECT COUNT(*) FROM Tabelas WHERE Tipo = 14").toInt(), postais);
    EXPECT_EQ(bd->scalar("SELECT COUNT(*) FROM Tabelas WHERE Designação = 'CPostal'").toInt(), 0);
}
