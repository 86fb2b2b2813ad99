// A program folder copied from Windows: every file the program reads from it is found whatever the
// letter case of its name, and written back under the name it was found with.
#include "core/pagprinter.h"
#include "core/programa.h"
#include "listings/ficheirografico.h"
#include "platform/citizencardreader.h"
#include "process/varnomes.h"
#include "support/pastaprograma.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <functional>

namespace {

struct FicheiroWindows {
    const char *nome;     // as the agency's folder has it
    QByteArray conteudo;  // what it holds
    std::function<QString()> ler;              // the program's own reading: what it read
    std::function<bool(const QString &)> gravar; // the program's own writing, when it writes the file
};

void escrever(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray grafico(const QString &titulo)
{
    DadosGrafico d;
    d.titulo = titulo;
    return FicheiroGrafico::codificar(d);
}

TEST(PastaDeWindows, everyFileIsFoundWhateverItsLetterCase_andWrittenBackUnderThatName)
{
    PastaPrograma pasta;
    QDir dir(pasta.dir.path());
    {
        QImage foto(4, 4, QImage::Format_RGB32);
        foto.fill(Qt::red);
        ASSERT_TRUE(foto.save(pasta.ficheiro(QStringLiteral("CARA.JPG")), "JPG"));
    }
    const FicheiroWindows casos[] = {
        {"VARNOMES.TXT", "Tipo de urna\r\n",
         [] { return Varnomes::ler(programa().ficheiro(Varnomes::Ficheiro)).value(0); },
         [](const QString &t) { return Varnomes::gravar(programa().ficheiro(Varnomes::Ficheiro), {t}); }},
        {"PAGPRINTER.TXT", "Epson Pagelas\r\n", [] { return PagPrinter::ler(programa().PastaDados).value_or(QString()); },
         [](const QString &t) { return PagPrinter::gravar(programa().PastaDados, t); }},
        {"Grafico.TMP", grafico(QStringLiteral("Óbitos de 2025")),
         [] {
             const auto d = FicheiroGrafico::ler(FicheiroGrafico::caminho());
             return d ? d->titulo : QString();
         },
         [](const QString &t) {
             DadosGrafico d;
             d.titulo = t;
             return FicheiroGrafico::escrever(FicheiroGrafico::caminho(), d).isEmpty();
         }},
        // The card names its photo as Windows let it, in another letter case.
        {"CartaoCidadao.TXT", "[Identidade]\r\n1=ANA\r\n[Foto]\r\nficheiro=cara.jpg\r\n",
         [] {
             CitizenCardReader leitor(CitizenCardReader::cartaoNaPasta(programa().PastaDados));
             leitor.OpenCard();
             QTemporaryDir destino;
             const QString foto = leitor.SavePhoto(destino.path());
             return leitor.ReadField(1) + (QImage(foto).isNull() ? QString() : QStringLiteral(" com foto"));
         },
         {}},
    };
    const QString lidos[] = {QStringLiteral("Tipo de urna"), QStringLiteral("Epson Pagelas"), QStringLiteral("Óbitos de 2025"),
                             QStringLiteral("ANA com foto")};
    for (const auto &c : casos)
        escrever(pasta.ficheiro(QString::fromUtf8(c.nome)), c.conteudo);
    const QStringList antes = dir.entryList(QDir::Files, QDir::Name);

    for (size_t i = 0; i < std::size(casos); ++i) {
        const auto &c = casos[i];
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.ler(), lidos[i]);
        if (!c.gravar)
            continue;
        ASSERT_TRUE(c.gravar(QStringLiteral("Gravado")));
        EXPECT_EQ(c.ler(), QStringLiteral("Gravado"));
    }
    EXPECT_EQ(dir.entryList(QDir::Files, QDir::Name), antes);
}

} // namespace
