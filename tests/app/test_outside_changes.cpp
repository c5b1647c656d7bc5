// Another program changes a file after the window loaded it. Nothing it wrote may be lost or
// redirected without the user's yes, and an added or deleted user goes into the file as it is now.

#include "TestSupport.h"

#include "LibcryptOracle.h"
#include "MainWindowFixture.h"
#include "PasswordList.h"
#include "TFlatMemo.h"
#include "TOpenDialog.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <sys/stat.h>

using namespace testing_support;

namespace {

// Both entries end in CRLF, so a test can append another entry, or access text, by plain
// concatenation and it starts a line of its own.
const QByteArray Loaded = "alice:abgOeLfPimXQo\r\ndave:rqXexS6ZhobKA\r\n";

// What another program does to the file, and the bytes the name then holds.
struct OutsideChange
{
    const char* name;
    // `file` is the name the window has loaded. `elsewhere` is a second path, used by the symlink
    // row alone as the place its link points to.
    std::function<void(const QString& file, const QString& elsewhere)> apply;
};

// The question table below picks these rows by index, changes[0] to changes[4], so inserting or
// reordering a row changes what those cases test. Add new ones at the end.
const OutsideChange changes[] = {
    {"user added", [](const QString& file,
                      const QString&) { writeBytes(file, Loaded + "carol:abmF1QH4PEr.E\r\n"); }},
    {"user removed",
     [](const QString& file, const QString&) { writeBytes(file, "alice:abgOeLfPimXQo\r\n"); }},
    {"replaced by another file",
     [](const QString& file, const QString&) {
         // The new file is written under a second name while the old one still exists, so the two
         // cannot share an inode. Writing to `file` directly would be an edit of the same file,
         // which the window words differently. The old name is removed first because QFile::rename
         // does not overwrite an existing file.
         writeBytes(file + ".new", "erin:abgOeLfPimXQo\r\n");
         ASSERT_TRUE(QFile::remove(file));
         ASSERT_TRUE(QFile::rename(file + ".new", file));
     }},
    {"replaced by a symlink",
     [](const QString& file, const QString& elsewhere) {
         // The link's target gets its own content, with neither alice nor dave in it, so reading
         // through the name afterwards shows whether the target was touched.
         writeBytes(elsewhere, "root:abgOeLfPimXQo\r\n");
         ASSERT_TRUE(QFile::remove(file));
         ASSERT_TRUE(QFile::link(elsewhere, file));
     }},
    {"truncated", [](const QString& file, const QString&) { writeBytes(file, ""); }},
};

// The command that meets the changed file. Add, Delete and Save work on .htpasswd, EditorSave on
// .htaccess.
enum class Place { Add, Delete, Save, EditorSave };

// Supplies the paths the tests share. All of them lie in the fixture's folder, and nothing is
// created until a test writes there.
class OutsideChanges : public MainWindowFixture
{
protected:
    QString file() const { return folder->file(".htpasswd"); }
    QString accessFile() const { return folder->file(".htaccess"); }
    QString elsewhere() const { return folder->file("elsewhere"); }
};

} // namespace

