#include "TestSupport.h"

#include "Exceptions.h"
#include "FileIO.h"
#include "FileRecord.h"
#include "FileStamp.h"
#include "HelperAccess.h"
#include "LinkedSite.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace platform;
using namespace testing_support;

namespace {

const QByteArray Old = "anna:abgOeLfPimXQo\r\n";
const QByteArray New = "anna:abgOeLfPimXQo\r\nbert:rqXexS6ZhobKA\r\n";

struct Outcome
{
    int exitCode = -1;
    QByteArray output;
    QString error; // the one line, without its line break
};

// The helper as pkexec starts it: root, for the user in PKEXEC_UID.
Outcome runHelper(const QStringList& arguments, const QByteArray& input = {},
                  const QString& caller = QString::number(Nobody))
{
    QProcess process;
    QProcessEnvironment environment;
    if (!caller.isEmpty())
        environment.insert("PKEXEC_UID", caller);
    process.setProcessEnvironment(environment);
    process.start(PFW_HELPER, arguments);
    EXPECT_TRUE(process.waitForStarted());
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished());
    QString error = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(error.isEmpty() || (error.endsWith('\n') && error.count('\n') == 1))
        << error.toStdString();
    error.chop(error.endsWith('\n') ? 1 : 0);
    return {process.exitCode(), process.readAllStandardOutput(), error};
}

// Everything about a file that a read or write of the helper must keep, its bytes aside.
struct Kept
{
    uid_t owner;
    gid_t group;
    mode_t mode;
    nlink_t links;
    ino_t inode;
    std::map<std::string, QByteArray> attributes; // ACLs and trusted.* among them

    bool operator==(const Kept&) const = default;
};

Kept keptOf(const QString& fileName)
{
    struct stat st{};
    const QByteArray path = pathOf(fileName);
    EXPECT_EQ(::lstat(path.constData(), &st), 0) << path.constData();
    Kept kept{st.st_uid, st.st_gid, st.st_mode, st.st_nlink, st.st_ino, {}};
    char names[4096];
    const ssize_t length = ::llistxattr(path.constData(), names, sizeof names);
    for (ssize_t at = 0; at < length; at += ssize_t(std::strlen(names + at)) + 1)
        kept.attributes[names + at] = attribute(fileName, names + at).value_or("?");
    return kept;
}

QString sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(digestText(fileDigest(bytes)));
}

class Helper : public testing::Test
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "the helper works as root only, for files of other users";
        layOutLinkedSite(folder.path());
        // The web server's file: daemon's, its group may read, with an ACL for nobody's group
        // that grants nothing more and attributes of every namespace root keeps.
        target = folder.file("other/.htpasswd");
        writeBytes(target, Old);
        ASSERT_EQ(::chown(pathOf(target).constData(), Daemon, Daemon), 0);
        ASSERT_EQ(::chmod(pathOf(target).constData(), 0640), 0);
        ASSERT_EQ(setAttribute(target, "system.posix_acl_access",
                               posixAcl({{AclTag::UserObj, 6},
                                         {AclTag::GroupObj, 4},
                                         {AclTag::Group, 0, NoGroup},
                                         {AclTag::Mask, 4},
                                         {AclTag::Other, 0}})),
                  QString());
        ASSERT_EQ(setAttribute(target, "user.origin", "server"), QString());
        ASSERT_EQ(setAttribute(target, "trusted.mark", "root's"), QString());
    }

    ScratchFolder folder;
    QString target;
};

} // namespace

