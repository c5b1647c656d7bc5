// The safe writer: which way a write takes (WriteStrategies.h).
#include "FileIO.h"

#include "Exceptions.h"
#include "FileErrors.h"
#include "FileNames.h"
#include "SpaceReservation.h"
#include "WriteStrategies.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

using detail::Descriptor;
using detail::Place;
using detail::Write;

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
    const std::optional<qint64> limit = detail::fileSizeLimit();
    if (const std::optional<QByteArrayView> whole = source.whole();
        whole && limit && whole->size() > *limit)
        throw EWriteError();
    const Place place = detail::placeOf(fileName, user);
    Write write(fileName, place, source, expected, limit);
    if (place.error != 0) {
        // Only a name that means nothing yet is a new file; a folder on the way that may not be
        // searched, a loop of links, a lost connection or an I/O error say why nothing can be
        // written, and a missing folder takes no file.
        if (detail::missing(place.error))
            throw EFCreateError(fileName);
        detail::throwUnexamined(fileName, place.error);
    }
    // A mount gone leaves its empty mount point: a file made there would vanish under the next
    // mount.
    if (expected && expected->folderDevice != 0 &&
        place.folderStat.st_dev != expected->folderDevice)
        throw EFileUnreachable::movedFolder(fileName);
    if (!place.exists)
        return detail::writeNewFile(write);

    // A file without any write bit counts as read-only even for root, who could write it anyway:
    // the user marked it so, and replacing it would ignore that.
    if (!S_ISREG(place.st.st_mode) || (place.st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        throw EFCreateError(fileName);
    // Opened once: what is checked, kept and overwritten below is this file, whatever the name
    // means meanwhile.
    Descriptor file(detail::openEntry(place, O_WRONLY | O_NONBLOCK));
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
        return detail::writeWithCopy(write, file.get(), st);
    if (std::optional<FileStamp> stamp = detail::replaceByRename(write, file, st))
        return *stamp;
    return detail::writeInPlace(write, file.get(), st);
}

} // namespace platform
