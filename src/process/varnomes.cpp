/*
 * Reads and writes the list of Total variable names, kept one per line in a CP1252 text file.
 * lerTexto splits text into exactly Total names and honours quotes. linha quotes a name only when
 * it needs it, so what gravar writes reads back the same through lerTexto. ler and gravar add the
 * file and encoding steps.
 */
#include "process/varnomes.h"

#include "platform/cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace Varnomes {

QStringList lerTexto(const QString &texto)
{
    QStringList nomes;
    const qsizetype n = texto.size();
    qsizetype i = 0;
    auto fimDeLinha = [&](qsizetype k) { return texto[k] == u'\r' || texto[k] == u'\n'; };
    // A name ends at a comma or a line end, so "a,b\r\nc" yields three names; reading stops once
    // Total are taken.
    while (nomes.size() < Total && i < n) {
        while (i < n && texto[i] == u' ')
            ++i;
        QString nome;
        if (i < n && texto[i] == u'"') {
            ++i;
            while (i < n) {
                if (texto[i] == u'"') {
                    // A doubled quote inside quotes is one quote: "a""b" gives a"b.
                    if (i + 1 < n && texto[i + 1] == u'"') {
                        nome += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                nome += texto[i++];
            }
            // Whatever follows the closing quote up to the delimiter is not part of the name.
            while (i < n && texto[i] != u',' && !fimDeLinha(i))
                ++i;
        } else {
            const qsizetype inicio = i;
            while (i < n && texto[i] != u',' && !fimDeLinha(i))
                ++i;
            nome = texto.mid(inicio, i - inicio);
            // Unquoted names lose trailing blanks; leading ones were skipped above.
            while (nome.endsWith(u' '))
                nome.chop(1);
        }
        nomes << nome;
        if (i < n && texto[i] == u',') {
            ++i;
        } else {
            if (i < n && texto[i] == u'\r')
                ++i;
            if (i < n && texto[i] == u'\n')
                ++i;
        }
    }
    // Short or empty input is padded with empty names, so the result always has Total entries.
    while (nomes.size() < Total)
        nomes << QString();
    return nomes;
}

QString linha(const QString &nome)
{
    const bool simples = !nome.contains(u',') && !nome.contains(u'"') && !nome.startsWith(u' ')
                         && !nome.endsWith(u' ') && !nome.contains(u'\r') && !nome.contains(u'\n');
    if (simples)
        return nome;
    QString n = nome;
    // Line breaks become blanks so the name stays on its one line; say "hi" is written as "say
    // ""hi""".
    n.replace(u'\r', u' ').replace(u'\n', u' ');
    return QLatin1Char('"') + n.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QStringList ler(const QString &caminho)
{
    QFile f(caminho);
    // An absent or unreadable file reads as Total empty names.
    if (!f.open(QIODevice::ReadOnly))
        return lerTexto(QString());
    return lerTexto(Cp1252::descodifica(f.readAll()));
}

bool gravar(const QString &caminho, const QStringList &nomes, QString *erro)
{
    // Every name is checked against the encoding before anything is written, so a refused name
    // leaves the file as it was.
    for (int i = 0; i < Total; ++i) {
        const QString recusa = Cp1252::recusa(QStringLiteral("Variável %1").arg(i + 1), nomes.value(i),
                                              QFileInfo(caminho).fileName());
        if (!recusa.isEmpty()) {
            if (erro)
                *erro = recusa;
            return false;
        }
    }
    QString texto;
    for (int i = 0; i < Total; ++i)
        texto += linha(nomes.value(i)) + QStringLiteral("\r\n");
    // QSaveFile replaces the file only when commit succeeds; a failed write keeps the old content.
    QSaveFile f(caminho);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(Cp1252::codifica(texto));
        if (f.commit())
            return true;
    }
    if (erro)
        *erro = QStringLiteral("Não foi possível gravar os nomes das variáveis em '%1': %2")
                    .arg(QDir::toNativeSeparators(caminho), f.errorString());
    return false;
}

} // namespace Varnomes
