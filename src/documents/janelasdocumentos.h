#pragma once
// The document subsystem's windows in the main window's registry, and the picture chooser put
// behind the settings window's pictures. The process window's photo tools are wired by the
// program (src/app), which knows both sides.
void registarJanelasDocumentos();
