// Times the deceased search dialog on generated data of an agency with a long history: a name
// search over 100,000 processes with its grid filled, and a pick that positions the shared
// cursor. Prints one line per figure: name value unit target.

#include "core/basesdados.h"
#include "core/programa.h"
#include "listings/procdefuntos.h"
#include "platform/appexit.h"
#include "platform/scripteddialogs.h"

#include "dadosbench.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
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

    ProcDefuntos dlg;
    dlg.show();
    dlg.findChild<QLineEdit *>(QStringLiteral("Nome"))->setText(QStringLiteral("*silva*"));
    const double nome = medir(10, [&] { dlg.Procurar(); });
    linha("procdefuntos_nome", nome, "ms", "<= 200 ms");
    std::fprintf(stderr, "(%s processos listados)\n",
                 qPrintable(dlg.findChild<QLabel *>(QStringLiteral("Registos"))->text()));

    // A pick from the end of the list, the cursor first left on a query without it.
    auto *grelha = dlg.findChild<QTableWidget *>(QStringLiteral("Listagem"));
    const int ultima = grelha->rowCount() - 7;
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

    if (!ambiente.dialogos.mensagens().empty())
        std::fprintf(stderr, "mensagens inesperadas: %s\n", qPrintable(ambiente.dialogos.mensagens().front().texto));
    return falhou();
}
