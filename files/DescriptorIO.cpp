#include "DescriptorIO.h"

#include "Exceptions.h"
#include "StillWorking.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform::detail {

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

} // namespace platform::detail
