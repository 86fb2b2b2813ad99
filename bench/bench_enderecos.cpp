// Times the parish import on the generated agency: 5,000 parishes from an ender_jf.txt in its
// fixed columns and Windows-1252, into an address book that already holds 5,000 entries, with the
// close-refresh-reopen cycle that follows it. Prints one line per figure: name value unit target.

#include "clients/importacoes.h"
#include "core/basesdados.h"
#include "core/programa.h"
#include "platform/appexit.h"
#include "platform/cp1252.h"
#include "platform/scripteddialogs.h"

#include "dadosbench.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace DadosBench;

namespace {

void escreverFreguesias(const QString &caminho, int quantas)
{
    QRandomGenerator r(11);
    QByteArray dados;
    for (int i = 0; i < quantas; ++i) {
        const QString codigo = QStringLiteral("%1%2%3")
                                   .arg(1 + i / 2000, 2, 10, QLatin1Char('0'))
                                   .arg(1 + (i / 40) % 50, 2, 10, QLatin1Char('0'))
                                   .arg(1 + i % 40, 2, 10, QLatin1Char('0'));
        const QString nome = QStringLiteral("São %1 de Vale %2").arg(QString::fromUtf8(Nomes[r.bounded(int(std::size(Nomes)))])).arg(i);
        const QString linha = codigo + nome.leftJustified(30, QLatin1Char(' '), true) + QString(30, QLatin1Char(' '))
                              + nome.leftJustified(30, QLatin1Char(' '), true)
                              + QStringLiteral("%1%2").arg(4000 + r.bounded(999)).arg(100 + r.bounded(899)) + nome;
        dados += Cp1252::codifica(linha) + "\r\n";
    }
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.write(dados);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Ambiente ambiente;
    const QString ficheiro = ambiente.pasta() + QStringLiteral("/ender_jf.txt");
    escreverFreguesias(ficheiro, 5000);
    Programa &p = programa();

    auto importar = [&] {
        QElapsedTimer t;
        t.start();
        const Importacoes::Resultado r = Importacoes::importar(*p.bd.BDEndereços, Importacao::Freguesias, ficheiro);
        if (!r.ok() || r.entradas != 5000) {
            std::fprintf(stderr, "importação falhou: %s\n", qPrintable(r.erro));
            std::exit(1);
        }
        CicloBasesDados();
        return double(t.nsecsElapsed()) / 1e6;
    };
    linha("importa_freguesias", importar(), "ms", "<= 2000 ms");
    linha("importa_freguesias_de_novo", importar(), "ms", "<= 2000 ms"); // every line now an update
    return falhou();
}
