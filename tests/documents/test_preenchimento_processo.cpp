// The whole placeholder list filled from one process shown in the real process window (demo
// folder, process 2025-002 with two minor heirs added, its client 0001 and that client's
// account), the address book's shown entry and a fixed clock.
#include "documents/preenchimento.h"
#include "support/pastaprograma.h"

#include "clients/manutenderecos.h"
#include "core/dadosconfig.h"
#include "platform/relogio.h"
#include "process/manutfune.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>
#include <QTimeEdit>

// This is the same quoted printing of QString values in failure messages as in the other filler
// tests.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// What the operator has on screen, by control; set after the process is shown.
const struct { const char *controlo; const char *valor; } NoEcra[] = {
    {"Nome", "Lurdes Sousa Passos"},
    {"Descendentes", "Deixa dois netos.\nE uma irmã."},
    {"Obi_AvisoFun", "Outeiro Verde"},
    {"Cas_Proces_N", "77"},
    {"Cas_Proces_Ano", "1958"},
    {"Cas_Conserv", "Conservatória de Fontelas"},
    {"Obi_Contacto", "918 000 111"},
    {"Fune_Local", "Hospital de São Brás"},
    {"Causa_Morte", "Doença natural"},
    {"Obi_Freguesia", "Outeiro Verde"},
    {"Obi_Concelho", "Fontelas"},
    {"Obi_Distrito", "Porto"},
    {"Obi_País", "Portugal"},
    {"Obi_Cert_N", "C-2025/88"},
    {"Obi_Proces_N", "412"},
    {"Obi_Proces_Ano", "2025"},
    {"Obi_Conserv", "Conservatória do Registo Civil de Fontelas"},
    {"Obi_Médico", "Dr. Nuno Viana"},
    {"Fune_CerimóniaA", "Igreja de Arcos da Serra"},
    {"Fune_CerimóniaB", "Capela de São Pedro de Azenha"},
    {"Fune_Ardente", "Capela Mortuária"},
    {"Fune_Cemitério", "Cemitério de Fontelas"},
    {"Nat_localidade", "Gandarela"},
    {"Nat_freguesia", "Gandarela"},
    {"Nat_Cpostal", "Arcos da Serra"},
    {"Nat_Distrito", "Viana do Castelo"},
    {"Nat_Nacionalidade", "Portuguesa"},
    {"Nat_BI_CC", "12345678 9 ZZ1"},
    {"Nat_Nif", "123456789"},
    {"Nat_iss_CGA", "11223344556"},
    {"Nat_Estado", "Viúva"},
    {"Nat_Conserv", "Conservatória de Arcos da Serra"},
    {"Nat_Reg_N", "301"},
    {"Nat_Reg_Ano", "1940"},
    {"Nat_Profissão", "Professor(a)"},
    {"Nat_Pai", "(#Nat_Mãe#) Passos"}, // a value holding a placeholder is not filled again
    {"Nat_Mãe", "Rosa Sousa"},
    {"Resi_Morada", " Rua do Outeiro, 22 "},
    {"Resi_Localidade", "Outeiro Verde"},
    {"Resi_Freguesia", "Outeiro Verde"},
    {"Resi_Cpostal", "Fontelas"},
    {"Resi_Distrito", "Porto"},
    {"Resi_País", "Portugal"},
    {"resi_Notas", "Vivia só."},
    {"Conj_nome", "Ângelo Calheiros Gandra"},
    {"Conj_Morada", "Rua do Outeiro, 22"},
    {"Conj_Localidade", "Outeiro Verde"},
    {"Conj_Cpostal", "4610-256 Outeiro Verde"},
    {"Conj_NIF", "207868643"},
    {"Conj_ISS_CGA", "16511974383"},
    {"Conj_BI_CC", "9876543 2 ZZ0"},
    {"Conj_Reg_N", "88"},
    {"Conj_Reg_Ano", "1935"},
    {"Conj_Conservatória", "Conservatória de Fontelas"},
    {"Conj_LocalN", "Fontelas"},
    {"Conj_Pai", "Abel Gandra"},
    {"Conj_Mãe", "Ana Calheiros"},
    {"CCnome", "Marta Passos"},
    {"CCmorada", "Rua Nova, 5"},
    {"CClocalidade", "Fontelas"},
    {"CCpostal", "4610-144 Fontelas"},
    {"CCParentesco", "Filha"},
    {"CCNif", "234567890"},
    {"CC_bi_cc", "13579246 8 ZZ2"},
    {"TipoUrna", "  Mogno  "},
    {"NSepultura", " 12 "},
    {"TipoSepultura", "Jazigo"},
    {"Ntalhão", "B"},
    {"DestCinzas", "Ossário"},
    {"Sepultura_Info", " Campa junto ao muro.\nFlores brancas. "},
    {"Missa7Local", " Igreja de Fontelas "},
    {"MissaMLocal", "Capela de Gandarela"},
    {"Req_Nome", "  Marta Passos "},
    {"Req_Morada", "Rua Nova, 5"},
    {"Req_Localidade", "Fontelas"},
    {"Req_Cpostal", "4610-144 Fontelas"},
    {"Req_BI_CC", "13579246 8 ZZ2"},
    {"Req_Nif", "234567890"},
    {"Req_Tel", "912 345 678"},
    {"Req_Iss_CGA", "99887766554"},
    {"Req_EstadoCivil", "Casada"},
    {"Req_parentesco", "Filha"},
    {"Req_Freguesia", "Fontelas"},
    {"Req_Outro1", "Passaporte"},
    {"Documento", "251"},
    {"Variável(1)", "um"},
    {"Variável(2)", "dois"},
    {"Variável(3)", " três "},
    {"Variável(4)", ""},
    {"Variável(5)", "cinco"},
    {"Variável(6)", "seis"},
    {"Variável(7)", "sete"},
    {"Variável(8)", "oito"},
    {"Variável(9)", "nove"},
    {"Variável(10)", "dez"},
    {"Variável(11)", "onze"},
    {"Variável(12)", "doze"},
    {"Variável(13)", "treze"},
    {"Variável(14)", "catorze"},
    {"Variável(15)", "quinze"},
    {"Variável(16)", "dezasseis"},
};

