#pragma once

// The main window's texts that its code shows, each named once; the captions and hints of its
// controls are in main.ui.

#include <QLatin1StringView>
#include <QString>

namespace main_texts {

inline constexpr QLatin1StringView ExpandCaption{"hta&ccess >>"};
inline constexpr QLatin1StringView CollapseCaption{"hta&ccess <<"};

struct OpenDialogTexts
{
    const char* title;
    const char* filter; // description|pattern
    const char* defaultExt;
};
inline constexpr OpenDialogTexts OpenPasswd{"htpasswd öffnen", "htpasswd Dateien|.htpasswd*",
                                            "htpasswd"};
inline constexpr OpenDialogTexts OpenAccess{"htaccess öffnen", "htaccess Dateien|.htaccess",
                                            "htaccess"};

inline QString countLabel(int count)
{
    return QStringLiteral("%1  Benutzer").arg(count);
}

inline QString notFound(const QString& fileName)
{
    return fileName + QStringLiteral(" nicht gefunden");
}

inline QString saveFailed()
{
    return QStringLiteral("Eingabe konnte nicht gespeichert werden!");
}

inline QString noPasswordFile()
{
    return QStringLiteral("Es muss erst eine Passwortdatei geöffnet / angelegt werden.");
}

// Two texts for the same want, as the program always had them: delete's and copy's.
inline QString selectBeforeDelete()
{
    return QStringLiteral("Bitte Markieren Sie einen Eintrag.");
}

inline QString selectBeforeCopy()
{
    return QStringLiteral("Bitte markieren Sie einen Eintrag!");
}

inline QString clipboardEmpty()
{
    return QStringLiteral("Zwischenablage leer");
}

// The lines are parted by LF CR, not CR LF: the box shows either as one break, and the text is
// kept as the program always wrote it.
inline QString unsavedChanges(const QString& fileName)
{
    return QStringLiteral("Die Datei ") + fileName + QStringLiteral(" wurde bearbeitet!\n\r") +
           QStringLiteral("Möchten Sie die Änderung speichern?");
}

// "Übernehmen" with a name the list holds.
inline QString replacePassword(const QString& user)
{
    return QStringLiteral("Den Benutzer \"%1\" gibt es schon. Möchten Sie sein Passwort ersetzen?")
        .arg(user);
}

} // namespace main_texts
