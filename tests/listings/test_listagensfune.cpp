// The listings window and the chart window, driven by their controls offscreen.

#include "listings/grafico2.h"
#include "listings/listagensfune.h"

#include "pastalistagem.h"

#include "core/janelas.h"
#include "core/modulogeral.h"
#include "platform/launcher.h"
#include "platform/printerrecorderpage.h"
#include "platform/relogio.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QApplication>
#include "platform/database.h"

#include <gtest/gtest.h>

namespace {

struct Janela {
    PastaListagem pasta;
    RelogioFixo relogio{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
    PrinterRecorderPage impressora;
    QWidget *fune = nullptr;
    std::unique_ptr<ListagensFune> j;

    Janela()
    {
        setRelogio(&relogio);
        setImpressoraListagens(&impressora);
        programa().NomeFunerária = QStringLiteral("Agência Teste").leftJustified(40);
        Janelas::registar(QStringLiteral("ManutFUNE"), [] { return new QWidget; });
        fune = Janelas::obter(QStringLiteral("ManutFUNE"));
        j = std::make_unique<ListagensFune>();
        j->show();
    }
    ~Janela()
    {
        j.reset();
        Janelas::esquecerTodas();
        setImpressoraListagens(nullptr);
        setRelogio(nullptr);
    }
    template <typename T>
    T *c(const QString &nome) const
    {
        T *w = j->findChild<T *>(nome);
        if (!w)
            throw std::runtime_error("controlo em falta: " + nome.toStdString());
        return w;
    }
    void clicar(const QString &nome) { QTest::mouseClick(c<QPushButton>(nome), Qt::LeftButton); }
    void marcar(const QString &nome) { c<QAbstractButton>(nome)->click(); }
    QString texto(const QString &label) const { return c<QLabel>(label)->text(); }
    void periodo2024()
    {
        c<QDateEdit>(QStringLiteral("DataY"))->setDate(QDate(2024, 12, 31));
    }
    QStringList coluna(int col) const
    {
        QStringList l;
        auto *g = c<QTableWidget>(QStringLiteral("Listagem"));
        for (int r = 0; r < g->rowCount(); ++r)
            l << (g->item(r, col) ? g->item(r, col)->text() : QString());
        return l;
    }
};

TEST(ListagensFune, opensOnItsDefaultsAndDisablesTheProcessWindowWhileOpen)
{
    Janela t;
    EXPECT_EQ(t.j->windowTitle(), QStringLiteral("Listagens e estatísticas"));
    EXPECT_EQ(t.c<QDateEdit>(QStringLiteral("DataX"))->date(), QDate(2024, 1, 1));
    EXPECT_EQ(t.c<QDateEdit>(QStringLiteral("DataY"))->date(), QDate(2024, 3, 15));
    EXPECT_EQ(t.c<QTabWidget>(QStringLiteral("Opção"))->tabText(t.c<QTabWidget>(QStringLiteral("Opção"))->currentIndex()),
              QStringLiteral("Ordenar"));
    EXPECT_EQ(t.c<QComboBox>(QStringLiteral("DistritoX"))->currentText(), QStringLiteral("Aveiro"));
    EXPECT_EQ(t.c<QComboBox>(QStringLiteral("DistritoY"))->currentText(), QStringLiteral("Viseu"));
    EXPECT_TRUE(t.c<QRadioButton>(QStringLiteral("Ordenação(1)"))->isChecked());
    EXPECT_TRUE(t.c<QRadioButton>(QStringLiteral("SubOrd(1)"))->isChecked());
    EXPECT_EQ(t.c<QLineEdit>(QStringLiteral("NomeY"))->text(), QString(40, QLatin1Char('z')));
    EXPECT_EQ(t.c<QTableWidget>(QStringLiteral("Listagem"))->rowCount(), 14);
    EXPECT_EQ(t.c<QTableWidget>(QStringLiteral("IdadeX"))->item(15, 0)->text(), QStringLiteral("75 e +"));
    EXPECT_FALSE(t.fune->isEnabled());
    t.clicar(QStringLiteral("Sair"));
    EXPECT_TRUE(t.fune->isEnabled());
}

TEST(ListagensFune, visualizarFillsGridSubtotalsCountsAndBands)
{
    Janela t;
    t.periodo2024();
    t.marcar(QStringLiteral("Ordenação(5)"));
    t.marcar(QStringLiteral("ComTotais"));
    t.clicar(QStringLiteral("Visualizar"));
    EXPECT_TRUE(t.pasta.dialogos().mensagens().empty());
    EXPECT_EQ(t.coluna(0), (QStringList{"P04", "P10", "", "P02", "P05", "", "P01", "P03", "P06", ""}));
    EXPECT_EQ(t.coluna(6).at(2), QStringLiteral("2,00"));
    auto *g = t.c<QTableWidget>(QStringLiteral("Listagem"));
    EXPECT_EQ(g->item(2, 5)->text(), QStringLiteral("Total:"));
    EXPECT_EQ(g->item(2, 5)->background().color(), QColor(128, 255, 255));
    EXPECT_NE(g->item(2, 0)->background().color(), QColor(128, 255, 255));
    EXPECT_EQ(t.texto(QStringLiteral("Nclientes")), QStringLiteral("7"));
    EXPECT_EQ(t.texto(QStringLiteral("Nmasculinos")), QStringLiteral("3"));
    EXPECT_EQ(t.texto(QStringLiteral("Nfemeninos")), QStringLiteral("4"));
    EXPECT_EQ(t.texto(QStringLiteral("Nadultos")), QStringLiteral("3"));
    EXPECT_EQ(t.texto(QStringLiteral("Ncrianças")), QStringLiteral("2"));
    auto *idades = t.c<QTableWidget>(QStringLiteral("IdadeX"));
    EXPECT_EQ(idades->item(15, 1)->text(), QStringLiteral("1"));
    EXPECT_EQ(idades->item(15, 2)->text(), QString());
    EXPECT_EQ(idades->item(3, 3)->text(), QStringLiteral("2"));

    // Women only: no men shows an empty label, not 0.
    t.marcar(QStringLiteral("Masculino"));
    t.clicar(QStringLiteral("Visualizar"));
    EXPECT_EQ(t.texto(QStringLiteral("Nmasculinos")), QString());
    EXPECT_EQ(idades->item(15, 1)->text(), QString());
}

TEST(ListagensFune, nothingFoundKeepsTheEmptiedRowsAndSaysSo)
{
    Janela t;
    t.periodo2024();
    t.clicar(QStringLiteral("Visualizar"));
    ASSERT_EQ(t.c<QTableWidget>(QStringLiteral("Listagem"))->rowCount(), 7);
    t.marcar(QStringLiteral("Masculino"));
    t.marcar(QStringLiteral("Femenino"));
    t.clicar(QStringLiteral("Visualizar"));
    ASSERT_EQ(t.pasta.dialogos().mensagens().size(), 1u);
    EXPECT_EQ(t.pasta.dialogos().mensagens()[0].texto, QStringLiteral("Não encontrei o registo no  ficheiro."));
    EXPECT_EQ(t.pasta.dialogos().mensagens()[0].titulo, QStringLiteral("Mensagem de informação de Procura"));
    EXPECT_EQ(t.c<QTableWidget>(QStringLiteral("Listagem"))->rowCount(), 7);
    EXPECT_EQ(t.coluna(0), QStringList(7, QString()));
    EXPECT_EQ(t.texto(QStringLiteral("Nclientes")), QStringLiteral("0"));
    EXPECT_EQ(t.texto(QStringLiteral("Nfemeninos")), QString());
}

TEST(ListagensFune, printsTheListingOnTheListingsPrinter)
{
    Janela t;
    t.periodo2024();
    t.clicar(QStringLiteral("Visualizar"));
    t.clicar(QStringLiteral("Imprimir"));
    EXPECT_EQ(t.impressora.trabalhosTerminados(), 1);
    EXPECT_NE(t.impressora.procurarTexto(QStringLiteral("Fim da Listagem")), nullptr);
    EXPECT_NE(t.impressora.procurarTexto(QStringLiteral("Listagem ordenada por: ' código' -  e com a Sub Ordenação por: ' , código'")),
              nullptr);
    t.clicar(QStringLiteral("ImprimirEsta"));
    EXPECT_EQ(t.impressora.trabalhosTerminados(), 2);
    EXPECT_NE(t.impressora.procurarTexto(QStringLiteral("Estatísticas de Óbitos")), nullptr);
}

TEST(ListagensFune, aLongListingFillsItsGridAsItScrollsAndPrintsEveryRow)
{
    Janela t;
    Database &bd = *programa().bd.BDFunerária;
    // 600 more deaths in 2024, copies of P01 under codes that sort after the fixture's.
    bd.exec(QStringLiteral("CREATE TEMP TABLE Copia AS SELECT * FROM Defuntos WHERE Código = 'P01'"));
    bd.exec(QStringLiteral("BEGIN"));
    for (int i = 1; i <= 600; ++i) {
        bd.exec(QStringLiteral("UPDATE Copia SET Código = ?"), {QStringLiteral("Q%1").arg(i, 4, 10, QLatin1Char('0'))});
        bd.exec(QStringLiteral("INSERT INTO Defuntos SELECT * FROM Copia"));
    }
    bd.exec(QStringLiteral("COMMIT"));
    t.periodo2024();
    t.clicar(QStringLiteral("Visualizar"));
    auto *g = t.c<QTableWidget>(QStringLiteral("Listagem"));
    ASSERT_EQ(g->rowCount(), 607);
    EXPECT_EQ(t.texto(QStringLiteral("Nclientes")), QStringLiteral("607"));
    EXPECT_EQ(g->item(0, 0)->text(), QStringLiteral("P01"));
    EXPECT_EQ(g->item(606, 0), nullptr); // not read until it is reached

    // Scrolled to the end, the last rows are there.
    g->verticalScrollBar()->setValue(g->verticalScrollBar()->maximum());
    QApplication::processEvents();
    ASSERT_NE(g->item(606, 0), nullptr);
    EXPECT_EQ(g->item(606, 0)->text(), QStringLiteral("Q0600"));

    // A new listing starts again from its first window; the printout has every row in order.
    t.clicar(QStringLiteral("Visualizar"));
    EXPECT_EQ(g->item(606, 0), nullptr);
    t.clicar(QStringLiteral("Imprimir"));
    EXPECT_EQ(t.impressora.trabalhosTerminados(), 1);
    EXPECT_NE(t.impressora.procurarTexto(QStringLiteral("Q0600")), nullptr);
    const QStringList codigos = t.coluna(0);
    ASSERT_EQ(codigos.size(), 607);
    EXPECT_EQ(codigos[7], QStringLiteral("Q0001"));
    EXPECT_EQ(codigos[606], QStringLiteral("Q0600"));
}

TEST(ListagensFune, exportsSortsByColumnTextColoursRangesAndShowsHelp)
{
    Janela t;
    RecordingLauncher lancador;
    setLauncher(&lancador);
    t.periodo2024();
    t.marcar(QStringLiteral("Ordenação(4)"));
    t.marcar(QStringLiteral("ComTotais"));
    t.clicar(QStringLiteral("Visualizar"));

    t.clicar(QStringLiteral("Excel(0)"));
    t.clicar(QStringLiteral("Excel(1)"));
    ASSERT_EQ(lancador.aberturas().size(), 2u);
    EXPECT_TRUE(lancador.aberturas()[0].toLocalFile().endsWith(QStringLiteral(".xlsx")));
    EXPECT_TRUE(lancador.aberturas()[1].toLocalFile().endsWith(QStringLiteral(".docx")));
    setLauncher(nullptr);

    // A double click on "Idade" sorts by the age as text; the subtotal rows (no age) go first.
    auto *g = t.c<QTableWidget>(QStringLiteral("Listagem"));
    const QPoint idade = g->visualItemRect(g->item(0, 4)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, idade);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, idade);
    EXPECT_EQ(t.coluna(4), (QStringList{"", "", "", "", "0", "17", "18", "74", "75"}));
    EXPECT_EQ(t.coluna(5).mid(0, 4).count(QStringLiteral("Total:")), 2);

