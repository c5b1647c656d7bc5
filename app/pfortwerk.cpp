#include "Desktop.h"
#include "main.h"
#include "Startup.h"
#include "TApplication.h"

#include <QFont>
#include <QTranslator>

int main(int argc, char** argv)
{
    disableSessionBusLaunch();
    platform::TApplication application(argc, argv);
    desktop::setApplicationIdentity();
    // German whatever the user's locale: every text of the program's own is German, and a file
    // dialog or context menu in another language would stand out in it. Without the catalogue
    // Qt's English texts remain.
    QTranslator qtGerman;
    if (desktop::loadQtGerman(qtGerman))
        QCoreApplication::installTranslator(&qtGerman);
    // The layout was drawn in this font; a Linux desktop rarely has it.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Microsoft Sans Serif"),
                                QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                QStringLiteral("DejaVu Sans Condensed"),
                                QStringLiteral("DejaVu Sans")});

    const std::unique_ptr<Tmain_form> window = createWindows();
    window->show();
    return application.exec();
}
