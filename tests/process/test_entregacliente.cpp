// The hand-over texts: the funeral text for the clipboard, the fields of a new client from the
// spouse or the requester, the copies inside the process, and the next free client code.
#include "process/entregacliente.h"
#include "support/pastaprograma.h"

#include "core/modulogeral.h"

namespace {

using namespace EntregaCliente;

// Each case checks three things: the exact text, that it holds exactly four separators whatever
// was typed, and that Separa(texto, 5) returns the last piece, the code. Both the date 01-01-1800
// and a null date come out as 01-01-1800 with no time. A time of 00:00 or a null time is dropped
// too, so only a real time adds " hh:mm:ss". Blanks around the pieces are kept as typed.
TEST(DadosFuneral, fivePiecesWithTheDateAndTimeOfDeath)
{
    const struct {
        QString nome;
        QDate data;
        QTime hora;
        QString local, cemiterio, codigo, texto;
    } casos[] = {
        {"A", {2011, 5, 12}, {14, 30}, "B", "C", "45", "A|12-05-2011 14:30:00|B|C|45"},
        {"A", {1800, 1, 1}, {14, 30}, "B", "C", "45", "A|01-01-1800|B|C|45"},
        {"A", {}, {}, "B", "C", "45", "A|01-01-1800|B|C|45"},
        {"A", {2011, 5, 12}, {14, 30}, "", "", "45", "A|12-05-2011 14:30:00|||45"},
        {"A", {2011, 5, 12}, {0, 0}, "B", "C", "45", "A|12-05-2011|B|C|45"},
        {"A", {2011, 5, 12}, {}, "B", "C", "45", "A|12-05-2011|B|C|45"},
        {"  Ana  ", {2024, 12, 31}, {23, 59, 59}, "Lar", "Sé", "7 ", "  Ana  |31-12-2024 23:59:59|Lar|Sé|7 "},
        // A typed "|" cannot shift the pieces that follow it.
        {"A|B", {2011, 5, 12}, {9, 5}, "Hospital|Lar", "C", "4|5", "A/B|12-05-2011 09:05:00|Hospital/Lar|C|4/5"},
    };
    for (const auto &c : casos) {
        const QString texto = DadosFuneral(c.nome, c.data, c.hora, c.local, c.cemiterio, c.codigo);
        EXPECT_EQ(texto, c.texto);
        EXPECT_EQ(texto.count(u'|'), 4);
        EXPECT_EQ(Separa(texto, 5), c.texto.section(u'|', 4));
    }
}

TEST(EnviaDados, newClientFields_fromTheSpouseOrTheRequester)
{
    // The value function wraps each control name in angle brackets, so every expected field shows
    // which control of the process it was read from.
    const auto valor = [](const QString &controlo) { return QStringLiteral("<%1>").arg(controlo); };
    const QDate obito(2025, 3, 4);
    // Index 0 reads the spouse's controls. The date of death is passed in and stored as given, and
    // the client code is the one supplied, not computed here.
    const QVariantMap conjuge = camposNovoCliente(0, valor, obito, QStringLiteral("0043"));
    const QVariantMap esperado0 = {
        {"Código", "0043"},          {"Nome", "<Conj_nome>"},     {"Morada", "<Conj_Morada>"},
        {"Localidade", "<Conj_Localidade>"}, {"CPostal", "<Conj_Cpostal>"}, {"NContrib", "<Conj_NIF>"},
        {"Fune_Nome", "<Nome>"},     {"Fune_Data", obito},        {"Fune_Local", "<Fune_Local>"},
        {"Fune_Cemitério", "<Fune_Cemitério>"}, {"Fune_Código", "<Código>"},
    };
    EXPECT_EQ(conjuge, esperado0);

    // Index 3 reads the requester's controls, with their own spelling of the names (Req_Nif,
    // Req_Cpostal). The funeral fields still come from the deceased.
    const QVariantMap requerente = camposNovoCliente(3, valor, obito, QStringLiteral("0043"));
    EXPECT_EQ(requerente.value("Nome"), QStringLiteral("<Req_Nome>"));
    EXPECT_EQ(requerente.value("CPostal"), QStringLiteral("<Req_Cpostal>"));
    EXPECT_EQ(requerente.value("NContrib"), QStringLiteral("<Req_Nif>"));
    EXPECT_EQ(requerente.value("Fune_Código"), QStringLiteral("<Código>"));

    // Only indices 0 and 3 produce fields; any other index, negative included, gives an empty map.
    for (int i : {-1, 1, 2, 4, 5})
        EXPECT_TRUE(camposNovoCliente(i, valor, obito, QStringLiteral("0043")).isEmpty()) << i;
}

TEST(EnviaDados, copiesInsideTheProcess)
{
    // Renders each copy as destination=origin, or destination="text" when the copy carries a fixed
    // text instead of a source control.
    const auto pares = [](int indice) {
        QStringList r;
        for (const Copia &c : copiasInternas(indice))
            r << c.destino + u'=' + (c.origem.isEmpty() ? u'"' + c.texto + u'"' : c.origem);
        return r;
    };
    EXPECT_EQ(pares(1), (QStringList{"CCnome=Conj_nome", "CCmorada=Conj_Morada", "CClocalidade=Conj_Localidade",
                                      "CCpostal=Conj_Cpostal", "CCNif=Conj_NIF", "CC_bi_cc=Conj_BI_CC",
                                      "CCParentesco=\"Cônjuge\""}));
    EXPECT_EQ(pares(2), (QStringList{"Req_Nome=Conj_nome", "Req_Morada=Conj_Morada", "Req_Localidade=Conj_Localidade",
                                      "Req_Cpostal=Conj_Cpostal", "Req_Nif=Conj_NIF", "Req_BI_CC=Conj_BI_CC",
                                      "Req_Iss_CGA=Conj_ISS_CGA", "Req_DNascimento=Conj_DNascimento"}));
    EXPECT_EQ(pares(4), (QStringList{"CCnome=Req_Nome", "CCmorada=Req_Morada", "CClocalidade=Req_Localidade",
                                      "CCpostal=Req_Cpostal", "CCNif=Req_Nif", "CC_bi_cc=Req_BI_CC",
                                      "CCParentesco=Req_parentesco"}));
    // Only indices 1, 2 and 4 copy anything.
    for (int i : {0, 3, 5})
        EXPECT_TRUE(copiasInternas(i).isEmpty()) << i;
}

// Only the digits before the first other character count: "12A" gives 12 and "7.5" gives 7. A code
// that starts with a letter, or is empty, gives 0, and so does a run of digits too long for
// qint64.
TEST(CodigoCliente, leadingDigitsOnly)
{
    const struct {
        const char *codigo;
        qint64 valor;
    } casos[] = {{"0042", 42}, {"12345", 12345}, {"A12", 0}, {"", 0}, {"12A", 12}, {"7.5", 7},
                 {"99999999999999999999999", 0}};
    for (const auto &c : casos)
        EXPECT_EQ(valorInicial(QString::fromUtf8(c.codigo)), c.valor) << c.codigo;
}

TEST(CodigoCliente, nextFreeCode_afterTheLastAndPastTakenOnes)
{
    PastaPrograma pasta;
    auto bd = Database::open(pasta.ficheiro(FicheiroBD::Comum));
    // Each call empties Clientes before inserting, so each expectation sees only its own codes.
    // The function is then asked for the next code.
    const auto com = [&](QStringList codigos) {
        bd->exec(QStringLiteral("DELETE FROM Clientes"));
        for (const QString &c : codigos)
            bd->exec(QStringLiteral("INSERT INTO Clientes (Código, Nome) VALUES (?, 'x')"), {c});
        return proximoCodigoCliente(*bd);
    };
    // With no clients the count starts at 0001; results are padded to four digits.
    EXPECT_EQ(com({}), QStringLiteral("0001"));
    EXPECT_EQ(com({"0001", "0042"}), QStringLiteral("0043"));
    // The row coded Temp is left out of the count.
    EXPECT_EQ(com({"0042", "Temp"}), QStringLiteral("0043")); // the temporary row is no client
    // A code longer than four digits is kept at its length: 12345 gives 12346.
    EXPECT_EQ(com({"12345", "0002"}), QStringLiteral("12346"));
    // In text order "A12" comes last; its leading value is 0, plus one gives 0001, which is not
    // taken, so it is the answer even though 0003 exists.
    EXPECT_EQ(com({"0003", "A12"}), QStringLiteral("0001"));
    // Taken meanwhile (text order put "9" last): moved on to the next code not in the file.
    EXPECT_EQ(com({"9", "0010", "0011"}), QStringLiteral("0012"));
    // Here "A12" is again last in text order, giving 0001; 0001 and 0002 are both taken, so the
    // search moves on to 0003.
    EXPECT_EQ(com({"0001", "0002", "A12"}), QStringLiteral("0003"));
}

} // namespace
