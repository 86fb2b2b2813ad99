// The notice templates: the reader's item rules, the escaping of what goes into a page, and the
// blocks file of one obituary pinned byte for byte on a hand-written template and process.

#include "publishing/geracaopagina.h"
#include "publishing/modeloaviso.h"

#include "pastapublicacao.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// LerItensModelo splits a template into items at line ends and at commas outside quotes; avisos
// collects warnings such as an unterminated quote.
TEST(LeitorModelo, itemCases)
{
    struct Caso {
        const char *nome;
        QString texto;
        QStringList itens;
        // The number of warnings expected, which is zero unless a case gives one.
        int avisos = 0;
    } casos[] = {
        {"one item a line, CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF and CR alone", "a\nb\rc", {"a", "b", "c"}},
        {"a comma outside quotes makes two items and is lost", "<td>a,b</td>\n", {"<td>a", "b</td>"}},
        {"blanks before an item skipped, after it dropped", "   <tr>   \n\t<td>\n", {"<tr>", "<td>"}},
        {"quoted item keeps its commas and blanks", "\" x, y \"\n", {" x, y "}},
        {"text after the closing quote dropped to the comma", "\"x\" tail,z\n", {"x", "z"}},
        {"an empty line is one empty item", "a\n\nb\n", {"a", "", "b"}},
        {"blanks alone are an empty item", "a\n   \nb", {"a", "", "b"}},
        {"a comma at the end of a line leaves an empty item", "a,\nb\n", {"a", "", "b"}},
        {"quotes inside an unquoted item stay", "<img src=\"x.gif\">\n", {"<img src=\"x.gif\">"}},
        {"an unterminated quote ends with its line", "\"aberto\nb\n", {"aberto", "b"}, 1},
        {"accents", "<!-- missa do 7º dia -->\n", {"<!-- missa do 7º dia -->"}},
        {"nothing", "", {}},
    };
    // The lists are joined with '|' so a failing case prints both lists side by side.
    for (const Caso &c : casos) {
        const ItensModelo r = LerItensModelo(c.texto);
        EXPECT_EQ(r.itens.join('|').toStdString(), c.itens.join('|').toStdString()) << c.nome;
        EXPECT_EQ(r.avisos.size(), c.avisos) << c.nome;
    }
    // A long template is read only as far as a block goes.
    QString longo;
    for (int i = 0; i < 10000; ++i)
        longo += QStringLiteral("linha %1\r\n").arg(i);
    // The second argument caps the item count: with 67, reading stops at "linha 66", the 67th line
    // when counting from 0.
    const ItensModelo r = LerItensModelo(longo, 67);
    ASSERT_EQ(r.itens.size(), 67);
    EXPECT_EQ(r.itens.last(), "linha 66");
}

TEST(EscritaPagina, storedTextIsEscapedAndEveryCharacterReachesThePage)
{
    // The double quote is escaped but the single quote is not.
    EXPECT_EQ(EscapaHtml("<script>alert(\"x\")</script> & 'y'"),
              "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; 'y'");
    // EnderecoImagem percent-encodes the blank, the quote and #, so a photo named after an odd
    // code still resolves.
    EXPECT_EQ(EnderecoImagem("D12 \"a\"#.jpg"), "D12%20%22a%22%23.jpg");
    // The page is written in Windows-1252: ã becomes 0xE3 and € becomes 0x80; ő (U+0151) becomes
    // &#337; and the emoji (U+1F600) becomes &#128512;, because neither has a byte in that code
    // page; LF becomes CR LF.
    EXPECT_EQ(CodificaPagina(QString::fromUtf8("João€ ő 😀\nfim")), QByteArray("Jo\xe3o\x80 &#337; &#128512;\r\nfim"));
}

