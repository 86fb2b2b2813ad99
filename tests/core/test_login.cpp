/*
 * Checks both layers of the login. Supervisor hashes a numeric code with PBKDF2-HMAC-SHA-256 and
 * keeps one salted row in the Instalação table of the configuration database. Login lists
 * "[Supervisor]" ahead of the type-11 rows of Tabelas and checks a code typed for the entry at a
 * given index. The supervisor entry at index 0 is checked against the configuration database
 * passed to verificar, while the other entries are compared with their own row's Valor as text.
 * LoginTeste stores the supervisor code "246810" when it is built, and each test calls carregar on
 * the common database before verificar.
 */
#include "core/login.h"
#include "core/supervisor.h"
#include "support/pastaprograma.h"

#include <QFile>
#include <stdexcept>

namespace {

// PBKDF2-HMAC-SHA-256 against published vectors (RFC 7914 section 11 and the common c=4096 one).
struct VectorPbkdf2 {
    const char *senha;
    const char *sal;
    int iteracoes;
    // tamanho is the length of the derived key in bytes, so the expected hex has twice that many
    // characters: 64 bytes give 128.
    int tamanho;
    const char *hex;
};
// The first vector asks for 64 bytes, more than one 32-byte SHA-256 output, so two output blocks
// must be joined. The second repeats the hash 4096 times for a single block.
const VectorPbkdf2 Vectores[] = {
    {"passwd", "salt", 1, 64,
     "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
     "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
    {"password", "salt", 4096, 32, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
};

TEST(Supervisor, pbkdf2MatchesPublishedVectors)
{
    for (const VectorPbkdf2 &v : Vectores) {
        // Labels any failure with the iteration count, which is enough to tell the two vectors
        // apart.
        SCOPED_TRACE(v.iteracoes);
        // QByteArray::toHex writes lower-case digits, matching the table, so the bytes are
        // compared as text.
        EXPECT_EQ(Supervisor::pbkdf2(v.senha, v.sal, v.iteracoes, v.tamanho).toHex(), QByteArray(v.hex));
    }
}

TEST(Supervisor, codesAreOneToSixDigits)
{
    // Leading zeros are allowed, so codes are handled as digit strings, not as numbers.
    for (const char *bom : {"0", "246810", "000000"})
        EXPECT_TRUE(Supervisor::codigoValido(QString::fromLatin1(bom))) << bom;
    // Empty text, seven digits, a letter, any blank and a sign are all refused.
    for (const char *mau : {"", "1234567", "12a4", " 1234", "12 34", "-1"})
        EXPECT_FALSE(Supervisor::codigoValido(QString::fromLatin1(mau))) << mau;
    // Twenty random draws are sampled. Each must be exactly six characters and pass codigoValido.
    for (int i = 0; i < 20; ++i) {
        const QString c = Supervisor::gerarCodigo();
        EXPECT_EQ(c.size(), 6);
        EXPECT_TRUE(Supervisor::codigoValido(c)) << c.toStdString();
    }
}

struct SupervisorBD : ::testing::Test {
    QTemporaryDir dir;
    // Modo::Criar makes a new, empty file, so the Instalação table does not exist until
    // gravarCodigo runs.
    std::unique_ptr<Database> bd = Database::open(dir.filePath(QStringLiteral("funeconf.db")), Database::Modo::Criar);
};

TEST_F(SupervisorBD, storedHashAcceptsOnlyTheCode_andNeverHoldsItInClear)
{
    // With nothing stored, verificar gives Indefinido rather than Errado, so a missing setup is
    // not mistaken for a wrong entry.
    EXPECT_EQ(Supervisor::verificar(*bd, QStringLiteral("246810")), Supervisor::Resultado::Indefinido); // no table yet
    Supervisor::gravarCodigo(*bd, QStringLiteral("246810"));

    EXPECT_EQ(Supervisor::verificar(*bd, QStringLiteral("246810")), Supervisor::Resultado::Certo);
    // Prefixes, an extra digit, a leading zero and empty text all fail, so the whole code text
    // must match.
    for (const char *errado : {"815364", "24681", "2468100", "", "246811", "0246810"})
        EXPECT_EQ(Supervisor::verificar(*bd, QString::fromLatin1(errado)), Supervisor::Resultado::Errado) << errado;

    const QString guardado = bd->scalar(QStringLiteral("SELECT Valor FROM Instalação WHERE Chave = 'Supervisor'")).toString();
    // The stored value begins with the scheme name and the iteration count, separated by '$'.
    EXPECT_TRUE(guardado.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(Supervisor::Iteracoes))) << guardado.toStdString();
    EXPECT_FALSE(guardado.contains(QStringLiteral("246810")));
    // The database is closed and its file is read raw. The clear code must appear nowhere in the
    // file, not just in the Valor column.
    bd->close();
    QFile f(dir.filePath(QStringLiteral("funeconf.db")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("246810"));
}

TEST_F(SupervisorBD, eachStoreDrawsAFreshSalt_andReplacesTheEarlierCode)
{
    Supervisor::gravarCodigo(*bd, QStringLiteral("111111"));
    const QString primeiro = bd->scalar(QStringLiteral("SELECT Valor FROM Instalação")).toString();
    Supervisor::gravarCodigo(*bd, QStringLiteral("111111"));
    const QString segundo = bd->scalar(QStringLiteral("SELECT Valor FROM Instalação")).toString();
    EXPECT_NE(primeiro, segundo); // the same code never gives the same row twice
    EXPECT_EQ(Supervisor::verificar(*bd, QStringLiteral("111111")), Supervisor::Resultado::Certo);

    Supervisor::gravarCodigo(*bd, QStringLiteral("222222"));
    // A new code replaces the row instead of adding one, so the old code stops verifying.
    EXPECT_EQ(bd->scalar(QStringLiteral("SELECT COUNT(*) FROM Instalação")).toInt(), 1);
    EXPECT_EQ(Supervisor::verificar(*bd, QStringLiteral("111111")), Supervisor::Resultado::Errado);
    EXPECT_EQ(Supervisor::verificar(*bd, QStringLiteral("222222")), Supervisor::Resultado::Certo);

    // Invalid codes throw before anything is written, so the earlier code still verifies
    // afterwards.
    EXPECT_THROW(Supervisor::gravarCodigo(*bd, QStringLiteral("12345a")), std::invalid_argument);
    EXPECT_THROW(Supervisor::gravarCodigo(*bd, QString()), std::invalid_argument);
    EXPECT_EQ(Supervisor::verificar(*bd, QStringLiteral("222222")), Supervisor::Resultado::Certo);
}

TEST_F(SupervisorBD, unreadableStoredRow_isUndefinedNotAWrongCode)
{
    Supervisor::gravarCodigo(*bd, QStringLiteral("246810"));
    // Each value is unreadable in its own way: empty, a clear code, a non-numeric count, an
    // oversized count and an unknown scheme. Every one must give Indefinido, not Errado.
    for (const char *valor : {"", "246810", "pbkdf2-sha256$x$00$00", "pbkdf2-sha256$999999999$00$00", "md5$1$00$00"}) {
        bd->exec(QStringLiteral("UPDATE Instalação SET Valor = ?"), {QString::fromLatin1(valor)});
        EXPECT_EQ(Supervisor::verificar(*bd, QStringLiteral("246810")), Supervisor::Resultado::Indefinido) << valor;
    }
}

// The login's list and check over a program folder's own databases.
struct LoginTeste : ::testing::Test {
    PastaPrograma pasta;
    std::unique_ptr<Database> comum = Database::open(pasta.ficheiro(QStringLiteral("Kalmero.db")));
    std::unique_ptr<Database> config = Database::open(pasta.ficheiro(QStringLiteral("funeconf.db")));

    LoginTeste() { Supervisor::gravarCodigo(*config, QStringLiteral("246810")); }

    // tipo defaults to 11, the kind the login lists; other kinds test exclusion. Nulo stores NULL
    // in the column.
    void utilizador(const QString &nome, const QVariant &valor, const QVariant &valor2, const QVariant &valor3, int tipo = 11)
    {
        comum->exec(QStringLiteral("INSERT INTO Tabelas (Tipo, Designação, Valor, valor2, valor3) VALUES (?, ?, ?, ?, ?)"),
                    {tipo, nome, valor, valor2, valor3});
    }
    Login carregado()
    {
        Login l;
        l.carregar(*comum);
        return l;
    }
};

const QString Direitos = QStringLiteral("010000000000000000000000");
const QVariant Nulo; // stored as Null

TEST_F(LoginTeste, listIsSupervisorThenTheUsersInItemOrder_rowsOfOtherKindsLeftOut)
{
    utilizador(QStringLiteral("Rui Pinto"), 4321, Nulo, Nulo);
    utilizador(QStringLiteral("Cemitério de Darque"), 0, Nulo, Nulo, 35);
    utilizador(QStringLiteral("Ana Sá"), 1234, Nulo, Nulo);
    const Login l = carregado();
    EXPECT_FALSE(l.tabelaVazia());
    // The supervisor entry comes first without any row in Tabelas. Users follow in Item order, and
    // the type-35 row is dropped.
    EXPECT_EQ(l.nomes(), (QStringList{"[Supervisor]", "Rui Pinto", "Ana Sá"}));
}

TEST_F(LoginTeste, emptyLookupTable_onlyTheSupervisor)
{
    comum->exec(QStringLiteral("DELETE FROM Tabelas"));
    const Login l = carregado();
    // With Tabelas emptied, both flags are true, yet the supervisor can still log in.
    EXPECT_TRUE(l.tabelaVazia());
    EXPECT_TRUE(l.semUtilizadores());
    EXPECT_EQ(l.nomes(), QStringList{"[Supervisor]"});
    // Index -1 means nothing is chosen and gives SemEscolha without checking the code.
    EXPECT_EQ(l.verificar(-1, QString(), config.get()).resultado, Login::Resultado::SemEscolha);
    EXPECT_EQ(l.verificar(0, QStringLiteral("246810"), config.get()).resultado, Login::Resultado::Aceite);
}

// One row of the table below: the list index, the typed code, the expected result, and the name
// and rights expected back, which stay empty unless the result is Aceite.
struct CasoVerificacao {
    int indice;
    const char *codigo;
    Login::Resultado resultado;
    const char *nome;     // when accepted
    const char *direitos; // when accepted
};

TEST_F(LoginTeste, eachEntryChecksItsOwnCodeAndTakesItsOwnRights)
{
    // An earlier row of another kind with a user's name no longer lends its values.
    utilizador(QStringLiteral("Ana Sá"), 0, QStringLiteral("0000000000"), QStringLiteral("111111111111111111111111"), 35);
    utilizador(QStringLiteral("Ana Sá"), 1234, QStringLiteral("1111111111"), Direitos);          // 1
    utilizador(QStringLiteral("Rui Pinto"), 123, Nulo, Nulo);                                    // 2
    utilizador(QStringLiteral("Sem Acesso"), 5555, QStringLiteral("1111111110"), Direitos);      // 3
    utilizador(QStringLiteral("Sem Código"), Nulo, QStringLiteral("111"), Direitos);              // 4
    utilizador(QStringLiteral("Ana Sá"), 9999, QStringLiteral("1"), QStringLiteral("1"));        // 5: a namesake
    utilizador(QStringLiteral("[Supervisor]"), 7777, Nulo, QStringLiteral("000000000000000000000001")); // 6
    const Login l = carregado();
    // The supervisor plus six type-11 rows. Indices 1 to 6 follow insertion order, and the type-35
    // row is not counted.
    ASSERT_EQ(l.nomes().size(), 7);

    using R = Login::Resultado;
    // Each case checks all three fields. For example, entry 2 has Valor 123: "123" matches as text
    // and is accepted, while "0123" differs as text though equal as a number.
    const CasoVerificacao casos[] = {
        {0, "246810", R::Aceite, "[Supervisor]", "111111111111111111111111"},
        {0, "815364", R::CodigoInvalido, "", ""}, // the published master code opens nothing
        {0, "7777", R::CodigoInvalido, "", ""},   // nor does a user row named like the supervisor
        {1, "1234", R::Aceite, "Ana Sá", "010000000000000000000000"},
        {1, "9999", R::CodigoInvalido, "", ""},   // the namesake's code is not Ana's
        {5, "9999", R::Aceite, "Ana Sá", "1"},
        {2, "123", R::Aceite, "Rui Pinto", ""},   // Null valor3: no rights; short valor2: access
        {2, "0123", R::CodigoInvalido, "", ""},   // compared as text
        {2, "", R::CodigoInvalido, "", ""},
        {3, "5555", R::SemAcesso, "", ""},
        {3, "0000", R::CodigoInvalido, "", ""},   // a wrong code is told before the access flag
        {4, "", R::Aceite, "Sem Código", "010000000000000000000000"},
        {4, "0", R::CodigoInvalido, "", ""},
        {6, "7777", R::Aceite, "[Supervisor]", "000000000000000000000001"},
        {7, "", R::SemEscolha, "", ""},
    };
    for (const CasoVerificacao &c : casos) {
        SCOPED_TRACE(testing::Message() << c.indice << " '" << c.codigo << "'");
        const Login::Entrada e = l.verificar(c.indice, QString::fromUtf8(c.codigo), config.get());
        EXPECT_EQ(e.resultado, c.resultado);
        EXPECT_EQ(e.nome, QString::fromUtf8(c.nome));
        EXPECT_EQ(e.direitos, QString::fromUtf8(c.direitos));
    }
}

TEST_F(LoginTeste, supervisorWithoutConfigDatabase_isError91)
{
    const Login l = carregado();
    try {
        // A supervisor check with no configuration database throws DbError number 91 instead of
        // returning a result.
        l.verificar(0, QStringLiteral("246810"), nullptr);
        ADD_FAILURE() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.numero(), 91);
    }
    // Once Instalação is gone, the supervisor check reports SupervisorIndefinido.
    config->exec(QStringLiteral("DROP TABLE Instalação"));
    EXPECT_EQ(l.verificar(0, QStringLiteral("246810"), config.get()).resultado, Login::Resultado::SupervisorIndefinido);
}

} // namespace
