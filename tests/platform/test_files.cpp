/*
 * Checks what writeFileSafely and readWholeFile do to real files in a scratch folder, and which
 * exceptions they throw. Depending on the case, content, mode bits or inode are compared after a
 * write. Where the folder is listed as well, a temporary file left behind would show up.
 */
#include "TestSupport.h"

#include "Exceptions.h"
#include "FileIO.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
using namespace testing_support;

namespace {

class SafeWriter : public testing::Test
{
protected:
    ScratchFolder folder;
    const QString target = folder.file(QStringLiteral("target"));
};

mode_t modeOf(const QString& fileName)
{
    struct stat st
    {
    };
    stat(QFile::encodeName(fileName).constData(), &st);
    // Drops the file type and keeps the permissions with setuid, setgid and sticky. stat() follows
    // links, so a link reports the mode of its target.
    return st.st_mode & 07777;
}

// The inode number tells two ways of writing apart: it stays when a file is overwritten in place
// and differs when a new file is renamed over the old one.
ino_t inodeOf(const QString& fileName)
{
    struct stat st
    {
    };
    stat(QFile::encodeName(fileName).constData(), &st);
    return st.st_ino;
}

} // namespace

TEST_F(SafeWriter, CreatesAndReplacesWholeFiles)
{
    writeFileSafely(target, "first version, rather long");
    // Shorter than the first text, so bytes left over from it would show.
    writeFileSafely(target, "second");
    EXPECT_EQ(readBytes(target), "second");
    writeFileSafely(target, "");
    EXPECT_EQ(readBytes(target), "");
    EXPECT_EQ(entries(folder.path()), QStringList{"target"});
}

TEST_F(SafeWriter, KeepsModeBitsAndWritesThroughSymlinks)
{
    writeBytes(target, "old");
    chmod(QFile::encodeName(target).constData(), 0640);
    const QString link = folder.file(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(target, link));

    writeFileSafely(link, "new");

    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readBytes(target), "new");
    EXPECT_EQ(modeOf(target), mode_t(0640));
}

TEST_F(SafeWriter, RefusesWhatItMustNotReplace)
{
    writeBytes(target, "keep");
    chmod(QFile::encodeName(target).constData(), 0444);
    QDir(folder.path()).mkdir(QStringLiteral("folder"));

    // A read-only file, a folder, an empty name and a path in a folder that does not exist. The
    // message has to quote each name as it was passed in.
    for (const QString& name : {target, folder.file(QStringLiteral("folder")), QString(),
                                folder.file(QStringLiteral("missing/file"))}) {
        try {
            writeFileSafely(name, "new");
            ADD_FAILURE() << "wrote " << name.toStdString();
        } catch (const EFCreateError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Datei %1 kann nicht erstellt werden").arg(name));
        }
    }
    EXPECT_EQ(readBytes(target), "keep");
    EXPECT_EQ(entries(folder.path()), (QStringList{"folder", "target"}));
}

TEST_F(SafeWriter, AFullDiskLeavesTheOldFileAndNoTemporaryFile)
{
    writeBytes(target, "the old content");
    {
        // The limit of 1000 bytes makes the write of 5000 fail as a full disk would. The inner
        // block ends the limit before the checks.
        FileSizeLimit limit(1000);
        EXPECT_THROW(writeFileSafely(target, QByteArray(5000, 'x')), EWriteError);
    }
    EXPECT_EQ(readBytes(target), "the old content");
    EXPECT_EQ(entries(folder.path()), QStringList{"target"});
}

TEST_F(SafeWriter, WritesInPlaceWhereTheFolderTakesNoNewFile)
{
    writeBytes(target, "old");
    const ino_t inode = inodeOf(target);
    NoNewFiles noNewFiles(folder.path());
    if (!noNewFiles.failure().isEmpty())
        GTEST_SKIP() << noNewFiles.failure().toStdString();
    writeFileSafely(target, "new");
    // An existing file can still be overwritten, but a new name would need a new entry in the
    // folder, so here there is nothing to fall back on.
    EXPECT_THROW(writeFileSafely(folder.file("other"), "new"), EFCreateError);
    noNewFiles.release();
    EXPECT_EQ(readBytes(target), "new");
    EXPECT_EQ(inodeOf(target), inode); // in place, not replaced
    EXPECT_EQ(entries(folder.path()), QStringList{"target"});
}

TEST(ReadWholeFile, ReadsRegularFilesOnly)
{
    ScratchFolder folder;
    // bytes() keeps the NUL, where a plain literal converted to QByteArray would stop at it. The
    // content is therefore longer than the limit of 2 used below, which gives EReadError and not
    // EFOpenError.
    writeBytes(folder.file("file"), testing_support::bytes("a\0b"));
    EXPECT_EQ(readWholeFile(folder.file("file")), testing_support::bytes("a\0b"));

    QDir(folder.path()).mkdir("folder");
    mkfifo(QFile::encodeName(folder.file("fifo")).constData(), 0600);
    // Opening a FIFO for reading normally waits for a writer, so the refusal has to come without
    // that wait. The last entry passes an empty name, not the path of the folder.
    for (const char* name : {"missing", "folder", "fifo", ""})
        EXPECT_THROW(readWholeFile(*name ? folder.file(name) : QString()), EFOpenError) << name;
    EXPECT_THROW(readWholeFile(folder.file("file"), 2), EReadError);
    EXPECT_TRUE(fileExists(folder.file("file")));
    EXPECT_FALSE(fileExists(folder.file("folder")));
}
