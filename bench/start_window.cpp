// The program's start-up as its entry point runs it, until the window is mapped; then it ends.

#include "Desktop.h"
#include "main.h"
#include "Startup.h"
#include "TApplication.h"

#include <QTest>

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
    return QTest::qWaitForWindowExposed(window.get()) ? 0 : 1;
}
