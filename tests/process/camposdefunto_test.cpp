// The field table of a process: order, names, controls and the per-field rules that the save
// and the loader take from it.
#include "process/camposdefunto.h"
#include "process/formasdefunto.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Case-folded copy, used wherever names or controls are compared without letter case: "OBI_PAÍS"
// and "obi_país" fold alike, but accents stay, so "Obi_Pais" does not.
QString folded(QStringView s) { return s.toString().toCaseFolded(); }

// Names of the table's fields for which cond holds; cond is a plain function pointer, so only
// lambdas without captures can be passed, as in the tests below.
QSet<QString> nomesOnde(bool (*cond)(const CampoDefunto &))
{
    QSet<QString> r;
    for (const auto &c : CamposDefunto::todos())
        if (cond(c))
            r.insert(c.nomeTexto());
    return r;
}

} // namespace

TEST(CamposDefunto, has129FieldsNumberedInSaveOrder_withUniqueNamesAndControls)
{
    const auto todos = CamposDefunto::todos();
    ASSERT_EQ(todos.size(), 129u);
    QSet<QString> nomes, controlos;
    for (size_t i = 0; i < todos.size(); ++i) {
        const auto &c = todos[i];
        EXPECT_EQ(c.numero, int(i) + 1);
        EXPECT_FALSE(c.nome.isEmpty());
        // Every field has at least one control.
        EXPECT_GE(c.numeroControlos(), 1) << c.nomeTexto().toStdString();
        nomes.insert(folded(c.nome));
        // Each control is checked against the controls of the fields before it and only then
        // added, so no control belongs to two fields, letter case ignored.
        for (int k = 0; k < c.numeroControlos(); ++k)
            EXPECT_FALSE(controlos.contains(folded(c.controlos[size_t(k)])))
                << "control used twice: " << c.controloTexto(k).toStdString();
        for (int k = 0; k < c.numeroControlos(); ++k)
            controlos.insert(folded(c.controlos[size_t(k)]));
    }
    // 129 distinct folded names means no two names differ only in letter case.
    EXPECT_EQ(nomes.size(), 129);
}

