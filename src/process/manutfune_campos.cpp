// The process window's field behaviour: the age and the mass dates, the professional situation,
// the filiation sentence, the head of household's name into the heirs entry, the "Ordenação"
// menu and the notice texts. The place fields have their own part (process/lugaresprocesso.h).
#include "process/manutfune.h"
#include "platform/caminhos.h"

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
#include "process/lugaresprocesso.h"
#include "process/ordenacao.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// The four notice-text fields, in the order of the "Procurar2(i)" buttons: button i (0 to 3) puts
// the chosen file's path into the field at index i.
const QStringList CamposTextoAnuncio = {QStringLiteral("TextoNecrologia"), QStringLiteral("TextoJornais"),
                                        QStringLiteral("Missa7texto"), QStringLiteral("MissaMtexto")};

// Turns the UTF-16 literals of the name lists below, several with accented letters, into QString.
QString nome(const char16_t *n) { return QString::fromUtf16(n); }

// The operator moved on within the window (not another window or a popup taking the focus).
bool dentroDaJanela(const QEvent *e)
{
    // The cast holds because the filter calls this only while handling a FocusOut event.
    return SaidaDoOperador(static_cast<const QFocusEvent *>(e));
}

} // namespace

// Hands the events of the fields to the window's field behaviour; installed after the window's
// own filter, so it sees them first, and never swallows what the field itself needs.
class FiltroCamposFUNE : public QObject {
public:
    explicit FiltroCamposFUNE(ManutFUNE *janela) : m_janela(janela) {}
    // Every decision goes to ManutFUNE::filtroCampos, which always returns false, so the event
    // still reaches the field.
    bool eventFilter(QObject *o, QEvent *e) override { return m_janela->filtroCampos(o, e); }

private:
    ManutFUNE *m_janela;
};

void ManutFUNE::ligarCampos()
{
    m_lugares = std::make_unique<LugaresProcesso>(this, *this, [this](const QString &n) { return controlo(n); });
    m_filtroCampos = std::make_unique<FiltroCamposFUNE>(this);
    // Only these five controls are watched: the death date, the funeral date, the head of
    // household's name and the two situation boxes. Each control is looked up by name and gets the
    // filter.
    auto filtrar = [this](const QString &n) { controlo(n)->installEventFilter(m_filtroCampos.get()); };
    for (const char16_t *n : {u"Dóbito", u"DFuneral", u"CCnome", u"Aposentado", u"Reformado"})
        filtrar(nome(n));

    // Ticking either Aposentado or Reformado unticks "Outro"; the two may be ticked together.
    // "Outro" comes back when the boxes are left with both unticked, in filtroCampos.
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
    // The buttons are looked up as "Procurar2(0)" to "Procurar2(3)"; one that is not there is
    // skipped.
    for (int i = 0; i < CamposTextoAnuncio.size(); ++i)
        if (auto *b = c<QAbstractButton>(QStringLiteral("Procurar2(%1)").arg(i)))
            connect(b, &QAbstractButton::clicked, this, [this, i] { Procurar2(i); });
    // The menu's actions carry 1 to n in their data, set in montarNavegacao, so the first entry
    // asks for kind 0.
    if (auto *ordenacao = c<QToolButton>(QStringLiteral("Ordenação")); ordenacao && ordenacao->menu())
        connect(ordenacao->menu(), &QMenu::triggered, this, [this](QAction *a) {
            // The entries carry their kind counted from 1.
            Ordenação(a->data().toInt() - 1);
        });
}

void ManutFUNE::camposMostrados()
{
    // The place fields forget their parish list, and the funeral date now shown is noted, so that
    // leaving the funeral box unchanged does not overwrite the mass dates loaded with this record.
    m_lugares->esquecerFreguesias();
    if (auto *funeral = c<QDateEdit>(QStringLiteral("DFuneral")))
        m_funeralVisto = funeral->date();
}

