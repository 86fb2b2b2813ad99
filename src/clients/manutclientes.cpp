/*
 * The client window's logic: it opens the common database's client snapshot RsClientes, fills the
 * pick lists from the lookup table, and moves a client between its boxes and a FichaCliente.
 * ProcuraCodigo, FichPosic and Procurar position RsClientes, and ApresentaCliente then reads that
 * row afresh with LerCliente, shows it and keeps it in m_guardado. Gravar and Eliminar pass
 * m_guardado back to GravaCliente and EliminaCliente, so the stored row is compared with what was
 * shown. ficha() reads m_guardado and m_textoPostalMostrado to keep links the lists cannot show.
 * Database failures arrive as DbError and are reported by their number.
 */
#include "clients/manutclientes.h"

#include "clients/filtrocliente.h"
#include "clients/proccliente.h"
#include "core/avisos.h"
#include "core/formulario.h"
#include "core/base.h"
#include "core/basesdados.h"
#include "core/dinheiro.h"
#include "core/janelas.h"
#include "core/listastabelas.h"
#include "core/modulogeral.h"
#include "core/programa.h"
#include "platform/beep.h"
#include "platform/citizencardreader.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/fotos.h"
#include "platform/imagens.h"
#include "platform/recordset.h"
#include "platform/relogio.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Dialog titles for the save and delete messages, and the code panel's caption while the code is
// not on file.
const QString TituloGravar = QStringLiteral("Gravar Cliente");
const QString TituloEliminar = QStringLiteral("Eliminar Cliente");
const QString NovoCliente = QStringLiteral("NOVO Cliente");
// Background of the code panel while marcarNovo(true) is in force.
const QColor Verde{0, 255, 0}; // 65280

// Throws DbError ObjectoInvalido when the common database is absent or closed, so callers inside a
// try report it as they would any other database failure.
Database &bdComum()
{
    auto &bd = programa().bd.BDComum;
    if (!bd || !bd->isOpen())
        throw DbError(ErroBD::ObjectoInvalido, QStringLiteral("Base de dados não aberta."));
    return *bd;
}

// The record's fields by the control that shows them: texts, and pick lists by position.
const std::pair<const char *, QString FichaCliente::*> Textos[] = {
    {"Nome", &FichaCliente::nome},           {"Morada", &FichaCliente::morada},
    {"Localidade", &FichaCliente::localidade}, {"Contacto", &FichaCliente::contacto},
    {"Telefone", &FichaCliente::telefone},   {"Telefax", &FichaCliente::telefax},
    {"Telemóvel", &FichaCliente::telemovel}, {"Email", &FichaCliente::email},
    {"Internet", &FichaCliente::internet},   {"DescGeral", &FichaCliente::descGeral},
    {"TotDébito", &FichaCliente::totDebito}, {"LimCrédito", &FichaCliente::limCredito},
    {"NConta", &FichaCliente::nconta},       {"NContrib", &FichaCliente::ncontrib},
    {"TipoCliente", &FichaCliente::tipoCliente}, {"Identificação", &FichaCliente::identificacao},
};
const std::pair<const char *, int FichaCliente::*> Posicoes[] = {
    {"TipoPreço", &FichaCliente::tipoPreco}, {"Condições", &FichaCliente::condicoes},
    {"Pagamento", &FichaCliente::pagamento}, {"Moeda", &FichaCliente::moeda},
    {"País", &FichaCliente::pais},
};
// The funeral tab's text boxes and their LigacaoFuneral fields; ficha, mostrarLigacao and
// novoClienteCom all walk this table.
const std::pair<const char *, QString LigacaoFuneral::*> TextosFuneral[] = {
    {"Fune_Nome", &LigacaoFuneral::nome},
    {"Fune_Local", &LigacaoFuneral::local},
    {"Fune_Cemitério", &LigacaoFuneral::cemiterio},
    {"Fune_Código", &LigacaoFuneral::codigo},
};

// Table names carry accented letters, as in "Telemóvel", so they are converted as UTF-8.
QString nomeDe(const char *controlo)
{
    return QString::fromUtf8(controlo);
}

// The Item of the chosen entry, or 0 when nothing is chosen or when the box's text no longer
// equals the chosen entry's text; an entry picked and then edited by hand counts as no choice.
qint64 itemEscolhido(const QComboBox *c)
{
    const int i = c->currentIndex();
    if (i < 0 || c->itemText(i) != c->currentText())
        return 0;
    return c->itemData(i).toLongLong();
}

} // namespace

