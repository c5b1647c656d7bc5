/*
 * Claims disk space before a write in place, so that a full disk shows while the old bytes are
 * still whole, and reads the process's file size limit.
 */
#include "SpaceReservation.h"

#include "DescriptorIO.h"
#include "FileErrors.h"

#include <QByteArrayView>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/resource.h>
#include <unistd.h>

namespace platform::detail {

void reserve(int fd, off_t oldSize, off_t newSize, const QString& fileName)
{
    if (newSize == 0)
        return;
    int result;
    // KEEP_SIZE leaves the file's length as it was, so nothing has to be cut back after this call.
    while ((result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, newSize)) != 0 && errno == EINTR) {
    }
    if (result == 0)
        return;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        throwWriteFailure(errno, fileName);
    if (newSize <= oldSize)
        return;
    static const char Zeros[65536] = {};
    // Without fallocate, zeros go after the old end only: from 100000 to 200000 bytes, 65536 are
    // written at 100000 and 34464 at 165536.
    for (off_t at = oldSize; at < newSize; at += sizeof Zeros) {
        const QByteArrayView piece(Zeros, qsizetype(std::min<off_t>(sizeof Zeros, newSize - at)));
        if (!writeAll(fd, piece, at)) {
            // Saved first, since ftruncate may change errno.
            const int error = errno;
            if (::ftruncate(fd, oldSize) != 0)
                throwWriteFailure(errno == ENOSPC ? EIO : errno, fileName);
            throwWriteFailure(error, fileName);
        }
    }
}

std::optional<qint64> fileSizeLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return qint64(std::min<rlim_t>(limit.rlim_cur, rlim_t(std::numeric_limits<qint64>::max())));
    return std::nullopt;
}

} // namespace platform::detail