// Every text placeholder and what it becomes.
const struct { const char *variavel; const char *valor; } Esperado[] = {
    {"Código", "2025-002"},
    {"Nome", "Lurdes Sousa Passos"},
    {"Sexo", "Feminino"},
    {"Nascimento", "05 de março de 1940"},
    {"DataNascimentoCurto", "05-03-1940"},
    {"Idade", "87"}, // the box as the window shows it; the filler works out no age
    {"Descendentes", "Deixa dois netos.\nE uma irmã."},
    {"Morada", "Outeiro Verde"},
    {"Localidade", "Outeiro Verde"},
    {"Cas_NºProcesso", "77"},
    {"Cas_AnoProcesso", "1958"},
    {"Cas_Conservatória", "Conservatória de Fontelas"},
    {"Contacto", "918 000 111"},
    {"DataObito", "08 de fevereiro de 2025"},
    {"DataObitoCurta", "08-02-2025"},
    {"HoraObito", "09:05"},
    {"LocalFalecimento", "Hospital de São Brás"},
    {"CausaMorte", "Doença natural"},
    {"Obi_Freguesia", "Outeiro Verde"},
    {"Obi_Concelho", "Fontelas"},
    {"Obi_Distrito", "Porto"},
    {"Obi_País", "Portugal"},
    {"Obi_NºCertificadoÓbito", "C-2025/88"},
    {"Obi_NºProcesso", "412"},
    {"Obi_AnoProcesso", "2025"},
    {"Obi_Conservatória", "Conservatória do Registo Civil de Fontelas"},
    {"Obi_Médico", "Dr. Nuno Viana"},
    {"DataActual", "12 de dezembro de 2026"},
    {"DataActualCurta", "12-12-2026"},
    {"DataFuneral", "Segunda-feira, 10 de fevereiro de 2025"},
    {"DataFuneralCurta", "10-02-2025"},
    {"HoraFuneral", "15:30"},
    {"LocalCerimónia", "Igreja de Arcos da Serra"},
    {"HoraCerimónia", "14:45"},
    {"LocalCerimóniaB", "Capela de São Pedro de Azenha"},
    {"HoraCerimóniaB", "16:00"},
    {"LocalCameraArdente", "Capela Mortuária"},
    {"Cemitério", "Cemitério de Fontelas"},
    {"Nat_Localidade", "Gandarela"},
    {"Nat_Freguesia", "Gandarela"},
    {"Nat_Concelho", "Arcos da Serra"},
    {"Nat_Distrito", "Viana do Castelo"},
    {"Nat_Nacionalidade", "Portuguesa"},
    {"Nat_BI_CC", "12345678 9 ZZ1"},
    {"Nat_NIF", "123456789"},
    {"Nat_ISS", "11223344556"},
    {"Nat_EstadoCivil", "Viúva"},
    {"Nat_Conservatória", "Conservatória de Arcos da Serra"},
    {"Nat_Registo Nº", "301"},
    {"Nat_AnoRegisto", "1940"},
    {"Nat_Profissão", "Professor(a)"},
    {"Nat_Aposentado", "Sim"},
    {"Nat_Reformado", "Não"},
    {"Nat_Outro", "Sim"},
    {"Nat_Pai", "(#Nat_Mãe#) Passos"},
    {"Nat_Mãe", "Rosa Sousa"},
    {"Resi_Morada", " Rua do Outeiro, 22 "},
    {"Resi_Localidade", "Outeiro Verde"},
    {"Resi_Freguesia", "Outeiro Verde"},
    {"Resi_Concelho", "Fontelas"},
    {"Resi_Distrito", "Porto"},
    {"Resi_Pais", "Portugal"},
    {"Notas", "Vivia só."},
    {"Conj_Nome", "Ângelo Calheiros Gandra"},
    {"Conj_Morada", "Rua do Outeiro, 22"},
    {"Conj_Localidade", "Outeiro Verde"},
    {"Conj_CPostal", "4610-256 Outeiro Verde"},
    {"Conj_NIF", "207868643"},
    {"Conj_NISS_CGA", "16511974383"},
    {"Conj_CC", "9876543 2 ZZ0"},
    {"Conj_DNascimento", "01-06-1935"},
    {"Conj_NºRegisto", "88"},
    {"Conj_Ano_Registo", "1935"},
    {"Conj_Conservatória", "Conservatória de Fontelas"},
    {"Conj_Local", "Fontelas"},
    {"Conj_Pai", "Abel Gandra"},
    {"Conj_Mãe", "Ana Calheiros"},
    {"CabC_Nome", "Marta Passos"},
    {"CabC_Morada", "Rua Nova, 5"},
    {"CabC_Localidade", "Fontelas"},
    {"CabC_Cpostal", "4610-144 Fontelas"},
    {"CabC_Parentesco", "Filha"},
    {"CabC_NIF", "234567890"},
    {"CabC_BI_CC", "13579246 8 ZZ2"},
    {"Her_DeixaBens", "Sim"},
    {"Her_FezTestamento", "Não"},
    {"Her_NºMenores", "2"},
    {"TipoUrna", "Mogno"},
    {"NºSepultura", "12"},
    {"TipoSepultura", "Jazigo"},
    {"NºTalhão", "B"},
    {"DestinoCinzas", "Ossário"},
    {"DataExumação", "sexta-feira, 17 de maio de 2030"},
    {"OutrosInformação", "Campa junto ao muro.\nFlores brancas."},
    {"OutMissa7Data", "15-02-2025"},
    {"OutMissa7Hora", "19:00"},
    {"OutMissa7Local", "Igreja de Fontelas"},
    {"OutMissaMêsData", "08-03-2025"},
    {"OutMissaMêsHora", "18:30"},
    {"OutMissaMêsLocal", "Capela de Gandarela"},
    {"ReQnome", "Marta Passos"},
    {"ReQmorada", "Rua Nova, 5"},
    {"ReQlocalidade", "Fontelas"},
    {"ReQCpostal", "4610-144 Fontelas"},
    {"ReQCC", "13579246 8 ZZ2"},
    {"ReQNIF", "234567890"},
    {"ReQTel", "912 345 678"},
    {"ReQDtNascimento", "23-11-1962"},
    {"ReQNissCGA", "99887766554"},
    {"ReQEstadoCivil", "Casada"},
    {"ReQParentesco", "Filha"},
    {"ReQFreguesia", "Fontelas"},
    {"ReQOutro1", "Passaporte"},
    {"Endereço_Código", "002"},
    {"Endereço_Nome", "Funerária Irmãos Cardoso"},
    {"Endereço_Morada", "Largo do Adro, 3"},
    {"Endereço_Localidade", "Castro Alvar"},
    {"Endereço_CPostal", "4720-105 Castro Alvar"},
    {"Endereço_BI_CC", ""},
    {"Endereço_NIF", "592078944"},
    {"Endereço_ISS_CGA", ""},
    {"NomeCliente", "Ângelo Calheiros Gandra"},
    {"MoradaCliente", "Rua do Outeiro, 22 "},
    {"LocalidadeCliente", "Outeiro Verde "},
    {"CpostalCliente", "4610-256 Outeiro Verde"},
    {"NIFCliente", "221014365"},
    {"CC_BI_Cliente", "14993989 0 ZZ5 "},
    {"NºFac_Cliente", "251"},
    {"TotalDeb_Númer_Cliente", "1.570,00"},
    {"TotalDeb_Exten_Cliente", "Mil quinhentos e setenta euros"},
    {"TotalCre_Númer_Cliente", "1.450,00"},
    {"TotalCre_Exten_Cliente", "Mil quatrocentos e cinquenta euros"},
    {"TotalSal_Númer_Cliente", "-120,00"},
    {"TotalSal_Exten_Cliente", "Menos cento e vinte euros"},
    {"V1", "um"},
    {"V2", "dois"},
    {"V3", "três"},
    {"V4", ""},
    {"V5", "cinco"},
    {"V6", "seis"},
    {"V7", "sete"},
    {"V8", "oito"},
    {"V9", "nove"},
    {"V10", "dez"},
    {"V11", "onze"},
    {"V12", "doze"},
    {"V13", "treze"},
    {"V14", "catorze"},
    {"V15", "quinze"},
    {"V16", "dezasseis"},
};