const QString ManutClientes::LegendaCodigo = QStringLiteral("Código");

// montar must run first: carregar fills the combo boxes it creates.
ManutClientes::ManutClientes(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ManutClientes"));
    setWindowTitle(QStringLiteral("Clientes"));
    setFont(FonteJanelas());
    montar();
    InterfacesJanelas::setClientes(this);
    carregar();
}

ManutClientes::~ManutClientes()
{
    m_filtro.reset(); // the boxes' events no longer reach the window's routines
    // Clears the registration only while it still points here, so a window registered later keeps
    // its own.
    if (InterfacesJanelas::clientes() == this)
        InterfacesJanelas::setClientes(nullptr);
}

// The program's working date, or the clock's date when none is set.
QDate ManutClientes::dataTrabalho() const
{
    const QDate d = programa().DataTrabalho;
    return d.isValid() ? d : relogio().hoje();
}

void ManutClientes::carregar()
{
    try {
        carregarListas();
        // Opened after the lists; a failure of either is reported, and the country list and the
        // loaded flag below are still set.
        programa().bd.RsClientes = Recordset::open(bdComum(), ConsultaClientes::PorCodigo, Recordset::Tipo::Snapshot);
        actualizaContadores();
    } catch (const DbError &e) {
        dialogs().mensagem(QStringLiteral("Erro ManutClientes (Abrir): %1").arg(e.numero()));
    }
    m_pais->setCurrentIndex(0);
    m_carregada = true;
}

void ManutClientes::carregarListas()
{
    // Pick lists of the lookup table: zones, salespeople and postal codes sorted, banks in
    // table order; each entry keeps its Item.
    Database &bd = bdComum();
    const std::pair<int, QComboBox *> listas[] = {{TipoTabela::Zonas, m_zona},
                                                  {TipoTabela::Vendedores, m_vendedor},
                                                  {TipoTabela::CodigosPostais, m_cpostal},
                                                  {TipoTabela::Bancos, m_banco}};
    for (const auto &[tipo, c] : listas) {
        QList<ItemTabela> itens = ListaTipo(bd, tipo);
        // Banks keep table order; the stable sort leaves entries with equal designations in table
        // order too.
        if (c != m_banco)
            std::stable_sort(itens.begin(), itens.end(), [](const ItemTabela &a, const ItemTabela &b) {
                return TextoPT::comparar(a.designacao, b.designacao) < 0;
            });
        c->clear();
        for (const ItemTabela &i : itens)
            c->addItem(i.designacao, i.item);
        // No entry is chosen after loading.
        c->setCurrentIndex(-1);
        if (c == m_cpostal)
            m_numPostais = int(itens.size());
    }
    m_cpostal->setEditText(TextoPromptPostal);
}

// False when any nonzero link of the record has no entry in its list; 0 means no link and is not
// checked.
bool ManutClientes::listasTem(const FichaCliente &f) const
{
    const std::pair<qint64, QComboBox *> ligacoes[] = {
        {f.cpostal, m_cpostal}, {f.banco, m_banco}, {f.zona, m_zona}, {f.vendedor, m_vendedor}};
    for (const auto &[item, c] : ligacoes)
        if (item != 0 && c->findData(item) < 0)
            return false;
    return true;
}

// Refreshes the last-code and total-clients labels; on a database error they keep their old text.
void ManutClientes::actualizaContadores()
{
    try {
        Database &bd = bdComum();
        m_ultimo->setText(UltimoCodigoCliente(bd));
        m_totClientes->setText(QString::number(TotalClientes(bd)));
    } catch (const DbError &) {
        // The counters keep what they showed; the operation that called already told.
    }
}

void ManutClientes::showEvent(QShowEvent *ev)
{
    // The flags are reset only while the maximise hint is present or the title hint is absent;
    // once set as wanted, later shows leave the frame alone.
    QWidget::showEvent(ev);
    // A fixed border and no maximise button, in the frame's sub-window too.
    // The flags are given whole: a frame given only some hints draws no caption.
    if (auto *s = qobject_cast<QMdiSubWindow *>(parentWidget()))
        if (s->windowFlags() & Qt::WindowMaximizeButtonHint || !(s->windowFlags() & Qt::WindowTitleHint))
            s->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
}

