/*
 * Drives the new-project dialog through the main window and checks what it leaves on disk, in the
 * user list and in the scripted boxes. The tests run with a scratch folder as the current
 * directory, so ".htaccess" and folder->file(".htaccess") name the same file until a test moves
 * elsewhere. Answers are queued first, then the dialog is shown and create() runs the whole
 * sequence: .htaccess, .htpasswd, then loading the password file into the main window. The tests
 * then compare the recorded boxes, the files, the list and whether the dialog is still open.
 */
#include "TestSupport.h"

#include "FileIO.h"
#include "MainWindowFixture.h"
#include "new_project.h"
#include "PasswordList.h"
#include "TOpenDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <initializer_list>
#include <sys/stat.h>
#include <vector>

using namespace testing_support;

namespace {

// What the dialog writes for the name "Intern" when the path field still holds its default,
// "/home/username/htdocs/".
const QByteArray DefaultAccessFile = "AuthType Basic\r\n"
                                     "AuthName \"Intern\"\r\n"
                                     "AuthUserFile /home/username/htdocs/.htpasswd\r\n"
                                     "require valid-user\r\n";

// The two-argument arg() fills %1 and %2 in one pass, so a percent sign and digit inside the
// folder path is not replaced a second time.
QString question(const char* fileName, const QString& folder)
{
    return QStringLiteral(
               "Datei \"%1\" existiert bereits im Ordner %2 ! Möchten Sie diese überschreiben ?")
        .arg(QLatin1String(fileName), folder);
}

class NewProject : public MainWindowFixture
{
protected:
    Tnew_project_form& dialog() { return *new_project_form; }

    // Sets the name only. The path field keeps its last text, so a test that needs another path
    // must set pfad after this call and before create().
    void showDialog(const QString& name)
    {
        window().SpeedButton1Click();
        dialog().name->setText(name);
    }
    // Its accelerators need it to be the active window, as a shown dialog soon is.
    void pressAltInDialog(Qt::Key key)
    {
        // Not qWaitForWindowActive(): a tool window counts as active while its parent is.
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &dialog(); }));
        // Not reached when the wait fails, but the calling test goes on, since ASSERT_TRUE returns
        // only from the function it stands in.
        pressAltOn(&dialog(), key);
    }
    // Through the button's guarded connection, as a click runs it.
    void create() { dialog().SpeedButton1->click(); }
    QString currentPasswordFile() { return window().open_passwd->FileName(); }
};

} // namespace

