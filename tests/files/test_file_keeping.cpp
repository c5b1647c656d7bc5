// What a save keeps besides the bytes (mode, owner, group, ACLs, extended attributes, hard links),
// by a rename or in place, and what it does where another user or a full disk stands in the way.

#include "TestSupport.h"

#include "Exceptions.h"
#include "FileIO.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QFile>

#include <fcntl.h>
#include <initializer_list>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace platform;
using namespace testing_support;

namespace {

// Debian's nobody and nogroup.
constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

// Linux hands out a file's POSIX ACLs as extended attributes under these names. The access ACL
// rules the file itself; a folder's default ACL is given to what is created in it.
constexpr char AccessAcl[] = "system.posix_acl_access";
constexpr char DefaultAcl[] = "system.posix_acl_default";

// A failed stat is noted as a test failure but does not stop the test: the caller goes on with a
// zeroed struct.
struct stat statOf(const QString& fileName)
{
    struct stat st{};
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0)
        ADD_FAILURE() << "no " << fileName.toStdString();
    return st;
}

QByteArray path(const QString& fileName)
{
    return QFile::encodeName(fileName);
}

// Mode 0640 with a read right for nobody besides.
QByteArray readableByNobody()
{
    // With a mask entry present, the group bits of the mode show the mask, so 6 for the owner, 4
    // for the mask and 0 for others read as 0640, the mode the test sets and expects.
    return posixAcl({{AclTag::UserObj, 6},
                     {AclTag::User, 4, Nobody},
                     {AclTag::GroupObj, 4},
                     {AclTag::Mask, 4},
                     {AclTag::Other, 0}});
}

} // namespace

TEST(KeptOnSave, ModeOwnerGroupAclAttributesAndHardLinks)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to nobody";
    // The writer is told none of this: each row arranges the file or its folder so that the save
    // has to go that way, and the inode compared at the end shows which way it went.
    enum class Way { Rename, SecondLink, NoNewFiles };
    const struct
    {
        const char* row;
        Way way;
    } cases[] = {{"replaced by rename", Way::Rename},
                 {"in place: a second hard link", Way::SecondLink},
                 {"in place: the folder takes no new file", Way::NoNewFiles}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ScratchFolder folder;
        const QString file = folder.file(".htpasswd");
        writeBytes(file, "alice:old\r\n");
        ASSERT_EQ(::chown(path(file).constData(), Nobody, NoGroup), 0);
        ASSERT_EQ(::chmod(path(file).constData(), 0640), 0);
        // Set after the chmod, which would otherwise rewrite the mask entry of the ACL.
        // setAttribute answers with a reason on failure, and a file system that takes no such
        // attribute skips the test.
        for (const auto& [name, value] : {std::pair{"user.note", QByteArray("für den Webserver")},
                                          std::pair{AccessAcl, readableByNobody()}}) {
            if (const QString why = setAttribute(file, name, value); !why.isEmpty())
                GTEST_SKIP() << why.toStdString();
        }
        const ino_t inode = statOf(file).st_ino;
        // A rename would leave the second name on the old inode with the old bytes, so the save
        // must go into the existing file.
        if (c.way == Way::SecondLink) {
            ASSERT_EQ(::link(path(file).constData(), path(folder.file("second")).constData()), 0);
        }
        std::optional<NoNewFiles> noNewFiles;
        if (c.way == Way::NoNewFiles) {
            noNewFiles.emplace(folder.path());
            if (!noNewFiles->failure().isEmpty())
                GTEST_SKIP() << noNewFiles->failure().toStdString();
        }

        const FileStamp stamp = writeFileSafely(file, "alice:new\r\nbob:new\r\n");
        noNewFiles.reset();

        const struct stat after = statOf(file);
        EXPECT_EQ(readBytes(file), "alice:new\r\nbob:new\r\n");
        EXPECT_EQ(after.st_mode & 07777, mode_t(0640));
        EXPECT_EQ(after.st_uid, Nobody);
        EXPECT_EQ(after.st_gid, NoGroup);
        EXPECT_EQ(attribute(file, AccessAcl), readableByNobody());
        EXPECT_EQ(attribute(file, "user.note"), QByteArray("für den Webserver"));
        EXPECT_EQ(after.st_ino != inode, c.way == Way::Rename);
        if (c.way == Way::SecondLink) {
            EXPECT_EQ(readBytes(folder.file("second")), "alice:new\r\nbob:new\r\n");
            EXPECT_EQ(statOf(folder.file("second")).st_ino, after.st_ino);
        }
        EXPECT_TRUE(sameAsRecorded(file, stamp));
        const QStringList names = c.way == Way::SecondLink ? QStringList{".htpasswd", "second"}
                                                           : QStringList{".htpasswd"};
        EXPECT_EQ(entries(folder.path()), names);
    }
}

