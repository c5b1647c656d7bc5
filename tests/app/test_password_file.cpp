/*
 * Drives the main window through opening, refreshing and saving password files, and holds the
 * list, the count label, the recorded dialogs and the bytes on disk against what is expected. The
 * tests put their files in a scratch folder, tell `dialogs` how to answer, then run the command;
 * the answer has to be there first, because the command asks while it runs. Records pile up, so a
 * loop that checks messages case by case clears them between cases. The program's working folder
 * and the process's current folder are checked apart, since the first stays a name while the
 * process stands in "/".
 */
#include "TestSupport.h"

#include "FileIO.h"
#include "LineRuleCases.h"
#include "MainWindowFixture.h"
#include "new_project.h"
#include "PasswordList.h"
#include "Startup.h"
#include "TextCodec.h"
#include "TOpenDialog.h"

#include <QScopeGuard>

#include <initializer_list>
#include <sys/stat.h>
#include <utility>

using namespace testing_support;

namespace {

class PasswordFile : public MainWindowFixture
{
};

} // namespace

TEST_F(PasswordFile, OpensSortsCountsAndSavesBackByTheLineRules)
{
    for (const LineRuleCase& c : lineRuleCases()) {
        SCOPED_TRACE(c.name);
        QStringList shown;
        for (const QByteArray& line : c.sorted)
            shown << platform::text::toUnicode(line);
        writeBytes(folder->file(".htpasswd"), c.file);
        openPasswordFile(".htpasswd");
        EXPECT_EQ(shownLines(), shown);
        EXPECT_EQ(countLabel(), QStringLiteral("%1  Benutzer").arg(c.sorted.size()));
        EXPECT_EQ(selectedIndex(), -1);
        // What stood after a NUL was never shown: the save asks before it drops it.
        const bool cut = c.file.contains('\0');
        // Drops the record of the open dialog and whatever the load showed, so that the
        // confirmations counted below are the save's own.
        dialogs.clear();
        if (cut)
            dialogs.answer(ModalResult::Yes);
        window().speichern->click();
        EXPECT_EQ(readBytes(folder->file(".htpasswd")), crLf(c.sorted));
        EXPECT_EQ(dialogs.texts(Kind::Confirmation).size(), cut ? 1 : 0);
        // Loaded again, the saved file gives the same lines.
        window().refresh->click();
        EXPECT_EQ(shownLines(), shown);
    }
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(errors(), QStringList());
}

TEST_F(PasswordFile, APickBecomesTheCurrentFileAndTheWorkingFolder)
{
    QDir(folder->path()).mkpath("site/protected");
    const QString file = folder->file("site/protected/.htpasswd");
    writeBytes(file, "a:1\r\n");

    openPasswordFile(file);
    const platform::OpenFileRequest& asked = dialogs.records().back().request;
    EXPECT_EQ(asked.title, "htpasswd öffnen");
    EXPECT_EQ(asked.filterDescription, "htpasswd Dateien");
    EXPECT_EQ(asked.filterPattern, ".htpasswd*");
    EXPECT_EQ(asked.defaultExt, "htpasswd");
    EXPECT_EQ(window().open_passwd->FileName(), file);
    // The folder of the picked file becomes the program's working folder by name, while the
    // process's current folder stays where it was.
    EXPECT_EQ(platform::workingFolder(), folder->file("site/protected"));
    EXPECT_EQ(QDir::currentPath(), folder->path());
    EXPECT_EQ(dialogs.records().back().request.fileName, QString());

    // Cancelled: nothing changes, the count is set again, the dialog offered the current name.
    window().passwordList().add("b:2");
    // "b:2" stands in the list but not in the file. That it is still shown afterwards proves that
    // the cancelled dialog caused no reload.
    dialogs.cancelFile();
    window().offnenClick();
    EXPECT_EQ(window().open_passwd->FileName(), file);
    EXPECT_EQ(shownLines(), (QStringList{"a:1", "b:2"}));
    EXPECT_EQ(countLabel(), "2  Benutzer");
    EXPECT_EQ(dialogs.records().back().request.fileName, file);
}

