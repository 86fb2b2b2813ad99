// libFuzzer target of the program's own XML reader (built only with -DFUNERARIAS_FUZZ=ON and clang; never
// run by CI). With FUZZ_SEMENTES=<folder> it first writes the round-trip fixture there as a
// starting corpus.
#include "documents/docx.h"
#include "documents/documento.h"
#include "../documents/descricaodocumento.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    if (const QByteArray pasta = qgetenv("FUZZ_SEMENTES"); !pasta.isEmpty()) {
        Documento d;
        descricao::montarFixture(d);
        QDir().mkpath(QString::fromLocal8Bit(pasta));
        QFile f(QDir(QString::fromLocal8Bit(pasta)).filePath(QStringLiteral("fixture.xml")));
        if (f.open(QIODevice::WriteOnly))
            f.write(Docx::escreverXml(d));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    Documento doc;
    QString erro;
    Docx::lerXml(doc, QByteArray(reinterpret_cast<const char *>(dados), qsizetype(tamanho)), &erro);
    return 0;
}
