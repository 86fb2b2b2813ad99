// The word processor: its window, printing, preview and paragraph-frame dialog, and the page
// renderer they share.
#include "core/definicoes.h"
#include "core/janelas.h"
#include "core/programa.h"
#include "documents/editortexto.h"
#include "documents/frmprintpreview.h"
#include "documents/impressaodocumento.h"
#include "documents/paginador.h"
#include "documents/protexto2.h"
#include "documents/protextodlg.h"
#include "documents/rtf.h"
#include "support/leitorpdf.h"
#include "support/pastaprograma.h"
#include "support/processofalso.h"
#include "core/interfacesjanelas.h"
#include "platform/launcher.h"
#include "platform/printerpdfpage.h"
#include "platform/printerrecorderpage.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

namespace {

struct DefinicoesTeste : Definicoes {
    std::map<QString, QString> textos;
    std::map<QString, bool> marcas;
    QString texto(QStringView campo) const override
    {
        // The map is keyed by QString, so the view is copied to a string before the lookup.
        auto it = textos.find(campo.toString());
        return it == textos.end() ? QString() : it->second;
    }
    bool marcado(QStringView campo) const override
    {
        auto it = marcas.find(campo.toString());
        // A field that is absent and a field mapped to false both read as unmarked.
        return it != marcas.end() && it->second;
    }
    QImage imagem(QStringView) const override { return {}; }
    QString impressoraOriginal() const override { return QStringLiteral("PDF"); }
    QString impressoraPagelas() const override { return QStringLiteral("PDF"); }
    QString scanner() const override { return {}; }
};

// A document of `paginas` pages, each starting with "Pagina<n>".
void documentoDePaginas(Documento &doc, int paginas)
{
    // One cursor writes every page in sequence, starting in the body's existing first block.
    QTextCursor c(doc.corpo());
    for (int p = 1; p <= paginas; ++p) {
        QTextBlockFormat bf;
        // Page 1 reuses the first block and gets no break; each later page opens a new block that
        // always starts a new page, so paginas = 3 gives three blocks and three pages.
        if (p > 1)
            bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        if (p > 1)
            c.insertBlock(bf);
        c.insertText(QStringLiteral("Pagina%1 texto da página").arg(p));
    }
}

// The file is overwritten with the raw bytes; an ASSERT inside a void helper returns only from the
// helper, so the calling test carries on after a failed open.
void escreverFicheiro(const QString &caminho, const QByteArray &dados)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

// Each test gets its own program folder, its own settings, a recording printer and a window that
// is already shown.
struct JanelaTextos : ::testing::Test {
    PastaPrograma pasta;
    DefinicoesTeste defs;
    // Receives whatever the window prints while the factory installed in SetUp returns it.
    PrinterRecorderPage gravador;
    std::unique_ptr<ProTexto2> janela;

    void SetUp() override
    {
        // SetUp installs the settings and the printer factory before building the window; TearDown
        // destroys the window first and only then clears both.
        setDefinicoes(&defs);
        // Every printer name maps to the same recorder, so the name picked in the print dialog
        // does not change where pages go.
        ProTexto2::setImpressora([this](const QString &) { return &gravador; });
        janela = std::make_unique<ProTexto2>();
        janela->show();
    }
    void TearDown() override
    {
        janela.reset();
        // An empty factory, which the tests below also use to send prints to the built-in PDF
        // printer.
        ProTexto2::setImpressora({});
        setDefinicoes(nullptr);
    }
    EditorTexto *editor() { return janela->TXTextControl1(); }
    // Paths are resolved inside this test's program folder.
    QString ficheiro(const char *nome) { return pasta.ficheiro(QString::fromUtf8(nome)); }
};

} // namespace

// ---- Page renderer --------------------------------------------------------------------------

