/*
 * Exercises the Configuracoes window, which shows and edits the DadosConfig record stored in
 * config.sys and the memorial-card printer name kept in PagPrinter.txt. Each test writes those
 * files into a scratch program folder, opens the databases as the start does and builds the
 * window. It then drives the controls by object name through QTest and checks the bytes written
 * back, the dadosConfig() record and the messages pasta.dialogos gathered. Save tests compare
 * whole files against a record rebuilt from the original bytes plus the edits and marcaGravacao(),
 * so any other changed byte fails them. definicoes() reads the open window's controls, and the
 * saved record once the window is gone.
 */
#include "core/configuracoes.h"

#include "core/basesdados.h"
#include "core/dadosconfig.h"
#include "core/definicoes.h"
#include "core/listastabelas.h"
#include "core/pagprinter.h"
#include "core/programa.h"
#include "platform/cp1252.h"
#include "platform/scanner.h"
#include "support/pastaprograma.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Exact text shown after a successful save; tests compare whole strings against it.
const QString MensagemGravado = QStringLiteral("Para que as alterações tenho efeito, reinicie este módulo.");

QByteArray lerFicheiro(const QString &caminho)
{
    QFile f(caminho);
    // A fixed placeholder instead of empty bytes when the file cannot be opened, so a missing file
    // never equals an expected empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem ficheiro>");
}

