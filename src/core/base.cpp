/*
 * Implements the main window. The constructor builds a fixed-height button panel above an MDI area
 * and records the window as the one actual() returns. carregar takes a lock file for the program
 * folder, fills the settings window's printer labels, sets the caption and opens the first
 * windows. Menu clicks flow through clicar and escolher into executar, which dispatches on the
 * entry's action. Backup and restore close the databases, copy the listed files into "seg", start
 * the external tool and end the program. Closing asks every child window and, only if all agree,
 * closes the databases and exits.
 */
#include "core/base.h"
#include "platform/database.h"

#include "core/acerca.h"
#include "core/basesdados.h"
#include "core/janelas.h"
#include "core/pagprinter.h"
#include "core/controlos.h"
#include "core/falhas.h"
#include "core/programa.h"
#include "core/tabelas.h"
#include "platform/appexit.h"
#include "platform/caminhos.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/fotos.h"
#include "platform/launcher.h"
#include "platform/printerpage.h"

#include "core/configuracoes.h"

#include <QCloseEvent>
#include <QStyle>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Set by the constructor and read by actual(); the destructor clears it only while it still points
// at that same instance.
Base *g_base = nullptr;

const QString TituloAlerta = QStringLiteral("Mensagem de Alerta");
const QString NomeConfiguracoes = QStringLiteral("Configurações");
// The key under which instanciaUnica registers its exit hook, and under which the destructor
// forgets it.
const QString NomeInstancia = QStringLiteral("instância do programa");

const QString PerguntaSeguranca = QStringLiteral("O TALV irá ser encerrado para poder executar a segurança de dados\n"
                                                 "Tem a certeza que deseja continuar?");
const QString PerguntaReposicao = QStringLiteral("Atenção! Esta opção repõe os dados introduzidos\n"
                                                 "até à data da segurança efectuada para a disque-\n"
                                                 "te. Assim todos os dados introduzidos depois da\n"
                                                 "segurança, serão eliminados.\n"
                                                 "É conveniente fazer várias seguranças antes  de\n"
                                                 "repõr as seguranças.\n"
                                                 "\n"
                                                 "O TALV irá ser encerrado para poder executar\n"
                                                 "a segurança de dados.\n"
                                                 "\n"
                                                 "Tem a certeza que deseja continuar?");

// Sizes in twips, the units the layout was drawn in.
constexpr int px(int twips)
{
    return twipsParaPixeis(twips);
}

// One of the settings window's printer labels.
void definirImpressora(QWidget *configuracoes, const QString &nome, const QString &impressora)
{
    // A null window (settings not registered) is skipped. The Configuracoes setters are preferred,
    // and there every name other than "ImpressoraOriginal" sets the Pagelas printer. Any other
    // widget falls back to a QLabel child whose object name is `nome`; with no such child nothing
    // changes.
    if (!configuracoes)
        return;
    if (auto *c = qobject_cast<Configuracoes *>(configuracoes)) {
        if (nome == QLatin1String("ImpressoraOriginal"))
            c->setImpressoraOriginal(impressora);
        else
            c->setImpressoraPagelas(impressora);
        return;
    }
    if (auto *l = configuracoes->findChild<QLabel *>(nome))
        l->setText(impressora);
}

} // namespace

Base::Base(const QString &versao, QWidget *parent)
    : QMainWindow(parent), m_versao(versao)
{
    setObjectName(QStringLiteral("Base"));
    setWindowTitle(legendaInicial());
    auto *centro = new QWidget(this);
    auto *vbox = new QVBoxLayout(centro);
    vbox->setContentsMargins(0, 0, 0, 0);
    vbox->setSpacing(0);
    // Must run before the addWidget below, because montarPainel is what creates m_painel.
    montarPainel();
    vbox->addWidget(m_painel);
    m_area = new QMdiArea(centro);
    m_area->setObjectName(QStringLiteral("AreaJanelas"));
    // A window that reaches past the area's edge on a small screen stays reachable.
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Stretch 1 gives the area all the height left over by the fixed-height panel.
    vbox->addWidget(m_area, 1);
    setCentralWidget(centro);
    // From here until destruction, actual() returns this window.
    g_base = this;
}

Base::~Base()
{
    if (g_base == this)
        g_base = nullptr;
    // The exit hook from instanciaUnica captures a raw pointer to the lock. It is forgotten here,
    // in the destructor body, before the m_instancia member is destroyed. m_instancia is non-null
    // only when this copy actually holds the lock.
    if (m_instancia)
        AppExit::esquecer(NomeInstancia);
}

