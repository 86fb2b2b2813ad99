#pragma once
// The listing of deceased persons without its window: the filters of the listings window, the
// one query they make (every typed value bound), the grid rows with the subtotal rows, and the
// counts by sex, adults and children and the sixteen age bands.

#include <QDate>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Database;
class Statement;
struct sqlite3;

// The filters as the window holds them. The defaults are the window's design values.
struct FiltrosListagem {
    static constexpr int NumOrdenacoes = 10;
    static constexpr int NumSubOrdenacoes = 6;

    QString codigoX = QStringLiteral("0");
    QString codigoY = QString(13, QLatin1Char('z'));
    QString nomeX = QStringLiteral(" ");
    QString nomeY = QString(40, QLatin1Char('z'));
    QDate dataX;
    QDate dataY;
    bool masculino = true;
    bool feminino = true;
    QString causaX = QStringLiteral(" ");
    QString causaY = QString(40, QLatin1Char('z'));
    QString cemiterioX = QStringLiteral(" ");
    QString cemiterioY = QString(40, QLatin1Char('z'));
    QString localidadeX = QStringLiteral(" ");
    QString localidadeY = QString(40, QLatin1Char('z'));
    QString freguesiaX = QStringLiteral(" ");
    QString freguesiaY = QString(40, QLatin1Char('z'));
    QString concelhoX = QStringLiteral(" ");
    QString concelhoY = QString(40, QLatin1Char('z'));
    QString distritoX = QStringLiteral("Aveiro");
    QString distritoY = QStringLiteral("Viseu");
    int ordenacao = 1; // 1 to 10, the main sort
    int subOrdenacao = 1; // 1 to 6
    bool comTotais = false;

    // The window's defaults on the day `hoje`: from 1 January of its year to that day.
    static FiltrosListagem padrao(const QDate &hoje);
};

namespace Listagem {

// The eighteen districts of the two drop-down lists, in order.
const QStringList &distritos();
// The captions of the main and sub sorts, 1-based (index 0 unused).
QString legendaOrdenacao(int m);
QString legendaSubOrdenacao(int n);
// The sixteen band labels, "0 - 4" to "75 e +".
const QStringList &bandas();
// The band (0 to 15) of an age.
int banda(int idade);

// The texts of the ORDER BY the printouts show: " nome" and " , dóbito", for example.
QString textoOrdenacao(int m);
QString textoSubOrdenacao(int n);

// The statement and its values. Empty `sql` when the filters can list nothing (neither sex).
struct Consulta {
    QString sql;
    QVariantList valores;
};

// Which index the engine walks: the one of the period (Dóbito) or the one of the key range
// (Código, Nome). The other column is written "+column" in the WHERE, which keeps its value and
// collation but takes its index out of the engine's choice; the rows and their order are the
// same whichever is walked. Livre: no index to choose between (the key has none).
enum class Plano { Livre, PelaData, PelaChave };
// Chosen from the data: the period's rows and the key range's rows counted through their
// indexes, each up to a bound. A period much narrower than the key range is read through the
// date index and sorted; otherwise the key index, which gives the rows in order as they are read.
Plano plano(Database &bd, const FiltrosListagem &f);

// `colunas` is the select list ("*" for the shared cursor).
Consulta consulta(const FiltrosListagem &f, const QString &colunas = QStringLiteral("*"), Plano p = Plano::Livre);

// Age in whole years at the death, as the grid shows it: empty when a date is unknown (Null, or
// the unknown date), 0 when the birth comes after the death.
std::optional<int> idade(const QDate &nascimento, const QDate &obito);

struct Linha {
    QStringList celulas; // ten cells, in the grid's column order
    bool total = false;  // a subtotal row: "Total:" in column 5, the count in column 6
};

struct Resultado {
    std::vector<Linha> linhas; // the grid's rows, when read whole (executar)
    // The listing in its order, one entry per grid row: a process's rowid, or for a subtotal
    // row minus its count. What a grid reads a window at a time (celulas).
    std::vector<qint64> ordem;
    int registos = 0; // data rows
    int masculinos = 0;
    int femininos = 0;
    int adultos = 0;
    int criancas = 0;
    // Per band: men, women, total.
    std::array<std::array<int, 3>, 16> contagens{};
    QString ordenacao;    // the two sort texts of the query
    QString subOrdenacao;
    bool vazia() const { return registos == 0; }
};

// The cells of a subtotal row (count written with two decimals, "3,00").
Linha linhaTotal(int contagem);
// What the count labels show: "" for no men or no women, numbers otherwise.
QString textoContagem(int n, bool vazioQuandoZero);
// What a band cell shows: "" for none.
QString textoBanda(int n);

// The one pass of the query that orders and counts a listing, without the rows' cells (it holds
// no text: a rowid per row), run a slice at a time so that a window keeps answering and can
// stop it. Rows come out in the listing's order as they are read when an index serves that
// order; otherwise the engine sorts them all before the first one.
class Passagem {
public:
    // Prepares the query on its chosen plan. Throws DbError.
    Passagem(Database &bd, const FiltrosListagem &f);
    ~Passagem();
    Passagem(const Passagem &) = delete;
    Passagem &operator=(const Passagem &) = delete;

