// The process window's heirs entry, its save, its delete and the free variables' names.
#include "process/manutfune.h"

#include "core/avisos.h"
#include "core/controlos.h"
#include "core/falhas.h"
#include "core/basesdados.h"
#include "core/listastabelas.h"
#include "core/modulogeral.h"
#include "core/programa.h"
#include "listings/procdefuntos.h"
#include "platform/appexit.h"
#include "platform/beep.h"
#include "platform/dialogs.h"
#include "platform/fotos.h"
#include "platform/imagens.h"
#include "platform/relogio.h"
#include "process/formasdefunto.h"
#include "process/novoprocesso.h"
#include "process/varnomes.h"
#include "process/listasdefunto.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace ListasDefunto;

// ---- heirs ---------------------------------------------------------------------------------

void ManutFUNE::InserirHerdeiro()
{
    auto *nome = c<QLineEdit>(QStringLiteral("NomeHerdeiro"));
    // The ten cells come from the heir entry controls in a fixed order, the same order
    // tomarHerdeiro reads back as cel[0] to cel[9].
    const CelulasHerdeiro linha = EdicaoHerdeiros::linhaDe(
        nome->text(), c<QComboBox>(QStringLiteral("Herd_Parentesco"))->currentText(),
        c<QAbstractButton>(QStringLiteral("Herd_Menor"))->isChecked(),
        c<QDateEdit>(QStringLiteral("Herd_Nascimento"))->date(), c<QComboBox>(QStringLiteral("Herd_SituaçãoP"))->currentText(),
        c<QComboBox>(QStringLiteral("Herd_GrauE"))->currentText(), c<QComboBox>(QStringLiteral("Herd_AnoE"))->currentText(),
        c<QLineEdit>(QStringLiteral("Herd_Iss_cga"))->text(), c<QLineEdit>(QStringLiteral("Herd_NIF"))->text(),
        c<QLineEdit>(QStringLiteral("Herd_Tutor"))->text());
    // Only a blank name is refused, and the focus goes back to the name box.
    if (m_herdeiros.inserir(linha) == EdicaoHerdeiros::Resultado::NomeEmBranco) {
        dialogs().mensagem(QStringLiteral("Falta inserir o nome do herdeiro."), QStringLiteral("Erro do utilizador"),
                           Icone::Informacao);
        nome->setFocus(Qt::OtherFocusReason);
        return;
    }
    mostrarHerdeiros();
    // The button's caption comes from the heirs' editor after each insert, so it follows whether a
    // row is being added or changed.
    c<QPushButton>(QStringLiteral("InserirHerdeiro"))->setText(m_herdeiros.legendaBotao());
    ContaMenores();
    nome->setFocus(Qt::OtherFocusReason);
    // The name is selected so the next heir can be typed over it, and the birth date returns to
    // the date that stands for none.
    nome->selectAll();
    c<QDateEdit>(QStringLiteral("Herd_Nascimento"))->setDate(DataHerdeiroIgnorada());
}

void ManutFUNE::tomarHerdeiro(int linha)
{
    // tomar gives nothing for a row that holds no heir; the button caption is updated either way.
    const auto tomada = m_herdeiros.tomar(linha);
    c<QPushButton>(QStringLiteral("InserirHerdeiro"))->setText(m_herdeiros.legendaBotao());
    if (!tomada)
        return;
    const CelulasHerdeiro &cel = *tomada;
    c<QLineEdit>(QStringLiteral("NomeHerdeiro"))->setText(cel[0]);
    c<QComboBox>(QStringLiteral("Herd_Parentesco"))->setEditText(cel[1]);
    // A minor is stored as "S"; any other text leaves the box unticked.
    c<QAbstractButton>(QStringLiteral("Herd_Menor"))->setChecked(cel[2] == u"S");
    // A heir stored without a birth date shows the date that stands for none.
    const QDate nascimento = LerData(cel[3]);
    c<QDateEdit>(QStringLiteral("Herd_Nascimento"))->setDate(nascimento.isValid() ? nascimento : DataHerdeiroIgnorada());
    c<QComboBox>(QStringLiteral("Herd_SituaçãoP"))->setEditText(cel[4]);
    c<QComboBox>(QStringLiteral("Herd_GrauE"))->setEditText(cel[5]);
    c<QComboBox>(QStringLiteral("Herd_AnoE"))->setEditText(cel[6]);
    c<QLineEdit>(QStringLiteral("Herd_Iss_cga"))->setText(cel[7]);
    c<QLineEdit>(QStringLiteral("Herd_NIF"))->setText(cel[8]);
    c<QLineEdit>(QStringLiteral("Herd_Tutor"))->setText(cel[9]);
    c<QLineEdit>(QStringLiteral("NomeHerdeiro"))->setFocus(Qt::OtherFocusReason);
}

