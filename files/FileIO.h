#pragma once

#include "FileStamp.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The program's only ways to touch files. Relative names resolve against the process's current
// directory at the moment of the call.
//
// A command that edits a file keeps the stamp its load returned and hands it to the write:
//
//     platform::LoadedFile file = platform::readFile(name);
//     ...                                  // the user edits
//     try {
//         file.stamp = platform::writeFileSafely(name, bytes, file.stamp);
//     } catch (const platform::EFileChanged&) {
//         // someone else changed or replaced it: ask, then reload or write without a stamp
//     }
//
// sameAsRecorded() asks the same question without writing, for a box shown before the write.
namespace platform {

// Whether a file of that name exists; a folder of that name does not count.
bool fileExists(const QString& fileName);

struct LoadedFile
{
    QByteArray bytes;
    FileStamp stamp;
};

// The whole content of a regular file, read into one buffer of the size the file had when it was
// opened, and the stamp of what was read: a file that grew meanwhile is read to its old size, and
// its stamp then no longer matches. Throws EFOpenError when the name is empty, names nothing or
// no regular file (a FIFO, a device and a folder are refused without being read);
// EInOutError when the system denies the access or the device fails; EReadError when the file is
// larger than maxSize (negative: no limit) or reading fails otherwise; EOutOfMemory.
LoadedFile readFile(const QString& fileName, qint64 maxSize = -1);

// Replaces the file's content with bytes and returns the stamp of what it wrote. A symbolic link
// is written through: the file it points to is written (created, where the link dangles) and the
// link stays. Everything about the file but its bytes is kept. Bytes beyond the process's file
// size limit are refused before anything is written (a write past it would end the program).
//
// How it writes:
// - A new file, and an existing one where that keeps everything, goes to a temporary file in the
//   same folder that gets the old file's owner, group, mode and extended attributes (POSIX ACLs
//   among them), is written, synced and renamed over the name; the folder is synced after. A
//   failure leaves the old file byte-identical and no temporary file behind.
// - Where a rename cannot keep the file as it was, the file is written in place: it has more
//   than one hard link, its owner or group is one the writer may not give, an attribute cannot
//   be copied, the folder takes no new file, or the folder refuses the rename (a sticky folder,
//   over another user's file). The whole new size is reserved first (fallocate), so a full disk
//   is found before a byte is overwritten and leaves the file as it was; the bytes are written
//   from the start, the file is cut to the new size only after that, and synced. Where the file
//   system cannot reserve space, a file that grows is first extended with zero bytes to its new
//   size (and cut back if that fails). What neither can foresee (an I/O error, a copy-on-write file
//   system that needs new blocks for an overwrite) leaves the file part-written.
//
// With an expected stamp, the file on disk is compared with it just before the rename or the
// first byte written in place; when it is no longer that file with those bytes, nothing is written
// and EFileChanged is thrown. A new file is then put in place only if the name is still free.
//
// Throws EFCreateError when the file cannot be created or is not to be replaced (empty name, a
// folder or another non-regular file, a file without any write bit, even for root; a folder that
// takes no new file for a file that does not exist yet); EInOutError when the system denies
// writing an existing file ("Dateizugriff verweigert") or a device fails ("E/A-Fehler 5");
// EWriteError when the writing stops short (disk full, file size limit, quota); EFileChanged.
FileStamp writeFileSafely(const QString& fileName, QByteArrayView bytes,
                          const std::optional<FileStamp>& expected = std::nullopt);

} // namespace platform