    // Focus colouring of the range boxes.
    auto *codigo = t.c<QLineEdit>(QStringLiteral("CódigoX"));
    t.c<QTabWidget>(QStringLiteral("Opção"))->setCurrentIndex(0);
    t.j->activateWindow();
    codigo->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(codigo->palette().color(QPalette::Base), CorFocoEntrada);
    EXPECT_EQ(codigo->selectedText(), QStringLiteral("0"));
    t.c<QLineEdit>(QStringLiteral("CódigoY"))->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(codigo->palette().color(QPalette::Base), QColor(Qt::white));

    t.clicar(QStringLiteral("Ajuda"));
    ASSERT_EQ(t.pasta.dialogos().mensagens().size(), 1u);
    const Mensagem &m = t.pasta.dialogos().mensagens()[0];
    EXPECT_EQ(m.titulo, QStringLiteral("Ajuda do filtro de pesquisa"));
    EXPECT_EQ(m.icone, Icone::Informacao);
    EXPECT_EQ(m.texto.split(QLatin1Char('\n')).size(), 13);
    EXPECT_TRUE(m.texto.endsWith(QStringLiteral("PODE UTILIZAR MINÚSCULAS OU MAIÚSCULAS")));
}

// The names and values of what the chart draws, bar sets or series.
std::vector<std::pair<QString, std::vector<double>>> series(QChart *c)
{
    std::vector<std::pair<QString, std::vector<double>>> r;
    for (QAbstractSeries *s : c->series()) {
        if (auto *b = qobject_cast<QAbstractBarSeries *>(s)) {
            for (QBarSet *set : b->barSets()) {
                std::vector<double> v;
                for (int i = 0; i < set->count(); ++i)
                    v.push_back(set->at(i));
                r.push_back({set->label(), v});
            }
        } else {
            r.push_back({s->name(), {}});
        }
    }
    return r;
}

TEST(ListagensFune, chartNeedsTwoRecordsThenShowsBothSeriesFromTheFile)
{
    Janela t;
    t.clicar(QStringLiteral("Estatisticas"));
    ASSERT_EQ(t.pasta.dialogos().mensagens().size(), 1u);
    EXPECT_EQ(t.pasta.dialogos().mensagens()[0].texto, QStringLiteral("Terá que ter mais do que 1 movimento"));
    EXPECT_EQ(t.pasta.dialogos().mensagens()[0].titulo, QStringLiteral("Gráficos"));
    EXPECT_FALSE(QFile::exists(t.pasta.pasta.ficheiro(QStringLiteral("grafico.tmp"))));

    t.periodo2024();
    t.clicar(QStringLiteral("Visualizar"));
    std::vector<std::pair<QString, std::vector<double>>> vistas;
    QTimer::singleShot(0, [&] {
        auto *g = qobject_cast<Grafico2 *>(QApplication::activeModalWidget());
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->grafico()->title(), QStringLiteral("Estatísticas de Óbitos no período de 01-01-2024 até 31-12-2024"));
        vistas = series(g->grafico());
        g->findChild<QPushButton *>(QStringLiteral("Sair"))->click();
    });
    t.clicar(QStringLiteral("Estatisticas"));
    EXPECT_TRUE(QFile::exists(t.pasta.pasta.ficheiro(QStringLiteral("grafico.tmp"))));
    ASSERT_EQ(vistas.size(), 2u);
    EXPECT_EQ(vistas[0].first, QStringLiteral("Homens"));
    EXPECT_EQ(vistas[1].first, QStringLiteral("Mulheres"));
    std::vector<double> homens(16, 0), mulheres(16, 0);
    homens[0] = homens[3] = homens[15] = 1;
    mulheres[3] = mulheres[14] = 1;
    EXPECT_EQ(vistas[0].second, homens);
    EXPECT_EQ(vistas[1].second, mulheres);
    EXPECT_TRUE(t.j->isEnabled());
}

