/*
 * Writes pictures to files, fits them into boxes and redraws them at a given size. gravarImagens
 * lays the picture onto white, encodes it into a QSaveFile for each destination, and commits the
 * files only after every encoding has succeeded. gravarImagem and SavePictureAsJpeg write to a
 * single destination, and SavePictureAsJpeg turns the outcome into a numbered ErroImagem.
 * LoadPictureScaled draws into the rectangle given by rectanguloAjustado, and ResizePictureFile
 * uses it, stretching the picture, and then rewrites the file as a bitmap.
 */
#include "platform/imagens.h"

#include "platform/fotos.h"

#include <QDir>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

const char *formato(FormatoImagem f)
{
    // Every format other than Jpeg is written as "bmp".
    return f == FormatoImagem::Jpeg ? "jpg" : "bmp";
}

// JPEG and the 24-bit Windows bitmap carry no transparency: what is transparent lands on white,
// as it shows in the photo boxes.
QImage opaca(const QImage &imagem)
{
    // A picture without alpha only needs converting.
    if (!imagem.hasAlphaChannel())
        return imagem.convertToFormat(QImage::Format_RGB32);
    QImage fundo(imagem.size(), QImage::Format_RGB32);
    fundo.fill(Qt::white);
    QPainter p(&fundo);
    // Drawing blends semi-transparent pixels with the white below them.
    p.drawImage(0, 0, imagem);
    return fundo;
}

QString falhaGravar(const QString &ficheiro, const QString &razao)
{
    return QStringLiteral("Não foi possível gravar '%1': %2").arg(QDir::toNativeSeparators(ficheiro), razao);
}

// Rounds to the nearest whole number, halves to the even neighbour.
int arredondar(double v)
{
    // Under the default rounding mode, 2.5 becomes 2 and 3.5 becomes 4.
    return int(std::nearbyint(v));
}

} // namespace

bool gravarImagens(const QImage &imagem, std::initializer_list<DestinoImagem> destinos, QString *erro)
{
    // Stores the reason, if there is an erro to store it in, and returns false, so each failure
    // path is a single return.
    const auto falha = [&](const QString &razao) {
        if (erro)
            *erro = razao;
        return false;
    };
    if (imagem.isNull())
        return falha(QStringLiteral("Não há imagem para gravar."));
    const QImage opacaImg = opaca(imagem);
    // The files stay open until commit. A QSaveFile destroyed without commit discards its
    // temporary file, so an early return leaves the targets unchanged.
    std::vector<std::unique_ptr<QSaveFile>> ficheiros;
    for (const DestinoImagem &d : destinos) {
        auto f = std::make_unique<QSaveFile>(d.caminho);
        if (!f->open(QIODevice::WriteOnly))
            return falha(falhaGravar(d.caminho, f->errorString()));
        QImageWriter escritor(f.get(), formato(d.formato));
        // A negative quality keeps the writer's default.
        if (d.qualidade >= 0)
            escritor.setQuality(d.qualidade);
        if (!escritor.write(opacaImg))
            return falha(falhaGravar(d.caminho, escritor.errorString()));
        ficheiros.push_back(std::move(f));
    }
    // Commit happens only after every destination has been encoded.
    for (auto &f : ficheiros)
        if (!f->commit())
            return falha(falhaGravar(f->fileName(), f->errorString()));
    if (erro)
        erro->clear();
    return true;
}

bool gravarImagem(const QImage &imagem, const DestinoImagem &destino, QString *erro)
{
    return gravarImagens(imagem, {destino}, erro);
}

bool SavePictureAsJpeg(const QImage &imagem, const QString &ficheiro, int qualidade, ErroImagem *erro)
{
    // The status numbers are the imaging library's: 2 a bad picture, 7 a file that cannot be
    // written.
    const int estado = imagem.isNull() ? 2
                       : gravarImagem(imagem, {ficheiro, FormatoImagem::Jpeg, std::clamp(qualidade, 0, 100)}) ? 0
                                                                                                                : 7;
    // On success erro is reset to number 0 with an empty description.
    if (erro)
        *erro = estado ? ErroImagem{5, QStringLiteral("Cannot save the image. GDI+ Error:%1").arg(estado)} : ErroImagem{};
    return estado == 0;
}

QRect rectanguloAjustado(const QSize &imagem, const QSize &caixa)
{
    // If either size is empty, the whole box is returned.
    if (imagem.isEmpty() || caixa.isEmpty())
        return QRect(QPoint(0, 0), caixa);
    const double a = double(imagem.width()) / imagem.height();
    const double r = double(caixa.width()) / caixa.height();
    int largura, altura;
    // For a 400×200 image in a 229×249 box, a is 2 and r is about 0.92. The result is 229 wide and
    // round(114.5)=114 high, at y round(67.5)=68. For a 200×400 image it is 124×249 at x 52.
    if (r < a) { // relatively wider: full width
        largura = caixa.width();
        altura = arredondar(caixa.width() / a);
    } else {
        largura = arredondar(caixa.height() * a);
        altura = caixa.height();
    }
    return QRect(arredondar((caixa.width() - largura) / 2.0), arredondar((caixa.height() - altura) / 2.0), largura,
                 altura);
}

QImage LoadPictureScaled(const QString &caminho, QSize tamanho, const QColor &fundo, bool manterProporcao,
                         ErroImagem *erro)
{
    const QImage origem = lerImagem(caminho);
    if (origem.isNull()) {
        if (erro)
            *erro = {999, QStringLiteral("Error loading picture ") + caminho};
        return {};
    }
    if (erro)
        *erro = {};
    // A single -1 replaces both dimensions, so (-1, 100) gives the picture's own size.
    if (tamanho.width() == -1 || tamanho.height() == -1)
        tamanho = origem.size();
    // RGB32 has no transparency. It is filled first so the bands left by fitting show the
    // background colour.
    QImage destino(tamanho, QImage::Format_RGB32);
    destino.fill(fundo);
    QPainter p(&destino);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Without manterProporcao the picture is stretched over the whole target.
    const QRect alvo = manterProporcao ? rectanguloAjustado(origem.size(), tamanho) : QRect(QPoint(0, 0), tamanho);
    p.drawImage(alvo, origem);
    return destino;
}

QImage ResizePictureFile(const QString &caminho, QSize tamanho, ErroImagem *erro)
{
    // If the read fails, LoadPictureScaled has already set erro to 999.
    QImage nova = LoadPictureScaled(caminho, tamanho, Qt::white, false, erro);
    if (nova.isNull())
        return {};
    QString razao;
    // The file is written as a bitmap whatever its extension says.
    if (!gravarImagem(nova, {caminho, FormatoImagem::Bmp}, &razao)) {
        if (erro)
            *erro = {75, razao};
        return {};
    }
    return nova;
}
