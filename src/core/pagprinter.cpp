/*
 * Reads and writes the one-line file that names the printer. ler takes the file's first line in
 * Windows-1252; gravar checks the name with recusa and then replaces the whole file in one step.
 */
#include "core/pagprinter.h"
#include "platform/caminhos.h"

#include "platform/cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QString PagPrinter::caminhoFicheiro(const QString &pastaDados)
{
    return Caminhos::naPasta(pastaDados, QStringLiteral("PagPrinter.txt"));
}

std::optional<QString> PagPrinter::ler(const QString &pastaDados)
{
    QFile f(caminhoFicheiro(pastaDados));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray linha = f.readLine();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    // readLine keeps the line break. Cutting at CR removes a CR LF ending, and a bare LF goes with
    // trimmed().
    const qsizetype fim = linha.indexOf('\r');
    if (fim >= 0)
        linha.truncate(fim);
    const QString texto = Cp1252::descodifica(linha).trimmed();
    // A quoted name runs to the next quote, so "\"HP, Sala\",1" gives "HP, Sala"; with no closing
    // quote it is everything after the first. Unquoted, "Canon,1" gives "Canon".
    if (texto.startsWith(u'"')) {
        const qsizetype aspas = texto.indexOf(u'"', 1);
        return aspas < 0 ? texto.mid(1) : texto.mid(1, aspas - 1);
    }
    return texto.section(u',', 0, 0).trimmed();
}

QString PagPrinter::recusa(const QString &pastaDados, const QString &impressora)
{
    return Cp1252::recusa(QStringLiteral("Impressora"), impressora, QFileInfo(caminhoFicheiro(pastaDados)).fileName());
}

bool PagPrinter::gravar(const QString &pastaDados, const QString &impressora, QString *erro)
{
    if (const QString recusa = PagPrinter::recusa(pastaDados, impressora); !recusa.isEmpty()) {
        if (erro)
            *erro = recusa;
        return false;
    }
    const bool entreAspas = impressora.contains(u',') && !impressora.contains(u'"');
    const QString linha = entreAspas ? u'"' + impressora + u'"' : impressora;
    // QSaveFile writes beside the old file and replaces it only at commit(), so a failed or short
    // write leaves the old file whole.
    QSaveFile f(caminhoFicheiro(pastaDados));
    if (f.open(QIODevice::WriteOnly)) {
        const QByteArray bytes = Cp1252::codifica(linha) + "\r\n";
        if (f.write(bytes) == bytes.size() && f.commit())
            return true;
    }
    if (erro)
        *erro = QStringLiteral("Não foi possível gravar o ficheiro \"%1\".\n%2")
                    .arg(QDir::toNativeSeparators(caminhoFicheiro(pastaDados)), f.errorString());
    return false;
}
