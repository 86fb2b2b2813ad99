#pragma once
// The photo files of the program folder, named in one place:
//   deceased     "fotosD/D<code>.bmp"  and its frameless copy "fotosD/D<code>.bmp.seg"
//   client       "fotosC/C<code>.bmp"
//   published    "web/D<code>.jpg"
// Whatever the extension says, a photo may hold JPEG data (a saved process writes JPEG under
// ".bmp"), so pictures are always read by their content. The card reader writes "D<code>.BMP":
// existing files are found whatever the letter case of their names.

#include <QImage>
#include <QString>
#include <optional>

enum class TipoFoto { Defunto, DefuntoSeg, Cliente, Web };

namespace Fotos {

// Whether `codigo` can name a file: not empty or all blanks, no "/", "\", ":", "*", "?", '"',
// "<", ">", "|" nor control characters, not "." or "..", and a name of at most 255 bytes.
// Blanks around the code are not part of it.
bool codigoValido(const QString &codigo);

// The photo's name relative to the program folder ("fotosD/D12.bmp"); empty for a code that
// cannot name a file.
std::optional<QString> nomeFoto(TipoFoto tipo, const QString &codigo);

// The existing photo file, its name and its folder matched without regard to letter case.
std::optional<QString> encontrarFoto(TipoFoto tipo, const QString &codigo, const QString &pastaDados);

// Where the photo is read and written: the existing file whatever its letter case, otherwise
// the file that would be made (in the existing folder, whatever its letter case). The folder
// is not created. Empty for a code that cannot name a file.
std::optional<QString> caminhoFoto(TipoFoto tipo, const QString &codigo, const QString &pastaDados);

} // namespace Fotos

// A picture read by its content, whatever the file's extension. A null image when it cannot be
// read, with the reason in `erro` ("Não foi possível ler a imagem '...': ..."). With `maximo`, a
// larger picture is read already reduced to fit in it, its proportions kept (a JPEG is decoded
// straight at the smaller size, which is much faster than reading it whole).
QImage lerImagem(const QString &caminho, QString *erro = nullptr, const QSize &maximo = QSize());
