/*
 * Drives the commands on a password file's users, such as adding, deleting, copying and checking,
 * and compares the list, the panel, the recorded dialogs and the file's bytes with what is
 * expected. The usual path is to write .htpasswd, open it, queue the dialog answers and then
 * click, because a command asks while it runs. A new hash holds a drawn salt, so it is not
 * compared with a fixed text but computed again with itself as the setting. The clipboard label
 * follows Timer2, so tests of it wait for a tick first.
 */
#include "TestSupport.h"

#include "LibcryptOracle.h"
#include "MainWindowFixture.h"
#include "new_project.h"
#include "PasswordHasher.h"
#include "PasswordList.h"
#include "Salt.h"
#include "Startup.h"
#include "TDESCrypt.h"
#include "TextCodec.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

using namespace testing_support;

namespace {

// The system's crypt(3) on bytes: the same hash back only when the password matches the setting.
QByteArray crypted(const QByteArray& password, const QByteArray& setting)
{
    // The setting may be a bare salt such as "ab", which makes a new DES hash, or a finished hash,
    // from which crypt(3) takes the method and the salt and ignores the rest.
    return QByteArray::fromStdString(::libcrypt(password.toStdString(), setting.toStdString()));
}

// Works the panel the way a user does, through keys and buttons, and reads the outcome from the
// window, the recorded dialogs and the file. The addUser() here is the one the tests below get,
// with DES chosen.
class UserCommands : public MainWindowFixture
{
protected:
    // The panel keeps its fields when it closes, so they are emptied first or the new text would
    // be added to the old. Typing key by key passes through the fields' own input checks, which
    // setText() would not do in the same way.
    void fillPanel(const QString& name, const QString& password)
    {
        controls().benutzer->clear();
        controls().passwort->clear();
        typeKeys(controls().benutzer, name);
        typeKeys(controls().passwort, password);
    }

    // "&Neuer Benutzer", the two fields typed, "Übernehmen".
    // As a DES entry, which these tests check against the engine; the method a file gets is
    // HashMethods' to test.
    void addUser(const QString& name, const QString& password)
    {
        // The method is chosen after the click, since opening the panel picks one itself, bcrypt
        // for an empty file, and would undo an earlier choice. A password file must be open, or
        // the click brings a message instead of the panel. Questions raised by the last click are
        // answered from what the test queued beforehand.
        controls().neu->click();
        controls().verfahren->setCurrentIndex(int(passwords::HashMethod::Des));
        fillPanel(name, password);
        controls().ok_button->click();
    }

    // The panel is shown and hidden by moving it: it is open at (8, 8) and closed at
    // Tmain_form::AddUserPanelHidden, so its position tells the state.
    QPoint panelPos() { return controls().new_user->pos(); }

    // "field: reason" for each refusal hint shown.
    QStringList hints() const
    {
        // A hint's title is the object name of the field that refused the input, which is how a
        // test tells which field spoke.
        QStringList shown;
        for (const auto& r : dialogs.records()) {
            if (r.kind == Kind::Hint)
                shown << r.title + ": " + r.text;
        }
        return shown;
    }

    // A negative index means that nothing is selected. clear() drops the current line along with
    // the selection, where clearSelection() would leave a current line behind.
    void select(int index)
    {
        if (index < 0)
            controls().ListBox1->selectionModel()->clear();
        else
            controls().ListBox1->setCurrentIndex(controls().ListBox1->model()->index(index, 0));
    }

    // Returns once Timer2 has ticked, and so Timer2Timer has run, at least once more.
    void nextTick()
    {
        // wait() returns after the whole emission is over, so the window's own slot has run by
        // then, whichever was connected first. A failed ASSERT ends just this helper, and the
        // calling test goes on with its next line.
        QSignalSpy tick(window().Timer2, &QTimer::timeout);
        ASSERT_TRUE(tick.wait(1000));
    }

    // Gives the lines as the list shows them. "a:1\r\n" splits into "a:1\r" and an empty piece;
    // the first loses its CR and the second is dropped. An empty file splits into one empty piece
    // and so gives no lines. The file has to end with a line break, or its last line would be the
    // piece dropped.
    static QStringList fileLines(const QString& fileName)
    {
        QStringList lines;
        for (const QByteArray& line : readBytes(fileName).split('\n'))
            lines << platform::text::toUnicode(line.chopped(line.endsWith('\r') ? 1 : 0));
        lines.removeLast(); // after the last CR LF
        return lines;
    }
};

} // namespace

TEST_F(UserCommands, AddsTheLineAtItsSortedPlaceWritesTheFileAndHidesThePanel)
{
    // `at` is the place of the new line in the sorted list of three, between or after "a:1" and
    // "c:3". The DES hash covers 8 bytes, not 8 characters: in "pässwörter" both umlauts take two
    // bytes, so "pässwö" already fills them, while "Dvořák" with its 8 bytes counts in full.
    const struct
    {
        const char* row;
        QString name;
        QString password;
        QByteArray nameBytes;
        QByteArray hashedBytes; // what the hash covers: the first 8 bytes of the UTF-8
        int at;
    } cases[] = {
        {"plain", "b", "geheim", "b", "geheim", 1},
        {"empty password", "b2", "", "b2", "", 1},
        {"longer than 8", "bb", "geheimnis123", "bb", "geheimni", 1},
        {"umlauts and blanks inside", "ü b ", "pässwörter", "\xc3\xbc b ", "p\xc3\xa4ssw\xc3\xb6",
         2},
        {"beyond Windows-1252", "łukasz", "Dvořák", "\xc5\x82ukasz", "Dvo\xc5\x99\xc3\xa1k", 2},
    };
    const QStringList base{"a:1", "c:3"};
    QSet<QByteArray> salts;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        writeBytes(folder->file(".htpasswd"), "a:1\r\nc:3\r\n");
        openPasswordFile(".htpasswd");

        addUser(c.name, c.password);

        const QByteArray written = readBytes(folder->file(".htpasswd"));
        const QStringList lines = fileLines(folder->file(".htpasswd"));
        ASSERT_EQ(lines.size(), 3);
        const QByteArray line = platform::text::toUtf8(lines[c.at]);
        ASSERT_TRUE(line.startsWith(c.nameBytes + ':')) << line.constData();
        const QByteArray hash = line.sliced(c.nameBytes.size() + 1);
        // An empty password is stored as nothing at all behind the colon, as in "b2:", and not as
        // the hash of an empty text.
        if (c.password.isEmpty()) {
            EXPECT_EQ(hash, "");
        } else {
            // Two characters of salt and eleven of hash make up a DES entry.
            ASSERT_EQ(hash.size(), 13);
            EXPECT_TRUE(QByteArrayView(passwords::SaltAlphabet).contains(hash[0]));
            EXPECT_TRUE(QByteArrayView(passwords::SaltAlphabet).contains(hash[1]));
            // Asked with the hash as its setting, libcrypt answers that hash only for the password.
            EXPECT_EQ(::libcrypt(c.hashedBytes.toStdString(), hash.toStdString()),
                      hash.toStdString());
            salts.insert(hash.first(2));
        }
        // The expected list is built from the two old lines and the new one at its place, so the
        // comparison also catches a changed old line, a wrong order or a missing CR LF at the end.
        QStringList expected = base;
        expected.insert(c.at, platform::text::toUnicode(line));
        EXPECT_EQ(written, platform::text::toUtf8(expected.join("\r\n") + "\r\n"));

        // Reloaded from the file; the panel hides with its fields as they were.
        EXPECT_EQ(shownLines(), expected);
        EXPECT_EQ(countLabel(), "3  Benutzer");
        // The new line is not selected: the reload that follows the write ends the selection.
        EXPECT_EQ(selectedIndex(), -1);
        EXPECT_EQ(panelPos(), Tmain_form::AddUserPanelHidden);
        EXPECT_EQ(controls().benutzer->text(), c.name);
        EXPECT_EQ(controls().passwort->text(), c.password);
    }
    // Each entry draws its own salt: three equal ones would come once in 4096^2.
    EXPECT_GT(salts.size(), 1);
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(errors(), QStringList());
}

