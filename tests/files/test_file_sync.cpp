// A save that returns has reached the disk: the new bytes are synced before they take the file's
// name, the folder after that, and a file written in place before the write returns. Watched
// from outside the writer: the test program is linked with --wrap for the calls that sync a file
// or give it a name, and each call that succeeds is noted with what it synced or named. The same
// wrap plays a file system without a rename that refuses a taken name, and notes the mode each
// file the writer creates has when it is made.

#include "TestSupport.h"

#include "Exceptions.h"
#include "FileIO.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <ios>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace platform;
using namespace testing_support;

namespace {

struct Event
{
    enum Kind { Synced, Named } kind;
    dev_t device;
    ino_t inode;
    bool folder;
    QByteArray bytes; // what a synced file held then
};

bool watching = false;
std::vector<Event> events;

struct Created
{
    QByteArray name;
    mode_t mode; // as made, before anything changed it
};
std::vector<Created> created;

// While set, renameat2() with RENAME_NOREPLACE fails as where the file system lacks it (EINVAL),
// after running this.
std::function<void()> noReplaceUnsupported;
int noReplaceRefused = 0;

QByteArray contentOf(int fd)
{
    QFile file(QStringLiteral("/proc/self/fd/%1").arg(fd));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void noteSync(int fd)
{
    struct stat st{};
    if (!watching || ::fstat(fd, &st) != 0)
        return;
    const bool folder = S_ISDIR(st.st_mode);
    events.push_back(
        {Event::Synced, st.st_dev, st.st_ino, folder, folder ? QByteArray() : contentOf(fd)});
}

void noteName(int folderFd, const char* name)
{
    struct stat st{};
    if (watching && ::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0)
        events.push_back({Event::Named, st.st_dev, st.st_ino, false, {}});
}

} // namespace

extern "C" {
int __real_fsync(int fd);
int __real_fdatasync(int fd);
int __real_rename(const char* from, const char* to);
int __real_renameat(int fromFolder, const char* from, int toFolder, const char* to);
int __real_renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                     unsigned flags);
int __real_link(const char* from, const char* to);
int __real_openat(int folder, const char* name, int flags, ...);
int __real_linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags);

int __wrap_fsync(int fd)
{
    const int result = __real_fsync(fd);
    if (result == 0)
        noteSync(fd);
    return result;
}

int __wrap_fdatasync(int fd)
{
    const int result = __real_fdatasync(fd);
    if (result == 0)
        noteSync(fd);
    return result;
}

int __wrap_rename(const char* from, const char* to)
{
    const int result = __real_rename(from, to);
    if (result == 0)
        noteName(AT_FDCWD, to);
    return result;
}

int __wrap_renameat(int fromFolder, const char* from, int toFolder, const char* to)
{
    const int result = __real_renameat(fromFolder, from, toFolder, to);
    if (result == 0)
        noteName(toFolder, to);
    return result;
}

int __wrap_renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags)
{
    if (noReplaceUnsupported && (flags & RENAME_NOREPLACE) != 0) {
        ++noReplaceRefused;
        noReplaceUnsupported();
        errno = EINVAL;
        return -1;
    }
    const int result = __real_renameat2(fromFolder, from, toFolder, to, flags);
    if (result == 0)
        noteName(toFolder, to);
    return result;
}

int __wrap_openat(int folder, const char* name, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & (O_CREAT | O_TMPFILE)) != 0) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    const int fd = __real_openat(folder, name, flags, mode);
    struct stat st{};
    if (watching && fd >= 0 && (flags & O_CREAT) != 0 && (flags & O_EXCL) != 0 &&
        ::fstat(fd, &st) == 0)
        created.push_back({name, st.st_mode & 07777});
    return fd;
}

int __wrap_link(const char* from, const char* to)
{
    const int result = __real_link(from, to);
    if (result == 0)
        noteName(AT_FDCWD, to);
    return result;
}

int __wrap_linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    const int result = __real_linkat(fromFolder, from, toFolder, to, flags);
    if (result == 0)
        noteName(toFolder, to);
    return result;
}
}

namespace {

struct stat statOf(const QString& name)
{
    struct stat st{};
    if (::stat(QFile::encodeName(name).constData(), &st) != 0)
        ADD_FAILURE() << "no " << name.toStdString();
    return st;
}

bool same(const Event& event, const struct stat& st)
{
    return event.device == st.st_dev && event.inode == st.st_ino;
}

} // namespace

