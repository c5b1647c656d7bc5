// Every place that writes, under every kind of failing file system, through the real windows: the
// box the user is to see, the old file as it was, no temporary file left, and a program that goes
// on once the fault is gone.

#include "AccessText.h"
#include "MainWindowFixture.h"
#include "new_project.h"
#include "PasswordList.h"
#include "TFlatMemo.h"
#include "TOpenDialog.h"
#include "UserEdit.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

using namespace testing_support;

namespace {

const QString SaveFailed = QStringLiteral("Eingabe konnte nicht gespeichert werden!");
const QString OverwriteFailed = QStringLiteral("Datei konnte nicht erstellt werden !");
const QString StreamWriteError = QStringLiteral("Stream-Write-Fehler.");

QString createError(const QString& fileName)
{
    return QStringLiteral("Datei %1 kann nicht erstellt werden.").arg(fileName);
}

// A file system fault, set up around one place's write. mountOver() runs before the place puts its
// files into the folder, arm() after, just before the write; disarm() takes the fault away again.
class Fault
{
public:
    virtual ~Fault() = default;
    virtual void mountOver(const QString& /*folder*/) {}
    virtual void arm(const QString& target) = 0;
    virtual void disarm() = 0;
};

class SizeLimitFault final : public Fault
{
public:
    void arm(const QString&) override { m_limit.emplace(1024); }
    void disarm() override { m_limit.reset(); }

private:
    std::optional<FileSizeLimit> m_limit;
};

// Mounts made from here on are this test program's own: the rest of the system never sees them,
// and they go with the program even when it crashes. Empty when that holds; otherwise why not.
QString privateMounts()
{
    static const QString failure = []() -> QString {
        if (::unshare(CLONE_NEWNS) != 0)
            return QStringLiteral("no mount namespace of its own: %1").arg(std::strerror(errno));
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return QStringLiteral("mounts stay shared: %1").arg(std::strerror(errno));
        return {};
    }();
    return failure;
}

// A tmpfs over the folder, unmounted by the destructor whatever the test did.
class Tmpfs
{
public:
    // Empty when it was mounted; otherwise why not.
    QString mount(const QString& folder, const char* options)
    {
        if (const QString failure = privateMounts(); !failure.isEmpty())
            return failure;
        m_folder = QFile::encodeName(folder);
        if (::mount("tmpfs", m_folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options) != 0)
            return QStringLiteral("cannot mount a tmpfs: %1").arg(std::strerror(errno));
        m_mounted = true;
        return {};
    }
    void remount(unsigned long flags, const char* options)
    {
        ASSERT_EQ(::mount("tmpfs", m_folder.constData(), "tmpfs",
                          MS_REMOUNT | MS_NOSUID | MS_NODEV | flags, options),
                  0)
            << std::strerror(errno);
    }
    ~Tmpfs()
    {
        if (!m_mounted)
            return;
        // Out of it first, or the unmount finds it busy.
        QDir::setCurrent(QFileInfo(QFile::decodeName(m_folder)).absolutePath());
        if (::umount2(m_folder.constData(), 0) != 0)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

// A disk that really fills: a tmpfs of four pages, which every write of a place outgrows.
class FullDiskFault final : public Fault
{
public:
    void mountOver(const QString& folder) override
    {
        const QString failure = m_fs.mount(folder, "size=16k,mode=0755");
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    }
    void arm(const QString&) override {}
    void disarm() override { m_fs.remount(0, "size=4m"); }

private:
    Tmpfs m_fs;
};

// Neither the folder nor its files can be written.
class ReadOnlyMountFault final : public Fault
{
public:
    void mountOver(const QString& folder) override
    {
        const QString failure = m_fs.mount(folder, "size=4m,mode=0755");
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    }
    void arm(const QString&) override { m_fs.remount(MS_RDONLY, nullptr); }
    void disarm() override { m_fs.remount(0, nullptr); }

private:
    Tmpfs m_fs;
};

// The folder takes no new file; the files in it may still be written.
class NoNewFilesFault final : public Fault
{
public:
    void arm(const QString& target) override
    {
        m_noNewFiles.emplace(QFileInfo(target).absolutePath());
        ASSERT_TRUE(m_noNewFiles->failure().isEmpty()) << m_noNewFiles->failure().toStdString();
    }
    void disarm() override { m_noNewFiles.reset(); }

private:
    std::optional<NoNewFiles> m_noNewFiles;
};

// The name is taken by a folder with a file in it.
class FolderFault final : public Fault
{
public:
    void arm(const QString& target) override
    {
        m_target = target;
        QFile::remove(target);
        ASSERT_TRUE(QDir().mkdir(target));
        writeBytes(target + "/inside", "inside");
    }
    void disarm() override { QDir(m_target).removeRecursively(); }

private:
    QString m_target;
};

class ReadOnlyFileFault final : public Fault
{
public:
    void arm(const QString& target) override
    {
        m_target = QFile::encodeName(target);
        ASSERT_EQ(::chmod(m_target.constData(), 0444), 0);
    }
    void disarm() override { ::chmod(m_target.constData(), 0644); }

private:
    QByteArray m_target;
};

// The name is a link to a file in another folder; the link dangles where no file exists yet.
class SymlinkFault final : public Fault
{
public:
    explicit SymlinkFault(QString elsewhere) : m_elsewhere(std::move(elsewhere)) {}
    void arm(const QString& target) override
    {
        const QString real = m_elsewhere + '/' + QFileInfo(target).fileName();
        if (QFileInfo::exists(target)) {
            ASSERT_TRUE(QFile::rename(target, real));
        }
        ASSERT_TRUE(QFile::link("../elsewhere/" + QFileInfo(target).fileName(), target));
    }
    void disarm() override {}

private:
    QString m_elsewhere;
};

// What a file name holds, the kind of entry and its mode included.
QByteArray snapshot(const QString& fileName)
{
    const QFileInfo info(fileName);
    QByteArray result;
    if (info.isSymLink())
        result += "link to " + QFile::encodeName(info.symLinkTarget()) + ", ";
    if (!info.exists())
        return result + "nothing";
    result += QByteArray::number(int(info.permissions()), 16);
    if (info.isDir())
        return result + " folder " + entries(fileName).join(',').toUtf8();
    return result + " file " + readBytes(fileName);
}

// Anything else in the folder would be a temporary file left behind.
QStringList strays(const QString& folder)
{
    QStringList names = entries(folder);
    names.removeAll(".htaccess");
    names.removeAll(".htpasswd");
    return names;
}

enum class Outcome { Written, CreateFails, WriteFails };

// One place where the program writes a file.
struct Place
{
    const char* name;
    const char* target;
    bool exists = true; // false: the place creates the file
    bool asked = false; // overwritten after a yes to a question
    bool empty = false; // an empty password file: nothing to write that a full disk could stop
    std::function<void()> prepare; // the old files and the window's state
    std::function<void()> act;
    // The box for a file that cannot be created and for a write that stops short.
    std::pair<Kind, QString> createFailure;
    std::pair<Kind, QString> writeFailure;
    std::function<QByteArray()> written;
};

class WriteFaults : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        site = folder->file("site");
        elsewhere = folder->file("elsewhere");
    }

