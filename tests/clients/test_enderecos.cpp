// The address book without its window: kinds, districts, the entry's stored form, the name
// search, and the two fixed-column imports on files made here.

#include "clients/enderecos.h"
#include "clients/importacoes.h"
#include "platform/cp1252.h"
#include "support/pastaprograma.h"

#include <QFile>

namespace {

// legenda names the kinds at positions 0 to 15 and gives an empty text past them. tipo turns a
// position into two digits (3 gives "03") and gives an empty text for a negative one. numero takes
// back only a two-character code within range, so both "16" and "2" give -1.
TEST(TiposEndereco, sixteenKindsAsTwoDigits)
{
    EXPECT_EQ(TiposEndereco::legenda(0), "Agente Funerário");
    EXPECT_EQ(TiposEndereco::legenda(2), "Freguesias");
    EXPECT_EQ(TiposEndereco::legenda(11), "Repartição de Finanças");
    EXPECT_EQ(TiposEndereco::legenda(15), "Outros");
    EXPECT_EQ(TiposEndereco::legenda(16), "");
    EXPECT_EQ(TiposEndereco::tipo(3), "03");
    EXPECT_EQ(TiposEndereco::tipo(-1), "");
    EXPECT_EQ(TiposEndereco::numero("14"), 14);
    EXPECT_EQ(TiposEndereco::numero("16"), -1);
    EXPECT_EQ(TiposEndereco::numero("2"), -1);
}

TEST(NomeDistritoEndereco, firstTwoCharactersOfTheCode)
{
    // The district comes from the first two characters alone: "070101" and "07" name the same one,
    // and "1901" names Angra. Shorter codes, "00", "31" and non-digit pairs name none.
    const std::pair<const char *, const char *> casos[] = {
        {"070101", "Evora"}, {"1901", "Angra do Heroismo"}, {"22", "Funchal"}, {"161101", "Viana do Castelo"},
        {"04", "Bragança"},  {"1", ""},                     {"", ""},          {"3101", ""},
        {"00", ""},          {"x1", ""}};
    // The streamed code labels which case failed.
    for (const auto &[codigo, distrito] : casos)
        EXPECT_EQ(NomeDistritoEndereco(QString::fromUtf8(codigo)), QString::fromUtf8(distrito)) << codigo;
}

// The window's boxes are read back by the columns of `endereços`: every text keeps its own column.
TEST(EntradaEndereco, readsBackFromItsColumns_eachTextInItsOwnField)
{
    // Thirteen texts that all differ, so a column read into the wrong field shows up as an
    // inequality.
    const EntradaEndereco e{"070101", "Junta", "Rua A", "Évora", "7000-001", "501", "BI", "SS",
                            "266000001", "266000002", "960000003", "a@b.pt", "www.b.pt"};
    // mapa also takes the kind (3 here). Reading its map back must give the same entry, and an
    // empty map gives an entry that vazia reports as empty.
    EXPECT_EQ(EntradaEndereco::deMapa(e.mapa(3)), e);
    EXPECT_TRUE(EntradaEndereco::deMapa({}).vazia());
}

// Each test gets a new program folder and opens its address database. Members are initialised in
// declaration order, so pasta exists before bd opens its file.
struct Livro : ::testing::Test {
    PastaPrograma pasta;
    std::unique_ptr<Database> bd = Database::open(pasta.ficheiro(FicheiroBD::Enderecos));

