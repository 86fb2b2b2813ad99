#pragma once
// A fresh program folder with the four databases (optionally the demo data), the program-wide
// state pointed at it, scripted dialogs and a recorded program end.

#include "core/basesdados.h"
#include "core/criadorbasesdados.h"
#include "core/programa.h"
#include "platform/appexit.h"
#include "platform/database.h"
#include "platform/scripteddialogs.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

struct PastaPrograma {
    QTemporaryDir dir;
    ScriptedDialogs dialogos;
    RecordingAppExit saida{true};

    explicit PastaPrograma(bool demo = false)
    {
        Database::setDefaultBusyTimeout(100);
        Database::setEsperaAbertura(300);
        CriadorBasesDados criador(dir.path(), QStringLiteral(FUNERARIAS_SOURCE_DIR "/data"), demo);
        if (!criador.criar())
            ADD_FAILURE() << criador.erro().toStdString();
        setDialogs(&dialogos);
        setAppExit(&saida);
        programa() = Programa();
        programa().PastaDados = dir.path();
    }
    ~PastaPrograma()
    {
        AbreBasesDados(0);
        setDialogs(nullptr);
        setAppExit(nullptr);
    }
    QString ficheiro(const QString &nome) const { return dir.filePath(nome); }
};
