#pragma once

#include "Exceptions.h"
#include "FileStamp.h"
#include "FileUser.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The program's only ways to touch files. Relative names resolve against the working folder
// (below) at the moment of the call.
//
// Links: every name is walked part by part by descriptor, and a symbolic link on the way is
// followed only when it belongs to root or to the program's own user, or when its target exists
// and belongs to the link's owner (who could have written it anyway). Any other link stops the
// call with ELinkRefused, which names the link, its owner and its target, before anything is read
// or written; a dangling link of another user is never created through. The file found is then
// opened once, without following links, and that file is the one checked and written.
// A file of several hard links in a folder of another user than the program's, whose owner is not
// the folder's owner, is refused the same way (ELinkedFileRefused) until the user agrees to it.
//
// Mounted folders: on FUSE (sshfs, the desktops' mounts), NFS, SMB/CIFS and other file systems
// whose attributes may be stale or partial, a file is compared by its content, read past the
// cache, before every write (FileStamp::remote), and it is never renamed over (see below).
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

// The folder relative names resolve against: the one set below, or the process's current
// directory while none is. The program enters no folder it opens, and leaves the one it was
// started in for "/", keeping it here: so a folder it uses can be unmounted while it runs.
// Empty while there is none that can be named (the program was started in a folder since
// removed).
QString workingFolder();
// Empty: back to the process's current directory.
void setWorkingFolder(const QString& folder);
// The name resolved against the working folder, not made canonical: links stay in it. A relative
// name while there is no working folder throws EFileUnreachable: it must not land in some other
// folder.
QString absoluteName(const QString& fileName);

// Where the name means a file that the hard-link rule refuses, that refusal, so that the user can
// be asked before the command reads or writes anything; nothing for any other name.
std::optional<ELinkedFileRefused> linkedFileRefusal(const QString& fileName);
// The user's yes to that file: it is read and written like any other while the program runs, as
// long as it is the same file with the same owner.
void agreeToLinkedFile(const ELinkedFileRefused& refusal);

// Whether a file of that name exists; a folder of that name does not count, nor a file behind a
// link that the link rule does not follow. Throws where absoluteName() does.
bool fileExists(const QString& fileName, const FileUser& user = FileUser::ofProcess());

struct LoadedFile
{
    QByteArray bytes;
    FileStamp stamp;
};

// The write's own check found other bytes in the file and kept what it read (a remote file
// system, where that check reads the file anyway): a command asks about the change and merges
// from these bytes rather than reading the file over the network once more.
class EChangedAtWrite : public EFileChanged
{
public:
    EChangedAtWrite(const QString& fileName, LoadedFile seen);
    std::shared_ptr<const LoadedFile> seen;
};

// The whole content of a regular file, read into one buffer of the size the file had when it was
// opened, and the stamp of what was read: a file that grew meanwhile is read to its old size, and
// its stamp then no longer matches. Throws EFOpenError when the name is empty, names nothing or
// no regular file (a FIFO, a device and a folder are refused without being read);
// EInOutError when the system denies the access or the device fails; EFileUnreachable when the
// name cannot be examined for another reason (a lost connection); ELinkRefused; EReadError when
// the file is larger than maxSize (negative: no limit) or reading fails otherwise; EOutOfMemory.
// On a remote file system the file is read to its end, whatever size the cache gives.
// Links on the way are judged for the user given (here and in every call below).
LoadedFile readFile(const QString& fileName, qint64 maxSize = -1,
                    const FileUser& user = FileUser::ofProcess());

// The same read, handed over in consecutive pieces of ReadPieceBytes (the last one shorter) as it
// goes, so that the file is never held whole. A piece's bytes are valid during the call; done is
// the bytes so far, size the file's size when it was opened (a remote file may end elsewhere).
// Returns the stamp of what was read. A taker's exception ends the read and propagates.
inline constexpr qsizetype ReadPieceBytes = qsizetype(1) << 20;
using ReadPieceTaker = std::function<void(QByteArrayView piece, qint64 done, qint64 size)>;
FileStamp readFile(const QString& fileName, qint64 maxSize, const ReadPieceTaker& take,
                   const FileUser& user = FileUser::ofProcess());

