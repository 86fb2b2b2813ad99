// The client window's extras: the citizen card, the paste of a funeral, the funeral module, the
// photo choice, the postal-code search, and the filter of its boxes' focus and keys.
#include "clients/manutclientes.h"

#include "clients/proccliente.h"
#include "core/avisos.h"
#include "core/formulario.h"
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

} // namespace

// ---------------------------------------------------------------------------------------------
// Extras.

void ManutClientes::CartaoCC(bool apenasFoto)
{
    Ampulheta ampulheta;
    CitizenCardReader leitor(CitizenCardReader::cartaoNaPasta(programa().PastaDados));
    // The card photo goes through a folder of this workstation's own, never a shared citizen.jpg.
    QTemporaryDir temporaria;
    QString nome, nif, morada, localidade, postal;
    QImage foto;
    QString semFoto;
    try {
        if (!temporaria.isValid())
            throw ErroCartao(ErroCartao::FotoNaoGravada, QStringLiteral("Não foi possível criar uma pasta temporária."));
        leitor.OpenCard();
        nome = leitor.ReadField(1);
        if (nome.trimmed().isEmpty()) {
            leitor.CloseCard();
            dialogs().mensagem(QStringLiteral("Problemas na leitura do Cartão do Cidadão. Tente novamente."),
                               QStringLiteral("Erro na leitura do CC"), Icone::Informacao);
            return;
        }
        if (!apenasFoto) {
            nif = leitor.ReadField(9);
            morada = leitor.ReadAddressField(4);
            localidade = leitor.ReadAddressField(5);
            postal = leitor.ReadAddressField(6);
        }
        // A card without a usable photo still fills the rest, and says the photo is missing.
        try {
            const QString ficheiro = leitor.SavePhoto(temporaria.path());
            foto = lerImagem(ficheiro, &semFoto);
        } catch (const ErroCartao &e) {
            if (e.numero() != ErroCartao::SemFoto)
                throw;
            semFoto = e.texto();
        }
        leitor.CloseCard();
    } catch (const ErroCartao &e) {
        // Nothing read is shown: the client stays as it was.
        dialogs().mensagem(
            QStringLiteral("Problemas com o Leitor do Cartão do Cidadão. Código: %1\n%2").arg(e.numero()).arg(e.texto()));
        return;
    }
    if (!apenasFoto) {
        for (const auto &[caixa, texto] : {std::pair{"Nome", nome}, {"NContrib", nif}, {"Morada", morada},
                                           {"Localidade", localidade}})
            m_form->escrever(QString::fromUtf8(caixa), texto);
        seleccionarPostal(0, postal);
    }
    if (foto.isNull()) {
        dialogs().mensagem(QStringLiteral("O cartão não tem uma foto que se possa ler; a foto do cliente fica como estava.\n%1")
                               .arg(semFoto),
                           QStringLiteral("Leitura do Cartão do Cidadão"), Icone::Informacao);
        return;
    }
    mostrarFoto(foto);
}

void ManutClientes::Colar()
{
    const LigacaoFuneral l = lerDadosFuneral(QApplication::clipboard()->text(), dataTrabalho());
    mostrarLigacao(l); // an unknown date of death is stored as no date, not as a made-up one
}

void ManutClientes::BotFune()
{
    // This program's own process window, never another copy of the program.
    JanelaProcesso *processo = InterfacesJanelas::processo();
    if (!processo && Base::actual() && Janelas::registada(QStringLiteral("ManutFUNE"))) {
        Base::actual()->mostrarJanela(QStringLiteral("ManutFUNE"), Base::Estado::Normal);
        processo = InterfacesJanelas::processo();
    }
    if (!processo) {
        dialogs().mensagem(QStringLiteral("A janela dos processos não está disponível."), QStringLiteral("Módulo de Funerárias"));
        return;
    }
    const QString codigo = m_funeCodigo->text().trimmed();
    if (!codigo.isEmpty() && !processo->mostrarProcesso(codigo))
        dialogs().mensagem(QStringLiteral("Não encontrei o processo %1.").arg(codigo), QStringLiteral("Módulo de Funerárias"));
    processo->trazerParaFrente();
}

void ManutClientes::EscolheFoto()
{
    m_gravar->setFocus(Qt::OtherFocusReason);
    PedidoFicheiro p;
    p.titulo = QStringLiteral("Carregar a figura");
    p.nome = QStringLiteral("foto.bmp");
    p.filtro = QStringLiteral("Fotos (*.bmp;*.jpg)|*.bmp;*.jpg");
    const auto ficheiro = dialogs().abrirFicheiro(p);
    if (!ficheiro)
        return;
    QString erro;
    const QImage img = lerImagem(*ficheiro, &erro);
    if (img.isNull()) {
        dialogs().mensagem(QStringLiteral("Erro ao carregar a Foto Cod: %1\n%2").arg(481).arg(erro));
        return;
    }
    mostrarFoto(img);
}

void ManutClientes::procuraPostal()
{
    // The whole list, from its first entry; none found leaves the last entry examined.
    const QString procurado = m_cpostal->currentText().toUpper();
    const int n = m_cpostal->count();
    for (int i = 0; i < n; ++i) {
        if (m_cpostal->itemText(i).toUpper().contains(procurado)) {
            m_cpostal->setCurrentIndex(i);
            return;
        }
    }
    if (n > 0)
        m_cpostal->setCurrentIndex(n - 1);
}
