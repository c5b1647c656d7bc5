#pragma once

#include "FileIO.h"
#include "FileStamp.h"

#include <QString>

#include <optional>

namespace platform {

// How a record reads, examines and writes its file: by the program itself, or through a helper
// with other rights. Each keeps the file layer's rules and throws its exceptions.
class FileAccess
{
public:
    virtual LoadedFile read(const QString& fileName, qint64 maxSize) = 0;
    virtual FileStamp read(const QString& fileName, qint64 maxSize, const ReadWholeTaker& take) = 0;
    // Known bytes (may be null) spare the program's own read a digest; a helper sends its own.
    virtual FileStamp read(const QString& fileName, qint64 maxSize, const ReadPieceTaker& take,
                           const KnownBytes* known) = 0;
    virtual FileStamp write(const QString& fileName, ByteSource& bytes,
                            const std::optional<FileStamp>& expected) = 0;
    // What the name means now (as stampOf) and whether that is the recorded file (as
    // sameAsRecorded).
    virtual FileStamp stamp(const QString& fileName) = 0;
    virtual bool same(const QString& fileName, const FileStamp& recorded) = 0;

protected:
    ~FileAccess() = default;
};

// The program's own reads and writes, with its own rights.
FileAccess& ownAccess();

} // namespace platform