void escreverFicheiro(const QString &caminho, const QByteArray &bytes)
{
    // Parent folders are made first, so paths such as simbolos/cruz.bmp work in a fresh folder.
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    // An ASSERT inside a void helper only returns from the helper; the calling test carries on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A record with every kind of field set, none of them at its design value.
DadosConfig registoConhecido()
{
    DadosConfig d;
    d.Logotipo = true;
    d.Rebordo = false;
    d.RebordoConta = 12; // wider than its one-character box
    d.RebordoPasso = 4;
    // 258 needs two bytes; the save test checks it is kept as 02 01 at byte 4.
    d.CópiasPagela = 258;
    d.ContaPáginas = true;
    d.PrazoExumação = 7;
    d.EmitirExumação = 3;
    // A leading backslash marks a path under the program folder: the fill test finds
    // simbolos/cruz.bmp there.
    d.CaminhoSímbolo = QStringLiteral("\\Agencia\\simbolos\\cruz.bmp");
    d.NomePagela = QStringLiteral("C:\\Agencia\\TextosOriginais\\pagela.rtf");
    // No test creates this file, so the fill reports it.
    d.CaminhoFundoPagela = QStringLiteral("\\Agencia\\imagens\\falta.jpg");
    d.Reservado1 = 9;
    d.UsernameText = QStringLiteral("agência");
    d.PasswordText = QStringLiteral("segredo");
    d.HostText = QStringLiteral("ftp.agencia.pt");
    d.FolderText = QStringLiteral("/www/avisos");
    d.ServidorPublico2 = true;
    d.Concelho = QStringLiteral("Vila Nova de Famalicão");
    d.Distrito = QStringLiteral("Braga");
    d.NecrologiaNome = QStringLiteral("necro.htm");
    d.MissasNome = QStringLiteral("missas.htm");
    d.NoticiasNome = QStringLiteral("nots.htm");
    d.TSMTP = QStringLiteral("smtp.agencia.pt");
    d.Temail = QStringLiteral("geral@agencia.pt");
    d.Tuser = QStringLiteral("geral");
    d.Tpass = QStringLiteral("xyz");
    d.Email1 = QStringLiteral("redaccao@jornal.pt");
    d.TextoA1 = QStringLiteral("\\Agencia\\TextosOriginais\\aviso.rtf");
    d.SubdominioProprio = true;
    d.Reservado2 = 17;
    // Selects index 1 of the Plataforma combo.
    d.Plataforma = 1;
    return d;
}

// Each test gets its own program folder and its own workstation settings folder. The window lives
// in janela so that TearDown can destroy it before checking the dialog failures.
class ConfiguracoesTeste : public testing::Test {
protected:
    PastaPrograma pasta;
    QTemporaryDir posto; // the workstation's own settings
    std::unique_ptr<Configuracoes> janela;

    void SetUp() override
    {
        // User-scope ini settings go to the temporary folder, keeping workstation choices apart
        // from both the real profile and the program folder.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, posto.path());
        pasta.dialogos.setLancarExcecao(false); // questions come from inside Qt's event handlers
    }
    void TearDown() override
    {
        // The window goes first; then any failure recorded by the scripted dialogs is reported
        // with its text.
        janela.reset();
        EXPECT_TRUE(pasta.dialogos.falhas().isEmpty()) << pasta.dialogos.falhas().join('\n').toStdString();
    }

    QString configSys() const { return DadosConfig::caminhoFicheiro(pasta.dir.path()); }
    QString pagPrinter() const { return PagPrinter::caminhoFicheiro(pasta.dir.path()); }

    // The program as it stands when the main window makes this window.
    Configuracoes &abrir(const QByteArray &registo, const std::optional<QByteArray> &impressora = "Epson Sala\r\n")
    {
        // config.sys must exist before AbreBasesDados(1), which loads the record the window fills
        // from.
        escreverFicheiro(configSys(), registo);
        // std::nullopt leaves PagPrinter.txt absent, as in a folder that has never saved.
        if (impressora)
            escreverFicheiro(pagPrinter(), *impressora);
        AbreBasesDados(1);
        // The built-in account test expects exactly 'funerariasilva' in FolderText after the tick.
        programa().Subdomínio = PreencheTexto(QStringLiteral("funerariasilva"), 20);
        janela = std::make_unique<Configuracoes>();
        return *janela;
    }

    template <typename T = QWidget>
    T *w(const char *nome) const
    {
        // Controls are found by object name, which matches the record's field names; a missing one
        // fails the test and yields null.
        T *c = janela->findChild<T *>(QString::fromUtf8(nome));
        EXPECT_TRUE(c) << nome;
        return c;
    }
    QString caixa(const char *nome) const { return w<QLineEdit>(nome)->text(); }
    // The save runs through the button's own click handler, as it does for the operator.
    void gravar() { QTest::mouseClick(w<QPushButton>("Gravar2"), Qt::LeftButton); }
    std::vector<Mensagem> mensagens() const { return pasta.dialogos.mensagens(); }
};

// ---- Fill ---------------------------------------------------------------------------------

TEST_F(ConfiguracoesTeste, fillShowsEveryStoredField)
{
    // An empty file first makes the simbolos folder exist, since QImage::save does not create
    // folders; the real 8x6 BMP then overwrites it.
    escreverFicheiro(pasta.ficheiro("simbolos/cruz.bmp"), {});
    QImage simbolo(8, 6, QImage::Format_RGB32);
    simbolo.fill(Qt::red);
    ASSERT_TRUE(simbolo.save(pasta.ficheiro("simbolos/cruz.bmp"), "BMP"));
    abrir(registoConhecido().emBytes());

    EXPECT_EQ(janela->objectName(), QStringLiteral("Configurações"));
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Configurações do TALV"));
    EXPECT_TRUE(w<QCheckBox>("Logotipo")->isChecked());
    EXPECT_FALSE(w<QCheckBox>("Rebordo")->isChecked());
    EXPECT_TRUE(w<QCheckBox>("ContaPáginas")->isChecked());
    EXPECT_EQ(caixa("RebordoConta"), "12");
    EXPECT_EQ(caixa("RebordoPasso"), "4");
    EXPECT_EQ(caixa("PrazoExumação"), "7");
    EXPECT_EQ(caixa("EmitirExumação"), "3");
    EXPECT_EQ(w<QLabel>("NomePagela")->text(), "C:\\Agencia\\TextosOriginais\\pagela.rtf");
    // The built-in account the tick put in first gives way to the stored one.
    EXPECT_TRUE(w<QCheckBox>("SubdominioProprio")->isChecked());
    EXPECT_EQ(caixa("UsernameText"), "agência");
    EXPECT_EQ(caixa("PasswordText"), "segredo");
    EXPECT_EQ(caixa("HostText"), "ftp.agencia.pt");
    EXPECT_EQ(caixa("FolderText"), "/www/avisos");
    EXPECT_EQ(w<QComboBox>("Plataforma")->currentIndex(), 1);
    EXPECT_TRUE(w<QCheckBox>("ServidorPublico2")->isChecked());
    EXPECT_FALSE(w<QCheckBox>("ServidorPublico1")->isChecked());
    EXPECT_EQ(w<QComboBox>("Concelho")->currentText(), "Vila Nova de Famalicão");
    EXPECT_EQ(w<QComboBox>("Distrito")->currentText(), "Braga");
    EXPECT_EQ(w<QComboBox>("Distrito")->count(), 18);
    EXPECT_EQ(caixa("NecrologiaNome"), "necro.htm");
    EXPECT_EQ(caixa("TSMTP"), "smtp.agencia.pt");
    EXPECT_EQ(caixa("Email1"), "redaccao@jornal.pt");
    EXPECT_EQ(caixa("TextoA1"), "\\Agencia\\TextosOriginais\\aviso.rtf");
    EXPECT_EQ(caixa("Email2"), "");
    EXPECT_EQ(w<QLabel>("ImpressoraPagelas")->text(), "Epson Sala");

    // The symbol is found in the program folder; the background names no file: its box stays
    // empty and the operator is told.
    EXPECT_EQ(janela->imagem(u"Image2").size(), QSize(8, 6));
    EXPECT_TRUE(janela->imagem(u"Image4").isNull());
    // Exactly one message: the background that names no file, not the symbol that was found.
    ASSERT_EQ(mensagens().size(), 1u);
    EXPECT_EQ(mensagens()[0].titulo, "Erro no arranque");
    EXPECT_TRUE(mensagens()[0].texto.startsWith("Erro: Configurações(Inicialização): ")) << mensagens()[0].texto.toStdString();
    EXPECT_TRUE(mensagens()[0].texto.contains("falta.jpg"));
}

TEST_F(ConfiguracoesTeste, everyBoxTakesAtMostItsFieldsWidth)
{
    abrir(DadosConfig().emBytes());
    // Text fields only. Any QLineEdit or editable QComboBox with the field's name must cap input
    // at the record width, so nothing typed can exceed what the file holds.
    for (const CampoConfig &c : CamposConfig()) {
        if (c.tipo != TipoCampo::Texto)
            continue;
        const QString nome = QString::fromUtf8(c.nome);
        if (auto *caixaTexto = janela->findChild<QLineEdit *>(nome)) {
            EXPECT_EQ(caixaTexto->maxLength(), c.largura) << c.nome;
        } else if (auto *combo = janela->findChild<QComboBox *>(nome)) {
            EXPECT_EQ(combo->lineEdit()->maxLength(), c.largura) << c.nome;
        }
    }
    // The number boxes have their own caps: RebordoConta takes one character even though the
    // record holds 12.
    EXPECT_EQ(w<QLineEdit>("RebordoConta")->maxLength(), 1);
    EXPECT_EQ(w<QLineEdit>("RebordoPasso")->maxLength(), 1);
    EXPECT_EQ(w<QLineEdit>("EmitirExumação")->maxLength(), 3);
}

TEST_F(ConfiguracoesTeste, fillStepsStandAlone_andSavingRightAwayKeepsTheRecord)
{
    // An unloadable symbol, a platform byte outside 0-1 and no PagPrinter.txt: every other
    // control still shows the record, so the save changes only what every save changes.
    DadosConfig d = registoConhecido();
    d.CaminhoSímbolo = QStringLiteral("\\Agencia\\simbolos\\estragado.bmp");
    // 7 is outside the combo's entries; the window shows index 0, and a save writes 0.
    d.Plataforma = 7;
    // Text bytes under a .bmp name, so loading the symbol fails.
    escreverFicheiro(pasta.ficheiro("simbolos/estragado.bmp"), "isto não é uma imagem");
    QByteArray registo = d.emBytes();
    abrir(registo, std::nullopt);

    EXPECT_TRUE(janela->imagem(u"Image2").isNull());
    EXPECT_EQ(janela->texto(u"CaminhoSímbolo"), d.CaminhoSímbolo);
    EXPECT_EQ(w<QComboBox>("Plataforma")->currentIndex(), 0);
    EXPECT_EQ(janela->texto(u"Plataforma"), "0");
    EXPECT_EQ(w<QLabel>("ImpressoraPagelas")->text(), "");
    EXPECT_EQ(mensagens().size(), 2u); // the two pictures

    gravar();
    // Only Plataforma (forced to 0) and the save stamp may differ from the original, which shows
    // every other control returned exactly what it was filled with.
    DadosConfig esperado = DadosConfig::deBytes(registo);
    esperado.Plataforma = 0;
    esperado.marcaGravacao();
    EXPECT_EQ(lerFicheiro(configSys()), esperado.emBytes());
    EXPECT_EQ(lerFicheiro(pagPrinter()), QByteArray("\r\n")); // the first save creates it
    EXPECT_EQ(mensagens().back().texto, MensagemGravado);
}

TEST_F(ConfiguracoesTeste, municipalityListIsSortedAndKeepsTheStoredText)
{
    escreverFicheiro(configSys(), {});
    AbreBasesDados(1);
    // Names are registered out of order, with accents and mixed case; a raw code-point sort would
    // put Águeda and évora after Viseu.
    for (const char *t : {"Viseu", "Águeda", "Braga", "évora"})
        RegistaCodigoPostal(*programa().bd.BDComum, QString::fromUtf8(t));
    // Registering Braga again returns its id, which the combo must carry as item data; the list
    // still holds Braga only once.
    const qint64 braga = RegistaCodigoPostal(*programa().bd.BDComum, QStringLiteral("Braga"));
    DadosConfig d;
    d.Concelho = QStringLiteral("Ponte de Lima");
    // Ponte de Lima is not among the registered names, yet the combo's edit text must show it.
    abrir(d.emBytes());

    QComboBox *concelho = w<QComboBox>("Concelho");
    QStringList itens;
    for (int i = 0; i < concelho->count(); ++i)
        itens << concelho->itemText(i);
    EXPECT_EQ(itens, QStringList({"Águeda", "Braga", "évora", "Viseu"}));
    EXPECT_EQ(concelho->itemData(1).toLongLong(), braga);
    EXPECT_EQ(concelho->currentText(), "Ponte de Lima");
}

// ---- Save ---------------------------------------------------------------------------------

TEST_F(ConfiguracoesTeste, saveWritesTheExactRecordAndThePrinter)
{
    const QByteArray original = registoConhecido().emBytes();
    abrir(original);
    pasta.dialogos.limpar(); // the pictures the record names are not there
    // The click toggles Rebordo from false to true.
    QTest::mouseClick(w<QCheckBox>("Rebordo"), Qt::LeftButton);
    w<QLineEdit>("RebordoConta")->setText("3");
    w<QLineEdit>("RebordoPasso")->setText("8");
    w<QLineEdit>("PrazoExumação")->setText("10");
    w<QLineEdit>("TSMTP")->setText("mail.agencia.pt");
    w<QLineEdit>("Email3")->setText("avisos@diario.pt");
    w<QComboBox>("Concelho")->setEditText("Barcelos");
    w<QComboBox>("Distrito")->setCurrentIndex(15); // "Viana do Castelo", 16 characters
    w<QComboBox>("Plataforma")->setCurrentIndex(0);
    janela->setImpressoraPagelas("Canon Pagelas");
    gravar();

    // Expected record: the original plus each edit, with Distrito cut to the 15 characters its
    // field holds.
    DadosConfig esperado = DadosConfig::deBytes(original);
    esperado.Rebordo = true;
    esperado.RebordoConta = 3;
    esperado.RebordoPasso = 8;
    esperado.PrazoExumação = 10;
    esperado.TSMTP = QStringLiteral("mail.agencia.pt");
    esperado.Email3 = QStringLiteral("avisos@diario.pt");
    esperado.Concelho = QStringLiteral("Barcelos");
    esperado.Distrito = QStringLiteral("Viana do Castel");
    esperado.Plataforma = 0;
    esperado.marcaGravacao();
    const QByteArray bytes = lerFicheiro(configSys());
    EXPECT_EQ(bytes, esperado.emBytes());
    // 'Viana do Castelo' has 16 characters and the field holds 15, so the final o is dropped.
    EXPECT_EQ(bytes.mid(618, 15), QByteArray("Viana do Castel"));
    // 258 is 0x0102, stored low byte first as 02 01.
    EXPECT_EQ(bytes.mid(4, 2), QByteArray("\x02\x01", 2)); // CópiasPagela kept
    EXPECT_EQ(lerFicheiro(pagPrinter()), QByteArray("Canon Pagelas\r\n"));
    ASSERT_EQ(mensagens().size(), 1u);
    EXPECT_EQ(mensagens()[0].texto, MensagemGravado);
    EXPECT_EQ(mensagens()[0].titulo, "Funerárias");
    EXPECT_EQ(mensagens()[0].icone, Icone::Informacao);
    // Readers of the record see what the file holds.
    EXPECT_EQ(dadosConfig().Distrito, "Viana do Castel");
    // Reservado2 no longer holds the 17 the record started with, so the save's stamp also reached
    // the in-memory record.
    EXPECT_EQ(dadosConfig().Reservado2, 400);

    // The cut district is what the next start shows.
    janela.reset();
    // Reopening reads config.sys again, and the new window fills from it.
    AbreBasesDados(1);
    janela = std::make_unique<Configuracoes>();
    EXPECT_EQ(w<QComboBox>("Distrito")->currentText(), "Viana do Castel");
}

// The bytes a file must hold, from a description written by hand (see the fixture's header).
QByteArray ficheiroDescrito(const QString &descricao)
{
    QFile f(descricao);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "no fixture " << descricao.toStdString();
        return {};
    }
    QByteArray bytes;
    // A line is a start, a count and then either a quoted text or a two-digit hex byte, with
    // anything after a blank ignored. For example, '10 5 "Braga"' puts Braga at offset 10, and '15
    // 3 FF' puts three 0xFF bytes at 15.
    const QRegularExpression linha(QString::fromUtf8(R"re(^(\d+)\s+(\d+)\s+(?:"([^"]*)"|([0-9A-Fa-f]{2}))(?:\s.*)?$)re"));
    for (const QString &l : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (l.trimmed().isEmpty() || l.startsWith(u'#'))
            continue;
        const auto m = linha.match(l);
        if (!m.hasMatch()) {
            ADD_FAILURE() << "unreadable fixture line: " << l.toStdString();
            return {};
        }
        const int inicio = m.captured(1).toInt(), quantos = m.captured(2).toInt();
        // Each line must start where the previous one ended, so gaps and overlaps are caught.
        EXPECT_EQ(inicio, bytes.size()) << l.toStdString(); // the lines tile the file
        // Quoted text is encoded as code page 1252 and padded with blanks up to the count; a hex
        // byte is repeated count times.
        QByteArray parte = m.hasCaptured(3) ? Cp1252::codifica(m.captured(3))
                                            : QByteArray(quantos, char(m.captured(4).toInt(nullptr, 16)));
        // Text longer than its count is a fault in the description itself.
        EXPECT_LE(parte.size(), quantos) << l.toStdString();
        bytes += parte + QByteArray(quantos - parte.size(), ' ');
    }
    return bytes;
}

// A first save writes every text blank-padded, those left empty too: never NUL bytes.
TEST_F(ConfiguracoesTeste, firstSave_ofAFolderWithoutSettings_writesEveryTextBlankPadded)
{
    // The folder starts with no config.sys at all.
    QFile::remove(configSys());
    AbreBasesDados(1); // the start makes the file, empty
    ASSERT_EQ(lerFicheiro(configSys()), QByteArray());
    janela = std::make_unique<Configuracoes>();
    // Messages raised by the fill are cleared, so only the save's message is counted.
    pasta.dialogos.limpar();
    w<QComboBox>("Concelho")->setEditText("Braga");
    janela->setImpressoraPagelas("Canon Pagelas");
    gravar();
    ASSERT_EQ(mensagens().size(), 1u);
    EXPECT_EQ(mensagens()[0].texto, MensagemGravado);

    const QByteArray esperado =
        ficheiroDescrito(QStringLiteral(FUNERARIAS_SOURCE_DIR "/tests/core/fixtures/config-primeira-gravacao.txt"));
    // A size mismatch means the description does not cover the whole record.
    ASSERT_EQ(esperado.size(), DadosConfig::TamanhoRegisto);
    EXPECT_EQ(lerFicheiro(configSys()), esperado);
}

// One refused save: the number box, what is typed into it and the error number the message must
// carry.
struct CaixaRecusada {
    const char *caixa;
    const char *texto;
    int erro;
};

class SaveRefused : public ConfiguracoesTeste, public testing::WithParamInterface<CaixaRecusada> {};

TEST_P(SaveRefused, badNumberBox_refusesWithTheMessage_andLeavesBothFiles)
{
    const CaixaRecusada c = GetParam();
    const QByteArray original = registoConhecido().emBytes();
    abrir(original);
    pasta.dialogos.limpar();
    const DadosConfig antes = dadosConfig();
    // Valid edits elsewhere and a new printer show that the refusal stops the whole save, not just
    // the bad field.
    w<QLineEdit>("TSMTP")->setText("outro.servidor.pt");
    janela->setImpressoraPagelas("Outra");
    w<QLineEdit>(c.caixa)->setText(QString::fromUtf8(c.texto));
    gravar();

    ASSERT_EQ(mensagens().size(), 1u);
    // The cases pair 13 with empty or non-numeric text, and 6 with 256 or 300.
    EXPECT_EQ(mensagens()[0].texto, QStringLiteral("Erro de utilização em Botões(Gravar2): %1").arg(c.erro));
    EXPECT_EQ(mensagens()[0].titulo, Dialogs::tituloPrograma());
    EXPECT_EQ(mensagens()[0].botoes, Botoes::OK);
    EXPECT_EQ(lerFicheiro(configSys()), original);
    EXPECT_EQ(lerFicheiro(pagPrinter()), QByteArray("Epson Sala\r\n"));
    // The in-memory record is unchanged, as well as both files.
    EXPECT_EQ(dadosConfig().emBytes(), antes.emBytes());
}

INSTANTIATE_TEST_SUITE_P(Caixas, SaveRefused,
                         testing::Values(CaixaRecusada{"RebordoConta", "", 13},
                                         CaixaRecusada{"RebordoPasso", "x", 13},
                                         CaixaRecusada{"EmitirExumação", "", 13},
                                         CaixaRecusada{"EmitirExumação", "256", 6},
                                         CaixaRecusada{"PrazoExumação", "300", 6}));

TEST_F(ConfiguracoesTeste, textTheFilesCannotHold_isRefusedNamingFieldAndCharacter_andNeitherFileIsWritten)
{
    const QByteArray original = registoConhecido().emBytes();
    const struct {
        const char *caixa; // a box of the window, or "" for the memorial-card printer
        const char *texto;
        const char *campo;
        const char *caractere;
    } casos[] = {
        {"Concelho", "Łódź", "Concelho", "Ł"},
        {"Email1", "missas@paróquia.pt✝", "Email1", "✝"},
        {"TSMTP", "smtp.agência.pt 😀", "TSMTP", "😀"},
        {"", "Sala Ω", "Impressora", "Ω"},
    };
    // Each case rebuilds the window from the original files, so earlier edits do not carry over.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        janela.reset();
        abrir(original);
        pasta.dialogos.limpar();
        const QString texto = QString::fromUtf8(c.texto);
        // An empty caixa means the printer setter; combos take edit text, and any other name is a
        // line edit.
        if (*c.caixa == 0)
            janela->setImpressoraPagelas(texto);
        else if (auto *combo = janela->findChild<QComboBox *>(QString::fromUtf8(c.caixa)))
            combo->setEditText(texto);
        else
            w<QLineEdit>(c.caixa)->setText(texto);
        gravar();
        ASSERT_EQ(mensagens().size(), 1u);
        const QString m = mensagens()[0].texto;
        EXPECT_TRUE(m.startsWith(QStringLiteral("Erro de utilização em Botões(Gravar2): "))) << m.toStdString();
        // The message must quote both the field's name (Impressora for the printer) and the
        // offending character.
        EXPECT_TRUE(m.contains(QStringLiteral("\"%1\"").arg(QString::fromUtf8(c.campo)))) << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral("\"%1\"").arg(QString::fromUtf8(c.caractere)))) << m.toStdString();
        // A bad character in either the record or the printer stops both writes.
        EXPECT_EQ(lerFicheiro(configSys()), original);
        EXPECT_EQ(lerFicheiro(pagPrinter()), QByteArray("Epson Sala\r\n"));
    }
}

