#include "process/manutfune.h"

#include "core/avisos.h"
#include "core/controlos.h"
#include "core/falhas.h"
#include "core/basesdados.h"
#include "core/listastabelas.h"
#include "core/modulogeral.h"
#include "core/programa.h"
#include "listings/procdefuntos.h"
#include "platform/appexit.h"
#include "platform/beep.h"
#include "platform/dialogs.h"
#include "platform/fotos.h"
#include "platform/imagens.h"
#include "platform/relogio.h"
#include "process/formasdefunto.h"
#include "process/novoprocesso.h"
#include "process/varnomes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

const QString ManutFUNE::Legenda = QStringLiteral("Manutenção de Defuntos");

namespace {

std::optional<QString> g_linhaComando;
ManutFUNE::EscolhaFoto g_escolhaFoto;

constexpr int px(int twips) { return twipsParaPixeis(twips); }

const QStringList Distritos = {
    QStringLiteral("Aveiro"), QStringLiteral("Beja"), QStringLiteral("Braga"), QStringLiteral("Bragança"),
    QStringLiteral("Castelo Branco"), QStringLiteral("Coimbra"), QStringLiteral("Evora"), QStringLiteral("Faro"),
    QStringLiteral("Guarda"), QStringLiteral("Leiria"), QStringLiteral("Lisboa"), QStringLiteral("Portalegre"),
    QStringLiteral("Porto"), QStringLiteral("Santarém"), QStringLiteral("Setubal"), QStringLiteral("Viana do Castelo"),
    QStringLiteral("Vila Real"), QStringLiteral("Viseu")};
const QStringList Paises = {
    QStringLiteral("Alemanha"), QStringLiteral("Argentina"), QStringLiteral("Angola"), QStringLiteral("Belgica"),
    QStringLiteral("Brasil"), QStringLiteral("Canadá"), QStringLiteral("Estados Unidos"), QStringLiteral("Espanha"),
    QStringLiteral("Holanda"), QStringLiteral("França"), QStringLiteral("Inglaterra"), QStringLiteral("Italia"),
    QStringLiteral("Luxemburgo"), QStringLiteral("Moçambique"), QStringLiteral("Portugal"), QStringLiteral("Suiça"),
    QStringLiteral("Venezuela")};
const QStringList EstadosCivis = {
    QStringLiteral("Casado"), QStringLiteral("Divorciado"), QStringLiteral("Separado de facto"),
    QStringLiteral("Separado judicialmente de pessoas e"), QStringLiteral("Solteiro"), QStringLiteral("União de facto"),
    QStringLiteral("Viúvo")};
const QStringList Parentescos = {
    QStringLiteral("Cônjuge"), QStringLiteral("Ex-cônjuge"), QStringLiteral("União de facto"), QStringLiteral("Filhos"),
    QStringLiteral("Enteados"), QStringLiteral("Netos"), QStringLiteral("Pais"), QStringLiteral("Avós"),
    QStringLiteral("Irmãos"), QStringLiteral("Separado com d"), QStringLiteral("Outros")};
const QStringList Nacionalidades = {
    QStringLiteral("Alemã"), QStringLiteral("Argentina"), QStringLiteral("Angolana"), QStringLiteral("Belga"),
    QStringLiteral("Brasileira"), QStringLiteral("Canadenses"), QStringLiteral("Americana"), QStringLiteral("Espanhola"),
    QStringLiteral("Holandesa"), QStringLiteral("Françesa"), QStringLiteral("Inglesa"), QStringLiteral("Italiana"),
    QStringLiteral("Luxemburguesa"), QStringLiteral("Moçambicana"), QStringLiteral("Portuguesa"), QStringLiteral("Suiça"),
    QStringLiteral("Venezuelana")};
const QStringList TiposServico = {QStringLiteral("TRA"), QStringLiteral("EXU"), QStringLiteral("INU"),
                                  QStringLiteral("AUT"), QStringLiteral("OUT"), QStringLiteral("FUN")};
const QStringList Causas = {QStringLiteral("Acidente"), QStringLiteral("Acidente em serviço"),
                            QStringLiteral("Doença natural"), QStringLiteral("Doença profissional"), QStringLiteral("Outra")};
const QStringList GrausEnsino = {QStringLiteral("Primário"), QStringLiteral("Secundário"), QStringLiteral("Superior"),
                                 QStringLiteral("Bacharelato"), QStringLiteral("Licenciatura"), QStringLiteral("Mestrado")};
const QStringList AnosEscola = {QStringLiteral("2ºAno"), QStringLiteral("3ºano"), QStringLiteral("4ºano"),
                                QStringLiteral("5ºano"), QStringLiteral("6ºano"), QStringLiteral("7ºano"),
                                QStringLiteral("8ºano"), QStringLiteral("9ºano"), QStringLiteral("10ºano"),
                                QStringLiteral("11ºano"), QStringLiteral("12ºano")};
const QStringList ItensOrdenacao = {
    QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Local"), QStringLiteral("Freguesia"),
    QStringLiteral("Concelho"), QStringLiteral("Distrito"), QStringLiteral("Data óbito"), QStringLiteral("Data nascimento"),
    QStringLiteral("Sexo"), QStringLiteral("Cemitérrio"), QStringLiteral("Tipo de Serviço"), QStringLiteral("TODOS")};

const QString DicaConcelho = QStringLiteral("Cursor p/baixo procura por código - CTRL + P Procura por localidade");
const QString DicaProcurar = QStringLiteral("Cursor p/baixo procurar");
const QString DicaCartao = QStringLiteral("Inserir o nº de BI e/ou nº Cantão do Cidadão");

const QString LegendaDataObito = QStringLiteral("Data óbito:");
const QString LegendaDataAnulada = QStringLiteral("® Data óbito:");

// Combos kept sorted as their entries are added.
const QStringList CombosOrdenados = {QStringLiteral("Obi_Freguesia"), QStringLiteral("Obi_Concelho"),
                                     QStringLiteral("Resi_Cpostal"), QStringLiteral("Nat_Cpostal")};

// Pick lists of the lookup table, by kind.
struct ListaDaTabela {
    int tipo;
    QStringList caixas;
};
const ListaDaTabela ListasDaTabela[] = {
    {TipoTabela::CodigosPostais, {QStringLiteral("CCpostal"), QStringLiteral("Req_Cpostal")}},
    {TipoTabela::CausasMorte, {QStringLiteral("Causa_Morte")}},
    {TipoTabela::LocaisCerimonia, {QStringLiteral("Fune_CerimóniaA"), QStringLiteral("Fune_CerimóniaB")}},
    {TipoTabela::LocaisFalecimento, {QStringLiteral("Fune_Local")}},
    {TipoTabela::Profissoes, {QStringLiteral("Nat_Profissão"), QStringLiteral("Herd_SituaçãoP")}},
    {TipoTabela::Cemiterios, {QStringLiteral("Fune_Cemitério")}},
};

const QString Codigo = QStringLiteral("Código");
const QString Nome = QStringLiteral("Nome");

QDate hoje() { return relogio().hoje(); }

QDate dataTrabalho()
{
    const QDate d = programa().DataTrabalho;
    return d.isValid() ? d : hoje();
}

// Fields left out of the focus colouring: the municipality of death keeps its colour both ways,
// the heir's kin, situation, school year, minor mark and birth date have no colouring, and the
// municipality of residence only turns white on leaving.
// The service type keeps its white on red whatever the focus does.
const QStringList SemCorDeFoco = {QStringLiteral("Obi_Concelho"), QStringLiteral("TipoServ"),
                                  QStringLiteral("Herd_Parentesco"),
                                  QStringLiteral("Herd_SituaçãoP"), QStringLiteral("Herd_AnoE"),
                                  QStringLiteral("Herd_Menor"), QStringLiteral("Herd_Nascimento")};
const QStringList SoCorDeSaida = {QStringLiteral("Resi_Cpostal")};

bool coraAoEntrar(const QString &nome) { return !SemCorDeFoco.contains(nome) && !SoCorDeSaida.contains(nome); }
bool coraAoSair(const QString &nome) { return !SemCorDeFoco.contains(nome); }

void pintaFundo(QWidget *w, const QColor &cor)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);
    p.setColor(QPalette::Button, cor);
    w->setPalette(p);
}

} // namespace

// ---- construction --------------------------------------------------------------------------

ManutFUNE::ManutFUNE(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ManutFUNE"));
    setWindowTitle(Legenda);
    montar();
    ligarCampos();
    InterfacesJanelas::setProcesso(this);
    ligarConta();
    inicializar();
}

ManutFUNE::~ManutFUNE()
{
    // The controls outlive this body (Qt deletes them later) and can still send focus and
    // other events while they go: none of them may reach the window's handlers or its
    // connections, which read members that are gone by then.
    m_aDesmontar = true;
    m_filtroCampos.reset();
    const QList<QObject *> filhos = findChildren<QObject *>();
    for (QObject *o : filhos) {
        o->removeEventFilter(this);
        QObject::disconnect(o, nullptr, this, nullptr);
    }
    m_controlos.clear();
    if (InterfacesJanelas::processo() == this)
        InterfacesJanelas::setProcesso(nullptr);
}

void ManutFUNE::setLinhaComando(std::optional<QString> linha) { g_linhaComando = std::move(linha); }

void ManutFUNE::setEscolhaFoto(EscolhaFoto escolha) { g_escolhaFoto = std::move(escolha); }

QWidget *ManutFUNE::registar(QWidget *w, const QString &nome)
{
    w->setObjectName(nome);
    m_controlos.insert(nome, w);
    return w;
}

QLineEdit *ManutFUNE::caixa(const QString &nome, int limite)
{
    QLineEdit *w = CriaCaixa(nullptr, nome, limite);
    w->installEventFilter(this);
    registar(w, nome);
    return w;
}

QComboBox *ManutFUNE::combo(const QString &nome, const QStringList &lista, const QString &texto)
{
    QComboBox *w = CriaLista(nullptr, nome, true);
    w->addItems(lista); // the first entry current, as the list was drawn
    w->setEditText(texto);
    w->installEventFilter(this);
    registar(w, nome);
    return w;
}

QWidget *ManutFUNE::multilinha(const QString &nome)
{
    QPlainTextEdit *w = CriaTextoLongo(nullptr, nome);
    w->installEventFilter(this);
    return registar(w, nome);
}

QDateEdit *ManutFUNE::seletorData(const QString &nome)
{
    QDateEdit *w = CriaData(nullptr, nome, QStringLiteral("dddd, dd 'de' MMMM 'de' yyyy"));
    w->installEventFilter(this);
    registar(w, nome);
    return w;
}

QTimeEdit *ManutFUNE::seletorHora(const QString &nome)
{
    QTimeEdit *w = CriaHora(nullptr, nome);
    w->installEventFilter(this);
    registar(w, nome);
    return w;
}

QWidget *ManutFUNE::marca(const QString &nome, const QString &legenda) { return registar(CriaMarca(nullptr, nome, legenda), nome); }

QWidget *ManutFUNE::opcao(const QString &nome, const QString &legenda)
{
    return registar(CriaOpcao(nullptr, nome, legenda), nome); // pairs are exclusive through their QButtonGroup
}

QPushButton *ManutFUNE::botao(const QString &nome, const QString &legenda)
{
    auto *w = new QPushButton(legenda);
    registar(w, nome);
    return w;
}

