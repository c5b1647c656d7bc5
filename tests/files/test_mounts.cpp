// The file layer on a mounted folder whose attributes are stale or missing and whose server fails
// or goes: a FUSE file system of the tests' own (fake_mount.cpp) over a backing folder, whose
// bytes every row checks.

#include "TestSupport.h"

#include "AskedWrite.h"
#include "Exceptions.h"
#include "FakeMount.h"
#include "FileIO.h"
#include "FileRecord.h"
#include "MadeBytes.h"
#include "Sshfs.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <initializer_list>
#include <ios>
#include <optional>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace platform;
using namespace testing_support;

namespace {

// The result is a temporary, so constData() on it is good for the one call it is passed to.
QByteArray path(const QString& fileName)
{
    return QFile::encodeName(fileName);
}

// 16 bytes; the same-size changes below are measured against it. It has to stay above
// outsideChanges, whose first row appends to it while the file's globals are being set up in
// order.
const QByteArray Old = "anna:1\r\nbert:2\r\n";

// Gives each test two views of the same file: backing is the server's side, where changes are made
// and results checked, and mounted is the client's side, which the file layer works on.
class Mounted : public testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(backing);
        QDir().mkpath(mounted);
        // Both folders must exist before the mount. The control path lies outside them, so it does
        // not turn up in the listings of backing.
        mount.emplace(backing, mounted, folder.file("control"));
        if (!mount->failure().isEmpty())
            GTEST_SKIP() << mount->failure().toStdString();
    }
    // Ends the mount before the scratch folder around it is removed.
    void TearDown() override { mount.reset(); }

    // The file as the loaded one, read through the mount once more so that the kernel keeps its
    // pages, and its attributes frozen from here on, as a client's cache keeps them.
    void loadOld(FileRecord& record)
    {
        writeBytes(backing + "/.htpasswd", Old);
        // Comes before the attributes are frozen, so the record describes the file as it really
        // is.
        ASSERT_EQ(record.load(name), Old);
        ASSERT_EQ(readBytes(name), Old);
        mount->set({"stale"});
    }

    ScratchFolder folder;
    const QString backing = folder.file("backing");
    const QString mounted = folder.file("site");
    const QString name = mounted + "/.htpasswd";
    // Optional so that SetUp can build it after the folders exist and a test can drop it and mount
    // afresh.
    std::optional<FakeMount> mount;
};

struct stat statOf(const QString& fileName)
{
    struct stat st{};
    EXPECT_EQ(::stat(path(fileName).constData(), &st), 0) << fileName.toStdString();
    return st;
}

// An environment variable set or unset while the object lives.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const std::optional<QByteArray>& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedVariable()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// Restores access and modification time. The inode change time still moves, since no call sets it.
void putTimesBack(const QString& fileName, const struct stat& st)
{
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path(fileName).constData(), times, 0), 0);
}

struct OutsideChange
{
    const char* name;
    // The file's whole content after the change, not just the part added.
    QByteArray after;
    bool putsTheTimeBack;
    bool byRename;
};

// The last two rows keep the 16 bytes of Old and its modification time, so neither size nor time
// betrays them. The last one also brings in a new inode.
const OutsideChange outsideChanges[] = {
    {"a user added", Old + "emil:3\r\n", false, false},
    {"a user removed", "anna:1\r\n", false, false},
    {"a password replaced at the same size, the mtime put back", "anna:1\r\nbert:9\r\n", true,
     false},
    {"the file replaced by a rename, the mtime put back", "anna:1\r\ncarl:2\r\n", true, true},
};

} // namespace