TEST_F(ConfiguracoesTeste, saveThatCannotWrite_saysSo_andChangesNothing)
{
    abrir(registoConhecido().emBytes());
    pasta.dialogos.limpar();
    const QByteArray antes = dadosConfig().emBytes();
    // Where config.sys should be there is a folder: the record cannot be written.
    ASSERT_TRUE(QFile::remove(configSys()));
    // mkpath turns the path into a directory, so opening it as a file for writing fails.
    ASSERT_TRUE(QDir().mkpath(configSys()));
    w<QLineEdit>("TSMTP")->setText("outro.pt");
    janela->setImpressoraPagelas("Outra");
    gravar();

    ASSERT_EQ(mensagens().size(), 1u);
    EXPECT_TRUE(mensagens()[0].texto.startsWith("Erro de utilização em Botões(Gravar2): ")) << mensagens()[0].texto.toStdString();
    EXPECT_EQ(mensagens()[0].icone, Icone::Critico);
    // PagPrinter.txt is unchanged as well: the printer is not written when the record write fails.
    EXPECT_EQ(dadosConfig().emBytes(), antes);
    EXPECT_EQ(lerFicheiro(pagPrinter()), QByteArray("Epson Sala\r\n"));
    EXPECT_EQ(caixa("TSMTP"), "outro.pt"); // what was typed stays for another try
}

