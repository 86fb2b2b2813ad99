/*
 * Builds, once, the ordered list of all placeholders from two fixed tables, with forty generated
 * picture rows between them and sixteen generic rows after them, so each row's number is its
 * position in that list. procurar looks a placeholder's text up in a lower-case hash built lazily
 * over that same list. criarMenu turns the list into a temporary tree of NoMenu nodes keyed by the
 * slash-separated submenu paths, then builds real QMenus from it: the first level in the order of
 * Topo, every deeper level sorted by each entry's menu order. The finished actions keep only the
 * placeholder text and the callback.
 */
#include "documents/variaveis.h"

#include <QAction>
#include <QHash>
#include <QMap>
#include <QMenu>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using F = FormaVariavel;

// One row of the text placeholders: name, form, source, submenu, caption; the menu's order is
// the filler's unless a row says otherwise.
struct Linha {
    const char16_t *nome;
    F forma;
    const char16_t *fonte;
    // Slash-separated menu path; an empty one keeps the row out of the menu, as for Morada.
    const char16_t *submenu;
    const char16_t *legenda;
    int ordem = 0;              // 0: the filler's order
    // Starts a group in its menu, as on Obi_Freguesia; it shows nothing when the item ends up
    // first in its menu.
    bool separador = false;
    // A second menu path for the same row, as LocalFalecimento also under Funeral; its place
    // there, ordem2, gets no derived default and must be given with it.
    const char16_t *submenu2 = nullptr;
    int ordem2 = 0;
};

// Placeholders 1 to 29.
const Linha Falecido[] = {
    {u"Código", F::Texto, u"Código", u"Falecido", u"&Código"},
    {u"Nome", F::Texto, u"Nome", u"Falecido", u"&Nome"},
    {u"Sexo", F::Sexo, u"Sexo(1)", u"Falecido", u"Sexo"},
    {u"Nascimento", F::DataLonga, u"DNascimento", u"Falecido/Data Nascimento", u"Completa"},
    {u"DataNascimentoCurto", F::DataCurta, u"DNascimento", u"Falecido/Data Nascimento", u"Curta"},
    {u"Idade", F::Texto, u"Idade", u"Falecido", u"Idade"},
    {u"Descendentes", F::Texto, u"Descendentes", u"Falecido", u"&Descendentes/Filiação"},
    {u"Morada", F::Texto, u"Obi_AvisoFun", u"", u""},
    {u"Localidade", F::Texto, u"Obi_AvisoFun", u"Falecido", u"&Localidade do Aviso"},
    {u"Cas_NºProcesso", F::Texto, u"Cas_Proces_N", u"Falecido/Casamento", u"Nº Processo"},
    {u"Cas_AnoProcesso", F::Texto, u"Cas_Proces_Ano", u"Falecido/Casamento", u"Ano do Processo"},
    {u"Cas_Conservatória", F::Texto, u"Cas_Conserv", u"Falecido/Casamento", u"Conservatória"},
    {u"Contacto", F::Texto, u"Obi_Contacto", u"Falecido", u"Contacto", 95},
    {u"DataObito", F::DataLonga, u"Dóbito", u"Óbito/Data Falecimento", u"Completa"},
    {u"DataObitoCurta", F::DataCurta, u"Dóbito", u"Óbito/Data Falecimento", u"Curta"},
    {u"HoraObito", F::Hora, u"DóbitoT", u"Óbito", u"Hora Falecimento"},
    {u"LocalFalecimento", F::Texto, u"Fune_Local", u"Óbito", u"Local Falecimento", 0, false, u"Funeral", 765},
    {u"CausaMorte", F::Texto, u"Causa_Morte", u"Óbito", u"Causa Falecimento"},
    {u"Obi_Freguesia", F::Texto, u"Obi_Freguesia", u"Óbito", u"&Freguesia", 0, true},
    {u"Obi_Concelho", F::Texto, u"Obi_Concelho", u"Óbito", u"Concelho"},
    {u"Obi_Distrito", F::Texto, u"Obi_Distrito", u"Óbito", u"Distrito"},
    {u"Obi_País", F::Texto, u"Obi_País", u"Óbito", u"País"},
    {u"Obi_NºCertificadoÓbito", F::Texto, u"Obi_Cert_N", u"Óbito", u"Nº Certificado  de Óbito:"},
    {u"Obi_NºProcesso", F::Texto, u"Obi_Proces_N", u"Óbito", u"Nº Processo"},
    {u"Obi_AnoProcesso", F::Texto, u"Obi_Proces_Ano", u"Óbito", u"Ano do Processo"},
    {u"Obi_Conservatória", F::Texto, u"Obi_Conserv", u"Óbito", u"Conservatória"},
    {u"Obi_Médico", F::Texto, u"Obi_Médico", u"Óbito", u"Médico"},
    {u"DataActual", F::HojeLonga, u"", u"&Data Actual", u"Completa"},
    {u"DataActualCurta", F::HojeCurta, u"", u"&Data Actual", u"Curta"},
};

