#pragma once
// The e-mail window "PubliMail" ("TALV - Envio de Email's"): one message to a newspaper through
// the SMTP server of the settings — the sender and the recipients from the settings window (each
// of the three, or all of them joined by ";", each address then a recipient of its own, all
// shown as "Jornal"), a proposed subject, the plain text of the message body (typed, or one of the
// predefined bodies of the program folder's "mensagens"), and at most one attached file. While it
// is open the main window is disabled. Sending runs on the event loop (platform/clientesmtp.h):
// the window answers, and closing it stops a sending.
//
// Controls by objectName: "EmailOriginal", "EmailDestino", "Assunto", "Anexo", "Pesquisar",
// "TextoAnexoRTF", "File1", "Mensagem", "EnviarEmail", "Sair".

#include <QDialog>

class ClienteSmtp;
class Formulario;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;
struct ResultadoRede;

class PubliMail : public QDialog {
    Q_OBJECT
public:
    static inline const QString NomeJanela = QStringLiteral("PubliMail");
    static inline const QString Legenda = QStringLiteral("TALV - Envio de Email's");

    explicit PubliMail(QWidget *parent = nullptr);
    ~PubliMail() override;

    // The attached file, as the word processor gives the document it has just saved.
    void setAnexo(const QString &caminho);
    bool aEnviar() const;

public slots:
    void File1(const QString &nome);
    void Pesquisar();
    void EnviarEmail();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void montar();
    void carregar();
    void enviado(const ResultadoRede &r);
    void mostrarEstado(const QString &texto);
    void libertarPrincipal();

    Formulario *m_form = nullptr;
    QTextEdit *m_texto = nullptr;
    QListWidget *m_lista = nullptr;
    QPlainTextEdit *m_mensagem = nullptr;
    QPushButton *m_enviar = nullptr;
    ClienteSmtp *m_cliente = nullptr;
    QWidget *m_principal = nullptr;
};
