#include "Startup.h"
#include "TApplication.h"
#include "main.h"

#include <QFont>

int main(int argc, char** argv)
{
    platform::TApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Pfortwerk"));
    QCoreApplication::setApplicationVersion(QStringLiteral("3.0"));
    // The layout was drawn in this font; a Linux desktop rarely has it.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                                QStringLiteral("Arial"), QStringLiteral("DejaVu Sans Condensed"),
                                QStringLiteral("DejaVu Sans")});

    const std::unique_ptr<Tmain_form> window = createWindows();
    window->show();
    return application.exec();
}
