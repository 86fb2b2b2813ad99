#pragma once
// The client record `Clientes` in the forms the suite's other programs share with us: texts
// written with one trailing blank and read back trimmed, list positions stored + 1 (`mercado`
// as the position itself), item numbers of the lookup table, and the funeral link packed into
// `Observs` as six pieces joined by "|". The client window keeps the record in its boxes; this
// is the same record without a widget, so reading and writing are tested on their own.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class Database;
class Recordset;

// The fixed pick lists of the client window; the stored value is the position in them.
namespace ListasCliente {
const QStringList &tiposPreco(); // "PVP 1" .. "PVP 4"
const QStringList &condicoes();  // 17 payment terms
const QStringList &pagamentos(); // 5 payment methods
const QStringList &moedas();     // 10 currencies
const QStringList &paises();     // 22 billing countries (`mercado`)
const QStringList &creditos();   // "Sem limite", "Limitado", "Cancelado" (options 1-3)
}

// The funeral a client is linked to: pieces 1 to 5 of `ObservsFuneral` (and of `DadosFuneral`).
struct LigacaoFuneral {
    QString nome;
    QDate data;           // what the date box shows
    bool nenhuma = false; // no date of death: stored as two blanks
    QString local;
    QString cemiterio;
    QString codigo;       // the process code
    bool operator==(const LigacaoFuneral &) const = default;

    // Piece 2 as stored: "dd-MM-yyyy", or two blanks when there is no date.
    QString textoData() const;
    // A "|" in a link field would shift the pieces after it when the row is read again: the
    // name of the first box holding one ("Fune_Nome" ...), or empty.
    QString campoComSeparador() const;
    // Reads piece 2: empty gives the working date; two blanks, the unknown date "01-01-1800"
    // and a text that is no date give "no date" (the working date in the box); a date may be
    // followed by a time of day, as the process window copies it.
    void lerData(const QString &peca, const QDate &dataTrabalho);
};

// `Clientes.Observs`: the funeral link and the client's own notes.
struct ObservsFuneral {
    LigacaoFuneral ligacao;
    QString observacoes; // piece 6: everything after the fifth "|"
    bool operator==(const ObservsFuneral &) const = default;

    // A text without any "|" (notes written by another program of the suite) is all notes, with
    // an empty link; Null is no notes and no link.
    static ObservsFuneral ler(const QVariant &observs, const QDate &dataTrabalho);
    // Always the six pieces, also when empty.
    QString texto() const;
};

// The clipboard text `DadosFuneral` (name|date|place|cemetery|process code) as the link it
// hands over. A text without "|" is all name, as the old paste took it.
LigacaoFuneral lerDadosFuneral(const QString &texto, const QDate &dataTrabalho);
QString textoDadosFuneral(const LigacaoFuneral &l); // what the process window copies

// An amount as the client's amount boxes show it: two decimals, "," as the decimal mark, no
// thousands separator ("2500,00"). Null or unreadable gives "0,00".
QString formataValorCliente(const QVariant &valor);

// One client as its boxes hold it.
struct FichaCliente {
    QString codigo;
    QString nome;
    QString morada;
    QString localidade;
    qint64 cpostal = 0; // Item of a kind-14 lookup row; 0 none
    QString contacto;
    QString telefone;
    QString telefax;   // stored as `Fax`
    QString telemovel;
    QString email;
    QString internet;
    int tipoPreco = -1;  // list positions; -1 none
    QString descGeral = QStringLiteral("0,00");
    int condicoes = -1;
    int pagamento = -1;
    QString totDebito = QStringLiteral("0,00");
    int credito = 0;     // option 1-3; 0 none
    QString limCredito = QStringLiteral("0,00");
    qint64 banco = 0;
    QString nconta;
    QString ncontrib;    // stored as `NIF`
    int moeda = -1;
    QString tipoCliente = QStringLiteral("Normal");
    qint64 zona = 0;
    qint64 vendedor = 0;
    int pais = -1;       // stored as `mercado`
    ObservsFuneral observs;
    QString identificacao;
    bool operator==(const FichaCliente &) const = default;

    // The current row of `rs`. Every field gets a defined value: Null and out-of-range values
    // give the empty box, no selection or the default, so one client never shows over another.
    static FichaCliente ler(const Recordset &rs, const QDate &dataTrabalho);

    // What a save must refuse before anything is written, as the message to show; empty when
    // the record can be written. The amounts are read by the program's one amount parser.
    QString recusa() const;

    // Writes the fields into the row being added or edited (after addNew or edit). A limit that
    // is not above zero and an empty tax number leave what the row holds.
    void escrever(Recordset &rs) const;
};

// The client code `Ultimo` shows: the last in code order, the one before it when the last is
// the working row "Temp". Empty when there are no clients.
QString UltimoCodigoCliente(Database &bdComum);
int TotalClientes(Database &bdComum);

// Queries of the shared client cursor.
namespace ConsultaClientes {
inline const QString PorCodigo = QStringLiteral("SELECT * FROM Clientes ORDER BY Código");
inline const QString DoCodigo = QStringLiteral("SELECT * FROM Clientes WHERE Código = ?");
}
