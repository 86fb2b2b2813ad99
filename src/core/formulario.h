#pragma once
// The form layer: a window's controls built from its table of fields, written once as data.
//
//     static const CampoFormulario Campos[] = {   // kept for the window's life: the form reads it
//         {.controlo = "Código", .especie = EspecieControlo::Texto, .coluna = "Código", .limite = 13},
//         {.controlo = "Nome", .especie = EspecieControlo::Texto, .coluna = "Nome", .limite = 40,
//          .lugar = {120, 480, 4800, 285}},
//         {.controlo = "Sexo", .especie = EspecieControlo::Opcoes, .coluna = "Sexo", .legenda = "M|F"},
//     };
//     m_form = new Formulario(this, Campos);  // a child of the window; throws on a name given twice
//     layout->addWidget(m_form->widget("Nome"));
//     m_form->aoSair("Código", [this] { procurarCodigo(); }); // only when the operator moves on
//     m_form->escreverColunas(linha);                         // QVariantMap by column; Null kept
//     const QVariantMap gravar = m_form->lerColunas();
//     auto *nome = m_form->widget<QLineEdit>("Nome");         // unknown name or kind: throws
//
// Failures of the routines a window runs go through ExecutaRotina (core/falhas.h).

#include "core/controlos.h"

#include <QHash>
#include <QObject>
#include <QVariantMap>
#include <functional>
#include <span>
#include <stdexcept>
#include <vector>

class QButtonGroup;

// A place in twips from the top-left of the parent. Without a place (left and top 0) the
// width and height given are fixed and a layout places the control; nothing set leaves all to
// the layout.
struct LugarTwips {
    int esquerda = 0, topo = 0, largura = 0, altura = 0;
};

struct CampoFormulario {
    const char *controlo;               // the objectName (UTF-8)
    EspecieControlo especie;
    const char *coluna = nullptr;       // the stored column, if any
    int limite = 0;                     // the most characters the operator may type (text kinds)
    LugarTwips lugar = {};
    const char *legenda = nullptr;      // a check's caption; an option group's captions "a|b|c"
                                        // ("|": two buttons without a caption);
                                        // a date/time box's format (default "dd-MM-yyyy", an
                                        // Hora's "HH:mm")
    bool coraFoco = true;               // takes the focus colours
    bool editavel = true;               // a pick list the operator may type in; a fixed one
                                        // reads and writes the position of its entry (-1 none)
    int primeiraOpcao = 0;              // the number of an option group's first button
};

// A misspelt control name in a table or a call: a fault of the program, found when the window
// is made.
class ErroFormulario : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Formulario : public QObject {
public:
    // Makes every control of the table inside `janela`. A control named twice throws. The table
    // is kept, not copied: give a static one.
    Formulario(QWidget *janela, std::span<const CampoFormulario> campos);
    ~Formulario() override;

    bool tem(const QString &nome) const { return m_porNome.contains(nome); }
    // The control or its widget; an unknown name (or a widget of another type) throws.
    Controlo &controlo(const QString &nome) const;
    QWidget *widget(const QString &nome) const { return controlo(nome).widget(); }
    template<class T> T *widget(const QString &nome) const
    {
        T *w = qobject_cast<T *>(widget(nome));
        if (!w)
            throw ErroFormulario("controlo de outro tipo: " + nome.toStdString());
        return w;
    }

    QVariant ler(const QString &nome) const { return controlo(nome).ler(); }
    void escrever(const QString &nome, const QVariant &v) { controlo(nome).escrever(v); }
    QString texto(const QString &nome) const { return controlo(nome).texto(); }
    // The buttons of an option group, by their numbers; another kind throws.
    QButtonGroup *grupo(const QString &nome) const;
    // Every control to its empty state (a new record).
    void limpar();
    // The controls with a stored column, from a row / into a row, by column name. A column the
    // row lacks is written as Null.
    void escreverColunas(const QVariantMap &linha);
    QVariantMap lerColunas() const;

    // Runs when the control loses the focus and the operator moved on within the window.
    void aoSair(const QString &nome, std::function<void()> accao);
    // Runs when the control gets the focus (after its colour).
    void aoEntrar(const QString &nome, std::function<void()> accao);

    // The controls in the table's order.
    const std::vector<std::unique_ptr<Controlo>> &controlos() const { return m_controlos; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    std::vector<std::unique_ptr<Controlo>> m_controlos;
    QHash<QString, Controlo *> m_porNome;
    QHash<QObject *, Controlo *> m_porWidget;
    QHash<Controlo *, std::function<void()>> m_aoSair, m_aoEntrar;
};
