// The placeholder table and the word processor's placeholder menu built from it.
#include "documents/variaveis.h"

#include <QAction>
#include <QMenu>
#include <QSet>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The texts the menu inserts, by the path of captions that leads to them.
QMap<QString, QString> itensDoMenu(QMenu *menu, const QString &caminho = {})
{
    QMap<QString, QString> r;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        // Captions are joined with '/' and keep their '&' and spacing, so a key looks like
        // "Falecido/&Nome" or "Óbito/Data Falecimento/Curta".
        const QString aqui = caminho.isEmpty() ? a->text() : caminho + QLatin1Char('/') + a->text();
        if (a->menu())
            r.insert(itensDoMenu(a->menu(), aqui));
        else
            r.insert(aqui, a->data().toString());
    }
    return r;
}

} // namespace

TEST(Variaveis, table_holdsTheNumberedListInTheFillersOrder)
{
    const QList<Variavel> &todas = Variaveis::todas();
    // There are exactly 190 entries, numbered 1 to 190 in order, so todas[n − 1] is entry n.
    ASSERT_EQ(todas.size(), 190);
    for (int i = 0; i < todas.size(); ++i)
        EXPECT_EQ(todas[i].numero, i + 1);
    // Where each stretch of the list begins and ends.
    const struct { int numero; const char *texto; } marcos[] = {
        {1, "(#Código#)"}, {29, "(#DataActualCurta#)"}, {30, "(#Simbolo#)"}, {31, "(#Simbolo90#)"},
        {40, "(#Foto#)"}, {50, "(#LogoTipo#)"}, {60, "(#LogoTipoCompleto#)"}, {69, "(#LogoTipoCompleto10#)"},
        {70, "(#DataFuneral#)"}, {96, "(#Nat_Mãe#)"}, {97, "(#Resi_Morada#)"}, {134, "(#OutrosInformação#)"},
        {140, "(#OutMissaMêsLocal#)"}, {141, "(#ReQnome#)"}, {161, "(#Endereço_ISS_CGA#)"},
        {162, "(#NomeCliente#)"}, {174, "(#TotalSal_Exten_Cliente#)"}, {175, "(#V1#)"}, {190, "(#V16#)"},
        {89, "(#Nat_Registo Nº#)"},
    };
    for (const auto &m : marcos)
        EXPECT_EQ(todas[m.numero - 1].texto(), QString::fromUtf8(m.texto)) << m.numero;

    QSet<QString> vistos;
    for (const Variavel &v : todas) {
        // Texts are compared in lower case, because procurar below finds "(#outmissa7data#)" as
        // entry 135. Two texts differing only in case would clash.
        EXPECT_FALSE(vistos.contains(v.texto().toLower())) << v.texto().toStdString();
        vistos.insert(v.texto().toLower());
        // Only the client's thirteen wait for the client look-up.
        EXPECT_EQ(v.doCliente(), v.numero >= 162 && v.numero <= 174) << v.numero;
        EXPECT_EQ(v.forma == FormaVariavel::Imagem, v.numero >= 30 && v.numero <= 69) << v.numero;
    }
    EXPECT_EQ(Variaveis::procurar(QStringLiteral("(#outmissa7data#)"))->numero, 135);
    EXPECT_EQ(Variaveis::procurar(QStringLiteral("(#FOTO50#)"))->escala, 50);
    // The 100% size is the bare name, as the menu's "Foto - Tamanho/100%" item inserting
    // "(#Foto#)" shows, so no "Simbolo100" entry exists.
    EXPECT_EQ(Variaveis::procurar(QStringLiteral("(#Simbolo100#)")), nullptr);
}

