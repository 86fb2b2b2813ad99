// The e-mail window "PubliMail" from the main window's menu, against a real SMTP server on
// 127.0.0.1 (aiosmtpd): what it opens with, the main window disabled while it is open, a message
// sent to the joined recipients with its body and attachment, a refused login, a missing
// attachment and a subject with a line break.

#include "publishing/publimail.h"
#include "publishing/publinet.h"

#include "pastapublicacao.h"
#include "support/servidoresteste.h"

#include "core/base.h"
#include "core/dadosconfig.h"
#include "core/janelas.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// The agency name is padded to 40 characters, and the subjects are expected to keep those blanks.
const QString Agencia = QStringLiteral("Funerária São João").leftJustified(40);

// The fixture sets the agency name and the mail settings, each padded to 35 characters, then shows
// the main window the menu is opened from.
struct JanelaEmail : testing::Test, PastaPublicacao {
    std::unique_ptr<Base> base;
    QPointer<PubliMail> janela;

    JanelaEmail()
    {
        registarJanelasPublicacao();
        programa().NomeFunerária = Agencia;
        DadosConfig &d = dadosConfig();
        d.Email1 = QStringLiteral("necrologia@jornal.pt").leftJustified(35);
        // An all-blank second address shows as the empty item 1 in the list and as the empty slot
        // ";;" in the joined item 3.
        d.Email2 = QString(35, ' ');
        d.Email3 = QStringLiteral("avisos@diario.pt").leftJustified(35);
        d.Temail = QStringLiteral("agencia@funeraria.pt").leftJustified(35);
        base = std::make_unique<Base>();
        base->show();
    }
    // The mail window goes first, then the window registry is cleared, and the main window is
    // released last.
    ~JanelaEmail() override
    {
        delete janela;
        Janelas::esquecerTodas();
        base.reset();
    }
    // Picks item 7 of Menu_Publicações; an ASSERT failure inside this void helper ends only the
    // helper, not the test.
    void abrir()
    {
        base->escolher(QStringLiteral("Menu_Publicações"), 7);
        janela = qobject_cast<PubliMail *>(Janelas::existente(PubliMail::NomeJanela));
        ASSERT_NE(janela, nullptr);
    }
    // Looks a child up by object name; a missing child fails the test without stopping it and
    // returns null.
    template <typename T> T *ctl(const char *nome)
    {
        T *w = janela->findChild<T *>(QString::fromUtf8(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    void clicar(const char *b) { QTest::mouseClick(ctl<QPushButton>(b), Qt::LeftButton); }
    QString estado() { return ctl<QPlainTextEdit>("Mensagem")->toPlainText(); }
    // Writes the server address and credentials into the settings; the later test changes them
    // after the window is open and its next send uses them, so they are read at send time.
    void servidor(const ServidorSmtp &s, const QString &utilizador, const QString &palavra)
    {
        DadosConfig &d = dadosConfig();
        d.TSMTP = s.endereco().leftJustified(35);
        d.Tuser = utilizador.leftJustified(35);
        d.Tpass = palavra.leftJustified(35);
    }
    // The status reads "sending" right after the click, so the send runs asynchronously; waits up
    // to 20 s for aEnviar to clear and returns whether it did.
    bool enviar()
    {
        clicar("EnviarEmail");
        EXPECT_EQ(estado(), "A enviar o Email. Aguarde...");
        return QTest::qWaitFor([&] { return !janela->aEnviar(); }, 20000);
    }
};

TEST_F(JanelaEmail, opensFromTheMenuWithTheSettingsLists_andHoldsTheMainWindowUntilItCloses)
{
    // The mensagens folder does not exist before the window opens and does exist after.
    ASSERT_FALSE(QDir(ficheiro("mensagens")).exists());
    abrir();
    EXPECT_EQ(janela->windowTitle(), "TALV - Envio de Email's");
    EXPECT_TRUE(janela->isVisible());
    EXPECT_FALSE(base->isEnabled());
    EXPECT_TRUE(janela->isEnabled());
    EXPECT_TRUE(QDir(ficheiro("mensagens")).exists());
    EXPECT_EQ(ctl<QListWidget>("File1")->count(), 0);
    auto *destino = ctl<QComboBox>("EmailDestino");
    EXPECT_EQ(destino->currentText(), "necrologia@jornal.pt");
    // The list holds three addresses plus all of them joined.
    ASSERT_EQ(destino->count(), 4);
    EXPECT_EQ(destino->itemText(1), "");
    EXPECT_EQ(destino->itemText(3), "necrologia@jornal.pt;;avisos@diario.pt");
    EXPECT_EQ(ctl<QLineEdit>("EmailOriginal")->text(), "agencia@funeraria.pt");
    auto *assunto = ctl<QComboBox>("Assunto");
    EXPECT_EQ(assunto->currentText(), "Necrologia-" + Agencia); // the name's blanks included
    ASSERT_EQ(assunto->count(), 3);
    EXPECT_EQ(assunto->itemText(0), "Necrologia a publicar de " + Agencia);
    EXPECT_EQ(assunto->itemText(1), "Missa a publicar de " + Agencia);
    EXPECT_EQ(assunto->itemText(2), Agencia);
    clicar("Sair");
    // Sair deletes the window later, so posted deferred deletes are flushed before checking the
    // QPointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull());
    EXPECT_TRUE(base->isEnabled());

    // Opened again it starts afresh, and lists the predefined bodies; a click loads one.
    escrever("mensagens/Pedido.rtf", "{\\rtf1\\ansi\\ansicpg1252 Pedimos a publica\\'e7\\'e3o do aviso junto.\\par {\\b Obrigado.}}");
    // The extension matches regardless of case, so Simples.RTF is listed while outro.txt is not.
    escrever("mensagens/Simples.RTF", "Texto simples \xe0 parte.\r\n");
    escrever("mensagens/Estragado.rtf", "{\\rtf1" + QByteArray(300, '{') + "x" + QByteArray(301, '}'));
    escrever("mensagens/outro.txt", "não é mensagem");
    abrir();
    auto *lista = ctl<QListWidget>("File1");
    // Three entries, in the order Estragado, Pedido, Simples.
    ASSERT_EQ(lista->count(), 3);
    // Clicks the centre of the item's rectangle in the viewport, the way a user would.
    auto clicarLista = [&](int i) {
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->item(i)).center());
    };
    EXPECT_EQ(lista->item(1)->text(), "Pedido.rtf");
    clicarLista(1);
    auto *corpo = ctl<QTextEdit>("TextoAnexoRTF");
    EXPECT_EQ(corpo->toPlainText().trimmed(), "Pedimos a publicação do aviso junto.\nObrigado.");
    EXPECT_TRUE(corpo->toHtml().contains("font-weight:700")) << corpo->toHtml().toStdString(); // shown as written
    clicarLista(2);
    EXPECT_EQ(corpo->toPlainText(), "Texto simples à parte.");
    clicarLista(0); // a damaged one says why and leaves the body
    EXPECT_TRUE(estado().startsWith("Não consegui ler a mensagem \"Estragado.rtf\": O ficheiro RTF está danificado"))
        << estado().toStdString();
    EXPECT_EQ(corpo->toPlainText(), "Texto simples à parte.");
}

TEST_F(JanelaEmail, sendsToTheJoinedRecipientsWithTheBodyAndTheAttachment)
{
    ServidorSmtp smtp("agencia@funeraria.pt", "segredo");
    servidor(smtp, "agencia@funeraria.pt", "segredo");
    escrever("Textos/texto.doc", "documento à publicar");
    abrir();
    // The attachment through the file dialog; a cancelled dialog keeps it.
    pasta.dialogos.responderTexto(ficheiro("Textos/texto.doc")).responderCancelar();
    clicar("Pesquisar");
    clicar("Pesquisar");
    EXPECT_EQ(ctl<QLineEdit>("Anexo")->text(), ficheiro("Textos/texto.doc"));
    // The first recorded request shows the filter in "label|patterns" form and a start folder of
    // Textos.
    const auto &pedido = pasta.dialogos.registos().front().ficheiro;
    EXPECT_TRUE(pedido.filtro.startsWith("Todos os Formatos (*.rtf;*.doc;*.docx)|*.rtf;*.doc;*.docx|Formato BRAXEL"));
    EXPECT_EQ(QDir(pedido.pasta), QDir(ficheiro("Textos")));

    // Item 3 is the joined list of addresses, and subject 1 is the mass subject.
    ctl<QComboBox>("EmailDestino")->setCurrentIndex(3);
    ctl<QComboBox>("Assunto")->setCurrentIndex(1);
    ctl<QTextEdit>("TextoAnexoRTF")->setHtml("<p><b>Exmos. Senhores</b>,</p><p>Segue a missa de <i>José Conceição</i>.</p>");
    ASSERT_TRUE(enviar());
    EXPECT_EQ(estado(), "Email enviado com Sucesso!") << estado().toStdString();
    const QList<QJsonObject> recebidas = smtp.mensagens();
    ASSERT_EQ(recebidas.size(), 1);
    const QJsonObject &m = recebidas[0];
    // The blank second address gives no envelope recipient.
    EXPECT_EQ(m["rcpt_tos"].toArray(), (QJsonArray{"necrologia@jornal.pt", "avisos@diario.pt"}));
    EXPECT_EQ(m["to"].toString(), "Jornal <necrologia@jornal.pt>, Jornal <avisos@diario.pt>");
    EXPECT_EQ(m["mail_from"].toString(), "agencia@funeraria.pt");
    // Both sides are trimmed, so the padded name's trailing blanks do not decide the result.
    EXPECT_EQ(m["subject"].toString().trimmed(), ("Missa a publicar de " + Agencia).trimmed());
    const QJsonArray partes = m["partes"].toArray();
    ASSERT_EQ(partes.size(), 2);
    // The body is the rich editor's plain text in UTF-8 with CR LF line ends, sent as base64.
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(partes[0].toObject()["dados"].toString().toLatin1())),
              "Exmos. Senhores,\r\nSegue a missa de José Conceição.");
    EXPECT_EQ(partes[1].toObject()["nome"].toString(), "texto.doc");
    EXPECT_EQ(QByteArray::fromBase64(partes[1].toObject()["dados"].toString().toLatin1()), ler("Textos/texto.doc"));
    EXPECT_TRUE(smtp.bruta(0).contains("Content-Disposition: inline; filename=\"texto.doc\"\r\n"));
}

