// The filler over plain text parts: every occurrence in the body and every frame, letter case,
// values never searched again, the client look-up in a real shared database, pictures and the
// messages of a fill.
#include "documents/preenchimento.h"
#include "support/pastaprograma.h"
#include "support/processofalso.h"

#include "platform/relogio.h"

#include <QDir>
#include <QLocale>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

// gtest finds this PrintTo by argument-dependent lookup in QString's namespace. Failing QString
// comparisons then print the text in quotes instead of raw bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// The value set uses no database and no window. "Nome" holds a placeholder of its own,
// "Variável(1)" and "Variável(10)" back V1 and V10, "Dóbito" is a very old date and "Obi_Médico"
// is empty.
FontesVariaveis fontesSimples()
{
    FontesVariaveis f;
    f.processo = {{QStringLiteral("Nome"), QStringLiteral("Ana (#Nat_Pai#) Lima")},
                  {QStringLiteral("Nat_Pai"), QStringLiteral("José")},
                  {QStringLiteral("Variável(1)"), QStringLiteral(" um ")},
                  {QStringLiteral("Variável(10)"), QStringLiteral("dez")},
                  {QStringLiteral("Missa7data"), QDate(2025, 2, 15)},
                  {QStringLiteral("Dóbito"), QDate(1800, 1, 1)},
                  {QStringLiteral("Obi_Médico"), QString()}};
    // The clock is fixed, so the date placeholders give the same text on every run.
    f.agora = QDateTime(QDate(2026, 12, 12), QTime(9, 0));
    return f;
}

// Owns one plain-text document per part. The first is the body and the rest stand for frames.
// lista() hands raw pointers to the filler, while the unique_ptrs keep the documents alive for the
// whole case.
struct Partes {
    std::vector<std::unique_ptr<QTextDocument>> docs;
    explicit Partes(const QStringList &textos)
    {
        for (const QString &t : textos) {
            docs.push_back(std::make_unique<QTextDocument>());
            docs.back()->setPlainText(t);
        }
    }
    QList<QTextDocument *> lista() const
    {
        QList<QTextDocument *> r;
        for (const auto &d : docs)
            r << d.get();
        return r;
    }
    QStringList textos() const
    {
        QStringList r;
        for (const auto &d : docs)
            r << d->toPlainText();
        return r;
    }
};

} // namespace

TEST(Preenchimento, occurrences_allFilledInBodyAndEveryFrame_caseIgnored_valuesNotSearchedAgain)
{
    const struct {
        QStringList antes;
        QStringList depois;
        int substituidos;
    } casos[] = {
        // Beyond three in the body, and in frames 1 to 4 more than once.
        {{"(#Nome#) (#Nome#) (#Nome#) (#Nome#)", "(#Nome#)", "a (#Nome#) b (#Nome#)", "(#Nome#)", "(#Nome#)(#Nome#)"},
         {"Ana (#Nat_Pai#) Lima Ana (#Nat_Pai#) Lima Ana (#Nat_Pai#) Lima Ana (#Nat_Pai#) Lima",
          "Ana (#Nat_Pai#) Lima", "a Ana (#Nat_Pai#) Lima b Ana (#Nat_Pai#) Lima", "Ana (#Nat_Pai#) Lima",
          "Ana (#Nat_Pai#) LimaAna (#Nat_Pai#) Lima"},
         10},
        // Letter case, including the spelling the old menu wrote.
        {{"(#NOME#)/(#nat_pai#)/(#OutMissa7data#)"}, {"Ana (#Nat_Pai#) Lima/José/15-02-2025"}, 3},
        // "(#V1#)" is never found inside "(#V10#)"; the value is trimmed.
        {{"(#V1#)|(#V10#)|(#V1#)"}, {"um|dez|um"}, 3},
        // A "(#" that starts nothing, an unknown name, a name split by a line, a suffix not in the list.
        {{"(#x (#Nat_Pai#) (#Desconhecido#) (#Nat_\nPai#) (#Foto100#)"},
         {"(#x José (#Desconhecido#) (#Nat_\nPai#) (#Foto100#)"}, 1},
        // An empty value removes the placeholder; an unknown date is written as stored.
        {{"[(#Obi_Médico#)] (#DataObitoCurta#) (#DataObito#)"}, {"[] 01-01-1800 01 de janeiro de 1800"}, 3},
        // A document without placeholders stays as it is.
        {{"Sem nada (# #) #)(#"}, {"Sem nada (# #) #)(#"}, 0},
    };
    for (const auto &c : casos) {
        Partes p(c.antes);
        // An empty callback is passed because no case here holds a known picture placeholder. The
        // missing-picture count must stay 0.
        const RelatorioPreenchimento r = Preenchimento::preencher(p.lista(), fontesSimples(), {});
        EXPECT_EQ(p.textos(), c.depois) << c.antes.join(u'|').toStdString();
        EXPECT_EQ(r.substituidos, c.substituidos) << c.antes.join(u'|').toStdString();
        EXPECT_EQ(r.imagensEmFalta, 0);
    }
}

