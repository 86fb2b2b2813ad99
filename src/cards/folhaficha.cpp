/*
 * Reads a process and its heirs into plain records, and draws the parts shared by the printed
 * cards on one PrinterPage. lerDadosFicha runs before any drawing. The FolhaFicha methods then
 * draw straight on the page and move its pen, font and colour as they go, so each one sets the
 * state it needs. herdeiros is the only method that can start a new page. It calls
 * continuarNaPaginaSeguinte, which repeats the agency name and the table header there.
 */
#include "cards/folhaficha.h"

#include "platform/database.h"

namespace {

// Copies every column of the current row under its column name. RegistoFicha case-folds the names,
// so later lookups ignore the letter case of the schema.
RegistoFicha lerLinha(Statement &st)
{
    RegistoFicha r;
    for (int i = 0; i < st.columnCount(); ++i)
        r.definir(st.columnName(i), st.column(i));
    return r;
}

} // namespace

std::optional<DadosFicha> lerDadosFicha(Database &bd, const QString &codigo)
{
    DadosFicha d;
    {
        // The process statement sits in its own block, so it is released before the heirs
        // statement is prepared. A code with no row returns none before any heir is read.
        Statement st = bd.prepare(QStringLiteral("SELECT * FROM Defuntos WHERE Código = ?"));
        st.bind(1, codigo);
        if (!st.step())
            return std::nullopt;
        d.processo = lerLinha(st);
    }
    Statement st = bd.prepare(QStringLiteral("SELECT * FROM Herdeiros WHERE Código = ? ORDER BY item"));
    // Binds the code exactly as the process row stores it, not the caller's text.
    st.bind(1, d.processo.valor(QStringLiteral("Código")));
    while (st.step()) {
        const RegistoFicha h = lerLinha(st);
        HerdeiroFicha her;
        her.nome = h.texto(QStringLiteral("Nome"));
        her.parentesco = h.texto(QStringLiteral("Parentesco"));
        // Only a stored 1 makes a minor; Null and any other number read as not a minor.
        her.menor = h.valor(QStringLiteral("Menor")).toInt() == 1;
        her.nascimento = FormaBD::lerData(h.valor(QStringLiteral("DNascimento")));
        her.estadoCivil = h.texto(QStringLiteral("estadocivil"));
        // The separator is always added, so an heir with neither field stored still gets " / ".
        her.escola = h.texto(QStringLiteral("grauensino")) + QStringLiteral(" / ") + h.texto(QStringLiteral("ano_escola"));
        her.tutor = h.texto(QStringLiteral("Tutor"));
        d.herdeiros.push_back(std::move(her));
    }
    return d;
}

FolhaFicha::FolhaFicha(PrinterPage &pagina, const QString &nomeFuneraria, Moldura moldura)
    : m_p(pagina), m_nome(nomeFuneraria), m_m(moldura)
{
}

void FolhaFicha::cabecalho(PrinterPage::Linha fim)
{
    m_p.setCurrentX(m_m.margem);
    m_p.setCurrentY(0);
    m_p.Print({m_nome}, fim);
}

void FolhaFicha::barraTitulo(double x0, double y0, double x1, double y1, const QString &titulo, double yTexto)
{
    // The grey fill is drawn before the black outline, so the fill does not cover the outline.
    m_p.Line(PrinterPage::ComInicio | PrinterPage::ComCor | PrinterPage::CaixaCheia, x0, y0, x1, y1, QBColor(8));
    m_p.Line(PrinterPage::ComInicio | PrinterPage::ComCor | PrinterPage::Caixa, x0, y0, x1, y1, QBColor(0));
    m_p.setForeColor(QBColor(15));
    m_p.setFontBold(true);
    // Centres across the whole page width: a title 2000 twips wide starts at (12200 - 2000) / 2 =
    // 5100, whatever the bar's x0 and x1.
    m_p.setCurrentX((LarguraPagina - m_p.TextWidth(titulo)) / 2);
    m_p.setCurrentY(yTexto);
    m_p.Print({titulo});
}