TEST_F(PasswordFile, TheStartFolderIsKeptByNameWhileTheProgramStandsInTheRoot)
{
    QDir(folder->path()).mkpath("site");
    const QString site = folder->file("site");
    // The process has to stand in the folder before leaveStartFolder() runs, which keeps the
    // current folder's name and then moves to "/".
    ASSERT_TRUE(QDir::setCurrent(site));
    leaveStartFolder();
    // The working folder belongs to the process, not to the window, so a name left set would reach
    // the tests that run after this one.
    const auto back = qScopeGuard([] { platform::setWorkingFolder(QString()); });
    EXPECT_EQ(QDir::currentPath(), "/");
    EXPECT_EQ(platform::workingFolder(), site);

    // The new project's files and a name typed without a folder are the start folder's.
    new_project_form->name->setText("Bereich");
    new_project_form->SpeedButton1->click();
    EXPECT_EQ(entries(site), QStringList({".htaccess", ".htpasswd"}));
    EXPECT_FALSE(QFile::exists("/.htpasswd"));
    writeBytes(site + "/.htpasswd", "a:1\r\n");
    openPasswordFile(".htpasswd");
    // The bare name was completed with the kept folder; taken from the process's current folder it
    // would have meant "/.htpasswd".
    EXPECT_EQ(window().open_passwd->FileName(), site + "/.htpasswd");
    EXPECT_EQ(shownLines(), QStringList{"a:1"});
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(QDir::currentPath(), "/");
}

// Started in a folder since removed: leaveStartFolder() keeps no name, a relative name held is
// refused with the reason instead of meaning a file in "/", and the open dialog shows the home
// folder, where a typed name then is.
TEST_F(PasswordFile, WithTheStartFolderGoneARelativeNameIsRefusedAndNothingWritten)
{
    ScratchFolder scratch;
    const QString gone = scratch.file("gone");
    const QString home = scratch.file("home");
    ASSERT_TRUE(QDir().mkdir(home));
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home));
    // Made, entered and removed in this order, the folder leaves the process standing in a
    // directory without a name, which is the state leaveStartFolder() has to cope with.
    ASSERT_TRUE(QDir().mkdir(gone));
    ASSERT_TRUE(QDir::setCurrent(gone));
    ASSERT_TRUE(QDir().rmdir(gone));
    leaveStartFolder();
    const auto back = qScopeGuard([&] {
        platform::setWorkingFolder(QString());
        qputenv("HOME", oldHome);
    });
    EXPECT_EQ(platform::workingFolder(), QString());
    // The machine's root may hold such a file already, so the test compares with this state at the
    // end instead of demanding that there is none.
    const bool rootHadOne = QFile::exists("/neu.htpasswd") || QFile::exists("/.htpasswd");
    window().passwordList().add("a:1");

    // A name held without a folder, added to.
    window().setCurrentPasswordFile(".htpasswd");
    addUser("b", "geheim");
    EXPECT_EQ(errors(), QStringList{"Datei .htpasswd ist nicht erreichbar: Der Ordner, in dem das "
                                    "Programm gestartet wurde, besteht nicht mehr. Wählen Sie "
                                    "zuerst eine Datei in einem bestehenden Ordner. Es wurde "
                                    "nichts gespeichert."});
    EXPECT_EQ(shownLines(), QStringList{"a:1"});
    EXPECT_EQ(countLabel(), "1  Benutzer");

    // The open dialog's typed name.
    dialogs.clear();
    openPasswordFile("neu");
    // "neu" gets the home folder in front and the default extension behind it, which makes home +
    // "/neu.htpasswd".
    EXPECT_EQ(messages(), QStringList{home + "/neu.htpasswd nicht gefunden"});
    EXPECT_EQ(window().open_passwd->FileName(), home + "/neu.htpasswd");

    EXPECT_EQ(QFile::exists("/neu.htpasswd") || QFile::exists("/.htpasswd"), rootHadOne);
    EXPECT_EQ(entries(scratch.path()), QStringList{"home"});
    EXPECT_EQ(entries(home), QStringList());
}

TEST_F(PasswordFile, AMissingFileIsReportedAndCreatedByTheNextSave)
{
    writeBytes(folder->file(".htpasswd"), "a:1\r\n");
    openPasswordFile(".htpasswd");

    openPasswordFile("neu");
    const QString missing = folder->file("neu.htpasswd");
    EXPECT_EQ(messages(), QStringList{missing + " nicht gefunden"});
    EXPECT_EQ(dialogs.records().back().title, "Pfortwerk");
    EXPECT_EQ(shownLines(), QStringList());
    EXPECT_EQ(countLabel(), "0  Benutzer");
    // The name becomes the current one although the load failed; that is why the save below
    // creates this file and leaves the one opened first alone.
    EXPECT_EQ(window().open_passwd->FileName(), missing);

    window().speichernClick();
    // An empty list is written as zero bytes, without a lone CR LF.
    EXPECT_EQ(readBytes(missing), "");
}

