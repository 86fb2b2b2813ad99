/*
 * Describes every field of a deceased's record in one compile-time table, in the order the save
 * writes them, and the columns of the heirs' grid in a second table. Each CampoDefunto entry joins
 * a number, a name, a value type, how the value is read, the kind of control and up to three
 * control names, a length limit, how it is shown, what a Null does, a lookup-table kind and a
 * municipality flag. Lookups by number go through the position in the table. Lookups by name or
 * control name go through two hashes built on first use with case-folded keys. Heirs are found by
 * a linear search over their thirteen entries.
 */
#include "process/camposdefunto.h"

#include <QHash>

namespace {

using T = TipoCampoDefunto;
using F = FormaCampo;
using K = TipoControlo;
using M = Mostra;
using N = SeNulo;
using Ctl = std::array<QStringView, 3>;

// Every argument goes straight into the aggregate in member order, so this order must match
// CampoDefunto's. The last two default to tabela 0 and no municipality flag, which most entries
// rely on. A braced list shorter than three, such as {u"Nome"}, leaves the remaining control slots
// as empty views, which numeroControlos() and indicePorControlo() skip.
constexpr CampoDefunto C(int numero, QStringView nome, T tipo, F forma, K controlo, Ctl controlos,
                         int limite, M mostra, N seNulo, int tabela = 0, bool concelho = false)
{
    return {numero, nome, tipo, forma, controlo, controlos, limite, mostra, seNulo, tabela, concelho};
}

// A free variable: typed text from its numbered box.
constexpr CampoDefunto V(int n, QStringView nome, QStringView caixa)
{
    // Numbers the variable after the 112 fixed fields: V(1) is 113 and V(16) is 128, which is why
    // Observs follows as 129. All sixteen share one shape: typed text in a plain text box, no
    // length limit (0), shown as stored, and emptied by a Null.
    return C(112 + n, nome, T::Texto, F::Digitado, K::CaixaTexto, {caixa}, 0, M::Valor, N::Vazio);
}

// The municipality boxes are added to the lookup table under kind 14 when the save finds a new
// text in them; the postal-code pick lists are filled from that same kind.
constexpr int Concelhos = 14;

// Entry i holds the field numbered i + 1: 112 fixed fields, the sixteen variables and Observs make
// 129 entries. Too many initializers fail to compile, and too few leave trailing entries zeroed
// with number 0, which numeradaPorOrdem() rejects, so this table builds only when Total is 129.
// Record name and box name differ in several entries (12 is local_falecimento with box Fune_Local,
// 67 is Req_niss with box Req_Iss_CGA), so names go to porNome() and box names to porControlo().
// Entries 6, 25 and 31 set the municipality flag with tabela 0, while 63 and 79 carry Concelhos as
// their tabela.
constexpr std::array<CampoDefunto, CamposDefunto::Total> tabela{{
    C(1, u"Código", T::Texto, F::Digitado, K::CaixaTexto, {u"Código"}, 13, M::Valor, N::Falha),
    C(2, u"Nome", T::Texto, F::Digitado, K::CaixaTexto, {u"Nome"}, 60, M::Valor, N::Falha),
    // The loader decides whether it shows this one; a Null leaves the box as it was.
    C(3, u"TipoServ", T::Texto, F::Digitado, K::Combo, {u"TipoServ"}, 0, M::Valor, N::Mantem),
    C(4, u"Obi_AvisoFun", T::Texto, F::Digitado, K::CaixaTexto, {u"Obi_AvisoFun"}, 45, M::Valor, N::Vazio),
    C(5, u"Obi_Freguesia", T::Texto, F::Digitado, K::Combo, {u"Obi_Freguesia"}, 0, M::AparadoDireita, N::Vazio),
    C(6, u"Obi_Concelho", T::Texto, F::Digitado, K::Combo, {u"Obi_Concelho"}, 0, M::Aparado, N::Vazio, 0, true),
    C(7, u"Obi_Distrito", T::Texto, F::Digitado, K::Combo, {u"Obi_Distrito"}, 0, M::AparadoDireita, N::Vazio),
    C(8, u"Obi_País", T::Texto, F::Digitado, K::Combo, {u"Obi_País"}, 0, M::AparadoDireita, N::Vazio),
    C(9, u"Obi_Contacto", T::Texto, F::Digitado, K::CaixaTexto, {u"Obi_Contacto"}, 45, M::AparadoDireita, N::Vazio),
    C(10, u"DNascimento", T::DataHora, F::Data, K::SeletorData, {u"DNascimento"}, 0, M::Valor, N::Data2006),
    C(11, u"Dóbito", T::DataHora, F::DataHora, K::SeletoresDataHora, {u"Dóbito", u"DóbitoT"}, 0, M::Valor, N::Data2006),
    C(12, u"local_falecimento", T::Texto, F::Digitado, K::Combo, {u"Fune_Local"}, 0, M::Valor, N::Vazio, 33),
    C(13, u"DFuneral", T::DataHora, F::DataHora, K::SeletoresDataHora, {u"DFuneral", u"DFuneralT"}, 0, M::Valor, N::Data2006),
    C(14, u"cerimóniaA", T::Texto, F::Digitado, K::Combo, {u"Fune_CerimóniaA"}, 0, M::Valor, N::Vazio, 32),
    C(15, u"cerimóniaB", T::Texto, F::Digitado, K::Combo, {u"Fune_CerimóniaB"}, 0, M::Valor, N::Vazio, 32),
    C(16, u"cerimóniaa_hora", T::Hora, F::Hora, K::SeletorHora, {u"DCerimóniaA"}, 0, M::Valor, N::Hora1200),
    C(17, u"cerimóniaB_Hora", T::Hora, F::Hora, K::SeletorHora, {u"DCerimóniaB"}, 0, M::Valor, N::Hora1200),
    C(18, u"Fune_Ardente", T::Texto, F::Digitado, K::CaixaTexto, {u"Fune_Ardente"}, 0, M::Valor, N::Vazio),
    C(19, u"Fune_Cemitério", T::Texto, F::Aparado, K::Combo, {u"Fune_Cemitério"}, 0, M::Valor, N::Vazio, 35),
    C(20, u"Causa_Morte", T::Texto, F::Aparado, K::Combo, {u"Causa_Morte"}, 0, M::Valor, N::Branco, 31),
    C(21, u"Descendentes", T::TextoLongo, F::Aparado, K::CaixaMultilinha, {u"Descendentes"}, 0, M::Valor, N::Vazio),
    C(22, u"Resi_Morada", T::Texto, F::AparadoBranco, K::CaixaTexto, {u"Resi_Morada"}, 50, M::Valor, N::Branco),
    C(23, u"Resi_Localidade", T::Texto, F::AparadoBranco, K::CaixaTexto, {u"Resi_Localidade"}, 50, M::Valor, N::Branco),
    C(24, u"Resi_Freguesia", T::Texto, F::AparadoBranco, K::Combo, {u"Resi_Freguesia"}, 0, M::Valor, N::Branco),
    C(25, u"Resi_Cpostal", T::Texto, F::AparadoBranco, K::Combo, {u"Resi_Cpostal"}, 0, M::Valor, N::Branco, 0, true),
    C(26, u"Resi_Distrito", T::Texto, F::AparadoBranco, K::Combo, {u"Resi_Distrito"}, 0, M::Valor, N::Branco),
    C(27, u"Resi_País", T::Texto, F::AparadoBranco, K::Combo, {u"Resi_País"}, 0, M::Valor, N::Branco),
    C(28, u"resi_Notas", T::TextoLongo, F::AparadoBranco, K::CaixaMultilinha, {u"resi_Notas"}, 0, M::Valor, N::Vazio),
    C(29, u"Nat_localidade", T::Texto, F::AparadoBranco, K::CaixaTexto, {u"Nat_localidade"}, 50, M::Valor, N::Vazio),
    C(30, u"Nat_freguesia", T::Texto, F::AparadoBranco, K::Combo, {u"Nat_freguesia"}, 0, M::Valor, N::Vazio),
    C(31, u"Nat_Cpostal", T::Texto, F::AparadoBranco, K::Combo, {u"Nat_Cpostal"}, 0, M::Valor, N::Vazio, 0, true),
    C(32, u"Nat_Distrito", T::Texto, F::AparadoBranco, K::Combo, {u"Nat_Distrito"}, 0, M::Valor, N::Vazio),
    C(33, u"Nat_Nacionalidade", T::Texto, F::AparadoBranco, K::Combo, {u"Nat_Nacionalidade"}, 0, M::Valor, N::Vazio),
    C(34, u"nat_sexo", T::Inteiro, F::Par, K::ParOpcoes, {u"Sexo(1)", u"Sexo(2)"}, 0, M::Valor, N::Mantem),
    C(35, u"Nat_BI_CC", T::Texto, F::AparadoBranco, K::CaixaTexto, {u"Nat_BI_CC"}, 45, M::Valor, N::Vazio),
    C(36, u"nat_estado_civil", T::Texto, F::AparadoBranco, K::Combo, {u"Nat_Estado"}, 0, M::Valor, N::Vazio),
    C(37, u"Nat_Nif", T::Texto, F::AparadoBranco, K::CaixaTexto, {u"Nat_Nif"}, 45, M::Valor, N::Vazio),
    C(38, u"Nat_iss_CGA", T::Texto, F::AparadoBranco, K::CaixaTexto, {u"Nat_iss_CGA"}, 11, M::Valor, N::Vazio),
    C(39, u"Nat_Conservatória", T::Texto, F::AparadoBranco, K::Combo, {u"Nat_Conserv"}, 0, M::Valor, N::Vazio),
    C(40, u"Nat_Reg_N", T::Texto, F::Digitado, K::CaixaTexto, {u"Nat_Reg_N"}, 45, M::Valor, N::Vazio),
    C(41, u"Nat_Reg_Ano", T::Numero, F::Numero, K::CaixaTexto, {u"Nat_Reg_Ano"}, 0, M::Valor, N::Vazio),
    C(42, u"Nat_Profissão", T::Texto, F::AparadoBranco, K::Combo, {u"Nat_Profissão"}, 0, M::Valor, N::Vazio, 34),
    C(43, u"nat_situação", T::Inteiro, F::Situacao, K::Situacao, {u"Aposentado", u"Reformado", u"Profis_Outro"}, 0, M::Valor, N::Mantem),
    C(44, u"Nat_Pai", T::Texto, F::AparadoBranco, K::CaixaTexto, {u"Nat_Pai"}, 45, M::Valor, N::Vazio),
    C(45, u"Nat_Mãe", T::Texto, F::AparadoBranco, K::CaixaTexto, {u"Nat_Mãe"}, 45, M::Valor, N::Vazio),
    C(46, u"Conj_nome", T::Texto, F::Digitado, K::CaixaTexto, {u"Conj_nome"}, 45, M::Valor, N::Vazio),
    C(47, u"Conj_Morada", T::Texto, F::Digitado, K::CaixaTexto, {u"Conj_Morada"}, 0, M::Valor, N::Vazio),
    C(48, u"Conj_Localidade", T::Texto, F::Digitado, K::CaixaTexto, {u"Conj_Localidade"}, 0, M::Valor, N::Vazio),
    C(49, u"Conj_Cpostal", T::Texto, F::Digitado, K::Combo, {u"Conj_Cpostal"}, 0, M::Valor, N::Vazio),
    C(50, u"Conj_NIF", T::Texto, F::Digitado, K::CaixaTexto, {u"Conj_NIF"}, 45, M::Valor, N::Vazio),
    C(51, u"Conj_ISS_CGA", T::Texto, F::Digitado, K::CaixaTexto, {u"Conj_ISS_CGA"}, 45, M::Valor, N::Vazio),
    C(52, u"Conj_DNascimento", T::DataHora, F::Seletor, K::SeletorData, {u"Conj_DNascimento"}, 0, M::Valor, N::Data1900),
    C(53, u"Conj_Reg_N", T::Texto, F::Digitado, K::CaixaTexto, {u"Conj_Reg_N"}, 45, M::Valor, N::Vazio),
    C(54, u"Conj_Reg_Ano", T::Numero, F::Numero, K::CaixaTexto, {u"Conj_Reg_Ano"}, 45, M::Valor, N::Vazio),
    C(55, u"Conj_Conservatória", T::Texto, F::Digitado, K::Combo, {u"Conj_Conservatória"}, 0, M::Valor, N::Vazio),
    C(56, u"Conj_LocalN", T::Texto, F::Digitado, K::CaixaTexto, {u"Conj_LocalN"}, 45, M::Valor, N::Vazio),
    C(57, u"Conj_BI_CC", T::Texto, F::Digitado, K::CaixaTexto, {u"Conj_BI_CC"}, 45, M::Valor, N::Vazio),
    C(58, u"Conj_Pai", T::Texto, F::Digitado, K::CaixaTexto, {u"Conj_Pai"}, 45, M::Valor, N::Vazio),
    C(59, u"Conj_Mãe", T::Texto, F::Digitado, K::CaixaTexto, {u"Conj_Mãe"}, 45, M::Valor, N::Vazio),
    C(60, u"Req_Nome", T::Texto, F::Digitado, K::CaixaTexto, {u"Req_Nome"}, 0, M::Valor, N::Vazio),
    C(61, u"Req_Morada", T::Texto, F::Digitado, K::CaixaTexto, {u"Req_Morada"}, 0, M::Valor, N::Vazio),
    C(62, u"Req_Localidade", T::Texto, F::Digitado, K::CaixaTexto, {u"Req_Localidade"}, 0, M::Valor, N::Vazio),
    C(63, u"Req_Cpostal", T::Texto, F::Digitado, K::Combo, {u"Req_Cpostal"}, 0, M::Valor, N::Vazio, Concelhos),
    C(64, u"Req_Nif", T::Texto, F::Digitado, K::CaixaTexto, {u"Req_Nif"}, 45, M::Valor, N::Vazio),
    C(65, u"Req_BI_CC", T::Texto, F::Digitado, K::CaixaTexto, {u"Req_BI_CC"}, 0, M::Valor, N::Vazio),
    C(66, u"Req_Tel", T::Texto, F::Digitado, K::CaixaTexto, {u"Req_Tel"}, 45, M::Valor, N::Vazio),
    C(67, u"Req_niss", T::Texto, F::Digitado, K::CaixaTexto, {u"Req_Iss_CGA"}, 0, M::Valor, N::Vazio),
    C(68, u"Req_Outro1", T::Texto, F::Digitado, K::CaixaTexto, {u"Req_Outro1"}, 45, M::Valor, N::Vazio),
    C(69, u"Req_Freguesia", T::Texto, F::Digitado, K::Combo, {u"Req_Freguesia"}, 0, M::Valor, N::Vazio),
    C(70, u"Req_parentesco", T::Texto, F::Digitado, K::Combo, {u"Req_parentesco"}, 0, M::Valor, N::Vazio),
    C(71, u"Req_EstadoCivil", T::Texto, F::Digitado, K::Combo, {u"Req_EstadoCivil"}, 0, M::Valor, N::Vazio),
    C(72, u"Req_DNascimento", T::DataHora, F::Seletor, K::SeletorData, {u"Req_DNascimento"}, 0, M::Valor, N::Data1900),
    C(73, u"DeixaBens", T::Inteiro, F::Caixa, K::CaixaVerificacao, {u"DeixaBens"}, 0, M::Valor, N::Limpa),
    C(74, u"FezTestamento", T::Inteiro, F::Caixa, K::CaixaVerificacao, {u"FezTestamento"}, 0, M::Valor, N::Limpa),
    C(75, u"n_menores", T::Numero, F::Menores, K::Etiqueta, {u"Nmenores"}, 0, M::Valor, N::Zero),
    C(76, u"cc_nome", T::Texto, F::Digitado, K::CaixaTexto, {u"CCnome"}, 0, M::Valor, N::Vazio),
    C(77, u"cc_morada", T::Texto, F::Digitado, K::CaixaTexto, {u"CCmorada"}, 0, M::Valor, N::Vazio),
    C(78, u"cc_localidade", T::Texto, F::Digitado, K::CaixaTexto, {u"CClocalidade"}, 0, M::Valor, N::Vazio),
    C(79, u"cc_cpostal", T::Texto, F::Digitado, K::Combo, {u"CCpostal"}, 0, M::Valor, N::Vazio, Concelhos),
    C(80, u"CC_parentesco", T::Texto, F::Digitado, K::Combo, {u"CCParentesco"}, 0, M::Valor, N::Vazio),
    C(81, u"CC_nif", T::Texto, F::Digitado, K::CaixaTexto, {u"CCNif"}, 0, M::Valor, N::Vazio),
    C(82, u"CC_bi_cc", T::Texto, F::Digitado, K::CaixaTexto, {u"CC_bi_cc"}, 0, M::Valor, N::Vazio),
    C(83, u"Obi_Cert_N", T::Texto, F::Digitado, K::CaixaTexto, {u"Obi_Cert_N"}, 45, M::AparadoDireita, N::Vazio),
    C(84, u"Obi_Proces_N", T::Texto, F::Digitado, K::CaixaTexto, {u"Obi_Proces_N"}, 12, M::AparadoDireita, N::Vazio),
    C(85, u"Obi_Proces_Ano", T::Texto, F::Digitado, K::CaixaTexto, {u"Obi_Proces_Ano"}, 4, M::AparadoDireita, N::Vazio),
    C(86, u"Obi_Conservatória", T::Texto, F::Digitado, K::Combo, {u"Obi_Conserv"}, 0, M::AparadoDireita, N::Vazio),
    C(87, u"obi_reg_t", T::Inteiro, F::Par, K::ParOpcoes, {u"obi_reg_t(1)", u"obi_reg_t(2)"}, 0, M::Valor, N::Mantem),
    C(88, u"Obi_Médico", T::Texto, F::Digitado, K::Combo, {u"Obi_Médico"}, 0, M::AparadoDireita, N::Vazio),
    C(89, u"Cas_reg_N", T::Texto, F::Digitado, K::CaixaTexto, {u"Cas_Proces_N"}, 12, M::AparadoDireita, N::Vazio),
    C(90, u"Cas_reg_Ano", T::Numero, F::Numero, K::CaixaTexto, {u"Cas_Proces_Ano"}, 4, M::AparadoDireita, N::Vazio),
    C(91, u"cas_Conservatória", T::Texto, F::Digitado, K::Combo, {u"Cas_Conserv"}, 0, M::AparadoDireita, N::Vazio),
    C(92, u"urna_tipo", T::Texto, F::AparadoBranco, K::CaixaTexto, {u"TipoUrna"}, 45, M::Valor, N::Vazio),
    C(93, u"sepultura_n", T::Texto, F::AparadoBranco, K::CaixaTexto, {u"NSepultura"}, 45, M::Valor, N::Vazio),
    C(94, u"t_sepultura", T::Texto, F::AparadoBranco, K::CaixaTexto, {u"TipoSepultura"}, 45, M::Valor, N::Vazio),
    C(95, u"talhão_n", T::Texto, F::AparadoBranco, K::CaixaTexto, {u"Ntalhão"}, 45, M::Valor, N::Vazio),
    C(96, u"destino_cinzas", T::Texto, F::AparadoBranco, K::CaixaTexto, {u"DestCinzas"}, 45, M::Valor, N::Vazio),
    C(97, u"data_exumação", T::DataHora, F::Seletor, K::SeletorData, {u"DtExumação"}, 0, M::Valor, N::Hoje),
    C(98, u"Sepultura_Info", T::TextoLongo, F::AparadoBranco, K::CaixaMultilinha, {u"Sepultura_Info"}, 0, M::Valor, N::Vazio),
    C(99, u"gest_doc_n", T::Numero, F::Numero, K::CaixaTexto, {u"Documento"}, 15, M::Valor, N::Vazio),
    C(100, u"gest_cliente", T::Texto, F::Digitado, K::CaixaTexto, {u"CódigoCli"}, 13, M::Valor, N::Vazio),
    C(101, u"Missa7texto", T::Texto, F::Digitado, K::CaixaTexto, {u"Missa7texto"}, 0, M::Valor, N::Vazio),
    C(102, u"Missa7data", T::DataHora, F::DataHora, K::SeletoresDataHora, {u"Missa7data", u"Missa7Hora"}, 0, M::Valor, N::Hoje),
    C(103, u"Missa7Local", T::Texto, F::Digitado, K::CaixaTexto, {u"Missa7Local"}, 0, M::Valor, N::Vazio),
    C(104, u"MissaMtexto", T::Texto, F::Digitado, K::CaixaTexto, {u"MissaMtexto"}, 0, M::Valor, N::Vazio),
    C(105, u"MissaMdata", T::DataHora, F::DataHora, K::SeletoresDataHora, {u"MissaMdata", u"MissaMhora"}, 0, M::Valor, N::Hoje),
    C(106, u"MissaMLocal", T::Texto, F::Digitado, K::CaixaTexto, {u"MissaMLocal"}, 0, M::Valor, N::Vazio),
    C(107, u"necpublica", T::Inteiro, F::Caixa, K::CaixaVerificacao, {u"NecPublicar"}, 0, M::Valor, N::Mantem),
    C(108, u"neccolocacruz", T::Inteiro, F::Caixa, K::CaixaVerificacao, {u"NecColocarCruz"}, 0, M::Valor, N::Mantem),
    C(109, u"nectexto", T::Texto, F::Digitado, K::CaixaTexto, {u"TextoNecrologia"}, 0, M::Valor, N::Vazio),
    C(110, u"jorpublica", T::Inteiro, F::Caixa, K::CaixaVerificacao, {u"JorPublicar"}, 0, M::Valor, N::Mantem),
    C(111, u"jorcolocacruz", T::Inteiro, F::Caixa, K::CaixaVerificacao, {u"JorColocarCruz"}, 0, M::Valor, N::Mantem),
    C(112, u"jortexto", T::Texto, F::Digitado, K::CaixaTexto, {u"TextoJornais"}, 0, M::Valor, N::Vazio),
    V(1, u"v1", u"Variável(1)"),
    V(2, u"v2", u"Variável(2)"),
    V(3, u"v3", u"Variável(3)"),
    V(4, u"v4", u"Variável(4)"),
    V(5, u"v5", u"Variável(5)"),
    V(6, u"v6", u"Variável(6)"),
    V(7, u"v7", u"Variável(7)"),
    V(8, u"v8", u"Variável(8)"),
    V(9, u"v9", u"Variável(9)"),
    V(10, u"v10", u"Variável(10)"),
    V(11, u"v11", u"Variável(11)"),
    V(12, u"v12", u"Variável(12)"),
    V(13, u"v13", u"Variável(13)"),
    V(14, u"v14", u"Variável(14)"),
    V(15, u"v15", u"Variável(15)"),
    V(16, u"v16", u"Variável(16)"),
    C(129, u"Observs", T::TextoLongo, F::AparadoBranco, K::CaixaMultilinha, {u"Observações"}, 0, M::Valor, N::Branco),
}};

// Walks the table at compile time; the first entry whose number is not its position plus one makes
// it false. porNumero() depends on this, because it indexes tabela[numero - 1] without searching.
constexpr bool numeradaPorOrdem()
{
    for (size_t i = 0; i < tabela.size(); ++i)
        if (tabela[i].numero != int(i) + 1)
            return false;
    return true;
}
// Inserting an entry between fields 20 and 21 would leave 21 at position 22, and the build stops
// here.
static_assert(numeradaPorOrdem(), "the numbers follow the order of the save");

// The heirs' columns in their written order. coluna is the grid column a value is read from, 0 to
// 9. The value -1 marks Código, item and estadocivil, which take no grid column and which
// herdeiroPorColuna() never returns. The 13 in the array type must match the initializers, since
// fewer would leave empty trailing entries.
constexpr std::array<CampoHerdeiro, 13> herdeirosTabela{{
    {u"Código", T::Texto, FormaHerdeiro::CodigoProcesso, -1},
    {u"item", T::Inteiro, FormaHerdeiro::NaoEscrito, -1},
    {u"Nome", T::Texto, FormaHerdeiro::Celula, 0},
    {u"Parentesco", T::Texto, FormaHerdeiro::Celula, 1},
    {u"Menor", T::Inteiro, FormaHerdeiro::Menor, 2},
    {u"DNascimento", T::DataHora, FormaHerdeiro::DataNascimento, 3},
    {u"situaçãop", T::Texto, FormaHerdeiro::Celula, 4},
    {u"grauensino", T::Texto, FormaHerdeiro::Celula, 5},
    {u"ano_escola", T::Numero, FormaHerdeiro::Numero, 6},
    {u"niss", T::Texto, FormaHerdeiro::Celula, 7},
    {u"NIF", T::Texto, FormaHerdeiro::Celula, 8},
    {u"Tutor", T::Texto, FormaHerdeiro::Celula, 9},
    {u"estadocivil", T::Texto, FormaHerdeiro::NaoEscrito, -1},
}};

// Names are compared without regard to letter case, accented letters included.
QString chave(QStringView s) { return s.toString().toCaseFolded(); }

// Built once by the lambda on the first call; a function-local static is initialized thread-safely
// and lives until exit. Keys are case-folded names, so "nome" and "NOME" both reach field 2. The
// values point into the constexpr table and stay valid for the whole run.
const QHash<QString, const CampoDefunto *> &indicePorNome()
{
    static const auto indice = [] {
        QHash<QString, const CampoDefunto *> h;
        // QHash::insert replaces an existing key, so if two names ever folded alike, the later
        // entry in table order would win.
        for (const auto &c : tabela)
            h.insert(chave(c.nome), &c);
        return h;
    }();
    return indice;
}

// Maps every non-empty control name of every field to that field, so a field with several boxes is
// reached through each of them. "Dóbito" and "DóbitoT" both give field 11, and "Aposentado",
// "Reformado" and "Profis_Outro" all give field 43. Built once on first use, like indicePorNome().
const QHash<QString, const CampoDefunto *> &indicePorControlo()
{
    static const auto indice = [] {
        QHash<QString, const CampoDefunto *> h;
        for (const auto &c : tabela)
            for (QStringView ctl : c.controlos)
                if (!ctl.isEmpty())
                    h.insert(chave(ctl), &c);
        return h;
    }();
    return indice;
}

} // namespace

