// The windows over a mounted folder whose client caches attributes and pages, as sshfs does: what
// another program changed on the server is seen before every write, and nothing of it is lost
// without a yes. Every row checks the server's own bytes (the backing folder).

#include "TestSupport.h"

#include "FakeMount.h"
#include "FileIO.h"
#include "MainWindowFixture.h"
#include "PasswordList.h"
#include "Startup.h"
#include "TFlatMemo.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>

using namespace testing_support;

namespace {

// Serves as the starting content for the password file and, in the editor rows, for .htaccess as
// well. It ends with a line break, so text typed at the end starts a line of its own.
const QByteArray Loaded = "alice:abgOeLfPimXQo\r\ndave:rqXexS6ZhobKA\r\n";

// One change made behind the client's back. "after" is the whole content of the file on the server
// afterwards, not just the difference.
struct OutsideChange
{
    const char* name;
    QByteArray after;
    bool putsTheTimeBack;
    bool byRename;
};

// In the third row one 13-character hash takes the place of another and the time is put back, so
// neither size nor modification time gives the change away. The fourth row also swaps the file
// itself, and "erin" for "alice" makes it one byte shorter.
const OutsideChange changes[] = {
    {"user added", Loaded + "carol:abmF1QH4PEr.E\r\n", false, false},
    {"user removed", "alice:abgOeLfPimXQo\r\n", false, false},
    // A revoked password comes back as an old copy brings it (scp -p, rsync -t).
    {"password replaced at the same size, the time put back",
     "alice:abmF1QH4PEr.E\r\ndave:rqXexS6ZhobKA\r\n", true, false},
    {"replaced by another file, the time put back", "erin:abgOeLfPimXQo\r\ndave:rqXexS6ZhobKA\r\n",
     true, true},
};

enum class Place { Add, Delete, Save, EditorSave };

class MountedWindows : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        QDir().mkpath(backing());
        QDir().mkpath(mounted());
        mount.emplace(backing(), mounted(), folder->file("control"));
        if (!mount->failure().isEmpty())
            GTEST_SKIP() << mount->failure().toStdString();
    }
    void TearDown() override
    {
        // Unmounted first: a mount point cannot be removed, and the scratch folder would stay.
        const QString scratch = folder->path();
        mount.reset();
        MainWindowFixture::TearDown();
        EXPECT_FALSE(QFileInfo::exists(scratch)) << "left behind: " << scratch.toStdString();
    }

    // The same files from two sides: the tests change and check them through backing(), past the
    // client's cache, while the program is given paths below mounted().
    QString backing() const { return folder->file("server"); }
    QString mounted() const { return folder->file("site"); }

    // Optional because its paths are known only in SetUp, and because one test has to replace a
    // lost mount by a new one.
    std::optional<FakeMount> mount;
};

void change(const QString& file, const OutsideChange& c)
{
    struct stat before{};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &before), 0);
    if (c.byRename) {
        writeBytes(file + ".new", c.after);
        ASSERT_TRUE(QFile::remove(file));
        ASSERT_TRUE(QFile::rename(file + ".new", file));
    } else {
        writeBytes(file, c.after);
    }
    if (c.putsTheTimeBack) {
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
    }
}

} // namespace