    // Reads the stored, untrimmed form of one entry's columns, so trailing blanks can be checked.
    QVariantList linha(const QString &tipo, const QString &codigo)
    {
        Statement st = bd->prepare(QStringLiteral("SELECT Nome, Morada, CPostal, NIF, Email, Código FROM endereços "
                                                  "WHERE tipo = ? AND Código = ?"));
        st.bindAll({tipo, codigo});
        QVariantList r;
        // Only the first matching row is read. No row gives an empty list, which the tests take to
        // mean the entry is gone.
        if (st.step())
            for (int i = 0; i < 6; ++i)
                r << st.column(i);
        return r;
    }
    // Counts the rows of every kind.
    int contar() { return bd->scalar(QStringLiteral("SELECT COUNT(*) FROM endereços")).toInt(); }
};

// The stored form: each text gets one trailing blank, CPostal is kept as typed, and an empty NIF
// is stored as a single blank. The code keeps its own apostrophe and trailing blank.
TEST_F(Livro, saveWritesStoredFormAndReadsBackTrimmed_byKindAndCode)
{
    EntradaEndereco e;
    e.codigo = QStringLiteral("C'01 ");
    e.nome = QStringLiteral("Hospital de Sant'Ana");
    e.morada = QStringLiteral("Rua 5 de Outubro");
    e.cpostal = QStringLiteral("4900-001 Viana");
    e.email = QStringLiteral("geral@santana.example");
    // Kind 7 is stored as "07", and that is how linha finds it.
    LivroEnderecos::gravar(*bd, 7, e);
    EntradaEndereco outro = e;
    outro.nome = QStringLiteral("Outra entidade");
    LivroEnderecos::gravar(*bd, 9, outro); // the same code in another kind is another entry

    EXPECT_EQ(linha("07", "C'01 "), (QVariantList{"Hospital de Sant'Ana ", "Rua 5 de Outubro ", "4900-001 Viana",
                                                  " ", "geral@santana.example ", "C'01 "}));
    // A second save with the same kind and code replaces that row. The count stays at 2, and the
    // kind 9 entry is untouched.
    e.nome = QStringLiteral("Hospital Novo");
    LivroEnderecos::gravar(*bd, 7, e);
    EXPECT_EQ(contar(), 2);
    EXPECT_EQ(linha("07", "C'01 ").value(0), "Hospital Novo ");
    EXPECT_EQ(linha("09", "C'01 ").value(0), "Outra entidade ");

    // Read back, the row equals the entry as entered, so the blanks the save added are gone.
    auto rs = Recordset::open(*bd, QStringLiteral("SELECT * FROM endereços WHERE tipo = '07'"));
    EXPECT_EQ(EntradaEndereco::deLinha(*rs), e);

    // Deleting returns false when no row has that kind and code (kind 8). A delete in kind 7
    // leaves the same code in kind 9.
    EXPECT_FALSE(LivroEnderecos::eliminar(*bd, 8, QStringLiteral("C'01 ")));
    EXPECT_TRUE(LivroEnderecos::eliminar(*bd, 7, QStringLiteral("C'01 ")));
    EXPECT_TRUE(linha("07", "C'01 ").isEmpty());
    EXPECT_FALSE(linha("09", "C'01 ").isEmpty());
}

// Two connections on one file stand for two workstations. ler gives the rows as seen, and a save
// handed that view checks the stored row still matches it.
TEST_F(Livro, twoWorkstations_aStaleSaveIsRefused_andAnEntryDeletedElsewhereIsNotRecreated)
{
    auto outro = Database::open(pasta.ficheiro(FicheiroBD::Enderecos));
    EntradaEndereco e;
    e.codigo = QStringLiteral("H1");
    e.nome = QStringLiteral("Hospital");
    // The first save passes a view of the code while it is still free.
    LivroEnderecos::gravar(*bd, 5, e, LivroEnderecos::ler(*bd, 5, e.codigo));
    // What A's screen shows after its own save.
    const LinhasLidas vistoA = LivroEnderecos::ler(*bd, 5, e.codigo);

    EntradaEndereco b = e;
    b.telefone = QStringLiteral("258 000 000");
    // B's change to the phone makes A's view out of date.
    LivroEnderecos::gravar(*outro, 5, b, LivroEnderecos::ler(*outro, 5, b.codigo));
    const auto depoisB = LivroEnderecos::ler(*bd, 5, e.codigo).linhas();

    // Gives the DbError number of a save from the given view, or 0 when the save goes through.
    const auto numero = [&](const LinhasLidas &visto) {
        try {
            EntradaEndereco a = e;
            a.nome = QStringLiteral("Hospital de A");
            LivroEnderecos::gravar(*bd, 5, a, visto);
        } catch (const DbError &x) {
            return x.numero();
        }
        return 0;
    };
    // The stale save is refused with AlteradoPorOutro, and the row stays exactly as B left it.
    EXPECT_EQ(numero(vistoA), ErroBD::AlteradoPorOutro);
    EXPECT_EQ(LivroEnderecos::ler(*bd, 5, e.codigo).linhas(), depoisB);
    // A code found free that another workstation took meanwhile is not overwritten either.
    const LinhasLidas livre = LivroEnderecos::ler(*bd, 5, QStringLiteral("H2"));
    EntradaEndereco h2 = e;
    h2.codigo = QStringLiteral("H2");
    LivroEnderecos::gravar(*outro, 5, h2);
    // The view held no row, and a row now exists, so the save throws instead of overwriting B's
    // entry.
    EXPECT_THROW(LivroEnderecos::gravar(*bd, 5, h2, livre), DbError);

    const LinhasLidas refrescado = LivroEnderecos::ler(*bd, 5, e.codigo);
    ASSERT_TRUE(LivroEnderecos::eliminar(*outro, 5, e.codigo));
    // The view was fresh, but the entry was deleted since then. The save reports RegistoEliminado
    // and does not recreate it.
    EXPECT_EQ(numero(refrescado), ErroBD::RegistoEliminado);
    EXPECT_FALSE(LivroEnderecos::existe(*bd, 5, e.codigo));
}

TEST_F(Livro, nullFieldsShowEmpty)
{
    // Written directly, this row has only three columns set. The rest are NULL, and the name has
    // six trailing blanks.
    bd->exec(QStringLiteral("INSERT INTO endereços (tipo, Código, Nome) VALUES ('02', '1', 'Areosa      ')"));
    auto rs = Recordset::open(*bd, QStringLiteral("SELECT * FROM endereços"));
    const EntradaEndereco e = EntradaEndereco::deLinha(*rs);
    // The padded name comes back trimmed, and NULL columns read as empty texts. mapa(2) writes the
    // kind as "02".
    EXPECT_EQ(e.nome, "Areosa");
    EXPECT_EQ(e.cpostal, "");
    EXPECT_EQ(e.nif, "");
    EXPECT_EQ(e.mapa(2).value("tipo"), "02");
}

TEST_F(Livro, nameSearchTakesApostrophesPercentAndUnderscoreAsLetters)
{
    // Each name tests a character that SQL treats specially: a quote, %, or _.
    const char *nomes[] = {"Igreja de Sant'Ana ", "Lar 100% Amigo ", "Lar 1000 Amigos ", "Casa_Nova ", "Casa Nova "};
    int n = 0;
    for (const char *nome : nomes)
        bd->exec(QStringLiteral("INSERT INTO endereços (tipo, Código, Nome) VALUES ('09', ?, ?)"),
                 {QString::number(++n), QString::fromUtf8(nome)});
    // In SQL, '' is one apostrophe. This kind 15 row must not turn up in a search of kind 9.
    bd->exec(QStringLiteral("INSERT INTO endereços (tipo, Código, Nome) VALUES ('15', '9', 'Sant''Ana ')"));
    auto nomesDe = [&](const QString &texto) {
        QStringList r;
        for (const auto &a : LivroEnderecos::procurarNome(*bd, 9, texto))
            r << a.nome.trimmed();
        return r;
    };
    // The apostrophe does not break the search, and only kind 9 is searched.
    EXPECT_EQ(nomesDe("Sant'Ana"), QStringList{"Igreja de Sant'Ana"});
    // "100%" does not find "Lar 1000 Amigos", so % is matched as itself and is not a wildcard.
    EXPECT_EQ(nomesDe("100%"), QStringList{"Lar 100% Amigo"});
    // _ is a letter too: "Casa Nova" is not found.
    EXPECT_EQ(nomesDe("Casa_"), QStringList{"Casa_Nova"});
    // * is the wildcard, and "lar" finds "Lar", so both Lar rows are found.
    EXPECT_EQ(nomesDe("lar*amigo"), (QStringList{"Lar 100% Amigo", "Lar 1000 Amigos"}));
}

// ---- Imports ------------------------------------------------------------------------------

QByteArray cp(const QString &t)
{
    // The bytes of a file written in Windows-1252.
    return Cp1252::codifica(t);
}

// A parish line in its columns: code 6, name 30, address 30, locality 30, postal 4 + 3 + rest.
QString freguesia(const QString &codigo, const QString &nome, const QString &local, const QString &postal)
{
    // Pads code, name and locality to 6, 30 and 30 and leaves 30 blank address columns. A 7-digit
    // postal gives 6 + 30 + 30 + 30 + 7 = 103 characters. The postal is added as given, so
    // anything after the digits follows it.
    return codigo.leftJustified(6) + nome.leftJustified(30) + QString(30, QLatin1Char(' ')) + local.leftJustified(30)
           + postal;
}

TEST(LinhaImportada, columnsOfBothLayouts)
{
    // 103 is the shortest line that holds the whole 4 + 3 postal.
    const QString l103 = freguesia("161101", "Areosa", "Areosa", "4900123");
    ASSERT_EQ(l103.size(), 103);
    Importacoes::LinhaImportada r = Importacoes::lerLinha(Importacao::Freguesias, l103);
    EXPECT_EQ(r.codigo, "161101");
    EXPECT_EQ(r.nome, QString("Areosa").leftJustified(30));
    EXPECT_EQ(r.cpostal, "4900 123 "); // nothing after the three-digit group
    // lerLinha itself reads a 102-character line and takes the group as "12". Refusing such a line
    // is importar's job.
    EXPECT_EQ(Importacoes::lerLinha(Importacao::Freguesias, l103.left(102)).cpostal, "4900 12 ");
    // Text after the seven digits follows the groups after one blank.
    EXPECT_EQ(Importacoes::lerLinha(Importacao::Freguesias, l103 + "Viana do Castelo e mais texto").cpostal,
              "4900 123 Viana do Castelo e mais texto");
    // A short line reads its missing columns as empty.
    r = Importacoes::lerLinha(Importacao::Freguesias, QStringLiteral("161102Meadela"));
    // A name cut short by the line's end is not padded.
    EXPECT_EQ(r, (Importacoes::LinhaImportada{"161102", "Meadela", "", "", ""}));

    // Councils: the name's last four columns (35-38) begin the address.
    const QString c = QStringLiteral("1609xxxx") + QStringLiteral("C.M. de Viana do Castelo").leftJustified(26)
                      + QStringLiteral("PAÇOS DO CONCELHO").leftJustified(30) + QString(30, 'L') + "4900877Viana";
    r = Importacoes::lerLinha(Importacao::Concelhos, c);
    EXPECT_EQ(r.codigo, "1609");
    EXPECT_EQ(r.nome, QStringLiteral("C.M. de Viana do Castelo  PAÇO"));
    EXPECT_EQ(r.morada.left(4), QStringLiteral("PAÇO"));
    EXPECT_EQ(r.localidade, QString(30, 'L'));
    EXPECT_EQ(r.cpostal, "4900 877 Viana");
}

// Writes the given bytes untouched under the file name Importacoes::ficheiro gives for the import,
// in the test's folder. Returns the path.
struct Importar : Livro {
    QString escrever(Importacao t, const QByteArray &conteudo)
    {
        const QString caminho = pasta.ficheiro(Importacoes::ficheiro(t));
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return caminho;
    }
};

TEST_F(Importar, parishesWithBlankLongAndAccentedLines)
{
    // Existing rows: a kind 02 row with the same code and a NIF checks that the import keeps
    // columns it does not read. A kind 02 code missing from the file must stay, and a kind 00 row
    // with a file code must stay as it is.
    bd->exec(QStringLiteral("INSERT INTO endereços (tipo, Código, Nome, NIF) VALUES ('02', '161101', 'Velho ', '500 ')"));
    bd->exec(QStringLiteral("INSERT INTO endereços (tipo, Código, Nome) VALUES ('02', '999999', 'Fica ')"));
    bd->exec(QStringLiteral("INSERT INTO endereços (tipo, Código, Nome) VALUES ('00', '161102', 'Agente ')"));
    // CRLF line ends, an empty line, a line of six blanks, a postal followed by 300 extra
    // characters, and a closing 0x1A end-of-file byte.
    const QByteArray conteudo = cp(freguesia("161101", "São Tomé de Areosa", "Areosa", "4900123Viana do Castelo")) + "\r\n"
                                + "\r\n"
                                + cp(freguesia("161102", "Meadela", "Meadela", "4900123")) + "\r\n"
                                + "      \r\n"
                                + cp(freguesia("161104", "Santa Maria Maior", "Viana", "4900" "456" + QString(300, 'x')))
                                + "\r\n\x1A";
    const QString caminho = escrever(Importacao::Freguesias, conteudo);
    std::vector<int> vistas;
    // The callback runs once per line read: 5 lines, of which 3 become entries. The trailing 0x1A
    // counts as neither.
    const auto r = Importacoes::importar(*bd, Importacao::Freguesias, caminho, [&](int n) { vistas.push_back(n); });
    ASSERT_TRUE(r.ok()) << r.erro.toStdString();
    // No UTF-8 mark and accented Windows-1252 bytes, so the file is read as Windows-1252.
    EXPECT_FALSE(r.utf8);
    EXPECT_EQ(r.entradas, 3);
    EXPECT_EQ(r.linhas, 5);
    EXPECT_EQ(vistas.size(), 5u);

    QVariantList v = linha("02", "161101");
    // The name column is stored as read, with its 30-column padding.
    EXPECT_EQ(v.value(0), QString("São Tomé de Areosa").leftJustified(30));
    EXPECT_EQ(v.value(2), "4900 123 Viana do Castelo");
    EXPECT_EQ(v.value(3), "500 "); // kept from the window's save
    EXPECT_EQ(linha("02", "161102").value(2), "4900 123 ");
    // The overflow is kept in full: 4 + 1 + 3 + 1 + 300 = 309 characters.
    EXPECT_EQ(linha("02", "161104").value(2).toString().size(), 4 + 1 + 3 + 1 + 300);
    EXPECT_EQ(linha("02", "999999").value(0), "Fica ");
    EXPECT_EQ(linha("00", "161102").value(0), "Agente ");
    const int depois = contar();

    // Twice: the same entries and the same count.
    const auto r2 = Importacoes::importar(*bd, Importacao::Freguesias, caminho);
    EXPECT_EQ(r2.entradas, 3);
    EXPECT_EQ(contar(), depois);
}

TEST_F(Importar, utf8AndOldMacLineEndsAreReadAsTheTextTheyHold)
{
    const QString l1 = freguesia("161101", "São João", "Areosa", "4900123");
    const QString l2 = freguesia("161102", "Conceição", "Meadela", "4900124");
    // The same two lines as UTF-8 with a BOM and CRLF, as UTF-8 without a BOM and with LF, and as
    // Windows-1252 with bare CR ends.
    for (const QByteArray &conteudo : {QByteArray("\xEF\xBB\xBF") + l1.toUtf8() + "\r\n" + l2.toUtf8(),
                                       l1.toUtf8() + "\n" + l2.toUtf8() + "\n",
                                       cp(l1) + "\r" + cp(l2) + "\r"}) {
        // The table is emptied on each pass, so each count reflects that file alone.
        bd->exec(QStringLiteral("DELETE FROM endereços"));
        const auto r = Importacoes::importar(*bd, Importacao::Freguesias, escrever(Importacao::Freguesias, conteudo));
        ASSERT_TRUE(r.ok()) << r.erro.toStdString();
        // Only the CR-ended Windows-1252 bytes are read as not UTF-8.
        EXPECT_EQ(r.utf8, !conteudo.endsWith('\r'));
        EXPECT_EQ(contar(), 2);
        EXPECT_EQ(linha("02", "161101").value(0), QString("São João").leftJustified(30));
        EXPECT_EQ(linha("02", "161102").value(0), QString("Conceição").leftJustified(30));
    }
}

TEST_F(Importar, aFileNotInTheLayoutIsRefusedBeforeAnythingIsWritten)
{
    const QString boa = freguesia("161101", "Areosa", "Areosa", "4900123");
    const QString concelho = QStringLiteral("1609    ") + QStringLiteral("C.M. de Viana").leftJustified(30)
                             + QString(26, ' ') + QStringLiteral("Viana").leftJustified(30) + "4900877Viana";
    // UTF-16 built by copying each QChar's two bytes in the host's memory order after an FF FE
    // mark.
    QByteArray utf16 = QByteArray("\xFF\xFE");
    for (QChar c : boa)
        utf16 += QByteArray(reinterpret_cast<const char *>(&c), 2);
    // For each file: the expected line of the refusal and a piece of its message.
    const struct {
        const char *caso;
        Importacao tipo;
        QByteArray conteudo;
        int linha;
        const char *motivo;
    } casos[] = {
        {"short line", Importacao::Freguesias, cp(boa) + "\r\n161103Perre\r\n", 2, "tem 11 caracteres"},
        {"102 characters", Importacao::Freguesias, cp(boa) + "\n" + cp(boa.left(102)), 2, "pelo menos 103"},
        {"code not digits", Importacao::Freguesias, cp(QStringLiteral("16A101") + boa.mid(6)), 1, "\"16A101\""},
        {"no code", Importacao::Freguesias, cp(QString(6, ' ') + boa.mid(6)), 1, "não tem 6 algarismos"},
        {"council file", Importacao::Freguesias, cp(concelho), 1, "concelhos"},
        {"UTF-16", Importacao::Freguesias, utf16, 1, "UTF-16"},
        {"BOM in a Windows-1252 file", Importacao::Freguesias, QByteArray("\xEF\xBB\xBF") + cp(freguesia("161101", "São João", "Areosa", "4900123")), 1, "não é UTF-8 válido"},
        {"council code not digits", Importacao::Concelhos, cp(QStringLiteral("16x9") + concelho.mid(4)), 1, "4 algarismos"},
        {"UTF-16 without a byte-order mark", Importacao::Freguesias, utf16.mid(2), 1, "UTF-16"},
        {"UTF-16 big-endian", Importacao::Freguesias, QByteArray("\xFE\xFF") + QByteArray(10, 'x'), 1, "UTF-16"},
        {"a byte Windows-1252 leaves undefined", Importacao::Freguesias,
         cp(boa) + "\r\n" + cp(boa.left(10)) + "\x81" + cp(boa.mid(11)), 2, "0x81"},
        {"council file with digits after its code", Importacao::Freguesias,
         cp(QStringLiteral("16090101") + concelho.mid(8)), 1, "começa por algarismos (é um ficheiro de concelhos?)"},
    };
    // SCOPED_TRACE names the failing case.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const auto r = Importacoes::importar(*bd, c.tipo, escrever(c.tipo, c.conteudo));
        EXPECT_EQ(r.estado, Importacoes::Resultado::Estado::Recusado);
        EXPECT_EQ(r.linhaErro, c.linha);
        EXPECT_TRUE(r.erro.contains(QString::fromUtf8(c.motivo))) << r.erro.toStdString();
        // Nothing is written on refusal, even when earlier lines were valid. This also leaves the
        // table empty for the next case.
        EXPECT_EQ(contar(), 0);
    }
}

