#include "clients/importacoes.h"

#include "clients/enderecos.h"
#include "platform/cp1252.h"
#include "platform/database.h"

#include <QFile>

namespace {

// Columns counted from 0; a length of -1 runs to the end of the line.
struct Coluna {
    qsizetype inicio;
    qsizetype largura;
};
struct Layout {
    Coluna codigo, nome, morada, localidade, postal1, postal2, postal3;
};

// In the councils' file the name's last four columns are also the first four of the address:
// both read them, as the file has always been read.
constexpr Layout Freguesias{{0, 6}, {6, 30}, {36, 30}, {66, 30}, {96, 4}, {100, 3}, {103, -1}};
constexpr Layout Concelhos{{0, 4}, {8, 30}, {34, 30}, {64, 30}, {94, 4}, {98, 3}, {101, -1}};

QString coluna(const QString &linha, Coluna c)
{
    if (c.inicio >= linha.size())
        return {};
    return c.largura < 0 ? linha.mid(c.inicio) : linha.mid(c.inicio, c.largura);
}

// The lines of the file: "\r\n" or "\n" ends a line, a DOS end-of-file mark ends the file.
QList<QByteArray> linhasDe(QByteArray dados)
{
    const qsizetype fimDos = dados.indexOf('\x1A');
    if (fimDos >= 0)
        dados.truncate(fimDos);
    QList<QByteArray> linhas = dados.split('\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast(); // the newline after the last line starts no line
    for (QByteArray &l : linhas)
        if (l.endsWith('\r'))
            l.chop(1);
    return linhas;
}

} // namespace

namespace Importacoes {

QString ficheiro(Importacao t)
{
    return t == Importacao::Freguesias ? QStringLiteral("ender_jf.txt") : QStringLiteral("ender_cm.txt");
}

int tipo(Importacao t)
{
    return t == Importacao::Freguesias ? TiposEndereco::Freguesias : TiposEndereco::Camaras;
}

LinhaImportada lerLinha(Importacao t, const QString &linha)
{
    const Layout &l = t == Importacao::Freguesias ? Freguesias : Concelhos;
    LinhaImportada r;
    r.codigo = coluna(linha, l.codigo);
    r.nome = coluna(linha, l.nome);
    r.morada = coluna(linha, l.morada);
    r.localidade = coluna(linha, l.localidade);
    const QString p1 = coluna(linha, l.postal1), p2 = coluna(linha, l.postal2), p3 = coluna(linha, l.postal3);
    // A line that stops before the postal columns has no postal text, not two blanks.
    if (!(p1.isEmpty() && p2.isEmpty() && p3.isEmpty()))
        r.cpostal = p1 + QLatin1Char(' ') + p2 + QLatin1Char(' ') + p3;
    return r;
}

Resultado importar(Database &bd, Importacao t, const QString &caminho, const std::function<void(int)> &progresso)
{
    Resultado r;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        r.estado = Resultado::Estado::SemFicheiro;
        r.erro = f.errorString();
        return r;
    }
    const QList<QByteArray> linhas = linhasDe(f.readAll());
    f.close();

    const QString tipoTexto = TiposEndereco::tipo(tipo(t));
    int numero = 0;
    try {
        Transaction tr(bd);
        Statement procura = bd.prepare(QStringLiteral("SELECT rowid FROM endereços WHERE tipo = ? AND Código = ?"));
        Statement altera = bd.prepare(
            QStringLiteral("UPDATE endereços SET tipo = ?, Código = ?, Nome = ?, Morada = ?, Localidade = ?, CPostal = ? "
                           "WHERE rowid = ?"),
            Contexto::Escrever);
        Statement junta = bd.prepare(
            QStringLiteral("INSERT INTO endereços (tipo, Código, Nome, Morada, Localidade, CPostal) VALUES (?, ?, ?, ?, ?, ?)"),
            Contexto::Escrever);
        for (const QByteArray &bytes : linhas) {
            ++numero;
            if (progresso)
                progresso(numero);
            const QString texto = Cp1252::descodifica(bytes);
            if (texto.trimmed().isEmpty())
                continue;
            const LinhaImportada l = lerLinha(t, texto);
            if (l.codigo.trimmed().isEmpty()) {
                r.estado = Resultado::Estado::Falhou;
                r.linhaErro = numero;
                r.erro = QStringLiteral("a linha não tem código");
                return r; // the transaction rolls back: nothing of the file is kept
            }
            const QVariantList valores{tipoTexto, l.codigo, l.nome, l.morada, l.localidade, l.cpostal};
            procura.reset();
            procura.bindAll({tipoTexto, l.codigo});
            if (procura.step()) {
                const QVariant rowid = procura.column(0);
                procura.reset();
                altera.reset();
                altera.bindAll(valores).bind(7, rowid).execute();
            } else {
                procura.reset();
                junta.reset();
                junta.bindAll(valores).execute();
            }
            ++r.entradas;
        }
        r.linhas = numero;
        tr.commit();
    } catch (const DbError &e) {
        r = Resultado{};
        r.estado = Resultado::Estado::Falhou;
        r.linhaErro = numero;
        r.numeroErro = e.numero();
        r.erro = e.texto();
    }
    return r;
}

} // namespace Importacoes
