// The document shortcut table, its editor and the shortcut panel on a demo program folder.
#include "documents/botoes.h"
#include "documents/botoesf.h"
#include "documents/configbotoes.h"
#include "documents/editortexto.h"
#include "documents/documento.h"
#include "documents/janelasdocumentos.h"
#include "documents/protexto2.h"
#include "support/pastaprograma.h"

#include "core/janelas.h"
#include "core/menus.h"
#include "platform/dberror.h"
#include "platform/launcher.h"
#include "process/manutfune.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

namespace {

// Every test gets a new program folder in which dialogs are recorded instead of thrown. The
// databases are opened, the document windows registered, and the demo templates copied into
// TextosOriginais so shortcut links point at real files.
struct Atalhos : ::testing::Test {
    PastaPrograma pasta{true};
    Atalhos()
    {
        pasta.dialogos.setLancarExcecao(false);
        AbreBasesDados(1);
        registarJanelasDocumentos();
        Janelas::registar(ProTexto2::NomeJanela, [] { return new ProTexto2; });
        QDir().mkpath(pasta.ficheiro("TextosOriginais"));
        const QString dados = FUNERARIAS_SOURCE_DIR "/data/textos-originais/";
        for (const QString &m : QDir(dados).entryList(QDir::Files))
            QFile::copy(dados + m, pasta.ficheiro("TextosOriginais/" + m));
    }
    // Deletes any of the three windows the tests may have left open, found by registry name, then
    // clears the registry so the next test starts with none.
    ~Atalhos() override
    {
        for (const char *j : {"BotõesF", "ConfigBotões", "ProTexto2"})
            delete Janelas::existente(QString::fromUtf8(j));
        Janelas::esquecerTodas();
    }
    Database &bd() { return *programa().bd.BDConfig; }
    // Lists a button's menu as "data text" for each action, with a separator shown as "-". For
    // example, "2 Anúncio pequeno".
    QStringList titulos(BotoesF &p, int botao)
    {
        QStringList r;
        for (QAction *a : p.botao(botao)->menu()->actions())
            r << QStringLiteral("%1 %2").arg(a->data().toInt()).arg(a->isSeparator() ? "-" : a->text());
        return r;
    }
};

TEST_F(Atalhos, table_saveIsOneTransaction_pathsTrimmedWithOneBlank_lookUpByCaptionAndTitle)
{
    // The first link carries leading and trailing spaces, and both rows leave the icon empty.
    std::vector<LinhaBotao> linhas = {{3, "Doc's", "Carta d'amor", 0, "  TextosOriginais/a.rtf  ", "", ""},
                                      {4, "Doc's", "Carta d'amor", 0, "TextosOriginais/b.rtf", "", ""}};
    TabelaBotoes::gravar(bd(), linhas);
    const auto lidas = TabelaBotoes::ler(bd());
    ASSERT_EQ(lidas.size(), 2u);
    // Saving trims the path and keeps exactly one trailing blank, and an empty icon is stored as a
    // single blank.
    EXPECT_EQ(lidas[0].atalhoLink, "TextosOriginais/a.rtf ");
    EXPECT_EQ(lidas[0].atalhoIcon, " ");
    // Found by caption and title with their apostrophes; the first in button order.
    EXPECT_EQ(TabelaBotoes::procurar(bd(), "Doc's", "Carta d'amor")->nbotao, 3);

    // A failure on the last row leaves the table as it was.
    bd().exec(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON Botões WHEN NEW.Nometitulo = 'falha' "
                             "BEGIN SELECT RAISE(ABORT, 'falha'); END"));
    // The trigger aborts only this third insert. Because the table still reads two rows
    // afterwards, gravar must write every row in one transaction.
    linhas.push_back({5, "X", "falha", 0, "", "", ""});
    EXPECT_THROW(TabelaBotoes::gravar(bd(), linhas), DbError);
    EXPECT_EQ(TabelaBotoes::ler(bd()).size(), 2u);
}

