#include "TestSupport.h"

#include "LineList.h"
#include "LineRuleCases.h"
#include "PasswordLines.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

using namespace testing_support;

TEST(LineRules, SplitAndJoinByTheFileRules)
{
    for (const LineRuleCase& c : lineRuleCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(splitLines(c.file), c.lines);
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
