/*
 * Converts a row of `Clientes` to and from the form the client boxes hold, and runs the stored
 * reads, saves and deletes of one client. FichaCliente::lerDe reads every field through one
 * accessor, so a cursor row and a LinhasLidas read give the same record. FichaCliente::escrever
 * puts it back in stored form, only the changed fields when it is given the client as shown.
 * `Observs` is split and joined through ObservsFuneral and LigacaoFuneral with "|" between pieces.
 * GravaCliente and EliminaCliente check the row read earlier (conferir) inside their own
 * transaction before writing anything, and GravaCliente rereads the saved row before committing.
 */
#include "clients/fichacliente.h"

#include "core/leituraprocura.h"

#include "core/dinheiro.h"
#include "core/modulogeral.h"
#include "platform/database.h"
#include "platform/recordset.h"
#include "core/listastabelas.h"

namespace ListasCliente {

const QStringList &tiposPreco()
{
    static const QStringList l{"PVP 1", "PVP 2", "PVP 3", "PVP 4"};
    return l;
}

const QStringList &condicoes()
{
    static const QStringList l{"Pronto Pagamento", "8 Dias", "10 Dias", "15 Dias", "20 Dias", "30 Dias",
                               "45 Dias", "60 Dias", "70 Dias", "80 Dias", "90 Dias", "100 Dias",
                               "120 Dias", "150 Dias", "180 Dias", "210 Dias", "240 Dias"};
    return l;
}

const QStringList &pagamentos()
{
    static const QStringList l{"Dinheiro", "Cheque", "Multi Banco", "Transferencia", "Outro"};
    return l;
}

const QStringList &moedas()
{
    static const QStringList l{"Euro", "Escudos", "Pesetas", "Francos franceses", "Francos belgas",
                               "Marcos", "Liras", "Libras", "Coroas", "Florins"};
    return l;
}

const QStringList &paises()
{
    static const QStringList l{"PT-Portugal", "ES-Espanha", "FR-França", "IT-Itália", "DE-Alemanha",
                               "BE-Belgica", "LU-Luxemburgo", "NO-Noruega", "DA-Dinamarca", "SV-Suécia",
                               "NL-Holanda", "PL-Polonia", "SR-Sérvia", "UK-Inglaterra", "US-Estados Unidos",
                               "RU-Russia", "BR-Brasil", "AN-Angola", "MO-Moçambique", "CV-Cabo Verde",
                               "TI-Timor", "OU-outros"};
    return l;
}

} // namespace ListasCliente

