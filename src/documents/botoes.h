#pragma once
// The document shortcut table `Botões` (funeconf.db): one row per drop-down item of a button of
// the shortcut panel, in button order and, within a button, in the order the editor saved them.
// The editor rewrites the whole table in one transaction; the panel reads it when it opens.

#include <QString>
#include <optional>
#include <vector>

class Database;

struct LinhaBotao {
    int nbotao = 0;
    QString nomeBotao;
    QString titulo;
    int tipo = 0; // 0 "Texto" (a document), 1 "Imagem"
    QString atalhoLink;
    QString atalhoIcon;
    QString atalhoSom;
};

namespace TabelaBotoes {
inline constexpr int Quantos = 18; // buttons 0 to 17
inline constexpr int MaxTitulo = 30;

// Every row, in button order and row order.
std::vector<LinhaBotao> ler(Database &bd);
// Replaces the table with the rows, in one transaction: a failure leaves the table as it was.
// Paths are stored trimmed and followed by one blank. Throws DbError.
void gravar(Database &bd, const std::vector<LinhaBotao> &linhas);
// The first row, in button order, whose button caption and item title are these.
std::optional<LinhaBotao> procurar(Database &bd, const QString &nomeBotao, const QString &titulo);

// The fixed caption of the numbers 0, 1, 12, 13 and 14 (empty for any other), and the number
// of a fixed caption (-1 for any other).
QString nomeFixo(const QString &numero);
int numeroFixo(const QString &nome);
} // namespace TabelaBotoes
