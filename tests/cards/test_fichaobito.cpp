// The complete card through the recording printer page: a process saved by the process record's
// own save with every section, 25 heirs, a minor with a tutor, a photo and a client, its items
// at their places; the heirs continued on a new page of the same job and the client block's
// placement; an unknown client, Null fields, no photo; the run over the marked rows, a failing
// printer that leaves no half job, and one PDF per card from the built-in printer.

#include "cards/fichaobitoimpresso.h"
#include "cards/impressaofichas.h"

#include "pastafichas.h"

#include "clients/fichacliente.h"
#include "core/listastabelas.h"
#include "platform/fotos.h"
#include "platform/printerpdfpage.h"
#include "platform/printerrecorderpage.h"
#include "platform/recordset.h"
#include "process/fichadefunto.h"
#include "process/novoprocesso.h"
#include "support/leitorpdf.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

using Tipo = PrinterRecorderPage::Registo::Tipo;
// Matched exactly as printed, with its 24 leading spaces.
const QString Continuacao = QString(24, QLatin1Char(' ')) + QStringLiteral("Continuação da página anterior");

struct FichaObito : testing::Test, PastaFichas {
    PrinterRecorderPage pg;

    // The agency name is padded to 40 characters, and the heading is looked up with those trailing
    // spaces.
    FichaObito() { programa().NomeFunerária = QStringLiteral("Funerária Exemplo").leftJustified(40); }

