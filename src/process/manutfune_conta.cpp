// The process window's client account, its hand-over to the client file, the photo tools'
// entry, the citizen card and the scanner.
#include "process/manutfune.h"

#include "core/base.h"
#include "core/falhas.h"
#include "core/janelas.h"
#include "core/programa.h"
#include "platform/citizencardreader.h"
#include "platform/dialogs.h"
#include "platform/fotos.h"
#include "platform/scanner.h"
#include "process/cartaoprocesso.h"
#include "process/contacliente.h"
#include "process/entregacliente.h"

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

ManutFUNE::FerramentaFoto g_ajustar;
ManutFUNE::FerramentaFoto g_bordo;

const QString CodigoCli = QStringLiteral("CódigoCli");

// The hourglass for the length of a card reading or a scan, whatever way it ends.
struct Ampulheta {
    Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QApplication::restoreOverrideCursor(); }
};

JanelaClientes *janelaClientes()
{
    JanelaClientes *clientes = InterfacesJanelas::clientes();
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
    const auto ligar = [this](const QString &nome, auto accao) {
        if (auto *b = c<QAbstractButton>(nome))
            connect(b, &QAbstractButton::clicked, this, accao);
    };
    ligar(QStringLiteral("Copiar"), [this] { Copiar(); });
    ligar(QStringLiteral("AbrirClientes"), [this] { AbrirClientes(); });
    ligar(QStringLiteral("Ajustar"), [this] { Ajustar(); });
    ligar(QStringLiteral("Bot_Bordo"), [this] { Bot_Bordo(); });
    ligar(QStringLiteral("Digitalizar"), [this] { Digitalizar(); });
    for (int i = 0; i < 5; ++i) {
        ligar(QStringLiteral("EnviaDados(%1)").arg(i), [this, i] { EnviaDados(i); });
        ligar(QStringLiteral("CartãoCC(%1)").arg(i), [this, i] { CartãoCC(i); });
    }
    for (const QString &caixa : {QStringLiteral("VerDeb"), QStringLiteral("VerCre")})
        ligar(caixa, [this] {
            if (!textoControlo(CodigoCli).trimmed().isEmpty())
                refrescaContaCliente();
        });
}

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

void ManutFUNE::porValor(const QString &nome, const QVariant &v)
{
    QWidget *w = controlo(nome);
    if (auto *d = qobject_cast<QDateEdit *>(w))
        d->setDate(v.toDate());
    else if (auto *b = qobject_cast<QAbstractButton *>(w))
        b->setChecked(v.toBool());
    else if (auto *cb = qobject_cast<QComboBox *>(w)) {
        if (cb->isEditable())
            cb->setEditText(v.toString());
        else
            cb->setCurrentIndex(cb->findText(v.toString()));
    } else if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(v.toString());
    else if (auto *t = qobject_cast<QPlainTextEdit *>(w))
        t->setPlainText(v.toString());
}

// ---- the client account ----------------------------------------------------------------------

void ManutFUNE::refrescaContaCliente()
{
    LimpaContaCliente();
    // The account is shown only to operators with the right to see it, whatever asks for it.
    if (!textoControlo(CodigoCli).trimmed().isEmpty() && programa().podeVerContaCliente())
        MostraContaCliente();
}

void ManutFUNE::MostraContaCliente()
{
    if (!programa().podeVerContaCliente())
        return;
    Programa &p = programa();
    FiltroConta filtro;
    filtro.verDebitos = c<QAbstractButton>(QStringLiteral("VerDeb"))->isChecked();
    filtro.verCreditos = c<QAbstractButton>(QStringLiteral("VerCre"))->isChecked();
    ContaCliente conta;
    int erro = 0;
    try {
        if (!p.bd.BDComum || !p.bd.BDComum->isOpen())
            throw DbError(ErroBD::ObjectoInvalido, QStringLiteral("Base de dados não aberta."));
        p.bd.RsContas = ContaCliente::abrir(*p.bd.BDComum, textoControlo(CodigoCli).trimmed(), filtro);
        conta = ContaCliente::ler(*p.bd.RsContas);
        erro = conta.erro();
    } catch (const DbError &e) {
        if (e.numero() != ErroBD::SemRegistoActual)
            erro = e.numero();
    }

    const QList<MovimentoConta> &movimentos = conta.movimentos();
    for (int i = 0; i < movimentos.size(); ++i) {
        const MovimentoConta &m = movimentos[i];
        m_listaCliente->insertRow(i);
        const QStringList celulas = m.celulas();
        for (int k = 0; k < celulas.size(); ++k) {
            auto *item = new QTableWidgetItem(celulas[k]);
            if (k >= 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_listaCliente->setItem(i, k, item);
        }
        if (m.visto >= 0) {
            auto *item = new QTableWidgetItem;
            item->setData(Qt::DecorationRole, QPixmap::fromImage(ContaCliente::imagemVisto(m.visto)));
            item->setData(Qt::UserRole, m.visto);
            item->setTextAlignment(Qt::AlignCenter);
            m_listaCliente->setItem(i, 6, item);
        }
    }
    if (!movimentos.isEmpty())
        porValor(QStringLiteral("Documento"), conta.documento(textoControlo(QStringLiteral("Documento"))));
    if (erro != 0) {
        dialogs().mensagem(QStringLiteral("Erro visualizar CC Contas nº %1").arg(erro));
        return;
    }
    c<QLabel>(QStringLiteral("TotaisD"))->setText(ContaCliente::formata(conta.totalDebito()));
    c<QLabel>(QStringLiteral("TotaisC"))->setText(ContaCliente::formata(conta.totalCredito()));
    c<QLabel>(QStringLiteral("Saldo"))->setText(ContaCliente::formata(conta.saldo()));
}

// ---- hand-over to the client file --------------------------------------------------------------

void ManutFUNE::Copiar()
{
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
    if (indice == 0 || indice == 3) {
        JanelaClientes *clientes = janelaClientes();
        if (!clientes)
            return;
        QString codigo;
        try {
            Programa &p = programa();
            if (!p.bd.BDComum || !p.bd.BDComum->isOpen())
                throw DbError(ErroBD::ObjectoInvalido, QStringLiteral("Base de dados não aberta."));
            codigo = EntregaCliente::proximoCodigoCliente(*p.bd.BDComum);
        } catch (const DbError &e) {
            AvisaFalha({.mensagem = QStringLiteral("Erro EnviaDados Código: ")}, e.numero());
            return;
        }
        const auto ler = [this](const QString &nome) { return textoControlo(nome); };
        clientes->novoClienteCom(EntregaCliente::camposNovoCliente(
            indice, ler, c<QDateEdit>(QStringLiteral("Dóbito"))->date(), codigo));
        return;
    }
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
    const FerramentaFoto &ferramenta = bordo ? g_bordo : g_ajustar;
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
        Ampulheta ampulheta;
        CitizenCardReader leitor(CitizenCardReader::cartaoNaPasta(programa().PastaDados));
        leitura = CartaoProcesso::ler(leitor, indice);
    }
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
        mostrarFoto(leitura.foto);
        return;
    }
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
