#pragma once
// A list grid as a table in a new text document (.docx or .odt), opened at once with the
// desktop's program for it; the rest of the grid export is core/exportagrelha.h.

#include "core/exportagrelha.h"

enum class FormatoExportacao { Docx, Odt };

namespace ExportaGrelha {

// A one-table document, A4 portrait: row 0 is the title row (bold on a coloured ground, repeated
// on every page), the columns share the width between the margins; line breaks and tabs inside a
// cell stay inside it. The empty text when written, else the reason; a failed write leaves
// nothing at `caminho`.
QString escreverDocx(const TabelaTextos &tabela, const QString &caminho);
QString escreverOdt(const TabelaTextos &tabela, const QString &caminho);

} // namespace ExportaGrelha

// The grid to a table in a new text document, then opened; as ExportaExcel.
QString ExportaWord(const QTableWidget *grelha, FormatoExportacao formato = FormatoExportacao::Docx,
                    const QString &nome = {});
QString ExportaWord(const TabelaTextos &tabela, FormatoExportacao formato = FormatoExportacao::Docx,
                    const QString &nome = {});
