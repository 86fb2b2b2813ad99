/*
 * Wraps libzip in a writer that builds an archive on disk and a reader that opens one from bytes
 * held in memory. EscritorZip records only its first failure in m_erro, ignores later additions
 * once one is set, and turns it into a message naming the path in fechar, which commits with
 * zip_close. LeitorZipDocumento checks the container size and entry count when constructed; ler
 * then decompresses one part at a time in 64 KiB blocks, checking per-part, cumulative and ratio
 * limits, with m_lidos carried across calls. Both destructors discard an archive still open
 * without writing it.
 */
#include "documents/zip.h"

#include <QDir>
#include <QFile>

#include <zip.h>

namespace {

// Gives a fixed Portuguese fallback when libzip returns no message text.
QString porLer(const char *texto)
{
    return texto ? QString::fromUtf8(texto) : QStringLiteral("erro desconhecido");
}

} // namespace

// ---------------------------------------------------------------------------------------------
// EscritorZip

EscritorZip::EscritorZip(const QString &caminho) : m_caminho(caminho)
{
    int codigo = 0;
    // ZIP_TRUNCATE makes an existing file at the path be replaced rather than extended; encodeName
    // gives the path in the local 8-bit form the C API takes.
    m_zip = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    if (!m_zip) {
        zip_error_t e;
        // With no archive to ask, the code from zip_open is wrapped in a zip_error_t only to get
        // its text, and released once the message is copied.
        zip_error_init_with_code(&e, codigo);
        falhar(porLer(zip_error_strerror(&e)));
        zip_error_fini(&e);
    }
}

EscritorZip::~EscritorZip()
{
    // Reached when fechar was never called, an error was recorded, or zip_close failed; the
    // pending entries are dropped.
    if (m_zip)
        zip_discard(m_zip);
}