bool ManutFUNE::filtroCampos(QObject *o, QEvent *e)
{
    // Only a widget registered under its own object name is handled. An object whose name leads to
    // another widget, or to none, passes untouched.
    auto *w = qobject_cast<QWidget *>(o);
    if (!w || controloSeHouver(o->objectName()) != w)
        return false;
    const QString n = o->objectName();
    switch (e->type()) {
    case QEvent::FocusIn:
        // A FocusIn when the calendar popup closes is ignored. The date picked in the popup
        // therefore still counts as a change when the box is left.
        if (n == u"DFuneral" && static_cast<QFocusEvent *>(e)->reason() != Qt::PopupFocusReason)
            m_funeralVisto = c<QDateEdit>(n)->date();
        break;
    case QEvent::FocusOut:
        // Leaving for another window or a popup does nothing: the rules run only when the operator
        // moves on within this window.
        if (!dentroDaJanela(e))
            break;
        if (n == u"Dóbito")
            calculaIdade();
        else if (n == u"DFuneral")
            calculaMissas();
        else if (n == u"CCnome")
            c<QLineEdit>(QStringLiteral("NomeHerdeiro"))->setText(c<QLineEdit>(n)->text());
        else if (n == u"Aposentado" || n == u"Reformado") {
            // With both boxes unticked, "Outro" is selected, so after leaving them one situation
            // always shows.
            if (!c<QAbstractButton>(QStringLiteral("Aposentado"))->isChecked()
                && !c<QAbstractButton>(QStringLiteral("Reformado"))->isChecked())
                c<QAbstractButton>(QStringLiteral("Profis_Outro"))->setChecked(true);
        }
        break;
    default:
        break;
    }
    return false;
}

void ManutFUNE::calculaIdade()
{
    // The age text comes from the birth and death dates and goes into the read-only age box.
    c<QLineEdit>(ControloFicha::Idade)
        ->setText(TextoIdade(c<QDateEdit>(QStringLiteral("DNascimento"))->date(), c<QDateEdit>(QStringLiteral("Dóbito"))->date()));
}

void ManutFUNE::calculaMissas()
{
    const QDate funeral = c<QDateEdit>(QStringLiteral("DFuneral"))->date();
    // Mass dates typed by the operator stay until the funeral date itself changes.
    if (funeral == m_funeralVisto)
        return;
    // Noting the date means a second leave with the same date keeps mass dates edited since.
    m_funeralVisto = funeral;
    // Example: a changed funeral date resets both the seventh-day mass date and the month's mass
    // date from DatasMissa::doFuneral; an unchanged one resets neither.
    const DatasMissa d = DatasMissa::doFuneral(funeral);
    c<QDateEdit>(QStringLiteral("Missa7data"))->setDate(d.setimoDia);
    c<QDateEdit>(QStringLiteral("MissaMdata"))->setDate(d.mes);
}

void ManutFUNE::Auto()
{
    auto *descendentes = c<QPlainTextEdit>(QStringLiteral("Descendentes"));
    // The new sentence is built from the current Descendentes text, the spouse's name and the
    // father's and mother's names, and it replaces the box's whole content.
    descendentes->setPlainText(Filiacao(descendentes->toPlainText(), valor(QStringLiteral("Conj_nome")),
                                        valor(QStringLiteral("Nat_Pai")), valor(QStringLiteral("Nat_Mãe"))));
}

void ManutFUNE::Procurar2(int i)
{
    // QStringList::value gives an empty string for an index outside 0 to 3, so such an index names
    // no field.
    auto *campo = c<QLineEdit>(CamposTextoAnuncio.value(i));
    if (!campo)
        return;
    PedidoFicheiro pedido;
    // The dialog opens in the "publicações" folder under the data folder and offers RTF files.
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
    // The value is 1 for "Masculino", 2 for "Feminino", and 0 when neither option is ticked.
    v.sexo = c<QAbstractButton>(QStringLiteral("Sexo(1)"))->isChecked()   ? 1
             : c<QAbstractButton>(QStringLiteral("Sexo(2)"))->isChecked() ? 2
                                                                          : 0;
    v.cemiterio = valor(QStringLiteral("Fune_Cemitério"));
    v.tipoServico = valor(QStringLiteral("TipoServ"));
    auto *botao = c<QToolButton>(QStringLiteral("Ordenação"));
    try {
        // On success the button's caption names kind k. Otherwise the operator is told and the
        // caption shows the no-ordering legend.
        if (Ordenacao::aplicar(k, v)) {
            botao->setText(Ordenacao::legenda(k));
        } else {
            dialogs().mensagem(Ordenacao::MensagemNenhum, Ordenacao::TituloNenhum, Icone::Informacao);
            botao->setText(Ordenacao::LegendaNenhum);
        }
    } catch (const DbError &e) {
        // A database error is reported, and the record is not shown again.
        AvisaFalha({QStringLiteral("ManutFune"), QStringLiteral("Ordenação")}, e.numero());
        return;
    }
    // Shows the record that is current after the new ordering.
    ApresentaDefunto();
}
