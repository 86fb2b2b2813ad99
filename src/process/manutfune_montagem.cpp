// The process window's controls and its frame: header, photo, navigation and command panels.
#include "process/manutfune.h"

#include "core/avisos.h"
#include "core/formulario.h"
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
#include "platform/relogio.h"
#include "process/formasdefunto.h"
#include "process/novoprocesso.h"
#include "process/varnomes.h"
#include "process/listasdefunto.h"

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
#include <QImageWriter>
#include <QLabel>
#include <QMdiArea>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace ListasDefunto;

namespace {

// Combos kept sorted as their entries are added.
const QStringList CombosOrdenados = {QStringLiteral("Obi_Freguesia"), QStringLiteral("Obi_Concelho"),
                                     QStringLiteral("Resi_Cpostal"), QStringLiteral("Nat_Cpostal")};

// A bordered panel of the right-hand column, its controls one above the other.
std::pair<QFrame *, QVBoxLayout *> painelDireita()
{
    // The frame has no parent here; the layout it is added to gives it one.
    auto *p = new QFrame;
    p->setFrameShape(QFrame::StyledPanel);
    auto *v = new QVBoxLayout(p);
    v->setContentsMargins(4, 4, 4, 4);
    return {p, v};
}

// The name of an option pair's group: its buttons' name without "(1)" and "(2)".
QString NomeDoPar(const CampoDefunto &campo)
{
    const QString primeiro = campo.controloTexto(0);
    // Drops the last three characters, the "(1)" of the first button's name.
    const QString grupo = primeiro.left(primeiro.size() - 3);
    // Example: "Sexo(1)" and "Sexo(2)" give "Sexo", while "Sexo(1)" with "Sexo(3)" throws
    // ErroFormulario.
    if (primeiro != grupo + QStringLiteral("(1)") || campo.controloTexto(1) != grupo + QStringLiteral("(2)"))
        throw ErroFormulario("par de opções mal nomeado: " + primeiro.toStdString());
    return grupo;
}

// The process's dates as the window shows them.
constexpr const char *FormatoData = "dddd, dd 'de' MMMM 'de' yyyy";

// The record's text boxes, notes, date and time boxes, pick lists and check boxes as the form's table, taken from the table
// of the process's fields. The window gives them their focus colours and leaving rules itself.
std::span<const CampoFormulario> CamposFormulario()
{
    struct Tabela {
        std::vector<QByteArray> nomes;
        std::vector<CampoFormulario> campos;
    };
    // Built once, on the first call, as a function-local static.
    static const Tabela t = [] {
        Tabela t;
        // Each field adds at most two names, the date-and-time case. Reserving twice the field
        // count means no push_back reallocates, so the constData pointers kept in t.campos stay
        // valid.
        t.nomes.reserve(2 * CamposDefunto::Total); // kept in place: the table points into them
        for (const CampoDefunto &campo : CamposDefunto::todos()) {
            EspecieControlo especie;
            switch (campo.controlo) {
            case TipoControlo::CaixaTexto:
                especie = EspecieControlo::Texto;
                break;
            case TipoControlo::Combo:
                especie = EspecieControlo::Lista;
                break;
            case TipoControlo::CaixaVerificacao:
                especie = EspecieControlo::Marca;
                break;
            case TipoControlo::CaixaMultilinha:
                especie = EspecieControlo::TextoLongo;
                break;
            case TipoControlo::SeletorData:
            case TipoControlo::SeletoresDataHora:
                especie = EspecieControlo::Data;
                break;
            case TipoControlo::SeletorHora:
                especie = EspecieControlo::Hora;
                break;
            case TipoControlo::ParOpcoes:
                // "Sexo(1)" and "Sexo(2)": the group "Sexo" numbered from 1; the pages caption the pair.
                t.nomes.push_back(NomeDoPar(campo).toUtf8());
                t.campos.push_back({.controlo = t.nomes.back().constData(), .especie = EspecieControlo::Opcoes,
                                    .legenda = "|", .coraFoco = false, .primeiraOpcao = 1});
                continue;
            // Other kinds, such as the situation trio and the labels, get no entry in the form;
            // criarControlosDosCampos makes them itself.
            default:
                continue;
            }
            t.nomes.push_back(campo.controloTexto(0).toUtf8());
            // Dates carry FormatoData as their legenda, and other kinds carry none.
            t.campos.push_back({.controlo = t.nomes.back().constData(), .especie = especie,
                                .coluna = nullptr, .limite = campo.limite,
                                .legenda = especie == EspecieControlo::Data ? FormatoData : nullptr,
                                .coraFoco = false});
            // The second name of a date-and-time field becomes a time entry of its own.
            if (campo.controlo == TipoControlo::SeletoresDataHora) {
                t.nomes.push_back(campo.controloTexto(1).toUtf8());
                t.campos.push_back({.controlo = t.nomes.back().constData(), .especie = EspecieControlo::Hora,
                                    .coraFoco = false});
            }
        }
        return t;
    }();
    // The span points into the static table, so it stays valid after this returns.
    return t.campos;
}

} // namespace

