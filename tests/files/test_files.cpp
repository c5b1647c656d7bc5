/*
 * Checks the safe writer, the whole-file reader, the file stamps and the FileRecord built on them,
 * with real files in a scratch folder. A read, a look or a write yields a FileStamp; tests then
 * change the file and see whether a later check tells the change and a later write is refused.
 * Refusals are checked by exception type, in places by the exact German text, and the folder is
 * listed to show that no temporary file stays. Bare names such as "name" mean files in the scratch
 * folder, so the ScratchFolder must be made first.
 */
#include "TestSupport.h"

#include "Exceptions.h"
#include "FileAccess.h"
#include "FileIO.h"
#include "FileRecord.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <initializer_list>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
using namespace testing_support;

namespace {

// target is built from folder, so it must stay declared after it. It is only a path: no file is
// there until a test writes one.
class SafeWriter : public testing::Test
{
protected:
    ScratchFolder folder;
    const QString target = folder.file(QStringLiteral("target"));
};

// stat follows links, so for a symlink this is the mode of its target. A failed stat gives 0, as
// the struct starts zeroed.
mode_t modeOf(const QString& fileName)
{
    struct stat st{};
    stat(QFile::encodeName(fileName).constData(), &st);
    return st.st_mode & 07777;
}

ino_t inodeOf(const QString& fileName)
{
    struct stat st{};
    stat(QFile::encodeName(fileName).constData(), &st);
    return st.st_ino;
}

} // namespace

TEST_F(SafeWriter, CreatesAndReplacesWholeFiles)
{
    writeFileSafely(target, "first version, rather long");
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

    // A rename onto the link's own name would have put a regular file in its place; the save has
    // to resolve the link and replace the target.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readBytes(target), "new");
    EXPECT_EQ(modeOf(target), mode_t(0640));
}

TEST_F(SafeWriter, RefusesWhatItMustNotReplace)
{
    writeBytes(target, "keep");
    chmod(QFile::encodeName(target).constData(), 0444);
    QDir(folder.path()).mkdir(QStringLiteral("folder"));

    // A read-only file, a folder, an empty name and a name in a folder that does not exist. The
    // read-only file could be replaced by a rename, since its folder is writable, so the writer
    // has to look at the file itself.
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
        // 1000 lies between the 15 old bytes and the 5000 new ones. The inner scope lifts the
        // limit before the checks.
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
    // With no file to write into, a folder that takes no new one leaves nothing to do but fail.
    EXPECT_THROW(writeFileSafely(folder.file("other"), "new"), EFCreateError);
    noNewFiles.release();
    EXPECT_EQ(readBytes(target), "new");
    EXPECT_EQ(inodeOf(target), inode); // in place, not replaced
    EXPECT_EQ(entries(folder.path()), QStringList{"target"});
}

TEST(ReadFile, ReadsRegularFilesOnly)
{
    ScratchFolder folder;
    writeBytes(folder.file("file"), testing_support::bytes("a\0b"));
    EXPECT_EQ(readFile(folder.file("file")).bytes, testing_support::bytes("a\0b"));

    QDir(folder.path()).mkdir("folder");
    // Nobody writes to it: a blocking open would wait for ever.
    mkfifo(QFile::encodeName(folder.file("fifo")).constData(), 0600);
    // Each of these is refused at opening. The empty entry stands for an empty QString, as
    // folder.file would turn it into a path.
    for (const char* name : {"missing", "folder", "fifo", ""})
        EXPECT_THROW(readFile(*name ? folder.file(name) : QString()), EFOpenError) << name;
    // The limit is inclusive: a file of 3 bytes fails at 2 and passes at 3.
    EXPECT_THROW(readFile(folder.file("file"), 2), EReadError);
    EXPECT_EQ(readFile(folder.file("file"), 3).bytes, QByteArray("a\0b", 3));
    EXPECT_TRUE(fileExists(folder.file("file")));
    EXPECT_FALSE(fileExists(folder.file("folder")));
}

