// The publishing tests' main: as every test program's, with the page preview's engine prepared
// before the application exists (Chromium without its sandbox and GPU off screen).
#include "core/falhas.h"
#include "publishing/frmbrowser.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PreparaNavegador();
    testing::InitGoogleTest(&argc, argv);
    AplicacaoFunerarias app(argc, argv);
    AplicacaoFunerarias::aoApanhar = [](const QString &texto) {
        ADD_FAILURE() << "an exception left an event handler: " << texto.toStdString();
    };
    return RUN_ALL_TESTS();
}
