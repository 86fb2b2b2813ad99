// The process window's client account, its hand-over to the client file, the photo tools'
// entry, the citizen card and the scanner.
#include "process/manutfune.h"

#include "core/base.h"
#include "core/falhas.h"
#include "core/janelas.h"
#include "core/modulogeral.h"
#include "core/programa.h"
#include "platform/citizencardreader.h"
#include "platform/dialogs.h"
#include "platform/fotos.h"
#include "platform/scanner.h"
#include "process/cartaoprocesso.h"
#include "process/contacliente.h"
#include "process/entregacliente.h"
#include "process/vistaconta.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>

namespace {

// The two photo tools, held at namespace scope and so shared by every process window. Each stays
// empty until setFerramentasFoto gives it a value.
ManutFUNE::FerramentaFoto g_ajustar;
ManutFUNE::FerramentaFoto g_bordo;

const QString CodigoCli = QStringLiteral("CódigoCli");

// Returns the clients' window. When none is open but the window is registered, it is opened first.
// When there is still none, the operator is told and null is returned.
JanelaClientes *janelaClientes()
{
    JanelaClientes *clientes = InterfacesJanelas::clientes();
    // Base::actual() is tested before use, so with no current base the window is not opened.
    if (!clientes && Base::actual() && Janelas::registada(QStringLiteral("ManutClientes"))) {
        Base::actual()->mostrarJanela(QStringLiteral("ManutClientes"), Base::Estado::Normal);
        clientes = InterfacesJanelas::clientes();
    }
    if (!clientes)
        dialogs().mensagem(QStringLiteral("A janela dos clientes não está disponível."));
    return clientes;
}

} // namespace

void ManutFUNE::setFerramentasFoto(FerramentaFoto ajustar, FerramentaFoto bordo)
{
    g_ajustar = std::move(ajustar);
    g_bordo = std::move(bordo);
}

void ManutFUNE::ligarConta()
{
    m_conta = std::make_unique<VistaConta>(*this, [this](const QString &n) { return controlo(n); });
    // A generic lambda, so each action keeps its own type; a button not in the window is skipped.
    const auto ligar = [this](const QString &nome, auto accao) {
        if (auto *b = c<QAbstractButton>(nome))
            connect(b, &QAbstractButton::clicked, this, accao);
    };
    ligar(QStringLiteral("Copiar"), [this] { Copiar(); });
    ligar(QStringLiteral("AbrirClientes"), [this] { AbrirClientes(); });
    ligar(QStringLiteral("Ajustar"), [this] { Ajustar(); });
    ligar(QStringLiteral("Bot_Bordo"), [this] { Bot_Bordo(); });
    ligar(QStringLiteral("Digitalizar"), [this] { Digitalizar(); });
    // Both button families use indices 0 to 4; only those the panels placed are connected.
    for (int i = 0; i < 5; ++i) {
        ligar(QStringLiteral("EnviaDados(%1)").arg(i), [this, i] { EnviaDados(i); });
        ligar(QStringLiteral("CartãoCC(%1)").arg(i), [this, i] { CartãoCC(i); });
    }
}

// Returns what an edit box, combo or multiline box shows. Any other widget, such as a date or
// check box, falls back to valor.
QString ManutFUNE::textoControlo(const QString &nome) const
{
    QWidget *w = controlo(nome);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *cb = qobject_cast<QComboBox *>(w))
        return cb->currentText();
    if (auto *t = qobject_cast<QPlainTextEdit *>(w))
        return t->toPlainText();
    return valor(nome);
}