void ManutClientes::closeEvent(QCloseEvent *ev)
{
    QWidget::closeEvent(ev);
    RefrescaCache();
}

// Sets the flag Gravar reads to refuse overwriting a stored client, the panel caption, and a green
// or button-coloured background.
void ManutClientes::marcarNovo(bool novo)
{
    m_novo = novo;
    m_painelCodigo->setTitle(novo ? NovoCliente : ManutClientes::LegendaCodigo);
    QPalette p = m_painelCodigo->palette();
    p.setColor(QPalette::Window, novo ? Verde : palette().color(QPalette::Button));
    m_painelCodigo->setPalette(p);
}

// The code goes into the box and the look-up runs as if the box was left: a found client is shown,
// an absent code is marked new.
void ManutClientes::mostrarCliente(const QString &codigo)
{
    trazerParaFrente();
    m_codigo->setText(codigo);
    ProcuraCodigo();
}

void ManutClientes::novoClienteCom(const QVariantMap &campos)
{
    trazerParaFrente();
    Novo();
    marcarNovo(true);
    m_form->escrever(QStringLiteral("Código"), campos.value(QStringLiteral("Código")).toString());
    // Leaving the code runs its own look-up, which finds the new code absent.
    m_nome->setFocus(Qt::OtherFocusReason);
    // Marked new again whatever the look-up decided, so a code that is already on file is refused
    // by Gravar instead of being overwritten.
    marcarNovo(true);
    for (const char *nome : {"Nome", "Morada", "Localidade", "NContrib"})
        m_form->escrever(nomeDe(nome), campos.value(nomeDe(nome)).toString());
    // Only the postal text is given (item 0), so no list entry is chosen and the edit box shows
    // the text.
    seleccionarPostal(0, campos.value(QStringLiteral("CPostal")).toString());
    LigacaoFuneral l;
    for (const auto &[nome, campo] : TextosFuneral)
        l.*campo = campos.value(nomeDe(nome)).toString();
    // An unknown date of death is kept as no date, as the paste of a funeral does.
    const QDate obito = campos.value(QStringLiteral("Fune_Data")).toDate();
    const bool conhecida = obito.isValid() && obito != QDate(1800, 1, 1);
    // An unknown date shows the working date in the box with Nenhuma set; 1800-01-01 counts as
    // unknown.
    l.data = conhecida ? obito : dataTrabalho();
    l.nenhuma = !conhecida;
    mostrarLigacao(l);
}

void ManutClientes::trazerParaFrente()
{
    // When the main window owns this registered window it shows it itself; otherwise the
    // sub-window frame, or the widget alone, is restored or shown and raised.
    if (Base *b = Base::actual(); b && Janelas::existente(QStringLiteral("ManutClientes")) == this) {
        b->mostrarJanela(QStringLiteral("ManutClientes"), Base::Estado::Normal);
        return;
    }
    QWidget *moldura = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
    if (moldura->isMinimized())
        moldura->showNormal();
    else
        moldura->show();
    moldura->raise();
    activateWindow();
}

// ---------------------------------------------------------------------------------------------
// Boxes and record.

FichaCliente ManutClientes::ficha() const
{
    FichaCliente f;
    // The code is read through CodigoCliente, so the record holds the code in the form the
    // look-ups use.
    f.codigo = CodigoCliente(m_form->texto(QStringLiteral("Código")));
    for (const auto &[nome, campo] : Textos)
        f.*campo = m_form->texto(nomeDe(nome));
    for (const auto &[nome, campo] : Posicoes)
        f.*campo = m_form->ler(nomeDe(nome)).toInt();
    f.cpostal = itemEscolhido(m_cpostal);
    // A link the lists do not hold shows blank; left so, it stays the stored link.
    const FichaCliente &mostrada = m_guardado.ficha;
    // Both tests are needed: no entry chosen with the same text as when shown means untouched, so
    // the stored link stays; any typed text leaves the link 0, and Gravar sends that text on its
    // own.
    if (f.cpostal == 0 && m_cpostal->currentIndex() < 0 && m_cpostal->currentText() == m_textoPostalMostrado)
        f.cpostal = mostrada.cpostal;
    // checkedId is -1 when no credit button is checked; that is stored as 0.
    f.credito = std::max(0, m_credito->checkedId());
    // No entry chosen keeps the stored link; after Novo m_guardado is reset, so these are the
    // links of an empty record.
    f.banco = m_banco->currentIndex() < 0 ? mostrada.banco : itemEscolhido(m_banco);
    f.zona = m_zona->currentIndex() < 0 ? mostrada.zona : itemEscolhido(m_zona);
    f.vendedor = m_vendedor->currentIndex() < 0 ? mostrada.vendedor : itemEscolhido(m_vendedor);
    for (const auto &[nome, campo] : TextosFuneral)
        f.observs.ligacao.*campo = m_form->texto(nomeDe(nome));
    f.observs.ligacao.data = m_funeData->date();
    f.observs.ligacao.nenhuma = m_form->ler(QStringLiteral("Nenhuma")).toBool();
    f.observs.observacoes = m_observacoes->toPlainText();
    return f;
}

