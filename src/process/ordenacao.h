#pragma once
// The twelve orderings of the process window's "Ordenação" button: each narrows the shared
// process cursor to the processes that share one value with the process on screen, sorted by
// that field, so that the navigation buttons step through them. The values are taken from the
// window by the caller and always travel as bound values.

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

namespace Ordenacao {

constexpr int Quantos = 12;
constexpr int Todos = 11; // every process by code

// The menu entry of kind k ("Código" ... "TODOS"); empty outside 0-11.
QString item(int k);
// The button's caption once kind k ran ("Local de Falecimento", "Sexo e nome"...).
QString legenda(int k);
inline const QString LegendaInicial = QStringLiteral(" Ordenação");
inline const QString LegendaNenhum = QStringLiteral("Ordenação"); // after an empty selection

inline const QString MensagemNenhum = QStringLiteral("Não foram encontrados defuntos com a procura que introduziu.");
inline const QString TituloNenhum = QStringLiteral("Procura inválida");

// What the kinds read from the process on screen, as shown.
struct Valores {
    QString codigo;
    QString nome;
    QString local;       // Fune_Local
    QString freguesia;   // Obi_Freguesia
    QString concelho;    // Obi_Concelho
    QString distrito;    // Obi_Distrito
    QDate obito;         // the date of death; its time plays no part
    QDate nascimento;
    int sexo = 0;        // 1 or 2 as `Sexo(1)`/`Sexo(2)`; 0 when neither is selected
    QString cemiterio;   // Fune_Cemitério
    QString tipoServico; // TipoServ
};

struct Consulta {
    QString sql;
    QVariantList valores;
};

// The query of kind k. Texts that begin a field are trimmed and may carry the old wildcards;
// parish, municipality and district are compared whole, blanks at the ends ignored; the dates by
// calendar day. None for a kind outside 0-11 or the sex kind with no sex selected.
std::optional<Consulta> consulta(int k, const Valores &v);

// Reopens programa().bd.RsDefuntos read-only on kind k. True when the selection has processes:
// the cursor stands on the first. False when it is empty or the query failed: the cursor is back
// on every process by code, standing on the last. Throws DbError when even that reopen fails.
bool aplicar(int k, const Valores &v);

}
