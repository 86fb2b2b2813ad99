/*
 * Starts the program. IniciarPrograma sets the data folder, opens the databases, reads the agency
 * name and runs the login window. Only after a login does it build and show the main window. Main
 * then runs the event loop and closes the databases when the loop ends. A DbError from opening the
 * databases or reading the agency data is shown with its number and ends the program with code 1.
 */
#include "core/arranque.h"

#include "core/acesso.h"
#include "core/base.h"
#include "core/basesdados.h"
#include "core/controlos.h"
#include "core/dadosconfig.h"
#include "core/programa.h"
#include "platform/appexit.h"
#include "platform/cp1252.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>

void LerDadosAgencia()
{
    Programa &p = programa();
    QString nome, sub;
    QFile f(p.ficheiro(FicheiroBD::Agencia));
    if (f.open(QIODevice::ReadOnly)) {
        // The agency file is read as CP1252 text, with the name on the first line and the
        // subdomain on the second. trimmed also drops a trailing carriage return. A missing file
        // leaves both empty.
        const QStringList linhas = Cp1252::descodifica(f.readAll()).split(QLatin1Char('\n'));
        nome = linhas.value(0).trimmed();
        sub = linhas.value(1).trimmed();
    }
    p.NomeFunerária = PreencheTexto(nome, 40);
    p.Subdomínio = PreencheTexto(sub, 20);
}

std::unique_ptr<Base> IniciarPrograma(const QString &pastaDados)
{
    Programa &p = programa();
    p.PastaDados = QDir::cleanPath(pastaDados);
    AppExit::aoTerminar(QStringLiteral("bases de dados"), [] { AbreBasesDados(0); });
    try {
        AbreBasesDados(1);
        p.FormatoMoeda = QStringLiteral("#,###,###,##0.00");
        LerDadosAgencia();

        QString versao;
        {
            // The login window lives in its own block, so it is destroyed before the main window
            // is built, and only its version text is kept.
            Acesso acesso;
            acesso.exec();
            if (!acesso.entrou()) {
                // Nobody logged in: the program ends without its main window.
                AbreBasesDados(0);
                appExit().terminar(0);
                return nullptr;
            }
            versao = acesso.versao();
        }

        auto base = std::make_unique<Base>(versao);
        if (!base->carregar())
            return nullptr;
        // Without a window manager to maximise it, the frame still takes the whole screen.
        if (const QScreen *ecra = QGuiApplication::primaryScreen())
            base->setGeometry(ecra->availableGeometry());
        base->showMaximized();
        base->activateWindow();
        return base;
    } catch (const DbError &e) {
        dialogs().mensagem(QStringLiteral("Problemas na abertura ou fecho das bases de dados. Código:%1").arg(e.numero()),
                           QStringLiteral("Quindal 64 - Main"));
        appExit().terminar(1);
        return nullptr;
    }
}

int Main(QApplication &app)
{
    QApplication::setFont(FonteJanelas()); // the main window, dialogs and messages alike
    const std::unique_ptr<Base> base = IniciarPrograma(QCoreApplication::applicationDirPath());
    if (!base)
        return 0;
    const int codigo = app.exec();
    AbreBasesDados(0);
    return codigo;
}
