/*
 * Drives AbreBasesDados and CicloBasesDados against a scratch program folder, checking the ten
 * handles in programa().bd (four databases, six cursors). The tests cover how renamed, missing,
 * damaged, locked or externally changed files affect the start and the cycle. tudoAberto and
 * tudoFechado read those same handles, and abrirTermina turns the ProgramaTerminado exception
 * thrown by a fatal open into a boolean. Messages are gathered by pasta.dialogos instead of being
 * shown, so tests assert on their text, title and icon. Retencao holds an exclusive lock from its
 * own thread, as another process would.
 */
#include "core/basesdados.h"
#include "core/dadosconfig.h"
#include "core/pagprinter.h"
#include "core/programa.h"
#include "support/pastaprograma.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <future>
#include <thread>

namespace {

// True only when every handle is set; one handle left unopened makes it false, so a partial open
// is caught.
bool tudoAberto()
{
    const BasesDados &b = programa().bd;
    return b.BDComum && b.BDFunerária && b.BDConfig && b.BDEndereços && b.RsTabelas && b.RsClientes &&
           b.RsDefuntos && b.RsHerdeiros && b.RsBotões && b.RsEndereços;
}

// Not the same as !tudoAberto(): every handle must be empty, so a close that leaves any single
// handle behind fails the check.
bool tudoFechado()
{
    const BasesDados &b = programa().bd;
    return !b.BDComum && !b.BDFunerária && !b.BDConfig && !b.BDEndereços && !b.RsTabelas && !b.RsClientes &&
           !b.RsDefuntos && !b.RsHerdeiros && !b.RsBotões && !b.RsEndereços;
}

// Runs the open and reports whether it ended the program.
bool abrirTermina()
{
    // A fatal open ends the program by throwing instead of returning; catching here lets the test
    // go on to inspect messages and handles.
    try {
        AbreBasesDados(1);
    } catch (const ProgramaTerminado &) {
        return true;
    }
    return false;
}

} // namespace

TEST(AbreBasesDados, opensEveryDatabaseAndCursor_andAnyOtherModeCloses)
{
    PastaPrograma pasta(true);
    // Both opening modes are checked, and each closing value is used from a fully open state
    // before reopening.
    for (quint8 abre : {1, 2}) {
        AbreBasesDados(abre);
        EXPECT_TRUE(tudoAberto());
        // A positive count shows RsDefuntos really reads rows from the folder made with true, not
        // just that the handle is set.
        EXPECT_GT(programa().bd.RsDefuntos->recordCount(), 0);
        for (quint8 fecha : {0, 3, 255}) {
            AbreBasesDados(fecha);
            EXPECT_TRUE(tudoFechado());
            AbreBasesDados(fecha); // closing twice passes silently
            AbreBasesDados(abre);
        }
        // Everything is closed before the next mode, so each open starts from nothing.
        AbreBasesDados(0);
    }
    // No open or close in the loop may have produced a message.
    EXPECT_TRUE(pasta.dialogos.mensagens().empty());
}

TEST(AbreBasesDados, missingConfigSys_isCreatedEmpty_andReadsAsZero)
{
    PastaPrograma pasta;
    // With no config.sys the open must create the file rather than fail.
    QFile::remove(pasta.ficheiro(QStringLiteral("config.sys")));
    AbreBasesDados(1);
    EXPECT_TRUE(QFile::exists(pasta.ficheiro(QStringLiteral("config.sys"))));
    EXPECT_EQ(QFile(pasta.ficheiro(QStringLiteral("config.sys"))).size(), 0); // nothing written by the open
    // An empty file reads as a record of empty texts and zero numbers.
    EXPECT_TRUE(dadosConfig().Concelho.isEmpty());
    EXPECT_EQ(dadosConfig().PrazoExumação, 0);
    EXPECT_EQ(dadosConfig().Plataforma, 0);
    EXPECT_TRUE(pasta.dialogos.mensagens().empty());
}

