/*
 * Helpers for input fields, pick lists, grids and texts. Each routine works on the widget or text
 * it is given. textoDoCampo and defineTextoDoCampo let the text routines treat line edits, combo
 * boxes, text edits and labels alike. The one thing shared between calls is the sort marker: a
 * label found by its object name anywhere in the grid's window. OrdenaGrelha and
 * MarcaColunaOrdenada each delete every such label before placing a new one, so these two leave
 * one per window.
 */
#include "core/modulogeral.h"

#include <QApplication>

#include "core/controlos.h"
#include "platform/beep.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <numeric>
#include <vector>

// Qt keeps override cursors on a stack. Each Ampulheta pushes the wait cursor and its destructor
// pops one, so nested ones unwind in order and an exception still ends the wait.
Ampulheta::Ampulheta()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

Ampulheta::~Ampulheta()
{
    QApplication::restoreOverrideCursor();
}

namespace {

const QString kNomeMarca = QStringLiteral("txt_txt_txt");

void pinta(QWidget *campo, const QColor &cor)
{
    QPalette p = campo->palette();
    p.setColor(QPalette::Base, cor);   // text boxes, lists, editable combos, date boxes
    p.setColor(QPalette::Button, cor); // list-only combos are drawn as buttons
    campo->setPalette(p);
}

void seleccionaTudo(QLineEdit *linha)
{
    linha->selectAll();
    // A click that gave the focus would otherwise undo the selection as it places the cursor.
    QTimer::singleShot(0, linha, [linha] {
        if (linha->hasFocus())
            linha->selectAll();
    });
}

// The types are tried in this order, and QAbstractSpinBox covers spin and date boxes. Any other
// widget gives the empty text, so the filters that read through here treat it as an empty field.
QString textoDoCampo(const QWidget *campo)
{
    if (auto *w = qobject_cast<const QLineEdit *>(campo))
        return w->text();
    if (auto *w = qobject_cast<const QComboBox *>(campo))
        return w->currentText();
    if (auto *w = qobject_cast<const QTextEdit *>(campo))
        return w->toPlainText();
    if (auto *w = qobject_cast<const QPlainTextEdit *>(campo))
        return w->toPlainText();
    if (auto *w = qobject_cast<const QAbstractSpinBox *>(campo))
        return w->text();
    if (auto *w = qobject_cast<const QLabel *>(campo))
        return w->text();
    return {};
}

// This is the write side of textoDoCampo, but it has no spin-box branch: spin and date boxes, and
// any other widget, are left unchanged. An editable combo gets the text in its edit line; a
// list-only one selects the entry with that text, if it has one.
void defineTextoDoCampo(QWidget *campo, const QString &texto)
{
    if (auto *w = qobject_cast<QLineEdit *>(campo))
        w->setText(texto);
    else if (auto *w = qobject_cast<QComboBox *>(campo))
        w->isEditable() ? w->setEditText(texto) : w->setCurrentText(texto);
    else if (auto *w = qobject_cast<QTextEdit *>(campo))
        w->setPlainText(texto);
    else if (auto *w = qobject_cast<QPlainTextEdit *>(campo))
        w->setPlainText(texto);
    else if (auto *w = qobject_cast<QLabel *>(campo))
        w->setText(texto);
}

// Only the blank itself, as the old fields trimmed: tabs and other spaces are judged by the filter.
QString aparaBrancos(const QString &texto)
{
    // Moves both ends inward past U+0020 only, so "  a b  " gives "a b", while "\t a" keeps its
    // tab and its blank.
    qsizetype inicio = 0, fim = texto.size();
    while (inicio < fim && texto[inicio] == u' ')
        ++inicio;
    while (fim > inicio && texto[fim - 1] == u' ')
        --fim;
    return texto.mid(inicio, fim - inicio);
}

// Among codes 32 to 255, the ones dropped are 34 (double quote), 39 (apostrophe), 94 to 96 (caret,
// underscore, grave accent) and 126 to 159 (tilde, DEL and the 128-159 block). Every code below 32
// goes too, as does anything above 255.
bool caracterMantido(int c)
{
    return c == 32 || c == 33 || (c >= 35 && c <= 38) || (c >= 40 && c <= 93)
           || (c >= 97 && c <= 125) || (c >= 160 && c <= 255);
}


}

