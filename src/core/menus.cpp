/*
 * Holds the main window's menu buttons and the launch table of sibling tools as data. Each table
 * is built once, on first use, in a function-local static, and is then looked up by button name,
 * by entry number or by tool. Small builders fill an EntradaMenu for each kind of entry.
 * argumentosLancamento turns a launch line into command-line arguments, and CodigoProcessoActual
 * reads the open process window through InterfacesJanelas.
 */
#include "core/menus.h"

#include "core/interfacesjanelas.h"

#include <QHash>

namespace {

using T = EntradaMenu::Tipo;
using A = AccaoMenu;

// Base builder; the others call it and then set the one field their kind needs.
EntradaMenu entrada(int n, const QString &texto, A accao, const QString &alvo = {}, bool sub = false)
{
    EntradaMenu e;
    e.numero = n;
    e.texto = texto;
    e.accao = accao;
    e.alvo = alvo;
    e.noSubmenu = sub;
    return e;
}

EntradaMenu janela(int n, const QString &texto, const QString &nome, bool sub = false)
{
    return entrada(n, texto, A::MostrarJanela, nome, sub);
}

// Takes no submenu flag, so restored windows always sit at the top level of their button.
EntradaMenu restaurar(int n, const QString &texto, const QString &nome)
{
    return entrada(n, texto, A::RestaurarJanela, nome);
}

// `valor` is the list number for EditorTabelas (1 to 5 below) or the FichaOficial value for
// FichasObito (0 or 1).
EntradaMenu comValor(int n, const QString &texto, A accao, int valor, bool sub = false)
{
    EntradaMenu e = entrada(n, texto, accao, {}, sub);
    e.valor = valor;
    return e;
}

EntradaMenu ferramenta(int n, const QString &texto, Ferramenta f)
{
    EntradaMenu e = entrada(n, texto, A::IniciarFerramenta);
    e.ferramenta = f;
    return e;
}

// Opens a submenu; the entries that follow with the submenu flag true belong to it until an entry
// without the flag.
EntradaMenu submenu(int n, const QString &texto)
{
    EntradaMenu e = entrada(n, texto, A::Nenhuma);
    e.tipo = T::Submenu;
    return e;
}

// Keeps numero at -1, so entradaMenu can never return a separator.
EntradaMenu separador(bool sub = false)
{
    EntradaMenu e;
    e.tipo = T::Separador;
    e.noSubmenu = sub;
    return e;
}

// Entry numbers skip values (Ficheiro goes 13 then 17) because they are the numbers the item event
// carries; renumbering them would break the lookup by number. Publicações closes its InterNet
// submenu with a separator inside it and then places one at the top level. Catálogo sets
// actuaNoClique, and Sair has no entries.
std::vector<BotaoMenu> criarBotoes()
{
    return {
        {QStringLiteral("Menu_Ficheiro"), QStringLiteral("Ficheiro"),
         {
             restaurar(0, QStringLiteral("C&lientes"), QStringLiteral("ManutClientes")),
             restaurar(1, QStringLiteral("&Endereços"), QStringLiteral("ManutEndereços")),
             submenu(2, QStringLiteral("&Tabelas")),
             comValor(3, QStringLiteral("Causa de Morte"), A::EditorTabelas, 1, true),
             comValor(4, QStringLiteral("Local Cerimónia"), A::EditorTabelas, 2, true),
             comValor(5, QStringLiteral("Local Falecimento"), A::EditorTabelas, 3, true),
             comValor(6, QStringLiteral("Profissões"), A::EditorTabelas, 4, true),
             comValor(7, QStringLiteral("Cemitérios"), A::EditorTabelas, 5, true),
             separador(),
             entrada(8, QStringLiteral("&Seguranças"), A::Seguranca),
             entrada(9, QStringLiteral("&Reposições"), A::Reposicao),
             separador(),
             ferramenta(11, QStringLiteral("Salvaguarda"), Ferramenta::Salvaguarda),
             separador(),
             restaurar(13, QStringLiteral("&Configuração"), QStringLiteral("Configurações")),
             separador(),
             entrada(17, QStringLiteral("S&air"), A::Fechar),
         }},
        {QStringLiteral("Menu_Defuntos"), QStringLiteral("Defuntos"),
         {
             restaurar(0, QStringLiteral("&Manutenção"), QStringLiteral("ManutFUNE")),
             janela(1, QStringLiteral("&Listagens"), QStringLiteral("ListagensFune")),
         }},
        {QStringLiteral("Menu_Documentos"), QStringLiteral("Documentos"),
         {
             janela(0, QStringLiteral("Botões"), QStringLiteral("BotõesF")),
             separador(),
             janela(2, QStringLiteral("Configurações"), QStringLiteral("ConfigBotões")),
         }},
        {QStringLiteral("Menu_Publicações"), QStringLiteral("Publicações"),
         {
             submenu(0, QStringLiteral("InterNet")),
             janela(1, QStringLiteral("Necrologia"), QStringLiteral("PubliNet"), true),
             janela(2, QStringLiteral("Missas"), QStringLiteral("PubliNetMissas"), true),
             separador(true),
             separador(),
             submenu(6, QStringLiteral("Jornais")),
             janela(7, QStringLiteral("Anúncios"), QStringLiteral("PubliMail"), true),
             separador(),
             ferramenta(10, QStringLiteral("Ecrãs Digitais"), Ferramenta::EcrasDigitais),
         }},
        {QStringLiteral("Menu_Listagens"), QStringLiteral("Listagens"),
         {
             comValor(0, QStringLiteral("Ficha Óbito Completa"), A::FichasObito, 0),
             comValor(1, QStringLiteral("Ficha Óbito oficial"), A::FichasObito, 1),
             separador(),
             janela(3, QStringLiteral("Estatísticas"), QStringLiteral("ListagensFune")),
         }},
        {QStringLiteral("Menu_Escritório"), QStringLiteral("Escritório"),
         {
             janela(0, QStringLiteral("Processador &Textos Base"), QStringLiteral("ProTexto2")),
             separador(),
             ferramenta(2, QStringLiteral("&Processador Textos (BRTextos64)"), Ferramenta::BRTextos),
             separador(),
             ferramenta(4, QStringLiteral("&Impressão de Envelopes"), Ferramenta::Envelopes),
             separador(),
             entrada(9, QStringLiteral("&Tradutor de Textos"), A::PaginaWeb, PaginasWeb::Tradutor),
             separador(),
             ferramenta(11, QStringLiteral("Calculadora"), Ferramenta::Calculadora),
         }},
        {QStringLiteral("Menu_Gráficos"), QStringLiteral("Gráficos"),
         {
             ferramenta(0, QStringLiteral("&Removedor partes"), Ferramenta::Removedor),
             separador(),
             ferramenta(2, QStringLiteral("&Editor de Imagens (BRImagem64)"), Ferramenta::EditorImagens),
             ferramenta(3, QStringLiteral("&Selagem 64"), Ferramenta::Selagem),
             separador(),
             entrada(5, QStringLiteral("Editor &Molduras"), A::ModuloNaoInstalado),
         }},
        {QStringLiteral("Menu_catálogo"), QStringLiteral("Catálogo"),
         {
             ferramenta(0, QStringLiteral("Produtos & serviços"), Ferramenta::Catalogo1),
             separador(),
             ferramenta(2, QStringLiteral("&Outros"), Ferramenta::Catalogo2),
         },
         true},
        {QStringLiteral("Menu_Ajuda"), QStringLiteral("Ajuda"),
         {
             entrada(0, QStringLiteral("&Curso TALV"), A::Nenhuma),
             entrada(1, QStringLiteral("&Assistência Remota"), A::AssistenciaRemota),
             entrada(2, QStringLiteral("&Suporte Web"), A::PaginaWeb, PaginasWeb::Suporte),
             entrada(3, QStringLiteral("&Updates"), A::PaginaWeb, PaginasWeb::Actualizacoes),
             separador(),
             entrada(5, QStringLiteral("Ac&erca..."), A::Acerca),
         }},
        {QStringLiteral("Menu_Sair"), QStringLiteral("Sair"), {}},
    };
}

const QString TituloAbertura = QStringLiteral("Abertura de programas");
const QString NaoInstalado = QStringLiteral("O módulo pretendido não está instalado");
const QString TituloFicheiro = QStringLiteral("Mensagem de erro");
// The tab and newline lay the message out on two lines in the message box.
const QString NaoDisponivel = QStringLiteral("Opção não disponível neste programa.\t\nContacte o seu agente.");

// There is one line for each of the 12 Ferramenta values, which lancamento() relies on. The three
// booleans are, in order, comNome, comFoto and maximizada. Only the two catalogue lines join the
// agency name. Only Removedor and EditorImagens pass the photograph. The last three lines use the
// "not available" message with no icon, while the others keep Icone::Critico.
std::vector<Lancamento> criarLancamentos()
{
    const QString catalogo = QStringLiteral("O módulo pretendido (Mostrário64) não está instalado");
    // A code shared by several lines; EcrasDigitais appends 'V' to it.
    const QString k94 = QStringLiteral("7k31w1994");
    using F = Ferramenta;
    return {
        {F::Catalogo1, QStringLiteral("ut/cat1/mostrario64.exe"), QStringLiteral("qzb1988"), true, false, true,
         TituloAbertura, catalogo},
        {F::Catalogo2, QStringLiteral("ut/cat2/mostrario64.exe"), QStringLiteral("qzb1988"), true, false, true,
         TituloAbertura, catalogo},
        {F::BRTextos, QStringLiteral("ut/brtextos64.exe"), k94, false, false, true, TituloAbertura, NaoInstalado},
        {F::Envelopes, QStringLiteral("sobrescrito.exe"), k94, false, false, false, TituloAbertura, NaoInstalado},
        {F::Calculadora, QStringLiteral("ut/brcalculo.exe"), QStringLiteral("QZB61"), false, false, false,
         TituloAbertura, NaoInstalado},
        {F::Removedor, QStringLiteral("ut/limpafundo.exe"), QStringLiteral("7k31w1997"), false, true, true,
         TituloAbertura, NaoInstalado},
        {F::EditorImagens, QStringLiteral("ut/brimagem64.exe"), QString(), false, true, true, TituloAbertura,
         NaoInstalado},
        {F::Selagem, QStringLiteral("ut/selagem.exe"), QStringLiteral("7k31w1995"), false, false, false,
         TituloAbertura, NaoInstalado},
        {F::EcrasDigitais, QStringLiteral("transpor.exe"), k94 + QLatin1Char('V'), false, false, false,
         TituloAbertura, NaoInstalado},
        {F::Salvaguarda, QStringLiteral("salvaguarda64.exe"), k94, false, false, false, TituloFicheiro,
         NaoDisponivel, Icone::Nenhum},
        {F::Seguranca, QStringLiteral("copiarepo.exe"), QString(), false, false, false, TituloFicheiro,
         NaoDisponivel, Icone::Nenhum},
        {F::Reposicao, QStringLiteral("copiarepo.exe"), QStringLiteral("-r"), false, false, false, TituloFicheiro,
         NaoDisponivel, Icone::Nenhum},
    };
}

} // namespace

