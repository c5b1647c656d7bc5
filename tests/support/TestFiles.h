#pragma once

#include "TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <initializer_list>
#include <optional>
#include <sys/resource.h>
#include <sys/types.h>

namespace testing_support {

QByteArray readBytes(const QString& fileName);
void writeBytes(const QString& fileName, QByteArrayView bytes);
// The names in a folder, hidden ones included, so that a leftover temporary file shows.
QStringList entries(const QString& folder);

// A file's lines without their CR LF or LF, to compare whatever the line ends. An empty line
// inside stays, so that one written by mistake shows.
QList<QByteArray> linesOf(const QByteArray& bytes);

// A fresh folder that is also the process's current directory while the object lives.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();

    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// Files may grow to at most `bytes` while the object lives: a disk that fills part-way. The
// signal that would end the process is ignored, so the write just fails.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

// The folder admits no new file while the object lives; the files in it stay writable. Root
// creates files whatever a folder's mode says, so for root the folder is made immutable instead.
class NoNewFiles
{
public:
    explicit NoNewFiles(const QString& folder);
    ~NoNewFiles();
    NoNewFiles(const NoNewFiles&) = delete;
    NoNewFiles& operator=(const NoNewFiles&) = delete;

    // Empty when the folder refuses new files; otherwise why it could not be made to.
    const QString& failure() const { return m_failure; }
    void release();

private:
    QByteArray m_folder;
    QString m_failure;
    bool m_immutable = false;
    bool m_held = false;
};

// Extended attributes by name, as getfattr and setfattr see them. setAttribute() returns why it
// failed, or nothing.
std::optional<QByteArray> attribute(const QString& fileName, const char* name);
QString setAttribute(const QString& fileName, const char* name, QByteArrayView value);

// A POSIX ACL as the kernel keeps it in system.posix_acl_access or system.posix_acl_default,
// without libacl. Entries go in the order of their tags, then ids.
enum class AclTag : quint16 {
    UserObj = 0x01,
    User = 0x02,
    GroupObj = 0x04,
    Group = 0x08,
    Mask = 0x10,
    Other = 0x20
};
struct AclEntry
{
    AclTag tag;
    quint16 permissions;      // 4 read, 2 write, 1 execute
    quint32 id = quint32(-1); // for User and Group
};
QByteArray posixAcl(std::initializer_list<AclEntry> entries);

// Runs work in a child process with the given user and group, and returns what work returned,
// or why the child gave none. Only for test programs without threads of their own: the child
// of a forked process has nothing but the thread that forked.
QString runAsUser(uid_t user, gid_t group, const std::function<QString()>& work);

// Makes mounts made from here on below the current directory this test program's own: the rest
// of the system never sees them, and they go with the program even when it crashes. Where "/"
// cannot be made private (in a chroot), the current directory, a folder of the test's own below
// the temporary folder, is bound onto itself to be a private mount point. Empty when that holds;
// otherwise why not.
QString privateMounts();

// A tmpfs of the given size ("64k") over the folder while the object lives, mounted as
// privateMounts() says, so the rest of the system never sees it.
class SmallDisk
{
public:
    SmallDisk(const QString& folder, const char* size);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Empty when it is mounted; otherwise why not.
    const QString& failure() const { return m_failure; }

private:
    QByteArray m_folder;
    QString m_failure;
    bool m_mounted = false;
};

} // namespace testing_support
