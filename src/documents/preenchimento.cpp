/*
 * Fills in the "(#...#)" placeholders in the text parts of a document, using the process, client,
 * address and totals data in FontesVariaveis. For each part, ocorrencias lists the known
 * placeholders with their positions. preencher then replaces them from last to first inside one
 * edit block, working out each variable's value once through valor. Picture placeholders become a
 * space, after which the given inserter puts the picture in. The report counts the replacements
 * and the missing pictures, and ReplaceVariables shows it through MostrarRelatorio.
 */
#include "documents/preenchimento.h"

#include "core/extenso.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/fotos.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace {

QString texto(const FontesVariaveis &f, const QString &controlo) { return f.processo.value(controlo).toString(); }

QDate data(const FontesVariaveis &f, const QString &controlo)
{
    const QVariant v = f.processo.value(controlo);
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    // A value that is not a QDate is read as text in "dd-MM-yyyy". Any other text gives an invalid
    // date.
    return QDate::fromString(v.toString().trimmed(), QStringLiteral("dd-MM-yyyy"));
}

QTime hora(const FontesVariaveis &f, const QString &controlo)
{
    const QVariant v = f.processo.value(controlo);
    if (v.metaType().id() == QMetaType::QTime)
        return v.toTime();
    // Text times are read as "H:mm", so "9:05" and "19:05" both parse.
    return QTime::fromString(v.toString().trimmed(), QStringLiteral("H:mm"));
}

bool marcado(const FontesVariaveis &f, const QString &controlo)
{
    const QVariant v = f.processo.value(controlo);
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool();
    const QString t = v.toString().trimmed();
    // Only an empty text or "0" counts as not ticked; any other text, such as "x", counts as
    // ticked.
    return !t.isEmpty() && t != QLatin1String("0");
}

// A missing or null field gives an empty text rather than the variant's own text.
QString campo(const QVariant &v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }

Dinheiro total(const FontesVariaveis &f, const QString &controlo)
{
    // "TotaisD" gives the debit and "TotaisC" the credit. Any other source name gives the balance.
    if (controlo == QLatin1String("TotaisD"))
        return f.totais.debito;
    if (controlo == QLatin1String("TotaisC"))
        return f.totais.credito;
    return f.totais.saldo;
}

struct Ocorrencia {
    int posicao;
    int comprimento;
    const Variavel *variavel;
};

// The placeholders of one text part, in document order. A "(#" that starts no placeholder is
// passed over one character at a time, so "(#x (#Nome#)" still finds "(#Nome#)".
QList<Ocorrencia> ocorrencias(QTextDocument *doc)
{
    QList<Ocorrencia> r;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QString t = b.text();
        int i = t.indexOf(QLatin1String("(#"));
        while (i >= 0) {
            // The closing "#)" is looked for only after the "(#", so the two marks cannot overlap.
            const int fim = t.indexOf(QLatin1String("#)"), i + 2);
            if (fim < 0)
                break;
            // "(#Nome#)" found at i = 4 has its "#)" at 10, so the length is 8.
            const int comprimento = fim + 2 - i;
            if (const Variavel *v = Variaveis::procurar(t.mid(i, comprimento))) {
                // The position is stored within the whole part, not the block, so the cursor in
                // preencher can use it directly.
                r.append({b.position() + i, comprimento, v});
                i = t.indexOf(QLatin1String("(#"), fim + 2);
            } else {
                // An unknown name moves the search on by one character, so a placeholder that
                // starts inside it is still found.
                i = t.indexOf(QLatin1String("(#"), i + 1);
            }
        }
    }
    return r;
}

} // namespace

QString Preenchimento::valor(const Variavel &v, const FontesVariaveis &f, bool *encontrado)
{
    if (encontrado)
        *encontrado = true;
    // A client placeholder with no client found gives the variable's own text and reports it as
    // not found. preencher then leaves the placeholder as written.
    if (v.doCliente() && !f.clienteEncontrado) {
        if (encontrado)
            *encontrado = false;
        return v.texto();
    }
    switch (v.forma) {
    case FormaVariavel::Texto:
    case FormaVariavel::ContaTexto:
        return texto(f, v.fonte);
    case FormaVariavel::TextoAparado:
        return texto(f, v.fonte).trimmed();
    case FormaVariavel::Sexo:
        return marcado(f, v.fonte) ? QStringLiteral("Masculino") : QStringLiteral("Feminino");
    case FormaVariavel::Marcado:
        return marcado(f, v.fonte) ? QStringLiteral("Sim") : QStringLiteral("Não");
    case FormaVariavel::DataLonga:
        return TextoData::longa(data(f, v.fonte));
    case FormaVariavel::DataCurta:
        return TextoData::curta(data(f, v.fonte));
    case FormaVariavel::DataExtensa:
        return TextoData::extensa(data(f, v.fonte));
    case FormaVariavel::DataExtensaMaiuscula: {
        QString t = TextoData::extensa(data(f, v.fonte));
        // Only the first letter of the long-form date is made upper case.
        if (!t.isEmpty())
            t[0] = t[0].toUpper();
        return t;
    }
    case FormaVariavel::Hora:
        return TextoData::hora(hora(f, v.fonte));
    case FormaVariavel::HojeLonga:
        return TextoData::longa(f.agora.date());
    case FormaVariavel::HojeCurta:
        return TextoData::curta(f.agora.date());
    case FormaVariavel::Endereco:
        return f.endereco.value(v.fonte).toString().trimmed();
    case FormaVariavel::Cliente:
        return campo(f.cliente.value(v.fonte));
    case FormaVariavel::ClienteDocumento: {
        const QVariant d = f.cliente.value(v.fonte);
        return d.isValid() && !d.isNull() ? d.toString() : QStringLiteral("Sem documento");
    }
    case FormaVariavel::ClientePostal:
        return f.postalCliente;
    case FormaVariavel::ContaExtenso:
        return ValorPorExtenso(total(f, v.fonte));
    case FormaVariavel::Imagem:
        // Pictures are filled in by preencher, so here they give an empty text.
        break;
    }
    return {};
}