void FolhaFicha::rotuloValor(double y, const QString &rotulo, const QString &valor, double fimRotulo,
                             double xValor, PrinterPage::Linha fim)
{
    m_p.setFontBold(false);
    m_p.setCurrentY(y);
    // Right-aligns the label on fimRotulo: a label 800 wide with fimRotulo 3000 starts at 2200.
    m_p.setCurrentX(fimRotulo - m_p.TextWidth(rotulo));
    m_p.Print({rotulo}, PrinterPage::Linha::Continua);
    // Bold is switched on only after the label is printed, so only the value is bold.
    m_p.setFontBold(true);
    if (xValor >= 0)
        m_p.setCurrentX(xValor);
    m_p.Print({valor}, fim);
}

void FolhaFicha::celula(double x, double y, const QString &rotulo, const QString &valor, PrinterPage::Linha fim)
{
    // With a negative x the pen is not moved at all, so y is ignored as well and the cell follows
    // on the current line.
    if (x >= 0) {
        m_p.setCurrentX(x);
        m_p.setCurrentY(y);
    }
    m_p.setForeColor(QBColor(8));
    m_p.Print({rotulo}, PrinterPage::Linha::Continua);
    m_p.setForeColor(QBColor(0));
    m_p.Print({valor}, fim);
}

void FolhaFicha::linhasCampos(const std::vector<LinhaCampos> &linhas)
{
    const int caixa = PrinterPage::ComInicio | PrinterPage::ComCor | PrinterPage::Caixa;
    const int traco = PrinterPage::ComInicio | PrinterPage::ComCor;
    // Every box and separator of every row is drawn before any text is printed.
    for (const LinhaCampos &l : linhas) {
        if (l.x0 >= 0)
            m_p.Line(caixa, l.x0, l.topo, Direita, l.base, QBColor(0));
        for (const Separador &s : l.separadores)
            m_p.Line(traco, s.x, l.topo, s.x, s.fundo < 0 ? l.base : s.fundo, QBColor(0));
    }
    for (const LinhaCampos &l : linhas)
        for (size_t i = 0; i < l.celulas.size(); ++i) {
            const Celula &c = l.celulas[i];
            // Only the last cell of each row ends the line, so the cells of a row share one line.
            celula(c.x, l.yTexto, c.rotulo, c.valor,
                   i + 1 == l.celulas.size() ? PrinterPage::Linha::Termina : PrinterPage::Linha::Continua);
        }
}

FolhaFicha::LinhaCampos FolhaFicha::linhaBens(const RegistoFicha &processo, double topo, double base, double yTexto,
                                              const QString &nMenores)
{
    auto simNao = [&](const char *campo) {
        const QVariant v = processo.valor(QString::fromUtf8(campo));
        // A Null field and any value other than 1 both print "NÃO".
        return !v.isNull() && v.toInt() == 1 ? QStringLiteral("SIM") : QStringLiteral("NÃO");
    };
    // The separators at 4000 and 8000 sit at the same x as the second and third cells, so each
    // cell starts on its own rule.
    return {topo,
            base,
            yTexto,
            1000,
            {{4000}, {8000}},
            {{1000, QStringLiteral(" Deixa bens: "), simNao("DeixaBens")},
             {4000, QStringLiteral(" Fez Testamento: "), simNao("FezTestamento")},
             {8000, QStringLiteral(" Nº de menores: "), nMenores}}};
}

const std::vector<std::pair<double, QString>> &FolhaFicha::colunasHerdeiros()
{
    static const std::vector<std::pair<double, QString>> c{
        {1000, QStringLiteral(" Nome herdeiro")}, {4800, QStringLiteral(" Parentesco")},
        {5800, QStringLiteral(" Menor")},         {6500, QStringLiteral(" D/Nascimento")},
        {8000, QStringLiteral(" Est./Civil")},    {9500, QStringLiteral(" Grau Ens./ Ano")}};
    return c;
}

void FolhaFicha::cabecalhoHerdeiros(double topo, double base, double yTexto)
{
    // The light grey fill comes first and the black outline over it, as in the title bars.
    m_p.Line(PrinterPage::ComInicio | PrinterPage::ComCor | PrinterPage::CaixaCheia, 1000, topo, Direita, base, QBColor(7));
    m_p.Line(PrinterPage::ComInicio | PrinterPage::ComCor | PrinterPage::Caixa, 1000, topo, Direita, base, QBColor(0));
    m_p.setForeColor(QBColor(0));
    m_p.setFontSize(8);
    m_p.setFontBold(true);
    m_p.setCurrentY(yTexto);
    const auto &cols = colunasHerdeiros();
    for (size_t i = 0; i < cols.size(); ++i) {
        m_p.setCurrentX(cols[i].first);
        m_p.Print({cols[i].second}, i + 1 == cols.size() ? PrinterPage::Linha::Termina : PrinterPage::Linha::Continua);
    }
}

