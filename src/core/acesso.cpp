/*
 * Builds and runs the login window. montar lays out the controls, and carregar fills in the
 * version, the date and the user list from BDComum. Continuar hands the chosen index, the typed
 * code and BDConfig to Login::verificar. The outcome is kept in the dynamic property "tag": the
 * constructor sets it to "0" before loading, only an accepted login sets it to "1", and entrou
 * reads it back. Keys in the code box are filtered in eventFilter, and Escape is swallowed in
 * keyPressEvent.
 */
#include "core/acesso.h"

#include "core/falhas.h"
#include "core/modulogeral.h"
#include "core/programa.h"
#include "platform/appexit.h"
#include "platform/beep.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/relogio.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <algorithm>
#include <QVBoxLayout>

namespace {
const QString TituloAcesso = QStringLiteral("Acesso ao Kalmero");
const char *const Tag = "tag";

// Keys the code box lets through untouched: those that type nothing (arrows, Delete, Home...)
// and those that move the focus or answer the window's buttons.
bool teclaDeNavegacao(const QKeyEvent *k)
{
    switch (k->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
        return true;
    default:
        return k->text().isEmpty();
    }
}
}

QString Acesso::textoVersao(int versaoPrograma)
{
    const QString v = QString::number(versaoPrograma);
    // Takes the first digit as the major part and the last two as the minor: 530 gives "5" and
    // "30".
    return QStringLiteral("Versão: %1.%2 / B 2011").arg(v.left(1), v.right(2));
}

Acesso::Acesso(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Acesso"));
    // The tag starts at "0" so that entrou is false if loading ends the program early.
    definirTag("0");
    montar();
    carregar();
}

void Acesso::montar()
{
    resize(600, 400); // 9000 by 6000 twips
    setAutoFillBackground(true);
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, QColor(0, 64, 128));
    fundo.setColor(QPalette::WindowText, Qt::white);
    setPalette(fundo);

    m_funeraria = new QLabel(this);
    m_funeraria->setObjectName(QStringLiteral("NomeFunerária"));
    m_funeraria->setAlignment(Qt::AlignCenter);
    QFont grande = m_funeraria->font();
    grande.setPointSize(grande.pointSize() + 6);
    grande.setBold(true);
    m_funeraria->setFont(grande);

    auto *dados = new QGroupBox(QStringLiteral("Dados para Acesso ao Programa"), this);
    dados->setObjectName(QStringLiteral("DadosAcesso"));
    dados->setAutoFillBackground(true);
    // The group box takes the application palette, so its controls are not drawn in the window's
    // blue and white.
    dados->setPalette(QGuiApplication::palette());

    auto *quadroData = new QGroupBox(QStringLiteral("&Data de Trabalho"), dados);
    m_data = new QCalendarWidget(quadroData);
    m_data->setObjectName(QStringLiteral("DataEscolhida"));
    m_data->setLocale(QLocale(QLocale::Portuguese, QLocale::Portugal));
    m_data->setFirstDayOfWeek(Qt::Monday);
    m_data->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    auto *ld = new QVBoxLayout(quadroData);
    ld->addWidget(m_data);

    auto *quadroUtilizador = new QGroupBox(QStringLiteral("&Utilizador"), dados);
    m_utilizador = new QComboBox(quadroUtilizador);
    m_utilizador->setObjectName(QStringLiteral("Utilizador"));
    m_utilizador->setEditable(false);
    m_utilizador->setMinimumWidth(200);
    auto *lu = new QVBoxLayout(quadroUtilizador);
    lu->addWidget(m_utilizador);

    auto *quadroCodigo = new QGroupBox(QStringLiteral("Código &Acesso"), dados);
    m_codigo = new QLineEdit(quadroCodigo);
    m_codigo->setObjectName(QStringLiteral("Código"));
    m_codigo->setEchoMode(QLineEdit::Password);
    m_codigo->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 35; }")); // "#"
    m_codigo->setMaxLength(6);
    // Keys are filtered in eventFilter; the validator and the missing menu keep pasted or
    // dropped text out too.
    m_codigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), m_codigo));
    m_codigo->setContextMenuPolicy(Qt::NoContextMenu);
    m_codigo->setAcceptDrops(false);
    m_codigo->installEventFilter(this);
    auto *lc = new QVBoxLayout(quadroCodigo);
    lc->addWidget(m_codigo);

    auto *direita = new QVBoxLayout;
    direita->addWidget(quadroUtilizador);
    direita->addWidget(quadroCodigo);
    direita->addStretch(1);
    auto *ldados = new QHBoxLayout(dados);
    ldados->addWidget(quadroData);
    ldados->addLayout(direita);

    m_versao = new QLabel(this);
    m_versao->setObjectName(QStringLiteral("LabelVersão"));
    m_versao->setAlignment(Qt::AlignCenter);
    QFont negrito = m_versao->font();
    negrito.setBold(true);
    m_versao->setFont(negrito);

    m_sair = new QPushButton(QStringLiteral("&Sair"), this);
    m_sair->setObjectName(QStringLiteral("Comando(0)"));
    m_sair->setAutoDefault(false);
    m_continuar = new QPushButton(QStringLiteral("&Continuar"), this);
    m_continuar->setObjectName(QStringLiteral("Comando(1)"));
    // Continuar is the default button, so Enter in the code box submits. Sair is kept from
    // becoming default when it takes the focus.
    m_continuar->setDefault(true);
    connect(m_sair, &QPushButton::clicked, this, &Acesso::Sair);
    connect(m_continuar, &QPushButton::clicked, this, &Acesso::Continuar);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(m_sair);
    botoes->addStretch(1);
    botoes->addWidget(m_versao);
    botoes->addStretch(1);
    botoes->addWidget(m_continuar);

    auto *geral = new QVBoxLayout(this);
    geral->setContentsMargins(16, 12, 16, 12);
    geral->addWidget(m_funeraria);
    geral->addWidget(dados, 1);
    geral->addLayout(botoes);

    // Tab goes from user to code, Continuar, Sair and then the calendar.
    setTabOrder(m_utilizador, m_codigo);
    setTabOrder(m_codigo, m_continuar);
    setTabOrder(m_continuar, m_sair);
    setTabOrder(m_sair, m_data);
}

