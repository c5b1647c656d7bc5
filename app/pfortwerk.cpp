#include "Desktop.h"
#include "main.h"
#include "Startup.h"
#include "TApplication.h"

#include <QFont>
#include <QTranslator>

int main(int argc, char** argv)
{
    disableSessionBusLaunch();
    leaveStartFolder();
    platform::TApplication application(argc, argv);
    desktop::setApplicationIdentity();
    // English for a user whose language is English, German for everyone else; Qt's own dialogs
    // and context menus speak the same language as the program. Without Qt's German catalogue
    // Qt's English texts remain.
    QTranslator programTexts;
    QTranslator qtTexts;
    desktop::installTranslations(programTexts, qtTexts);
    // The layout was drawn in this font; a Linux desktop rarely has it.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Microsoft Sans Serif"),
                                QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                QStringLiteral("DejaVu Sans Condensed"),
                                QStringLiteral("DejaVu Sans")});

    const std::unique_ptr<Tmain_form> window = createWindows();
    window->show();
    desktop::setApplicationIconOnceExposed(*window->windowHandle());
    return application.exec();
}
