// The stored forms of a process's fields and their way back to the window.
#include "process/formasdefunto.h"

#include <gtest/gtest.h>
#include <cmath>
#include <ctime>

// ValorNumero reads the number the text starts with. Blanks, tabs and newlines are skipped
// anywhere in it ("1\t9\n5 0" gives 1950), and reading stops at the first other character ("1,5"
// gives 1, "1.2.3" gives 1.2). e or D starts an exponent ("2D2" gives 200), which is dropped when
// incomplete ("2e+" gives 2). &H and &O read hex and octal ("&O17" gives 15).
TEST(FormasDefunto, numberIsWhatTheTextBeginsWith)
{
    struct Caso {
        const char *texto;
        double valor;
    };
    const Caso casos[] = {
        {"2010", 2010},     {"1950", 1950},     {"", 0},          {"19 50", 1950},
        {"1950a", 1950},    {"1º Ano", 1},      {"10ºano", 10},   {"2ºAno", 2},
        {"-5", -5},         {"- 5", -5},        {"+7", 7},        {"  42  ", 42},
        {"1.5", 1.5},       {"1.2.3", 1.2},     {".5", 0.5},      {"1,5", 1},
        {"1e3", 1000},      {"1E+2x", 100},     {"2D2", 200},     {"2e", 2},
        {"2e+", 2},         {"&HFF", 255},      {"&h1f", 31},     {"&O17", 15},
        {"&H", 0},          {"&Z1", 0},         {"abc", 0},       {"Ano 1", 0},
        {"-", 0},           {".", 0},           {"3700 Porto", 3700}, {"1\t9\n5 0", 1950},
        {"1e-400", 0},      {"-0", 0},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.texto);
        // Starts true, so each case also shows the flag is cleared when the value fits.
        bool excede = true;
        const double v = ValorNumero(QString::fromUtf8(k.texto), &excede);
        EXPECT_DOUBLE_EQ(v, k.valor);
        // "-0" and an underflow such as "1e-400" must give plain zero, not negative zero.
        EXPECT_FALSE(std::signbit(v) && v == 0) << "negative zero";
        EXPECT_FALSE(excede);
    }
}

TEST(FormasDefunto, numberTooLargeGivesZeroAndSaysSo)
{
    // Overflow by exponent, or by 400 digits, gives 0 and sets the flag. The flag pointer is
    // optional.
    bool excede = false;
    EXPECT_EQ(ValorNumero(u"1e400", &excede), 0);
    EXPECT_TRUE(excede);
    EXPECT_EQ(ValorNumero(QString(400, u'9'), &excede), 0);
    EXPECT_TRUE(excede);
    EXPECT_EQ(ValorNumero(u"1e400"), 0); // no flag asked for
}

TEST(FormasDefunto, numbersShowAsDecimalText)
{
    // Numbers show in shortest decimal form, whether the variant holds a double or an integer; a
    // null QVariant shows empty.
    EXPECT_EQ(TextoNumero(1950), "1950");
    EXPECT_EQ(TextoNumero(0), "0");
    EXPECT_EQ(TextoNumero(-5), "-5");
    EXPECT_EQ(TextoNumero(1.5), "1.5");
    EXPECT_EQ(TextoDeValor(QVariant(1950.0)), "1950");
    EXPECT_EQ(TextoDeValor(QVariant(qint64(12))), "12");
    EXPECT_EQ(TextoDeValor(QVariant()), "");
}

