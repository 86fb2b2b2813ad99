// The record-card list window under the offscreen platform, by its controls' names: opening
// state, the process window disabled while it is open, listing, marking by clicks, select all and
// none, sorting by the header, inserting a client, and printing by mode and by listing type.

#include "cards/impressaofichas.h"
#include "cards/listafichas.h"

#include "pastafichas.h"

#include "core/janelas.h"
#include "core/menus.h"
#include "platform/printerrecorderpage.h"
#include "platform/recordset.h"
#include "platform/relogio.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fixed clock at 10:00 on 15 March 2024. ManutFUNE is registered as a plain widget so that its
// enabled state can be watched. The page factory returns pg, and five processes P1 to P5 are dated
// 1 to 5 March with names running against the codes: P1 is "Nome 5".
struct JanelaFichas : testing::Test, PastaFichas {
    RelogioFixo clock{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
    QPointer<QWidget> janelaProcesso;
    QPointer<ListaFichas> lista;
    // The factory lambda returns whatever pg holds when it is called, so assigning a new recorder
    // to pg before printing sends the next run to that recorder.
    std::shared_ptr<PrinterRecorderPage> pg = std::make_shared<PrinterRecorderPage>();

    JanelaFichas()
    {
        setRelogio(&clock);
        Janelas::registar("ManutFUNE", [] { return new QWidget; });
        janelaProcesso = Janelas::obter("ManutFUNE");
        ListaFichas::setFabricaPagina([this] { return pg; });
        for (int i = 1; i <= 5; ++i)
            processo({{"Código", QStringLiteral("P%1").arg(i)},
                      {"Nome", QStringLiteral("Nome %1").arg(6 - i)},
                      {"Dóbito", QDateTime(QDate(2024, 3, i), QTime(9, 0))},
                      {"Obi_Concelho", "Viana "}});
        // Set before the window opens; the official mode gives the "Oficiais" title.
        FichaOficial = 1;
        abrir();
    }
    // Deletes both windows through their QPointers, which are null if already gone. Then resets
    // every registry and the clock so that no test carries state into the next.
    ~JanelaFichas() override
    {
        delete lista;
        delete janelaProcesso;
        Janelas::esquecerTodas();
        ListaFichas::setFabricaPagina({});
        ListaFichas::setEscolhaCliente({});
        FichaCompleta::registar({});
        setRelogio(nullptr);
    }
    void abrir()
    {
        lista = new ListaFichas;
        lista->show();
    }
    template <typename T>
    T *ctl(const char *nome)
    {
        T *w = lista->findChild<T *>(QString::fromUtf8(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    void clicar(const char *botao) { QTest::mouseClick(ctl<QPushButton>(botao), Qt::LeftButton); }
    QTableView *grelha() { return ctl<QTableView>("Listagem"); }
    QString celula(int l, int c) { return grelha()->model()->index(l, c).data().toString(); }
    void clicarLinha(int l)
    {
        // Clicks the centre of the row's column-1 cell, inside the grid's viewport.
        const QRect r = grelha()->visualRect(grelha()->model()->index(l, 1));
        QTest::mouseClick(grelha()->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Nclientes shows the listed count and Sclientes the marked count.
    QString n() { return ctl<QLabel>("Nclientes")->text(); }
    QString s() { return ctl<QLabel>("Sclientes")->text(); }
};

TEST_F(JanelaFichas, opensWithItsDefaults_processWindowDisabledUntilItCloses)
{
    EXPECT_EQ(lista->windowTitle(), "Impressão de Fichas de Participação de Óbito Oficiais");
    EXPECT_EQ(ctl<QLineEdit>("CódigoX")->text(), "0");
    EXPECT_EQ(ctl<QLineEdit>("CódigoY")->text(), QString(13, 'z'));
    EXPECT_EQ(ctl<QLineEdit>("NomeX")->text(), " ");
    EXPECT_EQ(ctl<QLineEdit>("TipoY")->maxLength(), 45);
    // DataX defaults to the first day of the clock's month and DataY to the clock's date.
    EXPECT_EQ(ctl<QDateEdit>("DataX")->date(), QDate(2024, 3, 1));
    EXPECT_EQ(ctl<QDateEdit>("DataY")->date(), QDate(2024, 3, 15));
    EXPECT_EQ(ctl<QTabWidget>("Opção")->tabText(ctl<QTabWidget>("Opção")->currentIndex()), "Data Óbito");
    EXPECT_TRUE(ctl<QRadioButton>("Ordenação(1)")->isChecked());
    EXPECT_EQ(ctl<QComboBox>("TipoListagem")->currentIndex(), -1);
    EXPECT_EQ(ctl<QComboBox>("TipoListagem")->count(), 6);
    // Fourteen rows before any listing: the model shows blank rows even when nothing is listed.
    EXPECT_EQ(grelha()->model()->rowCount(), 14);
    EXPECT_EQ(grelha()->model()->headerData(7, Qt::Horizontal).toString(), "Sel");
    EXPECT_EQ(n(), "0");
    EXPECT_EQ(s(), "0");
    EXPECT_FALSE(janelaProcesso->isEnabled());
    clicar("Sair");
    // The window is deleted later, so posted deferred deletes must run before the QPointer goes
    // null. Closing re-enables the process window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(lista.isNull());
    EXPECT_TRUE(janelaProcesso->isEnabled());
    // Closed by being destroyed (its frame closed) as well.
    FichaOficial = 0;
    abrir();
    EXPECT_EQ(lista->windowTitle(), "Impressão de Fichas de Participação de Óbito Completas");
    EXPECT_FALSE(janelaProcesso->isEnabled());
    // Destroying the window directly also re-enables the process window.
    delete lista;
    EXPECT_TRUE(janelaProcesso->isEnabled());
}

TEST_F(JanelaFichas, clicksMarkListedRowsOnly_counters_selectAllAndNone_headerSorts)
{
    clicar("Visualizar");
    EXPECT_EQ(grelha()->model()->rowCount(), 14);
    EXPECT_EQ(n(), "5");
    EXPECT_EQ(celula(0, 0), "P1");
    EXPECT_EQ(celula(0, 7), " ");
    clicarLinha(1);
    EXPECT_EQ(celula(1, 7), "S");
    EXPECT_EQ(s(), "1");
    clicarLinha(1);
    EXPECT_EQ(celula(1, 7), "");
    EXPECT_EQ(s(), "0");
    // A click on a blank row neither marks it nor changes the counter.
    clicarLinha(8); // a blank row
    EXPECT_EQ(celula(8, 7), "");
    EXPECT_EQ(s(), "0");
    // DesSel(1) marks all five listed rows, and DesSel(0) clears every mark.
    clicar("DesSel(1)");
    EXPECT_EQ(s(), "5");
    for (int l = 0; l < 5; ++l)
        EXPECT_EQ(celula(l, 7), "S");
    clicar("DesSel(0)");
    EXPECT_EQ(s(), "0");
    clicarLinha(0); // P1, named "Nome 5"
    // Clicking header section 1 sorts by name. "Nome 1" (P5) comes first, and the marked P1, "Nome
    // 5", moves to row 4 with its mark.
    QTest::mouseClick(grelha()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grelha()->horizontalHeader()->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(celula(0, 1), "Nome 1");
    EXPECT_EQ(celula(4, 0), "P1");
    EXPECT_EQ(celula(4, 7), "S");
    EXPECT_EQ(s(), "1");
    // A new list forgets the marks; an empty one says so.
    ctl<QDateEdit>("DataX")->setDate(QDate(2023, 1, 1));
    ctl<QDateEdit>("DataY")->setDate(QDate(2023, 1, 2));
    clicar("Visualizar");
    EXPECT_EQ(n(), "0");
    EXPECT_EQ(s(), "0");
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
    EXPECT_EQ(pasta.dialogos.mensagens()[0].texto, "Não encontrei o registo no  ficheiro.");
    EXPECT_EQ(pasta.dialogos.mensagens()[0].titulo, "Mensagem de informação de Procura");
}

TEST_F(JanelaFichas, insertedClientIsAMarkedRowAfterTheList)
{
    cliente("CL1", "Cliente Um", "Rua do Cliente ", "Meadela ");
    clicar("Visualizar");
    // Stands in for the client chooser: it opens the clients recordset on CL1, sets
    // RegistoEscolhido and returns true. The client becomes a sixth, marked row after the five
    // processes.
    ListaFichas::setEscolhaCliente([](QWidget *) {
        Programa &p = programa();
        p.bd.RsClientes = Recordset::open(*p.bd.BDComum, ConsultaPadrao::Clientes);
        p.bd.RsClientes->findFirst(Criterio::igual("Código", "CL1"));
        p.RegistoEscolhido = 1;
        return true;
    });
    clicar("Inserir");
    EXPECT_EQ(n(), "6");
    EXPECT_EQ(s(), "1");
    EXPECT_EQ(celula(5, 0), "CL1");
    EXPECT_EQ(celula(5, 3), "123456789");
    EXPECT_EQ(celula(5, 7), "S");
    EXPECT_EQ(celula(5, 8), "Rua do Cliente ");
    // Left without a choice: nothing changes.
    ListaFichas::setEscolhaCliente([](QWidget *) { return false; });
    clicar("Inserir");
    EXPECT_EQ(n(), "6");
}

TEST_F(JanelaFichas, printsByTheModeSetLast_labelsByTheListingType)
{
    clicar("Visualizar");
    clicarLinha(0);
    clicarLinha(2);
    // Official mode: the two marked rows give two print jobs, and the official declaration heading
    // appears.
    clicar("Imprimir");
    EXPECT_EQ(pg->trabalhos(), 2);
    EXPECT_NE(pg->procurarTexto("Declaração de Óbito à Conservatória"), nullptr);
    EXPECT_TRUE(pasta.dialogos.mensagens().empty());

    // The other opener switched the mode: the complete card, through its registered printout.
    FichaOficial = 0;
    QStringList cartoes;
    FichaCompleta::registar([&](PrinterPage &p, const QString &c) {
        cartoes << c;
        p.Print({c});
        return ResultadoFicha::Impressa;
    });
    clicar("Imprimir");
    EXPECT_EQ(cartoes, (QStringList{"P1", "P3"}));
    EXPECT_EQ(lista->windowTitle(), "Impressão de Fichas de Participação de Óbito Completas");

    pg = std::make_shared<PrinterRecorderPage>();
    // Listing type 3 prints labels: P1 and P3 at the same height, the second offset by 2940.
    // cartoes stays at two, so this path does not call the card printout.
    ctl<QComboBox>("TipoListagem")->setCurrentIndex(3);
    clicar("Imprimir");
    EXPECT_EQ(pg->procurarTexto("P1")->posicao, QPointF(0, 150));
    EXPECT_EQ(pg->procurarTexto("P3")->posicao, QPointF(2940, 150));
    EXPECT_EQ(cartoes.size(), 2);

    // The two-column labels look the codes up among the clients: none is, all are reported.
    pg = std::make_shared<PrinterRecorderPage>();
    // Listing type 2 looks every marked code up among the clients. Neither code is a client, so no
    // job starts and one message lists both codes.
    ctl<QComboBox>("TipoListagem")->setCurrentIndex(2);
    clicar("Imprimir");
    EXPECT_EQ(pg->trabalhos(), 0);
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
    EXPECT_EQ(pasta.dialogos.mensagens()[0].texto, "Não encontrei o Cliente:\nP1\nP3");
    EXPECT_EQ(pasta.dialogos.mensagens()[0].titulo, "Problemas na Facturação");
}

TEST_F(JanelaFichas, aFailedQueryShowsItsNumberAndKeepsTheList)
{
    clicar("Visualizar");
    // With the table renamed, the query fails. The message starts with the window's error prefix,
    // and the five rows from before stay.
    bd().exec("ALTER TABLE Defuntos RENAME TO Outra");
    clicar("Visualizar");
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
    EXPECT_TRUE(pasta.dialogos.mensagens()[0].texto.startsWith(" Erro ListaFichas: (visualizar): "));
    EXPECT_EQ(n(), "5");
    EXPECT_EQ(celula(4, 0), "P5");
}

TEST_F(JanelaFichas, completeCardModePrintsTheCompleteCardOfEachMarkedRow_unknownClientSaidAfter)
{
    // Gives P1 a client code that matches no client, so the complete-card run reports one
    // exclamation message. Both marked processes still produce a finished job each.
    bd().exec("UPDATE Defuntos SET gest_cliente = 'X9' WHERE Código = 'P1'");
    FichaOficial = 0;
    clicar("Visualizar");
    clicarLinha(0);
    clicarLinha(2);
    clicar("Imprimir");
    ASSERT_EQ(pasta.dialogos.mensagens().size(), 1u);
    EXPECT_EQ(pasta.dialogos.mensagens()[0].titulo, "Erro na Procura");
    EXPECT_EQ(pasta.dialogos.mensagens()[0].icone, Icone::Exclamacao);
    ASSERT_EQ(pg->trabalhos(), 2);
    EXPECT_EQ(pg->trabalhosTerminados(), 2);
    const auto *falecido = pg->procurarTexto("Dados do Falecido");
    ASSERT_NE(falecido, nullptr);
    // The test expects the "Dados do Falecido" text returned by procurarTexto to be recorded in
    // job 1. The official heading must not appear in complete-card mode.
    EXPECT_EQ(falecido->trabalho, 1);
    EXPECT_EQ(pg->procurarTexto("Declaração de Óbito à Conservatória"), nullptr);
}

} // namespace
