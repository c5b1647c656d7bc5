#pragma once

#include "PathWalk.h"

#include <QByteArrayView>

#include <cstddef>
#include <sys/types.h>

// Bytes to and from a descriptor in pieces, each piece telling that the work goes on, and the
// sync of a folder after a rename in it.
namespace platform::detail {

// Reads and writes go in pieces of this size, so that a long one can show that it goes on.
constexpr qsizetype PieceBytes = qsizetype(8) << 20;

// All of the bytes at the offset; false with errno set where the system wrote less (ENOSPC for a
// write that wrote nothing).
bool writeAll(int fd, QByteArrayView bytes, off_t offset);

// The folder's entries on the disk, as far as it lets itself be synced.
void syncFolder(const Place& place);

// Up to size bytes, 0 at the end of the file. An I/O error is the medium's; any other failure
// means the file could not be read.
qsizetype readSome(int fd, char* into, size_t size);

} // namespace platform::detail
