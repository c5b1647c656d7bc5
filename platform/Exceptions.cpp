/*
 * Builds the German messages of the exceptions and finishes a message for the error box.
 */
#include "Exceptions.h"

namespace platform {

// m_utf8 is made from m_message, since the parameter is already moved from.
Exception::Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

EFCreateError::EFCreateError(const QString& fileName)
    : Exception(QStringLiteral("Datei %1 kann nicht erstellt werden").arg(fileName))
{}

EFOpenError::EFOpenError(const QString& fileName)
    : Exception(QStringLiteral("Datei %1 kann nicht geöffnet werden").arg(fileName))
{}

EWriteError::EWriteError() : Exception(QStringLiteral("Stream-Write-Fehler")) {}

EReadError::EReadError() : Exception(QStringLiteral("Stream-Lesefehler")) {}

EClipboardError::EClipboardError()
    : Exception(QStringLiteral("Zwischenablage kann nicht geöffnet werden"))
{}

QString errorBoxText(const QString& message)
{
    // Compares character codes: a closing letter or digit gets a full stop, '!' or '.' does not.
    // "Stream-Lesefehler" becomes "Stream-Lesefehler."
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

} // namespace platform
