#pragma once
// The listings window "Listagens e estatísticas": the filters and sort orders of a listing of
// deceased persons, the listing in "Listagem" with its subtotal rows, the counts by sex and
// age band in "IdadeX" and five count labels, and the buttons that list, print the listing,
// print the statistics, chart them and export the grid. While it is open the process window
// is disabled.
//
// Controls by objectName: "Opção" (the seven filter tabs), "CódigoX", "CódigoY", "Ajuda", "NomeX",
// "NomeY", "DataX", "DataY", "Masculino", "Femenino", "CausaX", "CausaY", "CemitérioX",
// "CemitérioY", "LocalidadeX", "LocalidadeY", "FreguesiaX", "FreguesiaY", "ConcelhoX",
// "ConcelhoY", "DistritoX", "DistritoY", "Ordenação(1)".."Ordenação(10)", "ComTotais",
// "SubOrd(1)".."SubOrd(6)", "Visualizar", "Excel(0)", "Excel(1)", "Listagem", "IdadeX",
// "Nclientes", "Nmasculinos", "Nfemeninos", "Nadultos", "Ncrianças", "ImprimirEsta",
// "Imprimir", "Estatisticas", "Sair".

#include "listings/impressaolistagem.h"
#include "listings/listagem.h"

#include <QWidget>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTimer;
class Database;
class ModeloListagem;
struct sqlite3;

class ListagensFune : public QWidget {
    Q_OBJECT
public:
    explicit ListagensFune(QWidget *parent = nullptr);
    ~ListagensFune() override;

    static const QString NomeJanela; // "ListagensFune"

    FiltrosListagem filtros() const;
    // What the printouts read from the window as it stands.
    DadosImpressao dadosImpressao() const;
    // A listing is being ordered: Visualizar returns at once and the pass goes on a slice at a
    // time from the event loop, the grid showing its rows as their order becomes known.
    bool emCurso() const { return m_passagem != nullptr; }
    // What one slice of the pass reads before the window answers again (ms; 0: one row).
    static inline int Fatia = 30;

signals:
    // The pass of a listing ended: shown with its counts, stopped, or failed.
    void listagemTerminada();

public slots:
    void Visualizar();
    void LimpaListagens();
    void Imprimir();
    void ImprimirEsta();
    void Estatisticas();
    void Ajuda();
    void Exportar(int indice); // Excel(0) worksheet, Excel(1) text-document table
    void Sair();
    // Esc: stops the listing being ordered; the grid and the counts are left empty.
    void Cancelar();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void montar();
    void cabecalhoListagem();
    void contagens(const Listagem::Resultado &r);
    void passo(int ms = -1); // a slice of `ms` (-1: Fatia)
    void terminar(int erroCursor);
    void parar();
    void interrompida();
    bool aguardar();
    // Runs a read of the listing's rows under the hourglass; a failure is told, false then.
    bool lerListagem(const std::function<void()> &leitura);
    void ordenarColuna(int coluna);
    std::vector<QStringList> linhas(size_t desde, size_t n) const;
    void imprimirCom(const std::function<QString(PrinterPage &)> &impressao, const QString &inicio);
    void activarProcesso(bool activo);

    QTabWidget *m_opcao = nullptr;
    QLineEdit *m_codigoX, *m_codigoY, *m_nomeX, *m_nomeY, *m_causaX, *m_causaY, *m_cemiterioX, *m_cemiterioY,
        *m_localidadeX, *m_localidadeY, *m_freguesiaX, *m_freguesiaY, *m_concelhoX, *m_concelhoY;
    QDateEdit *m_dataX, *m_dataY;
    QCheckBox *m_masculino, *m_feminino, *m_comTotais;
    QComboBox *m_distritoX, *m_distritoY;
    QButtonGroup *m_ordenacao, *m_subOrdenacao;
    QTableView *m_listagem;
    ModeloListagem *m_modelo;
    QTableWidget *m_idades;
    QLabel *m_nClientes, *m_nMasculinos, *m_nFemininos, *m_nAdultos, *m_nCriancas;
    QString m_textoOrdenacao, m_textoSubOrdenacao; // of the last query
    // The listing being ordered, on the connection it started on.
    std::unique_ptr<Listagem::Passagem> m_passagem;
    FiltrosListagem m_filtrosPassagem;
    Database *m_bdPassagem = nullptr;
    sqlite3 *m_ligacao = nullptr;
    QTimer *m_fatia = nullptr;
    size_t m_mostradas = 0;     // rows of the pass handed to the grid
    bool m_noPasso = false;     // inside the engine's read
    bool m_aAguardar = false;   // letting the window answer from inside it
    bool m_parar = false;       // stop at the end of the read
    bool m_repetir = false;     // then list again (a new Visualizar)
    bool m_fechar = false;      // then close (the window was closed)
    bool m_erroLeitura = false; // a failed window of cells was reported
};
