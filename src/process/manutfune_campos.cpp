// The process window's field behaviour: the address-book look-ups of the place fields (right
// arrow), the Ctrl+P search of the municipality lists, the parish filling municipality and
// district, the age and the mass dates, the professional situation, the filiation sentence, the
// head of household's name into the heirs entry, the "Ordenação" menu and the notice texts.
#include "process/manutfune.h"
#include "platform/caminhos.h"

#include "clients/procfreguesias.h"
#include "core/avisos.h"
#include "core/controlos.h"
#include "core/falhas.h"
#include "core/basesdados.h"
#include "core/modulogeral.h"
#include "core/programa.h"
#include "platform/beep.h"
#include "platform/dialogs.h"
#include "process/datasmissa.h"
#include "process/fichadefunto.h"
#include "process/filiacao.h"
#include "process/ordenacao.h"
#include "process/procuraendereco.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace PE = ::ProcuraEndereco;

namespace {

// The place boxes that search the address book with the right arrow, and the kind each searches.
struct CaixaEndereco {
    const char16_t *caixa;
    int tipo;
};
const CaixaEndereco CaixasEndereco[] = {
    {u"Nat_freguesia", PE::Freguesias},   {u"Nat_Cpostal", PE::Camaras},
    {u"Nat_Conserv", PE::Conservatorias}, {u"Obi_Freguesia", PE::Freguesias},
    {u"Obi_Concelho", PE::Camaras},       {u"Obi_Conserv", PE::Conservatorias},
    {u"Obi_Médico", PE::Outros},          {u"Resi_Freguesia", PE::Freguesias},
    {u"Resi_Cpostal", PE::Camaras},       {u"Req_Freguesia", PE::Freguesias},
    {u"Req_Cpostal", PE::Camaras},        {u"CCpostal", PE::Camaras},
    {u"Conj_Cpostal", PE::Camaras},       {u"Conj_Conservatória", PE::Conservatorias},
    {u"Fune_Cemitério", PE::Cemiterios},  {u"Fune_Local", PE::Hospitais},
};

// A parish box fills three others from the parish last picked into it.
struct Freguesia {
    const char16_t *freguesia, *concelho, *distrito, *terceira, *valorTerceira;
};
const Freguesia Freguesias[] = {
    {u"Nat_freguesia", u"Nat_Cpostal", u"Nat_Distrito", u"Nat_Nacionalidade", u"Portuguesa"},
    {u"Obi_Freguesia", u"Obi_Concelho", u"Obi_Distrito", u"Obi_País", u"Portugal"},
    {u"Resi_Freguesia", u"Resi_Cpostal", u"Resi_Distrito", u"Resi_País", u"Portugal"},
};
// Parish boxes whose kept code is dropped when another process is shown or begun.
const char16_t *const CaixasFreguesia[] = {u"Nat_freguesia", u"Obi_Freguesia", u"Resi_Freguesia", u"Req_Freguesia"};

const char16_t *const CaixasConcelho[] = {u"Obi_Concelho", u"Nat_Cpostal", u"Resi_Cpostal"};

const char *const Tag = "Tag";

const QStringList CamposTextoAnuncio = {QStringLiteral("TextoNecrologia"), QStringLiteral("TextoJornais"),
                                        QStringLiteral("Missa7texto"), QStringLiteral("MissaMtexto")};

QString nome(const char16_t *n) { return QString::fromUtf16(n); }

// The operator moved on within the window (not another window or a popup taking the focus).
bool dentroDaJanela(const QEvent *e)
{
    return SaidaDoOperador(static_cast<const QFocusEvent *>(e));
}

bool ctrlP(const QKeyEvent *k)
{
    return (k->key() == Qt::Key_P && (k->modifiers() & Qt::ControlModifier)) || k->text() == QChar(16);
}

}

// Hands the events of the fields to the window's field behaviour; installed after the window's
// own filter, so it sees them first, and never swallows what the field itself needs.
class FiltroCamposFUNE : public QObject {
public:
    explicit FiltroCamposFUNE(ManutFUNE *janela) : m_janela(janela) {}
    bool eventFilter(QObject *o, QEvent *e) override { return m_janela->filtroCampos(o, e); }

private:
    ManutFUNE *m_janela;
};

