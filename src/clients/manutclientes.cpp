#include "clients/manutclientes.h"

#include "clients/filtrocliente.h"
#include "clients/proccliente.h"
#include "core/avisos.h"
#include "core/controlos.h"
#include "core/base.h"
#include "core/basesdados.h"
#include "core/dinheiro.h"
#include "core/janelas.h"
#include "core/listastabelas.h"
#include "core/modulogeral.h"
#include "core/programa.h"
#include "platform/beep.h"
#include "platform/citizencardreader.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/fotos.h"
#include "platform/imagens.h"
#include "platform/recordset.h"
#include "platform/relogio.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString TituloGravar = QStringLiteral("Gravar Cliente");
const QString TituloEliminar = QStringLiteral("Eliminar Cliente");
const QString NovoCliente = QStringLiteral("NOVO Cliente");
const QColor Verde{0, 255, 0}; // 65280

Database &bdComum()
{
    auto &bd = programa().bd.BDComum;
    if (!bd || !bd->isOpen())
        throw DbError(ErroBD::ObjectoInvalido, QStringLiteral("Base de dados não aberta."));
    return *bd;
}

void porTexto(QLineEdit *e, const QString &texto)
{
    PoeTexto(e, texto);
}

void seleccionar(QComboBox *c, int posicao)
{
    c->setCurrentIndex(posicao >= 0 && posicao < c->count() ? posicao : -1);
}

qint64 itemEscolhido(const QComboBox *c)
{
    const int i = c->currentIndex();
    if (i < 0 || c->itemText(i) != c->currentText())
        return 0;
    return c->itemData(i).toLongLong();
}

} // namespace

const QString ManutClientes::LegendaCodigo = QStringLiteral("Código");

ManutClientes::ManutClientes(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ManutClientes"));
    setWindowTitle(QStringLiteral("Clientes"));
    setFont(FonteJanelas());
    montar();
    InterfacesJanelas::setClientes(this);
    carregar();
}

ManutClientes::~ManutClientes()
{
    m_filtro.reset(); // the boxes' events no longer reach the window's routines
    if (InterfacesJanelas::clientes() == this)
        InterfacesJanelas::setClientes(nullptr);
}

QDate ManutClientes::dataTrabalho() const
{
    const QDate d = programa().DataTrabalho;
    return d.isValid() ? d : relogio().hoje();
}

void ManutClientes::carregar()
{
    try {
        carregarListas();
        programa().bd.RsClientes = Recordset::open(bdComum(), ConsultaClientes::PorCodigo, Recordset::Tipo::Snapshot);
        actualizaContadores();
    } catch (const DbError &e) {
        dialogs().mensagem(QStringLiteral("Erro ManutClientes (Abrir): %1").arg(e.numero()));
    }
    m_pais->setCurrentIndex(0);
    m_carregada = true;
}

void ManutClientes::carregarListas()
{
    // Pick lists of the lookup table: zones, salespeople and postal codes sorted, banks in
    // table order; each entry keeps its Item.
    Database &bd = bdComum();
    const std::pair<int, QComboBox *> listas[] = {{TipoTabela::Zonas, m_zona},
                                                  {TipoTabela::Vendedores, m_vendedor},
                                                  {TipoTabela::CodigosPostais, m_cpostal},
                                                  {TipoTabela::Bancos, m_banco}};
    for (const auto &[tipo, c] : listas) {
        QList<ItemTabela> itens = ListaTipo(bd, tipo);
        if (c != m_banco)
            std::stable_sort(itens.begin(), itens.end(), [](const ItemTabela &a, const ItemTabela &b) {
                return TextoPT::comparar(a.designacao, b.designacao) < 0;
            });
        c->clear();
        for (const ItemTabela &i : itens)
            c->addItem(i.designacao, i.item);
        c->setCurrentIndex(-1);
        if (c == m_cpostal)
            m_numPostais = int(itens.size());
    }
    m_cpostal->setEditText(TextoPromptPostal);
}

