// The condolence book: condol.ini, the printed sheet on the recording printer page, and the
// window on a program folder with the page models.
#include "documents/condol1.h"
#include "documents/condolencias.h"
#include "support/leitorpdf.h"
#include "support/pastaprograma.h"
#include "support/processofalso.h"

#include "platform/fotos.h"
#include "platform/printerrecorderpage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

// Checks the condolence book from three sides: condol.ini, read and written through
// Condolencias::lerIni and gravarIni; the sheets that Condolencias::imprimir records on a
// PrinterRecorderPage, checked record by record; and the Condol1 window, driven through its child
// widgets by their object names. The JanelaCondolencias fixture builds a program folder with the
// model pictures, a photo and two HTML texts, installs a fake process and sends the window's
// printing to a recorder. Its destructor undoes those hooks. The PrintTo overload sits in the Qt
// namespace so googletest finds it by argument-dependent lookup and shows a failing QString as
// quoted text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

using Tipo = PrinterRecorderPage::Registo::Tipo;

// ASSERT_TRUE returns only from this void helper, so after a failed open the calling test records
// the failure and keeps running.
void escreverFicheiro(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Returns an empty array for a missing or unreadable file, so comparing it with expected bytes
// also fails when the file was never written.
QByteArray lerFicheiro(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A solid gray RGB32 picture of the given width and height, for checks where only the size of a
// picture matters.
QImage imagem(int l, int a)
{
    QImage i(l, a, QImage::Format_RGB32);
    i.fill(Qt::gray);
    return i;
}

} // namespace

TEST(CondolIni, oneLineReadWhole_missingFileEmpty_writtenInWindows1252WithCrLf)
{
    QTemporaryDir dir;
    // A folder with no ini at all reads as a null QString rather than an error.
    EXPECT_EQ(Condolencias::lerIni(dir.path()), QString()); // no file
    // Each case is written to FicheiroIni and read back. lerIni keeps only the first line, trims
    // surrounding spaces and drops enclosing double quotes, but keeps commas inside the name. With
    // no line ending the whole content is the name, and an empty file or a lone CRLF reads as
    // empty.
    const struct {
        QByteArray bytes;
        const char *lido;
    } casos[] = {
        {"\r\n", ""},
        {"", ""},
        {"  c:\\kalmero\\textosoriginais\\condol\xeancias1.rtf  \r\nsegunda linha\r\n",
         "c:\\kalmero\\textosoriginais\\condolências1.rtf"},
        {"Textos\\Silva, Ana.rtf\r\n", "Textos\\Silva, Ana.rtf"}, // the comma is part of the name
        {"\"Textos\\a,b.rtf\"\r\n", "Textos\\a,b.rtf"},
        {"sem fim de linha.rtf", "sem fim de linha.rtf"},
    };
    for (const auto &c : casos) {
        escreverFicheiro(dir.filePath(Condolencias::FicheiroIni), c.bytes);
        EXPECT_EQ(Condolencias::lerIni(dir.path()), QString::fromUtf8(c.lido)) << c.bytes.toStdString();
    }
    // gravarIni stores the name in the single-byte code page followed by CRLF, which the next line
    // checks byte for byte, and lerIni turns it back into the same QString.
    ASSERT_TRUE(Condolencias::gravarIni(dir.path(), QStringLiteral("Textos\\condolências, Maria.rtf")));
    EXPECT_EQ(lerFicheiro(dir.filePath(Condolencias::FicheiroIni)), QByteArray("Textos\\condol\xeancias, Maria.rtf\r\n"));
    EXPECT_EQ(Condolencias::lerIni(dir.path()), QStringLiteral("Textos\\condolências, Maria.rtf"));

    // A name the code page cannot hold is refused and the line stays.
    QString erro;
    // Ł has no place in the code page, so gravarIni returns false and names the offending
    // character in quotes in erro. The earlier line stays on disk unchanged, as the byte check
    // below shows.
    EXPECT_FALSE(Condolencias::gravarIni(dir.path(), QStringLiteral("Textos\\Łódź.rtf"), &erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("\"Ł\""))) << erro.toStdString();
    EXPECT_EQ(lerFicheiro(dir.filePath(Condolencias::FicheiroIni)), QByteArray("Textos\\condol\xeancias, Maria.rtf\r\n"));

    // The file an agency copied from Windows, found and written back under its own name.
    ASSERT_TRUE(QFile::rename(dir.filePath(Condolencias::FicheiroIni), dir.filePath(QStringLiteral("CONDOL.INI"))));
    // After the rename only the upper-case CONDOL.INI exists, yet lerIni still finds it. gravarIni
    // then rewrites that same file, and the folder listing shows that no second, lower-case file
    // appeared.
    EXPECT_EQ(Condolencias::lerIni(dir.path()), QStringLiteral("Textos\\condolências, Maria.rtf"));
    ASSERT_TRUE(Condolencias::gravarIni(dir.path(), QStringLiteral("Textos\\outro.rtf")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("CONDOL.INI")});
    EXPECT_EQ(Condolencias::lerIni(dir.path()), QStringLiteral("Textos\\outro.rtf"));
}

TEST(Condolencias, copiesAreWholeNumbersOfZeroOrMore_linesStepByTheChosenCount)
{
    // numeroCopias accepts only a whole number of zero or more, trimmed of spaces. Zero is valid,
    // while a minus sign, a decimal point or comma, words and empty text give no value.
    const struct {
        const char *texto;
        std::optional<int> copias;
    } copias[] = {{"1", 1}, {" 3 ", 3}, {"0", 0}, {"-1", std::nullopt}, {"1.5", std::nullopt},
                  {"1,5", std::nullopt}, {"dois", std::nullopt}, {"", std::nullopt}};
    for (const auto &c : copias)
        EXPECT_EQ(Condolencias::numeroCopias(QString::fromUtf8(c.texto)), c.copias) << c.texto;
    // passoLinhas maps the chosen line count to the gap between ruled lines in twips: 11 gives
    // 1000, 15 gives 750 and 22 gives 500. Any other text, including 30, an empty string or a
    // word, falls back to 500.
    const struct {
        const char *linhas;
        int passo;
    } passos[] = {{"22", 500}, {"15", 750}, {"11", 1000}, {" 11 ", 1000}, {"30", 500}, {"", 500}, {"onze", 500}};
    for (const auto &p : passos)
        EXPECT_EQ(Condolencias::passoLinhas(QString::fromUtf8(p.linhas)), p.passo) << p.linhas;
}

TEST(Condolencias, sheets_bandPhotoNameCounterTextRulesAndDivider_onePagePerSheet)
{
    QTextDocument texto;
    texto.setPlainText(QStringLiteral("Sentidos pêsames"));
    const QString nome = QStringLiteral("Funerária Exemplo do Lima").leftJustified(40);
    // Lines start at y 5000 and repeat every passoLinhas step while they stay at or below 16000.
    // For 11, a step of 1000 gives 12 lines ending at 5000 + 11 × 1000 = 16000. For 15, a step of
    // 750 stops at 15500 because the next line would be at 16250. For 22 and 30, a step of 500
    // gives 23 lines ending at 16000.
    const struct {
        const char *linhas;
        int quantas;
        int ultima;
    } casos[] = {{"11", 12, 16000}, {"15", 15, 15500}, {"22", 23, 16000}, {"30", 23, 16000}};
    for (const auto &c : casos) {
        // A new recorder for each case, so the job and page counts start from zero.
        PrinterRecorderPage p;
        Condolencias::Folhas f;
        f.banda = imagem(1197, 553);
        f.foto = imagem(120, 160);
        f.texto = &texto;
        f.nomeFuneraria = nome;
        f.imprimirNome = true;
        f.imprimirPaginacao = true;
        // Three copies become three pages of a single job, each with the same records and its own
        // page counter.
        f.copias = 3;
        f.copiasTexto = QStringLiteral("3");
        f.linhas = QString::fromUtf8(c.linhas);
        Condolencias::imprimir(p, f);
        ASSERT_EQ(p.trabalhos(), 1);
        EXPECT_EQ(p.trabalhosTerminados(), 1);
        ASSERT_EQ(p.paginas(1), 3) << c.linhas;
        for (int j = 1; j <= 3; ++j) {
            std::vector<PrinterRecorderPage::Registo> imagens, textos, linhas, desenhos;
            // Records are grouped by kind, keeping drawing order within each group. Text records
            // with empty text are skipped, so only the two name records and the counter are
            // counted.
            for (const auto &r : p.daPagina(j)) {
                if (r.tipo == Tipo::Imagem)
                    imagens.push_back(r);
                else if (r.tipo == Tipo::Texto && !r.texto.isEmpty())
                    textos.push_back(r);
                else if (r.tipo == Tipo::Linha)
                    linhas.push_back(r);
                else if (r.tipo == Tipo::Desenho)
                    desenhos.push_back(r);
            }
            ASSERT_EQ(imagens.size(), 2u);
            // The band starts at the page origin and is drawn 11490 × 5305 wide and high, while
            // the record keeps the source size 1197 × 553. The photo goes into a 2300 square at
            // 660,660.
            EXPECT_EQ(imagens[0].rect, QRectF(0, 0, 11490, 5305));
            EXPECT_EQ(imagens[0].tamanhoImagem, QSize(1197, 553));
            EXPECT_EQ(imagens[1].rect, QRectF(660, 660, 2300, 2300));
            ASSERT_EQ(textos.size(), 3u);
            // The name white, then black 15 twips lower and to the right; then the counter.
            EXPECT_EQ(textos[0].texto, nome);
            EXPECT_EQ(textos[0].posicao, QPointF(400, 3400));
            EXPECT_EQ(textos[0].cor, QBColor(15));
            EXPECT_TRUE(textos[0].fontBold);
            EXPECT_EQ(textos[0].fontName, QStringLiteral("Arial"));
            EXPECT_EQ(textos[0].fontSize, 9);
            EXPECT_EQ(textos[1].texto, nome);
            EXPECT_EQ(textos[1].posicao, QPointF(415, 3415));
            EXPECT_EQ(textos[1].cor, QBColor(0));
            EXPECT_EQ(textos[2].texto, QStringLiteral("Página %1 de 3").arg(j));
            EXPECT_EQ(textos[2].posicao, QPointF(5200, 4775));
            ASSERT_EQ(desenhos.size(), 1u);
            // The text document is drawn in a box from x 3700 and y 600, leaving 900 on the right
            // and 1440 at the bottom of an 11906 × 16837 page, so the box is 7306 wide and 14797
            // high.
            EXPECT_EQ(desenhos[0].rect, QRectF(3700, 600, 11906 - 3700 - 900, 16837 - 600 - 1440));
            // The ruled lines across the page, then the divider.
            ASSERT_EQ(int(linhas.size()), c.quantas + 1) << c.linhas;
            const int passo = Condolencias::passoLinhas(QString::fromUtf8(c.linhas));
            for (int i = 0; i < c.quantas; ++i) {
                // Every ruled line spans the full width the recorder reports and is 3 wide.
                EXPECT_EQ(linhas[i].posicao, QPointF(0, 5000 + i * passo));
                EXPECT_EQ(linhas[i].fim, QPointF(p.Width(), 5000 + i * passo));
                EXPECT_EQ(linhas[i].drawWidth, 3);
            }
            EXPECT_EQ(linhas[c.quantas - 1].posicao.y(), c.ultima);
            // The divider is the last line record: a vertical stroke at x 5800 from 5000 to 16000,
            // the same span the ruled lines cover.
            EXPECT_EQ(linhas.back().posicao, QPointF(5800, 5000));
            EXPECT_EQ(linhas.back().fim, QPointF(5800, 16000));
            EXPECT_EQ(linhas.back().cor, QBColor(0));
        }
    }
    // Unticked boxes leave only the band, the photo, the text and the lines; no sheets, no job.
    PrinterRecorderPage p;
    // Only the band and one copy are set here, so no text record on the page may carry any text.
    Condolencias::Folhas f;
    f.banda = imagem(10, 10);
    f.copias = 1;
    Condolencias::imprimir(p, f);
    for (const auto &r : p.daPagina(1))
        EXPECT_TRUE(r.tipo != Tipo::Texto || r.texto.isEmpty());
    PrinterRecorderPage vazio;
    // Zero copies is a valid count, but it opens no print job at all.
    f.copias = 0;
    Condolencias::imprimir(vazio, f);
    EXPECT_EQ(vazio.trabalhos(), 0);
}

struct JanelaCondolencias : ::testing::Test {
    PastaPrograma pasta{true};
    ProcessoFalso processo;
    PrinterRecorderPage gravador;
    std::unique_ptr<Condol1> janela;

    // All of this is set up before abrir, because opening the window reads the program folder, the
    // process's photo and name, and the printer hook.
    JanelaCondolencias()
    {
        pasta.dialogos.setLancarExcecao(false);
        // The model pictures, condolp2a.jpg among them, are copied from the source tree into the
        // temporary program folder.
        for (const QString &f : QDir(QStringLiteral(FUNERARIAS_SOURCE_DIR "/data/condolencias")).entryList({"*.jpg"}))
            QFile::copy(QStringLiteral(FUNERARIAS_SOURCE_DIR "/data/condolencias/") + f, pasta.ficheiro(f));
        QDir(pasta.dir.path()).mkpath(QStringLiteral("fotosD"));
        QDir(pasta.dir.path()).mkpath(QStringLiteral("Textos"));
        // The photo is named after the process code with a D prefix and a .bmp name, but it holds
        // JPEG data. The opening test expects it to be shown at 120 × 160.
        imagem(120, 160).save(pasta.ficheiro(QStringLiteral("fotosD/D2025-002.bmp")), "JPG");
        // When the window shows this text, the (#Nome#) marker is replaced by the process's Nome
        // value. The bold tag disappears in the plain text compared later.
        escreverFicheiro(pasta.ficheiro(QStringLiteral("Textos/Condolencias.html")),
                         "<p>Sentidas condol\xc3\xaancias pela morte de <b>(#Nome#)</b>.</p>");
        escreverFicheiro(pasta.ficheiro(QStringLiteral("Textos/outro.html")), "<p>Paz a (#Nome#)</p>");
        processo.codigoEcra = QStringLiteral("2025-002");
        processo.valores.insert(QStringLiteral("Nome"), QStringLiteral("Lurdes Sousa Passos"));
        InterfacesJanelas::setProcesso(&processo);
        AbreBasesDados(1);
        // The agency name is padded to 40 characters, like the padded name the sheet test prints.
        programa().NomeFunerária = QStringLiteral("Funerária Exemplo do Lima").leftJustified(40);
        // Every print from the window goes to the recorder, so the tests can count jobs and pages
        // without a real printer.
        Condol1::setImpressora([this] { return &gravador; });
    }
    // The window is destroyed before the hooks it uses are cleared. The printer hook and the
    // process are then reset so later tests start without them.
    ~JanelaCondolencias() override
    {
        janela.reset();
        Condol1::setImpressora({});
        InterfacesJanelas::setProcesso(nullptr);
    }
    void abrir()
    {
        janela = std::make_unique<Condol1>();
        janela->show();
    }
    // Looks up a child widget by object name and records a non-fatal failure naming it when it is
    // missing; the return value is then null.
    template <typename T>
    T *c(const QString &nome)
    {
        T *w = janela->findChild<T *>(nome);
        EXPECT_NE(w, nullptr) << nome.toStdString();
        return w;
    }
    void clicar(const QString &nome) { QTest::mouseClick(c<QPushButton>(nome), Qt::LeftButton); }
    QString textoMostrado() { return c<QTextEdit>(QStringLiteral("TXTextControl2"))->toPlainText(); }
    // Collects the texts of the messages the dialog stub recorded, so a test can check that none,
    // or exactly one, was shown.
    QStringList mensagens() const
    {
        QStringList r;
        for (const Mensagem &m : pasta.dialogos.mensagens())
            r << m.texto;
        return r;
    }
};

TEST_F(JanelaCondolencias, opening_readsCondolIni_showsModelPhotoAndTheFilledText)
{
    // The ini uses a backslash and a different letter case from the file on disk,
    // Textos/Condolencias.html, yet the filled text appears. The label shows the name exactly as
    // it is stored.
    Condolencias::gravarIni(pasta.dir.path(), QStringLiteral("Textos\\CONDOLENCIAS.html"));
    abrir();
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Folha de Condolências"));
    EXPECT_EQ(c<QLabel>(QStringLiteral("NomeTexto"))->text(), QStringLiteral("Textos\\CONDOLENCIAS.html"));
    // On opening, the first of the three models is selected, copies default to 1 and lines to 22.
    EXPECT_EQ(c<QComboBox>(QStringLiteral("Modelo"))->currentIndex(), 0);
    EXPECT_EQ(c<QComboBox>(QStringLiteral("Modelo"))->count(), 3);
    EXPECT_FALSE(c<QLabel>(QStringLiteral("Image1"))->pixmap().isNull());
    EXPECT_EQ(c<QLabel>(QStringLiteral("Image2"))->pixmap().size(), QSize(120, 160));
    EXPECT_EQ(textoMostrado(), QStringLiteral("Sentidas condolências pela morte de Lurdes Sousa Passos."));
    EXPECT_EQ(c<QLineEdit>(QStringLiteral("Ncópias"))->text(), QStringLiteral("1"));
    EXPECT_EQ(c<QComboBox>(QStringLiteral("Nlinhas"))->currentText(), QStringLiteral("22"));
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(u'|').toStdString();
}

TEST_F(JanelaCondolencias, noCondolIni_opensEmpty_searchCancelChangesNothing_chosenTextSavedOnlyByGravar)
{
    abrir();
    EXPECT_EQ(c<QLabel>(QStringLiteral("NomeTexto"))->text(), QString());
    EXPECT_EQ(textoMostrado(), QString());
    // With Cancel queued, Procurar opens the file dialog titled Abrir and leaves the label and the
    // text untouched.
    pasta.dialogos.responderCancelar();
    clicar(QStringLiteral("Procurar"));
    EXPECT_EQ(c<QLabel>(QStringLiteral("NomeTexto"))->text(), QString());
    EXPECT_EQ(pasta.dialogos.registos().back().ficheiro.titulo, QStringLiteral("Abrir"));

    // A chosen file is shown relative to the program folder with forward slashes and loaded at
    // once. condol.ini is written only when Gravar2 is clicked.
    pasta.dialogos.responderTexto(pasta.ficheiro(QStringLiteral("Textos/outro.html")));
    clicar(QStringLiteral("Procurar"));
    EXPECT_EQ(c<QLabel>(QStringLiteral("NomeTexto"))->text(), QStringLiteral("Textos/outro.html"));
    EXPECT_EQ(textoMostrado(), QStringLiteral("Paz a Lurdes Sousa Passos"));
    EXPECT_FALSE(QFile::exists(pasta.ficheiro(Condolencias::FicheiroIni)));
    clicar(QStringLiteral("Gravar2"));
    EXPECT_EQ(lerFicheiro(pasta.ficheiro(Condolencias::FicheiroIni)), QByteArray("Textos/outro.html\r\n"));
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(u'|').toStdString();
}

TEST_F(JanelaCondolencias, print_sheetsOfTheChosenModel_badCopiesOrMissingBandGiveTheMessage)
{
    Condolencias::gravarIni(pasta.dir.path(), QStringLiteral("Textos/Condolencias.html"));
    abrir();
    // Model index 1 prints with condolp2a.jpg as its band. Two copies give two pages, and ticking
    // ImpPág adds the page counter.
    c<QComboBox>(QStringLiteral("Modelo"))->setCurrentIndex(1);
    c<QLineEdit>(QStringLiteral("Ncópias"))->setText(QStringLiteral("2"));
    c<QComboBox>(QStringLiteral("Nlinhas"))->setCurrentText(QStringLiteral("11"));
    c<QCheckBox>(QStringLiteral("ImpPág"))->setChecked(true);
    clicar(QStringLiteral("Imprimir"));
    ASSERT_EQ(gravador.trabalhos(), 1);
    ASSERT_EQ(gravador.paginas(1), 2);
    EXPECT_NE(gravador.procurarTexto(QStringLiteral("Página 2 de 2")), nullptr);
    // The band printed is the model's paper picture.
    const QImage papel = lerImagem(pasta.ficheiro(QStringLiteral("condolp2a.jpg")));
    for (const auto &r : gravador.daPagina(1)) {
        if (r.tipo == Tipo::Imagem && r.rect.topLeft() == QPointF(0, 0))
            EXPECT_EQ(r.tamanhoImagem, papel.size());
    }

    // Each failed print shows exactly one numbered message and opens no new job, so the job count
    // stays at the one from the successful print. Unreadable or negative copies give 13, and a
    // missing band picture gives 53. The band is removed only in the last case, where the copies
    // text is valid.
    const struct {
        const char *copias;
        bool semBanda;
        const char *mensagem;
    } erros[] = {{"dois", false, "Erro impressão de Condolências nº: 13"},
                 {"-1", false, "Erro impressão de Condolências nº: 13"},
                 {"1", true, "Erro impressão de Condolências nº: 53"}};
    for (const auto &e : erros) {
        // Clears the earlier messages so each case sees only its own.
        pasta.dialogos.limpar();
        if (e.semBanda)
            QFile::remove(pasta.ficheiro(QStringLiteral("condolp2a.jpg")));
        c<QLineEdit>(QStringLiteral("Ncópias"))->setText(QString::fromUtf8(e.copias));
        clicar(QStringLiteral("Imprimir"));
        EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(e.mensagem)}) << e.copias;
        EXPECT_EQ(gravador.trabalhos(), 1) << e.copias;
    }
}

