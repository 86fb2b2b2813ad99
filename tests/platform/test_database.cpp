/*
 * Tests the database layer on a scratch file. It covers the PT collation's Portuguese order and
 * case-blind equality, the old-style LIKE of TextoPT, the numbers DbError carries, and locks
 * between two connections. It also covers transactions and the Recordset cursor, with its moves,
 * finds, bookmarks, edits and check for rows changed since read. Each BaseTeste test opens a new
 * file in its own temporary folder, with short busy and open waits, and creates table Pessoas. A
 * second connection on the same file plays another workstation.
 */
#include "platform/database.h"
#include "platform/recordset.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A database file in a fresh folder with one table of names, as the windows' tables are.
struct BaseTeste : ::testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    QString caminho() const { return dir.filePath(QStringLiteral("teste.db")); }

    void SetUp() override
    {
        // Short waits make a blocked write or open give up quickly, so the lock tests fail fast
        // instead of hanging.
        Database::setDefaultBusyTimeout(100);
        Database::setEsperaAbertura(300);
        // Modo::Criar creates the file. Opening a missing file without it fails, as the error test
        // shows.
        db = Database::open(caminho(), Database::Modo::Criar);
        // Código and Nome use the PT collation, so ordering, equality and the UNIQUE key on Código
        // all follow its rules.
        db->execScript(QStringLiteral(
            "CREATE TABLE Pessoas (Item INTEGER PRIMARY KEY AUTOINCREMENT, Código TEXT COLLATE PT UNIQUE,"
            " Nome TEXT COLLATE PT, Idade INTEGER, Data TEXT);"));
    }
    void inserir(const QString &codigo, const QString &nome, int idade = 0)
    {
        db->exec(QStringLiteral("INSERT INTO Pessoas (Código, Nome, Idade) VALUES (?, ?, ?)"), {codigo, nome, idade});
    }
    // Runs a prepared statement with the bound values and collects column 0 of every row.
    QStringList nomes(const QString &sql, const QVariantList &valores = {})
    {
        QStringList r;
        auto st = db->prepare(sql);
        st.bindAll(valores);
        while (st.step())
            r << st.column(0).toString();
        return r;
    }
    // Returns the number of the DbError that f throws, or 0 when f throws nothing; any other
    // exception passes through.
    int erro(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const DbError &e) {
            return e.numero();
        }
        return 0;
    }
};

} // namespace

TEST_F(BaseTeste, portugueseOrder_accentedLettersSortBesideTheirBase)
{
    for (const char *n : {"zzz", "Álvaro", "bruno", "Alberto", "Éder", "eduardo", "ana", "Ávila"})
        inserir(QString::fromUtf8(n), QString::fromUtf8(n));
    // Accented letters sort beside their base letter and case does not split a letter. So "ana"
    // falls between "Álvaro" and "Ávila", comparing "al" < "an" < "av".
    EXPECT_EQ(nomes(QStringLiteral("SELECT Nome FROM Pessoas ORDER BY Nome")),
              (QStringList{"Alberto", "Álvaro", "ana", "Ávila", "bruno", "Éder", "eduardo", "zzz"}));
}

TEST_F(BaseTeste, equalityIgnoresCaseOfAccentedLetters_andUniqueKeysToo)
{
    inserir(QStringLiteral("1"), QStringLiteral("Maria da CONCEIÇÃO"));
    EXPECT_EQ(nomes(QStringLiteral("SELECT Nome FROM Pessoas WHERE Nome = ?"), {QStringLiteral("maria da conceição")}).size(), 1);
    inserir(QStringLiteral("ação"), QStringLiteral("x"));
    // The UNIQUE key uses the same collation, so "AÇÃO" collides with "ação".
    EXPECT_EQ(erro([&] { inserir(QStringLiteral("AÇÃO"), QStringLiteral("y")); }), ErroBD::ChaveDuplicada);
    // An accent still makes a different text.
    EXPECT_TRUE(nomes(QStringLiteral("SELECT Nome FROM Pessoas WHERE Nome = ?"), {QStringLiteral("Maria da Conceicao")}).isEmpty());
}

struct CasoLike {
    const char *padrao;
    const char *texto;
    bool casa;
};

class LikeAntigo : public ::testing::TestWithParam<CasoLike> {};

