/*
 * Runs the process-maintenance window. It builds its controls, fills their pick lists from the
 * address and lookup databases, and shows the current row of the process recordset RsDefuntos.
 * Showing reads the saved process and its heirs, turns them into a FichaDefunto through
 * MostraProcesso, and writes each field's controls from it; ficha() reads the controls back the
 * same way. The code shown, the last saved copy and the new-process mode live in members that
 * showing, finding and beginning a process update together. Place boxes go to LugaresProcesso and
 * the client account to m_conta. One event filter handles focus colouring, the code look-up on
 * leaving its box, the photo and the date-of-death clicks.
 */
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
#include "process/listasdefunto.h"
#include "process/lugaresprocesso.h"
#include "process/vistaconta.h"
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
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace ListasDefunto;

const QString ManutFUNE::Legenda = QStringLiteral("Manutenção de Defuntos");

namespace {

// Set through setLinhaComando. When it holds a value, it replaces the program's arguments as the
// start line that PosicaoInicial uses to pick the first process.
std::optional<QString> g_linhaComando;
// When set, escolherFoto calls it instead of opening the file dialog.
ManutFUNE::EscolhaFoto g_escolhaFoto;

// Turns sizes and positions given in twips, such as the frame's top at px(700), into pixels.
constexpr int px(int twips) { return twipsParaPixeis(twips); }

// Pick lists of the lookup table, by kind.
struct ListaDaTabela {
    int tipo;
    QStringList caixas;
};
// Each lookup-table kind is read once, and its items are added to every box listed with it.
const ListaDaTabela ListasDaTabela[] = {
    {TipoTabela::CodigosPostais, {QStringLiteral("CCpostal"), QStringLiteral("Req_Cpostal")}},
    {TipoTabela::CausasMorte, {QStringLiteral("Causa_Morte")}},
    {TipoTabela::LocaisCerimonia, {QStringLiteral("Fune_CerimóniaA"), QStringLiteral("Fune_CerimóniaB")}},
    {TipoTabela::LocaisFalecimento, {QStringLiteral("Fune_Local")}},
    {TipoTabela::Profissoes, {QStringLiteral("Nat_Profissão"), QStringLiteral("Herd_SituaçãoP")}},
    {TipoTabela::Cemiterios, {QStringLiteral("Fune_Cemitério")}},
};


QDate hoje() { return relogio().hoje(); }

// The program's working date when it holds a valid one, else today. The death-date picker returns
// to this date.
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

// Both tests go by object name. Obi_Concelho, listed in SemCorDeFoco, gets neither colour.
bool coraAoEntrar(const QString &nome) { return !SemCorDeFoco.contains(nome) && !SoCorDeSaida.contains(nome); }
bool coraAoSair(const QString &nome) { return !SemCorDeFoco.contains(nome); }

// Both the Base and Button roles are set, so line edits and buttons or combo boxes alike take the
// colour.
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
    // montar must come before anything that reaches a control by name, since controlo throws for
    // an unknown name. inicializar runs last because it fills those controls and shows the first
    // process.
    setObjectName(QStringLiteral("ManutFUNE"));
    setWindowTitle(Legenda);
    setFont(FonteJanelas());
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
    // The helpers are dropped first. With m_aDesmontar set, eventFilter returns at once for any
    // event still arriving.
    m_filtroCampos.reset();
    m_lugares.reset();
    m_conta.reset();
    const QList<QObject *> filhos = findChildren<QObject *>();
    for (QObject *o : filhos) {
        o->removeEventFilter(this);
        QObject::disconnect(o, nullptr, this, nullptr);
    }
    m_controlos.clear();
    // Only a registration that points to this window is cleared; another registered window stays.
    if (InterfacesJanelas::processo() == this)
        InterfacesJanelas::setProcesso(nullptr);
}

void ManutFUNE::setLinhaComando(std::optional<QString> linha) { g_linhaComando = std::move(linha); }

void ManutFUNE::setEscolhaFoto(EscolhaFoto escolha) { g_escolhaFoto = std::move(escolha); }

// ---- set-up --------------------------------------------------------------------------------