// ---- Live settings ------------------------------------------------------------------------

TEST_F(ConfiguracoesTeste, liveSettingsReadTheUnsavedEdit_andTheRecordOnceTheWindowIsGone)
{
    const QByteArray original = registoConhecido().emBytes();
    abrir(original);
    janela->setImpressoraOriginal("Impressora Sala");
    // While the window exists, definicoes() is the window itself, so readers see its controls
    // rather than the file.
    EXPECT_EQ(&definicoes(), static_cast<Definicoes *>(janela.get()));

    w<QLineEdit>("TSMTP")->setText("novo.smtp.pt");
    // Text that is not a number still reads back as typed; nothing here validates it.
    w<QLineEdit>("RebordoConta")->setText("a");
    QTest::mouseClick(w<QCheckBox>("Rebordo"), Qt::LeftButton);
    EXPECT_EQ(definicoes().texto(u"TSMTP"), "novo.smtp.pt");
    EXPECT_EQ(definicoes().texto(u"RebordoConta"), "a");
    EXPECT_TRUE(definicoes().marcado(u"Rebordo"));
    // A field no edit touched reads the record's value, 258.
    EXPECT_EQ(definicoes().texto(u"CópiasPagela"), "258");
    EXPECT_EQ(definicoes().impressoraOriginal(), "Impressora Sala");
    EXPECT_EQ(definicoes().impressoraPagelas(), "Epson Sala");
    // None of these reads wrote the file.
    EXPECT_EQ(lerFicheiro(configSys()), original);

    // With the window gone, the same calls read the saved record, and the unsaved edits are lost.
    janela.reset();
    EXPECT_EQ(definicoes().texto(u"TSMTP"), "smtp.agencia.pt");
    EXPECT_EQ(definicoes().texto(u"RebordoConta"), "12");
    EXPECT_FALSE(definicoes().marcado(u"Rebordo"));
    EXPECT_EQ(definicoes().impressoraPagelas(), "Epson Sala");
}

