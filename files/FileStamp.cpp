#include "FileStamp.h"

#include <QFile>
#include <QHash>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace platform {

using detail::readLink;

namespace {

// A stamp is only ever compared with another one of the same run, so its digest need not be a
// cryptographic hash: Qt's keyed hash, with a key drawn at random for each run, is more than ten
// times as fast, and nobody can make other bytes that pass for the recorded ones without the key.
// It runs over pieces of one fixed size, so that bytes in memory and bytes read from disk in
// pieces give the same digest.
constexpr qsizetype DigestPiece = qsizetype(1) << 20;

std::size_t digestKey()
{
    static const auto key = std::size_t(QRandomGenerator::system()->generate64());
    return key;
}

class Digest
{
public:
    void add(QByteArrayView piece) { m_value = qHashBits(piece.data(), piece.size(), m_value); }
    QByteArray result() const { return {reinterpret_cast<const char*>(&m_value), sizeof m_value}; }

private:
    std::size_t m_value = digestKey();
};

qint64 nanoseconds(const timespec& t)
{
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

void fillIdentity(FileStamp& stamp, const struct stat& st)
{
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.mtimeNs = nanoseconds(st.st_mtim);
    stamp.ctimeNs = nanoseconds(st.st_ctim);
}

bool missing(int error)
{
    return error == ENOENT || error == ENOTDIR;
}

// The stamp without its digest; nothing where the name cannot be examined (a folder that may not
// be searched, a loop of links).
std::optional<FileStamp> metadataOf(const QByteArray& name)
{
    FileStamp stamp;
    struct stat st
    {
    };
    if (::lstat(name.constData(), &st) != 0)
        return missing(errno) ? std::optional(stamp) : std::nullopt;
    if (S_ISLNK(st.st_mode)) {
        stamp.isSymlink = true;
        stamp.linkTarget = readLink(name);
        if (::stat(name.constData(), &st) != 0)
            return missing(errno) ? std::optional(stamp) : std::nullopt;
    }
    fillIdentity(stamp, st);
    return stamp;
}

// The digest of the bytes the name holds now, read in pieces: a check before a write should not
// need a second copy of a large file. Empty unless the file read is the one expected.
QByteArray digestOnDisk(const QByteArray& name, dev_t device, ino_t inode)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray digest;
    struct stat st
    {
    };
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == device && st.st_ino == inode) {
        Digest hash;
        QByteArray piece(DigestPiece, Qt::Uninitialized);
        qsizetype filled = 0;
        ssize_t count;
        while ((count = ::read(fd, piece.data() + filled, size_t(piece.size() - filled))) != 0) {
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
                break;
            filled += count;
            if (filled == piece.size()) {
                hash.add(piece);
                filled = 0;
            }
        }
        if (count == 0) {
            if (filled > 0)
                hash.add(QByteArrayView(piece).first(filled));
            digest = hash.result();
        }
    }
    ::close(fd);
    return digest;
}

} // namespace

QByteArray fileDigest(QByteArrayView bytes)
{
    Digest hash;
    for (qsizetype at = 0; at < bytes.size(); at += DigestPiece)
        hash.add(bytes.sliced(at, std::min(DigestPiece, bytes.size() - at)));
    return hash.result();
}

FileStamp stampOf(const QString& fileName)
{
    const QByteArray name = QFile::encodeName(fileName);
    std::optional<FileStamp> stamp = metadataOf(name);
    if (!stamp)
        return {};
    if (stamp->exists)
        stamp->digest = digestOnDisk(name, stamp->device, stamp->inode);
    return *stamp;
}

bool sameAsRecorded(const QString& fileName, const FileStamp& recorded)
{
    const QByteArray name = QFile::encodeName(fileName);
    const std::optional<FileStamp> now = metadataOf(name);
    if (!now || now->exists != recorded.exists || now->isSymlink != recorded.isSymlink ||
        now->linkTarget != recorded.linkTarget)
        return false;
    if (!now->exists)
        return true;
    if (now->device != recorded.device || now->inode != recorded.inode ||
        now->size != recorded.size)
        return false;
    if (now->mtimeNs == recorded.mtimeNs && now->ctimeNs == recorded.ctimeNs)
        return true;
    const QByteArray digest = digestOnDisk(name, recorded.device, recorded.inode);
    return !digest.isEmpty() && digest == recorded.digest;
}

namespace detail {

QByteArray readLink(const QByteArray& encodedName)
{
    QByteArray text(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t length =
            ::readlink(encodedName.constData(), text.data(), size_t(text.size()));
        if (length < 0)
            return {};
        if (length < text.size())
            return text.left(length);
        text.resize(text.size() * 2);
    }
}

FileStamp stampFor(const QByteArray& encodedName, const struct stat& st, QByteArray digest)
{
    FileStamp stamp;
    struct stat own
    {
    };
    if (::lstat(encodedName.constData(), &own) == 0 && S_ISLNK(own.st_mode)) {
        stamp.isSymlink = true;
        stamp.linkTarget = readLink(encodedName);
    }
    fillIdentity(stamp, st);
    stamp.digest = std::move(digest);
    return stamp;
}

} // namespace detail

} // namespace platform
