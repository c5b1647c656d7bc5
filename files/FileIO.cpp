#include "FileIO.h"

#include "Exceptions.h"
#include "StillWorking.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <new>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform {

namespace {

// Reads and writes go in pieces of this size, so that a long one can show that it goes on.
constexpr qsizetype PieceBytes = qsizetype(8) << 20;

bool deniedOrBroken(int error)
{
    return error == EACCES || error == EPERM || error == EIO;
}

[[noreturn]] void throwWriteFailure(int error)
{
    if (error == 0 || error == ENOSPC || error == EFBIG || error == EDQUOT)
        throw EWriteError();
    throw EInOutError(error);
}

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

// A new file beside the target that goes again unless it took the target's place.
class TemporaryFile
{
public:
    // valid() is false, with errno saying why, when the folder takes no new file.
    TemporaryFile(const QByteArray& target, mode_t mode)
    {
        static constexpr char Letters[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            QByteArray path = target + '.';
            for (int i = 0; i < 6; ++i)
                path += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
            m_fd =
                ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
            if (m_fd >= 0) {
                m_path = path;
                return;
            }
            if (errno != EEXIST)
                return;
        }
    }
    ~TemporaryFile()
    {
        const int error = errno;
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_path.isEmpty())
            ::unlink(m_path.constData());
        errno = error;
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool valid() const { return m_fd >= 0; }
    int fd() const { return m_fd; }

    // Renames it over the target, or with noReplace only onto a free name (EEXIST otherwise).
    bool moveTo(const QByteArray& target, bool noReplace)
    {
        bool moved = false;
        if (!noReplace) {
            moved = ::rename(m_path.constData(), target.constData()) == 0;
        } else if (::renameat2(AT_FDCWD, m_path.constData(), AT_FDCWD, target.constData(),
                               RENAME_NOREPLACE) == 0) {
            moved = true;
        } else if (errno == EINVAL || errno == ENOSYS) {
            // No such rename on this file system: a hard link also refuses a taken name.
            moved = ::link(m_path.constData(), target.constData()) == 0;
            if (moved)
                ::unlink(m_path.constData());
        }
        if (moved)
            m_path.clear();
        return moved;
    }

private:
    int m_fd = -1;
    QByteArray m_path;
};

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// Follows links by their text, so that a dangling link leads to the file a write creates.
bool resolveLinks(QByteArray& path)
{
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st
        {
        };
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        const QByteArray text = detail::readLink(path);
        if (text.isEmpty())
            return false;
        path = text.startsWith('/') ? text : folderOf(path) + '/' + text;
    }
    return false;
}

bool writeAll(int fd, QByteArrayView bytes, off_t offset)
{
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t count = ::pwrite(fd, data, size_t(std::min(left, PieceBytes)), offset);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            if (count == 0)
                errno = ENOSPC;
            return false;
        }
        data += count;
        left -= count;
        offset += count;
        stillWorking();
    }
    return true;
}

