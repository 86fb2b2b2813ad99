#pragma once
// What the process window hands over to the client file: the funeral text for the clipboard
// (five pieces joined by "|", read back by position in the client window), the fields of a new
// client made from the spouse or the requester, the copies of people between the process's own
// panels, and the code a new client takes.

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariantMap>
#include <functional>

class Database;

namespace EntregaCliente {

// The unknown date of death travels as this text, and alone.
inline const QString DataDesconhecida = QStringLiteral("01-01-1800");

// The funeral text: name, date of death ("dd-MM-yyyy", then " HH:mm:ss" when the time is not
// midnight), place of death, cemetery, process code. A "|" or a line end typed inside a piece
// becomes "/" or a blank, so the reader always finds five pieces where it expects them.
QString DadosFuneral(const QString &nome, const QDate &data, const QTime &hora, const QString &local,
                     const QString &cemiterio, const QString &codigo);

// Reads a control of the process window by its name (its on-screen text).
using LerControlo = std::function<QString(const QString &controlo)>;

// The client-window fields (by their control names) of a new client made from the spouse
// (index 0) or the requester (index 3): "Código", "Nome", "Morada", "Localidade", "CPostal",
// "NContrib", "Fune_Nome", "Fune_Data" (a QDate: the date of death), "Fune_Local",
// "Fune_Cemitério", "Fune_Código". Empty for any other index.
QVariantMap camposNovoCliente(int indice, const LerControlo &valor, const QDate &dataObito, const QString &codigoCliente);

// One copy inside the process window: `destino` takes the value of `origem` (a date picker
// its date, a box its text), or the fixed text `texto` when `origem` is empty.
struct Copia {
    QString destino;
    QString origem;
    QString texto;
};
// The copies of `EnviaDados` 1 (spouse to head of household), 2 (spouse to requester) and
// 4 (requester to head of household), in order; empty for any other index.
QList<Copia> copiasInternas(int indice);

// The number a client code begins with (its leading digits; none gives 0).
qint64 valorInicial(const QString &codigo);

// The code a new client takes: the last client code (the "Temp" row skipped) plus one, at least
// four digits ("0043", "12346"), moved on past any code already in `Clientes` at this moment.
// Throws DbError.
QString proximoCodigoCliente(Database &bd);

} // namespace EntregaCliente
