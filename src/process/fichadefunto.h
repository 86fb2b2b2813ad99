#pragma once
// A process as the process window holds it: the state of every control of the 129 fields, by
// the control's name, and the heirs grid. Showing a stored process, saving it and deleting it
// work on this record, so they run and are tested without the window; the window only copies
// it into its controls and back.

#include "process/camposdefunto.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>
#include <array>
#include <memory>
#include <optional>

#include "platform/database.h"

class Recordset;

// One row of the heirs grid, in the column order of `Herdeiros` (name, kinship, minor, birth
// date, situation, grade, school year, social-security number, tax number, guardian).
using CelulasHerdeiro = std::array<QString, CamposDefunto::ColunasHerdeiros>;

class FichaDefunto {
public:
    // Text boxes, pick lists and the `Nmenores` label.
    QString texto(const QString &controlo) const;
    void setTexto(const QString &controlo, const QString &valor);
    // Date pickers and time pickers.
    QDate data(const QString &controlo) const;
    void setData(const QString &controlo, const QDate &valor);
    QTime hora(const QString &controlo) const;
    void setHora(const QString &controlo, const QTime &valor);
    // Check boxes and option buttons.
    bool marcado(const QString &controlo) const;
    void setMarcado(const QString &controlo, bool valor);

    bool tem(const QString &controlo) const { return m_valores.contains(controlo); }

    QList<CelulasHerdeiro> herdeiros;

    bool operator==(const FichaDefunto &) const = default;

private:
    QHash<QString, QVariant> m_valores;
};

// Controls that show the process but are not stored fields.
namespace ControloFicha {
inline const QString Idade = QStringLiteral("Idade");
}

// --- showing --------------------------------------------------------------------------------

// Puts the current row of `rs` into `ficha` as showing a process does: each field into its
// control in its shown form, a Null as its field's rule says; a Null the rule has no text for
// (sex, situation, registration kind, service type, the publishing boxes) is the control's
// empty state, never what `ficha` held. A pair value of 0 or out of range selects neither
// option, an unknown situation no box; a date the pickers cannot hold shows as a Null; `Idade`
// gets the completed years. Throws DbError (3265 for a field the table lacks, 3021 without a
// current row).
void MostraLinha(const Recordset &rs, FichaDefunto &ficha, const QDate &hoje);

// The heirs from a cursor over `Herdeiros` (in its order) as grid rows: "S"/"N" for the minor,
// "dd-MM-yyyy" for the birth date, the school year's number. Throws DbError.
QList<CelulasHerdeiro> LerHerdeiros(Recordset &rs);
// The same from the stored heirs' rows.
QList<CelulasHerdeiro> LerHerdeiros(const LinhasLidas &linhas);
// Reopens `rs` on the heirs of `codigo`, in `item` order, and reads them.
QList<CelulasHerdeiro> LerHerdeiros(Database &bd, std::unique_ptr<Recordset> &rs, const QString &codigo);

// The age shown in `Idade`: completed years, "0" when a date is unknown or death comes first.
QString TextoIdade(const QDate &nascimento, const QDate &obito);

// --- saving ---------------------------------------------------------------------------------

// The stored value of a field from the controls; nullopt for the situation in a state that
// writes nothing.
std::optional<QVariant> ValorGuardado(const CampoDefunto &campo, const FichaDefunto &ficha);

bool ProcessoExiste(Database &bd, const QString &codigo);

// The queries of the stored process: its row, and its heirs in `item` order.
namespace ConsultaProcesso {
inline const QString Defunto = QStringLiteral("SELECT * FROM Defuntos WHERE Código = ?");
inline const QString Herdeiros = QStringLiteral("SELECT * FROM Herdeiros WHERE Código = ? ORDER BY item");
}

// A process as a window showed it from storage: its row and its heirs' rows, every column, read
// in one read transaction (never the row of one save with the heirs of another).
struct ProcessoGuardado {
    LinhasLidas defunto; // not read: a process the window made new
    LinhasLidas herdeiros;
    bool existe() const { return defunto.lidas() && !defunto.vazias(); }
};
ProcessoGuardado LerProcesso(Database &bd, const QString &codigo);

// Puts the stored process into `ficha` as MostraLinha does, with its heirs. 3021 when it does
// not exist, 3265 for a field the table lacks.
void MostraProcesso(const ProcessoGuardado &guardado, FichaDefunto &ficha, const QDate &hoje);

// Writes the process row (added when no row has the code, else rewritten) and replaces its heirs
// by the named rows of `ficha.herdeiros`, in order, in one transaction: all or nothing; gives the
// process as stored now. With `visto` (what the window showed, shown on `hoje`): refused with
// DbError 3197 when the stored row or heirs are no longer those, 3167 when the process was
// deleted meanwhile (save again with a fresh read to recreate it); a field the operator left as
// shown keeps its stored value, and heirs left as shown are not rewritten. Every column of an
// heir survives a save, the ones the grid does not show too. Throws DbError (a lock is
// ErroBD::eBloqueio).
ProcessoGuardado GravaProcesso(Database &bd, const FichaDefunto &ficha, const ProcessoGuardado &visto = {},
                               const QDate &hoje = {});

// Deletes the process of `codigo` and its heirs in one transaction. False when no process has
// that code (then nothing is deleted). Throws DbError.
bool EliminaProcesso(Database &bd, const QString &codigo);

// --- starting process -----------------------------------------------------------------------

// The command line as one text: the program's arguments joined by blanks.
QString LinhaComando(const QStringList &argumentos);

// Positions `rs` (all processes by code) on the process whose code is the whole command line,
// else on the last one. True when the command line named a stored process.
bool PosicaoInicial(Recordset &rs, const QString &linhaComando);

// `TotDefuntos` and `Ultimo`: the number of processes and the last code in code order.
struct ContagemProcessos {
    int total = 0;
    QString ultimo;
};
ContagemProcessos ContaProcessos(Database &bd);