bool ManutClientes::listasTem(const FichaCliente &f) const
{
    const std::pair<qint64, QComboBox *> ligacoes[] = {
        {f.cpostal, m_cpostal}, {f.banco, m_banco}, {f.zona, m_zona}, {f.vendedor, m_vendedor}};
    for (const auto &[item, c] : ligacoes)
        if (item != 0 && c->findData(item) < 0)
            return false;
    return true;
}

void ManutClientes::actualizaContadores()
{
    try {
        Database &bd = bdComum();
        m_ultimo->setText(UltimoCodigoCliente(bd));
        m_totClientes->setText(QString::number(TotalClientes(bd)));
    } catch (const DbError &) {
        // The counters keep what they showed; the operation that called already told.
    }
}

void ManutClientes::showEvent(QShowEvent *ev)
{
    QWidget::showEvent(ev);
    // A fixed border and no maximise button, in the frame's sub-window too.
    // The flags are given whole: a frame given only some hints draws no caption.
    if (auto *s = qobject_cast<QMdiSubWindow *>(parentWidget()))
        if (s->windowFlags() & Qt::WindowMaximizeButtonHint || !(s->windowFlags() & Qt::WindowTitleHint))
            s->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
}

void ManutClientes::closeEvent(QCloseEvent *ev)
{
    QWidget::closeEvent(ev);
    RefrescaCache();
}

void ManutClientes::marcarNovo(bool novo)
{
    m_novo = novo;
    m_painelCodigo->setTitle(novo ? NovoCliente : ManutClientes::LegendaCodigo);
    QPalette p = m_painelCodigo->palette();
    p.setColor(QPalette::Window, novo ? Verde : palette().color(QPalette::Button));
    m_painelCodigo->setPalette(p);
}

void ManutClientes::mostrarCliente(const QString &codigo)
{
    trazerParaFrente();
    m_codigo->setText(codigo);
    ProcuraCodigo();
}

void ManutClientes::novoClienteCom(const QVariantMap &campos)
{
    trazerParaFrente();
    Novo();
    marcarNovo(true);
    porTexto(m_codigo, campos.value(QStringLiteral("Código")).toString());
    // Leaving the code runs its own look-up, which finds the new code absent.
    m_nome->setFocus(Qt::OtherFocusReason);
    marcarNovo(true);
    const auto texto = [&](const char *campo) { return campos.value(QString::fromUtf8(campo)).toString(); };
    porTexto(m_nome, texto("Nome"));
    porTexto(m_morada, texto("Morada"));
    porTexto(m_localidade, texto("Localidade"));
    seleccionarPostal(0, texto("CPostal"));
    porTexto(m_ncontrib, texto("NContrib"));
    porTexto(m_funeNome, texto("Fune_Nome"));
    // An unknown date of death is kept as no date, as the paste of a funeral does.
    const QDate obito = campos.value(QStringLiteral("Fune_Data")).toDate();
    const bool conhecida = obito.isValid() && obito != QDate(1800, 1, 1);
    m_funeData->setDate(conhecida ? obito : dataTrabalho());
    m_nenhuma->setChecked(!conhecida);
    porTexto(m_funeLocal, texto("Fune_Local"));
    porTexto(m_funeCemiterio, texto("Fune_Cemitério"));
    porTexto(m_funeCodigo, texto("Fune_Código"));
}

void ManutClientes::trazerParaFrente()
{
    if (Base *b = Base::actual(); b && Janelas::existente(QStringLiteral("ManutClientes")) == this) {
        b->mostrarJanela(QStringLiteral("ManutClientes"), Base::Estado::Normal);
        return;
    }
    QWidget *moldura = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
    if (moldura->isMinimized())
        moldura->showNormal();
    else
        moldura->show();
    moldura->raise();
    activateWindow();
}

// ---------------------------------------------------------------------------------------------
// Boxes and record.