TEST(ReadFile, ReadsIntoOneBufferOfTheFilesSizeAndStampsWhatItRead)
{
    ScratchFolder folder;
    // Not a whole number of MiB, so a buffer rounded up or grown in steps would show in the
    // capacity.
    QByteArray bytes(3 * 1024 * 1024 + 17, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    writeBytes(folder.file("big"), bytes);

    const LoadedFile file = readFile(folder.file("big"));
    EXPECT_EQ(file.bytes, bytes);
    EXPECT_EQ(file.bytes.capacity(), bytes.size());
    EXPECT_TRUE(file.stamp.exists);
    EXPECT_EQ(file.stamp.size, bytes.size());
    EXPECT_EQ(file.stamp.digest, fileDigest(bytes));
    EXPECT_EQ(file.stamp, stampOf(folder.file("big")));
}

namespace {

void setMtime(const QString& fileName, qint64 ns)
{
    // The first entry is the access time, left alone by UTIME_OMIT; the second is the modification
    // time, split into seconds and the rest: 1'500'000'000 becomes 1 s and 500'000'000 ns.
    const timespec times[2] = {{0, UTIME_OMIT},
                               {time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)}};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(fileName).constData(), times, 0), 0);
}

void touchNow(const QString& fileName)
{
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(fileName).constData(), nullptr, 0), 0);
}

} // namespace

// The digest of what a write held in memory and of what a check reads from disk in pieces must
// agree at every size, or a touch after a save would count as a change.
TEST(FileStamp, DigestsBytesInMemoryAndOnDiskAlike)
{
    const qsizetype MiB = qsizetype(1) << 20;
    // The sizes around 1 MiB end one byte before it, on it and one byte after it, so that a piece
    // ending there is short, full or followed by a single byte.
    for (const qsizetype size : {qsizetype(0), qsizetype(1), MiB - 1, MiB, MiB + 1, 3 * MiB + 17}) {
        SCOPED_TRACE(size);
        ScratchFolder folder;
        QByteArray bytes(size, 'x');
        for (qsizetype i = 0; i < size; i += 4093)
            bytes[i] = char(i);
        const FileStamp written = writeFileSafely("name", bytes);
        // The new time alone must not count as a change, so the answer rests on the digest.
        touchNow("name");
        EXPECT_TRUE(sameAsRecorded("name", written));
        if (size == 0)
            continue;
        // Only the last byte differs, the size stays and the time is put back, so a digest that
        // missed the end of the file would call it the same.
        bytes.back() = char(bytes.back() + 1);
        writeBytes("name", bytes);
        setMtime("name", written.mtimeNs);
        EXPECT_FALSE(sameAsRecorded("name", written));
    }
}