TEST_F(MountedWindows, AnOutsideChangeOnTheServerIsKeptOrOverwrittenOnlyOnYes)
{
    const struct
    {
        const char* name;
        Place place;
    } places[] = {{"add", Place::Add},
                  {"delete", Place::Delete},
                  {"save", Place::Save},
                  {"editor save", Place::EditorSave}};

    for (const auto& place : places) {
        for (const OutsideChange& c : changes) {
            for (const bool yes : {true, false}) {
                SCOPED_TRACE(std::string(place.name) + ", " + c.name + (yes ? ", yes" : ", no"));
                mount->set({});
                for (const QString& entry : entries(backing()))
                    QFile::remove(backing() + '/' + entry);
                dialogs.clear();
                const bool editor = place.place == Place::EditorSave;
                const QString leaf = editor ? ".htaccess" : ".htpasswd";
                const QString server = backing() + '/' + leaf;
                const QString target = mounted() + '/' + leaf;
                writeBytes(server, Loaded);
                if (editor) {
                    openAccessFile(target);
                } else {
                    openPasswordFile(target);
                }
                // From here on the client serves what it saw, as sshfs does for 20 seconds.
                mount->set({"stale"});
                change(server, c);

                dialogs.answerQuestion(" inzwischen ", yes ? ModalResult::Yes : ModalResult::No);
                switch (place.place) {
                case Place::Add:
                    addUser("neu", "geheim");
                    break;
                case Place::Delete:
                    selectUser("dave");
                    controls().loschen->click();
                    break;
                case Place::Save:
                    controls().speichern->click();
                    break;
                case Place::EditorSave:
                    typeAtEndOfAccessText("Require valid-user");
                    controls().SpeedButton3->click();
                    break;
                }

                const QStringList asked = dialogs.texts(Kind::Confirmation);
                ASSERT_EQ(asked.size(), 1) << asked.join('|').toStdString();
                EXPECT_TRUE(asked[0].contains(target)) << asked[0].toStdString();
                EXPECT_EQ(messages(), QStringList());
                EXPECT_EQ(errors(), QStringList());

                const QByteArray now = readBytes(server);
                if (!yes) {
                    EXPECT_EQ(now, c.after);
                    continue;
                }
                const QList<QByteArray> lines = linesOf(now);
                switch (place.place) {
                case Place::Add:
                    expectOneLineAdded(lines, linesOf(c.after));
                    break;
                case Place::Delete: {
                    QList<QByteArray> expected = linesOf(c.after);
                    expected.removeAll("dave:rqXexS6ZhobKA");
                    EXPECT_EQ(lines, expected);
                    break;
                }
                case Place::Save:
                    EXPECT_EQ(now, Loaded);
                    break;
                case Place::EditorSave:
                    EXPECT_EQ(now, Loaded + "Require valid-user");
                    break;
                }
                EXPECT_EQ(entries(backing()), QStringList{leaf});
            }
        }
    }
}

TEST_F(MountedWindows, AFileOutOfReachIsNeverOfferedForRecreation)
{
    const struct
    {
        const char* name;
        std::function<void(FakeMount&)> loseIt;
        const char* reason;
    } losses[] = {
        {"the connection is gone", [](FakeMount& m) { m.killServer(); }, "Verbindung unterbrochen"},
        {"the folder is unmounted", [](FakeMount& m) { m.detach(); },
         "Der Ordner liegt jetzt in einem anderen Dateisystem als zuvor"},
    };
    const struct
    {
        const char* name;
        Place place;
    } places[] = {{"add", Place::Add}, {"save", Place::Save}, {"editor save", Place::EditorSave}};
    for (const auto& loss : losses) {
        for (const auto& place : places) {
            SCOPED_TRACE(std::string(place.name) + ", " + loss.name);
            mount.reset();
            mount.emplace(backing(), mounted(), folder->file("control"));
            ASSERT_EQ(mount->failure(), QString());
            dialogs.clear();
            const bool editor = place.place == Place::EditorSave;
            const QString leaf = editor ? ".htaccess" : ".htpasswd";
            const QString target = mounted() + '/' + leaf;
            writeBytes(backing() + '/' + leaf, Loaded);
            if (editor) {
                openAccessFile(target);
                typeAtEndOfAccessText("Require valid-user");
            } else {
                openPasswordFile(target);
            }
            loss.loseIt(*mount);

            switch (place.place) {
            case Place::Add:
                addUser("neu", "geheim");
                break;
            case Place::Save:
                controls().speichern->click();
                break;
            default:
                controls().SpeedButton3->click();
                break;
            }
            // Nothing asks to make the file again, and nothing is made.
            EXPECT_EQ(dialogs.texts(Kind::Confirmation), QStringList());
            // Every command names the file and the reason, none its one fixed text.
            EXPECT_EQ(messages(), QStringList());
            EXPECT_EQ(
                errors(),
                QStringList{
                    QStringLiteral("Datei %1 ist nicht erreichbar: %2.").arg(target, loss.reason) +
                    (place.place == Place::Add ? " Es wurde nichts gespeichert." : "")});
            EXPECT_EQ(readBytes(backing() + '/' + leaf), Loaded);
            if (!isFuse(mounted())) {
                EXPECT_EQ(entries(mounted()), QStringList());
            }
            QFile::remove(backing() + '/' + leaf);
        }
    }
}

