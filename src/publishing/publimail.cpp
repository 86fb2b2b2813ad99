/*
 * A non-modal dialog that sends an email through ClienteSmtp, with a body that is typed or loaded
 * from the data folder's "mensagens" folder, and an attached file. The constructor builds the
 * widgets (montar), starts the client and fills the boxes from the settings (carregar). While the
 * dialog is open it keeps the main window disabled, and it enables it again when closed or
 * destroyed. A send starts in EnviarEmail and ends in the client's enviado signal, which restores
 * the cursor and the button. Closing during a send cancels it.
 */
#include "publishing/publimail.h"

#include "core/base.h"
#include "core/controlos.h"
#include "core/dadosconfig.h"
#include "core/definicoes.h"
#include "core/formulario.h"
#include "core/programa.h"
#include "documents/documento.h"
#include "documents/rtf.h"
#include "platform/caminhos.h"
#include "platform/clientesmtp.h"
#include "platform/dialogs.h"
#include "publishing/geracaopagina.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// The four boxes Formulario makes; montar and the methods below reach them by these names.
const CampoFormulario Campos[] = {
    {.controlo = "EmailOriginal", .especie = EspecieControlo::Texto},
    {.controlo = "EmailDestino", .especie = EspecieControlo::Lista},
    {.controlo = "Assunto", .especie = EspecieControlo::Lista},
    {.controlo = "Anexo", .especie = EspecieControlo::Texto},
};

// Pairs of caption and patterns separated by "|"; the first pair offers RTF, DOC and DOCX
// together.
const QString FiltroAnexo = QStringLiteral(
    "Todos os Formatos (*.rtf;*.doc;*.docx)|*.rtf;*.doc;*.docx|Formato BRAXEL (*.txw)|*.txw|Microsoft Word "
    "(*.docx)|*.docx|Microsoft Word 97-2003/7 (*.doc)|*.doc|Documento RTF (*.rtf)|*.rtf|Página Web "
    "(*.htm)|*.htm|Documento de texto (*.txt)|*.txt");

QString pastaMensagens()
{
    return Caminhos::naPasta(programa().PastaDados, QStringLiteral("mensagens"));
}
} // namespace

PubliMail::PubliMail(QWidget *parent) : QDialog(parent)
{
    setObjectName(NomeJanela);
    // Closing the dialog destroys it, and the destructor then runs libertarPrincipal.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Legenda);
    setModal(false);
    montar();
    m_cliente = new ClienteSmtp(this);
    connect(m_cliente, &ClienteSmtp::enviado, this, &PubliMail::enviado);
    // The main window waits while this one is open.
    if (Base *b = Base::actual()) {
        m_principal = b;
        b->setEnabled(false);
        setEnabled(true); // a window of the main window's: take ourselves back
        // 600 and 1600 twips below and to the right of the main window's top-left corner.
        move(b->geometry().topLeft() + QPoint(twipsParaPixeis(600), twipsParaPixeis(1600)));
    }
    carregar();
}

// Covers a destruction that did not pass through closeEvent.
PubliMail::~PubliMail()
{
    libertarPrincipal();
}

void PubliMail::libertarPrincipal()
{
    // Cleared after use, so a second call from closeEvent and then the destructor does nothing.
    if (m_principal) {
        m_principal->setEnabled(true);
        m_principal = nullptr;
    }
}