    Tnew_project_form& dialog() { return *new_project_form; }

    void addUnsavedLines()
    {
        // More than the size limit and the small disk take.
        for (int i = 0; i < 2000; ++i)
            window().passwordList().add("unsaved" + QByteArray::number(i) + ":abcdefghijklm");
    }
    void openPasswords()
    {
        writeBytes(site + "/.htpasswd", "b:2\r\na:1\r\n");
        openPasswordFile(site + "/.htpasswd");
        addUnsavedLines();
    }
    // The answers to the two overwrite questions, each given only where the file exists and so
    // the question comes: the file that a first run created is overwritten by the second.
    void createProject(ModalResult access, ModalResult passwords)
    {
        if (QFileInfo(".htaccess").isFile())
            dialogs.answer(access);
        if (QFileInfo(".htpasswd").isFile())
            dialogs.answer(passwords);
        window().SpeedButton1Click();
        // The longest lines Apache reads: together more than the small disk holds.
        dialog().name->setText(QString(pfw::access::ApacheLineLength - 11, QLatin1Char('n')));
        dialog().pfad->setText('/' + QString(pfw::access::ApacheLineLength - 23, QLatin1Char('p')));
        dialog().SpeedButton1->click();
    }
    std::vector<Place> places()
    {
        const std::pair message{Kind::Message, SaveFailed};
        const std::pair overwrite{Kind::Message, OverwriteFailed};
        const auto listText = [this] { return window().passwordList().text(); };
        const auto projectAccessFile = [this] {
            return pfw::access::projectAccessFile(dialog().name->text(), dialog().pfad->text());
        };
        const auto projectFiles = [] {
            writeBytes(".htaccess", "AuthName alt\r\n");
            writeBytes(".htpasswd", "a:1\r\n");
        };
        const auto openAccessFile = [this] {
            writeBytes(".htaccess", "AuthName alt\r\n");
            dialogs.pickFile(site + "/.htaccess");
            window().SpeedButton2Click();
        };
        return {
            {.name = "save",
             .target = ".htpasswd",
             .prepare = [this] { openPasswords(); },
             .act = [this] { window().speichern->click(); },
             .createFailure = message,
             .writeFailure = message,
             .written = listText},
            {.name = "add",
             .target = ".htpasswd",
             .prepare = [this] { openPasswords(); },
             .act =
                 [this] {
                     // After a failed write the list holds the unsaved line: a second try
                     // replaces it.
                     if (!passwords::linesOfUser(window().passwordList(), "neu").isEmpty())
                         dialogs.answer(ModalResult::Yes);
                     window().neu->click();
                     window().benutzer->setText("neu");
                     window().passwort->setText("geheim");
                     window().ok_button->click();
                 },
             .createFailure = {Kind::Error, createError(site + "/.htpasswd")},
             .writeFailure = {Kind::Error, StreamWriteError},
             .written = listText},
            {.name = "delete",
             .target = ".htpasswd",
             .prepare = [this] { openPasswords(); },
             .act =
                 [this] {
                     window().ListBox1->setCurrentIndex(window().passwordList().index(0));
                     window().loschen->click();
                 },
             .createFailure = message,
             .writeFailure = message,
             .written = listText},
            {.name = "new project, .htaccess after yes",
             .target = ".htaccess",
             .asked = true,
             .prepare = projectFiles,
             .act = [this] { createProject(ModalResult::Yes, ModalResult::No); },
             .createFailure = overwrite,
             .writeFailure = overwrite,
             .written = projectAccessFile},
            {.name = "new project, new .htaccess",
             .target = ".htaccess",
             .exists = false,
             .prepare = [] {},
             .act = [this] { createProject(ModalResult::Yes, ModalResult::Yes); },
             .createFailure = {Kind::Error, createError(".htaccess")},
             .writeFailure = {Kind::Error, StreamWriteError},
             .written = projectAccessFile},
            {.name = "new project, .htpasswd after yes",
             .target = ".htpasswd",
             .asked = true,
             .empty = true,
             .prepare = projectFiles,
             .act = [this] { createProject(ModalResult::No, ModalResult::Yes); },
             .createFailure = overwrite,
             .writeFailure = overwrite,
             .written = [] { return QByteArray(); }},
            {.name = "new project, new .htpasswd",
             .target = ".htpasswd",
             .exists = false,
             .empty = true,
             .prepare = [] { writeBytes(".htaccess", "AuthName alt\r\n"); },
             .act = [this] { createProject(ModalResult::No, ModalResult::Yes); },
             .createFailure = {Kind::Error, createError(".htpasswd")},
             .writeFailure = {Kind::Error, StreamWriteError},
             .written = [] { return QByteArray(); }},
            {.name = "editor save",
             .target = ".htaccess",
             .prepare = openAccessFile,
             .act =
                 [this] {
                     window().flatmemo->setText(QString(30000, QLatin1Char('x')));
                     // Enabled by the timer's next tick, as it is after typing.
                     window().flatmemo->setModified(true);
                     window().Timer1Timer();
                     window().SpeedButton3->click();
                 },
             .createFailure = message,
             .writeFailure = message,
             .written =
                 [this] { return pfw::access::fileBytesFromMemo(window().flatmemo->Text()); }},
            {.name = "editor, save on collapse",
             .target = ".htaccess",
             .prepare = openAccessFile,
             .act =
                 [this] {
                     if (window().accessbutton->text() == Tmain_form::ExpandCaption)
                         window().accessbutton->click();
                     window().flatmemo->setText(QString(30000, QLatin1Char('x')));
                     window().flatmemo->setModified(true);
                     dialogs.answer(ModalResult::Yes);
                     window().accessbutton->click();
                 },
             .createFailure = message,
             .writeFailure = message,
             .written =
                 [this] { return pfw::access::fileBytesFromMemo(window().flatmemo->Text()); }},
        };
    }

