/*
 * Reads and writes the settings record through one table, kCampos, that maps each field to its
 * byte offset, width, type and DadosConfig member. deBytes decodes every field and keeps the raw
 * bytes in m_lido. emBytes starts from those bytes, always rewrites texts and rewrites other
 * fields only when their value changed. gravar places that record at the front of the file's
 * existing content. valor and defineValor let the settings window read and set any field by its
 * table entry, and ConversaoConfig turns the window's typed texts into stored bytes.
 */
#include "core/dadosconfig.h"
#include "platform/caminhos.h"

#include "core/dinheiro.h"
#include "core/valornumero.h"
#include "platform/cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace {

using D = DadosConfig;
using T = TipoCampo;

// Entries follow each other without gaps: CópiasPagela at 4 takes 2 bytes, so ContaPáginas starts
// at 6, and Plataforma at 1406 ends the 1407 bytes. An entry added or resized without shifting the
// rest fails tabelaCoerente and the build.
constexpr std::array<CampoConfig, D::NumeroCampos> kCampos{{
    {"Logotipo", 0, 1, T::Flag, &D::Logotipo},
    {"Rebordo", 1, 1, T::Flag, &D::Rebordo},
    {"RebordoConta", 2, 1, T::Byte, &D::RebordoConta},
    {"RebordoPasso", 3, 1, T::Byte, &D::RebordoPasso},
    {"CópiasPagela", 4, 2, T::Inteiro, &D::CópiasPagela},
    {"ContaPáginas", 6, 1, T::Flag, &D::ContaPáginas},
    {"PrazoExumação", 7, 1, T::Byte, &D::PrazoExumação},
    {"EmitirExumação", 8, 1, T::Byte, &D::EmitirExumação},
    {"CaminhoSímbolo", 9, 160, T::Texto, &D::CaminhoSímbolo},
    {"NomePagela", 169, 160, T::Texto, &D::NomePagela},
    {"CaminhoFundoPagela", 329, 160, T::Texto, &D::CaminhoFundoPagela},
    {"Reservado1", 489, 1, T::Byte, &D::Reservado1},
    {"UsernameText", 490, 25, T::Texto, &D::UsernameText},
    {"PasswordText", 515, 25, T::Texto, &D::PasswordText},
    {"HostText", 540, 25, T::Texto, &D::HostText},
    {"FolderText", 565, 25, T::Texto, &D::FolderText},
    {"ServidorPublico1", 590, 1, T::Flag, &D::ServidorPublico1},
    {"ServidorPublico2", 591, 1, T::Flag, &D::ServidorPublico2},
    {"ServidorPublico3", 592, 1, T::Flag, &D::ServidorPublico3},
    {"Concelho", 593, 25, T::Texto, &D::Concelho},
    {"Distrito", 618, 15, T::Texto, &D::Distrito},
    {"NecrologiaNome", 633, 15, T::Texto, &D::NecrologiaNome},
    {"MissasNome", 648, 15, T::Texto, &D::MissasNome},
    {"NoticiasNome", 663, 15, T::Texto, &D::NoticiasNome},
    {"TSMTP", 678, 35, T::Texto, &D::TSMTP},
    {"Temail", 713, 35, T::Texto, &D::Temail},
    {"Tuser", 748, 35, T::Texto, &D::Tuser},
    {"Tpass", 783, 35, T::Texto, &D::Tpass},
    {"Email1", 818, 35, T::Texto, &D::Email1},
    {"TextoA1", 853, 160, T::Texto, &D::TextoA1},
    {"Email2", 1013, 35, T::Texto, &D::Email2},
    {"TextoA2", 1048, 160, T::Texto, &D::TextoA2},
    {"Email3", 1208, 35, T::Texto, &D::Email3},
    {"TextoA3", 1243, 160, T::Texto, &D::TextoA3},
    {"SubdominioProprio", 1403, 1, T::Flag, &D::SubdominioProprio},
    {"Reservado2", 1404, 2, T::Inteiro, &D::Reservado2},
    {"Plataforma", 1406, 1, T::Byte, &D::Plataforma},
}};

