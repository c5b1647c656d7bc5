// The link rule at every place of the file layer that reads or writes: a link of another user is
// followed only to that user's own file; root's links and the program's own user's are followed.
// Run as root over a site folder that belongs to nobody, as administrators do.

#include "TestSupport.h"

#include "Exceptions.h"
#include "FileIO.h"
#include "FileRecord.h"
#include "LinkedSite.h"
#include "PathWalk.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace platform;
using namespace testing_support;

namespace {

// Differs from every content planted below, so finding it in a target proves that a write went
// through the link.
const QByteArray Written = "written\r\n";
const QByteArray Plain = "a:1\r\n";

// Turns a step into text, its result or the message of the Exception it threw, so that one
// comparison covers followed and refused links alike. Exceptions outside that hierarchy pass
// through.
QString outcome(const std::function<QString()>& step)
{
    try {
        return step();
    } catch (const Exception& failure) {
        return failure.message();
    }
}

struct stat statOf(const QString& fileName)
{
    struct stat st{};
    EXPECT_EQ(::stat(pathOf(fileName).constData(), &st), 0) << fileName.toStdString();
    return st;
}

// Changes that no row expects fall together as "other", which makes the comparison with "replaced"
// fail.
QString changeName(FileRecord::Change change)
{
    switch (change) {
    case FileRecord::Change::None:
        return QStringLiteral("none");
    case FileRecord::Change::Replaced:
        return QStringLiteral("replaced");
    case FileRecord::Change::Appeared:
        return QStringLiteral("appeared");
    default:
        return QStringLiteral("other");
    }
}

// A place gets the name and a way to plant the link there; it plants it where its step comes.
// What it returns when the link is followed, with the target's bytes after it.
struct Place
{
    const char* name;
    // Takes the name first and the planting second. The planting is a callback because the swap
    // rows must load a regular file under the name before the link takes its place.
    std::function<QString(const QString&, const std::function<void()>&)> run;
    // When the link is followed; %1 is the target's old content.
    QString followed;
    // Whether the target holds Written after a followed link. False for the last row although it
    // tries to write: there the change since the record stops it.
    bool writesTheTarget;
};

const Place places[] = {
    {"read",
     [](const QString& name, const auto& plant) {
         plant();
         return QString::fromUtf8(readFile(name).bytes);
     },
     "%1", false},
    {"write",
     [](const QString& name, const auto& plant) {
         plant();
         writeFileSafely(name, Written);
         return QStringLiteral("written");
     },
     "written", true},
    {"write checked against the name's stamp",
     [](const QString& name, const auto& plant) {
         // Planted before the stamp is taken, so the stamp and the write both look at the link and
         // agree.
         plant();
         writeFileSafely(name, Written, stampOf(name));
         return QStringLiteral("written");
     },
     "written", true},
    {"record's load",
     [](const QString& name, const auto& plant) {
         plant();
         FileRecord record;
         return QString::fromUtf8(record.load(name));
     },
     "%1", false},
    {"record's status after a swap",
     [](const QString& name, const auto& plant) {
         // The record is made from a regular file. Once the link is in its place, a followed link
         // counts as a replaced file.
         writeBytes(name, Plain);
         FileRecord record;
         record.load(name);
         QFile::remove(name);
         plant();
         return changeName(record.status(name).change);
     },
     "replaced", false},
    {"record's write after a swap",
     [](const QString& name, const auto& plant) {
         writeBytes(name, Plain);
         FileRecord record;
         record.load(name);
         // Agreed before the swap, so it describes the regular file. The write must notice that
         // the name means something else by now.
         const FileRecord::Status agreed = record.status(name);
         QFile::remove(name);
         plant();
         record.write(name, Written, agreed);
         return QStringLiteral("written");
     },
     "Datei %2 wurde inzwischen von einem anderen Programm geändert", false},
};

class Links : public testing::Test
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can make files of nobody and a folder only root may enter";
        ASSERT_EQ(::chmod(pathOf(folder.path()).constData(), 0755), 0);
    }

    void prepare() { layOutLinkedSite(folder.path()); }

    ScratchFolder folder;
};

} // namespace

TEST_F(Links, AreFollowedOnlyWhereTheirOwnerCouldHaveWrittenTheTarget)
{
    for (const LinkCase& c : linkCases) {
        for (const Place& place : places) {
            SCOPED_TRACE(std::string(c.name) + ", " + place.name);
            prepare();
            if (HasFatalFailure())
                return;
            const QString name = folder.file("site/.htpasswd");
            const QString target = folder.file(c.target);
            const std::optional<QByteArray> before =
                QFile::exists(target) ? std::optional(readBytes(target)) : std::nullopt;
            const auto plant = [&] { plantLink(name, target, c.owner); };
            const auto step = [&] { return outcome([&] { return place.run(name, plant); }); };
            const QString got = c.asNobody ? runAsUser(Nobody, NoGroup, step) : step();

            if (c.followed) {
                QString expected = place.followed;
                expected.replace("%1", QString::fromUtf8(before.value_or(""))).replace("%2", name);
                EXPECT_EQ(got, expected);
                EXPECT_EQ(QFile::exists(target) ? std::optional(readBytes(target)) : std::nullopt,
                          place.writesTheTarget ? std::optional(Written) : before);
            } else {
                EXPECT_EQ(got, refusedLink(name, target, before.has_value()));
                EXPECT_EQ(QFile::exists(target) ? std::optional(readBytes(target)) : std::nullopt,
                          before);
                EXPECT_EQ(entries(folder.file("root-only")), QStringList{"secret"});
            }
            EXPECT_TRUE(QFileInfo(name).isSymLink());
        }
    }
}