// Draws an l by a image filled with cor, with a white rectangle over its middle half. For 120x160
// that is a 60x80 rectangle at (30, 40). Each picture family gets its own size, so the test can
// tell which file was inserted.
QImage desenho(QColor cor, int l, int a)
{
    QImage img(l, a, QImage::Format_RGB32);
    img.fill(cor);
    QPainter p(&img);
    p.fillRect(l / 4, a / 4, l / 2, a / 2, Qt::white);
    return img;
}

struct ProcessoNoEcra : ::testing::Test {
    PastaPrograma pasta{true};
    // The fixed clock is why "DataActual" reads "12 de dezembro de 2026".
    RelogioFixo relogioFixo{QDateTime(QDate(2026, 12, 12), QTime(10, 0))};
    // The windows are held in unique_ptrs so that the destructor can destroy them in a chosen
    // order.
    std::unique_ptr<ManutFUNE> processo;
    std::unique_ptr<ManutEnderecos> enderecos;

    ProcessoNoEcra()
    {
        // The clock is installed before any window is built. The destructor puts back nullptr.
        setRelogio(&relogioFixo);
        // Messages are recorded in pasta.dialogos, and the test expects that list to stay empty.
        pasta.dialogos.setLancarExcecao(false);
        {
            // The database handle lives only inside this block. It is closed before AbreBasesDados
            // opens the databases.
            auto bd = Database::open(pasta.ficheiro(FicheiroBD::Funeraria));
            // Both heirs are minors of process 2025-002, which is where "Her_NºMenores" = "2"
            // comes from.
            for (const char *nome : {"Tiago Passos", "Inês Passos"})
                bd->exec(QStringLiteral("INSERT INTO Herdeiros (Código, Nome, Parentesco, Menor, DNascimento) "
                                        "VALUES ('2025-002', ?, 'Neto(a)', 1, '2015-04-01 00:00:00')"),
                         {QString::fromUtf8(nome)});
        }
        // The photo is JPEG data under its ".bmp" name, as the process window saves it.
        QDir(pasta.dir.path()).mkpath(QStringLiteral("fotosD"));
        // The photo's name is built from the process code. Its 120x160 size identifies the photo
        // family in the test.
        desenho(Qt::darkGray, 120, 160).save(pasta.ficheiro(QStringLiteral("fotosD/D2025-002.bmp")), "JPG");
        // The two logo files have different sizes, 200x60 and 400x100. The second is PNG data
        // under a ".bmp" name.
        desenho(Qt::darkBlue, 200, 60).save(pasta.ficheiro(QStringLiteral("logotip2.bmp")), "BMP");
        desenho(Qt::darkGreen, 400, 100).save(pasta.ficheiro(QStringLiteral("logotipo.bmp")), "PNG");
        QDir(pasta.dir.path()).mkpath(QStringLiteral("Simbolos"));
        // The symbol file is 50x80. The configured path below differs from it in letter case and
        // separators, and the test still expects no missing pictures.
        desenho(Qt::black, 50, 80).save(pasta.ficheiro(QStringLiteral("Simbolos/cruz.bmp")), "BMP");

        AbreBasesDados(1);
        programa().PermissõesOperador = QStringLiteral("111111111111111111111111");
        // The path is padded with trailing spaces to 160 characters, and the symbol must be found
        // all the same.
        dadosConfig().CaminhoSímbolo = QStringLiteral("\\simbolos\\CRUZ.BMP").leftJustified(160);
        // An empty command line is set before the window is constructed. The destructor clears it
        // with std::nullopt.
        ManutFUNE::setLinhaComando(QString());
        processo = std::make_unique<ManutFUNE>();
        processo->show();
        EXPECT_TRUE(processo->mostrarProcesso(QStringLiteral("2025-002")));
        enderecos = std::make_unique<ManutEnderecos>();
        // The address book's first type is selected, and its shown entry fills the "Endereço_*"
        // placeholders.
        enderecos->seleccionarTipo(0);
        // ReplaceVariables reads from the windows registered here.
        InterfacesJanelas::setProcesso(processo.get());
        InterfacesJanelas::setEnderecos(enderecos.get());

        // The dates and times are set after mostrarProcesso, so they replace whatever the process
        // record loaded.
        data("DNascimento", QDate(1940, 3, 5));
        data("Dóbito", QDate(2025, 2, 8));
        hora("DóbitoT", QTime(9, 5));
        data("DFuneral", QDate(2025, 2, 10));
        hora("DFuneralT", QTime(15, 30));
        hora("DCerimóniaA", QTime(14, 45));
        hora("DCerimóniaB", QTime(16, 0));
        data("Conj_DNascimento", QDate(1935, 6, 1));
        data("DtExumação", QDate(2030, 5, 17));
        data("Missa7data", QDate(2025, 2, 15));
        hora("Missa7Hora", QTime(19, 0));
        data("MissaMdata", QDate(2025, 3, 8));
        hora("MissaMhora", QTime(18, 30));
        data("Req_DNascimento", QDate(1962, 11, 23));
        // A partially checked box must still read "Sim" for "Nat_Aposentado".
        processo->findChild<QCheckBox *>(QStringLiteral("Aposentado"))->setCheckState(Qt::PartiallyChecked);
        processo->findChild<QAbstractButton *>(QStringLiteral("Reformado"))->setChecked(false);
        processo->findChild<QAbstractButton *>(QStringLiteral("Profis_Outro"))->setChecked(true);
        processo->findChild<QAbstractButton *>(QStringLiteral("DeixaBens"))->setChecked(true);
        processo->findChild<QAbstractButton *>(QStringLiteral("FezTestamento"))->setChecked(false);
        // Fills every text control of the screen table, with each value written exactly as listed.
        for (const auto &c : NoEcra)
            texto(QString::fromUtf8(c.controlo), QString::fromUtf8(c.valor));
    }
    // The windows are destroyed first, then the command line and the clock go back to their
    // defaults.
    ~ProcessoNoEcra() override
    {
        enderecos.reset();
        processo.reset();
        ManutFUNE::setLinhaComando(std::nullopt);
        setRelogio(nullptr);
    }

