// The address-book look-ups of the place fields on the demo address book: none, one or several
// entries of the kind searched, typed apostrophes and wildcards, and a parish's municipality and
// district.
#include "process/procuraendereco.h"
#include "support/pastaprograma.h"

namespace {

using Quantos = ProcuraEndereco::Resultado::Quantos;

struct Procuras : ::testing::Test {
    PastaPrograma pasta{true};
    std::unique_ptr<Database> bd = Database::open(pasta.ficheiro(FicheiroBD::Enderecos));
};

TEST_F(Procuras, byKind_noneOneOrSeveral)
{
    struct Caso {
        int tipo;
        const char *texto;
        Quantos quantos;
        const char *codigo;
    };
    const Caso casos[] = {
        {ProcuraEndereco::Cemiterios, "fontelas", Quantos::Um, "006"},
        {ProcuraEndereco::Cemiterios, "Cemitério", Quantos::Varios, ""},
        {ProcuraEndereco::Cemiterios, "Gandarela", Quantos::Nenhum, ""}, // a parish, not a cemetery
        {ProcuraEndereco::Freguesias, "Gandarela", Quantos::Um, "161203"},
        {ProcuraEndereco::Freguesias, "vila", Quantos::Varios, ""},
        {ProcuraEndereco::Camaras, "castro alvar", Quantos::Um, "0321"},
        {ProcuraEndereco::Camaras, "C.M.", Quantos::Varios, ""},
        {ProcuraEndereco::Conservatorias, "Arcos", Quantos::Um, "002"},
        {ProcuraEndereco::Hospitais, "", Quantos::Varios, ""}, // an empty text matches the whole kind
        {ProcuraEndereco::Hospitais, "Brás", Quantos::Um, "002"},
        {ProcuraEndereco::Outros, "Lar ", Quantos::Um, "003"},
        {ProcuraEndereco::Outros, "Dra. Luísa", Quantos::Um, "002"}, // kind 15, not the physicians' 14
        // Typed wildcards act as wildcards; apostrophes, "%" and "_" are plain letters.
        {ProcuraEndereco::Camaras, "Castro*Alvar", Quantos::Um, "0321"},
        {ProcuraEndereco::Hospitais, "S?o Br", Quantos::Um, "002"},
        {ProcuraEndereco::Hospitais, "São Brás'", Quantos::Nenhum, ""},
        {ProcuraEndereco::Cemiterios, "d'Arcos", Quantos::Nenhum, ""},
        {ProcuraEndereco::Hospitais, "%", Quantos::Nenhum, ""},
        {ProcuraEndereco::Hospitais, "Hospital_de", Quantos::Nenhum, ""},
        {ProcuraEndereco::Hospitais, "[", Quantos::Nenhum, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        const ProcuraEndereco::Resultado r = ProcuraEndereco::procurar(*bd, c.tipo, QString::fromUtf8(c.texto));
        EXPECT_EQ(r.quantos, c.quantos);
        EXPECT_EQ(r.codigo, QString::fromUtf8(c.codigo));
        if (c.quantos == Quantos::Um) {
            EXPECT_FALSE(r.nome.isEmpty());
        }
    }
    // The one entry's name comes as stored, trailing blank included.
    EXPECT_EQ(ProcuraEndereco::procurar(*bd, ProcuraEndereco::Cemiterios, QStringLiteral("Fontelas")).nome,
              QStringLiteral("Cemitério de Fontelas "));
}

TEST_F(Procuras, parishCode_givesMunicipalityAndDistrict)
{
    const ProcuraEndereco::DadosFreguesia d = ProcuraEndereco::dadosFreguesia(*bd, QStringLiteral("161203"));
    EXPECT_EQ(d.concelho, QStringLiteral("Arcos da Serra"));
    EXPECT_EQ(d.distrito, QStringLiteral("Viana do Castelo"));
    EXPECT_EQ(ProcuraEndereco::dadosFreguesia(*bd, QStringLiteral("032103")).distrito, QStringLiteral("Braga"));
}

TEST_F(Procuras, parishWithoutCouncilOrShortName_fillsNothing)
{
    bd->exec(QStringLiteral("INSERT INTO endereços (tipo, Código, Nome) VALUES ('02', '990101', 'Sem Câmara'), "
                            "('02', '310101', 'Curta'), ('03', '3101', 'C.M. de '), "
                            "('02', '310201', 'Ilha'), ('03', '3102', 'C.M. de Calheta '), "
                            "('02', '770101', 'Longe'), ('03', '7701', 'C.M. de Algures ')"));
    EXPECT_TRUE(ProcuraEndereco::dadosFreguesia(*bd, QStringLiteral("990101")).vazio()); // no council
    EXPECT_TRUE(ProcuraEndereco::dadosFreguesia(*bd, QStringLiteral("310101")).vazio()); // eight characters
    EXPECT_TRUE(ProcuraEndereco::dadosFreguesia(*bd, QStringLiteral("555555")).vazio()); // no parish
    EXPECT_TRUE(ProcuraEndereco::dadosFreguesia(*bd, QString()).vazio());
    // Not a parish code: a council's own code is of kind 03 only.
    EXPECT_TRUE(ProcuraEndereco::dadosFreguesia(*bd, QStringLiteral("1612")).vazio());
    const ProcuraEndereco::DadosFreguesia madeira = ProcuraEndereco::dadosFreguesia(*bd, QStringLiteral("310201"));
    EXPECT_EQ(madeira.concelho, QStringLiteral("Calheta"));
    EXPECT_EQ(madeira.distrito, QStringLiteral("Funchal"));
    const ProcuraEndereco::DadosFreguesia longe = ProcuraEndereco::dadosFreguesia(*bd, QStringLiteral("770101"));
    EXPECT_EQ(longe.concelho, QStringLiteral("Algures"));
    EXPECT_TRUE(longe.distrito.isEmpty()); // a code no district has
}

}
