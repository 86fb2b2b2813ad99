#pragma once
// The address-book window "Manutenção de Endereços": one entry of one kind at a time, found by
// code or by a few letters of its name, stepped through, added, saved, deleted and sent into the place
// fields of the process window. Made once, minimised, while the main window loads, and kept for
// the whole run: "Minimizar" only minimises it. The document placeholders read the entry shown
// (saved or not) through entradaMostrada().
//
// After a save, an import, a pick or a delete the shared cursor RsEndereços holds the current
// kind in code order, on the entry; any other window may reopen it meanwhile, so every move
// first puts it back on the kind at the entry shown.
//
// Controls by objectName: "Tipo" (list of the sixteen kinds), "Código", "Nome", "Morada",
// "Localidade", "CPostal" (editable list of the postal entries), "NIF", "BICC", "SSCA",
// "Telefone", "Telefax", "Telemóvel", "Email", "Internet", "FichPosic(1)" to "FichPosic(4)",
// "Novo", "Gravar", "Eliminar", "Sair", "Procurar", "Listagem", "EnviaDados", and the hidden,
// disabled import buttons "Command1" (parishes) and "Command2" (municipal councils).

#include "clients/enderecos.h"
#include "clients/importacoes.h"
#include "core/interfacesjanelas.h"

#include <QWidget>

class Formulario;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

class ManutEnderecos : public QWidget, public JanelaEnderecos {
    Q_OBJECT
public:
    explicit ManutEnderecos(QWidget *parent = nullptr);
    ~ManutEnderecos() override;

    static const QString NomeJanela; // "ManutEndereços"
    static const QString Legenda;    // "Manutenção de Endereços"

    // JanelaEnderecos: the boxes as they stand (field names of `endereços`, with "tipo" and
    // "Distrito"); empty when every box is empty.
    QVariantMap entradaMostrada() const override;
    EntradaEndereco entradaDasCaixas() const;

    int tipoActual() const;
    // The kind switch: the kind's last entry, or a new entry when the kind has none.
    void seleccionarTipo(int tipo);
    // `Código` left: the entry of the kind with that code; not found, the boxes stay as they
    // are (a save then adds the new code) and the focus goes to `Nome`.
    void procurarCodigo();
    // FichPosic(1..4): first, previous, next, last entry of the kind.
    void navegar(int botao);
    void novo();
    // True when the entry was written.
    bool gravar();
    // True when the entry was deleted.
    bool eliminar();
    // "Procurar": the kind's entries whose name contains the text of `Nome`, into `Listagem`.
    void procurarNome();
    // A click on a row of `Listagem`.
    void escolherDaGrelha(int linha);
    // Ctrl+P in `CPostal`: the first postal entry that contains the typed text.
    void procurarPostal();
    // "Enviar para a ficha de Defuntos".
    void enviarDados();
    void minimizar();
    // The two hidden imports; true when the file was imported.
    bool importar(Importacao tipo);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void montar();
    void carregar();
    void carregarPostais();
    void apresentaEndereco();
    void mostrar(const EntradaEndereco &e);
    bool garantirCursor();
    void colocar();
    void ajustarMoldura();

    Formulario *m_form = nullptr; // the entry's boxes, by the columns of `endereços`
    QListWidget *m_tipo = nullptr;
    QLineEdit *m_codigo = nullptr;
    QLineEdit *m_nome = nullptr;
    QComboBox *m_cpostal = nullptr;
    QTableWidget *m_listagem = nullptr;
    QPushButton *m_importar[2] = {nullptr, nullptr};
    int m_tipoActual = 0;
    LinhasLidas m_lida;   // the stored row shown, for the save to compare
    QString m_codigoLido; // its code
};
