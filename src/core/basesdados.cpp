#include "core/basesdados.h"

#include "core/dadosconfig.h"
#include "core/programa.h"
#include "platform/appexit.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QFile>
#include <functional>

namespace {

const QString TituloAbertura = QStringLiteral("Problemas na abertura da Base de Dados");
const QString TituloGrave = QStringLiteral("Problemas graves na abertura da Base de Dados");
const QString FerramentaReparacao = QStringLiteral("saneabd.exe");
constexpr int ErroAcessoFicheiro = 75; // path/file access error, for config.sys

struct FalhaAbertura {
    int numero;
};

// Numbers that a close of something already closed produces; they pass silently.
bool ignorado(int numero)
{
    return numero == 3420 || numero == 3246 || numero == 91 || numero == 3022;
}

void terminar()
{
    AbreBasesDados(0);
    appExit().terminar(1);
}

// The reopen of the cycle never ends the program: the windows keep what the operator typed, and
// the next operation that needs a database says so again.
void avisarReabertura(int numero)
{
    dialogs().mensagem(QStringLiteral("Não foi possível reabrir as bases de dados (erro %1): outro programa está a "
                                      "utilizá-las.\nAs janelas continuam abertas com o que mostram; o que foi gravado "
                                      "está gravado. Aguarde uns segundos e tente a operação novamente.")
                           .arg(numero),
                       TituloAbertura, Icone::Exclamacao);
}

void tratarFalha(int numero, quint8 modo)
{
    Programa &p = programa();
    if (modo == 2 && numero != ErroBD::Danificada) {
        avisarReabertura(numero);
        return;
    }
    if (numero == ErroBD::Exclusiva) {
        dialogs().mensagem(QStringLiteral("As bases de dados foram abertas pelo Access em exclusividade\n"
                                          "Terá que encerrar a base de dados no Access para o programa funcionar correctamente."),
                           TituloAbertura, Icone::Exclamacao);
        // Going on half-opened would fail later in every window: end here.
        terminar();
        return;
    }
    if (numero == ErroBD::Danificada) {
        dialogs().mensagem(QStringLiteral("As bases de dados estão danificadas. O Kalmero/funerárias não pode continuar.\n"
                                          "Terá que repôr a última segurança das Bases de Dados que efectuou."),
                           TituloGrave, Icone::Critico);
        AbreBasesDados(0);
        const ResultadoArranque r = launcher().iniciar(p.PastaDados, FerramentaReparacao);
        if (!r)
            dialogs().mensagem(r.erro, TituloGrave, Icone::Critico);
        appExit().terminar(1);
        return;
    }
    dialogs().mensagem(QStringLiteral("Erro: Módulo_Geral / Abertura das Base de dados(Funerárias): %1 Caminho: '%2'.  "
                                      "O Kalmero não pode continuar.")
                           .arg(numero)
                           .arg(p.PastaDados),
                       TituloGrave, Icone::Critico);
    terminar();
}

// Runs one statement of the open or close under the failure rules; false stops the routine.
bool passo(const std::function<void()> &f, quint8 modo)
{
    int numero = 0;
    try {
        f();
        return true;
    } catch (const DbError &e) {
        numero = e.numero();
    } catch (const FalhaAbertura &e) {
        numero = e.numero;
    }
    if (ignorado(numero))
        return true;
    tratarFalha(numero, modo);
    return false;
}

void abrirBase(std::unique_ptr<Database> &bd, const QString &ficheiro)
{
    bd = Database::open(programa().ficheiro(ficheiro));
}

void abrirCursor(std::unique_ptr<Recordset> &rs, const std::unique_ptr<Database> &bd, const QString &sql)
{
    if (!bd)
        throw DbError(ErroBD::ObjectoInvalido, QStringLiteral("Base de dados não aberta."));
    // Another program's write may still hold the file for a while: wait as opening does.
    EsperaLonga espera(*bd);
    rs = Recordset::open(*bd, sql, Recordset::Tipo::Snapshot);
}

void lerConfig()
{
    const QString caminho = programa().ficheiro(FicheiroBD::ConfigSys);
    // A missing config.sys is created empty; its record then reads as all zero.
    QFile f(caminho);
    if (!f.exists() && !f.open(QIODevice::WriteOnly))
        throw FalhaAbertura{ErroAcessoFicheiro};
    f.close();
    auto lido = DadosConfig::ler(caminho);
    if (!lido)
        throw FalhaAbertura{ErroAcessoFicheiro};
    programa().dadosConfig = std::make_unique<DadosConfig>(*lido);
}

void abrir(quint8 modo)
{
    BasesDados &b = programa().bd;
    const std::function<void()> passos[] = {
        [&] { abrirBase(b.BDComum, FicheiroBD::Comum); },
        [&] { abrirCursor(b.RsTabelas, b.BDComum, ConsultaPadrao::Tabelas); },
        [&] { abrirCursor(b.RsClientes, b.BDComum, ConsultaPadrao::Clientes); },
        [&] { abrirBase(b.BDFunerária, FicheiroBD::Funeraria); },
        [&] { abrirCursor(b.RsDefuntos, b.BDFunerária, ConsultaPadrao::Defuntos); },
        [&] { abrirCursor(b.RsHerdeiros, b.BDFunerária, ConsultaPadrao::Herdeiros); },
        [&] { abrirBase(b.BDConfig, FicheiroBD::Config); },
        [&] { abrirCursor(b.RsBotões, b.BDConfig, ConsultaPadrao::Botões); },
        [&] { abrirBase(b.BDEndereços, FicheiroBD::Enderecos); },
        [&] { abrirCursor(b.RsEndereços, b.BDEndereços, ConsultaPadrao::Endereços); },
        [&] { lerConfig(); },
    };
    for (const auto &f : passos)
        if (!passo(f, modo))
            return;
}

void fechar()
{
    BasesDados &b = programa().bd;
    // Cursors first, then their database; every cursor a window opened on a database
    // (RsContas among them) closes with it.
    b.RsTabelas.reset();
    b.RsClientes.reset();
    b.RsContas.reset();
    if (b.BDComum)
        b.BDComum->close();
    b.BDComum.reset();
    b.RsDefuntos.reset();
    b.RsHerdeiros.reset();
    if (b.BDFunerária)
        b.BDFunerária->close();
    b.BDFunerária.reset();
    b.RsBotões.reset();
    if (b.BDConfig)
        b.BDConfig->close();
    b.BDConfig.reset();
    b.RsEndereços.reset();
    if (b.BDEndereços)
        b.BDEndereços->close();
    b.BDEndereços.reset();
}

} // namespace

namespace {
// A long wait for another program's write shows the wait cursor until it ends.
void mostrarEspera(bool aEsperar)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    if (aEsperar)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}
} // namespace

void AbreBasesDados(quint8 modo)
{
    if (!Database::aoEsperar)
        Database::aoEsperar = &mostrarEspera;
    if (modo == 1 || modo == 2)
        abrir(modo);
    else
        fechar();
}

void RefrescaCache()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void CicloBasesDados()
{
    AbreBasesDados(0);
    RefrescaCache();
    AbreBasesDados(2);
}