void ManutFUNE::inicializar()
{
    Programa &p = programa();
    // Var(1) to Var(Total) get the names read from the file. A file with fewer names leaves the
    // rest empty, because value(i) gives a default QString past the end.
    const QStringList nomes = Varnomes::ler(p.ficheiro(Varnomes::Ficheiro));
    for (int i = 0; i < Varnomes::Total; ++i)
        c<QLineEdit>(QStringLiteral("Var(%1)").arg(i + 1))->setText(nomes.value(i));
    LimpaHerdeiros();
    LimpaContaCliente();
    // A start-up failure is reported as information and does not block the program.
    const Falha arranque{.mensagem = QStringLiteral("Erro: ManutFune(Inicialização): "),
                         .titulo = QStringLiteral("Erro no arranque"),
                         .icone = Icone::Informacao,
                         .bloqueio = false};
    // When the routine fails, neither the logo nor the first process is shown.
    if (!ExecutaRotina(arranque, [&] {
            lerConcelhos();
            lerListas();
            reabrirProcessos();
            // The start line comes from setLinhaComando when given, else from the program's
            // arguments after its own name.
            const QString linha = g_linhaComando.value_or(LinhaComando(QCoreApplication::arguments().mid(1)));
            // PosicaoInicial moves the recordset only when reabrirProcessos could open it.
            if (p.bd.RsDefuntos)
                PosicaoInicial(*p.bd.RsDefuntos, linha);
            mostrarContadores();
        }))
        return;
    const QString logo = p.ficheiro(QStringLiteral("logotip2.bmp"));
    // The logo is optional. When it is absent, nothing happens; when it is present but unreadable,
    // a message says so and Image3 stays empty.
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
        // The typed text is kept and put back, since adding and sorting items can change what the
        // edit shows.
        const QString texto = b->currentText();
        b->addItems(nomes);
        b->model()->sort(0);
        b->setEditText(texto);
        // The count is kept as text in the box's Tag property. This is the same property in which
        // LugaresProcesso stores a picked code.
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
            // Only boxes marked with the ordenada property are sorted; the others keep the table's
            // order.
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
    // The old recordset is released before the default query is opened again. mostrarProcesso and
    // procuraCodigo reopen it this way before searching by code.
    b.RsDefuntos.reset();
    b.RsDefuntos = Recordset::open(*b.BDFunerária, ConsultaPadrao::Defuntos);
}

void ManutFUNE::mostrarContadores()
{
    Database *bd = programa().bd.BDFunerária.get();
    if (!bd)
        return;
    // The local count is named c, so the member template is reached as this->c.
    const ContagemProcessos c = ContaProcessos(*bd);
    this->c<QLabel>(QStringLiteral("TotDefuntos"))->setText(QString::number(c.total));
    this->c<QLabel>(QStringLiteral("Ultimo"))->setText(c.ultimo);
}

bool ManutFUNE::event(QEvent *e)
{
    // Checked on both events because the window may be shown before or after it is placed in a
    // frame; ajustarMoldura ignores repeats.
    if (e->type() == QEvent::ParentChange || e->type() == QEvent::Show)
        ajustarMoldura();
    return QWidget::event(e);
}

void ManutFUNE::ajustarMoldura()
{
    // Inside the main window: a fixed border, a title and no box to close it; it lives for the
    // whole run and "Minimizar" puts it away. It stands 700 twips below the top of the frame.
    auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget());
    // Runs once per frame, marked by the molduraManutFUNE property; a window without a frame is
    // left alone.
    if (!moldura || moldura->property("molduraManutFUNE").toBool())
        return;
    moldura->setProperty("molduraManutFUNE", true);
    // The flags carry no close hint, so the frame shows its title with no box to close it.
    moldura->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    moldura->move(moldura->x(), px(700));
    // The area stacks a window it shows the first time; this one keeps its own place.
    moldura->installEventFilter(this);
}

QWidget *ManutFUNE::controlo(const QString &nome) const
{
    // An unknown name throws ErroFormulario rather than giving null. The methods that allow an
    // absent control use controloSeHouver and test for null.
    QWidget *w = m_controlos.value(nome);
    if (!w)
        throw ErroFormulario("controlo desconhecido: " + nome.toStdString());
    return w;
}

// ---- the record on screen ------------------------------------------------------------------