void PubliMail::montar()
{
    m_form = new Formulario(this, Campos);
    auto *l = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    auto rotulo = [](const char *t) { return new QLabel(QString::fromUtf8(t)); };
    g->addWidget(rotulo("Email de"), 0, 0);
    g->addWidget(m_form->widget(QStringLiteral("EmailOriginal")), 0, 1, 1, 2);
    g->addWidget(rotulo("Para o Email"), 1, 0);
    g->addWidget(m_form->widget(QStringLiteral("EmailDestino")), 1, 1, 1, 2);
    g->addWidget(rotulo("Assunto"), 2, 0);
    g->addWidget(m_form->widget(QStringLiteral("Assunto")), 2, 1, 1, 2);
    g->addWidget(rotulo("Texto Anexo"), 3, 0);
    g->addWidget(m_form->widget(QStringLiteral("Anexo")), 3, 1);
    auto *pesquisar = new QPushButton(QStringLiteral("..."), this);
    pesquisar->setObjectName(QStringLiteral("Pesquisar"));
    pesquisar->setAutoDefault(false);
    connect(pesquisar, &QPushButton::clicked, this, &PubliMail::Pesquisar);
    g->addWidget(pesquisar, 3, 2);
    g->setColumnStretch(1, 1);
    l->addLayout(g);

    auto *meio = new QHBoxLayout;
    auto *corpo = new QGroupBox(QStringLiteral(" Mensagem Anexa"), this);
    auto *lc = new QVBoxLayout(corpo);
    m_texto = new QTextEdit(corpo);
    m_texto->setObjectName(QStringLiteral("TextoAnexoRTF"));
    m_texto->setAcceptRichText(true);
    lc->addWidget(m_texto);
    meio->addWidget(corpo, 3);
    auto *predef = new QVBoxLayout;
    predef->addWidget(rotulo("Mensagem anexa pré-defenida"));
    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("File1"));
    // One click loads that file's body into the text box, replacing what was typed.
    connect(m_lista, &QListWidget::itemClicked, this, [this](QListWidgetItem *i) { File1(i->text()); });
    predef->addWidget(m_lista);
    meio->addLayout(predef, 1);
    l->addLayout(meio, 1);

    auto *info = new QGroupBox(QStringLiteral("Informação de execução de tarefas"), this);
    auto *li = new QVBoxLayout(info);
    m_mensagem = new QPlainTextEdit(info);
    m_mensagem->setObjectName(QStringLiteral("Mensagem"));
    m_mensagem->setReadOnly(true);
    m_mensagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont f = m_mensagem->font();
    f.setPointSize(12);
    f.setBold(true);
    m_mensagem->setFont(f);
    QPalette p = m_mensagem->palette();
    p.setColor(QPalette::Text, Qt::blue);
    m_mensagem->setPalette(p);
    // About four lines of the bold 12-point font, leaving the status box a small height.
    m_mensagem->setMaximumHeight(QFontMetrics(f).height() * 4);
    li->addWidget(m_mensagem);
    l->addWidget(info);

    auto *botoes = new QHBoxLayout;
    m_enviar = new QPushButton(QStringLiteral("&Enviar Email"), this);
    m_enviar->setObjectName(QStringLiteral("EnviarEmail"));
    m_enviar->setAutoDefault(false);
    connect(m_enviar, &QPushButton::clicked, this, &PubliMail::EnviarEmail);
    auto *sair = new QPushButton(QStringLiteral("&Sair"), this);
    sair->setObjectName(QStringLiteral("Sair"));
    sair->setAutoDefault(false);
    connect(sair, &QPushButton::clicked, this, &QWidget::close);
    botoes->addStretch();
    botoes->addWidget(m_enviar);
    botoes->addWidget(sair);
    l->addLayout(botoes);
    resize(640, 520);
}

