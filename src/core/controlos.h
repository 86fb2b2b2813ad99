#pragma once
// The controls every window is built from: one twips-to-pixels conversion, one set of control
// factories, one rule for look-ups on leaving a field, and one object per kind of control that
// makes its widget, reads, writes and clears it. Formulario (core/formulario.h) builds them
// from a window's table of fields.

#include <QDate>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QFont;
class QTimeEdit;
class QFocusEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QWidget;

// The layouts were drawn in twips: 15 twips to a pixel at 96 dpi (Qt scales for the screen).
constexpr int twipsParaPixeis(int twips)
{
    return twips / 15;
}
// A place drawn in twips (left, top, width, height), in pixels.
inline QRect rectanguloTwips(int esquerda, int topo, int largura, int altura)
{
    return QRect(twipsParaPixeis(esquerda), twipsParaPixeis(topo), twipsParaPixeis(largura), twipsParaPixeis(altura));
}

// The height of a one-line box (text, list, date) as the forms were drawn: 285 twips.
constexpr int AlturaCaixa = twipsParaPixeis(285);

// The font the windows are laid out for, as the agency's forms were drawn in a small
// sans-serif: "Liberation Sans" (Arial's metric twin, one of the program's packages) at 8 points.
// The windows drawn in twips take it themselves, so they look alike wherever they are made.
QFont FonteJanelas();

// A window drawn at `largura` x `altura` twips: its size in pixels, grown where its controls need
// more room to show their texts whole.
QSize TamanhoDesenhado(const QWidget *janela, int largura, int altura);

// Look-ups that run when a field loses the focus run only when the operator moves on within the
// window (Tab, Shift+Tab, a click, an access key), never when another program, a popup, the menu
// or the program itself (setFocus) takes the focus.
bool SaidaDoOperador(const QFocusEvent *e);

// ---- Factories: a widget named with its documented objectName, inside `pai` ----------------

// A text box; `limite` > 0 is the most the operator may type (kept in the property "limite").
QLineEdit *CriaCaixa(QWidget *pai, const QString &nome, int limite = 0);
// A text shown whole even when longer than the box lets the operator type, so a save never cuts
// what another program of the suite stored; the box shows its beginning.
void PoeTexto(QLineEdit *caixa, const QString &texto);
// A pick list; an editable one keeps the text as typed (no insert, no completion).
QComboBox *CriaLista(QWidget *pai, const QString &nome, bool editavel, const QStringList &entradas = {});
QCheckBox *CriaMarca(QWidget *pai, const QString &nome, const QString &legenda = {});
// One button of an option group; the group makes the buttons exclusive.
QRadioButton *CriaOpcao(QWidget *pai, const QString &nome, const QString &legenda);
// A date typed or read whole: "15092025", "15-09-2025", "15/9/2025", "15.9.2025" or "15 09 2025"
// (day, month, year of four digits); nothing when it names no day of the calendar.
std::optional<QDate> LerDataDigitada(const QString &texto);

// Date and time boxes answer Tab by leaving the field (not by walking its day, month and year),
// and a date box takes a date typed whole (LerDataDigitada): the typed text shows over the box
// and becomes its date on Tab, Enter or leaving; an impossible date is told and the box keeps
// its date. The arrow keys and the calendar work as before.
// A date box in Portuguese (names of days and months) with its calendar, from 1753 on.
QDateEdit *CriaData(QWidget *pai, const QString &nome, const QString &formato);
QTimeEdit *CriaHora(QWidget *pai, const QString &nome, const QString &formato = QStringLiteral("HH:mm"));
// A date and/or time box in the display format given ("dd-MM-yyyy", "HH:mm", ...). Its minimum
// stands for "no date" and shows blank.
QDateTimeEdit *CriaDataHora(QWidget *pai, const QString &nome, const QString &formato);
// A text of several lines where Tab moves on.
QPlainTextEdit *CriaTextoLongo(QWidget *pai, const QString &nome);
// A picture box: the picture stretched to the box, a hand cursor for the click that changes it.
QLabel *CriaFoto(QWidget *pai, const QString &nome);
// A read-only value shown in a white box with a border.
QLabel *CriaRotuloBranco(QWidget *pai, const QString &nome);

// ---- Controls ------------------------------------------------------------------------------

// DataHora makes a QDateTimeEdit whose minimum shows blank; Data and Hora make a QDateEdit and a
// QTimeEdit (CriaData, CriaHora); TextoLongo a text of several lines (CriaTextoLongo).
enum class EspecieControlo { Texto, Numero, Dinheiro, DataHora, Data, Hora, TextoLongo, Lista, Marca, Opcoes, Foto };

struct CampoFormulario;

// One control of a form. A stored Null is shown as the control's empty state and remembered:
// while the control still shows that empty state, ler() gives Null again, so a record read and
// saved untouched keeps its Nulls.
class Controlo {
public:
    explicit Controlo(const CampoFormulario &campo);
    virtual ~Controlo() = default;
    Controlo(const Controlo &) = delete;
    Controlo &operator=(const Controlo &) = delete;

    // The control of a field of the given kind (the widget is made by criar()).
    static std::unique_ptr<Controlo> para(const CampoFormulario &campo);

    // Makes the widget inside `pai`, named, limited and placed as the field says.
    QWidget *criar(QWidget *pai);
    QWidget *widget() const { return m_widget; }
    const CampoFormulario &campo() const { return m_campo; }
    QString nome() const;

    // Text: QString; Numero: qlonglong (the text as typed when it is no whole number); Dinheiro:
    // euros as double, exact to the ten-thousandth (the text as typed when it is no amount); DataHora: QDate,
    // QTime or QDateTime by its format (invalid when blank); Data: QDate; Hora: QTime; TextoLongo:
    // QString; Lista: the text (a fixed list: the
    // position of its entry); Marca: bool; Opcoes: the number of
    // the chosen option (-1 none); Foto: QImage.
    QVariant ler() const;
    // Null or invalid shows the empty state; a Foto takes a QImage.
    void escrever(const QVariant &valor);
    // The empty state, read back as an empty value, not Null (a new record).
    void limpar();
    // What the control shows, as text.
    virtual QString texto() const = 0;

protected:
    virtual QWidget *fazer(QWidget *pai) = 0;
    virtual QVariant valor() const = 0;
    virtual void mostrar(const QVariant &valor) = 0; // invalid: the empty state
    virtual bool vazio() const = 0;

    const CampoFormulario &m_campo;
    QWidget *m_widget = nullptr;

private:
    bool m_nulo = false;
};
