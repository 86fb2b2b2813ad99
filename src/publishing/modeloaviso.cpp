/*
 * Reads a notice template's text into a list of items and writes the HTML block of one process
 * from those items. LerItensModelo splits the template's text, and GeraBlocoNecrologia and
 * GeraBlocoMissas then go through the helper bloco. bloco walks the item numbers from 1 to the
 * block's size, keeps most items as they were read, and replaces a fixed set of numbered items
 * with the process's fields. Every stored text goes through EscapaHtml. CodificaPagina turns the
 * finished page into Windows-1252 bytes with CR LF line ends.
 */
#include "publishing/modeloaviso.h"

#include "platform/cp1252.h"
#include "platform/database.h"
#include "publishing/publicacao.h"

#include <QUrl>

// Reads one item per pass: an optional quoted part, then up to a comma or line end. Example: "a
// ,\"b,c\"x\n\nq" gives "a", "b,c", "" (the empty line) and "q". A comma ending the text adds
// nothing ("a," gives only "a").
ItensModelo LerItensModelo(const QString &texto, int maximo)
{
    ItensModelo r;
    const qsizetype n = texto.size();
    qsizetype i = 0;
    int linha = 1;
    // True past the end of the text as well, so every scan below stops at the end without its own
    // bounds check.
    auto fimDeLinha = [&](qsizetype k) { return k >= n || texto.at(k) == u'\n' || texto.at(k) == u'\r'; };
    // Steps over one line end (CR LF, LF or CR).
    auto saltaFim = [&] {
        if (i < n && texto.at(i) == u'\r')
            ++i;
        if (i < n && texto.at(i) == u'\n')
            ++i;
        ++linha;
    };
    // With maximo 0 or less there is no limit; with maximo 2, "a,b,c" stops after "a" and "b".
    while (i < n && (maximo <= 0 || r.itens.size() < maximo)) {
        while (i < n && (texto.at(i) == u' ' || texto.at(i) == u'\t'))
            ++i;
        QString item;
        if (i < n && texto.at(i) == u'"') {
            // The closing quote counts only when it is on the same line; a quote closed on a later
            // line is treated as open.
            const qsizetype fecho = texto.indexOf(u'"', i + 1);
            qsizetype fimLinha = i + 1;
            while (!fimDeLinha(fimLinha))
                ++fimLinha;
            // The warning gives linha, the count kept by saltaFim, so it names the line where the
            // quote opened.
            if (fecho < 0 || fecho > fimLinha) {
                // One quote left open would swallow the rest of the template: it ends with its line.
                r.avisos << QStringLiteral("aspas por fechar na linha %1").arg(linha);
                item = texto.mid(i + 1, fimLinha - i - 1);
                i = fimLinha;
            } else {
                item = texto.mid(i + 1, fecho - i - 1);
                i = fecho + 1;
                // Text between the closing quote and the next comma is skipped: "\"x\" y,z" gives
                // "x" and "z".
                while (!fimDeLinha(i) && texto.at(i) != u',')
                    ++i;
            }
        } else {
            const qsizetype inicio = i;
            while (!fimDeLinha(i) && texto.at(i) != u',')
                ++i;
            item = texto.mid(inicio, i - inicio);
            // Only trailing spaces and tabs are cut; leading ones were skipped before the item
            // began.
            while (item.endsWith(u' ') || item.endsWith(u'\t'))
                item.chop(1);
        }
        r.itens << item;
        // A comma mid-line leaves i on the next item; any other stop is a line end, which saltaFim
        // steps over.
        if (i < n && texto.at(i) == u',') {
            ++i;
            // A comma at the end of a line leaves an empty item before the line end.
            if (fimDeLinha(i) && (maximo <= 0 || r.itens.size() < maximo)) {
                // At the very end of the text no empty item is added, so a final comma adds no
                // extra item.
                if (i >= n)
                    break;
                r.itens << QString();
                saltaFim();
            }
        } else if (i < n) {
            saltaFim();
        }
    }
    return r;
}

QString EscapaHtml(const QString &texto)
{
    QString r;
    // The 16 spare characters leave room for a few entities before the string has to grow.
    r.reserve(texto.size() + 16);
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case u'&': r += QStringLiteral("&amp;"); break;
        case u'<': r += QStringLiteral("&lt;"); break;
        case u'>': r += QStringLiteral("&gt;"); break;
        case u'"': r += QStringLiteral("&quot;"); break;
        default: r += c;
        }
    }
    return r;
}

QString EnderecoImagem(const QString &ficheiro)
{
    // Percent-encoding leaves only ASCII, so fromLatin1 loses nothing; "my pic.jpg" becomes
    // "my%20pic.jpg".
    return EscapaHtml(QString::fromLatin1(QUrl::toPercentEncoding(ficheiro)));
}