TEST(Paginador, pageCountIsTheSameOnEveryDevice_andPrintsAsManyPdfPages)
{
    Documento doc;
    QTextCursor c(doc.corpo());
    // Each inserted string ends in a newline, so 150 insertions give about 150 lines, enough for
    // at least three pages.
    for (int i = 0; i < 150; ++i)
        c.insertText(QStringLiteral("Linha %1 de um texto comprido que enche várias páginas do documento.\n").arg(i));
    // The renderer is built once and asked for its page count again after the page setup changes,
    // so it has to follow later changes made to doc.
    Paginador pag(doc);
    const int n = pag.numeroPaginas();
    EXPECT_GE(n, 3);
    // Turning the page lays it out again: fewer lines fit on a landscape page.
    doc.pagina.setPaisagem(true);
    // A landscape page is shorter, so fewer lines fit on it and the same text needs more pages.
    EXPECT_GT(pag.numeroPaginas(), n);
    doc.pagina.setPaisagem(false);
    EXPECT_EQ(pag.numeroPaginas(), n);
    // The editor's screen zoom does not change the pages.
    EditorTexto editor;
    // The text is copied into the editor's own document through HTML, and the editor's page count
    // is only compared with itself, before and after the zoom.
    editor.documento().corpo()->setHtml(doc.corpo()->toHtml());
    const int noEditor = editor.numeroPaginas();
    editor.setZoom(250);
    EXPECT_EQ(editor.numeroPaginas(), noEditor);
    // Drawn at screen and at printer resolution: each page draws, the one after the last does not.
    for (double dpi : {96.0, 600.0}) {
        // Each image is a quarter of an A4 sheet in inches at the given resolution, to match the
        // 25 zoom: 8.27 × 96 / 4 truncates to 198 and 11.69 × 96 / 4 to 280 pixels.
        QImage img(int(8.27 * dpi / 4), int(11.69 * dpi / 4), QImage::Format_RGB32);
        QPainter p(&img);
        // Pages are numbered from 1, so page n is the last one that draws and n + 1 returns false.
        EXPECT_TRUE(pag.desenharPaginaZoom(p, n, 25, dpi));
        EXPECT_FALSE(pag.desenharPaginaZoom(p, n + 1, 25, dpi));
    }
    QTemporaryDir dir;
    PrinterPdfPage pdf(dir.path());
    // Prints pages 1 to n, one copy and no print marks, to a PDF file in the temporary folder.
    ImpressaoDocumento::imprimir(pdf, pag, 1, n, 1, std::nullopt);
    // The PDF just written is read back, so the page count and text are checked in the file
    // itself.
    const LeitorPdf lido = LeitorPdf::ler(pdf.ultimoFicheiro());
    ASSERT_TRUE(lido.erro.isEmpty()) << lido.erro.toStdString();
    EXPECT_EQ(int(lido.paginas.size()), n);
    EXPECT_TRUE(lido.paginas[0].textoTodo().contains(QStringLiteral("Linha 0 de")));
}

TEST(Paginador, headersFramesAndBreaksLandOnTheirPages)
{
    Documento doc;
    documentoDePaginas(doc, 2);
    // With this flag set, page 1 should take the first-page header and every later page the
    // ordinary one.
    doc.primeiraPaginaDiferente = true;
    QTextCursor(doc.criarCabecalho(TipoCabecalho::CabecalhoPrimeira)).insertText(QStringLiteral("CabecalhoUm"));
    QTextCursor(doc.criarCabecalho(TipoCabecalho::Cabecalho)).insertText(QStringLiteral("CabecalhoOutras"));
    Posicionamento pos;
    pos.rect = QRectF(0, 0, 4000, 1000);
    // The frame is anchored at the character index of "Pagina2" in the body's plain text, which
    // places it on page 2.
    pos.posicaoAncora = doc.corpo()->toPlainText().indexOf(QStringLiteral("Pagina2"));
    QTextCursor(doc.adicionarMoldura(pos).texto).insertText(QStringLiteral("QuadroDois"));
    Paginador pag(doc);
    ASSERT_EQ(pag.numeroPaginas(), 2);
    QTemporaryDir dir;
    PrinterPdfPage pdf(dir.path());
    ImpressaoDocumento::imprimir(pdf, pag, 1, 2, 1, std::nullopt);
    const LeitorPdf lido = LeitorPdf::ler(pdf.ultimoFicheiro());
    ASSERT_EQ(lido.paginas.size(), 2u);
    const QString p1 = lido.paginas[0].textoTodo(), p2 = lido.paginas[1].textoTodo();
    EXPECT_TRUE(p1.contains(QStringLiteral("CabecalhoUm")) && p1.contains(QStringLiteral("Pagina1")));
    EXPECT_FALSE(p1.contains(QStringLiteral("CabecalhoOutras")) || p1.contains(QStringLiteral("QuadroDois")));
    EXPECT_TRUE(p2.contains(QStringLiteral("CabecalhoOutras")) && p2.contains(QStringLiteral("QuadroDois")));
    // The header sits in the top margin, above the body's first line.
    const auto cab = lido.paginas[0].procurar(QStringLiteral("CabecalhoUm"));
    const auto corpo = lido.paginas[0].procurar(QStringLiteral("Pagina1"));
    ASSERT_FALSE(cab.empty());
    ASSERT_FALSE(corpo.empty());
    // The tolerances let the header end slightly below the top margin and the body start a little
    // above it, while the header still ends above the body.
    EXPECT_LT(cab[0].caixa.bottom(), doc.pagina.margemTopo + 20);
    EXPECT_GE(corpo[0].caixa.top(), doc.pagina.margemTopo - 40);
}

// ---- Printing -------------------------------------------------------------------------------

