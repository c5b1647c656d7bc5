#include "LineList.h"

#include <gtest/gtest.h>

#include <random>

using namespace passwords;

namespace {

struct LineCase
{
    const char* name;
    QByteArray file;
    QList<QByteArray> lines;
};

QByteArray bytes(const char* text, std::size_t size)
{
    return QByteArray(text, qsizetype(size));
}

} // namespace

TEST(LineRules, SplitAndJoinByTheFileRules)
{
    const LineCase cases[] = {
        {"crlf", "a:1\r\nb:2\r\n", {"a:1", "b:2"}},
        {"lf, no final break", "b:x\na:y", {"b:x", "a:y"}},
        {"lone cr", "a\rb\r", {"a", "b"}},
        {"lf cr gives an empty line", "a\n\rb", {"a", "", "b"}},
        {"cr cr lf gives an empty line", "a\r\r\nb", {"a", "", "b"}},
        {"lf cr lf gives one empty line", "a\n\r\nb\n", {"a", "", "b"}},
        {"empty line between entries", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"only a break", "\r\n", {""}},
        {"empty file", "", {}},
        {"nul ends the text", bytes("a:1\r\nb:2\0c:3\r\n", 15), {"a:1", "b:2"}},
        {"nul first", bytes("\0a", 2), {}},
        {"blanks and tabs stay", " a \t\r\n", {" a \t"}},
        {"8-bit bytes stay", "M\xfcller:x\r\n", {"M\xfcller:x"}},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(splitLines(c.file), c.lines) << c.name;
        EXPECT_EQ(countLines(c.file), c.lines.size()) << c.name;
        // Written back, every line ends in CR LF.
        QByteArray expected;
        for (const QByteArray& line : c.lines)
            expected += line + "\r\n";
        EXPECT_EQ(joinLines(c.lines), expected) << c.name;
    }
}

TEST(LineRules, LongLinesAreHeldWhole)
{
    const QByteArray longLine(100000, 'x');
    EXPECT_EQ(splitLines(longLine + "\r\nb"), (QList<QByteArray>{longLine, "b"}));
}

TEST(LineRules, CountsAsManyLinesAsTheSplitFindsInAnyMixOfBreaks)
{
    // Breaks on every side of the eight-byte steps the count takes.
    std::mt19937 random(7);
    const char bytes[] = {'a', '\r', '\n', '\r', '\n', '\0'};
    for (int i = 0; i < 20000; ++i) {
        QByteArray text;
        for (int n = int(random() % 40); n > 0; --n)
            text += bytes[random() % (i % 2 ? 5 : 6)];
        ASSERT_EQ(countLines(text), splitLines(text).size()) << text.toHex(' ').constData();
    }
}
