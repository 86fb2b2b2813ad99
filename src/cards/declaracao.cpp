/*
 * Prints the declaration of death to the civil registry for one process. imprimirDeclaracaoDe
 * reads the process and its heirs from the processes database. imprimirDeclaracao then lays out
 * the heading, the deceased, the death, the complementary data, the optional head of household and
 * the heirs on a PrinterPage, through FolhaFicha's row grid. The page keeps font, boldness and
 * position between calls, so every Print depends on the setters before it. Small helpers turn
 * database values into date and yes/no texts.
 */
#include "cards/declaracao.h"

#include "core/programa.h"
#include "platform/database.h"

namespace {

// Returns an empty string for a null or invalid date, so the row prints only its label. Any other
// date is formatted as dd-MM-yyyy.
QString data(const QVariant &v)
{
    const QDate d = FormaBD::lerData(v);
    return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

// Null counts as false, and only exactly 1 counts as true; 0, 2 or −1 all read as false.
bool eUm(const QVariant &v)
{
    return !v.isNull() && v.toInt() == 1;
}

} // namespace

// Returns an empty string when the value is not a valid date-time. A date of 1800-01-01 marks an
// unknown date, and a time of 00:00 marks an unknown time. A known date at 00:00 gives "dd-MM-yyyy
// Hora desconhecida", and a known date and time gives "dd-MM-yyyy HH:mm:ss".
QString TextosDeclaracao::dataHoraObito(const QVariant &dobito)
{
    const QDateTime dt = FormaBD::lerDataHora(dobito);
    if (!dt.isValid())
        return {};
    QString t;
    if (dt.date() == QDate(1800, 1, 1))
        t = QStringLiteral("Data desconhecida");
    else {
        t = dt.date().toString(QStringLiteral("dd-MM-yyyy"));
        if (dt.time() != QTime(0, 0))
            t += QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
    }
    // This test is separate from the date branch, so the marker date at midnight gives "Data
    // desconhecida Hora desconhecida".
    if (dt.time() == QTime(0, 0))
        t += QStringLiteral(" Hora desconhecida");
    return t;
}

// A blank registry-office name yields an empty text, and the caller then prints the label alone.
// Otherwise the assento number is always added, even if empty, and " / year" is added only when
// the year field is not null.
QString TextosDeclaracao::conservatoria(const RegistoFicha &p, const QString &campoConserv, const QString &campoN,
                                        const QString &campoAno)
{
    const QString c = p.texto(campoConserv);
    if (c.trimmed().isEmpty())
        return {};
    QString t = c + QStringLiteral(" - Assento Nº/Ano: ") + p.texto(campoN);
    if (!p.valor(campoAno).isNull())
        t += QStringLiteral(" / ") + p.texto(campoAno);
    return t;
}

void imprimirDeclaracao(PrinterPage &pg, const QString &nomeFuneraria, const DadosFicha &dados)
{
    const RegistoFicha &p = dados.processo;
    auto t = [&](const char *campo) { return p.texto(QString::fromUtf8(campo)); };
    FolhaFicha f(pg, nomeFuneraria, {0, 280, 1000});
    const auto Continua = PrinterPage::Linha::Continua;

    // Page set-up and heading.
    pg.setFillStyle(1);
    pg.setFontName(QStringLiteral("Arial"));
    pg.setFontSize(12);
    pg.setForeColor(QBColor(0));
    pg.Print();
    pg.setFontTransparent(true);
    pg.setFontBold(false);
    f.cabecalho();
    pg.setDrawWidth(5);
    pg.setFontSize(16);
    pg.setFontBold(true);
    // Centres a title on a 12500-unit page width: x = (12500 − text width) / 2.
    auto centrado = [&](double y, const QString &titulo) {
        pg.setCurrentY(y);
        pg.setCurrentX((12500 - pg.TextWidth(titulo)) / 2);
        pg.Print({titulo});
    };
    centrado(560, QStringLiteral("Conservatória do Registo Civil"));
    pg.setFontSize(14);
    centrado(1120, QStringLiteral("Declaração de Óbito à Conservatória"));

    auto seccao = [&](int linha, const QString &titulo) {
        pg.setFontBold(true);
        pg.setCurrentY(f.linha(linha));
        pg.setCurrentX(1000);
        pg.Print({titulo});
        pg.Line(PrinterPage::PassoFim, 0, 0, pg.Width(), 0);
    };
    auto linha = [&](int n, const QString &rotulo, const QString &valor) { f.rotuloValor(f.linha(n), rotulo, valor); };

    // The deceased.
    pg.setFontSize(11);
    seccao(5, QStringLiteral("Falecido"));
    linha(6, QStringLiteral("Nome:"), t("Nome"));
    // Only a stored 1 prints Masculino. Null or any other value prints Feminino.
    linha(7, QStringLiteral("Sexo:"), eUm(p.valor(QStringLiteral("nat_sexo"))) ? QStringLiteral("Masculino") : QStringLiteral("Feminino"));
    {
        const QDate nasc = FormaBD::lerData(p.valor(QStringLiteral("DNascimento")));
        const QDate obito = FormaBD::lerData(p.valor(QStringLiteral("Dóbito")));
        // An empty age means it could not be worked out, and then nothing follows "Idade:".
        const QString idade = GrelhaFichas::idade(nasc, obito);
        f.rotuloValor(f.linha(8), QStringLiteral("Data nascimento:"), data(p.valor(QStringLiteral("DNascimento"))), 3000,
                      3100, Continua);
        pg.setFontBold(false);
        pg.Print({QStringLiteral("    -    Idade: ")}, Continua);
        pg.setFontBold(true);
        pg.Print({idade.isEmpty() ? QString() : idade + QStringLiteral(" anos")});
    }
    {
        f.rotuloValor(f.linha(9), QStringLiteral("Estado:"), t("nat_estado_civil").trimmed(), 3000, 3100, Continua);
        pg.setFontBold(false);
        // The spouse's name is cut to 40 characters before trimming. With no spouse, a blank Print
        // ends the row that Continua left open.
        const QString conjuge = t("Conj_nome").left(40).trimmed();
        if (conjuge.isEmpty())
            pg.Print({QStringLiteral(" ")});
        else {
            pg.Print({QStringLiteral(" - Cônjuge: ")}, Continua);
            pg.setFontBold(true);
            pg.Print({conjuge}, Continua);
            pg.setFontBold(false);
            const QDate dc = FormaBD::lerData(p.valor(QStringLiteral("Conj_DNascimento")));
            // A missing date or the 1800-01-01 marker leaves out the parenthesised birth date and
            // just closes the row.
            if (!dc.isValid() || dc == QDate(1800, 1, 1))
                pg.Print({QStringLiteral(" ")});
            else {
                pg.Print({QStringLiteral(" (") + dc.toString(QStringLiteral("dd-MM-yyyy"))}, Continua);
                pg.Print({QStringLiteral(")")});
            }
        }
    }
    linha(10, QStringLiteral("Natural:"), t("Nat_localidade"));
    linha(11, QStringLiteral("Freguesia:"), t("Nat_freguesia"));
    linha(12, QStringLiteral("Concelho:"), t("Nat_Cpostal"));
    linha(13, QStringLiteral("Última residência:"), t("Resi_Morada") + QStringLiteral(" - ") + t("Resi_Localidade"));
    linha(14, QStringLiteral("Freguesia:"), t("Resi_Freguesia"));
    linha(15, QStringLiteral("Concelho:"), t("Resi_Cpostal"));
    linha(16, QStringLiteral("Nome do Pai:"), t("Nat_Pai"));
    linha(17, QStringLiteral("Nome da Mãe:"), t("Nat_Mãe"));

    // The death.
    pg.setFontSize(12);
    seccao(19, QStringLiteral("Falecimento"));
    linha(20, QStringLiteral("Data e Hora:"), TextosDeclaracao::dataHoraObito(p.valor(QStringLiteral("Dóbito"))));
    linha(21, QStringLiteral("Lugar:"), t("local_falecimento"));
    linha(22, QStringLiteral("Freguesia:"), t("Obi_Freguesia"));
    linha(23, QStringLiteral("Concelho:"), t("Obi_Concelho"));
    linha(24, QStringLiteral("Causa da morte:"), t("Causa_Morte"));
    linha(25, QStringLiteral("Sepultura:"), t("t_sepultura"));
    f.rotuloValor(f.linha(26), QStringLiteral("Cemitério:"), t("Fune_Cemitério").left(60), 3000, -1);

    // Complementary data.
    pg.setFontSize(12);
    seccao(28, QStringLiteral("Dados Complementares"));
    linha(29, QStringLiteral("Nacionalidade:"), t("Nat_Nacionalidade"));
    linha(30, QStringLiteral("CC / BI / NIF: "), t("Nat_BI_CC") + QStringLiteral("  /  ") + t("Nat_Nif"));
    // An empty value still prints its label, right-aligned to end at x 3000. A trailing blank
    // closes the row, where linha would have printed the value.
    auto registo = [&](int n, const QString &rotulo, const QString &valor) {
        if (!valor.isEmpty()) {
            linha(n, rotulo, valor);
            return;
        }
        pg.setFontBold(false);
        pg.setCurrentY(f.linha(n));
        pg.setCurrentX(3000 - pg.TextWidth(rotulo));
        pg.Print({rotulo, QStringLiteral(" ")});
    };
    registo(31, QStringLiteral("Conserv. Nascimento: "),
            TextosDeclaracao::conservatoria(p, QStringLiteral("Nat_Conservatória"), QStringLiteral("Nat_Reg_N"),
                                            QStringLiteral("Nat_Reg_Ano")));
    registo(32, QStringLiteral("Conserv. Casamento: "),
            TextosDeclaracao::conservatoria(p, QStringLiteral("cas_Conservatória"), QStringLiteral("Cas_reg_N"),
                                            QStringLiteral("Cas_reg_Ano")));
    {
        const QVariant s = p.valor(QStringLiteral("nat_situação"));
        // A null situation counts as 0, which answers Não to both. 1 means retired as Aposentado,
        // 2 as Reformado, and 4 means both; both answers share row 33.
        const int sit = s.isNull() ? 0 : s.toInt();
        auto simNao = [](bool b) { return b ? QStringLiteral("Sim") : QStringLiteral("Não"); };
        f.rotuloValor(f.linha(33), QStringLiteral("Aposentado:"), simNao(sit == 1 || sit == 4), 3000, 3100, Continua);
        f.rotuloValor(f.linha(33), QStringLiteral("Reformado:"), simNao(sit == 2 || sit == 4), 6000, -1);
    }
    linha(34, QStringLiteral("Profissão: "), t("Nat_Profissão"));

    // Heirs: the bar, the assets row.
    f.barraTitulo(1000, 10080, 11200, 10360, QStringLiteral("Herdeiros"), 10080);
    pg.setFontSize(12);
    pg.setFontBold(true);
    // Read here because the property flag decides whether the head-of-household block appears and
    // where the heirs table starts.
    const bool deixaBens = eUm(p.valor(QStringLiteral("DeixaBens")));
    f.linhasCampos({FolhaFicha::linhaBens(p, 10360, 10640, f.linha(37) + 15, t("n_menores"))});

    // Head of household, only when the deceased leaves property.
    int h = 38;
    if (deixaBens) {
        pg.setFontBold(false);
        pg.setForeColor(QBColor(0));
        pg.Line(PrinterPage::ComInicio | PrinterPage::ComCor | PrinterPage::CaixaCheia, 1000, 10640, 3060, 10920, QBColor(7));
        pg.Line(PrinterPage::ComInicio | PrinterPage::ComCor | PrinterPage::Caixa, 1000, 10640, 11200, 12040, QBColor(0));
        pg.setCurrentX(1000);
        pg.setCurrentY(f.linha(38) + 15);
        pg.Print({QStringLiteral(" Cabeça de Casal:")}, Continua);
        pg.setCurrentX(3100);
        pg.Print({t("cc_nome")});
        const std::pair<const char *, const char *> linhas[] = {
            {"Morada:", "cc_morada"}, {"Localidade:", "cc_localidade"}, {"C. Postal:", "cc_cpostal"}, {"Contacto:", "Obi_Contacto"}};
        // Rows 39 to 42 hold the four address and contact fields. Each label ends at x 3000 and
        // each value starts at 3100, matching the rows above.
        int n = 39;
        for (const auto &[rotulo, campo] : linhas) {
            const QString r = QString::fromUtf8(rotulo);
            pg.setCurrentY(f.linha(n) + 15);
            pg.setCurrentX(3000 - pg.TextWidth(r));
            pg.Print({r}, Continua);
            pg.setCurrentX(3100);
            pg.Print({t(campo)});
            ++n;
        }
        h = 43;
    }
    // The heirs, going on to further pages of this job when they run past the foot.
    FolhaFicha::Herdeiros tabela;
    // The header occupies row h, its text 15 units below the row top like the other rows, and the
    // first heir goes on row h + 1.
    tabela.topoCabecalho = f.linha(h);
    tabela.baseCabecalho = f.linha(h + 1);
    tabela.yTextoCabecalho = f.linha(h) + 15;
    tabela.primeiraLinha = f.linha(h + 1);
    tabela.passo = 200;
    tabela.passoTutor = 160;
    f.herdeiros(dados.herdeiros, tabela);
    // Leaves the page with a black fore colour for whatever prints after the declaration.
    pg.setForeColor(QBColor(0));
}

// Throws DbError 3420 when the processes database is not open. Returns NaoEncontrada when the code
// matches no process. Otherwise prints with the funeral home's name and returns Impressa.
ResultadoFicha imprimirDeclaracaoDe(PrinterPage &pagina, const QString &codigo)
{
    Programa &p = programa();
    if (!p.bd.BDFunerária)
        throw DbError(3420, QStringLiteral("A base de dados dos processos não está aberta."));
    const auto dados = lerDadosFicha(*p.bd.BDFunerária, codigo);
    if (!dados)
        return ResultadoFicha::NaoEncontrada;
    imprimirDeclaracao(pagina, p.NomeFunerária, *dados);
    return ResultadoFicha::Impressa;
}