QLabel *ManutFUNE::etiqueta(const QString &nome, const QString &texto)
{
    auto *w = new QLabel(texto);
    registar(w, nome);
    return w;
}

QLabel *ManutFUNE::faixa(const QString &texto, bool clara)
{
    auto *l = new QLabel(texto);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, clara ? QColor(192, 192, 192) : QColor(128, 128, 128));
    p.setColor(QPalette::WindowText, clara ? Qt::black : Qt::white);
    l->setPalette(p);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

void ManutFUNE::criarControlosDosCampos()
{
    for (const CampoDefunto &campo : CamposDefunto::todos()) {
        const QString c0 = campo.controloTexto(0);
        switch (campo.controlo) {
        case TipoControlo::CaixaTexto:
            caixa(c0, campo.limite);
            break;
        case TipoControlo::CaixaMultilinha:
            multilinha(c0);
            break;
        case TipoControlo::Combo:
            combo(c0);
            break;
        case TipoControlo::SeletorData:
            seletorData(c0);
            break;
        case TipoControlo::SeletoresDataHora:
            seletorData(c0);
            seletorHora(campo.controloTexto(1));
            break;
        case TipoControlo::SeletorHora:
            seletorHora(c0);
            break;
        case TipoControlo::CaixaVerificacao:
            marca(c0, QString());
            break;
        case TipoControlo::ParOpcoes: {
            auto *g = new QButtonGroup(this);
            for (int i = 0; i < 2; ++i) {
                auto *b = qobject_cast<QAbstractButton *>(opcao(campo.controloTexto(i), QString()));
                b->setAutoExclusive(false);
                g->addButton(b);
            }
            m_grupos << g;
            break;
        }
        case TipoControlo::Situacao:
            marca(c0, QStringLiteral("Aposentado"));
            marca(campo.controloTexto(1), QStringLiteral("Reformado"));
            opcao(campo.controloTexto(2), QStringLiteral("Outro"));
            break;
        case TipoControlo::Etiqueta:
            etiqueta(c0, QStringLiteral("0"));
            break;
        }
    }
}

QGridLayout *ManutFUNE::formulario(const std::vector<std::vector<Celula>> &linhas)
{
    auto *g = new QGridLayout;
    g->setContentsMargins(4, 2, 4, 2);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(2);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 2);
    int r = 0;
    for (const auto &linha : linhas) {
        int col = 0;
        if (linha.size() == 1 && linha[0].legenda.startsWith(u'#')) {
            g->addWidget(faixa(linha[0].legenda.mid(1), true), r++, 0, 1, 4);
            continue;
        }
        for (size_t k = 0; k < linha.size(); ++k) {
            const Celula &cel = linha[k];
            auto *l = new QLabel(cel.legenda);
            if (cel.legenda == LegendaDataObito) {
                registar(l, QStringLiteral("Texto(12)"));
                l->setToolTip(QStringLiteral("Clique no descritivo  para anular a data"));
                l->installEventFilter(this);
            }
            g->addWidget(l, r, col);
            auto *h = new QHBoxLayout;
            h->setSpacing(4);
            bool estica = false;
            for (const QString &nome : cel.nomes) {
                if (nome.startsWith(u'=')) {
                    h->addWidget(new QLabel(nome.mid(1)));
                } else if (QWidget *w = controlo(nome)) {
                    const bool botao = qobject_cast<QAbstractButton *>(w) != nullptr;
                    h->addWidget(w, botao ? 0 : 1);
                    estica = estica || !botao;
                }
            }
            if (!estica)
                h->addStretch(1); // buttons keep their size
            const int span = linha.size() == 1 ? 3 : 1;
            g->addLayout(h, r, col + 1, 1, span);
            col += 2;
        }
        ++r;
    }
    return g;
}

QWidget *ManutFUNE::pagina(const QString &nome, const QString &titulo, const std::vector<std::vector<Celula>> &linhas)
{
    auto *p = new QFrame;
    p->setFrameShape(QFrame::StyledPanel);
    registar(p, nome);
    auto *v = new QVBoxLayout(p);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    if (!titulo.isEmpty())
        v->addWidget(faixa(titulo));
    v->addLayout(formulario(linhas));
    return p;
}

void ManutFUNE::montar()
{
    criarControlosDosCampos();
    // Captions of the check boxes and options the field table made without one.
    auto legenda = [this](const QString &nome, const QString &texto) {
        if (auto *b = c<QAbstractButton>(nome))
            b->setText(texto);
    };
    legenda(QStringLiteral("Sexo(1)"), QStringLiteral("Masculino"));
    legenda(QStringLiteral("Sexo(2)"), QStringLiteral("Feminino"));
    legenda(QStringLiteral("obi_reg_t(1)"), QStringLiteral("Directo"));
    legenda(QStringLiteral("obi_reg_t(2)"), QStringLiteral("Declaração"));
    legenda(QStringLiteral("DeixaBens"), QStringLiteral("Deixa bens"));
    legenda(QStringLiteral("FezTestamento"), QStringLiteral("Fez testamento"));
    legenda(QStringLiteral("NecPublicar"), QStringLiteral("Publicar na Necrologia"));
    legenda(QStringLiteral("NecColocarCruz"), QStringLiteral("Colocar Cruz no anúncio"));
    legenda(QStringLiteral("JorPublicar"), QStringLiteral("Publicar na Imprensa"));
    legenda(QStringLiteral("JorColocarCruz"), QStringLiteral("Colocar Cruz no anúncio"));

    // Design lists and texts.
    auto lista = [this](const QString &nome, const QStringList &itens, const QString &texto = {}) {
        if (auto *b = c<QComboBox>(nome)) {
            b->addItems(itens);
            b->setEditText(texto);
        }
    };
    lista(QStringLiteral("TipoServ"), TiposServico, QStringLiteral("FUN"));
    for (const char16_t *d : {u"Obi_Distrito", u"Resi_Distrito", u"Nat_Distrito"})
        lista(QString::fromUtf16(d), Distritos);
    lista(QStringLiteral("Obi_País"), Paises, QStringLiteral("Portugal"));
    lista(QStringLiteral("Resi_País"), Paises, QStringLiteral("Portugal"));
    c<QComboBox>(QStringLiteral("Resi_Distrito"))->setEditText(QStringLiteral("Aveiro"));
    c<QComboBox>(QStringLiteral("Nat_Distrito"))->setEditText(QStringLiteral("Aveiro"));
    lista(QStringLiteral("Nat_Nacionalidade"), Nacionalidades, QStringLiteral("Portuguesa"));
    lista(QStringLiteral("Nat_Estado"), EstadosCivis, QStringLiteral("Casado"));
    lista(QStringLiteral("Req_EstadoCivil"), EstadosCivis, QStringLiteral("Casado"));
    QStringList parentescosOrdenados = Parentescos;
    std::sort(parentescosOrdenados.begin(), parentescosOrdenados.end(),
              [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
    lista(QStringLiteral("Req_parentesco"), parentescosOrdenados, QStringLiteral("Cônjuge"));
    lista(QStringLiteral("CCParentesco"), Parentescos);
    lista(QStringLiteral("Causa_Morte"), Causas);
    auto *tipoServ = c<QComboBox>(QStringLiteral("TipoServ"));
    {
        QPalette p = tipoServ->palette();
        p.setColor(QPalette::Base, QColor(192, 0, 0));
        p.setColor(QPalette::Text, Qt::white);
        tipoServ->setPalette(p);
    }
    c<QAbstractButton>(QStringLiteral("Sexo(1)"))->setChecked(true);
    c<QAbstractButton>(QStringLiteral("obi_reg_t(1)"))->setChecked(true);
    c<QAbstractButton>(QStringLiteral("DeixaBens"))->setChecked(true);
    for (const char16_t *n : {u"Obi_Concelho", u"Resi_Cpostal", u"Nat_Cpostal", u"Nat_Estado"})
        controlo(QString::fromUtf16(n))->setToolTip(DicaConcelho);
    for (const char16_t *n : {u"Req_parentesco", u"Req_EstadoCivil"})
        controlo(QString::fromUtf16(n))->setToolTip(DicaProcurar);
    for (const char16_t *n : {u"Nat_BI_CC", u"Conj_NIF", u"Req_Nif", u"Req_Tel", u"Req_Outro1"})
        controlo(QString::fromUtf16(n))->setToolTip(DicaCartao);
    for (const QString &n : CombosOrdenados)
        controlo(n)->setProperty("ordenada", true);
    for (const char16_t *n : {u"Obi_Concelho", u"Nat_Cpostal", u"Resi_Cpostal"})
        controlo(QString::fromUtf16(n))->setProperty("Tag", QStringLiteral("0"));

    // Age, shown only.
    auto *idade = caixa(ControloFicha::Idade, 12);
    idade->setReadOnly(true);
    idade->setAlignment(Qt::AlignCenter);
    {
        QPalette p = idade->palette();
        p.setColor(QPalette::Base, Qt::black);
        p.setColor(QPalette::Text, QColor(128, 255, 128));
        idade->setPalette(p);
        QFont f = idade->font();
        f.setBold(true);
        idade->setFont(f);
    }

    auto *cabecalho = montarCabecalho();
    m_separadores = new QTabWidget;
    registar(m_separadores, QStringLiteral("PowerTab1"));
    auto separador = [this](const QString &titulo, std::initializer_list<QWidget *> paginas) {
        auto *t = new QWidget;
        auto *v = new QVBoxLayout(t);
        v->setContentsMargins(2, 2, 2, 2);
        v->setSpacing(4);
        for (QWidget *p : paginas)
            v->addWidget(p);
        v->addStretch(1);
        m_separadores->addTab(t, titulo);
    };
    separador(QStringLiteral("Óbito"), {paginaObito()});
    separador(QStringLiteral("Residên./ Natural"), {paginaResidencia()});
    separador(QStringLiteral("Cônjuge / Req."), {paginaConjuge()});
    separador(QStringLiteral("Herdeiros"), {paginaHerdeiros()});
    separador(QStringLiteral("Contas / Outros"), {paginaContas()});
    separador(QStringLiteral("Anúncios"), {paginaAnuncios()});
    separador(QStringLiteral("Variáveis"), {paginaVariaveis()});
    {
        auto *t = new QWidget;
        auto *v = new QVBoxLayout(t);
        v->setContentsMargins(2, 2, 2, 2);
        v->addWidget(controlo(QStringLiteral("Observações")));
        m_separadores->addTab(t, QStringLiteral("Observações"));
    }

    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(cabecalho);
    esquerda->addWidget(m_separadores, 1);
    auto *direita = new QVBoxLayout;
    direita->addWidget(montarFoto());
    direita->addWidget(montarNavegacao());
    direita->addWidget(montarComandos());
    direita->addStretch(1);
    auto *geral = new QHBoxLayout(this);
    geral->setContentsMargins(4, 4, 4, 4);
    geral->addLayout(esquerda, 1);
    geral->addLayout(direita, 0);

    // Hidden: receives the short logo at set-up.
    auto *image3 = etiqueta(QStringLiteral("Image3"), QString());
    image3->setParent(this);
    image3->hide();

    resize(1010, 720);
}

QWidget *ManutFUNE::montarCabecalho()
{
    auto *p = new QFrame;
    p->setFrameShape(QFrame::StyledPanel);
    registar(p, QStringLiteral("Painel(2)"));
    auto *g = new QGridLayout(p);
    g->setContentsMargins(4, 2, 4, 2);
    auto *texto9 = etiqueta(QStringLiteral("Texto(9)"), Codigo);
    g->addWidget(texto9, 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Serv")), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Nome")), 0, 2);
    g->addWidget(controlo(Codigo), 1, 0);
    auto *tipoServ = controlo(QStringLiteral("TipoServ"));
    tipoServ->setMaximumWidth(70);
    g->addWidget(tipoServ, 1, 1);
    g->addWidget(controlo(Nome), 1, 2);
    g->addWidget(botao(QStringLiteral("CartãoCC(0)"), QStringLiteral("CC")), 1, 3);
    g->addWidget(botao(QStringLiteral("Copiar"), QStringLiteral("&Copiar")), 1, 4);
    auto contador = [this](const QString &nome) {
        auto *l = etiqueta(nome, QStringLiteral("0"));
        l->setAlignment(Qt::AlignCenter);
        l->setAutoFillBackground(true);
        l->setMinimumWidth(90);
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, Qt::black);
        pal.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(pal);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral(" Último Registo")));
    linha->addWidget(contador(QStringLiteral("Ultimo")));
    linha->addSpacing(20);
    linha->addWidget(new QLabel(QStringLiteral("Total de Registos")));
    linha->addWidget(contador(QStringLiteral("TotDefuntos")));
    linha->addStretch(1);
    g->addLayout(linha, 2, 0, 1, 5);
    g->setColumnStretch(2, 1);
    controlo(Codigo)->setMinimumWidth(110);
    return p;
}

