#include "app/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>

// No test may ask the real version server: checkers are told where to ask
// at every start, and the contexts of TempExeDir name a closed port on
// loopback.
int main(int argc, char** argv)
{
    // Every test binary runs headless by itself.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    KelvanApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
