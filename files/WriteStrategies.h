#pragma once

#include "FileIO.h"
#include "FileStamp.h"
#include "PathWalk.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <future>
#include <optional>
#include <sys/stat.h>

// The ways the safe writer writes a file: a new file, a replacement by rename, in place, and in
// place behind a whole copy. writeFileSafely() picks one.
namespace platform::detail {

// One write of a source's bytes to the file a name means: what the file must still be, the bytes
// (read whole from the source only where a way needs them so), and the stamp of what was written.
// A way takes it as it goes, one step after the other.
class Write
{
public:
    Write(const QString& fileName, const Place& place, ByteSource& source,
          const std::optional<FileStamp>& expected, std::optional<qint64> limit);

    const QString& fileName() const { return m_fileName; }
    const Place& place() const { return m_place; }
    const std::optional<FileStamp>& expected() const { return m_expected; }

    // EFileChanged where the name no longer means the file as it was expected.
    void checkUnchanged() const;
    // All the bytes in memory, for a write that needs their size first or writes them twice. A
    // source's bytes beyond the file size limit are refused here, before any is written.
    QByteArrayView bytes();
    // Writes all the bytes from the start of the file: a source's in pieces as they are made,
    // where they are not in memory yet.
    bool writeTo(int fd);
    // A large file's digest is made on a thread, where one can be had, while the bytes are
    // written and the sync waits for the disk: the digest of a large file takes about as long as
    // its write.
    void startDigest();
    bool sync(int fd);
    // The stamp of what the descriptor's file holds now: these bytes.
    FileStamp stamp(int fd);
    // The failure of a call that touched the file.
    [[noreturn]] void refuse(int error) const;

private:
    const QString& m_fileName;
    const Place& m_place;
    ByteSource& m_source;
    const std::optional<FileStamp>& m_expected;
    std::optional<qint64> m_limit;
    std::optional<QByteArray> m_taken;          // the source's bytes, once read whole
    std::optional<QByteArray> m_streamedDigest; // made as the bytes were streamed to the file
    std::future<QByteArray> m_digest;           // made while the sync waited
};

// A file where the name means none yet: a temporary file renamed onto the free name.
FileStamp writeNewFile(Write& write);

// Nothing where a rename would not keep the file as it was: the caller writes in place then.
// The original is closed once the new file has taken its name.
std::optional<FileStamp> replaceByRename(Write& write, Descriptor& original, const struct stat& st);

// Over the file's own bytes, once room for the new ones is reserved: a full disk found there has
// changed nothing.
FileStamp writeInPlace(Write& write, int fd, const struct stat& st);

// A write in place that a dropped connection cannot leave half done without a whole copy of the
// new content: beside the file, or where the folder takes no new file, in a private folder of the
// user's. Where neither can be made, nothing is written.
FileStamp writeWithCopy(Write& write, int fd, const struct stat& st);

} // namespace platform::detail