FichaCliente ManutClientes::ficha() const
{
    FichaCliente f;
    f.codigo = CodigoCliente(m_codigo->text());
    f.nome = m_nome->text();
    f.morada = m_morada->text();
    f.localidade = m_localidade->text();
    f.cpostal = itemEscolhido(m_cpostal);
    // A link the lists do not hold shows blank; left so, it stays the stored link.
    const FichaCliente &mostrada = m_guardado.ficha;
    if (f.cpostal == 0 && m_cpostal->currentIndex() < 0 && m_cpostal->currentText() == m_textoPostalMostrado)
        f.cpostal = mostrada.cpostal;
    f.contacto = m_contacto->text();
    f.telefone = m_telefone->text();
    f.telefax = m_telefax->text();
    f.telemovel = m_telemovel->text();
    f.email = m_email->text();
    f.internet = m_internet->text();
    f.tipoPreco = m_tipoPreco->currentIndex();
    f.descGeral = m_descGeral->text();
    f.condicoes = m_condicoes->currentIndex();
    f.pagamento = m_pagamento->currentIndex();
    f.totDebito = m_totDebito->text();
    f.credito = std::max(0, m_credito->checkedId());
    f.limCredito = m_limCredito->text();
    f.banco = m_banco->currentIndex() < 0 ? mostrada.banco : itemEscolhido(m_banco);
    f.nconta = m_nconta->text();
    f.ncontrib = m_ncontrib->text();
    f.moeda = m_moeda->currentIndex();
    f.tipoCliente = m_tipoCliente->text();
    f.zona = m_zona->currentIndex() < 0 ? mostrada.zona : itemEscolhido(m_zona);
    f.vendedor = m_vendedor->currentIndex() < 0 ? mostrada.vendedor : itemEscolhido(m_vendedor);
    f.pais = m_pais->currentIndex();
    f.observs.ligacao.nome = m_funeNome->text();
    f.observs.ligacao.data = m_funeData->date();
    f.observs.ligacao.nenhuma = m_nenhuma->isChecked();
    f.observs.ligacao.local = m_funeLocal->text();
    f.observs.ligacao.cemiterio = m_funeCemiterio->text();
    f.observs.ligacao.codigo = m_funeCodigo->text();
    f.observs.observacoes = m_observacoes->toPlainText();
    f.identificacao = m_identificacao->text();
    return f;
}

void ManutClientes::mostrarFicha(const FichaCliente &f)
{
    porTexto(m_codigo, f.codigo);
    porTexto(m_nome, f.nome);
    porTexto(m_morada, f.morada);
    porTexto(m_localidade, f.localidade);
    seleccionarPostal(f.cpostal, {});
    porTexto(m_contacto, f.contacto);
    porTexto(m_telefone, f.telefone);
    porTexto(m_telefax, f.telefax);
    porTexto(m_telemovel, f.telemovel);
    porTexto(m_email, f.email);
    porTexto(m_internet, f.internet);
    seleccionar(m_tipoPreco, f.tipoPreco);
    porTexto(m_descGeral, f.descGeral);
    seleccionar(m_condicoes, f.condicoes);
    seleccionar(m_pagamento, f.pagamento);
    porTexto(m_totDebito, f.totDebito);
    m_credito->setExclusive(false);
    for (QAbstractButton *b : m_credito->buttons())
        b->setChecked(m_credito->id(b) == f.credito);
    m_credito->setExclusive(true);
    actualizaLimite();
    porTexto(m_limCredito, f.limCredito);
    SeleccionaItemData(m_banco, f.banco);
    if (f.banco == 0)
        m_banco->setCurrentIndex(-1);
    porTexto(m_nconta, f.nconta);
    porTexto(m_ncontrib, f.ncontrib);
    seleccionar(m_moeda, f.moeda);
    porTexto(m_tipoCliente, f.tipoCliente);
    SeleccionaItemData(m_zona, f.zona);
    if (f.zona == 0)
        m_zona->setCurrentIndex(-1);
    SeleccionaItemData(m_vendedor, f.vendedor);
    if (f.vendedor == 0)
        m_vendedor->setCurrentIndex(-1);
    seleccionar(m_pais, f.pais);
    porTexto(m_funeNome, f.observs.ligacao.nome);
    m_funeData->setDate(f.observs.ligacao.data.isValid() ? f.observs.ligacao.data : dataTrabalho());
    m_nenhuma->setChecked(f.observs.ligacao.nenhuma);
    porTexto(m_funeLocal, f.observs.ligacao.local);
    porTexto(m_funeCemiterio, f.observs.ligacao.cemiterio);
    porTexto(m_funeCodigo, f.observs.ligacao.codigo);
    m_observacoes->setPlainText(f.observs.observacoes);
    porTexto(m_identificacao, f.identificacao);
}

