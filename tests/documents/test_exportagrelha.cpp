/*
 * Checks that a grid's texts become .xlsx, .docx and .odt files, then opens each package with a
 * zip reader and streaming XML parsers to read it back. lerFolha rebuilds one sheet from the
 * shared strings, the style formats, the workbook's first sheet name and sheet1's cells and column
 * widths. lerTabelaDocx and lerTabelaOdt flatten a document's table into rows of cell texts and
 * count its title rows. The writers are tested on their own in temporary folders. The window
 * routines run with scripted dialogs, a recording launcher, a fixed clock and a redirected data
 * folder, and all of these are put back on teardown.
 */
#include "core/exportagrelha.h"
#include "documents/exportaword.h"

#include "core/programa.h"
#include "platform/launcher.h"
#include "platform/relogio.h"
#include "platform/scripteddialogs.h"
#include "support/leitorzip.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <map>

namespace {

// ---- reading the files back -------------------------------------------------------------

struct CelulaFolha {
    bool texto = false; // a shared string; else a number
    QString valor;      // the text, or the number as written
    // Left empty for text cells, and for cells whose style index lies past the cellXfs list.
    QString formato;    // the number format; "" for the general one
};

struct Folha {
    QString nome;
    // The keys sort as strings, so "A10" comes before "A2". The tests look cells up by reference
    // and never by position.
    std::map<QString, CelulaFolha> celulas; // by reference: "A1", "B3"
    // Filled from each col element's inclusive min..max range. A single element with min 2 and max
    // 4 therefore gives three entries, all with the same width.
    std::map<int, double> larguras;         // by column, 1-based
};

// The spreadsheet's built-in number formats the writer may fall back on.
QString formatoEmbutido(int id)
{
    // Ids 0 to 4 map to their format codes. Any other id that has no numFmt of its own comes back
    // as "builtin N", so a format comparison fails with the id in view.
    static const std::map<int, QString> embutidos = {
        {0, ""}, {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}};
    const auto it = embutidos.find(id);
    return it == embutidos.end() ? QStringLiteral("builtin %1").arg(id) : it->second;
}

// Reads the parts in this order: shared strings, styles, workbook, worksheet. The cells point into
// the first two tables, so those must be built first. A part that is missing is read as empty XML,
// and the result then has no strings, formats or cells.
Folha lerFolha(const QString &caminho)
{
    Folha f;
    LeitorZip zip(caminho);
    // A failed open is recorded, but reading goes on. Every part then reads back empty.
    EXPECT_TRUE(zip.valido()) << caminho.toStdString();

    QStringList partilhados;
    {
        QXmlStreamReader x(zip.ler("xl/sharedStrings.xml").value_or(QByteArray()));
        QString atual;
        while (!x.atEnd()) {
            x.readNext();
            // One si can hold several t runs, and their texts are joined. The string is appended
            // at the end of si, so its place in the list equals its shared-string index: the
            // second si becomes index 1.
            if (x.isStartElement() && x.name() == u"si")
                atual.clear();
            else if (x.isStartElement() && x.name() == u"t")
                atual += x.readElementText();
            else if (x.isEndElement() && x.name() == u"si")
                partilhados << atual;
        }
    }
    std::map<int, QString> formatosPorId;
    // Indexed by a cell's s attribute, with one entry for each xf in cellXfs, in document order.
    std::vector<QString> formatosPorEstilo;
    {
        QXmlStreamReader x(zip.ler("xl/styles.xml").value_or(QByteArray()));
        // xf elements also appear outside cellXfs, for example in cellStyleXfs. Only the ones
        // inside cellXfs are what a cell's s attribute counts.
        bool emXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"numFmt")
                formatosPorId[x.attributes().value("numFmtId").toInt()] =
                    x.attributes().value("formatCode").toString();
            else if (x.isStartElement() && x.name() == u"cellXfs")
                emXfs = true;
            else if (x.isEndElement() && x.name() == u"cellXfs")
                emXfs = false;
            else if (emXfs && x.isStartElement() && x.name() == u"xf") {
                const int id = x.attributes().value("numFmtId").toInt();
                // Relies on the numFmts block coming before cellXfs, as the schema orders them. A
                // custom id seen later would fall back to formatoEmbutido.
                formatosPorEstilo.push_back(formatosPorId.count(id) ? formatosPorId[id] : formatoEmbutido(id));
            }
        }
    }
    {
        QXmlStreamReader x(zip.ler("xl/workbook.xml").value_or(QByteArray()));
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"sheet" && f.nome.isEmpty())
                f.nome = x.attributes().value("name").toString();
    }
    // This reader stays in scope after the loop so that its hasError can be checked.
    QXmlStreamReader x(zip.ler("xl/worksheets/sheet1.xml").value_or(QByteArray()));
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"col") {
            const auto a = x.attributes();
            for (int c = a.value("min").toInt(); c <= a.value("max").toInt(); ++c)
                f.larguras[c] = a.value("width").toDouble();
        } else if (x.isStartElement() && x.name() == u"c") {
            const auto a = x.attributes();
            const QString ref = a.value("r").toString();
            CelulaFolha c;
            // Only t="s" marks a shared string. A number cell, or one with no t attribute, keeps v
            // exactly as written.
            c.texto = a.value("t") == u"s";
            const int estilo = a.value("s").toInt();
            // Parsed as (texto || out of range) ? empty : format. A missing s attribute reads as
            // 0, which is the first xf.
            c.formato = c.texto || estilo >= int(formatosPorEstilo.size()) ? QString() : formatosPorEstilo[estilo];
            // Walks the cell's child elements until its end tag. Only v is kept, and any other
            // child is skipped whole.
            while (x.readNextStartElement()) {
                if (x.name() == u"v")
                    c.valor = x.readElementText();
                else
                    x.skipCurrentElement();
            }
            if (c.texto)
                c.valor = partilhados.value(c.valor.toInt());
            f.celulas[ref] = c;
        }
    }
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    return f;
}

