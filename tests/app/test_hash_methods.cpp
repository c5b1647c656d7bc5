// The hash method of a new entry: the choice in the add-user panel, what each method writes, what
// a newly opened file preselects, the hints, and the window while a long hash runs.

#include "TestSupport.h"

#include "AnsiCodec.h"
#include "LibcryptOracle.h"
#include "MainWindowFixture.h"
#include "new_project.h"
#include "PasswordCheck.h"
#include "PasswordHasher.h"
#include "TextCodec.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>

using namespace testing_support;
using passwords::HashMethod;

namespace {

// The password "alt" hashed with the two-character salt "ab", which makes a traditional DES entry
// of 13 characters. The tests put it into files as the content that was there before, so it has to
// come through byte for byte unless its own entry is changed.
const QByteArray OldHash = QByteArray::fromStdString(libcrypt("alt", "ab"));

class HashMethods : public MainWindowFixture
{
protected:
    // The index of the combo box and the number of the enum value are cast into each other, so the
    // order of the items and the values of HashMethod have to stay in step. An item inserted
    // without a matching enum value would make both helpers name the wrong method.
    void choose(HashMethod method) { window().verfahren->setCurrentIndex(int(method)); }
    HashMethod chosen() { return HashMethod(window().verfahren->currentIndex()); }

    // The hash after "name:" in the file; empty when there is no such line, and a failure when
    // there is more than one.
    QByteArray hashOf(const QByteArray& name)
    {
        QByteArray found;
        // Splitting at '\n' leaves a '\r' at the end of each line, which is cut off below.
        // Searching for the name with its colon keeps "neu" from matching "neuer:". A missing
        // entry and one without a hash both come back empty, so a test that must tell them apart
        // compares the file's bytes.
        for (const QByteArray& line : readBytes(folder->file(".htpasswd")).split('\n')) {
            if (line.startsWith(name + ':')) {
                EXPECT_TRUE(found.isEmpty()) << "two lines for " << name.constData();
                found = line.sliced(name.size() + 1).chopped(line.endsWith('\r') ? 1 : 0);
            }
        }
        return found;
    }
};

// The stored hash serves as the setting for a second run: method, cost and salt are read from its
// beginning, so the right password reproduces the whole string and another one changes its tail.
bool libxcryptVerifies(const QByteArray& password, const QByteArray& hash)
{
    return libcrypt(password.toStdString(), hash.toStdString()) == hash.toStdString();
}

} // namespace