    // A failing ASSERT inside this void helper returns from the helper only. The test goes on and
    // reports the missing control by name.
    void data(const char *nome, QDate d)
    {
        auto *w = processo->findChild<QDateEdit *>(QString::fromUtf8(nome));
        ASSERT_NE(w, nullptr) << nome;
        w->setDate(d);
    }
    void hora(const char *nome, QTime t)
    {
        auto *w = processo->findChild<QTimeEdit *>(QString::fromUtf8(nome));
        ASSERT_NE(w, nullptr) << nome;
        w->setTime(t);
    }
    // Writes t into whichever kind of text box the control is: line edit, editable combo box or
    // plain text edit. Any other widget is reported as a failure.
    void texto(const QString &nome, const QString &t)
    {
        QWidget *w = processo->findChild<QWidget *>(nome);
        ASSERT_NE(w, nullptr) << nome.toStdString();
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setText(t);
        else if (auto *c = qobject_cast<QComboBox *>(w))
            c->setEditText(t);
        else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
            p->setPlainText(t);
        else
            ADD_FAILURE() << "not a box: " << nome.toStdString();
    }
};

} // namespace

TEST_F(ProcessoNoEcra, everyPlaceholderOfTheList_filledFromTheScreenTheAddressBookAndTheClient)
{
    // One paragraph per text placeholder, each between markers so its value can be read back;
    // the pictures in a last paragraph.
    QString modelo;
    // Each text placeholder gets a line "[Name]=<(#Name#)>". The markers survive the fill, so each
    // value can be cut out afterwards.
    for (const auto &e : Esperado)
        modelo += QStringLiteral("[") + QString::fromUtf8(e.variavel) + QStringLiteral("]=<(#") +
                  QString::fromUtf8(e.variavel) + QStringLiteral("#)>\n");
    int imagens = 0;
    // Every picture placeholder the variable list declares is appended, which keeps this test in
    // step with the list.
    for (const Variavel &v : Variaveis::todas())
        if (v.forma == FormaVariavel::Imagem) {
            modelo += v.texto();
            ++imagens;
        }
    // The text rows and the pictures together must make 190, the count the fill has to report.
    ASSERT_EQ(std::size(Esperado) + imagens, 190u);
    QTextDocument doc;
    doc.setPlainText(modelo);

    QList<std::pair<int, QSize>> inseridas;
    // Records each picture's scale and size in call order, then inserts it.
    const RelatorioPreenchimento r = ReplaceVariables({&doc}, [&](QTextCursor &c, const QImage &img, int pct) {
        inseridas.append({pct, img.size()});
        Preenchimento::inserirImagemSimples(c, img, pct);
    });
    EXPECT_EQ(r.substituidos, 190);
    EXPECT_EQ(r.imagensEmFalta, 0);
    EXPECT_EQ(r.erro, 0);
    EXPECT_TRUE(pasta.dialogos.mensagens().empty());

    const QString cheio = doc.toPlainText();
    for (const auto &e : Esperado) {
        const QString marca = QStringLiteral("[") + QString::fromUtf8(e.variavel) + QStringLiteral("]=<");
        // The marker includes "]=<", so "[Nome]=<" cannot match inside "[NomeCliente]=<".
        const int i = cheio.indexOf(marca);
        ASSERT_GE(i, 0) << e.variavel;
        const int inicio = i + marca.size();
        // The value runs to the ">" that closes it (values here hold none).
        const QString obtido = cheio.mid(inicio, cheio.indexOf(QLatin1Char('>'), inicio) - inicio);
        // Some values are trimmed, such as "  Mogno  " becoming "Mogno", while "Resi_Morada" and
        // the client fields keep their spaces. Each expected value fixes which rule applies.
        EXPECT_EQ(obtido, QString::fromUtf8(e.valor)) << e.variavel;
    }
    // Forty pictures, each family's file at 100, 90 ... 10, read by content (the filler works
    // from the end of the text back).
    ASSERT_EQ(inseridas.size(), 40);
    std::reverse(inseridas.begin(), inseridas.end());
    // The families in list order are symbol, photo, logotip2 and logotipo. Index i picks family i
    // / 10 at scale 100 - 10 * (i % 10). For example, i = 13 is the photo at 70 percent.
    const QSize tamanhos[] = {{50, 80}, {120, 160}, {200, 60}, {400, 100}};
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(inseridas[i].second, tamanhos[i / 10]) << i;
        EXPECT_EQ(inseridas[i].first, 100 - 10 * (i % 10)) << i;
    }
    // Only the placeholder the father's name brought in is left: values are not searched again.
    EXPECT_EQ(cheio.count(QStringLiteral("(#")), 1);
}