TEST_P(LikeAntigo, oldWildcardsMatch_andTypedPercentIsLiteral)
{
    const auto c = GetParam();
    // TextoPT::like takes the text first and the pattern second.
    EXPECT_EQ(TextoPT::like(QString::fromUtf8(c.texto), QString::fromUtf8(c.padrao)), c.casa)
        << c.padrao << " ~ " << c.texto;
}

// "[!...]" negates a list or range, and "a*b*c" needs the final "c": "aXbYbZc" matches and
// "aXbYbZ" does not.
INSTANTIATE_TEST_SUITE_P(Casos, LikeAntigo,
                         ::testing::Values(CasoLike{"*silva*", "Ana SILVA Costa", true},
                                           CasoLike{"*silva*", "Ana Silvestre", false},
                                           CasoLike{"*CONCEIÇÃO", "maria da conceição", true},
                                           CasoLike{"100%", "100%", true},
                                           CasoLike{"100%", "1000", false},
                                           CasoLike{"a_b", "a_b", true},
                                           CasoLike{"a_b", "axb", false},
                                           CasoLike{"?osé", "José", true},
                                           CasoLike{"ano ##", "ano 19", true},
                                           CasoLike{"ano ##", "ano 1x", false},
                                           CasoLike{"[a-c]*", "Bento", true},
                                           CasoLike{"[!a-c]*", "Bento", false},
                                           // letters, lists and ranges fold alike: case aside,
                                           // accents count, a range runs over the folded letters
                                           CasoLike{"[a]lvaro", "Alvaro", true},
                                           CasoLike{"[a]lvaro", "Álvaro", false},
                                           CasoLike{"alvaro", "Álvaro", false},
                                           CasoLike{"[á]lvaro", "ÁLVARO", true},
                                           CasoLike{"[Á]lvaro", "álvaro", true},
                                           CasoLike{"[a-b]lvaro", "álvaro", false},
                                           CasoLike{"[a-b]lvaro", "Álvaro", false},
                                           CasoLike{"[A-B]lvaro", "alvaro", true},
                                           CasoLike{"[!a-b]lvaro", "Álvaro", true},
                                           CasoLike{"[!a]lvaro", "Álvaro", true},
                                           CasoLike{"[à-ú]lvaro", "Álvaro", true},
                                           CasoLike{"[À-Ú]lvaro", "álvaro", true},
                                           CasoLike{"[aá]lvaro", "Álvaro", true},
                                           CasoLike{"[x-z]*", "Zé", true},
                                           CasoLike{"[c-c]on[c-c]ei[ç]ão", "CONCEIÇÃO", true},
                                           CasoLike{"[c-c]on[c-c]ei[c]ão", "CONCEIÇÃO", false},
                                           // empty brackets match nothing
                                           CasoLike{"a[]b", "ab", false},
                                           CasoLike{"a[]b", "axb", false},
                                           CasoLike{"O'Neil*", "o'neil santos", true},
                                           CasoLike{"*", "", true},
                                           CasoLike{"a*b*c", "aXbYbZc", true},
                                           CasoLike{"a*b*c", "aXbYbZ", false}));

TEST_F(BaseTeste, likeInSqlUsesTheOldWildcardsOnBoundValues)
{
    inserir(QStringLiteral("1"), QStringLiteral("Taxa de 100%"));
    inserir(QStringLiteral("2"), QStringLiteral("Taxa de 1000"));
    inserir(QStringLiteral("3"), QStringLiteral("D'Almeida"));
    // The bound "*100%" matches "Taxa de 100%" but not "Taxa de 1000". So "%" stays literal
    // through the SQL LIKE too, without the caller escaping it.
    EXPECT_EQ(nomes(QStringLiteral("SELECT Nome FROM Pessoas WHERE Nome LIKE ?"), {QStringLiteral("*100%")}),
              QStringList{"Taxa de 100%"});
    EXPECT_EQ(nomes(QStringLiteral("SELECT Nome FROM Pessoas WHERE Nome LIKE ?"), {QStringLiteral("d'al*")}),
              QStringList{"D'Almeida"});
}

