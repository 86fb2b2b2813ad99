// funerarias-init: creates the four databases of a new program folder.
//   funerarias-init [--demo] [--supervisor CÓDIGO] --data PASTA_DADOS PASTA_PROGRAMA
//   funerarias-init --redefinir-supervisor [--supervisor CÓDIGO] PASTA_PROGRAMA
//   funerarias-init --reconstruir-indices --data PASTA_DADOS PASTA_PROGRAMA
// The main program never creates a database, so a program folder gets them here, once. The
// supervisor's code is the installation's own: given, or drawn at random and printed once.

#include "core/criadorbasesdados.h"
#include "platform/caminhos.h"
#include "core/demonstracao.h"
#include "core/programa.h"
#include "core/supervisor.h"
#include "platform/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <cstdio>

namespace {

// Writes one error line to stderr, prefixed with the program's name, in the local 8-bit encoding.
void escreverErro(const QString &texto)
{
    std::fprintf(stderr, "funerarias-init: %s\n", texto.toLocal8Bit().constData());
}

// The usage text goes to stdout when asked for with -h or --help, and to stderr after any argument
// error.
const char *const Utilizacao =
    "Utilização: funerarias-init [--demo] [--supervisor CÓDIGO] --data PASTA_DADOS PASTA_PROGRAMA\n"
    "            funerarias-init --redefinir-supervisor [--supervisor CÓDIGO] PASTA_PROGRAMA\n"
    "            funerarias-init --reconstruir-indices --data PASTA_DADOS PASTA_PROGRAMA\n"
    "Cria as bases de dados Kalmero.db, funerar1.db, funeconf.db e funender.db na pasta do\n"
    "programa, com o esquema e as primeiras linhas de PASTA_DADOS; com --demo, também os dados\n"
    "de demonstração. Bases de dados que já existam nunca são substituídas.\n"
    "O código do supervisor (de um a seis algarismos) é o dado em --supervisor; sem esta opção é\n"
    "gerado ao acaso e mostrado uma única vez. Com --redefinir-supervisor, só substitui o código\n"
    "do supervisor de uma pasta do programa que já tem as bases de dados.\n"
    "Com --reconstruir-indices, (re)constrói nas bases de dados existentes os índices de procura\n"
    "por nome e as contagens de registos, com os gatilhos que os mantêm.\n";

// Called only when the code was drawn at random rather than given. This is the single place the
// user ever sees it.
void mostrarCodigoGerado(const QString &codigo)
{
    std::printf("Código do supervisor: %s\n", codigo.toLocal8Bit().constData());
}

// Replaces the supervisor code in the configuration database of an existing program folder. An
// empty code means a random one is generated and printed after the success message. Returns 1 if
// any DbError is thrown while opening or writing, and 0 otherwise.
int redefinirSupervisor(const QString &pasta, QString codigo)
{
    const bool gerado = codigo.isEmpty();
    if (gerado)
        codigo = Supervisor::gerarCodigo();
    // The path is made absolute, so both the error and the success message show the full file
    // path.
    const QString ficheiro = Caminhos::naPasta(QDir(pasta).absolutePath(), FicheiroBD::Config);
    try {
        auto bd = Database::open(ficheiro);
        Transaction t(*bd);
        Supervisor::gravarCodigo(*bd, codigo);
        // The write counts only once commit runs. A DbError thrown before that skips the commit
        // and lands in the catch below.
        t.commit();
    } catch (const DbError &e) {
        escreverErro(QStringLiteral("não foi possível guardar o código do supervisor em '%1': %2 (erro %3).")
                         .arg(QDir::toNativeSeparators(ficheiro), e.texto())
                         .arg(e.numero()));
        return 1;
    }
    std::printf("Código do supervisor redefinido em %s.\n", QDir::toNativeSeparators(ficheiro).toLocal8Bit().constData());
    if (gerado)
        mostrarCodigoGerado(codigo);
    return 0;
}

} // namespace