QWidget *ManutFUNE::montarFoto()
{
    auto *p = new QFrame;
    p->setFrameShape(QFrame::StyledPanel);
    registar(p, QStringLiteral("SSPanel3"));
    auto *v = new QVBoxLayout(p);
    v->setContentsMargins(4, 4, 4, 4);
    auto *moldura = new QWidget;
    moldura->setFixedSize(158, 172);
    auto *g = new QGridLayout(moldura);
    g->setContentsMargins(0, 0, 0, 0);
    m_imagem = etiqueta(QStringLiteral("Image1"), QString());
    m_imagem->setFrameShape(QFrame::Box);
    m_imagem->setScaledContents(true);
    m_imagem->setCursor(Qt::PointingHandCursor);
    m_imagem->installEventFilter(this);
    m_texto8 = etiqueta(QStringLiteral("Texto(8)"),
                        QString(29, u' ') + QStringLiteral("CLIQUE AQUI PARA CARREGAR A FOTO DO DEFUNTO"));
    m_texto8->setWordWrap(true);
    m_texto8->setAlignment(Qt::AlignCenter);
    m_texto8->setAutoFillBackground(true);
    {
        QPalette pal = m_texto8->palette();
        pal.setColor(QPalette::Window, pal.color(QPalette::Dark));
        m_texto8->setPalette(pal);
        QFont f = m_texto8->font();
        f.setBold(true);
        m_texto8->setFont(f);
    }
    m_texto8->setCursor(Qt::PointingHandCursor);
    m_texto8->installEventFilter(this);
    g->addWidget(m_imagem, 0, 0);
    g->addWidget(m_texto8, 0, 0);
    v->addWidget(moldura, 0, Qt::AlignHCenter);
    auto *b = new QGridLayout;
    b->addWidget(botao(QStringLiteral("Digitalizar"), QStringLiteral("Scanner")), 0, 0);
    b->addWidget(botao(QStringLiteral("CartãoCC(2)"), QStringLiteral("CC")), 0, 1);
    b->addWidget(botao(QStringLiteral("Ajustar"), QStringLiteral("Ajustar")), 1, 0);
    b->addWidget(botao(QStringLiteral("Bot_Bordo"), QStringLiteral("Bordo")), 1, 1);
    v->addLayout(b);
    return p;
}

QWidget *ManutFUNE::montarNavegacao()
{
    auto *p = new QFrame;
    p->setFrameShape(QFrame::StyledPanel);
    registar(p, QStringLiteral("SSPanel13"));
    auto *v = new QVBoxLayout(p);
    v->setContentsMargins(4, 4, 4, 4);
    auto *h = new QHBoxLayout;
    const QString setas[] = {QStringLiteral("|<"), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral(">|")};
    for (int i = 1; i <= 4; ++i) {
        auto *b = botao(QStringLiteral("FichPosic(%1)").arg(i), setas[i - 1]);
        b->setMaximumWidth(36);
        connect(b, &QPushButton::clicked, this, [this, i] { FichPosic(i); });
        h->addWidget(b);
    }
    v->addLayout(h);
    auto *ordenacao = new QToolButton;
    ordenacao->setText(QStringLiteral(" Ordenação"));
    ordenacao->setPopupMode(QToolButton::InstantPopup);
    ordenacao->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ordenacao->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *menu = new QMenu(ordenacao);
    for (int i = 0; i < ItensOrdenacao.size(); ++i)
        menu->addAction(ItensOrdenacao[i])->setData(i + 1);
    ordenacao->setMenu(menu);
    registar(ordenacao, QStringLiteral("Ordenação"));
    v->addWidget(ordenacao);
    return p;
}

QWidget *ManutFUNE::montarComandos()
{
    auto *p = new QFrame;
    p->setFrameShape(QFrame::StyledPanel);
    registar(p, QStringLiteral("SSPanel1"));
    auto *v = new QVBoxLayout(p);
    v->setContentsMargins(4, 4, 4, 4);
    struct B {
        const char16_t *nome;
        int brancos;
        const char16_t *legenda;
        void (ManutFUNE::*accao)();
    };
    const B botoes[] = {
        {u"Novo", 6, u"&Novo", &ManutFUNE::Novo},
        {u"Gravar", 9, u"&Gravar", nullptr},
        {u"Eliminar", 10, u"&Eliminar", &ManutFUNE::Eliminar},
        {u"Procurar", 10, u"&Procurar", &ManutFUNE::Procurar},
        {u"Sair", 9, u"&Minimizar", &ManutFUNE::Sair},
    };
    for (const B &b : botoes) {
        auto *w = botao(QString::fromUtf16(b.nome), QString(b.brancos, u' ') + QString::fromUtf16(b.legenda));
        w->setMinimumHeight(30);
        if (b.accao)
            connect(w, &QPushButton::clicked, this, b.accao);
        else
            connect(w, &QPushButton::clicked, this, [this] { Gravar(); });
        v->addWidget(w);
    }
    return p;
}

QWidget *ManutFUNE::paginaObito()
{
    // The ignored date of death: "Desconhecida" stands in the picker's place.
    auto *ignoradaT = etiqueta(QStringLiteral("IgnoradaT"), QStringLiteral("Desconhecida"));
    auto *ignoradaD = etiqueta(QStringLiteral("IgnoradaD"), QStringLiteral("Data desconhecida"));
    for (QLabel *l : {ignoradaT, ignoradaD}) {
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Box);
        l->setAutoFillBackground(true);
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, Qt::white);
        l->setPalette(pal);
        l->installEventFilter(this);
    }
    ignoradaT->setToolTip(QStringLiteral("Duplo Click para mostrar a hora; de novo, para repor a data"));
    ignoradaT->hide();
    ignoradaD->hide();
    auto sobrepor = [](QWidget *a, QWidget *b) {
        auto *w = new QWidget;
        auto *g = new QGridLayout(w);
        g->setContentsMargins(0, 0, 0, 0);
        g->addWidget(a, 0, 0);
        g->addWidget(b, 0, 0);
        return w;
    };
    auto *dobito = controlo(QStringLiteral("Dóbito"));
    dobito->setToolTip(QStringLiteral("Duplo Click para ignorar a data"));
    controlo(QStringLiteral("DóbitoT"))->setToolTip(QStringLiteral("Duplo Click para ignorar a hora"));
    for (const char16_t *n : {u"Dóbito", u"DóbitoT"})
        if (auto *e = controlo(QString::fromUtf16(n))->findChild<QLineEdit *>())
            e->installEventFilter(this);
    registar(sobrepor(controlo(QStringLiteral("DNascimento")), ignoradaD), QStringLiteral("DNascimentoMoldura"));
    registar(sobrepor(dobito, ignoradaT), QStringLiteral("DóbitoMoldura"));
    controlo(QStringLiteral("Obi_Proces_Ano"))->setMaximumWidth(50);
    controlo(QStringLiteral("Cas_Proces_Ano"))->setMaximumWidth(50);
    botao(QStringLiteral("Auto"), QStringLiteral("A U T O"));
    controlo(QStringLiteral("Descendentes"))->setMaximumHeight(60);

    return pagina(QStringLiteral("Painel(3)"), QStringLiteral("Dados do Óbito e Funeral"),
                  {
                      {{QStringLiteral("Localidade do Aviso: "), {QStringLiteral("Obi_AvisoFun")}}},
                      {{QStringLiteral("Freguesia:"), {QStringLiteral("Obi_Freguesia"), QStringLiteral("=>")}},
                       {QStringLiteral("Concelho: "), {QStringLiteral("Obi_Concelho")}}},
                      {{QStringLiteral("Distrito: "), {QStringLiteral("Obi_Distrito")}},
                       {QStringLiteral("País:"), {QStringLiteral("Obi_País")}}},
                      {{QStringLiteral("Conservatória Obito:"), {QStringLiteral("Obi_Conserv")}},
                       {QStringLiteral("Nº /Ano:"), {QStringLiteral("Obi_Proces_N"), QStringLiteral("Obi_Proces_Ano")}}},
                      {{QStringLiteral("Conservatória Casamento:"), {QStringLiteral("Cas_Conserv")}},
                       {QStringLiteral("Nº /Ano:"), {QStringLiteral("Cas_Proces_N"), QStringLiteral("Cas_Proces_Ano")}}},
                      {{QStringLiteral("Nascimento: "), {QStringLiteral("DNascimentoMoldura")}},
                       {QStringLiteral("Idade:"), {ControloFicha::Idade, QStringLiteral("=Anos")}}},
                      {{LegendaDataObito, {QStringLiteral("DóbitoMoldura")}},
                       {QStringLiteral("Hora:"), {QStringLiteral("DóbitoT")}}},
                      {{QStringLiteral("Local Falec.:"), {QStringLiteral("Fune_Local")}}},
                      {{QStringLiteral("Data funeral:"), {QStringLiteral("DFuneral")}},
                       {QStringLiteral("Hora:"), {QStringLiteral("DFuneralT")}}},
                      {{QStringLiteral("Cerimónia A:"), {QStringLiteral("Fune_CerimóniaA")}},
                       {QStringLiteral("Hora:"), {QStringLiteral("DCerimóniaA")}}},
                      {{QStringLiteral("Cerimónia B:"), {QStringLiteral("Fune_CerimóniaB")}},
                       {QStringLiteral("Hora:"), {QStringLiteral("DCerimóniaB")}}},
                      {{QStringLiteral("C. Ardente:"), {QStringLiteral("Fune_Ardente")}},
                       {QStringLiteral("Cemitério:"), {QStringLiteral("Fune_Cemitério")}}},
                      {{QStringLiteral("Causa: "), {QStringLiteral("Causa_Morte")}}},
                      {{QStringLiteral("Descendentes Filiação:"), {QStringLiteral("Descendentes"), QStringLiteral("Auto")}}},
                      {{QStringLiteral("Contacto:"), {QStringLiteral("Obi_Contacto")}}},
                  });
}