TEST_F(ConfiguracoesTeste, builtInAccount_tickPutsItIn_untickBringsBackTheStoredOne)
{
    DadosConfig d = registoConhecido();
    d.SubdominioProprio = false;
    abrir(d.emBytes());
    // A hand-typed user: the tick replaces it, and the untick brings back the stored user, not
    // this one.
    w<QLineEdit>("UsernameText")->setText("escrito à mão");
    // The installation's account, kept beside the settings (notes and blanks around are skipped).
    QFile f(pasta.ficheiro("alojamento.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A ';' note line and blanks around '=' must be tolerated when the account is read.
    f.write("; conta do alojamento\r\nUtilizador = rw415263\r\nPalavra=wrTqPM#4\r\nServidor=ftp.exemplo.pt\r\n");
    f.close();

    QTest::mouseClick(w<QCheckBox>("SubdominioProprio"), Qt::LeftButton);
    EXPECT_EQ(caixa("UsernameText"), "rw415263");
    EXPECT_EQ(caixa("PasswordText"), "wrTqPM#4");
    EXPECT_EQ(caixa("HostText"), "ftp.exemplo.pt");
    // FolderText takes the subdomain set by abrir.
    EXPECT_EQ(caixa("FolderText"), "funerariasilva");

    QTest::mouseClick(w<QCheckBox>("SubdominioProprio"), Qt::LeftButton);
    EXPECT_EQ(caixa("UsernameText"), "agência");
    EXPECT_EQ(caixa("FolderText"), "/www/avisos");

    // Without the installation's account the operator is told, and the boxes hold no account.
    QFile::remove(pasta.ficheiro("alojamento.ini"));
    // With no alojamento.ini the tick empties the account boxes but still fills the folder with
    // the subdomain.
    QTest::mouseClick(w<QCheckBox>("SubdominioProprio"), Qt::LeftButton);
    ASSERT_FALSE(pasta.dialogos.mensagens().empty());
    EXPECT_EQ(pasta.dialogos.mensagens().back().texto,
              "A conta do alojamento não está configurada: falta o ficheiro alojamento.ini (ou o utilizador e o "
              "servidor nele) na pasta do programa.");
    EXPECT_EQ(caixa("UsernameText"), "");
    EXPECT_EQ(caixa("FolderText"), "funerariasilva");
}

// ---- Choosers -----------------------------------------------------------------------------

TEST_F(ConfiguracoesTeste, printerChooserListsPdf_andCancelChangesNothing)
{
    abrir(DadosConfig().emBytes());
    // Scripted answers are used in order: cancel for the first chooser, then 'PDF' for the second.
    pasta.dialogos.responderCancelar().responderTexto("PDF");

    QTest::mouseClick(w<QPushButton>("Command1"), Qt::LeftButton);
    // The cancel keeps the printer loaded from PagPrinter.txt and raises no message.
    EXPECT_EQ(janela->impressoraPagelas(), "Epson Sala");
    EXPECT_TRUE(mensagens().empty());

    QTest::mouseClick(w<QPushButton>("Command1"), Qt::LeftButton);
    EXPECT_EQ(janela->impressoraPagelas(), "PDF");
    const auto &r = pasta.dialogos.registos().back();
    EXPECT_EQ(r.tipo, ScriptedDialogs::Tipo::Impressora);
    // The chooser must offer PDF among the printers.
    EXPECT_TRUE(r.impressoras.contains("PDF"));
    EXPECT_EQ(r.titulo, "Impressora de Pagelas");
}

TEST_F(ConfiguracoesTeste, documentChoosers_fillTheirBox_cancelKeepsIt)
{
    DadosConfig d = registoConhecido();
    d.CaminhoFundoPagela.clear();
    abrir(d.emBytes());
    pasta.dialogos.limpar();
    // Showing and activating the window lets setFocus below actually move focus, so the window can
    // record which associated-text box was last focused.
    janela->show();
    QApplication::setActiveWindow(janela.get());
    const QString aviso = pasta.ficheiro("TextosOriginais/aviso2.rtf");
    escreverFicheiro(aviso, "{\\rtf1}");

    // Before any associated-text box had the focus there is nothing to fill.
    QTest::mouseClick(w<QPushButton>("Procurar"), Qt::LeftButton);
    ASSERT_EQ(mensagens().size(), 1u);
    EXPECT_TRUE(pasta.dialogos.registos().back().tipo == ScriptedDialogs::Tipo::Mensagem);

    // processEvents delivers the focus change, after which TextoA2 is the selected box, number 2.
    w<QLineEdit>("TextoA2")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(janela->textoASeleccionado(), 2);
    // The first click gets the file and the second gets a cancel, which must leave the box as it
    // is.
    pasta.dialogos.responderTexto(aviso).responderCancelar();
    QTest::mouseClick(w<QPushButton>("Procurar"), Qt::LeftButton);
    // The chosen file is stored relative to the program folder.
    EXPECT_EQ(caixa("TextoA2"), "TextosOriginais/aviso2.rtf");
    const PedidoFicheiro &pedido = pasta.dialogos.registos().back().ficheiro;
    EXPECT_EQ(QDir(pedido.pasta), QDir(pasta.ficheiro("TextosOriginais")));
    // The filter uses pipe-separated entries, starting with the all-formats one.
    EXPECT_TRUE(pedido.filtro.startsWith("Todos os Formatos (*.rtf;*.doc;*.docx)|"));
    QTest::mouseClick(w<QPushButton>("Procurar"), Qt::LeftButton);
    EXPECT_EQ(caixa("TextoA2"), "TextosOriginais/aviso2.rtf");

    pasta.dialogos.responderCancelar();
    QTest::mouseClick(w<QPushButton>("ProcurarPagela"), Qt::LeftButton);
    EXPECT_EQ(w<QLabel>("NomePagela")->text(), "C:\\Agencia\\TextosOriginais\\pagela.rtf");

    // A path that cannot fit its field is refused and the label keeps its text.
    const QString longo = QDir::tempPath() + "/" + QString(170, u'x') + ".rtf";
    // A name longer than the field allows, given as the chooser's answer.
    pasta.dialogos.responderTexto(longo);
    QTest::mouseClick(w<QPushButton>("ProcurarPagela"), Qt::LeftButton);
    EXPECT_EQ(w<QLabel>("NomePagela")->text(), "C:\\Agencia\\TextosOriginais\\pagela.rtf");
    EXPECT_TRUE(mensagens().back().texto.startsWith("Erro Funerárias(ProcuraPagela): "));
    // Every scripted answer was used, so no chooser was skipped.
    EXPECT_EQ(pasta.dialogos.respostasPorUsar(), 0);
}

TEST_F(ConfiguracoesTeste, pictureChosenOnClick_isShownAndItsPathSaved)
{
    DadosConfig d = registoConhecido();
    d.CaminhoSímbolo.clear();
    d.CaminhoFundoPagela.clear();
    abrir(d.emBytes());
    QImage fundo(20, 10, QImage::Format_RGB32);
    fundo.fill(Qt::blue);
    QDir().mkpath(pasta.ficheiro("imagens"));
    ASSERT_TRUE(fundo.save(pasta.ficheiro("imagens/fundo.jpg"), "JPG"));

    // Cancel first, then the JPG path, for two clicks on the picture box.
    pasta.dialogos.responderCancelar().responderTexto(pasta.ficheiro("imagens/fundo.jpg"));
    QTest::mouseClick(w<QLabel>("Image4"), Qt::LeftButton);
    EXPECT_TRUE(janela->imagem(u"Image4").isNull()); // cancelled
    QTest::mouseClick(w<QLabel>("Image4"), Qt::LeftButton);
    EXPECT_EQ(janela->imagem(u"Image4").size(), QSize(20, 10));
    EXPECT_EQ(QDir(pasta.dialogos.registos().back().ficheiro.pasta), QDir(pasta.ficheiro("imagens")));
    // The path is saved relative to the program folder.
    EXPECT_EQ(janela->texto(u"CaminhoFundoPagela"), "imagens/fundo.jpg");

    gravar();
    EXPECT_EQ(dadosConfig().CaminhoFundoPagela, "imagens/fundo.jpg");
    // DefinicoesGravadas works from the saved record and finds the picture through its stored
    // path.
    EXPECT_EQ(DefinicoesGravadas().imagem(u"Image4").size(), QSize(20, 10));
    EXPECT_TRUE(mensagens().back().texto == MensagemGravado);
}

// ---- Scanner ------------------------------------------------------------------------------

// SANE's test backend stands in for a scanner; SANE keeps the first configuration folder it is
// given for the whole process.
QString pastaSane()
{
    // Static, so every test in the process uses the one folder SANE kept.
    static QTemporaryDir pasta;
    return pasta.path();
}

TEST_F(ConfiguracoesTeste, scannerChoiceListsSaneDevices_andIsKeptPerWorkstation)
{
    escreverFicheiro(pastaSane() + "/dll.conf", "test\n");
    escreverFicheiro(pastaSane() + "/test.conf", "number_of_devices 2\n");
    // The previous value is kept for restoring at the end; isNull tells an unset variable from one
    // set to empty.
    const QByteArray antes = qgetenv("SANE_CONFIG_DIR");
    // Set before the scanner list is first asked for, since SANE keeps the first folder it is
    // given.
    qputenv("SANE_CONFIG_DIR", QFile::encodeName(pastaSane()));

    abrir(DadosConfig().emBytes());
    QComboBox *lista = w<QComboBox>("ListaDigitalizadores");
    EXPECT_EQ(lista->count(), 0);
    QTest::mouseClick(w<QPushButton>("SelecDigita"), Qt::LeftButton);
    ASSERT_EQ(lista->count(), 2);
    // The item data holds the device name, and the item text ends with it in parentheses.
    EXPECT_EQ(lista->itemData(0).toString(), "test:0");
    EXPECT_TRUE(lista->itemText(0).endsWith("(test:0)"));
    // The signal is emitted directly because setCurrentIndex does not send activated, which is
    // what an operator's choice sends.
    emit lista->activated(1);
    EXPECT_EQ(Scanner::escolhido(), "test:1");
    EXPECT_EQ(definicoes().scanner(), "test:1");
    EXPECT_FALSE(QFile::exists(pasta.ficheiro("posto.ini"))); // not in the shared folder

    // The next start shows the choice without asking SANE.
    janela = std::make_unique<Configuracoes>();
    EXPECT_EQ(w<QComboBox>("ListaDigitalizadores")->currentText(), "test:1");

    // No scanner at all: the operator is told.
    escreverFicheiro(pastaSane() + "/dll.conf", "# nenhum\n");
    QTest::mouseClick(w<QPushButton>("SelecDigita"), Qt::LeftButton);
    ASSERT_FALSE(mensagens().empty());
    EXPECT_TRUE(mensagens().back().texto.startsWith("Não foi encontrado nenhum digitalizador."));
    EXPECT_EQ(mensagens().back().titulo, "Digitalizador");

    // Restores the environment, unsetting the variable if it was unset before.
    if (antes.isNull())
        qunsetenv("SANE_CONFIG_DIR");
    else
        qputenv("SANE_CONFIG_DIR", antes);
}

TEST_F(ConfiguracoesTeste, insideTheMainWindow_exitMinimises_andThereIsNoMaximiseNorClose)
{
    abrir(DadosConfig().emBytes());
    QMdiArea area;
    // release hands ownership to the MDI area, so the fixture no longer deletes the window.
    QMdiSubWindow *moldura = area.addSubWindow(janela.release());
    area.show();
    moldura->showNormal();
    EXPECT_FALSE(moldura->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(moldura->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(moldura->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(moldura->windowTitle(), "Configurações do TALV");

    // Sair minimises the frame instead of closing it.
    QTest::mouseClick(moldura->findChild<QPushButton *>("Sair"), Qt::LeftButton);
    EXPECT_TRUE(moldura->isMinimized());
}

} // namespace

namespace {

// The window on its first two pages, for the note (only when a folder is named).
TEST_F(ConfiguracoesTeste, screenshot)
{
    // Screenshots are taken only when FUNERARIAS_SHOTS names a folder.
    const QString pastaImagens = QString::fromLocal8Bit(qgetenv("FUNERARIAS_SHOTS"));
    if (pastaImagens.isEmpty())
        GTEST_SKIP() << "FUNERARIAS_SHOTS not set";
    abrir(registoConhecido().emBytes());
    QDir().mkpath(pastaImagens);
    auto *tabs = janela->findChild<QTabWidget *>(QStringLiteral("SSTab1"));
    for (int i : {0, 1}) {
        tabs->setCurrentIndex(i);
        // One PNG per page: configuracoes_0.png and configuracoes_1.png.
        EXPECT_TRUE(janela->grab().save(pastaImagens + QStringLiteral("/configuracoes_%1.png").arg(i)));
    }
}

} // namespace