TEST(FormasDefunto, textFormsTrimOnlyBlanks)
{
    // Aparado removes only spaces at both ends, and AparadoDireita only at the right.
    // AparadoBranco drops leading blanks and keeps at most one trailing blank, giving a single
    // blank for blank input.
    EXPECT_EQ(Aparado(u"  a b  "), "a b");
    EXPECT_EQ(Aparado(u"   "), "");
    EXPECT_EQ(Aparado(u"\tlinha\n"), "\tlinha\n"); // only blanks go
    EXPECT_EQ(AparadoDireita(u"  a  "), "  a");
    EXPECT_EQ(AparadoBranco(u""), " ");
    EXPECT_EQ(AparadoBranco(u"  "), " ");
    EXPECT_EQ(AparadoBranco(u" Rua A  "), "Rua A ");
    // Typed text is stored untouched, while an unreadable date gives an invalid QVariant, meaning
    // nothing to store.
    EXPECT_EQ(ValorDeTexto(FormaCampo::Digitado, " x "), QVariant(QString(" x ")));
    EXPECT_FALSE(ValorDeTexto(FormaCampo::DataHora, "x").isValid());
}

TEST(FormasDefunto, dateAndTimeAreStoredAsIsoTextToTheMinute)
{
    const QDate natal(2010, 12, 25);
    // Seconds are dropped on store (09:05:42 becomes 09:05:00), and shown times have no leading
    // zero on the hour.
    EXPECT_EQ(DataHoraGuardada(natal, QTime(9, 5, 42)), "2010-12-25 09:05:00");
    EXPECT_EQ(TextoDataHora(ValorDataHora(natal, QTime(9, 5))), "25-12-2010 9:05");
    EXPECT_EQ(DataGuardada(natal), "2010-12-25 00:00:00");
    EXPECT_EQ(HoraGuardada(QTime(9, 5, 7)), "09:05:00");
    EXPECT_EQ(TextoHora(QTime(9, 5)), "9:05");
    EXPECT_EQ(TextoData(natal), "25-12-2010");
    // date and time of death both marked as missing
    EXPECT_EQ(DataHoraGuardada(DataIgnorada(), QTime(0, 0)), "1800-01-01 00:00:00");
    EXPECT_EQ(TextoDataHora(ValorDataHora(DataIgnorada(), QTime(0, 0))), "01-01-1800 0:00");
    // Only 1800-01-01 counts as the missing-date marker; 1900-01-01 does not.
    EXPECT_TRUE(EDataIgnorada(QDate(1800, 1, 1)));
    EXPECT_FALSE(EDataIgnorada(QDate(1900, 1, 1)));
    // no picker value: nothing to store
    EXPECT_EQ(DataHoraGuardada(QDate(), QTime(9, 0)), "");
    // A valid date with an invalid time stores midnight.
    EXPECT_EQ(DataHoraGuardada(natal, QTime()), "2010-12-25 00:00:00");
}

