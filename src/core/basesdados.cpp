#include "core/basesdados.h"

#include "core/dadosconfig.h"
#include "core/programa.h"
#include "platform/appexit.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"

#include <QCoreApplication>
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

void tratarFalha(int numero)
{
    Programa &p = programa();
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
bool passo(const std::function<void()> &f)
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
    tratarFalha(numero);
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

void abrir()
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
        if (!passo(f))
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

void AbreBasesDados(quint8 modo)
{
    if (modo == 1 || modo == 2)
        abrir();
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
