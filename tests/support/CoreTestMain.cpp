#include "core/UpdateChecker.h"
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // No test may ask the real version server: a closed port on loopback
    // answers every check that a test does not point elsewhere.
    setVersionServer(QStringLiteral("127.0.0.1"), 9);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