bool FolhaFicha::dataConhecida(const QDate &d)
{
    // An invalid date prints nothing, like the two stored placeholder days.
    return d.isValid() && d != QDate(1900, 1, 1) && d != QDate(1800, 1, 1);
}

double FolhaFicha::herdeiros(const std::vector<HerdeiroFicha> &lista, const Herdeiros &h)
{
    cabecalhoHerdeiros(h.topoCabecalho, h.baseCabecalho, h.yTextoCabecalho);
    double y = h.primeiraLinha;
    for (size_t i = 0; i < lista.size(); ++i) {
        const HerdeiroFicha &her = lista[i];
        // Only a further heir opens a continuation page, so none is ever left empty.
        const double altura = her.menor ? h.deslocTutor + m_p.TextHeight() : m_p.TextHeight();
        const bool quebra = h.quebra == Herdeiros::Quebra::HerdeiroInteiro ? y + altura > FundoPagina : y >= FundoPagina;
        if (quebra) {
            continuarNaPaginaSeguinte(h);
            y = h.primeiraLinhaSeguinte;
        }
        m_p.setForeColor(QBColor(0));
        m_p.setFontSize(8);
        m_p.setFontBold(true);
        m_p.setCurrentY(y);
        auto em = [&](double x, const QString &t, PrinterPage::Linha fim = PrinterPage::Linha::Continua) {
            m_p.setCurrentX(x);
            m_p.Print({t}, fim);
        };
        // Each text starts 90 twips right of its header column, for example 1000 + 90 for the
        // name.
        em(1090, her.nome);
        em(4890, her.parentesco);
        em(5890, her.menor ? QStringLiteral("S") : QStringLiteral(" "));
        if (dataConhecida(her.nascimento))
            em(6590, her.nascimento.toString(QStringLiteral("dd-MM-yyyy")));
        if (!her.estadoCivil.isEmpty())
            em(8090, her.estadoCivil);
        // Y is set again so that the last column lands on the heir line, whichever of the optional
        // cells before it were skipped.
        m_p.setCurrentY(y);
        em(9590, her.escola, PrinterPage::Linha::Termina);
        if (her.menor) {
            m_p.setCurrentX(1090);
            m_p.setCurrentY(y + h.deslocTutor);
            m_p.setForeColor(QBColor(8));
            m_p.Print({QStringLiteral(" =>> TUTOR: ") + her.tutor});
            m_p.setForeColor(QBColor(0));
            // A minor moves y by passoTutor as well as passo, leaving room for the tutor line.
            y += h.passoTutor;
        }
        y += h.passo;
    }
    return y;
}

void FolhaFicha::continuarNaPaginaSeguinte(const Herdeiros &h)
{
    // The font is saved because the repeated agency name prints at 12 pt regular. It is restored
    // afterwards, so the heir lines keep their own font.
    const double tamanho = m_p.FontSize();
    const bool negrito = m_p.FontBold();
    // After a line that ended with Termina, the pen's y is just under that line.
    const double y = m_p.CurrentY(); // the line under the last one printed
    m_p.setForeColor(QBColor(0));
    m_p.Line(PrinterPage::ComInicio, 1000, y, Direita, y);
    const QString continua = QStringLiteral("Continua na próxima página");
    m_p.setCurrentX(Direita - m_p.TextWidth(continua));
    m_p.setCurrentY(y);
    m_p.Print({continua});
    // The new page belongs to the same print job. After it, the pen position has to be set again
    // before anything is printed.
    m_p.NewPage();
    if (h.nomeFunerariaSeguinte) {
        m_p.setFontSize(12);
        m_p.setFontBold(false);
        cabecalho();
        m_p.setFontSize(tamanho);
        m_p.setFontBold(negrito);
    }
    m_p.setCurrentX(h.xContinuacao < 0 ? m_m.margem : h.xContinuacao);
    m_p.setCurrentY(h.yContinuacao);
    m_p.Print({h.textoContinuacao});
    cabecalhoHerdeiros(h.topoCabecalhoSeguinte, h.baseCabecalhoSeguinte, h.yTextoCabecalhoSeguinte);
}
