/*
 * Draws the listings window's three printouts on a PrinterPage: the landscape listing, the
 * statistics page and the chart sheet. Each printout writes by moving the page's current X and Y
 * and printing text that either continues the line or ends it, so the header helpers must run
 * before the rows they sit above. The Imprimir functions run each printout through protegido,
 * which turns any exception into a message, discards the half-drawn job and puts the page back in
 * portrait. impressoraListagens keeps one page object for the whole run, unless a page was set
 * through setImpressoraListagens.
 */
#include "listings/impressaolistagem.h"

#include "core/definicoes.h"
#include "core/dinheiro.h"
#include "core/programa.h"

#include <QLocale>
#include <memory>

namespace {

using Linha = PrinterPage::Linha;

// The header box's colour (red 4) and the widths the listing and the statistics centre on.
const CorRGB CorCaixa = RGB(4, 0, 0);
// Page widths that text is centred on: centrado subtracts the text's width and halves the rest.
constexpr double LarguraListagem = 15800;
constexpr double LarguraEstatisticas = 11500;

// Continua keeps the current line so the next cell prints beside this one; Termina ends the line.
void escrever(PrinterPage &p, double x, const QString &texto, Linha fim = Linha::Continua)
{
    p.setCurrentX(x);
    p.Print({texto}, fim);
}

void centrado(PrinterPage &p, double largura, const QString &texto)
{
    // For example, width 15800 and a text 3000 wide give X = (15800 - 3000) / 2 = 6400.
    escrever(p, (largura - p.TextWidth(texto)) / 2, texto, Linha::Termina);
}

void regua(PrinterPage &p)
{
    p.Line(PrinterPage::PassoFim, 0, 0, p.Width(), 0);
}

void caixa(PrinterPage &p)
{
    p.setDrawWidth(1);
    // The box spans Y 330 to 630, so the title that topoPagina prints at Y 350 sits inside it.
    p.Line(PrinterPage::ComInicio | PrinterPage::Caixa | PrinterPage::ComCor, 0, 330, p.Width() - 400, 630, CorCaixa);
}

// The agency's name, the header box and the title centred in it, bold.
void topoPagina(PrinterPage &p, const QString &agencia, const QString &titulo, double largura)
{
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(14);
    p.setFontBold(true);
    p.Print({agencia});
    caixa(p);
    p.setCurrentY(350);
    p.setFontSize(10);
    centrado(p, largura, titulo);
}

QString linhaSeleccao(const DadosImpressao &d)
{
    // A date of 1 March 2024 prints as "01-03-2024".
    const QString f = QStringLiteral("dd-MM-yyyy");
    return QStringLiteral("Do código ") + d.codigoX + QStringLiteral(" ao ") + d.codigoY + QStringLiteral(" do nome '") +
           d.nomeX + QStringLiteral("' até ao nome '") + d.nomeY + QStringLiteral("' da data ") + d.dataX.toString(f) +
           QStringLiteral(" até à data ") + d.dataY.toString(f);
}

QString linhaOrdem(const DadosImpressao &d)
{
    return QStringLiteral("Listagem ordenada por: '") + d.ordenacao +
           QStringLiteral("' -  e com a Sub Ordenação por: '") + d.subOrdenacao + QStringLiteral("'");
}

void cabecalhoListagem(PrinterPage &p, const DadosImpressao &d, int pagina)
{
    p.setOrientation(PrinterPage::Paisagem);
    topoPagina(p, d.nomeFuneraria, d.legenda, LarguraListagem);
    p.setCurrentY(350);
    p.setCurrentX(14800);
    p.setFontSize(6);
    // The page number sits at the far right, on the same Y as the title.
    p.Print({QStringLiteral("Página Nº "), pagina});
    p.setCurrentY(630);
    centrado(p, LarguraListagem, linhaSeleccao(d));
    p.setCurrentY(830);
    centrado(p, LarguraListagem, linhaOrdem(d));
    p.setFontSize(6);
    p.setCurrentY(1050);
    // These X positions must stay in step with linhaDados, which prints each row's cells at the
    // same places (Idade there is at 9600).
    static const std::array<std::pair<double, const char *>, 10> titulos{{
        {0, "Código"}, {800, "Nome"}, {3500, "Localidade"}, {5800, "Freguesia"}, {7700, "Data Nasc."},
        {8500, "Data óbito"}, {9500, "Idad."}, {9900, "Local de Obito"}, {12400, "Cemitério"}, {14200, "Causa Morte"}}};
    for (size_t i = 0; i < titulos.size(); ++i)
        escrever(p, titulos[i].first, QString::fromUtf8(titulos[i].second),
                 i + 1 == titulos.size() ? Linha::Termina : Linha::Continua);
    regua(p);
    p.setFontBold(false);
    p.setFontSize(6);
}

// A row shorter than the column asked for gives an empty cell instead of reading out of range.
QString celula(const QStringList &linha, int i)
{
    return i < linha.size() ? linha.at(i) : QString();
}

void linhaDados(PrinterPage &p, const QStringList &l)
{
    p.setFontSize(6);
    escrever(p, 0, celula(l, 0));
    escrever(p, 800, celula(l, 1));
    escrever(p, 3500, celula(l, 2));
    // Cells are placed by their index in the grid row, not in column order: cell 7 goes under
    // Freguesia, 8 under Data Nasc. and 3 under Data óbito.
    escrever(p, 5800, celula(l, 7));
    escrever(p, 7700, celula(l, 8));
    escrever(p, 8500, celula(l, 3));
    escrever(p, 9600, celula(l, 4));
    escrever(p, 9900, celula(l, 5));
    escrever(p, 12400, celula(l, 6).left(40));
    // The cemetery and the cause are cut to 40 characters, and the cause is also lowercased.
    escrever(p, 14200, celula(l, 9).left(40).toLower(), Linha::Termina);
}

void linhaTotal(PrinterPage &p, const QStringList &l)
{
    regua(p);
    p.setFontBold(true);
    // Cell 6 holds the count as an amount, e.g. "1.234,00", which totalImpresso prints as "1.234".
    escrever(p, 14000, QStringLiteral("Total: ") + ImpressaoListagem::totalImpresso(celula(l, 6)), Linha::Termina);
    p.setFontBold(false);
    p.Print();
}

bool eTotal(const QStringList &l)
{
    // Only cell 5 decides: a row reading "Total:" there prints as a subtotal, whatever its other
    // cells hold.
    return celula(l, 5).trimmed() == QLatin1String("Total:");
}

// A count label read as a whole number, written "###0"; an empty or unreadable caption gives "".
QString contagem(const QString &legenda)
{
    bool ok = false;
    // " 42 " gives "42"; "" or "abc" give "".
    const qint64 n = legenda.trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : QString();
}

QString mensagemErro(const QString &inicio, const std::exception &e)
{
    // A PrinterError supplies its own number and message; any other exception gets the
    // ErroImpressora number and its what() text, read as local 8-bit.
    if (const auto *pe = dynamic_cast<const PrinterError *>(&e))
        return inicio + QString::number(pe->numero()) + QLatin1Char('\n') + pe->mensagem();
    return inicio + QString::number(PrinterError::ErroImpressora) + QLatin1Char('\n') + QString::fromLocal8Bit(e.what());
}

// Runs a printout; on any failure the half-drawn job is discarded (the next printout starts a
// new one) and the message returned. The page is back in portrait whatever happened.
template <typename F>
QString protegido(PrinterPage &p, const QString &inicio, F &&impressao)
{
    QString erro;
    try {
        impressao();
    } catch (const std::exception &e) {
        erro = mensagemErro(inicio, e);
        try {
            // KillDoc can throw too; that error is dropped so the first message is the one
            // returned.
            p.KillDoc();
        } catch (const std::exception &) {
        }
    }
    // Runs on success as well as on failure.
    p.setOrientation(PrinterPage::Retrato);
    return erro;
}

// Set from outside and never owned here; when set, it wins over s_actual.
PrinterPage *s_impressora = nullptr;
// Owns the page made on first use.
std::unique_ptr<PrinterPage> s_actual;

} // namespace