namespace {

const QString Separador = QStringLiteral("|");
// Piece 2 of `Observs` when the link has no date; lerData reads it back as "no date" because two
// blanks are no dd-MM-yyyy date.
const QString SemData = QStringLiteral("  ");
const QString FormatoData = QStringLiteral("dd-MM-yyyy");

// The stored text without the trailing blanks it was written with.
QString semBrancosFinais(const QString &t)
{
    // Only spaces are dropped, and only at the end: "Rua A  " gives "Rua A", while leading blanks
    // and tabs stay.
    qsizetype n = t.size();
    while (n > 0 && t.at(n - 1) == QLatin1Char(' '))
        --n;
    return t.left(n);
}

std::optional<qint64> inteiro(const QVariant &v)
{
    // Null, invalid and a value that does not convert (a text such as "abc") all give none rather
    // than 0, so the callers can tell a missing value from a stored zero.
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

// A stored "position + 1" as the list position; none (-1) for 0, Null or out of range.
int posicaoMaisUm(const QVariant &v, const QStringList &lista)
{
    // With the four price types, a stored 2 gives position 1 ("PVP 2"); 0, 5, a negative number or
    // Null give -1, no selection.
    const auto n = inteiro(v);
    if (!n || *n < 1 || *n > lista.size())
        return -1;
    return int(*n - 1);
}

// An amount box's text: empty is zero, otherwise the program's one parser.
std::optional<Dinheiro> valorCaixa(const QString &texto)
{
    // Dinheiro::le gives none for a text it cannot read; recusa uses that none to refuse the save,
    // and escrever then falls back to zero.
    if (texto.trimmed().isEmpty())
        return Dinheiro();
    return Dinheiro::le(texto);
}

} // namespace

QString LigacaoFuneral::textoData() const
{
    // A link without a date, or one whose date is invalid, is written with two blanks instead of a
    // date.
    return nenhuma || !data.isValid() ? SemData : data.toString(FormatoData);
}

QString LigacaoFuneral::campoComSeparador() const
{
    // Checked in this order, so the message names the first offending box. The date is not checked
    // because textoData yields only a dd-MM-yyyy text or two blanks.
    const std::pair<const char *, const QString *> campos[] = {
        {"Fune_Nome", &nome}, {"Fune_Local", &local}, {"Fune_Cemitério", &cemiterio}, {"Fune_Código", &codigo}};
    for (const auto &[nomeCampo, valor] : campos)
        if (valor->contains(Separador))
            return QString::fromUtf8(nomeCampo);
    return {};
}

void LigacaoFuneral::lerData(const QString &peca, const QDate &dataTrabalho)
{
    // An empty piece is a link that simply has no date typed yet: the working date is shown and
    // counts as a real date.
    if (peca.isEmpty()) {
        data = dataTrabalho;
        nenhuma = false;
        return;
    }
    // "dd-MM-yyyy", possibly followed by a time of day.
    const QDate d = QDate::fromString(peca.trimmed().left(10), FormatoData);
    // 01-01-1800 is the marker that textoDadosFuneral writes for "no date". That marker, two
    // blanks and unreadable text all set nenhuma, while the box still shows the working date.
    if (d.isValid() && d != QDate(1800, 1, 1)) {
        data = d;
        nenhuma = false;
    } else {
        data = dataTrabalho;
        nenhuma = true;
    }
}

ObservsFuneral ObservsFuneral::ler(const QVariant &observs, const QDate &dataTrabalho)
{
    ObservsFuneral o;
    // Set before the early returns, so a Null or plain-notes `Observs` also shows the working
    // date, with nenhuma false. texto() will then write that date as piece 2.
    o.ligacao.data = dataTrabalho;
    if (observs.isNull() || !observs.isValid())
        return o;
    const QString t = observs.toString();
    // Notes written without any "|" become the notes whole, with an empty link.
    if (!t.contains(Separador)) {
        o.observacoes = t;
        return o;
    }
    o.ligacao.nome = Separa(t, 1);
    o.ligacao.lerData(Separa(t, 2), dataTrabalho);
    o.ligacao.local = Separa(t, 3);
    o.ligacao.cemiterio = Separa(t, 4);
    o.ligacao.codigo = Separa(t, 5);
    o.observacoes = Separa(t, 6);
    return o;
}

QString ObservsFuneral::texto() const
{
    // All six pieces are always joined, so an empty link with notes "x" still gives five
    // separators before "x".
    return QStringList{ligacao.nome, ligacao.textoData(), ligacao.local, ligacao.cemiterio, ligacao.codigo, observacoes}
        .join(Separador);
}

LigacaoFuneral lerDadosFuneral(const QString &texto, const QDate &dataTrabalho)
{
    LigacaoFuneral l;
    l.nome = Separa(texto, 1);
    if (!texto.contains(Separador))
        l.nome = texto; // Separa gives a text without "|" whole as piece 1; keep blanks as they are
    l.lerData(Separa(texto, 2), dataTrabalho);
    l.local = Separa(texto, 3);
    l.cemiterio = Separa(texto, 4);
    l.codigo = Separa(texto, 5);
    return l;
}

QString textoDadosFuneral(const LigacaoFuneral &l)
{
    // Here "no date" becomes "01-01-1800", not the two blanks of `Observs`; lerData accepts both
    // forms.
    return QStringList{l.nome, l.nenhuma ? QStringLiteral("01-01-1800") : l.data.toString(FormatoData), l.local,
                       l.cemiterio, l.codigo}
        .join(Separador);
}

QString formataValorCliente(const QVariant &valor)
{
    // Null or unreadable amounts show as zero in the program's money form.
    return Dinheiro::deVariant(valor).value_or(Dinheiro()).formata();
}

FichaCliente FichaCliente::ler(const Recordset &rs, const QDate &dataTrabalho)
{
    return lerDe([&](const QString &campo) { return rs.value(campo); }, dataTrabalho);
}

FichaCliente FichaCliente::ler(const LinhasLidas &linhas, const QDate &dataTrabalho)
{
    // A save's read holds the single row of the code, so row 0 is the client.
    return lerDe([&](const QString &campo) { return linhas.valor(0, campo); }, dataTrabalho);
}

FichaCliente FichaCliente::lerDe(const std::function<QVariant(const QString &)> &campoLido, const QDate &dataTrabalho)
{
    FichaCliente f;
    // `texto` keeps trailing blanks (code, name, NIF, client type), `aparado` removes the one
    // written by comBranco, and `item` gives 0 for Null or unreadable numbers.
    const auto valor = [&](const char *campo) { return campoLido(QString::fromUtf8(campo)); };
    const auto texto = [&](const char *campo) { return valor(campo).toString(); };
    const auto aparado = [&](const char *campo) { return semBrancosFinais(texto(campo)); };
    const auto item = [&](const char *campo) { return inteiro(valor(campo)).value_or(0); };

    f.codigo = texto("Código");
    f.nome = texto("Nome");
    f.morada = aparado("Morada");
    f.localidade = aparado("Localidade");
    f.cpostal = item("CPostal");
    f.contacto = aparado("Contacto");
    f.telefone = aparado("Telefone");
    f.telefax = aparado("Fax");
    f.telemovel = aparado("Telemóvel");
    f.email = aparado("Email");
    f.internet = aparado("Internet");
    f.tipoPreco = posicaoMaisUm(valor("TipoPreço"), ListasCliente::tiposPreco());
    f.descGeral = formataValorCliente(valor("DescGeral"));
    f.condicoes = posicaoMaisUm(valor("Condições"), ListasCliente::condicoes());
    f.pagamento = posicaoMaisUm(valor("Pagamento"), ListasCliente::pagamentos());
    f.totDebito = formataValorCliente(valor("TotDébito"));
    const qint64 credito = item("Crédito");
    // Only the three options 1-3 are kept; anything else, Null included, is "none" (0).
    f.credito = credito >= 1 && credito <= 3 ? int(credito) : 0;
    f.limCredito = formataValorCliente(valor("LimCrédito"));
    f.banco = item("Banco");
    f.nconta = aparado("NConta");
    f.ncontrib = texto("NIF");
    f.moeda = posicaoMaisUm(valor("Moeda"), ListasCliente::moedas());
    f.tipoCliente = texto("TipoCliente");
    if (f.tipoCliente.isEmpty())
        f.tipoCliente = QStringLiteral("Normal"); // what the box puts back whenever it is left empty
    f.zona = item("Zona");
    f.vendedor = item("Vendedor");
    const auto mercado = inteiro(valor("mercado"));
    // `mercado` holds the position itself, not position + 1. With 22 countries, 0..21 select one;
    // 22, a negative number or Null give -1.
    f.pais = mercado && *mercado >= 0 && *mercado < ListasCliente::paises().size() ? int(*mercado) : -1;
    f.observs = ObservsFuneral::ler(valor("Observs"), dataTrabalho);
    f.identificacao = aparado("Identificação");
    return f;
}

QString FichaCliente::recusa() const
{
    // The message quotes the box's text trimmed, together with the box's caption.
    const std::pair<const char *, const QString *> valores[] = {
        {"Desconto Geral", &descGeral}, {"Total Débito", &totDebito}, {"Limite de Crédito", &limCredito}};
    for (const auto &[nomeCaixa, texto] : valores)
        if (!valorCaixa(*texto))
            return QStringLiteral("O valor \"%1\" em %2 não é um número válido.").arg(texto->trimmed(), QString::fromUtf8(nomeCaixa));
    // Amounts are checked first, so a bad amount is reported before a "|" in the funeral link.
    const QString campo = observs.ligacao.campoComSeparador();
    if (!campo.isEmpty())
        return QStringLiteral("O carácter \"|\" não é permitido nos dados do funeral (%1).").arg(campo);
    return {};
}

void FichaCliente::escrever(Recordset &rs, const FichaCliente *mostrada) const
{
    // Matches `aparado` on reading: "Rua A" is stored as "Rua A " and read back as "Rua A".
    const auto comBranco = [](const QString &t) { return QVariant(t + QLatin1Char(' ')); };
    // -1 (no selection) is stored as 0; position 1 is stored as 2.
    const auto maisUm = [](int posicao) { return QVariant(posicao < 0 ? 0 : posicao + 1); };
    // A box the operator left as it was shown keeps the stored value exactly (a Null, a
    // foreign form, a link to a list entry this workstation does not know).
    const auto mudou = [&](auto membro) { return !mostrada || this->*membro != mostrada->*membro; };
    const auto por = [&](auto membro, const char *campo, const QVariant &v) {
        if (mudou(membro))
            rs.setValue(QString::fromUtf8(campo), v);
    };
    using F = FichaCliente;

    // Always written: a new row needs its code, and for an edited row it is the same trimmed code
    // the row was found by.
    rs.setValue(QStringLiteral("Código"), codigo);
    por(&F::nome, "Nome", nome);
    por(&F::morada, "Morada", comBranco(morada));
    por(&F::localidade, "Localidade", comBranco(localidade));
    por(&F::cpostal, "CPostal", cpostal);
    por(&F::contacto, "Contacto", comBranco(contacto));
    por(&F::telefone, "Telefone", comBranco(telefone));
    por(&F::telefax, "Fax", comBranco(telefax));
    por(&F::telemovel, "Telemóvel", comBranco(telemovel));
    por(&F::email, "Email", comBranco(email));
    por(&F::internet, "Internet", comBranco(internet));
    por(&F::tipoPreco, "TipoPreço", maisUm(tipoPreco));
    const Dinheiro desconto = valorCaixa(descGeral).value_or(Dinheiro());
    if (mudou(&F::descGeral))
        rs.setValue(QStringLiteral("DescGeral"), desconto > Dinheiro() ? desconto.emDouble() : 0.0);
    por(&F::condicoes, "Condições", maisUm(condicoes));
    por(&F::pagamento, "Pagamento", maisUm(pagamento));
    if (mudou(&F::totDebito))
        rs.setValue(QStringLiteral("TotDébito"), valorCaixa(totDebito).value_or(Dinheiro()).emDouble());
    por(&F::credito, "Crédito", credito);
    const Dinheiro limite = valorCaixa(limCredito).value_or(Dinheiro());
    // A changed limit of zero or less is never written: shown "500,00" and changed to "0,00", the
    // row keeps 500.
    if (limite > Dinheiro() && mudou(&F::limCredito))
        rs.setValue(QStringLiteral("LimCrédito"), limite.emDouble());
    por(&F::banco, "Banco", banco);
    por(&F::nconta, "NConta", comBranco(nconta));
    // An empty tax number never overwrites the stored one, even when the box was emptied.
    if (!ncontrib.isEmpty())
        por(&F::ncontrib, "NIF", ncontrib);
    por(&F::moeda, "Moeda", maisUm(moeda));
    por(&F::tipoCliente, "TipoCliente", tipoCliente.isEmpty() ? QStringLiteral("Normal") : tipoCliente);
    por(&F::zona, "Zona", zona);
    por(&F::vendedor, "Vendedor", vendedor);
    // Written without the + 1 of the other lists, so "no country" goes into `mercado` as -1.
    por(&F::pais, "mercado", pais);
    // The whole link and notes are compared as one value; any difference rewrites all six pieces.
    por(&F::observs, "Observs", observs.texto());
    por(&F::identificacao, "Identificação", comBranco(identificacao));
}

QString UltimoCodigoCliente(Database &bd)
{
    // Two rows are enough because only "Temp" is ever skipped; in descending text order "Temp"
    // comes before codes made of digits.
    Statement st = bd.prepare(QStringLiteral("SELECT Código FROM Clientes ORDER BY Código DESC LIMIT 2"));
    QStringList codigos;
    while (st.step())
        codigos << st.column(0).toString();
    if (codigos.isEmpty())
        return {};
    // When "Temp" is the only client, "Temp" itself is returned.
    if (codigos[0] == QLatin1String("Temp") && codigos.size() > 1)
        return codigos[1];
    return codigos[0];
}

int TotalClientes(Database &bd)
{
    return int(ContaRegistos(bd, QStringLiteral("Clientes")));
}

// ---- the stored client ---------------------------------------------------------------------

QString CodigoCliente(const QString &typed)
{
    return typed.trimmed();
}

ClienteGuardado LerCliente(Database &bd, const QString &codigo, const QDate &dataTrabalho)
{
    ClienteGuardado c;
    // The read is kept even when it finds no row, so that a save can notice a client another
    // workstation added meanwhile. The ficha then keeps its defaults.
    c.linhas = LinhasLidas::ler(bd, ConsultaClientes::DoCodigo, {CodigoCliente(codigo)});
    if (!c.linhas.vazias())
        c.ficha = FichaCliente::ler(c.linhas, dataTrabalho);
    return c;
}

ClienteGuardado GravaCliente(Database &bd, FichaCliente f, const QString &textoPostal, const ClienteGuardado &visto,
                             const QDate &dataTrabalho)
{
    f.codigo = CodigoCliente(f.codigo);
    // Without a stored row (a new client, or a read that found none), `mostrada` is null and every
    // field is written.
    const FichaCliente *mostrada = visto.linhas.lidas() && !visto.linhas.vazias() ? &visto.ficha : nullptr;
    Transaction t(bd);
    // Checked inside the transaction, so the row cannot change between the check and the write.
    // When conferir throws, t is never committed.
    visto.linhas.conferir(bd);
    // A postal text typed that no entry of the list holds is a kind-14 entry: found, or added
    // with the client. The box's own prompt is no postal code.
    if (f.cpostal == 0 && !textoPostal.trimmed().isEmpty() && textoPostal.trimmed() != TextoPromptPostal)
        f.cpostal = RegistaCodigoPostal(bd, textoPostal);
    auto rs = Recordset::open(bd, ConsultaClientes::DoCodigo, Recordset::Tipo::Dynaset, {f.codigo});
    // No row with the code: the client is added; otherwise the existing row is edited.
    if (rs->eof())
        rs->addNew();
    else
        rs->edit();
    f.escrever(*rs, mostrada);
    rs->update();
    // The cursor is released before LerCliente reads the same row within the same transaction.
    rs.reset();
    ClienteGuardado gravado = LerCliente(bd, f.codigo, dataTrabalho);
    // Committed only after the reread, so the client returned is the one the commit keeps.
    t.commit();
    return gravado;
}

bool EliminaCliente(Database &bd, const QString &codigo, const ClienteGuardado &visto)
{
    Transaction t(bd);
    try {
        visto.linhas.conferir(bd);
    } catch (const DbError &e) {
        // The row the window showed was already deleted: reported as "no such client" rather than
        // as an error, and nothing is committed.
        if (e.numero() == ErroBD::RegistoEliminado)
            return false; // gone already
        throw;
    }
    bd.exec(QStringLiteral("DELETE FROM Clientes WHERE Código = ?"), {CodigoCliente(codigo)});
    // No row matched the trimmed code, so the transaction is left uncommitted and false is
    // returned.
    if (bd.changes() == 0)
        return false;
    t.commit();
    return true;
}