TEST_F(MountedWindows, ACommandReadsTheFileOnceBeforeItWritesInPlaceAndAgainAfterAQuestion)
{
    const QString server = backing() + "/.htpasswd";
    const QString target = mounted() + "/.htpasswd";
    for (const bool add : {true, false}) {
        for (const OutsideChange* c : {static_cast<const OutsideChange*>(nullptr), &changes[0]}) {
            SCOPED_TRACE(std::string(add ? "add" : "delete") + ", " + (c ? c->name : "unchanged"));
            mount->set({});
            dialogs.clear();
            writeBytes(server, Loaded);
            openPasswordFile(target);
            mount->set({"stale"});
            const QByteArray before = c ? c->after : Loaded;
            if (c) {
                change(server, *c);
                dialogs.answerQuestion(" inzwischen ", ModalResult::Yes);
            }
            // The write reads the file once, after its copy, before the first byte goes in place,
            // and a change it finds is asked about and merged from what it read: only the write
            // after that question reads the file again. An add's reload shows the list as written.
            mount->set({"stale", "count-reads"});
            if (add) {
                // The reload after the add ends the selection, as every load does, although the
                // list is the file as written and not read back.
                selectUser("dave");
                addUser("neu", "geheim");
                EXPECT_EQ(selectedIndex(), -1);
                expectOneLineAdded(linesOf(readBytes(server)), linesOf(before));
            } else {
                selectUser("dave");
                controls().loschen->click();
                QList<QByteArray> expected = linesOf(before);
                expected.removeAll("dave:rqXexS6ZhobKA");
                EXPECT_EQ(linesOf(readBytes(server)), expected);
            }
            EXPECT_EQ(mount->bytesRead(), (c ? 2 : 1) * before.size());
            QStringList onDisk;
            for (const QByteArray& line : linesOf(readBytes(server)))
                onDisk << QString::fromLatin1(line);
            EXPECT_EQ(shownLines(), onDisk);
            EXPECT_EQ(dialogs.texts(Kind::Confirmation).size(), c ? 1 : 0);
            EXPECT_EQ(messages(), QStringList());
            EXPECT_EQ(errors(), QStringList());
        }
    }
}

// The change is found by the write's own check, after the command has edited the list: a no to
// its question writes nothing, and the list shows the file as it is, as after any edit not written.
TEST_F(MountedWindows, ANoToAChangeFoundJustBeforeTheWriteLeavesItAndShowsIt)
{
    const QString server = backing() + "/.htpasswd";
    for (const bool add : {true, false}) {
        SCOPED_TRACE(add ? "add" : "delete");
        mount->set({});
        dialogs.clear();
        writeBytes(server, Loaded);
        openPasswordFile(mounted() + "/.htpasswd");
        mount->set({"stale"});
        change(server, changes[0]);
        dialogs.answerQuestion(" inzwischen ", ModalResult::No);
        if (add) {
            addUser("neu", "geheim");
        } else {
            selectUser("dave");
            controls().loschen->click();
        }
        EXPECT_EQ(readBytes(server), changes[0].after);
        QStringList onServer;
        for (const QByteArray& line : linesOf(changes[0].after))
            onServer << QString::fromLatin1(line);
        onServer.sort(Qt::CaseInsensitive);
        EXPECT_EQ(shownLines(), onServer);
        EXPECT_EQ(dialogs.texts(Kind::Confirmation).size(), 1);
        EXPECT_EQ(errors(), QStringList());
    }
}

