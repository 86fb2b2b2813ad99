/*
 * Builds the calendar card window and the helpers it prints with. The Calendario functions find a
 * year's picture, load and save the one-line background text in Windows-1252, turn the typed
 * copies into a number, and drive PrinterPage. The window keeps the picture on screen in m_imagem,
 * and Imprimir prints that same image. The constructor builds the controls, then loads the text,
 * then loads the first year's picture.
 */
#include "documents/calendarios.h"

#include "core/controlos.h"
#include "core/janelas.h"
#include "core/formulario.h"
#include "core/programa.h"
#include "documents/pagelas.h"
#include "platform/caminhos.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/fotos.h"
#include "platform/printerpage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>

const QString Calendarios::NomeJanela = QStringLiteral("Calendários");
const QString Calendarios::Legenda = QStringLiteral("Creador de Calendários em PVC");

namespace Calendario {

// Example: 2012 looks for "PVC calendario 2012.jpg" in the data folder; if it is not found, the
// path from programa().ficheiro is returned even though no file exists there.
QString ficheiroAno(int ano)
{
    const QString nome = QStringLiteral("PVC calendario %1.jpg").arg(ano);
    return Caminhos::encontrarFicheiro(programa().PastaDados, nome).value_or(programa().ficheiro(nome));
}

std::optional<QString> lerTexto(const QString &pastaDados, QString *erro)
{
    const auto caminho = Caminhos::encontrarFicheiro(pastaDados, FicheiroTexto);
    // An absent file returns nothing and leaves `erro` untouched, which is how carregarTexto tells
    // absence apart from a read failure.
    if (!caminho)
        return std::nullopt;
    QFile f(*caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        if (erro)
            *erro = f.errorString();
        return std::nullopt;
    }
    // Only the first line is used; the loop strips both CR and LF, so a "\r\n" ending is fully
    // removed.
    QByteArray linha = f.readLine();
    while (linha.endsWith('\n') || linha.endsWith('\r'))
        linha.chop(1);
    return Cp1252::descodifica(linha);
}

bool gravarTexto(const QString &pastaDados, const QString &texto, QString *erro)
{
    // A text that Cp1252 refuses is rejected before any file is opened, so the old file stays as
    // it was.
    const QString recusa = Cp1252::recusa(QStringLiteral("Texto para o Fundo"), texto, FicheiroTexto);
    if (!recusa.isEmpty()) {
        if (erro)
            *erro = recusa;
        return false;
    }
    // An existing file is overwritten at the path where it was found; otherwise a new one is
    // created in pastaDados.
    QSaveFile f(Caminhos::encontrarFicheiro(pastaDados, FicheiroTexto).value_or(pastaDados + QLatin1Char('/') + FicheiroTexto));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write keeps the previous text.
    if (!f.open(QIODevice::WriteOnly) || f.write(Cp1252::codifica(texto) + "\r\n") < 0 || !f.commit()) {
        if (erro)
            *erro = f.errorString();
        return false;
    }
    return true;
}

int copias(const QString &texto)
{
    const auto n = Pagelas::numeroCopias(texto);
    // An empty result becomes ErroCopias 13, which Imprimir turns into its message.
    if (!n)
        throw Pagelas::ErroCopias{13};
    return *n;
}

void imprimir(PrinterPage &p, const QImage &imagem, int n, bool comTexto, const QString &texto)
{
    p.setOrientation(PrinterPage::Paisagem);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(10);
    p.setFontBold(false);
    p.Print({QStringLiteral(" ")}); // begins the job
    for (int i = 1; i <= n; ++i) {
        // A page break comes only between copies, so n copies give n pages; with n = 0 only the
        // blank first line is printed.
        if (i > 1)
            p.NewPage();
        // The picture starts at negative coordinates, so it runs past the top-left page edge.
        p.PaintPicture(imagem, -100, -50, 5000, 3200);
        if (comTexto) {
            // The font is set again for each copy because this block switches it to 6-point bold.
            p.setFontName(QStringLiteral("Arial"));
            p.setFontSize(6);
            p.setFontBold(true);
            p.setForeColor(0);
            p.setCurrentX(435);
            p.setCurrentY(2835);
            p.Print({texto});
        }
    }
    p.EndDoc();
}

} // namespace Calendario

Calendarios::Calendarios(QWidget *parent) : QWidget(parent)
{
    setObjectName(NomeJanela);
    setWindowTitle(Legenda);
    setAttribute(Qt::WA_DeleteOnClose);
    montar();
    carregarTexto();
    // The first year's picture until a year is chosen.
    m_imagem = lerImagem(Calendario::ficheiroAno(Calendario::Anos[0]));
    // A picture that could not be read shows an empty label.
    m_image1->setPixmap(m_imagem.isNull() ? QPixmap() : QPixmap::fromImage(m_imagem));
}

