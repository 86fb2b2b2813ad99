/*
 * Builds the record's form controls. Free factories make each kind of widget: line edits, combo
 * boxes, check and radio buttons, date and time boxes, long text, white labels and picture labels.
 * Controlo wraps one CampoFormulario. Controlo::para picks the subclass by the field's especie,
 * criar makes the widget through fazer and places it in twips, and ler, escrever and limpar pass
 * values as QVariant through each subclass's valor, mostrar and vazio. The m_nulo flag lets a Null
 * row read back as Null until the operator fills the control. Date boxes also accept a date typed
 * whole, shown in a temporary overlay and checked on confirmation.
 */
#include "core/controlos.h"

#include "core/dinheiro.h"
#include "core/formulario.h"
#include "platform/dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFont>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <algorithm>

QFont FonteJanelas()
{
    // An 8-point sans-serif window font; the style hint lets Qt pick a sans-serif substitute when
    // Liberation Sans is not installed.
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(8);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

// The drawn size in twips, converted to pixels and grown to the window's minimum size hint so no
// control is cut off; with no window, the converted size is returned as it is.
QSize TamanhoDesenhado(const QWidget *janela, int largura, int altura)
{
    const QSize desenho(twipsParaPixeis(largura), twipsParaPixeis(altura));
    if (!janela)
        return desenho;
    janela->ensurePolished(); // the controls' sizes in the window's font and style
    return desenho.expandedTo(janela->minimumSizeHint());
}

// True only when focus moved by Tab, Backtab, a mouse click or a shortcut; popups, window
// activation and focus set by code give false.
bool SaidaDoOperador(const QFocusEvent *e)
{
    switch (e->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    default:
        return false;
    }
}

// ---- Factories -----------------------------------------------------------------------------

QLineEdit *CriaCaixa(QWidget *pai, const QString &nome, int limite)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    // A limit of zero or less keeps QLineEdit's default length and sets no "limite" property, so
    // PoeTexto later leaves the box's length alone.
    if (limite > 0) {
        e->setMaxLength(limite);
        e->setProperty("limite", limite);
    }
    return e;
}

void PoeTexto(QLineEdit *caixa, const QString &texto)
{
    // A box with no "limite" property reads 0 here. The length is widened to fit the value so
    // setText never cuts a stored value: with limite 10 and a 14-character text, maxLength becomes
    // 14 until the next PoeTexto.
    const int limite = caixa->property("limite").toInt();
    if (limite > 0)
        caixa->setMaxLength(std::max<int>(limite, int(texto.size())));
    caixa->setText(texto);
    caixa->setCursorPosition(0); // a value longer than the box shows its beginning
}

QComboBox *CriaLista(QWidget *pai, const QString &nome, bool editavel, const QStringList &entradas)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(nome);
    if (editavel) {
        c->setEditable(true);
        // Typed text is neither added to the entries nor completed, so the list's contents stay as
        // built.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr); // the text stays as typed
    }
    c->addItems(entradas);
    // Starts with no entry selected, which is what ControloLista reads as empty.
    c->setCurrentIndex(-1);
    return c;
}

QCheckBox *CriaMarca(QWidget *pai, const QString &nome, const QString &legenda)
{
    auto *c = new QCheckBox(legenda, pai);
    c->setObjectName(nome);
    return c;
}

QRadioButton *CriaOpcao(QWidget *pai, const QString &nome, const QString &legenda)
{
    auto *o = new QRadioButton(legenda, pai);
    o->setObjectName(nome);
    o->setAutoExclusive(false); // exclusive through their QButtonGroup
    return o;
}

