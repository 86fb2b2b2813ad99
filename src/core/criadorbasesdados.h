#pragma once
// Makes the four database files of a new program folder from the SQL scripts of the data
// folder: schema/<name>.sql, then first-rows/<name>.sql, for a demonstration folder
// demo/<name>.sql, and last indices/<name>.sql (the search indexes and record counters, with the
// triggers that keep them in step). The program itself never creates a database (a missing file is its start-up
// error), so this is the one place where they are made, and it never replaces an existing one.

#include <QString>
#include <QStringList>
#include <vector>

class CriadorBasesDados {
public:
    struct Base {
        QString ficheiro; // the database file in the program folder ("Kalmero.db")
        QString guiao;    // the scripts' file name in each script folder ("kalmero.sql")
    };
    static const std::vector<Base> &bases();

    // The supervisor's code starts as a random one of six digits; see definirCodigoSupervisor.
    CriadorBasesDados(QString pastaPrograma, QString pastaDados, bool demo);

    // The installation's supervisor code, stored hashed in funeconf.db by criar(). False (and
    // the code kept) when it is not one to six digits.
    bool definirCodigoSupervisor(const QString &codigo);
    const QString &codigoSupervisor() const { return m_codigoSupervisor; }

    // Creates the four files, each in one transaction. On failure returns false with erro()
    // set, and removes the files this call had begun, so a corrected run can start afresh;
    // files that were there before are never touched.
    bool criar();
    const QString &erro() const { return m_erro; }

    // Runs indices/<name>.sql again on the existing files: builds the search indexes, record
    // counters and their triggers of a folder made before them, or rebuilds them from the tables.
    // Each file in one transaction; false with erro() set at the first failure.
    bool reconstruirIndices();

    QStringList ficheiros() const; // the four files' full paths

private:
    bool falha(const QString &texto);
    bool lerGuiao(const QString &caminho, bool obrigatorio, QString &texto);
    void apagarCriados();

    QString m_pastaPrograma;
    QString m_pastaDados;
    bool m_demo;
    QString m_erro;
    QString m_codigoSupervisor;
    QStringList m_criados;
};