// The table of a .docx or .odt as rows of cell texts, line breaks and tabs as "\n" and "\t".
struct TabelaLida {
    QList<QStringList> linhas;
    int linhasTitulo = 0; // rows marked to repeat as the title
};

// Each tr opens a new row. Each tblHeader counts one title row. Runs' t texts are appended to the
// current cell, with tab and br turned into "\t" and "\n". The cell is pushed into the latest row
// when its tc ends.
TabelaLida lerTabelaDocx(const QByteArray &xml)
{
    TabelaLida t;
    QXmlStreamReader x(xml);
    QString celula;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == u"tr")
                t.linhas.append(QStringList());
            else if (x.name() == u"tblHeader")
                ++t.linhasTitulo;
            else if (x.name() == u"tc")
                celula.clear();
            else if (x.name() == u"t")
                celula += x.readElementText();
            else if (x.name() == u"tab")
                celula += QLatin1Char('\t');
            else if (x.name() == u"br")
                celula += QLatin1Char('\n');
        } else if (x.isEndElement() && x.name() == u"tc") {
            t.linhas.last() << celula;
        }
    }
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    return t;
}

// Text arrives as character events between elements, so it is appended as it is read. Events
// before the first row are ignored. A text:s element stands for text:c spaces, or one space when c
// is absent: c="3" gives three spaces, and no c gives toInt 0, which qMax raises to 1.
TabelaLida lerTabelaOdt(const QByteArray &xml)
{
    TabelaLida t;
    QXmlStreamReader x(xml);
    QString celula;
    bool emTitulo = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == u"table-header-rows")
                emTitulo = true;
            else if (x.name() == u"table-row") {
                t.linhas.append(QStringList());
                // The bool adds 1 for each row that lies inside table-header-rows.
                t.linhasTitulo += emTitulo;
            } else if (x.name() == u"table-cell")
                celula.clear();
            else if (x.name() == u"s")
                celula += QString(qMax(1, x.attributes().value("text:c").toInt()), QLatin1Char(' '));
            else if (x.name() == u"tab")
                celula += QLatin1Char('\t');
            else if (x.name() == u"line-break")
                celula += QLatin1Char('\n');
        } else if (x.isCharacters() && !t.linhas.isEmpty()) {
            celula += x.text();
        } else if (x.isEndElement()) {
            if (x.name() == u"table-cell")
                t.linhas.last() << celula;
            else if (x.name() == u"table-header-rows")
                emTitulo = false;
        }
    }
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    return t;
}

