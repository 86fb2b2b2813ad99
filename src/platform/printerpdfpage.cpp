/*
 * Supplies the PDF device for each job. prepararDispositivo creates the folder, reserves a new
 * file named from the time and a counter, and sets a QPdfWriter on it with the page's paper and no
 * margins. terminarDispositivo closes the file and adds its name to the finished files, or deletes
 * it when anything failed. The destructor ends a job that is still open.
 */
#include "platform/printerpdfpage.h"
#include "platform/caminhos.h"

#include <QDateTime>
#include <QDir>

PrinterPdfPage::PrinterPdfPage(const QString &pastaDados, const QPageSize &papel)
    : PrinterPainterPage(ImpressoraPDF, papel), m_pastaDados(pastaDados)
{
}

PrinterPdfPage::~PrinterPdfPage()
{
    // This runs while the writer and file still exist, so an open job is closed as EndDoc would
    // close it.
    terminarAoDestruir();
}

QString PrinterPdfPage::pasta() const
{
    return Caminhos::naPasta(m_pastaDados, PastaImpressoes);
}

QString PrinterPdfPage::descricaoDestino() const
{
    // Once a file is reserved, messages name that file; before that, they name the folder.
    return m_ficheiro ? QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(m_ficheiro->fileName()))
                      : QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(pasta()));
}

QPagedPaintDevice *PrinterPdfPage::prepararDispositivo(Orientacao orientacao)
{
    const QString dir = pasta();
    if (!QDir().mkpath(dir))
        throw PrinterError(PrinterError::PastaNaoEncontrada,
                           QStringLiteral("Não foi possível criar a pasta das impressões \"%1\".")
                               .arg(QDir::toNativeSeparators(dir)));

    // NewOnly reserves the name, so a job never writes over another one's file.
    const QString momento = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // The counter keeps rising across attempts and jobs, so a clash moves on to the next
    // three-digit number, 001, 002 and so on.
    for (int tentativas = 0; tentativas < 1000; ++tentativas) {
        ++m_contador;
        auto f = std::make_unique<QFile>(
            QDir(dir).filePath(QStringLiteral("impressao-%1-%2.pdf").arg(momento).arg(m_contador, 3, 10, QLatin1Char('0'))));
        if (f->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_ficheiro = std::move(f);
            break;
        }
        if (!f->exists())
            break; // not a clash of names: the folder refuses files
    }
    // After 1000 clashes, or a folder that refuses files, no file is open.
    if (!m_ficheiro)
        throw PrinterError(PrinterError::AcessoFicheiro,
                           QStringLiteral("Não foi possível criar o ficheiro da impressão na pasta \"%1\".")
                               .arg(QDir::toNativeSeparators(dir)));

    m_escritor = std::make_unique<QPdfWriter>(m_ficheiro.get());
    // The writer's dots per inch set the painter's scale: 1200/1440 per twip.
    m_escritor->setResolution(1200);
    m_escritor->setCreator(QStringLiteral("Funerárias"));
    m_escritor->setTitle(QFileInfo(m_ficheiro->fileName()).completeBaseName());
    m_escritor->setPageLayout(QPageLayout(papel(),
                                          orientacao == Paisagem ? QPageLayout::Landscape : QPageLayout::Portrait,
                                          QMarginsF(0, 0, 0, 0)));
    return m_escritor.get();
}

void PrinterPdfPage::terminarDispositivo(bool ok)
{
    m_escritor.reset();
    if (!m_ficheiro)
        return;
    const QString nome = m_ficheiro->fileName();
    m_ficheiro->close();
    // An error left on the file after close turns a good end into a failure.
    ok = ok && m_ficheiro->error() == QFileDevice::NoError;
    m_ficheiro.reset();
    if (!ok) {
        // A half-written file would look like a finished printout.
        QFile::remove(nome);
        // This throws only after the writer, the file object and the partial file are gone.
        throw PrinterError(PrinterError::AcessoFicheiro,
                           QStringLiteral("Não foi possível gravar o ficheiro da impressão \"%1\".")
                               .arg(QDir::toNativeSeparators(nome)));
    }
    m_ficheiros.append(nome);
}