// Writes v in the form the widget takes: a date, a tick, a combo's text or a box's text. A name
// with no widget, or a widget of another kind, is left alone.
void ManutFUNE::porValor(const QString &nome, const QVariant &v)
{
    QWidget *w = controlo(nome);
    if (auto *d = qobject_cast<QDateEdit *>(w))
        d->setDate(v.toDate());
    else if (auto *b = qobject_cast<QAbstractButton *>(w))
        b->setChecked(v.toBool());
    else if (auto *cb = qobject_cast<QComboBox *>(w)) {
        // A fixed list selects the entry with the same text. findText gives -1 when none matches,
        // and index -1 leaves the combo with no current entry.
        if (cb->isEditable())
            cb->setEditText(v.toString());
        else
            cb->setCurrentIndex(cb->findText(v.toString()));
    } else if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(v.toString());
    else if (auto *t = qobject_cast<QPlainTextEdit *>(w))
        t->setPlainText(v.toString());
}

// ---- the client account (process/vistaconta.h) -------------------------------------------------

void ManutFUNE::MostraContaCliente() { m_conta->mostrar(); }
void ManutFUNE::LimpaContaCliente() { m_conta->limpar(); }

// ---- hand-over to the client file --------------------------------------------------------------

void ManutFUNE::Copiar()
{
    // The text for the clipboard is built from the name, the death date and time, the funeral
    // place, the cemetery and the code.
    const QString texto = EntregaCliente::DadosFuneral(
        textoControlo(QStringLiteral("Nome")), c<QDateEdit>(QStringLiteral("Dóbito"))->date(),
        c<QTimeEdit>(QStringLiteral("DóbitoT"))->time(), textoControlo(QStringLiteral("Fune_Local")),
        textoControlo(QStringLiteral("Fune_Cemitério")), textoControlo(QStringLiteral("Código")));
    QClipboard *area = QApplication::clipboard();
    area->clear();
    area->setText(texto);
}

void ManutFUNE::EnviaDados(int indice)
{
    // Indices 0 and 3 create a new client in the clients' window. Every other index copies values
    // between this process's own fields.
    if (indice == 0 || indice == 3) {
        JanelaClientes *clientes = janelaClientes();
        if (!clientes)
            return;
        QString codigo;
        try {
            Programa &p = programa();
            // A missing or closed common database is raised as the same DbError, so both cases end
            // in one report.
            if (!p.bd.BDComum || !p.bd.BDComum->isOpen())
                throw DbError(ErroBD::ObjectoInvalido, QStringLiteral("Base de dados não aberta."));
            codigo = EntregaCliente::proximoCodigoCliente(*p.bd.BDComum);
        } catch (const DbError &e) {
            AvisaFalha({.mensagem = QStringLiteral("Erro EnviaDados Código: ")}, e.numero());
            return;
        }
        // camposNovoCliente reads the process's controls by name through this reader.
        const auto ler = [this](const QString &nome) { return textoControlo(nome); };
        clientes->novoClienteCom(EntregaCliente::camposNovoCliente(
            indice, ler, c<QDateEdit>(QStringLiteral("Dóbito"))->date(), codigo));
        return;
    }
    // Each copy writes its destination from one of three sources: fixed text when origem is empty,
    // the date of a date box, or otherwise the origin's shown text.
    for (const EntregaCliente::Copia &copia : EntregaCliente::copiasInternas(indice)) {
        if (copia.origem.isEmpty())
            porValor(copia.destino, copia.texto);
        else if (auto *data = qobject_cast<QDateEdit *>(controlo(copia.origem)))
            porValor(copia.destino, data->date());
        else
            porValor(copia.destino, textoControlo(copia.origem));
    }
}

void ManutFUNE::AbrirClientes()
{
    // Shows the client whose code is in CódigoCli, once the clients' window is found or opened.
    if (JanelaClientes *clientes = janelaClientes())
        clientes->mostrarCliente(textoControlo(CodigoCli));
}

// ---- the photo tools' entry ----------------------------------------------------------------------

void ManutFUNE::Ajustar()
{
    abrirFerramentaFoto(false);
}

void ManutFUNE::Bot_Bordo()
{
    abrirFerramentaFoto(true);
}