TEST_F(UserCommands, TheWebServersToolAcceptsTheHash)
{
    const QString htpasswd = QStandardPaths::findExecutable("htpasswd");
    if (htpasswd.isEmpty())
        GTEST_SKIP() << "htpasswd (apache2-utils) is not installed";
    writeBytes(folder->file(".htpasswd"), "");
    openPasswordFile(".htpasswd");
    addUser("anna", "Sommer2024");

    // With -v the tool checks a password against the file instead of changing it, and -b takes the
    // password from the command line. An exit code of 0 means that it matched; it counts just
    // after a normal exit, for a crashed tool has no code to go by.
    const auto verify = [&](const QString& password) {
        QProcess tool;
        tool.start(htpasswd, {"-vb", folder->file(".htpasswd"), "anna", password});
        EXPECT_TRUE(tool.waitForFinished(10000));
        return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    };
    EXPECT_TRUE(verify("Sommer2024"));
    // The wrong password has to differ within the first 8 bytes. DES sees "Sommer20" of the right
    // one, so "Sommer2025" would be accepted too, while "Winter20" is refused.
    EXPECT_FALSE(verify("Winter2024"));
}

TEST_F(UserCommands, AFileDeletedAfterItWasOpenedIsCreatedAnew)
{
    writeBytes(folder->file(".htpasswd"), "a:1\r\n");
    openPasswordFile(".htpasswd");
    // Removed behind the program's back, after the load: the list still holds "a:1", and that list
    // is what the new file is made from.
    QFile::remove(folder->file(".htpasswd"));

    // Somebody deleted it on purpose, perhaps: it comes back only on yes.
    dialogs.answer(ModalResult::Yes);
    // The empty password leaves no drawn salt in the new line, so the file can be compared byte
    // for byte below.
    addUser("b", "");
    EXPECT_EQ(dialogs.texts(Kind::Confirmation),
              QStringList{"Die Datei " + folder->file(".htpasswd") +
                          " wurde inzwischen gelöscht.\nMöchten Sie sie mit der angezeigten Liste "
                          "und dieser Änderung neu anlegen?"});
    EXPECT_EQ(readBytes(folder->file(".htpasswd")), "a:1\r\nb:\r\n");
    EXPECT_EQ(shownLines(), (QStringList{"a:1", "b:"}));
}