// The plain case from start to end: neither file exists, so both are written without a question
// and the new, empty password file replaces the list.
TEST_F(NewProject, WritesBothFilesAndHandsTheEmptyPasswordFileOver)
{
    // An entry that must be gone after create(); without it an empty list would prove nothing.
    window().passwordList().add("old:1");
    pressAlt(Qt::Key_P);
    ASSERT_TRUE(dialog().isVisible());
    // The window system hands the focus over on its own time.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return QGuiApplication::focusWindow() == dialog().windowHandle(); }));
    EXPECT_EQ(dialog().windowHandle()->transientParent(), window().windowHandle());
    EXPECT_EQ(dialog().size(), QSize(241, 153));
    // Equal minimum and maximum mean that the user cannot resize the dialog.
    EXPECT_EQ(dialog().minimumSize(), dialog().maximumSize());
    // Under this mask a result of Qt::Tool alone says that neither the system menu nor the close
    // button is asked for; flags outside the mask are not compared.
    EXPECT_EQ(dialog().windowFlags() &
                  (Qt::WindowType_Mask | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
              Qt::Tool);
    const QRect main = window().frameGeometry();
    const QRect own = dialog().frameGeometry();
    // Centred by the outer frames, with whole-number halves: a main frame 640 wide and a dialog
    // frame 241 wide would give an offset of 199.
    EXPECT_EQ(own.topLeft(), QPoint(main.left() + (main.width() - own.width()) / 2,
                                    main.top() + (main.height() - own.height()) / 2));

    QTest::keyClicks(dialog().name, "Intern");
    create();

    EXPECT_EQ(readBytes(folder->file(".htaccess")), DefaultAccessFile);
    EXPECT_EQ(readBytes(folder->file(".htpasswd")), "");
    EXPECT_EQ(shownLines(), QStringList());
    EXPECT_EQ(countLabel(), "0  Benutzer");
    EXPECT_EQ(currentPasswordFile(), folder->file(".htpasswd"));
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_TRUE(dialog().isHidden());
    EXPECT_EQ(dialogs.records().size(), 0u);

    // The next showing offers the last texts again, where the dialog was left.
    dialog().move(20, 30);
    // Not showDialog(), which would set the name and hide whether the dialog kept it.
    window().SpeedButton1Click();
    EXPECT_EQ(dialog().pos(), QPoint(20, 30));
    EXPECT_EQ(dialog().name->text(), "Intern");
    EXPECT_EQ(dialog().pfad->text(), "/home/username/htdocs/");
}

// A refusal keeps that one file and does not stop the sequence: the other file is still handled,
// the password file on disk is loaded and the dialog closes. Closing a box counts as No.
TEST_F(NewProject, AsksBeforeOverwritingEitherFileAndActsOnYesOnly)
{
    const QByteArray oldAccess = "AuthName alt\n";
    // Stored with b before a. Where the file is kept, the list must show a:1, b:2 while the bytes
    // stay as they were, so loading sorts without writing back.
    const QByteArray oldUsers = "b:2\r\na:1\r\n";
    const struct
    {
        const char* row;
        bool accessExists;
        bool usersExist;
        // In the order the boxes come up: .htaccess before .htpasswd, with no entry for a file
        // that does not exist.
        std::vector<ModalResult> answers;
        QStringList questions;
        QByteArray access;
        QByteArray users;
        QStringList shown;
    } cases[] = {
        {"access yes",
         true,
         false,
         {ModalResult::Yes},
         {question(".htaccess", folder->path())},
         DefaultAccessFile,
         "",
         {}},
        {"access no",
         true,
         false,
         {ModalResult::No},
         {question(".htaccess", folder->path())},
         oldAccess,
         "",
         {}},
        {"users yes",
         false,
         true,
         {ModalResult::Yes},
         {question(".htpasswd", folder->path())},
         DefaultAccessFile,
         "",
         {}},
        {"users no",
         false,
         true,
         {ModalResult::No},
         {question(".htpasswd", folder->path())},
         DefaultAccessFile,
         oldUsers,
         {"a:1", "b:2"}},
        {"both closed by the title bar",
         true,
         true,
         {ModalResult::Cancel, ModalResult::Cancel},
         {question(".htaccess", folder->path()), question(".htpasswd", folder->path())},
         oldAccess,
         oldUsers,
         {"a:1", "b:2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // The rows share one window and one folder, so the records and files of the row before
        // have to go first.
        dialogs.clear();
        QFile::remove(".htaccess");
        QFile::remove(".htpasswd");
        if (c.accessExists)
            writeBytes(".htaccess", oldAccess);
        if (c.usersExist)
            writeBytes(".htpasswd", oldUsers);
        // Queued before create(), which raises the boxes and does not return until they are
        // answered.
        for (ModalResult answer : c.answers)
            dialogs.answer(answer);

        showDialog("Intern");
        create();

        // The whole list is compared, so a question about a file that was not there fails the row
        // too.
        EXPECT_EQ(dialogs.texts(Kind::Confirmation), c.questions);
        // Files the program did not make: Return keeps them.
        for (const auto& box : dialogs.records())
            EXPECT_EQ(box.defaultAnswer, ModalResult::No) << box.text.toStdString();
        EXPECT_EQ(messages(), QStringList());
        EXPECT_EQ(readBytes(folder->file(".htaccess")), c.access);
        EXPECT_EQ(readBytes(folder->file(".htpasswd")), c.users);
        EXPECT_EQ(shownLines(), c.shown);
        EXPECT_EQ(countLabel(), QStringLiteral("%1  Benutzer").arg(c.shown.size()));
        EXPECT_EQ(currentPasswordFile(), folder->file(".htpasswd"));
        EXPECT_FALSE(dialog().isVisible());
    }
}

// The question names the link's target, because that is the file whose content a Yes would
// destroy.
TEST_F(NewProject, ALinkInTheProjectsPlaceIsNamedAndKeptUnlessTheAnswerIsYes)
{
    writeBytes(folder->file("secret"), "root:x\r\n");
    ASSERT_TRUE(QFile::link(folder->file("secret"), ".htpasswd"));
    const QString asked = "Die Datei \".htpasswd\" ist ein Verweis auf " + folder->file("secret") +
                          ".\nMöchten Sie " + folder->file("secret") + " überschreiben?";
    // No comes first: Yes empties the target, and after that "root:x" could not be seen to
    // survive.
    for (const ModalResult answer : {ModalResult::No, ModalResult::Yes}) {
        SCOPED_TRACE(answer == ModalResult::Yes ? "yes" : "no");
        dialogs.clear();
        // The round before wrote this file. Left in place, it would raise a second question for
        // which no answer is queued.
        QFile::remove(".htaccess");
        dialogs.answer(answer);
        showDialog("Intern");
        create();

        EXPECT_EQ(dialogs.texts(Kind::Confirmation), QStringList{asked});
        // Return keeps the other file.
        EXPECT_EQ(dialogs.records().front().defaultAnswer, ModalResult::No);
        EXPECT_EQ(readBytes(folder->file("secret")),
                  answer == ModalResult::Yes ? "" : "root:x\r\n");
        // Writing goes through the link to its target; putting a plain file in the link's place
        // would fail here.
        EXPECT_TRUE(QFileInfo(".htpasswd").isSymLink());
    }
}

// The project goes where the last picked file lies, here site/intern, and the password file taken
// over is held by its full path.
TEST_F(NewProject, LandsInTheFolderOfTheLastPickAndKeepsItsOwnPasswordFile)
{
    QDir(folder->path()).mkpath("site/intern");
    QDir(folder->path()).mkpath("other");
    writeBytes(folder->file("site/intern/.htpasswd"), "a:1\r\n");
    writeBytes(folder->file("other/.htaccess"), "");
    writeBytes(folder->file("other/.htpasswd"), "z:9\r\n");

    openPasswordFile(folder->file("site/intern/.htpasswd"));
    // One answer is enough: site/intern has a .htpasswd but no .htaccess, so only the first of
    // these is asked about.
    dialogs.answer(ModalResult::No);
    showDialog("Intern");
    create();
    EXPECT_EQ(readBytes(folder->file("site/intern/.htaccess")), DefaultAccessFile);
    EXPECT_EQ(shownLines(), QStringList{"a:1"});
    EXPECT_EQ(currentPasswordFile(), folder->file("site/intern/.htpasswd"));

    // A pick in the access editor moves the current directory; the project's users stay in the
    // project's file and never reach the other folder's.
    dialogs.pickFile(folder->file("other/.htaccess"));
    window().SpeedButton2Click();
    // Both folders hold a .htpasswd now. A refresh that went by the current directory would show
    // z:9 instead of a:1.
    window().refreshClick();
    EXPECT_EQ(shownLines(), QStringList{"a:1"});
    window().neu->click();
    typeKeys(window().benutzer, "b");
    window().ok_button->click();
    EXPECT_EQ(readBytes(folder->file("other/.htpasswd")), "z:9\r\n");
    EXPECT_TRUE(readBytes(folder->file("site/intern/.htpasswd")).startsWith("a:1\r\nb:"));
    // Nothing was written into the starting folder: it still holds just the two subfolders.
    EXPECT_EQ(entries(folder->path()), (QStringList{"other", "site"}));
    EXPECT_EQ(messages(), QStringList());
}

// Unlike a failed overwrite, a failed creation ends the sequence. The dialog stays open with its
// text, and the main window keeps its list and file name.
TEST_F(NewProject, ACreationThatFailsStopsTheSequenceAtTheDefaultErrorBox)
{
    const struct
    {
        const char* row;
        const char* folderName;
        QString error;
        // Names present afterwards, the blocking folder included. In the "users" row .htaccess is
        // already written when .htpasswd fails, and it is not taken back.
        QStringList left;
    } cases[] = {
        {"access", ".htaccess", "Datei .htaccess kann nicht erstellt werden.", {".htaccess"}},
        {"users",
         ".htpasswd",
         "Datei .htpasswd kann nicht erstellt werden.",
         {".htaccess", ".htpasswd"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        dialogs.clear();
        ScratchFolder scratch;
        // A folder of that name makes creating the file fail. It raises no overwrite question: the
        // error box is the only record.
        QDir().mkdir(c.folderName);
        // The list entry and the file name "alt" are marks that must survive, since the sequence
        // stops before the password file is handed over.
        window().passwordList().clear();
        window().passwordList().add("x:1");
        window().setCurrentPasswordFile("alt");

        showDialog("Intern");
        create();

        EXPECT_EQ(errors(), QStringList{c.error});
        EXPECT_EQ(dialogs.records().size(), 1u);
        EXPECT_EQ(entries(scratch.path()), c.left);
        EXPECT_TRUE(dialog().isVisible());
        EXPECT_EQ(dialog().name->text(), "Intern");
        EXPECT_EQ(shownLines(), QStringList{"x:1"});
        EXPECT_EQ(countLabel(), "0  Benutzer"); // never refreshed
        EXPECT_EQ(currentPasswordFile(), "alt");
    }
}

// Each overwrite is made to fail in its own way: .htaccess by a limit on file size, .htpasswd by
// its permissions.
TEST_F(NewProject, AnOverwriteThatFailsLeavesTheOldFileAndGoesOn)
{
    const QByteArray oldAccess = "AuthName alt\r\n";
    const QByteArray oldUsers = "a:1\r\n";
    writeBytes(".htaccess", oldAccess);
    writeBytes(".htpasswd", oldUsers);
    // Mode 0444 takes away writing but leaves reading, which the load into the list at the end
    // still needs.
    ASSERT_EQ(::chmod(".htpasswd", 0444), 0);
    dialogs.answer(ModalResult::Yes);
    dialogs.answer(ModalResult::Yes);

    // The new access file is longer than the disk takes: it would stop part-way.
    showDialog(QString(300, QLatin1Char('n')));
    {
        // The limit lives only for this block, around create(). The 300-character name alone takes
        // the new access file past 100 bytes.
        FileSizeLimit limit(100);
        create();
    }

    // One message for each file: the first failure does not keep the second file from being tried.
    EXPECT_EQ(messages(), QStringList(2, "Datei konnte nicht erstellt werden !"));
    EXPECT_EQ(readBytes(".htaccess"), oldAccess);
    EXPECT_EQ(readBytes(".htpasswd"), oldUsers);
    // No partly written or temporary file may stay behind next to the two old ones.
    EXPECT_EQ(entries(folder->path()), (QStringList{".htaccess", ".htpasswd"}));
    EXPECT_EQ(shownLines(), QStringList{"a:1"});
    EXPECT_EQ(countLabel(), "1  Benutzer");
    EXPECT_FALSE(dialog().isVisible());
}

TEST_F(NewProject, APasswordFileThatCannotBeLoadedIsReportedAndTheListEmptied)
{
    // Counts as an existing file but is no regular file to read.
    ASSERT_EQ(::mkfifo(".htpasswd", 0644), 0);
    window().passwordList().add("x:1");
    window().setCurrentPasswordFile("alt");
    // No keeps the FIFO, so the sequence goes on to load it, and that is the step that fails.
    dialogs.answer(ModalResult::No);

    showDialog("Intern");
    create();

    EXPECT_EQ(messages(), QStringList{".htpasswd konnte nicht erstellt werden"});
    EXPECT_EQ(shownLines(), QStringList());
    EXPECT_EQ(countLabel(), "0  Benutzer");
    // The file name is taken over only when the load succeeds: "alt" stays although the list has
    // already been emptied.
    EXPECT_EQ(currentPasswordFile(), "alt");
    EXPECT_FALSE(dialog().isVisible());
}

// The name is checked before any file is touched, so the folder stays empty and the user can
// correct the entry in the open dialog.
TEST_F(NewProject, AnEmptyNameWritesNothingAndKeepsTheDialogOpen)
{
    showDialog("");
    create();
    EXPECT_EQ(messages(),
              QStringList{"Bitte geben Sie einen Namen für den geschützten Bereich ein."});
    EXPECT_EQ(entries(folder->path()), QStringList());
    EXPECT_TRUE(dialog().isVisible());
}

// The limit applies to the finished line, after escaping and quoting, and not to the text as
// typed.
TEST_F(NewProject, RefusesANameOrPathThatMakesALineLongerThanApacheReads)
{
    const QString nameTooLong = "Der Name des geschützten Bereiches ist zu lang: Apache liest "
                                "keine Zeile der .htaccess mit mehr als 8190 Zeichen.";
    const QString pathTooLong = "Der Pfad zur Passwortdatei ist zu lang: Apache liest keine "
                                "Zeile der .htaccess mit mehr als 8190 Zeichen.";
    // AuthName, blank, two quotes: 11 bytes around the name; AuthUserFile, blank and
    // ".htpasswd": 22 around the path.
    const struct
    {
        // At the limit 8179 + 11 and 8168 + 22 both give 8190. The name ending in a quote is 8179
        // characters typed, but the escape makes it 8180, so 8191. The path with a blank has 8167
        // characters and its two quotes bring the line to 8167 + 22 + 2 = 8191.
        const char* row;
        QString name;
        QString path;
        // Empty where the input is accepted; the loop chooses its checks by this.
        QString message;
    } cases[] = {
        {"name at the limit", QString(8179, 'n'), "/srv/", {}},
        {"name one over", QString(8180, 'n'), "/srv/", nameTooLong},
        {"name over once escaped", QString(8178, 'n') + '"', "/srv/", nameTooLong},
        {"path at the limit", "Intern", '/' + QString(8167, 'p'), {}},
        {"path one over", "Intern", '/' + QString(8168, 'p'), pathTooLong},
        {"path over once quoted", "Intern", "/ " + QString(8165, 'p'), pathTooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        dialogs.clear();
        QFile::remove(".htaccess");
        QFile::remove(".htpasswd");
        showDialog(c.name);
        dialog().pfad->setText(c.path);
        create();
        if (c.message.isEmpty()) {
            EXPECT_EQ(messages(), QStringList());
            // Four lines ending in CRLF split into five pieces, the last one empty. Pieces 1 and 2
            // are AuthName and AuthUserFile; whichever is longer must sit exactly at the limit.
            const QList<QByteArray> lines = readBytes(".htaccess").split('\n');
            ASSERT_EQ(lines.size(), 5);
            EXPECT_EQ(std::max(lines[1].size(), lines[2].size()), 8190 + 1); // and its CR
            EXPECT_FALSE(dialog().isVisible());
        } else {
            EXPECT_EQ(messages(), QStringList{c.message});
            // A refusal leaves no file at all, and both fields keep their text so that it can be
            // shortened.
            EXPECT_EQ(entries(folder->path()), QStringList());
            EXPECT_TRUE(dialog().isVisible());
            EXPECT_EQ(dialog().name->text(), c.name);
            EXPECT_EQ(dialog().pfad->text(), c.path);
        }
    }
}

// The escaping has its own table of cases; this shows that the dialog passes both of its fields
// through it.
TEST_F(NewProject, TheEscapedNameAndQuotedPathReachTheFile)
{
    showDialog("Bereich \"Intern\"");
    dialog().pfad->setText("/srv/mein ort/");
    create();
    EXPECT_EQ(readBytes(".htaccess"), "AuthType Basic\r\n"
                                      "AuthName \"Bereich \\\"Intern\\\"\"\r\n"
                                      "AuthUserFile \"/srv/mein ort/.htpasswd\"\r\n"
                                      "require valid-user\r\n");
}

// Cancelling puts the default path back and clears the name, whereas a finished creation keeps
// both texts for the next showing.
TEST_F(NewProject, AbbrechenResetsTheFieldsAndWritesNothing)
{
    showDialog("Intern");
    dialog().pfad->setText("/srv/");
    pressAltInDialog(Qt::Key_A);

    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(entries(folder->path()), QStringList());
    // Back in the main window, as the user is to click "Neues Projekt" again: the offscreen
    // platform moves the activation nowhere when a window hides.
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &window(); }));
    // Opened without showDialog(), so that the fields show what the reset left in them.
    window().SpeedButton1Click();
    EXPECT_EQ(dialog().name->text(), "");
    EXPECT_EQ(dialog().pfad->text(), "/home/username/htdocs/");

    // Alt+E, as the other accelerator of the dialog.
    dialog().name->setText("Intern");
    pressAltInDialog(Qt::Key_E);
    EXPECT_EQ(readBytes(".htaccess"), DefaultAccessFile);
    EXPECT_EQ(dialog().name->text(), "Intern");
}

// Only a file this dialog wrote in this run, unchanged since, is offered for overwriting with
// Return; once a user was added, the password file is not.
TEST_F(NewProject, AQuestionDefaultsToYesOnlyForAFileItMadeItselfUnchanged)
{
    // Neither file exists yet, so this run asks nothing, and both files then count as made by the
    // dialog.
    showDialog("Intern");
    create();
    ASSERT_EQ(dialogs.records().size(), 0u);

    dialogs.answer(ModalResult::Yes);
    dialogs.answer(ModalResult::Yes);
    showDialog("Intern");
    create();
    // An ASSERT, because the lines below index the first two records.
    ASSERT_EQ(dialogs.texts(Kind::Confirmation),
              (QStringList{question(".htaccess", folder->path()),
                           question(".htpasswd", folder->path())}));
    EXPECT_EQ(dialogs.records()[0].defaultAnswer, ModalResult::Yes);
    EXPECT_EQ(dialogs.records()[1].defaultAnswer, ModalResult::Yes);

    // Adding a user rewrites .htpasswd, so it no longer matches what the dialog wrote; .htaccess
    // is untouched and keeps Yes as its default.
    addUser("anna", "geheim");
    ASSERT_TRUE(readBytes(".htpasswd").startsWith("anna:"));
    dialogs.clear();
    dialogs.answer(ModalResult::No);
    dialogs.answer(ModalResult::No);
    showDialog("Intern");
    create();
    ASSERT_EQ(dialogs.records().size(), 2u);
    EXPECT_EQ(dialogs.records()[0].defaultAnswer, ModalResult::Yes);
    EXPECT_EQ(dialogs.records()[1].defaultAnswer, ModalResult::No);
    EXPECT_TRUE(readBytes(".htpasswd").startsWith("anna:"));
}

// Started in a folder since removed, with no file picked: there is no folder to put the project
// in, and the dialog says so instead of writing into "/".
TEST_F(NewProject, WithTheStartFolderGoneNothingIsWrittenAnywhere)
{
    ScratchFolder scratch;
    const QString gone = scratch.file("gone");
    ASSERT_TRUE(QDir().mkdir(gone));
    // The folder must be current before it is removed: the process then stands in a directory that
    // no longer exists, and relative names lead nowhere.
    ASSERT_TRUE(QDir::setCurrent(gone));
    ASSERT_TRUE(QDir().rmdir(gone));
    platform::setWorkingFolder(QString());
    // The machine's root may already hold such files, so the test checks that nothing changed
    // there, not that they are absent.
    const bool rootHadAccess = QFile::exists("/.htaccess");
    const bool rootHadPasswords = QFile::exists("/.htpasswd");

    showDialog("Intern");
    create();

    EXPECT_EQ(errors(), QStringList{"Datei .htaccess ist nicht erreichbar: Der Ordner, in dem das "
                                    "Programm gestartet wurde, besteht nicht mehr. Wählen Sie "
                                    "zuerst eine Datei in einem bestehenden Ordner."});
    // The error on .htaccess ends the sequence, so .htpasswd brings no second box.
    EXPECT_EQ(dialogs.records().size(), 1u);
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_EQ(QFile::exists("/.htaccess"), rootHadAccess);
    EXPECT_EQ(QFile::exists("/.htpasswd"), rootHadPasswords);
    EXPECT_EQ(entries(scratch.path()), QStringList());
    EXPECT_EQ(currentPasswordFile(), QString());
}
