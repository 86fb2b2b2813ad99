/*
 * Builds a new program folder's databases from the data folder's SQL scripts, and can rerun the
 * index scripts on databases that already exist. criar() checks the data folder and reads every
 * script of every base into memory. It then makes the program folder and refuses if any target
 * file already exists. Each file is then opened in create mode and runs its scripts in one
 * transaction, and the Config base also receives the supervisor code. Each path joins m_criados
 * before it is opened, so falha() can remove it and its journal on any later error; a full success
 * empties the list.
 */
#include "core/criadorbasesdados.h"
#include "platform/caminhos.h"

#include "core/programa.h"
#include "core/supervisor.h"
#include "platform/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Names of the data folder's script subfolders; they also serve as the phase names in the error
// message when a script fails.
const QString PastaEsquema = QStringLiteral("schema");
const QString PastaPrimeiras = QStringLiteral("first-rows");
const QString PastaDemo = QStringLiteral("demo");
const QString PastaIndices = QStringLiteral("indices");
}

const std::vector<CriadorBasesDados::Base> &CriadorBasesDados::bases()
{
    // Order matters: criar() and reconstruirIndices() pair each entry by index with ficheiros()
    // and with the scripts read for it.
    static const std::vector<Base> lista = {
        {FicheiroBD::Comum, QStringLiteral("kalmero.sql")},
        {FicheiroBD::Funeraria, QStringLiteral("funerar1.sql")},
        {FicheiroBD::Config, QStringLiteral("funeconf.sql")},
        {FicheiroBD::Enderecos, QStringLiteral("funender.sql")},
    };
    return lista;
}

// The code is generated here, so codigoSupervisor() has a value before criar() even when
// definirCodigoSupervisor is never called.
CriadorBasesDados::CriadorBasesDados(QString pastaPrograma, QString pastaDados, bool demo)
    : m_pastaPrograma(std::move(pastaPrograma)), m_pastaDados(std::move(pastaDados)), m_demo(demo),
      m_codigoSupervisor(Supervisor::gerarCodigo())
{
}

bool CriadorBasesDados::definirCodigoSupervisor(const QString &codigo)
{
    if (!Supervisor::codigoValido(codigo))
        return false;
    m_codigoSupervisor = codigo;
    return true;
}

QStringList CriadorBasesDados::ficheiros() const
{
    QStringList lista;
    const QDir pasta(m_pastaPrograma);
    for (const Base &b : bases())
        // An existing file under another letter case is the same database.
        lista << QDir::cleanPath(Caminhos::naPasta(pasta.absolutePath(), b.ficheiro));
    return lista;
}

// Stores the message and removes the files this run began. It always returns false so callers can
// return it directly; it is also called with m_erro itself when lerGuiao has already set the text.
bool CriadorBasesDados::falha(const QString &texto)
{
    m_erro = texto;
    apagarCriados();
    return false;
}

// texto is cleared first, so an empty result means there is no script to run. A missing optional
// script counts as success; a missing required one, or any file that cannot be opened, sets m_erro
// and fails. The bytes are read as UTF-8.
bool CriadorBasesDados::lerGuiao(const QString &caminho, bool obrigatorio, QString &texto)
{
    texto.clear();
    QFile f(caminho);
    if (!f.exists()) {
        if (obrigatorio)
            m_erro = QStringLiteral("Falta o ficheiro '%1'.").arg(QDir::toNativeSeparators(caminho));
        return !obrigatorio;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        m_erro = QStringLiteral("Não foi possível ler o ficheiro '%1': %2.")
                     .arg(QDir::toNativeSeparators(caminho), f.errorString());
        return false;
    }
    texto = QString::fromUtf8(f.readAll());
    return true;
}

// The file with "-journal" appended is removed too, so nothing of a half-made database stays
// behind.
void CriadorBasesDados::apagarCriados()
{
    for (const QString &caminho : std::as_const(m_criados)) {
        QFile::remove(caminho);
        QFile::remove(caminho + QStringLiteral("-journal"));
    }
    m_criados.clear();
}

