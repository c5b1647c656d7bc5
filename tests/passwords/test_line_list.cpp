#include "TestSupport.h"

#include "LineList.h"
#include "LineRuleCases.h"
#include "PasswordLines.h"
#include "TestFiles.h"
#include "Workers.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

#include <random>
#include <vector>

using namespace testing_support;

TEST(LineRules, SplitAndCountByTheFileRules)
{
    for (const LineRuleCase& c : lineRuleCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(splitLines(c.file), c.lines);
        EXPECT_EQ(passwords::countLines(c.file), c.lines.size());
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

namespace {

// Each line as the bytes it spans in text.
QList<QByteArray> spanned(QByteArrayView text, const std::vector<passwords::LineSpan>& lines)
{
    QList<QByteArray> spans;
    for (const passwords::LineSpan& line : lines)
        spans.append(text.sliced(line.offset(), line.size()).toByteArray());
    return spans;
}

} // namespace

TEST(LineRules, FindsTheLinesInPiecesAsTheWalkFromTheStartDoes)
{
    // Texts cut into up to twelve pieces, so that the cuts fall between a CR and its LF, into
    // runs of breaks and beside a NUL; one thread as well.
    std::mt19937 random(31);
    const char bytes[] = {'a', 'b', 'c', 'd', '\r', '\n', '\r', '\n', '\0'};
    const platform::Workers workers[] = {platform::Workers(3, 1), platform::Workers(1, 1)};
    for (int i = 0; i < 4000; ++i) {
        QByteArray text;
        for (int n = int(random() % 600); n > 0; --n)
            text += bytes[random() % (i % 4 ? 8 : 9)];
        for (const platform::Workers& each : workers) {
            const std::vector<passwords::LineSpan> lines = passwords::findLines(text, each, 5);
            ASSERT_EQ(spanned(text, lines), splitLines(text)) << text.toHex(' ').constData();
            EXPECT_GE(lines.capacity(), lines.size() + 5);
        }
    }
}

TEST(LineRules, LaysOutInPiecesAsTheJoinDoes)
{
    // Each line's end is found again in the text: every kind of break, and a NUL after the last.
    std::mt19937 random(32);
    const char* breaks[] = {"\r\n", "\n", "\r"};
    for (const int count : {0, 1, 2, 3, 7, 50, 333}) {
        SCOPED_TRACE(count);
        QByteArray text;
        std::vector<passwords::LineSpan> spans;
        for (int i = 0; i < count; ++i) {
            const QByteArray line(qsizetype(random() % 4 == 0 ? 0 : random() % 30),
                                  char('a' + i % 26));
            // Spans out of text order, as the sort leaves them.
            spans.emplace(spans.begin() + qsizetype(random() % (spans.size() + 1)), text.size(),
                          line.size());
            text += line;
            if (i + 1 < count || count % 2 == 0)
                text += breaks[random() % 3];
        }
        if (count % 3 == 0)
            text += QByteArray("\0rest\r\n", 7);
        QList<QByteArray> lines;
        for (const passwords::LineSpan& span : spans)
            lines.append(text.sliced(span.offset(), span.size()));
        QByteArray laidOut = text;
        const QByteArray joined = passwords::layOut(laidOut, spans, platform::Workers(3, 1));
        EXPECT_EQ(joined, crLf(lines));
        EXPECT_EQ(spanned(joined, spans), lines);
        EXPECT_TRUE(laidOut.isEmpty());
    }
}
