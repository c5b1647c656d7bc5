// The link rule at every place of the file layer that reads or writes: a link of another user is
// followed only to that user's own file; root's links and the program's own user's are followed.
// Run as root over a site folder that belongs to nobody, as administrators do.

#include "TestSupport.h"

#include "Exceptions.h"
#include "FileIO.h"
#include "FileRecord.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
using namespace testing_support;

namespace {

// The expected refusal messages call this user nobody, so the number and that name belong
// together. All three ids differ from root's 0, which the tests run as.
constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;
constexpr uid_t Daemon = 1;

// Differs from every content planted below, so finding it in a target proves that a write went
// through the link.
const QByteArray Written = "written\r\n";
const QByteArray Plain = "a:1\r\n";

// Callers use constData() on the returned temporary within a single call; the pointer must not be
// kept beyond that statement.
QByteArray path(const QString& fileName)
{
    return QFile::encodeName(fileName);
}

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

// Each row must give a refused link's message unchanged, the status and write after a swap
// included: the refusal comes before any talk of a changed file.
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
     "Datei %2 wurde inzwischen außerhalb des Programms geändert", false},
};

struct LinkCase
{
    const char* name;
    const char* target; // below the scratch folder
    // Passed to lchown as the group as well; 0 and 65534 serve as both here.
    uid_t owner;        // of the link
    bool followed;
    // Left out in the rows that run as root. When set, the link belongs to the running user, so it
    // is followed even to daemon's file, which mode 0666 lets that user write.
    bool asNobody = false; // the program runs as nobody, whose link it is
};

// root-only/ is root's, 0700, with secret (0600); site/ and site/own are nobody's; other/file is
// daemon's, 0666, for the program running as nobody.
const LinkCase linkCases[] = {
    {"another user's link to a root-only file", "root-only/secret", Nobody, false},
    {"another user's dangling link into a root-only folder", "root-only/evil", Nobody, false},
    {"another user's link to that user's own file", "site/own", Nobody, true},
    {"root's link to a root-only file", "root-only/secret", 0, true},
    {"the program's own user's link to a third user's file", "other/file", Nobody, true, true},
};

class Links : public testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running at all.
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can make files of nobody and a folder only root may enter";
        ASSERT_EQ(::chmod(path(folder.path()).constData(), 0755), 0);
    }

    // Builds the whole tree anew, because a step may have altered a target or left a link.
    // removeRecursively deletes the scratch folder itself too, and mkpath makes it again. What
    // gets no chown stays root's.
    void prepare()
    {
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.file("root-only"));
        QDir().mkpath(folder.file("site"));
        QDir().mkpath(folder.file("other"));
        ASSERT_EQ(::chmod(path(folder.file("root-only")).constData(), 0700), 0);
        ASSERT_EQ(::chmod(path(folder.file("other")).constData(), 0777), 0);
        writeBytes(folder.file("root-only/secret"), "root's secret\n");
        ASSERT_EQ(::chmod(path(folder.file("root-only/secret")).constData(), 0600), 0);
        writeBytes(folder.file("site/own"), "nobody's own\n");
        ASSERT_EQ(::chown(path(folder.file("site/own")).constData(), Nobody, NoGroup), 0);
        writeBytes(folder.file("other/file"), "daemon's\n");
        ASSERT_EQ(::chmod(path(folder.file("other/file")).constData(), 0666), 0);
        ASSERT_EQ(::chown(path(folder.file("other/file")).constData(), Daemon, Daemon), 0);
        ASSERT_EQ(::chown(path(folder.file("site")).constData(), Nobody, NoGroup), 0);
    }

    ScratchFolder folder;
};

} // namespace

