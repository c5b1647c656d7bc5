#pragma once

#include <QString>

#include <optional>
#include <sys/types.h>

// Room on the disk for a write in place before its first byte, and the size limit a write must
// stay within.
namespace platform::detail {

// Room for the new size before the first byte is overwritten, or an exception.
void reserve(int fd, off_t oldSize, off_t newSize, const QString& fileName);

// The process's file size limit, where it has one. Not every file system counts a reservation
// against it, and a write past it would end the program by SIGXFSZ.
std::optional<qint64> fileSizeLimit();

} // namespace platform::detail