// The items, the initial index and the geometry are checked before a file is opened, because
// opening one sets the choice. The mnemonic is then tried with the panel away and with it shown,
// followed by Tab and the letter keys.
TEST_F(HashMethods, TheChoiceSitsRightOfThePasswordLabelAndFollowsThePasswordField)
{
    QComboBox* choice = window().verfahren;
    QLabel* label = window().verfahrenLabel;
    EXPECT_EQ(choice->parentWidget(), window().new_user);
    EXPECT_EQ(label->parentWidget(), window().new_user);
    EXPECT_EQ(label->text(), QStringLiteral("&Verfahren:"));
    EXPECT_EQ(label->geometry(), QRect(72, 64, 64, 13));
    // The right edge is 140 + 141 = 281, the same as that of the two input fields (8 + 273), which
    // leaves 8 pixels in a panel 289 wide. The label ends at 72 + 64 = 136, 4 pixels before the
    // box.
    EXPECT_EQ(choice->geometry(), QRect(140, 60, 141, 21));
    QStringList items;
    for (int i = 0; i < choice->count(); ++i)
        items << choice->itemText(i);
    EXPECT_EQ(items, (QStringList{"DES", "bcrypt (Standard)", "bcrypt (Faktor 10)",
                                  "bcrypt (Faktor 12)", "SHA-512"}));
    EXPECT_EQ(choice->currentIndex(), int(HashMethod::Bcrypt));
    EXPECT_FALSE(choice->isEditable());

    // The designed controls keep their places; the new ones cover none of them.
    EXPECT_EQ(window().new_user->size(), QSize(289, 201));
    EXPECT_EQ(window().benutzer->geometry(), QRect(8, 32, 273, 21));
    EXPECT_EQ(window().passwort->geometry(), QRect(8, 88, 273, 21));
    EXPECT_EQ(window().ok_button->geometry(), QRect(64, 128, 161, 25));
    EXPECT_EQ(window().can_button->geometry(), QRect(112, 168, 75, 25));
    const QList<QWidget*> designed{window().Label3,    window().Label4,        window().benutzer,
                                   window().passwort,  window().desLengthHint, window().ok_button,
                                   window().can_button};
    for (QWidget* other : designed) {
        SCOPED_TRACE(other->objectName().toStdString());
        EXPECT_FALSE(choice->geometry().intersects(other->geometry()));
        EXPECT_FALSE(label->geometry().intersects(other->geometry()));
    }
    // Room for the label's text and for the longest item, whatever the font.
    EXPECT_LE(label->fontMetrics().horizontalAdvance(QStringLiteral("Verfahren:")), label->width());
    EXPECT_LE(choice->sizeHint().width(), choice->width());

    writeBytes(folder->file(".htpasswd"), "");
    openPasswordFile(".htpasswd");
    // Out of sight, the panel's label leads nowhere.
    window().passwort->setFocus();
    QTest::keyClick(&window(), Qt::Key_V, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), window().passwort);

    window().neu->click();
    // A label's mnemonic works through its buddy. The label has one while the panel is shown and
    // none after the cancel at the end of this test, so Alt+V cannot send the focus into a panel
    // that is out of sight.
    EXPECT_EQ(label->buddy(), choice);
    QTest::keyClick(&window(), Qt::Key_V, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), choice);
    // Read by a screen reader under its label's name.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(choice);
    ASSERT_NE(accessible, nullptr);
    bool labelled = false;
    // Passing QAccessible::Label asks for the objects that label the box, so the label has to be
    // among the results, not the box itself.
    for (const auto& [other, relation] : accessible->relations(QAccessible::Label))
        labelled = labelled || other->object() == label;
    EXPECT_TRUE(labelled);

    window().benutzer->setFocus();
    const QList<QWidget*> chain{window().passwort, choice, window().ok_button, window().can_button};
    // Each Tab goes to whatever has the focus at that moment, so one wrong stop also shifts the
    // stops after it; the first failure is the one to look at.
    for (QWidget* next : chain) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    choice->setFocus();

    // A letter picks the next item that starts with it, from the top after the last.
    const int interval = QApplication::keyboardInputInterval();
    // Within the interval, letters are joined into one search text: "b" and then "s" would look
    // for "bs". The setting belongs to the whole application, so it is put back below, and the
    // checks in between are EXPECTs, which cannot leave the test before that.
    QApplication::setKeyboardInputInterval(0);
    const struct
    {
        HashMethod from;
        Qt::Key key;
        const char* text;
        HashMethod to;
    } letters[] = {
        {HashMethod::Des, Qt::Key_B, "b", HashMethod::Bcrypt},
        {HashMethod::Des, Qt::Key_S, "s", HashMethod::Sha512},
        {HashMethod::Sha512, Qt::Key_D, "d", HashMethod::Des},
        {HashMethod::Bcrypt12, Qt::Key_B, "b", HashMethod::Bcrypt},
    };
    // The last row shows the wrap: from index 3 the search goes on to 4 (SHA-512) and 0 (DES) and
    // stops at 1, the first bcrypt item, not at the next cost.
    for (const auto& l : letters) {
        SCOPED_TRACE(l.text);
        choose(l.from);
        QTest::qWait(2); // past the interval: every key a search of its own
        QTest::keyClick(choice, l.key, Qt::NoModifier);
        EXPECT_EQ(chosen(), l.to);
    }
    QApplication::setKeyboardInputInterval(interval);
    window().can_button->click();
    EXPECT_EQ(label->buddy(), nullptr);
}

