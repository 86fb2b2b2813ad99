#pragma once
// The obituary window "PubliNet" and the mass-notice window "PubliNetMissas": one class, driven
// by the table of their differences (publishing/publicacao.h). The operator lists processes by
// the filter tabs ("Visualizar"), adds one through the deceased search ("Inserir"), marks rows by
// a click on them, and then builds the page ("Gerar"), previews it ("Prévisualizar") and
// publishes it ("Publicar": the web folder sent by FTP, publishing/envioweb.h, with its progress,
// status mark and log on the publishing panel). While a run is busy (setOcupada) the buttons that
// start another are off and the window refuses to close; an upload is stopped by closing the
// window (every step of it has a timeout as well).
//
// Controls by objectName: "Opção" (tabs), "DataX", "DataY", "Intervalo(0)".."Intervalo(4)",
// "NomeX", "NomeY", "TipoX", "TipoY", "CódigoX", "CódigoY", "Ajuda", "Ordenação(1)".."(6)",
// "SubOrdena(0)", "SubOrdena(1)", "Missa7", "MissaMês" (masses), "Listagem", "Visualizar",
// "Excel", "Gerar", "Prévisualizar", "Publicar", "Sair", "Nclientes", "Sclientes", "DesSel(0)",
// "DesSel(1)", "Inserir"; generation panel "Pgerar" with "Gpagina", "Tdefuntos", "Ldatax",
// "LdataY", "Oração", "Percentagem", "Registo", "GeSair"; publishing panel "Ppublicar" with
// "TituloP(0)".."(3)", "PercentagemP(0)".."(3)", "PubliStatus(0)".."(3)", "Mensagens", "PubliSair".

#include "publishing/envioweb.h"
#include "publishing/geracaopagina.h"
#include "publishing/publicacao.h"

#include <QWidget>
#include <functional>

class Formulario;
class ModeloLinhas;
class QButtonGroup;
class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableView;

class PubliNet : public QWidget {
    Q_OBJECT
public:
    explicit PubliNet(TipoPublicacao tipo = TipoPublicacao::Necrologia, QWidget *parent = nullptr);
    ~PubliNet() override;

    const DiferencasPublicacao &dif() const { return diferencas(m_tipo); }
    TipoPublicacao tipo() const { return m_tipo; }
    const GrelhaPublicacao &grelha() const { return m_grelha; }
    QStringList codigosMarcados() const { return m_grelha.codigosMarcados(); }
    FiltrosPublicacao filtros() const;
    // The web folder the page is built in, previewed from and published from.
    QString pastaWeb() const;
    // The page's file in the web folder (its name from the settings record as saved).
    QString caminhoPagina() const;
    // Whether a run of "Gerar" has completed since the window opened.
    bool paginaGerada() const { return m_gerada; }

    // What "Publicar" runs instead of the FTP upload of the web folder (nothing replaces it in the
    // program).
    void setAccaoPublicar(std::function<void(PubliNet &)> accao);
    // Whether the FTP upload runs now.
    bool aPublicar() const;
    // A busy run: "Gerar", "Prévisualizar", "Publicar" and "Sair" are off and the window refuses
    // to close; when it ends they come back ("Prévisualizar" and "Publicar" once a page exists).
    void setOcupada(bool ocupada);
    bool ocupada() const { return m_ocupada; }

    // The publishing panel, for the upload: shown over the tabs and the grid, and its controls.
    void mostrarPainelPublicar(bool mostrar);
    QProgressBar *percentagemP(int i) const;
    QPushButton *publiStatus(int i) const;
    QPlainTextEdit *mensagens() const { return m_mensagens; }

public slots:
    void Visualizar();
    void Inserir();
    void marcar(int linha);   // a click on data row `linha` (0-based)
    void DesSel(int i);       // 0 "Limpa", 1 "Selecciona"
    void Intervalo(int i);
    void Excel();
    void Ajuda();
    void Gerar();
    void GeSair();
    void Previsualizar();
    void Publicar();
    void PubliSair();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void montar();
    QWidget *montarSeparadores();
    QWidget *montarPainelGerar();
    QWidget *montarPainelPublicar();
    void actualizarGrelha();
    void actualizarBotoes();
    void publicarFtp();
    void marcarEstado(bool publicado);

    TipoPublicacao m_tipo;
    GrelhaPublicacao m_grelha;
    Formulario *m_form = nullptr;
    ModeloLinhas *m_modelo = nullptr;
    QTableView *m_listagem = nullptr;
    QStackedWidget *m_pilha = nullptr;
    QButtonGroup *m_ordenacao = nullptr, *m_subOrdena = nullptr, *m_intervalo = nullptr;
    QCheckBox *m_missa7 = nullptr, *m_missaMes = nullptr;
    QLabel *m_nclientes = nullptr, *m_sclientes = nullptr;
    QPushButton *m_gerar = nullptr, *m_previsualizar = nullptr, *m_publicar = nullptr, *m_sair = nullptr,
                *m_geSair = nullptr, *m_publiSair = nullptr;
    QLabel *m_gpagina = nullptr, *m_tdefuntos = nullptr, *m_ldataX = nullptr, *m_ldataY = nullptr;
    QPlainTextEdit *m_oracao = nullptr, *m_registo = nullptr, *m_mensagens = nullptr;
    QProgressBar *m_percentagem = nullptr;
    QProgressBar *m_percentagemP[4] = {};
    QPushButton *m_publiStatus[4] = {};
    std::function<void(PubliNet &)> m_accaoPublicar;
    EnvioWeb *m_envio = nullptr;
    bool m_ocupada = false;
    bool m_gerada = false;
};

// Registers the publishing windows ("PubliNet", "PubliNetMissas", "frmBrowser", "PubliMail") with the main
// window's registry.
void registarJanelasPublicacao();