// The table must tile the record exactly, with each type in its width and member kind.
constexpr bool tabelaCoerente()
{
    int proximo = 0;
    for (const auto &c : kCampos) {
        const int largura = c.tipo == T::Inteiro ? 2 : 1;
        // The variant index must match the type (Flag with bool, Byte with quint8, Inteiro with
        // qint16, Texto with QString), because lerCampo reads as many bytes as the member type
        // needs.
        const std::size_t indice = c.tipo == T::Flag ? 0 : c.tipo == T::Byte ? 1 : c.tipo == T::Inteiro ? 2 : 3;
        if (c.deslocamento != proximo || c.membro.index() != indice
            || (c.tipo != T::Texto && c.largura != largura))
            return false;
        proximo += c.largura;
    }
    return proximo == D::TamanhoRegisto;
}
static_assert(tabelaCoerente(), "config.sys field table does not tile its 1407 bytes");

// Trailing blanks and NULs are stripped, then inner NULs become blanks before decoding from
// Windows-1252; for example, the bytes A, B, NUL, C followed by two blanks give "AB C".
QString lerTexto(QByteArray bytes)
{
    qsizetype fim = bytes.size();
    while (fim > 0 && (bytes[fim - 1] == ' ' || bytes[fim - 1] == '\0'))
        --fim;
    bytes.truncate(fim);
    bytes.replace('\0', ' ');
    return Cp1252::descodifica(bytes);
}

// Cut to the field width in bytes after encoding, so a longer text is truncated and a shorter one
// padded with blanks; the padding count is never negative after left().
QByteArray textoEmBytes(const QString &texto, int largura)
{
    QByteArray bytes = Cp1252::codifica(texto).left(largura);
    return bytes + QByteArray(largura - bytes.size(), ' ');
}

// p is the field's first byte inside the record. Any non-zero flag byte reads as true, and the
// 16-bit integer is read little-endian.
void lerCampo(DadosConfig &d, const CampoConfig &c, const char *p)
{
    std::visit(
        [&](auto membro) {
            using V = std::remove_cvref_t<decltype(d.*membro)>;
            if constexpr (std::is_same_v<V, bool>)
                d.*membro = p[0] != 0;
            else if constexpr (std::is_same_v<V, quint8>)
                d.*membro = quint8(p[0]);
            else if constexpr (std::is_same_v<V, qint16>)
                d.*membro = qFromLittleEndian<qint16>(p);
            else
                d.*membro = lerTexto(QByteArray(p, c.largura));
        },
        c.membro);
}

// Flags are written as 1 or 0 only. This is why emBytes leaves an unchanged flag alone, so a
// stored byte such as 2 survives.
void escreverCampo(const DadosConfig &d, const CampoConfig &c, char *p)
{
    std::visit(
        [&](auto membro) {
            using V = std::remove_cvref_t<decltype(d.*membro)>;
            if constexpr (std::is_same_v<V, bool>)
                p[0] = char(d.*membro ? 1 : 0);
            else if constexpr (std::is_same_v<V, quint8>)
                p[0] = char(d.*membro);
            else if constexpr (std::is_same_v<V, qint16>)
                qToLittleEndian<qint16>(d.*membro, p);
            else
                memcpy(p, textoEmBytes(d.*membro, c.largura).constData(), size_t(c.largura));
        },
        c.membro);
}

// accao is the verb placed in the message: "ler" or "gravar".
QString mensagemFicheiro(const char *accao, const QString &caminho, const QString &motivo)
{
    return QStringLiteral("Não foi possível %1 o ficheiro de configuração \"%2\".\n%3")
        .arg(QString::fromUtf8(accao), QDir::toNativeSeparators(caminho), motivo);
}

// Rounds halves to the even whole number; the value in ten-thousandths.
qint64 arredondaPar(qint64 dezMilesimos)
{
    // C++ division truncates toward zero, so a negative remainder is moved into 0 to 9999. For
    // example, -25000 gives q -3 and r 5000; q is odd, so the result is -2.
    qint64 q = dezMilesimos / 10000, r = dezMilesimos % 10000;
    if (r < 0) {
        --q;
        r += 10000;
    }
    if (r > 5000 || (r == 5000 && (q % 2 != 0)))
        ++q;
    return q;
}

