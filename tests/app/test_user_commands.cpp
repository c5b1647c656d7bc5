#include "TestSupport.h"

#include "AnsiCodec.h"
#include "Clipboard.h"
#include "LibcryptOracle.h"
#include "MainWindowFixture.h"
#include "PasswordList.h"
#include "Salt.h"
#include "Startup.h"
#include "TDESCrypt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>

#include <functional>
#include <optional>

using namespace testing_support;

namespace {

class UserCommands : public MainWindowFixture
{
protected:
    void fillPanel(const QString& name, const QString& password)
    {
        window().benutzer->clear();
        window().passwort->clear();
        typeKeys(window().benutzer, name);
        typeKeys(window().passwort, password);
    }

    // "&Neuer Benutzer", the two fields typed, "Übernehmen".
    void addUser(const QString& name, const QString& password)
    {
        window().neu->click();
        fillPanel(name, password);
        window().ok_button->click();
    }

    QPoint panelPos() { return window().new_user->pos(); }

    void select(int index)
    {
        window().ListBox1->setCurrentIndex(window().ListBox1->model()->index(index, 0));
    }

    // Returns once Timer2 has ticked, and so Timer2Timer has run, at least once more.
    void nextTick()
    {
        QSignalSpy tick(window().Timer2, &QTimer::timeout);
        ASSERT_TRUE(tick.wait(1000));
    }

    static QStringList fileLines(const QString& fileName)
    {
        QStringList lines;
        for (const QByteArray& line : readBytes(fileName).split('\n'))
            lines << platform::ansi::toUnicode(line.chopped(line.endsWith('\r') ? 1 : 0));
        lines.removeLast(); // after the last CR LF
        return lines;
    }
};

} // namespace

TEST_F(UserCommands, AddsTheLineAtItsSortedPlaceWritesTheFileAndHidesThePanel)
{
    const struct
    {
        const char* row;
        QString name;
        QString password;
        QByteArray nameBytes;
        QByteArray hashedBytes; // what the hash covers: the first 8 characters
        int at;
    } cases[] = {
        {"plain", "b", "geheim", "b", "geheim", 1},
        {"empty password, name taken twice", "c", "", "c", "", 1},
        {"empty name", "", "x", "", "x", 0},
        {"longer than 8", "bb", "geheimnis123", "bb", "geheimni", 1},
        {"umlauts, blank and colon", "ü b:r", "pässwörter", "\xfc b:r", "p\xe4ssw\xf6rt", 2},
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
        const QByteArray line = platform::ansi::fromUnicode(lines[c.at]);
        ASSERT_TRUE(line.startsWith(c.nameBytes + ':')) << line.constData();
        const QByteArray hash = line.sliced(c.nameBytes.size() + 1);
        if (c.password.isEmpty()) {
            EXPECT_EQ(hash, "");
        } else {
            ASSERT_EQ(hash.size(), 13);
            EXPECT_TRUE(QByteArrayView(passwords::SaltAlphabet).contains(hash[0]));
            EXPECT_TRUE(QByteArrayView(passwords::SaltAlphabet).contains(hash[1]));
            // Asked with the hash as its setting, libcrypt answers that hash only for the password.
            EXPECT_EQ(libcrypt(c.hashedBytes.toStdString(), hash.toStdString()),
                      hash.toStdString());
            salts.insert(hash.first(2));
        }
        QStringList expected = base;
        expected.insert(c.at, platform::ansi::toUnicode(line));
        EXPECT_EQ(written, platform::ansi::fromUnicode(expected.join("\r\n") + "\r\n"));

        // Reloaded from the file; the panel hides with its fields as they were.
        EXPECT_EQ(shownLines(), expected);
        EXPECT_EQ(countLabel(), "3  Benutzer");
        EXPECT_EQ(selectedIndex(), -1);
        EXPECT_EQ(panelPos(), Tmain_form::AddUserPanelHidden);
        EXPECT_EQ(window().benutzer->text(), c.name);
        EXPECT_EQ(window().passwort->text(), c.password);
    }
    // Each entry draws its own salt: four equal ones would come once in 4096^3.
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

    const auto verify = [&](const QString& password) {
        QProcess tool;
        tool.start(htpasswd, {"-vb", folder->file(".htpasswd"), "anna", password});
        EXPECT_TRUE(tool.waitForFinished(10000));
        return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    };
    EXPECT_TRUE(verify("Sommer2024"));
    EXPECT_FALSE(verify("Winter2024"));
}

