#include "Exceptions.h"

#include <QCoreApplication>

#include <cerrno>
#include <utility>

namespace platform {

Exception::Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

void Exception::addNote(const QString& note)
{
    m_message = errorBoxText(m_message) + QLatin1Char(' ') + note;
    m_utf8 = m_message.toUtf8();
}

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
    if (errorCode == EACCES || errorCode == EPERM)
        return QCoreApplication::translate("platform", "Dateizugriff verweigert");
    return QCoreApplication::translate("platform", "E/A-Fehler %1").arg(errorCode);
}

} // namespace

EInOutError::EInOutError(int errorCode)
    : Exception(inOutErrorText(errorCode)), m_errorCode(errorCode)
{}

namespace {

QString helperFailureText(EHelperFailed::Reason reason, const QString& fileName,
                          const QString& detail)
{
    switch (reason) {
    case EHelperFailed::Reason::Cancelled:
        return QCoreApplication::translate("platform",
                                           "Die Anmeldung als Administrator wurde abgebrochen. "
                                           "Datei %1 bleibt unverändert")
            .arg(fileName);
    case EHelperFailed::Reason::NotGranted:
        return QCoreApplication::translate(
                   "platform",
                   "Administratorrechte wurden nicht erteilt: Es fehlt ein Anmeldedialog "
                   "(polkit-Agent) oder pkexec, oder die Regeln des Systems lassen es nicht zu. "
                   "Datei %1 bleibt unverändert")
            .arg(fileName);
    case EHelperFailed::Reason::Refused:
        break;
    }
    return QCoreApplication::translate("platform", "Datei %1 blieb auch mit Administratorrechten "
                                                   "unverändert: %2")
        .arg(fileName, detail);
}

} // namespace

EHelperFailed::EHelperFailed(Reason reason, const QString& fileName, const QString& detail)
    : Exception(helperFailureText(reason, fileName, detail)), m_reason(reason)
{}

EFileChanged::EFileChanged(const QString& fileName)
    : Exception(QCoreApplication::translate(
                    "platform", "Datei %1 wurde inzwischen von einem anderen Programm geändert")
                    .arg(fileName))
{}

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
    default:
        return QCoreApplication::translate("platform", "Systemfehler %1").arg(errorCode);
    }
}

QString temporaryFileLeftNote(const QString& fileName)
{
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
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

} // namespace platform