TEST(CamposDefunto, namesAndControlsStandAtTheirNumbers)
{
    struct Caso {
        int numero;
        const char *nome;
        FormaCampo forma;
        const char *controlo1;
        const char *controlo2;
        int limite;
    };
    // A name and its control can differ, as field 16 cerimóniaa_hora with control DCerimóniaA, or
    // field 67 Req_niss with Req_Iss_CGA. An empty second control means controloTexto(1) gives
    // empty text for a field with one control.
    const Caso casos[] = {
        {1, "Código", FormaCampo::Digitado, "Código", "", 13},
        {2, "Nome", FormaCampo::Digitado, "Nome", "", 60},
        {8, "Obi_País", FormaCampo::Digitado, "Obi_País", "", 0},
        {10, "DNascimento", FormaCampo::Data, "DNascimento", "", 0},
        {11, "Dóbito", FormaCampo::DataHora, "Dóbito", "DóbitoT", 0},
        {16, "cerimóniaa_hora", FormaCampo::Hora, "DCerimóniaA", "", 0},
        {19, "Fune_Cemitério", FormaCampo::Aparado, "Fune_Cemitério", "", 0},
        {22, "Resi_Morada", FormaCampo::AparadoBranco, "Resi_Morada", "", 50},
        {34, "nat_sexo", FormaCampo::Par, "Sexo(1)", "Sexo(2)", 0},
        {38, "Nat_iss_CGA", FormaCampo::AparadoBranco, "Nat_iss_CGA", "", 11},
        {41, "Nat_Reg_Ano", FormaCampo::Numero, "Nat_Reg_Ano", "", 0},
        {43, "nat_situação", FormaCampo::Situacao, "Aposentado", "Reformado", 0},
        {52, "Conj_DNascimento", FormaCampo::Seletor, "Conj_DNascimento", "", 0},
        {67, "Req_niss", FormaCampo::Digitado, "Req_Iss_CGA", "", 0},
        {75, "n_menores", FormaCampo::Menores, "Nmenores", "", 0},
        {85, "Obi_Proces_Ano", FormaCampo::Digitado, "Obi_Proces_Ano", "", 4},
        {87, "obi_reg_t", FormaCampo::Par, "obi_reg_t(1)", "obi_reg_t(2)", 0},
        {90, "Cas_reg_Ano", FormaCampo::Numero, "Cas_Proces_Ano", "", 4},
        {95, "talhão_n", FormaCampo::AparadoBranco, "Ntalhão", "", 45},
        {99, "gest_doc_n", FormaCampo::Numero, "Documento", "", 15},
        {102, "Missa7data", FormaCampo::DataHora, "Missa7data", "Missa7Hora", 0},
        {107, "necpublica", FormaCampo::Caixa, "NecPublicar", "", 0},
        {113, "v1", FormaCampo::Digitado, "Variável(1)", "", 0},
        {120, "v8", FormaCampo::Digitado, "Variável(8)", "", 0},
        {128, "v16", FormaCampo::Digitado, "Variável(16)", "", 0},
        {129, "Observs", FormaCampo::AparadoBranco, "Observações", "", 0},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.numero);
        const CampoDefunto *c = CamposDefunto::porNumero(k.numero);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->nomeTexto(), QString::fromUtf8(k.nome));
        EXPECT_EQ(c->forma, k.forma);
        EXPECT_EQ(c->controloTexto(0), QString::fromUtf8(k.controlo1));
        EXPECT_EQ(c->controloTexto(1), QString::fromUtf8(k.controlo2));
        EXPECT_EQ(c->limite, k.limite);
    }
    // Field 43 has a third control; numbers outside 1 to 129 give nullptr.
    EXPECT_EQ(CamposDefunto::porNumero(43)->controloTexto(2), u"Profis_Outro");
    EXPECT_EQ(CamposDefunto::porNumero(0), nullptr);
    EXPECT_EQ(CamposDefunto::porNumero(130), nullptr);
}

TEST(CamposDefunto, lookUpByNameIgnoresLetterCase_andByAnyOfItsControls)
{
    struct Caso {
        const char *chave;
        bool porControlo;
        const char *campo; // nullptr: none
    };
    // porNome matches field names without letter case but with accents. porControlo matches any
    // control of a field, first or later, and a field name that is not also a control finds
    // nothing.
    const Caso casos[] = {
        {"obi_país", false, "Obi_País"},
        {"OBI_PAÍS", false, "Obi_País"},
        {"OBSERVS", false, "Observs"},
        {"Cerimóniaa_Hora", false, "cerimóniaa_hora"},
        {"Obi_Pais", false, nullptr}, // an accent is a different letter
        {"DóbitoT", true, "Dóbito"},
        {"dóbito", true, "Dóbito"},
        {"Sexo(2)", true, "nat_sexo"},
        {"Profis_Outro", true, "nat_situação"},
        {"Variável(3)", true, "v3"},
        {"Req_Iss_CGA", true, "Req_niss"},
        {"Observações", true, "Observs"},
        {"Req_niss", true, nullptr}, // a field name is not a control name
        {"NomeHerdeiro", true, nullptr},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.chave);
        const QString chave = QString::fromUtf8(k.chave);
        const CampoDefunto *c =
            k.porControlo ? CamposDefunto::porControlo(chave) : CamposDefunto::porNome(chave);
        if (!k.campo) {
            EXPECT_EQ(c, nullptr);
            continue;
        }
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->nomeTexto(), QString::fromUtf8(k.campo));
    }
}