TEST(FormasDefunto, wallClockTimeSurvivesADaylightSavingGap)
{
    // 01:30 on 28-03-2010 does not exist in Lisbon's local time.
    const QByteArray antes = qgetenv("TZ");
    // TZ is switched for the process and tzset rereads it. The old value, or its absence, is
    // restored before the checks, so later tests keep their zone.
    qputenv("TZ", "Europe/Lisbon");
    tzset();
    const QString guardada = DataHoraGuardada(QDate(2010, 3, 28), QTime(1, 30));
    const QDateTime lida = LerDataHora(guardada);
    if (antes.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", antes);
    tzset();
    // The stored text and its read-back both keep 01:30, so the gap does not shift the time.
    EXPECT_EQ(guardada, "2010-03-28 01:30:00");
    EXPECT_EQ(lida.time(), QTime(1, 30));
}

TEST(FormasDefunto, storedDatesAndTimesReadBack)
{
    struct Caso {
        QVariant guardado;
        QDateTime dataHora; // invalid: unreadable
    };
    // Only the date and time parts are compared below, so the UTC spec of the expected values
    // plays no part.
    const QDateTime natal(QDate(2010, 12, 25), QTime(9, 5), Qt::UTC);
    const QDateTime meiaNoite(QDate(2010, 12, 25), QTime(0, 0), Qt::UTC);
    // Accepted forms are ISO with a blank or T, with or without seconds, a date alone as midnight,
    // the shown dd-MM-yyyy form, and QDate or QDateTime values. NULL, a word, and hour 25 give an
    // invalid result.
    const Caso casos[] = {
        {QString("2010-12-25 09:05:00"), natal},
        {QString("2010-12-25T09:05:00"), natal},
        {QString("2010-12-25 09:05"), natal},
        {QString("2010-12-25"), meiaNoite},
        {QString("25-12-2010 9:05"), natal},
        {QString("25-12-2010"), meiaNoite},
        {QVariant(QDate(2010, 12, 25)), meiaNoite},
        {QVariant(QDateTime(QDate(2010, 12, 25), QTime(9, 5))), natal},
        {QVariant(), QDateTime()},
        {QString("amanhã"), QDateTime()},
        {QString("2010-12-25 25:99"), QDateTime()},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.guardado.toString().toStdString());
        const QDateTime v = LerDataHora(k.guardado);
        EXPECT_EQ(v.isValid(), k.dataHora.isValid());
        if (k.dataHora.isValid()) {
            EXPECT_EQ(v.date(), k.dataHora.date());
            EXPECT_EQ(v.time(), k.dataHora.time());
        }
    }
    EXPECT_EQ(LerData(QString("1800-01-01 00:00:00")), DataIgnorada());
    EXPECT_EQ(LerHora(QString("9:05")), QTime(9, 5));
    EXPECT_EQ(LerHora(QString("09:05:00")), QTime(9, 5));
    // LerHora also takes the time part of a full date-time.
    EXPECT_EQ(LerHora(QString("1899-12-30 14:30:00")), QTime(14, 30));
    EXPECT_FALSE(LerHora(QVariant()).isValid());
    EXPECT_EQ(LerHora(HoraGuardada(QTime(23, 59))), QTime(23, 59));
}

TEST(FormasDefunto, nullDatesShowTheirFixedDefaults)
{
    const QDate hoje(2024, 5, 17);
    // Each null rule returns a fixed date, except Hoje, which returns the day passed in, and
    // Vazio, which gives an invalid date. A null time shows as noon.
    EXPECT_EQ(DataSeNulo(SeNulo::Data2006, hoje), QDate(2006, 1, 1));
    EXPECT_EQ(DataSeNulo(SeNulo::Data1900, hoje), QDate(1900, 1, 1));
    EXPECT_EQ(DataSeNulo(SeNulo::Hoje, hoje), hoje);
    EXPECT_FALSE(DataSeNulo(SeNulo::Vazio, hoje).isValid());
    EXPECT_EQ(HoraSeNulo(), QTime(12, 0));
}

TEST(FormasDefunto, optionPairAndCheckBox)
{
    // An option pair stores 0 for neither, 1 for the first option and 2 for the second.
    EXPECT_EQ(ValorPar(false, false), 0);
    EXPECT_EQ(ValorPar(true, false), 1);
    EXPECT_EQ(ValorPar(false, true), 2);

    // EstadoDePar accepts the number as an integer, a double or text. 0 shows neither option,
    // while NULL, 3 and 1.5 give no state at all.
    EXPECT_EQ(EstadoDePar(qint64(1)), (EstadoPar{true, false}));
    EXPECT_EQ(EstadoDePar(2.0), (EstadoPar{false, true}));
    EXPECT_EQ(EstadoDePar(QString("2")), (EstadoPar{false, true}));
    // a process saved with neither option shows neither, and the rest of it still shows
    EXPECT_EQ(EstadoDePar(qint64(0)), (EstadoPar{false, false}));
    EXPECT_EQ(EstadoDePar(QVariant()), std::nullopt);
    EXPECT_EQ(EstadoDePar(qint64(3)), std::nullopt);
    EXPECT_EQ(EstadoDePar(1.5), std::nullopt);

    // A check box stores 1 or 0 and reads back only those; NULL and -1 give no state.
    EXPECT_EQ(ValorCaixa(true), 1);
    EXPECT_EQ(ValorCaixa(false), 0);
    EXPECT_EQ(EstadoDeCaixa(qint64(1)), true);
    EXPECT_EQ(EstadoDeCaixa(qint64(0)), false);
    EXPECT_EQ(EstadoDeCaixa(QVariant()), std::nullopt);
    EXPECT_EQ(EstadoDeCaixa(qint64(-1)), std::nullopt);
}

