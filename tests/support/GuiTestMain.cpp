
#include "app/Application.h"
#include "core/UpdateChecker.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // Every test binary runs headless by itself.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    KelvanApplication app(argc, argv);
    // No test may ask the real version server: a closed port on loopback
    // answers every check that a test does not point elsewhere.
    setVersionServer(QStringLiteral("127.0.0.1"), 9);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
