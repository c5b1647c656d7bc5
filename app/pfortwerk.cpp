#include "Desktop.h"
#include "main.h"
#include "Startup.h"
#include "TApplication.h"

#include <memory>

int main(int argc, char** argv)
{
    disableSessionBusLaunch();
    leaveStartFolder();
    platform::TApplication application(argc, argv);
    const desktop::ProgramSetup setup;
    const std::unique_ptr<Tmain_form> window = createWindows();
    window->show();
    desktop::setApplicationIconOnceExposed(*window->windowHandle());
    return application.exec();
}
