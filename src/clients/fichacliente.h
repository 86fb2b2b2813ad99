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
#include <functional>
#include <optional>

#include "platform/database.h"

class Recordset;

// The fixed pick lists of the client window; the stored value is the position in them.
namespace ListasCliente {
const QStringList &tiposPreco(); // "PVP 1" .. "PVP 4"
const QStringList &condicoes();  // 17 payment terms
const QStringList &pagamentos(); // 5 payment methods
const QStringList &moedas();     // 10 currencies
const QStringList &paises();     // 22 billing countries (`mercado`)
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

// An amount as the client's amount boxes show it: the program's one money form ("2.500,00").
// Null or unreadable gives "0,00".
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
    // The same from the stored row read for a save (its first row).
    static FichaCliente ler(const LinhasLidas &linhas, const QDate &dataTrabalho);

    // What a save must refuse before anything is written, as the message to show; empty when
    // the record can be written. The amounts are read by the program's one amount parser.
    QString recusa() const;

    // Writes the fields into the row being added or edited (after addNew or edit). A limit that
    // is not above zero and an empty tax number leave what the row holds. With `mostrada` (the
    // client as it was shown from the stored row) only the fields that differ from it are
    // written: what the operator did not change stays exactly as stored.
    void escrever(Recordset &rs, const FichaCliente *mostrada = nullptr) const;

private:
    static FichaCliente lerDe(const std::function<QVariant(const QString &)> &campo, const QDate &dataTrabalho);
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

// ---- the stored client ---------------------------------------------------------------------

// What the postal-code box shows before anything is chosen; never a postal code.
inline const QString TextoPromptPostal = QStringLiteral("CPostal");

// A client code as stored and looked for: without leading or trailing blanks ("0005 " is 0005).
QString CodigoCliente(const QString &digitado);

// A client as a window showed it from storage: the stored row (kept to tell, when saving,
// whether another workstation changed it since) and the client it gives.
struct ClienteGuardado {
    LinhasLidas linhas; // not read: a new client
    FichaCliente ficha;
    bool existe() const { return linhas.lidas() && !linhas.vazias(); }
};

// The stored client of the code (none: existe() false, the read kept all the same, so that a
// client another workstation adds meanwhile is not overwritten). Throws DbError.
ClienteGuardado LerCliente(Database &bd, const QString &codigo, const QDate &dataTrabalho);

// Saves the client in one transaction and gives it as stored now. The code is trimmed. Refused
// with DbError 3197 (nothing written) when the stored row is no longer the one `visto` showed,
// 3167 when it was deleted meanwhile (save again with a fresh read to recreate it); the fields
// the operator left as `visto` showed keep their stored values. A postal text that no entry
// holds (`f.cpostal` 0) becomes a kind-14 entry in the same transaction; the box's prompt never.
ClienteGuardado GravaCliente(Database &bd, FichaCliente f, const QString &textoPostal, const ClienteGuardado &visto,
                             const QDate &dataTrabalho);

// Deletes the client in one transaction: false when no client has the code; DbError 3197 when
// the stored row is no longer the one `visto` showed.
bool EliminaCliente(Database &bd, const QString &codigo, const ClienteGuardado &visto);
