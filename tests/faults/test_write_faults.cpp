// Every place that writes, under every kind of failing file system, through the real windows: the
// box the user is to see, the old file as it was, no temporary file left, and a program that goes
// on once the fault is gone.

#include "TestSupport.h"

#include "AccessText.h"
#include "MainWindowFixture.h"
#include "new_project.h"
#include "PasswordEdit.h"
#include "PasswordList.h"
#include "TFlatMemo.h"
#include "TOpenDialog.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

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
    // Another file takes the loaded file's name: the program asks before it writes there.
    virtual bool replacesTheFile() const { return false; }
    // What a write that went through must have kept of the file.
    virtual void expectKept(const QString& /*target*/) const {}
};

// Something about the file that is not its bytes, which every save keeps. arm() gives it to the
// loaded file; nothing is to be taken away.
class KeptProperty : public Fault
{
public:
    void disarm() override {}
};

// Another user's file with a mode of its own, as a web server's password file often is.
class OwnerProperty final : public KeptProperty
{
public:
    void arm(const QString& target) override
    {
        m_target = QFile::encodeName(target);
        ASSERT_EQ(::chown(m_target.constData(), Nobody, NoGroup), 0) << std::strerror(errno);
        ASSERT_EQ(::chmod(m_target.constData(), 0640), 0);
    }
    void expectKept(const QString&) const override
    {
        struct stat st{};
        ASSERT_EQ(::stat(m_target.constData(), &st), 0);
        EXPECT_EQ(st.st_uid, Nobody);
        EXPECT_EQ(st.st_gid, NoGroup);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }

    static constexpr uid_t Nobody = 65534;
    static constexpr gid_t NoGroup = 65534;

private:
    QByteArray m_target;
};

// A POSIX ACL that lets another user read the file, and an attribute of the user's own.
class AttributeProperty final : public KeptProperty
{
public:
    void arm(const QString& target) override
    {
        const QByteArray acl = posixAcl({{AclTag::UserObj, 6},
                                         {AclTag::User, 4, OwnerProperty::Nobody},
                                         {AclTag::GroupObj, 4},
                                         {AclTag::Mask, 4},
                                         {AclTag::Other, 0}});
        const QString aclFailure = setAttribute(target, "system.posix_acl_access", acl);
        ASSERT_TRUE(aclFailure.isEmpty()) << aclFailure.toStdString();
        const QString noteFailure = setAttribute(target, "user.note", "Vereinsseite");
        ASSERT_TRUE(noteFailure.isEmpty()) << noteFailure.toStdString();
        m_acl = attribute(target, "system.posix_acl_access");
    }
    void expectKept(const QString& target) const override
    {
        EXPECT_EQ(attribute(target, "system.posix_acl_access"), m_acl);
        EXPECT_EQ(attribute(target, "user.note"), QByteArray("Vereinsseite"));
    }

private:
    std::optional<QByteArray> m_acl;
};

// A second name for the file in another folder: both names see every save.
class HardLinkProperty final : public KeptProperty
{
public:
    void arm(const QString& target) override
    {
        m_link = QFileInfo(target).absolutePath() + "/../elsewhere/link";
        ASSERT_TRUE(QFile::exists(target));
        ASSERT_EQ(
            ::link(QFile::encodeName(target).constData(), QFile::encodeName(m_link).constData()), 0)
            << std::strerror(errno);
    }
    void expectKept(const QString& target) const override
    {
        EXPECT_EQ(readBytes(m_link), readBytes(target));
        struct stat link{};
        struct stat file{};
        ASSERT_EQ(::stat(QFile::encodeName(m_link).constData(), &link), 0);
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &file), 0);
        EXPECT_EQ(link.st_ino, file.st_ino);
        EXPECT_EQ(file.st_nlink, 2u);
        QFile::remove(m_link);
    }

private:
    QString m_link;
};

class SizeLimitFault final : public Fault
{
public:
    void arm(const QString&) override { m_limit.emplace(1024); }
    void disarm() override { m_limit.reset(); }

private:
    std::optional<FileSizeLimit> m_limit;
};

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

    bool replacesTheFile() const override { return true; }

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

    bool replacesTheFile() const override { return true; }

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

