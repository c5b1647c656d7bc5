#pragma once

// A site folder that belongs to nobody, as administrators keep them, beside a folder only root
// may enter; and the links a hostile owner of the site plants, with whether the program running
// as root (or as nobody) follows them. For tests that run as root.

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

inline constexpr uid_t Nobody = 65534;
inline constexpr gid_t NoGroup = 65534;
inline constexpr uid_t Daemon = 1;

struct LinkCase
{
    const char* name;
    const char* target; // below the folder laid out
    uid_t owner;        // of the link
    bool followed;
    bool asNobody = false; // the program runs as nobody, whose link it is
};

// root-only/ is root's, 0700, with secret (0600); site/ and site/own are nobody's; other/file is
// daemon's, 0666, for the program running as nobody. Each file holds a user "a", so that a
// command on the loaded list can apply to it.
inline constexpr LinkCase linkCases[] = {
    {"another user's link to a root-only file", "root-only/secret", Nobody, false},
    {"another user's dangling link into a root-only folder", "root-only/evil", Nobody, false},
    {"another user's link to that user's own file", "site/own", Nobody, true},
    {"root's link to a root-only file", "root-only/secret", 0, true},
    {"the program's own user's link to a third user's file", "other/file", Nobody, true, true},
};

inline QByteArray pathOf(const QString& fileName)
{
    return QFile::encodeName(fileName);
}

// Lays the folders and files out afresh below `root`; check HasFatalFailure() after it.
inline void layOutLinkedSite(const QString& root)
{
    QDir(root).removeRecursively();
    for (const char* sub : {"root-only", "site", "other"})
        ASSERT_TRUE(QDir().mkpath(root + '/' + sub));
    ASSERT_EQ(::chmod(pathOf(root).constData(), 0755), 0);
    ASSERT_EQ(::chmod(pathOf(root + "/root-only").constData(), 0700), 0);
    ASSERT_EQ(::chmod(pathOf(root + "/other").constData(), 0777), 0);
    writeBytes(root + "/root-only/secret", "a:1\r\nroot:geheim\r\n");
    ASSERT_EQ(::chmod(pathOf(root + "/root-only/secret").constData(), 0600), 0);
    writeBytes(root + "/site/own", "a:1\r\nnobody:eigen\r\n");
    ASSERT_EQ(::chown(pathOf(root + "/site/own").constData(), Nobody, NoGroup), 0);
    writeBytes(root + "/other/file", "a:1\r\ndaemon:fremd\r\n");
    ASSERT_EQ(::chmod(pathOf(root + "/other/file").constData(), 0666), 0);
    ASSERT_EQ(::chown(pathOf(root + "/other/file").constData(), Daemon, Daemon), 0);
    ASSERT_EQ(::chown(pathOf(root + "/site").constData(), Nobody, NoGroup), 0);
}

// A symbolic link `name` -> `target` that belongs to `owner`.
inline void plantLink(const QString& name, const QString& target, uid_t owner)
{
    ASSERT_EQ(::symlink(pathOf(target).constData(), pathOf(name).constData()), 0);
    ASSERT_EQ(::lchown(pathOf(name).constData(), owner, owner), 0);
}

// What the program says of a link of nobody's that it does not follow.
inline QString refusedLink(const QString& link, const QString& target, bool targetExists)
{
    return QStringLiteral("Der Verweis %1 auf %2 gehört nobody und wird nicht verfolgt: %3")
        .arg(link, target,
             targetExists ? QStringLiteral("Das Ziel gehört nicht nobody")
                          : QStringLiteral("Das Ziel gibt es nicht"));
}

// The test's own process takes the user's effective ids while the object lives, for the windows,
// whose threads forbid a fork; user 0 changes nothing.
class ActingAs
{
public:
    ActingAs(uid_t user, gid_t group) : m_active(user != 0)
    {
        if (m_active) {
            EXPECT_EQ(::setegid(group), 0);
            EXPECT_EQ(::seteuid(user), 0);
        }
    }
    ~ActingAs()
    {
        if (m_active) {
            EXPECT_EQ(::seteuid(0), 0);
            EXPECT_EQ(::setegid(0), 0);
        }
    }
    ActingAs(const ActingAs&) = delete;
    ActingAs& operator=(const ActingAs&) = delete;

private:
    bool m_active;
};

} // namespace testing_support
