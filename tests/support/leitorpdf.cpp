/*
 * Runs poppler's pdftotext with -bbox and waits up to 30 seconds; on any failure it returns no
 * pages, with erro holding the reason and the tool's error output. Otherwise it cuts the output at
 * each closing page tag and reads each page's size and each word's box by regular expression. It
 * then scales points to twips and unescapes each word's entities. procurar and textoTodo work on
 * one page's words in the order pdftotext gave them.
 */
#include "support/leitorpdf.h"

#include <QProcess>
#include <QRegularExpression>

namespace {
// &amp; is replaced last, so "&amp;lt;" becomes the text "&lt;" rather than "<".
QString desescapar(QString s)
{
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&apos;"), QLatin1String("'"));
    s.replace(QLatin1String("&#39;"), QLatin1String("'"));
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return s;
}
constexpr double TwipsPorPontoPdf = 20.0;
}

std::vector<PalavraPdf> PaginaPdf::procurar(const QString &texto) const
{
    std::vector<PalavraPdf> v;
    for (const PalavraPdf &p : palavras)
        if (p.texto == texto)
            v.push_back(p);
    return v;
}

QString PaginaPdf::textoTodo() const
{
    QStringList l;
    for (const PalavraPdf &p : palavras)
        l << p.texto;
    return l.join(QLatin1Char(' '));
}

LeitorPdf LeitorPdf::ler(const QString &ficheiro)
{
    LeitorPdf r;
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), ficheiro, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        r.erro = QStringLiteral("pdftotext falhou (poppler-utils instalado?): %1 %2")
                     .arg(p.errorString(), QString::fromLocal8Bit(p.readAllStandardError()));
        return r;
    }
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression rePagina(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    static const QRegularExpression rePalavra(QStringLiteral(
        R"re(<word xMin="([\d.-]+)" yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)">([^<]*)</word>)re"));
    // The part after the last page has no page tag and is skipped.
    const QStringList partes = html.split(QStringLiteral("</page>"));
    for (const QString &parte : partes) {
        const auto mp = rePagina.match(parte);
        if (!mp.hasMatch())
            continue;
        PaginaPdf pagina;
        // Points are multiplied by 20: a page 612 points wide is 12240 twips.
        pagina.tamanho = QSizeF(mp.captured(1).toDouble(), mp.captured(2).toDouble()) * TwipsPorPontoPdf;
        for (auto it = rePalavra.globalMatch(parte); it.hasNext();) {
            const auto m = it.next();
            const QPointF a(m.captured(1).toDouble(), m.captured(2).toDouble());
            const QPointF b(m.captured(3).toDouble(), m.captured(4).toDouble());
            pagina.palavras.push_back({desescapar(m.captured(5)), QRectF(a * TwipsPorPontoPdf, b * TwipsPorPontoPdf)});
        }
        r.paginas.push_back(std::move(pagina));
    }
    return r;
}
