#pragma once
// The fields of a process (`Defuntos`) and of its heirs (`Herdeiros`), written once as data:
// the loader, the save and every other reader of a process walk this table instead of naming
// the 129 fields one by one. The order of the table is the order in which the save writes.

#include <QString>
#include <QStringView>
#include <array>
#include <span>

// What the column holds.
enum class TipoCampoDefunto { Texto, TextoLongo, DataHora, Hora, Numero, Inteiro };

// How the save turns the window's controls into the stored value (see formasdefunto.h).
enum class FormaCampo {
    Digitado,      // the text as typed
    Aparado,       // without leading and trailing blanks
    AparadoBranco, // trimmed, then one blank; an empty box gives " "
    DataHora,      // a date picker and a time picker
    Data,          // a date picker, date only
    Hora,          // a time picker
    Seletor,       // a date picker's own value (a date)
    Par,           // two option buttons: 1, 2 or 0
    Caixa,         // a check box: 0 or 1
    Numero,        // the number the text begins with
    Situacao,      // `nat_situação`: two check boxes and an option; may be left unwritten
    Menores,       // the count shown by the `Nmenores` label
};

// The kind of the control(s) of the process window the field comes from.
enum class TipoControlo {
    CaixaTexto,        // one-line text box
    CaixaMultilinha,   // several-line text box
    Combo,             // pick list with typed text; stores its text
    SeletorData,       // date picker
    SeletoresDataHora, // date picker (first control) and time picker (second)
    SeletorHora,       // time picker
    CaixaVerificacao,  // check box
    ParOpcoes,         // option buttons "(1)" and "(2)"
    Situacao,          // `Aposentado`, `Reformado` (check boxes) and `Profis_Outro` (option)
    Etiqueta,          // label
};

// How showing a stored value puts it into its control.
enum class Mostra { Valor, AparadoDireita, Aparado };

// What showing a Null puts into the control.
enum class SeNulo {
    Falha,    // no Null test: a Null stops the display (code and name)
    Vazio,    // empty text
    Branco,   // one blank
    Data2006, // 01-01-2006 (and 12:00 in the time picker of a date+time pair)
    Data1900, // 01-01-1900
    Hoje,     // today's date (and 12:00 in the time picker of a date+time pair)
    Hora1200, // 12:00
    Zero,     // "0"
    Limpa,    // check box cleared
    Mantem,   // the control keeps what it showed
};

struct CampoDefunto {
    int numero;                        // 1..129, the order of the save
    QStringView nome;                  // column of `Defuntos`, spelled as stored
    TipoCampoDefunto tipo;
    FormaCampo forma;
    TipoControlo controlo;
    std::array<QStringView, 3> controlos; // objectNames of `ManutFUNE`; unused entries empty
    int limite;                        // input limit of the control, 0 when none
    Mostra mostra;
    SeNulo seNulo;
    int tabela;                        // lookup kind (`Tabelas.Tipo`) of its pick list, 0 none
    bool registaConcelho;              // a municipality text the save adds to `Tabelas` when missing

    QString nomeTexto() const { return nome.toString(); }
    QString controloTexto(int i = 0) const { return controlos[size_t(i)].toString(); }
    int numeroControlos() const;
};

// How the save fills a `Herdeiros` column.
enum class FormaHerdeiro {
    CodigoProcesso, // the text of the window's `Código` box, typed
    NaoEscrito,     // never written by the program (`item`, `estadocivil`)
    Celula,         // the grid cell unchanged
    Menor,          // 1 for exactly "S", else 0
    DataNascimento, // the cell's date; a blank cell stores 01-01-1900
    Numero,         // the number the cell begins with
};

struct CampoHerdeiro {
    QStringView nome;  // column of `Herdeiros`
    TipoCampoDefunto tipo;
    FormaHerdeiro forma;
    int coluna;        // column of the grid `ListaHerdeiros`, -1 when none
};

class CamposDefunto {
public:
    static constexpr int Total = 129;
    static constexpr int ColunasHerdeiros = 10;

    // In the order of the save.
    static std::span<const CampoDefunto> todos();
    // By number 1..129; nullptr outside.
    static const CampoDefunto *porNumero(int numero);
    // Field names are compared without regard to letter case ("obi_país" finds `Obi_País`).
    static const CampoDefunto *porNome(QStringView nome);
    // By any of its controls ("DóbitoT" and "Dóbito" both give `Dóbito`, "Sexo(2)" gives
    // `nat_sexo`, "Variável(3)" gives `v3`); also without regard to letter case.
    static const CampoDefunto *porControlo(QStringView controlo);

    // `Herdeiros` in its column order: Código, item, the ten grid columns, estadocivil.
    static std::span<const CampoHerdeiro> herdeiros();
    static const CampoHerdeiro *herdeiroPorNome(QStringView nome);
    static const CampoHerdeiro *herdeiroPorColuna(int coluna); // 0..9
};