TEST_F(UserCommands, AFileDeletedAfterItWasOpenedIsCreatedAnew)
{
    writeBytes(folder->file(".htpasswd"), "a:1\r\n");
    openPasswordFile(".htpasswd");
    QFile::remove(folder->file(".htpasswd"));

    // Somebody deleted it on purpose, perhaps: it comes back only on yes.
    dialogs.answer(ModalResult::Yes);
    addUser("b", "");
    EXPECT_EQ(dialogs.texts(Kind::Confirmation),
              QStringList{"Die Datei " + folder->file(".htpasswd") +
                          " wurde seit dem Laden gelöscht. Soll sie mit der angezeigten Liste und "
                          "dieser Änderung neu angelegt werden?"});
    EXPECT_EQ(readBytes(folder->file(".htpasswd")), "a:1\r\nb:\r\n");
    EXPECT_EQ(shownLines(), (QStringList{"a:1", "b:"}));
}

TEST_F(UserCommands, ThePanelNeedsAPasswordFileAndKeepsItsFields)
{
    window().neu->click();
    EXPECT_EQ(messages(),
              QStringList{"Es muss erst eine Passwortdatei geöffnet / angelegt werden."});
    EXPECT_EQ(panelPos(), Tmain_form::AddUserPanelHidden);

    writeBytes(folder->file(".htpasswd"), "a:1\r\n");
    openPasswordFile(".htpasswd");
    pressAlt(Qt::Key_N);
    EXPECT_EQ(panelPos(), QPoint(8, 8));
    EXPECT_EQ(window().new_user->geometry().topLeft(), window().ListBox1->geometry().topLeft());

    // Enter and Escape in the fields are no buttons' keys.
    fillPanel("b", "geheim");
    QTest::keyClick(window().benutzer, Qt::Key_Return);
    QTest::keyClick(window().passwort, Qt::Key_Escape);
    EXPECT_EQ(panelPos(), QPoint(8, 8));

    window().can_button->click();
    EXPECT_EQ(panelPos(), Tmain_form::AddUserPanelHidden);
    EXPECT_EQ(readBytes(folder->file(".htpasswd")), "a:1\r\n");
    EXPECT_EQ(shownLines(), QStringList{"a:1"});

    window().neu->click();
    EXPECT_EQ(panelPos(), QPoint(8, 8));
    EXPECT_EQ(window().benutzer->text(), "b");
    EXPECT_EQ(window().passwort->text(), "geheim");
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(UserCommands, TheFieldsRefuseWhatWindows1252CannotHoldAndLineBreaks)
{
    for (QLineEdit* field : {window().benutzer, window().passwort}) {
        SCOPED_TRACE(field->objectName().toStdString());
        field->clear();
        typeKeys(field, QStringLiteral("aΩü€b"));
        EXPECT_EQ(field->text(), QStringLiteral("aü€b"));

        // A paste holding one such character is refused whole.
        field->clear();
        field->insert(QStringLiteral("xΩ"));
        EXPECT_EQ(field->text(), "");
        // A pasted line break would start a line of its own in the file: a user of its own.
        field->insert(QStringLiteral("x\r\nadmin:abgOeLfPimXQo"));
        EXPECT_EQ(field->text(), "");
        field->insert(QStringLiteral("xü"));
        EXPECT_EQ(field->text(), QStringLiteral("xü"));
    }
}

TEST_F(UserCommands, DeletesTheSelectedLineSelectsTheNextAndWritesTheFile)
{
    writeBytes(folder->file(".htpasswd"), "a:1\r\nb:2\r\nc:3\r\nd:4\r\n");
    openPasswordFile(".htpasswd");

    select(1);
    window().loschen->click();
    EXPECT_EQ(shownLines(), (QStringList{"a:1", "c:3", "d:4"}));
    EXPECT_EQ(selectedIndex(), 1);
    EXPECT_EQ(countLabel(), "3  Benutzer");
    EXPECT_EQ(readBytes(folder->file(".htpasswd")), "a:1\r\nc:3\r\nd:4\r\n");

    pressAlt(Qt::Key_L);
    EXPECT_EQ(shownLines(), (QStringList{"a:1", "d:4"}));
    EXPECT_EQ(selectedIndex(), 1);

    // The last line: nothing follows, so nothing is selected.
    window().loschen->click();
    EXPECT_EQ(shownLines(), QStringList{"a:1"});
    EXPECT_EQ(selectedIndex(), -1);
    EXPECT_EQ(readBytes(folder->file(".htpasswd")), "a:1\r\n");
    EXPECT_EQ(messages(), QStringList());

    // Nothing selected: the message, and the count label is set again all the same.
    window().passwordList().add("z:9");
    window().loschen->click();
    EXPECT_EQ(messages(), QStringList{"Bitte Markieren Sie einen Eintrag."});
    EXPECT_EQ(shownLines(), (QStringList{"a:1", "z:9"}));
    EXPECT_EQ(countLabel(), "2  Benutzer");
}

TEST_F(UserCommands, ADeleteThatCannotBeWrittenLeavesTheLineInTheFile)
{
    writeBytes(folder->file(".htpasswd"), "a:1\r\nb:2\r\n");
    openPasswordFile(".htpasswd");
    for (int i = 0; i < 100; ++i)
        window().passwordList().add("user" + QByteArray::number(i) + ":xxxxxxxxxxxxx");

    select(0);
    {
        FileSizeLimit limit(1024);
        window().loschen->click();
    }
    EXPECT_EQ(messages(), QStringList{"Eingabe konnte nicht gespeichert werden!"});
    EXPECT_FALSE(shownLines().contains("a:1"));
    EXPECT_EQ(countLabel(), "101  Benutzer");
    EXPECT_EQ(readBytes(folder->file(".htpasswd")), "a:1\r\nb:2\r\n");
}

TEST_F(UserCommands, CopyPutsExactlyTheSelectedLineOnTheClipboard)
{
    writeBytes(folder->file(".htpasswd"), "a:1\r\n\xfc:abcdefghijklm\r\n");
    openPasswordFile(".htpasswd");

    select(1);
    window().Kopieren1->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ü:abcdefghijklm"));
    nextTick();
    EXPECT_EQ(window().zwischen->text(), QStringLiteral("ü:abcdefghijklm"));
    EXPECT_EQ(window().zwischen->size(), window().zwischen->sizeHint());

    // Nothing selected: the other message, and the clipboard stays as it was.
    window().ListBox1->selectionModel()->clear();
    window().Kopieren1->trigger();
    EXPECT_EQ(messages(), QStringList{"Bitte markieren Sie einen Eintrag!"});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ü:abcdefghijklm"));
}

TEST_F(UserCommands, CtrlCCopiesWhileTheListHasTheFocusAndNowhereElse)
{
    writeBytes(folder->file(".htpasswd"), "a:1\r\nb:2\r\n");
    openPasswordFile(".htpasswd");
    QSignalSpy changes(QGuiApplication::clipboard(), &QClipboard::dataChanged);

    window().ListBox1->setFocus();
    select(1);
    QTest::keyClick(window().ListBox1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "b:2");
    EXPECT_EQ(changes.size(), 1);

    // A current line that is not selected: the list's own copy would take it; ours refuses.
    window().ListBox1->selectionModel()->clearSelection();
    ASSERT_TRUE(window().ListBox1->currentIndex().isValid());
    QTest::keyClick(window().ListBox1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(messages(), QStringList{"Bitte markieren Sie einen Eintrag!"});
    EXPECT_EQ(changes.size(), 1);

    // In the user-name field Ctrl+C copies the field's selected text.
    select(0);
    window().neu->click();
    fillPanel("carla", "");
    window().benutzer->setFocus();
    window().benutzer->setSelection(0, 3);
    QTest::keyClick(window().benutzer, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "car");
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(UserCommands, TheClipboardLabelShowsWhateverTextTheClipboardHolds)
{
    nextTick();
    EXPECT_EQ(window().zwischen->text(), "Zwischenablage leer");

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
        QGuiApplication::clipboard()->setMimeData(data);
        nextTick();
        EXPECT_EQ(window().zwischen->text(), c.shown);
        EXPECT_EQ(window().zwischen->size(), window().zwischen->sizeHint());
    }
}

TEST_F(UserCommands, AFailedWriteOfTheNewUserEndsTheCommandWithTheWritesMessage)
{
    const QString site = folder->file("site");
    const QString file = site + "/.htpasswd";
    const QByteArray old = "a:1\r\nb:2\r\n";
    const struct
    {
        const char* row;
        std::function<void(const std::function<void()>& click)> underFault;
        QString error;
        bool siteKept;
        QStringList siteEntries;            // a temporary file left behind would show here
        std::optional<QByteArray> fileLeft; // nothing: no file by that name
    } cases[] = {
        {"disk full",
         [](const auto& click) {
             FileSizeLimit limit(1024);
             click();
         },
         "Stream-Write-Fehler.",
         true,
         {".htpasswd"},
         old},
        {"folder gone",
         [&](const auto& click) {
             QDir(site).removeRecursively();
             // Yes to creating the deleted file anew.
             dialogs.answer(ModalResult::Yes);
             click();
         },
         "Datei " + file + " kann nicht erstellt werden.",
         false,
         {},
         std::nullopt},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        dialogs.clear();
        QDir(folder->path()).mkpath("site");
        writeBytes(file, old);
        openPasswordFile(file);
        QDir::setCurrent(folder->path());
        // Unsaved lines enough to pass the size limit.
        for (int i = 0; i < 100; ++i)
            window().passwordList().add("user" + QByteArray::number(i) + ":xxxxxxxxxxxxx");

        window().neu->click();
        fillPanel("c", "geheim");
        c.underFault([this] { window().ok_button->click(); });

        EXPECT_EQ(errors(), QStringList{c.error});
        EXPECT_EQ(panelPos(), QPoint(8, 8));
        EXPECT_EQ(window().benutzer->text(), "c");
        EXPECT_EQ(window().passwordList().count(), 103); // not reloaded
        EXPECT_EQ(countLabel(), "2  Benutzer");
        EXPECT_EQ(QFileInfo::exists(site), c.siteKept);
        EXPECT_EQ(QFileInfo::exists(file) ? std::optional(readBytes(file)) : std::nullopt,
                  c.fileLeft);
        EXPECT_EQ(entries(site), c.siteEntries);
        window().can_button->click();
    }
}

TEST_F(UserCommands, TheWindowOwnsTheOneHasher)
{
    ASSERT_NE(DESCrypt, nullptr);
    EXPECT_EQ(DESCrypt->parent(), &window());
    EXPECT_EQ(window().findChildren<TDESCrypt*>().size(), 1);
}

TEST(Hasher, GoesWithTheWindow)
{
    auto window = createWindows();
    ASSERT_NE(DESCrypt, nullptr);
    window.reset();
    EXPECT_EQ(DESCrypt, nullptr);
}

TEST_F(UserCommands, TheClipboardLabelReadsTheClipboardOnlyAfterAChange)
{
    QGuiApplication::clipboard()->setText("erste");
    nextTick();
    EXPECT_EQ(window().zwischen->text(), "erste");

    const quint64 reads = platform::clipboard::reads();
    nextTick();
    nextTick();
    EXPECT_EQ(platform::clipboard::reads(), reads);
    EXPECT_EQ(window().zwischen->text(), "erste");

    QGuiApplication::clipboard()->setText("zweite");
    nextTick();
    EXPECT_EQ(window().zwischen->text(), "zweite");
    EXPECT_EQ(platform::clipboard::reads(), reads + 1);
}

TEST_F(UserCommands, TheClipboardLabelLaysOutOnlyWhatItsGroupBoxShows)
{
    const QString line(1'000'000, u'w');
    QGuiApplication::clipboard()->setText(line + "\n" + line + "\nzwei\ndrei\nvier\nf\u00fcnf");
    nextTick();
    const QStringList shown = window().zwischen->text().split(u'\n');
    const int width = window().GroupBox5->width();
    ASSERT_GE(shown.size(), 2);
    EXPECT_LT(shown.size(), 6);
    EXPECT_EQ(shown[0], line.first(width));
    EXPECT_EQ(shown[1], line.first(width));
    EXPECT_EQ(window().zwischen->size(), window().zwischen->sizeHint());
    // Whatever is cut lies beyond the group box.
    EXPECT_GE(window().zwischen->geometry().right(), window().GroupBox5->width());
}