std::optional<QDate> LerDataDigitada(const QString &texto)
{
    // Two accepted forms: eight digits run together as ddMMyyyy, or day and month of one or two
    // digits with a four-digit year, split by any run of non-digits. "15092025" and "15/9/2025"
    // both give 15 September 2025.
    static const QRegularExpression junta(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
    static const QRegularExpression separada(QStringLiteral("^(\\d{1,2})\\D+(\\d{1,2})\\D+(\\d{4})$"));
    const QString t = texto.trimmed();
    QRegularExpressionMatch m = junta.match(t);
    if (!m.hasMatch())
        m = separada.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    // Captures are day, month and year in that order. QDate rejects impossible days, so
    // "31-02-2025" ends as nullopt.
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

namespace {

// A date or time box where Tab leaves the field; a date box also takes a date typed whole.
template<class T> class EditorDataHora : public T {
public:
    explicit EditorDataHora(QWidget *pai) : T(pai) {}

protected:
    // Returning true without moving focus keeps the operator in the box after a bad date.
    bool focusNextPrevChild(bool seguinte) override
    {
        // A typed date that names no day keeps the operator in the field.
        if (m_digitado && !confirmarDigitado())
            return true;
        // QDateTimeEdit walks its sections here; the operator expects the next field.
        return QWidget::focusNextPrevChild(seguinte);
    }

    void keyPressEvent(QKeyEvent *e) override
    {
        // Typing a whole date applies only to an editable box showing date sections and no time
        // sections; Ctrl and Alt combinations always go to the base editor.
        if (!aceitaDigitacao() || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            T::keyPressEvent(e);
            return;
        }
        const QString t = e->text();
        const bool digito = t.size() == 1 && t.at(0).isDigit();
        const bool separador = t == u"-" || t == u"/" || t == u".";
        // A digit starts or extends the typed text; a separator only extends text already started,
        // so a leading "-" still reaches the base editor.
        if (digito || (separador && m_digitado)) {
            mostrarDigitado(m_digitado ? m_digitado->text() + t : t);
            return;
        }
        // With nothing typed, every other key keeps the editor's usual section editing.
        if (!m_digitado) {
            T::keyPressEvent(e);
            return;
        }
        switch (e->key()) {
        // Erasing the last remaining character drops the overlay, so the box shows its own date
        // again.
        case Qt::Key_Backspace:
            if (m_digitado->text().size() > 1)
                m_digitado->setText(m_digitado->text().chopped(1));
            else
                largarDigitado();
            return;
        case Qt::Key_Escape:
            largarDigitado();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            confirmarDigitado();
            return;
        // Tab is handled here so the typed date is confirmed before focus moves; Shift+Tab goes
        // backwards, like Backtab.
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            e->accept();
            focusNextPrevChild(e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier));
            return;
        default:
            // Any other key abandons the typed text and is then handled by the base editor as
            // usual.
            largarDigitado();
            T::keyPressEvent(e);
        }
    }

    void focusOutEvent(QFocusEvent *e) override
    {
        // Losing focus to the calendar popup or to another window keeps the typing; any other
        // focus loss confirms it.
        if (m_digitado && e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason)
            confirmarDigitado();
        T::focusOutEvent(e);
    }

private:
    bool aceitaDigitacao() const
    {
        // A QDateTimeEdit that shows both date and time falls outside this rule, so it never takes
        // whole typing.
        return !this->isReadOnly() && (this->displayedSections() & QDateTimeEdit::DateSections_Mask) &&
               !(this->displayedSections() & QDateTimeEdit::TimeSections_Mask);
    }

    void mostrarDigitado(const QString &texto)
    {
        // The overlay is created on the first typed key, laid over the inner line edit with the
        // same font. It takes no focus, so key events keep arriving at the date box.
        if (!m_digitado) {
            m_digitado = new QLineEdit(this);
            m_digitado->setObjectName(this->objectName() + QStringLiteral("_digitado"));
            m_digitado->setFocusPolicy(Qt::NoFocus);
            m_digitado->setFrame(false);
            m_digitado->setGeometry(this->lineEdit()->geometry());
            m_digitado->setFont(this->font());
            m_digitado->show();
        }
        m_digitado->setText(texto);
    }

    void largarDigitado()
    {
        // m_digitado is a QPointer, so deleting it when it is already null does nothing.
        delete m_digitado;
        m_digitado = nullptr;
    }

    // The typed date into the box; false (after telling the operator) when it names no date.
    bool confirmarDigitado()
    {
        // The overlay is dropped before parsing, so typing ends whether or not the date is
        // accepted. On failure the box keeps the date it had.
        const QString texto = m_digitado->text();
        largarDigitado();
        const std::optional<QDate> d = LerDataDigitada(texto);
        // Beyond a real calendar day, the date must lie in the box's range: 1753-01-01 to
        // 9999-12-31 for every box made by dataHora.
        if (d && *d >= this->minimumDate() && *d <= this->maximumDate()) {
            this->setDate(*d);
            return true;
        }
        QPointer<QWidget> caixa(this);
        // Told after the event that ended the typing, so a focus change finishes first.
        QTimer::singleShot(0, caixa, [caixa, texto] {
            dialogs().mensagem(QStringLiteral("\"%1\" não é uma data válida.\nEscreva a data como "
                                              "dia-mês-ano, por exemplo 15-09-2025.")
                                   .arg(texto),
                               {}, Icone::Exclamacao);
        });
        return false;
    }

    QPointer<QLineEdit> m_digitado;
};

// Only formats with date sections get the Portuguese locale for month names, the date range and a
// calendar popup; a time-only box keeps the defaults.
template<class T> T *dataHora(QWidget *pai, const QString &nome, const QString &formato)
{
    auto *d = new EditorDataHora<T>(pai);
    d->setObjectName(nome);
    d->setDisplayFormat(formato);
    if (d->displayedSections() & QDateTimeEdit::DateSections_Mask) {
        d->setLocale(QLocale(QLocale::Portuguese, QLocale::Portugal));
        d->setDateRange(QDate(1753, 1, 1), QDate(9999, 12, 31));
        d->setCalendarPopup(true);
    }
    return d;
}

} // namespace

QDateEdit *CriaData(QWidget *pai, const QString &nome, const QString &formato)
{
    return dataHora<QDateEdit>(pai, nome, formato);
}

QTimeEdit *CriaHora(QWidget *pai, const QString &nome, const QString &formato)
{
    return dataHora<QTimeEdit>(pai, nome, formato);
}

QDateTimeEdit *CriaDataHora(QWidget *pai, const QString &nome, const QString &formato)
{
    QDateTimeEdit *d = dataHora<QDateTimeEdit>(pai, nome, formato);
    // At its minimum value the box shows a single space, which ControloDataHora reads as blank.
    d->setSpecialValueText(QStringLiteral(" ")); // the minimum: no date
    return d;
}

QPlainTextEdit *CriaTextoLongo(QWidget *pai, const QString &nome)
{
    auto *t = new QPlainTextEdit(pai);
    t->setObjectName(nome);
    // Tab moves focus instead of inserting a tab character; the scroll bar is always shown, even
    // for short text.
    t->setTabChangesFocus(true);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return t;
}

QLabel *CriaRotuloBranco(QWidget *pai, const QString &nome)
{
    auto *l = new QLabel(pai);
    l->setObjectName(nome);
    l->setFrameShape(QFrame::Box);
    // Without an automatically filled background, the white Window colour of the palette would not
    // be painted.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    l->setPalette(p);
    return l;
}

QLabel *CriaFoto(QWidget *pai, const QString &nome)
{
    auto *l = new QLabel(pai);
    l->setObjectName(nome);
    l->setFrameShape(QFrame::Box);
    // A picture is stretched to the label's size. With no picture, the wrapped, centred text shows
    // in its place, and the hand cursor marks it as clickable.
    l->setScaledContents(true);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

// ---- Controls ------------------------------------------------------------------------------

Controlo::Controlo(const CampoFormulario &campo) : m_campo(campo) {}

QString Controlo::nome() const
{
    // The control's name comes from the field's UTF-8 controlo string and matches the objectName
    // given by each factory.
    return QString::fromUtf8(m_campo.controlo);
}

QWidget *Controlo::criar(QWidget *pai)
{
    // Absolute placement needs a size and either a left or a top offset. With lugar {0, 0, 1500,
    // 300}, only a fixed width and height are set and the layout places the control.
    m_widget = fazer(pai);
    const LugarTwips &l = m_campo.lugar;
    if ((l.esquerda > 0 || l.topo > 0) && l.largura > 0 && l.altura > 0) {
        m_widget->setGeometry(twipsParaPixeis(l.esquerda), twipsParaPixeis(l.topo), twipsParaPixeis(l.largura),
                              twipsParaPixeis(l.altura));
        return m_widget;
    }
    if (l.largura > 0)
        m_widget->setFixedWidth(twipsParaPixeis(l.largura));
    if (l.altura > 0)
        m_widget->setFixedHeight(twipsParaPixeis(l.altura));
    return m_widget;
}

QVariant Controlo::ler() const
{
    // A control written as Null reads as an invalid QVariant only while it stays empty; once the
    // operator fills it, its value is read.
    if (m_nulo && vazio())
        return {};
    return valor();
}

void Controlo::escrever(const QVariant &v)
{
    // Both an invalid QVariant and a null one count as Null, and the control is shown empty.
    m_nulo = !v.isValid() || v.isNull();
    mostrar(m_nulo ? QVariant() : v);
}

void Controlo::limpar()
{
    // Empty but not Null, so ler returns the empty control's value, such as "" for a text box.
    m_nulo = false;
    mostrar({});
}

namespace {

class ControloTexto : public Controlo {
public:
    using Controlo::Controlo;
    QString texto() const override { return caixa()->text(); }

protected:
    QLineEdit *caixa() const { return static_cast<QLineEdit *>(m_widget); }
    QWidget *fazer(QWidget *pai) override { return CriaCaixa(pai, nome(), m_campo.limite); }
    QVariant valor() const override { return texto(); }
    void mostrar(const QVariant &v) override { PoeTexto(caixa(), v.toString()); }
    bool vazio() const override { return caixa()->text().isEmpty(); }
};

class ControloNumero : public ControloTexto {
public:
    using ControloTexto::ControloTexto;

protected:
    QWidget *fazer(QWidget *pai) override
    {
        QLineEdit *e = CriaCaixa(pai, nome(), m_campo.limite);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return e;
    }
    QVariant valor() const override
    {
        bool ok = false;
        // A trimmed whole number comes back as qlonglong; anything else comes back as the raw
        // text, so the caller can tell the box did not convert.
        const qlonglong n = texto().trimmed().toLongLong(&ok);
        return ok ? QVariant(n) : QVariant(texto());
    }
    // An invalid value shows an empty box; any other value is shown through toLongLong.
    void mostrar(const QVariant &v) override { PoeTexto(caixa(), v.isValid() ? QString::number(v.toLongLong()) : QString()); }
};

class ControloDinheiro : public ControloNumero {
public:
    using ControloNumero::ControloNumero;

protected:
    QVariant valor() const override
    {
        // A text Dinheiro::le accepts comes back as a double; otherwise the raw text is returned,
        // as in ControloNumero.
        const auto d = Dinheiro::le(texto());
        return d ? QVariant(d->emDouble()) : QVariant(texto());
    }
    void mostrar(const QVariant &v) override
    {
        // A value Dinheiro::deVariant accepts is shown formatted; any other valid value is shown
        // as its plain string.
        const auto d = v.isValid() ? Dinheiro::deVariant(v) : std::nullopt;
        PoeTexto(caixa(), d ? d->formata() : (v.isValid() ? v.toString() : QString()));
    }
};

class ControloDataHora : public Controlo {
public:
    using Controlo::Controlo;
    // A box at its minimum shows a space, so the text reads as empty.
    QString texto() const override { return vazio() ? QString() : caixa()->text(); }

protected:
    QDateTimeEdit *caixa() const { return static_cast<QDateTimeEdit *>(m_widget); }
    QString formato() const
    {
        // The field's legenda, when given, is the display format.
        return m_campo.legenda ? QString::fromUtf8(m_campo.legenda) : QStringLiteral("dd-MM-yyyy");
    }
    QWidget *fazer(QWidget *pai) override { return CriaDataHora(pai, nome(), formato()); }
    QVariant valor() const override
    {
        // Blank reads as an invalid date or time of the box's kind.
        const bool branco = vazio();
        const auto seccoes = caixa()->displayedSections();
        if (!(seccoes & QDateTimeEdit::TimeSections_Mask))
            return branco ? QDate() : caixa()->date();
        if (!(seccoes & QDateTimeEdit::DateSections_Mask))
            return branco ? QTime() : caixa()->time();
        return branco ? QDateTime() : caixa()->dateTime();
    }
    void mostrar(const QVariant &v) override
    {
        QDateTimeEdit *d = caixa();
        switch (v.typeId()) {
        case QMetaType::QDate:
            d->setDate(v.toDate());
            break;
        case QMetaType::QTime:
            d->setTime(v.toTime());
            break;
        case QMetaType::QDateTime:
            d->setDateTime(v.toDateTime());
            break;
        default:
            // Other variants are tried as an ISO date-time, then as an ISO date. Text that is
            // neither sets the minimum, which shows as blank.
            if (const QDateTime dt = QDateTime::fromString(v.toString(), Qt::ISODate); dt.isValid())
                d->setDateTime(dt);
            else if (const QDate dia = QDate::fromString(v.toString(), Qt::ISODate); dia.isValid())
                d->setDate(dia);
            else
                d->setDateTime(d->minimumDateTime());
        }
    }
    // Blank means exactly the minimum date-time, which is also a date the operator can choose.
    bool vazio() const override { return caixa()->dateTime() == caixa()->minimumDateTime(); }
};

// A date or time box has no blank: its minimum (1753-01-01, 00:00) is a value like any other
// and stands for a Null only while a Null row is shown untouched.
class ControloData : public ControloDataHora {
public:
    using ControloDataHora::ControloDataHora;
    QString texto() const override { return caixa()->text(); }

protected:
    QWidget *fazer(QWidget *pai) override { return CriaData(pai, nome(), formato()); }
    // The date is read even at the minimum, unlike ControloDataHora.
    QVariant valor() const override { return caixa()->date(); }
};

class ControloHora : public ControloDataHora {
public:
    using ControloDataHora::ControloDataHora;
    QString texto() const override { return caixa()->text(); }

protected:
    QWidget *fazer(QWidget *pai) override
    {
        // Without a legenda, times show as hours and minutes.
        return CriaHora(pai, nome(), m_campo.legenda ? QString::fromUtf8(m_campo.legenda) : QStringLiteral("HH:mm"));
    }
    QVariant valor() const override { return caixa()->time(); }
};

class ControloTextoLongo : public Controlo {
public:
    using Controlo::Controlo;
    QString texto() const override { return caixa()->toPlainText(); }

protected:
    QPlainTextEdit *caixa() const { return static_cast<QPlainTextEdit *>(m_widget); }
    QWidget *fazer(QWidget *pai) override { return CriaTextoLongo(pai, nome()); }
    QVariant valor() const override { return texto(); }
    void mostrar(const QVariant &v) override { caixa()->setPlainText(v.toString()); }
    bool vazio() const override { return caixa()->document()->isEmpty(); }
};

class ControloLista : public Controlo {
public:
    using Controlo::Controlo;
    QString texto() const override { return lista()->currentText(); }

protected:
    QComboBox *lista() const { return static_cast<QComboBox *>(m_widget); }
    QWidget *fazer(QWidget *pai) override
    {
        // An editable list takes the field's limit on its line edit; a fixed list has no text to
        // limit.
        QComboBox *c = CriaLista(pai, nome(), m_campo.editavel);
        if (m_campo.editavel && m_campo.limite > 0)
            c->lineEdit()->setMaxLength(m_campo.limite);
        return c;
    }
    QVariant valor() const override
    {
        // An editable list stores its text; a fixed list stores the position of its chosen entry,
        // -1 for none.
        return m_campo.editavel ? QVariant(texto()) : QVariant(lista()->currentIndex());
    }
    void mostrar(const QVariant &v) override
    {
        QComboBox *c = lista();
        if (!m_campo.editavel) {
            bool ok = false;
            const int i = v.toInt(&ok);
            // For a fixed list, a position that does not convert or is past the last entry clears
            // the choice.
            c->setCurrentIndex(ok && i < c->count() ? i : -1);
            return;
        }
        const QString t = v.toString();
        // The matching entry is chosen first, because changing the index replaces the edit text.
        // setEditText then shows the stored text even when no entry matches. The length is widened
        // as in PoeTexto.
        c->setCurrentIndex(v.isValid() ? c->findText(t) : -1);
        if (c->lineEdit() && m_campo.limite > 0)
            c->lineEdit()->setMaxLength(std::max<int>(m_campo.limite, int(t.size())));
        c->setEditText(t);
        if (c->lineEdit())
            c->lineEdit()->setCursorPosition(0); // a text longer than the list shows its beginning
    }
    bool vazio() const override { return m_campo.editavel ? texto().isEmpty() : lista()->currentIndex() < 0; }
};

class ControloMarca : public Controlo {
public:
    using Controlo::Controlo;
    // Stored as "1" or "0". An unchecked box counts as empty, so a Null row left unchecked still
    // reads as Null.
    QString texto() const override { return marca()->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }

protected:
    QCheckBox *marca() const { return static_cast<QCheckBox *>(m_widget); }
    QWidget *fazer(QWidget *pai) override
    {
        return CriaMarca(pai, nome(), m_campo.legenda ? QString::fromUtf8(m_campo.legenda) : QString());
    }
    QVariant valor() const override { return marca()->isChecked(); }
    void mostrar(const QVariant &v) override { marca()->setChecked(v.toBool()); }
    bool vazio() const override { return !marca()->isChecked(); }
};

// The group's buttons are named "<name>(n)" and numbered n from the field's first number (0
// unless told), inside a frame named <name>.
class ControloOpcoes : public Controlo {
public:
    using Controlo::Controlo;
    QString texto() const override { return QString::number(m_grupo->checkedId()); }
    const QList<QAbstractButton *> botoes() const { return m_grupo->buttons(); }

protected:
    QWidget *fazer(QWidget *pai) override
    {
        auto *moldura = new QWidget(pai);
        moldura->setObjectName(nome());
        auto *linha = new QHBoxLayout(moldura);
        linha->setContentsMargins(0, 0, 0, 0);
        m_grupo = new QButtonGroup(moldura);
        const QStringList legendas =
            m_campo.legenda ? QString::fromUtf8(m_campo.legenda).split(u'|') : QStringList();
        for (int i = 0; i < legendas.size(); ++i) {
            const int n = m_campo.primeiraOpcao + i;
            QRadioButton *o = CriaOpcao(moldura, QStringLiteral("%1(%2)").arg(nome()).arg(n), legendas[i]);
            m_grupo->addButton(o, n);
            linha->addWidget(o);
        }
        return moldura;
    }
    // checkedId is -1 with no button checked, so texto reads "-1".
    QVariant valor() const override { return m_grupo->checkedId(); }
    void mostrar(const QVariant &v) override
    {
        bool ok = false;
        const int i = v.toInt(&ok);
        // A value that names no button's id leaves every button unchecked.
        QAbstractButton *b = ok ? m_grupo->button(i) : nullptr;
        if (b) {
            b->setChecked(true);
            return;
        }
        m_grupo->setExclusive(false); // an exclusive group keeps one button checked
        for (QAbstractButton *o : m_grupo->buttons())
            o->setChecked(false);
        m_grupo->setExclusive(true);
    }
    bool vazio() const override { return m_grupo->checkedId() < 0; }

private:
    QButtonGroup *m_grupo = nullptr;
};

class ControloFoto : public Controlo {
public:
    using Controlo::Controlo;
    QString texto() const override { return foto()->text(); }

protected:
    QLabel *foto() const { return static_cast<QLabel *>(m_widget); }
    QWidget *fazer(QWidget *pai) override
    {
        QLabel *l = CriaFoto(pai, nome());
        l->setText(m_campo.legenda ? QString::fromUtf8(m_campo.legenda) : QString());
        return l;
    }
    // The value is the image kept in m_imagem, not the label's pixmap, so its size is unaffected
    // by scaling.
    QVariant valor() const override { return m_imagem; }
    void mostrar(const QVariant &v) override
    {
        // A variant that holds no image gives a null image and shows the field's caption instead.
        m_imagem = v.value<QImage>();
        if (m_imagem.isNull()) {
            foto()->setPixmap({});
            foto()->setText(m_campo.legenda ? QString::fromUtf8(m_campo.legenda) : QString());
        } else {
            foto()->setText({});
            foto()->setPixmap(QPixmap::fromImage(m_imagem));
        }
    }
    bool vazio() const override { return m_imagem.isNull(); }

private:
    QImage m_imagem;
};

} // namespace

std::unique_ptr<Controlo> Controlo::para(const CampoFormulario &campo)
{
    // Each especie has its own subclass; a value matching no case throws ErroFormulario rather
    // than returning null.
    switch (campo.especie) {
    case EspecieControlo::Texto:
        return std::make_unique<ControloTexto>(campo);
    case EspecieControlo::Numero:
        return std::make_unique<ControloNumero>(campo);
    case EspecieControlo::Dinheiro:
        return std::make_unique<ControloDinheiro>(campo);
    case EspecieControlo::DataHora:
        return std::make_unique<ControloDataHora>(campo);
    case EspecieControlo::Data:
        return std::make_unique<ControloData>(campo);
    case EspecieControlo::Hora:
        return std::make_unique<ControloHora>(campo);
    case EspecieControlo::TextoLongo:
        return std::make_unique<ControloTextoLongo>(campo);
    case EspecieControlo::Lista:
        return std::make_unique<ControloLista>(campo);
    case EspecieControlo::Marca:
        return std::make_unique<ControloMarca>(campo);
    case EspecieControlo::Opcoes:
        return std::make_unique<ControloOpcoes>(campo);
    case EspecieControlo::Foto:
        return std::make_unique<ControloFoto>(campo);
    }
    throw ErroFormulario("espécie de controlo desconhecida");
}
