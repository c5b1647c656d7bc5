/*
 * Gives tests real files and real file system faults. Most faults are objects that change
 * something in the constructor and undo it in the destructor. Some of that state, such as the
 * current directory, the file size limit and the signal handler, belongs to the whole process, so
 * objects that share it must nest. Where a fault needs rights the run may lack, the failure comes
 * back as text to be checked before the test goes on; an empty text means it worked. SmallDisk
 * mounts only after privateMounts() has succeeded.
 */
#include "TestFiles.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sched.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace testing_support {

QByteArray readBytes(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + fileName.toStdString());
    return file.readAll();
}

void writeBytes(const QString& fileName, QByteArrayView bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes.data(), bytes.size()) != bytes.size())
        throw std::runtime_error("cannot write " + fileName.toStdString());
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QList<QByteArray> linesOf(const QByteArray& bytes)
{
    // "a\r\nb\n" splits into "a\r", "b" and an empty piece after the last break. Only that one
    // piece is dropped below, so "a\n\n" still gives "a" and an empty line, and an empty file
    // gives no lines.
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

ScratchFolder::ScratchFolder() : m_previous(QDir::currentPath())
{
    if (!m_dir.isValid() || !QDir::setCurrent(m_dir.path()))
        throw std::runtime_error("no scratch folder");
}

ScratchFolder::~ScratchFolder()
{
    // Runs before m_dir's own destructor removes the folder, so the process is not left in a
    // deleted directory.
    QDir::setCurrent(m_previous);
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &m_previous);
    // Ignored before the limit drops, so that a write past it fails with EFBIG instead of ending
    // the process.
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_previous;
    // Only the soft limit is lowered; an unprivileged process could not raise the hard one again.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    // The limit is lifted before the signal regains its effect, the reverse of the constructor's
    // order.
    setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousHandler);
}

namespace {

// Sets or clears the immutable attribute, as chattr does; errno tells why it failed.
bool setImmutable(const QByteArray& folder, bool on)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // The flags are read first and written back whole, so the folder's other attributes
        // survive.
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    // close() may overwrite errno, which the caller turns into its message.
    const int error = errno;
    ::close(fd);
    errno = error;
    return done;
}

} // namespace

NoNewFiles::NoNewFiles(const QString& folder) : m_folder(QFile::encodeName(folder))
{
    m_immutable = geteuid() == 0;
    if (m_immutable ? setImmutable(m_folder, true) : ::chmod(m_folder.constData(), 0555) == 0)
        m_held = true;
    else
        m_failure = QStringLiteral("cannot make %1 refuse new files: %2")
                        .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
}

NoNewFiles::~NoNewFiles()
{
    release();
}

// May be called early, for instance to let a retry succeed; m_held makes the destructor's second
// call do nothing. An immutable folder's entries cannot be removed until this has run.
void NoNewFiles::release()
{
    if (!m_held)
        return;
    m_held = false;
    if (m_immutable)
        setImmutable(m_folder, false);
    else
        ::chmod(m_folder.constData(), 0755);
}

std::optional<QByteArray> attribute(const QString& fileName, const char* name)
{
    const QByteArray path = QFile::encodeName(fileName);
    // The first call asks only for the size. If the value shrinks before the second, the result is
    // truncated to what was read; if it grows, that call fails. An attribute that exists but is
    // empty gives an empty array, not nullopt.
    const ssize_t size = ::getxattr(path.constData(), name, nullptr, 0);
    if (size < 0)
        return std::nullopt;
    QByteArray value(size, Qt::Uninitialized);
    const ssize_t got = ::getxattr(path.constData(), name, value.data(), size_t(size));
    if (got < 0)
        return std::nullopt;
    value.truncate(got);
    return value;
}

QString setAttribute(const QString& fileName, const char* name, QByteArrayView value)
{
    if (::setxattr(QFile::encodeName(fileName).constData(), name, value.data(),
                   size_t(value.size()), 0) == 0)
        return {};
    return QStringLiteral("cannot set %1 on %2: %3")
        .arg(QLatin1String(name), fileName, QString::fromLocal8Bit(std::strerror(errno)));
}

QByteArray posixAcl(std::initializer_list<AclEntry> entries)
{
    // Little-endian, as the kernel's posix_acl_xattr_header and _entry lay it out.
    const auto put = [](QByteArray& out, quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += char((value >> (8 * i)) & 0xff);
    };
    QByteArray acl;
    put(acl, 2, 4);
    // Each entry takes 8 bytes after the 4-byte version: UserObj with permissions 6 and the
    // default id becomes 01 00 06 00 ff ff ff ff.
    for (const AclEntry& entry : entries) {
        put(acl, quint16(entry.tag), 2);
        put(acl, entry.permissions, 2);
        put(acl, entry.id, 4);
    }
    return acl;
}

