// The read paths: the whole file at once, or handed over whole while its digest is made, and in
// pieces as they are read.
#include "DescriptorIO.h"
#include "Exceptions.h"
#include "FileErrors.h"
#include "FileIO.h"
#include "FileNames.h"
#include "StillWorking.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <future>
#include <new>
#include <sys/stat.h>
#include <system_error>
#include <utility>

namespace platform {

namespace {

using detail::Descriptor;
using detail::PieceBytes;
using detail::Place;
using detail::placeOf;
using detail::readSome;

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
        detail::throwUnexamined(fileName, place.error);
    if (place.error != 0 || !place.exists)
        throw EFOpenError(fileName);
    // Not blocking: a FIFO would wait for a writer before fstat could refuse it.
    opened.file = Descriptor(detail::openEntry(place, O_RDONLY | O_NONBLOCK, &opened.stale));
    if (!opened.file.valid()) {
        if (detail::deniedOrBroken(errno))
            throw EInOutError(errno);
        if (detail::unreachable(errno))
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

// The bytes of the opened file: on a remote file system to its end, elsewhere to the size it had
// when it was opened.
QByteArray readOpened(const OpenedForReading& opened, qint64 maxSize)
{
    const int fd = opened.file.get();
    if (opened.place.remote)
        return readToEnd(fd, maxSize, opened.st.st_size);
    QByteArray bytes;
    try {
        bytes = QByteArray(qsizetype(opened.st.st_size), Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qsizetype count =
            readSome(fd, bytes.data() + done, size_t(std::min(bytes.size() - done, PieceBytes)));
        if (count == 0)
            break;
        done += count;
        stillWorking();
    }
    bytes.truncate(done);
    return bytes;
}

FileStamp stampOfRead(const OpenedForReading& opened, QByteArray digest)
{
    FileStamp stamp = detail::stampFor(opened.place, opened.st, std::move(digest));
    stamp.mayBeStale = opened.stale;
    return stamp;
}

FileStamp readInPieces(const QString& fileName, qint64 maxSize, const ReadPieceTaker& take,
                       const KnownBytes* known, const FileUser& user)
{
    const OpenedForReading opened = openForReading(fileName, maxSize, user);
    const int fd = opened.file.get();
    const bool toEnd = opened.place.remote;
    const qint64 size = opened.st.st_size;
    const detail::AlignedBuffer buffer = detail::alignedBuffer(size_t(ReadPieceBytes));
    if (!buffer)
        throw EOutOfMemory();
    // While the file may still turn out to be the known bytes, nothing is digested; from the
    // first piece that differs on, the part that matched goes in first.
    bool asKnown = known && !known->stamp.digest.isEmpty() && known->bytes.size() == size &&
                   detail::unchangedAt(opened.place, opened.st, known->stamp);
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
        if (asKnown && !known->bytes.sliced(qsizetype(done)).startsWith(piece)) {
            digest.add(known->bytes.first(qsizetype(done)));
            asKnown = false;
        }
        if (!asKnown)
            digest.add(piece);
        done += filled;
        take(piece, done, size);
        stillWorking();
    }
    if (asKnown && done == known->bytes.size())
        return stampOfRead(opened, known->stamp.digest);
    // Cut short: the file ended before its size.
    if (asKnown)
        digest.add(known->bytes.first(qsizetype(done)));
    return stampOfRead(opened, digest.result());
}

} // namespace

LoadedFile readFile(const QString& fileName, qint64 maxSize, const FileUser& user)
{
    const OpenedForReading opened = openForReading(fileName, maxSize, user);
    LoadedFile loaded;
    loaded.bytes = readOpened(opened, maxSize);
    loaded.stamp = stampOfRead(opened, fileDigest(loaded.bytes));
    return loaded;
}

FileStamp readFile(const QString& fileName, qint64 maxSize, const ReadWholeTaker& take,
                   const FileUser& user)
{
    const OpenedForReading opened = openForReading(fileName, maxSize, user);
    QByteArray bytes = readOpened(opened, maxSize);
    std::future<QByteArray> digesting;
    try {
        // A reference of the thread's own, dropped as soon as the digest is made: whatever the
        // taker does with its bytes, they stay until then, and no longer.
        digesting = std::async(std::launch::async, [held = bytes]() mutable {
            QByteArray digest = fileDigest(held);
            held = QByteArray();
            return digest;
        });
    } catch (const std::system_error&) {
    }
    QByteArray digest = digesting.valid() ? QByteArray() : fileDigest(bytes);
    // Should the taker throw, the future's destructor waits for the thread.
    take(std::move(bytes));
    if (digesting.valid())
        digest = digesting.get();
    return stampOfRead(opened, std::move(digest));
}

FileStamp readFile(const QString& fileName, qint64 maxSize, const ReadPieceTaker& take,
                   const FileUser& user)
{
    return readInPieces(fileName, maxSize, take, nullptr, user);
}

FileStamp readFile(const QString& fileName, qint64 maxSize, const ReadPieceTaker& take,
                   const KnownBytes& known, const FileUser& user)
{
    return readInPieces(fileName, maxSize, take, &known, user);
}

} // namespace platform