TEST_F(Helper, ReadsAndWritesAnotherUsersFileKeepingAllButItsBytes)
{
    const Kept before = keptOf(target);
    const Outcome read = runHelper({"read", target});
    EXPECT_EQ(read.exitCode, 0) << read.error.toStdString();
    EXPECT_EQ(read.error, "");
    const FileStamp stamp = stampOf(target);
    const QByteArray header =
        QByteArray::number(stamp.size) + ' ' + QByteArray::number(quint64(stamp.device)) + ' ' +
        QByteArray::number(quint64(stamp.inode)) + ' ' + QByteArray::number(stamp.mtimeNs) + ' ' +
        QByteArray::number(stamp.ctimeNs) + ' ' + QByteArray::number(quint64(stamp.folderDevice)) +
        ' ' + sha256(Old).toLatin1() + '\n';
    EXPECT_EQ(read.output, header + Old);

    const Outcome written = runHelper({"write", target, sha256(Old)}, New);
    EXPECT_EQ(written.exitCode, 0) << written.error.toStdString();
    EXPECT_EQ(readBytes(target), New);
    const FileStamp now = stampOf(target);
    EXPECT_EQ(written.output,
              QByteArray::number(now.size) + ' ' + QByteArray::number(quint64(now.device)) + ' ' +
                  QByteArray::number(quint64(now.inode)) + ' ' + QByteArray::number(now.mtimeNs) +
                  ' ' + QByteArray::number(now.ctimeNs) + ' ' +
                  QByteArray::number(quint64(now.folderDevice)) + ' ' + sha256(New).toLatin1() +
                  '\n');
    Kept after = keptOf(target);
    // Root renames a complete new file over it, owner, mode and attributes taken over.
    EXPECT_NE(after.inode, before.inode);
    after.inode = before.inode;
    EXPECT_EQ(after, before);
    EXPECT_EQ(entries(folder.file("other")), QStringList({".htpasswd", "file"}));
}

TEST_F(Helper, WritesAFileOfSeveralLinksInPlaceAndThroughRootsLink)
{
    // Root's file in root's folder: the second link is no one else's doing.
    ASSERT_EQ(::chown(pathOf(target).constData(), 0, Daemon), 0);
    ASSERT_EQ(::link(pathOf(target).constData(), pathOf(folder.file("other/second")).constData()),
              0);
    const QString rootsLink = folder.file("root-link");
    ASSERT_EQ(::symlink(pathOf(target).constData(), pathOf(rootsLink).constData()), 0);
    const Kept before = keptOf(target);

    const Outcome written = runHelper({"write", rootsLink, sha256(Old)}, New);
    EXPECT_EQ(written.exitCode, 0) << written.error.toStdString();
    EXPECT_EQ(readBytes(target), New);
    EXPECT_EQ(readBytes(folder.file("other/second")), New);
    EXPECT_EQ(keptOf(target), before);
    EXPECT_TRUE(QFileInfo(rootsLink).isSymLink());
}

