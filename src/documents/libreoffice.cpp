/*
 * Finds the LibreOffice program on the PATH and runs it headless to convert one file. It uses a
 * throwaway user profile and a bounded wait, then checks that the expected output file was
 * written. Every failure gives an empty path and, when erro is given, a Portuguese message for the
 * operator.
 */
#include "documents/libreoffice.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

QString LibreOffice::programa()
{
    // "soffice" is tried before "libreoffice"; the first one found on the PATH is used.
    for (const char *nome : {"soffice", "libreoffice"})
        if (const QString p = QStandardPaths::findExecutable(QString::fromLatin1(nome)); !p.isEmpty())
            return p;
    return {};
}

QString LibreOffice::mensagemEmFalta()
{
    return QStringLiteral("Os documentos do Word 97-2003 (.doc) são lidos e gravados através do LibreOffice, "
                          "que não está instalado neste computador.\n"
                          "Instale o LibreOffice Writer (pacote \"libreoffice-writer\") ou use o formato "
                          "Microsoft Word (.docx) ou RTF.");
}

QString LibreOffice::converter(const QString &entrada, const QString &extensao, const QString &pastaSaida,
                               QString *erro, int segundos)
{
    const auto falhar = [&](const QString &m) {
        if (erro)
            *erro = m;
        return QString();
    };
    const QString prog = programa();
    if (prog.isEmpty())
        return falhar(mensagemEmFalta());
    // A profile of its own, so that a LibreOffice the operator has open does not take the job.
    QTemporaryDir perfil;
    if (!perfil.isValid())
        return falhar(QStringLiteral("Não foi possível preparar a conversão pelo LibreOffice."));
    QProcess p;
    p.setProgram(prog);
    // UserInstallation takes a file URL, not a plain path, which is why the folder goes through
    // QUrl::fromLocalFile.
    p.setArguments({QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(perfil.path()).toString(),
                    QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                    extensao, QStringLiteral("--outdir"), pastaSaida, entrada});
    // Standard output and error are merged, so the readAll below gets everything the converter
    // printed for the failure message.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    if (!p.waitForStarted(10000))
        return falhar(QStringLiteral("Não foi possível iniciar o LibreOffice (%1).").arg(prog));
    if (!p.waitForFinished(segundos * 1000)) {
        // After a timeout the converter is killed, then given up to 5 seconds to exit before
        // QProcess is destroyed.
        p.kill();
        p.waitForFinished(5000);
        return falhar(QStringLiteral("O LibreOffice não terminou a conversão do documento a tempo."));
    }
    // The converter names its output after the input's complete base name. "/tmp/carta.v2.doc"
    // converted to "docx" is looked for as pastaSaida/carta.v2.docx.
    const QString saida = QDir(pastaSaida).filePath(QFileInfo(entrada).completeBaseName() + QLatin1Char('.') + extensao);
    // A zero exit code alone is not enough: the output file must also exist.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !QFileInfo::exists(saida))
        return falhar(QStringLiteral("O LibreOffice não conseguiu converter o documento.\n%1")
                          .arg(QString::fromLocal8Bit(p.readAll()).trimmed()));
    return saida;
}