// One row per question: the session's own table (tests/passwords, tests/access) carries every
// command against every change; here each question is shown worded, asked and answered.
TEST_F(OutsideChanges, AreKeptOrOverwrittenOnlyOnYes)
{
    // The questions are built from two parts: what happened to the file, then what the command
    // would do about it. An edit in place uses `changed`; another file or a link under the name
    // uses `replaced` plus its kind.
    const QString changed = " wurde inzwischen von einem anderen Programm geändert.\n";
    const QString replaced = " wurde inzwischen durch ";
    const QString overwrite = "Möchten Sie sie mit der angezeigten Liste überschreiben und ihren "
                              "jetzigen Inhalt verwerfen?";
    const QString addAsItIs = "Möchten Sie den neuen Eintrag \"neu\" in die Datei in ihrer "
                              "jetzigen Fassung aufnehmen?";
    const QString deleteAsItIs = "Möchten Sie den Eintrag \"dave\" aus der Datei in ihrer jetzigen "
                                 "Fassung löschen?";
    const struct
    {
        const char* row;
        Place place;
        const OutsideChange& change;
        bool yes;
        QString question; // %1: the file, %2: the other file a link points to
        // Yes is the default only where an entry is added to or deleted from the same file with
        // edited contents. If the name now leads to another file, or the save would discard the
        // present contents, the default is No.
        ModalResult defaultAnswer;
    } rows[] = {
        {"add into an edited file", Place::Add, changes[0], true,
         "Die Datei %1" + changed + addAsItIs, ModalResult::Yes},
        {"delete from a file truncated", Place::Delete, changes[4], true,
         "Die Datei %1" + changed + deleteAsItIs, ModalResult::Yes},
        {"delete through a link swapped in", Place::Delete, changes[3], false,
         "Die Datei %1" + replaced + "einen Verweis auf %2 ersetzt.\n" + deleteAsItIs,
         ModalResult::No},
        {"add into another file", Place::Add, changes[2], true,
         "Die Datei %1" + replaced + "eine andere ersetzt.\n" + addAsItIs, ModalResult::No},
        {"save over another file", Place::Save, changes[2], true,
         "Die Datei %1" + replaced + "eine andere ersetzt.\n" + overwrite, ModalResult::No},
        {"save over an edited file, no", Place::Save, changes[1], false,
         "Die Datei %1" + changed + overwrite, ModalResult::No},
        {"editor save over an edited file", Place::EditorSave, changes[0], true,
         "Die Datei %1" + changed +
             "Möchten Sie sie mit diesem Text überschreiben und ihren jetzigen Inhalt verwerfen?",
         ModalResult::No},
    };

    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        // Each row starts without the files of the row before. This matters after the symlink row:
        // QFile::remove takes away the link itself, whereas writing to the name with the link
        // still there would go through to `elsewhere`.
        QFile::remove(file());
        QFile::remove(accessFile());
        QFile::remove(elsewhere());
        dialogs.clear();
        const bool editor = row.place == Place::EditorSave;
        const QString target = editor ? accessFile() : file();
        writeBytes(target, Loaded);
        if (editor) {
            openAccessFile(target);
        } else {
            openPasswordFile(target);
        }
        // The change comes after the load and before the command, so the window still holds Loaded
        // while the disk holds something else.
        row.change.apply(target, elsewhere());
        // Read back through the name instead of taken from the table, so for a symlink these are
        // the bytes of the file it points to.
        const QByteArray outside = readBytes(target);

        // Both wordings, edited and replaced, contain this fragment, so one scripted answer serves
        // every row.
        dialogs.answerQuestion(" inzwischen ", row.yes ? ModalResult::Yes : ModalResult::No);
        switch (row.place) {
        case Place::Add:
            addUser("neu", "geheim");
            break;
        case Place::Delete:
            // dave is picked from the list as loaded, even in the row where the file has since
            // been emptied and no longer has him.
            selectUser("dave");
            window().loschen->click();
            break;
        case Place::Save:
            window().speichern->click();
            break;
        case Place::EditorSave:
            typeAtEndOfAccessText("Require valid-user");
            window().SpeedButton3->click();
            break;
        }

        // Comparing the whole list also proves that exactly one question was asked. Rows without
        // %2 pass through the second replace unchanged.
        EXPECT_EQ(
            dialogs.texts(Kind::Confirmation),
            QStringList{QString(row.question).replace("%1", target).replace("%2", elsewhere())});
        const auto question =
            std::find_if(dialogs.records().begin(), dialogs.records().end(),
                         [](const auto& r) { return r.kind == Kind::Confirmation; });
        ASSERT_NE(question, dialogs.records().end());
        EXPECT_EQ(question->defaultAnswer, row.defaultAnswer);
        EXPECT_EQ(messages(), QStringList());
        EXPECT_EQ(errors(), QStringList());

        const QByteArray now = readBytes(target);
        // After a no the file must hold exactly the other program's bytes, so the checks per
        // command below do not apply.
        if (!row.yes) {
            EXPECT_EQ(now, outside);
            continue;
        }
        const QList<QByteArray> lines = linesOf(now);
        switch (row.place) {
        case Place::Add:
            // Every line the other program left, and the new one.
            expectOneLineAdded(lines, linesOf(outside));
            // The new entry must begin a line, either after a CRLF or at the start of the file;
            // "neu:" in the middle of another line does not count.
            EXPECT_TRUE(now.contains("\r\nneu:") || now.startsWith("neu:"));
            // After the merge the window has to show the file's contents, the other program's
            // lines included, and the count has to match them.
            EXPECT_EQ(window().passwordList().text(), now);
            EXPECT_EQ(countLabel(), QStringLiteral("%1  Benutzer").arg(lines.size()));
            break;
        case Place::Delete: {
            // Expected is the outside version minus dave, not the loaded list minus dave. For the
            // truncated file there is no such line to remove, so alice must not come back from the
            // window's list.
            QList<QByteArray> expected = linesOf(outside);
            expected.removeAll("dave:rqXexS6ZhobKA");
            EXPECT_EQ(lines, expected);
            break;
        }
        case Place::Save:
            // An agreed save writes the list as loaded and drops the outside version whole: after
            // "replaced by another file", erin is gone.
            EXPECT_EQ(now, Loaded);
            break;
        case Place::EditorSave:
            EXPECT_EQ(now, Loaded + "Require valid-user");
            break;
        }
    }
}

