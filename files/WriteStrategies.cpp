#include "WriteStrategies.h"

#include "DescriptorIO.h"
#include "Exceptions.h"
#include "FileErrors.h"
#include "FileMetadata.h"
#include "PrivateFolder.h"
#include "SpaceReservation.h"
#include "TemporaryFile.h"

#include <cerrno>
#include <fcntl.h>
#include <future>
#include <new>
#include <optional>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace platform::detail {

namespace {

// A source's bytes go to a new file in pieces of this size, a multiple of the digest's.
constexpr qsizetype StreamPieceBytes = qsizetype(4) << 20;

} // namespace

Write::Write(const QString& fileName, const Place& place, ByteSource& source,
             const std::optional<FileStamp>& expected, std::optional<qint64> limit)
    : m_fileName(fileName), m_place(place), m_source(source), m_expected(expected), m_limit(limit)
{}

void Write::checkUnchanged() const
{
    if (!m_expected)
        return;
    // On a remote file system this check reads the whole file, and may be the command's only
    // look at its bytes: what it finds is kept for the question and the merge.
    std::optional<Seen> seen;
    if (sameAt(m_place, *m_expected, m_place.remote ? &seen : nullptr))
        return;
    if (seen)
        throw EChangedAtWrite(m_fileName, {std::move(seen->bytes), std::move(seen->stamp)});
    throw EFileChanged(m_fileName);
}

QByteArrayView Write::bytes()
{
    if (const std::optional<QByteArrayView> whole = m_source.whole())
        return *whole;
    if (!m_taken) {
        QByteArray all;
        try {
            m_source.rewind();
            for (qsizetype count = StreamPieceBytes; count == StreamPieceBytes;) {
                const qsizetype at = all.size();
                all.resize(at + StreamPieceBytes);
                count = m_source.read(all.data() + at, StreamPieceBytes);
                all.truncate(at + count);
                if (m_limit && all.size() > *m_limit)
                    throw EWriteError();
            }
        } catch (const std::bad_alloc&) {
            throw EOutOfMemory();
        }
        m_taken = std::move(all);
    }
    return *m_taken;
}

bool Write::writeTo(int fd)
{
    m_streamedDigest.reset();
    if (m_source.whole() || m_taken) {
        startDigest();
        return writeToSync(fd, bytes(), 0);
    }
    // Two buffers: while one piece is written, the one before it is digested on a thread, in
    // order, and the next is read into its buffer once that is done.
    const AlignedBuffer buffers[2] = {alignedBuffer(size_t(StreamPieceBytes)),
                                      alignedBuffer(size_t(StreamPieceBytes))};
    if (!buffers[0] || !buffers[1])
        throw EOutOfMemory();
    m_source.rewind();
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
            count = m_source.read(into, StreamPieceBytes);
        } catch (const std::bad_alloc&) {
            throw EOutOfMemory();
        }
        if (m_limit && at + count > *m_limit) {
            errno = EFBIG;
            return false;
        }
        const QByteArrayView made(into, count);
        if (!writeToSync(fd, made, at))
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
    m_streamedDigest = digest.result();
    return true;
}

void Write::startDigest()
{
    if (m_digest.valid() || m_streamedDigest || bytes().size() < PieceBytes)
        return;
    try {
        m_digest = std::async(std::launch::async, [view = bytes()] { return fileDigest(view); });
    } catch (const std::system_error&) {
    }
}

bool Write::sync(int fd)
{
    startDigest();
    return ::fsync(fd) == 0;
}

FileStamp Write::stamp(int fd)
{
    struct stat st{};
    if (::fstat(fd, &st) != 0)
        throw EInOutError(errno);
    if (m_streamedDigest)
        return stampFor(m_place, st, *m_streamedDigest);
    return stampFor(m_place, st, m_digest.valid() ? m_digest.get() : fileDigest(bytes()));
}

void Write::refuse(int error) const
{
    if (deniedOrBroken(error))
        throw EInOutError(error);
    if (unreachable(error))
        throw EFileUnreachable(m_fileName, error);
    throw EFCreateError(m_fileName);
}

FileStamp writeNewFile(Write& write)
{
    TemporaryFile file(write.place(), 0666);
    if (!file.valid()) {
        if (errno == EIO || unreachable(errno))
            write.refuse(errno);
        throw EFCreateError(write.fileName());
    }
    cleaningUp(file, [&] {
        if (!write.writeTo(file.fd()) || !write.sync(file.fd()))
            throwWriteFailure(errno, write.fileName());
        write.checkUnchanged();
        if (!file.moveTo(write.expected().has_value())) {
            if (errno == EEXIST)
                throw EFileChanged(write.fileName());
            write.refuse(errno);
        }
    });
    syncFolder(write.place());
    return write.stamp(file.fd());
}