// Compared with the package's stored mimetype entry and searched for in the manifest.
const char kMimeOdt[] = "application/vnd.oasis.opendocument.text";

// ---- the grid as texts -----------------------------------------------------------------------

TEST(TabelaTextos, fromGrid_titlesRowThenEveryCellAsShown)
{
    // Two data rows under a title row make three rows, because a hidden row is exported too. A
    // cell with no item reads as "", and the line break inside "Ana\nSá" is kept.
    QTableWidget g(2, 3);
    g.setHorizontalHeaderLabels({"Código", "Nome", "Valor"});
    g.setItem(0, 0, new QTableWidgetItem("007"));
    g.setItem(0, 1, new QTableWidgetItem("Ana\nSá"));
    auto *numero = new QTableWidgetItem;
    numero->setData(Qt::DisplayRole, 2.5);
    // The grid's locale formats the double 2.5 as it is displayed, with a Portuguese comma, giving
    // "2,5".
    g.setLocale(QLocale(QLocale::Portuguese, QLocale::Portugal));
    g.setItem(1, 2, numero);
    g.setRowHidden(1, true); // hidden rows go too

    const TabelaTextos t = TabelaTextos::deGrelha(&g);
    ASSERT_EQ(t.linhas(), 3);
    ASSERT_EQ(t.colunas(), 3);
    const QStringList esperado[] = {{"Código", "Nome", "Valor"}, {"007", "Ana\nSá", ""}, {"", "", "2,5"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(t.texto(r, c), esperado[r][c]) << r << "," << c;

    // Titles kept in the first row of a grid without a shown header: no title row is added.
    g.horizontalHeader()->hide();
    // With the header hidden, no title row is added, so row 0 is the first data row.
    EXPECT_EQ(TabelaTextos::deGrelha(&g).texto(0, 0), "007");

    // Row titles shown: they lead every row, under an empty corner.
    g.horizontalHeader()->show();
    // Showing the row titles adds a leading column, so 3 columns become 4. The header row gets an
    // empty corner cell.
    g.setVerticalHeaderLabels({"1º", "2º"});
    const TabelaTextos comLinhas = TabelaTextos::deGrelha(&g);
    EXPECT_EQ(comLinhas.colunas(), 4);
    EXPECT_EQ(comLinhas.texto(0, 0), "");
    EXPECT_EQ(comLinhas.texto(0, 1), "Código");
    EXPECT_EQ(comLinhas.texto(2, 0), "2º");
    EXPECT_EQ(comLinhas.texto(2, 3), "2,5");
}

// ---- the files -----------------------------------------------------------------------------

class EscritaFicheiros : public ::testing::Test {
protected:
    // A fresh folder for each test, deleted along with the fixture.
    QTemporaryDir dir;
    QString caminho(const QString &nome) const { return dir.filePath(nome); }
};

TEST_F(EscritaFicheiros, xlsx3x2_readsBackCellByCell)
{
    // "1.234,56" uses a dot to group thousands and a comma for the decimals. It must be stored as
    // 1234.56 with format "#,##0.00". "007" stays as text.
    const TabelaTextos t{{"Código", "Nome"}, {"007", "Ana Sá"}, {"12", "1.234,56"}};
    const QString f = caminho("grelha.xlsx");
    ASSERT_EQ(ExportaGrelha::escreverXlsx(t, f), "");

    const Folha folha = lerFolha(f);
    // The writer names its only sheet "Folha1".
    EXPECT_EQ(folha.nome, "Folha1");
    ASSERT_EQ(folha.celulas.size(), 6u);
    const struct {
        const char *ref;
        bool texto;
        const char *valor;
        const char *formato;
    } esperado[] = {
        {"A1", true, "Código", ""},  {"B1", true, "Nome", ""},
        {"A2", true, "007", ""},     {"B2", true, "Ana Sá", ""},
        {"A3", false, "12", ""},     {"B3", false, "1234.56", "#,##0.00"},
    };
    for (const auto &e : esperado) {
        ASSERT_TRUE(folha.celulas.count(e.ref)) << e.ref;
        const CelulaFolha &c = folha.celulas.at(e.ref);
        EXPECT_EQ(c.texto, e.texto) << e.ref;
        if (e.texto)
            EXPECT_EQ(c.valor, QString::fromUtf8(e.valor)) << e.ref;
        else
            EXPECT_DOUBLE_EQ(c.valor.toDouble(), QString::fromLatin1(e.valor).toDouble()) << e.ref;
        EXPECT_EQ(c.formato, QString::fromLatin1(e.formato)) << e.ref;
    }
}

TEST_F(EscritaFicheiros, xlsx_numbersAndDatesOnlyWhenTheyShowTheSameText)
{
    // The day count from 1899-12-30 is the spreadsheet's date serial. "05-03-2024" must be stored
    // as that number with format "dd-mm-yyyy".
    const qint64 serial = QDate(1899, 12, 30).daysTo(QDate(2024, 3, 5));
    const struct {
        const char *texto;
        bool numero; // else the exact text, or no cell when empty
        double valor;
        const char *formato;
    } casos[] = {
        {"12", true, 12, ""},
        {"-3", true, -3, ""},
        {"0", true, 0, ""},
        {"1.234", true, 1234, "#,##0"},
        {"1.234,56", true, 1234.56, "#,##0.00"},
        {"1234,5", true, 1234.5, "0.0"},
        {"-0,50", true, -0.5, "0.00"},
        {"123456789012", true, 123456789012.0, "0"},
        {"05-03-2024", true, double(serial), "dd-mm-yyyy"},
        {"007", false, 0, ""},               // a code keeps its zeros
        {"-0", false, 0, ""},
        {"12.34", false, 0, ""},             // not a Portuguese number
        {"1,2,3", false, 0, ""},
        {"1.23,4", false, 0, ""},
        {"1234567890123456", false, 0, ""}, // beyond the spreadsheet's 15 digits
        {" 12", false, 0, ""},
        {"01-01-1800", false, 0, ""},        // before the spreadsheet's first date
        {"31-02-2024", false, 0, ""},
        {"5-3-2024", false, 0, ""},
        {"", false, 0, ""},
    };
    // One column, with one row per case in order, so case i lands in cell Ai.
    TabelaTextos t;
    for (const auto &c : casos)
        t.acrescentar({QString::fromUtf8(c.texto)});
    const QString f = caminho("casos.xlsx");
    ASSERT_EQ(ExportaGrelha::escreverXlsx(t, f), "");
    const Folha folha = lerFolha(f);

    int linha = 0;
    for (const auto &c : casos) {
        const QString ref = QStringLiteral("A%1").arg(++linha);
        // An empty text writes no cell at all, rather than a cell holding an empty string.
        if (!*c.texto) {
            EXPECT_FALSE(folha.celulas.count(ref)) << "an empty text is an empty cell";
            continue;
        }
        ASSERT_TRUE(folha.celulas.count(ref)) << c.texto;
        const CelulaFolha &cel = folha.celulas.at(ref);
        EXPECT_EQ(!cel.texto, c.numero) << c.texto;
        if (c.numero) {
            EXPECT_DOUBLE_EQ(cel.valor.toDouble(), c.valor) << c.texto;
            EXPECT_EQ(cel.formato, QString::fromLatin1(c.formato)) << c.texto;
        } else {
            EXPECT_EQ(cel.valor, QString::fromUtf8(c.texto));
        }
    }
}

TEST_F(EscritaFicheiros, xlsx_columnWidthsGrowWithTheLongestText)
{
    // Column B's longest text is below the title; D's is a wide-lettered one of E's length;
    // F's text has a short first line; A has no text at all.
    const TabelaTextos t{
        {"", "N", "Nome", "iiiiiiiiii", "WWWWWWWWWW", "Observações\nx"},
        {"", "Manuel", "Nome completo do falecido", "", "", ""},
        {"", "", "", "", "", "Uma linha muito mais comprida que as outras"},
    };
    const QString f = caminho("larguras.xlsx");
    ASSERT_EQ(ExportaGrelha::escreverXlsx(t, f), "");
    // Widths are keyed by 1-based column: 1 is A and 6 is F.
    const auto l = lerFolha(f).larguras;

    // Every text in column A is empty.
    EXPECT_FALSE(l.count(1)) << "a column without text keeps the default width";
    ASSERT_TRUE(l.count(2) && l.count(3) && l.count(4) && l.count(5) && l.count(6));
    EXPECT_GT(l.at(3), l.at(2));
    // F is measured by its longest line, which is in the third row. The short first line of
    // "Observações\nx" does not set it.
    EXPECT_GT(l.at(6), l.at(3));
    // Ten W must measure more than twice ten i, so larguraColuna weighs each letter's width and
    // not just the count of letters.
    EXPECT_GT(l.at(5), 2 * l.at(4)); // measured by the letters, not only their count
    // B's widest text is "Manuel" in a data row, so it is wider than the title "N" alone.
    EXPECT_GT(l.at(2), ExportaGrelha::larguraColuna({"N"}));
    // Only the widest text counts, so adding the narrower "N" leaves the width unchanged.
    EXPECT_DOUBLE_EQ(ExportaGrelha::larguraColuna({"Manuel", "N"}), ExportaGrelha::larguraColuna({"Manuel"}));
    // Texts that are all empty give 0. This matches column A having no col entry.
    EXPECT_EQ(ExportaGrelha::larguraColuna({"", ""}), 0);
    // Very long texts are capped at 255.
    EXPECT_EQ(ExportaGrelha::larguraColuna({QString(1000, 'W')}), 255); // the spreadsheet's limit
}

// The .docx and the .odt: the table's cells in order and a valid package.
class EscritaDocumento : public EscritaFicheiros, public ::testing::WithParamInterface<FormatoExportacao> {
protected:
    bool odt() const { return GetParam() == FormatoExportacao::Odt; }
    QString escrever(const TabelaTextos &t, const QString &f)
    {
        // The test parameter selects both the writer here and the part and parser in ler.
        return odt() ? ExportaGrelha::escreverOdt(t, f) : ExportaGrelha::escreverDocx(t, f);
    }
    TabelaLida ler(const QString &f)
    {
        LeitorZip zip(f);
        EXPECT_TRUE(zip.valido());
        // The table's XML part: content.xml in an .odt, word/document.xml in a .docx.
        const auto xml = zip.ler(odt() ? "content.xml" : "word/document.xml");
        EXPECT_TRUE(xml.has_value());
        return odt() ? lerTabelaOdt(xml.value_or(QByteArray())) : lerTabelaDocx(xml.value_or(QByteArray()));
    }
};

TEST_P(EscritaDocumento, holdsTheCellsInOrder_titleRowRepeated)
{
    // Covers XML special characters, runs of spaces including leading and trailing ones, a line
    // break, a tab, and the control character \x01.
    const TabelaTextos t{
        {"Código", "Nome", "Notas"},
        {"1", "<Ana> & \"Sá\"", ""},
        {"2", "  dois  espaços ", "linha 1\nlinha\t2\x01"},
    };
    const QString f = caminho(odt() ? "grelha.odt" : "grelha.docx");
    ASSERT_EQ(escrever(t, f), "");

    const TabelaLida lida = ler(f);
    const QList<QStringList> esperado = {
        {"Código", "Nome", "Notas"},
        {"1", "<Ana> & \"Sá\"", ""},
        {"2", "  dois  espaços ", "linha 1\nlinha\t2"}, // a control character has no place in a document
    };
    EXPECT_EQ(lida.linhas, esperado);
    // Exactly one row is marked as the title row that repeats on each page.
    EXPECT_EQ(lida.linhasTitulo, 1);
}

TEST_P(EscritaDocumento, isAValidPackageOfItsKind)
{
    const QString f = caminho(odt() ? "x.odt" : "x.docx");
    ASSERT_EQ(escrever(TabelaTextos{{"Só o título"}}, f), "");
    LeitorZip zip(f);
    ASSERT_TRUE(zip.valido());
    const QStringList entradas = zip.entradas();

    // Every .xml or .rels entry must parse to the end with no XML error.
    for (const QString &e : entradas)
        if (e.endsWith(".xml") || e.endsWith(".rels")) {
            QXmlStreamReader x(zip.ler(e).value_or(QByteArray()));
            while (!x.atEnd())
                x.readNext();
            EXPECT_FALSE(x.hasError()) << e.toStdString() << ": " << x.errorString().toStdString();
        }
    if (odt()) {
        ASSERT_FALSE(entradas.isEmpty());
        // The ODF packaging rule: mimetype is the first entry, stored uncompressed (ZIP_CM_STORE),
        // and holds exactly the media type.
        EXPECT_EQ(entradas.first(), "mimetype");
        EXPECT_EQ(zip.metodo("mimetype"), ZIP_CM_STORE);
        EXPECT_EQ(zip.ler("mimetype"), QByteArray(kMimeOdt));
        const QByteArray manifesto = zip.ler("META-INF/manifest.xml").value_or(QByteArray());
        EXPECT_TRUE(manifesto.contains("manifest:full-path=\"content.xml\""));
        EXPECT_TRUE(manifesto.contains(kMimeOdt));
    } else {
        // The content types must declare word/document.xml as the main part, and the root
        // relationships must point to it.
        const QByteArray tipos = zip.ler("[Content_Types].xml").value_or(QByteArray());
        EXPECT_TRUE(tipos.contains("PartName=\"/word/document.xml\" ContentType=\"application/"
                                   "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\""));
        EXPECT_TRUE(zip.ler("_rels/.rels").value_or(QByteArray()).contains("Target=\"word/document.xml\""));
    }
    // A table with one cell reads back as a single row.
    EXPECT_EQ(ler(f).linhas, QList<QStringList>{{"Só o título"}});
}

// Test names end in "docx" or "odt".
INSTANTIATE_TEST_SUITE_P(Formatos, EscritaDocumento,
                         ::testing::Values(FormatoExportacao::Docx, FormatoExportacao::Odt),
                         [](const auto &info) { return info.param == FormatoExportacao::Odt ? "odt" : "docx"; });

TEST_F(EscritaFicheiros, writeIntoAnUnwritablePlace_givesTheReasonAndLeavesNoFile)
{
    // A plain file named "ficheiro" means no folder can be created under that name.
    QFile bloqueio(caminho("ficheiro"));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    const TabelaTextos t{{"a", "b"}, {"1", "2"}};
    using Escritor = QString (*)(const TabelaTextos &, const QString &);
    for (Escritor escrever : {Escritor(&ExportaGrelha::escreverXlsx), Escritor(&ExportaGrelha::escreverDocx),
                              Escritor(&ExportaGrelha::escreverOdt)}) {
        // Writing needs "ficheiro/sub", which cannot be created because "ficheiro" is a file.
        const QString f = caminho("ficheiro/sub/grelha.x"); // a folder that is a file
        const QString erro = escrever(t, f);
        EXPECT_TRUE(erro.startsWith("Não foi possível escrever o ficheiro")) << erro.toStdString();
    }
    // After all three failures, only the blocking file remains: no partial or temporary file is
    // left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"ficheiro"});
}

// ---- the routines the windows call ---------------------------------------------------------------

class Exportacao : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedDialogs dialogos;
    UsarDialogs usar{dialogos};
    RecordingLauncher abridor;
    // The fixed clock makes the dated file names predictable.
    RelogioFixo relogioFixo{QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0))};
    QString pastaAnterior;
    QTableWidget grelha{2, 2};

    void SetUp() override
    {
        setLauncher(&abridor);
        setRelogio(&relogioFixo);
        pastaAnterior = programa().PastaDados;
        // Exports go under PastaDados. It is pointed at the temporary folder and restored in
        // TearDown.
        programa().PastaDados = dir.path();
        grelha.setHorizontalHeaderLabels({"Processo", "Nome"});
        grelha.setItem(0, 0, new QTableWidgetItem("1"));
        grelha.setItem(0, 1, new QTableWidgetItem("Ana"));
        grelha.setItem(1, 0, new QTableWidgetItem("2"));
        grelha.setItem(1, 1, new QTableWidgetItem("Rui"));
    }
    void TearDown() override
    {
        programa().PastaDados = pastaAnterior;
        setRelogio(nullptr);
        setLauncher(nullptr);
        // Fails the test if the scripted dialogs recorded any failures.
        EXPECT_TRUE(dialogos.falhas().isEmpty());
    }
    QString pastaExportacoes() const { return dir.filePath("exportações"); }
    QStringList ficheirosExportados() const
    {
        // Hidden files are included, so a leftover hidden file would also be counted.
        return QDir(pastaExportacoes()).entryList(QDir::Files | QDir::Hidden);
    }
};

