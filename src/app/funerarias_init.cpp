// funerarias-init: creates the four databases of a new program folder.
//   funerarias-init [--demo] --data PASTA_DADOS PASTA_PROGRAMA
// The main program never creates a database, so a program folder gets them here, once.

#include "core/criadorbasesdados.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <cstdio>

namespace {

void escreverErro(const QString &texto)
{
    std::fprintf(stderr, "funerarias-init: %s\n", texto.toLocal8Bit().constData());
}

const char *const Utilizacao =
    "Utilização: funerarias-init [--demo] --data PASTA_DADOS PASTA_PROGRAMA\n"
    "Cria as bases de dados Kalmero.db, funerar1.db, funeconf.db e funender.db na pasta do\n"
    "programa, com o esquema e as primeiras linhas de PASTA_DADOS; com --demo, também os dados\n"
    "de demonstração. Bases de dados que já existam nunca são substituídas.\n";

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);

    bool demo = false;
    QString pastaDados;
    QStringList pastas;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--demo")) {
            demo = true;
        } else if (a == QLatin1String("--data")) {
            if (i + 1 >= args.size()) {
                escreverErro(QStringLiteral("falta a pasta de dados a seguir a --data."));
                std::fputs(Utilizacao, stderr);
                return 2;
            }
            pastaDados = args[++i];
        } else if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            std::fputs(Utilizacao, stdout);
            return 0;
        } else if (a.startsWith(u'-') && a.size() > 1) {
            escreverErro(QStringLiteral("opção desconhecida '%1'.").arg(a));
            std::fputs(Utilizacao, stderr);
            return 2;
        } else {
            pastas << a;
        }
    }
    if (pastaDados.isEmpty() || pastas.size() != 1) {
        escreverErro(pastaDados.isEmpty() ? QStringLiteral("falta a pasta de dados (--data).")
                                          : QStringLiteral("indique uma única pasta do programa."));
        std::fputs(Utilizacao, stderr);
        return 2;
    }

    CriadorBasesDados criador(pastas.first(), pastaDados, demo);
    if (!criador.criar()) {
        escreverErro(criador.erro());
        return 1;
    }
    std::printf("Bases de dados criadas em %s%s.\n",
                QDir::toNativeSeparators(QDir(pastas.first()).absolutePath()).toLocal8Bit().constData(),
                demo ? " com os dados de demonstração" : "");
    return 0;
}