// Counts the filled control slots only: 1 for a single box such as field 2, 2 for the date and
// time pair of field 11, and 3 for field 43. Empty slots come only from shorter braced lists in
// C(), so they always sit after the filled ones.
int CampoDefunto::numeroControlos() const
{
    int n = 0;
    for (QStringView c : controlos)
        if (!c.isEmpty())
            ++n;
    return n;
}

// The whole table in number order; the span views static storage and stays valid for the run.
std::span<const CampoDefunto> CamposDefunto::todos() { return tabela; }

const CampoDefunto *CamposDefunto::porNumero(int numero)
{
    // Numbers outside 1..Total, such as 0 or 130, give nullptr, so callers must check before
    // dereferencing.
    if (numero < 1 || numero > Total)
        return nullptr;
    // Index numero - 1 is the field itself because of the static_assert above: porNumero(129) is
    // Observs.
    return &tabela[size_t(numero - 1)];
}

const CampoDefunto *CamposDefunto::porNome(QStringView nome)
{
    // Folds the requested name the same way as the keys. An unknown name returns the nullptr
    // default and inserts nothing.
    return indicePorNome().value(chave(nome), nullptr);
}

const CampoDefunto *CamposDefunto::porControlo(QStringView controlo)
{
    // Goes by box name, not record name: "Fune_Local" finds field 12, while "local_falecimento"
    // finds nothing here and must go to porNome().
    return indicePorControlo().value(chave(controlo), nullptr);
}

// The heir columns in table order, from static storage.
std::span<const CampoHerdeiro> CamposDefunto::herdeiros() { return herdeirosTabela; }

const CampoHerdeiro *CamposDefunto::herdeiroPorNome(QStringView nome)
{
    // The requested name is folded once per call, but each entry's name is folded again on every
    // call, since no index is kept for the 13 entries.
    const QString k = chave(nome);
    for (const auto &h : herdeirosTabela)
        if (chave(h.nome) == k)
            return &h;
    // Reached when no folded name matches; otherwise the first match in table order was returned.
    return nullptr;
}

const CampoHerdeiro *CamposDefunto::herdeiroPorColuna(int coluna)
{
    // The coluna >= 0 test keeps the -1 entries out, so herdeiroPorColuna(-1) gives nullptr
    // instead of Código. Columns 0 to 9 each name one heir field: 4 gives situaçãop and 6 gives
    // ano_escola.
    for (const auto &h : herdeirosTabela)
        if (h.coluna >= 0 && h.coluna == coluna)
            return &h;
    // Any column outside 0..9 lands here.
    return nullptr;
}
