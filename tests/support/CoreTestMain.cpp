#include <QCoreApplication>

#include <gtest/gtest.h>

// No test may ask the real version server: checkers are told where to ask
// at every start, and the contexts of TempExeDir name a closed port on
// loopback.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