TEST(Grafico2, everyKindDrawsBothSeries_andPrintsWithOrWithoutTheStatistics)
{
    Janela t;
    t.periodo2024();
    t.clicar(QStringLiteral("Visualizar"));
    const DadosImpressao d = t.j->dadosImpressao();
    const QString ficheiro = t.pasta.pasta.ficheiro(QStringLiteral("grafico.tmp"));
    ASSERT_EQ(FicheiroGrafico::escrever(ficheiro, DadosGrafico::daEstatistica(d.dataX, d.dataY, d.idades)), QString());
    Grafico2 g(ficheiro, d);
    auto *tipos = g.findChild<QComboBox *>(QStringLiteral("ComboSeries"));
    EXPECT_EQ(tipos->count(), 21);
    EXPECT_EQ(tipos->currentText(), QStringLiteral("Barras"));
    for (int k = 0; k < tipos->count(); ++k) {
        tipos->setCurrentIndex(k);
        g.construir();
        QStringList nomes;
        for (const auto &s : series(g.grafico()))
            nomes << s.first;
        EXPECT_EQ(nomes, (QStringList{"Homens", "Mulheres"})) << tipos->currentText().toStdString();
    }
    EXPECT_TRUE(t.pasta.dialogos().mensagens().empty());

    g.findChild<QPushButton *>(QStringLiteral("Imprimir"))->click();
    EXPECT_EQ(t.impressora.trabalhosTerminados(), 1);
    EXPECT_NE(t.impressora.procurarTexto(QStringLiteral("Total de Registos: ")), nullptr);
    g.findChild<QCheckBox *>(QStringLiteral("ImpLista"))->setChecked(false);
    t.impressora.limpar();
    g.findChild<QPushButton *>(QStringLiteral("Imprimir"))->click();
    EXPECT_EQ(t.impressora.trabalhosTerminados(), 2);
    EXPECT_EQ(t.impressora.procurarTexto(QStringLiteral("Total de Registos: ")), nullptr);

    // A file whose first value is "0" takes the comparative listing away.
    DadosGrafico semLista = DadosGrafico::daEstatistica(d.dataX, d.dataY, d.idades);
    semLista.primeiro = QStringLiteral("0");
    ASSERT_EQ(FicheiroGrafico::escrever(ficheiro, semLista), QString());
    Grafico2 outro(ficheiro, d);
    EXPECT_FALSE(outro.findChild<QCheckBox *>(QStringLiteral("ImpLista"))->isChecked());
    EXPECT_FALSE(outro.findChild<QCheckBox *>(QStringLiteral("ImpLista"))->isEnabled());
}

} // namespace