namespace {

// Boxes, lists and checks are read and written through the form; the date, time and notes boxes
// (made by the form too) through their widgets, which keep a date or time given invalid as it was
// and a notes text given unchanged where the operator left its cursor.
bool viaFormularioDe(const Formulario &form, const QString &nome, QWidget *w)
{
    return form.tem(nome) && !qobject_cast<QDateTimeEdit *>(w) && !qobject_cast<QPlainTextEdit *>(w);
}

} // namespace

void ManutFUNE::lerControlo(FichaDefunto &f, const QString &nome) const
{
    // The form path is taken first. Otherwise the widget's type picks the read, and a type not
    // listed adds nothing to the record.
    QWidget *w = controlo(nome);
    if (viaFormularioDe(*m_form, nome, w)) {
        // Buttons read through the form give their checked state; other controls give their text.
        if (qobject_cast<QAbstractButton *>(w))
            f.setMarcado(nome, m_form->ler(nome).toBool());
        else
            f.setTexto(nome, m_form->texto(nome));
    } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
        f.setTexto(nome, e->text());
    } else if (auto *b = qobject_cast<QComboBox *>(w)) {
        f.setTexto(nome, b->currentText());
    } else if (auto *t = qobject_cast<QPlainTextEdit *>(w))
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
    // A field the record does not carry leaves its control untouched.
    if (!f.tem(nome))
        return;
    QWidget *w = controlo(nome);
    if (viaFormularioDe(*m_form, nome, w)) {
        if (qobject_cast<QAbstractButton *>(w))
            m_form->escrever(nome, f.marcado(nome));
        else
            m_form->escrever(nome, f.texto(nome)); // a longer stored text is shown whole
    } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
        PoeTexto(e, f.texto(nome));
    } else if (auto *b = qobject_cast<QComboBox *>(w)) {
        b->setEditText(f.texto(nome));
        // The cursor goes back to the start so that a long text shows its beginning.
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
    // Every control of every field is read, then the age control, then the heir list.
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
    // Exclusivity returns after writing without changing the states written, so a pair saved with
    // neither option selected stays that way.
    for (QButtonGroup *g : m_grupos)
        g->setExclusive(true);
    escreverControlo(f, ControloFicha::Idade);
    m_herdeiros.carregar(f.herdeiros);
    mostrarHerdeiros();
    ContaMenores();
    // The date picker shows unless the stored date of death is 01-01-1800, the unknown date.
    mostrarDataObito(!EDataIgnorada(f.data(QStringLiteral("Dóbito"))));
    camposMostrados();
}

// ---- JanelaProcesso ------------------------------------------------------------------------

QString ManutFUNE::codigo() const { return c<QLineEdit>(Codigo)->text(); }

// Gives other windows the shown text: a time as "9:05", a date as "25-12-2010", a check box or
// option as "1" or "0", and anything else as its text. An unknown name gives "".
QString ManutFUNE::valor(const QString &nome) const
{
    QWidget *w = controloSeHouver(nome);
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
    QWidget *w = controloSeHouver(nome);
    if (!w)
        return {};
    // Typed values: a QTime, a QDate, a bool for check boxes and options, and otherwise the text.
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

TotaisConta ManutFUNE::totaisConta() const { return m_conta->totais(); }

int ManutFUNE::separadorActual() const { return m_separadores->currentIndex(); }

void ManutFUNE::receberEndereco(const QVariantMap &entrada) { m_lugares->receberEndereco(entrada); }

// The recordset is reopened and searched by code. A miss or a database error returns false and
// leaves the screen as it was; a hit shows the process and brings the window forward.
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
    // In a frame, the frame is restored and made the area's active window; without one, the window
    // itself is restored and raised.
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
    // The record starts from what the controls hold now and is passed to MostraProcesso with the
    // saved process and today's date.
    FichaDefunto f = ficha();
    ProcessoGuardado guardado;
    try {
        // The row and its heirs as one save left them, read together.
        guardado = LerProcesso(*p.bd.BDFunerária, rs->text(Codigo));
        MostraProcesso(guardado, f, hoje());
    } catch (const DbError &e) {
        // A missing field brings a message, then AbreBasesDados(0), and then the program ends with
        // code 1.
        if (e.numero() == ErroBD::CampoInexistente) {
            dialogs().mensagem(QStringLiteral("Esta versão não foi actualizada correctamente."),
                               QStringLiteral("Erro de actualização"), Icone::Critico);
            AbreBasesDados(0);
            appExit().terminar(1);
            return;
        }
        // With no current row, nothing is shown and nothing is said.
        if (e.numero() == ErroBD::SemRegistoActual)
            return;
        // Another workstation writing: the form keeps what it showed.
        if (AvisaSeBloqueado(e.numero()))
            return;
        // Any other error gives a message with its number, and then the form is cleared as for a
        // new process.
        dialogs().mensagem(QStringLiteral("Erro 'ApresentaDefunto' Código: %1").arg(e.numero()));
        // Never half of one process and half of another on screen.
        limparParaNovo();
        return;
    }
    mostrarFicha(f);
    // The time picker hidden for one process does not hide another's time.
    controlo(QStringLiteral("DóbitoT"))->setVisible(true);
    QImage imagem;
    QString lidaDe;
    if (const auto caminho = Fotos::encontrarFoto(TipoFoto::Defunto, f.texto(Codigo), p.PastaDados)) {
        imagem = lerImagem(*caminho); // unreadable: no photo
        lidaDe = *caminho;
    }
    mostrarFoto(imagem, lidaDe);
    c<QPushButton>(QStringLiteral("InserirHerdeiro"))->setText(m_herdeiros.legendaBotao());
    m_conta->refrescar();
    // Reached only after a successful read; from here the shown code, the saved copy and the mode
    // describe the process on screen.
    m_codigoMostrado = f.texto(Codigo);
    m_guardado = guardado;
    marcarModoNovo(false);
}