// Parses all arguments first, then picks one mode: --redefinir-supervisor, then
// --reconstruir-indices, then creation. Exit code 0 means success or help, 1 means the chosen
// operation failed, and 2 means bad usage.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // mid(1) drops the program's own path, so only user arguments are scanned.
    const QStringList args = QCoreApplication::arguments().mid(1);

    bool demo = false;
    bool redefinir = false;
    bool reconstruir = false;
    QString pastaDados;
    QString supervisor;
    QStringList pastas;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--demo")) {
            demo = true;
        } else if (a == QLatin1String("--redefinir-supervisor")) {
            redefinir = true;
        } else if (a == QLatin1String("--reconstruir-indices")) {
            reconstruir = true;
        } else if (a == QLatin1String("--supervisor")) {
            // The code is checked as soon as it is read. An invalid or missing value exits with 2
            // before any mode-specific check runs.
            if (i + 1 >= args.size() || !Supervisor::codigoValido(args[i + 1])) {
                escreverErro(QStringLiteral("o código do supervisor a seguir a --supervisor tem de ter de um a seis algarismos."));
                std::fputs(Utilizacao, stderr);
                return 2;
            }
            // The pre-increment consumes the value, so it is not taken as a folder on the next
            // pass.
            supervisor = args[++i];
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
    if (redefinir) {
        // This mode rejects --demo and --data. If --reconstruir-indices is also given, it is not
        // rejected; this branch runs and rebuilding never happens.
        if (pastas.size() != 1 || demo || !pastaDados.isEmpty()) {
            escreverErro(QStringLiteral("--redefinir-supervisor leva só a pasta do programa (e --supervisor)."));
            std::fputs(Utilizacao, stderr);
            return 2;
        }
        // An empty supervisor here means no --supervisor was given, so redefinirSupervisor
        // generates one.
        return redefinirSupervisor(pastas.first(), supervisor);
    }
    // Both creation and rebuilding need --data and exactly one program folder. The message names
    // whichever of the two is missing.
    if (pastaDados.isEmpty() || pastas.size() != 1) {
        escreverErro(pastaDados.isEmpty() ? QStringLiteral("falta a pasta de dados (--data).")
                                          : QStringLiteral("indique uma única pasta do programa."));
        std::fputs(Utilizacao, stderr);
        return 2;
    }

    // The creator is built before the mode test because the rebuild path and the creation path
    // both use it.
    CriadorBasesDados criador(pastas.first(), pastaDados, demo);
    if (reconstruir) {
        // Options that only affect creation are refused for a rebuild rather than silently
        // ignored.
        if (demo || !supervisor.isEmpty()) {
            escreverErro(QStringLiteral("--reconstruir-indices leva só a pasta de dados e a pasta do programa."));
            std::fputs(Utilizacao, stderr);
            return 2;
        }
        if (!criador.reconstruirIndices()) {
            escreverErro(criador.erro());
            return 1;
        }
        std::printf("Índices reconstruídos em %s.\n",
                    QDir::toNativeSeparators(QDir(pastas.first()).absolutePath()).toLocal8Bit().constData());
        return 0;
    }
    // Without this call the creator's own code stays in place, and it is printed at the end.
    if (!supervisor.isEmpty())
        criador.definirCodigoSupervisor(supervisor);
    if (!criador.criar()) {
        escreverErro(criador.erro());
        return 1;
    }
    // The demonstration files are written only after the databases were created. A failure here
    // still returns 1, but the new databases remain.
    if (demo) {
        QString erro;
        if (!Demonstracao::escreverFicheiros(pastas.first(), &erro)) {
            escreverErro(erro);
            return 1;
        }
    }
    std::printf("Bases de dados criadas em %s%s.\n",
                QDir::toNativeSeparators(QDir(pastas.first()).absolutePath()).toLocal8Bit().constData(),
                demo ? " com os dados de demonstração" : "");
    // A code the user gave is never echoed back. Only the creator's code is printed, and only
    // once.
    if (supervisor.isEmpty())
        mostrarCodigoGerado(criador.codigoSupervisor());
    return 0;
}