TEST_F(JanelaCondolencias, printToTheBuiltInPdfPrinter_endToEnd)
{
    Condolencias::gravarIni(pasta.dir.path(), QStringLiteral("Textos/Condolencias.html"));
    // The recorder hook is cleared before the window opens, and the PDF printer page is installed
    // afterwards, just before printing.
    Condol1::setImpressora({});
    // The PDF is written into PastaImpressoes under the program folder, so that folder is created
    // first.
    QDir(pasta.dir.path()).mkpath(PastaImpressoes);
    abrir();
    c<QCheckBox>(QStringLiteral("ImpPág"))->setChecked(true);
    c<QCheckBox>(QStringLiteral("NomeF"))->setChecked(true);
    auto p = criarPrinterPage(ImpressoraPDF, pasta.dir.path());
    Condol1::setImpressora([&] { return p.get(); });
    clicar(QStringLiteral("Imprimir"));
    const QStringList pdfs = QDir(pasta.ficheiro(PastaImpressoes)).entryList({"*.pdf"});
    // One print with the default single copy gives one PDF with a single page.
    ASSERT_EQ(pdfs.size(), 1);
    const LeitorPdf pdf = LeitorPdf::ler(pasta.ficheiro(PastaImpressoes) + QLatin1Char('/') + pdfs[0]);
    ASSERT_TRUE(pdf.erro.isEmpty()) << pdf.erro.toStdString();
    ASSERT_EQ(pdf.paginas.size(), 1u);
    const QString tudo = pdf.paginas[0].textoTodo();
    EXPECT_TRUE(tudo.contains(QStringLiteral("Lurdes Sousa Passos"))) << tudo.toStdString();
    EXPECT_TRUE(tudo.contains(QStringLiteral("Página 1 de 1"))) << tudo.toStdString();
    EXPECT_TRUE(tudo.contains(QStringLiteral("Exemplo do Lima"))) << tudo.toStdString();
    // The text stands in its margins: right of 3700 twips and in the band's height.
    const auto palavras = pdf.paginas[0].procurar(QStringLiteral("Lurdes"));
    ASSERT_FALSE(palavras.empty());
    EXPECT_GT(palavras[0].caixa.left(), 3700);
    EXPECT_LT(palavras[0].caixa.top(), 5000);
}

TEST_F(JanelaCondolencias, printerFailure_abortsWithTheMessageAndItsNumber)
{
    escreverFicheiro(pasta.ficheiro(PastaImpressoes), "não é uma pasta"); // the PDF cannot be written
    abrir();
    auto p = criarPrinterPage(ImpressoraPDF, pasta.dir.path());
    Condol1::setImpressora([&] { return p.get(); });
    clicar(QStringLiteral("Imprimir"));
    // The failed PDF write must reach the user as exactly one message with the standard prefix,
    // and its number must not be 0.
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens()[0].startsWith(QStringLiteral("Erro impressão de Condolências nº: "))) << mensagens()[0].toStdString();
    EXPECT_NE(mensagens()[0], QStringLiteral("Erro impressão de Condolências nº: 0"));
}
