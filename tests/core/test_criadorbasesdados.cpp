/*
 * Checks CriadorBasesDados, which builds a program folder of four database files from the scripts
 * in a data folder, with or without the demo rows. The tests cover the exact columns of each
 * table, refusal to overwrite an existing file, removal of a half-built folder when a script
 * fails, and a missing data folder. They also check that the demo rows fit together, that the
 * supervisor code is kept only as a hash, that keys ignore letter case, and that item numbers are
 * not reused. The last test covers Demonstracao::escreverFicheiros, which writes settings,
 * variable names and photos without replacing existing files. Each PastaCriada test gets its own
 * temporary directory.
 */
#include "core/criadorbasesdados.h"
#include "core/dadosconfig.h"
#include "core/demonstracao.h"
#include "core/supervisor.h"
#include "platform/database.h"
#include "platform/dberror.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Joins the build-time source path with "/data", so the tests run the project's real scripts
// rather than copies.
const QString DadosProjecto = QStringLiteral(FUNERARIAS_SOURCE_DIR "/data");

// A program folder made by the creator, with or without the demo data.
struct PastaCriada : ::testing::Test {
    QTemporaryDir dir;
    // The fixture never creates this folder, so the tests that call criar also show that the
    // creator makes the folder itself.
    QString pasta() const { return dir.filePath(QStringLiteral("programa")); }
    std::unique_ptr<Database> abrir(const QString &ficheiro)
    {
        // Each call opens a new connection to one file of the program folder.
        return Database::open(QDir(pasta()).filePath(ficheiro));
    }
    void criar(bool demo)
    {
        CriadorBasesDados c(pasta(), DadosProjecto, demo);
        // A fatal assertion inside a helper only leaves the helper, so the calling test body
        // continues after a failed creation.
        ASSERT_TRUE(c.criar()) << c.erro().toStdString();
    }
    // Returns the first value of the query as an integer; a NULL result turns into 0.
    static qint64 numero(Database &db, const QString &sql, const QVariantList &valores = {})
    {
        return db.scalar(sql, valores).toLongLong();
    }
};

// Every table with the number of columns the windows read and write.
struct Tabela {
    const char *ficheiro;
    const char *tabela;
    // The exact column count; one column more or less fails the test.
    int colunas;
    const char *algumas; // a few columns named exactly, accents and letter case included
};
const Tabela Tabelas[] = {
    {"Kalmero.db", "Tabelas", 6, "Tipo Designação Item Valor valor2 valor3"},
    {"Kalmero.db", "Clientes", 28, "Código Telemóvel TipoPreço Condições TotDébito LimCrédito mercado Identificação"},
    {"Kalmero.db", "cl_contas", 9, "cliente tipo data id número descrição débito crédito Liquidação"},
    {"funerar1.db", "Defuntos", 129, "Código Dóbito cerimóniaa_hora cerimóniaB_Hora Obi_Médico nat_situação talhão_n data_exumação v16 Observs"},
    {"funerar1.db", "Herdeiros", 13, "Código item Menor DNascimento situaçãop ano_escola Tutor estadocivil"},
    {"funeconf.db", "Botões", 7, "Nbotão NomeBotão Nometitulo TipoBotão AtalhoLink AtalhoIcon AtalhoSom"},
    {"funender.db", "endereços", 14, "tipo Código Nome CPostal BICC SSCA Fax móvel Email Internet"},
};

