/*
 * Watches the process window's place boxes through one event filter. The right arrow searches the
 * address book. One match fills the box at once, no match beeps, and several matches open a
 * chooser. Ctrl+P in a municipality box looks through the box's own list. The address-book code of
 * a picked entry is kept on the box in the "Tag" property. Leaving a parish box reads that code to
 * fill its municipality, district and country or nationality. The code is dropped when the
 * operator types in the box, when another process is shown or begun, and after the address book
 * sends an entry.
 */
#include "process/lugaresprocesso.h"

#include "clients/procfreguesias.h"
#include "core/avisos.h"
#include "core/controlos.h"
#include "core/falhas.h"
#include "core/interfacesjanelas.h"
#include "core/modulogeral.h"
#include "core/programa.h"
#include "platform/beep.h"
#include "process/procuraendereco.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace PE = ::ProcuraEndereco;

namespace {

// The place boxes that search the address book with the right arrow, and the kind each searches.
struct CaixaEndereco {
    const char16_t *caixa;
    int tipo;
};
// Sixteen boxes. The filter runs the look-up for every entry whose name equals the box's, so a
// name listed twice would be searched twice.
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
    // terceira is set to the fixed valorTerceira each time the parish fill succeeds, beside the
    // municipality and district read from the address book.
    const char16_t *freguesia, *concelho, *distrito, *terceira, *valorTerceira;
};
const Freguesia Freguesias[] = {
    {u"Nat_freguesia", u"Nat_Cpostal", u"Nat_Distrito", u"Nat_Nacionalidade", u"Portuguesa"},
    {u"Obi_Freguesia", u"Obi_Concelho", u"Obi_Distrito", u"Obi_País", u"Portugal"},
    {u"Resi_Freguesia", u"Resi_Cpostal", u"Resi_Distrito", u"Resi_País", u"Portugal"},
};
// Parish boxes whose kept code is dropped when another process is shown or begun.
const char16_t *const CaixasFreguesia[] = {u"Nat_freguesia", u"Obi_Freguesia", u"Resi_Freguesia", u"Req_Freguesia"};

// Only these three answer Ctrl+P; in every other box the key passes through to the box.
const char16_t *const CaixasConcelho[] = {u"Obi_Concelho", u"Nat_Cpostal", u"Resi_Cpostal"};

// Property name under which each place box keeps the address-book code of the entry picked into
// it.
const char *const Tag = "Tag";

QString nome(const char16_t *n) { return QString::fromUtf16(n); }

bool ctrlP(const QKeyEvent *k)
{
    // Ctrl+P is recognised either as P with Control held or as the control character 16 in the
    // event's text.
    return (k->key() == Qt::Key_P && (k->modifiers() & Qt::ControlModifier)) || k->text() == QChar(16);
}

} // namespace

LugaresProcesso::LugaresProcesso(QWidget *janela, JanelaProcesso &processo, Controlo controlo)
    : m_janela(janela), m_processo(processo), m_controlo(std::move(controlo))
{
    // The filter goes on each listed box; eventFilter then tells the boxes apart by object name.
    for (const CaixaEndereco &c : CaixasEndereco)
        m_controlo(nome(c.caixa))->installEventFilter(this);
    for (const char16_t *n : CaixasFreguesia) {
        // textEdited fires for the operator's typing but not for setEditText, so a look-up or fill
        // keeps the code it stored. The box is the connection's context, so the connection goes
        // away with the box.
        auto *caixa = c<QComboBox>(nome(n));
        // A parish typed by the operator is no longer the one picked: its code is dropped.
        connect(caixa->lineEdit(), &QLineEdit::textEdited, caixa, [caixa] { caixa->setProperty(Tag, QString()); });
    }
}

template <typename T> T *LugaresProcesso::c(const QString &n) const
{
    // Null when the named control is not a T.
    return qobject_cast<T *>(m_controlo(n));
}

void LugaresProcesso::esquecerFreguesias()
{
    for (const char16_t *n : CaixasFreguesia)
        m_controlo(nome(n))->setProperty(Tag, QString());
}

bool LugaresProcesso::eventFilter(QObject *o, QEvent *e)
{
    auto *caixa = qobject_cast<QComboBox *>(o);
    // Only combo boxes are acted on; the events of any other watched object pass through
    // untouched.
    if (!caixa)
        return false;
    const QString n = o->objectName();
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Right) {
            for (const CaixaEndereco &ce : CaixasEndereco)
                if (n == nome(ce.caixa))
                    ProcuraEndereco(caixa, ce.tipo);
            return false; // the arrow still moves the caret
        }
        // Ctrl+P is consumed only in a municipality box, after ProcuraLista has run; elsewhere it
        // goes on to the box.
        if (ctrlP(k))
            for (const char16_t *cc : CaixasConcelho)
                if (n == nome(cc)) {
                    ProcuraLista(caixa);
                    return true;
                }
    } else if (e->type() == QEvent::FocusOut && SaidaDoOperador(static_cast<QFocusEvent *>(e))) {
        for (const Freguesia &f : Freguesias)
            if (n == nome(f.freguesia))
                preencheFreguesia(n);
    }
    return false;
}