    // A process as the process window saves it, every section filled.
    void gravarCompleto(const QString &codigo, const QString &cliente, int herdeiros)
    {
        // Builds a process the way the process window does and saves it through GravaProcesso, so
        // the card reads what a real save writes.
        FichaDefunto f;
        FichaNova(f, QDate(2024, 5, 10), 5);
        auto t = [&](const char *c, const QString &v) { f.setTexto(QString::fromUtf8(c), v); };
        t("Código", codigo);
        t("Nome", "Maria da Conceição Lopes");
        t("Obi_Contacto", "912 345 678");
        f.setData("DNascimento", QDate(1944, 8, 2));
        f.setData("Dóbito", QDate(2024, 5, 9));
        f.setHora("DóbitoT", QTime(14, 5));
        t("Nat_localidade", "Areosa");
        t("Nat_freguesia", "Areosa");
        t("Nat_Cpostal", "Viana do Castelo");
        t("Nat_Distrito", "Viana do Castelo");
        t("Nat_Nacionalidade", "Portuguesa");
        t("Resi_Morada", "Rua Direita, 5");
        // Longer than the card's cell: only "Lugar da Meadela de Cima com um nom" is expected to
        // print.
        t("Resi_Localidade", "Lugar da Meadela de Cima com um nome muito comprido");
        t("Resi_Freguesia", "Meadela");
        t("Resi_Cpostal", "Viana do Castelo");
        t("Resi_Distrito", "Viana do Castelo");
        t("Resi_País", "Portugal");
        f.setMarcado("Sexo(1)", false);
        f.setMarcado("Sexo(2)", true);
        t("Nat_BI_CC", "12345678");
        t("Nat_Nif", "123456789");
        t("Nat_iss_CGA", "11122233344");
        t("Nat_Conserv", "Viana");
        t("Nat_Reg_N", "123");
        t("Nat_Reg_Ano", "1944");
        t("Cas_Conserv", "Ponte de Lima");
        t("Cas_Proces_N", "45");
        t("Cas_Proces_Ano", "1965");
        f.setMarcado("Aposentado", true);
        f.setMarcado("Reformado", true);
        t("Nat_Estado", "Viúva");
        t("Nat_Profissão", "Doméstica");
        // Saved with surrounding spaces; the card is expected to print "Manuel Lopes" trimmed.
        t("Nat_Pai", "  Manuel Lopes  ");
        t("Nat_Mãe", "Rosa Lima");
        t("Conj_nome", "José Pinto");
        f.setData("Conj_DNascimento", QDate(1940, 3, 1));
        t("Fune_Local", "Hospital de Santa Luzia");
        t("Obi_Freguesia", "Santa Maria Maior");
        t("Obi_Concelho", "Viana do Castelo");
        t("Obi_Distrito", "Viana do Castelo");
        t("Obi_País", "Portugal");
        t("Obi_Cert_N", "C-998");
        t("Obi_Proces_N", "77");
        t("Obi_Proces_Ano", "2024");
        t("Obi_Conserv", "Viana");
        // Registration type 1 is expected to read "Direto" on the card.
        f.setMarcado("obi_reg_t(1)", true);
        f.setMarcado("obi_reg_t(2)", false);
        f.setData("DFuneral", QDate(2024, 5, 11));
        f.setHora("DFuneralT", QTime(15, 30));
        t("Fune_Ardente", "Capela mortuária da igreja paroquial de Santa Maria Maior");
        t("Fune_CerimóniaA", "Igreja Matriz");
        f.setHora("DCerimóniaA", QTime(9, 0));
        t("Fune_Cemitério", "Cemitério Municipal de Viana");
        t("TipoSepultura", "Jazigo");
        t("NSepultura", "12");
        t("Ntalhão", "3");
        t("TipoUrna", "Carvalho");
        f.setData("DtExumação", QDate(2029, 5, 10));
        t("DestCinzas", "Ossário");
        // The line break is expected to print as a space, giving "Jazigo de família lado norte ".
        t("Sepultura_Info", "Jazigo de família\nlado norte");
        t("Documento", "77");
        t("CódigoCli", cliente);
        f.setMarcado("DeixaBens", true);
        f.setMarcado("FezTestamento", false);
        t("Nmenores", "1");
        // Heir 2 is the only minor and has a tutor, heir 1 has an 1850 birth date, and heir 3 has
        // no date, so the birth-date checks can tell them apart.
        for (int i = 1; i <= herdeiros; ++i) {
            const bool menor = i == 2;
            f.herdeiros.append({QStringLiteral("Herdeiro %1").arg(i), QStringLiteral("Filho"), menor ? "S" : " ",
                                i == 1 ? "01-01-1850" : i == 3 ? "" : "15-03-1970", {}, "Primário", "4", {}, {},
                                menor ? "Tutor Silva" : ""});
        }
        GravaProcesso(bd(), f);
    }
    // A client as the client window saves it.
    void gravarCliente(const QString &codigo)
    {
        FichaCliente c;
        c.codigo = codigo;
        c.nome = "Rui Pinto";
        c.morada = "Rua Nova, 1";
        c.localidade = "Darque";
        c.cpostal = RegistaCodigoPostal(comum(), "4900-001 Darque");
        c.telefone = "258000000";
        c.telemovel = "912345678";
        c.telefax = "258000001";
        c.email = "rui@exemplo.pt";
        c.ncontrib = "987654321";
        c.observs.ligacao.nome = "Maria";
        c.observs.observacoes = "Pagará em duas\nprestações";
        // Opens the client query for this code as a dynaset, then adds the row, writes the card
        // fields into it and updates it.
        auto rs = Recordset::open(comum(), ConsultaClientes::DoCodigo, Recordset::Tipo::Dynaset, {codigo});
        rs->addNew();
        c.escrever(*rs);
        rs->update();
    }
    void foto(const QString &codigo)
    {
        // caminhoFoto returns an optional path under the test folder, and its directory is created
        // before the save.
        const auto caminho = Fotos::caminhoFoto(TipoFoto::Defunto, codigo, pasta.dir.path());
        ASSERT_TRUE(caminho);
        QDir().mkpath(QFileInfo(*caminho).path());
        QImage img(300, 400, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        ASSERT_TRUE(img.save(*caminho, "JPG")); // JPEG under ".bmp", as the process window saves it
    }
    ResultadoFicha imprimir(const QString &codigo)
    {
        // The card routine is called directly here, so EndDoc closes the job so that it counts as
        // finished.
        const ResultadoFicha r = FichaObitoImpresso(pg, codigo);
        pg.EndDoc();
        return r;
    }
    // Returns the n-th text record equal to t. n-- == 0 counts matches down, so n = 1 gives the
    // second.
    const PrinterRecorderPage::Registo *texto(const QString &t, int n = 0) const
    {
        for (const auto &r : pg.registos())
            if (r.tipo == Tipo::Texto && r.texto == t && n-- == 0)
                return &r;
        return nullptr;
    }
    // The text printed straight after the n-th t.
    QString aSeguir(const QString &t, int n = 0) const
    {
        const auto &rs = pg.registos();
        for (size_t i = 0; i < rs.size(); ++i)
            if (rs[i].tipo == Tipo::Texto && rs[i].texto == t && n-- == 0)
                for (size_t j = i + 1; j < rs.size(); ++j)
                    if (rs[j].tipo == Tipo::Texto)
                        return rs[j].texto;
        return QStringLiteral("<nada>");
    }
    // The value printed right after the n-th label on its line; empty when nothing is there.
    QString valorDe(const QString &rotulo, int n = 0) const
    {
        const auto *r = texto(rotulo, n);
        if (!r)
            return QStringLiteral("<sem rótulo>");
        for (const auto &v : pg.registos())
            if (v.tipo == Tipo::Texto && v.trabalho == r->trabalho && v.pagina == r->pagina &&
                v.posicao == QPointF(r->posicao.x() + r->rect.width(), r->posicao.y()))
                return v.texto;
        return {};
    }
    // Needs an exact match of type, both corners, colour and page; the page defaults to the first.
    bool temCaixa(Tipo tipo, QPointF a, QPointF b, CorRGB cor, int pagina = 1) const
    {
        for (const auto &r : pg.registos())
            if (r.tipo == tipo && r.posicao == a && r.fim == b && r.cor == cor && r.pagina == pagina)
                return true;
        return false;
    }
};

TEST_F(FichaObito, everySectionAt_itsRows_heirsContinued_clientOnTheLastPage)
{
    gravarCliente("C1");
    // The client code is saved with spaces around it and must still lead to client C1.
    gravarCompleto("P1", " C1 ", 25);
    foto("P1");
    ASSERT_EQ(imprimir("P1"), ResultadoFicha::Impressa);
    ASSERT_EQ(pg.trabalhos(), 1);
    // Twenty-five heirs push the card onto a second page of the same single job.
    ASSERT_EQ(pg.paginas(1), 2);

    const QByteArray continuacao = Continuacao.toUtf8();
    // Texts at their places: page, x, y (a label's value follows it on the same line).
    struct Caso {
        const char *texto;
        int pagina;
        double x, y;
        const char *valor; // what follows; nullptr: not checked
        // Rows are 310 apart and text sits 30 below the row top, so row 2 gives 280 + 620 + 30 =
        // 930 for " Nome: ". An x of -1 leaves x unchecked.
        bool celula = true; // the value right after the label; else the next text, wherever
    } casos[] = {
        {"Funerária Exemplo                       ", 1, 1000, 0, nullptr},
        {"Doc - Nº:", 1, 8500, 30, " 77 ", false},
        {"NºProcesso:", 1, 10000, 30, "P1", false},
        {" Nome: ", 1, 2550, 930, "Maria da Conceição Lopes"},
        {" Idade: ", 1, 9500, 930, "79 anos"},
        {" Contacto: ", 1, 2550, 1240, "912 345 678"},
        {" Localidade: ", 1, 2550, 1860, "Areosa "},
        {" Freguesia: ", 1, 1000, 2170, "Areosa "},
        {" Nacionalidade: ", 1, 6000, 2480, "Portuguesa "},
        {" Morada: ", 1, 1000, 3100, "Rua Direita, 5 "},
        {" Local.: ", 1, 6500, 3100, "Lugar da Meadela de Cima com um nom"},
        {" País: ", 1, 6000, 3720, "Portugal "},
        {" Sexo: ", 1, 1000, 4340, "F"},
        {" Nasc.: ", 1, 2000, 4340, "02-08-1944"},
        {" NºCC / BI: ", 1, 3900, 4340, "12345678 "},
        {"Conserv. Nascimento: ", 1, 1000, 4650, "Viana "},
        {" Assento Nº/Ano: ", 1, 8000, 4650, "123 /  1944 "},
        {" Conserv.Casam.: ", 1, 1000, 4960, "Ponte de Lima"},
        {" Aposen.: ", 1, 3530, 5270, "S"},
        {"  -  Refor.: ", 1, -1, 5270, "S"},
        {" Prof.: ", 1, 8000, 5270, "Doméstica "},
        {" Pai: ", 1, 1000, 5890, "Manuel Lopes"},
        {" * Mãe: ", 1, -1, 5890, "Rosa Lima "},
        {" Dt.Nasci.: ", 1, 8000, 6200, "01-03-1940"},
        {" Data: ", 1, 1000, 6820, "09-05-2024"},
        {" Hora: ", 1, 2740, 6820, "14:05"},
        {" Local: ", 1, 4000, 6820, "Hospital de Santa Luzia"},
        {" NºCerteficado: ", 1, 8000, 7440, "C-998"},
        {" Processo(Nº/Ano): ", 1, 1000, 7750, "77 / 2024"},
        {" Registo: ", 1, 9000, 7750, "Direto"},
        {" Camara Ardente: ", 1, 4000, 8370, "Capela mortuária da igreja paroquial de Santa"},
        {" Local Cerimónia: ", 1, 1000, 8680, "Igreja Matriz"},
        {" Cemitério: ", 1, 1000, 8990, "Cemitério Municipal de Viana"},
        {" Talhão Nº: ", 1, 8000, 9610, "3 "},
        {" Data Exumação: ", 1, 1000, 9920 + 310, "10-05-2029"},
        {" Informação: ", 1, 1000, 10540, "Jazigo de família lado norte "},
        {" Deixa bens: ", 1, 1000, 11160, "SIM"},
        {" Fez Testamento: ", 1, 4000, 11160, "NÃO"},
        {" Nº de menores: ", 1, 8000, 11160, " 1 "},
        {"Herdeiro 1", 1, 1090, 11750, "Filho", false},
        {" =>> TUTOR: Tutor Silva", 1, 1090, 11980 + 160, nullptr},
        {"Herdeiro 14", 1, 1090, 11750 + 13 * 230 + 100, nullptr},
        {continuacao.constData(), 2, 0, 200, " Nome herdeiro", false},
        {"Herdeiro 15", 2, 1090, 830, nullptr},
        {"Herdeiro 25", 2, 1090, 830 + 10 * 230, nullptr},
        {" Código: ", 2, 1000, 14230 + 340, "C1"},
        {" C.Postal: ", 2, 1000, 14230 + 3 * 310 + 30, "4900-001 Darque"},
        {" NIF: ", 2, 8000, 14230 + 3 * 310 + 30, "987654321"},
        {" Email: ", 2, 7000, 14230 + 4 * 310 + 30, "rui@exemplo.pt "},
        {" Observ.: ", 2, 1000, 14230 + 5 * 310 + 30, "Pagará em duas prestações"},
    };
    for (const Caso &c : casos) {
        const QString t = QString::fromUtf8(c.texto);
        const auto *r = texto(t);
        ASSERT_NE(r, nullptr) << c.texto;
        EXPECT_EQ(r->pagina, c.pagina) << c.texto;
        // x is checked only for cases that give one; the -1 cases follow another text on the same
        // line.
        if (c.x >= 0) {
            EXPECT_DOUBLE_EQ(r->posicao.x(), c.x) << c.texto;
        }
        EXPECT_DOUBLE_EQ(r->posicao.y(), c.y) << c.texto;
        if (c.valor) {
            EXPECT_EQ(c.celula ? valorDe(t) : aSeguir(t), QString::fromUtf8(c.valor)) << c.texto;
        }
    }
    // Labels grey, values black, everything after the first title bold.
    EXPECT_EQ(texto(" Nome: ")->cor, RGB(128, 128, 128));
    EXPECT_TRUE(texto(" Nome: ")->fontBold);
    EXPECT_EQ(texto("Maria da Conceição Lopes")->cor, RGB(0, 0, 0));
    EXPECT_EQ(texto("Herdeiro 1")->fontSize, 8);

    // Section titles white and bold over their bars, centred on the page width.
    const struct {
        const char *titulo;
        int linha;
        double x0;
    } barras[] = {{"Naturalidade", 4, 2550}, {"Residência", 8, 1000},  {"Identificação", 12, 1000},
                  {"Filiação", 17, 1000},     {"Óbito", 20, 1000},      {"Funeral", 25, 1000},
                  {"Outros dados", 29, 1000}, {"Herdeiros", 34, 1000}};
    for (const auto &b : barras) {
        // Worked for "Naturalidade", row 4: the bar runs from 1520 to 1830, its title is at 1550
        // and centred on x 6100.
        const double topo = 280 + 310.0 * b.linha;
        EXPECT_TRUE(temCaixa(Tipo::CaixaCheia, {b.x0, topo}, {11200, topo + 310}, RGB(128, 128, 128))) << b.titulo;
        EXPECT_TRUE(temCaixa(Tipo::Caixa, {b.x0, topo}, {11200, topo + 310}, RGB(0, 0, 0))) << b.titulo;
        const auto *t = texto(QString::fromUtf8(b.titulo));
        ASSERT_NE(t, nullptr) << b.titulo;
        EXPECT_DOUBLE_EQ(t->posicao.y(), topo + 30);
        EXPECT_NEAR(t->posicao.x() + t->rect.width() / 2, 6100, 0.01);
        EXPECT_EQ(t->cor, RGB(255, 255, 255));
        EXPECT_TRUE(t->fontBold);
    }
    const auto *falecido = texto("Dados do Falecido");
    EXPECT_DOUBLE_EQ(falecido->posicao.y(), 590);
    EXPECT_EQ(falecido->fontSize, 12);
    EXPECT_TRUE(temCaixa(Tipo::CaixaCheia, {2550, 590}, {11200, 900}, RGB(0, 0, 0)));
    // The two framed boxes in the header, left of 9700 and from 9800 to 11200.
    EXPECT_TRUE(temCaixa(Tipo::Caixa, {8300, 230}, {9700, 540}, RGB(0, 0, 0)));
    EXPECT_TRUE(temCaixa(Tipo::Caixa, {9800, 230}, {11200, 540}, RGB(0, 0, 0)));
    // The separator of rows 10-11 runs over both.
    EXPECT_TRUE(temCaixa(Tipo::Linha, {6000, 3380}, {6000, 4000}, RGB(0, 0, 0)));

    // The photo stretched into its frame.
    const PrinterRecorderPage::Registo *imagem = nullptr;
    for (const auto &r : pg.registos())
        if (r.tipo == Tipo::Imagem)
            imagem = &r;
    ASSERT_NE(imagem, nullptr);
    // The 300x400 photo is drawn into a 1550x1520 rect, so it is stretched to the frame.
    EXPECT_EQ(imagem->rect, QRectF(1000, 590, 1550, 1520));
    EXPECT_EQ(imagem->tamanhoImagem, QSize(300, 400));
    EXPECT_TRUE(temCaixa(Tipo::Caixa, {1000, 590}, {2550, 2140}, RGB(0, 0, 0)));

    // Heirs: any real birth date prints, the one with none shows nothing; the break under the
    // last line of the first page; the second page has no agency name.
    EXPECT_EQ(aSeguir(" "), "01-01-1850");
    EXPECT_EQ(aSeguir(" ", 1), "Primário / 4"); // the heir saved without a birth date
    const auto *nota = texto("Continua na próxima página");
    ASSERT_NE(nota, nullptr);
    EXPECT_EQ(nota->pagina, 1);
    // The note is right-aligned to x 11200, below the last heir on page 1.
    EXPECT_NEAR(nota->posicao.x() + nota->rect.width(), 11200, 0.01);
    EXPECT_GT(nota->posicao.y(), texto("Herdeiro 14")->posicao.y());
    // The second " Nome herdeiro" is page 2's header, at 600 over a light grey bar down to 880.
    EXPECT_DOUBLE_EQ(texto(" Nome herdeiro", 1)->posicao.y(), 600);
    EXPECT_TRUE(temCaixa(Tipo::CaixaCheia, {1000, 600}, {11200, 880}, RGB(192, 192, 192), 2));
    // The agency name prints only once, on page 1.
    EXPECT_EQ(texto("Funerária Exemplo                       ", 1), nullptr);
    const auto *cliente = texto("Ficha do Cliente");
    EXPECT_EQ(cliente->pagina, 2);
    EXPECT_DOUBLE_EQ(cliente->posicao.y(), 14260);
}

TEST_F(FichaObito, heirsCountPlacesTheClientBlock_noEmptyContinuationPage)
{
    // The client gets only a code and a name, so the block prints with empty fields.
    comum().exec("INSERT INTO Clientes (Código, Nome) VALUES ('C1', 'Rui')");
    // Up to 10 heirs the client block fits on page 1 at 14230. From 11 to 15 it moves alone to
    // page 2 at 800, with no continuation note. At 16 the heirs themselves continue, and heir 16
    // opens page 2 at 830.
    const struct Caso {
        int adultos;
        bool cliente;
        int paginas;
        bool continua;   // "Continua na próxima página" printed
        int paginaBloco; // of the client bar
        double yBloco;
    } casos[] = {
        {0, true, 1, false, 1, 14230},  {10, true, 1, false, 1, 14230}, {11, true, 2, false, 2, 800},
        {15, true, 2, false, 2, 800},   {15, false, 1, false, 0, 0},    {16, true, 2, true, 2, 14230},
        {16, false, 2, true, 0, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.adultos << " herdeiros, cliente " << c.cliente);
        const QString codigo = QStringLiteral("H%1%2").arg(c.adultos).arg(c.cliente);
        processo({{"Código", codigo}, {"gest_cliente", c.cliente ? "C1" : " "}});
        for (int i = 1; i <= c.adultos; ++i)
            herdeiro(codigo, QStringLiteral("H %1").arg(i));
        // Clears the records so that texto() sees only this card.
        pg.limpar();
        const int job = pg.trabalhos() + 1;
        imprimir(codigo);
        EXPECT_EQ(pg.trabalhos(), job);
        EXPECT_EQ(pg.paginas(job), c.paginas);
        EXPECT_EQ(texto("Continua na próxima página") != nullptr, c.continua);
        const auto *bloco = texto("Ficha do Cliente");
        ASSERT_EQ(bloco != nullptr, c.cliente);
        if (bloco) {
            EXPECT_EQ(bloco->pagina, c.paginaBloco);
            // The bar title sits 30 below the bar top.
            EXPECT_DOUBLE_EQ(bloco->posicao.y(), c.yBloco + 30);
        }
        if (c.adultos >= 16) {
            EXPECT_DOUBLE_EQ(texto("H 16")->posicao.y(), 830);
        }
    }
}

TEST_F(FichaObito, nullFieldsPrintNothing_noPhotoLeavesTheFrameEmpty)
{
    // A row that never received its values: even the fields with a default hold none.
    QVariantMap semValores{{"Código", "N1"}};
    // Fields that would otherwise take a default are set to Null explicitly.
    for (const char *c : {"nat_sexo", "Nat_Reg_Ano", "Cas_reg_Ano", "DeixaBens", "FezTestamento", "n_menores",
                          "obi_reg_t", "gest_doc_n"})
        semValores.insert(QString::fromUtf8(c), QVariant());
    processo(semValores);
    // The card must open its job in portrait whatever orientation it finds.
    pg.setOrientation(PrinterPage::Paisagem); // as a listing may have left the printer
    ASSERT_EQ(imprimir("N1"), ResultadoFicha::Impressa);
    ASSERT_EQ(pg.paginas(1), 1);
    EXPECT_EQ(pg.registos().front().tipo, Tipo::InicioTrabalho);
    EXPECT_EQ(pg.registos().front().orientacao, PrinterPage::Retrato);
    for (const auto &r : pg.registos()) {
        EXPECT_NE(r.tipo, Tipo::Imagem);
        EXPECT_FALSE(r.texto.contains("Null")) << r.texto.toStdString();
    }
    // With no photo, the empty frame is still drawn.
    EXPECT_TRUE(temCaixa(Tipo::Caixa, {1000, 590}, {2550, 2140}, RGB(0, 0, 0)));
    // Every row still prints its label, the values empty.
    const struct {
        const char *rotulo;
        const char *valor;
    } casos[] = {{"Doc - Nº:", ""},       {" Nome: ", ""},         {" Idade: ", ""},  {" Sexo: ", ""},
                 {" Nasc.: ", ""},        {" Aposen.: ", "N"},      {" Assento Nº/Ano: ", " "},
                 {" Data: ", ""},         {" Hora: ", ""},          {" Registo: ", ""},
                 {" Dt.Nasci.: ", ""},    {" Processo(Nº/Ano): ", " / "}, {" Deixa bens: ", "NÃO"},
                 {" Nº de menores: ", ""}, {" Informação: ", ""}};
    for (const auto &c : casos)
        EXPECT_EQ(valorDe(QString::fromUtf8(c.rotulo)), QString::fromUtf8(c.valor)) << c.rotulo;
    EXPECT_EQ(texto("Ficha do Cliente"), nullptr);
    // The heirs header falls on row 36: 280 + 310 * 36 + 30 = 11470.
    EXPECT_DOUBLE_EQ(texto(" Nome herdeiro")->posicao.y(), 11470);
}

TEST_F(FichaObito, valueRules)
{
    // Builds database values of a date with a time, and of a date alone.
    auto dh = [](int a, int m, int d, int h = 0, int min = 0) { return FormaBD::paraBD(QDateTime(QDate(a, m, d), QTime(h, min))); };
    auto dt = [](int a, int m, int d) { return FormaBD::paraBD(QDate(a, m, d)); };
    using namespace TextosFichaCompleta;
    const struct {
        QString obtido, esperado;
    } casos[] = {
        {idade(dh(2020, 5, 10), dt(1950, 5, 10)), "70 anos"},
        {idade(dh(2020, 5, 9, 23, 59), dt(1950, 5, 10)), "69 anos"},
        {idade(dh(2020, 5, 11), dt(2020, 5, 10)), "0 anos"},
        {idade(dh(1800, 1, 1), dt(1930, 3, 1)), ""}, // unknown death: no age, never negative
        {idade(QVariant(), dt(1930, 3, 1)), ""},
        {dataObito(dh(1800, 1, 1, 14, 5)), "Desconhecida"},
        {horaObito(dh(1800, 1, 1, 14, 5)), "14:05"},
        {dataObito(dh(2010, 3, 5)), "05-03-2010"},
        {horaObito(dh(2010, 3, 5)), "__:__"},
        {horaObito(dh(2010, 3, 5, 0, 1)), "00:01"},
        {horaObito(dh(2010, 3, 5, 9, 5)), "09:05"},
        {horaObito(QVariant()), ""},
        {numeroAno("123", 1931), "123 /  1931 "},
        {numeroAno("123", QVariant()), "123 "},
        {numeroAno("123", 0), "123 /  0 "},
        {umaLinha("a\r\nb\nc\rd"), "a b c d"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(c.obtido, c.esperado);
}

// A page whose printer fails at a given text, as a printer that goes away mid-job.
struct PaginaQueFalha : PrinterRecorderPage {
    QString falharEm;
    // Throws before recording the chosen text, so that text never appears. An empty falharEm never
    // throws.
    void desenharTexto(const Texto &t) override
    {
        if (!falharEm.isEmpty() && t.texto == falharEm)
            throw PrinterError(PrinterError::ErroImpressora, QStringLiteral("A impressora deixou de responder."));
        PrinterRecorderPage::desenharTexto(t);
    }
};

TEST_F(FichaObito, runSkipsUnknownCodes_printsWithoutAnUnknownClient_andGoesOn)
{
    // Observs holds pipe-separated parts, and the card shows "notas|com barra", everything after
    // the fifth bar.
    comum().exec("INSERT INTO Clientes (Código, Nome, Observs) VALUES ('C1', 'Rui', 'a|b|c|d|e|notas|com barra')");
    // The client "X'9" does not exist, so A1 prints without a client block and is reported.
    processo({{"Código", "A1"}, {"gest_cliente", "X'9"}});
    processo({{"Código", "B2"}, {"gest_cliente", "  C1 "}});
    processo({{"Código", "C3"}});
    GrelhaFichas g;
    // "ZZ" has no process and is skipped, and " B2 " is still found despite its spaces.
    for (const char *c : {"A1", "ZZ", " B2 ", "C3"}) {
        LinhaFicha l;
        l.celulas = QStringList{c, {}, {}, {}, {}, {}, {}, "S"};
        g.acrescentar(l);
    }
    const ResultadoImpressao r = imprimirFichas(g, pg, FichaObitoImpresso);
    EXPECT_EQ(r.impressas, 3);
    EXPECT_EQ(r.erro, 0);
    EXPECT_EQ(r.saltados, QStringList{"ZZ"});
    EXPECT_EQ(r.semCliente, QStringList{"A1"});
    ASSERT_EQ(pg.trabalhos(), 3);
    EXPECT_EQ(pg.trabalhosTerminados(), 3);
    const auto *bloco = texto("Ficha do Cliente");
    ASSERT_NE(bloco, nullptr);
    // Only B2's card, the second job, has a client block.
    EXPECT_EQ(bloco->trabalho, 2);
    EXPECT_EQ(texto("Ficha do Cliente", 1), nullptr);
    EXPECT_EQ(valorDe(" Observ.: "), "notas|com barra");
    const auto m = mensagensImpressao(r, "FichaObitoImpresso");
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].titulo, "Erro na Procura");
    EXPECT_EQ(m[0].texto, "O código do cliente neste processo é inválido ou não existe.\n"
                          "A Ficha de Cliente não será impressa\n(processo A1)");
    // The first message names A1's missing client, and the skipped list ends with ZZ.
    EXPECT_TRUE(m[1].texto.endsWith("\nZZ"));
}

TEST_F(FichaObito, aPrinterFailureDiscardsThatCardsJobAndStopsTheRun)
{
    PaginaQueFalha falha;
    for (const char *c : {"A1", "B2", "C3"})
        processo({{"Código", c}});
    for (int i = 1; i <= 20; ++i)
        herdeiro("B2", QStringLiteral("H %1").arg(i));
    GrelhaFichas g;
    for (const char *c : {"A1", "B2", "C3"}) {
        LinhaFicha l;
        l.celulas = QStringList{c, {}, {}, {}, {}, {}, {}, "S"};
        g.acrescentar(l);
    }
    // B2 has 20 heirs, so "H 18" falls on its second page, after part of the job has been drawn.
    falha.falharEm = "H 18"; // on the continuation page of the second card
    const ResultadoImpressao r = imprimirFichas(g, falha, FichaObitoImpresso);
    EXPECT_EQ(r.impressas, 1);
    EXPECT_EQ(r.erro, PrinterError::ErroImpressora);
    // A1's job is finished, B2's is cancelled, and C3's job is never started.
    EXPECT_EQ(falha.trabalhos(), 2);
    EXPECT_EQ(falha.trabalhosTerminados(), 1);
    EXPECT_EQ(falha.trabalhosCancelados(), 1);
    EXPECT_EQ(mensagensImpressao(r, "FichaObitoImpresso").at(0).texto, "Erro 'FichaObitoImpresso' Código: 482");
}

TEST_F(FichaObito, builtInPdfPrinterWritesOneFilePerCard_continuationInTheSameFile)
{
    processo({{"Código", "L1"}, {"Nome", "Longa "}});
    for (int i = 1; i <= 25; ++i)
        herdeiro("L1", QStringLiteral("Herdeiro%1").arg(i));
    processo({{"Código", "C2"}, {"Nome", "Curta "}});
    PrinterPdfPage pdf(pasta.dir.path());
    GrelhaFichas g;
    for (const char *c : {"L1", "C2"}) {
        LinhaFicha l;
        l.celulas = QStringList{c, {}, {}, {}, {}, {}, {}, "S"};
        g.acrescentar(l);
    }
    // Each card is one PDF file, and L1's 25 heirs make its file two pages long.
    EXPECT_EQ(imprimirFichas(g, pdf, FichaObitoImpresso).impressas, 2);
    ASSERT_EQ(pdf.ficheiros().size(), 2);
    const LeitorPdf longa = LeitorPdf::ler(pdf.ficheiros()[0]);
    ASSERT_TRUE(longa.erro.isEmpty()) << longa.erro.toStdString();
    ASSERT_EQ(longa.paginas.size(), 2u);
    EXPECT_TRUE(longa.paginas[0].textoTodo().contains("Continua na próxima página"));
    EXPECT_TRUE(longa.paginas[1].textoTodo().contains("Continuação da página anterior"));
    EXPECT_FALSE(longa.paginas[1].procurar("Herdeiro25").empty());
    EXPECT_EQ(LeitorPdf::ler(pdf.ficheiros()[1]).paginas.size(), 1u);
}

// A card page as the built-in printer renders it, for the documentation (only when a folder is named).
TEST_F(FichaObito, screenshot)
{
    // Runs only when the folder variable is set.
    const QString pastaImagens = QString::fromLocal8Bit(qgetenv("FUNERARIAS_SHOTS"));
    if (pastaImagens.isEmpty())
        GTEST_SKIP() << "FUNERARIAS_SHOTS not set";
    gravarCliente("C1");
    gravarCompleto("P1", "C1", 8);
    foto("P1");
    PrinterPdfPage pdf(pasta.dir.path());
    ASSERT_EQ(FichaObitoImpresso(pdf, "P1"), ResultadoFicha::Impressa);
    pdf.EndDoc();
    QDir().mkpath(pastaImagens);
    QProcess p;
    // pdftoppm renders the card's PDF at 90 dpi into a single PNG, and the test waits up to 30
    // seconds for it.
    p.start("pdftoppm", {"-png", "-r", "90", "-singlefile", pdf.ultimoFicheiro(), pastaImagens + "/ficha_obito_completa"});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
}

} // namespace
