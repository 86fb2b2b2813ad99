/*
 * Reads one group of citizen-card items into a list of control and value pairs, and writes the
 * card photo as the process's two photo files. `ler` opens the card and, by button index, either
 * loads the photo or has `lerPassos` walk one step table in order. `lerPassos` fetches each item
 * from the identity or address side of the reader, or takes a fixed text, and converts dates and
 * sex as the step says. Any ErroCartao thrown during the read discards everything gathered, so the
 * caller gets either the whole group or only the error. `gravarFoto` is called separately, once
 * the caller keeps the photo.
 */
#include "process/cartaoprocesso.h"

#include "core/controlos.h"

#include "platform/citizencardreader.h"
#include "platform/fotos.h"
#include "platform/imagens.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace CartaoProcesso {

namespace {

// Where a card item goes.
enum class Origem { Identidade, Morada, Fixo };
// Texto keeps the item as text, Data turns it into a QDate, and Sexo turns it into true for one of
// the two option buttons.
enum class Forma { Texto, Data, Sexo };
// One table row: where the item comes from, its item number on that side of the reader (unused for
// Fixo), the control it fills, how it is converted, and for Fixo the text it supplies.
struct Passo {
    Origem origem;
    int indice;
    const char *controlo;
    Forma forma = Forma::Texto;
    const char *fixo = nullptr;
};

// The deceased after the name (the name is read and tested first).
const Passo Defunto[] = {
    {Origem::Identidade, 2, "Sexo", Forma::Sexo},
    {Origem::Identidade, 3, "Nat_Nacionalidade"},
    {Origem::Identidade, 4, "DNascimento", Forma::Data},
    {Origem::Identidade, 5, "Nat_BI_CC"},
    {Origem::Identidade, 9, "Nat_Nif"},
    {Origem::Identidade, 7, "Nat_Pai"},
    {Origem::Identidade, 8, "Nat_Mãe"},
    {Origem::Identidade, 10, "Nat_iss_CGA"},
    {Origem::Identidade, 12, "Nat_Conserv"},
};
// The last step is Fixo, so the residence country is always filled with "Portugal" rather than
// read from the card.
const Passo Residencia[] = {
    {Origem::Morada, 4, "Resi_Morada"},
    {Origem::Morada, 5, "Resi_Localidade"},
    {Origem::Morada, 3, "Resi_Freguesia"},
    {Origem::Morada, 6, "Resi_Cpostal"},
    {Origem::Morada, 1, "Resi_Distrito"},
    {Origem::Fixo, 0, "Resi_País", Forma::Texto, "Portugal"},
};
// Unlike button 0, the spouse's name (identity item 1) is an ordinary step and is not tested for
// blank.
const Passo Conjuge[] = {
    {Origem::Identidade, 1, "Conj_nome"},
    {Origem::Morada, 4, "Conj_Morada"},
    {Origem::Morada, 5, "Conj_Localidade"},
    {Origem::Morada, 6, "Conj_Cpostal"},
    {Origem::Identidade, 9, "Conj_NIF"},
    {Origem::Identidade, 4, "Conj_DNascimento", Forma::Data},
    {Origem::Identidade, 12, "Conj_Conservatória"},
    {Origem::Identidade, 5, "Conj_BI_CC"},
    {Origem::Identidade, 10, "Conj_ISS_CGA"},
    {Origem::Identidade, 7, "Conj_Pai"},
    {Origem::Identidade, 8, "Conj_Mãe"},
};
const Passo Requerente[] = {
    {Origem::Identidade, 1, "Req_Nome"},
    {Origem::Morada, 4, "Req_Morada"},
    {Origem::Morada, 5, "Req_Localidade"},
    {Origem::Morada, 6, "Req_Cpostal"},
    {Origem::Identidade, 9, "Req_Nif"},
    {Origem::Identidade, 5, "Req_BI_CC"},
    {Origem::Identidade, 10, "Req_Iss_CGA"},
    {Origem::Identidade, 4, "Req_DNascimento", Forma::Data},
    {Origem::Morada, 3, "Req_Freguesia"},
};

// Appends one ValorCartao per step, in table order. A Data step whose text LerDataDigitada cannot
// read throws DataInvalida, and `ler` then drops the values already appended.
template <size_t N>
void lerPassos(CitizenCardReader &leitor, const Passo (&passos)[N], QList<ValorCartao> &valores)
{
    for (const Passo &p : passos) {
        QString texto;
        switch (p.origem) {
        case Origem::Identidade:
            texto = leitor.ReadField(p.indice);
            break;
        case Origem::Morada:
            texto = leitor.ReadAddressField(p.indice);
            break;
        case Origem::Fixo:
            texto = QString::fromUtf8(p.fixo);
            break;
        }
        const QString controlo = QString::fromUtf8(p.controlo);
        switch (p.forma) {
        case Forma::Texto:
            valores.append({controlo, texto});
            break;
        case Forma::Data: {
            const auto data = LerDataDigitada(texto);
            if (!data)
                throw ErroCartao(DataInvalida, QStringLiteral("A data de nascimento do cartão não é uma data: '%1'.").arg(texto));
            valores.append({controlo, *data});
            break;
        }
        case Forma::Sexo:
            // Only a capital "M" is male; anything else, an empty item too, is female.
            valores.append({texto.startsWith(QLatin1Char('M')) ? QStringLiteral("Sexo(1)") : QStringLiteral("Sexo(2)"), true});
            break;
        }
    }
}

// The reader writes the photo into a fresh temporary folder, which QTemporaryDir deletes with its
// contents on return, so only the loaded QImage outlives this call. An unreadable file throws
// SemFoto with lerImagem's reason.
QImage lerFoto(CitizenCardReader &leitor)
{
    QTemporaryDir pasta;
    if (!pasta.isValid())
        throw ErroCartao(ErroCartao::FotoNaoGravada, QStringLiteral("Não foi possível criar uma pasta temporária."));
    QString erro;
    const QImage foto = lerImagem(leitor.SavePhoto(pasta.path()), &erro);
    if (foto.isNull())
        throw ErroCartao(ErroCartao::SemFoto, erro);
    return foto;
}

} // namespace

