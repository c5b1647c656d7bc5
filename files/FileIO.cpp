#include "FileIO.h"

#include "Exceptions.h"
#include "PathWalk.h"
#include "StillWorking.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <limits>
#include <memory>
#include <new>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// Reads and writes go in pieces of this size, so that a long one can show that it goes on.
constexpr qsizetype PieceBytes = qsizetype(8) << 20;

bool deniedOrBroken(int error)
{
    return error == EACCES || error == EPERM || error == EIO;
}

using detail::Descriptor;
using detail::Place;

// The errors a mounted folder gives when its server or device is gone, as opposed to a file that
// is not there or may not be touched.
bool unreachable(int error)
{
    switch (error) {
    case ENOTCONN:
    case ESTALE:
    case ETIMEDOUT:
    case ECONNRESET:
    case ECONNABORTED:
    case ECONNREFUSED:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ENODEV:
    case ENOLINK:
    case EREMOTEIO:
    case ENOMEDIUM:
        return true;
    default:
        return false;
    }
}

// A connection lost midway is named as such, with the file.
[[noreturn]] void throwWriteFailure(int error, const QString& fileName)
{
    if (error == 0 || error == ENOSPC || error == EFBIG || error == EDQUOT)
        throw EWriteError();
    if (unreachable(error))
        throw EFileUnreachable(fileName, error);
    throw EInOutError(error);
}

// Why a name could not be examined, where a missing file is not the reason: such a name is
// never taken for a free one.
[[noreturn]] void throwUnexamined(const QString& fileName, int error)
{
    if (error == EACCES || error == EPERM)
        throw EInOutError(error);
    throw EFileUnreachable(fileName, error);
}