TEST_F(UserCommands, ThePanelNeedsAPasswordFileAndKeepsItsFields)
{
    // No file has been opened yet in this test, so the command has to stop at its message before
    // the panel moves.
    controls().neu->click();
    EXPECT_EQ(messages(),
              QStringList{"Es muss erst eine Passwortdatei geöffnet / angelegt werden."});
    EXPECT_EQ(panelPos(), Tmain_form::AddUserPanelHidden);

    writeBytes(folder->file(".htpasswd"), "a:1\r\n");
    openPasswordFile(".htpasswd");
    // Alt+N is the mnemonic of "&Neuer Benutzer", so the key has to do what the click does.
    pressAlt(Qt::Key_N);
    EXPECT_EQ(panelPos(), QPoint(8, 8));
    // The open panel starts at the list's own corner and so lies over it.
    EXPECT_EQ(controls().new_user->geometry().topLeft(), controls().ListBox1->geometry().topLeft());

    // Enter and Escape in the fields are no buttons' keys.
    fillPanel("b", "geheim");
    QTest::keyClick(controls().benutzer, Qt::Key_Return);
    QTest::keyClick(controls().passwort, Qt::Key_Escape);
    EXPECT_EQ(panelPos(), QPoint(8, 8));

    // Cancelling puts the panel away without writing; the typed name and password stay in the
    // fields for the next opening.
    controls().can_button->click();
    EXPECT_EQ(panelPos(), Tmain_form::AddUserPanelHidden);
    EXPECT_EQ(readBytes(folder->file(".htpasswd")), "a:1\r\n");
    EXPECT_EQ(shownLines(), QStringList{"a:1"});

    controls().neu->click();
    EXPECT_EQ(panelPos(), QPoint(8, 8));
    EXPECT_EQ(controls().benutzer->text(), "b");
    EXPECT_EQ(controls().passwort->text(), "geheim");
    // Still the one message from the first click: opening and cancelling with a file loaded said
    // nothing.
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(UserCommands, EveryFieldSaysWhyItRefusesAPasteAndDropsOneLineBreakAtItsEnd)
{
    const QString lineBreak = "Ein Zeilenumbruch kann hier nicht eingegeben werden.";
    // Each paste goes into a field that holds "x", so `kept` shows whether it was taken. One break
    // at the end, be it LF, CR LF or CR, is dropped: "abc\r\n" gives "xabc". With a break left
    // over, the paste is refused whole and not shortened: "abc\n\n" leaves "x". In the user name,
    // a break let through would start another entry in the file.
    const struct
    {
        const char* row;
        QString pasted;
        QString kept;
        QString hint;
    } cases[] = {
        {"windows-1252", QStringLiteral("Bürö €"), QStringLiteral("xBürö €"), {}},
        {"LF at the end, from a terminal", "abc\n", "xabc", {}},
        {"CR LF at the end", "abc\r\n", "xabc", {}},
        {"two breaks at the end", "abc\n\n", "x", lineBreak},
        {"a CR alone at the end", "abc\r", "xabc", {}},
        {"a CR inside", "ab\rc", "x", lineBreak},
        {"a second line", "x\r\nadmin:abgOeLfPimXQo", "x", lineBreak},
        {"beyond windows-1252",
         QStringLiteral("złoty \U0001F511"),
         QStringLiteral("xzłoty \U0001F511"),
         {}},
    };
    window().SpeedButton1Click();
    // Two fields of the add-user panel and two of the new-project dialog share these rules, so the
    // same cases run over all four.
    for (QLineEdit* field : {controls().benutzer, controls().passwort, new_project_form->name,
                             new_project_form->pfad}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(field->objectName().toStdString() + ": " + c.row);
            dialogs.clear();
            // setText() leaves the cursor at the end, so an accepted paste lands behind the "x".
            field->setText("x");
            QGuiApplication::clipboard()->setText(c.pasted);
            field->paste();
            EXPECT_EQ(field->text(), c.kept);
            EXPECT_EQ(hints(), c.hint.isEmpty() ? QStringList()
                                                : QStringList{field->objectName() + ": " + c.hint});
        }
        // Typed, characters beyond Windows-1252 are taken one key at a time, as they come.
        dialogs.clear();
        field->clear();
        typeKeys(field, QStringLiteral("złoty Ω"));
        EXPECT_EQ(field->text(), QStringLiteral("złoty Ω"));
        EXPECT_EQ(hints(), QStringList());
    }
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(UserCommands, NamesAreTakenOnlyWhenEveryServerReadsThemAlike)
{
    const QString empty = "Bitte geben Sie einen Benutzernamen ein.";
    const QString colon = "Ein Benutzername darf keinen Doppelpunkt enthalten.";
    const QString control = "Ein Benutzername darf keine Steuerzeichen enthalten.";
    const QString tooLong =
        "Ein Benutzername darf höchstens 255 Bytes lang sein; ein Umlaut belegt zwei.";
    // A DES entry adds a colon and 13 characters to the name. A name of 241 bytes makes a line of
    // 255, which htpasswd still reads; with 242 it is 256, one too many.
    const QString longLine = "Mit diesem Passwort darf der Benutzername höchstens 241 Bytes lang "
                             "sein, denn längere Zeilen liest htpasswd nicht.";
    // A name can be stopped at two places. The field refuses a paste with a colon, a control
    // character or more than 255 bytes; it then stays empty, so "Übernehmen" complains about a
    // missing name. What the field takes can still be refused by "Übernehmen": a leading blank, a
    // leading # or a line that gets too long. In that case `hint` is empty and `message` is not.
    // Lengths count UTF-8 bytes, so 121 umlauts are 242.
    const struct
    {
        const char* row;
        QString pasted;
        QString kept;    // in the field after the paste
        QString hint;    // at the field, as it refuses the paste
        QString message; // after "Übernehmen"
    } cases[] = {
        {"plain", "anna", "anna", {}, {}},
        {"umlaut and blanks inside and at the end",
         QStringLiteral("jürgen m "),
         QStringLiteral("jürgen m "),
         {},
         {}},
        {"colon", "eve:x", "", colon, empty},
        {"colon at the end", "bob:", "", colon, empty},
        {"NUL", QString("a") + QChar(0) + "b", "", control, empty},
        {"tab", "a\tb", "", control, empty},
        {"DEL", "a\x7f", "", control, empty},
        {"escape", "a\x1b[0m", "", control, empty},
        {"a control beyond ASCII", QStringLiteral("a\u0085b"), "", control, empty},
        {"beyond Windows-1252", QStringLiteral("łukasz"), QStringLiteral("łukasz"), {}, {}},
        {"120 umlauts: 240 bytes", QString(120, u'ü'), QString(120, u'ü'), {}, {}},
        {"121 umlauts: 242 bytes, a line htpasswd cannot read",
         QString(121, u'ü'),
         QString(121, u'ü'),
         {},
         longLine},
        {"128 umlauts: 256 bytes", QString(128, u'ü'), "", tooLong, empty},
        {"leading blank",
         " bob",
         " bob",
         {},
         "Ein Benutzername darf nicht mit einem "
         "Leerzeichen beginnen."},
        {"leading #: a comment to the servers",
         "#admin",
         "#admin",
         {},
         "Ein Benutzername darf nicht mit # beginnen: Webserver lesen eine solche Zeile als "
         "Kommentar."},
        {"# inside", "a#b", "a#b", {}, {}},
        {"241 bytes: a line of 255", QString(241, 'n'), QString(241, 'n'), {}, {}},
        {"242 bytes: a line htpasswd cannot read",
         QString(242, 'n'),
         QString(242, 'n'),
         {},
         longLine},
        {"256 bytes", QString(256, 'n'), "", tooLong, empty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        dialogs.clear();
        writeBytes(folder->file(".htpasswd"), "a:1\r\n");
        openPasswordFile(".htpasswd");
        controls().neu->click();
        // The limit of 241 bytes belongs to the 13 characters of a DES hash; a longer hash leaves
        // less room for the name.
        controls().verfahren->setCurrentIndex(int(passwords::HashMethod::Des));
        controls().benutzer->clear();
        controls().passwort->setText("geheim");
        QGuiApplication::clipboard()->setText(c.pasted);
        controls().benutzer->paste();
        EXPECT_EQ(controls().benutzer->text(), c.kept);
        // The hint has to come from the name field, before "Übernehmen" is clicked.
        EXPECT_EQ(hints(), c.hint.isEmpty() ? QStringList() : QStringList{"benutzer: " + c.hint});

        controls().ok_button->click();
        const QByteArray written = readBytes(folder->file(".htpasswd"));
        // An accepted name is looked up in the file as its UTF-8 bytes; a refused one must leave
        // the file, the list and the open panel as they were.
        if (c.message.isEmpty()) {
            EXPECT_EQ(messages(), QStringList());
            const QByteArray name = platform::text::toUtf8(c.kept);
            const QList<QByteArray> lines = written.split('\n');
            // Two lines and the empty piece behind the last LF.
            ASSERT_EQ(lines.size(), 3);
            // The new entry may sort before or after "a:1", so it is the line that is not "a:1".
            // chopped(1) takes off the CR that split() left.
            const QByteArray added = lines[lines[0] == "a:1\r" ? 1 : 0].chopped(1);
            ASSERT_TRUE(added.startsWith(name + ':')) << added.constData();
            EXPECT_EQ(crypted("geheim", added.sliced(name.size() + 1)),
                      added.sliced(name.size() + 1));
            EXPECT_EQ(panelPos(), Tmain_form::AddUserPanelHidden);
        } else {
            EXPECT_EQ(messages(), QStringList{c.message});
            EXPECT_EQ(written, "a:1\r\n");
            EXPECT_EQ(shownLines(), QStringList{"a:1"});
            // After a refusal the panel stays open with both fields filled, so the user can
            // correct the name without typing the password again.
            EXPECT_EQ(panelPos(), QPoint(8, 8));
            EXPECT_EQ(controls().benutzer->text(), c.kept);
            EXPECT_EQ(controls().passwort->text(), "geheim");
        }
    }
}

TEST_F(UserCommands, ANameTheFileHoldsGetsANewPasswordAfterAYes)
{
    // The two old passwords get different hashes, so that after the replacement the checks can
    // tell whether either of them still opens the entry.
    const QByteArray oldHash = crypted("alt", "ab");
    const QByteArray otherHash = crypted("anders", "cd");
    const QString question =
        "Den Benutzer \"anna\" gibt es schon.\nMöchten Sie sein Passwort ersetzen?";
    // A name that stands twice in the file is asked about once, and a yes puts one new line in the
    // place of both. Closing the question by the title bar counts as a no. Names are compared with
    // their case: "Anna" is somebody else, so no question comes and her line stays.
    const struct
    {
        const char* row;
        QByteArray file;
        std::optional<ModalResult> answer; // none: no question
        bool replaced;
        QList<QByteArray> keptLines; // besides the new one, when written
    } cases[] = {
        {"once, yes", "anna:" + oldHash + "\r\nbert:1\r\n", ModalResult::Yes, true, {"bert:1"}},
        {"twice, yes",
         "anna:" + oldHash + "\r\nanna:" + otherHash + "\r\nbert:1\r\n",
         ModalResult::Yes,
         true,
         {"bert:1"}},
        {"once, no", "anna:" + oldHash + "\r\nbert:1\r\n", ModalResult::No, false, {}},
        {"twice, closed by the title bar",
         "anna:" + oldHash + "\r\nanna:" + otherHash + "\r\nbert:1\r\n",
         ModalResult::Cancel,
         false,
         {}},
        {"another case is another user",
         "Anna:" + oldHash + "\r\nbert:1\r\n",
         std::nullopt,
         true,
         {"Anna:" + oldHash, "bert:1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        dialogs.clear();
        writeBytes(folder->file(".htpasswd"), c.file);
        openPasswordFile(".htpasswd");
        if (c.answer)
            dialogs.answer(*c.answer);

        addUser("anna", "neu");

        // Also holds the absence of a question: where `answer` is empty, no confirmation may have
        // been shown.
        EXPECT_EQ(dialogs.texts(Kind::Confirmation),
                  c.answer ? QStringList{question} : QStringList());
        EXPECT_EQ(messages(), QStringList());
        const QByteArray written = readBytes(folder->file(".htpasswd"));
        // Not replaced means that the file is the same byte for byte and the panel is still open
        // with what was typed.
        if (!c.replaced) {
            EXPECT_EQ(written, c.file);
            EXPECT_EQ(panelPos(), QPoint(8, 8));
            EXPECT_EQ(controls().benutzer->text(), "anna");
            EXPECT_EQ(controls().passwort->text(), "neu");
            continue;
        }
        QList<QByteArray> lines = written.split('\n');
        // Taking off the empty last piece also proves that the file ends with a line break.
        ASSERT_EQ(lines.takeLast(), "");
        for (QByteArray& line : lines)
            line.chop(1);
        QList<QByteArray> annas;
        for (const QByteArray& line : lines) {
            // The comparison heeds case, so "Anna:" is not collected. "anna:" has 5 bytes, and the
            // hash begins behind them.
            if (line.startsWith("anna:"))
                annas << line.sliced(5);
        }
        ASSERT_EQ(annas.size(), 1);
        const QByteArray hash = annas.constFirst();
        // The new password has to give the stored hash and the two old ones must not, which shows
        // that the hash is new and not one of those taken over.
        EXPECT_EQ(crypted("neu", hash), hash);
        EXPECT_NE(crypted("alt", hash), hash);
        EXPECT_NE(crypted("anders", hash), hash);
        // With the new entry taken out, what is left must be the untouched lines in their old
        // order.
        lines.removeOne("anna:" + hash);
        EXPECT_EQ(lines, c.keptLines);
        EXPECT_EQ(shownLines().size(), lines.size() + 1);
        EXPECT_EQ(countLabel(), QStringLiteral("%1  Benutzer").arg(lines.size() + 1));
        EXPECT_EQ(panelPos(), Tmain_form::AddUserPanelHidden);
    }
}

TEST_F(UserCommands, ThePanelSaysSoWhenOnlyTheFirst8CharactersCount)
{
    writeBytes(folder->file(".htpasswd"), "");
    openPasswordFile(".htpasswd");
    controls().neu->click();
    // An empty file gets bcrypt; DES is one choice away.
    controls().verfahren->setCurrentIndex(int(passwords::HashMethod::Des));
    QLabel* hint = controls().desLengthHint;
    EXPECT_EQ(hint->parentWidget(), controls().new_user);
    // The hint fits the gap between the password field, which ends at 88 + 21 = 109, and the
    // button at 128: it reaches from 111 to 124. The checks at the end hold both neighbours to
    // their places.
    EXPECT_EQ(hint->geometry(), QRect(8, 111, 273, 13));

    controls().passwort->clear();
    // Exactly 8 characters, all of which count, so there is nothing to say yet; the ninth brings
    // the hint and the backspace takes it away again.
    typeKeys(controls().passwort, "geheimni");
    EXPECT_FALSE(hint->isVisible());
    typeKeys(controls().passwort, "s");
    EXPECT_TRUE(hint->isVisible());
    QTest::keyClick(controls().passwort, Qt::Key_Backspace);
    EXPECT_FALSE(hint->isVisible());
    // Text set in one go brings the hint as well, so it follows the field's content and not the
    // keys.
    controls().passwort->setText(QString(20, 'p'));
    EXPECT_TRUE(hint->isVisible());
    // The rest of the panel stays where it was designed.
    EXPECT_EQ(controls().passwort->geometry(), QRect(8, 88, 273, 21));
    EXPECT_EQ(controls().ok_button->geometry(), QRect(64, 128, 161, 25));
    EXPECT_EQ(controls().new_user->size(), QSize(289, 201));
}

TEST_F(UserCommands, ChecksAPasswordAgainstTheSelectedEntryInEachFormat)
{
    const QString htpasswd = QStandardPaths::findExecutable("htpasswd");
    if (htpasswd.isEmpty())
        GTEST_SKIP() << "htpasswd (apache2-utils) is not installed";
    // "user:hash" as the web server's own tool writes it.
    const auto tool = [&](const char* option, const char* user) {
        // -n prints the entry instead of writing a file, -b takes the password from the command
        // line, and `option` picks the format. The output ends with line breaks, which trimmed()
        // takes off so that the test can add its own CR LF.
        QProcess p;
        p.start(htpasswd, {"-nb", option, user, "geheim"});
        EXPECT_TRUE(p.waitForFinished(10000));
        return p.readAllStandardOutput().trimmed();
    };
    // One entry for each of six formats, all with the same password. Three come from htpasswd and
    // three from crypt(3), whose prefixes $5$ and $6$ ask for SHA-256 and SHA-512.
    const QByteArray file = "des:" + crypted("geheim", "ab") + "\r\n" + tool("-m", "md5") + "\r\n" +
                            tool("-B", "bcrypt") + "\r\n" + tool("-s", "sha") + "\r\n" +
                            "sha256:" + crypted("geheim", "$5$abcdefgh$") + "\r\n" +
                            "sha512:" + crypted("geheim", "$6$abcdefgh$") + "\r\n";
    // Makes sure that both makers wrote the formats meant here. A crypt(3) without one of them
    // would otherwise show up as a puzzling verdict further down.
    ASSERT_TRUE(file.contains("md5:$apr1$") && file.contains("bcrypt:$2y$") &&
                file.contains("sha:{SHA}") && file.contains("sha256:$5$") &&
                file.contains("sha512:$6$"))
        << file.constData();
    writeBytes(folder->file(".htpasswd"), file);
    openPasswordFile(".htpasswd");

    for (const char* user : {"des", "md5", "bcrypt", "sha", "sha256", "sha512"}) {
        int index = -1;
        // The list is sorted and does not keep the file's order, so the row is searched by name.
        // The colon belongs to the search: without it "sha" would also find "sha256" and "sha512".
        for (int row = 0; row < window().passwordList().count(); ++row) {
            if (window().passwordList().line(row).startsWith(QByteArray(user) + ':'))
                index = row;
        }
        ASSERT_GE(index, 0) << user;
        // Both wrong passwords differ from "geheim" within the first 8 bytes, so DES has to refuse
        // them like the other formats: "geheimes" by its seventh byte, "Geheim" by its first.
        for (const auto& [typed, verdict] : {std::pair{"geheim", "stimmt"},
                                             {"geheimes", "stimmt nicht"},
                                             {"Geheim", "stimmt nicht"}}) {
            SCOPED_TRACE(std::string(user) + " " + typed);
            dialogs.clear();
            select(index);
            // Queued ahead, since the action asks for the password and reports the verdict before
            // trigger() returns.
            dialogs.enterPassword(typed);
            controls().Passwortprufen1->trigger();
            EXPECT_EQ(dialogs.texts(Kind::Password),
                      QStringList{QStringLiteral("Passwort für \"%1\":").arg(user)});
            EXPECT_EQ(messages(), QStringList{QStringLiteral("Das Passwort für \"%1\" %2.")
                                                  .arg(user, QLatin1String(verdict))});
        }
    }
    // Eighteen checks later the file is the same: a check does not write, nor does it bring an old
    // format up to date.
    EXPECT_EQ(readBytes(folder->file(".htpasswd")), file);
}

TEST_F(UserCommands, ThePasswordCheckNamesWhatItCannotCheck)
{
    // The names are already in sorted order, so the rows 0, 1 and 2 used below are the lines as
    // they stand here.
    writeBytes(folder->file(".htpasswd"),
               "argon:$argon2id$v=19$m=65536,t=3,p=4$c2FsdHNhbHQ$aGFzaA\r\nleer:\r\n"
               "plain:geheim\r\n");
    openPasswordFile(".htpasswd");
    EXPECT_EQ(window().list_menu->actions(),
              (QList<QAction*>{controls().Kopieren1, controls().Passwortprufen1}));
    EXPECT_EQ(controls().Passwortprufen1->text(), QStringLiteral("Passwort &prüfen…"));

    // In these four cases the command ends with a message before it asks for a password. The entry
    // "plain:geheim" is reported as an unknown format, not compared as text.
    const struct
    {
        const char* row;
        int index;
        QString message;
    } cases[] = {
        {"nothing selected", -1, "Bitte markieren Sie einen Eintrag!"},
        {"unknown format", 0,
         "Das Format des Eintrags für \"argon\" wird nicht unterstützt. Das Passwort kann nicht "
         "geprüft werden."},
        {"no hash", 1,
         "Für \"leer\" ist kein Passwort eingetragen. Kein Server lässt diesen Benutzer ein."},
        {"plain text", 2,
         "Das Format des Eintrags für \"plain\" wird nicht unterstützt. Das Passwort kann nicht "
         "geprüft werden."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        dialogs.clear();
        select(c.index);
        controls().Passwortprufen1->trigger();
        EXPECT_EQ(messages(), QStringList{c.message});
        EXPECT_EQ(dialogs.texts(Kind::Password), QStringList());
    }

    // Cancelled, the question says nothing more.
    writeBytes(folder->file(".htpasswd"), "des:" + crypted("geheim", "ab") + "\r\n");
    // The file was rewritten under the same name, so a refresh is enough to bring the new entry
    // into the list.
    window().refreshClick();
    dialogs.clear();
    select(0);
    dialogs.cancelPassword();
    controls().Passwortprufen1->trigger();
    EXPECT_EQ(dialogs.texts(Kind::Password), QStringList{"Passwort für \"des\":"});
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(UserCommands, DeletesTheSelectedLineSelectsTheNextAndWritesTheFile)
{
    writeBytes(folder->file(".htpasswd"), "a:1\r\nb:2\r\nc:3\r\nd:4\r\n");
    openPasswordFile(".htpasswd");

    // The selection keeps its row number and so moves on to the line that follows. With row 1
    // deleted, "c:3" moves up into row 1 and is the selected one.
    select(1);
    controls().loschen->click();
    EXPECT_EQ(shownLines(), (QStringList{"a:1", "c:3", "d:4"}));
    EXPECT_EQ(selectedIndex(), 1);
    EXPECT_EQ(countLabel(), "3  Benutzer");
    EXPECT_EQ(readBytes(folder->file(".htpasswd")), "a:1\r\nc:3\r\nd:4\r\n");

    // Alt+L deletes that "c:3" without a new selection, which leaves "d:4" selected in row 1 for
    // the next click.
    pressAlt(Qt::Key_L);
    EXPECT_EQ(shownLines(), (QStringList{"a:1", "d:4"}));
    EXPECT_EQ(selectedIndex(), 1);

    // The last line: nothing follows, so nothing is selected.
    controls().loschen->click();
    EXPECT_EQ(shownLines(), QStringList{"a:1"});
    EXPECT_EQ(selectedIndex(), -1);
    // Each deletion is in the file at once; "Speichern" was not clicked in this test.
    EXPECT_EQ(readBytes(folder->file(".htpasswd")), "a:1\r\n");
    EXPECT_EQ(messages(), QStringList());

    // A reload ends the selection, also where it brings back the lines as shown.
    select(0);
    // The file holds the same single line as the list, so the list looks unchanged and just the
    // selection is lost.
    controls().refresh->click();
    EXPECT_EQ(shownLines(), QStringList{"a:1"});
    EXPECT_EQ(selectedIndex(), -1);

    // Nothing selected: the message, and the count label is set again all the same.
    window().passwordList().add("z:9");
    // "z:9" went straight into the list, so the label still counted one line before this click. It
    // reads 2 afterwards although nothing was deleted.
    controls().loschen->click();
    EXPECT_EQ(messages(), QStringList{"Bitte Markieren Sie einen Eintrag."});
    EXPECT_EQ(shownLines(), (QStringList{"a:1", "z:9"}));
    EXPECT_EQ(countLabel(), "2  Benutzer");
}

TEST_F(UserCommands, ADeleteThatCannotBeWrittenLeavesTheLineInTheFileAndTheList)
{
    writeBytes(folder->file(".htpasswd"), "a:1\r\nb:2\r\n");
    openPasswordFile(".htpasswd");
    for (int i = 0; i < 100; ++i)
        window().passwordList().add("user" + QByteArray::number(i) + ":xxxxxxxxxxxxx");

    select(0);
    {
        // The list to be written is over the limit: 10 lines of 21 bytes, 90 of 22 and the 5 bytes
        // of "b:2" make 2195. The block lifts the limit again before the checks.
        FileSizeLimit limit(1024);
        controls().loschen->click();
    }
    EXPECT_EQ(messages(), QStringList{"Eingabe konnte nicht gespeichert werden!"});
    // The list shows the file as it is, the line still in it.
    EXPECT_EQ(shownLines(), (QStringList{"a:1", "b:2"}));
    // The failed write is followed by a reload, so the hundred lines that were never saved are
    // gone from the list as well.
    EXPECT_EQ(countLabel(), "2  Benutzer");
    EXPECT_EQ(readBytes(folder->file(".htpasswd")), "a:1\r\nb:2\r\n");
}

TEST_F(UserCommands, CopyPutsExactlyTheSelectedLineOnTheClipboard)
{
    // The byte \xfc is an ü in Windows-1252 and no valid UTF-8 here. The copy has to carry the
    // text shown, not the raw byte.
    writeBytes(folder->file(".htpasswd"), "a:1\r\n\xfc:abcdefghijklm\r\n");
    openPasswordFile(".htpasswd");

    select(1);
    controls().Kopieren1->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ü:abcdefghijklm"));
    // The clipboard has the line at once, but the label takes it over at the next tick.
    nextTick();
    EXPECT_EQ(controls().zwischen->text(), QStringLiteral("ü:abcdefghijklm"));
    // The label is fitted to its text, so the line is not cut off at an earlier size.
    EXPECT_EQ(controls().zwischen->size(), controls().zwischen->sizeHint());

    // Nothing selected: the other message, and the clipboard stays as it was.
    controls().ListBox1->selectionModel()->clear();
    controls().Kopieren1->trigger();
    EXPECT_EQ(messages(), QStringList{"Bitte markieren Sie einen Eintrag!"});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ü:abcdefghijklm"));
}

TEST_F(UserCommands, CtrlCCopiesWhileTheListHasTheFocusAndNowhereElse)
{
    writeBytes(folder->file(".htpasswd"), "a:1\r\nb:2\r\n");
    openPasswordFile(".htpasswd");
    // Counts changes of the clipboard, so that a refused copy can be told from one that put the
    // same text there again.
    QSignalSpy changes(QGuiApplication::clipboard(), &QClipboard::dataChanged);

    controls().ListBox1->setFocus();
    select(1);
    QTest::keyClick(controls().ListBox1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "b:2");
    EXPECT_EQ(changes.size(), 1);

    // A current line that is not selected: the list's own copy would take it; ours refuses.
    controls().ListBox1->selectionModel()->clearSelection();
    // clearSelection() leaves the current line in place. Without a current line the next key press
    // would not show whose copy answers.
    ASSERT_TRUE(controls().ListBox1->currentIndex().isValid());
    QTest::keyClick(controls().ListBox1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(messages(), QStringList{"Bitte markieren Sie einen Eintrag!"});
    EXPECT_EQ(changes.size(), 1);

    // In the user-name field Ctrl+C copies the field's selected text.
    select(0);
    // The panel is opened with a line selected in the list, so a Ctrl+C that went to the list by
    // mistake would put "a:1" on the clipboard instead of "car".
    controls().neu->click();
    fillPanel("carla", "");
    controls().benutzer->setFocus();
    controls().benutzer->setSelection(0, 3);
    QTest::keyClick(controls().benutzer, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "car");
    // Still the one refusal from above; the copy in the field raised no message.
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(UserCommands, TheClipboardLabelShowsWhateverTextTheClipboardHolds)
{
    // The label is set by the timer, so even the text for an empty clipboard is looked for after a
    // tick.
    nextTick();
    EXPECT_EQ(controls().zwischen->text(), "Zwischenablage leer");

    // A clipboard without text and one that holds an empty text are told apart: the picture gives
    // "Zwischenablage leer", the empty text an empty label.
    const struct
    {
        const char* row;
        const char* format;
        QByteArray data;
        QString shown;
    } cases[] = {
        {"text of another program", "text/plain", "von woanders", "von woanders"},
        {"a picture only", "image/png", "\x89PNG", "Zwischenablage leer"},
        {"empty text", "text/plain", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        auto* data = new QMimeData;
        data->setData(c.format, c.data);
        // The clipboard takes over the object, so the test does not delete it.
        QGuiApplication::clipboard()->setMimeData(data);
        nextTick();
        EXPECT_EQ(controls().zwischen->text(), c.shown);
        EXPECT_EQ(controls().zwischen->size(), controls().zwischen->sizeHint());
    }
}

// The list shows the file as it is afterwards, or where it cannot be read, as it was before the
// command; the message names the file and says that nothing was saved.
TEST_F(UserCommands, AFailedWriteOfTheNewUserEndsTheCommandWithTheWritesMessage)
{
    // The file lies in a folder of its own, so that a case can remove the whole folder while the
    // scratch folder around it stays.
    const QString site = folder->file("site");
    const QString file = site + "/.htpasswd";
    const QByteArray old = "a:1\r\nb:2\r\n";
    // `underFault` gets the click as a function and runs it while its fault is in force, so the
    // file is opened and the panel filled under normal conditions. The number shown tells where
    // the list came from: 2 when the old file could be read again, 102 when it could not and the 2
    // loaded and 100 unsaved lines remained.
    const struct
    {
        const char* row;
        std::function<void(const std::function<void()>& click)> underFault;
        QString error;
        bool siteKept;
        QStringList siteEntries;            // a temporary file left behind would show here
        std::optional<QByteArray> fileLeft; // nothing: no file by that name
        int shown;                          // lines in the list afterwards
    } cases[] = {
        {"disk full",
         [](const auto& click) {
             // The hundred unsaved lines alone come to 2190 bytes, so the write has to break off
             // part way.
             FileSizeLimit limit(1024);
             click();
         },
         "In " + file + " wurde nichts gespeichert: Stream-Write-Fehler.",
         true,
         {".htpasswd"},
         old,
         2},
        {"folder gone",
         [&](const auto& click) {
             QDir(site).removeRecursively();
             // Yes to creating the deleted file anew.
             dialogs.answer(ModalResult::Yes);
             click();
         },
         "Datei " + file + " kann nicht erstellt werden. Es wurde nichts gespeichert.",
         false,
         {},
         std::nullopt,
         102},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        dialogs.clear();
        // Set up afresh for each case, since a case may have removed the folder.
        QDir(folder->path()).mkpath("site");
        writeBytes(file, old);
        openPasswordFile(file);
        QDir::setCurrent(folder->path());
        // Unsaved lines enough to pass the size limit.
        for (int i = 0; i < 100; ++i)
            window().passwordList().add("user" + QByteArray::number(i) + ":xxxxxxxxxxxxx");

        controls().neu->click();
        fillPanel("c", "geheim");
        c.underFault([this] { controls().ok_button->click(); });

        EXPECT_EQ(errors(), QStringList{c.error});
        EXPECT_EQ(panelPos(), QPoint(8, 8));
        EXPECT_EQ(controls().benutzer->text(), "c");
        EXPECT_EQ(window().passwordList().count(), c.shown);
        // The user who could not be saved must not stand in the list either, whichever way the
        // list was restored.
        EXPECT_EQ(shownLines().filter(QRegularExpression("^c:")), QStringList());
        EXPECT_EQ(countLabel(), QStringLiteral("%1  Benutzer").arg(c.shown));
        EXPECT_EQ(QFileInfo::exists(site), c.siteKept);
        // Compares the content where the file exists and its absence where it does not, so a
        // missing file cannot pass for an empty one.
        EXPECT_EQ(QFileInfo::exists(file) ? std::optional(readBytes(file)) : std::nullopt,
                  c.fileLeft);
        EXPECT_EQ(entries(site), c.siteEntries);
        // A failed command leaves the panel open; closing it here gives the next case the same
        // start.
        controls().can_button->click();
    }
}

TEST_F(UserCommands, TheWindowOwnsTheOneHasherAndTheOneTDESCryptBehindIt)
{
    passwords::Hasher* hasher = window().hasher();
    ASSERT_NE(hasher, nullptr);
    EXPECT_EQ(hasher->parent(), &window());
    EXPECT_EQ(window().findChildren<passwords::Hasher*>().size(), 1);
    // findChildren() searches the whole tree below the window, so a second instance would be found
    // however deep it hangs. The one there belongs to the hasher, not to the window itself.
    const QList<TDESCrypt*> des = window().findChildren<TDESCrypt*>();
    ASSERT_EQ(des.size(), 1);
    EXPECT_EQ(des[0]->parent(), hasher);

    // What the component held of the password is gone once the entry is made.
    writeBytes(folder->file(".htpasswd"), "");
    openPasswordFile(".htpasswd");
    addUser("anna", "geheim");
    // "anna:" has 5 bytes, the DES hash 13 and CR LF 2. The size proves that the component really
    // made a hash before its input is looked at.
    ASSERT_EQ(readBytes(folder->file(".htpasswd")).size(), 5 + 13 + 2);
    EXPECT_EQ(des[0]->Input(), "");
}

// Makes its own window and not the fixture's, because the window has to be destroyed inside the
// test.
TEST(Hasher, GoesWithTheWindow)
{
    auto window = createWindows();
    const QPointer<passwords::Hasher> hasher = window->hasher();
    const QPointer<TDESCrypt> des = window->findChild<TDESCrypt*>();
    // Both must exist first: a QPointer that was null from the start would pass the checks at the
    // end without proving anything.
    ASSERT_TRUE(hasher && des);
    window.reset();
    EXPECT_FALSE(hasher);
    EXPECT_FALSE(des);
}

namespace {

// A text on the clipboard that counts how often its content is read, as another program's text
// is copied through the window system at every read.
class CountedText : public QMimeData
{
public:
    explicit CountedText(const QString& text) { setText(text); }
    // Shared, because the clipboard owns this object and may delete it when the next text comes,
    // while the test still reads the count. Being behind a pointer, it can also be raised in the
    // const retrieveData().
    std::shared_ptr<int> reads = std::make_shared<int>(0);

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        ++*reads;
        return QMimeData::retrieveData(mimeType, type);
    }
};

// Puts the text on the clipboard, which takes it over, and returns its count of reads.
std::shared_ptr<int> putCounted(const QString& text)
{
    auto* data = new CountedText(text);
    // The count is reached through `data` afterwards, which is fine as long as nothing else has
    // been put on the clipboard.
    QGuiApplication::clipboard()->setMimeData(data);
    return data->reads;
}

} // namespace

TEST_F(UserCommands, TheClipboardLabelReadsTheClipboardOnlyAfterAChange)
{
    const std::shared_ptr<int> first = putCounted("erste");
    nextTick();
    EXPECT_EQ(controls().zwischen->text(), "erste");
    // How many reads one change costs is left open. The number after the first tick is the mark
    // that the later ticks must not pass.
    const int reads = *first;
    EXPECT_GT(reads, 0);

    // Two ticks without a change: the label has to keep its text without asking the clipboard for
    // it.
    nextTick();
    nextTick();
    EXPECT_EQ(*first, reads);
    EXPECT_EQ(controls().zwischen->text(), "erste");

    // A new text has to be noticed, read, and then left alone in the same way; a label that had
    // stopped looking would fail here.
    const std::shared_ptr<int> second = putCounted("zweite");
    nextTick();
    EXPECT_EQ(controls().zwischen->text(), "zweite");
    const int secondReads = *second;
    EXPECT_GT(secondReads, 0);
    nextTick();
    EXPECT_EQ(*second, secondReads);
}

TEST_F(UserCommands, TheClipboardLabelLaysOutOnlyWhatItsGroupBoxShows)
{
    const QString line(1'000'000, u'w');
    // Six lines, two of them a million characters long. Laying out all of it would be slow, and
    // the group box can show little of it.
    QGuiApplication::clipboard()->setText(line + "\n" + line + "\nzwei\ndrei\nvier\nf\u00fcnf");
    nextTick();
    const QStringList shown = controls().zwischen->text().split(u'\n');
    const int width = controls().GroupBox5->width();
    ASSERT_GE(shown.size(), 2);
    EXPECT_LT(shown.size(), 6);
    // A long line is cut to as many characters as the group box has pixels in width, and the check
    // further down makes sure that this many still reach its edge.
    EXPECT_EQ(shown[0], line.first(width));
    EXPECT_EQ(shown[1], line.first(width));
    EXPECT_EQ(controls().zwischen->size(), controls().zwischen->sizeHint());
    // Whatever is cut lies beyond the group box.
    EXPECT_GE(controls().zwischen->geometry().right(), controls().GroupBox5->width());
}

// An entry an older tool wrote in Windows-1252 ("m\xfcller") is shown as that text and marked,
// for the eye and for a screen reader, as one no browser logs in with. Its check says so where
// only the Windows-1252 password matches, and typing its name replaces it by a UTF-8 entry.
TEST_F(UserCommands, AnOldWindows1252EntryIsMarkedCheckedAndReplacedInUtf8)
{
    // The password is hashed in its Windows-1252 form, where ä is the single byte \xe4. In UTF-8
    // it is two bytes, so the same typed word gives another hash.
    const QByteArray oldHash = crypted("T\xe4nne", "ab");
    // The file mixes the kinds: "bert" is plain ASCII, "müller" is in Windows-1252 and "zoë" is in
    // UTF-8. The middle one alone may be marked, so a mark on any name with an umlaut would be
    // noticed.
    const QByteArray file = "bert:" + crypted("x", "cd") + "\r\nm\xfcller:" + oldHash + "\r\n" +
                            "zo\xc3\xab:" + crypted("x", "ef") + "\r\n";
    writeBytes(folder->file(".htpasswd"), file);
    openPasswordFile(".htpasswd");
    ASSERT_EQ(shownLines(),
              (QStringList{"bert:" + QString::fromLatin1(crypted("x", "cd")),
                           QStringLiteral("müller:") + QString::fromLatin1(oldHash),
                           QStringLiteral("zoë:") + QString::fromLatin1(crypted("x", "ef"))}));
    const QString noBrowser =
        QStringLiteral("Windows-1252: Mit diesem Eintrag kann sich kein Browser anmelden.");
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(controls().ListBox1);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->tableInterface(), nullptr);
    // The mark has to arrive by each way: the model's role, the tooltip for the mouse, and the
    // description and name that a screen reader reads. The rows without it are checked too.
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const QModelIndex index = controls().ListBox1->model()->index(row, 0);
        const bool old = row == 1;
        EXPECT_EQ(index.data(passwords::PasswordList::Windows1252OnlyRole).toBool(), old);
        EXPECT_EQ(index.data(Qt::ToolTipRole).toString(), old ? noBrowser : QString());
        QAccessibleInterface* cell = list->tableInterface()->cellAt(row, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Description), old ? noBrowser : QString());
        EXPECT_EQ(cell->text(QAccessible::Name).contains(noBrowser), old);
    }

    // Copied as the text each is shown as.
    select(1);
    controls().Kopieren1->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("müller:") + QString::fromLatin1(oldHash));
    select(2);
    controls().Kopieren1->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("zoë:") + QString::fromLatin1(crypted("x", "ef")));

    // Its password matches only in Windows-1252 bytes; a UTF-8 entry's in UTF-8.
    const struct
    {
        int row;
        QString typed;
        QString verdict;
    } checks[] = {
        {1, QStringLiteral("Tänne"),
         QStringLiteral("Das Passwort für \"müller\" stimmt, aber nur in Windows-1252: Der "
                        "Eintrag gilt nur für Programme, die Windows-1252 senden, nicht für einen "
                        "Browser.")},
        {1, QStringLiteral("Tanne"), QStringLiteral("Das Passwort für \"müller\" stimmt nicht.")},
        {2, "x", QStringLiteral("Das Passwort für \"zoë\" stimmt.")},
    };
    for (const auto& c : checks) {
        SCOPED_TRACE(c.typed.toStdString());
        dialogs.clear();
        select(c.row);
        dialogs.enterPassword(c.typed);
        controls().Passwortprufen1->trigger();
        EXPECT_EQ(messages(), QStringList{c.verdict});
    }

    // Typed as the user types it, the name finds the old entry; yes rewrites that one line.
    dialogs.clear();
    // The question differs from the one for an ordinary duplicate: it says that the old entry is
    // in Windows-1252 and that a yes brings one in UTF-8.
    dialogs.answer(ModalResult::Yes);
    addUser(QStringLiteral("müller"), QStringLiteral("Tänne"));
    EXPECT_EQ(dialogs.texts(Kind::Confirmation),
              QStringList{QStringLiteral(
                  "Den Benutzer \"müller\" gibt es schon, aber in Windows-1252: Mit diesem "
                  "Eintrag kann sich kein Browser anmelden.\nMöchten Sie ihn durch einen Eintrag "
                  "in UTF-8 mit dem neuen Passwort ersetzen?")});
    const QList<QByteArray> lines = readBytes(folder->file(".htpasswd")).split('\n');
    // Three lines and the empty piece behind the last LF: the old entry was replaced, not joined
    // by a second one.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "bert:" + crypted("x", "cd") + '\r');
    ASSERT_TRUE(lines[1].startsWith("m\xc3\xbcller:")) << lines[1].constData();
    // "müller:" takes 8 bytes in UTF-8, since the ü has two, and the CR at the end is no part of
    // the hash.
    const QByteArray hash = lines[1].sliced(8).chopped(1);
    EXPECT_EQ(crypted("T\xc3\xa4nne", hash), hash);
    // The neighbours are compared with their bytes as first written, so rewriting one entry must
    // not convert or rehash the others.
    EXPECT_EQ(lines[2], "zo\xc3\xab:" + crypted("x", "ef") + '\r');
    // The same row no longer carries the mark, so the list was brought up to date along with the
    // file.
    EXPECT_FALSE(controls()
                     .ListBox1->model()
                     ->index(1, 0)
                     .data(passwords::PasswordList::Windows1252OnlyRole)
                     .toBool());
}