// Nothing where a rename would not keep the file as it was: the caller writes in place then.
std::optional<FileStamp> replaceByRename(Write& write, Descriptor& original, const struct stat& st)
{
    // Another name would keep the old bytes; a file we do not own would become ours. Where the
    // file system may hide attributes and links, nothing tells what a rename would drop. Whose
    // file it may become is the writing process's question, not that of the user it writes for:
    // only the process's rights can give the owner back.
    const uid_t me = ::geteuid();
    if (write.place().remote || st.st_nlink > 1 || (me != 0 && st.st_uid != me))
        return std::nullopt;
    TemporaryFile file(write.place(), 0600);
    if (!file.valid() || !takeOver(file.fd(), original.get(), st))
        return std::nullopt;
    // The old file's cached pages are freed now, as a truncation would, rather than at the last
    // close after the rename, so that the cache never holds both copies; its bytes on disk stay
    // as they are. A large file's take a few milliseconds to free: a thread does it while the
    // new bytes are written.
    const auto drop = [fd = original.get()] { ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED); };
    std::future<void> dropping;
    if (st.st_size >= PieceBytes) {
        try {
            dropping = std::async(std::launch::async, drop);
        } catch (const std::system_error&) {
        }
    }
    if (!dropping.valid())
        drop();
    const bool moved = cleaningUp(file, [&] {
        if (!write.writeTo(file.fd()) || !write.sync(file.fd()))
            throwWriteFailure(errno, write.fileName());
        write.checkUnchanged();
        if (file.moveTo(false))
            return true;
        // A sticky folder refuses the rename over another user's file with one of these.
        if (errno == EPERM || errno == EACCES || errno == EBUSY)
            return false;
        throwWriteFailure(errno, write.fileName());
    });
    if (dropping.valid())
        dropping.get();
    if (!moved)
        return std::nullopt;
    syncFolder(write.place());
    // The old file's last name is gone: closing it releases its blocks, some milliseconds for a
    // large file, while the new bytes' digest may not be done yet.
    original.reset();
    return write.stamp(file.fd());
}

namespace {

void checkInPlace(const Write& write, const struct stat& st)
{
    write.checkUnchanged();
    const std::optional<FileStamp>& expected = write.expected();
    if (expected && (st.st_dev != expected->device || st.st_ino != expected->inode))
        throw EFileChanged(write.fileName());
}

FileStamp overwrite(Write& write, int fd, const struct stat& st)
{
    const QByteArrayView bytes = write.bytes();
    const auto newSize = off_t(bytes.size());
    reserve(fd, st.st_size, newSize, write.fileName());
    // A remote file system's size may be stale: cut whatever it says.
    const bool cut = st.st_size > newSize || write.place().remote;
    if (!writeToSync(fd, bytes, 0) || (cut && ::ftruncate(fd, newSize) != 0) || !write.sync(fd))
        throwWriteFailure(errno, write.fileName());
    return write.stamp(fd);
}

} // namespace

FileStamp writeInPlace(Write& write, int fd, const struct stat& st)
{
    checkInPlace(write, st);
    return overwrite(write, fd, st);
}

// A write in place that a dropped connection cannot leave half done without a whole copy of the
// new content: beside the file, or where the folder takes no new file, in a private folder of the
// user's. Where neither can be made, nothing is written.
FileStamp writeWithCopy(Write& write, int fd, const struct stat& st)
{
    std::optional<Place> elsewhere;
    std::optional<TemporaryFile> beside(std::in_place, write.place(), 0600);
    if (!beside->valid()) {
        const int besideError = errno;
        beside.reset();
        if (unreachable(besideError))
            write.refuse(besideError);
        elsewhere = privateFolder(write.place().leaf);
        if (!elsewhere)
            throw ENoCopyPossible(write.fileName());
    }
    std::optional<TemporaryFile> privateCopy;
    if (elsewhere) {
        privateCopy.emplace(*elsewhere, 0600);
        if (!privateCopy->valid())
            throw ENoCopyPossible(write.fileName());
    }
    TemporaryFile& copy = beside ? *beside : *privateCopy;
    cleaningUp(copy, [&] {
        if (!writeToSync(copy.fd(), write.bytes(), 0) || ::fsync(copy.fd()) != 0)
            throwWriteFailure(errno, write.fileName());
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

} // namespace platform::detail
