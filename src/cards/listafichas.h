#pragma once
// The record-card list "Lista_Fichas": processes selected by a range of codes, names or
// cemeteries and a period of death, listed in the grid, marked by a click, completed with
// clients, exported, and printed by mode (FichaOficial, read at every print: 0 the complete
// card, 1 the official declaration) or, when the listing type is a label sheet, as labels.
// While it is open the process window is disabled; it is enabled again however the list closes.
//
// Controls by objectName: "Opção" (tabs), "CódigoX", "CódigoY", "Ajuda", "NomeX", "NomeY",
// "TipoX", "TipoY", "DataX", "DataY", "Ordenação(1)" to "Ordenação(6)", "TipoListagem",
// "Visualizar", "Excel(0)", "Excel(1)", "Listagem", "Nclientes", "Sclientes", "DesSel(0)",
// "DesSel(1)", "Inserir", "Imprimir", "Sair".

#include "cards/grelhafichas.h"
#include "cards/impressaofichas.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class PrinterPage;
class ModeloLinhas;
class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableView;

class ListaFichas : public QWidget {
    Q_OBJECT
public:
    explicit ListaFichas(QWidget *parent = nullptr);
    ~ListaFichas() override;

    static const QString NomeJanela; // "Lista_Fichas"
    static QString legenda(int fichaOficial);

    // Where the printouts go: the current printer (the system's default, or the built-in PDF).
    using FabricaPagina = std::function<std::shared_ptr<PrinterPage>()>;
    static void setFabricaPagina(FabricaPagina f); // empty: back to the current printer
    // The client search the Inserir command runs; true when it left RsClientes on a client.
    using EscolhaCliente = std::function<bool(QWidget *parent)>;
    static void setEscolhaCliente(EscolhaCliente f); // empty: the client search dialog

    const GrelhaFichas &grelha() const { return m_grelha; }
    FiltrosFichas filtros() const;

public slots:
    void Visualizar();
    void marcar(int linha); // a click on a row of the grid (0-based data row)
    void DesSel(int i);     // 0 clears every mark, 1 marks every listed row
    void Inserir();
    void Imprimir();
    void ordenar(int coluna); // a click on a column header
    void Ajuda();
    void exportar(int i);     // Excel(0) spreadsheet, Excel(1) text document

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void montar();
    void actualizarGrelha();
    void actualizarModo();
    void habilitarProcesso(bool habilitar);
    void mostrarMensagens(const ResultadoImpressao &r, const QString &rotina);

    GrelhaFichas m_grelha;
    ModeloLinhas *m_modelo = nullptr;
    QTableView *m_listagem = nullptr;
    QLineEdit *m_codigoX = nullptr, *m_codigoY = nullptr, *m_nomeX = nullptr, *m_nomeY = nullptr, *m_tipoX = nullptr,
              *m_tipoY = nullptr;
    QDateEdit *m_dataX = nullptr, *m_dataY = nullptr;
    QButtonGroup *m_ordenacao = nullptr;
    QComboBox *m_tipoListagem = nullptr;
    QLabel *m_nclientes = nullptr, *m_sclientes = nullptr;
    QPointer<QWidget> m_processo;
};
