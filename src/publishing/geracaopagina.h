#pragma once
// "Gerar" without its window: the page of the marked processes. For each code, in grid order,
// the process is read (a bound statement; the shared cursors stay where they are), its notice
// text loaded, its block written from the template, and its photo put in the web folder as
// "D<code>.jpg" (a picture that is not JPEG converted). The blocks file goes to the program
// folder in Windows-1252 with CR LF, and the page — head + blocks + tail, our own templates — to
// the web folder under the page name from the settings, each through a temporary file renamed
// over the old one, with the pictures the templates name. Only once everything is written are the
// files of an earlier run removed from the web folder, so a failed run leaves the previous page as
// it was.

#include "publishing/publicacao.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Database;

// The pictures a page names besides the photos, copied from the program folder.
namespace ImagensPagina {
inline const QString SemFoto = QStringLiteral("semfoto.gif"); // in place of a missing photo
const QStringList &todas();
}

class GeracaoPagina {
public:
    // The plain text of a notice's text file: an RTF file's text (through the documents' RTF
    // reader), or plain text as Windows-1252 or UTF-8; empty with the reason in `erro` when it
    // cannot (a damaged RTF is refused with its reason).
    static std::optional<QString> lerTextoSimples(const QString &caminho, QString *erro);

    struct Resultado {
        bool ok = false;
        int numero = 0;     // the failure's number (52 template missing, 62 template short, 75 write)
        QString motivo;     // why it failed, in Portuguese
        QStringList registo; // what was done and what was skipped, line by line
        int blocos = 0;
        QString pagina;     // the page written
    };

    GeracaoPagina(TipoPublicacao tipo, const QString &pastaDados, Database &bdFuneraria, const QString &nomePagina);

    // Told after every code: the running percentage and the notice text just used.
    void setProgresso(std::function<void(int percentagem, const QString &oracao)> f) { m_progresso = std::move(f); }

    // Builds the page of `codigos` (the marked rows' codes in order). Throws nothing.
    Resultado gerar(const QStringList &codigos);

    QString pastaWeb() const;

private:
    const DiferencasPublicacao &m_dif;
    QString m_pasta;
    Database &m_bd;
    QString m_nomePagina;
    std::function<void(int, const QString &)> m_progresso;
};