// The opening: the predefined bodies (their folder made when missing), the recipients, the
// sender and the proposed subjects.
void PubliMail::carregar()
{
    const QString pasta = pastaMensagens();
    // When the folder can be neither found nor made, the recipients, sender and subjects stay
    // empty as well.
    if (!QDir(pasta).exists() && !QDir().mkpath(pasta)) {
        dialogs().mensagem(QStringLiteral("Erro Publimail (Load) nº 76\nNão consegui criar a pasta \"%1\".")
                               .arg(QDir::toNativeSeparators(pasta)));
        return;
    }
    for (const QString &n : QDir(pasta).entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        m_lista->addItem(n);

    const Definicoes &d = definicoes();
    const QString e1 = d.texto(u"Email1").trimmed(), e2 = d.texto(u"Email2").trimmed(), e3 = d.texto(u"Email3").trimmed();
    auto *destino = m_form->widget<QComboBox>(QStringLiteral("EmailDestino"));
    // The fourth choice sends to all three at once; EnviarEmail splits it on ";". A blank address
    // leaves an empty part, which is skipped.
    destino->addItems({e1, e2, e3, e1 + QLatin1Char(';') + e2 + QLatin1Char(';') + e3});
    destino->setCurrentText(e1);
    m_form->widget<QLineEdit>(QStringLiteral("EmailOriginal"))->setText(d.texto(u"Temail").trimmed());
    const QString agencia = programa().NomeFunerária;
    auto *assunto = m_form->widget<QComboBox>(QStringLiteral("Assunto"));
    assunto->addItems({QStringLiteral("Necrologia a publicar de ") + agencia, QStringLiteral("Missa a publicar de ") + agencia,
                       agencia});
    assunto->setCurrentText(QStringLiteral("Necrologia-") + agencia);
}

void PubliMail::setAnexo(const QString &caminho)
{
    m_form->widget<QLineEdit>(QStringLiteral("Anexo"))->setText(caminho);
}

bool PubliMail::aEnviar() const
{
    return m_cliente->aEnviar();
}

void PubliMail::mostrarEstado(const QString &texto)
{
    m_mensagem->setPlainText(texto);
}

void PubliMail::File1(const QString &nome)
{
    // A body in RTF keeps its formatting in the box (only its text is sent); any other is plain text.
    const auto caminho = Caminhos::encontrarFicheiro(pastaMensagens(), nome);
    // The message for a name that no longer matches a file; a failed open or parse replaces it
    // with its own reason.
    QString erro = QStringLiteral("o ficheiro não existe.");
    QFile f(caminho.value_or(QString()));
    // Both branches below return on success; any failure falls through to the status line with
    // erro.
    if (caminho && f.open(QIODevice::ReadOnly)) {
        const QByteArray dados = f.readAll();
        if (Rtf::pareceRtf(dados.trimmed())) {
            Documento doc;
            if (Rtf::ler(doc, dados, &erro)) {
                // The clone gets m_texto as its parent, so the box owns it, while doc's own copy
                // goes with doc.
                m_texto->setDocument(doc.corpo()->clone(m_texto));
                return;
            }
        } else if (const auto texto = GeracaoPagina::lerTextoSimples(*caminho, &erro)) {
            m_texto->setPlainText(*texto);
            return;
        }
    } else if (caminho) {
        // The file was found but would not open: the system's reason is shown.
        erro = f.errorString();
    }
    mostrarEstado(QStringLiteral("Não consegui ler a mensagem \"%1\": %2").arg(nome, erro));
}

void PubliMail::Pesquisar()
{
    PedidoFicheiro p;
    p.pasta = Caminhos::naPasta(programa().PastaDados, QStringLiteral("Textos"));
    p.filtro = FiltroAnexo;
    // A cancelled choice keeps the attachment chosen before.
    if (const std::optional<QString> f = dialogs().abrirFicheiro(p))
        setAnexo(*f);
}

void PubliMail::EnviarEmail()
{
    // A click while a message is still being sent is ignored.
    if (aEnviar())
        return;
    const Definicoes &d = definicoes();
    // The server, user and password come from the settings each time, so a change in them counts
    // from the next send.
    const ContaSmtp conta{d.texto(u"TSMTP").trimmed(), d.texto(u"Tuser").trimmed(), d.texto(u"Tpass").trimmed()};
    MensagemEmail m;
    m.assunto = m_form->widget<QComboBox>(QStringLiteral("Assunto"))->currentText();
    m.corpo = m_texto->toPlainText();
    m.remetente = m_form->widget<QLineEdit>(QStringLiteral("EmailOriginal"))->text();
    // Addresses joined by ";" are each a recipient of their own.
    for (const QString &e : m_form->widget<QComboBox>(QStringLiteral("EmailDestino"))->currentText().split(QLatin1Char(';')))
        if (!e.trimmed().isEmpty())
            m.destinatarios.append({QStringLiteral("Jornal"), e.trimmed()});
    // An empty attachment box gives an empty anexo.
    m.anexo = m_form->widget<QLineEdit>(QStringLiteral("Anexo"))->text().trimmed();

    setCursor(Qt::WaitCursor);
    mostrarEstado(QStringLiteral("A enviar o Email. Aguarde..."));
    QString erro;
    // A false return means the send never started: no enviado signal will come, so the cursor and
    // status are restored here.
    if (!m_cliente->enviar(conta, m, &erro)) {
        unsetCursor();
        mostrarEstado(erro);
        dialogs().mensagem(erro, Legenda, Icone::Exclamacao);
        return;
    }
    // Disabled until enviado, so the button cannot start a second send.
    m_enviar->setEnabled(false);
}

void PubliMail::enviado(const ResultadoRede &r)
{
    unsetCursor();
    m_enviar->setEnabled(true);
    // A send cancelled by closing shows no status on a dialog that is closing.
    if (r.cancelado())
        return;
    mostrarEstado(r.ok() ? QStringLiteral("Email enviado com Sucesso!")
                         : QStringLiteral("O email não foi enviado: ") + r.descricao());
}

void PubliMail::closeEvent(QCloseEvent *e)
{
    // The send in progress is cancelled, so enviado reports it as cancelled and writes nothing.
    if (aEnviar())
        m_cliente->cancelar();
    libertarPrincipal();
    QDialog::closeEvent(e);
}