// The shipped templates hold their replaced items where the writers put the process's data.
TEST(EscritaPagina, shippedTemplatesHaveTheirReplacedItemsInPlace)
{
    // itens is the item count each shipped template must have; trocados lists the 1-based items
    // that must hold the "<!-- substitu" marker.
    struct Caso {
        const char *ficheiro;
        int itens;
        std::vector<int> trocados;
    } casos[] = {{"talvte1b.ovl", 67, {9, 15, 20, 28, 32, 37, 51}}, {"talvte2b.ovl", 63, {9, 17, 24}}};
    for (const Caso &c : casos) {
        // FUNERARIAS_SOURCE_DIR points the test at the templates in the source tree, not at copies
        // in the test folder.
        QFile f(QStringLiteral(FUNERARIAS_SOURCE_DIR "/data/publicacoes/") + c.ficheiro);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const ItensModelo m = LerItensModelo(QString::fromLatin1(f.readAll()));
        EXPECT_TRUE(m.avisos.isEmpty());
        ASSERT_EQ(m.itens.size(), c.itens) << c.ficheiro;
        // k is 1-based, hence k - 1.
        for (int k : c.trocados)
            EXPECT_TRUE(m.itens[k - 1].startsWith("<!-- substitu")) << c.ficheiro << " " << k;
    }
}

// Only the folder helpers are needed; the test builds the template and the process itself.
struct Blocos : testing::Test, PastaPublicacao {};

TEST_F(Blocos, obituaryBlocksFilePinnedByteForByte)
{
    // The template: 67 lines "i1".."i67" in Windows-1252, one with an accent, one quoted with a comma.
    QByteArray modelo;
    for (int i = 1; i <= 67; ++i)
        modelo += i == 3 ? QByteArray("\"<p class=a,b>\"\r\n") : i == 5 ? QByteArray("ora\xe7\xe3o\r\n") : "i" + QByteArray::number(i) + "\r\n";
    escrever("talvte1b.ovl", modelo);
    escrever("textos/oracao.txt", "Descanse\r\nem paz \xe0 Senhora");
    QImage foto(8, 8, QImage::Format_RGB32);
    foto.fill(Qt::gray);
    QDir().mkpath(ficheiro("fotosD"));
    ASSERT_TRUE(foto.save(ficheiro("fotosD/D7.bmp"), "JPG"));
    // The name mixes markup, quotes, an emoji outside Windows-1252 and a trailing blank; the
    // Windows absolute text path still leads to textos/oracao.txt here, as item 37 shows.
    processo({{"Código", "7"},
              {"Nome", QString::fromUtf8("João <b>Ção</b> & \"Zé\" 😀 ")},
              {"DNascimento", QDate(1950, 3, 15)},
              {"Dóbito", QDateTime(QDate(2020, 3, 10), QTime(9, 0))},
              {"Resi_Localidade", "Braga "},
              {"Resi_Cpostal", "Vila Verde "},
              {"neccolocacruz", 1},
              {"DFuneral", QDateTime(QDate(2020, 3, 12), QTime(15, 30))},
              {"nectexto", "C:\\Agencia\\textos\\oracao.txt"}});
    GeracaoPagina g(TipoPublicacao::Necrologia, pasta.dir.path(), bd(), "Necrologia.html");
    const auto r = g.gerar({"7"});
    ASSERT_TRUE(r.ok) << r.motivo.toStdString();

    QByteArray esperado;
    // Each item is followed by CR LF, and only items 9, 15, 20, 28, 32, 37 and 51 differ from the
    // template.
    for (int i = 1; i <= 67; ++i) {
        switch (i) {
        case 3: esperado += "<p class=a,b>"; break;
        case 5: esperado += "ora\xe7\xe3o"; break;
        case 9: esperado += "<img border=\"0\" src=\"D7.jpg\" width=\"100\" height=\"100\"></td>"; break;
        case 15: esperado += "<img border=\"0\" src=\"necrol1.gif\"></td>"; break;
        case 20:
            // Age 69: born 15-03-1950 and died 10-03-2020, five days before turning 70; the blank
            // after "&#128512;" comes from the name's own trailing blank.
            esperado += "<font face=\"Arial\" size=\"2\">Jo\xe3o &lt;b&gt;\xc7\xe3o&lt;/b&gt; &amp; &quot;Z\xe9&quot; &#128512;  - (69 anos) "
                        "</font></b></div>";
            break;
        case 28:
            // Dates are written as dd-mm-yyyy, and both address fields keep their trailing blanks.
            esperado += "<font face=\"Arial\" size=\"2\">N: 15-03-1950 F: 10-03-2020 - Braga  - Vila Verde </font></span></td>";
            break;
        case 32: esperado += "<img src=\"line_c_lace.gif\" width=\"479\" height=\"10\"></td>"; break;
        // The text's own CR LF stays inside the one item.
        case 37: esperado += "<font face=\"Arial\" size=\"2\">Descanse\r\nem paz \xe0 Senhora</font></span></td>"; break;
        case 51:
            // 12 March 2020 was a Thursday, and the date is written out in Portuguese.
            esperado += "<font color=\"#FFFFFF\" face=\"Arial\">Funeral: quinta-feira, 12 de mar\xe7o de 2020 pelas 15:30 horas"
                        "</font></b></td>";
            break;
        default: esperado += "i" + QByteArray::number(i);
        }
        esperado += "\r\n";
    }
    // talvte1b.tmp, the blocks file, is written into the program folder and compared byte for
    // byte.
    EXPECT_EQ(ler("talvte1b.tmp"), esperado);
    EXPECT_EQ(ler("web/D7.jpg"), ler("fotosD/D7.bmp")); // JPEG under .bmp: copied as it is
}

