#pragma once
// The installation's supervisor code. "[Supervisor]" needs no user row, so its code cannot live
// with the users' codes in the suite's lookup table; each installation sets its own when the
// initialisation program creates the databases, and funeconf.db keeps only a salted, stretched
// hash of it (table `Instalação`, key "Supervisor").

#include <QByteArray>
#include <QString>

class Database;

class Supervisor {
public:
    static const QString Chave; // the key of its row in `Instalação`

    // What the login accepts as a code: one to six digits.
    static bool codigoValido(const QString &codigo);
    // A random code of six digits ("004512" included), from the system's secure generator.
    static QString gerarCodigo();

    // Stores the hash of `codigo` in funeconf.db, replacing any earlier one; creates the table
    // in a folder made before it existed. Throws DbError; std::invalid_argument for a code that
    // codigoValido() refuses.
    static void gravarCodigo(Database &bdConfig, const QString &codigo);

    enum class Resultado { Certo, Errado, Indefinido }; // Indefinido: none stored, or not readable
    // Compares `codigo` with the stored hash, in constant time. Throws DbError.
    static Resultado verificar(Database &bdConfig, const QString &codigo);

    // The stored form "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>", and its check.
    static QString resumo(const QString &codigo, const QByteArray &sal, int iteracoes);
    static bool confere(const QString &guardado, const QString &codigo);
    static constexpr int Iteracoes = 100000;

    // PBKDF2 with HMAC-SHA-256 (RFC 8018), `tamanho` bytes.
    static QByteArray pbkdf2(const QByteArray &senha, const QByteArray &sal, int iteracoes, int tamanho = 32);
    // Equal contents; the time taken does not depend on where they differ.
    static bool iguais(const QByteArray &a, const QByteArray &b);
};
