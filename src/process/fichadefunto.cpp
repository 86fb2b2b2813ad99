#include "process/fichadefunto.h"

#include "core/leituraprocura.h"

#include "core/idade.h"
#include "process/formasdefunto.h"
#include "platform/database.h"
#include "platform/recordset.h"

#include <QStringList>

// ---- FichaDefunto --------------------------------------------------------------------------

QString FichaDefunto::texto(const QString &controlo) const { return m_valores.value(controlo).toString(); }
void FichaDefunto::setTexto(const QString &controlo, const QString &valor) { m_valores.insert(controlo, valor); }
QDate FichaDefunto::data(const QString &controlo) const { return m_valores.value(controlo).toDate(); }
void FichaDefunto::setData(const QString &controlo, const QDate &valor) { m_valores.insert(controlo, valor); }
QTime FichaDefunto::hora(const QString &controlo) const { return m_valores.value(controlo).toTime(); }
void FichaDefunto::setHora(const QString &controlo, const QTime &valor) { m_valores.insert(controlo, valor); }
bool FichaDefunto::marcado(const QString &controlo) const { return m_valores.value(controlo).toBool(); }
void FichaDefunto::setMarcado(const QString &controlo, bool valor) { m_valores.insert(controlo, valor); }

namespace {

// The range the window's date pickers hold; a stored date outside it shows as a Null.
bool cabeNoSeletor(const QDate &d) { return d.isValid() && d.year() >= 1753 && d.year() <= 9999; }

QString textoSeNulo(SeNulo regra)
{
    switch (regra) {
    case SeNulo::Branco:
        return QStringLiteral(" ");
    case SeNulo::Zero:
        return QStringLiteral("0");
    default:
        return {};
    }
}

void mostraCampo(const CampoDefunto &c, const QVariant &v, FichaDefunto &f, const QDate &hoje)
{
    const QString c0 = c.controloTexto(0);
    const bool nulo = v.isNull() || !v.isValid();
    switch (c.controlo) {
    case TipoControlo::CaixaTexto:
    case TipoControlo::CaixaMultilinha:
    case TipoControlo::Combo:
    case TipoControlo::Etiqueta:
        if (!nulo)
            f.setTexto(c0, TextoMostrado(c.mostra, TextoDeValor(v)));
        else if (c.seNulo != SeNulo::Mantem)
            f.setTexto(c0, textoSeNulo(c.seNulo)); // a Null code or name shows empty too
        return;
    case TipoControlo::SeletorData: {
        const QDate d = LerData(v);
        f.setData(c0, cabeNoSeletor(d) ? d : DataSeNulo(c.seNulo, hoje));
        return;
    }
    case TipoControlo::SeletoresDataHora: {
        const QDateTime dh = LerDataHora(v);
        if (cabeNoSeletor(dh.date())) {
            f.setData(c0, dh.date());
            f.setHora(c.controloTexto(1), dh.time());
        } else {
            f.setData(c0, DataSeNulo(c.seNulo, hoje));
            f.setHora(c.controloTexto(1), HoraSeNulo());
        }
        return;
    }
    case TipoControlo::SeletorHora: {
        const QTime h = LerHora(v);
        f.setHora(c0, h.isValid() ? h : HoraSeNulo());
        return;
    }
    case TipoControlo::CaixaVerificacao:
        if (nulo) {
            if (c.seNulo == SeNulo::Limpa)
                f.setMarcado(c0, false);
        } else {
            // A state other than 0 or 1 (an old greyed box) counts as ticked.
            f.setMarcado(c0, EstadoDeCaixa(v).value_or(v.toDouble() != 0));
        }
        return;
    case TipoControlo::ParOpcoes:
        if (!nulo) {
            const EstadoPar e = EstadoDePar(v).value_or(EstadoPar{});
            f.setMarcado(c0, e.primeira);
            f.setMarcado(c.controloTexto(1), e.segunda);
        }
        return;
    case TipoControlo::Situacao:
        if (const auto e = EstadoDeSituacao(v)) {
            f.setMarcado(c0, e->aposentado);
            f.setMarcado(c.controloTexto(1), e->reformado);
            f.setMarcado(c.controloTexto(2), e->outro);
        }
        return;
    }
}

} // namespace