// The block builders are called directly, with a 67-item template and one row of fields.
TEST_F(Blocos, massBlockReplacesAPlaceOnlyWhenItIsFilled_andAgesNeedBothDates)
{
    QStringList itens;
    for (int i = 1; i <= 67; ++i)
        itens << QStringLiteral("i%1").arg(i);
    // Dates are given as text, with a blank Missa7Local, a null birth date and a death in 1800.
    QVariantMap linha{{"Nome", "Rui "},
                      {"Missa7data", "2026-12-17 10:30:00"},
                      {"Missa7Local", "   "},
                      {"MissaMdata", "2027-01-09 18:00:00"},
                      {"MissaMLocal", "Igreja <Matriz> "},
                      {"DNascimento", QVariant()},
                      {"Dóbito", "1800-01-01 00:00:00"}};
    // DadosBloco holds a field getter by name, the notice text and the photo address.
    DadosBloco d{[&](const char *c) { return linha.value(QString::fromUtf8(c)); }, "Texto", "D1.jpg"};
    const QStringList m = GeraBlocoMissas(itens, d);
    // The mass block returns 63 items from a 67-item template, the same count as talvte2b.ovl.
    ASSERT_EQ(m.size(), 63);
    EXPECT_EQ(m[39], "i40");
    // The month mass fills index 46: 9 January 2027 was a Saturday, and its place is escaped.
    EXPECT_EQ(m[46], QString::fromUtf8("<font face=\"Arial\" size=\"2\">Mês - sábado, 9 de janeiro de 2027 pelas 18:00 horas  -  "
                                       "Local: Igreja &lt;Matriz&gt; </font></span></b></td>"));
    // With no birth date there is no age, so the name is followed only by blanks.
    EXPECT_EQ(m[16], "<font face=\"Arial\" size=\"2\">Rui  </font></b></div>");
    const QStringList n = GeraBlocoNecrologia(itens, d);
    ASSERT_EQ(n.size(), 67);
    EXPECT_EQ(n[19], "<font face=\"Arial\" size=\"2\">Rui  </font></b></div>"); // no age, never -1 nor 226
    EXPECT_EQ(n[14], "<img border=\"0\" src=\"necrol0.gif\"></td>");          // no value: no cross
}

} // namespace
