/*
 * Remembers for one file name what was last loaded or written there, and compares that with what
 * the name means now. The loads run through loading(), which pins the name and records either the
 * outcome or the failure; status() then sorts the difference into a Change, and the Status it
 * returns goes back into write() as the state that must still hold. The stamp carries three cases:
 * unset after a failed load, set with exists false for a free name, set with exists true for a
 * known file. Questions about a name other than the pinned one are answered as if nothing were
 * recorded.
 */
#include "FileRecord.h"

#include "Exceptions.h"
#include "FileIO.h"
#include "FileStamp.h"

#include <QByteArray>
#include <QByteArrayView>

#include <memory>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace platform {

namespace {

// Size, times and digest are left out on purpose: two stamps that agree here but differ in bytes
// are the same file edited, not another one.
bool sameIdentity(const FileStamp& a, const FileStamp& b)
{
    return a.device == b.device && a.inode == b.inode && a.isSymlink == b.isSymlink &&
           a.linkTarget == b.linkTarget;
}

// The digest of the bytes from the first NUL on, which a load does not show; empty without one.
QByteArray digestFromNul(QByteArrayView bytes)
{
    // The NUL itself is part of what is digested: for the bytes "ab", NUL, "cd" the digest covers
    // the last three. A NUL as the very last byte therefore still counts as a drop.
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? QByteArray() : fileDigest(bytes.sliced(nul));
}

} // namespace

QString FileRecord::pinned(const QString& fileName)
{
    // Absolute, not canonical: a symbolic link stays the name the user chose.
    return absoluteName(fileName);
}

bool FileRecord::covers(const QString& fileName) const
{
    // The name is resolved anew at each call, so a relative name stops matching once the working
    // folder has changed.
    return !m_fileName.isEmpty() && pinned(fileName) == m_fileName;
}

// Runs one read for the record. The read sets the stamp itself; this frame pins the name
// beforehand, so that a failure is recorded under the right name, and clears or sets the failure
// afterwards.
template <typename Read>
auto FileRecord::loading(const QString& fileName, qint64 maxSize, Read read)
{
    m_fileName = pinned(fileName);
    m_afterNul.clear();
    try {
        auto result = read();
        m_loadFailure.clear();
        return result;
    } catch (const Exception& failure) {
        // A name that holds no file is recorded as free; anything else, a file too large to be
        // read (so not read here either), a link not followed or a folder out of reach, as not
        // loaded.
        const FileStamp now = detail::examine(fileName, false);
        // loadFailed() sets the problem to Other, so the finer reason has to be set after it. The
        // type is tested before the size: with a limit of 1000, a regular file of 1500 bytes is
        // TooLarge, a directory is NotRegular whatever its size.
        if (now.exists || now.error != 0) {
            loadFailed(fileName, failure.message());
            if (now.exists && now.type != S_IFREG)
                m_loadProblem = LoadProblem::NotRegular;
            else if (now.exists && maxSize >= 0 && now.size > maxSize)
                m_loadProblem = LoadProblem::TooLarge;
        } else {
            // A stamp with exists false, unlike no stamp, lets write() go ahead and lets status()
            // report Appeared later.
            m_stamp = now;
            m_loadFailure.clear();
        }
        throw;
    }
}

QByteArray FileRecord::load(const QString& fileName, qint64 maxSize)
{
    return loading(fileName, maxSize, [&] {
        LoadedFile file = m_access->read(fileName, maxSize);
        m_stamp = file.stamp;
        // Has to come before the bytes are moved out in the return.
        m_afterNul = digestFromNul(file.bytes);
        return std::move(file.bytes);
    });
}

template <typename Read>
void FileRecord::loadingTaken(const QString& fileName, qint64 maxSize, Read read)
{
    // Until the read is through, the record is of no file: a failure midway must not leave the
    // stamp of an earlier load standing.
    m_stamp.reset();
    try {
        // The stamp and the digest are stored together once the read has returned. The lambda
        // returns true because loading() keeps the result in a variable, which a void call could
        // not fill.
        loading(fileName, maxSize, [&] {
            QByteArray afterNul;
            const FileStamp stamp = read(afterNul);
            m_stamp = stamp;
            m_afterNul = std::move(afterNul);
            return true;
        });
    } catch (const Exception&) {
        // loading() has already recorded this failure with its own reason; recording it again
        // below would overwrite that.
        throw;
    } catch (...) {
        // The taker gave up midway, out of memory mostly: the file was not taken in.
        loadFailed(fileName, EOutOfMemory().message());
        throw;
    }
}

