#pragma once
// The document subsystem's windows in the main window's registry (the condolence book's texts
// read through the document engine), and the picture chooser put
// behind the settings window's pictures. The process window's photo tools are wired by the
// program (src/app), which knows both sides.
void registarJanelasDocumentos();
