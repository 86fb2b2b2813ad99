// Times the deceased search dialog on generated data of an agency with a long history, the
// process window open behind it: a name search to its first rows shown, a pick that positions the
// shared cursor, and the broadest search ("*a*") with the memory the program then holds. Prints one line per figure: name value unit target.

#include "core/basesdados.h"
#include "core/programa.h"
#include "core/grelhaprocura.h"
#include "listings/procdefuntos.h"
#include "platform/recordset.h"
#include "process/manutfune.h"
#include "platform/appexit.h"
#include "platform/scripteddialogs.h"

#include "dadosbench.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>

using namespace DadosBench;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Ambiente ambiente;
    Programa &p = programa();

    // The program as the operator has it: the process window open behind the dialog.
    ManutFUNE::setLinhaComando(QString());
    ManutFUNE janela;
    janela.show();

    ProcDefuntos dlg;
    dlg.show();
    dlg.findChild<QLineEdit *>(QStringLiteral("Nome"))->setText(QStringLiteral("*silva*"));
    auto *grelha = dlg.findChild<GrelhaProcura *>(QStringLiteral("Listagem"));
    // From the click to the first rows shown.
    const double nome = medir(10, [&] {
        dlg.Procurar();
        QCoreApplication::processEvents();
        if (grelha->texto(0, 0).trimmed().isEmpty())
            std::abort();
    });
    linha("procdefuntos_nome", nome, "ms", "<= 100 ms");
    std::fprintf(stderr, "(%s processos com \"silva\")\n",
                 qPrintable(dlg.findChild<QLabel *>(QStringLiteral("Registos"))->text()));

    // A pick from the end of the rows shown, the cursor first left on a query without it.
    const int ultima = grelha->rowCount() - 1;
    const double escolha = medir(20, [&] {
        p.bd.RsDefuntos = Recordset::open(*p.bd.BDFunerária, QStringLiteral("SELECT * FROM Defuntos WHERE Código = ?"),
                                          Recordset::Tipo::Snapshot, {QStringLiteral("0")});
        p.RegistoEscolhido = 0;
        grelha->setCurrentCell(ultima, 0);
        dlg.Escolher();
        if (p.RegistoEscolhido != 1)
            std::abort();
    });
    linha("procdefuntos_escolha", escolha, "ms", "<= 20 ms");

    // The broadest search: every process with an "a", scrolled down a while, its count run to
    // the end; the memory then held by the program with the process window open.
    ProcDefuntos largo;
    largo.show();
    largo.findChild<QLineEdit *>(QStringLiteral("Nome"))->setText(QStringLiteral("*a*"));
    auto *grelhaLarga = largo.findChild<GrelhaProcura *>(QStringLiteral("Listagem"));
    const double primeirasA = medir(1, [&] {
        largo.Procurar();
        QCoreApplication::processEvents();
    });
    // Scrolled down ten times to the last row read: the grid reads a window more each time.
    for (int i = 0; i < 10; ++i) {
        grelhaLarga->scrollToBottom();
        QCoreApplication::processEvents();
    }
    auto *registos = largo.findChild<QLabel *>(QStringLiteral("Registos"));
    QString antes;
    do {
        antes = registos->text();
        for (int i = 0; i < 50; ++i)
            QCoreApplication::processEvents();
    } while (registos->text() != antes);
    linha("procdefuntos_a_primeiras", primeirasA, "ms", "<= 100 ms");
    linha("memoria_apos_procura_a", double(memoriaResidenteKb()) / 1024.0, "MB", "<= 150 MB");
    std::fprintf(stderr, "(%s processos com \"a\", %d linhas lidas)\n", qPrintable(registos->text()),
                 grelhaLarga->modelo()->linhasLidas());

    if (!ambiente.dialogos.mensagens().empty())
        std::fprintf(stderr, "mensagens inesperadas: %s\n", qPrintable(ambiente.dialogos.mensagens().front().texto));
    return falhou();
}