TEST_F(PasswordFile, TheListKeepsItsLinesUntilTheFailureMessageIsClosed)
{
    writeBytes(folder->file(".htpasswd"), "a:1\r\nb:2\r\n");
    openPasswordFile(".htpasswd");
    QFile::remove(folder->file(".htpasswd"));

    QStringList shownDuringMessage;
    // Runs while the message is being shown, so it catches the list before the command goes on to
    // empty it.
    dialogs.onShow = [&](const auto&) { shownDuringMessage = shownLines(); };
    window().refreshClick();

    EXPECT_EQ(shownDuringMessage, (QStringList{"a:1", "b:2"}));
    EXPECT_EQ(shownLines(), QStringList());
    EXPECT_EQ(countLabel(), "0  Benutzer");
}

TEST_F(PasswordFile, RefreshAndSaveBeforeAnyFile)
{
    window().refreshClick();
    window().speichernClick();
    // No file was picked, so the name in front of the first message is empty and the text begins
    // with its blank.
    EXPECT_EQ(messages(),
              (QStringList{" nicht gefunden", "Eingabe konnte nicht gespeichert werden!"}));
    EXPECT_EQ(countLabel(), "0  Benutzer");
}

// One text for every cause but a picked name that means something else than a regular file.
TEST_F(PasswordFile, LoadFailuresShowTheSameMessageButForAFileOfAnotherKind)
{
    QDir(folder->path()).mkdir("folder.htpasswd");
    // Opening a FIFO to read waits for a writer, and none comes here. The load has to learn the
    // kind of file before a plain open, or this test hangs.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder->file("fifo.htpasswd")).constData(), 0600), 0);
    writeBytes(folder->file("binary.bin"), bytes("\0\x01\x02\xff"));
    const std::pair<const char*, const char*> cases[] = {
        {"folder.htpasswd", " ist keine gewöhnliche Datei"},
        {"fifo.htpasswd", " ist keine gewöhnliche Datei"},
        {"no/such/folder/.htpasswd", " nicht gefunden"},
    };
    for (const auto& [name, why] : cases) {
        dialogs.clear();
        openPasswordFile(name);
        EXPECT_EQ(messages(), QStringList{folder->file(name) + QString::fromUtf8(why)}) << name;
        EXPECT_EQ(countLabel(), "0  Benutzer");
        QDir::setCurrent(folder->path());
    }
    // A binary file is read like any other: it holds no line before its first NUL.
    dialogs.clear();
    openPasswordFile(folder->file("binary.bin"));
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(shownLines(), QStringList());
}

TEST_F(PasswordFile, ASaveThatFailsPartWayLeavesTheOldFile)
{
    const QByteArray old = "a:1\r\nb:2\r\n";
    writeBytes(folder->file(".htpasswd"), old);
    openPasswordFile(".htpasswd");
    // Makes the save too big for the limit below: 10 lines of 21 bytes, 90 of 22 and 100 of 23,
    // with the 10 bytes loaded, come to 4500.
    for (int i = 0; i < 200; ++i)
        window().passwordList().add(QByteArray("user") + QByteArray::number(i) + ":xxxxxxxxxxxxx");
    {
        // Bound to this block, so that the limit is lifted before the checks.
        FileSizeLimit limit(1024);
        window().speichernClick();
    }
    EXPECT_EQ(messages(), QStringList{"Eingabe konnte nicht gespeichert werden!"});
    EXPECT_EQ(readBytes(folder->file(".htpasswd")), old);
    // A temporary file left over from the broken save would show up here.
    EXPECT_EQ(entries(folder->path()), QStringList{".htpasswd"});
    EXPECT_EQ(countLabel(), "2  Benutzer"); // the save does not touch it
}

// The label grows past its designed width where a count needs it; the designed width stays the
// least.
TEST_F(PasswordFile, TheCountLabelShowsACountOfAnySizeInFull)
{
    const int designed = window().Label1->width();
    QByteArray many;
    for (int i = 0; i < 1000000; ++i)
        many += "u:1\r\n";
    writeBytes(folder->file(".htpasswd"), many);
    // The large count comes first, so that the second pass shows the label shrinking back to its
    // designed width and not merely staying there.
    for (const auto& [bytes, label] :
         {std::pair{many, "1000000  Benutzer"}, std::pair{QByteArray("a:1\r\n"), "1  Benutzer"}}) {
        writeBytes(folder->file(".htpasswd"), bytes);
        openPasswordFile(".htpasswd");
        QLabel& count = *window().Label1;
        EXPECT_EQ(count.text(), label);
        EXPECT_GE(count.width(), count.sizeHint().width());
        EXPECT_GE(count.width(), designed);
        EXPECT_LE(count.geometry().right(), window().GroupBox5->geometry().right());
    }
    EXPECT_EQ(window().Label1->width(), designed);
}
