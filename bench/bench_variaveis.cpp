// Times the filling of placeholders from the process window on generated data: a five-page
// template that uses every placeholder with the four pictures, and a template holding one
// placeholder two hundred times. Prints one line per figure: name value unit target.

#include "core/dadosconfig.h"
#include "documents/preenchimento.h"
#include "process/manutfune.h"

#include "dadosbench.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QTextDocument>
#include <cstdio>
#include <memory>

using namespace DadosBench;

namespace {

// Paints a dark grey image with a white rectangle half its width and height in the centre, then
// saves it in the given format; for 480 x 640 the rectangle starts at 120, 160 and is 240 x 320.
void desenho(const QString &ficheiro, QSize s, const char *formato)
{
    QImage img(s, QImage::Format_RGB32);
    img.fill(Qt::darkGray);
    QPainter p(&img);
    p.fillRect(s.width() / 4, s.height() / 4, s.width() / 2, s.height() / 2, Qt::white);
    p.end();
    if (!img.save(ficheiro, formato))
        std::abort();
}

// Copies of one template, made before the clock starts.
std::vector<std::unique_ptr<QTextDocument>> copias(const QString &html, int quantas)
{
    std::vector<std::unique_ptr<QTextDocument>> r;
    for (int i = 0; i < quantas; ++i) {
        r.push_back(std::make_unique<QTextDocument>());
        r.back()->setPageSize(QSizeF(794, 1123)); // A4 at 96 dots per inch
        r.back()->setHtml(html);
    }
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Ambiente ambiente;
    const QString pasta = ambiente.pasta();
    QDir(pasta).mkpath(QStringLiteral("fotosD"));
    QDir(pasta).mkpath(QStringLiteral("simbolos"));
    // The process photo is written as JPEG data under a .bmp name; the other three pictures are
    // true bitmaps.
    desenho(pasta + QStringLiteral("/fotosD/D50000.bmp"), {480, 640}, "JPG");
    desenho(pasta + QStringLiteral("/logotip2.bmp"), {600, 200}, "BMP");
    desenho(pasta + QStringLiteral("/logotipo.bmp"), {1200, 300}, "BMP");
    desenho(pasta + QStringLiteral("/simbolos/cruz.bmp"), {150, 240}, "BMP");
    dadosConfig().CaminhoSímbolo = QStringLiteral("\\simbolos\\cruz.bmp");

    ManutFUNE::setLinhaComando(QString());
    ManutFUNE janela;
    janela.show();
    // Filling reads process 50000 from the window, so the run stops if that process cannot be
    // shown.
    if (!janela.mostrarProcesso(QStringLiteral("50000")))
        std::abort();
    // A client of the generated 20,000.
    janela.findChild<QLineEdit *>(QStringLiteral("CódigoCli"))
        ->setText(programa().bd.BDComum->scalar(QStringLiteral("SELECT Código FROM Clientes LIMIT 1 OFFSET 12345")).toString());

    // Five pages: running text with every placeholder spread through it.
    QString html;
    const QList<Variavel> &todas = Variaveis::todas();
    // Only the first todas.size() paragraphs carry a placeholder, each exactly once; the rest are
    // filler that makes the template run to several pages.
    for (int i = 0; i < 200; ++i) {
        html += QStringLiteral("<p>Texto corrido do modelo, linha %1, com o valor ").arg(i);
        if (i < todas.size())
            html += todas[i].texto();
        html += QStringLiteral(" no meio de uma frase que continua depois dele.</p>");
    }
    const int vezes = 15;
    // A throwaway copy checks, before any timing, that the template really spans at least five A4
    // pages.
    if (copias(html, 1)[0]->pageCount() < 5)
        std::abort();
    auto modelos = copias(html, vezes);
    // Each timed run takes the next copy, so every one of the fifteen runs fills an untouched
    // template; medir calls the function exactly vezes times, keeping n within the vector.
    int n = 0;
    RelatorioPreenchimento r;
    const double tudo = medir(vezes, [&] {
        r = Preenchimento::preencher({modelos[n++].get()}, FontesVariaveis::doPrograma(),
                                     Preenchimento::inserirImagemSimples);
    });
    // r holds the report of the last run only, which must count 190 replacements and no missing
    // picture.
    if (r.substituidos != 190 || r.imagensEmFalta != 0)
        std::abort();
    linha("variaveis_modelo_completo", tudo, "ms", "<= 150 ms");

    QString repetido;
    for (int i = 0; i < 200; ++i)
        repetido += QStringLiteral("<p>Em memória de (#Nome#), com saudade.</p>");
    auto repetidos = copias(repetido, vezes);
    // Reset so the second measurement also starts at its own first copy.
    n = 0;
    const double duzentas = medir(vezes, [&] {
        r = Preenchimento::preencher({repetidos[n++].get()}, FontesVariaveis::doPrograma(),
                                     Preenchimento::inserirImagemSimples);
    });
    // Two hundred paragraphs with one (#Nome#) each give exactly 200 replacements.
    if (r.substituidos != 200)
        std::abort();
    linha("variaveis_200_ocorrencias", duzentas, "ms", "<= 50 ms");
    // Any scripted-dialog failure aborts the program outright, while a missed target only sets the
    // exit status.
    if (!ambiente.dialogos.falhas().isEmpty())
        std::abort();
    return falhou();
}
