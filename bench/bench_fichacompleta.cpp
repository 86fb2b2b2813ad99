// Times the complete card to the built-in PDF printer on generated data of an agency with a long
// history: 100 and then 1,000 cards, each with ten heirs, a photo and a client, one PDF file per
// card, and the memory of the process along the run. Prints one line per figure: name value unit
// target.

#include "cards/fichaobitoimpresso.h"
#include "cards/impressaofichas.h"
#include "platform/fotos.h"
#include "platform/printerpdfpage.h"

#include "dadosbench.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <cstdio>

using namespace DadosBench;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Ambiente ambiente;
    // The agency name is padded with spaces to 40 characters.
    programa().NomeFunerária = QStringLiteral("Funerária Exemplo").leftJustified(40);

    // 1,000 processes made complete: ten heirs (one a minor), a client, a photo of a camera's size.
    Database &bd = *programa().bd.BDFunerária;
    // One 1200 x 1600 picture, encoded once as JPEG at quality 85; the same bytes become every
    // process's photo.
    QImage retrato(1200, 1600, QImage::Format_RGB32);
    retrato.fill(QColor(90, 110, 130));
    QByteArray jpeg;
    {
        QBuffer b(&jpeg);
        b.open(QIODevice::WriteOnly);
        retrato.save(&b, "JPG", 85);
    }
    QStringList codigos;
    {
        // All 1,000 processes are written in one transaction, committed once after the loop.
        Transaction t(bd);
        Statement h = bd.prepare(QStringLiteral(
            "INSERT INTO Herdeiros (Código, Nome, Parentesco, Menor, DNascimento, grauensino, ano_escola, Tutor) "
            "VALUES (?,?,?,?,?,?,?,?)"), Contexto::Escrever);
        Statement d = bd.prepare(QStringLiteral(
            "UPDATE Defuntos SET gest_cliente = ?, gest_doc_n = ?, DeixaBens = 1, Sepultura_Info = ? WHERE Código = ?"),
                                 Contexto::Escrever);
        for (int i = 1; i <= 1000; ++i) {
            // Codes go up by 97 modulo 100,000: i = 1 gives 98, i = 2 gives 195; 97 and 100,000
            // share no factor, so the 1,000 codes are all different.
            const QString codigo = QString::number(i * 97 % 100000 + 1);
            codigos << codigo;
            // Seven heirs per process, only the first (k == 0) marked as a minor, born on 1 to 7
            // January 2010.
            for (int k = 0; k < 7; ++k) {
                // Each prepared statement is reset before it is bound and run again.
                h.reset();
                h.bindAll({codigo, QStringLiteral("Herdeiro %1").arg(k), QStringLiteral("Neto"), k == 0 ? 1 : 0,
                           QDate(2010, 1, 1 + k), QStringLiteral("Básico"), 3, QStringLiteral("Tutor de Sousa")})
                    .execute();
            }
            d.reset();
            // Client codes run from 2 to 1001 here, since i never passes 1,000.
            d.bindAll({QString::number(i % 20000 + 1), i, QStringLiteral("Jazigo de família\nlado norte"), codigo})
                .execute();
            const auto caminho = Fotos::caminhoFoto(TipoFoto::Defunto, codigo, ambiente.pasta());
            // The photo's folder is made first, because the file open below does not create
            // folders.
            QDir().mkpath(QFileInfo(*caminho).path());
            QFile foto(*caminho);
            foto.open(QIODevice::WriteOnly);
            foto.write(jpeg);
        }
        t.commit();
    }

    // A grid of the first n codes, each row eight cells: the code, six empty ones and "S" last.
    auto grelha = [&](int n) {
        GrelhaFichas g;
        for (int i = 0; i < n; ++i) {
            LinhaFicha l;
            l.celulas = QStringList{codigos[i], {}, {}, {}, {}, {}, {}, QStringLiteral("S")};
            g.acrescentar(l);
        }
        return g;
    };
    // One printer serves both runs, so the file count printed after the 1,000 cards also includes
    // the 100 from the first run.
    PrinterPdfPage pdf(ambiente.pasta());
    ResultadoImpressao r;

    const GrelhaFichas cem = grelha(100);
    const double t100 = medir(1, [&] { r = imprimirFichas(cem, pdf, FichaObitoImpresso); });
    linha("ficha_completa_100_pdf", t100 / 1000.0, "s", "(relatório)");
    std::fprintf(stderr, "(%d fichas, %lld ficheiros)\n", r.impressas, static_cast<long long>(pdf.ficheiros().size()));

    // The memory at 100, 500 and 1,000 cards of the long run.
    std::vector<double> memoria;
    int feitas = 0;
    // Wraps the card printer to count the cards and read the resident memory at the 100th, 500th
    // and 1,000th.
    const ImpressaoFicha medida = [&](PrinterPage &p, const QString &c) {
        const ResultadoFicha f = FichaObitoImpresso(p, c);
        ++feitas;
        if (feitas == 100 || feitas == 500 || feitas == 1000)
            memoria.push_back(double(memoriaResidenteKb()) / 1024.0);
        return f;
    };
    const GrelhaFichas mil = grelha(1000);
    const double t1000 = medir(1, [&] { r = imprimirFichas(mil, pdf, medida); });
    linha("ficha_completa_1000_pdf", t1000 / 1000.0, "s", "<= 20 s");
    std::fprintf(stderr, "(%d fichas, erro %d, %lld ficheiros)\n", r.impressas, r.erro,
                 static_cast<long long>(pdf.ficheiros().size()));
    // With fewer than 1,000 cards printed there are fewer than three readings, and the memory
    // lines are left out.
    if (memoria.size() == 3) {
        linha("ficha_completa_mem_100", memoria[0], "MB", "(relatório)");
        linha("ficha_completa_mem_500", memoria[1], "MB", "(relatório)");
        // The target is a flat memory: the figure at 1,000 close to the one at 100.
        linha("ficha_completa_mem_1000", memoria[2], "MB", "plana: ~ mem_100");
    }
    if (!ambiente.dialogos.mensagens().empty())
        std::fprintf(stderr, "mensagens inesperadas: %lld\n", static_cast<long long>(ambiente.dialogos.mensagens().size()));
    // Exits with 1 when the printing reports an error, 0 otherwise.
    return r.erro ? 1 : 0;
}
