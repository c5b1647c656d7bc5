#pragma once

// The new-project dialog's texts that its code shows, each named once; its captions and the
// designed path are in new_project.ui. German is the source language.

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QLatin1StringView>
#include <QString>

namespace new_project_texts {

struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(new_project_texts)
};

inline QString nameMissing()
{
    return Texts::tr("Bitte geben Sie einen Namen für den geschützten Bereich ein.");
}

// Names the folder: the working folder is not always the one the user has in mind.
inline QString overwriteQuestion(QLatin1StringView fileName, const QString& folder)
{
    return Texts::tr("Datei \"%1\" existiert bereits im Ordner %2 ! Möchten Sie diese "
                     "überschreiben ?")
        .arg(fileName, folder);
}

// The name is a symbolic link: a yes writes the file it points to, wherever that is.
inline QString overwriteLinkQuestion(QLatin1StringView fileName, const QByteArray& target)
{
    return Texts::tr("Die Datei \"%1\" ist ein Verweis auf %2.\nMöchten Sie %2 überschreiben?")
        .arg(fileName, QFile::decodeName(target));
}

inline QString changedMeanwhile(QLatin1StringView fileName)
{
    return Texts::tr("Die Datei \"%1\" wurde währenddessen von einem anderen Programm geändert."
                     "\nSie wurde nicht überschrieben.")
        .arg(fileName);
}

inline QString overwriteFailed()
{
    return Texts::tr("Datei konnte nicht erstellt werden !");
}

inline QString passwordFileNotLoaded()
{
    return Texts::tr(".htpasswd konnte nicht erstellt werden");
}

} // namespace new_project_texts