// Each row runs twice, once adding "neu" beside "bert" and once replacing the password of "bert".
// The hash has to have the method's form, and the reference library and checkPassword have to
// agree on it for the right password as well as for wrong ones.
TEST_F(HashMethods, EachMethodWritesItsLineForANewUserAndForAChangedPassword)
{
    // 80 bytes, 8 more than the 72 that bcrypt takes into account, so the cut-off shows with
    // bcrypt and has to be absent with SHA-512.
    const QString long80(80, 'l');
    const struct
    {
        const char* row;
        HashMethod method;
        QString password;
        QString pattern;
        QByteArray alsoLetsIn; // a password other than the typed one that the entry takes
    } cases[] = {
        {"DES", HashMethod::Des, "geheim", "^[./0-9A-Za-z]{13}$", {}},
        {"DES, longer than 8", HashMethod::Des, "geheimnis", "^[./0-9A-Za-z]{13}$", "geheimni"},
        {"bcrypt", HashMethod::Bcrypt, "geheim", "^\\$2y\\$05\\$[./0-9A-Za-z]{53}$", {}},
        {"bcrypt, cost 10", HashMethod::Bcrypt10, "geheim", "^\\$2y\\$10\\$[./0-9A-Za-z]{53}$", {}},
        {"bcrypt, cost 12", HashMethod::Bcrypt12, "geheim", "^\\$2y\\$12\\$[./0-9A-Za-z]{53}$", {}},
        {"bcrypt, longer than 72", HashMethod::Bcrypt, long80, "^\\$2y\\$05\\$[./0-9A-Za-z]{53}$",
         QByteArray(72, 'l')},
        {"SHA-512",
         HashMethod::Sha512,
         "pässwört",
         "^\\$6\\$[./0-9A-Za-z]{16}\\$[./0-9A-Za-z]{86}$",
         {}},
        {"SHA-512, longer than 72",
         HashMethod::Sha512,
         long80,
         "^\\$6\\$[./0-9A-Za-z]{16}\\$[./0-9A-Za-z]{86}$",
         {}},
    };
    for (const auto& c : cases) {
        for (const bool changed : {false, true}) {
            SCOPED_TRACE(std::string(c.row) + (changed ? ", changed password" : ", new user"));
            // The confirmations are counted per round, so those of the round before have to go
            // first.
            dialogs.clear();
            writeBytes(folder->file(".htpasswd"), "bert:" + OldHash + "\r\n");
            openPasswordFile(".htpasswd");
            choose(c.method);
            // Only the change of an existing entry asks for a confirmation. The answer has to be
            // ready before addUser, since the question comes up during that call.
            if (changed)
                dialogs.answer(ModalResult::Yes);

            const QByteArray user = changed ? "bert" : "neu";
            addUser(QString::fromLatin1(user), c.password);

            EXPECT_EQ(dialogs.texts(Kind::Confirmation).size(), changed ? 1 : 0);
            EXPECT_EQ(messages(), QStringList());
            EXPECT_EQ(window().new_user->pos(), Tmain_form::AddUserPanelHidden);
            const QByteArray hash = hashOf(user);
            // The lengths follow from the formats: DES has 2 characters of salt and 11 of hash,
            // bcrypt 22 and 31 after its cost, SHA-512 16 and 86. The anchors at both ends make a
            // cut-off hash or a stray character fail.
            EXPECT_TRUE(QRegularExpression(c.pattern).match(QString::fromLatin1(hash)).hasMatch())
                << hash.constData();
            if (!changed) {
                EXPECT_EQ(hashOf("bert"), OldHash);
            }
            const QByteArray password = platform::text::toUtf8(c.password);
            EXPECT_TRUE(libxcryptVerifies(password, hash));
            EXPECT_EQ(passwords::checkPassword(password, hash), passwords::CheckResult::Match);
            // "alt" is the password "bert" had before, so after a change it must no longer open
            // the entry. The other two are one byte longer and one byte shorter than the typed
            // password, which is where a cut-off would show.
            for (const QByteArray& wrong :
                 {QByteArray("alt"), password + 'x', password.chopped(1)}) {
                // With a method that cuts off, whatever begins with the counted part gets in. For
                // "geheimnis" under DES that part is "geheimni", so "geheimnisx" and "geheimni"
                // both match while "alt" does not. Where alsoLetsIn is empty, the size check keeps
                // startsWith from being true for every password.
                const bool letsIn = wrong == c.alsoLetsIn ||
                                    (c.alsoLetsIn.size() > 0 && wrong.startsWith(c.alsoLetsIn));
                EXPECT_EQ(libxcryptVerifies(wrong, hash), letsIn) << wrong.constData();
                EXPECT_EQ(passwords::checkPassword(wrong, hash) == passwords::CheckResult::Match,
                          letsIn)
                    << wrong.constData();
            }
            if (!c.alsoLetsIn.isEmpty()) {
                EXPECT_TRUE(libxcryptVerifies(c.alsoLetsIn, hash));
            } else if (password.size() > 72) {
                // Reached by the long SHA-512 row: its first 72 bytes alone must fail, which
                // proves that the remaining 8 went into the hash.
                EXPECT_FALSE(libxcryptVerifies(password.first(72), hash));
            }
        }
    }
    EXPECT_EQ(errors(), QStringList());
}

