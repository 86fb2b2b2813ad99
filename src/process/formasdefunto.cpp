/*
 * Converts between the window's control values and the stored and shown forms of a process's
 * fields: numbers, blank-trimmed texts, dates and times, option pairs, check boxes, the
 * professional situation and heir cells. The readers accept several text layouts. For Null or
 * unreadable input they give an invalid value or nullopt, which the header's rules treat as
 * leaving the control as it was. The writers turn an invalid date or time into empty text. Every
 * date and time is built as a UTC wall-clock value, so no conversion moves its figures.
 */
#include "process/formasdefunto.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {


// The shown date layout used by TextoData, e.g. 25-12-2010.
const QString FormatoData = QStringLiteral("dd-MM-yyyy");

QDate lerDataTexto(QStringView s)
{
    const QString t = s.toString();
    // Layouts are tried in this order and the first that yields a valid date wins: "2010-12-25"
    // matches the first, "25/12/2010" the fourth. When none matches, the result is an invalid
    // date.
    for (const char *f : {"yyyy-MM-dd", "dd-MM-yyyy", "d-M-yyyy", "dd/MM/yyyy", "d/M/yyyy"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return {};
}

QTime lerHoraTexto(QStringView s)
{
    const QString t = s.toString();
    // Tried longest first: "9:05:30.250", then "9:05:30", then "9:05". When none is valid, the
    // result is an invalid time.
    for (const char *f : {"H:mm:ss.zzz", "H:mm:ss", "H:mm"}) {
        const QTime h = QTime::fromString(t, QString::fromLatin1(f));
        if (h.isValid())
            return h;
    }
    return {};
}

// Builds the value in UTC from the given figures without converting them, so 09:05 stays 09:05
// whatever the local zone.
QDateTime semFuso(const QDate &d, const QTime &h) { return QDateTime(d, h, Qt::UTC); }

} // namespace


QString TextoNumero(double valor)
{
    // Whole values below 1e15 in magnitude go through qint64, so 1950.0 gives "1950"; the bound
    // keeps the cast in range. Fractions, NaN, infinities and larger values use up to 15
    // significant digits, so 2.5 gives "2.5".
    if (std::isfinite(valor) && std::floor(valor) == valor && std::fabs(valor) < 1e15)
        return QString::number(qint64(valor));
    return QString::number(valor, 'g', 15);
}

QString Aparado(QStringView texto)
{
    // Two indices close in from both ends, stopping at anything but U+0020: "  a b  " gives "a b",
    // and an all-blank text gives "".
    qsizetype a = 0, b = texto.size();
    while (a < b && texto[a] == u' ')
        ++a;
    while (b > a && texto[b - 1] == u' ')
        --b;
    return texto.mid(a, b - a).toString();
}

QString AparadoDireita(QStringView texto)
{
    qsizetype b = texto.size();
    while (b > 0 && texto[b - 1] == u' ')
        --b;
    return texto.left(b).toString();
}

QString AparadoBranco(QStringView texto) { return Aparado(texto) + u' '; }

QVariant ValorDeTexto(FormaCampo forma, const QString &texto)
{
    switch (forma) {
    case FormaCampo::Digitado:
        return texto;
    case FormaCampo::Aparado:
        return Aparado(texto);
    case FormaCampo::AparadoBranco:
        return AparadoBranco(texto);
    case FormaCampo::Numero:
    case FormaCampo::Menores:
        // Both number forms read the text the same way, through ValorNumero.
        return ValorNumero(texto);
    default:
        return {};
    }
}

QString TextoMostrado(Mostra mostra, const QString &valor)
{
    switch (mostra) {
    case Mostra::AparadoDireita:
        return AparadoDireita(valor);
    case Mostra::Aparado:
        return Aparado(valor);
    case Mostra::Valor:
        break;
    }
    // Mostra::Valor, and any value not listed, keeps the stored text unchanged.
    return valor;
}

QString TextoDeValor(const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    // Floating types go through TextoNumero so a whole 1950.0 shows as "1950"; every other type
    // uses QVariant's own text conversion.
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return TextoNumero(valor.toDouble());
    default:
        return valor.toString();
    }
}

