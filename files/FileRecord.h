#pragma once

#include "FileAccess.h"
#include "FileIO.h"
#include "FileStamp.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>

namespace platform {

// What the program knows of the file behind one name: the file as it was loaded or last written
// by us, so that nothing another program or user wrote there since is overwritten unasked.
// Names are pinned as absolute paths when recorded: a later change of the working folder does not
// move the record to another file.
class FileRecord
{
public:
    enum class Change {
        None,     // the file is as recorded (or there was none and there is none)
        Edited,   // the same file with other bytes
        Replaced, // another file under the name: renamed over, re-linked, a symlink re-pointed
        Removed,  // there was a file and there is none
        Appeared, // there was none and there is one
        Unknown,  // nothing is recorded for this name and a file is there
        NotLoaded // the file exists but its last load failed, so its lines were never shown
    };

    struct Status
    {
        Change change = Change::None;
        FileStamp now; // what the name means now; the write checks that it still does
        // The file system could not be read past its cache (FileStamp::mayBeStale): a change
        // made elsewhere may not show here, and the window says so once for the file.
        bool mayBeStale = false;
        // The file's bytes as the look read them, where it was asked to keep them and read them
        // whole anyway (a remote file system) and found a change: a merge takes these in rather
        // than reading the file over the network once more.
        std::shared_ptr<const QByteArray> bytes = {};
    };

    // The file's bytes, recording what was read. A failed load records the failure (the
    // exception propagates): a file that exists is then not written until a load succeeds, and
    // a name without a file is recorded as free.
    QByteArray load(const QString& fileName, qint64 maxSize = -1);
    // The file as the look `seen` read it, recorded as a load records it; read anew where the look
    // kept no bytes.
    QByteArray load(const QString& fileName, const Status& seen);
    // The same, the bytes handed over whole while their digest is made (readFile's whole taker).
    void load(const QString& fileName, qint64 maxSize, const ReadWholeTaker& take);
    // The same, the bytes handed over in pieces as they are read (readFile's pieces). Known: the
    // bytes the caller shows for this name, as loaded or last written (readFile's KnownBytes,
    // with the record's stamp).
    void load(const QString& fileName, qint64 maxSize, const ReadPieceTaker& take,
              QByteArrayView known = {});

    // The bytes a load returned could not be taken in (the list or the memo failed on them): the
    // file counts as not loaded, so nothing shown stands in for its content in a write.
    void loadFailed(const QString& fileName, const QString& why);

    // Compares the name's file with the record; reads the file only when its times or size moved
    // (on a remote file system always, past the cache). A name that cannot be examined is no
    // removed file: throws ELinkRefused for a link the link rule does not follow, and
    // EFileUnreachable where the system gives another reason than a missing file (a lost
    // connection: "Verbindung unterbrochen") or the folder now lies on another device than the
    // recorded one (a mount gone).
    // With keepBytes, a look that reads the file whole (a remote file system) keeps what it read
    // where it finds a change (Status::bytes).
    Status status(const QString& fileName, bool keepBytes = false) const;
    // For a file on a remote file system, whose write checks its bytes anyway just before it
    // overwrites it: status() without reading the file where the name still means the recorded
    // file (Change::None then leaves the bytes to that check), status(fileName, true) otherwise.
    Status statusLeavingBytesToWrite(const QString& fileName) const;
    // The change a write's own check found (EFileChanged from write()), as a look would report
    // it: from the bytes the check kept, or where it kept none, from a look that reads them.
    Status changeFoundAtWrite(const QString& fileName, const EFileChanged& found) const;

    // Whether the file recorded under this name lies on a remote file system.
    bool remote(const QString& fileName) const;

    // Whether the last load or write of this name could not read past the file system's cache.
    bool mayBeStale(const QString& fileName) const;

    // Whether the last load of this name met a NUL: the bytes after it were never shown.
    bool cutAtNul(const QString& fileName) const;
    // What a yes to that drop is given for: the digest of the bytes from the NUL on.
    QByteArray droppedAfterNul(const QString& fileName) const;
    // Why the last load of this name failed, when it did (the load's own message).
    QString loadFailure(const QString& fileName) const;
    // The same, as seen at the load: a later look at the file may find another one there.
    enum class LoadProblem { None, NotRegular, TooLarge, Other };
    LoadProblem loadProblem(const QString& fileName) const;

    // Writes the bytes if the name still means what `agreed` saw (EFileChanged otherwise) and
    // records what was written. A file whose load failed is never written (EFCreateError); one
    // out of reach is never created anew (EFileUnreachable, as writeFileSafely).
    void write(const QString& fileName, ByteSource& bytes, const Status& agreed);
    void write(const QString& fileName, QByteArrayView bytes, const Status& agreed);

    // The record's name for a file name as the user gave it.
    static QString pinned(const QString& fileName);

    // Whom the record's reads, looks and writes go through from now on: the program itself
    // (ownAccess(), the start) or a helper. The access must outlive its use here.
    void setAccess(FileAccess& access) { m_access = &access; }
    FileAccess& access() const { return *m_access; }

private:
    std::optional<Status> readWhole(const QString& fileName, const FileStamp& recorded) const;
    template <typename Read> auto loading(const QString& fileName, qint64 maxSize, Read read);
    template <typename Read> void loadingTaken(const QString& fileName, qint64 maxSize, Read read);
    bool covers(const QString& fileName) const;

    FileAccess* m_access = &ownAccess();
    QString m_fileName; // absolute; empty: nothing recorded
    std::optional<FileStamp> m_stamp;
    // The digest of the last load's bytes from its first NUL on; empty where it met none.
    QByteArray m_afterNul;
    QString m_loadFailure; // set when the file exists and could not be loaded
    LoadProblem m_loadProblem = LoadProblem::None;
};

} // namespace platform
