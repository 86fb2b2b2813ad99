#pragma once
// The deceased search without its window: the eight kinds of search, the pattern built from
// the typed text, the query (the text always bound, never written into the SQL), the rows of
// code and name for the grid, and the positioning of the shared cursor on a picked code.

#include "core/leituraprocura.h"

#include <QString>
#include <vector>

class Database;

class ProcuraDefuntos {
public:
    static constexpr int NumTipos = 8;

    // One kind of search: the caption of its button and the field searched.
    struct Tipo {
        QString legenda;
        QString campo;
    };
    // Kind k, 1 to 8 ("Código", "Nome", "Localidade", "Freguesia", "Concelho", "Distrito",
    // "Causa/Morte", "Cemitério"); any other k is the name search.
    static const Tipo &tipo(int k);

    // The text searched anywhere in the field ("*" + texto + "*"), unless it begins or ends with
    // "*", when it is used as typed (a prefix or suffix search). "*", "?", "#" and brackets are
    // the old wildcards; "%" and "_" are plain characters.
    static QString padrao(const QString &texto);

    // The query of kind k, with one parameter: the pattern. Kind 1 lists in code order, every
    // other kind in name order.
    static QString consulta(int k);

    struct Linha {
        QString codigo;
        QString nome;
    };
    struct Resultado {
        std::vector<Linha> linhas; // the rows read, in query order
        int erro = 0;              // the database's error number when the search stopped early
    };
    // Runs the search of kind k for the typed text on the process database. A failure stops
    // the reading: the rows read before it are kept and `erro` says why.
    static Resultado procurar(Database &bd, int k, const QString &texto);
    // The same search read a window at a time, as the dialog's grid shows it: the rows and order
    // of consulta(k) (name searches through the file's name index).
    static LeituraProcura leitura(Database &bd, int k, const QString &texto);

    enum class Escolha {
        Escolhido,      // RsDefuntos is on the process and RegistoEscolhido is 1
        NaoEncontrado,  // no process with that code
        CodigoInvalido, // a blank code
        Erro,           // the database failed (erro)
    };
    struct ResultadoEscolha {
        Escolha escolha = Escolha::NaoEncontrado;
        int erro = 0;
    };
    // Leaves programa().bd.RsDefuntos on the process of that code and sets
    // programa().RegistoEscolhido to 1. When the cursor, as another window left it, does not hold
    // the process, it is reopened on all processes in code order and searched again. On any
    // other outcome RegistoEscolhido is left as the caller set it.
    static ResultadoEscolha posicionar(const QString &codigo);
};
