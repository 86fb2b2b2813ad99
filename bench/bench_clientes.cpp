// Times the client search dialog on the generated data: a search by name over 20,000 clients,
// from the "Procurar" click to the filled grid. Prints one line per figure: name value unit target.

#include "clients/proccliente.h"
#include "core/basesdados.h"
#include "core/programa.h"
#include "platform/appexit.h"
#include "platform/scripteddialogs.h"

#include "dadosbench.h"

#include <QApplication>
#include <QLineEdit>
#include "core/grelhaprocura.h"
#include <QTemporaryDir>
#include <cstdio>

using namespace DadosBench;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Ambiente ambiente;

    ProcCliente dialogo;
    dialogo.show();
    dialogo.findChild<QLineEdit *>(QStringLiteral("Nome"))->setText(QStringLiteral("Silva"));
    const double nome = medir(20, [&] { dialogo.Procurar(); });
    const int linhas = dialogo.findChild<GrelhaProcura *>(QStringLiteral("Listagem"))->rowCount();
    linha("proccliente_nome", nome, "ms", "<= 100 ms");
    std::fprintf(stderr, "(%d primeiras linhas de clientes com \"Silva\")\n", linhas);
    if (!ambiente.dialogos.mensagens().empty())
        std::fprintf(stderr, "mensagem inesperada: %s\n", qPrintable(ambiente.dialogos.mensagens().front().texto));
    return falhou();
}