TEST_F(Links, OfAnotherUserAreCheckedOnEveryPartOfTheWayAndAtTheEnd)
{
    prepare();
    // A folder link to a root-only folder, a chain that ends at another user's file, and a link
    // to a link of root's: each is refused where the rule first fails.
    const QString site = folder.file("site");
    struct Chain
    {
        const char* name;
        std::vector<std::pair<QString, QString>> links; // name -> text, all nobody's
        QString refusedLink;
        QString refusedTarget;
    };
    const Chain chains[] = {
        {"a folder on the way",
         {{site + "/data", folder.file("root-only")}},
         site + "/data",
         folder.file("root-only")},
        {"a chain of nobody's links that ends at root's file",
         {{site + "/first", "second"}, {site + "/second", folder.file("root-only/secret")}},
         site + "/first",
         site + "/second"},
        {"nobody's link to root's link to root's file",
         {{site + "/mine", folder.file("other/roots")}},
         site + "/mine",
         folder.file("other/roots")},
    };
    ASSERT_EQ(::symlink(pathOf(folder.file("root-only/secret")).constData(),
                        pathOf(folder.file("other/roots")).constData()),
              0);
    for (const Chain& chain : chains) {
        SCOPED_TRACE(chain.name);
        for (const auto& [link, text] : chain.links) {
            ASSERT_EQ(::symlink(pathOf(text).constData(), pathOf(link).constData()), 0);
            ASSERT_EQ(::lchown(pathOf(link).constData(), Nobody, NoGroup), 0);
        }
        const QString name = chain.links.front().first +
                             (QByteArray(chain.name).startsWith("a folder") ? "/secret" : "");
        const QString refused = QStringLiteral("Der Verweis %1 auf %2 gehört nobody und wird "
                                               "nicht verfolgt: Das Ziel gehört nicht nobody")
                                    .arg(chain.refusedLink, chain.refusedTarget);
        EXPECT_EQ(outcome([&] { return QString::fromUtf8(readFile(name).bytes); }), refused);
        EXPECT_EQ(outcome([&] {
                      writeFileSafely(name, Written);
                      return QStringLiteral("written");
                  }),
                  refused);
        EXPECT_FALSE(fileExists(name));
        EXPECT_EQ(stampOf(name).refusedLink, refused);
        EXPECT_EQ(readBytes(folder.file("root-only/secret")), "a:1\r\nroot:geheim\r\n");
    }
}

// Between the check of a link of nobody's by its target and the walk's arrival there, nobody
// swaps the target for a file of root's: the walk's last look at the entry's owner refuses it.
TEST_F(Links, OfAnotherUserAreRefusedWhereTheTargetIsSwappedBehindTheCheck)
{
    const QString name = folder.file("site/.htpasswd");
    const QString target = folder.file("site/own");
    const QString roots = folder.file("site/roots");
    const QByteArray secret = "a:1\r\nroot:geheim\r\n";
    const std::function<QString()> steps[] = {
        [&] { return QString::fromUtf8(readFile(name).bytes); },
        [&] {
            writeFileSafely(name, Written);
            return QStringLiteral("written");
        },
    };
    for (const auto& step : steps) {
        prepare();
        if (HasFatalFailure())
            return;
        plantLink(name, target, Nobody);
        writeBytes(roots, secret); // root's, as the test runs
        int swaps = 0;
        platform::detail::linkJudged = [&] {
            if (swaps++ == 0) {
                ASSERT_EQ(::rename(pathOf(roots).constData(), pathOf(target).constData()), 0);
            }
        };
        const QString got = outcome(step);
        platform::detail::linkJudged = nullptr;
        EXPECT_EQ(swaps, 1) << "the walk judged no link of nobody's";
        EXPECT_EQ(got, refusedLink(name, target, true));
        EXPECT_EQ(readBytes(target), secret);
    }
}