void FileRecord::load(const QString& fileName, qint64 maxSize, const ReadWholeTaker& take)
{
    loadingTaken(fileName, maxSize, [&](QByteArray& afterNul) {
        return m_access->read(fileName, maxSize, [&](QByteArray bytes) {
            // Digested first, since the taker receives the bytes by move.
            afterNul = digestFromNul(bytes);
            take(std::move(bytes));
        });
    });
}

void FileRecord::load(const QString& fileName, qint64 maxSize, const ReadPieceTaker& take,
                      QByteArrayView known)
{
    // Built before loadingTaken() runs, because that resets the stamp tested here. Without a stamp
    // of an existing file under this name, the known bytes are ignored.
    std::optional<KnownBytes> asRecorded;
    if (!known.isEmpty() && covers(fileName) && m_stamp && m_stamp->exists)
        asRecorded = KnownBytes{known, *m_stamp};
    loadingTaken(fileName, maxSize, [&](QByteArray& afterNul) {
        std::optional<PieceDigest> fromNul;
        const FileStamp stamp = m_access->read(
            fileName, maxSize,
            [&](QByteArrayView piece, qint64 done, qint64 size) {
                // Once a NUL was met, later pieces go in whole: "ab", NUL, "c" followed by "de"
                // digests NUL, "cde", so the piece borders do not matter.
                if (fromNul) {
                    fromNul->add(piece);
                } else if (const qsizetype nul = piece.indexOf('\0'); nul >= 0) {
                    fromNul.emplace();
                    fromNul->add(piece.sliced(nul));
                }
                take(piece, done, size);
            },
            asRecorded ? &*asRecorded : nullptr);
        if (fromNul)
            afterNul = fromNul->result();
        return stamp;
    });
}

void FileRecord::loadFailed(const QString& fileName, const QString& why)
{
    // Dropping the stamp is what makes status() answer NotLoaded and write() refuse this name.
    m_fileName = pinned(fileName);
    m_stamp.reset();
    m_afterNul.clear();
    m_loadFailure = why;
    m_loadProblem = LoadProblem::Other;
}

namespace {

// A name that leads nowhere the program may go, or that cannot be examined, is no removed file.
void checkReachable(const QString& fileName, const FileStamp& now,
                    const std::optional<FileStamp>& recorded)
{
    if (!now.refusedLink.isEmpty())
        throw ELinkRefused(now.refusedLink);
    if (now.error != 0)
        throw EFileUnreachable(fileName, now.error);
    // A device of 0 on either side skips the comparison. Recorded on device 40 and now found on 2,
    // the folder counts as moved, even if a file of that name is there.
    if (recorded && recorded->folderDevice != 0 && now.folderDevice != 0 &&
        now.folderDevice != recorded->folderDevice)
        throw EFileUnreachable::movedFolder(fileName);
}

} // namespace

QByteArray FileRecord::load(const QString& fileName, const Status& seen)
{
    // The fallback reads without a size limit.
    if (!seen.bytes || !seen.now.exists)
        return load(fileName);
    // Nothing is read here: stamp and bytes come from the same look, so they belong together.
    m_fileName = pinned(fileName);
    m_stamp = seen.now;
    m_afterNul = digestFromNul(*seen.bytes);
    m_loadFailure.clear();
    return *seen.bytes;
}

// On a remote file system the bytes decide, whatever the attributes say, so the look reads them
// anyway: read whole once, they tell whether the file changed and are what a merge takes in.
// Nothing where the file cannot be read so: the look that examines it says why.
std::optional<FileRecord::Status> FileRecord::readWhole(const QString& fileName,
                                                        const FileStamp& recorded) const
{
    LoadedFile seen;
    try {
        seen = m_access->read(fileName, -1);
    } catch (const Exception&) {
        return std::nullopt;
    }
    // The name may meanwhile lead to a local file; status() then goes on with its ordinary
    // comparison.
    if (!seen.stamp.remote)
        return std::nullopt;
    checkReachable(fileName, seen.stamp, recorded);
    const bool sameFile = sameIdentity(seen.stamp, recorded);
    // Unchanged bytes return the recorded stamp, not the one just seen, and keep no bytes.
    if (sameFile && seen.stamp.size == recorded.size && seen.stamp.digest == recorded.digest)
        return Status{Change::None, recorded, recorded.mayBeStale};
    Status changed{sameFile ? Change::Edited : Change::Replaced, seen.stamp, seen.stamp.mayBeStale};
    changed.bytes = std::make_shared<const QByteArray>(std::move(seen.bytes));
    return changed;
}

