/*
 * Checks a list model that keeps password lines sorted without regard to letter case and gives
 * them back as one text with CR LF breaks. The tests fill it through setText, edit it with add and
 * removeAt, then mostly compare the single lines as well as the joined text, since both views must
 * agree after an edit. Row numbers follow the sorted order, so an edit shifts the rows behind it.
 * Setting the list's own text again can keep the rows without a model reset.
 */
#include "TestSupport.h"

#include "LineRuleCases.h"
#include "PasswordLines.h"
#include "PasswordList.h"

#include <gtest/gtest.h>

using namespace passwords;
using namespace testing_support;

TEST(PasswordList, SortsIgnoringLetterCaseAndKeepsEqualLinesInFileOrder)
{
    PasswordList list;
    list.setText("b:x\nB:1\nzorro:5\r\nA:1\r\n\r\n\xe4rger:4\r\na:1\r\nab:2\n");
    // "A:1" stays ahead of "a:1" because it came first in the file, while "B:1" passes "b:x"
    // because '1' sorts before 'x'. The byte E4 sorts among the a's, not after 'z' as its raw
    // value would put it.
    EXPECT_EQ(listLines(list),
              (QList<QByteArray>{"", "A:1", "a:1", "ab:2", "\xe4rger:4", "B:1", "b:x", "zorro:5"}));
    EXPECT_EQ(list.text(), "\r\nA:1\r\na:1\r\nab:2\r\n\xe4rger:4\r\nB:1\r\nb:x\r\nzorro:5\r\n");
}

TEST(PasswordList, LoadsByTheLineRulesAndSorts)
{
    // One list serves all cases, so a line left over from the previous setText would show up here.
    PasswordList list;
    for (const LineRuleCase& c : lineRuleCases()) {
        SCOPED_TRACE(c.name);
        list.setText(c.file);
        EXPECT_EQ(listLines(list), c.sorted);
        EXPECT_EQ(list.text(), crLf(c.sorted));
    }
}

TEST(PasswordList, AddGoesToItsSortedPlaceAfterEqualLines)
{
    PasswordList list;
    list.setText("a:1\r\nc:3\r\n");
    EXPECT_EQ(list.add("B:2"), 1);
    // Equal to "a:1" but for case, so it goes behind it, to row 1, and pushes "B:2" to row 2.
    EXPECT_EQ(list.add("A:1"), 1);
    EXPECT_EQ(list.add(""), 0);
    EXPECT_EQ(listLines(list), (QList<QByteArray>{"", "a:1", "A:1", "B:2", "c:3"}));
    EXPECT_EQ(list.text(), "\r\na:1\r\nA:1\r\nB:2\r\nc:3\r\n");
    list.removeAt(2);
    EXPECT_EQ(listLines(list), (QList<QByteArray>{"", "a:1", "B:2", "c:3"}));
    // The first and the last line, and a text() still held while the list changes.
    const QByteArray held = list.text();
    // The last row goes first: removing row 0 before it would leave no row 3.
    list.removeAt(3);
    list.removeAt(0);
    EXPECT_EQ(list.add("zz:9"), 2);
    EXPECT_EQ(listLines(list), (QList<QByteArray>{"a:1", "B:2", "zz:9"}));
    EXPECT_EQ(list.text(), "a:1\r\nB:2\r\nzz:9\r\n");
    EXPECT_EQ(held, "\r\na:1\r\nB:2\r\nc:3\r\n");
}