TEST_F(JanelaTextos, filePrint_sheetsNotCollated_framesAndCopyMark_modeClearedAfter)
{
    documentoDePaginas(editor()->documento(), 2);
    // Both marks are switched on: the border boxes and the copy mark that are checked on every
    // sheet below.
    defs.marcas = {{"Rebordo", true}, {"ContaPáginas", true}};
    // With RebordoConta at 3, each sheet is expected to carry three border boxes.
    defs.textos = {{"RebordoConta", "3"}, {"RebordoPasso", "10"}};
    // A print mode of 1 enables the extras; a print that succeeds sets it back to 0.
    programa().ModoImpressão = 1;
    // The dialog answers printer "PDF", pages 1 to 2 and two copies, with the last flag false,
    // giving uncollated sheets.
    pasta.dialogos.responderImpressao({QStringLiteral("PDF"), 1, 2, 2, false});
    janela->FilePrint();
    ASSERT_EQ(gravador.trabalhosTerminados(), 1);
    // Two pages times two copies gives four sheets, all in the single finished job.
    ASSERT_EQ(gravador.paginas(1), 4);
    for (int folha = 1; folha <= 4; ++folha) {
        std::vector<QPointF> caixas;
        const PrinterRecorderPage::Registo *marca = nullptr;
        int desenhos = 0;
        for (const auto &r : gravador.daPagina(folha)) {
            if (r.tipo == PrinterRecorderPage::Registo::Tipo::Caixa)
                caixas.push_back(r.posicao);
            if (r.tipo == PrinterRecorderPage::Registo::Tipo::Desenho)
                ++desenhos;
            if (r.tipo == PrinterRecorderPage::Registo::Tipo::Texto && r.texto.startsWith(QStringLiteral("Impressos")))
                marca = &r;
        }
        // Each sheet has exactly one Desenho record, so no page is drawn twice on one sheet.
        EXPECT_EQ(desenhos, 1);
        EXPECT_EQ(caixas, (std::vector<QPointF>{{100, 120}, {250, 270}, {400, 420}}));
        ASSERT_NE(marca, nullptr);
        // The copy mark counts sheets across the whole job: sheet 3 reads "Impressos 3
        // exemplares".
        EXPECT_EQ(marca->texto, QStringLiteral("Impressos %1 exemplares").arg(folha));
        EXPECT_EQ(marca->fontSize, 6);
        // The mark sits at a fixed height and is centred on x = 5600, with a tolerance of one unit
        // for rounding.
        EXPECT_EQ(marca->posicao.y(), 15620);
        EXPECT_NEAR(marca->posicao.x() + marca->rect.width() / 2, 5600, 1);
    }
    EXPECT_EQ(programa().ModoImpressão, 0);
    // A second print is plain.
    pasta.dialogos.responderImpressao({QStringLiteral("PDF"), 2, 2, 1, true});
    // The earlier records are cleared before the second print, and the pages of job 2 are then
    // read.
    gravador.limpar();
    janela->FilePrint();
    EXPECT_EQ(gravador.paginas(2), 1);
    for (const auto &r : gravador.daPagina(1, 2))
        EXPECT_NE(r.tipo, PrinterRecorderPage::Registo::Tipo::Caixa);
}

TEST(ImpressaoDocumento, pagesInOrderPage1Page1Page2Page2)
{
    Documento doc;
    documentoDePaginas(doc, 2);
    Paginador pag(doc);
    QTemporaryDir dir;
    PrinterPdfPage pdf(dir.path());
    // Two copies of pages 1 to 2, with only the last field of the marks set, so every sheet
    // carries the copy mark.
    ImpressaoDocumento::imprimir(pdf, pag, 1, 2, 2, MarcasImpressao{false, 0, 0, true});
    const LeitorPdf lido = LeitorPdf::ler(pdf.ultimoFicheiro());
    ASSERT_EQ(lido.paginas.size(), 4u);
    // Uncollated order keeps each page's copies together, 1, 1, 2, 2, while the mark keeps
    // counting from 1 to 4.
    const char *esperado[] = {"Pagina1", "Pagina1", "Pagina2", "Pagina2"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(lido.paginas[i].textoTodo().contains(QString::fromUtf8(esperado[i])));
        EXPECT_TRUE(lido.paginas[i].textoTodo().contains(QStringLiteral("Impressos %1 exemplares").arg(i + 1)));
    }
}

TEST_F(JanelaTextos, filePrint_badBorderSettingsOrAFailedPrint_sayWhy_andKeepTheMode)
{
    documentoDePaginas(editor()->documento(), 1);
    programa().ModoImpressão = 1;
    defs.marcas = {{"Rebordo", true}};
    // A count that is not a number is rejected with a message quoting the value, before any job
    // starts and without clearing the mode.
    defs.textos = {{"RebordoConta", "três"}, {"RebordoPasso", "10"}};
    pasta.dialogos.responderImpressao({QStringLiteral("PDF"), 1, 1, 1, false});
    janela->FilePrint();
    EXPECT_EQ(gravador.trabalhos(), 0); // refused before any job opened
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
    EXPECT_TRUE(pasta.dialogos.mensagens()[0].texto.contains(QStringLiteral("\"três\" não é um número")));
    EXPECT_EQ(programa().ModoImpressão, 1);

    // The built-in PDF printer with a folder it cannot write: reported, mode kept.
    ProTexto2::setImpressora({});
    defs.textos["RebordoConta"] = QStringLiteral("1");
    // A plain file is written where the printouts folder should be, so the PDF printer cannot
    // write there.
    escreverFicheiro(pasta.ficheiro(PastaImpressoes), "not a folder");
    pasta.dialogos.responderImpressao({QStringLiteral("PDF"), 1, 1, 1, false});
    janela->FilePrint();
    EXPECT_EQ(pasta.dialogos.mensagens().size(), 2u);
    EXPECT_EQ(programa().ModoImpressão, 1);
    // Cancelling the print dialog prints nothing and says nothing.
    pasta.dialogos.responderCancelar();
    janela->FilePrint();
    EXPECT_EQ(pasta.dialogos.mensagens().size(), 2u);
    EXPECT_TRUE(pasta.dialogos.falhas().isEmpty());
}