// Placeholders 70 to 190, after the forty pictures.
const Linha Restantes[] = {
    {u"DataFuneral", F::DataExtensaMaiuscula, u"DFuneral", u"Funeral/Data Funeral", u"Completa"},
    {u"DataFuneralCurta", F::DataCurta, u"DFuneral", u"Funeral/Data Funeral", u"Curta"},
    {u"HoraFuneral", F::Hora, u"DFuneralT", u"Funeral", u"Hora Funeral"},
    {u"LocalCerimónia", F::Texto, u"Fune_CerimóniaA", u"Funeral/Cerimónia A", u"Local"},
    {u"HoraCerimónia", F::Hora, u"DCerimóniaA", u"Funeral/Cerimónia A", u"Hora"},
    {u"LocalCerimóniaB", F::Texto, u"Fune_CerimóniaB", u"Funeral/Cerimónia B", u"Local"},
    {u"HoraCerimóniaB", F::Hora, u"DCerimóniaB", u"Funeral/Cerimónia B", u"Hora"},
    {u"LocalCameraArdente", F::Texto, u"Fune_Ardente", u"Funeral", u"Câmara Ardente"},
    {u"Cemitério", F::Texto, u"Fune_Cemitério", u"Funeral", u"Cemitério"},

    {u"Nat_Localidade", F::Texto, u"Nat_localidade", u"Naturalidade", u"Localidade"},
    {u"Nat_Freguesia", F::Texto, u"Nat_freguesia", u"Naturalidade", u"Freguesia"},
    {u"Nat_Concelho", F::Texto, u"Nat_Cpostal", u"Naturalidade", u"Concelho"},
    {u"Nat_Distrito", F::Texto, u"Nat_Distrito", u"Naturalidade", u"Distrito"},
    {u"Nat_Nacionalidade", F::Texto, u"Nat_Nacionalidade", u"Naturalidade", u"Nacionalidade"},
    {u"Nat_BI_CC", F::Texto, u"Nat_BI_CC", u"Naturalidade", u"Nº do B.I. / CC"},
    {u"Nat_NIF", F::Texto, u"Nat_Nif", u"Naturalidade", u"Nº do NIF"},
    {u"Nat_ISS", F::Texto, u"Nat_iss_CGA", u"Naturalidade", u"Nº do ISS"},
    {u"Nat_EstadoCivil", F::Texto, u"Nat_Estado", u"Naturalidade", u"Estado civil"},
    {u"Nat_Conservatória", F::Texto, u"Nat_Conserv", u"Naturalidade", u"Conservatória"},
    {u"Nat_Registo Nº", F::Texto, u"Nat_Reg_N", u"Naturalidade", u"Nº do Registo"},
    {u"Nat_AnoRegisto", F::Texto, u"Nat_Reg_Ano", u"Naturalidade", u"Ano do Registo"},
    {u"Nat_Profissão", F::Texto, u"Nat_Profissão", u"Naturalidade", u"Profissão"},
    {u"Nat_Aposentado", F::Marcado, u"Aposentado", u"Naturalidade", u"Aposentado"},
    {u"Nat_Reformado", F::Marcado, u"Reformado", u"Naturalidade", u"Reformado"},
    {u"Nat_Outro", F::Marcado, u"Profis_Outro", u"Naturalidade", u"Outro"},
    {u"Nat_Pai", F::Texto, u"Nat_Pai", u"Naturalidade", u"Pai"},
    {u"Nat_Mãe", F::Texto, u"Nat_Mãe", u"Naturalidade", u"Mãe"},

    {u"Resi_Morada", F::Texto, u"Resi_Morada", u"Residência", u"Morada"},
    {u"Resi_Localidade", F::Texto, u"Resi_Localidade", u"Residência", u"Localidade"},
    {u"Resi_Freguesia", F::Texto, u"Resi_Freguesia", u"Residência", u"Freguesia"},
    {u"Resi_Concelho", F::Texto, u"Resi_Cpostal", u"Residência", u"Concelho"},
    {u"Resi_Distrito", F::Texto, u"Resi_Distrito", u"Residência", u"Distrito"},
    {u"Resi_Pais", F::Texto, u"Resi_País", u"Residência", u"País"},
    {u"Notas", F::Texto, u"resi_Notas", u"Residência", u"Notas"},

    {u"Conj_Nome", F::Texto, u"Conj_nome", u"Conjuge", u"Nome"},
    {u"Conj_Morada", F::Texto, u"Conj_Morada", u"Conjuge", u"Morada"},
    {u"Conj_Localidade", F::Texto, u"Conj_Localidade", u"Conjuge", u"Localidade"},
    {u"Conj_CPostal", F::Texto, u"Conj_Cpostal", u"Conjuge", u"Código Postal"},
    {u"Conj_NIF", F::Texto, u"Conj_NIF", u"Conjuge", u"NIF"},
    {u"Conj_NISS_CGA", F::Texto, u"Conj_ISS_CGA", u"Conjuge", u"Nº ISS / CGA"},
    {u"Conj_CC", F::Texto, u"Conj_BI_CC", u"Conjuge", u"BI / CC"},
    {u"Conj_DNascimento", F::DataCurta, u"Conj_DNascimento", u"Conjuge", u"Data Nascimento"},
    {u"Conj_NºRegisto", F::Texto, u"Conj_Reg_N", u"Conjuge", u"Nº do registo"},
    {u"Conj_Ano_Registo", F::Texto, u"Conj_Reg_Ano", u"Conjuge", u"Ano do Registo"},
    {u"Conj_Conservatória", F::Texto, u"Conj_Conservatória", u"Conjuge", u"Conservatória"},
    {u"Conj_Local", F::Texto, u"Conj_LocalN", u"Conjuge", u"Local"},
    {u"Conj_Pai", F::Texto, u"Conj_Pai", u"Conjuge", u"Nome do pai"},
    {u"Conj_Mãe", F::Texto, u"Conj_Mãe", u"Conjuge", u"Nome da Mãe"},

    {u"CabC_Nome", F::Texto, u"CCnome", u"Cabeça de Casal", u"Nome"},
    {u"CabC_Morada", F::Texto, u"CCmorada", u"Cabeça de Casal", u"Morada"},
    {u"CabC_Localidade", F::Texto, u"CClocalidade", u"Cabeça de Casal", u"Localidade"},
    {u"CabC_Cpostal", F::Texto, u"CCpostal", u"Cabeça de Casal", u"Código Postal"},
    {u"CabC_Parentesco", F::Texto, u"CCParentesco", u"Cabeça de Casal", u"Parentesco"},
    {u"CabC_NIF", F::Texto, u"CCNif", u"Cabeça de Casal", u"NIF"},
    {u"CabC_BI_CC", F::Texto, u"CC_bi_cc", u"Cabeça de Casal", u"BI / CC"},

    {u"Her_DeixaBens", F::Marcado, u"DeixaBens", u"Herdeiros", u"Deixa Bens"},
    {u"Her_FezTestamento", F::Marcado, u"FezTestamento", u"Herdeiros", u"Fez testamento"},
    {u"Her_NºMenores", F::Texto, u"Nmenores", u"Herdeiros", u"Nº Menores"},

    {u"TipoUrna", F::TextoAparado, u"TipoUrna", u"Outros", u"Tipo Urna"},
    {u"NºSepultura", F::TextoAparado, u"NSepultura", u"Outros", u"Nº Sepultura"},
    {u"TipoSepultura", F::TextoAparado, u"TipoSepultura", u"Outros", u"Tipo Sepultura"},
    {u"NºTalhão", F::TextoAparado, u"Ntalhão", u"Outros", u"Nº Talhão"},
    {u"DestinoCinzas", F::TextoAparado, u"DestCinzas", u"Outros", u"Destino das Cinzas"},
    {u"DataExumação", F::DataExtensa, u"DtExumação", u"Outros", u"Data Exumação"},
    {u"OutrosInformação", F::TextoAparado, u"Sepultura_Info", u"Outros", u"Informação"},
    {u"OutMissa7Data", F::DataCurta, u"Missa7data", u"Outros/Missa 7 Dia", u"Data", 0, true},
    {u"OutMissa7Hora", F::Hora, u"Missa7Hora", u"Outros/Missa 7 Dia", u"Hora"},
    {u"OutMissa7Local", F::TextoAparado, u"Missa7Local", u"Outros/Missa 7 Dia", u"Local"},
    {u"OutMissaMêsData", F::DataCurta, u"MissaMdata", u"Outros/Missa Mês", u"Data"},
    {u"OutMissaMêsHora", F::Hora, u"MissaMhora", u"Outros/Missa Mês", u"Hora"},
    {u"OutMissaMêsLocal", F::TextoAparado, u"MissaMLocal", u"Outros/Missa Mês", u"Local"},

    {u"ReQnome", F::TextoAparado, u"Req_Nome", u"Requerente", u"Nome"},
    {u"ReQmorada", F::TextoAparado, u"Req_Morada", u"Requerente", u"Morada"},
    {u"ReQlocalidade", F::TextoAparado, u"Req_Localidade", u"Requerente", u"Localidade"},
    {u"ReQCpostal", F::TextoAparado, u"Req_Cpostal", u"Requerente", u"Código Postal"},
    {u"ReQCC", F::TextoAparado, u"Req_BI_CC", u"Requerente", u"BI / CC", 1465},
    {u"ReQNIF", F::TextoAparado, u"Req_Nif", u"Requerente", u"NIF"},
    {u"ReQTel", F::TextoAparado, u"Req_Tel", u"Requerente", u"Telefone"},
    {u"ReQDtNascimento", F::DataCurta, u"Req_DNascimento", u"Requerente", u"Data Nascimento"},
    {u"ReQNissCGA", F::TextoAparado, u"Req_Iss_CGA", u"Requerente", u"Nº ISS / CGA"},
    {u"ReQEstadoCivil", F::TextoAparado, u"Req_EstadoCivil", u"Requerente", u"Estado Civil"},
    {u"ReQParentesco", F::TextoAparado, u"Req_parentesco", u"Requerente", u"Parentesco"},
    {u"ReQFreguesia", F::TextoAparado, u"Req_Freguesia", u"Requerente", u"Freguesia"},
    {u"ReQOutro1", F::TextoAparado, u"Req_Outro1", u"Requerente", u"Outro1"},

    {u"Endereço_Código", F::Endereco, u"Código", u"Dados Endereços", u"Código"},
    {u"Endereço_Nome", F::Endereco, u"Nome", u"Dados Endereços", u"Nome"},
    {u"Endereço_Morada", F::Endereco, u"Morada", u"Dados Endereços", u"Morada"},
    {u"Endereço_Localidade", F::Endereco, u"Localidade", u"Dados Endereços", u"Localidade"},
    {u"Endereço_CPostal", F::Endereco, u"CPostal", u"Dados Endereços", u"Código Postal"},
    {u"Endereço_BI_CC", F::Endereco, u"BICC", u"Dados Endereços", u"BI CC", 1605},
    {u"Endereço_NIF", F::Endereco, u"NIF", u"Dados Endereços", u"NIF"},
    {u"Endereço_ISS_CGA", F::Endereco, u"SSCA", u"Dados Endereços", u"ISS CGA"},

    {u"NomeCliente", F::Cliente, u"Nome", u"Dados do Cliente", u"&Nome"},
    {u"MoradaCliente", F::Cliente, u"Morada", u"Dados do Cliente", u"&Morada"},
    {u"LocalidadeCliente", F::Cliente, u"Localidade", u"Dados do Cliente", u"&Localidade"},
    {u"CpostalCliente", F::ClientePostal, u"CPostal", u"Dados do Cliente", u"Código &Postal"},
    {u"NIFCliente", F::Cliente, u"NIF", u"Dados do Cliente", u"NIF"},
    {u"CC_BI_Cliente", F::ClienteDocumento, u"Identificação", u"Dados do Cliente", u"CC / BI"},
    {u"NºFac_Cliente", F::ContaTexto, u"Documento", u"Dados do Cliente", u"Nº Factura", 0, true},
    {u"TotalDeb_Númer_Cliente", F::ContaTexto, u"TotaisD", u"Dados do Cliente/Total Débito", u"Númerico"},
    {u"TotalDeb_Exten_Cliente", F::ContaExtenso, u"TotaisD", u"Dados do Cliente/Total Débito", u"Extenso"},
    {u"TotalCre_Númer_Cliente", F::ContaTexto, u"TotaisC", u"Dados do Cliente/Total Crédito", u"Númerico"},
    {u"TotalCre_Exten_Cliente", F::ContaExtenso, u"TotaisC", u"Dados do Cliente/Total Crédito", u"Extenso"},
    {u"TotalSal_Númer_Cliente", F::ContaTexto, u"Saldo", u"Dados do Cliente/Saldo", u"Númerico"},
    {u"TotalSal_Exten_Cliente", F::ContaExtenso, u"Saldo", u"Dados do Cliente/Saldo", u"Extenso"},
};