QWidget *ManutFUNE::paginaResidencia()
{
    controlo(QStringLiteral("resi_Notas"))->setMaximumHeight(50);
    botao(QStringLiteral("CartãoCC(1)"), QStringLiteral("CC"));
    auto *residencia = pagina(QStringLiteral("SSPanel2"), QStringLiteral("Residência"),
                              {
                                  {{QStringLiteral("Morada: "), {QStringLiteral("Resi_Morada")}}},
                                  {{QStringLiteral("Localidade: "), {QStringLiteral("Resi_Localidade")}}},
                                  {{QStringLiteral("Freguesia: "), {QStringLiteral("Resi_Freguesia"), QStringLiteral("=>")}},
                                   {QStringLiteral("Concelho: "), {QStringLiteral("Resi_Cpostal")}}},
                                  {{QStringLiteral("Distrito: "), {QStringLiteral("Resi_Distrito")}},
                                   {QStringLiteral("País:"), {QStringLiteral("Resi_País")}}},
                                  {{QStringLiteral("Notas:"), {QStringLiteral("resi_Notas"), QStringLiteral("CartãoCC(1)")}}},
                              });
    auto *natural = pagina(
        QStringLiteral("SSPanel5"), QStringLiteral("Naturalidade "),
        {
            {{QStringLiteral("Localidade: "), {QStringLiteral("Nat_localidade")}}},
            {{QStringLiteral("Freguesia: "), {QStringLiteral("Nat_freguesia"), QStringLiteral("=>")}},
             {QStringLiteral("Concelho: "), {QStringLiteral("Nat_Cpostal")}}},
            {{QStringLiteral("Distrito: "), {QStringLiteral("Nat_Distrito")}},
             {QStringLiteral("Nacionali.: "), {QStringLiteral("Nat_Nacionalidade")}}},
            {{QStringLiteral("Sexo:"), {QStringLiteral("Sexo(1)"), QStringLiteral("Sexo(2)")}},
             {QStringLiteral(" C.C./ B.I.: "), {QStringLiteral("Nat_BI_CC")}}},
            {{QStringLiteral("Estado civil: "), {QStringLiteral("Nat_Estado")}},
             {QStringLiteral("N.I.F.: "), {QStringLiteral("Nat_Nif")}}},
            {{QStringLiteral("Nº ISS/CGA: "), {QStringLiteral("Nat_iss_CGA")}},
             {QStringLiteral("Conservatória:"), {QStringLiteral("Nat_Conserv")}}},
            {{QStringLiteral("Nº /Ano: "), {QStringLiteral("Nat_Reg_N"), QStringLiteral("Nat_Reg_Ano")}}},
            {{QStringLiteral("Profissão: "),
              {QStringLiteral("Nat_Profissão"), QStringLiteral("Aposentado"), QStringLiteral("Reformado"),
               QStringLiteral("Profis_Outro")}}},
            {{QStringLiteral("Pai:"), {QStringLiteral("Nat_Pai")}}, {QStringLiteral("Mãe: "), {QStringLiteral("Nat_Mãe")}}},
        });
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(residencia);
    v->addWidget(natural);
    return w;
}

QWidget *ManutFUNE::paginaConjuge()
{
    botao(QStringLiteral("CartãoCC(3)"), QStringLiteral("CC"));
    botao(QStringLiteral("CartãoCC(4)"), QStringLiteral("CC"));
    botao(QStringLiteral("EnviaDados(0)"), QStringLiteral("Criar Cliente"));
    botao(QStringLiteral("EnviaDados(1)"), QStringLiteral("Cabeça de Casal"));
    botao(QStringLiteral("EnviaDados(2)"), QStringLiteral("Reque- rênte"));
    botao(QStringLiteral("EnviaDados(3)"), QStringLiteral("Criar Cliente"));
    botao(QStringLiteral("EnviaDados(4)"), QStringLiteral("Criar C/Casal"));
    auto *conjuge = pagina(
        QStringLiteral("SSPanel4"), QStringLiteral("Cônjuge"),
        {
            {{QStringLiteral("Nome: "), {QStringLiteral("Conj_nome")}}},
            {{QStringLiteral("Morada:"), {QStringLiteral("Conj_Morada")}}},
            {{QStringLiteral("Localidade:"), {QStringLiteral("Conj_Localidade")}},
             {QStringLiteral("C. Postal:"), {QStringLiteral("Conj_Cpostal")}}},
            {{QStringLiteral(" NIF.: "), {QStringLiteral("Conj_NIF")}}, {QStringLiteral("BI / CC: "), {QStringLiteral("Conj_BI_CC")}}},
            {{QStringLiteral("Nº ISS/CGA:"), {QStringLiteral("Conj_ISS_CGA")}}},
            {{QStringLiteral("#Nascimento"), {}}},
            {{QStringLiteral("Data: "), {QStringLiteral("Conj_DNascimento")}},
             {QStringLiteral("Nº Registo: "), {QStringLiteral("Conj_Reg_N")}}},
            {{QStringLiteral("Ano/Registo: "), {QStringLiteral("Conj_Reg_Ano")}},
             {QStringLiteral("Conservatória:"), {QStringLiteral("Conj_Conservatória")}}},
            {{QStringLiteral("Local: "), {QStringLiteral("Conj_LocalN")}}},
            {{QStringLiteral("Nome Pai:"), {QStringLiteral("Conj_Pai")}}, {QStringLiteral("Nome Mãe: "), {QStringLiteral("Conj_Mãe")}}},
            {{QString(),
              {QStringLiteral("CartãoCC(3)"), QStringLiteral("EnviaDados(0)"), QStringLiteral("EnviaDados(1)"),
               QStringLiteral("EnviaDados(2)")}}},
        });
    auto *requerente = pagina(
        QStringLiteral("SSPanel7"), QStringLiteral("Requerente de Documentos"),
        {
            {{QStringLiteral("Nome:"), {QStringLiteral("Req_Nome")}}},
            {{QStringLiteral("Morada:"), {QStringLiteral("Req_Morada")}}},
            {{QStringLiteral("Localidade:"), {QStringLiteral("Req_Localidade")}},
             {QStringLiteral("C. Postal:"), {QStringLiteral("Req_Cpostal")}}},
            {{QStringLiteral(" NIF.: "), {QStringLiteral("Req_Nif")}}, {QStringLiteral("BI/CC:"), {QStringLiteral("Req_BI_CC")}}},
            {{QStringLiteral("Telf.: "), {QStringLiteral("Req_Tel")}},
             {QStringLiteral("D/Nasci.: "), {QStringLiteral("Req_DNascimento")}}},
            {{QStringLiteral("Nº ISS/CGA:"), {QStringLiteral("Req_Iss_CGA")}},
             {QStringLiteral("Freguesia: "), {QStringLiteral("Req_Freguesia")}}},
            {{QStringLiteral("Parentesco: "), {QStringLiteral("Req_parentesco")}},
             {QStringLiteral("Estado civil: "), {QStringLiteral("Req_EstadoCivil")}}},
            {{QStringLiteral("Outro: "), {QStringLiteral("Req_Outro1")}}},
            {{QString(), {QStringLiteral("CartãoCC(4)"), QStringLiteral("EnviaDados(3)"), QStringLiteral("EnviaDados(4)")}}},
        });
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(conjuge);
    v->addWidget(requerente);
    return w;
}

QWidget *ManutFUNE::paginaHerdeiros()
{
    // Estate and head of household.
    auto *nmenores = c<QLabel>(QStringLiteral("Nmenores"));
    nmenores->setAlignment(Qt::AlignCenter);
    nmenores->setFrameShape(QFrame::Box);
    nmenores->setMinimumWidth(40);
    nmenores->setAutoFillBackground(true);
    {
        QPalette pal = nmenores->palette();
        pal.setColor(QPalette::Window, Qt::white);
        nmenores->setPalette(pal);
    }
    auto *bens = new QFrame;
    bens->setFrameShape(QFrame::StyledPanel);
    registar(bens, QStringLiteral("SSPanel6"));
    auto *vb = new QVBoxLayout(bens);
    vb->setContentsMargins(0, 0, 0, 0);
    auto *faixaBens = new QHBoxLayout;
    faixaBens->addWidget(controlo(QStringLiteral("DeixaBens")));
    faixaBens->addWidget(controlo(QStringLiteral("FezTestamento")));
    faixaBens->addStretch(1);
    faixaBens->addWidget(new QLabel(QStringLiteral("Nº de menores:")));
    faixaBens->addWidget(nmenores);
    vb->addLayout(faixaBens);
    auto *frame4 = new QGroupBox(QStringLiteral("Cabeça de casal"));
    registar(frame4, QStringLiteral("Frame4"));
    frame4->setLayout(formulario({
        {{QStringLiteral("Nome:"), {QStringLiteral("CCnome")}}},
        {{QStringLiteral("Morada:"), {QStringLiteral("CCmorada")}}},
        {{QStringLiteral("Localidade:"), {QStringLiteral("CClocalidade")}},
         {QStringLiteral("Código Postal:"), {QStringLiteral("CCpostal")}}},
        {{QStringLiteral("Parentesco:"), {QStringLiteral("CCParentesco")}}, {QStringLiteral("NIF:"), {QStringLiteral("CCNif")}}},
        {{QStringLiteral("BI/CC:"), {QStringLiteral("CC_bi_cc")}}},
    }));
    vb->addWidget(frame4);

    // The heirs grid and the entry boxes.
    m_listaHerdeiros = new QTableWidget(0, CamposDefunto::ColunasHerdeiros);
    registar(m_listaHerdeiros, QStringLiteral("ListaHerdeiros"));
    const QStringList cabecalhos = {QStringLiteral("Nome"),        QStringLiteral("Parentesco"),  QStringLiteral("M<"),
                                    QStringLiteral("Nascimento"),  QStringLiteral("Sit/Profis."), QStringLiteral("Grau Ensino"),
                                    QStringLiteral("Escolar"),     QStringLiteral("NºISS_CGA"),   QStringLiteral("NIF"),
                                    QStringLiteral("Tutor")};
    const int larguras[] = {2500, 1000, 330, 1000, 1000, 1000, 600, 1200, 1000, 1800};
    m_listaHerdeiros->setHorizontalHeaderLabels(cabecalhos);
    for (int i = 0; i < CamposDefunto::ColunasHerdeiros; ++i)
        m_listaHerdeiros->setColumnWidth(i, larguras[i] / 12); // a little wider than twips: fonts here are larger
    m_listaHerdeiros->verticalHeader()->hide();
    m_listaHerdeiros->verticalHeader()->setDefaultSectionSize(20);
    m_listaHerdeiros->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listaHerdeiros->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listaHerdeiros->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listaHerdeiros->setMinimumHeight(150);
    connect(m_listaHerdeiros, &QTableWidget::cellClicked, this, [this](int r, int) { tomarHerdeiro(r); });
    connect(m_listaHerdeiros, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { removerHerdeiro(r); });

    caixa(QStringLiteral("NomeHerdeiro"), 45);
    combo(QStringLiteral("Herd_Parentesco"), Parentescos, QStringLiteral("Cônjuge"));
    auto *inserir = botao(QStringLiteral("InserirHerdeiro"), QStringLiteral("&Inserir"));
    connect(inserir, &QPushButton::clicked, this, &ManutFUNE::InserirHerdeiro);
    seletorData(QStringLiteral("Herd_Nascimento"))->setDate(DataHerdeiroIgnorada());
    combo(QStringLiteral("Herd_GrauE"), GrausEnsino);
    combo(QStringLiteral("Herd_AnoE"), AnosEscola, QStringLiteral("1º Ano"));
    caixa(QStringLiteral("Herd_NIF"));
    caixa(QStringLiteral("Herd_Iss_cga"), 11);
    combo(QStringLiteral("Herd_SituaçãoP"), {}, QStringLiteral("Domestico(a)"))->setToolTip(DicaConcelho);
    controlo(QStringLiteral("Herd_SituaçãoP"))->setProperty("ordenada", true);
    marca(QStringLiteral("Herd_Menor"), QStringLiteral("Menor > Tutor:"));
    caixa(QStringLiteral("Herd_Tutor"), 100);

    auto *lista = new QFrame;
    lista->setFrameShape(QFrame::StyledPanel);
    registar(lista, QStringLiteral("SSPanel12"));
    auto *vl = new QVBoxLayout(lista);
    vl->setContentsMargins(0, 0, 0, 0);
    vl->addWidget(faixa(QStringLiteral("Lista de Herdeiros")));
    vl->addWidget(m_listaHerdeiros, 1);
    vl->addLayout(formulario({
        {{QStringLiteral("Nome:"), {QStringLiteral("NomeHerdeiro"), QStringLiteral("Herd_Parentesco"), QStringLiteral("InserirHerdeiro")}}},
        {{QStringLiteral("Data/Nasc.: "), {QStringLiteral("Herd_Nascimento")}},
         {QStringLiteral("Grau de Ensino:"), {QStringLiteral("Herd_GrauE"), QStringLiteral("Herd_AnoE")}}},
        {{QStringLiteral("NIF:"), {QStringLiteral("Herd_NIF")}}, {QStringLiteral("Nº ISS/CGA:"), {QStringLiteral("Herd_Iss_cga")}}},
        {{QStringLiteral("Situação Profissional: "), {QStringLiteral("Herd_SituaçãoP")}}},
        {{QString(), {QStringLiteral("Herd_Menor"), QStringLiteral("Herd_Tutor")}}},
    }));

    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(bens);
    v->addWidget(lista, 1);
    return w;
}

