#include "app/registojanelas.h"
#include "core/arranque.h"
#include "core/falhas.h"
#include "publishing/frmbrowser.h"

int main(int argc, char **argv)
{
    PreparaNavegador(); // before the application exists, as the page preview needs
    AplicacaoFunerarias app(argc, argv); // a failure that escapes a window is shown, not fatal
    registarJanelas();
    return Main(app);
}
