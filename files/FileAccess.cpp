/*
 * Adapts the file layer's free functions to the FileAccess interface, so that a record can work
 * through a reference without knowing whose rights are used. The one implementation here keeps no
 * state and names no user, so links are judged for the process's own user.
 */
#include "FileAccess.h"

namespace platform {

namespace {

class OwnAccess final : public FileAccess
{
public:
    LoadedFile read(const QString& fileName, qint64 maxSize) override
    {
        return readFile(fileName, maxSize);
    }
    FileStamp read(const QString& fileName, qint64 maxSize, const ReadWholeTaker& take) override
    {
        return readFile(fileName, maxSize, take);
    }
    FileStamp read(const QString& fileName, qint64 maxSize, const ReadPieceTaker& take,
                   const KnownBytes* known) override
    {
        return known ? readFile(fileName, maxSize, take, *known)
                     : readFile(fileName, maxSize, take);
    }
    FileStamp write(const QString& fileName, ByteSource& bytes,
                    const std::optional<FileStamp>& expected) override
    {
        return writeFileSafely(fileName, bytes, expected);
    }
    FileStamp stamp(const QString& fileName) override { return stampOf(fileName); }
    bool same(const QString& fileName, const FileStamp& recorded) override
    {
        return sameAsRecorded(fileName, recorded);
    }
};

} // namespace

FileAccess& ownAccess()
{
    // Built at the first call and shared by all callers, who must not delete it.
    static OwnAccess access;
    return access;
}

} // namespace platform
