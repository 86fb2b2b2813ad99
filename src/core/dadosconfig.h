#pragma once
// The agency's settings record: record 1 of config.sys in the program folder, 1407 bytes in the
// layout the agencies' existing files have (texts in Windows-1252 padded with blanks, 16-bit
// integers little-endian). The layout is the table CamposConfig(); reading, writing and the
// settings window all go through it.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <array>
#include <optional>
#include <variant>

class DadosConfig;

enum class TipoCampo { Flag, Byte, Inteiro, Texto };

struct CampoConfig {
    const char *nome; // UTF-8; also the objectName of the settings window's control
    int deslocamento;
    int largura;
    TipoCampo tipo;
    std::variant<bool DadosConfig::*, quint8 DadosConfig::*, qint16 DadosConfig::*,
                 QString DadosConfig::*>
        membro;
};

class DadosConfig {
public:
    static constexpr int TamanhoRegisto = 1407;
    static constexpr int NumeroCampos = 37;

    // Texts hold the stored text without its padding (trailing blanks and NULs).
    bool Logotipo = false;
    bool Rebordo = false;
    quint8 RebordoConta = 0;
    quint8 RebordoPasso = 0;
    qint16 CópiasPagela = 0;
    bool ContaPáginas = false;
    quint8 PrazoExumação = 0;
    quint8 EmitirExumação = 0;
    QString CaminhoSímbolo; // stored without drive letter (see below)
    QString NomePagela;
    QString CaminhoFundoPagela;
    quint8 Reservado1 = 0;
    QString UsernameText;
    QString PasswordText;
    QString HostText;
    QString FolderText;
    bool ServidorPublico1 = false;
    bool ServidorPublico2 = false;
    bool ServidorPublico3 = false;
    QString Concelho;
    QString Distrito;
    QString NecrologiaNome;
    QString MissasNome;
    QString NoticiasNome;
    QString TSMTP;
    QString Temail;
    QString Tuser;
    QString Tpass;
    QString Email1;
    QString TextoA1;
    QString Email2;
    QString TextoA2;
    QString Email3;
    QString TextoA3;
    bool SubdominioProprio = false;
    qint16 Reservado2 = 0;
    quint8 Plataforma = 0; // 0 Windows ("\"), 1 Linux, Unix, Xenix ("/")

    // A record shorter than TamanhoRegisto reads as the zero record.
    static DadosConfig deBytes(const QByteArray &registo);
    // Fields left as they were read are written back with the very bytes they were read from
    // (NUL padding, a flag byte other than 0/1), so reading then writing changes nothing.
    QByteArray emBytes() const;

    // The file of a program folder.
    static QString caminhoFicheiro(const QString &pastaDados);
    // Record 1 of the file. A missing or short file gives the zero record; none, with a
    // message in `erro`, when the file cannot be read.
    static std::optional<DadosConfig> ler(const QString &caminho, QString *erro = nullptr);
    // Writes record 1 and keeps whatever the file holds after it. The new file is written beside
    // the old one and then takes its place, so a failed write leaves the old file whole and
    // another workstation reading at the same moment sees either the old or the new record.
    // Only where the folder takes no new file is record 1 written in place. A missing file is
    // created. False with a message in `erro` on failure.
    // A text the code page cannot hold is refused before anything is written, with the message
    // recusa() gives.
    bool gravar(const QString &caminho, QString *erro = nullptr) const;
    // Empty when every text fits the code page; else the message naming the first field and
    // character that do not.
    QString recusa(const QString &caminho) const;

    // What every save of the settings does besides copying the controls.
    void marcaGravacao();

    // A field's value by the table: bool for flags, int for numbers, QString for texts.
    QVariant valor(const CampoConfig &campo) const;
    void defineValor(const CampoConfig &campo, const QVariant &v);

private:
    QByteArray m_lido; // the record as read; empty for a record made in code (all zero)
};

// The 37 fields in file order.
const std::array<CampoConfig, DadosConfig::NumeroCampos> &CamposConfig();
// Null when there is no such field.
const CampoConfig *CampoConfigPorNome(QStringView nome);

// A text cut to `largura` characters or padded with blanks to it (also for NomeFunerária, 40,
// and Subdomínio, 20).
QString PreencheTexto(const QString &texto, int largura);

// Stored paths (CaminhoSímbolo, CaminhoFundoPagela, TextoA1-3) carry no drive letter:
// Caminhos::semUnidade makes that form and Caminhos::resolverCaminho finds the file it names
// in the program folder (platform/caminhos.h).

// The settings window's conversions on saving. A failed conversion stops the save before
// anything is written; its number is the one the save message shows.
namespace ConversaoConfig {
constexpr int ErroTipo = 13;       // empty or not a number
constexpr int ErroCapacidade = 6;  // outside 0-255

struct ByteConvertido {
    quint8 valor = 0;
    int erro = 0;
    bool ok() const { return erro == 0; }
};

// RebordoConta, RebordoPasso, EmitirExumação: the whole text as a number ("," or "." as the
// decimal mark), rounded to a whole number with halves to the even one.
ByteConvertido NumeroDaCaixa(const QString &texto);
// PrazoExumação: the number at the start of the text, read as ValorNumero reads it ("5 anos"
// gives 5, no number gives 0), rounded the same way.
ByteConvertido NumeroInicialDaCaixa(const QString &texto);
// A check box's state as a flag (only a ticked box is on).
bool FlagDaCaixa(Qt::CheckState estado);
// Plataforma from its list position: 1 for the second entry, else 0.
quint8 PlataformaDaLista(int posicao);
}