// ---- The window -----------------------------------------------------------------------------

TEST_F(JanelaTextos, opensFromTheRegistry_oneInstance_captionAndNew)
{
    // The registry builds the window on the first obter() and returns the same widget on the
    // second; esquecerTodas() then clears it so the next test starts empty.
    Janelas::registar(ProTexto2::NomeJanela, [] { return new ProTexto2; });
    QWidget *a = Janelas::obter(ProTexto2::NomeJanela);
    ASSERT_NE(qobject_cast<ProTexto2 *>(a), nullptr);
    EXPECT_EQ(Janelas::obter(ProTexto2::NomeJanela), a);
    EXPECT_EQ(a->windowTitle(), ProTexto2::SemNome);
    Janelas::esquecerTodas();

    // Page setup, text and the Save button are all changed before New, so the checks show that New
    // resets each of them.
    editor()->documento().pagina.setPaisagem(true);
    editor()->setPlainText(QStringLiteral("texto"));
    janela->botao("Save")->setEnabled(false);
    janela->Toolbar1_ButtonClick(QStringLiteral("New"));
    EXPECT_TRUE(editor()->toPlainText().isEmpty());
    EXPECT_EQ(janela->windowTitle(), ProTexto2::SemNome);
    EXPECT_EQ(editor()->documento().pagina, ConfiguracaoPagina()); // A4 portrait again
    EXPECT_TRUE(janela->botao("Save")->isEnabled());
}

TEST_F(JanelaTextos, openAndSave_captionInUpperCase_failedLoadLeavesTheWindowAsItWas)
{
    const QString modelo = ficheiro("Modelo.rtf");
    {
        Documento d;
        QTextCursor(d.corpo()).insertText(QStringLiteral("Exmo. Senhor (#Nome#)"));
        escreverFicheiro(modelo, Rtf::escrever(d));
    }
    // The path is given in quotes; FileOpenProc takes the name by reference and leaves it
    // unquoted, as the next check shows.
    QString nome = QLatin1Char('"') + modelo + QLatin1Char('"');
    janela->FileOpenProc(nome);
    EXPECT_EQ(nome, modelo);
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Exmo. Senhor (#Nome#)"));
    // After a successful load the caption is the file's path in upper case.
    EXPECT_EQ(janela->windowTitle(), modelo.toUpper());

    // A damaged file: a message, and the document and caption stay.
    escreverFicheiro(ficheiro("estragado.rtf"), "{\\rtf1 {\\pict\\pngblip 00}}");
    QString estragado = ficheiro("estragado.rtf");
    janela->FileOpenProc(estragado);
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
    EXPECT_EQ(pasta.dialogos.mensagens()[0].texto, QStringLiteral("O ficheiro RTF tem uma imagem que não pode ser lida."));
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Exmo. Senhor (#Nome#)"));
    EXPECT_EQ(janela->windowTitle(), modelo.toUpper());

    // Save writes the same file again without asking.
    QTextCursor c(editor()->document());
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral(" e família"));
    EXPECT_TRUE(janela->DirtyFlag);
    janela->Toolbar1_ButtonClick(QStringLiteral("Save"));
    EXPECT_FALSE(janela->DirtyFlag);
    Documento relido;
    QFile f(modelo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The saved file is read back through the RTF reader to check the appended words.
    ASSERT_TRUE(Rtf::ler(relido, f.readAll()));
    EXPECT_EQ(relido.corpo()->toPlainText(), QStringLiteral("Exmo. Senhor (#Nome#) e família"));
    // Cancelling the open dialog changes nothing and says nothing.
    pasta.dialogos.responderCancelar();
    janela->Toolbar1_ButtonClick(QStringLiteral("Open"));
    EXPECT_EQ(janela->windowTitle(), modelo.toUpper());
    EXPECT_TRUE(pasta.dialogos.falhas().isEmpty());
}

TEST_F(JanelaTextos, afterFillingATemplate_saveAsksForANameAndNeverWritesOverTheTemplate)
{
    ProcessoFalso processo;
    processo.valores.insert(QStringLiteral("Nome"), QStringLiteral("Lurdes Passos"));
    // The fake process supplies the value for (#Nome#) while the template is filled.
    InterfacesJanelas::setProcesso(&processo);
    const QString modelo = ficheiro("Modelo.rtf");
    Documento d;
    QTextCursor(d.corpo()).insertText(QStringLiteral("Exmo. (#Nome#)"));
    const QByteArray original = Rtf::escrever(d);
    escreverFicheiro(modelo, original);
    QString nome = modelo;
    janela->FileOpenProc(nome);
    // Filling replaces the placeholders with process values and disables Save, so a filled
    // template is not written over its source.
    janela->alteraTexto();
    EXPECT_FALSE(janela->botao("Save")->isEnabled());
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Exmo. Lurdes Passos"));
    InterfacesJanelas::setProcesso(nullptr);
    // With Save enabled again, pressing it opens a "Salvar como" dialog in the textos folder;
    // cancelling that dialog leaves the template byte for byte as it was.
    janela->EnableToolbarButtons();
    pasta.dialogos.responderCancelar();
    janela->Toolbar1_ButtonClick(QStringLiteral("Save"));
    QFile f(modelo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), original);
    ASSERT_FALSE(pasta.dialogos.registos().empty());
    EXPECT_EQ(pasta.dialogos.registos().back().ficheiro.titulo, QStringLiteral("Salvar como"));
    EXPECT_EQ(pasta.dialogos.registos().back().ficheiro.pasta, ficheiro("textos"));
}

TEST_F(JanelaTextos, closingAChangedDocumentAsks)
{
    editor()->setPlainText(QStringLiteral("por guardar"));
    ASSERT_TRUE(janela->DirtyFlag);
    // Cancel refuses the close and keeps the window; No closes it without saving; both times the
    // question offered Yes, No and Cancel.
    pasta.dialogos.responder(Resposta::Cancelar);
    EXPECT_FALSE(janela->close());
    EXPECT_TRUE(janela->isVisible());
    pasta.dialogos.responder(Resposta::Nao);
    EXPECT_TRUE(janela->close());
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 2u);
    EXPECT_EQ(pasta.dialogos.mensagens()[0].botoes, Botoes::SimNaoCancelar);
}

