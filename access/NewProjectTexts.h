#pragma once

// The new-project dialog's texts that its code shows, each named once; its captions and the
// designed path are in new_project.ui.

#include <QLatin1StringView>
#include <QString>

namespace new_project_texts {

inline QString nameMissing()
{
    return QStringLiteral("Bitte geben Sie einen Namen für den geschützten Bereich ein.");
}

inline QString overwriteQuestion(QLatin1StringView fileName)
{
    return QStringLiteral("Datei \"%1\" existiert bereits ! Möchten Sie diese überschreiben ?")
        .arg(fileName);
}

inline QString overwriteFailed()
{
    return QStringLiteral("Datei konnte nicht erstellt werden !");
}

inline QString passwordFileNotLoaded()
{
    return QStringLiteral(".htpasswd konnte nicht erstellt werden");
}

} // namespace new_project_texts
