#pragma once
// Reads back a zip container (.xlsx, .docx, .odt) written by the program: its entries in
// order, each one's bytes and compression method. Header-only, since only the test programs
// that link libzip (through core) include it.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <optional>
#include <zip.h>

class LeitorZip {
public:
    explicit LeitorZip(const QString &caminho)
    {
        int erro = 0;
        m_zip = zip_open(QFile::encodeName(caminho).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &erro);
    }
    ~LeitorZip()
    {
        if (m_zip)
            zip_discard(m_zip);
    }
    LeitorZip(const LeitorZip &) = delete;
    LeitorZip &operator=(const LeitorZip &) = delete;

    bool valido() const { return m_zip != nullptr; }

    QStringList entradas() const
    {
        QStringList nomes;
        if (!m_zip)
            return nomes;
        const zip_int64_t n = zip_get_num_entries(m_zip, 0);
        for (zip_int64_t i = 0; i < n; ++i)
            nomes << QString::fromUtf8(zip_get_name(m_zip, zip_uint64_t(i), 0));
        return nomes;
    }

    // ZIP_CM_STORE, ZIP_CM_DEFLATE, ...; -1 when there is no such entry.
    int metodo(const QString &nome) const
    {
        zip_stat_t st;
        if (!m_zip || zip_stat(m_zip, nome.toUtf8().constData(), 0, &st) != 0)
            return -1;
        return st.comp_method;
    }

    std::optional<QByteArray> ler(const QString &nome) const
    {
        zip_stat_t st;
        if (!m_zip || zip_stat(m_zip, nome.toUtf8().constData(), 0, &st) != 0)
            return std::nullopt;
        zip_file_t *f = zip_fopen(m_zip, nome.toUtf8().constData(), 0);
        if (!f)
            return std::nullopt;
        QByteArray dados(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t lidos = zip_fread(f, dados.data(), st.size);
        zip_fclose(f);
        if (lidos != zip_int64_t(st.size))
            return std::nullopt;
        return dados;
    }

private:
    zip_t *m_zip = nullptr;
};
