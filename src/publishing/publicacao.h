#pragma once
// The two notice pages without their window: what the obituary window "PubliNet" and the
// mass-notice window "PubliNetMissas" differ in (one table), the selection query of their filter
// tabs (every value bound), and the selection grid's rows with their marks and counters.
// The selection reads with a statement of its own, so the shared cursors never leave their query.

#include "core/exportagrelha.h"
#include "core/linhasjanela.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <array>
#include <functional>
#include <vector>

class Database;
class Recordset;
class DadosConfig;

enum class TipoPublicacao { Necrologia, Missas };

// One column of the selection grid and how a process fills it.
struct ColunaPublicacao {
    enum class Forma { Texto, Data, DataHora, Marca, Idade };
    const char *titulo;
    int largura; // twips
    Qt::Alignment alinhamento;
    const char *campo; // the stored column (none for the mark and the age)
    Forma forma;
};

// Everything in which the two windows differ.
struct DiferencasPublicacao {
    TipoPublicacao tipo;
    QString nomeJanela;        // the registry's name and the objectName
    QString legenda;           // caption
    int larguraTwips, alturaTwips;
    bool subtrair;             // interval buttons: DataX = DataY - n (obituary), else DataY = DataX + n
    QString legendaIntervalo;  // the interval panel's caption
    std::array<int, 5> intervalos;
    QString primeiroSeparador; // the first tab's caption
    std::vector<ColunaPublicacao> colunas;
    QString legendaPublicar;   // the publishing panel's caption
    // Generation: the template of one block, its size in items, the blocks file, the head and
    // tail of the page, the process field that names the notice's text and the page name.
    QString modeloBloco;
    int itensBloco;
    QString ficheiroBlocos;
    QString inicioPagina;
    QString fimPagina;
    QString campoTexto;
    QString (*nomePagina)(const DadosConfig &); // trimmed
    QString mensagemErro;      // the failure message, before its number
    QString textoRegisto;      // what the log calls one notice ("Necrologia", "Missas")
    // The upload, under the agency's folder on the publishing host: whether the window logs in
    // with the host's own account (else with the settings' boxes), the start of a remote path on a
    // Windows server and on any other, and the notices' folder after the sub-domain; and the words
    // of a failed file's log line after its number.
    bool contaAlojamento;
    QString raizWindows;
    QString raizOutros;
    QString pastaRemota;
    QString textoFalhaEnvio;
};

const DiferencasPublicacao &diferencas(TipoPublicacao tipo);

// The filter tabs and the sort options (1 "Código" .. 6 "Sexo").
struct FiltrosPublicacao {
    QString codigoX = QStringLiteral("0");
    QString codigoY = QString(13, QLatin1Char('z'));
    QString nomeX = QStringLiteral(" ");
    QString nomeY = QString(40, QLatin1Char('z'));
    QString tipoX;
    QString tipoY = QString(45, QLatin1Char('z'));
    QDate dataX, dataY;
    int ordenacao = 4;
    bool descendente = true;
    bool missa7 = true;   // masses only: the 7th-day mass date
    bool missaMes = true; // masses only: the month's mass date

    // The dates of a new window: the week up to today (obituary), the week from today (masses).
    static FiltrosPublicacao predefinidos(TipoPublicacao tipo, const QDate &hoje);
};

struct ConsultaPublicacao {
    QString sql;
    QVariantList valores;
};
// The range of the sort option's field (name for "Nome", cemetery for "Cemitério", code
// otherwise), the period (the obituary's on the date of death from DataX 23:59 to DataY 23:59, the
// masses' on either mass date from DataX 0:00 to DataY 0:00) and the option's order, " DESC" on
// its last column when "Descendente" is chosen. It selects the rowids alone: the rows' cells are
// read a window at a time.
ConsultaPublicacao consultaPublicacao(TipoPublicacao tipo, const FiltrosPublicacao &f);
// The same selection with what lets the indexes alone answer a wide period.
SelecaoOrdenada selecaoPublicacao(TipoPublicacao tipo, const FiltrosPublicacao &f);

struct LinhaPublicacao {
    QStringList celulas;
    bool marcada() const;
    QString codigo() const { return celulas.value(0); }
};

class GrelhaPublicacao {
public:
    static constexpr int LinhasVazias = 14; // the grid always ends with them
    static constexpr int ColunaSel = 4;

    explicit GrelhaPublicacao(TipoPublicacao tipo);
    TipoPublicacao tipo() const { return m_tipo; }

    // Replaces the list by the processes of the filters, all marked. Holds their rowids only;
    // the cells are read from `bdFuneraria` as rows are asked for. Throws DbError; on a failure
    // the list and the counters stay as they were.
    void visualizar(Database &bdFuneraria, const FiltrosPublicacao &f);
    // The process on which the deceased search left `rs`, after the last listed row, marked.
    void inserir(const Recordset &rs);
    // A row built by a field reader (the selection's and the insertion's one way).
    LinhaPublicacao linhaDe(const std::function<QVariant(const char *campo)> &campo) const;

    // A click on data row `indice` (0-based). Only listed rows are marked: false elsewhere.
    bool alternar(int indice);
    void marcarTodas();  // "Selecciona"; nothing on an empty list
    void limparMarcas(); // "Limpa"

    int listadas() const { return m_lista.linhas(); }   // Nclientes
    int marcadas() const { return m_lista.marcadas(); } // Sclientes
    // Listed row `i` (0-based); a process deleted since the list was made reads empty but for
    // its mark. Throws DbError.
    LinhaPublicacao linha(int i) const;
    // In grid order, a code twice when marked twice; a deleted process's row gives none.
    // Read a window at a time. Throws DbError.
    QStringList codigosMarcados() const;

    // The header, every listed row and the 14 blank ones, as the export takes them. Throws DbError.
    TabelaTextos tabela() const;

private:
    TipoPublicacao m_tipo;
    LinhasJanela m_lista;
};

// Text forms the grid and the blocks share.
namespace TextoPublicacao {
QString data(const QDate &d);            // "dd-MM-yyyy"; nothing for an invalid date
QString dataHora(const QDateTime &dt);   // "dd-MM-yyyy h:mm", the time left out at 0:00
QString dataLonga(const QDate &d);       // "quinta-feira, 10 de dezembro de 2026"
QString hora(const QDateTime &dt);       // "h:mm"
QString idade(const QVariant &nascimento, const QVariant &obito); // "" when there is none
}
