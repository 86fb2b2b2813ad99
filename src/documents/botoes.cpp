/*
 * Reads, rewrites and searches the shortcut table Botões, and maps the fixed button numbers to
 * their captions both ways. Every query selects the same Colunas list, so daLinha can read any row
 * by column position; gravar deletes all rows and inserts the new ones inside one transaction.
 */
#include "documents/botoes.h"

#include "platform/database.h"

namespace TabelaBotoes {

namespace {

// The five fixed numbers and captions; nomeFixo and numeroFixo scan them in order in opposite
// directions.
const struct {
    const char *numero;
    const char *nome;
} Fixos[] = {{"0", "Familia"}, {"1", "Paroquia"}, {"12", "Aviso do Funeral"}, {"13", "Segurança Social"}, {"14", "Publicar no Jornal"}};

// The order here must match the positions 0 to 6 read in daLinha and the seven placeholders bound
// in gravar.
const QString Colunas = QStringLiteral("Nbotão, NomeBotão, Nometitulo, TipoBotão, AtalhoLink, AtalhoIcon, AtalhoSom");

LinhaBotao daLinha(const Statement &st)
{
    LinhaBotao l;
    l.nbotao = st.column(0).toInt();
    l.nomeBotao = st.column(1).toString();
    l.titulo = st.column(2).toString();
    l.tipo = st.column(3).toInt();
    l.atalhoLink = st.column(4).toString();
    l.atalhoIcon = st.column(5).toString();
    l.atalhoSom = st.column(6).toString();
    return l;
}

// Example: "  C:\a.doc" is stored as "C:\a.doc " (trimmed, then one blank); readers trim it again
// before use.
QString guardado(const QString &caminho)
{
    return caminho.trimmed() + QLatin1Char(' ');
}

} // namespace

std::vector<LinhaBotao> ler(Database &bd)
{
    std::vector<LinhaBotao> r;
    // Within one button, rowid keeps the order in which gravar inserted the rows, which is the
    // order the panel numbers its items in.
    Statement st = bd.prepare(QStringLiteral("SELECT %1 FROM Botões ORDER BY Nbotão, rowid").arg(Colunas));
    while (st.step())
        r.push_back(daLinha(st));
    return r;
}

void gravar(Database &bd, const std::vector<LinhaBotao> &linhas)
{
    // An exception from the DELETE or any INSERT skips commit, so nothing is kept.
    Transaction t(bd);
    bd.exec(QStringLiteral("DELETE FROM Botões"));
    Statement st = bd.prepare(QStringLiteral("INSERT INTO Botões (%1) VALUES (?, ?, ?, ?, ?, ?, ?)").arg(Colunas),
                              Contexto::Escrever);
    for (const LinhaBotao &l : linhas) {
        // The one prepared statement is reset before each row so it can be bound and executed
        // again.
        st.reset();
        st.bindAll({l.nbotao, l.nomeBotao, l.titulo, l.tipo, guardado(l.atalhoLink), guardado(l.atalhoIcon),
                    guardado(l.atalhoSom)});
        st.execute();
    }
    t.commit();
}

std::optional<LinhaBotao> procurar(Database &bd, const QString &nomeBotao, const QString &titulo)
{
    // When several rows share caption and title, the lowest button's first row is returned.
    Statement st = bd.prepare(
        QStringLiteral("SELECT %1 FROM Botões WHERE NomeBotão = ? AND Nometitulo = ? ORDER BY Nbotão, rowid LIMIT 1").arg(Colunas));
    st.bindAll({nomeBotao, titulo});
    if (!st.step())
        return std::nullopt;
    return daLinha(st);
}

QString nomeFixo(const QString &numero)
{
    for (const auto &f : Fixos)
        if (numero == QLatin1String(f.numero))
            return QString::fromUtf8(f.nome);
    return {};
}

int numeroFixo(const QString &nome)
{
    for (const auto &f : Fixos)
        if (nome == QString::fromUtf8(f.nome))
            return QString::fromLatin1(f.numero).toInt();
    return -1;
}

} // namespace TabelaBotoes
