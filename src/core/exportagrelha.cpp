/*
 * Turns a grid into a spreadsheet file and opens it. TabelaTextos::deGrelha reads a QTableWidget
 * as a rectangle of displayed texts. ExportaExcel hands that rectangle to exportar, which checks
 * it has data, creates the export folder and picks a file name that is not taken. exportar then
 * runs the writer, escreverXlsx, and opens the result with the desktop's default program.
 * escreverXlsx has libxlsxwriter write into a work file through EscreverInteiro, so the final path
 * only ever holds a whole file. Each cell goes through interpretar (number, date or text) and each
 * column through larguraColuna. Every failure reaches the operator through dialogs(), and the
 * return is then "".
 */
#include "core/exportagrelha.h"
#include "platform/caminhos.h"

#include "core/escritainteira.h"

#include "core/programa.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "platform/relogio.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QXmlStreamWriter>

#include <xlsxwriter.h>
#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>

// ---------------------------------------------------------------------------------------------
// TabelaTextos

TabelaTextos::TabelaTextos(std::initializer_list<QStringList> linhas) : m_linhas(linhas) {}

// Takes the vector by value and moves it in, so a caller passing a temporary pays no copy.
TabelaTextos::TabelaTextos(std::vector<QStringList> linhas) : m_linhas(std::move(linhas)) {}

void TabelaTextos::acrescentar(const QStringList &linha)
{
    m_linhas.push_back(linha);
}

// Recomputed on every call by scanning all rows; vazia() and escreverFolha call it, so rows may
// have ragged lengths and the rectangle is padded only on reading.
int TabelaTextos::colunas() const
{
    qsizetype n = 0;
    for (const QStringList &l : m_linhas)
        n = std::max(n, l.size());
    return static_cast<int>(n);
}

// QStringList::value gives an empty text for any column outside the row, negative included, so
// short rows read "" past their end.
QString TabelaTextos::texto(int linha, int coluna) const
{
    if (linha < 0 || linha >= linhas())
        return {};
    return m_linhas[linha].value(coluna);
}

namespace {

// The text a cell shows: strings as they are (the delegate would turn line breaks into line
// separators), other values as the cell's delegate renders them.
QString textoMostrado(const QTableWidget *g, const QTableWidgetItem *item)
{
    // A cell with no item reads "".
    if (!item)
        return {};
    const QVariant v = item->data(Qt::DisplayRole);
    // With no display data the variant is invalid and toString gives "".
    if (!v.isValid() || v.typeId() == QMetaType::QString)
        return v.toString();
    // Numbers, dates and other non-text values go through the cell's delegate with the grid's
    // locale, so the export shows what the grid drew rather than the raw value.
    const QModelIndex indice = g->model()->index(item->row(), item->column());
    // A delegate that is not a QStyledItemDelegate has no displayText to call, so the plain
    // conversion is used.
    if (auto *d = qobject_cast<QStyledItemDelegate *>(g->itemDelegateForIndex(indice)))
        return d->displayText(v, g->locale());
    return v.toString();
}

} // namespace

TabelaTextos TabelaTextos::deGrelha(const QTableWidget *g)
{
    TabelaTextos t;
    if (!g)
        return t;
    const int nl = g->rowCount(), nc = g->columnCount();
    // Titles count only when the header is visible and at least one header item was set; each loop
    // stops at the first item it finds.
    bool titulosColunas = false, titulosLinhas = false;
    if (!g->horizontalHeader()->isHidden())
        for (int c = 0; c < nc && !titulosColunas; ++c)
            titulosColunas = g->horizontalHeaderItem(c) != nullptr;
    if (!g->verticalHeader()->isHidden())
        for (int r = 0; r < nl && !titulosLinhas; ++r)
            titulosLinhas = g->verticalHeaderItem(r) != nullptr;

    if (titulosColunas) {
        QStringList linha;
        // With row titles too, the title row starts with an empty corner cell so the column titles
        // sit above their columns.
        if (titulosLinhas)
            linha << QString();
        for (int c = 0; c < nc; ++c) {
            const QTableWidgetItem *h = g->horizontalHeaderItem(c);
            linha << (h ? h->text() : QString());
        }
        t.acrescentar(linha);
    }
    // rowCount includes hidden rows, so those are exported as well.
    for (int r = 0; r < nl; ++r) {
        QStringList linha;
        if (titulosLinhas) {
            const QTableWidgetItem *h = g->verticalHeaderItem(r);
            linha << (h ? h->text() : QString());
        }
        for (int c = 0; c < nc; ++c)
            linha << textoMostrado(g, g->item(r, c));
        t.acrescentar(linha);
    }
    return t;
}

// ---------------------------------------------------------------------------------------------
// Shared pieces of the writers

