// The main of every test program that needs Qt widgets: offscreen, so no display is needed, and set
// before the application object exists, since ctest runs the binaries at build time to list tests.
// Every box goes to the strict seam unless a test scripts it.

#include "TestSupport.h"

#include "Startup.h"
#include "StrictDialogs.h"
#include "TApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <optional>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    auto localeSwitch = std::make_optional<QtLocaleSwitchUnsaid>();
    platform::TApplication application(argc, argv);
    localeSwitch.reset();
    QCoreApplication::setApplicationName(QStringLiteral("Pfortwerk"));
    testing_support::StrictDialogs strict;
    platform::installDialogs(&strict);
    const int result = RUN_ALL_TESTS();
    platform::installDialogs(nullptr);
    return result;
}