// An add asks about the user's lines before the write finds the change; on the file taken in then,
// it asks what that file calls for, as where the change is seen first, not what the old list did.
// A no to that leaves the list as that file, also where the file can no longer be read.
TEST_F(MountedWindows, AnAddAppliedAgainToAChangeFoundAtTheWriteAsksAboutTheFileAsItIsNow)
{
    const QString server = backing() + "/.htpasswd";
    const QByteArray old = "alice:abgOeLfPimXQo\r\nm\xfcller:rqXexS6ZhobKA\r\n";
    const QByteArray theirs = "m\xc3\xbcller:abmF1QH4PEr.E";
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no, the connection failing meanwhile");
        mount->set({});
        dialogs.clear();
        writeBytes(server, old);
        openPasswordFile(mounted() + "/.htpasswd");
        mount->set({"stale"});
        writeBytes(server, old + theirs + "\r\n");
        dialogs.answerQuestion("aber in Windows-1252", ModalResult::Yes);
        dialogs.answerQuestion(" inzwischen ", ModalResult::Yes);
        dialogs.answerQuestion("Möchten Sie sein Passwort ersetzen?",
                               yes ? ModalResult::Yes : ModalResult::No);
        dialogs.onShow = [&](const ScriptedDialogs::Record& box) {
            if (!yes && box.text.contains("Möchten Sie sein Passwort ersetzen?"))
                mount->set({"stale", "fail-all"});
        };
        addUser(QStringLiteral("müller"), "geheim");
        dialogs.onShow = nullptr;

        const QStringList asked = dialogs.texts(Kind::Confirmation);
        ASSERT_EQ(asked.size(), 3) << asked.join('|').toStdString();
        EXPECT_TRUE(asked[2].contains("Möchten Sie sein Passwort ersetzen?"))
            << asked[2].toStdString();
        EXPECT_EQ(errors(), QStringList());
        const QList<QByteArray> lines = linesOf(readBytes(server));
        if (!yes) {
            EXPECT_EQ(readBytes(server), old + theirs + "\r\n");
            // As the file was taken in: nothing of the edit on the old list comes back.
            QList<QByteArray> listed;
            for (int i = 0; i < window().passwordList().count(); ++i)
                listed << window().passwordList().line(i);
            QList<QByteArray> inFile = linesOf(old + theirs);
            std::sort(listed.begin(), listed.end());
            std::sort(inFile.begin(), inFile.end());
            EXPECT_EQ(listed, inFile);
            continue;
        }
        // The other side's UTF-8 entry gave way to the new one; none stands beside it.
        QList<QByteArray> utf8Entries;
        for (const QByteArray& line : lines) {
            if (line.startsWith("m\xc3\xbcller:"))
                utf8Entries << line;
        }
        ASSERT_EQ(utf8Entries.size(), 1) << readBytes(server).toStdString();
        EXPECT_NE(utf8Entries[0], theirs);
        EXPECT_EQ(lines.size(), 3);
    }
}

