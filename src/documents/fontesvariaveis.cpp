/*
 * Gathers, once at the start of a placeholder fill, every value the fill reads, and writes dates
 * and times in Portuguese. recolher first copies the process window's controls, then the address
 * book's shown entry. It then uses the client code it took from the process to read the client row
 * and that row's postal designation from the shared database, and last finds the picture files in
 * the data folder. doPrograma only feeds recolher from the running program. The TextoData
 * functions use the fixed month and weekday tables below, so the text never depends on the
 * machine's locale.
 */
#include "documents/fontesvariaveis.h"

#include "core/dadosconfig.h"
#include "core/programa.h"
#include "documents/variaveis.h"
#include "platform/caminhos.h"
#include "platform/database.h"
#include "platform/fotos.h"
#include "platform/relogio.h"

namespace {

// Indexed by month minus one; nomeMes checks the range before indexing.
const char16_t *const Meses[] = {u"janeiro", u"fevereiro", u"março",    u"abril",   u"maio",     u"junho",
                                 u"julho",   u"agosto",    u"setembro", u"outubro", u"novembro", u"dezembro"};
// Qt numbers the weekdays from Monday = 1.
const char16_t *const DiasSemana[] = {u"segunda-feira", u"terça-feira", u"quarta-feira", u"quinta-feira",
                                      u"sexta-feira",   u"sábado",      u"domingo"};

// Pads to two digits with zeros, e.g. 5 gives "05"; a number of three or more digits is kept
// whole, not cut.
QString doisDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

QString TextoData::nomeMes(int mes)
{
    // A month outside 1-12, such as 0 or 13, gives an empty string instead of reading past the
    // table.
    return mes >= 1 && mes <= 12 ? QString::fromUtf16(Meses[mes - 1]) : QString();
}

QString TextoData::curta(const QDate &d)
{
    // The year is padded to four digits, so 5 March 987 gives "05-03-0987"; an invalid date gives
    // an empty string.
    return d.isValid() ? doisDigitos(d.day()) + u'-' + doisDigitos(d.month()) + u'-' +
                             QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'))
                       : QString();
}

QString TextoData::longa(const QDate &d)
{
    // Unlike extensa, the day here is padded: 5 March 2010 gives "05 de março de 2010".
    return d.isValid() ? doisDigitos(d.day()) + QStringLiteral(" de ") + nomeMes(d.month()) +
                             QStringLiteral(" de ") + QString::number(d.year())
                       : QString();
}

QString TextoData::extensa(const QDate &d)
{
    // dayOfWeek is 1-7 for a valid date, so a Friday (5) reads index 4, "sexta-feira"; the day is
    // not padded here.
    return d.isValid() ? QString::fromUtf16(DiasSemana[d.dayOfWeek() - 1]) + QStringLiteral(", ") +
                             QString::number(d.day()) + QStringLiteral(" de ") + nomeMes(d.month()) +
                             QStringLiteral(" de ") + QString::number(d.year())
                       : QString();
}

QString TextoData::hora(const QTime &t)
{
    // Seconds are dropped: 09:05:59 gives "09:05".
    return t.isValid() ? doisDigitos(t.hour()) + u':' + doisDigitos(t.minute()) : QString();
}

FontesVariaveis FontesVariaveis::recolher(const JanelaProcesso *processo, const JanelaEnderecos *enderecos,
                                          Database *comum, const QString &pastaDados,
                                          const QString &caminhoSimbolo, const QDateTime &agora)
{
    FontesVariaveis f;
    f.pastaDados = pastaDados;
    f.agora = agora;
    if (processo) {
        // Several variables may share one source control, so each control is read only for the
        // first variable that names it.
        for (const Variavel &v : Variaveis::todas()) {
            switch (v.forma) {
            // These forms are not read from a control of the process window.
            case FormaVariavel::Imagem:
            case FormaVariavel::Endereco:
            case FormaVariavel::Cliente:
            case FormaVariavel::ClienteDocumento:
            case FormaVariavel::ClientePostal:
            case FormaVariavel::HojeLonga:
            case FormaVariavel::HojeCurta:
                break;
            default:
                if (!f.processo.contains(v.fonte))
                    f.processo.insert(v.fonte, processo->valorControlo(v.fonte));
            }
        }
        // Set after the loop so they override anything the loop read under these names; CódigoCli
        // is needed by the client lookup below even when no variable names it.
        f.processo.insert(QStringLiteral("Código"), processo->codigo());
        f.processo.insert(QStringLiteral("CódigoCli"), processo->valorControlo(QStringLiteral("CódigoCli")));
        f.totais = processo->totaisConta();
    }
    if (enderecos)
        f.endereco = enderecos->entradaMostrada();

    // With no process window the map is empty, the code is empty and the database is never
    // queried; trimming lets " 123 " match the row "123".
    const QString cliente = f.processo.value(QStringLiteral("CódigoCli")).toString().trimmed();
    if (comum && !cliente.isEmpty()) {
        Statement s = comum->prepare(QStringLiteral("SELECT * FROM Clientes WHERE Código = ?"));
        s.bind(1, cliente);
        // A single step, so only the first matching row is kept.
        if (s.step()) {
            f.clienteEncontrado = true;
            // Each column goes into the map under its own column name.
            for (int i = 0; i < s.columnCount(); ++i)
                f.cliente.insert(s.columnName(i), s.column(i));
            const QVariant postal = f.cliente.value(QStringLiteral("CPostal"));
            // A Null CPostal skips the second query, leaving postalCliente empty.
            if (postal.isValid() && !postal.isNull()) {
                Statement t = comum->prepare(QStringLiteral("SELECT Designação FROM Tabelas WHERE Item = ?"));
                t.bind(1, postal);
                if (t.step())
                    f.postalCliente = t.column(0).toString();
            }
        }
    }

    // The pictures, found whatever the letter case of their names.
    const QString codigo = f.processo.value(QStringLiteral("Código")).toString();
    // A family is added only when its file is found, so a missing picture leaves no key in
    // imagens.
    if (auto foto = Fotos::encontrarFoto(TipoFoto::Defunto, codigo, pastaDados))
        f.imagens.insert(FamiliaImagem::Foto, *foto);
    if (auto logo = Caminhos::encontrarFicheiro(pastaDados, QStringLiteral("logotip2.bmp")))
        f.imagens.insert(FamiliaImagem::Logo, *logo);
    if (auto logo = Caminhos::encontrarFicheiro(pastaDados, QStringLiteral("logotipo.bmp")))
        f.imagens.insert(FamiliaImagem::LogoCompleto, *logo);
    // A blank symbol setting is skipped; otherwise the path is resolved against the data folder.
    if (!caminhoSimbolo.trimmed().isEmpty())
        if (auto simbolo = Caminhos::resolverCaminho(caminhoSimbolo, pastaDados))
            f.imagens.insert(FamiliaImagem::Simbolo, *simbolo);
    return f;
}

FontesVariaveis FontesVariaveis::doPrograma()
{
    Programa &p = programa();
    // With no settings loaded the symbol path is empty, so the symbol picture is left out.
    return recolher(InterfacesJanelas::processo(), InterfacesJanelas::enderecos(), p.bd.BDComum.get(),
                    p.PastaDados, p.dadosConfig ? p.dadosConfig->CaminhoSímbolo : QString(), relogio().agora());
}