void ManutFUNE::removerHerdeiro(int linha)
{
    // A row that is not a heir is ignored without asking.
    if (!m_herdeiros.eHerdeiro(linha))
        return;
    if (dialogs().mensagem(QStringLiteral("Deseja eliminar o Herdeiro?"), QStringLiteral("Mensagem de Aviso"),
                           Icone::Nenhum, Botoes::SimNao)
        != Resposta::Sim)
        return;
    m_herdeiros.remover(linha);
    mostrarHerdeiros();
    ContaMenores();
    c<QPushButton>(QStringLiteral("InserirHerdeiro"))->setText(m_herdeiros.legendaBotao());
    c<QLineEdit>(QStringLiteral("NomeHerdeiro"))->setFocus(Qt::OtherFocusReason);
}

// ---- saving and deleting -------------------------------------------------------------------

bool ManutFUNE::Gravar()
{
    if (m_ocupado)
        return false; // the reopen of an earlier save lets this click through
    auto *caixaCodigo = c<QLineEdit>(Codigo);
    const QString cod = caixaCodigo->text();
    // Both checks use trimmed text, so a code or name of spaces only counts as missing.
    if (cod.trimmed().isEmpty() || c<QLineEdit>(Nome)->text().trimmed().isEmpty()) {
        dialogs().mensagem(QStringLiteral("Falta inserir o CÓDIGO ou o NOME do defunto"),
                           QStringLiteral("Erro do utilizador"), Icone::Informacao);
        caixaCodigo->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!Fotos::codigoValido(cod)) {
        // The code names the photo files of the process.
        dialogs().mensagem(QStringLiteral("O código \"%1\" não pode ser usado: não pode ter os caracteres "
                                          "/ \\ : * ? \" < > | nem ser \".\" ou \"..\".")
                               .arg(cod),
                           QStringLiteral("Erro do utilizador"), Icone::Informacao);
        caixaCodigo->setFocus(Qt::OtherFocusReason);
        return false;
    }
    Programa &p = programa();
    if (!p.bd.BDFunerária) {
        dialogs().mensagem(QStringLiteral("Erro ManutFune (Gravar): %1").arg(ErroBD::ObjectoInvalido));
        return false;
    }
    // Livre's destructor clears the flag on every way out, exceptions included, so Gravar and
    // Eliminar are refused while this save runs.
    m_ocupado = true;
    struct Livre {
        bool &b;
        ~Livre() { b = false; }
    } livre{m_ocupado};

    // The record is read from the controls once, before any dialog, so the values saved are the
    // same ones used for the municipalities below.
    const FichaDefunto f = ficha();
    try {
        // Only a code already stored asks for confirmation; a new code goes straight to the save.
        if (ProcessoExiste(*p.bd.BDFunerária, cod)
            && dialogs().mensagem(QStringLiteral("Confirme a alteração da Ficha  Defunto"), QStringLiteral("Alterar  Defunto"),
                                  Icone::Pergunta, Botoes::SimNao)
                   != Resposta::Sim) {
            // Declined: nothing written; the shared cursor stays on all processes.
            if (p.bd.RsDefuntos && p.bd.RsDefuntos->sql() != ConsultaPadrao::Defuntos) {
                // The shared cursor is reopened on the standard query and put back on the code the
                // window shows.
                reabrirProcessos();
                p.bd.RsDefuntos->findFirst(Criterio::igual(Codigo, m_codigoMostrado));
            }
            return false;
        }
        // The state returned becomes the window's view of what is stored, for the next save of the
        // same code.
        m_guardado = gravaComoMostrado(f, cod);
    } catch (const DbError &e) {
        AvisaFalha({QStringLiteral("ManutFune"), QStringLiteral("Gravar")}, e.numero());
        return false;
    }
    if (!m_guardado.existe())
        return false; // a process deleted elsewhere that the operator chose not to write again

    // The municipalities typed that the lookup table lacks are added for the next pick lists.
    QStringList concelhosFalhados;
    int erroConcelho = 0;
    // Each field marked registaConcelho passes its text to RegistaCodigoPostal. A failure is
    // collected and the loop goes on. Example: two failures give one message naming both
    // municipalities, with the last error number only.
    for (const CampoDefunto &campo : CamposDefunto::todos()) {
        if (!campo.registaConcelho || !p.bd.BDComum)
            continue;
        const QString t = f.texto(campo.controloTexto(0));
        try {
            RegistaCodigoPostal(*p.bd.BDComum, t);
        } catch (const DbError &e) {
            concelhosFalhados << t;
            erroConcelho = e.numero();
        }
    }

    // The databases are cycled so the counters and the cursor below see the saved record.
    CicloBasesDados();
    if (!p.bd.RsDefuntos)
        return true; // the reopen failed and has said so
    try {
        mostrarContadores();
    } catch (const DbError &) {
        // Counters only: the next save or start shows them again.
    }
    // The photo as read from the process's own file is not written again: each new JPEG would
    // lose a little more of it, and a photo another workstation put there meanwhile would go.
    if (!m_foto.isNull() && (m_fotoLidaDe.isEmpty() || Fotos::encontrarFoto(TipoFoto::Defunto, cod, p.PastaDados) != m_fotoLidaDe))
        gravarFoto(cod);
    marcarModoNovo(false);
    try {
        // Puts the shared cursor on the saved code; if that fails, the cursor stays where the
        // reopen left it.
        p.bd.RsDefuntos->findFirst(Criterio::igual(Codigo, cod));
    } catch (const DbError &) {
    }
    m_codigoMostrado = cod;
    if (!concelhosFalhados.isEmpty())
        dialogs().mensagem(QStringLiteral("O defunto foi gravado, mas não foi possível acrescentar à tabela o concelho %1 "
                                          "(erro %2).")
                               .arg(concelhosFalhados.join(QStringLiteral(", ")))
                               .arg(erroConcelho),
                           QStringLiteral("Erro ManutFune (Gravar)"), Icone::Exclamacao);
    return true;
}

