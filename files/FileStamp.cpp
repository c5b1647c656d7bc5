/*
 * Records what a file name resolved to and later decides whether it still means that file with the
 * same bytes. A name is walked to a place for a given user; the place is then examined into a
 * stamp or compared with a recorded one. The comparison goes from cheap to costly: link text,
 * folder device, identity, size and times come first, and the bytes are read only when the times
 * differ or the folder is remote. Digests of files and of bytes in memory come from the same
 * hasher, so they can be compared directly.
 */
#include "FileStamp.h"

#include "Exceptions.h"
#include "FileIO.h"
#include "PathWalk.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <new>
#include <openssl/evp.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// Files are read for their digest in pieces of this size. A direct read from a mount goes to its
// server as many requests at once: through sshfs, 8 MiB reads took a file about a fifth faster than
// 1 MiB reads.
constexpr qsizetype DigestPiece = qsizetype(8) << 20;

// Seconds and nanoseconds become one integer, so two times compare with a single ==: 2 s and 5 ns
// give 2,000,000,005.
qint64 nanoseconds(const timespec& t)
{
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

void fillIdentity(FileStamp& stamp, const struct stat& st)
{
    stamp.exists = true;
    stamp.type = st.st_mode & S_IFMT;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.mtimeNs = nanoseconds(st.st_mtim);
    stamp.ctimeNs = nanoseconds(st.st_ctim);
}

// Without a buffer there is nothing to keep and that counts as success, so digestAt() needs one
// loop for both uses. When memory runs out the partial copy is dropped, and false makes digestAt()
// give up.
bool keep(detail::KeptBytes* kept, QByteArrayView piece)
{
    if (!kept)
        return true;
    try {
        kept->bytes.append(piece);
        return true;
    } catch (const std::bad_alloc&) {
        kept->bytes = QByteArray();
        return false;
    }
}

} // namespace

namespace detail {

QByteArray digestAt(const Place& place, dev_t device, ino_t inode, bool* stale, KeptBytes* kept)
{
    // O_NONBLOCK keeps the open of a FIFO without a writer from waiting; the check for a regular
    // file below then turns it away.
    const Descriptor file(openEntry(place, O_RDONLY | O_NONBLOCK, stale));
    if (!file.valid())
        return {};
    struct stat st{};
    // Checked on the open descriptor, not on the name: a file put in its place since the caller's
    // stat gives no digest instead of another file's.
    if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != device ||
        st.st_ino != inode)
        return {};
    if (kept) {
        kept->st = st;
        try {
            kept->bytes.reserve(qsizetype(st.st_size));
        } catch (const std::bad_alloc&) {
            return {};
        }
    }
    // The digest runs over pieces of one size, however the reads fall.
    const AlignedBuffer piece = alignedBuffer(size_t(DigestPiece));
    if (!piece)
        return {};
    PieceDigest hash;
    qsizetype filled = 0;
    ssize_t count;
    // A read may return less than asked, so the buffer is filled before it is hashed: reads of 3
    // and 5 MiB make one piece. The space left is above zero at each read, so a count of 0 means
    // the end of the file.
    while ((count = ::read(file.get(), piece.get() + filled, size_t(DigestPiece - filled))) != 0) {
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return {};
        filled += count;
        if (filled == DigestPiece) {
            if (!keep(kept, QByteArrayView(piece.get(), DigestPiece)))
                return {};
            hash.add(QByteArrayView(piece.get(), DigestPiece));
            filled = 0;
        }
    }
    // The short last piece: a 20 MiB file gives two full pieces and 4 MiB here. An empty file adds
    // nothing and still gets a 32-byte digest, so it differs from a file that could not be read.
    if (filled > 0) {
        if (!keep(kept, QByteArrayView(piece.get(), filled)))
            return {};
        hash.add(QByteArrayView(piece.get(), filled));
    }
    return hash.result();
}

FileStamp stampFor(const Place& place, const struct stat& st, QByteArray digest)
{
    FileStamp stamp;
    stamp.isSymlink = place.nameIsLink;
    stamp.linkTarget = place.linkText;
    stamp.remote = place.remote;
    stamp.folderDevice = place.folderStat.st_dev;
    fillIdentity(stamp, st);
    stamp.digest = std::move(digest);
    return stamp;
}

FileStamp stampAt(const Place& place, bool withDigest)
{
    FileStamp stamp;
    stamp.isSymlink = place.nameIsLink;
    stamp.linkTarget = place.linkText;
    stamp.remote = place.remote;
    // An error that missing() accepts leaves the stamp as a plain "no file" with error 0; another
    // one is recorded, since it leaves open whether a file is there.
    if (place.error != 0) {
        if (!missing(place.error))
            stamp.error = place.error;
        return stamp;
    }
    stamp.folderDevice = place.folderStat.st_dev;
    if (!place.exists)
        return stamp;
    struct stat st{};
    // The entry can vanish after the walk, so the same distinction is made again.
    if (const int error = statEntry(place, st); error != 0) {
        if (!missing(error))
            stamp.error = error;
        return stamp;
    }
    fillIdentity(stamp, st);
    if (withDigest)
        stamp.digest = digestAt(place, st.st_dev, st.st_ino, &stamp.mayBeStale);
    return stamp;
}

