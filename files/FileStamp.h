#pragma once

#include "FileUser.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

// What a file name meant when the program last read or wrote it: readFile() and
// writeFileSafely() return one, and sameAsRecorded() tells before the next write whether the name
// still means that file with those bytes. A name that meant no file is recorded too: any file
// that appears there later is a change.
struct FileStamp
{
    bool exists = false;
    // The name itself as a symbolic link and its text: a link pointed elsewhere is another file,
    // even where the new target holds the same bytes. The target's own identity is below.
    bool isSymlink = false;
    QByteArray linkTarget;
    // The file the name resolved to, and its type (S_IFREG, S_IFDIR, S_IFIFO, ...).
    mode_t type = 0;
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    // The SHA-256 of the bytes (32 bytes), which any process can compute and compare: a helper
    // that writes for the program checks it too. Empty where the bytes could not be read.
    QByteArray digest;
    // The device of the folder that holds the file (or would hold it): a folder on another
    // device later is a mount gone, not a file deleted.
    dev_t folderDevice = 0;
    // Why the name could not be examined (errno), 0 where it could: such a stamp knows no file,
    // and nothing is to be created there.
    int error = 0;
    // The message of a symbolic link on the way that the link rule does not follow: nothing
    // behind it was examined.
    QString refusedLink;
    // The folder's file system keeps attributes that may be stale or partial (FUSE, NFS, SMB):
    // the bytes are compared by content, read past the cache, whatever size and times say.
    bool remote = false;
    // The bytes could not be read past that cache: a change made elsewhere may go unseen.
    bool mayBeStale = false;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of what the name means now, reading the file for its digest. Throws only where
// absoluteName() does: a name that cannot be examined counts as no file and says why in `error`
// (or `refusedLink`), and a file that cannot be read gets no digest. Links are judged for the
// user given.
FileStamp stampOf(const QString& fileName, const FileUser& user = FileUser::ofProcess());

// Whether the name still means the recorded file with the recorded bytes. The identity (device,
// inode, and the same symbolic link text where the name was one) must match, and so must the
// folder's device. Size and both times unchanged count as the same bytes without reading; when
// they differ the bytes on disk are read and their digest decides, so a touch alone is no change.
// A file that cannot be read then counts as changed. A change that keeps the size within one tick
// of the file system's clock after the stamp was taken (a few milliseconds) is not seen, since
// the times cannot tell it. On a remote file system the bytes are always read and compared.
bool sameAsRecorded(const QString& fileName, const FileStamp& recorded,
                    const FileUser& user = FileUser::ofProcess());

// The digest a stamp keeps for these bytes.
QByteArray fileDigest(QByteArrayView bytes);

// The same digest for bytes that arrive in consecutive pieces of any size.
class PieceDigest
{
public:
    PieceDigest();
    ~PieceDigest();
    PieceDigest(const PieceDigest&) = delete;
    PieceDigest& operator=(const PieceDigest&) = delete;
    void add(QByteArrayView bytes);
    // Once the last piece is in.
    QByteArray result();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// A digest as lower-case hex, and back (empty where the text is no digest).
QByteArray digestText(const QByteArray& digest);
QByteArray digestFromText(QByteArrayView text);

namespace detail {

struct Place;

// The stamp for a place whose file was just examined by fstat (st) and whose bytes are known by
// their digest.
FileStamp stampFor(const Place& place, const struct stat& st, QByteArray digest);

// The stamp of a place as it is now; reads the file for its digest where asked to.
FileStamp stampAt(const Place& place, bool withDigest = true);

// stampOf(), without reading the file where withDigest is false: for a file that may be far too
// large to be read.
FileStamp examine(const QString& fileName, bool withDigest,
                  const FileUser& user = FileUser::ofProcess());

// The other bytes a check found under the name, and their stamp.
struct Seen
{
    QByteArray bytes;
    FileStamp stamp;
};

// Whether the place still holds the recorded file with the recorded bytes (as sameAsRecorded).
// With seen, where it read the bytes of the recorded file and found others, it keeps them there.
bool sameAt(const Place& place, const FileStamp& recorded, std::optional<Seen>* seen = nullptr);

// What digestAt read, where asked to keep it: the bytes and the file's fstat when opened.
struct KeptBytes
{
    QByteArray bytes;
    struct stat st = {};
};

// Whether the place, its file examined by fstat (st), is the recorded file with its size and
// times unchanged on a local file system: what sameAt() takes for the recorded bytes unread.
bool unchangedAt(const Place& place, const struct stat& st, const FileStamp& recorded);

// The digest of the entry's bytes, read in pieces; empty unless it is the file of that device
// and inode and could be read to its end. stale is set where the cache could not be bypassed;
// kept, where given, gets the bytes read.
QByteArray digestAt(const Place& place, dev_t device, ino_t inode, bool* stale = nullptr,
                    KeptBytes* kept = nullptr);

} // namespace detail

} // namespace platform
