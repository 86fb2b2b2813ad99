// The citizen card into the process fields: each button's fields in order, the sex and date
// forms, a card that fails midway or gives no name (nothing to fill), and the card photo
// written as the process photo, never under an empty code.
#include "process/cartaoprocesso.h"

#include "core/controlos.h"

#include "platform/citizencardreader.h"
#include "platform/fotos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The street line keeps its trailing blank, which the expected fields carry unchanged. The Foto
// section names foto.jpg, which SetUp writes beside this card file.
const char *CartaoCompleto =
    "[Identidade]\n"
    "1=MARIA DA CONCEIÇÃO SILVA\n2=F\n3=PRT\n4=25 04 1944\n5=12345678 9 ZZ1\n7=JOSÉ SILVA\n8=ANA COSTA\n"
    "9=123456789\n10=11223344556\n12=Conservatória de Braga\n"
    "[Morada]\n1=Braga\n3=Sé\n4=Rua Direita, 12 \n5=BRAGA\n6=4700-123 BRAGA\n"
    "[Foto]\nficheiro=foto.jpg\n";

// The temporary folder holds both the card text and its photo, and is removed with the fixture.
struct Cartao : ::testing::Test {
    QTemporaryDir dir;

    // Truncates cartaocidadao.txt so each call replaces the previous card. The QFile closes as the
    // function returns, so the text is on disk before ler builds a reader on the path.
    QString cartao(const QByteArray &texto)
    {
        const QString caminho = dir.filePath(QStringLiteral("cartaocidadao.txt"));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto);
        return caminho;
    }
    void SetUp() override
    {
        // A solid 40×50 picture saved at quality 100. The photo test checks this size and the blue
        // channel of one pixel.
        QImage foto(40, 50, QImage::Format_RGB32);
        foto.fill(QColor(10, 120, 200));
        ASSERT_TRUE(foto.save(dir.filePath(QStringLiteral("foto.jpg")), "JPG", 100));
    }
    // The reader is local, and the result comes back by value, holding values, error and photo.
    LeituraCartao ler(const QByteArray &texto, int indice)
    {
        CitizenCardReader leitor(cartao(texto));
        return CartaoProcesso::ler(leitor, indice);
    }
    // Dates become dd-MM-yyyy strings so they compare with the expected texts. Other values go
    // through QVariant::toString, which is why the chosen sex option reads "Sexo(2)=true".
    static QStringList resumo(const LeituraCartao &r)
    {
        QStringList l;
        for (const ValorCartao &v : r.valores)
            l << v.controlo + u'='
                     + (v.valor.typeId() == QMetaType::QDate ? v.valor.toDate().toString(QStringLiteral("dd-MM-yyyy"))
                                                             : v.valor.toString());
        return l;
    }
};

// Buttons 0, 1, 3 and 4 fill identity, residence, spouse and requester fields, each in its own
// order. Button 7 fills nothing yet still counts as a reading. Resi_País=Portugal is not among the
// card's Morada lines.
TEST_F(Cartao, eachButtonFillsItsFieldsInOrder)
{
    const struct {
        int indice;
        QStringList campos;
    } casos[] = {
        {0,
         {"Nome=MARIA DA CONCEIÇÃO SILVA", "Sexo(2)=true", "Nat_Nacionalidade=PRT", "DNascimento=25-04-1944",
          "Nat_BI_CC=12345678 9 ZZ1", "Nat_Nif=123456789", "Nat_Pai=JOSÉ SILVA", "Nat_Mãe=ANA COSTA",
          "Nat_iss_CGA=11223344556", "Nat_Conserv=Conservatória de Braga"}},
        {1,
         {"Resi_Morada=Rua Direita, 12 ", "Resi_Localidade=BRAGA", "Resi_Freguesia=Sé", "Resi_Cpostal=4700-123 BRAGA",
          "Resi_Distrito=Braga", "Resi_País=Portugal"}},
        {3,
         {"Conj_nome=MARIA DA CONCEIÇÃO SILVA", "Conj_Morada=Rua Direita, 12 ", "Conj_Localidade=BRAGA",
          "Conj_Cpostal=4700-123 BRAGA", "Conj_NIF=123456789", "Conj_DNascimento=25-04-1944",
          "Conj_Conservatória=Conservatória de Braga", "Conj_BI_CC=12345678 9 ZZ1", "Conj_ISS_CGA=11223344556",
          "Conj_Pai=JOSÉ SILVA", "Conj_Mãe=ANA COSTA"}},
        {4,
         {"Req_Nome=MARIA DA CONCEIÇÃO SILVA", "Req_Morada=Rua Direita, 12 ", "Req_Localidade=BRAGA",
          "Req_Cpostal=4700-123 BRAGA", "Req_Nif=123456789", "Req_BI_CC=12345678 9 ZZ1",
          "Req_Iss_CGA=11223344556", "Req_DNascimento=25-04-1944", "Req_Freguesia=Sé"}},
        {7, {}}, // only opens and closes the card
    };
    for (const auto &c : casos) {
        const LeituraCartao r = ler(CartaoCompleto, c.indice);
        EXPECT_TRUE(r.lida()) << c.indice << " " << r.texto.toStdString();
        EXPECT_EQ(resumo(r), c.campos) << c.indice;
        // No button here yields a photo; button 2, tested below, is the one that does.
        EXPECT_TRUE(r.foto.isNull());
    }
}