QWidget *ManutFUNE::paginaContas()
{
    m_listaCliente = new QTableWidget(0, 10);
    registar(m_listaCliente, QStringLiteral("ListaCcliente"));
    m_listaCliente->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Designação"), QStringLiteral("Número"),
                                               QStringLiteral("Débito"), QStringLiteral("Crédito"), QStringLiteral("Saldo"),
                                               QStringLiteral("S"), QString(), QString(), QString()});
    const int larguras[] = {900, 1400, 700, 1000, 1000, 1000, 270};
    for (int i = 0; i < 7; ++i)
        m_listaCliente->setColumnWidth(i, larguras[i] / 12);
    // The design width cuts a date in this font: the column takes a whole "dd-MM-yyyy" and the
    // cell's margins.
    const int data = m_listaCliente->fontMetrics().horizontalAdvance(QStringLiteral("00-00-0000")) + 16;
    m_listaCliente->setColumnWidth(0, std::max(m_listaCliente->columnWidth(0), data));
    m_listaCliente->verticalHeader()->hide();
    m_listaCliente->verticalHeader()->setDefaultSectionSize(20);
    m_listaCliente->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listaCliente->setMaximumHeight(130);
    botao(QStringLiteral("AbrirClientes"), QStringLiteral("Abrir"));
    marca(QStringLiteral("VerDeb"), QStringLiteral("Ver Débitos"));
    marca(QStringLiteral("VerCre"), QStringLiteral("Ver Créditos"));
    c<QAbstractButton>(QStringLiteral("VerDeb"))->setChecked(true);
    c<QAbstractButton>(QStringLiteral("VerCre"))->setChecked(true);
    for (const char16_t *n : {u"TotaisD", u"TotaisC", u"Saldo"}) {
        auto *l = etiqueta(QString::fromUtf16(n), QStringLiteral("0.00"));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::Box);
        l->setAutoFillBackground(true);
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, Qt::white);
        l->setPalette(pal);
    }
    {
        auto *saldo = c<QLabel>(QStringLiteral("Saldo"));
        QFont f = saldo->font();
        f.setBold(true);
        saldo->setFont(f);
    }
    controlo(QStringLiteral("Sepultura_Info"))->setMaximumHeight(50);

    auto *p = new QFrame;
    p->setFrameShape(QFrame::StyledPanel);
    registar(p, QStringLiteral("SSPanel9"));
    auto *v = new QVBoxLayout(p);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addWidget(faixa(QStringLiteral("Informação da Trevanda")));
    v->addLayout(formulario({{{QStringLiteral("Documento: "), {QStringLiteral("Documento")}},
                              {QStringLiteral("Código do cliente:"), {QStringLiteral("CódigoCli"), QStringLiteral("AbrirClientes")}}}}));
    v->addWidget(m_listaCliente);
    v->addLayout(formulario({{{QString(), {QStringLiteral("VerDeb"), QStringLiteral("VerCre")}},
                              {QStringLiteral("Débito:"), {QStringLiteral("TotaisD"), QStringLiteral("=Crédito:"),
                                                           QStringLiteral("TotaisC"), QStringLiteral("=Saldo:"),
                                                           QStringLiteral("Saldo")}}}}));
    v->addWidget(faixa(QStringLiteral("Registo do Óbito")));
    v->addLayout(formulario({
        {{QStringLiteral("Médico:"), {QStringLiteral("Obi_Médico")}}},
        {{QStringLiteral("Registo do Óbito:"), {QStringLiteral("obi_reg_t(1)"), QStringLiteral("obi_reg_t(2)")}},
         {QStringLiteral("Nº Certificado  de Óbito: "), {QStringLiteral("Obi_Cert_N")}}},
    }));
    v->addWidget(faixa(QStringLiteral("Urna / Sepultura")));
    v->addLayout(formulario({
        {{QStringLiteral("Tipo Urna: "), {QStringLiteral("TipoUrna")}}, {QStringLiteral("Nº Sepultura: "), {QStringLiteral("NSepultura")}}},
        {{QStringLiteral("Tipo Sepultura: "), {QStringLiteral("TipoSepultura")}},
         {QStringLiteral("Nº Talhão: "), {QStringLiteral("Ntalhão")}}},
        {{QStringLiteral("Dest.Cinzas: "), {QStringLiteral("DestCinzas")}},
         {QStringLiteral("Dt. Exumação: "), {QStringLiteral("DtExumação")}}},
        {{QStringLiteral("Informação: "), {QStringLiteral("Sepultura_Info")}}},
    }));
    return p;
}

QWidget *ManutFUNE::paginaAnuncios()
{
    auto quadro = [this](const QString &nome, const QString &titulo, const std::vector<std::vector<Celula>> &linhas) {
        auto *g = new QGroupBox(titulo);
        registar(g, nome);
        g->setLayout(formulario(linhas));
        return g;
    };
    for (int i = 0; i < 4; ++i)
        botao(QStringLiteral("Procurar2(%1)").arg(i), QStringLiteral("..."))->setMaximumWidth(30);
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(quadro(QStringLiteral("Frame1"), QStringLiteral(" InterNet "),
                        {{{QString(), {QStringLiteral("NecPublicar"), QStringLiteral("NecColocarCruz")}}},
                         {{QStringLiteral("Texto"), {QStringLiteral("TextoNecrologia"), QStringLiteral("Procurar2(0)")}}}}));
    v->addWidget(quadro(QStringLiteral("Frame2"), QStringLiteral(" Jornais "),
                        {{{QString(), {QStringLiteral("JorPublicar"), QStringLiteral("JorColocarCruz")}}},
                         {{QStringLiteral("Texto"), {QStringLiteral("TextoJornais"), QStringLiteral("Procurar2(1)")}}}}));
    v->addWidget(quadro(QStringLiteral("Frame3(0)"), QStringLiteral(" Missa 7 dia  "),
                        {{{QStringLiteral("Texto"), {QStringLiteral("Missa7texto"), QStringLiteral("Procurar2(2)")}}},
                         {{QStringLiteral("Data: "), {QStringLiteral("Missa7data")}}, {QStringLiteral("Hora: "), {QStringLiteral("Missa7Hora")}}},
                         {{QStringLiteral("Local: "), {QStringLiteral("Missa7Local")}}}}));
    v->addWidget(quadro(QStringLiteral("Frame3(1)"), QStringLiteral(" Missa de Mês "),
                        {{{QStringLiteral("Texto"), {QStringLiteral("MissaMtexto"), QStringLiteral("Procurar2(3)")}}},
                         {{QStringLiteral("Data: "), {QStringLiteral("MissaMdata")}}, {QStringLiteral("Hora: "), {QStringLiteral("MissaMhora")}}},
                         {{QStringLiteral("Local: "), {QStringLiteral("MissaMLocal")}}}}));
    return w;
}