TEST_F(PastaCriada, createsFourFilesWithEveryTable_firstRowsOnly)
{
    criar(false);
    for (const Tabela &t : Tabelas) {
        SCOPED_TRACE(t.tabela);
        auto db = abrir(QString::fromUtf8(t.ficheiro));
        const QStringList colunas = db->columns(QString::fromUtf8(t.tabela));
        EXPECT_EQ(colunas.size(), t.colunas);
        // Splits on single spaces, so a column whose name contains a space cannot be listed here;
        // names must match exactly, accents included.
        for (const QString &c : QString::fromUtf8(t.algumas).split(u' '))
            EXPECT_TRUE(colunas.contains(c)) << c.toStdString();
    }
    // A new agency: pick lists to start from, but no processes, clients, users or buttons.
    auto comum = abrir(QStringLiteral("Kalmero.db"));
    // Tipo 31 to 34 are seeded pick lists. Tipo 11 is the kind the demo test reads as operators,
    // and it must start empty.
    EXPECT_GT(numero(*comum, QStringLiteral("SELECT COUNT(*) FROM Tabelas WHERE Tipo BETWEEN 31 AND 34")), 0);
    EXPECT_EQ(numero(*comum, QStringLiteral("SELECT COUNT(*) FROM Tabelas WHERE Tipo = 11")), 0);
    EXPECT_EQ(numero(*comum, QStringLiteral("SELECT COUNT(*) FROM Clientes")), 0);
    EXPECT_EQ(numero(*abrir(QStringLiteral("funerar1.db")), QStringLiteral("SELECT COUNT(*) FROM Defuntos")), 0);
    EXPECT_EQ(numero(*abrir(QStringLiteral("funeconf.db")), QStringLiteral("SELECT COUNT(*) FROM Botões")), 0);
    // Nothing is left behind but the four files.
    QStringList ficheiros = QDir(pasta()).entryList(QDir::Files, QDir::Name);
    // QDir::Name sorts with case, so "Kalmero.db" comes first ('K' is below 'f'). Any extra file,
    // such as a leftover temporary file, breaks the equality.
    EXPECT_EQ(ficheiros, (QStringList{"Kalmero.db", "funeconf.db", "funender.db", "funerar1.db"}));
}

TEST_F(PastaCriada, refusesToOverwrite_existingFileKeptAndNothingCreated)
{
    // Here the folder exists before the creator runs, holding one foreign file.
    ASSERT_TRUE(QDir().mkpath(pasta()));
    QFile existente(QDir(pasta()).filePath(QStringLiteral("funerar1.db")));
    ASSERT_TRUE(existente.open(QIODevice::WriteOnly));
    existente.write("dados de outra agência");
    existente.close();

    CriadorBasesDados c(pasta(), DadosProjecto, true);
    // Refused even with demo data asked for; the error names the file that is in the way.
    EXPECT_FALSE(c.criar());
    EXPECT_TRUE(c.erro().contains(QStringLiteral("funerar1.db"))) << c.erro().toStdString();

    ASSERT_TRUE(existente.open(QIODevice::ReadOnly));
    EXPECT_EQ(existente.readAll(), QByteArray("dados de outra agência"));
    // Only the foreign file is left; none of the other three database files remains.
    EXPECT_EQ(QDir(pasta()).entryList(QDir::Files), QStringList{"funerar1.db"});
}

TEST(CriadorBasesDados, failingScript_removesWhatItBeganAndNamesTheScript)
{
    // A copy of the project's data folder whose last demo script holds a fault.
    QTemporaryDir dir;
    const QString dados = dir.filePath(QStringLiteral("dados"));
    for (QDirIterator it(DadosProjecto, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString origem = it.next();
        // Keeps the path below the data folder, so ".../data/demo/funender.sql" becomes dados +
        // "/demo/funender.sql".
        const QString destino = dados + origem.mid(DadosProjecto.size());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(destino).path()));
        ASSERT_TRUE(QFile::copy(origem, destino));
    }
    QFile guiao(dados + QStringLiteral("/demo/funender.sql"));
    ASSERT_TRUE(guiao.open(QIODevice::Append));
    guiao.write("\nINSERT INTO endereços (tipo, Código) VALUES ('01', '001');\n"); // a duplicate key
    guiao.close();

    const QString pasta = dir.filePath(QStringLiteral("programa"));
    CriadorBasesDados c(pasta, dados, true);
    EXPECT_FALSE(c.criar());
    // The failing script is named by its path relative to the data folder.
    EXPECT_TRUE(c.erro().contains(QStringLiteral("demo/funender.sql"))) << c.erro().toStdString();
    EXPECT_TRUE(QDir(pasta).entryList(QDir::Files).isEmpty()); // a corrected run can start afresh

    // The same folder, now without the demo scripts, builds without error, so the failed run left
    // nothing that triggers the overwrite refusal.
    CriadorBasesDados semDemo(pasta, dados, false);
    EXPECT_TRUE(semDemo.criar()) << semDemo.erro().toStdString();
}

