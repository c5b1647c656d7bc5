#pragma once

#include "PathWalk.h"

#include <QByteArrayView>

#include <cstddef>
#include <sys/types.h>

// Bytes to and from a descriptor in pieces, each piece telling that the work goes on, and the
// sync of a folder after a rename in it.
namespace platform::detail {

// Reads go in pieces of this size, so that a long one can show that it goes on; a write to be
// synced starts the disk's write-back at every multiple of it.
constexpr qsizetype PieceBytes = qsizetype(8) << 20;

// A write hands the system at most this much at a time. Where the page cache holds files in large
// folios, a write of 2 MiB or more goes into folios of 2 MiB, and a virtual machine that gives
// free memory back to its host gives back just such blocks: every page of them then costs a fault
// on the host at its first touch (a tenth of the speed on the machine of bench/README.md).
// Smaller pieces go into pages the machine still holds.
constexpr qsizetype WritePieceBytes = qsizetype(1) << 20;

// All of the bytes at the offset; false with errno set where the system wrote less (ENOSPC for a
// write that wrote nothing).
bool writeAll(int fd, QByteArrayView bytes, off_t offset);

// The same for bytes a sync will follow: the disk's write-back of each PieceBytes they fill is
// started as soon as it is written, so that the disk works while the rest is copied and the sync
// waits for little more than the last piece.
bool writeToSync(int fd, QByteArrayView bytes, off_t offset);

// The folder's entries on the disk, as far as it lets itself be synced.
void syncFolder(const Place& place);

// Up to size bytes, 0 at the end of the file. An I/O error is the medium's; any other failure
// means the file could not be read.
qsizetype readSome(int fd, char* into, size_t size);

} // namespace platform::detail
