#include "Startup.h"

#include "FileIO.h"
#include "main.h"
#include "new_project.h"

#include <QDir>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

std::unique_ptr<Tmain_form> createWindows()
{
    auto window = std::make_unique<Tmain_form>();
    main_form = window.get();
    // Not a child widget of the main window (see Tnew_project_form), so not owned by it: the
    // dialog deletes itself when the main window is destroyed.
    new_project_form = new Tnew_project_form(*window, window.get());
    QObject::connect(window.get(), &QObject::destroyed, [] {
        main_form = nullptr;
        new_project_form = nullptr;
    });
    return window;
}

void disableSessionBusLaunch()
{
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat st{};
    if (!runtime.isEmpty() && ::stat((runtime + "/bus").constData(), &st) == 0 &&
        S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid())
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

void leaveStartFolder()
{
    const QString start = QDir::currentPath();
    // A start folder that is gone has no path to keep; staying is all there is then.
    if (start.isEmpty() || !QDir(start).exists())
        return;
    platform::setWorkingFolder(start);
    if (::chdir("/") != 0)
        platform::setWorkingFolder(QString());
}

namespace {

QtMessageHandler passedOn = nullptr;

void dropLocaleSwitch(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && text.startsWith(QLatin1String("Detected locale \"")) &&
        text.contains(QLatin1String("which is not UTF-8")) &&
        text.contains(QLatin1String("has switched to")))
        return;
    passedOn(type, context, text);
}

} // namespace

QtLocaleSwitchUnsaid::QtLocaleSwitchUnsaid()
{
    passedOn = qInstallMessageHandler(dropLocaleSwitch);
}

QtLocaleSwitchUnsaid::~QtLocaleSwitchUnsaid()
{
    qInstallMessageHandler(passedOn);
}