ProcessoGuardado ManutFUNE::gravaComoMostrado(const FichaDefunto &f, const QString &cod)
{
    Database &bd = *programa().bd.BDFunerária;
    // What the window showed of this code; another code is saved over what is stored now.
    const ProcessoGuardado visto =
        m_guardado.existe() && TextoPT::iguais(m_codigoMostrado, cod) ? m_guardado : LerProcesso(bd, cod);
    try {
        return GravaProcesso(bd, f, visto, relogio().hoje());
    } catch (const DbError &e) {
        // Only a record deleted since it was read gets a second try; any other error goes up to
        // Gravar.
        if (e.numero() != ErroBD::RegistoEliminado)
            throw;
    }
    // Declining gives an empty ProcessoGuardado, which Gravar takes as nothing written.
    if (!ConfirmaGravarEliminado(QStringLiteral("O processo %1").arg(cod), QStringLiteral("Alterar  Defunto")))
        return {};
    // The second try goes against what is stored now.
    return GravaProcesso(bd, f, LerProcesso(bd, cod), relogio().hoje());
}

bool ManutFUNE::gravarFoto(const QString &codigo)
{
    const QString pasta = programa().PastaDados;
    const auto caminho = Fotos::caminhoFoto(TipoFoto::Defunto, codigo, pasta);
    if (!caminho)
        return false; // a code that names no file never gets a photo
    // The photo's folder is created when missing.
    QDir().mkpath(QFileInfo(*caminho).absolutePath());
    // JPEG under the ".bmp" name: readers take pictures by their content.
    ErroImagem falha;
    // On success the path is remembered, so the next save does not write the same photo again.
    if (SavePictureAsJpeg(m_foto, *caminho, 100, &falha)) {
        m_fotoLidaDe = *caminho;
        return true;
    }
    const QString erro = falha.descricao;
    dialogs().mensagem(QStringLiteral("O defunto foi gravado, mas não foi possível gravar a fotografia em '%1': %2")
                           .arg(QDir::toNativeSeparators(*caminho), erro),
                       QStringLiteral("Erro ManutFune (Gravar)"), Icone::Exclamacao);
    return false;
}

void ManutFUNE::Eliminar()
{
    if (m_ocupado)
        return;
    beep();
    const QString texto = QStringLiteral("Confirme eliminação do Defunto\n%1\ndo ficheiro...").arg(c<QLineEdit>(Nome)->text());
    if (dialogs().mensagem(texto, QStringLiteral("Eliminar defunto"), Icone::Pergunta, Botoes::SimNao) != Resposta::Sim)
        return;
    Programa &p = programa();
    // Nothing more happens here without the funeral database, and the operator is not told.
    if (!p.bd.BDFunerária)
        return;
    m_ocupado = true;
    struct Livre {
        bool &b;
        ~Livre() { b = false; }
    } livre{m_ocupado};
    try {
        // The deletion uses the code the window holds.
        if (!EliminaProcesso(*p.bd.BDFunerária, codigo()))
            return; // never stored: nothing to delete, the window keeps what it shows
    } catch (const DbError &e) {
        AvisaFalha({QStringLiteral("ManutDefuntos"), QStringLiteral("Eliminar")}, e.numero());
        return;
    }
    CicloBasesDados();
    if (!p.bd.RsDefuntos)
        return;
    try {
        mostrarContadores();
        Recordset *rs = p.bd.RsDefuntos.get();
        // With both bof and eof true, no process is left and the window is cleared for a new one;
        // otherwise the last process is shown.
        if (rs->bof() && rs->eof()) {
            limparParaNovo();
            return;
        }
        rs->moveLast();
    } catch (const DbError &e) {
        AvisaFalha({QStringLiteral("ManutDefuntos"), QStringLiteral("Eliminar")}, e.numero());
        return;
    }
    ApresentaDefunto();
}

bool ManutFUNE::GravaNomes()
{
    QStringList nomes;
    // The names are read from Var(1) to Var(Total), in that order.
    for (int i = 1; i <= Varnomes::Total; ++i)
        nomes << c<QLineEdit>(QStringLiteral("Var(%1)").arg(i))->text();
    QString erro;
    // Any failure's text is shown to the operator, and false is returned.
    if (Varnomes::gravar(programa().ficheiro(Varnomes::Ficheiro), nomes, &erro))
        return true;
    dialogs().mensagem(erro, QStringLiteral("Gravar Nomes"), Icone::Exclamacao);
    return false;
}