void ManutFUNE::LimpaHerdeiros()
{
    m_herdeiros.limpar();
    mostrarHerdeiros();
}

void ManutFUNE::mostrarHerdeiros()
{
    // Rows past the heirs get blank cells. Each cell's item is made on first use and reused
    // afterwards.
    const int linhas = m_herdeiros.linhasGrelha();
    m_listaHerdeiros->setRowCount(linhas);
    // One text per column: seven blank-text cells (the fourth with two blanks) and three empty
    // ones.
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

void ManutFUNE::ContaMenores()
{
    c<QLabel>(QStringLiteral("Nmenores"))->setText(QString::number(m_herdeiros.menores()));
}

void ManutFUNE::mostrarFoto(const QImage &imagem, const QString &lidaDe)
{
    m_foto = imagem;
    m_fotoLidaDe = lidaDe;
    m_imagem->setPixmap(imagem.isNull() ? QPixmap() : QPixmap::fromImage(imagem));
    m_texto8->setVisible(imagem.isNull());
}

// An unreadable file leaves the current photo in place and reports the reader's reason through
// erro when erro is given.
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
    // Focus moves to Nome before the hook or the dialog, whatever is chosen.
    c<QLineEdit>(Nome)->setFocus(Qt::OtherFocusReason);
    // A set hook replaces the file dialog entirely.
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
    // Exactly one of the date picker and the IgnoradaT label is visible at a time.
    controlo(QStringLiteral("Dóbito"))->setVisible(conhecida);
    controlo(QStringLiteral("IgnoradaT"))->setVisible(!conhecida);
}

void ManutFUNE::marcarModoNovo(bool novo)
{
    m_modoNovo = novo;
    c<QLabel>(QStringLiteral("Texto(9)"))->setText(novo ? QStringLiteral("NOVO") : Codigo);
    auto *codigo = controlo(Codigo);
    // While the box has focus, the focus colouring owns its background. eventFilter repaints it
    // green on leaving when in new mode.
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
    // Not found with a name already typed: a message is shown, the code box is emptied and the
    // search chooser opens.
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
    // Not found with no name: a new process begins under the typed code. For example, "123" absent
    // from the file shows NOVO with a green code box, and focus moves to Nome.
    m_codigoMostrado = texto;
    marcarModoNovo(true);
    pintaFundo(caixaCodigo, QColor(0, 255, 0));
    c<QLineEdit>(Nome)->setFocus(Qt::OtherFocusReason);
}