// What an empty or blank-surrounded box stores, field by field, through the table's forms.
TEST(CamposDefunto, savedTextFollowsEachFieldsForm)
{
    struct Caso {
        const char *campo;
        const char *digitado;
        QVariant guardado;
    };
    // Worked cases: Resi_Morada, an AparadoBranco field, turns "  Rua A  " into "Rua A " and an
    // empty box into one blank; Fune_Cemitério, an Aparado field, trims fully; Obi_Proces_Ano, a
    // Digitado field, keeps "19 50" as text, while the year boxes read the same text as 1950.0.
    const Caso casos[] = {
        // residence, birthplace, burial and observations: one blank for an empty box
        {"Resi_Morada", "", QString(" ")},
        {"Resi_País", "", QString(" ")},
        {"Nat_localidade", "", QString(" ")},
        {"sepultura_n", "", QString(" ")},
        {"Sepultura_Info", "", QString(" ")},
        {"Observs", "", QString(" ")},
        // spouse, requester, head of household, death registration: empty
        {"Conj_nome", "", QString("")},
        {"Req_Nome", "", QString("")},
        {"cc_nome", "", QString("")},
        {"Obi_Cert_N", "", QString("")},
        // cemetery and cause of death: trimmed, so empty
        {"Fune_Cemitério", "", QString("")},
        {"Causa_Morte", "   ", QString("")},
        // blanks around: trimmed once with one blank, or kept as typed
        {"Resi_Morada", "  Rua A  ", QString("Rua A ")},
        {"Conj_Morada", "  Rua A  ", QString("  Rua A  ")},
        {"Fune_Cemitério", " Agramonte ", QString("Agramonte")},
        // year boxes: the number the text begins with; the death process year stays text
        {"Nat_Reg_Ano", "1950", 1950.0},
        {"Nat_Reg_Ano", "", 0.0},
        {"Conj_Reg_Ano", "19 50", 1950.0},
        {"Cas_reg_Ano", "1950a", 1950.0},
        {"Obi_Proces_Ano", "19 50", QString("19 50")},
        {"n_menores", "2", 2.0},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(std::string(k.campo) + " <" + k.digitado + ">");
        const CampoDefunto *c = CamposDefunto::porNome(QString::fromUtf8(k.campo));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(ValorDeTexto(c->forma, QString::fromUtf8(k.digitado)), k.guardado);
    }
}

TEST(CamposDefunto, onlyTheDeathAndMarriageRegistryFieldsAreTrimmedWhenShown)
{
    // Exactly these twelve death and marriage registry fields are shown with their trailing blanks
    // dropped.
    const QSet<QString> direita = {QStringLiteral("Obi_Freguesia"), QStringLiteral("Obi_Distrito"), QStringLiteral("Obi_País"),
                                   QStringLiteral("Obi_Contacto"), QStringLiteral("Obi_Cert_N"), QStringLiteral("Obi_Proces_N"),
                                   QStringLiteral("Obi_Proces_Ano"), QStringLiteral("Obi_Conservatória"), QStringLiteral("Obi_Médico"),
                                   QStringLiteral("Cas_reg_N"), QStringLiteral("Cas_reg_Ano"), QStringLiteral("cas_Conservatória")};
    EXPECT_EQ(nomesOnde([](const CampoDefunto &c) { return c.mostra == Mostra::AparadoDireita; }),
              direita);
    EXPECT_EQ(nomesOnde([](const CampoDefunto &c) { return c.mostra == Mostra::Aparado; }),
              QSet<QString>{QStringLiteral("Obi_Concelho")});

    // A stored trailing blank shows in the residence, not in the contact; leading blanks of
    // the municipality of death are dropped.
    auto mostra = [](const char *campo, const QString &v) {
        // TextoMostrado follows the display rule: AparadoDireita drops trailing blanks only, so "
        // 912  " becomes " 912"; Aparado drops blanks on both sides; Resi_Morada, with neither
        // rule, keeps "Rua A " as stored.
        return TextoMostrado(CamposDefunto::porNome(QString::fromUtf8(campo))->mostra, v);
    };
    EXPECT_EQ(mostra("Resi_Morada", "Rua A "), "Rua A ");
    EXPECT_EQ(mostra("Obi_Contacto", " 912  "), " 912");
    EXPECT_EQ(mostra("Obi_Concelho", "  Aveiro "), "Aveiro");
}

