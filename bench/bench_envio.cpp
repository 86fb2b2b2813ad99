// Times the upload of a web folder of 200 files (about 5 MB: a page, photos and pictures) to an
// FTP server on the loopback (pyftpdlib, started here), and how long a server that stops reading
// in the middle of a file keeps the upload waiting with the program's own limits (connect 15 s,
// 15 s without a byte moving). Prints one line per figure: name value unit target.

#include "publishing/envioweb.h"

#include "dadosbench.h"
#include "../tests/support/servidoresteste.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>
#include <cstdio>

using namespace DadosBench;

namespace {
// Runs one upload of `pasta` to `servidor`; the milliseconds it took, and whether it was complete.
std::pair<double, bool> enviar(const QString &pasta, const QString &servidor)
{
    DefinicoesEnvio d;
    d.utilizador = QStringLiteral("agencia");
    d.palavra = QStringLiteral("segredo");
    d.servidor = servidor;
    EnvioWeb envio(TipoPublicacao::Necrologia);
    QEventLoop ciclo;
    bool completo = false;
    QObject::connect(&envio, &EnvioWeb::terminou, [&](bool c) {
        completo = c;
        ciclo.quit();
    });
    QElapsedTimer t;
    t.start();
    envio.iniciar(pasta, d, 200);
    ciclo.exec();
    return {double(t.nsecsElapsed()) / 1e6, completo};
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir web;
    QRandomGenerator r(21);
    qint64 total = 0;
    for (int i = 0; i < 200; ++i) {
        QByteArray dados(i == 0 ? 60000 : 5000 + int(r.bounded(40000)), Qt::Uninitialized);
        for (char &c : dados)
            c = char(r.bounded(256));
        QFile f(web.filePath(i == 0 ? QStringLiteral("Necrologia.html") : QStringLiteral("D%1.jpg").arg(i)));
        f.open(QIODevice::WriteOnly);
        f.write(dados);
        total += dados.size();
    }
    std::fprintf(stderr, "(%d ficheiros, %.1f MB)\n", 200, double(total) / 1e6);

    ServidorFtp servidor;
    std::vector<double> tempos;
    for (int i = 0; i < 3; ++i) {
        const auto [ms, completo] = enviar(web.path(), servidor.endereco());
        if (!completo)
            std::fprintf(stderr, "(envio incompleto)\n");
        tempos.push_back(ms);
    }
    linha("envio_ftp_200_ficheiros", mediana(tempos) / 1000.0, "s", "<= 2 s");

    QTemporaryDir grande;
    QFile f(grande.filePath(QStringLiteral("arquivo.zip")));
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray(12 << 20, 'z'));
    f.close();
    ServidorFtp parado(65536);
    const auto [ms, completo] = enviar(grande.path(), parado.endereco());
    if (completo)
        std::fprintf(stderr, "(o servidor parado recebeu tudo?)\n");
    linha("envio_ftp_servidor_parado", ms / 1000.0, "s", "given up within the 15 s limit (+ what the buffers took)");
    return 0;
}
