/*
 * Holds one pointer for each window interface in file-level variables; each getter returns what
 * the last setter stored, and nullptr until something is set. Nothing here owns, deletes or clears
 * them.
 */
#include "core/interfacesjanelas.h"

namespace {
JanelaProcesso *g_processo = nullptr;
JanelaClientes *g_clientes = nullptr;
JanelaEnderecos *g_enderecos = nullptr;
} // namespace

JanelaProcesso *InterfacesJanelas::processo() { return g_processo; }
void InterfacesJanelas::setProcesso(JanelaProcesso *j) { g_processo = j; }
JanelaClientes *InterfacesJanelas::clientes() { return g_clientes; }
void InterfacesJanelas::setClientes(JanelaClientes *j) { g_clientes = j; }
JanelaEnderecos *InterfacesJanelas::enderecos() { return g_enderecos; }
void InterfacesJanelas::setEnderecos(JanelaEnderecos *j) { g_enderecos = j; }
