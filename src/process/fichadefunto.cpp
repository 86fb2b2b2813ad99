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
        else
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
            f.setMarcado(c0, false); // never what the process shown before had
        } else {
            // A state other than 0 or 1 (an old greyed box) counts as ticked.
            f.setMarcado(c0, EstadoDeCaixa(v).value_or(v.toDouble() != 0));
        }
        return;
    case TipoControlo::ParOpcoes: {
        // A Null selects neither option, as 0 and an index out of range do.
        const EstadoPar e = nulo ? EstadoPar{} : EstadoDePar(v).value_or(EstadoPar{});
        f.setMarcado(c0, e.primeira);
        f.setMarcado(c.controloTexto(1), e.segunda);
        return;
    }
    case TipoControlo::Situacao: {
        // Null or a value the boxes cannot show: none ticked (a save left so keeps the value).
        const auto e = EstadoDeSituacao(v);
        f.setMarcado(c0, e && e->aposentado);
        f.setMarcado(c.controloTexto(1), e && e->reformado);
        f.setMarcado(c.controloTexto(2), e && e->outro);
        return;
    }
    }
}

} // namespace

namespace {

// Every field is read before the record changes, so a missing field leaves it whole.
template <typename Valor>
void mostraValores(Valor &&valor, FichaDefunto &ficha, const QDate &hoje)
{
    std::vector<QVariant> valores;
    valores.reserve(size_t(CamposDefunto::Total));
    for (const CampoDefunto &c : CamposDefunto::todos())
        valores.push_back(valor(c.nomeTexto()));
    size_t i = 0;
    for (const CampoDefunto &c : CamposDefunto::todos())
        mostraCampo(c, valores[i++], ficha, hoje);
    ficha.setTexto(ControloFicha::Idade, TextoIdade(ficha.data(QStringLiteral("DNascimento")),
                                                    ficha.data(QStringLiteral("Dóbito"))));
}

// Column positions of stored rows by name without regard to case, as cursors find fields.
QHash<QString, int> indicePorNome(const QStringList &colunas)
{
    QHash<QString, int> r;
    for (int i = 0; i < colunas.size(); ++i)
        r.insert(colunas[i].toCaseFolded(), i);
    return r;
}

template <typename Valor>
CelulasHerdeiro celulasHerdeiro(Valor &&valor)
{
    CelulasHerdeiro linha;
    for (const CampoHerdeiro &h : CamposDefunto::herdeiros()) {
        if (h.coluna < 0)
            continue;
        const QVariant v = valor(h.nome.toString());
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
    return linha;
}

// A reader of one stored row by column name; 3265 for a column the table lacks.
struct LeitorLinha {
    const QVariantList &linha;
    const QHash<QString, int> &indice;
    QVariant operator()(const QString &nome) const
    {
        const int i = indice.value(nome.toCaseFolded(), -1);
        if (i < 0)
            throw DbError(ErroBD::CampoInexistente, QStringLiteral("Campo inexistente: %1").arg(nome));
        return linha[i];
    }
};

} // namespace

void MostraLinha(const Recordset &rs, FichaDefunto &ficha, const QDate &hoje)
{
    mostraValores([&](const QString &nome) { return rs.value(nome); }, ficha, hoje);
}

QList<CelulasHerdeiro> LerHerdeiros(Recordset &rs)
{
    QList<CelulasHerdeiro> lista;
    if (rs.bof() && rs.eof())
        return lista;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        lista.append(celulasHerdeiro([&](const QString &nome) { return rs.value(nome); }));
    return lista;
}

QList<CelulasHerdeiro> LerHerdeiros(const LinhasLidas &linhas)
{
    QList<CelulasHerdeiro> lista;
    const QHash<QString, int> indice = indicePorNome(linhas.colunas());
    for (const QVariantList &l : linhas.linhas())
        lista.append(celulasHerdeiro(LeitorLinha{l, indice}));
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

// The stored value of a grid cell in its column's form; nullopt for the columns the grid does
// not write.
std::optional<QVariant> valorHerdeiro(const CampoHerdeiro &h, const QString &celula, const QString &codigo)
{
    switch (h.forma) {
    case FormaHerdeiro::NaoEscrito:
        return std::nullopt;
    case FormaHerdeiro::CodigoProcesso:
        return QVariant(codigo);
    case FormaHerdeiro::Celula:
        return QVariant(celula);
    case FormaHerdeiro::Menor:
        return QVariant(ValorMenor(celula));
    case FormaHerdeiro::DataNascimento: {
        const auto d = DataNascimentoHerdeiro(celula);
        return d ? QVariant(DataGuardada(*d)) : QVariant();
    }
    case FormaHerdeiro::Numero:
        return QVariant(AnoEscola(celula));
    }
    return std::nullopt;
}

// Replaces the heirs of `codigo` by the named rows of the grid. Each row takes the stored heir it
// was shown from (the same cells, else the same name) as its base, so every column the grid does
// not show (the marital status among them) and every cell the operator did not change keeps its
// stored value; `item` is given anew, in grid order.
void gravaHerdeiros(Database &bd, const QString &codigo, const QList<CelulasHerdeiro> &herdeiros,
                    const LinhasLidas &guardados)
{
    const QList<CelulasHerdeiro> mostrados = LerHerdeiros(guardados);
    QList<bool> usado(mostrados.size(), false);
    const auto procura = [&](const auto &igual) -> int {
        for (int i = 0; i < mostrados.size(); ++i)
            if (!usado[i] && igual(mostrados[i])) {
                usado[i] = true;
                return i;
            }
        return -1;
    };
    QList<const CelulasHerdeiro *> nomeados;
    for (const CelulasHerdeiro &linha : herdeiros)
        if (!linha[0].trimmed().isEmpty())
            nomeados << &linha; // only named heirs are stored
    QList<int> base(nomeados.size(), -1);
    for (int i = 0; i < nomeados.size(); ++i)
        base[i] = procura([&](const CelulasHerdeiro &m) { return m == *nomeados[i]; });
    for (int i = 0; i < nomeados.size(); ++i)
        if (base[i] < 0)
            base[i] = procura([&](const CelulasHerdeiro &m) { return m[0] == (*nomeados[i])[0]; });

    QStringList colunas;
    for (const QString &c : guardados.colunas())
        if (c.compare(QLatin1String("item"), Qt::CaseInsensitive) != 0)
            colunas << c;
    const QHash<QString, int> indice = indicePorNome(guardados.colunas());

    bd.exec(QStringLiteral("DELETE FROM Herdeiros WHERE Código = ?"), {codigo});
    QStringList aspadas;
    for (const QString &c : colunas)
        aspadas << aspas(c);
    Statement st = bd.prepare(QStringLiteral("INSERT INTO Herdeiros (%1) VALUES (%2)")
                                  .arg(aspadas.join(u','), QStringList(colunas.size(), QStringLiteral("?")).join(u',')),
                              Contexto::Escrever);
    for (int i = 0; i < nomeados.size(); ++i) {
        const CelulasHerdeiro &linha = *nomeados[i];
        QVariantList valores;
        for (const QString &coluna : colunas) {
            const CampoHerdeiro *h = CamposDefunto::herdeiroPorNome(coluna);
            QVariant guardado;
            if (base[i] >= 0)
                guardado = guardados.linhas()[base[i]][indice.value(coluna.toCaseFolded())];
            const bool mostrada = h && h->coluna >= 0;
            const bool mudou = base[i] < 0 || (mostrada && linha[size_t(h->coluna)] != mostrados[base[i]][size_t(h->coluna)]);
            std::optional<QVariant> escrito;
            if (h && (mudou || h->forma == FormaHerdeiro::CodigoProcesso))
                escrito = valorHerdeiro(*h, mostrada ? linha[size_t(h->coluna)] : QString(), codigo);
            valores << (escrito ? *escrito : guardado);
        }
        st.reset();
        st.bindAll(valores).execute();
    }
}

} // namespace

ProcessoGuardado LerProcesso(Database &bd, const QString &codigo)
{
    Leitura leitura(bd);
    ProcessoGuardado g;
    g.defunto = LinhasLidas::ler(bd, ConsultaProcesso::Defunto, {codigo});
    g.herdeiros = LinhasLidas::ler(bd, ConsultaProcesso::Herdeiros, {codigo});
    return g;
}

void MostraProcesso(const ProcessoGuardado &guardado, FichaDefunto &ficha, const QDate &hoje)
{
    if (!guardado.existe())
        throw DbError(ErroBD::SemRegistoActual, QStringLiteral("O processo não existe."));
    const QHash<QString, int> indice = indicePorNome(guardado.defunto.colunas());
    mostraValores(LeitorLinha{guardado.defunto.linhas().first(), indice}, ficha, hoje);
    ficha.herdeiros = LerHerdeiros(guardado.herdeiros);
}

ProcessoGuardado GravaProcesso(Database &bd, const FichaDefunto &ficha, const ProcessoGuardado &visto, const QDate &hoje)
{
    const QString codigo = ficha.texto(QStringLiteral("Código"));
    // What the window showed of the stored row: a field the operator left as it showed keeps
    // its stored value exactly (a Null, a date the pickers cannot hold, a foreign form).
    std::optional<FichaDefunto> mostrada;
    if (visto.existe()) {
        mostrada.emplace();
        MostraProcesso(visto, *mostrada, hoje);
    }
    QStringList colunas;
    QVariantList valores;
    for (const CampoDefunto &c : CamposDefunto::todos()) {
        const auto v = ValorGuardado(c, ficha);
        if (!v || (mostrada && v == ValorGuardado(c, *mostrada)))
            continue;
        colunas << aspas(c.nomeTexto());
        valores << *v;
    }

    Transaction t(bd);
    // The rows shown are asked again inside the transaction: a save from a screen another
    // workstation's save has made stale is refused here, before anything is written.
    visto.defunto.conferir(bd);
    visto.herdeiros.conferir(bd);
    // Asked again inside the transaction: another workstation may have added or deleted the
    // process since the operator confirmed.
    if (ProcessoExiste(bd, codigo)) {
        if (!colunas.isEmpty()) {
            QStringList atribuicoes;
            for (const QString &c : colunas)
                atribuicoes << c + QStringLiteral(" = ?");
            QVariantList comCodigo = valores;
            comCodigo << codigo;
            bd.exec(QStringLiteral("UPDATE Defuntos SET %1 WHERE Código = ?").arg(atribuicoes.join(u',')), comCodigo);
        }
    } else {
        bd.exec(QStringLiteral("INSERT INTO Defuntos (%1) VALUES (%2)")
                    .arg(colunas.join(u','), QStringList(colunas.size(), QStringLiteral("?")).join(u',')),
                valores);
    }
    const LinhasLidas herdeiros =
        visto.herdeiros.lidas() ? visto.herdeiros : LinhasLidas::ler(bd, ConsultaProcesso::Herdeiros, {codigo});
    // Heirs left as they were shown are not touched at all.
    if (!visto.herdeiros.lidas() || ficha.herdeiros != LerHerdeiros(herdeiros))
        gravaHerdeiros(bd, codigo, ficha.herdeiros, herdeiros);
    ProcessoGuardado gravado = LerProcesso(bd, codigo);
    t.commit();
    return gravado;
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