void ManutClientes::mostrarFicha(const FichaCliente &f)
{
    m_form->escrever(QStringLiteral("Código"), f.codigo);
    for (const auto &[nome, campo] : Textos)
        m_form->escrever(nomeDe(nome), f.*campo);
    for (const auto &[nome, campo] : Posicoes)
        m_form->escrever(nomeDe(nome), f.*campo);
    seleccionarPostal(f.cpostal, {});
    // An exclusive group cannot uncheck its last checked button, so exclusivity is lifted while
    // every button is set, letting a credit value matching no button leave all unchecked.
    m_credito->setExclusive(false);
    for (QAbstractButton *b : m_credito->buttons())
        b->setChecked(m_credito->id(b) == f.credito);
    m_credito->setExclusive(true);
    actualizaLimite();
    for (const auto &[lista, item] : {std::pair{m_banco, f.banco}, {m_zona, f.zona}, {m_vendedor, f.vendedor}}) {
        SeleccionaItemData(lista, item);
        // A link 0 clears the selection whatever SeleccionaItemData left chosen.
        if (item == 0)
            lista->setCurrentIndex(-1);
    }
    LigacaoFuneral l = f.observs.ligacao;
    // A stored link with no date shows the working date in the date box.
    if (!l.data.isValid())
        l.data = dataTrabalho();
    mostrarLigacao(l);
    m_observacoes->setPlainText(f.observs.observacoes);
}

void ManutClientes::mostrarLigacao(const LigacaoFuneral &l)
{
    for (const auto &[nome, campo] : TextosFuneral)
        m_form->escrever(nomeDe(nome), l.*campo);
    m_funeData->setDate(l.data);
    m_form->escrever(QStringLiteral("Nenhuma"), l.nenhuma);
}

void ManutClientes::seleccionarPostal(qint64 item, const QString &texto)
{
    // Cleared first so that a previous choice never survives: with item 0 or an item the list
    // lacks, only the given text remains, as with "4000 Porto" and item 0.
    m_cpostal->setCurrentIndex(-1);
    if (item != 0)
        SeleccionaItemData(m_cpostal, item);
    if (m_cpostal->currentIndex() < 0)
        m_cpostal->setEditText(texto);
}

void ManutClientes::actualizaLimite()
{
    // Only a limited credit has a limit to type; the value stays when it is disabled.
    m_limCredito->setEnabled(m_credito->checkedId() == 2);
}

void ManutClientes::mostrarFoto(const QImage &img)
{
    // The image Gravar writes out is kept here as well as shown in the box.
    m_foto = img;
    m_form->escrever(QStringLiteral("Image1"), img);
}

void ManutClientes::lerFotoCliente(const QString &codigo)
{
    // Cleared first, so a client without a photo file shows none; an unreadable file is reported
    // as error 481 and leaves the null image shown.
    mostrarFoto({});
    const auto caminho = Fotos::encontrarFoto(TipoFoto::Cliente, codigo, programa().PastaDados);
    if (!caminho)
        return;
    QString erro;
    const QImage img = lerImagem(*caminho, &erro);
    if (img.isNull())
        dialogs().mensagem(QStringLiteral("Erro 'ApresentaCliente' Código: %1\n%2").arg(481).arg(erro));
    mostrarFoto(img);
}

// ---------------------------------------------------------------------------------------------
// Record operations.