// A new file beside the target that goes again unless it took the target's place.
class TemporaryFile
{
public:
    // valid() is false, with errno saying why, when the folder takes no new file.
    TemporaryFile(const Place& place, mode_t mode) : m_place(place)
    {
        static constexpr char Letters[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            QByteArray name = place.leaf + '.';
            for (int i = 0; i < 6; ++i)
                name += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
            m_fd = ::openat(place.folder.get(), name.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
            if (m_fd >= 0) {
                m_name = name;
                return;
            }
            if (errno != EEXIST)
                return;
        }
    }
    ~TemporaryFile()
    {
        const int error = errno;
        discard();
        errno = error;
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool valid() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    QString path() const { return QFile::decodeName(m_place.folderPath + '/' + m_name); }

    // Whether it is gone (or was never made).
    bool discard()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        if (m_name.isEmpty())
            return true;
        if (::unlinkat(m_place.folder.get(), m_name.constData(), 0) != 0 && errno != ENOENT)
            return false;
        m_name.clear();
        return true;
    }
    // It stays where it is, for the user.
    void keep() { m_name.clear(); }

    // Renames it over the target, or with noReplace only onto a free name (EEXIST otherwise).
    bool moveTo(bool noReplace)
    {
        const int folder = m_place.folder.get();
        const char* target = m_place.leaf.constData();
        bool moved = false;
        if (!noReplace) {
            moved = ::renameat(folder, m_name.constData(), folder, target) == 0;
        } else if (::renameat2(folder, m_name.constData(), folder, target, RENAME_NOREPLACE) == 0) {
            moved = true;
        } else if (errno == EINVAL || errno == ENOSYS) {
            // No such rename on this file system: a hard link also refuses a taken name.
            moved = ::linkat(folder, m_name.constData(), folder, target, 0) == 0;
            if (moved)
                ::unlinkat(folder, m_name.constData(), 0);
        }
        if (moved)
            m_name.clear();
        return moved;
    }

private:
    const Place& m_place;
    int m_fd = -1;
    QByteArray m_name;
};

// Runs a step of a write that has a temporary file: when it fails, the file goes, or the
// message names it where it cannot.
template <typename Step> auto cleaningUp(TemporaryFile& file, Step step)
{
    try {
        return step();
    } catch (Exception& failure) {
        if (!file.discard())
            failure.addNote(temporaryFileLeftNote(file.path()));
        throw;
    }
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

void syncFolder(const Place& place)
{
    const Descriptor folder(::openat(place.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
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
bool copyAttributes(int source, int fd)
{
    const auto wanted = attributeNames(
        queried([&](char* buffer, size_t size) { return ::flistxattr(source, buffer, size); }));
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
            return ::fgetxattr(source, name.constData(), buffer, size);
        });
        if (!value ||
            ::fsetxattr(fd, name.constData(), value->constData(), size_t(value->size()), 0) != 0)
            return false;
    }
    return true;
}

// Owner and group first (a change of owner clears set-id bits), the attributes, the mode last
// (it also sets an ACL's mask); then whether all of it took.
bool takeOver(int fd, int source, const struct stat& original)
{
    struct stat st{};
    if (::fstat(fd, &st) != 0)
        return false;
    if ((st.st_uid != original.st_uid || st.st_gid != original.st_gid) &&
        ::fchown(fd, original.st_uid, original.st_gid) != 0)
        return false;
    if (!copyAttributes(source, fd) || ::fchmod(fd, original.st_mode & 07777) != 0 ||
        ::fstat(fd, &st) != 0)
        return false;
    return st.st_uid == original.st_uid && st.st_gid == original.st_gid &&
           (st.st_mode & 07777) == (original.st_mode & 07777);
}

// Room for the new size before the first byte is overwritten, or an exception.
void reserve(int fd, off_t oldSize, off_t newSize, const QString& fileName)
{
    if (newSize == 0)
        return;
    int result;
    while ((result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, newSize)) != 0 && errno == EINTR) {
    }
    if (result == 0)
        return;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        throwWriteFailure(errno, fileName);
    if (newSize <= oldSize)
        return;
    static const char Zeros[65536] = {};
    for (off_t at = oldSize; at < newSize; at += sizeof Zeros) {
        const QByteArrayView piece(Zeros, qsizetype(std::min<off_t>(sizeof Zeros, newSize - at)));
        if (!writeAll(fd, piece, at)) {
            const int error = errno;
            if (::ftruncate(fd, oldSize) != 0)
                throwWriteFailure(errno == ENOSPC ? EIO : errno, fileName);
            throwWriteFailure(error, fileName);
        }
    }
}

// The process's file size limit, where it has one. Not every file system counts a reservation
// against it, and a write past it would end the program by SIGXFSZ.
std::optional<qint64> fileSizeLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return qint64(std::min<rlim_t>(limit.rlim_cur, rlim_t(std::numeric_limits<qint64>::max())));
    return std::nullopt;
}

// A source's bytes go to a new file in pieces of this size, a multiple of the digest's.
constexpr qsizetype StreamPieceBytes = qsizetype(4) << 20;

struct Write
{
    const QString& fileName;
    const Place& place;
    ByteSource& source;
    const std::optional<FileStamp>& expected;
    std::optional<qint64> limit;

    void checkUnchanged() const
    {
        if (expected && !detail::sameAt(place, *expected))
            throw EFileChanged(fileName);
    }

    // All the bytes in memory, for a write that needs their size first or writes them twice. A
    // source's bytes beyond the file size limit are refused here, before any is written.
    QByteArrayView bytes() const
    {
        if (const std::optional<QByteArrayView> whole = source.whole())
            return *whole;
        if (!taken) {
            QByteArray all;
            try {
                source.rewind();
                for (qsizetype count = StreamPieceBytes; count == StreamPieceBytes;) {
                    const qsizetype at = all.size();
                    all.resize(at + StreamPieceBytes);
                    count = source.read(all.data() + at, StreamPieceBytes);
                    all.truncate(at + count);
                    if (limit && all.size() > *limit)
                        throw EWriteError();
                }
            } catch (const std::bad_alloc&) {
                throw EOutOfMemory();
            }
            taken = std::move(all);
        }
        return *taken;
    }