// The menu's first level, in order; "-" a separator.
const char16_t *const Topo[] = {
    u"Falecido", u"Óbito", u"-", u"&Data Actual", u"-", u"Gráficos", u"-", u"Funeral", u"-",
    u"Naturalidade", u"Residência", u"Conjuge", u"-", u"Cabeça de Casal", u"-", u"Herdeiros",
    u"Outros", u"Requerente", u"Dados Endereços", u"Dados do Cliente", u"Variáveis",
};

// Copies a table row into a Variavel with the given number, turning the UTF-16 literals into
// QStrings.
Variavel deLinha(const Linha &l, int numero)
{
    Variavel v;
    v.numero = numero;
    v.nome = QString::fromUtf16(l.nome);
    v.forma = l.forma;
    v.fonte = QString::fromUtf16(l.fonte);
    v.submenu = QString::fromUtf16(l.submenu);
    v.legenda = QString::fromUtf16(l.legenda);
    // Without an explicit order the item sits at ten times its number, leaving room for rows
    // placed between: Contacto is number 13 but has 95, so in Falecido it follows Localidade
    // (number 9, order 90) and precedes the Casamento submenu, whose first item Cas_NºProcesso has
    // order 100.
    v.ordemMenu = l.ordem ? l.ordem : numero * 10;
    v.separadorAntes = l.separador;
    // Copied only when given; otherwise submenu2 stays empty and criarMenu adds the row once.
    if (l.submenu2) {
        v.submenu2 = QString::fromUtf16(l.submenu2);
        v.ordemMenu2 = l.ordem2;
    }
    return v;
}