    QStringList shownBoxes() const
    {
        QStringList shown;
        for (const auto& r : dialogs.records()) {
            if (r.kind == Kind::Message || r.kind == Kind::Error)
                shown << QString(r.kind == Kind::Error ? "error: " : "message: ") + r.text;
        }
        return shown;
    }
    static QStringList box(const std::pair<Kind, QString>& b)
    {
        return {QString(b.first == Kind::Error ? "error: " : "message: ") + b.second};
    }

    // The place's write under the fault, then again once the fault is gone.
    void run(const Place& place, Fault& fault, Outcome outcome)
    {
        SCOPED_TRACE(place.name);
        QDir(site).removeRecursively();
        QDir(elsewhere).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(site));
        ASSERT_TRUE(QDir().mkpath(elsewhere));
        fault.mountOver(site);
        if (testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(QDir::setCurrent(site));
        place.prepare();
        dialogs.clear();

        const QString target = site + '/' + place.target;
        fault.arm(target);
        if (testing::Test::HasFatalFailure())
            return;
        const QByteArray before = snapshot(target);
        const QStringList entriesBefore = entries(site);

        place.act();

        switch (outcome) {
        case Outcome::Written:
            EXPECT_EQ(shownBoxes(), QStringList());
            EXPECT_EQ(readBytes(target), place.written());
            break;
        case Outcome::CreateFails:
        case Outcome::WriteFails:
            EXPECT_EQ(shownBoxes(), box(outcome == Outcome::CreateFails ? place.createFailure
                                                                        : place.writeFailure));
            EXPECT_EQ(snapshot(target), before);
            EXPECT_EQ(entries(site), entriesBefore);
            break;
        }
        EXPECT_EQ(strays(site), QStringList());
        EXPECT_EQ(strays(elsewhere), QStringList());
        EXPECT_EQ(dialogs.unanswered(), 0);

        // The program goes on: the same command works once the fault is gone.
        fault.disarm();
        dialogs.clear();
        place.act();
        EXPECT_EQ(shownBoxes(), QStringList());
        EXPECT_EQ(readBytes(target), place.written());
        EXPECT_EQ(strays(site), QStringList());
        EXPECT_EQ(dialogs.unanswered(), 0);
    }