const std::vector<BotaoMenu> &botoesMenu()
{
    // A function-local static is initialised once, on the first call, so the pointers returned by
    // botaoMenu and entradaMenu stay valid for the whole run.
    static const std::vector<BotaoMenu> botoes = criarBotoes();
    return botoes;
}

// Linear search by objectName; an unknown name gives nullptr.
const BotaoMenu *botaoMenu(const QString &nome)
{
    for (const BotaoMenu &b : botoesMenu())
        if (b.nome == nome)
            return &b;
    return nullptr;
}

const EntradaMenu *entradaMenu(const QString &botao, int numero)
{
    const BotaoMenu *b = botaoMenu(botao);
    // An unknown button or a negative number gives nullptr before the search starts.
    if (!b || numero < 0)
        return nullptr;
    for (const EntradaMenu &e : b->entradas)
        if (e.tipo != EntradaMenu::Tipo::Separador && e.numero == numero)
            return &e;
    return nullptr;
}

// "Produtos & serviços" becomes "Produtos && serviços", which QAction shows as a single ampersand.
// "C&lientes" is left as it is because its "&" comes before a letter.
QString textoAccao(const QString &texto)
{
    QString r = texto;
    r.replace(QStringLiteral("& "), QStringLiteral("&& "));
    return r;
}