// Numbers are assigned as rows are appended, so the append order here fixes every number: 1 to 29
// from Falecido, 30 to 69 pictures, 70 to 174 from Restantes and 175 to 190 generic rows.
QList<Variavel> montar()
{
    QList<Variavel> r;
    for (const Linha &l : Falecido)
        r << deLinha(l, int(r.size()) + 1);
    // The pictures: per family (in the filler's order) the full size, then 90 down to 10. The
    // menu shows the photo first, then the symbol, the full logo and the short one.
    struct Familia {
        const QString &nome;
        const char16_t *submenu;
        int ordem;
    };
    // The array order sets the numbers (Simbolo 30 to 39, Foto 40 to 49, LogoTipo 50 to 59,
    // LogoTipoCompleto 60 to 69), while the base orders set the menu: Foto at 10000 comes first in
    // Gráficos, then Simbolo, the full logo and the short one.
    const Familia familias[] = {{FamiliaImagem::Simbolo, u"Gráficos/Simbolo - Tamanho", 20000},
                                {FamiliaImagem::Foto, u"Gráficos/Foto - Tamanho", 10000},
                                {FamiliaImagem::Logo, u"Gráficos/Logotipo abreveado", 40000},
                                {FamiliaImagem::LogoCompleto, u"Gráficos/Logotipo Completo", 30000}};
    for (const Familia &f : familias) {
        // Ten sizes per family, 100 down to 10 in steps of 10.
        for (int escala = 100; escala >= 10; escala -= 10) {
            Variavel v;
            v.numero = int(r.size()) + 1;
            // The full size uses the bare family name; the others append the scale, so Foto at 90
            // becomes Foto90, written (#Foto90#).
            v.nome = escala == 100 ? f.nome : f.nome + QString::number(escala);
            v.forma = F::Imagem;
            v.fonte = f.nome;
            v.escala = escala;
            v.submenu = QString::fromUtf16(f.submenu);
            v.legenda = QString::number(escala) + QLatin1Char('%');
            if (escala == 100 && f.nome == FamiliaImagem::Logo)
                v.legenda += QLatin1Char(' ');
            // Within a family submenu the larger sizes come first: Foto at 100 gets 10000, at 10
            // gets 10090.
            v.ordemMenu = f.ordem + (100 - escala);
            r << v;
        }
    }
    for (const Linha &l : Restantes)
        r << deLinha(l, int(r.size()) + 1);
    // Sixteen generic rows V1 to V16, each read from Variável(n) with blanks trimmed and offered
    // under Variáveis.
    for (int n = 1; n <= 16; ++n) {
        Variavel v;
        v.numero = int(r.size()) + 1;
        v.nome = QStringLiteral("V%1").arg(n);
        v.forma = F::TextoAparado;
        v.fonte = QStringLiteral("Variável(%1)").arg(n);
        v.submenu = QStringLiteral("Variáveis");
        v.legenda = QStringLiteral("V %1").arg(n);
        // Uses the number just assigned, so V1 (number 175) gets 1750.
        v.ordemMenu = v.numero * 10;
        r << v;
    }
    return r;
}