bool CriadorBasesDados::criar()
{
    // m_criados must be empty before any check that calls falha; otherwise files from an earlier
    // run would be deleted.
    m_erro.clear();
    m_criados.clear();

    const QDir dados(m_pastaDados);
    if (m_pastaDados.isEmpty() || !dados.exists())
        return falha(QStringLiteral("A pasta de dados '%1' não existe.").arg(QDir::toNativeSeparators(m_pastaDados)));
    // Demo mode needs the demo folder itself, although each script inside it stays optional.
    if (m_demo && !dados.exists(PastaDemo))
        return falha(QStringLiteral("A pasta de dados '%1' não tem os dados de demonstração ('%2').")
                         .arg(QDir::toNativeSeparators(m_pastaDados), PastaDemo));

    // Every script is read before the first file is made, so a missing one creates nothing.
    struct Guioes { QString esquema, primeiras, demo, indices; };
    std::vector<Guioes> guioes;
    for (const Base &b : bases()) {
        Guioes g;
        // Only the schema script is required. Without demo mode the demo script is never looked
        // for, so g.demo stays empty and is skipped below; falha(m_erro) passes on the message
        // lerGuiao set.
        if (!lerGuiao(dados.filePath(PastaEsquema + u'/' + b.guiao), true, g.esquema)
            || !lerGuiao(dados.filePath(PastaPrimeiras + u'/' + b.guiao), false, g.primeiras)
            || (m_demo && !lerGuiao(dados.filePath(PastaDemo + u'/' + b.guiao), false, g.demo))
            || !lerGuiao(dados.filePath(PastaIndices + u'/' + b.guiao), false, g.indices))
            return falha(m_erro);
        guioes.push_back(std::move(g));
    }

    // mkpath also succeeds when the folder already exists.
    if (m_pastaPrograma.isEmpty() || !QDir().mkpath(m_pastaPrograma))
        return falha(QStringLiteral("Não foi possível criar a pasta do programa '%1'.")
                         .arg(QDir::toNativeSeparators(m_pastaPrograma)));

    // Every existing file is collected before failing, so the message names all of them; m_criados
    // is still empty here, so falha deletes nothing.
    const QStringList caminhos = ficheiros();
    QStringList existentes;
    for (const QString &c : caminhos)
        if (QFileInfo::exists(c))
            existentes << QDir::toNativeSeparators(c);
    if (!existentes.isEmpty())
        return falha(QStringLiteral("A pasta do programa já tem %1. Nenhuma base de dados foi criada nem alterada.")
                         .arg(existentes.join(QStringLiteral(", "))));

    for (size_t i = 0; i < bases().size(); ++i) {
        const Base &b = bases()[i];
        const Guioes &g = guioes[i];
        // fase names the script being run for the error message; an empty fase marks the
        // supervisor-code step, which gets its own message.
        QString fase = PastaEsquema;
        try {
            // Recorded before the open, so a file left by a failed open or by a later script error
            // is removed too.
            m_criados << caminhos[int(i)];
            auto db = Database::open(caminhos[int(i)], Database::Modo::Criar);
            {
                Transaction t(*db);
                db->execScript(g.esquema);
                if (!g.primeiras.isEmpty()) {
                    fase = PastaPrimeiras;
                    db->execScript(g.primeiras);
                }
                if (!g.demo.isEmpty()) {
                    fase = PastaDemo;
                    db->execScript(g.demo);
                }
                // After the rows, so the search indexes and counters are built from them at once.
                if (!g.indices.isEmpty()) {
                    fase = PastaIndices;
                    db->execScript(g.indices);
                }
                if (b.ficheiro == FicheiroBD::Config) {
                    fase.clear();
                    Supervisor::gravarCodigo(*db, m_codigoSupervisor);
                }
                // Nothing is committed unless every script and the code succeed; a DbError before
                // this skips the commit and reaches the catch, which deletes the file.
                t.commit();
            }
            db->close();
        } catch (const DbError &e) {
            if (fase.isEmpty())
                return falha(QStringLiteral("Erro ao guardar o código do supervisor em '%1': %2 (erro %3).")
                                 .arg(b.ficheiro, e.texto())
                                 .arg(e.numero()));
            return falha(QStringLiteral("Erro ao criar a base de dados '%1' (guião %2/%3): %4 (erro %5).")
                             .arg(b.ficheiro, fase, b.guiao, e.texto())
                             .arg(e.numero()));
        }
    }
    // The list is emptied on success, so the new files can no longer be deleted by falha.
    m_criados.clear();
    return true;
}

// Opens existing files in the default mode and runs only their indices scripts; a base without one
// is skipped. Nothing is deleted on failure, and bases done earlier keep what they committed.
bool CriadorBasesDados::reconstruirIndices()
{
    m_erro.clear();
    m_criados.clear();
    const QDir dados(m_pastaDados);
    const QStringList caminhos = ficheiros();
    for (size_t i = 0; i < bases().size(); ++i) {
        const Base &b = bases()[i];
        QString guiao;
        // This fails only when the script exists but cannot be opened, and m_erro is already set
        // then.
        if (!lerGuiao(dados.filePath(PastaIndices + u'/' + b.guiao), false, guiao))
            return false;
        if (guiao.isEmpty())
            continue;
        try {
            auto db = Database::open(caminhos[int(i)]);
            Transaction t(*db);
            db->execScript(guiao);
            t.commit();
        } catch (const DbError &e) {
            m_erro = QStringLiteral("Erro ao reconstruir os índices de '%1': %2 (erro %3).")
                         .arg(QDir::toNativeSeparators(caminhos[int(i)]), e.texto())
                         .arg(e.numero());
            return false;
        }
    }
    return true;
}
