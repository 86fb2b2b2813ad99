/*
 * Maps address-book entry types 0 to Quantos - 1 to their captions and their two-digit stored
 * codes, reads and writes entries of the endereços table, and positions the program's shared
 * RsEndereços cursor. Entries are read with trailing spaces cut and written back with one blank
 * appended, except Código and CPostal, which are stored and read unchanged. gravar calls conferir
 * on the rows read earlier through ler, then inserts or edits the entry inside one transaction.
 * posicionar reopens the cursor on one type's query, and cursorNoTipo tells whether the cursor is
 * still on that query.
 */
#include "clients/enderecos.h"

#include "core/programa.h"
#include "platform/database.h"
#include "platform/recordset.h"

#include <array>

namespace {

const std::array<const char *, TiposEndereco::Quantos> Legendas = {
    "Agente Funerário", "Cemitérios", "Freguesias", "Câmaras Municipais", "Crematórios", "Conservatórias",
    "Cartórios", "Hospitais", "Instituto M.Legal", "Igrejas", "Policia", "Repartição de Finanças",
    "Juntas Freguesia", "Tribunais", "Médicos", "Outros"};

// Indexed by the district number minus one; a code's first two digits, 01 to 22, select in this
// order.
const std::array<const char *, 22> Distritos = {
    "Aveiro", "Beja", "Braga", "Bragança", "Castelo Branco", "Coimbra", "Evora", "Faro", "Guarda", "Leiria", "Lisboa",
    "Portalegre", "Porto", "Santarém", "Setúbal", "Viana do Castelo", "Vila Real", "Viseu", "Angra do Heroismo",
    "Horta", "Ponta Delgada", "Funchal"};

bool tipoValido(int n)
{
    return n >= 0 && n < TiposEndereco::Quantos;
}

// The stored form of the window's texts: the text followed by one blank.
QString comBranco(const QString &t)
{
    return t + QLatin1Char(' ');
}

} // namespace

namespace TiposEndereco {

QString legenda(int n)
{
    return tipoValido(n) ? QString::fromUtf8(Legendas[size_t(n)]) : QString();
}

QString tipo(int n)
{
    // Two digits with a leading zero: type 3 is stored as "03" and type 12 as "12"; an
    // out-of-range type gives an empty string.
    return tipoValido(n) ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : QString();
}

int numero(const QString &t)
{
    // The inverse of tipo: only exactly two digits are accepted, so "3" and "3a" give -1.
    if (t.size() != 2 || !t[0].isDigit() || !t[1].isDigit())
        return -1;
    const int n = t.toInt();
    return tipoValido(n) ? n : -1;
}

QString consultaTipo(int n)
{
    // The type is written into the text rather than bound, so cursorNoTipo can compare the
    // cursor's SQL with this same string.
    return QStringLiteral("SELECT * FROM endereços WHERE tipo = '%1' ORDER BY tipo, Código").arg(tipo(n));
}

} // namespace TiposEndereco

QString NomeDistritoEndereco(const QString &codigo)
{
    // A code such as "13…" names Porto (13). Codes starting with 00 or above 22, or not starting
    // with two digits, give an empty district.
    if (codigo.size() < 2 || !codigo[0].isDigit() || !codigo[1].isDigit())
        return {};
    const int n = codigo.left(2).toInt();
    return n >= 1 && n <= int(Distritos.size()) ? QString::fromUtf8(Distritos[size_t(n - 1)]) : QString();
}

QString SemBrancosFinais(const QString &texto)
{
    qsizetype fim = texto.size();
    // Only spaces are cut, and only from the end; tabs and leading spaces stay.
    while (fim > 0 && texto[fim - 1] == QLatin1Char(' '))
        --fim;
    return texto.left(fim);
}

EntradaEndereco EntradaEndereco::deLinha(const Recordset &rs)
{
    auto t = [&](const char *campo) { return SemBrancosFinais(rs.text(QString::fromUtf8(campo))); };
    EntradaEndereco e;
    // Código and CPostal are kept as stored, without the trim the other fields get.
    e.codigo = rs.text(QStringLiteral("Código"));
    e.nome = t("Nome");
    e.morada = t("Morada");
    e.localidade = t("Localidade");
    e.cpostal = rs.text(QStringLiteral("CPostal"));
    e.nif = t("NIF");
    e.bicc = t("BICC");
    e.ssca = t("SSCA");
    e.telefone = t("Telefone");
    e.fax = t("Fax");
    e.movel = t("móvel");
    e.email = t("Email");
    e.internet = t("Internet");
    return e;
}

bool EntradaEndereco::vazia() const
{
    return *this == EntradaEndereco{};
}

QVariantMap EntradaEndereco::mapa(int tipo) const
{
    // Distrito is derived from the code and is not a field of the entry; deMapa does not read it
    // back.
    return {{QStringLiteral("tipo"), TiposEndereco::tipo(tipo)},
            {QStringLiteral("Código"), codigo},
            {QStringLiteral("Nome"), nome},
            {QStringLiteral("Morada"), morada},
            {QStringLiteral("Localidade"), localidade},
            {QStringLiteral("CPostal"), cpostal},
            {QStringLiteral("NIF"), nif},
            {QStringLiteral("BICC"), bicc},
            {QStringLiteral("SSCA"), ssca},
            {QStringLiteral("Telefone"), telefone},
            {QStringLiteral("Fax"), fax},
            {QStringLiteral("móvel"), movel},
            {QStringLiteral("Email"), email},
            {QStringLiteral("Internet"), internet},
            {QStringLiteral("Distrito"), NomeDistritoEndereco(codigo)}};
}