void LugaresProcesso::ProcuraEndereco(QComboBox *caixa, int tipo)
{
    // A closed address database is thrown as a DbError so that it meets the same warning as a
    // failed search.
    Database *bd = programa().bd.BDEndereços.get();
    try {
        if (!bd)
            throw DbError(ErroBD::ObjectoInvalido, QStringLiteral("Base de dados de endereços fechada."));
        const QString texto = caixa->currentText();
        const PE::Resultado r = PE::procurar(*bd, tipo, texto);
        // One match fills the box's text and its code. No match beeps and leaves the typed text.
        // Several matches open the chooser.
        switch (r.quantos) {
        case PE::Resultado::Quantos::Nenhum:
            beep();
            return;
        case PE::Resultado::Quantos::Um:
            caixa->setEditText(r.nome);
            caixa->setProperty(Tag, r.codigo);
            return;
        case PE::Resultado::Quantos::Varios: {
            // The typed text is left on the window's Tag property before the chooser opens.
            m_janela->setProperty(Tag, texto);
            const bool escolhida = EscolheRegisto<ProcFreguesias>(texto, tipo, m_janela);
            Recordset *rs = programa().bd.RsEndereços.get();
            // The chosen entry is read from the current row of the address recordset. This happens
            // only when the chooser reports a choice and that recordset is on a row.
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

void LugaresProcesso::ProcuraLista(QComboBox *caixa)
{
    // Both sides are upper-cased so case is ignored: "port" finds an entry "Porto". An empty text
    // matches the first entry, since every text contains the empty one.
    const QString procurado = caixa->currentText().toUpper();
    for (int i = 0; i < caixa->count(); ++i)
        if (caixa->itemText(i).toUpper().contains(procurado)) {
            caixa->setCurrentIndex(i);
            caixa->setEditText(caixa->itemText(i)); // also when the entry was already current
            return;
        }
    beep(); // nothing matched: the typed text stays
}

void LugaresProcesso::preencheFreguesia(const QString &caixaFreguesia)
{
    const Freguesia *f = nullptr;
    for (const Freguesia &x : Freguesias)
        if (caixaFreguesia == nome(x.freguesia))
            f = &x;
    Database *bd = programa().bd.BDEndereços.get();
    // The code comes from the box's Tag. A parish typed rather than picked has no code, so nothing
    // is filled.
    const QString codigo = m_controlo(caixaFreguesia)->property(Tag).toString();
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
    // Only the texts are written; the Tag of the municipality box is left as it was.
    c<QComboBox>(nome(f->concelho))->setEditText(d.concelho);
    c<QComboBox>(nome(f->distrito))->setEditText(d.distrito);
    c<QComboBox>(nome(f->terceira))->setEditText(nome(f->valorTerceira));
}

void LugaresProcesso::receberEndereco(const QVariantMap &entrada)
{
    const QString nomeEntrada = entrada.value(QStringLiteral("Nome")).toString();
    const QString concelho = entrada.value(QStringLiteral("CPostal")).toString();
    // The address book names the district by its own table, sent with the entry.
    const QString distrito = entrada.contains(QStringLiteral("Distrito"))
                                 ? entrada.value(QStringLiteral("Distrito")).toString()
                                 : NomeDistrito(entrada.value(QStringLiteral("Código")).toString().left(2));
    auto texto = [this](const QString &caixa, const QString &t) { c<QComboBox>(caixa)->setEditText(t); };
    // Tab 0 receives the place of death and tab 1 the place of birth. Any other tab ignores the
    // entry and keeps every parish code.
    switch (m_processo.separadorActual()) {
    case 0:
        texto(QStringLiteral("Obi_Freguesia"), nomeEntrada);
        texto(QStringLiteral("Obi_Concelho"), concelho);
        texto(QStringLiteral("Obi_Distrito"), distrito);
        texto(QStringLiteral("Obi_País"), QStringLiteral("Portugal"));
        break;
    case 1:
        texto(QStringLiteral("Nat_freguesia"), nomeEntrada);
        texto(QStringLiteral("Nat_Cpostal"), concelho);
        texto(QStringLiteral("Nat_Distrito"), distrito);
        texto(QStringLiteral("Nat_Nacionalidade"), QStringLiteral("Portuguesa"));
        break;
    default:
        return;
    }
    esquecerFreguesias(); // the parish sent replaces the one a look-up picked
}