TEST(FileStamp, TellsAChangedOrReplacedFileFromATouch)
{
    enum class Start { File, Link, Missing };
    const struct
    {
        const char* row;
        Start start;
        std::function<void(const FileStamp&)> change;
        bool same;
    } cases[] = {
        {"unchanged", Start::File, [](const FileStamp&) {}, true},
        {"touched, the same bytes", Start::File, [](const FileStamp&) { touchNow("name"); }, true},
        {"the same size, the time put back", Start::File,
         [](const FileStamp& stamp) {
             // Nine bytes like the original, and with the old time set again, so neither size nor
             // time gives the change away.
             writeBytes("name", "alice:2\r\n");
             setMtime("name", stamp.mtimeNs);
         },
         false},
        {"grown", Start::File, [](const FileStamp&) { writeBytes("name", "alice:1\r\nbob:2\r\n"); },
         false},
        {"replaced by rename, the same bytes", Start::File,
         [](const FileStamp&) {
             // The bytes match but the rename brings another inode, which counts as a replaced
             // file.
             writeBytes("copy", "alice:1\r\n");
             ASSERT_EQ(std::rename("copy", "name"), 0);
         },
         false},
        {"removed", Start::File, [](const FileStamp&) { QFile::remove("name"); }, false},
        {"a link, its target touched", Start::Link, [](const FileStamp&) { touchNow("a"); }, true},
        {"a link pointed at a copy", Start::Link,
         [](const FileStamp&) {
             writeBytes("b", "alice:1\r\n");
             QFile::remove("name");
             ASSERT_TRUE(QFile::link("b", "name"));
         },
         false},
        {"a link replaced by its target", Start::Link,
         [](const FileStamp&) {
             // The name now reaches the same inode and bytes directly; what has to count is that
             // it is no longer a symlink.
             QFile::remove("name");
             ASSERT_EQ(::link("a", "name"), 0);
         },
         false},
        {"still missing", Start::Missing, [](const FileStamp&) {}, true},
        {"appeared where none was", Start::Missing,
         [](const FileStamp&) { writeBytes("name", ""); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ScratchFolder folder;
        writeBytes("a", "alice:1\r\n");
        if (c.start == Start::File)
            writeBytes("name", "alice:1\r\n");
        if (c.start == Start::Link) {
            ASSERT_TRUE(QFile::link("a", "name"));
        }
        // A missing file cannot be read, only stamped; its stamp then records that nothing was
        // there.
        const FileStamp stamp =
            c.start == Start::Missing ? stampOf("name") : readFile("name").stamp;
        EXPECT_EQ(stamp.exists, c.start != Start::Missing);
        EXPECT_EQ(stamp.isSymlink, c.start == Start::Link);

        c.change(stamp);

        EXPECT_EQ(sameAsRecorded("name", stamp), c.same);
        EXPECT_EQ(sameAsRecorded(folder.file("name"), stamp), c.same);
    }
}

TEST_F(SafeWriter, WritesOnlyWhileTheFileIsTheOneRecorded)
{
    enum class Way { Rename, InPlace, NewFile };
    const struct
    {
        const char* row;
        Way way;
    } cases[] = {{"replaced by rename", Way::Rename},
                 {"written in place", Way::InPlace},
                 {"a new file", Way::NewFile}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        QFile::remove(target);
        QFile::remove(folder.file("link"));
        if (c.way != Way::NewFile)
            writeBytes(target, "loaded");
        if (c.way == Way::InPlace) {
            // A hard link despite its name: the second link is what makes the writer go in place.
            ASSERT_EQ(::link("target", "link"), 0);
        }
        FileStamp stamp = c.way == Way::NewFile ? stampOf(target) : readFile(target).stamp;

        // Each write's stamp is handed to the next one; with the stamp from the load, the second
        // save would take the first for an outside change.
        stamp = writeFileSafely(target, "ours, first", stamp);
        EXPECT_EQ(readBytes(target), "ours, first");
        EXPECT_TRUE(sameAsRecorded(target, stamp));
        stamp = writeFileSafely(target, "ours, second", stamp);
        EXPECT_TRUE(sameAsRecorded(target, stamp));

        // Someone else's save in between: the same size, so only the bytes tell.
        writeBytes(target, "theirs, 2nd!");
        // Both "ours, second" and "theirs, 2nd!" have 12 bytes. This stamp is taken to show
        // afterwards that the refused write did not touch the file at all.
        const FileStamp theirs = stampOf(target);
        try {
            writeFileSafely(target, "ours, third", stamp);
            ADD_FAILURE() << "overwrote the outside change";
        } catch (const EFileChanged& e) {
            EXPECT_EQ(
                e.message(),
                QStringLiteral("Datei %1 wurde inzwischen von einem anderen Programm geändert")
                    .arg(target));
        }
        EXPECT_EQ(readBytes(target), "theirs, 2nd!");
        EXPECT_EQ(stampOf(target), theirs);
        const QStringList expected =
            c.way == Way::InPlace ? QStringList{"link", "target"} : QStringList{"target"};
        EXPECT_EQ(entries(folder.path()), expected);
    }
}

TEST_F(SafeWriter, WritesNoFileThatAppearedOrWasRemovedSinceTheRecord)
{
    // The stamp of a missing file demands that the name is still free at the write.
    const FileStamp none = stampOf(target);
    writeBytes(target, "appeared");
    EXPECT_THROW(writeFileSafely(target, "ours", none), EFileChanged);
    EXPECT_EQ(readBytes(target), "appeared");

    // The other way round: the record of an existing file must not let a write bring the removed
    // file back.
    const FileStamp loaded = readFile(target).stamp;
    QFile::remove(target);
    EXPECT_THROW(writeFileSafely(target, "ours", loaded), EFileChanged);
    EXPECT_EQ(entries(folder.path()), QStringList());
}

TEST(FileErrors, SayWhatTheSystemSaid)
{
    // EACCES and EPERM share one text; the other two appear by number, 5 for EIO and 6 for ENXIO
    // on Linux.
    const struct
    {
        int error;
        const char* text;
    } cases[] = {{EACCES, "Dateizugriff verweigert"},
                 {EPERM, "Dateizugriff verweigert"},
                 {EIO, "E/A-Fehler 5"},
                 {ENXIO, "E/A-Fehler 6"}};
    for (const auto& c : cases) {
        const EInOutError error(c.error);
        EXPECT_EQ(error.message(), QString::fromUtf8(c.text)) << c.error;
        EXPECT_EQ(error.errorCode(), c.error);
    }
}

TEST(FileRecord, TellsWhatHappenedSinceTheLoadAndNeverWritesAFileItCouldNotTakeIn)
{
    using Change = FileRecord::Change;
    const struct
    {
        const char* row;
        bool loaded; // a file was there to load
        // Gets the record because the row that was not taken in is made by calling loadFailed on
        // it, not by touching the file.
        std::function<void(FileRecord&)> after;
        Change change;
    } cases[] = {
        {"unchanged", true, [](FileRecord&) {}, Change::None},
        {"edited", true, [](FileRecord&) { writeBytes("name", "alice:1\r\nbob:2\r\n"); },
         Change::Edited},
        {"replaced", true,
         [](FileRecord&) {
             writeBytes("other", "alice:1\r\n");
             ASSERT_EQ(std::rename("other", "name"), 0);
         },
         Change::Replaced},
        {"removed", true, [](FileRecord&) { QFile::remove("name"); }, Change::Removed},
        {"still none", false, [](FileRecord&) {}, Change::None},
        {"appeared", false, [](FileRecord&) { writeBytes("name", ""); }, Change::Appeared},
        // The list or the memo failed on the bytes: they were never shown.
        {"not taken in", true, [](FileRecord& r) { r.loadFailed("name", "kaputt"); },
         Change::NotLoaded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ScratchFolder folder;
        if (c.loaded)
            writeBytes("name", "alice:1\r\n");
        FileRecord record;
        // Loading a missing file throws, yet the record must remember that none was there: the
        // rows without a file tell None or Appeared from that.
        if (c.loaded)
            EXPECT_EQ(record.load("name"), "alice:1\r\n");
        else
            EXPECT_THROW(record.load("name"), EFOpenError);
        c.after(record);

        // The record is pinned to the absolute path: either spelling of the name means it.
        const FileRecord::Status status = record.status(folder.file("name"));
        EXPECT_EQ(status.change, c.change);
        // Even a fresh status does not permit this write: it would replace bytes that were never
        // shown. The file must still hold them.
        if (c.change == Change::NotLoaded) {
            EXPECT_EQ(record.loadFailure("name"), "kaputt");
            EXPECT_THROW(record.write("name", "x\r\n", status), EFCreateError);
            EXPECT_EQ(readBytes("name"), "alice:1\r\n");
            continue;
        }
        // A write agreed on what the check saw goes through, and is the new record.
        record.write("name", "neu\r\n", status);
        EXPECT_EQ(readBytes("name"), "neu\r\n");
        EXPECT_EQ(record.status("name").change, Change::None);
    }
    EXPECT_EQ(FileRecord().status("elsewhere").change, Change::None);
}

namespace {

// The program's own access, telling each call it passes on.
class LoggedAccess final : public FileAccess
{
public:
    LoadedFile read(const QString& fileName, qint64 maxSize) override
    {
        log << "read " + fileName;
        return ownAccess().read(fileName, maxSize);
    }
    FileStamp read(const QString& fileName, qint64 maxSize, const ReadWholeTaker& take) override
    {
        log << "read and hand over " + fileName;
        return ownAccess().read(fileName, maxSize, take);
    }
    FileStamp read(const QString& fileName, qint64 maxSize, const ReadPieceTaker& take,
                   const KnownBytes* known) override
    {
        log << "read in pieces " + fileName;
        return ownAccess().read(fileName, maxSize, take, known);
    }
    FileStamp write(const QString& fileName, ByteSource& bytes,
                    const std::optional<FileStamp>& expected) override
    {
        log << "write " + fileName;
        expectedAtWrite = expected;
        return ownAccess().write(fileName, bytes, expected);
    }
    FileStamp stamp(const QString& fileName) override
    {
        log << "stamp " + fileName;
        return ownAccess().stamp(fileName);
    }
    bool same(const QString& fileName, const FileStamp& recorded) override
    {
        log << "same " + fileName;
        return ownAccess().same(fileName, recorded);
    }

    QStringList log;
    std::optional<FileStamp> expectedAtWrite;
};

} // namespace

TEST(FileRecord, ReadsLooksAndWritesThroughTheAccessItIsGiven)
{
    ScratchFolder folder;
    const QString name = folder.file("name");
    writeBytes(name, "alice:1\r\n");
    LoggedAccess access;
    FileRecord record;
    // Kept by reference, so access is declared first and outlives the record.
    record.setAccess(access);
    EXPECT_EQ(&record.access(), &access);

    EXPECT_EQ(record.load(name), "alice:1\r\n");
    QByteArray pieces;
    // The shape of the callback picks the overload: three arguments take the file in pieces, one
    // QByteArray takes it whole.
    record.load(name, -1, [&](QByteArrayView piece, qint64, qint64) { pieces += piece; });
    EXPECT_EQ(pieces, "alice:1\r\n");
    QByteArray whole;
    record.load(name, -1, [&](QByteArray bytes) { whole = bytes; });
    EXPECT_EQ(whole, "alice:1\r\n");
    writeBytes(name, "alice:1\r\nbob:2\r\n");
    const FileRecord::Status status = record.status(name);
    EXPECT_EQ(status.change, FileRecord::Change::Edited);
    record.write(name, "neu\r\n", status);

    // The status check of the edited file shows as two calls, same and then stamp; the write
    // follows with no further look through the access, as it carries status.now as the expected
    // stamp.
    EXPECT_EQ(access.log,
              QStringList({"read " + name, "read in pieces " + name, "read and hand over " + name,
                           "same " + name, "stamp " + name, "write " + name}));
    EXPECT_EQ(access.expectedAtWrite, status.now);
    EXPECT_EQ(readBytes(name), "neu\r\n");
    EXPECT_EQ(&FileRecord().access(), &ownAccess());
}

TEST(WorkingFolder, RelativeNamesResolveAgainstItAndTheProcessStaysWhereItWas)
{
    ScratchFolder folder;
    QDir(folder.path()).mkdir("site");
    const QString site = folder.file("site");
    // Changes only what relative names are resolved against; the process's current directory stays
    // the scratch folder, as checked at the end.
    setWorkingFolder(site);
    writeFileSafely(".htpasswd", "a:1\r\n");
    EXPECT_TRUE(fileExists(".htpasswd"));
    EXPECT_EQ(readFile(".htpasswd").bytes, "a:1\r\n");
    FileRecord record;
    record.load(".htpasswd");
    // Pinned: a later choice of another folder does not move the record.
    setWorkingFolder(folder.path());
    EXPECT_EQ(record.status(site + "/.htpasswd").change, FileRecord::Change::None);
    // The relative name means the new folder's file now, of which there is none.
    EXPECT_EQ(record.status(".htpasswd").change, FileRecord::Change::None);
    // The working folder is state of the whole program, so it is set back for the tests that
    // follow.
    setWorkingFolder(QString());

    EXPECT_EQ(QDir::currentPath(), folder.path());
    EXPECT_EQ(entries(site), QStringList{".htpasswd"});
    EXPECT_EQ(entries(folder.path()), QStringList{"site"});
}

// Started in a folder since removed, the process's current directory has no name, and Qt would
// resolve a relative name against "/".
TEST(WorkingFolder, ARelativeNameIsRefusedWhileTheStartFolderIsGone)
{
    ScratchFolder folder;
    const QString gone = folder.file("gone");
    ASSERT_TRUE(QDir().mkdir(gone));
    // The process has to stand in the folder while it is removed, which Linux allows.
    ASSERT_EQ(::chdir(QFile::encodeName(gone).constData()), 0);
    ASSERT_TRUE(QDir().rmdir(gone));
    // An empty name drops any chosen folder and falls back to the one the process was started in,
    // now gone.
    setWorkingFolder(QString());
    // Noted beforehand, as the machine may already have such a file; the test only asks that
    // nothing appeared or vanished there.
    const bool rootHadOne = QFile::exists("/.htpasswd");
    const QString refused = "Datei .htpasswd ist nicht erreichbar: Der Ordner, in dem das Programm "
                            "gestartet wurde, besteht nicht mehr. Wählen Sie zuerst eine Datei in "
                            "einem bestehenden Ordner";
    EXPECT_EQ(workingFolder(), QString());
    // Resolving, writing, reading, recording and merely asking all have to refuse with the same
    // message.
    const std::function<void()> steps[] = {
        [] { absoluteName(".htpasswd"); },
        [] { writeFileSafely(".htpasswd", "a:1\r\n"); },
        [] { readFile(".htpasswd"); },
        [] { FileRecord().load(".htpasswd"); },
        [] { FileRecord().status(".htpasswd"); },
        [] { fileExists(".htpasswd"); },
    };
    for (const auto& step : steps) {
        try {
            step();
            ADD_FAILURE() << "not refused";
        } catch (const EFileUnreachable& failure) {
            EXPECT_EQ(failure.message(), refused);
        }
    }
    EXPECT_EQ(QFile::exists("/.htpasswd"), rootHadOne);
    // An absolute name still means its file.
    writeFileSafely(folder.file(".htpasswd"), "a:1\r\n");
    EXPECT_EQ(readFile(folder.file(".htpasswd")).bytes, "a:1\r\n");
    // Back to a folder that exists, so the process no longer stands in the removed one when the
    // scratch folder is cleaned up.
    ASSERT_EQ(::chdir(QFile::encodeName(folder.path()).constData()), 0);
}