void ManutClientes::seleccionarPostal(qint64 item, const QString &texto)
{
    m_cpostal->setCurrentIndex(-1);
    if (item != 0)
        SeleccionaItemData(m_cpostal, item);
    if (m_cpostal->currentIndex() < 0)
        m_cpostal->setEditText(texto);
}

void ManutClientes::actualizaLimite()
{
    // Only a limited credit has a limit to type; the value stays when it is disabled.
    m_limCredito->setEnabled(m_credito->checkedId() == 2);
}

void ManutClientes::mostrarFoto(const QImage &img)
{
    m_foto = img;
    if (img.isNull())
        m_imagem->clear();
    else
        m_imagem->setPixmap(QPixmap::fromImage(img));
}

void ManutClientes::lerFotoCliente(const QString &codigo)
{
    mostrarFoto({});
    const auto caminho = Fotos::encontrarFoto(TipoFoto::Cliente, codigo, programa().PastaDados);
    if (!caminho)
        return;
    QString erro;
    const QImage img = lerImagem(*caminho, &erro);
    if (img.isNull())
        dialogs().mensagem(QStringLiteral("Erro 'ApresentaCliente' Código: %1\n%2").arg(481).arg(erro));
    mostrarFoto(img);
}

// ---------------------------------------------------------------------------------------------
// Record operations.

void ManutClientes::ApresentaCliente()
{
    Recordset *rs = programa().bd.RsClientes.get();
    if (!rs || !rs->isOpen() || rs->bof() || rs->eof())
        return; // no current row: nothing to show
    try {
        // The stored row as it is now, kept for the save to tell whether it changed since.
        const ClienteGuardado c = LerCliente(bdComum(), rs->text(QStringLiteral("Código")), dataTrabalho());
        if (!c.existe())
            throw DbError(ErroBD::SemRegistoActual, QStringLiteral("O cliente já não existe."));
        // An entry added to a list by another workstation since the lists were loaded.
        if (!listasTem(c.ficha))
            carregarListas();
        mostrarFicha(c.ficha);
        m_guardado = c;
        m_textoPostalMostrado = m_cpostal->currentText();
        // A stored client is shown: it is no longer a new one, so a save edits it.
        marcarNovo(false);
        lerFotoCliente(c.ficha.codigo);
    } catch (const DbError &e) {
        if (e.numero() != ErroBD::SemRegistoActual && !AvisaSeBloqueado(e.numero()))
            dialogs().mensagem(QStringLiteral("Erro 'ApresentaCliente' Código: %1").arg(e.numero()));
    }
}

void ManutClientes::ProcuraCodigo()
{
    const QString codigo = CodigoCliente(m_codigo->text());
    if (codigo.isEmpty())
        return;
    bool achado = false;
    try {
        auto &rs = programa().bd.RsClientes;
        rs = Recordset::open(bdComum(), ConsultaClientes::PorCodigo, Recordset::Tipo::Snapshot);
        achado = rs->findFirst(Criterio::igual(QStringLiteral("Código"), codigo));
    } catch (const DbError &e) {
        dialogs().mensagem(QStringLiteral("Erro ManutClientes (Código): %1").arg(e.numero()));
        return;
    }
    if (achado) {
        ApresentaCliente();
        marcarNovo(false);
    } else {
        marcarNovo(true);
        m_nome->setFocus(Qt::OtherFocusReason);
    }
}

void ManutClientes::FichPosic(int n)
{
    Recordset *rs = programa().bd.RsClientes.get();
    try {
        if (!rs || !rs->isOpen() || (rs->bof() && rs->eof())) {
            beep();
        } else {
            MoveNavegacao(*rs, n >= 1 && n <= 3 ? n : 4);
            const QString codigo = rs->text(QStringLiteral("Código"));
            if (codigo != m_tagCodigo) {
                m_tagCodigo = codigo;
                ApresentaCliente();
            } else {
                beep();
            }
        }
    } catch (const DbError &e) {
        dialogs().mensagem(QStringLiteral("Erro ManutClientes (Navegar): %1").arg(e.numero()));
    }
    m_nome->setFocus(Qt::OtherFocusReason);
}