    // Whether the file system of the scratch folder lets this process mount; why not, if not.
    QString mountRefused()
    {
        QDir().mkpath(folder->file("probe"));
        Tmpfs probe;
        return probe.mount(folder->file("probe"), "size=4k");
    }

    QString site;
    QString elsewhere;
};

} // namespace

TEST_F(WriteFaults, AFileSizeLimitStopsTheWritePartWay)
{
    for (const Place& place : places()) {
        SizeLimitFault fault;
        // An empty file needs no room at all.
        run(place, fault, place.empty ? Outcome::Written : Outcome::WriteFails);
    }
}

TEST_F(WriteFaults, AFullDiskStopsTheWritePartWay)
{
    if (const QString why = mountRefused(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    for (const Place& place : places()) {
        FullDiskFault fault;
        run(place, fault, place.empty ? Outcome::Written : Outcome::WriteFails);
    }
}

TEST_F(WriteFaults, AReadOnlyFileSystemTakesNoWrite)
{
    if (const QString why = mountRefused(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    for (const Place& place : places()) {
        ReadOnlyMountFault fault;
        run(place, fault, Outcome::CreateFails);
    }
}

TEST_F(WriteFaults, AFolderThatTakesNoNewFileHasItsFilesWrittenInPlace)
{
    {
        NoNewFiles probe(folder->path());
        if (!probe.failure().isEmpty())
            GTEST_SKIP() << probe.failure().toStdString();
    }
    for (const Place& place : places()) {
        NoNewFilesFault fault;
        run(place, fault, place.exists ? Outcome::Written : Outcome::CreateFails);
    }
}

TEST_F(WriteFaults, AFolderInTheFilesPlaceIsLeftAsItIs)
{
    for (const Place& place : places()) {
        // A folder is no file that exists: a new project takes it for a new file.
        if (place.asked)
            continue;
        FolderFault fault;
        run(place, fault, Outcome::CreateFails);
    }
}

TEST_F(WriteFaults, AReadOnlyFileIsNotReplaced)
{
    for (const Place& place : places()) {
        if (!place.exists)
            continue;
        ReadOnlyFileFault fault;
        run(place, fault, Outcome::CreateFails);
    }
}

TEST_F(WriteFaults, ASymlinkIsWrittenThroughAndKept)
{
    for (const Place& place : places()) {
        SymlinkFault fault(elsewhere);
        run(place, fault, Outcome::Written);
        const QString target = site + '/' + place.target;
        EXPECT_TRUE(QFileInfo(target).isSymLink()) << place.name;
        EXPECT_EQ(readBytes(elsewhere + '/' + place.target), place.written()) << place.name;
    }
}