LeituraCartao ler(CitizenCardReader &leitor, int indice)
{
    LeituraCartao r;
    try {
        leitor.OpenCard();
        switch (indice) {
        case 0: {
            // Button 0 reads and tests the name before any other item. A blank name closes the
            // card and returns with only `nomeVazio` set.
            const QString nome = leitor.ReadField(1);
            if (nome.trimmed().isEmpty()) {
                r.nomeVazio = true;
                leitor.CloseCard();
                return r;
            }
            r.valores.append({QStringLiteral("Nome"), nome});
            lerPassos(leitor, Defunto, r.valores);
            break;
        }
        case 1:
            lerPassos(leitor, Residencia, r.valores);
            break;
        case 2:
            r.foto = lerFoto(leitor);
            break;
        case 3:
            lerPassos(leitor, Conjuge, r.valores);
            break;
        case 4:
            lerPassos(leitor, Requerente, r.valores);
            break;
        default:
            break;
        }
        leitor.CloseCard();
    } catch (const ErroCartao &e) {
        // Starting from an empty LeituraCartao drops any values or photo gathered before the
        // throw, leaving only the number and reason.
        r = LeituraCartao();
        r.erro = e.numero();
        r.texto = e.texto();
    }
    return r;
}

// Both paths come from Fotos::caminhoFoto for the code; if either is empty, the save is refused
// before any folder is created. Only the main file's folder is made, and a failure names that
// folder.
bool gravarFoto(const QImage &foto, const QString &codigo, const QString &pastaDados, QString *erro)
{
    const auto falha = [&](const QString &razao) {
        if (erro)
            *erro = razao;
        return false;
    };
    if (foto.isNull())
        return falha(QStringLiteral("Não há fotografia para gravar."));
    const auto principal = Fotos::caminhoFoto(TipoFoto::Defunto, codigo, pastaDados);
    const auto copia = Fotos::caminhoFoto(TipoFoto::DefuntoSeg, codigo, pastaDados);
    if (!principal || !copia)
        return falha(QStringLiteral("O processo não tem um código válido."));
    if (!QDir().mkpath(QFileInfo(*principal).absolutePath()))
        return falha(QStringLiteral("Não foi possível criar a pasta '%1'.")
                         .arg(QDir::toNativeSeparators(QFileInfo(*principal).absolutePath())));

    // The frameless copy first, as the photo tools restore from it; neither is put in place
    // unless both were written.
    QString razao;
    // The copy is listed before the main file, and gravarImagens's reason is passed on unchanged.
    if (!gravarImagens(foto, {{*copia, FormatoImagem::Bmp}, {*principal, FormatoImagem::Bmp}}, &razao))
        return falha(razao);
    return true;
}

} // namespace CartaoProcesso
