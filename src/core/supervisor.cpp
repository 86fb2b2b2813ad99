/*
 * Sets and checks the supervisor code. gravarCodigo hashes a valid code with PBKDF2-HMAC-SHA-256
 * under a fresh random salt and stores the text that resumo() builds in table Instalação.
 * verificar reads that text back and parses it with ler. It then recomputes the hash with the
 * stored salt and count and compares the two with iguais.
 */
#include "core/supervisor.h"

#include "platform/database.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace {
const QString Esquema = QStringLiteral("pbkdf2-sha256");
constexpr int TamanhoSal = 16;
constexpr int TamanhoResumo = 32;
// A stored count above this is refused rather than letting a damaged row stall the login.
constexpr int IteracoesMaximas = 10000000;

struct Guardado {
    int iteracoes = 0;
    QByteArray sal;
    QByteArray resumo;
};

// The stored form's fields; nothing when the text is not one that resumo() writes.
std::optional<Guardado> ler(const QString &texto)
{
    // The text must have exactly four '$'-separated fields, the first being the scheme name. For
    // example: "pbkdf2-sha256$100000$<32 hex digits>$<64 hex digits>" for a 16-byte salt and a
    // 32-byte hash.
    const QStringList partes = texto.split(QLatin1Char('$'));
    if (partes.size() != 4 || partes[0] != Esquema)
        return std::nullopt;
    Guardado g;
    bool ok = false;
    g.iteracoes = partes[1].toInt(&ok);
    g.sal = QByteArray::fromHex(partes[2].toLatin1());
    g.resumo = QByteArray::fromHex(partes[3].toLatin1());
    if (!ok || g.iteracoes < 1 || g.iteracoes > IteracoesMaximas || g.sal.isEmpty() || g.resumo.isEmpty())
        return std::nullopt;
    return g;
}

} // namespace

const QString Supervisor::Chave = QStringLiteral("Supervisor");

bool Supervisor::codigoValido(const QString &codigo)
{
    static const QRegularExpression padrao(QStringLiteral("^[0-9]{1,6}$"));
    return padrao.match(codigo).hasMatch();
}

QString Supervisor::gerarCodigo()
{
    // bounded(1000000) gives 0 to 999999, padded to six digits with zeros, so 4512 gives "004512".
    return QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
}

QByteArray Supervisor::pbkdf2(const QByteArray &senha, const QByteArray &sal, int iteracoes, int tamanho)
{
    QMessageAuthenticationCode hmac(QCryptographicHash::Sha256, senha);
    QByteArray chave;
    // Each block gives 32 bytes (one SHA-256 output). A length of 32 needs block 1 only; 40 needs
    // blocks 1 and 2, and left() keeps the first 40. The block number goes after the salt in four
    // bytes, high byte first.
    for (quint32 bloco = 1; chave.size() < tamanho; ++bloco) {
        QByteArray numero(4, '\0');
        numero[0] = char(bloco >> 24);
        numero[1] = char(bloco >> 16);
        numero[2] = char(bloco >> 8);
        numero[3] = char(bloco);
        hmac.reset();
        hmac.addData(sal);
        hmac.addData(numero);
        // T starts as U1 = HMAC(salt || block). Each further round hashes the previous U and XORs
        // it into T, giving iteracoes rounds in all. reset() keeps the key, which is the password.
        QByteArray u = hmac.result();
        QByteArray t = u;
        for (int i = 1; i < iteracoes; ++i) {
            hmac.reset();
            hmac.addData(u);
            u = hmac.result();
            for (int j = 0; j < t.size(); ++j)
                t[j] = char(t[j] ^ u[j]);
        }
        chave += t;
    }
    return chave.left(tamanho);
}

bool Supervisor::iguais(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Every byte is compared, with no early exit; only a length difference returns at once.
    unsigned char diferenca = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diferenca |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diferenca == 0;
}

QString Supervisor::resumo(const QString &codigo, const QByteArray &sal, int iteracoes)
{
    const QByteArray r = pbkdf2(codigo.toUtf8(), sal, iteracoes, TamanhoResumo);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(Esquema)
        .arg(iteracoes)
        .arg(QString::fromLatin1(sal.toHex()), QString::fromLatin1(r.toHex()));
}

bool Supervisor::confere(const QString &guardado, const QString &codigo)
{
    const std::optional<Guardado> g = ler(guardado);
    // The length to derive is the stored hash's own, so the comparison is always between equal
    // sizes.
    return g && iguais(pbkdf2(codigo.toUtf8(), g->sal, g->iteracoes, int(g->resumo.size())), g->resumo);
}

void Supervisor::gravarCodigo(Database &bd, const QString &codigo)
{
    if (!codigoValido(codigo))
        throw std::invalid_argument("o código do supervisor tem de ter de um a seis algarismos");
    QByteArray sal(TamanhoSal, '\0');
    QRandomGenerator::system()->generate(sal.begin(), sal.end());
    const QString valor = resumo(codigo, sal, Iteracoes);
    // The primary key, compared without case, makes INSERT OR REPLACE leave a single row per key.
    bd.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS Instalação (Chave TEXT PRIMARY KEY COLLATE NOCASE, Valor TEXT)"));
    bd.exec(QStringLiteral("INSERT OR REPLACE INTO Instalação (Chave, Valor) VALUES (?, ?)"), {Chave, valor});
}

Supervisor::Resultado Supervisor::verificar(Database &bd, const QString &codigo)
{
    const QVariant existe = bd.scalar(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'Instalação'"));
    if (existe.isNull())
        return Resultado::Indefinido;
    const QVariant guardado = bd.scalar(QStringLiteral("SELECT Valor FROM Instalação WHERE Chave = ?"), {Chave});
    if (guardado.isNull() || !ler(guardado.toString()))
        return Resultado::Indefinido;
    // An empty or over-long text is never the code, but goes through the same work.
    return confere(guardado.toString(), codigo) && codigoValido(codigo) ? Resultado::Certo : Resultado::Errado;
}
