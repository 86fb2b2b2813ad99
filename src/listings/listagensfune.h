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

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableWidget;

class ListagensFune : public QWidget {
    Q_OBJECT
public:
    explicit ListagensFune(QWidget *parent = nullptr);
    ~ListagensFune() override;

    static const QString NomeJanela; // "ListagensFune"

    FiltrosListagem filtros() const;
    // What the printouts read from the window as it stands.
    DadosImpressao dadosImpressao() const;

public slots:
    void Visualizar();
    void LimpaListagens();
    void Imprimir();
    void ImprimirEsta();
    void Estatisticas();
    void Ajuda();
    void Exportar(int indice); // Excel(0) worksheet, Excel(1) text-document table
    void Sair();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void montar();
    void cabecalhoListagem();
    void mostrar(Listagem::Resultado r);
    // Puts the cells of the listing's rows up to `linha` (excluded) in the grid; false, with the
    // error shown, when reading them failed.
    bool preencherAte(int linha);
    bool completar() { return preencherAte(int(m_resultado.ordem.size())); }
    void imprimirCom(const std::function<QString(PrinterPage &)> &impressao, const QString &inicio);
    void activarProcesso(bool activo);

    QTabWidget *m_opcao = nullptr;
    QLineEdit *m_codigoX, *m_codigoY, *m_nomeX, *m_nomeY, *m_causaX, *m_causaY, *m_cemiterioX, *m_cemiterioY,
        *m_localidadeX, *m_localidadeY, *m_freguesiaX, *m_freguesiaY, *m_concelhoX, *m_concelhoY;
    QDateEdit *m_dataX, *m_dataY;
    QCheckBox *m_masculino, *m_feminino, *m_comTotais;
    QComboBox *m_distritoX, *m_distritoY;
    QButtonGroup *m_ordenacao, *m_subOrdenacao;
    QTableWidget *m_listagem, *m_idades;
    QLabel *m_nClientes, *m_nMasculinos, *m_nFemininos, *m_nAdultos, *m_nCriancas;
    QString m_textoOrdenacao, m_textoSubOrdenacao; // of the last query
    // The listing shown: its order, read into the grid a window at a time as the operator
    // scrolls (all of it before a sort, a printout or an export).
    Listagem::Resultado m_resultado;
    int m_preenchidas = 0;
};