TEST(Preenchimento, value_takesTheFormatOfThePlaceholder)
{
    QTextDocument doc;
    doc.setHtml(QStringLiteral("<p>Caro <b>(#Nat_Pai#)</b>, até já</p>"));
    Preenchimento::preencher({&doc}, fontesSimples(), {});
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Caro José, até já"));
    QStringList negrito;
    // Walks the fragments of the single block. Only the text that replaced the bold placeholder
    // may come out bold.
    for (auto it = doc.begin().begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().fontWeight() == QFont::Bold)
            negrito << it.fragment().text();
    EXPECT_EQ(negrito, QStringList{QStringLiteral("José")});
}

TEST(Preenchimento, pictures_atTheSuffixScale_aMissingOneLeavesItsBlankAndIsCounted)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("fotosD"));
    QImage foto(100, 200, QImage::Format_RGB32);
    foto.fill(Qt::gray);
    // The file name follows the screen code "7" and has an upper-case ".BMP" ending, but holds
    // JPEG data. Finding and reading it shows that the file is read by its content.
    foto.save(dir.filePath(QStringLiteral("fotosD/d7.BMP")), "JPG"); // JPEG under a bitmap name
    ProcessoFalso processo;
    processo.codigoEcra = QStringLiteral("7");
    processo.valores.insert(QStringLiteral("Nome"), QStringLiteral("Rui"));

    const struct {
        QString simbolo;
        QString texto;
        QString depois;
        QList<int> escalas;
        int emFalta;
    } casos[] = {
        {{}, "a(#Foto50#)b(#foto#)c", "a b c", {50, 100}, 0},
        // No symbol chosen, or a symbol file that is gone: missing, like a photo; what follows is filled.
        {{}, "(#Simbolo#)(#Nome#)", " Rui", {}, 1},
        {"\\simbolos\\nada.bmp", "(#Simbolo30#)|(#Simbolo30#)|(#LogoTipo#)", " | | ", {}, 3},
    };
    for (const auto &c : casos) {
        const FontesVariaveis f = FontesVariaveis::recolher(&processo, nullptr, nullptr, dir.path(), c.simbolo, {});
        QTextDocument doc;
        doc.setPlainText(c.texto);
        QList<int> escalas;
        // Checks that the image reaching the callback has the saved 100x200 size. It records the
        // scale, then inserts the image.
        const RelatorioPreenchimento r = Preenchimento::preencher({&doc}, f, [&](QTextCursor &cur, const QImage &img, int pct) {
            EXPECT_EQ(img.size(), QSize(100, 200));
            escalas << pct;
            Preenchimento::inserirImagemSimples(cur, img, pct);
        });
        QString semImagens = doc.toPlainText();
        // Images sit in the text as object replacement characters. Removing them leaves only the
        // text to compare.
        semImagens.remove(QChar::ObjectReplacementCharacter);
        EXPECT_EQ(semImagens, c.depois) << c.texto.toStdString();
        // The callback runs from the last placeholder back to the first. For
        // "a(#Foto50#)b(#foto#)c" it records 100 then 50, and reversing gives {50, 100}.
        std::reverse(escalas.begin(), escalas.end());
        EXPECT_EQ(escalas, c.escalas) << c.texto.toStdString();
        EXPECT_EQ(r.imagensEmFalta, c.emFalta) << c.texto.toStdString();
    }
    // The picture stands right after the blank, at the scale asked.
    const FontesVariaveis f = FontesVariaveis::recolher(&processo, nullptr, nullptr, dir.path(), {}, {});
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("x(#Foto50#)y"));
    Preenchimento::preencher({&doc}, f, Preenchimento::inserirImagemSimples);
    // For "x(#Foto50#)y": 'x' is at position 0, the blank at 1, the image at 2 and 'y' at 3. A
    // cursor at 3 reports the format of the character before it, the image. Half of 100x200 is
    // 50x100.
    EXPECT_EQ(doc.characterAt(1), QLatin1Char(' '));
    EXPECT_EQ(doc.characterAt(2), QChar(QChar::ObjectReplacementCharacter));
    QTextCursor c(&doc);
    c.setPosition(3);
    const QTextImageFormat img = c.charFormat().toImageFormat();
    EXPECT_EQ(img.width(), 50);
    EXPECT_EQ(img.height(), 100);
}

