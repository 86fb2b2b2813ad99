/*
 * Resolves paths written on a case-insensitive Windows file system against this machine's folders.
 * A path is normalised (backslashes to slashes, drive letter and surrounding blanks dropped) and
 * split into components. descer then walks those components one at a time from a base folder,
 * trying the exact name first and then each case-insensitive match, and backtracks when a branch
 * fails. encontrarFicheiro, naPasta and resolverCaminho differ only in the base folder, in whether
 * the last component must be a regular file, and in the fallbacks they try. caminhoParaGuardar
 * goes the other way, making a chosen path relative to the program folder when it lies inside it.
 */
#include "platform/caminhos.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace Caminhos {

namespace {

// Ficheiro demands a regular file at the last component; Qualquer accepts any existing entry.
enum class Tipo { Ficheiro, Qualquer };

bool temUnidade(const QString &c)
{
    // Only an ASCII letter followed by a colon counts as a drive, so "C:\x" qualifies while
    // "Textos:x" does not.
    return c.size() >= 2 && c[1] == QLatin1Char(':') && c[0].unicode() < 128 && c[0].isLetter();
}

QString juntar(const QString &base, const QString &nome)
{
    // Avoids a doubled slash when base already ends in one, as the root "/" does.
    return base.endsWith(QLatin1Char('/')) ? base + nome : base + QLatin1Char('/') + nome;
}

bool serve(const QFileInfo &fi, bool ultimo, Tipo tipo)
{
    if (!fi.exists())
        return false;
    // Every component before the last must be a folder to descend into.
    if (!ultimo)
        return fi.isDir();
    return tipo == Tipo::Qualquer || fi.isFile();
}

// Walks the components from `base`, each matched exactly first and then without regard to
// letter case; goes back and tries the next candidate when a branch leads nowhere (a folder may
// hold "Textos" and "textos").
std::optional<QString> descer(const QString &base, const QStringList &comps, int i, Tipo tipo)
{
    // All components consumed: it succeeds only if the path reached exists.
    if (i == comps.size())
        return QFileInfo(base).exists() ? std::optional<QString>(base) : std::nullopt;
    const QString &comp = comps[i];
    const bool ultimo = i == comps.size() - 1;
    // "." and ".." are handled by position, "." staying put and ".." climbing through cleanPath,
    // so neither is searched for in a listing.
    if (comp == QLatin1String(".")) {
        if (ultimo)
            return serve(QFileInfo(base), true, tipo) ? std::optional<QString>(base) : std::nullopt;
        return descer(base, comps, i + 1, tipo);
    }
    if (comp == QLatin1String("..")) {
        const QString pai = QDir::cleanPath(juntar(base, QStringLiteral("..")));
        if (ultimo)
            return serve(QFileInfo(pai), true, tipo) ? std::optional<QString>(pai) : std::nullopt;
        return descer(pai, comps, i + 1, tipo);
    }

    auto tentar = [&](const QString &nome) -> std::optional<QString> {
        const QString caminho = juntar(base, nome);
        if (!serve(QFileInfo(caminho), ultimo, tipo))
            return std::nullopt;
        if (ultimo)
            return caminho;
        return descer(caminho, comps, i + 1, tipo);
    };
    // The exact name first: a folder of many photos is listed only when it is missing.
    if (auto r = tentar(comp))
        return r;
    // Reached only when the exact name fails. Candidates come in name order, so of "Textos" and
    // "textos" the first one in that order that leads somewhere wins.
    const QStringList entradas = QDir(base).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &e : entradas)
        if (e != comp && e.compare(comp, Qt::CaseInsensitive) == 0)
            if (auto r = tentar(e))
                return r;
    return std::nullopt;
}

QStringList componentes(const QString &caminho)
{
    // Empty parts are skipped, so leading, doubled and trailing slashes vanish: "/a//b/" gives a
    // and b.
    return caminho.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

QString pastaLimpa(const QString &pasta)
{
    return QDir::cleanPath(QFileInfo(pasta).absoluteFilePath());
}

} // namespace