// Opening a FIFO for reading blocks until a writer appears, so a check that simply read the file's
// bytes would hang here. The swap has to be recognised without that, and a no must leave the FIFO
// in place.
TEST_F(OutsideChanges, AFifoSwappedInIsAnotherFile)
{
    writeBytes(file(), Loaded);
    openPasswordFile(file());
    ASSERT_TRUE(QFile::remove(file()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(file()).constData(), 0600), 0);
    dialogs.answer(ModalResult::No);
    window().speichern->click();
    EXPECT_EQ(dialogs.texts(Kind::Confirmation),
              QStringList{"Die Datei " + file() +
                          " wurde inzwischen durch eine andere ersetzt.\nMöchten Sie sie mit der "
                          "angezeigten Liste überschreiben und ihren jetzigen Inhalt verwerfen?"});
    // Still present and still not a regular file, so the declined save did not put a file in its
    // place.
    EXPECT_TRUE(QFileInfo(file()).exists() && !QFileInfo(file()).isFile());
}

TEST_F(OutsideChanges, AChangeWhileTheQuestionIsOpenIsReportedAndNotOverwritten)
{
    // A third version, different from both the loaded bytes and the ones the question was asked
    // about. A yes given for the second version must not cover this one.
    const QByteArray meanwhile = "zoe:abgOeLfPimXQo\r\n";
    const struct
    {
        const char* row;
        Place place;
    } rows[] = {{"save", Place::Save}, {"editor save", Place::EditorSave}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        dialogs.clear();
        const bool editor = row.place == Place::EditorSave;
        const QString target = editor ? accessFile() : file();
        writeBytes(target, Loaded);
        if (editor) {
            openAccessFile(target);
            window().flatmemo->setPlainText("Require valid-user");
        } else {
            openPasswordFile(target);
        }
        // This first outside change is what makes the save ask at all; the second one comes from
        // the hook below.
        writeBytes(target, Loaded + "carol:abmF1QH4PEr.E\r\n");
        bool busyAtMessage = false;
        // The hook runs as a box is shown. At the question it changes the file again, between the
        // program's check and its write; at the message it notes whether an override cursor is
        // still set.
        dialogs.onShow = [&](const ScriptedDialogs::Record& box) {
            if (box.kind == Kind::Confirmation)
                writeBytes(target, meanwhile);
            if (box.kind == Kind::Message)
                busyAtMessage = QGuiApplication::overrideCursor() != nullptr;
        };
        dialogs.answer(ModalResult::Yes);
        if (editor)
            window().SpeedButton3Click();
        else
            window().speichernClick();
        // The hook holds references to locals of this pass of the loop, so it must be gone before
        // they are.
        dialogs.onShow = nullptr;

        EXPECT_EQ(messages(), QStringList{"Die Datei " + target +
                                          " wurde währenddessen von einem anderen Programm "
                                          "geändert.\n"
                                          "Es wurde nichts gespeichert."});
        EXPECT_EQ(readBytes(target), meanwhile);
        // The write is over before its message shows.
        EXPECT_FALSE(busyAtMessage);
    }
}

