/*
 * Turns each failure into finished, user-visible text at the moment its exception is constructed:
 * a constructor looks up a sentence through QCoreApplication::translate, fills in names or codes,
 * and passes the result to the Exception base, which keeps it both as a QString and as UTF-8.
 * Translation therefore depends on the translators installed when the exception is built, and
 * without a match the German source text stands. Messages carry no closing full stop;
 * errorBoxText() supplies it, both for display and when addNote() appends a further sentence.
 * Types that callers must tell apart in more detail also store an errno value, a reason or the
 * facts of the refusal beside the text.
 */
#include "Exceptions.h"

#include <QCoreApplication>

#include <cerrno>
#include <utility>

namespace platform {

// The UTF-8 copy is made from m_message, not from the parameter, which has been moved from by
// then. This relies on m_message being declared before m_utf8 in the class, since members are
// initialised in declaration order.
Exception::Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

void Exception::addNote(const QString& note)
{
    // The existing text is closed as a sentence before the note follows: "Stream-Lesefehler"
    // becomes "Stream-Lesefehler. " plus the note. After a note that ends in a full stop, a second
    // one adds just the space.
    m_message = errorBoxText(m_message) + QLatin1Char(' ') + note;
    // what() hands out a pointer into m_utf8, so the copy has to follow every change of the
    // message; a pointer obtained from what() before this line must not be used after it.
    m_utf8 = m_message.toUtf8();
}

// The name is filled in after the lookup, because the translation is found by the fixed text with
// its %1 still in place.
EFCreateError::EFCreateError(const QString& fileName)
    : Exception(QCoreApplication::translate("platform", "Datei %1 kann nicht erstellt werden")
                    .arg(fileName))
{}

EFOpenError::EFOpenError(const QString& fileName)
    : Exception(QCoreApplication::translate("platform", "Datei %1 kann nicht geöffnet werden")
                    .arg(fileName))
{}

EWriteError::EWriteError()
    : Exception(QCoreApplication::translate("platform", "Stream-Write-Fehler"))
{}

EReadError::EReadError() : Exception(QCoreApplication::translate("platform", "Stream-Lesefehler"))
{}

namespace {

QString inOutErrorText(int errorCode)
{
    // Both codes read the same to the user, without the number; errorCode() still tells them
    // apart.
    if (errorCode == EACCES || errorCode == EPERM)
        return QCoreApplication::translate("platform", "Dateizugriff verweigert");
    return QCoreApplication::translate("platform", "E/A-Fehler %1").arg(errorCode);
}

} // namespace

EInOutError::EInOutError(int errorCode)
    : Exception(inOutErrorText(errorCode)), m_errorCode(errorCode)
{}

namespace {

QString helperFailureText(EHelperFailed::Reason reason, EHelperFailed::Use use,
                          const QString& fileName, const QString& detail)
{
    // The use selects the wording throughout: a failed read says the file was not opened, a failed
    // write that it is unchanged.
    const bool reading = use == EHelperFailed::Use::Reading;
    switch (reason) {
    case EHelperFailed::Reason::Cancelled:
        return (reading ? QCoreApplication::translate(
                              "platform", "Die Anmeldung als Administrator wurde abgebrochen. "
                                          "Datei %1 wurde nicht geöffnet")
                        : QCoreApplication::translate(
                              "platform", "Die Anmeldung als Administrator wurde abgebrochen. "
                                          "Datei %1 bleibt unverändert"))
            .arg(fileName);
    case EHelperFailed::Reason::NotGranted:
        return (reading ? QCoreApplication::translate(
                              "platform",
                              "Administratorrechte wurden nicht erteilt: Es fehlt ein "
                              "Anmeldedialog (polkit-Agent) oder pkexec, oder die Regeln des "
                              "Systems lassen es nicht zu. Datei %1 wurde nicht geöffnet")
                        : QCoreApplication::translate(
                              "platform",
                              "Administratorrechte wurden nicht erteilt: Es fehlt ein "
                              "Anmeldedialog (polkit-Agent) oder pkexec, oder die Regeln des "
                              "Systems lassen es nicht zu. Datei %1 bleibt unverändert"))
            .arg(fileName);
    // Only this reason goes on to use the helper's detail; the two cases above return texts of
    // their own and ignore it. A new Reason without its own case would also end up in the wording
    // below.
    case EHelperFailed::Reason::Refused:
        break;
    }
    // The helper's line names the file before its reason: said once, by the frame.
    QString why = detail;
    // With the name a.txt, the detail "Datei a.txt: kein Platz" shrinks to "kein Platz". Both
    // prefixes are tried in turn on what is left, and only at the start of the line. They are
    // untranslated literals, so they must match the helper's wording exactly, including the space
    // after the colon.
    for (const QString& prefix :
         {QStringLiteral("Datei %1 wird nicht bearbeitet: "), QStringLiteral("Datei %1: ")}) {
        if (why.startsWith(prefix.arg(fileName)))
            why.remove(0, prefix.arg(fileName).size());
    }
    // If the name still occurs in the remaining reason, the frame leaves it out so that the user
    // does not read it twice.
    if (why.contains(fileName))
        return (reading ? QCoreApplication::translate(
                              "platform", "Auch mit Administratorrechten nicht geöffnet: %1")
                        : QCoreApplication::translate(
                              "platform",
                              "Auch mit Administratorrechten bleibt die Datei unverändert: %1"))
            .arg(why);
    // Both values go into a single arg() call, which replaces the placeholders in one pass. With
    // two chained calls, a file name containing "%2" would itself be filled with the reason.
    return (reading ? QCoreApplication::translate(
                          "platform", "Datei %1 wurde auch mit Administratorrechten nicht "
                                      "geöffnet: %2")
                    : QCoreApplication::translate("platform",
                                                  "Datei %1 bleibt auch mit Administratorrechten "
                                                  "unverändert: %2"))
        .arg(fileName, why);
}

} // namespace

EHelperFailed::EHelperFailed(Reason reason, Use use, const QString& fileName, const QString& detail)
    : Exception(helperFailureText(reason, use, fileName, detail)), m_reason(reason)
{}

EFileChanged::EFileChanged(const QString& fileName)
    : Exception(QCoreApplication::translate(
                    "platform", "Datei %1 wurde inzwischen von einem anderen Programm geändert")
                    .arg(fileName))
{}

// The arguments are numbered link, owner, target, reason, while the sentence mentions the target
// (%3) before the owner (%2). The inner sentence about the target has a %1 of its own, which is
// filled with the owner before it becomes %4 of the outer one.
ELinkRefused::ELinkRefused(const QString& link, const QString& owner, const QString& target,
                           bool targetMissing)
    : Exception(QCoreApplication::translate(
                    "platform", "Der Verweis %1 auf %3 gehört %2 und wird nicht verfolgt: %4")
                    .arg(link, owner, target,
                         targetMissing
                             ? QCoreApplication::translate("platform", "Das Ziel gibt es nicht")
                             : QCoreApplication::translate("platform", "Das Ziel gehört nicht %1")
                                   .arg(owner)))
{}

ELinkRefused::ELinkRefused(const QString& message) : Exception(message) {}

// The facts are stored beside the text so that a handler can use them without parsing the message.
// As this derives from ELinkRefused, a handler for that type catches it too; one for this type has
// to come first.
ELinkedFileRefused::ELinkedFileRefused(const QString& fileName, const QString& owner,
                                       const QString& folderOwner, qint64 links, Identity identity)
    : ELinkRefused(QCoreApplication::translate("platform",
                                               "Datei %1 wird weder gelesen noch geschrieben: Sie "
                                               "hat %2 harte Links und gehört %3, ihr Ordner "
                                               "aber %4")
                       .arg(fileName)
                       .arg(links)
                       .arg(owner, folderOwner)),
      m_fileName(fileName), m_owner(owner), m_folderOwner(folderOwner), m_links(links),
      m_identity(identity)
{}

// Derives the reason from the code and leaves the rest to the private constructor, which the two
// factories below call with reasons of their own.
EFileUnreachable::EFileUnreachable(const QString& fileName, int errorCode)
    : EFileUnreachable(fileName, systemReason(errorCode), errorCode)
{}

EFileUnreachable::EFileUnreachable(const QString& fileName, const QString& reason, int errorCode)
    : Exception(QCoreApplication::translate("platform", "Datei %1 ist nicht erreichbar: %2")
                    .arg(fileName, reason)),
      m_errorCode(errorCode)
{}

EFileUnreachable EFileUnreachable::movedFolder(const QString& fileName)
{
    // The code is chosen here, not taken from a failed call, so that errorCode() has a fitting
    // value. The braced return needs the three-argument constructor to stay non-explicit.
    return {fileName,
            QCoreApplication::translate(
                "platform", "Der Ordner liegt jetzt in einem anderen Dateisystem als zuvor"),
            EXDEV};
}

EFileUnreachable EFileUnreachable::startFolderGone(const QString& fileName)
{
    return {fileName,
            QCoreApplication::translate("platform",
                                        "Der Ordner, in dem das Programm gestartet wurde, besteht "
                                        "nicht mehr. Wählen Sie zuerst eine Datei in einem "
                                        "bestehenden Ordner"),
            ENOENT};
}

ENoCopyPossible::ENoCopyPossible(const QString& fileName)
    : Exception(
          QCoreApplication::translate(
              "platform",
              "Datei %1 wurde nicht geschrieben: Eine vollständige Kopie des neuen Inhalts "
              "lässt sich weder neben ihr noch in einem privaten Ordner des Benutzers anlegen")
              .arg(fileName))
{}

// The reasons come without a full stop because they are inserted at the end of a longer message.
QString systemReason(int errorCode)
{
    // The reasons a mounted folder gives; the C library's own texts are German only where its
    // translations happen to be installed.
    switch (errorCode) {
    case ENOTCONN:
        return QCoreApplication::translate("platform", "Verbindung unterbrochen");
    case EIO:
        return QCoreApplication::translate("platform", "Ein-/Ausgabefehler");
    case ESTALE:
        return QCoreApplication::translate("platform", "Veraltete Dateizugriffsnummer");
    case ETIMEDOUT:
        return QCoreApplication::translate("platform", "Zeitüberschreitung der Verbindung");
    case ECONNRESET:
        return QCoreApplication::translate("platform", "Verbindung vom Gegenüber zurückgesetzt");
    case ECONNABORTED:
        return QCoreApplication::translate("platform", "Verbindung abgebrochen");
    case ECONNREFUSED:
        return QCoreApplication::translate("platform", "Verbindung verweigert");
    case EHOSTDOWN:
        return QCoreApplication::translate("platform", "Rechner ist außer Betrieb");
    case EHOSTUNREACH:
        return QCoreApplication::translate("platform", "Rechner ist nicht erreichbar");
    case ENETDOWN:
        return QCoreApplication::translate("platform", "Netzwerk ist außer Betrieb");
    case ENETUNREACH:
        return QCoreApplication::translate("platform", "Netzwerk ist nicht erreichbar");
    case ENODEV:
        return QCoreApplication::translate("platform", "Kein passendes Gerät gefunden");
    case ENXIO:
        return QCoreApplication::translate("platform",
                                           "Kein solches Gerät oder keine solche Adresse");
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("platform", "Keine Berechtigung");
    case ELOOP:
        return QCoreApplication::translate("platform", "Zu viele Ebenen von Verweisen");
    case ENAMETOOLONG:
        return QCoreApplication::translate("platform", "Dateiname zu lang");
    case EROFS:
        return QCoreApplication::translate("platform", "Dateisystem nur lesbar");
    // An unlisted code stays identifiable by its number: ENOENT, 2 on Linux, gives "Systemfehler
    // 2".
    default:
        return QCoreApplication::translate("platform", "Systemfehler %1").arg(errorCode);
    }
}

QString temporaryFileLeftNote(const QString& fileName)
{
    // Unlike the exception messages, a note brings its own full stop, since addNote() closes only
    // the text in front of it.
    return QCoreApplication::translate("platform",
                                       "Die temporäre Datei %1 konnte nicht entfernt werden.")
        .arg(fileName);
}

QString completeCopyNote(const QString& fileName)
{
    return QCoreApplication::translate("platform", "Der neue Inhalt steht vollständig in %1.")
        .arg(fileName);
}

EOutOfMemory::EOutOfMemory()
    : Exception(QCoreApplication::translate("platform", "Zu wenig Arbeitsspeicher"))
{}

EClipboardError::EClipboardError()
    : Exception(
          QCoreApplication::translate("platform", "Zwischenablage kann nicht geöffnet werden"))
{}

QString errorBoxText(const QString& message)
{
    // The empty check must come first, as back() is not allowed on an empty string. The comparison
    // is by character code, with "." at 0x2E: "E/A-Fehler 5" ends in 0x35 and gets a full stop, a
    // closing ")" at 0x29 does not. A text already ending in "." comes back unchanged, so applying
    // this twice does no harm.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

} // namespace platform
