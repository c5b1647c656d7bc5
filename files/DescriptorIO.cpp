/*
 * Moves bytes between memory and a descriptor, retrying interrupted calls. Both writers share one
 * loop and differ only in starting write-back early; the reader returns after one successful read
 * and throws where the writers return false.
 */
#include "DescriptorIO.h"

#include "Exceptions.h"
#include "StillWorking.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform::detail {

namespace {

bool writePieces(int fd, QByteArrayView bytes, off_t offset, bool startWriteBack)
{
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t count = ::pwrite(fd, data, size_t(std::min(left, WritePieceBytes)), offset);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            // A write of nothing sets no errno, and a stale one would name the wrong failure.
            if (count == 0)
                errno = ENOSPC;
            return false;
        }
        data += count;
        left -= count;
        // A write from 7 to 8 MiB goes from piece 0 to piece 1 and starts write-back of bytes 0 to
        // 8 MiB; at 1 MiB a write, no step can pass two boundaries.
        const off_t end = offset + count;
        // Only started: whatever goes wrong on the way to the disk is the sync's to report.
        if (startWriteBack && end / PieceBytes != offset / PieceBytes)
            ::sync_file_range(fd, end / PieceBytes * PieceBytes - PieceBytes, PieceBytes,
                              SYNC_FILE_RANGE_WRITE);
        offset = end;
        stillWorking();
    }
    return true;
}

} // namespace

bool writeAll(int fd, QByteArrayView bytes, off_t offset)
{
    return writePieces(fd, bytes, offset, false);
}

bool writeToSync(int fd, QByteArrayView bytes, off_t offset)
{
    return writePieces(fd, bytes, offset, true);
}

void syncFolder(const Place& place)
{
    const Descriptor folder(::openat(place.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid())
        ::fsync(folder.get());
}

qsizetype readSome(int fd, char* into, size_t size)
{
    for (;;) {
        // Reads from the descriptor's own position, which moves on; pwrite in the writers leaves
        // it alone.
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

} // namespace platform::detail