// A null field is ignored. Line edits, and the edit line of an editable combo, go through
// seleccionaTudo so that a focusing click does not undo the selection; the other kinds are
// selected once.
void CorEntrada(QWidget *campo)
{
    if (!campo)
        return;
    pinta(campo, CorFocoEntrada);
    if (auto *w = qobject_cast<QLineEdit *>(campo))
        seleccionaTudo(w);
    else if (auto *w = qobject_cast<QComboBox *>(campo)) {
        if (w->lineEdit())
            seleccionaTudo(w->lineEdit());
    } else if (auto *w = qobject_cast<QTextEdit *>(campo))
        w->selectAll();
    else if (auto *w = qobject_cast<QPlainTextEdit *>(campo))
        w->selectAll();
    else if (auto *w = qobject_cast<QAbstractSpinBox *>(campo))
        w->selectAll();
}

void CorSaida(QWidget *campo)
{
    if (campo)
        pinta(campo, Qt::white);
}

// The kept codes are 8, 32, 44 (","), 45 ("-") and 48-57 ("0"-"9"). Any other, such as 65, sets
// codigo to 0 and returns 0, so a caller may test either.
int TeclaNumerica(int &codigo)
{
    const bool mantida = codigo == 8 || codigo == 32 || codigo == 44 || codigo == 45
                         || (codigo >= 48 && codigo <= 57);
    if (mantida)
        return codigo;
    codigo = 0;
    beep();
    return 0;
}

bool TeclaNumerica(const QKeyEvent *tecla)
{
    const QString texto = tecla->text();
    if (texto.isEmpty() || tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return true;
    int codigo = texto.front().unicode();
    if (codigo < 32 && codigo != 8) // Enter, Escape, Tab: not typing
        return true;
    return TeclaNumerica(codigo) != 0;
}

QString FiltraTexto(const QString &texto)
{
    const QString aparado = aparaBrancos(texto);
    QString resultado;
    resultado.reserve(aparado.size());
    for (qsizetype i = 0; i < aparado.size(); ++i) {
        // A surrogate pair is judged as one code point, and both halves are kept or dropped
        // together; a lone surrogate is judged by its own code unit.
        const bool par = aparado[i].isHighSurrogate() && i + 1 < aparado.size()
                         && aparado[i + 1].isLowSurrogate();
        const char32_t c = par ? QChar::surrogateToUcs4(aparado[i], aparado[i + 1]) : aparado[i].unicode();
        if (caracterMantido(Cp1252::codigo(c))) {
            resultado += aparado[i];
            if (par)
                resultado += aparado[i + 1];
        }
        if (par)
            ++i;
    }
    // Dropping characters can leave blanks at an end: "\"  ab" becomes "  ab" once the quote goes,
    // then "ab".
    return aparaBrancos(resultado);
}

QString FiltraTexto(const QWidget *campo)
{
    return FiltraTexto(textoDoCampo(campo));
}

QString VirgulaPonto(const QString &texto)
{
    QString resultado = texto;
    const qsizetype p = resultado.indexOf(u',');
    if (p >= 0)
        resultado[p] = u'.';
    return resultado;
}

void VirgulaPonto(QWidget *campo)
{
    defineTextoDoCampo(campo, VirgulaPonto(textoDoCampo(campo)));
}

void SeleccionaItemData(QComboBox *lista, qint64 item)
{
    lista->setCurrentIndex(-1);
    for (int i = 0; i < lista->count(); ++i) {
        bool ok = false;
        // ok must also be true: an entry without data, or with data that is not a number, converts
        // to 0 with ok false, so it never matches item 0.
        if (lista->itemData(i).toLongLong(&ok) == item && ok) {
            lista->setCurrentIndex(i);
            return;
        }
    }
}

QString Separa(const QString &texto, int peca)
{
    if (aparaBrancos(texto).isEmpty() || peca < 1 || peca > 6)
        return {};
    qsizetype inicio = 0;
    // The loop skips peca-1 bars. For "a|b|c", piece 2 starts after the first bar and ends at the
    // second, giving "b"; piece 3 runs to the end, giving "c"; piece 4 finds no third bar and
    // gives empty.
    for (int k = 1; k < peca; ++k) {
        const qsizetype barra = texto.indexOf(u'|', inicio);
        if (barra < 0)
            return {};
        inicio = barra + 1;
    }
    if (peca == 6)
        return texto.mid(inicio);
    const qsizetype fim = texto.indexOf(u'|', inicio);
    return fim < 0 ? texto.mid(inicio) : texto.mid(inicio, fim - inicio);
}

QString NomeDistrito(const QString &codigo)
{
    static const std::pair<const char *, const char *> kDistritos[] = {
        {"01", "Aveiro"}, {"02", "Beja"}, {"03", "Braga"}, {"04", "Bragança"},
        {"05", "Castelo Branco"}, {"06", "Coimbra"}, {"07", "Évora"}, {"08", "Faro"},
        {"09", "Guarda"}, {"10", "Leiria"}, {"11", "Lisboa"}, {"12", "Portalegre"},
        {"13", "Porto"}, {"14", "Santarém"}, {"15", "Setúbal"}, {"16", "Viana do Castelo"},
        {"17", "Vila Real"}, {"18", "Viseu"}, {"31", "Funchal"}, {"41", "Ilha de Santa Maria"},
        {"42", "Ilha de São Miguel"}, {"43", "Ilha Terceira"}, {"44", "Ilha da Graciosa"},
        {"45", "Ilha de São Jorge"}, {"46", "Ilha do Pico"}, {"47", "Ilha do Faial"},
        {"48", "Ilha das Flores"}, {"49", "Ilha do Corvo"},
    };
    for (const auto &[cod, nome] : kDistritos)
        if (codigo == QLatin1String(cod))
            return QString::fromUtf8(nome);
    return {};
}

bool ExisteFicheiro(const QString &caminho)
{
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile())
        return false;
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly);
}

