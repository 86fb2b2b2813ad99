#pragma once
// What the working windows of different subsystems ask of each other. The process window, the
// client window and the address book implement these and register themselves when they are made,
// so a window reads another's on-screen values without reaching into its widgets and without the
// libraries depending on each other.

#include "core/dinheiro.h"

#include <QString>
#include <QVariantMap>

// The client account's totals as the process window's account view shows them.
struct TotaisConta {
    Dinheiro debito;
    Dinheiro credito;
    Dinheiro saldo;
};

// The process window (ManutFUNE).
class JanelaProcesso {
public:
    virtual ~JanelaProcesso() = default;
    virtual QString codigo() const = 0;                        // the text of `Código`
    virtual QString valor(const QString &controlo) const = 0;  // a control's on-screen text, by its name
    // A control's on-screen value as the document filler reads it: a date picker's QDate, a
    // time picker's QTime, a check box's or option's bool (a greyed check counts as ticked),
    // otherwise the text as shown (untrimmed; a label's caption). Invalid for no such control.
    virtual QVariant valorControlo(const QString &controlo) const { return valor(controlo); }
    // The account totals the account view shows (zero before it has shown any).
    virtual TotaisConta totaisConta() const { return {}; }
    virtual int separadorActual() const = 0;                   // the tab shown (the address book's send reads it)
    // The address book's send: the entry shown (field name -> value of `endereços`) into the
    // place fields of the tab shown.
    virtual void receberEndereco(const QVariantMap &entrada) = 0;
    // Brings the window forward on a process (false when the code is not stored).
    virtual bool mostrarProcesso(const QString &codigo) = 0;
    virtual void trazerParaFrente() = 0;
    // The photo box shows the picture of that file (read by its content); false with the reason
    // when it holds no picture, the photo shown staying.
    virtual bool definirFoto(const QString &caminho, QString *erro = nullptr) = 0;
};

// The client window (ManutClientes).
class JanelaClientes {
public:
    virtual ~JanelaClientes() = default;
    virtual void mostrarCliente(const QString &codigo) = 0;    // brings it forward on that client
    virtual void trazerParaFrente() = 0;
    // The process window's hand-over of a person: brings the window forward on a new client
    // (cleared, marked "NOVO Cliente"), with its boxes filled by control name ("Código", "Nome",
    // "Morada", "Localidade", "CPostal", "NContrib", "Fune_Nome", "Fune_Data" as a QDate,
    // "Fune_Local", "Fune_Cemitério", "Fune_Código"), the focus in `Nome`. Nothing is saved.
    virtual void novoClienteCom(const QVariantMap &campos) = 0;
};

// The address-book window (ManutEndereços).
class JanelaEnderecos {
public:
    virtual ~JanelaEnderecos() = default;
    virtual QVariantMap entradaMostrada() const = 0;           // field name -> value; empty when none
};

namespace InterfacesJanelas {
JanelaProcesso *processo();
void setProcesso(JanelaProcesso *j);
JanelaClientes *clientes();
void setClientes(JanelaClientes *j);
JanelaEnderecos *enderecos();
void setEnderecos(JanelaEnderecos *j);
}