TEST_F(Helper, RefusesEverythingButTheFileAsTheCallerSawIt)
{
    const QString secret = folder.file("root-only/secret");
    const QByteArray secretBytes = readBytes(secret);
    const struct
    {
        const char* row;
        std::function<QStringList()> prepare; // the arguments after the command's name
        bool writes;                          // write, else read
        int exitCode;
        QString error; // %1: the folder laid out
    } cases[] = {
        {"a changed file (another digest)", [&] { return QStringList{target, sha256("x")}; }, true,
         3, "Datei %1/other/.htpasswd wurde inzwischen von einem anderen Programm geändert"},
        {"a link another user swapped in for the file",
         [&] {
             QFile::remove(target);
             plantLink(target, secret, Daemon);
             return QStringList{target, sha256(secretBytes)};
         },
         true, 2,
         "Der Verweis %1/other/.htpasswd auf %1/root-only/secret gehört daemon und wird nicht "
         "verfolgt: Das Ziel gehört nicht daemon"},
        {"a link another user planted on the way",
         [&] {
             plantLink(folder.file("site/data"), folder.file("root-only"), Daemon);
             return QStringList{folder.file("site/data/secret")};
         },
         false, 2,
         "Der Verweis %1/site/data auf %1/root-only gehört daemon und wird nicht verfolgt: Das "
         "Ziel gehört nicht daemon"},
        {"a folder", [&] { return QStringList{folder.file("other"), sha256(Old)}; }, true, 2,
         "Datei %1/other wird nicht bearbeitet: Sie ist keine gewöhnliche Datei"},
        {"a FIFO",
         [&] {
             EXPECT_EQ(::mkfifo(pathOf(folder.file("other/fifo")).constData(), 0600), 0);
             return QStringList{folder.file("other/fifo")};
         },
         false, 2, "Datei %1/other/fifo wird nicht bearbeitet: Sie ist keine gewöhnliche Datei"},
        {"a missing file", [&] { return QStringList{folder.file("other/none"), sha256(Old)}; },
         true, 2, "Datei %1/other/none wird nicht bearbeitet: Es gibt sie nicht"},
        {"a file the caller may write",
         [&] {
             return QStringList{folder.file("site/own"),
                                sha256(readBytes(folder.file("site/own")))};
         },
         true, 2,
         "Datei %1/site/own wird nicht bearbeitet: Der Benutzer darf sie ohne "
         "Administratorrechte schreiben"},
        {"a file the caller may read", [&] { return QStringList{folder.file("other/file")}; },
         false, 2,
         "Datei %1/other/file wird nicht bearbeitet: Der Benutzer darf sie ohne "
         "Administratorrechte lesen"},
        {"a file larger than the caller takes, refused before it is read",
         [&] { return QStringList{target, QString::number(Old.size() - 1)}; }, false, 4,
         "Datei %1/other/.htpasswd: Stream-Lesefehler"},
        {"a relative name", [&] { return QStringList{"other/.htpasswd", sha256(Old)}; }, true, 2,
         "Datei other/.htpasswd wird nicht bearbeitet: Der Name ist kein absoluter Pfad"},
        {"no digest", [&] { return QStringList{target, sha256(Old).toUpper()}; }, true, 1,
         sha256(Old).toUpper() + " ist keine SHA-256-Prüfsumme in Kleinbuchstaben"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        TearDown();
        SetUp();
        if (HasFatalFailure())
            return;
        const Kept before = keptOf(target);
        const QStringList arguments = c.prepare();
        const Outcome outcome =
            runHelper(QStringList{c.writes ? "write" : "read"} + arguments, New);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_EQ(outcome.error, "pfortwerk-file-helper: " + QString(c.error).arg(folder.path()));
        EXPECT_EQ(outcome.output, "");
        EXPECT_EQ(readBytes(secret), secretBytes);
        if (!QFileInfo(target).isSymLink()) {
            EXPECT_EQ(readBytes(target), Old);
            EXPECT_EQ(keptOf(target), before);
        }
        EXPECT_FALSE(entries(folder.file("other")).contains(QRegularExpression("\\.htpasswd\\.")));
    }
}

TEST_F(Helper, WorksOnlyAsRootForTheUserPkexecNames)
{
    for (const QString& caller : {QString(), QString("0"), QString("x"), QString("-1")}) {
        SCOPED_TRACE(caller.toStdString());
        const Outcome outcome = runHelper({"write", target, sha256(Old)}, New, caller);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.error, "pfortwerk-file-helper: Der Helfer arbeitet nur über pkexec für "
                                 "einen Benutzer außer root (PKEXEC_UID fehlt)");
    }
    const QString usage = "pfortwerk-file-helper: Aufruf: pfortwerk-file-helper read PFAD "
                          "[HÖCHSTGRÖSSE] | "
                          "pfortwerk-file-helper write PFAD SHA256 < INHALT";
    for (const QStringList& arguments :
         {QStringList{}, QStringList{"read"}, QStringList{"write", target},
          QStringList{"rm", target}, QStringList{"read", target, "1", "2"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Outcome outcome = runHelper(arguments, New);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.error, usage);
    }
    EXPECT_EQ(readBytes(target), Old);
}

TEST_F(Helper, ItsClientRecordsWhatTheHelperReadAndWroteAndNamesItsRefusals)
{
    // The client as the window uses it, with the helper run directly for nobody.
    qputenv("PKEXEC_UID", QByteArray::number(Nobody));
    HelperAccess helper({PFW_HELPER});

    const LoadedFile read = helper.read(target, -1);
    EXPECT_EQ(read.bytes, Old);
    EXPECT_EQ(read.stamp, stampOf(target));
    QByteArray pieces;
    // Known bytes claiming another digest: the stamp still carries the helper's.
    FileStamp claimed = read.stamp;
    claimed.digest = fileDigest("something else");
    const KnownBytes known{Old, claimed};
    EXPECT_EQ(helper.read(
                  target, -1,
                  [&](QByteArrayView piece, qint64 done, qint64 size) {
                      pieces += piece;
                      EXPECT_EQ(done, pieces.size());
                      EXPECT_EQ(size, Old.size());
                  },
                  &known),
              read.stamp);
    EXPECT_EQ(pieces, Old);
    QByteArray whole;
    EXPECT_EQ(helper.read(target, -1, [&](QByteArray bytes) { whole = bytes; }), read.stamp);
    EXPECT_EQ(whole, Old);
    EXPECT_THROW(helper.read(target, Old.size() - 1), EHelperFailed);
    EXPECT_TRUE(helper.same(target, read.stamp));

    ByteViewSource bytes(New);
    const FileStamp written = helper.write(target, bytes, read.stamp);
    EXPECT_EQ(readBytes(target), New);
    EXPECT_EQ(written, stampOf(target));
    EXPECT_FALSE(helper.same(target, read.stamp));

    // The stamp of the old bytes no longer matches: nothing is written.
    ByteViewSource again(Old);
    EXPECT_THROW(helper.write(target, again, read.stamp), EFileChanged);
    EXPECT_EQ(readBytes(target), New);

    const QString readable = folder.file("other/file");
    try {
        helper.read(readable, -1);
        ADD_FAILURE() << "a file nobody may read was read through the helper";
    } catch (const EHelperFailed& refused) {
        EXPECT_EQ(refused.reason(), EHelperFailed::Reason::Refused);
        EXPECT_EQ(refused.message(),
                  QString("Datei %1 wurde auch mit Administratorrechten nicht geöffnet: Der "
                          "Benutzer darf sie ohne Administratorrechte lesen")
                      .arg(readable));
    }
    qunsetenv("PKEXEC_UID");
}

TEST(HelperFailure, NamesTheFileOnceAndSaysWhetherItWasOpenedOrWritten)
{
    using Reason = EHelperFailed::Reason;
    using Use = EHelperFailed::Use;
    const QString file = "/srv/www/.htpasswd";
    const struct
    {
        Reason reason;
        Use use;
        QString detail; // the helper's line; %1: the file
        QString text;   // %1: the file
    } cases[] = {
        {Reason::Cancelled, Use::Reading, "",
         "Die Anmeldung als Administrator wurde abgebrochen. Datei %1 wurde nicht geöffnet"},
        {Reason::Cancelled, Use::Writing, "",
         "Die Anmeldung als Administrator wurde abgebrochen. Datei %1 bleibt unverändert"},
        {Reason::Refused, Use::Reading, "Datei %1 wird nicht bearbeitet: Es gibt sie nicht",
         "Datei %1 wurde auch mit Administratorrechten nicht geöffnet: Es gibt sie nicht"},
        {Reason::Refused, Use::Writing, "Datei %1: Stream-Lesefehler",
         "Datei %1 bleibt auch mit Administratorrechten unverändert: Stream-Lesefehler"},
        {Reason::Refused, Use::Writing, "Datei %1 kann nicht erstellt werden",
         "Auch mit Administratorrechten bleibt die Datei unverändert: Datei %1 kann nicht "
         "erstellt werden"},
        {Reason::Refused, Use::Reading, "Kein Prozess",
         "Datei %1 wurde auch mit Administratorrechten nicht geöffnet: Kein Prozess"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(
            EHelperFailed(c.reason, c.use, file, QString(c.detail).replace("%1", file)).message(),
            c.text.arg(file));
    }
}