// For example, 255.4 is 2554000 and gives 255, while 255.5 rounds to the even 256 and gives
// ErroCapacidade.
ConversaoConfig::ByteConvertido emByte(qint64 dezMilesimos)
{
    const qint64 n = arredondaPar(dezMilesimos);
    if (n < 0 || n > 255)
        return {0, ConversaoConfig::ErroCapacidade};
    return {quint8(n), 0};
}

}

const std::array<CampoConfig, DadosConfig::NumeroCampos> &CamposConfig()
{
    return kCampos;
}

// A linear search that compares exact names, accents included, against each UTF-8 name converted
// in turn.
const CampoConfig *CampoConfigPorNome(QStringView nome)
{
    for (const auto &c : kCampos)
        if (nome == QString::fromUtf8(c.nome))
            return &c;
    return nullptr;
}

// A short record returns the defaults with m_lido empty, so emBytes later starts from zero bytes;
// a longer one keeps only its first 1407 bytes.
DadosConfig DadosConfig::deBytes(const QByteArray &registo)
{
    DadosConfig d;
    if (registo.size() < TamanhoRegisto)
        return d;
    d.m_lido = registo.left(TamanhoRegisto);
    for (const auto &c : kCampos)
        lerCampo(d, c, d.m_lido.constData() + c.deslocamento);
    return d;
}

QByteArray DadosConfig::emBytes() const
{
    // original is decoded from the same bytes, so a field counts as changed only when its value
    // differs from what those bytes give; for a record made in code that is the zero record.
    QByteArray registo = m_lido.size() == TamanhoRegisto ? m_lido : QByteArray(TamanhoRegisto, '\0');
    const DadosConfig original = deBytes(registo);
    // Texts are always written blank-padded (a new file would otherwise keep NULs in the fields
    // left empty); other fields only when they changed, so bytes of other programs stay.
    for (const auto &c : kCampos)
        if (c.tipo == TipoCampo::Texto || valor(c) != original.valor(c))
            escreverCampo(*this, c, registo.data() + c.deslocamento);
    return registo;
}

QString DadosConfig::caminhoFicheiro(const QString &pastaDados)
{
    return Caminhos::naPasta(pastaDados, QStringLiteral("config.sys"));
}

std::optional<DadosConfig> DadosConfig::ler(const QString &caminho, QString *erro)
{
    QFile f(caminho);
    if (!f.exists())
        return DadosConfig(); // the first save creates it
    const bool lido = f.open(QIODevice::ReadOnly);
    // The file may hold fewer than 1407 bytes; deBytes then gives the zero record, not an error.
    const QByteArray registo = lido ? f.read(TamanhoRegisto) : QByteArray();
    if (!lido || f.error() != QFileDevice::NoError) {
        if (erro)
            *erro = mensagemFicheiro("ler", caminho, f.errorString());
        return std::nullopt;
    }
    return deBytes(registo);
}

QString DadosConfig::recusa(const QString &caminho) const
{
    for (const auto &c : kCampos) {
        if (c.tipo != TipoCampo::Texto)
            continue;
        // Only text fields are checked, in table order; the first non-empty answer from
        // Cp1252::recusa is returned, and later fields are not looked at.
        const QString r = Cp1252::recusa(QString::fromUtf8(c.nome), valor(c).toString(), QFileInfo(caminho).fileName());
        if (!r.isEmpty())
            return r;
    }
    return {};
}