QString runAsUser(uid_t user, gid_t group, const std::function<QString()>& work)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        QByteArray answer;
        // The user changes last, because dropping root first would take away the right to change
        // the groups.
        if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0)
            answer = "cannot become the user";
        else
            answer = work().toUtf8();
        // _exit() in the next step skips the exit handlers inherited from the parent, among them
        // the one in privateMounts() that unmounts and removes folders the parent still uses.
        const ssize_t written = ::write(channel[1], answer.constData(), size_t(answer.size()));
        ::_exit(written == answer.size() ? 0 : 1);
    }
    ::close(channel[1]);
    QByteArray answer;
    char buffer[4096];
    ssize_t count;
    // Ends when the last write end closes, which is why the parent closed its own copy first.
    // Reading comes before waitpid() because a child with an answer larger than the pipe holds
    // would block in write() and never exit.
    while ((count = ::read(channel[0], buffer, sizeof buffer)) > 0)
        answer.append(buffer, count);
    ::close(channel[0]);
    int status = 0;
    // A failed fork also ends up here: with no writer left, the loop above stops at once.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return QStringLiteral("the child gave no answer");
    return QString::fromUtf8(answer);
}

QString privateMounts()
{
    static QString namespaceFailure;
    // Empty when "/" is private, and with it everything.
    static QString rootFailure;
    // Runs once per process, and later calls reuse its outcome. The new namespace alone is not
    // enough: its copied mounts keep their propagation, so shared ones would still pass new mounts
    // on until "/" is made private recursively.
    static const bool unshared = [] {
        if (::unshare(CLONE_NEWNS) != 0)
            namespaceFailure =
                QStringLiteral("no mount namespace of its own: %1").arg(std::strerror(errno));
        else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            rootFailure = QString::fromLocal8Bit(std::strerror(errno));
        return true;
    }();
    Q_UNUSED(unshared);
    if (!namespaceFailure.isEmpty())
        return namespaceFailure;
    if (rootFailure.isEmpty())
        return {};

    // In a chroot "/" is no mount point, so it cannot be made private. The test's own folder (the
    // current directory, below which every fault mounts) bound onto itself is one. Only that bind
    // is seen outside, and only until the folder goes: once the bind is gone here, removing the
    // folder takes it away there too. The scratch folder's own removal finds it busy, so that
    // happens at exit.
    static std::vector<QByteArray> bound;
    const QByteArray folder = QFile::encodeName(QDir::currentPath());
    // A folder below one already bound is covered by it. The added slash keeps "/tmp/ab" from
    // passing as part of "/tmp/a".
    for (const QByteArray& done : bound)
        if (folder == done || folder.startsWith(done + '/'))
            return {};
    // The exit handler unmounts and removes the folder that gets bound, so one outside the
    // temporary folder is refused.
    if (!QDir::currentPath().startsWith(QDir::tempPath() + QLatin1Char('/')))
        return QStringLiteral("mounts stay shared (%1), and the current directory is no folder "
                              "of the test's own")
            .arg(rootFailure);
    if (::mount(folder.constData(), folder.constData(), nullptr, MS_BIND, nullptr) != 0)
        return QStringLiteral("mounts stay shared (%1), and the test's folder cannot be bound "
                              "onto itself: %2")
            .arg(rootFailure, QString::fromLocal8Bit(std::strerror(errno)));
    // The bind takes over the propagation of the mount it came from, so it has to be made private
    // in a second step.
    if (::mount(nullptr, folder.constData(), nullptr, MS_PRIVATE, nullptr) != 0) {
        // Taken before umount2(), which may change errno.
        const QString failure = QString::fromLocal8Bit(std::strerror(errno));
        ::umount2(folder.constData(), MNT_DETACH);
        return QStringLiteral("mounts stay shared (%1), and so does the test's folder: %2")
            .arg(rootFailure, failure);
    }
    // Registered with the first folder only, since the handler walks the whole list. The list was
    // constructed before this registration, so it is destroyed only after the handler has run.
    if (bound.empty())
        std::atexit([] {
            for (const QByteArray& path : bound) {
                ::umount2(path.constData(), MNT_DETACH);
                ::rmdir(path.constData());
            }
        });
    bound.push_back(folder);
    return {};
}

// The folder must exist and lie below the current directory, the only part privateMounts() vouches
// for when "/" stays shared. Files already in it are hidden until the unmount.
SmallDisk::SmallDisk(const QString& folder, const char* size) : m_folder(QFile::encodeName(folder))
{
    m_failure = privateMounts();
    if (!m_failure.isEmpty())
        return;
    const QByteArray options = QByteArray("mode=0755,size=") + size;
    if (::mount("tmpfs", m_folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0)
        m_failure = QStringLiteral("cannot mount a tmpfs: %1").arg(std::strerror(errno));
    else
        m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    // A plain unmount fails while something in the folder is still open; detaching then takes it
    // out of the tree at once and frees it after its last use.
    if (m_mounted && ::umount2(m_folder.constData(), 0) != 0)
        ::umount2(m_folder.constData(), MNT_DETACH);
}

} // namespace testing_support