TEST_F(Atalhos, editor_fixedNumbersAndNames_refusesBadRows_savesTheGridWhole)
{
    // The grid is loaded from the demo data: 16 rows, with the first row's link already carrying
    // its trailing blank.
    auto *e = new ConfigBotoes;
    e->show();
    QApplication::setActiveWindow(e);
    auto *grelha = e->findChild<QTableWidget *>("Listagem");
    EXPECT_EQ(grelha->rowCount(), 16);
    EXPECT_EQ(grelha->item(0, 1)->text(), "Familia");
    EXPECT_EQ(grelha->item(0, 4)->text(), "TextosOriginais/agradecimento.rtf ");
    EXPECT_EQ(e->linhaAtalho(), 11);

    auto *numero = e->findChild<QLineEdit *>("Nbotão");
    auto *nome = e->findChild<QComboBox *>("NomeBotão");
    auto *titulo = e->findChild<QLineEdit *>("TituloOpção");
    numero->setFocus();
    numero->setText("14");
    // Tab after a button number fills in that button's fixed name, locks the name box and moves
    // focus to the title.
    QTest::keyClick(numero, Qt::Key_Tab);
    EXPECT_EQ(nome->currentText(), "Publicar no Jornal");
    EXPECT_FALSE(nome->isEnabled());
    EXPECT_TRUE(titulo->hasFocus());

    auto *inserir = e->findChild<QPushButton *>("Inserir2");
    // A title of only spaces is refused, and so is button number 20. linhaAtalho stays 11 after
    // each refusal, then moves to 12 after the valid insert.
    titulo->setText("   ");
    inserir->click();
    EXPECT_EQ(pasta.dialogos.mensagens().back().texto, "Terá que dar um titulo a este link. Corrija e tente novamente");
    numero->setText("20");
    titulo->setText("Fora");
    inserir->click();
    EXPECT_TRUE(pasta.dialogos.mensagens().back().texto.startsWith("O número do botão tem de ser de 0 a 17"));
    EXPECT_EQ(e->linhaAtalho(), 11);

    numero->setText("14");
    titulo->setText("Anúncio pequeno");
    e->findChild<QLineEdit *>("AtalhoLink")->setText("TextosOriginais/aviso_a5.rtf");
    inserir->click();
    EXPECT_EQ(e->linhaAtalho(), 12);
    // The Sim answer is queued before the double click so that the removal's question is answered
    // yes.
    pasta.dialogos.responder(Resposta::Sim);
    e->duploCliqueLinha(1); // the first "Familia" row goes
    // After saving, the table holds 10 rows, ending with the row just inserted.
    ASSERT_TRUE(e->Gravar2());
    const auto linhas = TabelaBotoes::ler(bd());
    ASSERT_EQ(linhas.size(), 10u);
    EXPECT_EQ(linhas[0].titulo, "Carta de condolências");
    EXPECT_EQ(linhas.back().titulo, "Anúncio pequeno");
    EXPECT_EQ(linhas.back().atalhoLink, "TextosOriginais/aviso_a5.rtf ");
    // The panel opened again with the new items.
    auto *painel = qobject_cast<BotoesF *>(Janelas::existente(BotoesF::NomeJanela));
    ASSERT_TRUE(painel);
    EXPECT_EQ(titulos(*painel, 14), (QStringList{"1 Anúncio necrológico", "2 Anúncio pequeno"}));
    delete e;
}

TEST_F(Atalhos, panel_itemsPerButtonFromTheTable_fixedItems_badRowToldOnce)
{
    // Button numbers 20 and 25 lie outside the panel's buttons.
    bd().exec(QStringLiteral("INSERT INTO Botões (Nbotão, NomeBotão, Nometitulo) VALUES (20, 'X', 'a'), (25, 'Y', 'b')"));
    BotoesF painel;
    EXPECT_EQ(painel.botao(0)->text(), "Familia");
    // Buttons list their items from the table in order, and button 2 has no table rows, so its
    // menu is empty.
    EXPECT_EQ(titulos(painel, 0), (QStringList{"1 Agradecimento", "2 Carta de condolências"}));
    EXPECT_EQ(titulos(painel, 1), (QStringList{"1 Pedido de funeral", "2 Pedido de missa do 7º dia"}));
    EXPECT_EQ(painel.botao(2)->text(), "Outros Avisos");
    EXPECT_TRUE(titulos(painel, 2).isEmpty());
    // Items on buttons 17 and 16 come from the panel itself, not the table.
    EXPECT_EQ(titulos(painel, 17), (QStringList{"0 Completa", "2 Oficial 2007"}));
    EXPECT_EQ(titulos(painel, 16)[6], "6 -");
    // Both bad rows together produce exactly one recorded message.
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
    EXPECT_TRUE(pasta.dialogos.mensagens()[0].texto.startsWith("Erro botõesF(carregabotões): "));
}