QString normalizar(const QString &guardado)
{
    // NUL counts as blank because settings fields may be filled with blanks or NULs.
    auto vazio = [](QChar c) {
        return c == QLatin1Char(' ') || c == QChar(0) || c == QLatin1Char('\t')
               || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    };
    qsizetype ini = 0, fim = guardado.size();
    while (ini < fim && vazio(guardado[ini]))
        ++ini;
    while (fim > ini && vazio(guardado[fim - 1]))
        --fim;
    QString c = guardado.mid(ini, fim - ini);
    // Trimmed before the drive test, so " C:\x" still loses its drive and becomes "/x".
    c.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (temUnidade(c))
        c.remove(0, 2);
    return c;
}

std::optional<QString> encontrarFicheiro(const QString &pasta, const QString &nome)
{
    QString n = nome;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList comps = componentes(n);
    // An empty name or folder finds nothing, rather than the folder itself.
    if (comps.isEmpty() || pasta.isEmpty())
        return std::nullopt;
    return descer(pastaLimpa(pasta), comps, 0, Tipo::Ficheiro);
}

QString naPasta(const QString &pasta, const QString &nome)
{
    QString n = nome;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList comps = componentes(n);
    if (!comps.isEmpty() && !pasta.isEmpty())
        if (auto r = descer(pastaLimpa(pasta), comps, 0, Tipo::Qualquer))
            return *r;
    // Nothing found: the name is joined to the folder as given, with slashes, so a new file takes
    // that spelling.
    return juntar(pasta, n);
}

std::optional<QString> resolverCaminho(const QString &guardado, const QString &pastaDados)
{
    const QString c = normalizar(guardado);
    const QStringList comps = componentes(c);
    if (comps.isEmpty())
        return std::nullopt;
    const QString pasta = pastaLimpa(pastaDados);

    // Relative paths are looked for only inside the program folder.
    if (!c.startsWith(QLatin1Char('/')))
        return descer(pasta, comps, 0, Tipo::Qualquer);

    // Inside the program folder, however its letters are written.
    const QStringList compsPasta = componentes(pasta);
    // Needs strictly more components than the folder, so the folder itself never matches. With
    // pasta /home/a/Agencia, "/HOME/A/agencia/Textos/x" walks Textos/x from the folder.
    if (comps.size() > compsPasta.size()) {
        bool dentro = true;
        for (qsizetype i = 0; i < compsPasta.size() && dentro; ++i)
            dentro = comps[i].compare(compsPasta[i], Qt::CaseInsensitive) == 0;
        if (dentro)
            if (auto r = descer(pasta, comps.mid(compsPasta.size()), 0, Tipo::Qualquer))
                return r;
    }
    // Next, the path as it stands, walked from the root.
    if (auto r = descer(QStringLiteral("/"), comps, 0, Tipo::Qualquer))
        return r;
    // Written on another machine, where the program folder had another name or place.
    for (qsizetype i = 0; i < comps.size(); ++i)
        if (auto r = descer(pasta, comps.mid(i), 0, Tipo::Qualquer))
            return r;
    return std::nullopt;
}

QString caminhoParaGuardar(const QString &caminho, const QString &pastaDados)
{
    if (caminho.trimmed().isEmpty())
        return {};
    // A relative path is kept as given, only cleaned, without checking that it lies in the folder.
    if (QDir::isRelativePath(caminho))
        return QDir::cleanPath(caminho);
    const QString abs = QDir::cleanPath(caminho);
    auto relativo = [](const QString &pasta, const QString &ficheiro) -> std::optional<QString> {
        const QString r = QDir(pasta).relativeFilePath(ficheiro);
        // A result that climbs out of the folder, stays absolute or is empty is refused, so the
        // caller falls back to the absolute form.
        if (r.isEmpty() || r == QLatin1String("..") || r.startsWith(QLatin1String("../"))
            || QDir::isAbsolutePath(r))
            return std::nullopt;
        return r;
    };
    if (auto r = relativo(pastaLimpa(pastaDados), abs))
        return *r;
    // The same folder reached through a link.
    const QString pastaReal = QFileInfo(pastaDados).canonicalFilePath();
    const QString ficheiroReal = QFileInfo(abs).canonicalFilePath();
    if (!pastaReal.isEmpty() && !ficheiroReal.isEmpty())
        if (auto r = relativo(pastaReal, ficheiroReal))
            return *r;
    // Outside the folder: stored absolute and cleaned.
    return abs;
}

QString semUnidade(const QString &caminho)
{
    // Unlike normalizar, it neither trims nor changes separators.
    return temUnidade(caminho) ? caminho.mid(2) : caminho;
}

} // namespace Caminhos