EntradaEndereco EntradaEndereco::deMapa(const QVariantMap &m)
{
    auto t = [&](const char *campo) { return m.value(QString::fromUtf8(campo)).toString(); };
    // Keys missing from the map read as empty strings; the order follows the fields that deLinha
    // fills.
    return {t("Código"), t("Nome"),  t("Morada"),   t("Localidade"), t("CPostal"), t("NIF"),     t("BICC"),
            t("SSCA"),   t("Telefone"), t("Fax"), t("móvel"),      t("Email"),   t("Internet")};
}

namespace LivroEnderecos {

bool existe(Database &bd, int tipo, const QString &codigo)
{
    // True when a row of that type and code exists; only whether the value is null is looked at.
    return !bd.scalar(QStringLiteral("SELECT 1 FROM endereços WHERE tipo = ? AND Código = ?"),
                      {TiposEndereco::tipo(tipo), codigo})
                .isNull();
}

const QString ConsultaEntrada = QStringLiteral("SELECT * FROM endereços WHERE tipo = ? AND Código = ?");

LinhasLidas ler(Database &bd, int tipo, const QString &codigo)
{
    return LinhasLidas::ler(bd, ConsultaEntrada, {TiposEndereco::tipo(tipo), codigo});
}

void gravar(Database &bd, int tipo, const EntradaEndereco &e, const LinhasLidas &visto)
{
    // The check, the insert or edit, and the update all happen inside one transaction that is
    // committed only at the end.
    Transaction t(bd);
    visto.conferir(bd);
    auto rs = Recordset::open(bd, ConsultaEntrada, Recordset::Tipo::Dynaset, {TiposEndereco::tipo(tipo), e.codigo});
    // No row for this type and code means a new entry; otherwise the existing row is edited. The
    // lookup uses e.codigo, so an entry saved under another code is added as a new row.
    if (rs->eof())
        rs->addNew();
    else
        rs->edit();
    rs->setValue(QStringLiteral("tipo"), TiposEndereco::tipo(tipo));
    rs->setValue(QStringLiteral("Código"), e.codigo);
    // Text fields are stored with one trailing blank, which deLinha trims off again.
    rs->setValue(QStringLiteral("Nome"), comBranco(e.nome));
    rs->setValue(QStringLiteral("Morada"), comBranco(e.morada));
    rs->setValue(QStringLiteral("Localidade"), comBranco(e.localidade));
    rs->setValue(QStringLiteral("CPostal"), e.cpostal);
    rs->setValue(QStringLiteral("NIF"), comBranco(e.nif));
    rs->setValue(QStringLiteral("BICC"), comBranco(e.bicc));
    rs->setValue(QStringLiteral("SSCA"), comBranco(e.ssca));
    rs->setValue(QStringLiteral("Telefone"), comBranco(e.telefone));
    rs->setValue(QStringLiteral("Fax"), comBranco(e.fax));
    rs->setValue(QStringLiteral("móvel"), comBranco(e.movel));
    rs->setValue(QStringLiteral("Email"), comBranco(e.email));
    rs->setValue(QStringLiteral("Internet"), comBranco(e.internet));
    rs->update();
    rs->close();
    t.commit();
}

bool eliminar(Database &bd, int tipo, const QString &codigo)
{
    Transaction t(bd);
    bd.exec(QStringLiteral("DELETE FROM endereços WHERE tipo = ? AND Código = ?"), {TiposEndereco::tipo(tipo), codigo});
    // A change count above 0 is taken as a row deleted, so false means no row matched.
    const bool apagou = bd.changes() > 0;
    t.commit();
    return apagou;
}

QList<Achado> procurarNome(Database &bd, int tipo, const QString &texto)
{
    QList<Achado> r;
    Statement st = bd.prepare(
        QStringLiteral("SELECT Nome, Código FROM endereços WHERE tipo = ? AND Nome LIKE ? ORDER BY tipo, Nome"));
    // The text is wrapped in *, so "Silva" becomes "*Silva*" as the LIKE pattern.
    st.bindAll({TiposEndereco::tipo(tipo), QStringLiteral("*%1*").arg(texto)});
    while (st.step())
        r.append({st.column(0).toString(), st.column(1).toString()});
    return r;
}

bool posicionar(int tipo, const QString &codigo)
{
    BasesDados &b = programa().bd;
    if (!b.BDEndereços)
        throw DbError(ErroBD::ObjectoInvalido, QStringLiteral("Base de dados de endereços fechada."));
    // The old cursor is released before the new one opens.
    b.RsEndereços.reset();
    b.RsEndereços = Recordset::open(*b.BDEndereços, TiposEndereco::consultaTipo(tipo));
    // An empty code or a type with no entries leaves the cursor open at its start and returns
    // false.
    if (codigo.isEmpty() || b.RsEndereços->eof())
        return false;
    return b.RsEndereços->findFirst(Criterio::igual(QStringLiteral("Código"), codigo));
}

bool cursorNoTipo(int tipo)
{
    const auto &rs = programa().bd.RsEndereços;
    // Compares the cursor's SQL text with consultaTipo's, so a match means the cursor is open on
    // exactly that type's query, as posicionar opens it.
    return rs && rs->isOpen() && rs->sql() == TiposEndereco::consultaTipo(tipo);
}

} // namespace LivroEnderecos