// The object name and the lookup key are the same name; a later registration of the same name
// takes the entry over.
QWidget *ManutFUNE::registar(QWidget *w, const QString &nome)
{
    w->setObjectName(nome);
    m_controlos.insert(nome, w);
    return w;
}

QLineEdit *ManutFUNE::caixa(const QString &nome, int limite)
{
    // A box of the record placed again by a page takes the limit the page gives it.
    if (m_form && m_form->tem(nome)) {
        auto *w = m_form->widget<QLineEdit>(nome);
        w->setMaxLength(limite > 0 ? limite : 32767); // 32767: a line edit's own most
        // The "limite" property holds the limit, or stays empty when there is none.
        w->setProperty("limite", limite > 0 ? QVariant(limite) : QVariant());
        return prepararCaixa(w, limite);
    }
    // A box outside the form's table is made new.
    return prepararCaixa(CriaCaixa(nullptr, nome, limite), limite);
}

QLineEdit *ManutFUNE::prepararCaixa(QLineEdit *w, int limite)
{
    const QString nome = w->objectName();
    w->setFixedHeight(AlturaCaixa);
    // Example: a limit of 40 gives 16 average character widths plus 6 pixels, and a limit of 5
    // gives 5 widths plus 6.
    if (limite > 0) // room for what it takes, up to a name's first letters
        w->setMinimumWidth(fontMetrics().averageCharWidth() * std::min(limite, 16) + 6);
    // The box's events go to the window's own filter as well.
    w->installEventFilter(this);
    registar(w, nome);
    return w;
}

QComboBox *ManutFUNE::combo(const QString &nome, const QStringList &lista, const QString &texto)
{
    if (m_form && m_form->tem(nome))
        return prepararLista(m_form->widget<QComboBox>(nome), lista, texto);
    return prepararLista(CriaLista(nullptr, nome, true), lista, texto);
}

QComboBox *ManutFUNE::prepararLista(QComboBox *w, const QStringList &lista, const QString &texto)
{
    const QString nome = w->objectName();
    w->setFixedHeight(AlturaCaixa);
    // As wide as the layout gives it, not as its longest entry.
    w->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    w->setMinimumContentsLength(6);
    w->addItems(lista); // the first entry current, as the list was drawn
    // The text is set after the items, so the shown text is texto and not the first entry.
    w->setEditText(texto);
    w->installEventFilter(this);
    registar(w, nome);
    return w;
}

QWidget *ManutFUNE::multilinha(const QString &nome)
{
    // Only a multiline box from the form is taken; there is no other way of making one.
    QPlainTextEdit *w = m_form->widget<QPlainTextEdit>(nome);
    w->installEventFilter(this);
    return registar(w, nome);
}