TEST(CamposDefunto, pickListsAndMunicipalityBoxesAreMarked)
{
    QSet<QString> comLista;
    // A nonzero tabela marks a pick list, and each entry reads name=table. Fields may share a
    // table, as the two ceremonies share 32 and the two postal codes share 14.
    for (const auto &c : CamposDefunto::todos())
        if (c.tabela)
            comLista.insert(c.nomeTexto() + u'=' + QString::number(c.tabela));
    EXPECT_EQ(comLista, (QSet<QString>{QStringLiteral("local_falecimento=33"), QStringLiteral("cerimóniaA=32"),
                                       QStringLiteral("cerimóniaB=32"), QStringLiteral("Fune_Cemitério=35"),
                                       QStringLiteral("Causa_Morte=31"), QStringLiteral("Nat_Profissão=34"),
                                       QStringLiteral("Req_Cpostal=14"), QStringLiteral("cc_cpostal=14")}));
    // registaConcelho is set on exactly these three fields.
    EXPECT_EQ(nomesOnde([](const CampoDefunto &c) { return c.registaConcelho; }),
              (QSet<QString>{QStringLiteral("Obi_Concelho"), QStringLiteral("Resi_Cpostal"), QStringLiteral("Nat_Cpostal")}));
}

TEST(CamposDefunto, nullRulesOfTheDatePickersAndOptionGroups)
{
    auto regra = [](const char *campo) {
        return CamposDefunto::porNome(QString::fromUtf8(campo))->seNulo;
    };
    // One or more fields for each rule, from the code and the date and hour pickers to the option
    // groups and the minors count.
    EXPECT_EQ(regra("Código"), SeNulo::Falha);
    EXPECT_EQ(regra("Dóbito"), SeNulo::Data2006);
    EXPECT_EQ(regra("Conj_DNascimento"), SeNulo::Data1900);
    EXPECT_EQ(regra("data_exumação"), SeNulo::Hoje);
    EXPECT_EQ(regra("MissaMdata"), SeNulo::Hoje);
    EXPECT_EQ(regra("cerimóniaB_Hora"), SeNulo::Hora1200);
    EXPECT_EQ(regra("Causa_Morte"), SeNulo::Branco);
    EXPECT_EQ(regra("Resi_País"), SeNulo::Branco);
    EXPECT_EQ(regra("resi_Notas"), SeNulo::Vazio);
    EXPECT_EQ(regra("nat_sexo"), SeNulo::Mantem);
    EXPECT_EQ(regra("nat_situação"), SeNulo::Mantem);
    EXPECT_EQ(regra("jorpublica"), SeNulo::Mantem);
    EXPECT_EQ(regra("DeixaBens"), SeNulo::Limpa);
    EXPECT_EQ(regra("n_menores"), SeNulo::Zero);
}

