#include "TestSupport.h"

#include "AccessText.h"
#include "MemoTextCases.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <vector>

using testing_support::eightBitLine;
using testing_support::MemoTextCase;
using testing_support::memoTextCases;

TEST(ProjectAccessFile, QuotesAndEscapesOnlyWhatApacheWouldReadOtherwise)
{
    const struct
    {
        const char* row;
        QString name;
        QString path;
        QByteArray authName;
        QByteArray authUserFile;
    } cases[] = {
        {"as typed", "Intern", "/home/username/htdocs/", "\"Intern\"",
         "/home/username/htdocs/.htpasswd"},
        {"blanks in the name", " Mein Bereich ", "/srv/", "\" Mein Bereich \"", "/srv/.htpasswd"},
        {"no trailing slash", "a", "/srv/site", "\"a\"", "/srv/site.htpasswd"},
        {"empty path", "a", "", "\"a\"", ".htpasswd"},
        {"quote in the name", "Bereich \"Intern\"", "/srv/", "\"Bereich \\\"Intern\\\"\"",
         "/srv/.htpasswd"},
        {"backslash in the name", "a\\b", "/srv/", "\"a\\\\\\\\b\"", "/srv/.htpasswd"},
        {"variable in the name", "a%{HTTP_HOST}", "/srv/", "\"a\\\\%{HTTP_HOST}\"",
         "/srv/.htpasswd"},
        {"back-reference in the name", "a$1", "/srv/", "\"a\\\\$1\"", "/srv/.htpasswd"},
        {"percent and dollar alone", "50% 5$ $x", "/srv/", "\"50% 5$ $x\"", "/srv/.htpasswd"},
        {"blank in the path", "a", "/srv/mein ort/", "\"a\"", "\"/srv/mein ort/.htpasswd\""},
        {"tab in the path", "a", "/srv/\t/", "\"a\"", "\"/srv/\t/.htpasswd\""},
        {"quote in the path", "a", "/srv/\"x\"/", "\"a\"", "\"/srv/\\\"x\\\"/.htpasswd\""},
        {"blank and backslash", "a", "/srv/a b\\c/", "\"a\"", "\"/srv/a b\\\\c/.htpasswd\""},
        {"backslash alone", "a", "C:\\web\\", "\"a\"", "C:\\web\\.htpasswd"},
        // The bytes a Linux server names its folders with, and a browser's realm text.
        {"umlauts and euro sign in UTF-8", QStringLiteral("Bürö €"), QStringLiteral("/srv/ä/"),
         "\"B\xc3\xbcr\xc3\xb6 \xe2\x82\xac\"", "/srv/\xc3\xa4/.htpasswd"},
        {"beyond Windows-1252", QStringLiteral("Dvořák"), QStringLiteral("/srv/łódź/"),
         "\"Dvo\xc5\x99\xc3\xa1" "k\"", "/srv/\xc5\x82\xc3\xb3" "d\xc5\xba/.htpasswd"},
        {"umlaut and blank in the path", "a", QStringLiteral("/srv/grüße dir/"), "\"a\"",
         "\"/srv/gr\xc3\xbc\xc3\x9f" "e dir/.htpasswd\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(pfw::access::projectAccessFile(c.name, c.path),
                  "AuthType Basic\r\nAuthName " + c.authName + "\r\nAuthUserFile " +
                      c.authUserFile + "\r\nrequire valid-user\r\n");
    }
}

TEST(MemoText, EveryBreakBecomesCrLfTheTextEndsAtANulAndASaveWritesWhatTheMemoHolds)
{
    for (const MemoTextCase& c : memoTextCases()) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(pfw::access::memoTextFromFile(c.file), c.text);
        EXPECT_EQ(pfw::access::fileBytesFromMemo(c.text), c.saved);
    }
}

TEST(MemoText, InPiecesTheConversionIsTheWholeOneAndRoundTripsLargeText)
{
    // Breaks at every place around the 64 Ki pieces: a CR LF split by a piece's end must stay one.
    QByteArray manyBreaks;
    QByteArray manyBreaksSaved;
    for (int i = 0; i < 70'000; ++i) {
        const QByteArray line = QByteArray::number(i % 7);
        const char* breaks[] = {"\r\n", "\r", "\n", "\n\r"};
        const char* saved[] = {"\r\n", "\r\n", "\r\n", "\r\n\r\n"};
        manyBreaks += line + breaks[i % 4];
        manyBreaksSaved += line + saved[i % 4];
    }
    const QByteArray megabyte = eightBitLine(1024 * 1024);
    struct PieceCase
    {
        const char* row;
        QByteArray file;
        QByteArray saved;
    };
    // The rules' own cases, and text large enough to span many pieces.
    std::vector<PieceCase> cases;
    for (const MemoTextCase& c : memoTextCases())
        cases.push_back({c.row, c.file, c.saved});
    cases.push_back({"8-bit bytes and a no-break space", "B\xfcro \x80\xa0\x81\x9d\xff",
                     "B\xfcro \x80\xa0\x81\x9d\xff"});
    cases.push_back({"a line of a megabyte", megabyte + "\nEnde", megabyte + "\r\nEnde"});
    cases.push_back({"seventy thousand mixed breaks", manyBreaks, manyBreaksSaved});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const QString text = pfw::access::memoTextFromFile(c.file);
        EXPECT_EQ(pfw::access::fileBytesFromMemo(text), c.saved);

        QString pieces;
        QByteArray savedInPieces;
        pfw::access::memoTextFromFile(c.file, [&](QStringView piece) {
            EXPECT_FALSE(piece.isEmpty());
            pieces += piece;
            pfw::access::appendFileBytesFromMemo(savedInPieces, piece);
        });
        EXPECT_EQ(pieces, text);
        EXPECT_EQ(savedInPieces, c.saved);
    }
}