void MostraLinha(const Recordset &rs, FichaDefunto &ficha, const QDate &hoje)
{
    // Every field is read before the record changes, so a missing field leaves it whole.
    std::vector<QVariant> valores;
    valores.reserve(size_t(CamposDefunto::Total));
    for (const CampoDefunto &c : CamposDefunto::todos())
        valores.push_back(rs.value(c.nomeTexto()));
    size_t i = 0;
    for (const CampoDefunto &c : CamposDefunto::todos())
        mostraCampo(c, valores[i++], ficha, hoje);
    ficha.setTexto(ControloFicha::Idade, TextoIdade(ficha.data(QStringLiteral("DNascimento")),
                                                    ficha.data(QStringLiteral("Dóbito"))));
}

QList<CelulasHerdeiro> LerHerdeiros(Recordset &rs)
{
    QList<CelulasHerdeiro> lista;
    if (rs.bof() && rs.eof())
        return lista;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        CelulasHerdeiro linha;
        for (const CampoHerdeiro &h : CamposDefunto::herdeiros()) {
            if (h.coluna < 0)
                continue;
            const QVariant v = rs.value(h.nome.toString());
            QString &celula = linha[size_t(h.coluna)];
            switch (h.forma) {
            case FormaHerdeiro::Menor:
                celula = CelulaMenor(v);
                break;
            case FormaHerdeiro::DataNascimento:
                celula = CelulaDataHerdeiro(v);
                break;
            default:
                celula = TextoDeValor(v);
                break;
            }
        }
        lista.append(linha);
    }
    return lista;
}

QList<CelulasHerdeiro> LerHerdeiros(Database &bd, std::unique_ptr<Recordset> &rs, const QString &codigo)
{
    rs.reset();
    rs = Recordset::open(bd, QStringLiteral("SELECT * FROM Herdeiros WHERE Código = ? ORDER BY item"),
                         Recordset::Tipo::Snapshot, {codigo});
    return LerHerdeiros(*rs);
}

QString TextoIdade(const QDate &nascimento, const QDate &obito)
{
    return QString::number(IdadeCompleta(nascimento, obito).value_or(0));
}

// ---- saving --------------------------------------------------------------------------------

std::optional<QVariant> ValorGuardado(const CampoDefunto &c, const FichaDefunto &f)
{
    const QString c0 = c.controloTexto(0);
    switch (c.forma) {
    case FormaCampo::Digitado:
    case FormaCampo::Aparado:
    case FormaCampo::AparadoBranco:
    case FormaCampo::Numero:
    case FormaCampo::Menores:
        return ValorDeTexto(c.forma, f.texto(c0));
    case FormaCampo::DataHora:
        return QVariant(DataHoraGuardada(f.data(c0), f.hora(c.controloTexto(1))));
    case FormaCampo::Data:
    case FormaCampo::Seletor:
        return QVariant(DataGuardada(f.data(c0)));
    case FormaCampo::Hora:
        return QVariant(HoraGuardada(f.hora(c0)));
    case FormaCampo::Par:
        return QVariant(ValorPar(f.marcado(c0), f.marcado(c.controloTexto(1))));
    case FormaCampo::Caixa:
        return QVariant(ValorCaixa(f.marcado(c0)));
    case FormaCampo::Situacao: {
        const auto v = ValorSituacao({f.marcado(c0), f.marcado(c.controloTexto(1)), f.marcado(c.controloTexto(2))});
        return v ? std::optional<QVariant>(*v) : std::nullopt;
    }
    }
    return std::nullopt;
}

bool ProcessoExiste(Database &bd, const QString &codigo)
{
    return !bd.scalar(QStringLiteral("SELECT 1 FROM Defuntos WHERE Código = ? LIMIT 1"), {codigo}).isNull();
}