TEST_F(Mounted, AnOutsideChangeIsSeenPastStaleAttributesAndCachedPages)
{
    for (const OutsideChange& change : outsideChanges) {
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(std::string(change.name) + (yes ? ", then reloaded" : ", answered no"));
            // Lifts the "stale" that loadOld set in the round before; otherwise this round would
            // load through frozen attributes.
            mount->set({});
            FileRecord record;
            loadOld(record);
            // Agreed before the outside change and used for both writes below, as when somebody
            // else saves while a question to the user is open.
            const FileRecord::Status agreed = record.status(name);
            ASSERT_EQ(agreed.change, FileRecord::Change::None);
            EXPECT_FALSE(agreed.mayBeStale);

            const QString file = backing + "/.htpasswd";
            // Taken on the server's side and before the change, so that the old times can be put
            // back afterwards.
            const struct stat before = statOf(file);
            if (change.byRename) {
                writeBytes(backing + "/new", change.after);
                ASSERT_EQ(::rename(path(backing + "/new").constData(), path(file).constData()), 0);
            } else {
                writeBytes(file, change.after);
            }
            if (change.putsTheTimeBack)
                putTimesBack(file, before);

            // Which kind of change is reported is left open, since it may depend on what the mount
            // lets through; None would be wrong for every row.
            EXPECT_NE(record.status(name).change, FileRecord::Change::None);
            EXPECT_THROW(record.write(name, Old + "ours:4\r\n", agreed), EFileChanged);
            // The stamp inside the status protects a direct write just as the record protects its
            // own.
            EXPECT_THROW(writeFileSafely(name, "ours:4\r\n", agreed.now), EFileChanged);
            if (yes) {
                // The command goes on with the file as it is now.
                const QByteArray now = record.load(name);
                // The reload must deliver the bytes now on the server, although the kernel still
                // holds the old pages and attributes.
                EXPECT_EQ(now, change.after);
                record.write(name, now + "ours:4\r\n", record.status(name));
                EXPECT_EQ(readBytes(file), change.after + "ours:4\r\n");
            } else {
                EXPECT_EQ(readBytes(file), change.after);
            }
            // Neither the refused writes nor the accepted one leave a copy beside the file.
            EXPECT_EQ(entries(backing), QStringList{".htpasswd"});
        }
    }
}

class YesAsker final : public FileAsker
{
public:
    bool ask(const FileQuestion&) override
    {
        ++asked;
        if (whileAsked)
            whileAsked();
        return true;
    }
    int asked = 0;
    std::function<void()> whileAsked;
};

TEST_F(Mounted, AMergingCommandReadsTheFileOnceAndAgainOnlyAfterAQuestion)
{
    const QString file = backing + "/.htpasswd";
    std::vector<const OutsideChange*> rows{nullptr};
    for (const OutsideChange& change : outsideChanges)
        rows.push_back(&change);
    for (const OutsideChange* change : rows) {
        SCOPED_TRACE(change ? change->name : "unchanged");
        mount->set({});
        FileRecord record;
        loadOld(record);
        const QByteArray now = change ? change->after : Old;
        if (change) {
            const struct stat before = statOf(file);
            if (change->byRename) {
                writeBytes(backing + "/new", now);
                ASSERT_EQ(::rename(path(backing + "/new").constData(), path(file).constData()), 0);
            } else {
                writeBytes(file, now);
            }
            if (change->putsTheTimeBack)
                putTimesBack(file, before);
        }
        mount->set({"stale", "count-reads"});
        YesAsker asker;
        QByteArray merged = Old;
        const WriteOutcome outcome =
            askedWrite(record, name, asker,
                       {.reload =
                            [&](const FileRecord::Status& seen) {
                                EXPECT_TRUE(seen.bytes);
                                merged = record.load(name, seen);
                            },
                        .content = [&] { return ownedBytes(merged + "ours:4\r\n"); }});
        EXPECT_EQ(outcome, WriteOutcome::Written);
        EXPECT_EQ(asker.asked, change ? 1 : 0);
        EXPECT_EQ(merged, now);
        EXPECT_EQ(readBytes(file), now + "ours:4\r\n");
        // The write's own check is the one look at an unchanged file; a change it finds is asked
        // about and merged from what it read, and only the write after the question checks
        // again. Where the file shrank under a stale size, the kernel serves the rest of that
        // size from a page it reads once more: the same bytes again, counted at the server.
        const qsizetype pageReadAgain = now.size() < Old.size() ? now.size() : 0;
        EXPECT_EQ(mount->bytesRead(), (change ? 2 : 1) * (now.size() + pageReadAgain));
        EXPECT_EQ(entries(backing), QStringList{".htpasswd"});
        // What the merge took in is the record: the next write goes through without a question.
        EXPECT_EQ(record.status(name).change, FileRecord::Change::None);
    }
}

