#include "Exceptions.h"

#include <cerrno>

namespace platform {

Exception::Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

void Exception::addNote(const QString& note)
{
    m_message = errorBoxText(m_message) + QLatin1Char(' ') + note;
    m_utf8 = m_message.toUtf8();
}

EFCreateError::EFCreateError(const QString& fileName)
    : Exception(QStringLiteral("Datei %1 kann nicht erstellt werden").arg(fileName))
{}

EFOpenError::EFOpenError(const QString& fileName)
    : Exception(QStringLiteral("Datei %1 kann nicht geöffnet werden").arg(fileName))
{}

EWriteError::EWriteError() : Exception(QStringLiteral("Stream-Write-Fehler")) {}

EReadError::EReadError() : Exception(QStringLiteral("Stream-Lesefehler")) {}

namespace {

QString inOutErrorText(int errorCode)
{
    if (errorCode == EACCES || errorCode == EPERM)
        return QStringLiteral("Dateizugriff verweigert");
    return QStringLiteral("E/A-Fehler %1").arg(errorCode);
}

} // namespace

EInOutError::EInOutError(int errorCode)
    : Exception(inOutErrorText(errorCode)), m_errorCode(errorCode)
{}

EFileChanged::EFileChanged(const QString& fileName)
    : Exception(QStringLiteral("Datei %1 wurde inzwischen außerhalb des Programms geändert")
                    .arg(fileName))
{}

ELinkRefused::ELinkRefused(const QString& link, const QString& owner, const QString& target,
                           bool targetMissing)
    : Exception(QStringLiteral("Verweis %1 von %2 auf %3 wird nicht verfolgt: %4")
                    .arg(link, owner, target,
                         targetMissing ? QStringLiteral("das Ziel gibt es nicht")
                                       : QStringLiteral("das Ziel gehört nicht %1").arg(owner)))
{}

ELinkRefused::ELinkRefused(const QString& message) : Exception(message) {}

EFileUnreachable::EFileUnreachable(const QString& fileName, int errorCode)
    : EFileUnreachable(fileName, systemReason(errorCode), errorCode)
{}

EFileUnreachable::EFileUnreachable(const QString& fileName, const QString& reason, int errorCode)
    : Exception(QStringLiteral("Datei %1 ist nicht erreichbar: %2").arg(fileName, reason)),
      m_errorCode(errorCode)
{}

EFileUnreachable EFileUnreachable::movedFolder(const QString& fileName)
{
    return {fileName,
            QStringLiteral("ihr Ordner liegt jetzt auf einem anderen Laufwerk als beim Laden"),
            EXDEV};
}

QString systemReason(int errorCode)
{
    // The reasons a mounted folder gives; the C library's own texts are German only where its
    // translations happen to be installed.
    switch (errorCode) {
    case ENOTCONN:
        return QStringLiteral("Verbindung unterbrochen");
    case EIO:
        return QStringLiteral("Ein-/Ausgabefehler");
    case ESTALE:
        return QStringLiteral("Veraltete Dateizugriffsnummer");
    case ETIMEDOUT:
        return QStringLiteral("Zeitüberschreitung der Verbindung");
    case ECONNRESET:
        return QStringLiteral("Verbindung vom Gegenüber zurückgesetzt");
    case ECONNABORTED:
        return QStringLiteral("Verbindung abgebrochen");
    case ECONNREFUSED:
        return QStringLiteral("Verbindung verweigert");
    case EHOSTDOWN:
        return QStringLiteral("Rechner ist außer Betrieb");
    case EHOSTUNREACH:
        return QStringLiteral("Rechner ist nicht erreichbar");
    case ENETDOWN:
        return QStringLiteral("Netzwerk ist außer Betrieb");
    case ENETUNREACH:
        return QStringLiteral("Netzwerk ist nicht erreichbar");
    case ENODEV:
        return QStringLiteral("Kein passendes Gerät gefunden");
    case ENXIO:
        return QStringLiteral("Kein solches Gerät oder keine solche Adresse");
    case EACCES:
    case EPERM:
        return QStringLiteral("Keine Berechtigung");
    case ELOOP:
        return QStringLiteral("Zu viele Ebenen von Verweisen");
    case ENAMETOOLONG:
        return QStringLiteral("Dateiname zu lang");
    case EROFS:
        return QStringLiteral("Dateisystem nur lesbar");
    default:
        return QStringLiteral("Systemfehler %1").arg(errorCode);
    }
}

QString temporaryFileLeftNote(const QString& fileName)
{
    return QStringLiteral("Die temporäre Datei %1 konnte nicht entfernt werden.").arg(fileName);
}

QString completeCopyNote(const QString& fileName)
{
    return QStringLiteral("Der neue Inhalt steht vollständig in %1.").arg(fileName);
}

EOutOfMemory::EOutOfMemory() : Exception(QStringLiteral("Zu wenig Arbeitsspeicher")) {}

EClipboardError::EClipboardError()
    : Exception(QStringLiteral("Zwischenablage kann nicht geöffnet werden"))
{}

QString errorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

} // namespace platform
