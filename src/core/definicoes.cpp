/*
 * Routes every settings read either to the live settings window registered through setDefinicoes
 * or, while none is registered, to one static DefinicoesGravadas. That fallback answers from the
 * stored record (dadosConfig), PagPrinter.txt, the default printer and the chosen scanner. It
 * looks each field up by name in the config field table and formats it by the field's type, so
 * texts and numbers come through texto() and flags through marcado(). conta() reads the
 * hosting-account file afresh at each call.
 */
#include "core/definicoes.h"

#include "core/dadosconfig.h"
#include "core/pagprinter.h"
#include "core/programa.h"
#include "platform/caminhos.h"
#include "platform/fotos.h"
#include "platform/printerpage.h"
#include "platform/scanner.h"

#include <QFile>

namespace {

// Null until a settings window registers itself; the pointer is only stored here, never deleted.
Definicoes *g_definicoes = nullptr;

DefinicoesGravadas &gravadas()
{
    // A function-local static built on first use, so the fallback exists before any settings
    // window is made and after it goes.
    static DefinicoesGravadas d;
    return d;
}

} // namespace

Definicoes &definicoes()
{
    return g_definicoes ? *g_definicoes : gravadas();
}

void setDefinicoes(Definicoes *d)
{
    g_definicoes = d;
}

QString DefinicoesGravadas::texto(QStringView campo) const
{
    // Answered with a fixed text without consulting the field table.
    if (campo == u"ProtocoloText")
        return QStringLiteral("icFTP");
    const CampoConfig *c = CampoConfigPorNome(campo);
    // Unknown names and check boxes give an empty text; flags are read through marcado().
    if (!c || c->tipo == TipoCampo::Flag)
        return {};
    const QVariant v = dadosConfig().valor(*c);
    if (campo == u"Plataforma") // only 0 and 1 name a platform
        return QString::number(ConversaoConfig::PlataformaDaLista(v.toInt()));
    // Number fields come back as their integer in decimal, e.g. a stored 9 as "9".
    return c->tipo == TipoCampo::Texto ? v.toString() : QString::number(v.toInt());
}

bool DefinicoesGravadas::marcado(QStringView campo) const
{
    const CampoConfig *c = CampoConfigPorNome(campo);
    // False for unknown names and for fields that are not flags, so a text field never reads as
    // ticked.
    return c && c->tipo == TipoCampo::Flag && dadosConfig().valor(*c).toBool();
}

QImage DefinicoesGravadas::imagem(QStringView nome) const
{
    // Only the two picture names map to stored paths; any other name gets an empty path and so a
    // null picture.
    const QString guardado = nome == u"Image2"   ? dadosConfig().CaminhoSímbolo
                             : nome == u"Image4" ? dadosConfig().CaminhoFundoPagela
                                                 : QString();
    if (guardado.trimmed().isEmpty())
        return {};
    // The stored path is resolved against the program folder; if it cannot be resolved the result
    // is a null picture.
    const auto ficheiro = Caminhos::resolverCaminho(guardado, programa().PastaDados);
    return ficheiro ? lerImagem(*ficheiro) : QImage();
}

QString DefinicoesGravadas::impressoraOriginal() const
{
    return impressoraPredefinida();
}

QString DefinicoesGravadas::impressoraPagelas() const
{
    return PagPrinter::ler(programa().PastaDados).value_or(QString());
}

QString DefinicoesGravadas::scanner() const
{
    return Scanner::escolhido();
}

ContaAlojamento AlojamentoProprio::conta()
{
    ContaAlojamento c;
    const auto caminho = Caminhos::encontrarFicheiro(programa().PastaDados, Ficheiro);
    QFile f(caminho.value_or(QString()));
    // A missing file or one that cannot be opened gives the default account, with every value
    // empty.
    if (!caminho || !f.open(QIODevice::ReadOnly))
        return c;
    for (const QByteArray &bruta : f.readAll().split('\n')) {
        const QString linha = QString::fromUtf8(bruta).trimmed();
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        // Notes are skipped, and so are lines with no '=' or with '=' first: "=x" has igual 0 and
        // is dropped.
        if (linha.startsWith(QLatin1Char(';')) || linha.startsWith(QLatin1Char('#')) || igual < 1)
            continue;
        const QString chave = linha.left(igual).trimmed();
        const QString valor = linha.mid(igual + 1).trimmed();
        // Keys match regardless of case; a repeated key keeps its last value, and unknown keys are
        // ignored.
        if (chave.compare(u"Utilizador", Qt::CaseInsensitive) == 0)
            c.utilizador = valor;
        else if (chave.compare(u"Palavra", Qt::CaseInsensitive) == 0)
            c.palavra = valor;
        else if (chave.compare(u"Servidor", Qt::CaseInsensitive) == 0)
            c.servidor = valor;
        else if (chave.compare(u"ServidorMissas", Qt::CaseInsensitive) == 0)
            c.servidorMissas = valor;
    }
    return c;
}