void ManutClientes::Novo()
{
    for (QLineEdit *e : {m_codigo, m_nome, m_morada, m_localidade, m_contacto, m_telefone, m_telefax, m_telemovel,
                         m_email, m_internet, m_nconta, m_ncontrib, m_identificacao, m_funeCodigo, m_funeNome,
                         m_funeLocal, m_funeCemiterio})
        porTexto(e, {});
    seleccionarPostal(0, {});
    m_tipoPreco->setCurrentIndex(0);
    m_descGeral->setText(formataValorCliente(0));
    m_totDebito->setText(formataValorCliente(0));
    m_limCredito->setText(formataValorCliente(0));
    m_credito->button(1)->setChecked(true);
    actualizaLimite();
    m_banco->setCurrentIndex(-1);
    m_tipoCliente->setText(QStringLiteral("Normal"));
    m_zona->setCurrentIndex(-1);
    m_dataCriacao->setText(dataTrabalho().toString(QStringLiteral("dd-MM-yyyy")));
    m_vendedor->setCurrentIndex(-1);
    m_observacoes->clear();
    m_funeData->setDate(dataTrabalho());
    m_nenhuma->setChecked(false);
    m_condicoes->setCurrentIndex(0);
    m_pagamento->setCurrentIndex(0);
    m_moeda->setCurrentIndex(0);
    m_pais->setCurrentIndex(0);
    mostrarFoto({});
    m_guardado = {};
    m_textoPostalMostrado = m_cpostal->currentText();
    m_codigo->setFocus(Qt::OtherFocusReason);
}

void ManutClientes::Gravar()
{
    FichaCliente f = ficha();
    if (f.codigo.trimmed().isEmpty()) {
        beep();
        dialogs().mensagem(QStringLiteral("Código do cliente inválido"), TituloGravar, Icone::Critico);
        return;
    }
    if (f.nome.isEmpty()) {
        beep();
        dialogs().mensagem(QStringLiteral("Nome inválido! Tente novamente."), TituloGravar, Icone::Critico);
        return;
    }
    if (const QString recusa = f.recusa(); !recusa.isEmpty()) {
        beep();
        dialogs().mensagem(recusa, TituloGravar, Icone::Exclamacao);
        return;
    }
    const QString textoPostal = m_cpostal->currentText();
    qint64 itemPostal = 0;
    try {
        Database &bd = bdComum();
        ClienteGuardado visto = m_guardado;
        if (m_novo || !visto.existe() || TextoPT::comparar(visto.ficha.codigo, f.codigo) != 0) {
            // Another code than the client shown: whatever is stored under it now.
            visto = LerCliente(bd, f.codigo, dataTrabalho());
            if (visto.existe() && m_novo) {
                // A new client never replaces a stored one that happens to have its code.
                dialogs().mensagem(QStringLiteral("O código %1 já pertence ao cliente %2.\nEscolha outro código.")
                                       .arg(visto.ficha.codigo, visto.ficha.nome),
                                   TituloGravar, Icone::Exclamacao);
                return;
            }
        }
        if (visto.existe()
            && dialogs().mensagem(QStringLiteral("Confirme a alteração da Ficha Cliente"), QStringLiteral("Alterar Cliente"),
                                  Icone::Pergunta, Botoes::SimNao)
                   != Resposta::Sim)
            return;
        try {
            m_guardado = GravaCliente(bd, f, textoPostal, visto, dataTrabalho());
        } catch (const DbError &e) {
            if (e.numero() != ErroBD::RegistoEliminado)
                throw;
            // Deleted by another workstation since it was shown: written again only when asked.
            if (!ConfirmaGravarEliminado(QStringLiteral("O cliente %1").arg(f.codigo), TituloGravar))
                return;
            m_guardado = GravaCliente(bd, f, textoPostal, LerCliente(bd, f.codigo, dataTrabalho()), dataTrabalho());
        }
        itemPostal = m_guardado.ficha.cpostal;
        f.codigo = m_guardado.ficha.codigo;
        porTexto(m_codigo, f.codigo);
    } catch (const DbError &e) {
        if (!AvisaSeBloqueado(e.numero()))
            dialogs().mensagem(QStringLiteral("Erro Nº %1\nModulo: ManutClientes\nRotina: Bot_grava").arg(e.numero()),
                               QStringLiteral("Mensagem de Erro"), Icone::Exclamacao);
        return;
    }

    // The postal list offers the entry from now on.
    if (itemPostal != 0 && m_cpostal->findData(itemPostal) < 0) {
        int pos = 0;
        while (pos < m_cpostal->count() && TextoPT::comparar(m_cpostal->itemText(pos), textoPostal) <= 0)
            ++pos;
        m_cpostal->insertItem(pos, textoPostal, itemPostal);
    }
    if (itemPostal != 0)
        seleccionarPostal(itemPostal, textoPostal);
    m_textoPostalMostrado = m_cpostal->currentText();
    marcarNovo(false);

    CicloBasesDados();
    try {
        if (Recordset *rs = programa().bd.RsClientes.get(); rs && rs->isOpen())
            rs->findFirst(Criterio::igual(QStringLiteral("Código"), f.codigo));
    } catch (const DbError &) {
        // Positioning is a convenience; the client is saved.
    }
    actualizaContadores();
    if (!m_foto.isNull())
        gravarFoto(f.codigo);
}

