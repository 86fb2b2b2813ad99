#pragma once
// Pictures scaled into a box and written to files. Every window that shows or writes a photo
// uses these: pictures are read by their content (lerImagem, platform/fotos.h), whatever their
// extension, and a file is written whole to a temporary name and then renamed, so a failed
// write leaves the picture the file had.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <initializer_list>

// The process photo's standard size in pixels: what the frame and fitting tools leave.
inline constexpr QSize TamanhoFotoProcesso{229, 249};

enum class FormatoImagem { Bmp, Jpeg };

struct DestinoImagem {
    QString caminho;
    FormatoImagem formato = FormatoImagem::Bmp;
    int qualidade = -1; // JPEG: 0 to 100; -1 the writer's default
};

// Writes the picture to every destination: all are written out first and only then put in
// place, so a failed write changes none of them. The folder must exist. False with the reason
// ("Não foi possível gravar '<ficheiro>': ...").
bool gravarImagens(const QImage &imagem, std::initializer_list<DestinoImagem> destinos, QString *erro = nullptr);
bool gravarImagem(const QImage &imagem, const DestinoImagem &destino, QString *erro = nullptr);

// A failure of the routines below: its number and its description.
struct ErroImagem {
    int numero = 0;
    QString descricao;
};

// Writes the picture as JPEG with the quality (0 to 100) under the name given, whatever its
// extension (the ".bmp" photo names hold JPEG after a process save). A failure is number 5,
// "Cannot save the image. GDI+ Error:<status>".
bool SavePictureAsJpeg(const QImage &imagem, const QString &ficheiro, int qualidade, ErroImagem *erro = nullptr);

// Where a picture of `imagem` pixels lands when fitted into a `caixa`, its proportions kept and
// centred; the values rounded to the nearest whole pixel, halves to the even neighbour.
QRect rectanguloAjustado(const QSize &imagem, const QSize &caixa);

// The picture file redrawn into a new picture of `tamanho` pixels (a width or height of -1:
// the picture's own size) on the background colour: stretched over it, or fitted and centred
// with the bands left in the background colour. A file that cannot be read as a picture is
// number 999, "Error loading picture <path>", and gives a null image.
QImage LoadPictureScaled(const QString &caminho, QSize tamanho, const QColor &fundo, bool manterProporcao,
                         ErroImagem *erro = nullptr);

// Rewrites the picture file in place as a Windows bitmap of `tamanho` pixels, the whole picture
// stretched over it; gives the new picture. An unreadable file is left as it was (999); a
// failed write is number 75 with the reason.
QImage ResizePictureFile(const QString &caminho, QSize tamanho = TamanhoFotoProcesso, ErroImagem *erro = nullptr);
