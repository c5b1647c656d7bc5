#pragma once

#include <QByteArray>
#include <QString>

// The program's only ways to touch files. Relative names resolve against the process's current
// directory at the moment of the call.
namespace platform {

// Whether a file of that name exists; a folder of that name does not count.
bool fileExists(const QString& fileName);

// The whole content of a regular file in one piece. Throws EFOpenError when the name is empty,
// names no regular file or cannot be opened; EReadError when reading fails or the file is larger
// than maxSize (negative: no limit).
QByteArray readWholeFile(const QString& fileName, qint64 maxSize = -1);

// Replaces the file's content with bytes, all or nothing: the bytes go to a temporary file in the
// same folder that then takes the file's place, so a failed write leaves the old file as it was and
// no temporary file behind. The file's mode bits are kept and a symbolic link is written through.
// Where the folder admits no new file but the file itself may be written, it is written in place.
// Throws EFCreateError when the file cannot be created or replaced (empty name, a folder, no
// permission, a read-only file) and EWriteError when the writing stops short.
void writeFileSafely(const QString& fileName, QByteArrayView bytes);

} // namespace platform