    // Writes all the bytes from the start of the file: a source's in pieces as they are made,
    // where they are not in memory yet.
    bool writeTo(int fd) const
    {
        streamedDigest.reset();
        if (source.whole() || taken) {
            startDigest();
            return writeAll(fd, bytes(), 0);
        }
        // Two buffers: while one piece is written, the one before it is digested on a thread, in
        // order, and the next is read into its buffer once that is done.
        const detail::AlignedBuffer buffers[2] = {detail::alignedBuffer(size_t(StreamPieceBytes)),
                                                  detail::alignedBuffer(size_t(StreamPieceBytes))};
        if (!buffers[0] || !buffers[1])
            throw EOutOfMemory();
        source.rewind();
        PieceDigest digest;
        std::future<void> digesting;
        const auto digested = [&digesting] {
            if (digesting.valid())
                digesting.get();
        };
        for (off_t at = 0, piece = 0;; ++piece) {
            char* const into = buffers[piece % 2].get();
            qsizetype count = 0;
            try {
                count = source.read(into, StreamPieceBytes);
            } catch (const std::bad_alloc&) {
                throw EOutOfMemory();
            }
            if (limit && at + count > *limit) {
                errno = EFBIG;
                return false;
            }
            const QByteArrayView made(into, count);
            if (!writeAll(fd, made, at))
                return false;
            digested();
            try {
                digesting = std::async(std::launch::async, [&digest, made] { digest.add(made); });
            } catch (const std::system_error&) {
                digest.add(made);
            }
            at += count;
            if (count < StreamPieceBytes)
                break;
        }
        digested();
        streamedDigest = digest.result();
        return true;
    }

    // A large file's digest is made on a thread, where one can be had, while the bytes are
    // written and the sync waits for the disk: the digest of a large file takes about as long as
    // its write.
    void startDigest() const
    {
        if (digest.valid() || streamedDigest || bytes().size() < PieceBytes)
            return;
        try {
            digest = std::async(std::launch::async, [view = bytes()] { return fileDigest(view); });
        } catch (const std::system_error&) {
        }
    }
    bool sync(int fd) const
    {
        startDigest();
        return ::fsync(fd) == 0;
    }
    FileStamp stamp(int fd) const
    {
        struct stat st{};
        if (::fstat(fd, &st) != 0)
            throw EInOutError(errno);
        if (streamedDigest)
            return detail::stampFor(place, st, *streamedDigest);
        return detail::stampFor(place, st, digest.valid() ? digest.get() : fileDigest(bytes()));
    }
    [[noreturn]] void refuse(int error) const
    {
        if (deniedOrBroken(error))
            throw EInOutError(error);
        if (unreachable(error))
            throw EFileUnreachable(fileName, error);
        throw EFCreateError(fileName);
    }

    mutable std::optional<QByteArray> taken = {};
    mutable std::optional<QByteArray> streamedDigest = {};
    mutable std::future<QByteArray> digest = {};
};

FileStamp writeNewFile(const Write& write)
{
    TemporaryFile file(write.place, 0666);
    if (!file.valid()) {
        if (errno == EIO || unreachable(errno))
            write.refuse(errno);
        throw EFCreateError(write.fileName);
    }
    cleaningUp(file, [&] {
        if (!write.writeTo(file.fd()) || !write.sync(file.fd()))
            throwWriteFailure(errno, write.fileName);
        write.checkUnchanged();
        if (!file.moveTo(write.expected.has_value())) {
            if (errno == EEXIST)
                throw EFileChanged(write.fileName);
            write.refuse(errno);
        }
    });
    syncFolder(write.place);
    return write.stamp(file.fd());
}