// "Masculino" is male but "m" is not, so the check is on a leading capital M. Empty is female.
// valores[1] is the sex entry, the second after Nome.
TEST_F(Cartao, sex_onlyACapitalMIsMale)
{
    const struct {
        const char *item;
        const char *opcao;
    } casos[] = {{"M", "Sexo(1)"}, {"Masculino", "Sexo(1)"}, {"m", "Sexo(2)"}, {"F", "Sexo(2)"}, {"", "Sexo(2)"}};
    for (const auto &c : casos) {
        const LeituraCartao r = ler(QByteArray("[Identidade]\n1=JOÃO\n2=") + c.item + "\n4=01-02-1950\n", 0);
        ASSERT_TRUE(r.lida()) << c.item;
        EXPECT_EQ(r.valores[1].controlo, QString::fromUtf8(c.opcao)) << c.item;
    }
}

// Accepts blank, dash or slash separators and one-digit day or month, in day-month-year order. 31
// February, year-first text, empty and words give no date. value_or(QDate()) cannot tell an
// invalid date apart from none.
TEST_F(Cartao, birthDate_readDayMonthYear)
{
    const struct {
        const char *texto;
        QDate data;
    } casos[] = {{"25 04 1944", {1944, 4, 25}}, {"25-04-1944", {1944, 4, 25}}, {"5/4/1944", {1944, 4, 5}},
                 {"31 02 1944", {}},            {"1944-04-25", {}},            {"", {}},
                 {"ontem", {}}};
    for (const auto &c : casos) {
        const auto d = LerDataDigitada(QString::fromUtf8(c.texto));
        EXPECT_EQ(d.value_or(QDate()), c.data) << c.texto;
    }
}

// All or nothing: a failure injected through [Leitor] falha, a bad or missing birth date, or a
// missing photo discards every value already read.
TEST_F(Cartao, failures_leaveNothingToFill)
{
    const struct {
        QByteArray cartao;
        int indice;
        int erro;
    } casos[] = {
        // Fails after the birth date was read: name, sex, nationality and date are not kept either.
        {QByteArray(CartaoCompleto) + "[Leitor]\nfalha=ReadField 5\n", 0, ErroCartao::FalhaLeitor},
        {QByteArray(CartaoCompleto) + "[Leitor]\nfalha=ReadAddressField 1\n", 1, ErroCartao::FalhaLeitor},
        {QByteArray(CartaoCompleto) + "[Leitor]\nfalha=CloseCard\n", 3, ErroCartao::FalhaLeitor},
        {QByteArray(CartaoCompleto) + "[Leitor]\nfalha=OpenCard\n", 4, ErroCartao::FalhaLeitor},
        {"[Identidade]\n1=JOÃO\n4=30-02-1950\n", 0, CartaoProcesso::DataInvalida},
        {"[Identidade]\n1=JOÃO\n", 4, CartaoProcesso::DataInvalida},
        {"[Identidade]\n1=JOÃO\n", 2, ErroCartao::SemFoto},
        {"[Foto]\nbase64=bm90IGEgcGljdHVyZQ==\n", 2, ErroCartao::SemFoto},
        {"isto não é um cartão", 0, ErroCartao::CartaoIlegivel},
    };
    // Each failure still carries a message text, but no values and no photo.
    for (const auto &c : casos) {
        const LeituraCartao r = ler(c.cartao, c.indice);
        EXPECT_FALSE(r.lida()) << c.cartao.constData();
        EXPECT_EQ(r.erro, c.erro) << c.cartao.constData();
        EXPECT_FALSE(r.texto.isEmpty());
        EXPECT_TRUE(r.valores.isEmpty()) << c.cartao.constData();
        EXPECT_TRUE(r.foto.isNull());
    }

    // A card file that does not exist gives SemCartao rather than CartaoIlegivel.
    CitizenCardReader semCartao(dir.filePath(QStringLiteral("nenhum.txt")));
    EXPECT_EQ(CartaoProcesso::ler(semCartao, 0).erro, ErroCartao::SemCartao);
}