// The yes to dropping what stood after a NUL was given for the file as loaded: where the change
// found at the write put other bytes there, the question comes again, after the change's.
TEST_F(MountedWindows, WhatAChangeFoundAtTheWritePutAfterANulIsDroppedOnlyOnANewYes)
{
    const QString server = backing() + "/.htpasswd";
    const QByteArray old = "alice:abgOeLfPimXQo\r\n" + QByteArray("\0hidden\r\n", 9);
    const struct
    {
        const char* name;
        QByteArray now;
        bool askedAgain;
    } rows[] = {
        {"after the NUL", old + "bob:rqXexS6ZhobKA\r\n", true},
        {"before it", "bob:rqXexS6ZhobKA\r\n" + old, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        mount->set({});
        dialogs.clear();
        writeBytes(server, old);
        openPasswordFile(mounted() + "/.htpasswd");
        mount->set({"stale"});
        writeBytes(server, row.now);
        dialogs.answerQuestion("NUL-Byte", ModalResult::Yes);
        dialogs.answerQuestion(" inzwischen ", ModalResult::Yes);
        dialogs.answerQuestion("NUL-Byte", ModalResult::No);
        addUser("neu", "geheim");

        const QStringList asked = dialogs.texts(Kind::Confirmation);
        ASSERT_EQ(asked.size(), row.askedAgain ? 3 : 2) << asked.join('|').toStdString();
        EXPECT_TRUE(asked[0].contains("NUL-Byte"));
        EXPECT_TRUE(asked[1].contains(" inzwischen "));
        if (row.askedAgain) {
            EXPECT_TRUE(asked[2].contains("NUL-Byte"));
            EXPECT_EQ(readBytes(server), row.now);
        } else {
            QList<QByteArray> written = linesOf(readBytes(server));
            ASSERT_EQ(written.size(), 3) << readBytes(server).toStdString();
            EXPECT_EQ(written[0], "alice:abgOeLfPimXQo");
            EXPECT_EQ(written[1], "bob:rqXexS6ZhobKA");
            EXPECT_TRUE(written[2].startsWith("neu:"));
        }
        EXPECT_EQ(errors(), QStringList());
    }
}

TEST_F(MountedWindows, AFileThatCannotBeReadPastTheCacheIsSaidSoOncePerFile)
{
    writeBytes(backing() + "/.htpasswd", Loaded);
    writeBytes(backing() + "/.htaccess", "Require valid-user\n");
    mount->set({"no-direct"});
    const QString said = " liegt in einem eingehängten Ordner, der sich nur über seinen "
                         "Zwischenspeicher lesen lässt. Änderungen anderer Programme an ihr sind "
                         "hier womöglich erst später zu sehen, und ein Speichern kann sie dann "
                         "überschreiben.";
    openPasswordFile(mounted() + "/.htpasswd");
    controls().refresh->click();
    openPasswordFile(mounted() + "/.htpasswd");
    openAccessFile(mounted() + "/.htaccess");
    EXPECT_EQ(messages(), QStringList({"Die Datei " + mounted() + "/.htpasswd" + said,
                                       "Die Datei " + mounted() + "/.htaccess" + said}));
    EXPECT_EQ(shownLines(), QStringList({"alice:abgOeLfPimXQo", "dave:rqXexS6ZhobKA"}));

    // Where the mount reads past its cache, nothing is said; where it stops doing so after the
    // load, the look before a write says it, ahead of the question.
    dialogs.clear();
    mount->set({});
    writeBytes(backing() + "/other.htpasswd", Loaded);
    openPasswordFile(mounted() + "/other.htpasswd");
    EXPECT_EQ(messages(), QStringList());
    mount->set({"no-direct"});
    writeBytes(backing() + "/other.htpasswd", Loaded + "carol:abmF1QH4PEr.E\r\n");
    dialogs.answerQuestion(" inzwischen ", ModalResult::No);
    controls().speichern->click();
    EXPECT_EQ(messages(), QStringList{"Die Datei " + mounted() + "/other.htpasswd" + said});
    EXPECT_EQ(dialogs.texts(Kind::Confirmation).size(), 1);
    EXPECT_EQ(readBytes(backing() + "/other.htpasswd"), Loaded + "carol:abmF1QH4PEr.E\r\n");
}

TEST_F(MountedWindows, StartedInsideTheMountTheProgramLetsItBeUnmounted)
{
    writeBytes(backing() + "/.htpasswd", Loaded);
    // Puts the process inside the mount, as if started there; leaveStartFolder() then has to move
    // it out without losing the folder that relative names refer to.
    ASSERT_TRUE(QDir::setCurrent(mounted()));
    leaveStartFolder();
    // The current directory and the working folder belong to the whole process, so the guard
    // resets them even when a check fails.
    const auto back = qScopeGuard([this] {
        platform::setWorkingFolder(QString());
        QDir::setCurrent(folder->path());
    });
    // The relative name must still lead to the file in the mount, although the process no longer
    // stands there.
    openPasswordFile(".htpasswd");
    EXPECT_EQ(shownLines(), QStringList({"alice:abgOeLfPimXQo", "dave:rqXexS6ZhobKA"}));
    // A plain unmount, not a lazy one: it fails while the current directory is inside.
    EXPECT_EQ(::umount2(QFile::encodeName(mounted()).constData(), 0), 0) << std::strerror(errno);
    mount->detach();
}
