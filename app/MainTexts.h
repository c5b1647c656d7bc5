#pragma once

// The main window's texts that its code shows, each named once; the captions and hints of its
// controls are in main.ui. German is the source language; the translation system gives the
// English ones.

#include "Exceptions.h"
#include "FileRecord.h"
#include "PasswordHasher.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>

namespace main_texts {

struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(main_texts)
};

// A caption that is fixed now and translated where it is shown.
struct Caption
{
    const char* source;
    operator QString() const { return Texts::tr(source); }
};

inline constexpr Caption ExpandCaption{QT_TRANSLATE_NOOP("main_texts", "hta&ccess >>")};
inline constexpr Caption CollapseCaption{QT_TRANSLATE_NOOP("main_texts", "hta&ccess <<")};

struct OpenDialogTexts
{
    const char* title;
    const char* filter; // description|pattern
    const char* defaultExt;
};
inline constexpr OpenDialogTexts OpenPasswd{
    QT_TRANSLATE_NOOP("main_texts", "htpasswd öffnen"),
    QT_TRANSLATE_NOOP("main_texts", "htpasswd Dateien|.htpasswd*"), "htpasswd"};
inline constexpr OpenDialogTexts OpenAccess{
    QT_TRANSLATE_NOOP("main_texts", "htaccess öffnen"),
    QT_TRANSLATE_NOOP("main_texts", "htaccess Dateien|.htaccess"), "htaccess"};

inline QString countLabel(int count)
{
    return Texts::tr("%n  Benutzer", nullptr, count);
}

inline QString notFound(const QString& fileName)
{
    return Texts::tr("%1 nicht gefunden").arg(fileName);
}

// A picked name that means a FIFO, a socket, a device or a folder.
inline QString notRegularFile(const QString& fileName)
{
    return Texts::tr("%1 ist keine gewöhnliche Datei").arg(fileName);
}

// An add whose write failed, with the failure's message, which may name the file itself.
inline QString nothingSaved(const QString& fileName, const QString& failure)
{
    if (failure.contains(fileName))
        return Texts::tr("%1 Es wurde nichts gespeichert.").arg(platform::errorBoxText(failure));
    return Texts::tr("In %1 wurde nichts gespeichert: %2").arg(fileName, failure);
}

inline QString saveFailed()
{
    return Texts::tr("Eingabe konnte nicht gespeichert werden!");
}

inline QString noPasswordFile()
{
    return Texts::tr("Es muss erst eine Passwortdatei geöffnet / angelegt werden.");
}

// Two texts for the same want, as the program always had them: delete's and copy's.
inline QString selectBeforeDelete()
{
    return Texts::tr("Bitte Markieren Sie einen Eintrag.");
}

inline QString selectBeforeCopy()
{
    return Texts::tr("Bitte markieren Sie einen Eintrag!");
}

inline QString clipboardEmpty()
{
    return Texts::tr("Zwischenablage leer");
}

// The lines are parted by LF CR, not CR LF: the box shows either as one break, and the text is
// kept as the program always wrote it.
inline QString unsavedChanges(const QString& fileName)
{
    return Texts::tr("Die Datei %1 wurde bearbeitet!\n\rMöchten Sie die Änderung speichern?")
        .arg(fileName);
}

// The system denied the program's own load or write of the file: the questions whether to go
// through the administrator's helper (their default is no).
inline QString readAsAdministrator(const QString& fileName)
{
    return Texts::tr("Sie dürfen die Datei %1 nicht lesen.\nMöchten Sie sie mit "
                     "Administratorrechten öffnen? Dafür wird das Administratorpasswort "
                     "abgefragt.")
        .arg(fileName);
}

inline QString writeAsAdministrator(const QString& fileName)
{
    return Texts::tr("Sie dürfen die Datei %1 nicht schreiben.\nMöchten Sie sie mit "
                     "Administratorrechten speichern? Dafür wird das Administratorpasswort "
                     "abgefragt.")
        .arg(fileName);
}

// "Übernehmen" with a name the list holds.
inline QString replacePassword(const QString& user)
{
    return Texts::tr("Den Benutzer \"%1\" gibt es schon.\nMöchten Sie sein Passwort ersetzen?")
        .arg(user);
}

// "Übernehmen" with a name the file holds in Windows-1252 only.
inline QString replaceWindows1252Entry(const QString& user)
{
    return Texts::tr("Den Benutzer \"%1\" gibt es schon, aber in Windows-1252: Mit diesem "
                     "Eintrag kann sich kein Browser anmelden.\nMöchten Sie ihn durch einen "
                     "Eintrag in UTF-8 mit dem neuen Passwort ersetzen?")
        .arg(user);
}

// What another program did to a file since our last load or write: the first line of the
// question before a write.
inline QString changedSinceLoad(const QString& fileName, const platform::FileRecord::Status& status)
{
    using Change = platform::FileRecord::Change;
    switch (status.change) {
    case Change::Edited:
        return Texts::tr("Die Datei %1 wurde inzwischen von einem anderen Programm geändert.")
            .arg(fileName);
    case Change::Replaced:
        if (status.now.isSymlink)
            return Texts::tr("Die Datei %1 wurde inzwischen durch einen Verweis auf %2 ersetzt.")
                .arg(fileName, QFile::decodeName(status.now.linkTarget));
        return Texts::tr("Die Datei %1 wurde inzwischen durch eine andere ersetzt.").arg(fileName);
    case Change::Removed:
        return Texts::tr("Die Datei %1 wurde inzwischen gelöscht.").arg(fileName);
    case Change::Appeared:
        return Texts::tr("Die Datei %1 wurde inzwischen von einem anderen Programm angelegt.")
            .arg(fileName);
    case Change::Unknown:
    case Change::None:
    case Change::NotLoaded:
        break;
    }
    return Texts::tr("Die Datei %1 wurde nicht geladen.").arg(fileName);
}

