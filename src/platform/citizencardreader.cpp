/*
 * Reads a card file of bracketed sections into hashes and serves them through the card-reader
 * calls. OpenCard resets every field, decodes the file and parses it line by line, and only then
 * marks the card open. ReadField, ReadAddressField and SavePhoto each require the open state, then
 * check the card's falha item against their own call name, so a card file can make any one call
 * fail. SavePhoto takes the photo from the joined base64 lines when there are any, else from the
 * named picture file, checks that it decodes as an image and writes it through QSaveFile.
 * CloseCard clears the open state before its own failure check.
 */
#include "platform/citizencardreader.h"
#include "platform/caminhos.h"
#include "platform/cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

const QString CitizenCardReader::NomeFoto = QStringLiteral("citizen.jpg");

ErroCartao::ErroCartao(int numero, QString texto)
    : m_numero(numero), m_texto(std::move(texto)), m_what(m_texto.toStdString())
{
}

CitizenCardReader::CitizenCardReader(QString ficheiroCartao) : m_ficheiro(std::move(ficheiroCartao)) {}

CitizenCardReader::~CitizenCardReader()
{
    // Releasing is only the flag; no file is kept open between calls.
    m_aberto = false;
}

QString CitizenCardReader::cartaoNaPasta(const QString &pastaDados)
{
    // Finds the file whatever its letter case; when none exists, gives the path where it would be
    // created.
    return Caminhos::naPasta(pastaDados, QStringLiteral("cartaocidadao.txt"));
}

void CitizenCardReader::OpenCard()
{
    // Everything is cleared first, so a failed reopen leaves the card closed and holding no items
    // of an earlier card.
    m_aberto = false;
    m_identidade.clear();
    m_morada.clear();
    m_fotoFicheiro.clear();
    m_fotoDados.clear();
    m_falha.clear();

    QFile f(m_ficheiro);
    if (!f.exists())
        throw ErroCartao(ErroCartao::SemCartao, QStringLiteral("Não há cartão no leitor."));
    if (!f.open(QIODevice::ReadOnly))
        throw ErroCartao(ErroCartao::CartaoIlegivel,
                         QStringLiteral("Não foi possível ler o cartão: %1").arg(f.errorString()));
    // Card files come from other programs: UTF-8 when the bytes are UTF-8, else Windows-1252.
    const QString texto = Cp1252::descodificaTexto(f.readAll());

    enum class Seccao { Nenhuma, Identidade, Morada, Foto, Leitor } seccao = Seccao::Nenhuma;
    int numeroLinha = 0;
    bool algumaSeccao = false;
    // Every line is counted, blank and comment lines included, so error messages point at the
    // file's own line numbers.
    for (QString linha : texto.split(QLatin1Char('\n'))) {
        ++numeroLinha;
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        // limpa only decides blanks, comments and headers; values are taken from the untrimmed
        // line.
        const QString limpa = linha.trimmed();
        if (limpa.isEmpty() || limpa.startsWith(QLatin1Char('#')) || limpa.startsWith(QLatin1Char(';')))
            continue;
        if (limpa.startsWith(QLatin1Char('[')) && limpa.endsWith(QLatin1Char(']'))) {
            // Section names ignore case and inner blanks, so "[ Morada ]" selects Morada.
            const QString nome = limpa.mid(1, limpa.size() - 2).trimmed().toLower();
            if (nome == QLatin1String("identidade"))
                seccao = Seccao::Identidade;
            else if (nome == QLatin1String("morada"))
                seccao = Seccao::Morada;
            else if (nome == QLatin1String("foto"))
                seccao = Seccao::Foto;
            else if (nome == QLatin1String("leitor"))
                seccao = Seccao::Leitor;
            else
                throw ErroCartao(ErroCartao::CartaoIlegivel,
                                 QStringLiteral("Cartão ilegível: secção desconhecida na linha %1.").arg(numeroLinha));
            algumaSeccao = true;
            continue;
        }
        const int igual = linha.indexOf(QLatin1Char('='));
        // A key line before any header, or one without "=", makes the whole card unreadable.
        if (igual < 0 || seccao == Seccao::Nenhuma)
            throw ErroCartao(ErroCartao::CartaoIlegivel, QStringLiteral("Cartão ilegível na linha %1.").arg(numeroLinha));
        const QString chave = linha.left(igual).trimmed();
        // Everything after the first "=", so a value may itself hold "="; the key is trimmed and
        // the value is not.
        const QString valor = linha.mid(igual + 1);
        switch (seccao) {
        case Seccao::Identidade:
        case Seccao::Morada: {
            bool ok = false;
            const int indice = chave.toInt(&ok);
            // Indexes run 0 to 255; a repeated index keeps the last value, because QHash::insert
            // replaces.
            if (!ok || indice < 0 || indice > 255)
                throw ErroCartao(ErroCartao::CartaoIlegivel,
                                 QStringLiteral("Cartão ilegível: índice inválido na linha %1.").arg(numeroLinha));
            (seccao == Seccao::Identidade ? m_identidade : m_morada).insert(indice, valor);
            break;
        }
        case Seccao::Foto:
            // Unknown keys in Foto and Leitor are ignored, unlike unknown sections.
            if (chave.compare(QLatin1String("ficheiro"), Qt::CaseInsensitive) == 0)
                m_fotoFicheiro = valor.trimmed();
            else if (chave.compare(QLatin1String("base64"), Qt::CaseInsensitive) == 0)
                m_fotoDados += valor.trimmed().toLatin1();
            break;
        case Seccao::Leitor:
            if (chave.compare(QLatin1String("falha"), Qt::CaseInsensitive) == 0)
                m_falha = valor.simplified();
            break;
        case Seccao::Nenhuma:
            break;
        }
    }
    // A file of only comments and blank lines is not a card.
    if (!algumaSeccao)
        throw ErroCartao(ErroCartao::CartaoIlegivel, QStringLiteral("O ficheiro não é um cartão de cidadão."));
    // The falha check comes after parsing because falha is read from the file itself; the card is
    // marked open only if it passes.
    falharSe(QStringLiteral("OpenCard"));
    m_aberto = true;
}