TEST_F(JanelaTextos, editorNotifications_buttonsFollowTheEditor)
{
    editor()->setFocus();
    // Typing leaves the caret with no selection, so Cut, Copy and Delete stay off while Undo comes
    // on.
    QTest::keyClicks(editor(), QStringLiteral("uma palavra"));
    QTextCursor c = editor()->textCursor();
    for (const char *b : {"Cut", "Copy", "Delete"})
        EXPECT_FALSE(janela->botao(b)->isEnabled()) << b;
    EXPECT_TRUE(janela->botao("Undo")->isEnabled());
    // Moving to the start of the word while keeping the anchor selects "palavra", which enables
    // the three selection buttons.
    c.movePosition(QTextCursor::StartOfWord, QTextCursor::KeepAnchor);
    editor()->setTextCursor(c);
    for (const char *b : {"Cut", "Copy", "Delete"})
        EXPECT_TRUE(janela->botao(b)->isEnabled()) << b;
    // Disabling the whole window also disables its Save button.
    janela->setEnabled(false);
    EXPECT_FALSE(janela->botao("Save")->isEnabled());
    janela->setEnabled(true);

    // Insert toggles overwrite; Shift+Insert does not.
    EXPECT_TRUE(editor()->modoInserir());
    QTest::keyClick(editor(), Qt::Key_Insert);
    EXPECT_FALSE(editor()->modoInserir());
    // Shift+Insert leaves the overwrite mode as it was.
    QTest::keyClick(editor(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_FALSE(editor()->modoInserir());

    // Header buttons: ordinary header of a document with a first-page one.
    editor()->documento().criarCabecalho(TipoCabecalho::CabecalhoPrimeira);
    // A first-page header exists, so the buttons that switch between header kinds depend on which
    // header number is being edited.
    editor()->editarCabecalho(1);
    EXPECT_TRUE(janela->botao("HeaderProperties")->isEnabled());
    EXPECT_TRUE(janela->botao("GoToFirstPage")->isEnabled());
    EXPECT_FALSE(janela->botao("GoToDefault")->isEnabled());
    editor()->editarCabecalho(8);
    EXPECT_FALSE(janela->botao("GoToFirstPage")->isEnabled());
    EXPECT_TRUE(janela->botao("GoToDefault")->isEnabled());
    editor()->editarCabecalho(0);
    for (const char *b : {"HeaderProperties", "SwitchBetweenHeaderAndFooter", "GoToFirstPage", "GoToDefault"})
        EXPECT_FALSE(janela->botao(b)->isEnabled()) << b;

    // A cancelled colour dialog changes nothing.
    c.select(QTextCursor::Document);
    editor()->setTextCursor(c);
    pasta.dialogos.responderCancelar();
    janela->Toolbar1_ButtonClick(QStringLiteral("cor"));
    // A cancelled colour dialog adds no foreground property at all, rather than writing a default
    // colour.
    EXPECT_FALSE(editor()->textCursor().charFormat().hasProperty(QTextFormat::ForegroundBrush));
    pasta.dialogos.responderCor(Qt::red);
    janela->Toolbar1_ButtonClick(QStringLiteral("cor"));
    EXPECT_EQ(editor()->textCursor().charFormat().foreground().color(), QColor(Qt::red));
}

TEST_F(JanelaTextos, placeholderMenu_onTheRightButton_insertsAtTheCaret)
{
    editor()->setPlainText(QStringLiteral("Sr. X"));
    QTextCursor c = editor()->textCursor();
    // Selects "X", the single character at positions 4 to 5, so the inserted placeholder replaces
    // it.
    c.setPosition(4);
    c.setPosition(5, QTextCursor::KeepAnchor);
    editor()->setTextCursor(c);
    // The right-click menu blocks until it closes, so this zero-delay timer runs while it is open,
    // checks that it is shown and closes it, letting mouseClick return.
    QTimer::singleShot(0, [this] {
        EXPECT_TRUE(janela->variaveis()->isVisible());
        janela->variaveis()->close();
    });
    QTest::mouseClick(editor()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    QTest::qWait(20);
    EXPECT_EQ(janela->variaveis()->objectName(), QStringLiteral("variaveis"));
    QMenu *falecido = nullptr;
    for (QAction *a : janela->variaveis()->actions())
        if (a->text() == QStringLiteral("Falecido"))
            falecido = a->menu();
    ASSERT_NE(falecido, nullptr);
    // Triggering the "&Nome" item of the "Falecido" submenu replaces the selection with the
    // placeholder and a trailing space: "Sr. X" becomes "Sr. (#Nome#) ".
    for (QAction *a : falecido->actions())
        if (a->text() == QStringLiteral("&Nome"))
            a->trigger();
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Sr. (#Nome#) "));
}

TEST_F(JanelaTextos, publicaDigital_savesTextoRtf_andStartsTheConverterWithTheOrientation)
{
    // The recording launcher records each start instead of running a program; it is removed again
    // right after the button is pressed.
    RecordingLauncher lancador;
    setLauncher(&lancador);
    // An empty transpor.exe is enough for the converter to be found in the program folder.
    escreverFicheiro(ficheiro("transpor.exe"), "");
    editor()->setPlainText(QStringLiteral("aviso"));
    editor()->documento().pagina.setPaisagem(true);
    // The document is first saved as textos/texto.rtf, which also becomes the caption, and only
    // then is the converter started.
    janela->Toolbar1_ButtonClick(QStringLiteral("publicadigital"));
    setLauncher(nullptr);
    const QString rtf = ficheiro("textos/texto.rtf");
    EXPECT_TRUE(QFile::exists(rtf));
    EXPECT_EQ(janela->windowTitle(), rtf.toUpper());
    ASSERT_EQ(lancador.arranques().size(), 1u);
    // Exactly one start, whose single argument is the literal prefix followed directly by the
    // saved path in native separators.
    EXPECT_EQ(lancador.arranques()[0].argumentos, QStringList{"7k31w1994H" + QDir::toNativeSeparators(rtf)});
}

// ---- Preview --------------------------------------------------------------------------------

TEST_F(JanelaTextos, preview_pagesLabelsFitAndPrint)
{
    documentoDePaginas(editor()->documento(), 3);
    // A 150 zoom is set before the preview opens; once the preview is closed, the editor's zoom is
    // still 150.
    editor()->setZoom(150);
    FrmPrintPreview p(editor());
    p.show();
    auto *rotulo = p.findChild<QLabel *>("lblPage");
    auto *seguinte = p.findChild<QPushButton *>("btnNext");
    auto *anterior = p.findChild<QPushButton *>("btnPrevious");
    EXPECT_EQ(rotulo->text(), QStringLiteral("Página 1 de 3"));
    EXPECT_FALSE(anterior->isEnabled());
    // Two clicks on Next from page 1 reach page 3 of 3, which turns Next off and Previous on.
    QTest::mouseClick(seguinte, Qt::LeftButton);
    QTest::mouseClick(seguinte, Qt::LeftButton);
    EXPECT_EQ(rotulo->text(), QStringLiteral("Página 3 de 3"));
    EXPECT_FALSE(seguinte->isEnabled());
    EXPECT_TRUE(anterior->isEnabled());

    // A tall narrow window fits the page by width: 100 twips on its left.
    p.resize(300, 900);
    QWidget *caixa = p.caixaPagina();
    // The fitted page starts 100 twips from the window's left edge; at 15 twips per pixel that is
    // 100 / 15 = 6 pixels after integer division.
    EXPECT_EQ(caixa->x(), 100 / 15);
    // The box keeps the shape of A4, 16838 by 11906 twips, about 1.414, within 0.02.
    EXPECT_NEAR(double(caixa->height()) / caixa->width(), 16838.0 / 11906.0, 0.02);
    // A wide low one by height: 100 twips above.
    p.resize(1200, 400);
    EXPECT_EQ(caixa->y(), 100 / 15);
    EXPECT_GE(p.zoomAjustado(), 10);
    // A tiny window needs a fitted zoom below 10.
    p.resize(120, 60);
    EXPECT_LT(p.zoomAjustado(), 10);

    // Prints pages 2 to 3, two copies, to the recorder: four sheets in job 1.
    pasta.dialogos.responderImpressao({QStringLiteral("PDF"), 2, 3, 2, true});
    QTest::mouseClick(p.findChild<QPushButton *>("btnPrint"), Qt::LeftButton);
    EXPECT_EQ(gravador.paginas(1), 4);
    p.reject();
    EXPECT_EQ(editor()->zoom(), 150);
}

// ---- Paragraph frame ------------------------------------------------------------------------

TEST(ProTextoDlg, styleWidthAndDistanceAsWritten)
{
    // The style number is returned for the seven check-box states; the expected values are checked
    // as fixed numbers.
    EXPECT_EQ(ProTextoDlg::estiloDasCaixas(true, false, false, true, false, false, false), 5673);
    EXPECT_EQ(ProTextoDlg::estiloDasCaixas(true, true, true, true, true, true, true), 223);
    EXPECT_EQ(ProTextoDlg::estiloDasCaixas(false, false, false, false, false, false, false), 7968);
    const struct {
        const char *texto;
        int minimo;
        std::optional<int> twips;
    } casos[] = {{"20", 1, 240}, {"0", 1, 20}, {"-3", 1, 20}, {"abc", 1, 20}, {" 3 pt", 1, 60}, {"1,5", 1, 40},
                 {"2.5", 1, 40}, {"0", 0, 0}, {"", 1, std::nullopt}, {"99999999", 0, 240}};
    for (const auto &c : casos)
        EXPECT_EQ(ProTextoDlg::twipsDoTexto(QString::fromUtf8(c.texto), c.minimo), c.twips) << c.texto;
    // Twips are written back as points with a decimal comma: 30 becomes "1,5 pt", and a negative
    // value gives an empty text.
    EXPECT_EQ(ProTextoDlg::textoDosTwips(30), QStringLiteral("1,5 pt"));
    EXPECT_EQ(ProTextoDlg::textoDosTwips(-1), QString());
}

TEST(ProTextoDlg, okWritesTheSelectionsFrame_untouchedOkAndCancelChangeNothing)
{
    EditorTexto editor;
    editor.setPlainText(QStringLiteral("um\ndois"));
    QTextCursor c = editor.textCursor();
    // The whole document is selected, so OK writes the frame onto every paragraph of both lines.
    c.select(QTextCursor::Document);
    editor.setTextCursor(c);
    {
        ProTextoDlg d(&editor);
        d.findChild<QCheckBox *>("chkLeft")->setChecked(true);
        d.findChild<QCheckBox *>("chkBottom")->setChecked(true);
        d.findChild<QCheckBox *>("chkConnectedFrames")->setChecked(true);
        d.findChild<QComboBox *>("cboLineWidth")->setEditText(QStringLiteral("2 pt"));
        // "2 pt" gives a width of 40 twips, and "1,4" gives a distance of 20 twips, that is 1 pt.
        d.findChild<QComboBox *>("cboTextDistance")->setEditText(QStringLiteral("1,4"));
        d.cmdOK_Click();
    }
    for (QTextBlock b = editor.document()->begin(); b.isValid(); b = b.next()) {
        const MolduraParagrafo mp = MolduraParagrafo::de(b.blockFormat());
        EXPECT_EQ(mp.estilo, 1 | 8 | 32 | 128);
        EXPECT_EQ(mp.largura, 40);
        EXPECT_EQ(mp.distancia, 20);
    }
    {
        // A new dialog reads the selection's frame back; an OK with nothing touched keeps the
        // whole style.
        ProTextoDlg d(&editor);
        EXPECT_TRUE(d.findChild<QCheckBox *>("chkConnectedFrames")->isChecked());
        EXPECT_EQ(d.findChild<QComboBox *>("cboLineWidth")->currentText(), QStringLiteral("2 pt"));
        d.cmdOK_Click(); // nothing touched
    }
    EXPECT_EQ(editor.FrameStyle(), 1 | 8 | 32 | 128);
    {
        ProTextoDlg d(&editor);
        // Unchecking Connected Frames removes only the 128 bit from the style.
        d.findChild<QCheckBox *>("chkConnectedFrames")->setChecked(false);
        d.cmdOK_Click();
    }
    EXPECT_EQ(editor.FrameStyle(), 1 | 8 | 32);
    {
        ProTextoDlg d(&editor);
        d.findChild<QCheckBox *>("chkTop")->setChecked(true);
        // Reject discards the checked Top box, and the style stays the same.
        d.reject();
    }
    EXPECT_EQ(editor.FrameStyle(), 1 | 8 | 32);
}

TEST_F(JanelaTextos, screenshots)
{
    const QString pastaImagens = QString::fromLocal8Bit(qgetenv("FUNERARIAS_SHOTS"));
    // The test only runs when FUNERARIAS_SHOTS names the folder for the images, and it creates
    // that folder if needed.
    if (pastaImagens.isEmpty())
        GTEST_SKIP() << "FUNERARIAS_SHOTS not set";
    QDir().mkpath(pastaImagens);
    ProcessoFalso processo;
    processo.valores.insert(QStringLiteral("Nome"), QStringLiteral("Maria da Conceição Ferreira"));
    processo.valores.insert(QStringLiteral("Obi_AvisoFun"), QStringLiteral("Viseu"));
    InterfacesJanelas::setProcesso(&processo);
    Documento &doc = editor()->documento();
    // A sample notice: an ordinary header, a centred title with a double top-and-bottom frame, and
    // two justified paragraphs with placeholders.
    QTextCursor(doc.criarCabecalho(TipoCabecalho::Cabecalho)).insertText(QStringLiteral("Agência Funerária Exemplo — Viseu"));
    QTextCursor c(doc.corpo());
    QTextCharFormat titulo;
    titulo.setFontFamilies({QStringLiteral("Arial")});
    titulo.setFontPointSize(18);
    titulo.setFontWeight(QFont::Bold);
    QTextBlockFormat centro;
    centro.setAlignment(Qt::AlignHCenter);
    MolduraParagrafo mp;
    mp.estilo = MolduraParagrafo::Topo | MolduraParagrafo::Fundo | MolduraParagrafo::Dupla;
    mp.largura = 20;
    mp.distancia = 60;
    // The frame settings are written into the block format before the title block takes that
    // format.
    mp.guardarEm(centro);
    c.setBlockFormat(centro);
    c.insertText(QStringLiteral("Agradecimento"), titulo);
    QTextCharFormat normal;
    normal.setFontFamilies({QStringLiteral("Times New Roman")});
    normal.setFontPointSize(13);
    QTextBlockFormat justo;
    justo.setAlignment(Qt::AlignJustify);
    justo.setTopMargin(12);
    c.insertBlock(justo);
    c.insertText(QStringLiteral("A família de (#Nome#), residente em (#Localidade#), vem por este meio agradecer "
                                "a todas as pessoas que se dignaram acompanhar o seu ente querido à última morada "
                                "ou que, de qualquer outra forma, lhe manifestaram o seu pesar."),
                 normal);
    c.insertBlock(justo);
    c.insertText(QStringLiteral("Viseu, (#DataActual#)"), normal);
    janela->resize(900, 600);
    // The placeholders are filled from the fake process, and the short waits let the window and
    // preview paint before grab().
    janela->alteraTexto();
    QTest::qWait(50);
    EXPECT_TRUE(janela->grab().save(pastaImagens + QStringLiteral("/protexto2.png")));
    FrmPrintPreview p(editor());
    p.show();
    QTest::qWait(50);
    EXPECT_TRUE(p.grab().save(pastaImagens + QStringLiteral("/frmprintpreview.png")));
    InterfacesJanelas::setProcesso(nullptr);
}

// A template opened in the word processor, filled from the process on screen (body, header and
// frame, a photo), printed to the built-in PDF printer.
TEST_F(JanelaTextos, templateFilledFromTheProcessAndPrintedToPdf_endToEnd)
{
    // The built-in PDF printer is used, so the test reads a real PDF from the printouts folder.
    ProTexto2::setImpressora({});
    ProcessoFalso processo;
    // The screen code 77 names the photo file D77.bmp in fotosD; the image is written in JPG
    // format under that name.
    processo.codigoEcra = QStringLiteral("77");
    processo.valores.insert(QStringLiteral("Nome"), QStringLiteral("Joaquim Sousa"));
    InterfacesJanelas::setProcesso(&processo);
    QDir(pasta.dir.path()).mkpath(QStringLiteral("fotosD"));
    QImage foto(120, 160, QImage::Format_RGB32);
    foto.fill(Qt::darkGray);
    ASSERT_TRUE(foto.save(pasta.ficheiro(QStringLiteral("fotosD/D77.bmp")), "JPG"));
    {
        Documento d;
        QTextCursor(d.criarCabecalho(TipoCabecalho::Cabecalho)).insertText(QStringLiteral("Processo (#Código#)"));
        QTextCursor(d.corpo()).insertText(QStringLiteral("Faleceu (#Nome#). (#Foto50#) Fim (#Nome#)."));
        Posicionamento pos;
        // The frame holds a placeholder of its own, so filling has to reach the frame text as well
        // as the header and body.
        pos.rect = QRectF(0, 2000, 5000, 800);
        QTextCursor(d.adicionarMoldura(pos).texto).insertText(QStringLiteral("Quadro de (#Nome#)"));
        escreverFicheiro(ficheiro("Modelo.rtf"), Rtf::escrever(d));
    }
    QString nome = ficheiro("Modelo.rtf");
    janela->FileOpenProc(nome);
    janela->alteraTexto();
    InterfacesJanelas::setProcesso(nullptr);
    // Filling raises no message, which includes loading the photo.
    EXPECT_TRUE(pasta.dialogos.mensagens().empty());
    const Documento &doc = editor()->documento();
    EXPECT_EQ(doc.cabecalho(TipoCabecalho::Cabecalho)->toPlainText(), QStringLiteral("Processo 77"));
    EXPECT_EQ(doc.molduras()[0].texto->toPlainText(), QStringLiteral("Quadro de Joaquim Sousa"));
    // The (#Foto50#) placeholder leaves exactly one image in the document.
    EXPECT_EQ(doc.nomesImagens().size(), 1);

    pasta.dialogos.responderImpressao({ImpressoraPDF, 1, 1, 1, false});
    janela->FilePrint();
    // Exactly one PDF is expected in the printouts folder, the one this print made.
    const QStringList pdfs = QDir(pasta.ficheiro(PastaImpressoes)).entryList({"*.pdf"});
    ASSERT_EQ(pdfs.size(), 1);
    const LeitorPdf lido = LeitorPdf::ler(pasta.ficheiro(PastaImpressoes + QLatin1Char('/') + pdfs[0]));
    ASSERT_EQ(lido.paginas.size(), 1u);
    const QString texto = lido.paginas[0].textoTodo();
    for (const char *t : {"Processo 77", "Faleceu Joaquim Sousa.", "Fim Joaquim Sousa.", "Quadro de Joaquim Sousa"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << " in " << texto.toStdString();
    // No "(#" is left on the printed page, so every placeholder was filled.
    EXPECT_FALSE(texto.contains(QStringLiteral("(#")));
}