// A second hard link that the owner of a site folder made to a file of someone else's, as
// fs.protected_hardlinks=0 allows (staged by root, which may link anything): refused like a link
// of theirs until the user agrees to that very file. A file of the folder's owner, a file of one
// link and a folder of the program's own user are not judged.
TEST_F(Links, OfAnotherUsersFileInTheirFolderAreRefusedUntilAgreedTo)
{
    struct Case
    {
        const char* name;
        const char* target; // linked as site/.htpasswd; empty: the file is there with one link
        uid_t folderOwner;
        bool refused;
        bool asNobody = false;
    };
    const Case cases[] = {
        {"root's root-only file in nobody's folder", "root-only/secret", Nobody, true},
        {"a third user's file in nobody's folder", "other/file", Nobody, true},
        {"nobody's own file of two links in nobody's folder", "site/own", Nobody, false},
        {"root's file of one link in nobody's folder", "", Nobody, false},
        {"root's root-only file in root's folder", "root-only/secret", 0, false},
        {"the program as nobody: a third user's file in nobody's folder", "other/file", Nobody,
         false, true},
    };
    const QByteArray mine = "a:1\r\nmine:2\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        if (HasFatalFailure())
            return;
        const QString name = folder.file("site/.htpasswd");
        const QString target = *c.target ? folder.file(c.target) : name;
        if (*c.target)
            ASSERT_EQ(::link(pathOf(target).constData(), pathOf(name).constData()), 0);
        else
            writeBytes(name, Plain);
        ASSERT_EQ(::chown(pathOf(folder.file("site")).constData(), c.folderOwner, c.folderOwner),
                  0);
        const QByteArray before = readBytes(target);
        const auto step = [&](const std::function<QString()>& work) {
            return c.asNobody ? runAsUser(Nobody, NoGroup, [&] { return outcome(work); })
                              : outcome(work);
        };
        const auto read = [&] { return QString::fromUtf8(readFile(name).bytes); };
        const auto write = [&] {
            writeFileSafely(name, mine);
            return QStringLiteral("written");
        };
        if (!c.refused) {
            EXPECT_EQ(step(read), QString::fromUtf8(before));
            EXPECT_EQ(step(write), "written");
            EXPECT_EQ(readBytes(target), mine);
            continue;
        }
        const QString owner = QFileInfo(target).owner();
        const QString refused = QStringLiteral("Datei %1 wird weder gelesen noch geschrieben: Sie "
                                               "hat 2 harte Links und gehört %2, ihr Ordner aber "
                                               "nobody")
                                    .arg(name, owner);
        EXPECT_EQ(step(read), refused);
        EXPECT_EQ(step(write), refused);
        EXPECT_EQ(stampOf(name).refusedLink, refused);
        EXPECT_FALSE(fileExists(name));
        EXPECT_EQ(readBytes(target), before);
        EXPECT_EQ(entries(folder.file("site")), (QStringList{".htpasswd", "own"}));

        const std::optional<ELinkedFileRefused> refusal = linkedFileRefusal(name);
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->message(), refused);
        EXPECT_EQ(refusal->owner(), owner);
        EXPECT_EQ(refusal->folderOwner(), "nobody");
        EXPECT_EQ(refusal->links(), 2);
        agreeToLinkedFile(*refusal);
        EXPECT_FALSE(linkedFileRefusal(name).has_value());
        EXPECT_EQ(step(read), QString::fromUtf8(before));
        EXPECT_EQ(step(write), "written");
        // Written in place: both names still mean the one file.
        EXPECT_EQ(readBytes(target), mine);
        EXPECT_EQ(statOf(name).st_ino, statOf(target).st_ino);
        // Another file under the name is judged afresh.
        QFile::remove(name);
        writeBytes(folder.file("root-only/fresh"), Plain);
        ASSERT_EQ(
            ::link(pathOf(folder.file("root-only/fresh")).constData(), pathOf(name).constData()),
            0);
        EXPECT_TRUE(linkedFileRefusal(name).has_value());
    }
}

TEST_F(Links, AreJudgedForTheUserTheReadOrWriteIsFor)
{
    // The process is root throughout; the user passed decides, as for a helper that reads and
    // writes for the user who called it.
    const struct
    {
        const char* row;
        const char* target;
        uid_t linkOwner;
        uid_t user;
        bool followed;
    } cases[] = {
        {"nobody's link to root's file, for nobody", "root-only/secret", Nobody, Nobody, true},
        {"the same link, for root", "root-only/secret", Nobody, 0, false},
        {"the same link, for a third user", "root-only/secret", Nobody, Daemon, false},
        {"nobody's link to daemon's file, for daemon", "other/file", Nobody, Daemon, false},
        {"nobody's link to daemon's file, for nobody", "other/file", Nobody, Nobody, true},
        {"root's link to nobody's file, for daemon", "site/own", 0, Daemon, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        prepare();
        if (HasFatalFailure())
            return;
        const QString name = folder.file("site/.htpasswd");
        const QString target = folder.file(c.target);
        const QByteArray before = readBytes(target);
        plantLink(name, target, c.linkOwner);
        const FileUser user{c.user, c.user, {}};
        const QString refused = refusedLink(name, target, true);

        EXPECT_EQ(outcome([&] { return QString::fromUtf8(readFile(name, -1, user).bytes); }),
                  c.followed ? QString::fromUtf8(before) : refused);
        EXPECT_EQ(stampOf(name, user).refusedLink, c.followed ? QString() : refused);
        EXPECT_EQ(outcome([&] {
                      writeFileSafely(name, Written, std::nullopt, user);
                      return QStringLiteral("written");
                  }),
                  c.followed ? QStringLiteral("written") : refused);
        EXPECT_EQ(readBytes(target), c.followed ? Written : before);
        EXPECT_TRUE(QFileInfo(name).isSymLink());
    }
}
