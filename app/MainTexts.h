#pragma once

// The main window's texts that its code shows, each named once; the captions and hints of its
// controls are in main.ui.

#include "FileRecord.h"
#include "PasswordHasher.h"

#include <QFile>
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

// What another program did to a file since the load: the start of the question before a write.
inline QString changedSinceLoad(const QString& fileName, const platform::FileRecord::Status& status)
{
    using Change = platform::FileRecord::Change;
    switch (status.change) {
    case Change::Edited:
        return QStringLiteral(
                   "Die Datei %1 wurde seit dem Laden von einem anderen Programm geändert.")
            .arg(fileName);
    case Change::Replaced:
        if (status.now.isSymlink)
            return QStringLiteral("Unter dem Namen %1 steht seit dem Laden eine andere Datei: ein "
                                  "Verweis auf %2.")
                .arg(fileName, QFile::decodeName(status.now.linkTarget));
        return QStringLiteral("Unter dem Namen %1 steht seit dem Laden eine andere Datei.")
            .arg(fileName);
    case Change::Removed:
        return QStringLiteral("Die Datei %1 wurde seit dem Laden gelöscht.").arg(fileName);
    case Change::Appeared:
        return QStringLiteral("Unter dem Namen %1 steht seit dem Laden eine Datei, die es vorher "
                              "nicht gab.")
            .arg(fileName);
    case Change::Unknown:
    case Change::None:
    case Change::NotLoaded:
        break;
    }
    return QStringLiteral("Die Datei %1 wurde nicht geladen.").arg(fileName);
}

// The questions that follow it. An edit goes into the file as it is now; a save of the list or
// the text would replace what the other program wrote.
inline QString addToFileAsItIs(const QString& user)
{
    return QStringLiteral("Soll der neue Eintrag %1 in die Datei, wie sie jetzt ist, übernommen "
                          "werden?")
        .arg(user);
}

inline QString deleteFromFileAsItIs(const QString& user)
{
    return QStringLiteral("Soll der Eintrag %1 aus der Datei, wie sie jetzt ist, gelöscht werden?")
        .arg(user);
}

inline QString recreateWithListAndChange()
{
    return QStringLiteral("Soll sie mit der angezeigten Liste und dieser Änderung neu angelegt "
                          "werden?");
}

inline QString recreateWithList()
{
    return QStringLiteral("Soll sie mit der angezeigten Liste neu angelegt werden?");
}

inline QString overwriteWithList()
{
    return QStringLiteral("Soll sie mit der angezeigten Liste überschrieben werden? Was dort seit "
                          "dem Laden steht, geht dabei verloren.");
}

inline QString recreateWithText()
{
    return QStringLiteral("Soll sie mit diesem Text neu angelegt werden?");
}

inline QString overwriteWithText()
{
    return QStringLiteral("Soll sie mit diesem Text überschrieben werden? Was dort seit dem Laden "
                          "steht, geht dabei verloren.");
}

inline QString droppedAfterNul(const QString& fileName)
{
    return QStringLiteral("Die Datei %1 enthält ein NUL-Byte. Was dahinter steht, wurde nicht "
                          "angezeigt und fehlt nach dem Speichern. Trotzdem speichern?")
        .arg(fileName);
}

// The file changed after the program looked at it, mostly while a question about it was open.
inline QString changedMeanwhile(const QString& fileName)
{
    return QStringLiteral("Die Datei %1 wurde inzwischen außerhalb des Programms geändert.\n"
                          "Es wurde nichts gespeichert.")
        .arg(fileName);
}

// An access file that exists but could not be loaded, and why.
inline QString notOverwrittenUnloaded(const QString& fileName, const QString& reason)
{
    return QStringLiteral("Die Datei %1 wird nicht überschrieben: sie konnte nicht geladen werden "
                          "(%2).")
        .arg(fileName, reason);
}

inline QString notARegularFile()
{
    return QStringLiteral("keine gewöhnliche Datei");
}

inline QString largerThanMiB(qint64 mebibytes)
{
    return QStringLiteral("größer als %1 MiB").arg(mebibytes);
}

// "Passwort &prüfen…".
inline QString noPasswordEntered(const QString& user)
{
    return QStringLiteral("Für \"%1\" ist kein Passwort eingetragen: kein Server lässt diesen "
                          "Benutzer ein.")
        .arg(user);
}

inline QString formatNotSupported(const QString& user)
{
    return QStringLiteral("Das Format des Eintrags für \"%1\" wird nicht unterstützt: das "
                          "Passwort kann nicht geprüft werden.")
        .arg(user);
}

inline QString passwordFor(const QString& user)
{
    return QStringLiteral("Passwort für \"%1\":").arg(user);
}

inline QString passwordMatches(const QString& user, bool match)
{
    return (match ? QStringLiteral("Das Passwort passt zu \"%1\".")
                  : QStringLiteral("Das Passwort passt nicht zu \"%1\"."))
        .arg(user);
}

// "Übernehmen" when the chosen method makes no hash of the password: nothing is written.
inline QString hashRefused(passwords::HashRefusal refusal)
{
    switch (refusal) {
    case passwords::HashRefusal::TooLong:
        return QStringLiteral("Mit diesem Verfahren darf ein Passwort höchstens %1 Zeichen lang "
                              "sein.")
            .arg(passwords::CryptMaxPasswordLength);
    case passwords::HashRefusal::HoldsNul:
        return QStringLiteral("Ein Passwort darf kein NUL-Zeichen enthalten.");
    case passwords::HashRefusal::NoRandomSalt:
        return QStringLiteral("Das System liefert keine Zufallszahlen für das Salt. Der Eintrag "
                              "wurde nicht gespeichert.");
    case passwords::HashRefusal::Failed:
        break;
    }
    return QStringLiteral("Der Hash des Passworts konnte nicht berechnet werden. Der Eintrag "
                          "wurde nicht gespeichert.");
}

} // namespace main_texts
