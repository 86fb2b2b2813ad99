#pragma once
// The working windows the menus open, by name; each subsystem adds its own as it is built.
void registarJanelas();
