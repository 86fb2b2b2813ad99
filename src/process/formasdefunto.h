#pragma once

#include "core/valornumero.h"
// The stored forms of a process's fields: what the save makes of a control's state, and what
// showing a process makes of a stored value. Plain functions, so that the save, the loader and
// the readers of other windows agree on one rule each.

#include "process/camposdefunto.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>
#include <QVariant>
#include <optional>

// --- number ---------------------------------------------------------------------------------

// A stored number as the window shows it: no decimals when whole ("1950"), '.' otherwise.
QString TextoNumero(double valor);

// --- texts ----------------------------------------------------------------------------------

// Only blanks (U+0020) are trimmed: tabs and line breaks typed in a box are kept.
QString Aparado(QStringView texto);
QString AparadoDireita(QStringView texto);
// Trimmed and followed by one blank: an empty box gives " ".
QString AparadoBranco(QStringView texto);
// The stored value of a box's text for the forms read from text (typed, trimmed,
// trimmed+blank, number, minors count); an invalid QVariant for any other form.
QVariant ValorDeTexto(FormaCampo forma, const QString &texto);
// A stored text as showing puts it into its control.
QString TextoMostrado(Mostra mostra, const QString &valor);
// A stored text or number as text (a number as TextoNumero; Null as "").
QString TextoDeValor(const QVariant &valor);

// --- dates and times ------------------------------------------------------------------------

// The unknown date: a date of death marked as missing, a spouse's or requester's birth date
// not given.
QDate DataIgnorada();                  // 01-01-1800
bool EDataIgnorada(const QDate &data);
// An heir's birth date not given.
QDate DataHerdeiroIgnorada();          // 01-01-1900

// A date picker and a time picker as one value, to the minute. Wall-clock time with no time
// zone (held as UTC so that no daylight-saving gap moves it).
QDateTime ValorDataHora(const QDate &data, const QTime &hora);
// The stored (ISO) texts: "yyyy-MM-dd HH:mm:ss", the date alone at 00:00:00, the time alone.
QString DataHoraGuardada(const QDate &data, const QTime &hora);
QString DataGuardada(const QDate &data);
QString HoraGuardada(const QTime &hora); // "HH:mm:00"
// Shown and handed-over texts: "dd-MM-yyyy h:mm", "dd-MM-yyyy", "h:mm" (25-12-2010 9:05).
QString TextoDataHora(const QDateTime &valor);
QString TextoData(const QDate &data);
QString TextoHora(const QTime &hora);
// A stored value read back: ISO text (with ' ' or 'T', with or without seconds), a date
// alone, "dd-MM-yyyy[ h:mm[:ss]]", or a QDate/QDateTime. Null or unreadable gives an invalid
// value; the time of a date alone is 00:00.
QDateTime LerDataHora(const QVariant &valor);
QDate LerData(const QVariant &valor);
// Also "h:mm" and "HH:mm:ss", or the time part of a date and time.
QTime LerHora(const QVariant &valor);
// The date that showing puts into a picker for a Null (01-01-2006, 01-01-1900 or today);
// an invalid date for the other Null rules. A date+time pair shows 12:00 in its time picker.
QDate DataSeNulo(SeNulo regra, const QDate &hoje);
QTime HoraSeNulo(); // 12:00

// --- option pairs, check boxes, the professional situation ----------------------------------

// 1 when the first option is selected, 2 when the second is, 0 when neither.
int ValorPar(bool primeira, bool segunda);
struct EstadoPar {
    bool primeira = false;
    bool segunda = false;
    bool operator==(const EstadoPar &) const = default;
};
// 1 and 2 select that option, 0 clears both (a process saved with neither option selected
// shows that way); Null or any other value leaves the options as they were (nullopt).
std::optional<EstadoPar> EstadoDePar(const QVariant &valor);

int ValorCaixa(bool marcada);
// 0 clear, 1 ticked; Null or any other value leaves the box as it was (nullopt).
std::optional<bool> EstadoDeCaixa(const QVariant &valor);

struct EstadoSituacao {
    bool aposentado = false; // check box `Aposentado`
    bool reformado = false;  // check box `Reformado`
    bool outro = false;      // option `Profis_Outro`
    bool operator==(const EstadoSituacao &) const = default;
};
// `nat_situação`: 1 retired, 2 pensioner, 3 other, 4 both boxes; any other state writes nothing
// (nullopt), so the stored value stays.
std::optional<int> ValorSituacao(const EstadoSituacao &estado);
// The boxes for a stored 1..4; Null or any other value leaves them as they were (nullopt).
std::optional<EstadoSituacao> EstadoDeSituacao(const QVariant &valor);

// --- heirs ----------------------------------------------------------------------------------

// `Menor`: 1 only for a cell of exactly "S"; "s", "N" and " " are adults.
int ValorMenor(const QString &celula);
// The grid cell of a stored `Menor`: "S" for 1, "N" otherwise (Null included).
QString CelulaMenor(const QVariant &menor);
// `DNascimento` from its cell ("dd-MM-yyyy"): a blank cell gives 01-01-1900, so that an heir
// without a birth date is kept; an unreadable text gives nullopt.
std::optional<QDate> DataNascimentoHerdeiro(const QString &celula);
// The cell of a stored birth date: "dd-MM-yyyy", "" for Null.
QString CelulaDataHerdeiro(const QVariant &valor);
// `ano_escola` from "1º Ano", "10ºano", ...
double AnoEscola(const QString &celula);
