// The program's start-up as its entry point runs it, until the window is mapped; then it ends.

#include "Desktop.h"
#include "main.h"
#include "Startup.h"
#include "TApplication.h"

#include <QFont>
#include <QTest>
#include <QTranslator>

int main(int argc, char** argv)
{
    disableSessionBusLaunch();
    platform::TApplication application(argc, argv);
    desktop::setApplicationIdentity();
    QTranslator qtGerman;
    if (desktop::loadQtGerman(qtGerman))
        QCoreApplication::installTranslator(&qtGerman);
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Microsoft Sans Serif"),
                                QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                QStringLiteral("DejaVu Sans Condensed"),
                                QStringLiteral("DejaVu Sans")});
    const std::unique_ptr<Tmain_form> window = createWindows();
    window->show();
    desktop::setApplicationIconOnceExposed(*window->windowHandle());
    return QTest::qWaitForWindowExposed(window.get()) ? 0 : 1;
}
