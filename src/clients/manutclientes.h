#pragma once
// The client window "Clientes": shows a client, finds one by code, steps through the file,
// starts a new client, saves, deletes and searches, with the funeral link, the photo in
// fotosC, the citizen-card reading and the paste of a funeral copied in the process window.
// The record being edited lives in the boxes; FichaCliente is the same record without widgets.
// A child of the main window's frame; other windows reach it through JanelaClientes.

#include "clients/fichacliente.h"
#include "core/interfacesjanelas.h"

#include <QImage>
#include <QWidget>
#include <memory>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class FiltroCliente;
class Formulario;

class ManutClientes : public QWidget, public JanelaClientes {
    Q_OBJECT
public:
    explicit ManutClientes(QWidget *parent = nullptr);
    ~ManutClientes() override;

    // JanelaClientes
    void mostrarCliente(const QString &codigo) override;
    void trazerParaFrente() override;
    void novoClienteCom(const QVariantMap &campos) override;

    // The record as the boxes hold it, and the boxes from a record.
    FichaCliente ficha() const;
    void mostrarFicha(const FichaCliente &f);

    // Whether the code shown is a new client ("NOVO Cliente" on green); the process window
    // marks a client it hands over as new.
    bool novo() const { return m_novo; }
    void marcarNovo(bool novo);
    const QImage &foto() const { return m_foto; }

public slots:
    void ApresentaCliente();       // the current row of RsClientes into the boxes
    void ProcuraCodigo();          // the look-up when `Código` is left
    void FichPosic(int n);         // 1 first, 2 previous, 3 next, 4 last
    void Novo();
    void Gravar();                 // Bot_grava
    void Eliminar();
    void Procurar();               // `Procurar` and `Procurar2`
    void Sair();
    void CartaoCC(bool apenasFoto = false);
    void Colar();
    void BotFune();
    void EscolheFoto();            // `Image1` click

protected:
    void showEvent(QShowEvent *ev) override;
    void closeEvent(QCloseEvent *ev) override;

private:
    static const QString LegendaCodigo; // the code panel's caption when the code is on file
    std::unique_ptr<FiltroCliente> m_filtro; // the boxes' colours, keys and look-ups (clients/filtrocliente.h)
    void montar();
    // A control of the table by its name (a name it lacks throws); a pick list gets its entries.
    QWidget *caixa(const char *nome) const;
    QComboBox *lista(const char *nome, const QStringList &entradas = {}) const;
    void carregar();
    void carregarListas();
    bool listasTem(const FichaCliente &f) const;
    void actualizaContadores();
    void mostrarLigacao(const LigacaoFuneral &l); // the funeral tab's boxes
    void mostrarFoto(const QImage &img);
    void lerFotoCliente(const QString &codigo);
    bool gravarFoto(const QString &codigo);
    void seleccionarPostal(qint64 item, const QString &texto);
    void actualizaLimite();
    void procuraPostal();
    QDate dataTrabalho() const;

    bool m_novo = false;
    bool m_carregada = false;
    QString m_tagCodigo;  // the code last shown by navigation
    int m_numPostais = 0; // postal entries loaded with the window
    QImage m_foto;
    ClienteGuardado m_guardado;   // the stored client shown; not read for a new one
    QString m_textoPostalMostrado; // what the postal box showed with it

    Formulario *m_form = nullptr; // the client's boxes, built from its table of fields
    QGroupBox *m_painelCodigo = nullptr; // Painel(1)
    QLineEdit *m_codigo = nullptr;
    QLineEdit *m_nome = nullptr;
    QToolButton *m_cartao = nullptr;
    QLabel *m_ultimo = nullptr;
    QLabel *m_totClientes = nullptr;
    QComboBox *m_cpostal = nullptr;
    QLabel *m_imagem = nullptr;
    QPushButton *m_gravar = nullptr;
    QTabWidget *m_dados = nullptr;
    QLineEdit *m_descGeral = nullptr;
    QLineEdit *m_totDebito = nullptr;
    QButtonGroup *m_credito = nullptr;
    QLineEdit *m_limCredito = nullptr;
    QComboBox *m_banco = nullptr;
    QComboBox *m_pais = nullptr;
    QLineEdit *m_tipoCliente = nullptr;
    QComboBox *m_zona = nullptr;
    QComboBox *m_vendedor = nullptr;
    QPlainTextEdit *m_observacoes = nullptr;
    QLineEdit *m_dataCriacao = nullptr;
    QLineEdit *m_funeCodigo = nullptr;
    QDateEdit *m_funeData = nullptr;
};