// The fixture fills a real shared database with one postal-code row of type 14 and three clients.
// One client links to that row, one has only NULLs and one points at a postal id that does not
// exist.
struct ClienteNaBase : ::testing::Test {
    PastaPrograma pasta;
    std::unique_ptr<Database> comum;
    ProcessoFalso processo;
    ClienteNaBase()
    {
        comum = Database::open(pasta.ficheiro(FicheiroBD::Comum));
        comum->exec(QStringLiteral("INSERT INTO Tabelas (Tipo, Designação) VALUES (14, '4610-256 Outeiro Verde')"));
        // The new row's id becomes the first client's CPostal, so the look-up must map it to the
        // row's designation.
        const QVariant postal = comum->lastInsertRowid();
        // The doubled quote writes O'Neil into the SQL literal. The trailing spaces in the stored
        // fields are kept on purpose, and the expected values below keep them too.
        comum->exec(QStringLiteral("INSERT INTO Clientes (Código, Nome, Morada, Localidade, CPostal, NIF, Identificação) "
                                   "VALUES ('O''Neil', 'Ana O''Neil', 'Rua A ', 'Lima ', ?, '123', 'CC 9 ')"),
                    {postal});
        comum->exec(QStringLiteral("INSERT INTO Clientes (Código, Nome, Morada, Localidade, CPostal, NIF, Identificação) "
                                   "VALUES ('0002', 'Sem Dados', NULL, NULL, NULL, NULL, NULL)"));
        comum->exec(QStringLiteral("INSERT INTO Clientes (Código, Nome, CPostal) VALUES ('0003', 'Postal Perdido', 99999)"));
        processo.valores = {{QStringLiteral("Documento"), QStringLiteral("FA 12")},
                            {QStringLiteral("Saldo"), QStringLiteral("-60,00")},
                            {QStringLiteral("Variável(2)"), QStringLiteral("dois")}};
        // The three totals are 100, 40 and -60 euros. The -60 is what becomes "Menos sessenta
        // euros", next to the "-60,00" balance text.
        processo.totais = {Dinheiro::deEuros(100), Dinheiro::deEuros(40), Dinheiro::deEuros(-60)};
    }
    QString preencher(const QString &codigoCliente, const QString &texto)
    {
        // The client code is reset before each fill, so every call looks up the code it was given.
        processo.valores.insert(QStringLiteral("CódigoCli"), codigoCliente);
        const FontesVariaveis f = FontesVariaveis::recolher(&processo, nullptr, comum.get(), pasta.dir.path(), {}, {});
        QTextDocument doc;
        doc.setPlainText(texto);
        Preenchimento::preencher({&doc}, f, {});
        return doc.toPlainText();
    }
};