    // Reads rows for about `ms` milliseconds (at least one); true once the pass has ended.
    // Throws DbError, also when `aoDemorar` stopped it.
    bool avancar(int ms);
    bool terminada() const { return m_fim; }
    Plano plano() const { return m_plano; }
    // Called now and then while one read takes long (the engine sorting): true stops the pass.
    std::function<bool()> aoDemorar;
    // How long a read goes before aoDemorar is called, and between calls (ms).
    static inline int Demora = 40;

    const Resultado &resultado() const { return m_r; }
    Resultado tomar() { return std::move(m_r); }

private:
    static int progresso(void *dados);
    bool ler();

    Resultado m_r;
    std::unique_ptr<Statement> m_st;
    sqlite3 *m_bd = nullptr;
    Plano m_plano = Plano::Livre;
    bool m_subtotais = false;
    bool m_fim = false;
    bool m_temLinha = false;
    bool m_primeira = true;
    int m_grupo = 0;
    QElapsedTimer m_passo; // since the read in progress began, or the last call of aoDemorar
};

// Runs the listing on the process database, every row read. Throws DbError when the engine fails.
Resultado executar(Database &bd, const FiltrosListagem &f);
// The same without the rows' cells: the order, the subtotal rows and every count (the pass
// above run to its end). Throws DbError.
Resultado ordenar(Database &bd, const FiltrosListagem &f);
// The cells of up to `n` grid rows from `desde` of a listing in the order `ordem` (fewer at
// the end). A process another workstation deleted since shows an empty row. Throws DbError.
std::vector<Linha> celulas(Database &bd, const std::vector<qint64> &ordem, size_t desde, size_t n);
// What one column (0 to 9) of every row shows, in the listing's order, read without the others.
std::vector<QString> textosColuna(Database &bd, const std::vector<qint64> &ordem, int coluna);
// The listing's rows sorted by the text one column shows, ascending, letter case counting
// (character codes), equal texts keeping their order; subtotal rows move with the sort.
std::vector<qint64> ordenadaPorColuna(Database &bd, const std::vector<qint64> &ordem, int coluna);

} // namespace Listagem

// The click of "Visualizar" without the window: orders the listing (ordenar) and leaves the shared cursor
// RsDefuntos on the listed records, after the last one, so the process window walks the listing
// until a window reopens it. When the engine refuses, RsDefuntos is reopened on all processes
// and `erro` holds the engine's number.
struct VisualizacaoListagem {
    Listagem::Resultado resultado;
    int erro = 0;
    QString mensagemErro;
};
VisualizacaoListagem VisualizarListagem(const FiltrosListagem &f);
// Its last step, once a listing has been ordered: RsDefuntos on the listed records, after the
// last one. `aoDemorar` is called now and then while the engine reads long. Throws DbError.
void CursorNaListagem(const FiltrosListagem &f, const std::function<void()> &aoDemorar = {});
// After a refused query: RsDefuntos open on every process again (quietly, as far as it can).
void CursorEmTodos();