// Maps each placeholder's lower-case text to its row for procurar. The pointers point into the
// static list from todas(), which is never changed after it is built, so they stay valid; if two
// texts matched apart from case, the later row would win.
struct Indice {
    QHash<QString, const Variavel *> porTexto; // lower case
    explicit Indice(const QList<Variavel> &todas)
    {
        for (const Variavel &v : todas)
            porTexto.insert(v.texto().toLower(), &v);
    }
};

// A menu of the tree: items and submenus ordered by their first item's place.
struct NoMenu {
    QString titulo;
    struct Entrada {
        // The place by which construir sorts this entry; for a submenu, the lowest order among the
        // items added beneath it (first-level nodes start at 0 and stay there).
        int ordem = 0;
        bool separadorAntes = false;
        const Variavel *variavel = nullptr; // an item, or
        NoMenu *sub = nullptr;              // a submenu
    };
    QList<Entrada> entradas;
    std::vector<std::unique_ptr<NoMenu>> filhos;

    // Returns the child titled `t`, creating it at the end with the given order and separator. For
    // an existing child the entry's order is lowered when the new one is smaller, taking that
    // item's separator too, so a submenu sits where its first item would, whichever item was added
    // first.
    NoMenu *filho(const QString &t, int ordem, bool separador)
    {
        for (auto &f : filhos)
            if (f->titulo == t) {
                for (Entrada &e : entradas)
                    if (e.sub == f.get() && ordem < e.ordem) {
                        e.ordem = ordem;
                        e.separadorAntes = separador;
                    }
                return f.get();
            }
        filhos.push_back(std::make_unique<NoMenu>());
        filhos.back()->titulo = t;
        entradas.append({ordem, separador, nullptr, filhos.back().get()});
        return filhos.back().get();
    }
    // Walks the path one title at a time, passing the item's order and separator to every submenu
    // on the way. OutMissa7Data thus gives the Missa 7 Dia submenu inside Outros its separator,
    // while inside that submenu the same item comes first and shows none.
    void acrescentar(const QStringList &caminho, const Variavel *v, int ordem, bool separador)
    {
        if (caminho.isEmpty()) {
            entradas.append({ordem, separador, v, nullptr});
            return;
        }
        filho(caminho.first(), ordem, separador)->acrescentar(caminho.mid(1), v, ordem, separador);
    }
    void construir(QMenu *menu, const std::function<void(const QString &)> &inserir) const
    {
        // Sorts a copy, so the stored entries keep their insertion order; the stable sort keeps
        // equal orders in the order they were added.
        QList<Entrada> ordenadas = entradas;
        std::stable_sort(ordenadas.begin(), ordenadas.end(),
                         [](const Entrada &a, const Entrada &b) { return a.ordem < b.ordem; });
        for (const Entrada &e : ordenadas) {
            // A separator is never the first thing in a menu, so a flag on the first entry shows
            // nothing.
            if (e.separadorAntes && !menu->isEmpty())
                menu->addSeparator();
            if (e.sub) {
                QMenu *s = menu->addMenu(e.sub->titulo);
                e.sub->construir(s, inserir);
            } else {
                // The trailing blank is part of what `inserir` receives and what the action's data
                // holds.
                const QString texto = e.variavel->texto() + QLatin1Char(' ');
                QAction *a = menu->addAction(e.variavel->legenda);
                a->setData(texto);
                // The lambda copies the callback and the text, so it does not rely on the NoMenu
                // tree, which is gone once criarMenu returns; with `menu` as context, the
                // connection ends when the menu is destroyed.
                QObject::connect(a, &QAction::triggered, menu, [inserir, texto] { inserir(texto); });
            }
        }
    }
};

} // namespace