bool unchangedAt(const Place& place, const struct stat& st, const FileStamp& recorded)
{
    // A recorded folder device of 0 means none was known and is not compared. The change time is
    // compared as well because a program can set the modification time back, but doing so moves
    // the change time.
    return !place.remote && recorded.exists && place.nameIsLink == recorded.isSymlink &&
           place.linkText == recorded.linkTarget &&
           (recorded.folderDevice == 0 || place.folderStat.st_dev == recorded.folderDevice) &&
           st.st_dev == recorded.device && st.st_ino == recorded.inode &&
           st.st_size == recorded.size && nanoseconds(st.st_mtim) == recorded.mtimeNs &&
           nanoseconds(st.st_ctim) == recorded.ctimeNs;
}

bool sameAt(const Place& place, const FileStamp& recorded, std::optional<Seen>* seen)
{
    if (place.nameIsLink != recorded.isSymlink || place.linkText != recorded.linkTarget)
        return false;
    // A place that could not be reached matches only a record of no file, and only when the error
    // means absence.
    if (place.error != 0)
        return missing(place.error) && !recorded.exists;
    if (recorded.folderDevice != 0 && place.folderStat.st_dev != recorded.folderDevice)
        return false;
    if (!place.exists)
        return !recorded.exists;
    struct stat st{};
    if (const int error = statEntry(place, st); error != 0)
        return missing(error) && !recorded.exists;
    if (unchangedAt(place, st, recorded))
        return true;
    // A different file or another size settles it without reading. Past this point only the times
    // differ, or the place is remote.
    if (!recorded.exists || st.st_dev != recorded.device || st.st_ino != recorded.inode ||
        st.st_size != recorded.size)
        return false;
    if (!seen) {
        const QByteArray digest = digestAt(place, recorded.device, recorded.inode);
        // An empty digest means the bytes could not be read. Without this check, a failed read
        // would match a record that has no digest either.
        return !digest.isEmpty() && digest == recorded.digest;
    }
    KeptBytes kept;
    bool stale = false;
    const QByteArray digest = digestAt(place, recorded.device, recorded.inode, &stale, &kept);
    if (digest.isEmpty())
        return false;
    if (digest == recorded.digest)
        return true;
    // The stamp is built from the fstat of the opened file, not from the earlier st, so it belongs
    // to the bytes handed over with it. stampFor() does not set mayBeStale, so it is added
    // afterwards.
    Seen& other = seen->emplace(Seen{std::move(kept.bytes), stampFor(place, kept.st, digest)});
    other.stamp.mayBeStale = stale;
    return false;
}

} // namespace detail

namespace {

detail::Place placeOf(const QString& fileName, const FileUser& user, FileStamp& refused)
{
    try {
        return detail::walk(QFile::encodeName(absoluteName(fileName)), user.uid);
    } catch (const ELinkRefused& link) {
        // The refusal becomes a place with ELOOP and a message in refused; callers test the
        // message before they use the place. Other exceptions pass through.
        refused.refusedLink = link.message();
        detail::Place nowhere;
        nowhere.error = ELOOP;
        return nowhere;
    }
}

} // namespace

QByteArray fileDigest(QByteArrayView bytes)
{
    PieceDigest hash;
    hash.add(bytes);
    return hash.result();
}

// SHA-256 through libcrypto: a helper of another process can compare it, and with the CPU's
// SHA instructions it runs at about 2 GB/s, some eight times Qt's own (bench/files_bench.cpp).
struct PieceDigest::State
{
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    ~State() { EVP_MD_CTX_free(context); }
};

PieceDigest::PieceDigest() : m_state(std::make_unique<State>())
{
    // If this throws, m_state is already built and its destructor frees the context; freeing a
    // null one does nothing.
    if (!m_state->context || EVP_DigestInit_ex(m_state->context, EVP_sha256(), nullptr) != 1)
        throw std::bad_alloc();
}

// Defined here because unique_ptr needs the complete State to delete it.
PieceDigest::~PieceDigest() = default;

void PieceDigest::add(QByteArrayView bytes)
{
    // An empty view may have a null data pointer, so it is skipped; it would not change the digest
    // anyway.
    if (!bytes.isEmpty() &&
        EVP_DigestUpdate(m_state->context, bytes.data(), size_t(bytes.size())) != 1)
        throw std::bad_alloc();
}

QByteArray PieceDigest::result()
{
    unsigned char value[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Finalizing ends the context: no piece may be added and no second result taken afterwards.
    if (EVP_DigestFinal_ex(m_state->context, value, &length) != 1)
        throw std::bad_alloc();
    return {reinterpret_cast<const char*>(value), qsizetype(length)};
}

QByteArray digestText(const QByteArray& digest)
{
    return digest.toHex();
}

QByteArray digestFromText(QByteArrayView text)
{
    // 32 bytes make 64 hex digits. The characters are checked first because fromHex() skips
    // invalid ones instead of failing; upper case is refused, as digestText() writes lower case.
    if (text.size() != 64)
        return {};
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return {};
    }
    return QByteArray::fromHex(text.toByteArray());
}

FileStamp stampOf(const QString& fileName, const FileUser& user)
{
    return detail::examine(fileName, true, user);
}

namespace detail {

FileStamp examine(const QString& fileName, bool withDigest, const FileUser& user)
{
    FileStamp refused;
    const Place place = placeOf(fileName, user, refused);
    if (!refused.refusedLink.isEmpty()) {
        refused.error = ELOOP;
        return refused;
    }
    return stampAt(place, withDigest);
}

} // namespace detail

bool sameAsRecorded(const QString& fileName, const FileStamp& recorded, const FileUser& user)
{
    FileStamp refused;
    const detail::Place place = placeOf(fileName, user, refused);
    // A refused link counts as changed, even if the record was refused in the same way.
    return refused.refusedLink.isEmpty() && detail::sameAt(place, recorded);
}

} // namespace platform
