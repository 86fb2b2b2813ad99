#pragma once
// The client-account tab of the process window: the movements of the client whose code is in
// `CódigoCli` in the grid `ListaCcliente`, filtered by `VerDeb` and `VerCre`, with the totals in
// `TotaisD`, `TotaisC` and `Saldo`, shown only to operators with the right to see them. The
// window's controls are reached by name, its values through JanelaProcesso.

#include "core/interfacesjanelas.h"

#include <QObject>
#include <functional>

class QWidget;

class VistaConta : public QObject {
public:
    // A control of the window by its name (an unknown name is the window's fault to report).
    using Controlo = std::function<QWidget *(const QString &nome)>;

    // Shows the account again when a filter box is ticked or unticked.
    VistaConta(JanelaProcesso &processo, Controlo controlo);

    // The grid of 17 empty rows and the totals at "0.00" (LimpaContaCliente).
    void limpar();
    // The account of the client code shown (MostraContaCliente).
    void mostrar();
    // Emptied, then shown again when there is a client code (leaving `CódigoCli`, a process shown).
    void refrescar();
    // The totals as shown (zero before any account is shown).
    TotaisConta totais() const;

private:
    template <typename T> T *c(const QString &nome) const;

    JanelaProcesso &m_processo;
    Controlo m_controlo;
};