QDate DataIgnorada() { return QDate(1800, 1, 1); }

bool EDataIgnorada(const QDate &data) { return data == DataIgnorada(); }

QDate DataHerdeiroIgnorada() { return QDate(1900, 1, 1); }

QDateTime ValorDataHora(const QDate &data, const QTime &hora)
{
    if (!data.isValid())
        return {};
    // Seconds and milliseconds are dropped, so 9:05:42 becomes 9:05, and a missing time counts as
    // midnight. An invalid date alone gives an invalid value.
    const QTime h = hora.isValid() ? QTime(hora.hour(), hora.minute()) : QTime(0, 0);
    return semFuso(data, h);
}

QString DataHoraGuardada(const QDate &data, const QTime &hora)
{
    const QDateTime v = ValorDataHora(data, hora);
    // For example, 25-12-2010 with 9:05 gives "2010-12-25 09:05:00".
    return v.isValid() ? v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

QString DataGuardada(const QDate &data) { return DataHoraGuardada(data, QTime(0, 0)); }

QString HoraGuardada(const QTime &hora)
{
    // The time is cut to the minute first, so 9:05:42 is stored as "09:05:00"; an invalid time
    // gives "".
    return hora.isValid() ? QTime(hora.hour(), hora.minute()).toString(QStringLiteral("HH:mm:ss"))
                          : QString();
}

QString TextoDataHora(const QDateTime &valor)
{
    return valor.isValid() ? valor.toString(QStringLiteral("dd-MM-yyyy h:mm")) : QString();
}

QString TextoData(const QDate &data) { return data.isValid() ? data.toString(FormatoData) : QString(); }

QString TextoHora(const QTime &hora)
{
    return hora.isValid() ? hora.toString(QStringLiteral("h:mm")) : QString();
}

QDateTime LerDataHora(const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    switch (valor.typeId()) {
    // A QDateTime keeps its date and clock figures but is rebuilt in UTC without converting them.
    case QMetaType::QDateTime: {
        const QDateTime v = valor.toDateTime();
        return semFuso(v.date(), v.time());
    }
    case QMetaType::QDate:
        return semFuso(valor.toDate(), QTime(0, 0));
    default:
        break;
    }
    // Text is split at its first blank, or failing that at 'T': "2010-12-25T09:05" gives the date
    // "2010-12-25" and the time "09:05".
    const QString t = valor.toString().trimmed();
    qsizetype sep = t.indexOf(u' ');
    if (sep < 0)
        sep = t.indexOf(u'T');
    const QDate d = lerDataTexto(sep < 0 ? QStringView(t) : QStringView(t).left(sep));
    if (!d.isValid())
        return {};
    // A date with no time part is taken at 00:00. A date followed by an unreadable time makes the
    // whole value invalid, not midnight.
    if (sep < 0)
        return semFuso(d, QTime(0, 0));
    const QTime h = lerHoraTexto(QStringView(t).mid(sep + 1).trimmed());
    return h.isValid() ? semFuso(d, h) : QDateTime();
}

QDate LerData(const QVariant &valor) { return LerDataHora(valor).date(); }

QTime LerHora(const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    if (valor.typeId() == QMetaType::QTime)
        return valor.toTime();
    // A QDate yields 00:00 through LerDataHora.
    if (valor.typeId() == QMetaType::QDateTime || valor.typeId() == QMetaType::QDate)
        return LerDataHora(valor).time();
    const QString t = valor.toString().trimmed();
    // Plain time texts are tried first; otherwise the time part of a date-and-time text is used.
    // So "2010-12-25 9:05" gives 9:05, and "2010-12-25" alone gives 00:00.
    const QTime h = lerHoraTexto(t);
    if (h.isValid())
        return h;
    return LerDataHora(t).time();
}

QDate DataSeNulo(SeNulo regra, const QDate &hoje)
{
    switch (regra) {
    case SeNulo::Data2006:
        return QDate(2006, 1, 1);
    case SeNulo::Data1900:
        return QDate(1900, 1, 1);
    case SeNulo::Hoje:
        return hoje;
    default:
        // Any other rule gives an invalid date.
        return {};
    }
}

QTime HoraSeNulo() { return QTime(12, 0); }

// Worked cases: only the second option selected gives |2·(-1) + 0| = 2, only the first gives |0 +
// (-1)| = 1, and neither gives 0.
int ValorPar(bool primeira, bool segunda)
{
    // Twice the second option's state plus the first's, a selected option counting as -1.
    return std::abs(2 * (segunda ? -1 : 0) + (primeira ? -1 : 0));
}

namespace {
// A whole number from any value QVariant can turn into a double: 2, 2.0 and "2" give 2, while
// Null, 2.5 and non-numeric text give nullopt. The callers map nullopt to -1, which lands in their
// no-change branch.
std::optional<qint64> inteiro(const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return std::nullopt;
    bool ok = false;
    const double d = valor.toDouble(&ok);
    if (!ok || std::floor(d) != d)
        return std::nullopt;
    return qint64(d);
}
} // namespace

std::optional<EstadoPar> EstadoDePar(const QVariant &valor)
{
    switch (inteiro(valor).value_or(-1)) {
    case 0:
        return EstadoPar{false, false};
    case 1:
        return EstadoPar{true, false};
    case 2:
        return EstadoPar{false, true};
    default:
        return std::nullopt;
    }
}

int ValorCaixa(bool marcada) { return marcada ? 1 : 0; }

std::optional<bool> EstadoDeCaixa(const QVariant &valor)
{
    switch (inteiro(valor).value_or(-1)) {
    case 0:
        return false;
    case 1:
        return true;
    default:
        return std::nullopt;
    }
}

// outro excludes both boxes, so outro with either box gives nullopt. Without outro, both boxes
// give 4, either box alone gives 1 or 2, and no box gives nullopt.
std::optional<int> ValorSituacao(const EstadoSituacao &e)
{
    if (e.outro)
        return (!e.aposentado && !e.reformado) ? std::optional<int>(3) : std::nullopt;
    if (e.aposentado && e.reformado)
        return 4;
    if (e.aposentado)
        return 1;
    if (e.reformado)
        return 2;
    return std::nullopt;
}

std::optional<EstadoSituacao> EstadoDeSituacao(const QVariant &valor)
{
    switch (inteiro(valor).value_or(-1)) {
    case 1:
        return EstadoSituacao{true, false, false};
    case 2:
        return EstadoSituacao{false, true, false};
    case 3:
        return EstadoSituacao{false, false, true};
    case 4:
        return EstadoSituacao{true, true, false};
    default:
        return std::nullopt;
    }
}

int ValorMenor(const QString &celula) { return celula == u"S" ? 1 : 0; }

QString CelulaMenor(const QVariant &menor)
{
    return inteiro(menor).value_or(0) == 1 ? QStringLiteral("S") : QStringLiteral("N");
}

std::optional<QDate> DataNascimentoHerdeiro(const QString &celula)
{
    // Blanks around the cell are ignored before the empty test, so "   " also gives 01-01-1900.
    // Any text LerDataHora accepts is read, e.g. "25/12/2010".
    const QString t = celula.trimmed();
    if (t.isEmpty())
        return DataHerdeiroIgnorada();
    const QDate d = LerData(t);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// Accepts every form LerData does and always writes dd-MM-yyyy; an unreadable value gives "".
QString CelulaDataHerdeiro(const QVariant &valor) { return TextoData(LerData(valor)); }

double AnoEscola(const QString &celula) { return ValorNumero(celula); }