bool DadosConfig::gravar(const QString &caminho, QString *erro) const
{
    if (const QString r = recusa(caminho); !r.isEmpty()) {
        if (erro)
            *erro = r;
        return false;
    }
    // Whatever follows record 1 is kept: the whole file is rewritten with the new record in front.
    QByteArray conteudo;
    QFile antigo(caminho);
    if (antigo.exists()) {
        if (!antigo.open(QIODevice::ReadOnly)) {
            if (erro)
                *erro = mensagemFicheiro("gravar", caminho, antigo.errorString());
            return false;
        }
        conteudo = antigo.readAll();
        antigo.close();
    }
    const QByteArray registo = emBytes();
    // A missing or short file is grown to a full record, then its first 1407 bytes are replaced,
    // so an empty file ends up holding exactly the record.
    if (conteudo.size() < TamanhoRegisto)
        conteudo.resize(TamanhoRegisto);
    conteudo.replace(0, TamanhoRegisto, registo);

    // QSaveFile writes to a temporary file and replaces the target only on commit; cancelWriting
    // throws the temporary away.
    QSaveFile novo(caminho);
    if (novo.open(QIODevice::WriteOnly)) {
        if (novo.write(conteudo) == conteudo.size() && novo.commit())
            return true;
        if (erro)
            *erro = mensagemFicheiro("gravar", caminho, novo.errorString());
        novo.cancelWriting();
        return false;
    }
    // A folder where no new file may be made but config.sys may be written: write in place.
    QFile mesmo(caminho);
    // Only the record is written, over the first bytes of the file; opening for reading and
    // writing keeps whatever follows it.
    if (mesmo.open(QIODevice::ReadWrite) && mesmo.write(registo) == registo.size() && mesmo.flush())
        return true;
    if (erro)
        *erro = mensagemFicheiro("gravar", caminho, novo.errorString());
    return false;
}

// These fixed values go into the two reserved fields; since they are not texts, emBytes rewrites
// their bytes only when the file held other values.
void DadosConfig::marcaGravacao()
{
    Reservado1 = 2;
    Reservado2 = 400;
}

// Bytes and 16-bit integers both come back as int, so callers treat them alike.
QVariant DadosConfig::valor(const CampoConfig &campo) const
{
    return std::visit(
        [&](auto membro) -> QVariant {
            using V = std::remove_cvref_t<decltype(this->*membro)>;
            if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, QString>)
                return this->*membro;
            else
                return int(this->*membro);
        },
        campo.membro);
}

// Numbers go through toInt and are then cast to the member's type, so 300 put into a quint8 field
// becomes 44.
void DadosConfig::defineValor(const CampoConfig &campo, const QVariant &v)
{
    std::visit(
        [&](auto membro) {
            using V = std::remove_cvref_t<decltype(this->*membro)>;
            if constexpr (std::is_same_v<V, bool>)
                this->*membro = v.toBool();
            else if constexpr (std::is_same_v<V, QString>)
                this->*membro = v.toString();
            else
                this->*membro = V(v.toInt());
        },
        campo.membro);
}

// Counts characters, not UTF-16 units: a surrogate pair is copied whole and counts once. For
// example, "a", an emoji and "b" cut to 2 keep "a" and the emoji, with no padding.
QString PreencheTexto(const QString &texto, int largura)
{
    QString resultado;
    int n = 0;
    for (qsizetype i = 0; i < texto.size() && n < largura; ++i, ++n) {
        resultado += texto[i];
        if (texto[i].isHighSurrogate() && i + 1 < texto.size())
            resultado += texto[++i];
    }
    return resultado + QString(largura - n, u' ');
}

ConversaoConfig::ByteConvertido ConversaoConfig::NumeroDaCaixa(const QString &texto)
{
    // The whole text must be an amount; "3,5" gives 35000 ten-thousandths, which rounds to the
    // even 4, and a text that is no amount gives ErroTipo.
    const auto numero = Dinheiro::le(texto);
    if (!numero)
        return {0, ErroTipo};
    return emByte(numero->dezMilesimos());
}

ConversaoConfig::ByteConvertido ConversaoConfig::NumeroInicialDaCaixa(const QString &texto)
{
    bool excede = false;
    // Rounds by the current rounding mode, halves to even by default, so "2.5" gives 2. The
    // negated range test also refuses a NaN, and a number too large to hold gives ErroCapacidade
    // through excede.
    const double numero = std::nearbyint(ValorNumero(texto, &excede)); // halves to even
    if (excede || !(numero >= 0 && numero <= 255))
        return {0, ErroCapacidade};
    return {quint8(numero), 0};
}

bool ConversaoConfig::FlagDaCaixa(Qt::CheckState estado)
{
    return estado == Qt::Checked;
}

quint8 ConversaoConfig::PlataformaDaLista(int posicao)
{
    return posicao == 1 ? 1 : 0;
}
