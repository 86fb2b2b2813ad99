/*
 * Builds and draws the full death record card of one process. lerFichaCompleta gathers the process
 * row and heirs, the deceased's photo, and the paying client's row with the designation of its
 * postal code. imprimirFichaCompleta then lays the card out on a fixed grid of 310-unit rows
 * through FolhaFicha. The grid holds the header boxes, the framed photo, titled bars over field
 * rows, and the heirs table, which may run onto further pages. The client block follows, when the
 * client was found. FichaObitoImpresso checks that both databases are open, runs the two steps in
 * that order and turns the outcome into a ResultadoFicha. The TextosFichaCompleta helpers hold the
 * cell texts that need formatting.
 */
#include "cards/fichaobitoimpresso.h"

#include "core/idade.h"
#include "core/modulogeral.h"
#include "core/programa.h"
#include "platform/database.h"
#include "platform/fotos.h"

#include <QRegularExpression>

namespace {

// The card's grid: row n from 280 + 310·n, its texts 30 below its top.
constexpr double Topo = 280;
// Row height. Row 2 spans 900 to 1210 and its text starts at 930.
constexpr double Passo = 310;
// Left edge of the photo and of every row below the photo.
constexpr double Margem = 1000;
constexpr double Direita = FolhaFicha::Direita;
// The photo frame beside rows 1 to 5.
constexpr double LarguraFoto = 1550;
// The client block: at card row 45, or alone at the top of a new page when the heirs reach this.
constexpr double TopoCliente = Topo + Passo * 45;
// TopoCliente is 280 + 310·45 = 14230. When the heirs table ends at 14270 or lower on the page,
// the client block moves to a fresh page.
constexpr double LimiteCliente = 14270;
constexpr double TopoClienteSozinho = 800;

// For example, row 13 has its top at 280 + 310·13 = 4310 and its text at 4340.
double topoLinha(int n) { return Topo + Passo * n; }
double textoLinha(int n) { return topoLinha(n) + 30; }

// The photo is never drawn larger than this (twice 300 dpi over its frame), so a camera's
// picture does not make every card's file megabytes long.
constexpr int FotoMaxLargura = 646;
constexpr int FotoMaxAltura = 634;

// Any value FormaBD::lerData cannot read as a date prints as an empty cell.
QString data(const QVariant &v)
{
    const QDate d = FormaBD::lerData(v);
    return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

// Hours and minutes only; an invalid time prints nothing.
QString hora(const QTime &t) { return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString(); }

// A stored value as the printer writes it: a text as stored, a number with its blanks, Null as nothing.
QString tal(const RegistoFicha &r, const char *campo) { return PrintItem(r.valor(QString::fromUtf8(campo))).texto(); }

// A field row covering card row n, down to the top of row n+1. The separators and cells are moved
// into the row, not copied.
FolhaFicha::LinhaCampos linha(int n, double x0, std::vector<FolhaFicha::Separador> seps,
                              std::vector<FolhaFicha::Celula> celulas)
{
    return {topoLinha(n), topoLinha(n + 1), textoLinha(n), x0, std::move(seps), std::move(celulas)};
}

} // namespace

// Empty when IdadeCompleta gives no age for the two dates. Otherwise the years are followed by "
// anos", as in "83 anos".
QString TextosFichaCompleta::idade(const QVariant &dobito, const QVariant &dnascimento)
{
    const auto anos = IdadeCompleta(FormaBD::lerData(dnascimento), FormaBD::lerData(dobito));
    return anos ? QString::number(*anos) + QStringLiteral(" anos") : QString();
}

// The stored date 1800-01-01 is printed as "Desconhecida" instead of as a date.
QString TextosFichaCompleta::dataObito(const QVariant &dobito)
{
    const QDate d = FormaBD::lerData(dobito);
    if (d == QDate(1800, 1, 1))
        return QStringLiteral("Desconhecida");
    return data(dobito);
}

// A death time of exactly midnight prints as the blank "__:__". A value that cannot be read as a
// date-time prints nothing.
QString TextosFichaCompleta::horaObito(const QVariant &dobito)
{
    const QDateTime dt = FormaBD::lerDataHora(dobito);
    if (!dt.isValid())
        return {};
    return dt.time() == QTime(0, 0) ? QStringLiteral("__:__") : hora(dt.time());
}

// A Null year leaves the number followed by one space, so number 12 prints as "12 ". Otherwise the
// year follows after " / ".
QString TextosFichaCompleta::numeroAno(const QVariant &numero, const QVariant &ano)
{
    return PrintItem(numero).texto() + (ano.isNull() ? QStringLiteral(" ") : QStringLiteral(" / ") + PrintItem(ano).texto());
}

QString TextosFichaCompleta::umaLinha(const QString &texto)
{
    // CRLF is listed first, so a Windows line break becomes one space and not two.
    static const QRegularExpression quebras(QStringLiteral("\r\n|\r|\n"));
    return QString(texto).replace(quebras, QStringLiteral(" "));
}

std::optional<DadosFichaCompleta> lerFichaCompleta(Database &bdFuneraria, Database &bdComum, const QString &pastaDados,
                                                   const QString &codigo)
{
    // The only case that yields nullopt. A missing photo or client still returns a card.
    auto ficha = lerDadosFicha(bdFuneraria, codigo);
    if (!ficha)
        return std::nullopt;
    DadosFichaCompleta d;
    d.ficha = std::move(*ficha);
    const RegistoFicha &p = d.ficha.processo;

    // A missing or unreadable photo leaves the frame empty.
    if (const auto caminho = Fotos::encontrarFoto(TipoFoto::Defunto, p.texto(QStringLiteral("Código")), pastaDados)) {
        d.foto = lerImagem(*caminho, nullptr, QSize(FotoMaxLargura, FotoMaxAltura));
    }

    // A blank client code returns at once, without querying the client database or setting
    // estadoCliente.
    d.codigoCliente = p.texto(QStringLiteral("gest_cliente")).trimmed();
    if (d.codigoCliente.isEmpty())
        return d;
    Statement st = bdComum.prepare(QStringLiteral("SELECT * FROM Clientes WHERE Código = ?"));
    st.bind(1, d.codigoCliente);
    // A code with no client row is marked Desconhecido. FichaObitoImpresso then reports
    // ImpressaSemCliente.
    if (!st.step()) {
        d.estadoCliente = DadosFichaCompleta::Cliente::Desconhecido;
        return d;
    }
    d.estadoCliente = DadosFichaCompleta::Cliente::Encontrado;
    // Every column is copied by name, so the client block can read any field of the row.
    for (int i = 0; i < st.columnCount(); ++i)
        d.cliente.definir(st.columnName(i), st.column(i));
    const QVariant cpostal = d.cliente.valor(QStringLiteral("CPostal"));
    // The postal code is resolved to its designation in Tabelas. A Null code leaves codigoPostal
    // empty.
    if (!cpostal.isNull())
        d.codigoPostal = bdComum.scalar(QStringLiteral("SELECT Designação FROM Tabelas WHERE Item = ? ORDER BY Item LIMIT 1"),
                                        {cpostal})
                             .toString();
    return d;
}

// Draws onto the current job without ending it. New pages come only from the heirs table and from
// the client block's overflow.
void imprimirFichaCompleta(PrinterPage &pg, const QString &nomeFuneraria, const DadosFichaCompleta &dados)
{
    const RegistoFicha &p = dados.ficha.processo;
    // t gives a field as printed text, while v gives the raw value for fields that need their own
    // formatting.
    auto t = [&](const char *campo) { return tal(p, campo); };
    auto v = [&](const char *campo) { return p.valor(QString::fromUtf8(campo)); };
    const CorRGB preto = QBColor(0);
    // An outline box, used for the document-number and process-number frames.
    const int caixa = PrinterPage::ComInicio | PrinterPage::ComCor | PrinterPage::Caixa;
    FolhaFicha f(pg, nomeFuneraria, {Topo, Passo, Margem});
    using C = FolhaFicha::Celula;
    using S = FolhaFicha::Separador;
    auto em = [&](double x, double y) {
        pg.setCurrentX(x);
        pg.setCurrentY(y);
    };

    // Set-up: every card starts alike, whatever the printer was left with. The whole card is
    // bold, its header as the rest, as every card but the first of a run always came out.
    pg.setOrientation(PrinterPage::Retrato);
    pg.setDrawWidth(5);
    pg.setFillStyle(1);
    pg.setFontName(QStringLiteral("Arial"));
    pg.setFontSize(12);
    pg.setFontBold(true);
    pg.setForeColor(preto);
    pg.Print();
    pg.setFontTransparent(true);

    // Header: the agency name, the document and process numbers in their boxes.
    f.cabecalho(PrinterPage::Linha::Continua);
    pg.setFontSize(9);
    em(8500, 30);
    pg.Print({QStringLiteral("Doc - Nº:")});
    // The frame spans 230 to 540 vertically, and the number inside is printed at 275.
    pg.Line(caixa, 8300, 230, 9700, 540, preto);
    pg.setFontSize(10);
    em(8500, 275);
    pg.Print({PrintItem(v("gest_doc_n"))});
    pg.setFontSize(9);
    em(10000, 30);
    pg.Print({QStringLiteral("NºProcesso:")});
    pg.Line(caixa, 9800, 230, Direita, 540, preto);
    pg.setFontSize(10);
    em(10000, 275);
    pg.Print({PrintItem(v("Código"))});

    // The framed photo beside rows 1 to 5.
    pg.PaintPicture(dados.foto, Margem, topoLinha(1), LarguraFoto, Passo * 4 + Topo);
    // The frame runs from row 1's top (590) to row 6's top (2140), so rows 1 to 5 start to the
    // right of it at aoLado.
    pg.Line(caixa, Margem, topoLinha(1), Margem + LarguraFoto, topoLinha(6), preto);

    // "Dados do Falecido": its own black bar, the title at 12 points on the row's top.
    const double aoLado = Margem + LarguraFoto;
    // A filled bar over row 1, from the photo's edge to the right margin.
    pg.Line(PrinterPage::ComInicio | PrinterPage::ComCor | PrinterPage::CaixaCheia, aoLado, topoLinha(1), Direita,
            topoLinha(2), preto);
    const QString falecido = QStringLiteral("Dados do Falecido");
    pg.setForeColor(QBColor(15));
    pg.setFontBold(true);
    pg.setFontSize(12);
    // Centred on the full page width, not on the bar, which starts right of the photo.
    em((FolhaFicha::LarguraPagina - pg.TextWidth(falecido)) / 2, topoLinha(1));
    pg.Print({falecido});
    pg.setFontSize(10);
    f.linhasCampos({linha(2, aoLado, {S{9500}},
                          {C{aoLado, QStringLiteral(" Nome: "), t("Nome")},
                           C{9500, QStringLiteral(" Idade: "), TextosFichaCompleta::idade(v("Dóbito"), v("DNascimento"))}}),
                    linha(3, -1, {}, {C{aoLado, QStringLiteral(" Contacto: "), t("Obi_Contacto")}})});

    // A titled bar over row n, from x0 to the right margin, with its text at that row's text line.
    auto barra = [&](int n, double x0, const QString &titulo) {
        f.barraTitulo(x0, topoLinha(n), Direita, topoLinha(n + 1), titulo, textoLinha(n));
    };

    barra(4, aoLado, QStringLiteral("Naturalidade"));
    // Row 5 is still beside the photo. From row 6 on, rows start at the left margin.
    f.linhasCampos({linha(5, aoLado, {}, {C{aoLado, QStringLiteral(" Localidade: "), t("Nat_localidade")}}),
                    linha(6, Margem, {S{6000}},
                          {C{Margem, QStringLiteral(" Freguesia: "), t("Nat_freguesia")},
                           C{6000, QStringLiteral(" Concelho: "), t("Nat_Cpostal")}}),
                    linha(7, Margem, {S{6000}},
                          {C{Margem, QStringLiteral(" Distrito: "), t("Nat_Distrito")},
                           C{6000, QStringLiteral(" Nacionalidade: "), t("Nat_Nacionalidade")}})});

    barra(8, Margem, QStringLiteral("Residência"));
    f.linhasCampos({linha(9, Margem, {S{6500}},
                          {C{Margem, QStringLiteral(" Morada: "), t("Resi_Morada")},
                           C{6500, QStringLiteral(" Local.: "), t("Resi_Localidade").left(35)}}),
                    linha(10, Margem, {S{6000, topoLinha(12)}},
                          {C{Margem, QStringLiteral(" Freguesia: "), t("Resi_Freguesia")},
                           C{6000, QStringLiteral(" Concelho: "), t("Resi_Cpostal")}}),
                    linha(11, Margem, {},
                          {C{Margem, QStringLiteral(" Distrito: "), t("Resi_Distrito")},
                           C{6000, QStringLiteral(" País: "), t("Resi_País")}})});

    barra(12, Margem, QStringLiteral("Identificação"));
    // Null prints nothing, 1 prints "M" and any other value prints "F".
    const QVariant sexo = v("nat_sexo");
    // A Null situation reads as 0, giving "N" for both. 1 marks retired, 2 marks reformed and 4
    // marks both, so 4 prints "S" twice.
    const int situacao = v("nat_situação").toInt();
    auto sn = [](bool b) { return b ? QStringLiteral("S") : QStringLiteral("N"); };
    f.linhasCampos(
        {linha(13, Margem, {S{1990}, S{3830}},
               {C{Margem, QStringLiteral(" Sexo: "), sexo.isNull() ? QString() : sexo.toInt() == 1 ? QStringLiteral("M") : QStringLiteral("F")},
                C{2000, QStringLiteral(" Nasc.: "), data(v("DNascimento"))},
                C{3900, QStringLiteral(" NºCC / BI: "), t("Nat_BI_CC")},
                C{-1, QStringLiteral(" - NIF: "), t("Nat_Nif")},
                C{-1, QStringLiteral("  -  NºCGA/ISS: "), t("Nat_iss_CGA")}}),
         linha(14, Margem, {S{8000, topoLinha(16)}},
               {C{Margem, QStringLiteral("Conserv. Nascimento: "), t("Nat_Conservatória")},
                C{8000, QStringLiteral(" Assento Nº/Ano: "), TextosFichaCompleta::numeroAno(v("Nat_Reg_N"), v("Nat_Reg_Ano"))}}),
         linha(15, Margem, {},
               {C{Margem, QStringLiteral(" Conserv.Casam.: "), t("cas_Conservatória")},
                C{8000, QStringLiteral(" Assento Nº/Ano: "), TextosFichaCompleta::numeroAno(v("Cas_reg_N"), v("Cas_reg_Ano"))}}),
         linha(16, Margem, {S{3500}, S{6000}, S{8000}},
               {C{Margem, QStringLiteral(" Nacional.: "), t("Nat_Nacionalidade")},
                C{3530, QStringLiteral(" Aposen.: "), sn(situacao == 1 || situacao == 4)},
                C{-1, QStringLiteral("  -  Refor.: "), sn(situacao == 2 || situacao == 4)},
                C{6000, QStringLiteral(" Estado: "), t("nat_estado_civil")},
                C{8000, QStringLiteral(" Prof.: "), t("Nat_Profissão")}})});

    barra(17, Margem, QStringLiteral("Filiação"));
    // The spouse's birth date uses the same 1800-01-01 mark as the death date, but prints a single
    // space for it.
    const QVariant conjuge = v("Conj_DNascimento");
    f.linhasCampos({linha(18, Margem, {},
                          {C{Margem, QStringLiteral(" Pai: "), t("Nat_Pai").trimmed()},
                           C{-1, QStringLiteral(" * Mãe: "), t("Nat_Mãe")}}),
                    linha(19, Margem, {},
                          {C{Margem, QStringLiteral(" Cônjuge: "), t("Conj_nome")},
                           C{8000, QStringLiteral(" Dt.Nasci.: "),
                             FormaBD::lerData(conjuge) == QDate(1800, 1, 1) ? QStringLiteral(" ") : data(conjuge)}})});

    barra(20, Margem, QStringLiteral("Óbito"));
    // Null prints nothing, 1 prints "Direto" and any other value prints "Declaração".
    const QVariant registo = v("obi_reg_t");
    f.linhasCampos(
        {linha(21, Margem, {S{2740}, S{4000}},
               {C{Margem, QStringLiteral(" Data: "), TextosFichaCompleta::dataObito(v("Dóbito"))},
                C{2740, QStringLiteral(" Hora: "), TextosFichaCompleta::horaObito(v("Dóbito"))},
                C{4000, QStringLiteral(" Local: "), t("local_falecimento")}}),
         linha(22, Margem, {S{6000}},
               {C{Margem, QStringLiteral(" Freguesia: "), t("Obi_Freguesia")},
                C{6000, QStringLiteral(" Concelho: "), t("Obi_Concelho")}}),
         linha(23, Margem, {S{4000}, S{8000}},
               {C{Margem, QStringLiteral(" Distrito: "), t("Obi_Distrito")},
                C{4000, QStringLiteral(" País: "), t("Obi_País")},
                C{8000, QStringLiteral(" NºCerteficado: "), t("Obi_Cert_N")}}),
         linha(24, Margem, {S{4000}, S{9000}},
               {C{Margem, QStringLiteral(" Processo(Nº/Ano): "), t("Obi_Proces_N") + QStringLiteral(" / ") + t("Obi_Proces_Ano")},
                C{4000, QStringLiteral(" Conserv.: "), t("Obi_Conservatória")},
                C{9000, QStringLiteral(" Registo: "),
                  registo.isNull() ? QString() : registo.toInt() == 1 ? QStringLiteral("Direto") : QStringLiteral("Declaração")}})});

    barra(25, Margem, QStringLiteral("Funeral"));
    // The funeral hour comes from the same DFuneral value as its date, and is left empty when that
    // value is not a valid date-time.
    const QDateTime funeral = FormaBD::lerDataHora(v("DFuneral"));
    // Texts are cut to 45 or 75 characters so each stays inside its cell.
    f.linhasCampos({linha(26, Margem, {S{2740}, S{4000}},
                          {C{Margem, QStringLiteral(" Data: "), data(v("DFuneral"))},
                           C{2740, QStringLiteral(" Hora: "), funeral.isValid() ? hora(funeral.time()) : QString()},
                           C{4000, QStringLiteral(" Camara Ardente: "), t("Fune_Ardente").left(45)}}),
                    linha(27, Margem, {S{8000}},
                          {C{Margem, QStringLiteral(" Local Cerimónia: "), t("cerimóniaA").left(45)},
                           C{8000, QStringLiteral(" Hora: "), hora(FormaBD::lerHora(v("cerimóniaa_hora")))}}),
                    linha(28, Margem, {}, {C{Margem, QStringLiteral(" Cemitério: "), t("Fune_Cemitério").left(75)}})});

    barra(29, Margem, QStringLiteral("Outros dados"));
    f.linhasCampos({linha(30, Margem, {S{6000}, S{8000}},
                          {C{Margem, QStringLiteral(" Tipo Sepultura: "), t("t_sepultura")},
                           C{6000, QStringLiteral(" Nº: "), t("sepultura_n")},
                           C{8000, QStringLiteral(" Talhão Nº: "), t("talhão_n")}}),
                    linha(31, Margem, {}, {C{Margem, QStringLiteral(" Tipo Urna: "), t("urna_tipo")}}),
                    linha(32, Margem, {S{4000}},
                          {C{Margem, QStringLiteral(" Data Exumação: "), data(v("data_exumação"))},
                           C{4000, QStringLiteral(" Destino das Cinzas: "), t("destino_cinzas")}}),
                    linha(33, Margem, {},
                          {C{Margem, QStringLiteral(" Informação: "), TextosFichaCompleta::umaLinha(t("Sepultura_Info"))}})});

    // The heirs, going on to further pages of this job past the foot.
    barra(34, Margem, QStringLiteral("Herdeiros"));
    // Row 35 holds the property line built from n_menores, just above the heirs table's header.
    f.linhasCampos({FolhaFicha::linhaBens(p, topoLinha(35), topoLinha(36), textoLinha(35), t("n_menores"))});
    FolhaFicha::Herdeiros tabela;
    tabela.topoCabecalho = topoLinha(36);
    tabela.baseCabecalho = topoLinha(37);
    tabela.yTextoCabecalho = textoLinha(36);
    tabela.primeiraLinha = topoLinha(37);
    // Each heir takes 230 units, starting at the top of row 37.
    tabela.passo = 230;
    tabela.passoTutor = 100;
    // Past the foot, the table continues on a new page. That page opens with the continuation text
    // at (0, 200), the header text at 600 and the first heir at 830. nomeFuneraria is false here.
    tabela.quebra = FolhaFicha::Herdeiros::Quebra::DepoisDoFundo;
    tabela.nomeFunerariaSeguinte = false;
    tabela.textoContinuacao = QString(24, QLatin1Char(' ')) + QStringLiteral("Continuação da página anterior");
    tabela.xContinuacao = 0;
    tabela.yContinuacao = 200;
    tabela.yTextoCabecalhoSeguinte = 600;
    tabela.primeiraLinhaSeguinte = 830;
    // The y returned here decides where the client block goes.
    const double y = f.herdeiros(dados.ficha.herdeiros, tabela);

    // The client who pays, at row 45 of the page where the heirs ended, or alone on a new page.
    if (dados.estadoCliente != DadosFichaCompleta::Cliente::Encontrado)
        return;
    const RegistoFicha &c = dados.cliente;
    auto tc = [&](const char *campo) { return tal(c, campo); };
    double topo = TopoCliente;
    // TopoCliente is fixed, so the block goes to row 45 of whatever page the heirs ended on. For
    // example, y = 14300 moves it to a new page at 800.
    if (y >= LimiteCliente) {
        pg.NewPage();
        topo = TopoClienteSozinho;
    }
    // Row k below the block's top, where row 0 is the title bar. With topo 800, row 2 spans 1420
    // to 1730 with its text at 1450.
    auto linhaCliente = [&](int k, std::vector<S> seps, std::vector<C> celulas) {
        const double t0 = topo + Passo * k;
        return FolhaFicha::LinhaCampos{t0, t0 + Passo, t0 + 30, Margem, std::move(seps), std::move(celulas)};
    };
    pg.setFontSize(10);
    f.barraTitulo(Margem, topo, Direita, topo + Passo, QStringLiteral("Ficha do Cliente"), topo + 30);
    const QVariant nif = c.valor(QStringLiteral("NIF"));
    // A Null NIF prints a single space instead of the field's printed form.
    f.linhasCampos({linhaCliente(1, {S{3000}},
                                 {C{Margem, QStringLiteral(" Código: "), tc("Código")},
                                  C{3000, QStringLiteral(" Nome: "), tc("Nome")}}),
                    linhaCliente(2, {S{6000}},
                                 {C{Margem, QStringLiteral(" Morada: "), tc("Morada")},
                                  C{6000, QStringLiteral(" Localidade: "), tc("Localidade")}}),
                    linhaCliente(3, {S{8000}},
                                 {C{Margem, QStringLiteral(" C.Postal: "), dados.codigoPostal},
                                  C{8000, QStringLiteral(" NIF: "), nif.isNull() ? QStringLiteral(" ") : tc("NIF")}}),
                    linhaCliente(4, {S{3000}, S{5200}, S{7000}},
                                 {C{Margem, QStringLiteral(" Móvel: "), tc("Telemóvel")},
                                  C{3000, QStringLiteral(" Telefone: "), tc("Telefone")},
                                  C{5200, QStringLiteral(" Fax: "), tc("Fax")},
                                  C{7000, QStringLiteral(" Email: "), tc("Email")}}),
                    linhaCliente(5, {},
                                 {C{Margem, QStringLiteral(" Observ.: "),
                                    TextosFichaCompleta::umaLinha(Separa(c.texto(QStringLiteral("Observs")), 6))}})});
}

// Throws DbError 3420 when either database is not open, before anything is read or drawn.
ResultadoFicha FichaObitoImpresso(PrinterPage &pagina, const QString &codigo)
{
    Programa &p = programa();
    if (!p.bd.BDFunerária)
        throw DbError(3420, QStringLiteral("A base de dados dos processos não está aberta."));
    if (!p.bd.BDComum)
        throw DbError(3420, QStringLiteral("A base de dados dos clientes não está aberta."));
    // PastaDados is the folder searched for the deceased's photo.
    const auto dados = lerFichaCompleta(*p.bd.BDFunerária, *p.bd.BDComum, p.PastaDados, codigo);
    if (!dados)
        return ResultadoFicha::NaoEncontrada;
    imprimirFichaCompleta(pagina, p.NomeFunerária, *dados);
    // ImpressaSemCliente only when a client code was given and has no row. Every other printed
    // card is Impressa.
    return dados->estadoCliente == DadosFichaCompleta::Cliente::Desconhecido ? ResultadoFicha::ImpressaSemCliente
                                                                              : ResultadoFicha::Impressa;
}
