#pragma once
// A program folder with its databases open, the shipped notice templates and pictures, the page
// names in the settings record, and processes written by hand as the process window stores them.

#include "support/escreveprocesso.h"
#include "support/pastaprograma.h"

#include "core/basesdados.h"
#include "core/programa.h"
#include "platform/database.h"

#include <QDir>
#include <QFile>
#include <QVariantMap>

struct PastaPublicacao {
    PastaPrograma pasta;

    PastaPublicacao()
    {
        AbreBasesDados(1);
        const QDir dados(QStringLiteral(FUNERARIAS_SOURCE_DIR "/data/publicacoes"));
        for (const QString &f : dados.entryList(QDir::Files))
            QFile::copy(dados.filePath(f), pasta.ficheiro(f));
        nomesPaginas();
    }
    // The settings record is read again at every reopen.
    void nomesPaginas()
    {
        dadosConfig().NecrologiaNome = QStringLiteral("Necrologia.html");
        dadosConfig().MissasNome = QStringLiteral("Missas.html    ");
    }

    Database &bd() { return *programa().bd.BDFunerária; }
    QString ficheiro(const QString &nome) const { return pasta.ficheiro(nome); }

    // A process: the fields given, the rest Null.
    void processo(const QVariantMap &campos) { EscreveProcesso(bd(), campos); }
    void escrever(const QString &nome, const QByteArray &dados)
    {
        QDir().mkpath(QFileInfo(ficheiro(nome)).path());
        QFile f(ficheiro(nome));
        f.open(QIODevice::WriteOnly);
        f.write(dados);
    }
    QByteArray ler(const QString &nome) const
    {
        QFile f(ficheiro(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
