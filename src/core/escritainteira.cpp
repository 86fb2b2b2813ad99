#include "core/escritainteira.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <system_error>

QString EscreverInteiro(const QString &caminho, const std::function<QString(const QString &)> &escrever)
{
    const QString parcial = caminho + QStringLiteral(".parcial");
    QFile::remove(parcial);
    QString erro = escrever(parcial);
    if (erro.isEmpty()) {
        // One rename replaces the old file at once: there is no moment without a whole file.
        std::error_code e;
        std::filesystem::rename(QFile::encodeName(parcial).toStdString(), QFile::encodeName(caminho).toStdString(), e);
        if (e)
            erro = QStringLiteral("Não foi possível escrever o ficheiro \"%1\".").arg(QDir::toNativeSeparators(caminho));
    }
    if (!erro.isEmpty())
        QFile::remove(parcial);
    return erro;
}
