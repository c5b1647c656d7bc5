#pragma once

#include <QString>

#include <exception>

namespace platform {

// Failures travel as exceptions that carry the text the user is to see. The text is German and
// final except for the closing "." that the default error box may add.
class Exception : public std::exception
{
public:
    explicit Exception(QString message);

    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A file could not be created or emptied for writing.
class EFCreateError : public Exception
{
public:
    explicit EFCreateError(const QString& fileName);
};

// A file could not be opened for reading.
class EFOpenError : public Exception
{
public:
    explicit EFOpenError(const QString& fileName);
};

// Writing stopped short: disk full, file size limit, I/O error.
class EWriteError : public Exception
{
public:
    EWriteError();
};

class EReadError : public Exception
{
public:
    EReadError();
};

// The system refused a file operation or the device failed it. The code is the errno value: a
// denied access reads "Dateizugriff verweigert", anything else "E/A-Fehler" with the code.
class EInOutError : public Exception
{
public:
    explicit EInOutError(int errorCode);

    int errorCode() const noexcept { return m_errorCode; }

private:
    int m_errorCode;
};

// The file on disk is no longer the one recorded at the load or at our last write: a write was
// asked to check that and wrote nothing.
class EFileChanged : public Exception
{
public:
    explicit EFileChanged(const QString& fileName);
};

class EOutOfMemory : public Exception
{
public:
    EOutOfMemory();
};

class EClipboardError : public Exception
{
public:
    EClipboardError();
};

// The text the default error box shows for a message: a "." is added when the last character has
// a higher code than "." itself, so "?" and letters get one and "!" does not.
QString errorBoxText(const QString& message);

} // namespace platform
