// Times the notice pages on generated data of an agency with a long history: the selection of
// both publishing windows over 100,000 processes (their default week, listed in the grid), and
// the obituary page of 500 processes with their photos (nine in ten JPEG as the process window
// saves them, one in ten a bitmap to convert) and a prayer text each. Prints one line per figure:
// name value unit target.

#include "publishing/geracaopagina.h"
#include "publishing/publinet.h"
#include "platform/relogio.h"

#include "dadosbench.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTableView>
#include <cstdio>

using namespace DadosBench;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Ambiente ambiente;
    const QString pasta = ambiente.pasta();
    Database &bd = *programa().bd.BDFunerária;
    // The masses a week and a month after each death.
    bd.exec(QStringLiteral("UPDATE Defuntos SET Missa7data = datetime(Dóbito, '+7 days'), "
                           "MissaMdata = datetime(Dóbito, '+30 days'), nectexto = 'textos/oracao.txt'"));
    const QDir dados(QStringLiteral(FUNERARIAS_SOURCE_DIR "/data/publicacoes"));
    for (const QString &f : dados.entryList(QDir::Files))
        QFile::copy(dados.filePath(f), pasta + QLatin1Char('/') + f);
    dadosConfig().NecrologiaNome = QStringLiteral("Necrologia.html");
    dadosConfig().MissasNome = QStringLiteral("Missas.html");
    RelogioFixo clock(QDateTime(QDate(2020, 3, 20), QTime(12, 0)));
    setRelogio(&clock);

    for (TipoPublicacao t : {TipoPublicacao::Necrologia, TipoPublicacao::Missas}) {
        PubliNet janela(t);
        janela.show();
        auto *grelha = janela.findChild<QTableView *>(QStringLiteral("Listagem"));
        const double ms = medir(10, [&] {
            janela.Visualizar();
            grelha->viewport()->repaint();
        });
        linha(t == TipoPublicacao::Necrologia ? "publicacao_selecao_necrologia" : "publicacao_selecao_missas", ms, "ms",
              "<= 200 ms");
        std::fprintf(stderr, "(%s processos listados)\n",
                     qPrintable(janela.findChild<QLabel *>(QStringLiteral("Nclientes"))->text()));
    }

    // 500 processes with photos 300 x 400.
    QDir().mkpath(pasta + QStringLiteral("/fotosD"));
    QDir().mkpath(pasta + QStringLiteral("/textos"));
    QFile oracao(pasta + QStringLiteral("/textos/oracao.txt"));
    oracao.open(QIODevice::WriteOnly);
    oracao.write("Os seus familiares agradecem a todos quantos se dignaram acompanhar o seu ente querido\r\n"
                 "\xe0 \xfaltima morada ou que de qualquer forma manifestaram o seu pesar.");
    oracao.close();
    QImage foto(300, 400, QImage::Format_RGB32);
    QStringList codigos;
    for (int i = 0; i < 500; ++i) {
        const QString codigo = QString::number(1 + i * 197 % 100000);
        foto.fill(QColor(60 + i % 150, 90, 120));
        foto.save(pasta + QStringLiteral("/fotosD/D%1.bmp").arg(codigo), i % 10 == 0 ? "BMP" : "JPG");
        codigos << codigo;
    }
    GeracaoPagina::Resultado r;
    const double ms = medir(3, [&] {
        GeracaoPagina g(TipoPublicacao::Necrologia, pasta, bd, QStringLiteral("Necrologia.html"));
        r = g.gerar(codigos);
    });
    linha("publicacao_pagina_500", ms / 1000.0, "s", "<= 2 s");
    std::fprintf(stderr, "(%d avisos; %s)\n", r.blocos, qPrintable(r.registo.value(r.registo.size() - 1)));

    setRelogio(nullptr);
    if (!ambiente.dialogos.mensagens().empty())
        std::fprintf(stderr, "mensagens inesperadas: %s\n", qPrintable(ambiente.dialogos.mensagens().front().texto));
    return r.ok && r.blocos == 500 ? 0 : 1;
}