enum class Outcome { Written, CreateFails, WriteFails, Declined };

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
    // After a failure: what the list shows.
    std::function<void()> expectListAfterFailure = [] {};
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
        dialog().name->setText(QString(htaccess::ApacheLineLength - 11, QLatin1Char('n')));
        dialog().pfad->setText('/' + QString(htaccess::ApacheLineLength - 23, QLatin1Char('p')));
        dialog().SpeedButton1->click();
    }
    std::vector<Place> places()
    {
        const std::pair message{Kind::Message, SaveFailed};
        const std::pair overwrite{Kind::Message, OverwriteFailed};
        const auto listText = [this] { return window().passwordList().text(); };
        const auto projectAccessFile = [this] {
            return htaccess::projectAccessFile(dialog().name->text(), dialog().pfad->text());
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
                     // A failed write leaves nothing of the user in the list; a written one
                     // is replaced on the second try.
                     if (passwords::holdsUser(window().passwordList(), "neu"))
                         dialogs.answer(ModalResult::Yes);
                     window().neu->click();
                     window().benutzer->setText("neu");
                     window().passwort->setText("geheim");
                     window().ok_button->click();
                 },
             .createFailure = {Kind::Error,
                               createError(site + "/.htpasswd") + " Es wurde nichts gespeichert."},
             .writeFailure = {Kind::Error, "In " + site + "/.htpasswd wurde nichts gespeichert: " +
                                               StreamWriteError},
             .written = listText,
             // The file as it is, without the new user and without the lines only the list
             // held; the count says so too.
             .expectListAfterFailure =
                 [this] {
                     EXPECT_EQ(window().passwordList().text(), "a:1\r\nb:2\r\n");
                     EXPECT_EQ(countLabel(), "2  Benutzer");
                 }},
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
             .written = [] { return QByteArray(30000, 'x'); }},
            {.name = "editor, save on collapse",
             .target = ".htaccess",
             .prepare = openAccessFile,
             .act =
                 [this] {
                     if (window().accessbutton->text() == "hta&ccess >>")
                         window().accessbutton->click();
                     window().flatmemo->setText(QString(30000, QLatin1Char('x')));
                     window().flatmemo->setModified(true);
                     dialogs.answer(ModalResult::Yes);
                     window().accessbutton->click();
                 },
             .createFailure = message,
             .writeFailure = message,
             .written = [] { return QByteArray(30000, 'x'); }},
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

        // Where the file was replaced after the load, the program asks first: the answer is
        // yes where the write is to go ahead.
        const bool asked = fault.replacesTheFile() && place.exists && !place.asked;
        if (asked)
            dialogs.answerQuestion("inzwischen", outcome == Outcome::Declined ? ModalResult::No
                                                                              : ModalResult::Yes);
        place.act();

        switch (outcome) {
        case Outcome::Written:
            EXPECT_EQ(shownBoxes(), QStringList());
            EXPECT_EQ(readBytes(target), place.written());
            fault.expectKept(target);
            break;
        case Outcome::CreateFails:
        case Outcome::WriteFails:
            EXPECT_EQ(shownBoxes(), box(outcome == Outcome::CreateFails ? place.createFailure
                                                                        : place.writeFailure));
            EXPECT_EQ(snapshot(target), before);
            EXPECT_EQ(entries(site), entriesBefore);
            place.expectListAfterFailure();
            break;
        case Outcome::Declined:
            EXPECT_EQ(shownBoxes(), QStringList());
            EXPECT_EQ(snapshot(target), before);
            EXPECT_EQ(entries(site), entriesBefore);
            break;
        }
        if (asked) {
            EXPECT_EQ(dialogs.texts(Kind::Confirmation).filter("inzwischen").size(), 1);
        }
        EXPECT_EQ(strays(site), QStringList());
        EXPECT_EQ(strays(elsewhere), QStringList());
        EXPECT_EQ(dialogs.unanswered(), 0);

        // The program goes on: the same command works once the fault is gone (after a yes to the
        // question about the file that is no longer the loaded one).
        fault.disarm();
        dialogs.clear();
        if (asked)
            dialogs.answerQuestion("inzwischen", ModalResult::Yes);
        place.act();
        EXPECT_EQ(shownBoxes(), QStringList());
        EXPECT_EQ(readBytes(target), place.written());
        EXPECT_EQ(strays(site), QStringList());
        EXPECT_EQ(dialogs.unanswered(), 0);
    }

    QString site;
    QString elsewhere;
};

// Whether the file system of the scratch folder lets this process mount; why not, if not.
QString mountRefused(const QString& scratch)
{
    QDir().mkpath(scratch + "/probe");
    Tmpfs probe;
    return probe.mount(scratch + "/probe", "size=4k");
}

