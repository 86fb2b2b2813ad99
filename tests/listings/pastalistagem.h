#pragma once
// A program folder holding a small year of deaths for the listing tests: ages on both sides of
// the band and adult edges, unknown and Null dates, Null and empty causes, letter-case variants
// of one cemetery, a district stored with its trailing blank, a quote in a name, deaths just
// outside the period and a process without a sex.

#include "support/pastaprograma.h"

#include "core/basesdados.h"
#include "core/programa.h"
#include "platform/database.h"

#include <QDateTime>

struct PastaListagem {
    PastaPrograma pasta;

    PastaListagem()
    {
        {
            auto bd = Database::open(pasta.ficheiro(FicheiroBD::Funeraria));
            const QString sql = QStringLiteral(
                "INSERT INTO Defuntos (Código, Nome, nat_sexo, Dóbito, DNascimento, Causa_Morte, Fune_Cemitério, "
                "Resi_Localidade, Resi_Distrito, local_falecimento, Obi_Freguesia) VALUES (?,?,?,?,?,?,?,?,?,?,?)");
            const QVariant nulo;
            auto dt = [](int a, int m, int d, int h = 0, int mi = 0) { return QDateTime(QDate(a, m, d), QTime(h, mi)); };
            auto s = [](const char *t) { return QString::fromUtf8(t); };
            const QList<QVariantList> linhas{
                // 74 on the day of death, "70 - 74"
                {s("P01"), s("Ana Silva"), 2, dt(2024, 3, 10, 10), QDate(1950, 3, 10), s("Doença natural"), s("Cemitério A"),
                 s("Areosa "), s("Viana do Castelo "), s("Hospital"), s("Areosa")},
                // 75 that day, "75 e +", same date and time as P01
                {s("P02"), s("Bruno Costa"), 1, dt(2024, 3, 10, 10), QDate(1949, 3, 10), s("Acidente"), s("Cemitério B"),
                 s("Viseu "), s("Viseu "), s("Domicílio"), s("Viseu")},
                // 17: one day short of 18
                {s("P03"), s("Carla Dias"), 2, dt(2024, 5, 1), QDate(2006, 5, 2), s("Doença natural"), s("Cemitério A"),
                 s("Braga "), s("Braga "), s("Hospital"), s("Sé")},
                // 18 that day; cause Null; the cemetery in lower case
                {s("P04"), s("Duarte Reis"), 1, dt(2024, 6, 15, 23, 59), QDate(2006, 6, 15), nulo, s("cemitério a"),
                 s("Aveiro "), s("Aveiro "), s("Hospital"), s("Glória")},
                // no date of birth
                {s("P05"), s("Eva Nunes"), 2, dt(2024, 7, 1), nulo, s("Acidente"), s("Cemitério B"), s("Porto "),
                 s("Porto "), s("Via pública"), s("Bonfim")},
                // born after the death (a typing slip): age 0
                {s("P06"), s("Filipe Gomes"), 1, dt(2024, 8, 1), QDate(2025, 1, 1), s("Doença natural"), nulo, s("Beja "),
                 s("Beja "), s("Lar"), s("Salvador")},
                // the minute before the period
                {s("P07"), s("Gil O'Neil"), 1, dt(2023, 12, 31, 23, 59), QDate(1960, 1, 1), s("Acidente"), s("Cemitério B"),
                 s("Faro "), s("Faro "), s("Hospital"), s("Sé")},
                // the first minute after it
                {s("P08"), s("Hugo Pinto"), 1, dt(2025, 1, 1), QDate(1960, 1, 1), s("Acidente"), s("Cemitério B"),
                 s("Faro "), s("Faro "), s("Hospital"), s("Sé")},
                // no sex recorded
                {s("P09"), s("Inês Sá"), 0, dt(2024, 4, 1), QDate(1940, 1, 1), s("Acidente"), s("Cemitério B"),
                 s("Faro "), s("Faro "), s("Hospital"), s("Sé")},
                // the last minute of the period; birth date not given (01-01-1800); cause empty
                {s("P10"), s("Joana Rute"), 2, dt(2024, 12, 31, 23, 59), QDate(1800, 1, 1), s(""), s("Cemitério A"),
                 s("Lisboa "), s("Lisboa "), s("Hospital"), s("Lapa")},
            };
            for (const QVariantList &l : linhas)
                bd->exec(sql, l);
        }
        AbreBasesDados(1);
    }
    ScriptedDialogs &dialogos() { return pasta.dialogos; }
};
