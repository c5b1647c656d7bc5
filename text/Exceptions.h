#pragma once

#include <QString>
#include <QtGlobal>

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

    // Adds a sentence to the message, for what the failure left behind (a temporary file that
    // could not be removed, a complete copy): the type stays, so callers still tell it by type.
    void addNote(const QString& note);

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

// A symbolic link that the program does not follow: it belongs to another user than root or the
// program's own, and its target does not belong to the link's owner (or does not exist). Nothing
// behind it was read or written.
class ELinkRefused : public Exception
{
public:
    ELinkRefused(const QString& link, const QString& owner, const QString& target,
                 bool targetMissing);
    // The same refusal again, by the message it had.
    explicit ELinkRefused(const QString& message);
};

// A file of several hard links in a folder of another user than the program's, whose owner is not
// the folder's: that user may have linked any file of anyone's there. Nothing of it was read or
// written; the user's yes to it (agreeToLinkedFile()) lets it be.
class ELinkedFileRefused : public ELinkRefused
{
public:
    // Which file, and for whom it was judged.
    struct Identity
    {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 born = 0;
        uint owner = 0;
        uint user = 0;
    };

    ELinkedFileRefused(const QString& fileName, const QString& owner, const QString& folderOwner,
                       qint64 links, Identity identity);

    const QString& fileName() const noexcept { return m_fileName; }
    const QString& owner() const noexcept { return m_owner; }
    const QString& folderOwner() const noexcept { return m_folderOwner; }
    qint64 links() const noexcept { return m_links; }
    const Identity& identity() const noexcept { return m_identity; }

private:
    QString m_fileName;
    QString m_owner;
    QString m_folderOwner;
    qint64 m_links;
    Identity m_identity;
};

// A file that cannot be examined for another reason than not being there: a lost connection, a
// failing device, or its folder on another device than when it was loaded (a mount gone). It is
// neither read nor created anew.
class EFileUnreachable : public Exception
{
public:
    // The errno value the system gave.
    EFileUnreachable(const QString& fileName, int errorCode);
    // The folder now lies on another device than when the file was loaded or last written.
    static EFileUnreachable movedFolder(const QString& fileName);
    // A relative name, while the folder the program was started in is gone and no other was
    // picked: it would resolve against whatever stands in for that folder.
    static EFileUnreachable startFolderGone(const QString& fileName);

    int errorCode() const noexcept { return m_errorCode; }

private:
    EFileUnreachable(const QString& fileName, const QString& reason, int errorCode);
    int m_errorCode;
};

// A file on a mounted folder is written in place only with a complete copy of the new content
// elsewhere, and none could be made: neither beside it nor in the user's own folder.
class ENoCopyPossible : public Exception
{
public:
    explicit ENoCopyPossible(const QString& fileName);
};

// The administrator's helper read or wrote nothing: the password prompt was cancelled, the rights
// were not granted (no prompt could be shown, the policy says no, pkexec is missing), or the
// helper refused or failed, for the reason it gave.
class EHelperFailed : public Exception
{
public:
    enum class Reason { Cancelled, NotGranted, Refused };
    enum class Use { Reading, Writing };
    // detail: the helper's own line, which may name the file again.
    EHelperFailed(Reason reason, Use use, const QString& fileName, const QString& detail = {});

    Reason reason() const noexcept { return m_reason; }

private:
    Reason m_reason;
};

// The system's reason for an errno value in German, for messages that name it.
QString systemReason(int errorCode);

// The note for a temporary file a failed write could not remove.
QString temporaryFileLeftNote(const QString& fileName);
// The note for a complete copy of the new content that a write in place left beside the file.
QString completeCopyNote(const QString& fileName);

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