QDateEdit *ManutFUNE::seletorData(const QString &nome)
{
    // The heirs' page has a date of its own, outside the record's fields.
    QDateEdit *w = m_form->tem(nome) ? m_form->widget<QDateEdit>(nome)
                                     : CriaData(nullptr, nome, QString::fromUtf8(FormatoData));
    w->setFixedHeight(AlturaCaixa);
    w->installEventFilter(this);
    registar(w, nome);
    return w;
}

QTimeEdit *ManutFUNE::seletorHora(const QString &nome)
{
    // Only a time box from the form is taken.
    QTimeEdit *w = m_form->widget<QTimeEdit>(nome);
    w->setFixedHeight(AlturaCaixa);
    w->installEventFilter(this);
    registar(w, nome);
    return w;
}

QWidget *ManutFUNE::marca(const QString &nome, const QString &legenda)
{
    // A check box of the form keeps its widget and only gets the caption; any other is made new.
    if (m_form && m_form->tem(nome)) {
        auto *w = m_form->widget<QCheckBox>(nome);
        w->setText(legenda);
        return registar(w, nome);
    }
    return registar(CriaMarca(nullptr, nome, legenda), nome);
}

QWidget *ManutFUNE::opcao(const QString &nome, const QString &legenda)
{
    return registar(CriaOpcao(nullptr, nome, legenda), nome); // pairs are exclusive through their QButtonGroup
}

QPushButton *ManutFUNE::botao(const QString &nome, const QString &legenda)
{
    auto *w = new QPushButton(legenda);
    // As wide as its caption in the window's font, not the style's wider least button.
    w->setMinimumWidth(fontMetrics().horizontalAdvance(QString(legenda).remove(u'&')) + 14);
    registar(w, nome);
    return w;
}

QLabel *ManutFUNE::etiqueta(const QString &nome, const QString &texto)
{
    auto *w = new QLabel(texto);
    registar(w, nome);
    return w;
}