TEST(CamposDefunto, heirsTableMapsTheTenGridColumns)
{
    const auto h = CamposDefunto::herdeiros();
    // 13 entries, and each grid column from 0 to 9 maps to the entry with that column; columns 10
    // and -1 give nullptr.
    ASSERT_EQ(h.size(), 13u);
    for (int col = 0; col < CamposDefunto::ColunasHerdeiros; ++col) {
        const CampoHerdeiro *c = CamposDefunto::herdeiroPorColuna(col);
        ASSERT_NE(c, nullptr) << col;
        EXPECT_EQ(c->coluna, col);
    }
    EXPECT_EQ(CamposDefunto::herdeiroPorColuna(10), nullptr);
    EXPECT_EQ(CamposDefunto::herdeiroPorColuna(-1), nullptr);
    EXPECT_EQ(CamposDefunto::herdeiroPorColuna(0)->nome, u"Nome");
    EXPECT_EQ(CamposDefunto::herdeiroPorColuna(2)->forma, FormaHerdeiro::Menor);
    EXPECT_EQ(CamposDefunto::herdeiroPorColuna(3)->forma, FormaHerdeiro::DataNascimento);
    EXPECT_EQ(CamposDefunto::herdeiroPorColuna(6)->nome, u"ano_escola");
    EXPECT_EQ(CamposDefunto::herdeiroPorColuna(6)->forma, FormaHerdeiro::Numero);
    EXPECT_EQ(CamposDefunto::herdeiroPorColuna(9)->nome, u"Tutor");
    // Lookup by name ignores letter case, so "SITUAÇÃOP" finds column 4; entries such as
    // estadocivil and item are marked NaoEscrito.
    EXPECT_EQ(CamposDefunto::herdeiroPorNome(u"SITUAÇÃOP")->coluna, 4);
    EXPECT_EQ(CamposDefunto::herdeiroPorNome(u"estadocivil")->forma, FormaHerdeiro::NaoEscrito);
    EXPECT_EQ(CamposDefunto::herdeiroPorNome(u"item")->forma, FormaHerdeiro::NaoEscrito);
    EXPECT_EQ(CamposDefunto::herdeiroPorNome(u"Código")->forma, FormaHerdeiro::CodigoProcesso);
}

namespace {

// The schema declares its own collation; any collation will do to read the column list.
void qualquerColacao(void *, sqlite3 *db, int, const char *nome)
{
    // Called by SQLite when a statement names a collation it does not yet know; it registers one
    // under that name as a byte comparison: memcmp over the shorter length, then the shorter text
    // first. So "ab" against "abc" gives 0 from memcmp, then 2 - 3 = -1.
    sqlite3_create_collation(db, nome, SQLITE_UTF8, nullptr,
                             [](void *, int na, const void *a, int nb, const void *b) {
                                 const int r = memcmp(a, b, size_t(std::min(na, nb)));
                                 return r ? r : na - nb;
                             });
}

QSet<QString> colunas(sqlite3 *db, const char *tabela)
{
    QSet<QString> r;
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = QByteArray("PRAGMA table_info(") + tabela + ")";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        return r;
    while (sqlite3_step(st) == SQLITE_ROW)
        r.insert(folded(QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(st, 1)))));
    sqlite3_finalize(st);
    return r;
}

} // namespace

TEST(CamposDefunto, everyFieldIsAColumnOfTheSchema)
{
    // The schema file comes from the source tree; without it the test is skipped.
    QFile f(QStringLiteral(FUNERARIAS_SOURCE_DIR "/data/schema/funerar1.sql"));
    if (!f.exists())
        GTEST_SKIP() << "no schema file yet";
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray script = f.readAll();

    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // Set before the script runs, so any statement in it that needs the schema's collation finds
    // one.
    sqlite3_collation_needed(db, nullptr, qualquerColacao);
    char *erro = nullptr;
    const int rc = sqlite3_exec(db, script.constData(), nullptr, nullptr, &erro);
    // The message is copied before sqlite3_free releases erro, which is null on success.
    const std::string mensagem = erro ? erro : "";
    sqlite3_free(erro);
    ASSERT_EQ(rc, SQLITE_OK) << mensagem;

    const QSet<QString> defuntos = colunas(db, "Defuntos");
    const QSet<QString> herdeiros = colunas(db, "Herdeiros");
    sqlite3_close(db);

    // Names are folded on both sides, so a field matches its column whatever the letter case; the
    // same holds for each heir entry against Herdeiros.
    for (const auto &c : CamposDefunto::todos())
        EXPECT_TRUE(defuntos.contains(folded(c.nome))) << c.nomeTexto().toStdString();
    for (const auto &c : CamposDefunto::herdeiros())
        EXPECT_TRUE(herdeiros.contains(folded(c.nome))) << c.nome.toString().toStdString();
}
