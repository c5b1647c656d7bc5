#include "Desktop.h"
#include "main.h"
#include "Startup.h"
#include "TApplication.h"

#include <memory>
#include <optional>

int main(int argc, char** argv)
{
    disableSessionBusLaunch();
    leaveStartFolder();
    auto localeSwitch = std::make_optional<QtLocaleSwitchUnsaid>();
    platform::TApplication application(argc, argv);
    localeSwitch.reset();
    const desktop::ProgramSetup setup;
    const std::unique_ptr<Tmain_form> window = createWindows();
    window->show();
    desktop::setApplicationIconOnceExposed(*window->windowHandle());
    return application.exec();
}
