// Files that no editor of the program would have written, opened and saved through the windows:
// what holds is the line rules, byte for byte, whatever the lines look like.

#include "TestSupport.h"

#include "AccessText.h"
#include "AnsiCodec.h"
#include "MainWindowFixture.h"
#include "PasswordList.h"
#include "TFlatMemo.h"

#include <cstddef>

using namespace testing_support;

namespace {

class StrangeFiles : public MainWindowFixture
{
};

QByteArray crLf(const QList<QByteArray>& lines)
{
    QByteArray text;
    for (const QByteArray& line : lines)
        text += line + "\r\n";
    return text;
}

// Every byte but NUL, CR and LF, over and over: one line of `size` bytes.
QByteArray eightBitLine(qsizetype size)
{
    QByteArray line(size, Qt::Uninitialized);
    int b = 0;
    for (char& c : line) {
        do
            b = b % 255 + 1;
        while (b == '\r' || b == '\n');
        c = char(b);
    }
    return line;
}

} // namespace

TEST_F(StrangeFiles, PasswordLinesOfAnyKindSurviveLoadAndSaveByteForByte)
{
    const QByteArray megabyteLine = "m:" + eightBitLine(1024 * 1024);
    const struct
    {
        const char* row;
        QByteArray file;
        QList<QByteArray> sorted;
    } cases[] = {
        {"only NUL bytes", QByteArray(4096, '\0'), {}},
        // The mark is three bytes of the first line, "ï»¿" on screen, and sorts as an "i".
        {"UTF-8 byte-order mark",
         "\xEF\xBB\xBF"
         "c:1\r\nj:5\r\nh:4\r\nb:3\r\n",
         {"b:3", "h:4",
          "\xEF\xBB\xBF"
          "c:1",
          "j:5"}},
        {"mixed line ends",
         "d:4\r\nc:3\nb:2\ra:1\n\re:5\r\r\nf:6",
         {"", "", "a:1", "b:2", "c:3", "d:4", "e:5", "f:6"}},
        // A blank and punctuation sort before letters, and "ä" with "a".
        {"other hashes, comments, blanks and 8-bit names",
         "# von Hand eingetragen\n"
         "carl:{SHA}qUqP5cyxm6YcTAhz05Hph5gvu9M=\n"
         "bert:$2y$05$c4WoMPo3SXsafkva.HHa6uXQZWr7oboPiC2bT/r7q1BB8I2s0BRqC\n"
         "anna:$apr1$r31.....$HqJZimcKQFAMYayBlzkrA/\n"
         "\xe4nne:$6$rounds=5000$salz$abc/def.ghi\n"
         " dora:klartext \t\n",
         {" dora:klartext \t", "# von Hand eingetragen",
          "anna:$apr1$r31.....$HqJZimcKQFAMYayBlzkrA/", "\xe4nne:$6$rounds=5000$salz$abc/def.ghi",
          "bert:$2y$05$c4WoMPo3SXsafkva.HHa6uXQZWr7oboPiC2bT/r7q1BB8I2s0BRqC",
          "carl:{SHA}qUqP5cyxm6YcTAhz05Hph5gvu9M="}},
        {"a line of a megabyte", "z:9\n" + megabyteLine + "\na:1", {"a:1", megabyteLine, "z:9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        writeBytes(folder->file(".htpasswd"), c.file);
        openPasswordFile(".htpasswd");
        EXPECT_EQ(window().passwordList().lines(), c.sorted);
        EXPECT_EQ(countLabel(), QStringLiteral("%1  Benutzer").arg(c.sorted.size()));

        window().speichern->click();
        EXPECT_EQ(readBytes(folder->file(".htpasswd")), crLf(c.sorted));

        // Loaded again, the saved file gives the same lines.
        window().refresh->click();
        EXPECT_EQ(window().passwordList().lines(), c.sorted);
    }
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(errors(), QStringList());
}

TEST_F(StrangeFiles, TheListShowsTheStartOfALongLineAndHoldsItWhole)
{
    const QByteArray line = "m:" + eightBitLine(1024 * 1024);
    writeBytes(folder->file(".htpasswd"), line);
    openPasswordFile(".htpasswd");
    ASSERT_EQ(shownLines().size(), 1);
    EXPECT_EQ(shownLines()[0],
              platform::ansi::toUnicode(line.first(passwords::PasswordList::DisplayedLength)));
    EXPECT_EQ(window().passwordList().line(0), line);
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
        window().SpeedButton2->click();
        EXPECT_EQ(window().flatmemo->Text(), pfw::access::memoTextFromFile(c.saved));

        // Saved as it was loaded, with a change made and taken back.
        QTest::keyClick(window().flatmemo, Qt::Key_X);
        QTest::keyClick(window().flatmemo, Qt::Key_Backspace);
        window().Timer1Timer();
        window().SpeedButton3->click();
        EXPECT_EQ(readBytes(folder->file(".htaccess")), c.saved);
    }
    EXPECT_EQ(messages(), QStringList());
}