QString NomeFicheiro(const QString &caminho)
{
    // Whichever separator comes last counts, so "C:\dados/a.txt" gives "a.txt". lastIndexOf gives
    // -1 when there is neither, so mid(0) returns the whole path.
    const qsizetype barra = std::max(caminho.lastIndexOf(u'\\'), caminho.lastIndexOf(u'/'));
    return caminho.mid(barra + 1);
}

void SombreiaGrelha(QTableWidget *grelha, int vermelho, int verde, int azul)
{
    const QColor cor(vermelho, verde, azul);
    const bool ordenada = grelha->isSortingEnabled();
    grelha->setSortingEnabled(false); // new items must not move rows
    for (int c = 0; c < grelha->columnCount(); ++c)
        for (int r = 0; r < grelha->rowCount(); r += 2) {
            QTableWidgetItem *item = grelha->item(r, c);
            // An empty cell gets an empty item so that its background can be painted.
            if (!item) {
                item = new QTableWidgetItem;
                grelha->setItem(r, c, item);
            }
            item->setBackground(cor);
        }
    grelha->setSortingEnabled(ordenada);
}

void OrdenaGrelha(QTableWidget *grelha, int coluna)
{
    const int colunas = grelha->columnCount(), linhas = grelha->rowCount();
    // The marker is removed before the empty-table check, so a table without columns loses its old
    // marker too.
    for (QWidget *antiga : grelha->window()->findChildren<QWidget *>(kNomeMarca))
        delete antiga;
    if (colunas == 0)
        return;
    int col = coluna >= 0 && coluna < colunas ? coluna : grelha->currentColumn();
    if (col < 0)
        col = 0;

    // Rows are moved whole (items and row headers); a stable sort keeps equal rows in order.
    std::vector<QString> chaves(linhas);
    // Cells with no item keep the empty key and sort before any text. QString's < compares UTF-16
    // code units, so "10" comes before "9" and "Z" before "a".
    for (int r = 0; r < linhas; ++r)
        if (const QTableWidgetItem *item = grelha->item(r, col))
            chaves[r] = item->text();
    std::vector<int> ordem(linhas);
    std::iota(ordem.begin(), ordem.end(), 0);
    // ordem[r] is the old row that moves to position r: keys "b", "a", "b" give ordem [1, 0, 2].
    std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) { return chaves[a] < chaves[b]; });

    const bool ordenada = grelha->isSortingEnabled();
    grelha->setSortingEnabled(false);
    std::vector<std::vector<QTableWidgetItem *>> itens(linhas);
    std::vector<QTableWidgetItem *> cabecalhos(linhas);
    // Every item and header is taken out before any is set back, because setItem on a cell that
    // still holds an item would delete that item.
    for (int r = 0; r < linhas; ++r) {
        cabecalhos[r] = grelha->takeVerticalHeaderItem(r);
        for (int c = 0; c < colunas; ++c)
            itens[r].push_back(grelha->takeItem(r, c));
    }
    for (int r = 0; r < linhas; ++r) {
        if (cabecalhos[ordem[r]])
            grelha->setVerticalHeaderItem(r, cabecalhos[ordem[r]]);
        for (int c = 0; c < colunas; ++c)
            if (itens[ordem[r]][c])
                grelha->setItem(r, c, itens[ordem[r]][c]);
    }
    grelha->setSortingEnabled(ordenada);

    // No data row is left highlighted; the sorted column stays current for the next call.
    grelha->clearSelection();
    if (linhas > 0)
        grelha->selectionModel()->setCurrentIndex(grelha->model()->index(0, col),
                                                  QItemSelectionModel::NoUpdate);
    grelha->scrollToTop();
    MarcaColunaOrdenada(grelha, col);
}