namespace ImpressaoListagem {

QString totalImpresso(const QString &celula)
{
    const auto v = Dinheiro::le(celula);
    if (!v)
        return {};
    // Integer division drops the cents: 123456 cents gives 1234 euros.
    const qint64 n = v->centimos() / 100;
    if (n == 0)
        return {};
    // Thousands by ".", as the program writes amounts.
    const QString s = Dinheiro::deEuros(n).formata();
    // Drops the last three characters, the decimal separator and its two digits.
    return s.left(s.size() - 3);
}

QRectF rectGrafico(const PrinterPage &p, bool comEstatisticas)
{
    // With the statistics the chart takes the page under their table and totals (which end
    // above Y 4500), never over them; alone it takes the top of the page.
    const double margem = 500;
    const double largura = p.Width() - 2 * margem;
    const double topo = comEstatisticas ? 4800 : 1000;
    // On a page 11000 wide: largura = 10000, giving a rectangle at (500, 4800) that is 10000 wide
    // and 5500 high.
    return {margem, topo, largura, largura * 0.55};
}

void listagem(PrinterPage &p, const DadosImpressao &d)
{
    int pagina = 1;
    cabecalhoListagem(p, d, pagina);
    // Every row of the grid prints, blank ones too: a blank name never ends the listing.
    auto imprimir = [&](const QStringList &l) {
        if (eTotal(l))
            linhaTotal(p, l);
        else
            linhaDados(p, l);
        // The page is only checked after a row is printed, so the row that reaches FimPagina stays
        // on the old page, followed by a rule, the "continues" note on the right and the next
        // page's header.
        if (p.CurrentY() >= FimPagina) {
            regua(p);
            const QString continua = QStringLiteral("Continua na próxima página");
            escrever(p, LarguraListagem - p.TextWidth(continua), continua, Linha::Termina);
            p.NewPage();
            cabecalhoListagem(p, d, ++pagina);
        }
    };
    if (d.lerListagem) {
        // For example, 1203 rows are read as windows of 500, 500 and min(500, 1203 - 1000) = 203
        // rows.
        constexpr size_t Janela = 500;
        for (size_t desde = 0; desde < d.linhasListagem; desde += Janela)
            for (const QStringList &l : d.lerListagem(desde, std::min(Janela, d.linhasListagem - desde)))
                imprimir(l);
    } else {
        // Without a reader, the whole vector in memory is printed.
        for (const QStringList &l : d.listagem)
            imprimir(l);
    }
    regua(p);
    p.setFontBold(true);
    p.Print();
    p.setFontSize(6);
    const QString totais = QStringLiteral(" Totais de Defuntos: ") + d.nClientes + QStringLiteral("    -    Homens: ") +
                           d.nMasculinos + QStringLiteral("    -    Mulheres: ") + d.nFemininos +
                           QStringLiteral("    -    Adultos: ") + d.nAdultos + QStringLiteral("    -    Crianças: ") +
                           d.nCriancas;
    // The totals print the count labels as given, unlike the statistics, which pass them through
    // contagem first.
    escrever(p, (LarguraListagem - p.TextWidth(totais)) / 2, totais);
    const QString fim = QStringLiteral("Fim da Listagem");
    // Printed on the same line as the totals, aligned to the listing's right edge.
    escrever(p, LarguraListagem - p.TextWidth(fim), fim, Linha::Termina);
    p.EndDoc();
    p.setOrientation(PrinterPage::Retrato);
}

void estatisticas(PrinterPage &p, const DadosImpressao &d)
{
    // No orientation is set here: the page keeps the one the last job left, which the Imprimir
    // wrappers always leave as portrait.
    p.setCurrentX(0);
    p.setCurrentY(0);
    topoPagina(p, d.nomeFuneraria, QStringLiteral("Estatísticas de Óbitos"), LarguraEstatisticas);
    p.setFontSize(8);
    p.setCurrentY(630);
    centrado(p, LarguraEstatisticas, linhaSeleccao(d));
    p.setCurrentY(830);
    centrado(p, LarguraEstatisticas, linhaOrdem(d));
    p.setFontSize(8);
    p.setCurrentY(1050);
    escrever(p, 500, QStringLiteral("Idade"));
    escrever(p, 1500, QStringLiteral("Masculino"));
    escrever(p, 2500, QStringLiteral("Femenino"));
    escrever(p, 3500, QStringLiteral("Total"), Linha::Termina);
    regua(p);
    p.setFontBold(false);
    // All 16 band rows print in array order, empty ones too.
    for (const QStringList &l : d.idades) {
        p.setFontSize(8);
        escrever(p, 500, celula(l, 0));
        escrever(p, 1500, celula(l, 1));
        escrever(p, 2500, celula(l, 2));
        escrever(p, 3500, celula(l, 3), Linha::Termina);
    }
    regua(p);
    p.setFontSize(8);
    p.setCurrentY(2250);
    const std::array<std::pair<const char *, const QString *>, 5> totais{{{"Total de Registos: ", &d.nClientes},
                                                                          {"Homens: ", &d.nMasculinos},
                                                                          {"Mulheres: ", &d.nFemininos},
                                                                          {"Adultos: ", &d.nAdultos},
                                                                          {"Crianças: ", &d.nCriancas}}};
    for (const auto &[rotulo, valor] : totais) {
        const QString r = QString::fromUtf8(rotulo);
        // Labels end at X 7000 and numbers at X 8000, so both columns are right-aligned.
        escrever(p, 7000 - p.TextWidth(r), r);
        const QString n = contagem(*valor);
        escrever(p, 8000 - p.TextWidth(n), n, Linha::Termina);
    }
    p.EndDoc();
}

void grafico(PrinterPage &p, const PrinterPage::Desenho &desenho, bool comEstatisticas, const DadosImpressao &d)
{
    p.setOrientation(PrinterPage::Retrato);
    p.Print({QStringLiteral(" ")});
    p.desenhar(rectGrafico(p, comEstatisticas), desenho);
    // The statistics go back to Y 0 and print on the same sheet as the chart, ending the document
    // themselves; the chart's top of 4800 keeps it below them.
    if (comEstatisticas)
        estatisticas(p, d);
    else
        p.EndDoc();
}

} // namespace ImpressaoListagem