RelatorioPreenchimento Preenchimento::preencher(const QList<QTextDocument *> &partes, const FontesVariaveis &fontes,
                                                const InserirImagem &inserir)
{
    RelatorioPreenchimento r;
    // Each value made once per fill; none for a client placeholder without the client.
    QHash<const Variavel *, std::optional<QString>> valores;
    QHash<QString, QImage> imagens;           // each picture read once per fill
    for (QTextDocument *doc : partes) {
        if (!doc)
            continue;
        const QList<Ocorrencia> lista = ocorrencias(doc);
        if (lista.isEmpty())
            continue;
        QTextCursor cursor(doc);
        // The single edit block makes the whole fill of a part one undo step.
        cursor.beginEditBlock();
        // From the last to the first, so the positions still to come stay where they were found.
        for (auto it = lista.crbegin(); it != lista.crend(); ++it) {
            const Variavel &v = *it->variavel;
            QTextCursor sonda(doc);
            // The cursor's character format is that of the character before it. Setting the
            // position one past the start gives the format of the placeholder's "(", which the
            // replacement then keeps.
            sonda.setPosition(it->posicao + 1);
            const QTextCharFormat formato = sonda.charFormat();
            cursor.setPosition(it->posicao);
            cursor.setPosition(it->posicao + it->comprimento, QTextCursor::KeepAnchor);
            if (v.forma == FormaVariavel::Imagem) {
                if (!imagens.contains(v.fonte)) {
                    const QString ficheiro = fontes.imagens.value(v.fonte);
                    // A picture with no file name is cached as a null image and counted as
                    // missing.
                    imagens.insert(v.fonte, ficheiro.isEmpty() ? QImage() : lerImagem(ficheiro));
                }
                // The placeholder is replaced by a space in its format, and the picture, when
                // there is one, goes in after it.
                cursor.insertText(QStringLiteral(" "), formato);
                ++r.substituidos;
                const QImage &img = imagens[v.fonte];
                // With no picture, or no inserter, the space stays and the picture is counted as
                // missing.
                if (img.isNull() || !inserir)
                    ++r.imagensEmFalta;
                else
                    inserir(cursor, img, v.escala);
                continue;
            }
            auto pronto = valores.constFind(&v);
            if (pronto == valores.constEnd()) {
                bool encontrado = true;
                const QString t = valor(v, fontes, &encontrado);
                // A not-found client value is cached as no value, so every other occurrence of it
                // also stays as written.
                pronto = valores.insert(&v, encontrado ? std::optional<QString>(t) : std::nullopt);
            }
            if (!pronto->has_value())
                continue; // stays as written
            // An empty value removes the placeholder instead of inserting empty text.
            if ((*pronto)->isEmpty())
                cursor.removeSelectedText();
            else
                cursor.insertText(**pronto, formato);
            ++r.substituidos;
        }
        cursor.endEditBlock();
    }
    return r;
}

void Preenchimento::inserirImagemSimples(QTextCursor &cursor, const QImage &imagem, int percentagem)
{
    QTextDocument *doc = cursor.document();
    // The resource name comes from the image's cache key, so the same image gets the same name.
    const QUrl nome(QStringLiteral("imagem://%1").arg(imagem.cacheKey()));
    doc->addResource(QTextDocument::ImageResource, nome, imagem);
    QTextImageFormat f;
    f.setName(nome.toString());
    // The size is scaled by the percentage: a 400-pixel-wide image at 50 is 200 wide.
    f.setWidth(imagem.width() * percentagem / 100.0);
    f.setHeight(imagem.height() * percentagem / 100.0);
    cursor.insertImage(f);
}

RelatorioPreenchimento ReplaceVariables(const QList<QTextDocument *> &partes, const InserirImagem &inserir)
{
    RelatorioPreenchimento r;
    try {
        r = Preenchimento::preencher(partes, FontesVariaveis::doPrograma(), inserir);
    } catch (const DbError &e) {
        r.erro = e.numero();
    }
    MostrarRelatorio(r);
    return r;
}

void MostrarRelatorio(const RelatorioPreenchimento &r)
{
    // One message is shown for each missing picture, so two missing pictures show it twice.
    for (int i = 0; i < r.imagensEmFalta; ++i)
        dialogs().mensagem(QStringLiteral("Falta a Foto do Defunto na ficha."), QStringLiteral("Erro do Utilizador"),
                           Icone::Informacao);
    if (r.erro != 0)
        dialogs().mensagem(QStringLiteral("Modifica Texto Erro: %1").arg(r.erro));
}