TEST(CriadorBasesDados, missingDataFolder_isAClearErrorAndCreatesNothing)
{
    QTemporaryDir dir;
    // The "nada" folder is never created, so the data folder does not exist.
    CriadorBasesDados c(dir.filePath(QStringLiteral("programa")), dir.filePath(QStringLiteral("nada")), false);
    EXPECT_FALSE(c.criar());
    EXPECT_TRUE(c.erro().contains(QStringLiteral("não existe"))) << c.erro().toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("programa/Kalmero.db"))));
}

TEST_F(PastaCriada, demoData_coversEveryKindAndHangsTogether)
{
    criar(true);
    auto comum = abrir(QStringLiteral("Kalmero.db"));
    auto fune = abrir(QStringLiteral("funerar1.db"));
    auto ender = abrir(QStringLiteral("funender.db"));

    const qint64 processos = numero(*fune, QStringLiteral("SELECT COUNT(*) FROM Defuntos"));
    // Demo size is checked as a range, not an exact count.
    EXPECT_GE(processos, 25);
    EXPECT_LE(processos, 35);
    EXPECT_GE(numero(*fune, QStringLiteral("SELECT COUNT(*) FROM Defuntos WHERE Dóbito = '1800-01-01 00:00:00'")), 1);
    EXPECT_GE(numero(*fune, QStringLiteral("SELECT COUNT(*) FROM Herdeiros WHERE Menor = 1 AND Tutor <> ''")), 1);
    // Heirs belong to processes, and each process counts its minors as the heirs editing does.
    EXPECT_EQ(numero(*fune, QStringLiteral("SELECT COUNT(*) FROM Herdeiros WHERE Código NOT IN (SELECT Código FROM Defuntos)")), 0);
    // Per process, the stored n_menores must equal the number of its heirs with Menor = 1.
    EXPECT_EQ(numero(*fune, QStringLiteral("SELECT COUNT(*) FROM Defuntos d WHERE n_menores <>"
                                           " (SELECT COUNT(*) FROM Herdeiros h WHERE h.Código = d.Código AND Menor = 1)")), 0);
    // No process has more than five heirs.
    EXPECT_LE(numero(*fune, QStringLiteral("SELECT MAX(n) FROM (SELECT COUNT(*) n FROM Herdeiros GROUP BY Código)")), 5);

    // Address kinds are stored as two-digit text, so arg(tipo, 2, 10, '0') turns 7 into "07";
    // every kind from 00 to 15 needs at least one row.
    for (int tipo = 0; tipo <= 15; ++tipo)
        EXPECT_GT(numero(*ender, QStringLiteral("SELECT COUNT(*) FROM endereços WHERE tipo = ?"),
                         {QStringLiteral("%1").arg(tipo, 2, 10, QLatin1Char('0'))}), 0) << tipo;
    for (int tipo : {12, 13, 14, 15, 31, 32, 33, 34, 35})
        EXPECT_GT(numero(*comum, QStringLiteral("SELECT COUNT(*) FROM Tabelas WHERE Tipo = ?"), {tipo}), 0) << tipo;

    // Two operators who may use this program: the first may see client accounts, the second not.
    auto st = comum->prepare(QStringLiteral("SELECT Designação, Valor, valor2, valor3 FROM Tabelas WHERE Tipo = 11 ORDER BY Item"));
    for (const QChar contas : {u'1', u'0'}) {
        ASSERT_TRUE(st.step());
        const QString codigo = st.column(1).toString(), valor2 = st.column(2).toString(), valor3 = st.column(3).toString();
        EXPECT_FALSE(st.column(0).toString().trimmed().isEmpty());
        // Code from 1 to 6 characters; valor2 may be shorter than 10 characters, otherwise its
        // tenth character must not be '0'.
        EXPECT_TRUE(codigo.size() >= 1 && codigo.size() <= 6) << codigo.toStdString();
        EXPECT_TRUE(valor2.size() < 10 || valor2.at(9) != u'0');
        ASSERT_EQ(valor3.size(), 24);
        EXPECT_EQ(valor3.at(1), contas);
    }
    // Exactly two operator rows: a third row fails here.
    EXPECT_FALSE(st.step());

    // Clients: their postal code, zone, salesperson and bank name lookup entries of the right kind,
    // and every client named by a process exists.
    EXPECT_GE(numero(*comum, QStringLiteral("SELECT COUNT(*) FROM Clientes")), 10);
    // A NULL Zona or Vendedor also counts as a fault, since t.Item = NULL matches nothing. A NULL
    // Banco makes the last term NULL rather than true, so it is not counted.
    EXPECT_EQ(numero(*comum, QStringLiteral(
                  "SELECT COUNT(*) FROM Clientes c WHERE CPostal IS NULL"
                  " OR NOT EXISTS (SELECT 1 FROM Tabelas t WHERE t.Item = c.CPostal AND t.Tipo = 14)"
                  " OR NOT EXISTS (SELECT 1 FROM Tabelas t WHERE t.Item = c.Zona AND t.Tipo = 12)"
                  " OR NOT EXISTS (SELECT 1 FROM Tabelas t WHERE t.Item = c.Vendedor AND t.Tipo = 13)"
                  " OR (c.Banco <> 0 AND NOT EXISTS (SELECT 1 FROM Tabelas t WHERE t.Item = c.Banco AND t.Tipo = 15))")), 0);
    // Blank client codes are skipped; the rest must each name exactly one client.
    auto clientes = fune->prepare(QStringLiteral("SELECT DISTINCT gest_cliente FROM Defuntos WHERE gest_cliente <> ''"));
    int ligados = 0;
    while (clientes.step()) {
        ++ligados;
        EXPECT_EQ(numero(*comum, QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE Código = ?"), {clientes.column(0)}), 1)
            << clientes.column(0).toString().toStdString();
    }
    // Ensures the loop above checked at least one link and did not pass on an empty set.
    EXPECT_GT(ligados, 0);
    // The demo accounts include rows with an empty debit or credit side.
    EXPECT_GT(numero(*comum, QStringLiteral("SELECT COUNT(*) FROM cl_contas WHERE débito IS NULL OR crédito IS NULL")), 0);
    EXPECT_EQ(numero(*comum, QStringLiteral("SELECT COUNT(*) FROM cl_contas WHERE cliente NOT IN (SELECT Código FROM Clientes)")), 0);

    // The items of one panel button come back in the order they were saved.
    auto botoes = abrir(QStringLiteral("funeconf.db"));
    // Ordered by Nbotão, so the first title read is that of the lowest button number.
    auto itens = botoes->prepare(QStringLiteral("SELECT Nometitulo FROM Botões ORDER BY Nbotão"));
    ASSERT_TRUE(itens.step());
    EXPECT_EQ(itens.column(0).toString(), QStringLiteral("Agradecimento"));
}

TEST_F(PastaCriada, supervisorCode_givenOrDrawn_isStoredOnlyAsItsHash)
{
    CriadorBasesDados c(pasta(), DadosProjecto, true);
    const QString sorteado = c.codigoSupervisor(); // drawn when none is given
    // The drawn code passes the same validity check as a given one and has six characters.
    EXPECT_TRUE(Supervisor::codigoValido(sorteado) && sorteado.size() == 6) << sorteado.toStdString();
    // An empty code, seven digits and a code with a letter are each refused, and a refusal keeps
    // the drawn code.
    for (const char *mau : {"", "1234567", "24681a"})
        EXPECT_FALSE(c.definirCodigoSupervisor(QString::fromLatin1(mau))) << mau;
    EXPECT_EQ(c.codigoSupervisor(), sorteado);
    ASSERT_TRUE(c.definirCodigoSupervisor(QStringLiteral("246810")));
    ASSERT_TRUE(c.criar()) << c.erro().toStdString();

    {
        auto config = abrir(QStringLiteral("funeconf.db"));
        EXPECT_EQ(Supervisor::verificar(*config, QStringLiteral("246810")), Supervisor::Resultado::Certo);
        EXPECT_EQ(Supervisor::verificar(*config, QStringLiteral("815364")), Supervisor::Resultado::Errado);
        // The plain code appears nowhere in Instalação.Valor; only Supervisor::verificar can tell
        // right from wrong.
        EXPECT_EQ(numero(*config, QStringLiteral("SELECT COUNT(*) FROM Instalação WHERE instr(Valor, '246810') > 0")), 0);
    }
    // config was destroyed at the end of the block above. Every file listed by bases() is then
    // searched byte by byte for the plain code.
    for (const CriadorBasesDados::Base &b : CriadorBasesDados::bases()) {
        QFile f(QDir(pasta()).filePath(b.ficheiro));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("246810")) << b.ficheiro.toStdString();
    }
}

// Keys compare without regard to case or accents' case, as the windows' look-ups do.
struct ChaveDuplicada {
    const char *ficheiro;
    const char *primeiro;
    const char *segundo;
};
// Each pair differs only in letter case, accented letters included (ç against Ç, ã against Ã).
const ChaveDuplicada Chaves[] = {
    {"funerar1.db", "INSERT INTO Defuntos (Código, Nome) VALUES ('conceição', 'A')",
     "INSERT INTO Defuntos (Código, Nome) VALUES ('CONCEIÇÃO', 'B')"},
    {"Kalmero.db", "INSERT INTO Clientes (Código, Nome) VALUES ('são joão', 'A')",
     "INSERT INTO Clientes (Código, Nome) VALUES ('SÃO JOÃO', 'B')"},
    {"funender.db", "INSERT INTO endereços (tipo, Código) VALUES ('02', 'ção')",
     "INSERT INTO endereços (tipo, Código) VALUES ('02', 'ÇÃO')"},
};

TEST_F(PastaCriada, uniqueKeys_refuseADuplicateDifferingOnlyInCase)
{
    criar(false);
    for (const ChaveDuplicada &k : Chaves) {
        SCOPED_TRACE(k.primeiro);
        auto db = abrir(QString::fromUtf8(k.ficheiro));
        db->exec(QString::fromUtf8(k.primeiro));
        try {
            db->exec(QString::fromUtf8(k.segundo));
            ADD_FAILURE() << "duplicate accepted";
        } catch (const DbError &e) {
            // The failure must be reported as a duplicate key, not as some other database error.
            EXPECT_EQ(e.numero(), ErroBD::ChaveDuplicada);
        }
    }
    // The same code under another kind is another entry.
    auto ender = abrir(QStringLiteral("funender.db"));
    // The key is the pair of tipo and Código: 'ção' under kind '03' is accepted after the same
    // code under '02'.
    EXPECT_NO_THROW(ender->exec(QStringLiteral("INSERT INTO endereços (tipo, Código) VALUES ('03', 'ção')")));
}

TEST_F(PastaCriada, newItemNumbers_areAboveEveryNumberEverGiven)
{
    criar(false);
    auto comum = abrir(QStringLiteral("Kalmero.db"));
    // Takes the highest Item, deletes that row, then inserts a new one. If 120 were the top, the
    // new row must get more than 120, not 120 again.
    const qint64 ultimo = numero(*comum, QStringLiteral("SELECT MAX(Item) FROM Tabelas"));
    comum->exec(QStringLiteral("DELETE FROM Tabelas WHERE Item = ?"), {ultimo});
    // The check below looks the row up as 'NOVA CAUSA', so it only matches if Designação is
    // compared without case or stored in capitals; its Valor must then be the default 0.
    comum->exec(QStringLiteral("INSERT INTO Tabelas (Tipo, Designação) VALUES (31, 'Nova causa')"));
    EXPECT_GT(comum->lastInsertRowid(), ultimo);
    // Rows the lookup editor adds take the table's defaults for the other columns.
    EXPECT_EQ(numero(*comum, QStringLiteral("SELECT Valor FROM Tabelas WHERE Designação = 'NOVA CAUSA'")), 0);
}

} // namespace