namespace {

QString porLer(const char *texto)
{
    // A null message from the library becomes a fixed Portuguese phrase, so the error text is
    // never empty.
    return texto ? QString::fromUtf8(texto) : QStringLiteral("erro desconhecido");
}


// ---------------------------------------------------------------------------------------------
// Worksheet

// What the spreadsheet makes of a text.
struct Valor {
    enum Tipo { Texto, Numero, Data } tipo = Texto;
    double numero = 0;
    QDate data;
    QString formato; // number format; empty: the general one
};

int contarDigitos(const QString &s)
{
    return static_cast<int>(std::count_if(s.begin(), s.end(), [](QChar c) { return c.isDigit(); }));
}

// Only texts whose every character a number format gives back are taken as numbers, so that
// the cell shows exactly what the grid showed; 15 digits is the spreadsheet's precision.
Valor interpretar(const QString &t)
{
    // No leading zeros except a lone "0", so a code such as "007" fails here and stays text.
    static const QRegularExpression inteiro(QStringLiteral("^-?(0|[1-9][0-9]*)$"));
    // Thousands groups of exactly three digits after dots, e.g. "1.234.567"; "1.23" or "01.234" do
    // not match.
    static const QRegularExpression agrupado(QStringLiteral("^-?[1-9][0-9]{0,2}(\\.[0-9]{3})+$"));
    // The integer part is plain or grouped; group 3 captures the decimals after the comma, whose
    // count sets the format.
    static const QRegularExpression decimal(
        QStringLiteral("^-?(0|[1-9][0-9]*|[1-9][0-9]{0,2}(\\.[0-9]{3})+),([0-9]+)$"));
    static const QRegularExpression data(QStringLiteral("^([0-9]{2})-([0-9]{2})-([0-9]{4})$"));

    Valor v;
    // An empty text or one over 40 characters stays text without being tried.
    if (t.isEmpty() || t.size() > 40)
        return v;
    const bool negativo = t.startsWith(QLatin1Char('-'));
    // A text shaped like a date is never tried as a number: "31-02-2024" makes an invalid QDate
    // and "05-03-1899" falls before 1900, and both stay text.
    if (const auto m = data.match(t); m.hasMatch()) {
        const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        if (d.isValid() && d.year() >= 1900) {
            v.tipo = Valor::Data;
            v.data = d;
            v.formato = QStringLiteral("dd-mm-yyyy");
        }
        return v;
    }
    // More than 15 digits would be rounded by the spreadsheet, so "1234567890123456" (16 digits)
    // stays text.
    if (contarDigitos(t) > 15)
        return v;
    QString numero;
    if (inteiro.match(t).hasMatch()) {
        numero = t;
        // The general format shows up to 11 digits before it turns to an exponent.
        if (contarDigitos(t) > 11)
            v.formato = QStringLiteral("0");
    } else if (agrupado.match(t).hasMatch()) {
        // "1.234" becomes 1234 with a grouping format, so the cell still shows its thousands
        // separator.
        numero = QString(t).remove(QLatin1Char('.'));
        v.formato = QStringLiteral("#,##0");
    } else if (const auto m = decimal.match(t); m.hasMatch()) {
        numero = QString(t).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        v.formato = (t.contains(QLatin1Char('.')) ? QStringLiteral("#,##0.") : QStringLiteral("0."))
                    + QString(m.captured(3).size(), QLatin1Char('0'));
    } else {
        return v;
    }
    bool ok = false;
    v.numero = numero.toDouble(&ok);
    // Returning a fresh Valor also drops the format already chosen; "-0,00" gives 0 with the sign
    // and stays text too.
    if (!ok || (negativo && v.numero == 0)) // "-0" would lose its sign
        return Valor{};
    v.tipo = Valor::Numero;
    return v;
}

// Width in pixels of a character in the spreadsheet's default font (11-point Calibri); the
// spreadsheet's own fitting measures the same way.
int pixeisCaracter(QChar c)
{
    // For "é", decomposition is 'e' plus a combining accent, so the width of 'e' (7) is used.
    const QString d = c.decomposition();
    if (!d.isEmpty() && c.isLetter())
        c = d.at(0); // an accented letter is as wide as its base letter
    const char16_t u = c.unicode();
    // Other non-ASCII characters get a flat width: 8 for capitals, 7 otherwise.
    if (u >= 0x80)
        return c.isUpper() ? 8 : 7;
    switch (u) {
    case 'i': case 'j': case 'l': case '\'': case '|':
        return 3;
    case ' ': case '.': case ',': case ':': case ';': case '!': case 'I': case '`':
        return 4;
    case 'f': case 'r': case 't': case '(': case ')': case '[': case ']': case '{': case '}':
    case '-': case '/': case '\\': case 'J': case '"':
        return 5;
    case 'c': case 's': case 'z': case '*': case '?':
        return 6;
    case 'm': case '%':
        return 11;
    case 'w': case 'M':
        return 10;
    case 'W': case '@':
        return 14;
    default:
        break;
    }
    // Capitals not listed above take 8 pixels; lowercase letters, digits and other signs take 7.
    // "Maria" sums to 10+7+5+3+7 = 32.
    if (u >= 'A' && u <= 'Z')
        return 8;
    return 7;
}

// Fits the worksheet cell formats the writer needs, one per number format.
class FormatosFolha {
public:
    // Each format is added to the workbook once and reused by every cell that needs it.
    explicit FormatosFolha(lxw_workbook *livro) : m_livro(livro) {}
    lxw_format *numero(const QString &formato)
    {
        // A null format makes the write calls use the general format.
        if (formato.isEmpty())
            return nullptr;
        // The first lookup of a format inserts a null entry. A failed workbook_add_format leaves
        // it null, so the next call tries again and the cell gets the default format meanwhile.
        auto &f = m_numeros[formato];
        if (!f) {
            f = workbook_add_format(m_livro);
            if (f)
                format_set_num_format(f, formato.toUtf8().constData());
        }
        return f;
    }
    lxw_format *quebra() // a text of several lines shows them all
    {
        if (!m_quebra) {
            m_quebra = workbook_add_format(m_livro);
            if (m_quebra)
                format_set_text_wrap(m_quebra);
        }
        return m_quebra;
    }

private:
    lxw_workbook *m_livro;
    std::map<QString, lxw_format *> m_numeros;
    lxw_format *m_quebra = nullptr;
};

QString escreverFolha(const TabelaTextos &tabela, const QString &caminho)
{
    // Oversized grids are refused before any file is created.
    if (tabela.linhas() > LXW_ROW_MAX || tabela.colunas() > LXW_COL_MAX)
        return QStringLiteral("A grelha tem mais linhas ou colunas do que uma folha de cálculo aceita.");

    // Zero-initialised options leave every libxlsxwriter option at its default.
    lxw_workbook_options opcoes{};
    lxw_workbook *livro = workbook_new_opt(QFile::encodeName(caminho).constData(), &opcoes);
    if (!livro)
        return QStringLiteral("Não foi possível criar a folha de cálculo (memória insuficiente).");
    lxw_worksheet *folha = workbook_add_worksheet(livro, "Folha1");
    // erro holds the first failure, and every later loop stops on it, so the reported reason is
    // the first one.
    lxw_error erro = folha ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    FormatosFolha formatos(livro);

    const int nl = tabela.linhas(), nc = tabela.colunas();
    for (int r = 0; r < nl && erro == LXW_NO_ERROR; ++r)
        for (int c = 0; c < nc && erro == LXW_NO_ERROR; ++c) {
            const QString t = tabela.texto(r, c);
            if (t.isEmpty())
                continue; // an empty text is an empty cell
            const Valor v = interpretar(t);
            const auto linha = lxw_row_t(r);
            const auto coluna = lxw_col_t(c);
            if (v.tipo == Valor::Numero) {
                erro = worksheet_write_number(folha, linha, coluna, v.numero, formatos.numero(v.formato));
            } else if (v.tipo == Valor::Data) {
                // A date cell is written at midnight, with only the day shown by its format.
                lxw_datetime d{v.data.year(), v.data.month(), v.data.day(), 0, 0, 0.0};
                erro = worksheet_write_datetime(folha, linha, coluna, &d, formatos.numero(v.formato));
            } else {
                // The spreadsheet holds at most 32 767 characters in a cell.
                const QString s = t.left(32767);
                // The wrap format goes only to texts with line breaks; other texts use the
                // default.
                erro = worksheet_write_string(folha, linha, coluna, s.toUtf8().constData(),
                                              s.contains(QLatin1Char('\n')) ? formatos.quebra() : nullptr);
            }
        }

    for (int c = 0; c < nc && erro == LXW_NO_ERROR; ++c) {
        QStringList textos;
        for (int r = 0; r < nl; ++r)
            textos << tabela.texto(r, c);
        // The width covers every row of the column, title row included.
        const double largura = ExportaGrelha::larguraColuna(textos);
        if (largura > 0) // a column with no text keeps the default width
            erro = worksheet_set_column(folha, lxw_col_t(c), lxw_col_t(c), largura, nullptr);
    }

    const lxw_error erroFecho = workbook_close(livro); // frees the workbook in every case
    // A failure while writing takes precedence; a close error is reported only when everything
    // before it succeeded.
    if (erro == LXW_NO_ERROR)
        erro = erroFecho;
    if (erro == LXW_NO_ERROR)
        return {};
    return QStringLiteral("Não foi possível escrever o ficheiro \"%1\" (%2).")
        .arg(QDir::toNativeSeparators(caminho), porLer(lxw_strerror(erro)));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ExportaGrelha

namespace ExportaGrelha {

QString escreverXlsx(const TabelaTextos &tabela, const QString &caminho)
{
    // escreverFolha writes to the work path p, and EscreverInteiro moves it onto caminho only when
    // that returns "". The table is captured by reference, which holds because the call runs
    // before exportar returns.
    return EscreverInteiro(caminho, [&](const QString &p) { return escreverFolha(tabela, p); });
}

// Each line of a multi-line text is measured on its own, and the widest line of any text sets the
// width.
double larguraColuna(const QStringList &textos)
{
    int maximo = 0;
    for (const QString &t : textos)
        for (const QString &linha : t.split(QLatin1Char('\n'))) {
            int px = 0;
            for (QChar c : linha)
                px += pixeisCaracter(c);
            maximo = std::max(maximo, px);
        }
    if (maximo == 0)
        return 0;
    // The spreadsheet's fitting adds a margin of 7 pixels; a width unit is 7 pixels plus a
    // 5-pixel cell padding, narrower columns scale on 12 pixels.
    const int px = maximo + 7;
    const double largura = px <= 12 ? px / 12.0 : (px - 5) / 7.0;
    return std::min(255.0, std::round(largura * 100) / 100);
}

QString pasta()
{
    // An empty PastaDados sends exports to the system temporary folder, and the folder is not
    // created here.
    const QString dados = programa().PastaDados;
    if (dados.isEmpty())
        return QDir::tempPath();
    return Caminhos::naPasta(dados, QStringLiteral("exportações"));
}

QString novoCaminho(const QString &pasta, const QString &nome, const QString &extensao)
{
    // A blank or whitespace-only name becomes "Exportação". The time uses dots because colons are
    // not allowed in Windows file names.
    const QString base = (nome.trimmed().isEmpty() ? QStringLiteral("Exportação") : nome.trimmed())
                         + QLatin1Char(' ')
                         + relogio().agora().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    const QDir dir(pasta);
    QString caminho = dir.filePath(base + QLatin1Char('.') + extensao);
    // When "<base>.xlsx" exists, "<base> (2).xlsx", then "(3)" and so on are tried until a free
    // name is found.
    for (int n = 2; QFileInfo::exists(caminho); ++n)
        caminho = dir.filePath(QStringLiteral("%1 (%2).%3").arg(base).arg(n).arg(extensao));
    return caminho;
}

} // namespace ExportaGrelha

// ---------------------------------------------------------------------------------------------
// The routines the windows call

namespace ExportaGrelha {

QString exportar(const TabelaTextos &tabela, const QString &nome, const QString &extensao, const QString &destino,
                 const std::function<QString(const TabelaTextos &, const QString &)> &escrever)
{
    // The failure prefix is built first so that the folder and writer errors share it.
    const QString falhou = QStringLiteral("Não foi possível exportar a grelha para %1.\n").arg(destino);
    // A grid with only a title row is not empty, since that row counts.
    if (tabela.vazia()) {
        dialogs().mensagem(QStringLiteral("A grelha não tem dados para exportar."), {}, Icone::Informacao);
        return {};
    }
    const QString pasta = ExportaGrelha::pasta();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(pasta)) {
        dialogs().mensagem(falhou + QStringLiteral("Não foi possível criar a pasta \"%1\".")
                                        .arg(QDir::toNativeSeparators(pasta)),
                           {}, Icone::Critico);
        return {};
    }
    const QString caminho = ExportaGrelha::novoCaminho(pasta, nome, extensao);
    if (const QString erro = escrever(tabela, caminho); !erro.isEmpty()) {
        dialogs().mensagem(falhou + erro, {}, Icone::Critico);
        return {};
    }
    // A file that cannot be opened is kept and its path still returned, since the export itself
    // succeeded.
    if (!launcher().abrirFicheiro(caminho))
        dialogs().mensagem(QStringLiteral("Foi criado o ficheiro \"%1\", mas não foi possível abri-lo "
                                          "com o programa predefinido do sistema.")
                               .arg(QDir::toNativeSeparators(caminho)),
                           {}, Icone::Exclamacao);
    return caminho;
}

} // namespace ExportaGrelha

QString ExportaExcel(const TabelaTextos &tabela, const QString &nome)
{
    // The spreadsheet writer is plugged into the generic export; the Word writer elsewhere uses
    // exportar with its own writer.
    return ExportaGrelha::exportar(tabela, nome, QStringLiteral("xlsx"), QStringLiteral("a folha de cálculo"),
                    &ExportaGrelha::escreverXlsx);
}

QString ExportaExcel(const QTableWidget *grelha, const QString &nome)
{
    // The grid is read into texts at once, so later edits to the grid do not reach the file.
    return ExportaExcel(TabelaTextos::deGrelha(grelha), nome);
}