void EscritorZip::acrescentar(const char *nome, const QByteArray &dados, bool guardada)
{
    // Once a failure is recorded nothing more is added, so fechar reports that first cause.
    if (!m_zip || !m_erro.isEmpty())
        return;
    // The buffer source only points at these bytes (freep 0), so they must stay at one address
    // until zip_close; a deque's push_back does not move earlier elements.
    m_dados.push_back(dados);
    const QByteArray &d = m_dados.back();
    zip_source_t *fonte = zip_source_buffer(m_zip, d.constData(), zip_uint64_t(d.size()), 0);
    if (!fonte)
        return falhar(porLer(zip_strerror(m_zip)));
    // ZIP_FL_OVERWRITE makes a second entry of the same name replace the first instead of failing.
    const zip_int64_t indice = zip_file_add(m_zip, nome, fonte, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (indice < 0) {
        // The source is not taken over by the archive when adding fails, so it is freed here.
        zip_source_free(fonte);
        return falhar(porLer(zip_strerror(m_zip)));
    }
    if (zip_set_file_compression(m_zip, zip_uint64_t(indice), guardada ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) < 0)
        falhar(porLer(zip_strerror(m_zip)));
}

QString EscritorZip::fechar()
{
    // Only an archive without a recorded error is committed; on success the handle is cleared so
    // the destructor does not discard a closed archive, on failure it stays for the destructor.
    if (m_zip && m_erro.isEmpty()) {
        if (zip_close(m_zip) == 0)
            m_zip = nullptr;
        else
            falhar(porLer(zip_strerror(m_zip)));
    }
    // An empty result means success; a second call returns the same outcome without touching
    // libzip again.
    if (m_erro.isEmpty())
        return {};
    return QStringLiteral("Não foi possível escrever o ficheiro \"%1\" (%2).")
        .arg(QDir::toNativeSeparators(m_caminho), m_erro);
}

void EscritorZip::falhar(const QString &erro)
{
    if (m_erro.isEmpty())
        m_erro = erro;
}

// ---------------------------------------------------------------------------------------------
// LeitorZipDocumento

LeitorZipDocumento::LeitorZipDocumento(QByteArray dados, LimitesZip limites)
    : m_dados(std::move(dados)), m_limites(limites)
{
    // Checked before libzip sees the bytes, so an oversized container is never parsed.
    if (m_dados.size() > m_limites.ficheiro) {
        m_erro = QStringLiteral("o ficheiro é demasiado grande");
        return;
    }
    zip_error_t e;
    zip_error_init(&e);
    // The source reads m_dados in place, which lives as long as the reader; the archive takes the
    // source over only when zip_open_from_source succeeds, hence the free on failure.
    zip_source_t *fonte = zip_source_buffer_create(m_dados.constData(), zip_uint64_t(m_dados.size()), 0, &e);
    if (fonte) {
        m_zip = zip_open_from_source(fonte, ZIP_RDONLY, &e);
        if (!m_zip)
            zip_source_free(fonte);
    }
    if (!m_zip) {
        m_erro = QStringLiteral("o ficheiro não é um arquivo zip válido (%1)").arg(porLer(zip_error_strerror(&e)));
    } else if (zip_get_num_entries(m_zip, 0) > m_limites.entradas) {
        m_erro = QStringLiteral("o arquivo tem partes demais");
        zip_discard(m_zip);
        m_zip = nullptr;
    }
    zip_error_fini(&e);
}

LeitorZipDocumento::~LeitorZipDocumento()
{
    if (m_zip)
        zip_discard(m_zip);
}

std::optional<qint64> LeitorZipDocumento::indice(const QString &nome) const
{
    if (!m_zip)
        return std::nullopt;
    QString n = nome;
    if (n.startsWith(QLatin1Char('/')))
        n.remove(0, 1);
    // A single leading '/' is dropped first, so "/word/document.xml" and "word/document.xml" find
    // the same entry.
    const zip_int64_t i = zip_name_locate(m_zip, n.toUtf8().constData(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
    if (i < 0)
        return std::nullopt;
    return qint64(i);
}

bool LeitorZipDocumento::contem(const QString &nome) const
{
    return indice(nome).has_value();
}

QStringList LeitorZipDocumento::nomes() const
{
    QStringList r;
    if (!m_zip)
        return r;
    const zip_int64_t n = zip_get_num_entries(m_zip, 0);
    // Entries whose name libzip cannot return are skipped, so the list may be shorter than the
    // entry count.
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char *nome = zip_get_name(m_zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS))
            r << QString::fromUtf8(nome);
    return r;
}

std::optional<QByteArray> LeitorZipDocumento::ler(const QString &nome)
{
    // Also taken when no archive is open, since indice then finds nothing; each failure replaces
    // the previous erro.
    const auto i = indice(nome);
    if (!i) {
        m_erro = QStringLiteral("falta a parte \"%1\"").arg(nome);
        return std::nullopt;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    // The compressed size from the directory, or 0 when unavailable; the ratio check below uses at
    // least 1.
    const qint64 comprimido = zip_stat_index(m_zip, zip_uint64_t(*i), 0, &st) == 0 && (st.valid & ZIP_STAT_COMP_SIZE)
                                  ? qint64(st.comp_size) : 0;
    zip_file_t *f = zip_fopen_index(m_zip, zip_uint64_t(*i), 0);
    if (!f) {
        m_erro = QStringLiteral("a parte \"%1\" não se pode ler (%2)").arg(nome, porLer(zip_strerror(m_zip)));
        return std::nullopt;
    }
    // The sizes in the headers are the file's word only: count what really comes out.
    QByteArray dados;
    char bloco[65536];
    QString falha;
    for (;;) {
        const zip_int64_t n = zip_fread(f, bloco, sizeof bloco);
        // A negative count is a decompression or checksum failure inside the part.
        if (n < 0) {
            falha = QStringLiteral("a parte \"%1\" está danificada (%2)").arg(nome, porLer(zip_file_strerror(f)));
            break;
        }
        if (n == 0)
            break;
        dados.append(bloco, qsizetype(n));
        const qint64 tamanho = dados.size();
        // Checked after every block: the part alone, this part plus every part read before, and
        // past 1 MiB the expansion ratio. With comp_size 10000 and razao 200 the part stops at the
        // first block taking it beyond 2000000 bytes.
        if (tamanho > m_limites.entrada || m_lidos + tamanho > m_limites.total
            || (tamanho > (1 << 20) && tamanho > m_limites.razao * std::max<qint64>(comprimido, 1))) {
            falha = QStringLiteral("a parte \"%1\" descomprimida é demasiado grande").arg(nome);
            break;
        }
    }
    zip_fclose(f);
    if (!falha.isEmpty()) {
        m_erro = falha;
        return std::nullopt;
    }
    // Only parts returned count towards the total, so a rejected part leaves room for others.
    m_lidos += dados.size();
    return dados;
}
