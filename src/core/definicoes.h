#pragma once
// The live settings: what the settings window shows now, saved or not. The publishing windows,
// the e-mail window, the word processor's print and the document shortcut panel read their
// settings here, so an edit in the settings window takes effect at once and reaches config.sys
// only when it is saved. While the settings window does not exist, the values come from the
// record as last read or saved (dadosConfig()), PagPrinter.txt and the workstation's scanner.

#include <QImage>
#include <QString>
#include <QStringView>

class Definicoes {
public:
    virtual ~Definicoes() = default;

    // A setting by its field name in config.sys ("TSMTP", "UsernameText", "RebordoConta",
    // "Concelho", "NomePagela", "CaminhoSímbolo", ...), as the operator typed it: not trimmed,
    // numbers as typed (a box may hold a text that is no number). "ProtocoloText" is there too.
    // Empty for a name that is no setting.
    virtual QString texto(QStringView campo) const = 0;
    // A ticked setting ("Rebordo", "ContaPáginas", "Logotipo", "SubdominioProprio",
    // "ServidorPublico1"...); false for a name that is no check box.
    virtual bool marcado(QStringView campo) const = 0;
    // "Image2" (the symbol) or "Image4" (the memorial-card background): the picture shown; a null
    // picture when there is none.
    virtual QImage imagem(QStringView nome) const = 0;
    // The printer that was the default when the program started.
    virtual QString impressoraOriginal() const = 0;
    // The memorial-card printer.
    virtual QString impressoraPagelas() const = 0;
    // The SANE name of this workstation's scanner; empty when none was chosen.
    virtual QString scanner() const = 0;
};

// The settings window while it exists, else the stored settings.
Definicoes &definicoes();
// The settings window puts itself here when it is made and takes itself away when it goes;
// nullptr puts the stored settings back.
void setDefinicoes(Definicoes *d);

// The stored settings, as the live ones read while the settings window does not exist.
class DefinicoesGravadas : public Definicoes {
public:
    QString texto(QStringView campo) const override;
    bool marcado(QStringView campo) const override;
    QImage imagem(QStringView nome) const override;
    QString impressoraOriginal() const override;
    QString impressoraPagelas() const override;
    QString scanner() const override;
};

// The built-in hosting account the agencies may publish through (SubdominioProprio): installation
// data, kept beside the settings in the program folder's "alojamento.ini" — lines "Chave=valor"
// in UTF-8 (Utilizador, Palavra, Servidor: what ticking the box puts in the settings' FTP boxes;
// ServidorMissas: the publishing host the mass-notice window sends to); lines starting with ";"
// or "#" are notes. Each value fits its box (25 characters).
struct ContaAlojamento {
    QString utilizador;
    QString palavra;
    QString servidor;
    QString servidorMissas;
};

// And the public obituary portals offered beside it.
namespace AlojamentoProprio {
inline const QString Ficheiro = QStringLiteral("alojamento.ini");
// Read from the program folder at every call; empty values when the file or a line is missing.
ContaAlojamento conta();
// The sample address in the caption of SubdominioProprio.
inline const QString Exemplo = QStringLiteral("www.sua-agencia.alojamento.example");
inline const QString Portais[3] = {QStringLiteral("necrologia-1.example"), QStringLiteral("necrologia-2.example"),
                                   QStringLiteral("necrologia-3.example")};
}