QWidget *ManutFUNE::paginaVariaveis()
{
    auto *p = new QFrame;
    p->setFrameShape(QFrame::StyledPanel);
    registar(p, QStringLiteral("SSPanel14"));
    auto *g = new QGridLayout(p);
    g->setContentsMargins(4, 4, 4, 4);
    g->setVerticalSpacing(2);
    g->addWidget(new QLabel(QStringLiteral("Nome: ")), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Conteúdo: ")), 0, 1);
    for (int i = 1; i <= Varnomes::Total; ++i) {
        auto *nome = caixa(QStringLiteral("Var(%1)").arg(i), 15);
        nome->setAlignment(Qt::AlignRight);
        nome->setText(QStringLiteral("V%1").arg(i));
        nome->setMaximumWidth(140);
        {
            QPalette pal = nome->palette();
            pal.setColor(QPalette::Base, pal.color(QPalette::Button));
            nome->setPalette(pal);
        }
        g->addWidget(nome, i, 0);
        g->addWidget(controlo(QStringLiteral("Variável(%1)").arg(i)), i, 1);
    }
    auto *grava = botao(QStringLiteral("GravaNomes"), QStringLiteral("Gravar Nomes"));
    connect(grava, &QPushButton::clicked, this, [this] { GravaNomes(); });
    g->addWidget(grava, Varnomes::Total + 1, 0);
    g->setColumnStretch(1, 1);
    return p;
}

// ---- set-up --------------------------------------------------------------------------------

void ManutFUNE::inicializar()
{
    Programa &p = programa();
    const QStringList nomes = Varnomes::ler(p.ficheiro(Varnomes::Ficheiro));
    for (int i = 0; i < Varnomes::Total; ++i)
        c<QLineEdit>(QStringLiteral("Var(%1)").arg(i + 1))->setText(nomes.value(i));
    LimpaHerdeiros();
    LimpaContaCliente();
    const Falha arranque{.mensagem = QStringLiteral("Erro: ManutFune(Inicialização): "),
                         .titulo = QStringLiteral("Erro no arranque"),
                         .icone = Icone::Informacao,
                         .bloqueio = false};
    if (!ExecutaRotina(arranque, [&] {
            lerConcelhos();
            lerListas();
            reabrirProcessos();
            const QString linha = g_linhaComando.value_or(LinhaComando(QCoreApplication::arguments().mid(1)));
            if (p.bd.RsDefuntos)
                PosicaoInicial(*p.bd.RsDefuntos, linha);
            mostrarContadores();
        }))
        return;
    const QString logo = p.ficheiro(QStringLiteral("logotip2.bmp"));
    if (QFileInfo::exists(logo)) {
        m_logo = lerImagem(logo);
        if (m_logo.isNull())
            dialogs().mensagem(QStringLiteral("Existe um formato de uma imagem inválido"),
                               QStringLiteral("Erro ao carregar imagem"), Icone::Critico);
        else
            c<QLabel>(QStringLiteral("Image3"))->setPixmap(QPixmap::fromImage(m_logo));
    }
    ApresentaDefunto();
}

void ManutFUNE::lerConcelhos()
{
    Database *bd = programa().bd.BDEndereços.get();
    if (!bd)
        return;
    // Municipal councils are entries of kind "03" whose name carries an 8-character prefix.
    Statement st = bd->prepare(QStringLiteral("SELECT Nome FROM endereços WHERE tipo = '03' ORDER BY Nome"));
    QStringList nomes;
    while (st.step()) {
        // The names are stored padded; a pick must bring the name only.
        const QString nome = st.column(0).toString().mid(8).trimmed();
        if (!nome.isEmpty())
            nomes << nome;
    }
    for (const char16_t *n : {u"Obi_Concelho", u"Nat_Cpostal", u"Resi_Cpostal"}) {
        auto *b = c<QComboBox>(QString::fromUtf16(n));
        const QString texto = b->currentText();
        b->addItems(nomes);
        b->model()->sort(0);
        b->setEditText(texto);
        b->setProperty("Tag", QString::number(nomes.size()));
    }
}

void ManutFUNE::lerListas()
{
    Database *bd = programa().bd.BDComum.get();
    if (!bd)
        return;
    for (const ListaDaTabela &l : ListasDaTabela) {
        const QList<ItemTabela> itens = ListaTipo(*bd, l.tipo);
        for (const QString &nome : l.caixas) {
            auto *b = c<QComboBox>(nome);
            const QString texto = b->currentText();
            for (const ItemTabela &i : itens)
                b->addItem(i.designacao, i.item);
            if (b->property("ordenada").toBool())
                b->model()->sort(0);
            b->setEditText(texto);
        }
    }
}

void ManutFUNE::reabrirProcessos()
{
    BasesDados &b = programa().bd;
    if (!b.BDFunerária)
        return;
    b.RsDefuntos.reset();
    b.RsDefuntos = Recordset::open(*b.BDFunerária, ConsultaPadrao::Defuntos);
}

void ManutFUNE::mostrarContadores()
{
    Database *bd = programa().bd.BDFunerária.get();
    if (!bd)
        return;
    const ContagemProcessos c = ContaProcessos(*bd);
    this->c<QLabel>(QStringLiteral("TotDefuntos"))->setText(QString::number(c.total));
    this->c<QLabel>(QStringLiteral("Ultimo"))->setText(c.ultimo);
}

bool ManutFUNE::event(QEvent *e)
{
    if (e->type() == QEvent::ParentChange || e->type() == QEvent::Show)
        ajustarMoldura();
    return QWidget::event(e);
}

void ManutFUNE::ajustarMoldura()
{
    // Inside the main window: a fixed border, a title and no box to close it; it lives for the
    // whole run and "Minimizar" puts it away. It stands 700 twips below the top of the frame.
    auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!moldura || moldura->property("molduraManutFUNE").toBool())
        return;
    moldura->setProperty("molduraManutFUNE", true);
    moldura->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    moldura->move(moldura->x(), px(700));
}

// ---- the record on screen ------------------------------------------------------------------

void ManutFUNE::lerControlo(FichaDefunto &f, const QString &nome) const
{
    QWidget *w = controlo(nome);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        f.setTexto(nome, e->text());
    else if (auto *b = qobject_cast<QComboBox *>(w))
        f.setTexto(nome, b->currentText());
    else if (auto *t = qobject_cast<QPlainTextEdit *>(w))
        f.setTexto(nome, t->toPlainText());
    else if (auto *l = qobject_cast<QLabel *>(w))
        f.setTexto(nome, l->text());
    else if (auto *h = qobject_cast<QTimeEdit *>(w))
        f.setHora(nome, h->time());
    else if (auto *d = qobject_cast<QDateEdit *>(w))
        f.setData(nome, d->date());
    else if (auto *m = qobject_cast<QAbstractButton *>(w))
        f.setMarcado(nome, m->isChecked());
}

void ManutFUNE::escreverControlo(const FichaDefunto &f, const QString &nome)
{
    if (!f.tem(nome))
        return;
    QWidget *w = controlo(nome);
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        const QString t = f.texto(nome);
        // The limit is for typing: a longer stored value is shown whole, never cut.
        if (const int limite = e->property("limite").toInt(); limite > 0)
            e->setMaxLength(std::max(limite, int(t.size())));
        e->setText(t);
        e->setCursorPosition(0);
    } else if (auto *b = qobject_cast<QComboBox *>(w)) {
        b->setEditText(f.texto(nome));
        if (b->lineEdit())
            b->lineEdit()->setCursorPosition(0);
    } else if (auto *t = qobject_cast<QPlainTextEdit *>(w)) {
        if (t->toPlainText() != f.texto(nome))
            t->setPlainText(f.texto(nome));
    } else if (auto *l = qobject_cast<QLabel *>(w)) {
        l->setText(f.texto(nome));
    } else if (auto *h = qobject_cast<QTimeEdit *>(w)) {
        h->setTime(f.hora(nome));
    } else if (auto *d = qobject_cast<QDateEdit *>(w)) {
        d->setDate(f.data(nome));
    } else if (auto *m = qobject_cast<QAbstractButton *>(w)) {
        m->setChecked(f.marcado(nome));
    }
}

FichaDefunto ManutFUNE::ficha() const
{
    FichaDefunto f;
    for (const CampoDefunto &campo : CamposDefunto::todos())
        for (int i = 0; i < campo.numeroControlos(); ++i)
            lerControlo(f, campo.controloTexto(i));
    lerControlo(f, ControloFicha::Idade);
    f.herdeiros = m_herdeiros.herdeiros();
    return f;
}

void ManutFUNE::mostrarFicha(const FichaDefunto &f)
{
    // Option pairs may show neither option: exclusivity is set aside while they are written.
    for (QButtonGroup *g : m_grupos)
        g->setExclusive(false);
    for (const CampoDefunto &campo : CamposDefunto::todos())
        for (int i = 0; i < campo.numeroControlos(); ++i)
            escreverControlo(f, campo.controloTexto(i));
    for (QButtonGroup *g : m_grupos)
        g->setExclusive(true);
    escreverControlo(f, ControloFicha::Idade);
    m_herdeiros.carregar(f.herdeiros);
    mostrarHerdeiros();
    ContaMenores();
    mostrarDataObito(!EDataIgnorada(f.data(QStringLiteral("Dóbito"))));
    camposMostrados();
}

// ---- JanelaProcesso ------------------------------------------------------------------------

QString ManutFUNE::codigo() const { return c<QLineEdit>(Codigo)->text(); }

QString ManutFUNE::valor(const QString &nome) const
{
    QWidget *w = controlo(nome);
    if (!w)
        return {};
    FichaDefunto f;
    lerControlo(f, nome);
    if (qobject_cast<QTimeEdit *>(w))
        return TextoHora(f.hora(nome));
    if (qobject_cast<QDateEdit *>(w))
        return TextoData(f.data(nome));
    if (qobject_cast<QAbstractButton *>(w) && (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)))
        return f.marcado(nome) ? QStringLiteral("1") : QStringLiteral("0");
    return f.texto(nome);
}

QVariant ManutFUNE::valorControlo(const QString &nome) const
{
    QWidget *w = controlo(nome);
    if (!w)
        return {};
    if (auto *h = qobject_cast<QTimeEdit *>(w))
        return h->time();
    if (auto *d = qobject_cast<QDateEdit *>(w))
        return d->date();
    // A greyed check box reads as ticked: QCheckBox keeps isChecked() for PartiallyChecked.
    if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))
        return qobject_cast<QAbstractButton *>(w)->isChecked();
    FichaDefunto f;
    lerControlo(f, nome);
    return f.texto(nome);
}

TotaisConta ManutFUNE::totaisConta() const
{
    // The labels are written by the account view's own formatter, so they read back exactly.
    auto total = [this](const char16_t *nome) {
        return Dinheiro::le(c<QLabel>(QString::fromUtf16(nome))->text()).value_or(Dinheiro());
    };
    return {total(u"TotaisD"), total(u"TotaisC"), total(u"Saldo")};
}

int ManutFUNE::separadorActual() const { return m_separadores->currentIndex(); }

void ManutFUNE::receberEndereco(const QVariantMap &entrada)
{
    const QString nome = entrada.value(QStringLiteral("Nome")).toString();
    const QString concelho = entrada.value(QStringLiteral("CPostal")).toString();
    // The address book names the district by its own table, sent with the entry.
    const QString distrito = entrada.contains(QStringLiteral("Distrito"))
                                 ? entrada.value(QStringLiteral("Distrito")).toString()
                                 : NomeDistrito(entrada.value(QStringLiteral("Código")).toString().left(2));
    auto texto = [this](const QString &caixa, const QString &t) { c<QComboBox>(caixa)->setEditText(t); };
    switch (separadorActual()) {
    case 0:
        texto(QStringLiteral("Obi_Freguesia"), nome);
        texto(QStringLiteral("Obi_Concelho"), concelho);
        texto(QStringLiteral("Obi_Distrito"), distrito);
        texto(QStringLiteral("Obi_País"), QStringLiteral("Portugal"));
        break;
    case 1:
        texto(QStringLiteral("Nat_freguesia"), nome);
        texto(QStringLiteral("Nat_Cpostal"), concelho);
        texto(QStringLiteral("Nat_Distrito"), distrito);
        texto(QStringLiteral("Nat_Nacionalidade"), QStringLiteral("Portuguesa"));
        break;
    default:
        return;
    }
    esquecerFreguesias(); // the parish sent replaces the one a look-up picked
}

bool ManutFUNE::mostrarProcesso(const QString &codigo)
{
    try {
        reabrirProcessos();
        Recordset *rs = programa().bd.RsDefuntos.get();
        if (!rs || !rs->findFirst(Criterio::igual(Codigo, codigo)))
            return false;
    } catch (const DbError &e) {
        AvisaFalha({QStringLiteral("ManutFune"), QStringLiteral("código")}, e.numero());
        return false;
    }
    ApresentaDefunto();
    trazerParaFrente();
    return true;
}

void ManutFUNE::trazerParaFrente()
{
    if (auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        moldura->showNormal();
        if (auto *area = moldura->mdiArea())
            area->setActiveSubWindow(moldura);
    } else {
        showNormal();
        raise();
    }
}

// ---- showing a process ---------------------------------------------------------------------