// Nothing where a rename would not keep the file as it was: the caller writes in place then.
std::optional<FileStamp> replaceByRename(const Write& write, int original, const struct stat& st)
{
    // Another name would keep the old bytes; a file we do not own would become ours. Where the
    // file system may hide attributes and links, nothing tells what a rename would drop. Whose
    // file it may become is the writing process's question, not that of the user it writes for:
    // only the process's rights can give the owner back.
    const uid_t me = ::geteuid();
    if (write.place.remote || st.st_nlink > 1 || (me != 0 && st.st_uid != me))
        return std::nullopt;
    TemporaryFile file(write.place, 0600);
    if (!file.valid() || !takeOver(file.fd(), original, st))
        return std::nullopt;
    // The old file's cached pages are freed now, as a truncation would, rather than at the last
    // close after the rename: the new bytes then go into pages just freed, not fresh ones, and
    // the cache never holds both copies. Its bytes on disk stay as they are.
    ::posix_fadvise(original, 0, 0, POSIX_FADV_DONTNEED);
    const bool moved = cleaningUp(file, [&] {
        if (!write.writeTo(file.fd()) || !write.sync(file.fd()))
            throwWriteFailure(errno, write.fileName);
        write.checkUnchanged();
        if (file.moveTo(false))
            return true;
        // A sticky folder refuses the rename over another user's file with one of these.
        if (errno == EPERM || errno == EACCES || errno == EBUSY)
            return false;
        throwWriteFailure(errno, write.fileName);
    });
    if (!moved)
        return std::nullopt;
    syncFolder(write.place);
    return write.stamp(file.fd());
}

void checkInPlace(const Write& write, const struct stat& st)
{
    write.checkUnchanged();
    if (write.expected &&
        (st.st_dev != write.expected->device || st.st_ino != write.expected->inode))
        throw EFileChanged(write.fileName);
}

// Reserves room first: a full disk found there has changed nothing.
FileStamp overwrite(const Write& write, int fd, const struct stat& st)
{
    const QByteArrayView bytes = write.bytes();
    const auto newSize = off_t(bytes.size());
    reserve(fd, st.st_size, newSize, write.fileName);
    // A remote file system's size may be stale: cut whatever it says.
    const bool cut = st.st_size > newSize || write.place.remote;
    if (!writeAll(fd, bytes, 0) || (cut && ::ftruncate(fd, newSize) != 0) || !write.sync(fd))
        throwWriteFailure(errno, write.fileName);
    return write.stamp(fd);
}

FileStamp writeInPlace(const Write& write, int fd, const struct stat& st)
{
    checkInPlace(write, st);
    return overwrite(write, fd, st);
}

// The program's user's home: under sudo HOME may still be the invoking user's.
QByteArray ownHome()
{
    QByteArray home = qgetenv("HOME");
    struct stat st{};
    if (home.startsWith('/') && ::stat(home.constData(), &st) == 0 && st.st_uid == ::geteuid())
        return home;
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    return {};
}