void ManutClientes::ApresentaCliente()
{
    Recordset *rs = programa().bd.RsClientes.get();
    if (!rs || !rs->isOpen() || rs->bof() || rs->eof())
        return; // no current row: nothing to show
    try {
        // The stored row as it is now, kept for the save to tell whether it changed since.
        const ClienteGuardado c = LerCliente(bdComum(), rs->text(QStringLiteral("Código")), dataTrabalho());
        // A row gone since the snapshot raises SemRegistoActual, which the catch below passes over
        // silently.
        if (!c.existe())
            throw DbError(ErroBD::SemRegistoActual, QStringLiteral("O cliente já não existe."));
        // An entry added to a list by another workstation since the lists were loaded.
        if (!listasTem(c.ficha))
            carregarListas();
        mostrarFicha(c.ficha);
        m_guardado = c;
        // Captured after mostrarFicha, so ficha() can tell an untouched postal box from one typed
        // into.
        m_textoPostalMostrado = m_cpostal->currentText();
        // A stored client is shown: it is no longer a new one, so a save edits it.
        marcarNovo(false);
        lerFotoCliente(c.ficha.codigo);
    } catch (const DbError &e) {
        // Lock errors are reported by AvisaSeBloqueado; a missing row gives no message.
        if (e.numero() != ErroBD::SemRegistoActual && !AvisaSeBloqueado(e.numero()))
            dialogs().mensagem(QStringLiteral("Erro 'ApresentaCliente' Código: %1").arg(e.numero()));
    }
}

void ManutClientes::ProcuraCodigo()
{
    const QString codigo = CodigoCliente(m_codigo->text());
    // An empty code leaves the window as it is.
    if (codigo.isEmpty())
        return;
    bool achado = false;
    try {
        auto &rs = programa().bd.RsClientes;
        // Reopened on each look-up so the search sees the file as it is now; a failure below
        // returns before anything is marked.
        rs = Recordset::open(bdComum(), ConsultaClientes::PorCodigo, Recordset::Tipo::Snapshot);
        achado = rs->findFirst(Criterio::igual(QStringLiteral("Código"), codigo));
    } catch (const DbError &e) {
        dialogs().mensagem(QStringLiteral("Erro ManutClientes (Código): %1").arg(e.numero()));
        return;
    }
    if (achado) {
        ApresentaCliente();
        // Marked stored even when ApresentaCliente could not show the row.
        marcarNovo(false);
    } else {
        // Not found: the code stays in the box, the panel turns green and typing goes on in the
        // name.
        marcarNovo(true);
        m_nome->setFocus(Qt::OtherFocusReason);
    }
}

void ManutClientes::FichPosic(int n)
{
    Recordset *rs = programa().bd.RsClientes.get();
    try {
        // Beeps when there is no snapshot or it has no rows.
        if (!rs || !rs->isOpen() || (rs->bof() && rs->eof())) {
            beep();
        } else {
            // Any n outside 1 to 3 moves to the last row.
            MoveNavegacao(*rs, n >= 1 && n <= 3 ? n : 4);
            const QString codigo = rs->text(QStringLiteral("Código"));
            // A move that lands on the code navigation last showed, as previous on the first row,
            // beeps instead of re-reading; m_tagCodigo changes only here.
            if (codigo != m_tagCodigo) {
                m_tagCodigo = codigo;
                ApresentaCliente();
            } else {
                beep();
            }
        }
    } catch (const DbError &e) {
        dialogs().mensagem(QStringLiteral("Erro ManutClientes (Navegar): %1").arg(e.numero()));
    }
    m_nome->setFocus(Qt::OtherFocusReason);
}

void ManutClientes::Novo()
{
    // The birthday box is not part of the record: it keeps what was typed.
    const QString aniversario = m_form->texto(QStringLiteral("DataAniversário"));
    m_form->limpar();
    m_form->escrever(QStringLiteral("DataAniversário"), aniversario);
    seleccionarPostal(0, {});
    // The money boxes show zero formatted as client values.
    for (QLineEdit *valor : {m_descGeral, m_totDebito, m_limCredito})
        valor->setText(formataValorCliente(0));
    // Credit button 1 is checked by default, and the limit box follows it.
    m_credito->button(1)->setChecked(true);
    actualizaLimite();
    m_tipoCliente->setText(QStringLiteral("Normal"));
    m_dataCriacao->setText(dataTrabalho().toString(QStringLiteral("dd-MM-yyyy")));
    m_observacoes->clear();
    m_funeData->setDate(dataTrabalho());
    for (const char *lista : {"TipoPreço", "Condições", "Pagamento", "Moeda", "País"})
        m_form->escrever(nomeDe(lista), 0);
    mostrarFoto({});
    // With no stored client kept, Gravar reads whatever is stored under the code typed.
    m_guardado = {};
    m_textoPostalMostrado = m_cpostal->currentText();
    m_codigo->setFocus(Qt::OtherFocusReason);
}

