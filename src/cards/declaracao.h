#pragma once
// The official declaration of death to the civil registry: one page per process (more when its
// heirs run past the foot), read from the process row and its heirs.

#include "cards/folhaficha.h"
#include "cards/impressaofichas.h"

#include <QHash>
#include <QVariant>
#include <optional>
#include <vector>

class Database;

// A stored row, its fields by name without regard to case.
class RegistoFicha {
public:
    QVariant valor(const QString &campo) const { return m_campos.value(campo.toCaseFolded()); }
    QString texto(const QString &campo) const { return valor(campo).toString(); } // Null: ""
    bool vazio() const { return m_campos.isEmpty(); }
    void definir(const QString &campo, const QVariant &v) { m_campos.insert(campo.toCaseFolded(), v); }

private:
    QHash<QString, QVariant> m_campos;
};

struct DadosFicha {
    RegistoFicha processo;
    std::vector<HerdeiroFicha> herdeiros; // in item order
};

// The process of that code and its heirs, read on statements of their own (the shared cursors
// stay where they are). None when no process has the code. Throws DbError.
std::optional<DadosFicha> lerDadosFicha(Database &bdFuneraria, const QString &codigo);

// Draws the declaration as the job under way; the caller ends the job.
void imprimirDeclaracao(PrinterPage &pagina, const QString &nomeFuneraria, const DadosFicha &dados);

// Texts of the page, exposed for the tests.
namespace TextosDeclaracao {
QString dataHoraObito(const QVariant &dobito);
QString conservatoria(const RegistoFicha &p, const QString &campoConserv, const QString &campoN, const QString &campoAno);
}

// The run the list's Imprimir starts in the declaration mode.
ResultadoFicha imprimirDeclaracaoDe(PrinterPage &pagina, const QString &codigo);