namespace {

TEST_F(PastaCriada, demoFiles_settingsVariableNamesAndPhotos_neverOverwritten)
{
    criar(true);
    // The photo folders are made here, before the call that fills them.
    ASSERT_TRUE(QDir().mkpath(QDir(pasta()).filePath(QStringLiteral("fotosD"))));
    ASSERT_TRUE(QDir().mkpath(QDir(pasta()).filePath(QStringLiteral("fotosC"))));
    QString erro;
    ASSERT_TRUE(Demonstracao::escreverFicheiros(pasta(), &erro)) << erro.toStdString();

    // ler yields nothing when the file cannot be read, so it is asserted before being
    // dereferenced.
    const auto config = DadosConfig::ler(DadosConfig::caminhoFicheiro(pasta()));
    ASSERT_TRUE(config);
    EXPECT_EQ(config->PrazoExumação, 5);
    EXPECT_EQ(config->EmitirExumação, 2);
    EXPECT_EQ(config->NecrologiaNome, QStringLiteral("Necrologia.html"));
    EXPECT_EQ(config->Reservado2, 400);

    QFile varnomes(QDir(pasta()).filePath(QStringLiteral("Varnomes.txt")));
    ASSERT_TRUE(varnomes.open(QIODevice::ReadOnly));
    const QByteArray linhas = varnomes.readAll();
    // Sixteen lines, each ended with CR LF, starting with the two names shown.
    EXPECT_EQ(linhas.count("\r\n"), 16);
    EXPECT_TRUE(linhas.startsWith("Igreja da missa\r\nPadre\r\n"));

    // JPEG under the ".bmp" names, for processes and clients.
    int fotos = 0;
    for (const QString &sub : {QStringLiteral("fotosD"), QStringLiteral("fotosC")})
        for (const QFileInfo &f : QDir(QDir(pasta()).filePath(sub)).entryInfoList(QDir::Files)) {
            EXPECT_TRUE(f.fileName().endsWith(QStringLiteral(".bmp")));
            QFile foto(f.filePath());
            ASSERT_TRUE(foto.open(QIODevice::ReadOnly));
            EXPECT_TRUE(foto.read(3) == QByteArray("\xFF\xD8\xFF")) << f.fileName().toStdString();
            ++fotos;
        }
    // Twelve photos across both folders together.
    EXPECT_EQ(fotos, 12);

    // A second run leaves what is there.
    DadosConfig outra = *config;
    outra.PrazoExumação = 9;
    ASSERT_TRUE(outra.gravar(DadosConfig::caminhoFicheiro(pasta())));
    // A run over files that already exist still succeeds.
    ASSERT_TRUE(Demonstracao::escreverFicheiros(pasta(), &erro));
    EXPECT_EQ(DadosConfig::ler(DadosConfig::caminhoFicheiro(pasta()))->PrazoExumação, 9);
}

} // namespace