// Bytes the caller holds, and the stamp of the file it read or wrote them as (the stamp's digest
// is theirs). Most reloads bring back what the program itself last wrote: a streamed read that
// finds the stamp's file unchanged by the record check's own rule (the same file, size and times,
// on a local file system) and holding exactly these bytes takes the stamp's digest instead of
// making it again. Anywhere else the read digests as any other, the matching part from the
// caller's bytes: a claim that does not hold can only leave a digest that disagrees with the
// file, which the next look reports as a change.
struct KnownBytes
{
    QByteArrayView bytes;
    FileStamp stamp;
};
FileStamp readFile(const QString& fileName, qint64 maxSize, const ReadPieceTaker& take,
                   const KnownBytes& known, const FileUser& user = FileUser::ofProcess());

// The whole read, the bytes handed to the taker at once while their digest is made on a thread
// of its own, so that it costs nothing where the taker has work of its own with them (a sort).
// Returns the stamp once both are through. The thread holds the bytes until their digest is
// made, so they outlive the taker's own copy by no more than that, and the read returns only
// then; a taker's exception propagates once the digest has stopped.
using ReadWholeTaker = std::function<void(QByteArray bytes)>;
FileStamp readFile(const QString& fileName, qint64 maxSize, const ReadWholeTaker& take,
                   const FileUser& user = FileUser::ofProcess());

// Replaces the file's content with bytes and returns the stamp of what it wrote. A symbolic link
// that the link rule follows is written through: the file it points to is written (created, where
// the link dangles) and the link stays. Everything about the file but its bytes is kept. Bytes
// beyond the process's file size limit are refused before anything is written (a write past it
// would end the program).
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
// - On a remote file system an existing file is never renamed over: the writer cannot see every
//   attribute, ACL and hard link there. The whole new content goes to a copy beside the file
//   first (synced), then into the file in place, then the copy goes. A failure while the file is
//   overwritten leaves the copy, and the message names it (completeCopyNote). Where the folder
//   takes no new file, the copy goes to a folder of the program's in the user's state folder
//   ($XDG_STATE_HOME, else ~/.local/state; the cache folder where that fails), 0600 in a 0700
//   folder, and is removed after a good write; where none can be made, nothing is written
//   (ENoCopyPossible).
// A failure that leaves a temporary file it cannot remove names it in the message.
//
// With an expected stamp, the file on disk is compared with it just before the rename or the
// first byte written in place; when it is no longer that file with those bytes, nothing is written
// and EFileChanged is thrown. A new file is then put in place only if the name is still free.
// Where the file's folder now lies on another device than the stamp's (a mount gone), nothing is
// created and EFileUnreachable is thrown; so it is where the name cannot be examined for another
// reason than a missing file (a lost connection, a stale handle, an I/O error).
//
// Throws EFCreateError when the file cannot be created or is not to be replaced (empty name, a
// folder or another non-regular file, a file without any write bit, even for root; a folder that
// takes no new file for a file that does not exist yet); EInOutError when the system denies
// writing an existing file ("Dateizugriff verweigert") or a device fails ("E/A-Fehler 5");
// EWriteError when the writing stops short (disk full, file size limit, quota); EFileChanged;
// EFileUnreachable; ELinkRefused; ENoCopyPossible.
FileStamp writeFileSafely(const QString& fileName, QByteArrayView bytes,
                          const std::optional<FileStamp>& expected = std::nullopt,
                          const FileUser& user = FileUser::ofProcess());

// Bytes for a write, made as the writer takes them, so that a large content need never be whole
// in memory beside what it is made from.
class ByteSource
{
public:
    // The next bytes, as many as fit into room; fewer only at the end, and none after it.
    virtual qsizetype read(char* into, qsizetype room) = 0;
    // Back to the first byte, for a writer that needs them again.
    virtual void rewind() = 0;
    // All of them, where they are in memory anyway.
    virtual std::optional<QByteArrayView> whole() const { return std::nullopt; }

    virtual ~ByteSource() = default;
};

// Bytes already in memory, as a source.
class ByteViewSource final : public ByteSource
{
public:
    explicit ByteViewSource(QByteArrayView bytes) : m_bytes(bytes) {}
    qsizetype read(char* into, qsizetype room) override;
    void rewind() override { m_at = 0; }
    std::optional<QByteArrayView> whole() const override { return m_bytes; }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

// Bytes the source holds itself.
std::unique_ptr<ByteSource> ownedBytes(QByteArray bytes);

// The same write, the bytes taken from the source. A new file, and a file replaced by a rename,
// get them in pieces as they are made; a write in place or on a remote file system, which needs
// their size first or writes them twice, takes them whole first.
FileStamp writeFileSafely(const QString& fileName, ByteSource& source,
                          const std::optional<FileStamp>& expected = std::nullopt,
                          const FileUser& user = FileUser::ofProcess());

} // namespace platform