Base *Base::actual()
{
    return g_base;
}

void Base::montarPainel()
{
    m_painel = new QFrame(this);
    m_painel->setObjectName(QStringLiteral("SSPanel1"));
    m_painel->setFrameShape(QFrame::StyledPanel);
    m_painel->setFixedHeight(px(645));
    auto *linha = new QHBoxLayout(m_painel);
    linha->setContentsMargins(4, 2, 4, 2);
    linha->setSpacing(2);

    // One tool button per botoesMenu() entry. A button with no entries, or marked actuaNoClique,
    // sends its clicks to clicar. A button with entries gets a drop-down whose actions send
    // (button name, entry number) to escolher.
    for (const BotaoMenu &b : botoesMenu()) {
        auto *botao = new QToolButton(m_painel);
        botao->setObjectName(b.nome);
        botao->setText(b.texto);
        botao->setToolButtonStyle(Qt::ToolButtonTextOnly);
        botao->setMinimumWidth(90);
        botao->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        const QString nome = b.nome;
        if (b.entradas.empty() || b.actuaNoClique)
            connect(botao, &QToolButton::clicked, this, [this, nome] { clicar(nome); });
        if (!b.entradas.empty()) {
            auto *menu = new QMenu(botao);
            menu->setObjectName(b.nome + QStringLiteral("_menu"));
            QMenu *sub = nullptr;
            for (const EntradaMenu &e : b.entradas) {
                // Entries marked noSubmenu go into the most recent submenu. Before any submenu
                // exists, they fall back to the button's top menu.
                QMenu *alvo = e.noSubmenu && sub ? sub : menu;
                QAction *a = nullptr;
                switch (e.tipo) {
                case EntradaMenu::Tipo::Separador:
                    alvo->addSeparator();
                    // continue skips the setData and connect below, so separators carry no number
                    // and trigger nothing.
                    continue;
                case EntradaMenu::Tipo::Submenu:
                    // A submenu is always added to the top menu, never nested in another submenu.
                    // It then becomes the target for the noSubmenu entries that follow.
                    sub = new QMenu(textoAccao(e.texto), menu);
                    a = menu->addMenu(sub);
                    break;
                case EntradaMenu::Tipo::Entrada:
                    a = alvo->addAction(textoAccao(e.texto));
                    break;
                }
                // Submenu actions also get a number and a connection; escolher ignores them
                // because their type is not Entrada.
                a->setData(e.numero);
                const int numero = e.numero;
                connect(a, &QAction::triggered, this, [this, nome, numero] { escolher(nome, numero); });
            }
            botao->setMenu(menu);
            // With actuaNoClique the button is split: its face runs the entry and its arrow opens
            // the menu. Otherwise the whole button only opens the menu.
            botao->setPopupMode(b.actuaNoClique ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
        }
        linha->addWidget(botao);
    }
    linha->addStretch(1);
}

QToolButton *Base::botao(const QString &nome) const
{
    return m_painel->findChild<QToolButton *>(nome);
}

QString Base::legendaInicial()
{
    return QStringLiteral("TALV - Orvessa");
}

QString Base::legenda(const QString &versao, const QString &nomeFuneraria)
{
    return QStringLiteral("TALV 64 - ") + versao + QStringLiteral(" - Orvessa - ") + nomeFuneraria;
}

QString Base::ficheiroInstancia(const QString &pastaDados)
{
    QFileInfo info(pastaDados);
    // An existing folder is canonicalised and a missing one only cleaned, so different spellings
    // of one folder give the same lock.
    const QString pasta = info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
    // The first 16 hex digits of the SHA-1 of the path name the file, giving "talv64-" + 16 hex
    // digits + ".lock".
    const QByteArray marca = QCryptographicHash::hash(pasta.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QDir(QDir::tempPath()).filePath(QStringLiteral("talv64-") + QString::fromLatin1(marca) +
                                           QStringLiteral(".lock"));
}

const std::vector<Base::FicheiroSeguranca> &Base::ficheirosSeguranca()
{
    // Six files, four of them marked required: a missing required file is reported as a failure,
    // while a missing factura.db or forneced.db is passed over silently.
    static const std::vector<FicheiroSeguranca> lista = {
        {FicheiroBD::Comum, true},        {QStringLiteral("factura.db"), false},
        {QStringLiteral("forneced.db"), false}, {FicheiroBD::Funeraria, true},
        {FicheiroBD::Config, true},       {FicheiroBD::Enderecos, true},
    };
    return lista;
}

// ---- Loading ------------------------------------------------------------------------------

bool Base::instanciaUnica()
{
    // True means loading may go on: either this copy now holds the lock, or the lock could not be
    // created at all.
    m_instancia = std::make_unique<QLockFile>(ficheiroInstancia(programa().PastaDados));
    // A copy that runs for long must not look stale: only a lock whose process is gone is taken over.
    m_instancia->setStaleLockTime(0);
    // tryLock(0) does not wait. LockFailedError means another live process holds the lock, and
    // only that case returns false.
    if (!m_instancia->tryLock(0)) {
        // A lock that cannot even be made (temporary folder not writable) does not stop the program.
        if (m_instancia->error() == QLockFile::LockFailedError) {
            m_instancia.reset();
            return false;
        }
        // Left empty, so the destructor has no hook to forget.
        m_instancia.reset();
        return true;
    }
    QLockFile *l = m_instancia.get();
    // The lock is released through the exit hooks when the program ends.
    AppExit::aoTerminar(NomeInstancia, [l] { l->unlock(); });
    return true;
}

bool Base::carregar()
{
    Programa &p = programa();
    // For a second copy, the databases are closed (mode 0) and the program is ended before false
    // is returned.
    if (!instanciaUnica()) {
        dialogs().mensagem(QStringLiteral("O TALV já está a ser executado na memória."),
                           QStringLiteral("Erro do Utilizador"), Icone::Exclamacao);
        AbreBasesDados(0);
        appExit().terminar(0);
        return false;
    }
    // ProgramaTerminado is rethrown so that an end requested during loading reaches the caller.
    // Database errors go to AvisaFalha with their number, and other exceptions show their text; in
    // both of those cases carregar still returns true.
    try {
        if (!lerImpressoras())
            return true; // no printer at all: the loading stops, the program goes on
        // The caption changes only once a printer was found.
        setWindowTitle(legenda(m_versao, p.NomeFunerária));
        criarJanelasIniciais();
    } catch (const ProgramaTerminado &) {
        throw;
    } catch (const DbError &e) {
        AvisaFalha({.mensagem = QStringLiteral("Erro: MDI-Base-Ini "), .bloqueio = false}, e.numero());
    } catch (const std::exception &e) {
        dialogs().mensagem(QStringLiteral("Erro: MDI-Base-Ini ") + QString::fromUtf8(e.what()));
    }
    return true;
}

bool Base::lerImpressoras()
{
    // The first reference creates the settings window, whose own loading runs before the
    // printers are asked for.
    QWidget *config = Janelas::registada(NomeConfiguracoes)
                          ? mostrarJanela(NomeConfiguracoes, Estado::Minimizada)
                          : nullptr;
    // The built-in "PDF" printer is always there, so this holds only where even that is missing.
    const QString predefinida = impressoraPredefinida();
    if (predefinida.isEmpty()) {
        dialogs().mensagem(QStringLiteral("Não foi detectada nenhuma impressora instalada."),
                           QStringLiteral("Falta de hardware"), Icone::Critico);
        return false;
    }
    definirImpressora(config, QStringLiteral("ImpressoraOriginal"), predefinida);
    // The Pagelas label gets the printer that PagPrinter saved for this folder, or an empty text
    // when none is saved.
    definirImpressora(config, QStringLiteral("ImpressoraPagelas"),
                      PagPrinter::ler(programa().PastaDados).value_or(QString()));
    return true;
}

void Base::criarJanelasIniciais()
{
    // Windows of subsystems not built yet are passed over quietly here; the menus say so.
    if (Janelas::registada(NomeConfiguracoes))
        mostrarJanela(NomeConfiguracoes, Estado::Minimizada);
    // Minimised windows return from mostrarJanela before activation, so the process window, shown
    // normal, is the one left active.
    if (Janelas::registada(QStringLiteral("ManutFUNE")))
        mostrarJanela(QStringLiteral("ManutFUNE"), Estado::Normal);
    if (Janelas::registada(QStringLiteral("ManutEndereços")))
        mostrarJanela(QStringLiteral("ManutEndereços"), Estado::Minimizada);
}

// ---- Child windows ------------------------------------------------------------------------

QMdiSubWindow *Base::subJanelaDe(const QWidget *janela) const
{
    if (!janela)
        return nullptr;
    // Linear search of the area's frames. A null widget, a dialog or a widget not yet added gives
    // nullptr.
    for (QMdiSubWindow *s : m_area->subWindowList())
        if (s->widget() == janela)
            return s;
    return nullptr;
}

void Base::colocarNaArea(QMdiSubWindow *moldura, QPoint lugar)
{
    const QMdiArea *area = moldura ? moldura->mdiArea() : nullptr;
    if (area) {
        const QSize visivel = area->viewport()->size();
        // Example: viewport 800 wide, frame 300 wide, x 650: min(650, 500) gives 500. A frame
        // wider than the viewport makes the bound negative, and max brings it back to 0 so the
        // left and top edges stay visible. Without an area, the point is used as given.
        lugar.setX(std::max(0, std::min(lugar.x(), visivel.width() - moldura->width())));
        lugar.setY(std::max(0, std::min(lugar.y(), visivel.height() - moldura->height())));
    }
    if (moldura)
        moldura->move(lugar);
}

QWidget *Base::mostrarJanela(const QString &nome, Estado estado, const QString &legenda)
{
    QWidget *w = Janelas::obter(nome, legenda);
    if (!w)
        return nullptr;
    QWidget *moldura = w;
    bool nova = false;
    // A dialog stays a top-level window. Any other widget is wrapped in an MDI frame on its first
    // showing, and later calls reuse that frame.
    if (!qobject_cast<QDialog *>(w)) {
        QMdiSubWindow *s = subJanelaDe(w);
        if (!s) {
            nova = true;
            // The window keeps the size it gave itself, not the area's default.
            const QSize proprio = w->size().expandedTo(w->minimumSizeHint());
            s = m_area->addSubWindow(w); // deleted when closed, so the next use creates it anew
            // Once polished, the frame's margins hold its borders and its title bar.
            s->ensurePolished();
            // grownBy adds the frame's margins, so the content keeps the size the window gave
            // itself.
            s->resize(proprio.grownBy(s->contentsMargins()));
        }
        moldura = s;
    }
    switch (estado) {
    case Estado::Minimizada:
        moldura->showMinimized();
        // A minimised window returns here, without being raised or made active.
        return w;
    case Estado::Normal:
        moldura->showNormal();
        break;
    case Estado::Mostrar:
        // Mostrar leaves a normal or maximised frame as it is and only restores one that is
        // minimised.
        if (moldura->isMinimized())
            moldura->showNormal();
        else
            moldura->show();
        break;
    }
    if (auto *s = qobject_cast<QMdiSubWindow *>(moldura)) {
        // A window made now opens where the area or the window itself put it, and whole inside
        // what shows: its bottom buttons never below the screen's edge.
        if (nova)
            colocarNaArea(s, s->pos());
        m_area->setActiveSubWindow(s);
    }
    moldura->raise();
    // Only a top-level dialog is activated directly; frames are activated through the area above.
    if (moldura == w)
        w->activateWindow();
    return w;
}

// ---- Menus --------------------------------------------------------------------------------

void Base::escolher(const QString &botao, int numero)
{
    const EntradaMenu *e = entradaMenu(botao, numero);
    if (!e || e->tipo != EntradaMenu::Tipo::Entrada)
        return;
    executar(*e);
}

void Base::clicar(const QString &botao)
{
    // Menu_Sair asks before closing. A button marked actuaNoClique runs its entry number 0, so the
    // click acts as that entry. Any other button does nothing here.
    if (botao == QLatin1String("Menu_Sair"))
        sair();
    else if (const BotaoMenu *b = botaoMenu(botao); b && b->actuaNoClique)
        escolher(botao, 0);
}

void Base::executar(const EntradaMenu &e)
{
    // Accelerator marks are dropped, so "&Clientes" becomes "Clientes" for the registry's message.
    const QString legenda = QString(e.texto).remove(u'&');
    switch (e.accao) {
    case AccaoMenu::Nenhuma:
        return;
    case AccaoMenu::RestaurarJanela:
        mostrarJanela(e.alvo, Estado::Normal, legenda);
        return;
    case AccaoMenu::MostrarJanela:
        mostrarJanela(e.alvo, Estado::Mostrar, legenda);
        return;
    case AccaoMenu::EditorTabelas:
        Tabelas::editar(e.valor, this);
        return;
    case AccaoMenu::Seguranca:
        segurancaOuReposicao(false);
        return;
    case AccaoMenu::Reposicao:
        segurancaOuReposicao(true);
        return;
    case AccaoMenu::IniciarFerramenta:
        iniciarFerramenta(e.ferramenta);
        return;
    case AccaoMenu::PaginaWeb:
        abrirPagina(e.alvo);
        return;
    case AccaoMenu::AssistenciaRemota:
        assistenciaRemota();
        return;
    case AccaoMenu::ModuloNaoInstalado:
        dialogs().mensagem(QStringLiteral("O módulo pretendido não está instalado"),
                           QStringLiteral("Abertura de programas"), Icone::Critico);
        return;
    case AccaoMenu::FichasObito:
        // Set before the list opens: an open list keeps its caption but prints the new kind.
        FichaOficial = static_cast<quint8>(e.valor);
        mostrarJanela(QStringLiteral("Lista_Fichas"), Estado::Mostrar, legenda);
        return;
    case AccaoMenu::Acerca:
        mostrarAcerca();
        return;
    case AccaoMenu::Fechar:
        // Goes through closeEvent, so a child window can still refuse.
        close();
        return;
    }
}

void Base::iniciarFerramenta(Ferramenta f)
{
    const Programa &p = programa();
    const Lancamento &l = lancamento(f);
    std::optional<QString> foto;
    if (l.comFoto) {
        // The photograph of the process shown, whether or not the file exists; without a process
        // (no code that can name a file) the tool starts on nothing.
        if (auto c = Fotos::caminhoFoto(TipoFoto::Defunto, CodigoProcessoActual(), p.PastaDados))
            foto = QDir::toNativeSeparators(*c);
    }
    // The agency name and, when one was found, the native-separator photo path become the tool's
    // arguments.
    const ResultadoArranque r =
        launcher().iniciar(p.PastaDados, l.programa, argumentosLancamento(l, p.NomeFunerária, foto));
    if (r)
        return;
    // A tool that is there but would not start says why, after the usual text.
    const QString texto = r.programa.isEmpty() ? l.textoFalta : l.textoFalta + QLatin1Char('\n') + r.erro;
    dialogs().mensagem(texto, l.tituloFalta, l.iconeFalta);
}

void Base::abrirPagina(const QString &endereco)
{
    // The address is handed to QUrl as it stands, and the message repeats it when the launcher
    // refuses.
    if (!launcher().abrirUrl(QUrl(endereco)))
        dialogs().mensagem(QStringLiteral("Não foi possível abrir a página %1 no navegador.").arg(endereco),
                           QStringLiteral("Abertura de programas"), Icone::Exclamacao);
}

void Base::assistenciaRemota()
{
    // Unlike the other tools, the launcher's error text is appended whether or not the program was
    // found.
    const ResultadoArranque r = launcher().iniciar(programa().PastaDados, QStringLiteral("braxelcliente.exe"));
    if (!r)
        dialogs().mensagem(QStringLiteral("O programa de assistência remota não está instalado.\n") + r.erro,
                           QStringLiteral("Abertura de programas"), Icone::Exclamacao);
}

void Base::mostrarAcerca()
{
    // m_acerca is a QPointer: the About window is made once and reused, and if it is deleted the
    // pointer reads null and a new one is made.
    if (!m_acerca)
        m_acerca = new Acerca(this);
    m_acerca->show();
    m_acerca->raise();
    m_acerca->activateWindow();
}

// ---- Backup and restore -------------------------------------------------------------------

namespace {

bool eBaseDados(const QString &caminho)
{
    QFile f(caminho);
    // SQLite is recognised by its 16-byte header at the start of the file. A file that cannot be
    // opened, or is shorter than that, counts as not a database.
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
}

bool copiarFicheiroSeg(const QString &origem, const QString &destino, QString *erro)
{
    if (eBaseDados(origem))
        return CopiaBaseDados(origem, destino, erro);
    QFile fonte(origem);
    if (fonte.copy(destino))
        return true;
    *erro = fonte.errorString();
    return false;
}

} // namespace

QStringList Base::copiarParaSeg()
{
    const QString pasta = programa().PastaDados;
    const QString seg = Caminhos::naPasta(pasta, QStringLiteral("seg"));
    QStringList falhas;
    // Returns one line per file that could not be copied; an empty list means every file present
    // was copied. For factura.db, for example: seg/factura.db.novo is written, seg/factura.db is
    // removed, then .novo is renamed to factura.db.
    for (const FicheiroSeguranca &f : ficheirosSeguranca()) {
        const auto origem = Caminhos::encontrarFicheiro(pasta, f.nome);
        if (!origem) {
            if (f.obrigatorio)
                falhas << QStringLiteral("%1: o ficheiro não existe").arg(f.nome);
            continue;
        }
        // Copied beside the older copy first, so that a copy that fails keeps the older one whole.
        const QString destino = Caminhos::naPasta(seg, f.nome);
        const QString novo = destino + QStringLiteral(".novo");
        // QFile::copy and QFile::rename both refuse an existing destination, so a leftover .novo
        // is removed first.
        QFile::remove(novo);
        // A database is copied through SQLite's online backup, one committed state however the
        // other workstations write meanwhile; a file of another kind is copied as it is.
        QString erro;
        if (!copiarFicheiroSeg(*origem, novo, &erro)) {
            falhas << QStringLiteral("%1: não foi possível copiar (%2)").arg(f.nome, erro);
            QFile::remove(novo);
            continue;
        }
        // QFileInfo::exists is false for a dangling link, and such a link would still block the
        // rename, hence the isSymLink test.
        if ((QFileInfo::exists(destino) || QFileInfo(destino).isSymLink()) && !QFile::remove(destino)) {
            falhas << QStringLiteral("%1: a cópia anterior não pode ser substituída").arg(f.nome);
            QFile::remove(novo);
            continue;
        }
        if (!QFile::rename(novo, destino)) {
            falhas << QStringLiteral("%1: não foi possível gravar a cópia").arg(f.nome);
            QFile::remove(novo);
        }
    }
    return falhas;
}

void Base::segurancaOuReposicao(bool reposicao)
{
    if (dialogs().mensagem(reposicao ? PerguntaReposicao : PerguntaSeguranca, TituloAlerta, Icone::Pergunta,
                           Botoes::SimNao) != Resposta::Sim)
        return;
    Programa &p = programa();
    // The program's own databases are closed before the copy and stay closed while the tool is
    // started.
    QDir().mkpath(Caminhos::naPasta(p.PastaDados, QStringLiteral("seg"))); // a folder that cannot be made fails every copy below
    AbreBasesDados(0);
    const QStringList falhas = copiarParaSeg();
    if (!falhas.isEmpty())
        dialogs().mensagem(QStringLiteral("Não foi possível copiar para a pasta \"seg\":\n") +
                               falhas.join(QLatin1Char('\n')) +
                               QStringLiteral("\nA segurança destes ficheiros fica por fazer."),
                           QStringLiteral("Mensagem de erro"), Icone::Exclamacao);

    const Lancamento &l = lancamento(reposicao ? Ferramenta::Reposicao : Ferramenta::Seguranca);
    // Backup and restore pass no agency name and no photo to their tool.
    const ResultadoArranque r = launcher().iniciar(p.PastaDados, l.programa, argumentosLancamento(l, {}, {}));
    if (!r) {
        if (r.programa.isEmpty())
            dialogs().mensagem(l.textoFalta, l.tituloFalta, l.iconeFalta);
        else
            dialogs().mensagem(QStringLiteral("Erro seguranças (menu Ficheiro): ") + r.erro);
        // Nothing was started: the program goes on, with its databases.
        AbreBasesDados(2);
        return;
    }
    if (reposicao)
        AbreBasesDados(0);
    // Once the tool has started, the program ends with code 0, as the confirmation told the
    // operator.
    appExit().terminar(0);
}

// ---- Closing ------------------------------------------------------------------------------

void Base::sair()
{
    // Only a "Sim" answer closes; close() then goes through closeEvent.
    if (dialogs().mensagem(QStringLiteral("Tem a certeza que deseja fechar o TALV?"), TituloAlerta, Icone::Pergunta,
                           Botoes::SimNao) == Resposta::Sim)
        close();
}

bool Base::fecharJanelasFilhas()
{
    if (m_acerca)
        m_acerca->close();
    // A child that refuses (a publishing window while it uploads) keeps the program open.
    bool todas = true;
    // Every frame is asked, even after one refuses, so the windows that agree still close. The
    // About window is closed first and does not count towards the result.
    for (QMdiSubWindow *s : m_area->subWindowList())
        if (!s->close())
            todas = false;
    return todas;
}

void Base::closeEvent(QCloseEvent *event)
{
    // When any child refuses, the main window stays open with the children that remain. Otherwise
    // the databases are closed and the program ends with code 0.
    if (!fecharJanelasFilhas()) {
        event->ignore();
        return;
    }
    event->accept();
    AbreBasesDados(0);
    appExit().terminar(0);
}