QString noNewFilesRefused(const QString& scratch)
{
    const NoNewFiles probe(scratch);
    return probe.failure();
}

// One kind of failing file system, run at every place it applies to.
struct FaultCase
{
    const char* name;
    std::function<std::unique_ptr<Fault>()> make;
    // What the place's write comes to under the fault; nothing where the fault does not apply.
    std::function<std::optional<Outcome>(const Place&)> outcome;
    // Why the fault cannot be made on this system; empty when it can.
    QString (*refused)(const QString& scratch) = nullptr;
};

void PrintTo(const FaultCase& faultCase, std::ostream* os)
{
    *os << faultCase.name;
}

template <typename F> std::function<std::unique_ptr<Fault>()> make()
{
    return [] { return std::make_unique<F>(); };
}

// A kept property needs a file that was loaded; the write then goes through.
std::optional<Outcome> whereLoaded(const Place& place)
{
    return place.exists ? std::optional(Outcome::Written) : std::nullopt;
}

QString notRoot(const QString&)
{
    return geteuid() == 0 ? QString() : QStringLiteral("only root gives a file to another user");
}

// Whether the scratch folder's file system keeps a POSIX ACL and a user attribute.
QString attributesRefused(const QString& scratch)
{
    const QString probe = scratch + "/attribute-probe";
    writeBytes(probe, "");
    QString why = setAttribute(probe, "user.note", "probe");
    if (why.isEmpty())
        why = setAttribute(probe, "system.posix_acl_access",
                           posixAcl({{AclTag::UserObj, 6},
                                     {AclTag::User, 4, OwnerProperty::Nobody},
                                     {AclTag::GroupObj, 4},
                                     {AclTag::Mask, 4},
                                     {AclTag::Other, 0}}));
    QFile::remove(probe);
    return why;
}

// An empty password file needs no room at all.
std::optional<Outcome> failsUnlessEmpty(const Place& place)
{
    return place.empty ? Outcome::Written : Outcome::WriteFails;
}

const FaultCase faultCases[] = {
    {"AFileSizeLimitStopsTheWritePartWay", make<SizeLimitFault>(), failsUnlessEmpty},
    {"AFullDiskStopsTheWritePartWay", make<FullDiskFault>(), failsUnlessEmpty, mountRefused},
    {"AReadOnlyFileSystemTakesNoWrite", make<ReadOnlyMountFault>(),
     [](const Place&) { return std::optional(Outcome::CreateFails); }, mountRefused},
    {"AFolderThatTakesNoNewFileHasItsFilesWrittenInPlace", make<NoNewFilesFault>(),
     [](const Place& place) {
         return std::optional(place.exists ? Outcome::Written : Outcome::CreateFails);
     },
     noNewFilesRefused},
    // A folder is no file that exists: a new project takes it for a new file. Where a file was
    // loaded, the folder that took its name is another file: the user is asked and says no.
    {"AFolderInTheFilesPlaceIsLeftAsItIs", make<FolderFault>(),
     [](const Place& place) {
         if (place.asked)
             return std::optional<Outcome>();
         return std::optional(place.exists ? Outcome::Declined : Outcome::CreateFails);
     }},
    {"AnotherUsersFileKeepsItsOwnerGroupAndMode", make<OwnerProperty>(), whereLoaded, notRoot},
    {"AFileKeepsItsAclAndAttributes", make<AttributeProperty>(), whereLoaded, attributesRefused},
    {"AHardLinkedFileStaysOneFile", make<HardLinkProperty>(), whereLoaded},
    {"AReadOnlyFileIsNotReplaced", make<ReadOnlyFileFault>(),
     [](const Place& place) {
         return place.exists ? std::optional(Outcome::CreateFails) : std::nullopt;
     }},
};

class WriteFaultsUnder : public WriteFaults, public testing::WithParamInterface<FaultCase>
{
};

} // namespace

TEST_P(WriteFaultsUnder, EveryPlace)
{
    const FaultCase& c = GetParam();
    if (c.refused) {
        if (const QString why = c.refused(folder->path()); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
    }
    for (const Place& place : places()) {
        const std::optional<Outcome> outcome = c.outcome(place);
        if (!outcome)
            continue;
        const std::unique_ptr<Fault> fault = c.make();
        run(place, *fault, *outcome);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, WriteFaultsUnder, testing::ValuesIn(faultCases),
                         [](const testing::TestParamInfo<FaultCase>& info) {
                             return std::string(info.param.name);
                         });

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
