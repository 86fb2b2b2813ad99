#include "core/arranque.h"

#include "core/basesdados.h"
#include "core/dadosconfig.h"
#include "core/programa.h"
#include "platform/appexit.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>

void LerDadosAgencia()
{
    Programa &p = programa();
    QString nome, sub;
    QFile f(p.ficheiro(FicheiroBD::Agencia));
    if (f.open(QIODevice::ReadOnly)) {
        const QStringList linhas = Cp1252::descodifica(f.readAll()).split(QLatin1Char('\n'));
        nome = linhas.value(0).trimmed();
        sub = linhas.value(1).trimmed();
    }
    p.NomeFunerária = PreencheTexto(nome, 40);
    p.Subdomínio = PreencheTexto(sub, 20);
}

int Main(QApplication &app)
{
    Programa &p = programa();
    p.PastaDados = QDir::cleanPath(QCoreApplication::applicationDirPath());
    AppExit::aoTerminar(QStringLiteral("bases de dados"), [] { AbreBasesDados(0); });
    try {
        AbreBasesDados(1);
        p.FormatoMoeda = QStringLiteral("#,###,###,##0.00");
        LerDadosAgencia();
    } catch (const DbError &e) {
        dialogs().mensagem(QStringLiteral("Problemas na abertura ou fecho das bases de dados. Código:%1").arg(e.numero()),
                           QStringLiteral("Quindal 64 - Main"));
        appExit().terminar(1);
        return 1;
    }
    // The login and the main window open here.
    dialogs().mensagem(QStringLiteral("As bases de dados de '%1' foram abertas.\n"
                                      "A janela de acesso ainda não está disponível nesta versão.")
                           .arg(QDir::toNativeSeparators(p.PastaDados)),
                       QString(), Icone::Informacao);
    AbreBasesDados(0);
    return 0;
}
