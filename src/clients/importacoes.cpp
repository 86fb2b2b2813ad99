#include "clients/importacoes.h"

#include "clients/enderecos.h"
#include "platform/cp1252.h"
#include "platform/database.h"

#include <QFile>
#include <algorithm>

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

bool soDigitos(const QString &t)
{
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Why the line cannot be an entry of the file, or empty when it can.
QString defeitoDaLinha(Importacao t, const QString &linha)
{
    const bool freguesias = t == Importacao::Freguesias;
    const int minimo = freguesias ? 103 : 101;
    const int digitos = freguesias ? 6 : 4;
    for (QChar c : linha) {
        if (c.unicode() < 0x20 && c != u'\t')
            return QStringLiteral("tem caracteres de controlo (o ficheiro não é texto)");
        // The five bytes Windows-1252 leaves undefined.
        if (c.unicode() >= 0x80 && c.unicode() < 0xA0)
            return QStringLiteral("tem o byte 0x%1, que não é texto Windows-1252")
                .arg(QString::number(c.unicode(), 16).toUpper());
    }
    const QString codigo = linha.left(digitos);
    // A council line read as a parish one: its four-digit code, then what is not the rest of a code
    // (blanks) or a name that starts with digits.
    const bool pareceConcelho = freguesias && soDigitos(linha.left(4));
    if (!soDigitos(codigo))
        return QStringLiteral("o código \"%1\" não tem %2 algarismos%3")
            .arg(codigo.trimmed())
            .arg(digitos)
            .arg(pareceConcelho ? QStringLiteral(" (é um ficheiro de concelhos?)") : QString());
    if (pareceConcelho && linha.size() > 7 && linha[6].isDigit() && linha[7].isDigit())
        return QStringLiteral("o nome \"%1\" começa por algarismos (é um ficheiro de concelhos?)").arg(linha.mid(6, 30).trimmed());
    if (linha.size() < minimo)
        return QStringLiteral("tem %1 caracteres e cada linha tem de ter pelo menos %2").arg(linha.size()).arg(minimo);
    return {};
}

// The file's text, line by line, or the reason it is refused.
struct Texto {
    QStringList linhas;
    bool utf8 = false;
    QString recusa;
};

Texto lerTexto(const QByteArray &dados)
{
    Texto t;
    if (dados.startsWith("\xFF\xFE") || dados.startsWith("\xFE\xFF") || dados.contains('\0')) {
        t.recusa = QStringLiteral("o ficheiro está em UTF-16 ou não é texto; grave-o como texto Windows-1252 (ANSI)");
        return t;
    }
    if (dados.startsWith("\xEF\xBB\xBF") && !Cp1252::utf8Valido(QByteArrayView(dados).sliced(3))) {
        t.recusa = QStringLiteral("o ficheiro começa como UTF-8 mas não é UTF-8 válido");
        return t;
    }
    const QString texto = Cp1252::descodificaTexto(dados, &t.utf8);
    QStringList linhas = texto.left(texto.indexOf(u'\x1A')).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                             .replace(u'\r', u'\n').split(u'\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast(); // the newline after the last line starts no line
    t.linhas = linhas;
    return t;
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
    const Texto texto = lerTexto(f.readAll());
    f.close();
    r.utf8 = texto.utf8;
    if (!texto.recusa.isEmpty()) {
        r.estado = Resultado::Estado::Recusado;
        r.linhaErro = 1;
        r.erro = texto.recusa;
        return r;
    }
    // The whole file is checked before anything is written.
    for (qsizetype i = 0; i < texto.linhas.size(); ++i) {
        if (texto.linhas[i].trimmed().isEmpty())
            continue;
        const QString defeito = defeitoDaLinha(t, texto.linhas[i]);
        if (!defeito.isEmpty()) {
            r.estado = Resultado::Estado::Recusado;
            r.linhaErro = int(i + 1);
            r.erro = defeito;
            return r;
        }
    }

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
        for (const QString &linha : texto.linhas) {
            ++numero;
            if (progresso)
                progresso(numero);
            if (linha.trimmed().isEmpty())
                continue;
            const LinhaImportada l = lerLinha(t, linha);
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