QString ImprimirListagem(PrinterPage &p, const DadosImpressao &d)
{
    // The message is this text followed by the error number, a line break and the error text.
    return protegido(p, QStringLiteral("Erro ao Imprimir a listagem código: "), [&] { ImpressaoListagem::listagem(p, d); });
}

QString ImprimirEstatisticas(PrinterPage &p, const DadosImpressao &d)
{
    return protegido(p, QStringLiteral("Erro ao Imprimir as estatísticas código: "),
                     [&] { ImpressaoListagem::estatisticas(p, d); });
}

QString ImprimirGrafico(PrinterPage &p, const PrinterPage::Desenho &desenho, bool comEstatisticas, const DadosImpressao &d)
{
    return protegido(p, QStringLiteral("Erro ao Imprimir o gráfico código: "),
                     [&] { ImpressaoListagem::grafico(p, desenho, comEstatisticas, d); });
}

PrinterPage &impressoraListagens()
{
    // A page set by setImpressoraListagens takes over without touching s_actual.
    if (s_impressora)
        return *s_impressora;
    if (!s_actual)
        s_actual = criarPrinterPage(definicoes().impressoraOriginal(), programa().PastaDados);
    return *s_actual;
}

void setImpressoraListagens(PrinterPage *p)
{
    // The caller keeps the page alive for as long as it is set; nullptr goes back to the page kept
    // in s_actual.
    s_impressora = p;
}