void ManutFUNE::ligarCampos()
{
    m_filtroCampos = std::make_unique<FiltroCamposFUNE>(this);
    auto filtrar = [this](const QString &n) {
        if (QWidget *w = controlo(n))
            w->installEventFilter(m_filtroCampos.get());
    };
    for (const CaixaEndereco &c : CaixasEndereco)
        filtrar(nome(c.caixa));
    for (const char16_t *n : CaixasFreguesia) {
        auto *caixa = c<QComboBox>(nome(n));
        if (!caixa)
            continue;
        // A parish typed by the operator is no longer the one picked: its code is dropped.
        connect(caixa->lineEdit(), &QLineEdit::textEdited, caixa, [caixa] { caixa->setProperty(Tag, QString()); });
    }
    for (const char16_t *n : {u"Dóbito", u"DFuneral", u"CCnome", u"Aposentado", u"Reformado"})
        filtrar(nome(n));

    for (const char16_t *n : {u"Aposentado", u"Reformado"})
        if (auto *b = c<QAbstractButton>(nome(n)))
            connect(b, &QAbstractButton::clicked, this, [this] { c<QAbstractButton>(QStringLiteral("Profis_Outro"))->setChecked(false); });
    if (auto *outro = c<QAbstractButton>(QStringLiteral("Profis_Outro")))
        connect(outro, &QAbstractButton::clicked, this, [this, outro] {
            outro->setChecked(true); // an option is selected by its click, never cleared by it
            c<QAbstractButton>(QStringLiteral("Aposentado"))->setChecked(false);
            c<QAbstractButton>(QStringLiteral("Reformado"))->setChecked(false);
        });
    if (auto *autoB = c<QAbstractButton>(QStringLiteral("Auto")))
        connect(autoB, &QAbstractButton::clicked, this, &ManutFUNE::Auto);
    for (int i = 0; i < CamposTextoAnuncio.size(); ++i)
        if (auto *b = c<QAbstractButton>(QStringLiteral("Procurar2(%1)").arg(i)))
            connect(b, &QAbstractButton::clicked, this, [this, i] { Procurar2(i); });
    if (auto *ordenacao = c<QToolButton>(QStringLiteral("Ordenação")); ordenacao && ordenacao->menu())
        connect(ordenacao->menu(), &QMenu::triggered, this, [this](QAction *a) {
            // The entries carry their kind counted from 1.
            Ordenação(a->data().toInt() - 1);
        });
}

void ManutFUNE::esquecerFreguesias()
{
    for (const char16_t *n : CaixasFreguesia)
        if (QWidget *w = controlo(nome(n)))
            w->setProperty(Tag, QString());
}

void ManutFUNE::camposMostrados()
{
    esquecerFreguesias();
    if (auto *funeral = c<QDateEdit>(QStringLiteral("DFuneral")))
        m_funeralVisto = funeral->date();
}

bool ManutFUNE::filtroCampos(QObject *o, QEvent *e)
{
    auto *w = qobject_cast<QWidget *>(o);
    if (!w || controlo(o->objectName()) != w)
        return false;
    const QString n = o->objectName();
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(e);
        auto *caixa = qobject_cast<QComboBox *>(w);
        if (!caixa)
            break;
        if (k->key() == Qt::Key_Right) {
            for (const CaixaEndereco &ce : CaixasEndereco)
                if (n == nome(ce.caixa))
                    ProcuraEndereco(caixa, ce.tipo);
            return false; // the arrow still moves the caret
        }
        if (ctrlP(k))
            for (const char16_t *cc : CaixasConcelho)
                if (n == nome(cc)) {
                    ProcuraLista(caixa);
                    return true;
                }
        break;
    }
    case QEvent::FocusIn:
        if (n == u"DFuneral" && static_cast<QFocusEvent *>(e)->reason() != Qt::PopupFocusReason)
            m_funeralVisto = c<QDateEdit>(n)->date();
        break;
    case QEvent::FocusOut:
        if (!dentroDaJanela(e))
            break;
        if (n == u"Dóbito")
            calculaIdade();
        else if (n == u"DFuneral")
            calculaMissas();
        else if (n == u"CCnome")
            c<QLineEdit>(QStringLiteral("NomeHerdeiro"))->setText(c<QLineEdit>(n)->text());
        else if (n == u"Aposentado" || n == u"Reformado") {
            if (!c<QAbstractButton>(QStringLiteral("Aposentado"))->isChecked()
                && !c<QAbstractButton>(QStringLiteral("Reformado"))->isChecked())
                c<QAbstractButton>(QStringLiteral("Profis_Outro"))->setChecked(true);
        } else {
            for (const Freguesia &f : Freguesias)
                if (n == nome(f.freguesia))
                    preencheFreguesia(n);
        }
        break;
    default:
        break;
    }
    return false;
}

void ManutFUNE::ProcuraEndereco(QComboBox *caixa, int tipo)
{
    Database *bd = programa().bd.BDEndereços.get();
    try {
        if (!bd)
            throw DbError(ErroBD::ObjectoInvalido, QStringLiteral("Base de dados de endereços fechada."));
        const QString texto = caixa->currentText();
        const PE::Resultado r = PE::procurar(*bd, tipo, texto);
        switch (r.quantos) {
        case PE::Resultado::Quantos::Nenhum:
            beep();
            return;
        case PE::Resultado::Quantos::Um:
            caixa->setEditText(r.nome);
            caixa->setProperty(Tag, r.codigo);
            return;
        case PE::Resultado::Quantos::Varios: {
            setProperty(Tag, texto);
            const bool escolhida = EscolheRegisto<ProcFreguesias>(texto, tipo, this);
            Recordset *rs = programa().bd.RsEndereços.get();
            if (escolhida && rs && !rs->bof() && !rs->eof()) {
                caixa->setEditText(rs->text(QStringLiteral("Nome")));
                caixa->setProperty(Tag, rs->text(QStringLiteral("Código")));
            }
            return;
        }
        }
    } catch (const DbError &e) {
        AvisaFalha({.mensagem = QStringLiteral("Erro de Pesquisa de Concelho. Código: ")}, e.numero());
    }
}

