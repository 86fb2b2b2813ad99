// libFuzzer target of the RTF reader (built only with clang and -fsanitize=fuzzer; never run by
// CI). Each input is read as a document and, when it reads, written back and read again, so the
// writer is exercised on whatever the reader made.
#include "documents/documento.h"
#include "documents/rtf.h"

#include <QGuiApplication>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    const QByteArray rtf(reinterpret_cast<const char *>(dados), qsizetype(tamanho));
    Documento doc;
    QString erro;
    if (Rtf::ler(doc, rtf, &erro)) {
        Documento denovo;
        Rtf::ler(denovo, Rtf::escrever(doc), &erro);
    }
    return 0;
}