TEST(FormasDefunto, situationIsWrittenOnlyInItsFourStates)
{
    struct Caso {
        EstadoSituacao estado;
        std::optional<int> valor;
    };
    // The boxes are aposentado, reformado and outro. Only one box alone (1 to 3) or the first two
    // together (4) are written; any other mix gives no value, so the stored one stays.
    const Caso casos[] = {
        {{true, false, false}, 1},
        {{false, true, false}, 2},
        {{false, false, true}, 3},
        {{true, true, false}, 4},
        {{false, false, false}, std::nullopt}, // nothing chosen: the stored value stays
        {{true, false, true}, std::nullopt},
        {{false, true, true}, std::nullopt},
        {{true, true, true}, std::nullopt},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(testing::Message() << k.estado.aposentado << k.estado.reformado
                                        << k.estado.outro);
        EXPECT_EQ(ValorSituacao(k.estado), k.valor);
        if (k.valor) { // and each written value shows the same boxes again
            // Each written value must read back to the same three boxes.
            EXPECT_EQ(EstadoDeSituacao(qint64(*k.valor)), k.estado);
        }
    }
    // NULL, 0 and 5 read as no state.
    EXPECT_EQ(EstadoDeSituacao(QVariant()), std::nullopt);
    EXPECT_EQ(EstadoDeSituacao(qint64(0)), std::nullopt);
    EXPECT_EQ(EstadoDeSituacao(qint64(5)), std::nullopt);
}

TEST(FormasDefunto, heirCells)
{
    // Only exactly "S" stores 1; lowercase, "N", a blank and "S " with a trailing blank all store
    // 0. Reading back, only 1 shows as "S".
    EXPECT_EQ(ValorMenor("S"), 1);
    EXPECT_EQ(ValorMenor("s"), 0); // lowercase: an adult
    EXPECT_EQ(ValorMenor("N"), 0);
    EXPECT_EQ(ValorMenor(" "), 0);
    EXPECT_EQ(ValorMenor("S "), 0);
    EXPECT_EQ(CelulaMenor(qint64(1)), "S");
    EXPECT_EQ(CelulaMenor(qint64(0)), "N");
    EXPECT_EQ(CelulaMenor(QVariant()), "N");

    // Heir birth dates are read as dd-MM-yyyy. An empty or blank cell stores 1900-01-01, and an
    // impossible or unreadable date gives no value.
    EXPECT_EQ(DataNascimentoHerdeiro("15-03-1930"), QDate(1930, 3, 15));
    EXPECT_EQ(DataNascimentoHerdeiro(""), QDate(1900, 1, 1));   // not given
    EXPECT_EQ(DataNascimentoHerdeiro("  "), QDate(1900, 1, 1)); // the blank cell of a new row
    EXPECT_EQ(DataNascimentoHerdeiro("31-02-1930"), std::nullopt);
    EXPECT_EQ(DataNascimentoHerdeiro("ontem"), std::nullopt);
    // Stored ISO dates show as dd-MM-yyyy, and NULL shows empty.
    EXPECT_EQ(CelulaDataHerdeiro(QString("1930-03-15 00:00:00")), "15-03-1930");
    EXPECT_EQ(CelulaDataHerdeiro(QVariant()), "");

    // The school year is the leading number of the text, or 0 when there is none.
    EXPECT_EQ(AnoEscola("1º Ano"), 1);
    EXPECT_EQ(AnoEscola("10ºano"), 10);
    EXPECT_EQ(AnoEscola(" "), 0);
}