// Two questions follow each other. Yes to the first takes in the file with carol, giving alice,
// dave and carol; no to the second leaves dave's password alone. Nothing is written, yet the label
// must already say 3.
TEST_F(OutsideChanges, TheCountFollowsAListReloadedForAWriteThatWasThenDeclined)
{
    writeBytes(file(), Loaded);
    openPasswordFile(file());
    writeBytes(file(), Loaded + "carol:abmF1QH4PEr.E\r\n");
    dialogs.answerQuestion(" inzwischen ", ModalResult::Yes);
    dialogs.answerQuestion("gibt es schon", ModalResult::No);
    addUser("dave", "geheim");

    EXPECT_EQ(shownLines().size(), 3);
    EXPECT_EQ(countLabel(), "3  Benutzer");
    EXPECT_EQ(readBytes(file()), Loaded + "carol:abmF1QH4PEr.E\r\n");
}

TEST_F(OutsideChanges, AnUnchangedFileIsWrittenWithoutAQuestion)
{
    writeBytes(file(), Loaded);
    openPasswordFile(file());
    // Forgets the boxes recorded while opening, so the count of 0 below covers just the add and
    // the save.
    dialogs.clear();
    // Touched, same bytes: no change.
    QFile touched(file());
    // ReadWrite keeps the contents; WriteOnly alone would truncate the file and make this a real
    // change.
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    // A full minute ahead, so the time differs however coarse the file system's timestamps are.
    ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                    QFileDevice::FileModificationTime));
    touched.close();
    window().neu->click();
    window().benutzer->setText("neu");
    window().ok_button->click();
    // Saving straight after the add also checks that the window does not take its own write for
    // another program's change.
    window().speichern->click();
    EXPECT_EQ(dialogs.records().size(), 0u);
    EXPECT_EQ(linesOf(readBytes(file())).size(), 3);
}

TEST_F(OutsideChanges, TheServersOwnToolWorkingBesideTheWindowLosesNothing)
{
    const QString htpasswd = QStandardPaths::findExecutable("htpasswd");
    if (htpasswd.isEmpty())
        GTEST_SKIP() << "htpasswd (apache2-utils) is not installed";
    writeBytes(file(), Loaded);
    openPasswordFile(file());
    // The tool adds carol and then deletes dave, so the file holds alice and carol while the
    // window still lists alice and dave.
    ASSERT_EQ(QProcess::execute(htpasswd, {"-bd", file(), "carol", "pw"}), 0);
    ASSERT_EQ(QProcess::execute(htpasswd, {"-D", file(), "dave"}), 0);

    dialogs.answerQuestion(" inzwischen ", ModalResult::Yes);
    addUser("neu", "geheim");

    const QList<QByteArray> lines = linesOf(readBytes(file()));
    QList<QByteArray> users;
    // Only the names before the colon are compared, because the hashes made here carry random
    // salts.
    for (const QByteArray& line : lines)
        users << line.left(line.indexOf(':'));
    EXPECT_EQ(users, (QList<QByteArray>{"alice", "carol", "neu"}));
    // dave stays revoked.
    EXPECT_EQ(QProcess::execute(htpasswd, {"-vb", file(), "carol", "pw"}), 0);
}