struct CasoExportacao {
    const char *nome;
    QString (*exportar)(const QTableWidget *);
    const char *extensao;
    const char *destino; // as the failure message names it
};

// Each case gives its test-name suffix, the routine called with title "Listagem", the expected
// extension, and how the failure message names its destination.
const CasoExportacao kCasos[] = {
    {"xlsx", [](const QTableWidget *g) { return ExportaExcel(g, "Listagem"); }, "xlsx", "a folha de cálculo"},
    {"docx", [](const QTableWidget *g) { return ExportaWord(g, FormatoExportacao::Docx, "Listagem"); }, "docx",
     "o documento"},
    {"odt", [](const QTableWidget *g) { return ExportaWord(g, FormatoExportacao::Odt, "Listagem"); }, "odt",
     "o documento"},
};

class ExportacaoFormatos : public Exportacao, public ::testing::WithParamInterface<CasoExportacao> {};

TEST_P(ExportacaoFormatos, writesANewFileInTheExportFolder_andHandsItToTheDesktop)
{
    const QString ext = QString::fromLatin1(GetParam().extensao);
    const QString primeiro = GetParam().exportar(&grelha);
    // The name is the title, the clock's "yyyy-MM-dd HH.mm.ss" and the extension.
    EXPECT_EQ(primeiro, QDir(pastaExportacoes()).filePath("Listagem 2024-03-05 14.30.00." + ext));
    // A second export in the same second never replaces the first one.
    const QString segundo = GetParam().exportar(&grelha);
    // When the name is already taken, " (2)" goes before the extension, so the first file stays as
    // it is.
    EXPECT_EQ(segundo, QDir(pastaExportacoes()).filePath("Listagem 2024-03-05 14.30.00 (2)." + ext));

    EXPECT_TRUE(dialogos.mensagens().empty());
    // Each new file is handed to the desktop once, as a file URL, in the order written.
    ASSERT_EQ(abridor.aberturas().size(), 2u);
    EXPECT_EQ(abridor.aberturas()[0], QUrl::fromLocalFile(primeiro));
    EXPECT_EQ(abridor.aberturas()[1], QUrl::fromLocalFile(segundo));
    EXPECT_EQ(ficheirosExportados().size(), 2);
    EXPECT_TRUE(LeitorZip(primeiro).valido());
}

