/*
 * Builds photo file names from a type and a code, and finds or proposes their path under the data
 * folder. forma gives each type its folder, prefix and extension. codigoValido decides whether a
 * code, once trimmed by semBrancos, can name a file. nomeFoto joins these parts into a relative
 * name, which encontrarFoto and caminhoFoto pass to Caminhos. lerImagem reads any picture by its
 * content and can decode it already reduced.
 */
#include "platform/fotos.h"

#include "platform/caminhos.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace Fotos {

namespace {

struct Forma {
    const char *pasta;
    const char *prefixo;
    const char *extensao;
};

Forma forma(TipoFoto tipo)
{
    switch (tipo) {
    // Defunto and DefuntoSeg share the folder and the prefix and differ only in the extension.
    case TipoFoto::Defunto: return {"fotosD", "D", ".bmp"};
    case TipoFoto::DefuntoSeg: return {"fotosD", "D", ".bmp.seg"};
    case TipoFoto::Cliente: return {"fotosC", "C", ".bmp"};
    case TipoFoto::Web: return {"web", "D", ".jpg"};
    }
    // Used only for a value outside the enum.
    return {"fotosD", "D", ".bmp"};
}

// Only blanks are dropped around a code: a line end or a tab is a fault of the code itself.
QString semBrancos(const QString &codigo)
{
    // Only U+0020 spaces are trimmed, so "  12 " becomes "12". A code made only of blanks becomes
    // empty.
    qsizetype ini = 0, fim = codigo.size();
    while (ini < fim && codigo[ini] == QLatin1Char(' '))
        ++ini;
    while (fim > ini && codigo[fim - 1] == QLatin1Char(' '))
        --fim;
    return codigo.mid(ini, fim - ini);
}

} // namespace

bool codigoValido(const QString &codigo)
{
    const QString c = semBrancos(codigo);
    if (c.isEmpty() || c == QLatin1String(".") || c == QLatin1String(".."))
        return false;
    static const QString proibidos = QStringLiteral("/\\:*?\"<>|");
    // Each character is rejected if it is below 0x20, is DEL, is in the forbidden list, or is in
    // Unicode's control category.
    for (QChar ch : c)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f || proibidos.contains(ch)
            || ch.category() == QChar::Other_Control)
            return false;
    // "D" + code + ".bmp" must fit in one file name.
    return c.toUtf8().size() + 5 <= 255;
}

std::optional<QString> nomeFoto(TipoFoto tipo, const QString &codigo)
{
    if (!codigoValido(codigo))
        return std::nullopt;
    const Forma f = forma(tipo);
    // The trimmed code is used: Cliente with " 12 " gives "fotosC/C12.bmp".
    return QString::fromLatin1(f.pasta) + QLatin1Char('/') + QLatin1String(f.prefixo)
           + semBrancos(codigo) + QLatin1String(f.extensao);
}

std::optional<QString> encontrarFoto(TipoFoto tipo, const QString &codigo, const QString &pastaDados)
{
    const auto nome = nomeFoto(tipo, codigo);
    if (!nome)
        return std::nullopt;
    return Caminhos::encontrarFicheiro(pastaDados, *nome);
}

std::optional<QString> caminhoFoto(TipoFoto tipo, const QString &codigo, const QString &pastaDados)
{
    const auto nome = nomeFoto(tipo, codigo);
    if (!nome)
        return std::nullopt;
    // An existing file comes first, with the letter case found on disk.
    if (auto existente = Caminhos::encontrarFicheiro(pastaDados, *nome))
        return existente;
    const Forma f = forma(tipo);
    // If the folder cannot be resolved, its name is joined to pastaDados as it is written here.
    const QString pastaFotos = Caminhos::resolverCaminho(QLatin1String(f.pasta), pastaDados)
                                   .value_or(QDir(pastaDados).filePath(QLatin1String(f.pasta)));
    // Only the file name is taken from nome, because pastaFotos already holds the folder:
    // "fotosD/D12.bmp" gives "D12.bmp".
    return QDir(pastaFotos).filePath(QFileInfo(*nome).fileName());
}

} // namespace Fotos

QImage lerImagem(const QString &caminho, QString *erro, const QSize &maximo)
{
    QImageReader leitor(caminho);
    leitor.setDecideFormatFromContent(true);
    if (maximo.isValid()) {
        // If size() is invalid because the reader cannot tell the size, the picture is read whole.
        QSize tamanho = leitor.size();
        // A picture that already fits is never enlarged.
        if (tamanho.isValid() && (tamanho.width() > maximo.width() || tamanho.height() > maximo.height())) {
            // For example, 2290×1000 fitted into 229×249 becomes 229×100.
            tamanho.scale(maximo, Qt::KeepAspectRatio);
            leitor.setScaledSize(tamanho);
        }
    }
    QImage imagem = leitor.read();
    // On success erro is cleared, so text from an earlier call does not remain.
    if (erro) {
        if (imagem.isNull())
            *erro = QStringLiteral("Não foi possível ler a imagem '%1': %2")
                        .arg(QDir::toNativeSeparators(caminho), leitor.errorString());
        else
            erro->clear();
    }
    return imagem;
}