QByteArray CodificaPagina(const QString &html)
{
    QString t = html;
    // The three replacements give CR LF for every kind of line end: "a\r\nb\rc\nd" becomes
    // "a\r\nb\r\nc\r\nd". Doing CR LF first keeps it from turning into two breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    QByteArray r;
    r.reserve(t.size());
    // toUcs4 joins surrogate pairs, so a character outside the BMP becomes one entity: U+1F600
    // gives "&#128512;".
    for (const char32_t c : t.toUcs4()) {
        const int b = Cp1252::codigo(c);
        // A '?' from Cp1252::codigo is taken as "no byte for this character", except when the
        // character itself is '?'.
        if (b == '?' && c != U'?')
            r += "&#" + QByteArray::number(uint(c)) + ';';
        else
            r += char(b);
    }
    return r;
}

namespace {
QString texto(const DadosBloco &d, const char *campo)
{
    return EscapaHtml(d.campo(campo).toString());
}
QDateTime dataHora(const DadosBloco &d, const char *campo)
{
    return FormaBD::lerDataHora(d.campo(campo));
}
QString font(const QString &conteudo)
{
    return QStringLiteral("<font face=\"Arial\" size=\"2\">") + conteudo;
}
QString quando(const QDateTime &dt)
{
    return TextoPublicacao::dataLonga(dt.date()) + QStringLiteral(" pelas ") + TextoPublicacao::hora(dt) +
           QStringLiteral(" horas");
}

// Item numbers are 1-based, as the block writers' case labels are; an item missing from a short
// template reaches troca as an empty string.
QStringList bloco(const QStringList &itens, int tamanho, const std::function<QString(int item, const QString &lido)> &troca)
{
    QStringList r;
    for (int k = 1; k <= tamanho; ++k)
        r << troca(k, itens.value(k - 1));
    return r;
}
} // namespace

QStringList GeraBlocoNecrologia(const QStringList &itens, const DadosBloco &d)
{
    // Both values are read once here, not once for each of the 67 items.
    const QVariant cruz = d.campo("neccolocacruz");
    const QString idade = TextoPublicacao::idade(d.campo("DNascimento"), d.campo("Dóbito"));
    return bloco(itens, 67, [&](int k, const QString &lido) -> QString {
        switch (k) {
        case 9:
            return QStringLiteral("<img border=\"0\" src=\"%1\" width=\"100\" height=\"100\"></td>").arg(EnderecoImagem(d.foto));
        // Any non-null, non-zero neccolocacruz picks necrol1.gif; null or 0 picks necrol0.gif.
        case 15:
            return QStringLiteral("<img border=\"0\" src=\"%1\"></td>")
                .arg(!cruz.isNull() && cruz.toInt() != 0 ? QStringLiteral("necrol1.gif") : QStringLiteral("necrol0.gif"));
        case 20:
            // No age without both dates: never a negative one or one counted from 1800.
            return font(texto(d, "Nome") + (idade.isEmpty() ? QStringLiteral(" ") : QStringLiteral(" - (%1 anos) ").arg(idade)) +
                        QStringLiteral("</font></b></div>"));
        case 28:
            return font(QStringLiteral("N: %1 F: %2 - %3 - %4</font></span></td>")
                            .arg(TextoPublicacao::data(FormaBD::lerData(d.campo("DNascimento"))),
                                 TextoPublicacao::data(FormaBD::lerData(d.campo("Dóbito"))), texto(d, "Resi_Localidade"),
                                 texto(d, "Resi_Cpostal")));
        case 32:
            return QStringLiteral("<img src=\"line_c_lace.gif\" width=\"479\" height=\"10\"></td>");
        case 37:
            return font(EscapaHtml(d.oracao) + QStringLiteral("</font></span></td>"));
        case 51: {
            const QDateTime f = dataHora(d, "DFuneral");
            return QStringLiteral("<font color=\"#FFFFFF\" face=\"Arial\">Funeral: %1</font></b></td>").arg(quando(f));
        }
        default:
            return lido;
        }
    });
}

QStringList GeraBlocoMissas(const QStringList &itens, const DadosBloco &d)
{
    auto missa = [&](const char *rotulo, const char *data, const char *local, const QString &lido) {
        const QString sitio = d.campo(local).toString();
        // A mass with a blank place keeps the template's own item at that number, so its date is
        // not shown either.
        if (sitio.trimmed().isEmpty())
            return lido;
        return font(QStringLiteral("%1 - %2  -  Local: %3</font></span></b></td>")
                        .arg(QString::fromUtf8(rotulo), quando(dataHora(d, data)), EscapaHtml(sitio)));
    };
    // Only items 9, 17, 24, 40 and 47 take the process's data; the other 58 are copied.
    return bloco(itens, 63, [&](int k, const QString &lido) -> QString {
        switch (k) {
        case 9:
            return QStringLiteral("<img border=\"0\" src=\"%1\" width=\"133\" height=\"153\"></th>").arg(EnderecoImagem(d.foto));
        case 17:
            return font(texto(d, "Nome") + QStringLiteral(" </font></b></div>"));
        case 24:
            return font(EscapaHtml(d.oracao) + QStringLiteral("</font>"));
        case 40:
            return missa("7ºDia", "Missa7data", "Missa7Local", lido);
        case 47:
            return missa("Mês", "MissaMdata", "MissaMLocal", lido);
        default:
            return lido;
        }
    });
}