TEST_F(ClienteNaBase, clientLookedUpByBoundTrimmedCode_nullFieldsEmpty_noClientLeavesItsPlaceholders)
{
    const QString modelo = QStringLiteral("(#NomeCliente#)|(#MoradaCliente#)|(#LocalidadeCliente#)|(#CpostalCliente#)|"
                                          "(#NIFCliente#)|(#CC_BI_Cliente#)|(#NºFac_Cliente#)|(#TotalSal_Exten_Cliente#)|"
                                          "(#TotalSal_Númer_Cliente#)|(#V2#)");
    const struct {
        const char *codigo;
        const char *depois;
    } casos[] = {
        {"  O'Neil ", "Ana O'Neil|Rua A |Lima |4610-256 Outeiro Verde|123|CC 9 |FA 12|Menos sessenta euros|-60,00|dois"},
        {"0002", "Sem Dados|||||Sem documento|FA 12|Menos sessenta euros|-60,00|dois"},
        {"0003", "Postal Perdido|||||Sem documento|FA 12|Menos sessenta euros|-60,00|dois"},
        // No client: the thirteen stay as written; the free variables are still filled.
        {"9999", "(#NomeCliente#)|(#MoradaCliente#)|(#LocalidadeCliente#)|(#CpostalCliente#)|(#NIFCliente#)|"
                 "(#CC_BI_Cliente#)|(#NºFac_Cliente#)|(#TotalSal_Exten_Cliente#)|(#TotalSal_Númer_Cliente#)|dois"},
        {"", "(#NomeCliente#)|(#MoradaCliente#)|(#LocalidadeCliente#)|(#CpostalCliente#)|(#NIFCliente#)|"
             "(#CC_BI_Cliente#)|(#NºFac_Cliente#)|(#TotalSal_Exten_Cliente#)|(#TotalSal_Númer_Cliente#)|dois"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(preencher(QString::fromUtf8(c.codigo), modelo), QString::fromUtf8(c.depois)) << c.codigo;
}

TEST_F(ClienteNaBase, replaceVariables_reportsEachMissingPictureAndAFailureWithItsNumber)
{
    // ReplaceVariables takes its sources from the opened databases and the registered process
    // window, not from a FontesVariaveis given by the caller.
    AbreBasesDados(1);
    InterfacesJanelas::setProcesso(&processo);
    // No photo file exists for this screen code, so both photo placeholders go missing.
    processo.codigoEcra = QStringLiteral("sem-foto");
    processo.valores.insert(QStringLiteral("Nome"), QStringLiteral("Rui"));
    {
        QTextDocument corpo, moldura;
        corpo.setPlainText(QStringLiteral("(#Foto#) (#Nome#)"));
        moldura.setPlainText(QStringLiteral("(#Foto20#)"));
        const RelatorioPreenchimento r = ReplaceVariables({&corpo, &moldura}, Preenchimento::inserirImagemSimples);
        EXPECT_EQ(r.imagensEmFalta, 2);
        // The missing photo leaves its blank, then comes the literal space and the name, giving "
        // Rui".
        EXPECT_EQ(corpo.toPlainText(), QStringLiteral("  Rui"));
        ASSERT_EQ(pasta.dialogos.mensagens().size(), 2u);
        for (const Mensagem &m : pasta.dialogos.mensagens()) {
            EXPECT_EQ(m.texto, QStringLiteral("Falta a Foto do Defunto na ficha."));
            EXPECT_EQ(m.titulo, QStringLiteral("Erro do Utilizador"));
            EXPECT_EQ(m.icone, Icone::Informacao);
        }
    }
    // The messages are cleared so that the second part's count covers only the failure.
    pasta.dialogos.limpar();
    // The shared database cannot be read: nothing is replaced and the failure is told.
    programa().bd.BDComum->exec(QStringLiteral("DROP TABLE Clientes"));
    processo.valores.insert(QStringLiteral("CódigoCli"), QStringLiteral("0002"));
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("(#Nome#)"));
    const RelatorioPreenchimento r = ReplaceVariables({&doc}, {});
    EXPECT_NE(r.erro, 0);
    // On failure even "(#Nome#)", which needs no client, stays as written.
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("(#Nome#)"));
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
    // The message carries the same error number the report returns.
    EXPECT_EQ(pasta.dialogos.mensagens()[0].texto, QStringLiteral("Modifica Texto Erro: %1").arg(r.erro));
    // Unregisters the process so that no later test sees this fixture's object.
    InterfacesJanelas::setProcesso(nullptr);
}

TEST(TextoData, portugueseTextsWhateverTheLocale)
{
    // The default locale is set to US English, so month and weekday names must come from the code
    // and not from the locale. The default is reset to C at the end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct {
        QDate data;
        const char *curta, *longa, *extensa;
    } casos[] = {
        {QDate(2010, 3, 5), "05-03-2010", "05 de março de 2010", "sexta-feira, 5 de março de 2010"},
        {QDate(1800, 1, 1), "01-01-1800", "01 de janeiro de 1800", "quarta-feira, 1 de janeiro de 1800"},
        {QDate(2025, 12, 28), "28-12-2025", "28 de dezembro de 2025", "domingo, 28 de dezembro de 2025"},
        {QDate(2024, 2, 29), "29-02-2024", "29 de fevereiro de 2024", "quinta-feira, 29 de fevereiro de 2024"},
        {QDate(), "", "", ""},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(TextoData::curta(c.data), QString::fromUtf8(c.curta));
        EXPECT_EQ(TextoData::longa(c.data), QString::fromUtf8(c.longa));
        EXPECT_EQ(TextoData::extensa(c.data), QString::fromUtf8(c.extensa));
    }
    EXPECT_EQ(TextoData::hora(QTime(9, 5)), QStringLiteral("09:05"));
    // The hour text keeps hours and minutes and drops the seconds.
    EXPECT_EQ(TextoData::hora(QTime(23, 59, 59)), QStringLiteral("23:59"));
    QLocale::setDefault(QLocale::c());
}
