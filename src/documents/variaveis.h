#pragma once
// The placeholders a template may carry, "(#" + name + "#)", in the one order the filler works
// them: number, text, where the value comes from and how it is written, and where the word
// processor's "Variáveis" menu offers it. The filler and the menu both read this table; no
// placeholder is spelt anywhere else.

#include <QList>
#include <QString>
#include <functional>

class QMenu;
class QWidget;

// How a placeholder's value is made.
enum class FormaVariavel {
    Texto,            // the process window's box or label, as shown (blanks kept)
    TextoAparado,     // the same, blanks around removed
    Sexo,             // "Masculino" when `Sexo(1)` is chosen, else "Feminino"
    Marcado,          // a check box or option: "Sim" when ticked (or greyed), else "Não"
    DataLonga,        // a date picker: "05 de março de 2010"
    DataCurta,        // a date picker: "05-03-2010"
    DataExtensa,      // a date picker as the long date with the weekday: "sexta-feira, 5 de março de 2010"
    DataExtensaMaiuscula, // the same with its first letter in upper case
    Hora,             // a time picker: "09:05"
    HojeLonga,        // the clock's date, long
    HojeCurta,        // the clock's date, short
    Imagem,           // a picture of the family in `fonte` at `escala` per cent
    Endereco,         // a box of the address book's shown entry, trimmed
    Cliente,          // a field of the process's client row, as stored ("" for Null)
    ClienteDocumento, // `Identificação` of the client row; "Sem documento" for Null
    ClientePostal,    // the postal designation of the client's `CPostal`
    ContaTexto,       // a box or label of the process window, only when the client exists
    ContaExtenso,     // an account total in words, only when the client exists
};

// The picture families; `fonte` of an Imagem row names one of these.
namespace FamiliaImagem {
inline const QString Simbolo = QStringLiteral("Simbolo");
inline const QString Foto = QStringLiteral("Foto");
inline const QString Logo = QStringLiteral("LogoTipo");
inline const QString LogoCompleto = QStringLiteral("LogoTipoCompleto");
}

struct Variavel {
    int numero = 0;        // 1.. in the filler's order
    QString nome;          // between "(#" and "#)"
    FormaVariavel forma = FormaVariavel::Texto;
    QString fonte;         // the control, address box, client field or picture family
    int escala = 100;      // pictures: per cent, alike in width and height
    // Where the menu offers it: the submenu path ("Falecido/Data Nascimento"), the item's
    // caption and its place (items of one menu are shown by this order). An empty submenu:
    // the menu does not offer it.
    QString submenu;
    QString legenda;
    int ordemMenu = 0;
    bool separadorAntes = false; // a separator stands before the item in its menu
    QString submenu2;            // a second place in the menu, with the same caption
    int ordemMenu2 = 0;

    QString texto() const { return QStringLiteral("(#") + nome + QStringLiteral("#)"); }
    // The value depends on the process's client row being found.
    bool doCliente() const
    {
        return forma == FormaVariavel::Cliente || forma == FormaVariavel::ClienteDocumento ||
               forma == FormaVariavel::ClientePostal || forma == FormaVariavel::ContaTexto ||
               forma == FormaVariavel::ContaExtenso;
    }
};

namespace Variaveis {
// Every placeholder, numbers 1 to 190 in order.
const QList<Variavel> &todas();
// The row of a placeholder's text "(#...#)", letter case ignored; nullptr for none.
const Variavel *procurar(const QString &texto);

// The word processor's placeholder menu "&Variáveis" (objectName "variaveis"): each item calls
// `inserir` with its placeholder followed by one blank.
QMenu *criarMenu(const std::function<void(const QString &)> &inserir, QWidget *pai = nullptr);
}