TEST_F(Importar, aLineTheDatabaseRefusesMidwayLeavesNothingOfTheFile)
{
    // A fault injected at the third entry: the two before it must not stay.
    bd->exec(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON endereços WHEN NEW.Código = '161103' "
                            "BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
    // The file's first line would update this row. Finding "Antes " afterwards shows the whole
    // import was undone.
    bd->exec(QStringLiteral("INSERT INTO endereços (tipo, Código, Nome) VALUES ('02', '161101', 'Antes ')"));
    const QByteArray conteudo = cp(freguesia("161101", "Areosa", "Areosa", "4900123")) + "\r\n"
                                + cp(freguesia("161102", "Meadela", "Meadela", "4900124")) + "\r\n"
                                + cp(freguesia("161103", "Perre", "Perre", "4900125")) + "\r\n";
    const auto r = Importacoes::importar(*bd, Importacao::Freguesias, escrever(Importacao::Freguesias, conteudo));
    EXPECT_EQ(r.estado, Importacoes::Resultado::Estado::Falhou);
    EXPECT_EQ(r.linhaErro, 3);
    EXPECT_EQ(contar(), 1);
    EXPECT_EQ(linha("02", "161101").value(0), "Antes ");
}

TEST_F(Importar, councilsFileIntoKindThree)
{
    // The same council line twice, into kind "03".
    const QString l = QStringLiteral("1609    ") + QStringLiteral("C.M. de Viana").leftJustified(30) + QString(26, ' ')
                      + QStringLiteral("Viana").leftJustified(30) + "4900877Viana do Castelo";
    const auto r = Importacoes::importar(*bd, Importacao::Concelhos, escrever(Importacao::Concelhos, cp(l) + "\n" + cp(l)));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.entradas, 2); // the second line with the same code updates the first's entry
    EXPECT_EQ(contar(), 1);
    // The seven digits split 4 + 3, and the rest follows after a blank.
    EXPECT_EQ(linha("03", "1609").value(2), "4900 877 Viana do Castelo");
}