TEST(SyncedSave, TheBytesAndTheFolderAreOnDiskBeforeTheSaveReturns)
{
    const struct
    {
        const char* row;
        const char* old; // nullptr: no file yet
        bool secondLink; // which keeps a save in place
        const char* bytes;
    } cases[] = {
        {"a new file", nullptr, false, "alice:new\r\n"},
        {"a file replaced", "alice:old\r\n", false, "alice:new\r\nbob:new\r\n"},
        {"in place, growing", "alice:old\r\n", true, "alice:new\r\nbob:new\r\n"},
        {"in place, shrinking", "alice:old\r\nbob:old\r\n", true, "alice:new\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ScratchFolder scratch;
        const QString file = scratch.file(".htpasswd");
        ino_t oldInode = 0;
        if (c.old) {
            writeBytes(file, c.old);
            oldInode = statOf(file).st_ino;
        }
        if (c.secondLink) {
            ASSERT_EQ(::link(QFile::encodeName(file).constData(),
                             QFile::encodeName(scratch.file("second")).constData()),
                      0);
        }

        events.clear();
        watching = true;
        writeFileSafely(file, c.bytes);
        watching = false;

        const struct stat written = statOf(file);
        ASSERT_EQ(readBytes(file), c.bytes);
        const bool inPlace = written.st_ino == oldInode;
        ASSERT_EQ(inPlace, c.secondLink);
        const auto synced = [&](auto from, auto to) {
            return std::find_if(from, to, [&](const Event& e) {
                       return e.kind == Event::Synced && !e.folder && same(e, written) &&
                              e.bytes == c.bytes;
                   }) != to;
        };
        if (inPlace) {
            EXPECT_TRUE(synced(events.begin(), events.end()))
                << "the bytes written in place were not synced";
            continue;
        }
        const auto named = std::find_if(events.begin(), events.end(), [&](const Event& e) {
            return e.kind == Event::Named && same(e, written);
        });
        ASSERT_NE(named, events.end()) << "the new file took the name by no call watched";
        EXPECT_TRUE(synced(events.begin(), named)) << "the bytes were not synced before the rename";
        const struct stat folder = statOf(scratch.path());
        EXPECT_TRUE(std::any_of(named, events.end(), [&](const Event& e) {
            return e.kind == Event::Synced && e.folder && same(e, folder);
        })) << "the folder was not synced after the rename";
    }
}

// Another user who opens the temporary file before it takes over the file's mode keeps it open:
// so it is made readable by its owner alone, whatever the umask, and whatever mode it ends with.
TEST(SafeSave, TheTemporaryFileIsMadeForItsOwnerAlone)
{
    ScratchFolder scratch;
    const QString file = scratch.file(".htpasswd");
    writeBytes(file, "alice:old\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);

    created.clear();
    const mode_t umask = ::umask(0);
    watching = true;
    writeFileSafely(file, "alice:new\r\n");
    watching = false;
    ::umask(umask);

    ASSERT_EQ(readBytes(file), "alice:new\r\n");
    EXPECT_EQ(statOf(file).st_mode & 07777, 0644u) << "the file did not keep its mode";
    ASSERT_EQ(created.size(), 1u) << "no temporary file, or more than one";
    EXPECT_TRUE(created[0].name.startsWith(".htpasswd.")) << created[0].name.toStdString();
    EXPECT_EQ(created[0].mode, 0600u) << "made " << std::oct << created[0].mode;
}

TEST(NoReplaceRename, WhereTheFileSystemHasNoneAHardLinkTakesOnlyAFreeName)
{
    const struct
    {
        const char* row;
        const char* appears; // at the name between the check and the rename
        bool written;
    } cases[] = {{"the name still free", nullptr, true},
                 {"a file appeared at the name", "appeared", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ScratchFolder scratch;
        const QString file = scratch.file(".htpasswd");
        // Recorded as no file: a new one may go there only while the name is free.
        const FileStamp none = stampOf(file);
        noReplaceRefused = 0;
        noReplaceUnsupported = [&] {
            if (c.appears)
                writeBytes(file, c.appears);
        };
        bool changed = false;
        try {
            writeFileSafely(file, "ours", none);
        } catch (const EFileChanged&) {
            changed = true;
        }
        noReplaceUnsupported = nullptr;

        EXPECT_EQ(noReplaceRefused, 1) << "the writer asked for no rename that keeps a taken name";
        EXPECT_EQ(changed, !c.written);
        EXPECT_EQ(readBytes(file), c.written ? "ours" : c.appears);
        EXPECT_EQ(entries(scratch.path()), QStringList{".htpasswd"});
    }
}