TEST_P(ExportacaoFormatos, unwritableFolder_givesTheMessage_noFileNoOpening)
{
    // A file with the export folder's name stops the folder from being created.
    QFile bloqueio(pastaExportacoes()); // a file where the folder should be
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();

    // On failure the routine returns "" and shows one critical message naming the destination and
    // the folder in native separators. Nothing is opened.
    EXPECT_EQ(GetParam().exportar(&grelha), "");
    ASSERT_EQ(dialogos.mensagens().size(), 1u);
    EXPECT_EQ(dialogos.mensagens()[0].texto,
              QStringLiteral("Não foi possível exportar a grelha para %1.\nNão foi possível criar a pasta \"%2\".")
                  .arg(QString::fromUtf8(GetParam().destino), QDir::toNativeSeparators(pastaExportacoes())));
    EXPECT_EQ(dialogos.mensagens()[0].icone, Icone::Critico);
    EXPECT_TRUE(abridor.aberturas().empty());
    // Only the blocking file is in the data folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"exportações"});
}

TEST_P(ExportacaoFormatos, desktopCannotOpen_keepsTheFileAndSaysWhere)
{
    // When opening fails, the file is kept, its path is still returned, and one message gives the
    // path in native separators.
    abridor.setAberturaFalha(true);
    const QString f = GetParam().exportar(&grelha);
    ASSERT_FALSE(f.isEmpty());
    EXPECT_TRUE(QFile::exists(f));
    ASSERT_EQ(dialogos.mensagens().size(), 1u);
    EXPECT_EQ(dialogos.mensagens()[0].texto,
              QStringLiteral("Foi criado o ficheiro \"%1\", mas não foi possível abri-lo com o programa "
                             "predefinido do sistema.")
                  .arg(QDir::toNativeSeparators(f)));
}