// The merge takes in what the look read; what changed while the question was open is found by the
// write's own check, and nothing is written over it.
TEST_F(Mounted, AChangeWhileTheQuestionIsOpenIsFoundBeforeTheWrite)
{
    const QString file = backing + "/.htpasswd";
    FileRecord record;
    loadOld(record);
    writeBytes(file, "anna:1\r\n");
    YesAsker asker;
    asker.whileAsked = [&] { writeBytes(file, "anna:1\r\nzoe:5\r\n"); };
    QByteArray merged;
    const WriteOutcome outcome = askedWrite(
        record, name, asker,
        {.reload = [&](const FileRecord::Status& seen) { merged = record.load(name, seen); },
         .content = [&] { return ownedBytes(merged + "ours:4\r\n"); }});
    EXPECT_EQ(outcome, WriteOutcome::ChangedMeanwhile);
    EXPECT_EQ(asker.asked, 1);
    EXPECT_EQ(merged, "anna:1\r\n");
    EXPECT_EQ(readBytes(file), "anna:1\r\nzoe:5\r\n");
    EXPECT_EQ(entries(backing), QStringList{".htpasswd"});
}

TEST_F(Mounted, AnUnchangedFileIsWrittenInPlaceThroughACopy)
{
    FileRecord record;
    loadOld(record);
    // Read from the backing folder, because the mount need not show the server's inode numbers.
    const ino_t inode = statOf(backing + "/.htpasswd").st_ino;
    record.write(name, Old + "ours:4\r\n", record.status(name));
    EXPECT_EQ(readBytes(backing + "/.htpasswd"), Old + "ours:4\r\n");
    EXPECT_EQ(statOf(backing + "/.htpasswd").st_ino, inode);
    EXPECT_EQ(entries(backing), QStringList{".htpasswd"});
    // Our own write is the record now: the next one goes through without a question.
    EXPECT_EQ(record.status(name).change, FileRecord::Change::None);
    // Shrinks the file from 24 bytes to 8, so writing in place must also cut off the old tail.
    record.write(name, "anna:1\r\n", record.status(name));
    EXPECT_EQ(readBytes(backing + "/.htpasswd"), "anna:1\r\n");
}

// A file replaced by a rename would lose its second hard link, its attribute and its access list.
// The mount shows none of them, so the writer cannot know and has to keep the inode.
TEST_F(Mounted, WhatTheMountCannotShowIsKept)
{
    const QString file = backing + "/.htpasswd";
    writeBytes(file, Old);
    QDir().mkpath(backing + "/elsewhere");
    ASSERT_EQ(::link(path(file).constData(), path(backing + "/elsewhere/link").constData()), 0);
    // setAttribute returns the error text, empty on success. Without attributes on the backing
    // file system there would be nothing to keep, hence the skip.
    const QString noteFailure = setAttribute(file, "user.note", "Vereinsseite");
    if (!noteFailure.isEmpty())
        GTEST_SKIP() << "the backing folder keeps no attributes: " << noteFailure.toStdString();
    const QByteArray acl = posixAcl({{AclTag::UserObj, 6},
                                     {AclTag::User, 4, 65534},
                                     {AclTag::GroupObj, 4},
                                     {AclTag::Mask, 4},
                                     {AclTag::Other, 0}});
    ASSERT_EQ(setAttribute(file, "system.posix_acl_access", acl), QString());
    // Read back after setting, so that the later comparison is with the form the file system
    // returns and not with the bytes handed in.
    const std::optional<QByteArray> aclKept = attribute(file, "system.posix_acl_access");
    mount->set({"no-attr"});

    FileRecord record;
    ASSERT_EQ(record.load(name), Old);
    ASSERT_EQ(statOf(name).st_nlink, nlink_t(1)); // what the client sees
    record.write(name, Old + "ours:4\r\n", record.status(name));

    EXPECT_EQ(readBytes(file), Old + "ours:4\r\n");
    // The second name shows the new content only if the same inode was written.
    EXPECT_EQ(readBytes(backing + "/elsewhere/link"), Old + "ours:4\r\n");
    EXPECT_EQ(statOf(file).st_nlink, nlink_t(2));
    EXPECT_EQ(attribute(file, "user.note"), QByteArray("Vereinsseite"));
    EXPECT_EQ(attribute(file, "system.posix_acl_access"), aclKept);
    EXPECT_EQ(entries(backing), (QStringList{".htpasswd", "elsewhere"}));
}