const QList<Variavel> &Variaveis::todas()
{
    // Built on the first call and kept for the program's life; the references and pointers handed
    // out by todas and procurar rely on this list never changing.
    static const QList<Variavel> lista = montar();
    return lista;
}

const Variavel *Variaveis::procurar(const QString &texto)
{
    // Built on the first lookup, from the same static list.
    static const Indice indice(todas());
    // Case is ignored by lowering both sides; an unknown text yields the hash's default, nullptr.
    return indice.porTexto.value(texto.toLower());
}

QMenu *Variaveis::criarMenu(const std::function<void(const QString &)> &inserir, QWidget *pai)
{
    // Creating the first-level titles beforehand gives each one a node even before any row names
    // it, so the lookup in the loop below always finds one.
    NoMenu raiz;
    for (const char16_t *t : Topo)
        if (QStringView(t) != u"-")
            raiz.filho(QString::fromUtf16(t), 0, false);
    for (const Variavel &v : todas()) {
        // Rows with an empty submenu, such as Morada, are left out. The second place is added with
        // its own order and no separator: LocalFalecimento's 765 puts it under Funeral after the
        // Cerimónia B submenu (order 750) and before Câmara Ardente (770).
        if (!v.submenu.isEmpty())
            raiz.acrescentar(v.submenu.split(QLatin1Char('/')), &v, v.ordemMenu, v.separadorAntes);
        if (!v.submenu2.isEmpty())
            raiz.acrescentar(v.submenu2.split(QLatin1Char('/')), &v, v.ordemMenu2, false);
    }
    auto *menu = new QMenu(QStringLiteral("&Variáveis"), pai);
    menu->setObjectName(QStringLiteral("variaveis"));
    // The first level keeps its own order and separators.
    QHash<QString, NoMenu *> porTitulo;
    for (auto &f : raiz.filhos)
        porTitulo.insert(f->titulo, f.get());
    for (const char16_t *t : Topo) {
        const QString titulo = QString::fromUtf16(t);
        if (titulo == QLatin1String("-")) {
            menu->addSeparator();
            continue;
        }
        QMenu *s = menu->addMenu(titulo);
        // Never null: every title in Topo other than "-" was created above.
        porTitulo.value(titulo)->construir(s, inserir);
    }
    return menu;
}