void ManutFUNE::ApresentaDefunto()
{
    Programa &p = programa();
    Recordset *rs = p.bd.RsDefuntos.get();
    if (!rs || rs->bof() || rs->eof())
        return; // an empty file shows nothing
    FichaDefunto f = ficha();
    try {
        MostraLinha(*rs, f, hoje());
        f.herdeiros = LerHerdeiros(*p.bd.BDFunerária, p.bd.RsHerdeiros, f.texto(Codigo));
    } catch (const DbError &e) {
        if (e.numero() == ErroBD::CampoInexistente) {
            dialogs().mensagem(QStringLiteral("Esta versão não foi actualizada correctamente."),
                               QStringLiteral("Erro de actualização"), Icone::Critico);
            AbreBasesDados(0);
            appExit().terminar(1);
            return;
        }
        if (e.numero() == ErroBD::SemRegistoActual)
            return;
        dialogs().mensagem(QStringLiteral("Erro 'ApresentaDefunto' Código: %1").arg(e.numero()));
        // Never half of one process and half of another on screen.
        limparParaNovo();
        return;
    }
    mostrarFicha(f);
    // The time picker hidden for one process does not hide another's time.
    controlo(QStringLiteral("DóbitoT"))->setVisible(true);
    QImage imagem;
    if (const auto caminho = Fotos::encontrarFoto(TipoFoto::Defunto, f.texto(Codigo), p.PastaDados))
        imagem = lerImagem(*caminho); // unreadable: no photo
    mostrarFoto(imagem);
    c<QPushButton>(QStringLiteral("InserirHerdeiro"))->setText(m_herdeiros.legendaBotao());
    refrescaContaCliente();
    m_codigoMostrado = f.texto(Codigo);
    marcarModoNovo(false);
}

void ManutFUNE::LimpaHerdeiros()
{
    m_herdeiros.limpar();
    mostrarHerdeiros();
}

void ManutFUNE::mostrarHerdeiros()
{
    const int linhas = m_herdeiros.linhasGrelha();
    m_listaHerdeiros->setRowCount(linhas);
    static const CelulasHerdeiro branca = {QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
                                           QStringLiteral("  "), QStringLiteral(" "), QStringLiteral(" "),
                                           QStringLiteral(" "), QString(), QString(), QString()};
    for (int r = 0; r < linhas; ++r) {
        const CelulasHerdeiro &cel = m_herdeiros.eHerdeiro(r) ? m_herdeiros.herdeiros()[r] : branca;
        for (int k = 0; k < CamposDefunto::ColunasHerdeiros; ++k) {
            QTableWidgetItem *item = m_listaHerdeiros->item(r, k);
            if (!item) {
                item = new QTableWidgetItem;
                m_listaHerdeiros->setItem(r, k, item);
            }
            item->setText(cel[size_t(k)]);
        }
    }
}

void ManutFUNE::LimpaContaCliente()
{
    m_listaCliente->clearContents();
    m_listaCliente->setRowCount(17);
    for (const char16_t *n : {u"TotaisD", u"TotaisC", u"Saldo"})
        c<QLabel>(QString::fromUtf16(n))->setText(QStringLiteral("0.00"));
}

void ManutFUNE::ContaMenores()
{
    c<QLabel>(QStringLiteral("Nmenores"))->setText(QString::number(m_herdeiros.menores()));
}

void ManutFUNE::mostrarFoto(const QImage &imagem)
{
    m_foto = imagem;
    m_imagem->setPixmap(imagem.isNull() ? QPixmap() : QPixmap::fromImage(imagem));
    m_texto8->setVisible(imagem.isNull());
}

bool ManutFUNE::definirFoto(const QString &caminho, QString *erro)
{
    QString razao;
    const QImage imagem = lerImagem(caminho, &razao);
    if (imagem.isNull()) {
        if (erro)
            *erro = razao;
        return false;
    }
    mostrarFoto(imagem);
    return true;
}

void ManutFUNE::escolherFoto()
{
    c<QLineEdit>(Nome)->setFocus(Qt::OtherFocusReason);
    if (g_escolhaFoto) {
        g_escolhaFoto(*this);
        return;
    }
    PedidoFicheiro pedido;
    pedido.titulo = QStringLiteral("Fotografia do defunto");
    pedido.pasta = programa().ficheiro(QStringLiteral("fotosD"));
    pedido.filtro = QStringLiteral("Imagens (*.bmp *.jpg *.jpeg *.png *.gif);;Todos (*)");
    const auto escolhido = dialogs().abrirFicheiro(pedido);
    if (!escolhido)
        return;
    QString erro;
    if (!definirFoto(*escolhido, &erro))
        dialogs().mensagem(QStringLiteral("Existe um formato de uma imagem inválido\n") + erro,
                           QStringLiteral("Erro ao carregar imagem"), Icone::Critico);
}

void ManutFUNE::mostrarDataObito(bool conhecida)
{
    controlo(QStringLiteral("Dóbito"))->setVisible(conhecida);
    controlo(QStringLiteral("IgnoradaT"))->setVisible(!conhecida);
}

void ManutFUNE::marcarModoNovo(bool novo)
{
    m_modoNovo = novo;
    c<QLabel>(QStringLiteral("Texto(9)"))->setText(novo ? QStringLiteral("NOVO") : Codigo);
    auto *codigo = controlo(Codigo);
    if (!codigo->hasFocus())
        pintaFundo(codigo, novo ? QColor(0, 255, 0) : palette().color(QPalette::Button));
}

// ---- finding and stepping ------------------------------------------------------------------

void ManutFUNE::procuraCodigo()
{
    auto *caixaCodigo = c<QLineEdit>(Codigo);
    const QString texto = caixaCodigo->text();
    if (texto.trimmed().isEmpty() || texto == m_codigoMostrado)
        return; // unchanged: what was typed on the process stays
    bool encontrado = false;
    try {
        reabrirProcessos();
        Recordset *rs = programa().bd.RsDefuntos.get();
        encontrado = rs && rs->findFirst(Criterio::igual(Codigo, texto));
    } catch (const DbError &e) {
        AvisaFalha({QStringLiteral("ManutFune"), QStringLiteral("código")}, e.numero());
        return;
    }
    if (encontrado) {
        ApresentaDefunto();
        return;
    }
    if (!c<QLineEdit>(Nome)->text().trimmed().isEmpty()) {
        dialogs().mensagem(QStringLiteral("O Defunto que digitou não existe"), QStringLiteral("Erro na procura"),
                           Icone::Informacao);
        caixaCodigo->clear();
        m_codigoMostrado.clear();
        Procurar();
        return;
    }
    m_codigoMostrado = texto;
    marcarModoNovo(true);
    pintaFundo(caixaCodigo, QColor(0, 255, 0));
    c<QLineEdit>(Nome)->setFocus(Qt::OtherFocusReason);
}

void ManutFUNE::FichPosic(int indice)
{
    Recordset *rs = programa().bd.RsDefuntos.get();
    try {
        if (!rs || (rs->bof() && rs->eof())) {
            beep(); // no process to step to
            return;
        }
        if (!MoveNavegacao(*rs, indice))
            return;
        if (rs->text(Codigo) == codigo())
            beep();
        else
            ApresentaDefunto();
    } catch (const DbError &e) {
        AvisaFalha({.mensagem = QStringLiteral("Erro-FichPosic-Código: ")}, e.numero());
        return;
    }
    c<QLineEdit>(Nome)->setFocus(Qt::OtherFocusReason);
}

void ManutFUNE::Procurar()
{
    if (!EscolheRegisto<ProcDefuntos>(this))
        return;
    c<QLineEdit>(Codigo)->setFocus(Qt::OtherFocusReason);
    ApresentaDefunto();
}

void ManutFUNE::Sair()
{
    if (auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget()))
        moldura->showMinimized();
    else
        showMinimized();
}

// ---- new process ---------------------------------------------------------------------------

void ManutFUNE::entradaHerdeiroNova()
{
    const EntradaHerdeiro e;
    c<QLineEdit>(QStringLiteral("NomeHerdeiro"))->setText(e.nome);
    c<QComboBox>(QStringLiteral("Herd_Parentesco"))->setEditText(e.parentesco);
    c<QDateEdit>(QStringLiteral("Herd_Nascimento"))->setDate(e.nascimento);
    c<QComboBox>(QStringLiteral("Herd_GrauE"))->setEditText(e.grau);
    c<QComboBox>(QStringLiteral("Herd_AnoE"))->setEditText(e.ano);
    c<QAbstractButton>(QStringLiteral("Herd_Menor"))->setChecked(e.menor);
    c<QLineEdit>(QStringLiteral("Herd_Tutor"))->setText(e.tutor);
}

void ManutFUNE::limparParaNovo()
{
    FichaDefunto f = ficha();
    FichaNova(f, hoje(), programa().dadosConfig ? programa().dadosConfig->PrazoExumação : dadosConfig().PrazoExumação);
    mostrarFicha(f);
    entradaHerdeiroNova();
    mostrarFoto(QImage());
    LimpaHerdeiros();
    LimpaContaCliente();
    c<QPushButton>(QStringLiteral("InserirHerdeiro"))->setText(m_herdeiros.legendaBotao());
    // A new process shows its date and time of death, whatever the last process had.
    mostrarDataObito(true);
    controlo(QStringLiteral("DóbitoT"))->setVisible(true);
    m_codigoMostrado.clear();
}

void ManutFUNE::Novo()
{
    limparParaNovo();
    c<QLineEdit>(Codigo)->setFocus(Qt::OtherFocusReason);
}

// ---- heirs ---------------------------------------------------------------------------------

void ManutFUNE::InserirHerdeiro()
{
    auto *nome = c<QLineEdit>(QStringLiteral("NomeHerdeiro"));
    const CelulasHerdeiro linha = EdicaoHerdeiros::linhaDe(
        nome->text(), c<QComboBox>(QStringLiteral("Herd_Parentesco"))->currentText(),
        c<QAbstractButton>(QStringLiteral("Herd_Menor"))->isChecked(),
        c<QDateEdit>(QStringLiteral("Herd_Nascimento"))->date(), c<QComboBox>(QStringLiteral("Herd_SituaçãoP"))->currentText(),
        c<QComboBox>(QStringLiteral("Herd_GrauE"))->currentText(), c<QComboBox>(QStringLiteral("Herd_AnoE"))->currentText(),
        c<QLineEdit>(QStringLiteral("Herd_Iss_cga"))->text(), c<QLineEdit>(QStringLiteral("Herd_NIF"))->text(),
        c<QLineEdit>(QStringLiteral("Herd_Tutor"))->text());
    if (m_herdeiros.inserir(linha) == EdicaoHerdeiros::Resultado::NomeEmBranco) {
        dialogs().mensagem(QStringLiteral("Falta inserir o nome do herdeiro."), QStringLiteral("Erro do utilizador"),
                           Icone::Informacao);
        nome->setFocus(Qt::OtherFocusReason);
        return;
    }
    mostrarHerdeiros();
    c<QPushButton>(QStringLiteral("InserirHerdeiro"))->setText(m_herdeiros.legendaBotao());
    ContaMenores();
    nome->setFocus(Qt::OtherFocusReason);
    nome->selectAll();
    c<QDateEdit>(QStringLiteral("Herd_Nascimento"))->setDate(DataHerdeiroIgnorada());
}