TEST_F(Mounted, AFailedWriteLeavesTheOldFileAndRemovesItsCopyOrNamesIt)
{
    const QString file = backing + "/.htpasswd";
    const QByteArray ours = Old + "ours:4\r\n";
    struct Case
    {
        const char* name;
        std::initializer_list<const char*> fault;
        // The message; %1 is the copy left beside the file.
        QString message;
        std::optional<QByteArray> copy; // what the copy left holds
    };
    const Case cases[] = {
        {"the file itself takes no byte",
         {"fail-write .htpasswd"},
         "E/A-Fehler 5. Der neue Inhalt steht vollständig in %1.",
         ours},
        {"the connection drops while the file is written",
         {"drop-write .htpasswd"},
         "Datei " + name +
             " ist nicht erreichbar: Verbindung unterbrochen. Der neue Inhalt steht vollständig "
             "in %1.",
         ours},
        {"the copy takes no byte", {"fail-write .htpasswd."}, "E/A-Fehler 5", std::nullopt},
        {"the copy takes no byte and cannot be removed",
         {"fail-write .htpasswd.", "fail-unlink"},
         "E/A-Fehler 5. Die temporäre Datei %1 konnte nicht entfernt werden.",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mount->set({});
        for (const QString& entry : entries(backing))
            QFile::remove(backing + '/' + entry);
        FileRecord record;
        writeBytes(file, Old);
        ASSERT_EQ(record.load(name), Old);
        mount->set(c.fault);
        QString message;
        try {
            record.write(name, ours, record.status(name));
            ADD_FAILURE() << "wrote";
        } catch (const Exception& failure) {
            message = failure.message();
        }
        mount->set({});
        EXPECT_EQ(readBytes(file), Old);
        const QStringList left = entries(backing).filter(QRegularExpression("^\\.htpasswd\\."));
        if (!c.copy) {
            EXPECT_EQ(message, c.message);
            EXPECT_EQ(left, QStringList());
        } else {
            ASSERT_EQ(left.size(), 1);
            EXPECT_EQ(message, c.message.arg(mounted + '/' + left.front()));
            EXPECT_EQ(readBytes(backing + '/' + left.front()), *c.copy);
            // It holds the new hashes: no one else may read them there.
            struct stat st{};
            ASSERT_EQ(::stat(QFile::encodeName(backing + '/' + left.front()).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0600u)
                << "the copy left is " << std::oct << (st.st_mode & 07777);
        }
        // The record still knows the old file: a later save goes through.
        record.write(name, ours, record.status(name));
        EXPECT_EQ(readBytes(file), ours);
    }
}

// A server folder the user may not add to: the whole new content goes to a private file of the
// user's own first, which a good write removes and a failed one names; with no such file either,
// nothing is written.
TEST_F(Mounted, WithNoCopyBesideTheFileACompleteCopyGoesToTheUsersOwnFolder)
{
    const QString file = backing + "/.htpasswd";
    const QByteArray ours = Old + "ours:4\r\n";
    const QString home = folder.file("home");
    const QString state = home + "/.local/state/pfortwerk";
    const ScopedVariable homeSet("HOME", path(home));
    const ScopedVariable stateUnset("XDG_STATE_HOME", std::nullopt);
    const ScopedVariable cacheUnset("XDG_CACHE_HOME", std::nullopt);
    QDir().mkpath(home);
    struct Case
    {
        const char* name;
        std::initializer_list<const char*> fault;
        bool homeTakesNoFolder;
        QString message; // %1: the private copy left
        QByteArray after;
    };
    const Case cases[] = {
        {"a good write", {"no-create"}, false, "", ours},
        {"the file itself takes no byte",
         {"no-create", "fail-write .htpasswd"},
         false,
         "E/A-Fehler 5. Der neue Inhalt steht vollständig in %1.",
         Old},
        {"no private folder can be made either",
         {"no-create"},
         true,
         "Datei " + name +
             " wurde nicht geschrieben: Eine vollständige Kopie des neuen Inhalts lässt sich "
             "weder neben ihr noch in einem privaten Ordner des Benutzers anlegen",
         Old},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mount->set({});
        QDir(home).removeRecursively();
        QDir().mkpath(home);
        if (c.homeTakesNoFolder) {
            writeBytes(home + "/.local", "");
            writeBytes(home + "/.cache", "");
        }
        FileRecord record;
        writeBytes(file, Old);
        ASSERT_EQ(record.load(name), Old);
        mount->set(c.fault);
        QString message;
        try {
            record.write(name, ours, record.status(name));
        } catch (const Exception& failure) {
            message = failure.message();
        }
        mount->set({});
        EXPECT_EQ(readBytes(file), c.after);
        EXPECT_EQ(entries(backing), QStringList{".htpasswd"});
        const QStringList left = QDir(state).exists() ? entries(state) : QStringList();
        if (c.message.contains("%1")) {
            ASSERT_EQ(left.size(), 1);
            const QString copy = state + '/' + left.front();
            EXPECT_EQ(message, c.message.arg(copy));
            EXPECT_EQ(readBytes(copy), ours);
            EXPECT_EQ(statOf(copy).st_mode & 07777, 0600u);
        } else {
            EXPECT_EQ(message, c.message);
            EXPECT_EQ(left, QStringList());
        }
        if (!c.homeTakesNoFolder) {
            EXPECT_EQ(statOf(state).st_mode & 07777, 0700u);
        }
    }
}

// A large file read in pieces, past the size the stale attributes give, and written from a source
// through the copy beside it.
TEST_F(Mounted, AStreamedReadGoesToTheEndAndASourceIsWrittenInPlace)
{
    constexpr qsizetype MiB = qsizetype(1) << 20;
    const QString file = backing + "/.htpasswd";
    writeBytes(file, madeBytes(2 * MiB + 3, 10));
    ASSERT_EQ(readBytes(name).size(), 2 * MiB + 3);
    mount->set({"stale"});
    // Grown within the piece the stale size ends in: the kernel answers a read that starts past
    // the size it holds with nothing, whatever the server has.
    const QByteArray grown = madeBytes(3 * MiB - 5, 10);
    writeBytes(file, grown);

    QByteArray taken;
    qint64 done = 0;
    const FileStamp read = readFile(name, -1, [&](QByteArrayView piece, qint64 to, qint64) {
        EXPECT_TRUE(piece.size() == ReadPieceBytes || to == grown.size()) << "at " << to;
        taken.append(piece);
        done = to;
    });
    EXPECT_TRUE(sameBytes(taken, grown));
    EXPECT_EQ(done, grown.size());
    EXPECT_EQ(read, readFile(name).stamp);
    EXPECT_TRUE(sameAsRecorded(name, read));
    // The attributes of a mount do not vouch for the bytes: a known digest is never taken there.
    FileStamp claimed = read;
    claimed.digest = fileDigest("not these bytes");
    EXPECT_EQ(readFile(
                  name, -1, [](QByteArrayView, qint64, qint64) {}, KnownBytes{grown, claimed}),
              read);
    QByteArray whole;
    EXPECT_EQ(readFile(name, -1, [&](QByteArray bytes) { whole = bytes; }), read);
    EXPECT_TRUE(sameBytes(whole, grown));
    // The stale size passes the limit; the bytes past it do not.
    EXPECT_THROW(readFile(name, grown.size() - 1, [](QByteArrayView, qint64, qint64) {}),
                 EReadError);

    const ino_t inode = statOf(file).st_ino;
    MadeSource failing(4 * MiB + 1, 11, MiB);
    EXPECT_THROW(writeFileSafely(name, failing, read), SourceFailed);
    EXPECT_TRUE(sameBytes(readBytes(file), grown));
    EXPECT_EQ(entries(backing), QStringList{".htpasswd"});

    MadeSource source(4 * MiB + 1, 11);
    const FileStamp written = writeFileSafely(name, source, read);
    EXPECT_TRUE(sameBytes(readBytes(file), madeBytes(4 * MiB + 1, 11)));
    EXPECT_EQ(source.passes, 1);
    EXPECT_EQ(statOf(file).st_ino, inode);
    EXPECT_EQ(entries(backing), QStringList{".htpasswd"});
    EXPECT_TRUE(sameAsRecorded(name, written));
}

TEST_F(Mounted, AFileOutOfReachIsNeitherTakenForDeletedNorMadeAgain)
{
    struct Case
    {
        const char* name;
        std::function<void(FakeMount&)> loseIt;
        QString reason;
    };
    const Case cases[] = {
        {"the server fails", [](FakeMount& mount) { mount.set({"fail-all"}); },
         "Ein-/Ausgabefehler"},
        {"the connection is gone", [](FakeMount& mount) { mount.killServer(); },
         "Verbindung unterbrochen"},
        {"the folder is unmounted", [](FakeMount& mount) { mount.detach(); },
         "Der Ordner liegt jetzt in einem anderen Dateisystem als zuvor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mount.reset();
        mount.emplace(backing, mounted, folder.file("control"));
        ASSERT_EQ(mount->failure(), QString());
        FileRecord record;
        writeBytes(backing + "/.htpasswd", Old);
        ASSERT_EQ(record.load(name), Old);
        const FileRecord::Status agreed = record.status(name);
        c.loseIt(*mount);

        const QString unreachable =
            QStringLiteral("Datei %1 ist nicht erreichbar: %2").arg(name, c.reason);
        for (const auto& step : std::initializer_list<std::function<void()>>{
                 [&] { record.status(name); }, [&] { record.write(name, "ours:4\r\n", agreed); },
                 [&] { writeFileSafely(name, "ours:4\r\n", agreed.now); }}) {
            try {
                step();
                ADD_FAILURE() << "went through";
            } catch (const EFileUnreachable& failure) {
                EXPECT_EQ(failure.message(), unreachable);
            }
        }
        mount->set({});
        EXPECT_EQ(readBytes(backing + "/.htpasswd"), Old);
        EXPECT_EQ(entries(backing), QStringList{".htpasswd"});
        if (!isFuse(mounted)) {
            EXPECT_EQ(entries(mounted), QStringList());
        }
    }
}

TEST_F(Mounted, NothingOfTheFileLayerKeepsTheMountBusy)
{
    FileRecord record;
    writeBytes(backing + "/.htpasswd", Old);
    ASSERT_EQ(record.load(name), Old);
    record.write(name, Old + "ours:4\r\n", record.status(name));
    // The working folder lies inside the mount. It must be kept as a path; a descriptor or a
    // change of directory would make the unmount fail with EBUSY.
    setWorkingFolder(mounted);
    EXPECT_TRUE(fileExists(".htpasswd"));
    // A plain unmount, not a lazy one: it fails while any descriptor or the current directory
    // is inside.
    EXPECT_EQ(::umount2(path(mounted).constData(), 0), 0) << std::strerror(errno);
    setWorkingFolder(QString());
    EXPECT_EQ(readBytes(backing + "/.htpasswd"), Old + "ours:4\r\n");
}

// Direct reads go past the kernel's cached pages. Where the mount refuses them the content may
// come from the cache, so it is still loaded but flagged for the caller.
TEST_F(Mounted, AMountThatRefusesDirectReadsSaysItMayBeStale)
{
    writeBytes(backing + "/.htpasswd", Old);
    FileRecord record;
    mount->set({"no-direct"});
    ASSERT_EQ(record.load(name), Old);
    EXPECT_TRUE(record.mayBeStale(name));
    EXPECT_TRUE(record.status(name).mayBeStale);

    mount->set({});
    // The flag belongs to the latest load: once direct reads work again, loading anew clears it.
    ASSERT_EQ(record.load(name), Old);
    EXPECT_FALSE(record.mayBeStale(name));
    // A local file is never stale.
    writeBytes(folder.file("local"), Old);
    record.load(folder.file("local"));
    EXPECT_FALSE(record.mayBeStale(folder.file("local")));
    EXPECT_FALSE(stampOf(folder.file("local")).remote);
    EXPECT_TRUE(stampOf(name).remote);
}

TEST(RealSshfs, SeesASameSizeChangeWithItsTimePutBackAndKeepsWhatItCannotShow)
{
    ScratchFolder folder;
    const QString backing = folder.file("server");
    const QString mounted = folder.file("site");
    QDir().mkpath(backing);
    QDir().mkpath(mounted);
    const QString file = backing + "/.htpasswd";
    const QString name = mounted + "/.htpasswd";
    writeBytes(file, Old);
    QDir().mkpath(backing + "/elsewhere");
    ASSERT_EQ(::link(path(file).constData(), path(backing + "/elsewhere/link").constData()), 0);
    const bool noted = setAttribute(file, "user.note", "Vereinsseite").isEmpty();
    const Sshfs sshfs(folder.path(), backing, mounted);
    if (!sshfs.unavailable().isEmpty())
        GTEST_SKIP() << sshfs.unavailable().toStdString();
    ASSERT_EQ(sshfs.failure(), QString());

    FileRecord record;
    ASSERT_EQ(record.load(name), Old);
    const FileRecord::Status agreed = record.status(name);
    ASSERT_EQ(agreed.change, FileRecord::Change::None);
    // carl's password comes back as an old copy would bring it: same size, the old time.
    const struct stat before = statOf(file);
    writeBytes(file, "anna:1\r\nbert:9\r\n");
    putTimesBack(file, before);
    EXPECT_EQ(record.status(name).change, FileRecord::Change::Edited);
    EXPECT_THROW(record.write(name, Old + "ours:4\r\n", agreed), EFileChanged);
    EXPECT_EQ(readBytes(file), "anna:1\r\nbert:9\r\n");

    const QByteArray now = record.load(name);
    ASSERT_EQ(now, "anna:1\r\nbert:9\r\n");
    record.write(name, now + "ours:4\r\n", record.status(name));
    EXPECT_EQ(readBytes(file), "anna:1\r\nbert:9\r\nours:4\r\n");
    EXPECT_EQ(readBytes(backing + "/elsewhere/link"), readBytes(file));
    if (noted) {
        EXPECT_EQ(attribute(file, "user.note"), QByteArray("Vereinsseite"));
    }
    // sshfs hides a file removed while the kernel still holds it open (.fuse_hidden...) and
    // removes it once the kernel lets go, which it tells sshfs only after the close returned.
    const QStringList kept{".htpasswd", "elsewhere"};
    const QDeadlineTimer deadline(std::chrono::seconds(30));
    while (entries(backing) != kept && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(entries(backing), kept);
}