// A light band is grey with black text, and a dark band is darker grey with white text; both are
// centred and bold.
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
    // The form's controls wait, hidden, until the pages place them.
    auto *espera = new QWidget(this);
    espera->hide();
    // The form is built on the hidden holder from the table, and every m_form->widget lookup below
    // comes from it.
    m_form = new Formulario(espera, CamposFormulario());
    for (const CampoDefunto &campo : CamposDefunto::todos()) {
        const QString c0 = campo.controloTexto(0);
        switch (campo.controlo) {
        case TipoControlo::CaixaTexto:
            prepararCaixa(m_form->widget<QLineEdit>(c0), campo.limite);
            break;
        case TipoControlo::CaixaMultilinha:
            multilinha(c0);
            break;
        case TipoControlo::Combo:
            prepararLista(m_form->widget<QComboBox>(c0));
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
            registar(m_form->widget(c0), c0);
            break;
        // The group is found by the pair's name, as NomeDoPar gives it.
        case TipoControlo::ParOpcoes: {
            // The pages place each button by itself; the group stays exclusive.
            QButtonGroup *g = m_form->grupo(NomeDoPar(campo));
            for (int i = 0; i < 2; ++i) {
                // The buttons are numbered 1 and 2 in their group. Auto-exclusion is turned off
                // because the pages place them in separate layouts, so only the group keeps one of
                // them ticked.
                QAbstractButton *b = g->button(i + 1);
                b->setAutoExclusive(false);
                registar(b, campo.controloTexto(i));
            }
            m_grupos << g;
            break;
        }
        // The situation field makes three controls: two check boxes and one option for "Outro".
        // Their ticking rules are set in ligarCampos and filtroCampos.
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

// A grid with captions in the even columns and fields in the odd ones; columns 1 and 3 stretch in
// a 3:2 ratio.
QGridLayout *ManutFUNE::formulario(const std::vector<std::vector<Celula>> &linhas)
{
    auto *g = new QGridLayout;
    g->setContentsMargins(3, 1, 3, 1);
    g->setHorizontalSpacing(3);
    g->setVerticalSpacing(1);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 2);
    int r = 0;
    for (const auto &linha : linhas) {
        int col = 0;
        // A row of one cell whose caption starts with '#' becomes a light band across all four
        // columns, shown without the '#'.
        if (linha.size() == 1 && linha[0].legenda.startsWith(u'#')) {
            g->addWidget(faixa(linha[0].legenda.mid(1), true), r++, 0, 1, 4);
            continue;
        }
        for (size_t k = 0; k < linha.size(); ++k) {
            const Celula &cel = linha[k];
            auto *l = new QLabel(cel.legenda);
            // The death date's caption is registered as "Texto(12)" and filtered, and its tooltip
            // tells the operator that a click clears the date.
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
                // A name starting with '=' is fixed text shown as a label, without the '='.
                if (nome.startsWith(u'=')) {
                    h->addWidget(new QLabel(nome.mid(1)));
                } else if (QWidget *w = controlo(nome)) {
                    const bool botao = qobject_cast<QAbstractButton *>(w) != nullptr;
                    // Buttons keep stretch 0, so they keep their size, while other fields take
                    // stretch 1.
                    h->addWidget(w, botao ? 0 : 1);
                    estica = estica || !botao;
                }
            }
            if (!estica)
                h->addStretch(1); // buttons keep their size
            // A one-cell row's fields span columns 1 to 3. Otherwise each cell takes a caption
            // column and a field column. Example: two cells put captions in columns 0 and 2 and
            // fields in columns 1 and 3.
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
    // Comes first because everything below looks the controls up by name.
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
    // The lista calls gave these two an empty text, so the default district is set here.
    c<QComboBox>(QStringLiteral("Resi_Distrito"))->setEditText(QStringLiteral("Aveiro"));
    c<QComboBox>(QStringLiteral("Nat_Distrito"))->setEditText(QStringLiteral("Aveiro"));
    lista(QStringLiteral("Nat_Nacionalidade"), Nacionalidades, QStringLiteral("Portuguesa"));
    lista(QStringLiteral("Nat_Estado"), EstadosCivis, QStringLiteral("Casado"));
    lista(QStringLiteral("Req_EstadoCivil"), EstadosCivis, QStringLiteral("Casado"));
    // Only the requester's relationship list is sorted by locale; CCParentesco keeps the given
    // order.
    QStringList parentescosOrdenados = Parentescos;
    std::sort(parentescosOrdenados.begin(), parentescosOrdenados.end(),
              [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
    lista(QStringLiteral("Req_parentesco"), parentescosOrdenados, QStringLiteral("Cônjuge"));
    lista(QStringLiteral("CCParentesco"), Parentescos);
    lista(QStringLiteral("Causa_Morte"), Causas);
    // The service type box gets a dark red base with white text.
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
    // Only these three get the "Tag" property, set to "0".
    for (const char16_t *n : {u"Obi_Concelho", u"Nat_Cpostal", u"Resi_Cpostal"})
        controlo(QString::fromUtf16(n))->setProperty("Tag", QStringLiteral("0"));

    // Age, shown only.
    auto *idade = caixa(ControloFicha::Idade, 12);
    // The age is read-only; calculaIdade writes it.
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
    // Each tab stacks its pages with a stretch under them, so the pages keep to the top.
    auto separador = [this](const QString &titulo, std::initializer_list<QWidget *> paginas) {
        auto *t = new QWidget;
        auto *v = new QVBoxLayout(t);
        v->setContentsMargins(2, 2, 2, 2);
        v->setSpacing(2);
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
    // The left column takes all extra width, and the right column of panels keeps its size.
    auto *geral = new QHBoxLayout(this);
    geral->setContentsMargins(3, 3, 3, 3);
    geral->setSpacing(3);
    geral->addLayout(esquerda, 1);
    geral->addLayout(direita, 0);

    // Hidden: receives the short logo at set-up.
    auto *image3 = etiqueta(QStringLiteral("Image3"), QString());
    // Not placed in any layout, so it is given the window as its parent and kept hidden.
    image3->setParent(this);
    image3->hide();

    resize(TamanhoDesenhado(this, 9885, 8820));
}

QWidget *ManutFUNE::montarCabecalho()
{
    auto *p = new QFrame;
    p->setFrameShape(QFrame::StyledPanel);
    registar(p, QStringLiteral("Painel(2)"));
    auto *g = new QGridLayout(p);
    g->setContentsMargins(4, 2, 4, 2);
    // The code column's caption is the text of Codigo itself, shown above the code box.
    auto *texto9 = etiqueta(QStringLiteral("Texto(9)"), Codigo);
    g->addWidget(texto9, 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Serv")), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Nome")), 0, 2);
    g->addWidget(controlo(Codigo), 1, 0);
    auto *tipoServ = controlo(QStringLiteral("TipoServ"));
    // The service type box stays at most 52 pixels wide; the name column, stretched, takes the
    // rest.
    tipoServ->setMaximumWidth(52);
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
    // The code box is wide enough for 13 zeros plus 8 pixels.
    controlo(Codigo)->setMinimumWidth(fontMetrics().horizontalAdvance(QString(13, u'0')) + 8);
    return p;
}

QWidget *ManutFUNE::montarFoto()
{
    auto [p, v] = painelDireita();
    registar(p, QStringLiteral("SSPanel3"));
    auto *moldura = new QWidget;
    moldura->setFixedSize(twipsParaPixeis(2100), twipsParaPixeis(2280)); // the photo's proportions
    auto *g = new QGridLayout(moldura);
    g->setContentsMargins(0, 0, 0, 0);
    // The photo and its prompt share one grid cell, and the prompt is added last so it sits on
    // top. Both are filtered, so a click on either reaches the window's filter.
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
    auto [p, v] = painelDireita();
    registar(p, QStringLiteral("SSPanel13"));
    auto *h = new QHBoxLayout;
    const QString setas[] = {QStringLiteral("|<"), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral(">|")};
    for (int i = 1; i <= 4; ++i) {
        auto *b = botao(QStringLiteral("FichPosic(%1)").arg(i), setas[i - 1]);
        b->setMaximumWidth(30);
        // FichPosic gets 1 to 4 in the order of the arrows.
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
    // ligarCampos finds this button by the name "Ordenação" and connects its menu.
    registar(ordenacao, QStringLiteral("Ordenação"));
    v->addWidget(ordenacao);
    return p;
}

QWidget *ManutFUNE::montarComandos()
{
    auto [p, v] = painelDireita();
    registar(p, QStringLiteral("SSPanel1"));
    struct B {
        const char16_t *nome;
        int brancos;
        const char16_t *legenda;
        void (ManutFUNE::*accao)();
    };
    // brancos is the number of spaces put before each caption.
    const B botoes[] = {
        {u"Novo", 6, u"&Novo", &ManutFUNE::Novo},
        {u"Gravar", 9, u"&Gravar", nullptr},
        {u"Eliminar", 10, u"&Eliminar", &ManutFUNE::Eliminar},
        {u"Procurar", 10, u"&Procurar", &ManutFUNE::Procurar},
        {u"Sair", 9, u"&Minimizar", &ManutFUNE::Sair},
    };
    for (const B &b : botoes) {
        auto *w = botao(QString::fromUtf16(b.nome), QString(b.brancos, u' ') + QString::fromUtf16(b.legenda));
        w->setMinimumHeight(26);
        if (b.accao)
            connect(w, &QPushButton::clicked, this, b.accao);
        else
            connect(w, &QPushButton::clicked, this, [this] { Gravar(); });
        v->addWidget(w);
    }
    return p;
}