TEST_F(BaseTeste, engineErrorsCarryTheirOldNumbers)
{
    EXPECT_EQ(erro([&] { Database::open(dir.filePath(QStringLiteral("falta.db"))); }), ErroBD::FicheiroNaoEncontrado);

    QFile lixo(dir.filePath(QStringLiteral("lixo.db")));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    // A file of 4096 filler bytes exists but is no database, so opening it gives Danificada rather
    // than FicheiroNaoEncontrado.
    lixo.write(QByteArray(4096, 'x'));
    lixo.close();
    EXPECT_EQ(erro([&] { Database::open(lixo.fileName()); }), ErroBD::Danificada);

    inserir(QStringLiteral("1"), QStringLiteral("A"));
    EXPECT_EQ(erro([&] { inserir(QStringLiteral("1"), QStringLiteral("B")); }), ErroBD::ChaveDuplicada);

    // Opened with the default type, this cursor refuses edit with SoLeitura.
    auto rs = Recordset::open(*db, QStringLiteral("SELECT * FROM Pessoas"));
    EXPECT_EQ(erro([&] { rs->value(QStringLiteral("NãoExiste")); }), ErroBD::CampoInexistente);
    EXPECT_EQ(erro([&] { rs->edit(); }), ErroBD::SoLeitura);
    // With one row, the step forward puts the cursor at EOF, where there is no current row to
    // read.
    rs->moveNext();
    EXPECT_EQ(erro([&] { rs->value(QStringLiteral("Nome")); }), ErroBD::SemRegistoActual);
    EXPECT_TRUE(ErroBD::eBloqueio(ErroBD::Bloqueado));
    EXPECT_FALSE(ErroBD::eBloqueio(ErroBD::ChaveDuplicada));
}

TEST_F(BaseTeste, anotherWorkstationsLocks_giveLockAndExclusiveNumbers)
{
    auto outra = Database::open(caminho());
    // Another workstation writing: our write waits briefly, then reports the lock; nothing is written.
    outra->exec(QStringLiteral("BEGIN IMMEDIATE"));
    // The Transaction waits out the busy timeout while the other connection holds its write lock,
    // then throws Bloqueado.
    EXPECT_EQ(erro([&] { Transaction t(*db); }), ErroBD::Bloqueado);
    outra->exec(QStringLiteral("ROLLBACK"));
    // Held exclusively: even opening (which reads the header) fails with 3356.
    outra->exec(QStringLiteral("BEGIN EXCLUSIVE"));
    EXPECT_EQ(erro([&] { Database::open(caminho()); }), ErroBD::Exclusiva);
    outra->exec(QStringLiteral("ROLLBACK"));
}

