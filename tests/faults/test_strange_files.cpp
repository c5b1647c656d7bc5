// Files that no editor of the program would have written, opened and saved through the windows:
// what holds is the line rules, byte for byte, whatever the lines look like.

#include "TestSupport.h"

#include "AnsiCodec.h"
#include "LineRuleCases.h"
#include "MainWindowFixture.h"
#include "PasswordLines.h"
#include "PasswordList.h"
#include "TFlatMemo.h"

using namespace testing_support;

namespace {

class StrangeFiles : public MainWindowFixture
{
};

} // namespace

// The other strange password files are line-rule cases (LineRuleCases.h), run by every level.
TEST_F(StrangeFiles, ALineOfAMegabyteIsShownInPartHeldWholeAndSavedByteForByte)
{
    const QByteArray line = "m:" + eightBitLine(1024 * 1024);
    const QList<QByteArray> sorted{"a:1", line, "z:9"};
    writeBytes(folder->file(".htpasswd"), "z:9\n" + line + "\na:1");
    openPasswordFile(".htpasswd");
    EXPECT_EQ(listLines(window().passwordList()), sorted);
    EXPECT_EQ(countLabel(), "3  Benutzer");
    EXPECT_EQ(shownLines().at(1),
              platform::ansi::toUnicode(line.first(passwords::PasswordList::DisplayedLength)));

    controls().speichern->click();
    EXPECT_EQ(readBytes(folder->file(".htpasswd")), crLf(sorted));
    controls().refresh->click();
    EXPECT_EQ(listLines(window().passwordList()), sorted);
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(errors(), QStringList());
}

TEST_F(StrangeFiles, TheAccessEditorKeepsEveryByteOfAStrangeFile)
{
    const QByteArray megabyte = eightBitLine(1024 * 1024);
    const struct
    {
        const char* row;
        QByteArray file;
        QByteArray saved;
    } cases[] = {
        {"a line of a megabyte, 8-bit bytes", megabyte + "\r\nEnde", megabyte + "\r\nEnde"},
        {"mixed breaks, 8-bit bytes and a NUL",
         bytes("AuthName \"B\xfcro \x80\"\r\nA\nB\rC\n\rD\r\r\nE\0Rest\r\n"),
         "AuthName \"B\xfcro \x80\"\r\nA\r\nB\r\nC\r\n\r\nD\r\n\r\nE"},
    };
    window().accessbuttonClick();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        writeBytes(folder->file(".htaccess"), c.file);
        dialogs.pickFile(folder->file(".htaccess"));
        controls().SpeedButton2->click();
        // What a save writes has only CR LF breaks and no NUL: the memo shows its characters.
        EXPECT_EQ(controls().flatmemo->Text(), platform::ansi::toUnicode(c.saved));

        // Saved as it was loaded, with a change made and taken back.
        QTest::keyClick(controls().flatmemo, Qt::Key_X);
        QTest::keyClick(controls().flatmemo, Qt::Key_Backspace);
        window().Timer1Timer();
        if (c.file.contains('\0'))
            dialogs.answer(ModalResult::Yes);
        controls().SpeedButton3->click();
        EXPECT_EQ(readBytes(folder->file(".htaccess")), c.saved);
    }
    EXPECT_EQ(messages(), QStringList());
}