void ManutFUNE::FichPosic(int indice)
{
    Recordset *rs = programa().bd.RsDefuntos.get();
    try {
        // bof and eof together mean an empty recordset.
        if (!rs || (rs->bof() && rs->eof())) {
            beep(); // no process to step to
            return;
        }
        // When MoveNavegacao refuses the move, nothing else happens and the focus stays where it
        // was.
        if (!MoveNavegacao(*rs, indice))
            return;
        // Landing on the code already shown beeps instead of showing that process again.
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
    // Cancelling the chooser changes nothing; after a choice, the recordset's current row is
    // shown.
    if (!EscolheRegisto<ProcDefuntos>(this))
        return;
    c<QLineEdit>(Codigo)->setFocus(Qt::OtherFocusReason);
    ApresentaDefunto();
}

void ManutFUNE::Sair()
{
    // Minimised rather than closed; the framed window has no close box.
    if (auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget()))
        moldura->showMinimized();
    else
        showMinimized();
}

// ---- new process ---------------------------------------------------------------------------

void ManutFUNE::entradaHerdeiroNova()
{
    // A default EntradaHerdeiro supplies the empty entry values.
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
    // FichaNova fills the new record from today and the exhumation period of the loaded
    // configuration, or of dadosConfig() when none is loaded.
    FichaNova(f, hoje(), programa().dadosConfig ? programa().dadosConfig->PrazoExumação : dadosConfig().PrazoExumação);
    mostrarFicha(f);
    // A process not yet saved has no saved copy.
    m_guardado = {};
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

// ---- the date of death ---------------------------------------------------------------------

void ManutFUNE::clicarDataObito()
{
    auto *legenda = c<QLabel>(QStringLiteral("Texto(12)"));
    auto *data = c<QDateEdit>(QStringLiteral("Dóbito"));
    // The caption's text holds the state. The plain caption turns into the annulled one and sets
    // the date to 01-01-1900; the annulled caption turns back and sets the working date.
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
    // A hidden time picker is shown first; only a double-click while it is visible brings the date
    // back.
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
    // Set by the destructor; from then on no event is handled here.
    if (m_aDesmontar)
        return false;
    // On the frame's first show the move is queued with a zero timer, so it runs after the area
    // has placed the frame; the property keeps it to once.
    if (o == parentWidget() && e->type() == QEvent::Show && !o->property("molduraColocada").toBool()) {
        o->setProperty("molduraColocada", true);
        auto *moldura = static_cast<QWidget *>(o);
        QTimer::singleShot(0, moldura, [moldura] { moldura->move(moldura->x(), px(700)); });
        return false;
    }
    auto *w = qobject_cast<QWidget *>(o);
    switch (e->type()) {
    case QEvent::FocusIn:
        // Only registered controls are coloured, meaning those that m_controlos maps by this name
        // to this very object.
        if (m_controlos.value(o->objectName()) == o && coraAoEntrar(o->objectName()))
            CorEntrada(w);
        break;
    case QEvent::FocusOut:
        if (m_controlos.value(o->objectName()) == o) {
            if (coraAoSair(o->objectName()))
                CorSaida(w);
            const bool dentro = SaidaDoOperador(static_cast<QFocusEvent *>(e));
            // In new mode the green is put back after CorSaida. The code is looked up only for a
            // focus loss that SaidaDoOperador accepts, and only while m_ocupado is not set.
            if (o == controlo(Codigo)) {
                if (m_modoNovo)
                    pintaFundo(w, QColor(0, 255, 0));
                if (dentro && !m_ocupado)
                    procuraCodigo();
            } else if (o == controlo(QStringLiteral("CódigoCli")) && dentro) {
                m_conta->refrescar();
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
        // The double-click arrives at a child of the date picker. It marks the date unknown with
        // 01-01-1800 and hides the picker.
        if (o->parent() == controlo(QStringLiteral("Dóbito"))) {
            c<QDateEdit>(QStringLiteral("Dóbito"))->setDate(DataIgnorada());
            mostrarDataObito(false);
            return true;
        }
        // On the time picker, a double-click sets 00:00 and hides the picker; duploCliqueIgnorada
        // shows it again.
        if (o->parent() == controlo(QStringLiteral("DóbitoT"))) {
            c<QTimeEdit>(QStringLiteral("DóbitoT"))->setTime(QTime(0, 0));
            controlo(QStringLiteral("DóbitoT"))->setVisible(false);
            return true;
        }
        break;
    default:
        break;
    }
    // Events not consumed above go on to QWidget's own handling.
    return QWidget::eventFilter(o, e);
}