TEST_F(JanelaEmail, aRefusedLoginAMissingAttachmentAndALineBreakInTheSubjectAreTold)
{
    ServidorSmtp smtp("agencia@funeraria.pt", "segredo");
    // The wrong password makes the server refuse the login.
    servidor(smtp, "agencia@funeraria.pt", "outra#1");
    abrir();
    ctl<QTextEdit>("TextoAnexoRTF")->setPlainText("x");
    ASSERT_TRUE(enviar());
    EXPECT_TRUE(estado().startsWith("O email não foi enviado: o servidor recusou o utilizador ou a palavra secreta (resposta do servidor: 535"))
        << estado().toStdString();
    // The status quotes the server's code but never the password that was typed.
    EXPECT_FALSE(estado().contains("outra#1"));
    EXPECT_TRUE(ctl<QPushButton>("EnviarEmail")->isEnabled());

    servidor(smtp, "agencia@funeraria.pt", "segredo");
    // A missing attachment is reported in a message box and nothing is sent.
    janela->setAnexo(ficheiro("Textos/nao-existe.doc"));
    clicar("EnviarEmail");
    EXPECT_EQ(pasta.dialogos.mensagens().back().texto,
              "O ficheiro a anexar \"" + ficheiro("Textos/nao-existe.doc") + "\" não existe ou não pode ser lido.\nO email não foi enviado.");
    janela->setAnexo("   "); // blanks: no attachment
    // A line break in the subject, here followed by a Bcc line, is refused before any connection
    // is made.
    ctl<QComboBox>("Assunto")->setCurrentText("Aviso\nBcc: outro@x.pt");
    clicar("EnviarEmail");
    EXPECT_EQ(pasta.dialogos.mensagens().back().texto, "O assunto e os endereços de email não podem ter mudanças de linha.");
    // Gives any send time to reach the server before checking that none arrived.
    QTest::qWait(200);
    EXPECT_TRUE(smtp.mensagens().isEmpty());
    ctl<QComboBox>("Assunto")->setCurrentText("Aviso");
    ASSERT_TRUE(enviar());
    EXPECT_EQ(estado(), "Email enviado com Sucesso!") << estado().toStdString();
    ASSERT_EQ(smtp.mensagens().size(), 1);
    // With a blank attachment, only the body part is sent.
    EXPECT_EQ(smtp.mensagens()[0]["partes"].toArray().size(), 1);
}

} // namespace

namespace {

TEST_F(JanelaEmail, screenshot)
{
    const QString pastaImagens = QString::fromLocal8Bit(qgetenv("FUNERARIAS_SHOTS"));
    if (pastaImagens.isEmpty())
        GTEST_SKIP() << "FUNERARIAS_SHOTS not set";
    // A server with no credentials, matched by the empty user and password written below.
    ServidorSmtp smtp;
    servidor(smtp, {}, {});
    escrever("mensagens/Pedido de publicação.rtf", "x");
    escrever("mensagens/Missa do 7º dia.rtf", "x");
    escrever("Textos/Necrologia José Conceição.docx", "x");
    abrir();
    janela->setAnexo(ficheiro("Textos/Necrologia José Conceição.docx"));
    ctl<QTextEdit>("TextoAnexoRTF")->setPlainText(
        "Exmos. Senhores,\n\nJunto enviamos a necrologia de José Conceição, para publicação na edição de amanhã.\n\n"
        "Com os melhores cumprimentos,\nFunerária São João");
    ASSERT_TRUE(enviar());
    EXPECT_TRUE(janela->grab().save(pastaImagens + "/publimail.png"));
}

} // namespace