void Calendarios::montar()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFixedSize(twipsParaPixeis(9795), twipsParaPixeis(6630));

    auto *ano = new QLabel(QStringLiteral("Ano:"), this);
    ano->setObjectName(QStringLiteral("Label1(3)"));
    QFont negrito = ano->font();
    negrito.setBold(true);
    negrito.setPointSizeF(12);
    ano->setFont(negrito);
    ano->move(twipsParaPixeis(300), twipsParaPixeis(210));
    auto *grupo = new QButtonGroup(this);
    // Left edges, in twips, of the five year options.
    static const int esquerdas[5] = {1290, 3000, 4710, 6390, 8070};
    for (int i = 0; i < 5; ++i) {
        m_anos[i] = CriaOpcao(this, QStringLiteral("Ano(%1)").arg(i), QString::number(Calendario::Anos[i]));
        m_anos[i]->setGeometry(rectanguloTwips(esquerdas[i], 210, 1485, 315));
        m_anos[i]->setFont(negrito);
        m_anos[i]->setEnabled(i < Calendario::AnosActivos);
        grupo->addButton(m_anos[i], i);
    }
    m_anos[0]->setChecked(true);
    // idClicked gives the option index 0 to 4 that escolherAno receives.
    connect(grupo, &QButtonGroup::idClicked, this, &Calendarios::escolherAno);

    m_image1 = new QLabel(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setScaledContents(true);
    m_image1->setGeometry(rectanguloTwips(60, 510, 9645, 5025));

    auto *rotulo = new QLabel(QStringLiteral("Escreva o Texto para o Fundo: "), this);
    rotulo->setObjectName(QStringLiteral("Label1(0)"));
    rotulo->move(twipsParaPixeis(180), twipsParaPixeis(5340));
    m_textoFundo = CriaCaixa(this, QStringLiteral("TextoFundo"));
    m_textoFundo->setGeometry(rectanguloTwips(2700, 5310, 6855, 315));

    auto *painel1 = new QFrame(this);
    painel1->setObjectName(QStringLiteral("SSPanel1"));
    painel1->setFrameShape(QFrame::Panel);
    painel1->setGeometry(rectanguloTwips(210, 5700, 3945, 855));
    auto *ncopias = new QLabel(QStringLiteral("Nº de cópias"), painel1);
    ncopias->setObjectName(QStringLiteral("Label1(1)"));
    ncopias->move(twipsParaPixeis(60), twipsParaPixeis(60));
    m_ncopias = CriaCaixa(painel1, QStringLiteral("Ncópias"));
    m_ncopias->setAlignment(Qt::AlignCenter);
    m_ncopias->setGeometry(rectanguloTwips(390, 360, 495, 285));
    m_ncopias->setText(QStringLiteral("1"));
    m_impTexto = CriaMarca(painel1, QStringLiteral("Imp_Texto"), QStringLiteral("Imprimir Texto no Fundo"));
    m_impTexto->setGeometry(rectanguloTwips(1710, 330, 2200, 285));
    m_impTexto->setChecked(true);

    auto *painel2 = new QFrame(this);
    painel2->setObjectName(QStringLiteral("SSPanel2"));
    painel2->setFrameShape(QFrame::Panel);
    painel2->setGeometry(rectanguloTwips(4230, 5700, 5415, 855));
    auto botao = [this, painel2](const QString &nome, const QString &legenda, QRect lugar, void (Calendarios::*f)()) {
        auto *b = new QPushButton(legenda, painel2);
        b->setObjectName(nome);
        b->setGeometry(lugar);
        connect(b, &QPushButton::clicked, this, f);
    };
    botao(QStringLiteral("Imprimir"), QStringLiteral("&Imprimir"), rectanguloTwips(390, 120, 1335, 615), &Calendarios::Imprimir);
    botao(QStringLiteral("Gravar2"), QStringLiteral("&Gravar"), rectanguloTwips(2100, 120, 1335, 615), &Calendarios::Gravar2);
    botao(QStringLiteral("Sair"), QStringLiteral("&Sair"), rectanguloTwips(3750, 120, 1245, 615), &Calendarios::Sair);
}

void Calendarios::carregarTexto()
{
    // The agency name is the default; the saved text replaces it, and a message appears only when
    // the file exists but cannot be read.
    m_textoFundo->setText(programa().NomeFunerária);
    QString erro;
    const auto texto = Calendario::lerTexto(programa().PastaDados, &erro);
    if (texto)
        m_textoFundo->setText(*texto);
    else if (!erro.isEmpty())
        dialogs().mensagem(QStringLiteral("Erro abertura do Creador de Calendários nº 75\n") + erro);
}

void Calendarios::escolherAno(int indice)
{
    // Index 0 picks Anos[0] and every other index picks Anos[1]. Example: index 1 gives 2012.
    const QString ficheiro = Calendario::ficheiroAno(Calendario::Anos[indice == 0 ? 0 : 1]);
    QString erro;
    const QImage img = lerImagem(ficheiro, &erro);
    // On failure the previous picture stays both shown and printed.
    if (img.isNull()) {
        dialogs().mensagem(QStringLiteral("Não foi encontrado o calendário do ano: %1").arg(erro), Legenda, Icone::Exclamacao);
        return;
    }
    m_imagem = img;
    m_image1->setPixmap(QPixmap::fromImage(m_imagem));
}

void Calendarios::Gravar2()
{
    QString erro;
    if (!Calendario::gravarTexto(programa().PastaDados, m_textoFundo->text(), &erro))
        dialogs().mensagem(QStringLiteral("Não foi possível gravar o texto em %1: %2").arg(Calendario::FicheiroTexto, erro), Legenda,
                           Icone::Exclamacao);
}

void Calendarios::Imprimir()
{
    const QString erro = QStringLiteral("Erro impressão de Calendários em PVC nº: %1");
    try {
        // The copies are parsed before the printer is taken, so a bad count throws before anything
        // is printed.
        const int n = Calendario::copias(m_ncopias->text());
        Pagelas::comImpressora([&](PrinterPage &p) {
            Calendario::imprimir(p, m_imagem, n, m_impTexto->isChecked(), m_textoFundo->text());
        });
    } catch (const Pagelas::ErroCopias &e) {
        dialogs().mensagem(erro.arg(e.numero));
    } catch (const PrinterError &e) {
        dialogs().mensagem(erro.arg(e.numero()));
    }
}

void Calendarios::Sair()
{
    Janelas::fechar(this);
}