FileRecord::Status FileRecord::status(const QString& fileName, bool keepBytes) const
{
    if (!covers(fileName)) {
        const FileStamp now = m_access->stamp(fileName);
        checkReachable(fileName, now, std::nullopt);
        return {now.exists ? Change::Unknown : Change::None, now, now.mayBeStale};
    }
    // Reachability is checked first, so a lost connection throws instead of passing for a failed
    // load.
    if (!m_stamp) {
        checkReachable(fileName, detail::examine(fileName, false), std::nullopt);
        return {Change::NotLoaded, {}};
    }
    if (keepBytes && m_stamp->remote && m_stamp->exists) {
        if (std::optional<Status> seen = readWhole(fileName, *m_stamp))
            return *seen;
    }
    // A file found the same is answered from the record; the stamp below is taken just where
    // something differs.
    if (m_access->same(fileName, *m_stamp))
        return {Change::None, *m_stamp, m_stamp->mayBeStale};
    const FileStamp now = m_access->stamp(fileName);
    checkReachable(fileName, now, m_stamp);
    if (!m_stamp->exists)
        return {now.exists ? Change::Appeared : Change::None, now, now.mayBeStale};
    if (!now.exists)
        return {Change::Removed, now, now.mayBeStale};
    // Rewritten in place, a file keeps its device and inode and is Edited; a new file renamed over
    // it has another inode and is Replaced.
    return {sameIdentity(now, *m_stamp) ? Change::Edited : Change::Replaced, now, now.mayBeStale};
}

FileRecord::Status FileRecord::statusLeavingBytesToWrite(const QString& fileName) const
{
    if (covers(fileName) && m_stamp && m_stamp->exists) {
        const FileStamp now = detail::examine(fileName, false);
        checkReachable(fileName, now, m_stamp);
        // None promises the identity alone here; size and times may have moved. Nothing tests for
        // a remote file, so the caller decides when this look is enough.
        if (now.exists && now.type == S_IFREG && sameIdentity(now, *m_stamp))
            return {Change::None, *m_stamp, m_stamp->mayBeStale};
    }
    return status(fileName, true);
}

FileRecord::Status FileRecord::changeFoundAtWrite(const QString& fileName,
                                                  const EFileChanged& found) const
{
    // Just this kind of the exception carries the bytes the check read; for others, or without a
    // stamp to compare with, a new look is made.
    const auto* kept = dynamic_cast<const EChangedAtWrite*>(&found);
    if (!kept || !m_stamp)
        return status(fileName, true);
    const FileStamp& now = kept->seen->stamp;
    Status changed{sameIdentity(now, *m_stamp) ? Change::Edited : Change::Replaced, now,
                   now.mayBeStale};
    // Points at the bytes but shares ownership of the whole object they lie in, so they outlive
    // the exception without a copy.
    changed.bytes = std::shared_ptr<const QByteArray>(kept->seen, &kept->seen->bytes);
    return changed;
}

bool FileRecord::remote(const QString& fileName) const
{
    return covers(fileName) && m_stamp && m_stamp->remote;
}

bool FileRecord::mayBeStale(const QString& fileName) const
{
    return covers(fileName) && m_stamp && m_stamp->mayBeStale;
}

bool FileRecord::cutAtNul(const QString& fileName) const
{
    // The digest doubles as the flag, which is why a new load and a write both clear it.
    return covers(fileName) && !m_afterNul.isEmpty();
}

QByteArray FileRecord::droppedAfterNul(const QString& fileName) const
{
    return covers(fileName) ? m_afterNul : QByteArray();
}

QString FileRecord::loadFailure(const QString& fileName) const
{
    return covers(fileName) ? m_loadFailure : QString();
}

FileRecord::LoadProblem FileRecord::loadProblem(const QString& fileName) const
{
    // A successful load does not reset the stored problem, so it counts just while there is no
    // stamp.
    return covers(fileName) && !m_stamp ? m_loadProblem : LoadProblem::None;
}

void FileRecord::write(const QString& fileName, QByteArrayView bytes, const Status& agreed)
{
    ByteViewSource source(bytes);
    write(fileName, source, agreed);
}

void FileRecord::write(const QString& fileName, ByteSource& bytes, const Status& agreed)
{
    if (covers(fileName) && !m_stamp)
        throw EFCreateError(fileName);
    // If this throws, the record stays as it was, because its members change after the write has
    // returned.
    const FileStamp written = m_access->write(fileName, bytes, agreed.now);
    m_fileName = pinned(fileName);
    m_stamp = written;
    m_afterNul.clear();
    m_loadFailure.clear();
}

} // namespace platform
