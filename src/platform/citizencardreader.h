#pragma once
// The citizen-card reader: the operations the windows use to fill a client or a process from a
// Portuguese citizen card (open the card, read identity and address items by index, save the
// photo, release the card). The reader shipped here reads a card file, a small text of our own,
// so that every step builds, runs and is tested on any machine; the card "in the reader" is the
// file the caller names (cartaoNaPasta() gives the one the windows use).
//
// Card file, one item a line, in UTF-8 or (when its bytes are not UTF-8) Windows-1252:
//
//     # comments start with "#" or ";"
//     [Identidade]                  identity items, ReadField(index)
//     1=MARIA DA CONCEIÇÃO SILVA    1 name, 2 sex, 3 nationality, 4 birth date (dd-MM-yyyy),
//     9=123456789                   5 document number, 7 father, 8 mother, 9 tax number,
//                                   10 social security, 12 registry office
//     [Morada]                      address items, ReadAddressField(index)
//     4=RUA DIREITA, 12             1 district, 3 parish, 4 street, 5 locality, 6 postal code
//     5=BRAGA
//     6=4700-123 BRAGA
//     [Foto]                        the card photo, one of:
//     ficheiro=foto.jpg             a picture file (relative to the card file's folder; found
//                                   whatever its letter case)
//     base64=/9j/4AAQSkZJRg...      the picture itself; several base64= lines are joined
//     [Leitor]
//     falha=ReadAddressField 5      the reader fails at that call (OpenCard, ReadField n,
//                                   ReadAddressField n, SavePhoto, CloseCard): a faulty reader
//
// The value is everything after the first "=", as the card holds it (no trimming); an index the
// card does not hold reads as the empty text, as the middleware gives it.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <exception>
#include <string>

class ErroCartao : public std::exception {
public:
    enum Numero {
        SemCartao = 1,       // no card file in the reader
        CartaoIlegivel = 2,  // the card file cannot be read or is not a card
        CartaoFechado = 3,   // a read before OpenCard or after CloseCard
        SemFoto = 4,         // the card holds no readable photo
        FotoNaoGravada = 5,  // the photo could not be written
        FalhaLeitor = 6,     // the reader failed (the card's falha= item)
    };
    ErroCartao(int numero, QString texto);
    int numero() const { return m_numero; }
    const QString &texto() const { return m_texto; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    int m_numero;
    QString m_texto;
    std::string m_what;
};

class CitizenCardReader {
public:
    // The card file this reader reads when OpenCard is called.
    explicit CitizenCardReader(QString ficheiroCartao);
    ~CitizenCardReader(); // releases the card

    CitizenCardReader(const CitizenCardReader &) = delete;
    CitizenCardReader &operator=(const CitizenCardReader &) = delete;

    // The card the windows read: "cartaocidadao.txt" in the program folder.
    static QString cartaoNaPasta(const QString &pastaDados);
    // The name SavePhoto gives the photo.
    static const QString NomeFoto; // "citizen.jpg"

    // Every call below throws ErroCartao on failure.
    void OpenCard();
    QString ReadField(int indice);
    QString ReadAddressField(int indice);
    // Writes the card photo as "citizen.jpg" into `pasta` (which must exist) and returns its path.
    QString SavePhoto(const QString &pasta);
    void CloseCard();

    bool aberto() const { return m_aberto; }

private:
    void falharSe(const QString &chamada) const;
    void exigirAberto() const;

    QString m_ficheiro;
    bool m_aberto = false;
    QHash<int, QString> m_identidade;
    QHash<int, QString> m_morada;
    QString m_fotoFicheiro;
    QByteArray m_fotoDados;
    QString m_falha;
};
