#include "Exceptions.h"

#include <QCoreApplication>

#include <cerrno>

namespace platform {

Exception::Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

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

EFileChanged::EFileChanged(const QString& fileName)
    : Exception(QCoreApplication::translate(
                    "platform", "Datei %1 wurde inzwischen außerhalb des Programms geändert")
                    .arg(fileName))
{}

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