TEST(PasswordList, ALineBelongsToTheUserNamedBeforeItsFirstColon)
{
    PasswordList list;
    // "ann" has no colon and so names no user; ":3" belongs to the empty name, and "x:y:4" to "x"
    // alone.
    list.setText("bob:1\r\nbobby:2\r\nann\r\n:3\r\nx:y:4\r\n");
    const struct
    {
        const char* name;
        bool held;
    } cases[] = {
        {"bob", true}, {"bobby", true}, {"bo", false},  {"Bob", false},   {"ann", false},
        {"", true},    {"x", true},     {"x:y", false}, {"bob:1", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(list.holdsUser(c.name), c.held) << c.name;
        int lines = 0;
        for (int i = 0; i < list.count(); ++i)
            lines += list.isUsersLine(i, c.name) ? 1 : 0;
        // Ties the row-by-row test to holdsUser: a held name matches exactly one row here, so
        // "bob" must not match "bobby:2" as well.
        EXPECT_EQ(lines, c.held ? 1 : 0) << c.name;
    }
}

TEST(PasswordList, DisplaysWindows1252AndAtMost4095Characters)
{
    PasswordList list;
    list.setText(QByteArray("M\xfcller:x\r\n") + QByteArray(5000, 'z'));
    EXPECT_EQ(list.data(list.index(0)).toString(), QStringLiteral("Müller:x"));
    EXPECT_EQ(list.data(list.index(1)).toString().size(), 4095);
    // Only the displayed string is cut; the line itself keeps its 5000 bytes.
    EXPECT_EQ(list.line(1).size(), 5000);
}

TEST(PasswordList, AReloadOfItsOwnTextKeepsTheListAndOtherTextIsSortedAnew)
{
    struct ReloadCase
    {
        const char* name;
        QByteArray added;    // added to the list of "a:1", "b:2" before the reload
        QByteArray reloaded; // QByteArray() for the list's own text()
        QList<QByteArray> lines;
        bool asTheyAre; // the lines stay, without a reset
    };
    const ReloadCase cases[] = {
        {"own text after an add", "A:1", {}, {"a:1", "A:1", "b:2"}, true},
        {"same size, other order", "", "b:2\r\na:1\r\n", {"a:1", "b:2"}, false},
        {"one byte more", "", "a:1\r\nb:2\r\n\r\n", {"", "a:1", "b:2"}, false},
        {"own text without the last break", "", "a:1\r\nb:2", {"a:1", "b:2"}, false},
        {"a break inside an added line splits it", "c\rA", {}, {"A", "a:1", "b:2", "c"}, false},
    };
    for (const ReloadCase& c : cases) {
        PasswordList list;
        list.setText("b:2\r\na:1\r\n");
        // An empty value means no add, since add("") would insert an empty line.
        if (!c.added.isEmpty())
            list.add(c.added);
        int resets = 0;
        int keptAsTheyAre = 0;
        // Connected after the first setText and the add, so only the reload is counted.
        QObject::connect(&list, &PasswordList::modelReset, [&resets] { ++resets; });
        QObject::connect(&list, &PasswordList::reloadedAsTheyAre,
                         [&keptAsTheyAre] { ++keptAsTheyAre; });
        // isNull, not isEmpty, picks the list's own text. With "c\rA" added, even that text causes
        // a reset, because the lone CR splits the row into "c" and "A".
        list.setText(c.reloaded.isNull() ? list.text() : c.reloaded);
        EXPECT_EQ(listLines(list), c.lines) << c.name;
        EXPECT_EQ(resets, c.asTheyAre ? 0 : 1) << c.name;
        EXPECT_EQ(keptAsTheyAre, c.asTheyAre ? 1 : 0) << c.name;
    }

    // A save writes the lines as they are now, and after a reload of its own text the list
    // holds the new bytes only.
    PasswordList list;
    list.setText("c:3\r\nb:2\r\na:1\r\n");
    list.removeAt(1);
    EXPECT_EQ(list.text(), "a:1\r\nc:3\r\n");
    list.add("d:4");
    list.setText(list.text());
    EXPECT_EQ(list.text(), "a:1\r\nc:3\r\nd:4\r\n");
    list.add("b:2");
    EXPECT_EQ(listLines(list), (QList<QByteArray>{"a:1", "b:2", "c:3", "d:4"}));
}