void Acesso::carregar()
{
    Programa &p = programa();
    // The version number is set here on the shared Programa, before the label and the window title
    // are made from it.
    p.VersãoPrograma = 530;
    m_versao->setText(textoVersao(p.VersãoPrograma));
    const QString v = QString::number(p.VersãoPrograma);
    setWindowTitle(QStringLiteral("TALV 64 v. %1.%2 / B 2011").arg(v.left(1), v.right(2)));
    // The working date starts at today's date from the program clock.
    m_data->setSelectedDate(relogio().hoje());
    centrar();
    m_codigo->clear();

    try {
        // A missing or closed BDComum is raised as DbError 91, so it takes the same path as a
        // failure while reading the users.
        if (!p.bd.BDComum || !p.bd.BDComum->isOpen())
            throw DbError(91, QStringLiteral("a base de dados Kalmero.db não está aberta"));
        m_login.carregar(*p.bd.BDComum);
    } catch (const DbError &e) {
        // On failure the list holds only the supervisor name with nothing selected, and after the
        // warning the program is asked to end with code 1.
        m_utilizador->addItem(Login::NomeSupervisor);
        m_utilizador->setCurrentIndex(-1);
        AvisaFalha({.mensagem = QStringLiteral("Erro de iniciação (acesso) Código: "), .bloqueio = false}, e.numero());
        appExit().terminar(1);
        return;
    }

    m_utilizador->addItems(m_login.nomes());
    // The selection depends on what the table held. An empty table selects nothing. A table with
    // no users warns and selects the first entry. Otherwise the second entry is selected.
    if (m_login.tabelaVazia()) {
        m_utilizador->setCurrentIndex(-1);
    } else if (m_login.semUtilizadores()) {
        dialogs().mensagem(QStringLiteral("Nenhum utilizador criado. Terá que criar um utilizador no mínimo."),
                           QStringLiteral("Erro de utilização"), Icone::Critico);
        m_utilizador->setCurrentIndex(0);
    } else {
        m_utilizador->setCurrentIndex(1);
    }
    m_funeraria->setText(p.NomeFunerária.trimmed());
}

void Acesso::centrar()
{
    // Uses the window's screen, falling back to the primary screen before the window has been
    // placed.
    const QScreen *ecra = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!ecra)
        return;
    // Centred at the size it is shown with (its layout may make it larger than designed).
    const QRect area = ecra->availableGeometry();
    // For example, on an area of 1920 by 1040 at the origin, a 600 by 400 window moves to (660,
    // 320). The max keeps a window larger than the area at the area's top-left corner.
    const QSize tamanho = frameGeometry().size().expandedTo(size());
    move(area.left() + std::max(0, (area.width() - tamanho.width()) / 2),
         area.top() + std::max(0, (area.height() - tamanho.height()) / 2));
}

