/*
 * Checks the free helpers the forms use. Some clean or reshape typed text and keys, some look up
 * names and files, and some restyle Qt widgets. The text and key helpers are pure and are checked
 * against tables of input and expected output. The widget helpers act on real QLineEdit, QComboBox
 * and QTableWidget objects built in each test. The Grelha fixture puts a two-column table in a
 * laid-out window so sorting can place its header marker. Column 1 holds each row's original
 * index, which shows where whole rows moved.
 */
#include "core/modulogeral.h"

#include "platform/beep.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(FiltraTexto, keepsOnlyTheAllowedCharacters)
{
    // Quote characters, ^ _ ` ~ and code-page characters 128-159 are dropped, then the ends are
    // trimmed while inner blanks stay. Removing the dash from " – " therefore leaves two spaces.
    const std::pair<const char *, const char *> casos[] = {
        {"  O'Neil \"Zé\"", "ONeil Zé"},
        {"1ª e 2º", "1ª e 2º"},
        {"\"'\"", ""},
        {"a^b_c`d~e", "abcde"},
        {"€ 10 – ‘x’", "10  x"}, // 128-159 in the code page
        {"ā{|}", "ā{|}"},          // outside the code page: judged as "?" and kept
        {"\tAna\n", "Ana"},
        {"", ""},
    };
    for (const auto &[texto, limpo] : casos)
        EXPECT_EQ(FiltraTexto(QString::fromUtf8(texto)), QString::fromUtf8(limpo)) << texto;

    // The widget overload reads the field's text and returns a filtered copy without writing it
    // back.
    QLineEdit campo(QStringLiteral(" d'Ávila "));
    EXPECT_EQ(FiltraTexto(&campo), QStringLiteral("dÁvila"));
    EXPECT_EQ(campo.text(), QStringLiteral(" d'Ávila ")); // the field itself is unchanged
}

TEST(Separa, returnsTheAskedPieceOrEmpty)
{
    // Pieces are numbered 1 to 6 between '|' separators, and the sixth holds everything after the
    // fifth separator, so piece 6 of "a|b|c|d|e|f|g" is "f|g". Numbers outside 1-6, missing pieces
    // and an all-blank text give empty, while blanks inside a piece are kept.
    const struct {
        const char *texto;
        int peca;
        const char *resultado;
    } casos[] = {
        {"a|b|c|d|e", 1, "a"}, {"a|b|c|d|e", 3, "c"}, {"a|b|c|d|e", 5, "e"},
        {"a|b|c|d|e", 6, ""}, // no sixth piece
        {"a|b|c|d|e|f|g", 6, "f|g"}, {"a|b|c|d|e|f|g", 5, "e"},
        {"a||c|d|e", 2, ""}, {"a||c|d|e", 3, "c"},
        {"a", 1, "a"}, {"a", 2, ""}, {"a", 6, ""},
        {"a|b", 2, "b"}, {"a|b", 3, ""}, {"a|b|c", 4, ""},
        {"a|b|c|d|e", 0, ""}, {"a|b|c|d|e", 7, ""}, {"   ", 1, ""}, {"", 1, ""},
        {" x | y ", 2, " y "},
    };
    for (const auto &c : casos)
        EXPECT_EQ(Separa(QString::fromUtf8(c.texto), c.peca), QString::fromUtf8(c.resultado))
            << c.texto << " piece " << c.peca;
}