void syncFolder(const QByteArray& path)
{
    const FileDescriptor folder(
        ::open(folderOf(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid())
        ::fsync(folder.get());
}

// Asks an *xattr call the way they want: first for the size, then for the value, again if the
// value grew meanwhile.
template <typename Query> std::optional<QByteArray> queried(Query query)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = query(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        QByteArray value(size, Qt::Uninitialized);
        const ssize_t got = size == 0 ? 0 : query(value.data(), size_t(size));
        if (got >= 0) {
            value.truncate(got);
            return value;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
    return std::nullopt;
}

// A list of NUL-ended names; an empty one where the file system keeps no attributes.
std::optional<QByteArrayList> attributeNames(const std::optional<QByteArray>& list)
{
    if (!list)
        return errno == ENOTSUP ? std::optional(QByteArrayList()) : std::nullopt;
    QByteArrayList names = list->split('\0');
    names.removeAll(QByteArray());
    return names;
}

// The temporary file gets exactly the target's extended attributes: those it inherited from the
// folder (a default ACL) go, the target's (its ACL among them) are copied.
bool copyAttributes(const QByteArray& target, int fd)
{
    const auto wanted = attributeNames(queried(
        [&](char* buffer, size_t size) { return ::listxattr(target.constData(), buffer, size); }));
    const auto inherited = attributeNames(
        queried([&](char* buffer, size_t size) { return ::flistxattr(fd, buffer, size); }));
    if (!wanted || !inherited)
        return false;
    for (const QByteArray& name : *inherited) {
        if (!wanted->contains(name) && ::fremovexattr(fd, name.constData()) != 0)
            return false;
    }
    for (const QByteArray& name : *wanted) {
        const auto value = queried([&](char* buffer, size_t size) {
            return ::getxattr(target.constData(), name.constData(), buffer, size);
        });
        if (!value ||
            ::fsetxattr(fd, name.constData(), value->constData(), size_t(value->size()), 0) != 0)
            return false;
    }
    return true;
}

// Owner and group first (a change of owner clears set-id bits), the attributes, the mode last
// (it also sets an ACL's mask); then whether all of it took.
bool takeOver(int fd, const QByteArray& target, const struct stat& original)
{
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return false;
    if ((st.st_uid != original.st_uid || st.st_gid != original.st_gid) &&
        ::fchown(fd, original.st_uid, original.st_gid) != 0)
        return false;
    if (!copyAttributes(target, fd) || ::fchmod(fd, original.st_mode & 07777) != 0 ||
        ::fstat(fd, &st) != 0)
        return false;
    return st.st_uid == original.st_uid && st.st_gid == original.st_gid &&
           (st.st_mode & 07777) == (original.st_mode & 07777);
}

// Room for the new size before the first byte is overwritten, or an exception.
void reserve(int fd, off_t oldSize, off_t newSize)
{
    if (newSize == 0)
        return;
    int result;
    while ((result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, newSize)) != 0 && errno == EINTR) {
    }
    if (result == 0)
        return;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        throwWriteFailure(errno);
    if (newSize <= oldSize)
        return;
    static const char Zeros[65536] = {};
    for (off_t at = oldSize; at < newSize; at += sizeof Zeros) {
        const QByteArrayView piece(Zeros, qsizetype(std::min<off_t>(sizeof Zeros, newSize - at)));
        if (!writeAll(fd, piece, at)) {
            const int error = errno;
            if (::ftruncate(fd, oldSize) != 0)
                throw EInOutError(errno);
            throwWriteFailure(error);
        }
    }
}

struct Write
{
    const QString& fileName;
    QByteArray name;   // as given, a symbolic link perhaps
    QByteArray target; // the file written
    QByteArrayView bytes;
    const std::optional<FileStamp>& expected;

    void checkUnchanged() const
    {
        if (expected && !sameAsRecorded(fileName, *expected))
            throw EFileChanged(fileName);
    }
    FileStamp stamp(int fd) const
    {
        struct stat st
        {
        };
        if (::fstat(fd, &st) != 0)
            throw EInOutError(errno);
        return detail::stampFor(name, st, fileDigest(bytes));
    }
};

FileStamp writeNewFile(const Write& write)
{
    TemporaryFile file(write.target, 0666);
    if (!file.valid()) {
        if (errno == EIO)
            throw EInOutError(errno);
        throw EFCreateError(write.fileName);
    }
    if (!writeAll(file.fd(), write.bytes, 0) || ::fsync(file.fd()) != 0)
        throwWriteFailure(errno);
    write.checkUnchanged();
    if (!file.moveTo(write.target, write.expected.has_value())) {
        if (errno == EEXIST)
            throw EFileChanged(write.fileName);
        if (errno == EIO)
            throw EInOutError(errno);
        throw EFCreateError(write.fileName);
    }
    syncFolder(write.target);
    return write.stamp(file.fd());
}

// Nothing where a rename would not keep the file as it was: the caller writes in place then.
std::optional<FileStamp> replaceByRename(const Write& write, const struct stat& original)
{
    // Another name would keep the old bytes; a file we do not own would become ours.
    const uid_t me = ::geteuid();
    if (original.st_nlink > 1 || (me != 0 && original.st_uid != me))
        return std::nullopt;
    TemporaryFile file(write.target, 0600);
    if (!file.valid() || !takeOver(file.fd(), write.target, original))
        return std::nullopt;
    if (!writeAll(file.fd(), write.bytes, 0) || ::fsync(file.fd()) != 0)
        throwWriteFailure(errno);
    write.checkUnchanged();
    if (!file.moveTo(write.target, false)) {
        // A sticky folder refuses the rename over another user's file with one of these.
        if (errno == EPERM || errno == EACCES || errno == EBUSY)
            return std::nullopt;
        throwWriteFailure(errno);
    }
    syncFolder(write.target);
    return write.stamp(file.fd());
}

FileStamp writeInPlace(const Write& write)
{
    const FileDescriptor file(
        ::open(write.target.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) {
        if (deniedOrBroken(errno))
            throw EInOutError(errno);
        throw EFCreateError(write.fileName);
    }
    struct stat st
    {
    };
    if (::fstat(file.get(), &st) != 0)
        throw EInOutError(errno);
    if (!S_ISREG(st.st_mode))
        throw EFCreateError(write.fileName);
    write.checkUnchanged();
    if (write.expected &&
        (st.st_dev != write.expected->device || st.st_ino != write.expected->inode))
        throw EFileChanged(write.fileName);

    const auto newSize = off_t(write.bytes.size());
    reserve(file.get(), st.st_size, newSize);
    if (!writeAll(file.get(), write.bytes, 0) ||
        (st.st_size > newSize && ::ftruncate(file.get(), newSize) != 0) || ::fsync(file.get()) != 0)
        throwWriteFailure(errno);
    return write.stamp(file.get());
}

} // namespace

bool fileExists(const QString& fileName)
{
    if (fileName.isEmpty())
        return false;
    const QFileInfo info(fileName);
    return info.exists() && !info.isDir();
}

LoadedFile readFile(const QString& fileName, qint64 maxSize)
{
    if (fileName.isEmpty())
        throw EFOpenError(fileName);
    const QByteArray name = QFile::encodeName(fileName);
    // Not blocking: a FIFO would wait for a writer before fstat could refuse it.
    const FileDescriptor file(
        ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) {
        if (deniedOrBroken(errno))
            throw EInOutError(errno);
        throw EFOpenError(fileName);
    }
    struct stat st
    {
    };
    if (::fstat(file.get(), &st) != 0)
        throw EInOutError(errno);
    if (!S_ISREG(st.st_mode))
        throw EFOpenError(fileName);
    if (maxSize >= 0 && st.st_size > maxSize)
        throw EReadError();

    LoadedFile loaded;
    try {
        loaded.bytes = QByteArray(qsizetype(st.st_size), Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
    qsizetype done = 0;
    while (done < loaded.bytes.size()) {
        const ssize_t count = ::read(file.get(), loaded.bytes.data() + done,
                                     size_t(std::min(loaded.bytes.size() - done, PieceBytes)));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            if (errno == EIO)
                throw EInOutError(errno);
            throw EReadError();
        }
        if (count == 0)
            break;
        done += count;
        stillWorking();
    }
    loaded.bytes.truncate(done);
    loaded.stamp = detail::stampFor(name, st, fileDigest(loaded.bytes));
    return loaded;
}

FileStamp writeFileSafely(const QString& fileName, QByteArrayView bytes,
                          const std::optional<FileStamp>& expected)
{
    if (fileName.isEmpty())
        throw EFCreateError(fileName);
    // Not every file system counts a reservation against the limit, and a write past it would
    // end the program by SIGXFSZ.
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        rlim_t(bytes.size()) > limit.rlim_cur)
        throw EWriteError();
    Write write{fileName, QFile::encodeName(fileName), {}, bytes, expected};
    write.target = write.name;
    if (!resolveLinks(write.target))
        throw EFCreateError(fileName);

    struct stat st
    {
    };
    if (::stat(write.target.constData(), &st) != 0) {
        // Only a name that means nothing yet is a new file; a folder on the way that may not be
        // searched, a loop of links or an I/O error say why nothing can be written.
        if (errno != ENOENT && errno != ENOTDIR) {
            if (deniedOrBroken(errno))
                throw EInOutError(errno);
            throw EFCreateError(fileName);
        }
        return writeNewFile(write);
    }
    // A file without any write bit counts as read-only even for root, who could write it anyway:
    // the user marked it so, and replacing it would ignore that.
    if (!S_ISREG(st.st_mode) || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        throw EFCreateError(fileName);
    if (::faccessat(AT_FDCWD, write.target.constData(), W_OK, AT_EACCESS) != 0) {
        if (deniedOrBroken(errno))
            throw EInOutError(errno);
        throw EFCreateError(fileName);
    }
    if (std::optional<FileStamp> stamp = replaceByRename(write, st))
        return *stamp;
    return writeInPlace(write);
}

} // namespace platform
