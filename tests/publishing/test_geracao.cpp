// A run of "Gerar" on a real program folder: the photos by their content, the notice texts of
// each process, what is skipped and said in the log, and a failed run that leaves the previous
// page and the web folder as they were.

#include "publishing/geracaopagina.h"

#include "pastapublicacao.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

namespace {

// Every test starts from the same program folder: three photo files under fotosD and four
// processes, each built from the shared fields in comum plus its own code, name and text fields.
struct Geracao : testing::Test, PastaPublicacao {
    Geracao()
    {
        QDir().mkpath(ficheiro("fotosD"));
        QImage foto(30, 40, QImage::Format_RGB32);
        foto.fill(QColor(90, 60, 30));
        // D1.bmp holds JPEG bytes under a bitmap name, so the first test expects web/D1.jpg to be
        // a byte-for-byte copy of it.
        foto.save(ficheiro("fotosD/D1.bmp"), "JPG");
        foto.save(ficheiro("fotosD/d2.BMP"), "BMP"); // a real bitmap, the name's case as the card reader writes it
        // Text under a picture name gives process 3 a photo that is no image: the log must say so,
        // and the page shows semfoto.gif for it.
        escrever("fotosD/D3.bmp", "isto não é uma imagem");
        escrever("textos/um.txt", "Texto do primeiro");
        // Every process gets these fields; the trailing blanks are kept, as the mass test shows
        // with "Local: Sé " in the page.
        const QVariantMap comum{{"DNascimento", QDate(1940, 5, 1)}, {"Dóbito", QDateTime(QDate(2026, 12, 8), QTime(9, 0))},
                                {"Missa7data", QDateTime(QDate(2026, 12, 15), QTime(10, 0))}, {"Missa7Local", "Sé "}};
        // Merges the common fields into one process's own fields; QVariantMap::insert replaces an
        // existing key, so a key in comum would win over the same key given per process.
        auto com = [&](QVariantMap m) {
            for (auto it = comum.begin(); it != comum.end(); ++it)
                m.insert(it.key(), it.value());
            return m;
        };
        // The obituary text path uses backslashes and the mass text path uses slashes, and both
        // must lead to textos/um.txt, since both pages are expected to show "Texto do primeiro".
        processo(com({{"Código", "1"}, {"Nome", "Um "}, {"nectexto", "textos\\um.txt"}, {"Missa7texto", "textos/um.txt"}}));
        processo(com({{"Código", "2"}, {"Nome", "Dois "}}));
        // Process 3's obituary text points at a file that is not there, which the first test
        // expects named in the log.
        processo(com({{"Código", "3"}, {"Nome", "Três "}, {"nectexto", "textos\\falta.txt"}}));
        processo(com({{"Código", "4"}, {"Nome", "Quatro "}}));
    }
    // Runs one generation of kind t over the given codes into the page name given, against this
    // fixture's folder and database.
    GeracaoPagina::Resultado gerar(TipoPublicacao t, const QStringList &codigos, const QString &pagina = "Pagina.html")
    {
        GeracaoPagina g(t, pasta.dir.path(), bd(), pagina);
        return g.gerar(codigos);
    }
    // The page is decoded byte by byte as Latin-1, so accented characters in expectations must be
    // written as single Latin-1 bytes.
    QString pagina(const QString &nome = "web/Pagina.html") { return QString::fromLatin1(ler(nome)); }
};

// The codes include an unknown 9 and a repeated 1, so the counts below tell blocks apart from
// processes.
TEST_F(Geracao, photosByContent_textsPerProcess_skipsInTheLog)
{
    QDir(ficheiro("web")).removeRecursively(); // a missing web folder is made
    QStringList progresso;
    GeracaoPagina g(TipoPublicacao::Necrologia, pasta.dir.path(), bd(), "Pagina.html");
    // Each progress report is kept as "percent:text", so both its order and its values can be
    // compared.
    g.setProgresso([&](int pc, const QString &t) { progresso << QStringLiteral("%1:%2").arg(pc).arg(t); });
    const auto r = g.gerar({"1", "2", "3", "4", "9", "1"});
    ASSERT_TRUE(r.ok) << r.motivo.toStdString();
    EXPECT_EQ(r.blocos, 5); // "9" is no process; "1" twice gives two blocks
    // 16 and 33 fit 1*100/6 and 2*100/6 truncated, so progress is counted over all six codes,
    // including the unknown one.
    EXPECT_EQ(progresso.first(), "16:Texto do primeiro");
    EXPECT_EQ(progresso.at(1), "33:"); // the second process's text is its own: none
    EXPECT_EQ(progresso.last(), "100:");
    // JPEG under .bmp copied as it is; a bitmap converted; not a picture: none, and said.
    EXPECT_EQ(ler("web/D1.jpg"), ler("fotosD/D1.bmp"));
    // D2 came from a real bitmap, so reading the output back must give a JPEG of the same 30x40
    // size.
    QImageReader leitor(ficheiro("web/D2.jpg"));
    EXPECT_EQ(leitor.format(), "jpeg");
    EXPECT_EQ(leitor.size(), QSize(30, 40));
    EXPECT_FALSE(QFileInfo::exists(ficheiro("web/D3.jpg")));
    EXPECT_FALSE(QFileInfo::exists(ficheiro("web/D4.jpg")));
    const QString html = pagina();
    EXPECT_EQ(html.count("src=\"semfoto.gif\""), 2); // 3 (not a picture) and 4 (none)
    // Process 1 was asked for twice, so its photo is referenced by two blocks.
    EXPECT_EQ(html.count("src=\"D1.jpg\""), 2);
    // One marker per block of the obituary template, giving 5 blocks: two for process 1 and one
    // each for 2, 3 and 4.
    EXPECT_EQ(html.count("<!-- aviso -->"), 5);
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(html.trimmed().endsWith("</html>"));
    // The page's fixed pictures must all be in web, including a web folder that the test deleted
    // first.
    for (const char *imagem : {"necrol0.gif", "necrol1.gif", "line_c_lace.gif", "semfoto.gif"})
        EXPECT_TRUE(QFileInfo::exists(ficheiro("web/") + imagem)) << imagem;
    const QString registo = r.registo.join('\n');
    EXPECT_TRUE(registo.contains("O processo 9 não existe")) << registo.toStdString();
    EXPECT_TRUE(registo.contains("Processo 3: a fotografia não é uma imagem")) << registo.toStdString();
    EXPECT_TRUE(registo.contains("Processo 3: o texto textos\\falta.txt não existe")) << registo.toStdString();
}

// The mass page takes its blocks from talvte2b.ovl and its text from Missa7texto; its blocks file,
// talvte2b.tmp, is left in the program folder.
TEST_F(Geracao, massPageUsesItsTemplateTextFieldAndPageName)
{
    const auto r = gerar(TipoPublicacao::Missas, {"1", "2"}, "Missas.html");
    ASSERT_TRUE(r.ok) << r.motivo.toStdString();
    const QString html = pagina("web/Missas.html");
    EXPECT_EQ(html.count("<!-- aviso de missa -->"), 2);
    EXPECT_TRUE(html.contains("Texto do primeiro"));
    // The expectation is written as Latin-1 bytes to match pagina(); 15 December 2026 is a
    // Tuesday, and the trailing blank of "Sé " survives.
    EXPECT_TRUE(html.contains(QString::fromLatin1("7\xba""Dia - ter\xe7""a-feira, 15 de dezembro de 2026 pelas 10:00 horas  -  Local: S\xe9 ")));
    EXPECT_TRUE(QFileInfo::exists(ficheiro("talvte2b.tmp")));
}

// A good run first sets the page every later failure is compared against.
TEST_F(Geracao, aFailedOrRefusedRunLeavesThePreviousPageAndFolder)
{
    ASSERT_TRUE(gerar(TipoPublicacao::Necrologia, {"1"}).ok);
    const QByteArray antes = ler("web/Pagina.html");
    // An extra file and a sub-folder in web: failed runs must leave both alone, and a later
    // complete run removes only the file.
    escrever("web/extra.txt", "de antes");
    QDir().mkpath(ficheiro("web/sub"));
    const QByteArray modelo = ler("talvte1b.ovl");
    struct Caso {
        const char *nome;
        std::function<void()> prepara;
        QStringList codigos;
        QString pagina;
        // The error number each case must report; the first two cases are refused on their own
        // input and expect 0.
        int numero;
    } casos[] = {
        {"no marked row", [] {}, {}, "Pagina.html", 0},
        {"a page name that is no file name", [] {}, {"1"}, "../fora.html", 0},
        {"template missing", [&] { QFile::remove(ficheiro("talvte1b.ovl")); }, {"1"}, "Pagina.html", 52},
        {"template short of a block", [&] { escrever("talvte1b.ovl", "<tr>\r\n\"sem fecho\r\n"); }, {"1"}, "Pagina.html", 62},
        {"page head missing", [&] { escrever("talvte1b.ovl", modelo); QFile::remove(ficheiro("talvte1a.ovl")); }, {"1"},
         "Pagina.html", 53},
    };
    // The preparations pile up in order: the third case deletes the blocks template, the fourth
    // writes a broken one, and the fifth puts the template back but deletes the page head.
    for (const Caso &c : casos) {
        c.prepara();
        const auto r = gerar(TipoPublicacao::Necrologia, c.codigos, c.pagina);
        EXPECT_FALSE(r.ok) << c.nome;
        EXPECT_EQ(r.numero, c.numero) << c.nome;
        EXPECT_FALSE(r.motivo.isEmpty()) << c.nome;
        // Any partial write by a failed run would make the page differ from the one the first good
        // run wrote.
        EXPECT_EQ(ler("web/Pagina.html"), antes) << c.nome;
        EXPECT_EQ(ler("web/extra.txt"), "de antes") << c.nome;
    }
    // A complete run removes what the earlier one left, not the sub-folders.
    escrever("talvte1a.ovl", "<!DOCTYPE html><html><head><title>N</title></head><body>\r\n");
    // The last case deleted the page head, so it is rewritten first; process 2 uses photo D2 only,
    // so D1.jpg from the first run must be gone.
    ASSERT_TRUE(gerar(TipoPublicacao::Necrologia, {"2"}).ok);
    EXPECT_FALSE(QFileInfo::exists(ficheiro("web/extra.txt")));
    EXPECT_FALSE(QFileInfo::exists(ficheiro("web/D1.jpg")));
    EXPECT_TRUE(QFileInfo::exists(ficheiro("web/D2.jpg")));
    EXPECT_TRUE(QFileInfo(ficheiro("web/sub")).isDir());
}

TEST_F(Geracao, badTemplatesAndTextsStillGiveAPage)
{
    // 10,000 lines, an unterminated quote on one: a block takes its 67 items, the log names the quote.
    QByteArray longo = "\"aberto\r\n";
    for (int i = 0; i < 10000; ++i)
        longo += "<!-- " + QByteArray::number(i) + " -->\r\n";
    escrever("talvte1b.ovl", longo);
    escrever("textos/rtf.rtf", "{\\rtf1" + QByteArray(300, '{') + "x" + QByteArray(301, '}')); // past the reader's depth
    // Process 2 gets the over-deep RTF text and a name holding a script tag, changed directly in
    // the database.
    bd().exec("UPDATE Defuntos SET nectexto = 'textos/rtf.rtf', Nome = '<script>alert(1)</script> ' WHERE Código = '2'");
    const auto r = gerar(TipoPublicacao::Necrologia, {"2"});
    ASSERT_TRUE(r.ok) << r.motivo.toStdString();
    const QString registo = r.registo.join('\n');
    EXPECT_TRUE(registo.contains("aspas por fechar na linha 1")) << registo.toStdString();
    EXPECT_TRUE(registo.contains("o texto textos/rtf.rtf não pôde ser lido (O ficheiro RTF está danificado")) << registo.toStdString();
    const QString html = pagina();
    EXPECT_FALSE(html.contains("<script>"));
    EXPECT_TRUE(html.contains("&lt;script&gt;alert(1)&lt;/script&gt;"));
    EXPECT_TRUE(html.contains("<!-- 65 -->"));
    EXPECT_FALSE(html.contains("<!-- 66 -->"));
}

// lerTextoSimples is static: its result tests false on failure, with the reason left in erro.
TEST_F(Geracao, noticeTextsInRtfAndPlainTextAreRead)
{
    const struct {
        const char *nome;
        QByteArray dados;
        const char *texto;
    } casos[] = {
        {"textos/oracao.rtf", "{\\rtf1\\ansi\\ansicpg1252 Ora\\'e7\\'e3o {\\b pelo} eterno descanso\\par}", "Oração pelo eterno descanso"},
        {"textos/libre.rtf", "{\\rtf1\\ansi\\uc1 Ora\\u231\\'e7\\u227\\'e3o\\par}", "Oração"},
        {"textos/oracao.txt", "Ora\xe7\xe3o\r\n\r\n", "Oração"},
    };
    for (const auto &k : casos) {
        escrever(k.nome, k.dados);
        QString erro;
        const auto t = GeracaoPagina::lerTextoSimples(ficheiro(k.nome), &erro);
        ASSERT_TRUE(t) << k.nome << erro.toStdString();
        // Trimmed because the closing \par and the CR LF pairs leave line ends behind.
        EXPECT_EQ(t->trimmed(), QString::fromUtf8(k.texto)) << k.nome;
    }
}

} // namespace