void ManutFUNE::ProcuraLista(QComboBox *caixa)
{
    const QString procurado = caixa->currentText().toUpper();
    for (int i = 0; i < caixa->count(); ++i)
        if (caixa->itemText(i).toUpper().contains(procurado)) {
            caixa->setCurrentIndex(i);
            caixa->setEditText(caixa->itemText(i)); // also when the entry was already current
            return;
        }
    beep(); // nothing matched: the typed text stays
}

void ManutFUNE::preencheFreguesia(const QString &caixaFreguesia)
{
    const Freguesia *f = nullptr;
    for (const Freguesia &x : Freguesias)
        if (caixaFreguesia == nome(x.freguesia))
            f = &x;
    Database *bd = programa().bd.BDEndereços.get();
    const QString codigo = controlo(caixaFreguesia)->property(Tag).toString();
    if (!f || !bd || codigo.trimmed().isEmpty())
        return;
    PE::DadosFreguesia d;
    try {
        d = PE::dadosFreguesia(*bd, codigo);
    } catch (const DbError &) {
        return; // the parish cannot be read now: nothing is filled, as for an unknown parish
    }
    if (d.vazio())
        return;
    c<QComboBox>(nome(f->concelho))->setEditText(d.concelho);
    c<QComboBox>(nome(f->distrito))->setEditText(d.distrito);
    c<QComboBox>(nome(f->terceira))->setEditText(nome(f->valorTerceira));
}

void ManutFUNE::calculaIdade()
{
    c<QLineEdit>(ControloFicha::Idade)
        ->setText(TextoIdade(c<QDateEdit>(QStringLiteral("DNascimento"))->date(), c<QDateEdit>(QStringLiteral("Dóbito"))->date()));
}

void ManutFUNE::calculaMissas()
{
    const QDate funeral = c<QDateEdit>(QStringLiteral("DFuneral"))->date();
    // Mass dates typed by the operator stay until the funeral date itself changes.
    if (funeral == m_funeralVisto)
        return;
    m_funeralVisto = funeral;
    const DatasMissa d = DatasMissa::doFuneral(funeral);
    c<QDateEdit>(QStringLiteral("Missa7data"))->setDate(d.setimoDia);
    c<QDateEdit>(QStringLiteral("MissaMdata"))->setDate(d.mes);
}

void ManutFUNE::Auto()
{
    auto *descendentes = c<QPlainTextEdit>(QStringLiteral("Descendentes"));
    descendentes->setPlainText(Filiacao(descendentes->toPlainText(), valor(QStringLiteral("Conj_nome")),
                                        valor(QStringLiteral("Nat_Pai")), valor(QStringLiteral("Nat_Mãe"))));
}

void ManutFUNE::Procurar2(int i)
{
    auto *campo = c<QLineEdit>(CamposTextoAnuncio.value(i));
    if (!campo)
        return;
    PedidoFicheiro pedido;
    pedido.pasta = Caminhos::naPasta(programa().PastaDados, QStringLiteral("publicações"));
    pedido.filtro = QStringLiteral("Text em RTF(*.rtf)|*.rtf");
    // Cancelling keeps the path the field holds.
    if (const std::optional<QString> caminho = dialogs().abrirFicheiro(pedido); caminho && !caminho->isEmpty())
        campo->setText(*caminho);
}

void ManutFUNE::Ordenação(int k)
{
    Ordenacao::Valores v;
    v.codigo = valor(QStringLiteral("Código"));
    v.nome = valor(QStringLiteral("Nome"));
    v.local = valor(QStringLiteral("Fune_Local"));
    v.freguesia = valor(QStringLiteral("Obi_Freguesia"));
    v.concelho = valor(QStringLiteral("Obi_Concelho"));
    v.distrito = valor(QStringLiteral("Obi_Distrito"));
    v.obito = c<QDateEdit>(QStringLiteral("Dóbito"))->date();
    v.nascimento = c<QDateEdit>(QStringLiteral("DNascimento"))->date();
    v.sexo = c<QAbstractButton>(QStringLiteral("Sexo(1)"))->isChecked()   ? 1
             : c<QAbstractButton>(QStringLiteral("Sexo(2)"))->isChecked() ? 2
                                                                          : 0;
    v.cemiterio = valor(QStringLiteral("Fune_Cemitério"));
    v.tipoServico = valor(QStringLiteral("TipoServ"));
    auto *botao = c<QToolButton>(QStringLiteral("Ordenação"));
    try {
        if (Ordenacao::aplicar(k, v)) {
            botao->setText(Ordenacao::legenda(k));
        } else {
            dialogs().mensagem(Ordenacao::MensagemNenhum, Ordenacao::TituloNenhum, Icone::Informacao);
            botao->setText(Ordenacao::LegendaNenhum);
        }
    } catch (const DbError &e) {
        AvisaFalha({QStringLiteral("ManutFune"), QStringLiteral("Ordenação")}, e.numero());
        return;
    }
    ApresentaDefunto();
}
