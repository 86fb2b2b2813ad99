#pragma once
// A program folder with its databases open and a few processes written by hand as the process
// window stores them (ISO dates, texts with their trailing blank), for the record-card tests.

#include "support/escreveprocesso.h"
#include "support/pastaprograma.h"

#include "core/basesdados.h"
#include "core/programa.h"
#include "platform/database.h"

#include <QVariantMap>

struct PastaFichas {
    PastaPrograma pasta;

    PastaFichas() { AbreBasesDados(1); }

    Database &bd() { return *programa().bd.BDFunerária; }
    Database &comum() { return *programa().bd.BDComum; }

    // A process: the fields given, the rest Null.
    void processo(const QVariantMap &campos) { EscreveProcesso(bd(), campos); }
    void herdeiro(const QString &codigo, const QString &nome, bool menor = false, const QVariant &nascimento = {},
                  const QString &tutor = {})
    {
        bd().exec(QStringLiteral("INSERT INTO Herdeiros (Código, Nome, Parentesco, Menor, DNascimento, grauensino, "
                                 "ano_escola, Tutor) VALUES (?,?,?,?,?,?,?,?)"),
                  {codigo, nome, QStringLiteral("Filho "), menor ? 1 : 0, FormaBD::paraBD(nascimento),
                   QStringLiteral("Primário"), 1, tutor.isEmpty() ? QVariant() : QVariant(tutor)});
    }
    void cliente(const QString &codigo, const QString &nome, const QVariant &morada, const QVariant &localidade,
                 int cpostal = 0)
    {
        comum().exec(QStringLiteral("INSERT INTO Clientes (Código, Nome, Morada, Localidade, CPostal, NIF, Telefone, "
                                    "Telemóvel, TipoCliente) VALUES (?,?,?,?,?,?,?,?,?)"),
                     {codigo, nome, morada, localidade, cpostal, QStringLiteral("123456789"), QStringLiteral("258000000"),
                      QStringLiteral("912345678"), QStringLiteral("Particular")});
    }
};
