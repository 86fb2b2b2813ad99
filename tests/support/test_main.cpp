// Test programs run their windows under Qt's offscreen platform.
#include "core/falhas.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Offscreen is only the fallback, so a platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Google Test takes its own flags out of argc and argv before the application reads them.
    testing::InitGoogleTest(&argc, argv);
    AplicacaoFunerarias app(argc, argv);
    // An exception the application catches becomes a failure of the running test.
    AplicacaoFunerarias::aoApanhar = [](const QString &texto) {
        ADD_FAILURE() << "an exception left an event handler: " << texto.toStdString();
    };
    return RUN_ALL_TESTS();
}