// The questions that follow it, on a line of their own. An edit goes into the file as it is now;
// a save of the list or the text would replace what the other program wrote.
inline QString addToFileAsItIs(const QString& user)
{
    return Texts::tr("Möchten Sie den neuen Eintrag \"%1\" in die Datei in ihrer jetzigen Fassung "
                     "aufnehmen?")
        .arg(user);
}

inline QString deleteFromFileAsItIs(const QString& user)
{
    return Texts::tr(
               "Möchten Sie den Eintrag \"%1\" aus der Datei in ihrer jetzigen Fassung löschen?")
        .arg(user);
}

inline QString recreateWithListAndChange()
{
    return Texts::tr("Möchten Sie sie mit der angezeigten Liste und dieser Änderung neu anlegen?");
}

inline QString recreateWithList()
{
    return Texts::tr("Möchten Sie sie mit der angezeigten Liste neu anlegen?");
}

inline QString overwriteWithList()
{
    return Texts::tr(
        "Möchten Sie sie mit der angezeigten Liste überschreiben und ihren jetzigen Inhalt "
        "verwerfen?");
}

inline QString recreateWithText()
{
    return Texts::tr("Möchten Sie sie mit diesem Text neu anlegen?");
}

inline QString overwriteWithText()
{
    return Texts::tr(
        "Möchten Sie sie mit diesem Text überschreiben und ihren jetzigen Inhalt verwerfen?");
}

inline QString droppedAfterNul(const QString& fileName)
{
    return Texts::tr(
               "Die Datei %1 enthält ein NUL-Byte. Was dahinter steht, wurde nicht angezeigt und "
               "fehlt nach dem Speichern.\nMöchten Sie die Datei trotzdem speichern?")
        .arg(fileName);
}

// The file changed after the program looked at it, mostly while a question about it was open.
inline QString changedMeanwhile(const QString& fileName)
{
    return Texts::tr("Die Datei %1 wurde währenddessen von einem anderen Programm geändert.\n"
                     "Es wurde nichts gespeichert.")
        .arg(fileName);
}

// An access file that exists but could not be loaded, and why.
inline QString notOverwrittenUnloaded(const QString& fileName, const QString& reason)
{
    return Texts::tr(
               "Die Datei %1 wird nicht überschrieben, weil sie nicht geladen werden konnte (%2).")
        .arg(fileName, reason);
}

inline QString notARegularFile()
{
    return Texts::tr("keine gewöhnliche Datei");
}

inline QString largerThanMiB(qint64 mebibytes)
{
    return Texts::tr("größer als %1 MiB").arg(mebibytes);
}

// "Passwort &prüfen…".
inline QString noPasswordEntered(const QString& user)
{
    return Texts::tr(
               "Für \"%1\" ist kein Passwort eingetragen. Kein Server lässt diesen Benutzer ein.")
        .arg(user);
}

inline QString formatNotSupported(const QString& user)
{
    return Texts::tr("Das Format des Eintrags für \"%1\" wird nicht unterstützt. Das Passwort kann "
                     "nicht geprüft werden.")
        .arg(user);
}

inline QString passwordFor(const QString& user)
{
    return Texts::tr("Passwort für \"%1\":").arg(user);
}

// The password matches the entry's Windows-1252 bytes only, which no browser sends.
inline QString passwordMatchesWindows1252Only(const QString& user)
{
    return Texts::tr("Das Passwort für \"%1\" stimmt, aber nur in Windows-1252: Der Eintrag gilt "
                     "nur für Programme, die Windows-1252 senden, nicht für einen Browser.")
        .arg(user);
}

inline QString passwordMatches(const QString& user, bool match)
{
    return (match ? Texts::tr("Das Passwort für \"%1\" stimmt.")
                  : Texts::tr("Das Passwort für \"%1\" stimmt nicht."))
        .arg(user);
}

// "Übernehmen" when the chosen method makes no hash of the password: nothing is written.
inline QString hashRefused(passwords::HashRefusal refusal)
{
    switch (refusal) {
    case passwords::HashRefusal::TooLong:
        return Texts::tr("Mit diesem Verfahren darf ein Passwort höchstens %1 Bytes lang sein; "
                         "ein Umlaut belegt zwei.")
            .arg(passwords::CryptMaxPasswordLength);
    case passwords::HashRefusal::HoldsNul:
        return Texts::tr("Ein Passwort darf kein NUL-Zeichen enthalten.");
    case passwords::HashRefusal::NoRandomSalt:
        return Texts::tr("Das System liefert keine Zufallszahlen für das Salt. Der Eintrag "
                         "wurde nicht gespeichert.");
    case passwords::HashRefusal::Failed:
        break;
    }
    return Texts::tr("Der Hash des Passworts konnte nicht berechnet werden. Der Eintrag "
                     "wurde nicht gespeichert.");
}

// Beyond the design: files on a mounted folder whose client keeps what it read (sshfs, SMB).

// Said once per file: a change made there may go unseen, so nothing of it is asked about.
inline QString mayBeStale(const QString& fileName)
{
    return Texts::tr("Die Datei %1 liegt in einem eingehängten Ordner, der sich nur über seinen "
                     "Zwischenspeicher lesen lässt. Änderungen anderer Programme an ihr sind hier "
                     "womöglich erst später zu sehen, und ein Speichern kann sie dann "
                     "überschreiben.")
        .arg(fileName);
}

} // namespace main_texts
