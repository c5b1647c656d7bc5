// The main of every test program that needs Qt widgets: offscreen, so no display is needed, and set
// before the application object exists, since ctest runs the binaries at build time to list tests.

#include "TApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    platform::TApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Pfortwerk"));
    return RUN_ALL_TESTS();
}