TEST(TeclaNumerica, keepsAmountKeysAndBeepsOnOthers)
{
    // Backspace 8, space 32, comma 44, minus 45 and the digits 48-57 pass unchanged, with no beep.
    for (int codigo : {8, 32, 44, 45, 48, 53, 57}) {
        int c = codigo;
        zerarBeeps();
        EXPECT_EQ(TeclaNumerica(c), codigo);
        EXPECT_EQ(c, codigo);
        EXPECT_EQ(beepsTocados(), 0);
    }
    // Any other code is zeroed through the reference and returned as 0 with exactly one beep. This
    // includes '.' and Enter (13).
    for (int codigo : {int('a'), int('.'), int('+'), 13, 200}) {
        int c = codigo;
        zerarBeeps();
        EXPECT_EQ(TeclaNumerica(c), 0) << codigo;
        EXPECT_EQ(c, 0);
        EXPECT_EQ(beepsTocados(), 1);
    }
    // The event overload returns whether the key is allowed. Digits, arrow keys and Ctrl+V pass; a
    // letter does not.
    const QKeyEvent letra(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    const QKeyEvent digito(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    const QKeyEvent seta(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    const QKeyEvent colar(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    EXPECT_FALSE(TeclaNumerica(&letra));
    EXPECT_TRUE(TeclaNumerica(&digito));
    EXPECT_TRUE(TeclaNumerica(&seta));
    EXPECT_TRUE(TeclaNumerica(&colar));
}

TEST(VirgulaPonto, turnsTheFirstCommaIntoAPoint)
{
    // Only the first comma changes; any later comma stays.
    EXPECT_EQ(VirgulaPonto(QStringLiteral("1,5,0")), QStringLiteral("1.5,0"));
    EXPECT_EQ(VirgulaPonto(QStringLiteral("150")), QStringLiteral("150"));
    QLineEdit campo(QStringLiteral("12,50"));
    // The field overload rewrites the field's own text, unlike the FiltraTexto overload.
    VirgulaPonto(&campo);
    EXPECT_EQ(campo.text(), QStringLiteral("12.50"));
}

TEST(NomeDistrito, namesKnownCodesOnly)
{
    // Codes are exact two-character strings. An unlisted code, one digit, empty text or three
    // digits give a null QString.
    EXPECT_EQ(NomeDistrito(QStringLiteral("07")), QStringLiteral("Évora"));
    EXPECT_EQ(NomeDistrito(QStringLiteral("31")), QStringLiteral("Funchal"));
    EXPECT_EQ(NomeDistrito(QStringLiteral("49")), QStringLiteral("Ilha do Corvo"));
    for (const char *codigo : {"19", "7", "", "070"})
        EXPECT_EQ(NomeDistrito(QString::fromLatin1(codigo)), QString()) << codigo;
}

TEST(Ficheiros, fileNameAndExistence)
{
    // Both backslash and slash count as separators. A path ending in a separator has no file name.
    EXPECT_EQ(NomeFicheiro(QStringLiteral("C:\\dados\\doc\\carta.rtf")), QStringLiteral("carta.rtf"));
    EXPECT_EQ(NomeFicheiro(QStringLiteral("/srv/agencia/carta.rtf")), QStringLiteral("carta.rtf"));
    EXPECT_EQ(NomeFicheiro(QStringLiteral("carta.rtf")), QStringLiteral("carta.rtf"));
    EXPECT_EQ(NomeFicheiro(QStringLiteral("C:\\dados\\")), QString());

    QTemporaryDir pasta;
    const QString ficheiro = pasta.filePath(QStringLiteral("foto.bmp"));
    QFile f(ficheiro);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(ExisteFicheiro(ficheiro));
    EXPECT_FALSE(ExisteFicheiro(pasta.filePath(QStringLiteral("outra.bmp"))));
    // A folder and an empty path count as missing, so only existing files give true.
    EXPECT_FALSE(ExisteFicheiro(pasta.path())); // a folder is no file
    EXPECT_FALSE(ExisteFicheiro(QString()));
}

TEST(CorEntradaSaida, colourAndSelectAllOnEntryWhiteOnLeaving)
{
    QWidget janela;
    auto *texto = new QLineEdit(QStringLiteral("Maria"), &janela);
    auto *lista = new QComboBox(&janela); // list-only: no selection, still the colour
    lista->addItems({QStringLiteral("Banco A"), QStringLiteral("Banco B")});
    auto *editavel = new QComboBox(&janela);
    editavel->setEditable(true);
    editavel->setEditText(QStringLiteral("Braga"));

    for (QWidget *campo : {static_cast<QWidget *>(texto), static_cast<QWidget *>(lista),
                           static_cast<QWidget *>(editavel)}) {
        // Entry sets both the Base and Button roles to (192,192,0), so line edits and either kind
        // of combo take the colour. Leaving sets both roles to white.
        CorEntrada(campo);
        EXPECT_EQ(campo->palette().color(QPalette::Base), QColor(192, 192, 0));
        EXPECT_EQ(campo->palette().color(QPalette::Button), QColor(192, 192, 0));
        CorSaida(campo);
        EXPECT_EQ(campo->palette().color(QPalette::Base), QColor(Qt::white));
        EXPECT_EQ(campo->palette().color(QPalette::Button), QColor(Qt::white));
    }
    // Entry also selects all text in a line edit or in an editable combo's line edit. A null
    // widget is accepted.
    CorEntrada(texto);
    EXPECT_EQ(texto->selectedText(), QStringLiteral("Maria"));
    CorEntrada(editavel);
    EXPECT_EQ(editavel->lineEdit()->selectedText(), QStringLiteral("Braga"));
    CorEntrada(nullptr);
}

TEST(SeleccionaItemData, selectsTheFirstEntryCarryingTheItem)
{
    QComboBox lista;
    lista.addItem(QStringLiteral("três"), 3);
    lista.addItem(QStringLiteral("sete"), 7);
    lista.addItem(QStringLiteral("outro sete"), 7);
    // The first matching entry wins, so index 1 rather than 2. A value that is absent clears the
    // selection to -1.
    SeleccionaItemData(&lista, 7);
    EXPECT_EQ(lista.currentIndex(), 1);
    SeleccionaItemData(&lista, 9);
    EXPECT_EQ(lista.currentIndex(), -1);
}

class Grelha : public testing::Test {
protected:
    QWidget janela;
    QTableWidget *grelha = nullptr;

    void SetUp() override
    {
        auto *disposicao = new QVBoxLayout(&janela);
        grelha = new QTableWidget(0, 2, &janela);
        disposicao->addWidget(grelha);
        janela.resize(400, 300);
    }
    // Column 0 takes the given texts and column 1 takes each row's starting index as text.
    void linhas(const QStringList &coluna0)
    {
        grelha->setRowCount(int(coluna0.size()));
        for (int r = 0; r < coluna0.size(); ++r) {
            grelha->setItem(r, 0, new QTableWidgetItem(coluna0[r]));
            grelha->setItem(r, 1, new QTableWidgetItem(QString::number(r)));
        }
    }
    QStringList coluna(int c) const
    {
        QStringList textos;
        for (int r = 0; r < grelha->rowCount(); ++r)
            textos << (grelha->item(r, c) ? grelha->item(r, c)->text() : QString());
        return textos;
    }
};

TEST_F(Grelha, shadesFirstThirdAndFifthDataRowsInEveryColumn)
{
    linhas({"a", "b", "c", "d", "e"});
    // With this cell removed, row 4 is still expected shaded in column 1, so shading must supply
    // an item where none exists.
    grelha->setItem(4, 1, nullptr);
    // Data rows 0, 2 and 4 take the colour in both columns; rows 1 and 3 stay plain.
    SombreiaGrelha(grelha, 192, 255, 192);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 2; ++c) {
            const QTableWidgetItem *item = grelha->item(r, c);
            const bool sombreada = item && item->background().color() == QColor(192, 255, 192);
            EXPECT_EQ(sombreada, r % 2 == 0) << r << "," << c;
        }

    // An empty grid is accepted and left with no rows.
    QTableWidget vazia(0, 3);
    SombreiaGrelha(&vazia, 192, 255, 192);
    EXPECT_EQ(vazia.rowCount(), 0);
}

TEST_F(Grelha, sortsCaseSensitivelyAsTextMovingWholeRows)
{
    linhas({"b", "B", "a", "10", "9", ""});
    // Comparison is by character code, so empty text, digits and capitals precede lower case, and
    // "10" precedes "9". Column 1 shows whole rows moved with their keys: the empty text came from
    // row 5.
    OrdenaGrelha(grelha, 0);
    EXPECT_EQ(coluna(0), QStringList({"", "10", "9", "B", "a", "b"}));
    EXPECT_EQ(coluna(1), QStringList({"5", "3", "4", "1", "2", "0"}));
    // Sorting clears the selection and makes the sorted column current.
    EXPECT_TRUE(grelha->selectedItems().isEmpty());
    EXPECT_EQ(grelha->currentColumn(), 0);
}

TEST_F(Grelha, sortingTwiceLeavesOneMarkerOverTheColumnSortedSecond)
{
    linhas({"b", "a", "c"});
    janela.show();
    OrdenaGrelha(grelha, 0);
    OrdenaGrelha(grelha, 1);
    // The marker is a QLabel child of the window named txt_txt_txt. After two sorts only one
    // exists, and it shows ▼.
    const auto marcas = janela.findChildren<QLabel *>(QStringLiteral("txt_txt_txt"));
    ASSERT_EQ(marcas.size(), 1);
    EXPECT_EQ(marcas[0]->text(), QStringLiteral("▼"));
    EXPECT_TRUE(marcas[0]->isVisible());

    QHeaderView *cabecalho = grelha->horizontalHeader();
    // Maps header section 1 into window coordinates so the marker can be checked to lie within
    // that column's header.
    const QRect coluna1(cabecalho->viewport()->mapTo(&janela, QPoint(cabecalho->sectionViewportPosition(1), 0)),
                        QSize(cabecalho->sectionSize(1), cabecalho->height()));
    EXPECT_TRUE(coluna1.contains(marcas[0]->geometry())) << "marker outside the header of column 1";
    EXPECT_EQ(coluna(1), QStringList({"0", "1", "2"}));

    // No column given: the current one (1) is sorted again and keeps its marker.
    grelha->item(0, 1)->setText(QStringLiteral("9"));
    // -1 sorts the current column, which the previous sort set to 1.
    OrdenaGrelha(grelha, -1);
    EXPECT_EQ(coluna(1), QStringList({"1", "2", "9"}));
    EXPECT_EQ(janela.findChildren<QLabel *>(QStringLiteral("txt_txt_txt")).size(), 1);
}

}