TEST_F(HashMethods, AnEmptyPasswordGivesAnEntryWithoutAHashInEveryMethod)
{
    // Counting from 0 to HashMethodCount - 1 covers the methods only as long as the enum's values
    // have no gaps.
    for (int method = 0; method < passwords::HashMethodCount; ++method) {
        SCOPED_TRACE(method);
        writeBytes(folder->file(".htpasswd"), "");
        openPasswordFile(".htpasswd");
        choose(HashMethod(method));
        addUser("leer", "");
        // The whole file is compared, since hashOf would return the same empty result if the line
        // were missing.
        EXPECT_EQ(readBytes(folder->file(".htpasswd")), "leer:\r\n");
    }
    EXPECT_EQ(messages(), QStringList());
}

// Pairs of rows sit on both sides of each limit: 511 and 512 bytes of password, 148 and 149 bytes
// of name. The name's limit comes from the length of the line: a SHA-512 hash has 3 + 16 + 1 + 86
// = 106 characters, so 148 + 1 for the colon + 106 makes 255, and one more byte of name makes 256.
TEST_F(HashMethods, WhatTheMethodCannotTakeIsRefusedWithItsReasonAndNothingIsWritten)
{
    const QString tooLong =
        QStringLiteral("Mit diesem Verfahren darf ein Passwort höchstens 511 Bytes lang sein; ein "
                       "Umlaut belegt zwei.");
    const struct
    {
        const char* row;
        HashMethod method;
        QString name;
        QString password;
        // std::nullopt stands for a password that is accepted and written.
        std::optional<QString> refusal;
    } cases[] = {
        {"SHA-512, 511 characters", HashMethod::Sha512, "a", QString(511, 'p'), std::nullopt},
        {"SHA-512, 512 characters", HashMethod::Sha512, "a", QString(512, 'p'), tooLong},
        {"bcrypt, 512 characters", HashMethod::Bcrypt, "a", QString(512, 'p'), tooLong},
        {"DES, 512 characters: the first 8 count", HashMethod::Des, "a", QString(512, 'p'),
         std::nullopt},
        {"SHA-512, the longest name", HashMethod::Sha512, QString(148, 'n'), "p", std::nullopt},
        {"SHA-512, a name too long for its hash", HashMethod::Sha512, QString(149, 'n'), "p",
         QStringLiteral("Mit diesem Passwort darf der Benutzername höchstens 148 Bytes lang "
                        "sein, denn längere Zeilen liest htpasswd nicht.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        dialogs.clear();
        writeBytes(folder->file(".htpasswd"), "bert:" + OldHash + "\r\n");
        openPasswordFile(".htpasswd");
        choose(c.method);
        addUser(c.name, c.password);
        EXPECT_EQ(messages(), c.refusal ? QStringList{*c.refusal} : QStringList());
        // After a refusal the file is unchanged and the panel stays open with the password still
        // in it, so the user can correct the input. The cancel then puts the panel away for the
        // next row.
        if (c.refusal) {
            EXPECT_EQ(readBytes(folder->file(".htpasswd")), "bert:" + OldHash + "\r\n");
            EXPECT_EQ(window().new_user->pos(), Tmain_form::AddUserPanelShown);
            EXPECT_EQ(window().passwort->text(), c.password);
            window().can_button->click();
        } else {
            const QByteArray hash = hashOf(platform::text::toUtf8(c.name));
            const QByteArray password = platform::text::toUtf8(c.password);
            // DES hashed no more than the first 8 bytes, so the check is given just these. The
            // minimum keeps first() within range should a row with a shorter password be added.
            EXPECT_TRUE(
                libxcryptVerifies(c.method == HashMethod::Des
                                      ? password.first(std::min<qsizetype>(8, password.size()))
                                      : password,
                                  hash));
        }
    }
}

// The rule behind the rows: when the entries that have a hash share one method, and for bcrypt one
// cost, that method is preselected. Mixed methods, mixed costs, a format the choice does not
// offer, or no hash in the file lead to bcrypt. Entries without a password do not count, and $2a$,
// $2b$ and $2y$ count as the same method.
TEST_F(HashMethods, ANewlyOpenedFilePreselectsItsMethodAndTheUsersPickStaysOtherwise)
{
    // Filler of the right form and length is enough here, as the preselection looks at how the
    // entries are written and no password is checked against them.
    const QByteArray bcrypt5 = "$2y$05$" + QByteArray(53, 'b');
    const QByteArray sha512 = "$6$saltsaltsaltsalt$" + QByteArray(86, 's');
    const struct
    {
        const char* row;
        QByteArray file;
        HashMethod before; // what the user picked for the file before
        HashMethod preselected;
    } cases[] = {
        {"DES", "anna:" + OldHash + "\r\nbert:" + OldHash + "\r\n", HashMethod::Bcrypt,
         HashMethod::Des},
        {"all bcrypt",
         "anna:" + bcrypt5 + "\r\nbert:$2a$05$" + QByteArray(53, 'a') + "\r\ncarl:$2b$05$" +
             QByteArray(53, 'c') + "\r\n",
         HashMethod::Des, HashMethod::Bcrypt},
        {"DES and an entry without a password", "anna:" + OldHash + "\r\nleer:\r\n",
         HashMethod::Sha512, HashMethod::Des},
        {"mixed", "anna:" + bcrypt5 + "\r\nbert:" + OldHash + "\r\n", HashMethod::Des,
         HashMethod::Bcrypt},
        {"DES and Apache's MD5",
         "anna:" + OldHash + "\r\nbert:$apr1$r31.....$HqJZimcKQFAMYayBlzkrA/\r\n", HashMethod::Des,
         HashMethod::Bcrypt},
        {"all SHA-512", "anna:" + sha512 + "\r\nbert:" + sha512 + "\r\n", HashMethod::Des,
         HashMethod::Sha512},
        {"SHA-512 and bcrypt", "anna:" + sha512 + "\r\nbert:" + bcrypt5 + "\r\n",
         HashMethod::Sha512, HashMethod::Bcrypt},
        {"all bcrypt at cost 12", "anna:$2y$12$" + QByteArray(53, 'x') + "\r\n", HashMethod::Des,
         HashMethod::Bcrypt12},
        {"bcrypt at costs 10 and 12",
         "anna:$2y$10$" + QByteArray(53, 'x') + "\r\nbert:$2y$12$" + QByteArray(53, 'y') + "\r\n",
         HashMethod::Des, HashMethod::Bcrypt},
        {"bcrypt and an entry without a password", "anna:" + bcrypt5 + "\r\nleer:\r\n\r\n",
         HashMethod::Des, HashMethod::Bcrypt},
        {"another crypt method", "anna:$5$salt$" + QByteArray(43, 'f') + "\r\n", HashMethod::Sha512,
         HashMethod::Bcrypt},
        {"lines without a hash", "# von Hand\r\nleer:\r\n", HashMethod::Des, HashMethod::Bcrypt},
        {"no entry", "", HashMethod::Sha512, HashMethod::Bcrypt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        writeBytes(folder->file(".htpasswd"), c.file);
        // The pick is made before the file is opened and differs from the expected preselection in
        // each row, so an open that left the choice alone would fail.
        choose(c.before);
        openPasswordFile(".htpasswd");
        EXPECT_EQ(chosen(), c.preselected);
    }

    // Reloads of the open file keep the pick, as the fields keep their text.
    writeBytes(folder->file(".htpasswd"), "anna:" + OldHash + "\r\n");
    openPasswordFile(".htpasswd");
    // After the add the file holds a DES and a SHA-512 entry, a mixture for which a fresh open
    // would preselect bcrypt. That SHA-512 is still chosen shows that neither the add nor the
    // refresh runs the preselection again.
    choose(HashMethod::Sha512);
    addUser("neu", "geheim");
    EXPECT_TRUE(hashOf("neu").startsWith("$6$"));
    EXPECT_EQ(chosen(), HashMethod::Sha512);
    window().refresh->click();
    EXPECT_EQ(chosen(), HashMethod::Sha512);

    // A new project's password file is empty: DES.
    ASSERT_TRUE(QFile::remove(folder->file(".htpasswd")));
    window().SpeedButton1Click();
    new_project_form->name->setText("Bereich");
    new_project_form->pfad->setText(folder->path() + '/');
    new_project_form->SpeedButton1->click();
    EXPECT_EQ(readBytes(folder->file(".htpasswd")), "");
    // An empty file has no hash to go by, so the result is bcrypt, as in the row "no entry". The
    // choice stood at SHA-512 until now, so the change also shows that creating a project counts
    // as opening a new file.
    EXPECT_EQ(chosen(), HashMethod::Bcrypt);
    EXPECT_EQ(messages(), QStringList());
}

// What a browser sends is UTF-8: each entry holds the name's UTF-8 bytes, and its hash takes the
// password's UTF-8 bytes, not the Windows-1252 ones an older tool would have hashed.
TEST_F(HashMethods, NamesAndPasswordsGoInAsTheirUtf8Bytes)
{
    const struct
    {
        const char* row;
        QString text;
        QByteArray utf8;
    } texts[] = {
        {"ASCII", "anna", "anna"},
        {"umlaut", QStringLiteral("jürgen"), "j\xc3\xbcrgen"},
        {"euro sign", QStringLiteral("5€"), "5\xe2\x82\xac"},
        {"Polish l", QStringLiteral("łukasz"), "\xc5\x82ukasz"},
        {"beyond the BMP", QStringLiteral("k\U0001F511"), "k\xf0\x9f\x94\x91"},
    };
    // The texts take at most 8 bytes in UTF-8, "jürgen" and "łukasz" being the longest with 7, so
    // even DES hashes them in full and a wrong encoding cannot hide behind its cut-off.
    for (const HashMethod method : {HashMethod::Des, HashMethod::Bcrypt, HashMethod::Sha512}) {
        for (const auto& t : texts) {
            SCOPED_TRACE(std::to_string(int(method)) + ", " + t.row);
            writeBytes(folder->file(".htpasswd"), "");
            openPasswordFile(".htpasswd");
            choose(method);
            // The same text as name and as password; the panel takes it as a paste would.
            window().neu->click();
            window().benutzer->setText(t.text);
            window().passwort->setText(t.text);
            window().ok_button->click();
            EXPECT_EQ(messages(), QStringList());

            const QByteArray file = readBytes(folder->file(".htpasswd"));
            // These two have to stop the test: the slicing below relies on the name, the colon and
            // the final "\r\n" being there.
            ASSERT_TRUE(file.startsWith(t.utf8 + ':')) << file.constData();
            ASSERT_TRUE(file.endsWith("\r\n"));
            const QByteArray hash = file.sliced(t.utf8.size() + 1).chopped(2);
            EXPECT_TRUE(libxcryptVerifies(t.utf8, hash)) << hash.constData();
            // Runs for the umlaut and the euro sign only. ASCII has the same bytes in both
            // encodings, and the Polish l and the character beyond the BMP have none in
            // Windows-1252. "jürgen" is 6 bytes there and 7 in UTF-8, so the two must not verify
            // alike.
            if (platform::ansi::canEncode(t.text) &&
                platform::ansi::fromUnicode(t.text) != t.utf8) {
                EXPECT_FALSE(libxcryptVerifies(platform::ansi::fromUnicode(t.text), hash));
            }
            // Shown as the text it is.
            EXPECT_EQ(shownLines(), QStringList{t.text + ':' + QString::fromLatin1(hash)});
        }
    }
}

// The hints count the UTF-8 bytes a method hashes: an umlaut is two of them.
TEST_F(HashMethods, TheHintsFollowTheMethodAndTheBytesOfThePassword)
{
    const QString dash73(73, '-');
    const QString dash70(70, '-');
    const struct
    {
        const char* row;
        HashMethod method;
        QString password;
        // At most one of the two is true in a row, since each hint belongs to its own method.
        // "geheimä" is 6 + 2 = 8 bytes and still fits DES; "geheimnä" with 7 + 2 and "geheim€"
        // with 6 + 3 are 9 and do not. For bcrypt, 70 + 2 = 72 fits and 71 + 2 = 73 does not.
        bool only8, only72;
    } cases[] = {
        {"DES, 8 characters", HashMethod::Des, "geheimni", false, false},
        {"DES, 9 characters", HashMethod::Des, "geheimnis", true, false},
        {"DES, 7 characters, one an umlaut", HashMethod::Des, "geheimä", false, false},
        {"DES, 8 characters, one an umlaut", HashMethod::Des, "geheimnä", true, false},
        {"DES, euro sign: three bytes", HashMethod::Des, "geheim€", true, false},
        {"bcrypt, 9 characters", HashMethod::Bcrypt, "geheimnis", false, false},
        {"bcrypt, 72 characters", HashMethod::Bcrypt, QString(72, '-'), false, false},
        {"bcrypt, 73 characters", HashMethod::Bcrypt, dash73, false, true},
        {"bcrypt, 71 characters, one an umlaut", HashMethod::Bcrypt10, dash70 + "ä", false, false},
        {"bcrypt, 72 characters, one an umlaut", HashMethod::Bcrypt10, dash70 + "-ä", false, true},
        {"bcrypt 12, 73 characters", HashMethod::Bcrypt12, dash73, false, true},
        {"SHA-512, 73 characters", HashMethod::Sha512, dash73, false, false},
        {"DES, 73 characters", HashMethod::Des, dash73, true, false},
    };
    writeBytes(folder->file(".htpasswd"), "");
    openPasswordFile(".htpasswd");
    // The panel has to be open, because isVisible() is false for a label whose parent is hidden,
    // whatever the hint's own state.
    window().neu->click();
    QLabel* only8 = window().desLengthHint;
    QLabel* only72 = window().bcryptLengthHint;
    EXPECT_EQ(only8->text(), QStringLiteral("Nur die ersten 8 Bytes zählen (ä = 2 Bytes)."));
    EXPECT_EQ(only72->text(), QStringLiteral("Nur die ersten 72 Bytes zählen (ä = 2 Bytes)."));
    // Both hints use the same spot, so showing them together would print one over the other.
    EXPECT_EQ(only72->geometry(), only8->geometry());
    for (const QLabel* hint : {only8, only72})
        EXPECT_LE(hint->fontMetrics().horizontalAdvance(hint->text()), hint->width());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        window().passwort->clear();
        // Typing happens under DES, so in the other rows the hint for 8 bytes may already be up
        // and has to give way when the method changes. In the DES rows the second choose() changes
        // nothing, and the hints there come from the typing alone.
        choose(HashMethod::Des);
        typeKeys(window().passwort, c.password);
        // The method last: the hints follow a change of it, too.
        choose(c.method);
        EXPECT_EQ(only8->isVisible(), c.only8);
        EXPECT_EQ(only72->isVisible(), c.only72);
    }
    window().can_button->click();
}

TEST_F(HashMethods, TheWindowStaysAliveButTakesNothingWhileALongHashRuns)
{
    writeBytes(folder->file(".htpasswd"), "anna:" + OldHash + "\r\nbert:" + OldHash + "\r\n");
    openPasswordFile(".htpasswd");
    // With "anna" selected, the attempts to delete below have a target; without a selection
    // nothing would be deleted even if the window took the clicks.
    window().ListBox1->setCurrentIndex(window().ListBox1->model()->index(0, 0));
    choose(HashMethod::Bcrypt12);
    window().neu->click();
    window().benutzer->setText("neu");
    window().passwort->setText("geheim");
    window().passwort->setFocus();

    // Runs inside the hash: cost 12 takes far longer than the grace before the busy state.
    struct
    {
        // Apart from the tick count, which starts at 0, the flags start with the values that fail
        // the checks below, so a probe that did not get as far as setting them cannot pass
        // unnoticed.
        bool ran = false;
        bool windowEnabled = true;
        bool waitCursor = false;
        int ticks = 0;
    } during;
    QSignalSpy ticks(window().Timer2, &QTimer::timeout);
    // The timer is started before the click and fires as soon as events are processed. The click
    // returns only after the entry is written, so the lambda runs in the middle of the hash, and
    // the local variables it refers to are still alive.
    QTimer::singleShot(0, &window(), [&] {
        during.ran = true;
        // Joined with "or", so the later EXPECT_FALSE demands that the window and the panel are
        // both disabled.
        during.windowEnabled = window().isEnabled() || window().new_user->isEnabled();
        during.waitCursor = QGuiApplication::overrideCursor() &&
                            QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
        typeKeys(window().passwort, "x");
        QTest::keyClick(window().benutzer, Qt::Key_Backspace);
        QTest::mouseClick(window().loschen, Qt::LeftButton);
        // Besides the simulated mouse, the button is also clicked directly, which QAbstractButton
        // ignores while it is disabled. The shortcut and close() are further ways in that have to
        // be shut.
        window().loschen->click();
        QTest::keyClick(&window(), Qt::Key_L, Qt::AltModifier);
        window().close();
        // The clipboard label's timer goes on.
        const int before = int(ticks.size());
        // Waiting on the spy processes events until the next tick or for a second at most, so a
        // tick counted here came while the hash was still under way.
        ticks.wait(1000);
        during.ticks = int(ticks.size()) - before;
    });
    window().ok_button->click();

    ASSERT_TRUE(during.ran);
    EXPECT_FALSE(during.windowEnabled);
    EXPECT_TRUE(during.waitCursor);
    EXPECT_GT(during.ticks, 0);
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(window().isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The focus came back to the field, and went to the list when the add moved the panel out of
    // sight.
    EXPECT_EQ(QApplication::focusWidget(), window().ListBox1);
    EXPECT_EQ(window().new_user->pos(), Tmain_form::AddUserPanelHidden);
    EXPECT_EQ(window().benutzer->text(), "neu");
    EXPECT_EQ(window().passwort->text(), "geheim");
    // Nothing was deleted; the entry went in as typed.
    EXPECT_EQ(hashOf("anna"), OldHash);
    EXPECT_EQ(hashOf("bert"), OldHash);
    EXPECT_TRUE(libxcryptVerifies("geheim", hashOf("neu")));
    EXPECT_EQ(messages(), QStringList());
    // A button's shortcut presses it and releases it about 100 ms later, so a deletion that Alt+L
    // had set off would come only after the checks above.
    QTest::qWait(200); // a mnemonic's click would land now
    EXPECT_EQ(hashOf("anna"), OldHash);
}