struct PainelProcesso : Atalhos {
    std::unique_ptr<ManutFUNE> processo;
    PainelProcesso()
    {
        // The command line must hold the process code before ManutFUNE is built, so that this
        // process is the one loaded. Teardown reverses the order, dropping the process before
        // clearing the command line.
        ManutFUNE::setLinhaComando(QStringLiteral("2025-002"));
        processo = std::make_unique<ManutFUNE>();
    }
    ~PainelProcesso() override
    {
        processo.reset();
        ManutFUNE::setLinhaComando(std::nullopt);
    }
    ProTexto2 *texto() { return qobject_cast<ProTexto2 *>(Janelas::existente(ProTexto2::NomeJanela)); }
};

TEST_F(PainelProcesso, anItemOpensItsTemplateFilledFromTheProcess_saveOff_printModeSet)
{
    ASSERT_EQ(processo->codigo(), "2025-002");
    programa().ModoImpressão = 0;
    BotoesF painel;
    // Item 12,1 opens the text window with the template filled from the process. The placeholder
    // is gone, Save is disabled, ModoImpressão becomes 1 and no message appears.
    painel.MenuItemClicked(12, 1); // "Aviso de funeral A4"
    ProTexto2 *t = texto();
    ASSERT_TRUE(t);
    const QString corpo = t->TXTextControl1()->documento().corpo()->toPlainText();
    EXPECT_TRUE(corpo.startsWith("Lurdes Sousa Passos")) << corpo.toStdString();
    EXPECT_FALSE(corpo.contains("(#Nome#)"));
    EXPECT_FALSE(t->botao("Save")->isEnabled());
    EXPECT_EQ(programa().ModoImpressão, 1);
    EXPECT_TRUE(pasta.dialogos.mensagens().empty());
}

TEST_F(PainelProcesso, aMissingTemplateStops_printModeUntouched_pdfToolsGetTheCode)
{
    programa().ModoImpressão = 0;
    // With its template file removed, item 12,2 stops with one message and leaves ModoImpressão at
    // 0.
    QFile::remove(pasta.ficheiro("TextosOriginais/aviso_a5.rtf"));
    BotoesF painel;
    painel.MenuItemClicked(12, 2);
    EXPECT_EQ(programa().ModoImpressão, 0);
    EXPECT_EQ(pasta.dialogos.mensagens().size(), 1u);

    RecordingLauncher lancador;
    setLauncher(&lancador);
    // An empty file under the tool's name is enough for item 13,2 to start it through the
    // recording launcher, with the shown argument.
    QFile ferramenta(pasta.ficheiro("talvpdf3.exe"));
    ASSERT_TRUE(ferramenta.open(QIODevice::WriteOnly));
    ferramenta.close();
    painel.MenuItemClicked(13, 2);
    painel.MenuItemClicked(13, 3); // not installed: told
    // The launcher is reset before the local recorder goes out of scope, so later code is not left
    // pointing at it.
    setLauncher(nullptr);
    ASSERT_EQ(lancador.arranques().size(), 1u);
    EXPECT_EQ(lancador.arranques()[0].argumentos, QStringList{"7k31w2025-002"});
    EXPECT_TRUE(pasta.dialogos.mensagens().back().texto.startsWith(" Erro: Bot_Impressos(MenuItemClicked): "));

    // Item 17,2 sets the global FichaOficial to 1.
    FichaOficial = 0;
    painel.MenuItemClicked(17, 2);
    EXPECT_EQ(FichaOficial, 1);
}

// The panel with the demo buttons (only when a folder is named).
TEST_F(Atalhos, screenshot)
{
    // Pictures are written only when FUNERARIAS_SHOTS names a folder; otherwise the test is
    // skipped.
    const QString pastaImagens = QString::fromLocal8Bit(qgetenv("FUNERARIAS_SHOTS"));
    if (pastaImagens.isEmpty())
        GTEST_SKIP() << "FUNERARIAS_SHOTS not set";
    QDir().mkpath(pastaImagens);
    BotoesF painel;
    EXPECT_TRUE(painel.grab().save(pastaImagens + "/botoesf.png"));
    ConfigBotoes editor;
    EXPECT_TRUE(editor.grab().save(pastaImagens + "/configbotoes.png"));
}

} // namespace