void ManutClientes::Gravar()
{
    FichaCliente f = ficha();
    // A blank code, a blank name or any refusal of FichaCliente::recusa stops the save before the
    // database is touched.
    if (f.codigo.trimmed().isEmpty()) {
        beep();
        dialogs().mensagem(QStringLiteral("Código do cliente inválido"), TituloGravar, Icone::Critico);
        return;
    }
    if (f.nome.isEmpty()) {
        beep();
        dialogs().mensagem(QStringLiteral("Nome inválido! Tente novamente."), TituloGravar, Icone::Critico);
        return;
    }
    if (const QString recusa = f.recusa(); !recusa.isEmpty()) {
        beep();
        dialogs().mensagem(recusa, TituloGravar, Icone::Exclamacao);
        return;
    }
    const QString textoPostal = m_cpostal->currentText();
    qint64 itemPostal = 0;
    try {
        Database &bd = bdComum();
        ClienteGuardado visto = m_guardado;
        // Re-read whenever the client is new, nothing stored was shown, or the code was changed;
        // for example a shown client 00012 whose code is edited to 00013 is compared with whatever
        // is stored under 00013.
        if (m_novo || !visto.existe() || TextoPT::comparar(visto.ficha.codigo, f.codigo) != 0) {
            // Another code than the client shown: whatever is stored under it now.
            visto = LerCliente(bd, f.codigo, dataTrabalho());
            if (visto.existe() && m_novo) {
                // A new client never replaces a stored one that happens to have its code.
                dialogs().mensagem(QStringLiteral("O código %1 já pertence ao cliente %2.\nEscolha outro código.")
                                       .arg(visto.ficha.codigo, visto.ficha.nome),
                                   TituloGravar, Icone::Exclamacao);
                return;
            }
        }
        // Writing over a stored client needs a Yes; a new code is written without asking.
        if (visto.existe()
            && dialogs().mensagem(QStringLiteral("Confirme a alteração da Ficha Cliente"), QStringLiteral("Alterar Cliente"),
                                  Icone::Pergunta, Botoes::SimNao)
                   != Resposta::Sim)
            return;
        try {
            // The record as written becomes the shown one, ready for the next save's comparison.
            m_guardado = GravaCliente(bd, f, textoPostal, visto, dataTrabalho());
        } catch (const DbError &e) {
            if (e.numero() != ErroBD::RegistoEliminado)
                throw;
            // Deleted by another workstation since it was shown: written again only when asked.
            if (!ConfirmaGravarEliminado(QStringLiteral("O cliente %1").arg(f.codigo), TituloGravar))
                return;
            // After the Yes, the comparison uses whatever is stored under the code now, not the
            // row first shown.
            m_guardado = GravaCliente(bd, f, textoPostal, LerCliente(bd, f.codigo, dataTrabalho()), dataTrabalho());
        }
        itemPostal = m_guardado.ficha.cpostal;
        // The code as stored replaces the one typed, and the photo is saved under it below.
        f.codigo = m_guardado.ficha.codigo;
        m_form->escrever(QStringLiteral("Código"), f.codigo);
    } catch (const DbError &e) {
        if (!AvisaSeBloqueado(e.numero()))
            dialogs().mensagem(QStringLiteral("Erro Nº %1\nModulo: ManutClientes\nRotina: Bot_grava").arg(e.numero()),
                               QStringLiteral("Mensagem de Erro"), Icone::Exclamacao);
        return;
    }

    // The postal list offers the entry from now on.
    if (itemPostal != 0 && m_cpostal->findData(itemPostal) < 0) {
        // Inserted in sorted place: with "1000 Lisboa" and "4000 Porto" listed, "2000 Santarém"
        // goes at position 1, after every entry that compares less or equal.
        int pos = 0;
        while (pos < m_cpostal->count() && TextoPT::comparar(m_cpostal->itemText(pos), textoPostal) <= 0)
            ++pos;
        m_cpostal->insertItem(pos, textoPostal, itemPostal);
    }
    if (itemPostal != 0)
        seleccionarPostal(itemPostal, textoPostal);
    m_textoPostalMostrado = m_cpostal->currentText();
    marcarNovo(false);

    CicloBasesDados();
    try {
        // RsClientes is put on the saved client so navigation continues from it.
        if (Recordset *rs = programa().bd.RsClientes.get(); rs && rs->isOpen())
            rs->findFirst(Criterio::igual(QStringLiteral("Código"), f.codigo));
    } catch (const DbError &) {
        // Positioning is a convenience; the client is saved.
    }
    actualizaContadores();
    // The photo is written after the client; a failure there is reported, but the client stays
    // saved.
    if (!m_foto.isNull())
        gravarFoto(f.codigo);
}