bool ManutClientes::gravarFoto(const QString &codigo)
{
    const QString pasta = programa().PastaDados;
    const auto caminho = Fotos::caminhoFoto(TipoFoto::Cliente, codigo, pasta);
    QString erro;
    if (!caminho) {
        erro = QStringLiteral("o código \"%1\" não pode dar nome a um ficheiro.").arg(codigo);
    } else {
        QDir().mkpath(QFileInfo(*caminho).absolutePath());
        gravarImagem(m_foto, {*caminho, FormatoImagem::Bmp}, &erro);
    }
    if (erro.isEmpty())
        return true;
    dialogs().mensagem(QStringLiteral("O cliente foi gravado, mas não a sua foto: %1").arg(erro), TituloGravar,
                       Icone::Exclamacao);
    return false;
}

void ManutClientes::Eliminar()
{
    const QString codigo = m_codigo->text();
    if (codigo.trimmed().isEmpty()) {
        beep();
        dialogs().mensagem(QStringLiteral("Código do cliente inválido"), TituloEliminar);
        return;
    }
    beep();
    if (dialogs().mensagem(QStringLiteral("Confirme eliminação do Cliente\n%1\ndo ficheiro...").arg(m_nome->text()),
                           TituloEliminar, Icone::Pergunta, Botoes::SimNao)
        != Resposta::Sim)
        return; // nothing changes
    try {
        const ClienteGuardado visto =
            TextoPT::comparar(m_guardado.ficha.codigo, CodigoCliente(codigo)) == 0 ? m_guardado : ClienteGuardado{};
        if (!EliminaCliente(bdComum(), codigo, visto)) {
            dialogs().mensagem(QStringLiteral("Não encontrei o Cliente %1").arg(codigo), TituloEliminar);
            return;
        }
    } catch (const DbError &e) {
        if (!AvisaSeBloqueado(e.numero()) && e.numero() != ErroBD::SemRegistoActual)
            dialogs().mensagem(QStringLiteral("Erro ManutClientes (Eliminar): %1").arg(e.numero()));
        return;
    }
    m_guardado = {};
    CicloBasesDados();
    actualizaContadores();
    Recordset *rs = programa().bd.RsClientes.get();
    try {
        if (rs && rs->isOpen() && !(rs->bof() && rs->eof())) {
            rs->moveFirst();
            rs->moveNext();
            if (rs->eof())
                rs->moveLast();
            ApresentaCliente();
            return;
        }
    } catch (const DbError &) {
    }
    // The last client went: the window starts a new one.
    Novo();
}

void ManutClientes::Procurar()
{
    if (!ProcCliente::escolher(this))
        return;
    m_codigo->setFocus(Qt::OtherFocusReason);
    ApresentaCliente();
}

void ManutClientes::Sair()
{
    if (auto *s = qobject_cast<QMdiSubWindow *>(parentWidget()))
        s->close();
    else
        close();
}