void ManutFUNE::abrirFerramentaFoto(bool bordo)
{
    // The tools work on the saved photo file: a photo loaded or scanned but not saved opens none.
    const auto caminho = Fotos::encontrarFoto(TipoFoto::Defunto, textoControlo(QStringLiteral("Código")),
                                              programa().PastaDados);
    if (!caminho) {
        dialogs().mensagem(QStringLiteral("Carregue uma foto primeiro"), QStringLiteral("Sem Foto carregada"),
                           Icone::Informacao);
        return;
    }
    // Bot_Bordo asks for the frame tool and Ajustar for the adjusting tool.
    const FerramentaFoto &ferramenta = bordo ? g_bordo : g_ajustar;
    // An empty tool tests false: a tool never given by setFerramentasFoto brings a notice instead.
    if (!ferramenta) {
        dialogs().mensagem(bordo ? QStringLiteral("As molduras de fotografias ainda não estão disponíveis nesta versão.")
                                 : QStringLiteral("O ajuste de fotografias ainda não está disponível nesta versão."),
                           bordo ? QStringLiteral("Bordo") : QStringLiteral("Ajustar"), Icone::Informacao);
        return;
    }
    ferramenta(*this, *caminho);
}

// ---- the citizen card and the scanner --------------------------------------------------------------

void ManutFUNE::CartãoCC(int indice)
{
    LeituraCartao leitura;
    {
        // The hourglass and the reader last only for the read: the block ends both before any
        // message appears.
        Ampulheta ampulheta;
        // The reader works on the card folder under the data folder.
        CitizenCardReader leitor(CitizenCardReader::cartaoNaPasta(programa().PastaDados));
        leitura = CartaoProcesso::ler(leitor, indice);
    }
    // An empty name counts as a failed read and is checked before the error code.
    if (leitura.nomeVazio) {
        dialogs().mensagem(QStringLiteral("Problemas na leitura do Cartão do Cidadão. Tente novamente."),
                           QStringLiteral("Erro na leitura do CC"), Icone::Informacao);
        return;
    }
    const auto falha = [](int numero, const QString &texto) {
        dialogs().mensagem(QStringLiteral("Problemas com o Leitor do Cartão do Cidadão. Código: %1\n%2").arg(numero).arg(texto));
    };
    if (leitura.erro != 0) {
        // Nothing read is shown: the process stays as it was.
        falha(leitura.erro, leitura.texto);
        return;
    }
    // Index 2 is the button beside the scanner in the photo panel: only the card's photo is taken,
    // never the other values.
    if (indice == 2) {
        const QString codigo = textoControlo(QStringLiteral("Código"));
        if (!Fotos::codigoValido(codigo)) {
            // No photo file is ever named by an empty code: the photo waits for the save.
            mostrarFoto(leitura.foto);
            dialogs().mensagem(QStringLiteral("O processo ainda não tem código: a fotografia do cartão é gravada quando o processo for gravado."),
                               QStringLiteral("Cartão do Cidadão"), Icone::Informacao);
            return;
        }
        QString erro;
        if (!CartaoProcesso::gravarFoto(leitura.foto, codigo, programa().PastaDados, &erro)) {
            falha(ErroCartao::FotoNaoGravada, erro);
            return;
        }
        // The photo is shown only after its file is written.
        mostrarFoto(leitura.foto);
        return;
    }
    // Every other index writes each value read into the control it names.
    for (const ValorCartao &v : leitura.valores)
        porValor(v.controlo, v.valor);
}

void ManutFUNE::Digitalizar()
{
    QString erro;
    QImage imagem;
    {
        Ampulheta ampulheta;
        imagem = Scanner::digitalizar({}, &erro);
    }
    // A null image means the scan failed; the scanner's own error text is added when it gave one.
    if (imagem.isNull()) {
        QString texto = QStringLiteral("O Digitalizador não está a responder.\nVerifique se está ligado ou configurado.");
        if (!erro.isEmpty())
            texto += QStringLiteral("\n\n") + erro;
        dialogs().mensagem(texto, QStringLiteral("Erro na comunicação com o Digitalizador."), Icone::Exclamacao);
        return;
    }
    // Shown now; the process's photo file takes it when the process is saved.
    mostrarFoto(imagem);
}