// The base folder a variable names where it is the user's own, else the default below the home.
QByteArray baseFolder(const char* variable, const char* belowHome, const QByteArray& home)
{
    QByteArray set = qgetenv(variable);
    struct stat st{};
    if (set.startsWith('/') && ::stat(set.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
        st.st_uid == ::geteuid())
        return set;
    return home.isEmpty() ? QByteArray() : home + belowHome;
}

// A folder of the program's in the user's state folder, or else cache folder, for a copy that
// cannot go beside its file: made 0700 where it is missing, taken only where it is the user's
// alone.
std::optional<Place> privateFolder(const QByteArray& leaf)
{
    const QByteArray home = ownHome();
    for (const QByteArray& base : {baseFolder("XDG_STATE_HOME", "/.local/state", home),
                                   baseFolder("XDG_CACHE_HOME", "/.cache", home)}) {
        if (base.isEmpty() || !QDir().mkpath(QFile::decodeName(base)))
            continue;
        const QByteArray folder = base + "/pfortwerk";
        if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
            continue;
        Place place;
        place.folder =
            Descriptor(::open(folder.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!place.folder.valid() || ::fstat(place.folder.get(), &place.folderStat) != 0 ||
            place.folderStat.st_uid != ::geteuid() || (place.folderStat.st_mode & 077) != 0)
            continue;
        place.folderPath = folder;
        place.leaf = leaf;
        return place;
    }
    return std::nullopt;
}

// A write in place that a dropped connection cannot leave half done without a whole copy of the
// new content: beside the file, or where the folder takes no new file, in a private folder of the
// user's. Where neither can be made, nothing is written.
FileStamp writeWithCopy(const Write& write, int fd, const struct stat& st)
{
    std::optional<Place> elsewhere;
    std::optional<TemporaryFile> beside(std::in_place, write.place, 0600);
    if (!beside->valid()) {
        const int besideError = errno;
        beside.reset();
        if (unreachable(besideError))
            write.refuse(besideError);
        elsewhere = privateFolder(write.place.leaf);
        if (!elsewhere)
            throw ENoCopyPossible(write.fileName);
    }
    std::optional<TemporaryFile> privateCopy;
    if (elsewhere) {
        privateCopy.emplace(*elsewhere, 0600);
        if (!privateCopy->valid())
            throw ENoCopyPossible(write.fileName);
    }
    TemporaryFile& copy = beside ? *beside : *privateCopy;
    cleaningUp(copy, [&] {
        if (!writeAll(copy.fd(), write.bytes(), 0) || ::fsync(copy.fd()) != 0)
            throwWriteFailure(errno, write.fileName);
        checkInPlace(write, st);
    });
    FileStamp written;
    try {
        written = overwrite(write, fd, st);
    } catch (Exception& failure) {
        failure.addNote(completeCopyNote(copy.path()));
        copy.keep();
        throw;
    }
    copy.discard();
    return written;
}

} // namespace

namespace {

QString& chosenFolder()
{
    static QString folder;
    return folder;
}

Place placeOf(const QString& fileName, const FileUser& user)
{
    return detail::walk(QFile::encodeName(absoluteName(fileName)), user.uid);
}

} // namespace

QString workingFolder()
{
    return chosenFolder().isEmpty() ? QDir::currentPath() : chosenFolder();
}

void setWorkingFolder(const QString& folder)
{
    chosenFolder() = folder.isEmpty() ? QString() : QDir(folder).absolutePath();
}

QString absoluteName(const QString& fileName)
{
    if (fileName.isEmpty())
        return {};
    if (QDir::isAbsolutePath(fileName))
        return QFileInfo(fileName).absoluteFilePath();
    const QString folder = workingFolder();
    // Qt resolves against "/" where the current directory has no name.
    if (folder.isEmpty())
        throw EFileUnreachable::startFolderGone(fileName);
    return QFileInfo(QDir(folder), fileName).absoluteFilePath();
}

std::optional<ELinkedFileRefused> linkedFileRefusal(const QString& fileName)
{
    if (fileName.isEmpty())
        return std::nullopt;
    try {
        placeOf(fileName, FileUser::ofProcess());
    } catch (const ELinkedFileRefused& refusal) {
        return refusal;
        // NOLINTNEXTLINE(bugprone-empty-catch): the command itself meets and reports any other.
    } catch (const Exception&) {
    }
    return std::nullopt;
}

void agreeToLinkedFile(const ELinkedFileRefused& refusal)
{
    const ELinkedFileRefused::Identity& file = refusal.identity();
    detail::agreeToLinkedFile(dev_t(file.device), ino_t(file.inode), file.born, uid_t(file.owner),
                              uid_t(file.user));
}

bool fileExists(const QString& fileName, const FileUser& user)
{
    if (fileName.isEmpty())
        return false;
    try {
        const Place place = placeOf(fileName, user);
        return place.error == 0 && place.exists && !S_ISDIR(place.st.st_mode);
    } catch (const ELinkRefused&) {
        return false;
    }
}

namespace {

// Up to size bytes, 0 at the end of the file. An I/O error is the medium's; any other failure
// means the file could not be read.
qsizetype readSome(int fd, char* into, size_t size)
{
    for (;;) {
        const ssize_t count = ::read(fd, into, size);
        if (count >= 0)
            return qsizetype(count);
        if (errno == EINTR)
            continue;
        if (errno == EIO)
            throw EInOutError(errno);
        throw EReadError();
    }
}

// The whole file from a remote file system, whatever size its cached attributes give; room for
// the size they give is made at once, as a hint. Read in large pieces, as the digest's check reads.
QByteArray readToEnd(int fd, qint64 maxSize, qint64 sizeHint)
{
    constexpr size_t Piece = size_t(8) << 20;
    const detail::AlignedBuffer piece = detail::alignedBuffer(Piece);
    if (!piece)
        throw EOutOfMemory();
    QByteArray bytes;
    try {
        if (sizeHint > 0 && (maxSize < 0 || sizeHint <= maxSize))
            bytes.reserve(qsizetype(sizeHint));
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
    for (;;) {
        const qsizetype count = readSome(fd, piece.get(), Piece);
        if (count == 0)
            return bytes;
        if (maxSize >= 0 && bytes.size() + count > maxSize)
            throw EReadError();
        try {
            bytes.append(piece.get(), count);
        } catch (const std::bad_alloc&) {
            throw EOutOfMemory();
        }
        stillWorking();
    }
}

} // namespace

namespace {

struct OpenedForReading
{
    Place place;
    Descriptor file;
    struct stat st = {};
    bool stale = false;
};

// The regular file of that name, opened for reading, with its fstat.
OpenedForReading openForReading(const QString& fileName, qint64 maxSize, const FileUser& user)
{
    if (fileName.isEmpty())
        throw EFOpenError(fileName);
    OpenedForReading opened{placeOf(fileName, user), {}};
    const Place& place = opened.place;
    if (place.error != 0 && !detail::missing(place.error))
        throwUnexamined(fileName, place.error);
    if (place.error != 0 || !place.exists)
        throw EFOpenError(fileName);
    // Not blocking: a FIFO would wait for a writer before fstat could refuse it.
    opened.file = Descriptor(detail::openEntry(place, O_RDONLY | O_NONBLOCK, &opened.stale));
    if (!opened.file.valid()) {
        if (deniedOrBroken(errno))
            throw EInOutError(errno);
        if (unreachable(errno))
            throw EFileUnreachable(fileName, errno);
        throw EFOpenError(fileName);
    }
    if (::fstat(opened.file.get(), &opened.st) != 0)
        throw EInOutError(errno);
    if (!S_ISREG(opened.st.st_mode))
        throw EFOpenError(fileName);
    if (maxSize >= 0 && opened.st.st_size > maxSize)
        throw EReadError();
    return opened;
}

} // namespace

LoadedFile readFile(const QString& fileName, qint64 maxSize, const FileUser& user)
{
    const OpenedForReading opened = openForReading(fileName, maxSize, user);
    const int fd = opened.file.get();
    LoadedFile loaded;
    if (opened.place.remote) {
        loaded.bytes = readToEnd(fd, maxSize, opened.st.st_size);
    } else {
        try {
            loaded.bytes = QByteArray(qsizetype(opened.st.st_size), Qt::Uninitialized);
        } catch (const std::bad_alloc&) {
            throw EOutOfMemory();
        }
        qsizetype done = 0;
        while (done < loaded.bytes.size()) {
            const qsizetype count =
                readSome(fd, loaded.bytes.data() + done,
                         size_t(std::min(loaded.bytes.size() - done, PieceBytes)));
            if (count == 0)
                break;
            done += count;
            stillWorking();
        }
        loaded.bytes.truncate(done);
    }
    loaded.stamp = detail::stampFor(opened.place, opened.st, fileDigest(loaded.bytes));
    loaded.stamp.mayBeStale = opened.stale;
    return loaded;
}

FileStamp readFile(const QString& fileName, qint64 maxSize, const ReadPieceTaker& take,
                   const FileUser& user)
{
    const OpenedForReading opened = openForReading(fileName, maxSize, user);
    const int fd = opened.file.get();
    const bool toEnd = opened.place.remote;
    const qint64 size = opened.st.st_size;
    const detail::AlignedBuffer buffer = detail::alignedBuffer(size_t(ReadPieceBytes));
    if (!buffer)
        throw EOutOfMemory();
    PieceDigest digest;
    qint64 done = 0;
    for (bool atEnd = false; !atEnd;) {
        // Pieces are filled whole, so that a taker sees few and even ones.
        qsizetype filled = 0;
        while (filled < ReadPieceBytes && (toEnd || done + filled < size)) {
            const qint64 room =
                toEnd ? ReadPieceBytes - filled
                      : std::min<qint64>(ReadPieceBytes - filled, size - done - filled);
            const qsizetype count = readSome(fd, buffer.get() + filled, size_t(room));
            if (count == 0) {
                atEnd = true;
                break;
            }
            filled += count;
        }
        if (!toEnd && done + filled >= size)
            atEnd = true;
        if (toEnd && maxSize >= 0 && done + filled > maxSize)
            throw EReadError();
        if (filled == 0)
            break;
        const QByteArrayView piece(buffer.get(), filled);
        digest.add(piece);
        done += filled;
        take(piece, done, size);
        stillWorking();
    }
    FileStamp stamp = detail::stampFor(opened.place, opened.st, digest.result());
    stamp.mayBeStale = opened.stale;
    return stamp;
}

qsizetype ByteViewSource::read(char* into, qsizetype room)
{
    const qsizetype count = std::min(room, m_bytes.size() - m_at);
    std::memcpy(into, m_bytes.data() + m_at, size_t(count));
    m_at += count;
    return count;
}

std::unique_ptr<ByteSource> ownedBytes(QByteArray bytes)
{
    class Owned final : public ByteSource
    {
    public:
        explicit Owned(QByteArray bytes) : m_bytes(std::move(bytes)), m_view(m_bytes) {}
        qsizetype read(char* into, qsizetype room) override { return m_view.read(into, room); }
        void rewind() override { m_view.rewind(); }
        std::optional<QByteArrayView> whole() const override { return m_bytes; }

    private:
        QByteArray m_bytes;
        ByteViewSource m_view;
    };
    return std::make_unique<Owned>(std::move(bytes));
}

FileStamp writeFileSafely(const QString& fileName, QByteArrayView bytes,
                          const std::optional<FileStamp>& expected, const FileUser& user)
{
    ByteViewSource source(bytes);
    return writeFileSafely(fileName, source, expected, user);
}

FileStamp writeFileSafely(const QString& fileName, ByteSource& source,
                          const std::optional<FileStamp>& expected, const FileUser& user)
{
    if (fileName.isEmpty())
        throw EFCreateError(fileName);
    const std::optional<qint64> limit = fileSizeLimit();
    if (const std::optional<QByteArrayView> whole = source.whole();
        whole && limit && whole->size() > *limit)
        throw EWriteError();
    const Place place = placeOf(fileName, user);
    const Write write{fileName, place, source, expected, limit};
    if (place.error != 0) {
        // Only a name that means nothing yet is a new file; a folder on the way that may not be
        // searched, a loop of links, a lost connection or an I/O error say why nothing can be
        // written, and a missing folder takes no file.
        if (detail::missing(place.error))
            throw EFCreateError(fileName);
        throwUnexamined(fileName, place.error);
    }
    // A mount gone leaves its empty mount point: a file made there would vanish under the next
    // mount.
    if (expected && expected->folderDevice != 0 &&
        place.folderStat.st_dev != expected->folderDevice)
        throw EFileUnreachable::movedFolder(fileName);
    if (!place.exists)
        return writeNewFile(write);

    // A file without any write bit counts as read-only even for root, who could write it anyway:
    // the user marked it so, and replacing it would ignore that.
    if (!S_ISREG(place.st.st_mode) || (place.st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        throw EFCreateError(fileName);
    // Opened once: what is checked, kept and overwritten below is this file, whatever the name
    // means meanwhile.
    const Descriptor file(detail::openEntry(place, O_WRONLY | O_NONBLOCK));
    if (!file.valid()) {
        if (errno == ELOOP && expected)
            throw EFileChanged(fileName);
        write.refuse(errno);
    }
    struct stat st{};
    if (::fstat(file.get(), &st) != 0)
        write.refuse(errno);
    if (!S_ISREG(st.st_mode) || st.st_dev != place.st.st_dev || st.st_ino != place.st.st_ino) {
        if (expected)
            throw EFileChanged(fileName);
        throw EFCreateError(fileName);
    }
    if (place.remote)
        return writeWithCopy(write, file.get(), st);
    if (std::optional<FileStamp> stamp = replaceByRename(write, file.get(), st))
        return *stamp;
    return writeInPlace(write, file.get(), st);
}

} // namespace platform
