#pragma once
// What the printed record cards share (the official declaration and the complete card): the page
// frame of rows, the agency name at the head of the page, the grey title bars with their white
// centred titles, the label and value rows, and the heirs table with the tutor line of every
// minor, which goes on to a new page of the same job, header repeated, when it reaches the foot.
// Everything is drawn on the printer page, in twips from the paper's top-left corner.

#include "platform/printerpage.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

class Database;

// One heir as the cards print it; Null fields read as empty texts.
struct HerdeiroFicha {
    QString nome;
    QString parentesco;
    bool menor = false;
    QDate nascimento;    // printed only when a real date (not the stored "not given" days)
    QString estadoCivil;
    QString escola;      // grau de ensino + " / " + ano
    QString tutor;
};

// A stored row, its fields by name without regard to case.
class RegistoFicha {
public:
    QVariant valor(const QString &campo) const { return m_campos.value(campo.toCaseFolded()); }
    QString texto(const QString &campo) const { return valor(campo).toString(); } // Null: ""
    bool vazio() const { return m_campos.isEmpty(); }
    void definir(const QString &campo, const QVariant &v) { m_campos.insert(campo.toCaseFolded(), v); }

private:
    QHash<QString, QVariant> m_campos;
};

struct DadosFicha {
    RegistoFicha processo;
    std::vector<HerdeiroFicha> herdeiros; // in item order
};

// The process of that code and its heirs, read on statements of their own (the shared cursors
// stay where they are). None when no process has the code. Throws DbError.
std::optional<DadosFicha> lerDadosFicha(Database &bdFuneraria, const QString &codigo);

class FolhaFicha {
public:
    struct Moldura {
        double topo = 0;   // y of row 0
        double passo = 280; // height of a row
        double margem = 1000;
    };
    static constexpr double LarguraPagina = 12200; // the width titles are centred in
    static constexpr double Direita = 11200;       // right end of every box and rule
    static constexpr double FundoPagina = 15000;   // where the heirs go on to a new page

    FolhaFicha(PrinterPage &pagina, const QString &nomeFuneraria, Moldura moldura);
    PrinterPage &pagina() { return m_p; }
    const Moldura &moldura() const { return m_m; }
    double linha(double n) const { return m_m.topo + m_m.passo * n; } // top of row n

    // The agency name, all its characters as held, at (margin, 0) in the current font size.
    void cabecalho(PrinterPage::Linha fim = PrinterPage::Linha::Termina);

    // A bar over a band: a grey filled box and its black outline, then the title in white bold,
    // centred in the page width (not in the bar), its top at yTexto. The text colour is left white.
    void barraTitulo(double x0, double y0, double x1, double y1, const QString &titulo, double yTexto);

    // A label in regular weight ending at fimRotulo, then the value in bold from xValor (or,
    // when xValor is negative, straight after the label). The line ends after the value unless
    // told otherwise.
    void rotuloValor(double y, const QString &rotulo, const QString &valor, double fimRotulo = 3000,
                     double xValor = 3100, PrinterPage::Linha fim = PrinterPage::Linha::Termina);
    // A cell: the label in grey from x, its value in black straight after it. A negative x
    // puts the cell straight after what the pen printed last, on its line.
    void celula(double x, double y, const QString &rotulo, const QString &valor,
                PrinterPage::Linha fim = PrinterPage::Linha::Continua);

    // A row of cells in a band, drawn as a black outline from x0 to the right edge (none when
    // x0 is negative) with its black separators, each from the band's top to `fundo` (the
    // band's bottom when negative).
    struct Separador {
        double x;
        double fundo = -1;
    };
    struct Celula {
        double x; // negative: straight after the previous cell
        QString rotulo;
        QString valor;
    };
    struct LinhaCampos {
        double topo;
        double base;
        double yTexto;
        double x0;
        std::vector<Separador> separadores;
        std::vector<Celula> celulas;
    };
    // The outlines and separators of all the rows first, then the cells row by row; the last
    // cell of a row ends the line.
    void linhasCampos(const std::vector<LinhaCampos> &linhas);

    // The assets row above the heirs: whether the deceased left assets and made a will ("SIM"
    // only for a stored 1) and the number of minors, as given.
    static LinhaCampos linhaBens(const RegistoFicha &processo, double topo, double base, double yTexto,
                                 const QString &nMenores);

    // The heirs table.
    struct Herdeiros {
        double topoCabecalho;     // the light-grey header band
        double baseCabecalho;
        double yTextoCabecalho;   // top of the six headings
        double primeiraLinha;     // top of the first heir line
        double passo;             // from one heir line to the next
        double passoTutor;        // the more a minor takes, for the tutor line
        double deslocTutor = 160; // the tutor line below its heir line
        // When the table goes on to the next page: before an heir that would not fit whole
        // under the foot, or before the next heir once the running y reached the foot.
        enum class Quebra { HerdeiroInteiro, DepoisDoFundo } quebra = Quebra::HerdeiroInteiro;
        // The continuation page: the agency name at its head or not, the continuation line
        // (at the margin when x is negative), the header band and the first heir line.
        bool nomeFunerariaSeguinte = true;
        QString textoContinuacao = QStringLiteral("Continuação da página anterior");
        double xContinuacao = -1;
        double yContinuacao = 320;
        double topoCabecalhoSeguinte = 600;
        double baseCabecalhoSeguinte = 880;
        double yTextoCabecalhoSeguinte = 615;
        double primeiraLinhaSeguinte = 880;
    };
    static const std::vector<std::pair<double, QString>> &colunasHerdeiros(); // header x and text
    // The header band and headings (8 pt bold, black).
    void cabecalhoHerdeiros(double topo, double base, double yTexto);
    // The heir lines from h.primeiraLinha, the header band drawn first. Returns the running y: the
    // top of the line a further heir would take, on the page where the table ended.
    double herdeiros(const std::vector<HerdeiroFicha> &lista, const Herdeiros &h);

    // The continuation: a rule and "Continua na próxima página" under the last line printed, a
    // new page of the same job with its continuation line and the heirs header again.
    void continuarNaPaginaSeguinte(const Herdeiros &h);

    // The stored "not given" birth dates of heirs (01-01-1900, 01-01-1800) print nothing; any
    // other date prints, whatever its year.
    static bool dataConhecida(const QDate &d);

private:
    PrinterPage &m_p;
    QString m_nome;
    Moldura m_m;
};