void Acesso::definirTag(const char *valor)
{
    setProperty(Tag, QString::fromLatin1(valor));
}

bool Acesso::entrou() const
{
    return property(Tag).toString() == QLatin1String("1");
}

QString Acesso::versao() const
{
    return m_versao->text();
}

void Acesso::Continuar()
{
    Programa &p = programa();
    Login::Entrada e;
    try {
        // verificar gets the combo index, not the name, so the result depends on the order in
        // which carregar filled the list.
        e = m_login.verificar(m_utilizador->currentIndex(), m_codigo->text(), p.bd.BDConfig.get());
    } catch (const DbError &erro) {
        AvisaFalha({.mensagem = QStringLiteral("Erro Acesso: ")}, erro.numero());
        return;
    }

    // Each refusal shows its message and returns with the tag unchanged, so the window stays open
    // for another try. Where there is a field to correct, the focus moves to it.
    switch (e.resultado) {
    case Login::Resultado::Aceite:
        break;
    case Login::Resultado::SemEscolha:
        dialogs().mensagem(QStringLiteral("Escolha um utilizador na lista."), TituloAcesso, Icone::Informacao);
        m_utilizador->setFocus();
        return;
    case Login::Resultado::CodigoInvalido:
        dialogs().mensagem(QStringLiteral("Password Inválida!"), TituloAcesso, Icone::Informacao);
        m_codigo->setFocus();
        return;
    case Login::Resultado::SemAcesso:
        dialogs().mensagem(QStringLiteral("Este utilizador não tem acesso a este programa!"), TituloAcesso,
                           Icone::Informacao);
        return;
    case Login::Resultado::SupervisorIndefinido:
        dialogs().mensagem(QStringLiteral("Esta instalação não tem o código do supervisor definido.\n"
                                          "Defina-o com: funerarias-init --redefinir-supervisor PASTA_DO_PROGRAMA"),
                           TituloAcesso, Icone::Exclamacao);
        return;
    }

    // Only a login that succeeded touches the operator context.
    p.NomeOperador = e.nome;
    p.PermissõesOperador = e.direitos;
    p.DataTrabalho = m_data->selectedDate();
    // Set before done, so entrou is already true when exec returns.
    definirTag("1");
    done(QDialog::Accepted); // hides; the window stays loaded
}

void Acesso::Sair()
{
    // close fires closeEvent, which leaves the "0" as it is, so entrou is false when exec returns.
    definirTag("0");
    close();
}

bool Acesso::eventFilter(QObject *objecto, QEvent *evento)
{
    if (objecto == m_codigo) {
        switch (evento->type()) {
        case QEvent::FocusIn:
            CorEntrada(m_codigo);
            break;
        case QEvent::FocusOut:
            CorSaida(m_codigo);
            break;
        case QEvent::KeyPress: {
            const auto *k = static_cast<QKeyEvent *>(evento);
            // Backspace without modifiers edits the code and passes through.
            if (k->key() == Qt::Key_Backspace && k->modifiers() == Qt::NoModifier)
                break;
            if (teclaDeNavegacao(k))
                break;
            const QString t = k->text();
            // A single digit passes unless Ctrl or Alt is held. The validator and the length limit
            // still cap the text at six digits.
            if (t.size() == 1 && t.at(0) >= u'0' && t.at(0) <= u'9'
                && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                break;
            // Anything else, such as a letter or Ctrl with a digit, beeps and is consumed, so the
            // box never sees it.
            beep();
            return true;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(objecto, evento);
}

void Acesso::keyPressEvent(QKeyEvent *evento)
{
    // Escape would close the window and so end the program; leaving is "&Sair" only.
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void Acesso::closeEvent(QCloseEvent *evento)
{
    // Closed by the window manager: as "&Sair", no operator.
    if (!entrou())
        definirTag("0");
    QDialog::closeEvent(evento);
}

void Acesso::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    centrar();
    // Centring again here uses the size the layout finally gave. The focus goes to the code when a
    // user is already selected, and otherwise to the list so one can be picked.
    if (m_utilizador->currentIndex() >= 0)
        m_codigo->setFocus();
    else
        m_utilizador->setFocus();
}