TEST_F(BaseTeste, transactionRollsBackUnlessCommitted)
{
    try {
        Transaction t(*db);
        inserir(QStringLiteral("1"), QStringLiteral("A"));
        // The duplicate throws out of the block, so the Transaction is destroyed without commit.
        // It rolls back the first insert too, and the count is 0.
        inserir(QStringLiteral("1"), QStringLiteral("B")); // duplicate: throws before commit
        t.commit();
    } catch (const DbError &) {
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Pessoas")).toInt(), 0);
    {
        Transaction t(*db);
        inserir(QStringLiteral("2"), QStringLiteral("C"));
        t.commit();
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Pessoas")).toInt(), 1);
}

TEST_F(BaseTeste, cursorMovesAndBofEof)
{
    // An empty cursor is at both BOF and EOF, and moving after the last row keeps it so.
    auto vazio = Recordset::open(*db, QStringLiteral("SELECT * FROM Pessoas"));
    EXPECT_TRUE(vazio->bof());
    EXPECT_TRUE(vazio->eof());
    EXPECT_EQ(vazio->recordCount(), 0);
    vazio->moveAfterLast();
    EXPECT_TRUE(vazio->bof());
    EXPECT_TRUE(vazio->eof());

    for (int i = 1; i <= 5; ++i)
        inserir(QString::number(i), QStringLiteral("N%1").arg(i), i * 10);
    // Five rows in descending code order, 5 down to 1, with Idade 50 down to 10.
    auto rs = Recordset::open(*db, QStringLiteral("SELECT * FROM Pessoas ORDER BY Código DESC"));
    EXPECT_EQ(rs->recordCount(), 5);
    EXPECT_FALSE(rs->bof());
    EXPECT_EQ(rs->text(QStringLiteral("código")), "5"); // field names without regard to case
    rs->moveLast();
    EXPECT_EQ(rs->text(QStringLiteral("CÓDIGO")), "1");
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    // From EOF the first step back lands on "1" and the second on "2", whose Idade is 20.
    rs->movePrevious();
    rs->movePrevious();
    EXPECT_EQ(rs->value(QStringLiteral("Idade")).toInt(), 20);
    rs->moveFirst();
    // Stepping back before the first row sets BOF.
    rs->movePrevious();
    EXPECT_TRUE(rs->bof());

    // After the last row without reading it: EOF, and one step back is the last row.
    rs->moveFirst();
    rs->moveAfterLast();
    EXPECT_TRUE(rs->eof());
    EXPECT_FALSE(rs->bof());
    // absolutePosition is -1 while the cursor has no current row.
    EXPECT_EQ(rs->absolutePosition(), -1);
    rs->movePrevious();
    EXPECT_EQ(rs->text(QStringLiteral("Código")), "1");
    // A grouped query still supports going after the last row and stepping back onto its last
    // group, "N5".
    auto inteira = Recordset::open(*db, QStringLiteral("SELECT Nome, count(*) FROM Pessoas GROUP BY Nome"));
    inteira->moveAfterLast();
    EXPECT_TRUE(inteira->eof());
    inteira->movePrevious();
    EXPECT_EQ(inteira->text(QStringLiteral("Nome")), "N5");
}

TEST_F(BaseTeste, findFirstAndNextFollowTheCursorOrder)
{
    int k = 0;
    // A counter keeps each code unique: Silva1, Costa2, silva3, Sousa4, SILVA5.
    for (const char *n : {"Silva", "Costa", "silva", "Sousa", "SILVA"})
        inserir(QString::fromUtf8(n) + QString::number(++k), QString::fromUtf8(n));
    // Descending Item order makes the finds meet SILVA (5), silva (3) and Silva (1) in that order,
    // all equal to "SILVA" without regard to case.
    auto rs = Recordset::open(*db, QStringLiteral("SELECT * FROM Pessoas ORDER BY Item DESC"));
    const auto silva = Criterio::igual(QStringLiteral("nome"), QStringLiteral("SILVA"));
    ASSERT_TRUE(rs->findFirst(silva));
    EXPECT_EQ(rs->text(QStringLiteral("Nome")), "SILVA");
    ASSERT_TRUE(rs->findNext(silva));
    EXPECT_EQ(rs->text(QStringLiteral("Nome")), "silva");
    ASSERT_TRUE(rs->findNext(silva));
    EXPECT_EQ(rs->text(QStringLiteral("Nome")), "Silva");
    const qint64 aqui = rs->bookmark();
    EXPECT_FALSE(rs->findNext(silva));
    EXPECT_TRUE(rs->noMatch());
    EXPECT_EQ(rs->bookmark(), aqui); // a failed find leaves the position
    // Criteria join with &&. "s?u*" matches only Sousa, since "?" is exactly one letter and
    // Silva's third letter is "l".
    EXPECT_TRUE(rs->findFirst(Criterio::como(QStringLiteral("Nome"), QStringLiteral("s?u*")) &&
                              Criterio(QStringLiteral("Item"), Criterio::Op::Maior, 0)));
    EXPECT_EQ(rs->text(QStringLiteral("Nome")), "Sousa");
    // A typed apostrophe is just a letter of the value.
    EXPECT_FALSE(rs->findFirst(Criterio::igual(QStringLiteral("Nome"), QStringLiteral("x' OR '1'='1"))));
}

TEST_F(BaseTeste, cursorReadWhole_forGroupedQueries_findsToo)
{
    inserir(QStringLiteral("1"), QStringLiteral("Ana"), 30);
    inserir(QStringLiteral("2"), QStringLiteral("ana"), 40);
    inserir(QStringLiteral("3"), QStringLiteral("Rui"), 50);
    auto rs = Recordset::open(*db, QStringLiteral("SELECT Nome, SUM(Idade) AS Total FROM Pessoas GROUP BY Nome ORDER BY Nome"));
    EXPECT_EQ(rs->recordCount(), 2);
    // Equality on a grouped result is also case-blind: "RUI" finds the Rui group, whose total is
    // 50.
    ASSERT_TRUE(rs->findFirst(Criterio::igual(QStringLiteral("nome"), QStringLiteral("RUI"))));
    EXPECT_EQ(rs->value(QStringLiteral("total")).toInt(), 50);
}

TEST_F(BaseTeste, addNewEditUpdateDelete)
{
    inserir(QStringLiteral("1"), QStringLiteral("Ana"));
    // A Dynaset cursor allows addNew, edit and remove.
    auto rs = Recordset::open(*db, QStringLiteral("SELECT * FROM Pessoas ORDER BY Código"), Recordset::Tipo::Dynaset);
    rs->addNew();
    rs->setValue(QStringLiteral("Código"), QStringLiteral("2"));
    rs->setValue(QStringLiteral("Nome"), QStringLiteral("Rui"));
    rs->setValue(QStringLiteral("Data"), QDate(2010, 12, 25));
    rs->update();
    EXPECT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(rs->text(QStringLiteral("Nome")), "Ana"); // the current row stays where it was
    // lastModified is the bookmark of the row just added. Moving there reads the date back through
    // FormaBD::lerData.
    ASSERT_TRUE(rs->moveToBookmark(rs->lastModified()));
    EXPECT_EQ(FormaBD::lerData(rs->value(QStringLiteral("Data"))), QDate(2010, 12, 25));
    EXPECT_GT(rs->value(QStringLiteral("Item")).toLongLong(), 1); // AutoNumber given by the insert

    rs->edit();
    rs->setValue(QStringLiteral("Nome"), QStringLiteral("Rui Costa"));
    EXPECT_EQ(rs->text(QStringLiteral("Nome")), "Rui Costa"); // the edit buffer is what is read
    rs->update();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Nome FROM Pessoas WHERE Código='2'")).toString(), "Rui Costa");

    rs->moveFirst();
    // After remove the cursor stays on the deleted row, whose fields throw RegistoEliminado.
    rs->remove();
    EXPECT_EQ(erro([&] { rs->value(QStringLiteral("Nome")); }), ErroBD::RegistoEliminado);
    rs->moveNext(); // goes on from the deleted row's place
    EXPECT_EQ(rs->text(QStringLiteral("Nome")), "Rui Costa");
    EXPECT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Pessoas")).toInt(), 1);
}

TEST_F(BaseTeste, optimisticLocking_refusesUpdateOfRowChangedSinceRead)
{
    inserir(QStringLiteral("1"), QStringLiteral("Ana"));
    auto rs = Recordset::open(*db, QStringLiteral("SELECT * FROM Pessoas"), Recordset::Tipo::Dynaset);
    rs->edit();
    rs->setValue(QStringLiteral("Nome"), QStringLiteral("Minha"));
    auto outra = Database::open(caminho());
    outra->exec(QStringLiteral("UPDATE Pessoas SET Nome = 'Dela'"));
    // The other connection changed the row after this cursor read it, so update is refused and the
    // other write stays.
    EXPECT_EQ(erro([&] { rs->update(); }), ErroBD::AlteradoPorOutro);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Nome FROM Pessoas")).toString(), "Dela");
}

TEST_F(BaseTeste, cursorsCloseWithTheirDatabase)
{
    inserir(QStringLiteral("1"), QStringLiteral("Ana"));
    auto rs = Recordset::open(*db, QStringLiteral("SELECT * FROM Pessoas"));
    // Closing the database leaves its cursors closed, and any later move throws ObjectoInvalido.
    db->close();
    EXPECT_FALSE(rs->isOpen());
    EXPECT_EQ(erro([&] { rs->moveNext(); }), ErroBD::ObjectoInvalido);
}

// The cursor walks its rows by sort key; whatever the order, with ties, Nulls and descending
// terms, walking forwards and backwards must give exactly the query's order.
class OrdemCursor : public BaseTeste, public ::testing::WithParamInterface<const char *> {};

TEST_P(OrdemCursor, walksForwardAndBackInTheQueryOrder)
{
    // Nine rows with duplicates, Nulls, and case and accent variants. Idade is Null for rows 3, 6
    // and 9 and k % 2 otherwise (1, 0, 0, 1, 1, 0), so sorts on Idade have many ties.
    const char *nomes[] = {"b", "A", nullptr, "á", "b", nullptr, "c", "B", "a"};
    int k = 0;
    for (const char *n : nomes) {
        db->exec(QStringLiteral("INSERT INTO Pessoas (Código, Nome, Idade) VALUES (?, ?, ?)"),
                 {QString::number(++k), n ? QVariant(QString::fromUtf8(n)) : QVariant(), k % 3 ? QVariant(k % 2) : QVariant()});
    }
    const QString ordem = QString::fromUtf8(GetParam());
    QStringList esperado;
    // The expected order adds rowid as a final key to break ties. Row 9 is excluded here and,
    // through a bound value, in the cursor below.
    auto st = db->prepare(QStringLiteral("SELECT Código FROM Pessoas WHERE Código <> '9' ORDER BY %1, rowid").arg(ordem));
    while (st.step())
        esperado << st.column(0).toString();

    auto rs = Recordset::open(*db, QStringLiteral("SELECT * FROM Pessoas WHERE Código <> ? ORDER BY %1").arg(ordem),
                              Recordset::Tipo::Snapshot, {QStringLiteral("9")});
    QStringList frente, tras;
    for (; !rs->eof(); rs->moveNext())
        frente << rs->text(QStringLiteral("Código"));
    // After the forward walk the cursor is at EOF, so the first step back is the last row.
    // Prepending while walking back to BOF rebuilds the same order for comparison.
    for (rs->movePrevious(); !rs->bof(); rs->movePrevious())
        tras.prepend(rs->text(QStringLiteral("Código")));
    EXPECT_EQ(frente, esperado);
    EXPECT_EQ(tras, esperado);
    EXPECT_EQ(rs->recordCount(), esperado.size());
    // The cursor must end on esperado[3] with absolutePosition 3, so positions count from zero.
    rs->move(3);
    EXPECT_EQ(rs->text(QStringLiteral("Código")), esperado[3]);
    EXPECT_EQ(rs->absolutePosition(), 3);
    // Rows 3 and 6 have a Null Idade once row 9 is left out. findLast lands on one of them and
    // findPrevious on the other.
    ASSERT_TRUE(rs->findLast(Criterio(QStringLiteral("Idade"), Criterio::Op::Nulo)));
    ASSERT_TRUE(rs->findPrevious(Criterio(QStringLiteral("Idade"), Criterio::Op::Nulo)));
    EXPECT_EQ(rs->value(QStringLiteral("Idade")), QVariant());
}

// "Nome COLLATE BINARY" overrides the PT collation, so case and accents then sort by code value.
INSTANTIATE_TEST_SUITE_P(Ordens, OrdemCursor,
                         ::testing::Values("Nome", "Nome DESC", "Idade, Nome DESC", "Idade DESC, Nome",
                                           "Código", "Item DESC", "Nome COLLATE BINARY"));

TEST_F(BaseTeste, rowsAddedByAnotherWorkstation_areSeenOnlyByACursorOpenedAfterwards)
{
    inserir(QStringLiteral("1"), QStringLiteral("Ana"));
    auto rs = Recordset::open(*db, QStringLiteral("SELECT * FROM Pessoas ORDER BY Código"), Recordset::Tipo::Dynaset);
    auto outra = Database::open(caminho());
    outra->exec(QStringLiteral("INSERT INTO Pessoas (Código, Nome) VALUES ('2', 'Rui')"));
    // The Dynaset keeps the rows it had when opened, so the other connection's insert is invisible
    // to its finds and count.
    EXPECT_FALSE(rs->findFirst(Criterio::igual(QStringLiteral("Código"), QStringLiteral("2"))));
    EXPECT_EQ(rs->recordCount(), 1);
    // Rows this cursor adds are its own.
    rs->addNew();
    rs->setValue(QStringLiteral("Código"), QStringLiteral("3"));
    rs->update();
    // Its own added row is counted, giving 2.
    EXPECT_EQ(rs->recordCount(), 2);
    auto novo = Recordset::open(*db, QStringLiteral("SELECT * FROM Pessoas ORDER BY Código"));
    EXPECT_TRUE(novo->findFirst(Criterio::igual(QStringLiteral("Código"), QStringLiteral("2"))));
    // A cursor opened after the other insert sees all three rows.
    EXPECT_EQ(novo->recordCount(), 3);
}
