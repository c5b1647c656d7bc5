#include "Desktop.h"

#include <QLibraryInfo>
#include <QTranslator>

namespace desktop {

QString qtTranslationsDirectory()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool loadQtGerman(QTranslator& translator, const QString& directory)
{
    // qtbase alone: the qt_de meta catalogue also pulls in modules the program does not use, and
    // fails as a whole when one of them is missing.
    return translator.load(QStringLiteral("qtbase_de"), directory);
}

QIcon applicationIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace desktop
