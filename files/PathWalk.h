#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

// Inside the file layer only: how a name becomes the folder and the entry that every read, write
// and stamp then works on by descriptor, so that the file checked is the file used.
namespace platform::detail {

class Descriptor
{
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& other) noexcept : m_fd(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_fd = other.release();
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset();

private:
    int m_fd = -1;
};

// What a name leads to once its links are followed by the link rule.
struct Place
{
    Descriptor folder;     // the folder that holds the entry (O_PATH)
    QByteArray folderPath; // the way the walk went, for messages and names beside the file
    QByteArray leaf;       // the entry in that folder; never a symbolic link when it exists
    // The name's own last part as a link, and its text: a link re-pointed is another file.
    bool nameIsLink = false;
    QByteArray linkText;
    int error = 0;       // errno where the walk could not go on (ENOENT: a folder is missing)
    bool exists = false; // the entry is there; st describes it (not followed)
    struct stat st{};
    struct stat folderStat{};
    // The folder's file system keeps attributes that may be stale or partial (FUSE, NFS, SMB).
    bool remote = false;

    QByteArray path() const { return folderPath + '/' + leaf; }
};

// Walks an absolute name part by part, each by descriptor without following links itself, and
// judges what it meets for `user`, the one the read or write is for. A symbolic link is followed
// only when it belongs to root or to that user, or when its target exists and belongs to the
// link's owner; any other throws ELinkRefused. A dangling link that is followed leads to the
// entry a write creates. A file with more than one hard link, in a folder of another user, whose
// owner is not the folder's, throws ELinkedFileRefused unless the user agreed to that file: the
// folder's owner may have linked it there from anywhere, root's own files included.
Place walk(const QByteArray& absoluteName, uid_t user);
inline Place walk(const QByteArray& absoluteName)
{
    return walk(absoluteName, ::geteuid());
}

// Called each time the walk has judged a link of another user by its target and goes on along
// the link's text: the moment where that user may swap the entry behind it, which the walk's last
// look at the entry's owner catches. Empty in the program; a test makes the swap here.
extern std::function<void()> linkJudged;

// The user's yes to one file of several hard links, kept while the program runs: the same file
// (device, inode and birth time, 0 where the system keeps none) with the same owner is then read
// and written for that user.
void agreeToLinkedFile(dev_t device, ino_t inode, qint64 born, uid_t owner, uid_t user);

// The entry's status afresh: on a remote file system past the attribute cache where the system
// can. Returns errno, 0 when st is filled.
int statEntry(const Place& place, struct stat& st);

// Whether the file system under fd keeps attributes that may be stale or partial.
bool isRemoteFileSystem(int fd);

// Opens the entry without following a link; on a remote file system with the cache bypassed
// where the system can (stale is set where it cannot).
int openEntry(const Place& place, int flags, bool* stale = nullptr);

// The walk's error for a name that leads to nothing yet: the entry or a folder on the way is
// missing.
inline bool missing(int error)
{
    return error == ENOENT || error == ENOTDIR;
}

struct FreeAligned
{
    void operator()(char* buffer) const { std::free(buffer); }
};
using AlignedBuffer = std::unique_ptr<char, FreeAligned>;

// A buffer to read an entry openEntry() opened into: direct I/O wants it aligned to the page.
// Null when there is no memory; size is a multiple of 4096.
inline AlignedBuffer alignedBuffer(size_t size)
{
    return AlignedBuffer(static_cast<char*>(std::aligned_alloc(4096, size)));
}

} // namespace platform::detail