TEST_F(Importar, aMissingFileIsReported)
{
    // A path no file was written to is reported as SemFicheiro, not as a refusal.
    const auto semFicheiro = Importacoes::importar(*bd, Importacao::Concelhos, pasta.ficheiro("ender_cm.txt"));
    EXPECT_EQ(semFicheiro.estado, Importacoes::Resultado::Estado::SemFicheiro);
}

TEST_F(Importar, lockedDatabaseRefusesTheWholeFile)
{
    const QString caminho = escrever(Importacao::Freguesias, cp(freguesia("161101", "Areosa", "Areosa", "4900123")));
    auto outro = Database::open(pasta.ficheiro(FicheiroBD::Enderecos));
    // The other connection holds the write lock (SQLite's BEGIN IMMEDIATE) until its ROLLBACK.
    outro->exec(QStringLiteral("BEGIN IMMEDIATE"));
    const auto r = Importacoes::importar(*bd, Importacao::Freguesias, caminho);
    EXPECT_EQ(r.estado, Importacoes::Resultado::Estado::Falhou);
    // The failure carries a number ErroBD::eBloqueio takes for a lock, and no row was written.
    EXPECT_TRUE(ErroBD::eBloqueio(r.numeroErro)) << r.numeroErro;
    outro->exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(contar(), 0);
}

} // namespace