const std::vector<Lancamento> &tabelaLancamentos()
{
    static const std::vector<Lancamento> tabela = criarLancamentos();
    return tabela;
}

// Linear search; each Ferramenta has a line, so the loop returns before the end.
const Lancamento &lancamento(Ferramenta f)
{
    for (const Lancamento &l : tabelaLancamentos())
        if (l.ferramenta == f)
            return l;
    Q_UNREACHABLE();
    return tabelaLancamentos().front();
}

QStringList argumentosLancamento(const Lancamento &l, const QString &nomeFuneraria,
                                 const std::optional<QString> &foto)
{
    QStringList args;
    // The old command line had the name right after the code, with no blank between them, so the
    // tool receives them as one argument.
    const QString primeiro = l.comNome ? l.codigo + nomeFuneraria : l.codigo;
    // A line with an empty code and no name, such as EditorImagens, gets no first argument, so its
    // photograph becomes the only argument; Seguranca gets none at all.
    if (!primeiro.isEmpty())
        args << primeiro;
    // The photograph is added only when the line takes one and the caller supplied it.
    if (l.comFoto && foto)
        args << *foto;
    return args;
}

QString CodigoProcessoActual()
{
    // With no process window open, the result is an empty code.
    const JanelaProcesso *j = InterfacesJanelas::processo();
    return j ? j->codigo() : QString();
}