TEST_F(OutsideChanges, AnAccessFileThatCouldNotBeLoadedIsNeverReplaced)
{
    // Each case makes something at the .htaccess path that the load refuses. `loadMessage` is what
    // opening reports, `reason` the text the later save gives in brackets; the two need not be
    // worded alike.
    const struct
    {
        const char* name;
        std::function<void()> make;
        QString reason;
        QString loadMessage;
    } cases[] = {
        {"too big",
         [this] {
             QFile big(accessFile());
             ASSERT_TRUE(big.open(QIODevice::WriteOnly));
             // One MiB above the 64 MiB named in the reason. Resizing sets the length without
             // writing 65 MiB of data.
             ASSERT_TRUE(big.resize(65 * 1024 * 1024));
         },
         "größer als 64 MiB", " nicht gefunden"},
        {"a folder", [this] { ASSERT_TRUE(QDir().mkdir(accessFile())); }, "keine gewöhnliche Datei",
         " ist keine gewöhnliche Datei"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have left a file or a folder. Each call removes one kind and fails
        // harmlessly on the other, so both results are ignored.
        QFile::remove(accessFile());
        QDir().rmdir(accessFile());
        dialogs.clear();
        c.make();
        const QFileInfo before(accessFile());
        openAccessFile(accessFile());
        EXPECT_EQ(messages(), QStringList{accessFile() + c.loadMessage});

        window().flatmemo->setFocus();
        QTest::keyClicks(window().flatmemo, "Require valid-user");
        window().SpeedButton3->click();
        // The load's message is at index 0 and the save's at 1. value() gives an empty string if
        // there is no second message, so the comparison fails instead of the access being out of
        // range.
        EXPECT_EQ(messages().value(1), "Die Datei " + accessFile() +
                                           " wird nicht überschrieben, weil sie nicht geladen "
                                           "werden konnte (" +
                                           c.reason + ").");
        EXPECT_EQ(QFileInfo(accessFile()).size(), before.size());
        EXPECT_EQ(QFileInfo(accessFile()).isDir(), before.isDir());
        // Nothing was saved, so the text stays marked as changed.
        EXPECT_TRUE(window().flatmemo->Modified());
    }
}

TEST_F(OutsideChanges, AUserTheOtherProgramAddedMeanwhileGetsTheNewPasswordOnlyOnYes)
{
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        dialogs.clear();
        writeBytes(file(), Loaded);
        openPasswordFile(file());
        // The window does not know neu yet, so the clash can only be found after the changed file
        // has been read again. That is why the add asks twice.
        const QByteArray outside = Loaded + "neu:abmF1QH4PEr.E\r\n";
        writeBytes(file(), outside);

        dialogs.answerQuestion(" inzwischen ", ModalResult::Yes);
        dialogs.answerQuestion("gibt es schon", yes ? ModalResult::Yes : ModalResult::No);
        addUser("neu", "geheim");

        EXPECT_EQ(dialogs.texts(Kind::Confirmation).size(), 2);
        const QList<QByteArray> lines = linesOf(readBytes(file()));
        if (!yes) {
            EXPECT_EQ(readBytes(file()), outside);
            continue;
        }
        // One line for the user, with the password just typed.
        ASSERT_EQ(lines.size(), 3);
        // The entry must be replaced, not added a second time beside the other program's.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const QByteArray& line) { return line.startsWith("neu:"); }),
                  1);
        EXPECT_NE(lines.back(), "neu:abmF1QH4PEr.E");
        // sliced(4) drops "neu:" and leaves the hash. crypt takes its salt from a stored hash, so
        // hashing the typed password with it gives the same hash back exactly when the password
        // matches.
        EXPECT_EQ(
            QByteArray::fromStdString(libcrypt("geheim", lines.back().sliced(4).toStdString())),
            lines.back().sliced(4));
    }
}

TEST_F(OutsideChanges, APasswordFileThatCouldNotBeLoadedIsNotWrittenAndTheMessageSaysWhy)
{
    // The load has to refuse the FIFO by its type, since opening it to read would wait for a
    // writer.
    ASSERT_EQ(::mkfifo(QFile::encodeName(file()).constData(), 0600), 0);
    openPasswordFile(file());
    EXPECT_EQ(messages(), QStringList{file() + " ist keine gewöhnliche Datei"});
    // A regular file there by the time of the add does not change why the load failed.
    ASSERT_TRUE(QFile::remove(file()));
    // The name now leads to a perfectly readable file with entries the window never showed; an add
    // that wrote the window's list would wipe out alice and dave.
    writeBytes(file(), Loaded);
    window().neu->click();
    window().benutzer->setText("neu");
    window().ok_button->click();
    EXPECT_EQ(messages().value(1), "Die Datei " + file() +
                                       " wird nicht überschrieben, weil sie nicht geladen "
                                       "werden konnte (keine gewöhnliche Datei).");
    EXPECT_EQ(readBytes(file()), Loaded);
    // Compared with the rows actually shown instead of a fixed number: after the refused add,
    // label and list must still agree.
    EXPECT_EQ(countLabel(), QStringLiteral("%1  Benutzer").arg(shownLines().size()));
}