TEST(AbreBasesDados, aFolderCopiedFromWindows_isReadAndWrittenUnderItsOwnLetterCase)
{
    PastaPrograma pasta;
    QDir dir(pasta.dir.path());
    QFile::remove(pasta.ficheiro(QStringLiteral("config.sys")));
    // Each database gets a different mix of upper and lower case; on a case-sensitive file system
    // the open must still find them.
    const std::pair<QString, QString> nomes[] = {
        {FicheiroBD::Comum, QStringLiteral("KALMERO.DB")},     {FicheiroBD::Funeraria, QStringLiteral("Funerar1.DB")},
        {FicheiroBD::Config, QStringLiteral("FUNECONF.db")},   {FicheiroBD::Enderecos, QStringLiteral("FunEnder.Db")},
    };
    for (const auto &[nome, windows] : nomes)
        ASSERT_TRUE(dir.rename(nome, windows)) << nome.toStdString();
    // A zero-filled record with the municipality text placed where the Concelho check reads it;
    // CONFIG.SYS and PAGPRINTER.TXT are written in upper case, unlike the lower-case config.sys
    // the other tests use.
    QByteArray registo(1407, '\0');
    registo.replace(593, 5, "Braga");
    {
        QFile f(pasta.ficheiro(QStringLiteral("CONFIG.SYS")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(registo);
        QFile p(pasta.ficheiro(QStringLiteral("PAGPRINTER.TXT")));
        ASSERT_TRUE(p.open(QIODevice::WriteOnly));
        // The trailing \r\n must not appear in the name read back.
        p.write("Epson Pagelas\r\n");
    }
    // Listing taken before the open, compared at the end to show no differently-cased copy was
    // created by the saves.
    const QStringList antes = dir.entryList(QDir::Files, QDir::Name);

    AbreBasesDados(1);
    EXPECT_TRUE(tudoAberto());
    EXPECT_EQ(dadosConfig().Concelho, QStringLiteral("Braga"));
    EXPECT_EQ(PagPrinter::ler(pasta.dir.path()), QStringLiteral("Epson Pagelas"));
    EXPECT_TRUE(pasta.dialogos.mensagens().empty());

    // Saved back under the names found: no second file beside any of them.
    DadosConfig d = dadosConfig();
    d.Distrito = QStringLiteral("Braga");
    ASSERT_TRUE(d.gravar(DadosConfig::caminhoFicheiro(pasta.dir.path())));
    ASSERT_TRUE(PagPrinter::gravar(pasta.dir.path(), QStringLiteral("Canon")));
    // Closing and reopening makes the Distrito check read the file, not the record kept in memory.
    AbreBasesDados(0);
    AbreBasesDados(1);
    EXPECT_EQ(dadosConfig().Distrito, QStringLiteral("Braga"));
    AbreBasesDados(0);
    EXPECT_EQ(dir.entryList(QDir::Files, QDir::Name), antes);
}

TEST(AbreBasesDados, missingDatabase_endsWithTheGenericMessage_andClosesWhatWasOpened)
{
    PastaPrograma pasta;
    // The funerárias database goes, so the open fails partway; the test expects whatever had been
    // opened to be closed again.
    QFile::remove(pasta.ficheiro(QStringLiteral("funerar1.db")));
    EXPECT_TRUE(abrirTermina());
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
    const Mensagem &m = pasta.dialogos.mensagens()[0];
    // The path quoted is the program folder, not the file's own name.
    EXPECT_EQ(m.texto, QStringLiteral("Erro: Módulo_Geral / Abertura das Base de dados(Funerárias): 3024 Caminho: '%1'.  "
                                      "O Kalmero não pode continuar.")
                           .arg(pasta.dir.path()));
    EXPECT_EQ(m.titulo, "Problemas graves na abertura da Base de Dados");
    EXPECT_EQ(m.icone, Icone::Critico);
    EXPECT_TRUE(tudoFechado());
}

TEST(AbreBasesDados, damagedDatabase_startsTheRepairTool_orSaysItIsMissing)
{
    for (bool comFerramenta : {true, false}) {
        PastaPrograma pasta;
        QFile f(pasta.ficheiro(QStringLiteral("funender.db")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The addresses database is overwritten with repeated bytes, which cannot be read as a
        // database.
        f.write(QByteArray(8192, '\x55'));
        f.close();
        const QString marca = pasta.ficheiro(QStringLiteral("reparou"));
        if (comFerramenta) {
            // SaneaBD is a shell script that only touches the marker file, so the test can see
            // that it ran.
            QFile s(pasta.ficheiro(QStringLiteral("SaneaBD")));
            ASSERT_TRUE(s.open(QIODevice::WriteOnly));
            s.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marca).toUtf8());
            s.close();
            // Without the owner execute bit the script could not be started.
            s.setPermissions(s.permissions() | QFile::ExeOwner);
        }
        EXPECT_TRUE(abrirTermina());
        ASSERT_GE(pasta.dialogos.mensagens().size(), 1u);
        EXPECT_EQ(pasta.dialogos.mensagens()[0].texto,
                  "As bases de dados estão danificadas. O Kalmero/funerárias não pode continuar.\n"
                  "Terá que repôr a última segurança das Bases de Dados que efectuou.");
        EXPECT_TRUE(tudoFechado());
        if (comFerramenta) {
            QElapsedTimer t;
            t.start();
            // The tool runs apart from the test, so the marker is polled for up to three seconds
            // instead of being checked at once.
            while (!QFile::exists(marca) && t.elapsed() < 3000)
                QThread::msleep(20);
            EXPECT_TRUE(QFile::exists(marca));
            // With the tool present, the damage message is the only one.
            EXPECT_EQ(pasta.dialogos.mensagens().size(), 1u);
        } else {
            ASSERT_EQ(pasta.dialogos.mensagens().size(), 2u);
            // Without it, a second message names the tool that could not be found.
            EXPECT_TRUE(pasta.dialogos.mensagens()[1].texto.contains(QStringLiteral("saneabd")));
        }
    }
}

TEST(AbreBasesDados, databaseHeldExclusively_warnsAndEnds)
{
    PastaPrograma pasta;
    // A separate connection holding BEGIN EXCLUSIVE on the configuration database blocks even the
    // open's reads.
    auto outra = Database::open(pasta.ficheiro(QStringLiteral("funeconf.db")));
    outra->exec(QStringLiteral("BEGIN EXCLUSIVE"));
    EXPECT_TRUE(abrirTermina());
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
    // An exclamation icon and its own title, distinct from the critical message of the
    // missing-database case.
    EXPECT_EQ(pasta.dialogos.mensagens()[0].icone, Icone::Exclamacao);
    EXPECT_EQ(pasta.dialogos.mensagens()[0].titulo, "Problemas na abertura da Base de Dados");
    EXPECT_TRUE(tudoFechado());
    outra->exec(QStringLiteral("ROLLBACK"));
}

TEST(CicloBasesDados, anotherWorkstationsSave_isSeenAfterTheCycleAndNotBefore)
{
    PastaPrograma pasta(true);
    AbreBasesDados(1);
    Programa &p = programa();
    // A window had reopened the shared cursor on a query of its own.
    p.bd.RsDefuntos = Recordset::open(*p.bd.BDFunerária, QStringLiteral("SELECT * FROM Defuntos WHERE Código = 'nenhum'"));

    // A second connection adds a row and saves a new config record as another workstation would,
    // after this program loaded its cursors and record.
    auto outra = Database::open(pasta.ficheiro(QStringLiteral("funerar1.db")));
    outra->exec(QStringLiteral("INSERT INTO Defuntos (Código, Nome) VALUES ('OUTRO-1', 'Gravado noutro posto')"));
    DadosConfig cfg = dadosConfig();
    cfg.Concelho = QStringLiteral("Ponte de Lima");
    ASSERT_TRUE(cfg.gravar(DadosConfig::caminhoFicheiro(p.PastaDados)));

    // Lower-case 'outro-1' against the stored 'OUTRO-1': findFirst must match regardless of case
    // for the later check to pass.
    const auto outroCodigo = Criterio::igual(QStringLiteral("Código"), QStringLiteral("outro-1"));
    // Before the cycle, neither the narrowed cursor nor the cached record shows the other
    // connection's changes.
    EXPECT_FALSE(p.bd.RsDefuntos->findFirst(outroCodigo));
    EXPECT_NE(dadosConfig().Concelho.trimmed(), "Ponte de Lima");

    // The cycle closes and reopens everything: the cursor returns to its default query and
    // config.sys is read again.
    CicloBasesDados();
    ASSERT_TRUE(tudoAberto());
    EXPECT_EQ(p.bd.RsDefuntos->sql(), ConsultaPadrao::Defuntos); // back on its default query
    ASSERT_TRUE(p.bd.RsDefuntos->findFirst(outroCodigo));
    EXPECT_EQ(p.bd.RsDefuntos->text(QStringLiteral("Nome")), "Gravado noutro posto");
    EXPECT_EQ(dadosConfig().Concelho.trimmed(), "Ponte de Lima");
}

namespace {

// A third program holding a database's write lock (exclusively: not even reads pass) for a
// while, from its own thread, as another process would.
struct Retencao {
    // Thread that holds the lock; it is joined in the destructor, so a Retencao's scope lasts at
    // least as long as the hold.
    std::thread fio;
    Retencao(const QString &caminho, int ms)
    {
        // The constructor waits on this promise, returning only once the lock is held; otherwise
        // the code under test could open before the lock was taken.
        std::promise<void> tomada;
        std::future<void> aviso = tomada.get_future();
        // The promise is moved into the thread; after ms milliseconds the rollback releases the
        // lock.
        fio = std::thread([caminho, ms, tomada = std::move(tomada)]() mutable {
            auto bd = Database::open(caminho);
            bd->exec(QStringLiteral("BEGIN EXCLUSIVE"));
            tomada.set_value();
            QThread::msleep(ms);
            bd->exec(QStringLiteral("ROLLBACK"));
        });
        aviso.wait();
    }
    // Blocks until the lock is released, so leaving the scope always waits out the hold.
    ~Retencao() { fio.join(); }
};

// Counts how often the wait hook reports that a wait is starting.
int g_esperasMostradas = 0;

} // namespace

TEST(AbreBasesDados, aWriteLockHeldForThreeSeconds_atStartAndInTheCycle_isWaitedFor)
{
    PastaPrograma pasta(true);
    // The open's wait limit is raised so that the three-second hold below ends inside it.
    Database::setEsperaAbertura(10000);
    g_esperasMostradas = 0;
    // The bool adds as 0 or 1, so only calls with aEsperar true are counted.
    Database::aoEsperar = [](bool aEsperar) { g_esperasMostradas += aEsperar; };
    // First pass: the start opens while the lock is held. Second pass: everything is opened first,
    // then cycled under the lock.
    for (bool ciclo : {false, true}) {
        SCOPED_TRACE(ciclo ? "cycle" : "start");
        if (ciclo)
            AbreBasesDados(1);
        QElapsedTimer t;
        t.start();
        {
            Retencao r(pasta.ficheiro(FicheiroBD::Funeraria), 3000);
            if (ciclo)
                CicloBasesDados();
            else
                EXPECT_FALSE(abrirTermina());
        }
        // Elapsed time near the 3000 ms hold shows the open waited for the lock rather than
        // failing or skipping it.
        EXPECT_GE(t.elapsed(), 2500);
        EXPECT_TRUE(tudoAberto());
        AbreBasesDados(0);
    }
    EXPECT_EQ(g_esperasMostradas, 2); // the wait cursor, once per long wait
    EXPECT_TRUE(pasta.dialogos.mensagens().empty());
    EXPECT_FALSE(pasta.saida.terminou());
    // The hook is cleared so later tests do not write to the counter.
    Database::aoEsperar = nullptr;
}

TEST(CicloBasesDados, aWriteLockHeldPastTheWait_saysSoAndNeverEndsTheProgram)
{
    PastaPrograma pasta(true);
    AbreBasesDados(1);
    {
        // The lock is held past what the cycle waits here, so the reopen gives up.
        Retencao r(pasta.ficheiro(FicheiroBD::Funeraria), 1500);
        CicloBasesDados();
    }
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
    // A failed cycle reports and leaves the program running, whereas a failed start ends it.
    EXPECT_TRUE(pasta.dialogos.mensagens()[0].texto.startsWith(QStringLiteral("Não foi possível reabrir as bases de dados")));
    EXPECT_FALSE(pasta.saida.terminou());
    // The next cycle, once the other program is done, opens everything again.
    CicloBasesDados();
    EXPECT_TRUE(tudoAberto());
}