void ManutFUNE::tomarHerdeiro(int linha)
{
    const auto tomada = m_herdeiros.tomar(linha);
    c<QPushButton>(QStringLiteral("InserirHerdeiro"))->setText(m_herdeiros.legendaBotao());
    if (!tomada)
        return;
    const CelulasHerdeiro &cel = *tomada;
    c<QLineEdit>(QStringLiteral("NomeHerdeiro"))->setText(cel[0]);
    c<QComboBox>(QStringLiteral("Herd_Parentesco"))->setEditText(cel[1]);
    c<QAbstractButton>(QStringLiteral("Herd_Menor"))->setChecked(cel[2] == u"S");
    // A heir stored without a birth date shows the date that stands for none.
    const QDate nascimento = LerData(cel[3]);
    c<QDateEdit>(QStringLiteral("Herd_Nascimento"))->setDate(nascimento.isValid() ? nascimento : DataHerdeiroIgnorada());
    c<QComboBox>(QStringLiteral("Herd_SituaçãoP"))->setEditText(cel[4]);
    c<QComboBox>(QStringLiteral("Herd_GrauE"))->setEditText(cel[5]);
    c<QComboBox>(QStringLiteral("Herd_AnoE"))->setEditText(cel[6]);
    c<QLineEdit>(QStringLiteral("Herd_Iss_cga"))->setText(cel[7]);
    c<QLineEdit>(QStringLiteral("Herd_NIF"))->setText(cel[8]);
    c<QLineEdit>(QStringLiteral("Herd_Tutor"))->setText(cel[9]);
    c<QLineEdit>(QStringLiteral("NomeHerdeiro"))->setFocus(Qt::OtherFocusReason);
}

void ManutFUNE::removerHerdeiro(int linha)
{
    if (!m_herdeiros.eHerdeiro(linha))
        return;
    if (dialogs().mensagem(QStringLiteral("Deseja eliminar o Herdeiro?"), QStringLiteral("Mensagem de Aviso"),
                           Icone::Nenhum, Botoes::SimNao)
        != Resposta::Sim)
        return;
    m_herdeiros.remover(linha);
    mostrarHerdeiros();
    ContaMenores();
    c<QPushButton>(QStringLiteral("InserirHerdeiro"))->setText(m_herdeiros.legendaBotao());
    c<QLineEdit>(QStringLiteral("NomeHerdeiro"))->setFocus(Qt::OtherFocusReason);
}

// ---- saving and deleting -------------------------------------------------------------------

bool ManutFUNE::Gravar()
{
    if (m_ocupado)
        return false; // the reopen of an earlier save lets this click through
    auto *caixaCodigo = c<QLineEdit>(Codigo);
    const QString cod = caixaCodigo->text();
    if (cod.trimmed().isEmpty() || c<QLineEdit>(Nome)->text().trimmed().isEmpty()) {
        dialogs().mensagem(QStringLiteral("Falta inserir o CÓDIGO ou o NOME do defunto"),
                           QStringLiteral("Erro do utilizador"), Icone::Informacao);
        caixaCodigo->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!Fotos::codigoValido(cod)) {
        // The code names the photo files of the process.
        dialogs().mensagem(QStringLiteral("O código \"%1\" não pode ser usado: não pode ter os caracteres "
                                          "/ \\ : * ? \" < > | nem ser \".\" ou \"..\".")
                               .arg(cod),
                           QStringLiteral("Erro do utilizador"), Icone::Informacao);
        caixaCodigo->setFocus(Qt::OtherFocusReason);
        return false;
    }
    Programa &p = programa();
    if (!p.bd.BDFunerária) {
        dialogs().mensagem(QStringLiteral("Erro ManutFune (Gravar): %1").arg(ErroBD::ObjectoInvalido));
        return false;
    }
    m_ocupado = true;
    struct Livre {
        bool &b;
        ~Livre() { b = false; }
    } livre{m_ocupado};

    const FichaDefunto f = ficha();
    try {
        if (ProcessoExiste(*p.bd.BDFunerária, cod)
            && dialogs().mensagem(QStringLiteral("Confirme a alteração da Ficha  Defunto"), QStringLiteral("Alterar  Defunto"),
                                  Icone::Pergunta, Botoes::SimNao)
                   != Resposta::Sim) {
            // Declined: nothing written; the shared cursor stays on all processes.
            if (p.bd.RsDefuntos && p.bd.RsDefuntos->sql() != ConsultaPadrao::Defuntos) {
                reabrirProcessos();
                p.bd.RsDefuntos->findFirst(Criterio::igual(Codigo, m_codigoMostrado));
            }
            return false;
        }
        GravaProcesso(*p.bd.BDFunerária, f);
    } catch (const DbError &e) {
        AvisaFalha({QStringLiteral("ManutFune"), QStringLiteral("Gravar")}, e.numero());
        return false;
    }

    // The municipalities typed that the lookup table lacks are added for the next pick lists.
    QStringList concelhosFalhados;
    int erroConcelho = 0;
    for (const CampoDefunto &campo : CamposDefunto::todos()) {
        if (!campo.registaConcelho || !p.bd.BDComum)
            continue;
        const QString t = f.texto(campo.controloTexto(0));
        try {
            RegistaCodigoPostal(*p.bd.BDComum, t);
        } catch (const DbError &e) {
            concelhosFalhados << t;
            erroConcelho = e.numero();
        }
    }

    CicloBasesDados();
    if (!p.bd.RsDefuntos)
        return true; // the reopen failed and has said so
    try {
        mostrarContadores();
    } catch (const DbError &) {
        // Counters only: the next save or start shows them again.
    }
    if (!m_foto.isNull())
        gravarFoto(cod);
    marcarModoNovo(false);
    try {
        p.bd.RsDefuntos->findFirst(Criterio::igual(Codigo, cod));
    } catch (const DbError &) {
    }
    m_codigoMostrado = cod;
    if (!concelhosFalhados.isEmpty())
        dialogs().mensagem(QStringLiteral("O defunto foi gravado, mas não foi possível acrescentar à tabela o concelho %1 "
                                          "(erro %2).")
                               .arg(concelhosFalhados.join(QStringLiteral(", ")))
                               .arg(erroConcelho),
                           QStringLiteral("Erro ManutFune (Gravar)"), Icone::Exclamacao);
    return true;
}

bool ManutFUNE::gravarFoto(const QString &codigo)
{
    const QString pasta = programa().PastaDados;
    const auto caminho = Fotos::caminhoFoto(TipoFoto::Defunto, codigo, pasta);
    if (!caminho)
        return false; // a code that names no file never gets a photo
    QDir().mkpath(QFileInfo(*caminho).absolutePath());
    // JPEG under the ".bmp" name: readers take pictures by their content.
    ErroImagem falha;
    if (SavePictureAsJpeg(m_foto, *caminho, 100, &falha))
        return true;
    const QString erro = falha.descricao;
    dialogs().mensagem(QStringLiteral("O defunto foi gravado, mas não foi possível gravar a fotografia em '%1': %2")
                           .arg(QDir::toNativeSeparators(*caminho), erro),
                       QStringLiteral("Erro ManutFune (Gravar)"), Icone::Exclamacao);
    return false;
}

void ManutFUNE::Eliminar()
{
    if (m_ocupado)
        return;
    beep();
    const QString texto = QStringLiteral("Confirme eliminação do Defunto\n%1\ndo ficheiro...").arg(c<QLineEdit>(Nome)->text());
    if (dialogs().mensagem(texto, QStringLiteral("Eliminar defunto"), Icone::Pergunta, Botoes::SimNao) != Resposta::Sim)
        return;
    Programa &p = programa();
    if (!p.bd.BDFunerária)
        return;
    m_ocupado = true;
    struct Livre {
        bool &b;
        ~Livre() { b = false; }
    } livre{m_ocupado};
    try {
        if (!EliminaProcesso(*p.bd.BDFunerária, codigo()))
            return; // never stored: nothing to delete, the window keeps what it shows
    } catch (const DbError &e) {
        AvisaFalha({QStringLiteral("ManutDefuntos"), QStringLiteral("Eliminar")}, e.numero());
        return;
    }
    CicloBasesDados();
    if (!p.bd.RsDefuntos)
        return;
    try {
        mostrarContadores();
        Recordset *rs = p.bd.RsDefuntos.get();
        if (rs->bof() && rs->eof()) {
            limparParaNovo();
            return;
        }
        rs->moveLast();
    } catch (const DbError &e) {
        AvisaFalha({QStringLiteral("ManutDefuntos"), QStringLiteral("Eliminar")}, e.numero());
        return;
    }
    ApresentaDefunto();
}

bool ManutFUNE::GravaNomes()
{
    QStringList nomes;
    for (int i = 1; i <= Varnomes::Total; ++i)
        nomes << c<QLineEdit>(QStringLiteral("Var(%1)").arg(i))->text();
    QString erro;
    if (Varnomes::gravar(programa().ficheiro(Varnomes::Ficheiro), nomes, &erro))
        return true;
    dialogs().mensagem(erro, QStringLiteral("Gravar Nomes"), Icone::Exclamacao);
    return false;
}

// ---- the date of death ---------------------------------------------------------------------

void ManutFUNE::clicarDataObito()
{
    auto *legenda = c<QLabel>(QStringLiteral("Texto(12)"));
    auto *data = c<QDateEdit>(QStringLiteral("Dóbito"));
    if (legenda->text() == LegendaDataObito) {
        legenda->setText(LegendaDataAnulada);
        data->setDate(DataHerdeiroIgnorada());
    } else {
        legenda->setText(LegendaDataObito);
        data->setDate(dataTrabalho());
    }
}

void ManutFUNE::duploCliqueIgnorada()
{
    auto *hora = controlo(QStringLiteral("DóbitoT"));
    if (!hora->isVisible()) {
        hora->setVisible(true);
        return;
    }
    // The way back from an unknown date of death: the picker returns on the working date.
    c<QDateEdit>(QStringLiteral("Dóbito"))->setDate(dataTrabalho());
    mostrarDataObito(true);
}

// ---- events --------------------------------------------------------------------------------

bool ManutFUNE::eventFilter(QObject *o, QEvent *e)
{
    if (m_aDesmontar)
        return false;
    auto *w = qobject_cast<QWidget *>(o);
    switch (e->type()) {
    case QEvent::FocusIn:
        if (m_controlos.value(o->objectName()) == o && coraAoEntrar(o->objectName()))
            CorEntrada(w);
        break;
    case QEvent::FocusOut:
        if (m_controlos.value(o->objectName()) == o) {
            if (coraAoSair(o->objectName()))
                CorSaida(w);
            const bool dentro = SaidaDoOperador(static_cast<QFocusEvent *>(e));
            if (o == controlo(Codigo)) {
                if (m_modoNovo)
                    pintaFundo(w, QColor(0, 255, 0));
                if (dentro && !m_ocupado)
                    procuraCodigo();
            } else if (o == controlo(QStringLiteral("CódigoCli")) && dentro) {
                refrescaContaCliente();
            }
        }
        break;
    case QEvent::MouseButtonRelease:
        if (o == m_imagem || o == m_texto8) {
            escolherFoto();
            return true;
        }
        if (o == controlo(QStringLiteral("Texto(12)"))) {
            clicarDataObito();
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (o == controlo(QStringLiteral("IgnoradaT"))) {
            duploCliqueIgnorada();
            return true;
        }
        if (o->parent() == controlo(QStringLiteral("Dóbito"))) {
            c<QDateEdit>(QStringLiteral("Dóbito"))->setDate(DataIgnorada());
            mostrarDataObito(false);
            return true;
        }
        if (o->parent() == controlo(QStringLiteral("DóbitoT"))) {
            c<QTimeEdit>(QStringLiteral("DóbitoT"))->setTime(QTime(0, 0));
            controlo(QStringLiteral("DóbitoT"))->setVisible(false);
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}