void CitizenCardReader::falharSe(const QString &chamada) const
{
    // The whole text is compared, ignoring case: "readfield 9" fails ReadField(9) but not
    // ReadField(1).
    if (!m_falha.isEmpty() && m_falha.compare(chamada, Qt::CaseInsensitive) == 0)
        throw ErroCartao(ErroCartao::FalhaLeitor, QStringLiteral("O leitor falhou em %1.").arg(chamada));
}

void CitizenCardReader::exigirAberto() const
{
    if (!m_aberto)
        throw ErroCartao(ErroCartao::CartaoFechado, QStringLiteral("O cartão não está aberto."));
}

QString CitizenCardReader::ReadField(int indice)
{
    exigirAberto();
    falharSe(QStringLiteral("ReadField %1").arg(indice));
    // An index the card lacks gives the empty string from QHash::value.
    return m_identidade.value(indice);
}

QString CitizenCardReader::ReadAddressField(int indice)
{
    exigirAberto();
    falharSe(QStringLiteral("ReadAddressField %1").arg(indice));
    return m_morada.value(indice);
}

QString CitizenCardReader::SavePhoto(const QString &pasta)
{
    exigirAberto();
    falharSe(QStringLiteral("SavePhoto"));
    QByteArray dados;
    if (!m_fotoDados.isEmpty()) {
        // Base64 wins over a file name when both are present; any invalid character aborts the
        // decoding instead of being skipped.
        auto r = QByteArray::fromBase64Encoding(m_fotoDados, QByteArray::AbortOnBase64DecodingErrors);
        if (!r)
            throw ErroCartao(ErroCartao::SemFoto, QStringLiteral("A foto do cartão está danificada."));
        dados = *r;
    } else if (!m_fotoFicheiro.isEmpty()) {
        // Named as on Windows, maybe: found whatever its separators and letter case.
        const QString pastaCartao = QFileInfo(m_ficheiro).absolutePath();
        // Relative names are resolved against the card file's folder. When nothing matches, the
        // name is joined to that folder as written, so the open below reports the error.
        const QString caminho = Caminhos::resolverCaminho(m_fotoFicheiro, pastaCartao)
                                    .value_or(QDir(pastaCartao).filePath(m_fotoFicheiro));
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            throw ErroCartao(ErroCartao::SemFoto, QStringLiteral("Não foi possível ler a foto do cartão: %1").arg(f.errorString()));
        dados = f.readAll();
    } else {
        throw ErroCartao(ErroCartao::SemFoto, QStringLiteral("O cartão não tem foto."));
    }
    // The picture is checked before the folder, so a bad picture is reported even when the folder
    // is missing.
    if (QImage::fromData(dados).isNull())
        throw ErroCartao(ErroCartao::SemFoto, QStringLiteral("A foto do cartão não é uma imagem."));

    if (!QFileInfo(pasta).isDir())
        throw ErroCartao(ErroCartao::FotoNaoGravada, QStringLiteral("A pasta '%1' não existe.").arg(pasta));
    const QString destino = QDir(pasta).filePath(NomeFoto);
    QSaveFile out(destino);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an earlier citizen.jpg intact.
    if (!out.open(QIODevice::WriteOnly) || out.write(dados) != dados.size() || !out.commit())
        throw ErroCartao(ErroCartao::FotoNaoGravada,
                         QStringLiteral("Não foi possível gravar a foto do cartão: %1").arg(out.errorString()));
    return destino;
}

void CitizenCardReader::CloseCard()
{
    const bool estava = m_aberto;
    m_aberto = false; // released whatever happens next
    // The falha check runs only when the card was open, so closing twice, or closing a card never
    // opened, never throws.
    if (estava)
        falharSe(QStringLiteral("CloseCard"));
}