TEST(Variaveis, menu_offersEveryPlaceholderButMorada_inTheFillersSpelling)
{
    QStringList inseridos;
    // The callback receives each inserted text, and the unique_ptr owns the menu.
    std::unique_ptr<QMenu> menu(Variaveis::criarMenu([&](const QString &t) { inseridos << t; }));
    EXPECT_EQ(menu->objectName(), QStringLiteral("variaveis"));
    EXPECT_EQ(menu->title(), QStringLiteral("&Variáveis"));
    const QMap<QString, QString> itens = itensDoMenu(menu.get());

    QSet<QString> oferecidos;
    for (const QString &t : itens)
        oferecidos.insert(t);
    for (const Variavel &v : Variaveis::todas())
        EXPECT_EQ(oferecidos.contains(v.texto() + QLatin1Char(' ')), v.nome != QLatin1String("Morada"))
            << v.texto().toStdString();

    // Captions keep their double space, trailing space and odd spelling, because the keys must
    // match exactly. The same text can sit under two paths, as Local Falecimento does under Óbito
    // and under Funeral.
    const struct { const char *caminho; const char *texto; } casos[] = {
        {"Falecido/&Nome", "(#Nome#) "},
        {"Falecido/&Localidade do Aviso", "(#Localidade#) "},
        {"Óbito/Data Falecimento/Curta", "(#DataObitoCurta#) "},
        {"Óbito/Nº Certificado  de Óbito:", "(#Obi_NºCertificadoÓbito#) "},
        {"Óbito/Local Falecimento", "(#LocalFalecimento#) "},
        {"Funeral/Local Falecimento", "(#LocalFalecimento#) "},
        {"Gráficos/Foto - Tamanho/100%", "(#Foto#) "},
        {"Gráficos/Foto - Tamanho/30%", "(#Foto30#) "},
        {"Gráficos/Logotipo abreveado/100% ", "(#LogoTipo#) "},
        {"Gráficos/Logotipo Completo/10%", "(#LogoTipoCompleto10#) "},
        {"Naturalidade/Nº do Registo", "(#Nat_Registo Nº#) "},
        // The menu writes what the filler searches.
        {"Outros/Informação", "(#OutrosInformação#) "},
        {"Outros/Missa 7 Dia/Data", "(#OutMissa7Data#) "},
        {"Outros/Missa 7 Dia/Hora", "(#OutMissa7Hora#) "},
        {"Outros/Missa 7 Dia/Local", "(#OutMissa7Local#) "},
        {"Requerente/Morada", "(#ReQmorada#) "},
        {"Dados Endereços/Morada", "(#Endereço_Morada#) "},
        {"Dados do Cliente/Saldo/Extenso", "(#TotalSal_Exten_Cliente#) "},
        {"Variáveis/V 12", "(#V12#) "},
    };
    for (const auto &c : casos)
        EXPECT_EQ(itens.value(QString::fromUtf8(c.caminho)), QString::fromUtf8(c.texto)) << c.caminho;

    // The order and separators of the first level and of two submenus.
    QStringList topo;
    // A separator is written as "-" so the order of separators is checked too.
    for (QAction *a : menu->actions())
        topo << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(topo.join(u'|'), QStringLiteral("Falecido|Óbito|-|&Data Actual|-|Gráficos|-|Funeral|-|Naturalidade|"
                                              "Residência|Conjuge|-|Cabeça de Casal|-|Herdeiros|Outros|Requerente|"
                                              "Dados Endereços|Dados do Cliente|Variáveis"));
    // The index counts separators as positions: 16 is Outros and 17 is Requerente in the first
    // level above.
    auto legendas = [&](int i) {
        QStringList r;
        for (QAction *a : menu->actions()[i]->menu()->actions())
            r << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return r.join(u'|');
    };
    EXPECT_EQ(legendas(0), QStringLiteral("&Código|&Nome|Sexo|Data Nascimento|Idade|&Descendentes/Filiação|"
                                          "&Localidade do Aviso|Contacto|Casamento"));
    EXPECT_EQ(legendas(16), QStringLiteral("Tipo Urna|Nº Sepultura|Tipo Sepultura|Nº Talhão|Destino das Cinzas|"
                                           "Data Exumação|Informação|-|Missa 7 Dia|Missa Mês"));
    EXPECT_EQ(legendas(17), QStringLiteral("Nome|Morada|Localidade|Código Postal|NIF|BI / CC|Telefone|"
                                           "Data Nascimento|Nº ISS / CGA|Estado Civil|Parentesco|Freguesia|Outro1"));

    // An item inserts through the callback.
    menu->actions()[0]->menu()->actions()[1]->trigger();
    EXPECT_EQ(inseridos, QStringList{QStringLiteral("(#Nome#) ")});
}