TEST(KeptOnSave, AFoldersDefaultAclGoesToNewFilesOnly)
{
    ScratchFolder folder;
    const QString file = folder.file("old");
    writeBytes(file, "old");
    // A mode that the inherited ACL below would not produce, so a mode taken over from the folder
    // shows.
    ASSERT_EQ(::chmod(path(file).constData(), 0604), 0);
    const ino_t inode = statOf(file).st_ino;
    const QByteArray inherited = posixAcl({{AclTag::UserObj, 7},
                                           {AclTag::User, 5, Nobody},
                                           {AclTag::GroupObj, 5},
                                           {AclTag::Mask, 5},
                                           {AclTag::Other, 5}});
    // Set only after "old" was written, so that file carries no ACL of its own, and one found on
    // it later could only come from a temporary file made in this folder.
    if (const QString why = setAttribute(folder.path(), DefaultAcl, inherited); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();

    writeFileSafely(file, "new");
    writeFileSafely(folder.file("new"), "new");

    // A new inode proves the save went by rename; written in place, the file would never have met
    // the default ACL.
    EXPECT_NE(statOf(file).st_ino, inode);
    EXPECT_EQ(attribute(file, AccessAcl), std::nullopt);
    EXPECT_EQ(statOf(file).st_mode & 07777, mode_t(0604));
    EXPECT_NE(attribute(folder.file("new"), AccessAcl), std::nullopt);
}

TEST(AnotherUsersSave, KeepsTheOwnerByWritingInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may act as another user";
    // In the sticky folder nobody may not rename over root's file; in the open folder a rename
    // would work but leave the file owned by nobody. Both must be written in place. Their own file
    // can be replaced, hence the new inode, and root's 0644 file is refused even though the folder
    // would allow a rename.
    const struct
    {
        const char* row;
        mode_t folderMode;
        uid_t owner;
        mode_t fileMode;
        const char* answer;
        bool sameInode;
    } cases[] = {
        {"a sticky folder, root's file open to all", 01777, 0, 0666, "written", true},
        {"a folder open to all, root's file open to all", 0777, 0, 0666, "written", true},
        {"a sticky folder, their own file", 01777, Nobody, 0644, "written", false},
        {"root's file that only root may write", 0777, 0, 0644, "Dateizugriff verweigert", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ScratchFolder scratch;
        // Nobody has to pass through the scratch folder to reach the shared one inside it.
        ASSERT_EQ(::chmod(path(scratch.path()).constData(), 0755), 0);
        const QString shared = scratch.file("shared");
        ASSERT_TRUE(QDir().mkdir(shared));
        // The mode mkdir gives is cut by the umask, so the wide open one needs a chmod of its own.
        ASSERT_EQ(::chmod(path(shared).constData(), c.folderMode), 0);
        const QString file = shared + "/.htpasswd";
        writeBytes(file, "alice:old\r\n");
        ASSERT_EQ(::chown(path(file).constData(), c.owner, c.owner == 0 ? 0 : NoGroup), 0);
        ASSERT_EQ(::chmod(path(file).constData(), c.fileMode), 0);
        const ino_t inode = statOf(file).st_ino;

        // An exception is turned into its message inside the callback, so a refusal and a success
        // both come back as one string.
        const QString answer = runAsUser(Nobody, NoGroup, [&] {
            try {
                writeFileSafely(file, "alice:new\r\n");
                return QStringLiteral("written");
            } catch (const Exception& e) {
                return e.message();
            }
        });

        EXPECT_EQ(answer, QString::fromUtf8(c.answer));
        const bool written = answer == "written";
        EXPECT_EQ(readBytes(file), written ? "alice:new\r\n" : "alice:old\r\n");
        EXPECT_EQ(statOf(file).st_uid, c.owner);
        EXPECT_EQ(statOf(file).st_mode & 07777, c.fileMode);
        EXPECT_EQ(statOf(file).st_ino == inode, c.sameInode);
        EXPECT_EQ(entries(shared), QStringList{".htpasswd"});
    }
}

namespace {

// Writes a file until the disk takes no more.
void fillUp(const QString& fileName)
{
    const int fd = ::open(path(fileName).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const QByteArray block(4096, 'f');
    // A short write still counts as progress; the loop ends at the first call that writes nothing
    // or fails.
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    ::close(fd);
}

struct NoRoomCase
{
    const char* row;
    bool secondLink; // in place
};

// A longer content than there is room for fails and leaves the old bytes; with room again the
// same write goes through. The disk is full or the file size limit is reached.
void writeThatWouldNotFit(const NoRoomCase& c, bool sizeLimit)
{
    SCOPED_TRACE(c.row);
    ScratchFolder scratch;
    const QString disk = scratch.file("disk");
    ASSERT_TRUE(QDir().mkdir(disk));
    // tmpfs takes the size limit for a reservation, other file systems leave it to the write.
    std::optional<SmallDisk> mounted;
    if (!sizeLimit) {
        // The old and the longer content take 5 and 10 pages of 4096 bytes, which fit together
        // into the 16 of 64k, so the last write has room for both by rename once the filler is
        // gone.
        mounted.emplace(disk, "64k");
        if (!mounted->failure().isEmpty())
            GTEST_SKIP() << mounted->failure().toStdString();
    }
    const QString file = disk + "/.htpasswd";
    const QString second = disk + "/second";
    const QByteArray old(20000, 'o');
    const QByteArray longer(40000, 'n');
    writeBytes(file, old);
    if (c.secondLink) {
        ASSERT_EQ(::link(path(file).constData(), path(second).constData()), 0);
    }
    if (!sizeLimit)
        fillUp(disk + "/filler");
    const QStringList before = entries(disk);

    {
        // The limit of 30000 lies between the 20000 old bytes and the 40000 new ones, and is
        // lifted at the closing brace so that the retry below can succeed.
        std::optional<FileSizeLimit> limit;
        if (sizeLimit)
            limit.emplace(30000);
        EXPECT_THROW(writeFileSafely(file, longer), EWriteError);
    }

    EXPECT_EQ(readBytes(file), old);
    if (c.secondLink) {
        EXPECT_EQ(readBytes(second), old);
    }
    EXPECT_EQ(entries(disk), before);

    QFile::remove(disk + "/filler");
    writeFileSafely(file, longer);
    EXPECT_EQ(readBytes(file), longer);
    if (c.secondLink) {
        EXPECT_EQ(readBytes(second), longer);
    }
}

constexpr NoRoomCase noRoomCases[] = {{"in place", true}, {"by rename", false}};

} // namespace

TEST(FullDisk, AWriteThatWouldNotFitLeavesTheOldBytes)
{
    for (const NoRoomCase& c : noRoomCases) {
        writeThatWouldNotFit(c, false);
        // GTEST_SKIP in the helper leaves only the helper, so without this the loop would go on to
        // the next row.
        if (IsSkipped())
            return;
    }
}

// Needs no mount, so it runs wherever the disk cannot be made full.
TEST(FileSizeLimit, AWriteThatWouldNotFitLeavesTheOldBytes)
{
    for (const NoRoomCase& c : noRoomCases)
        writeThatWouldNotFit(c, true);
}