namespace {

QString aspas(const QString &nome) { return QLatin1Char('"') + nome + QLatin1Char('"'); }

void gravaHerdeiros(Database &bd, const QString &codigo, const QList<CelulasHerdeiro> &herdeiros)
{
    bd.exec(QStringLiteral("DELETE FROM Herdeiros WHERE Código = ?"), {codigo});
    QStringList colunas;
    for (const CampoHerdeiro &h : CamposDefunto::herdeiros())
        if (h.forma != FormaHerdeiro::NaoEscrito)
            colunas << aspas(h.nome.toString());
    const QString sql = QStringLiteral("INSERT INTO Herdeiros (%1) VALUES (%2)")
                            .arg(colunas.join(u','), QStringList(colunas.size(), QStringLiteral("?")).join(u','));
    Statement st = bd.prepare(sql, Contexto::Escrever);
    for (const CelulasHerdeiro &linha : herdeiros) {
        if (linha[0].trimmed().isEmpty())
            continue; // only named heirs are stored
        QVariantList valores;
        for (const CampoHerdeiro &h : CamposDefunto::herdeiros()) {
            const QString celula = h.coluna >= 0 ? linha[size_t(h.coluna)] : QString();
            switch (h.forma) {
            case FormaHerdeiro::NaoEscrito:
                continue;
            case FormaHerdeiro::CodigoProcesso:
                valores << codigo;
                break;
            case FormaHerdeiro::Celula:
                valores << celula;
                break;
            case FormaHerdeiro::Menor:
                valores << ValorMenor(celula);
                break;
            case FormaHerdeiro::DataNascimento: {
                const auto d = DataNascimentoHerdeiro(celula);
                valores << (d ? QVariant(DataGuardada(*d)) : QVariant());
                break;
            }
            case FormaHerdeiro::Numero:
                valores << AnoEscola(celula);
                break;
            }
        }
        st.reset();
        st.bindAll(valores).execute();
    }
}

} // namespace

void GravaProcesso(Database &bd, const FichaDefunto &ficha)
{
    const QString codigo = ficha.texto(QStringLiteral("Código"));
    QStringList colunas;
    QVariantList valores;
    for (const CampoDefunto &c : CamposDefunto::todos()) {
        if (const auto v = ValorGuardado(c, ficha)) {
            colunas << aspas(c.nomeTexto());
            valores << *v;
        }
    }

    Transaction t(bd);
    // Asked again inside the transaction: another workstation may have added or deleted the
    // process since the operator confirmed.
    if (ProcessoExiste(bd, codigo)) {
        QStringList atribuicoes;
        for (const QString &c : colunas)
            atribuicoes << c + QStringLiteral(" = ?");
        QVariantList comCodigo = valores;
        comCodigo << codigo;
        bd.exec(QStringLiteral("UPDATE Defuntos SET %1 WHERE Código = ?").arg(atribuicoes.join(u',')), comCodigo);
    } else {
        bd.exec(QStringLiteral("INSERT INTO Defuntos (%1) VALUES (%2)")
                    .arg(colunas.join(u','), QStringList(colunas.size(), QStringLiteral("?")).join(u',')),
                valores);
    }
    gravaHerdeiros(bd, codigo, ficha.herdeiros);
    t.commit();
}

bool EliminaProcesso(Database &bd, const QString &codigo)
{
    Transaction t(bd);
    bd.exec(QStringLiteral("DELETE FROM Defuntos WHERE Código = ?"), {codigo});
    if (bd.changes() == 0)
        return false; // the transaction rolls back; nothing else is touched
    bd.exec(QStringLiteral("DELETE FROM Herdeiros WHERE Código = ?"), {codigo});
    t.commit();
    return true;
}

// ---- starting process ----------------------------------------------------------------------

QString LinhaComando(const QStringList &argumentos) { return argumentos.join(u' '); }

bool PosicaoInicial(Recordset &rs, const QString &linhaComando)
{
    if (rs.bof() && rs.eof())
        return false;
    if (!linhaComando.isEmpty() && rs.findFirst(Criterio::igual(QStringLiteral("Código"), linhaComando)))
        return true;
    rs.moveLast();
    return false;
}

ContagemProcessos ContaProcessos(Database &bd)
{
    ContagemProcessos c;
    c.total = int(ContaRegistos(bd, QStringLiteral("Defuntos")));
    c.ultimo = bd.scalar(QStringLiteral("SELECT Código FROM Defuntos ORDER BY Código DESC LIMIT 1")).toString();
    return c;
}