TEST_F(Links, AreFollowedOnlyWhereTheirOwnerCouldHaveWrittenTheTarget)
{
    for (const LinkCase& c : linkCases) {
        for (const Place& place : places) {
            SCOPED_TRACE(std::string(c.name) + ", " + place.name);
            prepare();
            // An ASSERT that fails in prepare() only returns from prepare(), so the test has to
            // ask before it goes on with half a tree.
            if (HasFatalFailure())
                return;
            const QString name = folder.file("site/.htpasswd");
            const QString target = folder.file(c.target);
            // Empty for the dangling link. That later selects the message for a missing target and
            // demands that the target is still missing.
            const std::optional<QByteArray> before =
                QFile::exists(target) ? std::optional(readBytes(target)) : std::nullopt;
            const auto plant = [&] {
                ASSERT_EQ(::symlink(path(target).constData(), path(name).constData()), 0);
                // lchown changes the link itself, where chown would go through to the target. Run
                // as nobody it sets the ids the link already has, which needs no privilege.
                ASSERT_EQ(::lchown(path(name).constData(), c.owner, c.owner), 0);
            };
            const auto step = [&] { return outcome([&] { return place.run(name, plant); }); };
            // outcome() sits inside the step, so an exception is already text when runAsUser hands
            // the result back.
            const QString got = c.asNobody ? runAsUser(Nobody, NoGroup, step) : step();

            if (c.followed) {
                QString expected = place.followed;
                // replace() is used since most of these texts have no marker, and QString::arg
                // would warn about each missing one.
                expected.replace("%1", QString::fromUtf8(before.value_or(""))).replace("%2", name);
                EXPECT_EQ(got, expected);
                // Compares existence and content in one go: the target holds Written where the
                // place writes, and its old bytes otherwise.
                EXPECT_EQ(QFile::exists(target) ? std::optional(readBytes(target)) : std::nullopt,
                          place.writesTheTarget ? std::optional(Written) : before);
            } else {
                EXPECT_EQ(got,
                          QStringLiteral("Verweis %1 von nobody auf %2 wird nicht verfolgt: %3")
                              .arg(name, target,
                                   before ? QStringLiteral("Das Ziel gehört nicht nobody")
                                          : QStringLiteral("Das Ziel gibt es nicht")));
                EXPECT_EQ(QFile::exists(target) ? std::optional(readBytes(target)) : std::nullopt,
                          before);
                // Shows that the dangling case did not create "evil" and that no temporary file
                // was left in root's folder.
                EXPECT_EQ(entries(folder.file("root-only")), QStringList{"secret"});
            }
            // Holds in both branches: a followed write changes the target and never puts a file in
            // the link's place.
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
    // refusedLink and refusedTarget are what the message must name, the link where the way stops
    // and its next step. That need not be the name that was asked for or the file at the far end.
    struct Chain
    {
        const char* name;
        std::vector<std::pair<QString, QString>> links; // name -> text, all nobody's
        QString refusedLink;
        QString refusedTarget;
    };
    // In the second row the foreign file is two links away, yet the message names the first link,
    // with its relative text "second" given as an absolute path. In the third, root's own link
    // would be followed by itself; reached through nobody's link it is refused.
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
    // Made by root and not handed over, so the link is root's own.
    ASSERT_EQ(::symlink(path(folder.file("root-only/secret")).constData(),
                        path(folder.file("other/roots")).constData()),
              0);
    for (const Chain& chain : chains) {
        SCOPED_TRACE(chain.name);
        // The link names differ from chain to chain, so a single prepare() serves all three.
        for (const auto& [link, text] : chain.links) {
            ASSERT_EQ(::symlink(path(text).constData(), path(link).constData()), 0);
            ASSERT_EQ(::lchown(path(link).constData(), Nobody, NoGroup), 0);
        }
        // In the folder case the link is a part of the path and not its end, so the name continues
        // to the file below it.
        const QString name = chain.links.front().first +
                             (QByteArray(chain.name).startsWith("a folder") ? "/secret" : "");
        const QString refused = QStringLiteral("Verweis %1 von nobody auf %2 wird nicht verfolgt: "
                                               "Das Ziel gehört nicht nobody")
                                    .arg(chain.refusedLink, chain.refusedTarget);
        EXPECT_EQ(outcome([&] { return QString::fromUtf8(readFile(name).bytes); }), refused);
        EXPECT_EQ(outcome([&] {
                      writeFileSafely(name, Written);
                      return QStringLiteral("written");
                  }),
                  refused);
        // The two queries do not throw: fileExists says no, and stampOf carries the refusal in the
        // stamp for a later caller to report.
        EXPECT_FALSE(fileExists(name));
        EXPECT_EQ(stampOf(name).refusedLink, refused);
        EXPECT_EQ(readBytes(folder.file("root-only/secret")), "root's secret\n");
    }
}
