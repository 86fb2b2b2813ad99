/*
 * Holds the shared constants as C++17 inline variables, so each is defined once for the whole
 * program however many files include the header. Each list keeps the order written here; any
 * sorting is left to the box that shows it.
 */
#pragma once
// What the process window's parts share: the design lists of its pick lists, its tooltips and
// captions, and the names of its two key boxes.

#include <QString>
#include <QStringList>

namespace ListasDefunto {

// Eighteen district names, in alphabetical order as written.
inline const QStringList Distritos = {
    QStringLiteral("Aveiro"), QStringLiteral("Beja"), QStringLiteral("Braga"), QStringLiteral("Bragança"),
    QStringLiteral("Castelo Branco"), QStringLiteral("Coimbra"), QStringLiteral("Evora"), QStringLiteral("Faro"),
    QStringLiteral("Guarda"), QStringLiteral("Leiria"), QStringLiteral("Lisboa"), QStringLiteral("Portalegre"),
    QStringLiteral("Porto"), QStringLiteral("Santarém"), QStringLiteral("Setubal"), QStringLiteral("Viana do Castelo"),
    QStringLiteral("Vila Real"), QStringLiteral("Viseu")};
// Seventeen countries. The order is not strictly alphabetical: Argentina precedes Angola, and
// Holanda precedes França.
inline const QStringList Paises = {
    QStringLiteral("Alemanha"), QStringLiteral("Argentina"), QStringLiteral("Angola"), QStringLiteral("Belgica"),
    QStringLiteral("Brasil"), QStringLiteral("Canadá"), QStringLiteral("Estados Unidos"), QStringLiteral("Espanha"),
    QStringLiteral("Holanda"), QStringLiteral("França"), QStringLiteral("Inglaterra"), QStringLiteral("Italia"),
    QStringLiteral("Luxemburgo"), QStringLiteral("Moçambique"), QStringLiteral("Portugal"), QStringLiteral("Suiça"),
    QStringLiteral("Venezuela")};
// Seven civil states, spelled exactly as written.
inline const QStringList EstadosCivis = {
    QStringLiteral("Casado"), QStringLiteral("Divorciado"), QStringLiteral("Separado de facto"),
    QStringLiteral("Separado judicialmente de pessoas e"), QStringLiteral("Solteiro"), QStringLiteral("União de facto"),
    QStringLiteral("Viúvo")};
// Eleven kinships, in the order the pick list offers them.
inline const QStringList Parentescos = {
    QStringLiteral("Cônjuge"), QStringLiteral("Ex-cônjuge"), QStringLiteral("União de facto"), QStringLiteral("Filhos"),
    QStringLiteral("Enteados"), QStringLiteral("Netos"), QStringLiteral("Pais"), QStringLiteral("Avós"),
    QStringLiteral("Irmãos"), QStringLiteral("Separado com d"), QStringLiteral("Outros")};
// Seventeen nationalities that line up one for one with Paises: index 6 pairs Estados Unidos with
// Americana, and index 14 pairs Portugal with Portuguesa.
inline const QStringList Nacionalidades = {
    QStringLiteral("Alemã"), QStringLiteral("Argentina"), QStringLiteral("Angolana"), QStringLiteral("Belga"),
    QStringLiteral("Brasileira"), QStringLiteral("Canadenses"), QStringLiteral("Americana"), QStringLiteral("Espanhola"),
    QStringLiteral("Holandesa"), QStringLiteral("Françesa"), QStringLiteral("Inglesa"), QStringLiteral("Italiana"),
    QStringLiteral("Luxemburguesa"), QStringLiteral("Moçambicana"), QStringLiteral("Portuguesa"), QStringLiteral("Suiça"),
    QStringLiteral("Venezuelana")};
// Six three-letter service types, kept exactly as given.
inline const QStringList TiposServico = {QStringLiteral("TRA"), QStringLiteral("EXU"), QStringLiteral("INU"),
                                  QStringLiteral("AUT"), QStringLiteral("OUT"), QStringLiteral("FUN")};
inline const QStringList Causas = {QStringLiteral("Acidente"), QStringLiteral("Acidente em serviço"),
                            QStringLiteral("Doença natural"), QStringLiteral("Doença profissional"), QStringLiteral("Outra")};
inline const QStringList GrausEnsino = {QStringLiteral("Primário"), QStringLiteral("Secundário"), QStringLiteral("Superior"),
                                 QStringLiteral("Bacharelato"), QStringLiteral("Licenciatura"), QStringLiteral("Mestrado")};
// Eleven school years, the second to the twelfth, as the texts the box shows.
inline const QStringList AnosEscola = {QStringLiteral("2ºAno"), QStringLiteral("3ºano"), QStringLiteral("4ºano"),
                                QStringLiteral("5ºano"), QStringLiteral("6ºano"), QStringLiteral("7ºano"),
                                QStringLiteral("8ºano"), QStringLiteral("9ºano"), QStringLiteral("10ºano"),
                                QStringLiteral("11ºano"), QStringLiteral("12ºano")};
inline const QStringList ItensOrdenacao = {
    QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Local"), QStringLiteral("Freguesia"),
    QStringLiteral("Concelho"), QStringLiteral("Distrito"), QStringLiteral("Data óbito"), QStringLiteral("Data nascimento"),
    QStringLiteral("Sexo"), QStringLiteral("Cemitérrio"), QStringLiteral("Tipo de Serviço"), QStringLiteral("TODOS")};

// Tooltip texts for the window's boxes.
inline const QString DicaConcelho = QStringLiteral("Cursor p/baixo procura por código - CTRL + P Procura por localidade");
inline const QString DicaProcurar = QStringLiteral("Cursor p/baixo procurar");
inline const QString DicaCartao = QStringLiteral("Inserir o nº de BI e/ou nº Cantão do Cidadão");

// ManutFUNE::clicarDataObito tells the caption's two states apart by comparing its text with
// LegendaDataObito. So these two texts must differ, and the caption must start as exactly this
// text.
inline const QString LegendaDataObito = QStringLiteral("Data óbito:");
inline const QString LegendaDataAnulada = QStringLiteral("® Data óbito:");

// Codigo and Nome are used as control names and as the column names read from the process
// recordset. Codigo is also the caption that marcarModoNovo restores, so changing it changes all
// of these uses.
inline const QString Codigo = QStringLiteral("Código");
inline const QString Nome = QStringLiteral("Nome");

} // namespace ListasDefunto
