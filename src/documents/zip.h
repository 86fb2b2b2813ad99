#pragma once
// The zip containers of Word documents (and of the grid's OpenDocument export): a writer that
// keeps entries in the order added, and a reader that never trusts what the file says of
// itself, so that a damaged or hostile document (a "zip bomb", a missing part) ends in a
// message instead of exhausting the machine.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

struct zip;
typedef struct zip zip_t;

// A new zip file at `caminho`; nothing is written until `fechar`.
class EscritorZip {
public:
    explicit EscritorZip(const QString &caminho);
    ~EscritorZip();
    EscritorZip(const EscritorZip &) = delete;
    EscritorZip &operator=(const EscritorZip &) = delete;

    // `guardada`: kept uncompressed (the OpenDocument mimetype entry).
    void acrescentar(const char *nome, const QByteArray &dados, bool guardada = false);
    // The empty text when the whole file was written, else the reason in Portuguese.
    QString fechar();

private:
    void falhar(const QString &erro);

    QString m_caminho;
    zip_t *m_zip = nullptr;
    std::deque<QByteArray> m_dados; // libzip reads the buffers only when the file is closed
    QString m_erro;
};

// What a reader accepts: Word documents of an agency are a few megabytes at most.
struct LimitesZip {
    qint64 ficheiro = 128ll << 20;  // the container itself
    qint64 entrada = 64ll << 20;    // one part, uncompressed
    qint64 total = 256ll << 20;     // every part read, uncompressed
    qint64 entradas = 10000;        // parts in the container
    qint64 razao = 200;             // uncompressed / compressed beyond the first megabyte
};

// A zip held in memory, read part by part. Every failure sets `erro` (Portuguese, without the
// file's name) and the reader stays usable for the parts already read.
class LeitorZipDocumento {
public:
    explicit LeitorZipDocumento(QByteArray dados, LimitesZip limites = {});
    ~LeitorZipDocumento();
    LeitorZipDocumento(const LeitorZipDocumento &) = delete;
    LeitorZipDocumento &operator=(const LeitorZipDocumento &) = delete;

    bool aberto() const { return m_zip != nullptr; }
    QString erro() const { return m_erro; }
    // Part names are compared without regard to case, as the package format says.
    bool contem(const QString &nome) const;
    QStringList nomes() const;
    // The part's bytes; nullopt (with `erro` set) when it is missing, damaged or over a limit.
    std::optional<QByteArray> ler(const QString &nome);

private:
    std::optional<qint64> indice(const QString &nome) const;

    QByteArray m_dados;
    LimitesZip m_limites;
    zip_t *m_zip = nullptr;
    qint64 m_lidos = 0;
    QString m_erro;
};