void MarcaColunaOrdenada(QTableView *grelha, int col)
{
    for (QWidget *antiga : grelha->window()->findChildren<QWidget *>(kNomeMarca))
        delete antiga;
    // The marker stands in the header band, its right edge 50 twips inside the column's.
    QWidget *contentor = grelha->parentWidget() ? grelha->parentWidget() : grelha;
    QHeaderView *cabecalho = grelha->horizontalHeader();
    const int lado = twipsParaPixeis(175);
    // The column's right edge is taken in header-viewport coordinates and mapped to the container,
    // so horizontal scrolling and the vertical header's width are both accounted for.
    const QPoint direita = cabecalho->viewport()->mapTo(
        contentor, QPoint(cabecalho->sectionViewportPosition(col) + cabecalho->sectionSize(col), 0));
    const QPoint topo = grelha->mapTo(contentor, QPoint(0, 0));
    auto *marca = new QLabel(QStringLiteral("▼"), contentor);
    marca->setObjectName(kNomeMarca);
    marca->setAlignment(Qt::AlignCenter);
    marca->setAutoFillBackground(true);
    QPalette p = marca->palette();
    p.setColor(QPalette::Window, cabecalho->palette().color(QPalette::Button));
    marca->setPalette(p);
    QFont letra = marca->font();
    letra.setPixelSize(std::max(6, lado - 3));
    marca->setFont(letra);
    // x is the right edge minus 225 twips, so the 175-twip square ends 50 twips inside the column;
    // y is 65 twips below the top of the grid.
    marca->setGeometry(direita.x() - twipsParaPixeis(225), topo.y() + twipsParaPixeis(65),
                       lado, lado);
    marca->raise();
    marca->show();
}

void RepoeImpressora(const QString &)
{
}

QString PadraoProcura(const QString &texto)
{
    QString t = texto;
    while (t.endsWith(u' '))
        t.chop(1);
    // A star at either end means the operator wrote the pattern: "José*" stays as it is, "Silva  "
    // becomes "*Silva*", and an empty text becomes "**".
    if (t.startsWith(u'*') || t.endsWith(u'*'))
        return t;
    return u'*' + t + u'*';
}

void AjudaFiltroPesquisa()
{
    static const char *linhas[] = {"Poderá utilizar neste filtro 'Wildcards' tais como:",
                                   "'*' e '?'. Com estas opções as procuras podem",
                                   "ser bastante mais precisas, podendo procurar",
                                   "quaisquer conjunto de caracteres dentro do",
                                   "nome. Exemplos:",
                                   "*Tavim* - procura todos os registos que tenham",
                                   "              o nome Tavim.",
                                   "Ed????? - todos os nomes começados por 'Ed' e",
                                   "              cujo o primeiro nome tenha mais cinco",
                                   "              digitos.",
                                   "José* - todos os nomes começados por José",
                                   "*Rebelim - todos os nomes acabados em Rebelim",
                                   "PODE UTILIZAR MINÚSCULAS OU MAIÚSCULAS"};
    QString texto;
    for (const char *l : linhas)
        texto += QString::fromUtf8(l) + QStringLiteral("\t\n");
    texto.chop(2);
    dialogs().mensagem(texto, QStringLiteral("Ajuda do filtro de pesquisa"), Icone::Informacao);
}
