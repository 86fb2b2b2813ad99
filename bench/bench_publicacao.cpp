// Times the notice pages on generated data of an agency with a long history (BENCH_N
// processes): the selection of both publishing windows (their default week, listed in the grid),
// whether it finds its rows through an index, the first rows of a period that lists every process
// with the memory that list leaves held, and the obituary page of 500 processes with their photos
// (nine in ten JPEG as the process window saves them, one in ten a bitmap to convert) and a
// prayer text each. The generated folder is left as it was found: the page is made in a folder
// of its own, the prayer texts are set in a transaction undone at the end, and the mass-date
// indexes an older folder lacks are made for the run and dropped after it. Prints one line per
// figure: name value unit target.

#include "publishing/geracaopagina.h"
#include "publishing/publicacao.h"
#include "publishing/publinet.h"
#include "platform/relogio.h"

#include "dadosbench.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>

using namespace DadosBench;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Ambiente ambiente;
    Database &bd = *programa().bd.BDFunerária;
    // The masses' dates are filled by the generator, a few days after each death.
    QStringList indicesFeitos;
    for (const char *coluna : {"Missa7data", "MissaMdata"}) {
        const QString nome = QStringLiteral("Defuntos_%1").arg(QString::fromUtf8(coluna));
        if (bd.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = ?"), {nome}).toInt() == 0) {
            bd.exec(QStringLiteral("CREATE INDEX %1 ON Defuntos (%2)").arg(nome, QString::fromUtf8(coluna)));
            indicesFeitos << nome;
        }
    }
    QTemporaryDir trabalho;
    const QString pasta = trabalho.path();
    const QDir dados(QStringLiteral(FUNERARIAS_SOURCE_DIR "/data/publicacoes"));
    for (const QString &f : dados.entryList(QDir::Files))
        QFile::copy(dados.filePath(f), pasta + QLatin1Char('/') + f);
    dadosConfig().NecrologiaNome = QStringLiteral("Necrologia.html");
    dadosConfig().MissasNome = QStringLiteral("Missas.html");
    RelogioFixo clock(QDateTime(QDate(2020, 3, 20), QTime(12, 0)));
    setRelogio(&clock);

    for (TipoPublicacao t : {TipoPublicacao::Necrologia, TipoPublicacao::Missas}) {
        const bool necrologia = t == TipoPublicacao::Necrologia;
        PubliNet janela(t);
        janela.show();
        QApplication::processEvents();
        auto *grelha = janela.findChild<QTableView *>(QStringLiteral("Listagem"));
        auto *n = janela.findChild<QLabel *>(QStringLiteral("Nclientes"));
        auto visualizar = [&] {
            janela.Visualizar();
            grelha->viewport()->repaint(); // the first rows painted
        };
        const long memoriaVazia = memoriaGuardadaKb();
        const ConsultaPublicacao c = consultaPublicacao(t, janela.filtros());
        const QString plano = planoConsulta(bd, c.sql, c.valores);
        std::fprintf(stderr, "(plano: %s)\n", qPrintable(plano));
        linha(necrologia ? "publicacao_plano_necrologia" : "publicacao_plano_missas", planoPorIndice(plano) ? 1 : 0, "",
              ">= 1");
        linha(necrologia ? "publicacao_selecao_necrologia" : "publicacao_selecao_missas", medir(10, visualizar), "ms",
              "<= 200 ms");
        std::fprintf(stderr, "(%s processos listados)\n", qPrintable(n->text()));

        // Every process of the archive.
        auto *dataX = janela.findChild<QDateTimeEdit *>(QStringLiteral("DataX"));
        auto *dataY = janela.findChild<QDateTimeEdit *>(QStringLiteral("DataY"));
        if (!dataX || !dataY)
            std::abort();
        dataX->setDate(QDate(1990, 1, 1));
        dataY->setDate(QDate(2030, 1, 1));
        const double primeiras = medir(3, visualizar);
        const long memoriaTodos = memoriaGuardadaKb();
        const int listados = n->text().toInt();
        linha(necrologia ? "publicacao_todos_necrologia" : "publicacao_todos_missas", primeiras, "ms", "<= 100 ms");
        const double limiteMemoria = limiteMemoriaLista(listados);
        linha(necrologia ? "publicacao_memoria_necrologia" : "publicacao_memoria_missas",
              double(memoriaTodos - memoriaVazia) / 1024, "MB",
              qPrintable(QStringLiteral("<= %1 MB").arg(limiteMemoria, 0, 'f', 1)));
        std::fprintf(stderr, "(%d processos listados; memória antes %.1f MB, depois %.1f MB)\n", listados,
                     double(memoriaVazia) / 1024, double(memoriaTodos) / 1024);
    }

    // 500 processes with photos 300 x 400 and a prayer text each.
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
    {
        Transaction desfeita(bd); // never committed
        Statement texto = bd.prepare(QStringLiteral("UPDATE Defuntos SET nectexto = 'textos/oracao.txt' WHERE Código = ?"),
                                     Contexto::Escrever);
        for (const QString &codigo : codigos)
            texto.reset(), texto.bind(1, codigo), texto.execute();
        const double ms = medir(3, [&] {
            GeracaoPagina g(TipoPublicacao::Necrologia, pasta, bd, QStringLiteral("Necrologia.html"));
            r = g.gerar(codigos);
        });
        linha("publicacao_pagina_500", ms / 1000.0, "s", "<= 2 s");
        std::fprintf(stderr, "(%d avisos; %s)\n", r.blocos, qPrintable(r.registo.value(r.registo.size() - 1)));
    }
    for (const QString &nome : indicesFeitos)
        bd.exec(QStringLiteral("DROP INDEX %1").arg(nome));

    setRelogio(nullptr);
    if (!ambiente.dialogos.mensagens().empty())
        std::fprintf(stderr, "mensagens inesperadas: %s\n", qPrintable(ambiente.dialogos.mensagens().front().texto));
    return r.ok && r.blocos == 500 ? falhou() : 1;
}
