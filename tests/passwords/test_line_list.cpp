/*
 * Runs splitLines, countLines and joinLines over one shared case table, then compares the counter
 * with the splitter on random text. The table is also compared byte for byte with the fuzz corpus,
 * so a case added or altered there needs its corpus file changed as well.
 */
#include "TestSupport.h"

#include "LineList.h"
#include "LineRuleCases.h"
#include "PasswordLines.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <random>

using namespace testing_support;

TEST(LineRules, SplitAndJoinByTheFileRules)
{
    for (const LineRuleCase& c : lineRuleCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(splitLines(c.file), c.lines);
        EXPECT_EQ(passwords::countLines(c.file), c.lines.size());
        EXPECT_EQ(passwords::joinLines(c.lines), crLf(c.lines));
    }
}

TEST(LineRules, LongLinesAreHeldWhole)
{
    const QByteArray longLine(100000, 'x');
    EXPECT_EQ(splitLines(longLine + "\r\nb"), (QList<QByteArray>{longLine, "b"}));
}

TEST(LineRules, EveryCaseIsASeedOfTheFuzzTarget)
{
    for (const LineRuleCase& c : lineRuleCases())
        EXPECT_EQ(readBytes(QStringLiteral(PFW_LINE_LIST_CORPUS "/%1").arg(c.name)), c.file)
            << c.name;
}

TEST(LineRules, CountsAsManyLinesAsTheSplitFindsInAnyMixOfBreaks)
{
    // Breaks on every side of the eight-byte steps the count takes.
    std::mt19937 random(7);
    const char bytes[] = {'a', '\r', '\n', '\r', '\n', '\0'};
    for (int i = 0; i < 20000; ++i) {
        QByteArray text;
        // Lengths run from 0 to 39. Odd rounds draw from the first five bytes only, even rounds
        // can also draw the NUL.
        for (int n = int(random() % 40); n > 0; --n)
            text += bytes[random() % (i % 2 ? 5 : 6)];
        ASSERT_EQ(passwords::countLines(text), splitLines(text).size())
            << text.toHex(' ').constData();
    }
}
