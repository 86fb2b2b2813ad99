/*
 * Prints the cards of the marked process rows as one print job each, counting printed, skipped and
 * client-less codes in a ResultadoImpressao, and turns that result into the operator's messages. A
 * failure ends the walk after the job under way is discarded. It also holds the printout
 * registered for the complete card, which FichaCompleta::impressao hands back.
 */
#include "cards/impressaofichas.h"

#include "cards/fichaobitoimpresso.h"

#include "platform/dberror.h"
#include "platform/printerpage.h"

ResultadoImpressao imprimirFichas(const GrelhaFichas &grelha, PrinterPage &pagina, const ImpressaoFicha &ficha)
{
    ResultadoImpressao r;
    // A window of rows at a time: the list may be the whole archive.
    grelha.percorrer([&](const LinhaFicha &l) {
        if (!l.marcada() || l.tipo != LinhaFicha::Tipo::Processo)
            return true;
        // A process deleted since the list was made reads as a blank row.
        const QString codigo = l.codigo().trimmed();
        if (codigo.isEmpty()) {
            // The blank code is kept as an empty entry, which mensagensImpressao shows as "(em
            // branco)".
            r.saltados << codigo;
            return true;
        }
        try {
            switch (ficha(pagina, codigo)) {
            case ResultadoFicha::Impressa:
                ++r.impressas;
                break;
            case ResultadoFicha::ImpressaSemCliente:
                ++r.impressas;
                r.semCliente << codigo;
                break;
            case ResultadoFicha::NaoEncontrada:
                r.saltados << codigo;
                break;
            }
            // EndDoc is reached after every outcome of the switch, the NaoEncontrada case
            // included, so each process row closes its own job before the next row begins.
            pagina.EndDoc();
        } catch (const DbError &e) {
            r.erro = e.numero();
            r.textoErro = e.texto();
        } catch (const PrinterError &e) {
            r.erro = e.numero();
            r.textoErro = e.mensagem();
        }
        // Checked outside the catch blocks so KillDoc runs once for either kind of failure; a
        // failure inside KillDoc itself is swallowed, so the number already recorded stays in the
        // result.
        if (r.erro) {
            // What was drawn of this process is discarded, neither sent half-done nor kept for
            // the next job.
            try {
                pagina.KillDoc();
            } catch (const PrinterError &) {
            }
            return false;
        }
        return true;
    }, true);
    return r;
}

std::vector<MensagemImpressao> mensagensImpressao(const ResultadoImpressao &r, const QString &rotina)
{
    std::vector<MensagemImpressao> m;
    // Messages come in a fixed order: the error first, then one per client-less process, then a
    // single list of every skipped code. Example: saltados {"", "P2"} gives one message listing
    // "(em branco)" and "P2".
    if (r.erro)
        m.push_back({QStringLiteral("Erro '%1' Código: %2").arg(rotina).arg(r.erro), QString()});
    for (const QString &c : r.semCliente)
        m.push_back({QStringLiteral("O código do cliente neste processo é inválido ou não existe.\n"
                                    "A Ficha de Cliente não será impressa\n(processo %1)")
                         .arg(c),
                     QStringLiteral("Erro na Procura")});
    if (!r.saltados.isEmpty()) {
        QStringList linhas;
        for (const QString &c : r.saltados)
            linhas << (c.isEmpty() ? QStringLiteral("(em branco)") : c);
        m.push_back({QStringLiteral("Não foram impressos os processos seguintes (código em branco ou sem processo):\n") +
                         linhas.join(QStringLiteral("\n")),
                     QStringLiteral("Impressão de Fichas")});
    }
    return m;
}

namespace {
ImpressaoFicha &registada()
{
    // A function-local static, so the registration lasts for the whole program and is shared by
    // every caller.
    static ImpressaoFicha f;
    return f;
}
}

void FichaCompleta::registar(ImpressaoFicha ficha)
{
    registada() = std::move(ficha);
}

ImpressaoFicha FichaCompleta::impressao()
{
    // An empty std::function tests false, so registering an empty one falls back to
    // FichaObitoImpresso.
    return registada() ? registada() : ImpressaoFicha(FichaObitoImpresso);
}
