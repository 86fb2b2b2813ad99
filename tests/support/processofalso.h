#pragma once
// A process window for tests of the windows that talk to it: it answers with the code and the
// stored processes it is given and records what it was asked and sent.

#include "core/interfacesjanelas.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>

struct ProcessoFalso : JanelaProcesso {
    QString codigoEcra;            // what `codigo()` answers
    QStringList processos;         // the codes `mostrarProcesso` finds
    QStringList pedidos;           // "mostrar <code>" and "frente", in order
    QList<QVariantMap> recebidos;  // the address-book entries sent to it
    QVariantMap valores;           // what its controls hold, by name (QString, QDate, QTime, bool)
    TotaisConta totais;

    QString codigo() const override { return codigoEcra; }
    QString valor(const QString &c) const override { return valores.value(c).toString(); }
    QVariant valorControlo(const QString &c) const override { return valores.value(c); }
    TotaisConta totaisConta() const override { return totais; }
    int separadorActual() const override { return 0; }
    void receberEndereco(const QVariantMap &e) override { recebidos << e; }
    bool mostrarProcesso(const QString &c) override
    {
        pedidos << QStringLiteral("mostrar ") + c;
        return processos.contains(c);
    }
    void trazerParaFrente() override { pedidos << QStringLiteral("frente"); }
    bool definirFoto(const QString &caminho, QString * = nullptr) override
    {
        pedidos << QStringLiteral("foto ") + caminho;
        return true;
    }
};