bool ManutClientes::gravarFoto(const QString &codigo)
{
    const QString pasta = programa().PastaDados;
    const auto caminho = Fotos::caminhoFoto(TipoFoto::Cliente, codigo, pasta);
    QString erro;
    // No path means the code cannot name a file; otherwise the folder is created and the image
    // written as BMP, and true is returned only when no error text came back.
    if (!caminho) {
        erro = QStringLiteral("o código \"%1\" não pode dar nome a um ficheiro.").arg(codigo);
    } else {
        QDir().mkpath(QFileInfo(*caminho).absolutePath());
        gravarImagem(m_foto, {*caminho, FormatoImagem::Bmp}, &erro);
    }
    if (erro.isEmpty())
        return true;
    dialogs().mensagem(QStringLiteral("O cliente foi gravado, mas não a sua foto: %1").arg(erro), TituloGravar,
                       Icone::Exclamacao);
    return false;
}

void ManutClientes::Eliminar()
{
    const QString codigo = m_codigo->text();
    if (codigo.trimmed().isEmpty()) {
        beep();
        dialogs().mensagem(QStringLiteral("Código do cliente inválido"), TituloEliminar);
        return;
    }
    beep();
    if (dialogs().mensagem(QStringLiteral("Confirme eliminação do Cliente\n%1\ndo ficheiro...").arg(m_nome->text()),
                           TituloEliminar, Icone::Pergunta, Botoes::SimNao)
        != Resposta::Sim)
        return; // nothing changes
    try {
        // The shown record is passed only when its code matches the box's code once both go
        // through CodigoCliente; otherwise an empty one is.
        const ClienteGuardado visto =
            TextoPT::comparar(m_guardado.ficha.codigo, CodigoCliente(codigo)) == 0 ? m_guardado : ClienteGuardado{};
        // False means no client with that code was found; nothing is changed then.
        if (!EliminaCliente(bdComum(), codigo, visto)) {
            dialogs().mensagem(QStringLiteral("Não encontrei o Cliente %1").arg(codigo), TituloEliminar);
            return;
        }
    } catch (const DbError &e) {
        if (!AvisaSeBloqueado(e.numero()) && e.numero() != ErroBD::SemRegistoActual)
            dialogs().mensagem(QStringLiteral("Erro ManutClientes (Eliminar): %1").arg(e.numero()));
        return;
    }
    m_guardado = {};
    CicloBasesDados();
    actualizaContadores();
    Recordset *rs = programa().bd.RsClientes.get();
    try {
        // Shows the second row, or the last when there is only one: for three rows, the second. An
        // empty snapshot or an error starts a new client.
        if (rs && rs->isOpen() && !(rs->bof() && rs->eof())) {
            rs->moveFirst();
            rs->moveNext();
            if (rs->eof())
                rs->moveLast();
            ApresentaCliente();
            return;
        }
    } catch (const DbError &) {
    }
    // The last client went: the window starts a new one.
    Novo();
}

void ManutClientes::Procurar()
{
    // A cancelled search changes nothing; otherwise the current row of RsClientes is shown.
    if (!ProcCliente::escolher(this))
        return;
    m_codigo->setFocus(Qt::OtherFocusReason);
    ApresentaCliente();
}

void ManutClientes::Sair()
{
    // Closing the sub-window frame takes the window with it; outside a frame the widget closes
    // alone.
    if (auto *s = qobject_cast<QMdiSubWindow *>(parentWidget()))
        s->close();
    else
        close();
}
