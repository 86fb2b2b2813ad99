// Times the opening of every window the menus open, inside the main window, on generated data of
// an agency with a long history (BENCH_N processes): what a window costs to make and show must
// not grow with the archive. Prints one line per figure: name value unit target.

#include "app/registojanelas.h"
#include "core/base.h"
#include "core/interfacesjanelas.h"
#include "core/janelas.h"
#include "publishing/frmbrowser.h"

#include "dadosbench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace DadosBench;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PreparaNavegador();
    QApplication app(argc, argv);
    Ambiente ambiente;
    registarJanelas();
    {
        Base base(QStringLiteral("1.0"));
        base.setGeometry(0, 0, 1366, 768);
        base.show();
        QApplication::processEvents();
        for (const QString &nome : Janelas::registadas()) {
            QElapsedTimer t;
            t.start();
            QWidget *janela = base.mostrarJanela(nome, Base::Estado::Normal);
            QApplication::processEvents();
            if (janela)
                janela->repaint();
            const double ms = double(t.nsecsElapsed()) / 1e6;
            QString figura = QStringLiteral("janela_") + nome;
            for (QChar &c : figura)
                if (c.unicode() > 127)
                    c = u'_';
            linha(figura.toUtf8().constData(), ms, "ms", janela ? "<= 500 ms" : "(não abriu)");
            if (janela)
                Janelas::fechar(janela);
            QApplication::processEvents();
        }
        Janelas::esquecerTodas();
        InterfacesJanelas::setProcesso(nullptr);
    }
    if (!ambiente.dialogos.falhas().isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(ambiente.dialogos.falhas().join(u'\n')));
    return falhou();
}