// A blank name, even "   ", sets nomeVazio with erro 0. That separates it from a failure, though
// nothing is filled either way.
TEST_F(Cartao, emptyOrBlankName_isNoReading)
{
    for (const char *nome : {"", "   "}) {
        const LeituraCartao r = ler(QByteArray("[Identidade]\n1=") + nome + "\n2=M\n4=01-01-1950\n", 0);
        EXPECT_TRUE(r.nomeVazio);
        EXPECT_EQ(r.erro, 0);
        EXPECT_FALSE(r.lida());
        EXPECT_TRUE(r.valores.isEmpty());
    }
}

TEST_F(Cartao, photo_isReadThroughAFolderOfItsOwn_andWrittenAsTheProcessPhoto)
{
    // Button 2 returns only the photo, with no field values.
    const LeituraCartao r = ler(CartaoCompleto, 2);
    ASSERT_TRUE(r.lida()) << r.texto.toStdString();
    ASSERT_EQ(r.foto.size(), QSize(40, 50));
    EXPECT_TRUE(r.valores.isEmpty());
    // Nothing lands in the shared folder of the card.
    EXPECT_FALSE(QFile::exists(dir.filePath(CitizenCardReader::NomeFoto)));

    QTemporaryDir programa;
    QString erro;
    // Writing under code "45" must produce a copy that Fotos::encontrarFoto finds for both photo
    // kinds.
    ASSERT_TRUE(CartaoProcesso::gravarFoto(r.foto, QStringLiteral("45"), programa.path(), &erro)) << erro.toStdString();
    for (TipoFoto tipo : {TipoFoto::Defunto, TipoFoto::DefuntoSeg}) {
        const auto caminho = Fotos::encontrarFoto(tipo, QStringLiteral("45"), programa.path());
        ASSERT_TRUE(caminho);
        const QImage lida = lerImagem(*caminho);
        EXPECT_EQ(lida.size(), QSize(40, 50));
        // Compares against the photo as read, at its centre pixel, and only in the blue channel.
        EXPECT_EQ(QColor(lida.pixel(20, 25)).blue(), QColor(r.foto.pixel(20, 25)).blue());
    }

    // Replacing an existing photo, whatever the letter case of its name.
    QDir(programa.path()).rename(QStringLiteral("fotosD/D45.bmp"), QStringLiteral("fotosD/D45.BMP"));
    // After the rename to upper-case .BMP, the new 10×10 photo must go into that same file and
    // leave no lower-case .bmp beside it.
    QImage outra(10, 10, QImage::Format_RGB32);
    outra.fill(Qt::red);
    ASSERT_TRUE(CartaoProcesso::gravarFoto(outra, QStringLiteral("45"), programa.path(), &erro));
    EXPECT_EQ(lerImagem(programa.filePath(QStringLiteral("fotosD/D45.BMP"))).size(), QSize(10, 10));
    EXPECT_FALSE(QFile::exists(programa.filePath(QStringLiteral("fotosD/D45.bmp"))));
}

TEST_F(Cartao, photo_neverWrittenUnderAnEmptyCode)
{
    QTemporaryDir programa;
    QImage foto(10, 10, QImage::Format_RGB32);
    foto.fill(Qt::red);
    // Empty, blank and slash-bearing codes are each refused with a message.
    for (const char *codigo : {"", "   ", "a/b"}) {
        QString erro;
        EXPECT_FALSE(CartaoProcesso::gravarFoto(foto, QString::fromUtf8(codigo), programa.path(), &erro)) << codigo;
        EXPECT_FALSE(erro.isEmpty());
    }
    // Refusals create nothing in the program folder, not even a subfolder.
    EXPECT_TRUE(QDir(programa.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

} // namespace