TEST_P(ExportacaoFormatos, gridWithoutCells_saysSoAndWritesNothing)
{
    // A default QTableWidget has no rows and no columns.
    QTableWidget vazia;
    EXPECT_EQ(GetParam().exportar(&vazia), "");
    ASSERT_EQ(dialogos.mensagens().size(), 1u);
    EXPECT_EQ(dialogos.mensagens()[0].texto, "A grelha não tem dados para exportar.");
    EXPECT_TRUE(abridor.aberturas().empty());
    // The export folder is not even created when there is nothing to write.
    EXPECT_FALSE(QFileInfo::exists(pastaExportacoes()));
}

INSTANTIATE_TEST_SUITE_P(Formatos, ExportacaoFormatos, ::testing::ValuesIn(kCasos),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST_F(Exportacao, titleRowOnly_givesOneFilledRow)
{
    // No data rows, but the header row still gives one filled row.
    QTableWidget soTitulos(0, 2);
    soTitulos.setHorizontalHeaderLabels({"Processo", "Nome"});
    const QString f = ExportaExcel(&soTitulos);
    // Called without a title, the file name starts with "Exportação" and the date.
    EXPECT_TRUE(QFileInfo(f).fileName().startsWith("Exportação 2024-03-05"));
    const Folha folha = lerFolha(f);
    ASSERT_EQ(folha.celulas.size(), 2u);
    EXPECT_EQ(folha.celulas.at("A1").valor, "Processo");
    EXPECT_EQ(folha.celulas.at("B1").valor, "Nome");

    // Called with only the grid, ExportaWord writes a .docx, since the test reads
    // word/document.xml from it.
    LeitorZip docx(ExportaWord(&soTitulos));
    EXPECT_EQ(lerTabelaDocx(docx.ler("word/document.xml").value_or(QByteArray())).linhas,
              (QList<QStringList>{{"Processo", "Nome"}}));
}

} // namespace
