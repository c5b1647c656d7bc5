#pragma once

#include <QByteArray>
#include <QString>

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
    // The file the name resolved to.
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    // A keyed hash of the bytes, good for comparing within one run of the program; empty where
    // the bytes could not be read.
    QByteArray digest;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of what the name means now, reading the file for its digest. Never throws: a name
// that cannot be examined counts as no file, and a file that cannot be read gets no digest.
FileStamp stampOf(const QString& fileName);

// Whether the name still means the recorded file with the recorded bytes. The identity (device,
// inode, and the same symbolic link text where the name was one) must match. Size and both times
// unchanged count as the same bytes without reading; when they differ the bytes on disk are read
// and their digest decides, so a touch alone is no change. A file that cannot be read then counts
// as changed. A change that keeps the size within one tick of the file system's clock after the
// stamp was taken (a few milliseconds) is not seen, since the times cannot tell it.
bool sameAsRecorded(const QString& fileName, const FileStamp& recorded);

// The digest a stamp keeps for these bytes.
QByteArray fileDigest(QByteArrayView bytes);

namespace detail {

// The stamp for a name whose file was just examined by fstat (st) and whose bytes are known by
// their digest. Link text comes from the name as it is now.
FileStamp stampFor(const QByteArray& encodedName, const struct stat& st, QByteArray digest);

// The text of a symbolic link; empty where the name is none or cannot be read.
QByteArray readLink(const QByteArray& encodedName);

} // namespace detail

} // namespace platform
