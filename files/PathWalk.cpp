#include "PathWalk.h"

#include "Exceptions.h"

#include <QFile>
#include <QList>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <set>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace platform::detail {

std::function<void()> linkJudged;

void Descriptor::reset()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

namespace {

constexpr int MaxLinks = 40;

QByteArray linkText(int folder, const QByteArray& entry)
{
    QByteArray text(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t length =
            ::readlinkat(folder, entry.constData(), text.data(), size_t(text.size()));
        if (length < 0)
            return {};
        if (length < text.size())
            return text.left(length);
        text.resize(text.size() * 2);
    }
}

QString ownerName(uid_t uid)
{
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

QByteArray joined(const QByteArray& folder, const QByteArray& text)
{
    if (text.startsWith('/'))
        return text;
    return (folder.isEmpty() ? QByteArray() : folder) + '/' + text;
}

struct Part
{
    QByteArray name;
    bool ofTheName; // the name's own last part, not one of a link's text
};

void prepend(QList<Part>& todo, const QByteArray& path, bool ofTheName)
{
    QList<Part> parts;
    for (const QByteArray& piece : path.split('/')) {
        if (!piece.isEmpty() && piece != ".")
            parts.append({piece, false});
    }
    if (ofTheName && !parts.isEmpty())
        parts.last().ofTheName = true;
    todo = parts + todo;
}

Descriptor openRoot()
{
    return Descriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
}

QByteArray parentPath(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray() : path.left(slash);
}

// judgeFile: whether the entry found is judged by the hard-link rule, not only the links on the
// way; a link's target is judged where the walk that followed the link ends.
Place walkFrom(const QByteArray& absoluteName, uid_t user, int& links, bool judgeFile);

// Whether the link's owner could have written what it points to: its target is theirs.
void checkLink(const QByteArray& linkPath, const QByteArray& target, uid_t owner, uid_t user,
               int& links)
{
    if (owner == 0 || owner == user)
        return;
    bool missing = true;
    try {
        const Place place = walkFrom(target, user, links, false);
        if (place.error == 0 && place.exists) {
            missing = false;
            if (place.st.st_uid == owner)
                return;
        }
    } catch (const ELinkRefused&) {
        // A link of theirs to another user's link is refused for the first one.
        missing = false;
    }
    throw ELinkRefused(QFile::decodeName(linkPath), ownerName(owner), QFile::decodeName(target),
                       missing);
}

// Device, inode, birth time (an inode number comes again for another file), owner, user.
using LinkedFile = std::tuple<dev_t, ino_t, qint64, uid_t, uid_t>;

qint64 birthTime(const Place& place)
{
    struct statx sx{};
    if (::statx(place.folder.get(), place.leaf.constData(), AT_SYMLINK_NOFOLLOW, STATX_BTIME,
                &sx) != 0 ||
        (sx.stx_mask & STATX_BTIME) == 0)
        return 0;
    return qint64(sx.stx_btime.tv_sec) * 1000000000 + sx.stx_btime.tv_nsec;
}

std::mutex agreedMutex;
std::set<LinkedFile>& agreed()
{
    static std::set<LinkedFile> files;
    return files;
}

// A hard link needs no right to the file where the system does not protect them
// (fs.protected_hardlinks=0): the folder's owner may have made this name for a file of anyone's.
void checkLinkedFile(const Place& place, uid_t user)
{
    const struct stat& st = place.st;
    const uid_t folderOwner = place.folderStat.st_uid;
    if (!S_ISREG(st.st_mode) || st.st_nlink < 2 || folderOwner == user || st.st_uid == folderOwner)
        return;
    const qint64 born = birthTime(place);
    {
        const std::lock_guard<std::mutex> lock(agreedMutex);
        if (agreed().count({st.st_dev, st.st_ino, born, st.st_uid, user}) != 0)
            return;
    }
    throw ELinkedFileRefused(QFile::decodeName(place.path()), ownerName(st.st_uid),
                             ownerName(folderOwner), qint64(st.st_nlink),
                             {quint64(st.st_dev), quint64(st.st_ino), born, st.st_uid, user});
}

Place walkFrom(const QByteArray& absoluteName, uid_t user, int& links, bool judgeFile)
{
    Place place;
    if (absoluteName.isEmpty()) {
        place.error = ENOENT;
        return place;
    }
    place.folder = openRoot();
    if (!place.folder.valid()) {
        place.error = errno;
        return place;
    }
    // The owner the entry must have where a link of another user led to it: checked again at
    // the end, so that an entry swapped since that link's check is not taken for its target.
    struct Requirement
    {
        QByteArray link;
        QByteArray target;
        uid_t owner;
    };
    std::optional<Requirement> required;
    QList<Part> todo;
    prepend(todo, absoluteName, true);
    if (todo.isEmpty())
        todo.append({".", true});
    while (!todo.isEmpty()) {
        const Part part = todo.takeFirst();
        const bool last = todo.isEmpty();
        struct stat st{};
        if (::fstatat(place.folder.get(), part.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT && last) {
                place.leaf = part.name;
                break;
            }
            place.error = errno;
            return place;
        }
        if (S_ISLNK(st.st_mode)) {
            if (++links > MaxLinks) {
                place.error = ELOOP;
                return place;
            }
            const QByteArray text = linkText(place.folder.get(), part.name);
            if (text.isEmpty()) {
                place.error = errno ? errno : ENOENT;
                return place;
            }
            if (part.ofTheName) {
                place.nameIsLink = true;
                place.linkText = text;
            }
            const QByteArray linkPath = place.folderPath + '/' + part.name;
            const QByteArray target = joined(place.folderPath, text);
            checkLink(linkPath, target, st.st_uid, user, links);
            if (last && st.st_uid != 0 && st.st_uid != user)
                required = Requirement{linkPath, target, st.st_uid};
            if (linkJudged && st.st_uid != 0 && st.st_uid != user)
                linkJudged();
            if (text.startsWith('/')) {
                place.folder = openRoot();
                place.folderPath.clear();
            }
            // Only the name's own link counts as the name's; the parts of its text are walked
            // like any other.
            prepend(todo, text, false);
            if (todo.isEmpty())
                todo.append({".", false});
            continue;
        }
        if (last) {
            place.leaf = part.name;
            place.exists = true;
            place.st = st;
            break;
        }
        if (!S_ISDIR(st.st_mode)) {
            place.error = ENOTDIR;
            return place;
        }
        // O_NOFOLLOW: a folder swapped for a link since the fstatat is refused, not followed.
        Descriptor next(::openat(place.folder.get(), part.name.constData(),
                                 O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.valid()) {
            place.error = errno;
            return place;
        }
        place.folder = std::move(next);
        place.folderPath =
            part.name == ".." ? parentPath(place.folderPath) : place.folderPath + '/' + part.name;
    }
    if (required && (!place.exists || place.st.st_uid != required->owner))
        throw ELinkRefused(QFile::decodeName(required->link), ownerName(required->owner),
                           QFile::decodeName(required->target), !place.exists);
    if (::fstat(place.folder.get(), &place.folderStat) != 0) {
        place.error = errno;
        return place;
    }
    place.remote = isRemoteFileSystem(place.folder.get());
    if (judgeFile && place.exists)
        checkLinkedFile(place, user);
    return place;
}

} // namespace

Place walk(const QByteArray& absoluteName, uid_t user)
{
    int links = 0;
    return walkFrom(absoluteName, user, links, true);
}

void agreeToLinkedFile(dev_t device, ino_t inode, qint64 born, uid_t owner, uid_t user)
{
    const std::lock_guard<std::mutex> lock(agreedMutex);
    agreed().insert({device, inode, born, owner, user});
}

bool isRemoteFileSystem(int fd)
{
    struct statfs fs{};
    if (::fstatfs(fd, &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x65735546: // FUSE: sshfs, the desktops' mounts, smbnetfs
    case 0x6969:     // NFS
    case 0x517B:     // SMB
    case 0xFF534D42: // CIFS
    case 0xFE534D42: // SMB2
    case 0x01021997: // 9P
    case 0x00C36400: // Ceph
    case 0x5346414F: // AFS
    case 0x73757245: // Coda
    case 0x0BD00BD0: // Lustre
    case 0x7461636F: // OCFS2
    case 0x786F4256: // VirtualBox shared folders
        return true;
    default:
        return false;
    }
}

int statEntry(const Place& place, struct stat& st)
{
    if (!place.remote)
        return ::fstatat(place.folder.get(), place.leaf.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
                   ? 0
                   : errno;
    struct statx sx{};
    if (::statx(place.folder.get(), place.leaf.constData(),
                AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &sx) != 0)
        return errno;
    st = {};
    st.st_dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    st.st_ino = sx.stx_ino;
    st.st_mode = sx.stx_mode;
    st.st_nlink = sx.stx_nlink;
    st.st_uid = sx.stx_uid;
    st.st_gid = sx.stx_gid;
    st.st_size = off_t(sx.stx_size);
    st.st_mtim = {sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec};
    st.st_ctim = {sx.stx_ctime.tv_sec, sx.stx_ctime.tv_nsec};
    return 0;
}

int openEntry(const Place& place, int flags, bool* stale)
{
    flags |= O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    if (!place.remote || (flags & O_ACCMODE) != O_RDONLY)
        return ::openat(place.folder.get(), place.leaf.constData(), flags);
    // An open revalidates what FUSE and NFS cached (close-to-open); direct I/O then reads what
    // the server holds, not the pages kept from before.
    const int probe = ::openat(place.folder.get(), place.leaf.constData(), flags);
    if (probe < 0)
        return probe;
    ::close(probe);
    int fd = ::openat(place.folder.get(), place.leaf.constData(), flags | O_DIRECT);
    if (fd < 0 && errno == EINVAL) {
        if (stale)
            *stale = true;
        fd = ::openat(place.folder.get(), place.leaf.constData(), flags);
    }
    if (fd < 0)
        return fd;
    // A direct read that comes up short of the size the kernel still believes goes on from the
    // cached pages: those go first, and the size is asked for again where the server tells.
    struct statx sx{};
    ::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_SIZE, &sx);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    return fd;
}

} // namespace platform::detail
